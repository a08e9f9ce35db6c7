#include "Viewer.h"

#include "PageView.h"
#include "Report.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace report {

Viewer::Viewer(QWidget *parent) : QWidget(parent), m_scroll(new QScrollArea(this)), m_view(new PageView)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(false);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_scroll);
}

Viewer::~Viewer()
{
    if (m_report)
        m_report->setScreen(nullptr);
}

void Viewer::setReport(Report *report)
{
    if (m_report)
        m_report->setScreen(nullptr);
    m_report = report;
    if (report) {
        report->setScreen(this);
        report->setDialogParent(this);
    }
}

void Viewer::write(Document document)
{
    m_layingOut = false;
    m_document = std::move(document);
    m_page = 0;
    gotoPage(1);
}

void Viewer::pagesSoFar(const Document &document)
{
    if (document.pages.empty())
        return;
    m_pagesSoFar = int(document.pages.size());
    if (!m_layingOut) {
        // Only the first page is kept: the whole document comes when it is complete.
        m_layingOut = true;
        m_document.setup = document.setup;
        m_document.pages.assign(1, document.pages.front());
        m_page = 0;
        gotoPage(1);
        return;
    }
    showPageStatus();
}

void Viewer::setZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    applyZoom();
}

void Viewer::setZoomPercentage(int percent)
{
    m_zoomSetting = ZoomSetting::Percentage;
    m_zoom = percent;
    applyZoom();
}

void Viewer::gotoPage(int pageNo)
{
    if (m_document.pages.empty())
        return;
    const int page = std::clamp(pageNo, 1, pageCount());
    const bool changed = page != m_page;
    m_page = page;
    applyZoom();
    if (changed)
        Q_EMIT pageChanged();
    showPageStatus();
}

void Viewer::showPageStatus()
{
    if (m_layingOut)
        setStatus(QStringLiteral("Página %1 de %2+ (paginando...)").arg(m_page).arg(m_pagesSoFar));
    else
        setStatus(QStringLiteral("Página %1 de %2").arg(m_page).arg(pageCount()));
}

void Viewer::print()
{
    if (!m_document.pages.empty() && !m_layingOut)
        PrinterOutput(this).write(m_document); // a copy: the pages stay shown
}

void Viewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyZoom();
}

void Viewer::applyZoom()
{
    const double w = m_document.setup.pageWidth();
    const double h = m_document.setup.pageHeight();
    if (m_zoomSetting != ZoomSetting::Percentage && w > 0 && h > 0) {
        // The room the page has once the dead space and a vertical bar are taken off.
        const double perMmAt100 = m_view->pixelsPerMm(100);
        const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
        const double roomW = std::max(1, m_scroll->width() - 2 * deadSpace - bar);
        const double roomH = std::max(1, m_scroll->height() - 2 * deadSpace);
        const double byWidth = roomW / (w * perMmAt100) * 100;
        m_zoom = m_zoomSetting == ZoomSetting::PageWidth ? byWidth : std::min(byWidth, roomH / (h * perMmAt100) * 100);
    }
    const Page *page = m_page > 0 ? &m_document.pages[std::size_t(m_page - 1)] : nullptr;
    m_view->show(page, w, h, m_zoom);
}

void Viewer::setStatus(const QString &text)
{
    if (text == m_status)
        return;
    m_status = text;
    Q_EMIT statusChanged();
}

} // namespace report
