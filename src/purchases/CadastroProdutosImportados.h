#pragma once

#include "purchases/ItensNFeImportada.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The items of an imported NF-e that match no product, as rows to complete and register as products: the rows
// taken from the invoice, the tax situation lists, the units, the CFOPs of NAT_OPER, the code rules, the
// validation of all rows and the registration of each product whole (its tax row per branch and its price row
// in the same unit of work).
namespace pellurix::compras {

// One row of the registration screen: texts as typed.
struct LinhaCadastroProduto {
    QString seq; // the XML item number
    QString codigo; // the product code to register; empty: generated at registration
    QString cst; // the chosen CST/CSOSN entry ("010 - ..."); empty when none
    QString codigoBarras;
    QString nome;
    QString unidadeXml;
    QString unidade; // unit code; empty when none chosen
    QString ncm;
    QString precoCusto = QStringLiteral("0,00");
    QString precoVenda = QStringLiteral("0,00");
    QString cfopInterno; // "5,102"
    QString cfopExterno;
    QString referencia; // the base product's code; empty when none
    bool cadastrada = false; // registered by an earlier run: neither checked nor registered again
};

// Regime of the branch (NOTA_FISCAL_ELETRONICA_CRT "1": Simples Nacional, CSOSN).
bool Regime_Simples_Nacional();
// The ten CSOSN entries or the eleven CST entries, in their order.
QStringList Lista_CST_CSOSN(bool simplesNacional);
// The code of an entry: its first three characters.
QString Codigo_CST(const QString& entrada);

// Units of MEDIDAS: "UN   - UNIDADE" (code padded to 5, " - ", name), and the code of such an entry.
QStringList Carrega_Unidades();
QString Codigo_Unidade(const QString& entrada);

// The CFOP as the screen writes it, "5,102"; empty for 0 or none.
QString Texto_CFOP(const QString& cfop);
struct CfopsRelacionados {
    QString dentro, fora, exterior;
};
// The related CFOPs of a CFOP of NAT_OPER ("5,102", "5102" or "5.102"); none when it is not registered.
bool Cfops_Relacionados(const QString& cfop, CfopsRelacionados& relacionados);
bool CFOP_Cadastrado(const QString& cfop);
// The CFOP chosen in the CFOP look-up ("5,102"); empty when it was cancelled.
QString Consulta_CFOP();
// The code of the product chosen as the row's base in the product look-up (its second page, showing the
// imported description); empty when cancelled. Its name for Mostra_Produto_Base.
QString Consulta_Produto_Base(const QString& descricaoImportada);
QString Nome_Produto(const QString& codigo);

// The rows of the items without a matched product, pre-filled from the XML (supplier's code proposed as the
// code, CFOPs mapped through NAT_OPER, CST 010 for the substitution CFOPs outside the Simples, cost as money,
// unit chosen when a registered code equals the XML's exactly). Row 0 starts on the list's second entry.
QList<LinhaCadastroProduto> Monta_Linhas_Cadastro(const QList<ItemNFeImportada>& itens, bool simplesNacional);

// Characters a product code may hold, and the first one outside them (a null character when none).
inline const QString kCaracteresCodigoProduto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.,/");
QChar Caractere_Invalido_Codigo(const QString& codigo);
bool Codigo_Produto_Valido(const QString& codigo);
// The question asked when a code holds that character.
QString Pergunta_Codigo_Invalido(QChar caractere);

// Cost x (1 + percentage / 100), "#,##0.00"; 0,00 for a cost of 0,00.
QString Preco_Com_Lucro(const QString& custo, const QString& percentual);
// A price typed: empty when valid (a number up to 999999,99), else the message.
bool Preco_Cadastro_Valido(const QString& preco);

// The validation of all rows: the log lines, the summary (empty when all passed) and the first failing row and
// field (-1 and empty when none). Asks, for each NCM missing from NCM, whether to register it.
struct ValidacaoCadastro {
    QStringList log;
    QString resumo;
    int linhaFalha = -1;
    QString campoFalha; // "codigo", "cst", "unidade", "ncm", "cfopInterno", "cfopExterno", "codigoBarras", ...
    bool aprovada() const { return resumo.isEmpty(); }
};
ValidacaoCadastro Valida_Itens(const QList<LinhaCadastroProduto>& linhas, bool simplesNacional);
QString Mensagem_Validacao(const ValidacaoCadastro& validacao);

// The NCM registered from the row (its description), in a unit of work of its own with its audit line.
bool Cadastra_NCM_Importacao(const QString& ncm, const QString& descricao);

// Gera_Codigo_Produto: the next generated code, empty (after telling why) when the generator gave 0.
QString Gera_Codigo_Produto();

// One product with its tax rows (every branch) and its price row, in one unit of work: all or nothing. False
// after telling the failure. A product that already has the row's barcode, found under the import's registration
// lock inside that unit, is named in `jaCadastrado` and nothing is written (false, nothing told).
bool Cadastra_Item(
    const LinhaCadastroProduto& linha, int indice, bool simplesNacional, QString* jaCadastrado = nullptr);

// "Cadastrar Todos" after a validation that passed: codes generated for empty rows (written into them), the
// base-product question (yes, no, yes to all, no to all), each row registered, the codes handed back. A row
// whose barcode another registration wrote meanwhile takes that product instead (told; not counted). Answers
// how many were registered; `todos` tells whether every row was.
struct ResultadoCadastro {
    QStringList codigos; // per row, empty when not registered in this run
    int cadastrados = 0;
    bool todos = false; // every row is registered now (this run or an earlier one)
};
ResultadoCadastro Cadastra_Todos(
    QList<LinhaCadastroProduto>& linhas, bool simplesNacional, ItensNFeImportada* importacao);

} // namespace pellurix::compras
