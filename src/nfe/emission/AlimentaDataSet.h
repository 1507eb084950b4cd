#pragma once

#include <QString>
#include <QStringList>

// The filling of the NF-e document from a saved NF (TNF110_Env_Alimenta_DataSet): the component of the
// emission is prepared for the NF's branch, the document's groups are filled from the sale tables and its
// XML generated, ready to be signed. The same filling gives the unsigned mirror.
namespace pellurix::nfe {

class HospedeEmissaoNFe;

// "OK" when the document was filled and generated; empty after the barcode question answered "Não" or an
// error reported to the user. With `interativo` (the emission, not the mirror) the send mode is asked.
QString Alimenta_DataSet(HospedeEmissaoNFe& hospede, bool interativo);

// The import data of the items (DI, II, the tax units) go only on the NF-e of the companies with these CNPJs
// (digits; NFE_CNPJ_EMPRESA_DADOS_IMPORTACAO, separated by ";", ",", "|" or blanks; empty by default: nobody).
QStringList CNPJs_Empresas_Dados_Importacao();

} // namespace pellurix::nfe
