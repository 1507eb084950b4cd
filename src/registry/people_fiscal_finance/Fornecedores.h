#pragma once

#include "registry/people_fiscal_finance/ConsultaCnpj.h"
#include "shared/cadastro/Cadastro.h"
#include "shared/texto/Texto.h"

// The registers of suppliers and carriers: firms and persons under a CPF or CNPJ, filled from the CNPJ
// web service when a new one is typed under a CNPJ.
namespace pellurix {

DefinicaoCadastro Cadastro_Fornece();
DefinicaoCadastro Cadastro_Transportadora();

// A CPF of 11 or a CNPJ of 14 digits with right check digits; nothing when valid.
std::optional<Aviso> Aviso_CPF_CNPJ(const QString& texto, const QString& titulo, const QString& foco);
// True when another supplier has exactly this CPF/CNPJ (`codigo` empty for a new one).
bool CPF_CNPJ_Fornecedor_Duplicado(const QString& cpfCnpj, const QString& codigo);
// The name of the IBGE municipality of this code; empty when none.
QString Nome_Municipio_IBGE(const QString& codigo);

// The registers' fields filled from a successful look-up: control -> text, cut as each register keeps it.
RegistroCadastro Campos_CNPJ_Fornece(const TConsultaCNPJ& consulta);
RegistroCadastro Campos_CNPJ_Transportadora(const TConsultaCNPJ& consulta);

} // namespace pellurix
