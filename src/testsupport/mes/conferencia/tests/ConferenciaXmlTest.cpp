#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/eventos/EnvEventoNFe.h"
#include "dfe/nfe/tests/CatalogoNFe.h"
#include "testsupport/Literais.h"
#include "testsupport/mes/conferencia/ConferenciasMes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The fiscal XML of a month's folder: valid signed notes pass, and a tampered signature or a document outside
// the schema is named with its file, also when a valid file sits between two bad ones in one batch.
namespace pellurix::teste::mes {
namespace {

class ConferenciaXml : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (dfe::teste::pastaEsquemas().isEmpty())
            GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
        ASSERT_TRUE(pastaXml.isValid());
        notaAssinada = dfe::nfe::teste::assinar(dfe::nfe::teste::escritoDoCatalogo(0));
        ASSERT_TRUE(notaAssinada.contains(QLatin1String("<Signature")));
    }
    void gravar(const QString& relativo, const QString& conteudo)
    {
        const QString caminho = pastaXml.filePath(relativo);
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo.toUtf8());
    }
    Falhas conferir(int* conferidos = nullptr)
    {
        return conferirXmlsFiscais(pastaXml.path(), dfe::teste::pastaEsquemas(),
            dfe::teste::CertificadosTeste::instancia().arquivo(QStringLiteral("ca.pem")), conferidos);
    }
    // A cancellation of the note as the event service sends it, signed.
    static QString cancelamentoAssinado(const QString& nota)
    {
        const qsizetype id = nota.indexOf(QLatin1String("Id=\"NFe")) + 7;
        dfe::nfe::TEventoNFe envio;
        envio.Versao = QStringLiteral("1.00");
        envio.idLote = 1;
        envio.TimeZoneConf.ModoDeteccao = dfe::TTimeZoneModoDeteccao::tzPCN;
        dfe::nfe::TInfEvento& evento = envio.Evento.New().InfEvento;
        evento.tpEvento = dfe::TdfxTpEvento::teCancelamento;
        evento.chNFe = nota.mid(id, 44);
        evento.nSeqEvento = 1;
        evento.dhEvento = QDateTime(QDate(2024, 5, 3), QTime(9, 0));
        evento.detEvento.nProt = QStringLiteral("135240000000001");
        evento.detEvento.xJust = QStringLiteral("Venda desfeita a pedido do cliente");
        EXPECT_TRUE(envio.GerarXML()) << envio.Gerador.ListaDeAlertas.join(u'\n').toStdString();
        dfe::teste::Assinador ssl;
        return QString::fromUtf8(ssl.Assinar(
            envio.Gerador.ArquivoFormatoXML.toUtf8(), QStringLiteral("evento"), QStringLiteral("infEvento")));
    }
    // A voiding of number 10 of series 1 as the voiding service sends it, signed.
    static QString inutilizacaoAssinada()
    {
        const QString id = QStringLiteral("ID35241122233300018165001000000010000000010");
        const QString xml = QStringLiteral("<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                           "<infInut Id=\"%1\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF>"
                                           "<ano>24</ano><CNPJ>11222333000181</CNPJ><mod>65</mod><serie>1</serie>"
                                           "<nNFIni>10</nNFIni><nNFFin>10</nNFFin><xJust>Numero pulado por queda de "
                                           "energia</xJust></infInut></inutNFe>")
                                .arg(id);
        dfe::teste::Assinador ssl;
        return QString::fromUtf8(ssl.Assinar(xml.toUtf8(), QStringLiteral("inutNFe"), QStringLiteral("infInut")));
    }
    // The signed note with one value changed after signing: still in the schema, its digest no longer matches.
    QString adulterada() const
    {
        QString xml = notaAssinada;
        const qsizetype vnf = xml.indexOf(QLatin1String("<vNF>")) + 5;
        return xml.replace(vnf, 1, xml.at(vnf) == QLatin1Char('9') ? QStringLiteral("1") : QStringLiteral("9"));
    }

    QTemporaryDir pastaXml;
    QString notaAssinada;
};

TEST_F(ConferenciaXml, NotasEventosEInutilizacaoAssinadosPassamEOutrosXmlSaoIgnorados)
{
    gravar(QStringLiteral("dia01/nfce-1.xml"), notaAssinada);
    gravar(
        QStringLiteral("dia02/retorno.xml"), QStringLiteral("<retConsStatServ><cStat>107</cStat></retConsStatServ>"));
    gravar(QStringLiteral("dia03/cancelamento-ped-eve.xml"), cancelamentoAssinado(notaAssinada));
    gravar(QStringLiteral("dia04/faixa-ped-inu.xml"), inutilizacaoAssinada());
    int conferidos = 0;
    EXPECT_EQ(Falhas(), conferir(&conferidos));
    EXPECT_EQ(3, conferidos);
}

TEST_F(ConferenciaXml, AssinaturaAdulteradaEmLoteNomeiaCadaArquivo)
{
    // xmlsec1 stops at a failing file: the files after it are still verified.
    gravar(QStringLiteral("a-adulterada.xml"), adulterada());
    gravar(QStringLiteral("b-valida.xml"), notaAssinada);
    gravar(QStringLiteral("c-adulterada.xml"), adulterada());
    const Falhas falhas = conferir();
    ASSERT_EQ(2, falhas.size()) << falhas.join(u'\n').toStdString();
    EXPECT_TRUE(falhas.at(0).startsWith(t("a-adulterada.xml: assinatura não confere"))) << falhas.at(0).toStdString();
    EXPECT_TRUE(falhas.at(1).startsWith(t("c-adulterada.xml: assinatura não confere"))) << falhas.at(1).toStdString();
}

TEST_F(ConferenciaXml, DocumentoForaDoEsquemaEmCadaSerie)
{
    QString xml = notaAssinada;
    gravar(QStringLiteral("fora.xml"), xml.replace(QLatin1String("<mod>65</mod>"), QLatin1String("<mod>66</mod>")));
    const Falhas falhas = conferir();
    const QString texto = falhas.join(u'\n');
    EXPECT_TRUE(texto.contains(QLatin1String("fora.xml: fora do esquema PL_009_V4/nfe_v4.00.xsd")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("fora.xml: fora do esquema PL_010/nfe_v4.00.xsd"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("mod"))) << texto.toStdString();
}

TEST_F(ConferenciaXml, QueixasDeLotesSimultaneosNaOrdemDosLotes)
{
    // The schema batches of both series and the signature batches run side by side: the complaints still read
    // batch after batch, each batch's files in path order.
    QString xml = notaAssinada;
    gravar(QStringLiteral("a-fora.xml"), xml.replace(QLatin1String("<mod>65</mod>"), QLatin1String("<mod>66</mod>")));
    gravar(QStringLiteral("b-adulterada.xml"), adulterada());
    gravar(QStringLiteral("c-valida.xml"), notaAssinada);
    const Falhas falhas = conferir();
    const QStringList esperadas { t("a-fora.xml: fora do esquema PL_009_V4/nfe_v4.00.xsd"),
        t("a-fora.xml: fora do esquema PL_010/nfe_v4.00.xsd"), t("a-fora.xml: assinatura não confere"),
        t("b-adulterada.xml: assinatura não confere") };
    ASSERT_EQ(esperadas.size(), falhas.size()) << falhas.join(u'\n').toStdString();
    for (qsizetype i = 0; i < esperadas.size(); ++i)
        EXPECT_TRUE(falhas.at(i).startsWith(esperadas.at(i))) << i << ": " << falhas.at(i).toStdString();
}

} // namespace
} // namespace pellurix::teste::mes
