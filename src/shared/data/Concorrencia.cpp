#include "shared/data/Concorrencia.h"

#include "shared/core/Erros.h"
#include "shared/firebird/ClienteFirebird.h"

namespace pellurix {

bool Conflito_Concorrencia(const std::exception& erro)
{
    if (const auto* fb = dynamic_cast<const firebird::ErroFirebird*>(&erro))
        return fb->conflitoDeBloqueio();
    const QString texto = textoDoErro(erro).toLower();
    return texto.contains(QStringLiteral("lock conflict")) || texto.contains(QStringLiteral("deadlock"))
        || texto.contains(QStringLiteral("update conflict"));
}

} // namespace pellurix
