#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace pellurix {
class RelatorioTexto;
}

// The data of the three stock reports: the stock position of a branch, the transfers between two branches,
// and the adjustments of a period summed per product. Every range, branch and code is bound, never written
// into the statement.
namespace pellurix::estoque {

// ---- Stock position ----
enum class SelecaoPosicao { Endereco, Grupo, SubGrupo, Fornecedor, Pesquisa1, Pesquisa2, Todos };
enum class ValorPosicao { PrecoCusto, CustoMedio, SemValor, PrecoVenda };
enum class FiltroExclusivoEstoque { AbaixoMinimo, Zero, Negativo, Nenhum };

struct FiltroPosicaoEstoque {
    int filial = 1;
    bool subProdutos = false;
    SelecaoPosicao selecao = SelecaoPosicao::Todos; // sub-products: Fornecedor or Todos
    QString inicial, final;
    bool servicos = false; // " Somente ": products ("P") or services ("S")
    ValorPosicao valor = ValorPosicao::PrecoCusto;
    bool ordenarPorFornecedor = false;
    bool listarDesativados = false;
    bool listarZero = true;
    bool listarNegativo = true;
    FiltroExclusivoEstoque exclusivo = FiltroExclusivoEstoque::Nenhum;
    bool saldoFiscal = false; // products only
};

// The condition the stock filters add for a stock expression (see the filter table of the report).
QString Condicao_Filtro_Estoque(const QString& estoque, const QString& minimo, FiltroExclusivoEstoque exclusivo,
    bool listarZero, bool listarNegativo);

struct LinhaPosicaoEstoque {
    QString codigo;
    QString nome;
    int fornecedor = 0;
    Decimal minimo, maximo, atual;
    Decimal valorUnitario; // cost, average cost or price, by the choice
    Decimal valorEstoque; // stock times the value, to the cent
    int grupo = 0;
    QString nomeGrupo;
};

struct FalhaRelatorio {
    QString texto;
    QString titulo;
};

// The range values must exist in their table; the message of the choice when one does not.
std::optional<FalhaRelatorio> Verifica_Selecao_Posicao(const FiltroPosicaoEstoque& filtro);
QList<LinhaPosicaoEstoque> Seleciona_Posicao_Estoque(const FiltroPosicaoEstoque& filtro);
// "Selecionado por : ..." of the graphic report's title.
QString Texto_Selecao_Posicao(const FiltroPosicaoEstoque& filtro);

// The 107-column text page of the product position: group blocks with sub-totals and a total.
void Imprime_Posicao_Estoque_Texto(
    RelatorioTexto& relatorio, const QList<LinhaPosicaoEstoque>& linhas, SelecaoPosicao selecao);

// ---- Transfers ----
struct LinhaRelatorioTransferencia {
    qint64 chave = 0;
    QString numeroNF;
    QDate data;
    int origem = 0, destino = 0;
    int solicitadoPor = 0;
    QString obs;
    int ordem = 0;
    QString codigo;
    QString nomeProduto;
    Decimal qtde, vrTotCusto, vrTotVenda;
    QString nomeFilialOrigem, nomeFilialDestino; // 15 characters
    QString nomeSolicitadoPor; // 58 characters
};
// Active transfers of the period from one branch to another, one row per line, by transfer.
QList<LinhaRelatorioTransferencia> Seleciona_Transferencias(
    const QDate& inicio, const QDate& fim, int origem, int destino);

// ---- Adjustments ----
struct LinhaPosicaoAjuste {
    QString codigo;
    QString nome; // 50 characters
    Decimal estoque;
    Decimal qtdeSaida, totalSaida;
    Decimal qtdeEntrada, totalEntrada;
};
// The adjustments of the period summed per product (in code order), of the branch range when both ends are
// given (the stock then of the first branch), else of every branch (the stock of branch 1).
QList<LinhaPosicaoAjuste> Seleciona_Posicao_Ajustes(
    const QDate& inicio, const QDate& fim, std::optional<int> filialInicial, std::optional<int> filialFinal);

// The audit line of a report issued ("C"), in a unit of work of its own; false when it failed (already
// told to the user under the title).
bool Audita_Relatorio(const QString& historico, const QString& tituloErro);

} // namespace pellurix::estoque
