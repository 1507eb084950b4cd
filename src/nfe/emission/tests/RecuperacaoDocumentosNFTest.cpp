/*
 * The tests write orders, coupons and NF with helpers or SQL, call the loading functions on one
 * form (nota), and compare the form, flattened to text by itens and planos, with literal strings.
 * Some go on to GravarNF and then read the database. Three pieces of state steer a call and must
 * be ready before it: the queue of message answers, the picked document and the chosen kind. A
 * form with items behaves differently from a new one, so nota is put back to NotaEntrada {}
 * between independent loads.
 */
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/tests/ApoioGravacaoNF.h"
#include "nfe/emission/tests/ApoioPedidosNF.h"
#include "nfe/entry/CargaNFArmazenada.h"
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/RecuperacaoCupomNF.h"
#include "nfe/entry/RecuperacaoPedidoNF.h"
#include "nfe/entry/RecuperacaoPedidosNF.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/Transacao.h"
#include "shared/vendas/SelecaoDocumento.h"

// Orders, service orders, stored NF and fiscal coupons loaded into the form, and what the save then does
// to them: links, receivables and stock.
namespace pellurix::nfe {
namespace {

// Holds one form for the whole test, so successive loads see what the earlier ones left.
class RecuperacaoDocumentosNF : public BaseGravacaoNF {
protected:
    void SetUp() override
    {
        BaseGravacaoNF::SetUp();
        registrarConsultasQueEscolhem(consultas());
        // P1 and P2 start at 100, so goods taken twice or wrongly would show as another figure. P2
        // also gets a 12 % rate and a 10 % base reduction, from which the coupon test expects the
        // tax situation 020. The nature is a number here, 5.102, while the form shows the text
        // 5,102.
        executarSql({ "UPDATE OR INSERT INTO NAT_OPER (CODIGO_NATUREZA, FINALIDADE) VALUES (5.102, 'VENDA') MATCHING "
                      "(CODIGO_NATUREZA)",
            "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, ALIQ_ICMS_INTERNA, PERCENT_REDUC_BC_ICMS) "
            "VALUES ('P2', 1, 12, 10)",
            "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 100 WHERE CODIGO IN ('P1', 'P2')" });
    }

    // The marked orders into a fresh form: the confirmation answered yes.
    bool marcados(const QString& atual, const QList<int>& marcas, std::initializer_list<int> respostas = { RespSim })
    {
        // Answers are queued before the call that asks for them. The default is the yes to the
        // confirmation; a case that expects notices too passes a longer list.
        mensagens().responder(respostas);
        return Recuperar_Pedidos_Marcados(nota, emissao, atual, atual, marcas);
    }

    // One text per item, joined by "|": code, quantity x unit price = total, CFOP, PIS/COFINS
    // code. Five P1 at 10 read "P1 5x10.00=50.00 5,102 07". An item without that last code leaves
    // a blank at its end, which the expected texts must keep.
    static QString itens(const NotaEntrada& n)
    {
        QStringList linhas;
        for (const ItemNF& i : n.itens)
            linhas << QStringLiteral("%1 %2x%3=%4 %5 %6")
                          .arg(i.CODIGO, i.QTDE.toString(), i.VALOR_UNITARIO.toString(2), i.VALOR_TOTAL.toString(2),
                              i.CFOP_ITENS, i.CST_PIS_COFINS);
        return linhas.join(QLatin1Char('|'));
    }
    // Code=value in row order, so two rows of one plan stay visible as two.
    static QString planos(const NotaEntrada& n)
    {
        QStringList linhas;
        for (const PlanoNF& p : n.planos)
            linhas << QStringLiteral("%1=%2").arg(p.CodigoPlano).arg(p.Valor.toString(2));
        return linhas.join(QLatin1Char('|'));
    }
    void TearDown() override
    {
        // The chooser set by a test can capture a local variable by reference. Taking it away here
        // keeps a later call from running it after that variable is gone.
        definirEscolhaTipoDocumentoNF({});
        BaseGravacaoNF::TearDown();
    }

    static QString estoque(const char* produto)
    {
        return valor(QStringLiteral("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = ?"),
            { QString::fromLatin1(produto) });
    }

    NotaEntrada nota;
    ServicosEmissaoNF emissao;
    DocumentoEscolhidoTeste* picker = &documentoEscolhidoTeste();
};

TEST_F(RecuperacaoDocumentosNF, PedidosMarcadosMesclamItensPlanosEDescontos)
{
    gravarPedidoTeste({ 501, { { "P1", "2", "10" }, { "P2", "1", "30" } }, { { 1, "20" }, { 8, "30" } } });
    // The last three figures are a percentage discount, a discount in money and a surcharge: 10 %,
    // 0 and 5.00.
    gravarPedidoTeste({ 502, { { "P1", "3", "10" }, { "P1", "1", "12" } }, { { 8, "42" } }, "PED", "DF", "10", "0", "5" });
    // The current order first; a key marked twice and the removed marks count once.
    ASSERT_TRUE(marcados(QStringLiteral("501"), { 501, 0, 502, 502 }));
    EXPECT_EQ(nota.pedidosSelecionados, (QList<qint64> { 501, 502 }));
    EXPECT_EQ(nota.iChaveTabelaOrigemNF, 501);
    // Lines join when product and unit price agree: P1 at 10 becomes 2 + 3 = 5 units, while P1 at
    // 12 stays a line of its own. Order 501 gives the first two lines, and what is left of 502
    // comes last.
    EXPECT_EQ(
        itens(nota), QStringLiteral("P1 5x10.00=50.00 5,102 07|P2 1x30.00=30.00 5,102 07|P1 1x12.00=12.00 5,102 07"));
    // One plan code across orders adds up.
    EXPECT_EQ(planos(nota), QStringLiteral("1=20.00|8=72.00"));
    // 10 % of the second order's 42,00 less its 5,00 surcharge.
    EXPECT_TRUE(nota.totais.descVr.isZero());
    // 10 % of 42.00 is 4.20, and 4.20 - 5.00 = -0.80. A discount below zero is not kept as one: it
    // turns into other expenses of 0.80 and descVr stays at zero.
    EXPECT_EQ(nota.st.despesas.toString(2), QStringLiteral("0.80"));
    EXPECT_EQ(nota.cab.nomeCliente, QStringLiteral("CLIENTE DO PEDIDO"));
    EXPECT_EQ(nota.cab.inscEstRg, QStringLiteral("07.123.456/001-23")) << "marked orders keep the typed registration";
    EXPECT_EQ(nota.cab.ufDestinatario, QStringLiteral("DF"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("pedido número 501?")));
}

TEST_F(RecuperacaoDocumentosNF, UmPedidoMantemAsLinhasDoMesmoPlanoEODescontoMaiorFica)
{
    gravarPedidoTeste({ 510, { { "P2", "2", "25" } }, { { 8, "20" }, { 8, "30" } }, "PED", "DF", "0", "7", "2" });
    ASSERT_TRUE(marcados(QStringLiteral("510"), {}));
    // Plans are added up by code when orders are merged; within this single order the two rows of
    // plan 8 stay apart.
    EXPECT_EQ(planos(nota), QStringLiteral("8=20.00|8=30.00"));
    EXPECT_EQ(nota.totais.descVr.toString(2), QStringLiteral("5.00"));
    EXPECT_TRUE(nota.st.despesas.isZero());
}

TEST_F(RecuperacaoDocumentosNF, PedidosRecusados)
{
    // The orders differ by one trait: 520 is a quote, 521 is cancelled, 522 and 523 are linked to
    // an NF, 524 can be taken and 525 has no items.
    gravarPedidoTeste({ 520, { { "P1", "1", "10" } }, { { 1, "0" } }, "ORC" });
    gravarPedidoTeste({ 521, { { "P1", "1", "10" } }, { { 1, "0" } }, "PED", "DF", "0", "0", "0", "S" });
    gravarPedidoTeste(
        { 522, { { "P1", "1", "10" } }, { { 1, "0" } }, "PED", "DF", "0", "0", "0", "N", QStringLiteral("NF01-40") });
    gravarPedidoTeste(
        { 523, { { "P1", "1", "10" } }, { { 1, "0" } }, "PED", "DF", "0", "0", "0", "N", QStringLiteral("NF01-41") });
    gravarPedidoTeste({ 524, { { "P1", "1", "10" } } });
    gravarPedidoTeste({ 525, {} }); // its lines all went back: a whole return keeps the header alone
    // Both NF point back at their order, and the status tells them apart. 900 was cancelled (135),
    // so order 522 is free again, while 901 is authorized (100) and holds order 523.
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_NF, FILIAL) VALUES (900, 'NF', 40, 1)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_NF, FILIAL) VALUES (901, 'NF', 41, 1)",
        "INSERT INTO VEN_NF (CHAVE_TABELA, PEDIDO_RECUPERADO, STATUS_NF) VALUES (900, 522, '135')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, PEDIDO_RECUPERADO, STATUS_NF) VALUES (901, 523, '100')" });
    // A null mensagem marks the case that must be accepted. In the rows with marks, 524 itself is
    // good: one bad marked order is enough to refuse the whole set.
    const struct {
        const char* chave;
        QList<int> marcas;
        bool aceito;
        const char* mensagem;
    } casos[] = {
        { "520", {}, false, "apartir de um orçamento" },
        { "524", { 521 }, false, "pedido cancelado" },
        { "522", {}, true, nullptr },
        { "523", {}, false, "Já foi emitido NF Nº NF01-41" },
        { "525", {}, false, "O pedido PED525 não tem itens" },
        { "524", { 525 }, false, "O pedido PED525 não tem itens" },
    };
    for (const auto& c : casos) {
        // Without this a message shown in an earlier case would satisfy exibiu.
        mensagens().limpar();
        nota = NotaEntrada {};
        // 99 matches neither NF01-40 nor NF01-41, so the exception for the NF on screen, tried at
        // the end, does not apply here.
        nota.cab.numeroNF = QStringLiteral("99");
        mensagens().responder(RespSim);
        if (c.mensagem)
            mensagens().responder(RespOK);
        EXPECT_EQ(
            Recuperar_Pedidos_Marcados(nota, emissao, QString::fromLatin1(c.chave), QStringLiteral("1"), c.marcas),
            c.aceito)
            << c.chave;
        if (c.mensagem) {
            EXPECT_TRUE(mensagens().exibiu(t(c.mensagem))) << c.chave;
        }
    }
    // The NF on screen is the one the order names: it may be made again.
    nota = NotaEntrada {};
    PreparaParaNovaNF(nota, emissao);
    nota.cab.numeroNF = QStringLiteral("41");
    mensagens().responder(RespSim);
    EXPECT_TRUE(Recuperar_Pedidos_Marcados(nota, emissao, QStringLiteral("523"), QStringLiteral("1"), {}));
}

TEST_F(RecuperacaoDocumentosNF, PisCofinsPorCFOPSemCSTAssume07)
{
    ConfigGrava(QStringLiteral("NOTA_FISCAL_ELETRONICA_CONTROLAR_CST_PIS_COFINS_POR_CFOP"), QStringLiteral("S"),
        QStringLiteral("N"));
    executarSql({ "UPDATE NAT_OPER SET CST_PIS_COFINS = NULL WHERE CODIGO_NATUREZA = 5.102" });
    gravarPedidoTeste({ 530, { { "P1", "1", "10" }, { "P2", "1", "10" } } });
    // With the control by CFOP on and no code stored for 5.102, both items fall back to 07. The
    // user gets notices about it, hence the OKs after the yes.
    ASSERT_TRUE(marcados(QStringLiteral("530"), {}, { RespSim, RespOK, RespOK, RespOK }));
    EXPECT_EQ(itens(nota), QStringLiteral("P1 1x10.00=10.00 5,102 07|P2 1x10.00=10.00 5,102 07"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ERRO CST do Pis/Cofins")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("AVISO CST do Pis/Cofins")));
}

// Two marked orders saved as one NF: both linked, their open receivables replaced by the NF's, the stock
// they took not taken again.
TEST_F(RecuperacaoDocumentosNF, GravacaoVinculaCadaPedidoESubstituiAsDuplicatas)
{
    gravarPedidoTeste({ 540, { { "P1", "2", "10" } }, { { 1, "20" } } });
    gravarPedidoTeste({ 541, { { "P2", "1", "30" } }, { { 8, "30" } } });
    ASSERT_TRUE(marcados(QStringLiteral("540"), { 541 }));
    nota.cab.numeroNF = QStringLiteral("77");
    nota.cab.naturezas = QStringList { QStringLiteral("003 - Venda de mercadoria") };
    nota.cab.indiceNatureza = 0;
    nota.cab.crt = QStringLiteral("3");
    mensagens().responder(RespOK);
    ASSERT_TRUE(GravarNF(nota, false, log, {}));
    const qint64 nf = nota.chaveVendaNFe;
    for (const qint64 pedido : { 540, 541 }) {
        EXPECT_EQ(valor(QStringLiteral("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido }),
            QStringLiteral("NF01-77"));
        EXPECT_EQ(
            valor(QStringLiteral("SELECT DF FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido }), QStringLiteral("S"));
        EXPECT_EQ(contar("DUP_REC", pedido, "CHAVE_TABELA_VENDA"), 0) << pedido;
    }
    // The NF records one order here, the current one. Order 541 is tied to the NF through its own
    // VINCULO_DOC, checked above.
    EXPECT_EQ(valor(QStringLiteral("SELECT PEDIDO_RECUPERADO FROM VEN_NF WHERE CHAVE_TABELA = ?"), { nf }),
        QStringLiteral("540"));
    EXPECT_EQ(contar("DUP_REC", nf, "CHAVE_TABELA_VENDA"), 1) << "the bank slip; cash makes none";
    EXPECT_EQ(estoque("P1"), QStringLiteral("100"));
    EXPECT_EQ(estoque("P2"), QStringLiteral("100"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("já foi baixado no pedido recuperado")));
}

// "&Recup. Ped.": the kind asked, the document picked in its consultation.
TEST_F(RecuperacaoDocumentosNF, RecuperarPedidoPeloBotao)
{
    executarSql({ "UPDATE CLIENTES SET OPERACAO_INDFINAL = 'CONSUMIDOR' WHERE CODIGO_CLIENTE = 1" });
    gravarPedidoTeste({ 570, { { "P1", "2", "10" }, { "P2", "1", "30" } }, { { 8, "0" } }, "PED", "GO" });
    gravarPedidoTeste({ 571, { { "P2", "4", "5" } }, { { 1, "0" } }, "OS" });
    gravarPedidoTeste({ 572, { { "P1", "1", "10" } }, { { 1, "0" } }, "ORC" });
    QString tipo = QStringLiteral("PED");
    // tipo is captured by reference: assigning it later changes the next answer without setting
    // the chooser again.
    definirEscolhaTipoDocumentoNF([&tipo] { return tipo; });
    escolhaDocumento().aChavesMarcadas.clear();
    PreparaParaNovaNF(nota, emissao);
    *picker = { QStringLiteral("PED"), QStringLiteral("PED570"), QStringLiteral("570") };
    ASSERT_TRUE(BtnRecuperarPedClick(nota, emissao));
    EXPECT_EQ(nota.iChaveTabelaOrigemNF, 570);
    EXPECT_EQ(nota.pedidoRecuperado, QStringLiteral("PED570"));
    // Another state: the interstate CFOP; the registration as digits, a contributor.
    // The form on Simples Nacional: no ICMS, FCP, PIS or COFINS rates, PIS/COFINS "49".
    ASSERT_TRUE(Regime_Simples(nota));
    EXPECT_EQ(itens(nota), QStringLiteral("P1 2x10.00=20.00 6,102 49|P2 1x30.00=30.00 6,102 49"));
    EXPECT_TRUE(nota.itens[1].ALIQUOTA_ICMS.isZero());
    EXPECT_EQ(nota.itens[1].ORDEM, 2);
    EXPECT_EQ(nota.cab.ufDestinatario, QStringLiteral("GO"));
    EXPECT_EQ(nota.cab.inscEstRg, QStringLiteral("0712345600123"));
    EXPECT_EQ(nota.cab.indiceIndicadorIE, 0);
    EXPECT_EQ(nota.pagina, PaginaPasso3) << "a company goes to the purpose of the goods";

    tipo = QStringLiteral("OS");
    *picker = { QStringLiteral("OS"), QStringLiteral("OS571"), QStringLiteral("571") };
    mensagens().responder(RespSim); // the NF on screen is given up
    ASSERT_TRUE(BtnRecuperarPedClick(nota, emissao));
    // The items of order 570 are gone, not merged, and the CFOP is back to 5,102 because this
    // order is not for another state.
    EXPECT_EQ(itens(nota), QStringLiteral("P2 4x5.00=20.00 5,102 49"));
    EXPECT_EQ(nota.pedidosSelecionados, QList<qint64> { 571 });

    // A quote is refused: a new NF, nothing taken over.
    tipo = QStringLiteral("PED");
    *picker = { QStringLiteral("ORC"), QStringLiteral("ORC572"), QStringLiteral("572") };
    // The yes gives up the NF on screen, which still holds order 571; the OK closes the refusal.
    // The kind asked for was PED, so the refusal rests on the document that was picked.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(BtnRecuperarPedClick(nota, emissao));
    EXPECT_TRUE(nota.itens.isEmpty());
    EXPECT_EQ(nota.iChaveTabelaOrigemNF, 0);
    EXPECT_FALSE(nota.bRecuperandoPedido);
    // The kind question given up.
    tipo.clear();
    EXPECT_FALSE(BtnRecuperarPedClick(nota, emissao));
}

class CargaNF : public RecuperacaoDocumentosNF {
protected:
    // The example NF saved (PR 2 and P2 1, stock taken), with its status.
    qint64 gravada(const QString& status = {})
    {
        NotaEntrada n = notaExemplo();
        // Numbers run from 77 upwards so that a test can store several NF without a clash; tests
        // with one NF count on 77.
        n.cab.numeroNF = QString::number(77 + gravadas++);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this helper must
        // return the key.
        EXPECT_TRUE(GravarNF(n, false, log, {}));
        // The status goes straight into the row after the save, as if the authority had answered.
        // The temporary strings live until the end of the full expression, long enough for the
        // pointer handed to executarSql.
        if (!status.isEmpty())
            executarSql({ QStringLiteral("UPDATE VEN_NF SET STATUS_NF = '%1' WHERE CHAVE_TABELA = %2")
                              .arg(status)
                              .arg(n.chaveVendaNFe)
                              .toUtf8()
                              .constData() });
        return n.chaveVendaNFe;
    }
    int gravadas = 0;
};

TEST_F(CargaNF, AlterarRecusaOQueASefazDecidiu)
{
    for (const char* status : { "100", "205", "135", "103", "150", "155" }) {
        const qint64 chave = gravada(QString::fromLatin1(status));
        mensagens().responder(RespOK);
        EXPECT_FALSE(Editar_Clonar_NFe(nota, emissao, QStringLiteral("EDITAR"), chave)) << status;
        EXPECT_TRUE(nota.itens.isEmpty());
        // A copy is always possible.
        EXPECT_TRUE(Editar_Clonar_NFe(nota, emissao, QStringLiteral("CLONAR"), chave)) << status;
        // The copy filled the form; without a new one the next round would find items where the
        // refusal must leave none.
        nota = NotaEntrada {};
    }
}

TEST_F(CargaNF, AlteracaoMexeNoEstoqueSoAoGravar)
{
    // A refused NF (an NF whose send went unanswered, 103, may be the authority's and is not altered); the key its
    // send left is kept by the alteration.
    const qint64 chave = gravada(QStringLiteral("225"));
    const QString chaveAcesso = QStringLiteral("35250211222333000181550010000000771000000773");
    executarSql({ QStringLiteral("UPDATE VEN_NF SET CHAVE_NFE = '%1' WHERE CHAVE_TABELA = %2")
                      .arg(chaveAcesso)
                      .arg(chave)
                      .toUtf8()
                      .constData() });
    ASSERT_EQ(estoque("PR"), QStringLiteral("98"));
    ASSERT_TRUE(Editar_Clonar_NFe(nota, emissao, QStringLiteral("EDITAR"), chave));
    EXPECT_EQ(nota.cab.modoEdicao, QStringLiteral("ALTERANDO"));
    // An alteration keeps the key of the stored NF, so the save below writes over that NF instead
    // of adding one; a copy has 0 here.
    EXPECT_EQ(nota.iChaveTabelaOrigemNF, chave);
    EXPECT_EQ(nota.cab.numeroNF, QStringLiteral("77"));
    EXPECT_EQ(nota.cab.dataEmissao, QDate(2025, 2, 10));
    EXPECT_EQ(nota.pagina, PaginaCabecalho);
    EXPECT_EQ(itens(nota), QStringLiteral("PR 2x10.00=20.00 5,102 |P2 1x30.00=30.00 5,102 "));
    EXPECT_EQ(planos(nota), QStringLiteral("1=10.00|8=20.00|8=20.00"));
    // Loaded and given up: nothing moved.
    EXPECT_EQ(estoque("PR"), QStringLiteral("98"));
    // Loaded again, 3 units instead of 2, saved: the stock is the initial 100 less 3.
    nota = NotaEntrada {};
    ASSERT_TRUE(Editar_Clonar_NFe(nota, emissao, QStringLiteral("EDITAR"), chave));
    // The figures are changed together so that they agree: items 30 + 30 = 60, plans 20 + 20 + 20
    // = 60, net total 60. Before the change items and plans both made 50.
    nota.itens[0].QTDE = d("3");
    nota.itens[0].VALOR_TOTAL = d("30");
    nota.planos[0].Valor = d("20");
    nota.totais.totalLiq = d("60");
    ASSERT_TRUE(GravarNF(nota, false, log, {}));
    EXPECT_EQ(nota.chaveVendaNFe, chave);
    // The net effect is the old 2 units back and 3 taken: 98 + 2 - 3 = 97. Taking 3 without giving
    // back would leave 95. P2, unchanged, ends at 99.
    EXPECT_EQ(estoque("PR"), QStringLiteral("97"));
    EXPECT_EQ(estoque("P2"), QStringLiteral("99"));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT CHAVE_NFE FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chave })
                  .toString()
                  .trimmed(),
        chaveAcesso);

    // Sent from another workstation meanwhile with no answer (103): the alteration is not saved.
    nota = NotaEntrada {};
    // Loading has to come before the status changes, since a stored 103 is refused at loading.
    // This way it is the save that has to notice the new status.
    ASSERT_TRUE(Editar_Clonar_NFe(nota, emissao, QStringLiteral("EDITAR"), chave));
    executarSql({ QStringLiteral("UPDATE VEN_NF SET STATUS_NF = '103' WHERE CHAVE_TABELA = %1")
                      .arg(chave)
                      .toUtf8()
                      .constData() });
    mensagens().responder(RespNao); // no new attempt
    EXPECT_FALSE(GravarNF(nota, false, log, {}));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Esta NF não pode ser alterada")));
    EXPECT_EQ(estoque("PR"), QStringLiteral("97"));
}

TEST_F(CargaNF, CopiaNovaDataProximoNumeroEPaginaPelaFinalidade)
{
    const qint64 chave = gravada(QStringLiteral("100"));
    // Prepares what the copy is checked for: a referenced key, free text held in two separate
    // lines with INF_CPL empty, and a negative discount.
    executarSql(
        { QStringLiteral("UPDATE VEN_NF SET CHAVE_NF_REFERENCIADA = '53250211222333000181550010000000771000000770', "
                         "INF_CPL = NULL, OBS1 = 'LINHA 1', OBS2 = 'LINHA 2' WHERE CHAVE_TABELA = %1")
                .arg(chave)
                .toUtf8()
                .constData(),
            QStringLiteral("UPDATE VEN_BASIC SET DESCONTO_VALOR = -4 WHERE CHAVE_TABELA = %1")
                .arg(chave)
                .toUtf8()
                .constData() });
    ASSERT_TRUE(Editar_Clonar_NFe(nota, emissao, QStringLiteral("CLONAR"), chave));
    EXPECT_EQ(nota.cab.modoEdicao, QStringLiteral("CLONANDO"));
    EXPECT_TRUE(nota.bClonandoNF);
    // Zero cuts the tie to the model: the copy is an NF of its own.
    EXPECT_EQ(nota.iChaveTabelaOrigemNF, 0);
    // The issuing state's date, not the machine's: they differ for hours around midnight.
    EXPECT_EQ(nota.cab.dataEmissao, Agora_Na_UF_Emitente(nota).date());
    EXPECT_FALSE(nota.cab.numeroNF.isEmpty());
    EXPECT_NE(nota.cab.numeroNF, QStringLiteral("77")) << "the next number, not the model's";
    EXPECT_TRUE(nota.chaveClonadaVisivel);
    EXPECT_EQ(nota.totais.infoComplementar, QStringLiteral("LINHA 1\nLINHA 2"));
    EXPECT_TRUE(nota.totais.descVr.isZero());
    // -4 is a discount below zero, so it becomes 4.00 of expenses, the same rule as for the marked
    // orders.
    EXPECT_EQ(nota.st.despesas.toString(2), QStringLiteral("4.00"));
    EXPECT_EQ(nota.pagina, PaginaCabecalho);
    // A return NF copied opens on the wizard's purpose step.
    executarSql({ QStringLiteral("UPDATE VEN_NF SET FINALIDADE = '4' WHERE CHAVE_TABELA = %1")
                      .arg(chave)
                      .toUtf8()
                      .constData() });
    nota = NotaEntrada {};
    ASSERT_TRUE(Editar_Clonar_NFe(nota, emissao, QStringLiteral("CLONAR"), chave));
    EXPECT_EQ(nota.pagina, PaginaPasso2);
    EXPECT_EQ(nota.wizard.Finalidade, 4);
    EXPECT_TRUE(nota.paineis.devolucaoVisivel);
}

TEST_F(CargaNF, NFDeServicosCarregaOsServicos)
{
    const qint64 chave = gravada();
    executarSql({ "UPDATE OR INSERT INTO SERVICOS (CODIGO, DESCRICAO) VALUES (5, 'MONTAGEM') MATCHING (CODIGO)" });
    // The stored NF was saved with the goods PR and P2. One service row is enough for the loading
    // to bring the services in their place.
    executarSql(
        { QStringLiteral("INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM, ORDEM_ITEM, CODIGO_SERVICO, DESCRICAO, QTDE, "
                         "VALOR_UNITARIO) VALUES (%1, 1, 1, 5, 'MONTAGEM', 2, 12.5)")
                .arg(chave)
                .toUtf8()
                .constData() });
    ASSERT_TRUE(Editar_Clonar_NFe(nota, emissao, QStringLiteral("EDITAR"), chave));
    ASSERT_EQ(nota.itens.size(), 1);
    EXPECT_EQ(nota.itens[0].NOME, QStringLiteral("MONTAGEM"));
    // The row is inserted with quantity and unit price but no total: 2 x 12.5 = 25.00.
    EXPECT_EQ(nota.itens[0].VALOR_TOTAL.toString(2), QStringLiteral("25.00"));
}

TEST_F(RecuperacaoDocumentosNF, CupomFiscal)
{
    gravarPedidoTeste({ 560, { { "P1", "2", "10" }, { "P2", "1", "5" } }, { { 1, "0" } }, "ECF" });
    gravarPedidoTeste({ 561, { { "P1", "1", "10" } }, { { 1, "0" } }, "ECF", "GO" });
    gravarPedidoTeste({ 562, { { "P1", "1", "10" } } });
    // Items on screen: nothing happens.
    nota.itens << item("P1", "5,102", "1", "1");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Recuperar_Cupom_Fiscal(nota, emissao));
    EXPECT_EQ(nota.itens.size(), 1);
    // An order picked is refused.
    nota.itens.clear();
    picker->tipo = QStringLiteral("PED");
    picker->numero = QStringLiteral("PED562");
    picker->chave = QStringLiteral("562");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Recuperar_Cupom_Fiscal(nota, emissao));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("diferente de cupom fiscal")));
    EXPECT_TRUE(nota.itens.isEmpty());

    picker->tipo = QStringLiteral("ECF");
    picker->numero = QStringLiteral("ECF560");
    picker->chave = QStringLiteral("560");
    mensagens().responder(RespSim);
    ASSERT_TRUE(Recuperar_Cupom_Fiscal(nota, emissao));
    // The coupon was already a sale, so the CFOP of the goods is replaced by 5,929, the one for an
    // NF issued over a coupon.
    EXPECT_EQ(itens(nota), QStringLiteral("P1 2x10.00=20.00 5,929 07|P2 1x5.00=5.00 5,929 07"));
    EXPECT_EQ(nota.itens[0].SITUACAO_TRIB, QStringLiteral("000"));
    EXPECT_EQ(nota.itens[1].SITUACAO_TRIB, QStringLiteral("020")) << "a base reduction";
    EXPECT_EQ(nota.iChaveTabelaOrigemNF, 560);
    EXPECT_EQ(nota.sNrCupomFiscalRecuperado, QStringLiteral("000123"));
    EXPECT_EQ(planos(nota), QStringLiteral("1=25.00"));
    // Saved: the coupon's sale took the goods already; the NF names its origin as a coupon.
    nota.cab.numeroNF = QStringLiteral("78");
    nota.cab.naturezas = QStringList { QStringLiteral("003 - Venda de mercadoria") };
    nota.cab.indiceNatureza = 0;
    nota.cab.crt = QStringLiteral("3");
    mensagens().responder(RespOK);
    ASSERT_TRUE(GravarNF(nota, false, log, {}));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("já foi baixado no pedido recuperado ECF560")));
    EXPECT_EQ(estoque("P1"), QStringLiteral("100"));
    EXPECT_EQ(estoque("P2"), QStringLiteral("100"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT ORIGEM_TIPO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { nota.chaveVendaNFe }),
        QStringLiteral("ECF"));

    // Items left on screen would make the loading refuse, as at the start of this test.
    nota = NotaEntrada {};
    picker->numero = QStringLiteral("ECF561");
    picker->chave = QStringLiteral("561");
    mensagens().responder(RespSim);
    ASSERT_TRUE(Recuperar_Cupom_Fiscal(nota, emissao));
    EXPECT_EQ(nota.itens[0].CFOP_ITENS, QStringLiteral("6,929"));

    // The two sale codes keep their first digit, which tells in-state from interstate, and change
    // to 929. 5,405 and an empty code come back as they were.
    const struct {
        const char *de, *para;
    } cfops[] = { { "5,102", "5,929" }, { "6,102", "6,929" }, { "5,405", "5,405" }, { "", "" } };
    for (const auto& c : cfops)
        EXPECT_EQ(CFOP_Cupom_Recuperado(QString::fromLatin1(c.de)), QString::fromLatin1(c.para));
}

} // namespace
} // namespace pellurix::nfe
