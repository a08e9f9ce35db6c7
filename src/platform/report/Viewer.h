#pragma once

// The report viewer: one page at a time on a grey background, zoom, navigation, status, printing.

#include "Output.h"
#include "Report.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace report {

class PageView;

class Viewer : public QWidget, public Output
{
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };
    static constexpr int deadSpace = 30; // pixels around the page

    explicit Viewer(QWidget *parent = nullptr);
    ~Viewer() override;

    // The report it shows; the viewer becomes the report's screen.
    void setReport(Report *report);
    Report *report() const { return m_report; }
    // Takes the laid-out pages (the report's "Screen" device) and shows the first.
    void write(Document document) override;
    // Shows the first page as soon as it is laid out; the status tells how many are ready while the
    // rest are still being laid out.
    void pagesSoFar(const Document &document) override;
    bool layingOut() const { return m_layingOut; }
    const Document &document() const { return m_document; }

    void setZoomSetting(ZoomSetting setting);
    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomPercentage(int percent); // also makes the setting Percentage
    // The zoom in effect, in percent of the paper's real size.
    double zoom() const { return m_zoom; }

    int pageCount() const { return int(m_document.pages.size()); }
    int absolutePageNo() const { return m_page; } // 0 before anything was laid out
    // Pages outside the report are taken as the nearest one that exists.
    void gotoPage(int pageNo);
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(m_page - 1); }
    void nextPage() { gotoPage(m_page + 1); }
    void lastPage() { gotoPage(pageCount()); }
    // "Página n de m", empty before anything was laid out; "Página n de m+ (paginando...)" while
    // more pages are being laid out.
    QString status() const { return m_status; }

    // Prints the pages shown through the system print dialog.
    void print();

    // The inner scroll box: its bars and its client height.
    QScrollArea *scrollBox() const { return m_scroll; }

Q_SIGNALS:
    void pageChanged();
    void statusChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyZoom();
    void setStatus(const QString &text);
    void showPageStatus();

    QPointer<Report> m_report;
    Document m_document;
    QScrollArea *m_scroll;
    PageView *m_view;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    double m_zoom = 100;
    int m_page = 0;
    QString m_status;
    bool m_layingOut = false;
    int m_pagesSoFar = 0;
};

} // namespace report
