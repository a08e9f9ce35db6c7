-- The R206 main query written by hand for PostgreSQL (orafce's date; the ERP's routines in
-- PL/pgSQL), for psql with the variables empresa and romaneio.
SELECT v.empresa, v.sequencial_romaneio, v.numeracao_documento, v.descricao_produto, v.codigo_produto,
       v.rastreabilidade, v.data_desossa, v.data_final_congelamento, v.especie_volume,
       count(*) AS quantidade_caixa, sum(v.peso_bruto) AS peso_bruto, sum(v.peso_liquido) AS peso,
       v.tipo_certificado, v.certificado_sanitario, 'NA' AS numero_pecas, v.estabelecimento_produtor,
       v.numero_nota_entrada, v.serie, v.data_producao, v.data_abate, v.data_validade, v.lote,
       v.id_rastreio_origem, v.id_ordem_recebimento
  FROM (
  SELECT '(' || r.codigo_empresa || ') ' || emp.razao_social AS empresa,
         r.sequencial_romaneio,
         CASE WHEN r.carregamento IS NOT NULL THEN to_char(r.carregamento, '000000') || '/' END
           || emp.nome_fantasia || '/SIF' || emp.sif AS numeracao_documento,
         pr.codigo_produto,
         pr.descricao_certificado AS descricao_produto,
         orvel_pcp."pkg_parametros$formata_cod_rastreabilidade"(emp.codigo_empresa, coalesce(ri.sif, f.sif),
                                                                coalesce(ri.data_producao, l.data_abate)) AS rastreabilidade,
         CASE WHEN linha.origem = 'M' THEN 'XXX' ELSE to_char(date_trunc('day', l.data_etiqueta), 'DD/MM/YYYY') END AS data_desossa,
         date_trunc('day', l.data_etiqueta) + interval '3 days' AS data_final_congelamento,
         pr.especie_volume,
         l.tara_total + il.peso AS peso_bruto,
         il.peso AS peso_liquido,
         coalesce(ri.tipo, rp.tipo_certificado) AS tipo_certificado,
         coalesce(ri.documento, rp.certificado_sanitario) AS certificado_sanitario,
         emp.sif AS estabelecimento_produtor,
         rp.numero_nota_entrada,
         rp.serie,
         coalesce(ri.data_producao, l.data_abate) AS data_producao,
         coalesce(ri.data_producao, l.data_abate) AS data_abate,
         coalesce(ri.data_producao, l.data_abate) + it.dias_validade * interval '1 day' AS data_validade,
         coalesce(ri.data_producao, l.data_abate) AS lote,
         ri.id_recepcao_item_rastreado AS id_rastreio_origem,
         ri.id_recepcao_produto AS id_ordem_recebimento
    FROM orvel_ven.romaneio r
    JOIN orvel_fis.empresa emp ON emp.codigo_empresa = r.codigo_empresa
    JOIN orvel_ven.pedido p ON p.sequencial_romaneio = r.sequencial_romaneio
    JOIN orvel_fin.cliente cl ON cl.codigo_cliente = p.codigo_cliente
    JOIN orvel_ven.item_pedido ip ON ip.sequencial_pedido = p.sequencial_pedido
    JOIN orvel_ven.item_pedido_lote il ON il.sequencial_item_pedido = ip.sequencial_item_pedido
    JOIN orvel_ven.produto pr ON pr.sequencial_produto = il.sequencial_produto
    JOIN orvel_mat.material ma ON ma.codigo_material = pr.codigo_material
    LEFT JOIN orvel_ven.linha linha ON linha.sequencial_linha = pr.sequencial_linha
    LEFT JOIN orvel_pcp.lote_entrada l ON l.id_item_pedido_lote = il.id_item_pedido_lote
    LEFT JOIN orvel_pcp.item_tabela_pcp it ON it.id_item_tabela_pcp = l.id_item_tabela_pcp
    LEFT JOIN orvel_pcp.linha_producao li ON li.id_linha_producao = l.id_linha_producao
    LEFT JOIN orvel_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote
    JOIN orvel_pcp.recepcao_item_rastreado ri ON ri.id_recepcao_item_rastreado = l.id_rastreio_origem
    JOIN orvel_ven.recepcao_produto rp ON rp.id_recepcao_produto = ri.id_recepcao_produto
    LEFT JOIN orvel_mat.fornecedor f ON f.id_entidade = rp.id_entidade
   WHERE r.codigo_empresa = :empresa
     AND r.sequencial_romaneio = :romaneio
     AND rp.utiliza_rastreabilidade_abate = 1
  UNION ALL
  SELECT '(' || r.codigo_empresa || ') ' || emp.razao_social,
         r.sequencial_romaneio,
         CASE WHEN r.carregamento IS NOT NULL THEN to_char(r.carregamento, '000000') || '/' END
           || emp.nome_fantasia || '/SIF' || emp.sif,
         pr.codigo_produto,
         pr.descricao_certificado,
         orvel_pcp."pkg_parametros$formata_cod_rastreabilidade"(emp.codigo_empresa, coalesce(it.sif, l.codigo_sif), a.abate),
         CASE WHEN linha.origem = 'M' THEN 'XXX' ELSE to_char(date_trunc('day', l.data_etiqueta), 'DD/MM/YYYY') END,
         date_trunc('day', l.data_etiqueta) + interval '3 days',
         pr.especie_volume,
         l.tara_total + il.peso,
         il.peso,
         rc.tipo_certificado,
         l.certificado_sanitario,
         emp.sif,
         rc.numero_nota_entrada,
         rc.serie,
         coalesce(l.data_producao, CASE WHEN a.zero THEN l.data_impressa ELSE l.data_producao END),
         a.abate,
         CASE WHEN a.zero THEN l.data_impressa ELSE l.data_validade END + pr.dias_validade * interval '1 day',
         a.abate,
         NULL,
         NULL
    FROM orvel_ven.romaneio r
    JOIN orvel_fis.empresa emp ON emp.codigo_empresa = r.codigo_empresa
    JOIN orvel_ven.pedido p ON p.sequencial_romaneio = r.sequencial_romaneio
    JOIN orvel_fin.cliente cl ON cl.codigo_cliente = p.codigo_cliente
    JOIN orvel_ven.item_pedido ip ON ip.sequencial_pedido = p.sequencial_pedido
    JOIN orvel_ven.item_pedido_lote il ON il.sequencial_item_pedido = ip.sequencial_item_pedido
    JOIN orvel_ven.produto pr ON pr.sequencial_produto = il.sequencial_produto
    JOIN orvel_mat.material ma ON ma.codigo_material = pr.codigo_material
    LEFT JOIN orvel_ven.linha linha ON linha.sequencial_linha = pr.sequencial_linha
    JOIN orvel_pcp.lote_entrada l ON l.id_item_pedido_lote = il.id_item_pedido_lote
    LEFT JOIN orvel_pcp.item_tabela_pcp it ON it.id_item_tabela_pcp = l.id_item_tabela_pcp
    LEFT JOIN orvel_pcp.linha_producao li ON li.id_linha_producao = l.id_linha_producao
    LEFT JOIN orvel_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote
    JOIN orvel_ven.recepcao_produto rc ON rc.id_recepcao_produto = l.id_recepcao_origem
    CROSS JOIN LATERAL (
      SELECT l.data_abate IS NULL OR l.data_abate::date = date '1899-12-30' AS zero,
             CASE WHEN l.data_abate IS NULL OR l.data_abate::date = date '1899-12-30' THEN l.data_impressa
                  ELSE l.data_abate END AS abate) a
   WHERE r.codigo_empresa = :empresa
     AND r.sequencial_romaneio = :romaneio
     AND l.id_rastreio_origem IS NULL
  ) v
 GROUP BY v.empresa, v.sequencial_romaneio, v.numeracao_documento, v.codigo_produto, v.descricao_produto,
          v.rastreabilidade, v.data_desossa, v.data_final_congelamento, v.especie_volume, v.tipo_certificado,
          v.certificado_sanitario, v.estabelecimento_produtor, v.numero_nota_entrada, v.serie, v.data_producao,
          v.data_abate, v.data_validade, v.lote, v.id_rastreio_origem, v.id_ordem_recebimento
 ORDER BY v.sequencial_romaneio, v.codigo_produto, v.lote DESC;
