#pragma once

#include "reports/frame/LinhasRelatorio.h"

#include <QDate>
#include <QString>
#include <optional>

// The payables report: DUP_PAG with its supplier within cost-centre, supplier, bank and branch ranges, by
// situation, document type and the date the interval applies to.
namespace pellurix::relatorios {

enum class SituacaoPagar { APagar, Pagas, Todas };
enum class ListarPagar { PorBaixa, PorVencimento, PorEntrada, EmAtraso };
enum class TipoDocPagar { Duplicata, Cheque, Todos };

struct FiltroPagar {
    SituacaoPagar situacao = SituacaoPagar::Todas;
    ListarPagar listar = ListarPagar::PorVencimento;
    TipoDocPagar tipoDoc = TipoDocPagar::Todos;
    QString dataInicial, dataFinal;
    QString custoInicial, custoFinal;
    QString fornecedorInicial, fornecedorFinal;
    QString bancoInicial, bancoFinal;
    QString filialInicial, filialFinal;
};

// The range end that failed its check, in the order they are checked.
enum class CampoPagar { Nenhum, Datas, CustoInicial, CustoFinal, FornecedorInicial, FornecedorFinal, BancoInicial,
    BancoFinal, FilialInicial, FilialFinal };

// The statement, or nothing: a blank or invalid date (no box of its own) or a range end that no registry row
// has (its box; `foco` names the edit).
std::optional<ConsultaRelatorio> Consulta_Pagar(const FiltroPagar& filtro, const QDate& hoje, CampoPagar* foco = nullptr);
// "Tipo doc.: Todos - Por data de vencimento - 01/02/2026 a 28/02/2026."
QString Subtitulo_Pagar(const FiltroPagar& filtro, const QDate& hoje);
// The code (zero-padded to 5 when asked) in 5, a blank, the name in 30; the whole cut to 30.
QString Formata_Codigo_Nome(const QString& codigo, const QString& nome, bool preenche);
// ">Filiais .......:Todas." for the whole registry, otherwise both ends with their names.
QString Texto_Filtro_Filiais_Pagar(
    const QString& inicial, const QString& nomeInicial, const QString& final, const QString& nomeFinal);
QString Titulo_Estilo_Pagar(bool sintetico);
// The layout of the style and detail options ("Contas_a_Pagar_Analitico1").
QString Layout_Pagar(bool sintetico, bool historicoDetalhado);

} // namespace pellurix::relatorios
