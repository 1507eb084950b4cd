/*
 * Loads the registered slip instructions and finds the row a typed search text points to; the
 * result is an index into the list passed in, so it holds only while that list keeps its order.
 */
#include "finance/receivables_payables/boletos/InstrucoesBoleto.h"

#include "shared/data/SqlGenerico.h"

#include <QSqlQuery>

namespace pellurix {

QList<InstrucaoBoleto> Le_Instrucoes_Boleta()
{
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT CODIGO, DESCRICAO FROM INSTRUCAO_BCO WHERE CODIGO IS NOT NULL"));
    QList<InstrucaoBoleto> linhas;
    while (q.next())
        linhas.append({ q.value(0).toInt(), q.value(1).toString() });
    return linhas;
}

int Posicao_Instrucao(const QList<InstrucaoBoleto>& linhas, const QString& texto, int atual)
{
    if (texto.isEmpty())
        return atual;
    bool inteiro = false;
    // The whole text must read as an integer: "12" looks for code 12, while "12x" is compared with
    // the beginnings of the descriptions.
    const qint64 codigo = texto.toLongLong(&inteiro);
    for (int i = 0; i < linhas.size(); ++i) {
        if (inteiro ? linhas.at(i).codigo == codigo : linhas.at(i).descricao.startsWith(texto, Qt::CaseSensitive))
            return i;
    }
    return atual;
}

} // namespace pellurix
