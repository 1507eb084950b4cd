#pragma once

#include "finance/receivables_payables/boletos/ConfiguracaoBoleto.h"

#include <QString>
#include <optional>

// The bank settings that name the store's account (convênio, agency, account, their digits, Safra's issuer code)
// as the bar code and the remittance write them. Each one is checked against the positions the bank gives it and
// refused with Erro naming the setting: cut, or read as 0, it would name another contract or account.
namespace pellurix {

// The setting's number in `largura` digits (leading zeros do not count). A text that is no number, or a number
// that needs more digits, raises Erro naming the setting.
QString Numero_Da_Configuracao(const QString& valor, int largura, const QString& descricao);

// Banco do Brasil's convênio in 7 digits (one of 6 or fewer begins with a zero).
QString Convenio_Banco_Brasil_Numero(const ConfiguracaoBoleto& config);
// True for a Banco do Brasil slip numbered by the store under a 7-digit convênio: its nosso número is the
// convênio and 10 digits of the title, with no check digit.
bool Convenio_Sete_Digitos(const ConfiguracaoBoleto& config);

// 001 and 237: the part of "agency-digit" before the hyphen in 4 digits ("0000" when there is no hyphen);
// 422: the agency's digits in 5.
QString Agencia_Boleto(const ConfiguracaoBoleto& config);
// Bradesco's remittance: the agency as above, refused (Erro naming it) without the hyphen of its digit.
QString Agencia_Remessa_Bradesco(const ConfiguracaoBoleto& config);
// 001 and 422: 8 digits; 237: 7.
QString Conta_Boleto(const ConfiguracaoBoleto& config);
// One digit; Banco do Brasil also writes "X".
QString Digito_Conta_Boleto(const ConfiguracaoBoleto& config);
// The account settings of the bank (agency, account, digit) as a remittance writes them, checked when they are
// saved: the first that does not fit and why; nothing when all fit.
struct RecusaContaBoleto {
    enum class Campo { Agencia, Conta, Digito } campo;
    QString motivo;
};
std::optional<RecusaContaBoleto> Recusa_Conta_Boleto(const ConfiguracaoBoleto& config);
// Bradesco's wallet, 2 digits: the bar code, the nosso número's check digit and the remittance all take it
// (cut, "109" would bill wallet 09).
QString Carteira_Bradesco(const ConfiguracaoBoleto& config);
// Safra's issuer code, one digit.
QString Emissor_Safra(const ConfiguracaoBoleto& config);

} // namespace pellurix
