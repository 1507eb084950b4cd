/*
 * Builds small invoices in memory, runs the XML writer over them and compares the text, the alerts
 * and the fields the writer fills in with values worked out by other means: a separate modulo 11,
 * openssl, libxml2, the machine's own zone or fixed tables. A test usually takes a base document,
 * adds items, closes the totals, changes the fields under test and only then writes. The writer
 * also changes the document it is given, so the access key is read from infNFe.ID after the
 * writing. Writer options are set in a function passed along with the document.
 */
#include "CatalogoNFe.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/FusoHorario.h"
#include "dfe/core/xml/XmlDocument.h"
#include "dfe/nfe/leitura/NFeR.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>

// The writer's rules on the edges: the lists of cases where a group is written or left out, the access key,
// the technical responsible's hash, escaping and the offsets of the date-times.
namespace pellurix::dfe::nfe {
namespace {

using teste::dec;
using teste::escrever;
using teste::Escrita;

// Mod 11 of the access key as the layout states it, written apart from the key routines: weights 2 to 9
// from the right, remainder 0 or 1 gives 0.
int digitoModulo11(const QString& chave43)
{
    // The ninth digit from the right takes weight 2 again after 9. With a sum of 47 the remainder
    // is 3 and the digit 8; with 45 the remainder is 1 and the digit 0, since 11 - 1 would need
    // two characters. digitValue gives -1 for a letter, so this sum fits only keys made of digits.
    int soma = 0;
    int peso = 2;
    for (qsizetype i = chave43.size() - 1; i >= 0; --i) {
        soma += chave43[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

TEST(EscritaNFe, ChaveConfereComModulo11EONumeroSeMantem)
{
    static const int ufs[] = { 11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 35, 41, 42,
        43, 50, 51, 52, 53 };
    // The fixed seed makes the values drawn here the same on each run; adding or moving a draw
    // changes those that follow.
    QRandomGenerator aleatorio(20240502);
    for (int n = 0; n < 200; ++n) {
        auto nfe = teste::documentoBase(aleatorio.bounded(2) ? 55 : 65);
        teste::novoItem(*nfe);
        teste::fecharTotais(*nfe);
        nfe->Ide.cUF = ufs[aleatorio.bounded(int(std::size(ufs)))];
        nfe->Ide.dEmi = QDateTime(QDate(2006 + aleatorio.bounded(30), 1 + aleatorio.bounded(12), 1), QTime(8, 0));
        nfe->Ide.serie = aleatorio.bounded(1000);
        nfe->Ide.nNF = 1 + aleatorio.bounded(999999999);
        nfe->Ide.tpEmis = static_cast<TdfxTipoEmissao>(aleatorio.bounded(9));
        // Each fourth document has no code and leaves the writer to draw one. The others may also
        // draw 0 by chance, which is why the condition further down looks at the value and not at
        // n.
        nfe->Ide.cNF = n % 4 == 0 ? 0 : aleatorio.bounded(100000000);
        // Copied before the writing, because the writer puts the code it used back into Ide.cNF.
        const int cNFInformado = nfe->Ide.cNF;
        escrever(*nfe);
        const QString chave = nfe->infNFe.ID.mid(3);
        SCOPED_TRACE(chave.toStdString());
        ASSERT_EQ(chave.size(), 44);
        EXPECT_EQ(chave[43].digitValue(), digitoModulo11(chave.left(43)));
        EXPECT_EQ(nfe->Ide.cDV, chave[43].digitValue());
        // Before the code come the state (2), year and month (4), CNPJ (14), model (2), series
        // (3), number (9) and emission type (1), 35 characters in all; the code takes positions 35
        // to 42 and the check digit 43, counting from 0.
        EXPECT_EQ(nfe->Ide.cNF, chave.mid(35, 8).toInt());
        if (cNFInformado != 0) {
            EXPECT_EQ(nfe->Ide.cNF, cNFInformado);
        }
        // A drawn code is kept: the next generation gives the same key.
        const Escrita outra = escrever(*nfe);
        EXPECT_EQ(nfe->infNFe.ID.mid(3), chave);
        EXPECT_TRUE(outra.xml.contains(QStringLiteral("<cNF>%1</cNF>").arg(chave.mid(35, 8))));
    }
}

TEST(EscritaNFe, HashDoCSRTConfereComOpenssl)
{
    const QString csrt = QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
    auto nfe = teste::catalogo()[10].montar();
    const Escrita e = escrever(*nfe, [&](TNFeW& w) {
        w.IdCSRT = 1;
        w.CSRT = csrt;
    });
    ASSERT_TRUE(e.ok) << e.alertas.join(u'\n').toStdString();
    const QString chave = nfe->infNFe.ID.mid(3);
    // The text after the script reaches sh as $0, which spares quoting it inside the script.
    // printf adds no newline, which would change the SHA-1; -binary hands base64 the 20 raw bytes
    // and not hex, and trimmed drops the newline base64 ends with.
    const QByteArray esperado = dfe::teste::executar(QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("printf '%s' \"$0\" | openssl dgst -sha1 -binary | base64"),
            csrt + chave })
                                    .trimmed();
    EXPECT_EQ(e.grupo(QStringLiteral("hashCSRT")).toStdString(),
        (QStringLiteral("<hashCSRT>") + QString::fromLatin1(esperado) + QStringLiteral("</hashCSRT>")).toStdString());
    EXPECT_TRUE(e.xml.contains(QLatin1String("<idCSRT>01</idCSRT>")));
    EXPECT_FALSE(e.xml.contains(csrt));

    // With the code but no identifier the two CSRT elements are left out together, while the rest
    // of the group is still written.
    const Escrita semId = escrever(*nfe, [&](TNFeW& w) { w.CSRT = csrt; });
    EXPECT_TRUE(semId.xml.contains(QLatin1String("<infRespTec>")));
    EXPECT_FALSE(semId.xml.contains(QLatin1String("idCSRT")));
    EXPECT_FALSE(semId.xml.contains(QLatin1String("hashCSRT")));
}

// The text of the first element of that local name, or the value of its attribute, as libxml2 reads it.
QString lido(const TDfxXmlNode* no, const QString& nome, const QString& atributo = {})
{
    if (no->LocalName() == nome) {
        if (atributo.isEmpty())
            return no->Content();
        const TDfxXmlAttribute* a = no->Attributes().FindAttribute(atributo);
        // A missing attribute gives a null string, which the caller takes as not found, so the
        // search moves on to the next element of that name.
        return a ? a->Content() : QString();
    }
    // Goes depth first in document order. isNull, unlike isEmpty, lets an element found with a
    // non-null empty text end the search.
    for (const auto& filho : no->Children()) {
        const QString r = lido(filho.get(), nome, atributo);
        if (!r.isNull())
            return r;
    }
    return QString();
}

TEST(EscritaNFe, TextosComCaracteresEspeciaisVoltamIguaisPeloLibxml2)
{
    const QString especial = QStringLiteral("Ação & Cia <\"Ltda\"> 'ME'");
    const QString semAcentos = QStringLiteral("Acao & Cia <\"Ltda\"> 'ME'");
    auto nfe = teste::documentoBase(55);
    nfe->Ide.tpAmb = TdfxTipoAmbiente::taProducao;
    teste::novoItem(*nfe);
    teste::fecharTotais(*nfe);
    nfe->Emit.xNome = especial;
    nfe->Dest.xNome = especial;
    nfe->InfAdic.infCpl = especial;
    TobsContCollectionItem& obs = nfe->InfAdic.obsCont.New();
    obs.xCampo = QStringLiteral("a&b<c>\"d'");
    obs.xTexto = especial;
    nfe->Det[0].obsCont.xCampo = obs.xCampo;
    nfe->Det[0].obsCont.xTexto = QStringLiteral("texto");
    nfe->procNFe.nProt = QStringLiteral("135240000000001");
    nfe->procNFe.xMotivo = especial;
    nfe->procNFe.verAplic = QStringLiteral("SP<&>");
    const Escrita e = escrever(*nfe);
    ASSERT_TRUE(e.ok) << e.alertas.join(u'\n').toStdString();

    TDfxXmlDocument doc;
    // Parsing is a test in itself: a bare ampersand or opening angle bracket in a text would make
    // the XML malformed.
    ASSERT_NO_THROW(doc.LoadFromXml(e.xml));
    const TDfxXmlNode* raiz = doc.DocElement();
    EXPECT_EQ(lido(raiz, QStringLiteral("xNome")), semAcentos);
    EXPECT_EQ(lido(raiz, QStringLiteral("infCpl")), semAcentos);
    EXPECT_EQ(lido(raiz, QStringLiteral("obsCont"), QStringLiteral("xCampo")), obs.xCampo);
    // The item's obsCont comes before the one in infAdic, so the first xTexto is the item's. Both
    // have the same xCampo, so the expectation above holds for whichever is found.
    EXPECT_EQ(lido(raiz, QStringLiteral("xTexto")), QStringLiteral("texto"));
    EXPECT_EQ(lido(raiz, QStringLiteral("xMotivo")), especial);
    EXPECT_EQ(lido(raiz, QStringLiteral("verAplic")), QStringLiteral("SP<&>"));
}

TEST(EscritaNFe, DataHoraComOffsetDoEstado)
{
    // The clock time is 10:15:30 in each case and goes out unchanged; only the offset after it
    // varies. Amazonas (13) stays at -04:00 in January 2018, when Brasília (53) is at -02:00, and
    // Acre (12) is at -05:00. In the last case the manual offset wins over the state's -02:00.
    struct Caso {
        int cUF;
        QDate data;
        TTimeZoneModoDeteccao modo;
        const char* manual;
        const char* esperado;
    } casos[] = {
        // Brasília in the summer time of 2017/2018, and after summer time was abolished in 2019.
        { 53, QDate(2018, 1, 15), TTimeZoneModoDeteccao::tzPCN, "", "2018-01-15T10:15:30-02:00" },
        { 53, QDate(2020, 1, 15), TTimeZoneModoDeteccao::tzPCN, "", "2020-01-15T10:15:30-03:00" },
        { 53, QDate(2018, 7, 15), TTimeZoneModoDeteccao::tzPCN, "", "2018-07-15T10:15:30-03:00" },
        { 13, QDate(2018, 1, 15), TTimeZoneModoDeteccao::tzPCN, "", "2018-01-15T10:15:30-04:00" },
        { 12, QDate(2024, 1, 15), TTimeZoneModoDeteccao::tzPCN, "", "2024-01-15T10:15:30-05:00" },
        { 53, QDate(2018, 1, 15), TTimeZoneModoDeteccao::tzManual, "-05:00", "2018-01-15T10:15:30-05:00" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        auto nfe = teste::documentoBase(65);
        teste::novoItem(*nfe);
        teste::fecharTotais(*nfe);
        nfe->Ide.cUF = c.cUF;
        nfe->Ide.dEmi = QDateTime(c.data, QTime(10, 15, 30));
        const Escrita e = escrever(*nfe, [&](TNFeW& w) {
            w.Opcoes.TimeZoneConf.ModoDeteccao = c.modo;
            w.Opcoes.TimeZoneConf.TimeZoneStr = QLatin1String(c.manual);
        });
        EXPECT_EQ(e.grupo(QStringLiteral("dhEmi")).toStdString(),
            QStringLiteral("<dhEmi>%1</dhEmi>").arg(QLatin1String(c.esperado)).toStdString());
    }
    // The workstation's own zone by default.
    const QDateTime momento(QDate(2024, 5, 2), QTime(10, 15, 30));
    // The sign is put in apart and the division made on the absolute value: -1800 seconds is
    // -00:30, and a plain -1800 / 3600 would give 0 and lose the sign. For -10800 the parts are 3
    // and 0, written -03:00.
    const int segundos = momento.offsetFromUtc();
    const QString proprio = QStringLiteral("%1%2:%3")
                                .arg(segundos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                .arg(std::abs(segundos) / 3600, 2, 10, QLatin1Char('0'))
                                .arg(std::abs(segundos) % 3600 / 60, 2, 10, QLatin1Char('0'));
    // The state passed has no say in the default mode, so the expected value comes from the
    // machine and the test holds in whatever zone it runs.
    EXPECT_EQ(OffsetUTC(momento, QStringLiteral("DF"), TTimeZoneConf()), proprio);
}

// A state's clock at an instant, whatever zone the instant was read in: 15:00 UTC is noon in Brasília, 11:00 in
// Manaus and 10:00 in Rio Branco; in Brasília's summer of 2018, 13:00. Written with the state's offset it names
// the same instant.
TEST(EscritaNFe, HoraDoEstadoDoEmitente)
{
    const struct {
        const char* uf;
        QDate data;
        const char* hora;
        const char* offset;
    } casos[] = { { "DF", QDate(2024, 5, 2), "12:00:00", "-03:00" }, { "AM", QDate(2024, 5, 2), "11:00:00", "-04:00" },
        { "AC", QDate(2024, 5, 2), "10:00:00", "-05:00" }, { "", QDate(2024, 5, 2), "12:00:00", "-03:00" },
        { "DF", QDate(2018, 1, 15), "13:00:00", "-02:00" } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uf);
        const QDateTime instante(c.data, QTime(15, 0), Qt::UTC);
        const QDateTime naUF = HoraNaUF(instante, QLatin1String(c.uf));
        EXPECT_EQ(naUF.time().toString(QStringLiteral("HH:mm:ss")), QLatin1String(c.hora));
        EXPECT_EQ(naUF.date(), c.data);
        TTimeZoneConf estado;
        estado.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
        const QString escrito = DataHoraComOffset(naUF, UFtoCUF(QLatin1String(c.uf)), estado);
        // QDateTime compares instants and not clock readings: 12:00:00-03:00 equals 15:00 UTC. An
        // offset that did not match the clock from HoraNaUF would name another instant and fail
        // here.
        EXPECT_EQ(QDateTime::fromString(escrito, Qt::ISODate), instante) << escrito.toStdString();
    }
}

TEST(EscritaNFe, AlertaMostraOCaminhoDosGruposEAGeracaoSegueAteOFim)
{
    auto nfe = teste::documentoBase(55);
    teste::novoItem(*nfe);
    teste::novoItem(*nfe).Prod.uCom.clear();
    teste::fecharTotais(*nfe);
    nfe->Ide.natOp.clear();
    const Escrita e = escrever(*nfe);
    EXPECT_FALSE(e.ok);
    // The whole list is compared, so an extra alert or another order fails. The order is that of
    // the document: ide comes before det.
    EXPECT_EQ(e.alertas,
        QStringList({ QStringLiteral(
                          "TAG:<ide> ID:B04/natOp(Descrição da Natureza da Operação) - Nenhum valor informado."),
            QStringLiteral("TAG:<det nItem=\"2\"><prod> ID:I09/uCom(Unidade Comercial) - Nenhum valor informado.") }));
    EXPECT_TRUE(e.xml.endsWith(QLatin1String("</NFe>")));
}

TEST(EscritaNFe, LimiteDeItens)
{
    // The last count allowed and the first one over. At 991 the items all still go out, and one
    // alert tells of the excess.
    for (const int itens : { 990, 991 }) {
        auto nfe = teste::documentoBase(55);
        for (int i = 0; i < itens; ++i)
            teste::novoItem(*nfe);
        teste::fecharTotais(*nfe);
        const Escrita e = escrever(*nfe);
        EXPECT_EQ(e.xml.count(QLatin1String("<det nItem=")), itens);
        EXPECT_EQ(e.alertasCom(QStringLiteral("ID:H02/nItem(Numero do item) - Número de ocorrências maior que o "
                                              "máximo permitido - Máximo 990")),
            itens > 990 ? 1 : 0);
    }
}

TEST(EscritaNFe, MunicipiosNormatizadosPelaTabelaDoIBGE)
{
    QTemporaryDir pasta;
    // The option below receives only the folder, so the file must have the name the writer looks
    // for.
    QFile tabela(pasta.filePath(QStringLiteral("DfxIBGE.txt")));
    ASSERT_TRUE(tabela.open(QIODevice::WriteOnly));
    tabela.write("3550308,São Paulo,-23.5,-46.6,1,35\n5300108,Brasília,-15.7,-47.9,1,53\n");
    tabela.close();
    auto nfe = teste::documentoBase(55);
    teste::novoItem(*nfe);
    teste::fecharTotais(*nfe);
    nfe->Emit.EnderEmit.cMun = 0; // found by its name
    nfe->Dest.EnderDest.cMun = 5300108; // name and state found by the code
    nfe->Dest.EnderDest.xMun.clear();
    nfe->Dest.EnderDest.UF.clear();
    const Escrita e = escrever(*nfe, [&](TNFeW& w) {
        w.Opcoes.NormatizarMunicipios = true;
        w.Opcoes.PathArquivoMunicipios = pasta.path();
    });
    EXPECT_TRUE(e.ok) << e.alertas.join(u'\n').toStdString();
    EXPECT_TRUE(e.grupo(QStringLiteral("enderEmit")).contains(QLatin1String("<cMun>3550308</cMun>")));
    // The three elements are matched as one run of text, which also fixes their order. The table's
    // Brasília goes out without its accent.
    EXPECT_TRUE(e.grupo(QStringLiteral("enderDest"))
                    .contains(QStringLiteral("<cMun>5300108</cMun><xMun>Brasilia</xMun><UF>DF</UF>")));
    // Without the table the code stays 0, with its alert, and nothing is raised.
    nfe->Emit.EnderEmit.cMun = 0;
    const Escrita semTabela = escrever(*nfe, [&](TNFeW& w) {
        w.Opcoes.NormatizarMunicipios = true;
        w.Opcoes.PathArquivoMunicipios = pasta.filePath(QStringLiteral("nenhuma"));
    });
    EXPECT_EQ(semTabela.alertasCom(QStringLiteral("C10/cMun")), 1);
}

// The recipient's and the delivery's addresses flag a bad state under their own ids.
TEST(EscritaNFe, AlertasDeEnderecoComOIdDeCadaGrupo)
{
    auto nfe = teste::documentoBase(55);
    teste::novoItem(*nfe);
    teste::fecharTotais(*nfe);
    nfe->Dest.EnderDest.UF = QStringLiteral("XX");
    nfe->Entrega.xLgr = QStringLiteral("RUA B");
    nfe->Entrega.nro = QStringLiteral("1");
    nfe->Entrega.xBairro = QStringLiteral("B");
    nfe->Entrega.cMun = nfe->Emit.EnderEmit.cMun;
    nfe->Entrega.xMun = nfe->Emit.EnderEmit.xMun;
    nfe->Entrega.UF = QStringLiteral("XX");
    const Escrita e = escrever(*nfe);
    EXPECT_EQ(e.alertasCom(QStringLiteral("E12/UF")), 1) << e.alertas.join(u'\n').toStdString();
    EXPECT_EQ(e.alertasCom(QStringLiteral("G09/UF")), 1) << e.alertas.join(u'\n').toStdString();
    // The issuer's address is left as it was, and neither wrong state may be reported under its
    // id.
    EXPECT_EQ(e.alertasCom(QStringLiteral("C12/UF")), 0);
}

// Documents referenced by keys of issuers with an alphanumeric CNPJ: each key is written with its letters
// (and read back so), and a numeric key given with its mask is written as its 44 digits.
TEST(EscritaNFe, ChavesReferenciadasMantemAsLetrasDoCNPJ)
{
    // The arguments after the CNPJ are series, number, emission type, code and model. This key is
    // 35 2608 12ABC34501DE35 55 001 000000050 1 00004321 and a check digit: 44 characters.
    const QString alfa = GerarChaveAcesso(35, QDate(2026, 8, 3), QStringLiteral("12ABC34501DE35"), 1, 50, 1, 4321, 55);
    const QString cte = GerarChaveAcesso(35, QDate(2026, 8, 3), QStringLiteral("98XYZ765000157"), 1, 9, 1, 1234, 57);
    const QString numerica
        = GerarChaveAcesso(35, QDate(2026, 8, 3), QStringLiteral("33000167000101"), 1, 51, 1, 4322, 55);
    auto nfe = teste::documentoBase(55);
    teste::novoItem(*nfe);
    teste::fecharTotais(*nfe);
    nfe->Ide.NFref.New().refNFe = alfa;
    // The same key with its eight-digit code zeroed: the 35 characters before it, eight zeros, and
    // the first key's check digit kept, not worked out again.
    nfe->Ide.NFref.New().refNFeSig = alfa.left(35) + QStringLiteral("00000000") + alfa.right(1);
    nfe->Ide.NFref.New().refCTe = cte;
    nfe->Ide.NFref.New().refNFe = FormatarChaveAcesso(numerica);
    const Escrita e = escrever(*nfe);
    for (const QString& esperado : { QStringLiteral("<refNFe>") + alfa + QStringLiteral("</refNFe>"),
             QStringLiteral("<refNFeSig>") + alfa.left(35) + QStringLiteral("00000000") + alfa.right(1)
                 + QStringLiteral("</refNFeSig>"),
             QStringLiteral("<refCTe>") + cte + QStringLiteral("</refCTe>"),
             QStringLiteral("<refNFe>") + numerica + QStringLiteral("</refNFe>") })
        EXPECT_TRUE(e.xml.contains(esperado)) << esperado.toStdString();
    // The text refNFe also occurs in refNFeSig, so this covers both elements.
    EXPECT_EQ(e.alertasCom(QStringLiteral("refNFe")), 0) << e.alertas.join(u'\n').toStdString();
    EXPECT_EQ(e.alertasCom(QStringLiteral("refCTe")), 0) << e.alertas.join(u'\n').toStdString();

    TNFe lida;
    TNFeR leitor(lida);
    leitor.Leitor.Arquivo = e.xml;
    leitor.LerXml();
    // The references come back in the order they were added. Another count stops the test, because
    // the items below are read by index.
    ASSERT_EQ(lida.Ide.NFref.Count(), 4);
    EXPECT_EQ(lida.Ide.NFref[0].refNFe, alfa);
    EXPECT_EQ(lida.Ide.NFref[2].refCTe, cte);
}

} // namespace
} // namespace pellurix::dfe::nfe
