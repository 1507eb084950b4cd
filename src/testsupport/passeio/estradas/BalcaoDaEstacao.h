#pragma once

#include "testsupport/passeio/verdades/CobrancasCartao.h"

#include <QList>
#include <QString>
#include <functional>

// The counter of a walk's workstation: a fiscal printer (the tests' simulated one, numbering its coupons and keeping a
// journal) and a card reader on the card network's double (the stand-in of the networks' standard manager, a process
// the workstation starts and that ends with it). Both keep their files in a folder of the workstation's own that
// outlives its kills, so its next start finds what a killed program left pending, as a shop's machine does.
namespace pellurix::passeio {

// At the workstation's start, logged on: the folder of this walk (under `pastaEstacao`), the manager started, and the
// card payments left pending put right as the program's start does it (TEF_InicializaNaPartida). The failure, empty
// when ready.
QString prepararBalcaoDaEstacao(const QString& pastaEstacao);

// The printer and the card reader switched on in the workstation's settings for a counter's step; the other roads
// find the workstation as before.
class BalcaoLigado {
public:
    BalcaoLigado();
    ~BalcaoLigado();
    BalcaoLigado(const BalcaoLigado&) = delete;
    BalcaoLigado& operator=(const BalcaoLigado&) = delete;

private:
    int m_tipo;
    int m_porta;
    bool m_tef;
};

// The network's answer to the next card payment asked ("nega", "semcomprovante"); approved otherwise.
void proximaRespostaDaRede(const QString& passo);
// Run once while a card receipt prints (the counter's point where a kill lands); none when empty.
void aoImprimirComprovante(std::function<void()> acao);

// On the coordinator: every card charge the workstations' networks approved during the walk whose database is
// `arquivoBanco`, with its coupon's fate on the workstation's printer.
QList<CobrancaCartao> cobrancasDoPasseio(const QString& pastaMes, const QString& arquivoBanco);

} // namespace pellurix::passeio
