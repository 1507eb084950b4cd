#pragma once

#include <QString>

// Checks of the numbers that the document writers put into fiscal XML; each is true when the value may
// be used.
namespace pellurix::dfe {

bool ValidarCodigoUF(int codigo); // the 27 states and the national codes 90 and 91
bool ValidarUF(const QString& uf); // the 27 abbreviations and EX (abroad), upper case only
bool ValidarMunicipio(int codigo); // IBGE code by its check digit; 9999999 (abroad) and a few exceptions
// 1: a code of the central bank's table accepted without the check digit; 0: the check digit holds; -1: invalid.
int ValidarCodigoPais(int codigo);
bool ValidarAAMM(const QString& anoMes);
bool ValidarDrawback(const QString& numero);
bool ValidarNumeroRE(const QString& numero);
bool ValidarRECOPI(const QString& numero);
bool ValidarNVE(const QString& codigo);
bool ValidarSUFRAMA(const QString& inscricao);
bool ValidarCodigoListaServico(int codigo); // item of the national list of services without the point
bool ValidarModeloNFReferenciada(int modelo, double versaoLeiaute);
bool ValidarNumerico(const QString& texto);
bool ValidarCNPJ(const QString& cnpj); // numeric or alphanumeric, with or without mask
bool ValidarCPF(const QString& cpf);
bool ValidarCNPJouCPF(const QString& documento);
bool ValidarIE(const QString& inscricao, const QString& uf);

} // namespace pellurix::dfe
