/*
 * Parses INI text into a hash of sections, each an ordered list of key and value pairs; loading
 * and lookup both upper-case the names, and the two must keep doing so alike for a match.
 */
#include "dfe/nfse/configuracao/IniMemoria.h"

#include <QStringList>

namespace pellurix::dfe::nfse {

void TIniMemoria::Carregar(const QString& texto)
{
    // A second load replaces the first, it does not merge.
    m_secoes.clear();
    Secao* atual = nullptr;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (const QString& bruta : linhas) {
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            // A header creates its section even without keys; a repeated header appends to the
            // earlier list. The pointer is renewed here because an insertion into the QHash can
            // move its values.
            atual = &m_secoes[linha.mid(1, linha.size() - 2).trimmed().toUpper()];
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (!atual || igual < 0)
            continue;
        // Just the first "=" splits: "a=b=c" gives key "A" and value "b=c".
        atual->append({ linha.left(igual).trimmed().toUpper(), linha.mid(igual + 1).trimmed() });
    }
}

bool TIniMemoria::SectionExists(const QString& secao) const
{
    return m_secoes.contains(secao.toUpper());
}

QString TIniMemoria::ReadString(const QString& secao, const QString& chave, const QString& padrao) const
{
    const auto s = m_secoes.constFind(secao.toUpper());
    if (s == m_secoes.cend())
        return padrao;
    const QString procurada = chave.toUpper();
    for (const auto& [nome, valor] : *s)
        if (nome == procurada)
            return valor;
    return padrao;
}

QString NomeMunicipioNFSe(const TIniMemoria* ini, int codigoIBGE, QString& uf)
{
    const QString secao = QString::number(codigoIBGE);
    uf = ini ? ini->ReadString(secao, QStringLiteral("UF")) : QString();
    return ini ? ini->ReadString(secao, QStringLiteral("Nome")) : QString();
}

} // namespace pellurix::dfe::nfse
