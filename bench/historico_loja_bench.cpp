// A shop's years of data: databases holding 1, 3 and 10 years of a shop (40,000 orders a year of 3 items, each with
// its authorised NFC-e and the note's XML file, a quarter of them on credit with 2 receivables, settled once due;
// 5,000 products and 2,000 clients a year; a register day opened and closed every day), and the day-sized and
// month-sized operations of a workstation timed through the program's routines on each: the logon to the main
// window, the NFC-e manager's list of a day, the register day's statements and its closing, the receivables
// consultation's first list, the order save, the look-ups, the month's turnover, the cash flow and the SPED. Prints
// each time and its growth from 1 to 10 years; a day-sized operation grows at most 1,5 times.
//
// The rows are the program's own: two sales (one in cash, one on credit) are saved by the order save, cloned into
// their NFC-e and stored as authorised through the note's door, and a register day is opened and closed by the
// till's routines; each table they wrote is then copied, by one statement, into every sale and day of the history
// (keys, numbers and days moved).
//   build/bench/historico_loja_bench [--gtest_filter=*/0 for one year only]
//   (HISTORICO_ANOS="1 3 10": the sizes; HISTORICO_VENDAS_DIA: orders a day)
#include "MedicaoBench.h"
#include "SpedBench.h"
#include "TamanhoBench.h"
#include "finance/cash/DemonstrativoCaixa.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/receivables_payables/ConsultaDuplicatasReceber.h"
#include "nfce/CloneNFC.h"
#include "nfce/GerenciadorNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "registry/people_fiscal_finance/ConsultaClientes.h"
#include "registry/products/ConsultaProdutosSql.h"
#include "reports/management/FluxoCaixa.h"
#include "reports/turnover/FiltroGiro.h"
#include "reports/turnover/GiroDeVendas.h"
#include "sales/orders/fechamento/Parcelas.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/DiaDeCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shell/forms/TF_Menu_Pellurix.h"
#include "shell/logon/Logon.h"
#include "shell/menu/ProgramasExternos.h"
#include "stock/Inventario.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ContadoresDaConexao.h"
#include "testsupport/ReplicaLinhas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTextStream>
#include <map>

namespace pellurix::bench {
namespace {

int vendasPorDia()
{
    return qEnvironmentVariableIsSet("HISTORICO_VENDAS_DIA") ? qEnvironmentVariableIntValue("HISTORICO_VENDAS_DIA")
                                                             : tamanho(110, 4);
}
const int kDiasPorAno = tamanho(365, 3);
const int kProdutosPorAno = tamanho(5000, 20);
const int kClientesPorAno = tamanho(2000, 10);
const int kRodadas = tamanho(5, 1);
const QString kSenha = QStringLiteral("HISTORICO1");

std::vector<int> anos()
{
    if (execucaoMinima())
        return { 1 };
    std::vector<int> lista;
    for (const QString& a :
        qEnvironmentVariable("HISTORICO_ANOS", QStringLiteral("1 3 10")).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        lista.push_back(a.toInt());
    return lista;
}

// The operations, in the order they are printed; `dia`: grows with the day, not with the history.
struct Operacao {
    const char* nome;
    bool dia;
};
const Operacao kOperacoes[] = {
    { "logon até a janela principal", true },
    { "gerenciador de NFC-e: lista do dia", true },
    { "demonstrativo do dia (resumido)", true },
    { "demonstrativo do dia (detalhado)", true },
    { "fechamento do dia de caixa", true },
    { "consulta de duplicatas a receber: primeira lista", true },
    { "gravação de um pedido", true },
    { "consulta de produtos pelo começo do nome", true },
    // The registry of clients grows with the years, and the screen's look-up as the user types finds the text
    // anywhere in the name: it reads every client, and is printed for what it costs.
    { "consulta de clientes pelo texto digitado", false },
    { "giro de vendas do mês", false },
    { "fluxo de caixa de seis meses", false },
    { "SPED Fiscal do mês", false },
    // Every product of the registry is listed, as the screen lists them: it grows with the registry, not with the
    // documents (HistoricoLoja.InventarioDeUmDiaPassado, on a history whose sales took their stock).
    { "inventário de uma semana atrás", false },
};

// Milliseconds per operation, per number of years.
std::map<int, std::map<QString, double>>& resultados()
{
    static std::map<int, std::map<QString, double>> r;
    return r;
}

// The growth table, once every size ran.
class Resumo : public ::testing::Environment {
public:
    void TearDown() override
    {
        auto& r = resultados();
        if (r.empty())
            return;
        QTextStream saida(stdout);
        saida << QStringLiteral("\noperação");
        for (const auto& [n, _] : r)
            saida << QStringLiteral("\t%1 ano(s)").arg(n);
        saida << QStringLiteral("\tcrescimento\n");
        for (const Operacao& op : kOperacoes) {
            const QString nome = QString::fromUtf8(op.nome);
            saida << nome;
            for (const auto& [n, tempos] : r)
                saida << QStringLiteral("\t%1 ms").arg(tempos.count(nome) ? tempos.at(nome) : -1.0, 0, 'f', 1);
            const double primeiro = r.begin()->second[nome];
            const double ultimo = r.rbegin()->second[nome];
            const double crescimento = ultimo / std::max(primeiro, 0.01);
            saida << QStringLiteral("\t%1x\n").arg(crescimento, 0, 'f', 2);
        }
        saida.flush();
    }
};

// Once the largest size ran, inside its test (a failure in the environment's end is counted by no test, and the run
// said "PASSED" with its ratios past the bound): a day-sized operation grows at most 1,5 times. A few milliseconds
// apart is the machine's noise, not the history's weight.
void conferirCrescimento()
{
    const auto& r = resultados();
    if (r.size() < 2 || execucaoMinima())
        return;
    for (const Operacao& op : kOperacoes) {
        const QString nome = QString::fromUtf8(op.nome);
        const double primeiro = r.begin()->second.count(nome) ? r.begin()->second.at(nome) : 0;
        const double ultimo = r.rbegin()->second.count(nome) ? r.rbegin()->second.at(nome) : 0;
        const double crescimento = ultimo / std::max(primeiro, 0.01);
        if (op.dia) {
            EXPECT_TRUE(crescimento <= 1.5 || ultimo - primeiro < 15)
                << nome.toStdString() << " cresce " << crescimento << "x com os anos";
        }
    }
}
[[maybe_unused]] ::testing::Environment* const kResumo = ::testing::AddGlobalTestEnvironment(new Resumo);

class HistoricoLoja : public BancoTeste, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        definirExecutorProgramas([](const QString&, const QStringList&) { return true; });
        // The main window's start as an installed workstation finds it: its release recorded in the database, the
        // support contact beside the program.
        versaoPrograma().sVersaoSistema = QStringLiteral("10.000.001");
        ArquivoIni contato(sessao().sPastaSistema + QStringLiteral("ConfigEnderecoQuo.ini"));
        contato.gravar(
            QStringLiteral("GERAL"), QStringLiteral("ENDERECO_GYN"), QStringLiteral("Suporte: (62) 3333-0000"));
        ASSERT_TRUE(contato.salvar());
    }
    // Years of rows written through the engine's default cache of 2,048 pages rewrite each page many times over
    // (the 10 years' filling wrote some 80 GB): a server's cache of 20,000 pages (160 MB), and writes that do not wait
    // for the disk, as the other database benches have.
    void prepararCopia(const QString& arquivo) override
    {
        QProcess gfix;
        gfix.start(QStringLiteral("gfix"),
            { QStringLiteral("-write"), QStringLiteral("async"), QStringLiteral("-buffers"), QStringLiteral("20000"),
                arquivo, QStringLiteral("-user"), QStringLiteral("SYSDBA") });
        confere(gfix.waitForFinished(60000) && gfix.exitCode() == 0,
            QStringLiteral("gfix: ") + QString::fromUtf8(gfix.readAllStandardError()));
    }
    void TearDown() override
    {
        definirExecutorProgramas({});
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }

    int dias() const { return kDiasPorAno * GetParam(); }
    int vendas() const { return dias() * vendasPorDia(); }
    QDate hoje() const { return QDate(2030, 12, 20); }
    QDate inicio() const { return hoje().addDays(1 - dias()); }

    static void executar(const QString& sql, const QVariantList& valores = {})
    {
        UnidadeDeTrabalho u;
        RodaSqlGenerico(sql, u, valores);
        u.commit();
    }
    static void configurar(const char* chave, const QString& valor)
    {
        ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), valor, QStringLiteral("N")));
    }

    // The rows inserted into each table by this connection so far.
    static std::map<QString, qint64> insercoes()
    {
        std::map<QString, qint64> n;
        UnidadeDeTrabalho u;
        const TransacaoEmUso emUso(u);
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT TRIM(T.MON$TABLE_NAME), R.MON$RECORD_INSERTS FROM MON$ATTACHMENTS A JOIN "
                           "MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID JOIN MON$RECORD_STATS R ON "
                           "R.MON$STAT_ID = T.MON$RECORD_STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND "
                           "R.MON$RECORD_INSERTS > 0"));
        while (q.next())
            n[q.value(0).toString()] = q.value(1).toLongLong();
        return n;
    }

    // A sale of three items of products 1 to 3 on the day, in cash or on two bank slips.
    PedidoParaGravar pedido(const QDate& dia, bool aPrazo, int cliente) const
    {
        PedidoParaGravar p;
        p.tipo = TipoPedido::Pedido;
        p.data = dia;
        p.vendedor = 1;
        p.entregador = 1;
        p.cliente.codigo = cliente;
        p.cliente.nome = aPrazo ? QStringLiteral("CLIENTE 1") : QStringLiteral("CONSUMIDOR FINAL");
        Decimal total;
        for (int i = 1; i <= 3; ++i) {
            ItemParaGravar item;
            item.ordem = i;
            item.codigo = QStringLiteral("P%1").arg(i, 7, 10, QLatin1Char('0'));
            item.nome = QStringLiteral("PRODUTO %1").arg(i);
            item.qtde = Decimal(1);
            item.vrUnit = Decimal(10 * i);
            item.vrTotal = item.vrUnit;
            item.cfop = QStringLiteral("5102");
            item.situacaoTrib = QStringLiteral("000");
            p.itens << item;
            total = total + item.vrTotal;
        }
        p.totalProdutos = total;
        p.totalLiquido = total;
        if (aPrazo) {
            PedidoParcelas parcelas;
            parcelas.totalLiquido = total;
            parcelas.quantidade = 2;
            parcelas.planoParcelas = 8;
            parcelas.dataDocumento = dia;
            parcelas.hoje = dia;
            parcelas.inicio = dia.addDays(30);
            p.planos = GeraParcelas(parcelas);
        } else {
            p.vrDinheiro = total;
            p.planos << LinhaPagamento { 1, 1, QStringLiteral("A VISTA"), dia, total, QChar() };
        }
        return p;
    }

    // The sale saved, cloned into its NFC-e and stored as authorised, as the emission leaves them: its order's and
    // its note's keys.
    std::pair<int, int> vendaComNFCe(const QDate& dia, bool aPrazo)
    {
        const ResultadoGravacaoPedido r = GravarPed(pedido(dia, aPrazo, aPrazo ? 1001 : 1));
        EXPECT_TRUE(r.gravado()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        const ResultadoCloneNFC nota = NovaNFC_Filial_Pedido(r.chave, 0);
        EXPECT_GT(nota.chave, 0) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        // State, month, issuer, model, series, number, emission type, code and digit: 44 digits.
        const QString chaveAcesso
            = QStringLiteral("52%1%2%3%4")
                  .arg(dia.toString(QStringLiteral("yyMM")), QStringLiteral("1122233300018165001"))
                  .arg(nota.numero, 9, 10, QLatin1Char('0'))
                  .arg(QStringLiteral("1000000000"));
        UnidadeDeTrabalho u;
        Grava_Status_NF(u, nota.chave, QStringLiteral("100"),
            { { QStringLiteral("NFE_ENVIADA"), QStringLiteral("S") }, { QStringLiteral("CHAVE_NFE"), chaveAcesso },
                { QStringLiteral("NR_RECIBO_NF"), QStringLiteral("152300000000001") },
                { QStringLiteral("TP_EMISS"), 1 } });
        RodaSqlGenerico(QStringLiteral("UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = 'NFC', VINCULO_DOC = ?, VENDA = 'S' "
                                       "WHERE CHAVE_TABELA = ?"),
            u, { nota.vinculoDoc, r.chave });
        u.commit();
        return { r.chave, nota.chave };
    }

    static QStringList colunas(const QString& tabela)
    {
        QStringList nomes;
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?"),
            { tabela });
        while (q.next())
            nomes << q.value(0).toString();
        return nomes;
    }

    // Each column a copy must change that the table holds: keys move by ten a sale, numbers by the sale.
    static QHash<QString, QString> trocasDaVenda(const QString& tabela, const QString& g, int clientes)
    {
        QHash<QString, QString> t;
        // A shop's credit sales are of many clients: the model's client (1001) gives way to one of the registry's.
        t.insert(QStringLiteral("CODIGO_CLIENTE"),
            QStringLiteral("IIF(M.CODIGO_CLIENTE = 1001, 1001 + MOD(%1, %2), M.CODIGO_CLIENTE)").arg(g).arg(clientes));
        const QString chave = QStringLiteral("M.%1 + (") + g + QStringLiteral(") * 10");
        for (const char* c : { "CHAVE_TABELA", "CHAVE_TABELA_VENDA", "CHAVE_TABELA_T1C1", "CHAVE_DOC" })
            t.insert(QString::fromLatin1(c), chave.arg(QLatin1String(c)));
        // The stock ledger's rows of a sale: its own key moves by ten a sale too.
        if (tabela == QLatin1String("MOV_ESTOQUE"))
            t.insert(QStringLiteral("CHAVE"), QStringLiteral("M.CHAVE + (%1) * 10").arg(g));
        for (const char* c : { "NR_PED_ORC_OS", "ORIGEM_DOC", "VINCULO_DOC", "NUMERO_DUPLIC" })
            t.insert(QString::fromLatin1(c), QStringLiteral("M.%1 || '-' || (%2)").arg(QLatin1String(c), g));
        // The notes' numbers after the two of the models, one a sale; an order has none.
        t.insert(QStringLiteral("NR_NF"), QStringLiteral("IIF(M.NR_NF IS NULL, NULL, (%1) + 2)").arg(g));
        t.insert(QStringLiteral("CHAVE_NFE"),
            QStringLiteral("LEFT(M.CHAVE_NFE, 25) || LPAD(%1, 9, '0') || RIGHT(M.CHAVE_NFE, 10)").arg(g));
        if (tabela == QLatin1String("DUP_REC"))
            t.insert(QStringLiteral("ORDEM"), QStringLiteral("M.ORDEM + (%1) * 10").arg(g));
        if (tabela == QLatin1String("AUDITOR"))
            t.insert(QStringLiteral("CODIGO"), QStringLiteral("M.CODIGO + (%1) * 100").arg(g));
        const QStringList existentes = colunas(tabela);
        for (auto it = t.begin(); it != t.end();)
            it = existentes.contains(it.key()) ? std::next(it) : t.erase(it);
        return t;
    }

    // The condition that picks a sale's rows of the table (its order and its note).
    static QString doModelo(const QString& tabela, const std::pair<int, int>& venda, const QList<qint64>& auditoria)
    {
        if (tabela == QLatin1String("DUP_REC"))
            return QStringLiteral("M.CHAVE_TABELA_VENDA = %1").arg(venda.first);
        if (tabela == QLatin1String("MOV_ESTOQUE"))
            return QStringLiteral("M.TIPO_DOC = 'VEN' AND M.CHAVE_DOC IN (%1, %2)").arg(venda.first).arg(venda.second);
        if (tabela == QLatin1String("AUDITOR")) {
            QStringList chaves;
            for (const qint64 c : auditoria)
                chaves << QString::number(c);
            return QStringLiteral("M.CODIGO IN (%1)").arg(chaves.join(QLatin1Char(',')));
        }
        return QStringLiteral("M.CHAVE_TABELA IN (%1, %2)").arg(venda.first).arg(venda.second);
    }

    // `estoque`: the sales take their goods from stock (the stock ledger keeps a row per item).
    void povoar(bool estoque = false)
    {
        QElapsedTimer relogio;
        relogio.start();
        plataforma::fixarRelogio(QDateTime(inicio(), QTime(9, 0)));
        configurar("Pedido-Bx_Estoque_Pedido", estoque ? QStringLiteral("S") : QStringLiteral("N"));
        configurar("GERAL-PERMITIR_VENDER_SEM_TER_NO_ESTOQUE", QStringLiteral("S"));
        configurar("Geral-Data_Caixa", QStringLiteral("N"));
        configurar("EMPRESA-UF", QStringLiteral("GO"));
        configurar("GERAL-VERSAO_BANCO", versaoPrograma().sVersaoSistema);
        configurar("NOTA_FISCAL_CONSUMIDOR_SERIENF", QStringLiteral("1"));
        configurar("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_AMBIENTE", QStringLiteral("1"));
        configurar("EMPRESA-CGC", QStringLiteral("11.222.333/0001-81"));
        definirSenhas({ { 1, qPrintable(kSenha) } });
        executar(QStringLiteral("INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, "
                                "DATA_CADASTRO, DESATIVADO) VALUES (1000, 1, 1, 'F', 'CLIENTE 0', ?, 'N')"),
            { inicio() });
        {
            UnidadeDeTrabalho u;
            // The registry's products as the demonstration's notebook is registered: its row, its price, its taxes.
            const QString caderno = QStringLiteral("'000000003.52'");
            const QString codigo = QStringLiteral("'P' || LPAD(I, 7, '0')");
            const int produtos = kProdutosPorAno * GetParam();
            teste::Replica_Linhas(
                { QStringLiteral("PRODUTOS"), QStringLiteral("M.CODIGO = ") + caderno,
                    { { QStringLiteral("CODIGO"), codigo }, { QStringLiteral("CODIGO_PRODUTO"), codigo },
                        { QStringLiteral("NOME"), QStringLiteral("'PRODUTO ' || I") },
                        { QStringLiteral("CODIGO_BARRA"), QStringLiteral("'789' || LPAD(I, 10, '0')") },
                        { QStringLiteral("ESTOQUE_ATUAL_FILIAL1"), QStringLiteral("100000") } } },
                produtos, u);
            teste::Replica_Linhas({ QStringLiteral("PCO_PROD"), QStringLiteral("M.CODIGO_PRODUTO = ") + caderno,
                                      { { QStringLiteral("CHAVE"), QStringLiteral("M.CHAVE + I * 10") },
                                          { QStringLiteral("CODIGO_PRODUTO"), codigo } } },
                produtos, u);
            teste::Replica_Linhas({ QStringLiteral("PRODUTOS_TRIB"), QStringLiteral("M.CODIGO_PRODUTO = ") + caderno,
                                      { { QStringLiteral("CODIGO_PRODUTO"), codigo } } },
                produtos, u);
            teste::Replica_Linhas({ QStringLiteral("CLIENTES"), QStringLiteral("M.CODIGO_CLIENTE = 1000"),
                                      { { QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("1000 + I") },
                                          { QStringLiteral("NOME"), QStringLiteral("'CLIENTE ' || I") } } },
                kClientesPorAno * GetParam(), u);
            u.commit();
        }

        // The program's own rows: a sale in cash and one on credit, each with its NFC-e, and a register day.
        const std::map<QString, qint64> antes = insercoes();
        const qint64 primeiraAuditoria
            = Consulta_Valor_SQL(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) FROM AUDITOR")).toLongLong();
        const auto aVista = vendaComNFCe(inicio(), false);
        const auto aPrazo = vendaComNFCe(inicio(), true);
        QList<qint64> auditoriaVista, auditoriaPrazo;
        {
            // The audit lines of each sale, in the order they were written.
            QSqlQuery q = Executa_Select(
                QStringLiteral("SELECT CODIGO, HISTORICO FROM AUDITOR WHERE CODIGO > ? ORDER BY CODIGO"),
                { primeiraAuditoria });
            bool segunda = false;
            while (q.next()) {
                segunda = segunda || q.value(1).toString().contains(QString::number(aPrazo.first));
                (segunda ? auditoriaPrazo : auditoriaVista) << q.value(0).toLongLong();
            }
        }
        const std::map<QString, qint64> depois = insercoes();
        QStringList tabelasDaVenda;
        for (const auto& [tabela, n] : depois)
            if (n > (antes.count(tabela) ? antes.at(tabela) : 0))
                tabelasDaVenda << tabela;
        mensagens().responder(RespOK); // "Caixa aberto com sucesso."
        ASSERT_TRUE(Abre_Caixa(
            QStringLiteral("01"), QStringLiteral("LOJA"), inicio().toString(QStringLiteral("dd/MM/yyyy")), QString()))
            << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        mensagens().limpar();
        const DiaDeCaixa primeiroDia { inicio(), QStringLiteral("01"), QStringLiteral("LOJA"), {} };
        ASSERT_EQ(Grava_Fechamento_Caixa(primeiroDia), ResultadoFechamento::Fechado);
        QTextStream(stdout) << QStringLiteral("tabelas escritas por uma venda com sua NFC-e: ")
                            << tabelasDaVenda.join(QStringLiteral(", ")) << '\n';

        // Every sale of the history, a quarter on credit: sale g of the days from the first, P a day.
        const int total = vendas();
        const int aPrazoTotal = total / 4;
        const QString dia = QStringLiteral("((%1) - 1) / ") + QString::number(vendasPorDia());
        // The journal of unfinished documents is emptied at every start, the workstation's row is one, and a note
        // whose unit values raise no highest authorised one adds none: they hold no history.
        for (const char* semHistorico :
            { "RECUPERA_DOC", "RECUPERA_DOC_DADOS", "FLAGS_ESTACOES", "VALOR_UNITARIO_AUTORIZADO" })
            tabelasDaVenda.removeAll(QString::fromLatin1(semHistorico));
        {
            UnidadeDeTrabalho u;
            for (const QString& tabela : std::as_const(tabelasDaVenda)) {
                for (const bool credito : { false, true }) {
                    const QString g = credito ? QStringLiteral("4 * I") : QStringLiteral("I + (I - 1) / 3");
                    teste::Replica_Linhas(
                        { tabela,
                            doModelo(tabela, credito ? aPrazo : aVista, credito ? auditoriaPrazo : auditoriaVista),
                            trocasDaVenda(tabela, g, kClientesPorAno * GetParam()) },
                        credito ? aPrazoTotal : total - aPrazoTotal, u, dia.arg(g));
                }
            }
            // The register days after the first, each opened and closed as it was.
            const QString umDia = QStringLiteral("I");
            teste::Replica_Linhas(
                { QStringLiteral("AB_CAIX"), QStringLiteral("M.FILIAL = 1"), {} }, dias() - 1, u, umDia);
            teste::Replica_Linhas({ QStringLiteral("CAIXA"), QStringLiteral("1 = 1"),
                                      { { QStringLiteral("CHAVE_CAIXA"), QStringLiteral("M.CHAVE_CAIXA + I * 10") } } },
                dias() - 1, u, umDia);
            u.commit();
        }
        // The receivables due before today were settled in the till the day they fell due.
        executar(QStringLiteral("UPDATE DUP_REC SET SITUACAO = 'Q', DATA_PAGAMENTO = DATA_VENCIMENTO, VALOR_RECEBIDO = "
                                "VALOR, FORMA_PG = 1, TURNO_CAIXA = '01', DEPARTAMENTO_CAIXA = 'LOJA' WHERE SITUACAO = "
                                "'A' AND DATA_VENCIMENTO < ?"),
            { hoje() });
        // Today's register day is open: its closing is timed.
        executar(QStringLiteral("UPDATE AB_CAIX SET SITUACAO = 'A' WHERE DATA = ?"), { hoje() });
        executar(QStringLiteral("DELETE FROM CAIXA WHERE DATA = ? AND NUMERO_CONTA = -16"), { hoje() });
        // The keys drawn from here on come after the copies.
        for (const auto& [gerador, tabela, coluna] :
            std::initializer_list<std::tuple<const char*, const char*, const char*>> {
                { "CHAVE_VEN_BASIC", "VEN_BASIC", "CHAVE_TABELA" }, { "CHAVE_AUDITOR", "AUDITOR", "CODIGO" },
                { "GEN_DUP_REC_ORDEM", "DUP_REC", "ORDEM" }, { "GEN_CAIXA_CHAVE", "CAIXA", "CHAVE_CAIXA" } })
            executar(QStringLiteral("SELECT GEN_ID(%1, (SELECT MAX(%3) FROM %2) - GEN_ID(%1, 0)) FROM RDB$DATABASE")
                         .arg(QLatin1String(gerador), QLatin1String(tabela), QLatin1String(coluna)));
        // The stock ledger draws its keys from its own identity.
        if (tabelasDaVenda.contains(QStringLiteral("MOV_ESTOQUE"))) {
            const qint64 ultima = Consulta_Valor_SQL(QStringLiteral("SELECT MAX(CHAVE) FROM MOV_ESTOQUE")).toLongLong();
            QSqlQuery q(banco());
            confere(q.exec(QStringLiteral("ALTER TABLE MOV_ESTOQUE ALTER CHAVE RESTART WITH %1").arg(ultima + 1)),
                QStringLiteral("chave do razão"));
        }
        gravarXmlDasNotas();
        QTextStream(stdout) << QStringLiteral("%1 ano(s): %2 vendas com NFC-e, %3 dias de caixa gravados em %4 s\n")
                                   .arg(GetParam())
                                   .arg(total)
                                   .arg(dias())
                                   .arg(relogio.elapsed() / 1000.0, 0, 'f', 1);
        plataforma::fixarRelogio(QDateTime(hoje(), QTime(10, 0)));
    }

    // Each authorised note's XML file in the branch's folder, as the emission keeps it.
    void gravarXmlDasNotas()
    {
        const QString pasta = plataforma::caminhoLocal(
            sessao().sPastaSistema + QStringLiteral("NFCe\\Log20\\XmlDestinatario_Filial01"));
        QDir().mkpath(pasta);
        const QByteArray corpo = "<det nItem=\"1\"><prod><cProd>P0000001</cProd><xProd>PRODUTO 1</xProd><NCM>48201000"
                                 "</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>10.00</vUnCom>"
                                 "<vProd>10.00</vProd></prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST>"
                                 "<modBC>3</modBC><vBC>10.00</vBC><pICMS>19.00</pICMS><vICMS>1.90</vICMS></ICMS00>"
                                 "</ICMS></imposto></det>";
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT CHAVE_NFE FROM VEN_NF WHERE STATUS_NF = '100'"));
        while (q.next()) {
            const QByteArray chave = q.value(0).toString().toLatin1();
            QFile f(pasta + QLatin1Char('/') + QString::fromLatin1(chave) + QStringLiteral("-nfce.xml"));
            if (!f.open(QIODevice::WriteOnly))
                continue;
            f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                    "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe"
                + chave + "\" versao=\"4.00\">" + corpo + corpo + corpo
                + "</infNFe></NFe><protNFe versao=\"4.00\"><infProt><chNFe>" + chave
                + "</chNFe><cStat>100</cStat><xMotivo>Autorizado o uso da "
                  "NF-e</xMotivo></infProt></protNFe></nfeProc>");
        }
    }

    // The median of the rounds; `preparar` runs before each, untimed. Printed with the rows a round read of the tables
    // the history fills (the engine's counters): on a machine shared with other work, the figure that tells whether
    // the operation reads the day or the years.
    template <typename F> void medir(const Operacao& op, F&& f, const std::function<void()>& preparar = {})
    {
        static const QStringList historico { QStringLiteral("VEN_BASIC"), QStringLiteral("VEN_ITENS"),
            QStringLiteral("VEN_PLANO"), QStringLiteral("VEN_NF"), QStringLiteral("VEN_ORCA"),
            QStringLiteral("DUP_REC"), QStringLiteral("CAIXA"), QStringLiteral("AB_CAIX"), QStringLiteral("AUDITOR"),
            QStringLiteral("CLIENTES"), QStringLiteral("PRODUTOS"), QStringLiteral("MOV_ESTOQUE") };
        std::vector<double> tempos;
        qint64 lidas = 0;
        for (int i = 0; i < kRodadas; ++i) {
            if (preparar)
                preparar();
            const qint64 antes = teste::linhasDaConexao(historico, teste::ContadorDeLinhas::Lidas);
            QElapsedTimer relogio;
            relogio.start();
            f();
            tempos.push_back(msDesde(relogio));
            lidas += teste::linhasDaConexao(historico, teste::ContadorDeLinhas::Lidas) - antes;
        }
        const double ms = mediana(tempos);
        resultados()[GetParam()][QString::fromUtf8(op.nome)] = ms;
        QTextStream(stdout) << QStringLiteral("%1 ano(s) - %2: %3 ms, %4 linhas do histórico lidas\n")
                                   .arg(GetParam())
                                   .arg(QString::fromUtf8(op.nome))
                                   .arg(ms, 0, 'f', 1)
                                   .arg(lidas / kRodadas);
    }

    static int lerTudo(const QString& sql, const QVariantList& valores)
    {
        QSqlQuery q = Executa_Select(sql, valores);
        int n = 0;
        while (q.next())
            ++n;
        return n;
    }
};

TEST_P(HistoricoLoja, OperacoesDeUmDia)
{
    ASSERT_NO_FATAL_FAILURE(povoar());
    const DiaDeCaixa dia { hoje(), QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    const auto op = [](int i) -> const Operacao& { return kOperacoes[i]; };

    medir(op(0), [] {
        PedidoLogon pedido;
        pedido.senha = kSenha;
        pedido.filial = 1;
        confere(Confirma_Logon(pedido).has_value(), QStringLiteral("logon"));
        TF_Menu_Pellurix janela;
        janela.Rotinas_Exibicao();
    });
    medir(op(1), [this] {
        QDate de = hoje(), ate = hoje();
        confere(
            Lista_Gerenciador_NFCe_Filial(de, ate).size() >= size_t(vendasPorDia()), QStringLiteral("notas do dia"));
    });
    for (const bool resumido : { true, false }) {
        ParametrosDemonstrativo p;
        p.resumido = resumido;
        p.inicio = p.fim = hoje();
        p.turno = QStringLiteral("01");
        p.departamento = QStringLiteral("LOJA");
        p.exibicao = ExibicaoCaixa::Caixa;
        medir(op(resumido ? 2 : 3), [&p] {
            confere(!EmitirRelatorioCaixaToDataSet(p).linhas.isEmpty(), QStringLiteral("demonstrativo do dia"));
        });
    }
    // Today's register open again, as before its closing: the closing is measured anew and a closed day takes no sale.
    const auto reabrirHoje = [this] {
        executar(QStringLiteral("UPDATE AB_CAIX SET SITUACAO = 'A' WHERE DATA = ?"), { hoje() });
        executar(QStringLiteral("DELETE FROM CAIXA WHERE DATA = ? AND NUMERO_CONTA = -16"), { hoje() });
    };
    medir(
        op(4),
        [&dia] { confere(Grava_Fechamento_Caixa(dia) == ResultadoFechamento::Fechado, QStringLiteral("fechamento")); },
        reabrirHoje);
    medir(op(5), [] {
        confere(!Consulta_Duplicatas_Receber(Filtro_Padrao_Duplicatas_Receber()).isEmpty(),
            QStringLiteral("duplicatas do período"));
    });
    medir(
        op(6), [this] { confere(GravarPed(pedido(hoje(), true, 1001)).gravado(), QStringLiteral("pedido gravado")); },
        reabrirHoje);
    medir(op(7), [] {
        PedidoConsultaProdutos pedido;
        pedido.opcao = OpcaoConsultaProduto::Nome;
        pedido.iniciais = true;
        // A product of the first year's registry, found at every size.
        pedido.texto = QStringLiteral("PRODUTO %1").arg(kProdutosPorAno - 1);
        const ConsultaSql c = Monta_Consulta_Produtos(pedido);
        confere(lerTudo(c.sql, c.valores) > 0, QStringLiteral("produtos achados"));
    });
    medir(op(8), [] {
        // What TF_Cons_Clientes runs as the name is typed, on a client of the first year's registry.
        const PassoBusca passo = Busca_Incremental_Clientes(QStringLiteral("CLIENTE %1").arg(kClientesPorAno - 1), 0);
        confere(passo.tipo == PassoBusca::Consultar && lerTudo(passo.sql, passo.valores) > 0,
            QStringLiteral("clientes achados"));
    });
    medir(op(9), [this] {
        FiltroGiroDeVendas f = filtroGiroInicial(TipoGiro::Produto, 1, QStringLiteral("MATRIZ"));
        f.DataIni = QDate(hoje().year(), hoje().month(), 1).toString(QStringLiteral("dd/MM/yyyy"));
        f.DataFim = hoje().toString(QStringLiteral("dd/MM/yyyy"));
        DadosGiroDeVendas dados(f, TipoGiro::Produto);
        confere(dados.AtualizaGiroVenda(), QStringLiteral("giro do mês"));
    });
    medir(op(10), [this] { relatorios::Monta_Fluxo_Caixa(hoje().addMonths(-5).toString(QStringLiteral("MM/yyyy"))); });
    gravarConfigSped();
    medir(op(11), [this] { geracaoSped(QDate(hoje().year(), hoje().month(), 1), hoje()); });
    mensagens().limpar();
    EXPECT_EQ(codigoSaida(), 0) << "uma conferência das operações falhou (acima)";
    if (GetParam() == anos().back())
        conferirCrescimento();
}

// The stock of a branch a week ago, on a history whose sales took their goods: what moved after that day is undone.
TEST_P(HistoricoLoja, InventarioDeUmDiaPassado)
{
    ASSERT_NO_FATAL_FAILURE(povoar(true));
    medir(kOperacoes[12], [this] {
        estoque::FiltroInventario filtro;
        filtro.data = hoje().addDays(-7);
        filtro.filial = 1;
        confere(!estoque::Seleciona_Inventario(filtro).isEmpty(), QStringLiteral("inventário listado"));
    });
    mensagens().limpar();
}

INSTANTIATE_TEST_SUITE_P(Anos, HistoricoLoja, ::testing::ValuesIn(anos()));

} // namespace
} // namespace pellurix::bench
