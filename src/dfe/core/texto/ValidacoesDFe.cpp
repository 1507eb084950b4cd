/*
 * Checks codes and registration numbers by format, by lists and ranges of accepted values, and by
 * check digits, keeping nothing between calls. The validators of check-digit numbers first reduce
 * the input to digits and settle its length, because digito and modulo11 index and subtract
 * without checking. Drawback and RE numbers also depend on today's date, so the same number can
 * pass one year and fail in another. CPF, CNPJ and state registrations are handed to the shared
 * document routines, after a refusal of all-zero numbers for the first two.
 */
#include "dfe/core/texto/ValidacoesDFe.h"

#include "dfe/core/texto/ChaveAcesso.h"
#include "platform/Relogio.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/documentos/InscricaoEstadual.h"
#include "shared/texto/Texto.h"

#include <algorithm>
#include <iterator>

namespace pellurix::dfe {

namespace {
// 11 - (sum mod 11), 0 when the remainder is 0 or 1, with weights from 2 (or 1) rising from the right.
int modulo11(const QString& digitos, int pesoInicial, int pesoMaximo)
{
    int soma = 0;
    int peso = pesoInicial;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos[i].unicode() - u'0') * peso;
        // Past the highest weight the cycle starts again. For "12" with weights from 2, the sum is
        // 2*2 + 1*3 = 7 and the result 11 - 7 = 4.
        peso = peso == pesoMaximo ? pesoInicial : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit.
    return resto < 2 ? 0 : 11 - resto;
}

// Zeros pass the check digits but name nobody: the fiscal validator refuses them.
bool soZeros(const QString& d)
{
    return !d.isEmpty() && d.count(QLatin1Char('0')) == d.size();
}

// Positions count from 1, as in the check-digit formulas; the caller guarantees that the position
// exists and holds a digit.
int digito(const QString& s, int posicao)
{
    return s[posicao - 1].unicode() - u'0';
}

// The two-digit year lies within the current one plus or minus the margin.
bool anoProximo(int anoDoisDigitos, int margem)
{
    const int atual = plataforma::hoje().year() % 100;
    // With a current year of 24 and a margin of 2, the years 22 to 26 pass.
    return anoDoisDigitos >= atual - margem && anoDoisDigitos <= atual + margem;
}

// Municipality codes whose check digit does not follow the rule.
constexpr int kMunicipiosExcecao[]
    = { 2201919, 2202251, 2201988, 2611533, 3117836, 3152131, 4305871, 5203939, 5203962 };

// Country codes of the central bank's table accepted without the check-digit rule. Only the codes
// known here are listed; the rest of the table still passes by its check digit.
constexpr int kPaisesExcecao[] = { 132, 7560, 9946 };

// Items of the national list of services, as ranges of codes written without the point.
constexpr struct {
    // Both ends belong to the range; codes in the gaps, such as 301 or 1707, are refused.
    int de, ate;
} kItensServico[] = { { 101, 108 }, { 201, 201 }, { 302, 305 }, { 401, 423 }, { 501, 509 }, { 601, 605 }, { 701, 713 },
    { 716, 722 }, { 801, 802 }, { 901, 903 }, { 1001, 1010 }, { 1101, 1104 }, { 1201, 1217 }, { 1302, 1305 },
    { 1401, 1413 }, { 1501, 1518 }, { 1601, 1601 }, { 1701, 1706 }, { 1708, 1724 }, { 1801, 1801 }, { 1901, 1901 },
    { 2001, 2003 }, { 2101, 2101 }, { 2201, 2201 }, { 2301, 2301 }, { 2401, 2401 }, { 2501, 2504 }, { 2601, 2601 },
    { 2701, 2701 }, { 2801, 2801 }, { 2901, 2901 }, { 3001, 3001 }, { 3101, 3101 }, { 3201, 3201 }, { 3301, 3301 },
    { 3401, 3401 }, { 3501, 3501 }, { 3601, 3601 }, { 3701, 3701 }, { 3801, 3801 }, { 3901, 3901 }, { 4001, 4001 } };
constexpr int quantidadeItensServico()
{
    int n = 0;
    for (const auto& faixa : kItensServico)
        n += faixa.ate - faixa.de + 1;
    return n;
}
// An accidental change to the ranges stops the build; a deliberate one must update this total as
// well.
static_assert(quantidadeItensServico() == 193);
} // namespace

bool ValidarCodigoUF(int codigo)
{
    static constexpr int codigos[] = { 12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15, 25, 41, 26, 22, 33, 24,
        43, 11, 14, 42, 35, 28, 17, 90, 91 };
    return std::find(std::begin(codigos), std::end(codigos), codigo) != std::end(codigos);
}

bool ValidarUF(const QString& uf)
{
    static const QString siglas
        = QStringLiteral("|AC|AL|AP|AM|BA|CE|DF|ES|GO|MA|MT|MS|MG|PA|PB|PR|PE|PI|RJ|RN|RS|RO|RR|SC|SP|SE|TO|EX|");
    // The bars make only whole abbreviations match: "A" is looked up as "|A|" and not found. A bar
    // in the input is refused because "AC|AL" would otherwise match across two entries.
    return !uf.isEmpty() && !uf.contains(QLatin1Char('|')) && siglas.contains(QLatin1Char('|') + uf + QLatin1Char('|'));
}

bool ValidarMunicipio(int codigo)
{
    if (codigo == 9999999)
        return true;
    // Once the first six digits are those of an exception, only the listed code passes: 2201919 is
    // accepted, while 2201911, which satisfies the check-digit rule, is not.
    for (const int excecao : kMunicipiosExcecao)
        if (codigo / 10 == excecao / 10)
            return std::find(std::begin(kMunicipiosExcecao), std::end(kMunicipiosExcecao), codigo)
                != std::end(kMunicipiosExcecao);
    const QString s = QString::number(codigo);
    if (s.size() != 7 || !ValidarCodigoUF(s.left(2).toInt()) || s.mid(2, 4) == QLatin1String("0000"))
        return false;
    int soma = 0;
    for (int i = 1; i <= 6; ++i) {
        // Weights alternate 1 and 2, and the digits of each product are added. For 3550308: 3 +
        // (1+0) + 5 + 0 + 3 + 0 = 12, remainder 2, check digit 10 - 2 = 8.
        const int produto = digito(s, i) * (i % 2 == 1 ? 1 : 2);
        soma += produto / 10 + produto % 10;
    }
    const int resto = soma % 10;
    return (resto == 0 ? 0 : 10 - resto) == digito(s, 7);
}

int ValidarCodigoPais(int codigo)
{
    if (std::find(std::begin(kPaisesExcecao), std::end(kPaisesExcecao), codigo) != std::end(kPaisesExcecao))
        return 1;
    // Short codes get leading zeros so that each digit has its fixed position: 132 becomes "0132".
    const QString s = QString::number(codigo).rightJustified(4, QLatin1Char('0'), true);
    if (!Somente_Numeros(s))
        return -1;
    const int resto = (digito(s, 1) * 4 + digito(s, 2) * 3 + digito(s, 3) * 2) % 11;
    if (resto < 2 && digito(s, 4) == 0)
        return 0;
    // For 1058 the sum is 4 + 0 + 10 = 14, remainder 3, and 11 - 3 = 8 matches the last digit.
    // Remainders 0 and 1 give "11" and "10" here, which never equal a single character, so those
    // codes pass only through the zero test above.
    return QString::number(11 - resto) == s.mid(3, 1) ? 0 : -1;
}

bool ValidarAAMM(const QString& anoMes)
{
    if (anoMes.size() != 4 || !Somente_Numeros(anoMes))
        return false;
    // Only the month is limited; the year may be any two digits.
    const int mes = anoMes.mid(2, 2).toInt();
    return mes >= 1 && mes <= 12;
}

bool ValidarDrawback(const QString& numero)
{
    QString d = Somente_Digitos(numero);
    // Eleven digits are cut to the last nine, so a year written with four digits comes down to
    // two: "2024..." becomes "24...".
    if (d.size() == 11)
        d = d.right(9);
    if (d.size() != 9 || !anoProximo(d.left(2).toInt(), 2))
        return false;
    return modulo11(d.left(8), 2, 9) == digito(d, 9);
}

bool ValidarNumeroRE(const QString& numero)
{
    // These pass before the format checks; twelve zeros would otherwise fail on their sequence,
    // 000.
    if (numero.isEmpty() || numero == QLatin1String("000000000000"))
        return true;
    if (numero.size() != 12 || !Somente_Numeros(numero) || !anoProximo(numero.left(2).toInt(), 1))
        return false;
    const int sequencia = numero.mid(9, 3).toInt();
    return sequencia >= 1 && sequencia <= 999;
}

bool ValidarRECOPI(const QString& numero)
{
    const QString d = Somente_Digitos(numero);
    if (d.size() != 20)
        return false;
    // The second check digit covers the first one too, so its input is one digit longer. The top
    // weight equals the length each time, so no weight repeats.
    return modulo11(d.left(18), 1, 18) == digito(d, 19) && modulo11(d.left(19), 1, 19) == digito(d, 20);
}

bool ValidarNVE(const QString& codigo)
{
    if (codigo.size() != 6)
        return false;
    for (int i = 0; i < 2; ++i) {
        const char16_t u = codigo[i].unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
            return false;
    }
    // After the two letters, the remaining four characters must be numeric, as in "AB0001".
    return Somente_Numeros(codigo.mid(2));
}

bool ValidarSUFRAMA(const QString& inscricao)
{
    const QString d = Somente_Digitos(inscricao);
    if (d.size() < 9)
        return false;
    int soma = 0;
    // Weights fall from 9 to 2 over the first eight digits: 10000000 sums to 9, so its check digit
    // is 11 - 9 = 2.
    for (int i = 1; i <= 8; ++i)
        soma += digito(d, i) * (10 - i);
    int verificador = 11 - soma % 11;
    // Results 10 and 11, from remainders 1 and 0, become 0.
    if (verificador > 9)
        verificador = 0;
    return verificador == digito(d, 9);
}

bool ValidarCodigoListaServico(int codigo)
{
    for (const auto& faixa : kItensServico)
        if (codigo >= faixa.de && codigo <= faixa.ate)
            return true;
    return false;
}

bool ValidarModeloNFReferenciada(int modelo, double versaoLeiaute)
{
    // Model 2 is accepted only from layout 4.0 on; model 1 in every layout.
    return versaoLeiaute >= 4.0 ? (modelo == 1 || modelo == 2) : modelo == 1;
}

bool ValidarNumerico(const QString& texto)
{
    return Somente_Numeros(texto);
}

bool ValidarCNPJ(const QString& cnpj)
{
    const QString d = DocumentoSemMascara(cnpj);
    // The zeros test compares the count with the full length, so it needs the number without its
    // mask.
    return !soZeros(d) && cnpjAlfanumericoValido(d);
}

bool ValidarCPF(const QString& cpf)
{
    const QString d = Somente_Digitos(aparar(cpf));
    return !soZeros(d) && cpfValido(d);
}

bool ValidarCNPJouCPF(const QString& documento)
{
    const QString d = DocumentoSemMascara(documento);
    // Eleven characters mean a CPF; any other length, empty included, is judged as a CNPJ.
    return d.size() == 11 ? ValidarCPF(d) : ValidarCNPJ(d);
}

bool ValidarIE(const QString& inscricao, const QString& uf)
{
    return inscricaoEstadualValida(inscricao, uf);
}

} // namespace pellurix::dfe
