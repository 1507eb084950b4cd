#pragma once

#include "reports/frame/LinhasRelatorio.h"

#include <QDate>
#include <QString>
#include <optional>

// The receivables report: DUP_REC with its client and the order it came from, by situation, by the date the
// interval applies to, and by client, bank, client group, branch, salesperson and invoiced ranges.
namespace pellurix::relatorios {

enum class TipoReceber { AReceber, Recebidas, Todas };
enum class ListarReceber { PorBaixa, PorVencimento, PorEntrada, EmAtraso };

struct FiltroReceber {
    TipoReceber tipo = TipoReceber::Todas;
    ListarReceber listar = ListarReceber::PorVencimento;
    QString dataInicial, dataFinal; // as typed; not read for the overdue listing
    bool apenasUmCliente = false;
    QString cliente;
    bool apenasUmPortador = false;
    QString portador;
    QString grupoInicial, grupoFinal; // blank start: every client, with or without a group
    QString filialInicial, filialFinal; // each end applies when not blank
    QString vendedorInicial, vendedorFinal; // the whole range of salespeople: no condition
    int faturados = 0; // 0 every document, 1 invoiced, 2 not invoiced
    bool agruparPorCliente = false;
    bool ordemPorDocumento = false; // second key: document number instead of the client's name
};

enum class ResultadoReceber { Linhas, DataInvalida, CodigoInvalido };

// The statement with its values bound. Nothing for a blank or invalid date (no box of its own, as the date
// edits already said so) or for a range code that is not a whole number (its box).
std::optional<ConsultaRelatorio> Consulta_Receber(const FiltroReceber& filtro, const QDate& hoje);
// "Duplicatas à receber - 01/02/26 a 28/02/26. por data de vencimento"
QString Subtitulo_Receber(const FiltroReceber& filtro);
// A document without a bank-slip number shows its order's reference there (in the rows only).
void Preenche_Nosso_Numero(LinhasRelatorio& linhas);
// "Quitado" for a settled document, "Aberto " otherwise.
QString Nome_Status_Receber(const QString& situacao);

} // namespace pellurix::relatorios
