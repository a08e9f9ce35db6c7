// The consultation window base: locating commits the input, a title click re-sorts the grid.
#include "FormsSupport.h"

#include "framework/SpeedButton.h"
#include "framework/TitleSort.h"
#include "platform/app/Cursor.h"
#include "platform/app/Guard.h"
#include "platform/db/DbFixture.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/DataSetModel.h"

#include <QGuiApplication>
#include <QHeaderView>

using namespace framework;

namespace {

// A consultation window with a data grid whose title clicks sort, bound as a descendant's layout
// code binds them.
class SortableWindow : public TF_Consult_Form5
{
public:
    explicit SortableWindow(db::Query *query)
    {
        resize(500, 300);
        dbGrid = new grid::TDBGrid(this);
        dbGrid->setObjectName("dbGrid");
        dbGrid->setGeometry(0, 40, 500, 250);
        dbGrid->setDataSet(query);
        app::on(dbGrid, &grid::TDBGrid::titleClicked, this, &TF_Consult_Form5::CliqueTitulo);
    }
    grid::TDBGrid *dbGrid;

    void clickTitle(int column)
    {
        QHeaderView *header = dbGrid->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    QStringList firstColumn() const
    {
        QStringList texts;
        for (int row = 0; row < dbGrid->model()->rowCount(); ++row)
            texts << dbGrid->model()->index(row, 0).data().toString();
        return texts;
    }
};

const QStringList selectLines{R"(select codigo, "NO""ME", peso)", "from caixa"};

} // namespace

class TestConsultForm5 : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> m_db;

private Q_SLOTS:
    void init()
    {
        m_db = openMemoryDatabase("Data_Base");
        exec(*m_db, R"(create table caixa (codigo INTEGER, "NO""ME" VARCHAR2(20), peso NUMBER))");
        exec(*m_db, "insert into caixa values (1, 'Cupim', 2.5), (2, 'Acém', 9.0), (3, 'Bisteca', 0.5)");
    }
    void cleanup() { m_db.reset(); }

    void orderStatementBy_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("after");
        const QStringList select{"select codigo, nome", "from produto"};
        const QStringList ordering{"/* Clausula ORDER BY */", R"(ORDER BY "CODIGO")"};
        QTest::newRow("no marker: the WHERE marker first")
            << select << "CODIGO" << select + QStringList{"/* Clausula WHERE */"} + ordering;
        QTest::newRow("old ordering replaced")
            << select + QStringList{"/* Clausula WHERE */", "where nome like 'A%'", "/* Clausula ORDER BY */", "order by nome desc", "  , codigo"}
            << "CODIGO" << select + QStringList{"/* Clausula WHERE */", "where nome like 'A%'"} + ordering;
        QTest::newRow("marker amid other text on its line")
            << select + QStringList{"  /* Clausula ORDER BY */ order by 2"} << "CODIGO" << select + ordering;
        QTest::newRow("the last marker line counts")
            << QStringList{"select codigo /* Clausula ORDER BY */", "from produto", "/* Clausula ORDER BY */", "order by 1"}
            << "CODIGO" << QStringList{"select codigo /* Clausula ORDER BY */", "from produto"} + ordering;
        QTest::newRow("quotes in the name doubled")
            << select << R"(PESO "LIQ")" << select + QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", R"(ORDER BY "PESO ""LIQ""")"};
        QTest::newRow("ORDER BY without a marker kept (the database refuses it)")
            << select + QStringList{"order by nome"} << "CODIGO" << select + QStringList{"order by nome", "/* Clausula WHERE */"} + ordering;
    }
    void orderStatementBy()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, field);
        QFETCH(QStringList, after);
        QStringList lines = before;
        framework::orderStatementBy(lines, field);
        QCOMPARE(lines, after);
    }

    void titleClickSortsTheGrid_data()
    {
        QTest::addColumn<QStringList>("statement");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("statementAfter");
        const QStringList filtered = selectLines + QStringList{"/* Clausula WHERE */", "where peso > 0"};
        QTest::newRow("by a name with a double quote")
            << filtered + QStringList{"/* Clausula ORDER BY */", "order by codigo desc"} << QList<int>{1}
            << QStringList{"2", "3", "1"} << filtered + QStringList{"/* Clausula ORDER BY */", R"(ORDER BY "NO""ME")"};
        QTest::newRow("second title replaces the first ordering")
            << filtered + QStringList{"/* Clausula ORDER BY */"} << QList<int>{2, 0}
            << QStringList{"1", "2", "3"} << filtered + QStringList{"/* Clausula ORDER BY */", R"(ORDER BY "CODIGO")"};
        QTest::newRow("same title twice: the same statement")
            << filtered + QStringList{"/* Clausula ORDER BY */"} << QList<int>{2, 2}
            << QStringList{"3", "1", "2"} << filtered + QStringList{"/* Clausula ORDER BY */", R"(ORDER BY "PESO")"};
        QTest::newRow("statement without markers")
            << selectLines << QList<int>{2} << QStringList{"3", "1", "2"}
            << selectLines + QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", R"(ORDER BY "PESO")"};
    }
    void titleClickSortsTheGrid()
    {
        QFETCH(QStringList, statement);
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, statementAfter);
        CapturedErrors errors;
        db::Query query;
        query.setDatabase(m_db.get());
        query.sql() = statement;
        query.open();
        QList<app::Cursor> cursorWhileOpening;
        connect(&query, &db::Query::opened, this, [&] { cursorWhileOpening << app::screenCursor(); });
        auto window = makeForm<SortableWindow>(&query);
        QVERIFY(showActive(*window));
        for (int column : clicks)
            window->clickTitle(column);
        QCOMPARE(errors.messages(), QStringList());
        QCOMPARE(query.sql(), statementAfter);
        QVERIFY(query.active());
        QCOMPARE(window->firstColumn(), codes);
        QCOMPARE(cursorWhileOpening, QList<app::Cursor>(clicks.size(), app::Cursor::HourGlass));
        QCOMPARE(app::screenCursor(), app::Cursor::Default);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void failingReopenReachesTheErrorHandler()
    {
        CapturedErrors errors;
        db::Query query;
        query.setDatabase(m_db.get());
        query.sql() = selectLines + QStringList{"order by codigo"};
        query.open();
        auto window = makeForm<SortableWindow>(&query);
        QVERIFY(showActive(*window));
        window->clickTitle(2);
        QCOMPARE(errors.messages().size(), 1);
        QVERIFY(!errors.messages().first().isEmpty());
        QVERIFY(!query.active());
        QCOMPARE(query.sql().last(), QString(R"(ORDER BY "PESO")"));
        QCOMPARE(window->dbGrid->model()->rowCount(), 0);
        QCOMPARE(app::screenCursor(), app::Cursor::Default);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void locateCommitsTheInputBeforeTheDescendantLocates()
    {
        struct Locating : InputsWindow<TF_Consult_Form5>
        {
            QStringList regionSeen;
            void B_LocalizaClick(QObject *sender) override
            {
                TF_Consult_Form5::B_LocalizaClick(sender);
                regionSeen << lbRegiao->text();
            }
        };
        auto window = makeForm<Locating>();
        QVERIFY(showActive(*window));
        window->edCodigo->setFocus();
        QTest::keyClicks(window->edCodigo, "88");
        QTest::mouseClick(window->B_Localiza, Qt::LeftButton);
        QCOMPARE(window->regionSeen, QStringList{"Região 88"});
        QVERIFY(window->focusWidget() == nullptr);
    }
};

QTEST_MAIN(TestConsultForm5)
#include "tst_consultform5.moc"
