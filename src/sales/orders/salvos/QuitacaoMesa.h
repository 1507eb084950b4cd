#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

// A restaurant table is settled by the sale that pays it: "Fechar Mesa" hands the table's order to the order
// screen, and the conclusion of that sale settles the table in its own unit of work. A sale abandoned or
// refused leaves the table open with its lines.
namespace pellurix {

struct TDescTransacao;

// The table whose order the document concludes, as its lines were loaded.
struct MesaAQuitar {
    int chave = 0;
    QString numeroCurto; // the number the closing question named ("4" of PED01-4)
    QString linhas; // Texto_Linhas_Mesa of the lines loaded
};

// A table's lines in one text (line, product, quantity, total each): what tells a table changed since it was
// loaded. Linhas_Da_Mesa reads them from the database.
struct LinhaResumoMesa {
    int ordem = 0;
    QString produto;
    Decimal qtde;
    Decimal total;
};
QString Texto_Linhas_Mesa(const QList<LinhaResumoMesa>& linhas);
QString Linhas_Da_Mesa(int chave);

enum class EstadoMesa { Aberta, FechadaOuCancelada, Inexistente };
struct MesaTravada {
    EstadoMesa estado = EstadoMesa::Inexistente;
    QString mesa; // "04"
};
// The table's VEN_BASIC row locked in the caller's unit of work, and whether it is still open.
MesaTravada Trava_Linha_Mesa(int chave, TDescTransacao& transacao);

// The table a sale still serves ("07"), or nothing: a table's order takes its goods out of the stock only when the
// table is closed into the order form, so until then it is changed at the table and takes no return. Read in the
// caller's unit of work after the sale's row is locked, so a table closed meanwhile on another workstation is read as
// it stands.
std::optional<QString> Mesa_Aberta_Da_Venda(qint64 chave, TDescTransacao& transacao);

// Inside the conclusion's unit of work, before anything else is written: the table locked, still open and as it
// was closed, then settled (DATA_QUITACAO today, STATUS "Q") with the audit line "QUITOU PEDIDO DE NR <n>". A
// table closed, cancelled or changed on another workstation meanwhile refuses the conclusion (FalhaGravacao).
void Quita_Mesa_Na_Venda(const MesaAQuitar& mesa, TDescTransacao& transacao);

} // namespace pellurix
