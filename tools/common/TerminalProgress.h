#pragma once

#include "platform/db/LongWork.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdio>

namespace tools {

// The exit status of a tool stopped by Ctrl+C, as a shell reports a process killed by SIGINT.
inline constexpr int interruptedStatus = 130;

// The progress of a command-line tool's long work, and its Ctrl+C. While it lives it is the thread's
// work watcher. When `stream` is a terminal it keeps one line there up to date (what is being done,
// a bar when the total is known, the time spent), cleared when the work pauses or it ends; otherwise it
// writes nothing. SIGINT asks the work to stop: the work ends with the cancel error, and the files it
// was writing beside their targets are removed by their owners; the tool then exits with
// interruptedStatus. A second Ctrl+C ends the process at once.
class TerminalProgress : public db::WorkWatcher
{
public:
    explicit TerminalProgress(std::FILE *stream = stderr);
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress &) = delete;
    TerminalProgress &operator=(const TerminalProgress &) = delete;

    bool keepGoing(const char *what, qint64 done, qint64 total) override;
    void setPaused(bool paused) override;

    bool drawing() const { return m_drawing; }
    // Whether Ctrl+C was pressed while it lived.
    static bool interrupted();

    // The line for a step: "what [#####-----]  45%  3,2 s" (no bar when the total is unknown), at
    // most `width` characters.
    static QString line(const QString &what, qint64 done, qint64 total, qint64 elapsedMs, int width);

private:
    void draw(const QString &text);
    void clear();

    std::FILE *m_stream;
    bool m_drawing;
    bool m_shown = false;
    bool m_paused = false;
    QElapsedTimer m_clock;
    qint64 m_lastDraw = -1;
    db::WatchedWork m_watching{this};
};

} // namespace tools
