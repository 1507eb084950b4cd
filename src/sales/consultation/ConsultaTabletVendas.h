#pragma once

#include "sales/consultation/ConsultaVendas.h"
#include "sales/consultation/RegrasConsultaVendas.h"

#include <QDate>
#include <QString>
#include <vector>

// The tablet layout of the order consultation, without its window: fewer filters than the desktop one, a
// number search that filters by the number, the origin text of a document and its payment rows.
namespace pellurix {

struct FiltroConsultaTablet {
    QString pesquisa; // a number typed: the list is the numbers containing it, nothing else
    int filial = 0; // 0: every branch
    bool apenasCupomFiscal = false;
    QString tipoDocConsulta; // "PED_E_ORC", "ECF"; anything else lists orders
    FiltroDespacho despacho = FiltroDespacho::Todos;
    bool todosPeriodos = false;
    QDate inicio;
    QDate fim;
    int somenteDoVendedor = 0; // the user who sees only own orders; 0: no limit
};

// The statement, every value bound. Raises std::invalid_argument when a date is missing without a search
// text or "all periods".
SqlConsulta Monta_Consulta_Tablet(const FiltroConsultaTablet& filtro);
std::vector<LinhaConsultaVenda> Consulta_Tablet(const FiltroConsultaTablet& filtro);

// What a change of the search text does: ordering, then a row located (local: the branch's order number
// for digits, the number for a full number, the client otherwise; a number not found filters again).
PassoPesquisaVenda Passo_Pesquisa_Tablet(const QString& texto, int filial, bool remoto);

// Texto_Origem_Documento: "Origem Doc." and "Pedido Nr: PED01-5" (or "Vinculo Doc." and the link), empty
// when the document has neither.
struct OrigemDocumento {
    QString rotulo;
    QString texto;
};
OrigemDocumento Texto_Origem_Documento(int chave);

// A payment row of the list "Forma(s) de Pagamento".
struct PlanoPedidoTablet {
    int ordem = 0;
    int codigo = 0;
    QString nome;
    QDate vencimento;
    Decimal valor;
};
std::vector<PlanoPedidoTablet> Mostra_Planos_Pedido(int chave);

} // namespace pellurix
