#include "reports/management/forms/TF_Di_FluxoCaixa.h"
#include "reports/management/forms/tests/ApoioGerenciais.h"
#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/data/Transacao.h"
#include "testsupport/ContadoresDaConexao.h"
#include "testsupport/ReplicaLinhas.h"

#include <QLineEdit>
#include <QPushButton>

namespace pellurix::relatorios::teste {
namespace {

class FluxoCaixaTest : public BaseGerenciais {
protected:
    // Whole units, a half up, as the report stores every value; written here apart from the program.
    static Decimal inteiroFluxo(const Decimal& v) { return (v + d("0.5")).arredondado(0, Arredondamento::Truncar); }
    static QDate mesFluxo(int k) { return QDate(2025, 11, 1).addMonths(k); }
    // The database's sum over months [de, ate] of the start, over `divisor`.
    static Decimal somaMeses(const QByteArray& sql, int de, int ate, QVariantList valores = {})
    {
        valores << mesFluxo(de) << mesFluxo(ate + 1).addDays(-1);
        return somaApart(sql.constData(), valores);
    }
    // An account's money in a window, read apart: the till, the bank less the debits that paid a payable (linked, or
    // of the payable's number, amount and date), the payables paid.
    static constexpr const char* kContaApart
        = "select (select coalesce(sum(VALOR), 0) from CAIXA where NUMERO_CONTA = ? and DATA between ? and ?) + "
          "(select coalesce(sum(M.VALOR), 0) from MOV_BANC M where M.CONTA_PLANO = ? and M.DATA_LCTO between ? and ? "
          "and M.CHAVE_MOV_BANC not in (select coalesce(F.CHAVE_MOV_BANC, 0) from DUP_PAG_TIPO_PGTO F) and not exists "
          "(select 1 from DUP_PAG P where P.NUMERO_DOC = M.NUMERO_DOC and P.VALOR_PAGO = M.VALOR and "
          "P.DATA_PAGAMENTO = M.DATA_LCTO)) + (select coalesce(sum(VALOR_PAGO), 0) from DUP_PAG where CONTA_PLANO = ? "
          "and DATA_PAGAMENTO between ? and ?) from RDB$DATABASE";
    static void confereConta(const LinhaFluxo& l)
    {
        Decimal totalReal;
        Decimal totalPrevisto;
        const auto soma = [&](int de, int ate) {
            const QVariantList janela { mesFluxo(de), mesFluxo(ate + 1).addDays(-1) };
            return somaApart(kContaApart,
                QVariantList { l.ordem } + janela + QVariantList { l.ordem } + janela + QVariantList { l.ordem }
                    + janela);
        };
        for (int k = 0; k < kMesesFluxo; ++k) {
            const Decimal r = soma(k, k);
            const Decimal p = soma(k - 3, k - 1).dividido(Decimal(3), 2, Arredondamento::Truncar);
            EXPECT_EQ(l.realizado[k].value_or(Decimal()), inteiroFluxo(r))
                << l.descricao.toStdString() << " real " << k;
            EXPECT_EQ(l.previsto[k].value_or(Decimal()), inteiroFluxo(p)) << l.descricao.toStdString() << " prev " << k;
            totalReal = inteiroFluxo(totalReal + r);
            totalPrevisto = inteiroFluxo(totalPrevisto + p);
        }
        EXPECT_EQ(l.realizadoTotal, totalReal) << l.descricao.toStdString();
        EXPECT_EQ(l.previstoTotal, totalPrevisto) << l.descricao.toStdString();
    }
    // Each sale once, read apart: a sold order that is not a table still open (no status), or a note or coupon of
    // its own (neither cancelled, nor voided, nor denied, nor cancelled at the authority, nor made from an order,
    // service order or coupon); a closed service order, or an NFS-e of its own.
    static constexpr const char* kVendaApart
        = " from VEN_BASIC B where B.DATA_EMISSAO between ? and ? and coalesce(B.CANCELADO, 'N') <> 'S' and "
          "coalesce(B.VINCULO_DOC, '') not like 'INUTILIZAR-%' and not exists (select 1 from VEN_NF N where "
          "N.CHAVE_TABELA = B.CHAVE_TABELA and N.STATUS_NF in ('102', '110', '135')) and coalesce(B.ORIGEM_TIPO_DOC, "
          "'') not in ('PED', 'OS', 'ECF') and ";
    static inline const QByteArray kProdutosApart = QByteArray("select sum(B.VR_TOTAL_LIQUIDO)") + kVendaApart
        + "((B.TIPO_DOC = 'PED' and B.VENDA = 'S' and B.STATUS is not null) or B.TIPO_DOC in ('NF', 'NFC', 'ECF'))";
    static inline const QByteArray kProdutosPrevistoApart = QByteArray("select sum(B.VR_TOTAL_LIQUIDO) / 3")
        + kVendaApart
        + "((B.TIPO_DOC = 'PED' and B.VENDA = 'S' and B.STATUS is not null) or B.TIPO_DOC in ('NF', 'NFC', 'ECF'))";
    static inline const QByteArray kServicosApart = QByteArray("select sum(B.VR_TOTAL_LIQUIDO)") + kVendaApart
        + "((B.TIPO_DOC = 'OS' and B.VENDA = 'S') or B.TIPO_DOC = 'NFS')";
    static inline const QByteArray kServicosPrevistoApart = QByteArray("select sum(B.VR_TOTAL_LIQUIDO) / 3")
        + kVendaApart + "((B.TIPO_DOC = 'OS' and B.VENDA = 'S') or B.TIPO_DOC = 'NFS')";

    // A line's six cells and its running totals against the sums read apart.
    static void confereLinha(
        const LinhaFluxo& l, const QByteArray& real, const QByteArray& previsto, QVariantList valores = {})
    {
        Decimal totalReal;
        Decimal totalPrevisto;
        for (int k = 0; k < kMesesFluxo; ++k) {
            const Decimal r = somaMeses(real, k, k, valores);
            const Decimal p = somaMeses(previsto, k - 3, k - 1, valores);
            EXPECT_EQ(l.realizado[k], inteiroFluxo(r)) << l.descricao.toStdString() << " real " << k;
            EXPECT_EQ(l.previsto[k], inteiroFluxo(p)) << l.descricao.toStdString() << " prev " << k;
            totalReal = inteiroFluxo(totalReal + r);
            totalPrevisto = inteiroFluxo(totalPrevisto + p);
        }
        EXPECT_EQ(l.realizadoTotal, totalReal) << l.descricao.toStdString();
        EXPECT_EQ(l.previstoTotal, totalPrevisto) << l.descricao.toStdString();
    }
};

TEST_F(FluxoCaixaTest, IntervaloDeSeisMeses)
{
    struct Caso {
        const char* inicial;
        const char* final;
        bool aceito;
        const char* mensagem; // "" with a refusal: the month check's own box
        const char* inicialFinal;
        const char* finalFinal;
    };
    const Caso casos[] = {
        { "11/2025", "04/2026", true, "", "11/2025", "04/2026" },
        { "03/2024", "  /    ", true, "", "03/2024", "08/2024" },
        { "  /    ", "04/2026", true, "", "11/2025", "04/2026" },
        { "11/2024", "05/2025", false, "Intervalo de fluxo (Mês/Ano) inválido.", "11/2024", "05/2025" },
        { "06/2025", "01/2025", false, "Data inicial não pode ser maior que Data final.", "06/2025", "01/2025" },
        { "13/2025", "06/2026", false, "", "13/2025", "06/2026" },
    };
    for (const Caso& c : casos) {
        QString inicial = QString::fromLatin1(c.inicial);
        QString final = QString::fromLatin1(c.final);
        mensagens().limpar();
        if (!c.aceito)
            mensagens().responder(RespOK);
        EXPECT_EQ(Valida_Intervalo_Fluxo(inicial, final), c.aceito) << c.inicial << " " << c.final;
        EXPECT_EQ(inicial, QString::fromLatin1(c.inicialFinal));
        EXPECT_EQ(final, QString::fromLatin1(c.finalFinal));
        ASSERT_EQ(mensagens().registros().size(), c.aceito ? 0 : 1) << c.inicial;
        if (!c.aceito && *c.mensagem) {
            EXPECT_TRUE(mensagens().registros()[0].texto.startsWith(t(c.mensagem)));
            EXPECT_EQ(mensagens().registros()[0].titulo, t("ERRO INTERVALO RELATÓRIO FLUXO DE CAIXA"));
        }
    }
    EXPECT_EQ(Arredonda_Fluxo(d("1234.50")), d("1235"));
    EXPECT_EQ(Arredonda_Fluxo(d("1234.49")), d("1234"));
}

TEST_F(FluxoCaixaTest, CadaMesEhASomaDoBancoArredondada)
{
    const FluxoCaixa f = Monta_Fluxo_Caixa(QStringLiteral("11/2025"));
    EXPECT_EQ(f.titulosMeses(), QStringList({ "11/2025", "12/2025", "01/2026", "02/2026", "03/2026", "04/2026" }));

    ASSERT_EQ(f.vendas.size(), 2);
    confereLinha(f.vendas[0], kProdutosApart, kProdutosPrevistoApart);
    confereLinha(f.vendas[1], kServicosApart, kServicosPrevistoApart);
    EXPECT_EQ(f.vendas[0].realizado[1], d("1235")); // 1234,50
    EXPECT_EQ(f.vendas[1].realizado[2], d("1234")); // 1234,49, a closed service order, with the services only
    EXPECT_EQ(f.vendas[0].realizado[2], d("0"));
    EXPECT_EQ(f.vendas[0].previsto[0], d("100")); // 300 / 3: the order never sold is no sale
    ASSERT_EQ(f.totalVendas.size(), 1);
    for (int k = 0; k < kMesesFluxo; ++k)
        EXPECT_EQ(f.totalVendas[0].realizado[k], *f.vendas[0].realizado[k] + *f.vendas[1].realizado[k]);

    // Accounts with movements in the six months only: 12 moved before them and has no line, nor a forecast.
    ASSERT_EQ(f.receitas.size(), 2);
    EXPECT_EQ(f.receitas[0].descricao, QStringLiteral("ALUGUEL RECEBIDO"));
    EXPECT_EQ(f.receitas[1].descricao, QStringLiteral("VENDAS BALCAO EXTRA"));
    for (const LinhaFluxo& l : f.receitas)
        confereConta(l);
    // Energy (the till's 30 and the bank's 5 in March) and the payable 77 paid in March (its bank debit once).
    ASSERT_EQ(f.despesas.size(), 2);
    for (const LinhaFluxo& l : f.despesas)
        confereConta(l);
    EXPECT_EQ(f.despesas[1].descricao, QStringLiteral("FORNECEDORES"));
    EXPECT_EQ(f.despesas[1].realizado[4], d("20"));

    ASSERT_EQ(f.totalReceitas.size(), 2);
    const LinhaFluxo& receitas = f.totalReceitas[0];
    EXPECT_EQ(receitas.descricao, QStringLiteral("TOTAL RECEITAS"));
    EXPECT_EQ(receitas.previsto[0], d("30")); // account 10's 90,00 of October; not account 12's 33,00
    EXPECT_FALSE(receitas.realizado[1].has_value()); // December: no listed account moved
    EXPECT_EQ(receitas.realizado[4], d("1150")); // March: 60 + 1000 (branch 2) + 40, and 50 in the bank
    Decimal seis;
    for (int k = 0; k < kMesesFluxo; ++k)
        seis += receitas.realizado[k].value_or(Decimal());
    EXPECT_EQ(receitas.realizadoTotal, seis);
    const LinhaFluxo& geral = f.totalReceitas[1];
    EXPECT_EQ(geral.descricao, QStringLiteral("TOTAL VENDAS + RECEITAS"));
    EXPECT_EQ(geral.realizado[1], f.totalVendas[0].realizado[1]);
    EXPECT_EQ(geral.realizadoTotal, f.totalVendas[0].realizadoTotal + receitas.realizadoTotal);
    ASSERT_EQ(f.totalDespesas.size(), 1);
    EXPECT_EQ(f.totalDespesas[0].realizado[2], d("120")); // 120,40 in January
    EXPECT_EQ(f.totalDespesas[0].realizadoTotal, d("175")); // 150 in the till, 5 in the bank, 20 paid
}

// February 2026 holds every case: an order and its NFC-e, a closed service order and its NFS-e, a note of its own, a
// cancelled note and order, two voided numbers, an NFS-e of its own, a quote; a receivable settled by the bank's
// return file and a payable paid by the bank.
TEST_F(FluxoCaixaTest, CadaVendaUmaVezEOBancoEOsPagamentosNoRealizado)
{
    executarSql({
        "insert into CONTAS (CONTA, NOME, TIPO, DESPESA, RECEITA) values (13, 'RECEBIMENTO BOLETOS', 'E', 'N', 'S')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "VR_TOTAL_LIQUIDO, VINCULO_TIPO_DOC, VINCULO_DOC) values (3001, 'PED', 'PED01-3001', 1, '2026-02-03', 'Q', "
        "'S', 100.00, 'NFC', 'NFC01-7')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "VR_TOTAL_LIQUIDO, ORIGEM_TIPO_DOC, ORIGEM_DOC) values (3002, 'NFC', 'NFC01-7-3002', 1, '2026-02-03', 'Q', "
        "'S', 100.00, 'PED', 'PED01-3001')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "VR_TOTAL_LIQUIDO) values (3003, 'OS', 'OS01-3003', 1, '2026-02-04', 'F', 'S', 130.00)",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "VR_TOTAL_LIQUIDO, ORIGEM_TIPO_DOC, ORIGEM_DOC) values (3004, 'NFS', 'NFS01-3004', 1, '2026-02-04', 'F', "
        "'S', 130.00, 'OS', 'OS01-3003')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "VR_TOTAL_LIQUIDO) values (3005, 'NF', 'NF01-5-3005', 1, '2026-02-05', 'F', 'N', 40.00)",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "CANCELADO, VR_TOTAL_LIQUIDO) values (3006, 'NF', 'NF01-6-3006', 1, '2026-02-06', 'F', 'N', 'S', 500.00)",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "CANCELADO, VR_TOTAL_LIQUIDO, VINCULO_DOC, ORIGEM_TIPO_DOC) values (3007, 'NF', 'INUTILIZAR01-9', 1, "
        "'2026-02-06', 'Q', 'S', 'N', 9.00, 'INUTILIZAR-9', 'INF')",
        "insert into VEN_NF (CHAVE_TABELA, STATUS_NF) values (3007, '102')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "CANCELADO, VR_TOTAL_LIQUIDO) values (3008, 'PED', 'PED01-3008', 1, '2026-02-07', 'A', 'N', 'S', 250.00)",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "VR_TOTAL_LIQUIDO) values (3009, 'NFS', 'NFS01-3009', 1, '2026-02-08', 'F', 'S', 30.00)",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "VR_TOTAL_LIQUIDO) values (3010, 'ORC', 'ORC01-3010', 1, '2026-02-08', 'A', 'N', 77.00)",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "VR_TOTAL_LIQUIDO) values (3011, 'NF', 'NF01-11-3011', 1, '2026-02-09', 'F', 'N', 11.00)",
        "insert into VEN_NF (CHAVE_TABELA, STATUS_NF) values (3011, '102')",
        // A restaurant table opened and left open, an NF-e the authority denied, and an NFC-e cancelled at the
        // authority as a contingency's duplicate whose row still says not cancelled: none of them a sale.
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, MESA, VENDA, CANCELADO, "
        "VR_TOTAL_LIQUIDO) values (3013, 'PED', 'PED01-3013', 1, '2026-02-10', '08', 'S', 'N', 200.00)",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "CANCELADO, VR_TOTAL_LIQUIDO) values (3014, 'NF', 'NF01-14-3014', 1, '2026-02-10', 'Q', 'N', 'N', 88.64)",
        "insert into VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA) values (3014, '110', 'S')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "CANCELADO, VR_TOTAL_LIQUIDO) values (3015, 'NFC', 'NFC01-15-3015', 1, '2026-02-10', 'Q', 'S', 'N', 2.50)",
        "insert into VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA) values (3015, '135', 'A')",
        // The last day of February and the first of March, at the edge of a column.
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "VR_TOTAL_LIQUIDO) values (3012, 'NFC', 'NFC01-12-3012', 1, '2026-02-28', 'Q', 'S', 3.00)",
        "insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, NUMERO_DOC, HISTORICO, "
        "DEBITO_CREDITO, VALOR, CONTA_PLANO, SITUACAO) values (6, '1', 1, '2026-02-12', '000123', 'BOLETA "
        "COMPENSADA', 'C', 80.00, 13, 'OK')",
        "insert into DUP_REC (ORDEM, NUMERO_DUPLIC, VALOR, SITUACAO, DATA_PAGAMENTO, VALOR_RECEBIDO, "
        "NUMERO_LCTO_BANC) values (9001, '000123', 80.00, 'Q', '2026-02-12', 80.00, 6)",
        "insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, NUMERO_DOC, HISTORICO, "
        "DEBITO_CREDITO, VALOR, CONTA_PLANO) values (7, '1', 1, '2026-02-15', 'TED9', 'PAGTO FORNECEDOR', 'D', "
        "66.00, 21)",
        "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, FILIAL, DATA_VENCIMENTO, VALOR, CONTA_PLANO, SITUACAO, "
        "DATA_PAGAMENTO, VALOR_PAGO) values (4, '95', 1, '2026-02-15', 66.00, 21, 'Q', '2026-02-15', 66.00)",
        "insert into DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM, TIPO_PAGTO, VALOR_PAGO, CHAVE_MOV_BANC) "
        "values (4, 1, '2', 66.00, 7)",
    });
    const FluxoCaixa f = Monta_Fluxo_Caixa(QStringLiteral("11/2025"));
    confereLinha(f.vendas[0], kProdutosApart, kProdutosPrevistoApart);
    confereLinha(f.vendas[1], kServicosApart, kServicosPrevistoApart);
    // February: the order 100 (not its NFC-e), the note of its own 40, the NFC-e 3 and the order of the 27th 70;
    // the service order 130 (not its NFS-e) and the NFS-e of its own 30.
    EXPECT_EQ(f.vendas[0].realizado[3], d("213"));
    EXPECT_EQ(f.vendas[1].realizado[3], d("160"));
    EXPECT_EQ(f.totalVendas[0].realizado[3], d("373"));
    for (const LinhaFluxo& l : f.receitas)
        confereConta(l);
    for (const LinhaFluxo& l : f.despesas)
        confereConta(l);
    const auto linha = [](const QList<LinhaFluxo>& linhas, const QString& nome) {
        for (const LinhaFluxo& l : linhas)
            if (l.descricao == nome)
                return l;
        return LinhaFluxo {};
    };
    EXPECT_EQ(linha(f.receitas, QStringLiteral("RECEBIMENTO BOLETOS")).realizado[3], d("80"));
    EXPECT_EQ(linha(f.despesas, QStringLiteral("FORNECEDORES")).realizado[3], d("66"));
}

// Six months of every account are read by their dates, and a bank debit's payment by the debit it links: neither a
// movement nor a payment line of the rest of the history is passed over (the accounts are a small table).
TEST_F(FluxoCaixaTest, MesesLidosPelasDatasSemPassarOHistorico)
{
    QStringList planos;
    for (const ConsultaRelatorio& c : Consultas_Fluxo_Caixa(QStringLiteral("11/2025")))
        planos << ::pellurix::teste::planoDoComando(c.sql);
    EXPECT_EQ(::pellurix::teste::planosQueLeemOHistorico(planos, { QStringLiteral("C") }), QStringList());
}

TEST_F(FluxoCaixaTest, TelaPreencheMesesMostraAuditaEExporta)
{
    TF_Di_FluxoCaixa tela;
    EXPECT_EQ(tela.C_DataIni->text(), QStringLiteral("11/2025"));
    EXPECT_EQ(tela.C_DataFin->text(), QStringLiteral("04/2026"));
    tela.C_DataFin->setText(QStringLiteral("05/2026"));
    tela.BtnDataIniClick();
    EXPECT_EQ(tela.C_DataIni->text(), QStringLiteral("12/2025"));
    tela.C_DataIni->setText(QStringLiteral("11/2025"));
    tela.BtnDataFinClick();
    EXPECT_EQ(tela.C_DataFin->text(), QStringLiteral("04/2026"));

    tela.C_DataFin->clear(); // a blank end is the start plus five months
    tela.Visualizar();
    EXPECT_EQ(tela.C_DataFin->text(), QStringLiteral("04/2026"));
    ASSERT_EQ(saidas.size(), 1);
    for (const char* trecho : { "Fluxo de Caixa", "Mês / Ano|11/2025|PREV.|REAL.|12/2025|PREV.|REAL.",
             "04/2026|PREV.|REAL.|TOTAL|PREV.|REAL.|VENDAS DE PRODUTOS|100|1000|", "TOTAL RECEITAS|30|46",
             "TOTAL VENDAS + RECEITAS", "ENERGIA", "TOTAL DESPESAS" })
        EXPECT_TRUE(saidas[0].contains(t(trecho))) << trecho << "\n" << saidas[0].toStdString();
    EXPECT_EQ(auditoriasGerenciais("EMITIU RELATÓRIO FLUXO DE CAIXA"), 1);

    // Seven months: the box, no output and no audit line.
    tela.C_DataIni->setText(QStringLiteral("10/2025"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(t("Intervalo de fluxo (Mês/Ano) inválido.")));
    EXPECT_EQ(saidas.size(), 1);
    EXPECT_EQ(auditoriasGerenciais("EMITIU RELATÓRIO FLUXO DE CAIXA"), 1);

    tela.C_DataIni->setText(QStringLiteral("11/2025"));
    QString anexo;
    tela.enviarEmail = [&](const email::PedidoEmailRelatorio& pedido) { anexo = pedido.arquivo; };
    mensagens().responder(RespNao);
    tela.Exportar(FormatoExportacao::PDF);
    EXPECT_EQ(anexo, arquivoMatriz(QStringLiteral("RelatorioFluxoCaixa.pdf")));
    const QString pdf = textoDoPdf(anexo);
    for (const char* trecho :
        { "Fluxo de Caixa", "01/2026", "VENDAS DE SERVI", "1235", "1234", "TOTAL VENDAS + RECEITAS" })
        EXPECT_TRUE(pdf.contains(t(trecho))) << trecho << "\n" << pdf.toStdString();
    EXPECT_EQ(auditoriasGerenciais("EMITIU RELATÓRIO FLUXO DE CAIXA"), 2);
}

// Years of the same books before the months (copies of them, each moved back a day more than a year and more), with
// the indexes' statistics of when the shop held only these months: the report is the same and reads the same
// months' rows, not the years before them.
TEST_F(FluxoCaixaTest, MesesLidosPelasDatasComAnosAntesEEstatisticasVelhas)
{
    const QStringList tabelas { QStringLiteral("VEN_BASIC"), QStringLiteral("CAIXA"), QStringLiteral("MOV_BANC"),
        QStringLiteral("DUP_PAG") };
    const auto fluxo = [] {
        const FluxoCaixa f = Monta_Fluxo_Caixa(QStringLiteral("11/2025"));
        QStringList linhas;
        for (const QList<LinhaFluxo>* grupo : { &f.vendas, &f.receitas, &f.despesas, &f.totalReceitas })
            for (const LinhaFluxo& l : *grupo)
                linhas << l.descricao + QLatin1Char('|') + l.realizadoTotal.toString() + QLatin1Char('|')
                        + l.previstoTotal.toString();
        return linhas;
    };
    const QStringList semHistorico = fluxo();
    recalcularEstatisticas(tabelas + QStringList { QStringLiteral("CONTAS"), QStringLiteral("VEN_NF") });
    {
        UnidadeDeTrabalho u;
        const QString antes = QStringLiteral("-400 - I");
        ::pellurix::teste::Replica_Linhas(
            { QStringLiteral("VEN_BASIC"), QStringLiteral("1 = 1"),
                { { QStringLiteral("CHAVE_TABELA"), QStringLiteral("M.CHAVE_TABELA + I * 10000") } } },
            400, u, antes);
        for (const auto& [tabela, chave] : { std::pair { "CAIXA", "CHAVE_CAIXA" },
                 std::pair { "MOV_BANC", "CHAVE_MOV_BANC" }, std::pair { "DUP_PAG", "CHAVE_DUP_PAG" } })
            ::pellurix::teste::Replica_Linhas(
                { QString::fromLatin1(tabela), QStringLiteral("1 = 1"),
                    { { QString::fromLatin1(chave), QStringLiteral("M.%1 + I * 100").arg(QLatin1String(chave)) } } },
                400, u, antes);
        u.commit();
    }
    const qint64 lidas = ::pellurix::teste::linhasDaConexao(tabelas, ::pellurix::teste::ContadorDeLinhas::Lidas);
    EXPECT_EQ(fluxo(), semHistorico);
    // The months hold some 30 of these rows, read by a few statements; the years before, some 12,000.
    EXPECT_LT(::pellurix::teste::linhasDaConexao(tabelas, ::pellurix::teste::ContadorDeLinhas::Lidas) - lidas, 200);
}
} // namespace
} // namespace pellurix::relatorios::teste
