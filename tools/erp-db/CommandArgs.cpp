#include "CommandArgs.h"

#include <QDir>

namespace erpdb {

namespace {

struct Options
{
    QStringList positional;
    QList<std::pair<QString, QString>> named; // --name value, in order
    bool ok = true;
    QString problem;
};

// "--name value" pairs for the names given; everything else is positional, and so is everything
// after "--" (a statement may start with a comment).
Options parse(const QStringList &args, const QStringList &names)
{
    Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--")) {
            options.positional << args.mid(i + 1);
            break;
        }
        if (arg.startsWith(QLatin1String("--")) && names.contains(arg.mid(2))) {
            if (i + 1 >= args.size()) {
                options.ok = false;
                options.problem = QStringLiteral("%1 needs a value").arg(arg);
                return options;
            }
            options.named.append({arg.mid(2), args.at(++i)});
        } else if (arg.startsWith(QLatin1String("--"))) {
            options.ok = false;
            options.problem = QStringLiteral("unknown option %1").arg(arg);
            return options;
        } else {
            options.positional << arg;
        }
    }
    return options;
}

// The same for a command that takes `count` positional arguments; `countProblem` when it gets others.
Options parse(const QStringList &args, const QStringList &names, qsizetype count, const QString &countProblem)
{
    Options options = parse(args, names);
    if (options.ok && options.positional.size() != count) {
        options.ok = false;
        options.problem = countProblem;
    }
    return options;
}

std::optional<QString> lastValue(const Options &options, const QString &name)
{
    std::optional<QString> value;
    for (const auto &[key, text] : options.named)
        if (key == name)
            value = text;
    return value;
}

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QString parseInit(const QStringList &args, InitArgs &init)
{
    const Options options = parse(args, {QStringLiteral("seed"), QStringLiteral("server"), QStringLiteral("database"),
                                            QStringLiteral("alias"), QStringLiteral("from")});
    if (!options.ok)
        return options.problem;
    init.seedName = lastValue(options, QStringLiteral("seed")).value_or(QStringLiteral("demo"));
    if (init.seedName != QLatin1String("demo") && init.seedName != QLatin1String("none"))
        return QStringLiteral("--seed is demo or none");
    init.server = lastValue(options, QStringLiteral("server"));
    if (init.server) {
        if (!options.positional.isEmpty())
            return QStringLiteral("init --server takes no folder");
        if (const std::optional<QString> text = lastValue(options, QStringLiteral("from")))
            init.from = QDir(*text).absolutePath();
        init.database = lastValue(options, QStringLiteral("database")).value_or(QStringLiteral("r206"));
        init.alias = lastValue(options, QStringLiteral("alias")).value_or(QStringLiteral("ORVEL_PG"));
        return {};
    }
    for (const char *serverOnly : {"database", "alias", "from"})
        if (lastValue(options, QLatin1String(serverOnly)))
            return QStringLiteral("--%1 goes with --server").arg(QLatin1String(serverOnly));
    if (options.positional.size() != 1)
        return QStringLiteral("init takes one folder");
    init.dir = QDir(options.positional.first()).absolutePath();
    return {};
}

QString parseGenerate(const QStringList &args, GenerateArgs &generate)
{
    const Options options = parse(args, {QStringLiteral("boxes"), QStringLiteral("company"), QStringLiteral("shipments")},
        1, QStringLiteral("generate takes one folder"));
    if (!options.ok)
        return options.problem;
    const std::optional<QString> shipmentsText = lastValue(options, QStringLiteral("shipments"));
    if (shipmentsText) {
        const std::optional<int> shipments = wholeNumber(*shipmentsText);
        if (!shipments || *shipments < 1)
            return QStringLiteral("--shipments needs a whole number of at least 1");
        generate.bulk.shipments = *shipments;
    }
    // One shipment needs its size; many take the default size unless told.
    const std::optional<QString> boxesText = lastValue(options, QStringLiteral("boxes"));
    if (boxesText || !shipmentsText) {
        const std::optional<int> boxes = wholeNumber(boxesText.value_or(QString()));
        if (!boxes || *boxes < 1)
            return QStringLiteral("--boxes needs a whole number of at least 1");
        generate.bulk.boxes = *boxes;
    }
    if (const std::optional<QString> text = lastValue(options, QStringLiteral("company"))) {
        generate.bulk.company = wholeNumber(*text);
        if (!generate.bulk.company)
            return QStringLiteral("--company needs a whole number");
    }
    generate.place = options.positional.first();
    return {};
}

QString parseStatement(const QStringList &args, Statement &statement)
{
    const Options options = parse(args, {QStringLiteral("param"), QStringLiteral("company")}, 2,
        QStringLiteral("sql takes a folder and one statement"));
    if (!options.ok)
        return options.problem;
    if (const std::optional<QString> text = lastValue(options, QStringLiteral("company"))) {
        if (!wholeNumber(*text))
            return QStringLiteral("--company needs a whole number");
        statement.defaultCompany = *text;
    }
    for (const auto &[key, text] : options.named) {
        if (key != QLatin1String("param"))
            continue;
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return QStringLiteral("--param needs NAME=VALUE");
        statement.bindings.append({text.left(equals), text.mid(equals + 1)});
    }
    statement.place = options.positional.at(0);
    statement.text = options.positional.at(1);
    return {};
}

} // namespace erpdb
