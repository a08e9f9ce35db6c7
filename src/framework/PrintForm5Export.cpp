// The export routines of the report window base.
#include "PrintForm5.h"

#include "AutomationValue.h"
#include "QueryToSheet.h"
#include "RelatorioExportar.h"
#include "platform/app/Cursor.h"
#include "platform/app/Dialogs.h"
#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/sheet/ExcelApplication.h"
#include "platform/sheet/SpreadsheetOpener.h"
#include "platform/sheet/Workbook.h"

#include <QFileInfo>
#include <stdexcept>

namespace framework {

namespace {

// The overwrite question of the file exports; true to go on.
bool mayWrite(const QString &caminho)
{
    if (!QFileInfo::exists(caminho))
        return true;
    return app::messageDlg(QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"),
               app::MsgType::Warning, app::Button::Yes | app::Button::No)
        == app::ModalResult::Yes;
}

void exportedMessage()
{
    app::messageDlg(QStringLiteral("Relatório exportado com sucesso"), app::MsgType::Information);
}

// A new instance holds no workbook, so the first branch is the one taken. Should one be open, the
// data goes into a worksheet added at the end of the first workbook: the one that is saved.
sheet::ExcelWorksheet targetWorksheet(sheet::ExcelApplication &excel)
{
    if (excel.Workbooks().Count() == 0)
        return excel.Workbooks().Add(sheet::xlWBATWorksheet).Worksheets().Item(1);
    return excel.Workbooks().Item(1).Worksheets().Add(sheet::xlWBATWorksheet);
}

} // namespace

void TF_Print_Form5::exportar_relatorio(db::Query *Q_Registro, report::Report *ppRelatorio, qint32 NumeroTotalColunas)
{
    TF_RelatorioExportar *window = createForm<TF_RelatorioExportar>();
    F_RelatorioExportar() = window;
    struct Release
    {
        TF_RelatorioExportar *window;
        ~Release() { app::Application::instance().release(window); }
    } release{window};
    window->Q_Registro = Q_Registro;
    window->ppRelatorio = ppRelatorio;
    window->NumeroTotalColunas = NumeroTotalColunas;
    app::showModal(*window);
}

void TF_Print_Form5::exportar_excel2(db::Query *Q_Registro, const QString &caminho)
{
    try {
        if (!Q_Registro)
            throw std::invalid_argument("no query to export");
        exportQueryToWorkbook(*Q_Registro, *XLS, caminho);
        const app::ModalResult answer = app::messageBox(
            QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?"),
            QStringLiteral(".:: Processo Concluído ::."), app::MsgType::Confirmation, app::Button::Yes | app::Button::No);
        if (answer != app::ModalResult::Yes)
            return;
    } catch (const std::exception &) {
        app::messageDlg(QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                                       "Office ou OpenOffice."),
            app::MsgType::Information);
        return;
    }
    abrir_planilha(XLS->fileName());
}

void TF_Print_Form5::exportar_pdf(report::Report *ppRelatorio, const QString &caminho)
{
    if (!ppRelatorio)
        throw std::invalid_argument("no report to export");
    if (!mayWrite(caminho))
        return;
    ppRelatorio->setDeviceType(QStringLiteral("PDFFile"));
    ppRelatorio->setTextFileName(caminho);
    ppRelatorio->print(); // the PDF device shows no print dialog
    exportedMessage();
}

void TF_Print_Form5::exportar_excel(db::Query *Q_Registro, const QString &caminho, qint32 NumeroTotalColunas)
{
    if (!Q_Registro)
        throw std::invalid_argument("no query to export");
    if (!mayWrite(caminho))
        return;
    sheet::ExcelApplication excel; // never made visible
    sheet::ExcelWorksheet worksheet = targetWorksheet(excel);
    const int columns = NumeroTotalColunas != 0 ? NumeroTotalColunas : Q_Registro->fieldCount();
    {
        const app::ScopedCursor wait(app::Cursor::SQLWait);
        Q_Registro->first();
        for (int r = 1; !Q_Registro->eof(); ++r, Q_Registro->next()) {
            for (int c = 1; c <= columns; ++c) {
                const db::Field &field = Q_Registro->field(c - 1);
                sheet::ExcelColumn column = worksheet.Columns(c);
                if (r == 1) {
                    const QString name = field.displayLabel();
                    if (column.ColumnWidth() < name.size())
                        column.setColumnWidth(name.size() + 3);
                    worksheet.Cells(1, c) = name;
                }
                if (!field.isNull()) {
                    const qsizetype length = field.asString().size();
                    if (column.ColumnWidth() < length)
                        column.setColumnWidth(length + 10);
                }
                worksheet.Cells(r + 1, c) = automationCellValue(field);
            }
        }
    }
    excel.Workbooks().Item(1).SaveAs(caminho);
    excel.Quit();
    exportedMessage();
}

void TF_Print_Form5::abrir_planilha(const QString &file)
{
    // Runs now or, when the desktop's opener fails later, from the event loop: no window is needed.
    sheet::openSpreadsheet(file, [] {
        app::guard([] {
            app::messageBox(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                                           "Verifique se algum destes softwares estão instalado!"),
                QStringLiteral(".:: Advertência ::."), app::MsgType::Warning, app::Button::OK);
        });
    });
}

} // namespace framework
