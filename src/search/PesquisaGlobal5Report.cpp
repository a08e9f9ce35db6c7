#include "PesquisaGlobal5Report.h"

#include "ActiveRowDelegate.h"
#include "PesquisaGlobal5.h"
#include "framework/SpeedButton.h"
#include "framework/TitleSort.h"
#include "platform/app/Cursor.h"
#include "platform/app/Dialogs.h"
#include "platform/app/Guard.h"
#include "platform/app/ModalResult.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/DataSetModel.h"
#include "platform/grid/RowPeek.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QToolButton>
#include <exception>

namespace search {

namespace {
constexpr int gridColumns = 11; // the tick, nine data columns and the flag

bool anyAtivo(const QString &sql)
{
    return caseValue(CaseMode::Upper, sql).contains(QStringLiteral("ATIVO"));
}
} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent, framework::Controls controls)
    : SearchForm(Generation::Fifth, parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    Query->setCachedUpdates(true); // ticks stay in the local copy of the rows
    buildControls(controls, [this] {
        buildSearchControls(TF_PesquisaGlobal5::operators());
        buildLayout();
        bindHandlers();
    });
}

void TF_PesquisaGlobal5Report::bindHandlers()
{
    bindSharedHandlers();
    B_Localiza->setOnClick([this](QObject *) { B_LocalizaClick(); });
    app::on(Word_Search, &QLineEdit::textChanged, this, &TF_PesquisaGlobal5Report::Word_SearchChange);
    app::on(chkAtivos, &QCheckBox::toggled, this, &TF_PesquisaGlobal5Report::chkAtivosClick);
    app::on(chkInativos, &QCheckBox::toggled, this, &TF_PesquisaGlobal5Report::chkInativosClick);
    app::on(cxGrid1, &QAbstractItemView::doubleClicked, this, &TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick);
    // After the grid's own reset, so the columns it sizes are the new ones.
    app::on(Query, &db::Query::opened, this, &TF_PesquisaGlobal5Report::QueryAfterOpen);
    app::on(b_SelecionarTodos, &QAbstractButton::clicked, this, &TF_PesquisaGlobal5Report::b_SelecionarTodosClick);
    app::on(b_DesmarcarTodos, &QAbstractButton::clicked, this, &TF_PesquisaGlobal5Report::b_DesmarcarTodosClick);
    app::on(b_InverterSelecao, &QAbstractButton::clicked, this, &TF_PesquisaGlobal5Report::b_InverterSelecaoClick);
}

void TF_PesquisaGlobal5Report::LimpaParametros()
{
    parametrosPesquisa = TParametrosPesquisa();
}

void TF_PesquisaGlobal5Report::FormCreate()
{
    LimpaParametros();
}

QVariant TF_PesquisaGlobal5Report::Open()
{
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    try {
        ensureControls();
        m_multiSelection = parametrosPesquisa.utilizaMultiplasSelecao;
        m_selColumn = m_flagColumn = -1; // nothing of the previous call's columns
        m_fitToContent = false;
        pnlMultiplasSelecao->setVisible(m_multiSelection);
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty() && anyAtivo(parametrosPesquisa.Sql))
            parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        m_flagFilter = !parametrosPesquisa.nomeCampoAtivo.isEmpty();
        pnlAtivo->setVisible(m_flagFilter);
        MontaConsulta();
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);
        setUpColumns();
        setProperty("Tag", 1);
        if (app::showModal(*this) != app::ModalResult::OK)
            return {}; // the close handler has reset the record
        const QStringList list = resultList();
        LimpaParametros();
        return list;
    } catch (const std::exception &) {
        LimpaParametros(); // the caller learns only that nothing was chosen
        return {};
    }
}

void TF_PesquisaGlobal5Report::setUpColumns()
{
    const int limit = m_multiSelection ? gridColumns : gridColumns - 1;
    if (Query->fieldCount() > limit)
        throw db::DatabaseError(QStringLiteral("Grid index out of range"));
    const QStringList names = fieldNames();
    ComboBox1->clear();
    ComboBox1->addItems(names);
    m_flagColumn = -1;
    m_selColumn = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (m_flagFilter && names.at(i).toUpper() == parametrosPesquisa.nomeCampoAtivo)
            m_flagColumn = i;
        if (m_multiSelection && names.at(i).toUpper() == u"SEL")
            m_selColumn = i;
    }
    if (m_flagColumn >= 0)
        ComboBox1->removeItem(m_flagColumn);
    m_fitToContent = ComboBox1->count() > 3;
    if (m_selColumn >= 0)
        ComboBox1->removeItem(ComboBox1->findText(names.at(m_selColumn), Qt::MatchExactly));
    cxGrid1->dataSetModel()->setCheckColumn(m_selColumn);
    m_rowColours->setFlagColumn(m_flagColumn);
    m_rowColours->setFlagFilterShown(m_flagFilter);
    QueryAfterOpen();
    selectPosition(ComboBox1, parametrosPesquisa.DefaultField.toInt());
    selectPosition(ComboBox2, parametrosPesquisa.DefaultOperator.toInt());
}

void TF_PesquisaGlobal5Report::QueryAfterOpen()
{
    // The grid's columns are made afresh at every opening: hide, title and size them again.
    const int shown = m_multiSelection ? gridColumns - 1 : gridColumns - 2;
    for (int i = 0; i < Query->fieldCount(); ++i)
        cxGrid1->setColumnHidden(i, i == m_flagColumn || i >= shown);
    QHeaderView *titles = cxGrid1->horizontalHeader();
    titles->setDefaultAlignment(Qt::AlignCenter);
    if (m_fitToContent) {
        titles->setSectionResizeMode(QHeaderView::Interactive);
        cxGrid1->resizeColumnsToContents();
    } else {
        titles->setSectionResizeMode(QHeaderView::Stretch);
    }
    if (m_selColumn >= 0 && m_selColumn < Query->fieldCount()) {
        Query->field(m_selColumn).setDisplayLabel(QStringLiteral(" ")); // the tick column has no title
        titles->setSectionResizeMode(m_selColumn, QHeaderView::Fixed);
        cxGrid1->setColumnWidth(m_selColumn, 41);
    }
}

QStringList TF_PesquisaGlobal5Report::resultList()
{
    QStringList list;
    if (Query->isEmpty())
        return list;
    const int resultField = parametrosPesquisa.ResultField.toInt();
    const auto text = [this](int row, int column) {
        const grid::RowPeek peek(*Query, row);
        return Query->field(column).asString(); // empty for null
    };
    if (!m_multiSelection) {
        Query->field(resultField - 1); // an index error for a wrong position
        return {text(Query->recNo(), resultField - 1)};
    }
    Query->field(resultField);
    if (Query->recordCount() == 1)
        return {text(0, resultField)};
    for (int row = 0; row < Query->recordCount(); ++row)
        if (Query->valueAt(row, m_selColumn).toDouble() == 1.0)
            list << text(row, resultField);
    return list;
}

QString TF_PesquisaGlobal5Report::Predicado(const QString &operador, const QString &valor) const
{
    return predicado(operador, valor);
}

void TF_PesquisaGlobal5Report::writeBaseStatement()
{
    Query->close();
    Query->sql() = {QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "),
        QString::fromUtf16(framework::whereMarker), QString::fromUtf16(framework::orderByMarker)};
}

void TF_PesquisaGlobal5Report::MontaConsulta()
{
    writeBaseStatement();
    Query->open();
}

void TF_PesquisaGlobal5Report::FormShow()
{
    if (property("Tag").toInt() == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        cxGrid1->setFocus();
    }
    // The modal loop has not begun: a one-row result cannot close the dialog from here.
    const QScopedValueRollback showing(m_showing, true);
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::done(int result)
{
    if (m_showing)
        return;
    app::guard([&] { FormCloseQuery(result); });
    SearchForm::done(result);
}

void TF_PesquisaGlobal5Report::FormCloseQuery(int modalResult)
{
    if (modalResult != int(app::ModalResult::OK))
        LimpaParametros();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    if (m_flagFilter && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        app::messageDlg(
            QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), app::MsgType::Information);
        return;
    }
    writeBaseStatement(); // the condition and every tick go: the rows come back as the caller gives them
    const app::ScopedCursor wait(app::Cursor::SQLWait);
    const CaseMode mode = caseMode();
    setSearchCondition(Query->sql(),
        columnExpression(mode, ComboBox1->currentText()) + QLatin1Char(' ')
            + predicado(ComboBox2->currentText(), caseValue(mode, Word_Search->text())));
    if (m_flagFilter) {
        const QString flag = framework::quotedIdentifier(parametrosPesquisa.nomeCampoAtivo);
        if (chkAtivos->isChecked() && !chkInativos->isChecked())
            Query->sql() << QStringLiteral(" AND ") + flag + QStringLiteral(" = 1 ");
        else if (chkInativos->isChecked() && !chkAtivos->isChecked())
            Query->sql() << QStringLiteral(" AND ") + flag + QStringLiteral(" = 0 ");
        else
            Query->sql() << QString();
    }
    Query->open();
    singleResultRule();
}

void TF_PesquisaGlobal5Report::Pesquisar1Click()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::Localizar1Click()
{
    B_LocalizaClick();
    cxGrid1->setFocus();
}

void TF_PesquisaGlobal5Report::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::Word_SearchKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkAtivosClick()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (Query->isEmpty())
        return;
    if (m_multiSelection && m_selColumn >= 0)
        Query->setValueAt(Query->recNo(), m_selColumn, 1);
    B_OKClick();
}

void TF_PesquisaGlobal5Report::setTicks(const std::function<int(int current)> &tick)
{
    if (Query->isEmpty() || m_selColumn < 0)
        return;
    const int remembered = Query->recNo();
    for (int row = 0; row < Query->recordCount(); ++row) {
        const QVariant current = Query->valueAt(row, m_selColumn);
        Query->setValueAt(row, m_selColumn, tick(current.isNull() ? 0 : int(current.toDouble())));
    }
    Query->setRecNo(remembered);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    setTicks([](int) { return 1; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    setTicks([](int) { return 0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    setTicks([](int current) { return current != 0 ? 0 : 1; });
}

} // namespace search
