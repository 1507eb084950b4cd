#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/printing/DANFeReport.h"
#include "dfe/printing/ui/tests/FerramentasPDF.h"
#include "nfe/emission/EnviaNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/emission/PassosNFe.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/impressao/ui/ImpressaoRelatorios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

// The road of a saved NF to the tax-authority double: authorised, stored with its protocol, its file valid
// against the processed-NF-e schema and its signature verified, the order settled, the DANFE printed.
namespace pellurix::nfe::teste {
namespace {

using dfe::teste::CertificadosTeste;

QString colunaNF(qint64 chave, const char* coluna)
{
    return Consulta_Valor_SQL(
        QStringLiteral("select %1 from VEN_NF where CHAVE_TABELA = ?").arg(QLatin1String(coluna)), { chave })
        .toString()
        .trimmed();
}

class EnvioNFe : public EnvioNFeTeste {
protected:
    NFTeste nfComItens()
    {
        NFTeste nf;
        ItemTeste a;
        a.unitario = d("25.00");
        a.qtde = Decimal(3);
        a.liquido = d("69.37");
        a.aliquotaICMS = Decimal(18);
        ItemTeste b;
        b.produto = QStringLiteral("P2");
        b.unitario = d("10.99");
        b.aliquotaICMS = Decimal(18);
        nf.itens = { a, b };
        nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("SP");
        nf.nf[QStringLiteral("CIDADE_CLI")] = QStringLiteral("SAO PAULO");
        nf.nf[QStringLiteral("CODIGO_CIDADE")] = QStringLiteral("3550308");
        nf.nf[QStringLiteral("PEDIDO_RECUPERADO")] = 900;
        return nf;
    }
    // The NF of two items, taken over from no order, saved and sent through the whole chain: its authorised file.
    QString enviada(const std::function<void(NFTeste&)>& ajustar = {})
    {
        nfEnviada = nfComItens();
        nfEnviada.nf.remove(QStringLiteral("PEDIDO_RECUPERADO"));
        if (ajustar)
            ajustar(nfEnviada);
        gravar(nfEnviada);
        PassosEmissaoNFe passos;
        passos.dormir = [](int) {};
        EnvioNF pagina;
        EXPECT_TRUE(Emite_NFe(pagina, nfEnviada.chave, passos))
            << pagina.andamento.join(QLatin1Char('\n')).toStdString();
        return lerArquivo(Arquivo_XML_NFe_Filial(1, colunaNF(nfEnviada.chave, "CHAVE_NFE")));
    }
    QDate emissaoGravada() const
    {
        return Consulta_Valor_SQL(
            QStringLiteral("select DATA_EMISSAO from VEN_BASIC where CHAVE_TABELA = ?"), { nfEnviada.chave })
            .toDate();
    }
    NFTeste nfEnviada;
};

TEST_F(EnvioNFe, NFGravadaAutorizadaGuardadaEImpressa)
{
    executarSql({ "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS) values (900, 'PED', "
                  "'PED01-900', 1, 'A')" });
    NFTeste nf = nfComItens();
    gravar(nf);
    PassosEmissaoNFe passos;
    passos.dormir = [](int) {};
    EnvioNF pagina;
    ASSERT_TRUE(Emite_NFe(pagina, nf.chave, passos)) << pagina.andamento.join(QLatin1Char('\n')).toStdString();
    HospedeEmissaoNFe& h = *passos.hospede();
    // The send page shows the steps as they went, and the send log the steps wrote.
    EXPECT_EQ(pagina.statusPassos.mid(0, 4), QStringList(4, QStringLiteral("CONCLUIDO")));
    EXPECT_TRUE(pagina.memosPassos.at(2).contains(QStringLiteral("<Signature")));
    EXPECT_TRUE(pagina.memosPassos.at(3).contains(QStringLiteral("<retEnviNFe")));
    EXPECT_FALSE(pagina.arquivoLogEnvio.isEmpty());
    EXPECT_EQ(pagina.status, QStringLiteral("100"));

    // "Passo-6" on the authorised NF: the status says there is nothing to consult unless the user wants.
    mensagens().responder(1);
    EXPECT_EQ(passos.executar(PassoEmissao::ConsultaChave, pagina), QStringLiteral("|OK|"));
    EXPECT_EQ(pagina.statusPassos.at(5), QStringLiteral("CONCLUIDO"));

    const QString chave = colunaNF(nf.chave, "CHAVE_NFE");
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(colunaNF(nf.chave, "STATUS_NF"), QStringLiteral("100"));
    EXPECT_EQ(sefaz->situacao(chave), 100);
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select STATUS from VEN_BASIC where CHAVE_TABELA = 900")).toString(),
        QStringLiteral("Q"));
    EXPECT_EQ(
        Consulta_Valor_SQL(QStringLiteral("select DATA_QUITACAO from VEN_BASIC where CHAVE_TABELA = 900")).toDate(),
        plataforma::hoje());

    // The kept file is the processed NF-e, its signature sound.
    const QString arquivo = Arquivo_XML_NFe_Filial(1, chave);
    const QString xml = lerArquivo(arquivo);
    ASSERT_TRUE(xml.contains(QStringLiteral("<nfeProc"))) << arquivo.toStdString();
    EXPECT_EQ(dfe::teste::validarEsquema(xml, QStringLiteral("PL_009_V4/procNFe_v4.00.xsd")).toStdString(), "");
    QString erro;
    EXPECT_TRUE(dfe::teste::xmlsecAceita(xml.toUtf8(), &erro)) << erro.toStdString();
    EXPECT_EQ(h.quadro(EtapaNFe::Envio).rotulo, QStringLiteral("CONCLUIDO"));
    ASSERT_EQ(telas, QStringList { arquivo });

    // The print screen's preview: the DANFE as a PDF shows the key, the number, every item and the totals.
    QString pdf;
    {
        const auto componente = TConfigNFE_DFX::CarregarXMLNFe(xml, QLatin1String(CertificadosTeste::kCnpj));
        ASSERT_TRUE(componente);
        auto* danfe = dynamic_cast<dfe::printing::TDfxDFeDANFeReport*>(componente->DANFE());
        ASSERT_NE(danfe, nullptr);
        danfe->setPathPDF(Pasta_PDF_Sistema());
        componente->NotasFiscais()[0].ImprimirPDF();
        pdf = danfe->ArquivoPDF();
    }
    const QString texto = dfe::printing::teste::TextoSimplificado(dfe::printing::teste::TextoPDF(pdf));
    for (const QString& esperado :
        { chave.mid(0, 4), QStringLiteral("CAMISETA ALGODAO"), QStringLiteral("BERMUDA JEANS"), QStringLiteral("80,36"),
            QStringLiteral("85,99"), QStringLiteral("5,63") })
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::number(nf.chave - 900))) << texto.toStdString();
}

// Late in the evening in the issuer's state a workstation whose clock runs on UTC already shows the next day: the
// note is dated by the state's clock (the evening before), never the stored day at the state's time, a day ahead
// that the authority refuses.
TEST_F(EnvioNFe, PertoDaMeiaNoiteDatadaPeloRelogioDaUF)
{
    const QDateTime madrugadaEmUtc(plataforma::hoje(), QTime(1, 30), Qt::UTC);
    plataforma::fixarRelogio(madrugadaEmUtc);
    const QString xml = enviada([](NFTeste& nf) {
        nf.nf[QStringLiteral("DATA_SAIDA")] = plataforma::hoje(); // no exit time: the goods leave at the emission
    });
    const QString esperado
        = madrugadaEmUtc.addDays(-1).date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T22:30:00-03:00");
    EXPECT_TRUE(xml.contains(QStringLiteral("<dhEmi>") + esperado + QStringLiteral("</dhEmi>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<dhSaiEnt>") + esperado + QStringLiteral("</dhSaiEnt>")))
        << xml.toStdString();
    // The note is filed under the day it bears, and the authority's answer is stamped by the same clock.
    EXPECT_EQ(emissaoGravada(), madrugadaEmUtc.addDays(-1).date());
    EXPECT_TRUE(tag(xml, QStringLiteral("dhRecbto")).startsWith(esperado.left(14))) << xml.toStdString();
}

// A note saved one day and sent the next is issued when it is signed: dated that day, and filed under it; its goods,
// due to leave on the day it was saved, leave when it is issued, and the stored exit says so too.
TEST_F(EnvioNFe, SalvaNumDiaEnviadaNoOutroDatadaNaAssinatura)
{
    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 16), QTime(13, 0), Qt::UTC)); // 10:00 in São Paulo
    const QString xml = enviada([](NFTeste& nf) {
        nf.basic[QStringLiteral("DATA_EMISSAO")] = QDate(2026, 12, 15);
        nf.nf[QStringLiteral("DATA_SAIDA")] = QDate(2026, 12, 15);
    });
    EXPECT_EQ(tag(xml, QStringLiteral("dhEmi")), QStringLiteral("2026-12-16T10:00:00-03:00"));
    EXPECT_EQ(tag(xml, QStringLiteral("dhSaiEnt")), QStringLiteral("2026-12-16T10:00:00-03:00"));
    EXPECT_EQ(emissaoGravada(), QDate(2026, 12, 16));
    EXPECT_EQ(
        Consulta_Valor_SQL(QStringLiteral("select DATA_SAIDA from VEN_NF where CHAVE_TABELA = ?"), { nfEnviada.chave })
            .toDate(),
        QDate(2026, 12, 16));
}

// A note the authority receives more than 7 days after its emission is authorised out of time (150): authorised all
// the same, stored and kept, never taken for a rejection.
TEST_F(EnvioNFe, AutorizadaForaDePrazoEAutorizada)
{
    sefaz->definirRelogio([] { return plataforma::agora().addDays(8); });
    const QString xml = enviada();
    const QString chave = colunaNF(nfEnviada.chave, "CHAVE_NFE");
    EXPECT_EQ(sefaz->situacao(chave), 150);
    EXPECT_EQ(colunaNF(nfEnviada.chave, "STATUS_NF"), QStringLiteral("100"));
    EXPECT_EQ(tag(xml, QStringLiteral("cStat")), QStringLiteral("150")) << xml.toStdString();
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

} // namespace
} // namespace pellurix::nfe::teste
