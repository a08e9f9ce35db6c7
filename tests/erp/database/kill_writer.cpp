// kill_writer DIR BOXES KILL_AT
// Adds a shipment of BOXES boxes to the database in DIR and dies by SIGKILL just before its
// KILL_AT-th file write or removal (0: never). When it lives it prints the number of the first of
// them that belongs to the commit (the first that is not a rollback journal's write; every one
// when that cannot be told) and how many there were.
#include "erp/database/DevDatabase.h"
#include "platform/db/DatabaseError.h"

#include <QString>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

namespace {

long killAt = 0;
long operations = 0;
long commitStart = 0;

// Until the commit, a transaction in rollback-journal mode writes only its journals.
bool isJournal(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t size = readlink(link, target, sizeof target);
    return size > 0 && std::string_view(target, size_t(size)).ends_with("-journal");
}

void countOne(bool journal)
{
    if (++operations == killAt)
        std::raise(SIGKILL);
    if (commitStart == 0 && !journal)
        commitStart = operations;
}

using WriteCall = ssize_t (*)(int, const void *, size_t);
using PositionedWriteCall = ssize_t (*)(int, const void *, size_t, off_t);
using UnlinkCall = int (*)(const char *);
using TruncateCall = int (*)(int, off_t);

WriteCall realWrite;
PositionedWriteCall realPwrite, realPwrite64;
UnlinkCall realUnlink;
TruncateCall realTruncate;

ssize_t countedWrite(int fd, const void *data, size_t size)
{
    countOne(isJournal(fd));
    return realWrite(fd, data, size);
}
ssize_t countedPwrite(int fd, const void *data, size_t size, off_t offset)
{
    countOne(isJournal(fd));
    return realPwrite(fd, data, size, offset);
}
ssize_t countedPwrite64(int fd, const void *data, size_t size, off_t offset)
{
    countOne(isJournal(fd));
    return realPwrite64(fd, data, size, offset);
}
int countedUnlink(const char *path)
{
    countOne(false);
    return realUnlink(path);
}
int countedTruncate(int fd, off_t size)
{
    countOne(isJournal(fd));
    return realTruncate(fd, size);
}

// SQLite's unix VFS lets a program replace the system calls it makes.
template <typename Call> void replace(sqlite3_vfs *vfs, const char *name, Call &real, Call counted)
{
    real = reinterpret_cast<Call>(vfs->xGetSystemCall(vfs, name));
    if (real)
        vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(counted));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kill_writer DIR BOXES KILL_AT\n");
        return 2;
    }
    killAt = std::atol(argv[3]);
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    replace(vfs, "write", realWrite, &countedWrite);
    replace(vfs, "pwrite", realPwrite, &countedPwrite);
    replace(vfs, "pwrite64", realPwrite64, &countedPwrite64);
    replace(vfs, "unlink", realUnlink, &countedUnlink);
    replace(vfs, "ftruncate", realTruncate, &countedTruncate);
    try {
        erp::generateShipment(QString::fromLocal8Bit(argv[1]), std::atoi(argv[2]), 1);
    } catch (const db::DatabaseError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    std::printf("%ld %ld\n", commitStart, operations);
    return 0;
}
