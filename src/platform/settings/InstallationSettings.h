#pragma once

#include <QMap>
#include <QString>
#include <optional>
#include <stdexcept>

namespace settings {

// A settings file that cannot be read or written. The message names the file, never a value.
class SettingsError : public std::runtime_error
{
public:
    explicit SettingsError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) { }
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// What one installation configures outside the program: where the ERP database is, who logs in,
// and the secrets that go with it. Lives in a plain INI file readable by its owner only:
//
//   [database]
//   server_alias=ERP_DEV
//   user=ERP_USER
//   password=...
//   role_password=...
//   clock_offset_seconds=0
//
//   [aliases]
//   ERP_DEV=/home/me/r206-db
//
// Lines starting with '#' or ';' are comments; a value runs from the first '=' to the end of the line
// (blanks around it trimmed). Alias names match without regard to case. Unknown keys are kept when
// the file is written again, so hand-written additions survive.
class InstallationSettings
{
public:
    // R206_SETTINGS when set, else $XDG_CONFIG_HOME/r206/settings.ini, else ~/.config/r206/settings.ini.
    static QString defaultPath();

    // A missing file gives empty settings. Throws SettingsError for a file that cannot be read, that
    // is not a regular file or is over 1 MiB, or that holds a password while group or others have
    // any permission on it (the message says how to make it private).
    static InstallationSettings load(const QString &path = defaultPath());
    // As load(), but a missing file throws SettingsError naming it: for programs that log in with it.
    static InstallationSettings loadExisting(const QString &path = defaultPath());
    // The settings a file with this content gives (what load() reads once the file is open); `source`
    // names the content in messages.
    static InstallationSettings parse(const QByteArray &content, const QString &source = QStringLiteral("(text)"));
    // Replaces the file in one step (written to a private temporary first, then renamed), creating
    // it and its folder readable by the owner only. Throws SettingsError.
    void save(const QString &path = defaultPath()) const;

    QString serverAlias;
    QString userName;
    QString password;     // secret
    QString rolePassword; // secret
    qint64 clockOffsetSeconds = 0;

    // Alias -> development database folder; aliases match without regard to case.
    std::optional<QString> folderForAlias(const QString &alias) const;
    void setAliasFolder(const QString &alias, const QString &folder);
    QMap<QString, QString> aliasFolders() const; // alias as written -> folder

    // An alias reached through ODBC, from its own section:
    //
    //   [odbc ERP_PROD]
    //   connection=DSN=ERP_PROD              ODBC connection string (DSN=... or DRIVER=...;...)
    //   translate_dialect=no                 yes: a SQLite data source speaking the Oracle dialect
    //   schema_folder=/home/me/r206-db       SQLite data source: the schema files attached at login
    //
    // The user and password of [database] log in; a PWD= in the connection string counts as a
    // password (the file must then be private).
    struct OdbcAlias
    {
        QString connection;
        bool translateDialect = false;
        QString schemaFolder;
    };
    std::optional<OdbcAlias> odbcAlias(const QString &alias) const;
    void setOdbcAlias(const QString &alias, const OdbcAlias &odbc);

    // A key of a section this class gives no meaning of its own (e.g. a host program's [host]), as
    // written; section and key match without regard to case, the first occurrence counting.
    std::optional<QString> otherValue(const QString &section, const QString &key) const;

    // The SYSDATE clock offset in force: R206_CLOCK_OFFSET when it holds a whole number of seconds,
    // else the file's value. Throws SettingsError when it would put SYSDATE outside the years 1 to
    // 9999, as load() does for the file's value.
    qint64 effectiveClockOffsetSeconds() const;

    // True when the file exists and group or others may read or write it.
    static bool isExposed(const QString &path);

private:
    struct Alias
    {
        QString name; // as written
        QString folder;
    };
    QMap<QString, Alias> m_aliases; // keyed by the upper-case alias
    // Keys and sections this program does not know, written back as they were.
    QList<std::pair<QString, QString>> m_otherDatabaseKeys;
    QList<std::pair<QString, QList<std::pair<QString, QString>>>> m_otherSections;
};

// Writes `content` to `path` as a file readable and writable by its owner only, replacing any file
// there in one step; the folder is created (owner only) when missing. Throws SettingsError.
void writePrivateFile(const QString &path, const QByteArray &content);

} // namespace settings
