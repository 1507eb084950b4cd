/*
 * Reads, checks, formats and computes with the dates, times and month/year texts that users type
 * or that come in files. Typed dates pass through lerData, shared by the validators, converters
 * and SQL formatters, so a change in what it accepts shows in each of them. No date is an invalid
 * QDate, an empty text, a blank mask or Null, depending on the function. Validators report through
 * ExibeMsg and return a bool, while most converters fail silently. Missing and two-digit years
 * depend on plataforma::hoje(), and month arithmetic cuts "mm/yyyy" texts by position.
 */
#include "shared/datas/Datas.h"

#include "platform/Relogio.h"
#include "shared/core/Decimal.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "shared/texto/ValidacaoCampos.h"

#include <QTimeZone>
#include <array>

namespace pellurix {

namespace {
const QString kMascara10 = QStringLiteral("  /  /    ");
const QString kMascara8 = QStringLiteral("  /  /  ");

bool mascaraVazia(const QString& data)
{
    const QString t = aparar(data);
    return data == kMascara8 || data == kMascara10 || t == QStringLiteral("//") || t.isEmpty();
}

// Reads 1..maxDigitos digits at i; -1 when there is none.
int numeroEm(const QString& s, qsizetype& i, int maxDigitos, int* digitos = nullptr)
{
    int n = 0;
    int lidos = 0;
    while (i < s.size() && lidos < maxDigitos && ehDigito(s[i])) {
        n = n * 10 + s[i].digitValue();
        ++i;
        ++lidos;
    }
    if (digitos)
        *digitos = lidos;
    // -1 keeps a missing number apart from a typed 0.
    return lidos ? n : -1;
}

int anoDeDoisDigitos(int ano)
{
    // Fifty-year window around the current year, as the platform's date conversion places them.
    const int base = plataforma::hoje().year() - 50;
    // With today in 2024 the base is 1974: 74 becomes 1974, while 73 gives 1973, falls below the
    // base and moves to 2073.
    int r = ano + base / 100 * 100;
    if (r < base)
        r += 100;
    return r;
}

// Takes hh:mm or hh:mm:ss, with seconds 0 when left out; a seconds part still blank, as in "12:30:
// ", is refused.
std::optional<QTime> lerHora(const QString& texto)
{
    const QString t = aparar(texto);
    const QStringList partes = t.split(QLatin1Char(':'));
    if (partes.size() < 2 || partes.size() > 3)
        return std::nullopt;
    std::array<int, 3> v { 0, 0, 0 };
    for (qsizetype k = 0; k < partes.size(); ++k) {
        const QString p = partes[k].trimmed(); // "12: 3:00" as the platform's conversion reads it
        if (p.isEmpty() || p.size() > 2 || !Todos_Digitos(p))
            return std::nullopt;
        v[k] = p.toInt();
    }
    const QTime hora(v[0], v[1], v[2]);
    return hora.isValid() ? std::optional<QTime>(hora) : std::nullopt;
}

QString doisDigitos(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString mesAnoTexto(int mes, int ano)
{
    return doisDigitos(mes) + QLatin1Char('/') + QString::number(ano).rightJustified(4, QLatin1Char('0'));
}

// Cuts by position, month at 0-1 and year at 3-6, so the month must be written with two digits.
void lerMesAno(const QString& mesAno, int& mes, int& ano)
{
    mes = Somente_Numeros_Zeros(mesAno.mid(0, 2), 0).toInt();
    ano = Somente_Numeros_Zeros(mesAno.mid(3, 4), 0).toInt();
}
} // namespace

std::optional<QDate> lerData(const QString& texto)
{
    // As the platform's date conversion: blanks may stand before each number and each separator
    // (a mask edit with a half-typed day holds " 7/ 3/2016").
    const QString s = texto;
    qsizetype i = 0;
    auto brancos = [&] {
        while (i < s.size() && s[i] == QLatin1Char(' '))
            ++i;
    };
    brancos();
    const int dia = numeroEm(s, i, 2);
    brancos();
    if (dia < 0 || i >= s.size() || s[i] != QLatin1Char('/'))
        return std::nullopt;
    ++i;
    brancos();
    const int mes = numeroEm(s, i, 2);
    if (mes < 0)
        return std::nullopt;
    brancos();
    // Stands when the text ends after the month: "7/3" is 7 March of the current year.
    int ano = plataforma::hoje().year();
    if (i < s.size() && s[i] == QLatin1Char('/')) {
        ++i;
        brancos();
        int digitos = 0;
        ano = numeroEm(s, i, 4, &digitos);
        if (ano < 0)
            return std::nullopt;
        // The count of digits typed decides, not the value: "24" is placed in the window, "0024"
        // stays year 24.
        if (digitos <= 2)
            ano = anoDeDoisDigitos(ano);
    }
    brancos();
    if (i != s.size() || ano < 1)
        return std::nullopt;
    const QDate data(ano, mes, dia);
    return data.isValid() ? std::optional<QDate>(data) : std::nullopt;
}

// A blank date passes, so a caller that needs one filled in must check that itself. An unreadable
// date shows the error box; one before 1980 is left to the user's answer when the alert is on.
bool Valida_Data(const QString& data, bool alertaDataAntiga)
{
    if (mascaraVazia(data))
        return true;
    const auto d = lerData(data);
    if (!d) {
        ExibeMsg(
            QStringLiteral("(") + data + ")" + "|" + "|" + "Data incorreta.", QStringLiteral("ERRO DATA"), MsgErro);
        return false;
    }
    if (alertaDataAntiga && d->year() < 1980) {
        return ExibeMsg(QStringLiteral("Alerta data (") + data + ") !!!" + "|" + "Data informada muito antiga." + "|"
                       + "|" + "Deseja prosseguir o processo em andamento com essa data ?",
                   QStringLiteral("ALERTA DATA"), MsgPergunta)
            == RespSim;
    }
    return true;
}

// The caller must set validacaoCampos()._sTipoDeValidacao before the call; another value shows the
// programming error and returns false whatever the date holds.
bool ValidaDataMaskEdit(const QString& data, const QString& descricaoCampo)
{
    const QString& tipo = validacaoCampos()._sTipoDeValidacao;
    if (tipo != QStringLiteral("MASKEDIT") && tipo != QStringLiteral("DBEDIT")) {
        ExibeMsg(QStringLiteral(u"Erro fatal de programaçao na funçao ValidaDataMaskEdit()") + "|"
                + "_sTipoDeValidacao deve ser uma string = MASKEDIT ou DBEDIT",
            QStringLiteral("ERRO"), MsgErro);
        return false;
    }
    // The kinds differ in how they look when empty: MASKEDIT holds the ten-character mask, DBEDIT
    // an empty text. An empty text under MASKEDIT goes on to lerData and is refused.
    if (tipo == QStringLiteral("MASKEDIT") ? data == kMascara10 : data.isEmpty())
        return true;
    if (lerData(data))
        return true;
    ExibeMsg(QStringLiteral("A ") + descricaoCampo + " " + data + "|" + "é uma data inválida",
        QStringLiteral(u"DATA INVÁLIDA"), MsgAviso);
    return false;
}

bool Valida_Hora(const QString& hora)
{
    const QString t = aparar(hora);
    if (hora == QStringLiteral("  :  :  ") || hora == QStringLiteral("  :  :    ") || t == QStringLiteral("::")
        || t.isEmpty())
        return true;
    if (lerHora(hora))
        return true;
    ExibeMsg(QStringLiteral("(") + hora + ")" + "|" + "|" + "Horas incorreta.",
        QStringLiteral(u"ERRO VALIDAÇAO HORÁRIO"), MsgErro);
    return false;
}

// Unlike in Valida_Data, a blank text returns false, and without a message.
bool Valida_MesAno(const QString& mesAno)
{
    const QString semBrancos = Retira_Espacos(mesAno);
    if (semBrancos == QStringLiteral("/") || semBrancos.isEmpty())
        return false;
    // Day 01 exists in every month, so only month and year decide the result. The year may have
    // two digits, as lerData allows: "02/24" passes.
    if (lerData(QStringLiteral("01/") + mesAno))
        return true;
    ExibeMsg(QStringLiteral("(") + mesAno + ")" + "|" + "|" + "Mes/Ano inválido.", QStringLiteral(u"VALIDAÇAO DATA"),
        MsgErro);
    return false;
}

QDate Converte_Texto_Data(const QString& data)
{
    return lerData(data).value_or(QDate());
}

// Blank input gives an empty text but unreadable input gives the eight-character blank mask, so a
// caller testing isEmpty() catches the blank case only.
QString Formata_Data_DDMMAA(const QString& data)
{
    if (data.isEmpty() || data == kMascara10 || data == kMascara8)
        return {};
    const auto d = lerData(data);
    return d ? d->toString(QStringLiteral("dd/MM/yy")) : kMascara8;
}

// Month first inside the quotes: "05/03/2024" gives '03/05/2024'. Blank and unreadable texts both
// give Null without a message, so validate earlier where the user should hear of it.
QString Formata_Data_SQL(const QString& data)
{
    const auto d = lerData(aparar(data));
    if (Formata_Data_DDMMAA(data).isEmpty() || !d)
        return QStringLiteral("Null");
    return QLatin1Char('\'') + d->toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('\'');
}

QString Formata_Data_SQL_AMD(const QString& data)
{
    const auto d = lerData(data);
    if (Formata_Data_DDMMAA(data).isEmpty() || !d)
        return QStringLiteral("Null");
    return QLatin1Char('\'') + d->toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('\'');
}

QVariant Valor_Data_SQL(const QString& data)
{
    const auto d = lerData(aparar(data));
    if (Formata_Data_DDMMAA(data).isEmpty() || !d)
        return QVariant(QMetaType(QMetaType::QDate));
    return *d;
}

QString Formata_Data_MDA(const QString& data)
{
    if (data.isEmpty() || data == kMascara10)
        return {};
    const auto d = lerData(data);
    if (!d) {
        ExibeMsg(QStringLiteral("(") + data + ")" + "|" + "Data incorreta.", QStringLiteral(u"ERRO VALIDAÇAO DATA"),
            MsgErro);
        return {};
    }
    return d->toString(QStringLiteral("M/d/yyyy"));
}

QString formatarData(const QDateTime& momento, const QString& padrao)
{
    const QDate d = momento.date();
    const QTime t = momento.time();
    QString r;
    bool depoisDeHora = false;
    qsizetype i = 0;
    while (i < padrao.size()) {
        const QChar c = padrao[i].toLower();
        qsizetype n = 1;
        // A run of the same letter, in either case, is one field; its length chooses the padding,
        // or the digits of the year: "yy" gives 24, "yyyy" 2024.
        while (i + n < padrao.size() && padrao[i + n].toLower() == c)
            ++n;
        const char16_t u = c.unicode();
        if (u == u'd') {
            r += n >= 2 ? doisDigitos(d.day()) : QString::number(d.day());
        } else if (u == u'm' && depoisDeHora) {
            r += n >= 2 ? doisDigitos(t.minute()) : QString::number(t.minute());
        } else if (u == u'm') {
            r += n >= 2 ? doisDigitos(d.month()) : QString::number(d.month());
        } else if (u == u'y') {
            r += n >= 3 ? QString::number(d.year()).rightJustified(4, QLatin1Char('0')) : doisDigitos(d.year() % 100);
        } else if (u == u'h') {
            r += n >= 2 ? doisDigitos(t.hour()) : QString::number(t.hour());
        } else if (u == u'n') {
            r += n >= 2 ? doisDigitos(t.minute()) : QString::number(t.minute());
        } else if (u == u's') {
            r += n >= 2 ? doisDigitos(t.second()) : QString::number(t.second());
        } else {
            r += padrao.mid(i, n);
        }
        // Lets "mm" mean minutes after an hour: in "dd/mm/yyyy hh:mm" the first is the month, the
        // second the minute. A ':' or blank keeps the flag, whereas another field or literal
        // clears it.
        if (u != u':' && u != u' ')
            depoisDeHora = u == u'h';
        i += n;
    }
    return r;
}

QString Formata_Data_Texto(const QString& data, const QString& padrao)
{
    QDate d;
    if (!aparar(data).isEmpty())
        d = Converte_Texto_Data(data);
    if (d.isValid())
        return formatarData(QDateTime(d, QTime(0, 0)), padrao);
    // Without a valid date the pattern's length picks a blank of equal width, so "dd/mm/yyyy"
    // gives the ten-character mask; other lengths give an empty text.
    switch (padrao.size()) {
    case 2:
        return QStringLiteral("  ");
    case 5:
        return QStringLiteral("  /  ");
    case 8:
        return kMascara8;
    case 10:
        return kMascara10;
    default:
        return {};
    }
}

QDate Converte_Data_Arquivo(const QString& campo)
{
    // Six characters hold a two-digit year, other lengths a four-digit one: "050324" becomes
    // "05/03/24". A field of blanks turns into a blank mask and one of zeros matches below, both
    // giving no date without a message.
    const QString t = campo.size() == 6 ? campo.mid(0, 2) + "/" + campo.mid(2, 2) + "/" + campo.mid(4, 2)
                                        : campo.mid(0, 2) + "/" + campo.mid(2, 2) + "/" + campo.mid(4, 4);
    if (mascaraVazia(t) || t == QStringLiteral("00/00/00") || t == QStringLiteral("00/00/0000"))
        return {};
    if (!Valida_Data(t, false))
        return {};
    return Converte_Texto_Data(t);
}

QDate Texto_Para_Data(const QString& texto, const QString& formato)
{
    // inicio counts from 1. A part that is short or not all digits becomes 0, which the check at
    // the end turns into no date.
    auto parte = [&](int inicio, int tamanho) {
        const QString p = texto.mid(inicio - 1, tamanho);
        return (p.size() == tamanho && Todos_Digitos(p)) ? p.toInt() : 0;
    };
    int ano = 0;
    int mes = 0;
    int dia = 0;
    if (formato == QStringLiteral("YYYY-mm-dd")) {
        if (texto.isEmpty() || texto == QStringLiteral("0000-00-00"))
            return {};
        ano = parte(1, 4);
        mes = parte(6, 2);
        dia = parte(9, 2);
    } else if (formato == QStringLiteral("00/00/0000")) {
        if (texto.isEmpty() || texto == QStringLiteral("00/00/0000"))
            return {};
        dia = parte(1, 2);
        mes = parte(4, 2);
        ano = parte(7, 4);
    } else if (formato == QStringLiteral("mmddYYYY")) {
        if (texto.isEmpty() || texto == QStringLiteral("00000000"))
            return {};
        // The first two digits are the day here: "05032024" gives 5 March 2024.
        dia = parte(1, 2);
        mes = parte(3, 2);
        ano = parte(5, 4);
    } else {
        return {};
    }
    if (ano == 0 || mes == 0 || dia == 0)
        return {};
    return QDate(ano, mes, dia); // invalid (date 0) when the day does not exist
}

QString Dia_Texto(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd")) : QString();
}
QString Mes_Texto(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("MM")) : QString();
}
QString Ano_Texto(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("yyyy")) : QString();
}

// mes must have two digits, "03" and not "3", or the result is empty. Names are padded with blanks
// to nine characters.
QString Nome_Do_Mes(const QString& mes)
{
    static const std::array<const char*, 12> nomes = { "Janeiro  ", "Fevereiro", "Marco    ", "Abril    ", "Maio     ",
        "Junho    ", "Julho    ", "Agosto   ", "Setembro ", "Outubro  ", "Novembro ", "Dezembro " };
    for (int i = 0; i < 12; ++i)
        if (mes == doisDigitos(i + 1))
            return QString::fromLatin1(nomes[i]);
    return {};
}

QString Formata_Data_Hora_Arquivo(const QDateTime& momentoUtc)
{
    QDateTime utc = momentoUtc;
    if (utc.timeSpec() != Qt::UTC)
        utc.setTimeZone(QTimeZone::utc());
    return utc.toLocalTime().toString(QStringLiteral("dd/MM/yyyy-hh:mm:ss"));
}

QString Soma_Meses_MesAno(const QString& mesAno, int meses)
{
    int mes = 0;
    int ano = 0;
    lerMesAno(mesAno, mes, ano);
    if (meses > 0 && mes >= 1 && mes <= 12) {
        // Months counted from year 0 make the carry a division: "11/2024" plus 3 is 24288 + 10 + 3
        // = 24301, which gives year 2025 and month 2, "02/2025".
        const int total = ano * 12 + (mes - 1) + meses;
        return mesAnoTexto(total % 12 + 1, total / 12);
    }
    // Reached when meses is not positive, which leaves month and year as read, or when the month
    // is outside 1 to 12: a month 0 plus 1 gives January of the same year.
    for (int i = 0; i < meses; ++i) {
        if (mes == 12) {
            mes = 1;
            ++ano;
        } else {
            ++mes;
        }
    }
    return mesAnoTexto(mes, ano);
}

QString Subtrai_Meses_MesAno(const QString& mesAno, int meses)
{
    int mes = 0;
    int ano = 0;
    lerMesAno(mesAno, mes, ano);
    // A total below 0 would give a negative remainder, so it goes to the loop. "02/2024" minus 3
    // is 24288 + 1 - 3 = 24286, year 2023 and month 11.
    if (meses > 0 && mes >= 1 && mes <= 12 && ano * 12 + (mes - 1) - meses >= 0) {
        const int total = ano * 12 + (mes - 1) - meses;
        return mesAnoTexto(total % 12 + 1, total / 12);
    }
    for (int i = 0; i < meses; ++i) {
        if (mes == 1) {
            mes = 12;
            --ano;
        } else {
            --mes;
        }
    }
    return mesAnoTexto(mes, ano);
}

int Dias_No_Mes(int ano, int mes)
{
    static const std::array<int, 12> dias = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (mes < 1 || mes > 12)
        return 0;
    // Centuries count only when divisible by 400: February 2000 has 29 days, February 1900 has 28.
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    return mes == 2 && bissexto ? 29 : dias[mes - 1];
}

QDate Ajusta_Dia_Valido_Mes(const QString& data)
{
    const qsizetype barra = data.indexOf(QLatin1Char('/'));
    bool ok = false;
    int dia = (barra < 0 ? data : data.left(barra)).trimmed().toInt(&ok);
    if (!ok)
        dia = 0;
    const QString resto = data.mid(3);
    // The given day is never tried, since --dia runs first: "31/02/2024" tries 30, then 29. A date
    // that exists would also come back changed, so call this only for one that lerData refused. An
    // unreadable day or an unusable month ends with an invalid date.
    while (--dia >= 0) {
        if (const auto d = lerData(QString::number(dia) + QLatin1Char('/') + resto))
            return *d;
    }
    return {};
}

int Dias_Entre_Datas(const QDateTime& posterior, const QDateTime& anterior)
{
    constexpr qint64 kMsDia = 86400000;
    // Wall-clock difference, as the dates are written, whatever the time zone does in between.
    const qint64 ms = anterior.date().daysTo(posterior.date()) * kMsDia + anterior.time().msecsTo(posterior.time());
    // Rounded to two decimals before the fraction is dropped: 3.996 days become 4.00 and count 4,
    // while 3.99 counts 3.
    const Decimal dias = Decimal(ms).dividido(Decimal(kMsDia), 2, Arredondamento::MeioParaCima);
    const long long inteiros = dias.parteInteira();
    return inteiros > 0 ? int(inteiros) : 0;
}

int Dias_Entre_Datas(const QDate& posterior, const QDate& anterior)
{
    return Dias_Entre_Datas(QDateTime(posterior, QTime(0, 0)), QDateTime(anterior, QTime(0, 0)));
}

} // namespace pellurix
