#pragma once

#include <QString>

// Duplicate checks of the registers before a row is inserted ("INSERCAO") or changed ("EDICAO"): true
// when another row already has the number or code. Values travel as bound parameters; any other mode
// answers false without a query. Database errors reach the caller (ErroBanco).
namespace pellurix {

bool Verifica_Cheque_Duplicado(
    const QString& modo, const QString& numeroCheque, const QString& codigoBanco, const QString& codigoCheque);
bool Existe_Duplicata_Receber(const QString& modo, const QString& numeroDuplicata, const QString& ordem);
bool Existe_Documento_Pagar(const QString& modo, const QString& numeroDocumento, const QString& chave);
bool Existe_Conta_Bancaria(const QString& modo, const QString& numeroConta, const QString& codigo);
bool Existe_Banco(const QString& modo, const QString& codigoBanco, const QString& ordem);
// These three look only at new rows: "EDICAO" answers false.
bool Existe_Medida(const QString& modo, const QString& medida);
bool Existe_Natureza_Operacao(const QString& modo, const QString& codigo);
bool Existe_Tributo(const QString& modo, const QString& codigo, const QString& filial);

// Name (upper-cased) repeated in the table: the error box and AbortoSilencioso; an empty name too.
// False when the name is free. Table and columns come from code.
bool Verifica_Nome_Duplicado(const QString& modo, const QString& tabela, const QString& colunaNome, const QString& nome,
    const QString& colunaChave, const QString& chave, const QString& descricao);
// Number repeated in the table (the supplier register's CPF/CNPJ: FORNECE.CGC_CPF, key CODIGO): the error box
// and AbortoSilencioso; false when free.
bool Verifica_Numero_Duplicado(const QString& modo, const QString& tabela, const QString& numero, const QString& chave,
    const QString& descricao, const QString& colunaNumero = QStringLiteral("CGC_CPF"),
    const QString& colunaChave = QStringLiteral("CODIGO"));

} // namespace pellurix
