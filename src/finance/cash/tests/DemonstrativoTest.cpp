#include "finance/cash/DemonstrativoCaixa.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/tests/CaixaTeste.h"
#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/caixa/DiaDeCaixa.h"
#include "shared/data/Transacao.h"
#include "testsupport/ContadoresDaConexao.h"
#include "testsupport/ReplicaLinhas.h"

namespace pellurix {
namespace {

class Demonstrativo : public teste::CaixaBase {
protected:
    void SetUp() override
    {
        teste::CaixaBase::SetUp();
        if (HasFatalFailure())
            return;
        configurar("EMPRESA-UF", "GO");
        movimento(1, 7, -17, "50.00", "saldo anterior");
        movimento(2, 7, -10, "100.00", "suprimento");
        movimento(3, 7, -15, "30.00", "Entrada troco");
        movimento(4, 7, -15, "999.00", "TRANSFERENCIA", "S");
        movimento(5, 7, -11, "10.00", "sangria");
        movimento(6, 7, -18, "5.00", "PAGTO FORNECEDOR", "S");
    }
    // A sale of client 1 on the 7th with its plan lines (plan, amount).
    void venda(int chave, const char* tipo, const char* numero, const char* turno, const char* total, const char* troco,
        std::initializer_list<std::pair<int, const char*>> planos)
    {
        QSqlQuery q(banco());
        q.prepare(
            QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, "
                           "CODIGO_VENDEDOR, DATA_EMISSAO, DATA_FECHAMENTO, DATA_QUITACAO, TURNO, VENDA, "
                           "VR_TOTAL_LIQUIDO, TROCO) VALUES (?, ?, ?, 1, 1, 1, ?, ?, ?, ?, 'S', ?, ?)"));
        for (const QVariant& v : QVariantList { chave, QString::fromUtf8(tipo), QString::fromUtf8(numero), dia(7),
                 dia(7), dia(7), QString::fromUtf8(turno), QString::fromUtf8(total), QString::fromUtf8(troco) })
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        int ordem = 0;
        for (const auto& [plano, valor] : planos) {
            q.prepare(QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VR_LIQ_PECAS, "
                                     "VR_LIQ_SERV) VALUES (?, ?, ?, ?, 0)"));
            for (const QVariant& v : QVariantList { chave, ++ordem, plano, QString::fromUtf8(valor) })
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    void recebimento(const char* numero, int forma, const char* valor)
    {
        executarSql({ qPrintable(QStringLiteral(
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, "
            "DATA_PAGAMENTO, VALOR_RECEBIDO, FORMA_PG) VALUES ('%1', GEN_ID(GEN_DUP_REC_ORDEM, 1), 1, 1, "
            "'2024-03-07', %2, %3)")
                                     .arg(QString::fromUtf8(numero), QString::fromUtf8(valor))
                                     .arg(forma)) });
    }
    void pagamento(int chave, const char* numero, const char* tipo, const char* valor, const char* historico)
    {
        executarSql({ qPrintable(
                          QStringLiteral("INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, FILIAL, HISTORICO, "
                                         "DATA_PAGAMENTO, VALOR_PAGO) VALUES (%1, '%2', 1, '%3', '2024-03-07', %4)")
                              .arg(chave)
                              .arg(QString::fromUtf8(numero), QString::fromUtf8(historico), QString::fromUtf8(valor))),
            qPrintable(QStringLiteral("INSERT INTO DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM, TIPO_PAGTO, VALOR_PAGO) "
                                      "VALUES (%1, 1, '%2', %3)")
                           .arg(chave)
                           .arg(QString::fromUtf8(tipo), QString::fromUtf8(valor))) });
    }
    void vendasDoDia()
    {
        // Half in cash with 10,00 of change, half by credit card; a cash sale saved without a shift; a
        // sale of shift 02, outside the statement of shift 01.
        venda(1, "PED", "PED01-1", "01", "100.00", "10.00", { { 1, "60.00" }, { 4, "40.00" } });
        venda(2, "PED", "PED01-2", "", "20.00", "0", { { 1, "20.00" } });
        venda(3, "PED", "PED01-3", "02", "70.00", "0", { { 1, "70.00" } });
        recebimento("NP001-1", 1, "25.00");
        recebimento("NP002-1", 7, "30.00");
        recebimento("NP003-1", 9, "15.00");
        pagamento(1, "NF123", "D", "40.00", "ALUGUEL");
        pagamento(2, "NF124", "P", "70.00", "");
    }
    // `dias` days before the 7th, each a copy of its rows (sales with their plan lines, receipts, payments, the till's
    // movements), written as one unit.
    void copiarDiasAntes(int dias)
    {
        UnidadeDeTrabalho u;
        const QString menosDias = QStringLiteral("DATEADD(-I DAY TO M.%1)");
        const auto comDias = [&](QHash<QString, QString> trocas, std::initializer_list<const char*> datas) {
            for (const char* data : datas)
                trocas.insert(QString::fromLatin1(data), menosDias.arg(QLatin1String(data)));
            return trocas;
        };
        const QString chave = QStringLiteral("M.CHAVE_TABELA + I * 100");
        teste::Replica_Linhas(
            { QStringLiteral("VEN_BASIC"), QStringLiteral("1 = 1"),
                comDias({ { QStringLiteral("CHAVE_TABELA"), chave },
                            { QStringLiteral("NR_PED_ORC_OS"), QStringLiteral("M.NR_PED_ORC_OS || '/' || I") } },
                    { "DATA_EMISSAO", "DATA_FECHAMENTO", "DATA_QUITACAO" }) },
            dias, u);
        teste::Replica_Linhas(
            { QStringLiteral("VEN_PLANO"), QStringLiteral("1 = 1"), { { QStringLiteral("CHAVE_TABELA"), chave } } },
            dias, u);
        teste::Replica_Linhas(
            { QStringLiteral("DUP_REC"), QStringLiteral("1 = 1"),
                comDias({ { QStringLiteral("ORDEM"), QStringLiteral("M.ORDEM + I * 100") },
                            { QStringLiteral("NUMERO_DUPLIC"), QStringLiteral("M.NUMERO_DUPLIC || '/' || I") } },
                    { "DATA_PAGAMENTO" }) },
            dias, u);
        const QString chavePagar = QStringLiteral("M.CHAVE_DUP_PAG + I * 100");
        teste::Replica_Linhas({ QStringLiteral("DUP_PAG"), QStringLiteral("1 = 1"),
                                  comDias({ { QStringLiteral("CHAVE_DUP_PAG"), chavePagar } }, { "DATA_PAGAMENTO" }) },
            dias, u);
        teste::Replica_Linhas({ QStringLiteral("DUP_PAG_TIPO_PGTO"), QStringLiteral("1 = 1"),
                                  { { QStringLiteral("CHAVE_DUP_PAG"), chavePagar } } },
            dias, u);
        teste::Replica_Linhas(
            { QStringLiteral("CAIXA"), QStringLiteral("1 = 1"),
                comDias({ { QStringLiteral("CHAVE_CAIXA"), QStringLiteral("M.CHAVE_CAIXA + I * 100") },
                            { QStringLiteral("CHAVE_VENDA"), QStringLiteral("M.CHAVE_VENDA + I * 100") } },
                    { "DATA" }) },
            dias, u);
        u.commit();
    }
    static ParametrosDemonstrativo parametros(const char* departamento = "LOJA", bool resumido = true)
    {
        ParametrosDemonstrativo p;
        p.resumido = resumido;
        p.inicio = dia(7);
        p.fim = dia(7);
        p.turno = QStringLiteral("01");
        p.departamento = QString::fromUtf8(departamento);
        p.exibicao = ExibicaoCaixa::Caixa;
        return p;
    }
    // "kind|line|description|entry|exit|movement" of each line.
    static QStringList linhas(const DemonstrativoCaixa& d)
    {
        QStringList l;
        for (const LinhaCaixa& x : d.linhas)
            l << QStringList { x.tipoMovimento, x.tipoLinha, x.descricao, x.entrada, x.saida, x.movimento }.join(
                QLatin1Char('|'));
        return l;
    }
};

TEST_F(Demonstrativo, LojaResumidoSecoesEmOrdem)
{
    // The client's name padded to 60.
    const QString kBrancos44(44, QLatin1Char(' '));
    vendasDoDia();
    const DemonstrativoCaixa d = EmitirRelatorioCaixaToDataSet(parametros());
    EXPECT_EQ(linhas(d),
        (QStringList {
            QStringLiteral("ENTRADA|SIMPLES|SALDO ANTERIOR|50,00||"),
            "ENTRADA|SIMPLES|SUPRIMENTO|100,00||",
            "ENTRADA|SIMPLES|Entrada troco|30,00||",
            "|LN_RESUMO|                 [ V E N D A S  P R O D ]|||",
            "VENDA|SIMPLES|VENDAS A VISTA|70,00||",
            "VENDA|SIMPLES|VENDAS CARTÃO DE CRÉDITO|||40,00",
            "|LN_VAZIA||||",
            "TOTAL_PEDIDOS|LN_SUBTOT|Total Pedidos:|||120,00",
            "|LN_VAZIA||||",
            "RECEBIMENTO|SIMPLES|RECEB DOC 001-1 (DIN)    CLI:1 CONSUMIDOR FINAL" + kBrancos44 + "|25,00||",
            "RECEBIMENTO|SIMPLES|RECEB DOC 002-1 (C.CRED) CLI:1 CONSUMIDOR FINAL" + kBrancos44 + "|||30,00",
            "RECEBIMENTO|SIMPLES|RECEB DOC 003-1 (OUTROS) CLI:1 CONSUMIDOR FINAL" + kBrancos44 + "|||15,00",
            "TOTAL_RECEBIMENTOS|LN_SUBTOT|Total de Recebimentos: |||70,00",
            "|LN_VAZIA||||",
            // The description, history included, padded to 60.
            "PAGAMENTO|SIMPLES|PGTO DOC 123 (DIN)    HIST: ALUGUEL                         ||40,00|",
            "PAGAMENTO|SIMPLES|PGTO DOC 124 (CH.PRE)                                       |||70,00",
            "TOTAL_PAGAMENTOS|LN_SUBTOT|Total de Pagamentos: |||110,00",
            "|LN_VAZIA||||",
            "SAIDA|SIMPLES|SANGRIA||10,00|",
        }));
    // Cash sales 70 (60 less 10 of change, and 20), receipt in cash 25; the card and PIX inform only, the
    // post-dated cheque paid to a supplier leaves no money.
    EXPECT_EQ(d.entradas, Decimal(275));
    EXPECT_EQ(d.saidas, Decimal(50));
    EXPECT_EQ(d.saldo(), Decimal(225));
}

TEST_F(Demonstrativo, DetalhadoListaDocumentosAntesDoResumo)
{
    vendasDoDia();
    configurar("EMPRESA-UF", "DF");
    const QStringList l = linhas(EmitirRelatorioCaixaToDataSet(parametros("LOJA", false)));
    const int inicio = static_cast<int>(l.indexOf(QStringLiteral("ENTRADA|SIMPLES|Entrada troco|30,00||"))) + 1;
    EXPECT_EQ(l.mid(inicio, 9),
        (QStringList {
            "|LN_VAZIA||||",
            "PEDIDO|SIMPLES|PED01-1(DIN,CRE) Cli 1 CONSUMIDOR FINAL|||100,00",
            // A single-plan text is padded to the widest single-plan text only.
            "PEDIDO|SIMPLES|PED01-2(DIN) Cli 1 CONSUMIDOR FINAL|||20,00",
            "TOTAL_PEDIDOS|LN_SUBTOT|Total Pedidos:|||120,00",
            "|LN_VAZIA||||",
            "|LN_RESUMO|               [ R E S U M O  V E N D A S ]|||",
            // In the Federal District the change stays in the cash plan's amount.
            "VENDA|SIMPLES|VENDAS A VISTA|80,00||",
            "VENDA|SIMPLES|VENDAS CARTÃO DE CRÉDITO|||40,00",
            "|LN_VAZIA||||",
        }));
}

// A restaurant table opened on the day and still open has booked no money: the statement reads as without it, in its
// order list and in its sales summary, detailed or summarised.
TEST_F(Demonstrativo, MesaAindaAbertaNaoEntraNosPedidosNemNoResumo)
{
    vendasDoDia();
    const QStringList detalhado = linhas(EmitirRelatorioCaixaToDataSet(parametros("LOJA", false)));
    const QStringList resumido = linhas(EmitirRelatorioCaixaToDataSet(parametros()));
    venda(8, "PED", "PED01-8", "01", "200.00", "0", { { 1, "200.00" } });
    executarSql({ "UPDATE VEN_BASIC SET MESA = '09' WHERE CHAVE_TABELA = 8" });
    EXPECT_EQ(linhas(EmitirRelatorioCaixaToDataSet(parametros("LOJA", false))), detalhado);
    EXPECT_EQ(linhas(EmitirRelatorioCaixaToDataSet(parametros())), resumido);
}

TEST_F(Demonstrativo, ExibicaoTesourariaServicosERotulos)
{
    vendasDoDia();
    // Treasury without an operator: no sales, no receipts; the payments, which carry no register day, are
    // counted once, in the LOJA register of shift 01, not here as well.
    QStringList l = linhas(EmitirRelatorioCaixaToDataSet(parametros("TESOURARIA")));
    EXPECT_TRUE(l.filter(QStringLiteral("VENDA")).isEmpty());
    EXPECT_TRUE(l.filter(QStringLiteral("RECEB")).isEmpty());
    EXPECT_TRUE(l.filter(QStringLiteral("PGTO DOC")).isEmpty());

    // "Extra Caixa": only extra-cash movements in the other entries and exits; the opening balance and the
    // supply still listed and counted. A closing print leaves extra-cash out whatever the choice.
    ParametrosDemonstrativo p = parametros();
    p.exibicao = ExibicaoCaixa::ExtraCaixa;
    l = linhas(EmitirRelatorioCaixaToDataSet(p));
    EXPECT_TRUE(l.contains(QStringLiteral("ENTRADA|SIMPLES|TRANSFERENCIA|999,00||")));
    EXPECT_FALSE(l.contains(QStringLiteral("ENTRADA|SIMPLES|Entrada troco|30,00||")));
    EXPECT_TRUE(l.contains(QStringLiteral("ENTRADA|SIMPLES|SUPRIMENTO|100,00||")));
    EXPECT_TRUE(l.contains(QStringLiteral("SAIDA|SIMPLES|PAGTO FORNECEDOR||5,00|")));
    p.exibicao = ExibicaoCaixa::Todos;
    p.emitindoFechamento = true;
    l = linhas(EmitirRelatorioCaixaToDataSet(p));
    EXPECT_TRUE(l.filter(QStringLiteral("TRANSFERENCIA")).isEmpty());
    EXPECT_TRUE(l.filter(QStringLiteral("PAGTO FORNECEDOR")).isEmpty());

    // Service invoices of 300,00 with no order on the 8th: "Total Serviços:" without "Total Vendas:".
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, "
                  "DATA_EMISSAO, TURNO, VENDA, VR_TOTAL_LIQUIDO) VALUES (9, 'NFS', 'NFS01-1', 1, 1, '2024-03-08', "
                  "NULL, 'S', 300)",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_NF_T1C5, SERV_VALOR_LIQ_T1C29, STATUS_T1C44) "
        "VALUES (9, '2024-03-08', 55, 300, 'A')" });
    p = parametros();
    p.inicio = p.fim = dia(8);
    l = linhas(EmitirRelatorioCaixaToDataSet(p));
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL_PEDIDOS|LN_SUBTOT|Total Serviços:|||300,00")));
    EXPECT_TRUE(l.filter(QStringLiteral("Total Vendas:")).isEmpty());

    // Entries 500 and exits 650: the labels and the result.
    DemonstrativoCaixa d;
    d.entradas = Decimal(500);
    d.saidas = Decimal(650);
    EXPECT_EQ(QStringList({ DemonstrativoCaixa::rotulo(d.entradas), DemonstrativoCaixa::rotulo(d.saidas),
                  DemonstrativoCaixa::rotulo(d.sobra()), DemonstrativoCaixa::rotulo(d.falta()) }),
        (QStringList { "500,00", "650,00", "0,00", "150,00" }));
    EXPECT_EQ(d.saldo(), Decimal(-150));
}

// A day's statement reads that day's service invoices, by their RPS day, not every service invoice the branch ever
// had. The history changes nothing in what the statement shows.
TEST_F(Demonstrativo, NotasDeServicoLidasSoAsDoDia)
{
    vendasDoDia();
    venda(10, "OS", "OS01-1", "01", "80.00", "0", { { 1, "80.00" } });
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, "
                  "DATA_EMISSAO, TURNO, VENDA, VR_TOTAL_LIQUIDO) VALUES (9, 'NFS', 'NFS01-1', 1, 1, '2024-03-07', "
                  "'01', 'S', 300)",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_NF_T1C5, SERV_VALOR_LIQ_T1C29, STATUS_T1C44) "
        "VALUES (9, '2024-03-07', 55, 300, 'A')",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VR_LIQ_PECAS, VR_LIQ_SERV) VALUES (9, 1, 1, 0, "
        "300)" });
    const auto demonstrativos = [this] {
        return linhas(EmitirRelatorioCaixaToDataSet(parametros()))
            + linhas(EmitirRelatorioCaixaToDataSet(parametros("LOJA", false)));
    };
    const QStringList doDia = demonstrativos();
    ASSERT_TRUE(doDia.contains(QStringLiteral("TOTAL_PEDIDOS|LN_SUBTOT|Total Serviços:|||300,00")));
    ASSERT_TRUE(doDia.filter(QStringLiteral("OS01-1")).size() == 1);

    // A year of the branch's orders, service orders and service invoices before that day.
    executarSql({ "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE T VARCHAR(3); BEGIN WHILE (I <= 600) DO BEGIN "
                  "T = CASE MOD(I, 3) WHEN 0 THEN 'OS' WHEN 1 THEN 'NFS' ELSE 'PED' END; "
                  "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO, "
                  "DATA_FECHAMENTO, TURNO, VENDA, VR_TOTAL_LIQUIDO) VALUES (1000 + :I, :T, 1, 1, "
                  "DATEADD(-(:I / 2) - 1 DAY TO DATE '2024-03-01'), IIF(:T = 'OS', DATEADD(-(:I / 2) DAY TO DATE "
                  "'2024-03-01'), NULL), '01', 'S', 10); "
                  "IF (T = 'NFS') THEN INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, "
                  "SERV_VALOR_LIQ_T1C29, STATUS_T1C44) VALUES (1000 + :I, DATEADD(-(:I / 2) DAY TO DATE "
                  "'2024-03-01'), 10, 'A'); I = I + 1; END END" });
    const QStringList notas { QStringLiteral("VEN_NFS_T1") };
    const qint64 antes = teste::linhasDaConexao(notas, teste::ContadorDeLinhas::Lidas);
    EXPECT_EQ(demonstrativos(), doDia);
    EXPECT_LT(teste::linhasDaConexao(notas, teste::ContadorDeLinhas::Lidas) - antes, 20);
}

// A service invoice of its own cancelled once its shift had closed: its cancellation marked it so, and its shift still
// counts it as it closed; one cancelled with no mark (its shift open then) left it.
TEST_F(Demonstrativo, NotaDeServicoCanceladaDepoisDoFechamentoContaNoSeuTurno)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, "
                  "DATA_EMISSAO, TURNO, VENDA, CANCELADO, VR_TOTAL_LIQUIDO) VALUES (9, 'NFS', 'NFS01-9', 1, 1, "
                  "'2024-03-07', '01', 'S', 'S', 300)",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_NF_T1C5, SERV_VALOR_LIQ_T1C29, STATUS_T1C44) "
        "VALUES (9, '2024-03-07', 55, 300, 'C')",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VR_LIQ_PECAS, VR_LIQ_SERV) VALUES (9, 1, 1, 0, "
        "300)" });
    const QString servicos = QStringLiteral("VENDA|SIMPLES|SERVIÇOS A VISTA|300,00||");
    EXPECT_FALSE(linhas(EmitirRelatorioCaixaToDataSet(parametros())).contains(servicos));
    executarSql({ "UPDATE VEN_BASIC SET CANCELADO_TURNO_FECHADO = 'S' WHERE CHAVE_TABELA = 9" });
    EXPECT_TRUE(linhas(EmitirRelatorioCaixaToDataSet(parametros())).contains(servicos));
}

// More than a year of days like this one before it (sales with their plan lines, a closed service order, receipts,
// payments, the till's movements): the day's statement, summarised and detailed, and its closing balance read that
// day's rows through their indexes, and show what they showed without the history.
TEST_F(Demonstrativo, UmDiaLidoSoNoSeuDiaComUmAnoAntes)
{
    vendasDoDia();
    venda(10, "OS", "OS01-1", "01", "80.00", "0", { { 1, "80.00" } });
    executarSql({ "UPDATE VEN_BASIC SET DATA_EMISSAO = '2024-03-01' WHERE CHAVE_TABELA = 10" });
    const DiaDeCaixa dia { parametros().inicio, QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    const auto doDia = [&] {
        return linhas(EmitirRelatorioCaixaToDataSet(parametros()))
            + linhas(EmitirRelatorioCaixaToDataSet(parametros("LOJA", false)))
            << DemonstrativoCaixa::rotulo(Saldo_Dia_Caixa(dia));
    };
    const QStringList semHistorico = doDia();
    ASSERT_TRUE(semHistorico.filter(QStringLiteral("OS01-1")).size() == 1);

    copiarDiasAntes(400);
    const QStringList tabelas { QStringLiteral("VEN_BASIC"), QStringLiteral("VEN_PLANO"), QStringLiteral("DUP_REC"),
        QStringLiteral("DUP_PAG"), QStringLiteral("DUP_PAG_TIPO_PGTO"), QStringLiteral("CAIXA") };
    const qint64 antes = teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas);
    EXPECT_EQ(doDia(), semHistorico);
    // The day holds 4 documents with 6 plan lines, 3 receipts, 2 payments and 6 movements, read a few times over.
    EXPECT_LT(teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas) - antes, 300);
    // Nor walks an index holding the branch's whole history beside the day's (no row read, so counted above); the
    // plan list and the accounts are small tables.
    EXPECT_EQ(teste::planosQueLeemOHistorico(teste::planosDaConexao(),
                  { QStringLiteral("PG"), QStringLiteral("T"), QStringLiteral("CONFIG"), QStringLiteral("AB_CAIX") }),
        QStringList());
}

// The indexes' statistics taken on the shop's first day (an index rebuilt then, a restore) and never again, then two
// years of days like it: the day's statement, summarised and detailed with the sale altered in a later shift, and the
// closing of the day read that day's rows, whatever plan those statistics would favour. The rows the statements read
// of a table of the history stay those of a day (a plan led by the plan lines, the accounts or the register's
// movements reads them all: two years hold some 8,000 of them). The one row of RDB$DATABASE gives the keys drawn.
TEST_F(Demonstrativo, DiaEFechamentoLidosSoNoSeuDiaComAsEstatisticasDoPrimeiroDia)
{
    vendasDoDia();
    // Sale 1 altered once its shift closed: the row of its difference, booked in the day's second shift.
    movimentoEm(200001, dia(7), -15, "12.00", "ALTERACAO DA VENDA PED01-1");
    movimento(7, 7, -10, "500.00", "suprimento"); // the day closes with money in the drawer
    executarSql({ "UPDATE CAIXA SET ALTERACAO_VENDA = 'S', CHAVE_VENDA = 1, TURNO = '02' WHERE CHAVE_CAIXA = 200001",
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2024-03-07', '01', 'LOJA', "
        "'A')" });
    const QStringList tabelas { QStringLiteral("VEN_BASIC"), QStringLiteral("VEN_PLANO"), QStringLiteral("DUP_REC"),
        QStringLiteral("DUP_PAG"), QStringLiteral("DUP_PAG_TIPO_PGTO"), QStringLiteral("CAIXA") };
    recalcularEstatisticas(tabelas + QStringList { QStringLiteral("PLANOS_PG"), QStringLiteral("CONTAS") });
    const QStringList semHistorico = linhas(EmitirRelatorioCaixaToDataSet(parametros("LOJA", false)));
    ASSERT_EQ(semHistorico.filter(QStringLiteral("ALTERACAO DA VENDA PED01-1")).size(), 1);
    copiarDiasAntes(730);

    const qint64 antes = teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas);
    EXPECT_FALSE(linhas(EmitirRelatorioCaixaToDataSet(parametros())).isEmpty());
    EXPECT_EQ(linhas(EmitirRelatorioCaixaToDataSet(parametros("LOJA", false))), semHistorico);
    ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(7)), ResultadoFechamento::Fechado);
    // The day holds 3 sales with 4 plan lines, 3 receipts, 2 payments and 8 movements, each read a few times over.
    EXPECT_LT(teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas) - antes, 300);
    EXPECT_EQ(teste::planosQueLeemOHistorico(teste::planosDaConexao(),
                  { QStringLiteral("PG"), QStringLiteral("T"), QStringLiteral("CONFIG"), QStringLiteral("AB_CAIX"),
                      QStringLiteral("DATABASE") }),
        QStringList());
}

} // namespace
} // namespace pellurix
