/*
 * Runs the day's closing report against a test database and checks both the balance it returns and
 * the text it lays on the pages. The tests insert their rows for 14/12/2026, call paginas, and
 * look lines up by a fragment with linhaCom or quantasCom. paginas turns the placed pieces into
 * strings such as "1:07|text", so a fragment can name a page and line as well as words. Rows and
 * settings must be in place before that call, since the report is built inside it.
 */
#include "finance/cash/RelatorioFechamentoCaixa.h"

#include "finance/cash/tests/CaixaTeste.h"
#include "shared/impressao/RelatorioTexto.h"

#include <QFile>
#include <gtest/gtest.h>

namespace pellurix::teste {
namespace {

using caixa::Imprime_Fechamento_Caixa;

// The report of 14/12/2026, branch 1, as the lines of its pages (pieces placed on a 66 x 80 grid, trailing
// blanks kept so that the columns show).
class FechamentoCaixa : public CaixaBase {
protected:
    void SetUp() override
    {
        CaixaBase::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so it has to be
        // asked about here before the database is used.
        if (HasFatalFailure())
            return;
        configurar("EXIBIR_FORMA_PAGTO_CARTEIRA", "N");
    }
    QStringList paginas(Decimal* resultado = nullptr)
    {
        RelatorioTexto relatorio;
        const Decimal r = Imprime_Fechamento_Caixa(relatorio, QDate(2026, 12, 14), 1);
        if (resultado)
            *resultado = r;
        // The function has to end the report it was given; one still open fails the test, though
        // its lines are still collected.
        EXPECT_FALSE(relatorio.aberto());
        QStringList linhas;
        int numero = 0;
        for (const QList<PecaTexto>& pagina : relatorio.paginas()) {
            ++numero;
            QStringList grade(66);
            for (const PecaTexto& p : pagina) {
                // Rows count from 1 in the pieces and from 0 in the list, so a piece's row must
                // lie between 1 and 66.
                QString& l = grade[p.linha - 1];
                // leftJustified pads a short line but does not cut a long one. A piece at column
                // 71 on a line of 60 characters starts after ten blanks; on a line already 71 long
                // it is appended and starts at column 72. The pieces of a line must therefore come
                // from left to right.
                l = l.leftJustified(p.coluna - 1, QLatin1Char(' ')) + p.texto;
            }
            // The line's text is filled in last, so that a percent sign and digit inside it are
            // not taken for a place marker by a later arg.
            for (int i = 0; i < grade.size(); ++i)
                linhas << QStringLiteral("%1:%2|%3").arg(numero).arg(i + 1, 2, 10, QLatin1Char('0')).arg(grade[i]);
        }
        return linhas;
    }
    // Searches the prefix as well as the text, and gives what follows the first bar of the first
    // match; later bars stay in. No match gives an empty string, the same result as a blank line.
    static QString linhaCom(const QStringList& linhas, const QString& trecho)
    {
        for (const QString& l : linhas)
            if (l.contains(trecho))
                return l.section(QLatin1Char('|'), 1);
        return {};
    }
    // Counts lines, not occurrences: a fragment standing twice on one line adds 1.
    static int quantasCom(const QStringList& linhas, const QString& trecho)
    {
        int n = 0;
        for (const QString& l : linhas)
            n += l.contains(trecho) ? 1 : 0;
        return n;
    }
};

TEST_F(FechamentoCaixa, DiaVazioComoOGabarito)
{
    // Different from the expected zero, so that the check below passes just when the report's own
    // result was copied in.
    Decimal resultado = Decimal(1);
    const QStringList linhas = paginas(&resultado);
    EXPECT_EQ(resultado, Decimal());
    QFile gabarito(QStringLiteral(PELLURIX_GABARITOS "/fechamento_caixa_vazio.txt"));
    ASSERT_TRUE(gabarito.open(QIODevice::ReadOnly)) << gabarito.fileName().toStdString();
    const QString esperado = QString::fromUtf8(gabarito.readAll());
    // With the variable set the file is rewritten from this run, but esperado was read before
    // that: the run that changes the file still compares with the old text. The file must exist
    // beforehand for the opening above to succeed.
    if (qEnvironmentVariableIsSet("GERAR_GABARITO")) {
        QFile novo(gabarito.fileName());
        ASSERT_TRUE(novo.open(QIODevice::WriteOnly));
        novo.write((linhas.join(u'\n') + u'\n').toUtf8());
    }
    EXPECT_EQ(linhas.join(u'\n') + u'\n', esperado);
    EXPECT_EQ(quantasCom(linhas, QStringLiteral("Informativo dos planos")), 0);
}

TEST_F(FechamentoCaixa, EntradasESaidasDaoAFaltaEMovimentosNasSecoes)
{
    executarSql({
        "INSERT INTO CONTAS (CONTA, NOME, TIPO, RECEITA, DESPESA) VALUES (9001, 'RECEITA', 'E', 'S', 'N')",
        "INSERT INTO CONTAS (CONTA, NOME, TIPO, RECEITA, DESPESA) VALUES (9002, 'DESPESA', 'S', 'N', 'S')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) VALUES (900001, '2026-12-14', 1, '01', 'LOJA', 9001, 'ALUGUEL RECEBIDO', 100, 'N')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) VALUES (900002, '2026-12-14', 1, '01', 'LOJA', 9002, 'LUZ', 100000, 'N')",
        "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, DATA_CAIXA, NUMERO_DOC, HISTORICO, DEBITO_CREDITO, VALOR, "
        "TIPO_LANCAMENTO) VALUES (900003, '2026-12-14', 'D1', 'DEPOSITO OUTRA FILIAL', 'C', 50, 'DD')",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, VALOR, DATA_EMISSAO, FILIAL) "
        "VALUES ('DIF-1', 900004, 0, 1, 7, '2026-12-14', 1)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, VALOR, DATA_EMISSAO, FILIAL) "
        "VALUES ('R-9', 900005, 0, 1, 3, '2026-12-14', 1)",
    });
    Decimal resultado;
    const QStringList linhas = paginas(&resultado);
    // 100,00 in; 100000,00 + 50,00 + 3,00 out.
    EXPECT_EQ(resultado, Decimal::fromString(u"-99953"));
    EXPECT_EQ(linhaCom(linhas, QStringLiteral("1.9)")),
        QStringLiteral("1.9)Outras receitas ND (Plan Contas) :ALUGUEL RECEBIDO           100,00"));
    // A value of nine characters shifts its line one column to the right.
    EXPECT_EQ(linhaCom(linhas, QStringLiteral("2.8)")).size(), 81);
    EXPECT_TRUE(linhaCom(linhas, QStringLiteral("2.8)")).endsWith(QStringLiteral(" 100000,00")));
    EXPECT_EQ(linhaCom(linhas, QStringLiteral("2.6)")),
        QStringLiteral("2.6)DEP Feito ND DIN ID:D1 HIST:DEPOSITO OUTRA FILIAL                      50,00"));
    EXPECT_EQ(linhaCom(linhas, QStringLiteral("2.6)")).size(), 80);
    // DIF-1, of 7,00, is left out of the lines and of the sum: counting it would make the result
    // -99960.
    EXPECT_EQ(quantasCom(linhas, QStringLiteral("DIF-1")), 0);
    EXPECT_EQ(quantasCom(linhas, QStringLiteral("CTA REC DOC:R-9")), 1);
    // The shortage is printed without its sign, and the surplus line is printed too, with zero.
    EXPECT_EQ(linhaCom(linhas, QStringLiteral("3.2)")),
        QStringLiteral("3.2) ### F a l t a   d e   c a i x a (-)              99953,00"));
    EXPECT_EQ(linhaCom(linhas, QStringLiteral("3.3)")),
        QStringLiteral("3.3) ### S o b r a   d e   c a i x a (+)                  0,00"));
}

// A restaurant table opened on the day and still open is no order of the day: its 200,00 comes in when it is paid.
TEST_F(FechamentoCaixa, MesaAindaAbertaNaoEntraNosPedidosDoDia)
{
    // The two orders differ in STATUS: 'Q' on the one of 12,00, no value on the one of 200,00.
    // Counting both would give 212.
    executarSql({
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO, STATUS, "
        "VENDA, CANCELADO, MESA, VR_TOTAL_LIQUIDO) VALUES (900010, 'PED', 'PED01-900010', 1, 1, '2026-12-14', 'Q', "
        "'S', 'N', '08', 12)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO, VENDA, "
        "CANCELADO, MESA, VR_TOTAL_LIQUIDO) VALUES (900011, 'PED', 'PED01-900011', 1, 1, '2026-12-14', 'S', 'N', "
        "'09', 200)",
    });
    Decimal resultado;
    const QStringList linhas = paginas(&resultado);
    EXPECT_EQ(quantasCom(linhas, QStringLiteral("PED01-900010")), 1);
    EXPECT_EQ(quantasCom(linhas, QStringLiteral("PED01-900011")), 0);
    EXPECT_EQ(resultado, Decimal(12));
}

// A payable paid in cash and with a client's cheque gives two lines (a transfer none); a cheque received and
// settled on the day is in 2.1 and 1.5; with carteira "S" a card receipt (form 7) leaves 1.8.
TEST_F(FechamentoCaixa, PagamentosChequesECarteira)
{
    executarSql({
        "INSERT INTO FORNECE (CODIGO, NOME) VALUES (900, 'FORNECEDOR')",
        "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, CODIGO_FORNECEDOR, HISTORICO, DATA_PAGAMENTO, FILIAL) VALUES "
        "(900, 'NF9', 900, 'MERCADORIA', '2026-12-14', 1)",
        "INSERT INTO DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM, TIPO_PAGTO, VALOR_PAGO) VALUES (900, 1, 'D', 20)",
        "INSERT INTO DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM, TIPO_PAGTO, VALOR_PAGO) VALUES (900, 2, 'P', 30)",
        "INSERT INTO DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM, TIPO_PAGTO, VALOR_PAGO) VALUES (900, 3, 'T', 40)",
        "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, VALOR_CHEQ, DATA_ENTRADA, BAIXA, FILIAL) VALUES "
        "(901, 1, 15, '2026-12-14', '2026-12-14', 1)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, VALOR, VALOR_RECEBIDO, "
        "DATA_PAGAMENTO, FORMA_PG, FILIAL) VALUES ('C-7', 902, 0, 1, 5, 5, '2026-12-14', 7, 1)",
    });
    QStringList linhas = paginas();
    EXPECT_EQ(quantasCom(linhas, QStringLiteral("CTA PAG QT ND CAR DOC:NF9")), 2);
    EXPECT_EQ(quantasCom(linhas, QStringLiteral("2.1)CH PRE ID:901")), 1);
    EXPECT_EQ(quantasCom(linhas, QStringLiteral("1.5)BX(QT) ND CH PRE ID:901")), 1);
    EXPECT_EQ(quantasCom(linhas, QStringLiteral("CTA REC DOC:C-7")), 1);
    configurar("EXIBIR_FORMA_PAGTO_CARTEIRA", "S");
    // The same rows are printed again, so the setting alone explains why the line of C-7 goes
    // away.
    linhas = paginas();
    EXPECT_EQ(quantasCom(linhas, QStringLiteral("CTA REC DOC:C-7")), 0);
}

// Forty-five settled post-dated cheques: their lines reach line 64 and go on on page 2 after its header.
TEST_F(FechamentoCaixa, QuebraDePaginaComCabecalho)
{
    for (int i = 1; i <= 45; ++i) {
        QSqlQuery q(banco());
        q.prepare(QStringLiteral("INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, VALOR_CHEQ, BAIXA, FILIAL) "
                                 "VALUES (?, 1, 10, '2026-12-14', 1)"));
        q.addBindValue(900000 + i);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    const QStringList linhas = paginas();
    EXPECT_TRUE(linhaCom(linhas, QStringLiteral("2:05|")).endsWith(QStringLiteral(" Pagina : 002")))
        << linhaCom(linhas, QStringLiteral("2:05|")).toStdString();
    EXPECT_EQ(linhaCom(linhas, QStringLiteral("1:64|")), QString());
    EXPECT_TRUE(linhaCom(linhas, QStringLiteral("2:08|")).startsWith(QStringLiteral("1.5)BX(QT) ND CH PRE ID:")));
    // The sum runs on over the page break: 45 x 10,00, not just the part printed on page 2.
    EXPECT_EQ(linhaCom(linhas, QStringLiteral("Sub Total (Cheque(s) pre-datado)..")).section(u':', 1).trimmed(),
        QStringLiteral("450,00"));
}

} // namespace
} // namespace pellurix::teste
