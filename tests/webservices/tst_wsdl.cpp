#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/WsdlWriter.h"
#include "webservices/BindingModules.h"

#include <QTest>
#include <QXmlStreamReader>

namespace {
const QString kWsdl = "http://schemas.xmlsoap.org/wsdl/";
const QString kSchema = "http://www.w3.org/2001/XMLSchema";
} // namespace

class WsdlTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { webservices::initializeWebServiceModules(); }
    void cleanupTestCase() { webservices::finalizeWebServiceModules(); }

    void everyInterface_data();
    void everyInterface();
    void rpcMessagesCarryParametersByDirection_data();
    void rpcMessagesCarryParametersByDirection();
};

void WsdlTest::everyInterface_data()
{
    QTest::addColumn<QString>("interface");
    for (const soap::InterfaceEntry *entry : soap::InvokableRegistry::instance().interfaces())
        QTest::newRow(qPrintable(entry->name)) << entry->name;
}

// Well-formed; every operation bound with its action and style; every type name used is declared.
void WsdlTest::everyInterface()
{
    QFETCH(QString, interface);
    const soap::InterfaceEntry &entry = *soap::InvokableRegistry::instance().find(interface);
    QXmlStreamReader xml(soap::writeWsdl(entry));
    QSet<QString> declared, used;
    QStringList boundOperations;
    QString style, currentOperation;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.namespaceUri() == kSchema
            && (xml.name() == QLatin1String("complexType") || xml.name() == QLatin1String("simpleType"))
            && attributes.hasAttribute("name"))
            declared.insert(attributes.value("name").toString());
        if (xml.namespaceUri() == kSchema && attributes.hasAttribute("type")) {
            const QString type = attributes.value("type").toString();
            if (!type.startsWith("xsd:"))
                used.insert(type.mid(type.indexOf(':') + 1));
        }
        if (xml.namespaceUri() == kWsdl && xml.name() == QLatin1String("operation") && attributes.hasAttribute("name"))
            currentOperation = attributes.value("name").toString();
        if (xml.name() == QLatin1String("binding") && attributes.hasAttribute("style"))
            style = attributes.value("style").toString();
        if (xml.name() == QLatin1String("operation") && attributes.hasAttribute("soapAction")) {
            QCOMPARE(attributes.value("soapAction").toString(), entry.actionFor(currentOperation));
            boundOperations.append(currentOperation);
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(style, entry.isDocument() ? QString("document") : QString("rpc"));
    QStringList operations;
    for (const soap::Operation &operation : entry.operations)
        operations.append(operation.name);
    QCOMPARE(boundOperations, operations);
    for (const QString &type : used)
        QVERIFY2(declared.contains(type), qPrintable(type));
}

void WsdlTest::rpcMessagesCarryParametersByDirection_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("output");
    QTest::newRow("in/out and out") << "ISDM"
                                    << "AS_GetRecords"
                                    << QStringList{"ProviderName", "Count", "Options", "CommandText", "Params",
                                           "OwnerData"}
                                    << QStringList{"return", "Params", "OwnerData", "RecsOut"};
    QTest::newRow("no result") << "ISDMCep"
                               << "AS_Execute" << QStringList{"ProviderName", "CommandText", "Params", "OwnerData"}
                               << QStringList{"Params", "OwnerData"};
    QTest::newRow("in only") << "ISDM"
                             << "XmlArmazenado" << QStringList{"grupo", "chave"} << QStringList{"return"};
}

// The parts of an rpc operation's messages: the request carries the in and in/out parameters, the
// response the result and then the in/out and out ones.
void WsdlTest::rpcMessagesCarryParametersByDirection()
{
    QFETCH(QString, interface);
    QFETCH(QString, operation);
    QFETCH(QStringList, input);
    QFETCH(QStringList, output);
    QXmlStreamReader xml(soap::writeWsdl(*soap::InvokableRegistry::instance().find(interface)));
    QHash<QString, QStringList> parts;
    QString message;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.namespaceUri() != kWsdl)
            continue;
        if (xml.name() == QLatin1String("message"))
            message = xml.attributes().value("name").toString();
        else if (xml.name() == QLatin1String("part"))
            parts[message].append(xml.attributes().value("name").toString());
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(parts.value(operation + "In"), input);
    QCOMPARE(parts.value(operation + "ResponseOut"), output);
}

QTEST_GUILESS_MAIN(WsdlTest)
#include "tst_wsdl.moc"
