#include "nfe/emission/tests/ApoioGravacaoNF.h"
#include "nfe/emission/tests/ApoioPedidosNF.h"
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/RecuperacaoPedidosNF.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "shared/config/Configuracao.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/vendas/SelecaoDocumento.h"

// Orders and fiscal coupons loaded through the previous screen's services: the shared loaders with this
// screen's questions, notices and copy of the registers.
namespace pellurix::nfe {
namespace {

class RecuperacaoLegada : public BaseGravacaoNF {
protected:
    void SetUp() override
    {
        BaseGravacaoNF::SetUp();
        registrarConsultasQueEscolhem(consultas());
        executarSql({ "UPDATE OR INSERT INTO NAT_OPER (CODIGO_NATUREZA, FINALIDADE, CST_PIS_COFINS) VALUES (5.102, "
                      "'VENDA', NULL) MATCHING (CODIGO_NATUREZA)",
            "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, ALIQ_ICMS_INTERNA, PERCENT_REDUC_BC_ICMS, "
            "ALIQ_IPI_INTERNA) VALUES ('P2', 1, 12, 10, 5)" });
        definirEscolhaTipoDocumentoNF([this] { return tipoEscolhido; });
        escolhaDocumento().aChavesMarcadas.clear();
        nota.politica = legado.politica();
        legado.prepararNovaNF(nota);
    }
    void TearDown() override
    {
        definirEscolhaTipoDocumentoNF({});
        BaseGravacaoNF::TearDown();
    }
    static QString itensRecuperados(const NotaEntrada& n)
    {
        QStringList linhas;
        for (const ItemNF& i : n.itens)
            linhas << QStringLiteral("%1 %2x%3 %4 PIS%5 ICMS%6 RED%7 IPI%8")
                          .arg(i.CODIGO, i.QTDE.toString(), i.VALOR_UNITARIO.toString(2), i.CFOP_ITENS,
                              i.CST_PIS_COFINS, i.ALIQUOTA_ICMS.toString(), i.REDUCAO_BASE_CALC_ICMS.toString(),
                              i.ALIQUOTA_IPI.toString());
        return linhas.join(QLatin1Char('|'));
    }
    QStringList titulosDasCaixas()
    {
        QStringList titulos;
        for (const MensagensRoteirizadas::Registro& r : mensagens().registros())
            titulos << r.titulo;
        return titulos;
    }

    ServicosEntradaLegado legado;
    NotaEntrada nota;
    QString tipoEscolhido;
};

// "Recup. Ped." on the previous screen: the question names the order or the service order, a missing or
// unknown UF and the assumed PIS/COFINS are told, and the items carry the registers' base reduction, the IPI rate
// only when the branch charges IPI on sales; under Simples Nacional no ICMS rate and PIS/COFINS 49, as on the current
// screen. The registration stays as typed and the IE indicator as the new NF left it.
TEST_F(RecuperacaoLegada, PedidoEscolhidoPerguntaAvisaECopiaOCadastro)
{
    gravarPedidoTeste({ 580, { { "P1", "2", "10" }, { "P2", "1", "30" } }, { { 8, "0" } }, "PED", "GO" });
    gravarPedidoTeste({ 581, { { "P2", "4", "5" } }, { { 1, "0" } }, "OS", "" });
    gravarPedidoTeste({ 582, { { "P2", "1", "30" } }, { { 1, "0" } }, "PED", "XX" });
    const struct {
        const char* tipo;
        qint64 chave;
        const char* ipiNaVenda;
        const char* pisPorCFOP;
        QList<int> respostas;
        QStringList titulos;
        const char* pergunta;
        const char* itens;
        const char* uf;
    } casos[] = {
        { "PED", 580, "S", "N", { RespSim }, { t("RECUPERAR DOCUMENTO") }, "recuperar o |pedido número PED580?",
            "P1 2x10.00 6,102 PIS49 ICMS0 RED0 IPI0|P2 1x30.00 6,102 PIS49 ICMS0 RED10 IPI5", "GO" },
        { "OS", 581, "N", "N", { RespSim, RespOK }, { t("RECUPERAR DOCUMENTO"), t("Falta da UF no Pedido") },
            "recuperar a |ordem de serviço número OS581?", "P2 4x5.00 5,102 PIS49 ICMS0 RED10 IPI0", "DF" },
        { "PED", 582, "N", "S", { RespSim, RespOK, RespOK, RespOK },
            { t("RECUPERAR DOCUMENTO"), t("ERRO CST do Pis/Cofins"), t("ERRO UF DESTINATÁRIO"),
                t("AVISO CST do Pis/Cofins") },
            "pedido número PED582?", "P2 1x30.00 6,102 PIS49 ICMS0 RED10 IPI0", "DF" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        ConfigGrava(QStringLiteral("Empresa-IPIVenda"), QString::fromLatin1(c.ipiNaVenda), QStringLiteral("N"));
        ConfigGrava(QStringLiteral("NOTA_FISCAL_ELETRONICA_CONTROLAR_CST_PIS_COFINS_POR_CFOP"),
            QString::fromLatin1(c.pisPorCFOP), QStringLiteral("N"));
        legado.prepararNovaNF(nota);
        ASSERT_TRUE(Regime_Simples(nota));
        const int indicador = nota.cab.indiceIndicadorIE;
        mensagens().limpar();
        for (const int resposta : c.respostas)
            mensagens().responder(resposta);
        tipoEscolhido = QString::fromLatin1(c.tipo);
        documentoEscolhidoTeste()
            = { tipoEscolhido, tipoEscolhido + QString::number(c.chave), QString::number(c.chave) };
        EXPECT_EQ(legado.recuperarPedido(nota), c.chave);
        EXPECT_EQ(titulosDasCaixas(), c.titulos);
        EXPECT_TRUE(mensagens().exibiu(t(c.pergunta)));
        EXPECT_EQ(mensagens().respostasPendentes(), 0);
        EXPECT_EQ(itensRecuperados(nota), QString::fromLatin1(c.itens));
        EXPECT_EQ(nota.cab.ufDestinatario, QString::fromLatin1(c.uf));
        EXPECT_EQ(nota.cab.inscEstRg, QStringLiteral("07.123.456/001-23"));
        EXPECT_EQ(nota.cab.indiceIndicadorIE, indicador);
        EXPECT_EQ(nota.iChaveTabelaOrigemNF, c.chave);
        EXPECT_EQ(nota.pagina, PaginaItens);
    }

    // "Não" at the question: nothing taken over.
    legado.prepararNovaNF(nota);
    mensagens().limpar();
    mensagens().responder(RespNao);
    tipoEscolhido = QStringLiteral("PED");
    documentoEscolhidoTeste() = { tipoEscolhido, QStringLiteral("PED580"), QStringLiteral("580") };
    EXPECT_EQ(legado.recuperarPedido(nota), 0);
    EXPECT_TRUE(nota.itens.isEmpty());
    EXPECT_TRUE(nota.planos.isEmpty());
    EXPECT_EQ(nota.iChaveTabelaOrigemNF, 0);
}

// The other functions' coupon on the previous screen: loaded as on the current one (5,102 → 5,929, the
// coupon as origin), and the screen stays on its items page.
TEST_F(RecuperacaoLegada, CupomFicaNaPaginaDeItens)
{
    gravarPedidoTeste({ 590, { { "P1", "2", "10" }, { "P2", "1", "5" } }, { { 1, "0" } }, "ECF" });
    ASSERT_EQ(nota.pagina, PaginaItens);
    documentoEscolhidoTeste() = { QStringLiteral("ECF"), QStringLiteral("ECF590"), QStringLiteral("590") };
    mensagens().responder(RespSim);
    legado.recuperarCupom(nota);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("cupom fiscal número ECF590?")));
    EXPECT_EQ(itensRecuperados(nota),
        QStringLiteral("P1 2x10.00 5,929 PIS07 ICMS0 RED0 IPI0|P2 1x5.00 5,929 PIS07 ICMS12 RED10 IPI5"));
    EXPECT_EQ(nota.iChaveTabelaOrigemNF, 590);
    EXPECT_EQ(nota.pagina, PaginaItens);
    EXPECT_FALSE(nota.bRecuperandoPedido);
}

} // namespace
} // namespace pellurix::nfe
