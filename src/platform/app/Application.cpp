#include "Application.h"

#include "Dialogs.h"
#include "Guard.h"
#include "platform/format/FormatSettings.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

namespace app {

namespace {

Application *theInstance = nullptr;

void shutdownAtQtExit()
{
    Application::shutdown();
}

} // namespace

Application &Application::instance()
{
    if (!theInstance) {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            throw std::logic_error("app::Application needs a QApplication");
        theInstance = new Application;
        // Windows must go before QApplication does; post routines run first thing in its destructor.
        qAddPostRoutine(shutdownAtQtExit);
    }
    return *theInstance;
}

bool Application::exists()
{
    return theInstance != nullptr;
}

void Application::shutdown()
{
    if (!theInstance)
        return;
    qRemovePostRoutine(shutdownAtQtExit);
    // Owned objects may still reach the instance while they are freed.
    theInstance->destroyOwned();
    std::unique_ptr<Application> doomed(std::exchange(theInstance, nullptr));
}

Application::Application()
{
    setObjectName(QStringLiteral("Application"));
}

Application::~Application()
{
    destroyOwned();
}

void Application::adopt(QObject *object)
{
    if (!object || owns(object))
        return;
    std::erase_if(m_owned, [](const QPointer<QObject> &owned) { return owned.isNull(); });
    m_owned.emplace_back(object);
}

void Application::release(QObject *object)
{
    const auto it = std::find(m_owned.begin(), m_owned.end(), object);
    if (object == nullptr || it == m_owned.end())
        return;
    m_owned.erase(it);
    std::unique_ptr<QObject> doomed(object);
}

bool Application::owns(const QObject *object) const
{
    return object && std::find(m_owned.begin(), m_owned.end(), object) != m_owned.end();
}

void Application::destroyOwned()
{
    // One at a time: a destructor may free other owned objects or adopt new ones.
    while (!m_owned.empty()) {
        std::unique_ptr<QObject> doomed(m_owned.back().data());
        m_owned.pop_back();
    }
}

QWidget *Application::ensureMainWindow()
{
    if (!m_mainWindow) {
        m_mainWindow = create<QWidget>();
        m_mainWindow->setObjectName(QStringLiteral("ApplicationWindow"));
        m_mainWindow->setWindowTitle(title());
    }
    return m_mainWindow;
}

bool Application::hasMainWindow() const
{
    return !m_mainWindow.isNull();
}

QWidget *Application::mainWindow() const
{
    return m_mainWindow;
}

QString Application::title() const
{
    return m_title.isEmpty() ? QGuiApplication::applicationDisplayName() : m_title;
}

void Application::setTitle(const QString &title)
{
    m_title = title;
    if (m_mainWindow)
        m_mainWindow->setWindowTitle(title);
}

void Application::setExceptionHandler(ExceptionHandler handler)
{
    disconnect(m_handlerOwnerGone);
    m_handler = std::move(handler);
}

void Application::setExceptionHandler(ExceptionHandler handler, const QObject *owner)
{
    setExceptionHandler(std::move(handler));
    if (owner)
        m_handlerOwnerGone = connect(owner, &QObject::destroyed, this, [this] { setExceptionHandler({}); });
}

const ExceptionHandler &Application::exceptionHandler() const
{
    return m_handler;
}

void Application::handleException(const std::exception &error)
{
    if (m_handler)
        m_handler(error);
    else
        errorBox(QString::fromUtf8(error.what()), title());
}

void Application::HandleException(const QString &message)
{
    guard([&] { throw std::runtime_error(message.toStdString()); });
}

void Application::applyDefaultFormats()
{
    format::current().shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

} // namespace app
