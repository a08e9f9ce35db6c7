// The long-lived objects: made at start-up in their order, owned by the application object, freed by
// the release in the same order with each global reference cleared first.
#include "PluginFixture.h"

#include "errors/Erro.h"
#include "search/PesquisaGlobal.h"
#include "search/PesquisaGlobal2.h"
#include "search/PesquisaGlobal5.h"
#include "search/PesquisaGlobal5Report.h"

#include <QApplication>
#include <QTest>

namespace {
const QStringList order{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report",
    "F_Erro", "DataModule_Library"};

QList<QObject *> globals()
{
    return {plugin::F_PesquisaGlobal, plugin::F_PesquisaGlobal2, plugin::F_PesquisaGlobal5,
        plugin::F_PesquisaGlobal5Report, plugin::F_Erro, plugin::DataModule_Library};
}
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
};

QTEST_MAIN(TestLongLived)
#include "tst_longlived.moc"
