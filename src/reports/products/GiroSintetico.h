#pragma once

#include "reports/frame/LinhasRelatorio.h"

#include <QString>
#include <optional>

// What each product bought, sold, adjusted and transferred in a period, for ranges of product group, sub-group
// and supplier and a range of branches, with the product's stock in the initial branch beside it.
namespace pellurix::relatorios {

struct FiltroGiroSintetico {
    QString dataInicial;
    QString dataFinal;
    QString grupoInicial, grupoFinal;
    QString subGrupoInicial, subGrupoFinal;
    QString fornecedorInicial, fornecedorFinal;
    QString filialInicial, filialFinal;
    QString produto; // optional, one product
    bool servicos = false; // "&Serviços"; products otherwise
    bool desativados = false;
};

// A branch edit's code when it names an existing branch that has a stock column (1 to 20); otherwise the box
// "Filial deve ser informada.|Campo obrigatório." ("ERRO CÓD. FILIAL") and nothing. Nothing typed reaches a
// statement unchecked.
std::optional<int> Confere_Filial_Giro(const QString& codigo);

// One row per product (CODIGO_PRODUTO, NOME_PRODUTO, QTDE_COMPRA, TOTAL_COMPRA, QTDE_VENDA, TOTAL_VENDA,
// QTDE_AJUSTES, QTDE_TRANSF, SALDO, the product's stock in the initial branch) in name and code order, after the
// checks, boxes and the audit line; nothing when nothing is to be output (the box has said why). A refused branch names
// its edit in `filialRecusada` ("C_FilialIni", "C_FilialFin").
std::optional<LinhasRelatorio> AtualizaGiroSintetico(
    const FiltroGiroSintetico& filtro, QString* filialRecusada = nullptr);

// The four statements the refresh reads, after the same checks and boxes; what the benchmark compares it with.
std::optional<QList<ConsultaRelatorio>> Consultas_Giro_Sintetico(const FiltroGiroSintetico& filtro);

// "Periodo : 01/03/2026 á 31/03/2026"
QString Periodo_Giro_Sintetico(const FiltroGiroSintetico& filtro);

} // namespace pellurix::relatorios
