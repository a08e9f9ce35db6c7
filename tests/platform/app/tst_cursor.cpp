#include "platform/app/Application.h"
#include "platform/app/Cursor.h"
#include "platform/app/Guard.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTest>
#include <stdexcept>

using app::Cursor;

namespace {

constexpr int noOverride = -1;

enum class Ending { Normal, Exception, SilentAbort };

// The shape on top of the override stack, or noOverride.
int overrideShape()
{
    if (const QCursor *cursor = QGuiApplication::overrideCursor())
        return cursor->shape();
    return noOverride;
}

} // namespace

class CursorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void cursorsShowAsOverrides_data();
    void cursorsShowAsOverrides();
    void defaultLeavesOthersOverrides();
    void scopedCursorEndsOnEveryPath_data();
    void scopedCursorEndsOnEveryPath();
};

void CursorTest::cleanup()
{
    app::Application::shutdown();
    app::setScreenCursor(Cursor::Default);
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void CursorTest::cursorsShowAsOverrides_data()
{
    // Each row sets a sequence of cursors; the last one decides what shows.
    QTest::addColumn<QList<Cursor>>("sequence");
    QTest::addColumn<int>("shape");
    QTest::newRow("hourglass") << QList<Cursor>{Cursor::HourGlass} << int(Qt::WaitCursor);
    QTest::newRow("sql wait") << QList<Cursor>{Cursor::SQLWait} << int(Qt::BusyCursor);
    QTest::newRow("default") << QList<Cursor>{Cursor::Default} << noOverride;
    QTest::newRow("hourglass then sql wait")
        << QList<Cursor>{Cursor::HourGlass, Cursor::SQLWait} << int(Qt::BusyCursor);
    QTest::newRow("switching then default leaves nothing")
        << QList<Cursor>{Cursor::HourGlass, Cursor::SQLWait, Cursor::HourGlass, Cursor::Default} << noOverride;
    QTest::newRow("set twice then default leaves nothing")
        << QList<Cursor>{Cursor::HourGlass, Cursor::HourGlass, Cursor::Default} << noOverride;
}

void CursorTest::cursorsShowAsOverrides()
{
    QFETCH(QList<Cursor>, sequence);
    QFETCH(int, shape);
    for (const Cursor cursor : sequence)
        app::setScreenCursor(cursor);
    QCOMPARE(app::screenCursor(), sequence.last());
    QCOMPARE(overrideShape(), shape);
}

void CursorTest::defaultLeavesOthersOverrides()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    app::setScreenCursor(Cursor::HourGlass);
    app::setScreenCursor(Cursor::SQLWait);
    app::setScreenCursor(Cursor::Default);
    QCOMPARE(overrideShape(), int(Qt::CrossCursor));
}

void CursorTest::scopedCursorEndsOnEveryPath_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::newRow("normal end") << Ending::Normal;
    QTest::newRow("exception") << Ending::Exception;
    QTest::newRow("silent abort in a handler") << Ending::SilentAbort;
}

void CursorTest::scopedCursorEndsOnEveryPath()
{
    QFETCH(Ending, ending);
    int inside = noOverride;
    auto action = [&] {
        app::ScopedCursor busy(Cursor::SQLWait);
        inside = overrideShape();
        if (ending == Ending::Exception)
            throw std::runtime_error("falha na consulta");
        if (ending == Ending::SilentAbort)
            app::silentAbort();
    };
    if (ending == Ending::SilentAbort) {
        QStringList reported;
        app::Application::instance().setExceptionHandler(
            [&](const std::exception &error) { reported << QString::fromUtf8(error.what()); });
        app::guard(action);
        QCOMPARE(reported, QStringList());
    } else {
        try {
            action();
        } catch (const std::runtime_error &) {
        }
    }
    QCOMPARE(inside, int(Qt::BusyCursor));
    QCOMPARE(app::screenCursor(), Cursor::Default);
    QCOMPARE(overrideShape(), noOverride);
}

QTEST_MAIN(CursorTest)
#include "tst_cursor.moc"
