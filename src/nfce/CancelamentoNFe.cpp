/*
 * Cancels an NF-e from its stored XML, in two stages. The first gathers and checks: the document's
 * key and branch lead to the XML, which gives what the event needs, and the user confirms and
 * justifies; each way out of it returns false with nothing sent. The second records the attempt,
 * sends the event, reads the answer and, if it was registered, marks the note here. An error in
 * sending goes on to the caller after a memo line.
 */
#include "nfce/CancelamentoNFe.h"

#include "nfce/AndamentoMemo.h"
#include "nfce/ServicosSefazNFCe.h"
#include "nfe/emission/CancelamentoNFe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/CancelamentoEnviado.h"
#include "shared/fiscal/CancelamentoXmlNFe.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QFile>

namespace pellurix {

namespace {

const QString kTituloCancelamento = QStringLiteral("CANCELAMENTO DE NFS");

// Throws Erro with the path and the system's reason when the file cannot be opened, which
// Cancela_NFe turns into a message. The bytes are read as UTF-8.
QString lerArquivo(const QString& caminho)
{
    QFile f(plataforma::caminhoLocal(caminho));
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(
            QStringLiteral("Não foi possível ler o arquivo ") + caminho + QStringLiteral(": ") + f.errorString());
    return QString::fromUtf8(f.readAll());
}

} // namespace

bool Cancela_NFe(int chaveVenda, QStringList& memo)
{
    // The caller's earlier lines are dropped, and a return before the sending stage leaves the
    // memo empty.
    memo.clear();
    // The LEFT JOIN still gives the branch when the document has no VEN_NF row, the key then being
    // empty. With no document at all, the search below gets an empty key and branch 0.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NF.CHAVE_NFE, VB.FILIAL FROM VEN_BASIC VB LEFT JOIN VEN_NF NF "
                                                "ON NF.CHAVE_TABELA = VB.CHAVE_TABELA WHERE VB.CHAVE_TABELA = ?"),
        { chaveVenda });
    QString chaveDocumento;
    int filial = 0;
    if (q.next()) {
        chaveDocumento = q.value(0).toString().trimmed();
        filial = q.value(1).toInt();
    }
    const QString arquivo = Escolhe_XML_Cancelamento_NFe(chaveDocumento, filial);
    if (arquivo.isEmpty())
        return false;
    QString xml;
    try {
        xml = lerArquivo(arquivo);
    } catch (const Erro& e) {
        ExibeMsg(e.mensagem(), kTituloCancelamento, MsgErro);
        return false;
    }
    const QString chave = Valor_Entre_Marcadores(
        xml, QStringLiteral("<infProt"), QStringLiteral("</infProt>"), QStringLiteral("chNFe"));
    // The protocol group carries its version as an attribute: sought by its opening, not as a bare tag.
    const QString protocolo = Valor_Entre_Marcadores(
        xml, QStringLiteral("<protNFe"), QStringLiteral("</protNFe>"), QStringLiteral("nProt"));
    if (!Confirma_Cancelamento_No_Prazo(xml))
        return false;

    QString justificativa = QStringLiteral("HÁ ERROS DE DIGITAÇÃO NA NF:");
    Exibe_DialogoBox(QStringLiteral("JUSTIFICATIVA DO CANCELAMENTO DA NF-E"),
        QStringLiteral("Digite uma justificativa (Mínimo de 15 caracteres):"), justificativa, 60, QString(), false,
        false, QString(), justificativa);
    // Leaving the dialog sends nothing: its initial text is long enough to pass for a justification.
    if (estadoInterface().bDialogoCancelado)
        return false;
    // Counted without the outer spaces, so padding does not help: 14 characters are refused, 15
    // pass.
    if (justificativa.trimmed().size() < 15) {
        ExibeMsg(QStringLiteral("ERRO! Justificativa tem que ter pelo menos 15 caracteres"),
            QStringLiteral("ERRO JUSTIFICATIVA"), MsgErro);
        return false;
    }
    const QString momento = plataforma::agora().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
    // The justification has passed its length check by now, so in practice this stops an XML that
    // gave no key or no protocol.
    if (chave.isEmpty() || protocolo.isEmpty() || justificativa.isEmpty() || momento.isEmpty()) {
        ExibeMsg(QStringLiteral("Todos os dados da NF-e tem que ser informados"),
            QStringLiteral("ERRO DADOS DE CANCELAMENTO NF-E"), MsgErro);
        return false;
    }

    // Tells what the authority did, not whether the database followed: it turns true before the
    // marking is tried.
    bool cancelada = false;
    try {
        Registra_Andamento_Memo(QStringLiteral("- Enviando solicitação de cancelamento da NF-e..."), memo);
        // Known before it leaves: an answer the database never stores is looked for by the key later.
        Registra_Cancelamento_Enviado(chaveVenda);
        QString resposta;
        // The event is the issuing branch's: its CNPJ is the one in the note's key.
        servicosSefazNFCe().cancelar(QStringLiteral("1"), chave, protocolo, justificativa,
            Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), QString::number(filial)),
            QStringLiteral("NFE"), resposta);
        // Sought without the closing bracket, as the group may carry an Id attribute. Reading
        // inside it matters: the batch has a cStat and xMotivo of its own outside, which say
        // nothing of whether this event was registered.
        const QString infEvento = QStringLiteral("<infEvento");
        const QString fimInfEvento = QStringLiteral("</infEvento>");
        const QString motivo = Valor_Entre_Marcadores(resposta, infEvento, fimInfEvento, QStringLiteral("xMotivo"));
        const QString status = Valor_Entre_Marcadores(resposta, infEvento, fimInfEvento, QStringLiteral("cStat"));
        for (const QString& texto : Linhas_Andamento_Cancelamento_NFe(xml, resposta))
            Registra_Andamento_Memo(texto, memo);
        // With 135 the note is marked and the answer is true. With 573, say, nothing is marked,
        // the record of the sent event stays, and the status is still shown below.
        if (status == QLatin1String("135") || status == QLatin1String("155")) {
            cancelada = true;
            // A failure to mark is handled here, apart from the outer catch, because the event is
            // already registered: the user is told, or nothing is said for a silent abort, and the
            // method still returns true.
            try {
                // Marked as the NF-e manager marks it: the stock back, and the receivables the note took over from
                // its orders theirs again.
                QString pedido;
                nfe::Marca_NF_Cancelada(chaveVenda, status, pedido);
                // Must follow the marking: if that throws, this is skipped and the record of the
                // sent event remains.
                Esquece_Cancelamento_Enviado(chaveVenda);
                // The marking fills in pedido, and "0" is the value that skips the stock notice.
                if (pedido.trimmed() != QLatin1String("0"))
                    nfe::Avisa_Estoque_Do_Pedido(pedido);
            } catch (const AbortoSilencioso&) {
            } catch (const std::exception& e) {
                ExibeMsg(textoDoErro(e)
                        + QStringLiteral("|A Transação será cancelada , Não foi possível marcar esta NF como "
                                         "cancelada, de quaquer forma, a mesma foi cancelada com sucesso"),
                    QStringLiteral("CANCELAMENTO DE NF"), MsgErro);
            }
        }
        Mostra_Retorno_Cancelamento_NFe(
            status, motivo, QStringLiteral("NF já fo cancelada anteriormente, não é possível cancelar duas vezes."));
    } catch (const std::exception& e) {
        // The exception is rethrown, so the caller gets no true or false and must handle it; the
        // memo keeps the reason.
        memo << QStringLiteral("- ") + textoDoErro(e);
        throw;
    }
    return cancelada;
}

} // namespace pellurix
