#pragma once

#include "registry/products/RegistroProduto.h"

#include <optional>

// The product form's commands that touch the database, without their window: loading a product into
// the record the form edits, deleting it (alone or with every movement that names it), cloning it and
// the next sequential code. Each answers what the form shows; only the sequential code asks (its question
// decides the code).
namespace pellurix {

inline const QString kProdutoPadrao = QStringLiteral("000000001.98");

// The product as the form edits it, the logged branch's tax row and stock and the prices of its price
// scope; nothing when the code is not registered.
std::optional<RegistroProduto> Carrega_Produto(const QString& codigo);

// A refusal, or an error of the unit of work, for the form's box.
struct FalhaComando {
    QString mensagem;
    QString titulo;
};

// The default product can be neither changed nor deleted: the box's text and title.
QString Mensagem_Produto_Padrao();
FalhaComando Falha_Produto_Padrao();
// Excluir, before the right and the question: refused when sales or purchases name the product and for
// the default product. The linked stock is checked after the question (Verifica_Vinculo_Estoque).
std::optional<FalhaComando> Verifica_Exclusao_Produto(const QString& codigo);
// Deletes the product's stock adjustments and its row.
std::optional<FalhaComando> Exclui_Produto(const QString& codigo, const QString& nome);
// Excluir Definitivo: the product and every row of the movement tables that names it, in one unit of
// work. The default product is refused as by Excluir.
std::optional<FalhaComando> Exclui_Produto_Definitivo(const QString& codigo, const QString& nome);
QString Pergunta_Exclusao_Definitiva(const QString& codigo, const QString& nome, bool senhaJaAceita);

// Gravar's first checks on the form, before the save's own. The NCM must have 8 characters.
std::optional<FalhaComando> Verifica_Tamanho_NCM(const QString& ncm);
// A zero internal ICMS rate: the rate of the first active product of the branch that has one, to suggest.
struct SugestaoAliquota {
    QString codigo, nome;
    Decimal aliquota;
};
std::optional<SugestaoAliquota> Sugere_Aliquota_ICMS_Interna();
QString Pergunta_Aliquota_Zerada(const std::optional<SugestaoAliquota>& sugestao);
QString Pergunta_NCM_Nao_Cadastrado();

// A copy of the product to be saved as a new one: no code, barcode or maker's code; stock and costs 0.
RegistroProduto Clona_Produto(const RegistroProduto& origem);
QString Legenda_Clone(const RegistroProduto& origem);

// The products whose barcode or maker's code (and, unless ignorarProprioCodigo or the value is the code
// on screen, whose code) match the value as a LIKE pattern, one line each ended by CR LF; in mode
// "EDICAO" the product on screen is left out of the barcode and maker's code lines.
QString Verifica_Codigo_Repetido(
    const QString& valor, const QString& modo, bool ignorarProprioCodigo, const QString& codigoNaTela);
QString Pergunta_Codigo_Sequencial_Repetido(const QString& codigo, const QString& repetidos);
// The highest code made of digits only and shorter than 10 characters (barcodes typed as codes do not
// count) plus one. When another product has that number as its barcode or maker's code the user is asked
// (before any unit of work) whether to take the next free number instead: "Sim" tries N+2, N+3, ...
QString Gera_Proximo_Codigo_Sequencial(const QString& modo = {}, const QString& codigoNaTela = {});

// Sets the logged branch's stock of every product to 0 in one unit of work; the failure's text for the
// box titled "ERRO ZERAR ESTOQUE" (every stock stays as it was).
std::optional<FalhaComando> Zerar_estoque_produtos();
// The audit line of a stock reset, in a unit of work of its own (the reset is committed by then).
std::optional<FalhaComando> Audita_Zerar_Estoque();

} // namespace pellurix
