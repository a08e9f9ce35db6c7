#include "platform/app/Application.h"
#include "platform/app/Dialogs.h"
#include "platform/app/Guard.h"
#include "support/ModalDriver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

enum class Thrown { Nothing, SilentAbort, RuntimeError, LogicError, Utf8Message, Integer, QStringValue };

void throwAs(Thrown kind)
{
    switch (kind) {
    case Thrown::Nothing:
        return;
    case Thrown::SilentAbort:
        app::silentAbort();
    case Thrown::RuntimeError:
        throw std::runtime_error("ORA-00001: restrição exclusiva violada");
    case Thrown::LogicError:
        throw std::logic_error("estado inválido");
    case Thrown::Utf8Message:
        throw std::runtime_error("Não há dados para a Impressão do Relatório! ");
    case Thrown::Integer:
        throw 42;
    case Thrown::QStringValue:
        throw u"texto"_s;
    }
}

// A window-like receiver whose handlers are methods.
class Receiver : public QObject
{
public:
    QStringList seen;
    void edCodigoChange(const QString &text) { seen << text; }
    void B_OkClick() { throw std::runtime_error("falha no clique"); }
};

// A sender with a signal of two arguments, for handlers that take only the first.
class TwoArgSender : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void moved(int from, const QString &to);
};

} // namespace

class GuardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void routesWhatIsThrown_data();
    void routesWhatIsThrown();
    void abortShowsNothingWithoutHandler();
    void defaultErrorBoxWithoutHandler_data();
    void defaultErrorBoxWithoutHandler();
    void failingHandlerFallsBackToTheErrorBox();
    void abortFromTheHandlerStaysSilent();
    void connectedHandlersGetTheSignalArguments();
    void connectedHandlersAreGuarded();
    void connectionEndsWithItsContext();

private:
    void recordErrors();
    QStringList m_errors;
};

void GuardTest::init()
{
    m_errors.clear();
}

void GuardTest::cleanup()
{
    app::Application::shutdown();
    QGuiApplication::setApplicationDisplayName(QString());
}

void GuardTest::recordErrors()
{
    app::Application::instance().setExceptionHandler(
        [this](const std::exception &error) { m_errors << QString::fromUtf8(error.what()); });
}

void GuardTest::routesWhatIsThrown_data()
{
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<QStringList>("reported");
    QTest::newRow("nothing") << Thrown::Nothing << QStringList();
    QTest::newRow("silent abort") << Thrown::SilentAbort << QStringList();
    QTest::newRow("runtime error") << Thrown::RuntimeError << QStringList{u"ORA-00001: restrição exclusiva violada"_s};
    QTest::newRow("logic error") << Thrown::LogicError << QStringList{u"estado inválido"_s};
    QTest::newRow("message kept to the letter")
        << Thrown::Utf8Message << QStringList{u"Não há dados para a Impressão do Relatório! "_s};
    QTest::newRow("unknown integer") << Thrown::Integer << QStringList{QString::fromUtf8(app::unknownErrorText)};
    QTest::newRow("unknown class") << Thrown::QStringValue << QStringList{QString::fromUtf8(app::unknownErrorText)};
}

void GuardTest::routesWhatIsThrown()
{
    QFETCH(Thrown, thrown);
    QFETCH(QStringList, reported);
    recordErrors();
    bool finished = false;
    app::guard([&] {
        throwAs(thrown);
        finished = true;
    });
    QCOMPARE(m_errors, reported);
    QCOMPARE(finished, thrown == Thrown::Nothing);
}

void GuardTest::abortShowsNothingWithoutHandler()
{
    ModalDriver driver;
    driver.armClick(u"OK"_s, 200);
    app::guard([] { app::silentAbort(); });
    QVERIFY(!driver.ran());
}

void GuardTest::defaultErrorBoxWithoutHandler_data()
{
    QTest::addColumn<QString>("ownTitle");
    QTest::addColumn<QString>("expectedTitle");
    QTest::newRow("own title") << u"Relatórios"_s << u"Relatórios"_s;
    QTest::newRow("host's display name by default") << QString() << u"ERP Anfitrião"_s;
}

void GuardTest::defaultErrorBoxWithoutHandler()
{
    QFETCH(QString, ownTitle);
    QFETCH(QString, expectedTitle);
    QGuiApplication::setApplicationDisplayName(u"ERP Anfitrião"_s);
    app::Application::instance().setTitle(ownTitle);
    ModalDriver driver;
    driver.armClick(u"OK"_s);
    app::guard([] { throwAs(Thrown::Utf8Message); });
    QVERIFY(driver.ran());
    QVERIFY(!driver.leftOpen());
    QCOMPARE(driver.box().objectName, QLatin1String(app::errorBoxName));
    QCOMPARE(driver.box().icon, QMessageBox::Critical);
    QCOMPARE(driver.box().title, expectedTitle);
    QCOMPARE(driver.box().text, u"Não há dados para a Impressão do Relatório! "_s);
    QCOMPARE(driver.box().buttons, QStringList{u"OK"_s});
}

void GuardTest::failingHandlerFallsBackToTheErrorBox()
{
    app::Application::instance().setExceptionHandler(
        [](const std::exception &) { throw std::runtime_error("janela de erro indisponível"); });
    ModalDriver driver;
    driver.armClick(u"OK"_s);
    app::guard([] { throw std::runtime_error("erro original"); });
    QVERIFY(driver.ran());
    QCOMPARE(driver.box().objectName, QLatin1String(app::errorBoxName));
    QCOMPARE(driver.box().text, u"erro original"_s);
}

void GuardTest::abortFromTheHandlerStaysSilent()
{
    app::Application::instance().setExceptionHandler([](const std::exception &) { app::silentAbort(); });
    ModalDriver driver;
    driver.armClick(u"OK"_s, 200);
    app::guard([] { throw std::runtime_error("tratado"); });
    QVERIFY(!driver.ran());
}

void GuardTest::connectedHandlersGetTheSignalArguments()
{
    QLineEdit edit;
    QPushButton button;
    button.setCheckable(true);
    Receiver receiver;
    QStringList texts;
    int textChanges = 0;
    QList<bool> checks;
    int clicks = 0;
    app::on(&edit, &QLineEdit::textChanged, &receiver, [&](const QString &text) { texts << text; });
    app::on(&edit, &QLineEdit::textChanged, &receiver, [&] { ++textChanges; });
    app::on(&edit, &QLineEdit::textChanged, &receiver, &Receiver::edCodigoChange);
    app::on(&button, &QAbstractButton::clicked, &receiver, [&](bool checked) { checks << checked; });
    app::on(&button, &QAbstractButton::clicked, &receiver, [&] { ++clicks; });
    TwoArgSender sender;
    QList<int> froms;
    QStringList moves;
    app::on(&sender, &TwoArgSender::moved, &receiver, [&](int from) { froms << from; });
    app::on(&sender, &TwoArgSender::moved, &receiver,
            [&](int from, const QString &to) { moves << QString::number(from) + u'>' + to; });

    edit.setText(u"123"_s);
    button.click();
    button.click();
    Q_EMIT sender.moved(7, u"B"_s);

    QCOMPARE(texts, QStringList{u"123"_s});
    QCOMPARE(textChanges, 1);
    QCOMPARE(receiver.seen, QStringList{u"123"_s});
    QCOMPARE(checks, (QList<bool>{true, false}));
    QCOMPARE(clicks, 2);
    QCOMPARE(froms, QList<int>{7});
    QCOMPARE(moves, QStringList{u"7>B"_s});
}

void GuardTest::connectedHandlersAreGuarded()
{
    recordErrors();
    QLineEdit edit;
    QPushButton button;
    Receiver receiver;
    app::on(&edit, &QLineEdit::textChanged, &receiver, [](const QString &text) {
        if (text == u"x")
            app::silentAbort();
        throw std::runtime_error(text.toStdString());
    });
    app::on(&button, &QAbstractButton::clicked, &receiver, &Receiver::B_OkClick);
    app::on(&button, &QAbstractButton::clicked, &receiver, [] { throw 7; });

    edit.setText(u"x"_s);
    edit.setText(u"sem rede"_s);
    button.click();

    // Every handler ran to its throw and the emitting code went on.
    QCOMPARE(m_errors, (QStringList{u"sem rede"_s, u"falha no clique"_s, QString::fromUtf8(app::unknownErrorText)}));
    QCOMPARE(edit.text(), u"sem rede"_s);
}

void GuardTest::connectionEndsWithItsContext()
{
    QLineEdit edit;
    int calls = 0;
    {
        QObject context;
        app::on(&edit, &QLineEdit::textChanged, &context, [&] { ++calls; });
        edit.setText(u"a"_s);
    }
    edit.setText(u"b"_s);
    QCOMPARE(calls, 1);
}

QTEST_MAIN(GuardTest)
#include "tst_guard.moc"
