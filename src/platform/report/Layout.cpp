#include "Layout.h"

#include "BandRenderer.h"
#include "Cursor.h"
#include "Paging.h"
#include "Sums.h"

#include "platform/db/LongWork.h"

#include <QHash>
#include <QStringList>
#include <optional>

namespace report {

namespace {

class Layouter
{
public:
    Layouter(const Design &design, Cursor &cursor, TextMetrics &metrics, const LayoutEvents &events, QDate today)
        : m_design(design),
          m_cursor(cursor),
          m_renderer(metrics),
          m_events(events),
          m_sums(design),
          m_lastHeaders(design.groups.size())
    {
        m_context.value
            = [this](const QString &column) { return m_closing ? m_lastRow.value(column) : m_cursor.value(column); };
        collectClosingColumns();
        m_context.sums = &m_sums;
        m_context.today = today.isValid() ? today : QDate::currentDate();
        m_doc.setup = design.page;
    }

    Document run();

private:
    double contentLimit() const
    {
        const PageSetup &p = m_design.page;
        return p.pageHeight() - p.marginBottom - m_design.pageFooter.height;
    }
    std::vector<QVariant> keys() const;
    void collectClosingColumns();
    void keepLastRow();
    RenderedBand render(const Band &band);
    void place(RenderedBand band);
    void placeAt(RenderedBand band, double top);
    void startPage();
    void finishPage();
    void openGroups(int from);
    void closeGroups(int downTo);

    const Design &m_design;
    Cursor &m_cursor;
    BandRenderer m_renderer;
    const LayoutEvents &m_events;
    Sums m_sums;
    BandContext m_context;
    Document m_doc;
    double m_y = 0;
    bool m_pageHasContent = false;
    int m_openGroups = 0; // groups whose header is out and which go on
    std::vector<std::optional<RenderedBand>> m_lastHeaders;
    // Footers and the summary print after the cursor moved on: they read the row before.
    QStringList m_closingColumns;
    QHash<QString, QVariant> m_lastRow;
    bool m_closing = false;
};

void Layouter::collectClosingColumns()
{
    auto collect = [this](const Band &band) {
        for (const Element &e : band.elements) {
            if (e.kind == ElementKind::DataField && !m_closingColumns.contains(e.column))
                m_closingColumns << e.column;
        }
    };
    for (const Group &g : m_design.groups)
        collect(g.footer);
    collect(m_design.summary);
}

void Layouter::keepLastRow()
{
    for (const QString &column : std::as_const(m_closingColumns))
        m_lastRow.insert(column, m_cursor.value(column));
}

std::vector<QVariant> Layouter::keys() const
{
    std::vector<QVariant> out;
    for (const Group &g : m_design.groups)
        out.push_back(m_cursor.value(g.breakColumn));
    return out;
}

RenderedBand Layouter::render(const Band &band)
{
    if (m_events.beforeBand)
        m_events.beforeBand(band);
    return m_renderer.render(band, m_context);
}

void Layouter::placeAt(RenderedBand band, double top)
{
    Page &page = m_doc.pages.back();
    translate(band.items, m_design.page.marginLeft, top);
    page.bands.push_back(PlacedBand{band.name, top, band.height});
    page.items.insert(
        page.items.end(), std::make_move_iterator(band.items.begin()), std::make_move_iterator(band.items.end()));
}

void Layouter::place(RenderedBand band)
{
    db::reportWork("Paginando... página %1", qint64(m_doc.pages.size()));
    if (!bandFits(m_y, band.height, contentLimit(), m_pageHasContent)) {
        finishPage();
        startPage();
    }
    const double height = band.height;
    placeAt(std::move(band), m_y);
    m_y += height;
    m_pageHasContent = true;
}

void Layouter::startPage()
{
    Page page;
    page.number = int(m_doc.pages.size()) + 1;
    // Pages of one report hold about as much as each other: no regrowing item by item.
    if (!m_doc.pages.empty())
        page.items.reserve(m_doc.pages.back().items.size());
    m_doc.pages.push_back(std::move(page));
    m_context.pageNumber = m_doc.pages.back().number;
    m_y = m_design.page.marginTop;
    RenderedBand header = render(m_design.pageHeader);
    const double height = header.height;
    placeAt(std::move(header), m_y);
    m_y += height;
    for (int g = 0; g < m_openGroups; ++g) {
        if (m_design.groups[std::size_t(g)].reprintHeaderOnNewPage && m_lastHeaders[std::size_t(g)]) {
            placeAt(*m_lastHeaders[std::size_t(g)], m_y);
            m_y += m_lastHeaders[std::size_t(g)]->height;
        }
    }
    m_pageHasContent = false;
}

void Layouter::finishPage()
{
    const PageSetup &p = m_design.page;
    placeAt(render(m_design.pageFooter), p.pageHeight() - p.marginBottom - m_design.pageFooter.height);
    if (m_events.pageDone)
        m_events.pageDone(m_doc);
}

void Layouter::openGroups(int from)
{
    m_sums.restartFrom(from);
    for (int g = from; g < int(m_design.groups.size()); ++g) {
        m_openGroups = g; // a page break before this header repeats only the groups around it
        RenderedBand header = render(m_design.groups[std::size_t(g)].header);
        place(header);
        m_lastHeaders[std::size_t(g)] = std::move(header);
        m_openGroups = g + 1;
    }
}

void Layouter::closeGroups(int downTo)
{
    for (int g = int(m_design.groups.size()) - 1; g >= downTo; --g) {
        m_openGroups = g;
        place(render(m_design.groups[std::size_t(g)].footer));
    }
}

Document Layouter::run()
{
    if (m_events.beforeReport)
        m_events.beforeReport();
    m_cursor.first();
    startPage();
    std::vector<QVariant> previous;
    bool firstRow = true;
    while (!m_cursor.eof()) {
        std::vector<QVariant> current = keys();
        const int changed = firstRow ? 0 : firstChangedGroup(previous, current);
        if (!firstRow && changed >= 0) {
            m_closing = true;
            closeGroups(changed);
            m_closing = false;
        }
        if (changed >= 0)
            openGroups(changed);
        m_sums.addRow(m_context.value);
        place(render(m_design.detail));
        keepLastRow();
        previous = std::move(current);
        firstRow = false;
        m_cursor.next();
    }
    m_closing = true;
    if (!firstRow)
        closeGroups(0);
    m_openGroups = 0;
    place(render(m_design.summary));
    finishPage();
    return std::move(m_doc);
}

} // namespace

Document layoutReport(
    const Design &design, Cursor &cursor, TextMetrics &metrics, const LayoutEvents &events, QDate today)
{
    return Layouter(design, cursor, metrics, events, today).run();
}

} // namespace report
