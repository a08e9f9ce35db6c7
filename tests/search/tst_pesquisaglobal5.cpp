// The fifth-generation search dialog: its statement lines, searches, single-result rule, keys and sort.
#include "SearchSupport.h"

#include "framework/SpeedButton.h"
#include "platform/app/Cursor.h"
#include "platform/db/DatabaseError.h"
#include "search/PesquisaGlobal5.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

using search::TF_PesquisaGlobal5;

namespace {

const QStringList opened{"SELECT * FROM (", clientsSql, ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */"};

QStringList withLines(QStringList lines, const QStringList &tail)
{
    return lines + tail;
}

// What the user set in the search row before searching.
struct Row
{
    int column;
    QString op;
    char mode; // U, L or I
    QString text;
};

void fillRow(TF_PesquisaGlobal5 &dialog, const Row &row)
{
    dialog.ComboBox1->setCurrentIndex(row.column);
    dialog.ComboBox2->setCurrentText(row.op);
    QRadioButton *mode = row.mode == 'L' ? dialog.RadioMinuscula
        : row.mode == 'I'                ? dialog.RadioIdentico
                                         : dialog.RadioMaiuscula;
    QTest::mouseClick(mode, Qt::LeftButton);
    dialog.Word_Search->setFocus();
    dialog.Word_Search->selectAll();
    if (row.text.isEmpty())
        QTest::keyClick(dialog.Word_Search, Qt::Key_Backspace);
    else
        QTest::keyClicks(dialog.Word_Search, row.text);
}

// Every value of one column of the query's held rows, in row order.
QStringList heldColumn(db::Query &query, int column = 0)
{
    QStringList values;
    for (int row = 0; row < query.recordCount(); ++row)
        values << query.valueAt(row, column).toString();
    return values;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestPesquisaGlobal5 : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<TF_PesquisaGlobal5> m_dialog;

    // Opens the dialog and runs drive inside its modal loop; what drive leaves open is cancelled.
    QVariant openAndDrive(const QString &sql, const std::function<void(TF_PesquisaGlobal5 &)> &drive,
        search::pgStyle style = search::pgWordSearch, const QString &orderField = {}, int defaultField = 2,
        int defaultOperator = 3, bool *ran = nullptr)
    {
        ModalDriver driver;
        driver.arm([&](QWidget *) {
            QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
            drive(*m_dialog);
            if (m_dialog->isVisible())
                QTest::keyClick(m_dialog->focusWidget() ? m_dialog->focusWidget() : m_dialog.get(), Qt::Key_Escape);
        });
        const QVariant result = m_dialog->Open(sql, 1, defaultField, defaultOperator, style, orderField);
        if (ran)
            *ran = driver.ran() && !driver.leftOpen();
        return result;
    }

private Q_SLOTS:
    void initTestCase() { m_db = openSearchDatabase(); }
    void init() { m_dialog = framework::makeForm<TF_PesquisaGlobal5>(); }
    void cleanup() { m_dialog.reset(); }
    void cleanupTestCase() { m_db.reset(); }

    void predicado_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("predicate");
        QTest::newRow("Contendo, quote doubled") << "Contendo"
                                                 << "D'AVILA"
                                                 << "LIKE '%D''AVILA%' ";
        QTest::newRow("Iniciado, blanks and tabs trimmed") << "Iniciado"
                                                           << " \t 12 \n"
                                                           << "LIKE '12%' ";
        QTest::newRow("Finalizado") << "Finalizado"
                                    << "ão"
                                    << "LIKE '%ão' ";
        QTest::newRow("inner blanks kept: one value") << "Contendo"
                                                      << "são  joão"
                                                      << "LIKE '%são  joão%' ";
        QTest::newRow("wildcards kept") << "Iniciado"
                                        << "A%_b"
                                        << "LIKE 'A%_b%' ";
        QTest::newRow("comparison") << ">="
                                    << "100"
                                    << ">= '100' ";
        QTest::newRow("different") << "<>"
                                   << "x''"
                                   << "<> 'x''''' ";
        QTest::newRow("comment, semicolon, line break stay inside") << "="
                                                                    << "a'; delete from t; --\n/* b"
                                                                    << "= 'a''; delete from t; --\n/* b' ";
        QTest::newRow("empty value") << "Contendo"
                                     << "   "
                                     << "LIKE '%%' ";
    }
    void predicado()
    {
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, predicate);
        QCOMPARE(m_dialog->Predicado(op, value), predicate);
        // Published: reachable by name, as the running program is driven.
        QString viaMeta;
        QVERIFY(QMetaObject::invokeMethod(
            m_dialog.get(), "Predicado", Q_RETURN_ARG(QString, viaMeta), Q_ARG(QString, op), Q_ARG(QString, value)));
        QCOMPARE(viaMeta, predicate);
    }

    // The statement's lines and the rows shown after opening, searching (F3) and sorting (title clicks).
    void statementLines_data()
    {
        QTest::addColumn<QString>("orderField");
        QTest::addColumn<QStringList>("steps"); // "find" runs `search`; "sort N" clicks title N
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("codes");
        const QString where = R"(WHERE Upper("RAZAO_SOCIAL") LIKE '%MERCADO%' )";
        const QStringList byName{"/* Clausula ORDER BY */", R"(ORDER BY "RAZAO_SOCIAL")"};
        QTest::newRow("open") << "" << QStringList{} << opened << QStringList{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("open ordered, name trimmed")
            << " RAZAO_SOCIAL " << QStringList{} << withLines(opened, {R"(ORDER BY "RAZAO_SOCIAL")"})
            << QStringList{"1", "4", "5", "6", "3", "2"};
        QTest::newRow("search") << "" << QStringList{"find"}
                                << QStringList{opened.mid(0, 4)} + QStringList{where, "/* Clausula ORDER BY */"}
                                << QStringList{"2", "3", "6"};
        QTest::newRow("second search replaces the first")
            << "" << QStringList{"find", "find"}
            << QStringList{opened.mid(0, 4)} + QStringList{where, "/* Clausula ORDER BY */"}
            << QStringList{"2", "3", "6"};
        QTest::newRow("sort") << "" << QStringList{"sort 1"} << opened.mid(0, 4) + byName
                              << QStringList{"1", "4", "5", "6", "3", "2"};
        QTest::newRow("sort keeps the condition")
            << "" << QStringList{"find", "sort 1"} << opened.mid(0, 4) + QStringList{where} + byName
            << QStringList{"6", "3", "2"};
        QTest::newRow("search after sort keeps the sort")
            << "" << QStringList{"sort 1", "find"} << opened.mid(0, 4) + QStringList{where} + byName
            << QStringList{"6", "3", "2"};
        QTest::newRow("title click replaces the first order")
            << "RAZAO_SOCIAL" << QStringList{"sort 2", "sort 1"} << opened.mid(0, 4) + byName
            << QStringList{"1", "4", "5", "6", "3", "2"};
        QTest::newRow("same title twice: same order")
            << "" << QStringList{"sort 0", "sort 0"}
            << opened.mid(0, 4) + QStringList{"/* Clausula ORDER BY */", R"(ORDER BY "CODIGO_CLIENTE")"}
            << QStringList{"1", "2", "3", "4", "5", "6"};
    }
    void statementLines()
    {
        QFETCH(QString, orderField);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, codes);
        CapturedErrors errors;
        QStringList seenLines, seenCodes;
        QList<app::Cursor> cursors;
        connect(m_dialog->Query, &db::Query::opened, this, [&] { cursors << app::screenCursor(); });
        bool ran = false;
        openAndDrive(
            clientsSql,
            [&](TF_PesquisaGlobal5 &dialog) {
                for (const QString &step : steps) {
                    if (step == "find") {
                        fillRow(dialog, {1, "Contendo", 'U', "mercado"});
                        QTest::keyClick(dialog.Word_Search, Qt::Key_F3);
                    } else {
                        clickTitle(dialog.DBGrid1, step.section(' ', 1).toInt());
                    }
                }
                seenLines = dialog.Query->sql();
                seenCodes = columnTexts(dialog.DBGrid1);
            },
            search::pgWordSearch, orderField, 2, 3, &ran);
        QVERIFY(ran);
        QCOMPARE(errors.messages(), QStringList());
        QCOMPARE(seenLines, lines);
        const bool ordered = lines.last().startsWith("ORDER BY");
        QCOMPARE(ordered ? seenCodes : sorted(seenCodes), codes);
        // Every search and sort opened under the SQL-wait cursor; none is left behind.
        QCOMPARE(cursors.mid(1), QList<app::Cursor>(steps.size(), app::Cursor::SQLWait));
        QCOMPARE(app::screenCursor(), app::Cursor::Default);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY(!m_dialog->Query->active());
    }

    void r206ShipmentSearch()
    {
        QStringList seenLines, seenCodes;
        openAndDrive(
            shipmentSearchSql(),
            [&](TF_PesquisaGlobal5 &dialog) {
                QCOMPARE(dialog.ComboBox1->currentText(), QString("Romaneio"));
                QCOMPARE(dialog.ComboBox2->currentText(), QString("Iniciado"));
                QTest::keyClicks(dialog.Word_Search, "12");
                QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
                seenLines = dialog.Query->sql();
                seenCodes = heldColumn(*dialog.Query);
            },
            search::pgWordSearch, {}, 1, 1);
        QCOMPARE(seenLines.at(4), QString(R"(WHERE Upper("Romaneio") LIKE '12%' )"));
        QCOMPARE(sorted(seenCodes), QStringList({"12", "120", "1234"}));
        QCOMPARE(m_dialog->Query->sql().at(1), shipmentSearchSql());
    }

    // Which clients a search finds; one row closes the dialog with its code.
    void searchFinds_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        const QStringList none;
        QTest::newRow("quote in the value") << 1 << "Contendo"
                                            << "U"
                                            << "d'avila" << QStringList{"1"};
        QTest::newRow("blanks around trimmed") << 1 << "Iniciado"
                                               << "U"
                                               << "  casa  " << QStringList{"4"};
        QTest::newRow("% typed is a wildcard") << 1 << "Iniciado"
                                               << "U"
                                               << "mercado%central" << QStringList{"3"};
        QTest::newRow("_ typed is a wildcard, Idêntico keeps case") << 1 << "Contendo"
                                                                    << "I"
                                                                    << "MERCADO_S" << QStringList{"6"};
        // The typed text is raised (lowered) as the database raises (lowers) the column: every letter.
        QTest::newRow("Maiúsculas: lower-case accents match") << 1 << "Contendo"
                                                              << "U"
                                                              << "são" << QStringList{"2", "6"};
        QTest::newRow("Minúsculas: capital accents match") << 1 << "Iniciado"
                                                           << "L"
                                                           << "FRIGORÍFICO ÉBANO" << QStringList{"5"};
        QTest::newRow("Maiúsculas: accents typed in capitals match") << 1 << "Contendo"
                                                                     << "U"
                                                                     << "SÃO" << QStringList{"2", "6"};
        QTest::newRow("Minúsculas") << 1 << "Finalizado"
                                    << "L"
                                    << "CARNES" << QStringList{"4"};
        QTest::newRow("Idêntico") << 1 << "Iniciado"
                                  << "I"
                                  << "Mercado" << QStringList{"2"};
        QTest::newRow("textual comparison") << 0 << ">"
                                            << "U"
                                            << "3" << QStringList{"4", "5", "6"};
        QTest::newRow("equal") << 2 << "="
                               << "I"
                               << "Recife" << QStringList{"2", "6"};
        QTest::newRow("empty Contendo: every non-null value") << 2 << "Contendo"
                                                              << "U"
                                                              << "" << QStringList{"1", "2", "3", "5", "6"};
        QTest::newRow("comment, semicolon and line break are text")
            << 1 << "Contendo"
            << "U"
            << "x'; delete from orvel_fin.cliente; --\n/*" << none;
        QTest::newRow("closing the literal is text") << 1 << "<>"
                                                     << "I"
                                                     << "' or 1=1 --" << QStringList{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("10,000 characters") << 1 << "Contendo"
                                           << "U" << QString(10000, 'a') << none;
    }
    void searchFinds()
    {
        QFETCH(int, column);
        QFETCH(QString, op);
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        CapturedErrors errors;
        QStringList found;
        const QVariant result = openAndDrive(clientsSql, [&](TF_PesquisaGlobal5 &dialog) {
            fillRow(dialog, {column, op, mode.at(0).toLatin1(), QString()});
            dialog.Word_Search->setText(text); // typed at once: a line break cannot be typed in a line
            QTest::keyClick(dialog.Word_Search, Qt::Key_F3);
            found = heldColumn(*dialog.Query);
        });
        QCOMPARE(errors.messages(), QStringList());
        QCOMPARE(sorted(found), codes);
        QCOMPARE(result, codes.size() == 1 ? QVariant(codes.first().toLongLong()) : QVariant());
        db::Query count;
        count.setDatabase(m_db.get());
        count.setSql("select count(*) from orvel_fin.cliente");
        count.open();
        QCOMPARE(count.field(0).asInteger(), 6);
    }

    // Enter in the search box: one row closes the dialog; two leave it on the first row with the
    // focus where it was; none leaves an empty grid with the focus on it.
    void singleResultRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QString>("focus");
        QTest::newRow("none") << "XYZ" << 0 << QVariant() << "DBGrid1";
        QTest::newRow("one") << "CASA" << 1 << QVariant(qint64(4)) << "";
        QTest::newRow("two: silent end, list on the first row") << "recife" << 2 << QVariant() << "Word_Search";
    }
    void singleResultRule()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        QFETCH(QVariant, result);
        QFETCH(QString, focus);
        CapturedErrors errors;
        int held = -1, current = -1;
        bool stillOpen = false;
        QString focused;
        const QVariant answer
            = openAndDrive("select codigo_cliente, razao_social || ' ' || cidade nome from orvel_fin.cliente",
                [&](TF_PesquisaGlobal5 &dialog) {
                    QTest::keyClicks(dialog.Word_Search, text);
                    QTest::keyClick(dialog.Word_Search, Qt::Key_Enter);
                    held = dialog.Query->recordCount();
                    current = dialog.Query->recNo();
                    stillOpen = dialog.isVisible();
                    focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
                });
        QCOMPARE(errors.messages(), QStringList());
        QCOMPARE(held, rows);
        QCOMPARE(stillOpen, rows != 1);
        QCOMPARE(answer, result);
        if (rows != 1) {
            QCOMPARE(focused, focus);
            QCOMPARE(current, rows ? 0 : -1);
        }
    }

    void keys_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("outcome"); // confirm, cancel, search, nothing
        QTest::newRow("Enter in the column list confirms") << "ComboBox1" << int(Qt::Key_Return) << "confirm";
        QTest::newRow("Enter in a case mode confirms") << "RadioIdentico" << int(Qt::Key_Enter) << "confirm";
        QTest::newRow("Enter in the grid confirms") << "DBGrid1" << int(Qt::Key_Return) << "confirm";
        QTest::newRow("Esc in the grid cancels") << "DBGrid1" << int(Qt::Key_Escape) << "cancel";
        QTest::newRow("Esc in the search box cancels") << "Word_Search" << int(Qt::Key_Escape) << "cancel";
        QTest::newRow("F3 in the grid searches") << "DBGrid1" << int(Qt::Key_F3) << "search";
        QTest::newRow("F3 in the operator list searches") << "ComboBox2" << int(Qt::Key_F3) << "search";
        QTest::newRow("double click confirms") << "dblclick" << 0 << "confirm";
        QTest::newRow("OK button") << "B_OK" << 0 << "confirm";
        QTest::newRow("Cancela button") << "B_Cancela" << 0 << "cancel";
    }
    void keys()
    {
        QFETCH(QString, where);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        QStringList linesAfter;
        bool closed = false;
        const QVariant result = openAndDrive(clientsSql, [&](TF_PesquisaGlobal5 &dialog) {
            dialog.Word_Search->clear();
            dialog.DBGrid1->setFocus();
            QTest::keyClick(dialog.DBGrid1, Qt::Key_Down); // the second row, code 2
            if (where == "dblclick") {
                doubleClickRow(dialog.DBGrid1, 1);
            } else if (key == 0) {
                dialog.findChild<framework::TSpeedButton *>(where)->click();
            } else {
                auto *target = dialog.findChild<QWidget *>(where);
                target->setFocus();
                QTest::keyClick(target, Qt::Key(key));
            }
            closed = !dialog.isVisible();
            linesAfter = dialog.Query->sql();
        });
        QCOMPARE(closed, outcome == "confirm" || outcome == "cancel");
        QCOMPARE(result, outcome == "confirm" ? QVariant(qint64(2)) : QVariant());
        // An empty search box: F3 still searches (Localizar stays disabled), listing every non-null name.
        QCOMPARE(linesAfter.contains(R"(WHERE Upper("RAZAO_SOCIAL") LIKE '%%' )"), outcome == "search");
        QVERIFY(!m_dialog->B_Localiza->isEnabled());
    }

    void searchButtonFollowsTheText()
    {
        bool enabledEmpty = true, enabledTyped = false, clicked = false;
        openAndDrive(clientsSql, [&](TF_PesquisaGlobal5 &dialog) {
            dialog.Word_Search->clear();
            enabledEmpty = dialog.B_Localiza->isEnabled();
            QTest::keyClicks(dialog.Word_Search, "mer");
            enabledTyped = dialog.B_Localiza->isEnabled();
            QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);
            clicked = dialog.Query->sql().contains(R"(WHERE Upper("RAZAO_SOCIAL") LIKE '%MER%' )");
        });
        QVERIFY(!enabledEmpty);
        QVERIFY(enabledTyped);
        QVERIFY(clicked);
    }

    void rowIdHidden()
    {
        QStringList columns;
        QList<bool> hidden;
        QString selected;
        openAndDrive(
            "select codigo_cliente, rowid, razao_social from orvel_fin.cliente",
            [&](TF_PesquisaGlobal5 &dialog) {
                for (int i = 0; i < dialog.ComboBox1->count(); ++i)
                    columns << dialog.ComboBox1->itemText(i);
                for (int i = 0; i < dialog.Query->fieldCount(); ++i)
                    hidden << dialog.DBGrid1->isColumnHidden(i);
                selected = dialog.ComboBox1->currentText();
                fillRow(dialog, {1, "Contendo", 'U', "mercado"});
                QTest::keyClick(dialog.Word_Search, Qt::Key_F3); // hidden again after the new opening
                for (int i = 0; i < dialog.Query->fieldCount(); ++i)
                    hidden << dialog.DBGrid1->isColumnHidden(i);
            },
            search::pgWordSearch, {}, 3);
        QCOMPARE(columns, QStringList({"CODIGO_CLIENTE", "RAZAO_SOCIAL"}));
        QCOMPARE(selected, QString("RAZAO_SOCIAL")); // chosen before the ROWID entry went
        QCOMPARE(hidden, QList<bool>({false, true, false, false, true, false}));
    }

    void singleStyle()
    {
        bool rowShown = true, locateShown = true;
        QString focused;
        QStringList lines;
        openAndDrive(
            clientsSql,
            [&](TF_PesquisaGlobal5 &dialog) {
                rowShown = dialog.Panel1->isVisible();
                locateShown = dialog.B_Localiza->isVisible();
                focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
                QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
                lines = dialog.Query->sql();
            },
            search::pgSingle);
        QVERIFY(!rowShown);
        QVERIFY(!locateShown);
        QCOMPARE(focused, QString("DBGrid1"));
        QCOMPARE(lines, opened);
        QCOMPARE(m_dialog->property("Tag").toInt(), 0);
    }

    void resultIsTheColumnOfTheConfirmedRow()
    {
        QVERIFY(openAndDrive(clientsSql, [](TF_PesquisaGlobal5 &d) { d.B_OKClick(); }).isValid());
        QCOMPARE(openAndDrive("select razao_social, codigo_cliente from orvel_fin.cliente where codigo_cliente = 5",
                     [](TF_PesquisaGlobal5 &d) { d.B_OKClick(); }),
            QVariant("Frigorífico Ébano"));
        // OK on an empty list.
        QCOMPARE(openAndDrive("select codigo_cliente from orvel_fin.cliente where 1 = 0",
                     [](TF_PesquisaGlobal5 &d) { d.B_OKClick(); }),
            QVariant());
        // Text, case mode and the Localizar state survive from one call to the next.
        openAndDrive(clientsSql, [](TF_PesquisaGlobal5 &d) {
            QTest::mouseClick(d.RadioMinuscula, Qt::LeftButton);
            QTest::keyClicks(d.Word_Search, "abc");
        });
        QString textSeen;
        bool lowerSeen = false;
        openAndDrive(clientsSql, [&](TF_PesquisaGlobal5 &d) {
            textSeen = d.Word_Search->selectedText();
            lowerSeen = d.RadioMinuscula->isChecked();
        });
        QCOMPARE(textSeen, QString("abc"));
        QVERIFY(lowerSeen);
    }

    void badInput()
    {
        // A statement the database rejects: the error reaches the caller; the dialog is not shown.
        ModalDriver driver;
        driver.arm([](QWidget *) {}, 300);
        QVERIFY(errorOf([&] { m_dialog->Open("select nada from lugar_nenhum", 1, 1, 1, search::pgWordSearch); })
            != "<no error>");
        QTest::qWait(400);
        QVERIFY(!driver.ran());
        QVERIFY(!m_dialog->Query->active());

        // Positions outside the lists: no selection; the search fails to the handler, the dialog stays
        // usable and the next search works.
        CapturedErrors errors;
        int fieldIndex = 0, operatorIndex = 0, rowsAfterError = -1;
        QStringList found;
        openAndDrive(
            clientsSql,
            [&](TF_PesquisaGlobal5 &dialog) {
                fieldIndex = dialog.ComboBox1->currentIndex();
                operatorIndex = dialog.ComboBox2->currentIndex();
                QTest::keyClicks(dialog.Word_Search, "x");
                QTest::keyClick(dialog.Word_Search, Qt::Key_F3);
                rowsAfterError = dialog.DBGrid1->model()->rowCount();
                fillRow(dialog, {1, "Contendo", 'U', "d'avila"});
                QTest::keyClick(dialog.Word_Search, Qt::Key_F3);
                found = heldColumn(*dialog.Query);
            },
            search::pgWordSearch, {}, 9, 10);
        QCOMPARE(fieldIndex, -1);
        QCOMPARE(operatorIndex, -1);
        QCOMPARE(errors.messages().size(), 1);
        QCOMPARE(rowsAfterError, 0);
        QCOMPARE(found, QStringList{"1"});
        QCOMPARE(app::screenCursor(), app::Cursor::Default);
    }

private:
    static QString errorOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const db::DatabaseError &e) {
            return e.message();
        }
        return "<no error>";
    }
};

QTEST_MAIN(TestPesquisaGlobal5)
#include "tst_pesquisaglobal5.moc"
