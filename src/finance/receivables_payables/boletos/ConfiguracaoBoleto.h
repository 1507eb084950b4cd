#pragma once

#include <QString>

// The bank-slip settings of one bank, read from CONFIG once per preparation or run, so every routine of
// the run sees the same values. The three banks are known by their codes "001", "237" and "422".
namespace pellurix {

inline const QString kBancoBrasil = QStringLiteral("001");
inline const QString kBradesco = QStringLiteral("237");
inline const QString kSafra = QStringLiteral("422");

// The unit variables the current bank selects (the slip's "Uso do Banco", "Espécie Documento" and the
// remittance header).
struct BancoBoleto {
    QString codigo; // "001", "237" or "422"; empty when none is selected
    QString nome; // "BANCO DO BRASIL S/A", "Bradesco", "Safra"
    QString branco = QStringLiteral(" ");
    QString identificacaoSistema; // "MX" for 001 and 237, two blanks for 422
    QString usoBanco; // empty for 001, "8650" for 237 and 422
    QString especieDocumento = QStringLiteral("DM");
};

// The bank's unit variables; any other code gives an empty bank.
BancoBoleto Seleciona_Banco_Boleto(const QString& banco);
// The code itself when it is one of the three banks, else "001".
QString Banco_Boleto_Valido(const QString& banco);

// Every key a slip or a remittance of the bank reads, as stored (texts; "NUM" keys answer "0" when missing).
struct ConfiguracaoBoleto {
    QString banco;
    // Banco do Brasil
    QString emissorPapeleta; // 1 the bank issues the slip, 2 the store (001 and 237)
    QString convenio;
    QString agencia; // agency, a hyphen and its digit (001 and 237)
    QString contaCorrente;
    QString digitoConta;
    QString carteira; // 001: "18-019"; 237 and 422: the wallet
    QString codigoProduto;
    QString tipoCarteira;
    QString formaCadastro;
    QString tipoDocumento;
    QString percJurosDiaAtraso;
    QString diasProtesto;
    QString instrucaoProtesto;
    QString aceite;
    QString simular;
    // Bradesco
    QString responsavelNossoNumero;
    QString codigoEmpresa;
    QString responsavelAvisoDebito;
    // Safra
    QString contadorNossoNumero; // last nosso número used
    QString nossoNumeroInicial;
    QString nossoNumeroFinal;
    QString percMulta;
    // Company
    QString empresaNome;
    QString empresaCgc;
};

// The settings of the bank for the logged branch, read silently (a missing key reads empty or "0").
ConfiguracaoBoleto Le_Configuracao_Boleto(const QString& banco);

} // namespace pellurix
