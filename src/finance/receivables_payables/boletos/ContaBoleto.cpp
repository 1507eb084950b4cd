/*
 * Turns the account settings, kept as free text, into digit strings of the width each bank uses.
 * Nearly every accessor ends in Numero_Da_Configuracao and differs only in the width and the
 * setting name it hands over. A value that does not fit leaves through recusar as an Erro, so a
 * caller gets either a complete string or an exception. Recusa_Conta_Boleto runs these same
 * accessors and turns the first Erro into a value, so checking a setting applies the rules used to
 * write it.
 */
#include "finance/receivables_payables/boletos/ContaBoleto.h"

#include "finance/receivables_payables/boletos/CodigosBoleto.h"
#include "shared/core/Erros.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {
QString nomeDoBanco(const QString& banco)
{
    if (banco == kBradesco)
        return QStringLiteral("Bradesco");
    if (banco == kSafra)
        return QStringLiteral("Safra");
    return QStringLiteral("Banco do Brasil");
}

QString descricao(const char* setting, const ConfiguracaoBoleto& config)
{
    return QString::fromUtf8(setting) + QStringLiteral(" do ") + nomeDoBanco(config.banco);
}

[[noreturn]] void recusar(const QString& valor, const QString& descricao, const QString& regra)
{
    throw Erro(QStringLiteral("Configuração do boleto inválida: ") + descricao + QStringLiteral(" (\"") + valor
        + QStringLiteral("\") ") + regra + QLatin1Char('.'));
}

QString regraDigitos(int largura)
{
    return largura == 1
        ? QStringLiteral("deve ser um número de 1 dígito")
        : QStringLiteral("deve ser um número de até ") + QString::number(largura) + QStringLiteral(" dígitos");
}
} // namespace

// Zeros are stripped before the width is tested and put back afterwards: with largura 4, " 00123"
// becomes "123" and returns "0123", while "12345" is refused. The message quotes the setting as
// typed, untrimmed.
QString Numero_Da_Configuracao(const QString& valor, int largura, const QString& descricao)
{
    const QString texto = valor.trimmed();
    if (!Somente_Numeros(texto))
        recusar(valor, descricao, regraDigitos(largura));
    QString numero = Retira_Zeros_Esquerda(texto);
    // A setting made only of zeros may be stripped to nothing; "0" keeps it a number.
    if (numero.isEmpty())
        numero = QStringLiteral("0");
    if (numero.size() > largura)
        recusar(valor, descricao, regraDigitos(largura));
    return Completa_Zeros_Esquerda(numero, largura);
}

QString Convenio_Banco_Brasil_Numero(const ConfiguracaoBoleto& config)
{
    return Numero_Da_Configuracao(config.convenio, 7, QStringLiteral("convênio do Banco do Brasil"));
}

// The order of the tests matters: the convênio is read last, so a malformed one raises Erro only
// for a Banco do Brasil slip with issuer 2. Padded to 7, "123456" begins with 0 and gives false;
// "1234567" gives true.
bool Convenio_Sete_Digitos(const ConfiguracaoBoleto& config)
{
    return config.banco == kBancoBrasil && Inteiro_Ou_Zero(config.emissorPapeleta) == 2
        && Convenio_Banco_Brasil_Numero(config).at(0) != QLatin1Char('0');
}

QString Agencia_Boleto(const ConfiguracaoBoleto& config)
{
    const QString nome = descricao("agência", config);
    if (config.banco == kSafra)
        // Safra's five positions hold every digit of the setting, the agency's own digit included.
        return Numero_Da_Configuracao(Somente_Digitos(config.agencia), 5, nome);
    // Only the part before the hyphen is checked: "1234-5" gives "1234". Agencia_Remessa_Bradesco
    // tests for the hyphen first, since here its absence gives zeros and no Erro.
    const qsizetype hifen = config.agencia.indexOf(QLatin1Char('-'));
    return hifen < 0 ? QStringLiteral("0000") : Numero_Da_Configuracao(config.agencia.left(hifen), 4, nome);
}

QString Conta_Boleto(const ConfiguracaoBoleto& config)
{
    return Numero_Da_Configuracao(
        config.contaCorrente, config.banco == kBradesco ? 7 : 8, descricao("conta corrente", config));
}

QString Carteira_Bradesco(const ConfiguracaoBoleto& config)
{
    return Numero_Da_Configuracao(config.carteira, 2, descricao("carteira", config));
}

QString Digito_Conta_Boleto(const ConfiguracaoBoleto& config)
{
    const QString digito = config.digitoConta.trimmed();
    if (config.banco == kBancoBrasil && digito.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("X");
    const QString nome = descricao("dígito da conta", config);
    // The size test comes first because an empty text has no at(0). Banco do Brasil needs exactly
    // one character, so "05" is refused; for the other banks it passes below as "5".
    if (config.banco == kBancoBrasil && (digito.size() != 1 || !ehDigito(digito.at(0))))
        recusar(config.digitoConta, nome, QStringLiteral("deve ser um dígito ou X"));
    return Numero_Da_Configuracao(digito, 1, nome);
}

QString Agencia_Remessa_Bradesco(const ConfiguracaoBoleto& config)
{
    // The file writes the agency and its digit apart: without the hyphen the digit is not known.
    if (!config.agencia.contains(QLatin1Char('-')))
        recusar(config.agencia, descricao("agência", config), QStringLiteral("não tem o hífen do dígito (9999-9)"));
    return Agencia_Boleto(config);
}

std::optional<RecusaContaBoleto> Recusa_Conta_Boleto(const ConfiguracaoBoleto& config)
{
    using Campo = RecusaContaBoleto::Campo;
    // Bradesco's stricter function is chosen so that an agency without a hyphen is reported, not
    // accepted as "0000".
    const auto agencia = config.banco == kBradesco ? &Agencia_Remessa_Bradesco : &Agencia_Boleto;
    const std::pair<Campo, QString (*)(const ConfiguracaoBoleto&)> conferencias[]
        = { { Campo::Agencia, agencia }, { Campo::Conta, &Conta_Boleto }, { Campo::Digito, &Digito_Conta_Boleto } };
    for (const auto& [campo, conferir] : conferencias) {
        try {
            conferir(config);
        } catch (const Erro& erro) {
            return RecusaContaBoleto { campo, erro.mensagem() };
        }
    }
    return std::nullopt;
}

QString Emissor_Safra(const ConfiguracaoBoleto& config)
{
    return Numero_Da_Configuracao(config.emissorPapeleta, 1, QStringLiteral("código do emissor do Safra"));
}

} // namespace pellurix
