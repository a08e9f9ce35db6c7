#include "ServerSql.h"

// The ERP's routines on PostgreSQL (see ServerSql.h).
namespace erp::server {

QString routinesSql()
{
    return QString::fromUtf8(R"sql(
-- The ERP's routines on PostgreSQL, in PL/pgSQL. A package's routine SCHEMA.PACKAGE.ROUTINE is the
-- function SCHEMA."PACKAGE$ROUTINE" (what the dialect translator calls); procedures return void.
-- Numbers come in as double precision, which every number a statement passes converts to.
-- Package state: the session's company is a setting of the session (orvel.empresa); the gathered
-- accounting inconsistencies wait in a temporary table of the session.

CREATE FUNCTION orvel.set_nls_parameters() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('orafce.nls_date_format', 'DD/MM/YYYY', false);
  PERFORM set_config('datestyle', 'ISO, DMY', false);
END $$;

CREATE FUNCTION orvel."pkg_orvel$set_empresa"(empresa double precision) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('orvel.empresa', coalesce(empresa::text, ''), false);
END $$;

CREATE FUNCTION orvel."pkg_orvel$get_empresa"() RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT nullif(current_setting('orvel.empresa', true), '')::numeric
$$;

CREATE FUNCTION orvel.permissao_empresa(empresa double precision) RETURNS numeric LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM orvel.usuario_empresa u
                            WHERE u.usuario = session_user AND u.codigo_empresa = empresa) THEN 1 ELSE 0 END
$$;

CREATE FUNCTION orvel_pcp."pkg_parametros$formata_cod_rastreabilidade"(empresa double precision, sif double precision,
  data timestamp)
RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT 'SIF ' || sif::text || ' - '
         || CASE WHEN empresa = trunc(empresa) AND empresa >= 0 THEN lpad(empresa::bigint::text, 2, '0') ELSE empresa::text END
         || ' - ' || pg_catalog.to_char(data, 'DD/MM/YYYY')
$$;

-- The wording of a raised text: the ERP's own codes first, then Oracle's, then the application
-- errors' wrappers ORA-20000..20999; without one, the text as raised.
CREATE FUNCTION orvel."pkg_erro$mensagem_erro"(texto text) RETURNS text LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = pg_catalog AS $$
DECLARE
  codigo text;
  achado text;
BEGIN
  IF texto IS NULL THEN
    RETURN NULL;
  END IF;
  FOR codigo IN
    SELECT m[1] FROM regexp_matches(texto, '\m([A-Z][A-Z0-9_]*-[0-9]+)\M', 'g') WITH ORDINALITY AS r(m, n)
     ORDER BY CASE WHEN m[1] !~ '^ORA-' THEN 0
                   WHEN substr(m[1], 5)::int BETWEEN 20000 AND 20999 THEN 2 ELSE 1 END, n
  LOOP
    SELECT mensagem INTO achado FROM orvel.mensagem_erro WHERE codigo_erro = codigo;
    IF achado IS NOT NULL THEN
      RETURN achado;
    END IF;
  END LOOP;
  RETURN texto;
END $$;

-- The accounting inconsistencies: each session's own rows, in a temporary table made at first use.
CREATE FUNCTION orvel_fis.inconsistencias_da_sessao() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  IF to_regclass('pg_temp.inconsistencia_contabilizacao') IS NOT NULL THEN
    RETURN;
  END IF;
  -- What the package has gathered, waiting for grava_inconsistencia.
  CREATE TEMPORARY TABLE inconsistencia_pendente (
    codigo_empresa  numeric(4),
    data            oracle.date,
    chave           numeric(12),
    especie         varchar(30),
    documento       varchar(30),
    descricao_erro  varchar(4000)
  );
  CREATE TEMPORARY TABLE inconsistencia_contabilizacao (
    codigo_empresa  numeric(4),
    data            oracle.date,
    chave           numeric(12),
    especie         varchar(30),
    documento       varchar(30),
    descricao_erro  varchar(4000)
  );
END $$;

CREATE FUNCTION orvel_fis.linhas_inconsistencia()
RETURNS TABLE (codigo_empresa numeric(4), data oracle.date, chave numeric(12), especie varchar(30),
               documento varchar(30), descricao_erro varchar(4000))
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM orvel_fis.inconsistencias_da_sessao();
  RETURN QUERY SELECT t.codigo_empresa, t.data, t.chave, t.especie, t.documento, t.descricao_erro
                 FROM pg_temp.inconsistencia_contabilizacao t;
END $$;

CREATE VIEW orvel_fis.inconsistencia_contabilizacao AS SELECT * FROM orvel_fis.linhas_inconsistencia();

CREATE FUNCTION orvel_fis.escreve_inconsistencia() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM orvel_fis.inconsistencias_da_sessao();
  IF TG_OP = 'INSERT' THEN
    INSERT INTO pg_temp.inconsistencia_contabilizacao VALUES (NEW.codigo_empresa, NEW.data, NEW.chave, NEW.especie,
                                                              NEW.documento, NEW.descricao_erro);
    RETURN NEW;
  END IF;
  DELETE FROM pg_temp.inconsistencia_contabilizacao t
   WHERE t.ctid = (SELECT s.ctid FROM pg_temp.inconsistencia_contabilizacao s
                    WHERE (s.codigo_empresa, s.data, s.chave, s.especie, s.documento, s.descricao_erro)
                          IS NOT DISTINCT FROM (OLD.codigo_empresa, OLD.data, OLD.chave, OLD.especie, OLD.documento,
                                                OLD.descricao_erro)
                    LIMIT 1);
  RETURN OLD;
END $$;

CREATE TRIGGER escreve_inconsistencia INSTEAD OF INSERT OR DELETE ON orvel_fis.inconsistencia_contabilizacao
  FOR EACH ROW EXECUTE FUNCTION orvel_fis.escreve_inconsistencia();

CREATE FUNCTION orvel_fis.fila_inconsistencias() RETURNS text LANGUAGE sql STABLE AS $$
  SELECT 'r206_ctb_' || pg_backend_pid()::text || '_' || extract(epoch FROM pg_postmaster_start_time())::bigint::text
$$;

CREATE FUNCTION orvel_fis."pkg_inconsistencia_contabil$adiciona_inconsistencia"(empresa double precision,
  data timestamp, chave double precision, especie text, documento text, descricao text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM orvel_fis.inconsistencias_da_sessao();
  INSERT INTO pg_temp.inconsistencia_pendente
    VALUES (empresa, coalesce(data, localtimestamp(0))::date, chave, especie, documento, descricao);
END $$;

CREATE FUNCTION orvel_fis."pkg_inconsistencia_contabil$grava_inconsistencia"() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  fila text := orvel_fis.fila_inconsistencias();
  campos text[];
BEGIN
  PERFORM orvel_fis.inconsistencias_da_sessao();
  -- What a failed statement gathered waits in the session's pipe: it joins the list.
  WHILE dbms_pipe.receive_message(fila, 0) = 0 LOOP
    campos := ARRAY[dbms_pipe.unpack_message_text(), dbms_pipe.unpack_message_text(), dbms_pipe.unpack_message_text(),
                    dbms_pipe.unpack_message_text(), dbms_pipe.unpack_message_text(), dbms_pipe.unpack_message_text()];
    INSERT INTO pg_temp.inconsistencia_pendente
      VALUES (nullif(campos[1], '')::numeric, nullif(campos[2], '')::timestamp, nullif(campos[3], '')::numeric,
              nullif(campos[4], ''), nullif(campos[5], ''), nullif(campos[6], ''));
  END LOOP;
  -- The list is kept until zeroed.
  INSERT INTO pg_temp.inconsistencia_contabilizacao SELECT * FROM pg_temp.inconsistencia_pendente;
END $$;

CREATE FUNCTION orvel_fis."pkg_inconsistencia_contabil$zera_inconsistencia"() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM orvel_fis.inconsistencias_da_sessao();
  DELETE FROM pg_temp.inconsistencia_pendente;
  PERFORM dbms_pipe.purge(orvel_fis.fila_inconsistencias());
END $$;

-- Development aid: gathers one inconsistency for the session's company and raises CTB_ONLINE, so
-- that the accounting path of the error handling can be exercised. The failure undoes what the
-- statement wrote, so this one waits in an orafce pipe of the session, which a failure does not
-- undo (as an Oracle package's state survives it).
CREATE FUNCTION orvel_fis."pkg_inconsistencia_contabil$teste_ctb_online"(descricao text DEFAULT NULL)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  chave int;
BEGIN
  PERFORM orvel_fis.inconsistencias_da_sessao();
  chave := (SELECT count(*) FROM pg_temp.inconsistencia_pendente) + 1;
  PERFORM dbms_pipe.pack_message(coalesce(orvel."pkg_orvel$get_empresa"()::text, ''));
  PERFORM dbms_pipe.pack_message(pg_catalog.to_char(localtimestamp(0), 'YYYY-MM-DD'));
  PERFORM dbms_pipe.pack_message(chave::text);
  PERFORM dbms_pipe.pack_message('NF-e Saída'::text);
  PERFORM dbms_pipe.pack_message(lpad(chave::text, 6, '0') || '/1');
  PERFORM dbms_pipe.pack_message(coalesce(descricao,
    'Conta contábil não parametrizada para o evento de faturamento (CFOP 5101) na contabilização online.'));
  PERFORM dbms_pipe.send_message(orvel_fis.fila_inconsistencias(), 5);
  RAISE EXCEPTION 'ORA-20999: CTB_ONLINE - Inconsistências encontradas na contabilização online.';
END $$;

-- SET ROLE ... IDENTIFIED BY: the role's password checked against its digest, then the role set.
CREATE FUNCTION sys.senha_do_papel_confere(papel text, senha text) RETURNS boolean LANGUAGE sql STABLE
SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT digest = public.crypt(coalesce(senha, ''), digest) FROM sys.senha_papel WHERE nome = papel
$$;

CREATE FUNCTION sys.set_role(papel text, senha text) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  nome text := upper(trim(papel));
  confere boolean;
BEGIN
  confere := sys.senha_do_papel_confere(nome, senha);
  IF confere IS NULL OR NOT pg_has_role(session_user, lower(nome), 'MEMBER') THEN
    RAISE EXCEPTION 'ORA-01924: role ''%'' not granted or does not exist', nome;
  END IF;
  IF NOT confere THEN
    RAISE EXCEPTION 'ORA-01979: missing or invalid password for role ''%''', nome;
  END IF;
  EXECUTE format('SET ROLE %I', lower(nome));
END $$;
)sql");
}

} // namespace erp::server
