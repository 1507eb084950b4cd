/*
 * Follows a supplier's NF-e from signed XML to an assembled purchase. The reading tests build a
 * signed note with the test helpers, change it before or after the signature, and check whether
 * Le_NFe_Fornecedor gives back the note or an error text. The database tests of the import fill an
 * NFeFornecedor by hand, pass it to ImportacaoNFe, match its items against seeded products and let
 * Monta_Compra_Importada build the purchase, so matching has to run before assembling. Stored
 * settings and queued message answers are shared state, which the tests set before the call that
 * depends on them.
 */
#include "purchases/ImportacaoNFe.h"

#include "dfe/core/tests/CertificadosTeste.h"
#include "purchases/ChecagemCompra.h"
#include "purchases/ConclusaoImportacao.h"
#include "purchases/NFeFornecedor.h"
#include "purchases/tests/NotaFornecedorTeste.h"
#include "shared/config/Configuracao.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix::compras {
namespace {

using dfe::nfe::TNFe;
using ::pellurix::teste::d;
using ::pellurix::teste::t;
using ::pellurix::teste::valorSql;
using teste::notaFornecedor;

// Joined into the hand-built documents and into the search text of the prefixed nfeProc, so it has
// to equal the namespace the helper's notes declare or that replacement finds nothing.
const QByteArray kNsNFe = "http://www.portalfiscal.inf.br/nfe";

NFeFornecedor importarLida(const QByteArray& xml)
{
    // For notes that must be readable. An ASSERT cannot be used in a function that returns a
    // value, so a refusal is recorded here with the reader's reason and an empty note goes back to
    // the caller.
    LeituraNFeFornecedor l = Le_NFe_Fornecedor(xml);
    EXPECT_TRUE(l.nfe.has_value()) << l.erro.toStdString();
    return l.nfe.value_or(NFeFornecedor {});
}

QByteArray trechoXml(const QByteArray& xml, const QByteArray& abre, const QByteArray& fecha)
{
    // The opening mark is passed without its ">" so that a tag with attributes still matches. The
    // closing mark is searched from the opening one on and is part of the result: opening at 10,
    // closing at 50 and 6 bytes long gives 50 + 6 - 10 = 46 bytes. Both marks have to occur in the
    // text.
    const qsizetype inicio = xml.indexOf(abre);
    return xml.mid(inicio, xml.indexOf(fecha, inicio) + fecha.size() - inicio);
}

// Every NF-e element under the prefix "nfe:", signed so, without nfeProc.
struct AjustesPrefixo {
    AjustesPrefixo()
    {
        // Without the protocol there is no nfeProc around the note, so the prefixed NFe is the
        // root and declares its own namespace.
        ajustes.comProtocolo = false;
        ajustes.texto = [](QString& x) {
            // Matches opening and closing tags but not the "<?xml" declaration, since a letter has
            // to follow the "<" or "</". "<ide>" becomes "<nfe:ide>" and "</ide>" becomes
            // "</nfe:ide>".
            static const QRegularExpression kTag(QStringLiteral("<(/?)([A-Za-z])"));
            x.replace(kTag, QStringLiteral("<\\1nfe:\\2"));
            // The default declaration has to become one for the prefix as well, otherwise "nfe:"
            // would be bound to no namespace and the XML would not be namespace well-formed.
            x.replace(QStringLiteral("xmlns=\"http"), QStringLiteral("xmlns:nfe=\"http"));
        };
    }
    teste::AjustesNota ajustes;
};

// Every kind of file the buyer may pick: each one is read exactly or refused with a reason.
TEST(ImportacaoNFeLeitura, ArquivosLidosOuRecusados)
{
    // The unchanged note is the base of the byte edits below and also the expected answer of the
    // readable cases. It is verified first through xmlsecAceita, so a fault in the helper's
    // signature shows up here and not as a puzzling refusal in the table.
    const teste::NotaFornecedor boa = notaFornecedor();
    QString queixa;
    EXPECT_TRUE(dfe::teste::xmlsecAceita(boa.xml, &queixa)) << queixa.toStdString();
    const QByteArray nfe = trechoXml(boa.xml, "<NFe", "</NFe>");
    const QByteArray inf = trechoXml(boa.xml, "<infNFe", "</infNFe>");
    // Puts a 9 in front of the total's digits, so 100.00 would read 9100.00. The element keeps the
    // Id of the signed one, which leaves two elements answering to the same signature reference.
    const QByteArray forjada = QByteArray(inf).replace("<vNF>", "<vNF>9");
    dfe::teste::Assinador assinador;
    // A signed document about the same key but of another kind: its signature covers infEvento and
    // there is no infNFe in it. It has to be refused although it was signed by the same helper
    // class.
    const QByteArray evento
        = assinador.Assinar("<evento xmlns=\"" + kNsNFe + "\" versao=\"1.00\"><infEvento Id=\"ID110111"
                + boa.chave.toLatin1() + "01\"><chNFe>" + boa.chave.toLatin1() + "</chNFe></infEvento></evento>",
            QStringLiteral("evento"), QStringLiteral("infEvento"));
    // Signed after being written without any det, so the signature holds and the missing items are
    // the reason left for the refusal.
    const QByteArray semItens
        = assinador.Assinar("<NFe xmlns=\"" + kNsNFe + "\"><infNFe Id=\"NFe" + boa.chave.toLatin1()
                + "\" versao=\"4.00\"><ide><mod>55</mod><nNF>1</nNF></ide><total><ICMSTot><vNF>0.00</vNF></ICMSTot>"
                  "</total></infNFe></NFe>",
            QStringLiteral("NFe"), QStringLiteral("infNFe"));
    // Only the wrapper's tags change and the bytes of the NFe stay as they were. The namespaces in
    // scope around a signed element still enter its canonical form, so the new "p" declaration
    // alters the digest and the case expects a DigestValue refusal.
    const QByteArray prefixada
        = QByteArray(boa.xml)
              .replace("<nfeProc xmlns=\"" + kNsNFe + "\"", "<p:nfeProc xmlns:p=\"" + kNsNFe + "\"")
              .replace("</nfeProc>", "</p:nfeProc>");
    // The authority's protocol, changed before it signed it or after.
    const auto comProtocolo = [](std::function<void(QString&)> protocolo, bool assinado = true) {
        // The edit runs on the protocol's text before the authority's signature, so the signature
        // matches the changed content and the reader has to judge the content itself. An empty
        // function leaves the text alone; assinado = false leaves the signature out.
        teste::AjustesNota a;
        a.protocolo = std::move(protocolo);
        a.protocoloAssinado = assinado;
        return notaFornecedor(a).xml;
    };
    const auto trocaProtocolo = [](const char* de, const char* para) {
        // The lambda keeps the two pointers, not copies of the texts, so the arguments have to
        // outlive it. String literals do.
        return [de, para](QString& x) { x.replace(QString::fromLatin1(de), QString::fromLatin1(para)); };
    };
    AjustesPrefixo prefixo;
    // The reader has to go by namespace and local name here: the prefixed note must give the same
    // key, number and items as the plain one.
    const teste::NotaFornecedor prefixos = teste::notaFornecedor(prefixo.ajustes);
    // The refusal text is a fragment the error must contain, so a file refused for some other
    // reason still fails its case. "302 - Uso Denegado", for example, joins the cStat and the
    // xMotivo put into the protocol. The same 302 appears twice on purpose: signed with it, the
    // protocol is refused for its status; changed to it afterwards, for its broken digest.
    const struct {
        const char* caso;
        QByteArray xml;
        const char* recusa; // empty: read
    } casos[] = {
        { "assinada em nfeProc", boa.xml, "" },
        { "BOM", "\xEF\xBB\xBF" + boa.xml, "" },
        { "NFe sem protocolo", teste::notaSemProtocolo().xml, "" },
        { "protocolo 150", comProtocolo(trocaProtocolo("<cStat>100</cStat>", "<cStat>150</cStat>")), "" },
        { "protocolo de outra nota",
            comProtocolo([&boa](QString& x) { x.replace(boa.chave, QString(boa.chave).replace(30, 4, t("9999"))); }),
            "é de outra NF-e (chave" },
        { "protocolo sem assinatura", comProtocolo({}, false),
            "protocolo de autorização do arquivo não está assinado" },
        { "protocolo de uso denegado",
            comProtocolo(trocaProtocolo(
                "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e", "<cStat>302</cStat><xMotivo>Uso Denegado")),
            "não autoriza o uso da NF-e (302 - Uso Denegado)" },
        { "protocolo alterado depois de assinado",
            QByteArray(boa.xml).replace("<cStat>100</cStat>", "<cStat>302</cStat>"),
            "assinatura do protocolo de autorização não foi confirmada (DigestValue" },
        { "dois protocolos",
            QByteArray(boa.xml).replace("</nfeProc>", trechoXml(boa.xml, "<protNFe", "</protNFe>") + "</nfeProc>"),
            "2 protocolos" },
        { "prefixos na NF-e", prefixos.xml, "" },
        { "prefixo no nfeProc, fora da assinatura", prefixada, "DigestValue" },
        { "vazio", "   ", "vazio" },
        { "truncado", boa.xml.left(boa.xml.size() / 2), "assinatura digital" },
        { "DOCTYPE com entidade",
            QByteArray(boa.xml).replace("?><nfeProc", "?><!DOCTYPE nfeProc [<!ENTITY x \"y\">]><nfeProc"), "DOCTYPE" },
        { "um byte alterado", QByteArray(boa.xml).replace("CAFE TORRADO", "CAFE TORRADA"), "DigestValue" },
        { "cópia forjada ao lado", QByteArray(boa.xml).replace(nfe, "<NFe>" + forjada + "</NFe>" + nfe),
            "mais de um elemento" },
        { "sem assinatura", QByteArray(boa.xml).replace(trechoXml(boa.xml, "<Signature", "</Signature>"), ""),
            "assinatura digital" },
        { "evento", evento, "assinatura digital" },
        { "sem det", semItens, "não contém itens" },
        { "modelo 65", teste::notaComTexto([](QString& x) { x.replace(t("<mod>55</mod>"), t("<mod>65</mod>")); }).xml,
            "modelo 55 (modelo 65)" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const LeituraNFeFornecedor l = Le_NFe_Fornecedor(c.xml);
        // The fragments carry accents and are decoded as UTF-8; an empty one marks a file that has
        // to be read.
        if (*c.recusa) {
            EXPECT_FALSE(l.nfe.has_value());
            EXPECT_TRUE(l.erro.contains(QString::fromUtf8(c.recusa))) << l.erro.toStdString();
        } else {
            // ASSERT rather than EXPECT, since the lines below dereference the optional; the size
            // is asserted before the first item is indexed for the same reason.
            ASSERT_TRUE(l.nfe.has_value()) << l.erro.toStdString();
            EXPECT_EQ(l.nfe->chave, boa.chave);
            // The readable variants (BOM, prefixes, no protocol, protocol 150) have to come out as
            // the same note, with nothing lost on the way.
            EXPECT_EQ(l.nfe->nNF, t("4512"));
            ASSERT_EQ(l.nfe->itens.size(), 2);
            EXPECT_EQ(l.nfe->itens[0].xProd, t("CAFE TORRADO 500G"));
        }
    }

    QTemporaryDir pasta;
    QFile grande(pasta.filePath(QStringLiteral("grande.xml")));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    // One byte over the limit. resize gives the file its length without any XML being written, so
    // the refusal has to come from the size and not from the content.
    grande.resize(kTamanhoMaximoXmlFornecedor + 1);
    grande.close();
    QString erro;
    // The file reader returns no bytes on refusal and puts the reason in its second argument.
    EXPECT_FALSE(Le_Arquivo_XML_Fornecedor(grande.fileName(), erro).has_value());
    EXPECT_TRUE(erro.contains(t("grande demais"))) << erro.toStdString();
}

// Values that look like markup or SQL travel as text; codes, quantities and unit values keep every digit.
TEST(ImportacaoNFeLeitura, TextosEValoresExatos)
{
    // The values are set on the note's structure, written to XML by the helper and read back, so
    // the escaping of "<", "&" and quotes is exercised in both directions.
    const NFeFornecedor n = importarLida(teste::notaAjustada([](TNFe& nfe) {
        nfe.InfAdic.infCpl = t("<b>ENTREGA</b> & \"FRAGIL\"");
        auto& p = nfe.Det[0].Prod;
        p.xProd = t("CAFE D'OURO 100%");
        p.cProd = t("ABCDEFGHIJ12345");
        p.cEAN = t("SEM GTIN");
        // 1.2345 x 10.1234567891 is 12.4974..., which rounds to the 12.50 of vProd. The four
        // decimals of the quantity and the ten of the unit value have to come back unrounded.
        p.qCom = d("1.2345");
        p.vUnCom = d("10.1234567891");
        p.vProd = d("12.50");
        // A quantity of zero is a valid reading and must not get the note refused.
        nfe.Det[1].Prod.qCom = d("0");
        nfe.Cobr.Dup.New() = { t("001"), QDate(2024, 6, 1), d("10.00") };
    }).xml);
    EXPECT_EQ(n.infCpl, t("<b>ENTREGA</b> & \"FRAGIL\""));
    const ItemNFeFornecedor& i = n.itens.at(0);
    EXPECT_EQ(i.xProd, t("CAFE D'OURO 100%"));
    EXPECT_EQ(i.cProd, t("ABCDEFGHIJ12345"));
    EXPECT_EQ(i.qCom, d("1.2345"));
    EXPECT_EQ(i.vUnCom, d("10.1234567891"));
    EXPECT_EQ(n.itens.at(1).qCom, d("0"));
    // The size is asserted before the instalment is indexed.
    ASSERT_EQ(n.duplicatas.size(), 1);
    EXPECT_EQ(n.duplicatas[0].dVenc, QDate(2024, 6, 1));

    // The import turns the note's cProd into the supplier's code and its "SEM GTIN" into an empty
    // barcode, so the later matching does not search for that text as if it were a code.
    const ImportacaoNFe imp(n);
    EXPECT_EQ(imp.itens().at(0).codigoFornecedor, t("ABCDEFGHIJ12345"));
    EXPECT_TRUE(imp.itens().at(0).codigoBarra.isEmpty()) << "SEM GTIN";

    // Accepted are a point as the decimal separator, a minus sign, fifteen digits before the point
    // with ten after it, and the empty text.
    for (const char* texto : { "1.5", "", "-2", "123456789012345.1234567891" })
        EXPECT_TRUE(Decimal_Do_Xml(QString::fromLatin1(texto)).has_value()) << texto;
    // Refused are a decimal comma, an exponent, hexadecimal, a point with no digit after it and a
    // leading blank. A lenient number parser would let some of these through and change an amount.
    for (const char* texto : { "1,5", "1e3", "0x10", "1.", " 1" })
        EXPECT_FALSE(Decimal_Do_Xml(QString::fromLatin1(texto)).has_value()) << texto;
}

// ICMS of group 10 before 00, neither 0; the item's freight is its own, absent gives 0.
TEST(ImportacaoNFeLeitura, IcmsEFretePorItem)
{
    using dfe::TdfxCSTICMS;
    const NFeFornecedor n = importarLida(teste::notaAjustada([](TNFe& nfe) {
        // The ICMS of the first item is left as the helper made it, which is where the 18 expected
        // below comes from.
        nfe.Det[0].Prod.vProd = d("100.00");
        nfe.Det[0].Prod.vFrete = d("10.00");
        auto& icms10 = nfe.Det[1].Imposto.ICMS;
        icms10.CST = TdfxCSTICMS::cst10;
        // The figures agree with each other: 2.52 is 12% of 21.00, and 18% of the 30.00 base is
        // 5.40, less the 2.52 already charged, which leaves the 2.88 of vICMSST.
        icms10.pICMS = d("12");
        icms10.vICMS = d("2.52");
        icms10.vBCST = d("30.00");
        icms10.pICMSST = d("18");
        icms10.vICMSST = d("2.88");
        nfe.Det[1].Prod.vProd = d("200.00");
        nfe.Det[1].Prod.vFrete = d("20.00");
        // A third item, exempt and without freight: its rate, its tax and its freight have to read
        // as zero and not take over the values of the item before it.
        auto& semIcms = dfe::nfe::teste::novoItem(nfe, t("ISENTO")).Imposto.ICMS;
        semIcms.CST = TdfxCSTICMS::cst40;
    }).xml);
    ASSERT_EQ(n.itens.size(), 3);
    EXPECT_EQ(n.itens[0].pICMS, d("18"));
    EXPECT_EQ(n.itens[1].pICMS, d("12"));
    EXPECT_EQ(n.itens[1].vICMS, d("2.52"));
    EXPECT_EQ(n.itens[1].vICMSST, d("2.88"));
    EXPECT_EQ(n.itens[1].pICMSST, d("18"));
    EXPECT_TRUE(n.itens[2].pICMS.isZero());
    EXPECT_TRUE(n.itens[2].vICMS.isZero());
    // 10.00 + 20.00 + nothing for the exempt item. The import must keep the items' own amounts and
    // not spread this total over the three lines.
    EXPECT_EQ(n.totais.vFrete, d("30.00"));
    const ImportacaoNFe imp(n);
    EXPECT_EQ(imp.itens()[0].frete, d("10.00"));
    EXPECT_EQ(imp.itens()[1].frete, d("20.00"));
    EXPECT_TRUE(imp.itens()[2].frete.isZero());
}

// The registers the matching reads.
class ImportacaoNFeBanco : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base class goes first, since the statements below write to the database it prepares.
        BancoTeste::SetUp();
        // Each matching rule has a product of its own to find: CAF by its barcode, ACU by the
        // supplier's code in PESQUISA1, 002 by its own code and NOM by its name. CAF also carries
        // a price, an average cost and one distributor code, which the purchase tests expect to
        // see again; ACU is marked to keep its NCM.
        executarSql({
            // The shop's own internal rate unrecorded: the costs here carry no differential of the entry.
            "DELETE FROM ALIQ_ICMS_INTERESTADUAIS WHERE UF_ORIGEM = 'DF' AND UF_DESTINO = 'DF'",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL, CODIGO_BARRA, "
            "COD_OUTROS_DISTRIBUIDORES, CUSTO_MEDIO) VALUES ('CAF', 'CAF', 'CAFE 500G', 'CX', '09012100', "
            "'7891000100103', '|A1|', 38.5)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (900, 'CAF', 1, 50)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL, PESQUISA1, "
            "NUNCA_ATUALIZAR_NCM_COMPRAS) VALUES ('ACU', 'ACU', 'ACUCAR 1KG', 'KG', '17019900', 'F-ACU', 'S')",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA) VALUES ('002', '002', 'PROPRIO', 'UN')",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA) VALUES ('NOM', 'NOM', 'ACUCAR CRISTAL 1KG', "
            "'UN')",
        });
    }
};

// The rules in their order, the supplier's code learned, the own code only when configured, the name last.
TEST_F(ImportacaoNFeBanco, ConciliacaoAutomaticaPelaOrdemDasRegras)
{
    // The first row's barcode, code and name point to three different products, so CAF can only
    // win through the order of the rules. The following rows take away the stronger keys one at a
    // time; rows three and four differ just in the setting, which moves the match from 002 to NOM.
    const struct {
        const char* caso;
        const char* cEAN;
        const char* cProd;
        const char* xProd;
        bool porCodigo;
        const char* produto; // "" unmatched
        const char* pesquisa1;
        const char* unidade;
    } casos[] = {
        { "código de barras antes de tudo", "7891000100103", "F-ACU", "ACUCAR CRISTAL 1KG", true, "CAF", "", "CX" },
        { "código aprendido", "SEM GTIN", "F-ACU", "ACUCAR CRISTAL 1KG", true, "ACU", "F-ACU", "KG" },
        { "código próprio ligado", "SEM GTIN", "002", "ACUCAR CRISTAL 1KG", true, "002", "", "UN" },
        { "código próprio desligado: nome", "SEM GTIN", "002", "ACUCAR CRISTAL 1KG", false, "NOM", "", "UN" },
        { "nada", "SEM GTIN", "XX", "OUTRO", true, "", "", "" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Written on each turn, so that a row does not run with the setting of the one before it.
        ConfigGrava(QStringLiteral("IMPORTACAO_XML_PESQUISA_POR_CODIGO"), c.porCodigo ? t("S") : t("N"), t("N"));
        NFeFornecedor n;
        ItemNFeFornecedor item;
        item.nItem = 1;
        item.cEAN = QString::fromLatin1(c.cEAN);
        item.cProd = QString::fromLatin1(c.cProd);
        item.xProd = QString::fromLatin1(c.xProd);
        // Differs from the NCM of both CAF and ACU, so the check at the end of the loop shows
        // whether the note's or the register's value was kept.
        item.NCM = t("99999999");
        n.itens << item;
        ImportacaoNFe imp(n);
        // The return value is the number of items still unmatched, so with one item it is 0 on a
        // match and 1 otherwise.
        EXPECT_EQ(imp.Concilia_Itens_Automaticamente(), *c.produto ? 0 : 1);
        EXPECT_EQ(imp.itens()[0].codigoProduto, QString::fromLatin1(c.produto));
        if (!*c.produto) {
            EXPECT_TRUE(imp.conciliados().isEmpty());
            // An unmatched item has no entry in the matched list, so there is nothing further to
            // look at.
            continue;
        }
        ASSERT_EQ(imp.conciliados().size(), 1);
        const ItemConciliado& m = imp.conciliados()[0];
        // The supplier's code shows up here only in the row matched through PESQUISA1. The unit,
        // which the hand-made item never sets, comes from the product.
        EXPECT_EQ(m.pesquisa1, QString::fromLatin1(c.pesquisa1));
        EXPECT_EQ(m.dados.unidade, QString::fromLatin1(c.unidade));
        // The product that refuses NCM updates keeps its own.
        EXPECT_EQ(m.dados.ncm, QString::fromLatin1(c.produto) == QLatin1String("ACU") ? t("17019900") : t("99999999"));
    }
}

// Follows the supplier's codes through their life: added to a bar-delimited list, looked up,
// removed with a match and learned again after a registration.
TEST_F(ImportacaoNFeBanco, ListaDeCodigosDistribuidoresERemocao)
{
    // Every code stands between bars, so the closing bar of one opens the next. A code already
    // listed is not repeated, an empty list starts with its own bar, and a list of 199 characters
    // comes back whole and unchanged instead of being cut to make room.
    EXPECT_EQ(Acrescenta_Codigo_Distribuidor(t("|A1|"), t("B2")), t("|A1|B2|"));
    EXPECT_EQ(Acrescenta_Codigo_Distribuidor(t("|A1|"), t("A1")), t("|A1|"));
    EXPECT_EQ(Acrescenta_Codigo_Distribuidor(QString(), t("B2")), t("|B2|"));
    EXPECT_EQ(Acrescenta_Codigo_Distribuidor(QString(199, QLatin1Char('x')), t("B2")), QString(199, QLatin1Char('x')));

    // Related products: own or manufacturer's code, or the code between bars; "%" is not a pattern.
    EXPECT_EQ(Produtos_Relacionados(t("A1")).size(), 1);
    EXPECT_TRUE(Produtos_Relacionados(t("%")).isEmpty());

    NFeFornecedor n;
    // Only item 1 has a code the register knows. The codes Z2 to Z40 and their names match no
    // product, which leaves 39 of the 40 unmatched.
    for (int i = 1; i <= 40; ++i) {
        ItemNFeFornecedor item;
        item.nItem = i;
        item.cProd = i == 1 ? t("F-ACU") : QStringLiteral("Z%1").arg(i);
        item.xProd = QStringLiteral("SEM CADASTRO %1").arg(i);
        n.itens << item;
    }
    ImportacaoNFe imp(n);
    EXPECT_EQ(imp.Concilia_Itens_Automaticamente(), 39);
    QStringList esperados;
    // The text for the buyer is shortened: 31 item numbers, 2 to 32, and then an ellipsis for the
    // other 7.
    for (int i = 2; i <= 32; ++i)
        esperados << QString::number(i);
    EXPECT_EQ(imp.Itens_Nao_Conciliados(), esperados.join(t(", ")) + t(", ..."));

    // The removal forgets the learned code in the register at once.
    ASSERT_TRUE(imp.Remove_Conciliacao(0));
    // Were the code left in PESQUISA1, the next import would make the removed match again.
    EXPECT_EQ(valorSql(t("SELECT PESQUISA1 FROM PRODUTOS WHERE CODIGO = 'ACU'")), QString());
    EXPECT_TRUE(imp.conciliados().isEmpty());
    // The removed item counts as open again: 39 + 1.
    EXPECT_EQ(imp.quantidadeNaoConciliados(), 40);

    // The registration hands codes back by item number.
    imp.conciliaItensCadastrados({ { 7, t("CAF") }, { 9, QString() } });
    // Item 9 came back with an empty code, meaning no product, and stays unmatched. Item 7 is
    // found by its nItem, not by its position in the list.
    ASSERT_EQ(imp.conciliados().size(), 1);
    EXPECT_EQ(imp.conciliados()[0].dados.item, 7);
    EXPECT_EQ(imp.conciliados()[0].dados.nomeProduto, t("CAFE 500G"));
    // The item's supplier code Z7 is added to the list CAF already had, and the A1 of the other
    // distributor is kept.
    EXPECT_EQ(imp.conciliados()[0].codOutrosDistribuidores, t("|A1|Z7|"));
}

// Who signed the supplier's file: the emitter (or another establishment of its CNPJ root), with a certificate valid
// on the day of the emission and, where the installation names the ICP-Brasil authorities, issued under them. A
// forged total re-signed with any other certificate, and a second NF-e beside the first, are refused.
TEST(ImportacaoNFeLeitura, SignatarioDaNotaDoFornecedor)
{
    // The changes are part of what gets signed, so the digest holds in these notes and the
    // decision rests on the certificate. Even the accepted ones carry the changed total, which
    // shows that a correct signature from the emitter is what counts.
    const auto assinadaPor = [](const char* certificado, std::function<void(TNFe&)> nota = {}) {
        teste::AjustesNota a;
        a.certificado = QString::fromLatin1(certificado);
        a.nota = std::move(nota);
        a.totais = [](TNFe& n) { n.Total.ICMSTot.vNF = d("4200.00"); }; // the forger's total
        return notaFornecedor(a).xml;
    };
    const auto emitente
        = [](const char* cnpj) { return [cnpj](TNFe& n) { n.Emit.CNPJCPF = QString::fromLatin1(cnpj); }; };
    // Issued in 2020, when the certificate "vencido" (2020 only) was valid.
    const auto em2020 = [](TNFe& n) { n.Ide.dEmi = QDateTime(QDate(2020, 6, 15), QTime(10, 0)); };
    const teste::NotaFornecedor boa = notaFornecedor();
    // The accepted note's NFe marks the place where the second one is inserted, ahead of it inside
    // the same nfeProc.
    const QByteArray nfe = trechoXml(boa.xml, "<NFe", "</NFe>");
    // The forged one: another number (its own key), the forger's total, signed by the emitter's certificate.
    const QByteArray outra = trechoXml(assinadaPor("empresa", [](TNFe& n) { n.Ide.nNF = 4513; }), "<NFe", "</NFe>");
    // With this file the certificate chain is checked too; an empty path stands for an
    // installation that names no authorities.
    const QString cas = dfe::teste::CertificadosTeste::instancia().arquivo(t("ca.pem"));
    // The branch 11222333000262 shares the first eight digits, 11222333, with 11222333000181, and
    // is accepted on that root. The expired certificate is judged by the emission date and not by
    // today's, so the same "vencido" is refused on the helper's usual date and accepted for a note
    // of June 2020, with and without the authorities.
    const struct {
        const char* caso;
        QByteArray xml;
        QString arquivoCAs;
        const char* recusa; // empty: read
    } casos[] = {
        { "o emitente", boa.xml, {}, "" },
        { "o emitente, sob as autoridades da instalação", boa.xml, cas, "" },
        { "outro estabelecimento da mesma raiz", assinadaPor("empresa", emitente("11222333000262")), {}, "" },
        { "CNPJ alfanumérico", assinadaPor("alfanumerico", emitente("12ABC34501DE35")), {}, "" },
        { "certificado de uma pessoa", assinadaPor("pessoa"), {}, "não do emitente 11222333000181" },
        { "certificado sem documento", assinadaPor("anonimo"), {}, "não traz CNPJ nem CPF" },
        { "certificado vencido na emissão", assinadaPor("vencido"), {}, "não era válido na emissão" },
        { "vencido na emissão, sob as autoridades", assinadaPor("vencido"), cas, "não era válido na emissão" },
        { "válido na emissão, vencido hoje", assinadaPor("vencido", em2020), {}, "" },
        { "válido na emissão, vencido hoje, sob as autoridades", assinadaPor("vencido", em2020), cas, "" },
        { "outra autoridade", assinadaPor("servidorfalso"), cas, "autoridade certificadora confiável" },
        { "duas NF-e no nfeProc", QByteArray(boa.xml).replace(nfe, outra + nfe), {}, "mais de uma NF-e (2)" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const LeituraNFeFornecedor l = Le_NFe_Fornecedor(c.xml, c.arquivoCAs);
        // A refused file returns no note, and the fragment makes sure it was refused for the
        // reason under test.
        if (*c.recusa) {
            EXPECT_FALSE(l.nfe.has_value());
            EXPECT_TRUE(l.erro.contains(QString::fromUtf8(c.recusa))) << l.erro.toStdString();
            continue;
        }
        ASSERT_TRUE(l.nfe.has_value()) << l.erro.toStdString();
        // Without the authorities the reading says the chain was not checked.
        EXPECT_EQ(l.aviso.contains(t("FISCAL_ARQUIVO_CAS")), c.arquivoCAs.isEmpty()) << l.aviso.toStdString();
    }
    const LeituraNFeFornecedor alfa = Le_NFe_Fornecedor(assinadaPor("alfanumerico", emitente("12ABC34501DE35")), {});
    ASSERT_TRUE(alfa.nfe);
    // In the 44-character key the CNPJ takes 14 positions after the state (2) and the year and
    // month (4). Its letters have to survive there, so the key cannot be treated as a number.
    EXPECT_EQ(alfa.nfe->chave.mid(6, 14), t("12ABC34501DE35"));
}

// Found by the digits of a masked CNPJ or CPF; registered with its audit line in one unit, or not at all.
TEST_F(ImportacaoNFeBanco, FornecedorEncontradoOuCadastrado)
{
    // Filled by hand, since only the emitter's data matter here. The apostrophe and the percent
    // sign in the name would break a statement or a search that pasted the text in.
    NFeFornecedor n;
    n.emitente.cnpj = t("11222333000181");
    n.emitente.xNome = t("ATACADO D'OURO 100% LTDA");
    n.emitente.UF = t("SP");
    n.emitente.xMun = t("SAO PAULO");

    // The register holds the CNPJ with its mask while the note brings bare digits, so a plain
    // comparison of the two texts would miss this supplier.
    executarSql({ "INSERT INTO FORNECE (CODIGO, NOME, CGC_CPF) VALUES (7, 'ATACADO', '11.222.333/0001-81')" });
    ImportacaoNFe achado(n);
    EXPECT_TRUE(achado.Preenche_Fornecedor());
    EXPECT_EQ(achado.codigoFornecedor(), t("7"));

    // The supplier is removed so that the next import has to insert one, and the trigger's
    // division by zero makes that insert fail inside the database.
    executarSql({ "DELETE FROM FORNECE WHERE CODIGO = 7",
        "CREATE TRIGGER T_FALHA_FORNECE FOR FORNECE BEFORE INSERT AS DECLARE I INTEGER; BEGIN I = 1 / 0; END" });
    // Counted after the deletion and before the failing attempt, so an equal count afterwards
    // proves that no supplier row stayed behind.
    const QString quantos = valorSql(t("SELECT COUNT(*) FROM FORNECE"));
    // The error message waits for an answer, so the answer is queued before the call.
    mensagens().responder(RespOK);
    ImportacaoNFe falha(n);
    EXPECT_FALSE(falha.Preenche_Fornecedor());
    EXPECT_TRUE(mensagens().exibiu(t("Um erro ocorreu na gravação automática do Fornecedor")));
    EXPECT_EQ(valorSql(t("SELECT COUNT(*) FROM FORNECE")), quantos);
    // A code left over from the failed registration would link the purchase to a supplier that
    // does not exist.
    EXPECT_TRUE(falha.codigoFornecedor().isEmpty());

    // From here on the inserts have to succeed.
    executarSql({ "DROP TRIGGER T_FALHA_FORNECE" });
    // The code comes from the suppliers' generator (two workstations importing at once never share one), past any
    // code a supplier registered by hand holds.
    executarSql({ "INSERT INTO FORNECE (CODIGO, NOME) VALUES (40, 'CADASTRADO A MAO')" });
    // GEN_ID with 0 reads the generator without moving it. With the generator at 12 the next code
    // would be 13, but 40 is taken by hand, so 41 is expected; with it at 57, 58. It is read at
    // this point because a generator does not go back when a transaction is undone.
    const int proximo = std::max(41, valorSql(t("SELECT GEN_ID(GEN_FORNECE_CODIGO, 0) FROM RDB$DATABASE")).toInt() + 1);
    ImportacaoNFe novo(n);
    EXPECT_TRUE(novo.Preenche_Fornecedor());
    EXPECT_EQ(novo.codigoFornecedor(), QString::number(proximo));
    // The note's bare digits are stored with the mask. It brings no trade name, so FANTASIA
    // repeats the name.
    EXPECT_EQ(
        valorSql(t("SELECT CGC_CPF || '|' || NOME || '|' || FANTASIA || '|' || ESTADO FROM FORNECE WHERE CODIGO = ?"),
            { proximo }),
        t("11.222.333/0001-81|ATACADO D'OURO 100% LTDA|ATACADO D'OURO 100% LTDA|SP"));
    EXPECT_EQ(valorSql(t("SELECT ACAO || HISTORICO FROM AUDITOR WHERE HISTORICO STARTING WITH 'INCLUIU FORNECEDOR'"))
                  .toStdString(),
        "IINCLUIU FORNECEDOR / 'ATACADO D'OURO 100% LTDA' - " + std::to_string(proximo) + " (AUTORIZADOR=0)");

    // A person as supplier: the CNPJ stays empty and the CPF takes its place, with its own mask.
    NFeFornecedor pessoa;
    pessoa.emitente.cpf = t("52998224725");
    pessoa.emitente.xNome = t("JOAO PRODUTOR");
    ImportacaoNFe porCpf(pessoa);
    EXPECT_TRUE(porCpf.Preenche_Fornecedor());
    EXPECT_EQ(porCpf.codigoFornecedor(), QString::number(proximo + 1));
    EXPECT_EQ(valorSql(t("SELECT CGC_CPF FROM FORNECE WHERE CODIGO = ?"), { proximo + 1 }), t("529.982.247-25"));
    // The second import of the same person finds the row just written and returns its code instead
    // of registering a duplicate.
    ImportacaoNFe denovo(pessoa);
    EXPECT_TRUE(denovo.Preenche_Fornecedor());
    EXPECT_EQ(denovo.codigoFornecedor(), QString::number(proximo + 1));
    // Catches messages that no queued answer was waiting for.
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(t("\n")).toStdString();
}

// One matched item of 10 x 12,00 with 3,00 freight and 10% IPI, three instalments (one without a date).
NFeFornecedor notaDeEntrega(const QString& modFrete, const QString& uf)
{
    // The totals follow from the line: 120.00 of goods + 3.00 of freight + 12.00 of IPI = 135.00.
    // A caller that changes the item's amounts and also checks the totals has to keep this sum in
    // step.
    NFeFornecedor n;
    n.chave = QStringLiteral("35240311222333000181550010000001001000000013");
    n.nNF = t("4512");
    n.serie = t("1");
    n.mod = t("55");
    n.modFrete = modFrete;
    // Longer than the purchase's note field takes, so that the cut to 50 characters can be seen.
    n.infCpl = QString(60, QLatin1Char('X'));
    n.emitente.UF = uf;
    n.totais.vProd = d("120.00");
    n.totais.vFrete = d("3.00");
    n.totais.vNF = d("135.00");
    ItemNFeFornecedor item;
    item.nItem = 1;
    // The barcode of the seeded CAF, so the automatic matching finds the product in each test that
    // uses this note.
    item.cEAN = t("7891000100103");
    item.cProd = t("X1");
    item.xProd = t("CAFÉ");
    item.CFOP = t("5405");
    item.qCom = d("10");
    item.vUnCom = d("12.00");
    item.vProd = d("120.00");
    item.vFrete = d("3.00");
    item.pIPI = d("10");
    item.vIPI = d("12.00");
    item.pICMS = d("12");
    n.itens << item;
    // Three times 45.00 gives the 135.00 of the invoice.
    n.duplicatas = { { t("1"), QDate(2024, 6, 1), d("45.00") }, { t("2"), QDate(), d("45.00") },
        { t("3"), QDate(2024, 8, 1), d("45.00") } };
    return n;
}

// The unit cost of an imported line is what one unit cost the shop: the price, less its share of the line's
// discount, plus its taxes and freight (10 x 12,00 with 1,20 of IPI and 0,30 of freight a unit, 10,00 off: 12,50).
TEST_F(ImportacaoNFeBanco, CustoDaLinhaDescontaODesconto)
{
    // Without discount a unit costs 12.00 + 1.20 + 0.30 = 13.50. A discount of 3.33 takes off
    // 0.333 a unit, and 13.167 rounds to 13.17; rounding the share to 0.33 first gives the same
    // result here.
    const struct {
        const char* vDesc;
        const char* custo;
    } casos[] = { { "0", "13.50" }, { "10.00", "12.50" }, { "3.33", "13.17" } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.vDesc);
        NFeFornecedor n = notaDeEntrega(t("0"), t("SP"));
        n.itens[0].vDesc = d(c.vDesc);
        ImportacaoNFe imp(n);
        // Comes before the assembly, which takes the product's data from the match.
        imp.Concilia_Itens_Automaticamente();
        const CompraImportada compra = Monta_Compra_Importada(imp, 1);
        ASSERT_EQ(compra.itens.size(), 1);
        EXPECT_EQ(compra.itens[0].custoUnitario, d(c.custo));
    }
}

TEST_F(ImportacaoNFeBanco, PassagemParaACompra)
{
    // SP gets an internal rate of 18, the figure the differential is measured against, and BA to
    // SP a rate of 7.
    executarSql({ "INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('SP', "
                  "'SP', "
                  "18)",
        "UPDATE ALIQ_ICMS_INTERESTADUAIS SET ALIQ_INTERESTADUAL = 7 WHERE UF_ORIGEM = 'BA' AND UF_DESTINO = 'SP'" });
    EXPECT_EQ(Percentual_Diferencial_ICMS(t("PR"), t("SP")), d("5"));
    // 18 - 7 would be 11 points, which the ceiling brings down to 5. Within one state there is no
    // difference to charge.
    EXPECT_EQ(Percentual_Diferencial_ICMS(t("BA"), t("SP")), d("5"));
    EXPECT_EQ(Percentual_Diferencial_ICMS(t("SP"), t("SP")), d("0"));

    // The freight mode decides which total receives the 3.00: mode 0 the CIF one, mode 1 the FOB
    // one, mode 9 neither of them.
    const struct {
        const char* modFrete;
        const char* cif;
        const char* fob;
    } fretes[] = { { "0", "3.00", "0" }, { "1", "0", "3.00" }, { "9", "0", "0" } };
    for (const auto& f : fretes) {
        SCOPED_TRACE(f.modFrete);
        ImportacaoNFe imp(notaDeEntrega(QString::fromLatin1(f.modFrete), t("SP")));
        imp.Concilia_Itens_Automaticamente();
        const CompraImportada c = Monta_Compra_Importada(imp, 1);
        EXPECT_EQ(c.cabecalho.totais.freteCif, d(f.cif));
        EXPECT_EQ(c.cabecalho.totais.freteFob, d(f.fob));
        ASSERT_EQ(c.itens.size(), 1);
        // Whatever the mode, the line keeps its own share: 3.00 over 10 units.
        EXPECT_EQ(c.itens[0].frete, d("0.3"));
    }

    ImportacaoNFe imp(notaDeEntrega(t("0"), t("SP")));
    imp.Concilia_Itens_Automaticamente();
    CompraImportada c = Monta_Compra_Importada(imp, 1);
    const ItemCompra& i = c.itens.at(0);
    EXPECT_EQ(i.codigo, t("CAF"));
    EXPECT_EQ(i.nome, t("CAFE 500G"));
    EXPECT_EQ(i.cfop, t("2,102")) << "the installation's company is in DF: an entry from another state";
    EXPECT_EQ(i.situacaoTrib, t("000"));
    // IPI is held by the unit, 12.00 / 10 = 1.2, while the ICMS on the next line is that of the
    // whole line, 12% of 120.00 = 14.40.
    EXPECT_EQ(i.ipi, d("1.2"));
    EXPECT_EQ(i.icms, d("14.4"));
    EXPECT_EQ(i.custoUnitario, d("13.50"));
    // The sale price and the average cost are those of the seeded product, so the buyer can
    // compare them with the new cost of 13.50.
    EXPECT_EQ(i.precoVenda[0], d("50"));
    EXPECT_EQ(i.custoMedio, d("38.5"));
    EXPECT_EQ(i.codOutrosDistribuidores, t("|A1|X1|"));
    // No differential yet: the branch settings that bring it in are written further down in this
    // test, and the order matters.
    EXPECT_TRUE(i.icmsDif.isZero());
    EXPECT_EQ(c.cabecalho.totais.ipi, d("12.00"));
    EXPECT_EQ(c.cabecalho.obs, QString(50, QLatin1Char('X')));
    EXPECT_EQ(c.cabecalho.tipoPgto, t("P"));
    ASSERT_EQ(c.duplicatas.size(), 3);
    QStringList numeros;
    // The document number is the invoice number, a slash and the instalment's number in two
    // digits: 4512 and "1" give 4512/01.
    for (const DuplicataCompra& p : c.duplicatas) {
        numeros << p.numeroDoc;
        EXPECT_EQ(p.centroCusto, t("2"));
    }
    EXPECT_EQ(numeros, QStringList({ t("4512/01"), t("4512/02"), t("4512/03") }));
    // An instalment without a due date is kept, with an invalid date, and a warning names it, so
    // its 45.00 does not vanish from the payments.
    EXPECT_FALSE(c.duplicatas[1].vencimento.isValid());
    EXPECT_TRUE(c.avisos.join(QString()).contains(t("4512/02")));
    // Preenche_Fornecedor was not called on this import, so the purchase has no supplier and says
    // so in a warning.
    EXPECT_TRUE(c.avisos.join(QString()).contains(t("Fornecedor não Cadastrado")));

    // The ICMS difference of a Simples Nacional branch: 5 per cent at most, none from its own state, none
    // when the logged branch says so.
    ConfigGrava_Filial(QStringLiteral("NOTA_FISCAL_ELETRONICA_CRT"), t("1"), t("N"), t("1"));
    ConfigGrava_Filial(QStringLiteral("EMPRESA-UF"), t("SP"), t("N"), t("1"));
    // The entry CFOP follows the states as well: 1,102 from the company's own, 2,102 from another.
    const struct {
        const char* uf;
        bool semDifal;
        const char* porUnidade;
        const char* cfop;
    } difal[] = { { "PR", false, "0.6", "2,102" }, { "BA", false, "0.6", "2,102" }, { "SP", false, "0", "1,102" },
        { "PR", true, "0", "2,102" } };
    // The differential of a unit is 5% of its 12.00 price, 0.6. The last row repeats PR with the
    // setting that turns it off: the amount goes to 0, but the CFOP still follows the states.
    for (const auto& caso : difal) {
        SCOPED_TRACE(caso.uf);
        // Written on each turn, so that the row which switches the differential off cannot affect
        // another.
        ConfigGrava(QStringLiteral("NFE_SIMPLES_SEM_DIFAL"), caso.semDifal ? t("S") : t("N"), t("N"));
        ImportacaoNFe dif(notaDeEntrega(t("0"), QString::fromLatin1(caso.uf)));
        dif.Concilia_Itens_Automaticamente();
        const CompraImportada compra = Monta_Compra_Importada(dif, 1);
        EXPECT_EQ(compra.itens.at(0).cfop, t(caso.cfop));
        EXPECT_EQ(compra.itens.at(0).icmsDif, d(caso.porUnidade));
        EXPECT_EQ(compra.cabecalho.totais.icmsDif, d(caso.porUnidade));
    }
}

// A new installation (this fixture registers no nature) takes its first imported purchase: the entry CFOP the
// import gives, 1,102 from the company's state and 2,102 from another, passes the line checks.
TEST_F(ImportacaoNFeBanco, InstalacaoNovaAceitaOCfopDeEntrada)
{
    // Makes SP the company's own state, so SP and PR stand for the two sides of the CFOP choice.
    ConfigGrava_Filial(QStringLiteral("EMPRESA-UF"), t("SP"), t("N"), t("1"));
    const struct {
        const char* uf;
        const char* cfop;
    } casos[] = { { "SP", "1,102" }, { "PR", "2,102" } };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.uf);
        ImportacaoNFe imp(notaDeEntrega(t("0"), QString::fromLatin1(caso.uf)));
        imp.Concilia_Itens_Automaticamente();
        const CompraImportada compra = Monta_Compra_Importada(imp, 1);
        // Puts the imported parts into a document for insertion. The import leaves the supplier
        // open, so a registered code is filled in, and the record type marks it as a purchase
        // before the checks run.
        DocumentoCompra documento;
        documento.importadoXML = true;
        documento.cabecalho = compra.cabecalho;
        documento.cabecalho.tipoRegistro = kTipoCompra;
        documento.cabecalho.codigoFornecedor = t("1"); // the installation's supplier
        documento.itens = compra.itens;
        documento.duplicatas = compra.duplicatas;
        ASSERT_EQ(documento.itens.size(), 1);
        EXPECT_EQ(documento.itens[0].cfop, t(caso.cfop));
        // Old messages are cleared first, since the checks below look at which messages were shown
        // and at the answers still waiting.
        mensagens().limpar();
        mensagens().responder(RespSim); // the invoice's total against the lines': the buyer goes on
        const ResultadoProsseguir r = Prosseguir_Compra(documento, EstadoTela::Insercao);
        // Other outcomes than Parar are accepted, because the point is that the CFOP does not hold
        // the purchase back. On failure the first message shown is printed.
        EXPECT_NE(r.acao, AcaoProsseguir::Parar) << mensagens().registros().value(0).texto.toStdString();
        EXPECT_FALSE(mensagens().exibiu(t("CFOP do item")));
        // Nothing left in the queue means that the question about the total was really asked;
        // otherwise the Yes would still be waiting.
        EXPECT_EQ(mensagens().respostasPendentes(), 0);
    }
}

// The product chosen for an invoice item: the question about a different barcode only when both carry one and they
// differ; "SEM GTIN" and a blank barcode are both no barcode.
TEST_F(ImportacaoNFeBanco, CodigoDeBarrasDiferenteSoQuandoAmbosTem)
{
    // Covers no barcode on either side, a barcode on just one side, two equal ones and two
    // different ones. Only the last row may ask.
    const struct {
        const char* produto;
        const char* nota;
        bool pergunta;
    } casos[] = {
        { "SEM GTIN", "", false },
        { "", "7891000100103", false },
        { "7891000100103", "SEM GTIN", false },
        { "7891000100103", "7891000100103", false },
        { "7891000100103", "7896004000015", true },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.produto) + " / " + c.nota);
        mensagens().limpar();
        // An answer is queued just where a question is expected, and it is No, so a false result
        // shows that the buyer's refusal is respected.
        if (c.pergunta)
            mensagens().responder(RespNao);
        ProdutoEncontrado produto;
        produto.codigoBarra = t(c.produto);
        ItemImportacao item;
        item.codigoBarra = t(c.nota);
        EXPECT_EQ(Confirma_Codigo_Barras_Diferente(produto, item), !c.pergunta);
        // The return value alone would not reveal a needless question, so the messages are counted
        // as well: one in the differing row, none in the others.
        EXPECT_EQ(mensagens().registros().size(), c.pergunta ? 1 : 0);
    }
}

} // namespace
} // namespace pellurix::compras
