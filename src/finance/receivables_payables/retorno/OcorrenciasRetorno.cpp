/*
 * Turns the occurrence and reason numbers of a bank return into printable words, and tells which
 * occurrences mean that a slip was paid. Two fixed tables, one for each bank, are built on first
 * use and only read after that. The bank code picks the table, the occurrence number picks the
 * entry, and for bank 237 the reason number is then looked up inside that entry. The paid test
 * does not consult the tables: it compares the two-digit text of the occurrence, so a new paid
 * code has to be entered both there and in the bank's table.
 */
#include "finance/receivables_payables/retorno/OcorrenciasRetorno.h"

#include <QHash>
#include <utility>

namespace pellurix::retorno {

namespace {

// Occurrence words of bank 422, keyed by number and not by the two digits of the file, so the
// caller converts first: "06" becomes 6 and finds LIQUIDAÇÃO NORMAL. The values are plain strings
// because this bank has no reasons to keep under an occurrence.
const QHash<int, QString>& ocorrenciasSafra()
{
    // A function-local static is filled on the first call, once even if two threads arrive
    // together, and lives until the program ends. The numbers have gaps, for example 8, 17, 18 and
    // 22, and looking one of those up yields an empty string. Enter each number once: QHash holds
    // a single value per key, so a repeated number would lose one of its texts without any error.
    static const QHash<int, QString> textos {
        { 2, QStringLiteral("ENTRADA CONFIRMADA") },
        { 3, QStringLiteral("ENTRADA REJEITADA") },
        { 4, QStringLiteral("TRANSFERÊNCIA DE CARTEIRA (ENTRADA)") },
        { 5, QStringLiteral("TRANSFERÊNCIA DE CARTEIRA (BAIXA)") },
        { 6, QStringLiteral("LIQUIDAÇÃO NORMAL") },
        { 7, QStringLiteral("LIQUIDAÇÃO PARCIAL") },
        { 9, QStringLiteral("BAIXADO AUTOMATICAMENTE") },
        { 10, QStringLiteral("BAIXADO CONFORME INSTRUÇÕES") },
        { 11, QStringLiteral("TÍTULOS EM SER (PARA ARQUIVO MENSAL)") },
        { 12, QStringLiteral("ABATIMENTO CONCEDIDO") },
        { 13, QStringLiteral("ABATIMENTO CANCELADO") },
        { 14, QStringLiteral("VENCIMENTO ALTERADO") },
        { 15, QStringLiteral("LIQUIDAÇÃO EM CARTÓRIO") },
        { 16, QStringLiteral("BAIXADO POR ENTREGA FRANCO DE PAGAMENTO") },
        { 19, QStringLiteral("CONFIRMAÇÃO DE INSTRUÇÃO DE PROTESTO") },
        { 20, QStringLiteral("CONFIRMAÇÃO DE SUSTAR PROTESTO") },
        { 21, QStringLiteral("TRANSFERÊNCIA DE CEDENTE") },
        { 23, QStringLiteral("TÍTULO ENVIADO A CARTÓRIO") },
        { 40, QStringLiteral("BAIXA DE TÍTULO PROTESTADO") },
        { 41, QStringLiteral("LIQUIDAÇÃO DE TÍTULO BAIXADO") },
        { 42, QStringLiteral("TÍTULO RETIRADO DO CARTÓRIO") },
        { 43, QStringLiteral("DESPESA DE CARTÓRIO") },
        { 51, QStringLiteral("VALOR DO TÍTULO ALTERADO") },
    };
    // Handing out a reference avoids copying the table and is valid only because the table is
    // static; with an ordinary local the caller would hold a dangling reference.
    return textos;
}

// One occurrence of bank 237 with the reasons that belong to it. The table below fills it by
// position, text first and reasons second, so the order of the fields cannot be changed alone. A
// default-constructed one has both fields empty, which is what the lookup of an unknown occurrence
// relies on.
struct Bradesco {
    // The words (SEM MOTIVO) that end some of these texts are printed as they stand; the lookups
    // do not test them.
    QString texto;
    // Keyed by the reason as a number, so "04" in the file is 4 here. It is empty for occurrences
    // listed without reasons, such as 11 or 33, and any reason looked up under those gives an
    // empty text.
    QHash<int, QString> motivos;
};

// Occurrence words of bank 237, each with its own reasons. A number may mean something else at the
// other bank: 21 is ACERTO DO CONTROLE DO PARTICIPANTE here and TRANSFERÊNCIA DE CEDENTE at bank
// 422, and 17 has an entry only here. Neither table can therefore stand in for the other or serve
// as its fallback.
const QHash<int, Bradesco>& ocorrenciasBradesco()
{
    // Reasons are nested because their numbers mean nothing without the occurrence. Reason 15 is
    // TITULO PAGO COM CHEQUE under 6, TITULO EXCLUIDO under 10 and CARTEIRA/AGENCIA/CONTA/NOSSO
    // NUMERO INVALIDOS under 27, so a flat list of reasons would mix them up. Reason 0 is an
    // ordinary key where it is listed: under 6 it is TITULO PAGO COM DINHEIRO, while under 3 it
    // has no entry and gives an empty text. Texts shared by several occurrences are repeated under
    // each, so a change of wording has to be made in every one.
    static const QHash<int, Bradesco> textos {
        { 0, { QStringLiteral("SEM MOTIVO"), {} } },
        { 2,
            { QStringLiteral("ENTRADA CONFIRMADA"),
                { { 0, QStringLiteral("OCORRENCIA ACEITA") }, { 1, QStringLiteral("CODIGO DO BANCO INVALIDO") },
                    { 17, QStringLiteral("DATA DE VENCIMENTO ANTERIOR A DATA DE EMISSAO") },
                    { 21, QStringLiteral("ESPECIE DO TITULO INVALIDO") },
                    { 24, QStringLiteral("DATA DA EMISSAO INVALIDA") },
                    { 38, QStringLiteral("PRAZO PARA PROTESTO INVALIDO") },
                    { 39, QStringLiteral("PEDIDO PARA PROTESTO NAO PERMITIDO PARA TITULO") },
                    { 43, QStringLiteral("PRAZO PARA BAIXA E DEVOLUCAO INVALIDO") },
                    { 45, QStringLiteral("NOME DO SACADO INVALIDO") },
                    { 46, QStringLiteral("TIPO/NUM. DE INSCRICAO DO SACADO INVALIDOS") },
                    { 47, QStringLiteral("ENDERECO DO SACADO NAO INFORMADO") }, { 48, QStringLiteral("CEP IRREGULAR") },
                    { 50, QStringLiteral("CEP REFERENTE A BANCO CORRESPONDENTE") },
                    { 53, QStringLiteral("Nº DE INSCRICAO DO SACADOR/AVALISTA INVALIDOS (CPF/CNPJ)") },
                    { 54, QStringLiteral("SACADOR/AVALISTA NAO INFORMADO") },
                    { 67, QStringLiteral("DEBITO AUTOMATICO AGENDADO") },
                    { 68, QStringLiteral("DEBITO NAO AGENDADO - ERRO NOS DADOS DE REMESSA") },
                    { 69, QStringLiteral("DEBITO NAO AGENDADO - SACADO NAO CONSTA NO CADASTRO DE AUTORIZANTE") },
                    { 70, QStringLiteral("DEBITO NAO AGENDADO - CEDENTE NAO AUTORIZADO PELO SACADO") },
                    { 71,
                        QStringLiteral("DEBITO NAO AGENDADO - CEDENTE NAO PARTICIPA DA MODALIDADE DE DEB.AUTOMATICO") },
                    { 72, QStringLiteral("DEBITO NAO AGENDADO - CODIGO DE MOEDA DIFERENTE DE R$") },
                    { 73, QStringLiteral("DEBITO NAO AGENDADO - DATA DE VENCIMENTO INVALIDA") },
                    { 75,
                        QStringLiteral(
                            "DEBITO NAO AGENDADO - TIPO DO NUMERO DE INSCRICAO DO SACADO DEBITADO INVALIDO") },
                    { 86, QStringLiteral("SEU NUMERO DO DOCUMENTO INVALIDO") } } } },
        { 3,
            { QStringLiteral("ENTRADA REJEITADA"),
                { { 2, QStringLiteral("CODIGO DO REGISTRO DETALHE INVALIDO") },
                    { 3, QStringLiteral("CODIGO DA OCORRENCIA INVALIDA") },
                    { 4, QStringLiteral("CODIGO DE OCORRENCIA NAO PERMITIDA PARA A CARTEIRA") },
                    { 5, QStringLiteral("CODIGO DE OCORRENCIA NAO NUMERICO") },
                    { 7, QStringLiteral("AGENCIA/CONTA/DIGITO - |INVALIDO") },
                    { 8, QStringLiteral("NOSSO NUMERO INVALIDO") }, { 9, QStringLiteral("NOSSO NUMERO DUPLICADO") },
                    { 10, QStringLiteral("CARTEIRA INVALIDA") }, { 16, QStringLiteral("DATA DE VENCIMENTO INVALIDA") },
                    { 18, QStringLiteral("VENCIMENTO FORA DO PRAZO DE OPERACAO") },
                    { 20, QStringLiteral("VALOR DO TITULO INVALIDO") },
                    { 21, QStringLiteral("ESPECIE DO TITULO INVALIDA") },
                    { 22, QStringLiteral("ESPECIE NAO PERMITIDA PARA A CARTEIRA") },
                    { 24, QStringLiteral("DATA DE EMISSAO INVALIDA") },
                    { 38, QStringLiteral("PRAZO PARA PROTESTO INVALIDO") },
                    { 44, QStringLiteral("AGENCIA CEDENTE NAO PREVISTA") },
                    { 50, QStringLiteral("CEP IRREGULAR - BANCO CORRESPONDENTE") },
                    { 63, QStringLiteral("ENTRADA PARA TITULO JA CADASTRADO") },
                    { 68, QStringLiteral("DEBITO NAO AGENDADO - ERRO NOS DADOS DE REMESSA") },
                    { 69, QStringLiteral("DEBITO NAO AGENDADO - SACADO NAO CONSTA NO CADASTRO DE AUTORIZANTE") },
                    { 70, QStringLiteral("DEBITO NAO AGENDADO - CEDENTE NAO AUTORIZADO PELO SACADO") },
                    { 71, QStringLiteral("DEBITO NAO AGENDADO - CEDENTE NAO PARTICIPA DO DEBITO AUTOMATICO") },
                    { 72, QStringLiteral("DEBITO NAO AGENDADO - CODIGO DE MOEDA DIFERENTE DE R$") },
                    { 73, QStringLiteral("DEBITO NAO AGENDADO - DATA DE VENCIMENTO INVALIDA") },
                    { 74, QStringLiteral("DEBITO NAO AGENDADO - CONFORME SEU PEDIDO, TITULO NAO REGISTRADO") },
                    { 75,
                        QStringLiteral(
                            "DEBITO NAO AGENDADO – TIPO DE NUMERO DE INSCRICAO DO DEBITADO INVALIDO") } } } },
        { 6,
            { QStringLiteral("LIQUIDACAO NORMAL"),
                { { 0, QStringLiteral("TITULO PAGO COM DINHEIRO") },
                    { 15, QStringLiteral("TITULO PAGO COM CHEQUE") } } } },
        { 9,
            { QStringLiteral("BAIXADO AUTOMAT. VIA ARQUIVO"),
                { { 10, QStringLiteral("BAIXA COMANDADA PELO CLIENTE") } } } },
        { 10,
            { QStringLiteral("BAIXADO CONFORME INSTRUCOES DA AGENCIA"),
                { { 0, QStringLiteral("BAIXADO CONFORME INSTRUCOES DA AGENCIA") },
                    { 14, QStringLiteral("TITULO PROTESTADO") }, { 15, QStringLiteral("TITULO EXCLUIDO") },
                    { 16, QStringLiteral("TITULO BAIXADO PELO BANCO POR DECURSO PRAZO") },
                    { 20, QStringLiteral("TITULO BAIXADO E TRANSFERIDO PARA DESCONTO") } } } },
        { 11, { QStringLiteral("EM SER - ARQUIVO DE TITULOS PENDENTES (SEM MOTIVO)"), {} } },
        { 12, { QStringLiteral("ABATIMENTO CONCEDIDO (SEM MOTIVO)"), {} } },
        { 13, { QStringLiteral("ABATIMENTO CANCELADO (SEM MOTIVO)"), {} } },
        { 14, { QStringLiteral("VENCIMENTO ALTERADO (SEM MOTIVO)"), {} } },
        { 15,
            { QStringLiteral("LIQUIDACAO EM CARTORIO (SEM MOTIVO)"),
                { { 0, QStringLiteral("TITULO PAGO COM DINHEIRO") },
                    { 15, QStringLiteral("TITULO PAGO COM CHEQUE") } } } },
        { 16, { QStringLiteral("TITULO PAGO EM CHEQUE – VINCULADO"), {} } },
        { 17,
            { QStringLiteral("LIQUIDACAO APOS BAIXA OU TITULO NAO REGISTRADO (SEM MOTIVO)"),
                { { 0, QStringLiteral("TITULO PAGO COM DINHEIRO") },
                    { 15, QStringLiteral("TITULO PAGO COM CHEQUE") } } } },
        { 18, { QStringLiteral("ACERTO DE DEPOSITARIA (SEM MOTIVO)"), {} } },
        { 19, { QStringLiteral("CONFIRMACAO RECEB. INST. DE PROTESTO"), {} } },
        { 20, { QStringLiteral("CONFIRMACAO RECEBIMENTO INSTRUCAO SUSTACAO DE PROTESTO (SEM MOTIVO)"), {} } },
        { 21, { QStringLiteral("ACERTO DO CONTROLE DO PARTICIPANTE (SEM MOTIVO)"), {} } },
        { 22, { QStringLiteral("TITULO COM PAGAMENTO CANCELADO"), {} } },
        { 23, { QStringLiteral("ENTRADA DO TITULO EM CARTORIO (SEM MOTIVO)"), {} } },
        { 24, { QStringLiteral("ENTRADA REJEITADA POR CEP IRREGULAR"), { { 48, QStringLiteral("CEP INVALIDO") } } } },
        { 27,
            { QStringLiteral("BAIXA REJEITADA"),
                { { 4, QStringLiteral("CODIGO DE OCORRENCIA NAO PERMITIDO PARA A CARTEIRA") },
                    { 7, QStringLiteral("AGENCIA/CONTA/DIGITO INVALIDOS") },
                    { 8, QStringLiteral("NOSSO NUMERO INVALIDO") }, { 10, QStringLiteral("CARTEIRA INVALIDA") },
                    { 15, QStringLiteral("CARTEIRA/AGENCIA/CONTA/NOSSO NUMERO INVALIDOS") },
                    { 40, QStringLiteral("TITULO COM ORDEM DE PROTESTO EMITIDO") },
                    { 42, QStringLiteral("CODIGO PARA BAIXA/DEVOLUCAO VIA TELEBRADESCO INVALIDO") },
                    { 60, QStringLiteral("MOVIMENTO PARA TITULO NAO CADASTRADO") },
                    { 77, QStringLiteral("TRANSFERENCIA PARA DESCONTO NAO PERMITIDO PARA A CARTEIRA") },
                    { 85, QStringLiteral("TITULO COM PAGAMENTO VINCULADO") } } } },
        { 28,
            { QStringLiteral("DEBITO DE TARIFAS/CUSTAS"),
                { { 3, QStringLiteral("TARIFA DE SUSTACAO") }, { 4, QStringLiteral("TARIFA DE PROTESTO") },
                    { 8, QStringLiteral("CUSTAS DE PROTESTO") } } } },
        { 30,
            { QStringLiteral("ALTERACAO DE OUTROS DADOS REJEITADOS"),
                { { 1, QStringLiteral("CODIGO DO BANCO INVALIDO") },
                    { 4, QStringLiteral("CODIGO DE OCORRENCIA NAO PERMITIDO PARA A CARTEIRA") },
                    { 5, QStringLiteral("CODIGO DA OCORRENCIA NAO NUMERICO") },
                    { 8, QStringLiteral("NOSSO NUMERO INVALIDO") },
                    { 15, QStringLiteral("CARACTERISTICA DA COBRANCA IMCOPATIVEL") },
                    { 16, QStringLiteral("DATA DE VENCIMENTO INVALIDO") },
                    { 17, QStringLiteral("DATA DE VENCIMENTO ANTERIOR A DATA DE EMISSAO") },
                    { 18, QStringLiteral("VENCIMENTO FORA DO PRAZO DE OPERACAO") },
                    { 24, QStringLiteral("DATA DE EMISSAO INVALIDA") },
                    { 29, QStringLiteral("VALOR DO DESCONTO MAIOR/IGUAL AO VALOR DO TITULO") },
                    { 30, QStringLiteral("DESCONTO A CONCEDER NAO CONFERE") },
                    { 31, QStringLiteral("CONCESSAO DE DESCONTO JA EXISTENTE ( DESCONTO ANTERIOR )") },
                    { 33, QStringLiteral("VALOR DO ABATIMENTO INVALIDO") },
                    { 34, QStringLiteral("VALOR DO ABATIMENTO MAIOR/IGUAL AO VALOR DO TITULO") },
                    { 38, QStringLiteral("PRAZO PARA PROTESTO INVALIDO") },
                    { 39, QStringLiteral("PEDIDO DE PROTESTO NAO PERMITIDO PARA O TITULO") },
                    { 40, QStringLiteral("TITULO COM ORDEM DE PROTESTO EMITIDO") },
                    { 42, QStringLiteral("CODIGO PARA BAIXA/DEVOLUCAO INVALIDO") },
                    { 60, QStringLiteral("MOVIMENTO PARA TITULO NAO CADASTRADO") },
                    { 85, QStringLiteral("TITULO COM PAGAMENTO VINCULADO") } } } },
        { 32,
            { QStringLiteral("INSTRUCAO REJEITADA"),
                { { 1, QStringLiteral("CODIGO DO BANCO INVALIDO") },
                    { 2, QStringLiteral("CODIGO DO REGISTRO DETALHE INVALIDO") },
                    { 4, QStringLiteral("CODIGO DE OCORRENCIA NAO PERMITIDO PARA A CARTEIRA") },
                    { 5, QStringLiteral("CODIGO DE OCORRENCIA NAO NUMERICO") },
                    { 7, QStringLiteral("AGENCIA/CONTA/DIGITO INVALIDOS") },
                    { 8, QStringLiteral("NOSSO NUMERO INVALIDO") }, { 10, QStringLiteral("CARTEIRA INVALIDA") },
                    { 15, QStringLiteral("CARACTERISTICAS DA COBRANCA INCOMPATIVEIS") },
                    { 16, QStringLiteral("DATA DE VENCIMENTO INVALIDA") },
                    { 17, QStringLiteral("DATA DE VENCIMENTO ANTERIOR A DATA DE EMISSAO") },
                    { 18, QStringLiteral("VENCIMENTO FORA DO PRAZO DE OPERACAO") },
                    { 20, QStringLiteral("VALOR DO TITULO INVALIDO") },
                    { 21, QStringLiteral("ESPECIE DO TITULO INVALIDA") },
                    { 22, QStringLiteral("ESPECIE NAO PERMITIDA PARA A CARTEIRA") },
                    { 24, QStringLiteral("DATA DE EMISSAO INVALIDA") },
                    { 28, QStringLiteral("CODIGO DE DESCONTO VIA TELEBRADESCO INVALIDO") },
                    { 29, QStringLiteral("VALOR DO DESCONTO MAIOR/IGUAL AO VALOR DO TITULO") },
                    { 30, QStringLiteral("DESCONTO A CONCEDER NAO CONFERE") },
                    { 31, QStringLiteral("CONCESSAO DE DESCONTO - JA EXISTE DESCONTO ANTERIOR") },
                    { 33, QStringLiteral("VALOR DO ABATIMENTO INVALIDO") },
                    { 34, QStringLiteral("VALOR DO ABATIMENTO MAIOR/IGUAL AO VALOR DO TITULO") },
                    { 36, QStringLiteral("CONCESSAO ABATIMENTO - JA EXISTE ABATIMENTO ANTERIOR") },
                    { 38, QStringLiteral("PRAZO PARA PROTESTO INVALIDO") },
                    { 39, QStringLiteral("PEDIDO DE PROTESTO NAO PERMITIDO PARA O TITULO") },
                    { 40, QStringLiteral("TITULO COM ORDEM DE PROTESTO EMITIDO") },
                    { 41, QStringLiteral("PEDIDO CANCELAMENTO/SUSTACAO PARA TITULO SEM INSTRUCAO DE PROTESTO") },
                    { 42, QStringLiteral("CODIGO PARA BAIXA/DEVOLUCAO INVALIDO") },
                    { 45, QStringLiteral("NOME DO SACADO NAO INFORMADO") },
                    { 46, QStringLiteral("TIPO/NUMERO DE INSCRICAO DO SACADO INVALIDOS") },
                    { 47, QStringLiteral("ENDERECO DO SACADO NAO INFORMADO") }, { 48, QStringLiteral("CEP INVALIDO") },
                    { 50, QStringLiteral("CEP REFERENTE A UM BANCO CORRESPONDENTE") },
                    { 53, QStringLiteral("TIPO DE INSCRICAO DO SACADOR AVALISTA INVALIDOS") },
                    { 60, QStringLiteral("MOVIMENTO PARA TITULO NAO CADASTRADO") },
                    { 85, QStringLiteral("TITULO COM PAGAMENTO VINCULADO") },
                    { 86, QStringLiteral("SEU NUMERO INVALIDO") } } } },
        { 33, { QStringLiteral("CONFIRMACAO PEDIDO ALTERACAO OUTROS DADOS (SEM MOTIVO)"), {} } },
        { 34, { QStringLiteral("RETIRADO DE CARTORIO E MANUTENCAO CARTEIRA (SEM MOTIVO)"), {} } },
        { 35,
            { QStringLiteral("DESAGENDAMENTO DO DEBITO AUTOMATICO"),
                { { 81, QStringLiteral("TENTATIVAS ESGOTADAS, BAIXADO") },
                    { 82, QStringLiteral("TENTATIVAS ESGOTADAS, PENDENTE") } } } },
        { 68, { QStringLiteral("ACERTO DOS DADOS DO RATEIO DE CREDITO"), {} } },
        { 69, { QStringLiteral("CANCELAMENTO DOS DADOS DO RATEIO"), {} } },
    };
    // Static like the other table, so the reference stays valid for the whole run and callers need
    // not keep a copy.
    return textos;
}

} // namespace

// Chooses the table by comparing the bank code exactly, then relies on QHash::value, which returns
// an empty string for a missing key and inserts nothing. For example, bank 237 with 9 gives
// BAIXADO AUTOMAT. VIA ARQUIVO, and bank 422 with 8 gives an empty text. Callers therefore need no
// check for unknown codes before printing.
QString Texto_Ocorrencia_Retorno(const QString& banco, int ocorrencia)
{
    if (banco == kBancoSafra)
        return ocorrenciasSafra().value(ocorrencia);
    // An occurrence missing from this table gives a default entry, so taking its text needs no
    // test of its own and yields an empty string.
    if (banco == kBancoBradesco)
        return ocorrenciasBradesco().value(ocorrencia).texto;
    // A bank code other than the two known ones is no error here; it ends as an empty text, the
    // same as an unknown occurrence.
    return {};
}

// Takes the occurrence as text, unlike the two lookups, and needs both digits: "06" is a
// liquidation, "6" is not. The codes accepted for each bank are those whose table text begins with
// LIQUIDA: 6, 15 and 17 for bank 237, and 6, 7, 15 and 41 for bank 422. Keep the two in step when
// a table changes.
bool Ocorrencia_Liquidacao(const QString& banco, const QString& ocorrencia)
{
    // Tested before the bank is looked at, so 06 counts as a liquidation whatever the bank code
    // says, even one that neither branch below knows.
    if (ocorrencia == kOcorrenciaLiquidacao)
        return true;
    // This branch always returns, so the codes of the other bank are not tried: "41" for bank 237
    // is false although it is a liquidation at bank 422. Code 16, TITULO PAGO EM CHEQUE –
    // VINCULADO, is not counted either.
    if (banco == kBancoBradesco)
        return ocorrencia == QLatin1String("15") || ocorrencia == QLatin1String("17");
    // Besides the settlement in a notary's office (15), this bank reports a partial payment (07)
    // and the payment of a slip already written off (41) as liquidations.
    if (banco == kBancoSafra)
        return ocorrencia == QLatin1String("07") || ocorrencia == QLatin1String("15")
            || ocorrencia == QLatin1String("41");
    // With an unknown bank, any occurrence other than 06 counts as not paid.
    return false;
}

// Needs the occurrence as well as the reason, since the reason number is only defined within its
// occurrence. An empty result means that there is nothing to print, and the report then leaves out
// the separator before the reason.
QString Texto_Motivo_Retorno(const QString& banco, int ocorrencia, int motivo)
{
    // The other bank's reasons are not read from its files.
    if (banco != kBancoBradesco)
        return {};
    // Two lookups in a row without a check between them: an unknown occurrence gives an entry with
    // an empty reason table, and the second lookup in that gives an empty string. For 35 and 81
    // the first step finds DESAGENDAMENTO DO DEBITO AUTOMATICO and the second TENTATIVAS
    // ESGOTADAS, BAIXADO; for 35 and 80 only the second step misses, and the result is empty.
    return ocorrenciasBradesco().value(ocorrencia).motivos.value(motivo);
}

} // namespace pellurix::retorno
