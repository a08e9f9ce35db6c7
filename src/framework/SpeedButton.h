#pragma once

#include <QStyle>
#include <QToolButton>
#include <functional>

namespace framework {

// The tool-bar button of the framework's windows: 65 × 26, flat, bold navy caption under its
// picture, hint on hover, never takes the focus (so the control being edited keeps it until the
// click's handler decides). Its click handler is a settable event: the window's layout code binds
// it, and whoever binds another one later replaces it. The handler gets the button as sender.
class TSpeedButton : public QToolButton
{
    Q_OBJECT
public:
    using ClickHandler = std::function<void(QObject *sender)>;

    TSpeedButton(const QString &name, const QString &caption, const QString &hint, QStyle::StandardPixmap picture,
        QWidget *parent = nullptr);

    void setOnClick(ClickHandler handler) { m_onClick = std::move(handler); }
    const ClickHandler &onClick() const { return m_onClick; }

protected:
    // The picture centred at the top and the caption under it with its Alt letter underlined, both
    // within the 26 pixels a tool-bar row has.
    void paintEvent(QPaintEvent *event) override;

private:
    void runOnClick();

    ClickHandler m_onClick;
};

} // namespace framework
