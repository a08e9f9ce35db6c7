#include "json/FieldMappings.h"

#include <QMetaEnum>
#include <QSet>
#include <QtTest>

#include <stdexcept>

using namespace json;
using namespace Qt::StringLiterals;
using enum TJSONTipoCampo;

namespace {

struct ListInfo
{
    const char *name;
    const FieldMappingList *(*list)();
    int count;
};

// Build and release order.
const ListInfo kLists[] = {
    {"MapaCamposTitulo", &MapaCamposTitulo, 58},
    {"MapaCamposImpressao", &MapaCamposImpressao, 1},
    {"MapaCamposCedente", &MapaCamposCedente, 11},
    {"MapaCamposConta", &MapaCamposConta, 10},
    {"MapaCamposConvenio", &MapaCamposConvenio, 15},
};

const FieldMappingList *listNamed(const QString &name)
{
    for (const ListInfo &info : kLists) {
        if (name == QLatin1String(info.name))
            return info.list();
    }
    qFatal("unknown list %s", qPrintable(name));
}

// One "key|field" per entry of every built list, lists in build order, entries in list order.
QStringList entriesInListOrder()
{
    QStringList entries;
    for (const ListInfo &info : kLists) {
        if (const FieldMappingList *list = info.list()) {
            for (int i = 0; i < list->count(); ++i)
                entries << list->key(i) + u'|' + list->mapping(i)->NomeColunaAPI();
        }
    }
    return entries;
}

// Count of entries of each kind, by ordinal.
using KindCounts = QList<int>;

KindCounts kinds(std::initializer_list<std::pair<TJSONTipoCampo, int>> counts)
{
    KindCounts result(QMetaEnum::fromType<TJSONTipoCampo>().keyCount(), 0);
    for (const auto &[kind, count] : counts)
        result[static_cast<int>(kind)] = count;
    return result;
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

    void listShapes_data();
    void listShapes();
    void entriesAt_data();
    void entriesAt();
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
        for (const ListInfo &info : kLists)
            QVERIFY2(!info.list(), info.name);
        finalizeFieldMappings();
    }
}

void TestFieldMappings::init()
{
    finalizeFieldMappings();
}

void TestFieldMappings::cleanup()
{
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

void TestFieldMappings::listShapes_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("keyedByColumn"); // else keyed by JSON field name, with both names empty
    QTest::addColumn<int>("emptyKeys");
    QTest::addColumn<KindCounts>("kindCounts");

    QTest::newRow("MapaCamposTitulo") << u"MapaCamposTitulo"_s << true << 26 << kinds({{tpString, 57}, {tpMoney, 1}});
    QTest::newRow("MapaCamposImpressao") << u"MapaCamposImpressao"_s << true << 0 << kinds({{tpInteger, 1}});
    QTest::newRow("MapaCamposCedente") << u"MapaCamposCedente"_s << false << 0 << kinds({{tpString, 11}});
    QTest::newRow("MapaCamposConta") << u"MapaCamposConta"_s << false << 0 << kinds({{tpString, 8}, {tpBoolean, 2}});
    QTest::newRow("MapaCamposConvenio") << u"MapaCamposConvenio"_s << false << 0
                                        << kinds({{tpString, 10}, {tpBoolean, 3}, {tpInteger, 2}});
}

void TestFieldMappings::listShapes()
{
    QFETCH(QString, list);
    QFETCH(bool, keyedByColumn);
    QFETCH(int, emptyKeys);
    QFETCH(KindCounts, kindCounts);

    initializeFieldMappings();
    const FieldMappingList *mappings = listNamed(list);
    QVERIFY(mappings);
    const QMetaEnum kindEnum = QMetaEnum::fromType<TJSONTipoCampo>();

    int seenEmptyKeys = 0;
    KindCounts seenKinds(kindEnum.keyCount(), 0);
    QSet<QString> keys;
    QSet<QString> fields;
    for (int i = 0; i < mappings->count(); ++i) {
        const QString &key = mappings->key(i);
        const TDeDadosParaJSON *mapping = mappings->mapping(i);
        QVERIFY(mapping);
        const int kind = static_cast<int>(mapping->TipoDoCampoJSON());
        QVERIFY2(kindEnum.valueToKey(kind), qPrintable(key));
        ++seenKinds[kind];

        if (keyedByColumn) {
            QCOMPARE(mapping->NomeColunaDataSet(), key);
            QVERIFY2(!mapping->NomeColunaAPI().isEmpty(), qPrintable(key));
            // Each JSON field is written once.
            QVERIFY2(!fields.contains(mapping->NomeColunaAPI()), qPrintable(mapping->NomeColunaAPI()));
            fields.insert(mapping->NomeColunaAPI());
        } else {
            QVERIFY(mapping->NomeColunaDataSet().isEmpty());
            QVERIFY(mapping->NomeColunaAPI().isEmpty());
        }
        if (key.isEmpty()) {
            ++seenEmptyKeys;
            continue;
        }
        // Lookups ignore case, so a second key differing only in case could never be found.
        QVERIFY2(!keys.contains(key.toUpper()), qPrintable(key));
        keys.insert(key.toUpper());
    }
    QCOMPARE(seenEmptyKeys, emptyKeys);
    QCOMPARE(seenKinds, kindCounts);
}

void TestFieldMappings::entriesAt_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("api");
    QTest::addColumn<TJSONTipoCampo>("kind");

    // The ends of each list, and where the bank-slip fields without a column begin.
    QTest::newRow("Titulo: first") << u"MapaCamposTitulo"_s << 0 << u"LOCAL_PAGAMENTO"_s << u"TituloLocalPagamento"_s
                                   << tpString;
    QTest::newRow("Titulo: payer's country keyed by its field name")
        << u"MapaCamposTitulo"_s << 13 << u"SacadoEnderecoPais"_s << u"SacadoEnderecoPais"_s << tpString;
    QTest::newRow("Titulo: first field without a column")
        << u"MapaCamposTitulo"_s << 25 << QString() << u"TituloCodDesconto"_s << tpString;
    QTest::newRow("Titulo: discount date between fields without a column")
        << u"MapaCamposTitulo"_s << 26 << u"DATA_DESCONTO"_s << u"TituloDataDesconto"_s << tpString;
    QTest::newRow("Titulo: last") << u"MapaCamposTitulo"_s << 57 << QString() << u"TituloTipoCobranca"_s << tpString;
    QTest::newRow("Cedente: first") << u"MapaCamposCedente"_s << 0 << u"CedenteRazaoSocial"_s << QString() << tpString;
    QTest::newRow("Cedente: last") << u"MapaCamposCedente"_s << 10 << u"CedenteEmail"_s << QString() << tpString;
    QTest::newRow("Conta: first") << u"MapaCamposConta"_s << 0 << u"ContaCodigoBanco"_s << QString() << tpString;
    QTest::newRow("Conta: last") << u"MapaCamposConta"_s << 9 << u"ContaImpressaoAtualizada"_s << QString()
                                 << tpBoolean;
    QTest::newRow("Convenio: first") << u"MapaCamposConvenio"_s << 0 << u"ConvenioNumero"_s << QString() << tpString;
    QTest::newRow("Convenio: last") << u"MapaCamposConvenio"_s << 14 << u"ConvenioNossoNumeroBanco"_s << QString()
                                    << tpBoolean;
}

void TestFieldMappings::entriesAt()
{
    QFETCH(QString, list);
    QFETCH(int, position);
    QFETCH(QString, key);
    QFETCH(QString, api);
    QFETCH(TJSONTipoCampo, kind);

    initializeFieldMappings();
    const FieldMappingList *mappings = listNamed(list);
    QVERIFY(mappings);
    QVERIFY(position < mappings->count());
    QCOMPARE(mappings->key(position), key);
    const TDeDadosParaJSON *mapping = mappings->mapping(position);
    QVERIFY(mapping);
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

    QTest::newRow("amount as money") << u"MapaCamposTitulo"_s << u"VALOR"_s << 22 << u"TituloValor"_s << tpMoney;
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
    QTest::newRow("build, release, build again") << QList<Step>{Step::Build, Step::Release, Step::Build} << true;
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

    for (const ListInfo &info : kLists) {
        const FieldMappingList *mappings = info.list();
        if (!built) {
            QVERIFY2(!mappings, info.name);
            continue;
        }
        QVERIFY2(mappings, info.name);
        QCOMPARE(mappings->count(), info.count);
        for (int i = 0; i < mappings->count(); ++i)
            QVERIFY2(mappings->mapping(i), info.name);
    }
    if (built)
        QCOMPARE(MapaCamposTitulo(), firstBuilt);
}

void TestFieldMappings::releaseSurvivesFailingEntry_data()
{
    QTest::addColumn<QStringList>("failing"); // "key|field" of the entries whose release throws
    QTest::addColumn<bool>("everyEntryFails");
    QTest::addColumn<bool>("foreignException");

    QTest::newRow("no failure") << QStringList() << false << false;
    QTest::newRow("first entry") << QStringList{u"LOCAL_PAGAMENTO|TituloLocalPagamento"_s} << false << false;
    QTest::newRow("amount entry") << QStringList{u"VALOR|TituloValor"_s} << false << false;
    QTest::newRow("only entry of a list")
        << QStringList{u"TIPO_IMPRESSAO_PLUGBOLETO|TipoImpressao"_s} << false << false;
    QTest::newRow("last entry, not a std::exception") << QStringList{u"ConvenioNossoNumeroBanco|"_s} << false << true;
    QTest::newRow("every entry") << QStringList() << true << false;
}

void TestFieldMappings::releaseSurvivesFailingEntry()
{
    QFETCH(QStringList, failing);
    QFETCH(bool, everyEntryFails);
    QFETCH(bool, foreignException);

    initializeFieldMappings();
    const QStringList built = entriesInListOrder();
    int entryCount = 0;
    for (const ListInfo &info : kLists)
        entryCount += info.count;
    QCOMPARE(built.size(), entryCount);
    for (const QString &entry : std::as_const(failing))
        QVERIFY2(built.contains(entry), qPrintable(entry));

    QStringList visited;
    finalizeFieldMappings([&](const QString &key, const TDeDadosParaJSON &mapping) {
        const QString entry = key + u'|' + mapping.NomeColunaAPI();
        visited << entry;
        if (!everyEntryFails && !failing.contains(entry))
            return;
        if (foreignException)
            throw 42;
        throw std::runtime_error("entry refused to go");
    });

    // Every entry is released, in list order, whatever the others did.
    QCOMPARE(visited, built);
    for (const ListInfo &info : kLists)
        QVERIFY2(!info.list(), info.name);

    // A failed release leaves nothing behind that blocks the next load.
    initializeFieldMappings();
    QVERIFY(MapaCamposTitulo());
    QCOMPARE(MapaCamposTitulo()->count(), kLists[0].count);
}

QTEST_GUILESS_MAIN(TestFieldMappings)
#include "tst_fieldmappings.moc"
