/*
 * Computes the numbers and check digits that identify a bank slip and builds its bar code and
 * typed line from them. Prepara_Codigos_Boleto runs the whole path: the slip's number is chosen
 * and written in its several forms, the bar code joins bank, due factor, amount and a free field
 * that differs by bank, and the typed line rearranges the finished bar code. Each step takes the
 * previous one's output, so the order is fixed. Codigo_Barras_Da_Linha goes the other way, from
 * typed line to bar code. The settings are only read: the Safra counter is not advanced here.
 */
#include "finance/receivables_payables/boletos/CodigosBoleto.h"

#include "finance/receivables_payables/boletos/ContaBoleto.h"
#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {
const QDate kDataBaseFator(1997, 10, 7);
// Weights 2 to 9 repeated from the right and written out for 43 digits; since 43 = 5 x 8 + 3, the
// text starts with 4, 3, 2.
const QString kPesosCodigoBarras = QStringLiteral("4329876543298765432987654329876543298765432");

QString numeroTexto(__int128 n)
{
    if (n == 0)
        return QStringLiteral("0");
    const bool negativo = n < 0;
    QString r;
    while (n != 0) {
        const int d = int(n % 10);
        // The sign is removed digit by digit rather than by negating n, because the lowest 128-bit
        // value has no positive counterpart.
        r.prepend(QChar(u'0' + (d < 0 ? -d : d)));
        n /= 10;
    }
    return negativo ? QLatin1Char('-') + r : r;
}

// The number left-padded with "0"; a longer one is kept whole (callers cut where their field says so).
QString zeros(qint64 numero, int largura)
{
    const QString texto = QString::number(numero);
    return texto.size() >= largura ? texto : Completa_Zeros_Esquerda(texto, largura);
}

// Sum of the digits weighted from the right by the cycle of weights.
int somaPonderada(const QString& digitos, std::initializer_list<int> ciclo)
{
    // An initializer_list cannot be indexed, hence the vector. The text must hold digits only, as
    // digitValue gives -1 for anything else.
    const std::vector<int> pesos(ciclo);
    int soma = 0;
    for (qsizetype i = digitos.size() - 1, k = 0; i >= 0; --i, ++k)
        soma += digitos.at(i).digitValue() * pesos[size_t(k) % pesos.size()];
    return soma;
}

// Empty text also passes, so a caller that needs digits must check the length too.
bool soDigitos(const QString& texto)
{
    for (const QChar c : texto) {
        if (!ehDigito(c))
            return false;
    }
    return true;
}

QString Texto65(const QString& texto)
{
    return Alinha_Esquerda(texto, 65);
}
} // namespace

QString Ajusta_Numero(const QString& texto, int n)
{
    if (texto.size() > n)
        return texto.left(n);
    return Somente_Numeros_Zeros(texto, n);
}

QString Digito_Apos_Hifen(const QString& texto)
{
    const qsizetype hifen = texto.indexOf(QLatin1Char('-'));
    return hifen < 0 ? texto.left(1) : texto.mid(hifen + 1, 1);
}

// Text with decimals or beyond 64 bits fails the conversion and gives 0 as well, so an unset or
// unreadable setting behaves as zero in every comparison made through this function.
qint64 Inteiro_Ou_Zero(const QString& texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString Carteira_Do_Banco(const ConfiguracaoBoleto& config)
{
    if (config.banco == kBancoBrasil)
        return config.carteira.left(2);
    if (config.banco == kBradesco || config.banco == kSafra)
        return config.carteira;
    return {};
}

// The decimals are implied by position: 12.5 is "1250000" as kind "I" for Banco do Brasil (5
// places) and "1250" as kind "P" for Safra.
QString Formata_Valor_Remessa(const QString& banco, const QString& tipo, const Decimal& valor)
{
    int casas = 2;
    int minimo = 1;
    if (banco == kBancoBrasil || banco == kBradesco) {
        casas = tipo == QLatin1String("I") ? 5 : tipo == QLatin1String("P") ? 3 : 2;
    } else if (banco == kSafra) {
        if (tipo == QLatin1String("P"))
            minimo = 4; // "00.00"
    } else {
        return {};
    }
    const Decimal exato = valor.arredondado(casas, Arredondamento::MeioParaCima).comEscala(casas);
    QString texto = numeroTexto(exato.mantissa());
    // At least one digit stays before the implied decimals: 0.05 with two places is "005".
    const int largura = std::max(minimo, casas + 1);
    // A negative amount is not padded, since the zeros would land in front of its minus sign.
    if (!exato.negativo() && texto.size() < largura)
        texto = Completa_Zeros_Esquerda(texto, largura);
    return texto;
}

// The cycle in numbers: 21/02/2025 is day 9999 and stays 9999, as 8999 % 9000 + 1000; 22/02/2025
// is day 10000 and becomes 9000 % 9000 + 1000 = 1000. An invalid date counts as day 0 and gives
// "0000".
QString Fator_Vencimento(int tipoVencimento, const QDate& emissao, const QDate& vencimento)
{
    const QDate data = tipoVencimento >= 2 && tipoVencimento <= 4 ? emissao.addDays(15) : vencimento;
    qint64 dias = data.isValid() ? kDataBaseFator.daysTo(data) : 0;
    if (dias < 0)
        dias = 0;
    // The four digits of the factor restart at 1000 after 9999: the bank code tells the cycles apart by
    // the issue and payment window, never by a fifth digit.
    if (dias >= 1000)
        dias = (dias - 1000) % 9000 + 1000;
    return zeros(dias, 4);
}

QString Valor_Codigo_Barras(const Decimal& valor)
{
    // Kind "R" is neither "I" nor "P", so it yields two decimals, that is, cents: 1234.50 becomes
    // "123450" and is padded to "0000123450" below.
    const QString centavos = Formata_Valor_Remessa(kBancoBrasil, QStringLiteral("R"), valor);
    if (centavos.size() > 10 || valor.negativo())
        throw Erro(QStringLiteral("Valor do boleto inválido para o código de barras: ")
            + valor.toString(2, Arredondamento::MeioParaCima)
            + QStringLiteral("|O código de barras comporta até 99.999.999,99."));
    return Completa_Zeros_Esquerda(centavos, 10);
}

// For "47", 7 x 2 = 14 adds 1 + 4 and 4 x 1 adds 4; the sum 9 gives digit 1. The last % 10 turns a
// result of 10 into 0 when the sum is a multiple of ten.
QString Digito_Modulo10(const QString& digitos)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const int produto = digitos.at(i).digitValue() * peso;
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    return QString::number((10 - soma % 10) % 10);
}

QString Digito_Geral(const QString& codigo43)
{
    if (codigo43.size() < 43 || !soDigitos(codigo43.left(43)))
        return {};
    int soma = 0;
    for (int i = 0; i < 43; ++i)
        soma += codigo43.at(i).digitValue() * kPesosCodigoBarras.at(i).digitValue();
    // Remainders 0, 1 and 10 give 11, 10 and 1, all written as 1, so the general digit lies
    // between 1 and 9 and is never 0.
    const int d = 11 - soma % 11;
    return QString::number(d == 0 || d == 1 || d == 10 || d == 11 ? 1 : d);
}

QString Digito_Geral_Codigo_Barras(const QString& codigo43)
{
    const QString digito = Digito_Geral(codigo43);
    if (digito.isEmpty())
        ExibeMsg(Centraliza_Espacos(QStringLiteral("ARQUIVO DE REMESSA EM PROCESSAMENTO"), 65) + QLatin1Char('|')
                + Texto65(QStringLiteral("Código de barras inválido.")) + QLatin1Char('|')
                + Texto65(QStringLiteral("Código avaliado:(") + codigo43 + QLatin1Char(')')),
            QStringLiteral("ERRO CÓDIGO DE BARRAS"), MsgErro);
    // The box does not stop the run: the empty digit goes back to the caller.
    return digito;
}

bool Nosso_Numero_Safra_Na_Faixa(const ConfiguracaoBoleto& config, qint64 numero)
{
    return numero >= Inteiro_Ou_Zero(config.nossoNumeroInicial) && numero <= Inteiro_Ou_Zero(config.nossoNumeroFinal);
}

QString Gera_Nosso_Numero(const ConfiguracaoBoleto& config, qint64 numero)
{
    const QString dozeZeros(12, QLatin1Char('0'));
    if (config.banco == kBancoBrasil) {
        // Unless the store issues the slip, the number is left as zeros.
        if (Inteiro_Ou_Zero(config.emissorPapeleta) != 2)
            return dozeZeros;
        const QString convenio = Convenio_Banco_Brasil_Numero(config);
        // A 7-digit convênio: ten digits of the title after it and no check digit, as the bank numbers them.
        const bool sete = Convenio_Sete_Digitos(config);
        const qint64 maximo = sete ? 9999999999LL : 99999;
        // A larger number would be cut into another title's number.
        if (numero < 0 || numero > maximo)
            throw Erro(QStringLiteral("Documento de ordem ") + QString::number(numero)
                + QStringLiteral(" não cabe no nosso número do Banco do Brasil (até ") + QString::number(maximo)
                + QStringLiteral(").|Boleto não gerado."));
        if (sete)
            return convenio + zeros(numero, 10);
        // Six digits of the convênio and five of the title make 11; the check digit is the
        // twelfth.
        const QString base = convenio.right(6) + zeros(numero, 5);
        // Here the weights fall from 9 to 2 from the right and the remainder itself is the digit.
        // Base "12345600001" sums to 106, remainder 7, giving "123456000017".
        static const std::initializer_list<int> pesos = { 9, 8, 7, 6, 5, 4, 3, 2 };
        const int r = somaPonderada(base, pesos) % 11;
        return base + (r == 10 ? QStringLiteral("X") : QString::number(r));
    }
    if (config.banco == kBradesco) {
        if (Inteiro_Ou_Zero(config.responsavelNossoNumero) == 1 || Inteiro_Ou_Zero(config.emissorPapeleta) != 2)
            return dozeZeros;
        const QString numero11 = Ajusta_Numero(QString::number(numero), 11);
        // The wallet takes part in the check digit but is not part of the returned number.
        const QString base = Carteira_Bradesco(config) + numero11;
        // Base "0900000000001" sums to 1 x 2 + 9 x 7 = 65, remainder 10, digit 1. Remainder 1
        // would need the two-digit 10 and is written "P"; remainder 0 is written "0".
        const int r = somaPonderada(base, { 2, 3, 4, 5, 6, 7 }) % 11;
        return numero11 + (r == 0 ? QStringLiteral("0") : r == 1 ? QStringLiteral("P") : QString::number(11 - r));
    }
    if (config.banco == kSafra) {
        const QString numero8 = Ajusta_Numero(QString::number(numero), 8);
        if (!Nosso_Numero_Safra_Na_Faixa(config, numero)) {
            ExibeMsg(QStringLiteral("Nosso número inválido!|Nosso número....: ") + QString::number(numero)
                    + QStringLiteral("|Nosso número min: ") + config.nossoNumeroInicial
                    + QStringLiteral("|Nosso número máx: ") + config.nossoNumeroFinal,
                QStringLiteral("ERRO EMISSÃO DA BOLETA"), MsgErro);
            // Nine zeros keep the width of a valid Safra number, and the caller goes on after the
            // box.
            return QStringLiteral("000000000");
        }
        // Eight digits use the weights 2 to 9 exactly once. Number 1 sums to 2, and 11 - 2 gives
        // "000000019".
        const int r = somaPonderada(numero8, { 2, 3, 4, 5, 6, 7, 8, 9 }) % 11;
        return numero8 + (r == 0 ? QStringLiteral("1") : r == 1 ? QStringLiteral("0") : QString::number(11 - r));
    }
    return {};
}

QString Nosso_Numero_Com_Digito(const ConfiguracaoBoleto& config, qint64 numero, QChar separador)
{
    // A copy, so the fallback to a valid bank does not change the caller's settings.
    ConfiguracaoBoleto valido = config;
    valido.banco = Banco_Boleto_Valido(config.banco);
    const QString nosso = Gera_Nosso_Numero(valido, numero);
    // The 7-digit convênio's number has no check digit to set apart.
    if (separador == QLatin1Char('N') || Convenio_Sete_Digitos(valido))
        return nosso;
    QString antes;
    if (valido.banco == kBradesco)
        antes = Ajusta_Numero(QString::number(numero), 11);
    else if (valido.banco == kSafra)
        antes = nosso.left(8);
    else
        antes = nosso.left(nosso.size() - 1);
    return antes + separador + nosso.right(1);
}

// The general digit is computed over 43 digits and then inserted as the fifth. Bank and "9" take
// 4, the factor 4 and the amount 10, so each bank's free field must fill 25; for a 7-digit
// convênio that is 6 + 17 + 2. An unknown bank gives empty text.
QString Gera_Codigo_Barras(const ConfiguracaoBoleto& config, int tipoVencimento, const QString& nossoNumero,
    const QDate& emissao, const QDate& vencimento, const Decimal& valor)
{
    const QString fator = Fator_Vencimento(tipoVencimento, emissao, vencimento);
    const QString montante = Valor_Codigo_Barras(valor);
    QString livre;
    if (config.banco == kBancoBrasil) {
        const QString carteira = zeros(Inteiro_Ou_Zero(Carteira_Do_Banco(config)), 2).right(2);
        livre = Convenio_Sete_Digitos(config)
            ? QStringLiteral("000000") + nossoNumero.left(17) + carteira
            : nossoNumero.left(11) + Agencia_Boleto(config) + Conta_Boleto(config) + carteira;
    } else if (config.banco == kBradesco) {
        livre = Agencia_Boleto(config) + Carteira_Bradesco(config) + nossoNumero.left(11)
            + Conta_Boleto(config) + QLatin1Char('0');
    } else if (config.banco == kSafra) {
        livre = QLatin1Char('7') + Agencia_Boleto(config) + Conta_Boleto(config) + Digito_Conta_Boleto(config)
            + nossoNumero.left(9) + Emissor_Safra(config);
    } else {
        return {};
    }
    const QString banco = config.banco + QLatin1Char('9');
    const QString semDigito = banco + fator + montante + livre;
    return banco + Digito_Geral_Codigo_Barras(semDigito) + fator + montante + livre;
}

QString Gera_Linha_Digitavel(const QString& codigoBarras)
{
    // In the bar code, positions 0-3 are bank and "9", 4 the general digit, 5-18 factor and
    // amount, 19-43 the free field. The typed line puts the free field first, split 5 + 10 + 10.
    const QString livre = codigoBarras.mid(19, 25);
    const QString campo1 = codigoBarras.left(4) + livre.left(5);
    const QString campo2 = livre.mid(5, 10);
    const QString campo3 = livre.mid(15, 10);
    const QString dois = QStringLiteral("  ");
    return campo1.left(5) + QLatin1Char('.') + campo1.mid(5) + Digito_Modulo10(campo1) + dois + campo2.left(5)
        + QLatin1Char('.') + campo2.mid(5) + Digito_Modulo10(campo2) + dois + campo3.left(5) + QLatin1Char('.')
        + campo3.mid(5) + Digito_Modulo10(campo3) + dois + codigoBarras.mid(4, 1) + dois + codigoBarras.mid(5, 14);
}

QString Codigo_Barras_Da_Linha(const QString& linhaDigitavel)
{
    // Dots and blanks are dropped, leaving 9 + 1, 10 + 1, 10 + 1, the general digit and 14 digits:
    // 47 in all.
    const QString d = Somente_Digitos(linhaDigitavel);
    if (d.size() != 47)
        return {};
    const QString campo1 = d.left(9);
    const QString campo2 = d.mid(10, 10);
    const QString campo3 = d.mid(21, 10);
    if (Digito_Modulo10(campo1) != d.mid(9, 1) || Digito_Modulo10(campo2) != d.mid(20, 1)
        || Digito_Modulo10(campo3) != d.mid(31, 1))
        return {};
    const QString codigo = campo1.left(4) + d.mid(32, 1) + d.mid(33, 14) + campo1.mid(4) + campo2 + campo3;
    // The general digit is taken out again because its weights cover only the other 43.
    // Digito_Geral is used directly, so a mistyped line shows no box.
    const QString semDigito = codigo.left(4) + codigo.mid(5);
    return Digito_Geral(semDigito) == codigo.mid(4, 1) ? codigo : QString();
}

qint64 Numero_Do_Boleto(const ConfiguracaoBoleto& config, qint64 ordem, int posicao)
{
    // The counter holds the last number used: with 100 stored, the slip at position 1 gets 101.
    return config.banco == kSafra ? Inteiro_Ou_Zero(config.contadorNossoNumero) + posicao : ordem;
}

CodigosBoleto Nosso_Numero_Do_Boleto(const ConfiguracaoBoleto& config, qint64 ordem, int posicao)
{
    CodigosBoleto c;
    const qint64 numero = Numero_Do_Boleto(config, ordem, posicao);
    const bool semDigito = Convenio_Sete_Digitos(config);
    if (config.banco == kBancoBrasil) {
        c.nossoNumeroArquivo = Nosso_Numero_Com_Digito(config, numero, QLatin1Char('N'));
        c.nossoNumeroCodigoBarras
            = semDigito ? c.nossoNumeroArquivo : c.nossoNumeroArquivo.left(c.nossoNumeroArquivo.size() - 1);
    } else if (config.banco == kBradesco) {
        c.nossoNumeroArquivo = Gera_Nosso_Numero(config, numero);
        // Built from the number and not from the file form, which may be twelve zeros.
        c.nossoNumeroCodigoBarras = Ajusta_Numero(QString::number(numero), 11);
    } else {
        c.nossoNumeroArquivo = Nosso_Numero_Com_Digito(config, numero, QLatin1Char('N')).left(9);
        // Unlike the other two banks, Safra carries the check digit in the bar code too.
        c.nossoNumeroCodigoBarras = c.nossoNumeroArquivo;
    }
    // A reference into c, not a copy: the bar code form must be final before this point.
    const QString& noCodigo = c.nossoNumeroCodigoBarras;
    c.nossoNumero = config.banco == kSafra ? noCodigo.left(noCodigo.size() - 1) : noCodigo;
    // dacNossoNumero stays empty on this path, as there is no check digit to give.
    if (semDigito) {
        c.nossoNumeroComDigito = c.nossoNumeroArquivo;
        return c;
    }
    // The number with its check digit is computed once: for Safra a second range check would box twice.
    const QString digito = c.nossoNumeroArquivo.right(1);
    c.nossoNumeroComDigito = (config.banco == kSafra             ? c.nossoNumeroArquivo.left(8)
                                     : config.banco == kBradesco ? noCodigo
                                                                 : c.nossoNumeroArquivo.left(11))
        + QLatin1Char('-') + digito;
    c.dacNossoNumero = Digito_Apos_Hifen(c.nossoNumeroComDigito);
    return c;
}

CodigosBoleto Prepara_Codigos_Boleto(const ConfiguracaoBoleto& config, qint64 ordem, int posicao, const QDate& emissao,
    const QDate& vencimento, const Decimal& valor)
{
    CodigosBoleto c = Nosso_Numero_Do_Boleto(config, ordem, posicao);
    // Due kind 1 makes the factor use the real due date instead of issue date plus 15.
    c.codigoBarras = Gera_Codigo_Barras(config, 1, c.nossoNumeroCodigoBarras, emissao, vencimento, valor);
    c.linhaDigitavel = Gera_Linha_Digitavel(c.codigoBarras.trimmed());
    return c;
}

} // namespace pellurix
