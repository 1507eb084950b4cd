#pragma once

#include "shared/impressao/ui/RelatorioBandas.h"
#include "stock/ComprovanteTransferencia.h"
#include "stock/Inventario.h"
#include "stock/RelatoriosEstoque.h"

#include <QStringList>

// The graphic layouts of the stock screens, built in code on the band-report layer: the transfer receipt and
// the three stock reports, each under its template's name.
namespace pellurix::estoque {

// The receipt of one transfer (A4 portrait).
RelatorioBandas Comprovante_Transferencia(const DadosComprovante& dados);

// What the stock position's title and value column say.
struct TitulosPosicao {
    QString selecao; // "Selecionado por : ..."
    QString filial; // "Filial .........: " and the branch
    QString valor1, valor2; // the two lines of the value column's title
    bool semValor = false; // value and stock-value columns, their totals and titles hidden
    bool saldoFiscal = false; // the stock column titled "Saldo" / "Fiscal"
};
// "Posicao_estoque_atual_prod" and "Posicao_estoque_atual_SubProd".
RelatorioBandas Posicao_Estoque_Atual_Prod(const QList<LinhaPosicaoEstoque>& linhas, const TitulosPosicao& titulos);
RelatorioBandas Posicao_Estoque_Atual_SubProd(const QList<LinhaPosicaoEstoque>& linhas, const TitulosPosicao& titulos);

// "Transf_Estoque": grouped by transfer, with cost and sale totals.
RelatorioBandas Transf_Estoque(
    const QList<LinhaRelatorioTransferencia>& linhas, const QString& filtroFiliais, const QString& periodo);

// "posicao_de_ajustes_estoque".
RelatorioBandas Posicao_De_Ajustes_Estoque(const QList<LinhaPosicaoAjuste>& linhas, const QString& periodo);

// "Inventario": the stock at the date valued at cost, with the total value and the count of rows. The period
// line is given whole ("Período : 31/12/2010").
RelatorioBandas Inventario(const QList<LinhaInventario>& linhas, const QString& periodo);

// The four stock reports join the report catalogue under those names; once per run, whoever asks first.
void Registra_Layouts_Estoque();

} // namespace pellurix::estoque
