/*
 * Checks how operation natures get their codes, which records validation refuses, how a purpose is
 * stored, and when changing a nature needs technical authorization. The first test is one sequence
 * over NAT_OPERACAO_NOVA in which later steps build on rows saved earlier. The second installs its
 * own callback as the authorizer and counts how often it is asked.
 */
#include "registry/people_fiscal_finance/NaturezasCadastro.h"

#include "shared/data/SqlGenerico.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::t;

class NaturezaOperacao : public BancoTeste { };

TEST_F(NaturezaOperacao, ProximoCodigoChecagensEGravacao)
{
    executarSql({ "delete from NAT_OPERACAO_NOVA",
        "update or insert into NAT_OPERACAO_NOVA values ('003', 'VENDA DE MERCADORIA', 'VENDA', 'NAO', 'NAO')",
        "insert into NAT_OPERACAO_NOVA values ('120', 'REMESSA', 'REMESSA', 'NAO', 'SIM')" });
    EXPECT_EQ(Proxima_Natureza().value_or(t("nenhum")), t("801"));
    executarSql({ "insert into NAT_OPERACAO_NOVA values ('805', 'X', 'VENDA', 'NAO', 'SIM')" });
    // The next code is the highest one plus one, not the first gap: 805 gives 806 although 801 to
    // 804 are free. With 120 as the highest, the count started at 801.
    EXPECT_EQ(Proxima_Natureza().value_or(t("nenhum")), t("806"));
    EXPECT_TRUE(Natureza_Do_Sistema({ t("003"), {}, {}, false, false }));
    EXPECT_FALSE(Natureza_Do_Sistema({ t("120"), {}, {}, false, true }));
    EXPECT_TRUE(Natureza_Protegida(t("120")));
    EXPECT_FALSE(Natureza_Protegida(t("805")));

    RegistroNatureza r { {}, t("venda de mercadoria"), t("VENDA"), false, true };
    r.descricao = t("VENDA DE MERCADORIA");
    EXPECT_EQ(Valida_Natureza(r)->texto, t("Já existe Natureza da Operação cadastrada com a descrição informada."));
    r.descricao = QString(61, QLatin1Char('A'));
    EXPECT_TRUE(Valida_Natureza(r)->texto.contains(t("60 caracteres")));
    r.descricao = t("DEMONSTRACAO");
    r.finalidade = t("DEVOLUCAO_DE_COMPRA_LONGA");
    // Validation also completes the record: the empty code becomes 806, which the save below
    // relies on.
    ASSERT_FALSE(Valida_Natureza(r));
    EXPECT_EQ(r.codigo, t("806"));
    // The insert stores the first 20 of the 25 characters; r itself keeps the full text, as the
    // update after it shows.
    Grava_Natureza(r);
    EXPECT_EQ(Consulta_Valor_SQL(t("select FINALIDADE from NAT_OPERACAO_NOVA where CODIGO = '806'")).toString(),
        t("DEVOLUCAO_DE_COMPRA_"));
    Grava_Natureza(r); // an update keeps the purpose whole
    EXPECT_EQ(Consulta_Valor_SQL(t("select FINALIDADE from NAT_OPERACAO_NOVA where CODIGO = '806'")).toString(),
        t("DEVOLUCAO_DE_COMPRA_LONGA"));
    EXPECT_TRUE(NF_Com_Natureza(t("806")).isEmpty());
    Exclui_Natureza(r);
    EXPECT_TRUE(
        Consulta_Valor_SQL(t("select CODIGO from NAT_OPERACAO_NOVA where CODIGO = '806'")).toString().isEmpty());

    // With 999 in use there is no next three-digit code, so the result is empty even though 807 to
    // 998 are free.
    executarSql({ "insert into NAT_OPERACAO_NOVA values ('999', 'ULTIMA', 'VENDA', 'NAO', 'SIM')" });
    EXPECT_FALSE(Proxima_Natureza());
}

TEST_F(NaturezaOperacao, NaturezaDoSistemaPedeOTecnico)
{
    executarSql({ "delete from NAT_OPERACAO_NOVA",
        "update or insert into NAT_OPERACAO_NOVA values ('003', 'VENDA DE MERCADORIA', 'VENDA', 'NAO', 'NAO')" });
    QStringList pedidos;
    bool concede = false;
    // The callback holds pedidos and concede by reference, so changing concede changes the next
    // answer without installing it again. It must be removed before those locals go, which the
    // empty function further down does.
    Define_Autorizacao_Tecnica([&](const QString& operacao) {
        pedidos << operacao;
        return concede;
    });
    const RegistroNatureza sistema = *Le_Natureza(t("003"));
    EXPECT_FALSE(Autoriza_Alteracao_Natureza(sistema));
    concede = true;
    EXPECT_TRUE(Autoriza_Alteracao_Natureza(sistema));
    ASSERT_EQ(pedidos.size(), 2);
    // The master password of support, kept as a hash in the configuration, answers this one.
    EXPECT_EQ(pedidos[0],
        t("#USER_QUORVANE#ACESSO RESTRITO QUORVANE. Alterar Natureza da Operação 003 - VENDA DE MERCADORIA"));
    // A system nature the user may edit, and the user's own natures, ask nothing.
    RegistroNatureza editavel = sistema;
    editavel.editavelPeloUsuario = true;
    EXPECT_TRUE(Autoriza_Alteracao_Natureza(editavel));
    // Both flags are false here, yet 801 asks nothing: it lies in the range given to the user's
    // own natures.
    EXPECT_TRUE(Autoriza_Alteracao_Natureza({ t("801"), t("X"), t("VENDA"), false, false }));
    EXPECT_EQ(pedidos.size(), 2);
    Define_Autorizacao_Tecnica({});
    EXPECT_FALSE(Autoriza_Alteracao_Natureza(sistema)); // nothing installed grants nothing
    EXPECT_TRUE(Finalidades_CFOP().contains(t("DEVOLUCAO_DE_COMPRA")));
}

} // namespace
} // namespace pellurix
