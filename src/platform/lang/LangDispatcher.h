#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <vector>

namespace lang {

class LangTranslator;

// Holds the active interface language (numbered from 1) and passes every change to the
// translators registered with it.
class LangDispatcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int ActiveLanguage READ activeLanguage WRITE setActiveLanguage NOTIFY languageChanged)
public:
    explicit LangDispatcher(QObject *parent = nullptr);
    ~LangDispatcher() override;

    // Names by number: languageNames()[0] is language 1.
    void setLanguageNames(const QStringList &names) { m_names = names; }
    const QStringList &languageNames() const { return m_names; }

    int activeLanguage() const { return m_active; }
    // Any number is taken as it is; a translator without that language keeps its current texts.
    void setActiveLanguage(int language);

    void registerTranslator(LangTranslator *translator);
    void unregisterTranslator(LangTranslator *translator);

Q_SIGNALS:
    void languageChanged(int language);

private:
    QStringList m_names;
    int m_active = 1;
    std::vector<QPointer<LangTranslator>> m_translators;
};

} // namespace lang
