#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/PendingRegistration.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "webservices/BindingModules.h"
#include "webservices/ModuleCounts.h"

#include <QTest>

using namespace webservices;
using soap::ElementFlag;
using soap::ElementFlags;

namespace {
const QString kDotNet = "http://tempuri.org/";
const QString kContract = "http://schemas.datacontract.org/2004/07/";
} // namespace

class RegistrationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initializeWebServiceModules(); }
    void cleanupTestCase() { finalizeWebServiceModules(); }

    void modulesRunInOrder();
    void countsPerModule_data();
    void countsPerModule();
    void secondInitialisationRegistersNothing();
    void registriesAreReadOnlyAfterStartUp();
    void deferredRegistrationRunsAtFirstRead();
    void catalogue_data();
    void catalogue();
    void freightParameterEntries_data();
    void freightParameterEntries();
    void responseEntryOfEveryFreightOperation();
    void pamCardEntries();
    void sharedTypeHasSameMembersInEachModule();
    void enumerationNamedAfterClassTakesNumber();
    void arrayItemNamesOfRavex();
};

void RegistrationTest::modulesRunInOrder()
{
    QStringList seen;
    for (const soap::InterfaceEntry *entry : soap::InvokableRegistry::instance().interfaces())
        if (seen.isEmpty() || seen.last() != entry->module)
            seen.append(entry->module);
    QStringList expected;
    for (const char16_t *module : bindingModules())
        expected.append(QString::fromUtf16(module));
    QCOMPARE(seen, expected);
}

void RegistrationTest::countsPerModule_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QList<int>>("expected"); // interfaces methods parameters classes arrays enums strings items
    auto row = [](const char *module, QList<int> counts) { QTest::newRow(module) << QString(module) << counts; };
    row("WSIntegracaoRavex", {3, 0, 0, 35, 16, 0, 0, 6});
    row("WSIntegracaoSafeTrace", {1, 0, 0, 0, 0, 0, 0, 0});
    row("WS_CEP", {1, 0, 0, 1, 1, 0, 0, 0});
    row("WSCargas", {1, 101, 187, 468, 89, 91, 0, 117});
    row("WSNFe", {1, 34, 82, 174, 30, 50, 0, 32});
    row("WSCTe", {1, 42, 110, 238, 49, 62, 0, 53});
    row("WSMDFe", {1, 11, 28, 94, 17, 32, 0, 21});
    row("InvoiceCareServices1", {1, 0, 0, 0, 0, 0, 2, 0});
    row("WS_MDE", {1, 0, 0, 1, 1, 0, 0, 0});
    row("U_RoterizacaoVisilogWS", {1, 0, 0, 0, 0, 0, 0, 0});
    row("WS_PamCard", {1, 1, 2, 2, 1, 0, 0, 1});
    row("U_AverbacaoSeguroATM", {1, 0, 0, 0, 0, 0, 0, 0});
}

void RegistrationTest::countsPerModule()
{
    QFETCH(QString, module);
    QFETCH(QList<int>, expected);
    const ModuleCounts c = countsOf(module);
    QCOMPARE(c.interfaces, expected[0]);
    QCOMPARE(c.methods, expected[1]);
    QCOMPARE(c.parameters, expected[2]);
    QCOMPARE(c.classes, expected[3]);
    QCOMPARE(c.arrays, expected[4]);
    QCOMPARE(c.enumerations, expected[5]);
    QCOMPARE(c.stringTypes, expected[6]);
    if (module == "WSCargas" || module == "WSNFe" || module == "WSCTe" || module == "WSMDFe")
        QEXPECT_FAIL("", "the array members of the freight types whose members are not listed are not known", Continue);
    QCOMPARE(c.arrayItemNames, expected[7]);
}

void RegistrationTest::secondInitialisationRegistersNothing()
{
    const ModuleCounts before = countsOf("WS_CEP");
    const qsizetype types = soap::RemotableTypeRegistry::instance().types().size();
    initializeWebServiceModule("WS_CEP");
    initializeWebServiceModules();
    QCOMPARE(countsOf("WS_CEP"), before);
    QCOMPARE(soap::RemotableTypeRegistry::instance().types().size(), types);
}

void RegistrationTest::registriesAreReadOnlyAfterStartUp()
{
    QVERIFY_THROWS_EXCEPTION(std::logic_error, soap::InvokableRegistry::instance().add(soap::InterfaceEntry{}));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, soap::RemotableTypeRegistry::instance().add(soap::TypeEntry{}));
}

void RegistrationTest::deferredRegistrationRunsAtFirstRead()
{
    const ModuleCounts eager = countsOf("WSCargas");
    finalizeWebServiceModules();
    deferWebServiceModules();
    QVERIFY(soap::registrationPending());
    // The first read fills both registries, whichever is read.
    QVERIFY(!soap::RemotableTypeRegistry::instance().types().isEmpty());
    QVERIFY(!soap::registrationPending());
    QVERIFY(soap::InvokableRegistry::instance().find(u"ICargas"));
    QCOMPARE(countsOf("WSCargas"), eager);
    QVERIFY(soap::InvokableRegistry::instance().sealed());
    QVERIFY(soap::RemotableTypeRegistry::instance().sealed());

    // Unloaded before any read: the fill never runs afterwards.
    finalizeWebServiceModules();
    deferWebServiceModules();
    finalizeWebServiceModules();
    QVERIFY(!soap::registrationPending());
    QVERIFY(soap::InvokableRegistry::instance().interfaces().isEmpty());
    initializeWebServiceModules();
}

void RegistrationTest::catalogue_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("module");
    QTest::addColumn<int>("operations");
    QTest::addColumn<QString>("nameSpace");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("document");
    QTest::addColumn<QString>("encoding");
    const QString ravex = "http://sivira.invalid/SiviraFullWebService.asmx";
    QTest::newRow("ICargas") << "ICargas"
                             << "WSCargas" << 101 << kDotNet << "AdicionarCarga" << kDotNet + "ICargas/AdicionarCarga"
                             << true << "utf-8";
    QTest::newRow("INFe") << "INFe"
                          << "WSNFe" << 34 << kDotNet << "IntegrarNotaFiscal" << kDotNet + "INFe/IntegrarNotaFiscal"
                          << true << "utf-8";
    QTest::newRow("ICTe") << "ICTe"
                          << "WSCTe" << 42 << kDotNet << "BuscarCTes" << kDotNet + "ICTe/BuscarCTes" << true << "utf-8";
    QTest::newRow("IMDFe") << "IMDFe"
                           << "WSMDFe" << 11 << kDotNet << "BuscarMDFes" << kDotNet + "IMDFe/BuscarMDFes" << true
                           << "utf-8";
    QTest::newRow("Ravex soap") << "SiviraFullWebServiceSoap"
                                << "WSIntegracaoRavex" << 27 << ravex << "Autenticar" << ravex + "/Autenticar" << true
                                << "utf-8";
    QTest::newRow("Ravex get") << "SiviraFullWebServiceHttpGet"
                               << "WSIntegracaoRavex" << 11 << ravex << "Autenticar"
                               << "" << false << "utf-8";
    QTest::newRow("Ravex post") << "SiviraFullWebServiceHttpPost"
                                << "WSIntegracaoRavex" << 11 << ravex << "GravarLog"
                                << "" << false << "utf-8";
    QTest::newRow("SafeTrace") << "LeitorCarnesWS"
                               << "WSIntegracaoSafeTrace" << 1 << "http://safetrace.invalid/LeitorCarnesWS"
                               << "xml"
                               << "" << true << "UTF-8";
    QTest::newRow("CEP") << "ISDMCep"
                         << "WS_CEP" << 9 << "urn:U_SDM-ISDMCep"
                         << "ConsultaCep"
                         << "urn:U_SDM-ISDMCep#ConsultaCep" << false << "utf-8";
    QTest::newRow("MDE") << "ISDM"
                         << "WS_MDE" << 9 << "urn:U_SDM-ISDM"
                         << "XmlArmazenado"
                         << "urn:U_SDM-ISDM#XmlArmazenado" << false << "utf-8";
    QTest::newRow("InvoiceCare") << "InvoiceCareServicesSoap"
                                 << "InvoiceCareServices1" << 2 << kDotNet << "ObterDadosNFe"
                                 << kDotNet + "ObterDadosNFe" << true << "utf-8";
    QTest::newRow("VisiLog") << "VisiLog_Rotas_PRO_WSSoap"
                             << "U_RoterizacaoVisilogWS" << 3 << kDotNet << "getRotas" << kDotNet + "getRotas" << true
                             << "utf-8";
    QTest::newRow("PamCard") << "WSTransacional"
                             << "WS_PamCard" << 1 << "http://pamcard.invalid/WSTransacional"
                             << "execute"
                             << "" << true << "";
    QTest::newRow("ATM") << "ATMWebSvrPortType"
                         << "U_AverbacaoSeguroATM" << 7 << "urn:ATMWebSvr"
                         << "averbaATM"
                         << "urn:ATMWebSvr#averbaATM" << false << "ISO-8859-1";
}

void RegistrationTest::catalogue()
{
    QFETCH(QString, interface);
    QFETCH(QString, module);
    QFETCH(int, operations);
    QFETCH(QString, nameSpace);
    QFETCH(QString, operation);
    QFETCH(QString, action);
    QFETCH(bool, document);
    QFETCH(QString, encoding);
    const soap::InterfaceEntry *entry = soap::InvokableRegistry::instance().find(interface);
    QVERIFY(entry);
    QCOMPARE(entry->module, module);
    QCOMPARE(entry->operations.size(), operations);
    QCOMPARE(entry->nameSpace, nameSpace);
    QVERIFY(entry->operation(operation));
    QCOMPARE(entry->actionFor(operation), action);
    QCOMPARE(entry->isDocument(), document);
    QCOMPARE(entry->encoding, encoding);
    QVERIFY(entry->documentation.isEmpty());
    QVERIFY(entry->externalName.isEmpty());
}

void RegistrationTest::freightParameterEntries_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<bool>("hasEntry");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("attributes");
    const int nillable = int(ElementFlag::Nillable);
    const QString arrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
    auto ns = [](const QString &uri) { return QString("[Namespace=\"%1\"]").arg(uri); };
    QTest::newRow("class") << "ICargas"
                           << "AdicionarCarga"
                           << "cargaIntegracao" << true << nillable
                           << ns(kContract + "Dominio.ObjetosDeValor.WebService.Carga");
    QTest::newRow("text") << "ICargas"
                          << "ConsultarCargaAtivaPorNumero"
                          << "numeroCarga" << true << nillable << "";
    QTest::newRow("int") << "ICargas"
                         << "FecharCarga"
                         << "protocoloIntegracaoCarga" << false << 0 << "";
    QTest::newRow("ArrayOfint") << "ICargas"
                                << "AgruparCargas"
                                << "ProtocoloCargas" << true << nillable
                                << QString("[Namespace=\"%1\", ArrayItemName=\"int\"]").arg(arrays);
    QTest::newRow("class array") << "ICargas"
                                 << "AtualizarPLPeObejtoPostalCorreios"
                                 << "postagensCorreios" << true << nillable
                                 << QString("[Namespace=\"%1\", ArrayItemName=\"PostagemCorreios\"]")
                                        .arg(kContract + "Dominio.ObjetosDeValor.WebService.Carga");
    QTest::newRow("enum") << "ICargas"
                          << "AverbarCarga"
                          << "forma" << true << 0 << ns(kContract + "Dominio.Enumeradores");
    QTest::newRow("plain decimal") << "ICargas"
                                   << "CriarFaixaTemperatura"
                                   << "faixaInicial" << false << 0 << "";
    QTest::newRow("nillable decimal") << "ICargas"
                                      << "AtualizarFaixaTemperatura"
                                      << "faixaFinal" << true << nillable << "";
    QTest::newRow("plain boolean") << "ICargas"
                                   << "InformarSeparacaoMercadoria"
                                   << "separacaoMercadoriaConfirmada" << false << 0 << "";
    QTest::newRow("nillable dateTime") << "INFe"
                                       << "EnviarImagemCanhoto"
                                       << "dataEntregaNotaCliente" << true << nillable << "";
    QTest::newRow("stream") << "ICTe"
                            << "EnviarArquivoXMLCTe"
                            << "arquivo" << true << 0 << ns("http://schemas.microsoft.com/Message");
    QTest::newRow("enum of MDF-e") << "IMDFe"
                                   << "AtualizarSituacaoMDFeAquaviario"
                                   << "statusMDFe" << true << 0 << ns(kContract + "Dominio.Enumeradores");
}

void RegistrationTest::freightParameterEntries()
{
    QFETCH(QString, interface);
    QFETCH(QString, method);
    QFETCH(QString, parameter);
    QFETCH(bool, hasEntry);
    QFETCH(int, flags);
    QFETCH(QString, attributes);
    const soap::InterfaceEntry *entry = soap::InvokableRegistry::instance().find(interface);
    QVERIFY(entry && entry->operation(method));
    const soap::ParameterEntry *found = entry->parameterEntry(method, parameter);
    QCOMPARE(found != nullptr, hasEntry);
    if (!found)
        return;
    QCOMPARE(int(found->flags.toInt()), flags);
    QCOMPARE(found->attributes, attributes);
    QVERIFY(found->externalName.isEmpty());
}

void RegistrationTest::responseEntryOfEveryFreightOperation()
{
    const QString envelopes = kContract + "SGT.WebService";
    for (const char *name : {"ICargas", "INFe", "ICTe", "IMDFe"}) {
        const soap::InterfaceEntry *entry = soap::InvokableRegistry::instance().find(QString(name));
        QCOMPARE(entry->methods.size(), entry->operations.size());
        for (const soap::MethodEntry &method : entry->methods) {
            const QString response = method.name + "Result";
            QCOMPARE(method.attributes, QString("[ReturnName=\"%1\"]").arg(response));
            QCOMPARE(method.flags, ElementFlags(ElementFlag::Optional) | ElementFlag::Nillable);
            const soap::ParameterEntry *last = nullptr;
            for (const soap::ParameterEntry &p : entry->parameters)
                if (p.methodName == method.name)
                    last = &p;
            QVERIFY(last);
            QCOMPARE(last->name, response);
            QCOMPARE(last->attributes, QString("[Namespace=\"%1\"]").arg(envelopes));
            QCOMPARE(last->flags, ElementFlags(ElementFlag::Nillable));
        }
    }
}

void RegistrationTest::pamCardEntries()
{
    const soap::InterfaceEntry *entry = soap::InvokableRegistry::instance().find(QString("WSTransacional"));
    QCOMPARE(entry->methods.size(), 1);
    QCOMPARE(entry->methods[0].attributes, QString("[ReturnName=\"return\"]"));
    QCOMPARE(entry->methods[0].flags, ElementFlags(ElementFlag::Optional) | ElementFlag::Unqualified);
    const soap::ParameterEntry *response = entry->parameterEntry(u"execute", u"return");
    QVERIFY(response);
    QCOMPARE(response->attributes, QString("[ArrayItemName=\"fields\"]"));
    QCOMPARE(response->flags, ElementFlags(ElementFlag::Unqualified));
    const soap::ParameterEntry *argument = entry->parameterEntry(u"execute", u"arg0");
    QVERIFY(argument && argument->attributes.isEmpty());
}

void RegistrationTest::sharedTypeHasSameMembersInEachModule()
{
    const QString carga = kContract + "Dominio.ObjetosDeValor.WebService.Carga";
    QList<const soap::TypeEntry *> holders;
    QStringList modules;
    for (const soap::TypeEntry *type : soap::RemotableTypeRegistry::instance().types())
        if (type->nameSpace == carga && type->xmlName == "Protocolos" && !type->element) {
            holders.append(type);
            modules.append(type->module);
        }
    QCOMPARE(modules, QStringList({"WSCargas", "WSNFe", "WSCTe"}));
    for (const soap::TypeEntry *type : holders) {
        QCOMPARE(type->members.size(), 6);
        QCOMPARE(type->members.first().name, QString("Destinatario"));
    }
}

void RegistrationTest::enumerationNamedAfterClassTakesNumber()
{
    for (const char *module : {"WSCargas", "WSCTe"}) {
        bool found = false;
        for (const soap::TypeEntry *type : soap::RemotableTypeRegistry::instance().typesOf(QString(module)))
            if (type->kind == soap::TypeKind::Enumeration && type->xmlName == "UnidadeMedida") {
                QCOMPARE(type->internalName, QString("UnidadeMedida2"));
                found = true;
            }
        QVERIFY2(found, module);
    }
}

void RegistrationTest::arrayItemNamesOfRavex()
{
    QStringList names;
    for (const auto &name : soap::RemotableTypeRegistry::instance().externalPropertyNamesOf(u"WSIntegracaoRavex"))
        names.append(name.internalName + "." + name.property + "=" + name.externalName);
    QCOMPARE(names,
        QStringList({"programacao.destinatarios=[ArrayItemName=\"DestinatarioProgramacao\"]",
            "sgrRetornaReservasCliente.Table=[ArrayItemName=\"Table1\"]",
            "RoteiroViagem.Coordenadas=[ArrayItemName=\"CoordenadaRoteiro\"]",
            "ViagemPlanejada.Entregas=[ArrayItemName=\"EntregaPlanejada\"]",
            "Anomalia.ItensDevolvidos=[ArrayItemName=\"ItemAnomalia\"]",
            "RetornoDevolucao.ItensDevolvidos=[ArrayItemName=\"ItemDevolucao\"]"}));
}

QTEST_GUILESS_MAIN(RegistrationTest)
#include "tst_registration.moc"
