#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace pellurix {

// How a value loses digits. Each routine names its method at the call; no conversion rounds implicitly.
enum class Arredondamento {
    MeioParaCima, // half away from zero: 2.345 -> 2.35, -2.345 -> -2.35
    MeioParaPar, // banker's: 2.345 -> 2.34, 2.355 -> 2.36
    Truncar, // toward zero
    AfastarDoZero, // any remainder moves away from zero
    Piso, // toward minus infinity
    Teto, // toward plus infinity
};

// 10 to the power n for n from 0 to 36, the powers an __int128 holds; any other n raises std::overflow_error.
__int128 potencia10(int n);

// Exact decimal number: an integer mantissa and a count of decimal places. Every amount and quantity
// read from or written to the database travels as one. Arithmetic is exact (+, -, *) or rounds by the
// named method (division, round). Overflow raises std::overflow_error.
class Decimal {
public:
    static constexpr int EscalaMaxima = 18;

    constexpr Decimal() = default;
    Decimal(int valor)
        : m_mantissa(valor)
    {
    } // NOLINT: amounts from integers are natural
    Decimal(long long valor)
        : m_mantissa(valor)
    {
    } // NOLINT
    Decimal(long valor)
        : m_mantissa(valor)
    {
    } // NOLINT

    // Mantissa and decimal places: fromUnidades(1234, 2) is 12.34.
    static Decimal fromUnidades(__int128 mantissa, int escala);

    // Reads "-1234.5678", "1e-3", "+0.10" (point as decimal separator, as SQL and the driver write).
    // Empty or malformed text gives nothing.
    static std::optional<Decimal> parse(QStringView texto);
    // As parse, but raises std::invalid_argument on bad text.
    static Decimal fromString(QStringView texto);
    // The closest decimal with that many places to a binary double (only for values that come in as doubles).
    static Decimal fromDouble(double valor, int escala, Arredondamento modo = Arredondamento::MeioParaCima);

    __int128 mantissa() const { return m_mantissa; }
    int escala() const { return m_escala; }

    // Text with a point and exactly the value's own places ("12.30" keeps its zero).
    QString toString() const;
    // Text with exactly `casas` places; more places than that are rounded by `modo`.
    QString toString(int casas, Arredondamento modo = Arredondamento::MeioParaCima) const;
    double toDouble() const;
    // Integer part (truncated toward zero).
    long long parteInteira() const;

    Decimal arredondado(int casas, Arredondamento modo) const;
    // Same value with more places ("1.5" -> "1.500"); fewer places must not lose digits (else rounding is asked).
    Decimal comEscala(int casas) const;
    // Drops trailing zeros of the fraction.
    Decimal normalizado() const;
    Decimal dividido(const Decimal& divisor, int casas, Arredondamento modo) const;

    bool isZero() const { return m_mantissa == 0; }
    bool negativo() const { return m_mantissa < 0; }
    Decimal abs() const;

    Decimal operator-() const;
    Decimal operator+(const Decimal& outro) const;
    Decimal operator-(const Decimal& outro) const;
    Decimal operator*(const Decimal& outro) const;
    Decimal& operator+=(const Decimal& outro) { return *this = *this + outro; }
    Decimal& operator-=(const Decimal& outro) { return *this = *this - outro; }
    Decimal& operator*=(const Decimal& outro) { return *this = *this * outro; }

    // Numeric comparison: 1.50 == 1.5.
    std::strong_ordering operator<=>(const Decimal& outro) const;
    bool operator==(const Decimal& outro) const { return (*this <=> outro) == std::strong_ordering::equal; }

private:
    Decimal(__int128 mantissa, int escala)
        : m_mantissa(mantissa)
        , m_escala(escala)
    {
    }

    __int128 m_mantissa = 0;
    int m_escala = 0;
};

} // namespace pellurix

Q_DECLARE_METATYPE(pellurix::Decimal)
