/*
 * Tests what the wizard's answers do to items already on the NF, and how items are typed,
 * numbered, changed and read from a barcode reader. The wizard tests follow one path: the buttons
 * hold the choice, Registra_Respostas_Assistente compares it with the recorded answers, and
 * Aplica_Assistente_NaNF then changes the items. Each message that path or an item check raises
 * takes an answer queued just before the call. The expected codes and prices come from the rows of
 * BaseEntradaNF.
 */
#include "nfe/entry/Assistente.h"
#include "nfe/entry/ItensNF.h"
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "shared/config/Configuracao.h"

namespace pellurix::nfe {
namespace {

class AssistenteNF : public BaseEntradaNF {
protected:
    NotaEntrada nota;
};

TEST_F(AssistenteNF, PassoDoisLevaAoPassoCertoPelaFinalidade)
{
    struct Caso {
        FinalidadeAssistente finalidade;
        int pagina;
        bool conclui;
    };
    // A sale still has to answer step 3 and Outros goes straight to step 4. The other two need no
    // more steps and conclude from step 2.
    for (const Caso& c : { Caso { FinalidadeAssistente::Normal, PaginaPasso3, false },
             Caso { FinalidadeAssistente::Outros, PaginaPasso4, false },
             Caso { FinalidadeAssistente::Transferencia, PaginaCabecalho, true },
             Caso { FinalidadeAssistente::Devolucao, PaginaCabecalho, true } }) {
        // The recorder keeps its calls across rounds, so without this a conclusion from an earlier
        // row would count for the next.
        servicos.chamadas.clear();
        nota.pagina = PaginaPasso2;
        nota.tagPagina = 2;
        nota.botoes.finalidade = c.finalidade;
        Avanca_Passo_Assistente(nota, servicos);
        // In the rows that conclude, it is the recorder's concluirAssistente that moves to the
        // header page.
        EXPECT_EQ(nota.pagina, c.pagina) << int(c.finalidade);
        EXPECT_EQ(servicos.chamadas.contains(QStringLiteral("concluir")), c.conclui);
        EXPECT_EQ(nota.tagPagina, c.conclui ? 1 : 2);
    }
    // There is nothing before step 1, so going back stays there.
    nota.pagina = PaginaPasso1;
    Volta_Passo_Assistente(nota);
    EXPECT_EQ(nota.pagina, PaginaPasso1);
}

TEST_F(AssistenteNF, RevendaDepoisDeDezNFParaConsumoPergunta)
{
    // Each NF is a pair of rows sharing one key, 501 to 510: the sale in VEN_BASIC and its status
    // and reason in VEN_NF.
    for (int i = 1; i <= 10; ++i) {
        // The bytes are held in named variables because executarSql receives bare pointers, which
        // must stay valid until it has run.
        const QByteArray b = QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, SERIE_NF) "
                                            "VALUES (%1, 'NF', 1, %1, 1)")
                                 .arg(500 + i)
                                 .toUtf8();
        const QByteArray n = QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, FINALIDADE_MERC_INDFINAL) "
                                            "VALUES (%1, '100', 'CONSUMO')")
                                 .arg(500 + i)
                                 .toUtf8();
        executarSql({ b.constData(), n.constData() });
    }
    PreparaParaNovaNF(nota, servicos); // no question while the defaults are replayed
    EXPECT_TRUE(mensagens().registros().isEmpty());
    mensagens().responder(RespNao);
    // Answering no undoes the choice: the button returns to consumption and no answer is recorded.
    // The recorder logs validarDestinatario as "itens", so its absence shows that the step did not
    // go on to the recipient.
    EXPECT_FALSE(Prosseguir_Motivo(nota, servicos, false));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nota Fiscal para Revenda")));
    EXPECT_EQ(nota.wizard.Motivo, 0);
    EXPECT_EQ(nota.botoes.motivo, MotivoAssistente::Consumo);
    EXPECT_TRUE(nota.bDestinatarioSemIE);
    EXPECT_FALSE(servicos.chamadas.contains(QStringLiteral("itens")));
}

TEST_F(AssistenteNF, FinalidadeTrocadaSemCFOPApagaOsItens)
{
    nota.itens << item("P1", "5,102", "1", "5");
    // Plays the part of an earlier answer. With the wizard marked as loaded, registering Remessa
    // then counts as a change of purpose.
    nota.wizard.Finalidade = 2;
    nota.bAssistenteCarregado = true;
    nota.botoes.finalidade = FinalidadeAssistente::Remessa;
    Registra_Respostas_Assistente(nota);
    // The second call finds nothing different from the first, and it must not lower the flag
    // before the items have been dealt with.
    Registra_Respostas_Assistente(nota); // the next step registers the same answers again
    EXPECT_TRUE(nota.bFinalidadeAlterada);
    mensagens().responder(RespOK);
    Aplica_Assistente_NaNF(nota, servicos, false);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("TROCOU FINALIDADE")));
    EXPECT_TRUE(nota.itens.isEmpty());
    // Lowered once applied, so the same change does not delete items added later.
    EXPECT_FALSE(nota.bFinalidadeAlterada);
}

TEST_F(AssistenteNF, SimplesSemInscricaoTroca101Por102)
{
    nota.cab.crt = QStringLiteral("1");
    nota.wizard.Finalidade = 2;
    nota.bDestinatarioSemIE = true;
    // The second item is the control: its 500 must pass through untouched, which shows that only
    // 101 is replaced.
    nota.itens << item("P1", "5,102", "1", "5") << item("P2", "5,102", "1", "8");
    nota.itens[0].CSOSN = QStringLiteral("101");
    nota.itens[1].CSOSN = QStringLiteral("500");
    Aplica_Assistente_NaNF(nota, servicos, true);
    EXPECT_EQ(nota.itens[0].CSOSN, QStringLiteral("102"));
    EXPECT_EQ(nota.itens[1].CSOSN, QStringLiteral("500"));
}

TEST_F(AssistenteNF, CorrigirDaCadaItemOCodigoDoSeuProduto)
{
    // The regime is set both in the settings and on the NF, and with CRT 3 the items receive a CST
    // rather than a CSOSN.
    ConfigGrava(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("3"), QStringLiteral("N"));
    nota.cab.crt = QStringLiteral("3");
    // The same state as the company's, so the products' inside defaults apply: P1 gets 000 and
    // 5,102, where a recipient outside would point to 010 and 6,102.
    nota.cab.ufDestinatario = QStringLiteral("DF");
    nota.wizard.Finalidade = 4;
    nota.bAssistenteCarregado = true;
    nota.botoes.finalidade = FinalidadeAssistente::Normal;
    Registra_Respostas_Assistente(nota); // back to a sale
    // Both items carry a CFOP that does not fit a sale. Two products are needed to show that each
    // gets its own code and not that of the first.
    nota.itens << item("P1", "5,949", "1", "5") << item("P2", "5,949", "1", "8");
    mensagens().responder(RespSim); // "&Corrigir"
    Aplica_Assistente_NaNF(nota, servicos, false);
    EXPECT_EQ(nota.itens[0].CFOP_ITENS, QStringLiteral("5,102"));
    EXPECT_EQ(nota.itens[0].SITUACAO_TRIB, QStringLiteral("000"));
    EXPECT_EQ(nota.itens[1].SITUACAO_TRIB, QStringLiteral("020"));
}

class ItensEntradaNF : public BaseEntradaNF {
protected:
    NotaEntrada nota;
};

TEST_F(ItensEntradaNF, QuantidadeEValorUnitarioDigitados)
{
    mensagens().responder(RespOK);
    CampoNormalizado q = Normaliza_Quantidade(QStringLiteral("1,23456"));
    // The excess is cut, not rounded: rounding 1,23456 to four places would give 1,2346.
    EXPECT_EQ(q.texto, QStringLiteral("1,2345"));
    EXPECT_TRUE(q.manterFoco);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("4 casas")));
    EXPECT_EQ(Normaliza_Quantidade(QStringLiteral("1.5")).texto, QStringLiteral("1,5"));
    mensagens().responder(RespOK);
    // Thirteen digits are taken for a barcode read into the wrong field, and the quantity falls
    // back to 1. The unit price below is emptied instead, having no such default.
    q = Normaliza_Quantidade(QStringLiteral("7891000100103"));
    EXPECT_EQ(q.texto, QStringLiteral("1"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("campo Quantidade")));

    EXPECT_EQ(Normaliza_Valor_Unitario(QStringLiteral("10,123456")).texto, QStringLiteral("10,123456"));
    mensagens().responder(RespOK);
    const CampoNormalizado v = Normaliza_Valor_Unitario(QStringLiteral("2,12345678901"));
    // Unit prices keep up to nine decimal places, so the six digits above pass without a message
    // and these eleven are cut.
    EXPECT_EQ(v.texto, QStringLiteral("2,123456789"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Limite de casas decimais")));
    mensagens().responder(RespOK);
    EXPECT_TRUE(Normaliza_Valor_Unitario(QStringLiteral("7891000100103")).texto.isEmpty());

    // Shows as many places as the price needs, but at least two.
    EXPECT_EQ(Casas_Exibicao_Preco(d("3.125")), 3);
    EXPECT_EQ(Casas_Exibicao_Preco(d("5")), 2);
    // Zero is accepted as a quantity; only the negative one is refused.
    EXPECT_TRUE(Valida_Qtde_a_Inserir_no_CDS(QStringLiteral("X"), Decimal()));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_Qtde_a_Inserir_no_CDS(QStringLiteral("X"), d("-1")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_ValorUnitario_a_Inserir_no_CDS(QStringLiteral("X"), d("-0.01")));
    EXPECT_TRUE(Valida_CFOP_a_Inserir_no_CDS(QStringLiteral("5,102")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_CFOP_a_Inserir_no_CDS(QStringLiteral("5,999")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_Produto_a_Inserir_no_CDS(QStringLiteral("NAO EXISTE")));
}

TEST_F(ItensEntradaNF, ExcluirRenumeraEAlterarMantemAOrdem)
{
    for (const char* c : { "P1", "P2", "P1" })
        Grava_Item_No_CDS(nota, item(c, "5,102", "1", "5"));
    // Takes an index from 0, while ORDEM counts from 1. Removing the middle item closes the gap,
    // so the last one goes from 3 to 2 and the next item recorded gets 3.
    ASSERT_TRUE(Exclui_Item(nota, 1));
    ASSERT_EQ(nota.itens.size(), 2);
    EXPECT_EQ(nota.itens[0].ORDEM, 1);
    EXPECT_EQ(nota.itens[1].ORDEM, 2);
    Grava_Item_No_CDS(nota, item("P2", "5,102", "3", "2.5"));
    EXPECT_EQ(nota.itens[2].ORDEM, 3);
    EXPECT_EQ(nota.itens[2].VALOR_TOTAL, d("7.50"));

    // From here until the next Grava_Item_No_CDS item 0 is being changed, and removing another one
    // first asks about that change.
    ASSERT_TRUE(Altera_Item(nota, 0));
    mensagens().responder(RespNao); // keeps the pending change
    EXPECT_FALSE(Exclui_Item(nota, 2));
    // Called during a change, it replaces item 0 and keeps its order number instead of adding a
    // fourth item, then returns the mode to browsing.
    Grava_Item_No_CDS(nota, item("P2", "5,102", "2", "8"));
    EXPECT_EQ(nota.itens[0].CODIGO, QStringLiteral("P2"));
    EXPECT_EQ(nota.itens[0].ORDEM, 1);
    EXPECT_EQ(nota.itens.size(), 3);
    EXPECT_EQ(nota.sModoEdicaoItem, QStringLiteral("NAVEGANDO"));

    ProdutoEntrada p;
    EXPECT_TRUE(Carrega_Dados_Produto(nota, QStringLiteral("P1"), p));
    EXPECT_EQ(p.nome, QStringLiteral("ARROZ"));
    // False here means that the product was already loaded, not that it does not exist.
    EXPECT_FALSE(Carrega_Dados_Produto(nota, QStringLiteral("P1"), p)); // once per code
}

TEST_F(ItensEntradaNF, LeitorDeCodigoDeBarrasComEtiquetaDeBalanca)
{
    // A scale label: the value 020,00 in positions 8..12 over the price 40,00 gives 0,5.
    QStringList leituras { QStringLiteral("2|7891000100103"), QStringLiteral("1|2000101020000"),
        QStringLiteral("1|2000202010000"), QStringLiteral("1|123"), QStringLiteral("|") };
    // One answer for the product without a price and one for the unknown barcode. Neither stops
    // the reading.
    mensagens().responder({ RespOK, RespOK });
    // Each reading is quantity, bar, code. The lone bar ends the loop, so it must stay last:
    // taking from the emptied list would not be valid.
    const int lidos = Leitura_Codigo_Barras(nota, [&] { return leituras.takeFirst(); });
    EXPECT_EQ(lidos, 2);
    ASSERT_EQ(nota.itens.size(), 2);
    EXPECT_EQ(nota.itens[0].CODIGO, QStringLiteral("P1")); // the product's code, not the barcode
    EXPECT_EQ(nota.itens[0].QTDE, d("2"));
    EXPECT_EQ(nota.itens[0].VALOR_TOTAL, d("10.00"));
    EXPECT_EQ(nota.itens[1].CODIGO, QStringLiteral("PB"));
    // The weight worked out from the label replaces the 1 that was read before the bar.
    EXPECT_EQ(nota.itens[1].QTDE, d("0.5"));
    EXPECT_TRUE(mensagens().exibiu(t("sem preço de venda")));
    EXPECT_TRUE(mensagens().exibiu(t("O código de barras não foi encontrado.")));
}

} // namespace
} // namespace pellurix::nfe
