// The multi-selection search dialog: the record and its defaults, ticks in the local copy, the flag
// filter, the result list and the errors it swallows.
#include "SearchSupport.h"

#include "search/ActiveRowDelegate.h"
#include "search/PesquisaGlobal5Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>

using search::TF_PesquisaGlobal5Report;

namespace {
// Three Pelotas/Natal clients, two of them ticked to begin with.
const char *tickedSql = "select decode(codigo_cliente, 3, 0, 1) sel, codigo_cliente codigo, razao_social nome "
                        "from orvel_fin.cliente where codigo_cliente in (1, 3, 5)";
const char *flaggedSql = "select codigo_cliente codigo, razao_social nome, decode(cidade, null, 0, 1) ativo "
                         "from orvel_fin.cliente";
} // namespace

class TestPesquisaGlobal5Report : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<TF_PesquisaGlobal5Report> m_dialog;

    QVariant openAndDrive(const std::function<void(TF_PesquisaGlobal5Report &)> &drive)
    {
        ModalDriver driver;
        driver.arm([&](QWidget *) {
            QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
            drive(*m_dialog);
        });
        return m_dialog->Open();
    }
    void multi(const QString &sql)
    {
        m_dialog->parametrosPesquisa.Sql = sql;
        m_dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    }

private Q_SLOTS:
    void initTestCase() { m_db = openSearchDatabase(); }
    void init()
    {
        m_dialog = framework::makeForm<TF_PesquisaGlobal5Report>();
        m_dialog->Word_Search->clear();
    }
    void cleanup() { m_dialog.reset(); }
    void cleanupTestCase() { m_db.reset(); }

    void singleModeDefaults()
    {
        const QString sql = "select codigo_cliente codigo, razao_social nome from orvel_fin.cliente";
        m_dialog->parametrosPesquisa.Sql = sql;
        QString column, op;
        QStringList lines;
        bool ticksShown = true;
        const QVariant result = openAndDrive([&](TF_PesquisaGlobal5Report &d) {
            column = d.ComboBox1->currentText();
            op = d.ComboBox2->currentText();
            lines = d.Query->sql();
            ticksShown = d.pnlMultiplasSelecao->isVisible();
            d.cxGrid1->setFocus();
            QTest::keyClick(d.cxGrid1, Qt::Key_Down);
            QTest::keyClick(d.cxGrid1, Qt::Key_Return);
        });
        QCOMPARE(column, QString("NOME"));
        QCOMPARE(op, QString("Contendo"));
        QVERIFY(!ticksShown);
        QCOMPARE(lines,
            (QStringList{"SELECT T.*  FROM (", sql, ") T ", "/* Clausula WHERE */", R"(WHERE Upper("NOME") LIKE '%%' )",
                "/* Clausula ORDER BY */"}));
        QCOMPARE(result, QVariant(QStringList{"2"}));
        QVERIFY(m_dialog->parametrosPesquisa.Sql.isEmpty()); // back to the defaults
    }

    void ticking_data()
    {
        QTest::addColumn<QString>("button"); // empty: OK with the ticks as they came
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("as ticked by the statement") << "" << QStringList{"1", "5"};
        QTest::newRow("Selecionar Todos") << "b_SelecionarTodos" << QStringList{"1", "3", "5"};
        QTest::newRow("Inverter Seleção") << "b_InverterSelecao" << QStringList{"3"};
        QTest::newRow("Desmarcar Todos: an empty list") << "b_DesmarcarTodos" << QStringList{};
    }
    void ticking()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, codes);
        multi(tickedSql);
        int rowBefore = -1, rowAfter = -2;
        QString header;
        const QVariant result = openAndDrive([&](TF_PesquisaGlobal5Report &d) {
            header = d.cxGrid1->model()->headerData(0, Qt::Horizontal).toString().trimmed();
            d.cxGrid1->setFocus();
            QTest::keyClick(d.cxGrid1, Qt::Key_Down);
            rowBefore = d.Query->recNo();
            if (!button.isEmpty())
                QTest::mouseClick(d.findChild<QToolButton *>(button), Qt::LeftButton);
            rowAfter = d.Query->recNo();
            d.B_OKClick();
        });
        QVERIFY(result.isValid());
        QCOMPARE(result.toStringList(), codes);
        QCOMPARE(rowAfter, rowBefore);
        QCOMPARE(header, QString());
    }

    void tickingByClickStaysLocal()
    {
        multi(tickedSql);
        const QVariant result = openAndDrive([&](TF_PesquisaGlobal5Report &d) {
            const QModelIndex box = d.cxGrid1->model()->index(1, 0);
            QVERIFY(d.cxGrid1->model()->setData(box, Qt::Checked, Qt::CheckStateRole));
            d.B_OKClick();
        });
        QCOMPARE(result.toStringList(), (QStringList{"1", "3", "5"}));
        db::Query check;
        check.setDatabase(m_db.get());
        check.setSql("select count(*) from orvel_fin.cliente");
        check.open();
        QCOMPARE(check.field(0).asInteger(), 6);
    }

    void oneRowFoundClosesWithThatRow()
    {
        multi(tickedSql);
        const QVariant result = openAndDrive([&](TF_PesquisaGlobal5Report &d) {
            QTest::keyClicks(d.Word_Search, "mercado");
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
        });
        QCOMPARE(result.toStringList(), QStringList{"3"}); // never ticked
    }

    void searchDropsTheTicks()
    {
        multi(tickedSql);
        QStringList ticksAfterSearch;
        openAndDrive([&](TF_PesquisaGlobal5Report &d) {
            QTest::mouseClick(d.b_SelecionarTodos, Qt::LeftButton);
            QTest::keyClick(d.Word_Search, Qt::Key_F3);
            for (int row = 0; row < d.Query->recordCount(); ++row)
                ticksAfterSearch << d.Query->valueAt(row, 0).toString();
            d.B_CancelaClick();
        });
        QCOMPARE(ticksAfterSearch, (QStringList{"1", "0", "1"}));
        QVERIFY(!m_dialog->parametrosPesquisa.utilizaMultiplasSelecao);
    }

    void flagFilter_data()
    {
        QTest::addColumn<bool>("ativos");
        QTest::addColumn<bool>("inativos");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("colour");
        QTest::newRow("Ativos") << true << false << R"( AND "ATIVO" = 1 )" << QStringList{"1", "2", "3", "5", "6"}
                                << "#000000";
        QTest::newRow("Inativos, in red") << false << true << R"( AND "ATIVO" = 0 )" << QStringList{"4"} << "#ff0000";
        QTest::newRow("both") << true << true << "" << QStringList{"1", "2", "3", "4", "5", "6"} << "#000000";
    }
    void flagFilter()
    {
        QFETCH(bool, ativos);
        QFETCH(bool, inativos);
        QFETCH(QString, lastLine);
        QFETCH(QStringList, codes);
        QFETCH(QString, colour);
        m_dialog->parametrosPesquisa.Sql = flaggedSql; // ATIVO found in the text
        QStringList seenLines, seenCodes, columns;
        bool filterShown = false, flagHidden = false;
        QString seenColour;
        openAndDrive([&](TF_PesquisaGlobal5Report &d) {
            filterShown = d.pnlAtivo->isVisible();
            flagHidden = d.cxGrid1->isColumnHidden(2);
            for (int i = 0; i < d.ComboBox1->count(); ++i)
                columns << d.ComboBox1->itemText(i);
            d.chkInativos->setChecked(inativos);
            d.chkAtivos->setChecked(ativos);
            seenLines = d.Query->sql();
            seenCodes = columnTexts(d.cxGrid1);
            auto *delegate = qobject_cast<search::ActiveRowDelegate *>(d.cxGrid1->itemDelegate());
            const int last = d.cxGrid1->model()->rowCount() - 1;
            seenColour = delegate->rowColour(d.cxGrid1->model()->index(last, 0)).name();
            d.B_CancelaClick();
        });
        QVERIFY(filterShown);
        QVERIFY(flagHidden);
        QCOMPARE(columns, (QStringList{"CODIGO", "NOME"}));
        QCOMPARE(seenLines.last(), lastLine);
        QCOMPARE(seenCodes, codes);
        QCOMPARE(seenColour, colour);
    }

    void neitherSituationAsksForOne()
    {
        m_dialog->parametrosPesquisa.Sql = "select codigo_cliente, razao_social, 1 ativo from orvel_fin.cliente";
        ModalDriver box;
        QStringList before, after;
        openAndDrive([&](TF_PesquisaGlobal5Report &d) {
            d.chkInativos->setChecked(true); // both
            d.chkAtivos->setChecked(false);  // Inativos only
            before = d.Query->sql();
            box.armClick("OK");
            d.chkInativos->setChecked(false);
            after = d.Query->sql();
            d.B_CancelaClick();
        });
        QVERIFY(box.ran());
        QCOMPARE(box.box().text, QString(R"(Informe uma das situações, "Ativo" ou "Inativo" !)"));
        QCOMPARE(box.box().icon, QMessageBox::Information);
        QCOMPARE(after, before);
    }

    void columnWidths_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("mode");
        QTest::newRow("3 columns share the width")
            << "select codigo_cliente, razao_social, uf from orvel_fin.cliente" << int(QHeaderView::Stretch);
        QTest::newRow("4 columns fit their content")
            << "select codigo_cliente, razao_social, uf, cidade from orvel_fin.cliente"
            << int(QHeaderView::Interactive);
    }
    void columnWidths()
    {
        QFETCH(QString, sql);
        QFETCH(int, mode);
        m_dialog->parametrosPesquisa.Sql = sql;
        int seen = -1;
        openAndDrive([&](TF_PesquisaGlobal5Report &d) {
            seen = d.cxGrid1->horizontalHeader()->sectionResizeMode(1);
            d.B_CancelaClick();
        });
        QCOMPARE(seen, mode);
    }

    void errorsInsideOpenAreSwallowed()
    {
        CapturedErrors errors;
        ModalDriver driver;
        driver.arm([](QWidget *) {}, 300);
        m_dialog->parametrosPesquisa.Sql = "select nada from lugar_nenhum";
        m_dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
        QVERIFY(!m_dialog->Open().isValid());
        QCOMPARE(errors.messages(), QStringList());
        QVERIFY(!m_dialog->parametrosPesquisa.utilizaMultiplasSelecao);
        // Too many columns for the grid.
        m_dialog->parametrosPesquisa.Sql = "select 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k from dual";
        QVERIFY(!m_dialog->Open().isValid());
    }

    void searchErrorsReachTheHandler()
    {
        // A flag column the statement does not return: every search fails, the dialog stays open.
        m_dialog->parametrosPesquisa.Sql = "select codigo_cliente, razao_social from orvel_fin.cliente";
        m_dialog->parametrosPesquisa.nomeCampoAtivo = "SITUACAO";
        CapturedErrors errors;
        bool open = false;
        const QVariant result = openAndDrive([&](TF_PesquisaGlobal5Report &d) {
            open = d.isVisible();
            d.B_CancelaClick();
        });
        QVERIFY(open);
        QVERIFY(!errors.messages().isEmpty());
        QVERIFY(!result.isValid());
    }
};

QTEST_MAIN(TestPesquisaGlobal5Report)
#include "tst_pesquisaglobal5report.moc"
