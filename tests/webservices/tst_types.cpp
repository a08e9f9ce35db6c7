#include "WsFixtures.h"
#include "webservices/BindingModules.h"

#include <QTest>

using namespace wsfix;
using soap::Remotable;
using soap::Value;

class TypesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { webservices::initializeWebServiceModules(); }
    void cleanupTestCase() { webservices::finalizeWebServiceModules(); }

    void freshInstanceWritesNoChildren_data();
    void freshInstanceWritesNoChildren();
    void emptyTextMarksSpecified();
    void cargaIntegracaoWritesOnlyWhatWasAssigned();
    void protocolosKeepsOrdinalOrder();
    void bookingWritesAllMembersUnassigned();
    void ravexViagemWritesItsRequiredMembers();
    void nilAndValuesOfRequiredMembers();
    void enumerationWrittenAsMemberName_data();
    void enumerationWrittenAsMemberName();
    void gettersAndSettersByName();
    void arrayItemNames_data();
    void arrayItemNames();
    void destructionReleasesEveryOwnedObjectOnce();
};

void TypesTest::freshInstanceWritesNoChildren_data()
{
    QTest::addColumn<soap::TypeRef>("type");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("CargaIntegracao") << freight("WebService.Carga", "CargaIntegracao") << "Adicional3" << QVariant("x");
    QTest::newRow("Pessoa") << freight("Embarcador.Pessoas", "Pessoa") << "RaioEmMetros" << QVariant(0);
    QTest::newRow("MDFe") << freight("WebService.MDFe", "MDFe") << "Serie" << QVariant(3);
    QTest::newRow("RetornoOfboolean") << freight("SGT.WebService", "RetornoOfboolean") << "Status" << QVariant(false);
    QTest::newRow("PamCard fieldTO") << soap::TypeRef{soap::Builtin::Named, "http://pamcard.invalid/WSTransacional",
        "fieldTO"} << "value" << QVariant("v");
}

void TypesTest::freshInstanceWritesNoChildren()
{
    QFETCH(soap::TypeRef, type);
    QFETCH(QString, member);
    QFETCH(QVariant, value);
    auto object = make(type);
    QVERIFY(!object->isSpecified(member));
    QCOMPARE(childNames(write(*object)), QStringList());
    if (value.typeId() == QMetaType::QString)
        object->set(member, value.toString());
    else if (value.typeId() == QMetaType::Bool)
        object->set(member, value.toBool());
    else
        object->set(member, value.toInt());
    QVERIFY(object->isSpecified(member));
    const QByteArray xml = write(*object);
    QCOMPARE(childNames(xml), QStringList{member});
    QCOMPARE(textOf(xml, member), value.toString());
}

void TypesTest::emptyTextMarksSpecified()
{
    auto object = make(freight("WebService.Carga", "CargaIntegracao"));
    object->set(u"Adicional1", QString());
    QVERIFY(object->isSpecified(u"Adicional1"));
    bool nil = true;
    const QByteArray xml = write(*object);
    QCOMPARE(childNames(xml), QStringList{"Adicional1"});
    QCOMPARE(textOf(xml, "Adicional1", &nil), QString());
    QVERIFY(!nil);
}

void TypesTest::cargaIntegracaoWritesOnlyWhatWasAssigned()
{
    auto carga = make(freight("WebService.Carga", "CargaIntegracao"));
    carga->set(u"NumeroCarga", QString("CG-77"));
    auto filial = make(freight("Embarcador.Filial", "Filial"));
    carga->set(u"Filial", std::move(filial));
    const QByteArray xml = write(*carga);
    QCOMPARE(childNames(xml), QStringList({"Filial", "NumeroCarga"}));
    QCOMPARE(textOf(xml, "NumeroCarga"), QString("CG-77"));
}

void TypesTest::protocolosKeepsOrdinalOrder()
{
    auto protocolos = make(freight("WebService.Carga", "Protocolos"));
    protocolos->set(u"protocoloIntegracaoPedido", 2);
    protocolos->set(u"protocoloIntegracaoCarga", 1);
    protocolos->set(u"Remetente", make(freight("Embarcador.Pessoas", "Pessoa")));
    protocolos->set(u"RastreamentoPedido", QString("r"));
    protocolos->set(u"ParametroIdentificacaoCliente", QString("p"));
    protocolos->set(u"Destinatario", make(freight("Embarcador.Pessoas", "Pessoa")));
    QCOMPARE(childNames(write(*protocolos)),
        QStringList({"Destinatario", "ParametroIdentificacaoCliente", "RastreamentoPedido", "Remetente",
            "protocoloIntegracaoCarga", "protocoloIntegracaoPedido"}));
}

void TypesTest::bookingWritesAllMembersUnassigned()
{
    auto booking = make(freight("WebService.Carga", "Booking"));
    const QByteArray xml = write(*booking);
    QCOMPARE(childNames(xml),
        QStringList({"ProtocolReferenceIntegration", "ClientReference", "Reference", "ModeOfTransport",
            "TypeOfTransport", "Status", "Portage", "Container"}));
    bool nil = false;
    QCOMPARE(textOf(xml, "ModeOfTransport", &nil), QString("0"));
    QVERIFY(!nil); // int members are not nillable
    textOf(xml, "Status", &nil);
    QVERIFY(nil); // class members are
}

void TypesTest::ravexViagemWritesItsRequiredMembers()
{
    const QStringList required{"EstimativaInicio", "EstimativaFim", "IdCliente", "IdEmbarcador", "IdUnidade",
        "IdCooperativa", "IdTransportadora", "TemperaturaMinima", "TemperaturaMaxima", "Peso", "Valor", "Cubagem",
        "ViagemPrioritaria", "QtdCaixas", "PossuiOrdemEspecial", "InicioCarregamento", "FimCarregamento",
        "InicioPreFrio"};
    auto viagem = make(ravex("Viagem"));
    QCOMPARE(childNames(write(*viagem)), required);
    viagem->set(u"Placa", QString("ABC1D23"));
    viagem->set(u"Identificador", QString("V1"));
    QStringList expected = required;
    expected.insert(0, "Identificador");
    expected.insert(expected.indexOf("Peso"), "Placa"); // declared after Motorista
    QCOMPARE(childNames(write(*viagem)), expected);
}

void TypesTest::nilAndValuesOfRequiredMembers()
{
    // Required members never assigned: nillable value objects go nil, the others their type's zero.
    auto viagem = make(ravex("Viagem"));
    viagem->set(u"QtdCaixas", 12);
    viagem->set(u"Peso", soap::Decimal{"1250.375"});
    const QByteArray xml = write(*viagem);
    bool nil = false;
    QCOMPARE(textOf(xml, "QtdCaixas"), QString("12"));
    QCOMPARE(textOf(xml, "Peso", &nil), QString("1250.375"));
    QVERIFY(!nil);
    textOf(xml, "Valor", &nil);
    QVERIFY(nil);
    QCOMPARE(textOf(xml, "EstimativaInicio", &nil), QString("0001-01-01T00:00:00"));
    QVERIFY(!nil);
    QCOMPARE(textOf(xml, "PossuiOrdemEspecial"), QString("false"));
}

void TypesTest::enumerationWrittenAsMemberName_data()
{
    QTest::addColumn<soap::TypeRef>("owner");
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<QString>("written");
    QTest::newRow("TipoPagamento 1") << freight("WebService.Carga", "CargaIntegracao") << "TipoPagamento" << 1
                                     << "A_Pagar";
    QTest::newRow("first member") << freight("WebService.Carga", "CargaIntegracao") << "TipoPagamento" << 0 << "Pago";
    QTest::newRow("nillable enum in Pessoa")
        << freight("Embarcador.Pessoas", "Pessoa") << "IndicadorIE" << 2 << "NaoContribuinte";
    QTest::newRow("UnidadeMedida") << freight("WebService.MDFe", "MDFe") << "StatusMDFe" << 12
                                   << "EventoInclusaoMotoristaEnviado";
}

void TypesTest::enumerationWrittenAsMemberName()
{
    QFETCH(soap::TypeRef, owner);
    QFETCH(QString, member);
    QFETCH(int, ordinal);
    QFETCH(QString, written);
    auto object = make(owner);
    object->set(member, soap::Enumerated{ordinal});
    QCOMPARE(textOf(write(*object), member), written);
    object->set(member, soap::Enumerated{999});
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, write(*object));
}

void TypesTest::gettersAndSettersByName()
{
    auto pessoa = make(freight("Embarcador.Pessoas", "Pessoa"));
    QVERIFY(pessoa->get(u"RazaoSocial").isNil());
    pessoa->set(u"RazaoSocial", QString("Frigorífico Ltda"));
    QCOMPARE(*pessoa->get(u"RazaoSocial").as<QString>(), QString("Frigorífico Ltda"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, pessoa->get(u"NaoExiste"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, pessoa->set(u"NaoExiste", 1));

    // Reassigning an object member releases the object held before.
    const qint64 before = Remotable::liveCount();
    pessoa->set(u"Endereco", make(freight("Embarcador.Localidade", "Endereco")));
    QCOMPARE(Remotable::liveCount(), before + 1);
    pessoa->set(u"Endereco", make(freight("Embarcador.Localidade", "Endereco")));
    QCOMPARE(Remotable::liveCount(), before + 1);
}

void TypesTest::arrayItemNames_data()
{
    QTest::addColumn<soap::TypeRef>("owner");
    QTest::addColumn<QString>("member");
    QTest::addColumn<soap::TypeRef>("item");
    QTest::addColumn<QString>("itemName");
    QTest::newRow("ArrayOfCTe") << freight("WebService.Carga", "CargaIntegracao") << "CTes"
                                << freight("Embarcador.CTe", "CTe") << "CTe";
    QTest::newRow("Ravex named") << ravex("programacao") << "destinatarios" << ravex("DestinatarioProgramacao")
                                 << "DestinatarioProgramacao";
    QTest::newRow("Ravex default") << ravex("Viagem") << "Entregas" << ravex("Entrega") << "Entrega";
}

void TypesTest::arrayItemNames()
{
    QFETCH(soap::TypeRef, owner);
    QFETCH(QString, member);
    QFETCH(soap::TypeRef, item);
    QFETCH(QString, itemName);
    auto object = make(owner);
    auto array = std::make_unique<soap::RemotableArray>(item);
    array->append(make(item));
    array->append(make(item));
    object->set(member, std::move(array));
    QXmlStreamReader reader(write(*object));
    QStringList items;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == member)
            while (reader.readNextStartElement()) {
                items.append(reader.name().toString());
                reader.skipCurrentElement();
            }
    QCOMPARE(items, QStringList({itemName, itemName}));
}

void TypesTest::destructionReleasesEveryOwnedObjectOnce()
{
    const qint64 before = Remotable::liveCount();
    {
        auto carga = make(freight("WebService.Carga", "CargaIntegracao"));
        auto cliente = make(freight("Embarcador.Pessoas", "Pessoa"));
        cliente->set(u"Endereco", make(freight("Embarcador.Localidade", "Endereco")));
        carga->set(u"ClienteAdicional", std::move(cliente));
        auto ctes = std::make_unique<soap::RemotableArray>(freight("Embarcador.CTe", "CTe"));
        for (int i = 0; i < 3; ++i)
            ctes->append(make(freight("Embarcador.CTe", "CTe")));
        carga->set(u"CTes", std::move(ctes));
        auto chaves = std::make_unique<soap::RemotableArray>(soap::TypeRef{soap::Builtin::String, {}, {}});
        chaves->append(QString("3519"));
        carga->set(u"ChavesCTes", std::move(chaves));
        carga->set(u"CubagemTotal", soap::Decimal{"12.5"});
        carga->set(u"Filial", make(freight("Embarcador.Filial", "Filial")));
        QCOMPARE(Remotable::liveCount(), before + 7);
    }
    QCOMPARE(Remotable::liveCount(), before);
}

QTEST_GUILESS_MAIN(TypesTest)
#include "tst_types.moc"
