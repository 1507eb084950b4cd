#pragma once

#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/LinhasRelatorio.h"

#include <QString>

// The statements of the cheque and bank reports. Every filter the user types travels as a bound value.
namespace pellurix::relatorios {

// Pre-dated cheques.
enum class DataCheqPre { Baixa, Vencimento, Entrada };
enum class SituacaoCheque { Abertos, Baixados, Todos };

struct FiltroCheqPre {
    Periodo periodo;
    DataCheqPre data = DataCheqPre::Vencimento;
    SituacaoCheque situacao = SituacaoCheque::Todos;
    QString clienteInicial, clienteFinal; // a blank start code drops the range
    QString fornecedorInicial, fornecedorFinal;
    bool ordenarPorCliente = false;
};
// Cheques whose client or supplier is not registered are left out (inner joins).
ConsultaRelatorio Consulta_Cheq_Pre(const FiltroCheqPre& filtro);
QString Subtitulo_Cheq_Pre(DataCheqPre data, SituacaoCheque situacao, const QString& dataInicial,
    const QString& dataFinal);
QString Nome_Status_Cheq_Pre(const QString& situacao);

// Pre-dated cheques summed by deposit date, whatever their situation.
ConsultaRelatorio Consulta_Cheques_Por_Dia(const Periodo& periodo);

// Returned cheques.
enum class SelecaoClienteDev { CpfCnpj, Codigo, Todos };
struct FiltroCheqDev {
    Periodo periodo;
    SituacaoCheque situacao = SituacaoCheque::Todos; // "Baixados" are the settled ones ('Q')
    SelecaoClienteDev selecao = SelecaoClienteDev::Todos;
    QString inicial, final;
    bool ordenarPorEmitente = false;
};
ConsultaRelatorio Consulta_Cheq_Dev(const FiltroCheqDev& filtro);
QString Periodo_Cheq_Dev(SituacaoCheque situacao, const QString& dataInicial, const QString& dataFinal);

// Own cheques: the listing of the cheques to issue and the copy of the cheques issued.
enum class StatusChequeEmitir { Emitidos, AEmitir, Todos };
ConsultaRelatorio Consulta_Cheques_Emitir(const QString& chequeInicial, const QString& chequeFinal,
    const QString& contaInicial, const QString& contaFinal, StatusChequeEmitir status);
QString Titulo_Cheques_Emitir(StatusChequeEmitir status);
// Each cheque of the range and account with the payables it paid (one row with empty payable fields when none).
ConsultaRelatorio Consulta_Copia_Cheques(const QString& chequeInicial, const QString& chequeFinal,
    const QString& conta);
// The amount in words as the copy's heading prints it: the first line when it fits in 31 characters, the second
// otherwise; the other line stays empty.
struct ExtensoCopia {
    QString linha1, linha2;
};
ExtensoCopia Extenso_Copia(const Decimal& valor);

// Bank movement of one own account, in date then key order.
ConsultaRelatorio Consulta_Mov_Banc(const Periodo& periodo, const QString& conta);
QString Subtitulo_Mov_Banc(const QString& dataInicial, const QString& dataFinal, const QString& banco,
    const QString& conta);
QString Nome_Status_Mov_Banc(const QString& situacao);
QString Nome_Debito_Credito(const QString& debitoCredito);

} // namespace pellurix::relatorios
