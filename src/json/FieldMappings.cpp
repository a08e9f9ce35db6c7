#include "json/FieldMappings.h"

#include <array>
#include <span>
#include <utility>

namespace json {

namespace {

using enum TJSONTipoCampo;

struct TituloField
{
    const char *column; // also the key
    TJSONTipoCampo kind;
    const char *api;
};

constexpr TituloField kTitulo[] = {
    {"LOCAL_PAGAMENTO", tpString, "TituloLocalPagamento"},
    {"CONTA_CORRENTE_DEFAULT", tpString, "CedenteContaNumero"},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", tpString, "CedenteContaNumeroDV"},
    {"ID_ESPECIE_COBRANCA", tpString, "CedenteConvenioNumero"},
    {"CODIGO_BANCO", tpString, "CedenteContaCodigoBanco"},
    {"CNPJ_CLIENTE", tpString, "SacadoCPFCNPJ"},
    {"EMAIL_FINANCEIRO", tpString, "SacadoEmail"},
    {"ENDERECO_NUMERO_PLUGBOLETO", tpString, "SacadoEnderecoNumero"},
    {"BAIRRO", tpString, "SacadoEnderecoBairro"},
    {"CEP", tpString, "SacadoEnderecoCep"},
    {"CIDADE", tpString, "SacadoEnderecoCidade"},
    {"COMPLEMENTO_CEDENTE", tpString, "SacadoEnderecoComplemento"},
    {"ENDERECO", tpString, "SacadoEnderecoLogradouro"},
    {"SacadoEnderecoPais", tpString, "SacadoEnderecoPais"},
    {"UF", tpString, "SacadoEnderecoUf"},
    {"NOME_CLIENTE", tpString, "SacadoNome"},
    {"SacadoTelefone", tpString, "SacadoTelefone"},
    {"SacadoCelular", tpString, "SacadoCelular"},
    {"DATA_EMISSAO", tpString, "TituloDataEmissao"},
    {"DATA_VENCIMENTO", tpString, "TituloDataVencimento"},
    {"NUMERO_TITULO_BANCO", tpString, "TituloNossoNumero"},
    {"NUMERO_TITULO", tpString, "TituloNumeroDocumento"},
    {"VALOR", tpMoney, "TituloValor"},
    {"ACEITE_COBRANCA", tpString, "TituloAceite"},
    {"TituloDocEspecie", tpString, "TituloDocEspecie"},
    {"", tpString, "TituloCodDesconto"},
    {"DATA_DESCONTO", tpString, "TituloDataDesconto"},
    {"DESCONTO", tpString, "TituloValorDescontoTaxa"},
    {"", tpString, "TituloCodDesconto2"},
    {"", tpString, "TituloDataDesconto2"},
    {"", tpString, "TituloValorDescontoTaxa2"},
    {"", tpString, "TituloCodigoJuros"},
    {"", tpString, "TituloDataJuros"},
    {"", tpString, "TituloValorJuros"},
    {"TituloCodigoMulta", tpString, "TituloCodigoMulta"},
    {"TituloDataMulta", tpString, "TituloDataMulta"},
    {"MULTA", tpString, "TituloValorMultaTaxa"},
    {"TituloCodProtesto", tpString, "TituloCodProtesto"},
    {"DIAS_PROTESTO", tpString, "TituloPrazoProtesto"},
    {"", tpString, "TituloCodBaixaDevolucao"},
    {"", tpString, "TituloPrazoBaixa"},
    {"", tpString, "TituloSacadorAvalista"},
    {"", tpString, "TituloSacadorAvalistaEndereco"},
    {"", tpString, "TituloSacadorAvalistaCidade"},
    {"", tpString, "TituloSacadorAvalistaCEP"},
    {"", tpString, "TituloSacadorAvalistaUF"},
    {"", tpString, "TituloInscricaoSacadorAvalista"},
    {"", tpString, "TituloEmissaoBoleto"},
    {"", tpString, "TituloCategoria"},
    {"", tpString, "TituloPostagemBoleto"},
    {"", tpString, "TituloCodEmissaoBloqueto"},
    {"", tpString, "TituloOutrosAcrescimos"},
    {"", tpString, "TituloInformacoesAdicionais"},
    {"", tpString, "TituloInstrucoes"},
    {"", tpString, "TituloParcela"},
    {"", tpString, "TituloVariacaoCarteira"},
    {"", tpString, "TituloCodigoReferencia"},
    {"", tpString, "TituloTipoCobranca"},
};

// Lists keyed by the JSON field name: the mapping carries only the kind.
struct NamedField
{
    const char *key;
    TJSONTipoCampo kind;
};

constexpr NamedField kCedente[] = {
    {"CedenteRazaoSocial", tpString},
    {"CedenteNomeFantasia", tpString},
    {"CedenteCPFCNPJ", tpString},
    {"CedenteEnderecoLogradouro", tpString},
    {"CedenteEnderecoNumero", tpString},
    {"CedenteEnderecoComplemento", tpString},
    {"CedenteEnderecoBairro", tpString},
    {"CedenteEnderecoCEP", tpString},
    {"CedenteEnderecoCidadeIBGE", tpString},
    {"CedenteTelefone", tpString},
    {"CedenteEmail", tpString},
};

constexpr NamedField kConta[] = {
    {"ContaCodigoBanco", tpString},
    {"ContaAgencia", tpString},
    {"ContaAgenciaDV", tpString},
    {"ContaNumero", tpString},
    {"ContaNumeroDV", tpString},
    {"ContaTipo", tpString},
    {"ContaCodigoBeneficiario", tpString},
    {"ContaCodigoEmpresa", tpString},
    {"ContaValidacaoAtiva", tpBoolean},
    {"ContaImpressaoAtualizada", tpBoolean},
};

constexpr NamedField kConvenio[] = {
    {"ConvenioNumero", tpString},
    {"ConvenioDescricao", tpString},
    {"ConvenioCarteira", tpString},
    {"ConvenioEspecie", tpString},
    {"ConvenioPadraoCNAB", tpString},
    {"ConvenioReiniciarDiariamente", tpBoolean},
    {"ConvenioNumeroRemessa", tpString},
    {"ConvenioUtilizaVan", tpBoolean},
    {"Conta", tpInteger},
    {"ConvenioDensidaDeRemessa", tpInteger},
    {"ConvenioApiId", tpString},
    {"ConvenioApiKey", tpString},
    {"ConvenioApiSecret", tpString},
    {"ConvenioEstacao", tpString},
    {"ConvenioNossoNumeroBanco", tpBoolean},
};

// Build and release order.
enum ListSlot { Titulo, Impressao, Cedente, Conta, Convenio, SlotCount };

// Filled by initializeFieldMappings() only. Plain pointers, so no static destructor runs at process
// exit: the library's unload may call finalizeFieldMappings() after static destructors have run.
constinit std::array<FieldMappingList *, SlotCount> g_lists{};

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

std::unique_ptr<FieldMappingList> buildTitulo()
{
    auto list = std::make_unique<FieldMappingList>();
    for (const TituloField &field : kTitulo)
        list->add(
            text(field.column), std::make_unique<TDeDadosParaJSON>(text(field.column), text(field.api), field.kind));
    return list;
}

std::unique_ptr<FieldMappingList> buildImpressao()
{
    auto list = std::make_unique<FieldMappingList>();
    list->add(text("TIPO_IMPRESSAO_PLUGBOLETO"),
        std::make_unique<TDeDadosParaJSON>(text("TIPO_IMPRESSAO_PLUGBOLETO"), text("TipoImpressao"), tpInteger));
    return list;
}

std::unique_ptr<FieldMappingList> buildNamed(std::span<const NamedField> fields)
{
    auto list = std::make_unique<FieldMappingList>();
    for (const NamedField &field : fields)
        list->add(text(field.key), std::make_unique<TDeDadosParaJSON>(QString(), QString(), field.kind));
    return list;
}

} // namespace

void initializeFieldMappings()
{
    if (g_lists[Titulo])
        return;
    g_lists[Titulo] = buildTitulo().release();
    g_lists[Impressao] = buildImpressao().release();
    g_lists[Cedente] = buildNamed(kCedente).release();
    g_lists[Conta] = buildNamed(kConta).release();
    g_lists[Convenio] = buildNamed(kConvenio).release();
}

void finalizeFieldMappings(const FieldMappingList::BeforeDestroy &beforeDestroy)
{
    for (FieldMappingList *&slot : g_lists) {
        const std::unique_ptr<FieldMappingList> list(std::exchange(slot, nullptr));
        if (list)
            list->releaseMappings(beforeDestroy);
    }
}

const FieldMappingList *MapaCamposTitulo()
{
    return g_lists[Titulo];
}

const FieldMappingList *MapaCamposImpressao()
{
    return g_lists[Impressao];
}

const FieldMappingList *MapaCamposCedente()
{
    return g_lists[Cedente];
}

const FieldMappingList *MapaCamposConta()
{
    return g_lists[Conta];
}

const FieldMappingList *MapaCamposConvenio()
{
    return g_lists[Convenio];
}

} // namespace json
