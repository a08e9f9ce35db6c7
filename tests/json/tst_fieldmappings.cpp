#include "json/FieldMappings.h"
#include "json/FieldMappingsTesting.h"

#include <QMetaEnum>
#include <QtTest>

#include <stdexcept>

using namespace json;
using namespace Qt::StringLiterals;
using enum TJSONTipoCampo;

namespace {

// The expected lists, written out independently of the library's own tables.
struct ExpectedEntry
{
    const char *key;
    const char *column;
    TJSONTipoCampo kind;
    const char *api;
};

// Key and column are the same data-set column name; empty where no column feeds the field.
const QList<ExpectedEntry> kTitulo = {
    {"LOCAL_PAGAMENTO", "LOCAL_PAGAMENTO", tpString, "TituloLocalPagamento"},
    {"CONTA_CORRENTE_DEFAULT", "CONTA_CORRENTE_DEFAULT", tpString, "CedenteContaNumero"},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "DIGITO_CONTA_CORRENTE_DEFAULT", tpString, "CedenteContaNumeroDV"},
    {"ID_ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA", tpString, "CedenteConvenioNumero"},
    {"CODIGO_BANCO", "CODIGO_BANCO", tpString, "CedenteContaCodigoBanco"},
    {"CNPJ_CLIENTE", "CNPJ_CLIENTE", tpString, "SacadoCPFCNPJ"},
    {"EMAIL_FINANCEIRO", "EMAIL_FINANCEIRO", tpString, "SacadoEmail"},
    {"ENDERECO_NUMERO_PLUGBOLETO", "ENDERECO_NUMERO_PLUGBOLETO", tpString, "SacadoEnderecoNumero"},
    {"BAIRRO", "BAIRRO", tpString, "SacadoEnderecoBairro"},
    {"CEP", "CEP", tpString, "SacadoEnderecoCep"},
    {"CIDADE", "CIDADE", tpString, "SacadoEnderecoCidade"},
    {"COMPLEMENTO_CEDENTE", "COMPLEMENTO_CEDENTE", tpString, "SacadoEnderecoComplemento"},
    {"ENDERECO", "ENDERECO", tpString, "SacadoEnderecoLogradouro"},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString, "SacadoEnderecoPais"},
    {"UF", "UF", tpString, "SacadoEnderecoUf"},
    {"NOME_CLIENTE", "NOME_CLIENTE", tpString, "SacadoNome"},
    {"SacadoTelefone", "SacadoTelefone", tpString, "SacadoTelefone"},
    {"SacadoCelular", "SacadoCelular", tpString, "SacadoCelular"},
    {"DATA_EMISSAO", "DATA_EMISSAO", tpString, "TituloDataEmissao"},
    {"DATA_VENCIMENTO", "DATA_VENCIMENTO", tpString, "TituloDataVencimento"},
    {"NUMERO_TITULO_BANCO", "NUMERO_TITULO_BANCO", tpString, "TituloNossoNumero"},
    {"NUMERO_TITULO", "NUMERO_TITULO", tpString, "TituloNumeroDocumento"},
    {"VALOR", "VALOR", tpMoney, "TituloValor"},
    {"ACEITE_COBRANCA", "ACEITE_COBRANCA", tpString, "TituloAceite"},
    {"TituloDocEspecie", "TituloDocEspecie", tpString, "TituloDocEspecie"},
    {"", "", tpString, "TituloCodDesconto"},
    {"DATA_DESCONTO", "DATA_DESCONTO", tpString, "TituloDataDesconto"},
    {"DESCONTO", "DESCONTO", tpString, "TituloValorDescontoTaxa"},
    {"", "", tpString, "TituloCodDesconto2"},
    {"", "", tpString, "TituloDataDesconto2"},
    {"", "", tpString, "TituloValorDescontoTaxa2"},
    {"", "", tpString, "TituloCodigoJuros"},
    {"", "", tpString, "TituloDataJuros"},
    {"", "", tpString, "TituloValorJuros"},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString, "TituloCodigoMulta"},
    {"TituloDataMulta", "TituloDataMulta", tpString, "TituloDataMulta"},
    {"MULTA", "MULTA", tpString, "TituloValorMultaTaxa"},
    {"TituloCodProtesto", "TituloCodProtesto", tpString, "TituloCodProtesto"},
    {"DIAS_PROTESTO", "DIAS_PROTESTO", tpString, "TituloPrazoProtesto"},
    {"", "", tpString, "TituloCodBaixaDevolucao"},
    {"", "", tpString, "TituloPrazoBaixa"},
    {"", "", tpString, "TituloSacadorAvalista"},
    {"", "", tpString, "TituloSacadorAvalistaEndereco"},
    {"", "", tpString, "TituloSacadorAvalistaCidade"},
    {"", "", tpString, "TituloSacadorAvalistaCEP"},
    {"", "", tpString, "TituloSacadorAvalistaUF"},
    {"", "", tpString, "TituloInscricaoSacadorAvalista"},
    {"", "", tpString, "TituloEmissaoBoleto"},
    {"", "", tpString, "TituloCategoria"},
    {"", "", tpString, "TituloPostagemBoleto"},
    {"", "", tpString, "TituloCodEmissaoBloqueto"},
    {"", "", tpString, "TituloOutrosAcrescimos"},
    {"", "", tpString, "TituloInformacoesAdicionais"},
    {"", "", tpString, "TituloInstrucoes"},
    {"", "", tpString, "TituloParcela"},
    {"", "", tpString, "TituloVariacaoCarteira"},
    {"", "", tpString, "TituloCodigoReferencia"},
    {"", "", tpString, "TituloTipoCobranca"},
};

const QList<ExpectedEntry> kImpressao = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO", tpInteger, "TipoImpressao"},
};

// Keyed by JSON field name; the mapping's column and field names stay empty.
const QList<ExpectedEntry> kCedente = {
    {"CedenteRazaoSocial", "", tpString, ""},
    {"CedenteNomeFantasia", "", tpString, ""},
    {"CedenteCPFCNPJ", "", tpString, ""},
    {"CedenteEnderecoLogradouro", "", tpString, ""},
    {"CedenteEnderecoNumero", "", tpString, ""},
    {"CedenteEnderecoComplemento", "", tpString, ""},
    {"CedenteEnderecoBairro", "", tpString, ""},
    {"CedenteEnderecoCEP", "", tpString, ""},
    {"CedenteEnderecoCidadeIBGE", "", tpString, ""},
    {"CedenteTelefone", "", tpString, ""},
    {"CedenteEmail", "", tpString, ""},
};

const QList<ExpectedEntry> kConta = {
    {"ContaCodigoBanco", "", tpString, ""},
    {"ContaAgencia", "", tpString, ""},
    {"ContaAgenciaDV", "", tpString, ""},
    {"ContaNumero", "", tpString, ""},
    {"ContaNumeroDV", "", tpString, ""},
    {"ContaTipo", "", tpString, ""},
    {"ContaCodigoBeneficiario", "", tpString, ""},
    {"ContaCodigoEmpresa", "", tpString, ""},
    {"ContaValidacaoAtiva", "", tpBoolean, ""},
    {"ContaImpressaoAtualizada", "", tpBoolean, ""},
};

const QList<ExpectedEntry> kConvenio = {
    {"ConvenioNumero", "", tpString, ""},
    {"ConvenioDescricao", "", tpString, ""},
    {"ConvenioCarteira", "", tpString, ""},
    {"ConvenioEspecie", "", tpString, ""},
    {"ConvenioPadraoCNAB", "", tpString, ""},
    {"ConvenioReiniciarDiariamente", "", tpBoolean, ""},
    {"ConvenioNumeroRemessa", "", tpString, ""},
    {"ConvenioUtilizaVan", "", tpBoolean, ""},
    {"Conta", "", tpInteger, ""},
    {"ConvenioDensidaDeRemessa", "", tpInteger, ""},
    {"ConvenioApiId", "", tpString, ""},
    {"ConvenioApiKey", "", tpString, ""},
    {"ConvenioApiSecret", "", tpString, ""},
    {"ConvenioEstacao", "", tpString, ""},
    {"ConvenioNossoNumeroBanco", "", tpBoolean, ""},
};

struct ExpectedList
{
    const char *name;
    const FieldMappingList *(*list)();
    const QList<ExpectedEntry> *entries;
};

// Build and release order.
const ExpectedList kLists[] = {
    {"MapaCamposTitulo", &MapaCamposTitulo, &kTitulo},
    {"MapaCamposImpressao", &MapaCamposImpressao, &kImpressao},
    {"MapaCamposCedente", &MapaCamposCedente, &kCedente},
    {"MapaCamposConta", &MapaCamposConta, &kConta},
    {"MapaCamposConvenio", &MapaCamposConvenio, &kConvenio},
};

const FieldMappingList *listNamed(const QString &name)
{
    for (const ExpectedList &expected : kLists) {
        if (name == QLatin1String(expected.name))
            return expected.list();
    }
    qFatal("unknown list %s", qPrintable(name));
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// What release should visit, in order: one "key|field" per entry of every list.
QStringList allEntriesInReleaseOrder()
{
    QStringList visits;
    for (const ExpectedList &expected : kLists) {
        for (const ExpectedEntry &entry : *expected.entries)
            visits << text(entry.key) + u'|' + text(entry.api);
    }
    return visits;
}

enum class Step { Build, Release };

} // namespace

Q_DECLARE_METATYPE(Step)

class TestFieldMappings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void tipoCampoOrdinals_data();
    void tipoCampoOrdinals();
    void mappingMembersAreIndependent();

    void listSizes_data();
    void listSizes();
    void entries_data();
    void entries();
    void lookupByKey_data();
    void lookupByKey();

    void lifecycle_data();
    void lifecycle();
    void releaseSurvivesFailingEntry_data();
    void releaseSurvivesFailingEntry();
};

// Nothing may be built before the explicit call, and releasing then is harmless.
void TestFieldMappings::initTestCase()
{
    for (int round = 0; round < 2; ++round) {
        for (const ExpectedList &expected : kLists)
            QVERIFY2(!expected.list(), expected.name);
        finalizeFieldMappings();
    }
}

void TestFieldMappings::init()
{
    testing::setReleaseHook({});
    finalizeFieldMappings();
}

void TestFieldMappings::cleanup()
{
    testing::setReleaseHook({});
    finalizeFieldMappings();
}

void TestFieldMappings::tipoCampoOrdinals_data()
{
    QTest::addColumn<TJSONTipoCampo>("kind");
    QTest::addColumn<int>("ordinal");

    QTest::newRow("tpString") << tpString << 0;
    QTest::newRow("tpNumeric") << tpNumeric << 1;
    QTest::newRow("tpInteger") << tpInteger << 2;
    QTest::newRow("tpBoolean") << tpBoolean << 3;
    QTest::newRow("tpDate") << tpDate << 4;
    QTest::newRow("tpDateTime") << tpDateTime << 5;
    QTest::newRow("tpMoney") << tpMoney << 6;
}

void TestFieldMappings::tipoCampoOrdinals()
{
    QFETCH(TJSONTipoCampo, kind);
    QFETCH(int, ordinal);

    QCOMPARE(static_cast<int>(kind), ordinal);
    const QMetaEnum meta = QMetaEnum::fromType<TJSONTipoCampo>();
    QCOMPARE(meta.keyCount(), 7);
    QCOMPARE(QByteArray(meta.key(ordinal)), QByteArray(QTest::currentDataTag()));
}

void TestFieldMappings::mappingMembersAreIndependent()
{
    TDeDadosParaJSON mapping(u"VALOR"_s, u"TituloValor"_s, tpMoney);
    QCOMPARE(mapping.NomeColunaDataSet(), u"VALOR"_s);
    QCOMPARE(mapping.NomeColunaAPI(), u"TituloValor"_s);
    QCOMPARE(mapping.TipoDoCampoJSON(), tpMoney);

    mapping.setNomeColunaDataSet(u"DESCONTO"_s);
    QCOMPARE(mapping.NomeColunaDataSet(), u"DESCONTO"_s);
    QCOMPARE(mapping.NomeColunaAPI(), u"TituloValor"_s);

    mapping.setNomeColunaAPI(u"TituloValorDescontoTaxa"_s);
    QCOMPARE(mapping.NomeColunaAPI(), u"TituloValorDescontoTaxa"_s);
    QCOMPARE(mapping.NomeColunaDataSet(), u"DESCONTO"_s);

    mapping.setTipoDoCampoJSON(tpDate);
    QCOMPARE(mapping.TipoDoCampoJSON(), tpDate);
    QCOMPARE(mapping.NomeColunaDataSet(), u"DESCONTO"_s);
    QCOMPARE(mapping.NomeColunaAPI(), u"TituloValorDescontoTaxa"_s);
}

void TestFieldMappings::listSizes_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("emptyKeys");

    QTest::newRow("MapaCamposTitulo") << u"MapaCamposTitulo"_s << 58 << 26;
    QTest::newRow("MapaCamposImpressao") << u"MapaCamposImpressao"_s << 1 << 0;
    QTest::newRow("MapaCamposCedente") << u"MapaCamposCedente"_s << 11 << 0;
    QTest::newRow("MapaCamposConta") << u"MapaCamposConta"_s << 10 << 0;
    QTest::newRow("MapaCamposConvenio") << u"MapaCamposConvenio"_s << 15 << 0;
}

void TestFieldMappings::listSizes()
{
    QFETCH(QString, list);
    QFETCH(int, count);
    QFETCH(int, emptyKeys);

    initializeFieldMappings();
    const FieldMappingList *mappings = listNamed(list);
    QVERIFY(mappings);
    QCOMPARE(mappings->count(), count);

    int seenEmptyKeys = 0;
    for (int i = 0; i < mappings->count(); ++i) {
        QVERIFY(mappings->mapping(i));
        if (mappings->key(i).isEmpty()) {
            ++seenEmptyKeys;
            QVERIFY(mappings->mapping(i)->NomeColunaDataSet().isEmpty());
        }
    }
    QCOMPARE(seenEmptyKeys, emptyKeys);
}

void TestFieldMappings::entries_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("api");
    QTest::addColumn<TJSONTipoCampo>("kind");

    for (const ExpectedList &expected : kLists) {
        for (int i = 0; i < expected.entries->size(); ++i) {
            const ExpectedEntry &entry = expected.entries->at(i);
            const QString api = text(entry.api);
            QTest::addRow("%s[%d] %s", expected.name, i, *entry.key ? entry.key : entry.api)
                << text(expected.name) << i << text(entry.key) << text(entry.column) << api << entry.kind;
        }
    }
}

void TestFieldMappings::entries()
{
    QFETCH(QString, list);
    QFETCH(int, position);
    QFETCH(QString, key);
    QFETCH(QString, column);
    QFETCH(QString, api);
    QFETCH(TJSONTipoCampo, kind);

    initializeFieldMappings();
    const FieldMappingList *mappings = listNamed(list);
    QVERIFY(mappings);
    QVERIFY(position < mappings->count());
    QCOMPARE(mappings->key(position), key);
    const TDeDadosParaJSON *mapping = mappings->mapping(position);
    QVERIFY(mapping);
    QCOMPARE(mapping->NomeColunaDataSet(), column);
    QCOMPARE(mapping->NomeColunaAPI(), api);
    QCOMPARE(mapping->TipoDoCampoJSON(), kind);
}

void TestFieldMappings::lookupByKey_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("position"); // -1: not found
    QTest::addColumn<QString>("api");
    QTest::addColumn<TJSONTipoCampo>("kind");

    QTest::newRow("amount as money")
        << u"MapaCamposTitulo"_s << u"VALOR"_s << 22 << u"TituloValor"_s << tpMoney;
    QTest::newRow("column named like its field")
        << u"MapaCamposTitulo"_s << u"TituloCodProtesto"_s << 37 << u"TituloCodProtesto"_s << tpString;
    QTest::newRow("empty key finds the first of many")
        << u"MapaCamposTitulo"_s << QString() << 25 << u"TituloCodDesconto"_s << tpString;
    QTest::newRow("key matched without regard to case")
        << u"MapaCamposTitulo"_s << u"valor"_s << 22 << u"TituloValor"_s << tpMoney;
    QTest::newRow("JSON field name is not a key")
        << u"MapaCamposTitulo"_s << u"TituloValor"_s << -1 << QString() << tpString;
    QTest::newRow("print option as integer")
        << u"MapaCamposImpressao"_s << u"TIPO_IMPRESSAO_PLUGBOLETO"_s << 0 << u"TipoImpressao"_s << tpInteger;
    QTest::newRow("agreement account as integer")
        << u"MapaCamposConvenio"_s << u"Conta"_s << 8 << QString() << tpInteger;
    QTest::newRow("agreement flag as boolean")
        << u"MapaCamposConvenio"_s << u"ConvenioNossoNumeroBanco"_s << 14 << QString() << tpBoolean;
    QTest::newRow("account key only in its own list")
        << u"MapaCamposConta"_s << u"Conta"_s << -1 << QString() << tpString;
}

void TestFieldMappings::lookupByKey()
{
    QFETCH(QString, list);
    QFETCH(QString, key);
    QFETCH(int, position);
    QFETCH(QString, api);
    QFETCH(TJSONTipoCampo, kind);

    initializeFieldMappings();
    const FieldMappingList *mappings = listNamed(list);
    QVERIFY(mappings);
    QCOMPARE(mappings->indexOf(key), position);
    const TDeDadosParaJSON *mapping = mappings->find(key);
    if (position < 0) {
        QVERIFY(!mapping);
        return;
    }
    QCOMPARE(mapping, mappings->mapping(position));
    QCOMPARE(mapping->NomeColunaAPI(), api);
    QCOMPARE(mapping->TipoDoCampoJSON(), kind);
}

void TestFieldMappings::lifecycle_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<bool>("built");

    QTest::newRow("release before build") << QList<Step>{Step::Release} << false;
    QTest::newRow("build then release") << QList<Step>{Step::Build, Step::Release} << false;
    QTest::newRow("release twice") << QList<Step>{Step::Build, Step::Release, Step::Release} << false;
    QTest::newRow("build, release, build again")
        << QList<Step>{Step::Build, Step::Release, Step::Build} << true;
    QTest::newRow("second build keeps the lists") << QList<Step>{Step::Build, Step::Build} << true;
}

void TestFieldMappings::lifecycle()
{
    QFETCH(QList<Step>, steps);
    QFETCH(bool, built);

    const FieldMappingList *firstBuilt = nullptr;
    for (Step step : steps) {
        if (step == Step::Build) {
            initializeFieldMappings();
            if (!firstBuilt)
                firstBuilt = MapaCamposTitulo();
        } else {
            finalizeFieldMappings();
            firstBuilt = nullptr;
        }
    }

    for (const ExpectedList &expected : kLists) {
        const FieldMappingList *mappings = expected.list();
        if (!built) {
            QVERIFY2(!mappings, expected.name);
            continue;
        }
        QVERIFY2(mappings, expected.name);
        QCOMPARE(mappings->count(), expected.entries->size());
        for (int i = 0; i < mappings->count(); ++i)
            QVERIFY2(mappings->mapping(i), expected.name);
    }
    if (built)
        QCOMPARE(MapaCamposTitulo(), firstBuilt);
}

void TestFieldMappings::releaseSurvivesFailingEntry_data()
{
    QTest::addColumn<QStringList>("failing"); // "key|field" of the entries whose release throws
    QTest::addColumn<bool>("foreignException");

    QTest::newRow("no failure") << QStringList() << false;
    QTest::newRow("first entry") << QStringList{u"LOCAL_PAGAMENTO|TituloLocalPagamento"_s} << false;
    QTest::newRow("amount entry") << QStringList{u"VALOR|TituloValor"_s} << false;
    QTest::newRow("only entry of a list")
        << QStringList{u"TIPO_IMPRESSAO_PLUGBOLETO|TipoImpressao"_s} << false;
    QTest::newRow("last entry, not a std::exception") << QStringList{u"ConvenioNossoNumeroBanco|"_s} << true;
    QTest::newRow("every entry") << allEntriesInReleaseOrder() << false;
}

void TestFieldMappings::releaseSurvivesFailingEntry()
{
    QFETCH(QStringList, failing);
    QFETCH(bool, foreignException);

    initializeFieldMappings();
    QStringList visited;
    testing::setReleaseHook([&](const QString &key, const TDeDadosParaJSON &mapping) {
        const QString entry = key + u'|' + mapping.NomeColunaAPI();
        visited << entry;
        if (!failing.contains(entry))
            return;
        if (foreignException)
            throw 42;
        throw std::runtime_error("entry refused to go");
    });

    finalizeFieldMappings();

    QCOMPARE(visited, allEntriesInReleaseOrder());
    for (const ExpectedList &expected : kLists)
        QVERIFY2(!expected.list(), expected.name);

    // A failed release leaves nothing behind that blocks the next load.
    testing::setReleaseHook({});
    initializeFieldMappings();
    QVERIFY(MapaCamposTitulo());
    QCOMPARE(MapaCamposTitulo()->count(), kTitulo.size());
}

QTEST_GUILESS_MAIN(TestFieldMappings)
#include "tst_fieldmappings.moc"
