#pragma once

#include <QString>
#include <QStringList>

// What both NF-e cancellations (from the NF manager and from the order consultation) share: the choice of
// the NF-e XML to cancel and the progress lines of the authority's reply.
namespace pellurix {

// The stored XML of the key, sought in the document's branch folder and then in every branch folder: on "Sim"
// (preselected) to the question naming it, that file; on "Não", or when none is found (told), the file the
// user picks. Empty when given up.
QString Escolhe_XML_Cancelamento_NFe(const QString& chaveNFe, int filial);

// The warning on the 24 hours the authority allows for a cancellation, asked only of a note authorised longer ago
// than that by the XML's protocol (or whose authorisation the XML does not tell): true to go on ("Sim"), and
// always for a note still within its deadline.
bool Confirma_Cancelamento_No_Prazo(const QString& xmlNFe);

// "- DADOS DA NF-E :" and what follows: number, recipient, total of the XML, reason, status and the reply's
// event data.
QStringList Linhas_Andamento_Cancelamento_NFe(const QString& xmlNFe, const QString& resposta);

// The box of the authority's answer to a cancellation ("RETORNO DA SUA SOLICITAÇÃO DE CANCELAMENTO"), by status:
// 135, 155, 580 (its text given: the two screens word it differently), 221, any other as an error.
void Mostra_Retorno_Cancelamento_NFe(const QString& status, const QString& motivo, const QString& textoJaCancelada);

// The text of <elemento> inside the part of the text between the two outer markers ("<infEvento" ...).
QString Valor_Entre_Marcadores(const QString& texto, const QString& abre, const QString& fecha, const QString& elemento);

} // namespace pellurix
