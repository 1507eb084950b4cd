#include "testsupport/mes/servicos/EstradaServicos.h"

#include "nfse/tela/tests/TelaNFSePrefeituraTeste.h"
#include "shared/firebird/ConexaoFirebird.h"
#include "shared/firebird/DriverFirebird.h"

#include <QSet>

// A day of the workshop on the NFS-e screen's fixture: each service order saved, closed in cash and billed by an
// NFS-e the municipality double authorised, to the cent.
namespace pellurix::mes {
namespace {

using ::pellurix::teste::valorSql;

class EstradaServicosTest : public nfse::EnvioTelaNFSeTest {
protected:
    void SetUp() override
    {
        EnvioTelaNFSeTest::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "INSERT INTO SERVICOS (CODIGO, DESCRICAO, CODIGO_GRUPO, VALOR, CODIGO_TRIBUTO, ALIQ_ISSQN) "
                      "VALUES (10, 'FORMATACAO DE COMPUTADOR', 1, 120, '01', 5)",
            "INSERT INTO SERVICOS (CODIGO, DESCRICAO, CODIGO_GRUPO, VALOR, CODIGO_TRIBUTO, ALIQ_ISSQN) VALUES (11, "
            "'LIMPEZA INTERNA', 1, 45.55, '01', 5)" });
    }
};

TEST_F(EstradaServicosTest, OrdensDoDiaFechadasComNFSeAutorizadaAoCentavo)
{
    std::mt19937 sorteio(20261210);
    const ResultadoServicos r = Executa_Servicos_Do_Dia(plataforma::hoje(), sorteio, 3);
    ASSERT_EQ(r.falhas.join(QLatin1Char('\n')).toStdString(), "");
    ASSERT_EQ(r.ordens.size(), 3);
    EXPECT_EQ(prefeitura->erros(), QStringList());
    EXPECT_EQ(emissoes(), 3) << "one send per order, none repeated";

    Decimal total, iss;
    QSet<int> rps;
    for (const OrdemComNFSe& o : r.ordens) {
        SCOPED_TRACE(o.numeroOS.toStdString());
        EXPECT_EQ(valorSql(QStringLiteral("select STATUS from VEN_BASIC where CHAVE_TABELA = ?"), { o.chaveOS }),
            QStringLiteral("F"));
        EXPECT_EQ(o.situacao, QStringLiteral("A"));
        EXPECT_GT(o.numeroNFSe, 0);
        EXPECT_FALSE(prefeitura->nfseDoRps(QString::number(o.rps)).isEmpty());
        EXPECT_FALSE(rps.contains(o.rps));
        rps.insert(o.rps);
        EXPECT_EQ(Decimal::fromString(nfse("SERV_VALOR_T1C9", o.chaveNFSe)), o.total);
        EXPECT_TRUE(nfse("SERV_DESCRICAO_T1C10", o.chaveNFSe).startsWith(QStringLiteral("O.S. ") + o.numeroOS));
        // ISS at the branch's 5 %, to the cent.
        EXPECT_EQ(o.valorISS, (o.total * Decimal(5)).dividido(Decimal(100), 2, Arredondamento::MeioParaCima));
        total += o.total;
        iss += o.valorISS;
    }
    EXPECT_EQ(total, r.total);
    EXPECT_EQ(iss, r.iss);
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// Each action of the road (the order's save and close, the NFS-e screen's steps, the note's save and send) reads
// each setting once, and the keys its previous run read in one statement: the settings cost some tens of
// statements per order, not the hundreds of one read per key and per routine.
TEST_F(EstradaServicosTest, ConfiguracoesLidasUmaVezPorAcao)
{
    const firebird::ConexaoFirebird& conexao = *firebird::driverFirebird(banco())->conexao();
    std::mt19937 primeiro(20261210);
    ASSERT_EQ(
        Executa_Servicos_Do_Dia(plataforma::hoje(), primeiro, 1).falhas.join(QLatin1Char('\n')).toStdString(), "");
    const quint64 antes = conexao.comandosPedidos();
    std::mt19937 sorteio(20261211);
    const ResultadoServicos r = Executa_Servicos_Do_Dia(plataforma::hoje(), sorteio, 3);
    ASSERT_EQ(r.falhas.join(QLatin1Char('\n')).toStdString(), "");
    ASSERT_EQ(r.ordens.size(), 3);
    const quint64 porOrdem = (conexao.comandosPedidos() - antes) / 3;
    EXPECT_LE(porOrdem, 200u) << "425 with one statement per key read";
}

} // namespace
} // namespace pellurix::mes
