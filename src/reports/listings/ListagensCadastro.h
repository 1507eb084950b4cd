#pragma once

#include "reports/frame/LinhasRelatorio.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The registry listings: one registry (or the chart of accounts with its groups) between code ranges,
// ordered as each listing is. The ranges travel as bound values; codes are checked before any query.
namespace pellurix::relatorios {

enum class TipoCodigo { Inteiro, Texto, Decimal };

struct FaixaListagem {
    QString rotuloInicial; // also the field the boxes name
    QString rotuloFinal;
    QString tabela; // registry table and code column the look-ups and defaults read
    QString colunaCodigo;
    QString colunaFiltro; // the column of the statement the range applies to
    TipoCodigo tipo = TipoCodigo::Inteiro;
    // Blank-code box; empty: a blank code is refused as not being a code. With `mensagemFinal` set, each end
    // has its own message.
    QString mensagemVazia;
    QString mensagemVaziaFinal;
    QString tituloVazia;
};

struct DefinicaoListagem {
    QString tela; // "TF_DI_Fornece"
    QString legenda;
    QString prefixo; // of its layouts
    QString exportacao; // file name without extension
    QString selecao; // the statement up to its WHERE conditions
    QList<FaixaListagem> faixas;
    QString ordem; // " Order by ..." or empty
    QString nadaEncontrado;
    QString tituloNada;
    QString rotuloTitulo; // C_Titulo: this + first range's start name + " a " + its end name
};

// Every listing of the family, by screen name.
const QList<DefinicaoListagem>& Definicoes_Listagens();
const DefinicaoListagem* Definicao_Listagem(const QString& tela);

// The statement for the codes typed (two per range, in range order), or nothing after the box naming what is
// wrong; `faixaComErro`/`finalComErro` say which edit takes the focus.
std::optional<ConsultaRelatorio> Consulta_Listagem(const DefinicaoListagem& definicao, const QStringList& codigos,
    int* faixaComErro = nullptr, bool* finalComErro = nullptr);

// The texts the chart-of-accounts listing shows for its one-letter columns.
QString Nome_Tipo_Conta(const QString& tipo); // "S" Saída, "E" Entrada, else ""
QString Nome_Receita_Conta(const QString& receita); // "R" Receita, else Despesa
QString Nome_Gerencial_Conta(const QString& soGerencial); // "S" Gerencial, else Geral

} // namespace pellurix::relatorios
