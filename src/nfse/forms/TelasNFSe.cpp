#include "nfse/forms/TelasNFSe.h"

#include "nfse/forms/TF_NFSe.h"

namespace pellurix {

void registrarTelasNFSe(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrar(QStringLiteral("TF_NFSe"), &TF_NFSe::Abre_Tela);
}

} // namespace pellurix
