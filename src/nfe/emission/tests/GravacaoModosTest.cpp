#include "nfe/emission/CancelamentoNFe.h"
#include "nfe/emission/tests/ApoioGravacaoNF.h"
#include "nfe/entry/CabecalhoOperacoes.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

namespace pellurix::nfe {
namespace {

class GravacaoModos : public BaseGravacaoNF {
protected:
    void SetUp() override
    {
        BaseGravacaoNF::SetUp();
        executarSql({ "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA, VALOR_MINIMO, CHEQUES_PRE, DUPLICATAS) "
                      "VALUES "
                      "(20, 'PROMISSÓRIA', 'PROMISSORIA', 0, 'N', 'S')",
            "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA, VALOR_MINIMO, CHEQUES_PRE, DUPLICATAS) VALUES (21, "
            "'CARNÊ', 'CARNE', 0, 'N', 'S')" });
    }
    QString duplicatas(qint64 chave) const
    {
        return valor("SELECT LIST(NUMERO_DUPLIC || ':' || SITUACAO, ' ') FROM (SELECT * FROM DUP_REC WHERE "
                     "CHAVE_TABELA_VENDA = ? ORDER BY NUMERO_DUPLIC)",
            { chave });
    }
    qint64 gravar(NotaEntrada& nota)
    {
        EXPECT_TRUE(GravarNF(nota, false, log, {}));
        return nota.chaveVendaNFe;
    }
};

TEST_F(GravacaoModos, DuplicatasPorNaturezaEOrdinal)
{
    const struct {
        QList<int> planos;
        const char* esperado;
    } casos[] = {
        { { 1, 8 }, "NF01-1-77-02/02:A" },
        { { 20 }, "NP01-1-77-01/01:A" },
        { { 21, 7 }, "CN01-1-77-01/02:A NF01-1-77-02/02:A" },
        { { 1, 4 }, "" },
    };
    int numero = 77;
    for (const auto& c : casos) {
        NotaEntrada nota = notaExemplo();
        nota.cab.numeroNF = QString::number(numero);
        nota.planos.clear();
        for (const int plano : c.planos)
            nota.planos << PlanoNF { plano, QString(), QDate(2025, 3, 10), d("25") };
        const qint64 chave = gravar(nota);
        EXPECT_EQ(duplicatas(chave),
            QString::fromLatin1(c.esperado).replace(QStringLiteral("-77-"), QStringLiteral("-%1-").arg(numero)));
        EXPECT_EQ(nota.faturamento.size(),
            QString::fromLatin1(c.esperado).isEmpty() ? 0 : c.planos.size() - (c.planos.first() == 1));
        ++numero;
    }
}

TEST_F(GravacaoModos, NuncaGerarRenomeiaAsDoPedido)
{
    ConfigGrava(QStringLiteral("Geral-NuncaGerarContasReceber"), QStringLiteral("S"), QStringLiteral("N"));
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DF) VALUES (900, 'PED', "
                  "'PED01-5', 1, 'N')",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, NR_NF_OU_PEDIDO, SITUACAO) VALUES "
        "('PED01-5/01', GEN_ID(GEN_DUP_REC_ORDEM, 1), 900, 'PED01-5', 'A')" });
    NotaEntrada nota = notaExemplo();
    nota.pedidosSelecionados = { 900 };
    const qint64 chave = gravar(nota);
    EXPECT_EQ(duplicatas(chave), QString());
    EXPECT_EQ(valor("SELECT NR_NF_OU_PEDIDO FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 900"), QStringLiteral("77"));
    EXPECT_EQ(contar("VEN_PLANO", chave), 3);
}

// An NF made from an order, the switch on: the order's receivables are what is owed; they take the NF's
// number and stay.
TEST_F(GravacaoModos, NuncaGerarMantemAsDoPedidoRecuperado)
{
    ConfigGrava(QStringLiteral("Geral-NuncaGerarContasReceber"), QStringLiteral("S"), QStringLiteral("N"));
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DF) VALUES (900, 'PED', "
                  "'PED01-5', 1, 'N')",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, NR_NF_OU_PEDIDO, SITUACAO, VALOR) VALUES "
        "('PED01-5/01', GEN_ID(GEN_DUP_REC_ORDEM, 1), 900, 'PED01-5', 'A', 20)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, NR_NF_OU_PEDIDO, SITUACAO, VALOR) VALUES "
        "('PED01-5/02', GEN_ID(GEN_DUP_REC_ORDEM, 1), 900, 'PED01-5', 'A', 20)" });
    NotaEntrada nota = notaExemplo();
    nota.iChaveTabelaOrigemNF = 900;
    nota.pedidosSelecionados = { 900 };
    mensagens().responder(RespOK); // the order took the stock
    const qint64 chave = gravar(nota);
    EXPECT_EQ(duplicatas(chave), QString());
    EXPECT_EQ(valor("SELECT LIST(NUMERO_DUPLIC || ':' || NR_NF_OU_PEDIDO || ':' || VALOR, ' ') FROM (SELECT * FROM "
                    "DUP_REC WHERE CHAVE_TABELA_VENDA = 900 ORDER BY NUMERO_DUPLIC)"),
        QStringLiteral("PED01-5/01:77:20.00 PED01-5/02:77:20.00"));
}

// An order saved without lowering the stock (Pedido-Bx_Estoque_Pedido off): its NF lowers it, once, and
// gives it back when cancelled.
TEST_F(GravacaoModos, PedidoQueNaoBaixouEstoqueBaixaNaNF)
{
    ConfigGrava(QStringLiteral("Pedido-Bx_Estoque_Pedido"), QStringLiteral("N"), QStringLiteral("N"));
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DF) VALUES (900, 'PED', "
                  "'PED01-5', 1, 'N')" });
    NotaEntrada nota = notaExemplo();
    nota.iChaveTabelaOrigemNF = 900;
    const qint64 chave = gravar(nota);
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("ESTOQUE NF-E"))) << "nothing to tell: the NF took the stock";
    EXPECT_EQ(valor("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'PR'"), QStringLiteral("98"));
    EXPECT_EQ(valor("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'P2'"), QStringLiteral("49"));
    QString pedido;
    Marca_NF_Cancelada(chave, QStringLiteral("101"), pedido);
    EXPECT_EQ(pedido, QStringLiteral("0"));
    EXPECT_EQ(valor("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'PR'"), QStringLiteral("100"));
}

// Starting new NFs draws no number: the save takes it, so five NFs started and left leave no gap.
TEST_F(GravacaoModos, NumeroTomadoNaGravacaoSemLacunas)
{
    NotaEntrada nota = notaExemplo();
    for (int i = 0; i < 5; ++i)
        AtualizarCampoNumeroNF(nota);
    EXPECT_EQ(nota.cab.numeroNF, QStringLiteral("1"));
    gravar(nota);
    EXPECT_EQ(valor("SELECT NR_NF FROM VEN_BASIC WHERE CHAVE_TABELA = ?", { nota.chaveVendaNFe }), QStringLiteral("1"));
    NotaEntrada seguinte = notaExemplo();
    AtualizarCampoNumeroNF(seguinte);
    AtualizarCampoNumeroNF(seguinte);
    EXPECT_EQ(seguinte.cab.numeroNF, QStringLiteral("2"));
}

// The authority cancelled the NF-e (asked here, or found cancelled by a consultation) after one of its receivables was
// settled: the marking takes the open one and keeps the settled one, whose row is the only record of the money
// received, and says so once the marking is kept (all went, settled or not, with nothing told).
TEST_F(GravacaoModos, CanceladaNaSefazMantemAsQuitadas)
{
    NotaEntrada nota = notaExemplo();
    const qint64 chave = gravar(nota);
    executarSql({ "UPDATE DUP_REC SET SITUACAO = 'Q', VALOR_RECEBIDO = 20, DATA_PAGAMENTO = '2025-03-08', FORMA_PG = 1 "
                  "WHERE NUMERO_DUPLIC = 'NF01-1-77-02/03'" });
    mensagens().responder(RespOK);
    QString pedido;
    Marca_NF_Cancelada(chave, QStringLiteral("101"), pedido);
    EXPECT_EQ(valor("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = ?", { chave }), QStringLiteral("S"));
    EXPECT_EQ(duplicatas(chave), QStringLiteral("NF01-1-77-02/03:Q"));
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("A NF-e 77 foi cancelada. A conta a receber dela já baixada foi mantida, pois o valor recebido "
                       "continua registrado nela:||NF01-1-77-02/03 - R$ 20,00 recebidos em 08/03/2025"));
    // Marked again (a consultation after the marking): nothing more goes, nothing more is told.
    Marca_NF_Cancelada(chave, QStringLiteral("101"), pedido);
    EXPECT_EQ(duplicatas(chave), QStringLiteral("NF01-1-77-02/03:Q"));
    EXPECT_EQ(mensagens().registros().size(), 1);
}

TEST_F(GravacaoModos, AlteracaoMantemChaveEQuitadas)
{
    NotaEntrada nota = notaExemplo();
    const qint64 chave = gravar(nota);
    ConfigGrava(
        QStringLiteral("Nota_Fiscal-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NF-E"), QStringLiteral("5"), QStringLiteral("N"));
    executarSql({ "UPDATE DUP_REC SET SITUACAO = 'Q' WHERE NUMERO_DUPLIC = 'NF01-1-77-02/03'" });

    // The plan the settled instalment locks is kept: the settled one stays, the open one is written again.
    nota.cab.modoEdicao = QStringLiteral("ALTERANDO");
    nota.iChaveTabelaOrigemNF = chave;
    nota.itens.first().QTDE = d("3");
    EXPECT_EQ(gravar(nota), chave);
    EXPECT_EQ(contar("VEN_BASIC", chave), 1);
    EXPECT_EQ(contar("VEN_ITENS", chave), 2);
    EXPECT_EQ(contar("VEN_PLANO", chave), 3);
    EXPECT_EQ(duplicatas(chave), QStringLiteral("NF01-1-77-02/03:Q NF01-1-77-03/03:A"));
    EXPECT_EQ(
        Config_NF(QStringLiteral("Nota_Fiscal-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NF-E")).trimmed(), QStringLiteral("5"));
    EXPECT_EQ(valor("SELECT COALESCE(VINCULO_DOC, 'NULO') FROM VEN_BASIC WHERE CHAVE_TABELA = ?", { chave }),
        QStringLiteral("NULO"));

    // Plans changed on an NF with a settled receivable are refused, naming it, even when they still hold it.
    nota.bPlanoAlterado = true;
    mensagens().responder(RespOK);
    EXPECT_FALSE(GravarNF(nota, false, log, {}));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("Contas a Receber Quitado."));
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("NF01-1-77-02/03")));
    EXPECT_EQ(duplicatas(chave), QStringLiteral("NF01-1-77-02/03:Q NF01-1-77-03/03:A"));

    // A plan without the settled instalment is refused, naming it; nothing of the NF changes.
    nota.itens.removeLast();
    nota.totais.totalLiq = d("20");
    nota.planos = { PlanoNF { 8, QString(), QDate(2025, 3, 10), d("20") } };
    mensagens().responder(RespOK);
    EXPECT_FALSE(GravarNF(nota, false, log, {}));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("NF01-1-77-02/03")))
        << mensagens().registros().last().texto.toStdString();
    EXPECT_EQ(nota.pagina, int(PaginaFechamento));
    EXPECT_EQ(contar("VEN_ITENS", chave), 2);
    EXPECT_EQ(contar("VEN_PLANO", chave), 3);
    EXPECT_EQ(duplicatas(chave), QStringLiteral("NF01-1-77-02/03:Q NF01-1-77-03/03:A"));
}

TEST_F(GravacaoModos, PedidoRecuperadoECopia)
{
    ConfigGrava(QStringLiteral("Pedido-Bx_Estoque_Pedido"), QStringLiteral("S"), QStringLiteral("N"));
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DF) VALUES (900, 'PED', "
                  "'PED01-5', 1, 'N')",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, SITUACAO) VALUES ('PED01-5/01', "
        "GEN_ID(GEN_DUP_REC_ORDEM, 1), 900, 'A')" });
    NotaEntrada nota = notaExemplo();
    nota.iChaveTabelaOrigemNF = 900;
    mensagens().responder(RespOK);
    const qint64 chave = gravar(nota);
    EXPECT_EQ(
        valor("SELECT DF || '|' || VINCULO_TIPO_DOC || '|' || VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = 900"),
        QStringLiteral("S|NF|NF01-77"));
    EXPECT_EQ(valor("SELECT ORIGEM_DOC || '|' || ORIGEM_TIPO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?", { chave }),
        QStringLiteral("PED01-5|PED"));
    EXPECT_EQ(valor("SELECT PEDIDO_RECUPERADO FROM VEN_NF WHERE CHAVE_TABELA = ?", { chave }), QStringLiteral("900"));
    EXPECT_EQ(contar("DUP_REC", 900, "CHAVE_TABELA_VENDA"), 0);
    // The order moved the stock: one notice after the commit, nothing moved.
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("ESTOQUE NF-E"));
    EXPECT_EQ(valor("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'PR'"), QStringLiteral("100"));

    // A copy of the NF: a new key, the NF it came from untouched.
    NotaEntrada copia = notaExemplo();
    copia.cab.modoEdicao = QStringLiteral("CLONANDO");
    copia.cab.numeroNF = QStringLiteral("78");
    copia.bClonandoNF = true;
    copia.iChaveTabelaOrigemNF = chave;
    const qint64 nova = gravar(copia);
    EXPECT_GT(nova, chave);
    EXPECT_EQ(contar("VEN_ITENS", chave), 2);
    EXPECT_EQ(contar("DUP_REC", chave, "CHAVE_TABELA_VENDA"), 2);
}

// NF 77 of series 1 and NF 77 of series 2 are two NFs: neither's number nor its receivables clash.
TEST_F(GravacaoModos, MesmoNumeroEmOutraSerie)
{
    NotaEntrada primeira = notaExemplo();
    const qint64 serie1 = gravar(primeira);
    ConfigGrava(QStringLiteral("Nota_Fiscal-SerieNF"), QStringLiteral("2"), QStringLiteral("N"));
    NotaEntrada segunda = notaExemplo();
    const qint64 serie2 = gravar(segunda);
    EXPECT_EQ(segunda.cab.numeroNF, QStringLiteral("77"));
    EXPECT_TRUE(mensagens().registros().isEmpty());
    EXPECT_EQ(duplicatas(serie1), QStringLiteral("NF01-1-77-02/03:A NF01-1-77-03/03:A"));
    EXPECT_EQ(duplicatas(serie2), QStringLiteral("NF01-2-77-02/03:A NF01-2-77-03/03:A"));
}

// An order some of whose receivables were already received: the NF made from it bills only the rest of its plan.
// A settled receivable stays as it was received and passes to the NF as the instalment it settled; the balance a
// partial settlement left stays owed; a settled one the NF's plan does not hold as it was received refuses the NF.
TEST_F(GravacaoModos, PedidoComQuitadasNaoFaturaDuasVezes)
{
    const struct {
        const char* nome;
        const char* parcelaQuitada;
        const char* valorQuitado;
        bool grava;
        const char* daNF; // the NF's receivables
        const char* doPedido; // the order's
    } casos[] = {
        { "quitada como a parcela 02/03", "02/03", "20", true, "NF01-1-77-03/03:A PED01-5/02:Q", "DIF01-5/04:A" },
        { "quitada com outro valor", "02/03", "15", false, "", "DIF01-5/04:A PED01-5/02:Q PED01-5/03:A" },
        { "quitada numa parcela que a NF não tem", "04/04", "20", false, "", "DIF01-5/04:A PED01-5/02:Q PED01-5/03:A" },
    };
    for (const auto& caso : casos) {
        executarSql({ "DELETE FROM DUP_REC", "DELETE FROM VEN_ORCA", "DELETE FROM VEN_PLANO", "DELETE FROM VEN_GRADE",
            "DELETE FROM VEN_ITENS", "DELETE FROM VEN_NF", "DELETE FROM VEN_BASIC",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DF) VALUES (900, 'PED', 'PED01-5', "
            "1, "
            "'N')",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, PARCELA, SITUACAO, VALOR) VALUES "
            "('DIF01-5/04', 9001, 900, '02/03', 'A', 7.50)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, PARCELA, SITUACAO, VALOR) VALUES "
            "('PED01-5/03', 9002, 900, '03/03', 'A', 20)" });
        const QByteArray quitada
            = QStringLiteral("INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, "
                             "PARCELA, SITUACAO, VALOR, VALOR_RECEBIDO, ORDEM_DIF_GERADA) VALUES "
                             "('PED01-5/02', 9000, 900, '%1', 'Q', %2, 12.50, 9001)")
                  .arg(QString::fromLatin1(caso.parcelaQuitada), QString::fromLatin1(caso.valorQuitado))
                  .toLatin1();
        executarSql({ quitada.constData() });
        NotaEntrada nota = notaExemplo();
        nota.iChaveTabelaOrigemNF = 900;
        for (int i = 0; i < 3; ++i)
            mensagens().responder(RespOK); // the order took the stock; the refusal
        EXPECT_EQ(GravarNF(nota, false, log, {}), caso.grava) << caso.nome;
        const qint64 chave = caso.grava ? nota.chaveVendaNFe : 0;
        EXPECT_EQ(chave > 0 ? duplicatas(chave) : QString(), QString::fromLatin1(caso.daNF)) << caso.nome;
        EXPECT_EQ(duplicatas(900), QString::fromLatin1(caso.doPedido)) << caso.nome;
        if (caso.grava)
            EXPECT_EQ(
                valor("SELECT NR_NF_OU_PEDIDO FROM DUP_REC WHERE NUMERO_DUPLIC = 'PED01-5/02'"), QStringLiteral("77"))
                << caso.nome;
        else
            EXPECT_TRUE(mensagens().exibiu(QStringLiteral("PED01-5/02"))) << caso.nome;
    }
}

// An NF made from an order or a closed service order is cancelled and the sale stays: what the client owes goes
// back to it (an order's instalment settled before the NF returns to it as received, the rest from its payment
// lines); a cancelled document gets nothing back, and the NF keeps the instalment received (told).
TEST_F(GravacaoModos, NFCanceladaDevolveAsContasAoDocumentoVivo)
{
    const struct {
        const char* tipo;
        const char* cancelado;
        const char* quitada; // the instalment settled before the NF, when any
        const char* doDocumento;
        const char* daNota;
    } casos[] = {
        { "PED", "N", "02/03", "PED01-5/02:Q PED01-5/03:A", "" },
        { "PED", "S", "02/03", "", "PED01-5/02:Q" },
        { "OS", "N", nullptr, "OS01-5/02:A OS01-5/03:A", "" },
        { "OS", "S", nullptr, "", "" },
    };
    const auto executar = [](const QString& sql, const QVariantList& valores) {
        UnidadeDeTrabalho unidade;
        Executa_SQL_Comando(sql, unidade, valores);
        unidade.commit();
    };
    for (const auto& caso : casos) {
        const QString tipo = QLatin1String(caso.tipo);
        const QString numero = tipo + QStringLiteral("01-5");
        SCOPED_TRACE((tipo + QLatin1Char(' ') + QLatin1String(caso.cancelado)).toStdString());
        executarSql({ "DELETE FROM DUP_REC", "DELETE FROM VEN_ORCA", "DELETE FROM VEN_PLANO", "DELETE FROM VEN_GRADE",
            "DELETE FROM VEN_ITENS", "DELETE FROM VEN_NF", "DELETE FROM VEN_BASIC" });
        executar(QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DF, VENDA, "
                                "STATUS, DATA_EMISSAO, DATA_FECHAMENTO, CODIGO_CLIENTE, VR_TOTAL_LIQUIDO) VALUES "
                                "(900, ?, ?, 1, 'N', 'S', 'F', '2025-02-10', '2025-02-10', 1, 50)"),
            { tipo, numero });
        executarSql({ "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (900, 1, 1, "
                      "'2025-02-10', 10)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (900, 2, 8, "
            "'2025-03-10', 20)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (900, 3, 8, "
            "'2025-04-10', 20)" });
        for (const char* parcela : { "02/03", "03/03" }) {
            const bool quitada = caso.quitada && qstrcmp(caso.quitada, parcela) == 0;
            executar(QStringLiteral("INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, PARCELA, "
                                    "SITUACAO, VALOR, VALOR_RECEBIDO) VALUES (?, GEN_ID(GEN_DUP_REC_ORDEM, 1), 900, "
                                    "?, ?, 20, ?)"),
                { numero + QLatin1Char('/') + QString::fromLatin1(parcela).left(2), QString::fromLatin1(parcela),
                    quitada ? QStringLiteral("Q") : QStringLiteral("A"), quitada ? 20 : 0 });
        }
        NotaEntrada nota = notaExemplo();
        nota.iChaveTabelaOrigemNF = 900;
        mensagens().responder(RespOK); // the order took the stock
        mensagens().responder(RespOK);
        ASSERT_TRUE(GravarNF(nota, false, log, {}));
        const qint64 chave = nota.chaveVendaNFe;
        ASSERT_EQ(duplicatas(900), QString()) << "the NF holds what is owed";
        executar(QStringLiteral("UPDATE VEN_BASIC SET CANCELADO = ? WHERE CHAVE_TABELA = 900"),
            { QLatin1String(caso.cancelado) });
        QString pedido;
        mensagens().limpar();
        if (*caso.daNota)
            mensagens().responder(RespOK);
        Marca_NF_Cancelada(chave, QStringLiteral("101"), pedido);
        EXPECT_EQ(duplicatas(chave), QString::fromLatin1(caso.daNota));
        EXPECT_EQ(duplicatas(900), QString::fromLatin1(caso.doDocumento));
        EXPECT_EQ(
            mensagens().exibiu(QStringLiteral("A conta a receber dela já baixada foi mantida")), *caso.daNota != 0);
    }
}

// The origin's receivables not invoiced: the attempt fails whole instead of leaving the order billable.
TEST_F(GravacaoModos, FaturamentoQueFalhaNaoDeixaNada)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DF) VALUES (900, 'PED', "
                  "'PED01-5', 1, 'N')",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, SITUACAO, FATURADO) VALUES ('PED01-5/01', "
        "GEN_ID(GEN_DUP_REC_ORDEM, 1), 900, 'Q', 'N')",
        "CREATE EXCEPTION E_FATURA_TESTE 'faturamento recusado'",
        "CREATE TRIGGER T_FATURA_TESTE FOR DUP_REC BEFORE UPDATE AS BEGIN IF (NEW.FATURADO = 'S') THEN EXCEPTION "
        "E_FATURA_TESTE; END" });
    NotaEntrada nota = notaExemplo();
    nota.iChaveTabelaOrigemNF = 900;
    mensagens().responder(RespOK); // the invoicing's own error, told once the unit rolled back
    mensagens().responder(RespNao);
    EXPECT_FALSE(GravarNF(nota, false, log, {}));
    EXPECT_TRUE(mensagens().exibiu(t("Nao foi possível faturar a NF:77")));
    EXPECT_TRUE(mensagens().exibiu(t("Não foi possível faturar as contas a receber do documento de origem")));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NF'"), QStringLiteral("0"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM DUP_REC"), QStringLiteral("1"));
    EXPECT_EQ(valor("SELECT DF FROM VEN_BASIC WHERE CHAVE_TABELA = 900"), QStringLiteral("N"));
    EXPECT_EQ(valor("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'PR'"), QStringLiteral("100"));
}

TEST_F(GravacaoModos, FalhaNoTerceiroItemNaoDeixaNada)
{
    executarSql({ "CREATE SEQUENCE GEN_TESTE_FALHA",
        "CREATE TRIGGER T_FALHA_TESTE FOR VEN_ITENS BEFORE INSERT AS DECLARE I INTEGER; BEGIN IF (NEW.ORDEM = 3 AND "
        "GEN_ID(GEN_TESTE_FALHA, 1) < 2) THEN I = 1 / 0; END" });
    NotaEntrada nota = notaExemplo();
    nota.itens << item("P1", "5,102", "1", "0.01");
    nota.totais.imprimePlaca = true;
    ConfigGrava(QStringLiteral("NFE_NAO_IMPRIMIR_TRANSP"), QStringLiteral("N"), QStringLiteral("N"));
    const qint64 antes = valor("SELECT GEN_ID(CHAVE_VEN_BASIC, 0) FROM RDB$DATABASE").toLongLong();

    mensagens().responder(RespNao);
    nota.pagina = PaginaFechamento;
    EXPECT_FALSE(GravarNF(nota, true, log, {}));
    EXPECT_EQ(nota.pagina, int(PaginaItens));
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO GRAVANDO NF "));
    for (const char* tabela : { "VEN_BASIC", "VEN_NF", "VEN_ITENS", "VEN_PLANO", "DUP_REC", "VEN_GRADE", "VEN_ORCA" })
        EXPECT_EQ(
            valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabela))), QStringLiteral("0"))
            << tabela;
    EXPECT_EQ(valor("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'PR'"), QStringLiteral("100"));
    EXPECT_EQ(Config_NF(QStringLiteral("NFE_NAO_IMPRIMIR_TRANSP")).trimmed(), QStringLiteral("S"));
    EXPECT_EQ(valor("SELECT ANDA_GRAVACAO_PEDORC_HIST FROM FLAGS WHERE ORDEM = 1"), QStringLiteral("LIBERADO"));

    // Once more: "Sim" to the retry; the NF is saved under a later key, its receivables numbered from 01.
    mensagens().responder(RespSim);
    ASSERT_TRUE(GravarNF(nota, false, log, {}));
    const QString pergunta = mensagens().registros().last().texto;
    const qint64 mostrada
        = pergunta.section(QStringLiteral("Chave Tabela="), 1).section(QLatin1Char('.'), 0, 0).toLongLong();
    EXPECT_GT(mostrada, antes);
    EXPECT_GT(nota.chaveVendaNFe, mostrada);
    EXPECT_EQ(contar("VEN_ITENS", nota.chaveVendaNFe), 3);
    EXPECT_EQ(duplicatas(nota.chaveVendaNFe), QStringLiteral("NF01-1-77-02/03:A NF01-1-77-03/03:A"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VEN_BASIC"), QStringLiteral("1"));
}

TEST_F(GravacaoModos, FalhaDoGeradorDeChavesPergunta)
{
    executarSql({ "ALTER SEQUENCE CHAVE_VEN_BASIC RESTART WITH 9999999999" });
    NotaEntrada nota = notaExemplo();
    mensagens().responder(RespNao);
    EXPECT_FALSE(GravarNF(nota, false, log, {}));
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(mensagens().registros()[0].texto.contains(QStringLiteral("Erro criando Chave Tabela")))
        << mensagens().registros()[0].texto.toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VEN_BASIC"), QStringLiteral("0"));
}

TEST_F(GravacaoModos, SequenciaForcadaEConsumidorDoCadastro)
{
    // The forced sequence follows the number saved; one at most one behind the series' highest is cleared.
    for (const auto& [forcada, depois] : { std::pair { "70", "77" }, std::pair { "76", "" } }) {
        executarSql({ "DELETE FROM DUP_REC", "DELETE FROM VEN_ORCA", "DELETE FROM VEN_PLANO", "DELETE FROM VEN_GRADE",
            "DELETE FROM VEN_ITENS", "DELETE FROM VEN_NF", "DELETE FROM VEN_BASIC" });
        ConfigGrava(QStringLiteral("NF_NR_FORCA_SEQUENCIA"), QString::fromLatin1(forcada), QStringLiteral("N"));
        NotaEntrada nota = notaExemplo();
        gravar(nota);
        EXPECT_EQ(Config_NF(QStringLiteral("NF_NR_FORCA_SEQUENCIA")).trimmed(), QString::fromLatin1(depois)) << forcada;
    }
    ConfigGrava(QStringLiteral("NF_NR_FORCA_SEQUENCIA"), QString(), QStringLiteral("N"));

    // The form says resale where the register says consumer: asked after the commit, the register changed on "Sim".
    NotaEntrada nota = notaExemplo();
    nota.cab.numeroNF = QStringLiteral("90");
    nota.cab.indiceMotivo = 0;
    mensagens().responder(RespSim);
    gravar(nota);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("Cliente: CONSUMIDOR FINAL"));
    EXPECT_EQ(valor("SELECT OPERACAO_INDFINAL FROM CLIENTES WHERE CODIGO_CLIENTE = 1"), QStringLiteral("REVENDA"));
}

// An entry NF brings its goods in; the reversal of a reopened NF takes them out again.
TEST_F(GravacaoModos, NFDeEntradaSomaAoEstoque)
{
    NotaEntrada nota = notaExemplo();
    nota.cab.operacaoIndice = 0;
    gravar(nota);
    EXPECT_EQ(valor("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'PR'"), QStringLiteral("102"));
    EXPECT_EQ(valor("SELECT OPERACAO FROM VEN_NF WHERE CHAVE_TABELA = ?", { nota.chaveVendaNFe }), QStringLiteral("E"));
}

} // namespace
} // namespace pellurix::nfe
