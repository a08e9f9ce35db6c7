#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <span>
#include <vector>

namespace webservices {

// A hash key viewing text: the catalogue's words are short, so an inline FNV-1a hash costs less
// than the library's string hash.
struct Word
{
    QStringView text;
    friend bool operator==(Word a, Word b) noexcept { return a.text == b.text; }
    friend size_t qHash(Word word, size_t seed = 0) noexcept
    {
        size_t hash = size_t(14695981039346656037ull) ^ seed;
        for (QChar c : word.text)
            hash = (hash ^ c.unicode()) * size_t(1099511628211ull);
        return hash;
    }
};

// One line of a catalogue file: its words (views into the file's text) and whether it is indented
// (a child of the line before).
struct CatalogueLine
{
    int number = 0;
    bool child = false;
    std::span<const QStringView> words;

    // The word at `index`, null past the end.
    QStringView word(qsizetype index) const
    {
        return index < qsizetype(words.size()) ? words[size_t(index)] : QStringView();
    }
    bool has(QStringView word) const;
    // Refuses the line: the error names its number.
    [[noreturn]] void fail(const char *what) const;
    std::span<const QStringView> from(qsizetype index) const
    {
        return index < qsizetype(words.size()) ? words.subspan(size_t(index)) : std::span<const QStringView>();
    }
};

// The lines of one catalogue text; its views stay valid as long as the text and this object live.
class Catalogue
{
public:
    // Splits catalogue text into lines of words; blank lines and lines starting with '#' are dropped.
    explicit Catalogue(QStringView text);
    Catalogue(const Catalogue &) = delete;
    Catalogue &operator=(const Catalogue &) = delete;

    const std::vector<CatalogueLine> &lines() const { return m_lines; }

private:
    std::vector<QStringView> m_words;
    std::vector<CatalogueLine> m_lines;
};

// The value of a key=value word; null when the key is absent.
QStringView option(const CatalogueLine &line, QStringView key);

// A catalogue file compiled into the library, by file name ("WSCargas.txt").
QString catalogueFile(const QString &name);

// One QString per distinct text, so that the registries share the strings instead of copying them.
class StringPool
{
public:
    StringPool() { m_strings.reserve(4096); }
    const QString &intern(QStringView text);

private:
    QHash<Word, QString> m_strings; // keys view their values' data
};

} // namespace webservices
