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

// Reads outside XML into values, defensively: unknown elements are skipped, a missing required
// element or a value of the wrong type is an error naming the element, nesting is bounded.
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
    // The current element's content as XML text, its markup kept: every outermost element declares
    // the namespaces in scope, so that the text stands alone. Leaves the reader on the end element.
    QString readInnerXml(int depth);

private:
    std::unique_ptr<Remotable> readObject(const TypeEntry &type, int depth);
    std::unique_ptr<RemotableArray> readArray(const ElementInfo &element, const TypeEntry &type, int depth);
    Value readValue(const ElementInfo &element, int depth);
    Value readScalar(const ElementInfo &element, const TypeEntry *named);
    void checkDepth(int depth) const;

    QXmlStreamReader &m_xml;
    Encoding m_encoding;
    QXmlStreamNamespaceDeclarations m_scope; // of the elements being read, outermost first
};

} // namespace soap
