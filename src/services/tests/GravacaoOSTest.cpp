/*
 * Saves service orders and quotes through GravarOS in a test database and checks what was stored,
 * either by SQL on the VEN_ tables or by loading the document back with Carrega_Documento_OS.
 * GravarOS fills in the key and number of the document it receives, so saving the same object
 * again rewrites the stored order instead of creating another. An answer must be queued before
 * each save, because both success and refusal end in a message. The arithmetic of totals,
 * discount, profit and payment shares is tested directly on its functions, and then once through a
 * saved order.
 */
#include "services/GravacaoOS.h"

#include "platform/Relogio.h"
#include "services/CargaOS.h"
#include "services/TotaisOS.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "testsupport/AmbienteTeste.h"

#include <QSqlQuery>

namespace pellurix {
namespace {

// Compared as text with the stored CODIGO_PRODUTO, so the leading zeros and the width are part of
// the code.
const QString kOsCaneta = QStringLiteral("000000002.75");
const QString kOsCaderno = QStringLiteral("000000003.52");

Decimal osDec(const char* texto)
{
    return Decimal::fromString(QString::fromLatin1(texto));
}

// Counts and texts the statement builds (concatenations, lists).
QString osValor(const QString& sql, const QVariantList& valores = {})
{
    // In Firebird a concatenation with a NULL is itself NULL, so a joined text that matches also
    // proves that none of its columns was null. That is why a column that may be null is wrapped
    // in coalesce.
    return Consulta_Valor_SQL(sql, valores).toString().trimmed();
}

// A step of 0 reads the generator without advancing it. The name goes into the text because an
// identifier cannot be a bound parameter.
qint64 osGerador(const char* nome)
{
    return Consulta_Valor_SQL(QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE").arg(QLatin1String(nome)))
        .toLongLong();
}

// The leading 0 is the line's order, which novaOS numbers afterwards; `tecnico` 0 means that the
// line names no technician of its own. The description is read as UTF-8 since it may carry
// accents.
ItemOS osItem(const char* tipo, const QString& codigo, const char* descricao, const char* qtde, const char* unitario,
    int tecnico = 0)
{
    return ItemOS { 0, QString::fromLatin1(tipo), codigo, QString::fromUtf8(descricao), osDec(qtde), osDec(unitario),
        tecnico };
}

class GravacaoOS : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // The apostrophe in the client's name is doubled for SQL only; the stored name has one, as
        // novaOS types it.
        executarSql({
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, DATA_CADASTRO, DESATIVADO) "
            "VALUES (2, 1, 1, 'F', 'JOSÉ D''ÁVILA', CURRENT_DATE, 'N')",
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR) VALUES (2, 'ANA', 1, 'N', 'S')",
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR) VALUES (4, 'RUI', 1, 'N', 'S')",
            "INSERT INTO SERVICOS (CODIGO, DESCRICAO, CODIGO_GRUPO, VALOR, CODIGO_TRIBUTO) "
            "VALUES (3, 'TROCA DE TELA', 1, 0, '01')",
        });
        hoje = plataforma::hoje();
    }

    // Two parts, a service, a blank line: the order of the entry screen's example.
    DocumentoOS novaOS() const
    {
        DocumentoOS d;
        d.data = hoje;
        d.hora = QTime(10, 30, 0);
        d.vendedor = 1;
        d.tecnico = 4;
        d.cliente.codigo = 2;
        d.cliente.nome = QStringLiteral("JOSÉ D'ÁVILA");
        d.cliente.equipamento = QStringLiteral("NOTEBOOK 15' GAMER");
        d.cliente.defeito = QStringLiteral("NÃO LIGA; 100% PARADO");
        d.pesquisa = QStringLiteral("O'NEIL");
        // 2 x 2.50 + 20.00 + 50.00 = 75.00, the value of the single plan row below. The last line
        // has no code and is there to be dropped by the save.
        d.itens = { osItem("P", kOsCaneta, "CANETA", "2", "2.50"), osItem("P", kOsCaderno, "CADERNO", "1", "20.00"),
            osItem("S", QStringLiteral("3"), "TROCA DE TELA", "1", "50.00"), osItem("S", {}, "", "0", "0") };
        for (int i = 0; i < d.itens.size(); ++i)
            d.itens[i].ordemItem = i + 1;
        d.planos = { PlanoOS { 1, QStringLiteral("A VISTA"), hoje, osDec("75.00"), false } };
        return d;
    }

    // Used for expected refusals too: the queued OK dismisses whichever message the save ends
    // with.
    bool gravar(DocumentoOS& d)
    {
        mensagens().responder(RespOK);
        return GravarOS(d);
    }

    QString chave(const DocumentoOS& d) const { return QString::number(d.chave); }

    QDate hoje;
};

TEST_F(GravacaoOS, NovaOSGravaCadaLinhaNaOrdemDaGradeERelêInteira)
{
    DocumentoOS d = novaOS();
    // Read before the save, so that the new key can be shown to come after it without fixing its
    // value.
    const qint64 chaveAntes = osGerador("CHAVE_VEN_BASIC");
    ASSERT_TRUE(gravar(d));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("O.S. de Nr OS01-1 foi gravado(a) com sucesso"));
    EXPECT_GT(d.chave, chaveAntes) << "the key is the sales documents' generator's";
    EXPECT_EQ(d.numero, QStringLiteral("OS01-1"));
    const QVariantList k { d.chave };
    QSqlQuery b
        = Executa_Select(QStringLiteral("select STATUS, VENDA, DATA_QUITACAO, DATA_FECHAMENTO, TURNO, TIPO_DOC, "
                                        "DF, MAO_OBRA, VR_TOTAL_LIQUIDO, TECNICOS, TECNICOS_DIFERENTES, "
                                        "LOCAL_OS, ANDA_OS, EM_EDICAO, BUSCA_GENERICA from VEN_BASIC "
                                        "where CHAVE_TABELA = ?"),
            k);
    ASSERT_TRUE(b.next());
    // An order just saved is open: status A, not yet a sale, with no settlement date, closing date
    // or shift. MAO_OBRA holds the 50 of the service and the net total is the 75 of the three
    // lines. TECNICOS is 001 here, not the order's technician 4; the list taken from the lines is
    // covered by TecnicosDaPrimeiraGravacaoFicam.
    const QStringList esperado { "A", "N", "", "", "", "OS", "S", "50", "75", "001", "N", "I", "1", "N", "O'NEIL" };
    for (int i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(textoDoCampo(b, i).trimmed(), esperado[i]) << "column " << i;
    EXPECT_EQ(osValor(QStringLiteral("select count(*) from VEN_ORCA where CHAVE_TABELA = ?"), k), QStringLiteral("1"));
    // The inner select sorts the rows before list() joins them. Only the two parts are here; the
    // service goes to VEN_SERV.
    EXPECT_EQ(osValor(QStringLiteral("select list(ORDEM || ':' || CODIGO_PRODUTO, ' ') from (select ORDEM, "
                                     "CODIGO_PRODUTO from VEN_ITENS where CHAVE_TABELA = ? order by ORDEM)"),
                  k),
        QStringLiteral("1:000000002.75 2:000000003.52"));
    // The service keeps its grid position 3, is stored with a product code beside its own, and
    // takes technician 4 from the order because the line has none.
    EXPECT_EQ(osValor(QStringLiteral("select list(ORDEM || ':' || CODIGO_SERVICO || ':' || CODIGO_PRODUTO || ':' || "
                                     "TECNICO) from VEN_SERV where CHAVE_TABELA = ?"),
                  k),
        QStringLiteral("3:3:000000001.98:4"));
    // The demo company is under the Simples Nacional: the CSOSN, not the CST.
    EXPECT_EQ(osValor(QStringLiteral("select CFOP_ITENS || '|' || NCM || '|' || coalesce(SITUACAO_TRIB, '') || '|' || "
                                     "CSOSN || '|' || LUCRO from VEN_ITENS where CHAVE_TABELA = ? and ORDEM = 1"),
                  k),
        QStringLiteral("5.102|96081000||102|3.40000000"));
    // Saving the order already updates the client's last purchase, though the order is still open.
    // Firebird writes a date as year-month-day, which is what Qt::ISODate gives.
    EXPECT_EQ(osValor(QStringLiteral("select DATA_ULTIMA_COMPRA || '|' || VR_ULTIMA_COMPRA from CLIENTES where "
                                     "CODIGO_CLIENTE = 2")),
        hoje.toString(Qt::ISODate) + QStringLiteral("|75.00"));

    // What was typed, quotes and all, comes back whole.
    const std::optional<DocumentoOS> lido = Carrega_Documento_OS(d.chave);
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->cliente.nome, d.cliente.nome);
    EXPECT_EQ(lido->cliente.equipamento, d.cliente.equipamento);
    EXPECT_EQ(lido->cliente.defeito, d.cliente.defeito);
    EXPECT_EQ(lido->pesquisa, d.pesquisa);
    // Four lines were typed and three come back: the blank one was not stored, and the service
    // follows the parts in its old position.
    ASSERT_EQ(lido->itens.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lido->itens[i].ordemItem, i + 1);
        EXPECT_EQ(lido->itens[i].codigo, d.itens[i].codigo);
        EXPECT_EQ(lido->itens[i].qtde, d.itens[i].qtde);
        EXPECT_EQ(lido->itens[i].valorUnitario, d.itens[i].valorUnitario);
    }
    ASSERT_EQ(lido->planos.size(), 1);
    EXPECT_EQ(lido->planos.first().valor, osDec("75"));
    EXPECT_EQ(lido->numero, QStringLiteral("OS01-1"));
}

TEST_F(GravacaoOS, NumeroPulaOGuardadoEOrcamentoViraOSComAMesmaChave)
{
    // Takes the number that the generator would hand out first, so that the save has to move on to
    // the next.
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (999, 'OS', "
                  "'OS01-1', 1)" });
    // Quotes are numbered in a series of their own, so the stored OS01-1 does not get in the way.
    DocumentoOS orcamento = novaOS();
    orcamento.tipo = kTipoOrcamentoOS;
    ASSERT_TRUE(gravar(orcamento));
    EXPECT_EQ(orcamento.numero, QStringLiteral("OSO01-1"));
    EXPECT_EQ(osValor(QStringLiteral("select DF from VEN_BASIC where CHAVE_TABELA = ?"), { orcamento.chave }),
        QStringLiteral("N"));
    // Kept apart because GravarOS writes to the document, and the conversion must leave this key
    // as it was.
    const int chaveOrcamento = orcamento.chave;

    // Changing the type and saving the same document is all that the conversion takes: it receives
    // a number of the orders' series, and the quote's number and type move to the ORIGEM columns.
    orcamento.tipo = kTipoOS;
    ASSERT_TRUE(gravar(orcamento));
    EXPECT_EQ(orcamento.chave, chaveOrcamento);
    EXPECT_EQ(orcamento.numero, QStringLiteral("OS01-2")) << "OS01-1 is taken";
    EXPECT_EQ(osValor(QStringLiteral("select NR_PED_ORC_OS || '|' || TIPO_DOC || '|' || ORIGEM_DOC || '|' || "
                                     "ORIGEM_TIPO_DOC || '|' || DF from VEN_BASIC where CHAVE_TABELA = ?"),
                  { chaveOrcamento }),
        QStringLiteral("OS01-2|OS|OSO01-1|OSO|S"));
    // novaOS has two parts; rows added to those of the quote would make four.
    EXPECT_EQ(osValor(QStringLiteral("select count(*) from VEN_ITENS where CHAVE_TABELA = ?"), { chaveOrcamento }),
        QStringLiteral("2"))
        << "the lines are written again, not added";

    // Saved again as it is, it keeps its number.
    ASSERT_TRUE(gravar(orcamento));
    EXPECT_EQ(orcamento.numero, QStringLiteral("OS01-2"));
}

TEST_F(GravacaoOS, QuitacaoAutomaticaNasceQuitadaEARegravacaoNaoMexeNasDatas)
{
    // With this setting on, a new order is settled by the save itself.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("OS-QUITAR_AUT"), QStringLiteral("S"), QStringLiteral("N")));
    DocumentoOS d = novaOS();
    // A date other than today, so that the checks can tell the document's date from the day of the
    // save.
    d.data = hoje.addDays(-3);
    ASSERT_TRUE(gravar(d));
    const QString sql = QStringLiteral("select STATUS || '|' || VENDA || '|' || DATA_QUITACAO || '|' || "
                                       "DATA_FECHAMENTO || '|' || TURNO from VEN_BASIC where CHAVE_TABELA = ?");
    const QString data = d.data.toString(Qt::ISODate);
    // Settled and counted as a sale, with both dates equal to the document's, not to the day it
    // was saved, and shift 01.
    const QString nascida = QStringLiteral("Q|S|") + data + QLatin1Char('|') + data + QStringLiteral("|01");
    EXPECT_EQ(osValor(sql, { d.chave }), nascida);
    ASSERT_TRUE(gravar(d));
    EXPECT_EQ(osValor(sql, { d.chave }), nascida) << "a settled order stays settled, its dates and shift kept";

    // An open order (reopened) without a settlement date is settled again today (as the screen loads it then).
    executarSql({ "UPDATE VEN_BASIC SET STATUS = 'A', DATA_QUITACAO = NULL" });
    // Loaded again so that the document carries the reopened state that the update left in the
    // table.
    d = Carrega_Documento_OS(d.chave).value();
    ASSERT_TRUE(gravar(d));
    // Only the settlement date was missing, so only it becomes today; the closing date stays three
    // days back and the shift stays 01.
    EXPECT_EQ(osValor(sql, { d.chave }),
        QStringLiteral("Q|S|") + hoje.toString(Qt::ISODate) + QLatin1Char('|') + data + QStringLiteral("|01"));
}

TEST_F(GravacaoOS, OrdemFechadaRegravadaGuardaOEstado)
{
    DocumentoOS d = novaOS();
    ASSERT_TRUE(gravar(d));
    // No WHERE is needed: the order just saved is the only row of VEN_BASIC in this test.
    executarSql({ "UPDATE VEN_BASIC SET STATUS = 'F', VENDA = 'S'" });
    // The copy the screen held before the closing is refused; the closed order loaded again saves its data.
    EXPECT_FALSE(gravar(d));
    d = Carrega_Documento_OS(d.chave).value();
    ASSERT_TRUE(gravar(d));
    // The save writes the order's data but neither reopens it nor withdraws the sale.
    EXPECT_EQ(osValor(QStringLiteral("select STATUS || VENDA from VEN_BASIC where CHAVE_TABELA = ?"), { d.chave }),
        QStringLiteral("FS"));
}

TEST_F(GravacaoOS, TecnicosDaPrimeiraGravacaoFicam)
{
    // The technicians of the service lines, the list they should produce, and whether they differ.
    // Repeats stay in the list, so 4 and 4 give "004,004" and still count as equal. With no lines
    // at all the list is 001.
    const struct {
        QList<int> tecnicos;
        const char* lista;
        const char* diferentes;
    } casos[] = {
        { { 4 }, "004", "N" },
        { { 4, 4 }, "004,004", "N" },
        { { 4, 2 }, "004,002", "S" },
        { {}, "001", "N" },
    };
    for (const auto& c : casos) {
        DocumentoOS d = novaOS();
        // Makes the technician of each line count, instead of one for the whole order.
        d.tecnicoPorItem = true;
        d.itens.clear();
        for (int tecnico : c.tecnicos)
            d.itens << osItem("S", QStringLiteral("3"), "TROCA DE TELA", "1", "10", tecnico);
        ASSERT_TRUE(gravar(d));
        const QString sql = QStringLiteral("select TECNICOS || '|' || TECNICOS_DIFERENTES from VEN_BASIC where "
                                           "CHAVE_TABELA = ?");
        const QString primeira = QString::fromLatin1(c.lista) + QLatin1Char('|') + QString::fromLatin1(c.diferentes);
        EXPECT_EQ(osValor(sql, { d.chave }), primeira);

        // All lines change hands before the second save, so that a list rebuilt from them would
        // read 002.
        for (ItemOS& item : d.itens)
            item.tecnico = 2;
        ASSERT_TRUE(gravar(d));
        EXPECT_EQ(osValor(sql, { d.chave }), primeira) << "kept as first written";
        if (!c.tecnicos.isEmpty()) {
            // Minimum and maximum are both 2 only if each service row was rewritten with the new
            // technician.
            EXPECT_EQ(
                osValor(QStringLiteral("select min(TECNICO) || max(TECNICO) from VEN_SERV where CHAVE_TABELA = ?"),
                    { d.chave }),
                QStringLiteral("22"))
                << "the lines follow";
        }
    }
    EXPECT_FALSE(Tecnicos_Diferentes_OS(QStringLiteral("001,001,001,001,001,001,001,001,001,001,001,001,001,001,001,"
                                                       "001,001,005")))
        << "only the first 17 are compared";
}

TEST_F(GravacaoOS, TotaisDescontoEDivisaoDosPlanos)
{
    // One class for each item, matched by position: the first flag marks a part, the second a
    // service.
    const QList<ClasseItemOS> peca { { true, false, false } };
    const QList<ClasseItemOS> pecaEServico { { true, false, false }, { false, true, false } };
    // First case: 10 % of 150 is 15, leaving a subtotal of 135; the fixed 5 leaves 130, a discount
    // of 20 in all. Next, 0.125 x 10.1234 = 1.265425 becomes 1.27, and 3 x 33.3333 = 99.9999
    // becomes 100, so totals are rounded to cents after multiplying. With no items the fixed 5
    // still comes off the net, while the total discount stays 0.
    const struct {
        QList<ItemOS> itens;
        QList<ClasseItemOS> classes;
        const char* percentual;
        const char* valor;
        const char* pecas;
        const char* servicos;
        const char* subTotal;
        const char* liquido;
        const char* descontoTotal;
    } casos[] = {
        { { osItem("P", kOsCaneta, "", "1", "100"), osItem("S", "3", "", "1", "50") }, pecaEServico, "10", "5", "100",
            "50", "135", "130", "20" },
        { { osItem("P", kOsCaneta, "", "0.125", "10.1234") }, peca, "0", "0", "1.27", "0", "1.27", "1.27", "0" },
        { { osItem("P", kOsCaneta, "", "3", "33.3333") }, peca, "0", "0", "100", "0", "100", "100", "0" },
        { {}, {}, "10", "5", "0", "0", "0", "-5", "0" },
    };
    for (const auto& c : casos) {
        const TotaisOS t = Calcula_Totais_OS(c.itens, c.classes, osDec(c.percentual), osDec(c.valor));
        EXPECT_EQ(t.pecas, osDec(c.pecas));
        EXPECT_EQ(t.servicos, osDec(c.servicos));
        EXPECT_EQ(t.subTotal, osDec(c.subTotal));
        EXPECT_EQ(t.liquido, osDec(c.liquido));
        EXPECT_EQ(t.descontoTotal, osDec(c.descontoTotal));
    }
    EXPECT_EQ(osItem("P", kOsCaneta, "", "0.125", "10.1234").valorTotal(), osDec("1.265425")) << "exact, no rounding";

    // 10 % and 5,00 on 100,00 of parts and 50,00 of services: a 60,00 part line is worth 52,00 after discount.
    const TotaisOS desconto
        = Calcula_Totais_OS({ osItem("P", kOsCaneta, "", "1", "100"), osItem("S", "3", "", "1", "50") }, pecaEServico,
            osDec("10"), osDec("5"));
    // The line bears its share of the whole discount: 60 x 20 / 150 = 8, and 60 - 8 = 52.
    EXPECT_EQ(Valor_Com_Desconto_OS(osDec("60"), desconto), osDec("52"));
    // The discounted 52 less two units at a cost of 10.
    EXPECT_EQ(Lucro_Item_OS(osDec("60"), osDec("2"), osDec("10"), desconto), osDec("32"));
    EXPECT_EQ(Lucro_Item_OS(osDec("60"), osDec("2"), osDec("0"), desconto), osDec("0")) << "no cost, no profit";

    // Through the registries: parts 80,00 of which a generic product line of 20,00, services 20,00.
    DocumentoOS d = novaOS();
    d.itens = { osItem("P", kOsCaderno, "CADERNO", "3", "20"), osItem("S", kServicoGenerico, "GENERICO", "1", "20"),
        osItem("S", QStringLiteral("3"), "TROCA DE TELA", "1", "20") };
    const TotaisOS t = CalculaTotaisFormPed(d);
    // 3 x 20 = 60 of notebooks plus the generic line of 20. That line is typed as a service but
    // totalled as a part, and `generico` repeats its 20 to let the plan's division tell it apart.
    EXPECT_EQ(t.pecas, osDec("80"));
    EXPECT_EQ(t.servicos, osDec("20"));
    EXPECT_EQ(t.generico, osDec("20"));
    d.planos = { PlanoOS { 1, {}, hoje, osDec("100"), false } };
    ASSERT_TRUE(gravar(d));
    // Here the generic 20 changes sides: parts are 80 - 20 = 60 and services 20 + 20 = 40.
    // VR_PRODUTO_GENERICO is contained in the 40, so adding all three columns would count it
    // twice.
    EXPECT_EQ(osValor(QStringLiteral("select VR_LIQ_PECAS || '|' || VR_LIQ_SERV || '|' || VR_PRODUTO_GENERICO from "
                                     "VEN_PLANO where CHAVE_TABELA = ?"),
                  { d.chave }),
        QStringLiteral("60.000000|40.000000|20.000000"));

    // Only parts and the generic product: the payment's shares still add up to it.
    const DivisaoPlanoOS semServicos
        = Divide_Plano_OS(osDec("100"), TotaisOS { osDec("80"), {}, osDec("20"), {}, {}, {} });
    // Parts total 80, generic included: (80 - 20) / 80 of 100 is 75 and 20 / 80 is 25. The generic
    // share is also the services' share, so parts and services alone make up the payment.
    EXPECT_EQ(semServicos.pecas, osDec("75"));
    EXPECT_EQ(semServicos.servicos, osDec("25"));
    EXPECT_EQ(semServicos.generico, osDec("25"));
    const DivisaoPlanoOS terco = Divide_Plano_OS(osDec("100"), TotaisOS { osDec("10"), osDec("20"), {}, {}, {}, {} });
    // 10 against 20 splits 100 into thirds, which have no exact decimal form; whatever the
    // rounding of each share, the two must add up to the payment.
    EXPECT_EQ(terco.pecas + terco.servicos, osDec("100"));
}

TEST_F(GravacaoOS, FalhaNaUltimaInsercaoNaoDeixaNadaENaoRecuaOsGeradores)
{
    // Saved before the trigger exists, so that there is a complete order whose rows must survive
    // the failures below.
    DocumentoOS guardada = novaOS();
    ASSERT_TRUE(gravar(guardada));
    // The failure comes at the payment plan, when the order's other rows have already been
    // inserted, so only a rollback can leave the tables as they were.
    executarSql({ "CREATE EXCEPTION E_OS_TESTE 'falha de teste'",
        "CREATE TRIGGER T_OS_TESTE FOR VEN_PLANO BEFORE INSERT AS BEGIN EXCEPTION E_OS_TESTE; END" });
    // Firebird generators stand outside transactions: the key and number drawn by a failed save
    // are not given back, which leaves a gap but never hands the same value to two orders.
    const qint64 chaveAntes = osGerador("CHAVE_VEN_BASIC");
    const qint64 numeroAntes = osGerador("GEN_VEN_BASIC_OS_FILIAL01");

    DocumentoOS nova = novaOS();
    mensagens().responder(RespOK);
    EXPECT_FALSE(GravarOS(nova));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO GRAVAR O.S."));
    EXPECT_TRUE(mensagens().registros().last().texto.endsWith(QStringLiteral("|A Transação será cancelada")));
    // The document must not keep the key and number of the undone save, or the next attempt would
    // treat it as an order already stored.
    EXPECT_EQ(nova.chave, 0);
    EXPECT_TRUE(nova.numero.isEmpty());
    // The one row is the order saved at the start; the loop below looks for lines left behind
    // under other keys.
    EXPECT_EQ(osValor(QStringLiteral("select count(*) from VEN_BASIC")), QStringLiteral("1"));
    for (const char* tabela : { "VEN_ORCA", "VEN_ITENS", "VEN_SERV", "VEN_PLANO" })
        EXPECT_EQ(osValor(QStringLiteral("select count(*) from %1 where CHAVE_TABELA <> ?").arg(QLatin1String(tabela)),
                      { guardada.chave }),
            QStringLiteral("0"))
            << tabela;
    EXPECT_GT(osGerador("CHAVE_VEN_BASIC"), chaveAntes);
    EXPECT_GT(osGerador("GEN_VEN_BASIC_OS_FILIAL01"), numeroAntes);

    // The stored order fails the same way and keeps its rows.
    guardada.itens.removeFirst();
    mensagens().responder(RespOK);
    EXPECT_FALSE(GravarOS(guardada));
    // One part was removed in memory, so a rewrite that had held would leave a single row; both
    // are back because the rewrite was undone as a whole.
    EXPECT_EQ(osValor(QStringLiteral("select count(*) from VEN_ITENS where CHAVE_TABELA = ?"), { guardada.chave }),
        QStringLiteral("2"));
    EXPECT_EQ(osValor(QStringLiteral("select count(*) from VEN_PLANO where CHAVE_TABELA = ?"), { guardada.chave }),
        QStringLiteral("1"));
    // Unlike the new order, a stored one keeps its number after a failed save, since it still
    // exists under it.
    EXPECT_EQ(guardada.numero, QStringLiteral("OS01-1"));
}

TEST_F(GravacaoOS, SemVendedorNadaEGravado)
{
    DocumentoOS d = novaOS();
    // 0 stands for no seller chosen. The save stops before it writes a row or gives the document a
    // key.
    d.vendedor = 0;
    mensagens().responder(RespOK);
    EXPECT_FALSE(GravarOS(d));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("INFORMAR O VENDEDOR"));
    EXPECT_EQ(d.chave, 0);
    EXPECT_EQ(osValor(QStringLiteral("select count(*) from VEN_BASIC")), QStringLiteral("0"));
}

} // namespace
} // namespace pellurix
