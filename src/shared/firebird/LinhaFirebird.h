#pragma once

#include "shared/firebird/ComandoPreparado.h"

#include <QByteArray>
#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QTime>
#include <vector>

namespace pellurix::firebird {

class ResultadoFirebird;

// The current row of a forward-only query on DriverFirebird read field by field into the field's own type.
// QSqlQuery::value builds a QVariant per value (a heap block for each exact decimal): a report over a year of
// item lines reads millions of them. On another driver, or on a scrollable query, `direta()` is false and the
// caller reads value().
class LinhaFirebird {
public:
    explicit LinhaFirebird(const QSqlQuery& consulta);

    bool direta() const { return m_resultado != nullptr; }
    // Whole numbers and scaled NUMERIC/DECIMAL (stored as integers): read with unidades() and casas().
    bool numerico(int campo) const { return campoInteiro(campo_(campo)); }
    // Texts in the connection's character set (not OCTETS): read with texto().
    bool textual(int campo) const { return campoDeTexto(campo_(campo)); }
    // DATE and TIME fields: read with data() and hora().
    bool deData(int campo) const;
    bool deHora(int campo) const;
    // The decimal places of a numeric field (2 for NUMERIC(15,2)).
    int casas(int campo) const { return -campo_(campo).escala; }

    bool nulo(int campo) const;
    qint64 unidades(int campo) const; // the stored integer: 1234 for 12.34 in NUMERIC(15,2)
    // As QSqlQuery reads it (CHAR keeps its blanks). A text met lately in the same field shares that string:
    // the names of a document, a product or a seller repeat over the lines.
    QString texto(int campo);
    QDate data(int campo) const;
    QTime hora(int campo) const;

private:
    const CampoMensagem& campo_(int campo) const { return (*m_campos)[size_t(campo)]; }

    const ResultadoFirebird* m_resultado = nullptr;
    const std::vector<CampoMensagem>* m_campos = nullptr;
    // Per text field a small cache addressed by the bytes' hash: a slot keeps the last text that fell in it.
    static constexpr size_t kTextosLembrados = 64;
    struct TextoLembrado {
        bool lido = false;
        QByteArray bytes;
        QString texto;
    };
    std::vector<std::vector<TextoLembrado>> m_lembrados;
};

} // namespace pellurix::firebird
