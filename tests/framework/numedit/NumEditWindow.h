#pragma once

// A small window around a numeric edit, the process's separators for one test, a beep counter, and a
// notation for the input's text, caret and selection: "12|,50" has the caret after "12", "1[2,5]0"
// has "2,5" selected.

#include "framework/NumEdit.h"
#include "platform/app/Beep.h"
#include "platform/format/FormatSettings.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace numedittest {

// The numeric edit and, after it in the tab order, a plain input the focus can go to.
struct NumEditWindow
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TNumEdit *edit = new TNumEdit(window.get());
    QLineEdit *other = new QLineEdit(window.get());

    NumEditWindow()
    {
        edit->setObjectName("edNumero");
        other->setObjectName("edOutro");
        auto *layout = new QHBoxLayout(window.get());
        layout->addWidget(edit);
        layout->addWidget(other);
        layout->addStretch();
    }

    // Shows the window with the focus in the plain input, so that the edit's focus is still to come.
    [[nodiscard]] bool show()
    {
        other->setFocus(Qt::OtherFocusReason);
        window->show();
        QApplication::setActiveWindow(window.get());
        return QTest::qWaitForWindowActive(window.get()) && other->hasFocus();
    }

    [[nodiscard]] bool focusEdit()
    {
        edit->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([this] { return edit->hasFocus(); });
    }
};

inline format::FormatSettings separatorsOf(const QString &localeName)
{
    return format::FormatSettings::fromLocale(QLocale(localeName));
}

// Sets the process's separators for one test and puts the previous ones back.
class ScopedSeparators
{
public:
    explicit ScopedSeparators(const QString &localeName) : m_saved(format::current())
    {
        format::current() = separatorsOf(localeName);
    }
    ~ScopedSeparators() { format::current() = m_saved; }
    ScopedSeparators(const ScopedSeparators &) = delete;
    ScopedSeparators &operator=(const ScopedSeparators &) = delete;

private:
    format::FormatSettings m_saved;
};

// Beeps since construction.
class BeepCounter
{
public:
    int count() const { return app::beepCount() - m_start; }

private:
    int m_start = app::beepCount();
};

// Puts the input in the state the notation describes.
inline void setMarked(QLineEdit &edit, QString marked)
{
    const auto caret = marked.indexOf(u'|');
    const auto open = marked.indexOf(u'[');
    marked.remove(u'|').remove(u'[');
    const auto close = marked.indexOf(u']');
    marked.remove(u']');
    edit.setText(marked);
    if (open >= 0)
        edit.setSelection(int(open), int(close - open));
    else
        edit.setCursorPosition(int(caret));
}

// The input's state in the notation.
inline QString marked(const QLineEdit &edit)
{
    QString text = edit.text();
    if (edit.hasSelectedText()) {
        text.insert(edit.selectionEnd(), u']');
        text.insert(edit.selectionStart(), u'[');
    } else {
        text.insert(edit.cursorPosition(), u'|');
    }
    return text;
}

// Types one entry: a single character as typed, anything longer as a key sequence ("Backspace",
// "Ctrl+V", "Home").
inline void typeKey(QWidget *widget, const QString &key)
{
    if (key.size() == 1)
        QTest::keyClick(widget, key.front().toLatin1());
    else
        QTest::keySequence(widget, QKeySequence(key));
}

inline void typeKeys(QWidget *widget, const QStringList &keys)
{
    for (const QString &key : keys)
        typeKey(widget, key);
}

} // namespace numedittest
