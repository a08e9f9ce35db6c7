#pragma once

// A print system of the test's own: cupsd started on a private folder and socket (never the machine's
// configuration or service), with three raw queues whose backend writes each job's document as
// job-N.pdf into outputDir(): "r206-pdf" (the default, idle), "r206-parada" (stopped) and
// "r206-recusa" (refusing jobs). The process's CUPS_SERVER points at it while it runs.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateCups
{
public:
    PrivateCups() = default;
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    // Starts cupsd and waits until it answers. Returns the problem, empty when it runs.
    QString start();
    QString socket() const { return m_dir.filePath(QStringLiteral("cups.sock")); }
    QString outputDir() const { return m_dir.filePath(QStringLiteral("out")); }
    // The document of job `job` once the backend has written it; empty after `msecs` without it.
    QString waitForJob(int job, int msecs = 30000) const;
    // The documents of the jobs written so far, oldest first, once there are `count`; what there is
    // after `msecs` otherwise.
    QStringList waitForJobs(int count, int msecs = 30000) const;
    // What the backend was told of job `job` (copies=, title=, options= lines).
    QString jobInfo(int job) const;
    // The scheduler's error log, for failure messages.
    QString log() const;

private:
    QTemporaryDir m_dir;
    QProcess m_cupsd;
};
