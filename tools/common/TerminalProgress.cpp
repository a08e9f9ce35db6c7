#include "TerminalProgress.h"

#include <QLocale>
#include <algorithm>
#include <csignal>
#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace tools {

namespace {

volatile std::sig_atomic_t ctrlC = 0;

extern "C" void onInterrupt(int)
{
    if (ctrlC) {
        // Asked twice: the work does not stop, so stop the process.
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
        return;
    }
    ctrlC = 1;
}

// The line is redrawn this often at most.
constexpr qint64 drawEveryMs = 100;
constexpr int lineWidth = 79;
constexpr int barWidth = 24;

using Handler = void (*)(int);
Handler previousHandler = SIG_DFL;

} // namespace

TerminalProgress::TerminalProgress(std::FILE *stream) : m_stream(stream), m_drawing(isatty(fileno(stream)) == 1)
{
    m_clock.start();
    ctrlC = 0;
    previousHandler = std::signal(SIGINT, onInterrupt);
}

TerminalProgress::~TerminalProgress()
{
    clear();
    std::signal(SIGINT, previousHandler == SIG_ERR ? SIG_DFL : previousHandler);
}

bool TerminalProgress::interrupted()
{
    return ctrlC != 0;
}

bool TerminalProgress::keepGoing(const char *what, qint64 done, qint64 total)
{
    if (ctrlC)
        return m_paused; // a paused piece of work goes out whole
    if (!m_drawing || m_paused)
        return true;
    const qint64 now = m_clock.elapsed();
    if (m_lastDraw >= 0 && now - m_lastDraw < drawEveryMs)
        return true;
    m_lastDraw = now;
    draw(line(db::describeWork(what, done, total), done, total, now, lineWidth));
    return true;
}

void TerminalProgress::setPaused(bool paused)
{
    m_paused = paused;
    if (paused)
        clear();
}

QString TerminalProgress::line(const QString &what, qint64 done, qint64 total, qint64 elapsedMs, int width)
{
    const QString time = QLocale().toString(double(elapsedMs) / 1000, 'f', 1) + QStringLiteral(" s");
    QString tail;
    if (total > 0) {
        const qint64 part = std::clamp<qint64>(done, 0, total);
        const int filled = int(part * barWidth / total);
        tail = QStringLiteral(" [") + QString(filled, QLatin1Char('#')) + QString(barWidth - filled, QLatin1Char('-'))
            + QStringLiteral("] ") + QStringLiteral("%1%").arg(part * 100 / total, 3) + QLatin1Char(' ');
    } else {
        tail = QStringLiteral(" ");
    }
    tail += time;
    const int room = std::max(0, width - int(tail.size()));
    QString head = what.size() > room ? what.left(std::max(0, room - 3)) + QStringLiteral("...") : what;
    return (head + tail).left(width);
}

void TerminalProgress::draw(const QString &text)
{
    // Back to the line's start, the old text erased.
    const QByteArray bytes = "\r\033[K" + text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), m_stream);
    std::fflush(m_stream);
    m_shown = true;
}

void TerminalProgress::clear()
{
    if (!m_shown)
        return;
    std::fputs("\r\033[K", m_stream);
    std::fflush(m_stream);
    m_shown = false;
    m_lastDraw = -1;
}

} // namespace tools
