#pragma once

#include "webservices/CatalogueText.h"

#include <QHash>
#include <QString>
#include <vector>

namespace webservices {

// Namespace keys of the catalogue and their URIs: explicit ones, then data-contract keys.
class Namespaces
{
public:
    // `lines` must outlive this object; `pool` holds the keys asked for.
    Namespaces(const Catalogue &lines, StringPool &pool);
    // The URI of a key; a word with a scheme (urn:..., http...) is already a URI. Each URI is made
    // once and shared by every entry that names it.
    const QString &uri(QStringView key) const;

private:
    QString compute(QStringView key) const;

    StringPool &m_pool;
    QHash<Word, QStringView> m_explicit;
    QStringView m_dataContract;
    QStringView m_prefix;
    std::vector<QStringView> m_whole;
    mutable QHash<Word, QString> m_cache; // keys are pooled
};

} // namespace webservices
