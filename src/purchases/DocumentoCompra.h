#pragma once

#include "shared/core/Decimal.h"
#include "shared/estoque/Custos.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

// A purchase or purchase order as the purchase screen types it, before anything is written: the header, the
// lines, the lines as they were loaded (to reverse their stock when the document changes), the payables and
// the cheques. Every amount and quantity is an exact decimal.
namespace pellurix::compras {

// The screen's state (sEstadoTela).
enum class EstadoTela { Inativo, Insercao, Edicao, Browser };
QString Texto_Estado_Tela(EstadoTela estado); // "INATIVO", "INSERCAO", "EDICAO", "BROWSER"

// Document type (sTipoRegistro): "OC" purchase order, "NF" purchase.
inline const QString kTipoOrdemCompra = QStringLiteral("OC");
inline const QString kTipoCompra = QStringLiteral("NF");

// Payment kind (sTipoPagamento) from the first letter of the payment combo: "C" cheques, "P" payables; cash
// "D" and later invoice "F" have no payment grid.
enum class TipoPagamento { Nenhum, Cheques, Duplicatas };
TipoPagamento Tipo_Pagamento(const QString& letraCombo);

// The header values that make the document total.
struct TotaisCabecalho {
    Decimal produtos; // C_VrTotalProd
    Decimal icmsSubst; // C_VR_ICMS_Subst
    Decimal freteFob; // C_FreteFob, added to the total
    Decimal freteCif; // C_FreteCIF, shown and stored only
    Decimal seguro; // C_Seguro
    Decimal despesas; // C_DespAcess
    Decimal ipi; // C_IPI_da_NF
    Decimal desconto; // C_Desconto
    Decimal icmsDif; // EditValorTotalDif, shown and stored only
    Decimal icms; // C_ValorICMS (hidden)
    Decimal totalNF; // C_VrTotalNF
};

struct CabecalhoCompra {
    QString tipoRegistro = kTipoCompra; // "OC" or "NF"
    QString codigoFornecedor;
    QString nomeFornecedor;
    QString tipoDoc = QStringLiteral("PED"); // "NF" or "PED"
    QString tipoPgto = QStringLiteral("F"); // "C", "D", "P" or "F"
    QString numeroDoc;
    QString numeroPedido;
    QString serieDoc, subSerie, modeloNF;
    QString chaveNFe;
    QString naturezaOp; // as typed, "1,102"
    QDate data;
    int filial = 0;
    int filialEstoque = 0;
    QString obs;
    TotaisCabecalho totais;
};

// One line (CdsItens).
struct ItemCompra {
    QString codigo; // product or sub-product code
    QString nome;
    QString unidade;
    QString tipoItem = QStringLiteral("P"); // "P" product, "S" sub-product
    QString situacaoTrib;
    QString ncm;
    QString codigoBarra;
    // What an imported line teaches the product: the supplier's code (PESQUISA1) and the list of suppliers'
    // codes (COD_OUTROS_DISTRIBUIDORES); empty on a line typed by hand.
    QString pesquisa1;
    QString codOutrosDistribuidores;
    QString cfop; // "1,102"
    Decimal qtde; // up to four places
    Decimal valorUnitario;
    Decimal valorTotal;
    Decimal custoUnitario;
    Decimal custoMedio;
    Decimal precoVenda[5];
    Decimal markup;
    Decimal aliquotaIcms, aliquotaIpi;
    Decimal vrBaseIcmsSubst, vrIcmsSubst, vrReducBaseIcms;
    Decimal frete; // PERCENTUAL_FRETE: a value, despite the name
    Decimal percOutrasDesp;
    Decimal desconto, seguro, despesas, icmsDif, ipi, icms;
    int seqOrdenacao = 0;

    bool subProduto() const { return tipoItem == QLatin1String("S"); }
};

// A line as it was loaded (CdsItens2): what its stock reversal needs.
struct ItemCarregado {
    QString tipo; // "PF" or "SP"
    QString codigoItem;
    Decimal qtde;
    int filial = 0;
    int ordem = 0; // COM_ITENS.ORDEM
};

// A payables row of the closing tab.
struct DuplicataCompra {
    QString centroCusto;
    QString numeroDoc;
    Decimal valor;
    QDate emissao;
    QDate vencimento;
    QString historico;
};

// A cheque row of the closing tab.
struct ChequeCompra {
    QString contaPlano;
    QString numeroConta;
    QString numeroDoc;
    Decimal valor;
    QDate dataLcto;
    QString historico;
    qint64 chaveProvisoria = 0;
};

struct DocumentoCompra {
    CabecalhoCompra cabecalho;
    QList<ItemCompra> itens;
    QList<ItemCarregado> itensCarregados;
    int versao = 0; // COM_BASIC.VERSAO when loaded: a save or delete refuses a document saved since
    QList<DuplicataCompra> duplicatas;
    QList<ChequeCompra> cheques;
    bool importadoXML = false; // handed over by the NF-e import: the NCM check is skipped
    // The final-cost composition confirmed in the price calculator, by product code (saved with the product).
    QHash<QString, QList<ItemCusto>> custosProduto;
};

// A value with two places and thousands points ("%n"): what the totals are compared by.
QString Converte_Em_String(const Decimal& valor);
// The display mask of money totals: ",##0.00", or the configured money mask when it has other places.
QString Mascara_Moeda_Compras();

} // namespace pellurix::compras
