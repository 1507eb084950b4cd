#include "finance/receivables_payables/BaixaDuplicatasMarcadas.h"
#include "finance/receivables_payables/ConsultaDuplicatasReceber.h"
#include "finance/receivables_payables/ContasVencidasCliente.h"
#include "finance/receivables_payables/tests/ReceberTeste.h"
#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/data/Transacao.h"
#include "testsupport/ContadoresDaConexao.h"
#include "testsupport/ReplicaLinhas.h"

namespace pellurix {
namespace {

class JurosEVencidas : public teste::ReceberBase {
protected:
    void TearDown() override
    {
        registrarExibicaoVencidas({});
        ReceberBase::TearDown();
    }
    void vence(int ordem, const char* data)
    {
        QSqlQuery q(banco());
        q.prepare(QStringLiteral("UPDATE DUP_REC SET DATA_VENCIMENTO = ? WHERE ORDEM = ?"));
        q.addBindValue(QString::fromLatin1(data));
        q.addBindValue(ordem);
        ASSERT_TRUE(q.exec());
    }
};

// 100, 200 and 50 due 10, 5 and 0 days ago at 0,33 % a day: 3,30 + 3,30 + 0 and 15 days; a receivable due today
// counts its first day from about 23:53 (the days rounded to two places first).
TEST_F(JurosEVencidas, JurosDiariosPorDiasDeAtraso)
{
    duplicata(1, "J1", "100.00");
    duplicata(2, "J2", "200.00");
    duplicata(3, "J3", "50.00");
    vence(1, "2024-02-26");
    vence(2, "2024-03-02");
    vence(3, "2024-03-07");
    const Decimal taxa = Decimal::fromString(QStringLiteral("0.33"));
    JurosAtraso j = Calcula_Juros_Atraso({ 1, 2, 3 }, taxa, QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
    EXPECT_EQ(j.dias, 15);
    EXPECT_EQ(j.juros, Decimal::fromString(QStringLiteral("6.60")));
    EXPECT_EQ(Calcula_Juros_Atraso({ 3 }, taxa, QDateTime(QDate(2024, 3, 7), QTime(23, 52))).dias, 0);
    j = Calcula_Juros_Atraso({ 3 }, taxa, QDateTime(QDate(2024, 3, 7), QTime(23, 53)));
    EXPECT_EQ(j.dias, 1);
    EXPECT_EQ(j.juros, Decimal::fromString(QStringLiteral("0.17"))); // 0,165 to cents, half up
    EXPECT_EQ(Calcula_Juros_Atraso({ 3 }, taxa, QDateTime(QDate(2024, 3, 6), QTime(12, 0))).dias, 0) << "not yet due";
}

// The client's name: the one typed on the sale when there is one, else the register's name, else its trade name.
TEST_F(JurosEVencidas, NomeDoClienteNaConsulta)
{
    executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, NOME_FANTASIA) VALUES (12, '', 'FANTASIA')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS, VINCULO_DOC) VALUES (80, 'PED', 1, 'A', "
        "'NF 55')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS) VALUES (81, 'PED', 1, 'A')",
        "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE) VALUES (80, 'DIGITADO NA VENDA')",
        "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE) VALUES (81, '  ')" });
    duplicata(1, "N1", "1.00");
    duplicata(2, "N2", "1.00", 12);
    duplicata(3, "N3", "1.00", 10, 80);
    duplicata(4, "N4", "1.00", 12, 81);
    QStringList nomes;
    for (const LinhaDuplicataReceber& l : Consulta_Duplicatas_Receber(Filtro_Padrao_Duplicatas_Receber()))
        nomes << l.numero + QLatin1Char(':') + l.nomeCliente + QLatin1Char(':') + l.vinculoDoc;
    EXPECT_EQ(nomes, QStringList({ "N1:JOAO:", "N2:FANTASIA:", "N3:DIGITADO NA VENDA:NF 55", "N4:FANTASIA:" }));
    FiltroDuplicatasReceber f = Filtro_Padrao_Duplicatas_Receber();
    f.faturado = QLatin1Char('S');
    EXPECT_TRUE(Consulta_Duplicatas_Receber(f).isEmpty());
    f.historico = QStringLiteral("END");
    EXPECT_EQ(Consulta_Duplicatas_Receber(f).size(), 4) << "the history search ignores the invoiced flag";
}

// Over more than a year of receivables, the consultation's first list (due within 30 days either side of today) and
// its list of the settled ones read the receivables of their period through an index, not every one ever written.
TEST_F(JurosEVencidas, ConsultaLeSoAsDuplicatasDoPeriodo)
{
    duplicata(1, "R1", "10.00");
    {
        // One a day back to two years ago, every other one settled the day it fell due.
        UnidadeDeTrabalho u;
        teste::Replica_Linhas(
            { QStringLiteral("DUP_REC"), QStringLiteral("M.ORDEM = 1"),
                { { QStringLiteral("ORDEM"), QStringLiteral("M.ORDEM + I") },
                    { QStringLiteral("NUMERO_DUPLIC"), QStringLiteral("'R' || (1 + I)") },
                    { QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("DATEADD(-I DAY TO M.DATA_VENCIMENTO)") },
                    { QStringLiteral("SITUACAO"), QStringLiteral("IIF(MOD(I, 2) = 0, 'Q', 'A')") },
                    { QStringLiteral("DATA_PAGAMENTO"),
                        QStringLiteral("IIF(MOD(I, 2) = 0, DATEADD(-I DAY TO M.DATA_VENCIMENTO), "
                                       "NULL)") } } },
            730, u);
        u.commit();
    }
    const QStringList duplicatas { QStringLiteral("DUP_REC") };
    const auto lidas = [&duplicatas](const FiltroDuplicatasReceber& f, qsizetype& listadas) {
        const qint64 antes = teste::linhasDaConexao(duplicatas, teste::ContadorDeLinhas::Lidas);
        listadas = Consulta_Duplicatas_Receber(f).size();
        return teste::linhasDaConexao(duplicatas, teste::ContadorDeLinhas::Lidas) - antes;
    };
    qsizetype listadas = 0;
    EXPECT_LE(lidas(Filtro_Padrao_Duplicatas_Receber(), listadas), 40);
    EXPECT_EQ(listadas, 13) << "the open ones of 01/03 and the 24 days before it, down to 06/02";
    FiltroDuplicatasReceber quitadas = Filtro_Padrao_Duplicatas_Receber();
    quitadas.status = FiltroDuplicatasReceber::Status::Quitadas;
    EXPECT_LE(lidas(quitadas, listadas), 40);
    EXPECT_EQ(listadas, 12);
    // Nor walks an index holding the branch's whole history beside the period's (no row read, so counted above).
    EXPECT_EQ(teste::planosQueLeemOHistorico(teste::planosDaConexao(), { QStringLiteral("F"), QStringLiteral("P") }),
        QStringList());
}

// Receivables of sales, the indexes' statistics taken on the shop's first day and never again, then two years of days
// like it (a sale a day to each client in turn, its receivable settled when due): the first list and the settled ones
// read their period's receivables and reach each one's sale and client by key, whatever plan those statistics favour.
TEST_F(JurosEVencidas, ConsultaDoPeriodoComAsEstatisticasDoPrimeiroDia)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS, VINCULO_DOC) VALUES (80, 'PED', 1, "
                  "'A', 'NF 55')",
        "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE) VALUES (80, 'DIGITADO NA VENDA')" });
    duplicata(1, "S1", "10.00", 10, 80);
    duplicata(2, "S2", "20.00", 11);
    const QStringList tabelas { QStringLiteral("DUP_REC"), QStringLiteral("VEN_BASIC"), QStringLiteral("VEN_ORCA"),
        QStringLiteral("CLIENTES") };
    recalcularEstatisticas(tabelas);
    FiltroDuplicatasReceber quitadas = Filtro_Padrao_Duplicatas_Receber();
    quitadas.status = FiltroDuplicatasReceber::Status::Quitadas;
    const auto consultas = [&] {
        QStringList linhas;
        for (const FiltroDuplicatasReceber& f : { Filtro_Padrao_Duplicatas_Receber(), quitadas })
            for (const LinhaDuplicataReceber& l : Consulta_Duplicatas_Receber(f))
                linhas << l.numero + QLatin1Char(':') + l.nomeCliente + QLatin1Char(':') + l.vinculoDoc;
        return linhas;
    };
    const QStringList doPrimeiroDia = consultas();
    ASSERT_EQ(doPrimeiroDia, QStringList({ "S1:DIGITADO NA VENDA:NF 55", "S2:MARIA:" }));
    {
        // Copy I a day before the other, settled the day it fell due, of client 10 + I.
        UnidadeDeTrabalho u;
        const QString chave = QStringLiteral("M.CHAVE_TABELA + I * 100");
        teste::Replica_Linhas({ QStringLiteral("CLIENTES"), QStringLiteral("M.CODIGO_CLIENTE = 11"),
                                  { { QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("1000 + I") } } },
            730, u);
        for (const char* tabela : { "VEN_BASIC", "VEN_ORCA" })
            teste::Replica_Linhas(
                { QString::fromLatin1(tabela), QStringLiteral("1 = 1"), { { QStringLiteral("CHAVE_TABELA"), chave } } },
                730, u, QStringLiteral("-I"));
        const QString menosDias = QStringLiteral("DATEADD(-I DAY TO M.DATA_VENCIMENTO)");
        teste::Replica_Linhas(
            { QStringLiteral("DUP_REC"), QStringLiteral("1 = 1"),
                { { QStringLiteral("ORDEM"), QStringLiteral("M.ORDEM + I * 100") },
                    { QStringLiteral("NUMERO_DUPLIC"), QStringLiteral("M.NUMERO_DUPLIC || '-' || I") },
                    { QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("1000 + I") },
                    { QStringLiteral("CHAVE_TABELA_VENDA"),
                        QStringLiteral("IIF(M.CHAVE_TABELA_VENDA = 0, 0, M.CHAVE_TABELA_VENDA + I * 100)") },
                    { QStringLiteral("DATA_VENCIMENTO"), menosDias },
                    { QStringLiteral("SITUACAO"), QStringLiteral("'Q'") },
                    { QStringLiteral("VALOR_RECEBIDO"), QStringLiteral("M.VALOR") },
                    { QStringLiteral("DATA_PAGAMENTO"), menosDias } } },
            730, u, QStringLiteral("-I"));
        u.commit();
    }
    const qint64 antes = teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas);
    const QStringList comHistorico = consultas();
    // The two open ones and the 2 x 24 settled since 06/02, each with its client and sale: 198 (with the branch's index
    // walked beside the period's, 3,024).
    EXPECT_LT(teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas) - antes, 300);
    EXPECT_EQ(comHistorico.mid(0, 2), doPrimeiroDia);
    EXPECT_EQ(comHistorico.size(), 2 + 2 * 24);
}

// The overdue check before a sale: which clients and documents are looked at, the display's rows and total line,
// and the sale going on only with OK and the right.
TEST_F(JurosEVencidas, AlertaDeDuplicatasVencidas)
{
    executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (12, 'ANA')" });
    configurar("Pedido-AlertaDupRec_Vencidas", "N");
    duplicata(1, "V1", "100.00");
    duplicata(2, "V2", "20.50", 11);
    duplicata(3, "V3", "30.00", 11);
    duplicata(4, "H1", "99.00", 12);
    duplicata(5, "C1", "5.00", 1);
    vence(4, "2024-03-07"); // due today: not overdue
    executarSql({ "UPDATE DUP_REC SET HISTORICO = 'PARCELA 1' WHERE ORDEM = 1" });
    std::optional<ExibicaoVencidas> exibida;
    bool ok = true;
    registrarExibicaoVencidas([&](const ExibicaoVencidas& e) {
        exibida = e;
        return ok;
    });
    const auto valida = [&](const char* cliente, const char* tipo) {
        exibida.reset();
        return Validar_contas_a_receber_do_cliente(QString::fromLatin1(cliente), QString::fromLatin1(tipo));
    };
    EXPECT_TRUE(valida("10", "PED"));
    EXPECT_FALSE(exibida) << "the setting is off";
    configurar("Pedido-AlertaDupRec_Vencidas", "S");
    for (const char* cliente : { "1", "99", "0", "abc", "12" }) {
        EXPECT_TRUE(valida(cliente, "PED")) << cliente;
        EXPECT_FALSE(exibida) << cliente;
    }
    for (const char* tipo : { "ORC", "ECF" }) {
        EXPECT_TRUE(valida("10", tipo));
        EXPECT_FALSE(exibida) << tipo;
    }
    EXPECT_TRUE(valida("10", "PED"));
    ASSERT_TRUE(exibida);
    EXPECT_EQ(exibida->cliente, QStringLiteral("00010 - JOAO"));
    ASSERT_EQ(exibida->linhas.size(), 1);
    EXPECT_EQ(exibida->linhas[0].numero + exibida->linhas[0].historico, QStringLiteral("V1PARCELA 1"));
    EXPECT_EQ(exibida->linhaTotal, QStringLiteral("Total de duplicata vencida.: 100,00"));
    EXPECT_TRUE(valida("11", "OS"));
    EXPECT_EQ(exibida->linhaTotal, QStringLiteral("Total de duplicatas vencidas.: 50,50"));

    ok = false;
    EXPECT_FALSE(valida("11", "PED")) << "Cancel";
    ok = true;
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (5, 'CAIXA', 1, 'N')" });
    sessao().iCodigoUsuario = 5;
    bool autoriza = false;
    JanelasDialogos janelas;
    janelas.autorizacao = [&](const QString&, const QString& acao, const QString&, bool, const Decimal*, int) {
        EXPECT_EQ(acao, QStringLiteral("PED_REC_ATRASO"));
        return autoriza;
    };
    registrarJanelasDialogos(janelas);
    EXPECT_FALSE(valida("11", "PED")) << "the right refused";
    autoriza = true;
    EXPECT_TRUE(valida("11", "PED")) << "authorised by another user";
}

} // namespace
} // namespace pellurix
