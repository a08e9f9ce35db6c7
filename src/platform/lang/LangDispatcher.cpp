#include "LangDispatcher.h"

#include "LangTranslator.h"

#include <algorithm>

namespace lang {

LangDispatcher::LangDispatcher(QObject *parent) : QObject(parent) { }

LangDispatcher::~LangDispatcher() = default;

void LangDispatcher::setActiveLanguage(int language)
{
    m_active = language;
    std::erase_if(m_translators, [](const QPointer<LangTranslator> &t) { return t.isNull(); });
    for (const QPointer<LangTranslator> &translator : std::vector<QPointer<LangTranslator>>(m_translators))
        if (translator)
            translator->setLanguage(language);
    Q_EMIT languageChanged(language);
}

void LangDispatcher::registerTranslator(LangTranslator *translator)
{
    if (std::find(m_translators.begin(), m_translators.end(), translator) == m_translators.end())
        m_translators.emplace_back(translator);
}

void LangDispatcher::unregisterTranslator(LangTranslator *translator)
{
    std::erase_if(m_translators, [&](const QPointer<LangTranslator> &t) { return t == translator || t.isNull(); });
}

} // namespace lang
