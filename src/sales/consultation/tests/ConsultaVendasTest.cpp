/*
 * Checks the local sales query and the rules built on its rows: which linked fiscal document gives
 * an order its status, how filters and searches choose rows, when an order may be settled, and how
 * buttons, colours and the printed summary are derived. A linked document names its order in
 * ORIGEM_DOC, and its status is kept in VEN_NF under the linked document's own key. The settlement
 * fixture adds a cash register to the same seeded orders. Two of its tests act as another
 * workstation while the confirmation question is open, so the settlement has to cope with data
 * that changed after its first checks.
 */
#include "sales/consultation/ConsultaVendas.h"

#include "finance/cash/FechamentoCaixa.h"
#include "platform/Relogio.h"
#include "sales/consultation/QuitacaoVenda.h"
#include "sales/consultation/RegrasConsultaVendas.h"
#include "sales/consultation/ResumoPedido.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/OutraConexao.h"
#include "testsupport/OutraEstacao.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

// The clock, the default period and the expected settlement date use this day. The seeded orders
// and the register opened by abrirCaixa() repeat it as literals, so they must change together.
const QDate kHoje(2026, 12, 13);

class ConsultaVendas : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(QDateTime(kHoje, QTime(10, 0)));
        // Keys go in groups: order 101 with linked documents 102 to 104, order 111 with 112, quote
        // 121 and old order 131. Document 104 has no VEN_NF row, which is what makes it "not
        // sent". Tests refer to these keys directly.
        executarSql({
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL) VALUES (7, 'MARIA APARECIDA', 1)",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, DESATIVADO) VALUES "
            "(50, 1, 1, 'F', 'JOAO DA SILVA', 'N')",
            // Order 1: a rejected NFC-e, then an authorised one, then a later one not sent: the authorised wins.
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, HORA, "
            "CODIGO_VENDEDOR, CODIGO_CLIENTE, VR_TOTAL_LIQUIDO, STATUS) VALUES (101, 'PED', 'PED01-123', 1, "
            "'2026-12-13', '09:00:00', 1, 50, 100, 'F')",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE) VALUES (101, 'JOAO DA SILVA')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, ORIGEM_DOC, VINCULO_DOC, NR_NF) VALUES "
            "(102, 'NFC', 1, 'PED01-123', 'NFC01-7', 7)",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (102, '539')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, ORIGEM_DOC, VINCULO_DOC, NR_NF) VALUES "
            "(103, 'NFC', 1, 'PED01-123', 'NFC01-8', 8)",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, CHAVE_NFE) VALUES (103, '100', '5326')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, ORIGEM_DOC, VINCULO_DOC, NR_NF) VALUES "
            "(104, 'NFC', 1, 'PED01-123', 'NFC01-9', 9)",
            // Order 2, of salesperson 7: only a rejected NFC-e.
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, HORA, "
            "CODIGO_VENDEDOR, VR_TOTAL_LIQUIDO, STATUS) VALUES (111, 'PED', 'PED01-124', 1, '2026-12-12', "
            "'11:00:00', 7, 50, 'Q')",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE) VALUES (111, 'ANA O''BRIEN 50%')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, ORIGEM_DOC, VINCULO_DOC) VALUES "
            "(112, 'NFC', 1, 'PED01-124', 'NFC01-10')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (112, '539')",
            // A quote of salesperson 7, and an old order outside the period.
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, HORA, "
            "CODIGO_VENDEDOR, VR_TOTAL_LIQUIDO) VALUES (121, 'ORC', 'ORC01-5', 1, '2026-12-13', '08:00:00', 7, 30)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, HORA, "
            "CODIGO_VENDEDOR, VR_TOTAL_LIQUIDO) VALUES (131, 'PED', 'PED01-99', 1, '2026-10-01', '08:00:00', 1, 10)",
        });
    }

    // Gives the common starting filter, eight days ending today and one document type, so that a
    // test changes just the field it is about.
    static FiltroConsultaVendas periodo(const QString& tipo = QStringLiteral("PED"))
    {
        FiltroConsultaVendas f;
        f.tipoDoc = tipo;
        f.inicio = kHoje.addDays(-7);
        f.fim = kHoje;
        return f;
    }

    static QStringList numeros(const std::vector<LinhaConsultaVenda>& linhas)
    {
        QStringList n;
        for (const LinhaConsultaVenda& l : linhas)
            n << l.numero;
        return n;
    }
};

TEST_F(ConsultaVendas, AutorizadaVenceNaColunaStatus)
{
    const std::vector<LinhaConsultaVenda> linhas = Consulta_Local(periodo());
    // Sorted by date: PED01-124 is of the 12th and PED01-123 of the 13th. The indexes used below
    // rely on this order.
    ASSERT_EQ(numeros(linhas), (QStringList { QStringLiteral("PED01-124"), QStringLiteral("PED01-123") }));
    const LinhaConsultaVenda& autorizada = linhas[1];
    // The candidates are 102 with status 539, 103 with 100 and 104 with none. Taking the highest
    // key would give 104, and taking the first would give 102.
    EXPECT_EQ(autorizada.chaveVinculada, 103) << "the authorised NFC-e, not the later one";
    EXPECT_EQ(autorizada.vinculoDoc(), QStringLiteral("NFC01-8"));
    EXPECT_EQ(autorizada.statusNFTexto(), QStringLiteral("100-Enviada"));
    EXPECT_EQ(autorizada.nrNF, 8);
    EXPECT_EQ(autorizada.chaveNFe, QStringLiteral("5326"));
    EXPECT_EQ(autorizada.clienteOrca, QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(autorizada.vrTotalLiquido, Decimal(100));
    EXPECT_EQ(linhas[0].statusNFTexto(), QStringLiteral("539-Rejeitada"));

    // Once the authorised one is gone, the latest one stands, without a VEN_NF row: not sent.
    executarSql({ "DELETE FROM VEN_NF WHERE CHAVE_TABELA = 103" });
    // Taken by value on purpose: the vector is a temporary, and a reference to its element would
    // dangle after this statement. Document 103 keeps its VEN_BASIC row and merely loses its
    // status, so 104 wins as the highest key, even over 102, which does have a status.
    const LinhaConsultaVenda pendente = Consulta_Local(periodo())[1];
    EXPECT_EQ(pendente.chaveVinculada, 104);
    EXPECT_EQ(pendente.statusNFTexto(), QStringLiteral("Não Enviada"));

    // Different stored codes share one displayed code: 150 is shown as 100, 256 as 102 and 101 as
    // 135. A code outside the known ones, such as 204, keeps its number and reads as rejected, and
    // an empty one means not sent.
    const struct {
        const char* status;
        const char* texto;
    } casos[] = { { "150", "100-Enviada" }, { "256", "102-Inutilizada" }, { "101", "135-Cancelada" },
        { "-50", "Contingência" }, { "", "Não Enviada" }, { "204", "204-Rejeitada" } };
    for (const auto& c : casos)
        EXPECT_EQ(Texto_Status_NF(QString::fromLatin1(c.status)), QString::fromUtf8(c.texto)) << c.status;
    // A voided number has no linked document to name, so the text is composed from the row itself:
    // INU, the branch in two digits and the number, giving INU01-55.
    LinhaConsultaVenda inutilizada;
    inutilizada.vinculoDocProprio = QStringLiteral("INUTILIZADA");
    inutilizada.filial = 1;
    inutilizada.nrNFProprio = 55;
    EXPECT_EQ(inutilizada.vinculoDoc(), QStringLiteral("INU01-55"));
}

TEST_F(ConsultaVendas, FiltrosDeTipoPeriodoEVendedorProprio)
{
    EXPECT_EQ(numeros(Consulta_Local(periodo(QStringLiteral("ORC")))), QStringList { QStringLiteral("ORC01-5") });
    FiltroConsultaVendas naoQuitados = periodo();
    naoQuitados.naoQuitados = true;
    // Order 101 has STATUS 'F' and order 111 has 'Q', so the unsettled filter leaves the first.
    EXPECT_EQ(numeros(Consulta_Local(naoQuitados)), QStringList { QStringLiteral("PED01-123") });
    FiltroConsultaVendas todos = periodo();
    todos.todosPeriodos = true;
    todos.inicio = {};
    // The three are 101, 111 and 131. The quote stays out, because dropping the period does not
    // drop the type.
    EXPECT_EQ(Consulta_Local(todos).size(), 3u) << "no date condition, and no date needed";
    // A user who may not see other salespeople's documents sees only his own, whatever the filters.
    for (const char* tipo : { "PED", "ORC", "PED_E_ORC", "ALL" }) {
        FiltroConsultaVendas f = periodo(QString::fromLatin1(tipo));
        // The restriction has to work by itself, so the ordinary salesperson filter is left at 0
        // while the document type varies.
        f.somenteDoVendedor = 7;
        f.vendedor = 0;
        for (const LinhaConsultaVenda& l : Consulta_Local(f))
            EXPECT_EQ(l.codigoVendedor, 7) << tipo << " " << l.numero.toStdString();
    }
    // With the period in force a missing end date is an error of the caller: an exception is
    // raised instead of running the query without a limit.
    FiltroConsultaVendas semData = periodo();
    semData.fim = {};
    EXPECT_THROW(Monta_Consulta_Local(semData), std::invalid_argument);
}

TEST_F(ConsultaVendas, PesquisaPorNumeroOuNome)
{
    // Digits locate the logged branch's order among the rows already read; a full number too; a name asks
    // the database again.
    const struct {
        const char* texto;
        PassoPesquisaVenda::Acao acao;
        bool porCliente;
        const char* numero;
    } casos[] = {
        { "", PassoPesquisaVenda::Nada, false, "" },
        { "123", PassoPesquisaVenda::Localizar, false, "PED01-123" },
        { "PED01-12", PassoPesquisaVenda::Localizar, false, "PED01-12" },
        { "PED01-", PassoPesquisaVenda::Filtrar, true, "" },
        { "JOAO", PassoPesquisaVenda::Filtrar, true, "" },
    };
    for (const auto& c : casos) {
        // The second argument is the logged branch, and the third tells whether the list is empty.
        // No database is involved: the function just decides the next step.
        const PassoPesquisaVenda p = Passo_Pesquisa_Venda(QString::fromLatin1(c.texto), 1, false);
        EXPECT_EQ(p.acao, c.acao) << c.texto;
        EXPECT_EQ(p.porCliente, c.porCliente) << c.texto;
        EXPECT_EQ(p.numero, QString::fromLatin1(c.numero)) << c.texto;
    }
    // The text is the same "123" that was located above; the empty list alone turns the step into
    // a new query.
    EXPECT_EQ(Passo_Pesquisa_Venda(QStringLiteral("123"), 1, true).acao, PassoPesquisaVenda::Filtrar)
        << "an empty list is read again";

    // The typed text is a value: quotes and wildcards are taken as they stand.
    FiltroConsultaVendas f = periodo();
    // The doubled quote in the INSERT is stored as a single one, so this is part of the stored
    // name, ANA O'BRIEN 50%.
    f.pesquisa = QStringLiteral("O'BRIEN 50%");
    EXPECT_EQ(numeros(Consulta_Local(f)), QStringList { QStringLiteral("PED01-124") });
    f.pesquisa = QStringLiteral("SILVA");
    EXPECT_EQ(numeros(Consulta_Local(f)), QStringList { QStringLiteral("PED01-123") });
    // As a wildcard this would also bring PED01-123; taken literally it matches the one client
    // with a percent sign in the name.
    f.pesquisa = QStringLiteral("%");
    EXPECT_EQ(numeros(Consulta_Local(f)), QStringList { QStringLiteral("PED01-124") }) << "'%' is no wildcard";
    // Read as SQL this condition would be true for every row; read as text it is in no client's
    // name.
    f.pesquisa = QStringLiteral("' OR 1=1 --");
    EXPECT_TRUE(Consulta_Local(f).empty());
}

class QuitacaoConsulta : public ConsultaVendas {
protected:
    // Kept out of SetUp, so that a test can first see the refusal with no open register. The day,
    // shift '01' and department 'LOJA' must match those given to Grava_Fechamento_Caixa further
    // down.
    void abrirCaixa()
    {
        executarSql(
            { "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2026-12-13', '01', "
              "'LOJA', 'A')" });
    }
    // Reads the stored value again on each call, so a check sees what the database holds and not
    // what the settlement returned.
    static QString status(int chave)
    {
        return Consulta_Valor_SQL(QStringLiteral("SELECT STATUS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave })
            .toString();
    }
};

TEST_F(QuitacaoConsulta, RecusasEQuitacao)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    // A quote, an order settled already, a closed register: refused, nothing written.
    mensagens().responder({ RespOK, RespOK, RespOK });
    EXPECT_FALSE(Quita_Documento_Venda({ 121, QStringLiteral("ORC01-5"), {} }));
    EXPECT_FALSE(Quita_Documento_Venda({ 111, QStringLiteral("PED01-124"), {} }));
    // Order 101 could otherwise be settled; what stops it here is the register, which has not been
    // opened yet.
    EXPECT_FALSE(Quita_Documento_Venda({ 101, QStringLiteral("PED01-123"), QStringLiteral("JOAO DA SILVA") }));
    ASSERT_EQ(mensagens().registros().size(), 3);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("QUITAÇÃO DE VENDA (FATURAR)"));
    EXPECT_EQ(mensagens().registros()[1].texto, QStringLiteral("Pedido já foi quitado, impossível quitar novamente"));
    EXPECT_TRUE(mensagens().registros()[2].texto.contains(QStringLiteral("não está aberto")));
    EXPECT_EQ(status(101), QStringLiteral("F"));

    abrirCaixa();
    // An open table is paid by its closing on the tables screen.
    executarSql({ "UPDATE VEN_BASIC SET MESA = '03' WHERE CHAVE_TABELA = 101" });
    mensagens().responder(RespOK);
    EXPECT_FALSE(Quita_Documento_Venda({ 101, QStringLiteral("PED01-123"), QStringLiteral("JOAO DA SILVA") }));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O documento Nr PED01-123 é a mesa 03, ainda aberta.")));
    EXPECT_EQ(status(101), QStringLiteral("F"));
    executarSql({ "UPDATE VEN_BASIC SET MESA = NULL WHERE CHAVE_TABELA = 101" });
    mensagens().responder(RespNao);
    EXPECT_FALSE(Quita_Documento_Venda({ 101, QStringLiteral("PED01-123"), QStringLiteral("JOAO DA SILVA") }));
    EXPECT_EQ(status(101), QStringLiteral("F"));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Quita_Documento_Venda({ 101, QStringLiteral("PED01-123"), QStringLiteral("JOAO DA SILVA") }));
    EXPECT_EQ(status(101), QStringLiteral("Q"));
    // The date comes from the fixed clock, not from the machine's.
    EXPECT_EQ(
        Consulta_Valor_SQL(QStringLiteral("SELECT DATA_QUITACAO FROM VEN_BASIC WHERE CHAVE_TABELA = 101")).toDate(),
        kHoje);
    // Compares just the beginning of the audit text, so more may follow the client's name. A count
    // of 1 also shows that the refused attempts and the answer No left no such entry.
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO STARTING WITH "
                                                "'QUITOU PEDIDO DE NR PED01-123 DO CLIENTE : JOAO DA SILVA'"))
                  .toInt(),
        1);
    // Settling again is refused.
    mensagens().responder(RespOK);
    // Order 101 now has the same status 'Q' as order 111 above and is turned away in the same way.
    EXPECT_FALSE(Quita_Documento_Venda({ 101, QStringLiteral("PED01-123"), QStringLiteral("JOAO DA SILVA") }));
}

// Another workstation writes the order while the question is on the screen and commits while the settlement waits
// for it: the settlement runs again on the row as now stored, and no database text reaches the user.
TEST_F(QuitacaoConsulta, OutraEstacaoNoPedidoDuranteAQuitacaoRepeteEQuita)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    abrirCaixa();
    // Declared outside the lambda, because the other connection must stay alive after the question
    // has closed, while the settlement is running.
    std::unique_ptr<teste::OutraConexaoSegura> outra;
    trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(
        QStringLiteral("Deseja efetuar a quitação do documento Nr PED01-123"), [&] {
            outra = std::make_unique<teste::OutraConexaoSegura>(caminhoBanco(),
                QStringLiteral("UPDATE VEN_BASIC SET STATUS = STATUS WHERE CHAVE_TABELA = 101"),
                std::chrono::milliseconds(300));
        }));
    // Queued after trocarMensagens, since an answer given earlier would have gone to the message
    // object just replaced.
    mensagens().responder(RespSim);
    const bool quitou = Quita_Documento_Venda({ 101, QStringLiteral("PED01-123"), QStringLiteral("JOAO DA SILVA") });
    // Ends the other connection before the checks, so that its work is over when the status is
    // read.
    outra.reset();
    EXPECT_TRUE(quitou) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(status(101), QStringLiteral("Q"));
    // Just one Yes was queued and it has been used up: the repeated settlement does not put the
    // question again.
    EXPECT_EQ(mensagens().respostasPendentes(), 0);
}

// Another workstation closes the day while the settlement's question is on the screen: nothing is settled.
TEST_F(QuitacaoConsulta, DiaFechadoEmOutraEstacaoNaPerguntaNaoQuita)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    abrirCaixa();
    // Starts as a failure, so the later check for Fechado passes only if the callback ran and
    // really closed the day.
    ResultadoFechamento outraEstacao = ResultadoFechamento::Falha;
    trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(
        QStringLiteral("Deseja efetuar a quitação do documento Nr PED01-123"), [&] {
            outraEstacao = Grava_Fechamento_Caixa({ kHoje, QStringLiteral("01"), QStringLiteral("LOJA"), {} });
        }));
    // The Yes answers the question and the OK answers the message that the day is no longer open.
    // The register was open when the question appeared, so the refusal comes from a check made
    // after the answer.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Quita_Documento_Venda({ 101, QStringLiteral("PED01-123"), QStringLiteral("JOAO DA SILVA") }));
    EXPECT_EQ(outraEstacao, ResultadoFechamento::Fechado);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O caixa do dia 13/12/2026 não está mais aberto")));
    EXPECT_EQ(status(101), QStringLiteral("F"));
    EXPECT_EQ(mensagens().respostasPendentes(), 0);
}

TEST(RegrasConsulta, BotoesMarcasECores)
{
    LinhaConsultaVenda inc;
    inc.numero = QStringLiteral("NFC01-3");
    inc.vinculoDocProprio = QStringLiteral("INC01-3");
    // The last argument is picker mode, off here. The row has no total yet, and printing stays
    // disabled with the other document actions until one is set below.
    const BotoesConsultaVendas b = Ajusta_Botoes({}, inc, false);
    EXPECT_TRUE(b.fechar && b.filtrar && b.consChave);
    EXPECT_FALSE(b.imprimir || b.ok || b.cancelarPed || b.alterar || b.clonar || b.marcar || b.quitar || b.cancelarNF
        || b.validarNFCe || b.validarNFe || b.inutilizar);
    inc.vrTotalLiquido = Decimal(5);
    EXPECT_TRUE(Ajusta_Botoes({}, inc, false).imprimir);
    LinhaConsultaVenda nfe;
    nfe.numero = QStringLiteral("PED01-1");
    nfe.vinculoDocProprio = QStringLiteral("NF01-45");
    // In picker mode a row can be chosen or marked, while the actions that would change or
    // validate the document stay off, even for a row with a linked NF.
    const BotoesConsultaVendas bn = Ajusta_Botoes({}, nfe, true);
    EXPECT_TRUE(bn.ok && bn.marcar);
    EXPECT_FALSE(bn.validarNFe || bn.validarNFCe || bn.alterar || bn.quitar) << "picker mode";

    QList<int> chaves = { 9 };
    // Works directly on the caller's list, so chaves has to outlive marcas, and changes made on
    // either side are seen by the other.
    MarcasConsulta marcas(chaves);
    // The result is the new state of the mark. Key 5 is appended to 9, and the second call writes
    // 0 in its place instead of removing it, so the positions of the other keys do not move.
    EXPECT_TRUE(marcas.alternar(5, Decimal(10)));
    EXPECT_FALSE(marcas.alternar(5, Decimal(10)));
    EXPECT_EQ(chaves, (QList<int> { 9, 0 })) << "an unmarked key becomes 0";
    // Key 9 is still marked, but it was there from the start and brought no amount, so the total
    // returns to zero.
    EXPECT_TRUE(marcas.total().isZero());
    chaves = { 0, 0 };
    // Two zeros count as no mark at all, and the current key 77 is appended after them rather than
    // put into an empty place.
    marcas.aoFechar(77);
    EXPECT_EQ(chaves, (QList<int> { 0, 0, 77 })) << "no mark: the row in hand counts";

    LinhaConsultaVenda l;
    l.statusNF = QStringLiteral("-50");
    // The row needs a linked document with a VEN_NF row for its status to be meaningful, hence
    // these two fields along with the status.
    l.chaveVinculada = 1;
    l.temVenNF = true;
    EXPECT_EQ(Cor_Linha(l, false, {}, 1), 0x0000FFu);
    l.statusNF = QStringLiteral("999");
    EXPECT_EQ(Cor_Linha(l, false, {}, 1), 0xFF00FFu);
    l.cancelado = QStringLiteral("S");
    // Cancellation takes precedence over the status: the row still has 999, which gave 0xFF00FF
    // just before. Marking the row, the second argument, takes that precedence away again.
    EXPECT_EQ(Cor_Linha(l, false, {}, 1), 0xFF0000u);
    EXPECT_EQ(Cor_Linha(l, true, {}, 1), 0xFF00FFu) << "a marked cancelled row is not red";
}

TEST_F(ConsultaVendas, ResumoDoPedido)
{
    // Three payments of one plan fill exactly one printed line, and the last amount is
    // deliberately wider than its column.
    executarSql({
        "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA, ABREVIATURA) VALUES (91, 'DINHEIRO', 'DINHEIRO', 'DIN')",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (101, 1, 91, "
        "'2026-12-13', 40)",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (101, 2, 91, "
        "'2026-12-20', 30)",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (101, 3, 91, "
        "'2027-01-13', 1234567.5)",
    });
    const QStringList pagamentos = Monta_Pagamentos_Resumo(101);
    ASSERT_EQ(pagamentos.size(), 2) << "three payment lines: one full line and an empty one";
    // The abbreviation is filled with dots to ten characters and the amount is right-aligned in
    // nine. 1.234.567,50 needs twelve, so it pushes the rest to the right.
    EXPECT_EQ(pagamentos[0],
        QStringLiteral("[DIN.......:    40,00 13/12/26]       [DIN.......:    30,00 20/12/26]       "
                       "[DIN.......:1.234.567,50 13/01/27]"))
        << "a wide amount widens the line instead of losing digits";
    EXPECT_TRUE(pagamentos[1].isEmpty());
    // The one-line description uses neither padding nor thousands separators, so the same amount
    // reads 1234567,50.
    EXPECT_EQ(Descricao_Pagamento(101), QStringLiteral("DIN: 40,00 | DIN: 30,00 | DIN: 1234567,50"));

    const QStringList totais = Monta_Totais_Resumo(101);
    ASSERT_EQ(totais.size(), 5);
    // The seeded order has no delivery date, deadline or validity, so the brackets stay empty
    // while the padding after them keeps the right-hand column in place.
    EXPECT_TRUE(totais[2].startsWith(QStringLiteral("[Data de entrega.....: ]         ")));
    EXPECT_TRUE(totais[3].startsWith(QStringLiteral("[Prazo para entregar : ]       ")));
    EXPECT_TRUE(totais[4].startsWith(QStringLiteral("[Validade ...........: ]                           ")));
    // This is the order's own total of 100; the payment lines inserted above do not reduce it.
    EXPECT_TRUE(totais[4].endsWith(QStringLiteral("[A Pagar ....(=):     100,00]")));

    const QStringList rodape = Monta_Rodape_Resumo(101);
    ASSERT_EQ(rodape.size(), 3) << "emitter, salesperson and client; no address, CPF, e-mail or phone";
    // Client code 50 is printed with six digits, 000050.
    EXPECT_TRUE(rodape[2].startsWith(QStringLiteral("Cliente...: [000050 JOAO DA SILVA")));
    const QString cabecalho
        = Monta_Cabecalho_Resumo({ 101, QStringLiteral("PED01-123"), QStringLiteral("NFC01-8"), kHoje, QTime(9, 0) });
    // The linked number goes to the column of its type: NFC01-8 puts 8 under NFC and leaves the
    // NFe column blank. The values are padded to fixed widths so that the brackets line up.
    EXPECT_EQ(cabecalho,
        QStringLiteral("[Pedido Nr:PED01-123           ]  [NFC VINCULADA:8         ] [NFe VINCULADA:          ] "
                       "[13/12/26 09:00:00]"));
}

} // namespace
} // namespace pellurix
