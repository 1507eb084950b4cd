/*
 * Loads the slip settings of one bank from the configuration into a plain struct and supplies the
 * fixed texts that go with each bank. Values stay as stored text; the routines that use them
 * convert them, so a bad number does not fail here. Fields that the chosen bank does not read
 * remain empty. An unknown code is treated in two ways: Seleciona_Banco_Boleto answers an empty
 * bank, while Banco_Boleto_Valido falls back to Banco do Brasil.
 */
#include "finance/receivables_payables/boletos/ConfiguracaoBoleto.h"

#include "shared/config/Configuracao.h"
#include "shared/sistema/ChavesRemessa.h"

namespace pellurix {

namespace {
QString txt(const QString& chave)
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), chave, false);
}

// A missing key reads "0" here but empty through txt, so moving a key between the two changes how
// an unset value looks. Inteiro_Ou_Zero hides the difference; a comparison of texts does not.
QString num(const QString& chave)
{
    return Le_Config_Silencioso(QStringLiteral("NUM"), chave, false);
}
} // namespace

BancoBoleto Seleciona_Banco_Boleto(const QString& banco)
{
    BancoBoleto b;
    if (banco == kBancoBrasil) {
        b.nome = QStringLiteral("BANCO DO BRASIL S/A");
        b.identificacaoSistema = QStringLiteral("MX");
    } else if (banco == kBradesco) {
        b.nome = QStringLiteral("Bradesco");
        b.identificacaoSistema = QStringLiteral("MX");
        b.usoBanco = QStringLiteral("8650");
    } else if (banco == kSafra) {
        b.nome = QStringLiteral("Safra");
        // Two blanks keep the same width as the "MX" of the other banks.
        b.identificacaoSistema = QStringLiteral("  ");
        b.usoBanco = QStringLiteral("8650");
    } else {
        // codigo is empty, which marks that no bank was selected, but branco and especieDocumento
        // still hold their defaults.
        return {};
    }
    b.codigo = banco;
    return b;
}

QString Banco_Boleto_Valido(const QString& banco)
{
    return banco == kBancoBrasil || banco == kBradesco || banco == kSafra ? banco : kBancoBrasil;
}

ConfiguracaoBoleto Le_Configuracao_Boleto(const QString& banco)
{
    ConfiguracaoBoleto c;
    // Kept as passed, without a check; for an unknown code only this and the company fields are
    // filled.
    c.banco = banco;
    c.empresaNome = txt(QStringLiteral("Empresa-Nome"));
    c.empresaCgc = txt(QStringLiteral("Empresa-Cgc"));
    if (banco == kBancoBrasil) {
        c.emissorPapeleta = num(QStringLiteral("FINANCEIRO-001-EMISSORPAPELETA"));
        c.convenio = num(QStringLiteral("FINANCEIRO-001-NR_CONV_NOSSONR"));
        c.agencia = txt(QStringLiteral("FINANCEIRO-001-AGENCIA"));
        c.contaCorrente = txt(QStringLiteral("FINANCEIRO-001-CONTACORRENTE"));
        c.digitoConta = txt(QStringLiteral("FINANCEIRO-001-DIGCONTACORRENTE"));
        // Text, because the value has the form "18-019" and is later cut by position; as a number
        // it would lose its hyphen.
        c.carteira = txt(QStringLiteral("FINANCEIRO-001-CARTEIRA"));
        c.codigoProduto = txt(QStringLiteral("FINANCEIRO-001-CODIGO_PRODUTO"));
        c.tipoCarteira = num(QStringLiteral("Financeiro-001-Codigo_TipoCarteira"));
        c.formaCadastro = num(QStringLiteral("FINANCEIRO-001-FormaCadTituloBco"));
        c.tipoDocumento = num(QStringLiteral("FINANCEIRO-001-TipoDoc"));
        c.percJurosDiaAtraso = num(QStringLiteral("FINANCEIRO-001-PERCJUROSDIAATRASO"));
        // Read as text for this bank, and Prazo_Protesto may return it exactly as stored.
        c.diasProtesto = txt(QStringLiteral("FINANCEIRO-001-DIASPROTESTO"));
        c.instrucaoProtesto = num(QStringLiteral("FINANCEIRO-001-INSTRUCAOPROTESTO"));
        c.aceite = num(QStringLiteral("FINANCEIRO-001-ACEITE"));
        c.simular = txt(QStringLiteral("FINANCEIRO-001-SIMULAR_REMESSA"));
    } else if (banco == kBradesco) {
        // The Bradesco keys carry no bank code in their names, unlike those of the other two
        // banks.
        c.emissorPapeleta = num(QStringLiteral("Financeiro-EmissorPapeleta"));
        c.responsavelNossoNumero = num(QStringLiteral("Financeiro-Respons_NossoNumero"));
        c.carteira = num(QStringLiteral("Financeiro-Carteira"));
        c.agencia = num(QStringLiteral("Financeiro-Agencia"));
        c.contaCorrente = num(QStringLiteral("Financeiro-ContaCorrente"));
        c.digitoConta = num(QStringLiteral("Financeiro-DigContaCorrente"));
        c.codigoEmpresa = num(QStringLiteral("Financeiro-Codigo_Empresa_Boleto"));
        c.responsavelAvisoDebito = num(QStringLiteral("Financeiro-Respons_AvisoDebAuto"));
        // The first two characters serve as the protest code, so this stays text to keep a leading
        // zero.
        c.instrucaoProtesto = txt(QStringLiteral("Financeiro-InstrucaoProtesto"));
        c.diasProtesto = num(QStringLiteral("Financeiro-DiasProtesto"));
        c.aceite = num(QStringLiteral("Financeiro-Aceite"));
        c.simular = txt(QStringLiteral("Financeiro-SimularTeste_Remessa"));
    } else if (banco == kSafra) {
        // A snapshot of the counter: slip numbers are this value plus a position, so settings
        // reused after the counter has moved on would give the same numbers again.
        c.contadorNossoNumero = num(chaves_remessa::kContadorSafra);
        // Both limits are compared as integers. If neither is set, both count as 0 and every
        // positive number is refused.
        c.nossoNumeroInicial = num(QStringLiteral("Financeiro-422-NSInicial"));
        c.nossoNumeroFinal = num(QStringLiteral("Financeiro-422-NSFinal"));
        c.agencia = num(QStringLiteral("Financeiro-422-Agencia"));
        c.contaCorrente = num(QStringLiteral("Financeiro-422-ContaCorrente"));
        c.digitoConta = num(QStringLiteral("Financeiro-422-DigContaCorrente"));
        c.emissorPapeleta = num(QStringLiteral("Financeiro-422-EmissorPapeleta"));
        c.carteira = txt(QStringLiteral("Financeiro-422-Carteira"));
        c.codigoEmpresa = num(QStringLiteral("Financeiro-422-Codigo_Empresa"));
        // When it starts with "16", Multa_Safra writes the fine from percMulta; otherwise that
        // percentage is not used there.
        c.instrucaoProtesto = txt(QStringLiteral("Financeiro-422-InstrucaoProtesto"));
        c.diasProtesto = num(QStringLiteral("Financeiro-422-DiasProtesto"));
        c.percMulta = num(QStringLiteral("Financeiro-422-PercMulta"));
        c.aceite = num(QStringLiteral("Financeiro-422-Aceite"));
        c.simular = txt(QStringLiteral("Financeiro-422-Simular_Remessa"));
    }
    return c;
}

} // namespace pellurix
