#include "testsupport/passeio/verdades/CaixasConhecidas.h"

#include "testsupport/passeio/verdades/Donas.h"

#include <utility>

namespace pellurix::passeio {

QString donaDaCaixaProibida(const QString& texto)
{
    // Raw conflicts of the till's writers: cash movements, closings, batch settlements with a cash form.
    static const std::pair<const char*, const char*> conhecidas[] = {
        { "ERRO AO GRAVAR LANÇAMENTO MOV. CAIXA", kDonaCaixa },
        { "ERRO AO FECHAR CAIXA", kDonaCaixa },
    };
    for (const auto& [trecho, dona] : conhecidas) {
        if (texto.contains(QString::fromUtf8(trecho)))
            return QString::fromUtf8(dona);
    }
    return {};
}

} // namespace pellurix::passeio
