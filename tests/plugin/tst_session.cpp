// Taking over the host's session: the parameter rows, the language, the three database states.
#include "PluginFixture.h"

#include "platform/db/DatabaseError.h"
#include "platform/lang/LangDispatcher.h"
#include "plugin/DeferredUnits.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

using State = db::Database::State;

namespace {
// A row for the host's session table. The value is a QVariant so that a row can carry a null, and
// the order decides where its line lands in the parameter list.
struct Row
{
    QString name;
    QVariant value;
    double order;
};
using Rows = QList<Row>;
} // namespace
// QTest data columns need a type known to the meta-object system. The macro must stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Rows)

class TestSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parametersFromTheSessionRows_data()
    {
        // The columns hold the rows written, the parameter lines expected from them and the
        // language that must then be active. Language 1 is the fallback when no usable value is
        // found.
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("language");
        QTest::newRow("no rows") << Rows{} << QStringList{} << 1;
        // Written in reverse on purpose: the row with order 2 goes in first, yet LANGUAGE, with
        // order 1, must lead the list.
        QTest::newRow("in n_value order")
            << Rows{{"*BDE*DEFAULT COMPANY", "3", 2}, {"*BDE*LANGUAGE", "2", 1}}
            << QStringList{"LANGUAGE=2", "DEFAULT COMPANY=3"} << 2;
        // Both occurrences of the prefix are taken out, not just the leading one, which leaves
        // USER NAME.
        QTest::newRow("prefix twice in a name") << Rows{{"*BDE*USER*BDE* NAME", "ORVEL", 1}}
                                                << QStringList{"USER NAME=ORVEL"} << 1;
        QTest::newRow("prefix is case-sensitive, rows of other names ignored")
            << Rows{{"*bde*LANGUAGE", "3", 1}, {"HOST ONLY", "x", 2}, {"*BDE*LANGUAGE", "3", 3}}
            << QStringList{"LANGUAGE=3"} << 3;
        // A null gives a line with an empty value instead of no line, and the language falls back
        // to 1.
        QTest::newRow("null value") << Rows{{"*BDE*LANGUAGE", QVariant(), 1}} << QStringList{"LANGUAGE="} << 1;
        QTest::newRow("language not an integer") << Rows{{"*BDE*LANGUAGE", "dois", 1}} << QStringList{"LANGUAGE=dois"} << 1;
        QTest::newRow("language with decimals") << Rows{{"*BDE*LANGUAGE", "2.5", 1}} << QStringList{"LANGUAGE=2.5"} << 1;
        // A whole number is taken as it is, with no check against the languages that exist. Only
        // text that is not an integer, such as 2.5, falls back to 1.
        QTest::newRow("language out of range passes") << Rows{{"*BDE*LANGUAGE", "7", 1}} << QStringList{"LANGUAGE=7"} << 7;
        // A name that is nothing but the prefix gives a line with an empty key, and the rows after
        // it are still read.
        QTest::newRow("malformed line kept") << Rows{{"*BDE*", "x", 1}, {"*BDE*LANGUAGE", "3", 2}}
                                             << QStringList{"=x", "LANGUAGE=3"} << 3;
    }
    void parametersFromTheSessionRows()
    {
        QFETCH(Rows, rows);
        QFETCH(QStringList, lines);
        QFETCH(int, language);
        PluginFixture fixture;
        for (const Row &row : rows)
            fixture.writeSessionRow(row.name, row.value, row.order);
        plugin::synchronise(fixture.host->handle());
        QCOMPARE(fixture.database1().params().lines(), lines);
        QCOMPARE(fixture.dataModule().siLangDispatcher_Main->activeLanguage(), language);
        // The plug-in's database now works on the very handle of the host and has made no login of
        // its own.
        QCOMPARE(fixture.database1().state(), State::AdoptedHandle);
        QCOMPARE(fixture.database1().handle(), fixture.host->handle());
        // Parameter rows are consumed: once read, they are deleted from the host's table.
        QCOMPARE(fixture.scalar("select count(*) from orvel.orvel_session where name like '*BDE*%'"), 0.0);
        // Rows without the prefix belong to the host and must survive. Only one data row writes
        // HOST ONLY, and it is the only one with three rows, so the size tells it apart. Another
        // case with three rows would need a different test here.
        QCOMPARE(fixture.scalar("select count(*) from orvel.orvel_session where name = 'HOST ONLY'"),
                 rows.size() == 3 ? 1.0 : 0.0);
    }

    void duplicateNamesKeepBothLinesFirstCounts()
    {
        PluginFixture fixture;
        // The names differ only in case, and the row written first has the higher order. Sorting
        // puts the value 3 ahead of 5, and the lookup ignores case and takes the first match, so
        // it answers 3 although the other line has the exact spelling.
        fixture.writeSessionRow("*BDE*DEFAULT COMPANY", "5", 20);
        fixture.writeSessionRow("*BDE*default company", "3", 10);
        plugin::synchronise(fixture.host->handle());
        QCOMPARE(fixture.database1().params().lines(), QStringList({"default company=3", "DEFAULT COMPANY=5"}));
        QCOMPARE(fixture.database1().params().valueOr("DEFAULT COMPANY"), QString("3"));
    }

    void secondSyncClosesQueriesAndEmptiesTheList()
    {
        PluginFixture fixture;
        fixture.writeSessionRow("*BDE*LANGUAGE", "3", 1);
        plugin::synchronise(fixture.host->handle());
        QCOMPARE(fixture.dataModule().siLangDispatcher_Main->activeLanguage(), 3);

        db::Query open;
        // This query reaches the plug-in's database by name and is left open, to show that taking
        // over a handle closes whatever still runs on the old one.
        open.setDatabaseName("Data_Base");
        open.setSql("select 1 from dual");
        open.open();
        // The first call deleted the LANGUAGE row, so this one finds nothing to read. The list is
        // replaced, not added to: it ends up empty and the language goes from 3 back to 1.
        plugin::synchronise(fixture.host->handle());
        QVERIFY(!open.active());
        QVERIFY(fixture.database1().params().isEmpty());
        QCOMPARE(fixture.dataModule().siLangDispatcher_Main->activeLanguage(), 1);
        QCOMPARE(fixture.database1().state(), State::AdoptedHandle);
    }

    void nullHandleReadsThroughAnOwnConnection()
    {
        PluginFixture fixture;
        // The plug-in's own login reaches a database of its own, whose session table is empty.
        QStringList statements;
        // The handler calls the data module's own routine before noting the event, so the login
        // steps still run while the test counts the connections.
        fixture.database1().setAfterConnect([&](db::Database &sender) {
            fixture.dataModule().Database1AfterConnect(sender);
            statements << "after-connect";
        });
        plugin::synchronise(nullptr);
        // A single entry shows that the plug-in logged in by itself, and did so once.
        QCOMPARE(statements, QStringList{"after-connect"});
        QCOMPARE(fixture.database1().state(), State::Closed); // let go before the list was replaced
        QVERIFY(fixture.database1().params().isEmpty());
        QCOMPARE(fixture.dataModule().siLangDispatcher_Main->activeLanguage(), 1);
        // The host's connection takes no part in this and stays open.
        QCOMPARE(fixture.host->state(), State::OwnConnection);
    }

    void ownConnectionSetsRoleNlsAndCompany_data()
    {
        // An absent or non-numeric company must come out as 1.
        QTest::addColumn<QString>("defaultCompany");
        QTest::addColumn<int>("company");
        QTest::newRow("configured") << "2" << 2;
        QTest::newRow("missing") << "" << 1;
        QTest::newRow("not a number") << "dois" << 1;
    }
    void ownConnectionSetsRoleNlsAndCompany()
    {
        QFETCH(QString, defaultCompany);
        QFETCH(int, company);
        PluginFixture fixture;
        // This is a copy. It is changed and then handed back whole through setParams.
        db::ParamList params = fixture.database1().params();
        // An existing line must go first: when a name occurs twice the first line counts, so a
        // value appended after it would have no effect.
        params.lines().removeIf([](const QString &line) { return line.startsWith("DEFAULT COMPANY"); });
        if (!defaultCompany.isEmpty())
            params.lines() << "DEFAULT COMPANY=" + defaultCompany;
        fixture.database1().setParams(params);

        db::Query query;
        query.setDatabaseName("Data_Base");
        // The third column has no date format, so it follows the session's NLS setting. It equals
        // the explicit DD/MM/YYYY text only if the login changed that setting.
        query.setSql("select ORVEL.PKG_ORVEL.Get_Empresa EMPRESA, to_char(trunc(sysdate), 'DD/MM/YYYY') hoje, "
                     "to_char(trunc(sysdate)) nls from dual");
        // Opening the query is what makes the database log in, so the role, date format and
        // company are set before the statement's result is read.
        query.open();
        QCOMPARE(fixture.database1().state(), State::OwnConnection);
        QCOMPARE(query.fieldByName("EMPRESA").asInteger(), qint64(company));
        QCOMPARE(query.fieldByName("NLS").asString(), query.fieldByName("HOJE").asString());
    }

    void wrongRolePasswordStopsTheSequence()
    {
        PluginFixture fixture;
        // The settings are saved before anything connects, so that the login meets the wrong role
        // password.
        settings::InstallationSettings installation = settings::InstallationSettings::load();
        installation.rolePassword = "WRMEL8HDGAXWJL2PAAGN1UJHBNEEC";
        installation.save();
        db::Query query;
        query.setDatabaseName("Data_Base");
        query.setSql("select 1 from dual");
        // Written out as try and catch because the message is inspected, which
        // QVERIFY_THROWS_EXCEPTION does not allow. QFAIL leaves the function if nothing is thrown.
        try {
            query.open();
            QFAIL("the login went through");
        } catch (const db::DatabaseError &e) {
            QVERIFY(e.message().startsWith("ORA-01979"));
            // The error text may be shown to a user, so it must not repeat the password.
            QVERIFY(!e.message().contains(installation.rolePassword));
        }
        // The failure comes after the connection was made, and a login that stops halfway must not
        // leave it open.
        QCOMPARE(fixture.database1().state(), State::Closed);
    }

    void foreignHandleIsRefusedLeavingThingsAsTheyWere()
    {
        PluginFixture fixture;
        fixture.writeSessionRow("*BDE*LANGUAGE", "2", 1);
        plugin::synchronise(fixture.host->handle());
        const QStringList before = fixture.database1().params().lines();

        // A handle belongs to the session that opened it, so a second session is enough to make
        // one that must be refused. It is declared before its database and therefore outlives it.
        db::Session other;
        db::Database foreign(nullptr, other);
        foreign.params().lines() << "SERVER NAME=:memory:";
        foreign.open();
        try {
            plugin::synchronise(foreign.handle());
            QFAIL("a foreign handle was adopted");
        } catch (const db::DatabaseError &e) {
            QCOMPARE(e.message(), QString("Database handle owned by a different session"));
        }
        // The handle adopted earlier has already been let go when the new one is refused, so the
        // database ends closed. The parameter list and language are replaced only later and keep
        // their values from the first call.
        QCOMPARE(fixture.database1().state(), State::Closed);
        QCOMPARE(fixture.database1().params().lines(), before);
        QCOMPARE(fixture.dataModule().siLangDispatcher_Main->activeLanguage(), 2);
        QVERIFY(app::Application::instance().hasMainWindow());
    }

    void failingReadDeletesNothing()
    {
        PluginFixture fixture;
        fixture.writeSessionRow("*BDE*LANGUAGE", "3", 1);
        plugin::synchronise(fixture.host->handle());
        // A new row waits for the second call. Its value differs from the active language 3, so a
        // partial takeover would show.
        fixture.writeSessionRow("*BDE*LANGUAGE", "2", 1);
        // The host's table loses a column the reading needs.
        db::Query alter;
        // The change is made through the host's own connection, and without c_value the reading of
        // the rows must fail.
        alter.setDatabase(fixture.host.get());
        alter.setSql("alter table orvel.orvel_session drop column c_value");
        alter.execSql();

        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, plugin::synchronise(fixture.host->handle()));
        // Rows are deleted only after they have been read, so the waiting row is still there for
        // another attempt.
        QCOMPARE(fixture.sessionRowsLeft(), 1);
        // The handle is adopted before the rows are read, so it stays adopted, while the list and
        // language still come from the first call.
        QCOMPARE(fixture.database1().state(), State::AdoptedHandle);
        QCOMPARE(fixture.database1().params().lines(), QStringList{"LANGUAGE=3"});
        QCOMPARE(fixture.dataModule().siLangDispatcher_Main->activeLanguage(), 3);
    }

    void controlsTranslationFileBesideTheHost()
    {
        {
            // This fixture lives in a block of its own so that it is gone before the file is
            // written. The second fixture, created afterwards, is the one that finds the file.
            PluginFixture fixture;
            QVERIFY(!fixture.dataModule().cxLocalizer.active()); // no file: built-in texts
        }
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("traducaodevexpress.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The language number names the section its texts are taken from: 1 stands for Português,
        // so the texts come from [1].
        file.write("[Languages]\n0=English\n1=Português\n[1]\nDateEditToday=Hoje\n");
        file.close();
        // The guard also runs when a failed check returns early, since a file left behind would
        // break the first block on the next run. It is declared before the fixture and so removes
        // the file after the fixture is gone.
        const auto removeFile = qScopeGuard([&] { QFile::remove(path); });
        PluginFixture fixture;
        const lang::ControlsLocalizer &localizer = fixture.dataModule().cxLocalizer;
        QVERIFY(localizer.active());
        QCOMPARE(localizer.language(), 1);
        QCOMPARE(localizer.text("DateEditToday", "Today"), QString("Hoje"));
    }

    void unloadComplainsOnlyWithoutRelease()
    {
        PluginFixture fixture;
        // The check returns the complaint while release has not been called and an empty text once
        // it has.
        QCOMPARE(plugin::unloadCheck(), QString(plugin::kMissingFinalizeText));
        plugin::release();
        QCOMPARE(plugin::unloadCheck(), QString());
    }

    void releaseLeavesTheHostConnectionUsable()
    {
        PluginFixture fixture;
        plugin::synchronise(fixture.host->handle());
        // The names are compared in order, so a new long-lived object has to be added here at its
        // place.
        QCOMPARE(plugin::longLivedObjectNames(), (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report", "F_Erro", "DataModule_Library"}));
        plugin::release();
        QVERIFY(!plugin::DataModule_Library);
        // Releasing lets go of the adopted handle without closing it: the host stays connected and
        // can still run a query.
        QCOMPARE(fixture.host->state(), State::OwnConnection);
        QCOMPARE(fixture.scalar("select count(*) from orvel.orvel_session"), 0.0);
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
