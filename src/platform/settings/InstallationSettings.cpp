#include "InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace settings {

namespace {

// Constant-initialised: the plug-in reads settings from its load-time start-up, before dynamic
// initialisers of other translation units may have run.
constexpr QLatin1StringView databaseSection("database");
constexpr QLatin1StringView aliasesSection("aliases");

std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

QString InstallationSettings::defaultPath()
{
    const QString fromEnvironment = qEnvironmentVariable("R206_SETTINGS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/r206/settings.ini");
}

InstallationSettings InstallationSettings::load(const QString &path)
{
    InstallationSettings result;
    QFile file(path);
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsError(QStringLiteral("Cannot read the settings file %1").arg(path));
    return parse(file.readAll());
}

InstallationSettings InstallationSettings::parse(const QByteArray &content)
{
    InstallationSettings result;
    const QString text = QString::fromUtf8(content);

    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (section == databaseSection) {
            const QString name = key.toLower();
            if (name == QLatin1String("server_alias"))
                result.serverAlias = value;
            else if (name == QLatin1String("user"))
                result.userName = value;
            else if (name == QLatin1String("password"))
                result.password = value;
            else if (name == QLatin1String("role_password"))
                result.rolePassword = value;
            else if (name == QLatin1String("clock_offset_seconds"))
                result.clockOffsetSeconds = wholeNumber(value).value_or(0);
            else
                result.m_otherDatabaseKeys.append({key, value});
        } else if (section == aliasesSection) {
            if (!result.m_aliases.contains(key.toUpper()))
                result.setAliasFolder(key, value);
        } else {
            auto it = std::find_if(result.m_otherSections.begin(), result.m_otherSections.end(),
                [&](const auto &entry) { return entry.first == section; });
            if (it == result.m_otherSections.end()) {
                result.m_otherSections.append({section, {}});
                it = std::prev(result.m_otherSections.end());
            }
            it->second.append({key, value});
        }
    }
    return result;
}

void InstallationSettings::save(const QString &path) const
{
    // A line break would split a value into a line of its own; the file could not be read back.
    const auto refuseBreaks = [&](const QString &key, const QString &value) {
        if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
            throw SettingsError(QStringLiteral("The setting %1 holds a line break; %2 not written").arg(key, path));
    };
    refuseBreaks(QStringLiteral("server_alias"), serverAlias);
    refuseBreaks(QStringLiteral("user"), userName);
    refuseBreaks(QStringLiteral("password"), password);
    refuseBreaks(QStringLiteral("role_password"), rolePassword);
    for (const Alias &alias : m_aliases) {
        refuseBreaks(alias.name, alias.name);
        refuseBreaks(alias.name, alias.folder);
    }

    QString text;
    text += QStringLiteral("# R206 installation settings. Holds passwords: keep it readable by its owner only.\n");
    text += QStringLiteral("[database]\n");
    text += QStringLiteral("server_alias=%1\n").arg(serverAlias);
    text += QStringLiteral("user=%1\n").arg(userName);
    text += QStringLiteral("password=%1\n").arg(password);
    text += QStringLiteral("role_password=%1\n").arg(rolePassword);
    text += QStringLiteral("clock_offset_seconds=%1\n").arg(clockOffsetSeconds);
    for (const auto &[key, value] : m_otherDatabaseKeys)
        text += key + QLatin1Char('=') + value + QLatin1Char('\n');
    text += QStringLiteral("\n[aliases]\n");
    for (const Alias &alias : m_aliases)
        text += alias.name + QLatin1Char('=') + alias.folder + QLatin1Char('\n');
    for (const auto &[section, entries] : m_otherSections) {
        text += QStringLiteral("\n[%1]\n").arg(section);
        for (const auto &[key, value] : entries)
            text += key + QLatin1Char('=') + value + QLatin1Char('\n');
    }
    writePrivateFile(path, text.toUtf8());
}

std::optional<QString> InstallationSettings::folderForAlias(const QString &alias) const
{
    const auto it = m_aliases.constFind(alias.trimmed().toUpper());
    if (it == m_aliases.cend())
        return std::nullopt;
    return it->folder;
}

void InstallationSettings::setAliasFolder(const QString &alias, const QString &folder)
{
    const QString name = alias.trimmed();
    m_aliases.insert(name.toUpper(), Alias{name, folder});
}

QMap<QString, QString> InstallationSettings::aliasFolders() const
{
    QMap<QString, QString> result;
    for (const Alias &alias : m_aliases)
        result.insert(alias.name, alias.folder);
    return result;
}

qint64 InstallationSettings::effectiveClockOffsetSeconds() const
{
    if (const auto fromEnvironment = wholeNumber(qEnvironmentVariable("R206_CLOCK_OFFSET")))
        return *fromEnvironment;
    return clockOffsetSeconds;
}

bool InstallationSettings::isExposed(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const QFileDevice::Permissions open
        = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    return (info.permissions() & open) != 0;
}

} // namespace settings
