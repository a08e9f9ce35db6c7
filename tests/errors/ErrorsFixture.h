#pragma once

// The error handling over a fresh in-memory development database named "Data_Base", reached through
// a driver that records every statement and can be told to fail the ones holding a given text.

#include "support/ModalDriver.h"
#include "support/TestDatabase.h"

#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Driver.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QEvent>
#include <memory>

class SpyDriver : public db::Driver
{
public:
    QStringList statements;
    QString failWhenContains; // empty: nothing fails
    QString failure = QStringLiteral("ORA-03113: end-of-file on communication channel");

    static SpyDriver &instance()
    {
        static const std::shared_ptr<SpyDriver> driver = [] {
            auto d = std::make_shared<SpyDriver>();
            db::registerDriver(d);
            return d;
        }();
        return *driver;
    }

    QString name() const override { return QStringLiteral("SPY"); }

    std::unique_ptr<db::DriverConnection> connect(const db::ParamList &params) override
    {
        return std::make_unique<Connection>(*this, db::findDriver(QStringLiteral("ORACLE"))->connect(params));
    }

    // The statements of the error handling, in the order they ran.
    QStringList handlerStatements() const
    {
        QStringList picked;
        for (const QString &s : statements)
            if (s.contains(QLatin1String("INCONSISTENCIA"), Qt::CaseInsensitive)
                || s.contains(QLatin1String("mensagem_erro")))
                picked << s;
        return picked;
    }

private:
    class Connection : public db::DriverConnection
    {
    public:
        Connection(SpyDriver &spy, std::unique_ptr<db::DriverConnection> inner) : m_spy(spy), m_inner(std::move(inner))
        { }
        db::ResultSet execute(const QString &sql, const db::Bindings &bindings) override
        {
            m_spy.statements << sql;
            if (!m_spy.failWhenContains.isEmpty() && sql.contains(m_spy.failWhenContains, Qt::CaseInsensitive))
                db::raiseOracleMessage(m_spy.failure);
            return m_inner->execute(sql, bindings);
        }

    private:
        SpyDriver &m_spy;
        std::unique_ptr<db::DriverConnection> m_inner;
    };
};

struct ErrorsFixture
{
    db::Database database;
    SpyDriver &spy = SpyDriver::instance();

    explicit ErrorsFixture(erp::TestDatabaseOptions options = {})
    {
        database.setDatabaseName(QStringLiteral("Data_Base"));
        options.fixtures.prepend(QStringLiteral(
            "INSERT INTO orvel_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Frigorífico Modelo Ltda');"
            "INSERT INTO orvel.mensagem_erro (codigo_erro, mensagem) VALUES ('ORV-0042', 'Linha um' || char(10) || "
            "'Linha dois');"));
        erp::openTestDatabase(database, options);
        // Again through the spy: the in-memory database is built anew on the new connection.
        database.close();
        database.setDriverName(QStringLiteral("SPY"));
        database.open();
        spy.statements.clear();
        spy.failWhenContains.clear();
    }

    ~ErrorsFixture()
    {
        spy.failWhenContains.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app::Application::shutdown();
    }

    // Runs a statement on Data_Base as the plug-in sends it.
    void run(const QString &sql)
    {
        db::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.sql() << sql;
        query.execSql();
    }

    double scalar(const QString &sql)
    {
        db::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.sql() << sql;
        query.open();
        return query.field(0).asFloat();
    }

    int tableRows()
    {
        return int(scalar(QStringLiteral("select count(*) from orvel_fis.inconsistencia_contabilizacao")));
    }

    // Has the session's package gather `count` inconsistencies, as the accounting would.
    void gather(int count, const QString &description = QStringLiteral("Conta contábil não parametrizada"))
    {
        for (int i = 0; i < count; ++i)
            run(QStringLiteral("BEGIN ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.adiciona_inconsistencia(1, NULL, %1, "
                               "'NF-e Saída', '%2/1', '%3'); END;")
                    .arg(i + 1)
                    .arg(100 + i)
                    .arg(description));
    }

    // What the accounting raises: the session's package gathers one more and the error carries CTB_ONLINE.
    db::DatabaseError raiseAccountingError()
    {
        try {
            run(QStringLiteral("BEGIN ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.teste_ctb_online; END;"));
        } catch (const db::DatabaseError &error) {
            return error;
        }
        qFatal("the accounting routine did not raise");
    }
};
