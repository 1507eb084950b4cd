/*
 * Converts between QString and Windows-1252, one byte per UTF-16 unit in both directions. Bytes
 * 0x80 to 0x9F go through kFaixa80, and the others equal their Unicode value.
 */
#include "shared/core/Win1252.h"

#include <array>

namespace pellurix {

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five undefined bytes (kept as the C1 control of that value).
constexpr std::array<char16_t, 32> kFaixa80 = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};
} // namespace

QString deWin1252(const QByteArray& bytes)
{
    return deWin1252(bytes.constData(), bytes.size());
}

QString deWin1252(const char* bytes, qsizetype tamanho)
{
    QString texto(tamanho, Qt::Uninitialized);
    QChar* destino = texto.data();
    for (qsizetype i = 0; i < tamanho; ++i) {
        // char may be signed, so without the cast bytes from 0x80 up would be negative and miss
        // the range test.
        const auto b = static_cast<unsigned char>(bytes[i]);
        // 0x80 becomes U+20AC from the table; 0x81 has a 0 there and stays U+0081.
        destino[i] = b >= 0x80 && b <= 0x9F && kFaixa80[b - 0x80] != 0 ? QChar(kFaixa80[b - 0x80]) : QChar(b);
    }
    return texto;
}

QByteArray paraWin1252(const QString& texto)
{
    // One byte per character, written in place: appending byte by byte was most of a long text's conversion.
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    paraWin1252(texto, bytes.data());
    return bytes;
}

void acrescentarWin1252(QByteArray& bytes, QStringView texto)
{
    // The old size is kept as the write position, and data() is asked for only after resize, which
    // may move the buffer.
    const qsizetype inicio = bytes.size();
    bytes.resize(inicio + texto.size());
    paraWin1252(texto, bytes.data() + inicio);
}

void paraWin1252(QStringView texto, char* destino)
{
    // A character stored as a surrogate pair is two units and so becomes two "?".
    for (const QChar ch : texto) {
        const char16_t u = ch.unicode();
        char convertido = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            convertido = char(u);
        } else {
            for (int i = 0; i < 32; ++i) {
                // The second test takes U+0081 back to 0x81, while U+0080 becomes "?" because byte
                // 0x80 already stands for another character.
                if (kFaixa80[i] == u || (kFaixa80[i] == 0 && u == 0x80 + i)) {
                    convertido = char(0x80 + i);
                    break;
                }
            }
        }
        *destino++ = convertido;
    }
}

} // namespace pellurix
