/*
 * Checks the comparison of the database with the list of keys it must have, and the 2024 change of
 * ICMS rates. The tests drop keys or edit settings, call the function and look at its return
 * value, the boxes recorded and the values stored. The fixture swaps the support mail sender for
 * one that keeps each mail in a list. An answer is queued before each call that shows a box.
 */
#include "shared/backup/EstruturaBanco.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"

#include <QSqlError>
#include <QSqlQuery>

namespace pellurix {
namespace {

struct EmailEnviado {
    QString destino, assunto, corpo;
};

class EstruturaBanco : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        definirEnvioEmailSuporte(
            [this](const QString& destino, const QString& assunto, const QString& corpo, const QString&) {
                enviados.push_back({ destino, assunto, corpo });
                return true;
            });
    }
    void TearDown() override
    {
        // The sender set in SetUp captures the fixture, so it must not outlive it, and a date
        // fixed by a test must not reach the next one.
        definirEnvioEmailSuporte({});
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }
    void ddl(const QString& sql)
    {
        // Ends the open transaction first, so the DDL does not meet a table that it still has in
        // use.
        banco().commit();
        QSqlQuery q(banco());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
    QString valor(const QString& sql) { return Consulta_Valor_SQL(sql).toString(); }

    std::vector<EmailEnviado> enviados;
};

TEST_F(EstruturaBanco, AsTabelasDoChequeSaoAs66ComSeus177Pares)
{
    // Order counts as well as totals, since the check reports the first missing key it comes to. A
    // table may be listed with no keys, as AB_CAIX is.
    const auto& tabelas = Tabelas_Estrutura_Banco();
    size_t pares = 0;
    for (const auto& t : tabelas)
        pares += t.restricoes.size();
    EXPECT_EQ(tabelas.size(), 66u);
    EXPECT_EQ(pares, 177u);
    EXPECT_STREQ(tabelas.front().tabela, "AB_CAIX");
    EXPECT_TRUE(tabelas.front().restricoes.empty());
    EXPECT_STREQ(tabelas.back().tabela, "VEN_EXTRAS");
}

TEST_F(EstruturaBanco, BancoNovoPassaSemCaixaNemEmail)
{
    EXPECT_TRUE(Verifica_Estrutura_Banco());
    EXPECT_TRUE(mensagens().registros().isEmpty());
    EXPECT_TRUE(enviados.empty());
}

TEST_F(EstruturaBanco, ChaveEstrangeiraAusenteDizFaltaEAvisaSuporteSoComEndereco)
{
    ddl(QStringLiteral("ALTER TABLE VEN_ITENS DROP CONSTRAINT FK_VENITENS_PRODUTOS"));
    // Without an address nothing is mailed.
    mensagens().responder(RespOK);
    Verifica_Estrutura_Banco();
    ASSERT_EQ(mensagens().registros().size(), 1);
    const auto& caixa = mensagens().registros().last();
    EXPECT_EQ(caixa.tipo, MsgErro);
    const QString arquivo = Nome_Arquivo_Banco_Dados();
    EXPECT_EQ(caixa.titulo, QStringLiteral("ATENÇAO! ERRO NO BANCO DE DADOS (\"") + arquivo + QStringLiteral("\")"));
    // The text uses | as its line break. value() gives an empty string past the end, so a shorter
    // text fails the comparison instead of stopping the program.
    const QStringList linhas = caixa.texto.split(QLatin1Char('|'));
    EXPECT_EQ(linhas.value(0), QStringLiteral("PRIMARY KEY NAO ENCONTRADA."));
    EXPECT_EQ(linhas.value(2),
        QStringLiteral("Nao foi encontrado no banco de dados \"") + arquivo
            + QStringLiteral("\", a foreign key \"FK_VENITENS_PRODUTOS\" da tabela \"VEN_ITENS\" com referencia ao "
                             "campo \"CODIGO_PRODUTO\". "));
    EXPECT_EQ(linhas.size(), 18);
    EXPECT_TRUE(enviados.empty());

    // With the address: the same text goes to it.
    ASSERT_TRUE(ConfigGrava_Filial(QStringLiteral("GERAL-EMAIL_SUPORTE_TECNICO"),
        QStringLiteral("suporte@exemplo.com.br"), QStringLiteral("N"), QStringLiteral("1")));
    // The key is still missing, so the box comes again, now with a mail; one mail in all shows
    // that the first check sent none.
    mensagens().responder(RespOK);
    Verifica_Estrutura_Banco();
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(enviados[0].destino, QStringLiteral("suporte@exemplo.com.br"));
    EXPECT_EQ(enviados[0].assunto, QStringLiteral("MENSAGEM AUTOMÁTICA - SUPORTE-TÉCNICO"));
    EXPECT_EQ(enviados[0].corpo, mensagens().registros().last().texto);
}

TEST_F(EstruturaBanco, DuasAusentesSoAPrimeiraNaOrdemDoChequeEPrimaryKeyPeloNome)
{
    // Three keys are missing but one box appears: the check follows its own list, where DOLAR
    // comes before the other two, and not the order of the drops.
    ddl(QStringLiteral("ALTER TABLE VEN_ITENS DROP CONSTRAINT FK_VENITENS_PRODUTOS"));
    ddl(QStringLiteral("ALTER TABLE DUP_REC_PED DROP CONSTRAINT FK_DUPRECPED_DUPREC"));
    ddl(QStringLiteral("ALTER TABLE DOLAR DROP CONSTRAINT PK_DOLAR"));
    mensagens().responder(RespOK);
    Verifica_Estrutura_Banco();
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(mensagens().registros().last().texto.contains(
        QStringLiteral("a primary key \"PK_DOLAR\" da tabela \"DOLAR\" com referencia ao campo \"CHAVE\"")));
}

TEST_F(EstruturaBanco, NomesPorContencao)
{
    const RestricoesTabela consulta = Le_Restricoes_Tabela(QStringLiteral("CONFIG"));
    // A part of the name is enough, but the field must belong to that same constraint: FILIAL is
    // found under FK_CONFIG_FILIAL and not under PK_CONFIG.
    EXPECT_TRUE(Existe_Restricao_Campo(consulta, QStringLiteral("PK_CONF"), QStringLiteral("CHAVE_CONFIG")));
    EXPECT_TRUE(Existe_Restricao_Campo(consulta, QStringLiteral("FK_CONFIG_FILIAL"), QStringLiteral("FILIAL")));
    EXPECT_FALSE(Existe_Restricao_Campo(consulta, QStringLiteral("PK_CONFIG"), QStringLiteral("FILIAL")));
}

TEST_F(EstruturaBanco, ExisteObjetoBanco)
{
    // The last argument chooses what is looked for: 0 a field of the table, 1 an index of the
    // table, 2 a name without a table. Quotes in a name are taken as part of it, so the last one
    // matches nothing.
    EXPECT_TRUE(Existe_Objeto_Banco(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("VEN_ITENS"), 0));
    EXPECT_FALSE(Existe_Objeto_Banco(QStringLiteral("NAO_HA"), QStringLiteral("VEN_ITENS"), 0));
    EXPECT_TRUE(Existe_Objeto_Banco(QStringLiteral("IX_CONFIG_CHAVE_CONFIG_D"), QStringLiteral("CONFIG"), 1));
    EXPECT_FALSE(Existe_Objeto_Banco(QStringLiteral("IX_CONFIG_CHAVE_CONFIG_D"), QStringLiteral("VEN_ITENS"), 1));
    EXPECT_TRUE(Existe_Objeto_Banco(QStringLiteral("CHAVE_VEN_BASIC"), QString(), 2));
    EXPECT_FALSE(Existe_Objeto_Banco(QStringLiteral("CHAVE_VEN_BASIC' OR 'A'='A"), QString(), 2));
}

TEST_F(EstruturaBanco, Aliquotas2024DfDesde21DeJaneiroUmaVezSpNunca)
{
    // Sets 18 whether or not the row is there, so the steps below start from a known rate.
    executarSql({ "UPDATE OR INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) "
                  "VALUES ('DF', 'DF', 18) MATCHING (UF_ORIGEM, UF_DESTINO)" });
    const auto aliquotaDf = [this] {
        return valor(QStringLiteral("SELECT ALIQ_INTERESTADUAL FROM ALIQ_ICMS_INTERESTADUAIS WHERE UF_ORIGEM = 'DF' "
                                    "AND UF_DESTINO = 'DF'"))
            .toDouble();
    };
    plataforma::fixarRelogio(QDateTime(QDate(2024, 1, 20), QTime(9, 0)));
    EXPECT_FALSE(Atualiza_Aliquotas_ICMS_2024());
    EXPECT_EQ(aliquotaDf(), 18.0);

    plataforma::fixarRelogio(QDateTime(QDate(2024, 1, 21), QTime(9, 0)));
    EXPECT_TRUE(Atualiza_Aliquotas_ICMS_2024());
    EXPECT_EQ(aliquotaDf(), 20.0);
    EXPECT_EQ(Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Manut_Aliq_ICMS_2024_DF"), false),
        QStringLiteral("S"));
    // The flag S is stored by now, so a rate set back to 18 stays. The call still returns true:
    // that does not mean a rate was changed just now.
    executarSql({ "UPDATE ALIQ_ICMS_INTERESTADUAIS SET ALIQ_INTERESTADUAL = 18 WHERE UF_ORIGEM = 'DF'" });
    EXPECT_TRUE(Atualiza_Aliquotas_ICMS_2024());
    EXPECT_EQ(aliquotaDf(), 18.0);

    executarSql({ "UPDATE CONFIG SET CONTEUDO = 'SP' WHERE SECAO_CAMPO = 'EMPRESA-UF'" });
    // Well after the starting day, so false comes from the state, SP, and not from the date.
    plataforma::fixarRelogio(QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
    EXPECT_FALSE(Atualiza_Aliquotas_ICMS_2024());
    EXPECT_EQ(aliquotaDf(), 18.0);
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

TEST_F(EstruturaBanco, Aliquotas2024GoTrocaAproximadoSoQuandoPositivo)
{
    executarSql({ "UPDATE CONFIG SET CONTEUDO = 'GO' WHERE SECAO_CAMPO = 'EMPRESA-UF'" });
    ASSERT_TRUE(
        ConfigGrava(QStringLiteral("GERAL-ALIQ_APROX_TRIB_ESTADUAIS"), QStringLiteral("17,00"), QStringLiteral("N")));
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    EXPECT_FALSE(Atualiza_Aliquotas_ICMS_2024());
    plataforma::fixarRelogio(QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
    EXPECT_TRUE(Atualiza_Aliquotas_ICMS_2024());
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTEUDO FROM CONFIG WHERE SECAO_CAMPO = 'GERAL-ALIQ_APROX_TRIB_ESTADUAIS' "
                                   "AND FILIAL = 1")),
        QStringLiteral("19,00"));

    // With the flag left in place the call would return true and do nothing, so a 0 left as it was
    // would prove nothing. Removing it makes the update run again, and it replaces only a positive
    // rate.
    executarSql({ "UPDATE CONFIG SET CONTEUDO = '0' WHERE SECAO_CAMPO = 'GERAL-ALIQ_APROX_TRIB_ESTADUAIS'",
        "DELETE FROM CONFIG WHERE SECAO_CAMPO = 'MANUT_ALIQ_ICMS_2024_GO'" });
    EXPECT_TRUE(Atualiza_Aliquotas_ICMS_2024());
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTEUDO FROM CONFIG WHERE SECAO_CAMPO = 'GERAL-ALIQ_APROX_TRIB_ESTADUAIS' "
                                   "AND FILIAL = 1")),
        QStringLiteral("0"));
}

} // namespace
} // namespace pellurix
