#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class QWidget;

namespace app {

using ExceptionHandler = std::function<void(const std::exception &)>;

// The plug-in's own application object, apart from the host's QApplication, which must exist before
// it. One per process: instance() creates it on first use and shutdown() destroys it (the plug-in's
// release does; QApplication's destructor does it too if nobody did). It owns the long-lived objects
// and the parentless windows of the plug-in, holds the exception hook and the title, and sets the
// system's date format.
class Application : public QObject
{
    Q_OBJECT
public:
    // Throws std::logic_error when there is no QApplication.
    static Application &instance();
    static bool exists();
    // Frees what the instance owns, then the instance; the next instance() starts afresh.
    static void shutdown();

    ~Application() override;

    // Creates an object or a parentless window that the application owns.
    template <class T, class... Args> T *create(Args &&...args);
    // Takes ownership of a parentless object; nullptr and objects already owned are ignored.
    void adopt(QObject *object);
    // Frees an owned object now; an object not owned is left alone.
    void release(QObject *object);
    bool owns(const QObject *object) const;
    // Frees what is still owned, most recent first; objects deleted elsewhere meanwhile are skipped.
    void destroyOwned();

    // The hidden application window, created once and owned like any window.
    QWidget *ensureMainWindow();
    bool hasMainWindow() const;
    QWidget *mainWindow() const;

    // Title of the default error box; the QApplication's display name until set.
    QString title() const;
    void setTitle(const QString &title);

    void setExceptionHandler(ExceptionHandler handler);
    // A handler that belongs to `owner`: it is withdrawn when the owner is destroyed, so a window
    // left open after its handler's owner was freed gets the default error box, never a dangling call.
    void setExceptionHandler(ExceptionHandler handler, const QObject *owner);
    const ExceptionHandler &exceptionHandler() const;
    // Hands the error to the handler or, when there is none, shows errorBox() with its text and the
    // title. Whatever the handler throws goes to the caller (guard() contains it).
    void handleException(const std::exception &error);
    // An error with this message, handled as one raised by the plug-in's own code: guarded like an
    // event handler, so it reaches the exception hook. For programs that drive the application by name.
    Q_INVOKABLE void HandleException(const QString &message);

    // The system's short date format "dd/mm/yyyy" in format::current(); the separators stay the user's.
    void applyDefaultFormats();

private:
    Application();

    std::vector<QPointer<QObject>> m_owned;
    QPointer<QWidget> m_mainWindow;
    ExceptionHandler m_handler;
    QMetaObject::Connection m_handlerOwnerGone;
    QString m_title;
};

template <class T, class... Args> T *Application::create(Args &&...args)
{
    static_assert(std::is_base_of_v<QObject, T>, "the application owns QObjects only");
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    adopt(object.get());
    return object.release();
}

} // namespace app
