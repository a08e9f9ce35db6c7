#pragma once

#include "platform/soap/ElementInfo.h"
#include "platform/soap/Remotable.h"

#include <QXmlStreamReader>
#include <stdexcept>

namespace soap {

// A response that cannot be read: malformed, hostile, or not of the registered shape.
class EnvelopeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Deeper than any registered type goes: a response nested further is refused.
inline constexpr int kMaxElementDepth = 64;
// Characters of XML text (a fault's detail, an XML member) copied out of one envelope: the copy may
// declare namespaces the input declared once, so it is bounded on its own.
inline constexpr qsizetype kMaxCopiedXml = 16 * 1024 * 1024;

// Reads outside XML into values, defensively: unknown elements are skipped, a missing required
// element, a value of the wrong type or a nil where none is allowed is an error naming the element,
// nesting is bounded (the number of elements, and so of objects and array items, is bounded before
// parsing: checkMarkupBounds). References of the SOAP encoding (href) are refused.
class ValueReader
{
public:
    ValueReader(QXmlStreamReader &xml, Encoding encoding) : m_xml(xml), m_encoding(encoding) { }

    // Reads the current start element as `element`; leaves the reader on its end element.
    Value readElement(const ElementInfo &element, int depth);
    // Skips the current element, refusing nesting past the limit.
    void skipElement(int depth);
    // Reads the next start element among the current one's children; false at its end.
    bool nextChild(int depth);
    [[noreturn]] void fail(const QString &message) const;

    // The namespaces the current element declares stay in scope for inner XML read below it, until
    // leaveScope() with the mark returned.
    qsizetype enterScope();
    void leaveScope(qsizetype mark) { m_scope.resize(mark); }
    // The current element's content as XML text, its markup kept: each element declares the
    // namespaces it uses (in its name, its attributes' names, or as the prefix of a qualified name in
    // an attribute value or its first text) that no element above it in the text declares, so the
    // text stands alone. Leaves the reader on the end element.
    QString readInnerXml(int depth);

private:
    std::unique_ptr<Remotable> readObject(const TypeEntry &type, int depth);
    std::unique_ptr<RemotableArray> readArray(const ElementInfo &element, const TypeEntry &type, int depth);
    Value readValue(const ElementInfo &element, int depth);
    Value readScalar(const ElementInfo &element, const TypeEntry *named);
    void checkDepth(int depth) const;
    int requiredMembers(const TypeEntry &type);

    QXmlStreamReader &m_xml;
    Encoding m_encoding;
    QXmlStreamNamespaceDeclarations m_scope; // of the elements being read, outermost first
    QHash<const TypeEntry *, int> m_required;
    qsizetype m_copied = 0;
};

} // namespace soap
