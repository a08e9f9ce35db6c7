#include "erp/database/Secrets.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

class TestSecrets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pbkdf2KnownAnswers_data();
    void pbkdf2KnownAnswers();
    void digestsAreSaltedAndChecked();
    void storedDigests_data();
    void storedDigests();
    void generatedSecretsUseTheWholeAlphabet();
    void plainPasswords_data();
    void plainPasswords();
};

void TestSecrets::pbkdf2KnownAnswers_data()
{
    // Published PBKDF2-HMAC-SHA256 test vectors.
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("expectedHex");
    QTest::newRow("1 iteration") << QByteArray("password") << QByteArray("salt") << 1 << 32
                                 << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    QTest::newRow("4096 iterations") << QByteArray("password") << QByteArray("salt") << 4096 << 32
                                     << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    QTest::newRow("two blocks")
        << QByteArray("passwordPASSWORDpassword") << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096 << 40
        << QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
    // RFC 7914, section 11.
    QTest::newRow("RFC 7914, 1 iteration")
        << QByteArray("passwd") << QByteArray("salt") << 1 << 64
        << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                      "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    QTest::newRow("RFC 7914, 80000 iterations")
        << QByteArray("Password") << QByteArray("NaCl") << 80000 << 64
        << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                      "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

void TestSecrets::pbkdf2KnownAnswers()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(int, length);
    QFETCH(QByteArray, expectedHex);
    QCOMPARE(erp::pbkdf2Sha256(password, salt, iterations, length).toHex(), expectedHex);
}

void TestSecrets::digestsAreSaltedAndChecked()
{
    const QString password = erp::generateSecret(erp::rolePasswordLength);
    const erp::PasswordDigest first = erp::digestPassword(password, 500);
    const erp::PasswordDigest second = erp::digestPassword(password, 500);
    QCOMPARE(first.salt.size(), 16);
    QVERIFY(first.salt != second.salt);
    QVERIFY(first.digest != second.digest);
    QVERIFY(!first.digest.contains(password.toUtf8()));

    QVERIFY(erp::passwordMatches(password, first));
    QVERIFY(erp::passwordMatches(password, second));
    QVERIFY(!erp::passwordMatches(password + QLatin1Char('X'), first));
    QVERIFY(!erp::passwordMatches(password.left(28), first));
    erp::PasswordDigest otherCount = first;
    otherCount.iterations = 499;
    QVERIFY(!erp::passwordMatches(password, otherCount));
    erp::PasswordDigest otherSalt = first;
    otherSalt.salt[0] = char(otherSalt.salt[0] ^ 1);
    QVERIFY(!erp::passwordMatches(password, otherSalt));
    QVERIFY(!erp::passwordMatches(password, erp::PasswordDigest{}));
}

void TestSecrets::storedDigests_data()
{
    // A credential row as the database keeps it (60000 iterations, hex salt and digest), made by
    // another PBKDF2 implementation.
    const QByteArray salt = "8f3a1c5e7b2d4f60a9e1c3b5d7f90214";
    const QByteArray digest = "0bcdb88760b3b400cdeefd93194db9cd8c007aec16265d4f7e8b161d4f4ed331";
    QByteArray lastByteChanged = digest;
    lastByteChanged.back() = '0';
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("saltHex");
    QTest::addColumn<QByteArray>("digestHex");
    QTest::addColumn<bool>("matches");
    QTest::newRow("its password") << "Senha_1" << salt << digest << true;
    QTest::newRow("another password") << "Senha_2" << salt << digest << false;
    QTest::newRow("digest's last byte changed") << "Senha_1" << salt << lastByteChanged << false;
}

void TestSecrets::storedDigests()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, saltHex);
    QFETCH(QByteArray, digestHex);
    QFETCH(bool, matches);
    erp::PasswordDigest stored;
    stored.iterations = 60000;
    stored.salt = QByteArray::fromHex(saltHex);
    stored.digest = QByteArray::fromHex(digestHex);
    QCOMPARE(erp::passwordMatches(password, stored), matches);
}

void TestSecrets::generatedSecretsUseTheWholeAlphabet()
{
    static const QRegularExpression shape(QStringLiteral("^[A-Z][A-Z0-9]{28}$"));
    QSet<QChar> seen;
    QSet<QString> secrets;
    for (int i = 0; i < 300; ++i) {
        const QString secret = erp::generateSecret(erp::rolePasswordLength);
        QVERIFY2(shape.match(secret).hasMatch(), qPrintable(secret));
        secrets.insert(secret);
        for (const QChar c : secret)
            seen.insert(c);
    }
    QCOMPARE(secrets.size(), 300);
    QCOMPARE(seen.size(), 36);
    QCOMPARE(erp::generateSecret(erp::userPasswordLength).size(), erp::userPasswordLength);
}

void TestSecrets::plainPasswords_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("plain");
    QTest::newRow("generated") << erp::generateSecret(erp::rolePasswordLength) << true;
    QTest::newRow("underscore") << QStringLiteral("Senha_1") << true;
    QTest::newRow("leading digit") << QStringLiteral("1ABC") << false;
    QTest::newRow("leading underscore") << QStringLiteral("_ABC") << false;
    QTest::newRow("lower case") << QStringLiteral("senha") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blank") << QStringLiteral("ABC DEF") << false;
    QTest::newRow("statement") << QStringLiteral("X;DELETE") << false;
    QTest::newRow("quote") << QStringLiteral("AB'C") << false;
    QTest::newRow("line break") << QStringLiteral("ABC\n") << false;
}

void TestSecrets::plainPasswords()
{
    QFETCH(QString, password);
    QFETCH(bool, plain);
    QCOMPARE(erp::isPlainPassword(password), plain);
}

QTEST_GUILESS_MAIN(TestSecrets)
#include "tst_secrets.moc"
