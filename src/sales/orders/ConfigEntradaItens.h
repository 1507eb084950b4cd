#pragma once

#include "shared/produtos/CodigosProduto.h"

#include <QString>

// The settings the item entry reads, parsed once per document (a new document reads them again) so
// that typing an item costs no configuration look-ups.
namespace pellurix {

struct ConfigEntradaItens {
    bool descontoClientePorGrupo = false; // Pedido-DescontoClientePorGrupo
    bool sempreAtualizarPreco = false; // PEDIDO-SEMPRE_ATUALIZAR_PRECO_PRODUTO
    bool outrasTabelasPreco = false; // PEDIDO-PERMITE_OUTRAS_TABELAS_DE_PRECOS
    bool pizzaria = false; // PEDIDO-RAMO_PIZZARIA
    bool restaurante = false; // PEDIDO-RAMO_RESTAURANTE_OU_SIMILAR
    bool complementoProduto = false; // Pedido-ComplementoProduto
    bool nfceHabilitada = false; // NOTA_FISCAL_CONSUMIDOR_ELETRONICA_HABILITADA
    QString crt; // Nota_Fiscal_Eletronica_CRT: "1", "2" or "3"
    LayoutEtiquetaBalanca etiqueta; // the six scale-label keys
    // Regime-1 PIS/COFINS defaults
    QString simplesCstPisCofins = QStringLiteral("49");
    QString simplesAliqPis;
    QString simplesAliqCofins;
};

ConfigEntradaItens Le_Config_Entrada_Itens();

// "Manter" of the order screen (the product look-up kept between items), per workstation: on when the
// key says "S" or is missing.
bool Le_Mantem_Consulta_Produtos();
void Grava_Mantem_Consulta_Produtos(bool manter);

} // namespace pellurix
