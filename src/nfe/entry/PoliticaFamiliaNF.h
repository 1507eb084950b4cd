#pragma once

#include <QString>

// What differs between the two NF-e screens that share these cores (the current one and the previous one
// kept for its users). The defaults are the current screen's; the previous screen's services give theirs.
namespace pellurix::nfe {

struct PoliticaFamiliaNF {
    // Nr_NF_Atual: this prefix and the NF number.
    QString legendaNumeroNF = QStringLiteral("Nr. NF = ");
    // The send log's line after a step answered "OK"; %1 is the step's name.
    QString logPassoConcluido = QStringLiteral("CONCLUIU %1");
    // The number change below the last NF: false asks to go on (and, far below, for the technician to move
    // the sequence); true asks whether the sequence follows the new number, and a number above the last
    // one always moves the sequence to it.
    bool numeroMenorPerguntaSequencia = false;
    // Items, tax rules and header (the previous screen's own values):
    // The CSOSN list check runs whatever the configured CRT (the current screen checks it only under CRT 1).
    bool csosnSemPortaoCRT = false;
    // Natures always from the old table NAT_OPERACAO: only 001 and 002 protected, the housing cheques asked
    // on 001, a nature in use refused (naming the NF) instead of asked about.
    bool naturezasTabelaAntiga = false;
    // The ICMS rate switch frees the rates for any item and CFOP (the current one needs a product and a
    // CFOP and refuses a Simples Nacional sale).
    bool aliquotaAbertaSemRecusa = false;
    // The FCP fallback reads the recipient's UF of the header list (the current screen: the address's state).
    bool fcpPelaUFDaLista = false;
    // The closing's IPI takes each item's IPI unrounded unless NFE_ARRED_TRUNC_IPI truncates it.
    bool ipiTotalSemArredondar = false;
    // A Simples Nacional NF with the rates not freed leaves the items: any ICMS rate off CSOSN 900 becomes 0.
    bool zeraAliquotaICMSCRT1 = false;
    // An FCP rate typed above 100 becomes 100 (the current screen: 0).
    bool fcpAcimaDeCemLimita = false;
};

} // namespace pellurix::nfe
