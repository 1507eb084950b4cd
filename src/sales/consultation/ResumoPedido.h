#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

// The detail summary of the order consultation ("Btn_MostrarFormasPgto"): a fixed-pitch text of the
// document in hand with its header, items, payment lines, totals and client. Lines are 107 characters
// wide, except where a long code or abbreviation widens them (nothing is cut).
namespace pellurix {

// The listed row the summary starts from.
struct DocumentoResumo {
    int chave = 0;
    QString numero; // NR_PED_ORC_OS
    QString vinculoDoc; // the "NF" column of the list
    QDate emissao;
    QTime hora;
};

QStringList Monta_Resumo_Pedido(const DocumentoResumo& documento);

// Parts, each the lines it adds.
QString Monta_Cabecalho_Resumo(const DocumentoResumo& documento);
QStringList Monta_Itens_Resumo(int chave);
QStringList Monta_Pagamentos_Resumo(int chave);
QStringList Monta_Totais_Resumo(int chave);
QStringList Monta_Rodape_Resumo(int chave);

} // namespace pellurix
