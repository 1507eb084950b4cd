#pragma once

#include "nfe/entry/NotaEntrada.h"

// The recipient of page 5 and the carrier of the closing page: the client loaded by code or document,
// the IE indicator kept in step with the IE, the city by its IBGE code, the carrier, and the checks of
// "Prosseguir" before the items page.
namespace pellurix::nfe {

class ServicosEntradaNF;

// CB_Indicador_IE items.
enum IndicadorIE : int { IndicadorContribuinte = 0, IndicadorIsento = 1, IndicadorNaoContribuinte = 2 };

// False for an empty UF and for the states whose SEFAZ refuses a recipient exempt of IE.
bool UF_Aceita_Destinatario_Isento(const QString& uf);
// A recipient registered or typed as "ISENTO": exempt of the registration (indicator 2) only for a company of a state
// whose authority accepts an exempt recipient; a person, or a company of a state that refuses it, buys as a
// non-contributor (9). Both NF-e screens and the note's filling follow it.
IndicadorIE Indicador_IE_Isento(const QString& cnpjCpf, const QString& uf);

// The client of cab.codigoCliente into the recipient.
void Carrega_Cliente_NF(NotaEntrada& nota);
// C_CNPJ_CPFChange: at the 11th or 14th digit, a registered client is loaded; an unknown document
// over the anonymous client keeps "1"/"CONSUMIDOR", typed data of someone else stay.
void CNPJ_CPF_Digitado(NotaEntrada& nota, const QString& texto);
// C_CNPJ_CPFExit: the document punctuated; false when its check digits are wrong (the focus returns).
bool CNPJ_CPF_Saida(NotaEntrada& nota);
// C_InscEstRgChange / C_InscEstRgExit.
void InscEst_Alterada(NotaEntrada& nota, bool consumo, bool saindo);
// C_Cod_CidadeExit: the city name and UF of the IBGE code (nothing abroad).
void Codigo_Cidade_Saida(NotaEntrada& nota);
// C_TransportadoraExit: the carrier's name and plate; an unknown code opens the carrier look-up; an
// empty code ends as carrier "1".
void Transportadora_Saida(NotaEntrada& nota);
// Consultar_Transport: the carrier look-up; cancel leaves the fields as they are.
bool Consultar_TransportClick(NotaEntrada& nota);
// The presence code written to the NF for the combo's index; other indices leave `codigo` alone.
void Codigo_Indicador_Presenca(int indice, QString& codigo);

// What "Prosseguir" ended in.
enum class ResultadoProsseguir {
    Ocupado, // nothing done
    PedirChaveReferenciada, // the referenced-key dialog is to be opened
    Voltar, // the user went back to the IE indicator
    Recusado, // the recipient validation refused
    EscolherDestino, // validated; the CFOP has no counterpart: the destination choice is to be opened
    Itens, // validated; the items page is shown
};
ResultadoProsseguir ProsseguirParaItensClick(NotaEntrada& nota, ServicosEntradaNF& servicos);

} // namespace pellurix::nfe
