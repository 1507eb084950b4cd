// The NF manager's period list of 2,000 NF-e whose XML files lie over 20 branch folders (every tenth missing):
// the list with its status names against the bare query of the same rows, and against naming each row by
// searching the branch folders one by one. Run by hand:
//   build/bench/gerenciador_nfe_bench
#include "BancoBench.h"
#include "MedicaoBench.h"
#include "PovoamentoBench.h"
#include "TamanhoBench.h"
#include "nfe/emission/GerenciadorNFeLista.h"
#include "nfe/emission/IndiceXmlFiliais.h"
#include "platform/Caminhos.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTextStream>

using namespace pellurix;

namespace {

// Fills a scratch database and a tree of XML folders, then times several ways of producing the
// same period list. The lambda nossa runs the real list and fills lista.linhas, which porLinha
// later walks, so nossa has to run before it. The two plain queries read the rows without naming
// their status, which shows how much of the list's time goes beyond SQL. The row counts are
// compared before the results are printed.
const int kNotas = bench::tamanho(2000, 20);
const int kRodadas = bench::tamanho(7, 1);

QString chave(int i)
{
    // A 25-digit prefix plus the number padded to 19 digits gives the 44 digits of an access key.
    // The LPAD expression in povoar must build the same text, or the files would not match their
    // rows.
    return QStringLiteral("3526121122233300018155001%1").arg(i, 19, 10, QLatin1Char('0'));
}

// Inserts the header and NF rows with one statement each and then writes the files. All rows have
// FILIAL 1 while the files are spread by number: note 37 lies in the folder of branch 18. Numbers
// divisible by 10 get a row but no file, 200 of the 2000.
void povoar()
{
    const QString numeros = bench::numerosAte(kNotas);
    bench::executar(QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, CODIGO_CLIENTE, "
                                   "DATA_EMISSAO, VR_TOTAL_LIQUIDO, CANCELADO)")
        + numeros
        + QStringLiteral("SELECT I, 'NF', 1, I, 1, CURRENT_DATE, MOD(I, 997) + 0.5, 'N' FROM S WHERE I <= %1")
              .arg(kNotas));
    bench::executar(QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, NOME_CLI, CGC_CPF, CHAVE_NFE, STATUS_NF)")
        + numeros
        + QStringLiteral(
            "SELECT I, 'CLIENTE ' || I, '123.456.789-09', '3526121122233300018155001' || LPAD(I, 19, '0'), "
            "'100' FROM S WHERE I <= %1")
              .arg(kNotas));
    for (int i = 1; i <= kNotas; ++i) {
        if (i % 10 == 0)
            continue; // its file is missing
        const QString pasta = plataforma::caminhoLocal(Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, 1 + i % 20));
        QDir().mkpath(pasta);
        QFile f(QDir(pasta).filePath(chave(i) + QStringLiteral("-nfe.xml")));
        f.open(QIODevice::WriteOnly);
        f.write("<nfeProc/>");
    }
}

// The left joins keep a note even when its customer or NF row is absent. The placeholders are the
// first date, the last date and the branch, in that order, and the ten columns match the loop in
// bare.
const QString kBare = QStringLiteral(
    "SELECT VB.CHAVE_TABELA, VB.NR_NF, VB.DATA_EMISSAO, VB.VR_TOTAL_LIQUIDO, VB.FILIAL, VEN_NF.NOME_CLI, "
    "VEN_NF.CGC_CPF, "
    "CLIENTES.NOME, VEN_NF.CHAVE_NFE, VEN_NF.STATUS_NF FROM VEN_BASIC VB LEFT JOIN CLIENTES ON CLIENTES.CODIGO_CLIENTE "
    "= "
    "VB.CODIGO_CLIENTE LEFT JOIN VEN_NF ON VEN_NF.CHAVE_TABELA = VB.CHAVE_TABELA WHERE VB.TIPO_DOC = 'NF' AND "
    "VB.NR_NF <> 0 AND VB.DATA_EMISSAO BETWEEN ? AND ? AND VB.FILIAL = ? ORDER BY VB.DATA_EMISSAO, VB.CHAVE_TABELA");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Created before povoar, which needs the database for its inserts, and kept alive until main
    // ends.
    bench::BancoBench banco;
    // Set before povoar because the files are written under this folder and the later searches
    // start from it.
    pastasFiscais().sPastaNFeLog20 = sessao().sPastaSistema + QStringLiteral("NFe\\Log20");
    povoar();
    const QDate hoje = QDate::currentDate();
    nfe::ListaGerenciadorNF lista;
    // The filter takes its dates as text. The window runs from yesterday to a week ahead, so it
    // contains the CURRENT_DATE given to the rows even if midnight passes during the run.
    lista.filtro.dataInicial = hoje.addDays(-1).toString(QStringLiteral("dd/MM/yy"));
    lista.filtro.dataFinal = hoje.addDays(7).toString(QStringLiteral("dd/MM/yy"));
    int linhasBare = 0;
    const auto bare = [&] {
        QSqlQuery q = Executa_Select(kBare, { hoje.addDays(-1), hoje.addDays(7), 1 });
        // Reset on each run, because the lambda is repeated and the count would otherwise add up
        // over the rounds.
        linhasBare = 0;
        while (q.next()) {
            for (int c = 0; c < 10; ++c)
                q.value(c);
            ++linhasBare;
        }
    };
    const auto nossa = [&] { lista.Monta_Consulta(false, false); };
    // The list's own statement, read and nothing more.
    const QString propria = nfe::Sql_Base_Gerenciador(false)
        + QStringLiteral(
            " and (VB.DATA_EMISSAO between ? and ?) and (VB.FILIAL = ?) order by VB.DATA_EMISSAO, VB.CHAVE_TABELA");
    int linhasPropria = 0;
    const auto sqlPropria = [&] {
        QSqlQuery q = Executa_Select(propria, { hoje.addDays(-1), hoje.addDays(7), 1 });
        linhasPropria = 0;
        while (q.next()) {
            // Every column is fetched, so that the comparison includes handing over the values and
            // not just stepping through the rows.
            for (int c = 0; c < 22; ++c)
                q.value(c);
            ++linhasPropria;
        }
    };
    // Each row searched for in the folders one at a time, as the shared look-up does.
    const auto porLinha = [&] {
        // Uses the rows left by the last run of the list and measures only the file search,
        // without any SQL.
        for (const nfe::LinhaGerenciadorNF& l : lista.linhas) {
            QString pasta;
            Localiza_Pasta_XML_NFe_NFSe(
                Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, l.filial), l.chaveNFe, false, pasta);
        }
    };
    // An unmeasured run of each first, so the timings do not include cold caches; the second call
    // also fills lista.linhas for the count below.
    bare();
    nossa();
    int enviadas = 0;
    for (const nfe::LinhaGerenciadorNF& l : lista.linhas)
        enviadas += l.statusNome == QLatin1String("ENVIADA");
    const double tBare = bench::medianaMs(kRodadas, bare);
    sqlPropria();
    const double tPropria = bench::medianaMs(kRodadas, sqlPropria);
    const double tNossa = bench::medianaMs(kRodadas, nossa);
    const double tPorLinha = bench::medianaMs(kRodadas, porLinha);
    // The temporary index is built and dropped at once, so this is the cost of constructing it,
    // with no look-ups.
    const double tIndice = bench::medianaMs(
        kRodadas, [] { nfe::IndiceXmlFiliais(pastasFiscais().sPastaNFeLog20, QStringLiteral("-nfe.xml")); });
    // The times are comparable only if all three routes returned the same kNotas rows.
    bench::confere(lista.linhas.size() == kNotas && linhasBare == kNotas && linhasPropria == kNotas,
        QStringLiteral("as notas do período na lista"));
    QTextStream saida(stdout);
    saida << bench::linhaComparacao(
        "lista do período com nomes de status", tNossa, lista.linhas.size(), tBare, linhasBare);
    saida << bench::linhaComparacao(
        "lista x a sua própria instrução lida", tNossa, lista.linhas.size(), tPropria, linhasPropria);
    // Here the folder search is shown on its own, to be read against the single pass over the
    // folders printed next.
    saida << QStringLiteral("  ENVIADA: %1 de %2; procura pasta a pasta por linha (só os arquivos): %3 ms\n")
                 .arg(enviadas)
                 .arg(lista.linhas.size())
                 .arg(tPorLinha, 0, 'f', 2);
    saida << QStringLiteral("  leitura das 20 pastas uma vez: %1 ms\n").arg(tIndice, 0, 'f', 2);
    return bench::codigoSaida();
}
