#pragma once

#include "finance/receivables_payables/boletos/EmissaoBoletos.h"

#include <QStringList>

// What the printed slip shows of one slip row, in the bank's own texts: beneficiary, agency and code, nosso
// número, place of payment, acceptance, the payer from the client register and the ten instruction lines.
namespace pellurix {

struct DadosImpressaoBoleto {
    QString banco; // "001", "237", "422"
    QString bancoComDigito; // "001-9", "237-2", "422-7"
    QString nomeBanco;
    QString beneficiario;
    QString documentoBeneficiario;
    QString agenciaCodigo;
    QString nossoNumero;
    QString localPagamento;
    QString aceite;
    QString carteira;
    QString usoBanco;
    QString especieDoc;
    QString moeda;
    QString numeroDocumento;
    QString dataDocumento;
    QString dataProcessamento;
    QString vencimento;
    QString valor; // ",##0.00"
    QString pagador;
    QString documentoPagador;
    QString endereco;
    QString enderecoLinha2; // CEP, city and state
    QStringList instrucoes; // ten lines
    QString linhaDigitavel;
    QString codigoBarras; // the 44 digits
};

// The printed texts of every row, for the rows' bank (settings and clients read once per call).
QList<DadosImpressaoBoleto> Dados_Impressao_Boletos(const QList<LinhaBoleto>& linhas);

} // namespace pellurix
