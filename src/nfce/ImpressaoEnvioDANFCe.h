#pragma once

#include <QString>

// What the DANFC-e print and e-mail screen does with one stored NFC-e: its status checked against the
// statuses the branch allows to print, then printed, previewed or e-mailed (XML and PDF) through a component
// made for the logged branch.
namespace pellurix {

struct PedidoDANFCe {
    QString arquivoXml;
    QString statusChamador; // "-50" for a pending contingency note
    QString remetente; // the chosen sender entry ("1 - NAME")
    QString destinatarios; // as typed, ";" between addresses
    QString assunto;
};

// The status of the note's own protocol ("<infProt" with or without attributes), else the caller's; `motivo`
// gets the protocol's reason.
QString Status_XML_DANFCe(const QString& xml, const QString& statusChamador, QString& motivo);

// "IMPRIMIR", "VISUALIZAR" or "ENVIAR". False when nothing was done (no file, a status not allowed, no
// recipient or subject, a mail error), each told to the user.
bool Imprimir_Enviar_DFX(const QString& acao, const PedidoDANFCe& pedido);

} // namespace pellurix
