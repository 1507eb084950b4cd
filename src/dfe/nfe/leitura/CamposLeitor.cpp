/*
 * Each method asks the reader for a tag under one field type and unwraps the variant it gets back,
 * so the type requested and the conversion after it must be changed together.
 */
#include "dfe/nfe/leitura/CamposLeitor.h"

namespace pellurix::dfe::nfe {

using T = TTipoCampoXML;

QString CamposLeitor::texto(const QString& tag) const
{
    return m_leitor.rCampo(T::tcTexto, tag).toString();
}

int CamposLeitor::inteiro(const QString& tag) const
{
    return m_leitor.rCampo(T::tcInteiro, tag).toInt();
}

qint64 CamposLeitor::inteiro64(const QString& tag) const
{
    // A batch number above 2147483647 would not fit the int read.
    return m_leitor.rCampo(T::tcInteiro64, tag).toLongLong();
}

Decimal CamposLeitor::decimal(const QString& tag) const
{
    // Decimal is not a built-in variant type, hence value<Decimal>().
    return m_leitor.rCampo(T::tcDec10, tag).value<Decimal>();
}

QDate CamposLeitor::data(const QString& tag) const
{
    return m_leitor.rCampo(T::tcData, tag).toDate();
}

QDateTime CamposLeitor::dataHora(const QString& tag) const
{
    return m_leitor.rCampo(T::tcDataHora, tag).toDateTime();
}

QTime CamposLeitor::hora(const QString& tag) const
{
    return m_leitor.rCampo(T::tcHora, tag).toTime();
}

} // namespace pellurix::dfe::nfe
