#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <vector>

namespace lang {

class LangDispatcher;

// A window's translation table: for each item (a named object of the window, or the window itself
// when the object name is empty, and one of its properties) the value in each language. Only the
// items of the table change; everything else of the window (SQL, field names, formats) is left alone.
class LangTranslator : public QObject
{
    Q_OBJECT
public:
    struct Item
    {
        QString objectName;  // empty: the window the translator belongs to
        QByteArray property; // e.g. "windowTitle", "text", "toolTip"
        QStringList values;  // by language number: values[0] is language 1
    };

    // `window` is the object whose children the items name; it also owns the translator.
    explicit LangTranslator(QObject *window, const QStringList &languageNames = {});
    ~LangTranslator() override;

    void addItem(const QString &objectName, const QByteArray &property, const QStringList &values);
    const std::vector<Item> &items() const { return m_items; }

    // Follows the dispatcher's language from now on (and takes it at once).
    void setDispatcher(LangDispatcher *dispatcher);
    LangDispatcher *dispatcher() const;

    int language() const { return m_language; }
    // Applies the table's values of that language; a number the table lacks changes nothing.
    void setLanguage(int language);

private:
    QObject *m_window;
    QStringList m_languageNames;
    std::vector<Item> m_items;
    QPointer<LangDispatcher> m_dispatcher;
    int m_language = 1;
};

} // namespace lang
