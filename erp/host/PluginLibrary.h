#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The plug-in library as the host holds it: loaded, its three exports looked up by name, unloaded.
class PluginLibrary
{
public:
    explicit PluginLibrary(QString path);
    ~PluginLibrary(); // unloads when still loaded
    PluginLibrary(const PluginLibrary &) = delete;
    PluginLibrary &operator=(const PluginLibrary &) = delete;

    // Throws std::runtime_error with the loader's reason.
    void load();
    void unload();
    bool loaded() const { return m_handle != nullptr; }

    void dbSync(void *databaseHandle) const;
    void openReport(bool modal) const;
    void libExit() const;

    // The active language of the loaded plug-in, read from its published dispatcher; none when the
    // plug-in is not loaded.
    static std::optional<int> activeLanguage();

    // The plug-in beside the running executable.
    static QString defaultPath();

private:
    QString m_path;
    void *m_handle = nullptr;
    void (*m_dbSync)(std::uint32_t, std::uintptr_t, std::uint32_t) = nullptr;
    void (*m_open)(std::uint32_t, std::uint8_t) = nullptr;
    void (*m_exit)() = nullptr;
};
