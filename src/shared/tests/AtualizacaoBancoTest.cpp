#include "shared/atualizacao/AtualizacaoBanco.h"

#include "shared/atualizacao/ComandosPasso.h"
#include "shared/backup/EstruturaBanco.h"
#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AndamentoTarefa.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/tests/estrutura/BancoVersao1.h"
#include "shared/tests/estrutura/DescricaoEstrutura.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ContadoresDaConexao.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <iterator>
#include <map>
#include <tuple>

namespace pellurix {
namespace {

class AtualizacaoBanco : public BancoTeste {
protected:
    QString valor(const QString& sql) { return Consulta_Valor_SQL(sql).toString().trimmed(); }
    int versao() { return Versao_Estrutura_Banco(); }
    // The released step whose file name holds `nome`, applied alone to this database set back to the version before
    // it.
    ResultadoAtualizacao aplicarSoOPasso(const char* nome)
    {
        const auto passo = std::find_if(Passos_Atualizacao().cbegin(), Passos_Atualizacao().cend(),
            [nome](const PassoAtualizacao& p) { return p.arquivo.contains(QLatin1String(nome)); });
        if (passo == Passos_Atualizacao().cend()) {
            ADD_FAILURE() << "passo " << nome << " ausente";
            return {};
        }
        executarSql(
            { QStringLiteral("UPDATE CONFIG SET CONTEUDO = '%1' WHERE SECAO_CAMPO = 'GERAL-VERSAO_ESTRUTURA_BANCO'")
                    .arg(passo->versao - 1)
                    .toUtf8()
                    .constData() });
        return Atualiza_Estrutura({ *passo });
    }
    // Steps numbered after the database's own version.
    std::vector<PassoAtualizacao> passos(std::initializer_list<const char*> textos)
    {
        std::vector<PassoAtualizacao> lista;
        int v = versao();
        for (const char* t : textos) {
            ++v;
            lista.push_back(
                { v, QStringLiteral("%1_teste.sql").arg(v, 4, 10, QLatin1Char('0')), QString::fromUtf8(t) });
        }
        return lista;
    }
};

TEST_F(AtualizacaoBanco, BancoNovoEstaNaVersaoDoProgramaESeusPassosSeLeem)
{
    EXPECT_EQ(versao(), Versao_Estrutura_Programa());
    for (const PassoAtualizacao& p : Passos_Atualizacao())
        EXPECT_NO_THROW(Comandos_Do_Passo(p.sql)) << p.arquivo.toStdString();
    const ResultadoAtualizacao r = Atualiza_Estrutura(Passos_Atualizacao());
    EXPECT_EQ(r.situacao, ResultadoAtualizacao::EmDia);
    EXPECT_EQ(r.aplicados, 0);
}

// A database of version 1 records no version: the first step writes it, with a key past the highest in CONFIG.
// Each step sees what the one before committed: the column one step adds, the next fills; a generator starts
// past the key already stored; CONFIG itself may change while the upgrade holds its lock row.
TEST_F(AtualizacaoBanco, AplicaOsPassosQueFaltamEmOrdemEGravaAVersaoDeCada)
{
    executarSql({ "DELETE FROM CONFIG WHERE SECAO_CAMPO = 'GERAL-VERSAO_ESTRUTURA_BANCO'",
        "DELETE FROM CONFIG WHERE SECAO_CAMPO = 'GERAL-ATUALIZACAO_ESTRUTURA_EM_ANDAMENTO'" });
    ASSERT_EQ(versao(), 1);
    const auto lista = passos({
        "ALTER TABLE FILIAIS ADD TESTE_SIGLA VARCHAR(10) DEFAULT 'X' NOT NULL;\n"
        "ALTER TABLE CONFIG ADD TESTE_ORIGEM VARCHAR(10);",
        "-- fills what the step before added\nUPDATE FILIAIS SET TESTE_SIGLA = 'F' || CODIGO;\n"
        "UPDATE CONFIG SET TESTE_ORIGEM = 'ANTIGA' WHERE SECAO_CAMPO STARTING WITH 'EMPRESA-';",
        "CREATE SEQUENCE GEN_TESTE_FILIAIS;\n"
        "SELECT GEN_ID(GEN_TESTE_FILIAIS, (SELECT COALESCE(MAX(CODIGO), 0) FROM FILIAIS) "
        "- GEN_ID(GEN_TESTE_FILIAIS, 0)) FROM RDB$DATABASE;\n"
        "SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE N INTEGER; BEGIN N = 7; "
        "UPDATE CONFIG SET TESTE_ORIGEM = :N WHERE SECAO_CAMPO = 'EMPRESA-UF'; END^\nSET TERM ; ^",
    });
    std::vector<int> gravadas;
    const ResultadoAtualizacao r = Atualiza_Estrutura(lista, {}, [&](int v) {
        gravadas.push_back(v);
        EXPECT_EQ(versao(), v) << "the version is committed with its step";
    });
    EXPECT_EQ(r.situacao, ResultadoAtualizacao::Atualizada) << r.arquivo.toStdString() << ": " << r.erro.toStdString();
    EXPECT_EQ(r.aplicados, 3);
    EXPECT_FALSE(r.aguardou);
    EXPECT_EQ(gravadas, std::vector<int>({ 2, 3, 4 }));
    EXPECT_EQ(versao(), 4);
    EXPECT_EQ(valor(QStringLiteral("SELECT TESTE_SIGLA FROM FILIAIS WHERE CODIGO = 1")), QStringLiteral("F1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT TESTE_ORIGEM FROM CONFIG WHERE SECAO_CAMPO = 'EMPRESA-UF' AND FILIAL = 1")),
        QStringLiteral("7"));
    EXPECT_EQ(valor(QStringLiteral("SELECT GEN_ID(GEN_TESTE_FILIAIS, 1) FROM RDB$DATABASE")),
        QString::number(valor(QStringLiteral("SELECT MAX(CODIGO) FROM FILIAIS")).toInt() + 1));
    // One row of each, with keys of their own.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE SECAO_CAMPO IN "
                                   "('GERAL-VERSAO_ESTRUTURA_BANCO', 'GERAL-ATUALIZACAO_ESTRUTURA_EM_ANDAMENTO')")),
        QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT CHAVE_CONFIG) FROM CONFIG")), QStringLiteral("0"));

    // Run again: nothing left to do.
    EXPECT_EQ(Atualiza_Estrutura(lista).situacao, ResultadoAtualizacao::EmDia);
}

// A shop whose second branch was registered without its document sequences: the upgrade creates them, and the
// sequences a branch already had keep their values.
// The upgrading workstation's window says which step of how many runs and, statement by statement, how far the
// upgrade is; it is told before each statement runs, and closed at the end.
TEST_F(AtualizacaoBanco, AndamentoDizOPassoEOComandoAntesDeCadaUm)
{
    QStringList vistos;
    definirJanelaAndamento(
        { [&](const QString& texto, int maximo) { vistos << QStringLiteral("%1/%2 %3").arg(0).arg(maximo).arg(texto); },
            [&](const QString& texto, int posicao) { vistos << QStringLiteral("%1 %2").arg(posicao).arg(texto); },
            [&] { vistos << QStringLiteral("fim"); }, {} });
    const std::vector<PassoAtualizacao> p = passos({ "ALTER TABLE FILIAIS ADD TESTE_A INTEGER;\n"
                                                     "ALTER TABLE FILIAIS ADD TESTE_B INTEGER;\n"
                                                     "ALTER TABLE FILIAIS ADD TESTE_C INTEGER;",
        "CREATE SEQUENCE GEN_TESTE_ANDAMENTO;" });
    const int v = p.front().versao;
    const ResultadoAtualizacao r = Atualiza_Estrutura(p);
    definirJanelaAndamento({});
    ASSERT_EQ(r.situacao, ResultadoAtualizacao::Atualizada) << r.erro.toStdString();
    const QString versao = QStringLiteral("Atualizando o banco de dados para a versão %1 (passo %2");
    EXPECT_EQ(vistos,
        (QStringList { QStringLiteral("0/4 ") + versao.arg(v).arg(1) + QStringLiteral(" de 2)"),
            QStringLiteral("0 ") + versao.arg(v).arg(1) + QStringLiteral(" de 2, comando 1 de 3)"),
            QStringLiteral("1 ") + versao.arg(v).arg(1) + QStringLiteral(" de 2, comando 2 de 3)"),
            QStringLiteral("2 ") + versao.arg(v).arg(1) + QStringLiteral(" de 2, comando 3 de 3)"),
            QStringLiteral("3 ") + versao.arg(v + 1).arg(2) + QStringLiteral(" de 2)"),
            QStringLiteral("4 Recalculando as estatísticas dos índices"), QStringLiteral("fim") }));
}

// "Cancelar" in the progress window while a step runs: that step ends whole, the next does not start, the database
// stays at the version committed, its lock is free, and the next start goes on from there.
TEST_F(AtualizacaoBanco, CancelarNaJanelaParaEntrePassos)
{
    const int inicial = versao();
    bool cancelado = false;
    definirJanelaAndamento(
        { [](const QString&, int) {}, [](const QString&, int) {}, [] {}, [&] { return cancelado; } });
    const auto lista = passos({ "ALTER TABLE FILIAIS ADD TESTE_A INTEGER;", "ALTER TABLE FILIAIS ADD TESTE_B INTEGER;",
        "ALTER TABLE FILIAIS ADD TESTE_C INTEGER;" });
    const ResultadoAtualizacao r = Atualiza_Estrutura(lista, {}, [&](int) { cancelado = true; });
    definirJanelaAndamento({});
    EXPECT_EQ(r.situacao, ResultadoAtualizacao::Interrompida);
    EXPECT_EQ(r.aplicados, 1);
    EXPECT_EQ(r.versaoBanco, inicial + 1);
    EXPECT_EQ(versao(), inicial + 1);
    EXPECT_TRUE(Existe_Objeto_Banco(QStringLiteral("TESTE_A"), QStringLiteral("FILIAIS"), 0));
    EXPECT_FALSE(Existe_Objeto_Banco(QStringLiteral("TESTE_B"), QStringLiteral("FILIAIS"), 0));

    const ResultadoAtualizacao depois = Atualiza_Estrutura(lista);
    EXPECT_EQ(depois.situacao, ResultadoAtualizacao::Atualizada);
    EXPECT_EQ(depois.aplicados, 2);
    EXPECT_EQ(versao(), inicial + 3);
}

// A step fills a table whose indexes were made on it empty: after the upgrade each index's selectivity is the one of
// the rows it holds (a quarter for four groups, one in a hundred for the key), not the creation's; a table no step
// touched keeps its own.
TEST_F(AtualizacaoBanco, IndicesDasTabelasQueOsPassosEncheramTemEstatisticaNova)
{
    const auto estatistica = [this](const char* indice) {
        return Consulta_Valor_SQL(QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"),
            { QString::fromLatin1(indice) })
            .toDouble();
    };
    const double outra = estatistica("PK_FILIAIS");
    const std::vector<PassoAtualizacao> p
        = passos({ "CREATE TABLE TESTE_ESTATISTICA (ID INTEGER NOT NULL, GRUPO INTEGER, "
                   "CONSTRAINT PK_TESTE_ESTATISTICA PRIMARY KEY (ID));\n"
                   "CREATE INDEX IX_TESTE_ESTATISTICA_GRUPO ON TESTE_ESTATISTICA (GRUPO);",
            "SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 100) DO BEGIN INSERT INTO "
            "TESTE_ESTATISTICA (ID, GRUPO) VALUES (:I, MOD(:I, 4)); I = I + 1; END END^\nSET TERM ; ^" });
    const ResultadoAtualizacao r = Atualiza_Estrutura(p);
    ASSERT_EQ(r.situacao, ResultadoAtualizacao::Atualizada) << r.erro.toStdString();
    EXPECT_NEAR(estatistica("IX_TESTE_ESTATISTICA_GRUPO"), 0.25, 1e-6);
    EXPECT_NEAR(estatistica("PK_TESTE_ESTATISTICA"), 0.01, 1e-6);
    EXPECT_DOUBLE_EQ(estatistica("PK_FILIAIS"), outra);
}

TEST(ComandosDoPasso, TabelasQueOsComandosMudam)
{
    EXPECT_EQ(
        Tabelas_Dos_Comandos({ QStringLiteral("UPDATE VEN_BASIC B SET B.X = 1 WHERE EXISTS (SELECT 1 FROM CAIXA)"),
            QStringLiteral("insert into dup_rec (ORDEM) select 1 from rdb$database"),
            QStringLiteral("CREATE UNIQUE DESCENDING INDEX IX_A ON \"CAIXA\" (CHAVE_CAIXA)"),
            QStringLiteral("ALTER TABLE VEN_PLANO ADD Y INTEGER"),
            QStringLiteral("UPDATE OR INSERT INTO CONFIG (SECAO_CAMPO) VALUES ('A') MATCHING (SECAO_CAMPO)"),
            QStringLiteral("EXECUTE BLOCK AS BEGIN DELETE FROM AUDITOR; MERGE INTO PRODUTOS P USING X ON 1 = 1 "
                           "WHEN MATCHED THEN DELETE; END"),
            QStringLiteral("CREATE SEQUENCE GEN_X"), QStringLiteral("SELECT * FROM CLIENTES") }),
        (QStringList { QStringLiteral("VEN_BASIC"), QStringLiteral("DUP_REC"), QStringLiteral("CAIXA"),
            QStringLiteral("VEN_PLANO"), QStringLiteral("CONFIG"), QStringLiteral("AUDITOR"),
            QStringLiteral("PRODUTOS") }));
}

TEST_F(AtualizacaoBanco, FilialSemSequenciasGanhaAsSuasNaAtualizacao)
{
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'LOJA 2', 'LOJA 2', 'S')",
        "ALTER SEQUENCE GEN_VEN_BASIC_PED_FILIAL01 RESTART WITH 41",
        "UPDATE CONFIG SET CONTEUDO = '15' WHERE SECAO_CAMPO = 'GERAL-VERSAO_ESTRUTURA_BANCO'" });
    ASSERT_EQ(versao(), 15);
    // The steps up to the one under test: a later one may change a structure this new database already has.
    std::vector<PassoAtualizacao> passos;
    std::copy_if(Passos_Atualizacao().begin(), Passos_Atualizacao().end(), std::back_inserter(passos),
        [](const PassoAtualizacao& passo) { return passo.versao <= 16; });
    const ResultadoAtualizacao r = Atualiza_Estrutura(passos);
    ASSERT_EQ(r.situacao, ResultadoAtualizacao::Atualizada) << r.arquivo.toStdString() << ": " << r.erro.toStdString();
    for (const char* tipo : { "PED", "ORC", "OS", "OSO" })
        EXPECT_EQ(valor(QStringLiteral("SELECT GEN_ID(GEN_VEN_BASIC_%1_FILIAL02, 0) FROM RDB$DATABASE")
                            .arg(QLatin1String(tipo))),
            QStringLiteral("0"))
            << tipo;
    EXPECT_EQ(
        valor(QStringLiteral("SELECT GEN_ID(GEN_VEN_BASIC_PED_FILIAL01, 0) FROM RDB$DATABASE")), QStringLiteral("41"));
}

// The rows the slips, their settlement and the previous NF-e screen need arrive in a database that lacks them; a
// shop's own rows stay.
TEST_F(AtualizacaoBanco, LinhasQueOProgramaUsaChegamSemMudarAsDaLoja)
{
    executarSql({ "DELETE FROM CTA_BAN WHERE CODIGO_BANCO = '237'", "DELETE FROM BANCOS WHERE CODIGO IN ('237', '422')",
        "UPDATE BANCOS SET NOME = 'BB AGENCIA CENTRO' WHERE CODIGO = '001'", "DELETE FROM CONTAS WHERE CONTA = 4",
        "DELETE FROM NAT_OPERACAO WHERE ID IN (1, 2)", "UPDATE NAT_OPERACAO SET DESCRICAO = 'VENDA' WHERE ID = 10" });
    const ResultadoAtualizacao r = aplicarSoOPasso("bancos_dos_boletos");
    ASSERT_EQ(r.situacao, ResultadoAtualizacao::Atualizada) << r.arquivo.toStdString() << ": " << r.erro.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(CODIGO || ' ' || NOME, ', ') FROM (SELECT CODIGO, NOME FROM BANCOS "
                                   "WHERE CODIGO <> '999' ORDER BY CODIGO)")),
        QStringLiteral("001 BB AGENCIA CENTRO, 237 BRADESCO, 422 SAFRA"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NOME || ' ' || TIPO || RECEITA FROM CONTAS WHERE CONTA = 4")),
        QStringLiteral("RECEBIMENTO DE BOLETOS ES"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(ID || ' ' || DESCRICAO, ', ') FROM (SELECT ID, DESCRICAO FROM "
                                   "NAT_OPERACAO WHERE ID IN (1, 2, 10) ORDER BY ID)")),
        QStringLiteral("1 VENDA COM CHEQUE MORADIA, 2 TRANSFERENCIA DE CREDITO DE ICMS, 10 VENDA"));
}

// The interstate rate of every pair of states, as the law fixes it: a new installation ships them, and a database
// whose table the shop kept partly gets the missing pairs, its own rows (a pair and its state's internal rate)
// staying as they were.
TEST_F(AtualizacaoBanco, AliquotasInterestaduaisQueFaltamChegamPelaLei)
{
    // A new installation has them all, and the internal rates the program knows.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ALIQ_ICMS_INTERESTADUAIS WHERE UF_ORIGEM <> UF_DESTINO")),
        QStringLiteral("702"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ALIQ_ICMS_INTERESTADUAIS WHERE UF_ORIGEM = UF_DESTINO")),
        QStringLiteral("11"));
    executarSql({ "DELETE FROM ALIQ_ICMS_INTERESTADUAIS",
        "INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('SP', 'GO', 7)",
        "INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('DF', 'BA', 4)",
        "INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('DF', 'DF', 20)" });
    const ResultadoAtualizacao r = aplicarSoOPasso("aliquotas_interestaduais");
    ASSERT_EQ(r.situacao, ResultadoAtualizacao::Atualizada) << r.arquivo.toStdString() << ": " << r.erro.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ALIQ_ICMS_INTERESTADUAIS WHERE UF_ORIGEM <> UF_DESTINO")),
        QStringLiteral("702"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ALIQ_ICMS_INTERESTADUAIS WHERE UF_ORIGEM = UF_DESTINO")),
        QStringLiteral("1"));
    const auto aliquota = [&](const char* origem, const char* destino) {
        return valor(QStringLiteral("SELECT CAST(ALIQ_INTERESTADUAL AS INTEGER) FROM ALIQ_ICMS_INTERESTADUAIS WHERE "
                                    "UF_ORIGEM = '%1' AND UF_DESTINO = '%2'")
                         .arg(QLatin1String(origem), QLatin1String(destino)));
    };
    EXPECT_EQ(aliquota("DF", "BA"), QStringLiteral("4")); // the shop's, kept
    EXPECT_EQ(aliquota("DF", "DF"), QStringLiteral("20"));
    for (const auto& [origem, destino, lei] : { std::tuple { "SP", "BA", "7" }, std::tuple { "RS", "ES", "7" },
             std::tuple { "MG", "DF", "7" }, std::tuple { "ES", "SP", "12" }, std::tuple { "PR", "SC", "12" },
             std::tuple { "BA", "SP", "12" }, std::tuple { "AM", "AC", "12" } })
        EXPECT_EQ(aliquota(origem, destino), QLatin1String(lei)) << origem << destino;
}

// The internal rate of a state whose law the program knows: a new installation ships it (a sale to a consumer of
// Goiás is stated at 19 %), and a database without it gets it, a state's rate the shop recorded staying its own.
TEST_F(AtualizacaoBanco, AliquotasInternasConhecidasChegamSemTocarAsDaLoja)
{
    const auto internas = [&] {
        return valor(QStringLiteral("SELECT LIST(UF_ORIGEM || ' ' || CAST(ALIQ_INTERESTADUAL AS NUMERIC(5,1)), ', ') "
                                    "FROM (SELECT UF_ORIGEM, ALIQ_INTERESTADUAL FROM ALIQ_ICMS_INTERESTADUAIS WHERE "
                                    "UF_ORIGEM = UF_DESTINO ORDER BY UF_ORIGEM)"));
    };
    const QString daLei = QStringLiteral(
        "BA 20.5, CE 20.0, DF 20.0, GO 19.0, MA 22.0, PB 20.0, PE 20.5, PR 19.5, RJ 20.0, RO 19.5, TO 20.0");
    EXPECT_EQ(internas(), daLei);
    executarSql({ "DELETE FROM ALIQ_ICMS_INTERESTADUAIS WHERE UF_ORIGEM = UF_DESTINO",
        "INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('GO', 'GO', 17)",
        "INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('SP', 'SP', 18)" });
    const ResultadoAtualizacao r = aplicarSoOPasso("aliquotas_internas");
    ASSERT_EQ(r.situacao, ResultadoAtualizacao::Atualizada) << r.arquivo.toStdString() << ": " << r.erro.toStdString();
    EXPECT_EQ(internas(),
        QString(daLei)
            .replace(QStringLiteral("GO 19.0"), QStringLiteral("GO 17.0"))
            .replace(QStringLiteral("RO 19.5"), QStringLiteral("RO 19.5, SP 18.0")));
}

// A step that fails is undone whole, the steps before it stay, and nothing after it runs.
TEST_F(AtualizacaoBanco, PassoQueFalhaVoltaInteiroEParaAli)
{
    const int inicial = versao();
    const auto lista = passos({
        "ALTER TABLE FILIAIS ADD TESTE_A INTEGER;",
        "ALTER TABLE FILIAIS ADD TESTE_B INTEGER;\nINSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1);",
        "ALTER TABLE FILIAIS ADD TESTE_C INTEGER;",
    });
    const ResultadoAtualizacao r = Atualiza_Estrutura(lista);
    EXPECT_EQ(r.situacao, ResultadoAtualizacao::Falhou);
    EXPECT_EQ(r.arquivo, lista[1].arquivo);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("TABELA_QUE_NAO_EXISTE"))) << r.erro.toStdString();
    EXPECT_EQ(r.versaoBanco, inicial + 1);
    EXPECT_EQ(versao(), inicial + 1);
    EXPECT_TRUE(Existe_Objeto_Banco(QStringLiteral("TESTE_A"), QStringLiteral("FILIAIS"), 0));
    EXPECT_FALSE(Existe_Objeto_Banco(QStringLiteral("TESTE_B"), QStringLiteral("FILIAIS"), 0));
    EXPECT_FALSE(Existe_Objeto_Banco(QStringLiteral("TESTE_C"), QStringLiteral("FILIAIS"), 0));
    // The lock went with the failure: the next start tries again and can take it.
    EXPECT_EQ(Atualiza_Estrutura(passos({ "ALTER TABLE FILIAIS ADD TESTE_D INTEGER;" })).situacao,
        ResultadoAtualizacao::Atualizada);
}

// A step file that cannot be read as statements is found before any step runs.
TEST_F(AtualizacaoBanco, PassoMalEscritoNadaAplica)
{
    const int inicial = versao();
    const auto lista
        = passos({ "ALTER TABLE FILIAIS ADD TESTE_A INTEGER;", "UPDATE FILIAIS SET TESTE_A = 1;\nCOMMIT;" });
    const ResultadoAtualizacao r = Atualiza_Estrutura(lista);
    EXPECT_EQ(r.situacao, ResultadoAtualizacao::Falhou);
    EXPECT_EQ(r.arquivo, lista[1].arquivo);
    EXPECT_EQ(versao(), inicial);
    EXPECT_FALSE(Existe_Objeto_Banco(QStringLiteral("TESTE_A"), QStringLiteral("FILIAIS"), 0));
}

// The release the database records follows the program that brought it to its structure: raised (or written when
// missing), never lowered by an older program, which the main window's check then finds older.
TEST_F(AtualizacaoBanco, VersaoDoProgramaGravadaNoBancoSoSobe)
{
    const struct {
        const char* gravada; // nullptr: no row
        const char* programa;
        const char* fica;
    } casos[] = {
        { "10.000.001", "10.017.001", "10.017.001" }, { nullptr, "10.017.001", "10.017.001" },
        { "10.020.001", "10.017.001", "10.020.001" },
        { "10.017.001", "10.017.009", "10.017.001" }, // the last three digits are no other release
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        executarSql({ "DELETE FROM CONFIG WHERE SECAO_CAMPO = 'GERAL-VERSAO_BANCO'" });
        if (c.gravada) {
            ASSERT_TRUE(ConfigGrava(QStringLiteral("GERAL-VERSAO_BANCO"), QString::fromLatin1(c.gravada), QString()));
        }
        versaoPrograma().sVersaoSistema = QString::fromLatin1(c.programa);
        EXPECT_TRUE(Atualiza_Estrutura_Banco());
        EXPECT_EQ(valor(QStringLiteral("SELECT LIST(CONTEUDO) FROM CONFIG WHERE SECAO_CAMPO = 'GERAL-VERSAO_BANCO' "
                                       "AND FILIAL = 1")),
            QString::fromLatin1(c.fica));
    }
}

// An old program meets a database a newer one upgraded: the start stops with both versions named, before the
// key check and before any change.
TEST_F(AtualizacaoBanco, ProgramaMaisAntigoQueOBancoNaoInicia)
{
    const int programa = Versao_Estrutura_Programa();
    const QString maisNova = QString::number(programa + 3);
    QSqlQuery q(banco());
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE CONFIG SET CONTEUDO = '") + maisNova
        + QStringLiteral("' WHERE SECAO_CAMPO = 'GERAL-VERSAO_ESTRUTURA_BANCO'")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Verifica_Estrutura_Banco());
    ASSERT_EQ(mensagens().registros().size(), 1);
    const auto& caixa = mensagens().registros().last();
    EXPECT_EQ(caixa.tipo, MsgErro);
    EXPECT_EQ(caixa.titulo, QStringLiteral("VERSÃO DO BANCO DE DADOS"));
    EXPECT_TRUE(caixa.texto.contains(QStringLiteral("está na versão ") + maisNova)) << caixa.texto.toStdString();
    EXPECT_TRUE(caixa.texto.contains(QStringLiteral("conhece até a versão ") + QString::number(programa)))
        << caixa.texto.toStdString();
    EXPECT_EQ(versao(), programa + 3);
}

// A version that is not a number is no version to upgrade from: the start stops and says what it read.
TEST_F(AtualizacaoBanco, VersaoIlegivelParaOInicio)
{
    executarSql({ "UPDATE CONFIG SET CONTEUDO = 'dois' WHERE SECAO_CAMPO = 'GERAL-VERSAO_ESTRUTURA_BANCO'" });
    mensagens().responder(RespOK);
    EXPECT_FALSE(Verifica_Estrutura_Banco());
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ATUALIZAÇÃO DO BANCO DE DADOS"));
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("\"dois\"")));
}

// A shop's database as the step that first linked deposited cheques left it: two cheques of one number, amount and
// date deposited into accounts 100 and 200 both name the newer credit (cancelling one would remove the other
// account's), and a cheque of its own number names its one credit. The step after it keeps that one link and
// unlinks the two.
// Sales an earlier release cancelled once their shift had closed gave their money back by a row of a later day naming
// them: they get the mark that keeps them in that shift. A row an alteration wrote names its sale too, and marks
// nothing; nor does a cancellation that gave nothing back.
TEST_F(AtualizacaoBanco, VendasCanceladasDepoisDoFechamentoGanhamAMarca)
{
    const auto& todos = Passos_Atualizacao();
    const auto marca = std::find_if(todos.begin(), todos.end(), [](const PassoAtualizacao& x) {
        return x.arquivo.contains(QLatin1String("_marca_das_vendas_canceladas_em_turno_fechado"));
    });
    ASSERT_NE(marca, todos.end());
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, VENDA, CANCELADO) VALUES (1, "
                  "'PED', 'PED01-1', 1, 'N', 'S')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, VENDA, CANCELADO) VALUES (2, 'PED', "
        "'PED01-2', 1, 'N', 'S')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, VENDA, CANCELADO) VALUES (3, 'PED', "
        "'PED01-3', 1, 'N', 'S')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, VENDA, CANCELADO) VALUES (4, 'PED', "
        "'PED01-4', 1, 'S', 'N')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA, CHAVE_VENDA) VALUES (50, '2024-03-08', 1, '02', 'LOJA', -13, 'CANCELAMENTO DA VENDA PED01-1', "
        "30, 'N', 1)",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA, CHAVE_VENDA, ALTERACAO_VENDA) VALUES (51, '2024-03-08', 1, '02', 'LOJA', -13, 'ALTERAÇÃO DA "
        "VENDA PED01-2', 20, 'N', 2, 'S')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA, CHAVE_VENDA, ALTERACAO_VENDA) VALUES (52, '2024-03-08', 1, '02', 'LOJA', -15, 'ALTERAÇÃO DA "
        "VENDA PED01-4', 10, 'N', 4, 'S')" });
    executarSql({ qPrintable(QStringLiteral("UPDATE CONFIG SET CONTEUDO = '%1' WHERE SECAO_CAMPO = "
                                            "'GERAL-VERSAO_ESTRUTURA_BANCO'")
                                 .arg(marca->versao - 1)) });
    const ResultadoAtualizacao r = Atualiza_Estrutura({ *marca });
    ASSERT_EQ(r.situacao, ResultadoAtualizacao::Atualizada) << r.erro.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(CHAVE_TABELA || ':' || COALESCE(CANCELADO_TURNO_FECHADO, '-'), ' ') "
                                   "FROM (SELECT * FROM VEN_BASIC ORDER BY CHAVE_TABELA)")),
        QStringLiteral("1:S 2:- 3:- 4:-"));
}

TEST_F(AtualizacaoBanco, ChequesDeMesmoNumeroDepositadosEmDuasContasPerdemOVinculoIncerto)
{
    const auto passo = [](const char* nome) {
        const auto& todos = Passos_Atualizacao();
        const auto p = std::find_if(todos.begin(), todos.end(),
            [nome](const PassoAtualizacao& x) { return x.arquivo.contains(QLatin1String(nome)); });
        EXPECT_NE(p, todos.end()) << nome;
        return p == todos.end() ? PassoAtualizacao {} : *p;
    };
    const PassoAtualizacao vinculo = passo("_cheques_depositados_e_parcelas_de_cartao_existentes");
    const PassoAtualizacao correcao = passo("_cheques_depositados_credito_sem_duvida");
    ASSERT_GT(correcao.versao, vinculo.versao);
    executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (10, 'JOAO')",
        "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('001', 2, 'BANCO DO BRASIL') MATCHING (CODIGO)",
        "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('100', 2, '001', 0, 0)",
        "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('200', 3, '001', 0, 0)",
        "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, NUMERO_DOC, VALOR, DATA_LCTO, DATA_CAIXA, DEBITO_CREDITO, "
        "TIPO_LANCAMENTO, SALDO) VALUES (10, '100', '000123', 50, '2024-03-05', '2024-03-05', 'C', 'DC', 50)",
        "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, NUMERO_DOC, VALOR, DATA_LCTO, DATA_CAIXA, DEBITO_CREDITO, "
        "TIPO_LANCAMENTO, SALDO) VALUES (11, '200', '000123', 50, '2024-03-05', '2024-03-05', 'C', 'DC', 50)",
        "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, NUMERO_DOC, VALOR, DATA_LCTO, DATA_CAIXA, DEBITO_CREDITO, "
        "TIPO_LANCAMENTO, SALDO) VALUES (12, '100', '000999', 70, '2024-03-05', '2024-03-05', 'C', 'DC', 120)",
        "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, NUMERO_BANCO, NUMERO_CHEQ, VALOR_CHEQ, SITUACAO, BAIXA) "
        "VALUES (1, 10, '001', '000123', 50, 'B', '2024-03-05')",
        "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, NUMERO_BANCO, NUMERO_CHEQ, VALOR_CHEQ, SITUACAO, BAIXA) "
        "VALUES (2, 10, '001', '000123', 50, 'B', '2024-03-05')",
        "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, NUMERO_BANCO, NUMERO_CHEQ, VALOR_CHEQ, SITUACAO, BAIXA) "
        "VALUES (3, 10, '001', '000999', 70, 'B', '2024-03-05')" });
    const QString vinculos = QStringLiteral(
        "SELECT LIST(CHAVE_CHEQ_PRE || ':' || COALESCE(CHAVE_MOV_BANC, '-'), ' ') FROM (SELECT * FROM CHEQ_PRE ORDER "
        "BY CHAVE_CHEQ_PRE)");
    executarSql({ qPrintable(QStringLiteral("UPDATE CONFIG SET CONTEUDO = '%1' WHERE SECAO_CAMPO = "
                                            "'GERAL-VERSAO_ESTRUTURA_BANCO'")
                                 .arg(vinculo.versao - 1)) });
    ASSERT_EQ(Atualiza_Estrutura({ vinculo }).situacao, ResultadoAtualizacao::Atualizada);
    ASSERT_EQ(valor(vinculos), QStringLiteral("1:11 2:11 3:12")) << "both cheques name account 200's credit";
    const ResultadoAtualizacao r = Atualiza_Estrutura({ correcao });
    ASSERT_EQ(r.situacao, ResultadoAtualizacao::Atualizada) << r.erro.toStdString();
    EXPECT_EQ(valor(vinculos), QStringLiteral("1:- 2:- 3:12"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC")), QStringLiteral("3")) << "no credit touched";
}

// A database of version 1 (the frozen copy of db/ as it stood then) plus every step is the database a new
// installation gets from db/ today.
class BancoVersao1 : public BancoTeste {
protected:
    // The statements of the step, planned on the database as the step finds it, whose subqueries (run once a row)
    // walk an index in its order filtered by another index ("ORDER IX_... INDEX (...)"): the step's file, the
    // statement and its plan.
    static QStringList caminhadasDoPasso(const PassoAtualizacao& passo)
    {
        static const QRegularExpression kDados(
            QStringLiteral("^\\s*(UPDATE|INSERT|MERGE|DELETE|SELECT)\\b"), QRegularExpression::CaseInsensitiveOption);
        QStringList achadas;
        for (const QString& comando : Comandos_Do_Passo(passo.sql)) {
            if (!kDados.match(comando).hasMatch())
                continue;
            QString plano;
            try {
                plano = teste::planoDoComando(comando);
            } catch (const std::exception&) {
                continue; // it names what an earlier statement of the step creates (a generator): planned then
            }
            QStringList planos = plano.split(QStringLiteral("PLAN "), Qt::SkipEmptyParts);
            if (!planos.isEmpty())
                planos.removeLast(); // the statement's own, run once
            for (const QString& sub : std::as_const(planos))
                if (sub.contains(QStringLiteral(" ORDER ")) && sub.contains(QStringLiteral("INDEX (")))
                    achadas << passo.arquivo + QStringLiteral(": ") + comando.simplified().left(120)
                            + QStringLiteral(" | PLAN ") + sub.simplified();
        }
        return achadas;
    }

    void criar(const QString& arquivo) { ASSERT_EQ(teste::Cria_Banco_Versao_1(arquivo, pasta()).toStdString(), ""); }
    void abrir(const QString& arquivo)
    {
        escreverConfigIB({ QStringLiteral("Database=") + arquivo, QStringLiteral("User_Name=SYSDBA") });
        ASSERT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database"), false)) << arquivo.toStdString();
    }
};

TEST_F(BancoVersao1, MaisTodosOsPassosIgualAoBancoNovo)
{
    const QString antigo = pasta(QStringLiteral("VERSAO1.FDB"));
    ASSERT_NO_FATAL_FAILURE(criar(antigo));
    ASSERT_NO_FATAL_FAILURE(abrir(antigo));
    ASSERT_EQ(Versao_Estrutura_Banco(), 1);
    const ResultadoAtualizacao r = Atualiza_Estrutura(Passos_Atualizacao());
    ASSERT_NE(r.situacao, ResultadoAtualizacao::Falhou) << r.arquivo.toStdString() << ": " << r.erro.toStdString();
    EXPECT_EQ(Versao_Estrutura_Banco(), Versao_Estrutura_Programa());
    const QStringList atualizado = Descreve_Estrutura(banco());

    ASSERT_NO_FATAL_FAILURE(abrir(caminhoBanco()));
    const QStringList novo = Descreve_Estrutura(banco());
    ASSERT_GT(novo.size(), 1000);
    EXPECT_TRUE(atualizado == novo) << "atualizado x novo:\n" << Diferencas_Estrutura(atualizado, novo).toStdString();

    // The comparison sees a change of one column's type, a default and an index.
    QSqlQuery q(banco());
    for (const char* ddl : { "ALTER TABLE CONFIG ALTER CONTEUDO TYPE VARCHAR(1001)",
             "ALTER TABLE FILIAIS ALTER ATIVA SET DEFAULT 'N'", "CREATE INDEX IX_TESTE ON FILIAIS (NOME)" })
        ASSERT_TRUE(q.exec(QString::fromLatin1(ddl))) << q.lastError().text().toStdString();
    const QStringList alterado = Descreve_Estrutura(banco());
    const QString diferencas = Diferencas_Estrutura(novo, alterado);
    EXPECT_EQ(diferencas.count(QStringLiteral("\n  ")), 2 + 3) << diferencas.toStdString();
}

// A database an earlier version started gets its stock ledger's opening: one row per product's and sub-product's
// column that is not zero, each equal to it, and the first key of each kind of document its ledger holds (the ones
// saved before moved stock it never saw).
TEST_F(BancoVersao1, AberturaDoRazaoIgualAsColunas)
{
    const QString antigo = pasta(QStringLiteral("ABERTURA.FDB"));
    ASSERT_NO_FATAL_FAILURE(criar(antigo));
    ASSERT_NO_FATAL_FAILURE(abrir(antigo));
    teste::Povoa_Tabelas_Dos_Passos(3);
    const ResultadoAtualizacao r = Atualiza_Estrutura(Passos_Atualizacao());
    ASSERT_NE(r.situacao, ResultadoAtualizacao::Falhou) << r.arquivo.toStdString() << ": " << r.erro.toStdString();
    const auto linhas = [](const char* sql) {
        QStringList r;
        QSqlQuery q = Executa_Select(QString::fromLatin1(sql));
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << q.value(i).toString().trimmed();
            r << campos.join(QLatin1Char(' '));
        }
        return r.join(QLatin1String(", ")).toStdString();
    };
    // The two products the earlier version's installation brought, and the three of each the rows above added.
    EXPECT_EQ(linhas("SELECT TABELA, CODIGO, FILIAL, QTDE_ESTOQUE, MOTIVO FROM MOV_ESTOQUE ORDER BY TABELA, CODIGO, "
                     "FILIAL"),
        "PRODUTOS 000000002.75 1 120 ABERTURA, PRODUTOS 000000003.52 1 40 ABERTURA, PRODUTOS Q1 1 10 ABERTURA, "
        "PRODUTOS Q1 3 2.5 ABERTURA, PRODUTOS Q2 1 10 ABERTURA, PRODUTOS Q2 3 2.5 ABERTURA, PRODUTOS Q3 1 10 "
        "ABERTURA, PRODUTOS Q3 3 2.5 ABERTURA, SUB_PRODUTO S1 1 3 ABERTURA, SUB_PRODUTO S2 1 3 ABERTURA, SUB_PRODUTO "
        "S3 1 3 ABERTURA");
    EXPECT_EQ(linhas("SELECT TIPO_DOC, PRIMEIRA_CHAVE FROM MOV_ESTOQUE_INICIO ORDER BY TIPO_DOC"),
        "AJU 2, COM 4, TRC 4, TRF 4, VEN 4");
}

// Every step reads the tables it works on by their indexes, or once through: with four times the rows of each table
// it reads at most about four times as many and fetches about four times the pages (a step that looks each row up
// against every other does sixteen times the work, and a shop with years of data waits at its first start for
// minutes). Nor does a statement look a row's match up walking one index from its top filtered by another (the
// walk reads no row it passes over, so no count of rows shows it): its plan says so.
TEST_F(BancoVersao1, CadaPassoLeNaProporcaoDasLinhas)
{
    struct Trabalho {
        qint64 linhas = 0;
        qint64 paginas = 0;
    };
    const int tamanhos[] = { 300, 1200 };
    std::map<int, Trabalho> trabalho[2];
    QStringList caminhadas;
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(tamanhos[k]);
        const QString arquivo = pasta(QStringLiteral("LINHAS%1.FDB").arg(tamanhos[k]));
        ASSERT_NO_FATAL_FAILURE(criar(arquivo));
        ASSERT_NO_FATAL_FAILURE(abrir(arquivo));
        const QStringList tabelas = teste::Povoa_Tabelas_Dos_Passos(tamanhos[k]);
        const auto agora = [&tabelas] {
            return Trabalho { teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas),
                teste::paginasDaConexao() };
        };
        for (const PassoAtualizacao& passo : Passos_Atualizacao()) {
            if (k == 0)
                caminhadas += caminhadasDoPasso(passo);
            const Trabalho antes = agora();
            const ResultadoAtualizacao r = Atualiza_Estrutura({ passo });
            ASSERT_EQ(r.situacao, ResultadoAtualizacao::Atualizada)
                << r.arquivo.toStdString() << ": " << r.erro.toStdString();
            const Trabalho depois = agora();
            trabalho[k][passo.versao] = { depois.linhas - antes.linhas, depois.paginas - antes.paginas };
        }
    }
    EXPECT_TRUE(caminhadas.isEmpty()) << caminhadas.join(QLatin1Char('\n')).toStdString();
    for (const auto& [versao, pequeno] : trabalho[0]) {
        const Trabalho& grande = trabalho[1][versao];
        EXPECT_LE(grande.linhas, 5 * pequeno.linhas + 100)
            << "passo " << versao << ": " << pequeno.linhas << " linhas lidas com " << tamanhos[0] << ", "
            << grande.linhas << " com " << tamanhos[1];
        // A step's fixed work (its catalogue, a new index's pages) is part of both.
        EXPECT_LE(grande.paginas, 6 * pequeno.paginas + 2000)
            << "passo " << versao << ": " << pequeno.paginas << " páginas com " << tamanhos[0] << ", " << grande.paginas
            << " com " << tamanhos[1];
    }
}

} // namespace
} // namespace pellurix
