// The exports in any order, as a careless or hostile host may call them: each order runs in a host
// process of its own (lifecycle-host), so that a crash shows as a failed row, not a lost suite.
#include <QProcess>
#include <QTest>

class TestLifecycle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exportsInAnyOrder_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("outcomes"); // one per step, then the host's own connection
        const QString synced = "ok language 3";
        // A null handle: the plug-in reads the session table through a login of its own.
        const QString nullHandle = "ok";
        QTest::newRow("the expected order") << "load,sync,open,exit,unload"
                                            << QStringList{"ok", synced, "ok", "ok", "ok", "ok"};
        QTest::newRow("sync after exit") << "load,sync,exit,sync,exit"
                                         << QStringList{"ok", synced, "ok", synced, "ok", "ok"};
        QTest::newRow("open after exit") << "load,sync,exit,open,exit"
                                         << QStringList{"ok", synced, "ok", "ok", "ok", "ok"};
        QTest::newRow("exit twice") << "load,sync,exit,exit,unload" << QStringList{"ok", synced, "ok", "ok", "ok", "ok"};
        QTest::newRow("exit before sync, then open")
            << "load,exit,open,exit" << QStringList{"ok", "ok", "ok", "ok", "ok"};
        QTest::newRow("open before sync") << "load,open,sync,open,exit"
                                          << QStringList{"ok", "ok", synced, "ok", "ok", "ok"};
        QTest::newRow("unload, load again, sync")
            << "load,sync,open,exit,unload,load,sync,open,exit,unload"
            << QStringList{"ok", synced, "ok", "ok", "ok", "ok", synced, "ok", "ok", "ok", "ok"};
        QTest::newRow("unload without exit, load again")
            << "load,sync,unload,load,sync,open,exit,unload"
            << QStringList{"ok", synced, "ok", "ok", synced, "ok", "ok", "ok", "ok"};
        QTest::newRow("three loads, exit twice in the middle")
            << "load,unload,load,sync,exit,exit,unload,load,sync,unload"
            << QStringList{"ok", "ok", "ok", synced, "ok", "ok", "ok", "ok", synced, "ok", "ok"};
        QTest::newRow("null handle") << "load,nullsync,sync,exit"
                                     << QStringList{"ok", nullHandle, synced, "ok", "ok"};
        QTest::newRow("null handle after exit")
            << "load,sync,exit,nullsync,sync,exit"
            << QStringList{"ok", synced, "ok", nullHandle, synced, "ok", "ok"};
    }

    void exportsInAnyOrder()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, outcomes);
        QProcess host;
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        host.start(LIFECYCLE_HOST, {steps});
        QVERIFY2(host.waitForFinished(120000), "the host did not finish");
        QCOMPARE(host.exitStatus(), QProcess::NormalExit); // a crash fails here
        QCOMPARE(host.exitCode(), 0);
        const QStringList names = (steps + ",host").split(',');
        QStringList expected;
        for (qsizetype i = 0; i < names.size(); ++i)
            expected << names[i] + ": " + outcomes.value(i);
        const QStringList printed = QString::fromUtf8(host.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(printed, expected);
    }
};

QTEST_GUILESS_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
