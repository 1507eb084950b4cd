/*
 * Runs the fiscal printer's menu commands: a command asks the user what it needs, sends the order
 * to the ECF and tells or audits the outcome. Registra_Comandos_Fiscais ties the commands to "#"
 * targets of the menu table. The fiscal-memory reading also needs a date-range function, kept in a
 * shared static, and its target is registered while that function is set. Rights are split: some
 * routines check them here, while Reducao_Z leaves its action code to its menu row.
 */
#include "shell/menu/forms/ComandosFiscais.h"

#include "devices/ImpressoraFiscal.h"
#include "devices/forms/EscolhaTruncamento.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "shared/mensagens/EstadoInterface.h"

namespace pellurix {

namespace {
// Holds the installed date-range function. It is empty until Define_Pede_Intervalo_Datas sets it,
// so callers test it before calling.
std::function<QString()>& pedeIntervalo()
{
    static std::function<QString()> f;
    return f;
}

// Writes the audit line of a reading in a transaction of its own; a failing commit is told with the
// title given ("" for none) and nothing is kept.
void auditarLeitura(
    const QString& historico, const QString& tituloErro, const QString& origem = QStringLiteral("Menu fiscal"))
{
    try {
        UnidadeDeTrabalho unidade(origem);
        Auditoria_Sistema(QStringLiteral("I"), historico, unidade);
        // The audit line is kept only if this commit is reached; an AbortoSilencioso ends the
        // attempt without a message, other standard exceptions are shown.
        unidade.commit();
    } catch (const AbortoSilencioso&) {
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), tituloErro, MsgErro);
    }
}

// Cancelling and typing only blanks both come back as an empty text, so callers need one test. The
// cancel flag is shared interface state and is read right after the dialog, before another box can
// change it.
QString pedirTexto(const QString& titulo, const QString& prompt, int maximo)
{
    QString resposta;
    Exibe_DialogoBox(titulo, prompt, QString(), maximo, QString(), false, false, QString(), resposta);
    return estadoInterface().bDialogoCancelado ? QString() : resposta.trimmed();
}
} // namespace

void Leitura_X()
{
    // The short circuit keeps the port from being opened when no fiscal printer is configured.
    if (!Impressora_Fiscal_Configurada() || !ECF_AbrePorta())
        return;
    if (!Verifica_Acesso(QStringLiteral("CF_LEITU_X"), true))
        return;
    // The audit line follows a reading the printer accepted; a refused one leaves no record.
    if (ECF_LeituraX())
        auditarLeitura(QStringLiteral("EMITIU A LEITURA X"), QStringLiteral("ERRO LEITURA X"));
}

// Does not check CF_REDUC_Z itself: the menu row does that before it gets here, so a new caller
// must check it first.
void Reducao_Z()
{
    const int resposta = ExibeMsg(QStringLiteral("#*DEFAULT=NAO*#ATENÇÃO !!! Você está prestes a emitir uma   R E D U "
                                                 "Ç Ã O   Z,|se você confirmar esta operação, não será mais "
                                                 "possível emitir |nenhum cupom fiscal hoje, somente depois das 00:00 "
                                                 "horas.||Você confirma assim mesmo emitir uma "
                                                 "REDUÇÃO Z AGORA ?"),
        QStringLiteral("R E D U Ç Ã O   Z   -   A T E N Ç Ã O !!!"), MsgPergunta);
    // Closing the box is no confirmation: the day's fiscal sales end with it.
    if (resposta != RespSim)
        return;
    // The printer first (it may tell a refusal), then its audit line in a transaction of its own.
    if (ECF_ReducaoZ())
        auditarLeitura(QStringLiteral("EMITIU A REDUÇÃO Z"), QString(), QStringLiteral("Reducao Z"));
}

void Leitura_Memoria_Fiscal()
{
    if (!pedeIntervalo())
        return;
    const QString intervalo = pedeIntervalo()();
    // A lone "|" means both dates were left blank and counts as a cancel. With one date, as in
    // "010124|", the text passes here and is refused with a message below.
    if (intervalo.isEmpty() || intervalo == QLatin1String("|"))
        return;
    const QString titulo = QStringLiteral("LEITURA DA MEMÓRIA FISCAL");
    if (ExibeMsg(QStringLiteral("Deseja emitir a leitura da memória fiscal?"), titulo, MsgPergunta) != RespSim)
        return;
    // "010124|310124" gives "010124" as the initial and "310124" as the final date; a missing
    // section comes back empty.
    const QString inicial = intervalo.section(QLatin1Char('|'), 0, 0).trimmed();
    const QString final = intervalo.section(QLatin1Char('|'), 1, 1).trimmed();
    if (inicial.isEmpty() || final.isEmpty()) {
        ExibeMsg(QStringLiteral("A data inicial e a data final devem ser informadas."), titulo, MsgErro);
        return;
    }
    if (ECF_LeituraMemoriaFiscal(inicial, final))
        ExibeMsg(QStringLiteral("O relatório fiscal foi emitido com sucesso."), titulo, MsgInformacao);
    else
        ExibeMsg(QStringLiteral("Erro na emissão da \"Leitura de Memoria Fiscal\"."), titulo, MsgErro);
}

void Truncamento_Arredondamento()
{
    // A negative choice means none was made, 0 is truncation and any other value is treated as
    // rounding.
    const int escolha = Escolhe_Truncamento_Arredondamento();
    if (escolha < 0)
        return;
    const QString titulo = QStringLiteral("TRUNCAMENTO / ARREDONDAMENTO");
    const bool truncar = escolha == 0;
    if (ExibeMsg(truncar ? QStringLiteral("Confirma o truncamento da impressora fiscal ?")
                         : QStringLiteral("Confirma o arredondamento da impressora fiscal ?"),
            titulo, MsgPergunta)
        != RespSim)
        return;
    if (ECF_ProgramaTruncamento(escolha))
        ExibeMsg(truncar ? QStringLiteral("O truncamento foi configurado com sucesso.")
                         : QStringLiteral("O arredondamento foi configurado com sucesso."),
            titulo, MsgInformacao);
}

void Cadastra_Forma_Pagamento_ECF()
{
    const QString titulo = QStringLiteral("PROGRAMAR FORMA DE PAGAMENTO");
    // The menu row has no action code, so this test is what limits the command to a principal
    // user.
    if (!Verifica_Usuario_Principal(sessao().iCodigoUsuario)) {
        ExibeMsg(
            QStringLiteral("Somente usuário com status principal tem acesso para programar forma de pagamento no ECF."),
            titulo, MsgErro);
        return;
    }
    const QString descricao = pedirTexto(QStringLiteral("Cadastrar Forma de Pagamento"),
        QStringLiteral("Digite a descrição da forma de pagamento:"), 16);
    if (descricao.isEmpty())
        return;
    // Programming the printer cannot be undone: a box closed without an answer programs nothing.
    const int resposta = ExibeMsg(QStringLiteral("Forma de pagamento vinculada ao TEF?"), titulo, MsgPergunta);
    // Three outcomes: "Sim" programs a form linked to TEF, "Não" an unlinked one, and anything
    // else leaves the printer untouched.
    if (resposta != RespSim && resposta != RespNao)
        return;
    if (ECF_ProgramaFormaPagamento(descricao, resposta == RespSim))
        ExibeMsg(QStringLiteral("Forma de Pagamento cadastrada com sucesso."),
            QStringLiteral("CADASTRAMENTO FORMA DE PAGAMENTO"), MsgInformacao);
}

void Cadastra_Aliquota_ECF()
{
    if (!Verifica_Usuario_Principal(sessao().iCodigoUsuario)) {
        ExibeMsg(QStringLiteral("Somente usuário com status principal tem acesso para programar alíquota."),
            QStringLiteral("PROGRAMAR ALÍQUOTA"), MsgErro);
        return;
    }
    // The sample T011700 fills exactly the 7 characters allowed.
    const QString aliquota = pedirTexto(
        QStringLiteral("Cadastrar alíquota"), QStringLiteral("Digite o índice + alíquota : Ex : T011700 :"), 7);
    if (aliquota.isEmpty())
        return;
    if (ECF_ProgramaAliquota(aliquota))
        ExibeMsg(QStringLiteral("Alíquota cadastrada com sucesso."), QStringLiteral("CADASTRAMENTO DE ALÍQUOTA"),
            MsgInformacao);
}

void Abre_Gaveta()
{
    ECF_AcionaGaveta();
}

// Setting a function makes the fiscal-memory row available; passing an empty one removes the
// target, which disables the row again.
void Define_Pede_Intervalo_Datas(std::function<QString()> pede)
{
    pedeIntervalo() = std::move(pede);
    if (pedeIntervalo())
        Registra_Alvo_Menu(QStringLiteral("#MEMORIA_FISCAL"), [](const ComandoMenu&) { Leitura_Memoria_Fiscal(); });
    else
        Remove_Alvo_Menu(QStringLiteral("#MEMORIA_FISCAL"));
}

void Registra_Comandos_Fiscais()
{
    Registra_Alvo_Menu(QStringLiteral("#LEITURA_X"), [](const ComandoMenu&) { Leitura_X(); });
    Registra_Alvo_Menu(QStringLiteral("#REDUCAO_Z"), [](const ComandoMenu&) { Reducao_Z(); });
    Registra_Alvo_Menu(QStringLiteral("#TRUNCAMENTO"), [](const ComandoMenu&) { Truncamento_Arredondamento(); });
    Registra_Alvo_Menu(
        QStringLiteral("#FORMA_PAGAMENTO_ECF"), [](const ComandoMenu&) { Cadastra_Forma_Pagamento_ECF(); });
    Registra_Alvo_Menu(QStringLiteral("#ALIQUOTA_ECF"), [](const ComandoMenu&) { Cadastra_Aliquota_ECF(); });
    Registra_Alvo_Menu(QStringLiteral("#GAVETA"), [](const ComandoMenu&) { Abre_Gaveta(); });
    // The argument is passed by value, so the stored function is copied before the same static is
    // assigned again. Without one, "#MEMORIA_FISCAL" stays unregistered.
    if (pedeIntervalo())
        Define_Pede_Intervalo_Datas(pedeIntervalo());
}

} // namespace pellurix
