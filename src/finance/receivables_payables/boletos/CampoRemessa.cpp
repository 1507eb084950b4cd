#include "finance/receivables_payables/boletos/CampoRemessa.h"

#include "shared/core/Erros.h"
#include "shared/texto/Acentos.h"

#include <QList>
#include <algorithm>
#include <stdexcept>

namespace pellurix {

TD_CAMPO_INFO campo(int inicio, int fim, TipoCampoRemessa tipo, const QString& conteudo)
{
    if (fim < inicio)
        throw std::logic_error("campo de remessa com fim antes do início");
    return TD_CAMPO_INFO { inicio, fim, fim - inicio + 1, tipo, conteudo };
}

namespace {
// What a bank reads in a field: printable ASCII, nothing else.
bool imprimivel(char16_t u)
{
    return u >= 0x20 && u <= 0x7e;
}

bool soImprimiveis(QStringView texto)
{
    return std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return imprimivel(c.unicode()); });
}

// Letters that keep no plain form under decomposition, and the dashes, spelt in ASCII.
const char* grafiaAscii(char32_t u)
{
    switch (u) {
    case U'ß':
        return "ss";
    case U'ẞ':
        return "SS";
    case U'æ':
        return "ae";
    case U'Æ':
        return "AE";
    case U'œ':
        return "oe";
    case U'Œ':
        return "OE";
    case U'ø':
        return "o";
    case U'Ø':
        return "O";
    case U'đ':
    case U'ð':
        return "d";
    case U'Đ':
    case U'Ð':
        return "D";
    case U'ł':
        return "l";
    case U'Ł':
        return "L";
    case U'þ':
        return "th";
    case U'Þ':
        return "TH";
    case U'ı':
        return "i";
    case U'‐':
    case U'‑':
    case U'‒':
    case U'–':
    case U'—':
    case U'―':
    case U'−':
        return "-";
    default:
        return nullptr;
    }
}

// One character in ASCII: the plain letter of an accented one (decomposition without its marks: "º" is "o",
// "ñ" is "n"), the spelling of the table above, a blank for a control character or one with no ASCII form.
QString emAscii(char32_t u)
{
    if (u < 0x10000 && imprimivel(char16_t(u)))
        return QString(QChar(char16_t(u)));
    if (const char* grafia = grafiaAscii(u))
        return QString::fromLatin1(grafia);
    QString base;
    for (const QChar d : QString::fromUcs4(&u, 1).normalized(QString::NormalizationForm_KD))
        if (d.category() != QChar::Mark_NonSpacing && d.category() != QChar::Mark_SpacingCombining)
            base.append(d);
    return !base.isEmpty() && soImprimiveis(base) ? base : QStringLiteral(" ");
}

// The text in printable ASCII, character by character (none vanishes: what follows keeps its place).
QString paraAscii(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const char32_t u : texto.toUcs4())
        r += emAscii(u);
    return r;
}
} // namespace

QString Formata_Campo(int /*inicio*/, int tamanho, const QString& conteudo, TipoCampoRemessa tipo)
{
    // Every earlier field was written at its full size, so the field starts at the content's first character.
    QString texto = conteudo.left(tamanho);
    // Most fields are digits and plain capitals: the accent tables only for a text that has something else.
    if (!soImprimiveis(texto))
        texto = paraAscii(Retira_Acentos(conteudo)).left(tamanho);
    if (texto.size() < tamanho) {
        const QString enchimento(
            tamanho - texto.size(), tipo == TipoCampoRemessa::Num ? QLatin1Char('0') : QLatin1Char(' '));
        texto = tipo == TipoCampoRemessa::Num ? enchimento + texto : texto + enchimento;
    }
    for (QChar& c : texto) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return texto;
}

QString Monta_Linha(const RegistroRemessa& registro, int largura)
{
    QString linha;
    linha.reserve(largura);
    for (const TD_CAMPO_INFO& c : registro) {
        if (c.inicio != linha.size() + 1)
            throw std::logic_error("tabela de campos da remessa fora de ordem na posição " + std::to_string(c.inicio));
        const QStringView texto = QStringView(c.conteudo).left(c.tamanho);
        if (!soImprimiveis(texto)) {
            linha += Formata_Campo(c.inicio, c.tamanho, c.conteudo, c.tipo);
            continue;
        }
        // The common case written in place: the same text Formata_Campo gives, without its temporaries.
        const qsizetype falta = c.tamanho - texto.size();
        if (c.tipo == TipoCampoRemessa::Num)
            linha.append(QString(falta, QLatin1Char('0')));
        for (const QChar ch : texto)
            linha.append(ch >= QLatin1Char('a') && ch <= QLatin1Char('z') ? QChar(ch.unicode() - 'a' + 'A') : ch);
        if (c.tipo == TipoCampoRemessa::Txt)
            linha.append(QString(falta, QLatin1Char(' ')));
    }
    if (linha.size() != largura)
        throw std::logic_error("registro da remessa com largura " + std::to_string(linha.size()));
    return linha;
}

void Confere_Linha_Remessa(const QByteArray& linha, int largura, int numero)
{
    const QString onde = QStringLiteral("A linha ") + QString::number(numero) + QStringLiteral(" do arquivo remessa");
    if (linha.size() != largura)
        throw Erro(onde + QStringLiteral(" tem ") + QString::number(linha.size())
            + QStringLiteral(" caracteres; o leiaute do banco pede ") + QString::number(largura) + QLatin1Char('.'));
    const auto fora
        = std::find_if(linha.cbegin(), linha.cend(), [](char b) { return !imprimivel(char16_t(uchar(b))); });
    if (fora != linha.cend())
        throw Erro(onde + QStringLiteral(" tem o caractere de código ") + QString::number(uchar(*fora))
            + QStringLiteral(" na posição ") + QString::number(fora - linha.cbegin() + 1)
            + QStringLiteral(", que o banco não aceita."));
}

} // namespace pellurix
