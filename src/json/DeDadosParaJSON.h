#pragma once

#include "json/JSONTipoCampo.h"

#include <QString>

namespace json {

// One field mapping: which data-set column feeds which JSON field, and as what kind of value.
// Either name may be empty (no column feeds the field; the list's key is the field name).
class TDeDadosParaJSON
{
public:
    TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon);

    const QString &NomeColunaDataSet() const { return m_nomeColunaDataSet; }
    const QString &NomeColunaAPI() const { return m_nomeColunaAPI; }
    TJSONTipoCampo TipoDoCampoJSON() const { return m_tipoDoCampoJSON; }

    void setNomeColunaDataSet(const QString &value);
    void setNomeColunaAPI(const QString &value);
    void setTipoDoCampoJSON(TJSONTipoCampo value);

private:
    QString m_nomeColunaDataSet;
    QString m_nomeColunaAPI;
    TJSONTipoCampo m_tipoDoCampoJSON;
};

} // namespace json
