#include "nfce/ConsultaNFCe.h"
#include "nfce/FluxoNFCe.h"
#include "nfce/FluxoNFCeInterno.h"
#include "nfce/SalvaDadosNFCe.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>
#include <utility>

// The notes of a sale whose outcome is not known or not stored: marked at the end of a run, settled before the sale
// is issued again.
namespace pellurix {

using namespace fluxo_nfce;

// A run that ends with a send unanswered leaves that note "103" (outcome unknown): nothing issues the sale again
// before its key is consulted.
void FluxoNFCe::guardarResultadoIncerto()
{
    const int chave = std::exchange(m_chaveIncerta, 0);
    if (chave <= 0)
        return;
    semFalha([&] {
        UnidadeDeTrabalho u(QStringLiteral("NFCE COM RESULTADO DESCONHECIDO"));
        Grava_Status_NF(u, QStringLiteral("103"),
            Condicao(QStringLiteral("WHERE CHAVE_TABELA = ? AND COALESCE(STATUS_NF, '') = '' AND "
                                    "COALESCE(NFE_ENVIADA, '') NOT IN ('A', 'X')"),
                { chave }));
        u.commit();
        gravaLog(QStringLiteral("Resultado do envio desconhecido: a NFC-e ficou com o status 103 até ser consultada "
                                "pela chave."));
    });
}

// The notes of this sale whose last send went unanswered ("103"), or whose authorisation was never stored, are settled
// before another is cloned: from the note's file when it holds the protocol, else asked about by key. Authorised:
// stored, and nothing more is issued (true). Unknown there: the way is free. Still
// unknown (no answer): nothing is issued, unless the branch works in contingency, where the note is abandoned to be
// cancelled or voided later.
bool FluxoNFCe::notasIncertasDoPedido()
{
    struct Nota {
        int chave;
        QString numero, chaveAcesso, status;
    };
    QList<Nota> notas;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT N.CHAVE_TABELA, N.NR_NF, VN.CHAVE_NFE, VN.STATUS_NF FROM VEN_BASIC P JOIN VEN_BASIC N "
                       "ON N.ORIGEM_DOC = P.NR_PED_ORC_OS AND N.TIPO_DOC = 'NFC' JOIN VEN_NF VN ON VN.CHAVE_TABELA = "
                       "N.CHAVE_TABELA WHERE P.CHAVE_TABELA = ? AND COALESCE(VN.STATUS_NF, '') IN ('', '103') AND "
                       "COALESCE(VN.CHAVE_NFE, '') <> '' AND COALESCE(VN.NFE_ENVIADA, '') NOT IN ('A', 'X') "
                       "ORDER BY N.CHAVE_TABELA"),
        { m_chavePedido });
    while (q.next())
        notas << Nota { q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
            q.value(3).toString().trimmed() };
    // The run stops here, told in the log and in a box.
    const auto parar = [&](const QString& linha, const QString& texto, const QString& titulo, TipoMsg tipo) {
        gravaLog(linha);
        ExibeMsg(texto, titulo, tipo);
        return true;
    };
    const auto jaAutorizada = [&](const Nota& n) {
        return parar(QStringLiteral("A NFC-e ") + n.numero + QStringLiteral(" foi autorizada: nada emitido de novo."),
            QStringLiteral("A NFC-e número ") + n.numero
                + QStringLiteral(" desta venda FOI AUTORIZADA pela SEFAZ (a resposta do envio não havia chegado ou não "
                                 "fora gravada) e agora está gravada.||Nenhuma outra NFC-e foi emitida para esta "
                                 "venda."),
            QStringLiteral("NFC-e já autorizada"), MsgInformacao);
    };
    for (const Nota& n : notas) {
        // An authorisation whose storing failed: stored now from the note's file.
        if (Conclui_NFCe_Pelo_Arquivo(n.chave))
            return jaAutorizada(n);
        if (n.status != QStringLiteral("103"))
            continue;
        gravaLog(QStringLiteral("A NFC-e ") + n.numero
            + QStringLiteral(" desta venda teve um envio sem resposta: "
                             "consultando pela chave ")
            + n.chaveAcesso);
        QString resposta;
        Consulta_NFCe_Pela_Chave(n.chaveAcesso, n.chave, resposta, QStringLiteral("103"), false);
        const QString status
            = Consulta_Valor_SQL(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { n.chave })
                  .toString()
                  .trimmed();
        if (status == QStringLiteral("100") || status == QStringLiteral("150"))
            return jaAutorizada(n);
        if (status.isEmpty()) {
            // Not at the authority: left for the next note of the sale, its number voided by its key later.
            marcarAbandonada(n.chave);
            continue;
        }
        if (status != QStringLiteral("103"))
            continue; // settled otherwise (rejected, cancelled): the way is free
        if (contingenciaPermitida()) {
            marcarAbandonada(n.chave);
            continue;
        }
        return parar(QStringLiteral("A SEFAZ não respondeu sobre a NFC-e ") + n.numero + QStringLiteral(": nada emitido."),
            QStringLiteral("Não foi possível saber se a NFC-e número ") + n.numero
                + QStringLiteral(" desta venda foi autorizada: a SEFAZ não respondeu à consulta.||Para não emitir a "
                                 "mesma venda duas vezes, nada foi emitido agora. Tente de novo quando a SEFAZ "
                                 "responder, ou consulte a NFC-e no Gerenciador de NFC-e."),
            QStringLiteral("Resultado do envio desconhecido"), MsgAviso);
    }
    return false;
}

} // namespace pellurix
