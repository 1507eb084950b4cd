/*
 * Decodes fields of a query's current row straight from the result's raw buffer. The constructor
 * ties the reader to the result and its field descriptions; reads then add a field's offset to the
 * buffer, so one object follows the query from row to row. Reads need direta() to be true, and
 * unidades() and texto() ignore the null flag, so ask nulo() first.
 */
#include "shared/firebird/LinhaFirebird.h"

#include "shared/core/Win1252.h"
#include "shared/firebird/ResultadoFirebird.h"
#include "shared/firebird/ValoresFirebird.h"

#include <QHashFunctions>
#include <cstring>
#include <ibase.h>

namespace pellurix::firebird {

namespace {
template <class T> T lerDaLinha(const unsigned char* p)
{
    // Copied rather than cast: a field's offset need not be aligned for T.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
} // namespace

LinhaFirebird::LinhaFirebird(const QSqlQuery& consulta)
{
    if (!consulta.isForwardOnly())
        return;
    m_resultado = dynamic_cast<const ResultadoFirebird*>(consulta.result());
    if (m_resultado) {
        // Points into the prepared statement, which exec() may replace to widen a parameter: build
        // the reader after exec(), and again after each new run.
        m_campos = &m_resultado->camposDeSaida();
        m_lembrados.resize(m_campos->size());
    }
}

bool LinhaFirebird::nulo(int campo) const
{
    return lerDaLinha<short>(m_resultado->linhaBruta() + campo_(campo).deslocamentoNulo) != 0;
}

qint64 LinhaFirebird::unidades(int campo) const
{
    const CampoMensagem& c = campo_(campo);
    const unsigned char* p = m_resultado->linhaBruta() + c.deslocamento;
    switch (c.tipo) {
    case SQL_SHORT:
        return lerDaLinha<short>(p);
    case SQL_LONG:
        return lerDaLinha<int>(p);
    default:
        return lerDaLinha<qint64>(p);
    }
}

bool LinhaFirebird::deData(int campo) const
{
    return campo_(campo).tipo == SQL_TYPE_DATE;
}

bool LinhaFirebird::deHora(int campo) const
{
    return campo_(campo).tipo == SQL_TYPE_TIME;
}

QDate LinhaFirebird::data(int campo) const
{
    return dataDoCampo(campo_(campo), m_resultado->linhaBruta());
}

QTime LinhaFirebird::hora(int campo) const
{
    return horaDoCampo(campo_(campo), m_resultado->linhaBruta());
}

QString LinhaFirebird::texto(int campo)
{
    const CampoMensagem& c = campo_(campo);
    const unsigned char* p = m_resultado->linhaBruta() + c.deslocamento;
    const char* bytes = reinterpret_cast<const char*>(p);
    qsizetype tamanho = c.tamanho;
    if (c.tipo == SQL_VARYING) {
        // A VARCHAR starts with a two-byte length: "ABC" is 3, then its bytes at p + 2.
        tamanho = lerDaLinha<unsigned short>(p);
        bytes += sizeof(unsigned short);
    }
    std::vector<TextoLembrado>& lembrados = m_lembrados[size_t(campo)];
    if (lembrados.empty())
        lembrados.resize(kTextosLembrados);
    TextoLembrado& lembrado = lembrados[qHash(QByteArrayView(bytes, tamanho)) % kTextosLembrados];
    // Different texts can share a slot, so the bytes decide; `lido` tells an unused slot from a
    // stored empty text.
    if (!lembrado.lido || lembrado.bytes.size() != tamanho
        || std::memcmp(lembrado.bytes.constData(), bytes, size_t(tamanho)) != 0) {
        lembrado.lido = true;
        lembrado.bytes = QByteArray(bytes, tamanho);
        lembrado.texto = deWin1252(bytes, tamanho);
    }
    return lembrado.texto;
}

} // namespace pellurix::firebird
