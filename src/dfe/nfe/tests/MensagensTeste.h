#pragma once

#include <QString>
#include <string>

// What the message tests share: the official schemas of both series, signing with the test certificate and
// xmlsec1's verdict, and valid access keys of the test company.
namespace pellurix::dfe::nfe::teste {

// xmllint's messages on the text against the schema of PL_009_V4 and, when that series has it, of PL_010;
// empty when both accept it.
std::string errosEsquema(const QString& xml, const QString& esquema);
// Signed over the element `infElement` (by its Id) inside `docElement`.
QString assinarXml(const QString& xml, const QString& docElement, const QString& infElement);
// xmlsec1 verifies the signature over the element named `infElement`, trusting only the test CA.
bool xmlsecVerifica(const QString& xml, const QString& infElement, QString* erro = nullptr);
// A valid key of the test company (CNPJ 11222333000181), São Paulo, May 2024.
QString chaveTeste(int modelo = 55, int serie = 1, int numero = 123);

} // namespace pellurix::dfe::nfe::teste
