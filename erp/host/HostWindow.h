#pragma once

#include <QMainWindow>
#include <functional>

class HostSession;
class PluginLibrary;
class QComboBox;
class QLabel;

// The stand-in ERP's main window: opens the R206 report through the plug-in, switches the language
// (new parameter rows and another DBSync), and quits (LibExit, then unload).
class HostWindow : public QMainWindow
{
    Q_OBJECT
public:
    HostWindow(HostSession &session, PluginLibrary &plugin, const QString &language);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void openReport(bool modal);
    void switchLanguage(int index);
    void releasePlugin();
    // Runs a call into the plug-in; what it throws is shown, as the host shows any error.
    void callPlugin(const std::function<void()> &call);
    void showStatus();

    HostSession &m_session;
    PluginLibrary &m_plugin;
    QComboBox *m_language;
    QLabel *m_status;
};
