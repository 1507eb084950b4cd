#pragma once

#include "reports/finance/forms/tests/ApoioFinanceiros.h"
#include "shared/data/DadosCad.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

// A shop's quarter: 300 receivables over 40 clients (some without a client, a group, an order or a
// salesperson; received, open and overdue, cancelled) and 120 payables over 4 banks, all due from July to
// September 2025 so that the small fixture of 2026 stays out of their ranges. Every amount is made from the
// row's number, and the expected sums are added here in Decimal as the rows are written.
namespace pellurix::relatorios::teste {

struct SomasCarteira {
    Decimal valor, pago;
    void soma(const Decimal& v, const Decimal& p)
    {
        valor += v;
        pago += p;
    }
};

struct CarteiraEsperada {
    QMap<QDate, SomasCarteira> receberPorVencimento;
    SomasCarteira receber;
    QMap<QDate, SomasCarteira> pagarPorVencimento;
    SomasCarteira pagar;
    int quantidadeReceber = 0;
    int quantidadePagar = 0;
};

class BaseCarteiraFinanceira : public BaseFinanceiros {
protected:
    static constexpr int kReceberCarteira = 300;
    static constexpr int kPagarCarteira = 120;
    static constexpr int kClientesCarteira = 40;

    void SetUp() override
    {
        BaseFinanceiros::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({
            "insert into BANCOS (CODIGO, NOME) values ('003', 'BANCO TRES')",
            "insert into BANCOS (CODIGO, NOME) values ('004', 'BANCO QUATRO')",
            "insert into CCUSTOS (CODIGO, NOME) values (50, 'LOJA')",
            "insert into CCUSTOS (CODIGO, NOME) values (51, 'OFICINA')",
            "insert into FORNECE (CODIGO, NOME) values (50, 'FORNECEDOR CINQUENTA')",
            "insert into FORNECE (CODIGO, NOME) values (51, 'FORNECEDOR CINQUENTA E UM')",
            "insert into FORNECE (CODIGO, NOME) values (52, 'FORNECEDOR CINQUENTA E DOIS')",
            "insert into VEN_BASIC (CHAVE_TABELA, CODIGO_VENDEDOR, REF_ORCAM_NR) values (700, 1, 'ORC-700')",
            "insert into VEN_BASIC (CHAVE_TABELA, CODIGO_VENDEDOR, REF_ORCAM_NR) values (701, 30, 'ORC-701')",
            "insert into VEN_BASIC (CHAVE_TABELA, REF_ORCAM_NR) values (702, 'ORC-702')",
        });
        if (HasFatalFailure())
            return;
        carteiraClientes();
        carteiraReceber();
        carteiraPagar();
    }

    // Cents made from the row's number: 1,01 to 2.500,00, never a round figure for long.
    static Decimal valorCarteira(int n, int salto)
    {
        const int centavos = (n * salto) % 250000 + 101;
        return Decimal::fromUnidades(centavos, 2);
    }
    static QDate vencimentoCarteira(int n, int passo, int dias)
    {
        return QDate(2025, 7, 1).addDays((n % passo) * dias);
    }

    CarteiraEsperada esperado;

private:
    static void carteiraExecuta(QSqlQuery& q, const QVariantList& valores)
    {
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, valores[i]);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // Clients 201 to 240; every fifth has no group.
    void carteiraClientes()
    {
        QSqlQuery q(banco());
        q.prepare(QStringLiteral(
            "insert into CLIENTES (CODIGO_CLIENTE, CODIGO_GRUPO, NOME, NOME_FANTASIA) values (?, ?, ?, ?)"));
        for (int i = 1; i <= kClientesCarteira; ++i)
            carteiraExecuta(q,
                { 200 + i, i % 5 == 0 ? QVariant() : QVariant(i % 2 ? 10 : 20),
                    QStringLiteral("CLIENTE %1 LTDA").arg(200 + i), QStringLiteral("FANTASIA %1").arg(200 + i) });
    }

    // Every 4th received (a few cents less when n is not a multiple of 3), every 11th otherwise cancelled,
    // every 17th without a client, every 3rd without an order, every 13th of branch 2, every 6th without a
    // bank-slip number.
    void carteiraReceber()
    {
        QSqlQuery q(banco());
        q.prepare(QStringLiteral(
            "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, CHAVE_TABELA_VENDA, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR, SITUACAO, DATA_PAGAMENTO, VALOR_RECEBIDO, NOSSO_NUMERO, CODIGO_PORTADOR) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int n = 1; n <= kReceberCarteira; ++n) {
            const QDate vencimento = vencimentoCarteira(n, 45, 2);
            const Decimal valor = valorCarteira(n, 7919);
            const bool recebida = n % 4 == 0;
            const Decimal recebido = recebida ? valor - Decimal::fromUnidades(n % 3, 2) : Decimal();
            const QString situacao = recebida ? QStringLiteral("Q")
                : n % 11 == 0                 ? QStringLiteral("C")
                                              : QStringLiteral("A");
            carteiraExecuta(q,
                { QStringLiteral("R%1").arg(n, 4, 10, QLatin1Char('0')), 1000 + n,
                    n % 17 == 0 ? QVariant() : QVariant(201 + n % kClientesCarteira), n % 13 == 0 ? 2 : 1,
                    n % 3 == 0 ? QVariant() : QVariant(700 + (n / 3) % 3), vencimento.addDays(-30), vencimento,
                    valor.toString(), situacao, recebida ? QVariant(vencimento.addDays(3)) : QVariant(),
                    recebida ? QVariant(recebido.toString()) : QVariant(),
                    n % 6 == 0 ? QString() : QStringLiteral("NN%1").arg(n),
                    n % 2 ? QVariant(QStringLiteral("001")) : QVariant() });
            esperado.receberPorVencimento[vencimento].soma(valor, recebido);
            esperado.receber.soma(valor, recebido);
            ++esperado.quantidadeReceber;
        }
    }

    // Over banks 001 to 004; every 3rd paid, every 7th otherwise with a blank situation (counted as open).
    void carteiraPagar()
    {
        QSqlQuery q(banco());
        q.prepare(QStringLiteral(
            "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, TIPO_DOC, CODIGO_FORNECEDOR, FILIAL, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR, CCUSTO, NUMERO_BANCO, SITUACAO, DATA_PAGAMENTO, VALOR_PAGO, HISTORICO) "
            "values (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int m = 1; m <= kPagarCarteira; ++m) {
            const QDate vencimento = vencimentoCarteira(m, 30, 3);
            const Decimal valor = valorCarteira(m, 6311);
            const bool paga = m % 3 == 0;
            const Decimal pago = paga ? valor : Decimal();
            const QString situacao = paga ? QStringLiteral("Q") : m % 7 == 0 ? QString() : QStringLiteral("A");
            carteiraExecuta(q,
                { 1000 + m, QStringLiteral("P%1").arg(m, 4, 10, QLatin1Char('0')),
                    m % 5 ? QStringLiteral("D") : QStringLiteral("C"), 50 + m % 3, vencimento.addDays(-20), vencimento,
                    valor.toString(), 50 + m % 2, QStringLiteral("%1").arg(1 + m % 4, 3, 10, QLatin1Char('0')),
                    situacao, paga ? QVariant(vencimento) : QVariant(), paga ? QVariant(pago.toString()) : QVariant(),
                    QStringLiteral("COMPRA %1").arg(m) });
            esperado.pagarPorVencimento[vencimento].soma(valor, pago);
            esperado.pagar.soma(valor, pago);
            ++esperado.quantidadePagar;
        }
    }
};

} // namespace pellurix::relatorios::teste
