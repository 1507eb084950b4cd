/*
 * Does decimal arithmetic on an integer mantissa and a count of places, with no binary fractions
 * involved. Outside values enter through parse and fromUnidades, which turn a negative scale into
 * a larger mantissa and round places beyond EscalaMaxima half to even, so m_escala stays between 0
 * and EscalaMaxima. Addition and comparison first bring both operands to the larger scale with
 * comEscala, while rounding and division both end in dividirArredondando. Products taken for
 * scaling go through multiplicar, so a result too large for 128 bits raises instead of wrapping.
 */
#include "shared/core/Decimal.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace pellurix {

__int128 potencia10(int n)
{
    // Every power an exact Decimal can use, computed once: the formatting and scaling of each value ask for them.
    static const auto potencias = [] {
        // Index 36 is the largest dividido can ask for: a divisor with 18 places, a dividend with
        // none and 18 places in the result.
        std::array<__int128, 37> p {};
        p[0] = 1;
        for (size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    if (n < 0 || n > 36)
        throw std::overflow_error("Decimal: escala fora da faixa");
    return potencias[size_t(n)];
}

namespace {
using i128 = __int128;

i128 multiplicar(i128 a, i128 b)
{
    i128 r;
    // Signed overflow is undefined in C++, so it has to be detected by the builtin and not by
    // looking at the result afterwards.
    if (__builtin_mul_overflow(a, b, &r))
        throw std::overflow_error("Decimal: estouro na multiplicação");
    return r;
}

i128 somar(i128 a, i128 b)
{
    i128 r;
    if (__builtin_add_overflow(a, b, &r))
        throw std::overflow_error("Decimal: estouro na soma");
    return r;
}

// Integer quotient of n / d rounded by the method (d > 0).
i128 dividirArredondando(i128 n, i128 d, Arredondamento modo)
{
    // Moving the sign to the numerator leaves d positive, so the half test and the direction of
    // rounding depend on n alone.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    i128 q = n / d; // truncated toward zero
    const i128 r = n % d; // same sign as n
    if (r == 0)
        return q;
    // The sign comes from n because q may be 0: -1 / 2 truncates to 0 but must still be able to
    // round to -1.
    const int sinal = n < 0 ? -1 : 1;
    // Twice the remainder against d tests for half without a fraction. For 2345 / 10, q is 234, r
    // is 5 and r2 equals d: MeioParaCima gives 235, MeioParaPar keeps the even 234. For 2355 / 10,
    // q is the odd 235, so both give 236.
    const i128 r2 = (r < 0 ? -r : r) * 2;
    bool afastar = false;
    switch (modo) {
    case Arredondamento::Truncar:
        afastar = false;
        break;
    case Arredondamento::AfastarDoZero:
        afastar = true;
        break;
    case Arredondamento::MeioParaCima:
        afastar = r2 >= d;
        break;
    case Arredondamento::MeioParaPar:
        afastar = r2 > d || (r2 == d && (q % 2 != 0));
        break;
    case Arredondamento::Piso:
        afastar = sinal < 0;
        break;
    case Arredondamento::Teto:
        afastar = sinal > 0;
        break;
    }
    return afastar ? q + sinal : q;
}

// The decimal digits of a magnitude, last digit first; 64-bit division once the value fits, as 128-bit division
// is a library call per digit.
void digitosAoContrario(unsigned __int128 valor, QVarLengthArray<char16_t, 64>& digitos)
{
    while (valor > std::numeric_limits<quint64>::max()) {
        digitos.append(char16_t(u'0' + unsigned(valor % 10)));
        valor /= 10;
    }
    quint64 resto = quint64(valor);
    // The body runs once even for 0, which gives the digit "0" and not an empty text.
    do {
        digitos.append(char16_t(u'0' + unsigned(resto % 10)));
        resto /= 10;
    } while (resto != 0);
}
} // namespace

Decimal Decimal::fromUnidades(__int128 mantissa, int escala)
{
    // A negative scale means zeros before the point: mantissa 12 with scale -2 is stored as 1200
    // with scale 0.
    if (escala < 0) {
        return Decimal(multiplicar(mantissa, potencia10(-escala)), 0);
    }
    if (escala > EscalaMaxima) {
        const int excesso = escala - EscalaMaxima;
        return Decimal(dividirArredondando(mantissa, potencia10(excesso), Arredondamento::MeioParaPar), EscalaMaxima);
    }
    return Decimal(mantissa, escala);
}

// Reads sign, digits and exponent in one pass, gathering the digits into an integer and counting
// those after the point. Text that is well formed but too large for the mantissa raises
// std::overflow_error from the helpers and does not come back as nullopt.
std::optional<Decimal> Decimal::parse(QStringView texto)
{
    texto = texto.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool neg = false;
    if (texto[i] == QLatin1Char('+') || texto[i] == QLatin1Char('-')) {
        neg = texto[i] == QLatin1Char('-');
        ++i;
    }
    i128 mantissa = 0;
    int escala = 0;
    int digitos = 0;
    bool ponto = false;
    bool digitosDepoisDoLimite = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == QLatin1Char('.')) {
            if (ponto)
                return std::nullopt;
            ponto = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        ++digitos;
        // Two places beyond EscalaMaxima are still gathered; later ones would only bring the
        // mantissa closer to overflow, so it is enough to know whether one of them was not zero.
        if (ponto && escala >= EscalaMaxima + 2) {
            // Digits far beyond what we keep only decide the rounding of the last kept one.
            if (c != QLatin1Char('0'))
                digitosDepoisDoLimite = true;
            continue;
        }
        mantissa = somar(multiplicar(mantissa, 10), c.digitValue());
        if (ponto)
            ++escala;
    }
    // A lone sign or point has no digits and is refused, while ".5" and "5." are accepted.
    if (digitos == 0)
        return std::nullopt;
    int expoente = 0;
    if (i < texto.size()) {
        if (texto[i] != QLatin1Char('e') && texto[i] != QLatin1Char('E'))
            return std::nullopt;
        bool ok = false;
        // An "e" with nothing after it fails here, since an empty text is no integer.
        expoente = texto.mid(i + 1).toInt(&ok);
        if (!ok || expoente < -40 || expoente > 40)
            return std::nullopt;
    }
    if (digitosDepoisDoLimite)
        mantissa = somar(multiplicar(mantissa, 10), 1); // a sticky digit keeps "just above half" above half
    // The sticky digit is one more decimal place, so the scale must grow with the mantissa.
    escala += digitosDepoisDoLimite ? 1 : 0;
    // "1.5e3" has mantissa 15 and scale 1, which becomes -2, and fromUnidades makes it 1500;
    // "1e-3" ends as mantissa 1 with scale 3.
    escala -= expoente;
    if (neg)
        mantissa = -mantissa;
    return fromUnidades(mantissa, escala);
}

Decimal Decimal::fromString(QStringView texto)
{
    const auto valor = parse(texto);
    if (!valor)
        throw std::invalid_argument("Decimal: texto inválido: " + texto.toString().toStdString());
    return *valor;
}

// For 0.1 and 2 places the text is "0.10000000000000001", which rounds to 0.10. A shorter text is
// not padded: 2.5 asked with 3 places keeps its single place.
Decimal Decimal::fromDouble(double valor, int casas, Arredondamento modo)
{
    if (!std::isfinite(valor))
        throw std::invalid_argument("Decimal: número não finito");
    // 17 significant digits identify the double; rounding to the asked places then removes its binary noise.
    return fromString(QString::number(valor, 'g', 17)).arredondado(casas, modo);
}

QString Decimal::toString() const
{
    // Composed in one text: this runs for every amount a document writes or shows.
    const bool negativo = m_mantissa < 0;
    QVarLengthArray<char16_t, 64> digitos;
    // The cast comes before the negation because the most negative mantissa has no positive
    // counterpart in the signed type.
    digitosAoContrario(
        negativo ? -static_cast<unsigned __int128>(m_mantissa) : static_cast<unsigned __int128>(m_mantissa), digitos);
    // Zeros are added until one digit stands before the point: mantissa 5 with scale 3 becomes
    // "0.005".
    while (m_escala > 0 && digitos.size() <= m_escala)
        digitos.append(u'0');
    QString texto(qsizetype(negativo) + digitos.size() + (m_escala > 0 ? 1 : 0), Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(texto.data());
    if (negativo)
        *p++ = u'-';
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        *p++ = digitos[i];
        // Digits are stored last first, so index m_escala is the units digit and the point follows
        // it: 1234 with scale 2 gives "12.34".
        if (i == m_escala && m_escala > 0)
            *p++ = u'.';
    }
    return texto;
}

QString Decimal::toString(int casas, Arredondamento modo) const
{
    // arredondado only removes places and comEscala then adds the missing ones, so 1.5 with 3
    // places gives "1.500". More than EscalaMaxima places raises std::invalid_argument.
    return arredondado(casas, modo).comEscala(casas).toString();
}

double Decimal::toDouble() const
{
    // Going through the text rounds to binary once; converting mantissa and power of ten
    // separately could round several times.
    return toString().toDouble();
}

long long Decimal::parteInteira() const
{
    // Integer division drops the fraction toward zero, so -12.9 gives -12.
    const i128 q = m_mantissa / potencia10(m_escala);
    if (q > std::numeric_limits<long long>::max() || q < std::numeric_limits<long long>::min())
        throw std::overflow_error("Decimal: parte inteira fora da faixa");
    return static_cast<long long>(q);
}

Decimal Decimal::arredondado(int casas, Arredondamento modo) const
{
    if (casas < 0)
        throw std::invalid_argument("Decimal: casas negativas");
    // A value that already has few enough places is returned with its own scale, not padded to
    // casas.
    if (casas >= m_escala)
        return *this;
    return Decimal(dividirArredondando(m_mantissa, potencia10(m_escala - casas), modo), casas);
}

Decimal Decimal::comEscala(int casas) const
{
    if (casas < 0 || casas > EscalaMaxima)
        throw std::invalid_argument("Decimal: escala fora da faixa");
    if (casas >= m_escala)
        return Decimal(multiplicar(m_mantissa, potencia10(casas - m_escala)), casas);
    const i128 divisor = potencia10(m_escala - casas);
    // Only zeros may be dropped: 1.50 goes to one place as 1.5, but 1.55 raises.
    if (m_mantissa % divisor != 0)
        throw std::logic_error("Decimal: reduzir casas perderia dígitos; arredonde antes");
    return Decimal(m_mantissa / divisor, casas);
}

Decimal Decimal::normalizado() const
{
    Decimal r = *this;
    // Stops at scale 0, so the zeros of a whole number such as 100 stay and 0.00 becomes 0.
    while (r.m_escala > 0 && r.m_mantissa % 10 == 0) {
        r.m_mantissa /= 10;
        --r.m_escala;
    }
    return r;
}

Decimal Decimal::dividido(const Decimal& divisor, int casas, Arredondamento modo) const
{
    if (divisor.isZero())
        throw std::domain_error("Decimal: divisão por zero");
    if (casas < 0 || casas > EscalaMaxima)
        throw std::invalid_argument("Decimal: escala fora da faixa");
    // (a / 10^ea) / (b / 10^eb) = a * 10^(eb - ea + casas) / b, in units of 10^-casas
    const int ajuste = divisor.m_escala - m_escala + casas;
    i128 numerador = m_mantissa;
    i128 denominador = divisor.m_mantissa;
    if (ajuste >= 0)
        numerador = multiplicar(numerador, potencia10(ajuste));
    else
        denominador = multiplicar(denominador, potencia10(-ajuste));
    return Decimal(dividirArredondando(numerador, denominador, modo), casas);
}

Decimal Decimal::abs() const
{
    return m_mantissa < 0 ? -*this : *this;
}

Decimal Decimal::operator-() const
{
    return Decimal(-m_mantissa, m_escala);
}

Decimal Decimal::operator+(const Decimal& outro) const
{
    const int escala = std::max(m_escala, outro.m_escala);
    // 1.5 + 0.25 becomes 150 + 25 at scale 2, giving 1.75; the result keeps the larger scale even
    // when it ends in zeros.
    return Decimal(somar(comEscala(escala).m_mantissa, outro.comEscala(escala).m_mantissa), escala);
}

Decimal Decimal::operator-(const Decimal& outro) const
{
    return *this + (-outro);
}

Decimal Decimal::operator*(const Decimal& outro) const
{
    i128 produto;
    // The usual case takes the full product, with up to 36 places, and leaves the single rounding
    // to fromUnidades.
    if (!__builtin_mul_overflow(m_mantissa, outro.m_mantissa, &produto))
        return fromUnidades(produto, m_escala + outro.m_escala);
    // The result keeps at most EscalaMaxima places: digits of the operands beyond those may be dropped
    // (half to even, as fromUnidades does) to make room before the product is taken.
    Decimal a = normalizado();
    // Trailing zeros go first because dropping them costs no precision and may already make room.
    Decimal b = outro.normalizado();
    // Takes one place at a time from the operand with more places and stops as soon as the product
    // fits. The scales add up to at least 19 here, so the larger is at least 10 and can always
    // give up a place.
    while (a.m_escala + b.m_escala > EscalaMaxima) {
        Decimal& maior = a.m_escala >= b.m_escala ? a : b;
        maior = maior.arredondado(maior.m_escala - 1, Arredondamento::MeioParaPar);
        if (!__builtin_mul_overflow(a.m_mantissa, b.m_mantissa, &produto))
            return fromUnidades(produto, a.m_escala + b.m_escala);
    }
    // No more places may be given up, so a product that still does not fit raises
    // std::overflow_error.
    return fromUnidades(multiplicar(a.m_mantissa, b.m_mantissa), a.m_escala + b.m_escala);
}

std::strong_ordering Decimal::operator<=>(const Decimal& outro) const
{
    // Mantissas compare only at a common scale: 1.5 against 1.50 becomes 150 against 150. The
    // scaling may raise std::overflow_error when a very large value meets one with many places.
    const int escala = std::max(m_escala, outro.m_escala);
    const i128 a = comEscala(escala).m_mantissa;
    const i128 b = outro.comEscala(escala).m_mantissa;
    return a < b ? std::strong_ordering::less : (a > b ? std::strong_ordering::greater : std::strong_ordering::equal);
}

} // namespace pellurix
