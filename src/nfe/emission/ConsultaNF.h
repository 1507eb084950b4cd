#pragma once

#include <QString>

// The consultations of a sent NF-e from the send page's retry buttons (TNF180_Env_Cons_PeloNr_Recibo,
// TNF185_Env_Cons_PelaChave).
namespace pellurix::nfe {

class HospedeEmissaoNFe;

// "Passo-5": never consults (the receipt number is not kept); always empty.
QString Consulta_PeloNr_Recibo(HospedeEmissaoNFe& hospede);

// "Passo-6": "|OK|" (nothing to consult, or authorised: then "INI_ID_NF=<key>=FIM_ID_NF|" follows), "|ERRO|"
// (the receipt consultation already held a rejection), "ERRO NA CONSULTA DA SUA NF, Motivo:..." or empty after
// an error. The status and a key the NF did not hold yet are written on the NF.
QString Consulta_NF(
    HospedeEmissaoNFe& hospede, const QString& chaveAcesso, const QString& status, const QString& recibo);

// The consultation cycles end after this many without an answer.
inline constexpr int kCiclosConsultaChave = 10;

} // namespace pellurix::nfe
