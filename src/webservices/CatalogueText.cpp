#include "webservices/CatalogueText.h"

#include <QResource>
#include <algorithm>
#include <stdexcept>

// Outside any namespace: Q_INIT_RESOURCE must be called from the global one.
static void initCatalogueResources()
{
    Q_INIT_RESOURCE(catalogue);
}

namespace webservices {

void CatalogueLine::fail(const char *what) const
{
    throw std::runtime_error(std::string("catalogue line ") + std::to_string(number) + ": " + what);
}

bool CatalogueLine::has(QStringView wanted) const
{
    return std::find(words.begin(), words.end(), wanted) != words.end();
}

Catalogue::Catalogue(QStringView text)
{
    // Word positions first, spans afterwards: the word vector must not move under the spans.
    struct Extent
    {
        int number;
        bool child;
        size_t first, count;
    };
    std::vector<Extent> extents;
    const qsizetype newlines = std::count(text.begin(), text.end(), u'\n') + 1;
    extents.reserve(size_t(newlines));
    m_words.reserve(size_t(newlines) * 3);
    const QChar *p = text.begin();
    const QChar *const end = text.end();
    int number = 0;
    while (p != end) {
        const QChar *lineEnd = std::find(p, end, u'\n');
        ++number;
        const bool child = *p == u' ';
        const size_t first = m_words.size();
        bool comment = false;
        for (const QChar *c = p; c != lineEnd;) {
            while (c != lineEnd && (*c == u' ' || *c == u'\t' || *c == u'\r'))
                ++c;
            if (c == lineEnd)
                break;
            if (first == m_words.size() && *c == u'#') {
                comment = true;
                break;
            }
            const QChar *start = c;
            while (c != lineEnd && *c != u' ' && *c != u'\t' && *c != u'\r')
                ++c;
            m_words.emplace_back(start, c - start);
        }
        if (comment)
            m_words.resize(first);
        else if (m_words.size() != first)
            extents.push_back({number, child, first, m_words.size() - first});
        p = lineEnd == end ? end : lineEnd + 1;
    }
    m_lines.reserve(extents.size());
    for (const Extent &extent : extents)
        m_lines.push_back({extent.number, extent.child, std::span(m_words).subspan(extent.first, extent.count)});
}

QStringView option(const CatalogueLine &line, QStringView key)
{
    for (QStringView word : line.words)
        if (word.size() > key.size() && word.startsWith(key) && word.at(key.size()) == u'=')
            return word.mid(key.size() + 1);
    return {};
}

QString catalogueFile(const QString &name)
{
    static const bool initialised = [] {
        initCatalogueResources();
        return true;
    }();
    Q_UNUSED(initialised);
    const QResource resource(QStringLiteral(":/webservices/catalogue/") + name);
    if (!resource.isValid())
        throw std::runtime_error("catalogue file missing: " + name.toStdString());
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QString::fromUtf8(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size()));
    return QString::fromUtf8(resource.uncompressedData());
}

const QString &StringPool::intern(QStringView text)
{
    if (const auto it = m_strings.constFind(Word{text}); it != m_strings.cend())
        return *it;
    QString copy = text.toString();
    const Word key{copy};
    return *m_strings.emplace(key, std::move(copy));
}

} // namespace webservices
