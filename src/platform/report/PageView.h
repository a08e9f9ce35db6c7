#pragma once

#include <QWidget>

namespace report {

struct Page;

// The page on its dead space, painted at a zoom.
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    void show(const Page *page, double pageWidthMm, double pageHeightMm, double zoomPercent);
    double pixelsPerMm(double zoomPercent) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Page *m_page = nullptr;
    double m_widthMm = 0;
    double m_heightMm = 0;
    double m_zoom = 100;
};

} // namespace report
