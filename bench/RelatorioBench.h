#pragma once

// One report output measured step by step: the rows read from the filters (against a bare SELECT read with
// QSqlQuery), the layout with its pages, the PDF.
#include "TamanhoBench.h"
#include "reports/frame/forms/CatalogoLayouts.h"
#include "shared/data/DadosCad.h"
#include "shared/impressao/ui/RelatorioBandas.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <limits>

namespace pellurix::bench {

// The bare statement: every row and column read with QSqlQuery.
inline qint64 leituraNua(const relatorios::ConsultaRelatorio& consulta, int* linhas)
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

// The bare statements of an output that reads several, one after the other; `linhas` gets their rows together.
inline qint64 leiturasNuas(const QList<relatorios::ConsultaRelatorio>& consultas, int* linhas)
{
    qint64 tempo = 0;
    *linhas = 0;
    for (const relatorios::ConsultaRelatorio& consulta : consultas) {
        int daConsulta = 0;
        tempo += leituraNua(consulta, &daConsulta);
        *linhas += daConsulta;
    }
    return tempo;
}

// Times in nanoseconds: for the data step and the bare read the best round (the machine may be busy with other
// work), for the layout and the PDF the mean.
struct TemposRelatorio {
    qint64 primeira = 0; // the data step's first read, before the rounds: it also grows the process's heap
    qint64 dados = 0, nu = 0, layout = 0, pdf = 0;
    int linhas = 0, linhasNu = 0, rodadas = 0;
};

// From the filters to the rows and title labels of one output, as its screen reads them.
using LeituraRelatorio = std::function<relatorios::DadosLayout(relatorios::LinhasRelatorio& linhas)>;

inline TemposRelatorio medeRelatorio(const LeituraRelatorio& le, const relatorios::ConsultaRelatorio& nua,
    const QString& layout, const QString& pdf, int rodadas)
{
    TemposRelatorio t;
    t.rodadas = rodadas;
    // Each side once before the rounds, so that neither pays for the first read of the pages.
    leituraNua(nua, &t.linhasNu);
    relatorios::LinhasRelatorio linhas;
    QElapsedTimer relogio;
    relogio.start();
    relatorios::DadosLayout dados = le(linhas);
    t.primeira = relogio.nsecsElapsed();
    t.linhas = linhas.quantidade();
    // The data step and the bare read alternate, apart from the layouts, whose memory would otherwise be given
    // back and taken again by the next read.
    t.dados = t.nu = std::numeric_limits<qint64>::max();
    for (int r = 0; r < rodadas; ++r) {
        relatorios::LinhasRelatorio outras;
        relogio.restart();
        le(outras);
        t.dados = std::min(t.dados, relogio.nsecsElapsed());
        t.nu = std::min(t.nu, leituraNua(nua, &t.linhasNu));
    }
    dados.linhas = &linhas;
    for (int r = 0; r < rodadas; ++r) {
        relogio.restart();
        const RelatorioBandas relatorio = (*relatorios::Layout_Registrado(layout))(dados);
        const QList<PaginaRelatorio> paginas = Paginas_Relatorio(relatorio);
        t.layout += relogio.nsecsElapsed();
        relogio.restart();
        confere(Gera_PDF_Relatorio(relatorio, pdf), QStringLiteral("PDF de ") + layout);
        t.pdf += relogio.nsecsElapsed();
        confere(!paginas.isEmpty(), QStringLiteral("páginas de ") + layout);
    }
    return t;
}

inline void contaRelatorio(const char* nome, const TemposRelatorio& t)
{
    const double n = t.rodadas;
    QTextStream(stdout) << QStringLiteral(
        "%1: dados %2 ms (%3 linhas) x SELECT nu %4 ms (%5 linhas) = %6; layout %7 ms; "
        "PDF %8 ms; primeira leitura %9 ms\n")
                               .arg(QString::fromUtf8(nome))
                               .arg(t.dados / 1e6, 0, 'f', 1)
                               .arg(t.linhas)
                               .arg(t.nu / 1e6, 0, 'f', 1)
                               .arg(t.linhasNu)
                               .arg(double(t.dados) / double(t.nu), 0, 'f', 2)
                               .arg(t.layout / n / 1e6, 0, 'f', 1)
                               .arg(t.pdf / n / 1e6, 0, 'f', 1)
                               .arg(t.primeira / 1e6, 0, 'f', 1);
}

} // namespace pellurix::bench
