#include "finance/cash/tests/EstacoesServidor.h"
#include "finance/receivables_payables/BaixaDuplicata.h"
#include "finance/receivables_payables/BaixaDuplicatasMarcadas.h"
#include "sales/returns/Troca.h"
#include "shared/data/SqlGenerico.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <functional>

namespace pellurix {
namespace {

constexpr int kDuplicatas = 100;

class BaixaDuplicataServidor : public teste::EstacoesServidor {
protected:
    void baixaTudo()
    {
        if (!conectarComoEstacao())
            GTEST_SKIP();
        // Every question answered Sim: what each settlement meets depends on the other station.
        trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
        int baixadas = 0;
        for (int ordem = 1; ordem <= kDuplicatas; ++ordem) {
            PedidoBaixaDuplicata p;
            p.ordem = ordem;
            p.dataBaixa = QStringLiteral("07/03/2024");
            p.documento = Decimal(ordem);
            p.valorRecebido = QString::number(ordem);
            p.forma = QStringLiteral("04 - Crédito  on line");
            p.contaBancaria = QStringLiteral("100");
            p.filialBancaria = QStringLiteral("001 - MATRIZ");
            p.documentoBancario = QStringLiteral("R%1").arg(ordem);
            p.contaCaixa = QStringLiteral("1");
            p.historicoBancario = QStringLiteral("RECEBIMENTO");
            if (Baixa_Duplicata_Receber(p).baixada)
                ++baixadas;
        }
        int recusas = 0;
        for (const auto& m : mensagens().registros())
            recusas += m.texto.contains(QStringLiteral("já foi baixado")) ? 1 : 0;
        // Each receivable this station did not settle was refused with a box, none failed otherwise.
        EXPECT_EQ(baixadas + recusas, kDuplicatas);
        mensagens().limpar();
        QFile saida(qEnvironmentVariable(teste::kSaida));
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
        saida.write(QByteArray::number(baixadas));
    }
};

// Two stations settling the same 100 receivables into one bank account at once: each receivable settled
// once, with one credit of its own, and the account's running balances right.
TEST_F(BaixaDuplicataServidor, DuasEstacoesBaixandoAsMesmasDuplicatas)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    executarSql(
        { "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('001', 2, 'BANCO DO BRASIL') MATCHING (CODIGO)",
            "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('100', 2, '001', 0, 0)",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (10, 'JOAO')",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100) DO BEGIN INSERT INTO DUP_REC (ORDEM, "
            "NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, VR_NF, SITUACAO, FILIAL, FORMA_PG, CHAVE_TABELA_VENDA) VALUES (:I, "
            "'P' || LPAD(:I, 6, '0') || '/01', 10, :I, :I, 'A', 1, 1, 0); I = I + 1; END END" });
    configurar("Geral-Data_Caixa", "N");
    configurar("EXIBIR_FORMA_PAGTO_CARTEIRA", "N");
    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        estacoes.push_back(
            estacao(QStringLiteral("DISABLED_Estacao"), pasta(QStringLiteral("estacao%1.txt").arg(i)), largada));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    largar(largada);
    int baixadas = 0;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(estacoes[i]->waitForFinished(240000)) << "a workstation did not finish";
        EXPECT_EQ(estacoes[i]->exitCode(), 0);
        QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        baixadas += saida.readAll().toInt();
    }
    EXPECT_EQ(baixadas, kDuplicatas);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE SITUACAO = 'Q' AND VALOR_RECEBIDO = VALOR")),
        QString::number(kDuplicatas));
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT COUNT(*) || '|' || COUNT(DISTINCT NUMERO_DOC) || '|' || SUM(VALOR) FROM MOV_BANC")),
        QStringLiteral("100|100|5050.00"));
    // Each receivable names its own credit.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC D JOIN MOV_BANC M ON M.CHAVE_MOV_BANC = "
                                   "D.NUMERO_LCTO_BANC AND M.NUMERO_DOC = 'R' || D.ORDEM AND M.VALOR = D.VALOR")),
        QString::number(kDuplicatas));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT SALDO, SUM(VALOR) OVER (ORDER BY DATA_LCTO, "
                                   "CHAVE_MOV_BANC) AS S FROM MOV_BANC) WHERE SALDO IS DISTINCT FROM S")),
        QStringLiteral("0"));
}

TEST_F(BaixaDuplicataServidor, DISABLED_Estacao)
{
    baixaTudo();
}

// A sale of 5 units at 10,00 in three slips (16,67, 16,66, 16,67), its client owing them all.
class BaixaComDevolucao : public teste::EstacoesServidor {
protected:
    void prepararVenda()
    {
        configurar("Geral-Data_Caixa", "N");
        executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (10, 'JOAO')",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1) VALUES ('R1', 'R1', "
            "'CAMISA', 'P', 10)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, CODIGO_CLIENTE, "
            "DATA_EMISSAO, VENDA, CANCELADO, VR_TOTAL_LIQUIDO) VALUES (700, 'PED', 'PED01-70', 1, 1, 10, '2024-03-01', "
            "'S', 'N', 50)",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO) "
            "VALUES (700, 1, 'R1', 5, 50, 50)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR, VALOR_BRUTO, VR_LIQ_PECAS) VALUES (700, "
            "1, 1, 50, 50, 50)",
            "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, VR_NF, SITUACAO, FILIAL, FORMA_PG, "
            "CODIGO_PORTADOR, DATA_EMISSAO, DATA_VENCIMENTO, PARCELA, CHAVE_TABELA_VENDA) VALUES (71, 'PED01-70/01', "
            "10, 16.67, 50, 'A', 1, 1, '999', '2024-03-01', '2024-04-01', '01/03', 700)",
            "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, VR_NF, SITUACAO, FILIAL, FORMA_PG, "
            "CODIGO_PORTADOR, DATA_EMISSAO, DATA_VENCIMENTO, PARCELA, CHAVE_TABELA_VENDA) VALUES (72, 'PED01-70/02', "
            "10, 16.66, 50, 'A', 1, 1, '999', '2024-03-01', '2024-05-01', '02/03', 700)",
            "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, VR_NF, SITUACAO, FILIAL, FORMA_PG, "
            "CODIGO_PORTADOR, DATA_EMISSAO, DATA_VENCIMENTO, PARCELA, CHAVE_TABELA_VENDA) VALUES (73, 'PED01-70/03', "
            "10, 16.67, 50, 'A', 1, 1, '999', '2024-03-01', '2024-06-01', '03/03', 700)" });
    }
    // One unit of the sale comes back on this workstation (the open slips lowered by 10,00).
    static void devolverUmaUnidade()
    {
        trocas::Devolucao d;
        d.codigoCliente = 10;
        d.textoFilial = QStringLiteral("001 - MATRIZ");
        d.vendidos = trocas::Itens_Da_Venda(700);
        ASSERT_FALSE(trocas::Devolve_Item(d, 0, Decimal(1)).has_value());
        trocas::Grava_Troca(d);
    }
    static teste::Encontro encontro(const QString& saida)
    {
        return teste::Encontro(QFileInfo(saida).dir().filePath(QStringLiteral("encontro")));
    }
    static Decimal valorGuardado(qint64 ordem)
    {
        return Decimal::fromString(
            Consulta_Valor_SQL(QStringLiteral("SELECT VALOR FROM DUP_REC WHERE ORDEM = ?"), { ordem }).toString());
    }
    // Workstation A: connected, its settlement screen loaded (`carregar` reads what it shows and gives what "Baixar"
    // does), it stops at `gatilho` while the other workstation returns the unit: before "Baixar" is pressed (empty) or
    // at the confirmation the button asks; then it presses it.
    void naTela(const QString& gatilho, const std::function<std::function<bool()>()>& carregar)
    {
        if (!conectarComoEstacao())
            GTEST_SKIP();
        const QString saida = qEnvironmentVariable(teste::kSaida);
        const teste::Encontro naTela = encontro(saida);
        const std::function<bool()> baixar = carregar();
        if (gatilho.isEmpty()) {
            naTela.chegarEEsperar();
            trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
        } else {
            trocarMensagens(
                std::make_unique<teste::MensagensComOutraEstacao>(gatilho, [&] { naTela.chegarEEsperar(); }));
            mensagens().responder({ RespSim, RespOK, RespOK });
        }
        teste::gravarResposta(saida, baixar() ? QStringLiteral("baixada") : QStringLiteral("recusada"), mensagens());
    }
    // Slip /03 as its screen loaded it, 16,67 typed as received in cash.
    void baixarNaTela(const QString& gatilho)
    {
        naTela(gatilho, [] {
            PedidoBaixaDuplicata p;
            p.ordem = 73;
            p.documento = valorGuardado(73);
            p.dataBaixa = QStringLiteral("07/03/2024");
            p.valorRecebido = QStringLiteral("16,67");
            p.forma = QStringLiteral("01 - Carteira Dinheiro");
            return [p] { return Baixa_Duplicata_Receber(p).baixada; };
        });
    }
    // Slips /02 and /03 marked (33,33), 20,00 typed as received in cash and 13,33 left owed.
    void baixarLoteNaTela(const QString& gatilho)
    {
        naTela(gatilho, [] {
            PedidoBaixaMarcadas p;
            p.ordens = { 72, 73 };
            p.valoresNaTela = { valorGuardado(72), valorGuardado(73) };
            p.dataPagamento = QStringLiteral("07/03/2024");
            p.valorRecebido = QStringLiteral("20,00");
            p.forma = QStringLiteral("01 - Carteira Dinheiro");
            p.vencimentoSaldo = QStringLiteral("07/04/2024");
            return [p] { return Baixa_Duplicatas_Marcadas(p); };
        });
    }

    // Workstation A (the workstation process `caso`) settles as its screen loaded the slips while this workstation
    // returns one unit of the sale, which lowers the open slips to 13,33, 13,33 and 13,34 (10,00 off them). The
    // settlement is refused naming the value that changed (`recusa`), and the slips stay open as the return left them
    // with nothing received: no 3,33 received that no row accounts for, no balance worked out from the old total.
    void medir(const char* caso, const char* recusa)
    {
        PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
        iniciarServidor();
        prepararVenda();
        const QString saida = pasta(QStringLiteral("estacaoA.txt"));
        auto a = estacao(QString::fromLatin1(caso), saida, {});
        ASSERT_TRUE(a->waitForStarted(10000));
        ASSERT_TRUE(encontro(saida).esperarChegada(*a)) << "workstation A never reached the meeting point";
        mensagens().responder(RespOK);
        ASSERT_NO_FATAL_FAILURE(devolverUmaUnidade());
        ASSERT_EQ(valor(QStringLiteral("SELECT LIST(VALOR, ' ') FROM (SELECT VALOR FROM DUP_REC ORDER BY ORDEM)")),
            QStringLiteral("13.33 13.33 13.34"));
        encontro(saida).liberar();
        ASSERT_TRUE(a->waitForFinished(60000));
        EXPECT_EQ(a->exitCode(), 0);

        const QString texto = teste::lerResposta(saida);
        EXPECT_TRUE(texto.startsWith(QStringLiteral("recusada"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(recusa))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("baixado com sucesso"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("baixado(s) com sucesso"))) << texto.toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT LIST(SITUACAO || ' ' || VALOR || ' ' || COALESCE(VALOR_RECEBIDO, 0), "
                                       "', ') FROM (SELECT * FROM DUP_REC ORDER BY ORDEM)")),
            QStringLiteral("A 13.33 0.00, A 13.33 0.00, A 13.34 0.00"));
    }
};

constexpr auto kMudouABarra03 = "O valor do documento PED01-70/03 mudou de 16,67 para 13,34";
// The batch names the first marked slip that changed.
constexpr auto kMudouABarra02 = "O valor do documento PED01-70/02 mudou de 16,66 para 13,33";

// The unit comes back while A has the screen open, before "Baixar" is pressed.
TEST_F(BaixaComDevolucao, DevolucaoComATelaAbertaRecusaABaixa)
{
    medir("DISABLED_EstacaoAntesDeBaixar", kMudouABarra03);
}

// The unit comes back while A's confirmation is on the screen: the unit of work finds the stored value.
TEST_F(BaixaComDevolucao, DevolucaoNaConfirmacaoRecusaABaixa)
{
    medir("DISABLED_EstacaoNaConfirmacao", kMudouABarra03);
}

// The same for two slips settled together, 20,00 received of 33,33: before the batch was refused it settled them on
// the values the return left (26,67), its balance 6,67 where the screen showed 13,33.
TEST_F(BaixaComDevolucao, DevolucaoComALoteNaTelaRecusaABaixa)
{
    medir("DISABLED_EstacaoLoteAntesDeBaixar", kMudouABarra02);
}

TEST_F(BaixaComDevolucao, DevolucaoNaConfirmacaoDoLoteRecusaABaixa)
{
    medir("DISABLED_EstacaoLoteNaConfirmacao", kMudouABarra02);
}

TEST_F(BaixaComDevolucao, DISABLED_EstacaoAntesDeBaixar)
{
    baixarNaTela({});
}

TEST_F(BaixaComDevolucao, DISABLED_EstacaoNaConfirmacao)
{
    baixarNaTela(QStringLiteral("Confirma a baixa do documento ?"));
}

TEST_F(BaixaComDevolucao, DISABLED_EstacaoLoteAntesDeBaixar)
{
    baixarLoteNaTela({});
}

TEST_F(BaixaComDevolucao, DISABLED_EstacaoLoteNaConfirmacao)
{
    baixarLoteNaTela(QStringLiteral("Confirma a baixa do(s) documento(s) ?"));
}

} // namespace
} // namespace pellurix
