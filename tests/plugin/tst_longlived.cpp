// The long-lived objects: made at start-up in their order, owned by the application object, freed by
// the release in the same order with each global reference cleared first.
#include "PluginFixture.h"

#include "errors/Erro.h"
#include "search/PesquisaGlobal.h"
#include "search/PesquisaGlobal2.h"
#include "search/PesquisaGlobal5.h"
#include "search/PesquisaGlobal5Report.h"
#include "platform/grid/DBGrid.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <stdexcept>

namespace {
const QStringList order{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report",
    "F_Erro", "DataModule_Library"};

QList<QObject *> globals()
{
    return {plugin::F_PesquisaGlobal, plugin::F_PesquisaGlobal2, plugin::F_PesquisaGlobal5,
        plugin::F_PesquisaGlobal5Report, plugin::F_Erro, plugin::DataModule_Library};
}

// Two rows, so no dialog takes a single row as the answer without showing; a second column for the
// multi-selection dialog's default search column.
const QString twoRows
    = QStringLiteral("select 'A' codigo, 'x' nome from dual union all select 'B' codigo, 'y' nome from dual");
} // namespace

class TestLongLived : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startUpMakesThemInOrderAndReleaseFreesThemInOrder()
    {
        PluginFixture fixture;
        QCOMPARE(plugin::longLivedObjectNames(), order);
        QStringList names;
        QStringList freed;
        QStringList globalsAtFree;
        for (QObject *object : globals()) {
            QVERIFY(object);
            QVERIFY(app::Application::instance().owns(object));
            names << object->objectName();
            connect(object, &QObject::destroyed, this, [&, name = object->objectName()] {
                freed << name;
                // Each reference is cleared before its object goes; the later ones are still there.
                QStringList set;
                for (QObject *still : globals())
                    set << (still ? "x" : "-");
                globalsAtFree << set.join("");
            });
        }
        QCOMPARE(names, order);
        // The windows are top-level, reachable by name, their creation handlers run (the
        // multi-selection dialog's record at its defaults).
        for (const QString &window : order.mid(0, 5)) {
            const auto top = QApplication::topLevelWidgets();
            QVERIFY2(std::any_of(top.begin(), top.end(), [&](QWidget *w) { return w->objectName() == window; }),
                qPrintable(window));
        }
        QCOMPARE(plugin::F_PesquisaGlobal5Report->parametrosPesquisa.DefaultOperator, QVariant(3));

        plugin::release();
        QCOMPARE(freed, order);
        QCOMPARE(globalsAtFree, (QStringList{"-xxxxx", "--xxxx", "---xxx", "----xx", "-----x", "------"}));
        for (QObject *object : globals())
            QVERIFY(!object);
    }

    // The windows exist from the start but build their controls when first used, through their own
    // operations; what the user then sees and gets is the same as from a window built at once.
    void windowsBuildTheirControlsAtFirstUse_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("first generation") << "F_PesquisaGlobal" << "DBGrid1" << "B_OK" << QVariant("A");
        QTest::newRow("second generation") << "F_PesquisaGlobal2" << "DBGrid1" << "B_OK" << QVariant("A");
        QTest::newRow("fifth generation") << "F_PesquisaGlobal5" << "DBGrid1" << "B_OK" << QVariant("A");
        QTest::newRow("multi-selection") << "F_PesquisaGlobal5Report" << "cxGrid1" << "B_OK"
                                         << QVariant(QStringList{"A"});
        QTest::newRow("error window") << "F_Erro" << "Memo1" << "SpeedButton1" 
                                     << QVariant("Tabela ou visão inexistente no banco de dados.\nEntre em contato com o suporte.");
    }

    void windowsBuildTheirControlsAtFirstUse()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, confirm);
        QFETCH(QVariant, result);
        PluginFixture fixture;
        plugin::synchronise(fixture.host->handle());
        auto *form = qobject_cast<framework::Form *>(globals().at(int(order.indexOf(window))));
        QVERIFY(form);
        QVERIFY(!form->controlsBuilt());
        QVERIFY(!form->findChild<QWidget *>(control));

        ModalDriver driver;
        int rowsShown = -1;
        QString memo;
        driver.arm([&](QWidget *modal) {
            QCOMPARE(modal, form);
            if (auto *grid = modal->findChild<grid::TDBGrid *>(control))
                rowsShown = grid->model()->rowCount();
            if (auto *text = modal->findChild<QPlainTextEdit *>(control))
                memo = text->toPlainText();
            QVERIFY(ModalDriver::click(modal, confirm));
        });
        QVariant got;
        if (window == "F_PesquisaGlobal") {
            plugin::F_PesquisaGlobal->Query->sql() << twoRows;
            got = plugin::F_PesquisaGlobal->Open();
        } else if (window == "F_PesquisaGlobal2") {
            got = plugin::F_PesquisaGlobal2->Open(twoRows, 1, 1, 1, search::pgWordSearch);
        } else if (window == "F_PesquisaGlobal5") {
            got = plugin::F_PesquisaGlobal5->Open(twoRows, 1, 1, 1, search::pgWordSearch);
        } else if (window == "F_PesquisaGlobal5Report") {
            plugin::F_PesquisaGlobal5Report->parametrosPesquisa.Sql = twoRows;
            got = plugin::F_PesquisaGlobal5Report->Open();
        } else {
            // Shown in the database's wording for it.
            plugin::F_Erro->Translate(nullptr, std::runtime_error("ORA-00942: table or view does not exist"));
            got = memo;
        }
        QVERIFY(driver.ran());
        QVERIFY(!driver.leftOpen());
        QVERIFY(form->controlsBuilt());
        if (window != "F_Erro")
            QCOMPARE(rowsShown, 2);
        QCOMPARE(got, result);
    }
};

QTEST_MAIN(TestLongLived)
#include "tst_longlived.moc"
