#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

struct sqlite3;

namespace erp {

// Passwords are kept by the database only as salted PBKDF2-HMAC-SHA256 digests (OpenSSL's). The
// iteration count is stored with each digest, so it can be raised later without invalidating what is
// stored.
struct PasswordDigest
{
    int iterations = 0;
    QByteArray salt;   // raw bytes
    QByteArray digest; // raw bytes
};

inline constexpr int defaultKdfIterations = 60000;
inline constexpr auto kdfAlgorithm = "PBKDF2-HMAC-SHA256";

// A count below 1 makes the one iteration PBKDF2 always runs; a length below 1 gives nothing.
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length = 32);
// A fresh 16-byte salt from OpenSSL's CSPRNG.
PasswordDigest digestPassword(const QString &password, int iterations = defaultKdfIterations);
// Compares in constant time.
bool passwordMatches(const QString &password, const PasswordDigest &stored);

// `length` characters from the system's CSPRNG: a letter A-Z, then letters and digits 0-9, each drawn
// uniformly. The leading letter lets the secret stand unquoted where Oracle syntax wants an
// identifier (SET ROLE ... IDENTIFIED BY <password>).
QString generateSecret(int length);
// True for what may follow IDENTIFIED BY unquoted: a letter, then letters, digits and '_'.
bool isPlainPassword(const QString &password);
inline constexpr int rolePasswordLength = 29;
inline constexpr int userPasswordLength = 20;

// orvel.credencial rows: kind is "ROLE" or "USUARIO"; names are kept in upper case.
void storeCredential(sqlite3 *db, const QString &kind, const QString &name, const QString &password,
    int iterations = defaultKdfIterations);
// nullopt: no such credential (or no credential table at all).
std::optional<bool> checkCredential(sqlite3 *db, const QString &kind, const QString &name, const QString &password);

} // namespace erp
