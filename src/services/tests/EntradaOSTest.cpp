/*
 * Takes a service order from a blank document to its saved rows, calling the functions behind the
 * entry screen directly. The fixture adds a client, a technician with 10 percent commission and a
 * service, and replaces the choice of order type with a scripted answer. The full path runs
 * ProsseguirParaCliente, ProsseguirParaFechamento, Gerar_Parcelas_OS and then Concluir_OS, all
 * working on one DocumentoOS. A refused step returns false and may name the field that should get
 * the focus. The other tests check single rules: item codes, the item limit, stock, the technician
 * and the partner's share.
 */
#include "services/EntradaOS.h"

#include "finance/receivables_payables/DialogoParcelas.h"
#include "platform/Relogio.h"
#include "services/ConfirmacaoOS.h"
#include "services/FechamentoOS.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

const QString kEosCaneta = QStringLiteral("000000002.75");
const QString kEosCaderno = QStringLiteral("000000003.52");

// Builds a line with item number 0 and whole quantities and prices. A technician of 0 means none.
// The description is read as UTF-8, so accents survive, while the type is a plain letter.
ItemOS eosItem(const char* tipo, const QString& codigo, const char* descricao, int qtde, int unitario, int tecnico = 0)
{
    return ItemOS { 0, QString::fromLatin1(tipo), codigo, QString::fromUtf8(descricao), Decimal(qtde),
        Decimal(unitario), tecnico };
}

// Returns the first value as trimmed text, so amounts are compared as strings and the queries cast
// them to two decimals.
QString eosValor(const QString& sql, const QVariantList& valores = {})
{
    return Consulta_Valor_SQL(sql, valores).toString().trimmed();
}

// Each test gets a fresh fixture object, so a changed tipoEscolhido does not reach the next test.
// The functions registered in SetUp and in the tests live outside the fixture and have to be
// removed by hand.
class EntradaOS : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        hoje = plataforma::hoje();
        executarSql({
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, DATA_CADASTRO, DESATIVADO) "
            "VALUES (2, 1, 1, 'F', 'MARIA DAS DORES', CURRENT_DATE, 'N')",
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR, PARCEIRO) "
            "VALUES (4, 'RUI', 1, 'N', 'S', 'S')",
            "INSERT INTO FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, COMISSAO) VALUES (4, 1, 1, 10)",
            "INSERT INTO SERVICOS (CODIGO, DESCRICAO, CODIGO_GRUPO, VALOR, CODIGO_TRIBUTO) "
            "VALUES (3, 'TROCA DE TELA', 1, 200, '01')",
        });
        // Reads tipoEscolhido when it is called, so a test changes the chosen type by assigning
        // the member, even halfway through.
        definirEscolhaTipoOS([this](bool) -> std::optional<QString> { return tipoEscolhido; });
        // 0 switches the item limit off, so only the test that sets a limit meets it.
        eosConfig("OS-NrMaximoItensNaTelaOS", "0");
    }
    void TearDown() override
    {
        // The registered functions hold this or local variables of a test; they are emptied here
        // so that none is called after those are gone.
        definirEscolhaTipoOS({});
        definirConfirmacaoParceiroOS({});
        registrarDialogoParcelas({});
        BancoTeste::TearDown();
    }
    void eosConfig(const char* chave, const char* valor)
    {
        // A failed ASSERT returns from this helper only, not from the calling test, and it needs a
        // function that returns void.
        ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromUtf8(valor), QStringLiteral("N")));
    }
    // Two parts, a service of technician 4 and the client typed on the client tab.
    DocumentoOS eosDocumento() const
    {
        // The lines add up to 2 x 3 + 1 x 20 + 1 x 200 = 226, of which 26 are parts and 200 the
        // service. The totals, the partner's share and the instalments tested below depend on
        // these figures.
        DocumentoOS d = NovoDocumentoOS(hoje, QTime(9, 15, 0));
        d.tecnico = 4;
        d.cliente.codigo = 2;
        d.cliente.nome = QStringLiteral("MARIA DAS DORES");
        d.itens = { eosItem("P", kEosCaneta, "CANETA", 2, 3), eosItem("P", kEosCaderno, "CADERNO", 1, 20),
            eosItem("S", QStringLiteral("3"), "TROCA DE TELA", 1, 200, 4) };
        return d;
    }

    // Read once in SetUp, so the dates in the document and in the checks come from the same
    // reading.
    QDate hoje;
    QString tipoEscolhido = QStringLiteral("OS");
};

TEST_F(EntradaOS, TelaNovaEGrade)
{
    // The 300 milliseconds are passed in to show that the new document keeps the time only to the
    // second.
    const DocumentoOS d = NovoDocumentoOS(hoje, QTime(9, 15, 7, 300));
    EXPECT_EQ(d.cliente.codigo, 1);
    EXPECT_EQ(d.cliente.nome, QStringLiteral("CONSUMIDOR"));
    EXPECT_EQ(d.andamento, 1);
    EXPECT_EQ(d.data, hoje);
    EXPECT_EQ(d.hora, QTime(9, 15, 7));
    EXPECT_FALSE(d.enderecoEntrega);
    EXPECT_TRUE(ExisteProdutoServicoInicial());
    EXPECT_EQ(TituloJanelaOS(d), QStringLiteral("( ) (CONSUMIDOR) (Itens = 0) (F_VenOS2)"));

    // The reply must be queued before the call that shows the message. Refusals are then checked
    // by the text of the last recorded message, where a bar separates the lines.
    mensagens().responder(RespOK);
    EXPECT_FALSE(ValidaTipoItemOS(QStringLiteral("X")));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Coluna P/S deve ser digitado P ou S"));
    // The lower-case letter is accepted as well.
    EXPECT_TRUE(ValidaTipoItemOS(QStringLiteral("s")));

    // The item limit: 5 takes a fifth line and refuses the sixth; 0 refuses none.
    eosConfig("OS-NrMaximoItensNaTelaOS", "5");
    EXPECT_TRUE(CabeMaisUmItemOS(5));
    mensagens().responder(RespOK);
    EXPECT_FALSE(CabeMaisUmItemOS(6));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Número máximo de itens permitido na configuração é : 5|Impossível incluir novo item !"));
    eosConfig("OS-NrMaximoItensNaTelaOS", "0");
    EXPECT_TRUE(CabeMaisUmItemOS(500));

    // A barcode typed as a code is its product with quantity 1 and the group 1 price.
    executarSql({ "UPDATE PRODUTOS SET CODIGO_BARRA = '7891234567895' WHERE CODIGO = '000000003.52'" });
    // Starts with quantity and price 0, so the 1 and the 21.90 checked below must come from the
    // resolved product.
    ItemOS peca = eosItem("P", {}, "", 0, 0);
    ASSERT_TRUE(ResolveCodigoItemOS(peca, QStringLiteral("7891234567895"), {}));
    EXPECT_EQ(peca.codigo, kEosCaderno);
    EXPECT_EQ(peca.qtde, Decimal(1));
    EXPECT_EQ(peca.valorUnitario.toString(2), QStringLiteral("21.90"));
    EXPECT_EQ(peca.descricao, QStringLiteral("CADERNO UNIVERSITÁRIO 200 FOLHAS"));

    // A service's description typed over is kept when its code is entered again; another code replaces it.
    ItemOS servico = eosItem("S", {}, "", 0, 0);
    ASSERT_TRUE(ResolveCodigoItemOS(servico, QStringLiteral("3"), {}));
    EXPECT_EQ(servico.descricao, QStringLiteral("TROCA DE TELA"));
    servico.descricao = QStringLiteral("TROCA DE TELA 15 POLEGADAS");
    ASSERT_TRUE(ResolveCodigoItemOS(servico, QStringLiteral("3"), {}));
    EXPECT_EQ(servico.descricao, QStringLiteral("TROCA DE TELA 15 POLEGADAS"));
    // Becomes true only if the look-up runs and is told that the line is a service. The empty
    // result it returns plays the user pressing Cancel, and the line must then keep its code 3.
    bool consultou = false;
    EXPECT_FALSE(ResolveCodigoItemOS(servico, QStringLiteral("77"), [&](bool ehServico) {
        consultou = ehServico;
        return std::optional<QString>();
    })) << "an unknown code opens the look-up; Cancel changes nothing";
    EXPECT_TRUE(consultou);
    EXPECT_EQ(servico.codigo, QStringLiteral("3"));

    // Leaving a new empty order asks nothing; the 8-lines layout stores spacing "1".
    EXPECT_TRUE(SairOS(d));
    EXPECT_EQ(Impressao_LPP_OS(QStringLiteral("c:\\lay\\os_pagina_inteira_8lpp.lay")), QStringLiteral("1"));
    EXPECT_EQ(
        Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("OS-EspacamentoOS"), false), QStringLiteral("1"));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

TEST_F(EntradaOS, FaltaDeProdutoSemProdutoServico)
{
    // A similar name is not enough: the check wants the exact word with its cedilla, and here it
    // gets the plural without one.
    executarSql({ "UPDATE PRODUTOS SET NOME = 'SERVICOS' WHERE CODIGO = '000000001.98'" });
    mensagens().responder(RespOK);
    EXPECT_FALSE(ExisteProdutoServicoInicial());
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Para abrir tela de OS, o produto [000000001.98] tem que ter o nome = [SERVIÇO]"));
}

TEST_F(EntradaOS, ProsseguirParaClienteEEstoque)
{
    DocumentoOS d = eosDocumento();
    // A blank fourth line, as the grid leaves it when the user stops typing, must be dropped and
    // not reported as an error.
    d.itens << eosItem("P", {}, "", 0, 0);
    // The shortage of 5,00 in the message is 45 ordered less the 40 in stock.
    d.itens[1].qtde = Decimal(45);
    EstadoEntradaOS estado;
    CampoOS foco = CampoOS::Nenhum;
    mensagens().responder(RespOK);
    EXPECT_FALSE(ProsseguirParaCliente(d, estado, foco));
    EXPECT_EQ(d.itens.size(), 3) << "the empty last line went before the checks";
    EXPECT_EQ(foco, CampoOS::Grade);
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Falta de estoque ! |Estoque atual do produto |\"CADERNO UNIVERSITÁRIO 200 FOLHAS\"|é menor "
                       "que quantidade vendida.|Falta de estoque .: 5,00 - UN"));

    // The same 45 pieces now pass because the order becomes a quote. The state is cleared first,
    // so this attempt starts without anything remembered from the refused one.
    tipoEscolhido = QStringLiteral("OSO");
    estado = {};
    EXPECT_TRUE(ProsseguirParaCliente(d, estado, foco)) << "a quote takes no stock";
    EXPECT_EQ(d.tipo, QStringLiteral("OSO"));
    EXPECT_EQ(d.vendedor, 1);
    // The state remembers the client already checked, here code 2 from the document.
    EXPECT_EQ(estado.ultimoClienteValidado, 2);
    EXPECT_TRUE(ProsseguirParaFechamento(d, estado, foco));

    // The document still has technician 4 in its header. With tecnicoPorItem set, the service line
    // needs its own, so the header does not make up for the missing one.
    d.itens[2].tecnico = 0;
    d.tecnicoPorItem = true;
    mensagens().responder(RespOK);
    EXPECT_FALSE(ProsseguirParaCliente(d, estado, foco));
    EXPECT_EQ(foco, CampoOS::Tecnico);
    EXPECT_EQ(
        mensagens().registros().last().texto, QStringLiteral("Profissional deve ser informado.|Pressione \"F6\""));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

TEST_F(EntradaOS, ParceiroDoSalao)
{
    DocumentoOS d = eosDocumento();
    const TotaisOS totais = CalculaTotaisFormPed(d);
    // Only the service line counts towards the share: 200 less 20 gives 180, and the 26 of parts
    // stay out of both figures.
    const ResumoParceiroOS resumo = Resumo_Profissional_Parceiro(d, totais);
    ASSERT_EQ(resumo.linhas.size(), 1);
    EXPECT_EQ(resumo.linhas.first().rotulo, QStringLiteral("RUI (10%):"));
    EXPECT_EQ(resumo.linhas.first().valor, Decimal(20));
    EXPECT_EQ(resumo.totalSalao, Decimal(180)) << "10 % of 200,00 leaves the salon 20,00 less";
    // An order not yet saved has no number, so the summary shows this text in its place.
    EXPECT_EQ(resumo.numero, QStringLiteral("Nova Ordem de Serviço"));

    // The commission row of 10 percent is still in the table, but without the partner mark it is
    // not applied. The technician stays listed at 0 and the salon keeps the whole 200.
    executarSql({ "UPDATE FUNCIONA SET PARCEIRO = 'N' WHERE CODIGO = 4" });
    const ResumoParceiroOS semParceiro = Resumo_Profissional_Parceiro(d, totais);
    EXPECT_EQ(semParceiro.linhas.first().rotulo, QStringLiteral("RUI (0% - NÃO PARCEIRO):"));
    EXPECT_TRUE(semParceiro.linhas.first().semComissao);
    EXPECT_EQ(semParceiro.totalSalao, Decimal(200));

    // With the salon mode the dialog decides, and an automatic settlement takes its cash date.
    int mostrado = 0;
    // Stands in for the confirmation dialog: counts its calls, moves the date back a day only
    // where editing is allowed, and confirms.
    definirConfirmacaoParceiroOS([&](const ResumoParceiroOS&, const TotaisOS&, bool editavel, QDate& data) {
        ++mostrado;
        if (editavel)
            data = data.addDays(-1);
        return true;
    });
    EXPECT_TRUE(Confirma_Profissional_Parceiro(d, totais));
    EXPECT_EQ(mostrado, 0) << "outside the salon mode nothing is shown";
    eosConfig("PEDIDO-RAMO_SALAO_BELEZA", "S");
    eosConfig("OS-QUITAR_AUT", "S");
    EXPECT_TRUE(Confirma_Profissional_Parceiro(d, totais));
    EXPECT_EQ(mostrado, 1);
    // The earlier date proves two things: automatic settlement made the field editable, and the
    // date chosen in the dialog was written back to the document.
    EXPECT_EQ(d.data, hoje.addDays(-1));
}

TEST_F(EntradaOS, ConclusaoGravaAOrdemInteira)
{
    DocumentoOS d = eosDocumento();
    EstadoEntradaOS estado;
    CampoOS foco = CampoOS::Nenhum;
    // The steps share one state and run in the order of the screens; each must succeed before the
    // next makes sense.
    ASSERT_TRUE(ProsseguirParaCliente(d, estado, foco));
    ASSERT_TRUE(ProsseguirParaFechamento(d, estado, foco));
    const TotaisOS totais = CalculaTotaisFormPed(d);
    ASSERT_EQ(totais.liquido, Decimal(226));
    // Replaces the instalment dialog with a fixed answer, from which Gerar_Parcelas_OS makes two
    // payment rows of 113 each, half of 226.
    registrarDialogoParcelas([](bool, const PreenchimentoParcelas&) { return QStringLiteral("CN|2|000001+0^*-0"); });
    mensagens().responder(RespSim);
    ASSERT_TRUE(Gerar_Parcelas_OS(d, totais.liquido));
    // A third row without a value. It must survive a refused attempt and be left out by the
    // successful one.
    d.planos << PlanoOS { 1, QStringLiteral("A VISTA"), hoje, Decimal(), false };

    // A failing check leaves the rows as they were, the row of value 0 included.
    const DocumentoOS antes = d;
    // A due date three days in the past makes the check fail. The key still at 0 afterwards shows
    // that the order was not saved.
    d.planos[0].vencimento = hoje.addDays(-3);
    mensagens().responder(RespOK);
    EXPECT_FALSE(Concluir_OS(d, hoje, foco));
    EXPECT_EQ(foco, CampoOS::Planos);
    EXPECT_EQ(d.planos.size(), 3);
    EXPECT_EQ(d.chave, 0);

    // Goes back to the copy with valid due dates, so the second attempt differs from the first
    // only in that date.
    d = antes;
    mensagens().responder(RespOK);
    ASSERT_TRUE(Concluir_OS(d, hoje, foco));
    ASSERT_GT(d.chave, 0);
    // Built after the save, because the key is assigned there; the queries below all use it to
    // find this order's rows.
    const QVariantList k { d.chave };
    EXPECT_EQ(
        eosValor(QStringLiteral(
                     "select TIPO_DOC || ';' || CODIGO_CLIENTE || ';' || cast(VR_TOTAL_LIQUIDO as numeric(15, 2)) from "
                     "VEN_BASIC where CHAVE_TABELA = ?"),
            k),
        QStringLiteral("OS;2;226.00"));
    // The three lines are split by type: the two parts go to VEN_ITENS and the service to
    // VEN_SERV.
    EXPECT_EQ(
        eosValor(QStringLiteral("select count(*) from VEN_ITENS where CHAVE_TABELA = ?"), k), QStringLiteral("2"));
    EXPECT_EQ(eosValor(QStringLiteral("select count(*) from VEN_SERV where CHAVE_TABELA = ?"), k), QStringLiteral("1"));
    // A stored row of value 0 would show up here as a third piece, 0.00.
    EXPECT_EQ(
        eosValor(
            QStringLiteral(
                "select list(cast(VALOR as numeric(15, 2)), '/') from (select VALOR from VEN_PLANO where CHAVE_TABELA "
                "= ? order by VENCIMENTO, VALOR desc)"),
            k),
        QStringLiteral("113.00/113.00"));
    EXPECT_EQ(d.planos.size(), 2) << "the row of value 0 was left out";
}

} // namespace
} // namespace pellurix
