-- What the window adds to shipments.sql: sales regions and departure dates; shipment 12 of company 1
-- leaves on the same day as 10 but carries no box.
INSERT INTO orvel_fin.regiao_venda (sequencial_regiao_venda, nome) VALUES (7, 'Sul');
INSERT INTO orvel_fin.regiao_venda (sequencial_regiao_venda, nome) VALUES (8, 'Nordeste');
UPDATE orvel_ven.romaneio SET sequencial_regiao_venda = 7, data = '2024-05-10', data_saida = '2024-05-10' WHERE sequencial_romaneio = 10;
UPDATE orvel_ven.romaneio SET sequencial_regiao_venda = 8, data = '2024-05-10', data_saida = '2024-05-10' WHERE sequencial_romaneio = 11;
INSERT INTO orvel_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_regiao_venda) VALUES (12, 1, '2024-05-10', '2024-05-10', 8);
