#include "GlyphCoverage.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <fontconfig/fontconfig.h>
#include <set>

namespace report {

namespace {

// Whether the character is drawn and no font has it. Windows-1252's range, which the design fonts
// carry whole, needs no asking; controls, format characters and variation selectors are not drawn.
bool undrawable(char32_t c)
{
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF) || c < 0x20 || (c >= 0x7F && c < 0xA0))
        return false;
    if (QChar::category(c) == QChar::Other_Format || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF))
        return false;
    return !anyFontHas(c);
}

// The code point starting at i, and its length in UTF-16 units.
char32_t codePointAt(const QString &text, qsizetype i, qsizetype &units)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    units = 1;
    return c.unicode();
}

bool lineNeedsMark(const QString &line, std::set<char32_t> &missing)
{
    bool needs = false;
    qsizetype units = 1;
    for (qsizetype i = 0; i < line.size(); i += units) {
        const char32_t c = codePointAt(line, i, units);
        if (undrawable(c)) {
            missing.insert(c);
            needs = true;
        }
    }
    return needs;
}

QString marked(const QString &line, const QString &mark)
{
    QString out;
    out.reserve(line.size());
    qsizetype units = 1;
    for (qsizetype i = 0; i < line.size(); i += units) {
        const char32_t c = codePointAt(line, i, units);
        out += undrawable(c) ? mark : line.mid(i, units);
    }
    return out;
}

} // namespace

bool anyFontHas(char32_t codePoint)
{
    // Installed fonts do not change while a report is written: each answer is kept.
    static QMutex mutex;
    static QHash<char32_t, bool> known;
    QMutexLocker lock(&mutex);
    const auto it = known.constFind(codePoint);
    if (it != known.cend())
        return *it;
    bool has = false;
    FcPattern *pattern = FcPatternCreate();
    FcCharSet *wanted = FcCharSetCreate();
    FcObjectSet *fields = FcObjectSetBuild(FC_FILE, nullptr);
    // Outline fonts only: the PDF carries outlines, not bitmaps or colour pictures.
    if (pattern && wanted && fields && FcCharSetAddChar(wanted, codePoint)
        && FcPatternAddCharSet(pattern, FC_CHARSET, wanted) && FcPatternAddBool(pattern, FC_SCALABLE, FcTrue)
        && FcPatternAddBool(pattern, FC_COLOR, FcFalse)) {
        // Listing takes a font when its characters include all those of the pattern.
        if (FcFontSet *fonts = FcFontList(nullptr, pattern, fields)) {
            has = fonts->nfont > 0;
            FcFontSetDestroy(fonts);
        }
    }
    if (fields)
        FcObjectSetDestroy(fields);
    if (wanted)
        FcCharSetDestroy(wanted);
    if (pattern)
        FcPatternDestroy(pattern);
    known.insert(codePoint, has);
    return has;
}

QStringList markMissingGlyphs(Document &document)
{
    std::set<char32_t> missing;
    const QString mark = anyFontHas(0xFFFD) ? QString(QChar(0xFFFD)) : QStringLiteral("?");
    for (Page &page : document.pages) {
        for (DrawItem &item : page.items) {
            if (item.kind != DrawItem::Kind::Text)
                continue;
            for (QString &line : item.lines)
                if (lineNeedsMark(line, missing))
                    line = marked(line, mark);
        }
    }
    if (missing.empty())
        return {};
    QStringList names;
    for (const char32_t c : missing)
        names << QStringLiteral("U+") + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    return {QStringLiteral("No installed font has the characters %1: the PDF shows %2 in their place")
                .arg(names.join(QStringLiteral(", ")), mark)};
}

} // namespace report
