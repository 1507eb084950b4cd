/*
 * Keeps the cells of one table column in arrays chosen by the column's form, with a parallel array
 * of null marks for the typed forms. Writes of a variant first ask whether the value can be
 * rebuilt exactly from the typed arrays; if not, the whole column is turned into variants, and it
 * stays so. The typed appends refuse instead, leaving the column as it was. Whatever the path, the
 * arrays in use must keep the same length, equal to m_tamanho, since a row is just an index into
 * each of them. Row indexes are not checked.
 */
#include "reports/turnover/ColunaGiro.h"

#include "shared/data/ValoresSql.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <limits>

namespace pellurix {

namespace {

bool cabeCompacto(const Decimal& valor)
{
    // The limits are tested on the full mantissa before it is narrowed, because the casts in
    // guardarDecimal would cut a larger one silently. The places must lie between 0 and 127.
    return valor.mantissa() >= std::numeric_limits<qint64>::min()
        && valor.mantissa() <= std::numeric_limits<qint64>::max() && valor.escala() >= 0
        && valor.escala() <= std::numeric_limits<qint8>::max();
}

bool decimalCompacto(const QVariant& valor)
{
    // The cast reads the variant's memory as a Decimal without checking, so callers compare the
    // type first. The null test comes before it.
    return valor.isNull() || cabeCompacto(*static_cast<const Decimal*>(valor.constData()));
}

bool tipoInteiroDaColuna(QMetaType tipo)
{
    return tipo == QMetaType::fromType<int>() || tipo == QMetaType::fromType<qlonglong>();
}

// Only a valid date or time has a number that reads back as itself (an invalid time counts as midnight).
bool dataOuHoraValida(const QVariant& valor)
{
    return valor.metaType() == QMetaType::fromType<QDate>() ? valor.toDate().isValid() : valor.toTime().isValid();
}

} // namespace

ColunaGiro::ColunaGiro(QMetaType tipo)
    : m_tipo(tipo)
{
    // A missing type also means decimals, but m_tipo stays invalid, and that is how the other
    // methods recognise a loader's column. Types not listed here, such as double or bool, are kept
    // as variants.
    if (!tipo.isValid() || tipo == QMetaType::fromType<Decimal>())
        m_forma = Forma::Decimais;
    else if (tipoInteiroDaColuna(tipo))
        m_forma = Forma::Inteiros;
    else if (tipo == QMetaType::fromType<QDate>())
        m_forma = Forma::Datas;
    else if (tipo == QMetaType::fromType<QTime>())
        m_forma = Forma::Horas;
    else if (tipo == QMetaType::fromType<QString>())
        m_forma = Forma::Textos;
    else
        m_forma = Forma::Variantes;
}

// Applies one operation to each array the current form uses, so that growing or shrinking reaches
// them together. Variants carry their own null, so that form has no marks to visit.
template <typename Operacao> void ColunaGiro::emCadaVetor(Operacao operacao)
{
    switch (m_forma) {
    case Forma::Decimais:
        operacao(m_unidades);
        operacao(m_casas);
        break;
    case Forma::Inteiros:
    case Forma::Datas:
    case Forma::Horas:
        operacao(m_inteiros);
        break;
    case Forma::Textos:
        operacao(m_textos);
        break;
    case Forma::Variantes:
        operacao(m_variantes);
        break;
    }
    if (m_forma != Forma::Variantes)
        operacao(m_nulos);
}

bool ColunaGiro::cabe(const QVariant& valor) const
{
    if (m_forma == Forma::Variantes)
        return true;
    // The column a loader adds holds its decimals and, until written, invalid variants.
    if (!m_tipo.isValid())
        return !valor.isValid()
            || (valor.metaType() == QMetaType::fromType<Decimal>() && !valor.isNull() && decimalCompacto(valor));
    // Nulls must match the type too: a null integer in a column of texts would read back as a null
    // text.
    if (valor.metaType() != m_tipo)
        return false;
    if (m_forma == Forma::Datas || m_forma == Forma::Horas)
        return valor.isNull() || dataOuHoraValida(valor);
    return m_forma != Forma::Decimais || decimalCompacto(valor);
}

void ColunaGiro::guardar(qsizetype linha, const QVariant& valor)
{
    // The cell must exist already and the value must have passed cabe for the current form. A null
    // leaves 0 or an empty text under its mark, which decimal and inteiro count on.
    const size_t i = size_t(linha);
    if (m_forma != Forma::Variantes)
        m_nulos[i] = valor.isNull() ? 1 : 0;
    switch (m_forma) {
    case Forma::Decimais:
        guardarDecimal(linha, valor.isNull() ? Decimal() : *static_cast<const Decimal*>(valor.constData()));
        break;
    case Forma::Inteiros:
        m_inteiros[i] = valor.toLongLong();
        break;
    case Forma::Datas:
        m_inteiros[i] = valor.isNull() ? 0 : valor.toDate().toJulianDay();
        break;
    case Forma::Horas:
        m_inteiros[i] = valor.isNull() ? 0 : valor.toTime().msecsSinceStartOfDay();
        break;
    case Forma::Textos:
        m_textos[i] = valor.toString();
        break;
    case Forma::Variantes:
        m_variantes[i] = valor;
        break;
    }
}

Decimal ColunaGiro::decimalGuardado(qsizetype linha) const
{
    return Decimal::fromUnidades(m_unidades[size_t(linha)], m_casas[size_t(linha)]);
}

void ColunaGiro::guardarDecimal(qsizetype linha, const Decimal& valor)
{
    m_unidades[size_t(linha)] = qint64(valor.mantissa());
    m_casas[size_t(linha)] = qint8(valor.escala());
}

void ColunaGiro::paraVariantes()
{
    if (m_forma == Forma::Variantes)
        return;
    std::deque<QVariant> variantes;
    // The cells are read through valor, which depends on the form and the typed arrays, so both
    // are left untouched until the copy is complete.
    for (qsizetype i = 0; i < m_tamanho; ++i)
        variantes.push_back(valor(i));
    m_unidades = {};
    m_casas = {};
    m_inteiros = {};
    m_textos = {};
    m_nulos = {};
    m_variantes = std::move(variantes);
    m_forma = Forma::Variantes;
}

QVariant ColunaGiro::valor(qsizetype linha) const
{
    const size_t i = size_t(linha);
    if (m_forma == Forma::Variantes)
        return m_variantes[i];
    // The null comes back with the column's type, or as an invalid variant in a loader's column.
    if (nuloGuardado(linha))
        return QVariant(m_tipo);
    switch (m_forma) {
    case Forma::Decimais:
        return QVariant::fromValue(decimalGuardado(linha));
    case Forma::Inteiros:
        // Both integer types share one array, and m_tipo decides which one the reader gets back.
        return m_tipo == QMetaType::fromType<int>() ? QVariant(int(m_inteiros[i])) : QVariant(qlonglong(m_inteiros[i]));
    case Forma::Datas:
        return QVariant(QDate::fromJulianDay(m_inteiros[i]));
    case Forma::Horas:
        return QVariant(QTime::fromMSecsSinceStartOfDay(int(m_inteiros[i])));
    case Forma::Textos:
        return QVariant(m_textos[i]);
    case Forma::Variantes:
        break;
    }
    return {};
}

Decimal ColunaGiro::decimal(qsizetype linha) const
{
    // Decimals and whole numbers are answered from the arrays without building a variant, which
    // matters when summing long columns.
    if (m_forma == Forma::Decimais)
        return decimalGuardado(linha); // a NULL cell holds 0
    if (m_forma == Forma::Inteiros)
        return Decimal(static_cast<long long>(m_inteiros[size_t(linha)]));
    return decimalDoValor(valor(linha));
}

bool ColunaGiro::nulo(qsizetype linha) const
{
    return m_forma == Forma::Variantes ? m_variantes[size_t(linha)].isNull() : nuloGuardado(linha);
}

qint64 ColunaGiro::inteiro(qsizetype linha) const
{
    if (m_forma == Forma::Inteiros)
        return m_inteiros[size_t(linha)];
    return valor(linha).toLongLong();
}

QString ColunaGiro::texto(qsizetype linha) const
{
    if (m_forma == Forma::Textos && !nuloGuardado(linha))
        return m_textos[size_t(linha)];
    if (m_forma == Forma::Decimais && !nuloGuardado(linha))
        return decimalGuardado(linha).toString();
    // A null text or date gives an empty text here. A null in a typed decimal column shows the
    // text of a default Decimal, while an unwritten cell of a loader's column gives an empty one.
    const QVariant v = valor(linha);
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    return v.toString();
}

void ColunaGiro::acrescentar(const QVariant& valor)
{
    // Any change of form has to come first, since it decides which arrays then receive the blank
    // cell that guardar fills.
    if (!cabe(valor))
        paraVariantes();
    emCadaVetor([](auto& vetor) { vetor.emplace_back(); });
    ++m_tamanho;
    guardar(m_tamanho - 1, valor);
}

bool ColunaGiro::acrescentarNumero(qint64 unidades, int casas)
{
    // Units 1234 with 2 places enter a decimal column as 12.34. A column of whole numbers takes
    // units with 0 places and refuses the rest, and a loader's column is refused in both branches.
    // The size check precedes the first push, so a refusal leaves the arrays even.
    if (m_forma == Forma::Decimais && m_tipo.isValid()) {
        const Decimal valor = Decimal::fromUnidades(unidades, casas);
        if (!cabeCompacto(valor))
            return false;
        m_unidades.push_back(qint64(valor.mantissa()));
        m_casas.push_back(qint8(valor.escala()));
    } else if (casas == 0)
        return acrescentarInteiro(Forma::Inteiros, unidades);
    else
        return false;
    m_nulos.push_back(0);
    ++m_tamanho;
    return true;
}

bool ColunaGiro::acrescentarData(const QDate& data)
{
    return data.isValid() && acrescentarInteiro(Forma::Datas, data.toJulianDay());
}

bool ColunaGiro::acrescentarHora(const QTime& hora)
{
    return hora.isValid() && acrescentarInteiro(Forma::Horas, hora.msecsSinceStartOfDay());
}

bool ColunaGiro::acrescentarInteiro(Forma forma, qint64 valor)
{
    // Numbers, days and times share m_inteiros, so the form is compared to keep a day number out
    // of a column of plain integers.
    if (m_forma != forma)
        return false;
    m_inteiros.push_back(valor);
    m_nulos.push_back(0);
    ++m_tamanho;
    return true;
}

bool ColunaGiro::acrescentarTexto(const QString& texto)
{
    if (m_forma != Forma::Textos)
        return false;
    m_textos.push_back(texto);
    m_nulos.push_back(0);
    ++m_tamanho;
    return true;
}

bool ColunaGiro::acrescentarNulo()
{
    // Variants and loader's columns are refused, so a caller that gets false must append through
    // acrescentar.
    if (m_forma == Forma::Variantes || !m_tipo.isValid())
        return false;
    emCadaVetor([](auto& vetor) { vetor.emplace_back(); });
    // The step above added a mark of 0 along with the blank cell; it is the last one and is raised
    // here.
    m_nulos.back() = 1;
    ++m_tamanho;
    return true;
}

void ColunaGiro::definir(qsizetype linha, const QVariant& valor)
{
    if (!cabe(valor))
        paraVariantes();
    guardar(linha, valor);
}

void ColunaGiro::definir(qsizetype linha, const Decimal& valor)
{
    // A decimal that fits is written without a variant. Otherwise the other overload decides, and
    // may turn the column into variants.
    if (m_forma != Forma::Decimais || !cabeCompacto(valor)) {
        definir(linha, QVariant::fromValue(valor));
        return;
    }
    guardarDecimal(linha, valor);
    // Clearing the mark is what makes an unwritten or null cell count as written.
    m_nulos[size_t(linha)] = 0;
}

void ColunaGiro::removerMarcadas(const std::vector<bool>& marcadas)
{
    // Each array is compacted in place with the same marks, so a row's parts stay together. With
    // the middle one of three rows marked, row 2 moves to 1 and the size becomes 2. The marks must
    // cover every row.
    emCadaVetor([&marcadas](auto& vetor) {
        size_t destino = 0;
        for (size_t i = 0; i < vetor.size(); ++i) {
            if (marcadas[i])
                continue;
            if (destino != i)
                vetor[destino] = std::move(vetor[i]);
            ++destino;
        }
        vetor.resize(destino);
    });
    // The size is taken from an array the form fills: the null marks for typed forms, the variants
    // otherwise.
    m_tamanho = qsizetype(m_forma == Forma::Variantes ? m_variantes.size() : m_nulos.size());
}

} // namespace pellurix
