// The client look-up over 100,000 clients: opening it, and the search of each key typed, against a bare
// SELECT ... WHERE NOME LIKE ? of the same rows read with QSqlQuery (its first packet, and all of them).
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/clientes_bench
#include "BancoBench.h"
#include "TamanhoBench.h"
#include "registry/people_fiscal_finance/forms/TF_Cons_Clientes.h"
#include "shared/data/DadosCad.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTextStream>

using namespace pellurix;

namespace {
const int kClientes = bench::tamanho(100000, 30);
const int kRodadas = bench::tamanho(3, 1);
// The text of the field after each key. With 100,000 clients everything up to "CLIENTE " matches
// them all; then "CLIENTE 4" matches 11,111, "CLIENTE 49" 1,111 and "CLIENTE 499" 111.
const char* const kTeclas[]
    = { "C", "CL", "CLI", "CLIE", "CLIEN", "CLIENTE", "CLIENTE ", "CLIENTE 4", "CLIENTE 49", "CLIENTE 499" };

void povoar()
{
    QSqlDatabase db = banco();
    // One transaction and one prepared statement for the whole load, as a commit for each row
    // would make it far slower.
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, NOME, FONE1, DESATIVADO) "
                             "values (?, 1, 1, ?, ?, 'N')"));
    for (int i = 0; i < kClientes; ++i) {
        q.bindValue(0, 1000 + i);
        q.bindValue(1, QStringLiteral("CLIENTE %1 DA SILVA").arg(i));
        // The number is padded with zeros to 8 digits: client 42 gets (61) 900000042.
        q.bindValue(2, QStringLiteral("(61) 9%1").arg(i, 8, 10, QLatin1Char('0')));
        q.exec();
    }
    db.commit();
}

// The bare statement: the rows of the text read with QSqlQuery, up to `linhas`.
qint64 nua(const QString& texto, int linhas)
{
    QElapsedTimer relogio;
    relogio.start();
    // Texts of one or two characters run no statement, so "C" and "CL" add almost nothing to the
    // bare totals, though they still count as keys in the averages.
    if (texto.size() >= 3) {
        QSqlQuery q(banco());
        // Qt then keeps no copy of the rows already read, which would add to the bare time.
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("select C.* from CLIENTES C where C.NOME like ? order by C.NOME"));
        // The leading % finds the text anywhere in the name, so an index on NOME cannot narrow the
        // search.
        q.addBindValue(QLatin1Char('%') + texto + QLatin1Char('%'));
        q.exec();
        int lidas = 0;
        // The limit is tested before next(), so with 50 rows wanted a 51st is never fetched.
        while (lidas < linhas && q.next()) {
            for (int c = 0; c < 50; ++c)
                q.value(c);
            ++lidas;
        }
    }
    return relogio.nsecsElapsed();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::BancoBench instalacao;
    povoar();
    QElapsedTimer relogio;
    relogio.start();
    // The clock is already running: the opening time covers the constructor, show() and the first
    // pass of events.
    auto consulta = std::make_unique<TF_Cons_Clientes>();
    consulta->show();
    QApplication::processEvents();
    const qint64 abrir = relogio.elapsed();

    qint64 formulario = 0;
    qint64 pacote = 0;
    qint64 tudo = 0;
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        for (const char* tecla : kTeclas) {
            const QString texto = QString::fromLatin1(tecla);
            relogio.restart();
            // Sets the whole text in one go, as it stands after that key. The events are processed
            // before the clock is read, so work the form has queued, such as painting, counts too.
            consulta->Edit_Consultar_Grid->setText(texto);
            QApplication::processEvents();
            formulario += relogio.nsecsElapsed();
            // The same text right after the form, first up to 50 rows and then up to as many as
            // were loaded. Each call times itself, so neither enters the form's figure.
            pacote += nua(texto, 50);
            tudo += nua(texto, kClientes);
        }
    }
    // 3 rounds of 10 texts make 30 keys. The totals are in nanoseconds: 600,000,000 / 30 / 1e6
    // prints as 20.0 ms.
    const double teclas = double(kRodadas) * std::size(kTeclas);
    QTextStream(stdout)
        << QStringLiteral("abrir a consulta de clientes (%1 clientes): %2 ms\n").arg(kClientes).arg(abrir)
        << QStringLiteral("por tecla, consulta de clientes: %1 ms\n").arg(formulario / teclas / 1e6, 0, 'f', 1)
        << QStringLiteral("por tecla, SELECT nu (primeiras 50 linhas): %1 ms\n").arg(pacote / teclas / 1e6, 0, 'f', 1)
        << QStringLiteral("por tecla, SELECT nu (todas as linhas): %1 ms\n").arg(tudo / teclas / 1e6, 0, 'f', 1)
        << QStringLiteral("razão consulta / SELECT nu (50 linhas): %1\n")
               .arg(double(formulario) / double(pacote), 0, 'f', 2)
        << QStringLiteral("razão consulta / SELECT nu (todas): %1\n").arg(double(formulario) / double(tudo), 0, 'f', 2);
    // The form is destroyed while the QApplication and the bench database still exist.
    consulta.reset();
    return 0;
}
