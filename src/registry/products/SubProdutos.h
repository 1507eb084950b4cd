#pragma once

#include "shared/cadastro/Cadastro.h"

#include <QList>
#include <QString>
#include <QVariantList>

// The sub-product register (raw materials and parts products are made of) and the statements of its
// look-up, without their windows.
namespace pellurix {

// The stock the screen shows is one branch's: the record carries the branch, the stock typed and the
// stock loaded, under these keys (they are not columns). The save adds only the change typed, so a
// movement made meanwhile on another workstation is kept.
inline const QString kSubProdutoFilial = QStringLiteral("#FILIAL");
inline const QString kSubProdutoEstoque = QStringLiteral("#ESTOQUE");
inline const QString kSubProdutoEstoqueLido = QStringLiteral("#ESTOQUE_LIDO");

DefinicaoCadastro Cadastro_SubProduto();

// The supplier's name by the digits of the typed code; empty when there is none.
QString Nome_Fornecedor_SubProduto(const QString& codigoDigitado);

// Look-up: options 0 Nome, 1 Código, 2 Fabricante, 3 Geral.
struct PassoSubProduto {
    QString sql;
    QVariantList valores;
    QString mensagem; // told when this step, the last tried, finds nothing
};
// The statements the search tries in order until one finds rows ("Geral": name, code, maker's code).
QList<PassoSubProduto> Passos_Filtra_SubProdutos(int opcao, const QString& texto, bool mostrarDesativados);
QString Mensagem_Nada_Encontrado_Geral();
// Column of the option that typing searches.
QString Coluna_Busca_SubProduto(int opcao);

} // namespace pellurix
