/*
 * Checks the path from a note's purpose to its CFOP and nature of operation: the wizard's answers
 * become a purpose text, purpose and destination pick the CFOPs to suggest, and a confirmed CFOP
 * reaches the note's item. Creating a nature is tested for its numbering, its refusals, a failed
 * write and a competing workstation. The tests work on the fixture's nota, where later calls build
 * on the state left by earlier ones, and read stored results back by SQL. Replies to message boxes
 * are queued, so each must be in place before the call that asks.
 */
#include "nfe/entry/Assistente.h"
#include "nfe/entry/AssistenteInicio.h"
#include "nfe/entry/AssistenteInicioCFOP.h"
#include "nfe/entry/NaturezaInclusaoNF.h"
#include "nfe/entry/SugestaoCFOP.h"
#include "nfe/entry/tests/ApoioAssistenteNF.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"

#include <functional>

namespace pellurix::nfe {
namespace {

using F = FinalidadeAssistente;

// Reads one value straight from the database, so a check sees what was stored and not what the
// call returned. The trim keeps blanks around a column's value out of the comparison.
QString valor(const char* sql)
{
    return Consulta_Valor_SQL(QString::fromUtf8(sql)).toString().trimmed();
}

// The scripted box that also lets another workstation act while a question waits for the user.
class MensagensComEvento : public MensagensRoteirizadas {
public:
    // Runs before the scripted reply is given, so its changes are in the database by the time the
    // caller gets the answer. Left empty, it is skipped.
    std::function<void(const PedidoMensagem&)> aoPerguntar;
    int exibir(const PedidoMensagem& pedido) override
    {
        // Only questions trigger the event; other boxes go straight to the scripted reply. Testing
        // aoPerguntar first is needed because calling an empty std::function throws.
        if (aoPerguntar && pedido.tipo == MsgPergunta)
            aoPerguntar(pedido);
        return MensagensRoteirizadas::exibir(pedido);
    }
};

class NaturezaSugestao : public BaseAssistenteNF {
protected:
    PedidoNovaNatureza pedido { QStringLiteral("VENDA"), QStringLiteral("VENDA A PRAZO"), QStringLiteral("5,102") };
};

TEST_F(NaturezaSugestao, FinalidadeDoAssistenteEInversa)
{
    struct Caso {
        F finalidade;
        TipoNotaAssistente tipo;
        const char* texto;
        int codigo;
    };
    // A return is named after the operation it undoes: an entry note gives DEVOLUCAO_DE_VENDA, an
    // outgoing one DEVOLUCAO_DE_COMPRA. Both texts map to code 4, so the code alone can't tell
    // them apart.
    for (const Caso& c : { Caso { F::Normal, TipoNotaAssistente::Saida, "VENDA", 1 },
             Caso { F::Devolucao, TipoNotaAssistente::Entrada, "DEVOLUCAO_DE_VENDA", 4 },
             Caso { F::Devolucao, TipoNotaAssistente::Saida, "DEVOLUCAO_DE_COMPRA", 4 },
             Caso { F::Outros, TipoNotaAssistente::Entrada, "OUTRAS_ENTRADAS", 10 },
             Caso { F::Lancamentos, TipoNotaAssistente::Saida, "LANCAMENTO", 9 },
             Caso { F::Nenhuma, TipoNotaAssistente::Saida, "TODAS", 0 } }) {
        nota.botoes.tipo = c.tipo;
        nota.botoes.finalidade = c.finalidade;
        // The same nota serves every row, so the wizard's purpose goes back to 0 before the
        // answers are registered; a value left by the previous row can't satisfy the check.
        nota.wizard.SetFinalidade(0);
        Registra_Respostas_Assistente(nota);
        EXPECT_EQ(Finalidade_Do_Assistente(nota), QString::fromLatin1(c.texto));
        EXPECT_EQ(Codigo_Da_Finalidade(QString::fromLatin1(c.texto)), c.codigo);
    }
    // A complementary NF takes its CFOP's purpose.
    nota.botoes.finalidade = F::Complementar;
    // The CFOP has to be set before the answers are registered, since the purpose is derived from
    // it: 5,152 gives TRANSFERENCIA.
    nota.botoes.edCFOPSug = QStringLiteral("5,152");
    Registra_Respostas_Assistente(nota);
    EXPECT_EQ(Finalidade_Do_Assistente(nota), QStringLiteral("TRANSFERENCIA"));
    EXPECT_TRUE(CFOP_Compativel_Finalidade(QStringLiteral("5,102"), QStringLiteral("VENDA")));
    EXPECT_FALSE(CFOP_Compativel_Finalidade(QStringLiteral("5,152"), QStringLiteral("VENDA")));
    EXPECT_EQ(Finalidades_Nova_Natureza(QStringLiteral("5,152")), QStringList { QStringLiteral("TRANSFERENCIA") });

    // Index -1 stands for no nature selected: the call returns false and leaves naturezaConfirmada
    // off. Index 0 is the first entry of cab.naturezas.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Confirma_Natureza(nota, -1));
    EXPECT_FALSE(nota.paineis.naturezaConfirmada);
    nota.cab.naturezas = { QStringLiteral("003 - Venda") };
    EXPECT_TRUE(Confirma_Natureza(nota, 0));
    EXPECT_TRUE(nota.paineis.naturezaConfirmada);
}

TEST_F(NaturezaSugestao, CodigoDaNovaNatureza)
{
    // The stored 005 doesn't lead to 006: numbering of new natures starts at 801.
    executarSql({ "INSERT INTO NAT_OPERACAO_NOVA (CODIGO, DESCRICAO, FINALIDADE) VALUES ('005', 'VENDA', 'VENDA')" });
    mensagens().responder(RespSim);
    // Creating a nature writes in three places, checked in turn: the new code joins the end of the
    // CFOP's bar-delimited list, the nature gets its own row, and AUDITOR records it. The CFOP is
    // the text 5,102 in the request but the number 5.102 in NAT_OPER.
    EXPECT_EQ(Inclui_Natureza_Operacao(nota, pedido).codigo, QStringLiteral("801"));
    EXPECT_EQ(
        valor("SELECT NAT_OPER_COMPATIVEIS FROM NAT_OPER WHERE CODIGO_NATUREZA = 5.102"), QStringLiteral("|802|801|"));
    EXPECT_EQ(valor("SELECT FINALIDADE FROM NAT_OPERACAO_NOVA WHERE CODIGO = '801'"), QStringLiteral("VENDA"));
    EXPECT_TRUE(valor("SELECT HISTORICO FROM AUDITOR WHERE HISTORICO LIKE 'INCLUIU NAT. OPERACAO%'")
                    .contains(QStringLiteral("801 - VENDA A PRAZO")));

    // With 801 and 998 stored the next code is 999, so numbering follows the highest code and
    // leaves the gap from 802 to 997 unused.
    executarSql({ "INSERT INTO NAT_OPERACAO_NOVA (CODIGO, DESCRICAO, FINALIDADE) VALUES ('998', 'X', 'VENDA')" });
    pedido.descricao = QStringLiteral("VENDA 999");
    mensagens().responder(RespSim);
    EXPECT_EQ(Inclui_Natureza_Operacao(nota, pedido).codigo, QStringLiteral("999"));
    // With 999 taken no three-digit code is left. The call then returns an empty code, asks for
    // the panel to be closed and names the limit in its message.
    pedido.descricao = QStringLiteral("VENDA 1000");
    mensagens().responder(RespOK);
    const ResultadoNovaNatureza cheio = Inclui_Natureza_Operacao(nota, pedido);
    EXPECT_TRUE(cheio.codigo.isEmpty());
    EXPECT_TRUE(cheio.fecharPainel);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("(999)")));
}

TEST_F(NaturezaSugestao, RecusasDaNovaNatureza)
{
    // This row is what the last case collides with: same description, same purpose.
    executarSql({ "INSERT INTO NAT_OPERACAO_NOVA (CODIGO, DESCRICAO, FINALIDADE) VALUES ('801', 'VENDA A PRAZO', "
                  "'VENDA')" });
    struct Caso {
        const char* finalidade;
        const char* descricao;
        const char* cfop;
        const char* campo;
        const char* mensagem;
    };
    // Each row breaks one rule and keeps the other values acceptable, so the message and the field
    // to return to can be tied to that rule. A description of blanks counts as missing, 61
    // characters is one over the limit, 5,10 is an incomplete CFOP, and 5,152 is a transfer CFOP
    // paired with VENDA.
    for (const Caso& c : {
             Caso { "", "NOVA", "5,102", "cbFinalidade", "Informe o Grupo" },
             Caso { "VENDA", "  ", "5,102", "edNovaNaturezaDesc", "Informe a Descrição" },
             Caso { "VENDA", "1234567890123456789012345678901234567890123456789012345678901", "5,102",
                 "edNovaNaturezaDesc", "60 caracteres" },
             Caso { "VENDA", "NOVA", "5,10", "edNatCFOP", "Informe um CFOP" },
             Caso { "VENDA", "NOVA", "5,152", "edNatCFOP", "Não São Compativeis" },
             Caso { "VENDA", "VENDA A PRAZO", "5,102", "edNovaNaturezaDesc", "Já existe Natureza" },
         }) {
        mensagens().responder(RespOK);
        const ResultadoNovaNatureza r = Inclui_Natureza_Operacao(
            nota, { QString::fromUtf8(c.finalidade), QString::fromUtf8(c.descricao), QString::fromUtf8(c.cfop) });
        EXPECT_TRUE(r.codigo.isEmpty()) << c.mensagem;
        EXPECT_EQ(r.campo, QString::fromLatin1(c.campo)) << c.mensagem;
        EXPECT_TRUE(mensagens().registros().last().texto.contains(QString::fromUtf8(c.mensagem))) << c.mensagem;
    }
    // "Não" to the question creates nothing.
    mensagens().responder(RespNao);
    EXPECT_TRUE(Inclui_Natureza_Operacao(
        nota, pedido = { QStringLiteral("VENDA"), QStringLiteral("NOVA"), QStringLiteral(" 5,102 ") })
                    .codigo.isEmpty());
    // The single row is the 801 inserted at the start, so neither the refusals nor the "Não" added
    // one.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM NAT_OPERACAO_NOVA"), QStringLiteral("1"));
}

// The list below holds 22 codes, 802 to 823, in 89 characters; appending "801|" would make it 93.
TEST_F(NaturezaSugestao, FalhaDepoisDaInclusaoNaoDeixaNada)
{
    // A compatible list at the column's limit makes the second write fail after the insert.
    executarSql({ "UPDATE NAT_OPER SET NAT_OPER_COMPATIVEIS = "
                  "'|802|803|804|805|806|807|808|809|810|811|812|813|814|815|816|817|818|819|820|821|822|823|' "
                  "WHERE CODIGO_NATUREZA = 5.102" });
    // Two replies are needed: "Sim" to the question, then OK to the error box raised by the failed
    // write.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Inclui_Natureza_Operacao(nota, pedido).codigo.isEmpty());
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(QStringLiteral("ERRO : |")));
    // The insert had already run when the list update failed, so a count of 0 shows that both
    // writes are undone together.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM NAT_OPERACAO_NOVA"), QStringLiteral("0"));
    EXPECT_TRUE(valor("SELECT NAT_OPER_COMPATIVEIS FROM NAT_OPER WHERE CODIGO_NATUREZA = 5.102")
                    .endsWith(QStringLiteral("|823|")));
}

TEST_F(NaturezaSugestao, DuasEstacoesCriandoAoMesmoTempo)
{
    auto caixa = std::make_unique<MensagensComEvento>();
    // Ownership of the box passes to trocarMensagens, so the plain pointer is taken first. It may
    // be used only while that box stays installed.
    MensagensComEvento* m = caixa.get();
    trocarMensagens(std::move(caixa));
    // While this user reads the question (it shows code 801), another workstation saves its own 801.
    m->aoPerguntar = [this](const PedidoMensagem& p) {
        EXPECT_TRUE(p.texto.contains(QStringLiteral("801 - VENDA A PRAZO")));
        executarSql({ "INSERT INTO NAT_OPERACAO_NOVA (CODIGO, DESCRICAO, FINALIDADE) VALUES ('801', 'DA OUTRA', "
                      "'VENDA')" });
    };
    m->responder(RespSim);
    // The user agreed to 801 but gets 802: the code shown in the question is provisional and is
    // settled again after the answer. The checks below confirm that the other workstation's row
    // isn't overwritten.
    EXPECT_EQ(Inclui_Natureza_Operacao(nota, pedido).codigo, QStringLiteral("802"));
    EXPECT_EQ(valor("SELECT DESCRICAO FROM NAT_OPERACAO_NOVA WHERE CODIGO = '802'"), QStringLiteral("VENDA A PRAZO"));
    EXPECT_EQ(valor("SELECT DESCRICAO FROM NAT_OPERACAO_NOVA WHERE CODIGO = '801'"), QStringLiteral("DA OUTRA"));
}

TEST_F(NaturezaSugestao, DestinoPeloEstadoDoDestinatario)
{
    nota.botoes.finalidade = F::Transferencia;
    Registra_Respostas_Assistente(nota);
    struct Caso {
        const char* uf;
        int destino;
    };
    // A filled state decides the destination with no question: EX gives 3 (abroad), DF gives 1
    // (same state) and GO gives 2 (another state).
    for (const Caso& c : { Caso { "EX", 3 }, Caso { "DF", 1 }, Caso { "GO", 2 } }) {
        nota.cab.estado = QString::fromLatin1(c.uf);
        const PassoSugestaoCFOP p = Sugere_CFOP_Finalidade(nota, true);
        EXPECT_FALSE(p.perguntarDestino) << c.uf;
        EXPECT_EQ(nota.paineis.tagDestino, c.destino) << c.uf;
    }
    // A blank state asks, with the class of the newest authorised NFs highlighted after a purpose change.
    historico({ .chave = 1, .cfop = "6,102" });
    historico({ .chave = 2, .cfop = "6,102" });
    historico({ .chave = 3, .cfop = "5,102" });
    nota.cab.estado.clear();
    nota.bFinalidadeAlterada = true;
    const PassoSugestaoCFOP p = Sugere_CFOP_Finalidade(nota, true);
    EXPECT_TRUE(p.perguntarDestino);
    // 6,102 appears twice and 5,102 once, so destination 2 is highlighted even though the last row
    // added is 5,102.
    EXPECT_EQ(p.destacado, 2);
    // The highlight is only a hint. The loop above left the tag at 2, and it must be back at 0
    // until Escolhe_Destino is called.
    EXPECT_EQ(nota.paineis.tagDestino, 0);
    const PassoSugestaoCFOP depois = Escolhe_Destino(nota, 2);
    EXPECT_FALSE(depois.perguntarDestino);
    // The wizard's own value differs from the panel's number: destination 2 is held here as 1.
    EXPECT_EQ(nota.wizard.OperacaoDest, 1);
    EXPECT_EQ(depois.grade.linhas.size(), 1); // 6,152 is the interstate transfer
    // Cancelling with the state still blank reopens the destination.
    EXPECT_TRUE(Cancela_CFOP_Sugerido(nota));
    // The return value says whether the destination must be asked again: true with a blank state,
    // false once DF is known.
    nota.cab.estado = QStringLiteral("DF");
    EXPECT_FALSE(Cancela_CFOP_Sugerido(nota));
}

TEST_F(NaturezaSugestao, GradeDeSugeridosPorOperacaoEDestino)
{
    // The setting mixes outgoing and entry CFOPs and includes one with a stray quote, which must
    // not reach the grid. The closing bar must not produce an empty row either.
    ConfigGrava(
        QStringLiteral("NF-CFOP_VENDA"), QStringLiteral("5,102|6,102|1,102|7,102|5,1'02|"), QStringLiteral("N"));
    // Keeps the grid's order, so the comparisons below check the sequence of the rows as well as
    // their content.
    const auto codigos = [](const GradeCFOPSugeridos& g) {
        QStringList c;
        for (const CFOPSugerido& l : g.linhas)
            c << l.codigo;
        return c;
    };
    nota.botoes.tipo = TipoNotaAssistente::Saida;
    // Destination 0 applies no destination filter, so an outgoing note gets the 5, 6 and 7 groups
    // and only the entry CFOP 1,102 drops out. Destination 2 then narrows the list to the 6 group.
    EXPECT_EQ(codigos(Carrega_CFOPs_Sugeridos(nota, QStringLiteral("VENDA"), 0, {})),
        (QStringList { QStringLiteral("5,102"), QStringLiteral("6,102"), QStringLiteral("7,102") }));
    EXPECT_EQ(codigos(Carrega_CFOPs_Sugeridos(nota, QStringLiteral("VENDA"), 2, {})),
        QStringList { QStringLiteral("6,102") });
    nota.botoes.tipo = TipoNotaAssistente::Entrada;
    EXPECT_EQ(codigos(Carrega_CFOPs_Sugeridos(nota, QStringLiteral("VENDA"), 1, {})),
        QStringList { QStringLiteral("1,102") });
    // A CFOP typed outside the list is listed too.
    nota.botoes.tipo = TipoNotaAssistente::Saida;
    EXPECT_EQ(codigos(Carrega_CFOPs_Sugeridos(nota, QStringLiteral("VENDA"), 1, QStringLiteral("5,405"))),
        (QStringList { QStringLiteral("5,102"), QStringLiteral("5,405") }));
    // Without a configured list, the active natures of the purpose.
    EXPECT_TRUE(codigos(Carrega_CFOPs_Sugeridos(nota, QStringLiteral("TRANSFERENCIA"), 1, {}))
                    .contains(QStringLiteral("5,152")));
    // REMESSA finds nothing to suggest here, and the result is an empty grid; callers must cope
    // with a grid that has no rows.
    EXPECT_TRUE(Carrega_CFOPs_Sugeridos(nota, QStringLiteral("REMESSA"), 1, {}).linhas.isEmpty());
}

TEST_F(NaturezaSugestao, MaisUsadoMarcadoV)
{
    nota.botoes.tipo = TipoNotaAssistente::Saida;
    ConfigGrava(QStringLiteral("NF-CFOP_VENDA"), QStringLiteral("5,102|5,202"), QStringLiteral("N"));
    // Gives the code of the first row marked V, or an empty string when no row is marked.
    const auto marcado = [](const GradeCFOPSugeridos& g) {
        for (const CFOPSugerido& l : g.linhas)
            if (l.tipo == QLatin1String("V"))
                return l.codigo;
        return QString();
    };
    // No history: nothing marked.
    EXPECT_TRUE(marcado(Carrega_CFOPs_Sugeridos(nota, QStringLiteral("VENDA"), 1, {})).isEmpty());
    // A configured CFOP of another purpose used in the branch: marked as the most used configured one.
    historico({ .chave = 1, .cfop = "5,202" });
    historico({ .chave = 2, .cfop = "5,202" });
    GradeCFOPSugeridos g = Carrega_CFOPs_Sugeridos(nota, QStringLiteral("VENDA"), 1, {});
    EXPECT_EQ(marcado(g), QStringLiteral("5,202"));
    EXPECT_TRUE(g.maisUsadoVisivel);
    // A sale CFOP used in the branch goes first, added even though it is not configured.
    historico({ .chave = 3, .cfop = "5,405" });
    // These two uses belong to branch 2 and must not count. If they did, 5,102 would have two uses
    // against one for 5,405 and would take the mark.
    historico({ .chave = 4, .filial = 2, .cfop = "5,102" });
    historico({ .chave = 5, .filial = 2, .cfop = "5,102" });
    g = Carrega_CFOPs_Sugeridos(nota, QStringLiteral("VENDA"), 1, {});
    // 5,405 wins with one use against two for 5,202, because a CFOP of the requested purpose comes
    // before a more used one of another purpose.
    EXPECT_EQ(marcado(g), QStringLiteral("5,405"));
    EXPECT_FALSE(g.maisUsadoVisivel);
    // The two configured CFOPs plus the added 5,405.
    EXPECT_EQ(g.linhas.size(), 3);
}

TEST_F(NaturezaSugestao, ConfirmacaoDoCFOPSugerido)
{
    // With the state filled in, Sugere_CFOP_Finalidade can build the grid at once, without
    // stopping to ask for the destination.
    nota.cab.estado = QStringLiteral("DF");
    Escolhe_Finalidade(nota, servicos, F::Transferencia, false);
    PassoSugestaoCFOP p = Sugere_CFOP_Finalidade(nota, true);
    // An ASSERT, because the rest of the test picks a row from this grid.
    ASSERT_FALSE(p.grade.linhas.isEmpty());
    // A CFOP of another purpose asks; "Não" keeps the panel and changes nothing.
    nota.botoes.edCFOPSug = QStringLiteral("5,102");
    mensagens().responder(RespNao);
    EXPECT_EQ(Confirma_CFOP_Sugerido(nota, servicos, p.grade), ResultadoCFOPSugerido::Mantido);
    EXPECT_TRUE(mensagens().exibiu(t("CFOP NÃO INDICADO")));
    EXPECT_TRUE(nota.paineis.painelSugestao);
    EXPECT_TRUE(nota.botoes.edCFOP.isEmpty());
    // An incomplete CFOP ends in Recusado after a message, unlike Mantido above, where the user
    // chose not to go on.
    nota.botoes.edCFOPSug = QStringLiteral("5,1");
    mensagens().responder(RespOK);
    EXPECT_EQ(Confirma_CFOP_Sugerido(nota, servicos, p.grade), ResultadoCFOPSugerido::Recusado);
    // The grid's row: applied to the wizard and to the item, then the CST/CSOSN choice.
    nota.botoes.edCFOPSug.clear();
    p.grade.atual = p.grade.indiceDe(QStringLiteral("5,152"));
    EXPECT_EQ(Confirma_CFOP_Sugerido(nota, servicos, p.grade), ResultadoCFOPSugerido::EscolherCodigo);
    EXPECT_EQ(nota.editor.cfop, QStringLiteral("5,152"));
    EXPECT_EQ(nota.botoes.edCFOP, QStringLiteral("5,152"));
    EXPECT_EQ(nota.botoes.finalidade, F::Transferencia);
    EXPECT_EQ(nota.paineis.tagSugestao, 1);
    EXPECT_FALSE(nota.paineis.painelSugestao);
}

TEST_F(NaturezaSugestao, ConfigurarExigeDireito)
{
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (2, 'ANA', 1, 'N')" });
    int aberturas = 0;
    // The screen is replaced by a counter, which shows whether it was opened. TODAS is the text
    // that FinalidadeDoAssistenteEInversa gets for F::Nenhuma.
    definirTelaConfigCFOP([&aberturas](const PedidoConfigCFOP& p) {
        ++aberturas;
        EXPECT_EQ(p.finalidade, QStringLiteral("TODAS"));
    });
    sessao().iCodigoUsuario = 2;
    EXPECT_FALSE(Configura_CFOPs_Sugeridos(nota));
    // The right is checked before the screen opens, so a refused user never reaches it.
    EXPECT_EQ(aberturas, 0);
    sessao().iCodigoUsuario = 1;
    EXPECT_TRUE(Configura_CFOPs_Sugeridos(nota));
    EXPECT_EQ(aberturas, 1);
    // Removing the screen serves two ends. It lets the next lines check that even user 1 gets
    // false when there is no screen to open, and it drops a lambda that holds a reference to the
    // local aberturas.
    definirTelaConfigCFOP({});
    mensagens().responder(RespOK);
    EXPECT_FALSE(Configura_CFOPs_Sugeridos(nota));
    // The correction letter needs its right too.
    sessao().iCodigoUsuario = 2;
    // The page is the same for both users, so only the user's right can change the answer.
    nota.pagina = PaginaPasso1;
    EXPECT_FALSE(Pode_Abrir_Carta_Correcao(nota));
    sessao().iCodigoUsuario = 1;
    EXPECT_TRUE(Pode_Abrir_Carta_Correcao(nota));
}

} // namespace
} // namespace pellurix::nfe
