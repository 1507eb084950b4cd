#include "platform/Relogio.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"

#include <QSqlQuery>

// Rows of the office's money as earlier versions of the program wrote them, before the rules that now name what they
// left implicit: receivables settled together by one post-dated cheque before batches were numbered (the cheque's key
// on every row, no batch number), a slip printed with its nosso número while the receivable still named no bank, and a
// partial settlement that names its balance by the start of its number only. Written through SQL as those versions
// wrote them, for the database of a shop that upgraded; the walk's roads then settle, cancel and return them.
namespace pellurix::passeio {

namespace {

// Numbers the rows take (no document of the walk is numbered so).
constexpr auto kLoteComCheque = "ANT-LC/%1";
constexpr auto kBoletoImpresso = "ANT-BL/1";
constexpr auto kParcial = "P000123/01";
constexpr auto kInicioDoSaldo = "DIF0123";
constexpr auto kSaldo = "DIF0123/02";
// As the print stored it: without its zeros, the check digit after the hyphen.
constexpr auto kNossoNumeroImpresso = "90001-0";

struct Dia {
    QDate data;
    bool proprio = false; // a register day of their own, written with them
};

// The day the rows were settled. A shop that upgraded during a working day had its register day open (LOJA, shift
// 01): they are of that day, and its closing counts them. Otherwise they are of a day of their own before every
// register day, closed with its money taken to the safe (the carry of the days after it stays 0).
Dia diaDasBaixas()
{
    QSqlQuery aberto = Executa_Select(QStringLiteral("SELECT FIRST 1 DATA FROM AB_CAIX WHERE FILIAL = 1 AND SITUACAO = "
                                                     "'A' AND TURNO = '01' AND DEPARTAMENTO = 'LOJA' ORDER BY DATA"));
    if (aberto.next())
        return { aberto.value(0).toDate(), false };
    QSqlQuery primeiro = Executa_Select(QStringLiteral("SELECT MIN(DATA) FROM AB_CAIX"));
    const QDate antes
        = primeiro.next() && !primeiro.value(0).isNull() ? primeiro.value(0).toDate() : plataforma::hoje();
    return { antes.addDays(-30), true };
}

void inserir(TDescTransacao& t, const QString& sql, const QVariantList& valores)
{
    Executa_SQL_Comando(sql, t, valores);
}

qint64 ordemNova()
{
    return Proxima_Chave_Generator(
        QStringLiteral("GEN_DUP_REC_ORDEM"), QStringLiteral("DUP_REC"), QStringLiteral("ORDEM"));
}

// A receivable as the earlier versions wrote it: no register day, no batch, no balance's key.
void receber(TDescTransacao& t, const QString& numero, int cliente, const QDate& dia, const Decimal& valor,
    const QVariantList& baixa)
{
    const QString colunas = QStringLiteral("NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, FILIAL, "
                                           "HISTORICO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, VR_NF, MEIO_PGTO, "
                                           "CODIGO_PORTADOR, IMPRESSO, FATURADO");
    const QVariantList valores { numero, ordemNova(), 0, cliente, 1, QStringLiteral("VERSAO ANTERIOR"),
        dia.addDays(-30), dia.addDays(10), QVariant::fromValue(valor), QVariant::fromValue(valor), 8,
        QStringLiteral("999"), QStringLiteral("N"), QStringLiteral("N") };
    if (baixa.isEmpty()) {
        inserir(t,
            QStringLiteral("INSERT INTO DUP_REC (%1, SITUACAO, VALOR_RECEBIDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, 'A', 0)")
                .arg(colunas),
            valores);
        return;
    }
    // SITUACAO, DATA_PAGAMENTO, VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS, FORMA_PG, NUMERO_LCTO_CHEQ_PRE, DIF_GERADA
    inserir(t,
        QStringLiteral("INSERT INTO DUP_REC (%1, SITUACAO, DATA_PAGAMENTO, VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS, "
                       "FORMA_PG, NUMERO_LCTO_CHEQ_PRE, DIF_GERADA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "'Q', ?, ?, 0, 0, ?, ?, ?)")
            .arg(colunas),
        valores + baixa);
}

} // namespace

QStringList prepararLinhasAntigasDoFinanceiro()
{
    // A client of the shop's own (the consumer of counter sales, 1, when it has none yet).
    const QVariant cliente = Consulta_Valor_SQL(QStringLiteral(
        "SELECT COALESCE(MIN(IIF(CODIGO_CLIENTE > 1, CODIGO_CLIENTE, NULL)), MIN(CODIGO_CLIENTE)) FROM CLIENTES"));
    if (cliente.isNull() || cliente.toString().isEmpty())
        return { QStringLiteral("nenhum cliente para as linhas antigas do financeiro") };
    try {
        UnidadeDeTrabalho unidade;
        const Dia dia = diaDasBaixas();
        const QVariant nula(QMetaType(QMetaType::QString));

        // Three receivables of 100,00 settled together by one post-dated cheque of 300,00, still with the shop.
        const qint64 cheque = Proxima_Chave_Generator(
            QStringLiteral("GEN_CHEQ_PRE_CHAVE"), QStringLiteral("CHEQ_PRE"), QStringLiteral("CHAVE_CHEQ_PRE"));
        inserir(unidade,
            QStringLiteral(
                "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, FILIAL, NUMERO_BANCO, AGENCIA, CONTA, "
                "NUMERO_CHEQ, EMITENTE, FONE1, VALOR_CHEQ, DATA_ENTRADA, DATA_DEPOSITO, SITUACAO, OBS) VALUES "
                "(?, ?, 1, '237', '0401', '778899', '000310', 'CLIENTE DA VERSAO ANTERIOR', '(61)3333-0000', "
                "300, ?, ?, 'A', ?)"),
            { cheque, cliente, dia.data, dia.data.addDays(30),
                QStringLiteral("CTA A REC DOC NR.:") + QString::fromLatin1(kLoteComCheque).arg(1) });
        for (int i = 1; i <= 3; ++i)
            receber(unidade, QString::fromLatin1(kLoteComCheque).arg(i), cliente.toInt(), dia.data, Decimal(100),
                { dia.data, QVariant::fromValue(Decimal(100)), 2, QString::number(cheque), nula });

        // A slip printed by the bank's layout before a receivable named its bank: the nosso número, bearer "999".
        receber(
            unidade, QLatin1String(kBoletoImpresso), cliente.toInt(), dia.data, Decimal::fromUnidades(15037, 2), {});
        inserir(unidade, QStringLiteral("UPDATE DUP_REC SET NOSSO_NUMERO = ?, IMPRESSO = 'S' WHERE NUMERO_DUPLIC = ?"),
            { QLatin1String(kNossoNumeroImpresso), QLatin1String(kBoletoImpresso) });

        // 120,00 of 200,00 received in cash, the balance of 80,00 named by the start of its number.
        receber(unidade, QLatin1String(kParcial), cliente.toInt(), dia.data, Decimal(200),
            { dia.data, QVariant::fromValue(Decimal(120)), 1, nula, QLatin1String(kInicioDoSaldo) });
        receber(unidade, QLatin1String(kSaldo), cliente.toInt(), dia.data, Decimal(80), {});

        if (dia.proprio) {
            inserir(unidade,
                QStringLiteral("INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, ?, '01', "
                               "'LOJA', 'F')"),
                { dia.data });
            const struct {
                int conta;
                const char* historico;
                int valor;
            } caixa[] = { { -17, "SALDO ANTERIOR", 0 }, { -11, "SANGRIA", 420 }, { -16, "SALDO DE CAIXA", 0 } };
            for (const auto& l : caixa)
                inserir(unidade,
                    QStringLiteral("INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, "
                                   "HISTORICO, VALOR, EXTRA_CAIXA) VALUES (?, ?, 1, '01', 'LOJA', ?, ?, ?, 'N')"),
                    { Proxima_Chave_Caixa(), dia.data, l.conta, QString::fromLatin1(l.historico), l.valor });
        }
        unidade.commit();
    } catch (const std::exception& erro) {
        return { QStringLiteral("linhas antigas do financeiro não gravadas: ") + textoDoErro(erro) };
    }
    return {};
}

} // namespace pellurix::passeio
