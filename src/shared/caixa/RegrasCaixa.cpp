/*
 * Reads the register rules from the configuration and lets a scope pin them in the session's
 * state. While a pin exists, ler() returns it without reading any key. Each guard saves the pin it
 * found and puts it back at the end, so guards must end in the reverse order of their creation.
 */
#include "shared/caixa/RegrasCaixa.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"

namespace pellurix {

namespace {
// The keys may be missing in an installation: missing reads as "no", without a message at each check.
QString lerChave(const QString& chave, const QString& filial = {})
{
    const QString valor = filial.isEmpty() ? Le_Config_Silencioso(QStringLiteral("TXT"), chave, false)
                                           : Le_Config_Filial_Silencioso(QStringLiteral("TXT"), chave, filial, false);
    return valor.trimmed().toUpper();
}

// Empty while no guard lives, and ler() then reads the keys again.
struct RegrasDaSessao {
    std::optional<RegrasCaixa> fixadas;
};
} // namespace

RegrasCaixa RegrasCaixa::ler()
{
    if (const std::optional<RegrasCaixa>& fixadas = estadoDaSessao<RegrasDaSessao>().fixadas)
        return *fixadas;
    RegrasCaixa regras;
    regras.caixaUnico = lerChave(QStringLiteral("Geral-CaixaUnico"), QStringLiteral("1")) == QLatin1String("S");
    regras.dataCaixa = lerChave(QStringLiteral("Geral-Data_Caixa"));
    regras.porOperador = lerChave(QStringLiteral("GERAL-CAIXAPOROPERADOR")) == QLatin1String("S");
    return regras;
}

// A given operator wins whatever the rules say. With none given and user 7 logged in, the result
// is "7" where registers run per operator, otherwise empty.
QString RegrasCaixa::operadorDoCaixa(const QString& operador) const
{
    if (!operador.trimmed().isEmpty() || !porOperador)
        return operador.trimmed();
    return QString::number(sessao().iCodigoUsuario);
}

RegrasCaixaFixadas::RegrasCaixaFixadas()
    : m_anterior(estadoDaSessao<RegrasDaSessao>().fixadas)
{
    // Inside another guard ler() answers the outer pin, so the inner guard pins the same rules
    // again.
    estadoDaSessao<RegrasDaSessao>().fixadas = RegrasCaixa::ler();
}

RegrasCaixaFixadas::~RegrasCaixaFixadas()
{
    estadoDaSessao<RegrasDaSessao>().fixadas = m_anterior;
}

const RegrasCaixa& RegrasCaixaFixadas::regras() const
{
    return *estadoDaSessao<RegrasDaSessao>().fixadas;
}

// Text that is not a whole number also gives NULL, while " 12 " gives 12.
QVariant valorOperador(const QString& operador)
{
    bool numerico = false;
    const int codigo = operador.trimmed().toInt(&numerico);
    return numerico ? QVariant(codigo) : QVariant(QMetaType(QMetaType::Int));
}

} // namespace pellurix
