/*
 * Converts values between QVariant and the raw bytes of Firebird messages. Reading goes through
 * lerCampo, which tests the null indicator and then decodes the bytes at the field's offset by
 * column type; tipoQt names the type that reading gives. Writing takes two steps: formatoDoValor
 * picks a type and size from the value and its parameter, and escreverCampo then stores that same
 * value in that format once the field has its offsets. Large BLOBs travel apart from the message,
 * which carries only their id, so both directions need the attachment and the transaction.
 */
#include "shared/firebird/ValoresFirebird.h"

#include "shared/core/Decimal.h"
#include "shared/core/Win1252.h"
#include "shared/firebird/ClienteFirebird.h"

#include <QDateTime>
#include <QHash>
#include <cstring>
#include <ibase.h>
#include <limits>

namespace pellurix::firebird {

namespace {
// Firebird's own ids for its character sets: raw bytes, whose columns read as QByteArray, and
// WIN1252, which marks the texts sent from here.
constexpr unsigned kConjuntoOctets = 1;
constexpr unsigned kConjuntoWin1252 = 53;
constexpr unsigned kFracoesPorMs = 10; // ISC_TIME counts tenths of a millisecond

// Copies the bytes instead of casting the pointer, because a field's address need not be aligned
// for T.
template <class T> T ler(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> void escrever(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

bool eDecimal(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Decimal>();
}

bool eTexto(unsigned tipo)
{
    return tipo == SQL_TEXT || tipo == SQL_VARYING;
}

// The integer types that can also hold NUMERIC and DECIMAL. A true answer does not mean there is a
// scale; the caller tests escala as well.
bool eInteiroEscalado(unsigned tipo)
{
    return tipo == SQL_SHORT || tipo == SQL_LONG || tipo == SQL_INT64;
}

// Firebird gives the scale as a negative power of ten while Decimal takes a count of decimal
// places, hence the change of sign: 1234 with scale -2 is 12.34.
QVariant escalado(qint64 valor, int escala, LeituraNumerica numerica)
{
    if (escala == 0)
        return valor;
    if (numerica == LeituraNumerica::Double)
        return Decimal::fromUnidades(valor, -escala).toDouble();
    return QVariant::fromValue(Decimal::fromUnidades(valor, -escala));
}

QDate data(ISC_DATE d)
{
    unsigned ano = 0, mes = 0, dia = 0;
    util()->decodeDate(d, &ano, &mes, &dia);
    return QDate(int(ano), int(mes), int(dia));
}

QTime hora(ISC_TIME t)
{
    unsigned h = 0, m = 0, s = 0, fracoes = 0;
    util()->decodeTime(t, &h, &m, &s, &fracoes);
    // QTime holds whole milliseconds, so 1234 fractions become 123 ms and the remainder is
    // dropped.
    return QTime(int(h), int(m), int(s), int(fracoes / kFracoesPorMs));
}

// A time stamp of this machine's clock: its fields as stored, with the offset from UTC the day has here.
// A QDateTime in local time asks the C library for the time zone at every construction (a file check
// each time, slower than fetching the row): the offset of each day is looked up once.
QDateTime dataHoraLocal(const QDate& dia, const QTime& hora)
{
    static thread_local QHash<qint64, int> deslocamentos; // julian day -> seconds east of UTC
    // Keeps the table bounded when many different days are read. Each thread has its own table, so
    // no lock is needed.
    if (deslocamentos.size() > 4096)
        deslocamentos.clear();
    auto it = deslocamentos.constFind(dia.toJulianDay());
    // The offset is taken at noon and used for the whole day, so on a day when the clocks change
    // the hours before and after the change get the same one.
    if (it == deslocamentos.constEnd())
        it = deslocamentos.insert(dia.toJulianDay(), QDateTime(dia, QTime(12, 0)).offsetFromUtc());
    return QDateTime(dia, hora, Qt::OffsetFromUTC, *it);
}

ISC_DATE paraData(const QDate& d)
{
    return util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

ISC_TIME paraHora(const QTime& t)
{
    return util()->encodeTime(
        unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()), unsigned(t.msec()) * kFracoesPorMs);
}

QByteArray lerBlob(ISC_QUAD id, Firebird::IAttachment* anexo, Firebird::ITransaction* transacao)
{
    Status st;
    Referencia<Firebird::IBlob> blob(anexo->openBlob(&st, transacao, &id, 0, nullptr));
    st.verificar();
    QByteArray dados;
    char pedaco[32768];
    for (;;) {
        // A segment longer than the buffer arrives in parts over several calls, and appending
        // whatever was read covers that case too. Only RESULT_NO_DATA ends the loop, so an empty
        // segment does not cut the value short.
        unsigned lidos = 0;
        const int r = blob->getSegment(&st, sizeof pedaco, pedaco, &lidos);
        st.verificar();
        if (r == Firebird::IStatus::RESULT_NO_DATA)
            break;
        dados.append(pedaco, qsizetype(lidos));
    }
    // A successful close releases the interface itself, so soltar comes only after the check; if
    // the close fails, the holder still has the blob when verificar throws.
    blob->close(&st);
    st.verificar();
    blob.soltar();
    return dados;
}

// Creates the BLOB and returns its id, which the caller stores in the message. Empty data writes
// no segment and gives an empty BLOB, not NULL.
ISC_QUAD gravarBlob(const QByteArray& dados, Firebird::IAttachment* anexo, Firebird::ITransaction* transacao)
{
    Status st;
    ISC_QUAD id {};
    Referencia<Firebird::IBlob> blob(anexo->createBlob(&st, transacao, &id, 0, nullptr));
    st.verificar();
    // A segment's length must fit 16 bits, so longer data is split: 70000 bytes go as 32767, 32767
    // and 4466.
    constexpr qsizetype kSegmento = 32767;
    for (qsizetype i = 0; i < dados.size(); i += kSegmento) {
        const qsizetype n = std::min(kSegmento, dados.size() - i);
        blob->putSegment(&st, unsigned(n), dados.constData() + i);
        st.verificar();
    }
    blob->close(&st);
    st.verificar();
    blob.soltar();
    return id;
}

// The bytes stored for a value sent as text or BLOB. Byte arrays pass unchanged; everything else
// goes by its text. tamanhoEmBytes must agree with this for each kind of value, since it sizes the
// field these bytes are copied into.
QByteArray bytesDoTexto(const QVariant& valor)
{
    if (valor.metaType().id() == QMetaType::QByteArray)
        return valor.toByteArray();
    if (eDecimal(valor))
        return valor.value<Decimal>().toString().toLatin1();
    return paraWin1252(valor.toString());
}

// The length bytesDoTexto gives, without converting: WIN1252 has one byte per UTF-16 unit.
qsizetype tamanhoEmBytes(const QVariant& valor)
{
    // Reads the size from the object inside the variant, without making a copy of it.
    if (valor.metaType().id() == QMetaType::QByteArray)
        return static_cast<const QByteArray*>(valor.constData())->size();
    if (valor.metaType().id() == QMetaType::QString)
        return static_cast<const QString*>(valor.constData())->size();
    if (eDecimal(valor))
        return valor.value<Decimal>().toString().size();
    return valor.toString().size();
}

// The largest BLOB value sent inside the message, below the longest VARCHAR.
constexpr qsizetype kBlobNaMensagem = 32000;

// Texts of every length would each make a format of their own: the length grows in steps.
unsigned tamanhoDoTexto(qsizetype bytes, const CampoMensagem& destino)
{
    // A text parameter offers at least its own size, so values that fit it share one format; other
    // parameters start at 64. The size is never zero.
    const unsigned minimo = std::max(eTexto(destino.tipo) ? destino.tamanho : 64u, 1u);
    if (unsigned(bytes) <= minimo)
        return minimo;
    // For a parameter of 40 bytes, a value of 30 gets 40, one of 41 gets 64 and one of 100 gets
    // 128.
    return unsigned((bytes + 63) / 64 * 64);
}

// Leaves the offsets unset: they depend on the other fields of the message and must be filled in
// before escreverCampo runs.
CampoMensagem campo(unsigned tipo, unsigned tamanho, int escala = 0)
{
    CampoMensagem c;
    c.tipo = tipo;
    c.tamanho = tamanho;
    c.escala = escala;
    return c;
}

CampoMensagem texto(qsizetype bytes, const CampoMensagem& destino, unsigned conjunto)
{
    CampoMensagem c = campo(SQL_VARYING, tamanhoDoTexto(bytes, destino));
    c.conjunto = conjunto;
    return c;
}

// The Decimal at the parameter's scale when that loses nothing (one format for every value).
Decimal naEscalaDoDestino(const Decimal& d, const CampoMensagem& destino)
{
    // Only adds decimal places: for a parameter of scale -2, 2.5 becomes 2.50, while 2.555 keeps
    // its three places and travels with a scale of its own.
    if (eInteiroEscalado(destino.tipo) && destino.escala < 0 && d.escala() < -destino.escala)
        return d.comEscala(-destino.escala);
    return d;
}

// The unscaled integer is what must fit, so the number of decimal places counts too: 12.34 is
// tested as 1234.
bool cabeEm64Bits(const Decimal& d)
{
    return d.mantissa() >= std::numeric_limits<qint64>::min() && d.mantissa() <= std::numeric_limits<qint64>::max();
}
} // namespace

QDate dataDoCampo(const CampoMensagem& campo, const unsigned char* mensagem)
{
    return data(ler<ISC_DATE>(mensagem + campo.deslocamento));
}

QTime horaDoCampo(const CampoMensagem& campo, const unsigned char* mensagem)
{
    return hora(ler<ISC_TIME>(mensagem + campo.deslocamento));
}

// Must stay in step with lerCampo, which uses it to type a NULL: a column has to give the same
// type with and without a value. An unknown column type gives an invalid type, as lerCampo gives
// an invalid variant.
QMetaType tipoQt(const CampoMensagem& c, LeituraNumerica numerica)
{
    switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING:
        return c.conjunto == kConjuntoOctets ? QMetaType::fromType<QByteArray>() : QMetaType::fromType<QString>();
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (c.escala != 0)
            return numerica == LeituraNumerica::Exata ? QMetaType::fromType<Decimal>() : QMetaType::fromType<double>();
        return c.tipo == SQL_INT64 ? QMetaType::fromType<qlonglong>() : QMetaType::fromType<int>();
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QMetaType::fromType<double>();
    case SQL_TYPE_DATE:
        return QMetaType::fromType<QDate>();
    case SQL_TYPE_TIME:
        return QMetaType::fromType<QTime>();
    case SQL_TIMESTAMP:
        return QMetaType::fromType<QDateTime>();
    case SQL_BLOB:
        return c.subtipo == isc_blob_text ? QMetaType::fromType<QString>() : QMetaType::fromType<QByteArray>();
    case SQL_BOOLEAN:
        return QMetaType::fromType<bool>();
    default:
        return {};
    }
}

bool campoNulo(const CampoMensagem& c, const unsigned char* mensagem)
{
    // The indicator is a short beside the data; zero means there is a value, and any other number
    // reads as NULL.
    return ler<short>(mensagem + c.deslocamentoNulo) != 0;
}

QVariant lerCampo(const CampoMensagem& c, const unsigned char* mensagem, LeituraNumerica numerica,
    Firebird::IAttachment* anexo, Firebird::ITransaction* transacao)
{
    // A null variant still carries the column's type, so the caller can tell a NULL date from a
    // NULL text.
    if (campoNulo(c, mensagem))
        return QVariant(tipoQt(c, numerica));
    const unsigned char* p = mensagem + c.deslocamento;
    switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING: {
        const char* bytes = reinterpret_cast<const char*>(p);
        // A CHAR is taken at its full declared size, padding included. A VARCHAR starts with a
        // two-byte length: "abc" is the number 3 followed by three bytes, and whatever lies beyond
        // them in the field is ignored.
        qsizetype tamanho = c.tamanho;
        if (c.tipo == SQL_VARYING) {
            tamanho = ler<unsigned short>(p);
            bytes += sizeof(unsigned short);
        }
        if (c.conjunto == kConjuntoOctets)
            return QByteArray(bytes, tamanho);
        return deWin1252(bytes, tamanho);
    }
    case SQL_SHORT:
        return c.escala == 0 ? QVariant(int(ler<short>(p))) : escalado(ler<short>(p), c.escala, numerica);
    case SQL_LONG:
        return c.escala == 0 ? QVariant(ler<int>(p)) : escalado(ler<int>(p), c.escala, numerica);
    case SQL_INT64:
        return c.escala == 0 ? QVariant(qlonglong(ler<qint64>(p))) : escalado(ler<qint64>(p), c.escala, numerica);
    case SQL_FLOAT:
        return double(ler<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ler<double>(p);
    case SQL_TYPE_DATE:
        return data(ler<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return hora(ler<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto t = ler<ISC_TIMESTAMP>(p);
        return dataHoraLocal(data(t.timestamp_date), hora(t.timestamp_time));
    }
    case SQL_BOOLEAN:
        return ler<unsigned char>(p) != 0;
    case SQL_BLOB: {
        // The message holds only the BLOB's id, so this case makes further calls to the engine for
        // each row.
        const QByteArray dados = lerBlob(ler<ISC_QUAD>(p), anexo, transacao);
        if (c.subtipo == isc_blob_text)
            return deWin1252(dados);
        return dados;
    }
    default:
        return {};
    }
}

// The type follows the value more than the parameter, and the server converts where they differ.
// The order of the tests matters: NULL first, then BLOB parameters, which take any kind of value,
// then Decimal, then the built-in types.
CampoMensagem formatoDoValor(const QVariant& valor, const CampoMensagem& destino)
{
    if (!valor.isValid() || valor.isNull()) {
        CampoMensagem c = destino;
        // SQL_NULL has no room for data, so the parameter is described as a one-byte text that is
        // then marked NULL.
        if (c.tipo == SQL_NULL) // a parameter whose type the statement leaves open ("? is null")
            c = campo(SQL_VARYING, 1);
        return c;
    }
    if (destino.tipo == SQL_BLOB) {
        // A value that fits a VARCHAR goes in the message itself and the server makes the BLOB of it: creating
        // and closing one from here costs two round trips more. The bytes are stored as they are, in the column's
        // own character set (raw bytes for binary).
        if (destino.subtipo == isc_blob_text || destino.subtipo == isc_blob_untyped) {
            const qsizetype bytes = tamanhoEmBytes(valor);
            // The limit is a multiple of 64, so rounding the size up cannot carry it past 32000.
            if (bytes <= kBlobNaMensagem) {
                constexpr unsigned conjuntoOctets = 1;
                return texto(bytes, destino, destino.subtipo == isc_blob_text ? destino.conjunto : conjuntoOctets);
            }
        }
        // Longer values and other subtypes leave only the id in the message; escreverCampo creates
        // the BLOB.
        CampoMensagem c = campo(SQL_BLOB, sizeof(ISC_QUAD));
        c.subtipo = destino.subtipo;
        return c;
    }
    // Tested before the switch because a custom type gets its id at run time and cannot be a case
    // label.
    if (eDecimal(valor)) {
        const Decimal d = naEscalaDoDestino(valor.value<Decimal>(), destino);
        // 12.34 travels as the integer 1234 with scale -2.
        if (cabeEm64Bits(d))
            return campo(SQL_INT64, sizeof(qint64), -d.escala());
        return texto(d.toString().size(), destino, kConjuntoWin1252);
    }
    switch (valor.metaType().id()) {
    case QMetaType::Bool:
        // A parameter that is not BOOLEAN receives 1 or 0, which suits flags kept in numeric
        // columns.
        return destino.tipo == SQL_BOOLEAN ? campo(SQL_BOOLEAN, 1) : campo(SQL_LONG, sizeof(int));
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return campo(SQL_LONG, sizeof(int));
    // An unsigned int goes to 64 bits because its upper half, up to 4294967295, does not fit a
    // signed 32-bit field.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
        return campo(SQL_INT64, sizeof(qint64));
    case QMetaType::ULongLong:
        // Above 9223372036854775807 the number no longer fits a signed 64-bit field and goes as
        // its digits.
        if (valor.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
            return campo(SQL_INT64, sizeof(qint64));
        return texto(valor.toString().size(), destino, kConjuntoWin1252);
    case QMetaType::Double:
    case QMetaType::Float:
        return campo(SQL_DOUBLE, sizeof(double));
    case QMetaType::QDate:
        return campo(SQL_TYPE_DATE, sizeof(ISC_DATE));
    case QMetaType::QTime:
        return campo(SQL_TYPE_TIME, sizeof(ISC_TIME));
    case QMetaType::QDateTime:
        return campo(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
    case QMetaType::QByteArray:
        return texto(valor.toByteArray().size(), destino, kConjuntoOctets);
    default:
        return texto(tamanhoEmBytes(valor), destino, kConjuntoWin1252);
    }
}

// The field must come from formatoDoValor for this same value: the lengths written are not
// compared with c.tamanho here.
void escreverCampo(const QVariant& valor, const CampoMensagem& c, unsigned char* mensagem, Firebird::IAttachment* anexo,
    Firebird::ITransaction* transacao)
{
    const bool nulo = !valor.isValid() || valor.isNull();
    // Written for both outcomes, so a message used again does not keep the mark of the row before.
    // For NULL the data bytes stay as they were.
    escrever<short>(mensagem + c.deslocamentoNulo, nulo ? -1 : 0);
    if (nulo)
        return;
    unsigned char* p = mensagem + c.deslocamento;
    switch (c.tipo) {
    case SQL_VARYING: {
        if (valor.metaType().id() == QMetaType::QString) {
            // Converted straight into the message: a save writes a few thousand texts.
            const QString& texto = *static_cast<const QString*>(valor.constData());
            // The size in UTF-16 units serves as the byte count because WIN1252 takes one byte for
            // each unit.
            escrever<unsigned short>(p, static_cast<unsigned short>(texto.size()));
            paraWin1252(texto, reinterpret_cast<char*>(p + sizeof(unsigned short)));
            break;
        }
        // Reached by values that are not a QString: byte arrays are copied as they are, and
        // numbers, among them a Decimal too large for 64 bits, go by their text.
        const QByteArray bytes = bytesDoTexto(eDecimal(valor) ? QVariant(valor.value<Decimal>().toString()) : valor);
        escrever<unsigned short>(p, static_cast<unsigned short>(bytes.size()));
        std::memcpy(p + sizeof(unsigned short), bytes.constData(), size_t(bytes.size()));
        break;
    }
    case SQL_BOOLEAN:
        escrever<unsigned char>(p, valor.toBool() ? 1 : 0);
        break;
    case SQL_LONG:
        escrever<int>(p, valor.toInt());
        break;
    case SQL_INT64:
        // The mantissa is taken at the field's scale, so 2.5 in a field of scale -2 is stored as
        // 250.
        if (eDecimal(valor))
            escrever<qint64>(p, qint64(valor.value<Decimal>().comEscala(-c.escala).mantissa()));
        else
            escrever<qint64>(p, valor.toLongLong());
        break;
    case SQL_DOUBLE:
        escrever<double>(p, valor.toDouble());
        break;
    case SQL_TYPE_DATE:
        escrever<ISC_DATE>(p, paraData(valor.toDate()));
        break;
    case SQL_TYPE_TIME:
        escrever<ISC_TIME>(p, paraHora(valor.toTime()));
        break;
    case SQL_TIMESTAMP: {
        const QDateTime dt = valor.toDateTime();
        // Stores the date and time the value shows, without its offset and without a change to
        // UTC, which matches the way dataHoraLocal reads them back.
        escrever<ISC_TIMESTAMP>(p, ISC_TIMESTAMP { paraData(dt.date()), paraHora(dt.time()) });
        break;
    }
    case SQL_BLOB:
        // The BLOB is created now, ahead of the statement, and must belong to the transaction that
        // will run it.
        escrever<ISC_QUAD>(p, gravarBlob(bytesDoTexto(valor), anexo, transacao));
        break;
    default:
        // formatoDoValor gives no other type to a value that is not NULL, so only a field laid out
        // in another way ends here.
        throw ErroFirebird(QStringLiteral("Tipo de parâmetro não suportado."), {});
    }
}

void registrarConversoesDecimal()
{
    // The static initialiser runs once even when several threads call this, and Qt refuses a
    // second converter for the same pair of types.
    static const bool registradas = [] {
        // As the text of a number reads elsewhere ("2.5", "10"); the value itself keeps its scale.
        QMetaType::registerConverter<Decimal, QString>([](const Decimal& d) { return d.normalizado().toString(); });
        QMetaType::registerConverter<Decimal, double>([](const Decimal& d) { return d.toDouble(); });
        QMetaType::registerConverter<Decimal, qlonglong>([](const Decimal& d) { return d.parteInteira(); });
        QMetaType::registerConverter<Decimal, int>([](const Decimal& d) { return int(d.parteInteira()); });
        return true;
    }();
    Q_UNUSED(registradas);
}

} // namespace pellurix::firebird
