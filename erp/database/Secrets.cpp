#include "Secrets.h"

#include "platform/db/sqlite/Connection.h"
#include "platform/db/sqlite/EngineError.h"
#include "platform/db/sqlite/Statement.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace erp {

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray result;
    for (quint32 block = 1; result.size() < length; ++block) {
        QByteArray blockIndex(4, '\0');
        blockIndex[0] = char(block >> 24);
        blockIndex[1] = char(block >> 16);
        blockIndex[2] = char(block >> 8);
        blockIndex[3] = char(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(blockIndex);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype k = 0; k < t.size(); ++k)
                t[k] = char(t[k] ^ u[k]);
        }
        result += t;
    }
    return result.left(length);
}

PasswordDigest digestPassword(const QString &password, int iterations)
{
    PasswordDigest result;
    result.iterations = iterations;
    result.salt.resize(16);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(result.salt.data()), result.salt.size() / 4);
    result.digest = pbkdf2Sha256(password.toUtf8(), result.salt, iterations);
    return result;
}

bool passwordMatches(const QString &password, const PasswordDigest &stored)
{
    if (stored.iterations <= 0 || stored.digest.isEmpty())
        return false;
    const QByteArray computed
        = pbkdf2Sha256(password.toUtf8(), stored.salt, stored.iterations, int(stored.digest.size()));
    unsigned char difference = 0;
    for (qsizetype i = 0; i < computed.size(); ++i)
        difference |= static_cast<unsigned char>(computed[i] ^ stored.digest[i]);
    return difference == 0;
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
