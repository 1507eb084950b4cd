// Opening the plain look-up over a large registry (50,000 products) and filtering it as the user types.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/consulta_bench
#include "BancoBench.h"
#include "TamanhoBench.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/TF_ConsultaPadrao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTextStream>

using namespace pellurix;

namespace {
// Measures three things in turn on one seeded product table: reading every row without a window,
// constructing the look-up form over the same SQL, and changing its filter text. The bare read
// shows how much of the opening time belongs to the database. Rows must be seeded before any clock
// starts, and the form stays alive for the filter step.
const int kProdutos = bench::tamanho(50000, 20);

void povoar()
{
    QSqlDatabase db = banco();
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into PRODUTOS (CODIGO, NOME, MEDIDA, DESATIVADO) values (?, ?, 'UN', 'N')"));
    for (int i = 0; i < kProdutos; ++i) {
        // Row 5 becomes 000100005.00: the number is padded to nine digits and the suffix is fixed.
        q.bindValue(0, QStringLiteral("%1.00").arg(100000 + i, 9, 10, QLatin1Char('0')));
        q.bindValue(1, QStringLiteral("PRODUTO DE TESTE NÚMERO %1 COR %2").arg(i).arg(i % 17));
        q.exec();
    }
    db.commit();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::BancoBench instalacao;
    povoar();
    const DefinicaoConsulta produtos { QStringLiteral("F_Cons_Produtos_PC"), QStringLiteral("Consultar produtos"),
        QStringLiteral("select CODIGO, NOME, MEDIDA from PRODUTOS where DESATIVADO is null or "
                       "DESATIVADO <> 'S' order by NOME"),
        {}, QStringLiteral("TabProdutosCons"), QStringLiteral("NOME") };
    QElapsedTimer relogio;
    relogio.start();
    {
        // The inner block ends the query before the clock is read, so its clean-up counts as
        // reading too.
        QSqlQuery q = Executa_Select(produtos.sql);
        const CamposDaConsulta campos(q);
        int linhas = 0;
        // Fetching the name as text makes each row pay for its conversion, and the count proves
        // that the rows arrived.
        while (q.next())
            linhas += campos.texto(1).size() > 0;
        bench::confere(linhas >= kProdutos, QStringLiteral("os produtos povoados lidos"));
    }
    const qint64 soLeitura = relogio.elapsed();
    relogio.restart();
    TF_ConsultaPadrao consulta(produtos);
    const qint64 abrir = relogio.elapsed();
    relogio.restart();
    for (const char* texto : { "P", "PR", "PRODUTO DE TESTE NÚMERO 4", "PRODUTO DE TESTE NÚMERO 49" })
        consulta.Edit_Consultar_Grid->setText(QString::fromUtf8(texto));
    // The divisor is the number of texts typed above and must change with that list.
    const qint64 filtrar = relogio.elapsed() / 4;
    QTextStream(stdout) << QStringLiteral("só ler as linhas: %1 ms\n").arg(soLeitura);
    QTextStream(stdout) << QStringLiteral("abrir a consulta com %1 produtos: %2 ms\nfiltrar a cada tecla: %3 ms\n")
                               .arg(kProdutos)
                               .arg(abrir)
                               .arg(filtrar);
    return bench::codigoSaida();
}
