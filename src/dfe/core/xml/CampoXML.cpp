/*
 * Turns a field value into the text written in the XML and judges it, keeping no state between
 * calls. formatar picks the conversion by Forma and may raise the caller's minimum and maximum, so
 * mensagemDeTamanho must run after it, with the same variables. linhaDeAlerta then sets the
 * message in the alert template. prepararCNPJCPF and decimalDeTexto stand apart from that path.
 */
#include "dfe/core/xml/CampoXML.h"

#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/ValidacoesDFe.h"
#include "shared/core/Decimal.h"
#include "shared/texto/Texto.h"

#include <QDateTime>
#include <cmath>

namespace pellurix::dfe::campo {

namespace {
QString zerosAEsquerda(const QString& texto, int minimo)
{
    // Text longer than minimo comes back whole, so a number that is too long is left for the size
    // check to report.
    return texto.size() < minimo ? texto.rightJustified(minimo, QLatin1Char('0')) : texto;
}

std::optional<qint64> inteiro(const QVariant& valor)
{
    bool ok = false;
    // An empty text and "12.5" both fail this parse and give no value, which formatar then writes
    // as 0.
    const qint64 n = aparar(variantComoTexto(valor)).toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Doubles are read on their first 18 significant digits, so 1.005 (1.00499999999999989...) stays below
// the half; texts take a point or a comma.
std::optional<Decimal> decimalSemExcecao(const QVariant& valor)
{
    if (valor.metaType() == QMetaType::fromType<Decimal>())
        return valor.value<Decimal>();
    switch (valor.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        return Decimal::parse(QString::number(d, 'g', 18));
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return Decimal(valor.toLongLong());
    default:
        break;
    }
    const QString texto = aparar(valor.toString());
    if (auto d = Decimal::parse(texto))
        return d;
    // Commas are turned into points only when the text as given did not parse.
    return Decimal::parse(QString(texto).replace(QLatin1Char(','), QLatin1Char('.')));
}

// A number too large for a decimal is not a number here: the writer never raises for bad data.
std::optional<Decimal> decimal(const QVariant& valor)
{
    try {
        return decimalSemExcecao(valor);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QDateTime dataHora(const QVariant& valor)
{
    // A null value gives an invalid date, which counts as not informed, while a value of another
    // type ends in the exception below.
    if (valor.isNull())
        return {};
    switch (valor.metaType().id()) {
    case QMetaType::QDateTime:
        return valor.toDateTime();
    case QMetaType::QDate:
        return QDateTime(valor.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        // A time alone gets the day that dataVazia takes as empty, so under a date kind it counts
        // as not informed, and under a time kind only its hour matters.
        return QDateTime(QDate(1899, 12, 30), valor.toTime());
    default:
        break;
    }
    throw EDfxDFeException(QStringLiteral("'%1' não é uma data e hora válida").arg(valor.toString()));
}

QString formatoDeData(Forma forma)
{
    switch (forma) {
    case Forma::DataCompacta:
        return QStringLiteral("yyyyMMdd");
    case Forma::DataBR:
        return QStringLiteral("dd/MM/yyyy");
    case Forma::DataHora:
        return QStringLiteral("yyyy-MM-ddTHH:mm:ss");
    case Forma::DataHoraCompacta:
        return QStringLiteral("yyyyMMddHHmmss");
    default:
        return QStringLiteral("yyyy-MM-dd");
    }
}
} // namespace

Decimal decimalDeTexto(const QString& texto)
{
    // Reading too never raises for a number out of range: it gives 0, as any text that is no number.
    QString s = texto;
    // "1.234,56" first becomes "1.234.56", then loses every point before the last one and is read
    // as 1234.56. A single point is left as the decimal separator, so "1.234" is a little over
    // one.
    if (s.contains(QLatin1Char(',')) || s.count(QLatin1Char('.')) > 1) {
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        const qsizetype ultimo = s.lastIndexOf(QLatin1Char('.'));
        s = s.left(ultimo).remove(QLatin1Char('.')) + s.mid(ultimo);
    }
    try {
        return Decimal::parse(s).value_or(Decimal());
    } catch (const std::exception&) {
        return Decimal();
    }
}

bool dataVazia(const QDate& data)
{
    return !data.isValid() || data == QDate(1899, 12, 30);
}

QString variantComoTexto(const QVariant& valor)
{
    if (valor.metaType() == QMetaType::fromType<Decimal>())
        return valor.value<Decimal>().toString();
    // Fifteen significant digits hide the binary tail of a double: 0.1 + 0.2 comes out as "0.3".
    if (valor.metaType().id() == QMetaType::Double)
        return QString::number(valor.toDouble(), 'g', 15);
    return valor.toString();
}

Formatado formatar(
    Forma forma, int casas, const QVariant& valor, int ocorrencias, int& minimo, int& maximo, const Regras& regras)
{
    Formatado f;
    switch (forma) {
    case Forma::Texto:
    case Forma::NumeroTexto:
    case Forma::Digitos:
        f.texto = aparar(variantComoTexto(valor));
        // Emptiness is decided before the padding. With minimo 3 an empty NumeroTexto becomes
        // "000" but still counts as not informed.
        f.vazio = f.texto.isEmpty();
        if (forma == Forma::NumeroTexto)
            f.texto = zerosAEsquerda(f.texto, minimo);
        if (forma == Forma::Digitos)
            f.digitosInvalidos = !Somente_Numeros(f.texto);
        break;
    case Forma::TextoBruto:
        f.texto = variantComoTexto(valor);
        f.vazio = f.texto.isEmpty();
        break;
    case Forma::Inteiro:
    case Forma::Inteiro64: {
        std::optional<qint64> n = inteiro(valor);
        if (n && forma == Forma::Inteiro && (*n < INT32_MIN || *n > INT32_MAX))
            n.reset(); // beyond a 32-bit integer: not one
        f.texto = n ? QString::number(*n) : QStringLiteral("0");
        // Zero counts as absent only in an optional field (ocorrencias 0); a required one is
        // written as "0", padded to the minimum. A value that is no integer takes the same route.
        f.vazio = f.texto == QLatin1String("0") && ocorrencias == 0;
        f.texto = zerosAEsquerda(f.texto, minimo);
        break;
    }
    case Forma::Decimal: {
        if (!regras.suprimirDecimais) {
            ++minimo; // the separator does not count against the layout's sizes
            ++maximo;
        }
        const std::optional<Decimal> d = decimal(valor);
        if (!d) {
            f.texto = QStringLiteral("0.00");
            f.vazio = ocorrencias == 0;
        } else {
            f.vazio = d->isZero() && ocorrencias == 0;
            // With decimals suppressed, 10 is written as "10", while 10.5 still goes through the
            // rounding to casas and gets the configured separator.
            if (regras.suprimirDecimais && *d == Decimal(d->parteInteira()))
                f.texto = QString::number(d->parteInteira());
            else
                f.texto
                    = d->toString(casas, Arredondamento::MeioParaCima).replace(QLatin1Char('.'), regras.decimalChar);
        }
        f.texto = zerosAEsquerda(f.texto, minimo);
        break;
    }
    case Forma::Data:
    case Forma::DataCompacta:
    case Forma::DataBR:
    case Forma::DataHora:
    case Forma::DataHoraCompacta: {
        const QDateTime dh = dataHora(valor);
        f.vazio = dataVazia(dh.date());
        // An invalid date leaves the text empty. The empty day 1899-12-30 is valid, so it still
        // produces a text, and callers must look at vazio.
        if (dh.isValid())
            f.texto = dh.toString(formatoDeData(forma));
        break;
    }
    case Forma::Hora:
    case Forma::HoraCompacta: {
        const QDateTime dh = dataHora(valor);
        // A missing date and a real midnight both end up as 00:00:00 here, so midnight counts as
        // not informed.
        const QTime hora = dh.isValid() ? dh.time() : QTime(0, 0);
        f.vazio = hora == QTime(0, 0);
        f.texto = hora.toString(forma == Forma::Hora ? QStringLiteral("HH:mm:ss") : QStringLiteral("HHmmss"));
        break;
    }
    case Forma::Logico:
        // vazio stays false, so a false value is written even when the field is optional.
        f.texto = valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case Forma::Nenhuma:
        break;
    }
    return f;
}

QString mensagemDeTamanho(
    const Formatado& f, const QVariant& valor, int minimo, int maximo, int ocorrencias, bool menorSoAcimaDeUm)
{
    const QString nenhum = QStringLiteral("Nenhum valor informado");
    QString m;
    // A required field without a value is reported only when the layout asks for at least one
    // character.
    if (ocorrencias == 1 && f.vazio && minimo > 0)
        m = nenhum;
    else if (!f.texto.isEmpty() && f.texto.size() < minimo && (!menorSoAcimaDeUm || f.texto.size() > 1))
        m = QStringLiteral("Tamanho menor que o mínimo permitido");
    if (f.texto.size() > maximo)
        m = QStringLiteral("Tamanho maior que o máximo permitido");
    // The value is shown as it was given, before padding or rounding, so that it can be found
    // again in the source data.
    if (!m.isEmpty() && m != nenhum && !f.vazio)
        m += QStringLiteral(" [") + variantComoTexto(valor) + QLatin1Char(']');
    return m;
}

QString linhaDeAlerta(const QString& formato, const std::optional<QString>& tagNivel, const QString& id,
    const QString& tag, const QString& descricao, const QString& mensagem)
{
    // A blank message gives no line, which lets callers pass on the result of a check without
    // testing it first.
    if (aparar(mensagem).isEmpty())
        return {};
    QString r = formato;
    if (tagNivel)
        r.replace(QLatin1String("%TAGNIVEL%"), *tagNivel);
    r.replace(QLatin1String("%TAG%"), tag);
    r.replace(QLatin1String("%ID%"), id);
    r.replace(QLatin1String("%MSG%"), mensagem);
    r.replace(QLatin1String("%DESCRICAO%"), aparar(descricao));
    return r;
}

CNPJCPF prepararCNPJCPF(const QString& valor, bool obrigatorio, bool preencherZeros)
{
    CNPJCPF r;
    r.numero = DocumentoSemMascara(valor);
    qsizetype tamanho = r.numero.size();
    // The length picks the document: 1 to 11 characters make a CPF, more make a CNPJ, and an empty
    // number goes out as a CNPJ.
    r.cnpj = tamanho == 0 || tamanho > 11;
    if (r.cnpj) {
        // Twelve digits are padded to 14. An empty number becomes 14 zeros only when it is
        // required; an optional one stays empty and is not reported as invalid.
        if (preencherZeros && tamanho != 14 && (obrigatorio || tamanho > 0)) {
            r.numero = r.numero.rightJustified(14, QLatin1Char('0'), true);
            tamanho = 14;
        }
        r.documentoInvalido = tamanho > 0 && !ValidarCNPJ(r.numero);
    } else {
        // Leading zeros lost in a numeric field come back here: 10 digits gain one zero before the
        // check.
        if (preencherZeros && tamanho != 11) {
            r.numero = r.numero.rightJustified(11, QLatin1Char('0'), true);
            tamanho = 11;
        }
        r.documentoInvalido = !ValidarCPF(r.numero);
    }
    // Uses the length after padding, so it can be true only when preencherZeros is off.
    r.tamanhoInvalido = tamanho != 0 && tamanho != 11 && tamanho != 14;
    return r;
}

} // namespace pellurix::dfe::campo
