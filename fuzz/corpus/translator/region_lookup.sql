SELECT rv.nome FROM orvel_ven.romaneio ro, orvel_fin.regiao_venda rv WHERE ro.sequencial_romaneio = :1
AND (rv.sequencial_regiao_venda = ro.sequencial_regiao_venda)