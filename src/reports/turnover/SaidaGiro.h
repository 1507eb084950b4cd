#pragma once

#include "reports/turnover/GiroDeVendas.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// What the output of a sales-turnover report needs besides its rows: the labels of each kind's layout by
// their names (title, period, filter lines, generic product, footer), the export file of each kind, and the
// rows left out of the below-cost report.
namespace pellurix {

struct SaidaDoTipoGiro {
    TipoGiro tipo;
    const char* prefixoModelo; // the layouts of the kind are the catalogue's names beginning with it
    const char* rotuloTitulo;
    const char* titulo;
    const char* rotuloPeriodo; // nullptr: the kind has none
    const char* rotuloGenerico;
    const char* rotuloRodape;
    int largura; // of the filter lines
    const char* arquivo; // export name without extension
};

// Nothing for a kind outside the table (Desconhecido).
const SaidaDoTipoGiro* Saida_Do_Tipo_Giro(TipoGiro tipo);

// The filter labels of the kind, letter by letter ('A' .. 'N'), in letter order.
QList<QPair<QChar, QString>> Rotulos_Filtro_Giro(TipoGiro tipo);

// "Período de emissão : 01/01/2023 á 31/12/2023 - Andamento: Todas vendas".
QString Texto_Periodo_Giro(const FiltroGiroDeVendas& filtro);
// The ranking's order: "Valor " or "Alfabético ", then "Crescente" or "Decrescente".
QString Texto_Ordem_Ranking(const FiltroGiroDeVendas& filtro);
// The NFS-e date column: "Cri. NF", "Emi. NF" or "Compet. NF"; empty for another date type.
QString Titulo_Data_NFSe(const QString& tipoData);

// The kind's export file: ".xls" for the spreadsheet device ("ExcelFile"), ".PDF" for any other.
QString Arquivo_Exportacao_Giro(TipoGiro tipo, const QString& dispositivo);

// Every label of the kind's layout by name: title, period, generic product, footer (the text given) and filter
// lines at the kind's width.
QMap<QString, QString> Rotulos_Giro(const DadosGiroDeVendas& dados, const QString& rodape);

// The below-cost report lists products sold one unit at a time: a row of more than one unit is announced and
// left out.
void Remove_Vendidos_Em_Quantidade(TabelaGiro& tabela);

// The margin over cost of the product report's totals: (sale − cost) × 100 ÷ cost, "1.234,56%"; "0,00" when
// the cost is zero or less.
QString Margem_Sobre_Custo(const Decimal& venda, const Decimal& custo);

} // namespace pellurix
