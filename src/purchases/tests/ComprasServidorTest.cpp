#include "finance/receivables_payables/BaixaPagar.h"
#include "platform/Relogio.h"
#include "purchases/CadastroProdutosImportados.h"
#include "purchases/CadastroUnicoImportacao.h"
#include "purchases/CargaCompra.h"
#include "purchases/GravacaoCompra.h"
#include "purchases/tests/ComprasTeste.h"
#include "registry/products/ComandosProduto.h"
#include "registry/products/GravacaoProduto.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "testsupport/EstacoesServidor.h"
#include "testsupport/Literais.h"
#include "testsupport/OutraEstacao.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

// Purchases and product registrations on a Firebird server of the test's own, from two workstations at once:
// this test program run again as child processes, one disabled case each.
namespace pellurix::compras {
namespace {

using ::pellurix::teste::valorSql;

constexpr int kServidorCompras = 100;
constexpr int kServidorQtdeCompra = 3;
constexpr int kServidorVendas = 100;
constexpr int kServidorQtdeVenda = 2;
constexpr int kServidorEstoqueInicial = 200; // every sale finds stock: none is refused, the sum is exact
constexpr int kServidorCadastrosPorEstacao = 15;
constexpr int kServidorBarrasImportadas = 12;
constexpr int kServidorComprasComDuplicatas = 40;

QString barraImportadaServidor(int i)
{
    return QStringLiteral("78910009%1").arg(i, 5, 10, QLatin1Char('0'));
}

class ComprasServidor : public EstacoesServidor<ComprasBanco> {
protected:
    // Starts the workstations of `casos`, each answering in its own file, and waits until all finished; the
    // lines they wrote, every file's in turn.
    QStringList rodarEstacoes(const QStringList& casos, const QList<int>& quantos = {})
    {
        const QString largada = pasta(QStringLiteral("largada"));
        QFile::remove(largada);
        std::vector<std::unique_ptr<QProcess>> estacoes;
        for (int i = 0; i < casos.size(); ++i) {
            estacoes.push_back(
                estacao(casos[i], pasta(QStringLiteral("estacao%1.txt").arg(i)), largada, quantos.value(i)));
            if (!estacoes.back()->waitForStarted(10000))
                ADD_FAILURE() << "a workstation did not start";
        }
        if (!esperarProntas(largada, estacoes.size()))
            ADD_FAILURE() << "the workstations did not connect";
        largar(largada);
        for (auto& e : estacoes) {
            EXPECT_TRUE(e->waitForFinished(280000)) << "a workstation did not finish";
            EXPECT_EQ(e->exitCode(), 0);
        }
        QStringList linhas;
        for (int i = 0; i < casos.size(); ++i) {
            QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
            if (saida.open(QIODevice::ReadOnly))
                linhas += QString::fromUtf8(saida.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        return linhas;
    }

    // The workstation's answer file, once connected to the test's server.
    static std::unique_ptr<QFile> saidaDaEstacao()
    {
        auto saida = std::make_unique<QFile>(qEnvironmentVariable(kSaida));
        EXPECT_TRUE(saida->open(QIODevice::WriteOnly));
        return saida;
    }

    // What the workstation's last box said, when it refused.
    QString recusa() { return mensagens().registros().isEmpty() ? QString() : mensagens().registros().last().texto; }

    // A purchase of 10 coffees paid by one payable of 1000,00, saved; its key.
    qint64 compraComDuplicata(const QString& numeroDoc, const QString& chaveNFe)
    {
        DocumentoCompra d = compraValida();
        d.cabecalho.filial = 1;
        d.cabecalho.numeroDoc = numeroDoc;
        d.cabecalho.chaveNFe = chaveNFe;
        d.duplicatas.append({ QStringLiteral("1"), numeroDoc + QStringLiteral("/1"), Decimal(1000), QDate(2024, 3, 10),
            QDate(2024, 4, 9), QStringLiteral("ATACADO") });
        mensagens().responder({ RespSim, RespNao });
        const ResultadoGravacao r = Grava_Compra(d, {});
        EXPECT_TRUE(r.gravado) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        mensagens().limpar();
        return r.chave;
    }

    // The payable of the purchase settled in cash, as the settlement dialog confirms it.
    static RespostaBaixaPagar pagarDuplicataDaCompra(qint64 compra)
    {
        FormaPagamentoPagar dinheiro;
        dinheiro.forma = QStringLiteral("01 - Carteira Dinheiro");
        dinheiro.valor = Decimal(1000);
        PedidoBaixaPagar p;
        p.chave = valorSql(QStringLiteral("SELECT MIN(CHAVE_DUP_PAG) FROM DUP_PAG WHERE NUMERO_COMPRA = ?"), { compra })
                      .toLongLong();
        p.data = plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy"));
        p.contaCaixa = QStringLiteral("1");
        p.formas = { dinheiro };
        return Baixa_Duplicata_Pagar(p);
    }

    // A short pause between two documents: the other workstation's writes fall in between.
    static void pausa() { QThread::msleep(5 + QRandomGenerator::global()->bounded(15u)); }
};

// One workstation buys the notebook while the other sells it: each purchase adds to the stock and each sale
// takes from it in the same row at the same time, and no update is lost.
TEST_F(ComprasServidor, CompraEVendaDoMesmoProdutoAoMesmoTempo)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    teste::prepararBancoVenda();
    ASSERT_TRUE(
        Executa_SQL_Transacao(QStringLiteral("UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = %1 WHERE CODIGO = '%2'")
                                  .arg(kServidorEstoqueInicial)
                                  .arg(QLatin1String(teste::kCaderno)),
            QStringLiteral("teste")));
    executarSql({ "UPDATE OR INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (7, 'ATACADO BOM PRECO', "
                  "'BOM', 'SP') MATCHING (CODIGO)" });
    const QStringList linhas
        = rodarEstacoes({ QStringLiteral("DISABLED_EstacaoCompra"), QStringLiteral("DISABLED_EstacaoVenda") });
    const int compras = int(linhas.filter(QRegularExpression(QStringLiteral("^C "))).size());
    const int vendas = int(linhas.filter(QRegularExpression(QStringLiteral("^V "))).size());
    EXPECT_EQ(compras, kServidorCompras);
    EXPECT_EQ(vendas, kServidorVendas);
    const QVariantList caderno { QString::fromLatin1(teste::kCaderno) };
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = ?"), caderno).toInt(),
        kServidorEstoqueInicial + compras * kServidorQtdeCompra - vendas * kServidorQtdeVenda);
    // Every purchase whole, under its own key.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(DISTINCT CHAVE_COMPRA) FROM COM_BASIC")), QString::number(compras));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM COM_ITENS WHERE CODIGO_PRODUTO = ?"), caderno),
        QString::number(compras));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO STARTING WITH 'INC COMPR'")),
        QString::number(compras));
    F_DadosCad()->fechar();
}

TEST_F(ComprasServidor, DISABLED_EstacaoCompra)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de compra e venda";
    const std::unique_ptr<QFile> saida = saidaDaEstacao();
    for (int i = 0; i < kServidorCompras; ++i) {
        DocumentoCompra d = compraValida();
        d.cabecalho.filial = 1;
        d.cabecalho.tipoPgto = QStringLiteral("F");
        d.cabecalho.numeroDoc = QString::number(5000 + i);
        d.cabecalho.chaveNFe.clear(); // a typed invoice: no access key
        d.itens = { linha(QString::fromLatin1(teste::kCaderno), Decimal(kServidorQtdeCompra), Decimal(10)) };
        d.cabecalho.totais.produtos = d.cabecalho.totais.totalNF = d.itens[0].valorTotal;
        mensagens().responder({ RespSim, RespNao }); // confirm, no price update
        const ResultadoGravacao r = Grava_Compra(d, {});
        EXPECT_TRUE(r.gravado) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        if (r.gravado) {
            saida->write(QStringLiteral("C %1\n").arg(r.chave).toLatin1());
            saida->flush();
        }
        pausa();
    }
    mensagens().limpar();
    F_DadosCad()->fechar();
}

TEST_F(ComprasServidor, DISABLED_EstacaoVenda)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de compra e venda";
    const std::unique_ptr<QFile> saida = saidaDaEstacao();
    for (int i = 0; i < kServidorVendas; ++i) {
        const ResultadoGravacaoPedido r = InserePed_Master(teste::vendaExemplo(plataforma::hoje(), kServidorQtdeVenda));
        EXPECT_TRUE(r.gravado()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        if (r.gravado()) {
            saida->write(QStringLiteral("V %1\n").arg(r.chave).toLatin1());
            saida->flush();
        }
        pausa();
    }
    F_DadosCad()->fechar();
}

// Two workstations hold the same purchase of 10 loaded and, at the same moment, alter it (to 12 and to 5), then
// both delete it: one alteration stands and the other is refused; one delete takes the stock back, once.
TEST_F(ComprasServidor, MesmaCompraAlteradaEExcluidaEmDuasEstacoes)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    gravarCadastros();
    executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 10 WHERE CODIGO = 'CAF'" });
    DocumentoCompra d = compraValida();
    d.cabecalho.filial = 1;
    d.cabecalho.tipoPgto = QStringLiteral("F");
    mensagens().responder({ RespSim, RespNao });
    const ResultadoGravacao r = Grava_Compra(d, {});
    ASSERT_TRUE(r.gravado);
    const auto estoque = [] {
        return valorSql(QStringLiteral("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'CAF'")).toInt();
    };
    ASSERT_EQ(estoque(), 20);

    QStringList linhas = rodarEstacoes(
        { QStringLiteral("DISABLED_EstacaoAlteraCompra"), QStringLiteral("DISABLED_EstacaoAlteraCompra") }, { 12, 5 });
    ASSERT_EQ(linhas.size(), 2) << linhas.join(QLatin1Char('|')).toStdString();
    const QStringList gravadas = linhas.filter(QRegularExpression(QStringLiteral("^GRAVADA ")));
    ASSERT_EQ(gravadas.size(), 1) << linhas.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(linhas.filter(QStringLiteral("RECUSADA A compra %1 foi alterada por").arg(r.chave)).size(), 1);
    const int valida = gravadas.first().section(QLatin1Char(' '), 1).toInt();
    EXPECT_EQ(estoque(), 10 + valida);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT QTDE FROM COM_ITENS")).toInt(), valida);

    linhas = rodarEstacoes(
        { QStringLiteral("DISABLED_EstacaoExcluiCompra"), QStringLiteral("DISABLED_EstacaoExcluiCompra") });
    ASSERT_EQ(linhas.size(), 2) << linhas.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(linhas.filter(QStringLiteral("EXCLUIDA")).size(), 1) << linhas.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(linhas.filter(QStringLiteral("RECUSADA A compra %1 foi excluída por").arg(r.chave)).size(), 1);
    EXPECT_EQ(estoque(), 10);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM COM_BASIC")).toInt(), 0);
    F_DadosCad()->fechar();
}

// Two workstations save purchases paid by payables at the same time: every purchase and every payable is saved, each
// under its own key (the keys used to be the greatest stored plus one, and saves were refused on the payables' key).
TEST_F(ComprasServidor, ComprasComDuplicatasEmDuasEstacoes)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    gravarCadastros();
    const QStringList linhas = rodarEstacoes({ QStringLiteral("DISABLED_EstacaoCompraComDuplicatas"),
        QStringLiteral("DISABLED_EstacaoCompraComDuplicatas") });
    EXPECT_EQ(linhas.size(), 2 * kServidorComprasComDuplicatas) << linhas.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM DUP_PAG")).toInt(), 2 * kServidorComprasComDuplicatas);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(DISTINCT CHAVE_DUP_PAG) FROM DUP_PAG")).toInt(),
        2 * kServidorComprasComDuplicatas);
    F_DadosCad()->fechar();
}

TEST_F(ComprasServidor, DISABLED_EstacaoCompraComDuplicatas)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de compras com duplicatas";
    const std::unique_ptr<QFile> saida = saidaDaEstacao();
    const QString estacao = QString::number(QCoreApplication::applicationPid());
    for (int i = 0; i < kServidorComprasComDuplicatas; ++i) {
        DocumentoCompra d = compraValida();
        d.cabecalho.filial = 1;
        d.cabecalho.chaveNFe.clear();
        d.cabecalho.numeroDoc = QString::number(i + 1);
        d.duplicatas.append({ QStringLiteral("1"), estacao + QStringLiteral("/%1").arg(i), Decimal(1000),
            QDate(2024, 3, 10), QDate(2024, 4, 9), QStringLiteral("ATACADO") });
        mensagens().responder({ RespSim, RespNao });
        const ResultadoGravacao r = Grava_Compra(d, {});
        EXPECT_TRUE(r.gravado) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        if (r.gravado) {
            saida->write(QStringLiteral("C %1\n").arg(r.chave).toLatin1());
            saida->flush();
        }
    }
    mensagens().limpar();
    F_DadosCad()->fechar();
}

// The first purchase of the server's database (the one the test saved), as a workstation's screen loads it before
// the start.
std::optional<DocumentoCompra> compraDaEstacao()
{
    return Carrega_Compra(valorSql(QStringLiteral("SELECT MIN(CHAVE_COMPRA) FROM COM_BASIC")).toLongLong());
}

TEST_F(ComprasServidor, DISABLED_EstacaoAlteraCompra)
{
    std::optional<DocumentoCompra> tela;
    ASSERT_TRUE(conectarComoEstacao([&] { tela = compraDaEstacao(); }))
        << "só roda como estação do teste da mesma compra";
    ASSERT_TRUE(tela);
    const std::unique_ptr<QFile> saida = saidaDaEstacao();
    const int qtde = qEnvironmentVariableIntValue(kQuantos);
    const qint64 chave = valorSql(QStringLiteral("SELECT MIN(CHAVE_COMPRA) FROM COM_BASIC")).toLongLong();
    tela->itens[0].qtde = Decimal(qtde);
    mensagens().responder({ RespSim, RespNao, RespOK });
    const bool gravada = Grava_Compra(*tela, { EstadoTela::Edicao, chave }).gravado;
    saida->write(
        (gravada ? QStringLiteral("GRAVADA %1\n").arg(qtde) : QStringLiteral("RECUSADA ") + recusa() + u'\n').toUtf8());
    mensagens().limpar();
    F_DadosCad()->fechar();
}

TEST_F(ComprasServidor, DISABLED_EstacaoExcluiCompra)
{
    std::optional<DocumentoCompra> tela;
    ASSERT_TRUE(conectarComoEstacao([&] { tela = compraDaEstacao(); }))
        << "só roda como estação do teste da mesma compra";
    ASSERT_TRUE(tela);
    const std::unique_ptr<QFile> saida = saidaDaEstacao();
    const qint64 chave = valorSql(QStringLiteral("SELECT MIN(CHAVE_COMPRA) FROM COM_BASIC")).toLongLong();
    mensagens().responder({ RespSim, RespOK });
    const bool excluida = Exclui_Compra(*tela, chave);
    saida->write((excluida ? QStringLiteral("EXCLUIDA\n") : QStringLiteral("RECUSADA ") + recusa() + u'\n').toUtf8());
    mensagens().limpar();
    F_DadosCad()->fechar();
}

// Workstation B holds the purchase on its screen and confirms its save; at its question workstation A pays the
// purchase's payable. B's save is refused in words (it used to fail on the raw foreign key of the payment's forms),
// and the payment stands.
TEST_F(ComprasServidor, CompraRegravadaDepoisDePagaEmOutraEstacao)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    gravarCadastros();
    const qint64 chave = compraComDuplicata(QStringLiteral("7001"), {});
    std::optional<DocumentoCompra> tela = Carrega_Compra(chave);
    ASSERT_TRUE(tela);
    tela->itens[0].qtde = Decimal(12);
    tela->itens[0].valorTotal = Decimal(1200);

    const QString largada = pasta(QStringLiteral("largada_paga"));
    const QString saida = pasta(QStringLiteral("paga.txt"));
    auto a = estacao(QStringLiteral("DISABLED_EstacaoPagaDuplicata"), saida, largada, int(chave));
    ASSERT_TRUE(a->waitForStarted(10000));
    ASSERT_TRUE(esperarProntas(largada, 1));
    trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(QStringLiteral("Deseja confirmar"), [&] {
        largar(largada);
        EXPECT_TRUE(a->waitForFinished(120000));
    }));
    mensagens().responder({ RespSim, RespNao, RespOK });
    EXPECT_FALSE(Grava_Compra(*tela, { EstadoTela::Edicao, chave }).gravado);
    EXPECT_EQ(teste::lerResposta(saida).section(QLatin1Char('\n'), 0, 0), QStringLiteral("PAGA"));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Esta compra tem duplicatas pagas ou cheques compensados e não pode ser alterada.|Estorne os "
                       "pagamentos antes. Nada foi gravado."));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT SITUACAO FROM DUP_PAG WHERE NUMERO_COMPRA = ?"), { chave }),
        QStringLiteral("Q"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM DUP_PAG_TIPO_PGTO")), QStringLiteral("1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT QTDE FROM COM_ITENS WHERE CHAVE_COMPRA = ?"), { chave }).toInt(), 10);
    F_DadosCad()->fechar();
}

TEST_F(ComprasServidor, DISABLED_EstacaoPagaDuplicata)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste da compra paga";
    mensagens().responder({ RespSim, RespOK });
    const bool paga = pagarDuplicataDaCompra(qEnvironmentVariableIntValue(kQuantos)).dados.has_value();
    teste::gravarResposta(
        qEnvironmentVariable(kSaida), paga ? QStringLiteral("PAGA") : QStringLiteral("RECUSADA"), mensagens());
    F_DadosCad()->fechar();
}

// Workstation A confirms the payment of a purchase's payable; at its question workstation B alters the purchase (its
// payables written again), then, with another purchase, deletes it. A's payment is refused in words naming the
// purchase (it used to read "cannot update erased record", or that the payable was paid already), and nothing of it
// is written.
TEST_F(ComprasServidor, DuplicataPagaEnquantoACompraMudaEmOutraEstacao)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    gravarCadastros();
    const struct {
        const char* caso;
        bool excluir;
    } casos[] = { { "alterada", false }, { "excluída", true } };
    int rodada = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const qint64 chave = compraComDuplicata(QStringLiteral("71%1").arg(++rodada), {});
        std::optional<DocumentoCompra> tela = Carrega_Compra(chave);
        ASSERT_TRUE(tela);
        const QString numero
            = valorSql(QStringLiteral("SELECT NUMERO_DOC FROM DUP_PAG WHERE NUMERO_COMPRA = ?"), { chave });
        const QString marca = pasta(QStringLiteral("encontro_%1").arg(rodada));
        const QString saida = pasta(QStringLiteral("paga_%1.txt").arg(rodada));
        qputenv("PELLURIX_COMPRA_ENCONTRO", marca.toUtf8());
        auto a = estacao(QStringLiteral("DISABLED_EstacaoPagaNoEncontro"), saida, {}, int(chave));
        ASSERT_TRUE(a->waitForStarted(10000));
        const teste::Encontro encontro(marca);
        ASSERT_TRUE(encontro.esperarChegada(*a)) << "workstation A never reached its question";
        if (c.excluir) {
            mensagens().responder({ RespSim, RespOK });
            EXPECT_TRUE(Exclui_Compra(*tela, chave));
        } else {
            mensagens().responder({ RespSim, RespNao });
            EXPECT_TRUE(Grava_Compra(*tela, { EstadoTela::Edicao, chave }).gravado);
        }
        encontro.liberar();
        ASSERT_TRUE(a->waitForFinished(120000));
        const QStringList resposta = teste::lerResposta(saida).split(QLatin1Char('\n'));
        EXPECT_EQ(resposta.value(0), QStringLiteral("RECUSADA"));
        EXPECT_EQ(resposta.value(resposta.size() - 1),
            QStringLiteral("A duplicata %1 foi excluída em outra estação: a compra %2 foi alterada ou excluída.|Nada "
                           "foi baixado.")
                .arg(numero)
                .arg(chave));
        EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM DUP_PAG WHERE SITUACAO = 'Q'")), QStringLiteral("0"));
        EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM DUP_PAG_TIPO_PGTO")), QStringLiteral("0"));
        mensagens().limpar();
    }
    F_DadosCad()->fechar();
}

TEST_F(ComprasServidor, DISABLED_EstacaoPagaNoEncontro)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste do pagamento no encontro";
    const teste::Encontro encontro(qEnvironmentVariable("PELLURIX_COMPRA_ENCONTRO"));
    trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(
        QStringLiteral("Confirma a baixa da duplicata"), [&] { encontro.chegarEEsperar(); }));
    mensagens().responder({ RespSim, RespOK });
    const bool paga = pagarDuplicataDaCompra(qEnvironmentVariableIntValue(kQuantos)).dados.has_value();
    teste::gravarResposta(
        qEnvironmentVariable(kSaida), paga ? QStringLiteral("PAGA") : QStringLiteral("RECUSADA"), mensagens());
    F_DadosCad()->fechar();
}

// Workstation B is posting a supplier note (its purchase written, not committed yet) when workstation A saves a
// purchase of the same access key: A waits on the unique key and is refused in words, naming B's purchase when B
// committed within A's wait, else telling that the note is being posted elsewhere (it used to read the raw "attempt to
// store duplicate value ... UQ_COM_BASIC_CHAVE_NF_E"). The data stays right.
TEST_F(ComprasServidor, MesmaChaveDeAcessoAoMesmoTempoEmDuasEstacoes)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    gravarCadastros();
    const QString marca = pasta(QStringLiteral("chave_gravada"));
    auto b = estacao(QStringLiteral("DISABLED_EstacaoLancaMesmaChave"), marca, {});
    ASSERT_TRUE(b->waitForStarted(10000));
    const teste::Encontro gravada(marca);
    ASSERT_TRUE(gravada.esperarChegada(*b)) << "workstation B never wrote its purchase";

    DocumentoCompra d = compraValida();
    d.cabecalho.filial = 1;
    d.cabecalho.tipoPgto = QStringLiteral("F");
    d.cabecalho.numeroDoc = QStringLiteral("8001");
    mensagens().responder({ RespSim, RespNao, RespOK });
    EXPECT_FALSE(Grava_Compra(d, {}).gravado);
    ASSERT_TRUE(b->waitForFinished(120000));
    // Named by the purchase that holds it once B committed, or told as posted elsewhere while B still holds it.
    const QString recusa = mensagens().registros().last().texto;
    EXPECT_TRUE(recusa
            == QStringLiteral("A NF-e de chave de acesso %1 já foi lançada na compra 9901 de 10/03/2024.|Uma nota do "
                              "fornecedor entra no estoque uma única vez: nada foi gravado.")
                   .arg(d.cabecalho.chaveNFe)
        || recusa
            == QStringLiteral("A NF-e de chave de acesso %1 está sendo lançada em outra estação neste momento.|Uma "
                              "nota do fornecedor entra no estoque uma única vez: nada foi gravado.")
                   .arg(d.cabecalho.chaveNFe))
        << recusa.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT LIST(CHAVE_COMPRA) FROM COM_BASIC")), QStringLiteral("9901"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM COM_ITENS")), QStringLiteral("0"));
    F_DadosCad()->fechar();
}

// Workstation B in the middle of its purchase's save: the header with the key written, the commit held until the
// other workstation's insert waits on it.
TEST_F(ComprasServidor, DISABLED_EstacaoLancaMesmaChave)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste da mesma chave";
    const QString marca = qEnvironmentVariable(kSaida);
    UnidadeDeTrabalho unidade;
    Executa_SQL_Comando(QStringLiteral("INSERT INTO COM_BASIC (CHAVE_COMPRA, TIPO, DATA, CODIGO_FORNECEDOR, FILIAL, "
                                       "NUMERO_DOC, CHAVE_NF_E) VALUES (9901, 'NF', '2024-03-10', 7, 1, '9901', ?)"),
        unidade, { compraValida().cabecalho.chaveNFe });
    QFile(marca).open(QIODevice::WriteOnly);
    QElapsedTimer espera;
    espera.start();
    while (espera.elapsed() < 20000) {
        const TransacaoEmUso emUso(unidade);
        if (Executa_Select(QStringLiteral("SELECT 1 FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                          "AND MON$STATE = 1 AND MON$SQL_TEXT CONTAINING 'INSERT INTO COM_BASIC'"))
                .next())
            break;
        QThread::msleep(20);
    }
    unidade.commit();
    F_DadosCad()->fechar();
}

// Two workstations register the products of their imported invoices at once, every code generated: each product
// gets its own code and price key, and none is lost or half-written.
TEST_F(ComprasServidor, CadastroDeImportadosEmDuasEstacoes)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    const int filiais = valorSql(QStringLiteral("SELECT COUNT(*) FROM FILIAIS")).toInt();
    const QStringList codigos = rodarEstacoes(
        { QStringLiteral("DISABLED_EstacaoCadastraImportados"), QStringLiteral("DISABLED_EstacaoCadastraImportados") });
    const int total = 2 * kServidorCadastrosPorEstacao;
    ASSERT_EQ(codigos.size(), total);
    EXPECT_EQ(QSet<QString>(codigos.cbegin(), codigos.cend()).size(), total) << "a code was handed out twice";
    const QString importados = QStringLiteral(" WHERE CODIGO_PRODUTO IN (SELECT CODIGO FROM PRODUTOS WHERE NOME "
                                              "STARTING WITH 'IMPORTADO ')");
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE NOME STARTING WITH 'IMPORTADO '")),
        QString::number(total));
    EXPECT_EQ(
        valorSql(QStringLiteral("SELECT COUNT(DISTINCT CHAVE) FROM PCO_PROD") + importados), QString::number(total));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM PCO_PROD") + importados), QString::number(total));
    EXPECT_EQ(
        valorSql(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS_TRIB") + importados), QString::number(total * filiais));
    F_DadosCad()->fechar();
}

TEST_F(ComprasServidor, DISABLED_EstacaoCadastraImportados)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de cadastro em duas estações";
    const std::unique_ptr<QFile> saida = saidaDaEstacao();
    const QString estacao = QString::number(QCoreApplication::applicationPid());
    QList<LinhaCadastroProduto> linhas;
    for (int i = 1; i <= kServidorCadastrosPorEstacao; ++i) {
        LinhaCadastroProduto l;
        l.seq = QString::number(i);
        l.nome = QStringLiteral("IMPORTADO %1-%2").arg(estacao).arg(i);
        l.cst = Lista_CST_CSOSN(false).value(0);
        l.unidade = QStringLiteral("UN");
        l.ncm = QStringLiteral("09012100");
        l.precoCusto = QStringLiteral("10,00");
        l.precoVenda = QStringLiteral("13,00");
        l.cfopInterno = QStringLiteral("5,102");
        l.cfopExterno = QStringLiteral("6,102");
        linhas << l;
    }
    mensagens().responder(RespSimTodos); // no base product: register them all the same
    const ResultadoCadastro r = Cadastra_Todos(linhas, false, nullptr);
    EXPECT_TRUE(r.todos) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    for (const QString& codigo : r.codigos)
        saida->write((codigo + QLatin1Char('\n')).toLatin1());
    mensagens().limpar();
    F_DadosCad()->fechar();
}

// Two workstations register, for the items of one imported invoice, a product per barcode at the same moment,
// each through the product register's save with the import's look-up under its lock: one product per barcode;
// the other workstation is handed that product.
TEST_F(ComprasServidor, CadastroPelaImportacaoEmDuasEstacoesUmProdutoPorCodigoDeBarras)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    ASSERT_TRUE(Prepara_Trava_Cadastro_Importacao());
    const QStringList linhas = rodarEstacoes({ QStringLiteral("DISABLED_EstacaoCadastraPelaImportacao"),
        QStringLiteral("DISABLED_EstacaoCadastraPelaImportacao") });
    ASSERT_EQ(linhas.size(), 2 * kServidorBarrasImportadas);
    for (int i = 0; i < kServidorBarrasImportadas; ++i) {
        const QString barra = barraImportadaServidor(i);
        const QString codigo
            = valorSql(QStringLiteral("SELECT LIST(CODIGO) FROM PRODUTOS WHERE CODIGO_BARRA = ?"), { barra });
        EXPECT_FALSE(codigo.isEmpty() || codigo.contains(QLatin1Char(',')))
            << barra.toStdString() << ": " << codigo.toStdString();
        // One workstation wrote it, the other was handed it.
        EXPECT_EQ(linhas.filter(barra + QStringLiteral(" NOVO ") + codigo).size(), 1) << barra.toStdString();
        EXPECT_EQ(linhas.filter(barra + QStringLiteral(" EXISTENTE ") + codigo).size(), 1) << barra.toStdString();
    }
    F_DadosCad()->fechar();
}

TEST_F(ComprasServidor, DISABLED_EstacaoCadastraPelaImportacao)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de cadastro pela importação";
    const std::unique_ptr<QFile> saida = saidaDaEstacao();
    const std::optional<RegistroProduto> base = Carrega_Produto(QStringLiteral("000000002.75"));
    ASSERT_TRUE(base);
    for (int i = 0; i < kServidorBarrasImportadas; ++i) {
        RegistroProduto novo = *base;
        novo.codigo.clear();
        novo.codigoBarra = barraImportadaServidor(i);
        novo.nome = QStringLiteral("IMPORTADO ") + novo.codigoBarra;
        const ResultadoGravacaoProduto r
            = Grava_Produto(novo, kModoInsercao, Decimal(), [](const RegistroProduto& p, TDescTransacao& t) {
                  return Produto_Ja_Cadastrado_Importacao({ p.codigoBarra }, QStringLiteral("X") + p.codigoBarra, t)
                      .codigo;
              });
        EXPECT_TRUE(r.gravado || !r.produtoExistente.isEmpty()) << r.mensagem.toStdString();
        saida->write((novo.codigoBarra
            + (r.gravado ? QStringLiteral(" NOVO ") + novo.codigo : QStringLiteral(" EXISTENTE ") + r.produtoExistente)
            + QLatin1Char('\n'))
                         .toLatin1());
        saida->flush();
    }
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix::compras
