#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

// The list of the service-order consultation: orders and quotes by period, status, progress state and
// place, narrowed by a text searched anywhere in the order's search field; and the NFC-e of a listed order.
namespace pellurix {

struct TIDDocVenda;

struct FiltroConsultaOS {
    QDate inicio, fim; // the issue period
    int status = 0; // 0 all, 1 open, 2 closed, 3 settled
    int andamento = 0; // ANDAMENTO_OS.CODIGO; 0 all
    QString local; // "I" internal, "E" external; empty both
    bool mostrarTodas = false; // every date, status, state and place: only the generic search remains
    QString generica; // PESQUISA1 contains it (taken literally); empty: no condition
};

struct LinhaConsultaOS {
    int chave = 0;
    QString numero; // NR_PED_ORC_OS
    int nrOS = 0; // the part of the number after its first "-"
    QString tipo;
    QString origem; // "Int.", "Ext." or blank
    QString status;
    QString statusNome; // "Aberta", "Fechada", "Quitada"
    QString vinculo; // the linked fiscal document, else the NFS-e made from the order
    QDate emissao;
    QString cliente; // the name kept with the order
    QString pesquisa;
    Decimal totalLiquido;
};

// The default period: today − 180 days to today + 30 days.
FiltroConsultaOS Filtro_Padrao_Consulta_OS();

// Ordered by type, number and date, as the consultation lists them.
QList<LinhaConsultaOS> Consulta_OS(const FiltroConsultaOS& filtro);

// The client search: a text with a letter sorts by client name then number, any other by number; the row
// of the first client name that begins with the text, else of the first number that does; -1 when none.
int Busca_Cliente_Ou_Numero_OS(QList<LinhaConsultaOS>& linhas, const QString& texto);

// The progress state of the order and who attends it: the technician of its first service line, else its
// salesperson.
struct AtendimentoOS {
    QString andamento;
    QString atendente;
};
AtendimentoOS Atendimento_OS(int chave);

// "Validar NFC-e": in the Federal District the warning that the NFC-e is not valid for services (only
// "Sim" goes on); then the order's NFC-e through the print dispatcher, its progress in `andamento`; then,
// with OS-BAIXAR_AUT_NF "S" or empty and only when the order has an authorised or contingency NFC-e, the
// shared closing. True when the dispatcher was reached.
bool Valida_NFCe_OS(const TIDDocVenda& documento, QStringList* andamento);

} // namespace pellurix
