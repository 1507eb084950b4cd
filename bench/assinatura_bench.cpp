// Signing and verifying an invoice-sized NF-e (500 items) with the library against xmlsec1 with the same
// key (xmlsec1 reads it as PEM, the library from its PKCS#12 file). xmlsec1 runs as a process, so its
// start-up (xmlsec1 --version) is measured apart as well.
// Run by hand: build/bench/assinatura_bench
#include "CertificadoBench.h"
#include "MedicaoBench.h"
#include "TamanhoBench.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/seguranca/SSLXmlSignClass.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace pellurix::dfe;

namespace {
// 15 rounds by hand, 1 in the smoke run. The lambdas in main are run through medianaMs with this
// count, so both sides are timed over the same number of rounds.
const int kRodadas = pellurix::bench::tamanho(15, 1);
const int kItens = pellurix::bench::tamanho(500, 2);
// One password for both ends: main gives it to gerarCertificadoBench and then to setSenha, and the
// two must agree for the PKCS#12 file to open.
const char* const kSenha = "bench";

QByteArray nfe()
{
    // The Id on infNFe is what the signature's reference points to. The text has no white space
    // between elements, which would otherwise be part of the digested content.
    QByteArray x = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe "
                   "Id=\"NFe35260311222333000181550010000000011000000010\" "
                   "versao=\"4.00\"><ide><cUF>35</cUF><natOp>VENDA</natOp><mod>55</mod></ide>"
                   "<emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA TESTE</xNome></emit>";
    // Items count from 1, as nItem does, with product codes 1000 above them: item 1 is product
    // 1001 and item 500 is product 1500.
    for (int i = 1; i <= kItens; ++i)
        x += "<det nItem=\"" + QByteArray::number(i) + "\"><prod><cProd>" + QByteArray::number(1000 + i)
            + "</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO DE TESTE NUMERO " + QByteArray::number(i)
            + "</xProd><NCM>22030000</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>10.00</vUnCom>"
              "<vProd>10.00</vProd></prod><imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"
              "</imposto></det>";
    // vNF is fixed text that fits the full size, 500 items of 10.00 each; it does not follow
    // kItens.
    return x + "<total><ICMSTot><vNF>5000.00</vNF></ICMSTot></total></infNFe></NFe>";
}

void gravar(const QString& caminho, const QByteArray& conteudo)
{
    // The QFile closes when the function returns, which flushes it, so a process started
    // afterwards reads the whole content.
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    const QString d = pasta.path();
    // The timings below read c.pfx, k.pem and c.pem from this folder. Without them there is
    // nothing to compare, so the bench ends before any measure.
    if (!pellurix::bench::gerarCertificadoBench(d, QLatin1String(kSenha)))
        return 1;

    TDFeSSL ssl;
    ssl.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.setSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.setArquivoPFX(d + QStringLiteral("/c.pfx"));
    ssl.setSenha(QLatin1String(kSenha));
    // Built once and outside the timed lambdas, so that assembling the text does not count as
    // signing time.
    const QByteArray documento = nfe();

    QByteArray assinado;
    const double nosso = pellurix::bench::medianaMs(
        kRodadas, [&] { assinado = ssl.Assinar(documento, QStringLiteral("NFe"), QStringLiteral("infNFe")); });
    // The same with the PKCS#12 file read and decrypted again each time, as a process like xmlsec1 must.
    const double nossoFrio = pellurix::bench::medianaMs(kRodadas, [&] {
        // Dropping the certificate inside the timed lambda makes every round pay for loading it
        // again; done outside, only the first round would.
        ssl.DescarregarCertificado();
        assinado = ssl.Assinar(documento, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    });
    QString erro;
    // Both variables keep the outcome of the last round: erro is what gets printed when the check
    // fails, and valido also decides the exit code.
    bool valido = false;
    const double nossoVerifica = pellurix::bench::medianaMs(
        kRodadas, [&] { valido = ssl.ValidarAssinatura(assinado, erro, QStringLiteral("infNFe")); });

    const QString modelo = d + QStringLiteral("/modelo.xml");
    // xmlsec1 --sign fills in a Signature element that is already there instead of creating one,
    // so it gets the same document with the template added beforehand.
    gravar(modelo, ssl.SSLXmlSignClass().AdicionarSignatureElement(documento, true, QStringLiteral("NFe"), {}, {}, {}));
    // The library's own signed output goes to xmlsec1, so both sides verify the same signature.
    gravar(d + QStringLiteral("/nosso.xml"), assinado);
    // Without a DTD xmlsec1 does not know that Id is an identifier, and the reference to infNFe
    // would not resolve. The second string names the element as namespace:name.
    const QStringList id { QStringLiteral("--id-attr:Id"),
        QStringLiteral("http://www.portalfiscal.inf.br/nfe:infNFe") };
    // The start-up cost alone, subtracted further down to estimate the time xmlsec1 spends on the
    // work itself.
    const double partida = pellurix::bench::medianaMs(
        kRodadas, [&] { pellurix::bench::rodar(QStringLiteral("xmlsec1"), { QStringLiteral("--version") }); });
    const double xmlsec = pellurix::bench::medianaMs(kRodadas, [&] {
        // The key and its certificate form a single argument, joined by a comma. The result goes
        // to xs.xml, so the template stays unsigned for the next round.
        pellurix::bench::rodar(QStringLiteral("xmlsec1"),
            QStringList { QStringLiteral("--sign"), QStringLiteral("--privkey-pem"),
                d + QStringLiteral("/k.pem,") + d + QStringLiteral("/c.pem"), QStringLiteral("--output"),
                d + QStringLiteral("/xs.xml") }
                + id + QStringList { modelo });
    });
    const double xmlsecVerifica = pellurix::bench::medianaMs(kRodadas, [&] {
        pellurix::bench::rodar(QStringLiteral("xmlsec1"),
            QStringList { QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), d + QStringLiteral("/c.pem") }
                + id + QStringList { d + QStringLiteral("/nosso.xml") });
    });

    QTextStream out(stdout);
    out << "documento: " << documento.size() << " bytes, " << kItens << " itens; mediana de " << kRodadas
        << " rodadas\n";
    out << "verificação própria: " << (valido ? "válida" : erro) << "\n";
    // A ratio below 1 means the library is faster. With 2 ms against 10 ms, of which 6 ms are
    // start-up, the line shows 4 ms without it and ratios of 0.20 and 0.50.
    out << QStringLiteral(
        "assinar   biblioteca %1 ms | xmlsec1 %2 ms (partida %3 ms, sem ela %4 ms) | razão %5 (%6 sem partida)\n")
               .arg(nosso, 0, 'f', 2)
               .arg(xmlsec, 0, 'f', 2)
               .arg(partida, 0, 'f', 2)
               .arg(xmlsec - partida, 0, 'f', 2)
               .arg(nosso / xmlsec, 0, 'f', 2)
               .arg(nosso / (xmlsec - partida), 0, 'f', 2);
    out << QStringLiteral("assinar lendo o PKCS#12 a cada vez: biblioteca %1 ms\n").arg(nossoFrio, 0, 'f', 2);
    out << QStringLiteral(
        "verificar biblioteca %1 ms | xmlsec1 %2 ms (sem partida %3 ms) | razão %4 (%5 sem partida)\n")
               .arg(nossoVerifica, 0, 'f', 2)
               .arg(xmlsecVerifica, 0, 'f', 2)
               .arg(xmlsecVerifica - partida, 0, 'f', 2)
               .arg(nossoVerifica / xmlsecVerifica, 0, 'f', 2)
               .arg(nossoVerifica / (xmlsecVerifica - partida), 0, 'f', 2);
    return valido ? 0 : 1;
}
