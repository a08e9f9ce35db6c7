#include "webservices/CatalogueText.h"

#include <QFile>
#include <stdexcept>

// Outside any namespace: Q_INIT_RESOURCE must be called from the global one.
static void initCatalogueResources()
{
    Q_INIT_RESOURCE(catalogue);
}

namespace webservices {

QList<CatalogueLine> splitCatalogue(const QString &text)
{
    QList<CatalogueLine> lines;
    int number = 0;
    for (QStringView raw : QStringView(text).split(QLatin1Char('\n'))) {
        ++number;
        const QStringView trimmed = raw.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        CatalogueLine line;
        line.number = number;
        line.child = raw.startsWith(QLatin1Char(' '));
        for (QStringView word : trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            line.words.append(word.toString());
        lines.append(std::move(line));
    }
    return lines;
}

QString option(const CatalogueLine &line, QStringView key, const QString &fallback)
{
    for (const QString &word : line.words)
        if (word.size() > key.size() && word.startsWith(key) && word.at(key.size()) == QLatin1Char('='))
            return word.mid(key.size() + 1);
    return fallback;
}

bool hasOption(const CatalogueLine &line, QStringView key)
{
    return !option(line, key).isNull();
}

QString catalogueFile(const QString &name)
{
    static const bool initialised = [] {
        initCatalogueResources();
        return true;
    }();
    Q_UNUSED(initialised);
    QFile file(QStringLiteral(":/webservices/catalogue/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("catalogue file missing: " + name.toStdString());
    return QString::fromUtf8(file.readAll());
}

} // namespace webservices
