#include "PluginLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <dlfcn.h>
#include <stdexcept>

PluginLibrary::PluginLibrary(QString path) : m_path(std::move(path)) { }

PluginLibrary::~PluginLibrary()
{
    unload();
}

QString PluginLibrary::defaultPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(R206_PLUGIN_FILE));
}

std::optional<int> PluginLibrary::activeLanguage()
{
    const QObject *dispatcher
        = QCoreApplication::instance()->findChild<QObject *>(QStringLiteral("siLangDispatcher_Main"));
    if (!dispatcher)
        return std::nullopt;
    return dispatcher->property("ActiveLanguage").toInt();
}

namespace {
template <class Fn> Fn lookUp(void *handle, const char *name)
{
    void *symbol = dlsym(handle, name);
    if (!symbol)
        throw std::runtime_error(std::string("export not found: ") + name);
    return reinterpret_cast<Fn>(symbol);
}
} // namespace

void PluginLibrary::load()
{
    if (m_handle)
        return;
    m_handle = dlopen(m_path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
    try {
        m_dbSync = lookUp<decltype(m_dbSync)>(m_handle, "DBSync");
        m_open = lookUp<decltype(m_open)>(m_handle, "Ex_F_RRelatorioEmbarqueRastreabilidade_v2");
        m_exit = lookUp<decltype(m_exit)>(m_handle, "LibExit");
    } catch (...) {
        unload();
        throw;
    }
}

void PluginLibrary::unload()
{
    if (!m_handle)
        return;
    dlclose(m_handle);
    m_handle = nullptr;
    m_dbSync = nullptr;
    m_open = nullptr;
    m_exit = nullptr;
}

void PluginLibrary::dbSync(void *databaseHandle) const
{
    m_dbSync(0, reinterpret_cast<std::uintptr_t>(databaseHandle), 0);
}

void PluginLibrary::openReport(bool modal) const
{
    m_open(0, modal ? 1 : 0);
}

void PluginLibrary::libExit() const
{
    m_exit();
}
