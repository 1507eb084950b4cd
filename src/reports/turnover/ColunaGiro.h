#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QTime>
#include <QVariant>
#include <deque>
#include <vector>

// One column of a turnover table. Decimals, whole numbers and texts live in arrays of their own type: a year
// of item lines is millions of values, and a variant per value (a heap block per decimal, a list per row)
// was most of the memory to fill and free. The arrays grow by small blocks (deques): a flat array doubling
// its size copied every value again and again into fresh pages. Dates and times are kept as whole numbers
// (day number, milliseconds of the day); other types stay variants.
// A value of another type than the column's turns the column into variants, so every cell reads back
// exactly as it was written.
namespace pellurix {

class ColunaGiro {
public:
    // A column for values of that type; with no type, a column of decimals whose unwritten cells read as an
    // invalid variant (the column a loader adds and fills).
    explicit ColunaGiro(QMetaType tipo = {});

    qsizetype tamanho() const { return m_tamanho; }

    QVariant valor(qsizetype linha) const;
    // The cell as an exact decimal (0 for NULL), as whole number, and as the table shows it in text.
    Decimal decimal(qsizetype linha) const;
    qint64 inteiro(qsizetype linha) const;
    // A NULL (or, in a loader's column, an unwritten) cell.
    bool nulo(qsizetype linha) const;
    QString texto(qsizetype linha) const;

    void acrescentar(const QVariant& valor);
    // Typed appends for a reader that converts the field itself (as the query would give it): a number
    // stored as units at its places into a column of decimals or whole numbers, a text into a column of
    // texts, NULL into a column of its type. False, with nothing appended, for a column of another form.
    bool acrescentarNumero(qint64 unidades, int casas);
    bool acrescentarTexto(const QString& texto);
    bool acrescentarData(const QDate& data);
    bool acrescentarHora(const QTime& hora);
    bool acrescentarNulo();
    void definir(qsizetype linha, const QVariant& valor);
    void definir(qsizetype linha, const Decimal& valor);

    // Keeps only the rows not marked, in their order.
    void removerMarcadas(const std::vector<bool>& marcadas);

private:
    enum class Forma { Decimais, Inteiros, Datas, Horas, Textos, Variantes };
    bool cabe(const QVariant& valor) const;
    void guardar(qsizetype linha, const QVariant& valor); // a value that fits, into an existing cell
    void paraVariantes();
    bool nuloGuardado(qsizetype linha) const { return m_nulos[size_t(linha)] != 0; }
    bool acrescentarInteiro(Forma forma, qint64 valor); // a whole number, day or time of that form
    Decimal decimalGuardado(qsizetype linha) const;
    void guardarDecimal(qsizetype linha, const Decimal& valor);
    template <typename Operacao> void emCadaVetor(Operacao operacao);

    Forma m_forma;
    QMetaType m_tipo;
    qsizetype m_tamanho = 0;
    // A decimal as its units in 64 bits and its places (9 bytes instead of 32); one that needs more turns
    // the column into variants.
    std::deque<qint64> m_unidades;
    std::deque<qint8> m_casas;
    std::deque<qint64> m_inteiros; // also a date's day number and a time's milliseconds
    std::deque<QString> m_textos;
    std::deque<QVariant> m_variantes;
    std::deque<char> m_nulos; // typed forms only
};

} // namespace pellurix
