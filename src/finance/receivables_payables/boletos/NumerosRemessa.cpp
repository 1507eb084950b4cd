/*
 * Draws the numbers a remittance run needs and composes its file name. The counters are text
 * values in CONFIG, one row per key and branch, and each draw goes through Avanca_Chave_Config,
 * which locks the row, reads it, asks a function for the following value and writes that back in
 * the caller's transaction. Garante_Chave_Config has to have run for the keys given by
 * Chaves_Numeros_Remessa, since an advance only updates an existing row.
 */
#include "finance/receivables_payables/boletos/NumerosRemessa.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/sistema/ChavesRemessa.h"
#include "shared/texto/Texto.h"

#include <QThread>

namespace pellurix {

namespace {
// Bound in this order to the SECAO_CAMPO and FILIAL markers; a statement with an earlier marker
// has to put its value in front.
QVariantList chaveFilial(const QString& chave)
{
    return { chave.toUpper(), sessao().iCodigoFilial };
}

// Blank text counts as 0, a counter not yet used; text that is no integer gives the fallback. With
// a fallback of 100, "" gives 0, "007" gives 7 and "A1" gives 100.
qint64 inteiroOu(const QString& texto, qint64 seNaoNumero)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? n : seNaoNumero;
}

bool letrasMaiusculas(const QString& t)
{
    return t.size() == 2 && t.at(0) >= QLatin1Char('A') && t.at(0) <= QLatin1Char('Z') && t.at(1) >= QLatin1Char('A')
        && t.at(1) <= QLatin1Char('Z');
}

bool existeChave(const QString& chave)
{
    return Consulta_Valor_SQL(
               QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE SECAO_CAMPO = ? AND FILIAL = ?"), chaveFilial(chave))
               .toInt()
        > 0;
}
} // namespace

void Garante_Chave_Config(const QString& chave)
{
    // The row is looked for again after a failed attempt, so one created by another workstation
    // ends the loop too. A refused save and an exception are treated alike: a 20 ms pause, then an
    // error at the 21st failure.
    for (int tentativa = 0; !existeChave(chave); ++tentativa) {
        try {
            if (ConfigGrava(chave, QString(), QStringLiteral("N")))
                return;
        } catch (const std::exception&) {
            // The key drawn for the new row was taken by another workstation's at the same moment.
        }
        if (tentativa >= 20)
            throw Erro(QStringLiteral("Não foi possível criar a configuração ") + chave);
        QThread::msleep(20);
    }
}

QString Avanca_Chave_Config(
    const QString& chave, const std::function<QString(const QString&)>& proximo, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    // The row locked before it is read: a second workstation waits for this unit of work to end.
    QSqlQuery trava
        = Cria_Query(QStringLiteral("UPDATE CONFIG SET CONTEUDO = CONTEUDO WHERE SECAO_CAMPO = ? AND FILIAL = ?"));
    executar(trava, chaveFilial(chave));
    // The locking update doubles as the existence check. The -1 that Qt returns for an unknown row
    // count is refused as well.
    if (trava.numRowsAffected() <= 0)
        throw Erro(QStringLiteral("Configuração ") + chave + QStringLiteral(" não encontrada."));
    const QString atual = Consulta_Valor_SQL(
        QStringLiteral("SELECT CONTEUDO FROM CONFIG WHERE SECAO_CAMPO = ? AND FILIAL = ?"), chaveFilial(chave))
                              .toString();
    // If proximo raises, control leaves before the write and the stored value stays as it was.
    const QString novo = proximo(atual);
    QSqlQuery grava = Cria_Query(QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = ? AND FILIAL = ?"));
    QVariantList valores = chaveFilial(chave);
    valores.prepend(novo);
    executar(grava, valores);
    return novo;
}

QStringList Chaves_Numeros_Remessa(const QString& banco)
{
    if (banco == kBancoBrasil)
        return { chaves_remessa::kRemessaBancoBrasil, chaves_remessa::kSeqDiariaBancoBrasil };
    if (banco == kBradesco)
        return { chaves_remessa::kRemessaBradesco, chaves_remessa::kSeqDiariaBradesco };
    return { chaves_remessa::kSeqSafra };
}

qint64 Proximo_Numero_Remessa(const QString& banco, TDescTransacao& transacao)
{
    const QString chave
        = banco == kBancoBrasil ? chaves_remessa::kRemessaBancoBrasil : chaves_remessa::kRemessaBradesco;
    // Empty and non-numeric content both lead to 1; "41" leads to 42.
    return Avanca_Chave_Config(
        chave, [](const QString& atual) { return QString::number(inteiroOu(atual, 0) + 1); }, transacao)
        .toLongLong();
}

QString Sequencial_Bradesco_Seguinte(const QString& atual)
{
    const QString t = atual.trimmed();
    // After 99 the two places of the name take letters: 100 is "AA", 101 "AB" ... 775 "ZZ".
    int ordinal = 0;
    // Letters are read as a base-26 number above 100: "AZ" is 100 + 0 + 25 = 125, the next is 126,
    // and 26 splits into 1 and 0, giving "BA". "99" leads to "AA", and "ZZ" (775) leads to 776,
    // which is refused below.
    if (letrasMaiusculas(t))
        ordinal = 100 + (t.at(0).unicode() - 'A') * 26 + (t.at(1).unicode() - 'A');
    else
        ordinal = int(std::min<qint64>(inteiroOu(t, 100), 100000));
    const int seguinte = ordinal + 1;
    if (seguinte <= 99)
        return Completa_Zeros_Esquerda(QString::number(seguinte), 2);
    const int letras = seguinte - 100;
    if (letras >= 26 * 26)
        throw Erro(QStringLiteral("Limite de arquivos remessa do Bradesco neste dia atingido (ZZ).|"
                                  "Gere a próxima remessa amanhã."));
    return QString(QChar(u'A' + letras / 26)) + QChar(u'A' + letras % 26);
}

QString Proximo_Sequencial_Diario(const QString& banco, TDescTransacao& transacao)
{
    if (banco == kBradesco)
        return Avanca_Chave_Config(chaves_remessa::kSeqDiariaBradesco, Sequencial_Bradesco_Seguinte, transacao);
    const QString chave = banco == kSafra ? chaves_remessa::kSeqSafra : chaves_remessa::kSeqDiariaBancoBrasil;
    return Avanca_Chave_Config(
        chave,
        [](const QString& atual) {
            // Empty content gives "001". Padding only fills up to three places and nothing is cut,
            // so "999" is followed by "1000".
            const QString n = QString::number(inteiroOu(atual, 100) + 1);
            return n.size() >= 3 ? n : Completa_Zeros_Esquerda(n, 3);
        },
        transacao);
}

QString Nome_Arquivo_Remessa(const ConfiguracaoBoleto& config, const QString& sequencia, const QDate& dia)
{
    // With sequence "AA" on 5 March the name is CB0503AA.REM; the year is not part of it.
    const QString extensao
        = config.simular.trimmed() == QLatin1String("S") ? QStringLiteral("TST") : QStringLiteral("REM");
    return QStringLiteral("CB") + dia.toString(QStringLiteral("ddMM")) + sequencia + QLatin1Char('.') + extensao;
}

} // namespace pellurix
