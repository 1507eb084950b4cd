#pragma once

#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/EntradaItens.h"
#include "sales/orders/InteracaoItens.h"
#include "testsupport/AmbienteTeste.h"

#include <QQueue>

namespace pellurix {

// The screen's dialogs answered from a queue; an unexpected question fails the test.
class InteracaoTeste : public InteracaoItens {
public:
    QQueue<std::optional<int>> tabelas;
    QQueue<std::optional<EscolhaProduto>> consultas;
    int consultasAbertas = 0;
    int estoqueValidado = 0;
    int fracao = 0; // the denominator the fraction dialog answers

    std::optional<int> escolherTabelaPreco(const QList<PrecoGrupo>&, int) override
    {
        if (tabelas.isEmpty()) {
            ADD_FAILURE() << "painel de tabelas de preço inesperado";
            return std::nullopt;
        }
        return tabelas.dequeue();
    }
    std::optional<EscolhaProduto> consultarProduto() override
    {
        ++consultasAbertas;
        return consultas.isEmpty() ? std::nullopt : consultas.dequeue();
    }
    int escolherFracao(const QString&) override { return fracao; }
    void validarEstoqueItem(const QString&, const Decimal&) override { ++estoqueValidado; }
};

// A demo database with the products the item entry tests read:
// P100 "PRODUTO CEM" (group 1 price 50,00, barcode 7891000100103), BAL1 weighed under "21234" (24,68),
// DESAT deactivated, PIZ1 sold in fractions (60,00), FAB1 with manufacturer's code "XYZ-9", TAB2 with two price tables.
// CFOPs 5.102 and 6.102 accept any CST/CSOSN (empty lists).
class PedidoTeste : public BancoTeste {
protected:
    void SetUp() override;
    void novoDocumento();
    // Types a code and a quantity and writes the line as the keyboard would (Enter in the code, the
    // quantity and the unit price).
    bool digitaItem(const QString& codigo, const QString& quantidade = QStringLiteral("1"));
    void config(const char* chave, const char* valor);

    DocumentoPedido doc;
    InteracaoTeste ui;
    std::unique_ptr<EntradaItens> entrada;
};

Decimal dec(const char* texto);

} // namespace pellurix
