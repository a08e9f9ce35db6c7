#pragma once

#include "PgStyle.h"

#include <QString>
#include <QVariant>

namespace search {

// What a caller of the multi-selection search fills before Open; back to these defaults after every
// Open, whatever its outcome.
struct TParametrosPesquisa
{
    Q_GADGET
    Q_PROPERTY(QString Sql MEMBER Sql)
    Q_PROPERTY(QVariant ResultField MEMBER ResultField)
    Q_PROPERTY(QVariant DefaultField MEMBER DefaultField)
    Q_PROPERTY(QVariant DefaultOperator MEMBER DefaultOperator)
    Q_PROPERTY(QString nomeCampoAtivo MEMBER nomeCampoAtivo)
    Q_PROPERTY(search::pgStyle Style MEMBER Style)
    Q_PROPERTY(bool utilizaMultiplasSelecao MEMBER utilizaMultiplasSelecao)
public:
    QString Sql;
    QVariant ResultField = 1;     // among the data columns, SEL not counted
    QVariant DefaultField = 2;    // in the column list, without the flag and SEL entries
    QVariant DefaultOperator = 3; // "Contendo"
    QString nomeCampoAtivo;       // the active/inactive flag column, upper case; empty for none
    pgStyle Style = pgWordSearch; // carried for callers: the search row is always shown
    bool utilizaMultiplasSelecao = false;

    bool operator==(const TParametrosPesquisa &) const = default;
};

} // namespace search
