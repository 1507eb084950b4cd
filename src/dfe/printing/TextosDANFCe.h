#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <QStringList>

namespace pellurix::dfe::nfe {
class TNFe;
}

// The texts the DANFC-e layouts (roll, A4 page, cancellation receipt) make from the document: one routine
// per text, so the three layouts and the tests read the same.
namespace pellurix::dfe::printing {

class TDfxDFeDANFeReport;
class TDfxNFeDANFCEClass;
using nfe::TNFe;

// Roll and cancellation receipt: street, ", " number, complement, district, " - " town, " - " state, CEP,
// " Fone: " telephone, " I.E.: " state registration.
QString EnderecoEmitenteBobina(const TNFe& nfe);
// A4 page: the parts joined by " - ", the CEP with its eight digits, " - TEL: " telephone.
QString EnderecoEmitenteA4(const TNFe& nfe);
// "CNPJ:" + the CNPJ as stored, " IE:" and " IM:" when present (cancellation receipt).
QString DocumentosEmitente(const TNFe& nfe);
// The consumer's street, number, complement, district and town, trimmed and joined by single blanks.
QString EnderecoConsumidor(const TNFe& nfe);

// The QR-code text: the document's own, else the one the component builds.
QString TextoQRCode(const TDfxDFeDANFeReport& danfe, const TNFe& nfe);
// The consultation address: the document's own, else the state's from the component.
QString URLConsulta(const TDfxDFeDANFeReport& danfe, const TNFe& nfe);
// The access key in groups of four, or the red "NFC-E NÃO ENVIADA PARA SEFAZ" (naoEnviada answered).
QString ChaveOuNaoEnviada(const TNFe& nfe, bool qualquerEmissao, bool* naoEnviada);

// Consumer lines of the sale receipt: "CONSUMIDOR Id. Estrangeiro: ...", "CONSUMIDOR CPF: ...",
// "CONSUMIDOR CNPJ: ..." or "CONSUMIDOR NÃO IDENTIFICADO".
QString ConsumidorVenda(const TNFe& nfe);
// The same on the cancellation receipt: "ID Estrangeiro", and the name after a blank.
QString ConsumidorCancelamento(const TNFe& nfe);
// The A4 page: "CNPJ/CPF/ID Estrangeiro -" and the id, then the name.
QString ConsumidorA4(const TNFe& nfe);
// " Via Consumidor" / " Via Empresa" without protocol; empty with one.
QString TextoVia(const TDfxNFeDANFCEClass& danfce, const TNFe& nfe);
// Homologation and contingency lines of the grey band at the top of the roll.
QStringList LinhasMsgContingencia(const TNFe& nfe);
// The roll's fiscal message: homologation lines, then xMsg.
QStringList LinhasMensagemFiscal(const TNFe& nfe);
// "EMITIDA EM CONTINGÊNCIA" and "Pendente de Autorização" for a contingency document without protocol.
QStringList LinhasContingencia(const TNFe& nfe);
// The number line of the roll: "NFC-e nº 000000123 Série 001 <date-time><copy text>"; with the QR at the
// side, four lines.
QString LinhaNumeroSerie(const TDfxNFeDANFCEClass& danfce, const TNFe& nfe, bool lateral);
// Taxpayer's observations: one line per obsCont (when printed) and infCpl, every ";" a line break.
QStringList Observacoes(const TDfxDFeDANFeReport& danfe, const TNFe& nfe);
// The roll's tax line by ImprimeTributos; empty for none.
QString TextoTributosBobina(const TDfxDFeDANFeReport& danfe, const TNFe& nfe);
// A4 tax texts: the heading, the "pelos ..." caption and the total line.
QString TituloTributosA4(const TDfxDFeDANFeReport& danfe);
QString RotuloPelosProdutosA4(const TDfxDFeDANFeReport& danfe);
QString TotalTributosA4(const TDfxDFeDANFeReport& danfe, const TNFe& nfe);
// The A4 fiscal heading by environment and emission type.
QString TituloFiscalA4(const TNFe& nfe);
// The change: the document's, else the object's.
Decimal TrocoDANFCe(const TDfxNFeDANFCEClass& danfce, const TNFe& nfe);

// PDF document information: "DANFE - Nota fiscal nº 000.000.123" and its keywords.
// The document's title in its PDF and print job: "DANFC-e - NFC-e nº 000.001.234" for an NFC-e, "DANFE - Nota
// fiscal nº ..." for an NF-e.
QString TituloPDF(const TNFe& nfe);
QString PalavrasChavePDF(const TNFe& nfe);

} // namespace pellurix::dfe::printing
