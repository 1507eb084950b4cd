#pragma once

#include "sales/orders/gravacao/PedidoParaGravar.h"
#include "sales/orders/gravacao/TravaGravacaoPedido.h"

#include <QString>
#include <functional>

// The save of a new order or quote: under the order-saving lock, in one unit of work, its header,
// client record, items (and stock), payment lines, complements, its number (drawn once nothing but the
// receivables can refuse it), audit lines, receivables, transfer links, the client's last purchase and the
// release of the lock; after the commit the mirror file and the client register. Nothing of a document
// that failed stays written.
namespace pellurix {

struct OpcoesGravacaoPedido {
    // Progress lines of the save (the saving panel's memo in the program).
    std::function<void(const QString&)> andamento;
    // Tells the holder's text while the lock is awaited; by default the shared wait window.
    TravaGravacaoPedido::Aviso avisoTrava;
    TravaGravacaoPedido::Tempos tempos;
    // Asked when a live holder kept the lock through the whole wait; by default the question to the user.
    TravaGravacaoPedido::Continuar continuarAguardando;
};

struct ResultadoGravacaoPedido {
    int chave = 0; // VEN_BASIC.CHAVE_TABELA; 0 when nothing was saved
    QString numero; // "PED01-1"
    QString arquivoEspelho; // "PED01-1A.txt", empty when the mirror could not be written
    int tentativas = 0;
    QList<qint64> transferencias; // automatic transfers written with the document

    bool gravado() const { return chave > 0; }
};

// The insert (InserePed_Master). Failures are told to the user (after the unit of work is rolled back)
// and answer a result without key; so does any failure outside that handling (a setting, the lock, a lost
// connection): no failure escapes. Key and number clashes, lock and update conflicts and deadlocks roll
// back and start over; after ten tries the user is asked whether to go on. A user who gives up waiting for
// a live holder of the lock gets a result without key and no message.
ResultadoGravacaoPedido InserePed_Master(const PedidoParaGravar& pedido, const OpcoesGravacaoPedido& opcoes = {});

// The save entry (GravarPed) for a new document: the workstation's last branch in its INI file, the save
// log and the insert, every failure answered as "not saved".
ResultadoGravacaoPedido GravarPed(const PedidoParaGravar& pedido, const OpcoesGravacaoPedido& opcoes = {});

} // namespace pellurix
