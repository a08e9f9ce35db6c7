#include "PageView.h"

#include "Page.h"
#include "PagePainter.h"
#include "Viewer.h"

#include "platform/app/Guard.h"

#include <QPainter>

namespace report {

PageView::PageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double PageView::pixelsPerMm(double zoomPercent) const
{
    return logicalDpiX() / 25.4 * zoomPercent / 100.0;
}

void PageView::show(const Page *page, double pageWidthMm, double pageHeightMm, double zoomPercent)
{
    m_page = page;
    m_widthMm = pageWidthMm;
    m_heightMm = pageHeightMm;
    m_zoom = zoomPercent;
    const double k = pixelsPerMm(zoomPercent);
    resize(qRound(pageWidthMm * k) + 2 * Viewer::deadSpace, qRound(pageHeightMm * k) + 2 * Viewer::deadSpace);
    update();
}

void PageView::paintEvent(QPaintEvent *)
{
    app::guard([this] {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        if (!m_page)
            return;
        const double k = pixelsPerMm(m_zoom);
        painter.translate(Viewer::deadSpace, Viewer::deadSpace);
        painter.fillRect(QRectF(0, 0, m_widthMm * k, m_heightMm * k), palette().color(QPalette::Base));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintPage(painter, *m_page, k);
    });
}

} // namespace report
