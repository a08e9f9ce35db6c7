#pragma once

#include "framework/Form.h"

#include <QString>
#include <QStringList>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace errors {

inline constexpr char kAccountingMarker[] = "CTB_ONLINE";
inline constexpr char kTranslationSql[] = "select orvel.pkg_erro.mensagem_erro(:1) mensagem from dual";
// Each block is one entry of the query's lines, its parts run together without line breaks.
QString gravaInconsistenciaBlock();
QString zeraInconsistenciaBlock();

// The plug-in's error window and exception handler (F_Erro): ordinary errors are shown in the user's
// wording that the database gives for them; errors of the online accounting list the inconsistencies
// the database gathered and then clear them. Borderless, 479 × 208, centred; the memo is the only
// control that takes the focus, Enter closes through the context menu, Esc does nothing.
class TF_Erro : public framework::Form
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr, framework::Controls controls = framework::Controls::Now);
    ~TF_Erro() override;

    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Copiarinformaestcnicas1 = nullptr;
    QAction *Fechar1 = nullptr;

    // The message of the last ordinary error exactly as raised (plus, when the handler's own database
    // work failed, that failure's text on the lines after it).
    QString sMensagemTecnica;

    // The application's exception event. Never throws: when its own database work fails, the window
    // shows the message as raised, untranslated, and the technical text keeps both failures.
    void Translate(QObject *Sender, const std::exception &E);

    // The five entries of the technical text, each ended by CR LF (line breaks inside them too).
    QString technicalText() const;

public Q_SLOTS:
    void SpeedButton1Click(QObject *Sender);
    void Copiarinformaestcnicas1Click(QObject *Sender);

private:
    void buildLayout();
    void ordinaryPath(const QString &message);
    // Returns the failures of its own database work, empty when there were none.
    QStringList accountingPath();
    void showRaised(const QString &message, const QStringList &failures);
    void showModal();

    bool m_showing = false;
};

} // namespace errors
