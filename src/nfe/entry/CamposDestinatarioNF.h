#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QObject>
#include <QTimer>

// Rules of a few recipient fields (client code, exemption from the state registration and its keys) and
// the watchdog that keeps the user informed while the next NF number is being searched for.
namespace pellurix::nfe {

// C_CodigoCliExit: a registered client other than "1" is loaded unless document and name already are his.
void Codigo_Cliente_Saida(NotaEntrada& nota);
// cbIsentoIEClick with the box's new state.
void Isento_IE_Clicado(NotaEntrada& nota, bool isento);
// C_InscEstRgKeyPress: digits, backspace, tab, Enter and Esc only.
bool Tecla_IE_Aceita(QChar tecla);

// The watchdog of the number search: armed before the search, disarmed after it. Each time it fires it
// warns, shows the wait window and fires again after the same interval until disarmed.
class VigiaNumeroNF : public QObject {
    Q_OBJECT
public:
    explicit VigiaNumeroNF(int intervaloMs = 10000, QObject* pai = nullptr);
    void armar();
    void desarmar();
    bool armado() const { return m_timer.isActive(); }

private:
    void disparou();
    QTimer m_timer;
};

// Arms the watchdog for a scope.
class VigiaNumeroArmado {
public:
    explicit VigiaNumeroArmado(VigiaNumeroNF& vigia)
        : m_vigia(vigia)
    {
        m_vigia.armar();
    }
    ~VigiaNumeroArmado() { m_vigia.desarmar(); }
    VigiaNumeroArmado(const VigiaNumeroArmado&) = delete;
    VigiaNumeroArmado& operator=(const VigiaNumeroArmado&) = delete;

private:
    VigiaNumeroNF& m_vigia;
};

} // namespace pellurix::nfe
