#pragma once

#include "nfe/entry/NotaEntrada.h"

// The header's rules: the NF number and its change, the IPI CST list of the
// operation, the CFOP moved to the recipient's scope, the CRT change and the referenced NF-e's key.
namespace pellurix::nfe {

// The next free NF number of the issuing branch into the header (used numbers skipped, one notice each).
void AtualizarCampoNumeroNF(NotaEntrada& nota);

// The change of the proposed number, with the technician's authorisation already granted and the new
// number typed: refuses a used or invalid number, asks about gaps and numbers below the last one, may
// move the forced sequence (another authorisation). True when the number was taken.
bool Altera_Numero_NF(NotaEntrada& nota, const QString& digitado);
// The technician's authorisation, then the number typed in the input box (the last number + 1 proposed).
bool Pede_Novo_Numero_NF(NotaEntrada& nota);
// "Alterar" beside the number: only on page 5.
bool Altera_Numero_NF_Pelo_Usuario(NotaEntrada& nota);
// The number the change dialog proposes: the last NF of the branch and series plus 1.
int Ultimo_Numero_NF(const NotaEntrada& nota);

// The CFOP moved between 1/2 (entry) and 5/6 (exit) by whether the recipient is in the company's state,
// as the register holds it ("5,102"); empty when the moved CFOP is not registered. Blank stays blank.
QString Ajusta_CFOP_Pela_UF(const NotaEntrada& nota, const QString& ufDestinatario, const QString& cfop);
// "S" when the recipient's UF is the company's, "N" when not, empty (with the error) when invalid.
QString UF_Destinatario_E_Interna(const NotaEntrada& nota);

// The IPI CST list of the operation into the header.
void Carrega_CST_IPI_Por_Operacao(NotaEntrada& nota);

// A new CRT ("1".."3"): with items, the notice, and every item's CST and CSOSN emptied.
void Altera_CRT(NotaEntrada& nota, const QString& crt);

// Purpose change: the referenced-key controls shown and enabled by purpose.
void Altera_Finalidade(NotaEntrada& nota, int indice);

// The access key in infProt/chNFe of an NF-e XML file; the file is read without loading a DTD or any
// external entity. An error (shown titled "ERRO OBTENDO CHAVE DA NFE XML") gives an empty key.
QString Chave_NFe_Do_Arquivo(const QString& arquivo);

} // namespace pellurix::nfe
