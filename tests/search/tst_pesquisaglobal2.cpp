// The second-generation search dialog: what differs from the fifth.
#include "SearchSupport.h"

#include "search/PesquisaGlobal2.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

using search::TF_PesquisaGlobal2;

class TestPesquisaGlobal2 : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<TF_PesquisaGlobal2> m_dialog;

    QVariant openAndDrive(const QString &sql, const std::function<void(TF_PesquisaGlobal2 &)> &drive,
        search::pgStyle style = search::pgWordSearch, int defaultField = 2, int defaultOperator = 1)
    {
        ModalDriver driver;
        driver.arm([&](QWidget *) {
            QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
            drive(*m_dialog);
        });
        return m_dialog->Open(sql, 1, defaultField, defaultOperator, style);
    }

private Q_SLOTS:
    void initTestCase() { m_db = openSearchDatabase(); }
    void init() { m_dialog = framework::makeForm<TF_PesquisaGlobal2>(); }
    void cleanup() { m_dialog.reset(); }
    void cleanupTestCase() { m_db.reset(); }

    void openListsEveryColumnWithItsOperatorOrder()
    {
        QStringList columns, lines;
        QString op;
        QList<bool> hidden;
        openAndDrive("select codigo_cliente, rowid, razao_social from orvel_fin.cliente", [&](TF_PesquisaGlobal2 &d) {
            for (int i = 0; i < d.ComboBox1->count(); ++i)
                columns << d.ComboBox1->itemText(i);
            op = d.ComboBox2->currentText();
            lines = d.Query->sql();
            for (int i = 0; i < d.Query->fieldCount(); ++i)
                hidden << d.DBGrid1->isColumnHidden(i);
            d.B_CancelaClick();
        });
        QCOMPARE(columns.size(), 3);
        QCOMPARE(columns.at(1).toUpper(), QString("ROWID"));
        QCOMPARE(op, QString("Contendo"));
        QCOMPARE(lines,
            (QStringList{"SELECT * FROM (", "select codigo_cliente, rowid, razao_social from orvel_fin.cliente", ")",
                "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
        QCOMPARE(hidden, QList<bool>({false, false, false}));
    }

    // No single-result rule: one row found leaves the dialog open; Enter in the column list searches
    // and moves to the grid, where Enter confirms.
    void searchKeepsTheDialogOpen()
    {
        QString condition, focused;
        int rows = -1;
        bool openAfterSearch = false;
        const QVariant result = openAndDrive(clientsSql, [&](TF_PesquisaGlobal2 &d) {
            QTest::keyClicks(d.Word_Search, "d'avila");
            d.ComboBox1->setFocus();
            QTest::keyClick(d.ComboBox1, Qt::Key_Return);
            condition = d.Query->sql().at(4);
            rows = d.Query->recordCount();
            openAfterSearch = d.isVisible();
            focused = d.focusWidget()->objectName();
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        });
        QCOMPARE(condition, QString(R"(WHERE Upper("RAZAO_SOCIAL") LIKE '%D''AVILA%' )"));
        QCOMPARE(rows, 1);
        QVERIFY(openAfterSearch);
        QCOMPARE(focused, QString("DBGrid1"));
        QCOMPARE(result, QVariant(qint64(1)));
    }

    void searchButtonAlwaysEnabled()
    {
        bool enabled = false;
        QString condition;
        openAndDrive(clientsSql, [&](TF_PesquisaGlobal2 &d) {
            d.Word_Search->clear();
            enabled = d.B_Pesquisa->isEnabled();
            d.ComboBox2->setCurrentText("Iniciado");
            QTest::mouseClick(d.B_Pesquisa, Qt::LeftButton);
            condition = d.Query->sql().at(4);
            d.B_CancelaClick();
        });
        QVERIFY(enabled);
        QCOMPARE(condition, QString(R"(WHERE Upper("RAZAO_SOCIAL") LIKE '%' )"));
    }

    void singleStyleHidesTheSearch()
    {
        bool rowShown = true, buttonShown = true;
        QStringList lines;
        openAndDrive(
            clientsSql,
            [&](TF_PesquisaGlobal2 &d) {
                rowShown = d.Panel1->isVisible();
                buttonShown = d.B_Pesquisa->isVisible();
                QTest::keyClick(d.DBGrid1, Qt::Key_F3);
                lines = d.Query->sql();
                QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
            },
            search::pgSingle);
        QVERIFY(!rowShown);
        QVERIFY(!buttonShown);
        QCOMPARE(lines.size(), 5);
    }

    void sortKeepsTheCondition()
    {
        QStringList lines, codes;
        openAndDrive(clientsSql, [&](TF_PesquisaGlobal2 &d) {
            d.Word_Search->setText("recife");
            d.ComboBox1->setCurrentIndex(2);
            QTest::keyClick(d.Word_Search, Qt::Key_F3);
            clickTitle(d.DBGrid1, 1);
            lines = d.Query->sql().mid(3);
            codes = columnTexts(d.DBGrid1);
            d.B_CancelaClick();
        });
        QCOMPARE(lines,
            (QStringList{"/* Clausula WHERE */", R"(WHERE Upper("CIDADE") LIKE '%RECIFE%' )", "/* Clausula ORDER BY */",
                R"(ORDER BY "RAZAO_SOCIAL")"}));
        QCOMPARE(codes, (QStringList{"6", "2"}));
    }
};

QTEST_MAIN(TestPesquisaGlobal2)
#include "tst_pesquisaglobal2.moc"
