/*
 * Gives the turnover tests a database with known registers and short ways to fill it with sales.
 * GiroBase writes the registers before each test; a test then describes documents, items and plan
 * lines as plain rows and hands them to gravarDocumentos, which binds them through gravar. Amounts
 * and dates travel as text and are converted only when bound, so the tables of a test stay
 * readable and the decimals exact. The remaining helpers build the filter for the year and find a
 * row in a loaded table.
 */
#pragma once

#include "reports/turnover/GiroDeVendas.h"
#include "shared/data/DadosCad.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <QSqlError>
#include <QSqlQuery>
#include <vector>

// Registers of the turnover tests (branch 2, sellers 5 and 12, two product groups with their sub-groups and
// suppliers, a commission group of 5 %, clients 101 in group 10 and 102, 103) and the writing of documents.
namespace pellurix::teste {

// Filled by position in the tests, so a new field belongs at the end with a default, as the two
// discounts have; inserted elsewhere it would shift the values of the existing rows. The pointers
// are not owned and must stay valid until gravarDocumentos returns.
struct GiroDoc {
    // Also used as the note number NR_NF and as the last part of the document number.
    int chave;
    const char* tipo;
    int filial;
    int cliente;
    int vendedor;
    const char* emissao; // yyyy-mm-dd
    // nullptr is written as NULL, like a missing settlement date.
    const char* status;
    const char* quitacao; // nullptr: not settled
    const char* cancelado;
    const char* despachado;
    const char* turno;
    const char* liquido;
    const char* frete;
    const char* troco;
    const char* descontoPercent = "0";
    const char* descontoValor = "0";
};
// `custo` is the cost of one unit, while `total` and `comDesconto` are for the whole line, before
// and after the discount.
struct GiroItem {
    int chave;
    const char* produto;
    const char* qtde;
    const char* total;
    const char* comDesconto;
    const char* custo;
};
// The value is what the customer handed over, change included: order 1 of 100 with 20 of change
// has a line of 120.
struct GiroPlano {
    int chave;
    int plano;
    const char* valor;
};

class GiroBase : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base's SetUp returns only from that function, so without this
        // check the registers would be written to a database that may not be ready.
        if (HasFatalFailure())
            return;
        gravarCadastros();
    }
    void gravarCadastros()
    {
        // The expected figures of the tests rest on these rows. P1 alone has a commission group (5
        // %); for P2 and P3 the seller's rate by plan applies: seller 5 has 2 % on plan 1, 1 % on
        // plan 8 and 3 % on plan 4, seller 12 only 3 % on plan 4. P1's stock of 5 and 3 shows
        // whether both branches are added, and P2's cost of 50 makes it easy to sell below cost.
        executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'LOJA DOIS', 'LOJA2', 'S')",
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, VENDEDOR) VALUES (5, 'ANA', 1, 'S')",
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, VENDEDOR) VALUES (12, 'BRUNO', 1, 'S')",
            "INSERT INTO GR_PROD (CODIGO, NOME) VALUES (10, 'FERRAGENS')",
            "INSERT INTO GR_PROD (CODIGO, NOME) VALUES (11, 'TINTAS')",
            "INSERT INTO SUBG_PR (CODIGO, NOME) VALUES (10, 'PARAFUSOS')",
            "INSERT INTO SUBG_PR (CODIGO, NOME) VALUES (11, 'LATAS')",
            "INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (10, 'METAL SA', 'METAL', 'SP')",
            "INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (11, 'CORES LTDA', 'CORES', 'SP')",
            "INSERT INTO GR_COMISSAO (CODIGO, DESCRICAO, COMISSAO) VALUES (10, 'CINCO', 5)",
            "INSERT INTO GR_CLI (CODIGO, NOME, GRUPO_DE_PRECO) VALUES (10, 'ATACADO', 1)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, CODIGO_GRUPO, CODIGO_SUB_GRUPO, CODIGO_FORNECEDOR, "
            "CODIGO_GRUPO_COMISSAO, PCO_CUSTO, PESO, ESTOQUE_ATUAL_FILIAL1, ESTOQUE_ATUAL_FILIAL2) "
            "VALUES ('P1', 'P1', 'PARAFUSO', 10, 10, 10, 10, 10, 1.5, 5, 3)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, CODIGO_GRUPO, CODIGO_SUB_GRUPO, CODIGO_FORNECEDOR, "
            "PCO_CUSTO, PESO, ESTOQUE_ATUAL_FILIAL1) VALUES ('P2', 'P2', 'TINTA', 11, 11, 11, 50, 2, 0)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, CODIGO_GRUPO, CODIGO_SUB_GRUPO, CODIGO_FORNECEDOR, "
            "PCO_CUSTO, ESTOQUE_ATUAL_FILIAL1) VALUES ('P3', 'P3', 'PREGO', 10, 10, 10, 1, 7)",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME) VALUES (101, 1, 10, 'F', "
            "'CARLA')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME) VALUES (102, 1, 1, 'F', "
            "'DIEGO')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME) VALUES (103, 1, 1, 'J', 'EVA')",
            "INSERT INTO FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, COMISSAO, DESCONTO_MAXIMO_DE, "
            "DESCONTO_MAXIMO_ATE) VALUES (5, 1, 1, 2, 0, 100)",
            "INSERT INTO FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, COMISSAO, DESCONTO_MAXIMO_DE, "
            "DESCONTO_MAXIMO_ATE) VALUES (5, 8, 1, 1, 0, 100)",
            "INSERT INTO FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, COMISSAO, DESCONTO_MAXIMO_DE, "
            "DESCONTO_MAXIMO_ATE) VALUES (5, 4, 1, 3, 0, 100)",
            "INSERT INTO FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, COMISSAO, DESCONTO_MAXIMO_DE, "
            "DESCONTO_MAXIMO_ATE) VALUES (12, 4, 1, 3, 0, 100)" });
    }

    // The values are bound by position, so their order must be that of the question marks. A
    // failure ends this function and marks the test as failed, but the caller goes on.
    void gravar(const QString& sql, const QVariantList& valores)
    {
        QSqlQuery q(banco());
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant& v : valores)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    static QVariant dataOuNula(const char* texto)
    {
        // The null keeps its date type, so the driver still knows what kind of parameter it binds.
        return texto ? QVariant(QDate::fromString(QString::fromLatin1(texto), Qt::ISODate))
                     : QVariant(QMetaType(QMetaType::QDate));
    }
    // Documents go in before the items and plan lines that refer to their keys. The three lists
    // are independent: a document may have no items or no plan lines, and lines may be added to
    // several documents in one call.
    void gravarDocumentos(
        const std::vector<GiroDoc>& docs, const std::vector<GiroItem>& itens, const std::vector<GiroPlano>& planos)
    {
        for (const GiroDoc& g : docs) {
            // The number is type, branch and key, so order 41 of branch 1 becomes PED1-41; tests
            // that link a note to its order write this same text in ORIGEM_DOC. Each document
            // starts as a sale (VENDA 'S'), and a test that needs otherwise updates the row
            // afterwards.
            gravar(QStringLiteral(
                       "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, "
                       "CODIGO_VENDEDOR, DATA_EMISSAO, STATUS, DATA_QUITACAO, CANCELADO, DESPACHADO, TURNO, "
                       "VR_TOTAL_LIQUIDO, FRETE, TROCO, DESCONTO_PERCENT, DESCONTO_VALOR, VALOR_BONUS, VENDA, NR_NF) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'S', ?)"),
                { g.chave, t(g.tipo), QStringLiteral("%1%2-%3").arg(t(g.tipo)).arg(g.filial).arg(g.chave), g.filial,
                    g.cliente, g.vendedor, dataOuNula(g.emissao),
                    g.status ? QVariant(t(g.status)) : QVariant(QMetaType(QMetaType::QString)), dataOuNula(g.quitacao),
                    t(g.cancelado), t(g.despachado), t(g.turno), QVariant::fromValue(d(g.liquido)),
                    QVariant::fromValue(d(g.frete)), QVariant::fromValue(d(g.troco)),
                    QVariant::fromValue(d(g.descontoPercent)), QVariant::fromValue(d(g.descontoValor)), g.chave });
            // The client's name here, such as CLIENTE 101, differs on purpose from the register's
            // CARLA: a test can tell which table a name came from.
            gravar(QStringLiteral("INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, PESQUISA1) VALUES (?, ?, 'X')"),
                { g.chave, QStringLiteral("CLIENTE %1").arg(g.cliente) });
        }
        // One counter runs through all items and on into the plan lines, so the numbers within a
        // document rise but need not start at 1. It restarts with each call.
        int ordem = 0;
        for (const GiroItem& i : itens) {
            // LUCRO is derived, not given: 2 units sold for 60 at a cost of 10 give 40, and one
            // sold for 30 at a cost of 50 gives -20.
            gravar(QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL, "
                                  "VALOR_TOTAL_COM_DESCONTO, CUSTO_UNITARIO, LUCRO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                { i.chave, ++ordem, t(i.produto), QVariant::fromValue(d(i.qtde)), QVariant::fromValue(d(i.total)),
                    QVariant::fromValue(d(i.comDesconto)), QVariant::fromValue(d(i.custo)),
                    QVariant::fromValue(d(i.comDesconto) - d(i.qtde) * d(i.custo)) });
        }
        // The whole value goes to the goods column and services get 0; a line paid for services
        // needs its own INSERT.
        for (const GiroPlano& p : planos)
            gravar(
                QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VR_LIQ_PECAS, VR_LIQ_SERV) "
                               "VALUES (?, ?, ?, ?, 0)"),
                { p.chave, ++ordem, p.plano, QVariant::fromValue(d(p.valor)) });
    }
    // The year 2023 in the period, products sales in both branches.
    static FiltroGiroDeVendas filtroDoAno(TipoGiro tipo)
    {
        // The note types are left as the opening filter has them, so a test that wants NF-e or
        // NFC-e ticks them itself.
        FiltroGiroDeVendas f = filtroGiroInicial(tipo, 1, t("MATRIZ"));
        f.FilialFim = QStringLiteral("2");
        f.DataIni = QStringLiteral("01/01/2023");
        f.DataFim = QStringLiteral("31/12/2023");
        return f;
    }
    // The row whose column holds the value; -1 when none.
    static int linhaCom(const TabelaGiro& tabela, const QString& coluna, const QString& valor)
    {
        // The cell is trimmed because fixed-width columns come padded with spaces; `valor` must
        // therefore come without them. The first match wins.
        for (int i = 0; i < tabela.linhas(); ++i)
            if (tabela.texto(i, coluna).trimmed() == valor)
                return i;
        return -1;
    }
};

} // namespace pellurix::teste
