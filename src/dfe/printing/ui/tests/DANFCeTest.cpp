/*
 * Checks the NFC-e layouts, roll and A4, by reading back what they produce: a fixture note is
 * printed into a temporary folder, and the text, QR codes, page sizes, document information or
 * rendered pixels of the PDF are compared with what is expected. Print jobs end in a recording
 * destination installed before each test, where pages and options can be inspected. Most layout
 * objects serve several steps of a test, so a setting made in one step still holds in the next,
 * and the order of the steps matters.
 */
#include "dfe/nfe/componente/NFeExcecao.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/printing/tests/FixturasNFCe.h"
#include "dfe/printing/ui/DANFCeA4.h"
#include "dfe/printing/ui/DANFCeBobina.h"
#include "dfe/printing/ui/tests/FerramentasPDF.h"
#include "shared/core/Erros.h"
#include "shared/impressao/ui/ImpressaoRelatorios.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix::dfe::printing {
namespace {

using teste::NovaNFCe;
using teste::TipoFixtura;

using teste::DestinoGravador;

QString simplificado(const QString& texto)
{
    return teste::TextoSimplificado(texto);
}

class DANFCe : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    DestinoGravador* destino = nullptr;

    // Nothing reaches a printer or opens a preview in the tests.
    void SetUp() override
    {
        // PELLURIX_MANTER_PDF keeps the written PDFs for a person to look at.
        pasta.setAutoRemove(qEnvironmentVariableIsEmpty("PELLURIX_MANTER_PDF"));
        auto gravador = std::make_unique<DestinoGravador>();
        // Only borrowed: the next line moves the ownership into the print module, so the pointer
        // is for use inside the test body, before TearDown replaces the destination.
        destino = gravador.get();
        definirDestinoImpressao(std::move(gravador));
    }
    void TearDown() override { definirDestinoImpressao(nullptr); }

    // The sale receipt of the note as a PDF; its file name.
    QString pdf(TDfxNFeDANFCEClass& danfe, const nfe::TNFe& nota)
    {
        // Set on each call, since a fresh layout object knows nothing of the temporary folder. The
        // name answered is that of the last print, so it has to be used before the object prints
        // something else.
        danfe.setPathPDF(pasta.path());
        danfe.ImprimirDANFEPDF(&nota);
        return danfe.ArquivoPDF();
    }
    QString texto(TDfxNFeDANFCEClass& danfe, const nfe::TNFe& nota)
    {
        // Line breaks survive the simplification, which is why expected texts below contain "\n"
        // where the layout starts a new line.
        return simplificado(teste::TextoPDF(pdf(danfe, nota)));
    }
};

TEST_F(DANFCe, OQRCodeDeCadaLayoutLeExatamenteOTextoDoDocumento)
{
    const auto nota = NovaNFCe();
    TDANFCeBobina bobina;
    // Comparing with a list of one entry also proves that the document carries exactly one code.
    EXPECT_EQ(teste::QRCodesPDF(pdf(bobina, *nota)), QStringList { nota->infNFeSupl.qrCode });
    // Stays on for the rest of the test, so the later prints of the roll, the cancellation receipt
    // included, run with the side setting.
    bobina.ImprimeQRCodeLateral = true;
    EXPECT_EQ(teste::QRCodesPDF(pdf(bobina, *nota)), QStringList { nota->infNFeSupl.qrCode });
    TDANFCeA4 a4;
    EXPECT_EQ(teste::QRCodesPDF(pdf(a4, *nota)), QStringList { nota->infNFeSupl.qrCode });
    bobina.setPathPDF(pasta.path());
    bobina.ImprimirEVENTOPDF(nota.get());
    EXPECT_TRUE(bobina.ArquivoPDF().endsWith(QStringLiteral("-cancelado-nfe.pdf")));
    EXPECT_EQ(teste::QRCodesPDF(bobina.ArquivoPDF()), QStringList { nota->infNFeSupl.qrCode });

    // Without a stored text the component builds it.
    teste::ComponenteTeste componente;
    bobina.setDfxNFe(&componente);
    // Cleared only after the component is linked, because the text now has to come from it. The
    // expected text takes the access key from the ID without its first three characters, the "NFe"
    // prefix.
    nota->infNFeSupl.qrCode.clear();
    EXPECT_EQ(teste::QRCodesPDF(pdf(bobina, *nota)),
        QStringList { QStringLiteral("https://qr.exemplo/?p=%1|2|1|35|12345678909").arg(nota->infNFe.ID.mid(3)) });
}

TEST_F(DANFCe, ALarguraDaBobinaDaALarguraDoPapelEOComprimentoSegueOConteudo)
{
    const auto nota = NovaNFCe();
    const auto grande = NovaNFCe(TipoFixtura::CinquentaItens);
    TDANFCeBobina bobina;
    // The width is compared within half a millimetre, while the height only serves as a base:
    // fifty items must make the single page over 100 mm longer, not add pages.
    const QSizeF oitenta = teste::TamanhoPaginaMm(pdf(bobina, *nota));
    EXPECT_NEAR(oitenta.width(), 80, 0.5);
    EXPECT_NEAR(teste::TamanhoPaginaMm(pdf(bobina, *grande)).width(), 80, 0.5);
    EXPECT_GT(teste::TamanhoPaginaMm(pdf(bobina, *grande)).height(), oitenta.height() + 100);
    EXPECT_EQ(teste::InfoPDF(pdf(bobina, *grande)).value(QStringLiteral("Pages")), QStringLiteral("1"));
    bobina.LarguraBobina = 280;
    // The expected 74 mm agrees with 280 pixels at 96 per inch: 280 x 25.4 / 96 = 74.08.
    EXPECT_NEAR(teste::TamanhoPaginaMm(pdf(bobina, *nota)).width(), 74, 0.5);
}

TEST_F(DANFCe, ItensQuantidadesDescontosEAcrescimosNaBobina)
{
    auto nota = NovaNFCe();
    TDANFCeBobina bobina;
    QString t = texto(bobina, *nota);
    // Whole quantities without decimals, fractional ones with the formatter's.
    EXPECT_TRUE(t.contains(QStringLiteral("001 7891 PÃO FRANCÊS KG"))) << qPrintable(t);
    // 0,75 x 18,90 is 14,175, printed rounded as 14,18.
    EXPECT_TRUE(t.contains(QStringLiteral("0,75 UN X 18,90 14,18"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("2 UN X 5,49 10,98"))) << qPrintable(t);
    // Discount only: "Desconto" and its net value.
    EXPECT_TRUE(t.contains(QStringLiteral("Desconto -1,00\nValor Líquido 9,98"))) << qPrintable(t);
    // The items add up to 48,06; less the discount of 1,00 that leaves 47,06.
    EXPECT_TRUE(t.contains(QStringLiteral("VALOR A PAGAR R$ 47,06"))) << qPrintable(t);

    // Discount and freight: "Desconto" alone, then "Frete" with the net value.
    nota->Det[1].Prod.vFrete = Decimal(3);
    // 10,98 - 1,00 + 3,00 = 12,98. Only the item gets the freight, the note's totals stay as they
    // were, so just the item's lines are checked here.
    t = texto(bobina, *nota);
    EXPECT_TRUE(t.contains(QStringLiteral("Desconto -1,00\nFrete +3,00\nValor Líquido 12,98"))) << qPrintable(t);

    // No charge at all: no "VALOR A PAGAR".
    auto simples = NovaNFCe();
    // The discount is stored twice, on the item and in the totals, and both have to go: otherwise
    // one of the two texts checked below could still appear.
    simples->Det[1].Prod.vDesc = Decimal(0);
    simples->Total.ICMSTot.vDesc = Decimal(0);
    t = texto(bobina, *simples);
    EXPECT_FALSE(t.contains(QStringLiteral("VALOR A PAGAR"))) << qPrintable(t);
    EXPECT_FALSE(t.contains(QStringLiteral("Desconto")));

    // The roll as the settings configure it: no per-item bands; the summary form has no item lines.
    bobina.ImprimeDescAcrescItem = false;
    // The note still has its discount and freight, so the missing lines can only come from the
    // setting.
    t = texto(bobina, *nota);
    EXPECT_FALSE(t.contains(QStringLiteral("Valor Líquido"))) << qPrintable(t);
    bobina.ImprimeItens = false;
    t = texto(bobina, *nota);
    EXPECT_FALSE(t.contains(QStringLiteral("PÃO FRANCÊS"))) << qPrintable(t);
    // Hiding the items leaves their count in place: three of them, padded to three digits.
    EXPECT_TRUE(t.contains(QStringLiteral("QTD. TOTAL DE ITENS 003"))) << qPrintable(t);
}

TEST_F(DANFCe, TrocoConsumidorEProtocoloNaBobina)
{
    TDANFCeBobina bobina;
    // One kind of consumer or emission: the fixture to build, the document number to put on it,
    // and the texts that must and must not be printed. The name only labels a failure.
    struct Caso {
        const char* nome;
        TipoFixtura tipo;
        QString documento;
        QStringList presentes;
        QStringList ausentes;
    };
    // Eleven digits are expected with the CPF mask and fourteen with the CNPJ mask. The
    // contingency note must show its pending notice, and neither a protocol nor the notice of a
    // note not sent.
    const QList<Caso> casos {
        { "CPF", TipoFixtura::Normal, QStringLiteral("12345678909"),
            { QStringLiteral("CONSUMIDOR CPF: 123.456.789-09\nMARIA DA SILVA"),
                QStringLiteral("Protocolo de Autorização: 135260000123456"),
                QStringLiteral("Data de Autorização 14/12/2026 10:30:20") },
            { QStringLiteral("Via Empresa"), QStringLiteral("Troco") } },
        { "CNPJ", TipoFixtura::Normal, QStringLiteral("11222333000181"),
            { QStringLiteral("CONSUMIDOR CNPJ: 11.222.333/0001-81") }, {} },
        { "estrangeiro", TipoFixtura::Estrangeiro, QString(),
            { QStringLiteral("CONSUMIDOR Id. Estrangeiro: AB1234567\nJOHN SMITH") }, {} },
        { "sem consumidor", TipoFixtura::SemConsumidor, QString(), { QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO") },
            { QStringLiteral("MARIA") } },
        { "contingencia", TipoFixtura::Contingencia, QStringLiteral("12345678909"),
            { QStringLiteral("NFC-e nº 000000123 Série 001 14/12/2026 10:30:15 Via Empresa"),
                QStringLiteral("EMITIDA EM CONTINGÊNCIA\nPendente de Autorização") },
            { QStringLiteral("Protocolo"), QStringLiteral("NÃO ENVIADA") } },
    };
    for (const Caso& c : casos) {
        auto nota = NovaNFCe(c.tipo);
        // An empty entry keeps what the fixture brought, which the foreign and the unidentified
        // consumer depend on.
        if (!c.documento.isEmpty())
            nota->Dest.CNPJCPF = c.documento;
        const QString t = texto(bobina, *nota);
        // A long line may wrap on the narrow roll.
        const QString corrido = QString(t).replace(u'\n', u' ');
        // Each text is tried with its line breaks and again with breaks turned into blanks on both
        // sides, so a wrapped line still matches.
        for (const QString& p : c.presentes)
            EXPECT_TRUE(t.contains(p) || corrido.contains(QString(p).replace(u'\n', u' ')))
                << c.nome << ": " << qPrintable(p) << "\n"
                << qPrintable(t);
        for (const QString& a : c.ausentes)
            EXPECT_FALSE(t.contains(a)) << c.nome << ": " << qPrintable(a);
    }

    // Contingency lines are in the grey band at the top and beside the consumer: twice.
    const QString contingencia = texto(bobina, *NovaNFCe(TipoFixtura::Contingencia));
    EXPECT_EQ(contingencia.count(QStringLiteral("Pendente de Autorização")), 2) << qPrintable(contingencia);

    // The change: the document's, else the object's 2,50.
    auto nota = NovaNFCe();
    // Three steps show the precedence: no change anywhere prints no line, the object's 2,50 fills
    // the gap, and the note's 3,00 wins although the object's value is still set.
    EXPECT_FALSE(texto(bobina, *nota).contains(QStringLiteral("Troco")));
    bobina.vTroco = Decimal::fromString(u"2.50");
    EXPECT_TRUE(texto(bobina, *nota).contains(QStringLiteral("Troco R$ 2,50")));
    nota->pag.vTroco = Decimal(3);
    EXPECT_TRUE(texto(bobina, *nota).contains(QStringLiteral("Troco R$ 3,00")));

    // The consumer's copy is named when there is no protocol.
    bobina.ViaConsumidor = true;
    // The breaks are removed first because the narrow roll may split the phrase across two lines.
    EXPECT_TRUE(texto(bobina, *NovaNFCe(TipoFixtura::Contingencia))
                    .replace(u'\n', u' ')
                    .contains(QStringLiteral("Via Consumidor")));
}

TEST_F(DANFCe, NaoEnviadaEHomologacaoNaBobina)
{
    TDANFCeBobina bobina;
    auto normal = NovaNFCe();
    // Emptying the authorization data makes the note count as not sent; its access key must then
    // be left out as well.
    normal->procNFe = {};
    QString t = texto(bobina, *normal);
    EXPECT_TRUE(t.contains(QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ"))) << qPrintable(t);
    EXPECT_FALSE(t.contains(QStringLiteral("3526 1212")));

    t = texto(bobina, *NovaNFCe(TipoFixtura::Contingencia));
    EXPECT_FALSE(t.contains(QStringLiteral("NÃO ENVIADA")));
    // In contingency the key is printed even though the authorization is pending, in eleven groups
    // of four digits.
    EXPECT_TRUE(t.contains(QStringLiteral("3526 1212 3456 7800 0195 6500 1000 0001 2391 2345 6789"))) << qPrintable(t);

    t = texto(bobina, *NovaNFCe(TipoFixtura::Homologacao));
    // The break belongs to the expected text: both lines must stand together, and twice on the
    // receipt.
    EXPECT_EQ(t.count(QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO\nSEM VALOR FISCAL")), 2) << qPrintable(t);

    // The foot never names a maker: the credit line when Sistema is empty, else Sistema.
    EXPECT_FALSE(t.contains(QStringLiteral("Zurerod")));
    bobina.Sistema = QStringLiteral("Pellurix Gestão");
    EXPECT_TRUE(texto(bobina, *NovaNFCe()).contains(QStringLiteral("Pellurix Gestão")));
}

TEST_F(DANFCe, PaginaA4)
{
    TDANFCeA4 a4;
    auto nota = NovaNFCe();
    QString t = texto(a4, *nota);
    const QStringList presentes { QStringLiteral("RECEBEMOS DE PADARIA PÃO DOURADO LTDA"),
        QStringLiteral("DANFE NFC-e - Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica"),
        QStringLiteral("PRAÇA DA SÉ, 100 - SÉ - SÃO PAULO - SP - 01001-000 - TEL: (11) 3333-4444"),
        QStringLiteral("Subtotal : R$ 48,06"), QStringLiteral("Valor Desconto : R$ 1,00"),
        QStringLiteral("VALOR TOTAL : R$ 47,06"),
        QStringLiteral("CNPJ/CPF/ID Estrangeiro -123.456.789-09 MARIA DA SILVA"),
        QStringLiteral("ÁREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE"),
        QStringLiteral("Protocolo de Autorização: 135260000123456 14/12/2026 10:30:20") };
    for (const QString& p : presentes)
        EXPECT_TRUE(t.contains(p)) << qPrintable(p) << "\n" << qPrintable(t);
    // The fixture has a discount but no freight, and a charge of zero gets no line of its own
    // here.
    EXPECT_FALSE(t.contains(QStringLiteral("Valor Frete")));

    // Freight only: both lines; no consumer name: no stub.
    auto frete = NovaNFCe(TipoFixtura::SemConsumidor);
    // With freight as a charge the surcharge line appears too, even at 0,00. Clearing the
    // additional information must take the whole message area with it.
    frete->Total.ICMSTot.vFrete = Decimal(5);
    frete->InfAdic.infCpl.clear();
    t = texto(a4, *frete);
    EXPECT_TRUE(t.contains(QStringLiteral("Valor Acréscimo : R$ 0,00"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("Valor Frete : R$ 5,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("RECEBEMOS DE")));
    EXPECT_FALSE(t.contains(QStringLiteral("INTERESSE DO CONTRIBUINTE")));

    // Two or three tax totals.
    a4.vTribFed = Decimal::fromString(u"3.10");
    a4.vTribEst = Decimal::fromString(u"4.20");
    t = texto(a4, *nota);
    EXPECT_TRUE(t.contains(QStringLiteral("Tributos aproxidamente R$: 3,10 Federal e 4,20 Estadual"))) << qPrintable(t);
    a4.vTribMun = Decimal::fromString(u"0.50");
    t = texto(a4, *nota);
    EXPECT_TRUE(t.contains(QStringLiteral("R$: 3,10 Federal, 4,20 Estadual e 0,50 municipal"))) << qPrintable(t);

    // A cancelled document through the base's operation, and 50 items over two pages, the stub only on the first.
    a4.setPathPDF(pasta.path());
    a4.ImprimirDANFECancelado(nota.get());
    // The cancelled mark must last for that one print only, or the next document from this object
    // would be printed as cancelled.
    EXPECT_FALSE(a4.Cancelada);
    ASSERT_EQ(destino->jobs.size(), 1);
    bool cancelada = false;
    // Read from the recorded job rather than from a PDF, as the elements also give the colour: one
    // and the same element must have both the text and the red.
    for (const ElementoBanda& e : destino->jobs.first().first().elementos)
        cancelada |= e.texto == QStringLiteral("NF-e CANCELADA") && e.cor == QColor(Qt::red);
    EXPECT_TRUE(cancelada);
    const auto grande = NovaNFCe(TipoFixtura::CinquentaItens);
    const QString arquivo = pdf(a4, *grande);
    t = teste::TextoPDF(arquivo);
    EXPECT_EQ(t.count(QStringLiteral("RECEBEMOS DE")), 1);
    // The heading of the items is repeated on each page, so its count must equal the number of
    // pages, while the stub above is counted once.
    EXPECT_EQ(t.count(QStringLiteral("Descrição do Produto")),
        teste::InfoPDF(arquivo).value(QStringLiteral("Pages")).toInt());
    // The A4 layout has no event receipt and says so with an exception instead of printing
    // nothing.
    EXPECT_THROW(a4.ImprimirEVENTO(nota.get()), nfe::EDfxNFeException);
}

TEST_F(DANFCe, ReciboDeCancelamento)
{
    TDANFCeBobina bobina;
    bobina.setPathPDF(pasta.path());
    // Prints the cancellation receipt and reads it back; the folder was set once above, as this
    // path does not go through the fixture's pdf().
    const auto contar = [&](const nfe::TNFe& nota) {
        bobina.ImprimirEVENTOPDF(&nota);
        return simplificado(teste::TextoPDF(bobina.ArquivoPDF()));
    };
    auto nota = NovaNFCe(TipoFixtura::Homologacao);
    QString t = contar(*nota);
    EXPECT_TRUE(t.contains(QStringLiteral("DANFE NFC-e - Documento Auxiliar\nda Nota Fiscal Eletrônica para Consumidor "
                                          "Final\nDOCUMENTO CANCELADO")))
        << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("CONSUMIDOR CPF: 123.456.789-09 MARIA DA SILVA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Via Estabelecimento")));
    EXPECT_TRUE(t.contains(QStringLiteral("AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE")));
    EXPECT_TRUE(t.contains(QStringLiteral("CNPJ:12345678000195 IE:111222333444")));
    // The receipt announces itself with "DOCUMENTO CANCELADO" in its heading, so the other wording
    // must not appear.
    EXPECT_FALSE(t.contains(QStringLiteral("NFC-e CANCELADA")));

    auto estrangeiro = NovaNFCe(TipoFixtura::Estrangeiro);
    estrangeiro->InfAdic.infCpl.clear();
    estrangeiro->procNFe = {};
    // An offline note without a protocol is still reported as not sent on this receipt, whereas
    // the contingency sale receipt leaves that notice out.
    estrangeiro->Ide.tpEmis = TdfxTipoEmissao::teOffLine;
    t = contar(*estrangeiro);
    EXPECT_TRUE(t.contains(QStringLiteral("CONSUMIDOR ID Estrangeiro: AB1234567 JOHN SMITH"))) << qPrintable(t);
    EXPECT_FALSE(t.contains(QStringLiteral("INTERESSE DO CONTRIBUINTE")));
    EXPECT_TRUE(t.contains(QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ")));
}

TEST_F(DANFCe, NotasCarregadasNumSoJobEUmPDFPorNota)
{
    teste::ComponenteTeste componente;
    TDANFCeA4 a4;
    EXPECT_THROW(a4.ImprimirDANFE(), Erro); // no component
    a4.setDfxNFe(&componente);
    // The link works both ways: setting the component on the layout also makes the layout the one
    // the component prints with.
    EXPECT_EQ(componente.DANFE(), &a4);
    a4.ImprimirDANFE(); // nothing loaded: nothing printed, no file written
    EXPECT_TRUE(destino->jobs.isEmpty());
    a4.setPathPDF(pasta.path());
    a4.ImprimirDANFEPDF();
    // With no note loaded there is no file to name, so the list of written files stays empty too.
    EXPECT_TRUE(a4.ArquivoPDF().isEmpty());
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());

    // Note 11 gets the fifty items. One page for each of the others and at least two for it give
    // the minimum of four pages, all in one job.
    for (int n : { 10, 11, 12 })
        componente.carregaNota(n == 11 ? TipoFixtura::CinquentaItens : TipoFixtura::Normal, n);
    a4.Impressora = QStringLiteral("caixa");
    a4.NumCopias = 2;
    a4.ImprimirDANFE();
    ASSERT_EQ(destino->jobs.size(), 1);
    EXPECT_GE(destino->jobs.first().size(), 4); // the 50 items take two pages
    EXPECT_EQ(destino->opcoes.first().impressora, QStringLiteral("caixa"));
    EXPECT_EQ(destino->opcoes.first().copias, 2);
    // Preview was not set in this test, so this pins the default as on.
    EXPECT_TRUE(destino->opcoes.first().visualizar);
    // The job carries the document's name (what a PDF printer writes as its title), ending in ".pdf" so that the
    // print dialog, which drops what follows the last dot, proposes the file name with the whole number.
    EXPECT_EQ(destino->opcoes.first().tituloJob, QStringLiteral("DANFC-e - NFC-e nº 000.000.010.pdf"));
    {
        // In its own scope, so that the roll is gone before the next one is linked to the same
        // component.
        TDANFCeBobina rolo;
        rolo.setDfxNFe(&componente);
        rolo.ImprimirDANFE();
    }
    ASSERT_EQ(destino->opcoes.size(), 2);
    EXPECT_EQ(destino->opcoes.last().tituloJob, QStringLiteral("DANFC-e - NFC-e nº 000.000.010.pdf"));
    {
        TDANFCeBobina rolo;
        rolo.setDfxNFe(&componente);
        rolo.ImprimirDANFECancelado();
    }
    // The cancellation suffix goes before the extension, which keeps the whole name through the
    // print dialog.
    EXPECT_EQ(destino->opcoes.last().tituloJob, QStringLiteral("DANFC-e - NFC-e nº 000.000.010 (cancelamento).pdf"));
    // Linking a roll takes the component away from the layout linked before, as the check on
    // a4.DfxNFe further down shows, so the A4 object needs its link again before it prints loaded
    // notes.
    a4.setDfxNFe(&componente);

    a4.setPathPDF(pasta.path());
    componente.NotasFiscais().Clear();
    componente.carregaNota(TipoFixtura::Normal, 10);
    componente.carregaNota(TipoFixtura::Homologacao, 12);
    a4.ImprimirDANFEPDF();
    // After several notes the property holds all the written names, separated by CR LF, in the
    // order of the notes.
    const QStringList arquivos = a4.ArquivoPDF().split(QStringLiteral("\r\n"));
    ASSERT_EQ(arquivos.size(), 2);
    EXPECT_EQ(arquivos[0],
        QDir(pasta.path()).filePath(componente.NotasFiscais()[0].NFe.infNFe.ID.mid(3) + QStringLiteral("-nfe.pdf")));
    EXPECT_TRUE(QFile::exists(arquivos[0]) && QFile::exists(arquivos[1]));

    const auto info = teste::InfoPDF(arquivos[0]);
    // The same text as the print job's name, but without ".pdf": the ending is only added for the
    // dialog.
    EXPECT_EQ(info.value(QStringLiteral("Title")), QStringLiteral("DANFC-e - NFC-e nº 000.000.010"));
    EXPECT_EQ(info.value(QStringLiteral("Keywords")),
        QStringLiteral("Número:000.000.010; Data de emissão: 14/12/2026; Destinatário: MARIA DA SILVA; CNPJ: "
                       "12345678909; Valor total: 47,06"));
    EXPECT_EQ(info.value(QStringLiteral("Creator")), QStringLiteral("Pellurix"));

    // The stream: the first note, written over what the stream held.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // These bytes leave the position at 11. Output that was appended or written from there would
    // not begin with "%PDF", so the check proves that the stream was emptied and rewound.
    buffer.write("lixo antigo");
    a4.ImprimirDANFEPDF(&buffer);
    EXPECT_TRUE(buffer.data().startsWith("%PDF"));
    // The cast selects the stream overload, since a plain nullptr would also fit the one taking a
    // note.
    EXPECT_THROW(a4.ImprimirDANFEPDF(static_cast<QIODevice*>(nullptr)), nfe::EDfxNFeException);

    // The NF-e library's own print calls reach the roll through the link: one note, then all loaded.
    TDANFCeBobina bobina;
    bobina.setPathPDF(pasta.path());
    bobina.setDfxNFe(&componente);
    EXPECT_EQ(a4.DfxNFe, nullptr);
    // Index 1 is the homologation note, which the text below tells apart from the normal one at
    // index 0.
    componente.NotasFiscais()[1].ImprimirPDF();
    const QString lido = simplificado(teste::TextoPDF(bobina.ArquivoPDF()));
    EXPECT_TRUE(lido.contains(QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO"))) << qPrintable(lido);
    EXPECT_TRUE(lido.contains(QStringLiteral("Protocolo de Autorização: 135260000123456")));
    EXPECT_EQ(
        teste::QRCodesPDF(bobina.ArquivoPDF()), QStringList { componente.NotasFiscais()[1].NFe.infNFeSupl.qrCode });
    componente.NotasFiscais().Imprimir();
    // Two short notes on the roll make one page each, together in a single job.
    EXPECT_EQ(destino->jobs.last().size(), 2);
    EXPECT_GT(destino->jobs.last().first().tamanho.size(QPageSize::Millimeter).height(), 100);
}

TEST_F(DANFCe, UmPDFQueNaoPodeSerGravadoNaoDeixaArquivoENaoEDadoComoFeito)
{
    TDANFCeBobina bobina;
    const auto nota = NovaNFCe();
    // A plain file stands where the folder would have to be, so creating "arquivo/sub" fails
    // without relying on access rights.
    QFile bloqueio(pasta.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    bobina.setPathPDF(pasta.filePath(QStringLiteral("arquivo/sub")));
    EXPECT_THROW(bobina.ImprimirDANFEPDF(nota.get()), Erro);
    // The name may only be reported after a successful write; a caller reading it must not be led
    // to a file that does not exist.
    EXPECT_TRUE(bobina.ArquivoPDF().isEmpty());
}

// The rendered pages against the references a person looked at when they were made. A missing reference is
// written and the test fails, so a new one is always looked at first.
TEST_F(DANFCe, PaginasComoAsReferencias)
{
    // The PDF is produced by a function so that it is made only when its turn comes and rendered
    // at once, before another case can write to the same folder.
    struct Caso {
        QString nome;
        std::function<QString()> gera;
    };
    TDANFCeBobina bobina;
    TDANFCeA4 a4;
    const auto normal = NovaNFCe();
    const auto contingencia = NovaNFCe(TipoFixtura::Contingencia);
    const QList<Caso> casos {
        { QStringLiteral("bobina-normal"), [&] { return pdf(bobina, *normal); } },
        { QStringLiteral("bobina-contingencia"), [&] { return pdf(bobina, *contingencia); } },
        { QStringLiteral("a4-normal"), [&] { return pdf(a4, *normal); } },
        { QStringLiteral("cancelamento"),
            [&] {
                // Needed here because the receipt is not printed through pdf(), which sets the
                // folder itself.
                bobina.setPathPDF(pasta.path());
                bobina.ImprimirEVENTOPDF(normal.get());
                return bobina.ArquivoPDF();
            } },
    };
    for (const Caso& c : casos) {
        const QString png = teste::RenderizaPNG(c.gera(), 60);
        // The macro must be a string literal, as it is joined to the "/" at compile time.
        const QString referencia = QStringLiteral(PELLURIX_REFERENCIAS_DANFCE "/") + c.nome + QStringLiteral(".png");
        if (!QFile::exists(referencia)) {
            QFile::copy(png, referencia);
            // Does not stop the test, so one run creates all the missing references and reports
            // each of them.
            ADD_FAILURE() << "referência criada, confira: " << qPrintable(referencia);
            continue;
        }
        const long long diferentes = teste::PixelsDiferentes(png, referencia);
        // Checked separately because a negative result would slip under the upper limit below.
        EXPECT_GE(diferentes, 0) << qPrintable(c.nome);
        // Up to 199 differing pixels are tolerated, which leaves room for small differences in
        // rendering.
        EXPECT_LT(diferentes, 200) << qPrintable(c.nome);
    }
}

} // namespace
} // namespace pellurix::dfe::printing
