/*
 * Walks the user through reason, taxpayer and summary pages, then carries the answers into the
 * note. The page functions change the screen state, the summary step copies it into the note's
 * wizard record, and a last step derives the IE indicator and the items' CSOSN from that record,
 * so the copy must come before the derivation. Keys are first translated into an action for the
 * current page and then executed. A separate panel asks only for the reason before the closing and
 * uses a tag on the note to avoid asking twice.
 */
#include "nfe/legacy/AssistenteLegadoNF.h"

#include "nfe/entry/DestinatarioNF.h"
#include "nfe/entry/HistoricoMotivoNF.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

namespace pellurix::nfe {

namespace {

// One service item is enough. The CFOP is compared in its comma form, so 5,933 matches and 5933
// does not.
bool algumItemDeServico(const NotaEntrada& nota)
{
    for (const ItemNF& item : nota.itens) {
        const QString cfop = item.CFOP_ITENS.trimmed();
        if (cfop == QLatin1String("5,933") || cfop == QLatin1String("6,933"))
            return true;
    }
    return false;
}

// Records a reason that the items settled without the user. The taxpayer answer is taken as the
// wizard record holds it, the items keep their CSOSN, and the tag stops the panel from asking
// again.
void motivoRespondido(NotaEntrada& nota, bool revenda)
{
    nota.wizard.SetMotivo(revenda ? 1 : 0);
    Aplica_Contribuinte_Legado(nota, false);
    nota.tagMotivo = 1;
}

} // namespace

// Only the page and the open flag change, so answers from an earlier run stay selected.
void Abre_Assistente_Legado(AssistenteLegado& a)
{
    a.aberto = true;
    a.passo = PassoLegadoMotivo;
}

// Writes the screen's choices into the wizard record and builds the labels from the same values.
// The two codes run in opposite directions: reason 1 is resale, but taxpayer type 0 is the
// taxpayer. An unanswered taxpayer pair counts as a non-taxpayer.
void Atualiza_Resumo_Assistente_Legado(NotaEntrada& nota, AssistenteLegado& a)
{
    nota.wizard.SetMotivo(a.revenda ? 1 : 0);
    a.lblMotivo = a.revenda ? t("Produtos para Revenda (ST)") : t("Produtos para Consumo");
    const bool contribuinte = a.contribuinte == AssistenteLegado::Contribuinte::Sim;
    nota.wizard.SetTipoContribuinte(contribuinte ? 0 : 1);
    a.lblTipoContribuinte = contribuinte ? t("Contribuinte do ICMS") : t("Não Contribuinte do ICMS");
    nota.wizard.SetOperacao(1);
    const QString uf = nota.cab.ufDestinatario.trimmed().toUpper();
    nota.wizard.SetUFDestino(uf);
    // With a company in DF, a destination of GO gives 1 and DF gives 0. A blank UF also differs
    // from DF and so counts as another state.
    const bool outroEstado = uf != UF_Empresa(nota);
    nota.wizard.SetOperacaoDest(outroEstado ? 1 : 0);
    a.lblDestino = outroEstado ? QStringLiteral("Interestadual") : QStringLiteral("Dentro do Estado");
}

// Codes other than 0 and 1 leave the choice on the screen as it was.
void Mostra_Escolhas_Assistente_Legado(const NotaEntrada& nota, AssistenteLegado& a)
{
    if (nota.wizard.Motivo == 0 || nota.wizard.Motivo == 1)
        a.revenda = nota.wizard.Motivo == 1;
    if (nota.wizard.TipoContribuinte == 0)
        a.contribuinte = AssistenteLegado::Contribuinte::Sim;
    else if (nota.wizard.TipoContribuinte == 1)
        a.contribuinte = AssistenteLegado::Contribuinte::Nao;
}

void Escolhe_Motivo_Assistente_Legado(NotaEntrada& nota, AssistenteLegado& a, bool revenda)
{
    nota.bDestinatarioSemIE = false;
    a.revenda = revenda;
    if (revenda) {
        // Resale skips the taxpayer page: the call answers yes, refreshes the summary and sets the
        // page, so nothing is left to do here.
        Escolhe_Contribuinte_Assistente_Legado(nota, a, true);
        return;
    }
    a.passo = PassoLegadoContribuinte;
    if (a.contribuinte == AssistenteLegado::Contribuinte::Nenhum)
        Mostra_Escolhas_Assistente_Legado(nota, a);
}

void Escolhe_Contribuinte_Assistente_Legado(NotaEntrada& nota, AssistenteLegado& a, bool contribuinte)
{
    nota.bDestinatarioSemIE = !contribuinte;
    // Must be set before the summary is refreshed, because the refresh reads it from the screen
    // state.
    a.contribuinte = contribuinte ? AssistenteLegado::Contribuinte::Sim : AssistenteLegado::Contribuinte::Nao;
    Atualiza_Resumo_Assistente_Legado(nota, a);
    a.passo = PassoLegadoResumo;
}

void Proximo_Assistente_Legado(NotaEntrada& nota, AssistenteLegado& a)
{
    if (a.passo == PassoLegadoMotivo && !a.revenda) {
        Atualiza_Resumo_Assistente_Legado(nota, a);
        a.passo = PassoLegadoContribuinte;
        // The refresh above has just stored an unanswered pair as type 1, so the pair comes back
        // showing the non-taxpayer.
        if (a.contribuinte == AssistenteLegado::Contribuinte::Nenhum)
            Mostra_Escolhas_Assistente_Legado(nota, a);
        return;
    }
    if (a.passo == PassoLegadoResumo)
        return Conclui_Assistente_Legado(nota, a);
    // Reached from the taxpayer page, or from the reason page when resale is chosen.
    Atualiza_Resumo_Assistente_Legado(nota, a);
    a.passo = PassoLegadoResumo;
}

void Voltar_Assistente_Legado(AssistenteLegado& a)
{
    // After resale the taxpayer page was never shown, so going back from the summary leads
    // straight to the reason.
    if (a.passo == PassoLegadoResumo && !a.revenda)
        a.passo = PassoLegadoContribuinte;
    else
        a.passo = PassoLegadoMotivo;
}

void Inicio_Assistente_Legado(AssistenteLegado& a)
{
    a.passo = PassoLegadoMotivo;
}

void Final_Assistente_Legado(NotaEntrada& nota, AssistenteLegado& a)
{
    Atualiza_Resumo_Assistente_Legado(nota, a);
    // Needs the refresh above, since it reads the reason and the taxpayer type from the wizard
    // record and not from the screen.
    Aplica_Contribuinte_Legado(nota, true);
    a.passo = PassoLegadoResumo;
}

// Ends the wizard in a fixed order: record the answers, apply them to header and items, then close
// and change page.
void Conclui_Assistente_Legado(NotaEntrada& nota, AssistenteLegado& a)
{
    Atualiza_Resumo_Assistente_Legado(nota, a);
    Aplica_Contribuinte_Legado(nota, true);
    a.aberto = false;
    Muda_Pagina(nota, PaginaItens);
}

// Only translates a key for the current page and changes nothing. A closed wizard claims no key.
TeclaAssistenteLegado Tecla_Assistente_Legado(const AssistenteLegado& a, int tecla, Qt::KeyboardModifiers modificadores)
{
    using T = TeclaAssistenteLegado;
    if (!a.aberto)
        return T::Nenhuma;
    // Tested before the plain keys, so Ctrl+F12 does nothing instead of advancing, while Ctrl+Home
    // is accepted even on the reason page, where Home alone is ignored.
    if (modificadores & Qt::ControlModifier) {
        if (tecla == Qt::Key_End)
            return T::Final;
        return tecla == Qt::Key_Home ? T::Inicio : T::Nenhuma;
    }
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F12:
        return T::Proximo;
    case Qt::Key_Escape:
        return a.passo == PassoLegadoMotivo ? T::Fechar : T::Voltar;
    case Qt::Key_F9:
        return T::Fechar;
    case Qt::Key_1:
        // The summary asks nothing, so the answer keys have no effect there.
        return a.passo == PassoLegadoResumo ? T::Nenhuma : T::Resposta1;
    case Qt::Key_2:
        return a.passo == PassoLegadoResumo ? T::Nenhuma : T::Resposta2;
    case Qt::Key_Home:
        return a.passo == PassoLegadoMotivo ? T::Nenhuma : T::Inicio;
    default:
        return T::Nenhuma;
    }
}

// The result tells whether the screen stays. It is also true after the wizard concludes, where the
// open flag is what changes.
bool Executa_Tecla_Assistente_Legado(NotaEntrada& nota, AssistenteLegado& a, TeclaAssistenteLegado tecla)
{
    using T = TeclaAssistenteLegado;
    const bool motivo = a.passo == PassoLegadoMotivo;
    switch (tecla) {
    case T::Nenhuma:
        break;
    case T::Fechar:
        return false;
    case T::Proximo:
        Proximo_Assistente_Legado(nota, a);
        break;
    case T::Voltar:
        Voltar_Assistente_Legado(a);
        break;
    case T::Resposta1:
    case T::Resposta2:
        // The same two keys serve both pages: 2 means resale on the reason page and yes on the
        // taxpayer page, 1 means consumption and no.
        if (motivo)
            Escolhe_Motivo_Assistente_Legado(nota, a, tecla == T::Resposta2);
        else
            Escolhe_Contribuinte_Assistente_Legado(nota, a, tecla == T::Resposta2);
        break;
    case T::Final:
        Final_Assistente_Legado(nota, a);
        break;
    case T::Inicio:
        Inicio_Assistente_Legado(a);
        break;
    }
    return true;
}

void Aplica_Contribuinte_Legado(NotaEntrada& nota, bool itens)
{
    const bool contribuinte = nota.wizard.TipoContribuinte == 0;
    nota.bDestinatarioSemIE = !contribuinte;
    nota.cab.indiceIndicadorIE = contribuinte ? IndicadorContribuinte : IndicadorNaoContribuinte;
    // Only the first character of the CRT is compared, so a text that starts with 1 and goes on
    // with a description also qualifies.
    if (!itens || nota.itens.isEmpty() || nota.cab.crt.trimmed().left(1) != QLatin1String("1"))
        return;
    const bool revenda = nota.wizard.Motivo == 1;
    for (ItemNF& item : nota.itens) {
        const QString csosn = item.CSOSN.trimmed();
        // A taxpayer buying for consumption keeps 102, and codes other than 101 and 102 are left
        // untouched.
        if (csosn == QLatin1String("101") && !contribuinte)
            item.CSOSN = QStringLiteral("102");
        else if (csosn == QLatin1String("102") && contribuinte && revenda)
            item.CSOSN = QStringLiteral("101");
    }
}

bool Pergunta_Motivo_Legado(NotaEntrada& nota, MotivoLegado& painel)
{
    const bool entrada = nota.cab.operacaoIndice == 0;
    // An exit to a recipient without IE is settled as consumption. This path leaves the tag alone,
    // so the question can still come up if an IE is filled in later.
    if (nota.cab.inscEstRg.trimmed().isEmpty() && !entrada) {
        nota.wizard.SetMotivo(0);
        return false;
    }
    if (algumItemDeServico(nota))
        motivoRespondido(nota, false);
    // Looks at the first item only and runs after the service test, so its resale answer wins when
    // both apply. Both run before the tag is read and therefore replace an earlier answer.
    if (!nota.itens.isEmpty() && !Natureza_E_Venda(nota.itens.first().CFOP_ITENS))
        motivoRespondido(nota, true);
    if (nota.tagMotivo != 0)
        return false;
    painel.visivel = true;
    painel.revenda = false;
    return true;
}

bool Escolhe_Revenda_Motivo_Legado(NotaEntrada& nota, MotivoLegado& painel)
{
    // The conditions are tested in order: the recent NF-e are looked up only for purpose index 0,
    // and the question appears only when the count reaches 10.
    if (nota.cab.finalidadeIndice == 0 && Ultimas_NFe_Para_Consumo(nota.cab.filialEmitente) >= 10
        && ExibeMsg(t("IMPORTANTE: As últimas 10 NFe emitidas foram para CONSUMO.|Você tem certeza que deseja emitir "
                      "desta vez para REVENDA ?||Se responder SIM, é por que seu cliente (Destinatário) vai revender "
                      "os produtos constantes nesta NFe."),
               t("Nota Fiscal para Revenda"), MsgPergunta)
            != RespSim) {
        painel.revenda = false;
        return false;
    }
    // The choice stays in the panel until the user proceeds, which is when it reaches the wizard
    // record.
    painel.revenda = true;
    return true;
}

bool Prosseguir_Motivo_Legado(NotaEntrada& nota, MotivoLegado& painel)
{
    nota.wizard.SetMotivo(painel.revenda ? 1 : 0);
    if (painel.revenda && nota.cab.inscEstRg.trimmed().isEmpty() && nota.cab.operacaoIndice == 1
        && ExibeMsg(t("Você informou um destinatário NÃO CONTRIBUINTE DO ICMS,|com mercadoria destinada para REVENDA "
                      "ou PRODUÇÃO.||A SEFAZ irá REJEITAR a Nota Fiscal.|Deseja Continuar?"),
               t("DESTINATÁRIO NÃO CONTRIBUINTE"), MsgPergunta)
            != RespSim) {
        painel.revenda = false;
        // The reason was already stored above as resale, so the record has to be set back together
        // with the panel.
        nota.wizard.SetMotivo(0);
        return false;
    }
    // The items' CSOSN stays as it is here: only the IE indicator and its flag follow the taxpayer
    // type.
    Aplica_Contribuinte_Legado(nota, false);
    nota.tagMotivo = 1;
    painel.visivel = false;
    return true;
}

} // namespace pellurix::nfe
