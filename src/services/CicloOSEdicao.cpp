/*
 * Carries out the edit and delete actions on a stored service order and opens two related screens.
 * Editing takes two calls: Alterar_OS picks the order, checks it and marks it as in edition, then
 * Recupera_OS_Para_Edicao loads the document for the key it returned. Checks and questions come
 * before the database work, which runs inside Executa_Acao_OS, so no unit of work waits for an
 * answer. The order's state is held in the database, in its status and EM_EDICAO flag, and can
 * change between the reading and the writing.
 */
#include "services/CargaOS.h"
#include "services/CicloOS.h"
#include "services/RestricoesOS.h"
#include "services/SituacaoOS.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/ini/IniLocal.h"
#include "shared/seguranca/Acesso.h"

namespace pellurix {

namespace {
const QString kTituloEdicao = QStringLiteral("EDIÇÃO O.S.");

// Anything other than an explicit yes, such as closing the box, counts as a refusal.
bool confirma(const QString& texto, const QString& titulo)
{
    return ExibeMsg(texto, titulo, MsgPergunta) == RespSim;
}
} // namespace

int Alterar_OS(const EscolheOS& escolhe)
{
    if (!Verifica_Acesso(QStringLiteral("OS_ALT"), true))
        return 0;
    const int chave = escolhe(kStatusAbertaOS);
    if (chave == 0)
        return 0;
    const SituacaoOS os = Le_Situacao_OS(chave, true);
    // An order outside the open status is refused unless the installation setting allows editing
    // in any status; the setting is only consulted when the status differs.
    if (os.status != kStatusAbertaOS && !Altera_OS_Em_Qualquer_Status()) {
        const RecusaOS recusa
            = Recusa_Status_OS(os.status, QStringLiteral("Edição"), QStringLiteral("edição"), kStatusAbertaOS);
        ExibeMsg(recusa.mensagem(), recusa.titulo(), recusa.tipo());
        return 0;
    }
    const QString emEdicaoJa
        = QStringLiteral("Esta Ordem de Serviço já esta em Edição! |Deseja Edita-la assim mesmo? ");
    // The flag was read before this point, so the update repeats the test on 'N' in its where
    // clause. If two workstations both read "N", the first update changes one row and the second
    // changes none; that zero leads to the same question as a flag already read as "S". A failed
    // unit returns 0 before the count is looked at.
    if (os.emEdicao == QLatin1String("N")) {
        int tomadas = 0;
        if (!Executa_Acao_OS(QStringLiteral("ERRO GRAVAR O.S."), [&](TDescTransacao& transacao) {
                tomadas = Altera_Se_Na_Situacao(QStringLiteral("update VEN_BASIC set EM_EDICAO = 'S' where "
                                                               "CHAVE_TABELA = ? and EM_EDICAO = 'N'"),
                    { chave }, transacao);
            }))
            return 0;
        // Another workstation opened it for editing in the meantime.
        if (tomadas == 0 && !confirma(emEdicaoJa, kTituloEdicao))
            return 0;
    } else if (os.emEdicao == QLatin1String("S") && !confirma(emEdicaoJa, kTituloEdicao)) {
        return 0;
    }
    return chave;
}

// Loads first and audits afterwards, so a key that is not found leaves no audit line. If the audit
// line cannot be written, the document already loaded is dropped and nothing is returned: no order
// is handed over for editing unrecorded.
std::optional<DocumentoOS> Recupera_OS_Para_Edicao(int chave)
{
    const QString titulo = QStringLiteral("ERRO AO RECUPERAR");
    std::optional<DocumentoOS> documento = Carrega_Documento_OS(chave);
    if (!documento) {
        ExibeMsg(QStringLiteral("Não encontrado Documento de número ") + QString::number(chave), titulo, MsgErro);
        return std::nullopt;
    }
    const SituacaoOS os = Le_Situacao_OS(chave, false);
    if (!Executa_Acao_OS(titulo, [&](TDescTransacao& transacao) {
            Auditoria_Sistema(QStringLiteral("I"), Historico_Acao_OS(QStringLiteral("RECUPEROU"), os), transacao);
        }))
        return std::nullopt;
    return documento;
}

// The order is picked before the installation setting and the user's right are checked, unlike in
// Alterar_OS, where the right comes first. Each refusal or negative answer ends the action with
// nothing written.
bool Excluir_OS(const EscolheOS& escolhe)
{
    const int chave = escolhe(kStatusAbertaOS);
    if (chave == 0)
        return false;
    if (!Permite_Excluir_OS()) {
        ExibeMsg(QStringLiteral("A pedido do cliente/usuário, não é mais possível excluir O.S.|Se esta O.S. não é "
                                "mais necessária, ZERE os valores da mesma, e|coloque uma OBS no nome do cliente "
                                "tomador do serviço."),
            QStringLiteral("Excluir OS"), MsgAviso);
        return false;
    }
    if (!Verifica_Acesso(QStringLiteral("OS_EXC"), true))
        return false;
    const SituacaoOS os = Le_Situacao_OS(chave, true);
    const auto recusaStatus = [](const QString& status) {
        return Recusa_Status_OS(status, QStringLiteral("Exclusão"), QStringLiteral("exclusão"), kStatusAbertaOS);
    };
    if (os.status != kStatusAbertaOS) {
        const RecusaOS recusa = recusaStatus(os.status);
        ExibeMsg(recusa.mensagem(), recusa.titulo(), recusa.tipo());
        return false;
    }
    if (os.emEdicao == QLatin1String("S")
        && !confirma(
            QStringLiteral("Esta Ordem de Serviço já esta em Edição! |Deseja Exclui-la assim mesmo? "), kTituloEdicao))
        return false;
    // A quotation needs only its own confirmation. For any other type the branch is checked as
    // well, and only after a yes, because the || stops at the first condition that holds.
    if (os.tipo == kTipoOrcamentoOS) {
        if (!confirma(
                QStringLiteral("Deseja realmente excluir o Orçamento de O.S.|número ") + os.numero + QLatin1Char('?'),
                QStringLiteral("EXCLUIR ORÇAMENTO")))
            return false;
    } else if (!confirma(QStringLiteral("Deseja realmente excluir|a O.S. número ") + os.numero + QLatin1Char('?'),
                   QStringLiteral("EXCLUIR"))
        || !Valida_Filial_Lancamento(os.filial)) {
        return false;
    }
    // The audit line and all deletions share this one unit, and its result is the function's
    // answer.
    return Executa_Acao_OS(QStringLiteral("ERRO EXCLUIR DOC."), [&](TDescTransacao& transacao) {
        // Takes the row first, by its door: an order closed meanwhile elsewhere is not deleted.
        Trava_OS(chave, MudancaVenda::Excluir, os, transacao);
        Auditoria_Sistema(QStringLiteral("E"),
            QStringLiteral("EXCLUIU O.S./OSO ") + os.numero + QStringLiteral(" - NOME : ") + os.cliente, transacao);
        // Receivables and pre-dated cheques point to the order through CHAVE_TABELA_VENDA, while
        // the order's own tables use CHAVE_TABELA; hence two conditions with the same key.
        const Condicao daVenda(QStringLiteral("where CHAVE_TABELA_VENDA = ?"), { chave });
        Exclui_Duplicatas_Receber(QStringLiteral("DUP_REC"), daVenda, transacao);
        ExcluiRegistro(QStringLiteral("CHEQ_PRE"), daVenda, transacao);
        // Every row of the order goes with it: none is left pointing at a key that no longer exists.
        const Condicao daOS(QStringLiteral("where CHAVE_TABELA = ?"), { chave });
        // The header row in VEN_BASIC goes last, after the lines, payments and client data that
        // share its key. A new table keyed by the order belongs in this list, ahead of it.
        for (const char* tabela : { "VEN_SERV", "VEN_ITENS", "VEN_PLANO", "VEN_ORCA", "VEN_BASIC" })
            ExcluiRegistro(QString::fromLatin1(tabela), daOS, transacao);
    });
}

void Contas_Receber_OS()
{
    if (Verifica_Acesso(QStringLiteral("DPR_CONS"), true))
        Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_DupReceb"), {}, {} });
}

void Gerenciar_NFCe_OS()
{
    if (!Verifica_Acesso(QStringLiteral("PED_CONS_PED_P"), true))
        return;
    const QString gerenciador = QStringLiteral("TF_NFc000_Gerenciador");
    // The NFC-e manager belongs to its subsystem, which registers it when it is part of the installation.
    if (Formulario_Consulta_Registrado(gerenciador))
        Abre_Consulta(PedidoConsulta { gerenciador, {}, {} });
    else
        ExibeMsg(QStringLiteral("Esta função ainda não está disponível nesta instalação."), QStringLiteral("O.S."),
            MsgInformacao);
}

} // namespace pellurix
