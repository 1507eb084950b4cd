/*
 * Stores three service notes in the test database and has conferirNFSe compare them with a map of
 * what the municipality authorised (RPS to note number) and with a total of services. The table of
 * cases changes only these two arguments, so its cases share the same rows. The last block adds
 * rows of its own, which would upset the exact lists above it, and so it comes at the end.
 */
#include "testsupport/AmbienteTeste.h"
#include "testsupport/mes/conferencia/ConferenciaNFSe.h"

#include <gtest/gtest.h>

// The NFS-e check on a branch's three notes (RPS 1 to 3 of series 8, 100,00 + 50,00 + 25,50): as the municipality
// remembers them they pass; each planted disagreement is named.
namespace pellurix::teste::mes {
namespace {

class ConferenciaNFSeBanco : public BancoTeste {
protected:
    void SetUp() override
    {
        // A fatal failure in the base only leaves the base's SetUp, so it has to be asked for here
        // before any row is written.
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, ATIVA) VALUES (2, 'OFICINA', 'S')" });
        for (const auto& [chave, rps, valor] : { std::tuple { 701, 1, "100" }, { 702, 2, "50" }, { 703, 3, "25.5" } })
            nfseGuardada(chave, rps, valor);
    }
    // One note takes two rows with the same key: the document in VEN_BASIC and its RPS data in
    // VEN_NFS_T1. The note number is the RPS plus 500, so key 702 holds RPS 2 and number 502.
    void nfseGuardada(int chave, int rps, const char* valor)
    {
        const QString v = QString::fromLatin1(valor);
        // The constData pointers point into temporaries that live until the whole call ends, so
        // the texts have to be built inside the argument list.
        executarSql({ QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, "
                                     "CODIGO_CLIENTE, CODIGO_VENDEDOR, DATA_EMISSAO, STATUS, VR_TOTAL_LIQUIDO, VENDA) "
                                     "VALUES (%1, 'NFS', 'NFS02-%1', 2, 1, 1, '2031-03-04', 'F', %2, 'S')")
                          .arg(chave)
                          .arg(v)
                          .toUtf8()
                          .constData(),
            QStringLiteral("INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, NR_NF_T1C5, "
                           "SERIE_T1C6, STATUS_T1C44, SERV_VALOR_T1C9, SERV_VALOR_LIQ_T1C29, FILIAL_T1C45) VALUES "
                           "(%1, '2031-03-04', %2, %3, 8, 'A', %4, %4, 2)")
                .arg(chave)
                .arg(rps)
                .arg(rps + 500)
                .arg(v)
                .toUtf8()
                .constData() });
    }
    static Falhas conferir(const RpsAutorizados& prefeitura, const char* totalServicos)
    {
        return conferirNFSe(prefeitura, QDate(2031, 3, 1), QDate(2031, 3, 31), 2, Decimal::fromString(
            QString::fromLatin1(totalServicos)));
    }
    // The municipality's memory of the three, numbered from 501 (it writes them with leading zeros).
    const RpsAutorizados autorizadas { { "1", "000000501" }, { "2", "502" }, { "3", "503" } };
};

TEST_F(ConferenciaNFSeBanco, PrefeituraERegistrosConferemEGiroContaOServicoUmaVez)
{
    // The stored 501 must match "000000501": numbers are compared without their leading zeros. The
    // total is 100 + 50 + 25.50 = 175.50.
    EXPECT_EQ(conferir(autorizadas, "175.50"), Falhas());

    // Each case carries one disagreement and expects exactly one text. In the last, 351.00 is
    // twice 175.50, the same services counted in the order and again in the note.
    const struct {
        const char* caso;
        RpsAutorizados prefeitura;
        const char* total;
        QStringList falhas;
    } casos[] = {
        { "autorizada aqui, desconhecida da prefeitura", { { "1", "501" }, { "3", "503" } }, "175.50",
            { QStringLiteral("NFS-e de chave 702 (RPS 2) autorizada aqui e desconhecida da prefeitura") } },
        { "número diferente", { { "1", "501" }, { "2", "512" }, { "3", "503" } }, "175.50",
            { QStringLiteral("NFS-e do RPS 2 guardada com o número 502, a prefeitura deu 512") } },
        { "autorizada pela prefeitura e não guardada", autorizadas + RpsAutorizados { { "4", "504" } }, "175.50",
            { QStringLiteral("RPS 4 autorizado pela prefeitura (NFS-e 504) guardado 0 vez(es) como autorizado") } },
        { "serviço contado na O.S. e na NFS-e", autorizadas, "351.00",
            { QStringLiteral("giro de serviços soma 175.50, as O.S. venderam 351.00 em serviços") } },
    };
    for (const auto& c : casos)
        EXPECT_EQ(conferir(c.prefeitura, c.total), c.falhas) << c.caso;

    // Stored twice and a number skipped.
    nfseGuardada(704, 2, "50");
    // RPS 5 is stored while 4 is not, which leaves the gap "4 a 4".
    nfseGuardada(705, 5, "10");
    // The total follows the two new notes, 175.50 + 50 + 10 = 235.50, so that it adds no complaint
    // of its own.
    const Falhas falhas = conferir(autorizadas + RpsAutorizados { { "5", "505" } }, "235.50");
    EXPECT_TRUE(falhas.contains(QStringLiteral("RPS 2 da série 8 em duas NFS-e"))) << falhas.join('\n').toStdString();
    EXPECT_TRUE(falhas.contains(QStringLiteral("RPS 4 a 4 da série 8 pulados"))) << falhas.join('\n').toStdString();
    EXPECT_TRUE(falhas.contains(
        QStringLiteral("RPS 2 autorizado pela prefeitura (NFS-e 502) guardado 2 vez(es) como autorizado")));
}

} // namespace
} // namespace pellurix::teste::mes
