#include "HostWindow.h"

#include "AccountingErrorDemo.h"
#include "HostSession.h"
#include "PluginLibrary.h"
#include "platform/db/DatabaseError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kReportWindowName = QStringLiteral("F_RRelatorioEmbarqueRastreabilidade_v2");

// Notices whether the report window showed up during a call into the plug-in.
class ShowWatcher : public QObject
{
public:
    bool seen = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == kReportWindowName)
            seen = true;
        return false;
    }
};
} // namespace

HostWindow::HostWindow(HostSession &session, PluginLibrary &plugin, const QString &language)
    : m_session(session), m_plugin(plugin)
{
    setObjectName(QStringLiteral("ERP_Host"));
    setWindowTitle(QStringLiteral("ERP (demonstração)"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel(QStringLiteral("<b>R206 - Relatório de Embarque Rastreabilidade</b>"), central));

    auto *buttons = new QHBoxLayout;
    auto *modal = new QPushButton(QStringLiteral("Abrir (modal)"), central);
    modal->setObjectName(QStringLiteral("OpenModal"));
    auto *modeless = new QPushButton(QStringLiteral("Abrir (não modal)"), central);
    modeless->setObjectName(QStringLiteral("OpenModeless"));
    buttons->addWidget(modal);
    buttons->addWidget(modeless);
    layout->addLayout(buttons);

    auto *languageRow = new QHBoxLayout;
    languageRow->addWidget(new QLabel(QStringLiteral("Idioma:"), central));
    m_language = new QComboBox(central);
    m_language->setObjectName(QStringLiteral("Language"));
    m_language->addItems(
        {QStringLiteral("1 - Português"), QStringLiteral("2 - Español"), QStringLiteral("3 - English")});
    bool numeric = false;
    const int chosen = language.toInt(&numeric);
    m_language->setCurrentIndex(numeric && chosen >= 1 && chosen <= 3 ? chosen - 1 : 0);
    languageRow->addWidget(m_language, 1);
    layout->addLayout(languageRow);

    m_status = new QLabel(central);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    // Development aid: shows the plug-in's handling of an accounting error.
    auto *accountingError = new QPushButton(QStringLiteral("Simular erro contábil (CTB_ONLINE)"), central);
    accountingError->setObjectName(QStringLiteral("RaiseAccountingError"));
    layout->addWidget(accountingError);
    connect(accountingError, &QPushButton::clicked, this, [this] {
        callPlugin([&] { raiseAccountingErrorInPlugin(m_session.database()); });
    });
    auto *quit = new QPushButton(QStringLiteral("&Sair"), central);
    quit->setObjectName(QStringLiteral("Quit"));
    layout->addWidget(quit);
    setCentralWidget(central);

    connect(modal, &QPushButton::clicked, this, [this] { openReport(true); });
    connect(modeless, &QPushButton::clicked, this, [this] { openReport(false); });
    connect(m_language, &QComboBox::activated, this, &HostWindow::switchLanguage);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    showStatus();
}

void HostWindow::callPlugin(const std::function<void()> &call)
{
    try {
        call();
    } catch (const db::DatabaseError &e) {
        QMessageBox::critical(this, windowTitle(), e.message());
    } catch (const std::exception &e) {
        QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

void HostWindow::openReport(bool modal)
{
    if (!m_plugin.loaded())
        return;
    ShowWatcher watcher;
    qApp->installEventFilter(&watcher);
    callPlugin([&] { m_plugin.openReport(modal); });
    qApp->removeEventFilter(&watcher);
    if (!watcher.seen)
        m_status->setText(QStringLiteral("O plug-in não abriu a janela do R206 (o relógio do servidor difere demais "
                                         "do local)."));
}

void HostWindow::switchLanguage(int index)
{
    callPlugin([&] {
        m_session.writeParameterRows(QString::number(index + 1));
        m_plugin.dbSync(m_session.handle());
    });
    showStatus();
}

void HostWindow::showStatus()
{
    const std::optional<int> language = PluginLibrary::activeLanguage();
    m_status->setText(language
            ? QStringLiteral("Plug-in sincronizado; empresa: %1; idioma ativo: %2").arg(m_session.company()).arg(*language)
            : QStringLiteral("Plug-in não carregado."));
}

void HostWindow::releasePlugin()
{
    if (!m_plugin.loaded())
        return;
    callPlugin([&] { m_plugin.libExit(); });
    m_plugin.unload();
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    releasePlugin();
    event->accept();
    // The ERP ends with its main window, also while plug-in windows that were not modal were open
    // (unloading the plug-in freed them, so no window is left to close last).
    QCoreApplication::quit();
}
