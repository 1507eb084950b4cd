/*
 * Supplies the data for tests that save an order. prepararBancoVenda writes the settings and the
 * client to the test database, and vendaExemplo then builds the order in memory, pointing to that
 * client by code 2. The product is not inserted here, so a test that saves the order relies on the
 * database already holding it.
 */
#pragma once

#include "sales/orders/fechamento/Parcelas.h"
#include "sales/orders/gravacao/PedidoParaGravar.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"

#include <gtest/gtest.h>

// The sale the order tests save: client 2, four notebooks of 25,00 (product 000000003.52, 40 in stock)
// paid with three bank slips of a 100,00 total; stock taken when the order is saved, never below zero.
namespace pellurix::teste {

inline constexpr auto kCaderno = "000000003.52";
inline constexpr int kPlanoBoleto = 8;

// ASSERT_TRUE leaves only this function when it fails, so a caller that cannot go on without the
// setup has to check HasFatalFailure afterwards.
inline void prepararBancoVenda()
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-Bx_Estoque_Pedido"), QStringLiteral("S"), QStringLiteral("N")));
    ASSERT_TRUE(ConfigGrava(
        QStringLiteral("GERAL-PERMITIR_VENDER_SEM_TER_NO_ESTOQUE"), QStringLiteral("N"), QStringLiteral("N")));
    // Leaves the register unchecked. abrirTurnoDeHoje sets the same key to "S", so a test that
    // needs an open shift calls it after this function.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("N"), QStringLiteral("N")));
    ASSERT_TRUE(
        ConfigGrava(QStringLiteral("PEDIDO-AGILIZAR_CAD_CLI_COMO_DELIVERY"), QStringLiteral("S"), QStringLiteral("N")));
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral(
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, NOME_FANTASIA, CGC_CPF, "
            "ENDERECO, NUMERO, BAIRRO, CIDADE, ESTADO, CEP, DATA_CADASTRO, DESATIVADO) VALUES (2, 1, 1, "
            "'F', 'MARIA DA SILVA', 'MARIA', '', 'RUA A', '10', 'CENTRO', 'BRASILIA', 'DF', '70000-000', "
            "CURRENT_DATE, 'N')"),
        QStringLiteral("teste")));
}

// The quantity drives every total: 4 x 25,00 gives the 100,00 split over three slips, the first of
// 33,34. Another quantity changes the slips, and receberPrimeiraParcelaEmDinheiro, which pays a
// fixed 33,34, no longer matches.
inline PedidoParaGravar vendaExemplo(const QDate& hoje, int quantidade = 4)
{
    PedidoParaGravar p;
    p.tipo = TipoPedido::Pedido;
    p.data = hoje;
    p.vendedor = 1;
    p.entregador = 1;
    p.cliente.codigo = 2;
    p.cliente.nome = QStringLiteral("MARIA DA SILVA");
    p.cliente.endereco = QStringLiteral("RUA A");
    p.cliente.numero = QStringLiteral("10");
    p.cliente.bairro = QStringLiteral("CENTRO");
    p.cliente.cidade = QStringLiteral("BRASILIA");
    p.cliente.estado = QStringLiteral("DF");
    p.cliente.cep = QStringLiteral("70000-000");
    const Decimal unitario(25);
    const Decimal total = unitario * Decimal(quantidade);
    ItemParaGravar item;
    item.ordem = 1;
    item.codigo = QString::fromLatin1(kCaderno);
    item.nome = QStringLiteral("CADERNO UNIVERSITÁRIO 200 FOLHAS CAPA AZUL");
    item.qtde = Decimal(quantidade);
    item.vrUnit = unitario;
    item.vrTotal = total;
    item.cfop = QStringLiteral("5102");
    item.situacaoTrib = QStringLiteral("000");
    p.itens << item;
    p.totalProdutos = total;
    p.totalLiquido = total;
    PedidoParcelas parcelas;
    parcelas.totalLiquido = total;
    parcelas.quantidade = 3;
    parcelas.planoParcelas = kPlanoBoleto;
    // Both dates come from the caller's hoje and the clock is not read here, so the due dates are
    // repeatable.
    parcelas.dataDocumento = hoje;
    parcelas.hoje = hoje;
    parcelas.inicio = hoje.addDays(30);
    p.planos = GeraParcelas(parcelas);
    return p;
}

} // namespace pellurix::teste
