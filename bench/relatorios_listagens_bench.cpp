// The client listing over 20,000 clients and the audit-trail report over a year of audit (200,000 rows): the
// rows read for one output against a bare SELECT of the same statement read with QSqlQuery, then the layout and
// the PDF. Run by hand: QT_QPA_PLATFORM=offscreen build/bench/relatorios_listagens_bench
#include "BancoBench.h"
#include "RelatorioBench.h"
#include "reports/listings/ListagemClientes.h"
#include "reports/listings/RelatorioAuditoria.h"
#include "reports/listings/forms/LayoutsListagens.h"

#include <QApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace pellurix;
using namespace pellurix::relatorios;

namespace {
// Seeds clients and audit rows, then times two listing reports through one shared routine. For
// each report, main builds a filter, derives the title labels and the query from it, and passes
// both to mede. That routine uses the same query for the report's rows and for the bare reading,
// so the two row counts must agree. The filter values in main are chosen to fit the generated
// data, so changing either side can leave a report empty.
const int kClientes = bench::tamanho(20000, 40);
const int kAuditoria = bench::tamanho(200000, 200);
const int kRodadas = bench::tamanho(3, 1);

void povoar()
{
    QSqlDatabase db = banco();
    db.transaction();
    QSqlQuery c(db);
    c.prepare(QStringLiteral("insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, NOME_FANTASIA, "
                             "FONE1, DATA_ANIVER, DESATIVADO) values (?, 1, 1, 'F', ?, ?, ?, ?, 'N')"));
    // Only five columns vary from row to row; the others are constants in the statement, so the
    // bind positions count question marks, not columns.
    for (int i = 0; i < kClientes; ++i) {
        c.bindValue(0, 1000 + i);
        c.bindValue(1, QStringLiteral("CLIENTE %1 DA SILVA").arg(i));
        c.bindValue(2, QStringLiteral("FANTASIA %1").arg(i));
        // Pads the number to eight digits, so client 42 gets (61) 900000042.
        c.bindValue(3, QStringLiteral("(61) 9%1").arg(i, 8, 10, QLatin1Char('0')));
        // Keeping the day at 28 or less makes a valid date in every month. Client 30 gets month 7
        // and day 3.
        c.bindValue(4, QDate(1980, 1 + i % 12, 1 + i % 28));
        c.exec();
    }
    QSqlQuery a(db);
    a.prepare(QStringLiteral("insert into AUDITOR (CODIGO, DATA, HORA, USUARIO, FILIAL, ACAO, HISTORICO) values (?, ?, "
                             "?, 1, 1, ?, ?)"));
    static const char* const acoes[] = { "E", "A", "I", "C" };
    for (int i = 0; i < kAuditoria; ++i) {
        a.bindValue(0, 5000000 + i);
        a.bindValue(1, QDate(2025, 1, 1).addDays(i % 365));
        // Hours run from 08 to 17 and minutes from 00 to 59, both zero-padded: row 125 gives
        // 13:05:00.
        a.bindValue(2,
            QStringLiteral("%1:%2:00").arg(8 + i % 10, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')));
        a.bindValue(3, QString::fromLatin1(acoes[i % 4]));
        // The client number wraps at kClientes. The text searched for in main, CLIENTE 1, also
        // begins the mention of clients 10 or 100, not just of client 1.
        a.bindValue(4, QStringLiteral("ALTEROU O PEDIDO %1 DO CLIENTE %2").arg(i).arg(i % kClientes));
        a.exec();
    }
    db.commit();
}

// The client listing and the audit report read their rows with the statement they are measured against.
void mede(const char* nome, const ConsultaRelatorio& consulta, const QString& layout, const DadosLayout& modelo,
    const QString& pdf)
{
    const bench::TemposRelatorio t = bench::medeRelatorio(
        [&](LinhasRelatorio& linhas) {
            // The reading belongs inside the lambda to be timed; the labels in modelo were
            // prepared beforehand and are only returned.
            linhas = Le_Linhas(consulta);
            return modelo;
        },
        consulta, layout, pdf, kRodadas);
    bench::contaRelatorio(nome, t);
    // Equal counts are not enough, because two empty readings would also agree.
    bench::confere(t.linhas == t.linhasNu && t.linhas > 0, QString::fromLatin1(nome) + QStringLiteral(": linhas"));
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::BancoBench instalacao;
    povoar();
    registrarLayoutsListagens();
    QTemporaryDir pasta;

    FiltroClientes clientes;
    clientes.grupoInicial = QStringLiteral("1");
    clientes.grupoFinal = QStringLiteral("1");
    clientes.aniversarioInicial = QStringLiteral("01/01");
    clientes.aniversarioFinal = QStringLiteral("28/06");
    DadosLayout dadosClientes;
    dadosClientes.rotulos = Titulos_Clientes(clientes, QStringLiteral("DIVERSOS"), QStringLiteral("DIVERSOS"));
    // The query is dereferenced without a test, so the filter above must be one for which
    // Consulta_Clientes yields a query.
    mede("listagem de clientes", *Consulta_Clientes(clientes), QStringLiteral("Listagem_Cadastro_Basico_Cliente"),
        dadosClientes, pasta.filePath(QStringLiteral("clientes.pdf")));

    FiltroAuditoria auditoria;
    auditoria.usuarioInicial = QStringLiteral("1");
    auditoria.usuarioFinal = QStringLiteral("1");
    auditoria.dataInicial = QStringLiteral("01/01/2025");
    auditoria.dataFinal = QStringLiteral("31/12/2025");
    auditoria.texto = QStringLiteral("CLIENTE 1");
    DadosLayout dadosAuditoria;
    dadosAuditoria.rotulos = Titulos_Auditoria(auditoria);
    mede("auditoria", *Consulta_Auditoria(auditoria), QStringLiteral("Auditoria_geral"), dadosAuditoria,
        pasta.filePath(QStringLiteral("auditoria.pdf")));
    return bench::codigoSaida();
}
