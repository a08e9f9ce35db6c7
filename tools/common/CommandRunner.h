#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <utility>

namespace db {
class Database;
}

// The frame every command of the command-line tools shares. Exit statuses: 0 done, 1 failed (the
// reason on standard error), 2 wrong usage (the problem and the usage on standard error).
namespace toolframe {

struct Streams
{
    QTextStream &out;
    QTextStream &err;
};

// What a tool says of itself: its name opens its own messages; its usage follows a wrong call.
struct Tool
{
    QString name;
    QString usage;
};

// `problem` is what reading the arguments found wrong, empty when nothing; only then does `run` do
// the work, whose exit status it returns. A database error is said in the database's words (a
// cancel, by Ctrl+C, is left for the tool's main to say); a settings error, or any other, after the
// tool's name.
int runCommand(const Tool &tool, Streams io, const QString &problem, const std::function<int()> &run);

// The tool's commands by name. The first argument picks one and the rest go to it; "help" and
// "--help" print the usage on standard output, anything else prints it as a wrong call.
using CommandFunction = std::function<int(const QStringList &args, Streams io)>;
using Commands = QList<std::pair<QString, CommandFunction>>;
int dispatch(const Tool &tool, const Commands &commands, const QStringList &arguments, Streams io);

// Sets `database` up to log in as the plug-in's own connection does, on PLACE (a development database
// folder or an alias of the installation settings), with the installation's user, passwords and the
// after-connect sequence for `defaultCompany`. Throws SettingsError when the settings cannot be read.
void connectAsPlugin(db::Database &database, const QString &place, const QString &defaultCompany);

} // namespace toolframe
