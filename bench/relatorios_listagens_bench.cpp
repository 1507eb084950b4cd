// The client listing over 20,000 clients and the audit-trail report over a year of audit (200,000 rows): the
// rows read for one output against a bare SELECT of the same statement read with QSqlQuery, then the layout and
// the PDF. Run by hand: QT_QPA_PLATFORM=offscreen build/bench/relatorios_listagens_bench
#include "BancoBench.h"
#include "TamanhoBench.h"
#include "reports/frame/forms/CatalogoLayouts.h"
#include "reports/listings/ListagemClientes.h"
#include "reports/listings/RelatorioAuditoria.h"
#include "reports/listings/forms/LayoutsListagens.h"
#include "shared/impressao/ui/RelatorioBandas.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

using namespace pellurix;
using namespace pellurix::relatorios;

namespace {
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
    for (int i = 0; i < kClientes; ++i) {
        c.bindValue(0, 1000 + i);
        c.bindValue(1, QStringLiteral("CLIENTE %1 DA SILVA").arg(i));
        c.bindValue(2, QStringLiteral("FANTASIA %1").arg(i));
        c.bindValue(3, QStringLiteral("(61) 9%1").arg(i, 8, 10, QLatin1Char('0')));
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
        a.bindValue(2,
            QStringLiteral("%1:%2:00").arg(8 + i % 10, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')));
        a.bindValue(3, QString::fromLatin1(acoes[i % 4]));
        a.bindValue(4, QStringLiteral("ALTEROU O PEDIDO %1 DO CLIENTE %2").arg(i).arg(i % kClientes));
        a.exec();
    }
    db.commit();
}

// The bare statement: every row and column read with QSqlQuery.
qint64 nua(const ConsultaRelatorio& consulta, int* linhas)
{
    QElapsedTimer relogio;
    relogio.start();
    QSqlQuery q(banco());
    q.setForwardOnly(true);
    q.prepare(consulta.sql);
    for (const QVariant& v : consulta.valores)
        q.addBindValue(v);
    q.exec();
    const int colunas = q.record().count();
    *linhas = 0;
    while (q.next()) {
        for (int c = 0; c < colunas; ++c)
            q.value(c);
        ++*linhas;
    }
    return relogio.nsecsElapsed();
}

struct Tempos {
    qint64 dados = 0, nu = 0, layout = 0, pdf = 0;
    int linhas = 0, linhasNu = 0;
};

Tempos mede(const ConsultaRelatorio& consulta, const QString& layout, const DadosLayout& modelo, const QString& pdf)
{
    Tempos t;
    // Once unmeasured, so that neither side pays for the first read of the pages.
    nua(consulta, &t.linhasNu);
    for (int r = 0; r < kRodadas; ++r) {
        QElapsedTimer relogio;
        relogio.start();
        const LinhasRelatorio linhas = Le_Linhas(consulta);
        t.dados += relogio.nsecsElapsed();
        t.linhas = linhas.quantidade();
        t.nu += nua(consulta, &t.linhasNu);
        DadosLayout dados = modelo;
        dados.linhas = &linhas;
        relogio.restart();
        const RelatorioBandas relatorio = (*Layout_Registrado(layout))(dados);
        const QList<PaginaRelatorio> paginas = Paginas_Relatorio(relatorio);
        t.layout += relogio.nsecsElapsed();
        relogio.restart();
        bench::confere(Gera_PDF_Relatorio(relatorio, pdf), QStringLiteral("PDF de ") + layout);
        t.pdf += relogio.nsecsElapsed();
        bench::confere(!paginas.isEmpty(), QStringLiteral("páginas de ") + layout);
    }
    return t;
}

void conta(const char* nome, const Tempos& t)
{
    const double n = kRodadas;
    QTextStream(stdout) << QStringLiteral(
        "%1: dados %2 ms (%3 linhas) x SELECT nu %4 ms (%5 linhas) = %6; layout %7 ms; "
        "PDF %8 ms\n")
                               .arg(QString::fromLatin1(nome))
                               .arg(t.dados / n / 1e6, 0, 'f', 1)
                               .arg(t.linhas)
                               .arg(t.nu / n / 1e6, 0, 'f', 1)
                               .arg(t.linhasNu)
                               .arg(double(t.dados) / double(t.nu), 0, 'f', 2)
                               .arg(t.layout / n / 1e6, 0, 'f', 1)
                               .arg(t.pdf / n / 1e6, 0, 'f', 1);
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
    conta("listagem de clientes",
        mede(*Consulta_Clientes(clientes), QStringLiteral("Listagem_Cadastro_Basico_Cliente"), dadosClientes,
            pasta.filePath(QStringLiteral("clientes.pdf"))));

    FiltroAuditoria auditoria;
    auditoria.usuarioInicial = QStringLiteral("1");
    auditoria.usuarioFinal = QStringLiteral("1");
    auditoria.dataInicial = QStringLiteral("01/01/2025");
    auditoria.dataFinal = QStringLiteral("31/12/2025");
    auditoria.texto = QStringLiteral("CLIENTE 1");
    DadosLayout dadosAuditoria;
    dadosAuditoria.rotulos = Titulos_Auditoria(auditoria);
    conta("auditoria",
        mede(*Consulta_Auditoria(auditoria), QStringLiteral("Auditoria_geral"), dadosAuditoria,
            pasta.filePath(QStringLiteral("auditoria.pdf"))));
    return bench::codigoSaida();
}
