#pragma once

#include "shared/cadastro/Cadastro.h"
#include "shared/core/Decimal.h"

#include <QString>
#include <optional>

// Express product registration without its window: a product or a service in a few fields, the rest of
// the register with fixed defaults, saved as its product row, the logged branch's tax row and its
// group-1 price, in one unit of work.
namespace pellurix {

struct ProdutoExpresso {
    bool servico = false; // TIPO "S"; a product is "P"
    QString nome;
    QString codigoBarra;
    Decimal precoVenda;
    QString codigo;
    QString unidade; // the unit entry ("UN - UNIDADE") or its code
    QString ncm;
    Decimal cfopDentro = Decimal::fromString(u"5.102");
    Decimal cfopFora = Decimal::fromString(u"6.102");
    QString cst = QStringLiteral("000"); // entry of the list or its code: its first three characters count
    QString csosn = QStringLiteral("102");
};

// The tax defaults a kind of product proposes, and the question that proposes them.
struct TributacaoExpresso {
    QString cst, csosn;
    Decimal cfopDentro, cfopFora;
};
TributacaoExpresso Tributacao_Padrao_Expresso(bool servico);
QString Pergunta_Tributacao_Expresso(bool servico, bool simplesNacional);
inline const QString kTituloExpresso = QStringLiteral("CADASTRO EXPRESSO DE PRODUTO");
inline const QString kTituloExpressoInvertido = QStringLiteral("CADASTRO DE PRODUTO EXPRESSO");

// The branch works under the Simples Nacional (CRT "1"): the CSOSN list is shown instead of the CST's.
bool Filial_Simples_Nacional();

// The NCM of an item of an NF-e or NFC-e of the branch authorised in the last 30 days; empty when none.
QString Busca_Ultimo_NCM(int filial);

// The first failing check of the save: an empty name, an empty NCM (with their boxes), or a code already
// stored (a yes/no question: "Sim" takes a new code). Nothing when the product may be saved.
enum class RecusaExpresso { Nome, Ncm, CodigoExistente };
struct ChecagemExpresso {
    RecusaExpresso recusa;
    Aviso aviso;
};
std::optional<ChecagemExpresso> Valida_Produto_Expresso(const ProdutoExpresso& produto);

// Saves the three rows in one unit of work. On a failing insert nothing is written and the answer is the
// error text of that insert (the box titled "Erro no cadastro de Produtos"); empty when saved.
QString Grava_Produto_Expresso(const ProdutoExpresso& produto);
inline const QString kTituloErroExpresso = QStringLiteral("Erro no cadastro de Produtos");

QString Mensagem_Produto_Expresso_Gravado(const QString& nome);

} // namespace pellurix
