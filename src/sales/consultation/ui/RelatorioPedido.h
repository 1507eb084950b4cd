#pragma once

#include "sales/consultation/impressao/PedidoImpressao.h"
#include "shared/impressao/ui/RelatorioBandas.h"

#include <QImage>
#include <QString>

// The graphic order reports: the A4 page and the half page (one or two copies on a sheet), drawn from a
// loaded order. Positions in millimetres as the print form's design gives them.
namespace pellurix {

// What the graphic layouts print besides the document: the company texts of the document's branch, the
// stock branch, the logo, the footers and the switches.
struct TextosPedidoGrafico {
    QString nomeEmpresa, nomeEmpresa2, nomeEmpresa3;
    QString endereco, observacao;
    QString rodape1, rodape2;
    QString rodapeSistema; // the developer's credit line
    QString filialEstoque; // "1 - MATRIZ"
    QString periodoEntrega; // "Período de entrega" text; empty outside the Federal District
    QString cidadeAssinatura; // half page: city, state, date and signature line
    QString vendedorMeia; // half page: "MARIA APARECI(007)"
    QImage logo;
    bool omitirValores = false; // a quote with bOmitirValorItens: no prices, no instalments
    QString mascaraMoeda = QStringLiteral(",##0.00");
    QString formatoQtde = QStringLiteral("#0");
};

RelatorioBandas Relatorio_Pedido_Pagina_Inteira(
    const PedidoImpressao& pedido, const PlanoImpressao& plano, const TextosPedidoGrafico& textos);

// How the half page is laid out for the number of items and the layout chosen.
enum class ModoMeiaPagina {
    Meia, // 148 mm, summary at 112 mm
    MeiaContinua, // several 148 mm pages, "C o n t i n u a...." on all but the last
    PaginaInteira, // A4, summary at 262 mm
    DuasVias, // two copies on one A4 sheet with a cut line
    DuasViasA4, // more than 12 items on the two-copy layout: A4, two copies
};
// The mode by the layout and the item count; above 12 items on the single-copy layout the print-mode
// dialog answers (1 half pages, anything else a full page).
ModoMeiaPagina Modo_Meia_Pagina(bool duasVias, qsizetype itens, int respostaDialogo);

RelatorioBandas Relatorio_Pedido_Meia_Pagina(
    const PedidoImpressao& pedido, const PlanoImpressao& plano, const TextosPedidoGrafico& textos, ModoMeiaPagina modo);

} // namespace pellurix
