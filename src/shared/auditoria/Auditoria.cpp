/*
 * Writes AUDITOR rows inside the caller's transaction, by a single-row path (audita) and a batch
 * path. Both demand an open transaction first, then read the audit switch, and only then draw keys
 * from the generator. The public single-row functions differ just in the wait window and in
 * whether a failed insert reaches the caller. The batch hands a row whose key is taken over to the
 * single-row path.
 */
#include "shared/auditoria/Auditoria.h"

#include "platform/Relogio.h"
#include "shared/auditoria/AuditoriaExigida.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/logs/LogDiversos.h"
#include "shared/sistema/AvisoAguarde.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kForcar = QStringLiteral("#*FORCAR_GRAVACAO=SIM*#");
const QString kGenerator = QStringLiteral("CHAVE_AUDITOR");

// Both words are required, so that only a clash on the AUDITOR key is retried. Another violation
// would not be cured by a higher key, and retrying it would keep the loop in audita going.
bool chaveJaUsada(const QString& erro)
{
    const QString texto = erro.toUpper();
    return texto.contains(QStringLiteral("VIOLATION")) && texto.contains(QStringLiteral("PK_AUDITOR"));
}

void registrarNovaTentativa(const QString& erro)
{
    Grava_Log_Diversos(
        QStringLiteral("28042015093935a"), QStringLiteral("Erro   de violation primay key gravando PK_AUDITOR "));
    Grava_Log_Diversos(QStringLiteral("28042015093935b"), erro);
    Grava_Log_Diversos(
        QStringLiteral("28042015094016a"), QStringLiteral("Incrementando em +1 a variável iChaveAuditor : "));
    Grava_Log_Diversos(QStringLiteral("28042015094016b"), QStringLiteral("ERRO:") + erro);
    for (int i = 0; i < 3; ++i)
        Grava_Log_Diversos(QString(), QString());
    Grava_Log_Diversos(QStringLiteral("28042015094025x"),
        QStringLiteral("*** Nova Tentativa InsereRegisto AUDITOR - Auditoria_Sistema()"));
}

// Closes the key-recovery wait window at the end, when this call may have shown it (never the caller's own).
struct FechaAviso {
    bool ativo = false;
    ~FechaAviso()
    {
        if (ativo)
            fecharAvisoAguarde();
    }
};
} // namespace

namespace {
// Each return gives true, whether the row was written, switched off or lost to a logged failure,
// so the result does not tell a caller that a row exists.
bool audita(const QString& acao, const QString& historicoDado, TDescTransacao& transacao, bool mostrarAguarde,
    bool falhaPropaga)
{
    // An audit row outside a transaction would outlive a change that was rolled back: a caller's error,
    // on every branch whatever its audit switch.
    exigirTransacaoAberta(transacao);
    // Looks for the marker in the history as received; it is removed only afterwards, so this test
    // has to come first.
    if (Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-Registrar_Auditoria")) == QLatin1String("N")
        && !historicoDado.contains(kForcar))
        return true;

    QString historico = historicoDado;
    historico.remove(kForcar);
    const Sessao& s = sessao();
    // Read once, so that HORA and DATA belong to the same instant even across midnight or several
    // retries.
    const QDateTime agora = plataforma::agora();
    // The cut applies to the joined text: a history of 190 characters plus the 16 of "
    // (AUTORIZADOR=7)" makes 206, and the last 6 are dropped.
    const QString texto
        = (historico + QStringLiteral(" (AUTORIZADOR=") + QString::number(s.iCodigoAutorizador) + QLatin1Char(')'))
              .left(200);
    const QStringList colunas = { QStringLiteral("CODIGO"), QStringLiteral("HORA"), QStringLiteral("USUARIO"),
        QStringLiteral("ACAO"), QStringLiteral("HISTORICO"), QStringLiteral("DATA"), QStringLiteral("FILIAL") };

    // Declared outside the loop: the window stays up through the retries and is closed on return
    // and on exception alike.
    FechaAviso fecha { mostrarAguarde };
    qint64 chave = MostraCampo_Gen(kGenerator).toLongLong();
    for (;;) {
        try {
            InsereRegisto(QStringLiteral("AUDITOR"), colunas,
                { chave, agora.toString(QStringLiteral("hh:mm:ss")), s.iCodigoUsuario, acao, texto, agora.date(),
                    s.iCodigoFilial },
                transacao);
        } catch (const std::exception& erro) {
            const QString motivo = textoDoErro(erro);
            if (!chaveJaUsada(motivo)) {
                // The bare throw passes on the original exception with its type, leaving the
                // caller to roll back.
                if (falhaPropaga)
                    throw;
                // The change goes on without its audit row; the operation log keeps the reason.
                Grava_Log_Diversos(QStringLiteral("AUDITOR"), QStringLiteral("Auditoria nao gravada: ") + motivo);
                return true;
            }
            registrarNovaTentativa(motivo);
            // Only the local key advances here. If the generator gave 100 and both 100 and 101 are
            // taken, the row is stored as 102, and the loop after the insert then brings the
            // generator up to 102.
            ++chave;
            if (mostrarAguarde)
                mostrarAvisoAguarde(
                    QStringLiteral("Gerando próxima chave de tabela para tabela AUDITOR.|MSG-28042015094632."));
            continue;
        }
        // The key came from past the generator: move the generator up to it for the next ones.
        while (Valor_Atual_Generator(kGenerator).toLongLong() < chave)
            MostraCampo_Gen(kGenerator);
        return true;
    }
}

} // namespace

bool Auditoria_Sistema_Aguarde(
    const QString& acao, const QString& historico, TDescTransacao& transacao, bool mostrarAguarde)
{
    return audita(acao, historico, transacao, mostrarAguarde, false);
}

// A failed insert raises, unlike in the other functions. With the switch at "N" and no marker in
// the history it still returns true without a row.
bool Auditoria_Sistema_Exigida(const QString& acao, const QString& historico, TDescTransacao& transacao)
{
    return audita(acao, historico, transacao, false, true);
}

bool Auditoria_Sistema_Varios(const QString& acao, const QStringList& historicos, TDescTransacao& transacao)
{
    // Checked before anything else, so a call without a transaction raises even with an empty list
    // or the audit switched off.
    exigirTransacaoAberta(transacao);
    const bool ligada
        = Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-Registrar_Auditoria")) != QLatin1String("N");
    // Filtered before the keys are drawn, so that the size of textos is exactly the number of keys
    // to reserve.
    QStringList textos;
    const Sessao& s = sessao();
    for (const QString& historico : historicos) {
        if (!ligada && !historico.contains(kForcar))
            continue;
        QString texto = historico;
        texto.remove(kForcar);
        textos << (texto + QStringLiteral(" (AUTORIZADOR=") + QString::number(s.iCodigoAutorizador) + QLatin1Char(')'))
                      .left(200);
    }
    if (textos.isEmpty())
        return true;
    // The generator moves past all the keys at once: nobody else can draw them. The count is bound, so that one
    // prepared statement serves every size of batch.
    const qint64 ultima = Consulta_Valor_SQL(
        QStringLiteral("select gen_id(CHAVE_AUDITOR, cast(? as bigint)) from RDB$DATABASE"), { qint64(textos.size()) })
                              .toLongLong();
    const QDateTime agora = plataforma::agora();
    // Declared before the query, so it is in force when the query is created and outlives it.
    const TransacaoEmUso emUso(transacao);
    QSqlQuery insercao = Cria_Query(QStringLiteral(
        "INSERT INTO AUDITOR (CODIGO, HORA, USUARIO, ACAO, HISTORICO, DATA, FILIAL) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // gen_id returns the value after the addition, the last key of the block. With the generator
    // at 50 and 3 rows, ultima is 53, chave starts at 50 and the rows take 51, 52 and 53.
    qint64 chave = ultima - textos.size();
    const QString hora = agora.toString(QStringLiteral("hh:mm:ss"));
    for (const QString& texto : textos) {
        try {
            // The key advances before the insert is tried, so a failed row uses up its own key and
            // the next row still gets the one reserved for it.
            executar(insercao, { ++chave, hora, s.iCodigoUsuario, acao, texto, agora.date(), s.iCodigoFilial });
        } catch (const std::exception& erro) {
            // The text already carries the authoriser and audita appends it again, hence the cut
            // at its last occurrence below. When the 200-character limit had broken that suffix,
            // lastIndexOf gives -1, left(-1) keeps the whole text, and the second cut yields the
            // same 200 characters.
            if (!chaveJaUsada(textoDoErro(erro))) {
                Grava_Log_Diversos(
                    QStringLiteral("AUDITOR"), QStringLiteral("Auditoria nao gravada: ") + textoDoErro(erro));
                continue;
            }
            // Stored outside the generator: this row takes the one-by-one road that steps over taken keys.
            Auditoria_Sistema_Aguarde(
                acao, texto.left(texto.lastIndexOf(QStringLiteral(" (AUTORIZADOR="))), transacao, false);
        }
    }
    return true;
}

// Passing true makes audita close the wait window at the end even when no key was taken. Code
// showing its own wait window calls Auditoria_Sistema_Aguarde with false.
bool Auditoria_Sistema(const QString& acao, const QString& historico, TDescTransacao& transacao)
{
    return Auditoria_Sistema_Aguarde(acao, historico, transacao, true);
}

} // namespace pellurix
