#include "Xmp.h"

#include <cstdlib>

namespace report::xmp {

namespace {

QString offset(const QDateTime &time, const QString &separator, const QString &after)
{
    const int seconds = time.offsetFromUtc();
    const int minutes = std::abs(seconds) / 60;
    return (seconds < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        + QStringLiteral("%1").arg(minutes / 60, 2, 10, QLatin1Char('0')) + separator
        + QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0')) + after;
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString alt(const QString &name, const QString &text)
{
    return QStringLiteral("   <%1><rdf:Alt><rdf:li xml:lang=\"x-default\">%2</rdf:li></rdf:Alt></%1>\n")
        .arg(name, escaped(text));
}

QString simple(const QString &name, const QString &text)
{
    return QStringLiteral("   <%1>%2</%1>\n").arg(name, escaped(text));
}

} // namespace

QString pdfDate(const QDateTime &time)
{
    return QStringLiteral("D:") + time.toString(QStringLiteral("yyyyMMddHHmmss"))
        + offset(time, QStringLiteral("'"), QStringLiteral("'"));
}

QString isoDate(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + offset(time, QStringLiteral(":"), QString());
}

QByteArray packet(const DocumentInfo &info, PdfForm form)
{
    QString body;
    body += QStringLiteral("  <rdf:Description rdf:about=\"\"\n"
                           "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                           "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                           "    xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\n");
    if (form == PdfForm::Archival)
        body += QStringLiteral("    xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\"\n");
    body += QStringLiteral("  >\n");
    body += simple(QStringLiteral("dc:format"), QStringLiteral("application/pdf"));
    if (!info.title.isEmpty())
        body += alt(QStringLiteral("dc:title"), info.title);
    if (!info.subject.isEmpty())
        body += alt(QStringLiteral("dc:description"), info.subject);
    if (!info.author.isEmpty())
        body += QStringLiteral("   <dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
                    .arg(escaped(info.author));
    if (!info.language.isEmpty())
        body += QStringLiteral("   <dc:language><rdf:Bag><rdf:li>%1</rdf:li></rdf:Bag></dc:language>\n")
                    .arg(escaped(info.language));
    if (!info.creator.isEmpty())
        body += simple(QStringLiteral("xmp:CreatorTool"), info.creator);
    const QString date = isoDate(info.created);
    body += simple(QStringLiteral("xmp:CreateDate"), date);
    body += simple(QStringLiteral("xmp:ModifyDate"), date);
    body += simple(QStringLiteral("xmp:MetadataDate"), date);
    if (!info.producer.isEmpty())
        body += simple(QStringLiteral("pdf:Producer"), info.producer);
    if (form == PdfForm::Archival) {
        body += simple(QStringLiteral("pdfaid:part"), QStringLiteral("2"));
        body += simple(QStringLiteral("pdfaid:conformance"), QStringLiteral("B"));
    }
    body += QStringLiteral("  </rdf:Description>\n");

    // Padding lets a later editor rewrite the packet in place.
    return QStringLiteral("<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                          "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                          " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n")
               .toUtf8()
        + body.toUtf8()
        + QByteArrayLiteral(" </rdf:RDF>\n</x:xmpmeta>\n") + QByteArray(20, ' ') + '\n'
        + QByteArrayLiteral("<?xpacket end=\"w\"?>");
}

} // namespace report::xmp
