/*
 * Asks the tax authority about one stored NF-e by its access key and brings the stored status into
 * line with the answer. The key and branch are read first, and a missing key or a missing branch
 * folder ends the work before anything is sent. The exchange and its error handling are handed as
 * callbacks to Consulta_Chave_NF, whose cStat and xMotivo are then logged and shown. Only a status
 * that differs from statusSistema reaches Alinha_Status_NF, with an extra step chosen by the kind
 * of status.
 */
#include "nfce/ConsultaNFe.h"

#include "nfce/AndamentoMemo.h"
#include "nfce/ServicosSefazNFCe.h"
#include "nfe/emission/CancelamentoNFe.h"
#include "nfe/emission/NotaSemEfeito.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/ConsultaChaveNF.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/logs/ArquivosTexto.h"
#include "shared/mensagens/ErroParaSuporte.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QDir>

namespace pellurix {

namespace {

constexpr int kTentativas = 3;
const QString kTituloChave = QStringLiteral("CONSULTA PELA CHAVE DA NF");

} // namespace

// False does not always mean failure: a consultation that was answered, but with the status
// already held, returns it too.
bool Consulta_NFe_Pela_Chave(QStringList& memo, int chaveVenda, const QString&, const QString& statusSistema)
{
    // The LEFT JOIN still gives the branch when the document has no VEN_NF row; the key is then
    // NULL and reads as empty text.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NF.CHAVE_NFE, VB.FILIAL FROM VEN_BASIC VB LEFT JOIN VEN_NF NF "
                                                "ON NF.CHAVE_TABELA = VB.CHAVE_TABELA WHERE VB.CHAVE_TABELA = ?"),
        { chaveVenda });
    QString chave;
    int filial = 0;
    if (q.next()) {
        chave = Chave_Acesso_Valida(q.value(0).toString());
        filial = q.value(1).toInt();
    }
    // The branch is padded to two digits, so branch 3 gives "XmlDestinatario_Filial03" and branch
    // 12 gives "XmlDestinatario_Filial12". With no row found it would be "00", but the empty key
    // returns before the folder is looked at.
    const QString pasta = sessao().sPastaSistema + QStringLiteral("NFe\\Log20\\XmlDestinatario_Filial")
        + QStringLiteral("%1").arg(filial, 2, 10, QLatin1Char('0'));
    if (chave.isEmpty()) {
        ExibeMsg(QStringLiteral("Não será possível fazer a consulta pela CHAVE da NF, pois o sistema não conseguiu "
                                "obter esta CHAVE no momento do envio da NF para a SEFAZ MSG-29012016165746||"),
            kTituloChave, MsgErro);
        return false;
    }
    if (!QDir(plataforma::caminhoLocal(pasta)).exists()) {
        ExibeMsg(QStringLiteral("Não será possível fazer a consulta pela CHAVE da NF, pois o sistema não conseguiu "
                                "encontrar o local de destino \"")
                + plataforma::caminhoExibido(pasta) + QStringLiteral("\"do XML Destinatário MSG-30052016223351||"),
            kTituloChave, MsgErro);
        return false;
    }
    // Cleared only after both checks pass, so a refused consultation leaves the caller's earlier
    // lines in place.
    memo.clear();
    Registra_Andamento_Memo(QStringLiteral("Executando consulta pela CHAVE DA NF, CHAVE: ") + chave, memo);

    ConsultaChaveNF consulta;
    consulta.tentativas = kTentativas;
    consulta.trocar = [&chave](QString& resposta) {
        const QString cnpj = Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"));
        servicosSefazNFCe().consultar(chave, QString(), cnpj, QString(), resposta);
        return TrocaConsultaNF::Respondida;
    };
    consulta.aoErro = [&chave, &memo](const std::exception& e) {
        const QString erro = textoDoErro(e);
        // An access violation gets the same return value as other errors, but without progress
        // lines or an error box.
        if (E_Access_Violation(erro))
            return true;
        Registra_Andamento_Memo(
            QStringLiteral("|GERENCIADOR|- Ocorreu o seguinte erro ao tentar consultar NF pela CHAVE:") + chave, memo);
        Registra_Andamento_Memo(QStringLiteral("|GERENCIADOR|") + erro, memo);
        ExibeErroSuporte(erro, QStringLiteral("MSG-30012016080947"), QStringLiteral("BtnConsultarNFeClickClick"),
            QStringLiteral("ERRO CONSULTANDO NF PELA CHAVE"), MsgErro);
        return true;
    };
    const RespostaConsultaChaveNF resposta = Consulta_Chave_NF(consulta);
    if (!resposta.respondida)
        return false;

    // These are references into resposta, and the lambdas below capture status by reference, so
    // resposta must stay alive until the end.
    const QString& status = resposta.cStat;
    const QString& motivo = resposta.xMotivo;
    QString amigavel;
    Mensagem_Status_Sefaz(motivo, status, amigavel);
    Registra_Andamento_Memo(
        QStringLiteral("|GERENCIADOR|- Status obtido através da consulta pela CHAVE:") + status, memo);
    Registra_Andamento_Memo(
        QStringLiteral("|GERENCIADOR|- MOTIVO ORIGINAL obtido através da consulta pela CHAVE:") + motivo, memo);
    Registra_Andamento_Memo(QStringLiteral("|GERENCIADOR|- MOTIVO PERSONALIZADO :") + amigavel, memo);
    ExibeMsg(QStringLiteral("Status: [") + status + QStringLiteral("]|Motivo: [") + motivo
            + QStringLiteral("]|MSG-30012016082031||") + (amigavel.isEmpty() ? QString() : amigavel + QLatin1Char('|')),
        QStringLiteral("CONSULTA SIMPLES PELA CHAVE DA NF"), MsgInformacao);
    Registra_Andamento_Memo(QStringLiteral("|GERENCIADOR|- CONCLUÍDO a consulta pela CHAVE da NF"), memo);

    // The result was already shown above, so a stored "100" answered with "100" is told to the
    // user but writes nothing.
    if (status.isEmpty() || status == statusSistema)
        return false;
    // An authorisation is stored plainly; a denial gives the goods back with it.
    if (Status_Autorizada_Sefaz(status))
        return Alinha_Status_NF(chaveVenda, status);
    // Authorised statuses have left by now, so what passes this test is cancelled.
    if (!Status_Cancelada_Sefaz(status))
        return Alinha_Status_NF(chaveVenda, status, [&] { nfe::Grava_Status_Consultado_NF(chaveVenda, status); });
    // Cancelled at the authority: the document is marked cancelled with the status, as its cancellation marks it.
    return Alinha_Status_NF(chaveVenda, status, [&] {
        QString pedido;
        nfe::Marca_NF_Cancelada(chaveVenda, status, pedido);
        // Only the text "0" skips the stock notice; an empty pedido would still call it.
        if (pedido.trimmed() != QLatin1String("0"))
            nfe::Avisa_Estoque_Do_Pedido(pedido);
    });
}

} // namespace pellurix
