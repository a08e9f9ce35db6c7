// The error window as exception handler: the ordinary path through the database's wording, the
// accounting path through the inconsistencies, what the user sees when the handler's own database
// work fails, the technical text and the window's keys.
#include "ErrorsFixture.h"

#include "errors/Erro.h"
#include "errors/ProcessarContabilizacaoInconsistencia.h"
#include "framework/Form.h"
#include "framework/SpeedButton.h"
#include "platform/grid/DBGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QtTest>
#include <list>

namespace {

const QString translation = QString::fromLatin1(errors::kTranslationSql);
const QString grava = QStringLiteral("BEGIN  ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
const QString zera = QStringLiteral("BEGIN  ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                                    "  DELETE ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
const QString inconsistencies = QStringLiteral("select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n"
                                               "  from orvel_fis.inconsistencia_contabilizacao i\norder by i.data,\n"
                                               "         i.especie\n ");

bool windowExists(const QString &name)
{
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [&](QWidget *w) { return w->objectName() == name; });
}

struct Seen
{
    QStringList windows; // the modal windows' object names, in the order they showed
    QString memo;        // the error window's text
    int gridRows = -1;   // the inconsistencies window's rows
};

// Runs Translate for `error` and records the modal windows it shows, closing each with OK or Sair.
Seen translate(errors::TF_Erro &handler, const std::exception &error)
{
    Seen seen;
    std::function<void()> armNext;
    std::list<ModalDriver> drivers; // one per window, each armed once the previous one acted
    QObject scope;                  // what is still pending when Translate returns goes with it
    armNext = [&] {
        drivers.emplace_back();
        drivers.back().arm(
            [&](QWidget *modal) {
                seen.windows << modal->objectName();
                if (auto *erro = qobject_cast<errors::TF_Erro *>(modal)) {
                    seen.memo = erro->Memo1->toPlainText();
                    erro->SpeedButton1->click();
                } else if (auto *list = qobject_cast<errors::TF_ProcessarContabilizacaoInconsistencia *>(modal)) {
                    seen.gridRows = list->cxGrid1->model()->rowCount();
                    list->B_Sair->click();
                }
                QTimer::singleShot(0, &scope, armNext);
            },
            300);
    };
    armNext();
    handler.Translate(&handler, error);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seen;
}

} // namespace

class TestErro : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void translateTakesItsPath_data()
    {
        QTest::addColumn<QString>("raised");
        QTest::addColumn<int>("gathered");
        QTest::addColumn<QStringList>("windows");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QStringList>("statements");

        QTest::newRow("ordinary: the database's wording, two lines")
            << "ORV-0042: Falha ao gravar" << 0 << QStringList{"F_Erro"} << "Linha um\nLinha dois"
            << QStringList{translation};
        QTest::newRow("ordinary: no wording shows the message as raised")
            << "Erro sem tradução" << 0 << QStringList{"F_Erro"} << "Erro sem tradução" << QStringList{translation};
        QTest::newRow("CTB_ONLINE in lower case is ordinary")
            << "ORA-20999: ctb_online - falhou" << 2 << QStringList{"F_Erro"} << "ORA-20999: ctb_online - falhou"
            << QStringList{translation};
        QTest::newRow("CTB_ONLINE behind the error number, rows listed")
            << "ORA-20999: CTB_ONLINE - falhou" << 2 << QStringList{"F_ProcessarContabilizacaoInconsistencia"} << ""
            << QStringList{grava, inconsistencies, inconsistencies, zera};
        QTest::newRow("CTB_ONLINE without rows: nothing shown, cleared all the same")
            << "xCTB_ONLINEx" << 0 << QStringList{} << "" << QStringList{grava, inconsistencies, inconsistencies, zera};
    }

    void translateTakesItsPath()
    {
        QFETCH(QString, raised);
        QFETCH(int, gathered);
        QFETCH(QStringList, windows);
        QFETCH(QString, memo);
        QFETCH(QStringList, statements);
        ErrorsFixture fixture;
        errors::TF_Erro handler;
        fixture.gather(gathered);
        fixture.spy.statements.clear();

        const Seen seen = translate(handler, db::DatabaseError(raised));
        QCOMPARE(seen.windows, windows);
        QCOMPARE(seen.memo, memo);
        QCOMPARE(seen.gridRows, windows.contains("F_ProcessarContabilizacaoInconsistencia") ? gathered : -1);
        QCOMPARE(fixture.spy.handlerStatements(), statements);
        if (!memo.isEmpty())
            QCOMPARE(handler.sMensagemTecnica, raised);

        // Released whatever happened; the table is empty once the window has closed, and on the
        // accounting path the package's list was reset too (nothing is written again).
        QVERIFY(!windowExists(QStringLiteral("F_ProcessarContabilizacaoInconsistencia")));
        if (statements.contains(zera)) {
            QCOMPARE(fixture.tableRows(), 0);
            fixture.run(grava);
            QCOMPARE(fixture.tableRows(), 0);
        }
    }

    void theAccountingRoutineReachesTheList()
    {
        ErrorsFixture fixture;
        errors::TF_Erro handler;
        const Seen seen = translate(handler, fixture.raiseAccountingError());
        QCOMPARE(seen.windows, QStringList{"F_ProcessarContabilizacaoInconsistencia"});
        QCOMPARE(seen.gridRows, 1);
        QCOMPARE(fixture.tableRows(), 0);
    }

    // When the handler's own database work fails, the user still sees the error as raised, the
    // technical text keeps both failures, and the clearing is still attempted.
    void ownDatabaseFailuresShowTheRaisedText_data()
    {
        QTest::addColumn<QString>("raised");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QStringList>("windows");

        const QStringList erro{"F_Erro"};
        QTest::newRow("translation fails") << "ORV-0042: Falha ao gravar"
                                           << "mensagem_erro" << false << erro;
        QTest::newRow("writing the inconsistencies fails") << "ORA-20999: CTB_ONLINE - x"
                                                           << "grava_inconsistencia" << true << erro;
        QTest::newRow("the list's query fails") << "ORA-20999: CTB_ONLINE - x"
                                                << "substr(i.descricao_erro" << true << erro;
        QTest::newRow("clearing fails, after the list was shown")
            << "ORA-20999: CTB_ONLINE - x"
            << "zera_inconsistencia" << true << QStringList{"F_ProcessarContabilizacaoInconsistencia", "F_Erro"};
        QTest::newRow("connection lost: writing and clearing fail") << "ORA-20999: CTB_ONLINE - x"
                                                                    << "" << true << erro;
    }

    void ownDatabaseFailuresShowTheRaisedText()
    {
        QFETCH(QString, raised);
        QFETCH(QString, failing);
        QFETCH(bool, cleared);
        QFETCH(QStringList, windows);
        ErrorsFixture fixture;
        errors::TF_Erro handler;
        fixture.gather(1);
        fixture.spy.statements.clear();
        fixture.spy.failWhenContains = failing.isEmpty() ? QStringLiteral(" ") : failing;

        const Seen seen = translate(handler, db::DatabaseError(raised));
        QCOMPARE(seen.windows, windows);
        QCOMPARE(seen.memo, raised);
        // Each failure on a line of its own after the message as raised.
        const qsizetype failures = handler.sMensagemTecnica.count(fixture.spy.failure);
        QCOMPARE(failures, failing.isEmpty() ? 2 : 1);
        QCOMPARE(handler.sMensagemTecnica,
            QStringList(QStringList{raised} + QStringList(failures, fixture.spy.failure)).join(QLatin1Char('\n')));
        QCOMPARE(fixture.spy.handlerStatements().contains(zera), cleared);
        QVERIFY(!windowExists(QStringLiteral("F_ProcessarContabilizacaoInconsistencia")));
    }

    void technicalTextHasItsFiveEntries()
    {
        ErrorsFixture fixture;
        errors::TF_Erro handler;
        QString clipboard;
        ModalDriver driver;
        driver.arm([&](QWidget *) {
            QGuiApplication::clipboard()->clear();
            handler.Copiarinformaestcnicas1->trigger();
            clipboard = QGuiApplication::clipboard()->text();
            handler.SpeedButton1->click();
        });
        handler.Translate(&handler, db::DatabaseError(QStringLiteral("ORV-0042: Falha ao gravar")));
        QCOMPARE(clipboard,
            QStringLiteral("****** Mensagem Exibida ******\r\nLinha um\r\nLinha dois\r\n\r\n"
                           "****** Mensagem Técnica ******\r\nORV-0042: Falha ao gravar\r\n"));
    }

    void enterClosesAndEscDoesNot_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
        QTest::newRow("a letter") << int(Qt::Key_A) << false;
    }

    void enterClosesAndEscDoesNot()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        ErrorsFixture fixture;
        errors::TF_Erro handler;
        bool focusInMemo = false;
        ModalDriver driver;
        driver.arm([&](QWidget *modal) {
            QVERIFY(QTest::qWaitForWindowActive(modal));
            focusInMemo = QApplication::focusWidget() == handler.Memo1;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal, Qt::Key(key));
        });
        handler.Translate(&handler, db::DatabaseError(QStringLiteral("Erro qualquer")));
        QVERIFY(driver.ran());
        QVERIFY(focusInMemo);
        QCOMPARE(driver.leftOpen(), !closes);
    }
};

QTEST_MAIN(TestErro)
#include "tst_erro.moc"
