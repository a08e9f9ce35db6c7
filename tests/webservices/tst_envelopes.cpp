#include "WsFixtures.h"
#include "platform/soap/EnvelopeReader.h"
#include "platform/soap/EnvelopeWriter.h"
#include "platform/soap/InvokableRegistry.h"
#include "webservices/BindingModules.h"

#include <QTest>
#include <functional>

using namespace wsfix;
using soap::Value;

namespace {

const soap::TypeRef kText{soap::Builtin::String, {}, {}};

std::unique_ptr<soap::Remotable> with(std::unique_ptr<soap::Remotable> object, QStringView member, Value value)
{
    object->set(member, std::move(value));
    return object;
}

std::unique_ptr<soap::RemotableArray> arrayOf(const soap::TypeRef &item, std::vector<Value> items)
{
    auto array = std::make_unique<soap::RemotableArray>(item);
    for (Value &value : items)
        array->append(std::move(value));
    return array;
}

std::unique_ptr<soap::Remotable> cep(const QString &number)
{
    auto object = make({soap::Builtin::Named, "urn:ActionWebService", "CepStruct"});
    for (const char *member : {"cod_munic", "endereco", "uf", "nome_munic", "bairro"})
        object->set(QString(member), QString("<%1 & 'ç'>").arg(member));
    object->set(u"cep", number);
    return object;
}

std::unique_ptr<soap::Remotable> pamCardField(const QString &key, const QString &value)
{
    const soap::TypeRef type{soap::Builtin::Named, "http://pamcard.invalid/WSTransacional", "fieldTO"};
    return with(with(make(type), u"key", key), u"value", value);
}

template <class... T> std::vector<Value> values(T &&...items)
{
    std::vector<Value> list;
    (list.push_back(Value(std::forward<T>(items))), ...);
    return list;
}

struct Exchange
{
    const char *interface;
    const char *operation;
    std::function<std::vector<Value>()> arguments;
    std::function<Value()> result;
};

// One operation of each interface: arguments that exercise its element rules, and a result.
const std::vector<Exchange> &exchanges()
{
    static const std::vector<Exchange> table{
        {"ICargas", "AdicionarCarga",
            [] {
                auto carga = make(freight("WebService.Carga", "CargaIntegracao"));
                carga->set(u"NumeroCarga", QString("CG-1 <&>"));
                carga->set(u"Filial", make(freight("Embarcador.Filial", "Filial")));
                carga->set(u"CubagemTotal", soap::Decimal{"-0.125"});
                carga->set(u"TipoPagamento", soap::Enumerated{1});
                carga->set(u"ChavesCTes", arrayOf(kText, values(QString("35"), QString(""))));
                carga->set(
                    u"CTes", arrayOf(freight("Embarcador.CTe", "CTe"), values(make(freight("Embarcador.CTe", "CTe")))));
                return values(std::move(carga));
            },
            [] {
                auto retorno = make(freight("SGT.WebService", "RetornoOfProtocolosVQbIXuKl"));
                retorno->set(u"Status", true);
                retorno->set(
                    u"Objeto", with(make(freight("WebService.Carga", "Protocolos")), u"protocoloIntegracaoCarga", 7));
                return Value(std::move(retorno));
            }},
        {"INFe", "EnviarImagemCanhoto",
            [] {
                return values(QString("-23.5"), QString("-46.6"), 3, 4, QString("tok"), Value(), QString("3519"), 10, 1,
                    QString("12345678000190"));
            },
            [] { return Value(with(make(freight("SGT.WebService", "RetornoOfboolean")), u"Objeto", false)); }},
        {"ICTe", "BuscarCTesPorCarga", [] { return values(55, soap::Enumerated{3}, 0, 50); },
            [] {
                auto page = make(freight("SGT.WebService", "PaginacaoOfCTepIzbOyUQ"));
                page->set(u"NumeroTotalDeRegistro", 1);
                page->set(u"Itens",
                    arrayOf(freight("WebService.CTe", "CTe"), values(make(freight("WebService.CTe", "CTe")))));
                return Value(with(make(freight("SGT.WebService", "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU")), u"Objeto",
                    std::move(page)));
            }},
        {"IMDFe", "AtualizarSituacaoMDFeAquaviario",
            [] {
                return values(QString("chave"), soap::Enumerated{6}, QString("p"),
                    QDateTime(QDate(2026, 3, 1), QTime(8, 30), Qt::UTC), QString("ok"), Value());
            },
            [] { return Value(with(make(freight("SGT.WebService", "RetornoOfboolean")), u"CodigoMensagem", 200)); }},
        {"SiviraFullWebServiceSoap", "ImportarViagem",
            [] {
                auto viagem = make(ravex("Viagem"));
                viagem->set(u"Identificador", QString("V-9"));
                viagem->set(u"QtdCaixas", 40);
                viagem->set(u"Peso", soap::Decimal{"980.5"});
                return values(QString("login"), QString("senha"), std::move(viagem));
            },
            [] { return Value(with(with(make(ravex("Retorno")), u"Id", 5), u"Mensagem", QString("ok"))); }},
        {"SiviraFullWebServiceHttpGet", "Autenticar", [] { return values(QString("l"), QString("s")); },
            [] { return Value(with(make(ravex("Retorno")), u"Id", -1)); }},
        {"SiviraFullWebServiceHttpPost", "GravarLog",
            [] { return values(QString("l"), QString("s"), QString("texto"), QString("a.txt")); },
            [] { return Value(); }},
        {"LeitorCarnesWS", "xml", [] { return values(QString("<carne lote=\"1\"/>"), QString("77"), QString("s")); },
            [] { return Value(QString("<ok/>")); }},
        {"ISDMCep", "ConsultaCep", [] { return values(QString("hash"), QString("01310-100"), QString()); },
            [] {
                return Value(arrayOf({soap::Builtin::Named, "urn:ActionWebService", "CepStruct"},
                    values(cep("01310-100"), cep("01310-200"))));
            }},
        {"ISDM", "XmlArmazenado", [] { return values(QString("g"), QString("k")); }, [] { return Value(255); }},
        {"InvoiceCareServicesSoap", "ObterDadosNFe", [] { return values(QString("u"), QString("p"), QString("3519")); },
            [] { return Value(QString("<nfe/>")); }},
        {"VisiLog_Rotas_PRO_WSSoap", "getRotas",
            [] { return values(QString("a"), QString("1"), QString("s"), QString("r"), QString("2026-01-01")); },
            [] { return Value(QString("rotas")); }},
        {"WSTransacional", "execute",
            [] {
                auto request = make({soap::Builtin::Named, "http://pamcard.invalid/WSTransacional", "requestTO"});
                request->set(u"context", QString("FindCard"));
                request->set(u"fields",
                    arrayOf({soap::Builtin::Named, "http://pamcard.invalid/WSTransacional", "fieldTO"},
                        values(pamCardField("a", "1"), pamCardField("b", "2"), pamCardField("c", "3"))));
                return values(std::move(request));
            },
            [] {
                return Value(arrayOf({soap::Builtin::Named, "http://pamcard.invalid/WSTransacional", "fieldTO"},
                    values(pamCardField("status", "0"), pamCardField("mensagem", "ok"))));
            }},
        {"ATMWebSvrPortType", "averbaCTe",
            [] { return values(QString("u"), QString("s"), QString("c"), QString("<CTe>Ação</CTe>")); },
            [] { return Value(QString("averbado")); }},
    };
    return table;
}

// A document/literal interface with in/out and out parameters, which no registered document interface
// has: built here, outside the registry.
const soap::InterfaceEntry &documentWithOutParameters()
{
    static const soap::InterfaceEntry entry = [] {
        soap::InterfaceEntry interface;
        interface.name = "IEstoque";
        interface.nameSpace = "urn:estoque";
        interface.defaultAction = "urn:estoque/%operationName%";
        interface.options = soap::InvokeOption::Document;
        const soap::TypeRef integer{soap::Builtin::Int, {}, {}};
        interface.operations.append({"Reservar",
            {{"item", kText, soap::ParameterDirection::In}, {"quantidade", integer, soap::ParameterDirection::InOut},
                {"codigo", kText, soap::ParameterDirection::Out}},
            {soap::Builtin::Boolean, {}, {}}});
        return interface;
    }();
    return entry;
}

const soap::InterfaceEntry &interfaceNamed(const QString &name)
{
    if (name == "IEstoque")
        return documentWithOutParameters();
    const soap::InterfaceEntry *entry = soap::InvokableRegistry::instance().find(name);
    if (!entry)
        throw std::out_of_range(name.toStdString());
    return *entry;
}

} // namespace

class EnvelopesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { webservices::initializeWebServiceModules(); }
    void cleanupTestCase() { webservices::finalizeWebServiceModules(); }

    void roundTrip_data();
    void roundTrip();
    void requestShape_data();
    void requestShape();
    void pamCardRequestWithThreeFields();
    void pamCardResponseFieldsUnderReturn();
    void nilAndEmptyParameters_data();
    void nilAndEmptyParameters();
    void textNotRepresentableInLatin1IsRefused();
    void textXmlCannotCarryIsRefused_data();
    void textXmlCannotCarryIsRefused();
    void carriageReturnTravels_data();
    void carriageReturnTravels();
    void xmlDocumentMemberKeepsItsMarkup();
    void faultIsRead();
    void faultDetailKeepsItsMarkup_data();
    void faultDetailKeepsItsMarkup();
    void outParametersComeBack_data();
    void outParametersComeBack();
    void outParametersOfAnotherPeer();
    void unknownElementsAreSkipped();
    void absentOrNilFreightResultIsAccepted();
    void hostileResponses_data();
    void hostileResponses();
    void oversizedResponseIsRefused();
};

void EnvelopesTest::roundTrip_data()
{
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < exchanges().size(); ++i)
        QTest::newRow(exchanges()[i].interface) << int(i);
}

void EnvelopesTest::roundTrip()
{
    QFETCH(int, row);
    const Exchange &exchange = exchanges()[size_t(row)];
    const soap::InterfaceEntry &interface = interfaceNamed(exchange.interface);

    const std::vector<Value> arguments = exchange.arguments();
    const soap::Request request = soap::buildRequest(interface, QString(exchange.operation), arguments);
    QCOMPARE(request.action, interface.actionFor(QString(exchange.operation)));
    // Read back and written again, the request is the same: nothing was lost or altered on the way
    // (required members never assigned come back with the values they were written with).
    const std::vector<Value> readBack = soap::readRequest(interface, QString(exchange.operation), request.envelope);
    QCOMPARE(soap::buildRequest(interface, QString(exchange.operation), readBack).envelope, request.envelope);
    QCOMPARE(readBack.size(), exchange.arguments().size());

    const Value result = exchange.result();
    const QByteArray envelope = soap::buildResponse(interface, QString(exchange.operation), result);
    const soap::Response response = soap::readResponse(interface, QString(exchange.operation), envelope);
    QVERIFY(!response.fault);
    QCOMPARE(describe(response.result), describe(result));
}

void EnvelopesTest::requestShape_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("element");    // a parameter or member of the request
    QTest::addColumn<QString>("nameSpace");  // where that element is qualified
    QTest::addColumn<bool>("encodingStyle"); // rpc
    QTest::addColumn<QString>("declaration");
    const QString carga = kContract + "Dominio.ObjetosDeValor.WebService.Carga";
    QTest::newRow("document, class parameter") << "ICargas"
                                               << "AdicionarCarga"
                                               << "cargaIntegracao" << carga << false << "utf-8";
    QTest::newRow("document, member of the class") << "ICargas"
                                                   << "AdicionarCarga"
                                                   << "NumeroCarga" << carga << false << "utf-8";
    QTest::newRow("document, array items")
        << "ICargas"
        << "AdicionarCarga"
        << "string" << kContract.left(0) + "http://schemas.microsoft.com/2003/10/Serialization/Arrays" << false
        << "utf-8";
    QTest::newRow("document, int parameter") << "INFe"
                                             << "EnviarImagemCanhoto"
                                             << "usuario"
                                             << "http://tempuri.org/" << false << "utf-8";
    QTest::newRow("rpc parameters unqualified") << "ISDMCep"
                                                << "ConsultaCep"
                                                << "cep"
                                                << "" << true << "utf-8";
    QTest::newRow("ISO-8859-1") << "ATMWebSvrPortType"
                                << "averbaCTe"
                                << "xmlCTe"
                                << "" << true << "ISO-8859-1";
    QTest::newRow("no encoding registered") << "WSTransacional"
                                            << "execute"
                                            << "arg0"
                                            << "" << false << "utf-8";
}

void EnvelopesTest::requestShape()
{
    QFETCH(QString, interface);
    QFETCH(QString, operation);
    QFETCH(QString, element);
    QFETCH(QString, nameSpace);
    QFETCH(bool, encodingStyle);
    QFETCH(QString, declaration);
    const Exchange *exchange = nullptr;
    for (const Exchange &e : exchanges())
        if (interface == e.interface)
            exchange = &e;
    const soap::InterfaceEntry &entry = interfaceNamed(interface);
    const soap::Request request = soap::buildRequest(entry, operation, exchange->arguments());
    QXmlStreamReader xml(request.envelope);
    QCOMPARE(xml.readNext(), QXmlStreamReader::StartDocument);
    QCOMPARE(xml.documentEncoding().toString(), declaration);
    bool found = false, wrapperFound = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == operation) {
            wrapperFound = true;
            QCOMPARE(xml.namespaceUri().toString(), entry.nameSpace);
            QCOMPARE(xml.attributes().hasAttribute("http://schemas.xmlsoap.org/soap/envelope/", "encodingStyle"),
                encodingStyle);
        }
        if (xml.name() == element && !found) {
            found = true;
            QCOMPARE(xml.namespaceUri().toString(), nameSpace);
        }
    }
    QVERIFY(!xml.hasError());
    QVERIFY(wrapperFound);
    QVERIFY(found);
    QCOMPARE(request.contentType, "text/xml; charset=" + declaration);
}

void EnvelopesTest::pamCardRequestWithThreeFields()
{
    const soap::Request request
        = soap::buildRequest(interfaceNamed("WSTransacional"), u"execute", exchanges()[12].arguments());
    QXmlStreamReader xml(request.envelope);
    QStringList seen;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("arg0"))
            while (xml.readNextStartElement()) {
                QVERIFY(xml.namespaceUri().isEmpty());
                QString entry = xml.name().toString();
                if (entry == "fields") {
                    QStringList inner;
                    while (xml.readNextStartElement())
                        inner.append(xml.name().toString() + "=" + xml.readElementText());
                    entry += "(" + inner.join(",") + ")";
                } else {
                    xml.skipCurrentElement();
                }
                seen.append(entry);
            }
    QCOMPARE(seen, QStringList({"context", "fields(key=a,value=1)", "fields(key=b,value=2)", "fields(key=c,value=3)"}));
}

void EnvelopesTest::pamCardResponseFieldsUnderReturn()
{
    const QByteArray envelope = R"(<S:Envelope xmlns:S="http://schemas.xmlsoap.org/soap/envelope/"><S:Body>
<ns2:executeResponse xmlns:ns2="http://pamcard.invalid/WSTransacional"><return>
<fields><key>mensagem.codigo</key><value>0</value></fields><fields><key>viagem.id</key><value>991</value></fields>
</return></ns2:executeResponse></S:Body></S:Envelope>)";
    const soap::Response response = soap::readResponse(interfaceNamed("WSTransacional"), u"execute", envelope);
    QCOMPARE(describe(response.result),
        QString("[fieldTO{key='mensagem.codigo', value='0'}, fieldTO{key='viagem.id', value='991'}]"));
}

void EnvelopesTest::nilAndEmptyParameters_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("empty"); // an empty text instead of nil
    QTest::addColumn<QString>("element");
    QTest::addColumn<bool>("nil");
    QTest::addColumn<QString>("text");
    QTest::newRow("nil text") << "ConsultarCargaAtivaPorNumero" << 0 << false << "numeroCarga" << true << "";
    QTest::newRow("empty text") << "ConsultarCargaAtivaPorNumero" << 0 << true << "numeroCarga" << false << "";
    QTest::newRow("plain decimal") << "CriarFaixaTemperatura" << 2 << false << "faixaInicial" << false << "0";
    QTest::newRow("nillable decimal") << "AtualizarFaixaTemperatura" << 2 << false << "faixaInicial" << true << "";
    QTest::newRow("nil class") << "AdicionarCarga" << 0 << false << "cargaIntegracao" << true << "";
}

void EnvelopesTest::nilAndEmptyParameters()
{
    QFETCH(QString, operation);
    QFETCH(int, position);
    QFETCH(bool, empty);
    QFETCH(QString, element);
    QFETCH(bool, nil);
    QFETCH(QString, text);
    std::vector<Value> arguments(size_t(position + 1));
    if (empty)
        arguments[size_t(position)] = QString("");
    const soap::Request request = soap::buildRequest(interfaceNamed("ICargas"), operation, arguments);
    bool isNil = !nil;
    QCOMPARE(textOf(request.envelope, element, &isNil), text);
    QCOMPARE(isNil, nil);
}

void EnvelopesTest::xmlDocumentMemberKeepsItsMarkup()
{
    const QString markup = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a&amp;b\"/>"
                           "</xs:schema>";
    auto result = make(ravex("sgrAdicionarProgramacaoResult"));
    result->set(u"ReturnID", 3);
    result->set(u"ReturnDataset", with(make(ravex("ReturnDataset")), u"schema", markup));
    const soap::InterfaceEntry &entry = interfaceNamed("SiviraFullWebServiceSoap");
    const QByteArray envelope = soap::buildResponse(entry, u"sgrAdicionarProgramacao", Value(std::move(result)));
    QVERIFY(envelope.contains("<xs:element name=\"a&amp;b\""));
    const soap::Response response = soap::readResponse(entry, u"sgrAdicionarProgramacao", envelope);
    const soap::Remotable *dataset = response.result.object()->get(u"ReturnDataset").object();
    QXmlStreamReader schema(*dataset->get(u"schema").as<QString>());
    QVERIFY(schema.readNextStartElement());
    QCOMPARE(schema.namespaceUri().toString(), QString("http://www.w3.org/2001/XMLSchema"));
    QVERIFY(schema.readNextStartElement());
    QCOMPARE(schema.attributes().value("name").toString(), QString("a&b"));
}

void EnvelopesTest::textNotRepresentableInLatin1IsRefused()
{
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
        soap::buildRequest(interfaceNamed("ATMWebSvrPortType"), u"listaErros",
            values(QString("usuário"), QString("€"), QString("c"))));
}

void EnvelopesTest::textXmlCannotCarryIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named"); // in the error
    QTest::newRow("group separator of a GS1 barcode") << QString("(01)0789\u001d(10)L1") << "U+001D at position 9";
    QTest::newRow("NUL") << QString(QChar(0)) << "U+0000";
    QTest::newRow("U+FFFE") << QString(QChar(0xFFFE)) << "U+FFFE";
    QTest::newRow("a lone surrogate") << QString("a") + QChar(0xD800) + "b" << "U+D800";
}

void EnvelopesTest::textXmlCannotCarryIsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, named);
    for (const char *interface : {"ICargas", "ATMWebSvrPortType"}) {
        const bool cargas = QByteArray(interface) == "ICargas";
        try {
            soap::buildRequest(interfaceNamed(interface), cargas ? u"ConsultarCargaAtivaPorNumero" : u"listaErros",
                cargas ? values(text) : values(QString("u"), text, QString("c")));
            QFAIL("request built");
        } catch (const std::invalid_argument &error) {
            QVERIFY2(QString(error.what()).contains(named), error.what());
            QVERIFY2(QString(error.what()).contains(cargas ? "numeroCarga" : "senha"), error.what());
        }
    }
}

void EnvelopesTest::carriageReturnTravels_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("operation");
    QTest::newRow("document") << "ICargas" << "ConsultarCargaAtivaPorNumero";
    QTest::newRow("rpc, ISO-8859-1") << "ATMWebSvrPortType" << "listaErros";
}

void EnvelopesTest::carriageReturnTravels()
{
    QFETCH(QString, interface);
    QFETCH(QString, operation);
    const QString text = "linha 1\r\nlinha 2\rfim\r";
    const soap::InterfaceEntry &entry = interfaceNamed(interface);
    const soap::Request request = soap::buildRequest(entry, operation, values(text, text, text));
    QVERIFY(request.envelope.contains("linha 1&#13;\nlinha 2&#13;fim&#13;"));
    const std::vector<Value> back = soap::readRequest(entry, operation, request.envelope);
    QCOMPARE(describe(back[0]), describe(Value(text)));
}

void EnvelopesTest::faultIsRead()
{
    const QByteArray envelope = R"(<?xml version="1.0"?>
<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><s:Fault>
<faultcode>s:Client</faultcode><faultstring xml:lang="pt-BR">Login inválido &amp; bloqueado</faultstring>
<detail><ExceptionDetail><Message>senha</Message></ExceptionDetail></detail></s:Fault></s:Body></s:Envelope>)";
    const soap::Response response = soap::readResponse(interfaceNamed("ICargas"), u"AdicionarCarga", envelope);
    QVERIFY(response.fault);
    QCOMPARE(response.fault->code, QString("s:Client"));
    QCOMPARE(response.fault->string, QString("Login inválido & bloqueado"));
    QVERIFY(response.result.isNil());
}

void EnvelopesTest::faultDetailKeepsItsMarkup_data()
{
    QTest::addColumn<QByteArray>("detail"); // the detail element's content
    QTest::addColumn<QString>("expected");  // the content read back, parsed and spelled out
    // Prefixes declared on the envelope and on the fault are used inside the detail, in element
    // names, attribute names and an xsi:type value.
    QTest::newRow("nested elements and attributes")
        << QByteArray(R"(<e:Erro codigo="17" e:grave="sim" xml:lang="pt"><e:Campo nome="a&amp;b">Peso &lt; 0</e:Campo>)"
                      R"(<Tipo xsi:type="e:Codigo"/><i:Item xmlns:i="urn:item"><sem xmlns=""/></i:Item></e:Erro>)")
        << "{urn:erro}Erro[codigo=17 {urn:erro}grave=sim {http://www.w3.org/XML/1998/namespace}lang=pt e=urn:erro]"
           "({urn:erro}Campo[nome=a&b]('Peso < 0') "
           "{urn:padrao}Tipo[{http://www.w3.org/2001/XMLSchema-instance}type=e:Codigo]() "
           "{urn:item}Item[]({}sem[]()))";
    // Each element declares only what it uses: here the default namespace, not "e".
    QTest::newRow("two elements and text") << QByteArray("\n  <a/> entre <b>x</b>\n")
                                           << "{urn:padrao}a[]() ' entre ' {urn:padrao}b[]('x')";
    QTest::newRow("prefix used first in an inner element's text")
        << QByteArray("<a><b>e:Codigo</b><c e:x='1'/></a>")
        << "{urn:padrao}a[]({urn:padrao}b[]('e:Codigo') {urn:padrao}c[{urn:erro}x=1]())";
    QTest::newRow("text only") << QByteArray(" só &amp; texto ") << "'só & texto'";
    QTest::newRow("empty") << QByteArray() << "";
}

// Spells out a detail read back: elements with namespace, attributes and children; texts quoted. An
// outermost element also shows its declaration of prefix "e", which a value uses.
static QString spellDetail(const QString &detail)
{
    QXmlStreamReader xml("<detail xmlns=\"urn:fora\">" + detail + "</detail>");
    xml.readNextStartElement();
    std::function<QString(int)> children = [&](int level) {
        QStringList parts;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement)
                break;
            if (token == QXmlStreamReader::Characters && !xml.isWhitespace())
                parts.append("'" + xml.text().toString() + "'");
            if (token != QXmlStreamReader::StartElement)
                continue;
            QStringList attributes;
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                attributes.append(
                    (attribute.namespaceUri().isEmpty() ? QString() : "{" + attribute.namespaceUri().toString() + "}")
                    + attribute.name().toString() + "=" + attribute.value().toString());
            if (level == 0)
                for (const QXmlStreamNamespaceDeclaration &declaration : xml.namespaceDeclarations())
                    if (declaration.prefix() == u"e")
                        attributes.append("e=" + declaration.namespaceUri().toString());
            const QString head
                = "{" + xml.namespaceUri().toString() + "}" + xml.name().toString() + "[" + attributes.join(" ") + "]";
            parts.append(head + "(" + children(level + 1) + ")");
        }
        return parts.join(" ");
    };
    const QString spelled = children(0);
    return xml.hasError() ? "error: " + xml.errorString() : spelled;
}

void EnvelopesTest::faultDetailKeepsItsMarkup()
{
    QFETCH(QByteArray, detail);
    QFETCH(QString, expected);
    const QByteArray envelope = R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" xmlns:e="urn:erro"
xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><s:Body><s:Fault xmlns="urn:padrao">
<faultcode xmlns="">s:Server</faultcode><faultstring xmlns="">falhou</faultstring><faultactor xmlns="">urn:ator</faultactor>
<detail>)"
        + detail + "</detail></s:Fault></s:Body></s:Envelope>";
    const soap::Response response = soap::readResponse(interfaceNamed("ISDM"), u"XmlArmazenado", envelope);
    QVERIFY(response.fault);
    QCOMPARE(response.fault->code, QString("s:Server"));
    QCOMPARE(response.fault->string, QString("falhou"));
    QCOMPARE(response.fault->actor, QString("urn:ator"));
    QCOMPARE(spellDetail(response.fault->detail), expected);
}

void EnvelopesTest::outParametersComeBack_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("sent");     // the parameters the request carries
    QTest::addColumn<QStringList>("returned"); // those the response carries, after the result
    QTest::newRow("ISDM AS_GetRecords") << "ISDM"
                                        << "AS_GetRecords"
                                        << QStringList{"ProviderName", "Count", "Options", "CommandText", "Params",
                                               "OwnerData"}
                                        << QStringList{"Params", "OwnerData", "RecsOut"};
    QTest::newRow("ISDM AS_ApplyUpdates")
        << "ISDM"
        << "AS_ApplyUpdates" << QStringList{"ProviderName", "Delta", "MaxErrors", "OwnerData"}
        << QStringList{"OwnerData", "ErrorCount"};
    QTest::newRow("ISDM AS_Execute, no result")
        << "ISDM"
        << "AS_Execute" << QStringList{"ProviderName", "CommandText", "Params", "OwnerData"}
        << QStringList{"Params", "OwnerData"};
    QTest::newRow("ISDMCep AS_GetParams")
        << "ISDMCep"
        << "AS_GetParams" << QStringList{"ProviderName", "OwnerData"} << QStringList{"OwnerData"};
    QTest::newRow("document/literal") << "IEstoque"
                                      << "Reservar" << QStringList{"item", "quantidade"}
                                      << QStringList{"quantidade", "codigo"};
    QTest::newRow("ICargas, in parameters only")
        << "ICargas"
        << "FecharCarga" << QStringList{"protocoloIntegracaoCarga"} << QStringList{};
}

void EnvelopesTest::outParametersComeBack()
{
    QFETCH(QString, interface);
    QFETCH(QString, operation);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, returned);
    const soap::InterfaceEntry &entry = interfaceNamed(interface);
    const soap::Operation &op = *entry.operation(operation);

    // Every parameter is given a value; only the in and in/out ones travel.
    std::vector<Value> arguments;
    for (const soap::OperationParameter &parameter : op.parameters)
        arguments.push_back(parameter.type.builtin == soap::Builtin::Int ? Value(qint64(parameter.name.size()))
                                                                         : Value("in " + parameter.name));
    const soap::Request request = soap::buildRequest(entry, operation, arguments);
    const std::vector<Value> received = soap::readRequest(entry, operation, request.envelope);
    QStringList carried;
    for (qsizetype i = 0; i < op.parameters.size(); ++i)
        if (!received[size_t(i)].isNil()) {
            QCOMPARE(describe(received[size_t(i)]), describe(arguments[size_t(i)]));
            carried.append(op.parameters[i].name);
        } else {
            QCOMPARE(textOf(request.envelope, op.parameters[i].name), QString("<absent>"));
        }
    QCOMPARE(carried, sent);

    // The service answers with new values for every parameter; only the in/out and out ones come back.
    std::vector<Value> answered;
    for (const soap::OperationParameter &parameter : op.parameters)
        answered.push_back(parameter.type.builtin == soap::Builtin::Int ? Value(qint64(-7))
                                                                        : Value("out <" + parameter.name + "> & ç"));
    const Value result = op.result.isNone()           ? Value()
        : op.result.isNamed()                         ? Value(make(op.result))
        : op.result.builtin == soap::Builtin::Boolean ? Value(true)
                                                      : Value(QString("resultado"));
    const QByteArray envelope = soap::buildResponse(entry, operation, result, answered);
    const soap::Response response = soap::readResponse(entry, operation, envelope);
    QVERIFY(!response.fault);
    QCOMPARE(describe(response.result), describe(result));
    QCOMPARE(response.parameters.size(), size_t(op.parameters.size()));
    QStringList back;
    for (qsizetype i = 0; i < op.parameters.size(); ++i)
        if (!response.parameters[size_t(i)].isNil()) {
            QCOMPARE(describe(response.parameters[size_t(i)]), describe(answered[size_t(i)]));
            back.append(op.parameters[i].name);
        }
    QCOMPARE(back, returned);
}

void EnvelopesTest::outParametersOfAnotherPeer()
{
    // Parts in another order, prefixed, with an unknown one and a nil in/out parameter.
    const QByteArray envelope = R"(<S:Envelope xmlns:S="http://schemas.xmlsoap.org/soap/envelope/"
xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
<S:Body><m:AS_GetRecordsResponse xmlns:m="urn:U_SDM-ISDM"><RecsOut xsi:type="xsd:int"> 12 </RecsOut>
<Extra><x/></Extra><OwnerData xsi:nil="true"/><return xsi:type="xsd:string">dados</return>
<Params xsi:type="xsd:string">p=1</Params></m:AS_GetRecordsResponse></S:Body></S:Envelope>)";
    const soap::Response response = soap::readResponse(interfaceNamed("ISDM"), u"AS_GetRecords", envelope);
    QCOMPARE(describe(response.result), QString("'dados'"));
    QStringList parameters;
    for (const Value &value : response.parameters)
        parameters.append(describe(value));
    QCOMPARE(parameters, (QStringList{"nil", "nil", "nil", "nil", "'p=1'", "nil", "12"}));

    // The return value as the first accessor, under another name; then the out parameters.
    const QByteArray renamed = R"(<S:Envelope xmlns:S="http://schemas.xmlsoap.org/soap/envelope/"><S:Body>
<m:AS_GetRecordsResponse xmlns:m="urn:U_SDM-ISDM"><AS_GetRecordsReturn>linhas</AS_GetRecordsReturn><Params/>
<OwnerData>o</OwnerData><RecsOut>3</RecsOut><Sobra>x</Sobra></m:AS_GetRecordsResponse></S:Body></S:Envelope>)";
    const soap::Response second = soap::readResponse(interfaceNamed("ISDM"), u"AS_GetRecords", renamed);
    QCOMPARE(describe(second.result), QString("'linhas'"));
    QCOMPARE(describe(second.parameters[6]), QString("3"));
    QCOMPARE(describe(second.parameters[5]), QString("'o'"));
}

void EnvelopesTest::unknownElementsAreSkipped()
{
    const QByteArray envelope = R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/">
<s:Header><Trace xmlns="urn:x"><Deep><Deeper/></Deep></Trace></s:Header><s:Body>
<ImportarViagemResponse xmlns="http://sivira.invalid/SiviraFullWebService.asmx">
<Novo>1</Novo><ImportarViagemResult><Extra><a/></Extra><Id>8</Id><Outro>x</Outro><Mensagem>ok</Mensagem>
</ImportarViagemResult></ImportarViagemResponse></s:Body></s:Envelope>)";
    // An .asmx service names the result after the operation, whatever the runtime's default.
    const soap::InterfaceEntry &entry = interfaceNamed("SiviraFullWebServiceSoap");
    const soap::Response response = soap::readResponse(entry, u"ImportarViagem", envelope);
    QCOMPARE(describe(response.result), QString("Retorno{Id=8, Mensagem='ok'}"));
}

void EnvelopesTest::absentOrNilFreightResultIsAccepted()
{
    const soap::InterfaceEntry &entry = interfaceNamed("ICargas");
    for (const QByteArray &inner : {QByteArray(), QByteArray(R"(<FecharCargaResult xsi:nil="true"/>)")}) {
        const QByteArray envelope = R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"
xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><s:Body><FecharCargaResponse xmlns="http://tempuri.org/">)"
            + inner + "</FecharCargaResponse></s:Body></s:Envelope>";
        const soap::Response response = soap::readResponse(entry, u"FecharCarga", envelope);
        QVERIFY(!response.fault);
        QVERIFY(response.result.isNil());
    }
}

void EnvelopesTest::hostileResponses_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("body"); // inside soap:Body; "!" starts a whole document
    QTest::addColumn<QString>("message"); // what the error must name
    const QByteArray deep = QByteArray("<a>").repeated(10000) + QByteArray("</a>").repeated(10000);
    QTest::newRow("10,000 levels deep") << "ICargas"
                                        << "FecharCarga"
                                        << "<FecharCargaResponse xmlns='http://tempuri.org/'>" + deep
            + "</FecharCargaResponse>"
                                        << "nested deeper";
    QTest::newRow("internal entities")
        << "ISDM"
        << "XmlArmazenado"
        << QByteArray(R"(!<?xml version="1.0"?><!DOCTYPE lol [<!ENTITY a "ha"><!ENTITY b "&a;&a;&a;">]>
<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><XmlArmazenadoResponse><return>&b;</return></XmlArmazenadoResponse></s:Body></s:Envelope>)")
        << "document type";
    QTest::newRow("external entity")
        << "LeitorCarnesWS"
        << "xml" << QByteArray(R"(!<?xml version="1.0"?><!DOCTYPE x [<!ENTITY f SYSTEM "file:///etc/passwd">]>
<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><xmlResponse><xmlResult>&f;</xmlResult></xmlResponse></s:Body></s:Envelope>)")
        << "document type";
    QTest::newRow("undeclared entity") << "LeitorCarnesWS"
                                       << "xml" << QByteArray("<xmlResponse xmlns='%NS%'><xmlResult>&f;</xmlResult></xmlResponse>")
                                       << "xmlResult";
    QTest::newRow("missing required member") << "ISDMCep"
                                             << "ConsultaCep"
                                             << QByteArray("<ConsultaCepResponse xmlns='%NS%'><return><item><cep>1</cep></item>"
                                                           "</return></ConsultaCepResponse>")
                                             << "cod_munic";
    QTest::newRow("wrong type") << "SiviraFullWebServiceSoap"
                                << "Autenticar"
                                << QByteArray("<AutenticarResponse xmlns='%NS%'><AutenticarResult><Id>doze</Id>"
                                              "</AutenticarResult></AutenticarResponse>")
                                << "\"Id\"";
    QTest::newRow("int out of range") << "ISDM"
                                      << "XmlArmazenado"
                                      << QByteArray(
                                             "<XmlArmazenadoResponse xmlns='%NS%'><return>256</return></XmlArmazenadoResponse>")
                                      << "\"return\"";
    QTest::newRow("unknown enumeration member")
        << "ICargas"
        << "BuscarCarga"
        << QByteArray("<BuscarCargaResponse xmlns='%NS%'><BuscarCargaResult><Objeto><CargaIntegracao>"
                      "<TipoPagamento>Fiado</TipoPagamento></CargaIntegracao>"
                      "</Objeto></BuscarCargaResult></BuscarCargaResponse>")
        << "TipoPagamento";
    QTest::newRow("missing out parameter")
        << "ISDM"
        << "AS_GetRecords"
        << QByteArray("<AS_GetRecordsResponse xmlns='%NS%'><return>x</return><Params/><OwnerData/></AS_GetRecordsResponse>")
        << "\"RecsOut\"";
    QTest::newRow("out parameter of the wrong type")
        << "ISDM"
        << "AS_ApplyUpdates"
        << QByteArray("<AS_ApplyUpdatesResponse xmlns='%NS%'><return/><OwnerData/><ErrorCount>um</ErrorCount>"
                      "</AS_ApplyUpdatesResponse>")
        << "\"ErrorCount\"";
    QTest::newRow("fault detail 10,000 levels deep")
        << "ISDM"
        << "XmlArmazenado"
        << "<s:Fault><faultcode>s:Server</faultcode><detail>" + deep + "</detail></s:Fault>"
        << "nested deeper";
    QTest::newRow("entity in a fault detail")
        << "ISDM"
        << "XmlArmazenado" << QByteArray(R"(!<?xml version="1.0"?><!DOCTYPE d [<!ENTITY a "ha">]>
<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><s:Fault><faultcode>s:Server</faultcode>
<detail><e>&a;</e></detail></s:Fault></s:Body></s:Envelope>)")
        << "document type";
    QTest::newRow("missing required result") << "ISDMCep"
                                             << "ConsultaCep" << QByteArray("<ConsultaCepResponse xmlns='%NS%'/>") << "\"return\"";
    QTest::newRow("other operation's response")
        << "ISDMCep"
        << "ConsultaCep" << QByteArray("<ConsultaEnderecoResponse/>") << "ConsultaCepResponse";
    QTest::newRow("malformed") << "ISDMCep"
                               << "ConsultaCep" << QByteArray("<ConsultaCepResponse xmlns='%NS%'><return>") << "malformed";
    QTest::newRow("not an envelope") << "ISDMCep"
                                     << "ConsultaCep" << QByteArray("!<html><body>502 Bad Gateway</body></html>")
                                     << "Envelope";
    QTest::newRow("empty") << "ISDMCep"
                           << "ConsultaCep" << QByteArray("!") << "Premature end";

    // Malformed or failed, though the result reads well: the whole document is read.
    const QByteArray open = R"(!<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)";
    const QByteArray result = "<xmlResponse xmlns='%NS%'><xmlResult>ok</xmlResult></xmlResponse>";
    const QByteArray fault = "<s:Fault><faultcode>s:Server</faultcode><faultstring>falhou</faultstring></s:Fault>";
    const QByteArray close = "</s:Body></s:Envelope>";
    QTest::newRow("cut after the result") << "LeitorCarnesWS"
                                          << "xml" << open + result << "malformed";
    QTest::newRow("fault after the result") << "LeitorCarnesWS"
                                            << "xml" << open + result + fault + close << "soap:Fault after";
    QTest::newRow("a second body holding a fault")
        << "LeitorCarnesWS"
        << "xml" << open + result + "</s:Body><s:Body>" + fault + close << "soap:Body after soap:Body";
    QTest::newRow("a second result") << "LeitorCarnesWS"
                                     << "xml" << open + result + result + close << "a second \"xmlResponse\"";
    QTest::newRow("a document type after the envelope")
        << "LeitorCarnesWS"
        << "xml" << open + result + close + "<!DOCTYPE x [<!ENTITY a 'b'>]>" << "document type";
    QTest::newRow("a second root after the envelope")
        << "LeitorCarnesWS"
        << "xml" << open + result + close + "<s:Envelope xmlns:s='http://schemas.xmlsoap.org/soap/envelope/'/>"
        << "malformed";
    QTest::newRow("text after the envelope") << "LeitorCarnesWS"
                                             << "xml" << open + result + close + "sobra" << "malformed";
    QTest::newRow("a second faultstring")
        << "LeitorCarnesWS"
        << "xml"
        << QByteArray("<s:Fault><faultcode>s:Server</faultcode><faultstring>a</faultstring><faultstring>b</faultstring>"
                      "</s:Fault>")
        << "two faultstring";

    // Read silently wrong before.
    QTest::newRow("rpc result by reference")
        << "ISDMCep"
        << "ConsultaCep"
        << QByteArray("<ConsultaCepResponse xmlns='%NS%'><return href='#id0'/></ConsultaCepResponse>"
                      "<multiRef id='id0'><item><cep>1</cep></item></multiRef>")
        << "href";
    QTest::newRow("nil for a required byte")
        << "ISDM"
        << "XmlArmazenado"
        << QByteArray("<XmlArmazenadoResponse xmlns='%NS%' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'>"
                      "<return xsi:nil='true'/></XmlArmazenadoResponse>")
        << "nil is not allowed";
    QTest::newRow("nil for a required int member")
        << "SiviraFullWebServiceSoap"
        << "Autenticar"
        << QByteArray("<AutenticarResponse xmlns='%NS%' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'>"
                      "<AutenticarResult><Id xsi:nil='true'/></AutenticarResult></AutenticarResponse>")
        << "\"Id\": nil is not allowed";
    QTest::newRow("rpc wrapper in another namespace")
        << "ISDMCep"
        << "ConsultaCep" << QByteArray("<ConsultaCepResponse xmlns='urn:outro'><return/></ConsultaCepResponse>")
        << "urn:outro";
    QTest::newRow("document wrapper without a namespace")
        << "ICargas"
        << "FecharCarga" << QByteArray("<FecharCargaResponse/>") << "FecharCargaResponse\" in namespace \"\"";

    // The reader's own bounds.
    QByteArray attributes = "<xmlResponse xmlns='%NS%'";
    for (int i = 0; i < 200000; ++i)
        attributes += " a" + QByteArray::number(i) + "=''";
    QTest::newRow("200,000 attributes on one element")
        << "LeitorCarnesWS"
        << "xml" << attributes + "><xmlResult>ok</xmlResult></xmlResponse>" << "more than 32 attributes";
    QByteArray declarations;
    for (int level = 0; level < 4; ++level) {
        declarations += "<x";
        for (int i = 0; i < 20; ++i)
            declarations += " xmlns:p" + QByteArray::number(level) + "_" + QByteArray::number(i) + "='urn:p'";
        declarations += ">";
    }
    QTest::newRow("80 namespace declarations in scope")
        << "LeitorCarnesWS"
        << "xml" << "<xmlResponse xmlns='%NS%'>" + declarations + "</x></x></x></x></xmlResponse>"
        << "namespace declarations in scope";
    QTest::newRow("UTF-32") << "LeitorCarnesWS"
                            << "xml" << QByteArray("!\0\0\0<\0\0\0s", 9) << "encoding";
}

void EnvelopesTest::hostileResponses()
{
    QFETCH(QString, interface);
    QFETCH(QString, operation);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    body.replace("%NS%", interfaceNamed(interface).nameSpace.toUtf8());
    const QByteArray envelope = body.startsWith('!')
        ? body.mid(1)
        : R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)" + body
            + "</s:Body></s:Envelope>";
    try {
        soap::readResponse(interfaceNamed(interface), operation, envelope);
        QFAIL("response accepted");
    } catch (const soap::EnvelopeError &error) {
        QVERIFY2(QString(error.what()).contains(message), error.what());
        QVERIFY(!QString(error.what()).contains("root:")); // nothing of a local file leaks
    }
}

void EnvelopesTest::oversizedResponseIsRefused()
{
    const QByteArray head = R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)"
                            "<xmlResponse xmlns='http://safetrace.invalid/LeitorCarnesWS'><xmlResult>";
    const QByteArray tail = "</xmlResult></xmlResponse></s:Body></s:Envelope>";
    const QByteArray envelope = head + QByteArray(100 * 1024 * 1024, 'x') + tail;
    QVERIFY_THROWS_EXCEPTION(
        soap::EnvelopeError, soap::readResponse(interfaceNamed("LeitorCarnesWS"), u"xml", envelope));
    // A large payload well within the bound is read.
    const QByteArray fine = head + QByteArray(1024 * 1024, 'x') + tail;
    QCOMPARE(
        soap::readResponse(interfaceNamed("LeitorCarnesWS"), u"xml", fine).result.as<QString>()->size(), 1024 * 1024);
}

QTEST_GUILESS_MAIN(EnvelopesTest)
#include "tst_envelopes.moc"
