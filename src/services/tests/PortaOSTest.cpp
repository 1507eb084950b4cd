#include "finance/receivables_payables/BaixaDuplicata.h"
#include "finance/receivables_payables/CancelaBaixaDuplicata.h"
#include "finance/receivables_payables/FormasPagamentoDupRec.h"
#include "platform/Relogio.h"
#include "services/CargaOS.h"
#include "services/CicloOS.h"
#include "services/GravacaoOS.h"
#include "services/RestricoesOS.h"
#include "services/SituacaoOS.h"
#include "services/tests/OrdemServicoExemplo.h"
#include "shared/config/Configuracao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/OutraEstacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// A service order changes state through its door: the save, the closing, the reopening, the settlements decide from
// the order as it is stored, taken in their unit of work, and another workstation's change found there is named.
namespace pellurix {
namespace {

using ::pellurix::teste::valorSql;

const QString kPortaCaneta = QStringLiteral("000000002.75");

class PortaOS : public BancoTeste {
protected:
    // 5 pens at 2,00 and one bank-slip line (plan 8) of 10,00.
    static DocumentoOS ordemDeCanetas(int qtde, const Decimal& boleto)
    {
        DocumentoOS d = teste::ordemServicoExemplo(
            kTipoOS, kPortaCaneta, QStringLiteral("CANETA"), Decimal(qtde), Decimal(2), Decimal());
        d.itens.removeLast(); // the pens alone
        d.planos = { PlanoOS { 8, {}, d.data.addDays(30), boleto, false } };
        return d;
    }
    int gravar(DocumentoOS d)
    {
        mensagens().responder(RespOK);
        EXPECT_TRUE(GravarOS(d)) << mensagens().registros().last().texto.toStdString();
        mensagens().limpar();
        return d.chave;
    }
    static EscolheOS escolhe(int chave)
    {
        return [chave](const QString&) { return chave; };
    }
    bool fechar(int chave)
    {
        mensagens().responder({ RespOK, RespSim, RespOK });
        entradas().digitar(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
        return Fechar_OS(escolhe(chave));
    }
    static Decimal estoque()
    {
        return Decimal::fromString(
            valorSql(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = ?"), { kPortaCaneta }));
    }
    static QString cabecalho(int chave)
    {
        return valorSql(QStringLiteral("select STATUS || '|' || cast(VR_TOTAL_LIQUIDO as numeric(15, 2)) || '|' || "
                                       "coalesce(DATA_FECHAMENTO, '-') from VEN_BASIC where CHAVE_TABELA = ?"),
            { chave });
    }
    static QString receber(int chave)
    {
        return valorSql(QStringLiteral("select list(VALOR || ':' || SITUACAO, ' ') from DUP_REC where "
                                       "CHAVE_TABELA_VENDA = ?"),
            { chave });
    }
    static QString numero(int chave)
    {
        return valorSql(QStringLiteral("select NR_PED_ORC_OS from VEN_BASIC where CHAVE_TABELA = ?"), { chave });
    }
    static QString hoje() { return plataforma::hoje().toString(Qt::ISODate); }
};

// Workstation 1 opens an open order with "Alterar" and leaves the screen; workstation 2 closes it (a receivable of
// 10,00, the pens out of stock); workstation 1 changes it to 2 pens and 4,00 and saves: refused, naming the closing.
// The order stays closed at 10,00, its stock and its receivable as the closing left them.
TEST_F(PortaOS, AlteradaDepoisDeFechadaEmOutraEstacao)
{
    const Decimal inicial = estoque();
    const int chave = gravar(ordemDeCanetas(5, Decimal(10)));
    ASSERT_EQ(Alterar_OS(escolhe(chave)), chave);
    std::optional<DocumentoOS> tela = Recupera_OS_Para_Edicao(chave);
    ASSERT_TRUE(tela);

    ASSERT_TRUE(fechar(chave)); // workstation 2
    mensagens().limpar();

    tela->itens[0].qtde = Decimal(2);
    tela->planos[0].valor = Decimal(4);
    mensagens().responder(RespOK);
    EXPECT_FALSE(GravarOS(*tela));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("A O.S. %1 foi fechada em outra estação depois de aberta nesta tela. Nada foi gravado.")
            .arg(numero(chave)));
    EXPECT_EQ(cabecalho(chave), QStringLiteral("F|10.00|") + hoje());
    EXPECT_EQ(estoque(), inicial - Decimal(5));
    EXPECT_EQ(receber(chave), QStringLiteral("10.00:A"));
    EXPECT_EQ(valorSql(QStringLiteral("select sum(QTDE) from VEN_ITENS where CHAVE_TABELA = ?"), { chave }),
        QStringLiteral("5"));
}

// Where closed orders may be altered, a closed order's items, values and payment lines change only through its
// reopening; its other data may change. An order altered by another workstation since it was loaded is refused too.
TEST_F(PortaOS, OrdemFechadaSoMudaOQueNaoEDinheiro)
{
    const int chave = gravar(ordemDeCanetas(5, Decimal(10)));
    ASSERT_TRUE(fechar(chave));
    mensagens().limpar();
    const Decimal fechado = estoque();
    const auto carregar = [chave] {
        std::optional<DocumentoOS> d = Carrega_Documento_OS(chave);
        EXPECT_TRUE(d);
        return d.value_or(DocumentoOS {});
    };
    const struct {
        const char* caso;
        std::function<void(DocumentoOS&)> mudar;
    } recusados[] = {
        { "menos peças", [](DocumentoOS& d) { d.itens[0].qtde = Decimal(2); } },
        { "outro preço", [](DocumentoOS& d) { d.itens[0].valorUnitario = Decimal(3); } },
        { "outra linha",
            [](DocumentoOS& d) {
                d.itens << ItemOS { 2, QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("REVISÃO"), Decimal(1),
                    Decimal(5), 0 };
            } },
        { "outro plano", [](DocumentoOS& d) { d.planos[0].vencimento = d.planos[0].vencimento.addDays(1); } },
        { "desconto", [](DocumentoOS& d) { d.descontoValor = Decimal(1); } },
    };
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.caso);
        DocumentoOS d = carregar();
        r.mudar(d);
        mensagens().responder(RespOK);
        EXPECT_FALSE(GravarOS(d));
        EXPECT_EQ(mensagens().registros().last().texto,
            QStringLiteral("A O.S. %1 está fechada: seus itens, valores e planos de pagamento só mudam com a O.S. "
                           "aberta.|Reabra a O.S. para alterá-los. Nada foi gravado.")
                .arg(numero(chave)));
        EXPECT_EQ(cabecalho(chave), QStringLiteral("F|10.00|") + hoje());
        EXPECT_EQ(estoque(), fechado);
        mensagens().limpar();
    }

    DocumentoOS equipamento = carregar();
    DocumentoOS outraTela = equipamento;
    equipamento.cliente.equipamento = QStringLiteral("IMPRESSORA");
    mensagens().responder(RespOK);
    ASSERT_TRUE(GravarOS(equipamento)) << mensagens().registros().last().texto.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("select OBSERV1 from VEN_ORCA where CHAVE_TABELA = ?"), { chave }),
        QStringLiteral("IMPRESSORA"));
    EXPECT_EQ(cabecalho(chave), QStringLiteral("F|10.00|") + hoje());
    EXPECT_EQ(estoque(), fechado);
    EXPECT_EQ(receber(chave), QStringLiteral("10.00:A"));

    outraTela.cliente.defeito = QStringLiteral("NÃO LIGA");
    mensagens().responder(RespOK);
    EXPECT_FALSE(GravarOS(outraTela));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("A O.S. %1 foi alterada em outra estação depois de aberta nesta tela. Nada foi gravado.")
            .arg(numero(chave)));
}

// Close an order of 3 pens paid by a bank slip (stock down by 3, a receivable), settle the receivable in cash, cancel
// that settlement: the order is back where it was before the settlement, closed, never open; a second closing is
// refused and the pens leave the stock once.
TEST_F(PortaOS, QuitacaoCanceladaVoltaAFechada)
{
    const Decimal inicial = estoque();
    const int chave = gravar(ordemDeCanetas(3, Decimal(6)));
    ASSERT_TRUE(fechar(chave));
    EXPECT_EQ(estoque(), inicial - Decimal(3));
    const QString duplicata = numero(chave) + QStringLiteral("/01");
    PedidoBaixaDuplicata baixa;
    baixa.ordem
        = valorSql(QStringLiteral("select ORDEM from DUP_REC where NUMERO_DUPLIC = ?"), { duplicata }).toLongLong();
    baixa.dataBaixa = plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy"));
    baixa.documento = Decimal(6);
    baixa.valorRecebido = QStringLiteral("6,00");
    baixa.forma = Formas_Pagamento_DupRec().constFirst();
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicata_Receber(baixa).baixada) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(cabecalho(chave).left(1), QStringLiteral("Q"));

    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(BaixarDocumento(QStringLiteral("Quitada"), baixa.dataBaixa, duplicata));
    EXPECT_EQ(cabecalho(chave), QStringLiteral("F|6.00|") + hoje());
    EXPECT_EQ(valorSql(QStringLiteral("select coalesce(DATA_QUITACAO, '-') from VEN_BASIC where CHAVE_TABELA = ?"),
                  { chave }),
        QStringLiteral("-"));

    mensagens().limpar();
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(Fechar_OS(escolhe(chave)));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Status \"F\" inválido para realizar Fechamento da O.S.")));
    EXPECT_EQ(estoque(), inicial - Decimal(3)) << "the pens taken twice";
}

// The lifecycle's refusals say what another workstation did while the question was on this one's screen: it closed
// the order this one was closing, reopened the one this one was reopening, settled it, cancelled its settlement.
TEST_F(PortaOS, RecusasDizemOQueAOutraEstacaoFez)
{
    const QString data = plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy"));
    const int chave = gravar(ordemDeCanetas(1, Decimal(2)));
    const QString nr = numero(chave);
    const auto naPergunta = [&](const char* pergunta, std::function<void()> acao) {
        trocarMensagens(
            std::make_unique<teste::MensagensComOutraEstacao>(QString::fromUtf8(pergunta), std::move(acao)));
    };

    // Closing: the other workstation closes the order at this one's question.
    naPergunta("Deseja realmente fechar O.S.", [&] {
        entradas().digitar(data);
        EXPECT_TRUE(Fechar_OS(escolhe(chave)));
    });
    // Asked in turn: this one's reminder, the other's reminder, question and success, this one's question and refusal.
    mensagens().responder({ RespOK, RespOK, RespSim, RespOK, RespSim, RespOK });
    entradas().digitar(data);
    EXPECT_FALSE(Fechar_OS(escolhe(chave)));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("A O.S. %1 foi fechada em outra estação depois de escolhida nesta tela. Nada foi gravado.")
            .arg(nr));
    EXPECT_EQ(cabecalho(chave), QStringLiteral("F|2.00|") + hoje());

    // Reopening: the other workstation reopens it at this one's question.
    naPergunta("Deseja realmente re-abrir O.S.", [&] { EXPECT_TRUE(Reabrir_OS(escolhe(chave))); });
    mensagens().responder({ RespSim, RespOK, RespSim, RespOK });
    EXPECT_FALSE(Reabrir_OS(escolhe(chave)));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("A O.S. %1 foi reaberta em outra estação depois de escolhida nesta tela. Nada foi gravado.")
            .arg(nr));
    EXPECT_EQ(cabecalho(chave), QStringLiteral("A|2.00|-"));
}

} // namespace
} // namespace pellurix
