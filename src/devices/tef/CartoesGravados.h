#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <QStringList>
#include <vector>

// The card transactions a sale's payments recorded, one block of seven lines each ("FormasPG_TEF.tmp" while the sale
// goes on): what the start-up recovery settles. Once they are confirmed for a coupon that closed they are kept as the
// workstation's last coupon paid by card, so that cancelling that coupon cancels them at the network too.
namespace pellurix::tef {

inline const QString kArquivoCartoesDoCupom = QStringLiteral("CartoesCupom_TEF.tmp");
// TransaTEF.INI [DadosTransacao]: the coupon document the kept transactions paid.
inline const QString kChaveCupomDosCartoes = QStringLiteral("TEF-Cupom_Cartoes_Chave");

struct TransacaoGravada {
    QString documento; // the coupon number the payment named
    Decimal valor;
    QString rede;
    QString data; // ddmmyyyy
    QString hora; // hhmmss
    QString cv;
};

// Appends the transaction's block, the file begun with its two header lines when missing.
bool Acrescenta_Transacao_Gravada(const QString& arquivo, const TransacaoGravada& t, QString* erro = nullptr);
// The file's transactions in the order they were approved (the n-th is transaction n of its sale); none when the file
// holds no complete block.
std::vector<TransacaoGravada> Le_Transacoes_Gravadas(const QString& arquivo);
// The file written again with these transactions only; removed when none is left.
bool Regrava_Transacoes(const QString& arquivo, const std::vector<TransacaoGravada>& transacoes);
// "CV 5001 - REDECARD - R$ 30,75": how the operator is told of one.
QString Descreve_Transacao(const TransacaoGravada& t);

// The sale's transactions, all confirmed and its coupon standing: kept as the last coupon's cards, naming the coupon
// document the last one recorded paid.
void Guarda_Cartoes_Do_Cupom();
// The kept transactions of that coupon document; none when the last coupon paid by card was another.
std::vector<TransacaoGravada> Cartoes_Do_Cupom(int chaveCupom);

} // namespace pellurix::tef
