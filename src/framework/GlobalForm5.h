#pragma once

#include "Form.h"

class QFrame;

namespace framework {

class ToolBarBand;

// The layout of the plug-in's plain windows, with no behaviour of its own: the white toolbar band
// across the top, holding only the 1-pixel Panel_Separator_1. Caption "<Inserir um Título>", which
// every descendant replaces; client area 398 × 210, fixed; centred on the screen.
class TF_Global_Form5 : public Form
{
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    ToolBarBand *Panel_ToolBar;
    QFrame *Panel_TopToolBar;
    QWidget *ToolBar1;
    QFrame *Panel_Separator_1;
    QFrame *Bevel_Panel;
};

} // namespace framework
