#pragma once

#include "shared/data/SqlGenerico.h"

#include <QString>
#include <QStringList>

// What the sales screens check and ask around a fiscal coupon: the payment plans the printer needs, the
// Z-reduction counter, the last coupon number kept for the user, the Epson settings file, the buyer's
// CPF/CNPJ on the coupon.
namespace pellurix {

// Every payment line of the sale names its payment form as the printer knows it: the Epson (type 12) by
// the plan's INDICE_ECF, the others by NOME_PLANO_JUNTO_AO_ECF. The first plan without it is told; false.
bool Valida_Planos_Pagamento_ECF(int chaveVenda);

// Count of Z reductions of the workstation's printer (types 1, 10, 11, 15); 0 for the others and when the
// printer tells nothing. No printer configured (type 0) is told first.
int getNumContadorReducaoZ();

// "NrUltimoCupomFiscal" of section "Impressora" of the user's local INI (0 when missing); −1 when the
// INI cannot be opened.
int Le_Nr_Ultimo_Cupom_Fiscal();

// A settings file of a printer maker's library, kept in the operator's folder (that of the local INI).
QString Arquivo_Na_Pasta_Do_Operador(const QString& nome);

// The Epson settings file: the user's local INI path followed by "InterfaceEpson.ini". The Epson driver
// reads its port speed from it.
QString caminhoIniEpson();
// Creates that file with its defaults when it does not exist; an existing file is never rewritten.
bool Cria_Ini_Epson();

// Index of the first item equal to the text (case counts); −1 when none.
inline int Indice_Na_Lista(const QString& texto, const QStringList& lista)
{
    return Indice_Na_Lista_Texto(texto, lista);
}

// Asks for the buyer's CPF or CNPJ to print on the coupon, unless the document's row (table "VEN_ORCA" or
// "VEN_NF", the field named) already holds one. A valid answer is stored punctuated in that field, in a
// unit of work of its own, and answered in `documento`; otherwise `documento` is empty.
void Pergunta_CPF_CNPJ_No_Cupom(int chaveVenda, const QString& tabela, const QString& campo, QString& documento);

} // namespace pellurix
