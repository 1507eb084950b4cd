#pragma once

#include "devices/DriverImpressoraFiscal.h"

#include <QLabel>
#include <QPointer>

namespace pellurix {

// A screen's label as the status panel the fiscal-printer drivers write into; a label already gone is
// left alone.
class PainelStatusRotulo : public PainelStatus {
public:
    explicit PainelStatusRotulo(QLabel* rotulo)
        : m_rotulo(rotulo)
    {
    }
    void mostrar(const QString& texto) override
    {
        if (m_rotulo)
            m_rotulo->setText(texto);
    }

private:
    QPointer<QLabel> m_rotulo;
};

} // namespace pellurix
