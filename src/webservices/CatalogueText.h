#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace webservices {

// One line of a catalogue file: its words and whether it is indented (a child of the line before).
struct CatalogueLine
{
    int number = 0;
    bool child = false;
    QStringList words;
};

// Splits catalogue text into lines of words; blank lines and lines starting with '#' are dropped.
QList<CatalogueLine> splitCatalogue(const QString &text);

// The value of a key=value word, or the fallback when the key is absent.
QString option(const CatalogueLine &line, QStringView key, const QString &fallback = {});
bool hasOption(const CatalogueLine &line, QStringView key);

// A catalogue file compiled into the library, by file name ("WSCargas.txt").
QString catalogueFile(const QString &name);

} // namespace webservices
