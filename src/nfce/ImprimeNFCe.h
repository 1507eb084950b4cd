#pragma once

#include <QString>
#include <functional>

namespace pellurix::dfe::nfe {
class TDfxNFe;
}

// The DANFC-e of an NFC-e: printed from its XML through the component's linked layout (roll or A4) with the
// copies, preview and printer the configuration asks for, uploaded first in remote printing; and, for a stored
// NFC-e, the print and e-mail screen.
namespace pellurix {

// What the print and e-mail screen receives for a stored NFC-e.
struct TelaImpressaoNFCe {
    QString arquivoXml;
    QString destinatario; // the client's e-mail, when any
    QString statusChamador; // "-50" for a pending contingency note
    QString assunto;
};
// The screen, installed by the windows; without one the user is told it is not available.
using AbreTelaImpressaoNFCe = std::function<void(const TelaImpressaoNFCe&)>;
void definirTelaImpressaoNFCe(AbreTelaImpressaoNFCe tela);

// The XML path of a stored NFC-e: the branch's folder, key + "-nfce.xml" ("-nfce-contingencia.xml" for "-50").
QString Arquivo_XML_NFCe_Documento(int filial, const QString& chaveAcesso, const QString& status);

// Imprime_NFCe: opens the print and e-mail screen for the NFC document; "OK" when it was shown.
QString Imprime_NFCe(int chaveNFCe, int codigoCliente);
// The XML is taken by value: the print loads it into the component, which frees the text of the notes
// it held, so a caller may pass one of them.
// Imprime_DANFCe: prints the XML; 1 copy once, any other number twice (consumer's copy first). False on error.
bool Imprime_DANFCe(dfe::nfe::TDfxNFe& componente, QString xml, int copias, const QString& impressora);
// Imprime_DANFCe_Emissao: the print right after an emission. With preview and one copy the screen opens
// instead; a blank printer name takes the workstation's NFC-e printer. Printing errors reach the caller.
bool Imprime_DANFCe_Emissao(dfe::nfe::TDfxNFe& componente, QString xml, int copias, int codigoCliente,
    int chaveNFCe, const QString& impressora);

} // namespace pellurix
