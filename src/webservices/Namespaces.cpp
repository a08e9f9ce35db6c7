#include "webservices/Namespaces.h"

#include <stdexcept>

namespace webservices {

Namespaces::Namespaces(const QList<CatalogueLine> &lines)
{
    for (const CatalogueLine &line : lines) {
        const QString &kind = line.words.value(0);
        if (kind == QLatin1String("namespace") && line.words.size() == 3)
            m_explicit.insert(line.words[1], line.words[2]);
        else if (kind == QLatin1String("datacontract"))
            m_dataContract = line.words.value(1);
        else if (kind == QLatin1String("datacontract-prefix"))
            m_prefix = line.words.value(1);
        else if (kind == QLatin1String("datacontract-whole"))
            m_whole = line.words.mid(1);
        else
            throw std::runtime_error("namespaces: bad line " + std::to_string(line.number));
    }
}

QString Namespaces::uri(const QString &key) const
{
    if (const auto it = m_explicit.constFind(key); it != m_explicit.cend())
        return *it;
    if (key.startsWith(QLatin1String("urn:")) || key.startsWith(QLatin1String("http")))
        return key;
    // A data-contract key: the CLR namespace, short of its common prefix where it has one.
    return m_dataContract + (m_whole.contains(key) ? key : m_prefix + key);
}

} // namespace webservices
