#pragma once

#include <QByteArray>

namespace soap {

// Per start tag: attributes and namespace declarations together. The XML reader compares each
// attribute of a tag with those before it, so their number must be bounded before it parses.
inline constexpr int kMaxAttributesPerElement = 32;
// In scope at any element: the reader resolves each prefix by walking the declarations in scope.
inline constexpr int kMaxNamespacesInScope = 64;
// Elements per document: the XML reader takes about a microsecond for each, and every object and
// array item a response builds is one, so this bounds the reader's time and what it builds.
inline constexpr qint64 kMaxElementsPerEnvelope = 1000000;

// Walks the raw markup once, before the XML reader parses it, and throws EnvelopeError for too many
// elements, a tag with too many attributes, too many namespace declarations in scope, nesting beyond
// the element depth bound, or a document type declaration. Texts, comments, CDATA sections and processing
// instructions are stepped over. UTF-8 and other ASCII-compatible encodings and UTF-16 are walked;
// any other encoding is refused.
void checkMarkupBounds(const QByteArray &document);

} // namespace soap
