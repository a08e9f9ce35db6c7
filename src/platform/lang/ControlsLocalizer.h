#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>

namespace lang {

// Built-in texts of the shared controls (date edits, grids, dialogs), replaced from a translation
// file when one is loaded and the localizer is active.
//
// File format (UTF-8, ';' starts a comment line):
//   [Languages]
//   0=English
//   1=Português
//   [1]
//   DateEditToday=Hoje
// Language numbers count from 0; each language's section holds text id = text.
class ControlsLocalizer
{
public:
    // Replaces what was loaded; throws std::runtime_error when the file cannot be read.
    void loadFromFile(const QString &path);
    QStringList languageNames() const;
    void setLanguage(int number) { m_language = number; }
    int language() const { return m_language; }
    void setActive(bool active) { m_active = active; }
    bool active() const { return m_active; }

    // The loaded text of the selected language, or `builtIn` when inactive or not translated.
    QString text(const QString &id, const QString &builtIn) const;

private:
    std::map<int, QString> m_languages;
    std::map<int, QHash<QString, QString>> m_texts;
    int m_language = 0;
    bool m_active = false;
};

} // namespace lang
