// The numeric edit's text reader: whatever is typed or pasted gives a finite number.
#include "framework/NumEditText.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the decimal separator, the rest is the text.
    const QChar separator = data[0] & 1 ? QLatin1Char(',') : QLatin1Char('.');
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const double value = numedit::textToValue(text, separator);
    if (!std::isfinite(value))
        std::abort(); // the contract: beyond a double's range gives the largest finite double
    return 0;
}
