#include "Routines.h"

namespace db::sqlite::oracle {

bool isKnownSchema(const QString &name)
{
    static const char *const schemas[]
        = {"orvel", "orvel_fis", "orvel_ven", "orvel_pcp", "orvel_mat", "orvel_fin", "sys"};
    for (const char *schema : schemas)
        if (name.compare(QLatin1String(schema), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

FieldType routineResultType(const QString &dottedName)
{
    struct Entry
    {
        const char *name;
        FieldType type;
    };
    // Oracle NUMBER comes back as a float field, as it does through the Oracle driver.
    static const Entry entries[] = {
        {"orvel.pkg_orvel.get_empresa", FieldType::Float},
        {"orvel.permissao_empresa", FieldType::Float},
        {"orvel_pcp.pkg_parametros.formata_cod_rastreabilidade", FieldType::Text},
        {"orvel.pkg_erro.mensagem_erro", FieldType::Text},
    };
    for (const Entry &e : entries)
        if (dottedName == QLatin1String(e.name))
            return e.type;
    return FieldType::Unknown;
}

} // namespace db::sqlite::oracle
