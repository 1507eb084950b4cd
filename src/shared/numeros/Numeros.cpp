/*
 * Turns typed, money and SQL number text into Decimal or whole values and back, and does the
 * rounding and percentage arithmetic on Decimal. lerNumero is the common reader: exigirNumero
 * raises its failure as an Erro, while the Float readers turn it into zero, so their callers
 * cannot tell "0" from unreadable text. TrocaVirgulaPorPonto and TrocaPontoPorVirgula work on the
 * text alone, and on a form they refuse they show an error box and return "X". The functions keep
 * no state between calls, so they need no order.
 */
#include "shared/numeros/Numeros.h"

#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <algorithm>
#include <stdexcept>

namespace pellurix {

namespace {
const Decimal kCentesimo = Decimal::fromUnidades(1, 2);
constexpr int kCasasQuociente = 10;

// Counts decimal digits by dividing by ten until one is left; the sign is ignored and zero counts
// as one digit, because n starts at 1.
int contarDigitos(__int128 v)
{
    if (v < 0)
        v = -v;
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

void erroFatal(const QString& rotina, const QString& detalhe)
{
    ExibeMsg(QStringLiteral("Erro fatal na funçao ") + rotina + "|" + detalhe, QStringLiteral("ERRO FATAL"), MsgErro);
}
} // namespace

std::optional<Decimal> lerNumero(QStringView texto)
{
    texto = aparar(texto);
    // A point is refused, not skipped, so "1.234,56" and the SQL form "12.5" both give nullopt.
    // Callers that accept thousands points must remove them first, as Valor_Texto_Para_Float does
    // through Limpa_Valor_Monetario.
    if (texto.isEmpty() || texto.contains(QLatin1Char('.')))
        return std::nullopt;
    QString comPonto = texto.toString();
    comPonto.replace(QLatin1Char(','), QLatin1Char('.'));
    try {
        return Decimal::parse(comPonto);
    } catch (const std::exception&) {
        return std::nullopt; // too many digits for any amount of the system
    }
}

Decimal exigirNumero(const QString& texto)
{
    const auto valor = lerNumero(texto);
    if (!valor)
        throw Erro(QStringLiteral("'") + texto + "' não é um número válido");
    return *valor;
}

QString textoCurto(const Decimal& valor)
{
    Decimal v = valor.normalizado();
    const int excesso = contarDigitos(v.mantissa()) - 15;
    // Digits beyond 15 are cut from the decimals alone. 1234567890.1234567 has 17 digits and scale
    // 7, so excesso is 2 and it rounds to 5 places, 1234567890.12346. When the excess is larger
    // than the scale the value stays as it is, since whole digits would have to be lost.
    if (excesso > 0 && excesso <= v.escala())
        v = v.arredondado(v.escala() - excesso, Arredondamento::MeioParaCima).normalizado();
    QString s = v.toString();
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString TrocaVirgulaPorPonto(const QString& valor)
{
    if (valor.isEmpty())
        return QStringLiteral("0");
    const auto virgulas = valor.count(QLatin1Char(','));
    const auto pontos = valor.count(QLatin1Char('.'));
    // Text without commas and with at most one point counts as SQL form already and goes back
    // untouched, blanks included: "1.234" stays "1.234".
    if (virgulas == 0 && pontos <= 1)
        return valor;
    if (virgulas >= 2) {
        erroFatal(QStringLiteral("TrocaVirgulaPorPonto"), QStringLiteral("foi passado sValor com mais de uma virgula"));
        return QStringLiteral("X");
    }
    // One comma: the points are thousands separators. No comma and several points: thousands separators
    // of a whole amount ("1.234.567"), which SQL wants without them.
    QString r = Retira_Espacos(valor);
    r.remove(QLatin1Char('.'));
    r.replace(QLatin1Char(','), QLatin1Char('.'));
    return r;
}

QString TrocaPontoPorVirgula(const QString& valor)
{
    if (valor.isEmpty())
        return QStringLiteral("0");
    const auto virgulas = valor.count(QLatin1Char(','));
    const auto pontos = valor.count(QLatin1Char('.'));
    if (pontos == 0 && virgulas <= 1)
        return valor;
    if (virgulas == 0 && pontos == 1) {
        QString r = Retira_Espacos(valor);
        r.replace(QLatin1Char('.'), QLatin1Char(','));
        return r;
    }
    // With no comma, two or more points are left here; the other branch takes a comma beside a
    // point, or several commas.
    if (virgulas == 0)
        erroFatal(QStringLiteral("TrocaPontoPorVirgula"), QStringLiteral("foi passado sValor com mais de um ponto"));
    else
        erroFatal(QStringLiteral("TrocaPontoPorVirgula"), QStringLiteral("esta funcao nao aceita sValor com virgulas"));
    return QStringLiteral("X");
}

QString Limpa_Valor_Monetario(const QString& valor)
{
    QString r = valor;
    r.remove(QLatin1Char('.'));
    // Just the first capital "R" and the first "$" go; a second one stays in the text and makes
    // lerNumero refuse it later.
    const qsizetype posR = r.indexOf(QLatin1Char('R'));
    if (posR >= 0)
        r.remove(posR, 1);
    const qsizetype posCifrao = r.indexOf(QLatin1Char('$'));
    if (posCifrao >= 0)
        r.remove(posCifrao, 1);
    if (aparar(r).isEmpty())
        r = QStringLiteral("0");
    return Retira_Espacos(r);
}

Decimal Valor_Texto_Para_Float(const QString& valor)
{
    // The cleaning drops the thousands points, so "R$ 1.234,56" gives 1234.56, where
    // Converte_Texto_Float answers zero for "1.234,56".
    return lerNumero(aparar(Limpa_Valor_Monetario(valor))).value_or(Decimal());
}

Decimal Converte_Texto_Float(const QString& texto)
{
    return lerNumero(texto).value_or(Decimal());
}

qint64 Converte_Texto_Inteiro(const QString& texto)
{
    const QString s = aparar(texto);
    bool ok = false;
    const qint64 v = s.toLongLong(&ok, 10);
    // Text with decimals, such as "1,5", and numbers beyond 64 bits also give 0.
    return ok ? v : 0;
}

Decimal Converte_Valor_Implicito(const QString& digitos, int casas)
{
    const QString s = Somente_Numeros_Zeros(digitos, 20);
    __int128 mantissa = 0;
    for (const QChar c : s)
        mantissa = mantissa * 10 + c.digitValue();
    // The scale cannot pass the number of digits in s: three digits with casas 5 get scale 3, and
    // a negative casas counts as 0.
    return Decimal::fromUnidades(mantissa, std::clamp(casas, 0, int(s.size())));
}

bool E_Numero_Real(const QString& texto)
{
    return lerNumero(texto).has_value();
}

Decimal TruncaDecimais(const Decimal& valor, int casas)
{
    if (casas < 0 || casas > 6) {
        ShowMessage(QStringLiteral(u"Numero de casas decimais suportado pela funcao TruncaDecimais() é de 0 a 6, "
                                   u"será retornado com 6 casas decimais"));
        casas = 6;
    }
    return valor.arredondado(casas, Arredondamento::Truncar);
}

Decimal Arredonda_Casas(int casas, const Decimal& valor)
{
    if (casas >= 0)
        return valor.arredondado(casas, Arredondamento::MeioParaPar);
    // Negative places round to tens, hundreds ...
    const Decimal passo = Decimal::fromUnidades(potencia10(-casas), 0);
    // Rounds the count of steps, then scales back: 1250 with casas -2 is 12.5 steps of 100, which
    // goes to the even 12 and gives 1200, while 1350 gives 1400.
    return valor.dividido(passo, 0, Arredondamento::MeioParaPar) * passo;
}

Decimal Arredonda_Duas_Casas(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima);
}

qint64 Arredonda_Inteiro(const Decimal& valor)
{
    // The two steps are not the same as one: 2.45 becomes 2.5 and then 3, where rounding straight
    // to a whole number would give 2.
    return valor.arredondado(1, Arredondamento::MeioParaCima)
        .arredondado(0, Arredondamento::MeioParaCima)
        .parteInteira();
}

Decimal Calcula_Percentual(const Decimal& base, const Decimal& percentual)
{
    // A zero or negative base or percentage gives zero, unlike Calcula_Percentual_Texto, where
    // "-50" and "10" give -5. Multiplying by 0.01 instead of dividing leaves the product
    // unrounded.
    if (base <= Decimal() || percentual <= Decimal())
        return {};
    return (base * percentual * kCentesimo).normalizado();
}

Decimal Calcula_Percentual_Texto(const QString& valor, const QString& percentual)
{
    const auto v = lerNumero(valor);
    // A blank percentage counts as zero, whereas a blank valor is unreadable; both end in a zero
    // result.
    const auto p = aparar(percentual).isEmpty() ? std::optional<Decimal>(Decimal()) : lerNumero(percentual);
    if (!v || !p)
        return {};
    return (*v * *p * kCentesimo).normalizado();
}

Decimal Percentual(const Decimal& total, const Decimal& parte)
{
    if (total.isZero())
        return {};
    // Multiplying by 100 before the division keeps the ten places for the percentage itself: 1 of
    // 3 gives 33.3333333333.
    return (parte * Decimal(100)).dividido(total, kCasasQuociente, Arredondamento::MeioParaCima).normalizado();
}

Decimal Regra_De_Tres(const Decimal& base, const Decimal& valor, const Decimal& fator)
{
    if (base.isZero())
        return {};
    // Solves valor * fator / base, with a single rounding at the end: base 4, valor 10 and fator 3
    // give 7.5. A zero base gives zero instead of a division by zero.
    return (valor * fator).dividido(base, kCasasQuociente, Arredondamento::MeioParaCima).normalizado();
}

bool Valor_Sem_Decimais(const Decimal& valor)
{
    // Differences below half a thousandth are ignored: 2.0004 counts as whole, 2.0005 rounds to
    // 2.001 and does not.
    const Decimal r = valor.arredondado(3, Arredondamento::MeioParaCima);
    return r == Decimal(r.parteInteira());
}

Decimal Valor_Absoluto(const Decimal& valor)
{
    return valor.abs();
}

bool Valida_Valor_Nao_Negativo(const QString& nomeCampo, const Decimal& valor)
{
    if (!valor.negativo())
        return true;
    const QChar ultima = nomeCampo.isEmpty() ? QChar() : maiusculas(nomeCampo.right(1))[0];
    QString adjetivo = QStringLiteral("menor que zero");
    QString participio;
    // The last letter of the field name picks the Portuguese gender. "Quantidade" is feminine but
    // ends in E, hence its own test; names with other endings get the neutral "menor que zero" and
    // no participle.
    if (ultima == QLatin1Char('A') || maiusculas(nomeCampo) == QStringLiteral("QUANTIDADE")) {
        adjetivo = QStringLiteral("negativa");
        participio = QStringLiteral("digitada");
    } else if (ultima == QLatin1Char('O')) {
        adjetivo = QStringLiteral("negativo");
        participio = QStringLiteral("digitado");
    }
    ExibeMsg(nomeCampo + " nao pode ser " + adjetivo + ". " + "|" + nomeCampo + " " + participio + " ("
            + textoCurto(valor) + ") ",
        "Erro " + minusculas(nomeCampo), MsgErro);
    return false;
}

qint64 Texto_Para_Inteiro(const QString& texto)
{
    QString t = texto.trimmed();
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    bool ok = false;
    // toLongLong skips leading blanks by itself, so a blank after the sign or prefix is tested
    // here to refuse "- 5". In that case, and when no digits remain, ok stays false and the Erro
    // below follows.
    const qint64 valor = t.isEmpty() || t.front().isSpace() ? 0 : t.toLongLong(&ok, base);
    if (!ok || valor > 0xFFFFFFFFll)
        throw Erro(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    // A hexadecimal that fills 32 bits is a negative 32-bit number, as the system colours are written.
    const qint64 trinta_e_dois = base == 16 && valor > 0x7FFFFFFF ? valor - 0x100000000ll : valor;
    if (base == 10 && valor > 0x7FFFFFFF)
        throw Erro(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return negativo ? -trinta_e_dois : trinta_e_dois;
}

} // namespace pellurix
