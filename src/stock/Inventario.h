#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The stock inventory of one branch at the end of a day: the current stock with every later movement undone,
// valued at cost.
namespace pellurix::estoque {

struct FaixaCodigos {
    std::optional<int> inicial, final;
};

struct FiltroInventario {
    QDate data;
    int filial = 1;
    FaixaCodigos grupo, subGrupo, fornecedor;
    bool listarZero = false;
    bool listarNegativo = false;
    bool listarDesativados = false;
};

struct LinhaInventario {
    QString codigo;
    QString nome;
    QString ncm;
    Decimal custo;
    Decimal estoqueAtual;
    Decimal saldoNaData;
    Decimal valor; // cost times the stock at the date, to the cent
};

// The rows in name order. Quantities stay exact (weighed goods keep their decimals). A statement that fails
// raises Erro with its text, "|" and "Erro SQL ao tentar abrir tabela temporária " and the movement's name.
QList<LinhaInventario> Seleciona_Inventario(const FiltroInventario& filtro);
Decimal Total_Inventario(const QList<LinhaInventario>& linhas);
// "Inventario_2010.PDF" / ".XLS": one file per year, in "Matriz\".
QString Arquivo_Inventario(const QDate& data, bool planilha);

} // namespace pellurix::estoque
