#include "LangTranslator.h"

#include "LangDispatcher.h"

#include <QVariant>

namespace lang {

LangTranslator::LangTranslator(QObject *window, const QStringList &languageNames)
    : QObject(window), m_window(window), m_languageNames(languageNames)
{ }

LangTranslator::~LangTranslator()
{
    if (m_dispatcher)
        m_dispatcher->unregisterTranslator(this);
}

void LangTranslator::addItem(const QString &objectName, const QByteArray &property, const QStringList &values)
{
    m_items.push_back({objectName, property, values});
}

void LangTranslator::setDispatcher(LangDispatcher *dispatcher)
{
    if (m_dispatcher == dispatcher)
        return;
    if (m_dispatcher)
        m_dispatcher->unregisterTranslator(this);
    m_dispatcher = dispatcher;
    if (!dispatcher)
        return;
    dispatcher->registerTranslator(this);
    setLanguage(dispatcher->activeLanguage());
}

LangDispatcher *LangTranslator::dispatcher() const
{
    return m_dispatcher;
}

void LangTranslator::setLanguage(int language)
{
    m_language = language;
    for (const Item &item : m_items) {
        if (language < 1 || language > item.values.size())
            continue;
        QObject *target = item.objectName.isEmpty() ? m_window : m_window->findChild<QObject *>(item.objectName);
        if (target)
            target->setProperty(item.property.constData(), item.values.at(language - 1));
    }
}

} // namespace lang
