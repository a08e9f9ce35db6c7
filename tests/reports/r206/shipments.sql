-- Two shipments whose boxes cover the report's cases. Dates as the ERP stores them (ISO-8601 text).

-- Legal names sort differently from codes and from the company box's text; company 4 sorts first
-- but the user may not see it.
INSERT INTO orvel_fis.empresa (codigo_empresa, razao_social, nome_fantasia, sif) VALUES (1, 'Zeta Frigorífico Ltda', 'TRADE', 1234);
INSERT INTO orvel_fis.empresa (codigo_empresa, razao_social, nome_fantasia, sif) VALUES (2, 'Alfa Carnes S.A.', 'ALFA', 99);
INSERT INTO orvel_fis.empresa (codigo_empresa, razao_social, nome_fantasia, sif) VALUES (123, 'Beta Entreposto', 'BETA', 555);
INSERT INTO orvel_fis.empresa (codigo_empresa, razao_social, nome_fantasia, sif) VALUES (4, 'Abatedouro Oculto', 'OCULTO', 777);
INSERT INTO orvel.usuario_empresa (usuario, codigo_empresa) VALUES ('ORVEL', 1);
INSERT INTO orvel.usuario_empresa (usuario, codigo_empresa) VALUES ('ORVEL', 2);
INSERT INTO orvel.usuario_empresa (usuario, codigo_empresa) VALUES ('ORVEL', 123);
INSERT INTO orvel.usuario_empresa (usuario, codigo_empresa) VALUES ('OUTRO', 4);

INSERT INTO orvel_fin.cliente (codigo_cliente, razao_social) VALUES (1001, 'Cliente');
INSERT INTO orvel_mat.material (codigo_material, descricao) VALUES (5001, 'Carne');
INSERT INTO orvel_mat.fornecedor (id_entidade, razao_social, sif) VALUES (7001, 'Fornecedor', 3120);
INSERT INTO orvel_ven.linha (sequencial_linha, descricao, origem) VALUES (1, 'Bovinos', 'B');
INSERT INTO orvel_ven.linha (sequencial_linha, descricao, origem) VALUES (2, 'Miúdos', 'M');

-- Product codes in the opposite order of their keys; 502 has no line.
INSERT INTO orvel_ven.produto (sequencial_produto, codigo_produto, descricao_certificado, especie_volume, sequencial_linha, codigo_material, dias_validade)
  VALUES (103, 501, 'Picanha', 'CX', 1, 5001, 30);
INSERT INTO orvel_ven.produto (sequencial_produto, codigo_produto, descricao_certificado, especie_volume, sequencial_linha, codigo_material, dias_validade)
  VALUES (102, 502, 'Costela', 'CX', NULL, 5001, 60);
INSERT INTO orvel_ven.produto (sequencial_produto, codigo_produto, descricao_certificado, especie_volume, sequencial_linha, codigo_material, dias_validade)
  VALUES (101, 503, 'Fígado', 'SC', 2, 5001, 90);

INSERT INTO orvel_pcp.item_tabela_pcp (id_item_tabela_pcp, sif, dias_validade) VALUES (60, 5555, 30);

-- 900 uses slaughter traceability, 901 does not, 902 is the own production of untraced lots.
INSERT INTO orvel_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade, utiliza_rastreabilidade_abate, tipo_certificado, certificado_sanitario, numero_nota_entrada, serie)
  VALUES (900, 1, 7001, 1, 'CSI', 'CERT-RP', 4001, '1');
INSERT INTO orvel_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade, utiliza_rastreabilidade_abate, tipo_certificado, certificado_sanitario, numero_nota_entrada, serie)
  VALUES (901, 1, 7001, 0, 'CSI', 'CERT-901', 4002, '1');
INSERT INTO orvel_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, utiliza_rastreabilidade_abate, tipo_certificado, numero_nota_entrada, serie)
  VALUES (902, 1, 0, 'NF', 5001, '2');

-- 80 carries its own data; 81 has none, so the supplier's and the reception's apply.
INSERT INTO orvel_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto, sif, data_producao, tipo, documento)
  VALUES (80, 900, 4444, '2024-03-01', 'GTA', 'DOC-80');
INSERT INTO orvel_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto) VALUES (81, 900);
INSERT INTO orvel_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto, sif, data_producao)
  VALUES (82, 901, 4545, '2024-03-02');

-- Shipment 10 of company 1 (loading number 42), 11 of company 2 (none).
INSERT INTO orvel_ven.romaneio (sequencial_romaneio, codigo_empresa, carregamento) VALUES (10, 1, 42);
INSERT INTO orvel_ven.romaneio (sequencial_romaneio, codigo_empresa, carregamento) VALUES (11, 2, NULL);
INSERT INTO orvel_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, sequencial_romaneio) VALUES (1, 1, 1001, 10);
INSERT INTO orvel_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, sequencial_romaneio) VALUES (2, 2, 1001, 11);
INSERT INTO orvel_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto) VALUES (11, 1, 103);
INSERT INTO orvel_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto) VALUES (12, 1, 102);
INSERT INTO orvel_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto) VALUES (13, 1, 101);
INSERT INTO orvel_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto) VALUES (21, 2, 103);

-- Boxes: one order-item lot and its labelled lot each.
INSERT INTO orvel_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, sequencial_produto, peso) VALUES (1, 11, 103, 10);
INSERT INTO orvel_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, sequencial_produto, peso) VALUES (2, 11, 103, 10.5);
INSERT INTO orvel_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, sequencial_produto, peso) VALUES (3, 11, 103, 12.25);
INSERT INTO orvel_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, sequencial_produto, peso) VALUES (4, 11, 103, 11);
INSERT INTO orvel_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, sequencial_produto, peso) VALUES (5, 12, 102, 7);
INSERT INTO orvel_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, sequencial_produto, peso) VALUES (6, 12, 102, 8);
INSERT INTO orvel_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, sequencial_produto, peso) VALUES (7, 12, 102, 9);
INSERT INTO orvel_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, sequencial_produto, peso) VALUES (8, 13, 101, 5);
INSERT INTO orvel_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, sequencial_produto, peso) VALUES (9, 21, 103, 6);

-- Boxes 1 and 2: same traced item, labelled on the same day at different hours.
INSERT INTO orvel_pcp.lote_entrada (id_lote_entrada, id_item_pedido_lote, id_item_tabela_pcp, id_rastreio_origem, data_etiqueta, data_abate, tara_total)
  VALUES (1, 1, 60, 80, '2024-03-10 08:00:00', '2024-02-28', 1);
INSERT INTO orvel_pcp.lote_entrada (id_lote_entrada, id_item_pedido_lote, id_item_tabela_pcp, id_rastreio_origem, data_etiqueta, data_abate, tara_total)
  VALUES (2, 2, 60, 80, '2024-03-10 14:30:00', '2024-02-28', 1);
-- Box 3: traced item without data, no production-table item.
INSERT INTO orvel_pcp.lote_entrada (id_lote_entrada, id_item_pedido_lote, id_rastreio_origem, data_etiqueta, data_abate, tara_total)
  VALUES (3, 3, 81, '2024-03-09', '2024-02-20', 0.75);
-- Box 4: traced through a reception without slaughter traceability; its reception of origin must not
-- bring it in through the untraced part either.
INSERT INTO orvel_pcp.lote_entrada (id_lote_entrada, id_item_pedido_lote, id_item_tabela_pcp, id_rastreio_origem, id_recepcao_origem, data_etiqueta, data_abate, tara_total)
  VALUES (4, 4, 60, 82, 902, '2024-03-10', '2024-02-28', 1);
-- Boxes 5 to 8: untraced; box 6 has the zero slaughter date, box 7 none. Lot keys do not follow the
-- lot dates, so only the ordering of the query can put the latest lot first.
INSERT INTO orvel_pcp.lote_entrada (id_lote_entrada, id_item_pedido_lote, id_item_tabela_pcp, id_recepcao_origem, data_etiqueta, data_abate, data_impressa, data_producao, data_validade, tara_total, codigo_sif, certificado_sanitario)
  VALUES (5, 7, NULL, 902, '2024-03-11', NULL, '2024-02-24', '2024-02-23', '2024-05-01', 1, 7777, 'CS-L7');
INSERT INTO orvel_pcp.lote_entrada (id_lote_entrada, id_item_pedido_lote, id_item_tabela_pcp, id_recepcao_origem, data_etiqueta, data_abate, data_impressa, data_producao, data_validade, tara_total, codigo_sif, certificado_sanitario)
  VALUES (6, 5, 60, 902, '2024-03-12 09:00:00', '2024-02-27', '2024-02-28', '2024-02-26', '2024-04-21', 1, 7777, 'CS-L5');
INSERT INTO orvel_pcp.lote_entrada (id_lote_entrada, id_item_pedido_lote, id_item_tabela_pcp, id_recepcao_origem, data_etiqueta, data_abate, data_impressa, data_producao, data_validade, tara_total, codigo_sif, certificado_sanitario)
  VALUES (7, 6, NULL, 902, '2024-03-12', '1899-12-30', '2024-02-25', NULL, '2024-05-01', 1, 7777, 'CS-L6');
INSERT INTO orvel_pcp.lote_entrada (id_lote_entrada, id_item_pedido_lote, id_recepcao_origem, data_etiqueta, data_abate, data_impressa, data_validade, tara_total, codigo_sif, certificado_sanitario)
  VALUES (8, 8, 902, '2024-03-05', '2024-02-22', '2024-02-23', '2024-05-22', 0.5, 7777, 'CS-L8');
-- Box 9: shipment 11.
INSERT INTO orvel_pcp.lote_entrada (id_lote_entrada, id_item_pedido_lote, id_recepcao_origem, data_etiqueta, data_abate, data_impressa, data_producao, data_validade, tara_total, codigo_sif, certificado_sanitario)
  VALUES (9, 9, 902, '2024-03-07', '2024-02-27', '2024-02-28', '2024-02-27', '2024-03-29', 0.5, 99, 'CS-L9');
