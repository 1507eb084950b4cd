// Generating, signing and validating one NFC-e of 50 items through the notes list, against the floor of
// the same text parsed and serialised by libxml2, signed by xmlsec1 (its start-up, xmlsec1 --version, taken
// off) and validated with the schema loaded once.
// Run by hand: build/bench/nfce_bench (the official schemas are the project's copy, schemas/nfe, or the folder
// PELLURIX_ESQUEMAS names)
#include "CertificadoBench.h"
#include "MedicaoBench.h"
#include "TamanhoBench.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <vector>

using namespace pellurix;
using namespace pellurix::dfe;
using namespace pellurix::dfe::nfe;

namespace {
// How many times each measured step is repeated; the figures reported are medians over these
// rounds, for the library and for the floor alike.
const int kRodadas = pellurix::bench::tamanho(15, 1);
const int kItens = pellurix::bench::tamanho(50, 2);
// The same password protects the generated PFX and is handed to the component to open it, so both
// uses must change together.
const char* const kSenha = "bench";

// An NFC-e of a Simples Nacional shop in homologation, as the emission flow fills it.
void preencher(TNFe& n)
{
    // The state must agree everywhere: 35 is São Paulo, the municipality code 3550308 begins with
    // it, the address says SP, and the service table written in main has its section for SP.
    n.Ide.cUF = 35;
    n.Ide.cNF = 12345678;
    n.Ide.natOp = QStringLiteral("VENDA AO CONSUMIDOR");
    n.Ide.mod = 65;
    n.Ide.serie = 1;
    n.Ide.nNF = 1;
    n.Ide.dEmi = QDateTime(QDate(2024, 5, 2), QTime(10, 15, 30));
    n.Ide.tpNF = TdfxTpNF::tnSaida;
    n.Ide.cMunFG = 3550308;
    n.Ide.tpImp = TdfxTipoImpressao::tiNFCe;
    n.Ide.tpAmb = TdfxTipoAmbiente::taHomologacao;
    n.Ide.indFinal = TdfxIndFinal::cfConsumidorFinal;
    n.Ide.indPres = TdfxIndPres::pcPresencial;
    n.Ide.verProc = QStringLiteral("Pellurix 1.0");
    n.Emit.CNPJCPF = QStringLiteral("11222333000181");
    n.Emit.xNome = QStringLiteral("EMPRESA DE TESTE LTDA");
    n.Emit.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    n.Emit.EnderEmit.nro = QStringLiteral("100");
    n.Emit.EnderEmit.xBairro = QStringLiteral("CENTRO");
    n.Emit.EnderEmit.cMun = 3550308;
    n.Emit.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    n.Emit.EnderEmit.UF = QStringLiteral("SP");
    n.Emit.EnderEmit.CEP = 1001000;
    n.Emit.IE = QStringLiteral("111111111119");
    n.Emit.CRT = TdfxCRT::crtSimplesNacional;
    // Each line is 1 x 10 = 10, so the totals and the payment below can be written as kItens * 10:
    // with 50 items, 500. Changing a quantity or price here means changing those three sums too.
    for (int i = 1; i <= kItens; ++i) {
        TDetCollectionItem& d = n.Det.New();
        d.Prod.nItem = i;
        d.Prod.cProd = QString::number(1000 + i);
        d.Prod.cEAN = QStringLiteral("SEM GTIN");
        d.Prod.xProd = QStringLiteral("PRODUTO DE TESTE %1").arg(i);
        d.Prod.NCM = QStringLiteral("22030000");
        d.Prod.CFOP = QStringLiteral("5102");
        d.Prod.uCom = QStringLiteral("UN");
        d.Prod.qCom = 1;
        d.Prod.vUnCom = 10;
        d.Prod.vProd = 10;
        d.Prod.cEANTrib = QStringLiteral("SEM GTIN");
        d.Prod.uTrib = QStringLiteral("UN");
        d.Prod.qTrib = 1;
        d.Prod.vUnTrib = 10;
        // CSOSN goes with the Simples Nacional CRT set above. Neither this code nor the PIS and
        // COFINS ones are given amounts here, so the note's total is just the goods.
        d.Imposto.ICMS.CSOSN = TdfxCSOSN::csosn102;
        d.Imposto.PIS.CST = TdfxCSTPIS::pis07;
        d.Imposto.COFINS.CST = TdfxCSTCOFINS::cof07;
    }
    n.Total.ICMSTot.vProd = kItens * 10;
    n.Total.ICMSTot.vNF = kItens * 10;
    n.Transp.modFrete = TdfxModalidadeFrete::mfSemFrete;
    // The payment has to cover the note's value, with no change given.
    TpagCollectionItem& p = n.pag.New();
    p.tPag = TdfxTPag::fpDinheiro;
    p.vPag = kItens * 10;
}
} // namespace

// Times the library first, because the signed text it leaves behind is the input of all three
// floor steps; the sum of those is then set against the library's median.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString esquemas = dfe::teste::pastaEsquemas();
    if (esquemas.isEmpty()) {
        QTextStream(stderr) << "esquemas oficiais não encontrados\n";
        return 1;
    }
    // Holds the key, certificate, service table and xmlsec1's files. It is deleted with its
    // contents when main returns, so it must outlive every step that reads from it.
    QTemporaryDir pasta;
    const QString d = pasta.path();
    if (!bench::gerarCertificadoBench(d, QLatin1String(kSenha)))
        return 1;

    TDfxNFe componente;
    componente.InicializarNFe();
    // A reference, so what is set through it changes the component's own configuration.
    TConfiguracoesNFe& c = componente.Configuracoes();
    c.Geral().SetModeloDF(TdfxModeloDF::moNFCe);
    c.Arquivos().Salvar = false;
    c.Arquivos().setPathSchemas(esquemas + QStringLiteral("/PL_009_V4/"));
    QFile tabela(d + QStringLiteral("/servicos.ini"));
    tabela.open(QIODevice::WriteOnly);
    tabela.write("[NFCe_SP_H]\nURL-ConsultaNFCe_2.00=https://www.homologacao.nfce.fazenda.sp.gov.br/consulta\n"
                 "URL-QRCode_2.00=https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode\n");
    // Closing flushes the text to disk before the component is given the file's name.
    tabela.close();
    c.Arquivos().setIniServicos(tabela.fileName());
    componente.SSL().setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    componente.SSL().setSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    componente.SSL().setArquivoPFX(d + QStringLiteral("/c.pfx"));
    componente.SSL().setSenha(QLatin1String(kSenha));
    // The CSC and its identifier go into the NFC-e's QR-Code, so they are set before the note is
    // signed.
    c.Geral().SetIdCSC(QStringLiteral("1"));
    c.Geral().SetCSC(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    NotaFiscal& nota = componente.NotasFiscais().Add();
    preencher(nota.NFe);

    // One failed round turns this false for good. The remaining rounds still run and are timed,
    // and the failure shows in the exit code.
    bool valida = true;
    const double nosso = bench::medianaMs(kRodadas, [&] {
        nota.Assinar();
        try {
            nota.Validar();
        } catch (const std::exception& e) {
            valida = false;
            QTextStream(stderr) << e.what() << '\n';
        }
    });
    // The signed text of the last round.
    const QByteArray texto = nota.XMLAssinado().toUtf8();

    // The floor: libxml2 parsing and serialising the same text...
    const double analise = bench::medianaMs(kRodadas, [&] {
        xmlDocPtr doc = xmlReadMemory(texto.constData(), int(texto.size()), nullptr, "UTF-8", XML_PARSE_NONET);
        xmlChar* saida = nullptr;
        int tamanho = 0;
        // libxml2 allocates the output buffer here, so each round frees it with xmlFree, apart
        // from the document.
        xmlDocDumpMemory(doc, &saida, &tamanho);
        xmlFree(saida);
        xmlFreeDoc(doc);
    });
    // ... xmlsec1 signing the unsigned text with its template...
    QByteArray modelo = texto;
    // Empties the first element of that name and keeps its tags, which must be present and without
    // attributes. For <DigestValue>abc=</DigestValue>, i lands 13 characters after the opening
    // tag's start and the 4 characters up to the closing tag go. Only modelo changes; texto stays
    // signed.
    const auto trocar = [&modelo](const char* tag) {
        const QByteArray abre = QByteArray("<") + tag + ">";
        const QByteArray fecha = QByteArray("</") + tag + ">";
        const qsizetype i = modelo.indexOf(abre) + abre.size();
        modelo.remove(i, modelo.indexOf(fecha, i) - i);
    };
    trocar("DigestValue");
    trocar("SignatureValue");
    // xmlsec1 fills the emptied element from the certificate passed along with the key.
    trocar("X509Certificate");
    QFile arquivoModelo(d + QStringLiteral("/modelo.xml"));
    arquivoModelo.open(QIODevice::WriteOnly);
    arquivoModelo.write(modelo);
    arquivoModelo.close();
    // Running the program with nothing to sign gives the cost of starting the process, which a
    // library call doesn't pay.
    const double partida
        = bench::medianaMs(kRodadas, [&] { bench::rodar(QStringLiteral("xmlsec1"), { QStringLiteral("--version") }); });
    const double xmlsec = bench::medianaMs(kRodadas, [&] {
        // The signature refers to infNFe by its Id. With no DTD to declare that attribute as an
        // ID, --id-attr does it; otherwise the reference would not resolve and signing would fail.
        // The comma joins the key's file and its certificate's.
        bench::rodar(QStringLiteral("xmlsec1"),
            { QStringLiteral("--sign"), QStringLiteral("--privkey-pem"),
                d + QStringLiteral("/k.pem,") + d + QStringLiteral("/c.pem"), QStringLiteral("--id-attr:Id"),
                QStringLiteral("http://www.portalfiscal.inf.br/nfe:infNFe"), QStringLiteral("--output"),
                d + QStringLiteral("/xs.xml"), arquivoModelo.fileName() });
    });
    // ... and the schema, loaded once, validating it.
    const QByteArray esquema = (esquemas + QStringLiteral("/PL_009_V4/nfe_v4.00.xsd")).toUtf8();
    // Parsed outside the timed rounds, so the schema's loading stays out of the floor.
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(esquema.constData());
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaValidCtxtPtr validador = xmlSchemaNewValidCtxt(schema);
    const double validacao = bench::medianaMs(kRodadas, [&] {
        // The text is parsed anew each round, so this share covers reading it as well as checking
        // it.
        xmlDocPtr doc = xmlReadMemory(texto.constData(), int(texto.size()), nullptr, "UTF-8", XML_PARSE_NONET);
        xmlSchemaValidateDoc(validador, doc);
        xmlFreeDoc(doc);
    });
    // Freed in the reverse order of creation, since the validation context uses the schema.
    xmlSchemaFreeValidCtxt(validador);
    xmlSchemaFree(schema);
    xmlSchemaFreeParserCtxt(parser);

    // For example, 1 ms of libxml2, 9 ms of xmlsec1 with 4 ms of start-up, and 2 ms of validation
    // make 1 + 5 + 2 = 8 ms.
    const double piso = analise + (xmlsec - partida) + validacao;
    QTextStream out(stdout);
    out << "NFC-e: " << texto.size() << " bytes, " << kItens << " itens; mediana de " << kRodadas << " rodadas\n";
    out << QStringLiteral("biblioteca (gerar, assinar com QR-Code, validar): %1 ms\n").arg(nosso, 0, 'f', 2);
    out << QStringLiteral("piso: libxml2 %1 ms + xmlsec1 %2 ms (partida %3 ms tirada) + esquema %4 ms = %5 ms\n")
               .arg(analise, 0, 'f', 2)
               .arg(xmlsec - partida, 0, 'f', 2)
               .arg(partida, 0, 'f', 2)
               .arg(validacao, 0, 'f', 2)
               .arg(piso, 0, 'f', 2);
    // Above 1 the library takes longer than the floor: 12 ms against 8 ms prints 1.50.
    out << QStringLiteral("razão %1\n").arg(nosso / piso, 0, 'f', 2);
    // Only validity decides the exit code; a slow result still returns 0.
    return valida ? 0 : 1;
}
