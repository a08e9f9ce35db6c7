#include "StyleIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QWidget>

namespace framework {

namespace {
class StyleIconEngine : public QIconEngine
{
public:
    StyleIconEngine(QStyle::StandardPixmap picture, const QWidget *widget) : m_picture(picture), m_widget(widget) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("StyleIconEngine"); }
    QIconEngine *clone() const override { return new StyleIconEngine(*this); }

private:
    const QIcon &icon()
    {
        if (!m_loaded) {
            // The widget's own style when it is still there, else the application's.
            const QStyle *style = m_widget ? m_widget->style() : QApplication::style();
            m_icon = style->standardIcon(m_picture, nullptr, m_widget);
            m_loaded = true;
        }
        return m_icon;
    }

    QStyle::StandardPixmap m_picture;
    QPointer<const QWidget> m_widget;
    QIcon m_icon;
    bool m_loaded = false;
};
} // namespace

QIcon styleIcon(QStyle::StandardPixmap picture, const QWidget *widget)
{
    return QIcon(new StyleIconEngine(picture, widget));
}

} // namespace framework
