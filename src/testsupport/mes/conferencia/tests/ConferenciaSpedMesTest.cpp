#include "sped/tests/SpedTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/mes/conferencia/ConferenciasMes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The month's SPED against the month's documents, on the SPED tests' March: the file the writer makes for it
// passes; C190 that miss the note's total, a sale whose authorised XML holds another value, a cancelled note
// written as regular and an E110 that does not add up are named.
namespace pellurix::teste::mes {
namespace {

class ConferenciaSpedMesBanco : public sped::SpedBancoTeste {
protected:
    void SetUp() override
    {
        SpedBancoTeste::SetUp();
        // The two sales with XML authorised under the keys the file names.
        for (const auto& [chave, tabela] : { std::pair(chaveVenda101, 2000000089), std::pair(chaveVenda102, 90) }) {
            const QByteArray sql = QStringLiteral("UPDATE VEN_NF SET STATUS_NF = '100', CHAVE_NFE = '%1' WHERE "
                                                  "CHAVE_TABELA = %2")
                                       .arg(chave)
                                       .arg(tabela)
                                       .toUtf8();
            executarSql({ sql.constData() });
        }
        QFile gabarito(QStringLiteral(MES_GABARITO_SPED));
        ASSERT_TRUE(gabarito.open(QIODevice::ReadOnly));
        conteudo = gabarito.readAll();
    }
    Falhas conferir(const QByteArray& texto, const QString& pastaXml = {})
    {
        const QString caminho = pastaSped.filePath(QStringLiteral("SPED.txt"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        f.close();
        return conferirSpedDoMes(caminho, QDate(2031, 3, 1), QDate(2031, 3, 31), 1, pastaXml);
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

// An authorised note of the sale, its items' discounts (4,00 and 6,00) before the total's.
void gravaXmlConferenciaSped(const QString& pasta, const QString& chave, const char* vNF, const char* vDesc)
{
    QFile f(pasta + QStringLiteral("/") + chave + QStringLiteral("-nfe.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("<nfeProc><NFe><infNFe Id=\"NFe%1\"><det nItem=\"1\"><prod><vDesc>4.00</vDesc></prod></det>"
                           "<det nItem=\"2\"><prod><vDesc>6.00</vDesc></prod></det><total><ICMSTot>"
                           "<vDesc>%3</vDesc><vNF>%2</vNF></ICMSTot></total></infNFe></NFe></nfeProc>")
                .arg(chave, QString::fromLatin1(vNF), QString::fromLatin1(vDesc))
                .toUtf8());
}

// The sales' VL_DOC and VL_DESC are the note's: NF 101 (150,00 after 10,00 of discount).
TEST_F(ConferenciaSpedMesBanco, VendaTemNoVlDocEVlDescOsDoXml)
{
    const struct {
        const char* nome;
        const char* vNF101;
        const char* vDesc101;
        QString falha;
    } casos[] = {
        { "vNF e desconto do total", "150.00", "10.00", {} },
        { "desconto que o XML não tem", "150.00", "0.00",
            t("C100 de saída nº 101 (chave %1): VL_DOC 150.00 e VL_DESC 10.00, o XML autorizado tem vNF 150.00 e "
              "vDesc 0.00")
                .arg(chaveVenda101) },
        { "valor antes do desconto", "160.00", "10.00",
            t("C100 de saída nº 101 (chave %1): VL_DOC 150.00 e VL_DESC 10.00, o XML autorizado tem vNF 160.00 e "
              "vDesc 10.00")
                .arg(chaveVenda101) },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir pastaXml;
        gravaXmlConferenciaSped(pastaXml.path(), chaveVenda101, caso.vNF101, caso.vDesc101);
        gravaXmlConferenciaSped(pastaXml.path(), chaveVenda102, "50.00", "0.00");
        EXPECT_EQ(caso.falha.isEmpty() ? Falhas() : Falhas { caso.falha }, conferir(conteudo, pastaXml.path()));
    }
}

TEST_F(ConferenciaSpedMesBanco, NotaCanceladaComoRegularEApuracaoQueNaoFecha)
{
    executarSql({ "UPDATE VEN_NF SET STATUS_NF = '135' WHERE CHAVE_TABELA = 90" });
    EXPECT_EQ(
        Falhas { t("C100 de saída nº 102 (chave %1): nota cancelada escriturada como regular").arg(chaveVenda102) },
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
