// The XML files of a period for the accountant: 5,000 NF-e files in a folder (4,000 of the period, the
// rest of the month before), archived by the delivery (each file's emission date and protocol read from
// the XML, the chosen ones zipped), against the floor of that work: each file read once and the same
// chosen files zipped by the `zip` program. Run by hand:
//   entrega_contador_bench [rounds]
#include "MedicaoBench.h"
#include "TamanhoBench.h"
#include "nfe/emission/EntregaXmlContador.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pellurix;

namespace {

// An NF-e of about 7 kB with ten items, as the folder keeps it with its protocol.
QByteArray nota(const QString& chave, const QDate& emissao)
{
    QByteArray itens;
    for (int i = 1; i <= 10; ++i)
        itens += "<det nItem=\"" + QByteArray::number(i) + "\"><prod><cProd>" + QByteArray::number(1000 + i)
            + "</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO DE TESTE NUMERO " + QByteArray::number(i)
            + " COM DESCRICAO LONGA</xProd><NCM>22030000</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom>"
              "<vUnCom>10.0000000000</vUnCom><vProd>20.00</vProd></prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00"
              "</CST><modBC>3</modBC><vBC>20.00</vBC><pICMS>18.00</pICMS><vICMS>3.60</vICMS></ICMS00></ICMS>"
              "</imposto></det>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe>"
           "<infNFe><ide><cUF>53</cUF><nNF>"
        + chave.mid(25, 9).toLatin1() + "</nNF><dhEmi>" + emissao.toString(Qt::ISODate).toLatin1()
        + "T10:00:00-03:00</dhEmi></ide>" + itens
        + "</infNFe></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" + chave.toLatin1()
        + "</chNFe><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::max(1, atoi(argv[1])) : bench::tamanho(3, 1);
    // Four fifths of the files are of the period.
    const int arquivos = bench::tamanho(5000, 50);
    const int doPeriodo = arquivos * 4 / 5;
    QTemporaryDir raiz;
    const QString pasta = raiz.path() + QStringLiteral("/nfe/");
    QDir().mkpath(pasta);
    const QString cnpj = QStringLiteral("07345678000199");
    QStringList escolhidos;
    for (int n = 1; n <= arquivos; ++n) {
        const QString chave = QStringLiteral("532612") + cnpj + QStringLiteral("55001")
            + QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0')) + QStringLiteral("1000000010");
        const QDate emissao = n <= doPeriodo ? QDate(2026, 12, 1).addDays(n % 28) : QDate(2026, 11, 1).addDays(n % 28);
        QFile f(pasta + chave + QStringLiteral("-nfe.xml"));
        f.open(QIODevice::WriteOnly);
        f.write(nota(chave, emissao));
        if (n <= doPeriodo)
            escolhidos << f.fileName();
    }
    const nfe::PastasEntrega pastas { pasta, raiz.path() + QStringLiteral("/nfce/"),
        raiz.path() + QStringLiteral("/nfse/"), raiz.path() + QStringLiteral("/Enviados/") };
    const nfe::PeriodoEntrega periodo { QDate(2026, 12, 1), QDate(2026, 12, 31), QDate(2026, 12, 31), cnpj };

    std::vector<double> nossa;
    std::vector<double> base;
    for (int r = 0; r < rodadas; ++r) {
        QElapsedTimer t;
        t.start();
        const nfe::ArquivoDoTipo a = nfe::Compacta_XMLs(nfe::TipoXmlEntrega::NFe, pastas, periodo);
        nossa.push_back(bench::msDesde(t));
        bench::confere(
            a.quantidade == doPeriodo, QStringLiteral("esperadas %1, arquivadas %2").arg(doPeriodo).arg(a.quantidade));
        QFile::remove(a.caminho);

        t.restart();
        for (const QString& nome : QDir(pasta).entryList({ QStringLiteral("*-nfe.xml") })) {
            QFile f(pasta + nome);
            f.open(QIODevice::ReadOnly);
            f.readAll();
        }
        QProcess zip;
        zip.setStandardInputFile(QProcess::nullDevice());
        const QString saida = raiz.path() + QStringLiteral("/base.zip");
        zip.start(
            QStringLiteral("zip"), QStringList { QStringLiteral("-q"), QStringLiteral("-j"), saida } + escolhidos);
        zip.waitForFinished(-1);
        base.push_back(bench::msDesde(t));
        QFile::remove(saida);
    }
    const double m1 = bench::mediana(nossa);
    const double m2 = bench::mediana(base);
    std::printf("entrega (%d arquivos, %d do periodo): %.0f ms; leitura + zip: %.0f ms; razao %.2f\n", arquivos,
        doPeriodo, m1, m2, m1 / m2);
    return bench::codigoSaida();
}
