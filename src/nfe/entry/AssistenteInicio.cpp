/*
 * Records each answer of the start wizard in up to three places that must agree: the pressed
 * button in `nota.botoes`, the record in `nota.wizard` and the header index in `nota.cab`. The
 * operation handlers come first, because the purposes offered depend on them. Escolhe_Finalidade
 * then drives the rest: a purpose either stops for the next step or panel, or forces resale and in
 * most cases a presence, and may end the wizard through Conclui_Assistente. Handlers with a
 * `clicado` argument also run from code, where they record the answer without moving on.
 * `nota.tagPagina` carries from one handler to the next the step that "Voltar" goes to.
 */
#include "nfe/entry/AssistenteInicio.h"

#include "nfe/entry/Assistente.h"
#include "nfe/entry/ServicosEntradaNF.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/mensagens/CursorOcupado.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {
using F = FinalidadeAssistente;


// While step 1 stands on the start by CFOP, `tipo` is neither entry nor exit, so this is false and
// the exit rules apply.
bool entrada(const NotaEntrada& nota)
{
    return nota.botoes.tipo == TipoNotaAssistente::Entrada;
}

// The two counts of Motivo_Mais_Usado: the last ten NFs of the branch whose answer was `motivo`.
int contaMotivo(int filial, const char* motivo)
{
    // The inner query takes the branch's ten newest NFs first and the outer one filters them, so
    // older NFs never fill up the count. A null answer counts as consumption: six nulls, one
    // CONSUMO and three REVENDA give 7 and 3.
    QSqlQuery q = Executa_Select(
        QStringLiteral(" SELECT coalesce(COUNT(CHAVE_TABELA),0) as QTDE  FROM  (    SELECT FIRST 10 N.*    FROM "
                       "VEN_NF N    JOIN VEN_BASIC V ON V.CHAVE_TABELA = N.CHAVE_TABELA    WHERE V.TIPO_DOC = 'NF'"
                       "    AND V.FILIAL = ?   ORDER BY N.CHAVE_TABELA DESC  )  WHERE "
                       "COALESCE(FINALIDADE_MERC_INDFINAL,'CONSUMO') = ? "),
        { filial, QString::fromLatin1(motivo) });
    return q.next() ? textoDoCampo(q, 0).toInt() : 0;
}

} // namespace

bool Finalidade_Habilitada(const NotaEntrada& nota, FinalidadeAssistente finalidade)
{
    switch (finalidade) {
    case F::Devolucao:
    case F::Retorno:
    case F::Complementar:
    case F::Lancamentos:
    case F::Outros:
        return true;
    case F::Normal:
    case F::Transferencia:
    case F::Remessa:
    case F::Ajuste:
        return !entrada(nota);
    case F::Servicos:
        return !entrada(nota) && UF_Empresa(nota) == QLatin1String("DF");
    // `Mais` and a wizard without a pressed purpose end here, as neither is a purpose an NF can be
    // issued with.
    default:
        return false;
    }
}

void Escolhe_Saida(NotaEntrada& nota, ServicosEntradaNF& servicos, bool clicado)
{
    // Escolhe_Entrada and the start by CFOP leave the tag at 0, so coming from them the purpose
    // goes back to Normal. With another tag the purpose already chosen stays.
    if (nota.tagPagina == 0)
        nota.botoes.finalidade = F::Normal;
    // Remembered for Fecha_Painel_CFOP, which brings this operation back when the CFOP panel is
    // closed. Here 1 is exit and 2 is entry, while the wizard record uses 1 for exit and 0 for
    // entry.
    nota.paineis.operacaoAntesCFOP = 1;
    nota.botoes.tipo = TipoNotaAssistente::Saida;
    nota.wizard.SetOperacao(1);
    // Only a real click drops the CFOP and its CST/CSOSN choice. Aplica_CFOP_Assistente runs this
    // handler with `clicado` false, and the code chosen for that CFOP has to survive.
    if (clicado) {
        nota.botoes.edCFOP.clear();
        nota.botoes.codigoAssistente.clear();
        nota.paineis.descricaoCFOP.clear();
        nota.paineis.csosnEscolhido.clear();
        Avanca_Passo_Assistente(nota, servicos);
    }
}

void Escolhe_Entrada(NotaEntrada& nota, ServicosEntradaNF& servicos, bool clicado)
{
    nota.botoes.tipo = TipoNotaAssistente::Entrada;
    nota.wizard.SetOperacao(0);
    nota.paineis.operacaoAntesCFOP = 2;
    if (clicado) {
        nota.botoes.edCFOP.clear();
        nota.botoes.codigoAssistente.clear();
        nota.paineis.descricaoCFOP.clear();
        nota.paineis.csosnEscolhido.clear();
    }
    // Venda is not offered for an entry: a return, kept Retorno or Complementar.
    const F atual = nota.botoes.finalidade;
    // Any other purpose becomes Devolucao, so Normal left over from an exit cannot stay pressed on
    // an entry.
    const F escolhida = atual == F::Retorno || atual == F::Complementar ? atual : F::Devolucao;
    Escolhe_Finalidade(nota, servicos, escolhida, false);
    if (clicado)
        Avanca_Passo_Assistente(nota, servicos);
    // Makes a later Escolhe_Saida start again from Normal instead of keeping the entry's purpose.
    nota.tagPagina = 0;
}

void Limpa_CFOP_Assistente(NotaEntrada& nota, ServicosEntradaNF& servicos)
{
    nota.cab.chaveDevolucao.clear();
    nota.cab.chaveReferenciada.clear();
    nota.botoes.edCFOP.clear();
    nota.botoes.edCFOPSug.clear();
    nota.editor.cfop.clear();
    nota.cab.finalidadeIndice = 0;
    Aplica_Respostas_Padrao_Assistente(nota, servicos, true);
}

// The purpose is recorded first, and only then is it decided whether it changed. The comparison
// uses the wizard's code from before and after, so pressing the same purpose twice keeps the typed
// CFOPs and keys.
AcaoFinalidade Escolhe_Finalidade(
    NotaEntrada& nota, ServicosEntradaNF& servicos, FinalidadeAssistente finalidade, bool clicado)
{
    const int anterior = nota.iFinalidadeAtual;
    nota.botoes.finalidade = finalidade;
    Registra_Respostas_Assistente(nota);
    if (anterior != nota.wizard.Finalidade) {
        nota.bFinalidadeAlterada = true;
        // Serviços counts as a change too, but keeps the CFOPs, keys and answers already given.
        if (finalidade != F::Servicos)
            Limpa_CFOP_Assistente(nota, servicos);
    }
    // Stored after the reset, so the next call compares with the code the record ended up with.
    nota.iFinalidadeAtual = nota.wizard.Finalidade;
    if (finalidade == F::Normal)
        nota.tagPagina = 2;
    if (!clicado)
        return AcaoFinalidade::Nenhuma;

    switch (finalidade) {
    case F::Normal:
        Muda_Pagina(nota, PaginaPasso3);
        return AcaoFinalidade::Avancou;
    case F::Devolucao:
        // A return is recorded as resale directly, without Escolhe_Motivo and its question; the
        // rest is answered in the panel.
        nota.wizard.SetMotivo(1);
        nota.paineis.devolucaoVisivel = true;
        nota.paineis.painelAberto = true;
        return AcaoFinalidade::PainelDevolucao;
    default:
        break;
    }
    // All remaining purposes imply resale. If the user refuses it, the purpose stays recorded, but
    // no presence is set and the wizard does not move on.
    if (!Escolhe_Motivo(nota, true, false, servicos))
        return AcaoFinalidade::Nenhuma;
    switch (finalidade) {
    case F::Transferencia:
    case F::Outros:
        // Button 6 stores index 0 and button 5 stores index 5. These forced values do not pass
        // through Presenca_Habilitada, which only governs what the user may press.
        Escolhe_Presenca(nota, 6);
        return AcaoFinalidade::SugerirCFOP;
    case F::Remessa:
    case F::Retorno:
    case F::Lancamentos:
        Escolhe_Presenca(nota, 5);
        return AcaoFinalidade::SugerirCFOP;
    case F::Servicos:
        nota.tagPagina = 1;
        return AcaoFinalidade::SugerirCFOP;
    case F::Complementar:
        Escolhe_Presenca(nota, 6);
        // The presence has to be set before this call, since concluding writes the answers into
        // the NF.
        Conclui_Assistente(nota, servicos);
        nota.tagPagina = 1;
        return AcaoFinalidade::Avancou;
    case F::Ajuste:
        // Ends at once: page 5 is already shown while the destination or suggestion panel is open.
        Escolhe_Presenca(nota, 6);
        Conclui_Assistente(nota, servicos);
        nota.tagPagina = 1;
        return AcaoFinalidade::SugerirCFOP;
    default:
        return AcaoFinalidade::Nenhuma;
    }
}

bool Escolhe_Motivo(NotaEntrada& nota, bool revenda, bool clicado, ServicosEntradaNF& servicos)
{
    const bool semIE = nota.cab.inscEstRg.trimmed().isEmpty();
    // A recipient of person type "F" counts as having no state registration even when the field
    // holds text, since the same field also takes other documents. The flag is renewed before the
    // question, so it is current even if resale is refused.
    nota.bDestinatarioSemIE = semIE || Tipo_Pessoa(nota.cab.cnpjCpf) == QLatin1String("F");
    if (revenda) {
        // Set ahead of the question, so Confirma_Revenda finds resale as the current answer. After
        // a refusal nothing more is written here.
        nota.botoes.motivo = MotivoAssistente::Revenda;
        if (!Confirma_Revenda(nota))
            return false;
        nota.botoes.indicadorIE = 1;
        nota.wizard.SetTipoContribuinte(0);
    }
    nota.botoes.motivo = revenda ? MotivoAssistente::Revenda : MotivoAssistente::Consumo;
    // The two codings are opposite: resale is 1 in the wizard record but entry 0 of the header's
    // combo.
    nota.wizard.SetMotivo(revenda ? 1 : 0);
    nota.cab.indiceMotivo = revenda ? 0 : 1;
    nota.tagMotivo = 1;
    // The page "Voltar" returns to: step 3 after a click, the purpose's step when a purpose chose resale.
    nota.tagPagina = clicado || !revenda ? 2 : 1;
    if (clicado)
        Avanca_Passo_Assistente(nota, servicos);
    return true;
}

bool Altera_Motivo_Combo(NotaEntrada& nota, bool revenda)
{
    // The check needs a CPF/CNPJ, so with no recipient filled in yet resale can still be picked.
    // On refusal the button, the record and the combo all go back to consumption together.
    if (revenda && nota.cab.inscEstRg.trimmed().isEmpty() && !nota.cab.cnpjCpf.trimmed().isEmpty()) {
        ExibeMsg(t("O destinatário selecionado não possui Inscrição Estadual,|portanto não pode ser considerado "
                   "revenda/outros."),
            t("DESTINATÁRIO NÃO É CONTRIBUINTE"), MsgErro);
        nota.cab.indiceMotivo = 1;
        nota.wizard.SetMotivo(0);
        nota.botoes.motivo = MotivoAssistente::Consumo;
        return false;
    }
    // Unlike the refusal above, a "no" here leaves the three stores as Confirma_Revenda left them.
    if (revenda && !Confirma_Revenda(nota))
        return false;
    nota.cab.indiceMotivo = revenda ? 0 : 1;
    nota.wizard.SetMotivo(revenda ? 1 : 0);
    nota.botoes.motivo = revenda ? MotivoAssistente::Revenda : MotivoAssistente::Consumo;
    nota.tagMotivo = 1;
    return true;
}

int Indice_Presenca_Do_Botao(int botao)
{
    if (botao >= 1 && botao <= 5)
        return botao;
    return botao == 6 ? 0 : -1;
}

int Botao_Presenca_Do_Indice(int indice)
{
    if (indice >= 1 && indice <= 5)
        return indice;
    return indice == 0 ? 6 : -1;
}

bool Presenca_Habilitada(const NotaEntrada& nota, int botao)
{
    if (botao != 6)
        return botao >= 1 && botao <= 5;
    const F f = nota.botoes.finalidade;
    return f == F::Transferencia || f == F::Ajuste || f == F::Complementar;
}

void Escolhe_Presenca(NotaEntrada& nota, int botao)
{
    const int indice = Indice_Presenca_Do_Botao(botao);
    // An unknown button leaves the earlier presence in both places.
    if (indice < 0)
        return;
    nota.botoes.presenca = botao;
    nota.cab.indicePresenca = indice;
}

QString Motivo_Mais_Usado(int filial)
{
    const CursorOcupado ampulheta;
    const int consumo = contaMotivo(filial, "CONSUMO");
    const int revenda = contaMotivo(filial, "REVENDA");
    // Resale needs a strict majority over consumption: 4 against 6 gives "R", 5 against 5 gives
    // "C", and a branch without NFs (0 and 0) gives "C".
    return consumo < revenda && revenda > 0 ? QStringLiteral("R") : QStringLiteral("C");
}

QString Descricao_Tipo_NF(const NotaEntrada& nota, bool abreviado, const QString& padrao)
{
    QString texto;
    switch (nota.botoes.finalidade) {
    case F::Normal:
        texto = QStringLiteral("Nota Fiscal de Venda");
        break;
    case F::Ajuste:
        texto = QStringLiteral("Nota Fiscal de Ajuste");
        break;
    case F::Transferencia:
        texto = t("Nota Fiscal de Transferência");
        break;
    case F::Servicos:
        texto = t("Nota Fiscal de Serviços");
        break;
    case F::Remessa:
        texto = QStringLiteral("Nota Fiscal de Remessa");
        break;
    case F::Retorno:
        texto = QStringLiteral("Nota Fiscal de Retorno");
        break;
    case F::Devolucao:
        texto = t("Nota Fiscal de Devolução");
        break;
    case F::Outros:
        texto = entrada(nota) ? QStringLiteral("Outras Entradas") : t("Outras Saídas");
        break;
    case F::Complementar:
        texto = QStringLiteral("Nota Fiscal Complementar");
        break;
    case F::Lancamentos:
        texto = t("Nota Fiscal de Lançamentos");
        break;
    default:
        texto = padrao;
    }
    if (abreviado) {
        // The lengths 12 and 3 include the trailing space. "Nota Fiscal de Remessa" becomes
        // "Remessa"; "Nota Fiscal Complementar" has no "de " and loses only the first part. The
        // same cuts apply to `padrao`.
        const int i = texto.indexOf(QLatin1String("Nota Fiscal "));
        if (i >= 0)
            texto.remove(i, 12);
        const int j = texto.indexOf(QLatin1String("de "));
        if (j >= 0)
            texto.remove(j, 3);
    }
    return texto;
}

// `iFinalidadeAtual` is left alone, so the purpose picked next is compared with the one before
// "Mais" and the CFOPs are emptied only if those two differ.
void Escolhe_Mais_Finalidades(NotaEntrada& nota)
{
    nota.botoes.finalidade = F::Mais;
    nota.wizard.SetFinalidade(11);
    nota.paineis.painelAberto = true;
}

void Fecha_Mais_Finalidades(NotaEntrada& nota)
{
    nota.paineis.painelAberto = false;
}

ResumoAssistente Atualiza_Info_Assistente(const NotaEntrada& nota)
{
    ResumoAssistente r;
    // The first filled CFOP wins, in this order: typed, suggested, then the item's.
    for (const QString& cfop : { nota.botoes.edCFOP, nota.botoes.edCFOPSug, nota.editor.cfop })
        if (!cfop.trimmed().isEmpty()) {
            r.cfop = cfop.trimmed();
            break;
        }
    if (r.cfop.isEmpty()) {
        r.operacao = Texto_Operacao(nota.cab.operacaoIndice);
        r.finalidade = Finalidade_Assistente(nota) == QLatin1String("VENDA")
            ? QStringLiteral("Venda")
            : Texto_Finalidade_NFe(nota.cab.finalidadeIndice);
        r.cfop = QStringLiteral("-");
        return r;
    }
    // A first character outside 1 to 3 and 5 to 7, a letter included, leaves the operation empty.
    const int d = r.cfop.at(0).digitValue();
    r.operacao = d >= 1 && d <= 3 ? QStringLiteral("Entrada") : (d >= 5 && d <= 7 ? t("Saída") : QString());
    // The CFOP serves as fallback text, so without a pressed purpose the panel shows the CFOP
    // itself. With "5,102" and Normal the summary reads "Saída" and "Venda".
    r.finalidade = Descricao_Tipo_NF(nota, true, r.cfop);
    return r;
}

void Conclui_Assistente(NotaEntrada& nota, ServicosEntradaNF& servicos)
{
    // Recorded again because the motive and presence may have been set after Escolhe_Finalidade
    // recorded; applying comes next and the page change last.
    Registra_Respostas_Assistente(nota);
    Aplica_Assistente_NaNF(nota, servicos, false);
    Muda_Pagina(nota, PaginaCabecalho);
}

} // namespace pellurix::nfe
