/*
 * Cuts text into fixed-width lines, picks between two strings, and looks a payment plan's code up
 * in the database, telling the user on request when it is not found. The routines are independent
 * and share no state.
 */
#include "shared/financeiro/TextosFinanceiros.h"

#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

QString Quebra_Texto_Linhas(const QString& texto, int largura, int maximo, bool completar)
{
    QString resto = texto;
    resto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (resto.isEmpty() || largura < 1)
        return QStringLiteral("\n");
    QString resultado;
    int linhas = 0;
    while (!resto.isEmpty() && (maximo == 0 || linhas < maximo)) {
        const qsizetype quebra = resto.indexOf(QLatin1Char('\n'));
        QString linha;
        // A break right after a full line belongs to that line: at width 5, "abcde\nfg" gives
        // "abcde" and "fg", where a strict comparison would add an empty line between them.
        if (quebra >= 0 && quebra <= largura) {
            linha = resto.left(quebra);
            resto.remove(0, quebra + 1);
        } else {
            linha = resto.left(largura);
            resto.remove(0, linha.size());
        }
        if (completar)
            linha = linha.leftJustified(largura, QLatin1Char(' '));
        resultado += linha + QLatin1Char('\n');
        ++linhas;
    }
    return resultado;
}

QString IIf_Texto(bool condicao, const QString& seVerdadeiro, const QString& seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

bool Valida_Codigo_Plano(const QString& plano, bool mensagem)
{
    bool ok = false;
    // Text that is not a number leaves ok false, so it takes the same path as 0 and no query runs.
    const qint64 codigo = plano.trimmed().toLongLong(&ok);
    if (ok && codigo != 0
        && Executa_Select(QStringLiteral("SELECT 1 FROM PLANOS_PG WHERE CODIGO_PLANO = ?"), { codigo }).next())
        return true;
    if (mensagem) {
        const QString texto = plano.trimmed().isEmpty()
            ? QStringLiteral("Código do plano deve ser informado.|Nao é possível incluir novo plano |sem informar um "
                             "código válido.")
            : QStringLiteral("Código do plano (") + plano.trimmed()
                + QStringLiteral(") inválido.|Nao é possível incluir novo plano |sem corrigir o atual.");
        ExibeMsg(texto, QStringLiteral("CÓDIGO PLANO DE PAGAMENTO"), MsgErro);
    }
    return false;
}

} // namespace pellurix
