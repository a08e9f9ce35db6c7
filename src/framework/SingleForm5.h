#pragma once

#include "GlobalForm5.h"

class QAction;
class QMenu;

namespace framework {

class TSpeedButton;

// The base of the plug-in's plain windows: the band of TF_Global_Form5 with the exit button B_Sair
// ("&Sair", Alt+S) on it, Esc through the context menu's Sair1 as a click on B_Sair, and the Enter
// rule. Sizeable; system menu and minimise. Descendants put their buttons on ToolBar1 right of
// B_Sair (Panel_ToolBar->addSpeedButton) and their inputs below the band. A descendant's handler of
// the same event overrides the slot below and calls the base one first.
class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);
    ~TF_Single_Form5() override;

    TSpeedButton *B_Sair;
    QMenu *PopupMenu3;
    QAction *Sair1;

public Q_SLOTS:
    virtual void FormCreate(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    // Runs from this class's destructor, when the descendant parts are gone already: descendants
    // release their own things in their destructors.
    void FormDestroy(QObject *Sender);
    virtual void FormKeyPress(QObject *Sender, QChar &Key);
    virtual void B_SairClick(QObject *Sender);
    // A click on B_Sair, so whatever handler B_Sair has decides what Esc does.
    virtual void Sair1Click(QObject *Sender);

protected:
    void onCreate() override;
    void onShow() override;
    void onKeyPress(QChar &key) override;
};

} // namespace framework
