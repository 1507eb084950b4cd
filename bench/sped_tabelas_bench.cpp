// The SPED working tables of a year: 6,000 purchases and 6,000 sales NF of five items each (60,000 items), with
// the sales' authorised XML files stored, against the bare SELECTs of the same rows (every field read); then both
// steps of the generation (the whole file) against the same SELECTs plus writing a file of that size. Run by
// hand:
//   build/bench/sped_tabelas_bench
#include "BancoBench.h"
#include "MedicaoBench.h"
#include "PovoamentoBench.h"
#include "SpedBench.h"
#include "TamanhoBench.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Decimal.h"
#include "shared/texto/Texto.h"
#include "sped/Analitico.h"
#include "sped/ConfigSped.h"
#include "sped/Documentos.h"
#include "sped/GeracaoSped.h"
#include "sped/Itens.h"
#include "sped/MovimentoSped.h"
#include "sped/Participantes.h"
#include "sped/Produtos.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

using namespace pellurix;

namespace {

const int kDocumentos = bench::tamanho(6000, 20); // of each kind
const int kItens = 5;
const QDate kInicio(2030, 1, 1);
const QDate kFim(2030, 12, 31);
const int kChaveVenda = 100000;

// Answers SQL text, not a date: i is the name of the column or expression to put in the MOD. Row 1
// falls on 2 January, row 364 on 31 December and row 365 back on 1 January, so with the 365 days
// of 2030 no row leaves kInicio..kFim.
QString dataDe(const char* i)
{
    return QStringLiteral("DATEADD(MOD(%1, 365) DAY TO DATE '2030-01-01')").arg(QString::fromLatin1(i));
}

void povoar()
{
    const QString de = QStringLiteral(" FROM S WHERE I <= %1").arg(kDocumentos);
    const QString numeros = bench::numerosAte(std::max(500, kDocumentos * kItens));
    bench::executar(
        QStringLiteral("INSERT INTO FORNECE (CODIGO, NOME, CGC_CPF, ENDERECO, BAIRRO, ESTADO, CODIGO_CIDADE)") + numeros
        + QStringLiteral("SELECT 1000 + I, 'FORNECEDOR ' || I, '11444777000161', 'RUA', 'CENTRO', 'GO', '5208707' "
                         "FROM S WHERE I <= 100"));
    bench::executar(QStringLiteral("INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF, ENDERECO, NUMERO, BAIRRO, "
                                   "CODIGO_CIDADE)")
        + numeros
        + QStringLiteral("SELECT 5000 + I, 'CLIENTE ' || I, '12345678909', 'RUA', '1', 'CENTRO', '5300108' FROM S "
                         "WHERE I <= 200"));
    bench::executar(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL)")
        + numeros
        + QStringLiteral("SELECT 'BP' || I, 'BP' || I, 'PRODUTO ' || I, 'UN', '73181500' FROM S WHERE I <= 500"));
    // Suppliers go round 1001 to 1100, the codes inserted above: purchase 99 has 1100 and purchase
    // 100 has 1001. The 50 of products is the five items of 10, and less the discount of 1 gives
    // the 49 of the note.
    bench::executar(QStringLiteral("INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_PGTO, "
                                   "NUMERO_DOC, SERIE_DOC, VR_TOTAL_PRODUTOS, DESCONTO, VALOR_TOTAL_NF, MODELO_NF)")
        + numeros + QStringLiteral("SELECT I, ") + dataDe("I")
        + QStringLiteral(", 1001 + MOD(I, 100), 1, 'P', I, '1', 50, 1, 49, '01'") + de); // paper notes: no access key
    // Clients go round 5001 to 5200 in the same way. The net total of 45 is five items at 9 each,
    // the figure that the plan row and the XML's vNF repeat.
    bench::executar(
        QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO, "
                       "VR_TOTAL_LIQUIDO, NR_NF, SERIE_NF, FRETE)")
        + numeros + QStringLiteral("SELECT %1 + I, 'NF', 1, 5001 + MOD(I, 200), ").arg(kChaveVenda) + dataDe("I")
        + QStringLiteral(", 45, I, 1, 0") + de);
    // bare() reaches the sales through an inner join with VEN_NF, so a sale without this row would
    // drop out of its count.
    bench::executar(QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, NATUREZA_OP, CONTA_FRETE)") + numeros
        + QStringLiteral("SELECT %1 + I, 5.102, '9'").arg(kChaveVenda) + de);
    bench::executar(QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR)") + numeros
        + QStringLiteral("SELECT %1 + I, 1, 4, 45").arg(kChaveVenda) + de);
    const QString deItens = QStringLiteral(" FROM S WHERE I <= %1").arg(kDocumentos * kItens);
    // The integer division turns the running number into document and position: I = 7 gives (7 -
    // 1) / 5 + 1 = purchase 2 and MOD(6, 5) + 1 = item 2, with product BP8. I = 500 wraps to BP1,
    // so no item points past the 500 products.
    bench::executar(QStringLiteral("INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF, "
                                   "SITUACAO_TRIB, CFOP_ITEM, ALIQUOTA_ICMS, PERCENTUAL_FRETE)")
        + numeros
        + QStringLiteral("SELECT (I - 1) / %1 + 1, MOD(I - 1, %1) + 1, 'BP' || (MOD(I, 500) + 1), 1, 10, '000', "
                         "IIF(MOD(I, 2) = 0, 1.102, 1.403), 18, 0")
              .arg(kItens)
        + deItens);
    bench::executar(QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, "
                                   "VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, CFOP_ITENS, SITUACAO_TRIB, ALIQUOTA_ICMS)")
        + numeros
        + QStringLiteral("SELECT %2 + (I - 1) / %1 + 1, MOD(I - 1, %1) + 1, 'BP' || (MOD(I, 500) + 1), 1, 10, 10, 9, "
                         "IIF(MOD(I, 3) = 0, '5,405', '5,102'), '000', 18")
              .arg(kItens)
              .arg(kChaveVenda)
        + deItens);
    // Firebird keeps an index's selectivity as it was last computed; after a bulk load it has to
    // be recomputed, or the optimizer may plan the date ranges from stale figures.
    for (const char* indice : { "IX_VEN_BASIC_DATA_EMISSAO", "IX_COM_BASIC_DATA" })
        bench::executar(QStringLiteral("SET STATISTICS INDEX %1").arg(QString::fromLatin1(indice)));
}

// The sales' authorised NF-e, each written on its emission day: the items of its VEN_ITENS (10,00 less 1,00 each,
// CFOP 5.405 under ST for every third item, else 5.102 at 18 %).
void gravarXml()
{
    const QString cnpj = Somente_Digitos(Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC")));
    const QString pasta
        = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("NFe\\Log20\\XmlDestinatario_Filial01"));
    // QFile::open creates no folders, so the whole path has to exist before the first note is
    // written.
    QDir().mkpath(pasta);
    for (int i = 1; i <= kDocumentos; ++i) {
        // The access key has 44 digits: 6 + the CNPJ's 14 + 5 + the note number padded to 9 + 10.
        // The number alone makes each key, and so each file name, different.
        const QString chave = QStringLiteral("523001") + cnpj + QStringLiteral("55001")
            + QString::number(i).rightJustified(9, QLatin1Char('0')) + QStringLiteral("1123456789");
        QString itens;
        int tributados = 0;
        for (int item = 1; item <= kItens; ++item) {
            const bool st = (((i - 1) * kItens + item) % 3) == 0;
            tributados += st ? 0 : 1;
            itens += QStringLiteral("<det nItem=\"%1\"><prod><cProd>BP%1</cProd><CFOP>%2</CFOP><vProd>10.00</vProd>"
                                    "<vDesc>1.00</vDesc></prod><imposto><ICMS>%3</ICMS></imposto></det>")
                         .arg(item)
                         .arg(st ? QStringLiteral("5405") : QStringLiteral("5102"),
                             st ? QStringLiteral("<ICMS60><orig>0</orig><CST>60</CST></ICMS60>")
                                : QStringLiteral("<ICMS00><orig>0</orig><CST>00</CST><vBC>9.00</vBC><pICMS>18.00"
                                                 "</pICMS><vICMS>1.62</vICMS></ICMS00>"));
        }
        QFile f(pasta + QLatin1Char('/') + chave + QStringLiteral("-nfe.xml"));
        f.open(QIODevice::WriteOnly);
        // Only the items outside ST enter the tax totals, each with a base of 9.00 and 1.62 of
        // ICMS. Sale 1 has four of them: vBC is 36.00 and vICMS comes from 4 * 162 = 648
        // hundredths, 6.48. The product, discount and note totals count all five items.
        f.write((QStringLiteral("<nfeProc><NFe><infNFe Id=\"NFe%1\"><ide><mod>55</mod><serie>1</serie><nNF>%2</nNF>"
                                "<dhEmi>%3T10:00:00-03:00</dhEmi><tpNF>1</tpNF></ide>")
                     .arg(chave)
                     .arg(i)
                     .arg(kInicio.addDays(i % 365).toString(Qt::ISODate))
            + itens
            + QStringLiteral("<total><ICMSTot><vBC>%1</vBC><vICMS>%2</vICMS><vProd>50.00</vProd><vDesc>5.00"
                             "</vDesc><vNF>45.00</vNF></ICMSTot></total></infNFe></NFe><protNFe><infProt>"
                             "<tpAmb>1</tpAmb><chNFe>%3</chNFe><cStat>100</cStat><xMotivo>Autorizado o uso da "
                             "NF-e</xMotivo></infProt></protNFe></nfeProc>")
                  .arg(QString::number(tributados * 9) + QStringLiteral(".00"),
                      Decimal::fromUnidades(tributados * 162, 2).toString(2), chave))
                    .toUtf8());
        f.flush(); // else closing writes again and sets the time back to now
        // The day offset is that of dataDe(), so the file's time, dhEmi and DATA_EMISSAO name the
        // same day; for sale 1 that is 2 January 2030.
        f.setFileTime(QDateTime(kInicio.addDays(i % 365), QTime(12, 0)), QFileDevice::FileModificationTime);
    }
}

// Every working table of the period, as the generation's first step builds them. Answers the rows made.
qsizetype tabelas()
{
    const sped::PeriodoSped periodo { kInicio, kFim, 1, {}, {} };
    qsizetype linhas = sped::participantesDoPeriodo(periodo).size();
    // The movement is read once and handed to every builder below.
    const sped::MovimentoSped movimento = sped::Carrega_Movimento_Sped(periodo);
    const QList<sped::DocumentoC100> compras = sped::SpedFisc_CriaTab_RC100_NFs_Compr(movimento);
    const QList<sped::DocumentoC100> unificado
        = sped::SpedFisc_CriaTab_RC100_NFs_Unificado(compras, sped::SpedFisc_CriaTab_RC100_NFs_Vendas(movimento));
    for (const sped::DocumentoC100& doc : unificado) {
        const bool compra = doc.documento.operacao == sped::Operacao::Entrada;
        // A sale's C170 rows are built, so their cost is in the time, but only a purchase's are
        // added to linhas.
        if (compra)
            linhas += sped::SpedFisc_CriaTab_RC170_ItensDoc_Compr(doc, movimento).size();
        else
            sped::SpedFisc_CriaTab_RC170_ItensDoc_Vend(doc, movimento);
        // The 1 is the document's own C100 row; its C190 rows are added to it.
        linhas += 1
            + (compra ? sped::SpedFisc_CriaTab_RC190_AnalitCompr(doc, movimento)
                      : sped::SpedFisc_CriaTab_RC190_AnalitVend(doc, movimento))
                  .size();
    }
    const QList<sped::ProdutoR0200> produtos = sped::SpedFisc_CriaTab_R0200_ProdServ_Compr(movimento, compras);
    linhas += produtos.size() + sped::SpedFisc_CriaTab_R0190_UnidMedida(movimento, produtos).size();
    // The message carries the purchases and sales read beside the C100 count, which tells a loss
    // in reading from a loss in joining the two lists.
    bench::confere(unificado.size() == 2 * kDocumentos,
        QStringLiteral("todas as compras e vendas no C100 (%1 compras, %2 vendas lidas, %3 no C100)")
            .arg(movimento.compras.size())
            .arg(movimento.vendas.size())
            .arg(unificado.size()));
    return linhas;
}

// The same rows read bare: documents, items, plans, clients and suppliers, every field.
qsizetype bare()
{
    // Every statement below has exactly two placeholders, the period's start and end in this
    // order; a new one must keep to that, since all are run with this same list.
    const QVariantList periodo { kInicio, kFim };
    const QStringList consultas {
        QStringLiteral("SELECT CB.* FROM COM_BASIC CB WHERE CB.DATA BETWEEN ? AND ? AND CB.FILIAL = 1"),
        QStringLiteral("SELECT CI.* FROM COM_ITENS CI JOIN COM_BASIC CB ON CB.CHAVE_COMPRA = CI.CHAVE_COMPRA WHERE "
                       "CB.DATA BETWEEN ? AND ? AND CB.FILIAL = 1"),
        QStringLiteral("SELECT VB.*, NF.* FROM VEN_BASIC VB JOIN VEN_NF NF ON NF.CHAVE_TABELA = VB.CHAVE_TABELA WHERE "
                       "VB.DATA_EMISSAO BETWEEN ? AND ? AND VB.FILIAL = 1 AND VB.TIPO_DOC = 'NF'"),
        QStringLiteral("SELECT VI.* FROM VEN_ITENS VI JOIN VEN_BASIC VB ON VB.CHAVE_TABELA = VI.CHAVE_TABELA WHERE "
                       "VB.DATA_EMISSAO BETWEEN ? AND ? AND VB.FILIAL = 1 AND VB.TIPO_DOC = 'NF'"),
        QStringLiteral("SELECT VP.* FROM VEN_PLANO VP JOIN VEN_BASIC VB ON VB.CHAVE_TABELA = VP.CHAVE_TABELA WHERE "
                       "VB.DATA_EMISSAO BETWEEN ? AND ? AND VB.FILIAL = 1 AND VB.TIPO_DOC = 'NF'"),
        QStringLiteral("SELECT C.* FROM CLIENTES C WHERE C.CODIGO_CLIENTE IN (SELECT VB.CODIGO_CLIENTE FROM VEN_BASIC "
                       "VB WHERE VB.DATA_EMISSAO BETWEEN ? AND ? AND VB.FILIAL = 1 AND VB.TIPO_DOC = 'NF')"),
        QStringLiteral("SELECT F.* FROM FORNECE F WHERE F.CODIGO IN (SELECT CB.CODIGO_FORNECEDOR FROM COM_BASIC CB "
                       "WHERE CB.DATA BETWEEN ? AND ? AND CB.FILIAL = 1)"),
    };
    qsizetype linhas = 0;
    for (const QString& sql : consultas) {
        QSqlQuery q = Executa_Select(sql, periodo);
        // The column count is the same for every row of a statement, so it is taken once, outside
        // the row loop.
        const int colunas = q.record().count();
        while (q.next()) {
            ++linhas;
            // The value is thrown away; asking for it puts the cost of fetching each field into
            // the measured time.
            for (int i = 0; i < colunas; ++i)
                (void)q.value(i);
        }
    }
    return linhas;
}

// Both steps of the generation over the year. Answers the file's size.
qint64 geracao()
{
    return bench::geracaoSped(kInicio, kFim);
}

// The bare reading plus a file of that many bytes written line by line.
qsizetype bareComArquivo(qint64 bytes)
{
    const qsizetype linhas = bare();
    QFile f(plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("SPED\\bare.txt")));
    f.open(QIODevice::WriteOnly);
    // 98 characters and the line end make 100 bytes a line. The loop stops at the first total that
    // reaches the size asked for: 250 bytes give three lines, and 0 gives an empty file.
    const QByteArray linha = QByteArray(98, 'x') + "\r\n";
    for (qint64 escrito = 0; escrito < bytes; escrito += linha.size())
        f.write(linha);
    return linhas;
}

// Times one run in milliseconds. What the callable finds has to leave through its captures, as its
// result is dropped.
template <typename F> double medir(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared after app, so it is destroyed first, while the QCoreApplication still exists.
    bench::BancoBench instalacao;
    QTextStream saida(stdout);
    QElapsedTimer carga;
    carga.start();
    povoar();
    gravarXml();
    saida << QStringLiteral("%1 compras e %1 vendas NF de %2 itens gravadas em %3 s\n")
                 .arg(kDocumentos)
                 .arg(kItens)
                 .arg(carga.elapsed() / 1000.0, 0, 'f', 1);
    saida.flush();
    qsizetype linhas = 0;
    qsizetype linhasBare = 0;
    // Rounds taken in turns, so that the machine's load weighs on both alike; the first prepares and warms.
    (void)tabelas();
    (void)bare();
    std::vector<double> nossos;
    std::vector<double> puros;
    for (int rodada = 0; rodada < bench::tamanho(5, 1); ++rodada) {
        nossos.push_back(medir([&] { linhas = tabelas(); }));
        puros.push_back(medir([&] { linhasBare = bare(); }));
    }
    // The median keeps one slow round from moving the result.
    const double nosso = bench::mediana(nossos);
    const double puro = bench::mediana(puros);
    // Two kinds of document, each with itself and five items, give 12 rows per unit of
    // kDocumentos: 72,000 for 6,000. The 12 assumes kItens is 5; plans, clients and suppliers come
    // on top.
    bench::confere(linhasBare >= 12 * kDocumentos, QStringLiteral("as consultas puras leem os documentos e os itens"));
    saida << bench::linhaComparacao("tabelas do SPED, um ano", nosso, linhas, puro, linhasBare);

    bench::gravarConfigSped();
    // An unmeasured first generation, which also gives the size for the unmeasured first bare
    // file.
    qint64 bytes = geracao();
    (void)bareComArquivo(bytes);
    std::vector<double> geracoes;
    std::vector<double> purosComArquivo;
    // The generation goes first in each round because it refreshes bytes, the size the bare file
    // of that round has to reach.
    for (int rodada = 0; rodada < bench::tamanho(5, 1); ++rodada) {
        geracoes.push_back(medir([&] { bytes = geracao(); }));
        purosComArquivo.push_back(medir([&] { linhasBare = bareComArquivo(bytes); }));
    }
    bench::confere(bytes > 0, QStringLiteral("o SPED.txt foi gerado"));
    // The two counts differ in kind here: bytes of the file on our side, rows read on the bare
    // side.
    saida << bench::linhaComparacao("SPED completo (duas partes; bytes do arquivo), um ano", bench::mediana(geracoes),
        bytes, bench::mediana(purosComArquivo), linhasBare);
    return bench::codigoSaida();
}
