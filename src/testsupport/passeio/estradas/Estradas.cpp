#include "testsupport/passeio/estradas/GruposEstradas.h"

namespace pellurix::passeio {

const QList<Estrada>& estradasDoPasseio()
{
    static const QList<Estrada> todas = [] {
        QList<Estrada> estradas;
        for (auto grupo : { estradasDeVenda, estradasDeCaixa, estradasDeNotas })
            estradas << grupo();
        return estradas;
    }();
    return todas;
}

QStringList prepararEstradasDoPasseio()
{
    return {};
}

} // namespace pellurix::passeio
