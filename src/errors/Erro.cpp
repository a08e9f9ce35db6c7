#include "Erro.h"

#include "ErroPictures.h"
#include "ProcessarContabilizacaoInconsistencia.h"
#include "platform/app/Abort.h"
#include "platform/app/Dialogs.h"
#include "platform/app/Guard.h"
#include "platform/app/ModalResult.h"
#include "platform/db/Query.h"
#include "session/DatabaseName.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <functional>
#include <memory>

namespace errors {

namespace {

const QString crlf = QStringLiteral("\r\n");

QString messageOf(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// Line breaks of any system as CR LF, the clipboard's.
QString withCrLf(const QString &text)
{
    QString lines = text;
    lines.replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), crlf);
    return lines;
}

// Line breaks of any system as the memo's.
QString asMemoLines(const QString &text)
{
    QString lines = text;
    lines.replace(QRegularExpression(QStringLiteral("\r\n|\r")), QStringLiteral("\n"));
    return lines;
}

std::unique_ptr<db::Query> queryOnDataBase(QObject *owner = nullptr)
{
    auto query = std::make_unique<db::Query>(owner);
    query->setDatabaseName(session::kDatabaseName);
    return query;
}

void runBlock(const QString &block)
{
    const std::unique_ptr<db::Query> query = queryOnDataBase();
    query->sql().clear();
    query->sql() << block;
    query->execSql();
}

} // namespace

QString gravaInconsistenciaBlock()
{
    return QStringLiteral("BEGIN") + QStringLiteral("  ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
        + QStringLiteral("END;");
}

QString zeraInconsistenciaBlock()
{
    return QStringLiteral("BEGIN") + QStringLiteral("  ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
        + QStringLiteral("  DELETE ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");
}

TF_Erro::TF_Erro(QWidget *parent, framework::Controls controls) : framework::Form(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, Qt::white);
    setPalette(face);
    buildControls(controls, [this] { buildLayout(); });
}

void TF_Erro::buildLayout()
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(framePicture());

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image2->setAttribute(Qt::WA_TranslucentBackground);
    Image2->setPixmap(exclamationPicture());

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    // Read-only still takes the focus, so Enter reaches the window's shortcut from the memo.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette navy = Memo1->palette();
    navy.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    navy.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(navy);

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setFlat(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setFocusPolicy(Qt::NoFocus); // a speed button never takes the focus
    SpeedButton1->setAutoDefault(false);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    SpeedButton1->setStyleSheet(QStringLiteral("QPushButton { color: #000080; }"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1); // a shortcut of a hidden menu alone would never fire
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    app::on(Memo1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });

    app::on(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });
    app::on(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(Fechar1); });
    app::on(Copiarinformaestcnicas1, &QAction::triggered, this,
        [this] { Copiarinformaestcnicas1Click(Copiarinformaestcnicas1); });

    setFocusProxy(Memo1);
}

TF_Erro::~TF_Erro() = default;

void TF_Erro::SpeedButton1Click(QObject *)
{
    app::endModal(*this, app::ModalResult::OK);
}

QString TF_Erro::technicalText() const
{
    const QString shown = Memo1 ? Memo1->toPlainText() : QString(); // nothing shown yet
    const QStringList entries{QStringLiteral("****** Mensagem Exibida ******"), shown, QString(),
        QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString text;
    for (const QString &entry : entries)
        text += withCrLf(entry) + crlf;
    return text;
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject *)
{
    QGuiApplication::clipboard()->setText(technicalText());
}

void TF_Erro::Translate(QObject *, const std::exception &E)
{
    const QString message = messageOf(E);
    if (m_showing) {
        // An error while this window is up (its own clipboard, say) cannot reuse it.
        app::errorBox(message, app::Application::instance().title());
        return;
    }
    ensureControls();
    if (message.contains(QLatin1String(kAccountingMarker), Qt::CaseSensitive)) {
        const QStringList failures = accountingPath();
        if (!failures.isEmpty())
            showRaised(message, failures);
        return;
    }
    ordinaryPath(message);
}

void TF_Erro::ordinaryPath(const QString &message)
{
    sMensagemTecnica = message;
    try {
        const std::unique_ptr<db::Query> query = queryOnDataBase(this);
        query->sql() = QStringList{QString::fromUtf8(kTranslationSql)};
        query->paramByName(QStringLiteral("1")).setAsString(message);
        query->open();
        Memo1->setPlainText(asMemoLines(query->fieldByName(QStringLiteral("mensagem")).asString()));
    } catch (const std::exception &failure) {
        showRaised(message, {messageOf(failure)});
        return;
    }
    showModal();
}

QStringList TF_Erro::accountingPath()
{
    QStringList failures;
    const auto attempt = [&failures](const std::function<void()> &step) {
        try {
            step();
        } catch (const app::Abort &) {
        } catch (const std::exception &failure) {
            failures << messageOf(failure);
        }
    };
    bool recorded = false;
    attempt([&] {
        runBlock(gravaInconsistenciaBlock());
        recorded = true;
    });
    // A list that could not be written whole is not shown; it is cleared all the same, so it cannot
    // come back with the next accounting error.
    if (recorded)
        attempt(showAccountingInconsistencies);
    attempt([] { runBlock(zeraInconsistenciaBlock()); });
    return failures;
}

void TF_Erro::showRaised(const QString &message, const QStringList &failures)
{
    sMensagemTecnica = (QStringList{message} + failures).join(QLatin1Char('\n'));
    Memo1->setPlainText(asMemoLines(message));
    showModal();
}

void TF_Erro::showModal()
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->setFocus();
    app::showModal(*this);
}

} // namespace errors
