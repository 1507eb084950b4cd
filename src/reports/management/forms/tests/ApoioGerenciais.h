/*
 * Gives the management report tests a filled database, a stopped clock, a known printer and an
 * output that records instead of printing. SetUp builds these on top of BancoTeste, a test then
 * runs a report or a screen, and what was sent out is read back from saidas. The static helpers
 * read the same amounts by separate SQL, add up report columns and turn a text page into plain
 * lines for comparison. Clock, session, printers and output are shared by the whole process, so
 * TearDown must put back what SetUp replaced, apart from the session fields.
 */
#pragma once

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "reports/frame/LinhasRelatorio.h"
#include "reports/management/forms/LayoutsGerenciais.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/impressao/RelatorioTexto.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/TextoPdf.h"
#include "testsupport/janelas/SaidaRelatorioGravada.h"

#include <QDateTime>
#include <QStandardPaths>

// One year of one shop for the management reports (today is 20/04/2026): March 2026 gives the balance's
// figures on branch 1 (credits 200, debits 55, result 145), with a sale, a cash entry and a bank movement of
// branch 2 and entries of February around it; sales from August 2025 on and cash entries of accounts 10, 11,
// 12 and 20 feed the cash flow from 11/2025 to 04/2026; cheques, card batches, vouchers and payables the
// budget forecast.
namespace pellurix::relatorios::teste {

using ::pellurix::teste::d;
using ::pellurix::teste::t;
using ::pellurix::teste::textoDoPdf;
using ::pellurix::teste::valorSql;

// Base of the suites for these reports. The rows are inserted anew for a test, so a test may add
// its own on top, as long as its keys do not clash with those used here.
class BaseGerenciais : public BancoTeste {
protected:
    // The order matters: the database comes first, then clock and session, which screens read for
    // their defaults, then layouts and outputs, and the rows last.
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure inside the base SetUp only leaves that function, so it has to be asked
        // for here; going on would run the inserts on a database that was not prepared. The test
        // body is skipped in that case, but TearDown still runs.
        if (HasFatalFailure())
            return;
        // Default dates are computed from this day: the balance opens at 21/03/2026, thirty days
        // earlier, and the cash flow ends at 04/2026. Moving it shifts both and breaks the
        // expected texts.
        plataforma::fixarRelogio(QDateTime(QDate(2026, 4, 20), QTime(9, 0)));
        // The trailing slash is part of the value, because arquivoMatriz joins the rest of the
        // path straight onto it.
        sessao().sPastaSistema = pasta() + QLatin1Char('/');
        sessao().iCodigoUsuario = 1;
        // Branch 1 is what the screens propose as their first branch; branch 2, inserted below,
        // exists to show that a range of 1 to 1 leaves its rows out.
        sessao().iCodigoFilial = 1;
        registrarLayoutsGerenciais();
        definirFonteImpressoras(std::make_unique<::pellurix::teste::ImpressoraHpLaser>());
        impressorasEmUso() = {};
        // The recorder writes into saidas of this fixture, so it must be removed before the
        // fixture is destroyed.
        definirSaidaRelatorioGrafico(std::make_unique<::pellurix::teste::SaidaRelatorioGravada>(saidas));
        // March on branch 1 adds up by hand. Profit is 25 + 15 = 40 and services are 2 x 5 + 1 x
        // 30 = 40; cash brings 60 + 40 = 100 and the bank 50, so credits are 230. Debits are 30 in
        // cash, 5 at the bank and 20 for payable 77, so 55. Bank movement 3 carries that payable's
        // number and must not count a second time. Rows dated in February and rows of branch 2 lie
        // just outside these sums; changing an amount means recomputing the expected values in the
        // tests.
        executarSql({
            "insert into FILIAIS (CODIGO, NOME, APELIDO, ATIVA) values (2, 'FILIAL DOIS', 'LOJA DOIS', 'S')",
            "insert into CONTAS (CONTA, NOME, TIPO, DESPESA, RECEITA) values (10, 'VENDAS BALCAO EXTRA', 'E', 'N', 'S')",
            "insert into CONTAS (CONTA, NOME, TIPO, DESPESA, RECEITA) values (11, 'ALUGUEL RECEBIDO', 'E', 'N', 'S')",
            "insert into CONTAS (CONTA, NOME, TIPO, DESPESA, RECEITA) values (12, 'JUROS RECEBIDOS', 'E', 'N', 'S')",
            "insert into CONTAS (CONTA, NOME, TIPO, DESPESA, RECEITA) values (20, 'ENERGIA', 'S', 'S', 'N')",
            "insert into CONTAS (CONTA, NOME, TIPO, DESPESA, RECEITA) values (21, 'FORNECEDORES', 'S', 'S', 'N')",
            "insert into GR_PROD (CODIGO, NOME) values (2, 'ELETRONICOS')",
            "insert into PRODUTOS (CODIGO, NOME, CODIGO_GRUPO) values ('P-ELETRO', 'RADIO', 2)",
            "insert into CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO) values ('2222', 2, '999')",
            // March 2026: product sales of two groups, a finished and an unfinished service order.
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, STATUS, VENDA, VR_TOTAL_LIQUIDO) "
            "values (1001, 'PED', 1, '2026-03-05', 'A', 'S', 160.00)",
            "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO, LUCRO) "
            "values (1001, 1, 'P-ELETRO', 1, 100.00, 25.00)",
            "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO, LUCRO) "
            "values (1001, 2, '000000002.75', 2, 60.00, 15.00)",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, STATUS, VENDA, VR_TOTAL_LIQUIDO) "
            "values (1002, 'PED', 1, '2026-03-06', 'F', 'S', 10.00)",
            "insert into VEN_SERV (CHAVE_TABELA, ORDEM, CODIGO_SERVICO, QTDE, VALOR_UNITARIO) values (1002, 1, 1, 2, 5.00)",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, STATUS, VENDA, VR_TOTAL_LIQUIDO) "
            "values (1003, 'PED', 1, '2026-03-07', 'A', 'S', 30.00)",
            "insert into VEN_SERV (CHAVE_TABELA, ORDEM, CODIGO_SERVICO, QTDE, VALOR_UNITARIO) values (1003, 1, 1, 1, 30.00)",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, STATUS, VENDA, VR_TOTAL_LIQUIDO) "
            "values (1004, 'PED', 2, '2026-03-08', 'A', 'S', 999.00)",
            "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO, LUCRO) "
            "values (1004, 1, 'P-ELETRO', 1, 999.00, 99.00)",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, STATUS, VENDA, VR_TOTAL_LIQUIDO) "
            "values (1005, 'PED', 1, '2026-02-27', 'A', 'S', 70.00)",
            "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO, LUCRO) "
            "values (1005, 1, 'P-ELETRO', 1, 70.00, 7.00)",
            // Earlier sales for the cash flow: an order never sold, a closed service order, rounding cases.
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, STATUS, VENDA, VR_TOTAL_LIQUIDO) "
            "values (2001, 'PED', 1, '2025-08-15', 'F', 'S', 300.00)",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, STATUS, VENDA, VR_TOTAL_LIQUIDO) "
            "values (2002, 'PED', 1, '2025-09-15', 'A', 'N', 150.00)",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, STATUS, VENDA, VR_TOTAL_LIQUIDO) "
            "values (2003, 'PED', 1, '2025-11-10', 'F', 'S', 1000.00)",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, STATUS, VENDA, VR_TOTAL_LIQUIDO) "
            "values (2004, 'PED', 1, '2025-12-10', 'F', 'S', 1234.50)",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, STATUS, VENDA, VR_TOTAL_LIQUIDO) "
            "values (2005, 'OS', 1, '2026-01-10', 'F', 'S', 1234.49)",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, STATUS, VENDA, VR_TOTAL_LIQUIDO) "
            "values (2006, 'OS', 1, '2025-10-05', 'A', 'N', 90.00)",
            // Cash book.
            "insert into CAIXA (CHAVE_CAIXA, DATA, FILIAL, NUMERO_CONTA, HISTORICO, VALOR) "
            "values (1, '2026-03-10', 1, 10, 'VENDA AVULSA', 60.00)",
            "insert into CAIXA (CHAVE_CAIXA, DATA, FILIAL, NUMERO_CONTA, HISTORICO, VALOR) "
            "values (2, '2026-03-12', 1, 11, 'ALUGUEL SALA', 40.00)",
            "insert into CAIXA (CHAVE_CAIXA, DATA, FILIAL, NUMERO_CONTA, HISTORICO, VALOR) "
            "values (3, '2026-03-15', 1, 20, 'CONTA DE LUZ', 30.00)",
            "insert into CAIXA (CHAVE_CAIXA, DATA, FILIAL, NUMERO_CONTA, HISTORICO, VALOR) "
            "values (4, '2026-02-28', 1, 10, 'FORA DO PERIODO', 500.00)",
            "insert into CAIXA (CHAVE_CAIXA, DATA, FILIAL, NUMERO_CONTA, HISTORICO, VALOR) "
            "values (5, '2026-03-16', 2, 10, 'FILIAL DOIS', 1000.00)",
            "insert into CAIXA (CHAVE_CAIXA, DATA, FILIAL, NUMERO_CONTA, HISTORICO, VALOR) "
            "values (10, '2025-09-10', 1, 12, 'JUROS', 33.00)",
            "insert into CAIXA (CHAVE_CAIXA, DATA, FILIAL, NUMERO_CONTA, HISTORICO, VALOR) "
            "values (11, '2025-10-20', 1, 10, 'VENDA OUTUBRO', 90.00)",
            "insert into CAIXA (CHAVE_CAIXA, DATA, FILIAL, NUMERO_CONTA, HISTORICO, VALOR) "
            "values (12, '2025-11-20', 1, 10, 'VENDA NOVEMBRO', 45.50)",
            "insert into CAIXA (CHAVE_CAIXA, DATA, FILIAL, NUMERO_CONTA, HISTORICO, VALOR) "
            "values (13, '2026-01-15', 1, 20, 'LUZ JANEIRO', 120.40)",
            // Bank movements on two own accounts; number 3 pays the payable 77.
            "insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, NUMERO_DOC, HISTORICO, "
            "DEBITO_CREDITO, VALOR, CONTA_PLANO) values (1, '1', 1, '2026-03-20', '10', 'ALUGUEL DEPOSITO', 'C', 50.00, 11)",
            "insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, NUMERO_DOC, HISTORICO, "
            "DEBITO_CREDITO, VALOR, CONTA_PLANO) values (2, '1', 1, '2026-03-21', '55', 'TARIFA ENERGIA', 'D', 5.00, 20)",
            "insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, NUMERO_DOC, HISTORICO, "
            "DEBITO_CREDITO, VALOR, CONTA_PLANO) values (3, '2222', 1, '2026-03-22', '77', 'PAGTO FORNECEDOR', 'D', "
            "20.00, 21)",
            "insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, NUMERO_DOC, HISTORICO, "
            "DEBITO_CREDITO, VALOR, CONTA_PLANO) values (4, '2222', 1, '2026-02-10', '88', 'FORA', 'C', 1000.00, 11)",
            "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, FILIAL, DATA_VENCIMENTO, VALOR, CONTA_PLANO, SITUACAO, "
            "DATA_PAGAMENTO, VALOR_PAGO) values (1, '77', 1, '2026-03-22', 20.00, 21, 'P', '2026-03-22', 20.00)",
            "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, FILIAL, DATA_VENCIMENTO, VALOR, CONTA_PLANO, SITUACAO) "
            "values (2, '90', 1, '2026-03-25', 300.00, 21, 'A')",
            "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, FILIAL, DATA_VENCIMENTO, VALOR, CONTA_PLANO, SITUACAO) "
            "values (3, '91', 1, '2026-05-10', 80.00, 21, 'A')",
            "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, FILIAL, VALOR_CHEQ, DATA_DEPOSITO, SITUACAO) "
            "values (1, 1, 300.00, '2026-03-10', 'A')",
            "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, FILIAL, VALOR_CHEQ, DATA_DEPOSITO, SITUACAO) "
            "values (2, 1, 400.00, '2026-04-10', 'A')",
            "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, FILIAL, VALOR_CHEQ, DATA_DEPOSITO, SITUACAO) "
            "values (3, 1, 500.00, '2026-03-11', 'B')",
            "insert into LOTE_CART (ORDEM, FILIAL, DATA_VENDA, VALOR_LOTE, SITUACAO_LOTE) "
            "values (1, 1, '2020-01-10', 70.00, 'A')",
            "insert into LOTE_CART (ORDEM, FILIAL, DATA_VENDA, VALOR_LOTE, SITUACAO_LOTE) "
            "values (2, 1, '2026-03-10', 90.00, 'B')",
            "insert into VALES_FUN (NUMERO_VALE, CODIGO_FUNCIONARIO, FILIAL, DATA_EMISSAO, VALOR, SITUACAO) "
            "values (1, 1, 1, '2019-05-01', 45.00, 'A')",
            "insert into VALES_FUN (NUMERO_VALE, CODIGO_FUNCIONARIO, FILIAL, DATA_EMISSAO, VALOR, SITUACAO) "
            "values (2, 1, 1, '2026-03-01', 55.00, 'B')",
        });
    }
    // Undoes SetUp with the recorder first, as it refers to saidas, and the database last. It also
    // runs after a SetUp that stopped early, so each step has to work when nothing was installed.
    void TearDown() override
    {
        definirSaidaRelatorioGrafico(nullptr);
        definirFonteImpressoras(nullptr);
        impressorasEmUso() = {};
        // An empty date and time ends the fixed clock, so later suites do not inherit 20/04/2026.
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }
    // Where an export is expected: the folder Matriz under the test's own system folder, in the
    // form the platform uses for paths.
    QString arquivoMatriz(const QString& nome) const
    {
        return plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Matriz\\") + nome);
    }
    // Counts audit lines of action 'C' whose text begins with historico. It is a prefix match, so
    // "EMITIU" finds the line of any report that starts with that word, and 0 proves none was
    // written.
    static int auditoriasGerenciais(const char* historico)
    {
        return valorSql(QStringLiteral("select count(*) from AUDITOR where ACAO = 'C' and HISTORICO starting with ?"),
            { QString::fromUtf8(historico) })
            .toInt();
    }
    // One amount written apart from the program's statements (0 for no row).
    static Decimal somaApart(const char* sql, const QVariantList& valores = {})
    {
        // A sum over no rows comes back as one null value rather than as no row; both cases rely
        // on decimalDoValor to become a number.
        return decimalDoValor(Consulta_Valor_SQL(QString::fromUtf8(sql), valores));
    }
    // Adds one column over the rows of a section as the report would print them. It starts from
    // zero, so a section without rows gives 0. The column name is read as Latin-1, which suits the
    // plain names used here.
    static Decimal somaDaColuna(const LinhasRelatorio& l, const char* coluna)
    {
        Decimal s;
        for (int i = 0; i < l.quantidade(); ++i)
            s += l.decimal(i, QString::fromLatin1(coluna));
        return s;
    }
    // A text page as the printer lays it out: each line with its pieces at their columns, trailing blanks cut.
    static QStringList linhasDaPaginaGerencial(const RelatorioTexto& r, int pagina)
    {
        // One empty string for each line the page can hold, so a line without pieces keeps its
        // place. Pages, lines and columns count from 1, the lists from 0, hence the subtractions
        // below.
        QStringList linhas(r.configuracao().linhasPorPagina);
        for (const PecaTexto& p : r.paginas().at(pagina - 1)) {
            QString& l = linhas[p.linha - 1];
            // Pads the line up to the column before the piece, then appends it: at column 70 the
            // text so far is brought to 69 characters. The last argument also cuts longer text, so
            // pieces of one line must come from left to right; one further left would erase what
            // stands after its column.
            l = l.leftJustified(p.coluna - 1, QLatin1Char(' '), true) + p.texto;
        }
        // Only empty lines at the end go, so last() is the last printed line while blank lines
        // between sections stay. A page without pieces gives an empty list.
        while (!linhas.isEmpty() && linhas.last().isEmpty())
            linhas.removeLast();
        return linhas;
    }
    // One text for each graphic output, in the order sent, with the cells of the report separated
    // by '|'.
    QStringList saidas;
};

} // namespace pellurix::relatorios::teste
