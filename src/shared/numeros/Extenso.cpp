#include "shared/numeros/Extenso.h"

#include <QList>
#include <array>

namespace pellurix {

namespace {
const std::array<const char*, 10> kUnidades
    = { "", "um", "dois", "tres", "quatro", "cinco", "seis", "sete", "oito", "nove" };
const std::array<const char*, 10> kDezADezenove
    = { "dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove" };
const std::array<const char*, 10> kDezenas
    = { "", "dez", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa" };
const std::array<const char*, 10> kCentenas = { "", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos",
    "seiscentos", "setecentos", "oitocentos", "novecentos" };
const QString kE = QStringLiteral(" e ");

QString centena(int grupo)
{
    const int h = grupo / 100;
    const int t = grupo / 10 % 10;
    const int u = grupo % 10;
    QString dezena;
    QString unidade;
    if (t == 1) {
        dezena = QString::fromLatin1(kDezADezenove[u]);
    } else {
        dezena = QString::fromLatin1(kDezenas[t]);
        unidade = QString::fromLatin1(kUnidades[u]);
    }
    QString r;
    if (h == 1 && dezena.isEmpty() && unidade.isEmpty())
        r = QStringLiteral("cem");
    else
        r = QString::fromLatin1(kCentenas[h]);
    if (!r.isEmpty() && (!dezena.isEmpty() || !unidade.isEmpty()))
        r += kE;
    r += dezena;
    if (!dezena.isEmpty() && !unidade.isEmpty())
        r += kE;
    return r + unidade;
}

QString comSufixo(int grupo, const char* singular, const char* plural)
{
    if (grupo == 0)
        return {};
    return centena(grupo) + QLatin1Char(' ') + QString::fromLatin1(grupo == 1 ? singular : plural);
}

// Groups of three digits with their words, highest first; only the groups that are not zero.
struct Grupo {
    int valor;
    QString palavras;
};

QList<Grupo> grupos(long long inteiro)
{
    const int b = int(inteiro / 1000000000LL % 1000);
    const int mi = int(inteiro / 1000000 % 1000);
    const int mil = int(inteiro / 1000 % 1000);
    const int u = int(inteiro % 1000);
    QList<Grupo> r;
    if (b)
        r.append({ b, comSufixo(b, "bilhao", "bilhoes") });
    if (mi)
        r.append({ mi, comSufixo(mi, "milhao", "milhoes") });
    if (mil)
        r.append({ mil, centena(mil) + QStringLiteral(" mil") });
    if (u)
        r.append({ u, centena(u) });
    return r;
}

// The groups as an amount is read: " e " before the last group when it is below one hundred or a round
// hundred ("um mil e duzentos", "um milhao e vinte e um"), a comma otherwise ("um mil, duzentos e
// trinta", "um milhao, um mil e um").
QString juntar(const QList<Grupo>& grupos)
{
    QString r;
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        if (i > 0) {
            const bool ultimo = i == grupos.size() - 1;
            const int v = grupos[i].valor;
            r += (ultimo && (v < 100 || v % 100 == 0)) ? kE : QStringLiteral(", ");
        }
        r += grupos[i].palavras;
    }
    return r;
}

QString capitalizado(const QString& s)
{
    QString r = s.toLower();
    if (!r.isEmpty())
        r[0] = r[0].toUpper();
    return r;
}

constexpr long long kLimite = 1000000000000LL; // one trillion: the first amount outside the range
} // namespace

QString Centena_Por_Extenso(const QString& tresDigitos)
{
    int grupo = 0;
    for (const QChar c : tresDigitos.right(3)) {
        if (!c.isDigit())
            return {};
        grupo = grupo * 10 + c.digitValue();
    }
    return centena(grupo);
}

QString ValorPorExtenso(const Decimal& valor)
{
    const Decimal r = valor.arredondado(2, Arredondamento::MeioParaCima);
    if (r.negativo() || r >= Decimal(kLimite))
        return {};
    const long long totalCentavos = r.comEscala(2).mantissa();
    if (totalCentavos == 0)
        return {};
    const long long inteiro = totalCentavos / 100;
    const int centavos = int(totalCentavos % 100);

    QString texto;
    if (inteiro == 0) {
        // Cents alone read without any mention of reais.
    } else if (inteiro % 1000000 == 0) {
        // Whole millions or billions: "dois milhoes de reais", "um bilhao e duzentos milhoes de reais".
        texto = juntar(grupos(inteiro)) + QStringLiteral(" de reais");
    } else {
        texto = juntar(grupos(inteiro)) + (inteiro == 1 ? QStringLiteral(" real") : QStringLiteral(" reais"));
    }
    if (centavos != 0) {
        const QString palavras
            = centena(centavos) + (centavos == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
        texto = texto.isEmpty() ? palavras : texto + kE + palavras;
    }
    return capitalizado(texto);
}

QString Numero_Por_Extenso(const Decimal& valor)
{
    const Decimal absoluto = valor.abs();
    if (absoluto >= Decimal(kLimite))
        return {};
    // Formatted to two places first, as the amount in words does: 2.999 reads "Tres".
    const long long inteiro = absoluto.arredondado(2, Arredondamento::MeioParaCima).parteInteira();
    if (inteiro == 0)
        return {};
    return capitalizado(juntar(grupos(inteiro)));
}

} // namespace pellurix
