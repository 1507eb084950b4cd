#pragma once

#include "nfe/entry/PoliticaFamiliaNF.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace pellurix {
struct TDescTransacao;
}

// The voiding of NF-e numbers of one series at the tax authority (TF_NF999_Inutiliza_Nr_NF): the fields,
// their checks, the request, the reply lines and the local record.
namespace pellurix::nfe {

struct CamposInutilizacao {
    QString ano; // "YY"
    QString serie;
    QString modelo = QStringLiteral("55");
    QString nfInicial, nfFinal;
    QString justificativa = QStringLiteral("SISTEMA PULOU A NUMERAÇÃO DA NFE");
    QString cnpj; // digits
};

// Who opened the form: the NF manager (its selected row) or the order consultation ("ConsultaPedidos").
struct OrigemInutilizacao {
    QString origem;
    qint64 chaveTabelaNF = 0;
    QString nrNF;
    // The branch whose series and CNPJ are sent and under which the voiding is recorded (the previous NF-e
    // screen's issuing branch); 0: the NF's issuing branch.
    int filial = 0;
    // The opener's screen family (the manager's: its opener's send page).
    PoliticaFamiliaNF politica {};
};

// The fields as the form starts them: the year, and the series and CNPJ of the NF's issuing branch.
CamposInutilizacao Campos_Iniciais_Inutilizacao(const OrigemInutilizacao& origem);

struct ResultadoInutilizacao {
    bool enviado = false; // the request went (the checks and the question passed)
    bool sucesso = false; // 102, 563, 206 or 256
    bool atualizarGerenciador = false; // the manager's list must be rebuilt
};

// In the caller's unit of work: the NF-e numbers from `primeiro` to `ultimo` of the branch and series recorded voided,
// as the authority holds them. Every NF holding one of them first gives the live orders it took over their receivables
// back (the instalments they settled return to them); its own go with its number. Returns those NFs, whose goods
// come back once their status is stored voided.
QList<qint64> Registra_NFe_Inutilizada(
    const QString& primeiro, const QString& ultimo, int serie, int filial, TDescTransacao& unidade);

// "Inutilizar": checks, question, the request (sent once more when no status came back; twice without one, the user
// is told the range may be voided), the reply lines into `resposta` (mmoResposta) and, on success, the local record;
// the reply text itself into `retornoNF` (the entry form's memo, manager runs only).
ResultadoInutilizacao Inutiliza_Numeracao_NFe(
    CamposInutilizacao campos, const OrigemInutilizacao& origem, QStringList& resposta, QString& retornoNF);

} // namespace pellurix::nfe
