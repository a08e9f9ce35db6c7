// The output file's own rules: stale temporaries of killed writers cleaned, a full disk named as
// such, the replaced file's mode and owner kept.
#include "platform/files/OutputError.h"
#include "platform/files/OutputFile.h"
#include "platform/files/OutputTarget.h"
#include "platform/files/SmallFileSystem.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The id of a process that has ended (and been reaped).
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

class TestOutputFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A writer killed during its save leaves ".NAME~r206-PID-RANDOM.tmp": the next save of the same
    // target removes those whose process is gone, and nothing else.
    void staleTemporariesOfEndedWritersGo()
    {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QString target = folder.filePath("report.pdf");
        const QString ended = QString::number(endedProcess());
        const QString running = QString::number(::getppid());
        const QStringList stale{".report.pdf~r206-" + ended + "-0badc0de.tmp"};
        const QStringList kept{
            ".report.pdf~r206-" + running + "-0badc0de.tmp", // its writer may still be at it
            ".other.pdf~r206-" + ended + "-0badc0de.tmp",    // another target's
            ".report.pdf~r206-" + ended + "-nothex.tmp.x",   // not a name the writer makes
            ".report.pdf.tmp",
        };
        for (const QString &name : stale + kept)
            QVERIFY(writeFile(folder.filePath(name), "half a file"));
        QVERIFY(::mkdir(QFile::encodeName(folder.filePath(".report.pdf~r206-" + ended + "-00000000.tmp")), 0755) == 0);

        files::OutputFile output(target);
        QVERIFY(output.temporaryPath().contains("/.report.pdf~r206-" + QString::number(::getpid()) + "-"));
        output.device().write("new");
        output.commit();

        QStringList expected = kept + QStringList{".report.pdf~r206-" + ended + "-00000000.tmp", "report.pdf"};
        expected.sort();
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), expected);
        QCOMPARE(readFile(target), QByteArray("new"));
    }

    // A full disk fails the save with the system's reason, and the old file stays whole.
    void fullDiskIsNamed()
    {
        QTemporaryDir dir;
        const QString mountPoint = dir.filePath("small");
        QVERIFY(QDir().mkpath(mountPoint));
        const QString answer = smallfs::inSmallFileSystem(mountPoint, [&] {
            const QString target = mountPoint + "/report.pdf";
            if (!writeFile(target, "previous"))
                return QStringLiteral("cannot write the old file");
            QString error = QStringLiteral("no error");
            try {
                files::OutputFile output(target);
                const QByteArray block(4096, 'x');
                for (int i = 0; i < 64; ++i)
                    output.device().write(block);
                output.commit();
            } catch (const files::OutputError &e) {
                error = e.message();
            }
            const QStringList left = QDir(mountPoint).entryList(QDir::Files | QDir::Hidden);
            return error + QStringLiteral(" | ") + QString::fromLatin1(readFile(target)) + QStringLiteral(" | ")
                + left.join(QLatin1Char(','));
        });
        if (answer.startsWith("SKIP: "))
            QSKIP(qPrintable(answer.mid(6)));
        const QStringList parts = answer.split(" | ");
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), QString("Cannot write '%1/report.pdf': No space left on device").arg(mountPoint));
        QCOMPARE(parts.at(1), QString("previous"));
        QCOMPARE(parts.at(2), QString("report.pdf"));
    }

    // The replaced file keeps its mode and, when the superuser saves it, its owner.
    void replacedFileKeepsModeAndOwner()
    {
        QTemporaryDir dir;
        const QString target = QDir(dir.path()).filePath("report.xlsx");
        QVERIFY(writeFile(target, "previous"));
        const QByteArray native = QFile::encodeName(target);
        QCOMPARE(::chmod(native.constData(), 0640), 0);
        const bool root = ::geteuid() == 0;
        if (root)
            QCOMPARE(::chown(native.constData(), 4321, 4322), 0);
        files::OutputFile output(target);
        output.device().write("new");
        output.commit();
        struct stat info;
        QCOMPARE(::stat(native.constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), 0640);
        if (root) {
            QCOMPARE(int(info.st_uid), 4321);
            QCOMPARE(int(info.st_gid), 4322);
        }
        QCOMPARE(readFile(target), QByteArray("new"));
    }

    // A target whose kind changes to a FIFO while the file is written is not replaced either.
    void fifoPutInPlaceMeanwhileIsKept()
    {
        QTemporaryDir dir;
        const QString target = QDir(dir.path()).filePath("report.pdf");
        files::OutputFile output(target);
        output.device().write("new");
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
        QVERIFY_THROWS_EXCEPTION(files::OutputError, output.commit());
        QVERIFY(QFileInfo(target).exists() && !QFileInfo(target).isFile());
    }
};

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_output_file.moc"
