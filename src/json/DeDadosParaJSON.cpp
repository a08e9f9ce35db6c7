#include "json/DeDadosParaJSON.h"

namespace json {

TDeDadosParaJSON::TDeDadosParaJSON(
    const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon)
    : m_nomeColunaDataSet(ANomeColunaDataSet), m_nomeColunaAPI(ANomeColunaAPI), m_tipoDoCampoJSON(ATipoDoCampoJSon)
{ }

void TDeDadosParaJSON::setNomeColunaDataSet(const QString &value)
{
    m_nomeColunaDataSet = value;
}

void TDeDadosParaJSON::setNomeColunaAPI(const QString &value)
{
    m_nomeColunaAPI = value;
}

void TDeDadosParaJSON::setTipoDoCampoJSON(TJSONTipoCampo value)
{
    m_tipoDoCampoJSON = value;
}

} // namespace json
