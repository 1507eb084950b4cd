/*
 * Builds batches of one event, generates their XML and compares it with the official schemas, an
 * outside signature check and fixed pieces of text, then reads stored and returned events back.
 * Lote does the common setup: a test changes the fields of its evento, calls gerar and only then
 * looks at xml, alertas and the Id, which the generation fills in. Only the schema test uses the
 * Eventos fixture, which skips it when the schema folder is missing; the tests under EventosNFe
 * run without the schemas. Reading goes through TRetEventoNFe for XML held in memory and
 * TEventoNFe for a file.
 */
#include "MensagensTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/eventos/EnvEventoNFe.h"
#include "dfe/nfe/eventos/RetEnvEventoNFe.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Events: each type written as the authority's schema of its batch wants, signed and verified by xmlsec1,
// the identifiers and the author's document by their rules, and stored events read back.
namespace pellurix::dfe::nfe {
namespace {

using T = TdfxTpEvento;

// One batch with one event, ready for a type and a key. evento is a reference into envio's
// collection, so envio has to stay declared before it: members are initialised in the order they
// are declared, whatever the initialiser list says. A test fills in detEvento itself before gerar,
// as nothing here does.
struct Lote {
    TEventoNFe envio;
    TInfEvento& evento;
    Lote(T tipo, const QString& chave)
        : evento(envio.Evento.New().InfEvento)
    {
        envio.Versao = QStringLiteral("1.00");
        envio.idLote = 1;
        envio.TimeZoneConf.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
        evento.tpEvento = tipo;
        evento.chNFe = chave;
        evento.nSeqEvento = 1;
        evento.dhEvento = QDateTime(QDate(2024, 5, 3), QTime(9, 0));
    }
    bool gerar() { return envio.GerarXML(); }
    const QString& xml() const { return envio.Gerador.ArquivoFormatoXML; }
    QString alertas() const { return envio.Gerador.ListaDeAlertas.join(u'\n'); }
};

class Eventos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp keeps the test body from running, so a machine without the schemas
        // reports a skip and not a failure.
        if (dfe::teste::pastaEsquemas().isEmpty())
            GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    }
};

TEST_F(Eventos, CadaTipoValidaAssinadoEVerifica)
{
    const QString chave = teste::chaveTeste();
    const QString chaveNFCe = teste::chaveTeste(65, 1, 7);
    // esquema is the batch schema used for that type, preencher fills in the fields the type
    // needs, and chave is the document the event is about, of model 55 except in the cancellation
    // by substitution, which has a model 65 key.
    struct Caso {
        const char* esquema;
        T tipo;
        std::function<void(TDetEvento&)> preencher;
        QString chave;
    };
    const auto autor = [](TDetEvento& d) {
        d.cOrgaoAutor = 35;
        d.verAplic = QStringLiteral("Pellurix 1.0");
    };
    const std::vector<Caso> casos = {
        { "envCCe_v1.00.xsd", T::teCCe,
            [](TDetEvento& d) {
                d.xCorrecao = QStringLiteral("Endereco de entrega: rua B, 10");
                // No text is given here: the conditions of use come from the library, as the
                // xCondUso expectation in IdentificadorEAutor shows.
                d.setXCondUso({});
            },
            chave },
        { "envEventoCancNFe_v1.00.xsd", T::teCancelamento,
            [](TDetEvento& d) {
                d.nProt = QStringLiteral("135240000000001");
                d.xJust = QStringLiteral("Venda desfeita a pedido do cliente");
            },
            chave },
        { "envConfRecebto_v1.00.xsd", T::teManifDestConfirmacao, [](TDetEvento&) {}, chave },
        { "envConfRecebto_v1.00.xsd", T::teManifDestOperNaoRealizada,
            [](TDetEvento& d) { d.xJust = QStringLiteral("Mercadoria nunca recebida"); }, chave },
        { "envEPEC_v1.00.xsd", T::teEPECNFe,
            [autor](TDetEvento& d) {
                autor(d);
                d.dhEmi = QDateTime(QDate(2024, 5, 2), QTime(10, 0));
                d.IE = QStringLiteral("111111111119");
                d.dest.UF = QStringLiteral("SP");
                d.dest.CNPJCPF = QStringLiteral("33000167000101");
                d.vNF = 100;
                d.vICMS = 18;
            },
            chave },
        { "envEventoCancSubst_v1.00.xsd", T::teCancelamentoPorSubstituicao,
            [autor](TDetEvento& d) {
                autor(d);
                d.nProt = QStringLiteral("135240000000001");
                d.xJust = QStringLiteral("Emitida em duplicidade com outra");
                d.chNFeRef = teste::chaveTeste(65, 1, 8);
            },
            chaveNFCe },
        { "envEventoEntregaNFe_v1.00.xsd", T::teComprEntregaNFe,
            [autor](TDetEvento& d) {
                autor(d);
                d.dhEntrega = QDateTime(QDate(2024, 5, 3), QTime(8, 0));
                d.nDoc = QStringLiteral("12345678");
                d.xNome = QStringLiteral("Recebedor");
                d.hashComprovante = QStringLiteral("pTzVvXWZqVTkTUfJ0UWpTeNvnEA=");
                d.dhHashComprovante = QDateTime(QDate(2024, 5, 3), QTime(8, 1));
            },
            chave },
        { "envEventoCancEntregaNFe_v1.00.xsd", T::teCancComprEntregaNFe,
            [autor](TDetEvento& d) {
                autor(d);
                // What is cancelled here is an event and not a document, so the protocol goes in
                // nProtEvento instead of nProt.
                d.nProtEvento = QStringLiteral("135240000000003");
            },
            chave },
        { "envEventoAtorInteressado_v1.00.xsd", T::teAtorInteressadoNFe,
            [autor](TDetEvento& d) {
                autor(d);
                d.autXML.New().CNPJCPF = QStringLiteral("33000167000101");
                d.tpAutorizacao = TdfxTipoAutorizacao::taPermite;
            },
            chave },
        // The extension request has no batch schema of its own: the general batch judges it.
        { "envEvento_v1.00.xsd", T::tePedProrrog1,
            [](TDetEvento& d) {
                d.nProt = QStringLiteral("135240000000001");
                auto& i = d.itemPedido.New();
                i.numItem = 1;
                i.qtdeItem = 2;
            },
            chave },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esquema + std::string(" ") + TpEventoToStr(c.tipo).toStdString());
        Lote lote(c.tipo, c.chave);
        c.preencher(lote.evento.detEvento);
        // The interested party's condition text keeps its accents, as the event service writes it.
        lote.envio.Gerador.Opcoes.RetirarAcentos = c.tipo != T::teAtorInteressadoNFe;
        EXPECT_TRUE(lote.gerar()) << lote.alertas().toStdString();
        // The signature goes in evento and covers infEvento. The schemas are applied to the signed
        // text, since one that requires the Signature element would refuse the bare XML.
        const QString assinado = teste::assinarXml(lote.xml(), QStringLiteral("evento"), QStringLiteral("infEvento"));
        EXPECT_EQ(teste::errosEsquema(assinado, QLatin1String(c.esquema)), "") << assinado.toStdString();
        EXPECT_EQ(teste::errosEsquema(assinado, QStringLiteral("envEvento_v1.00.xsd")), "");
        QString erro;
        // infEvento is named because the signature refers to it by its Id, and without a DTD the
        // attribute is not known to be an identifier.
        EXPECT_TRUE(teste::xmlsecVerifica(assinado, QStringLiteral("infEvento"), &erro)) << erro.toStdString();
    }
}

TEST(EventosNFe, IdentificadorEAutor)
{
    const QString chave = teste::chaveTeste();
    Lote cce(T::teCCe, chave);
    cce.evento.detEvento.xCorrecao = QStringLiteral("Correcao do endereco");
    cce.evento.detEvento.setXCondUso({});
    EXPECT_TRUE(cce.gerar()) << cce.alertas().toStdString();
    // The letters ID, the six digits of the type, the 44 characters of the key and two digits of
    // the sequence: 2 + 6 + 44 + 2 = 54 characters.
    EXPECT_EQ(cce.evento.Id, QStringLiteral("ID110110") + chave + QStringLiteral("01"));
    EXPECT_TRUE(cce.xml().contains(QLatin1String("<cOrgao>35</cOrgao>"))); // from the key
    EXPECT_TRUE(cce.xml().contains(QLatin1String("<CNPJ>11222333000181</CNPJ>"))); // from the key
    EXPECT_TRUE(cce.xml().contains(QLatin1String("<xCondUso>A Carta de Correcao e disciplinada")));
    EXPECT_TRUE(cce.xml().contains(QLatin1String("<dhEvento>2024-05-03T09:00:00-03:00</dhEvento>")));

    // Both cases miss the 54 characters by one. A sequence of 100 takes three digits and gives 55;
    // a key cut to 43 gives 53. The Id is still built in each case, and the alert tells which way
    // it is wrong.
    const struct {
        int nSeq;
        QString chave;
        int tamanho;
        const char* alerta;
    } casos[] = {
        { 100, chave, 55, "Tamanho maior que o máximo permitido" },
        { 1, chave.left(43), 53, "ID de Evento inválido" },
    };
    for (const auto& c : casos) {
        Lote l(T::teCCe, c.chave);
        l.evento.nSeqEvento = c.nSeq;
        l.evento.detEvento.xCorrecao = QStringLiteral("Correcao do endereco");
        EXPECT_FALSE(l.gerar());
        EXPECT_EQ(l.evento.Id.size(), c.tamanho);
        EXPECT_TRUE(l.alertas().contains(QString::fromUtf8(c.alerta))) << l.alertas().toStdString();
    }

    // Series 920 is a person's: the CPF padded in the key's 14 digits becomes a CPF element, except in
    // the recipient's manifestations.
    const QString chavePessoa
        = GerarChaveAcesso(35, QDate(2024, 5, 2), QStringLiteral("12345678909"), 920, 5, 1, 12345678, 55);
    Lote pessoa(T::teCCe, chavePessoa);
    // Fourteen digits made of 000 and the eleven of the CPF. The result of gerar is not tested for
    // this batch or the next, where only the elements written matter.
    pessoa.evento.CNPJ = QStringLiteral("00012345678909");
    pessoa.gerar();
    EXPECT_TRUE(pessoa.xml().contains(QLatin1String("<CPF>12345678909</CPF>")));
    Lote manifestacao(T::teManifDestConfirmacao, chavePessoa);
    manifestacao.evento.CNPJ = QStringLiteral("00012345678909");
    // An authority given here wins over the 35 the key begins with.
    manifestacao.evento.cOrgaoInformado = 91;
    manifestacao.gerar();
    EXPECT_TRUE(manifestacao.xml().contains(QLatin1String("<CNPJ>00012345678909</CNPJ>")));
    EXPECT_TRUE(manifestacao.xml().contains(QLatin1String("<cOrgao>91</cOrgao>")));

    // An issuer with an alphanumeric CNPJ: the Id carries the key as the library made it, letters and all,
    // and the author is that CNPJ, read from the key or given with its mask.
    const QString chaveAlfa
        = GerarChaveAcesso(35, QDate(2024, 5, 2), QStringLiteral("12ABC34501DE35"), 1, 7, 1, 12345678, 55);
    // The first round gives no author, so the CNPJ has to come from the key; the second gives it
    // with its mask, which has to be taken off without losing the letters.
    for (const QString& autor : { QString(), QStringLiteral("12.ABC.345/01DE-35") }) {
        Lote alfa(T::teCCe, chaveAlfa);
        alfa.evento.CNPJ = autor;
        alfa.evento.detEvento.xCorrecao = QStringLiteral("Correcao do endereco");
        alfa.evento.detEvento.setXCondUso({});
        EXPECT_TRUE(alfa.gerar()) << alfa.alertas().toStdString();
        EXPECT_EQ(alfa.evento.Id, QStringLiteral("ID110110") + chaveAlfa + QStringLiteral("01"));
        EXPECT_TRUE(alfa.xml().contains(QLatin1String("<CNPJ>12ABC34501DE35</CNPJ>"))) << alfa.xml().toStdString();
        EXPECT_TRUE(alfa.xml().contains(QStringLiteral("<chNFe>") + chaveAlfa + QStringLiteral("</chNFe>")));
    }

    Lote doze(T::teCCe, chave);
    // Twelve digits are neither a CNPJ (14) nor a CPF (11). No author element is written, the
    // key's CNPJ does not step in, and the generation still succeeds.
    doze.evento.CNPJ = QStringLiteral("123456789012");
    doze.evento.detEvento.xCorrecao = QStringLiteral("Correcao do endereco");
    doze.evento.detEvento.setXCondUso({});
    EXPECT_TRUE(doze.gerar()) << doze.alertas().toStdString();
    EXPECT_FALSE(doze.xml().contains(QLatin1String("<CNPJ>")));
    EXPECT_FALSE(doze.xml().contains(QLatin1String("<CPF>")));
}

TEST(EventosNFe, ConteudosPorTipo)
{
    // EPEC of an NFC-e without recipient: no dest, values straight in detEvento.
    Lote nfce(T::teEPECNFe, teste::chaveTeste(65, 1, 9));
    nfce.evento.detEvento.vNF = 10;
    nfce.gerar();
    EXPECT_FALSE(nfce.xml().contains(QLatin1String("<dest>")));
    EXPECT_TRUE(nfce.xml().contains(QLatin1String("<vNF>10.00</vNF><vICMS>0.00</vICMS></detEvento>")));
    // The same type with a model 55 key writes dest even with no recipient filled in, and the
    // values go inside it, with vST last.
    Lote nfe(T::teEPECNFe, teste::chaveTeste());
    nfe.gerar();
    EXPECT_TRUE(nfe.xml().contains(QLatin1String("<vST>0.00</vST></dest>")));

    Lote entrega(T::teComprEntregaNFe, teste::chaveTeste());
    // Only the longitude is set: the latitude left unset is not written, and the sign and six
    // decimals of the longitude are kept.
    entrega.evento.detEvento.longGPS = -46.633308;
    entrega.gerar();
    EXPECT_FALSE(entrega.xml().contains(QLatin1String("<latGPS>")));
    EXPECT_TRUE(entrega.xml().contains(QLatin1String("<longGPS>-46.633308</longGPS>")));

    Lote ator(T::teAtorInteressadoNFe, teste::chaveTeste());
    // The length chooses the element: 14 digits go out as CNPJ and 11 as CPF, in the order they
    // were added.
    ator.evento.detEvento.autXML.New().CNPJCPF = QStringLiteral("33000167000101");
    ator.evento.detEvento.autXML.New().CNPJCPF = QStringLiteral("12345678909");
    ator.gerar();
    const QString& x = ator.xml();
    EXPECT_LT(x.indexOf(QLatin1String("<autXML><CNPJ>33000167000101")), x.indexOf(QLatin1String("<autXML><CPF>")));
    // tpAutorizacao is not set here, unlike in the schema test, and the condition text stays out.
    EXPECT_FALSE(x.contains(QLatin1String("<xCondUso>")));
}

// A stored correction letter: the signed event and the authority's answer under one procEventoNFe.
// The two halves have tags in common, such as infEvento, cOrgao and chNFe, so the reader has to
// keep them apart. There is no xCondUso in the text; the reader supplies the standard conditions.
const QString kProcCCe = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\" "
    "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento versao=\"1.00\"><infEvento Id=\"ID1101103524\">"
    "<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>3524</chNFe>"
    "<dhEvento>2024-05-03T09:00:00-03:00</dhEvento><tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento>"
    "<verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Carta de Correcao</descEvento>"
    "<xCorrecao>Endereco de entrega</xCorrecao></detEvento></infEvento><Signature "
    "xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#ID1101103524\"><DigestValue>dg"
    "</DigestValue></Reference></SignedInfo><SignatureValue>sv</SignatureValue><KeyInfo><X509Data>"
    "<X509Certificate>cert</X509Certificate></X509Data></KeyInfo></Signature></evento><retEvento versao=\"1.00\">"
    "<infEvento><tpAmb>2</tpAmb><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo>"
    "<chNFe>3524</chNFe><tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento>"
    "<dhRegEvento>2024-05-03T09:00:05-03:00</dhRegEvento><nProt>135240000000010</nProt></infEvento></retEvento>"
    "</procEventoNFe>");

TEST(EventosNFe, EventoGuardadoLidoDeVolta)
{
    TRetEventoNFe ret;
    ret.Leitor.Arquivo = kProcCCe;
    ASSERT_TRUE(ret.LerXml());
    EXPECT_EQ(ret.InfEvento.tpEvento, T::teCCe);
    // The 1.00 of the attribute comes back as 1, without its decimals.
    EXPECT_EQ(ret.InfEvento.versaoEvento, QStringLiteral("1"));
    EXPECT_EQ(ret.InfEvento.detEvento.xCorrecao, QStringLiteral("Endereco de entrega"));
    EXPECT_TRUE(ret.InfEvento.detEvento.xCondUso().startsWith(QLatin1String("A Carta de Correcao")));
    EXPECT_EQ(ret.Signature.URI, QStringLiteral("#ID1101103524"));
    EXPECT_EQ(ret.Signature.X509Certificate, QStringLiteral("cert"));
    ASSERT_EQ(ret.retEvento.Count(), 1);
    EXPECT_EQ(ret.retEvento[0].nProt, QStringLiteral("135240000000010"));

    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath(QStringLiteral("cce.xml")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(kProcCCe.toUtf8());
    arquivo.close();
    TEventoNFe lista;
    // TEventoNFe is given a file name here, where TRetEventoNFe above was given the text itself.
    // The file is closed first so that its contents are complete.
    ASSERT_TRUE(lista.LerXML(arquivo.fileName()));
    ASSERT_EQ(lista.Evento.Count(), 1);
    EXPECT_EQ(lista.Evento[0].RetInfEvento.cStat, 135);
    EXPECT_EQ(lista.Evento[0].InfEvento.cOrgao(), 35);
    EXPECT_EQ(lista.Evento[0].Signature.DigestValue, QStringLiteral("dg"));

    QString tres = QStringLiteral("<retEnvEvento versao=\"1.00\"><idLote>7</idLote><cStat>128</cStat>");
    // arg replaces both %1 marks, so event 2 has the Id ID2 and the protocol 135240000000012.
    for (int i = 1; i <= 3; ++i)
        tres += QStringLiteral("<retEvento versao=\"1.00\"><infEvento Id=\"ID%1\"><cStat>135</cStat>"
                               "<nProt>13524000000001%1</nProt></infEvento></retEvento>")
                    .arg(i);
    TRetEventoNFe lote;
    lote.Leitor.Arquivo = tres + QStringLiteral("</retEnvEvento>");
    ASSERT_TRUE(lote.LerXml());
    EXPECT_EQ(lote.idLote, 7);
    ASSERT_EQ(lote.retEvento.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lote.retEvento[i].Id, QStringLiteral("ID%1").arg(i + 1));
        // The source has no declaration, yet each event's XML starts with one and so can be stored
        // as a document by itself.
        EXPECT_TRUE(lote.retEvento[i].XML.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
    }
    TRetEventoNFe nada;
    // Another service's root is refused with false and not with an exception.
    nada.Leitor.Arquivo = QStringLiteral("<retConsStatServ/>");
    EXPECT_FALSE(nada.LerXml());
}

} // namespace
} // namespace pellurix::dfe::nfe
