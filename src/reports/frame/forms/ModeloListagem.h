#pragma once

#include "reports/frame/forms/CatalogoLayouts.h"
#include "shared/core/Decimal.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The shape most built-in report layouts share: a page header with the title, the screen's title labels,
// the printing date and the page number; then either a row per record under column headings, or a block per
// record of labelled fields; an optional group by a key; column totals and the record count at the end.
namespace pellurix::relatorios {

using ValorDaLinha = std::function<QString(const LinhasRelatorio&, int linha)>;

struct ColunaListagem {
    QString titulo; // "\n" splits it over the heading's lines
    qreal largura = 20; // mm
    ValorDaLinha valor;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    bool memo = false; // wraps inside its width; the row grows
    std::function<Decimal(const LinhasRelatorio&, int linha)> soma; // totalled at the end when set
    std::function<QString(const Decimal&)> formataSoma; // how its sums print; money (Formata_Dinheiro) when unset
    std::function<QColor(const LinhasRelatorio&, int linha)> cor; // the value's colour per row; black when unset
};

struct CampoFicha {
    QString rotulo;
    ValorDaLinha valor;
    qreal largura = 60; // mm, label and value
};

struct ModeloListagem {
    QString titulo;
    QStringList rotulos; // title labels printed under the title, in this order (texts from DadosLayout)
    QString rodape; // a label printed at the foot of every page (its text from DadosLayout), when not empty
    QList<ColunaListagem> colunas;
    QList<QList<CampoFicha>> ficha; // when set: a block per record, one list per line
    ValorDaLinha chaveGrupo; // when set: a group header whenever the key changes
    ValorDaLinha tituloGrupo;
    // When set: a footer under each group with this caption and the group's sums of the totalled columns.
    ValorDaLinha rodapeGrupo;
    bool manterGrupoJunto = false; // a group that does not fit in the rest of a page starts the next
    QString rotuloTotais = QStringLiteral("Totais");
    bool contaRegistros = true;
    QString rotuloRegistros = QStringLiteral("Total de registros: ");
    bool paisagem = false;
};

RelatorioBandas Monta_Listagem(const ModeloListagem& modelo, const DadosLayout& dados);
// A layout that is the model laid out over each output's rows, registered under the name.
void Registra_Listagem(const QString& nome, ModeloListagem modelo);

// Value helpers for the columns.
ValorDaLinha campo(const QString& coluna);
// A whole number zero-padded to the width ("0001").
ValorDaLinha campoComZeros(const QString& coluna, int largura);
// Money with two places and thousands points ("1.234,50").
ValorDaLinha campoDinheiro(const QString& coluna);
std::function<Decimal(const LinhasRelatorio&, int)> somaDe(const QString& coluna);
// A coded field shown as what its code means ("A" -> "Aberto").
ValorDaLinha campoTraduzido(const QString& coluna, QString (*regra)(const QString&));
// A column of any value of the row; of a field's text; a money column, right-aligned, totalled when asked.
ColunaListagem colunaDoValor(const QString& titulo, qreal largura, ValorDaLinha valor,
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
ColunaListagem colunaDoCampo(const QString& titulo, qreal largura, const QString& coluna,
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
ColunaListagem colunaDinheiro(const QString& titulo, qreal largura, const QString& coluna, bool totalizada);
QString Formata_Dinheiro(const Decimal& valor);

} // namespace pellurix::relatorios
