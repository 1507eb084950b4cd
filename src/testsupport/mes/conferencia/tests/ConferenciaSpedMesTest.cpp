/*
 * Runs conferirSpedDoMes on a reference SPED file and on damaged copies of it, against the March
 * 2031 rows of the base fixture. SetUp ties the two sales to the keys the file names and loads the
 * file once into memory. Each check then writes a text to a temporary folder and compares the
 * complaints. A test spoils the file's text, the database rows or the XML folder, and a row
 * changed for one step is put back before the next.
 */
#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "sped/tests/SpedTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/mes/conferencia/ConferenciasMes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// The month's SPED against the month's documents, on the SPED tests' March: the file the writer makes for it
// passes; C190 that miss the note's total, a sale whose authorised XML holds another value, a cancelled note
// written as regular and an E110 that does not add up are named.
namespace pellurix::teste::mes {
namespace {

// Holds the reference text in `conteudo`, which the tests copy before changing, and a temporary
// folder that goes away with the fixture.
class ConferenciaSpedMesBanco : public sped::SpedBancoTeste {
protected:
    void SetUp() override
    {
        SpedBancoTeste::SetUp();
        // The two sales with XML authorised under the keys the file names.
        for (const auto& [chave, tabela] : { std::pair(chaveVenda101, 2000000089), std::pair(chaveVenda102, 90) }) {
            // Without status 100 and the file's own keys, the two sales would not count as
            // authorised notes matching their C100.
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
    // Writes the text over SPED.txt and checks it for branch 1 in March 2031. With no XML folders
    // given, only the file and the database are compared.
    Falhas conferir(const QByteArray& texto, const QStringList& pastasXml = {})
    {
        const QString caminho = pastaSped.filePath(QStringLiteral("SPED.txt"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        // Closed before the check opens the same path, so that buffered bytes are on disk.
        f.close();
        return conferirSpedDoMes(caminho, QDate(2031, 3, 1), QDate(2031, 3, 31), 1, pastasXml);
    }

    QTemporaryDir pastaSped;
    QByteArray conteudo;
};

TEST_F(ConferenciaSpedMesBanco, ArquivoDoMesFechaComOsDocumentos)
{
    EXPECT_EQ(Falhas(), conferir(conteudo));

    // Purchase 5002's C190 without its 5,00 of discount.
    QByteArray semDesconto = conteudo;
    // Only the operation value moves, from 17,00 to 22,00. Base and tax stay (18% of 17,00 is
    // 3,06), so the sum against VL_DOC is the one thing that breaks.
    semDesconto.replace("|C190|000|1102|18,00|17,00|17,00|3,06|", "|C190|000|1102|18,00|22,00|17,00|3,06|");
    EXPECT_EQ(
        Falhas { t("C100 de entrada nº 5002 (chave ): VL_DOC 17.00, os C190 somam 22.00") }, conferir(semDesconto));
}

// A voiding the tax authority accepted in production, as the program keeps it.
void gravaInutilizacaoConferenciaSped(const QString& pasta, int inicial, int final)
{
    // The ASSERT below needs a function returning void, and when it fails it leaves this helper
    // alone, not the test that called it.
    QDir().mkpath(pasta);
    QFile f(pasta + QStringLiteral("/inutilizacao-procInutNFe.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The root is written "ProcInutNFe", which the reader accepts because it ignores case there.
    // The range comes from the request's infInut, status 102 and the receipt date from the
    // answer's; 20 March falls inside the period. In the Id the numbers are padded to nine digits,
    // 201 as 000000201.
    f.write(QStringLiteral("<ProcInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><inutNFe "
                           "versao=\"4.00\"><infInut Id=\"ID52311122233300018155001%1%2\"><tpAmb>1</tpAmb>"
                           "<xServ>INUTILIZAR</xServ><cUF>52</cUF><ano>31</ano><CNPJ>11222333000181</CNPJ><mod>55</mod>"
                           "<serie>1</serie><nNFIni>%3</nNFIni><nNFFin>%4</nNFFin><xJust>NUMERACAO PULADA</xJust>"
                           "</infInut></inutNFe><retInutNFe versao=\"4.00\"><infInut><tpAmb>1</tpAmb><cStat>102</cStat>"
                           "<xMotivo>Inutilizacao de numero homologado</xMotivo><dhRecbto>2031-03-20T10:00:00-03:00"
                           "</dhRecbto></infInut></retInutNFe></ProcInutNFe>")
                .arg(inicial, 9, 10, QLatin1Char('0'))
                .arg(final, 9, 10, QLatin1Char('0'))
                .arg(inicial)
                .arg(final)
                .toUtf8());
}

// Every note the month's XML say were authorised, and every number voided, is in the file with its values.
TEST_F(ConferenciaSpedMesBanco, ArquivoTemCadaNotaEInutilizacaoDosXmlComSeusValores)
{
    const QString pasta = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("NFe"));
    // The exact comparison comes before the voiding is written below, since number 202 would break
    // it.
    EXPECT_EQ(Falhas(), conferir(conteudo, { pasta }));
    // The start of sale 101's C100 up to its two dates, so that the next field is VL_DOC and the
    // replacement cannot touch another record.
    const QString c100de101 = QStringLiteral("|C100|1|0|C907|55|00|1|101|%1|10032031|10032031|").arg(chaveVenda101);
    const struct {
        const char* nome;
        // Takes the text by value, so a case never sees the damage of the one before.
        std::function<QByteArray(QByteArray)> estraga;
        QString falha;
    } casos[] = {
        { "VL_DOC antes do desconto",
            [&](QByteArray a) {
                return a.replace((c100de101 + QStringLiteral("150,00|")).toLatin1(),
                    (c100de101 + QStringLiteral("160,00|")).toLatin1());
            },
            t("NF-e nº 101 (chave %1): VL_DOC 160.00 (XML 150.00)").arg(chaveVenda101) },
        { "nota autorizada fora do arquivo",
            [&](QByteArray a) {
                const qsizetype inicio = a.indexOf(("|C100|1|0|C908|55|00|1|102|"));
                // Removes the whole record with its line end; the 2 is the length of "\r\n".
                return a.remove(inicio, a.indexOf("\r\n", inicio) + 2 - inicio);
            },
            t("NF-e nº 102 (chave %1) autorizada fora do SPED").arg(chaveVenda102) },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // One damaged record may upset other sums too, so the case looks for its text among the
        // complaints instead of comparing the whole list.
        const Falhas falhas = conferir(caso.estraga(conteudo), { pasta });
        EXPECT_TRUE(falhas.contains(caso.falha)) << falhas.join(u'\n').toStdString();
    }
    // The range is 201 to 202 and the text sought names 202, so the check has to go through the
    // range to its last number.
    gravaInutilizacaoConferenciaSped(pasta + QStringLiteral("/Inu"), 201, 202);
    const Falhas falhas = conferir(conteudo, { pasta });
    EXPECT_TRUE(falhas.contains(t("NF-e série 1 nº 202 inutilizada fora do SPED"))) << falhas.join(u'\n').toStdString();
}

TEST_F(ConferenciaSpedMesBanco, NotaCanceladaComoRegularEApuracaoQueNaoFecha)
{
    // Row 90 is sale 102. The file still writes it as a regular document, and that is the only
    // disagreement.
    executarSql({ "UPDATE VEN_NF SET STATUS_NF = '135' WHERE CHAVE_TABELA = 90" });
    EXPECT_EQ(
        Falhas { t("C100 de saída nº 102 (chave %1): nota cancelada escriturada como regular").arg(chaveVenda102) },
        conferir(conteudo));

    // Put back, so that the next complaint comes from the voided number alone.
    executarSql({ "UPDATE VEN_NF SET STATUS_NF = '100' WHERE CHAVE_TABELA = 90" });
    // A number voided in the database that the file lacks.
    executarSql({ "UPDATE VEN_NF SET STATUS_NF = '102' WHERE CHAVE_TABELA = 91" });
    EXPECT_EQ(Falhas { QStringLiteral("número inutilizado 55/1/103 (modelo/série/número) fora do SPED") },
        conferir(conteudo));
    executarSql({ "UPDATE VEN_NF SET STATUS_NF = NULL WHERE CHAVE_TABELA = 91" });
    QByteArray apuracao = conteudo;
    // Debits go from 27,00 to 28,00 while the C190 of the sales still add up to 27,00.
    apuracao.replace("|E110|27,00|", "|E110|28,00|");
    const Falhas falhas = conferir(apuracao);
    EXPECT_TRUE(falhas.contains(t("E110: VL_TOT_DEBITOS 28.00, os C190 de saída somam 27.00")))
        << falhas.join(u'\n').toStdString();
}

} // namespace
} // namespace pellurix::teste::mes
