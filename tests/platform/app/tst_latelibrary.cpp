// Libraries opened at their first use: a function found is the real one; a library or a function
// that is not there is an error that names it, raised at that use and not before.
#include "platform/app/LateLibrary.h"

#include <QTest>
#include <cstring>

namespace {
#define LIBC_FUNCTIONS(X) X(strlen)
R206_LATE_FUNCTIONS(Libc, libc, QStringLiteral("libc.so.6"), LIBC_FUNCTIONS)
} // namespace

class TestLateLibrary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void foundFunctionIsTheLibrarys() { QCOMPARE(libc().strlen("four"), std::size_t(4)); }

    void missingPiecesAreNamedAtTheirUse_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("named");
        QTest::newRow("no such library") << "libr206-no-such-library.so.9" << "strlen" << "libr206-no-such-library.so.9";
        QTest::newRow("no such function") << "libc.so.6" << "r206_no_such_function" << "r206_no_such_function";
    }

    void missingPiecesAreNamedAtTheirUse()
    {
        QFETCH(QString, library);
        QFETCH(QString, function);
        QFETCH(QString, named);
        app::LateLibrary late(library); // nothing is opened yet
        try {
            late.resolve<decltype(::strlen)>(function.toUtf8().constData());
            QFAIL("resolved what is not there");
        } catch (const std::runtime_error &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(named), error.what());
        }
    }
};

QTEST_GUILESS_MAIN(TestLateLibrary)
#include "tst_latelibrary.moc"
