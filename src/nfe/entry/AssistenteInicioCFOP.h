#pragma once

#include "nfe/entry/AssistenteInicio.h"

// Starting an NF by its CFOP (step 1's "CFOP"): typing the CFOP, its nature shown, the operation, purpose
// and destination derived from it, and the step's "Próximo" and "OK" with the CFOP panel open.
namespace pellurix::nfe {

// What a key typed into the CFOP edit does: passes (a digit, ",", backspace; "." comes in as ","), is
// dropped, or stands for one of step 1's buttons.
enum class TeclaCFOP { Aceita, Descartada, Final, Minimizar, Gerenciador, RecuperarPedido };
TeclaCFOP Tecla_CFOP(QChar& tecla);
// The CFOP as the edit shows it after a change: "." turned into ",", four characters without a comma
// given one after the first digit ("5102" -> "5,102").
QString Normaliza_CFOP_Digitado(const QString& texto);

// 1 inside the state (first digit 1 or 5), 2 another state (2, 6), 3 abroad (3, 7); 0 for an empty text,
// a length other than 5 or another digit.
int Destino_Do_CFOP(const QString& cfop);
// 1 entry (1..3), 2 exit (5..7); 0 as above.
int Operacao_Do_CFOP(const QString& cfop);

// btnCFOPClick: the start by CFOP marked and its panel opened.
void Escolhe_Inicio_Por_CFOP(NotaEntrada& nota);
// edCFOPChange: the typed CFOP and, once complete, its nature's name.
void CFOP_Assistente_Digitado(NotaEntrada& nota, const QString& texto);
// Limpa_Painel_CFOP and btnFecharCFOPClick (the operation chosen before comes back).
void Limpa_Painel_CFOP(NotaEntrada& nota);
void Fecha_Painel_CFOP(NotaEntrada& nota);

// Operation, destination and purpose from a CFOP and its nature.
void Aplica_CFOP_Assistente(NotaEntrada& nota, ServicosEntradaNF& servicos, const QString& cfop);

// What step 1's "Próximo" (or the CFOP panel's "OK") left to the screen.
enum class ResultadoInicioCFOP {
    Nada,
    AbrirPainel, // the CFOP panel opens
    Recusado, // the message told what is missing
    AbrirConsulta, // called by code with an incomplete CFOP: the CFOP look-up opens
    EscolherCodigo, // the CST/CSOSN choice opens for the CFOP
    Avancou, // the CFOP was applied and the purpose of step 2 clicked again
};
struct PassoInicioCFOP {
    ResultadoInicioCFOP resultado = ResultadoInicioCFOP::Nada;
    AcaoFinalidade finalidade = AcaoFinalidade::Nenhuma; // when Avancou
};
PassoInicioCFOP Proximo_Inicio_Por_CFOP(NotaEntrada& nota, ServicosEntradaNF& servicos, bool clicado);
// btnConfirmaCFOPClick: nothing without a 5-character CFOP.
PassoInicioCFOP Confirma_Painel_CFOP(NotaEntrada& nota, ServicosEntradaNF& servicos);

// "&Correção" on step 1: true when the correction letter may be opened (first page, right NFE_CCE).
bool Pode_Abrir_Carta_Correcao(const NotaEntrada& nota);

} // namespace pellurix::nfe
