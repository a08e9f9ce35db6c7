#include "Report.h"

#include "Cursor.h"
#include "FontMetrics.h"
#include "Layout.h"
#include "Output.h"

namespace report {

namespace {

// Stands in when no rows were given.
class NoRows : public Cursor
{
public:
    void first() override { }
    void next() override { }
    bool eof() const override { return true; }
    QVariant value(const QString &) const override { return {}; }
};

Element *findIn(Band &band, const QString &name)
{
    for (Element &e : band.elements) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

} // namespace

Report::Report(Design design, QObject *parent) : QObject(parent), m_design(std::move(design)) { }

Report::~Report() = default;

QVariant Report::value(const QString &column) const
{
    return m_running && m_cursor ? m_cursor->value(column) : QVariant();
}

Element *Report::element(const QString &name)
{
    if (Element *e = findIn(m_design.pageHeader, name))
        return e;
    for (Group &g : m_design.groups) {
        if (Element *e = findIn(g.header, name))
            return e;
        if (Element *e = findIn(g.footer, name))
            return e;
    }
    for (Band *band : {&m_design.detail, &m_design.summary, &m_design.pageFooter}) {
        if (Element *e = findIn(*band, name))
            return e;
    }
    return nullptr;
}

void Report::setText(const QString &elementName, const QString &text)
{
    if (Element *e = element(elementName))
        e->text = text;
}

void Report::setBandBeforePrint(const QString &bandName, Event event)
{
    m_bandEvents.insert(bandName, std::move(event));
}

Document Report::layout(const std::function<void(const Document &)> &pageDone)
{
    NoRows none;
    Cursor &rows = m_cursor ? *m_cursor : none;
    LayoutEvents events;
    events.beforeReport = [this] {
        if (m_beforePrint)
            m_beforePrint(*this);
    };
    events.beforeBand = [this](const Band &band) {
        const auto it = m_bandEvents.constFind(band.name);
        if (it != m_bandEvents.cend() && *it)
            (*it)(*this);
    };
    events.pageDone = pageDone;
    FontMetrics metrics;
    m_running = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_running};
    Document document = layoutReport(m_design, rows, metrics, events, m_today);
    document.info = m_info;
    return document;
}

void Report::print()
{
    m_printWarnings.clear();
    if (m_deviceType == QLatin1String("PDFFile")) {
        PdfFileOutput output(m_textFileName, PdfFileOutput::Writer::Direct, m_pdfForm);
        output.write(layout());
        m_printWarnings = output.warnings();
    } else if (m_deviceType == QLatin1String("Printer")) {
        PrinterOutput(m_dialogParent).write(layout());
    } else if (m_deviceType == QLatin1String("Screen") && m_screen) {
        Output *screen = m_screen;
        screen->write(layout([screen](const Document &document) { screen->pagesSoFar(document); }));
    }
}

} // namespace report
