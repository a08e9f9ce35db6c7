// The grid model over a query and the data grid that keeps the query's row and its own in step.
#include "platform/db/DbFixture.h"
#include "platform/format/FormatSettings.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/DataSetModel.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>

using grid::DataSetModel;
using grid::TDBGrid;

namespace {

// Where the grid draws the check box of a cell.
QPoint checkBoxCentre(TDBGrid &view, const QModelIndex &index)
{
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.rect = view.visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view).center();
}

QStringList columnTexts(const QAbstractItemModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

} // namespace

class TestDataSetModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> m_db;
    format::FormatSettings m_savedFormats;

    std::unique_ptr<db::Query> openQuery(const QString &sql)
    {
        auto query = std::make_unique<db::Query>();
        query->setDatabase(m_db.get());
        query->setSql(sql);
        query->open();
        return query;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_savedFormats = format::current();
        format::current() = format::FormatSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void cleanupTestCase() { format::current() = m_savedFormats; }

    void init()
    {
        m_db = openMemoryDatabase("Data_Base");
        exec(*m_db, "create table caixa (codigo INTEGER, produto VARCHAR2(30), peso NUMBER, validade DATE, sel INTEGER)");
        exec(*m_db, "insert into caixa values (7, 'Picanha', 1234.5, to_date('05/03/2026', 'DD/MM/YYYY'), 0),"
                    "(8, 'Fraldinha', 0.25, to_date('31/01/2027', 'DD/MM/YYYY'), 1), (9, NULL, NULL, NULL, 0)");
    }
    void cleanup() { m_db.reset(); }

    void titlesAndCellTexts_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("integer, field name as title") << "codigo" << "" << "" << "CODIGO" << QStringList{"7", "8", "9"};
        QTest::newRow("text with a label, null empty")
            << "produto" << "Produto" << "" << "Produto" << QStringList{"Picanha", "Fraldinha", ""};
        QTest::newRow("float with a display format")
            << "peso" << "Peso Líq." << "#,##0.000" << "Peso Líq." << QStringList{"1.234,500", "0,250", ""};
        QTest::newRow("float without a format") << "peso" << "" << "" << "PESO" << QStringList{"1234,5", "0,25", ""};
        QTest::newRow("date with a display format")
            << "validade" << "" << "mm/yyyy" << "VALIDADE" << QStringList{"03/2026", "01/2027", ""};
        QTest::newRow("date in the short date format")
            << "validade" << "" << "" << "VALIDADE" << QStringList{"05/03/2026", "31/01/2027", ""};
    }
    void titlesAndCellTexts()
    {
        QFETCH(QString, column);
        QFETCH(QString, label);
        QFETCH(QString, format);
        QFETCH(QString, title);
        QFETCH(QStringList, texts);
        auto query = openQuery("select " + column + " from caixa order by codigo");
        query->field(0).setDisplayLabel(label);
        query->field(0).setDisplayFormat(format);
        DataSetModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setQuery(query.get());
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), title);
        QCOMPARE(columnTexts(model, 0), texts);
        QCOMPARE(model.fieldName(0), column.toUpper()); // Oracle names columns in upper case
    }

    void formatsSetAfterOpeningShowOnRefresh()
    {
        auto query = openQuery("select peso from caixa order by codigo");
        DataSetModel model;
        model.setQuery(query.get());
        QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);
        query->field(0).setDisplayLabel("Peso");
        query->field(0).setDisplayFormat("0.0");
        model.refreshFields();
        QCOMPARE(headers.count(), 1);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Peso"));
        QCOMPARE(columnTexts(model, 0), QStringList({"1234,5", "0,3", ""}));
    }

    // Cells are read through the fields, so the model stands the query on each row in turn.
    void readingCellsLeavesTheQueryWhereItWas_data()
    {
        QTest::addColumn<QStringList>("moves");
        QTest::newRow("just opened (BOF)") << QStringList{};
        QTest::newRow("on the last row (EOF)") << QStringList{"last"};
        QTest::newRow("past the last row (EOF)") << QStringList{"last", "next"};
        QTest::newRow("middle row") << QStringList{"next"};
        QTest::newRow("back on the first row") << QStringList{"next", "prior"};
        QTest::newRow("before the first row (BOF)") << QStringList{"next", "prior", "prior"};
    }
    void readingCellsLeavesTheQueryWhereItWas()
    {
        QFETCH(QStringList, moves);
        auto query = openQuery("select codigo, peso, validade from caixa order by codigo");
        for (const QString &move : moves) {
            if (move == "last")
                query->last();
            else if (move == "next")
                query->next();
            else
                query->prior();
        }
        const int row = query->recNo();
        const bool bof = query->bof();
        const bool eof = query->eof();
        DataSetModel model;
        model.setQuery(query.get());
        QSignalSpy rowSignals(query.get(), &db::Query::currentRowChanged);
        QStringList all;
        for (int column = 0; column < model.columnCount(); ++column)
            all << columnTexts(model, column);
        QCOMPARE(all.size(), 9);
        QCOMPARE(query->recNo(), row);
        QCOMPARE(query->bof(), bof);
        QCOMPARE(query->eof(), eof);
        QCOMPARE(rowSignals.count(), 0);
        QVERIFY(!query->signalsBlocked());
    }

    void followsOpenAndClose()
    {
        auto query = openQuery("select codigo from caixa");
        DataSetModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setQuery(query.get());
        QCOMPARE(model.rowCount(), 3);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        query->close();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);

        query->setSql("select produto, peso from caixa where codigo > 7");
        query->open();
        QCOMPARE(resets.count(), 2);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("PESO"));
        QCOMPARE(columnTexts(model, 0), QStringList({"Fraldinha", ""}));

        query.reset();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.query() == nullptr);
    }

    void gridAndQueryKeepTheSameRow()
    {
        auto query = openQuery("select codigo, produto from caixa order by codigo");
        TDBGrid view;
        view.setDataSet(query.get());
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.currentIndex().row(), 0);

        query->setRecNo(2);
        QCOMPARE(view.currentIndex().row(), 2);

        const QModelIndex target = view.model()->index(1, 1);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(target).center());
        QCOMPARE(query->recNo(), 1);
        QCOMPARE(query->fieldByName("produto").asString(), QString("Fraldinha"));

        query->last();
        QCOMPARE(view.currentIndex(), view.model()->index(2, 1)); // the column stays
    }

    void checkColumnTicksTheLocalCopy_data()
    {
        QTest::addColumn<bool>("cachedUpdates");
        QTest::addColumn<QList<int>>("valuesAfterClick");
        QTest::newRow("cached updates: ticks") << true << QList<int>{1, 1, 0};
        QTest::newRow("read-only query: unchanged") << false << QList<int>{0, 1, 0};
    }
    void checkColumnTicksTheLocalCopy()
    {
        QFETCH(bool, cachedUpdates);
        QFETCH(QList<int>, valuesAfterClick);
        auto query = openQuery("select sel, codigo from caixa order by codigo");
        query->setCachedUpdates(cachedUpdates);
        TDBGrid view;
        view.setDataSet(query.get());
        view.dataSetModel()->setCheckColumn(0);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QModelIndex first = view.model()->index(0, 0);
        QCOMPARE(first.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(view.model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(first.data(Qt::DisplayRole).isNull());

        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, checkBoxCentre(view, first));

        QList<int> values;
        for (int row = 0; row < 3; ++row)
            values << query->valueAt(row, 0).toInt();
        QCOMPARE(values, valuesAfterClick);
        QCOMPARE(first.data(Qt::CheckStateRole).toInt(), valuesAfterClick[0] ? int(Qt::Checked) : int(Qt::Unchecked));
    }

    void titleClickNamesTheColumnsField()
    {
        auto query = openQuery("select codigo, produto, peso from caixa");
        TDBGrid view;
        view.setDataSet(query.get());
        view.horizontalHeader()->moveSection(2, 0); // the title clicked, not its position, counts
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QStringList clicked;
        connect(&view, &TDBGrid::titleClicked, this, [&](grid::Column column) {
            QCOMPARE(column.grid(), &view);
            QCOMPARE(column.dataSet(), query.get());
            clicked << column.fieldName();
        });
        QHeaderView *header = view.horizontalHeader();
        for (int logical : {2, 1}) {
            const QPoint at(header->sectionViewportPosition(logical) + 5, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(clicked, QStringList({"PESO", "PRODUTO"}));
    }
};

QTEST_MAIN(TestDataSetModel)
#include "tst_datasetmodel.moc"
