/*
 * Tests the opening steps of the NF entry wizard: the purposes an operation offers, the page each
 * choice leads to, the start by typed CFOP, the arrow keys and the conclusion. The tests set
 * fields of the fixture's nota, call a free function and check both its result and the fields it
 * changed, with servicos standing in for the rest of the form. A message the code shows needs its
 * answer queued beforehand through mensagens().responder. Within a test the blocks share one nota,
 * so their order matters except where it is replaced by a new NotaEntrada.
 */
#include "nfe/entry/AssistenteInicio.h"

#include "nfe/entry/AssistenteInicioCFOP.h"
#include "nfe/entry/AssistenteInicioNavegacao.h"
#include "nfe/entry/tests/ApoioAssistenteNF.h"
#include "shared/config/Configuracao.h"

namespace pellurix::nfe {
namespace {

using F = FinalidadeAssistente;

// Adds nothing to its base and only gives these tests their own suite name. The framework builds a
// new instance per test, so nothing left in nota passes from one test to the next.
class AssistenteInicio : public BaseAssistenteNF { };

TEST_F(AssistenteInicio, FinalidadesOferecidasPelaOperacao)
{
    // The complete list is used in both loops below, so that refused purposes are checked as well
    // as offered ones.
    const QList<F> todas { F::Normal, F::Devolucao, F::Transferencia, F::Remessa, F::Retorno, F::Lancamentos,
        F::Complementar, F::Ajuste, F::Outros, F::Servicos };
    // Entrada offers five of the ten; Normal, Transferencia, Remessa, Ajuste and Servicos must
    // come back as not enabled.
    const QList<F> entrada { F::Devolucao, F::Retorno, F::Lancamentos, F::Complementar, F::Outros };
    nota.botoes.tipo = TipoNotaAssistente::Entrada;
    for (F f : todas)
        EXPECT_EQ(Finalidade_Habilitada(nota, f), entrada.contains(f)) << int(f);
    nota.botoes.tipo = TipoNotaAssistente::Saida;
    // Only Servicos depends on the company's state here. The expected value asks UF_Empresa
    // itself, and the GO case after the loop pins down the refusal with a fixed state.
    for (F f : todas)
        EXPECT_EQ(Finalidade_Habilitada(nota, f), f != F::Servicos || UF_Empresa(nota) == QLatin1String("DF"));
    // The same nota was already asked while the setting was DF, so this also checks that the state
    // is read again and not kept from the earlier calls.
    ConfigGrava(QStringLiteral("EMPRESA-UF"), QStringLiteral("GO"), QStringLiteral("N"));
    EXPECT_FALSE(Finalidade_Habilitada(nota, F::Servicos));

    // Entrada with Venda pressed switches to Devolução; Retorno and Complementar are kept; step 1 stays.
    struct Caso {
        F antes;
        F depois;
    };
    // Normal and Remessa are not offered on Entrada, so both become Devolucao; Retorno and
    // Complementar are in the list above and survive.
    for (const Caso& c : { Caso { F::Normal, F::Devolucao }, Caso { F::Retorno, F::Retorno },
             Caso { F::Complementar, F::Complementar }, Caso { F::Remessa, F::Devolucao } }) {
        // Page, operation and purpose are set again in each round because the call changes nota.
        nota.pagina = PaginaPasso1;
        nota.botoes.tipo = TipoNotaAssistente::Saida;
        nota.botoes.finalidade = c.antes;
        Escolhe_Entrada(nota, servicos, false);
        EXPECT_EQ(nota.botoes.finalidade, c.depois) << int(c.antes);
        EXPECT_EQ(nota.pagina, PaginaPasso1);
        // Pressing the button does not record the answer: wizard.Operacao is still 0 although the
        // operation was chosen.
        EXPECT_EQ(nota.wizard.Operacao, 0);
    }
}

TEST_F(AssistenteInicio, TrocaDeFinalidadeLimpaOsCFOPs)
{
    // Fills the fields that belong to the chosen purpose. It is called after the first choice of
    // Transferencia, so that this choice cannot clear the values before they are checked.
    const auto preenche = [this] {
        nota.botoes.edCFOP = QStringLiteral("5,152");
        nota.botoes.edCFOPSug = QStringLiteral("5,152");
        nota.editor.cfop = QStringLiteral("5,152");
        nota.cab.chaveReferenciada = QStringLiteral("123");
        // Any value other than 0 would do, so that the return to 0 further down is visible.
        nota.cab.finalidadeIndice = 3;
    };
    nota.pagina = PaginaPasso2;
    Escolhe_Finalidade(nota, servicos, F::Transferencia, false);
    preenche();
    Escolhe_Finalidade(nota, servicos, F::Transferencia, false); // the same purpose keeps them
    EXPECT_EQ(nota.botoes.edCFOP, QStringLiteral("5,152"));
    EXPECT_EQ(nota.editor.cfop, QStringLiteral("5,152"));
    // A different purpose drops both CFOPs of the wizard, the one in the item editor and the
    // referenced key, and puts the combo back to 0. It also raises bFinalidadeAlterada, the flag
    // that Aplica_Assistente_NaNF acts on when the NF already has items.
    Escolhe_Finalidade(nota, servicos, F::Remessa, false);
    EXPECT_TRUE(nota.botoes.edCFOP.isEmpty());
    EXPECT_TRUE(nota.botoes.edCFOPSug.isEmpty());
    EXPECT_TRUE(nota.editor.cfop.isEmpty());
    EXPECT_TRUE(nota.cab.chaveReferenciada.isEmpty());
    EXPECT_EQ(nota.cab.finalidadeIndice, 0);
    EXPECT_TRUE(nota.bFinalidadeAlterada);
}

TEST_F(AssistenteInicio, CadaFinalidadeLevaAoSeuPasso)
{
    struct Caso {
        F finalidade;
        // The returned action tells the caller what to do next and is independent of the page:
        // Ajuste returns SugerirCFOP although the wizard is already at the header.
        AcaoFinalidade acao;
        int pagina;
        int presenca; // cbbIndPresenca, -1 untouched
        bool revenda;
    };
    // Normal moves to step 3, where the consumer question is still to be answered. Devolucao waits
    // on step 2 for its panel, and the purposes with a suggested CFOP wait there too, with resale
    // already set as the reason.
    for (const Caso& c : {
             Caso { F::Normal, AcaoFinalidade::Avancou, PaginaPasso3, -1, false },
             Caso { F::Devolucao, AcaoFinalidade::PainelDevolucao, PaginaPasso2, -1, false },
             Caso { F::Transferencia, AcaoFinalidade::SugerirCFOP, PaginaPasso2, 0, true },
             Caso { F::Remessa, AcaoFinalidade::SugerirCFOP, PaginaPasso2, 5, true },
             Caso { F::Retorno, AcaoFinalidade::SugerirCFOP, PaginaPasso2, 5, true },
             Caso { F::Lancamentos, AcaoFinalidade::SugerirCFOP, PaginaPasso2, 5, true },
             Caso { F::Outros, AcaoFinalidade::SugerirCFOP, PaginaPasso2, 0, true },
             // Complementar and Ajuste end the wizard at once: no consumer, presence or IE step.
             Caso { F::Complementar, AcaoFinalidade::Avancou, PaginaCabecalho, 0, true },
             Caso { F::Ajuste, AcaoFinalidade::SugerirCFOP, PaginaCabecalho, 0, true },
         }) {
        // A new nota per row keeps the resale reason or presence set by one purpose from
        // satisfying the check of the next.
        nota = NotaEntrada {};
        nota.pagina = PaginaPasso2;
        // No purpose sets -1, so finding it afterwards proves the presence was left alone, as for
        // Normal and Devolucao.
        nota.cab.indicePresenca = -1;
        EXPECT_EQ(Escolhe_Finalidade(nota, servicos, c.finalidade, true), c.acao) << int(c.finalidade);
        EXPECT_EQ(nota.pagina, c.pagina) << int(c.finalidade);
        EXPECT_EQ(nota.cab.indicePresenca, c.presenca) << int(c.finalidade);
        EXPECT_EQ(nota.botoes.motivo == MotivoAssistente::Revenda, c.revenda) << int(c.finalidade);
    }
}

TEST_F(AssistenteInicio, PresencaEMotivoDoPasso3)
{
    // "Não se aplica" only for a transfer, an adjustment or a complementary NF.
    for (F f : { F::Normal, F::Transferencia, F::Remessa, F::Ajuste, F::Complementar, F::Outros }) {
        // Only the purpose changes between rounds. Button 1 is the control: it stays enabled for
        // all six purposes while button 6 comes and goes.
        nota.botoes.finalidade = f;
        EXPECT_EQ(Presenca_Habilitada(nota, 6), f == F::Transferencia || f == F::Ajuste || f == F::Complementar);
        EXPECT_TRUE(Presenca_Habilitada(nota, 1));
    }
    // Goes from button to combo index and back, which fails if the two mappings stop being
    // inverses of each other. The index is not simply the button number: button 6 gives 0, and 7,
    // which has no entry, gives -1.
    for (int botao = 1; botao <= 6; ++botao)
        EXPECT_EQ(Botao_Presenca_Do_Indice(Indice_Presenca_Do_Botao(botao)), botao);
    EXPECT_EQ(Indice_Presenca_Do_Botao(4), 4); // "5-Presencial, fora do estabelecimento"
    EXPECT_EQ(Indice_Presenca_Do_Botao(6), 0);
    EXPECT_EQ(Indice_Presenca_Do_Botao(7), -1);

    // Step 3's default from the branch's last ten NFs: none or a tie is consumption.
    EXPECT_EQ(Motivo_Mais_Usado(1), QStringLiteral("C"));
    // The history grows one NF at a time: one resale alone gives R, then one of each is a tie and
    // gives C.
    historico({ .chave = 1, .motivo = "REVENDA" });
    EXPECT_EQ(Motivo_Mais_Usado(1), QStringLiteral("R"));
    historico({ .chave = 2, .motivo = "CONSUMO" });
    EXPECT_EQ(Motivo_Mais_Usado(1), QStringLiteral("C"));
    // Branch 1 now has two resales against one consumption. Counted over both branches it would be
    // two against three and the answer would be C, so the R expected below shows that only the
    // given branch is counted.
    historico({ .chave = 3, .motivo = "REVENDA" });
    historico({ .chave = 4, .filial = 2, .motivo = "CONSUMO" });
    historico({ .chave = 5, .filial = 2, .motivo = "CONSUMO" });
    EXPECT_EQ(Motivo_Mais_Usado(1), QStringLiteral("R"));
    EXPECT_EQ(Motivo_Mais_Usado(2), QStringLiteral("C"));

    // Resale for a recipient with a document and no state registration is refused.
    nota.cab.cnpjCpf = QStringLiteral("11.222.333/0001-81");
    // The combo and the wizard number the reasons differently: in the combo 1 is consumption and 0
    // resale, while wizard.Motivo holds 1 for resale.
    nota.cab.indiceMotivo = 1;
    mensagens().responder(RespOK);
    EXPECT_FALSE(Altera_Motivo_Combo(nota, true));
    EXPECT_TRUE(mensagens().exibiu(t("DESTINATÁRIO NÃO É CONTRIBUINTE")));
    // After the refusal the combo still shows consumption and no answer has been recorded.
    EXPECT_EQ(nota.cab.indiceMotivo, 1);
    EXPECT_EQ(nota.wizard.Motivo, 0);
    // The registration is the only thing that changes between the two calls, so it alone turns the
    // refusal into acceptance.
    nota.cab.inscEstRg = QStringLiteral("0731234500196");
    EXPECT_TRUE(Altera_Motivo_Combo(nota, true));
    EXPECT_EQ(nota.cab.indiceMotivo, 0);
    EXPECT_EQ(nota.wizard.Motivo, 1);
}

TEST_F(AssistenteInicio, InicioPorCFOP)
{
    struct Digitado {
        const char* texto;
        const char* cfop;
    };
    // The comma is put in only once four digits are there: "5102" becomes "5,102", while "510"
    // stays as typed. A point becomes a comma.
    for (const Digitado& c : { Digitado { "5102", "5,102" }, Digitado { "5.102", "5,102" }, Digitado { "5,10", "5,10" },
             Digitado { "510", "510" } })
        EXPECT_EQ(Normaliza_CFOP_Digitado(QString::fromLatin1(c.texto)), QString::fromLatin1(c.cfop)) << c.texto;
    struct Tecla {
        char tecla;
        TeclaCFOP acao;
        char resultado;
    };
    // The function can also rewrite the key it receives: a point is accepted as a comma. A
    // discarded key is left as it was, so the caller must go by the returned action and not by the
    // character.
    for (const Tecla& c : { Tecla { '5', TeclaCFOP::Aceita, '5' }, Tecla { '.', TeclaCFOP::Aceita, ',' },
             Tecla { 'x', TeclaCFOP::Descartada, 'x' }, Tecla { 'm', TeclaCFOP::Minimizar, 'm' },
             Tecla { 'F', TeclaCFOP::Final, 'F' }, Tecla { 'g', TeclaCFOP::Gerenciador, 'g' },
             Tecla { 'R', TeclaCFOP::RecuperarPedido, 'R' } }) {
        // Has to be a variable, since the call may change it and the next check reads the changed
        // value.
        QChar tecla = QLatin1Char(c.tecla);
        EXPECT_EQ(Tecla_CFOP(tecla), c.acao) << c.tecla;
        EXPECT_EQ(tecla, QLatin1Char(c.resultado));
    }
    // Both answers come from the first digit: 1 is entry, 6 and 7 are exit with destinations 2 and
    // 3, and 4 gives 0 for both. "5102" gives 0 as well for lack of the comma, so the text has to
    // be normalized before it gets here.
    for (const auto& [cfop, destino, operacao] : { std::tuple { "1,202", 1, 1 }, std::tuple { "6,102", 2, 2 },
             std::tuple { "7,102", 3, 2 }, std::tuple { "4,102", 0, 0 }, std::tuple { "5102", 0, 0 } }) {
        EXPECT_EQ(Destino_Do_CFOP(QString::fromLatin1(cfop)), destino) << cfop;
        EXPECT_EQ(Operacao_Do_CFOP(QString::fromLatin1(cfop)), operacao) << cfop;
    }

    // "Próximo" with the panel open: an incomplete CFOP, then one without a nature, are refused.
    nota.pagina = PaginaPasso1;
    // With the panel closed the first call only opens it; the CFOP is judged from the second call
    // on.
    EXPECT_EQ(Proximo_Inicio_Por_CFOP(nota, servicos, true).resultado, ResultadoInicioCFOP::AbrirPainel);
    EXPECT_TRUE(nota.paineis.inicioPorCFOP);
    CFOP_Assistente_Digitado(nota, QStringLiteral("510"));
    mensagens().responder(RespOK);
    EXPECT_EQ(Proximo_Inicio_Por_CFOP(nota, servicos, true).resultado, ResultadoInicioCFOP::Recusado);
    // With the same incomplete "510", the last argument decides between a refusal with a message
    // and opening the search. No message is expected here, so no answer is queued.
    EXPECT_EQ(Proximo_Inicio_Por_CFOP(nota, servicos, false).resultado, ResultadoInicioCFOP::AbrirConsulta);
    // This one is complete and gets its comma, so the refusal that follows is for the missing
    // nature and not for the format.
    CFOP_Assistente_Digitado(nota, QStringLiteral("5.999"));
    EXPECT_EQ(nota.botoes.edCFOP, QStringLiteral("5,999"));
    mensagens().responder(RespOK);
    EXPECT_EQ(Proximo_Inicio_Por_CFOP(nota, servicos, true).resultado, ResultadoInicioCFOP::Recusado);
    EXPECT_EQ(mensagens().registros().last().texto, t("Defina um CFOP válido."));
    mensagens().responder(RespOK);
    // Confirming in the panel applies the same check as "Próximo".
    EXPECT_EQ(Confirma_Painel_CFOP(nota, servicos).resultado, ResultadoInicioCFOP::Recusado);

    // A known CFOP asks for its CST/CSOSN first, then applies operation, destination and purpose.
    CFOP_Assistente_Digitado(nota, QStringLiteral("5152"));
    EXPECT_EQ(nota.paineis.descricaoCFOP, QStringLiteral("TRANSFERENCIA"));
    // The first call stops to ask for the code. The second, made after csosnEscolhido is filled,
    // goes through.
    EXPECT_EQ(Proximo_Inicio_Por_CFOP(nota, servicos, true).resultado, ResultadoInicioCFOP::EscolherCodigo);
    nota.paineis.csosnEscolhido = QStringLiteral("400");
    // The result is kept because the call changes nota; calling again for the second check would
    // start from another state.
    const PassoInicioCFOP passo = Proximo_Inicio_Por_CFOP(nota, servicos, true);
    EXPECT_EQ(passo.resultado, ResultadoInicioCFOP::Avancou);
    EXPECT_EQ(passo.finalidade, AcaoFinalidade::SugerirCFOP);
    // Traced for 5,152: the 5 gives exit and destination 1, and the nature's purpose presses
    // Transferencia, which in turn asks for a suggested CFOP.
    EXPECT_EQ(nota.botoes.tipo, TipoNotaAssistente::Saida);
    EXPECT_EQ(nota.botoes.finalidade, F::Transferencia);
    EXPECT_EQ(nota.paineis.tagDestino, 1);
    EXPECT_EQ(nota.botoes.edCFOP, QStringLiteral("5,152"));

    // Each nature's purpose presses its step-2 button; another purpose leaves the buttons alone.
    struct Natureza {
        const char* cfop;
        TipoNotaAssistente tipo;
        F finalidade;
    };
    // 1,102 is a purchase, yet it ends on Devolucao: that is also what choosing Entrada puts in
    // place of Remessa in the first test.
    for (const Natureza& c : { Natureza { "1,202", TipoNotaAssistente::Entrada, F::Devolucao },
             Natureza { "5,202", TipoNotaAssistente::Saida, F::Devolucao },
             Natureza { "5,102", TipoNotaAssistente::Saida, F::Normal },
             Natureza { "1,102", TipoNotaAssistente::Entrada, F::Devolucao } }) {
        nota = NotaEntrada {};
        nota.tagPagina = 1;
        // No row expects Remessa, so a purpose that was not changed would be noticed.
        nota.botoes.finalidade = F::Remessa;
        Aplica_CFOP_Assistente(nota, servicos, QString::fromLatin1(c.cfop));
        EXPECT_EQ(nota.botoes.tipo, c.tipo) << c.cfop;
        EXPECT_EQ(nota.botoes.finalidade, c.finalidade) << c.cfop;
    }
    nota.botoes.finalidade = F::Retorno;
    // The digit 4 belongs to no operation, so the purpose pressed before is kept.
    Aplica_CFOP_Assistente(nota, servicos, QStringLiteral("4,102"));
    EXPECT_EQ(nota.botoes.finalidade, F::Retorno);

    // Closing the panel without a suggested CFOP empties it and gives back the operation chosen before.
    Escolhe_Entrada(nota, servicos, false);
    // Opened while Entrada is pressed. The CFOP typed next is one of exit, so finding Entrada
    // again after closing shows that the earlier operation was restored.
    Escolhe_Inicio_Por_CFOP(nota);
    CFOP_Assistente_Digitado(nota, QStringLiteral("5102"));
    Fecha_Painel_CFOP(nota);
    EXPECT_EQ(nota.botoes.tipo, TipoNotaAssistente::Entrada);
    EXPECT_TRUE(nota.botoes.edCFOP.isEmpty());
    EXPECT_FALSE(nota.paineis.painelAberto);
}

TEST_F(AssistenteInicio, SetasDosGruposDeBotoes)
{
    struct Caso {
        int de;
        // Virtual key codes: 37 left, 38 up, 39 right, 40 down and 13 Enter.
        int tecla;
        int para;
    };
    // The numbers identify buttons, and 201 lies outside the run of the others, so moves cannot be
    // plain additions. Right from 25 reaches 201 and left from 201 returns to 25. Enter is not an
    // arrow and leaves 24 where it is.
    for (const Caso& c : { Caso { 21, 38, 201 }, Caso { 25, 39, 201 }, Caso { 27, 39, 22 }, Caso { 22, 37, 27 },
             Caso { 29, 40, 201 }, Caso { 201, 37, 25 }, Caso { 201, 38, 29 }, Caso { 201, 40, 26 },
             Caso { 23, 40, 24 }, Caso { 24, 13, 24 } })
        EXPECT_EQ(Navega_Finalidade(c.de, c.tecla), c.para) << c.de << " " << c.tecla;
    // Right leads from 43 to 46 and again from 46 to 43, so a row wraps onto itself. Up from 41
    // and down from 46 join the two ends of the group.
    for (const Caso& c : { Caso { 43, 39, 46 }, Caso { 46, 39, 43 }, Caso { 42, 37, 45 }, Caso { 45, 37, 42 },
             Caso { 41, 38, 46 }, Caso { 46, 40, 41 } })
        EXPECT_EQ(Navega_Presenca(c.de, c.tecla), c.para) << c.de << " " << c.tecla;
    // The three destinations form a ring: left from 1 gives 3 and down from 3 gives 1.
    EXPECT_EQ(Navega_Destino(1, 37, 2), 3);
    EXPECT_EQ(Navega_Destino(3, 40, 2), 1);
    EXPECT_EQ(Navega_Destino(0, 39, 2), 3);
    // With no destination chosen, 0 counts as the first one.
    EXPECT_EQ(Destino_Assistente(0), 1);
    EXPECT_EQ(Destino_Assistente(3), 3);
    EXPECT_TRUE(Setas_Liberadas(nota));
    // While the return panel is visible the arrows must not move the buttons.
    nota.paineis.devolucaoVisivel = true;
    EXPECT_FALSE(Setas_Liberadas(nota));
}

TEST_F(AssistenteInicio, DescricaoEConclusao)
{
    nota.botoes.finalidade = F::Normal;
    // The second argument selects the short form.
    EXPECT_EQ(Descricao_Tipo_NF(nota, false), QStringLiteral("Nota Fiscal de Venda"));
    EXPECT_EQ(Descricao_Tipo_NF(nota, true), QStringLiteral("Venda"));
    nota.botoes.finalidade = F::Complementar;
    EXPECT_EQ(Descricao_Tipo_NF(nota, true), QStringLiteral("Complementar"));
    nota.botoes.finalidade = F::Nenhuma;
    // With no purpose chosen, the text passed as the third argument is returned instead.
    EXPECT_EQ(Descricao_Tipo_NF(nota, true, QStringLiteral("5,102")), QStringLiteral("5,102"));

    // The NF purpose combo after the wizard: normal for sale, remittance, transfer and return of goods.
    struct Mapa {
        F finalidade;
        int combo;
        bool chave;
    };
    for (const Mapa& m : { Mapa { F::Normal, 0, false }, Mapa { F::Remessa, 0, false },
             Mapa { F::Transferencia, 0, false }, Mapa { F::Retorno, 0, false }, Mapa { F::Devolucao, 3, true },
             Mapa { F::Complementar, 1, true }, Mapa { F::Ajuste, 2, true } }) {
        nota.pagina = PaginaPasso4;
        // Starts at -1 so that the 0 expected for the first four rows has to be written by the
        // conclusion. Devolucao, Complementar and Ajuste also show the field for the referenced
        // key.
        nota.cab.finalidadeIndice = -1;
        nota.botoes.finalidade = m.finalidade;
        Conclui_Assistente(nota, servicos);
        EXPECT_EQ(nota.pagina, PaginaCabecalho);
        EXPECT_EQ(nota.cab.finalidadeIndice, m.combo) << int(m.finalidade);
        EXPECT_EQ(nota.cab.chaveReferenciadaVisivel, m.chave) << int(m.finalidade);
    }
    // "Mais..." records purpose 11 and holds the page control until its panel closes.
    Escolhe_Mais_Finalidades(nota);
    EXPECT_EQ(nota.wizard.Finalidade, 11);
    EXPECT_TRUE(nota.paineis.painelAberto);
    Fecha_Mais_Finalidades(nota);
    EXPECT_FALSE(nota.paineis.painelAberto);
    const ResumoAssistente resumo = Atualiza_Info_Assistente(nota);
    // A missing CFOP is shown as a dash, not as empty text.
    EXPECT_EQ(resumo.cfop, QStringLiteral("-"));
    nota.botoes.edCFOPSug = QStringLiteral("1,202");
    nota.botoes.finalidade = F::Devolucao;
    // This test presses no operation button: the 1 that opens the suggested CFOP is enough for the
    // summary to say entry.
    EXPECT_EQ(Atualiza_Info_Assistente(nota).operacao, QStringLiteral("Entrada"));
    EXPECT_EQ(Atualiza_Info_Assistente(nota).finalidade, t("Devolução"));
}

} // namespace
} // namespace pellurix::nfe
