#include "stock/Inventario.h"

#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/config/Configuracao.h"
#include "shared/data/Transacao.h"
#include "stock/tests/ApoioEstoque.h"
#include "testsupport/ContadoresDaConexao.h"
#include "testsupport/Literais.h"
#include "testsupport/ReplicaLinhas.h"

#include <QHash>
#include <string_view>

namespace pellurix::estoque::teste {
namespace {

// The days these tests read come before the stock ledger began (documents an earlier version saved): the inventory
// undoes the documents by their own rows.
class Inventario : public BaseEstoque {
protected:
    // Each product shows one rule of the stock at 31/01/2026 in branch 1: every movement dated after it is undone.
    void movimentosDeFevereiro()
    {
        executarSql({
            "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, CODIGO_MERCOSUL, ESTOQUE_ATUAL_FILIAL1) values "
            "('I1', 'I1 TODOS OS MOVIMENTOS', 'P', 2, '61091000', 10)",
            "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, ESTOQUE_ATUAL_FILIAL1) values ('I2', 'I2 QUEIJO KG', "
            "'P', "
            "10, 2.5)",
            "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, ESTOQUE_ATUAL_FILIAL1) values ('I3', 'I3 SERVICO', "
            "'S', "
            "1, "
            "4)",
            "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, ESTOQUE_ATUAL_FILIAL1) values ('I4', 'I4 DEVOLVIDO', "
            "'P', "
            "1, 6)",
            "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, ESTOQUE_ATUAL_FILIAL1) values ('I5', 'I5 VENDA E "
            "DEVOLUCAO DEPOIS', 'P', 1, 9)",
            // I1: 3 sold, 5 bought, 1 in and 2 out by adjustment, 4 sent to branch 2, all after the date: 13.
            "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, VENDA) values "
            "(801, 'PD01-1', 1, 1, '2026-02-05', 'S')",
            "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (801, 1, 'I1', 3)",
            "insert into COM_BASIC (CHAVE_COMPRA, DATA, FILIAL) values (801, '2026-02-06', 1)",
            "insert into COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE) values (801, 1, 'I1', 5)",
            "insert into AJUST_EST (ORDEM, NUMERO_AJUSTE, CODIGO_PRODUTO, QTDE, DATA_AJUSTE, FILIAL, TIPO_AJUSTE) "
            "values "
            "(801, 801, 'I1', 1, '2026-02-07', 1, 'E')",
            "insert into AJUST_EST (ORDEM, NUMERO_AJUSTE, CODIGO_PRODUTO, QTDE, DATA_AJUSTE, FILIAL, TIPO_AJUSTE) "
            "values "
            "(802, 802, 'I1', 2, '2026-02-07', 1, 'S')",
            "insert into TRF_BASIC (CHAVE_TRANSF, ORIGEM, DESTINO, DATA, STATUS) values (801, 1, 2, '2026-02-08', 'A')",
            "insert into TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE) values (801, 1, 'I1', 4)",
            // Kept: a sale on the date itself, a cancelled transfer, another branch's sale, a document that is no sale.
            "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, VENDA) values "
            "(802, 'PD01-2', 1, 1, '2026-01-31', 'S')",
            "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (802, 1, 'I1', 7)",
            "insert into TRF_BASIC (CHAVE_TRANSF, ORIGEM, DESTINO, DATA, STATUS) values (802, 2, 1, '2026-02-08', 'C')",
            "insert into TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE) values (802, 1, 'I1', 50)",
            "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, VENDA) values "
            "(803, 'PD02-1', 2, 2, '2026-02-05', 'S')",
            "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (803, 1, 'I1', 9)",
            "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, VENDA) values "
            "(804, 'OR01-1', 1, 1, '2026-02-05', 'N')",
            "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (804, 1, 'I1', 11)",
            // I4: sold before the date, 1 returned after it: the return is undone (6 - 1).
            "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, VENDA) values "
            "(805, 'PD01-5', 1, 1, '2026-01-10', 'S')",
            "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (805, 1, 'I4', 2)",
            "insert into TROCA (CHAVE_TROCA, DATA, FILIAL) values (801, '2026-02-09', 1)",
            "insert into TROCA_PEDIDO (CHAVE, CHAVE_TROCA, CHAVE_VENBASIC) values (801, 801, 805)",
            "insert into TROCA_ITENS (CHAVE_TROCA_PEDIDO, TIPO, CODIGO_PRODUTO, QTDE_DEVOLVIDA) values (801, 'E', "
            "'I4', 1)",
            // I5: sold 3 after the date and 1 of them returned later; the sale line already shrank to 2: 9 + 2 = 11.
            "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, VENDA) values "
            "(806, 'PD01-6', 1, 1, '2026-02-03', 'S')",
            "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (806, 1, 'I5', 2)",
            "insert into TROCA (CHAVE_TROCA, DATA, FILIAL) values (802, '2026-02-09', 1)",
            "insert into TROCA_PEDIDO (CHAVE, CHAVE_TROCA, CHAVE_VENBASIC) values (802, 802, 806)",
            "insert into TROCA_ITENS (CHAVE_TROCA_PEDIDO, TIPO, CODIGO_PRODUTO, QTDE_DEVOLVIDA) values (802, 'E', "
            "'I5', 1)",
        });
        documentosAnterioresAoRazao();
    }
    static QHash<QString, QString> saldos(const QList<LinhaInventario>& linhas)
    {
        QHash<QString, QString> s;
        for (const LinhaInventario& l : linhas)
            s.insert(l.codigo, l.saldoNaData.normalizado().toString());
        return s;
    }
};

// Each product shows one rule of the stock at 31/01/2026 in branch 1: every movement dated after it is undone.
TEST_F(Inventario, SaldoNaDataDesfazMovimentosPosteriores)
{
    movimentosDeFevereiro();
    FiltroInventario filtro;
    filtro.data = QDate(2026, 1, 31);
    filtro.filial = 1;
    const QList<LinhaInventario> linhas = Seleciona_Inventario(filtro);
    const QHash<QString, QString> s = saldos(linhas);
    EXPECT_EQ(s.value(QStringLiteral("I1")), QStringLiteral("13"));
    EXPECT_EQ(s.value(QStringLiteral("I2")), QStringLiteral("2.5")); // weighed goods keep their decimals
    EXPECT_FALSE(s.contains(QStringLiteral("I3"))); // services never appear
    EXPECT_EQ(s.value(QStringLiteral("I4")), QStringLiteral("5"));
    EXPECT_EQ(s.value(QStringLiteral("I5")), QStringLiteral("11"));
    EXPECT_FALSE(s.contains(QStringLiteral("P3"))); // stock 0 at the date, not asked for
    const auto i1 = std::find_if(linhas.begin(), linhas.end(), [](const auto& l) { return l.codigo == "I1"; });
    ASSERT_NE(i1, linhas.end());
    EXPECT_EQ(i1->ncm, QStringLiteral("61091000"));
    EXPECT_EQ(i1->valor, D("26"));
    EXPECT_EQ(i1->estoqueAtual, D("10"));
    // By name; ARRUELA (stock 0) is left out.
    EXPECT_TRUE(
        std::is_sorted(linhas.begin(), linhas.end(), [](const auto& a, const auto& b) { return a.nome < b.nome; }));

    filtro.listarZero = true;
    EXPECT_TRUE(saldos(Seleciona_Inventario(filtro)).contains(QStringLiteral("P3")));
    // Branch 2's own column and movements: 0 there, 9 sold and 4 received after the date, the cancelled one ignored.
    filtro.filial = 2;
    EXPECT_EQ(saldos(Seleciona_Inventario(filtro)).value(QStringLiteral("I1")), QStringLiteral("5"));
}

// The indexes' statistics taken when the shop held only these days, then two years of days like them before the
// inventory's date: the stock at that date is the same and reads the documents dated after it, not the years before.
TEST_F(Inventario, DiaPassadoLeSoOsDocumentosDepoisDeleComAsEstatisticasDoPrimeiroMes)
{
    movimentosDeFevereiro();
    struct Copia {
        const char* tabela;
        const char* modelo;
        std::initializer_list<const char*> chaves; // moved by ten a copy
    };
    const Copia copias[] = {
        { "VEN_BASIC", "M.CHAVE_TABELA BETWEEN 801 AND 806", { "CHAVE_TABELA" } },
        { "VEN_ITENS", "M.CHAVE_TABELA BETWEEN 801 AND 806", { "CHAVE_TABELA" } },
        { "COM_BASIC", "M.CHAVE_COMPRA = 801", { "CHAVE_COMPRA" } },
        { "COM_ITENS", "M.CHAVE_COMPRA = 801", { "CHAVE_COMPRA" } },
        { "AJUST_EST", "M.ORDEM IN (801, 802)", { "ORDEM", "NUMERO_AJUSTE" } },
        { "TRF_BASIC", "M.CHAVE_TRANSF IN (801, 802)", { "CHAVE_TRANSF" } },
        { "TRF_ITENS", "M.CHAVE_TRANSF IN (801, 802)", { "CHAVE_TRANSF" } },
        { "TROCA", "M.CHAVE_TROCA IN (801, 802)", { "CHAVE_TROCA" } },
        { "TROCA_PEDIDO", "M.CHAVE IN (801, 802)", { "CHAVE", "CHAVE_TROCA", "CHAVE_VENBASIC" } },
        { "TROCA_ITENS", "M.CHAVE_TROCA_PEDIDO IN (801, 802)", { "CHAVE_TROCA_PEDIDO" } },
    };
    QStringList tabelas;
    for (const Copia& c : copias)
        tabelas << QString::fromLatin1(c.tabela);
    recalcularEstatisticas(tabelas);
    FiltroInventario filtro;
    filtro.data = QDate(2026, 1, 31);
    const QHash<QString, QString> doPrimeiroMes = saldos(Seleciona_Inventario(filtro));
    {
        // Copy I of each document I + 40 days before its day: before the inventory's date.
        UnidadeDeTrabalho u;
        for (const Copia& c : copias) {
            QHash<QString, QString> trocas;
            for (const char* chave : c.chaves)
                trocas.insert(QString::fromLatin1(chave), QStringLiteral("M.%1 + I * 10").arg(QLatin1String(chave)));
            if (c.tabela == std::string_view("VEN_BASIC"))
                trocas.insert(QStringLiteral("NR_PED_ORC_OS"), QStringLiteral("M.NR_PED_ORC_OS || '-' || I"));
            ::pellurix::teste::Replica_Linhas({ QString::fromLatin1(c.tabela), QString::fromLatin1(c.modelo), trocas },
                730, u, QStringLiteral("-(I + 40)"));
        }
        u.commit();
    }
    const qint64 antes = ::pellurix::teste::linhasDaConexao(tabelas, ::pellurix::teste::ContadorDeLinhas::Lidas);
    EXPECT_EQ(saldos(Seleciona_Inventario(filtro)), doPrimeiroMes);
    // 31 rows; 25,589 with the lines and the branch leading the plans and no index on the movements' dates, 4,413 with
    // the sales cancelled after the day found by their own date.
    EXPECT_LT(::pellurix::teste::linhasDaConexao(tabelas, ::pellurix::teste::ContadorDeLinhas::Lidas) - antes, 200);
}

// Only the documents whose save took the goods are undone: the order, not the NFC-e issued from it (its items
// repeat the order's), nor a table still open or cancelled open (its goods leave when it is closed); an NF-e by its
// setting, unless made from an order that took them; an entry NF-e brought goods in; a cancelled one gave them back.
TEST_F(Inventario, DesfazSoOsDocumentosQueBaixaramEstoque)
{
    documentosAnterioresAoRazao();
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-Bx_Estoque_Pedido"), QStringLiteral("S"), {}));
    executarSql({
        "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, ESTOQUE_ATUAL_FILIAL1) values ('IN1', 'IN1 CAMISA', "
        "'P', 1, 20)",
        "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, TIPO_DOC, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, VENDA) "
        "values (811, 'PD01-11', 'PED', 1, 1, '2026-02-05', 'S')",
        "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, TIPO_DOC, ORIGEM_DOC, ORIGEM_TIPO_DOC, FILIAL, "
        "FILIAL_ESTOQUE, DATA_EMISSAO, VENDA) values (812, 'NFC-812', 'NFC', 'PD01-11', 'PED', 1, 1, '2026-02-05', "
        "'S')",
        "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, TIPO_DOC, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, VENDA, "
        "CANCELADO) values (813, 'NF01-13', 'NF', 1, 1, '2026-02-06', 'N', 'N')",
        "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, TIPO_DOC, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, VENDA, "
        "CANCELADO) values (814, 'NF01-14', 'NF', 1, 1, '2026-02-06', 'N', 'N')",
        "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, TIPO_DOC, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, VENDA, "
        "CANCELADO) values (815, 'NF01-15', 'NF', 1, 1, '2026-02-06', 'N', 'S')",
        "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, TIPO_DOC, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, VENDA, "
        "CANCELADO) values (816, 'NF01-16', 'NF', 1, 1, '2026-02-07', 'N', 'N')",
        "insert into VEN_NF (CHAVE_TABELA, OPERACAO, PEDIDO_RECUPERADO) values (813, 'S', 0)",
        "insert into VEN_NF (CHAVE_TABELA, OPERACAO, PEDIDO_RECUPERADO) values (814, 'S', 811)",
        "insert into VEN_NF (CHAVE_TABELA, OPERACAO, PEDIDO_RECUPERADO) values (815, 'S', 0)",
        "insert into VEN_NF (CHAVE_TABELA, OPERACAO, PEDIDO_RECUPERADO) values (816, 'E', 0)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (811, 1, 'IN1', 3)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (812, 1, 'IN1', 3)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (813, 1, 'IN1', 4)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (814, 1, 'IN1', 3)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (815, 1, 'IN1', 50)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (816, 1, 'IN1', 2)",
        "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, TIPO_DOC, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, VENDA, "
        "MESA, JA_BAIXOU_ESTOQ_CONTROLE_MESA) values (817, 'PD01-17', 'PED', 1, 1, '2026-02-05', 'S', '03', 'N')",
        "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, TIPO_DOC, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, VENDA, "
        "CANCELADO, DATA_CANCELAMENTO, MESA, JA_BAIXOU_ESTOQ_CONTROLE_MESA) values (818, 'PD01-18', 'PED', 1, 1, "
        "'2026-01-20', 'N', 'S', '2026-02-05', '04', 'N')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (817, 1, 'IN1', 5)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (818, 1, 'IN1', 7)",
    });
    FiltroInventario filtro;
    filtro.data = QDate(2026, 1, 31);
    const auto saldoIn1 = [&filtro] { return saldos(Seleciona_Inventario(filtro)).value(QStringLiteral("IN1")); };
    // The order's 3 without the NFC-e's, no NF-e moving stock: 20 + 3.
    EXPECT_EQ(saldoIn1(), QStringLiteral("23"));
    // The exit NF-e's 4 back, the entry's 2 out; the one from the order and the cancelled one left: 20 + 3 + 4 - 2.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Nota_Fiscal-Baixar_Estoque"), QStringLiteral("S"), {}));
    EXPECT_EQ(saldoIn1(), QStringLiteral("25"));
}

// Each movement undone by the rule its document's save used: a purchase order posted nothing; a purchase came into
// its stock branch; a sale cancelled after the day gave its goods back after it; a service order took its parts on
// the day it was closed; a transfer cancelled and an adjustment deleted after the day had moved the stock that day.
TEST_F(Inventario, CadaDocumentoDesfeitoPelaSuaRegra)
{
    documentosAnterioresAoRazao();
    executarSql({
        "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, ESTOQUE_ATUAL_FILIAL1) values ('IA', 'IA ORDEM DE "
        "COMPRA', "
        "'P', 1, 10)",
        "insert into COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, TIPO) values (821, '2026-02-05', 1, 'OC')",
        "insert into COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE) values (821, 1, 'IA', 5)",
        "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, ESTOQUE_ATUAL_FILIAL1) values ('IB', 'IB COMPRA NA "
        "FILIAL "
        "2', 'P', 1, 10)",
        "insert into COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, FILIAL_ESTOQUE, TIPO) values (822, '2026-02-05', 1, 2, "
        "'NF')",
        "insert into COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE) values (822, 1, 'IB', 4)",
        "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, ESTOQUE_ATUAL_FILIAL1) values ('IC', 'IC VENDA "
        "CANCELADA', "
        "'P', 1, 10)",
        "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, TIPO_DOC, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, VENDA, "
        "CANCELADO, DATA_CANCELAMENTO) values (821, 'PED01-21', 'PED', 1, 1, '2026-01-20', 'N', 'S', '2026-02-05')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (821, 1, 'IC', 3)",
        "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, ESTOQUE_ATUAL_FILIAL1) values ('ID', 'ID ORDEM DE "
        "SERVICO', 'P', 1, 10)",
        "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, TIPO_DOC, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, "
        "DATA_FECHAMENTO, STATUS, VENDA) values (822, 'OS01-22', 'OS', 1, 1, '2026-01-20', '2026-02-05', 'F', 'S')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (822, 1, 'ID', 2)",
        "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, ESTOQUE_ATUAL_FILIAL1) values ('IE', 'IE TRANSFERENCIA "
        "CANCELADA', 'P', 1, 100)",
        "insert into TRF_BASIC (CHAVE_TRANSF, ORIGEM, DESTINO, DATA, STATUS, DATA_CANCELAMENTO) values (821, 1, 2, "
        "'2026-01-20', 'C', '2026-02-05')",
        "insert into TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE) values (821, 1, 'IE', 7)",
        "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, ESTOQUE_ATUAL_FILIAL1) values ('IF', 'IF AJUSTE "
        "EXCLUIDO', 'P', 1, 0)",
        "insert into AJUST_EST_EXCLUIDO (ORDEM, NUMERO_AJUSTE, CODIGO_PRODUTO, QTDE, DATA_AJUSTE, FILIAL, TIPO_AJUSTE, "
        "DATA_EXCLUSAO) values (821, 821, 'IF', 10, '2026-01-20', 1, 'E', '2026-02-05')",
    });
    FiltroInventario filtro;
    filtro.data = QDate(2026, 1, 31);
    filtro.listarZero = true;
    const QHash<QString, QString> s = saldos(Seleciona_Inventario(filtro));
    const struct {
        const char* produto;
        const char* saldo;
    } casos[] = { { "IA", "10" }, { "IB", "10" }, { "IC", "7" }, { "ID", "12" }, { "IE", "93" }, { "IF", "10" } };
    for (const auto& c : casos)
        EXPECT_EQ(s.value(QString::fromLatin1(c.produto)).toStdString(), c.saldo) << c.produto;
    // The purchase of branch 1 posted to branch 2 comes out of branch 2; the cancelled transfer's 7 stood there.
    filtro.filial = 2;
    filtro.listarNegativo = true;
    const QHash<QString, QString> s2 = saldos(Seleciona_Inventario(filtro));
    EXPECT_EQ(s2.value(QStringLiteral("IB")), QStringLiteral("-4"));
    EXPECT_EQ(s2.value(QStringLiteral("IE")), QStringLiteral("7"));
}

// A product whose stock another holds (2 of HB per unit of HA) moved the holder, whatever the document: each document
// of today is undone on HB, and HA's own column, which none of them moved, stays. 4 of HA sold, bought, adjusted in
// and out, sent to branch 2 and returned, each with the stock its save left.
TEST_F(Inventario, ProdutoGuardadoPorOutroDesfazOTitular)
{
    documentosAnterioresAoRazao();
    executarSql({ "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, ESTOQUE_ATUAL_FILIAL1) values ('HB', 'HB "
                  "ROLO', 'P', 1, 100)",
        "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, ESTOQUE_ATUAL_FILIAL1, PRODUTO_BAIXA, "
        "QTDE_BAIXA_PROD) values ('HA', 'HA PEDACO', 'P', 1, 40, 'HB', 2)" });
    const struct {
        const char* caso;
        const char* documento[3];
        const char* estoqueHB; // after the document's save
    } casos[] = {
        { "venda",
            { "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, TIPO_DOC, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, "
              "VENDA) values (831, 'PED01-31', 'PED', 1, 1, '2026-03-10', 'S')",
                "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (831, 1, 'HA', 4)" },
            "92" },
        { "compra",
            { "insert into COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, TIPO) values (831, '2026-03-10', 1, 'NF')",
                "insert into COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE) values (831, 1, 'HA', 4)" },
            "108" },
        { "ajustes",
            { "insert into AJUST_EST (ORDEM, NUMERO_AJUSTE, CODIGO_PRODUTO, QTDE, DATA_AJUSTE, FILIAL, TIPO_AJUSTE) "
              "values (831, 831, 'HA', 4, '2026-03-10', 1, 'E')",
                "insert into AJUST_EST (ORDEM, NUMERO_AJUSTE, CODIGO_PRODUTO, QTDE, DATA_AJUSTE, FILIAL, TIPO_AJUSTE) "
                "values (832, 832, 'HA', 1, '2026-03-10', 1, 'S')" },
            "106" },
        { "transferencia",
            { "insert into TRF_BASIC (CHAVE_TRANSF, ORIGEM, DESTINO, DATA, STATUS) values (831, 1, 2, '2026-03-10', "
              "'A')",
                "insert into TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE) values (831, 1, 'HA', 4)" },
            "92" },
        { "devolucao",
            { "insert into TROCA (CHAVE_TROCA, DATA, FILIAL) values (831, '2026-03-10', 1)",
                "insert into TROCA_PEDIDO (CHAVE, CHAVE_TROCA, CHAVE_VENBASIC) values (831, 831, 0)",
                "insert into TROCA_ITENS (CHAVE_TROCA_PEDIDO, TIPO, CODIGO_PRODUTO, QTDE_DEVOLVIDA) values (831, 'E', "
                "'HA', 4)" },
            "108" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        executarSql({ "delete from VEN_ITENS", "delete from VEN_BASIC", "delete from COM_ITENS",
            "delete from COM_BASIC", "delete from AJUST_EST", "delete from TRF_ITENS", "delete from TRF_BASIC",
            "delete from TROCA_ITENS", "delete from TROCA_PEDIDO", "delete from TROCA" });
        for (const char* sql : c.documento)
            if (sql)
                executarSql({ sql });
        const QByteArray estoque
            = QByteArray("update PRODUTOS set ESTOQUE_ATUAL_FILIAL1 = ") + c.estoqueHB + " where CODIGO = 'HB'";
        executarSql({ estoque.constData() });
        FiltroInventario filtro;
        filtro.data = QDate(2026, 3, 9);
        const QHash<QString, QString> s = saldos(Seleciona_Inventario(filtro));
        EXPECT_EQ(s.value(QStringLiteral("HB")), QStringLiteral("100"));
        EXPECT_EQ(s.value(QStringLiteral("HA")), QStringLiteral("40"));
    }
}

TEST_F(Inventario, NegativosEFaixas)
{
    executarSql({
        "insert into GR_PROD (CODIGO, NOME) values (55, 'GRUPO DO TESTE')",
        "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, CODIGO_GRUPO, ESTOQUE_ATUAL_FILIAL1) values "
        "('N1', 'NEGATIVO', 'P', 1, 55, -2)",
        "insert into PRODUTOS (CODIGO, NOME, TIPO, PCO_CUSTO, CODIGO_GRUPO, ESTOQUE_ATUAL_FILIAL1, DESATIVADO) values "
        "('N2', 'DESATIVADO', 'P', 1, 55, 3, 'S')",
    });
    FiltroInventario filtro;
    filtro.data = QDate(2026, 3, 1);
    filtro.grupo = { 55, 55 };
    EXPECT_TRUE(Seleciona_Inventario(filtro).isEmpty());
    filtro.listarNegativo = true;
    filtro.listarDesativados = true;
    const QList<LinhaInventario> linhas = Seleciona_Inventario(filtro);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(Total_Inventario(linhas), D("1"));
    EXPECT_EQ(Arquivo_Inventario(QDate(2010, 12, 31), false), QStringLiteral("Inventario_2010.PDF"));
    EXPECT_EQ(Arquivo_Inventario(QDate(2010, 12, 31), true), QStringLiteral("Inventario_2010.XLS"));
}

} // namespace
} // namespace pellurix::estoque::teste
