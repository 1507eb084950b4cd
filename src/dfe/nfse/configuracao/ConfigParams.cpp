/*
 * Splits a parameter line once into name=value strings, which every look-up then scans in order.
 */
#include "dfe/nfse/configuracao/ConfigParams.h"

namespace pellurix::dfe::nfse {

void TDfxNFSeXConfigParams::SetAsString(const QString& texto)
{
    if (texto == m_asString)
        return;
    m_asString = texto.trimmed();
    m_parametros.clear();
    if (m_asString.isEmpty())
        return;
    // For example, "A:1,2|B" becomes "A=1,2" and "B"; the second has no "=" and so counts as
    // present without a value.
    m_parametros = QString(m_asString).replace(QLatin1Char(':'), QLatin1Char('=')).split(QLatin1Char('|'));
}

// Names match without regard to case or outer blanks, and the first match wins. The pointer leads
// into m_parametros and is good only until the next SetAsString.
const QString* TDfxNFSeXConfigParams::linhaDe(const QString& nome) const
{
    const QString procurado = nome.trimmed();
    for (const QString& linha : m_parametros) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        const QString nomeLinha = (igual < 0 ? linha : linha.left(igual)).trimmed();
        if (nomeLinha.compare(procurado, Qt::CaseInsensitive) == 0)
            return &linha;
    }
    return nullptr;
}

bool TDfxNFSeXConfigParams::TemParametro(const QString& nome) const
{
    return linhaDe(nome) != nullptr;
}

QString TDfxNFSeXConfigParams::ValorParametro(const QString& nome) const
{
    const QString* linha = linhaDe(nome);
    if (!linha)
        return {};
    const qsizetype igual = linha->indexOf(QLatin1Char('='));
    return igual < 0 ? QString() : linha->mid(igual + 1);
}

bool TDfxNFSeXConfigParams::ParamTemValor(const QString& nome, const QString& valor) const
{
    // Presence is tested first because any string contains the empty one: an absent parameter
    // would otherwise match an empty valor.
    return TemParametro(nome) && ValorParametro(nome).toLower().contains(valor.toLower());
}

} // namespace pellurix::dfe::nfse
