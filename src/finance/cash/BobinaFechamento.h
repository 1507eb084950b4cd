#pragma once

#include "finance/cash/DemonstrativoCaixa.h"

#include <QDateTime>
#include <QStringList>

// The closing of a register day on the 40-column receipt roll: sections of entries, sales, receipts,
// payments and exits with their totals, then the general totals and the operator's signature line.
namespace pellurix {

struct CabecalhoBobina {
    QDate inicio;
    QDate fim;
    QString turno;
    QString operador; // the logged user's name
    bool detalhado = false; // "Caixa Detalhado"
    QString enderecoWeb; // footer, setting CAIXA-BOBINA_ENDERECO_WEB (empty by default)
    QDateTime emissao;
};

inline constexpr int kColunasBobina = 40;

// The printed lines (each 40 characters wide, blank lines empty); nothing for an empty statement.
QStringList Linhas_Bobina_Fechamento(const QList<LinhaCaixa>& linhas, const CabecalhoBobina& cabecalho);

// The footer's web address of this installation's roll prints.
QString Endereco_Web_Bobina();

} // namespace pellurix
