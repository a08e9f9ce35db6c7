#pragma once

#include <QByteArray>

namespace soap {

// Per start tag: attributes and namespace declarations together. The XML reader compares each
// attribute of a tag with those before it, so their number must be bounded before it parses.
inline constexpr int kMaxAttributesPerElement = 32;
// In scope at any element: the reader resolves each prefix by walking the declarations in scope.
inline constexpr int kMaxNamespacesInScope = 64;

// Walks the raw markup once, before the XML reader parses it, and throws EnvelopeError for a tag
// with too many attributes, too many namespace declarations in scope, nesting beyond the element
// depth bound, or a document type declaration. Texts, comments, CDATA sections and processing
// instructions are stepped over. UTF-8 and other ASCII-compatible encodings and UTF-16 are walked;
// any other encoding is refused.
void checkMarkupBounds(const QByteArray &document);

} // namespace soap
