#pragma once

// The R206 window over a fresh in-memory database (shipments.sql and window.sql) as "Data_Base",
// with a fifth-generation search dialog of its own. The database's driver can be told to
// drop the connection in the middle of the main query.

#include "framework/NumEdit.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Driver.h"
#include "platform/format/FormatSettings.h"
#include "reports/r206/RRelatorioEmbarqueRastreabilidade_v2.h"
#include "search/PesquisaGlobal5.h"
#include "support/TestDatabase.h"

#include <QTest>
#include <memory>

// A connection of the embedded driver that, once the line is down, fails every statement as Oracle
// does when the server goes away: the statement running then with ORA-03113, the next ones with
// ORA-03114, until the line is back.
class DroppingDriver : public db::Driver
{
public:
    enum class Line { Up, DropsAtMainQuery, Down };
    static Line &line()
    {
        static Line state = Line::Up;
        return state;
    }

    QString name() const override { return "DROPPING"; }
    std::unique_ptr<db::DriverConnection> connect(const db::ParamList &params) override
    {
        return std::make_unique<Connection>(db::findDriver("ORACLE")->connect(params));
    }

private:
    class Connection : public db::DriverConnection
    {
    public:
        explicit Connection(std::unique_ptr<db::DriverConnection> inner) : m_inner(std::move(inner)) { }
        db::ResultSet execute(const QString &sql, const db::Bindings &bindings) override
        {
            if (line() == Line::DropsAtMainQuery && sql.contains("PGR#8562")) {
                line() = Line::Down;
                db::raiseOracleError(3113, "end-of-file on communication channel");
            }
            if (line() == Line::Down)
                db::raiseOracleError(3114, "not connected to ORACLE");
            return m_inner->execute(sql, bindings);
        }

    private:
        std::unique_ptr<db::DriverConnection> m_inner;
    };
};

struct WindowFixture
{
    using Window = r206::TF_RRelatorioEmbarqueRastreabilidade_v2;

    db::Database database;
    std::unique_ptr<search::TF_PesquisaGlobal5> search;
    std::unique_ptr<Window> window;

    explicit WindowFixture(const QString &defaultCompany = "1")
    {
        static const bool once = [] {
            erp::installDevelopmentDatabase();
            db::registerDriver(std::make_shared<DroppingDriver>());
            return true;
        }();
        Q_UNUSED(once)
        format::current() = format::FormatSettings{}; // Brazilian separators, dd/mm/yyyy
        DroppingDriver::line() = DroppingDriver::Line::Up;
        database.setDatabaseName("Data_Base");
        database.setDriverName("DROPPING");
        erp::TestDatabaseOptions options;
        options.fixtures << erp::readFixture(R206_FIXTURE) << erp::readFixture(R206_WINDOW_FIXTURE);
        options.defaultCompany = defaultCompany;
        options.grantAllCompanies = false; // the fixture says which companies the user sees
        erp::openTestDatabase(database, options);
        search = framework::makeForm<search::TF_PesquisaGlobal5>();
        window = framework::makeForm<Window>();
        window->setPesquisa(search.get());
    }

    ~WindowFixture()
    {
        window.reset();
        search.reset();
    }

    bool show()
    {
        window->show();
        return QTest::qWaitForWindowActive(window.get());
    }

    // Types into the shipment field and leaves it with Tab.
    void typeRomaneio(const QString &text)
    {
        window->edRomaneio->setFocus();
        window->edRomaneio->selectAll();
        QTest::keyClicks(window->edRomaneio, text);
        QTest::keyClick(window->edRomaneio, Qt::Key_Tab);
    }
};
