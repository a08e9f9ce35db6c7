// The reader's cost is bounded by its input: hostile envelopes made at the size bound are read or
// refused with soap::EnvelopeError within 2 s of processor time and 256 MB of peak memory.
#include "WsFixtures.h"
#include "platform/soap/EnvelopeReader.h"
#include "platform/soap/InvokableRegistry.h"
#include "webservices/BindingModules.h"

#include <QTest>
#include <sys/resource.h>
#include <ctime>

using namespace wsfix;

namespace {

const QByteArray kOpen = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
const QByteArray kClose = "</s:Body></s:Envelope>";

// head, then `unit` as many times as fits under the size bound, then tail.
QByteArray atTheBound(const QByteArray &head, const QByteArray &unit, const QByteArray &tail)
{
    const qsizetype room = soap::kMaxEnvelopeBytes - head.size() - tail.size();
    return head + unit.repeated(room / unit.size()) + tail;
}

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

long peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The members of CargaIntegracao that hold text, last first: each item sets them out of order.
QByteArray textMembersBackwards()
{
    const soap::TypeEntry *carga = soap::RemotableTypeRegistry::instance().find(freight("WebService.Carga", "CargaIntegracao"));
    QByteArray members;
    for (qsizetype i = carga->members.size() - 1; i >= 0; --i)
        if (carga->members[i].type.builtin == soap::Builtin::String)
            members += "<" + carga->members[i].name.toUtf8() + ">t</" + carga->members[i].name.toUtf8() + ">";
    return members;
}

} // namespace

class EnvelopeBoundsTest : public QObject
{
    Q_OBJECT
    double m_worstSeconds = 0;
    QString m_worstRow;

private Q_SLOTS:
    void initTestCase() { webservices::initializeWebServiceModules(); }
    void cleanupTestCase()
    {
        qInfo("worst processor time %.2f s (%s), peak RSS %ld MB", m_worstSeconds, qPrintable(m_worstRow), peakRssMb());
        webservices::finalizeWebServiceModules();
    }

    void hostileEnvelopeAtTheBound_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArrayList>("parts"); // head, unit, tail: made in the test, not held by the table
        QTest::addColumn<QString>("refusal"); // what the error names; empty: read
        const QByteArray buscar = kOpen + "<BuscarCargaResponse xmlns='http://tempuri.org/'><BuscarCargaResult><Objeto>";
        const QByteArray buscarEnd = "</Objeto></BuscarCargaResult></BuscarCargaResponse>" + kClose;
        QTest::newRow("930,000 empty objects of 269 members")
            << "ICargas"
            << "BuscarCarga" << QByteArrayList{buscar, "<CargaIntegracao/>", buscarEnd} << "";
        QTest::newRow("objects with one member each")
            << "ICargas"
            << "BuscarCarga" << QByteArrayList{buscar, "<CargaIntegracao><NumeroCarga>1</NumeroCarga></CargaIntegracao>", buscarEnd}
            << "";
        QTest::newRow("objects with every text member, last first")
            << "ICargas"
            << "BuscarCarga"
            << QByteArrayList{buscar, "<CargaIntegracao>" + textMembersBackwards() + "</CargaIntegracao>", buscarEnd} << "";
        QTest::newRow("980,000 array items")
            << "ICargas"
            << "BuscarCarga"
            << QByteArrayList{buscar + "<CargaIntegracao><ChavesCTes>", "<string>1234</string>", "</ChavesCTes></CargaIntegracao>" + buscarEnd}
            << "";
        QTest::newRow("1,800,000 array items")
            << "ICargas"
            << "BuscarCarga"
            << QByteArrayList{buscar + "<CargaIntegracao><ChavesCTes>", "<string/>", "</ChavesCTes></CargaIntegracao>" + buscarEnd}
            << "more than 1000000 elements";

        // Fault details: the copy declares what each element uses, within its own bound.
        // 62 declarations besides soap's, 31 on the envelope and 31 on the body (at most 32 on one element).
        QByteArray declarations, more;
        for (int i = 0; i < 62; ++i)
            (i < 31 ? declarations : more) += " xmlns:p" + QByteArray::number(i) + "='urn:namespace:" + QByteArray::number(i) + "'";
        const QByteArray faultHead = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"" + declarations + "><s:Body"
            + more + "><s:Fault><faultcode>s:Server</faultcode><detail>";
        const QByteArray faultEnd = "</detail></s:Fault>" + kClose;
        QTest::newRow("detail: 63 declarations, 980,000 unqualified siblings")
            << "ISDM"
            << "XmlArmazenado" << QByteArrayList{faultHead, "<a>0123456789</a>", faultEnd} << "";
        QTest::newRow("detail: 4 million siblings")
            << "ISDM"
            << "XmlArmazenado" << QByteArrayList{faultHead, "<a/>", faultEnd} << "more than 1000000 elements";
        QTest::newRow("detail: 63 declarations, 980,000 siblings using one")
            << "ISDM"
            << "XmlArmazenado" << QByteArrayList{faultHead, "<p0:a>0123</p0:a>", faultEnd} << "XML text of more than";
        QTest::newRow("detail: a namespace of a megabyte used by every sibling")
            << "ISDM"
            << "XmlArmazenado"
            << QByteArrayList{"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:p=\"urn:"
                    + QByteArray(1 << 20, 'x') + "\"><s:Body><s:Fault><faultcode>s:Server</faultcode><detail>",
                   "<p:a>0123456</p:a>", faultEnd}
            << "XML text of more than";
        QTest::newRow("detail: nested 64 deep, over and over")
            << "ISDM"
            << "XmlArmazenado"
            << QByteArrayList{faultHead, QByteArray("<a>0123456789").repeated(60) + QByteArray("</a>").repeated(60), faultEnd}
            << "";

        // Markup the XML reader itself pays for.
        QByteArray attributes = "<x";
        for (int i = 0; i < 32; ++i)
            attributes += " a" + QByteArray::number(i) + "=''";
        const QByteArray xmlHead = kOpen + "<xmlResponse xmlns='http://safetrace.invalid/LeitorCarnesWS'><xmlResult>ok</xmlResult>";
        const QByteArray xmlEnd = "</xmlResponse>" + kClose;
        QTest::newRow("32 attributes on each of 80,000 elements")
            << "LeitorCarnesWS"
            << "xml" << QByteArrayList{xmlHead, attributes + "/>", xmlEnd} << "";
        QTest::newRow("64 declarations in scope, 980,000 elements resolving the first")
            << "LeitorCarnesWS"
            << "xml"
            << QByteArrayList{"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"" + declarations + "><s:Body" + more
                    + "><xmlResponse xmlns='http://safetrace.invalid/LeitorCarnesWS'><xmlResult>ok</xmlResult>",
                   "<p0:a>0123</p0:a>", xmlEnd}
            << "";
        QTest::newRow("a 200,000-attribute element")
            << "LeitorCarnesWS"
            << "xml" << QByteArrayList{xmlHead + "<x", " a=''", "/>" + xmlEnd} << "more than 32 attributes";
        QTest::newRow("a text of 16 MiB")
            << "LeitorCarnesWS"
            << "xml"
            << QByteArrayList{kOpen + "<xmlResponse xmlns='http://safetrace.invalid/LeitorCarnesWS'><xmlResult>", "x&amp;",
                   "</xmlResult></xmlResponse>" + kClose}
            << "";
        QTest::newRow("2 million comments in a text")
            << "LeitorCarnesWS"
            << "xml"
            << QByteArrayList{kOpen + "<xmlResponse xmlns='http://safetrace.invalid/LeitorCarnesWS'><xmlResult>", "a<!---->",
                   "</xmlResult></xmlResponse>" + kClose}
            << "";
    }

    void hostileEnvelopeAtTheBound()
    {
        QFETCH(QString, interface);
        QFETCH(QString, operation);
        QFETCH(QByteArrayList, parts);
        const QByteArray envelope = atTheBound(parts[0], parts[1], parts[2]);
        QFETCH(QString, refusal);
        QVERIFY(envelope.size() <= soap::kMaxEnvelopeBytes);
        QVERIFY(envelope.size() > soap::kMaxEnvelopeBytes - 4 * 1024 * 1024);
        const soap::InterfaceEntry *entry = soap::InvokableRegistry::instance().find(interface);
        QVERIFY(entry);
        const double start = processorSeconds();
        QString outcome;
        try {
            const soap::Response response = soap::readResponse(*entry, operation, envelope);
            QVERIFY(!response.result.isNil() || response.fault);
        } catch (const soap::EnvelopeError &error) {
            outcome = QString::fromUtf8(error.what());
        }
        const double seconds = processorSeconds() - start;
        if (seconds > m_worstSeconds) {
            m_worstSeconds = seconds;
            m_worstRow = QTest::currentDataTag();
        }
        qInfo("%.2f s, peak RSS so far %ld MB", seconds, peakRssMb());
        if (refusal.isEmpty())
            QVERIFY2(outcome.isEmpty(), qPrintable(outcome));
        else
            QVERIFY2(outcome.contains(refusal), qPrintable("refused with: " + outcome));
#ifndef R206_SANITIZED
        QVERIFY2(seconds <= 2.0, qPrintable(QString::number(seconds) + " s"));
        QVERIFY2(peakRssMb() <= 256, qPrintable(QString::number(peakRssMb()) + " MB"));
#endif
    }
};

QTEST_GUILESS_MAIN(EnvelopeBoundsTest)
#include "tst_envelope_bounds.moc"
