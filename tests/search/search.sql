-- Two sales regions, five shipments of company 1 leaving on 10/05/2024 and one of company 2, and
-- clients whose names carry quotes, accents and LIKE wildcards.
INSERT INTO orvel_fin.regiao_venda (sequencial_regiao_venda, nome) VALUES (1, 'Sul'), (2, 'Região Nordeste');

INSERT INTO orvel_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_regiao_venda) VALUES
  (12, 1, '2024-05-09 08:30:00', '2024-05-10', 1),
  (1234, 1, '2024-05-08 10:00:00', '2024-05-10', 2),
  (120, 1, '2024-05-07 16:45:00', '2024-05-10', 1),
  (312, 1, '2024-05-06 07:00:00', '2024-05-10', 2),
  (45, 1, '2024-05-05 09:15:00', '2024-05-10', 1),
  (125, 2, '2024-05-05 09:15:00', '2024-05-10', 1);

INSERT INTO orvel_fin.cliente (codigo_cliente, razao_social, cidade, uf) VALUES
  (1, 'Açougue D''AVILA', 'Pelotas', 'RS'),
  (2, 'Mercado São João', 'Recife', 'PE'),
  (3, 'MERCADO_CENTRAL 100%', 'Natal', 'RN'),
  (4, 'Casa de Carnes', NULL, 'SP'),
  (5, 'Frigorífico Ébano', 'Pelotas', 'RS'),
  (6, 'MERCADO SÃO JOÃO', 'Recife', 'PE');
