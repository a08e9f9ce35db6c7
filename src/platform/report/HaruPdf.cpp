#include "HaruPdf.h"

#include "FontMetrics.h"
#include "PdfContent.h"
#include "platform/app/LateLibrary.h"
#include "platform/db/LongWork.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <QMutexLocker>
#include <array>
#include <bitset>
#include <deque>
#include <fontconfig/fontconfig.h>
#include <hpdf.h>
#include <hpdf_pages.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>
#include <zlib.h>

namespace report {

namespace {

// libharu is opened at the first PDF written, not when the plug-in loads.
#define R206_HARU_FUNCTIONS(X) \
    X(HPDF_AddPage) \
    X(HPDF_Font_TextWidth) \
    X(HPDF_Free) \
    X(HPDF_GetFont) \
    X(HPDF_LoadTTFontFromFile) \
    X(HPDF_New) \
    X(HPDF_Page_GetLocalFontName) \
    X(HPDF_Page_SetFilter) \
    X(HPDF_Page_SetHeight) \
    X(HPDF_Page_SetWidth) \
    X(HPDF_ReadFromStream) \
    X(HPDF_ResetStream) \
    X(HPDF_SaveToStream) \
    X(HPDF_SetCompressionMode) \
    X(HPDF_SetInfoAttr) \
    X(HPDF_Stream_Write) \
    X(HPDF_Stream_WriteStr)
R206_LATE_FUNCTIONS(HaruApi, haru, QStringLiteral(R206_HPDF_LIBRARY), R206_HARU_FUNCTIONS)


constexpr double pointsPerMm = 72.0 / 25.4;

// Windows-1252 at 0x80..0x9F (0: unused); the rest of the code page is Latin-1.
constexpr char16_t cp1252High[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161,
    0x203A, 0x0153, 0, 0x017E, 0x0178};

std::optional<char> cp1252(char16_t c)
{
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i) {
        if (cp1252High[i] != 0 && cp1252High[i] == c)
            return char(0x80 + i);
    }
    return std::nullopt;
}

// Whether Windows-1252 carries the whole text; checked for every line before anything is written.
bool encodable(QStringView text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (!((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) && !cp1252(c))
            return false;
    }
    return true;
}

// Document information strings are PDFDocEncoding, which is Latin-1 from 0xA0 (but 0xAD) up.
std::optional<QByteArray> encodeInfo(const QString &text)
{
    QByteArray bytes;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (!((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF && c != 0xAD)))
            return std::nullopt;
        bytes.append(char(c));
    }
    return bytes;
}

// The file fontconfig gives for a design font: the one the painter draws with, as Qt asks fontconfig
// too. Empty when there is none or it is not a TrueType file. Kept for the process: fonts do not move.
QString fontFile(const Font &font)
{
    static QMutex mutex;
    static QHash<QString, QString> files;
    const QString key
        = font.family + QLatin1Char('/') + QLatin1Char(font.bold ? 'b' : 'r') + QLatin1Char(font.italic ? 'i' : 'r');
    QMutexLocker lock(&mutex);
    const auto it = files.constFind(key);
    if (it != files.cend())
        return *it;
    QString file;
    FcPattern *pattern = FcPatternCreate();
    const QByteArray family = font.family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8 *path = nullptr;
        FcChar8 *format = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch
            && FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch
            && qstrcmp(reinterpret_cast<const char *>(format), "TrueType") == 0
            && QString::fromUtf8(reinterpret_cast<const char *>(path))
                   .endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive))
            file = QString::fromUtf8(reinterpret_cast<const char *>(path));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    files.insert(key, file);
    return file;
}

// libharu reports errors through a callback; C code must not be unwound through, so it only notes them.
struct Errors
{
    HPDF_STATUS code = HPDF_OK;
    HPDF_STATUS detail = 0;
};

void noteError(HPDF_STATUS code, HPDF_STATUS detail, void *data)
{
    auto *errors = static_cast<Errors *>(data);
    if (errors->code == HPDF_OK) {
        errors->code = code;
        errors->detail = detail;
    }
}

struct DocDeleter
{
    void operator()(HPDF_Doc doc) const { haru().HPDF_Free(doc); }
};

// A loaded font and the advance of each Windows-1252 byte in it, in thousandths of the size. libharu
// marks a character for the embedded subset when it first measures it, so every byte written is
// measured through it once.
struct LoadedFont
{
    Font font;
    HPDF_Font handle = nullptr;
    std::array<int, 256> widths{};
    std::bitset<256> measured;

    int width(unsigned char byte)
    {
        if (!measured[byte]) {
            widths[byte] = int(haru().HPDF_Font_TextWidth(handle, &byte, 1).width);
            measured[byte] = true;
        }
        return widths[byte];
    }
};

// Page contents are deflated by us and their filter declared here: libharu deflates only at zlib's
// default level (three times slower on these operators) and drops a Filter entry it did not set.
HPDF_STATUS declareFlate(HPDF_Dict, HPDF_Stream stream)
{
    return haru().HPDF_Stream_WriteStr(stream, "/Filter /FlateDecode\012");
}

class Writer
{
public:
    Writer() : m_doc(haru().HPDF_New(noteError, &m_errors)) { }

    bool prepare(const Document &document)
    {
        if (!m_doc)
            return false;
        // Before any font is loaded: the embedded font files are compressed too.
        haru().HPDF_SetCompressionMode(m_doc.get(), HPDF_COMP_ALL);
        const auto title = encodeInfo(document.setup.documentName);
        if (!title)
            return false;
        haru().HPDF_SetInfoAttr(m_doc.get(), HPDF_INFO_TITLE, title->constData());
        haru().HPDF_SetInfoAttr(m_doc.get(), HPDF_INFO_CREATOR, title->constData());
        for (const Page &page : document.pages) {
            for (const DrawItem &item : page.items) {
                if (item.kind != DrawItem::Kind::Text)
                    continue;
                if (!font(item.font))
                    return false;
                for (const QString &line : item.lines) {
                    if (!encodable(line))
                        return false;
                }
            }
        }
        return m_errors.code == HPDF_OK;
    }

    bool paint(Document &document)
    {
        m_pageWidth = document.setup.pageWidth() * pointsPerMm;
        m_pageHeight = document.setup.pageHeight() * pointsPerMm;
        for (Page &page : document.pages) {
            db::reportWork(writingPage, page.number, qint64(document.pages.size()));
            m_page = haru().HPDF_AddPage(m_doc.get());
            if (!m_page)
                return false;
            haru().HPDF_Page_SetWidth(m_page, HPDF_REAL(m_pageWidth));
            haru().HPDF_Page_SetHeight(m_page, HPDF_REAL(m_pageHeight));
            m_pageFonts.clear();
            m_content.clear();
            // The painter's pen: square caps, bevelled joins.
            m_content.raw("2 J\n2 j\n");
            forgetState();
            for (const DrawItem &item : page.items) {
                switch (item.kind) {
                case DrawItem::Kind::Box:
                    box(item);
                    break;
                case DrawItem::Kind::Line:
                    line(item);
                    break;
                case DrawItem::Kind::Text:
                    text(item);
                    break;
                }
            }
            endText();
            if (!finishPage() || m_errors.code != HPDF_OK)
                return false;
            std::vector<DrawItem>().swap(page.items);
        }
        return m_errors.code == HPDF_OK;
    }

    void save(QIODevice &out)
    {
        if (haru().HPDF_SaveToStream(m_doc.get()) != HPDF_OK)
            throw std::runtime_error(errorText("cannot build the PDF file"));
        haru().HPDF_ResetStream(m_doc.get());
        std::vector<HPDF_BYTE> buffer(1 << 16);
        for (;;) {
            HPDF_UINT32 size = HPDF_UINT32(buffer.size());
            const HPDF_STATUS status = haru().HPDF_ReadFromStream(m_doc.get(), buffer.data(), &size);
            if (size > 0 && out.write(reinterpret_cast<const char *>(buffer.data()), qint64(size)) != qint64(size))
                throw std::runtime_error(out.errorString().toStdString());
            if (status == HPDF_STREAM_EOF)
                break;
            if (status != HPDF_OK)
                throw std::runtime_error(errorText("cannot read the PDF back"));
        }
    }

    std::string errorText(const char *what) const
    {
        return QStringLiteral("%1 (libharu error 0x%2, detail %3)")
            .arg(QLatin1String(what))
            .arg(qulonglong(m_errors.code), 4, 16, QLatin1Char('0'))
            .arg(qulonglong(m_errors.detail))
            .toStdString();
    }

private:
    LoadedFont *font(const Font &font)
    {
        // Loaded once per style; every size shares it. Runs of texts share the style.
        if (m_lastFont && m_lastFont->font.bold == font.bold && m_lastFont->font.italic == font.italic
            && m_lastFont->font.family == font.family)
            return m_lastFont;
        Font style = font;
        style.points = 10;
        for (LoadedFont &f : m_fonts) {
            if (f.font == style)
                return m_lastFont = &f;
        }
        const QString file = fontFile(style);
        if (file.isEmpty())
            return nullptr;
        const char *name = haru().HPDF_LoadTTFontFromFile(m_doc.get(), QFile::encodeName(file).constData(), HPDF_TRUE);
        HPDF_Font handle = name ? haru().HPDF_GetFont(m_doc.get(), name, "CP1252") : nullptr;
        if (!handle || m_errors.code != HPDF_OK)
            return nullptr;
        m_fonts.push_back({style, handle, {}, {}});
        return m_lastFont = &m_fonts.back();
    }

    // The page's resource name of a font ("F1"), registering it with the page on first use.
    const char *pageFontName(HPDF_Font handle)
    {
        for (const auto &[h, name] : m_pageFonts) {
            if (h == handle)
                return name;
        }
        const char *name = haru().HPDF_Page_GetLocalFontName(m_page, handle);
        if (name)
            m_pageFonts.emplace_back(handle, name);
        return name;
    }

    // Hands the page's operators to libharu, deflated when it lets us declare the filter.
    bool finishPage()
    {
        auto *attr = static_cast<HPDF_PageAttr>(m_page->attr);
        const std::string &bytes = m_content.bytes();
        if (attr->contents->write_fn != nullptr) // not the layout we know: let libharu compress
            return haru().HPDF_Stream_Write(
                       attr->stream, reinterpret_cast<const HPDF_BYTE *>(bytes.data()), HPDF_UINT(bytes.size()))
                == HPDF_OK;
        uLongf size = compressBound(uLong(bytes.size()));
        m_compressed.resize(size);
        // The fastest level: the operators repeat so much that it still packs them about eightfold.
        if (compress2(m_compressed.data(), &size, reinterpret_cast<const Bytef *>(bytes.data()), uLong(bytes.size()),
                Z_BEST_SPEED)
            != Z_OK)
            return false;
        haru().HPDF_Page_SetFilter(m_page, HPDF_STREAM_FILTER_NONE);
        attr->contents->write_fn = declareFlate;
        return haru().HPDF_Stream_Write(attr->stream, m_compressed.data(), HPDF_UINT(size)) == HPDF_OK;
    }

    void forgetState()
    {
        m_inText = false;
        m_fill.reset();
        m_stroke.reset();
        m_lineWidth = -1;
        m_font = nullptr;
        m_fontSize = -1;
    }

    double x(double mm) const { return mm * pointsPerMm; }
    double y(double mm) const { return m_pageHeight - mm * pointsPerMm; }

    void beginText()
    {
        if (!m_inText) {
            m_content.op("BT");
            m_inText = true;
            m_textX = 0;
            m_textY = 0;
        }
    }
    void endText()
    {
        if (m_inText) {
            m_content.op("ET");
            m_inText = false;
        }
    }

    void colour(const QColor &c) { m_content.number(c.redF()).number(c.greenF()).number(c.blueF()); }
    void fillColour(const QColor &c)
    {
        const QRgb rgb = c.rgb();
        if (m_fill != rgb) {
            colour(c);
            m_content.op("rg");
            m_fill = rgb;
        }
    }
    void pen(const DrawItem &item)
    {
        const QRgb rgb = item.pen.rgb();
        if (m_stroke != rgb) {
            colour(item.pen);
            m_content.op("RG");
            m_stroke = rgb;
        }
        const double width = item.penWidthMm * pointsPerMm;
        if (width != m_lineWidth) {
            m_content.number(width).op("w");
            m_lineWidth = width;
        }
    }

    void rectangle(const QRectF &r)
    {
        m_content.number(x(r.left()))
            .number(y(r.bottom()))
            .number(r.width() * pointsPerMm)
            .number(r.height() * pointsPerMm)
            .op("re");
    }

    void box(const DrawItem &item)
    {
        const bool filled = item.filled && item.fill.alpha() > 0;
        const bool outlined = item.outlined && item.pen.alpha() > 0;
        if (!filled && !outlined)
            return;
        endText();
        if (filled)
            fillColour(item.fill);
        if (outlined)
            pen(item);
        rectangle(item.rect);
        m_content.op(filled && outlined ? "B" : filled ? "f" : "S");
    }

    void line(const DrawItem &item)
    {
        if (item.pen.alpha() == 0)
            return;
        endText();
        pen(item);
        const QRectF &r = item.rect;
        m_content.number(x(r.left())).number(y(r.top())).op("m");
        m_content.number(x(r.right())).number(y(r.top())).op("l");
        m_content.op("S");
    }

    // The line in Windows-1252 into m_line (checked encodable in prepare()); its width in thousandths
    // of the font size.
    long long encodeLine(const QString &text, LoadedFont &font)
    {
        m_line.clear();
        long long width = 0;
        for (const QChar ch : text) {
            const auto c = cp1252(ch.unicode());
            if (!c)
                continue;
            m_line.push_back(*c);
            width += font.width(static_cast<unsigned char>(*c));
        }
        return width;
    }

    void text(const DrawItem &item)
    {
        if (item.lines.isEmpty())
            return;
        LoadedFont *loaded = font(item.font);
        if (!loaded)
            return; // checked in prepare()
        const QRectF &r = item.rect;
        if (item.clip) {
            endText();
            m_content.op("q");
            rectangle(r);
            m_content.op("W").op("n");
        }
        beginText();
        fillColour(item.pen);
        const double size = item.font.points;
        if (m_font != loaded->handle || m_fontSize != size) {
            const char *name = pageFontName(loaded->handle);
            if (!name)
                return; // noted by the error handler
            m_content.raw("/").raw(name).raw(" ").number(size).op("Tf");
            m_font = loaded->handle;
            m_fontSize = size;
        }
        // The painter puts the first baseline one ascent below the top, as measured by Qt.
        const double ascent = m_metrics.ascent(item.font);
        for (qsizetype i = 0; i < item.lines.size(); ++i) {
            const long long width = encodeLine(item.lines.at(i), *loaded);
            if (m_line.empty())
                continue;
            double left = r.left();
            if (item.alignment != Align::Left) {
                const double widthMm = double(width) * size / 1000.0 / pointsPerMm;
                left += item.alignment == Align::Right ? r.width() - widthMm : (r.width() - widthMm) / 2;
            }
            const double baseline = r.top() + double(i) * item.lineHeight + ascent;
            // Each line start is relative to the one before, counted in whole thousandths: no drift.
            const long long tx = pdf::toThousandths(x(left)), ty = pdf::toThousandths(y(baseline));
            m_content.thousandths(tx - m_textX).thousandths(ty - m_textY).op("Td");
            m_textX = tx;
            m_textY = ty;
            m_content.string(m_line).op("Tj");
        }
        if (item.clip) {
            endText();
            m_content.op("Q");
            forgetState();
        }
    }

    Errors m_errors;
    std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocDeleter> m_doc;
    FontMetrics m_metrics;
    std::deque<LoadedFont> m_fonts; // stays in place as it grows
    LoadedFont *m_lastFont = nullptr;
    std::vector<std::pair<HPDF_Font, const char *>> m_pageFonts;
    HPDF_Page m_page = nullptr;
    pdf::Content m_content;
    std::vector<Bytef> m_compressed;
    std::string m_line;
    double m_pageWidth = 0;
    double m_pageHeight = 0;
    bool m_inText = false;
    long long m_textX = 0;
    long long m_textY = 0;
    std::optional<QRgb> m_fill;
    std::optional<QRgb> m_stroke;
    double m_lineWidth = -1;
    HPDF_Font m_font = nullptr;
    double m_fontSize = -1;
};

} // namespace

bool writeHaruPdf(Document &document, QIODevice &out)
{
    Writer writer;
    if (!writer.prepare(document))
        return false;
    if (!writer.paint(document))
        throw std::runtime_error(writer.errorText("cannot build the PDF file"));
    writer.save(out);
    return true;
}

} // namespace report
