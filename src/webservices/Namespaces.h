#pragma once

#include "webservices/CatalogueText.h"

#include <QHash>
#include <QString>

namespace webservices {

// Namespace keys of the catalogue and their URIs: explicit ones, then data-contract keys.
class Namespaces
{
public:
    explicit Namespaces(const QList<CatalogueLine> &lines);
    // The URI of a key; a word with a scheme (urn:..., http...) is already a URI.
    QString uri(const QString &key) const;

private:
    QHash<QString, QString> m_explicit;
    QString m_dataContract;
    QString m_prefix;
    QStringList m_whole;
};

} // namespace webservices
