/*
 * Turns decimals into display text and typed or filed text into normalised fields. Most paths
 * build a small picture mask, from a configuration key, a count of places or a type code, and hand
 * it to formatarComMascara, which does the rounding and writes the digits. The automatic
 * formatters first measure how many decimals the short text of the value has and derive the mask
 * or the cut from that. No state is kept between calls: the configuration is asked again each
 * time. The fixed-width field writer and the positional reader at the end serve text files rather
 * than display.
 */
#include "shared/numeros/FormatoNumero.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Win1252.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

#include <QFile>
#include <QVarLengthArray>
#include <algorithm>

namespace pellurix {

namespace {
using i128 = __int128;

QString zeros(int n)
{
    return n > 0 ? QString(n, QLatin1Char('0')) : QString();
}

// Counts the characters after the comma in the short text, so "1,25" gives 2 and a text without a
// comma gives 0. The limit caps the count, not the value; callers still have to round or cut.
int casasDoTextoCurto(const Decimal& valor, int limite)
{
    const QString s = textoCurto(valor);
    const qsizetype virgula = s.indexOf(QLatin1Char(','));
    return virgula < 0 ? 0 : std::min<int>(int(s.size() - virgula - 1), limite);
}

// The comparison is exact, with no trimming or change of case. On false the message has already
// been shown, and each caller falls back to two fixed decimals instead of failing.
bool tipoValido(const QString& tipo)
{
    if (tipo == QStringLiteral("QTDE") || tipo == QStringLiteral("MONET"))
        return true;
    ShowMessage(QStringLiteral(u"ERRO de Lógica na funçao FormatNumAuto, sTipo esperado deveria ser QTDE ou MONET"));
    return false;
}

// Callers switch on the result with a default branch, so a code they don't know selects the
// default format.
int configuracaoInteira(const QString& chave)
{
    return int(Converte_Texto_Inteiro(Le_Config(QStringLiteral("NUM"), chave)));
}
} // namespace

QString formatarComMascara(const Decimal& valor, const QString& mascara)
{
    // The mask: minimum integer digits, thousands points, and the decimals always / at most shown.
    int minInteiros = 0;
    int maxCasas = 0;
    int minCasas = 0;
    bool milhares = false;
    bool naFracao = false;
    for (const QChar c : mascara) {
        const char16_t u = c.unicode();
        if (u == u'.') {
            naFracao = true;
        } else if (!naFracao) {
            // A comma anywhere before the decimal place only sets a flag; its position doesn't
            // matter, and grouping below is by three digits.
            milhares |= u == u',';
            minInteiros += u == u'0';
        } else if (u == u'0' || u == u'#') {
            // The last "0" fixes the minimum, so a "#" before it is forced to show too: "0.0##"
            // gives at least one and at most three decimals.
            ++maxCasas;
            if (u == u'0')
                minCasas = maxCasas;
        }
    }

    const Decimal r = valor.arredondado(maxCasas, Arredondamento::MeioParaCima);
    i128 m = r.mantissa() < 0 ? -r.mantissa() : r.mantissa();
    // Brings the magnitude to exactly maxCasas decimals, so that one division splits it: 1234.5
    // with two places becomes 123450, then 1234 and 50.
    m *= potencia10(maxCasas - r.escala());

    // Written from the right into a buffer: decimals, then the integer digits with their points.
    const i128 divisor = potencia10(maxCasas);
    i128 inteiro = m / divisor;
    i128 fracao = m % divisor;
    int casas = maxCasas;
    // Drops trailing zeros down to the minimum. With "0.0##", 1.5 starts as 500 in three places
    // and ends as 5 in one.
    while (casas > minCasas && fracao % 10 == 0) {
        fracao /= 10;
        --casas;
    }
    // A 128-bit magnitude has at most 39 digits, which with 12 points, the comma and the sign fit
    // in 64; the second term covers masks that force more digits. Widen this if anything else is
    // ever written.
    QVarLengthArray<char16_t, 96> buffer(64 + 2 * (minInteiros + maxCasas));
    char16_t* const fim = buffer.data() + buffer.size();
    char16_t* p = fim;
    for (int i = 0; i < casas; ++i) {
        *--p = char16_t(u'0' + int(fracao % 10));
        fracao /= 10;
    }
    if (casas > 0)
        *--p = u',';
    int digitos = 0;
    // Runs on past the significant digits until the mask's minimum is met. Without a "0" before
    // the decimal place, a zero integer part writes nothing, so "#.00" shows 0.5 as ",50".
    while (inteiro > 0 || digitos < minInteiros) {
        if (milhares && digitos > 0 && digitos % 3 == 0)
            *--p = u'.';
        *--p = char16_t(u'0' + int(inteiro % 10));
        inteiro /= 10;
        ++digitos;
    }
    // The sign is taken from the rounded value, not from the input.
    if (r.negativo())
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), fim - p);
}

QString Mascara_Moeda()
{
    switch (configuracaoInteira(QStringLiteral("Geral-Formato_Moeda_Monetaria"))) {
    case 1:
        return QStringLiteral(",##0.000");
    case 2:
        return QStringLiteral(",##0.0000");
    default:
        return QStringLiteral(",##0.00");
    }
}

// Must stay in step with Mascara_Moeda: both read the same key, and the places here equal the
// zeros after the point there.
int Casas_Decimais_Moeda()
{
    switch (configuracaoInteira(QStringLiteral("Geral-Formato_Moeda_Monetaria"))) {
    case 1:
        return 3;
    case 2:
        return 4;
    default:
        return 2;
    }
}

QString Mascara_Qtde_Documento(const QString& tipoDocumento)
{
    // Any type other than "OS" uses the order key.
    const QString chave = maiusculas(aparar(tipoDocumento)) == QStringLiteral("OS")
        ? QStringLiteral("OS-FormatoQtdeOS")
        : QStringLiteral("Pedido-FormatoQtdePED");
    switch (configuracaoInteira(chave)) {
    case 1:
        return QStringLiteral("0.00");
    case 2:
        return QStringLiteral("0.000");
    default:
        return QStringLiteral("0");
    }
}

QString Formato_Qtde_Documento(const QString& tipoDocumento, const QString& modo)
{
    const QString chave = maiusculas(aparar(tipoDocumento)) == QStringLiteral("OS")
        ? QStringLiteral("OS-FormatoQtdeOS")
        : QStringLiteral("Pedido-FormatoQtdePED");
    const bool grafico = modo == QLatin1String("GRAFICO");
    // An unknown mode returns before the configuration is read.
    if (!grafico && modo != QLatin1String("TEXTO"))
        return {};
    const QString codigo = aparar(Le_Config_Silencioso(QStringLiteral("TXT"), chave, false));
    if (codigo.isEmpty() || codigo == QLatin1String("0"))
        return grafico ? QStringLiteral("#0;(0)") : QStringLiteral("0");
    if (codigo == QLatin1String("1"))
        return grafico ? QStringLiteral("#,0.00;(#,0.00)") : QStringLiteral(",0.00");
    if (codigo == QLatin1String("2"))
        return grafico ? QStringLiteral("#,0.000;(#,0.000)") : QStringLiteral(",0.000");
    return {};
}

QString Formato_Qtde_Documento(const QString& tipoDocumento, const QString& modo, const QString& formatoAtual)
{
    const QString formato = Formato_Qtde_Documento(tipoDocumento, modo);
    return formato.isEmpty() ? formatoAtual : formato;
}

QString Formata_Valor_Casas(int casas, const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.") + zeros(casas));
}

QString Formata_Valor_Duas_Casas(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral("###0.00"));
}

QString Formata_Valor_Alinhado(int largura, const Decimal& valor)
{
    const QString s = formatarComMascara(valor, QStringLiteral("0.00"));
    const int brancos = std::clamp(largura - int(s.size()), 0, 21);
    return QString(brancos, QLatin1Char(' ')) + s;
}

QString Formata_Numero_Alinhado(const QString& numero, const QString& mascara)
{
    // The mask gives both the format and the width, so "##0.00" asks for six characters.
    return Alinha_Direita(formatarComMascara(Valor_Texto_Para_Float(numero), mascara), int(mascara.size()));
}

QString FormatNumAuto(const QString& tipo, const Decimal& valor)
{
    if (!tipoValido(tipo))
        return formatarComMascara(valor, QStringLiteral("#0.00"));
    const bool qtde = tipo == QStringLiteral("QTDE");
    const int d = casasDoTextoCurto(valor, qtde ? 6 : 10);
    if (qtde)
        return formatarComMascara(valor, d == 0 ? QStringLiteral("#0") : QStringLiteral("#0.") + zeros(d));
    return formatarComMascara(valor, QStringLiteral("#0.") + zeros(std::max(d, 2)));
}

QString FormatNumAuto_Arred(const QString& tipo, const Decimal& valor)
{
    if (!tipoValido(tipo))
        return formatarComMascara(valor, QStringLiteral("#0.00"));
    const bool qtde = tipo == QStringLiteral("QTDE");
    const int d = casasDoTextoCurto(valor, qtde ? 6 : 10);
    if (d == 0)
        return formatarComMascara(valor, qtde ? QStringLiteral("#0") : QStringLiteral("#0.00"));
    // Goes through TruncaDecimais and the short text instead of a mask, so nothing here pads the
    // result with zeros.
    return textoCurto(TruncaDecimais(valor, qtde ? d : std::max(d, 2)));
}

QString FormatNumAuto_Casas(const QString& tipo, int casas, const Decimal& valor)
{
    if (!tipoValido(tipo))
        return formatarComMascara(valor, QStringLiteral("#0.00"));
    // For a whole number casas is ignored and the type alone decides the decimals.
    if (!textoCurto(valor).contains(QLatin1Char(',')))
        return formatarComMascara(
            valor, tipo == QStringLiteral("QTDE") ? QStringLiteral("#0") : QStringLiteral("#0.00"));
    return textoCurto(TruncaDecimais(valor, casas));
}

QString FormatNumAuto_Mascara(const QString& tipo, int casas, const Decimal& valor)
{
    if (!tipoValido(tipo))
        return formatarComMascara(valor, QStringLiteral("#0.00"));
    // Out-of-range requests are pulled in, not refused: 9 places become 4 for QTDE and 6 for
    // MONET.
    const int n = tipo == QStringLiteral("QTDE") ? std::clamp(casas, 0, 4) : std::clamp(casas, 2, 6);
    return formatarComMascara(valor, n == 0 ? QStringLiteral("#0") : QStringLiteral("#0.") + zeros(n));
}

int Conta_Casas_Decimais(const QString& valor)
{
    // Text that can't be read counts as zero and so has no decimals.
    const Decimal v = lerNumero(TrocaPontoPorVirgula(valor)).value_or(Decimal());
    return casasDoTextoCurto(v, 30);
}

QString Retorna_Mascara_Decimais(const QString& valor, const QString& decMin, const QString& decMax)
{
    // The number in each limit starts at its eighth character; the first seven are skipped
    // unchecked.
    const int minimo = int(Converte_Texto_Inteiro(decMin.mid(7)));
    const int maximo = int(Converte_Texto_Inteiro(decMax.mid(7)));
    int k = Conta_Casas_Decimais(valor);
    if (k < minimo)
        k = minimo;
    // Tested after the minimum, so the maximum wins if the two limits cross.
    if (k > maximo)
        k = maximo;
    return QStringLiteral("##0.") + Repete_Texto(QStringLiteral("0"), k);
}

QString Formata_Valor_Decimal(const QString& valor, bool quatroCasas)
{
    if (aparar(valor).isEmpty())
        return QStringLiteral("0,00");
    QString semPontos = valor;
    // Every point is taken as a thousands separator, so "12.5" is read as 125.
    semPontos.remove(QLatin1Char('.'));
    QString s = Extrai_Numeros_e_Virgula(textoCurto(exigirNumero(semPontos)));
    if (quatroCasas) {
        // Rounds half to even before the mask sees the value; the mask alone would round half away
        // from zero. 2,12345 becomes 2,1234 here, not 2,1235.
        const Decimal v = lerNumero(s).value_or(Decimal()).arredondado(4, Arredondamento::MeioParaPar);
        s = formatarComMascara(v, QStringLiteral("#,####0.0000"));
        // The comma stops the loop before it reaches integer zeros: "1.000,0000" shrinks to
        // "1.000," and the padding below completes it to "1.000,00".
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
    }
    const qsizetype virgula = s.indexOf(QLatin1Char(','));
    if (virgula < 0)
        s += QStringLiteral(",00");
    else if (virgula == s.size() - 1)
        s += QStringLiteral("00");
    else if (virgula == s.size() - 2)
        s += QStringLiteral("0");
    return s;
}

QString Formata_Campo_Largura(const QString& tipo, const QString& valor, int largura)
{
    const QString s = aparar(valor);
    QString campo;
    if (tipo == QStringLiteral("TXT")) {
        campo = s;
    } else if (tipo == QStringLiteral("NUM")) {
        bool ok = false;
        const qint64 n = s.toLongLong(&ok);
        // A mask of largura zeros does the padding: 42 in width 5 becomes "00042".
        if (ok)
            campo = formatarComMascara(Decimal(n), zeros(largura));
    }
    if (aparar(campo).isEmpty() || tipo == QStringLiteral("TXT"))
        campo += QString(std::max(0, largura - int(s.size())), QLatin1Char(' '));
    if (campo.size() < largura)
        campo += QLatin1Char(' ');
    return campo;
}

QString Le_Campo_Arquivo_Posicional(const QString& arquivo, const QString& registro, int posicao, int tamanho)
{
    QFile f(plataforma::caminhoLocal(arquivo));
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível ler o arquivo ") + arquivo + ": " + f.errorString());
    QString campo;
    while (!f.atEnd()) {
        QByteArray linha = f.readLine();
        while (linha.endsWith('\n') || linha.endsWith('\r'))
            linha.chop(1);
        // Decoded before cutting, so the position counts characters of a single-byte code page,
        // which match the bytes of the line.
        const QString texto = deWin1252(linha);
        // Only the first character is compared, so a longer record code never matches. There is no
        // early exit: a later match replaces the earlier one, even with an empty field when its
        // line is too short. Positions start at 1.
        if (!registro.isEmpty() && texto.left(1) == registro)
            campo = texto.mid(std::max(0, posicao - 1), std::max(0, tamanho));
    }
    // Tells a failed read from the normal end of the file, so a partial scan isn't returned as a
    // result.
    if (f.error() != QFileDevice::NoError)
        throw Erro(QStringLiteral("Erro na leitura do arquivo ") + arquivo + ": " + f.errorString());
    return campo;
}

} // namespace pellurix
