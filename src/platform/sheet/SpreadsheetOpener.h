#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace sheet {

// Where a written spreadsheet is opened for the user, tried in order: the desktop's application
// for the file's type (the opener programs, e.g. xdg-open, which tell by their exit code whether
// they found one), then a spreadsheet program started directly with the file. Programs are looked
// up on the PATH and started with an argument list, never through a shell.
struct OpenerChain
{
    QStringList desktopOpeners;
    QStringList spreadsheetPrograms;

    // xdg-open; then soffice, libreoffice.
    static OpenerChain standard();
};

// Opens the file (made absolute, so it never reads as an option) without waiting for any program.
// onFailure runs when no step could open it: at once when no program of the chain is on the PATH,
// or later, from the event loop, when the desktop opener reports that it failed and no spreadsheet
// program can be started. It runs at most once.
void openSpreadsheet(const QString &file, std::function<void()> onFailure, const OpenerChain &chain = OpenerChain::standard());

} // namespace sheet
