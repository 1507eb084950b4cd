/*
 * Parses INI text into a hash of sections, each a list of key and value pairs, and looks values up
 * in it. Carregar replaces what was loaded before, and names are upper-cased on both storing and
 * lookup so that matching ignores case.
 */
#include "dfe/core/componente/IniMemoria.h"

#include <QStringList>

namespace pellurix::dfe {

void TIniMemoria::Carregar(const QString& texto)
{
    m_secoes.clear();
    Secao* atual = nullptr;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (const QString& bruta : linhas) {
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            // A repeated header continues the same section. The pointer stays valid because the
            // hash gains entries only here, where it is set anew.
            atual = &m_secoes[linha.mid(1, linha.size() - 2).trimmed().toUpper()];
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (!atual || igual < 0)
            continue;
        // Only the first equals sign splits: a = b=c stores key A with value b=c.
        atual->append({ linha.left(igual).trimmed().toUpper(), linha.mid(igual + 1).trimmed() });
    }
}

bool TIniMemoria::SectionExists(const QString& secao) const
{
    return m_secoes.contains(secao.toUpper());
}

const TIniMemoria::Secao* TIniMemoria::FindSection(const QString& secao) const
{
    const auto s = m_secoes.constFind(secao.toUpper());
    return s == m_secoes.cend() ? nullptr : &*s;
}

QString TIniMemoria::ReadString(const QString& secao, const QString& chave, const QString& padrao) const
{
    const Secao* s = FindSection(secao);
    if (!s)
        return padrao;
    const QString procurada = chave.toUpper();
    for (const auto& [nome, valor] : *s)
        if (nome == procurada)
            return valor;
    return padrao;
}

} // namespace pellurix::dfe
