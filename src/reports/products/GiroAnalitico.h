#pragma once

#include "reports/frame/LinhasRelatorio.h"
#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// How one product moved in a period and a range of branches: its purchases, sales (orders), stock adjustments
// and transfers, one line per date ("Resumido por Data") or one line per document line ("Detalhado").
namespace pellurix::relatorios {

struct FiltroGiroAnalitico {
    QString produto;
    QString dataInicial;
    QString dataFinal;
    QString filialInicial;
    QString filialFinal;
};

struct LinhaGiroAnalitico {
    qint64 chaveCompra = 0;
    Decimal qtdeCompra;
    Decimal totalCompra;
    Decimal qtdeVenda;
    Decimal totalVenda;
    Decimal qtdeAjuste; // signed
    Decimal qtdeTrfEntrada; // net for the initial branch: out negative, in positive
    Decimal qtdeTrfSaida; // out of the initial branch (summarised model only)
    QDate data;
    QString nomeProduto;
    Decimal estoqueAtual;
    QString doc = QStringLiteral("0");
    QString filialVendedor = QStringLiteral("0");
};

// The lines of each model, ordered by date, after the screen's checks, boxes and audit line; nothing when
// nothing is to be output (the box has said why).
std::optional<QList<LinhaGiroAnalitico>> AtualizaGiro(const FiltroGiroAnalitico& filtro);
std::optional<QList<LinhaGiroAnalitico>> AtualizaGiroDetalhado(const FiltroGiroAnalitico& filtro);

// The statements a refresh reads (purchases, sales, adjustments and, for one branch, transfers), after the same
// checks and boxes; what the benchmark compares the refresh with.
std::optional<QList<ConsultaRelatorio>> Consultas_Giro_Analitico(const FiltroGiroAnalitico& filtro);

// The lines as the layouts read them (CHAVE_COMPRA, QTDE_COMPRA, ..., DOC, FILIAL_VENDEDOR).
LinhasRelatorio Linhas_Giro_Analitico(const QList<LinhaGiroAnalitico>& linhas);

// "Período : 01/03/2026 a 31/03/2026 -  Filial: 1 a 1   (Detalhado)   "
QString Periodo_Giro_Analitico(const FiltroGiroAnalitico& filtro, bool detalhado);

// The sale's document text of the detailed model: "P" and the order number from its seventh character, a blank
// and the linked fiscal document without its branch prefix ("NF01-123" -> "NF123"); "-" for an order without
// number.
QString Documento_Venda_Giro(const QVariant& numeroPedido, const QString& vinculo, int filial);

} // namespace pellurix::relatorios
