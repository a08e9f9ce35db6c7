#include "PrintJob.h"

#include "Output.h"

#include <QDir>
#include <QTemporaryDir>

namespace report {

void keepPages(Document &document, int from, int to)
{
    std::erase_if(document.pages, [from, to](const Page &page) {
        return (from > 0 && page.number < from) || (to > 0 && page.number > to);
    });
}

QString printerStoppedMessage(const QString &printer)
{
    return QStringLiteral("A impressora \"%1\" está parada. O relatório ficou na fila dela e será impresso "
                          "quando ela voltar a funcionar.")
        .arg(printer);
}

PrintResult sendToPrinter(Document document, const print::Choice &choice)
{
    const QString &printer = choice.printerName;
    if (printer.isEmpty())
        throw PrintError("Nenhuma impressora foi escolhida. O relatório não foi impresso.");
    // The print system does not name a missing queue when it refuses a job for it: asked first.
    if (!print::queueState(printer).exists)
        throw PrintError(
            QStringLiteral("A impressora \"%1\" não foi encontrada. O relatório não foi impresso.").arg(printer).toStdString());
    keepPages(document, choice.fromPage, choice.toPage);
    if (document.pages.empty())
        throw PrintError("O intervalo de páginas escolhido não tem nenhuma página do relatório.");

    // The job's file lives in a folder of its own, readable by this user only, until the print
    // system has its copy.
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("r206-print-XXXXXX")));
    if (!folder.isValid())
        throw PrintError(QStringLiteral("Não foi possível preparar o arquivo de impressão: %1")
                             .arg(folder.errorString())
                             .toStdString());
    const QString file = folder.filePath(QStringLiteral("job.pdf"));
    const QString title = document.info.title.isEmpty() ? document.setup.documentName : document.info.title;
    PdfFileOutput(file).write(std::move(document));

    const print::Submission submission = print::submitPdf(printer, file, title, choice);
    using Outcome = print::Submission::Outcome;
    switch (submission.outcome) {
    case Outcome::Accepted:
        return {submission.job, print::queueState(printer).stopped};
    case Outcome::NoSuchPrinter:
        throw PrintError(
            QStringLiteral("A impressora \"%1\" não foi encontrada. O relatório não foi impresso.").arg(printer).toStdString());
    case Outcome::NotAccepting:
        throw PrintError(QStringLiteral("A impressora \"%1\" não está aceitando trabalhos. O relatório não foi impresso.")
                             .arg(printer)
                             .toStdString());
    case Outcome::Failed:
        break;
    }
    throw PrintError(QStringLiteral("Não foi possível imprimir na impressora \"%1\": %2")
                         .arg(printer, submission.message)
                         .toStdString());
}

} // namespace report
