#pragma once

// A report sent to a printer of the print system: the chosen pages written as PDF (saying what they
// are, as any PDF of the engine) and handed to the printer's queue, which tells whether it took them.

#include "Page.h"
#include "PrintSupport.h"

#include <QString>
#include <stdexcept>

namespace report {

// The print system refused the job; what() is the message for the user (Portuguese).
class PrintError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct PrintResult
{
    int job = 0;
    bool printerStopped = false; // the job waits in the queue until the printer is started again
};

// Sends pages from..to of the document (0, 0: all) to the named printer with the choice's copies and
// sides. Throws PrintError when the printer is missing or refuses the job, or the range holds no page.
PrintResult sendToPrinter(Document document, const print::Choice &choice);

// Drops the pages outside from..to (1-based; 0 leaves that end open).
void keepPages(Document &document, int from, int to);

// "The printer is stopped; the report waits in its queue" for the user.
QString printerStoppedMessage(const QString &printer);

} // namespace report
