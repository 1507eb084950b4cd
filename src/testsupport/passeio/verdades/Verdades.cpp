#include "testsupport/passeio/verdades/Verdades.h"

#include "testsupport/passeio/verdades/GruposVerdades.h"

namespace pellurix::passeio {

const QList<Verdade>& verdadesDaLoja()
{
    static const QList<Verdade> todas = [] {
        QList<Verdade> verdades;
        for (auto grupo : { verdadesDaNumeracao })
            verdades << grupo();
        return verdades;
    }();
    return todas;
}

QStringList verdadesConhecidas()
{
    QStringList nomes;
    for (const Verdade& v : verdadesDaLoja()) {
        if (!v.dona.isEmpty())
            nomes << v.nome;
    }
    return nomes;
}

} // namespace pellurix::passeio
