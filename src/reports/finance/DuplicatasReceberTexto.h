#pragma once

#include "reports/finance/DuplicatasReceber.h"
#include "shared/impressao/RelatorioTexto.h"

// The receivables on the 137-column dot-matrix printer: a group per due date with its column heading and
// sub-totals, the general total at the end; the page header again on every page, the filters on the first.
namespace pellurix::relatorios {

struct CabecalhoReceberTexto {
    QString filial; // the logged branch's name and code, "MATRIZ-001"
    ListarReceber listar = ListarReceber::PorVencimento;
    QString dataInicial, dataFinal; // as typed
    QString grupoInicial, nomeGrupoInicial, grupoFinal, nomeGrupoFinal;
    bool separadorLinhas = false; // detail lines underlined
};

// "Período de vencimento : 01/02/26 a 28/02/26" in 67 columns, then "Grupo de clientes : GRUPO-010 a ..." in 70.
QString Filtro_Receber_Texto(const CabecalhoReceberTexto& cabecalho);
// The rows in the order the refresh gave them (due date first, or the client's name when grouped by client).
// A client code of more than four digits keeps them all and takes the room from the name, so the columns
// after it stay under their heading.
RelatorioTexto Compoe_Receber_Texto(const LinhasRelatorio& linhas, const CabecalhoReceberTexto& cabecalho);

} // namespace pellurix::relatorios
