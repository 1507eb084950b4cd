/*
 * Scans the pairs from left to right: the first matching name wins, and a value may itself hold an
 * equals sign.
 */
#include "shared/data/OpcoesConexao.h"

#include <QStringList>

namespace pellurix {

QString Opcao_Conexao(const QString& opcoes, const QString& nome)
{
    for (const QString& par : opcoes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        if (igual > 0 && par.left(igual).trimmed().compare(nome, Qt::CaseInsensitive) == 0)
            return par.mid(igual + 1).trimmed();
    }
    return {};
}

} // namespace pellurix
