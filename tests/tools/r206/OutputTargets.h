#pragma once

// The places an output command may be pointed at (--out), made in a fresh folder, and what must
// become of each: the file at the end of a chain of links written, everything that is not a
// regular file or may not be written refused and left exactly as it was, no temporary left behind.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace outputtargets {

inline void addColumns()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal"); // empty: the command writes the file at the chain's end
    QTest::newRow("regular file") << "regular" << "";
    QTest::newRow("chain of links across folders") << "chain" << "";
    QTest::newRow("link to a file not there yet") << "dangling" << "";
    QTest::newRow("FIFO") << "fifo" << "is a FIFO";
    QTest::newRow("link to a FIFO") << "link-fifo" << "is a FIFO";
    // A node of the null device of our own, so that a fault could only ever replace that node.
    QTest::newRow("device node") << "device" << "is a device";
    QTest::newRow("link to a device node") << "link-device" << "is a device";
    QTest::newRow("read-only file") << "read-only" << "is read-only";
    QTest::newRow("link to a read-only file") << "link-read-only" << "is read-only";
    QTest::newRow("links in a loop") << "loop" << "Too many levels of symbolic links";
}

struct Target
{
    QString out;         // given as --out
    QString file;        // where the output must land (empty when refused)
    QStringList entries; // everything in the folder after the command, links as "name -> target"
};

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return true;
}

// Only root may make a device node.
inline bool needsRoot(const QString &kind)
{
    return kind == "device" || kind == "link-device";
}

// Makes the kind of target in dir; false when the machine cannot make it.
inline bool make(const QString &kind, const QDir &dir, Target &t)
{
    const auto link = [&](const char *target, const QString &name) {
        return ::symlink(target, QFile::encodeName(dir.filePath(name)).constData()) == 0;
    };
    t.out = dir.filePath("out");
    if (kind == "regular") {
        t.file = t.out;
        return writeFile(t.out, "previous");
    }
    if (kind == "chain") {
        t.file = dir.filePath("report");
        return writeFile(t.file, "previous") && dir.mkdir("sub") && link("second", "out") && link("sub/third", "second")
            && link("../report", "sub/third");
    }
    if (kind == "dangling") {
        t.file = dir.filePath("new");
        return link("new", "out");
    }
    if (kind == "fifo")
        return ::mkfifo(QFile::encodeName(t.out).constData(), 0644) == 0;
    if (kind == "link-fifo")
        return ::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0644) == 0 && link("fifo", "out");
    if (kind == "device")
        return ::mknod(QFile::encodeName(t.out).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (kind == "link-device")
        return ::mknod(QFile::encodeName(dir.filePath("null")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0
            && link("null", "out");
    if (kind == "read-only")
        return writeFile(t.out, "previous") && ::chmod(QFile::encodeName(t.out).constData(), 0444) == 0;
    if (kind == "link-read-only")
        return writeFile(dir.filePath("kept"), "previous")
            && ::chmod(QFile::encodeName(dir.filePath("kept")).constData(), 0444) == 0 && link("kept", "out");
    if (kind == "loop")
        return link("other", "out") && link("out", "other");
    return false;
}

// The folder's entries, recursively, each with its kind, link target, mode and (for files other than
// the written one) contents: what a refused command must leave unchanged.
inline QStringList describe(const QDir &dir, const QString &written, const QString &prefix = {})
{
    QStringList out;
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        struct stat info;
        if (::lstat(QFile::encodeName(entry.filePath()).constData(), &info) != 0)
            continue;
        QString line = prefix + entry.fileName() + QString(" mode %1").arg(info.st_mode, 0, 8);
        if (S_ISLNK(info.st_mode)) {
            line += " -> " + entry.symLinkTarget();
        } else if (S_ISDIR(info.st_mode)) {
            out << line;
            out << describe(QDir(entry.filePath()), written, prefix + entry.fileName() + "/");
            continue;
        } else if (S_ISREG(info.st_mode) && entry.absoluteFilePath() != QFileInfo(written).absoluteFilePath()) {
            QFile file(entry.filePath());
            if (file.open(QIODevice::ReadOnly))
                line += " holding " + QString::fromLatin1(file.readAll().left(40).toHex());
        }
        out << line;
    }
    return out;
}

} // namespace outputtargets
