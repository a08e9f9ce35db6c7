#include "webservices/Namespaces.h"

#include <algorithm>
#include <stdexcept>

namespace webservices {

Namespaces::Namespaces(const Catalogue &catalogue, StringPool &pool) : m_pool(pool)
{
    for (const CatalogueLine &line : catalogue.lines()) {
        const QStringView kind = line.word(0);
        if (kind == u"namespace" && line.words.size() == 3)
            m_explicit.insert(Word{line.words[1]}, line.words[2]);
        else if (kind == u"datacontract")
            m_dataContract = line.word(1);
        else if (kind == u"datacontract-prefix")
            m_prefix = line.word(1);
        else if (kind == u"datacontract-whole")
            m_whole.assign(line.from(1).begin(), line.from(1).end());
        else
            throw std::runtime_error("namespaces: bad line " + std::to_string(line.number));
    }
}

const QString &Namespaces::uri(QStringView key) const
{
    if (const auto it = m_cache.constFind(Word{key}); it != m_cache.cend())
        return *it;
    return *m_cache.emplace(Word{m_pool.intern(key)}, compute(key));
}

QString Namespaces::compute(QStringView key) const
{
    if (const auto it = m_explicit.constFind(Word{key}); it != m_explicit.cend())
        return it->toString();
    if (key.startsWith(u"urn:") || key.startsWith(u"http"))
        return key.toString();
    // A data-contract key: the CLR namespace, short of its common prefix where it has one.
    const bool whole = std::find(m_whole.begin(), m_whole.end(), key) != m_whole.end();
    QString uri;
    uri.reserve(m_dataContract.size() + m_prefix.size() + key.size());
    uri.append(m_dataContract);
    if (!whole)
        uri.append(m_prefix);
    return uri.append(key);
}

} // namespace webservices
