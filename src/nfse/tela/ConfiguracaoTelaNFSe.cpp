/*
 * Gathers the settings behind the NFS-e screen into one struct, returned by value. Texts arrive
 * trimmed, a flag is true only for exactly "S", and numbers pass through numeroDaConfig. Nothing
 * read is kept here between calls.
 */
#include "nfse/tela/ConfiguracaoTelaNFSe.h"

#include "shared/config/Configuracao.h"

namespace pellurix::nfse {

namespace {

QString silencioso(const char* chave)
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), false).trimmed();
}

// Dots go first, as thousands separators, and only then does the comma become the decimal point,
// so "1.234,50" is parsed as 1234.50. Blank text counts as zero, which keeps an unset rate from
// being reported as invalid.
std::optional<Decimal> numeroDaConfig(const QString& texto)
{
    if (texto.isEmpty())
        return Decimal();
    QString t = texto;
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t);
}

} // namespace

ConfiguracaoTelaNFSe Le_Configuracao_Tela_NFSe()
{
    ConfiguracaoTelaNFSe c;
    c.regime = silencioso("NFSE_REGIME");
    c.serie = silencioso("NFSE_SERIE");
    c.ambiente = silencioso("NFSE_AMBIENTE");
    c.timeOut = silencioso("NFSE_TIMEOUT");
    if (c.timeOut.isEmpty())
        c.timeOut = QStringLiteral("30");
    c.crt = Le_Config(QStringLiteral("NUM"), QStringLiteral("Nota_Fiscal_Eletronica_CRT")).trimmed().toInt();
    c.zerarAliquotaISS = silencioso("NFSE_ZERAR_ALIQ_ISS") == QLatin1String("S");
    c.zerarValorISS = silencioso("NFSE_ZERAR_VALOR_ISS") == QLatin1String("S");
    const std::optional<Decimal> aliquota = numeroDaConfig(silencioso("NFSE_ALIQ"));
    c.aliquotaInvalida = !aliquota.has_value();
    c.aliquotaPadrao = aliquota.value_or(Decimal());
    // The order of the keys fixes the index in percentuais: PIS is 0 and INSS is 3. An unreadable
    // percentage becomes zero without a flag, unlike the ISS rate.
    static const char* const chavesRetencoes[kQuantidadeRetencoes]
        = { "NFSE_PIS", "NFSE_COFINS", "NFSE_CSLL", "NFSE_INSS", "NFSE_IRRF", "NFSE_OUTRAS" };
    for (int i = 0; i < kQuantidadeRetencoes; ++i)
        c.percentuais[i] = numeroDaConfig(silencioso(chavesRetencoes[i])).value_or(Decimal());
    c.profissionalObrigatorio = silencioso("NFSE_VEND_OBRIGATORIO") == QLatin1String("S");
    c.salaoBeleza = silencioso("PEDIDO-RAMO_SALAO_BELEZA") == QLatin1String("S");
    c.codigoTributacaoMunicipal = silencioso("NFSE_COD_TRIB_MUN");
    c.nbs = silencioso("NFSE_NBS");
    c.cnae = silencioso("OS-CNAE");
    c.ramoServico = silencioso("OS-RAMO_SERVICO");
    return c;
}

} // namespace pellurix::nfse
