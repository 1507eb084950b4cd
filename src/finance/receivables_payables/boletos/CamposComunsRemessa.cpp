/*
 * Turns slip settings and customer data into the field texts of a remittance record, in the form
 * each of the three banks expects, and picks the layout object for a bank. The functions keep no
 * state and several build on each other: the inscription type sizes the inscription number, and
 * the protest code decides whether Safra gets a fine. For a bank outside the three, some answer
 * empty text and others a default.
 */
#include "finance/receivables_payables/boletos/ContaBoleto.h"
#include "finance/receivables_payables/boletos/LayoutRemessa.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

namespace pellurix {

QString Tipo_Inscricao(const QString& banco, const QString& cpfCnpj)
{
    const bool juridica = Tipo_Pessoa(cpfCnpj) == QLatin1String("J");
    if (banco == kBancoBrasil)
        return juridica ? QStringLiteral("2") : QStringLiteral("1");
    if (banco == kBradesco || banco == kSafra)
        return juridica ? QStringLiteral("02") : QStringLiteral("01");
    return QStringLiteral("0");
}

// The type is read back as an integer, so "1" and "01" both select the 11 digits of a CPF, "2" and
// "02" the 14 of a CNPJ. Type "0" (unknown bank) gives empty text.
QString Numero_Inscricao(const QString& banco, const QString& cpfCnpj)
{
    const int tipo = Tipo_Inscricao(banco, cpfCnpj).toInt();
    if (tipo == 1)
        return Completa_Zeros_Esquerda(Somente_Digitos(cpfCnpj), 11);
    if (tipo == 2)
        return Completa_Zeros_Esquerda(Somente_Digitos(cpfCnpj), 14);
    return {};
}

QString Especie_Titulo_Remessa(const QString& banco)
{
    return banco == kBancoBrasil ? QStringLiteral("02") : QStringLiteral("01");
}

QString Codigo_Moeda_Remessa(const QString& banco)
{
    if (banco == kBancoBrasil)
        return QStringLiteral("09");
    return banco == kSafra ? QStringLiteral("00") : QStringLiteral("0");
}

QString Codigo_Carteira_Remessa(const QString& banco)
{
    return banco == kBradesco ? QStringLiteral("0") : QStringLiteral("1");
}

QString Codigo_Protesto(const ConfiguracaoBoleto& config)
{
    if (config.banco == kBancoBrasil)
        return Inteiro_Ou_Zero(config.diasProtesto) == 0 ? QStringLiteral("3") : QStringLiteral("1");
    if (config.banco == kBradesco)
        return config.instrucaoProtesto.left(2);
    if (config.banco == kSafra) {
        const QString codigo = config.instrucaoProtesto.left(2);
        // For Safra, "10" is written by Instrucao_Protesto_Dias, and only when there are protest
        // days, so it is blanked to "00" here.
        return codigo == QLatin1String("10") ? QStringLiteral("00") : codigo;
    }
    return {};
}

QString Instrucao_Protesto_Dias(const ConfiguracaoBoleto& config)
{
    if (config.banco == kBradesco)
        return Completa_Zeros_Esquerda(QString::number(Inteiro_Ou_Zero(config.diasProtesto)), 2);
    if (config.banco == kSafra)
        return Inteiro_Ou_Zero(config.diasProtesto) > 0 ? QStringLiteral("10") : QStringLiteral("00");
    return {};
}

QString Prazo_Protesto(const ConfiguracaoBoleto& config, const QString& segundo, const QString& terceiro)
{
    const QString dias2 = Completa_Zeros_Esquerda(QString::number(Inteiro_Ou_Zero(config.diasProtesto)), 2);
    // The days go out as stored, without padding; 1 is what Codigo_Protesto gives for this bank
    // when the days are not zero.
    if (config.banco == kBancoBrasil)
        return Inteiro_Ou_Zero(segundo) == 1 ? config.diasProtesto : QStringLiteral("0");
    if (config.banco == kBradesco)
        return segundo == QLatin1String("01") && Inteiro_Ou_Zero(terceiro) == 6 ? dias2 : QStringLiteral("00");
    if (config.banco == kSafra)
        return terceiro == QLatin1String("10") ? dias2 : QStringLiteral("00");
    return {};
}

QString Aceite_Remessa(const ConfiguracaoBoleto& config)
{
    return Inteiro_Ou_Zero(config.aceite) == 0 ? QStringLiteral("A") : QStringLiteral("N");
}

// Bradesco takes 1 + 3 + 5 + 7 + 1 = 17 digits: carteira 9, agência 1234, conta 56789, digit 0
// give "00090123400567890". Otherwise the carteira is left out and the width is 5 + 8 + 1 = 14.
QString Identificacao_Empresa_Banco(int banco, qint64 carteira, qint64 agencia, qint64 conta, qint64 digito)
{
    const auto z = [](qint64 n, int largura) { return Completa_Zeros_Esquerda(QString::number(n), largura); };
    if (banco == 237)
        return QLatin1Char('0') + z(carteira, 3) + z(agencia, 5) + z(conta, 7) + z(digito, 1);
    return z(agencia, 5) + z(conta, 8) + z(digito, 1);
}

// Only Bradesco replaces the date by a fixed code for due kinds 2 to 4. An invalid date gives
// empty text.
QString Data_Vencimento_Remessa(const QString& banco, int tipoVencimento, const QDate& vencimento)
{
    if (banco == kBradesco) {
        if (tipoVencimento == 2)
            return QStringLiteral("000000");
        if (tipoVencimento == 3)
            return QStringLiteral("999999");
        if (tipoVencimento == 4)
            return QStringLiteral("777777");
    }
    return vencimento.toString(QStringLiteral("ddMMyy"));
}

QString Banco_Agencia_Cobradora(int flag, const QString& banco, const QString& agencia)
{
    return flag == 1 ? QStringLiteral("00000000") : banco + agencia;
}

// Date, percentage and "000" in one text: 2 percent due on 05/03/2025 gives "050325" + "0200" +
// "000", 13 characters. A percentage of 100 or more needs a fifth digit and widens it.
QString Multa_Safra(const ConfiguracaoBoleto& config, const QDate& vencimento)
{
    if (Codigo_Protesto(config) != QLatin1String("16"))
        return {};
    const Decimal percentual = lerNumero(config.percMulta).value_or(Decimal());
    return vencimento.toString(QStringLiteral("ddMMyy"))
        + Formata_Valor_Remessa(kSafra, QStringLiteral("P"), percentual) + QStringLiteral("000");
}

// The widths add up to 9 + 4 + 2 + 3 + 2 blanks = 20. A carteira "18-019" is cut by position into
// "18" and "019", so its hyphen must stay third.
QString Convenio_Banco_Brasil(const ConfiguracaoBoleto& config)
{
    if (config.banco != kBancoBrasil)
        return {};
    return Completa_Zeros_Esquerda(Convenio_Banco_Brasil_Numero(config), 9)
        + Completa_Zeros_Esquerda(Somente_Digitos(config.codigoProduto), 4)
        + Completa_Zeros_Esquerda(Somente_Digitos(config.carteira.left(2)), 2)
        + Completa_Zeros_Esquerda(Somente_Digitos(config.carteira.mid(3, 3)), 3) + QStringLiteral("  ");
}

QString Cep_Prefixo(const QString& cep)
{
    return Somente_Numeros_Zeros(cep, 8).left(5);
}

QString Cep_Sufixo(const QString& cep)
{
    return Somente_Numeros_Zeros(cep, 8).mid(5, 3);
}

std::unique_ptr<LayoutRemessa> criarLayoutBancoBrasil();
std::unique_ptr<LayoutRemessa> criarLayoutBradesco();
std::unique_ptr<LayoutRemessa> criarLayoutSafra();

// The caller owns the new layout and must test for null, the answer for an unknown bank.
std::unique_ptr<LayoutRemessa> Layout_Do_Banco(const QString& banco)
{
    if (banco == kBancoBrasil)
        return criarLayoutBancoBrasil();
    if (banco == kBradesco)
        return criarLayoutBradesco();
    if (banco == kSafra)
        return criarLayoutSafra();
    return nullptr;
}

RegistroRemessa Trailler_400(int registro)
{
    using enum TipoCampoRemessa;
    // Widths 1 + 393 + 6 fill the 400 positions without a gap, as Monta_Linha demands; the record
    // number has room up to 999999.
    return { campo(1, Num, QStringLiteral("9")), campo(2, 394, Txt, {}),
        campo(395, 400, Num, QString::number(registro)) };
}

} // namespace pellurix
