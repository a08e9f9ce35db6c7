#pragma once

#include <QFrame>
#include <QStyle>

class QHBoxLayout;

namespace framework {

class TSpeedButton;

// The white toolbar band across the top of the framework's windows (Panel_ToolBar, 37 pixels high):
// a 5-pixel spacer (Panel_TopToolBar), the tool bar ToolBar1 (30 pixels high, controls from the
// left, hidden ones taking no room) and the band's lower edge line (Bevel_Panel, 3 pixels).
class ToolBarBand : public QFrame
{
    Q_OBJECT
public:
    static constexpr int bandHeight = 37;

    explicit ToolBarBand(QWidget *window);

    QFrame *topSpacer() const { return m_topSpacer; }
    QWidget *toolBar() const { return m_toolBar; }
    QFrame *bevel() const { return m_bevel; }

    // Controls go on the tool bar in the order they are added.
    TSpeedButton *addSpeedButton(
        const QString &name, const QString &caption, const QString &hint, QStyle::StandardPixmap picture);
    // A white gap of the given width, 26 pixels high (the tool bar's dividers and separators).
    QFrame *addDivider(const QString &name, int width);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void addToToolBar(QWidget *control);

    QFrame *m_topSpacer;
    QWidget *m_toolBar;
    QHBoxLayout *m_toolBarLayout;
    QFrame *m_bevel;
};

} // namespace framework
