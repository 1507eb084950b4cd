#include "sales/orders/salvos/PedidoSalvo.h"

#include "devices/DocumentoCupomFiscal.h"
#include "finance/cash/DemonstrativoCaixa.h"
#include "finance/cash/DiaCaixa.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "finance/receivables_payables/BaixaDuplicata.h"
#include "finance/receivables_payables/BaixaDuplicatasMarcadas.h"
#include "finance/receivables_payables/CancelaBaixaDuplicata.h"
#include "nfce/SalvaDadosNFCe.h"
#include "platform/Relogio.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/RecuperacaoPedido.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/salvos/forms/TelaPedidoAberta.h"
#include "sales/orders/tests/TurnosDaVenda.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/EstornoDaVenda.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/TransacaoAvulsa.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/ChequesPreDatados.h"
#include "shared/forms/Formularios.h"
#include "shared/vendas/OperacoesDocumento.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/OutraEstacao.h"

#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <functional>
#include <memory>

namespace pellurix {
namespace {

using teste::kCaderno;

using ::pellurix::teste::valorSql;

Decimal estoque(int filial = 1)
{
    QSqlQuery q
        = Executa_Select(QStringLiteral("select ESTOQUE_ATUAL_FILIAL%1 from PRODUTOS where CODIGO = ?").arg(filial),
            { QString::fromLatin1(kCaderno) });
    return q.next() ? decimalDoCampo(q, 0) : Decimal(-999);
}

class PedidoSalvo : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        teste::prepararBancoVenda();
        hoje = plataforma::hoje();
    }

    // Saves the sample sale (4 notebooks, three slips) and answers its key; stock 40 -> 36.
    int salvar(TipoPedido tipo = TipoPedido::Pedido, const QDate& data = {})
    {
        PedidoParaGravar p = teste::vendaExemplo(data.isValid() ? data : hoje);
        p.tipo = tipo;
        const ResultadoGravacaoPedido r = GravarPed(p);
        EXPECT_TRUE(r.gravado());
        return r.chave;
    }

    // The ORDEM of the sale's first slip.
    static qint64 primeiraParcela(int venda)
    {
        return Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 ORDEM FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ? "
                                                 "ORDER BY NUMERO_DUPLIC"),
            { venda })
            .toLongLong();
    }

    // The sale's first slip (33,34) settled whole by `forma` today.
    PedidoBaixaDuplicata baixaDaPrimeiraParcela(int venda, const QString& forma) const
    {
        PedidoBaixaDuplicata p;
        p.ordem = primeiraParcela(venda);
        p.dataBaixa = hoje.toString(QStringLiteral("dd/MM/yyyy"));
        p.documento = Decimal::fromString(QStringLiteral("33.34"));
        p.valorRecebido = QStringLiteral("33,34");
        p.forma = forma;
        return p;
    }

    // The sale's cancellation refused, the refusal saying the receivable ("A conta a receber Nr " + `recusa`...): the
    // sale and its three slips stay.
    void cancelarVendaRecusado(int venda, const QString& recusa)
    {
        mensagens().responder({ RespSim, RespOK });
        EXPECT_FALSE(Cancela_Documento(venda, true));
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A conta a receber Nr ") + recusa))
            << mensagens().registros().last().texto.toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("select CANCELADO from VEN_BASIC where CHAVE_TABELA = %1").arg(venda)),
            QStringLiteral("N"));
        EXPECT_EQ(valorSql(QStringLiteral("select count(*) from DUP_REC where CHAVE_TABELA_VENDA = %1").arg(venda)),
            QStringLiteral("3"));
    }

    // The settlement of the sale's `slip` cancelled, then the sale: its receivables gone with it.
    void cancelarBaixaEVenda(int venda, const QString& slip)
    {
        mensagens().responder({ RespSim, RespOK });
        ASSERT_TRUE(BaixarDocumento(QStringLiteral("Quitada"), hoje.toString(QStringLiteral("dd/MM/yyyy")), slip));
        mensagens().responder({ RespSim, RespOK });
        EXPECT_TRUE(Cancela_Documento(venda, true)) << mensagens().inesperadas().join(u'|').toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("select count(*) from DUP_REC where CHAVE_TABELA_VENDA = %1").arg(venda)),
            QStringLiteral("0"));
    }

    // Two sample sales saved anew, no receivable and no row of `tabela` (what their settlement writes) left before
    // them: their keys.
    std::pair<int, int> duasVendasNovas(const char* tabela)
    {
        const QByteArray limpar = QByteArray("DELETE FROM ") + tabela;
        executarSql({ "DELETE FROM DUP_REC", limpar.constData() });
        const int primeira = salvar();
        return { primeira, salvar() };
    }

    QString numero(int chave)
    {
        return valorSql(QStringLiteral("select NR_PED_ORC_OS from VEN_BASIC where CHAVE_TABELA = %1").arg(chave));
    }

    // The reopened order with its one line changed to `quantidade` notebooks, paid by one slip.
    void mudarQuantidade(DocumentoPedido& d, int quantidade)
    {
        ItemPedido& item = d.TabItens[0];
        item.quantidade = Decimal(quantidade);
        item.VR_TOTAL = Decimal(25 * quantidade);
        d.fechamento.C_TotalProd = item.VR_TOTAL;
        d.fechamento.C_TotalLiq = item.VR_TOTAL;
        d.TabPlanos
            = { PlanoPedido { teste::kPlanoBoleto, QStringLiteral("BOLETO"), hoje.addDays(30), item.VR_TOTAL, 1 } };
    }

    QDate hoje;
};

TEST_F(PedidoSalvo, AlterarCarregaOPedidoSalvoParaEdicao)
{
    const int chave = salvar(TipoPedido::Pedido, hoje.addDays(-3));
    DocumentoPedido d;
    ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
    EXPECT_EQ(d.Operacao, OperacaoDocumento::Alterando);
    EXPECT_EQ(d.ChaveTab_EM_EDICAO, QString::number(chave));
    EXPECT_EQ(d.NrDocEmEdicao, QStringLiteral("PED01-1"));
    EXPECT_EQ(d.TipoDoc, TipoDocumento::Pedido);
    EXPECT_EQ(d.cliente.C_Data_Ped, hoje.addDays(-3).toString(QStringLiteral("dd/MM/yyyy")))
        << "an order keeps its date";
    EXPECT_EQ(d.cliente.C_CodigoClienteB, QStringLiteral("2"));
    EXPECT_EQ(d.cliente.C_NomeB, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(d.iClienteOriginal, 2);
    ASSERT_EQ(d.TabItens.size(), 1);
    EXPECT_EQ(d.TabItens[0].ORDEM_ITEM, QStringLiteral("001"));
    EXPECT_EQ(d.TabItens[0].quantidade, Decimal(4));
    EXPECT_EQ(d.TabItens[0].complemento, QStringLiteral("CAPA AZUL"));
    EXPECT_TRUE(d.TabItens[0].NOME.endsWith(QStringLiteral(" CAPA AZUL")));
    EXPECT_EQ(d.fechamento.C_TotalProd, Decimal(100));
    ASSERT_EQ(d.TabPlanos.size(), 3);
    EXPECT_EQ(d.TabPlanos[0].VR_LIQ, Decimal::fromString(u"33.34"));
    EXPECT_FALSE(d.bPlanosBloqueados);

    // A quote reopens dated today; a settled receivable locks the payment lines of an order.
    const int orcamento = salvar(TipoPedido::Orcamento, hoje.addDays(-3));
    ASSERT_TRUE(AlterarFromCaixa(d, orcamento, numero(orcamento)));
    EXPECT_EQ(d.TipoDoc, TipoDocumento::Orcamento);
    EXPECT_EQ(d.cliente.C_Data_Ped, hoje.toString(QStringLiteral("dd/MM/yyyy")));
    executarSql({ "UPDATE DUP_REC SET SITUACAO = 'Q' WHERE NUMERO_DUPLIC = 'PED01-1/01'" });
    ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
    EXPECT_TRUE(d.bPlanosBloqueados);
}

TEST_F(PedidoSalvo, AlterarNaTelaAbreATelaDePedidosComODocumento)
{
    const int chave = salvar();
    registrarTelaPedidoSalvo();
    ASSERT_TRUE(AlterarFromCaixa_NaTela(chave, numero(chave)));
    const std::unique_ptr<TF_Ped010_Dados_Entra> tela(detalhe::formularioAberto<TF_Ped010_Dados_Entra>());
    ASSERT_TRUE(tela);
    EXPECT_EQ(tela->NrDocEmEdicao->text(), QStringLiteral("PED01-1"));
    EXPECT_EQ(tela->Operacao->text(), QStringLiteral("ALTERANDO"));
    EXPECT_EQ(tela->GridItens->rowCount(), 1);
    EXPECT_FALSE(tela->TipoDocOrcamento->isEnabled()) << "the type of a saved document is locked";
    definirTelaPedidoSalvo({});
}

TEST_F(PedidoSalvo, RecuperacaoDeUmaAlteracaoReabreOPedidoComOsItensDoDiario)
{
    const int chave = salvar();
    ASSERT_TRUE(ConfigGrava(QStringLiteral("RECUPERA_DOC_PED-ITENS"), QStringLiteral("S"), QStringLiteral("N")));
    DocumentoPedido d;
    RecuperacaoPedido diario(d);
    ASSERT_TRUE(diario.lerConfiguracao());
    ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave), false, &diario));
    ASSERT_TRUE(diario.journal());
    d.TabItens[0].quantidade = Decimal(9);
    diario.Registra_Recuperacao_Item(d.TabItens[0], Decimal(225));
    const int codigo = diario.journal()->iCodigo;

    // Another screen, after a crash: the saved order comes back with the items typed since.
    DocumentoPedido outro;
    RecuperacaoPedido recuperacao(outro);
    ASSERT_TRUE(recuperacao.lerConfiguracao());
    const auto r = recuperacao.Recupera_Documento(QString::number(codigo));
    ASSERT_TRUE(r.encontrado);
    EXPECT_TRUE(r.alteracao);
    EXPECT_EQ(outro.Operacao, OperacaoDocumento::Alterando);
    EXPECT_EQ(outro.NrDocEmEdicao, QStringLiteral("PED01-1"));
    EXPECT_EQ(outro.cliente.C_NomeB, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(outro.TabPlanos.size(), 3);
    ASSERT_EQ(outro.TabItens.size(), 1);
    EXPECT_EQ(outro.TabItens[0].quantidade, Decimal(9));
}

TEST_F(PedidoSalvo, PedidoFaturadoRecusadoDeixaDocumentoEmBrancoSemAuditoria)
{
    const int chave = salvar();
    executarSql({ "UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = 'NFC', VINCULO_DOC = 'NFC01-9'" });
    const QString auditoria = QStringLiteral("select count(*) from AUDITOR where HISTORICO starting with 'ALTEROU'");
    DocumentoPedido d;
    mensagens().responder(RespNao);
    EXPECT_FALSE(AlterarFromCaixa(d, chave, numero(chave)));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ALTERAR PEDIDO JÁ FATURADO")));
    EXPECT_EQ(d.Operacao, OperacaoDocumento::Incluindo);
    EXPECT_FALSE(d.temItens());
    EXPECT_EQ(valorSql(auditoria), QStringLiteral("0"));

    mensagens().responder(RespSim);
    ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
    EXPECT_EQ(valorSql(auditoria), QStringLiteral("1"));
}

TEST_F(PedidoSalvo, TransferenciasPendentesSaoVinculadasNumaSoUnidade)
{
    const int chave = salvar();
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, ATIVA) VALUES (2, 'FILIAL 2', 'S')",
        "INSERT INTO TRF_BASIC (CHAVE_TRANSF, DATA, ORIGEM, DESTINO) VALUES (71, CURRENT_DATE, 2, 1)",
        "UPDATE VEN_BASIC SET TRANSF_AUTO = 71" });
    DocumentoPedido d;
    ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
    EXPECT_EQ(
        valorSql(QStringLiteral("select CHAVE_VENDA from TRF_BASIC where CHAVE_TRANSF = 71")), QString::number(chave));
    EXPECT_EQ(valorSql(QStringLiteral("select coalesce(TRANSF_AUTO, 0) from VEN_BASIC")), QStringLiteral("0"));
    EXPECT_EQ(d.sTransferenciasDoPedido, QStringLiteral("71"));
}

TEST_F(PedidoSalvo, AlteracaoDevolveERetomaOEstoqueNaMesmaUnidade)
{
    const int chave = salvar();
    ASSERT_EQ(estoque(), Decimal(36));
    DocumentoPedido d;
    ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
    mudarQuantidade(d, 6);
    const ResultadoGravacaoPedido r = AlteraPed_Master(d);
    ASSERT_TRUE(r.gravado());
    EXPECT_EQ(r.chave, chave);
    EXPECT_EQ(r.numero, QStringLiteral("PED01-1"));
    EXPECT_EQ(estoque(), Decimal(34)) << "4 given back, 6 taken";
    EXPECT_EQ(valorSql(QStringLiteral("select count(*) || ' ' || cast(sum(QTDE) as integer) from VEN_ITENS")),
        QStringLiteral("1 6"));
    EXPECT_EQ(valorSql(QStringLiteral("select DESCRICAO from VEN_GRADE")), QStringLiteral("CAPA AZUL"));
    EXPECT_EQ(
        valorSql(QStringLiteral("select count(*) || ' ' || sum(VALOR) from DUP_REC")), QStringLiteral("1 150.00"));
    EXPECT_EQ(valorSql(QStringLiteral("select VR_TOTAL_LIQUIDO from VEN_BASIC")), QStringLiteral("150"));
    EXPECT_EQ(valorSql(QStringLiteral("select ANDA_GRAVACAO_PEDORC_HIST from FLAGS where ORDEM = 1")),
        QStringLiteral("LIBERADO"));
    EXPECT_EQ(
        valorSql(QStringLiteral("select count(*) from AUDITOR where HISTORICO starting with 'ESTORN PED PED01-1'")),
        QStringLiteral("1"));

    // More than the stock (34 left and the order's own 6): refused before anything is written.
    ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
    mudarQuantidade(d, 41);
    mensagens().responder(RespOK);
    EXPECT_FALSE(AlteraPed_Master(d).gravado());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Falta de estoque : 1,00 - UN")));
    EXPECT_EQ(estoque(), Decimal(34));
    EXPECT_EQ(valorSql(QStringLiteral("select sum(QTDE) from VEN_ITENS")), QStringLiteral("6"));

    // A commit that fails leaves everything as it was and never tells a success.
    executarSql({ "CREATE EXCEPTION ERRO_TESTE 'falha'",
        "CREATE TRIGGER FALHA_COMMIT ON TRANSACTION COMMIT AS BEGIN IF (EXISTS(SELECT 1 FROM VEN_ITENS WHERE QTDE = "
        "7)) THEN EXCEPTION ERRO_TESTE; END" });
    ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
    mudarQuantidade(d, 7);
    mensagens().responder(RespOK);
    EXPECT_FALSE(AlteraPed_Master(d).gravado());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Erro ao Commitar")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("ALTERADO com sucesso")));
    EXPECT_EQ(estoque(), Decimal(34));
    EXPECT_EQ(valorSql(QStringLiteral("select sum(QTDE) from VEN_ITENS")), QStringLiteral("6"));
}

// A screen that loaded the sale for alteration before a note was linked to it (its NFC-e authorised, its coupon
// printed at the till or received) saves nothing: the sale changed since, and the note covers what it held then.
TEST_F(PedidoSalvo, AlteracaoDeTelaCarregadaAntesDaNotaRecusada)
{
    const struct {
        const char* nota;
        std::function<void(int chave, TDescTransacao&)> vincular;
    } casos[] = {
        { "NFC-e", [](int chave, TDescTransacao& u) { Vincula_Pedido_NFCe(u, chave, 0, 7, false); } },
        { "cupom no caixa",
            [](int chave, TDescTransacao& u) { Vincula_Doc_Cupom_Fiscal(chave, 0, QStringLiteral("000777"), u); } },
        { "cupom recebido",
            [this](int chave, TDescTransacao& u) {
                executarSql({ QStringLiteral("insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, "
                                             "ORIGEM_DOC, RECEBIDO, CANCELADO) values (%1, 'ECF', 'ECF-%1', 1, '%2', "
                                             "'N', 'N')")
                                  .arg(90000 + chave)
                                  .arg(numero(chave))
                                  .toUtf8()
                                  .constData() });
                Registra_Recebimento_Cupom(90000 + chave, hoje, u, QStringLiteral("000777"));
            } },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nota);
        const int chave = salvar();
        const Decimal antes = estoque();
        const auto quantidade = [&] {
            return valorSql(QStringLiteral("select sum(QTDE) from VEN_ITENS where CHAVE_TABELA = ?"), { chave });
        };
        const QString quantidadeAntes = quantidade();
        DocumentoPedido tela;
        ASSERT_TRUE(AlterarFromCaixa(tela, chave, numero(chave)));
        {
            UnidadeDeTrabalho unidade;
            caso.vincular(chave, unidade);
            unidade.commit();
        }
        mudarQuantidade(tela, 6);
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_FALSE(AlteraPed_Master(tela).gravado());
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("foi alterado em outra estação depois de aberto nesta tela")));
        EXPECT_EQ(estoque(), antes);
        EXPECT_EQ(quantidade(), quantidadeAntes);
    }
}

// A saved sale changes through its door: the alteration and the cancellation decide from the stored row. A screen
// whose copy another workstation altered or cancelled since it loaded it is refused, naming what happened; a sale
// cancelled at the cancellation's question is not cancelled twice: its goods come back once.
TEST_F(PedidoSalvo, AlteracaoECancelamentoDecididosPelaLinhaGuardada)
{
    const int chave = salvar();
    DocumentoPedido primeira, segunda;
    ASSERT_TRUE(AlterarFromCaixa(primeira, chave, numero(chave)));
    ASSERT_TRUE(AlterarFromCaixa(segunda, chave, numero(chave)));
    mudarQuantidade(segunda, 5);
    ASSERT_TRUE(AlteraPed_Master(segunda).gravado());
    ASSERT_EQ(estoque(), Decimal(35));

    mudarQuantidade(primeira, 6);
    mensagens().responder(RespOK);
    EXPECT_FALSE(AlteraPed_Master(primeira).gravado());
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral(
            "O pedido PED01-1 foi alterado em outra estação depois de aberto nesta tela. Nada foi gravado."));
    EXPECT_EQ(estoque(), Decimal(35));
    EXPECT_EQ(valorSql(QStringLiteral("select sum(QTDE) from VEN_ITENS")), QStringLiteral("5"));

    // The screen that saved goes on with the count it left: its next save passes.
    mudarQuantidade(segunda, 4);
    ASSERT_TRUE(AlteraPed_Master(segunda).gravado());
    ASSERT_EQ(estoque(), Decimal(36));

    // Cancelled by another workstation while this one asks.
    trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(
        QStringLiteral("Deseja realmente cancelar o pedido"), [&] { EXPECT_TRUE(Cancela_Documento(chave, false)); }));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Cancela_Documento(chave, true));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("O pedido PED01-1 está cancelado: não é possível cancelar. Nada foi gravado."));
    EXPECT_EQ(estoque(), Decimal(40)) << "the goods given back twice";

    mudarQuantidade(segunda, 6);
    mensagens().responder(RespOK);
    EXPECT_FALSE(AlteraPed_Master(segunda).gravado());
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral(
            "O pedido PED01-1 foi cancelado em outra estação depois de aberto nesta tela. Nada foi gravado."));
    EXPECT_EQ(estoque(), Decimal(40));
    EXPECT_EQ(valorSql(QStringLiteral(
                  "select CANCELADO || ' ' || cast(sum(QTDE) as integer) from VEN_BASIC B join VEN_ITENS I on "
                  "I.CHAVE_TABELA = B.CHAVE_TABELA group by CANCELADO")),
        QStringLiteral("S 4"));
}

// A table's order opened in the order form while the table is still open is refused at the save: its lines leave the
// stock when the table is closed, and the lines the table serves afterwards would never leave it. An order whose table
// is closed saves as any other.
TEST_F(PedidoSalvo, AlteracaoDePedidoDeMesaAbertaRecusada)
{
    // Each case saves a new sample order (4 notebooks) and makes it table 07's, open or closed.
    const struct {
        const char* mesa;
        bool grava;
        int estoqueTirado; // by the alteration to 6 notebooks
        const char* baixouDepois;
    } casos[] = {
        { "UPDATE VEN_BASIC SET MESA = '07', JA_BAIXOU_ESTOQ_CONTROLE_MESA = 'N' WHERE MESA IS NULL", false, 0, "N" },
        { "UPDATE VEN_BASIC SET MESA = '07', JA_BAIXOU_ESTOQ_CONTROLE_MESA = 'S' WHERE MESA IS NULL", true, 2, "S" },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mesa);
        const int chave = salvar();
        executarSql({ caso.mesa });
        const Decimal antes = estoque();
        DocumentoPedido d;
        ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
        mudarQuantidade(d, 6);
        mensagens().responder(RespOK);
        EXPECT_EQ(AlteraPed_Master(d).gravado(), caso.grava);
        if (!caso.grava) {
            ASSERT_FALSE(mensagens().registros().isEmpty());
            EXPECT_EQ(mensagens().registros().last().texto,
                QStringLiteral("A mesa 07 (pedido %1) ainda está aberta: altere seus itens na tela de mesas.|Nada foi "
                               "gravado.")
                    .arg(numero(chave)));
        }
        EXPECT_EQ(estoque(), antes - Decimal(caso.estoqueTirado));
        EXPECT_EQ(valorSql(QStringLiteral("select sum(QTDE) from VEN_ITENS where CHAVE_TABELA = %1").arg(chave)),
            caso.grava ? QStringLiteral("6") : QStringLiteral("4"));
        EXPECT_EQ(valorSql(QStringLiteral("select JA_BAIXOU_ESTOQ_CONTROLE_MESA from VEN_BASIC where CHAVE_TABELA = %1")
                               .arg(chave)),
            QLatin1String(caso.baixouDepois));
    }
}

TEST_F(PedidoSalvo, AlteracaoComTransferenciaConfirmadaTrazOQueFaltaNaMesmaUnidade)
{
    const int chave = salvar();
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, ATIVA) VALUES (2, 'FILIAL 2', 'S')",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL2 = 30 WHERE CODIGO = '000000003.52'" });
    DocumentoPedido d;
    ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
    mudarQuantidade(d, 46); // 36 in stock plus the 4 given back: 6 short
    LinhaTransferencia linha;
    linha.ordemItem = 1;
    linha.codigo = QString::fromLatin1(kCaderno);
    linha.transferir = Decimal(6);
    linha.origem = 2;
    linha.estoqueOrigem = Decimal(30);
    const ResultadoGravacaoPedido r = AlteraPed_Master(d, { linha }, {});
    ASSERT_TRUE(r.gravado());
    ASSERT_EQ(r.transferencias.size(), 1);
    EXPECT_EQ(d.sTransferenciasDoPedido, QString::number(r.transferencias.first()));
    EXPECT_EQ(valorSql(QStringLiteral("select CHAVE_VENDA from TRF_BASIC")), QString::number(chave));
    EXPECT_EQ(estoque(1), Decimal(0));
    EXPECT_EQ(estoque(2), Decimal(24));
}

TEST_F(PedidoSalvo, AlteracaoMantemContasAReceberQuitadas)
{
    const int chave = salvar();
    executarSql({ "UPDATE DUP_REC SET SITUACAO = 'Q', VALOR_RECEBIDO = VALOR WHERE NUMERO_DUPLIC = 'PED01-1/01'" });
    const QString receber = QStringLiteral(
        "select list(NUMERO_DUPLIC || ':' || coalesce(SITUACAO, '') || ':' || VALOR, ' ') from (select * from DUP_REC "
        "order by NUMERO_DUPLIC)");
    const QString antes = valorSql(receber);
    DocumentoPedido d;
    ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
    ASSERT_TRUE(d.bPlanosBloqueados);
    d.cliente.C_Obs1 = QStringLiteral("ENTREGAR DE MANHÃ");
    ASSERT_TRUE(AlteraPed_Master(d).gravado());
    EXPECT_EQ(valorSql(receber), antes);
    EXPECT_TRUE(antes.startsWith(QStringLiteral("PED01-1/01:Q:33.34 "))) << antes.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("select OBSERV1 from VEN_ORCA")), QStringLiteral("ENTREGAR DE MANHÃ"));
}

// Items changed on an order with a settled receivable move its total and its payment lines, while its receivables
// stay as they are: refused, nothing written, so the plan keeps saying what the client owes.
TEST_F(PedidoSalvo, AlteracaoQueMudaOPlanoDePedidoComQuitadaERecusada)
{
    const int chave = salvar();
    executarSql({ "UPDATE DUP_REC SET SITUACAO = 'Q', VALOR_RECEBIDO = VALOR WHERE NUMERO_DUPLIC = 'PED01-1/01'" });
    const QString gravado = QStringLiteral(
        "select (select list(NUMERO_DUPLIC || ':' || coalesce(SITUACAO, '') || ':' || VALOR, ' ') from (select * from "
        "DUP_REC order by NUMERO_DUPLIC)) || ' | ' || (select list(CODIGO_PLANO || ':' || VALOR, ' ') from (select * "
        "from VEN_PLANO order by ORDEM)) || ' | ' || (select VR_TOTAL_LIQUIDO from VEN_BASIC where CHAVE_TABELA = %1) "
        "from RDB$DATABASE")
                                .arg(chave);
    const QString antes = valorSql(gravado);
    DocumentoPedido d;
    ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
    ASSERT_TRUE(d.bPlanosBloqueados);
    mudarQuantidade(d, 2);
    mensagens().responder(RespOK);
    EXPECT_FALSE(AlteraPed_Master(d).gravado());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("tem conta a receber QUITADA")));
    EXPECT_EQ(valorSql(gravado).toStdString(), antes.toStdString());
}

// A receivable settled on another workstation after the alteration found none settled, before its unit reads the
// order: the alteration would delete it with the others. Refused, the settlement kept.
TEST_F(PedidoSalvo, AlteracaoRecusadaQuandoUmaParcelaEBaixadaAntesDaUnidade)
{
    const int chave = salvar();
    const QString receber = QStringLiteral(
        "select list(NUMERO_DUPLIC || ':' || coalesce(SITUACAO, '') || ':' || VALOR, ' ') from (select * from DUP_REC "
        "order by NUMERO_DUPLIC)");
    DocumentoPedido d;
    ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
    ASSERT_FALSE(d.bPlanosBloqueados);
    mudarQuantidade(d, 6);
    OpcoesGravacaoPedido opcoes;
    opcoes.andamento = [&](const QString& linha) {
        if (!linha.startsWith(QStringLiteral("- Inicio transação")))
            return;
        TransacaoAvulsa outraEstacao(0);
        outraEstacao.executar(QStringLiteral("UPDATE DUP_REC SET SITUACAO = 'Q', VALOR_RECEBIDO = VALOR WHERE "
                                             "NUMERO_DUPLIC = 'PED01-1/01'"));
        outraEstacao.commit();
    };
    mensagens().responder(RespOK);
    EXPECT_FALSE(AlteraPed_Master(d, opcoes).gravado());
    EXPECT_TRUE(mensagens().exibiu(
        QStringLiteral("Uma parcela do pedido PED01-1 foi baixada em outra estação depois de aberto nesta tela.")));
    EXPECT_TRUE(valorSql(receber).startsWith(QStringLiteral("PED01-1/01:Q:33.34 "))) << valorSql(receber).toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("select sum(QTDE) from VEN_ITENS")), QStringLiteral("4"));
}

TEST_F(PedidoSalvo, AlteracaoDeOrcamentoNaoMexeNoEstoqueEDeixaAuditoria)
{
    const int chave = salvar(TipoPedido::Orcamento);
    DocumentoPedido d;
    ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
    mudarQuantidade(d, 10);
    ASSERT_TRUE(AlteraPed_Master(d).gravado());
    EXPECT_EQ(estoque(), Decimal(40));
    const QString auditoria
        = valorSql(QStringLiteral("select HISTORICO from AUDITOR where HISTORICO starting with 'ALTEROU ORCAMENTO'"));
    EXPECT_TRUE(auditoria.startsWith(QStringLiteral("ALTEROU ORCAMENTO NR.: ORC01-1 - Cliente: 2")))
        << auditoria.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("select count(*) from DUP_REC")), QStringLiteral("0"));
}

TEST_F(PedidoSalvo, CopiaDataDeHojeNumeroDoOrcamentoEMenorGrupoDePreco)
{
    const int orcamento = salvar(TipoPedido::Orcamento, hoje.addDays(-10));
    executarSql({ "UPDATE VEN_ITENS SET GR_PRECO_PROD = 0" });
    DocumentoPedido d;
    ASSERT_TRUE(Importar(d, orcamento));
    EXPECT_EQ(d.Operacao, OperacaoDocumento::Incluindo);
    EXPECT_TRUE(d.ChaveTab_EM_EDICAO.isEmpty());
    EXPECT_TRUE(d.NrDocEmEdicao.isEmpty());
    EXPECT_EQ(d.cliente.C_Data_Ped, hoje.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(d.dataPedido, hoje);
    EXPECT_EQ(d.C_Nr_ORCA_Importado, QStringLiteral("ORC01-1"));
    ASSERT_EQ(d.TabItens.size(), 1);
    EXPECT_EQ(d.TabItens[0].GR_PRECO_PRODUTO, valorSql(QStringLiteral("select min(CODIGO) from GR_PRECO")).toInt());
    EXPECT_EQ(d.TabPlanos.size(), 3);

    // An order copied carries no quote number; a key without a document leaves a blank one.
    const int pedido = salvar();
    ASSERT_TRUE(Importar(d, pedido));
    EXPECT_TRUE(d.C_Nr_ORCA_Importado.isEmpty());
    mensagens().responder(RespOK);
    EXPECT_FALSE(Importar(d, 9999));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("IMPORTAR DOC")));
    EXPECT_FALSE(d.temItens());
    EXPECT_EQ(valorSql(QStringLiteral("select count(*) from VEN_BASIC")), QStringLiteral("2"));
}

TEST_F(PedidoSalvo, CancelarPedidoCancelaAsDuasTransferencias)
{
    const int chave = salvar();
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, ATIVA) VALUES (2, 'FILIAL 2', 'S')",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL2 = 20 WHERE CODIGO = '000000003.52'" });
    // Each transfer as the order's save left it: its rows and its ledger's (5 out of branch 2, into branch 1).
    const QString movimento = QStringLiteral(
        "INSERT INTO MOV_ESTOQUE (TIPO_DOC, CHAVE_DOC, LINHA, TABELA, CODIGO, FILIAL, QTDE, QTDE_ESTOQUE, MOMENTO, "
        "MOTIVO) VALUES ('TRF', %1, 1, 'PRODUTOS', '000000003.52', %2, %3, %3, CURRENT_TIMESTAMP, 'TRANSFERENCIA')");
    for (const char* transferencia : { "81", "82" })
        executarSql(
            { qPrintable(QStringLiteral("INSERT INTO TRF_BASIC (CHAVE_TRANSF, DATA, ORIGEM, DESTINO, CHAVE_VENDA) "
                                        "VALUES (%1, CURRENT_DATE, 2, 1, %2)")
                             .arg(QLatin1String(transferencia))
                             .arg(chave)),
                qPrintable(
                    QStringLiteral("INSERT INTO TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (%1, 1, "
                                   "'000000003.52', 5)")
                        .arg(QLatin1String(transferencia))),
                qPrintable(movimento.arg(QLatin1String(transferencia)).arg(2).arg(-5)),
                qPrintable(movimento.arg(QLatin1String(transferencia)).arg(1).arg(5)) });
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Cancela_Documento(chave, true));
    const auto& registros = mensagens().registros();
    ASSERT_GE(registros.size(), 2);
    EXPECT_EQ(registros[0].texto,
        QStringLiteral(
            "Deseja realmente cancelar o pedido número PED01-1 ?||ATENÇÃO: A(s) Transferência(s) Automática(s) "
            "Nº. 81,82 também será(ão) cancelada(s)."));
    EXPECT_EQ(registros[1].texto,
        QStringLiteral("Pedido cancelado com sucesso.||ATENÇÃO: Transferência(s) Canceladas: Nº. 81,82."));
    EXPECT_EQ(valorSql(QStringLiteral("select list(STATUS || ':' || OBS, ' ') from TRF_BASIC")),
        QStringLiteral("C:TRANSF. AUT. CANCELADA AO CANCELAR O PEDIDO PED01-1 "
                       "C:TRANSF. AUT. CANCELADA AO CANCELAR O PEDIDO PED01-1"));
    EXPECT_EQ(valorSql(QStringLiteral("select CANCELADO || VENDA from VEN_BASIC")), QStringLiteral("SN"));
    // The day its goods came back, for the inventory of an earlier day.
    EXPECT_EQ(valorSql(QStringLiteral("select DATA_CANCELAMENTO from VEN_BASIC")),
        plataforma::hoje().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(valorSql(QStringLiteral("select count(*) from DUP_REC")), QStringLiteral("0"));
    // The sale's 4 back, and each transfer's 5 back to branch 2.
    EXPECT_EQ(estoque(1), Decimal(30));
    EXPECT_EQ(estoque(2), Decimal(30));
}

TEST_F(PedidoSalvo, CancelarOrcamentoSemPerguntaDeixaAuditoriaComONomeDoCliente)
{
    const int orcamento = salvar(TipoPedido::Orcamento);
    ASSERT_TRUE(Cancela_Documento(orcamento, false)); // no box at all: any message would fail the test
    EXPECT_TRUE(mensagens().registros().isEmpty());
    EXPECT_EQ(valorSql(QStringLiteral("select CANCELADO from VEN_BASIC")), QStringLiteral("S"));
    EXPECT_EQ(
        valorSql(QStringLiteral("select count(*) from AUDITOR where HISTORICO starting with 'CANCELOU ORCAMENTO DE "
                                "NR ORC01-1 - NOME : MARIA DA SILVA'")),
        QStringLiteral("1"));
    EXPECT_EQ(estoque(), Decimal(40));
}

// The register checked and today's open: another workstation closes the day while the cancellation's question
// is on the screen, or while the alteration waits for its turn to write. Neither writes anything, both say
// why, and the closing stands.
TEST_F(PedidoSalvo, DiaFechadoEmOutraEstacaoRecusaAlteracaoECancelamento)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    const DiaDeCaixa dia { hoje, QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    const QString data = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(dia.turno, dia.departamento, data, {}));
    const int chave = salvar();
    ResultadoFechamento outraEstacao = ResultadoFechamento::Falha;
    const auto fechar = [&] { outraEstacao = Grava_Fechamento_Caixa(dia); };
    const auto reabrir = [&] {
        mensagens().responder({ RespOK, RespSim });
        ASSERT_TRUE(Verifica_Caixa_Aberto(data, {}, true, {}));
    };

    trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(
        QStringLiteral("Deseja realmente cancelar o pedido"), fechar));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Cancela_Documento(chave, true));
    EXPECT_EQ(outraEstacao, ResultadoFechamento::Fechado);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O caixa do dia ") + data + QStringLiteral(" não está mais aberto")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("cancelado com sucesso")));
    EXPECT_EQ(valorSql(QStringLiteral("select CANCELADO || VENDA from VEN_BASIC")), QStringLiteral("NS"));
    EXPECT_EQ(estoque(), Decimal(36));
    EXPECT_EQ(valorSql(QStringLiteral("select count(*) from DUP_REC")), QStringLiteral("3"));

    reabrir();
    DocumentoPedido d;
    ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
    mudarQuantidade(d, 6);
    outraEstacao = ResultadoFechamento::Falha;
    OpcoesGravacaoPedido opcoes;
    opcoes.andamento = [&](const QString& linha) {
        if (linha.startsWith(QStringLiteral("- Inicio transação")))
            fechar();
    };
    trocarMensagens(std::make_unique<MensagensRoteirizadas>());
    mensagens().responder(RespOK);
    EXPECT_FALSE(AlteraPed_Master(d, opcoes).gravado());
    EXPECT_EQ(outraEstacao, ResultadoFechamento::Fechado);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O caixa do dia ") + data + QStringLiteral(" não está mais aberto")));
    EXPECT_EQ(valorSql(QStringLiteral("select sum(QTDE) from VEN_ITENS")), QStringLiteral("4"));
    EXPECT_EQ(estoque(), Decimal(36));
    EXPECT_EQ(valorSql(QStringLiteral("select ANDA_GRAVACAO_PEDORC_HIST from FLAGS where ORDEM = 1")),
        QStringLiteral("LIBERADO"));
}

// A cash sale of shift 01 (100,00), the shift closed with it and shift 02 opened carrying it. Each alteration in shift
// 02 leaves the sale counting in shift 01, whose balance past its stored closing stays 0,00, and books what it changed
// in the drawer's money as a row of shift 02, which closes with it. With every register of the shop closed the
// alteration is refused before anything is written, naming the closed shift.
TEST_F(PedidoSalvo, VendaDeTurnoFechadoAlteradaNoTurnoSeguinte)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    const QString data = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    const DiaDeCaixa turno01 { hoje, QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    const DiaDeCaixa turno02 { hoje, QStringLiteral("02"), QStringLiteral("LOJA"), {} };
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(turno01.turno, turno01.departamento, data, {}));
    PedidoParaGravar p = teste::vendaExemplo(hoje);
    p.planos = { LinhaPagamento { 1, 1, QStringLiteral("A VISTA"), hoje, p.totalLiquido, {} } };
    const int chave = GravarPed(p).chave;
    ASSERT_GT(chave, 0);
    Decimal fechamento01;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno01, &fechamento01), ResultadoFechamento::Fechado);
    ASSERT_EQ(fechamento01, Decimal(100));
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(turno02.turno, turno02.departamento, data, {}));
    mensagens().limpar();

    // The order reloaded with `quantidade` notebooks, paid in cash or by a slip.
    const auto alterar = [&](int quantidade, bool emDinheiro) {
        DocumentoPedido d;
        EXPECT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
        mudarQuantidade(d, quantidade);
        if (emDinheiro)
            d.TabPlanos = { PlanoPedido { 1, QStringLiteral("A VISTA"), hoje, d.TabItens[0].VR_TOTAL, 1 } };
        return AlteraPed_Master(d).gravado();
    };
    const struct {
        int quantidade;
        bool emDinheiro;
        const char* linhaNoTurno02; // shift, account and amount of the row the alteration wrote
        int saldoTurno02;
    } casos[] = {
        { 6, true, "02 -15 50.00", 150 }, // 50,00 more in cash
        { 2, true, "02 -13 100.00", 50 }, // 100,00 less
        { 2, false, "02 -13 50.00", 0 }, // no cash left: the slip is not the drawer's
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.linhaNoTurno02);
        ASSERT_TRUE(alterar(caso.quantidade, caso.emDinheiro));
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
        EXPECT_EQ(valorSql(QStringLiteral("select TURNO || ' ' || NUMERO_CONTA || ' ' || VALOR from CAIXA where "
                                          "CHAVE_VENDA = ? order by CHAVE_CAIXA desc rows 1"),
                      { chave }),
            QString::fromLatin1(caso.linhaNoTurno02));
        EXPECT_EQ(
            valorSql(QStringLiteral("select CANCELADO || VENDA || TURNO from VEN_BASIC")), QStringLiteral("NS01"));
        EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal()) << "the closed shift as it closed";
        EXPECT_EQ(Saldo_Dia_Caixa(turno02), Decimal(caso.saldoTurno02));
    }
    Decimal fechamento02;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno02, &fechamento02), ResultadoFechamento::Fechado);
    EXPECT_EQ(fechamento02, Decimal());

    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(alterar(6, true));
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("Caixa para ") + data + QStringLiteral(", turno 01 já foi fechado.")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(
        valorSql(QStringLiteral("select count(*) from CAIXA where CHAVE_VENDA = ?"), { chave }), QStringLiteral("3"));
    EXPECT_EQ(valorSql(QStringLiteral("select sum(QTDE) from VEN_ITENS")), QStringLiteral("2"));
    EXPECT_EQ(estoque(), Decimal(38));
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal());
    EXPECT_EQ(Saldo_Dia_Caixa(turno02), Decimal());
}

// The shop's shift 01 closed with a cash sale of 100,00 while the treasury's shift 01 of the date is still open, and
// the shop's shift 02 open. The treasury's open day is not the sale's: an alteration or a cancellation leaves the
// shop's closed shift as it closed, and its money goes through the shop's shift 02.
TEST_F(PedidoSalvo, TesourariaAbertaNaoEOTurnoDaVenda)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    const QString data = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    const DiaDeCaixa loja01 { hoje, QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    const DiaDeCaixa loja02 { hoje, QStringLiteral("02"), QStringLiteral("LOJA"), {} };
    const DiaDeCaixa tesouraria01 { hoje, QStringLiteral("01"), QStringLiteral("TESOURARIA"), {} };
    PedidoParaGravar p = teste::vendaExemplo(hoje);
    p.planos = { LinhaPagamento { 1, 1, QStringLiteral("A VISTA"), hoje, p.totalLiquido, {} } };
    const struct {
        bool cancelar;
        const char* linhaNaLoja02; // shift, department, account and amount of the row naming the sale
        int mudancaNaLoja02; // past what shift 02 carried from shift 01
    } casos[] = {
        { false, "02 LOJA -15 50.00", 50 }, // altered to 150,00 in cash
        { true, "02 LOJA -13 100.00", -100 }, // cancelled: its 100,00 given back
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.linhaNaLoja02);
        executarSql({ "DELETE FROM CAIXA", "DELETE FROM AB_CAIX" });
        mensagens().responder({ RespOK, RespOK });
        ASSERT_TRUE(Abre_Caixa(loja01.turno, loja01.departamento, data, {}));
        ASSERT_TRUE(Abre_Caixa(tesouraria01.turno, tesouraria01.departamento, data, {}));
        const int chave = GravarPed(p).chave;
        ASSERT_GT(chave, 0);
        Decimal fechamento01;
        ASSERT_EQ(Grava_Fechamento_Caixa(loja01, &fechamento01), ResultadoFechamento::Fechado);
        mensagens().responder(RespOK);
        ASSERT_TRUE(Abre_Caixa(loja02.turno, loja02.departamento, data, {}));
        mensagens().limpar();

        if (caso.cancelar) {
            mensagens().responder({ RespSim, RespOK });
            ASSERT_TRUE(Cancela_Documento(chave, true));
        } else {
            DocumentoPedido d;
            ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
            mudarQuantidade(d, 6);
            d.TabPlanos = { PlanoPedido { 1, QStringLiteral("A VISTA"), hoje, d.TabItens[0].VR_TOTAL, 1 } };
            ASSERT_TRUE(AlteraPed_Master(d).gravado());
        }
        EXPECT_EQ(valorSql(QStringLiteral("select list(TURNO || ' ' || DEPARTAMENTO || ' ' || NUMERO_CONTA || ' ' || "
                                          "VALOR, ', ') from CAIXA where CHAVE_VENDA = ?"),
                      { chave }),
            QString::fromLatin1(caso.linhaNaLoja02));
        EXPECT_EQ(Saldo_Dia_Caixa(loja01), Decimal()) << "the closed shift as it closed";
        EXPECT_EQ(Saldo_Dia_Caixa(loja02), fechamento01 + Decimal(caso.mudancaNaLoja02));
        EXPECT_EQ(Saldo_Dia_Caixa(tesouraria01), Decimal());
    }
}

// Without register control (a new installation's setting): shift 01 opened, a cash sale, shift 01 closed with it,
// shift 02 opened and closed. Another cash sale of the day would count in a closed shift: it waits for a register
// to be opened (the reopening declined here) and nothing is written; both shifts still balance with their closings.
TEST_F(PedidoSalvo, SemControleDoCaixaVendaNaoEntraNoTurnoFechado)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("N"), QStringLiteral("N")));
    const QString data = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    const DiaDeCaixa turno01 { hoje, QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    const DiaDeCaixa turno02 { hoje, QStringLiteral("02"), QStringLiteral("LOJA"), {} };
    PedidoParaGravar p = teste::vendaExemplo(hoje);
    p.planos = { LinhaPagamento { 1, 1, QStringLiteral("A VISTA"), hoje, p.totalLiquido, {} } };
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(turno01.turno, turno01.departamento, data, {}));
    ASSERT_TRUE(GravarPed(p).gravado());
    ASSERT_EQ(Grava_Fechamento_Caixa(turno01), ResultadoFechamento::Fechado);
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(turno02.turno, turno02.departamento, data, {}));
    ASSERT_EQ(Grava_Fechamento_Caixa(turno02), ResultadoFechamento::Fechado);
    mensagens().limpar();

    mensagens().responder({ RespOK, RespNao });
    EXPECT_FALSE(GravarPed(p).gravado());
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("Caixa para ") + data + QStringLiteral(", turno 02 já foi fechado.")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(valorSql(QStringLiteral("select count(*) from VEN_BASIC")), QStringLiteral("1"));
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal());
    EXPECT_EQ(Saldo_Dia_Caixa(turno02), Decimal());
}

// Without register control, the day found open by the check and closed by another workstation before the booking's
// unit takes it: the booking is refused, the closed day keeps what it closed with.
TEST_F(PedidoSalvo, SemControleDoCaixaDiaFechadoAntesDaUnidadeRecusa)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("N"), QStringLiteral("N")));
    const DiaDeCaixa turno01 { hoje, QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(turno01.turno, turno01.departamento, hoje.toString(QStringLiteral("dd/MM/yyyy")), {}));
    mensagens().limpar();
    const LancamentoNoCaixa lancamento(hoje);
    ASSERT_EQ(Grava_Fechamento_Caixa(turno01), ResultadoFechamento::Fechado);
    UnidadeDeTrabalho unidade;
    EXPECT_THROW(lancamento.tomar(unidade), CaixaFechado);
}

// The register days of today, set as given: "FILIAL TURNO SITUACAO" each, of the shop floor (branch 2 exists).
void diasDeHoje(const QDate& hoje, std::initializer_list<const char*> dias)
{
    QSqlQuery filial = Cria_Query(
        QStringLiteral("UPDATE OR INSERT INTO FILIAIS (CODIGO, NOME) VALUES (2, 'FILIAL 2') MATCHING (CODIGO)"));
    executar(filial, {});
    QSqlQuery apaga = Cria_Query(QStringLiteral("DELETE FROM AB_CAIX"));
    executar(apaga, {});
    for (const char* dia : dias) {
        const QStringList partes = QString::fromLatin1(dia).split(u' ');
        QSqlQuery q = Cria_Query(QStringLiteral("INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) "
                                                "VALUES (?, ?, ?, 'LOJA', ?)"));
        executar(q, { partes.at(0).toInt(), hoje, partes.at(1), partes.at(2) });
    }
}

// A cash sale of 100,00 of branch 2, changed from a workstation logged into branch 1 (cancelled, altered to 150,00 in
// cash, or cancelled at the authority as an NFS-e is): it counts in branch 2's register, as the cash statement counts
// it. While branch 2's shift 01 is open its money changes there, and branch 1's open shift gets nothing. Once branch
// 2's shift is closed it stays as it closed, although branch 1's shift 01 of the same date is open: the money goes
// through branch 1's open shift, the drawer it leaves or enters, in a row counted by branch 1. With both closed the
// change is refused, naming branch 2's register, and nothing is written.
TEST_F(PedidoSalvo, VendaDeOutraFilialMudaNoCaixaDela)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    PedidoParaGravar p = teste::vendaExemplo(hoje);
    p.planos = { LinhaPagamento { 1, 1, QStringLiteral("A VISTA"), hoje, p.totalLiquido, {} } };
    const struct {
        const char* road;
        QList<int> respostas; // when it goes through
        std::function<bool(int)> mudar;
        const char* linhaComAFilial2Fechada; // branch, shift, account and amount of the row naming the sale
    } roads[] = {
        { "cancelamento", { RespSim, RespOK }, [](int chave) { return Cancela_Documento(chave, true); },
            "1 01 -13 100.00" },
        { "alteração", {},
            [this](int chave) {
                DocumentoPedido d;
                if (!AlterarFromCaixa(d, chave, numero(chave)))
                    return false;
                mudarQuantidade(d, 6);
                d.TabPlanos = { PlanoPedido { 1, QStringLiteral("A VISTA"), hoje, d.TabItens[0].VR_TOTAL, 1 } };
                return AlteraPed_Master(d).gravado();
            },
            "1 01 -15 50.00" },
        { "cancelamento na autoridade", {},
            [this](int chave) {
                if (!Confere_Caixa_Da_Venda_Cancelada(chave))
                    return false;
                UnidadeDeTrabalho unidade;
                Devolve_Venda_Cancelada(chave, numero(chave), unidade);
                unidade.commit();
                return true;
            },
            "1 01 -13 100.00" },
    };
    const QString fechadoNaFilial2 = QStringLiteral("Caixa da filial 2 para ")
        + hoje.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(", turno 01 já foi fechado.");
    const struct {
        const char* estado;
        std::initializer_list<const char*> dias;
        bool mudou;
    } estados[] = {
        { "filial 2 aberta", { "1 01 F", "1 02 A", "2 01 A" }, true },
        { "filial 2 fechada", { "1 01 A", "2 01 F" }, true },
        { "todas fechadas", { "1 01 F", "2 01 F" }, false },
    };
    for (const auto& e : estados) {
        for (const auto& r : roads) {
            SCOPED_TRACE(std::string(e.estado) + ": " + r.road);
            executarSql({ "DELETE FROM CAIXA" });
            diasDeHoje(hoje, { "1 01 A" });
            const int chave = GravarPed(p).chave;
            ASSERT_GT(chave, 0);
            executarSql({ "UPDATE VEN_BASIC SET FILIAL = 2" });
            diasDeHoje(hoje, e.dias);
            mensagens().limpar();

            for (const int resposta : e.mudou ? r.respostas : QList<int> { RespOK })
                mensagens().responder(resposta);
            EXPECT_EQ(r.mudar(chave), e.mudou);
            const bool fechada = QString::fromLatin1(e.estado) != QLatin1String("filial 2 aberta");
            EXPECT_EQ(valorSql(QStringLiteral("select list(FILIAL || ' ' || TURNO || ' ' || NUMERO_CONTA || ' ' || "
                                              "VALOR, ', ') from CAIXA where CHAVE_VENDA = ?"),
                          { chave }),
                e.mudou && fechada ? QString::fromLatin1(r.linhaComAFilial2Fechada) : QString());
            EXPECT_EQ(mensagens().exibiu(fechadoNaFilial2), !e.mudou);
            EXPECT_EQ(mensagens().inesperadas(), QStringList());
        }
    }
}

// A sale of branch 2 on three slips, its first slip (33,34) received in cash in branch 2's shift 01, which closed with
// it; the sale itself counts in branch 2's shift 02, open. Cancelled from a workstation logged into branch 1, whose
// shift 01 is open: the receipt stays in branch 2's closed shift 01 (branch 1's open shift of that number is not its
// day), and its 33,34 goes back through the sale's own day, branch 2's shift 02, in a row counted by branch 2.
TEST_F(PedidoSalvo, RecebimentoNoCaixaFechadoDeOutraFilialFicaNele)
{
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "01"));
    const int chave = salvar();
    ASSERT_TRUE(teste::receberPrimeiraParcelaEmDinheiro(mensagens(), chave))
        << mensagens().inesperadas().join(u'|').toStdString();
    diasDeHoje(hoje, { "1 01 A", "2 01 F", "2 02 A" });
    executarSql({ "UPDATE VEN_BASIC SET FILIAL = 2, TURNO = '02'", "UPDATE DUP_REC SET FILIAL = 2" });
    mensagens().limpar();

    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Cancela_Documento(chave, true));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(valorSql(QStringLiteral("select list(NUMERO_DUPLIC || ':' || SITUACAO || ':' || TURNO_CAIXA) from "
                                      "DUP_REC")),
        QStringLiteral("PED01-1/01:Q:01"));
    EXPECT_EQ(valorSql(QStringLiteral("select list(FILIAL || ' ' || TURNO || ' ' || NUMERO_CONTA || ' ' || VALOR) "
                                      "from CAIXA where HISTORICO starting with 'CANCELAMENTO DA VENDA'")),
        QStringLiteral("2 02 -13 33.34"));
}

// Two cash sales of shift 01 (100,00 each), the shift closed with 200,00 and shift 02 opened carrying it. The first
// is cancelled in shift 02: shift 01 still counts what it closed with (its balance past the stored closing stays
// 0,00), the money goes back as a row of shift 02, which closes at what it carried less the refund, and the goods
// come back. With every register of the shop closed, the second is refused before its question, naming the closed
// shift, and stays a sale.
TEST_F(PedidoSalvo, VendaDeTurnoFechadoCanceladaNoTurnoSeguinte)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    const QString data = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    const DiaDeCaixa turno01 { hoje, QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    const DiaDeCaixa turno02 { hoje, QStringLiteral("02"), QStringLiteral("LOJA"), {} };
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(turno01.turno, turno01.departamento, data, {}));
    const auto vendaEmDinheiro = [&] {
        PedidoParaGravar p = teste::vendaExemplo(hoje);
        p.planos = { LinhaPagamento { 1, 1, QStringLiteral("A VISTA"), hoje, p.totalLiquido, {} } };
        const ResultadoGravacaoPedido r = GravarPed(p);
        EXPECT_TRUE(r.gravado());
        return r.chave;
    };
    const int cancelada = vendaEmDinheiro();
    const int recusada = vendaEmDinheiro();
    Decimal fechamento01;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno01, &fechamento01), ResultadoFechamento::Fechado);
    ASSERT_EQ(fechamento01, Decimal(200));
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(turno02.turno, turno02.departamento, data, {}));
    mensagens().limpar();

    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Cancela_Documento(cancelada, true));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal());
    EXPECT_EQ(valorSql(QStringLiteral("select TURNO || ' ' || VALOR from CAIXA where CHAVE_VENDA = ?"), { cancelada }),
        QStringLiteral("02 100.00"));
    EXPECT_EQ(estoque(), Decimal(36));
    Decimal fechamento02;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno02, &fechamento02), ResultadoFechamento::Fechado);
    EXPECT_EQ(fechamento02, Decimal(100));

    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Cancela_Documento(recusada, true));
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("Caixa para ") + data + QStringLiteral(", turno 01 já foi fechado.")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(valorSql(QStringLiteral("select CANCELADO || VENDA from VEN_BASIC where CHAVE_TABELA = ?"), { recusada }),
        QStringLiteral("NS"));
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal());
    EXPECT_EQ(Saldo_Dia_Caixa(turno02), Decimal());
}

// Shift 01 sells 90,00 twice (60,00 in cash, 80,00 handed and 20,00 given as change, and 30,00 by card) and 50,00 by
// card alone, and closes with 120,00. In shift 02 both 90,00 sales are altered to card only (their 120,00 leaves shift
// 02) and the first is cancelled; shift 02 closes and the second, and the card sale, are cancelled in shift 03. No
// cancellation gives money back through a drawer, and shift 01 reads as it closed throughout: every sale still counts
// there, its cash taken back from the alterations and its card lines informing.
TEST_F(PedidoSalvo, VendaAlteradaECanceladaDepoisDoTurnoFechado)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("EMPRESA-UF"), QStringLiteral("SP"), QStringLiteral("N")));
    const DiaDeCaixa turno01 = teste::turnoDeHoje("01");
    const DiaDeCaixa turno02 = teste::turnoDeHoje("02");
    const DiaDeCaixa turno03 = teste::turnoDeHoje("03");
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "01"));
    // One notebook sold for `total`.
    const auto vender = [&](int total, const QList<LinhaPagamento>& planos, int troco) {
        PedidoParaGravar p = teste::vendaExemplo(hoje, 1);
        p.itens[0].vrUnit = p.itens[0].vrTotal = p.totalProdutos = p.totalLiquido = Decimal(total);
        p.planos = planos;
        p.vrTroco = Decimal(troco);
        const ResultadoGravacaoPedido r = GravarPed(p);
        EXPECT_TRUE(r.gravado()) << mensagens().inesperadas().join(u'|').toStdString();
        return r.chave;
    };
    const QList<LinhaPagamento> dinheiroECartao { LinhaPagamento {
                                                      1, 1, QStringLiteral("A VISTA"), hoje, Decimal(80), {} },
        LinhaPagamento { 2, 4, QStringLiteral("CARTÃO DE CRÉDITO"), hoje, Decimal(30), {} } };
    const int primeira = vender(90, dinheiroECartao, 20);
    const int segunda = vender(90, dinheiroECartao, 20);
    const int soCartao
        = vender(50, { LinhaPagamento { 1, 4, QStringLiteral("CARTÃO DE CRÉDITO"), hoje, Decimal(50), {} } }, 0);
    ASSERT_FALSE(HasFailure());
    Decimal fechamento01;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno01, &fechamento01), ResultadoFechamento::Fechado);
    ASSERT_EQ(fechamento01, Decimal(120));
    // The card lines shift 01's statement informs of, "" when it has none.
    const auto cartaoNoTurno01 = [&] {
        ParametrosDemonstrativo p;
        p.inicio = p.fim = hoje;
        p.turno = turno01.turno;
        p.departamento = turno01.departamento;
        for (const LinhaCaixa& l : EmitirRelatorioCaixaToDataSet(p).linhas) {
            if (l.descricao == QStringLiteral("VENDAS CARTÃO DE CRÉDITO"))
                return l.movimento;
        }
        return QString();
    };
    ASSERT_EQ(cartaoNoTurno01(), QStringLiteral("110,00"));
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "02"));

    for (const int chave : { primeira, segunda }) {
        DocumentoPedido d;
        ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
        d.fechamento.C_VrTroco = Decimal();
        d.TabPlanos = { PlanoPedido { 4, QStringLiteral("CARTÃO DE CRÉDITO"), hoje, Decimal(90), 1 } };
        ASSERT_TRUE(AlteraPed_Master(d).gravado()) << mensagens().inesperadas().join(u'|').toStdString();
    }
    EXPECT_EQ(Saldo_Dia_Caixa(turno02), Decimal()) << "120,00 carried, 120,00 given back";
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Cancela_Documento(primeira, true));
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal()) << "cancelled in shift 02";
    Decimal fechamento02;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno02, &fechamento02), ResultadoFechamento::Fechado);
    EXPECT_EQ(fechamento02, Decimal());
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "03"));
    mensagens().limpar();
    for (const int chave : { segunda, soCartao }) {
        mensagens().responder({ RespSim, RespOK });
        EXPECT_TRUE(Cancela_Documento(chave, true));
    }
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(valorSql(QStringLiteral("select count(*) from CAIXA where HISTORICO starting with 'CANCELAMENTO'")),
        QStringLiteral("0"));
    EXPECT_EQ(valorSql(QStringLiteral("select list(CANCELADO || VENDA || CANCELADO_TURNO_FECHADO) from VEN_BASIC")),
        QStringLiteral("SNS,SNS,SNS"));
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal()) << "cancelled in shift 03";
    EXPECT_EQ(Saldo_Dia_Caixa(turno02), Decimal());
    EXPECT_EQ(Saldo_Dia_Caixa(turno03), Decimal());
    EXPECT_EQ(cartaoNoTurno01(), QStringLiteral("230,00")) << "the card lines of every sale, altered ones too";
}

// A coupon's document of 20,00 in cash sold in shift 01, which closes with it; shift 02 opens carrying it. The coupon
// cancelled in shift 02 (the till's last-coupon key, the coupon no till printed) cancels its document by the routine
// they share: shift 01 still reads as it closed, and the 20,00 leaves the drawer as a row of shift 02. (Shift 01 lost
// the sale and read 20,00 below its stored closing.)
TEST_F(PedidoSalvo, CupomDeTurnoFechadoCanceladoNoTurnoSeguinte)
{
    const DiaDeCaixa turno01 = teste::turnoDeHoje("01");
    const DiaDeCaixa turno02 = teste::turnoDeHoje("02");
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "01"));
    PedidoParaGravar p = teste::vendaExemplo(hoje, 1);
    p.itens[0].vrUnit = p.itens[0].vrTotal = p.totalProdutos = p.totalLiquido = Decimal(20);
    p.planos = { LinhaPagamento { 1, 1, QStringLiteral("A VISTA"), hoje, Decimal(20), {} } };
    const ResultadoGravacaoPedido r = GravarPed(p);
    ASSERT_TRUE(r.gravado()) << mensagens().inesperadas().join(u'|').toStdString();
    executarSql({ "UPDATE VEN_BASIC SET TIPO_DOC = 'ECF', NR_CUPOM_FISCAL = '1235'" });
    Decimal fechamento;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno01, &fechamento), ResultadoFechamento::Fechado);
    ASSERT_EQ(fechamento, Decimal(20));
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "02"));

    {
        UnidadeDeTrabalho unidade;
        Cancela_Documento_Venda(r.chave, unidade);
        unidade.commit();
    }
    EXPECT_EQ(valorSql(QStringLiteral("select CANCELADO || VENDA || CANCELADO_TURNO_FECHADO from VEN_BASIC")),
        QStringLiteral("SNS"));
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal()) << "shift 01 as it closed";
    EXPECT_EQ(valorSql(QStringLiteral("select TURNO || ' ' || VALOR from CAIXA where HISTORICO starting with "
                                      "'CANCELAMENTO DA VENDA'")),
        QStringLiteral("02 20.00"));
    EXPECT_EQ(Saldo_Dia_Caixa(turno02), Decimal(0)) << "20,00 carried, 20,00 given back";
}

// Shift 01 sells 10,00, 20,00 (its coupon) and 30,00 in cash and closes with 60,00; shift 02 opens carrying it. In
// shift 02 the order is cancelled, the coupon's document cancelled and the third sale altered to card: three rows of
// shift 02 give the 60,00 back, and shift 01 still counts the three sales. Those rows are the till's own record:
// neither the cash-movement screen's "Excluir" nor its "Gravar" of a changed row takes them, and shift 02's register
// day, which holds them, is not deleted either. (Each went: the alteration's row taken away left shift 01 30,00 below
// its stored closing, and a refund taken away left shift 02 holding money its drawer had given back.)
TEST_F(PedidoSalvo, LancamentosDaVendaDeTurnoFechadoFicamNoCaixa)
{
    const DiaDeCaixa turno01 = teste::turnoDeHoje("01");
    const DiaDeCaixa turno02 = teste::turnoDeHoje("02");
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "01"));
    const auto vender = [&](int total) {
        PedidoParaGravar p = teste::vendaExemplo(hoje, 1);
        p.itens[0].vrUnit = p.itens[0].vrTotal = p.totalProdutos = p.totalLiquido = Decimal(total);
        p.planos = { LinhaPagamento { 1, 1, QStringLiteral("A VISTA"), hoje, Decimal(total), {} } };
        const ResultadoGravacaoPedido r = GravarPed(p);
        EXPECT_TRUE(r.gravado()) << mensagens().inesperadas().join(u'|').toStdString();
        return r.chave;
    };
    const int pedido = vender(10);
    const int cupom = vender(20);
    const int alterada = vender(30);
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("UPDATE VEN_BASIC SET TIPO_DOC = 'ECF', NR_CUPOM_FISCAL = '1236' WHERE CHAVE_TABELA = %1")
            .arg(cupom),
        QStringLiteral("teste")));
    Decimal fechamento01;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno01, &fechamento01), ResultadoFechamento::Fechado);
    ASSERT_EQ(fechamento01, Decimal(60));
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "02"));
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Cancela_Documento(pedido, true));
    {
        UnidadeDeTrabalho unidade;
        Cancela_Documento_Venda(cupom, unidade);
        unidade.commit();
    }
    DocumentoPedido d;
    ASSERT_TRUE(AlterarFromCaixa(d, alterada, numero(alterada)));
    d.TabPlanos = { PlanoPedido { 4, QStringLiteral("CARTÃO DE CRÉDITO"), hoje, Decimal(30), 1 } };
    ASSERT_TRUE(AlteraPed_Master(d).gravado()) << mensagens().inesperadas().join(u'|').toStdString();
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CHAVE_CAIXA FROM CAIXA WHERE TURNO = '02' AND CHAVE_VENDA IS "
                                                "NOT NULL ORDER BY CHAVE_CAIXA"));
    QList<qint64> linhas;
    while (q.next())
        linhas << q.value(0).toLongLong();
    ASSERT_EQ(linhas.size(), 3);
    ASSERT_EQ(Saldo_Dia_Caixa(turno01), Decimal());
    ASSERT_EQ(Saldo_Dia_Caixa(turno02), Decimal()) << "60,00 carried, 60,00 given back";
    // The cashier answers every question "Sim".
    trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
    const auto textos = [&] {
        QStringList t;
        for (const auto& m : mensagens().registros())
            t << m.texto;
        mensagens().limpar();
        return t;
    };

    for (const qint64 linha : linhas) {
        SCOPED_TRACE(linha);
        const std::optional<LancamentoCaixa> gravado = Le_Lancamento_Caixa(linha);
        ASSERT_TRUE(gravado);
        EXPECT_FALSE(Exclui_Lancamento_Caixa(turno02, linha));
        LancamentoCaixa corrigido = *gravado;
        corrigido.valor = QStringLiteral("1,00");
        EXPECT_FALSE(Grava_Lancamento_Caixa(turno02, corrigido).chave);
        const QStringList vistos = textos();
        EXPECT_EQ(vistos.size(), 2) << vistos.join(u'\n').toStdString();
        for (const QString& texto : vistos)
            EXPECT_TRUE(texto.startsWith(QStringLiteral("O lançamento %1 (%2), gravado pelo sistema quando a venda ")
                                             .arg(linha)
                                             .arg(gravado->historico.trimmed()))
                && texto.contains(QStringLiteral(" depois de fechado o seu turno: é o registro "))
                && texto.contains(QStringLiteral("não pode ser excluído nem alterado.")))
                << texto.toStdString();
        EXPECT_EQ(Le_Lancamento_Caixa(linha)->valor, gravado->valor);
    }
    EXPECT_FALSE(Excluir_Dia_Caixa(hoje, QStringLiteral("A"), turno02.turno, turno02.departamento, {}));
    EXPECT_EQ(textos(),
        QStringList {
            QStringLiteral("Este caixa guarda o lançamento %1 (CANCELAMENTO DA VENDA %2), gravado pelo sistema "
                           "quando a venda %2 foi cancelada depois de fechado o seu turno: é o registro do "
                           "dinheiro devolvido, e por isso não pode ser excluído.|Nada foi excluído.")
                .arg(linhas.first())
                .arg(numero(pedido)) });
    EXPECT_EQ(valorSql(QStringLiteral("select count(*) from CAIXA where TURNO = '02' and CHAVE_VENDA is not null")),
        QStringLiteral("3"));
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal()) << "shift 01 as it closed";
    Decimal fechamento02;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno02, &fechamento02), ResultadoFechamento::Fechado);
    EXPECT_EQ(fechamento02, Decimal());
}

// A sale on three slips in shift 01, its first slip (33,34) received in cash in that shift, which closes with it;
// shift 02 opens carrying it. The sale cancelled in shift 02: the receipt stays in shift 01 as it closed (its balance
// past the stored closing stays 0,00), the open slips go, and the 33,34 goes back as a row of shift 02, which closes
// at 0,00.
TEST_F(PedidoSalvo, RecebimentoDeTurnoFechadoFicaNeleAoCancelarAVenda)
{
    const DiaDeCaixa turno01 = teste::turnoDeHoje("01");
    const DiaDeCaixa turno02 = teste::turnoDeHoje("02");
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "01"));
    const int chave = salvar();
    ASSERT_TRUE(teste::receberPrimeiraParcelaEmDinheiro(mensagens(), chave))
        << mensagens().inesperadas().join(u'|').toStdString();
    Decimal fechamento01;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno01, &fechamento01), ResultadoFechamento::Fechado);
    ASSERT_EQ(fechamento01, Decimal::fromString(QStringLiteral("33.34")));
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "02"));
    mensagens().limpar();

    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Cancela_Documento(chave, true));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(valorSql(QStringLiteral("select CANCELADO from VEN_BASIC")), QStringLiteral("S"));
    EXPECT_EQ(valorSql(QStringLiteral("select list(NUMERO_DUPLIC || ':' || SITUACAO || ':' || TURNO_CAIXA) from "
                                      "DUP_REC")),
        QStringLiteral("PED01-1/01:Q:01"));
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal());
    EXPECT_EQ(valorSql(QStringLiteral("select TURNO || ' ' || VALOR from CAIXA where HISTORICO starting with "
                                      "'CANCELAMENTO DA VENDA'")),
        QStringLiteral("02 33.34"));
    Decimal fechamento02;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno02, &fechamento02), ResultadoFechamento::Fechado);
    EXPECT_EQ(fechamento02, Decimal());
}

// The first slip (33,34) of two sales received by a bank credit, together in one batch (one credit of 66,68) or
// alone (one credit each). Cancelling the first sale is refused naming the slip: deleted with the sale, the slip left
// the credit in the ledger for a settlement that no longer existed (the batch's credit of 66,68 then named 33,34).
// Once the settlement is cancelled (its credit with it) the sale is cancelled.
TEST_F(PedidoSalvo, CancelarVendaComBaixaEmCreditoBancarioRecusado)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("EXIBIR_FORMA_PAGTO_CARTEIRA"), QStringLiteral("N"), QStringLiteral("N")));
    executarSql({ "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('001', 2, 'BANCO DO BRASIL') MATCHING "
                  "(CODIGO)",
        "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('100', 2, '001', 0, 0)" });
    const LancamentoBancarioBaixa banco { QStringLiteral("100"), QStringLiteral("001 - MATRIZ"), QStringLiteral("DEP1"),
        QStringLiteral("1"), QStringLiteral("RECEBIMENTO") };
    const QString hojeNaTela = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    const struct {
        const char* nome;
        bool lote;
        const char* creditos; // the ledger after the settlements
    } casos[] = { { "em lote", true, "66.68" }, { "sozinha", false, "33.34 33.34" } };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto [primeira, segunda] = duasVendasNovas("MOV_BANC");
        if (caso.lote) {
            PedidoBaixaMarcadas p;
            p.ordens = { primeiraParcela(primeira), primeiraParcela(segunda) };
            p.dataPagamento = hojeNaTela;
            p.forma = QStringLiteral("04 - Crédito  on line");
            p.vencimentoSaldo = hojeNaTela;
            p.lancamentoBancario = banco;
            mensagens().responder({ RespSim, RespOK });
            ASSERT_TRUE(Baixa_Duplicatas_Marcadas(p)) << mensagens().inesperadas().join(u'|').toStdString();
        } else {
            for (const int venda : { primeira, segunda }) {
                PedidoBaixaDuplicata p = baixaDaPrimeiraParcela(venda, QStringLiteral("04 - Crédito  on line"));
                p.contaBancaria = banco.conta;
                p.filialBancaria = banco.filial;
                p.documentoBancario = banco.documento;
                p.contaCaixa = banco.contaCaixa;
                p.historicoBancario = banco.historico;
                mensagens().responder({ RespSim, RespOK });
                ASSERT_TRUE(Baixa_Duplicata_Receber(p).baixada) << mensagens().inesperadas().join(u'|').toStdString();
            }
        }
        ASSERT_EQ(valorSql(QStringLiteral("select list(VALOR, ' ') from MOV_BANC")), QString::fromUtf8(caso.creditos));
        const QString slip = numero(primeira) + QStringLiteral("/01");
        mensagens().limpar();

        cancelarVendaRecusado(primeira, slip + QStringLiteral(" foi baixada com crédito bancário"));
        EXPECT_EQ(valorSql(QStringLiteral("select list(VALOR, ' ') from MOV_BANC")), QString::fromUtf8(caso.creditos));

        cancelarBaixaEVenda(primeira, slip);
        // The credits left are each the settlements that name them.
        EXPECT_EQ(valorSql(QStringLiteral("select count(*) from MOV_BANC M where M.VALOR <> (select coalesce(sum("
                                          "D.VALOR_RECEBIDO), 0) from DUP_REC D where D.NUMERO_LCTO_BANC = "
                                          "M.CHAVE_MOV_BANC and D.SITUACAO = 'Q')")),
            QStringLiteral("0"));
        mensagens().limpar();
    }
}

// The first slip (33,34) of a sale paid with a post-dated cheque: in one batch with another sale's slip and the
// client's credit of 4,53 (one cheque of 62,15 for the three), or alone (a cheque of 33,34). Cancelling the sale is
// refused naming the slip and the cheque: deleted with the sale, the slip left the cheque held for more than its rows
// received (62,15 for 28,81), or for no row at all. Once the settlement is cancelled (its cheque with it) the sale is
// cancelled.
TEST_F(PedidoSalvo, CancelarVendaComBaixaEmChequePreRecusado)
{
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "01"));
    const auto semRegistro = qScopeGuard([] { registrarRegistroChequePre({}); });
    registrarRegistroChequePre({ [](const ChequePreDatado& c) -> std::optional<ChequePreDatado> { return c; },
        [](const ChequePreDatado& c, TDescTransacao& t) -> qint64 {
            InsereRegisto(QStringLiteral("CHEQ_PRE"),
                { QStringLiteral("CHAVE_CHEQ_PRE"), QStringLiteral("VALOR_CHEQ"), QStringLiteral("OBS"),
                    QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("NUMERO_CHEQ"), QStringLiteral("SITUACAO") },
                { c.chave, QVariant::fromValue(c.valor), c.observacao, c.codigoCliente.toInt(),
                    QStringLiteral("000%1").arg(c.chave), QStringLiteral("A") },
                t);
            return c.chave;
        } });
    const QString hojeNaTela = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    const auto cheques = [this] {
        return valorSql(QStringLiteral("select list(VALOR_CHEQ, ' ') from (select * from CHEQ_PRE order by "
                                       "CHAVE_CHEQ_PRE)"));
    };
    const struct {
        const char* nome;
        bool lote;
        const char* emCheques;
    } casos[] = { { "em lote, com o haver do cliente", true, "62.15" }, { "sozinha", false, "33.34" } };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto [primeira, segunda] = duasVendasNovas("CHEQ_PRE");
        if (caso.lote) {
            executarSql({ "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, VR_NF, SITUACAO, FILIAL, "
                          "FORMA_PG, CHAVE_TABELA_VENDA) VALUES (900, 'HAV3', 2, -4.53, 0, 'A', 1, 1, 0)" });
            PedidoBaixaMarcadas p;
            p.ordens = { primeiraParcela(primeira), primeiraParcela(segunda), 900 };
            p.dataPagamento = hojeNaTela;
            p.forma = QStringLiteral("02 - Carteira Cheq Pre");
            p.vencimentoSaldo = hojeNaTela;
            entradas().digitar(QStringLiteral("1"));
            mensagens().responder({ RespSim, RespSim, RespOK });
            ASSERT_TRUE(Baixa_Duplicatas_Marcadas(p)) << mensagens().inesperadas().join(u'|').toStdString();
        } else {
            PedidoBaixaDuplicata p = baixaDaPrimeiraParcela(primeira, QStringLiteral("02 - Carteira Cheq Pre"));
            p.favorecerFornecedor = false;
            entradas().digitar(QStringLiteral("1"));
            mensagens().responder({ RespSim, RespSim, RespOK });
            ASSERT_TRUE(Baixa_Duplicata_Receber(p).baixada) << mensagens().inesperadas().join(u'|').toStdString();
        }
        ASSERT_EQ(cheques(), QString::fromLatin1(caso.emCheques));
        const QString slip = numero(primeira) + QStringLiteral("/01");
        mensagens().limpar();

        cancelarVendaRecusado(primeira, slip + QStringLiteral(" foi baixada com o cheque pré-datado 000"));
        EXPECT_EQ(cheques(), QString::fromLatin1(caso.emCheques));

        cancelarBaixaEVenda(primeira, slip);
        EXPECT_EQ(cheques(), QString());
        mensagens().limpar();
    }
}

// Without register control no closed day keeps a receipt: cancelling a sale whose first slip (33,34) was received in
// cash, alone or in one batch with another sale's first slip, is refused naming the slip (it was deleted with the
// sale: money received recorded nowhere, and the other sale's slip left settled by half a batch). Once the settlement
// is cancelled the sale is cancelled.
TEST_F(PedidoSalvo, SemControleDoCaixaVendaComBaixaRecusada)
{
    const QString hojeNaTela = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    for (const bool lote : { false, true }) {
        SCOPED_TRACE(lote ? "em lote" : "sozinha");
        executarSql({ "DELETE FROM DUP_REC" });
        const int primeira = salvar();
        const int segunda = salvar();
        if (lote) {
            PedidoBaixaMarcadas p;
            for (const int venda : { primeira, segunda })
                p.ordens << Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 ORDEM FROM DUP_REC WHERE "
                                                              "CHAVE_TABELA_VENDA = ? ORDER BY NUMERO_DUPLIC"),
                    { venda })
                                .toLongLong();
            p.dataPagamento = hojeNaTela;
            p.forma = QStringLiteral("01 - Carteira Dinheiro");
            p.vencimentoSaldo = hojeNaTela;
            mensagens().responder({ RespSim, RespOK });
            ASSERT_TRUE(Baixa_Duplicatas_Marcadas(p)) << mensagens().inesperadas().join(u'|').toStdString();
        } else {
            ASSERT_TRUE(teste::receberPrimeiraParcelaEmDinheiro(mensagens(), primeira))
                << mensagens().inesperadas().join(u'|').toStdString();
        }
        const QString slip = numero(primeira) + QStringLiteral("/01");
        const QString antes = valorSql(QStringLiteral("select list(NUMERO_DUPLIC || ':' || SITUACAO || ':' || "
                                                      "COALESCE(VALOR_RECEBIDO, 0), ' ') from DUP_REC"));
        mensagens().limpar();

        mensagens().responder({ RespSim, RespOK });
        EXPECT_FALSE(Cancela_Documento(primeira, true));
        EXPECT_TRUE(mensagens().exibiu(
            QStringLiteral("A conta a receber Nr ") + slip + QStringLiteral(" já foi baixada (R$ 33,34 recebidos em ")))
            << mensagens().registros().last().texto.toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("select CANCELADO from VEN_BASIC where CHAVE_TABELA = %1").arg(primeira)),
            QStringLiteral("N"));
        EXPECT_EQ(valorSql(QStringLiteral("select list(NUMERO_DUPLIC || ':' || SITUACAO || ':' || "
                                          "COALESCE(VALOR_RECEBIDO, 0), ' ') from DUP_REC")),
            antes);

        cancelarBaixaEVenda(primeira, slip);
        EXPECT_EQ(valorSql(QStringLiteral("select count(*) from DUP_REC where SITUACAO = 'Q'")), QStringLiteral("0"));
        mensagens().limpar();
    }
}

TEST_F(PedidoSalvo, CancelarRecusaCaixaFechadoEFalhaDoCommit)
{
    const int chave = salvar();
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Cancela_Documento(chave, true));
    EXPECT_EQ(mensagens().registros().size(), 1) << "refused before any question";
    EXPECT_EQ(valorSql(QStringLiteral("select CANCELADO from VEN_BASIC")), QStringLiteral("N"));

    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("N"), QStringLiteral("N")));
    executarSql({ "CREATE EXCEPTION ERRO_TESTE 'falha'",
        "CREATE TRIGGER FALHA_COMMIT ON TRANSACTION COMMIT AS BEGIN IF (EXISTS(SELECT 1 FROM VEN_BASIC WHERE CANCELADO "
        "= 'S')) THEN EXCEPTION ERRO_TESTE; END" });
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Cancela_Documento(chave, true));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ERRO AO CANCELAR DOCUMENTO")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("cancelado com sucesso")));
    EXPECT_EQ(valorSql(QStringLiteral("select CANCELADO from VEN_BASIC")), QStringLiteral("N"));
    EXPECT_EQ(estoque(), Decimal(36));
    EXPECT_EQ(valorSql(QStringLiteral("select count(*) from DUP_REC")), QStringLiteral("3"));
}

// An order an NF-e was made from: the note took its receivables. Altered afterwards (the user confirms altering an
// invoiced order), the order wrote its own again beside the note's, and the client owed the sale twice. The
// receivables stay as they are; a cancelled NF-e holds none, and the order's are written again. An NF-e of a coupon's
// goods (5.929) bills nothing: the order kept its three slips when altered to one, and the client owed both plans.
TEST_F(PedidoSalvo, AlteracaoDePedidoFaturadoPorNFeNaoCobraDuasVezes)
{
    const struct {
        const char* cancelada;
        const char* natureza;
        int doPedido; // the order's receivables after the alteration
        int daNota;
    } casos[] = { { "N", "5.102", 0, 3 }, { "S", "5.102", 3, 3 }, { "N", "5.929", 1, 0 } };
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("N"), QStringLiteral("N")));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("NF-e cancelada ") + c.cancelada + ", natureza " + c.natureza);
        const bool deCupom = QByteArray(c.natureza) == "5.929";
        const int chave = salvar();
        const int nota = chave + 1000;
        QStringList comandos {
            QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, "
                           "ORIGEM_DOC, STATUS, CANCELADO) VALUES (%1, 'NF', 'NF01-%1', 1, 1, %1, '%2', 'F', '%3')")
                .arg(nota)
                .arg(numero(chave).trimmed(), QString::fromLatin1(c.cancelada)),
            QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA, PEDIDO_RECUPERADO, NATUREZA_OP) "
                           "VALUES (%1, '%2', 'S', %3, %4)")
                .arg(nota)
                .arg(*c.cancelada == 'S' ? QStringLiteral("135") : QStringLiteral("100"))
                .arg(chave)
                .arg(QString::fromLatin1(c.natureza)),
            QStringLiteral("UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = 'NF', VINCULO_DOC = 'NF01-%1' WHERE "
                           "CHAVE_TABELA = %2")
                .arg(nota)
                .arg(chave),
        };
        // As the NF-e's save leaves them: the order's receivables are the note's, but for a coupon's NF-e.
        if (!deCupom)
            comandos << QStringLiteral("UPDATE DUP_REC SET CHAVE_TABELA_VENDA = %1, NUMERO_DUPLIC = 'NF' || "
                                       "NUMERO_DUPLIC WHERE CHAVE_TABELA_VENDA = %2")
                            .arg(nota)
                            .arg(chave);
        for (const QString& sql : comandos) {
            QSqlQuery q(banco());
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        }
        const QString receber = QStringLiteral("select count(*) from DUP_REC where CHAVE_TABELA_VENDA = ?");
        DocumentoPedido d;
        mensagens().responder(RespSim);
        ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
        d.cliente.C_Obs1 = QStringLiteral("ENTREGAR DE MANHÃ");
        if (deCupom)
            mudarQuantidade(d, 2);
        mensagens().limpar();
        ASSERT_TRUE(AlteraPed_Master(d).gravado());
        EXPECT_EQ(valorSql(receber, { chave }).toInt(), c.doPedido);
        EXPECT_EQ(valorSql(receber, { nota }).toInt(), c.daNota);
        if (deCupom) {
            EXPECT_EQ(
                valorSql(QStringLiteral("select sum(VALOR) from DUP_REC where CHAVE_TABELA_VENDA = ?"), { chave }),
                QStringLiteral("50"));
        }
    }
}

// An order whose NFC-e was issued offline keeps its state when it is altered (to correct a rejection, or after the
// note was authorised): the note's own row tells that it waits. Marked "L", a state no sale has, a settled sale read
// as unsettled, to be settled again.
TEST_F(PedidoSalvo, AlteracaoDePedidoComNFCeEmContingenciaMantemOEstado)
{
    const struct {
        const char* statusNota;
        const char* estado;
    } casos[] = {
        { "-50", "Q" }, // issued offline, to be sent: the note's storing settled the order
        { "100", "Q" }, // authorised since
        { "-50", "F" }, // an order not settled yet
    };
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("N"), QStringLiteral("N")));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.statusNota) + " " + c.estado);
        const int chave = salvar();
        const int nota = chave + 1000;
        for (const QString& sql :
            { QStringLiteral("UPDATE VEN_BASIC SET STATUS = '%1', DATA_QUITACAO = %2 WHERE CHAVE_TABELA = %3")
                    .arg(QString::fromLatin1(c.estado),
                        *c.estado == 'Q' ? QStringLiteral("CURRENT_DATE") : QStringLiteral("NULL"))
                    .arg(chave),
                QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, "
                               "ORIGEM_DOC, STATUS, CANCELADO) VALUES (%1, 'NFC', 'NFC01-%1', 1, 1, %1, '%2', 'Q', "
                               "'N')")
                    .arg(nota)
                    .arg(numero(chave).trimmed()),
                QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA, TP_EMISS) VALUES (%1, '%2', "
                               "'S', 9)")
                    .arg(nota)
                    .arg(QString::fromLatin1(c.statusNota)) }) {
            QSqlQuery q(banco());
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        }
        const QString estado = QStringLiteral(
            "select STATUS || ':' || iif(DATA_QUITACAO is null, '-', 'quitado') from VEN_BASIC where CHAVE_TABELA = ?");
        const QString antes = valorSql(estado, { chave });
        DocumentoPedido d;
        ASSERT_TRUE(AlterarFromCaixa(d, chave, numero(chave)));
        d.cliente.C_Obs1 = QStringLiteral("ENTREGAR DE MANHÃ");
        mensagens().limpar();
        ASSERT_TRUE(AlteraPed_Master(d).gravado());
        EXPECT_EQ(valorSql(estado, { chave }).toStdString(), antes.toStdString());
    }
}

// An order whose NFC-e stands is not cancelled on its own: the note's cancellation takes the order with it. A note
// still on its way may be or become authorised, so it keeps the order too; a note cancelled, or rejected and
// abandoned, leaves the order free to go.
TEST_F(PedidoSalvo, CancelarPedidoComNotaVivaRecusadoAntesDaPergunta)
{
    const struct {
        const char* status;
        bool cancela;
    } casos[] = {
        { "100", false }, // authorised
        { "", false }, // saved, not sent yet
        { "-50", false }, // issued offline, to be sent
        { "103", false }, // sent, its answer lost
        { "135", true }, // cancelled
        { "225", true }, // rejected, abandoned by its road
    };
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("N"), QStringLiteral("N")));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.status);
        const int chave = salvar();
        const QString numero
            = valorSql(QStringLiteral("select NR_PED_ORC_OS from VEN_BASIC where CHAVE_TABELA = ?"), { chave })
                  .trimmed();
        const int nota = chave + 1000;
        QSqlQuery q(banco());
        q.prepare(
            QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, "
                           "ORIGEM_DOC, CANCELADO) VALUES (?, 'NFC', ?, 1, 1, ?, ?, 'N')"));
        q.addBindValue(nota);
        q.addBindValue(QStringLiteral("NFC01-%1").arg(nota));
        q.addBindValue(nota);
        q.addBindValue(numero);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        q.prepare(QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA) VALUES (?, ?, ?)"));
        q.addBindValue(nota);
        q.addBindValue(*c.status ? QVariant(QString::fromLatin1(c.status)) : QVariant(QMetaType(QMetaType::QString)));
        q.addBindValue(*c.status ? QStringLiteral("S") : QStringLiteral("N"));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        mensagens().limpar();
        if (c.cancela)
            mensagens().responder({ RespSim, RespOK });
        else
            mensagens().responder(RespOK);
        EXPECT_EQ(Cancela_Documento(chave, true), c.cancela);
        EXPECT_EQ(valorSql(QStringLiteral("select CANCELADO from VEN_BASIC where CHAVE_TABELA = ?"), { chave }),
            c.cancela ? QStringLiteral("S") : QStringLiteral("N"));
        if (!c.cancela) {
            EXPECT_EQ(mensagens().registros().size(), 1) << "refused before any question";
            EXPECT_TRUE(mensagens().exibiu(
                QStringLiteral("O pedido ") + numero + QStringLiteral(" tem a NFC-e número ") + QString::number(nota)));
        }
    }
}

} // namespace
} // namespace pellurix
