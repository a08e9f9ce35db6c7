#pragma once

// A report: a design, the cursor it reads, its events and where it prints (its device).

#include "Design.h"
#include "Page.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

namespace report {

class Cursor;
class Output;

class Report : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString DeviceType READ deviceType WRITE setDeviceType)
    Q_PROPERTY(QString TextFileName READ textFileName WRITE setTextFileName)
public:
    using Event = std::function<void(Report &report)>;

    explicit Report(Design design, QObject *parent = nullptr);
    ~Report() override;

    Design &design() { return m_design; }
    const Design &design() const { return m_design; }

    // The rows; the report does not own the cursor.
    void setCursor(Cursor *cursor) { m_cursor = cursor; }
    Cursor *cursor() const { return m_cursor; }
    // The current row's value while the report is being laid out; null outside.
    QVariant value(const QString &column) const;

    // An element of any band by its name; nullptr when there is none. Events change texts through it.
    Element *element(const QString &name);
    // Convenience for events: the text of a label or memo.
    void setText(const QString &elementName, const QString &text);

    void setBeforePrint(Event event) { m_beforePrint = std::move(event); }
    // Before the named band is laid out (see LayoutEvents).
    void setBandBeforePrint(const QString &bandName, Event event);

    // "Screen", "Printer" or "PDFFile".
    QString deviceType() const { return m_deviceType; }
    void setDeviceType(const QString &type) { m_deviceType = type; }
    QString textFileName() const { return m_textFileName; }
    void setTextFileName(const QString &fileName) { m_textFileName = fileName; }
    // Where "Screen" goes (the viewer sets itself); not owned.
    void setScreen(Output *screen) { m_screen = screen; }
    // Parent of the print dialog.
    void setDialogParent(QWidget *parent) { m_dialogParent = parent; }
    // What a PDF of the report says about itself (title, author, ...), and its form.
    void setDocumentInfo(DocumentInfo info) { m_info = std::move(info); }
    const DocumentInfo &documentInfo() const { return m_info; }
    void setPdfForm(PdfForm form) { m_pdfForm = form; }
    PdfForm pdfForm() const { return m_pdfForm; }
    // The current date for the date variable; today when not set.
    void setToday(QDate date) { m_today = date; }

    // Lays the report out into pages, running its events; `pageDone` is told of each page as it is
    // complete. Work is reported as it goes (see layoutReport): the cancel error stops it.
    Document layout(const std::function<void(const Document &)> &pageDone = {});
    // Lays it out and sends it to its device. An unknown device or "Screen" without a screen prints
    // nothing; errors of the device travel on. "Screen" is shown the pages as they are laid out.
    void print();
    // What the last print wrote but could not write faithfully (characters no font has), for the
    // caller to pass on; empty when all went in as it was.
    const QStringList &printWarnings() const { return m_printWarnings; }

private:
    Design m_design;
    Cursor *m_cursor = nullptr;
    bool m_running = false;
    Event m_beforePrint;
    QHash<QString, Event> m_bandEvents;
    QString m_deviceType = QStringLiteral("Screen");
    QString m_textFileName;
    QStringList m_printWarnings;
    Output *m_screen = nullptr;
    QWidget *m_dialogParent = nullptr;
    QDate m_today;
    DocumentInfo m_info;
    PdfForm m_pdfForm = PdfForm::Plain;
};

} // namespace report
