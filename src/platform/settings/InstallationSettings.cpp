#include "InstallationSettings.h"

#include "PrivateFile.h"

#include <QDateTime>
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
constexpr QLatin1StringView odbcSectionPrefix("odbc ");

bool holdsPasswordAttribute(const QString &connection)
{
    return connection.contains(QLatin1String("PWD"), Qt::CaseInsensitive);
}

std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// SYSDATE is the local clock plus the offset, and the database's dates run from year 1 to 9999:
// an offset that leaves that range is refused here rather than giving wrong dates later.
qint64 checkedClockOffset(qint64 offset, const QString &source)
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 nowSeconds = now.date().toJulianDay() * 86400 + now.time().msecsSinceStartOfDay() / 1000;
    const qint64 first = QDate(1, 1, 1).toJulianDay() * 86400;
    const qint64 last = QDate(9999, 12, 31).toJulianDay() * 86400 + 86399;
    if (offset < first - nowSeconds || offset > last - nowSeconds)
        throw SettingsError(
            QStringLiteral("The clock offset in %1 puts SYSDATE outside the years 1 to 9999").arg(source));
    return offset;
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
    const std::optional<PrivateFileContent> content = readSettingsFile(path);
    if (!content)
        return {};
    InstallationSettings result = parse(content->bytes, path);
    // As ssh does with keys: passwords that others may read are not used, whoever wrote the file.
    bool connectionPassword = false;
    for (const auto &[section, entries] : result.m_otherSections)
        if (section.startsWith(odbcSectionPrefix))
            for (const auto &[key, value] : entries)
                connectionPassword = connectionPassword || holdsPasswordAttribute(value);
    if (content->exposed && (!result.password.isEmpty() || !result.rolePassword.isEmpty() || connectionPassword))
        throw SettingsError(
            QStringLiteral("The settings file %1 holds passwords and other users may read it; make it private with: "
                           "chmod 600 %1")
                .arg(path));
    return result;
}

InstallationSettings InstallationSettings::parse(const QByteArray &content, const QString &source)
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
                result.clockOffsetSeconds = checkedClockOffset(wholeNumber(value).value_or(0), source);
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

InstallationSettings InstallationSettings::loadExisting(const QString &path)
{
    if (!QFileInfo::exists(path))
        throw SettingsError(
            QStringLiteral("The settings file %1 does not exist (erp-db init or scripts/demo creates it)").arg(path));
    return load(path);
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

std::optional<InstallationSettings::OdbcAlias> InstallationSettings::odbcAlias(const QString &alias) const
{
    const QString wanted = odbcSectionPrefix + alias.trimmed().toLower();
    for (const auto &[section, entries] : m_otherSections) {
        if (section != wanted)
            continue;
        OdbcAlias odbc;
        for (const auto &[key, value] : entries) {
            const QString name = key.toLower();
            if (name == QLatin1String("connection"))
                odbc.connection = value;
            else if (name == QLatin1String("translate_dialect"))
                odbc.translateDialect = QStringList{QStringLiteral("yes"), QStringLiteral("true"), QStringLiteral("1"),
                    QStringLiteral("on")}
                                            .contains(value.toLower());
            else if (name == QLatin1String("schema_folder"))
                odbc.schemaFolder = value;
        }
        return odbc;
    }
    return std::nullopt;
}

void InstallationSettings::setOdbcAlias(const QString &alias, const OdbcAlias &odbc)
{
    for (const QString &value : {alias, odbc.connection, odbc.schemaFolder})
        if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) || alias.contains(QLatin1Char(']')))
            throw SettingsError(QStringLiteral("An ODBC setting of %1 holds a line break, or its name a ']'").arg(alias));
    const QString section = odbcSectionPrefix + alias.trimmed().toLower();
    QList<std::pair<QString, QString>> entries{{QStringLiteral("connection"), odbc.connection},
        {QStringLiteral("translate_dialect"), odbc.translateDialect ? QStringLiteral("yes") : QStringLiteral("no")}};
    if (!odbc.schemaFolder.isEmpty())
        entries.append({QStringLiteral("schema_folder"), odbc.schemaFolder});
    for (auto &[name, existing] : m_otherSections)
        if (name == section) {
            existing = entries;
            return;
        }
    m_otherSections.append({section, entries});
}

std::optional<QString> InstallationSettings::otherValue(const QString &section, const QString &key) const
{
    const QString wanted = section.trimmed().toLower();
    for (const auto &[name, entries] : m_otherSections) {
        if (name != wanted)
            continue;
        for (const auto &[entryKey, value] : entries)
            if (entryKey.compare(key, Qt::CaseInsensitive) == 0)
                return value;
    }
    return std::nullopt;
}

qint64 InstallationSettings::effectiveClockOffsetSeconds() const
{
    if (const auto fromEnvironment = wholeNumber(qEnvironmentVariable("R206_CLOCK_OFFSET")))
        return checkedClockOffset(*fromEnvironment, QStringLiteral("R206_CLOCK_OFFSET"));
    return checkedClockOffset(clockOffsetSeconds, QStringLiteral("the settings"));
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
