#pragma once

#include "nfce/ContingenciaNFCe.h"

#include <QSqlQuery>
#include <QString>

// The offline contingency of the NFC-e: a branch put in automatic contingency ("10"), the current note signed as
// an emission of type 9, stored pending ("-50") and printed; a rejected contingency note issued again with its
// number; a stored note sent from the manager, the notes abandoned when the contingency began settled at the tax
// authority (cancelled when it holds them, their numbers voided when it does not) and the branch back to "1".
namespace pellurix {

class ContingenciaNFCeOffline : public ContingenciaNFCe {
public:
    void ativarContingenciaAutomatica() override;
    bool emitirContingencia(FluxoEmissaoNFCe& fluxo) override;
    bool reemitirContingenciaRejeitada(FluxoEmissaoNFCe& fluxo, int filialEmitente) override;
    bool enviarNFCeContingencia(FluxoEmissaoNFCe& fluxo) override;

    // Reenviar_XML_Contingencia: the host's signed XML sent with the flow's component; false when nothing was
    // sent or the note was rejected (the rejection stored); a connection failure is raised.
    bool Reenviar_XML_Contingencia(FluxoEmissaoNFCe& fluxo);
    // Trata_NFCe_A_Inutilizar: every note marked "A", with its own branch's CNPJ, folder and series.
    void Trata_NFCe_A_Inutilizar();

private:
    bool falhaDeConexaoRegistrada(FluxoEmissaoNFCe& fluxo, const std::exception& falha, int filial);
};

// The stored contingency note of that NFC document (pending "-50", or of emission type 9) with its order's key
// (CHAVE_PEDIDO); inactive when the key is unknown.
QSqlQuery Consulta_NFCe_Contingencia(int chaveNFCe);
// The note of that NFC document, when it is marked "A" (left for a contingency copy), settled at the authority as the
// send of a contingency note settles every such note: cancelled as a duplicate when the authority holds it
// authorised, its number voided when it never received it. A failure is told and leaves it waiting.
void Acerta_NFCe_Abandonada(int chaveNFCe);
// cStat inside infProt, else inside retConsSitNFe.
QString Extrai_cStat_Consulta(const QString& resposta);
// The protocol number: after "<nProt" and one character, up to "</nProt".
QString Extrai_nProt(const QString& resposta);

// Installs the offline contingency in the emission flow.
void Instala_Contingencia_NFCe();

} // namespace pellurix
