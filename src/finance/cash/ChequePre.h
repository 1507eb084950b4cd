#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>

// A post-dated cheque a client handed over (CHEQ_PRE) as its register edits it: the CMC7 line read from
// it, the checks of the save and the save itself, alone or inside a caller's unit of work.
namespace pellurix {

struct TDescTransacao;

// Bank, agency, cheque number and account cut from a CMC7 line by position; the line's own check digits are
// not verified. A short line gives what it holds.
struct LinhaCMC7 {
    QString banco;
    QString agencia;
    QString numero;
    QString conta;
};
LinhaCMC7 Separa_CMC7(const QString& linha);

// The key of the cheque whose stored CMC7 line is this one, 0 when none.
qint64 Cheque_Do_CMC7(const QString& linha);

struct ChequePre {
    qint64 chave = 0; // 0 for a new cheque
    QString banco;
    QString agencia;
    QString conta;
    QString numero;
    QString codigoCliente;
    QString emitente;
    QString fone1;
    QString fone2;
    Decimal valor;
    QDate entrada;
    QDate deposito;
    QString cpfCnpj;
    QString rgInscricao;
    QString observacao;
    QString cmc7; // the line read from this cheque, empty when typed
    // Read back only.
    QDate baixa;
    QString situacao;
};

std::optional<ChequePre> Le_Cheque_Pre(qint64 chave);

// The issuer proposed for a new cheque: from the client (name, RG or state registration by kind of person,
// phones, CPF/CNPJ, note cut to 30) or from the last cheque of that bank, agency and account.
struct DadosEmitente {
    QString cpfCnpj;
    QString rgInscricao;
    QString emitente;
    QString fone1;
    QString fone2;
    QString observacao;
};
std::optional<DadosEmitente> Emitente_Do_Cliente(const QString& codigoCliente);
std::optional<DadosEmitente> Emitente_Ultimo_Cheque(const QString& banco, const QString& agencia, const QString& conta);

// Another cheque (not `chave`) with the same bank, agency, account and number.
bool Cheque_Pre_Repetido(const ChequePre& cheque);

// Where the save stopped: the field to focus ("DATA_ENTRADA", "NUMERO", "VALOR", "CLIENTE", "DATA_DEPOSITO",
// "BANCO", "AGENCIA", "CONTA", "FONE", "CPF_CGC"), empty after a failure of the write itself.
struct ResultadoChequePre {
    qint64 chave = 0; // the key saved, 0 when nothing was
    QString campo;
};

// The checks in the register's order, each told (the 32-day question asked): the cheque as it is written
// (CPF/CNPJ punctuated), nothing when one stopped it, with the field in `campo`.
std::optional<ChequePre> Verifica_Cheque_Pre(const ChequePre& cheque, QString& campo);

// Writes a checked cheque and its audit line in the caller's transaction, which is neither committed nor
// rolled back here; no question is asked. A duplicate stored meanwhile raises. A new cheque takes `chaveNova` when
// given (a key drawn with others of one settlement), else one drawn. The key written.
qint64 Escreve_Cheque_Pre(const ChequePre& cheque, TDescTransacao& transacao, qint64 chaveNova = 0);

// The checks, then the write in a unit of work of its own (a failure told and rolled back).
ResultadoChequePre Grava_Cheque_Pre(const ChequePre& cheque);

// The cheque typed on the register in the settling routines' form (ChequePreDatado.campos), and back.
struct ChequePreDatado;
ChequePreDatado Cheque_Pre_Para_Recebido(const ChequePre& cheque);
ChequePre Cheque_Pre_Do_Recebido(const ChequePreDatado& recebido);

// Delete after the right CPRE_EXC, the open register (of the settlement date for a settled cheque, else of
// the entry date), no receivable paid with it, no sale bound to it, and the question. True when deleted.
bool Exclui_Cheque_Pre(qint64 chave);

} // namespace pellurix
