#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantList>
#include <vector>

// The list of the order and quote consultation, without its window: the filters the screen offers, the
// statement they make (every typed text, code and date bound) and the rows it reads. A row carries its
// own VEN_BASIC fields and those of the fiscal document made from it (an authorised NF-e or NFC-e wins
// over a later unauthorised one).
namespace pellurix {

// Dispatch choice of the "F5 - Despachados" combo, by its index.
enum class FiltroDespacho { Despachados = 0, NaoDespachados = 1, Todos = 2 };

struct FiltroConsultaVendas {
    int filial = 0; // 0: every branch
    QString tipoDoc = QStringLiteral("PED"); // sTipoDocConsulta
    bool naoQuitados = false; // "6-Mostrar só Pedidos não Quitados"
    FiltroDespacho despacho = FiltroDespacho::Todos;
    bool todosPeriodos = false;
    QDate inicio;
    QDate fim;
    int vendedor = 0; // iVendedorFiltro; below 1: every salesperson
    int somenteDoVendedor = 0; // the user who may not see other salespeople's documents; 0: no limit
    QString pesquisa; // number or client name, found anywhere in them
};

// A statement written in code and its bound values.
struct SqlConsulta {
    QString sql;
    QVariantList valores;
};

// The SELECT of the filters. Raises std::invalid_argument when a date is missing without "all periods".
SqlConsulta Monta_Consulta_Local(const FiltroConsultaVendas& filtro);

struct LinhaConsultaVenda {
    int chave = 0; // CHAVE_TABELA
    QString numero; // NR_PED_ORC_OS
    QString tipoDoc;
    QDate emissao;
    QTime hora;
    int filial = 0;
    int codigoCliente = 0;
    int codigoVendedor = 0;
    QString entregador;
    Decimal vrTotalLiquido;
    QDate quitacao;
    QString cancelado;
    QString df;
    int transfAuto = 0;
    QString status;
    QString refOrcamNr;
    QString nrCupomFiscal;
    QString clienteOrca; // VEN_ORCA.CLIENTE
    int nrNFProprio = 0; // the row's own NR_NF (a voided number)
    QString vinculoDocProprio; // the row's own VINCULO_DOC
    // The fiscal document made from the order (0: none) and its fields.
    int chaveVinculada = 0;
    QString vinculoDocVinculado;
    int nrNF = 0;
    bool temVenNF = false;
    QString statusNF;
    QString chaveNFe; // access key

    // The "NF" column: a voided number as "INU01-55", else the linked document, else the row's own link.
    QString vinculoDoc() const;
    // The "Status NF" column; empty without a linked document.
    QString statusNFTexto() const;
    bool quitado() const { return status == QLatin1String("Q"); }
    bool estaCancelado() const { return cancelado == QLatin1String("S"); }
};

// A field of a row by its list name (CHAVE_TABELA, NR_PED_ORC_OS, VINCULO_DOC ...), as the consultation hands it to
// the screen that opened it; invalid for a name it does not give.
QVariant Campo_Consulta_Venda(const LinhaConsultaVenda& linha, const QString& nome);

// Runs the statement of the filters and reads every row, in the order of the statement.
std::vector<LinhaConsultaVenda> Consulta_Local(const FiltroConsultaVendas& filtro);

// The "Status NF" text of a status ("Não Enviada" for an empty one, "<code>-Rejeitada" for an unknown one).
QString Texto_Status_NF(const QString& statusNF);

// The payment lines of the document: "AV: 10,00 | BOL: 90,00 15/01/25" (plans paid at once without a due
// date).
QString Descricao_Pagamento(int chave);

} // namespace pellurix
