#pragma once

#include "sales/orders/ClientePedido.h"
#include "sales/orders/FechamentoPedido.h"
#include "sales/orders/FracaoItem.h"
#include "sales/orders/salvos/QuitacaoMesa.h"
#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The order or quote on the order screen, from its first item until it is saved or abandoned. Nothing of
// it reaches the database before the save: it lives here, as plain values, and the screen only shows it.
//
// How to use it:
// - One DocumentoPedido per screen; PreparaParaNovoPed-style resets assign a fresh DocumentoPedido{} (and
//   keep what survives a new document, see `listasEntrada` and `iQtdeProdutosAtivos`).
// - Every step of the screen is a window-free routine or class taking a DocumentoPedido& (item entry:
//   EntradaItens; journal: TRecuperaDoc; the client step and the closing keep their own state in
//   ClientePedido and FechamentoPedido, which their own files extend). Steps add members, never rename.
// - Amounts and quantities are Decimal from the key press to the database; the fixed-width texts of the
//   saved rows (QTDE, VR_UNIT) are produced from them when shown or saved, never read back.
namespace pellurix {

// "INCLUINDO": a new document that will be inserted; "ALTERANDO": a saved one rewritten in place.
enum class OperacaoDocumento { Nenhuma, Incluindo, Alterando };
QString textoOperacao(OperacaoDocumento operacao); // "", "INCLUINDO", "ALTERANDO"

// Item-entry state: no line being typed, a new line being typed, a row taken back for alteration.
enum class OperacaoItem { Navegando, Incluindo, Alterando };
QString textoOperacaoItem(OperacaoItem operacao); // "NAVEGANDO_ITEM", "INCLUINDO_ITEM", "ALTERANDO_ITEM"

// Payment-line state of the closing tab: browsing the lines, typing a new one, altering one.
enum class OperacaoPlano { Nenhuma, Incluindo, Alterando };

enum class TipoDocumento { Pedido, Orcamento };
QString textoTipoDocumento(TipoDocumento tipo); // "PED", "ORC"

// Taxes of one item line: the fields of the item tax panel, copied into the row when it is written.
struct TributosItem {
    QString CSOSN; // tax regime 1
    QString SITUACAO_TRIB; // ICMS CST with its origin digit (other regimes)
    QString CFOP_ITENS;
    QString CST_PIS_COFINS;
    Decimal ALIQ_PIS;
    Decimal ALIQ_COFINS;
    Decimal REDUCAO_BASE_CALC_ICMS;
    Decimal ALIQUOTA_ICMS;
    QString NCM;
    QString CODIGO_BARRA;
    // Computed when the row is written.
    Decimal BASE_CALC_ICMS;
    Decimal VR_ICMS;
    Decimal VR_PIS_Q09; // two places
    Decimal VR_COFINS_S11; // two places

    bool operator==(const TributosItem&) const = default;
};

// One row of TabItens: an item line of the document, saved into VEN_ITENS.
struct ItemPedido {
    QString ORDEM_ITEM; // "001": the row's position, three digits
    QString CODIGO; // PRODUTOS.CODIGO
    QString UND; // PRODUTOS.MEDIDA
    QString NOME; // product name, a blank and the line's complement when it has one
    QString complemento; // the complement alone ("Complemento/Grade"), saved into VEN_GRADE
    Decimal quantidade; // QTDE, exact as typed or read from a label
    Decimal valorUnitario; // VR_UNIT, exact as typed or taken from the price table
    Decimal VR_TOTAL; // quantidade x valorUnitario, exact
    int GR_PRECO_PRODUTO = 1; // price group the price was taken from
    Decimal VR_DESC_GR_CLIENTE; // client-group discount (percentage) of the line
    TributosItem tributos;
    QString ENDERECO_PROD; // storage address
    QString BUSCA; // text last typed in the quick search when the line was written (never saved)

    // Fixed-width texts of the row as the grid and the saved row show them.
    QString textoQtde() const; // FormatNumAuto "QTDE"
    QString textoVrUnit() const; // FormatNumAuto "MONET"

    bool operator==(const ItemPedido&) const = default;
};

// One row of TabPlanos: a payment line, saved into VEN_PLANO. Sorted by VCTO, then ORDEM.
struct PlanoPedido {
    int CODIGO = 0; // PLANOS_PG.CODIGO_PLANO
    QString NOME;
    QDate VCTO;
    Decimal VR_LIQ;
    int ORDEM = 0; // 0 is the down payment

    QString TIPO() const { return ORDEM == 0 ? QStringLiteral("E") : QStringLiteral("P"); }
    bool operator==(const PlanoPedido&) const = default;
};
// "01/03": number of the line and number of lines. With a down payment (ORDEM 0) the lines count from it,
// so the down payment shows "01" and the rows read 01, 02, 03 either way.
QString textoSeqPlano(const PlanoPedido& plano, int quantidadeLinhas, bool comEntrada);

// One row of TabPreco: a price group of the product on the line.
struct PrecoGrupo {
    int CHAVE = 0;
    QString CODIGO_PRODUTO;
    int GRUPO_DE_PRECO = 0;
    Decimal PRECO_VENDA;
    Decimal PERC_A_LUCRAR;
    QString NOME; // GR_PRECO.NOME
};

// One row of TabConsulta: a product found by the quick search under the code field.
struct ProdutoConsultado {
    QString NOME;
    QString CODIGO; // the product code preceded by one blank, as the search lists it
    QString CODIGO_BARRA;
    QString CODIGO_FABRICANTE;
    Decimal PRECO_VENDA; // price group 1
    Decimal estoqueFilial; // ESTOQUE_ATUAL_FILIALn of the selling branch
};

// The item line being typed on the "Itens" tab (code, quantity, unit price, price marker, taxes).
struct LinhaItem {
    QString codigo; // C_CodigoItem, upper case
    QString quantidade; // C_quantidade_Item, as typed ("1,250")
    Decimal valorUnitario; // C_Valor_Unitario_Item
    QString marcadorPreco = QStringLiteral("#"); // C_DescProdCli: price group "#" client-group discount
    TributosItem tributos;
    QString endereco; // lbl_ENDERECO_ITEM
    QString complemento; // typed for the line when Pedido-ComplementoProduto is "S"
    QString tabelaPreco; // lbPreco: name of the price table in use; empty = hidden

    bool operator==(const LinhaItem&) const = default;
};

// What the item panels show (PanelInformaItem2/3, pnlInformaItemFracao, notes, warnings, totals).
struct PaineisItem {
    QString descricao; // PanelInformaItem2
    QString total; // PanelInformaItem3
    QString fracao; // pnlInformaItemFracao ("1/2" of a restaurant product)
    QString observacoes; // Painel_Informativo_Generico: OBS1 and OBS2 of the product
    QStringList avisos; // memoWarnings; hidden when empty
    QString totalProdutos; // products total of the document, money mask
    QString volumes; // Painel_Volumes1
};

// Lists of the item entry that survive a new document (owned by the screen).
struct ListasEntradaItens {
    QStringList slCodigosNoPedido; // "|code|" of every code written since the screen opened, less deleted
    QStringList lstProdutosRetirados; // "|code|" deleted while the look-up is kept open
};

struct DocumentoPedido {
    // Operation and identity
    OperacaoDocumento Operacao = OperacaoDocumento::Incluindo;
    TipoDocumento TipoDoc = TipoDocumento::Pedido;
    QString NrDocEmEdicao; // number of the saved document loaded for editing
    QString ChaveTab_EM_EDICAO; // its CHAVE_TABELA
    std::optional<int> versaoEmEdicao; // its count of changes when loaded: a save after another's change is refused
    // The restaurant table this document's conclusion settles (loaded by AlterarFromMesa).
    std::optional<MesaAQuitar> mesaAQuitar;
    QString ChaveTab_VenBasic_GRAVADO; // key given by the insertion
    QString C_Nr_ORCA_Importado; // quote this document was copied from
    int iClienteOriginal = 0; // client of the saved document loaded for editing
    // The saved order has a settled receivable: its payment lines stay as saved (the plan editor is off).
    bool bPlanosBloqueados = false;
    OperacaoItem operacaoItem = OperacaoItem::Navegando;
    OperacaoPlano operacaoPlano = OperacaoPlano::Nenhuma;

    // Working datasets
    QList<ItemPedido> TabItens;
    int itemSelecionado = -1; // row of TabItens the grid points at; -1 with no row
    QList<PlanoPedido> TabPlanos;
    int tagPlanos = 0; // 1 once a down-payment line was calculated or loaded
    QList<PrecoGrupo> TabPreco; // price groups of the product on the line
    QList<ProdutoConsultado> TabConsulta; // quick search under the code field

    // Item line and panels
    LinhaItem linha;
    PaineisItem paineis;

    // Branches
    int iFilialVenda = 0;
    int iFilialEstoque = 0;

    // Fields of the form
    FracoesItem fracoes; // the pizza being entered in fractions (rQtdeFracaoAcumulada)
    int iContaFracao = 0;
    bool bImportandoDocumento = false;
    int iCodigoClienteTela = 0; // 0 on a blank document
    // Client confirmed in the client dialog with his returned cheques accepted: the closing does not ask again.
    QString sCodigoClienteConfirmado;
    // Blocked client whose sale the right PED_CLI_BLOQ let go on in this document.
    QString sClienteBloqueadoLiberado;
    QString sNrEnderecoImpressao = QStringLiteral("1");
    QString sTipoEnderecoImpressao = QStringLiteral("ENTREGA");
    QString sOperacaoItemSalva;
    bool bConcluirPassoAPasso = false;
    bool bEscolhendoTabelaPreco = false;
    bool bTabelaPrecoCancelada = false;
    QString sGrupoPrecoEscolhido;
    bool bSugerirPagamento = false;
    bool bTransferenciaFeita = false;
    bool bTransferenciaFeitaCopia = false;
    bool bItemExcluidoAposTransferencia = false;
    QString sTransferenciasDoPedido;
    QString sChaveNFCeDocumento;
    QString sOrigemVenda = QStringLiteral("LOCAL");
    int iChaveUltimoDocumento = 0;
    QDate dataPedido; // set by the first item of a new document
    QString textoBarraStatus; // third panel of the main window's status bar (" 13 de dezembro de 2026")
    bool tabelaPrecoRespondida = false; // the price table was answered in the look-up (the panel's Tag)

    // Item-entry memory between keystrokes
    QString sUltimoCodigoItem;
    QString sTextoBuscaItem;
    bool bCodigoItemMudou = false;
    bool bAvisarCodigoNaoEncontrado = true;

    // Steps of their own
    ClientePedido cliente;
    FechamentoPedido fechamento;

    bool temItens() const { return !TabItens.isEmpty(); }
    const ItemPedido* itemAtual() const;
    ItemPedido* itemAtual();
};

// "001" for 1.
QString textoOrdemItem(int numero);

} // namespace pellurix
