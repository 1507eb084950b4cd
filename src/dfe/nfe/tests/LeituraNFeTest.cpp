/*
 * Tests the reader mainly by round trips: a document is written, read into a fresh one and written
 * again, and the two texts must be equal. A field the reader drops or changes shows up as a
 * difference as long as the writer puts it out, so these tests need no list of expected fields.
 * The rest reads small hand-written documents, for what a round trip cannot show: defaults for
 * missing elements, differences between layout versions and the exceptions raised on bad input.
 */
#include "CatalogoNFe.h"
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/nfe/componente/NFeExcecao.h"
#include "dfe/nfe/escrita/NFeW.h"
#include "dfe/nfe/leitura/NFeR.h"

#include <gtest/gtest.h>

// The reader as the writer's inverse: every document of the catalogue written, read back and written
// again comes out byte for byte, and the rules only the reader applies.
namespace pellurix::dfe::nfe {
namespace {

QString escritoComoALista(TNFe& nfe)
{
    TNFeW w(nfe);
    teste::configurarComoALista(w);
    w.GerarXml();
    return w.Gerador.ArquivoFormatoXML;
}

// Empty when equal; else the two texts around the first difference.
std::string diferenca(const QString& a, const QString& b)
{
    if (a == b)
        return {};
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    // Shows 240 characters from 120 before the difference: for i = 500 those from 380 on, for i =
    // 50 those from 0. When one text is the start of the other, i stops at the shorter one's end
    // and mid cuts off what is not there.
    const qsizetype desde = std::max<qsizetype>(0, i - 120);
    return "...\n" + a.mid(desde, 240).toStdString() + "\n---\n" + b.mid(desde, 240).toStdString();
}

// The reader lives only inside this call and fills the document returned. What LerXml throws goes
// on to the test, which then fails.
std::unique_ptr<TNFe> ler(const QString& xml)
{
    auto nfe = std::make_unique<TNFe>();
    TNFeR r(*nfe);
    r.Leitor.Arquivo = xml;
    r.LerXml();
    return nfe;
}

// Fills in the authority's answer by hand. It is called after a writing, because chNFe is cut from
// infNFe.ID, which the writer sets, by leaving out its NFe prefix.
void protocolar(TNFe& nfe)
{
    nfe.procNFe.tpAmb = TdfxTipoAmbiente::taHomologacao;
    nfe.procNFe.verAplic = QStringLiteral("SP_NFE_PL009_V4");
    nfe.procNFe.chNFe = nfe.infNFe.ID.mid(3);
    nfe.procNFe.dhRecbto = QDateTime(QDate(2024, 5, 2), QTime(10, 16, 1));
    nfe.procNFe.nProt = QStringLiteral("135240000000001");
    nfe.procNFe.digVal = QStringLiteral("pTzVvXWZqVTkTUfJ0UWpTeNvnEA=");
    nfe.procNFe.cStat = 100;
    nfe.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
}

TEST(LeituraNFe, CatalogoEscritoLidoEscritoIgualEm400e310)
{
    for (const double versao : { 4.0, 3.1 }) {
        for (const teste::DocumentoCatalogo& d : teste::catalogo()) {
            SCOPED_TRACE(std::string(d.nome) + " " + std::to_string(versao));
            auto nfe = d.montar();
            // Set before the first writing, since the layout written follows this version.
            nfe->infNFe.Versao = versao;
            const QString primeiro = escritoComoALista(*nfe);
            auto lido = ler(primeiro);
            EXPECT_EQ(diferenca(escritoComoALista(*lido), primeiro), "");
            // With its protocol, as an nfeProc.
            escritoComoALista(*nfe);
            protocolar(*nfe);
            const QString proc = escritoComoALista(*nfe);
            auto lidoProc = ler(proc);
            // Tested apart from the texts, since a protocol the writer left out would be missing
            // from both and they would still be equal.
            EXPECT_EQ(lidoProc->procNFe.cStat, 100);
            EXPECT_EQ(diferenca(escritoComoALista(*lidoProc), proc), "");
        }
    }
}

TEST(LeituraNFe, TextoSemInfNFeOuSemVersaoLevanta)
{
    // Missing and unusable values give the same message: an Id with nothing after NFe counts as no
    // Id, and a versao of x as no versao. The first case has no infNFe at all, and infEvento's Id
    // must not be taken for its Id.
    const struct {
        const char* xml;
        const char* mensagem;
    } casos[] = {
        { "<evento versao=\"1.00\"><infEvento Id=\"ID1101103524\"/></evento>", "Não encontrei o atributo: Id" },
        { "<NFe><infNFe Id=\"NFe\" versao=\"4.00\"/></NFe>", "Não encontrei o atributo: Id" },
        { "<NFe><infNFe Id=\"NFe3524\"/></NFe>", "Não encontrei o atributo: versao" },
        { "<NFe><infNFe Id=\"NFe3524\" versao=\"x\"/></NFe>", "Não encontrei o atributo: versao" },
    };
    for (const auto& caso : casos) {
        TNFe nfe;
        TNFeR r(nfe);
        r.Leitor.Arquivo = QString::fromUtf8(caso.xml);
        try {
            r.LerXml();
            ADD_FAILURE() << caso.xml;
        } catch (const EDfxNFeException& e) {
            EXPECT_EQ(std::string(e.what()), caso.mensagem);
        }
    }
}

// A small document of the given version, with what each case needs in its groups.
QString documento(const QString& versao, const QString& ide, const QString& resto, QChar aspas = QLatin1Char('"'))
{
    QString xml = QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"%1\" "
                                 "Id=\"NFe35240512345678000199550010000000011123456780\"><ide>%2</ide>"
                                 "<emit><CNPJ>12345678000199</CNPJ><enderEmit><xLgr>RUA</xLgr></enderEmit></emit>%3"
                                 "</infNFe></NFe>")
                      .arg(versao, ide, resto);
    // Done after the pieces are put together, so the quotes inside ide and resto change as well.
    // XML allows either kind around attributes.
    if (aspas != QLatin1Char('"'))
        xml.replace(QLatin1Char('"'), aspas);
    return xml;
}

TEST(LeituraNFe, RegrasDoLeitor)
{
    // Date-time with offset kept as written; 2.00 reads dEmi only.
    auto a = ler(documento(QStringLiteral("4.00"), QStringLiteral("<dhEmi>2024-05-02T10:15:30-03:00</dhEmi>"), {}));
    EXPECT_EQ(a->Ide.dEmi, QDateTime(QDate(2024, 5, 2), QTime(10, 15, 30)));
    EXPECT_EQ(a->Ide.cNF, -2); // no cNF: the key keeps code 0 when written again
    EXPECT_EQ(a->Dest.indIEDest, TdfxIndIEDest::inNaoContribuinte);
    EXPECT_EQ(a->Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(a->Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
    auto b = ler(documento(QStringLiteral("2.00"), QStringLiteral("<dhEmi>2024-05-02T10:15:30-03:00</dhEmi>"), {}));
    EXPECT_FALSE(b->Ide.dEmi.isValid());

    // Items with apostrophes; an unknown CST gives the table's first value; exit document's IPI CST 03;
    // ICMSPart and ICMSST tell 90part and 60rep.
    const QString itens = QStringLiteral(
        "<det nItem=\"1\"><prod><cProd>1</cProd></prod><imposto><ICMS><ICMS99><orig>0</orig><CST>77</CST>"
        "</ICMS99></ICMS><IPI><cEnq>999</cEnq></IPI></imposto></det>"
        "<det nItem=\"2\"><prod><cProd>2</cProd></prod><imposto><ICMS><ICMSPart><orig>0</orig><CST>90</CST>"
        "</ICMSPart></ICMS></imposto></det>"
        "<det nItem=\"3\"><prod><cProd>3</cProd></prod><imposto><ICMS><ICMSST><orig>0</orig><CST>60</CST>"
        "</ICMSST></ICMS></imposto></det><total/>");
    auto c = ler(documento(QStringLiteral("4.00"), QStringLiteral("<tpNF>1</tpNF>"), itens, QLatin1Char('\'')));
    ASSERT_EQ(c->Det.Count(), 3);
    EXPECT_EQ(c->Det[0].Prod.nItem, 1);
    EXPECT_EQ(c->Det[2].Prod.cProd, QStringLiteral("3"));
    bool ok = true;
    EXPECT_EQ(c->Det[0].Imposto.ICMS.CST, StrToCSTICMS(ok, QStringLiteral("77")));
    EXPECT_FALSE(ok);
    EXPECT_EQ(c->Det[0].Imposto.IPI.CST, TdfxCSTIPI::ipi03);
    // The CST alone says 90, as in the ordinary ICMS90 group; the name of the element around it
    // decides.
    EXPECT_EQ(c->Det[1].Imposto.ICMS.CST, TdfxCSTICMS::cstPart90);
    EXPECT_EQ(c->Det[2].Imposto.ICMS.CST, TdfxCSTICMS::cstRep60);

    // Payments by version: two pag in 3.10, three detPag and the change in 4.00, untouched in 2.00.
    const QString pag310 = QStringLiteral("<pag><tPag>01</tPag><vPag>1.00</vPag></pag>"
                                          "<pag><tPag>03</tPag><vPag>2.00</vPag></pag>");
    EXPECT_EQ(ler(documento(QStringLiteral("3.10"), {}, pag310))->pag.Count(), 2);
    const QString pag400 = QStringLiteral("<pag><detPag><tPag>01</tPag><vPag>1.00</vPag></detPag>"
                                          "<detPag><tPag>03</tPag><vPag>2.00</vPag></detPag>"
                                          "<detPag><tPag>04</tPag><vPag>3.00</vPag></detPag>"
                                          "<vTroco>0.50</vTroco></pag>");
    auto d = ler(documento(QStringLiteral("4.00"), {}, pag400));
    ASSERT_EQ(d->pag.Count(), 3);
    EXPECT_EQ(d->pag[2].tPag, TdfxTPag::fpCartaoDebito);
    EXPECT_EQ(d->pag.vTroco.valor(), teste::dec("0.50"));
    TNFe intocado;
    // One payment is put in beforehand. The count stays 1 although the text has two pag, so a 2.00
    // reading neither adds to the list nor clears it.
    intocado.pag.New();
    TNFeR r(intocado);
    r.Leitor.Arquivo = documento(QStringLiteral("2.00"), {}, pag310);
    r.LerXml();
    EXPECT_EQ(intocado.pag.Count(), 1);

    // Without protNFe the protocol stays as it was.
    EXPECT_EQ(a->procNFe.cStat, 0);
}

TEST(LeituraNFe, ErrosDeConversaoLevantam)
{
    // The first and last hold a value that cannot be converted, x as a number and month 13 as a
    // date. The two between lack values: retTransp has only vServ, and forDia has no attribute for
    // its day.
    const char* const casos[] = {
        "<det nItem=\"x\"><prod><cProd>1</cProd></prod></det><total/>",
        "<transp><modFrete>9</modFrete><retTransp><vServ>1.00</vServ></retTransp></transp>",
        "<cana><safra>2024</safra><forDia><qtde>1.0</qtde></forDia></cana>",
        "<cobr><dup><dVenc>2024-13-45</dVenc></dup></cobr>",
    };
    for (const char* resto : casos) {
        TNFe nfe;
        TNFeR r(nfe);
        r.Leitor.Arquivo = documento(QStringLiteral("4.00"), {}, QString::fromUtf8(resto));
        EXPECT_THROW(r.LerXml(), EDfxDFeException) << resto;
    }
}

TEST(LeituraNFe, TextosComCaracteresEspeciaisVoltamComoEram)
{
    auto nfe = teste::catalogo()[3].montar();
    // The name ends in an entity spelled out as plain text. It must come back as those four
    // characters; unescaping twice would turn it into a single angle bracket.
    nfe->Det[0].Prod.xProd = QStringLiteral("PARAFUSO 3/8\" & PORCA <M8> 'INOX' &lt;");
    nfe->InfAdic.infCpl = QStringLiteral("Entrega: rua A & B");
    const QString primeiro = escritoComoALista(*nfe);
    auto lido = ler(primeiro);
    EXPECT_EQ(lido->Det[0].Prod.xProd, nfe->Det[0].Prod.xProd);
    EXPECT_EQ(lido->InfAdic.infCpl, nfe->InfAdic.infCpl);
    EXPECT_EQ(diferenca(escritoComoALista(*lido), primeiro), "");
}

} // namespace
} // namespace pellurix::dfe::nfe
