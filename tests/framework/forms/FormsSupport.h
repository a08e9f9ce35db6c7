#pragma once

// What the tests of the framework's windows share: windows with inputs below the band, and the
// errors that reach the application's exception handler.

#include "framework/ConsultForm5.h"
#include "framework/PrintForm5.h"
#include "framework/SingleForm5.h"
#include "platform/app/Application.h"
#include "support/CapturedErrors.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <functional>

// A descendant of one of the base windows with, below the band: two one-line inputs, a grid of
// two rows and three columns, and a memo. Leaving edCodigo writes lbRegiao (the exit handling of a
// field that looks something up). `resource` runs at the end of the constructor, as a descendant's
// layout code would, before the creation completes.
template <class Base>
class InputsWindow : public Base
{
public:
    using Resource = std::function<void(InputsWindow &)>;

    explicit InputsWindow(const Resource &resource = {})
    {
        edCodigo = place(new QLineEdit(this), 60);
        edNome = place(new QLineEdit(this), 85);
        grid = place(new QTableView(this), 110);
        grid->setFixedHeight(60);
        auto *model = new QStandardItemModel(2, 3, grid);
        grid->setModel(model);
        memo = place(new QPlainTextEdit(this), 175);
        memo->setFixedHeight(20);
        lbRegiao = new QLabel(this);
        edCodigo->setObjectName("edCodigo");
        edNome->setObjectName("edNome");
        grid->setObjectName("grid");
        memo->setObjectName("memo");
        // Captures the controls, not the window: a shown window being destroyed still sends the
        // focus-out after this part of it is gone.
        QObject::connect(edCodigo, &QLineEdit::editingFinished, lbRegiao,
                         [edit = edCodigo, label = lbRegiao] { label->setText("Região " + edit->text()); });
        if (resource)
            resource(*this);
    }

    QLineEdit *edCodigo;
    QLineEdit *edNome;
    QTableView *grid;
    QPlainTextEdit *memo;
    QLabel *lbRegiao;

private:
    template <class W>
    W *place(W *widget, int top)
    {
        widget->setGeometry(8, top, 200, 22);
        return widget;
    }
};

using SingleWindow = InputsWindow<framework::TF_Single_Form5>;
using ReportWindow = InputsWindow<framework::TF_Print_Form5>;
using ConsultWindow = InputsWindow<framework::TF_Consult_Form5>;

// Shows the window and waits until it has the focus, so keys reach it.
inline bool showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}
