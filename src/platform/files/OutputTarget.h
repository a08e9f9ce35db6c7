#pragma once

#include <QString>

// Where an output file goes, decided before anything is written.
namespace files {

// The path at the end of the whole chain of symbolic links that starts at `path` (absolute; the
// path itself when it is no link). Throws OutputError for a chain that loops or is too long.
QString resolvedOutputPath(const QString &path);

// Checks the resolved path as a place to write a new file into: it may be missing (its folder must
// exist) or a regular file that may be written. Anything else (a folder, a FIFO, a device, a socket)
// is refused, never replaced, as is a read-only file, even for a user whose rights would override
// its mode. Throws OutputError naming `shownName` and why.
void checkOutputTarget(const QString &resolved, const QString &shownName);

// The temporaries of a target are ".NAME~r206-PID-RANDOM.tmp" beside it. Removes those left by
// processes that no longer run (a writer killed during its save); only regular files of this user.
// Returns how many were removed.
int removeStaleTemporaries(const QString &resolved);

// The name of a new temporary for the target, for the running process.
QString temporaryNameFor(const QString &resolved, quint32 random);

// The system's text for an error number ("No space left on device").
QString systemErrorText(int error);

} // namespace files
