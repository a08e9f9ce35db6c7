#include "Secrets.h"

#include "platform/db/sqlite/Connection.h"
#include "platform/db/sqlite/EngineError.h"
#include "platform/db/sqlite/Statement.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <stdexcept>

namespace erp {

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    if (length <= 0)
        return {};
    QByteArray result(length, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
        reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), std::max(iterations, 1),
        EVP_sha256(), length, reinterpret_cast<unsigned char *>(result.data()));
    if (ok != 1)
        throw std::runtime_error("PBKDF2-HMAC-SHA256 failed");
    return result;
}

PasswordDigest digestPassword(const QString &password, int iterations)
{
    PasswordDigest result;
    result.iterations = iterations;
    result.salt.resize(16);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(result.salt.data()), int(result.salt.size())) != 1)
        throw std::runtime_error("no random bytes for a salt");
    result.digest = pbkdf2Sha256(password.toUtf8(), result.salt, iterations);
    return result;
}

bool passwordMatches(const QString &password, const PasswordDigest &stored)
{
    if (stored.iterations <= 0 || stored.digest.isEmpty())
        return false;
    const QByteArray computed
        = pbkdf2Sha256(password.toUtf8(), stored.salt, stored.iterations, int(stored.digest.size()));
    return computed.size() == stored.digest.size()
        && CRYPTO_memcmp(computed.constData(), stored.digest.constData(), size_t(computed.size())) == 0;
}

QString generateSecret(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString result;
    result.reserve(length);
    for (int i = 0; i < length; ++i)
        result += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(i == 0 ? 26 : 36)]);
    return result;
}

// The database's own rule, not taken from the plug-in: the database does not depend on its client.
bool isPlainPassword(const QString &password)
{
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z][A-Za-z0-9_]*")));
    return plain.match(password).hasMatch();
}

void storeCredential(sqlite3 *db, const QString &kind, const QString &name, const QString &password, int iterations)
{
    const PasswordDigest digest = digestPassword(password, iterations);
    db::sqlite::Statement insert(db,
        QStringLiteral("INSERT OR REPLACE INTO orvel.credencial "
                       "(tipo, nome, algoritmo, iteracoes, sal, hash) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    insert.bind(1, kind)
        .bind(2, name.toUpper())
        .bind(3, QString::fromLatin1(kdfAlgorithm))
        .bind(4, qint64(digest.iterations))
        .bind(5, QString::fromLatin1(digest.salt.toHex()))
        .bind(6, QString::fromLatin1(digest.digest.toHex()));
    insert.run();
}

std::optional<bool> checkCredential(sqlite3 *db, const QString &kind, const QString &name, const QString &password)
{
    if (!db::sqlite::hasSchema(db, QStringLiteral("orvel"))
        || db::sqlite::scalar(db, QStringLiteral("SELECT count(*) FROM orvel.sqlite_master WHERE name = 'credencial'"))
                .toInt()
            == 0)
        return std::nullopt;
    db::sqlite::Statement select(db,
        QStringLiteral("SELECT algoritmo, iteracoes, sal, hash FROM orvel.credencial "
                       "WHERE tipo = ?1 AND nome = ?2"));
    select.bind(1, kind).bind(2, name.toUpper());
    if (!select.step())
        return std::nullopt;
    if (select.text(0) != QLatin1String(kdfAlgorithm))
        return false;
    PasswordDigest stored;
    stored.iterations = int(select.integer(1));
    stored.salt = QByteArray::fromHex(select.text(2).toLatin1());
    stored.digest = QByteArray::fromHex(select.text(3).toLatin1());
    return passwordMatches(password, stored);
}

} // namespace erp
