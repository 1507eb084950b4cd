/*
 * Asks about an NF-e by its access key in a bounded number of attempts, reads status, reason and
 * key out of the reply, and writes them on the stored VEN_NF row. The exchange itself, the cancel
 * flag and the telling of errors come in as callbacks, so the loop knows nothing of the transport.
 * Asking and storing are separate steps that the caller joins. Status_Da_Nota guards both storing
 * paths, so an answer about the request does not overwrite the status of a note.
 */
#include "shared/fiscal/ConsultaChaveNF.h"

#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

namespace {

// The element's own tag is matched whole, so it must carry no attributes. The outer markers come
// from the caller and may be left open, as "<infProt", to accept a tag that has them.
QString valor(const QString& xml, const QString& externo, const QString& fimExterno, const QString& elemento)
{
    QString v;
    Extrai_Texto_Entre_Duplo(externo, fimExterno, QLatin1Char('<') + elemento + QLatin1Char('>'),
        QStringLiteral("</") + elemento + QLatin1Char('>'), xml, v);
    return v.trimmed();
}

} // namespace

QString Chave_Acesso_Valida(const QString& texto)
{
    const QString k = texto.trimmed();
    if (k.size() != 44)
        return {};
    for (qsizetype i = 0; i < k.size(); ++i) {
        const QChar c = k.at(i);
        // Indexes 6 to 17 are the first twelve characters of the CNPJ inside the key, which may be
        // capital letters; its two check digits at 18 and 19, like the rest, must be 0 to 9. A
        // lower-case letter rejects the key.
        const bool letraDoCNPJ = i >= 6 && i <= 17 && c >= u'A' && c <= u'Z';
        if (!(c >= u'0' && c <= u'9') && !letraDoCNPJ)
            return {};
    }
    return k;
}

namespace {

bool em(const QString& cStat, std::initializer_list<const char*> lista)
{
    const QString s = cStat.trimmed();
    for (const char* c : lista)
        if (s == QLatin1String(c))
            return true;
    return false;
}

} // namespace

bool Status_Autorizada_Sefaz(const QString& cStat)
{
    return em(cStat, { "100", "150" });
}

bool Status_Cancelada_Sefaz(const QString& cStat)
{
    return em(cStat, { "101", "135", "151", "155" });
}

bool Status_Da_Nota(const QString& cStat)
{
    return Status_Autorizada_Sefaz(cStat) || Status_Cancelada_Sefaz(cStat)
        || em(cStat, { "110", "205", "301", "302", "303" });
}

RespostaConsultaChaveNF Consulta_Chave_NF(const ConsultaChaveNF& consulta)
{
    RespostaConsultaChaveNF r;
    // A reply ends the loop through `respondida`; with `tentativas` at 0 or below no exchange is
    // made and the result stays unanswered.
    for (int tentativa = 0; tentativa < consulta.tentativas && !r.respondida; ++tentativa) {
        if (consulta.cancelado && consulta.cancelado())
            break;
        QString resposta;
        TrocaConsultaNF troca = TrocaConsultaNF::SemResposta;
        try {
            troca = consulta.trocar(resposta);
        } catch (const AbortoSilencioso&) {
            throw;
        } catch (const std::exception& e) {
            if (!consulta.aoErro)
                throw;
            if (!consulta.aoErro(e))
                break;
            // A retry after an error uses up one of the attempts, just as SemResposta does.
            continue;
        }
        if (troca == TrocaConsultaNF::Falhou)
            break;
        if (troca == TrocaConsultaNF::Respondida) {
            r.respondida = true;
            r.xml = resposta;
        }
    }
    if (!r.respondida)
        return r;
    const QString retorno = QStringLiteral("<retConsSitNFe");
    const QString fimRetorno = QStringLiteral("</retConsSitNFe>");
    r.cStat = valor(r.xml, retorno, fimRetorno, QStringLiteral("cStat"));
    r.xMotivo = valor(r.xml, retorno, fimRetorno, QStringLiteral("xMotivo"));
    // A malformed key becomes empty here, and Grava_Consulta_NF then leaves the stored key alone.
    r.chNFe = Chave_Acesso_Valida(
        valor(r.xml, QStringLiteral("<infProt"), QStringLiteral("</infProt"), QStringLiteral("chNFe")));
    return r;
}

void Grava_Consulta_NF(
    UnidadeDeTrabalho& unidade, int chaveTabela, const QString& status, const QString& chave, bool chaveSoSeVazia)
{
    // Status and key are written independently: a status that is refused here does not hold back
    // the key. Nothing is committed, which is left to the owner of the unit.
    if (Status_Da_Nota(status))
        Grava_Status_NF(unidade, chaveTabela, status);
    if (chave.isEmpty())
        return;
    if (chaveSoSeVazia)
        Executa_SQL_Comando(QStringLiteral("UPDATE VEN_NF SET CHAVE_NFE = ? WHERE (CHAVE_TABELA = ?) AND "
                                           "(CHAVE_NFE IS NULL OR CHAVE_NFE = '')"),
            unidade, { chave, chaveTabela });
    else
        Executa_SQL_Comando(
            QStringLiteral("UPDATE VEN_NF SET CHAVE_NFE = ? WHERE CHAVE_TABELA = ?"), unidade, { chave, chaveTabela });
}

// Makes no comparison itself: the caller must already have found that the two statuses differ,
// because the message is shown for any status of the note.
bool Alinha_Status_NF(int chaveTabela, const QString& status, const std::function<void()>& gravar)
{
    if (!Status_Da_Nota(status))
        return false;
    ExibeMsg(QString::fromUtf8("O Status da Nota na SEFAZ está diferente do sistema.|O sistema atualizará o status "
                               "em seguida para que fiquem iguais. |MSG-311221090755"),
        QStringLiteral("ATUALIZAR STATUS NF"), MsgInformacao);
    try {
        // `gravar` must open and commit its own unit, since none exists on this path. The default
        // path passes an empty key, so that only the status is written.
        if (gravar) {
            gravar();
        } else {
            UnidadeDeTrabalho unidade(QStringLiteral("Status da NF pela consulta"));
            Grava_Consulta_NF(unidade, chaveTabela, status, QString(), false);
            unidade.commit();
        }
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& e) {
        ExibeMsg(QStringLiteral("Erro!|") + textoDoErro(e) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ATUALIZANDO STATUS DA NF"), MsgErro);
        return false;
    }
    return true;
}

} // namespace pellurix
