#include "Seed.h"

#include "platform/db/sqlite/Connection.h"
#include "platform/db/sqlite/EngineError.h"
#include "platform/db/sqlite/Statement.h"

namespace erp {

namespace {

const char errorWordings[] = R"sql(
INSERT INTO orvel.mensagem_erro (codigo_erro, mensagem) VALUES
 ('ORA-00001', 'Este registro já está cadastrado.' || char(10) || 'Verifique os dados informados.'),
 ('ORA-00054', 'O registro está sendo alterado por outro usuário.' || char(10) || 'Aguarde alguns instantes e tente novamente.'),
 ('ORA-00904', 'Coluna inexistente no banco de dados.' || char(10) || 'Entre em contato com o suporte.'),
 ('ORA-00942', 'Tabela ou visão inexistente no banco de dados.' || char(10) || 'Entre em contato com o suporte.'),
 ('ORA-01017', 'Usuário ou senha do banco de dados inválidos.'),
 ('ORA-01400', 'Um campo obrigatório não foi informado.'),
 ('ORA-01722', 'Número inválido.'),
 ('ORA-01843', 'Data inválida.' || char(10) || 'Informe a data no formato dd/mm/aaaa.'),
 ('ORA-01861', 'Data inválida.' || char(10) || 'Informe a data no formato dd/mm/aaaa.'),
 ('ORA-01924', 'Permissão de acesso ao sistema inexistente.' || char(10) || 'Entre em contato com o administrador do sistema.'),
 ('ORA-01979', 'Senha da permissão de acesso ao sistema inválida.' || char(10) || 'Entre em contato com o administrador do sistema.'),
 ('ORA-02291', 'Registro relacionado não encontrado.'),
 ('ORA-02292', 'Este registro possui movimentação e não pode ser excluído.'),
 ('ORA-03113', 'A conexão com o banco de dados foi perdida.' || char(10) || 'Feche o sistema e entre novamente.'),
 ('ORA-03114', 'Sem conexão com o banco de dados.' || char(10) || 'Feche o sistema e entre novamente.'),
 ('ORA-12154', 'Servidor de banco de dados não encontrado.' || char(10) || 'Verifique a configuração do sistema.'),
 ('ORV-0001', 'O usuário não tem permissão de acesso a esta empresa.'),
 ('ORV-0002', 'Romaneio já faturado: não pode ser alterado.');
)sql";

const char referenceData[] = R"sql(
INSERT INTO orvel_fis.empresa (codigo_empresa, razao_social, nome_fantasia, sif, cnpj, cidade, uf) VALUES
 (1, 'Frigorífico Campos de Cima Ltda.', 'Campos de Cima', 1532, '04.118.362/0001-07', 'Vacaria', 'RS'),
 (2, 'Frigorífico Vale do Jacuí S.A.', 'Vale do Jacuí', 2871, '07.925.410/0001-33', 'Cachoeira do Sul', 'RS'),
 (3, 'Entreposto de Carnes Planalto Ltda.', 'Planalto Carnes', 4409, '11.602.784/0001-58', 'Chapecó', 'SC');

INSERT INTO orvel_fin.regiao_venda (sequencial_regiao_venda, nome) VALUES
 (1, 'Sul Gaúcho'), (2, 'Serra Gaúcha'), (3, 'Grande Florianópolis'), (4, 'Oeste Catarinense'),
 (5, 'São Paulo - Capital'), (6, 'Norte do Paraná');

INSERT INTO orvel_fin.cliente (codigo_cliente, razao_social, cidade, uf) VALUES
 (1001, 'Supermercados Querência Ltda.', 'Pelotas', 'RS'),
 (1002, 'Açougue e Mercearia Boi Gordo', 'Bagé', 'RS'),
 (1003, 'Churrascaria Estância Velha Ltda.', 'Caxias do Sul', 'RS'),
 (1004, 'Rede Mercadão São João', 'Florianópolis', 'SC'),
 (1005, 'Distribuidora Paulista de Alimentos S.A.', 'São Paulo', 'SP'),
 (1006, 'Comercial Maringá Carnes Ltda.', 'Maringá', 'PR'),
 (1007, 'Mercado Pão de Cada Dia', 'Chapecó', 'SC'),
 (1008, 'Restaurante Fogo de Chão Gaúcho', 'Santa Maria', 'RS');

INSERT INTO orvel_mat.material (codigo_material, descricao, unidade) VALUES
 (5001, 'Carne bovina resfriada', 'KG'),
 (5002, 'Carne bovina congelada', 'KG'),
 (5003, 'Miúdos bovinos congelados', 'KG'),
 (5004, 'Carne suína congelada', 'KG');

INSERT INTO orvel_mat.fornecedor (id_entidade, razao_social, sif, cnpj) VALUES
 (7001, 'Frigorífico Pampa Alto Ltda.', 3120, '02.331.908/0001-41'),
 (7002, 'Abatedouro Serra Verde S.A.', 3388, '05.774.126/0001-90'),
 (7003, 'Cooperativa Agroindustrial Vale Verde', NULL, '09.218.557/0001-12');

INSERT INTO orvel_ven.linha (sequencial_linha, descricao, origem) VALUES
 (10, 'Cortes bovinos resfriados', 'D'),
 (20, 'Cortes bovinos congelados', 'D'),
 (30, 'Miúdos bovinos', 'M'),
 (40, 'Cortes suínos', 'D');

INSERT INTO orvel_ven.produto (sequencial_produto, codigo_produto, descricao, descricao_certificado, especie_volume,
                               sequencial_linha, codigo_material, dias_validade) VALUES
 (1, 10101, 'PICANHA BOVINA RESFRIADA', 'CARNE BOVINA SEM OSSO RESFRIADA - PICANHA', 'CAIXA', 10, 5001, 60),
 (2, 10102, 'CONTRAFILÉ BOVINO RESFRIADO', 'CARNE BOVINA SEM OSSO RESFRIADA - CONTRAFILÉ', 'CAIXA', 10, 5001, 60),
 (3, 10103, 'ALCATRA BOVINA RESFRIADA', 'CARNE BOVINA SEM OSSO RESFRIADA - ALCATRA', 'CAIXA', 10, 5001, 60),
 (4, 20201, 'ACÉM BOVINO CONGELADO', 'CARNE BOVINA SEM OSSO CONGELADA - ACÉM', 'CAIXA PAPELÃO', 20, 5002, 540),
 (5, 20202, 'PATINHO BOVINO CONGELADO', 'CARNE BOVINA SEM OSSO CONGELADA - PATINHO', 'CAIXA PAPELÃO', 20, 5002, 540),
 (6, 20203, 'COXÃO MOLE BOVINO CONGELADO', 'CARNE BOVINA SEM OSSO CONGELADA - COXÃO MOLE', 'CAIXA PAPELÃO', 20, 5002, 540),
 (7, 30301, 'FÍGADO BOVINO CONGELADO', 'MIÚDO BOVINO CONGELADO - FÍGADO', 'SACO', 30, 5003, 365),
 (8, 30302, 'CORAÇÃO BOVINO CONGELADO', 'MIÚDO BOVINO CONGELADO - CORAÇÃO', 'SACO', 30, 5003, 365),
 (9, 30303, 'LÍNGUA BOVINA CONGELADA', 'MIÚDO BOVINO CONGELADO - LÍNGUA', 'CAIXA', 30, 5003, 365),
 (10, 40401, 'LOMBO SUÍNO CONGELADO', 'CARNE SUÍNA SEM OSSO CONGELADA - LOMBO', 'CAIXA PAPELÃO', 40, 5004, 365),
 (11, 40402, 'PERNIL SUÍNO CONGELADO', 'CARNE SUÍNA COM OSSO CONGELADA - PERNIL', 'FARDO', NULL, 5004, 365);

INSERT INTO orvel_pcp.linha_producao (id_linha_producao, descricao) VALUES
 (1, 'Desossa 1'), (2, 'Desossa 2'), (3, 'Miúdos'), (4, 'Suínos');

INSERT INTO orvel_pcp.parametro_lote (id_parametro_lote, descricao) VALUES
 (1, 'Lote por data de abate'), (2, 'Lote por data de produção');

INSERT INTO orvel_pcp.item_tabela_pcp (id_item_tabela_pcp, descricao, sif, dias_validade) VALUES
 (101, 'Picanha resfriada embalada a vácuo', 1532, 60),
 (102, 'Contrafilé resfriado embalado a vácuo', 1532, 60),
 (103, 'Alcatra resfriada embalada a vácuo', NULL, 60),
 (201, 'Acém congelado em caixa', 2871, 540),
 (202, 'Patinho congelado em caixa', 1532, 540),
 (301, 'Fígado congelado em saco', 1532, 365),
 (401, 'Lombo suíno congelado', 2871, 365);
)sql";

// Shipments 1001-1007; box ids 7000xx with their lots 8000xx.
const char movements[] = R"sql(
INSERT INTO orvel_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade, data_recepcao,
  utiliza_rastreabilidade_abate, tipo_certificado, certificado_sanitario, numero_nota_entrada, serie) VALUES
 (9001, 1, 7001, '2026-11-27', 1, 'CSI', 'CSI-RS-004512', 45871, '1'),
 (9002, 1, 7002, '2026-11-28', 0, 'GTA', 'GTA-SC-118734', 12904, '2'),
 (9003, 1, 7003, '2026-11-30', 1, 'CSN', 'CSN-000981', 3310, '1'),
 (9004, 2, 7001, '2026-12-01', 1, 'CSI', 'CSI-RS-004688', 46012, '1'),
 (9005, 1, NULL, '2026-12-01', 0, 'PRÓPRIO', NULL, NULL, NULL),
 (9006, 2, NULL, '2026-12-02', 0, 'PRÓPRIO', NULL, NULL, NULL);

INSERT INTO orvel_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto, sif, data_producao,
  tipo, documento) VALUES
 (9101, 9001, 3120, '2026-11-25', 'CSI', 'CSI-RS-004512-01'),
 (9102, 9001, NULL, '2026-11-26', NULL, NULL),
 (9103, 9002, 3388, '2026-11-27', 'GTA', 'GTA-SC-118734-01'),
 (9104, 9003, NULL, NULL, 'CSN', NULL),
 (9105, 9004, 3120, '2026-11-30', 'CSI', 'CSI-RS-004688-01');

INSERT INTO orvel_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, sequencial_regiao_venda,
  carregamento, placa_veiculo) VALUES
 (1001, 1, '2026-12-06 07:45:00', '2026-12-07', 1, 412, 'IVK3C21'),
 (1002, 1, '2026-12-06 16:20:00', '2026-12-07', 2, NULL, 'IQX8A07'),
 (1003, 1, '2026-12-07 08:05:00', '2026-12-08', 3, 415, 'MKT4F66'),
 (1004, 2, '2026-12-07 09:30:00', '2026-12-08', 1, 88, 'IUB1D93'),
 (1005, 2, '2026-12-08 10:00:00', '2026-12-09', 5, NULL, 'FZA2E18'),
 (1006, 3, '2026-12-08 11:00:00', '2026-12-09', 4, 31, 'MHZ7B40'),
 (1007, 1, '2026-12-08 14:10:00', '2026-12-09', 6, 419, NULL);

INSERT INTO orvel_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, sequencial_romaneio, data_pedido) VALUES
 (50001, 1, 1001, 1001, '2026-12-03'),
 (50002, 1, 1002, 1001, '2026-12-04'),
 (50003, 1, 1003, 1002, '2026-12-04'),
 (50004, 1, 1004, 1003, '2026-12-05'),
 (50005, 2, 1005, 1004, '2026-12-05'),
 (50006, 2, 1006, 1005, '2026-12-06'),
 (50007, 3, 1007, 1006, '2026-12-06');

INSERT INTO orvel_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade) VALUES
 (600001, 50001, 1, 3), (600002, 50001, 2, 2),
 (600003, 50002, 7, 2), (600004, 50002, 4, 3), (600005, 50002, 11, 1), (600006, 50002, 3, 1),
 (600007, 50003, 5, 4), (600008, 50003, 6, 2),
 (600009, 50004, 8, 2), (600010, 50004, 9, 1),
 (600011, 50005, 10, 3), (600012, 50005, 2, 1),
 (600013, 50006, 4, 2),
 (600014, 50007, 1, 2);

INSERT INTO orvel_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, sequencial_produto, peso) VALUES
 (700001, 600001, 1, 22.4), (700002, 600001, 1, 23.15), (700003, 600001, 1, 21.8),
 (700004, 600002, 2, 19.65), (700005, 600002, 2, 20.1),
 (700006, 600003, 7, 12.0), (700007, 600003, 7, 12.35),
 (700008, 600004, 4, 25.5), (700009, 600004, 4, 25.25), (700010, 600004, 4, 24.9),
 (700011, 600005, 11, 28.7),
 (700012, 600006, 3, 18.45),
 (700013, 600007, 5, 24.1), (700014, 600007, 5, 24.6), (700015, 600007, 5, 23.95), (700016, 600007, 5, 24.3),
 (700017, 600008, 6, 26.05), (700018, 600008, 6, 25.8),
 (700019, 600009, 8, 10.5), (700020, 600009, 8, 10.75),
 (700021, 600010, 9, 15.2),
 (700022, 600011, 10, 27.4), (700023, 600011, 10, 27.85), (700024, 600011, 10, 26.9),
 (700025, 600012, 2, 20.6),
 (700026, 600013, 4, 25.0), (700027, 600013, 4, 25.4),
 (700028, 600014, 1, 22.9), (700029, 600014, 1, 23.3);

INSERT INTO orvel_pcp.lote_entrada (id_lote_entrada, id_item_pedido_lote, id_item_tabela_pcp, id_linha_producao,
  id_parametro_lote, id_rastreio_origem, id_recepcao_origem, data_etiqueta, data_abate, data_impressa, data_producao,
  data_validade, tara_total, codigo_sif, certificado_sanitario) VALUES
 -- traced, slaughter-traceable reception; the first two boxes agree in every grouped column
 (800001, 700001, 101, 1, 1, 9101, NULL, '2026-12-01 08:10:00', '2026-11-24', '2026-12-01', '2026-11-25', '2027-01-24', 0.85, 1532, NULL),
 (800002, 700002, 101, 1, 1, 9101, NULL, '2026-12-01 14:30:00', '2026-11-24', '2026-12-01', '2026-11-25', '2027-01-24', 0.85, 1532, NULL),
 (800003, 700003, 101, 1, 1, 9101, NULL, '2026-12-02 09:00:00', '2026-11-24', '2026-12-02', '2026-11-25', '2027-01-24', 0.85, 1532, NULL),
 -- traced item without establishment, kind or document: the supplier's and the reception's stand in
 (800004, 700004, NULL, 1, 1, 9102, NULL, '2026-12-02 10:15:00', '2026-11-25', '2026-12-02', '2026-11-26', NULL, 0.8, 1532, NULL),
 (800005, 700005, 102, 1, 1, 9102, NULL, '2026-12-02 10:40:00', '2026-11-25', '2026-12-02', '2026-11-26', NULL, 0.8, 1532, NULL),
 -- untraced offal: slaughter date 30/12/1899 or missing, the printed date stands in
 (800006, 700006, 301, 3, 2, NULL, 9005, '2026-12-03 06:50:00', '1899-12-30', '2026-12-03', NULL, NULL, 0.45, 1532, 'CSN-1532-2026-0311'),
 (800007, 700007, 301, 3, 2, NULL, 9005, '2026-12-04 07:05:00', NULL, '2026-12-04', NULL, NULL, 0.45, 1532, 'CSN-1532-2026-0311'),
 -- untraced frozen cuts; the last has no production date
 (800008, 700008, 201, 2, 1, NULL, 9005, '2026-11-30 11:20:00', '2026-11-28', '2026-11-30', '2026-11-30', '2028-05-21', 1.1, 1532, 'CSN-1532-2026-0298'),
 (800009, 700009, NULL, 2, 1, NULL, 9005, '2026-11-30 11:25:00', '2026-11-28', '2026-11-30', '2026-11-30', '2028-05-21', 1.1, 1532, 'CSN-1532-2026-0298'),
 (800010, 700010, NULL, 2, 1, NULL, 9005, '2026-11-30 11:40:00', '2026-11-28', '2026-11-30', NULL, '2028-05-21', 1.1, 1532, 'CSN-1532-2026-0298'),
 -- product without line, through a reception without slaughter traceability
 (800011, 700011, NULL, 4, 1, NULL, 9002, '2026-12-02 15:00:00', '2026-11-27', '2026-12-02', '2026-11-29', '2027-11-27', 1.3, 3388, 'GTA-SC-118734'),
 -- traced through a reception without slaughter traceability: in neither part of the report
 (800012, 700012, 103, 1, 1, 9103, NULL, '2026-12-02 16:30:00', '2026-11-27', '2026-12-02', '2026-11-27', '2027-01-26', 0.8, 1532, NULL),
 (800013, 700013, 202, 2, 1, NULL, 9005, '2026-12-01 09:00:00', '2026-11-29', '2026-12-01', '2026-12-01', '2028-05-22', 1.05, 1532, 'CSN-1532-2026-0302'),
 (800014, 700014, 202, 2, 1, NULL, 9005, '2026-12-01 09:00:00', '2026-11-29', '2026-12-01', '2026-12-01', '2028-05-22', 1.05, 1532, 'CSN-1532-2026-0302'),
 (800015, 700015, 202, 2, 1, NULL, 9005, '2026-12-03 10:30:00', '2026-12-01', '2026-12-03', '2026-12-03', '2028-05-24', 1.05, 1532, 'CSN-1532-2026-0317'),
 (800016, 700016, 202, 2, 1, NULL, 9005, '2026-12-03 10:35:00', '2026-12-01', '2026-12-03', '2026-12-03', '2028-05-24', 1.05, 1532, 'CSN-1532-2026-0317'),
 -- traced item without establishment or production date, supplier without establishment
 (800017, 700017, 201, 2, 1, 9104, NULL, '2026-12-02 13:00:00', '2026-11-29', '2026-12-02', NULL, '2028-05-22', 1.1, 1532, NULL),
 (800018, 700018, 201, 2, 1, 9104, NULL, '2026-12-02 13:10:00', '2026-11-29', '2026-12-02', NULL, '2028-05-22', 1.1, 1532, NULL),
 (800019, 700019, 301, 3, 2, NULL, 9005, '2026-12-04 06:30:00', '2026-12-03', '2026-12-04', '2026-12-04', '2027-12-03', 0.45, 1532, 'CSN-1532-2026-0320'),
 (800020, 700020, 301, 3, 2, NULL, 9005, '2026-12-05 06:45:00', '1899-12-30', '2026-12-05', NULL, NULL, 0.45, 1532, 'CSN-1532-2026-0324'),
 (800021, 700021, 301, 3, 2, 9101, NULL, '2026-12-04 07:30:00', '2026-11-24', '2026-12-04', '2026-11-25', NULL, 0.6, 1532, NULL),
 (800022, 700022, 401, 4, 1, 9105, NULL, '2026-12-03 08:00:00', '2026-11-29', '2026-12-03', '2026-11-30', '2027-11-30', 1.2, 2871, NULL),
 (800023, 700023, 401, 4, 1, 9105, NULL, '2026-12-03 08:05:00', '2026-11-29', '2026-12-03', '2026-11-30', '2027-11-30', 1.2, 2871, NULL),
 (800024, 700024, 401, 4, 1, 9105, NULL, '2026-12-04 08:00:00', '2026-11-29', '2026-12-04', '2026-11-30', '2027-11-30', 1.2, 2871, NULL),
 (800025, 700025, NULL, 1, 1, NULL, 9006, '2026-12-04 09:15:00', '2026-12-02', '2026-12-04', '2026-12-03', '2027-02-01', 0.8, 2871, 'CSN-2871-2026-0144'),
 (800026, 700026, 201, 2, 1, NULL, 9006, '2026-12-05 10:00:00', '2026-12-03', '2026-12-05', '2026-12-05', '2028-05-27', 1.1, 2871, 'CSN-2871-2026-0150'),
 (800027, 700027, 201, 2, 1, NULL, 9006, '2026-12-05 10:00:00', '2026-12-03', '2026-12-05', '2026-12-05', '2028-05-27', 1.1, 2871, 'CSN-2871-2026-0150'),
 (800028, 700028, 101, 1, 1, NULL, 9006, '2026-12-06 08:00:00', '2026-12-04', '2026-12-06', '2026-12-05', '2027-02-03', 0.85, 4409, 'CSN-4409-2026-0077'),
 (800029, 700029, 101, 1, 1, NULL, 9006, '2026-12-06 08:20:00', '2026-12-04', '2026-12-06', '2026-12-05', '2027-02-03', 0.85, 4409, 'CSN-4409-2026-0077');
)sql";

} // namespace

void loadErrorWordings(sqlite3 *db)
{
    db::sqlite::exec(db, QString::fromUtf8(errorWordings));
}

void loadReferenceData(sqlite3 *db, const QString &user)
{
    if (db::sqlite::scalar(db, QStringLiteral("SELECT count(*) FROM orvel_fis.empresa")).toLongLong() > 0)
        return;
    db::sqlite::exec(db, QString::fromUtf8(referenceData));
    db::sqlite::Statement grant(db,
        QStringLiteral("INSERT OR IGNORE INTO orvel.usuario_empresa (usuario, codigo_empresa) "
                       "VALUES (?1, ?2)"));
    for (const qint64 company : {1, 2}) {
        grant.bind(1, user.toUpper()).bind(2, company);
        grant.run();
    }
}

void loadDemoSeed(sqlite3 *db, const QString &user)
{
    loadReferenceData(db, user);
    db::sqlite::exec(db, QString::fromUtf8(movements));
}

} // namespace erp
