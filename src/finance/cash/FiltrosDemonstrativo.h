#pragma once

#include "finance/cash/DemonstrativoCaixa.h"

#include <QSqlQuery>
#include <QVariantList>

// The pieces the statement's sections share: the filters of its statements and the way a line is written.
namespace pellurix::demonstrativo {

struct Filtro {
    QString sql;
    QVariantList valores;
    Filtro& operator+=(const Filtro& outro)
    {
        sql += outro.sql;
        valores += outro.valores;
        return *this;
    }
};

// What every section works with: the parameters, the register branch and whether one register serves
// the whole firm, the statement being built.
struct Contexto {
    ParametrosDemonstrativo p;
    int filial = 1;
    bool caixaUnico = false;
    DemonstrativoCaixa d;
    QList<ConsultaEmitida>* emitidas = nullptr;

    // Sales documents (alias B): branch, shift ("01" also takes a blank shift) and seller.
    Filtro filtroVendas() const;
    // Settlements without a register day of their own (receipts and payments booked before days were kept on
    // them) belong to the LOJA register of the first shift of their date, as sales saved without a shift do:
    // counted there alone.
    bool recebeSemDiaProprio() const;
    // Period of a date column given by code.
    Filtro periodo(const QString& coluna) const
    {
        return { QStringLiteral(" AND ") + coluna + QStringLiteral(" BETWEEN ? AND ?"), { p.inicio, p.fim } };
    }
};

// Runs a statement of the build (kept when asked); a tolerant one answers an inactive query on failure.
QSqlQuery consultar(const Contexto& c, const QString& sql, const QVariantList& valores, bool tolerante = false);

QString formatoEntrada(const Decimal& valor); // "#,##0.00"
QString formatoSaida(const Decimal& valor); // "0.00"
QString totalizador(const Decimal& valor); // "0.00" padded to 8

void entrada(Contexto& c, const QString& descricao, const Decimal& valor, const QString& tipoMovimento);
void saida(Contexto& c, const QString& descricao, const Decimal& valor, const QString& tipoMovimento);
// A line shown for information; its value counts in no total.
void informativa(Contexto& c, const QString& descricao, const Decimal& valor, const QString& tipoLinha,
    const QString& tipoMovimento, bool comTotalizador);
void marcador(Contexto& c, const QString& tipoLinha, const QString& descricao = {});

// The sales block: plan summaries and the lists of orders, service invoices and service orders.
void secaoVendas(Contexto& c);
// The number of a receivable or payable without its first "PED", "NF", "OS" and "NP".
QString numeroSemPrefixos(QString numero);

} // namespace pellurix::demonstrativo
