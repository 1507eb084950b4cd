#include "testsupport/passeio/estradas/GruposEstradas.h"

#include "testsupport/passeio/estradas/Operadores.h"

namespace pellurix::passeio {

const QList<Estrada>& estradasDoPasseio()
{
    static const QList<Estrada> todas = [] {
        QList<Estrada> estradas;
        for (auto grupo : { estradasDeVenda, estradasDeCaixa })
            estradas << grupo();
        return estradas;
    }();
    return todas;
}

QStringList prepararEstradasDoPasseio()
{
    return cadastrarOperadores();
}

} // namespace pellurix::passeio
