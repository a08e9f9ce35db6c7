#pragma once

#include "Form.h"

#include <QPointer>

class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QFrame;
class TNumEdit;

namespace report {
class Report;
class Viewer;
} // namespace report

namespace framework {

class TSpeedButton;

// The report preview: the viewer under a tool bar (exit, print, page navigation around the page
// field, zoom list) and over a status line. The report is rendered when the page field first takes
// the focus in a showing, which it does as soon as the window opens, or once the window shows when
// the desktop leaves it inactive.
class TF_Preview : public Form
{
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *parent = nullptr);
    ~TF_Preview() override;

    // Shows the report modally (maximised); returns when the window closes.
    void Execute(report::Report *Report);

    QWidget *ToolBar1;
    TSpeedButton *B_Sair;
    TSpeedButton *B_Imprime;
    QFrame *ToolButton7;
    QFrame *Panel4;
    QFrame *Panel2;
    QFrame *Panel3;
    TSpeedButton *SpeedButton3;
    TSpeedButton *SpeedButton4;
    TNumEdit *NumEdit1;
    TSpeedButton *SpeedButton5;
    TSpeedButton *SpeedButton6;
    QComboBox *AdrockComboBox1;
    report::Viewer *ppViewer1;
    QFrame *Panel1;
    QLabel *L_Status;
    QMenu *PopupMenu1;

public Q_SLOTS:
    void FormShow(QObject *Sender);
    void NumEdit1Enter(QObject *Sender);
    void NumEdit1Exit(QObject *Sender);
    void NumEdit1KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void AdrockComboBox1Change(QObject *Sender);
    void ppViewer1PageChange(QObject *Sender);
    void ppViewer1StatusChange(QObject *Sender);
    void B_ImprimeClick(QObject *Sender);
    void B_SairClick(QObject *Sender);

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    QFrame *buildGroup(const QString &name, const QString &title, int width);
    void buildMenu();
    void bindHandlers();

    bool m_executed = false;
};

// The plug-in-wide reference to the preview being shown; null when none is.
QPointer<TF_Preview> &F_Preview();

} // namespace framework
