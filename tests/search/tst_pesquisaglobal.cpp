// The first-generation search dialog: the caller's parameterised statement, the bound search text,
// the results of the last OK and the toggling sort.
#include "SearchSupport.h"

#include "search/OrdenaGridPorColuna.h"
#include "search/PesquisaGlobal.h"

#include <QLineEdit>
#include <QRadioButton>

using search::TF_PesquisaGlobal;

namespace {
const char *wordSql
    = "select codigo_cliente, razao_social, cidade from orvel_fin.cliente where upper(razao_social) like :WordSearch";
}

class TestPesquisaGlobal : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<TF_PesquisaGlobal> m_dialog;

    QVariant openAndDrive(const std::function<void(TF_PesquisaGlobal &)> &drive)
    {
        ModalDriver driver;
        driver.arm([&](QWidget *) {
            QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
            drive(*m_dialog);
        });
        return m_dialog->Open();
    }

private Q_SLOTS:
    void initTestCase() { m_db = openSearchDatabase(); }
    void init()
    {
        m_dialog = framework::makeForm<TF_PesquisaGlobal>();
        m_dialog->Query->setSql(wordSql);
        m_dialog->ResultField = 1;
        m_dialog->WordSearch = true;
    }
    void cleanup() { m_dialog.reset(); }
    void cleanupTestCase() { m_db.reset(); }

    void searchBindsTheText_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<int>("rows");
        QTest::newRow("Conteúdo") << "RadioButton1"
                                  << " mercado "
                                  << "%MERCADO%" << 3;
        QTest::newRow("Iniciado por") << "RadioButton2"
                                      << "casa"
                                      << "CASA%" << 1;
        QTest::newRow("Finalizado por") << "RadioButton3"
                                        << "joÃo"
                                        << "%JOÃO" << 2;
        QTest::newRow("lower-case accents raised as the database raises the column") << "RadioButton3"
                                                                                  << "joão"
                                                                                  << "%JOÃO" << 2;
        QTest::newRow("a quote is only text") << "RadioButton1"
                                              << "d'avila"
                                              << "%D'AVILA%" << 1;
    }
    void searchBindsTheText()
    {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QString, bound);
        QFETCH(int, rows);
        QString seenBound, initialBound, focused;
        int initialRows = -1, seenRows = -1;
        QStringList lines;
        openAndDrive([&](TF_PesquisaGlobal &d) {
            initialBound = d.Query->paramByName("WordSearch").value().toString();
            initialRows = d.Query->recordCount();
            QTest::mouseClick(d.findChild<QRadioButton *>(mode), Qt::LeftButton);
            d.Word_Search->setFocus();
            d.Word_Search->insert(text); // as pasted: QTest types no lower-case accented letter
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
            seenBound = d.Query->paramByName("WordSearch").value().toString();
            seenRows = d.Query->recordCount();
            lines = d.Query->sql();
            focused = d.focusWidget()->objectName();
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        });
        QCOMPARE(initialBound, QString("%%"));
        QCOMPARE(initialRows, 6);
        QCOMPARE(seenBound, bound);
        QCOMPARE(seenRows, rows);
        QCOMPARE(lines, QStringList{wordSql}); // the text never enters the statement
        QCOMPARE(focused, QString("DBGrid1"));
    }

    void resultsSurviveACancel()
    {
        const QVariant first = openAndDrive([](TF_PesquisaGlobal &d) {
            d.DBGrid1->setFocus();
            QTest::keyClick(d.DBGrid1, Qt::Key_Down);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        });
        QCOMPARE(first, QVariant(qint64(2)));
        QCOMPARE(m_dialog->GetResults(2), QVariant("Mercado São João"));
        QCOMPARE(m_dialog->Results.size(), 3);
        const QVariant cancelled = openAndDrive([](TF_PesquisaGlobal &d) {
            d.DBGrid1->setFocus();
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        });
        QVERIFY(cancelled.isNull());
        QCOMPARE(m_dialog->GetResults(2), QVariant("Mercado São João"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, m_dialog->GetResults(4));
    }

    void withoutWordSearch()
    {
        bool rowShown = true;
        QStringList lines;
        m_dialog->WordSearch = false;
        m_dialog->Query->setSql("select codigo_cliente from orvel_fin.cliente where uf = 'RS'");
        openAndDrive([&](TF_PesquisaGlobal &d) {
            rowShown = d.Panel1->isVisible();
            QTest::keyClick(d.DBGrid1, Qt::Key_F3);
            lines = d.Query->sql();
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        });
        QVERIFY(!rowShown);
        QCOMPARE(lines.size(), 1);
    }

    void orderedByColumn_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("result");
        QTest::newRow("no where, no order") << "select a from t\r\n"
                                            << "A"
                                            << "select a from t\r\n order by \"A\" ASC /* ORDER ASC */";
        QTest::newRow("where kept, trimmed") << "select a from t\r\nwhere  a > 1 \r\n"
                                             << "A"
                                             << "select a from t\r\n where a > 1 order by \"A\" ASC /* ORDER ASC */";
        QTest::newRow("ascending becomes descending")
            << "select a from t where x = :WordSearch order by \"A\" ASC /* ORDER ASC */\r\n"
            << "A"
            << "select a from t  where x = :WordSearch order by \"A\" DESC /* ORDER DESC */";
        QTest::newRow("descending becomes ascending") << "select a from t order by \"A\" DESC /* ORDER DESC */\r\n"
                                                      << "A"
                                                      << "select a from t  order by \"A\" ASC /* ORDER ASC */";
        QTest::newRow("another column starts ascending") << "select a, b from t order by \"A\" ASC /* ORDER ASC */\r\n"
                                                         << "B"
                                                         << "select a, b from t  order by \"B\" ASC /* ORDER ASC */";
        QTest::newRow("the caller's order by that very column: none") << "select a from t ORDER BY \"A\"\r\n"
                                                                      << "A"
                                                                      << "select a from t ";
        // U+0130 lowers to two characters: the cut is made where the words are in the statement itself.
        QTest::newRow("a letter whose lower case is longer")
            << "select a from t where b <> '\u0130\u0130\u0130\u0130' order by \"A\" ASC /* ORDER ASC */\r\n"
            << "A"
            << "select a from t  where b <> '\u0130\u0130\u0130\u0130' order by \"A\" DESC /* ORDER DESC */";
        QTest::newRow("quotes in the name doubled") << "select 1 from t\r\n"
                                                    << "A\"B"
                                                    << "select 1 from t\r\n order by \"A\"\"B\" ASC /* ORDER ASC */";
    }
    void orderedByColumn()
    {
        QFETCH(QString, sql);
        QFETCH(QString, field);
        QFETCH(QString, result);
        QCOMPARE(search::orderedByColumn(sql, field), result);
    }

    // Three clicks on one title: ascending, descending, ascending; the bound text still applies.
    void titleClicksToggle()
    {
        QList<QStringList> codes;
        QStringList directions;
        openAndDrive([&](TF_PesquisaGlobal &d) {
            QTest::keyClicks(d.Word_Search, "mercado");
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
            for (int click = 0; click < 3; ++click) {
                clickTitle(d.DBGrid1, 0);
                codes << columnTexts(d.DBGrid1);
                directions << d.Query->sql().join("").section("/* ORDER ", 1, 1);
            }
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        });
        QCOMPARE(codes, (QList<QStringList>{{"2", "3", "6"}, {"6", "3", "2"}, {"2", "3", "6"}}));
        QCOMPARE(directions, (QStringList{"ASC */", "DESC */", "ASC */"}));
    }

    void failedSortRestoresTheStatement()
    {
        const QString sql = "select codigo_cliente, 'somewhere' lugar from orvel_fin.cliente";
        m_dialog->WordSearch = false;
        m_dialog->Query->setSql(sql);
        CapturedErrors errors;
        ModalDriver box;
        QStringList lines;
        bool active = false;
        openAndDrive([&](TF_PesquisaGlobal &d) {
            box.armClick("OK");
            clickTitle(d.DBGrid1, 0);
            lines = d.Query->sql();
            active = d.Query->active();
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        });
        QVERIFY(box.ran());
        QCOMPARE(box.box().text, QString("Erro no filtro!"));
        QCOMPARE(box.box().icon, QMessageBox::Critical);
        QCOMPARE(errors.messages(), QStringList()); // the silent end
        QCOMPARE(lines, QStringList{sql});
        QVERIFY(active);
    }
};

QTEST_MAIN(TestPesquisaGlobal)
#include "tst_pesquisaglobal.moc"
