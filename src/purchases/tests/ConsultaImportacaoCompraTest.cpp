/*
 * Checks how stored purchases are listed, searched, tested for an already imported invoice key,
 * and printed as a text summary. A shared fixture seeds one small set of purchases whose dates are
 * relative to the current day, and the filter and import tests read their expected keys from it.
 * The summary test adds its own purchase with fixed dates, so its text can be compared character
 * by character. Answers to message boxes are queued before the call that opens them, and the
 * recorded messages are inspected afterwards.
 */
#include "purchases/ConsultaCompras.h"
#include "purchases/GravacaoCompra.h"
#include "purchases/ImportacaoXmlCompra.h"
#include "purchases/tests/ComprasTeste.h"
#include "shared/data/SqlGenerico.h"

namespace pellurix::compras {
namespace {

// Must stay equal to the key written out in the SetUp row of purchase 12; the import test depends
// on that match to be refused.
const QString kChaveImportacao = QStringLiteral("35240312345678000199550010000012341000012345");

class ConsultaCompras : public ComprasBanco {
protected:
    void SetUp() override
    {
        // The base goes first: the rows below use supplier 7 and branch 1, which are not inserted
        // here.
        ComprasBanco::SetUp();
        // Each purchase isolates one filter condition: 12 is a plain purchase with an access key,
        // 123 has a NULL type, 124 is an order, 125 belongs to branch 2, and 126 is 40 days old,
        // so a 30-day window leaves it out. Changing a row shifts the keys and positions expected
        // below.
        executarSql({
            "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'LOJA DOIS', 'LOJA2', 'S')",
            "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, NUMERO_DOC, FILIAL, TIPO, CODIGO_FORNECEDOR, CHAVE_NF_E) "
            "VALUES "
            "(12, CURRENT_DATE - 5, '777', 1, 'NF', 7, '35240312345678000199550010000012341000012345')",
            "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, NUMERO_DOC, FILIAL, TIPO, CODIGO_FORNECEDOR) VALUES "
            "(123, CURRENT_DATE - 1, '1234', 1, NULL, 7)",
            "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, NUMERO_DOC, FILIAL, TIPO, CODIGO_FORNECEDOR) VALUES "
            "(124, CURRENT_DATE, '99', 1, 'OC', 7)",
            "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, NUMERO_DOC, FILIAL, TIPO, CODIGO_FORNECEDOR) VALUES "
            "(125, CURRENT_DATE, '55', 2, 'NF', 7)",
            "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, NUMERO_DOC, FILIAL, TIPO, CODIGO_FORNECEDOR) VALUES "
            "(126, CURRENT_DATE - 40, '56', 1, 'NF', 7)",
        });
    }

    // Joins the purchase keys in the order returned, so comparing the text checks both which rows
    // came back and their order. No rows give an empty text.
    static QString chaves(const QList<LinhaConsultaCompra>& linhas)
    {
        QStringList r;
        for (const LinhaConsultaCompra& l : linhas)
            r << QString::number(l.chave);
        return r.join(QLatin1Char(','));
    }
};

// The period, branch, supplier range and type; an empty type is a purchase; an unknown supplier drops the
// supplier condition.
TEST_F(ConsultaCompras, FiltroESBusca)
{
    const QDate hoje = QDate::currentDate();
    struct Caso {
        int filial;
        TipoConsultaCompra tipo;
        const char *ini, *fim, *esperado;
        bool fornecedoresValidos;
    };
    // Branch 0 takes in every branch, which is how 125 joins the list. In the fourth case the
    // range starts at supplier 8, so the flag comes back false and supplier 7's purchases are
    // still listed. In the last, supplier 1 is accepted and the result is empty, because branch
    // 2's only purchase is from supplier 7: an empty list is not an invalid range.
    const Caso casos[] = {
        { 1, TipoConsultaCompra::Compra, "7", "7", "12,123", true },
        { 1, TipoConsultaCompra::OrdemCompra, "7", "7", "124", true },
        { 0, TipoConsultaCompra::Todas, "7", "7", "12,123,124,125", true },
        { 0, TipoConsultaCompra::Todas, "8", "7", "12,123,124,125", false },
        { 2, TipoConsultaCompra::Compra, "1", "1", "", true },
    };
    for (const Caso& c : casos) {
        FiltroCompras f;
        f.de = hoje.addDays(-30);
        f.ate = hoje.addDays(30);
        f.filial = c.filial;
        f.tipo = c.tipo;
        f.fornecedorInicial = QString::fromLatin1(c.ini);
        f.fornecedorFinal = QString::fromLatin1(c.fim);
        // Starts false, so a true result can only have been set by the call.
        bool validos = false;
        const QList<LinhaConsultaCompra> linhas = Filtra_Compras(f, validos);
        EXPECT_EQ(chaves(linhas).toStdString(), c.esperado) << int(c.tipo) << " " << c.filial << " " << c.ini;
        EXPECT_EQ(validos, c.fornecedoresValidos);
    }

    // Branch and suppliers keep their defaults here. The positions below rely on the rows being
    // 12, 123, 124, 125 in that order, so index 2 is the order.
    FiltroCompras f;
    f.de = hoje.addDays(-30);
    f.ate = hoje.addDays(30);
    f.tipo = TipoConsultaCompra::Todas;
    bool validos = false;
    const QList<LinhaConsultaCompra> linhas = Filtra_Compras(f, validos);
    EXPECT_EQ(linhas[2].tipo, QStringLiteral("Ordem de Compra"));
    // Text that is not a number finds nothing, although it begins with the digits of purchase 12.
    EXPECT_EQ(Busca_Compra(linhas, BuscaCompra::NumeroCompra, QStringLiteral("12A")), -1);
    EXPECT_EQ(Busca_Compra(linhas, BuscaCompra::NumeroCompra, QStringLiteral("123")), 1);
    EXPECT_EQ(Busca_Compra(linhas, BuscaCompra::NumeroCompra, QStringLiteral("12")), 0);
    // Part of the document number is enough: of 777, 1234, 99 and 55, only the last has a 5, and
    // it is at index 3.
    EXPECT_EQ(Busca_Compra(linhas, BuscaCompra::NumeroDoc, QStringLiteral("5")), 3);
    EXPECT_EQ(Busca_Compra(linhas, BuscaCompra::ChaveNFe, QStringLiteral("3524")), 0);
    // With no search field chosen nothing is found, even though several purchase numbers begin
    // with 1.
    EXPECT_EQ(Busca_Compra(linhas, BuscaCompra::Nenhuma, QStringLiteral("1")), -1);
}

// A key already posted by a purchase stops the import, naming the purchase (it used to ask, and "Sim" posted the
// invoice a second time); a purchase order holding it does not.
TEST_F(ConsultaCompras, ChaveJaImportadaRecusa)
{
    // A key that no purchase holds lets the import go on without showing any message.
    EXPECT_FALSE(Recusa_Se_Ja_Importada(QString(44, QLatin1Char('9'))));
    EXPECT_TRUE(mensagens().registros().isEmpty());
    mensagens().responder(RespOK);
    EXPECT_TRUE(Recusa_Se_Ja_Importada(kChaveImportacao));
    // The date is worked out the same way as the row's CURRENT_DATE - 5. The arg call binds only
    // to the last literal, so the key is joined in untouched.
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("A Nota Fiscal com a Chave de Acesso|") + kChaveImportacao
            + QStringLiteral("|já foi importada no Sistema, na compra 12 de %1.||Uma nota do fornecedor entra no "
                             "estoque uma única vez: para corrigir a compra, consulte-a e altere-a.")
                  .arg(QDate::currentDate().addDays(-5).toString(u"dd/MM/yyyy")));
    // Only the type changes, so the different answer below comes from the type alone.
    executarSql({ "UPDATE COM_BASIC SET TIPO = 'OC' WHERE CHAVE_COMPRA = 12" });
    EXPECT_FALSE(Recusa_Se_Ja_Importada(kChaveImportacao));
}

// The details of a purchase of two lines paid by four payables, without access key, from a supplier without
// address: every line as the user reads it.
TEST_F(ConsultaCompras, ResumoDaCompra)
{
    // The figures agree with each other: 10 x 100 plus 2.5 x 80 is 1,200, less the discount of 10
    // is 1,190, and the payables add up to the same, 3 x 300 + 290.
    executarSql({
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, NUMERO_DOC, FILIAL, TIPO, TIPO_DOC, TIPO_PGTO, CODIGO_FORNECEDOR, "
        "VR_TOTAL_PRODUTOS, VALOR_TOTAL_NF, DESCONTO, NUMERO_PEDIDO) VALUES (200, '2024-03-10', '4321', 1, 'NF', 'NF', "
        "'P', 7, 1200, 1190, 10, 'P9')",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE, VR_UNITARIO_NF) "
        "VALUES (200, 1, 'PF', 'CAF', '1', 10, 100)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE, VR_UNITARIO_NF) "
        "VALUES (200, 2, 'PF', 'ACU', '1', 2.5, 80)",
        "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_COMPRA, VALOR, DATA_VENCIMENTO) VALUES (1, 200, 300, '2024-04-09')",
        "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_COMPRA, VALOR, DATA_VENCIMENTO) VALUES (2, 200, 300, '2024-05-09')",
        "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_COMPRA, VALOR, DATA_VENCIMENTO) VALUES (3, 200, 300, '2024-06-08')",
        "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_COMPRA, VALOR, DATA_VENCIMENTO) VALUES (4, 200, 290, '2024-07-08')",
    });
    const QStringList linhas = Monta_Resumo_Compra(200).split(QLatin1Char('\n'));
    // With its eight-character date this is 31 wide, so three of them with two gaps of 7 fill the
    // 107 columns and the fourth payable moves to the next line.
    const QString dup = QStringLiteral("[DUPLICATA.:   300,00 %1]");
    const QStringList esperadas {
        QStringLiteral("[Nr Compra:200           ]   [Nr NF:4321        ]   [Filial 001-MATRIZ              ]          "
                       "  [10/03/24]"),
        QStringLiteral("== ============ ====== ================================================================ "
                       "========= ========="),
        QStringLiteral("IT |  Codigo  | |Qtde| |                                   Descricao                  | "
                       "|Vr.Unit| |Vr.Tot.|"),
        QStringLiteral("== ============ ====== ================================================================ "
                       "========= ========="),
        QStringLiteral("01     CAF        10   CAFE 500G                                                           "
                       "100,00  1.000,00"),
        QStringLiteral("02     ACU       2,5   ACUCAR 1KG                                                           "
                       "80,00    200,00"),
        QString(107, QLatin1Char('=')),
        dup.arg(QStringLiteral("09/04/24")) + QString(7, QLatin1Char(' ')) + dup.arg(QStringLiteral("09/05/24"))
            + QString(7, QLatin1Char(' ')) + dup.arg(QStringLiteral("08/06/24")),
        QStringLiteral("[DUPLICATA.:   290,00 08/07/24]"),
        QString(107, QLatin1Char('-')),
        QStringLiteral("Tot. qtd itens: 2                                                          | "
                       "[Sub-Total....(=):   1.200,00]"),
        QString(75, QLatin1Char(' ')) + QStringLiteral("| [Descontos....(-):      10,00]"),
        QStringLiteral("[Data Entrada........: 10/03/2024]                                         | [Vl. ICMS "
                       "ST..(+):       0,00]"),
        QStringLiteral("[Tipo Pagto..........:  Duplicata]                                         | [Vl. "
                       "IPI......(+):       0,00]"),
        QStringLiteral("[Tipo Doc............:         NF]                                         | [Vl. "
                       "Frete....(+):       0,00]"),
        QStringLiteral("[Chave NF............:           ]                                         | [Vl. "
                       "Seguro...(+):       0,00]"),
        QStringLiteral("[Nr Pedido...........:         P9]                                         | [Vl. Desp. "
                       "Ac.(+):       0,00]"),
        QString(75, QLatin1Char(' ')) + QStringLiteral("| [Total Compra.(=):   1.190,00]"),
        QString(),
        QString(107, QLatin1Char('-')),
    };
    // Stops the test before the indexing below can run past the end; the extra 3 are the supplier
    // block lines read after the loop.
    ASSERT_GE(linhas.size(), esperadas.size() + 3);
    for (int i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(linhas[i].toStdString(), esperadas[i].toStdString()) << "linha " << i;
    // Supplier block: without address, document, e-mail or phone only its first three lines and the blank one.
    EXPECT_TRUE(linhas[esperadas.size()].startsWith(QStringLiteral("Emitente....: [001 ")));
    // The purchase was inserted without an employee, hence code 000 and the placeholder name. Only
    // the first 46 characters are compared.
    EXPECT_EQ(linhas[esperadas.size() + 1].left(46).toStdString(), "Funcionário.: [000 Informação não disponível  ");
    // 15 characters of label, 24 of code and name, 67 spaces and the bracket make 107.
    EXPECT_EQ(linhas[esperadas.size() + 2].toStdString(),
        (QStringLiteral("Fornecedor..: [000007 ATACADO BOM PRECO") + QString(67, QLatin1Char(' ')) + QLatin1Char(']'))
            .toStdString());
    EXPECT_EQ(linhas.size(), esperadas.size() + 4);
    for (int i = 0; i < esperadas.size(); ++i) {
        // Checks the expected text itself, so a miscounted space shows up as a model error. The
        // blank line and the two payable lines, 7 and 8, are left out; the second holds a single
        // payable and is only 31 wide.
        if (!esperadas[i].isEmpty() && i != 7 && i != 8) {
            EXPECT_EQ(esperadas[i].size(), 107) << "modelo " << i;
        }
    }
}

} // namespace
} // namespace pellurix::compras
