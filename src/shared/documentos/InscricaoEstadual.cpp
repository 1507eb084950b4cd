/*
 * Tells whether a state registration has the length, prefix and check digits that its state asks
 * for. inscricaoEstadualValida normalises both texts, settles "ISENTO" and the São Paulo form with
 * a leading P, reduces the rest to digits and then branches by state. Short rules stand in the
 * branch itself; longer ones have a function of their own. The summing helpers index the digits
 * without bounds checks, so each rule must settle the length before it sums. The rules differ
 * mainly in weights and in what becomes of a result of 10 or 11, so a helper cannot be swapped for
 * a similar one unchecked.
 */
#include "shared/documentos/InscricaoEstadual.h"

#include "shared/texto/Texto.h"

#include <initializer_list>
#include <vector>

namespace pellurix {

namespace {
using Digitos = std::vector<int>;

Digitos digitosDe(const QString& s)
{
    Digitos d;
    d.reserve(size_t(s.size()));
    // digitValue gives -1 for a character that is no digit, which would spoil the sums unnoticed,
    // so callers pass texts already reduced to digits.
    for (const QChar c : s)
        d.push_back(c.digitValue());
    return d;
}

// Sum of digits [inicio, inicio + pesos) times the weights.
int soma(const Digitos& d, std::initializer_list<int> pesos, size_t inicio = 0)
{
    int s = 0;
    size_t i = inicio;
    for (int p : pesos)
        s += d[i++] * p;
    return s;
}

int somaDecrescente(const Digitos& d, size_t n, int primeiroPeso)
{
    int s = 0;
    // The weight falls by one at each place: n = 8 with a first weight of 9 uses 9, 8, 7, 6, 5, 4,
    // 3, 2.
    for (size_t i = 0; i < n; ++i)
        s += d[i] * (primeiroPeso - int(i));
    return s;
}

// 11 - (s mod 11), with 0 when the rest is 0 or 1 (most states).
int modulo11(int s)
{
    const int r = s % 11;
    return r < 2 ? 0 : 11 - r;
}

// 11 - (s mod 11), with 0 for 10 and 11.
int modulo11Zero(int s)
{
    // Rests 0 and 1 give 11 and 10 here, so the results agree with those of modulo11.
    const int d = 11 - s % 11;
    return d >= 10 ? 0 : d;
}

bool digitosIniciais(const QString& s, std::initializer_list<const char*> prefixos)
{
    for (const char* p : prefixos)
        if (s.startsWith(QLatin1String(p)))
            return true;
    return false;
}

bool pesosPadrao9(const Digitos& d)
{
    // Reads d[8], so the caller must have made sure of nine digits.
    return d[8] == modulo11(somaDecrescente(d, 8, 9));
}

bool acreOuDF(const QString& s, const char* prefixo)
{
    if (s.size() != 13 || !s.startsWith(QLatin1String(prefixo)))
        return false;
    const Digitos d = digitosDe(s);
    const int d1 = modulo11Zero(soma(d, { 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2 }));
    // The twelfth weight falls on the first check digit as typed, not as computed. That is enough,
    // because the return also demands that the two be equal.
    const int d2 = modulo11Zero(soma(d, { 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2 }));
    return d[11] == d1 && d[12] == d2;
}

bool bahia(const QString& s)
{
    if (s.size() != 8 && s.size() != 9)
        return false;
    const Digitos d = digitosDe(s);
    const size_t corpo = s.size() - 2;
    // The digit that chooses the modulus is the first of eight or the second of nine: 6, 7 and 9
    // mean modulo 11, the others modulo 10.
    const int seletor = s.size() == 8 ? d[0] : d[1];
    const bool mod10 = seletor != 6 && seletor != 7 && seletor != 9;
    auto digito = [mod10](int sm) { return mod10 ? (10 - sm % 10) % 10 : modulo11(sm); };
    // The last digit is made first, from the body; the other from the body and that digit.
    const int d2 = digito(somaDecrescente(d, corpo, int(corpo) + 1));
    Digitos comD2(d.begin(), d.begin() + long(corpo));
    comD2.push_back(d2);
    // For 12345663 the body 123456 sums to 77, so the last digit is 3; body and 3 sum to 104, so
    // the one before it is 6.
    const int d1 = digito(somaDecrescente(comD2, corpo + 1, int(corpo) + 2));
    return d[corpo] == d1 && d[corpo + 1] == d2;
}

bool minasGerais(const QString& s)
{
    if (s.size() != 13)
        return false;
    const Digitos d = digitosDe(s);
    // First digit: a zero after the municipality code, weights 1, 2, 1, 2 ... and the digits of each product added.
    Digitos base(d.begin(), d.begin() + 3);
    base.push_back(0);
    base.insert(base.end(), d.begin() + 3, d.begin() + 11);
    int s1 = 0;
    for (size_t i = 0; i < base.size(); ++i) {
        const int p = base[i] * (i % 2 == 0 ? 1 : 2);
        // Adds the digits of the product, so 12 counts as 3. For 0623079040081 the base is
        // 062030790400 and the total is 32, which makes the first digit 8.
        s1 += p / 10 + p % 10;
    }
    const int d1 = (10 - s1 % 10) % 10;
    Digitos comD1(d.begin(), d.begin() + 11);
    comD1.push_back(d1);
    // In the same example the sum is 219, rest 10, so the second digit is 1.
    const int d2 = modulo11(soma(comD1, { 3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2 }));
    return d[11] == d1 && d[12] == d2;
}

bool saoPaulo(const QString& original)
{
    if (original.startsWith(QLatin1Char('P'))) {
        const QString s = original.mid(1);
        if (s.size() != 12 || !Todos_Digitos(s))
            return false;
        const Digitos d = digitosDe(s);
        // A rest of 10 becomes 0 through the second remainder. With the leading P this ninth digit
        // is the one check digit; the three after it are free.
        return d[8] == soma(d, { 1, 3, 4, 5, 6, 7, 8, 10 }) % 11 % 10;
    }
    if (original.size() != 12 || !Todos_Digitos(original))
        return false;
    const Digitos d = digitosDe(original);
    // For 110042490114 the first sum is 164, rest 10, so the ninth digit is 0; the second is 125,
    // rest 4, which is the last digit.
    return d[8] == soma(d, { 1, 3, 4, 5, 6, 7, 8, 10 }) % 11 % 10
        && d[11] == soma(d, { 3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2 }) % 11 % 10;
}

bool pernambuco(const QString& s)
{
    const Digitos d = digitosDe(s);
    if (s.size() == 9) { // eFisco
        return d[7] == modulo11(somaDecrescente(d, 7, 8)) && d[8] == modulo11(somaDecrescente(d, 8, 9));
    }
    if (s.size() == 14) { // the former register
        // A result of 10 becomes 0 and 11 becomes 1, unlike modulo11, which gives 0 for both. For
        // 18100100000049 the sum is 57, rest 2, digit 9.
        int dv = 11 - soma(d, { 5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2 }) % 11;
        if (dv > 9)
            dv -= 10;
        return d[13] == dv;
    }
    return false;
}

bool rondonia(const QString& s)
{
    const Digitos d = digitosDe(s);
    auto digito = [](int sm) {
        // Here too 11 becomes 1 and not 0, so modulo11 cannot stand in for this.
        const int dv = 11 - sm % 11;
        return dv >= 10 ? dv - 10 : dv;
    };
    if (s.size() == 14)
        return d[13] == digito(soma(d, { 6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2 }));
    if (s.size() == 9) // former register: the municipality's three digits, then five numbered ones
        return d[8] == digito(soma(d, { 6, 5, 4, 3, 2 }, 3));
    return false;
}

bool tocantins(const QString& s)
{
    const Digitos d = digitosDe(s);
    if (s.size() == 9)
        return pesosPadrao9(d);
    if (s.size() == 11) { // former register: the two digits of the company kind do not count
        const QString tipo = s.mid(2, 2);
        if (tipo != QLatin1String("01") && tipo != QLatin1String("02") && tipo != QLatin1String("03")
            && tipo != QLatin1String("99"))
            return false;
        // The base joins the first two digits to the six after the kind. For 29010227836 it is
        // 29022783, with sum 170, rest 5 and digit 6.
        Digitos base { d[0], d[1] };
        base.insert(base.end(), d.begin() + 4, d.begin() + 10);
        return d[10] == modulo11(somaDecrescente(base, 8, 9));
    }
    return false;
}

bool amapa(const QString& s)
{
    if (s.size() != 9 || !s.startsWith(QLatin1String("03")))
        return false;
    const Digitos d = digitosDe(s);
    // The leading zero drops out in the conversion, so "03000001" is compared as 3000001.
    const long faixa = s.left(8).toLong();
    int p = 0;
    int dPadrao = 0;
    if (faixa >= 3000001 && faixa <= 3017000) {
        p = 5;
    } else if (faixa >= 3017001 && faixa <= 3019022) {
        p = 9;
        dPadrao = 1;
    }
    // p shifts the sum by range, and dPadrao is the digit used when the result is 11. For
    // 030123459 the range gives p = 5, the sum is 74 + 5 = 79, rest 2, digit 9. Numbers outside
    // both ranges keep 0 for both values.
    int dv = 11 - (p + somaDecrescente(d, 8, 9)) % 11;
    if (dv == 10)
        dv = 0;
    else if (dv == 11)
        dv = dPadrao;
    return d[8] == dv;
}

bool goias(const QString& s)
{
    if (s.size() != 9)
        return false;
    const int prefixo = s.left(2).toInt();
    if (prefixo != 10 && prefixo != 11 && prefixo != 15 && (prefixo < 20 || prefixo > 29))
        return false;
    const Digitos d = digitosDe(s);
    const long base = s.left(8).toLong();
    if (base == 11094402) // a registration the state lists as valid with either digit
        return d[8] == 0 || d[8] == 1;
    const int r = somaDecrescente(d, 8, 9) % 11;
    int dv = 11 - r;
    if (r == 0)
        dv = 0;
    else if (r == 1)
        dv = (base >= 10103105 && base <= 10119997) ? 1 : 0;
    return d[8] == dv;
}
} // namespace

bool inscricaoEstadualValida(const QString& inscricao, const QString& uf)
{
    const QString estado = maiusculas(aparar(uf));
    const QString texto = maiusculas(aparar(inscricao));
    static const QStringList estados = { QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"),
        QStringLiteral("AM"), QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
        QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("MG"),
        QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PR"), QStringLiteral("PE"), QStringLiteral("PI"),
        QStringLiteral("RJ"), QStringLiteral("RN"), QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"),
        QStringLiteral("SC"), QStringLiteral("SP"), QStringLiteral("SE"), QStringLiteral("TO") };
    // The state is tested before "ISENTO", so even an exempt client needs a known state to pass.
    if (!estados.contains(estado))
        return false;
    if (texto == QStringLiteral("ISENTO"))
        return true;
    // Must come before the test of the characters, which would refuse the letter P. The P is put
    // back because Somente_Digitos keeps the digits alone and saoPaulo picks its rule by that
    // letter.
    if (estado == QStringLiteral("SP") && texto.startsWith(QLatin1Char('P')))
        return saoPaulo(QLatin1Char('P') + Somente_Digitos(texto));
    // Only digits and the usual punctuation may stand in a registration.
    for (const QChar c : texto)
        if (!ehDigito(c) && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/')
            && c != QLatin1Char(' '))
            return false;
    QString s = Somente_Digitos(texto);
    if (s.isEmpty())
        return false;
    // Made before any length is known, so each branch below tests n or calls a function that tests
    // it before reading a fixed index.
    const Digitos d = digitosDe(s);
    const auto n = s.size();

    if (estado == QStringLiteral("AC"))
        return acreOuDF(s, "01");
    if (estado == QStringLiteral("DF"))
        return acreOuDF(s, "07");
    if (estado == QStringLiteral("AL")) {
        if (n != 9 || !s.startsWith(QLatin1String("24")))
            return false;
        // Ten times the sum, modulo 11, gives the digit directly, with 10 read as 0. For 240000048
        // the sum is 58, and 580 leaves 8.
        const int dv = somaDecrescente(d, 8, 9) * 10 % 11;
        return d[8] == (dv == 10 ? 0 : dv);
    }
    if (estado == QStringLiteral("AP"))
        return amapa(s);
    if (estado == QStringLiteral("AM")) {
        if (n != 9)
            return false;
        const int sm = somaDecrescente(d, 8, 9);
        // A sum below 11 is subtracted from 11 as it is. A body of zeros therefore gives 11, which
        // no digit equals, and is refused.
        return d[8] == (sm < 11 ? 11 - sm : modulo11(sm));
    }
    if (estado == QStringLiteral("BA"))
        return bahia(s);
    if (estado == QStringLiteral("CE") || estado == QStringLiteral("PB") || estado == QStringLiteral("PI")
        || estado == QStringLiteral("SE"))
        return n == 9 && d[8] == modulo11Zero(somaDecrescente(d, 8, 9));
    if (estado == QStringLiteral("ES") || estado == QStringLiteral("SC"))
        return n == 9 && pesosPadrao9(d);
    if (estado == QStringLiteral("MA"))
        return n == 9 && s.startsWith(QLatin1String("12")) && pesosPadrao9(d);
    if (estado == QStringLiteral("PA"))
        return n == 9 && s.startsWith(QLatin1String("15")) && pesosPadrao9(d);
    if (estado == QStringLiteral("GO"))
        return goias(s);
    if (estado == QStringLiteral("MT")) {
        if (n > 11)
            return false;
        // Shorter numbers are read as having lost their leading zeros. 130000019 becomes
        // 00130000019, with sum 35, rest 2, digit 9. The digits are taken again into m, because d
        // still holds the unpadded text.
        s = s.rightJustified(11, QLatin1Char('0'));
        const Digitos m = digitosDe(s);
        return m[10] == modulo11(soma(m, { 3, 2, 9, 8, 7, 6, 5, 4, 3, 2 }));
    }
    if (estado == QStringLiteral("MS")) {
        if (n != 9 || !digitosIniciais(s, { "28", "50" }))
            return false;
        return d[8] == modulo11Zero(somaDecrescente(d, 8, 9));
    }
    if (estado == QStringLiteral("MG"))
        return minasGerais(s);
    if (estado == QStringLiteral("PR")) {
        if (n != 10)
            return false;
        const int d1 = modulo11(soma(d, { 3, 2, 7, 6, 5, 4, 3, 2 }));
        // The first digit takes part with weight 2. For 1234567850 the sums are 138, rest 6, digit
        // 5, and 166, rest 1, digit 0.
        const int d2 = modulo11(soma(d, { 4, 3, 2, 7, 6, 5, 4, 3, 2 }));
        return d[8] == d1 && d[9] == d2;
    }
    if (estado == QStringLiteral("PE"))
        return pernambuco(s);
    if (estado == QStringLiteral("RJ"))
        return n == 8 && d[7] == modulo11(soma(d, { 2, 7, 6, 5, 4, 3, 2 }));
    if (estado == QStringLiteral("RN")) {
        if ((n != 9 && n != 10) || !s.startsWith(QLatin1String("20")))
            return false;
        // The first weight equals the length, so the last one is 2 for nine digits and for ten.
        // 200400401 sums to 54, and 540 leaves 1.
        const int dv = somaDecrescente(d, size_t(n - 1), int(n)) * 10 % 11;
        return d[size_t(n - 1)] == (dv == 10 ? 0 : dv);
    }
    if (estado == QStringLiteral("RS"))
        return n == 10 && d[9] == modulo11Zero(soma(d, { 2, 9, 8, 7, 6, 5, 4, 3, 2 }));
    if (estado == QStringLiteral("RO"))
        return rondonia(s);
    if (estado == QStringLiteral("RR"))
        return n == 9 && s.startsWith(QLatin1String("24")) && d[8] == soma(d, { 1, 2, 3, 4, 5, 6, 7, 8 }) % 9;
    if (estado == QStringLiteral("SP"))
        return saoPaulo(s);
    if (estado == QStringLiteral("TO"))
        return tocantins(s);
    // Each state in the list above has its branch. One added to the list without a branch would
    // end here, with "ISENTO" as its sole accepted value.
    return false;
}

} // namespace pellurix
