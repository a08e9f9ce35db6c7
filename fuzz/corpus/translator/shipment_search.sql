SELECT * FROM (
select /*PRG# 351*/ r.sequencial_romaneio "Romaneio", TRUNC(r.data) "Data", re.nome "Região de Venda" from orvel_ven.romaneio r, orvel_fin.regiao_venda re where r.sequencial_regiao_venda = re.sequencial_regiao_venda   and r.data_saida = '15/03/2024'  and r.codigo_empresa = 1
)
/* Clausula WHERE */
WHERE Upper("Romaneio") LIKE '12%' 
/* Clausula ORDER BY */
ORDER BY "Data"