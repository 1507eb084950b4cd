#include "shared/caixa/RegrasCaixa.h"

#include "shared/config/Configuracao.h"

namespace pellurix {

namespace {
// The keys may be missing in an installation: missing reads as "no", without a message at each check.
QString lerChave(const QString& chave, const QString& filial = {})
{
    const QString valor = filial.isEmpty() ? Le_Config_Silencioso(QStringLiteral("TXT"), chave, false)
                                           : Le_Config_Filial_Silencioso(QStringLiteral("TXT"), chave, filial, false);
    return valor.trimmed().toUpper();
}
} // namespace

RegrasCaixa RegrasCaixa::ler()
{
    RegrasCaixa regras;
    regras.caixaUnico = lerChave(QStringLiteral("Geral-CaixaUnico"), QStringLiteral("1")) == QLatin1String("S");
    regras.dataCaixa = lerChave(QStringLiteral("Geral-Data_Caixa"));
    regras.porOperador = lerChave(QStringLiteral("GERAL-CAIXAPOROPERADOR")) == QLatin1String("S");
    return regras;
}

QVariant valorOperador(const QString& operador)
{
    bool numerico = false;
    const int codigo = operador.trimmed().toInt(&numerico);
    return numerico ? QVariant(codigo) : QVariant(QMetaType(QMetaType::Int));
}

} // namespace pellurix
