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

private:
    std::unique_ptr<Remotable> readObject(const TypeEntry &type, int depth);
    std::unique_ptr<RemotableArray> readArray(const ElementInfo &element, const TypeEntry &type, int depth);
    Value readScalar(const ElementInfo &element, const TypeEntry *named);
    QString readInnerXml(int depth);
    void checkDepth(int depth) const;

    QXmlStreamReader &m_xml;
    Encoding m_encoding;
};

} // namespace soap
