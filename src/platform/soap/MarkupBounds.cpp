#include "platform/soap/MarkupBounds.h"

#include "platform/soap/ValueReader.h"

#include <string>
#include <vector>

namespace soap {

namespace {

// The document as code units: bytes, or 16-bit units of UTF-16 in either byte order.
class Units
{
public:
    Units(const QByteArray &data, int width, bool bigEndian, qsizetype start)
        : m_data(data), m_width(width), m_bigEndian(bigEndian), m_pos(start)
    {
    }
    bool atEnd() const { return m_pos + m_width > m_data.size(); }
    char32_t peek(qsizetype ahead = 0) const
    {
        const qsizetype at = m_pos + ahead * m_width;
        if (at + m_width > m_data.size())
            return 0;
        if (m_width == 1)
            return uchar(m_data[at]);
        const uchar first = uchar(m_data[at]), second = uchar(m_data[at + 1]);
        return m_bigEndian ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
    }
    void advance(qsizetype units = 1) { m_pos += units * m_width; }
    bool lookingAt(const char *text) const
    {
        for (qsizetype i = 0; text[i]; ++i)
            if (peek(i) != char32_t(uchar(text[i])))
                return false;
        return true;
    }
    // Steps past the next occurrence of `text`, or to the end.
    void skipPast(const char *text)
    {
        const qsizetype length = qsizetype(std::char_traits<char>::length(text));
        while (!atEnd() && !lookingAt(text))
            advance();
        advance(length);
    }

private:
    const QByteArray &m_data;
    int m_width;
    bool m_bigEndian;
    qsizetype m_pos;
};

bool isSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

[[noreturn]] void refuse(const std::string &message)
{
    throw EnvelopeError(message);
}

// One start tag, from after its '<' to after its '>': counts its attributes and declarations.
// Returns whether the tag closes itself.
bool startTag(Units &units, int &attributes, int &declarations)
{
    attributes = declarations = 0;
    std::u32string name; // of the attribute being read, up to its first characters
    bool inName = false;
    char32_t quote = 0;
    char32_t previous = 0;
    while (!units.atEnd()) {
        const char32_t c = units.peek();
        units.advance();
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return previous == '/';
        } else if (c == '=') {
            if (++attributes > kMaxAttributesPerElement)
                refuse("an element with more than " + std::to_string(kMaxAttributesPerElement)
                    + " attributes and namespace declarations is refused");
            if (name == U"xmlns" || name.starts_with(U"xmlns:"))
                ++declarations;
            inName = false;
        } else if (isSpace(c)) {
            inName = false;
        } else if (!inName) {
            inName = true;
            name.assign(1, c);
        } else if (name.size() < 6) {
            name.push_back(c);
        }
        if (!isSpace(c))
            previous = c;
    }
    return false; // cut short: the parser says so
}

} // namespace

void checkMarkupBounds(const QByteArray &document)
{
    int width = 1;
    bool bigEndian = false;
    qsizetype start = 0;
    const auto byte = [&](qsizetype i) { return i < document.size() ? uchar(document[i]) : 0x100; };
    if (byte(0) == 0xFF && byte(1) == 0xFE) {
        width = 2, start = 2;
    } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
        width = 2, bigEndian = true, start = 2;
    } else if (byte(0) == '<' && byte(1) == 0) {
        width = 2;
    } else if (byte(0) == 0 && byte(1) == '<') {
        width = 2, bigEndian = true;
    } else if (byte(0) == 0 || byte(1) == 0) {
        refuse("envelope in an encoding other than UTF-8, UTF-16 or an ASCII-compatible one is refused");
    }
    // UTF-32 looks like UTF-16 with a unit of zero among the first two.
    const auto zeroUnit = [&](qsizetype at) { return byte(at) == 0 && byte(at + 1) == 0; };
    if (width == 2 && (zeroUnit(start) || zeroUnit(start + 2)))
        refuse("envelope in an encoding other than UTF-8, UTF-16 or an ASCII-compatible one is refused");

    Units units(document, width, bigEndian, start);
    std::vector<int> declared; // per open element
    int inScope = 0;
    qint64 elements = 0;
    while (!units.atEnd()) {
        if (units.peek() != '<') {
            units.advance();
            continue;
        }
        units.advance();
        if (units.lookingAt("!--")) {
            units.skipPast("-->");
        } else if (units.lookingAt("![CDATA[")) {
            units.skipPast("]]>");
        } else if (units.peek() == '!') {
            refuse("document type declarations and entities are refused");
        } else if (units.peek() == '?') {
            units.skipPast("?>");
        } else if (units.peek() == '/') {
            units.skipPast(">");
            if (!declared.empty()) {
                inScope -= declared.back();
                declared.pop_back();
            }
        } else {
            if (++elements > kMaxElementsPerEnvelope)
                refuse("more than " + std::to_string(kMaxElementsPerEnvelope) + " elements in one envelope");
            // The root is at depth 0, as the reader counts.
            if (int(declared.size()) > kMaxElementDepth)
                refuse("response nested deeper than " + std::to_string(kMaxElementDepth) + " elements");
            int attributes = 0, declarations = 0;
            const bool empty = startTag(units, attributes, declarations);
            if (inScope + declarations > kMaxNamespacesInScope)
                refuse("more than " + std::to_string(kMaxNamespacesInScope)
                    + " namespace declarations in scope are refused");
            if (empty)
                continue;
            declared.push_back(declarations);
            inScope += declarations;
        }
    }
}

} // namespace soap
