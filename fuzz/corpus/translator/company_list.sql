select /*PRG# 351*/ codigo_empresa,
       '(' || TO_CHAR(codigo_empresa, '09') || ') ' || razao_social razao_social
  from orvel_fis.empresa
 where ORVEL.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1
 order by empresa.razao_social