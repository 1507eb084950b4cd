#include "sped/tests/SpedTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/mes/conferencia/ConferenciasMes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The month's SPED against the month's documents, on the SPED tests' March: the file the writer makes for it
// passes; C190 that miss the note's total, a cancelled note written as regular and an E110 that does not add up
// are named.
namespace pellurix::teste::mes {
namespace {

class ConferenciaSpedMesBanco : public sped::SpedBancoTeste {
protected:
    void SetUp() override
    {
        SpedBancoTeste::SetUp();
        // The two sales with XML authorised under the keys the file names.
        executarSql({ "UPDATE VEN_NF SET STATUS_NF = '100', CHAVE_NFE = "
                      "'52310311222333000181550010000001011123456789' WHERE CHAVE_TABELA = 2000000089",
            "UPDATE VEN_NF SET STATUS_NF = '100', CHAVE_NFE = '52310311222333000181550010000001021123456789' "
            "WHERE CHAVE_TABELA = 90" });
        QFile gabarito(QStringLiteral(MES_GABARITO_SPED));
        ASSERT_TRUE(gabarito.open(QIODevice::ReadOnly));
        conteudo = gabarito.readAll();
    }
    Falhas conferir(const QByteArray& texto)
    {
        const QString caminho = pastaSped.filePath(QStringLiteral("SPED.txt"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        f.close();
        return conferirSpedDoMes(caminho, QDate(2031, 3, 1), QDate(2031, 3, 31), 1, {});
    }

    QTemporaryDir pastaSped;
    QByteArray conteudo;
};

TEST_F(ConferenciaSpedMesBanco, ArquivoDoMesFechaComOsDocumentos)
{
    EXPECT_EQ(Falhas(), conferir(conteudo));

    // Purchase 5002's C190 without its 5,00 of discount.
    QByteArray semDesconto = conteudo;
    semDesconto.replace("|C190|000|1102|18,00|17,00|17,00|3,06|", "|C190|000|1102|18,00|22,00|17,00|3,06|");
    EXPECT_EQ(
        Falhas { t("C100 de entrada nº 5002 (chave ): VL_DOC 17.00, os C190 somam 22.00") }, conferir(semDesconto));
}

TEST_F(ConferenciaSpedMesBanco, NotaCanceladaComoRegularEApuracaoQueNaoFecha)
{
    executarSql({ "UPDATE VEN_NF SET STATUS_NF = '135' WHERE CHAVE_TABELA = 90" });
    EXPECT_EQ(Falhas { t("C100 de saída nº 102 (chave 52310311222333000181550010000001021123456789): nota cancelada "
                         "escriturada como regular") },
        conferir(conteudo));

    executarSql({ "UPDATE VEN_NF SET STATUS_NF = '100' WHERE CHAVE_TABELA = 90" });
    QByteArray apuracao = conteudo;
    apuracao.replace("|E110|27,00|", "|E110|28,00|");
    const Falhas falhas = conferir(apuracao);
    EXPECT_TRUE(falhas.contains(t("E110: VL_TOT_DEBITOS 28.00, os C190 de saída somam 27.00")))
        << falhas.join(u'\n').toStdString();
}

} // namespace
} // namespace pellurix::teste::mes
