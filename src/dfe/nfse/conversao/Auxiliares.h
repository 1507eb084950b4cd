#pragma once

#include <QDateTime>
#include <QString>

// Helpers of the NFS-e layouts: the service-list description from the optional text file, the long
// name of an NFS-e, one element's text out of an XML text, and the country codes.
namespace pellurix::dfe::nfse {

// The file "TabServicos.txt" beside the program.
QString ArquivoTabServicosTxt();
// The description of the service-list item from that file (Windows-1252, read on every call): the first
// line holding the code gives what is left of it once the code is taken out; empty when none does.
QString ObterDescricaoServico(const QString& codigo);
QString ObterDescricaoServico(const QString& codigo, const QString& arquivo);

// State (2), year and month of the date (4), CPF/CNPJ as given, model (2), number (15); a number longer
// than its width keeps its first digits.
QString GerarNomeNFSe(int codigoUF, const QString& cpfCnpj, int modelo, const QDateTime& data, qint64 numero);

// The element named `tag` out of the text: whole (from "<tag" to the close) or only its content. With
// `comPrefixo`, an element written with a namespace prefix is found when the plain name is not.
QString ExtrairConteudoTag(const QString& xml, const QString& tag, bool elementoInteiro, bool comPrefixo);

// The central bank's country number and the two-letter ISO code: "ZZ" and 0 when unknown.
QString CodigoPaisToSiglaISO2(int codigo);
int SiglaISO2ToCodigoPais(const QString& sigla);

} // namespace pellurix::dfe::nfse
