#include "nfse/forms/TelasNFSe.h"

#include "dfe/printing/ui/DANFSeRL.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfse/NFSe.h"
#include "nfse/forms/TF_NFSe.h"

namespace pellurix {

void registrarTelasNFSe(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrar(QStringLiteral("TF_NFSe"), &TF_NFSe::Abre_Tela);
    // The DANFS-e layout the NFS-e components print and mail.
    nfse::definirFabricaDANFSe([] { return std::make_unique<dfe::printing::TDfxNFSeXDANFSeRL>(); });
    // The DANFE dialog in NFS-e mode prints through the open NFS-e screen.
    nfe::definirImpressaoNFSe(
        [](const QString& acao, const QString& destinatarios, const QString& remetente, const QString& assunto) {
            if (TF_NFSe* tela = TF_NFSe::instancia())
                tela->Imprime_Ou_Envia_NFSe(acao, destinatarios, assunto, remetente);
        });
}

} // namespace pellurix
