/*
 * Takes an NF from its closing page to a saved and, when chosen, sent note. Valida_Fechamento_NF
 * cleans and checks the entered data; Valida_Fechamento_E_Grava runs it first, then saves through
 * GravarNF, and only after the save reads the choice between the emission chain and a blank form.
 * A variant without dialog shares the checks and the save but neither sends nor clears the form.
 * ServicosEmissaoNF connects the entry form to these roads, and its m_envio is the one send page
 * that saving, cancelling and the form share.
 */
#include "nfe/emission/FechamentoGravacaoNF.h"

#include "dfe/core/texto/FusoHorario.h"
#include "nfe/emission/CancelamentoNFe.h"
#include "nfe/emission/CartaCorrecao.h"
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/entry/CargaNFArmazenada.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/RecuperacaoCupomNF.h"
#include "nfe/entry/RecuperacaoPedidosNF.h"
#include "nfe/entry/RegrasImpostos.h"
#include "platform/Relogio.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

#include <algorithm>

namespace pellurix::nfe {

namespace {
// The authority refuses an exit more than 30 days after the emission.
constexpr qint64 kDiasSaidaAposEmissao = 30;

// Logs only in the full variant.
void registrar(LogGravacaoNFe& log, bool ligado, const char* texto)
{
    // The text is converted only when the line will be written, so the quiet variant does no work
    // here.
    if (ligado)
        log.gravar(t(texto));
}

// Stands in for a log where the signature needs one: a single disabled instance, built on first
// use and shared by the quiet callers.
LogGravacaoNFe& semLog()
{
    static LogGravacaoNFe log(QString(), QString(), false);
    return log;
}
} // namespace

// Runs the checks in order and stops at the first that fails. The note may already have changed by
// then, since the zero plans are removed before anything is checked.
bool Valida_Fechamento_NF(NotaEntrada& nota, LogGravacaoNFe& log, const QDate& hoje, bool dialogo)
{
    registrar(log, dialogo, "MSG-24022022081201 Iniciando validações");
    registrar(log, dialogo, "MSG-24022022081202 INICIO EXCLUINDO PLANOS COM VALOR ZERO");
    // Must come before the loop below, whose message numbers the plans that remain: with 0, 50 and
    // -10 entered, the user is told that payment 2 is negative.
    nota.planos.removeIf([](const PlanoNF& plano) { return plano.Valor.isZero(); });
    registrar(log, dialogo, "MSG-24022022081203 FIM EXCLUINDO PLANOS COM VALOR ZERO");
    // A negative instalment is no payment: it would be saved as a receivable owed by the shop.
    for (int i = 0; i < nota.planos.size(); ++i)
        if (nota.planos.at(i).Valor.negativo()) {
            ExibeMsg(t("A forma de pagamento ") + QString::number(i + 1) + t(" (")
                    + nota.planos.at(i).NomePlano.trimmed()
                    + t(") tem valor negativo.||Corrija o valor ou gere as parcelas novamente."),
                t("ERRO PLANO DE PAGAMENTO"), MsgErro);
            return false;
        }
    // The note is issued when it is signed, never before today: the goods leave within 30 days of that.
    const QDate emissao = std::max(nota.cab.dataEmissao, hoje);
    // With an emission date of 10/03 and today 12/03 the count starts at 12/03: an exit on 11/04
    // is exactly 30 days and passes, 12/04 is refused. A missing exit date skips the check.
    if (nota.cab.dataSaida.isValid() && emissao.daysTo(nota.cab.dataSaida) > kDiasSaidaAposEmissao) {
        const QString formato = QStringLiteral("dd/MM/yyyy");
        ExibeMsg(t("A data de saída (") + nota.cab.dataSaida.toString(formato)
                + t(") não pode passar de 30 dias da emissão (") + emissao.toString(formato) + t(")."),
            t("DATA DE SAÍDA"), MsgErro);
        return false;
    }
    const bool complementar = dialogo && nota.cab.finalidadeIndice == 1;
    // A total of 0.00 passes for a complementary NF and fails for the others; a negative one fails
    // for both.
    if (complementar ? nota.totais.totalLiq.negativo() : nota.totais.totalLiq <= Decimal()) {
        ExibeMsg(t("Total Líquido nao pode ser zero ou negativo !"), t("ERRO TOTAL LÍQUIDO"), MsgErro);
        return false;
    }
    registrar(log, dialogo, "MSG-24022022081204 INICIO Valida_CST_CSOSN_Compativel_Com_IcmsSubst");
    // Either field above zero is enough to require a compatible item; with both at zero the items
    // are not examined.
    if ((nota.st.baseST > Decimal() || nota.st.valorST > Decimal())
        && !Valida_CST_CSOSN_Compativel_Com_IcmsSubst(nota)) {
        ExibeMsg(
            t("Os campos : |[Base de cálculo do ICMS Substituição Tributária] e |[Valor do ICMS Substituição "
              "Tributária], |só podem ser utilizados com CST=|10, 30, 70 ou 90.  Ou com CSOSN=201, 202, 203 ou 900."),
            t("ERRO ICMS SUBSTITUIÇÃO TRIBUTÁRIA"), MsgErro);
        return false;
    }
    registrar(log, dialogo, "MSG-24022022081205 INICIO VerificaTotalPlanosNF");
    if (!VerificaTotalPlanosNF(nota))
        return false;
    registrar(log, dialogo, "MSG-24022022081206 INICIO VerificaPrazoMedioNF");
    if (!VerificaPrazoMedioNF(nota, hoje))
        return false;
    registrar(log, dialogo, "MSG-24022022081207 INICIO VerificaPlanosPagamentoNF");
    return VerificaPlanosPagamentoNF(nota);
}

bool Valida_Fechamento_E_Grava(NotaEntrada& nota, EnvioNF& envio, ServicosEntradaNF& servicos, const QDate& hoje,
    const EspelhoNF& espelho, const OpcoesGravacaoNF& opcoes)
{
    LogGravacaoNFe log(nota.cab.numeroNF, QString(), Log_Gravacao_NFe_Ligado());
    if (!Valida_Fechamento_NF(nota, log, hoje))
        return false;
    log.gravar(t("MSG-24022022081208 ##################### INICIO GravarNF"));
    PassosEmissaoNF& passos = servicos.passosEmissao();
    // Handed to GravarNF, which gets a callable even when the caller gave no mirror. A client code
    // that is not a number becomes 0.
    const auto imprimirEspelho = [&](qint64 chave) {
        if (espelho)
            espelho(chave, nota.cab.codigoCliente.trimmed().toLongLong());
    };
    if (!GravarNF(nota, true, log, imprimirEspelho, opcoes))
        return false;
    log.gravar(t("MSG-240220220812Z ----------------------------------------- GRAVAÇÃO DA NFE FINALIZADA"));
    // Read only after GravarNF, because the choice between sending and not sending is taken during
    // the save.
    if (!nota.bEmitirNFe) {
        log.gravar(t("MSG-24022022081212 #### DECIDIU NÃO EMITIR NFE"));
        log.gravar(
            t("MSG-24022022081211C #### FIM LOG, CHEGOU ATÉ O FINAL -------------------------------------------"),
            false, true);
        servicos.prepararNovaNF(nota);
        return true;
    }
    log.gravar(t("MSG-24022022081209 #### VAI ENVIAR NFE"));
    // The send page is shown before the chain starts, so its progress is visible while it runs.
    Muda_Pagina(nota, PaginaEnvio);
    // The chain prints the DANFE as its last step once the NF-e is authorised.
    if (EnviarNFeDFX(envio, nota.chaveVendaNFe, passos, log)) {
        log.gravar(t("MSG-24022022081210 #### ENVIOU NFE, INICIANDO IMPRESSÃO"));
        log.gravar(t("MSG-24022022081211 #### ENVIOU E IMPRIMIU NFE, LOG:") + envio.andamento.join(QLatin1Char('\n')),
            false, true);
    } else {
        // A failed send only goes to the log here; the saved NF stays as it is.
        log.gravar(t("MSG-24022022081211A #### EnviarNFeDFX Resultou FALSE, LOG:"));
        log.gravar(envio.andamento.join(QLatin1Char('\n')));
        log.gravar(
            t("MSG-24022022081211B #### FIM LOG, CHEGOU ATÉ O FINAL -------------------------------------------"),
            false, true);
    }
    // True even after a failed send: the result tells that the NF was saved, not that it was
    // authorised.
    return true;
}

bool Valida_Fechamento_E_Grava_Sem_Dialogo(NotaEntrada& nota, const QDate& hoje, const OpcoesGravacaoNF& opcoes)
{
    if (!Valida_Fechamento_NF(nota, semLog(), hoje, false))
        return false;
    // The empty callback means no mirror is opened, and the form is left as it was.
    return GravarNF(nota, false, semLog(), {}, opcoes);
}

QDate Hoje_No_Estado_Emitente(const NotaEntrada& nota)
{
    // Shortly after midnight at the workstation it can still be the previous day in the issuer's
    // state, and that day counts.
    return dfe::HoraNaUF(plataforma::agora(), UF_Empresa(nota)).date();
}

bool ServicosEmissaoNF::gravarNF(NotaEntrada& nota)
{
    return Valida_Fechamento_E_Grava(nota, m_envio, *this, Hoje_No_Estado_Emitente(nota),
        [](qint64 chave, qint64 cliente) { Imprime_EspelhoNF(QString::number(chave), cliente); });
}

QString ServicosEmissaoNF::gerenciadorNF(NotaEntrada&)
{
    return Abre_Gerenciador_NF_Modal();
}

bool ServicosEmissaoNF::cancelarNF(NotaEntrada& nota, qint64 chave)
{
    return Cancela_NF(nota, m_envio, chave);
}

bool ServicosEmissaoNF::editarClonarNF(NotaEntrada& nota, const QString& modo, qint64 chave)
{
    return Editar_Clonar_NFe(nota, *this, modo, chave);
}

qint64 ServicosEmissaoNF::recuperarPedido(NotaEntrada& nota)
{
    return Recuperar_Pedido(nota, *this);
}

void ServicosEmissaoNF::recuperarCupom(NotaEntrada& nota)
{
    Recuperar_Cupom_Fiscal(nota, *this);
}

void ServicosEmissaoNF::avisoCartaCorrecao()
{
    // The base class's notice is the fallback when the correction letter's own notice was not
    // opened.
    if (!Abre_Aviso_CCe())
        ServicosEntradaPadrao::avisoCartaCorrecao();
}

} // namespace pellurix::nfe
