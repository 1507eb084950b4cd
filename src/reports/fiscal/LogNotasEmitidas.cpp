/*
 * Turns the totals and file lists gathered by a scan into the text lines of the report's log. The
 * totals come first, worded differently for each model, then the block of pending notes, and the
 * same list is then handed on for the blocks about files. The service-note scan writes its own
 * totals and calls only that last step. A total that was never set or an empty list adds no line
 * of its own.
 */
#include "reports/fiscal/LogNotasEmitidas.h"

#include "shared/numeros/FormatoNumero.h"

#include <QFileInfo>

namespace pellurix::relatorios {
namespace {

const QString kSeparadorLog = QStringLiteral("###") + QString(74, QLatin1Char('-'));
const QString kAtencaoPendentes
    = QStringLiteral("---Atenção: para resolvê-las, abra o Gerenciador, selecione a NF e clique em Consultar.");

QString valorLog(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}

QString nomeDoArquivo(const QString& caminho)
{
    // On platforms other than Windows a backslash is an ordinary character in a file name, so it
    // is turned into a slash first: C:\notas\12-nfe.xml gives 12-nfe.xml.
    return QFileInfo(QString(caminho).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
}

// A block opened by an empty line and the separator, and closed by the separator.
void blocoLog(QStringList& log, const QStringList& cabecalho, const QStringList& linhas, const QStringList& rodape = {})
{
    log << QString() << kSeparadorLog << cabecalho << linhas << rodape << kSeparadorLog;
}

} // namespace

QStringList Log_Notas_Emitidas(ModeloNota modelo, const TotaisNotasEmitidas& t, const ListasDaVarredura& listas)
{
    QStringList log;
    if (modelo == ModeloNota::NFe) {
        if (t.vendas) {
            log << QStringLiteral("Total CFOP de Vendas: ") + valorLog(*t.vendas);
            // The sales sum still includes the cancelled ones: 500.00 in sales with 120.00
            // cancelled prints 380.00 here.
            log << QStringLiteral("Total CFOP de Vendas (sem cancelamentos): ")
                    + valorLog(*t.vendas - t.vendasCanceladas);
        }
        if (t.autorizadas)
            log << QStringLiteral("Total Geral Notas Autorizadas: ") + valorLog(*t.autorizadas);
        if (t.canceladas)
            log << QStringLiteral("Total Geral Notas Canceladas: ") + valorLog(*t.canceladas);
    } else {
        // The scan keeps no sum of cancelled sales for this model, so there is no second sales
        // line.
        if (t.vendas)
            log << QStringLiteral("Vendas Total: ") + valorLog(*t.vendas) + QStringLiteral(" ( Só CFOP de Vendas )");
        if (t.autorizadas)
            log << QStringLiteral("Total das notas Autorizadas: ") + valorLog(*t.autorizadas);
        if (t.canceladas)
            log << QStringLiteral("Total das notas Canceladas: ") + valorLog(*t.canceladas);
        log << QString();
    }
    // Denied and cancelled notes are in these sums too, so together they can exceed the authorised
    // total.
    for (auto it = t.porCfop.begin(); it != t.porCfop.end(); ++it)
        log << QStringLiteral("Vendas Total do CFOP    ") + it.key() + QStringLiteral(" : ") + valorLog(it.value());

    if (!listas.pendentes.isEmpty()) {
        QStringList linhas;
        // An entry such as 1-4521|path is cut at its first bar; the number is padded or cut to ten
        // characters so the file names line up.
        for (const QString& par : listas.pendentes)
            linhas << QStringLiteral("Número: ") + par.section(QLatin1Char('|'), 0, 0).leftJustified(10, QLatin1Char(' '), true)
                    + QStringLiteral(" Arquivo: ") + nomeDoArquivo(par.section(QLatin1Char('|'), 1));
        blocoLog(log,
            { QStringLiteral("Notas Pendentes de Atualização (falta baixar o XML atualizado):"), kAtencaoPendentes },
            linhas,
            { QStringLiteral("---Total:%1 nota(s) pendentes de atualização (falta baixar o XML atualizado).")
                    .arg(listas.pendentes.size()),
                kAtencaoPendentes });
    }
    Log_Arquivos_Da_Varredura(log, listas);
    return log;
}

void Log_Arquivos_Da_Varredura(QStringList& log, const ListasDaVarredura& listas)
{
    if (!listas.movidos.isEmpty()) {
        QStringList linhas;
        for (const QString& par : listas.movidos)
            linhas << nomeDoArquivo(par.section(QLatin1Char('|'), 0, 0));
        blocoLog(log, { QStringLiteral("A seguintes notas foram movidas para a pasta da filial correta:") }, linhas);
    }
    if (!listas.semEmitente.isEmpty()) {
        QStringList linhas;
        for (const QString& entrada : listas.semEmitente)
            linhas << nomeDoArquivo(entrada.section(QStringLiteral(" Arquivo: "), 1));
        blocoLog(log,
            { QStringLiteral("Atenção! Não foi encontrada a filial emissora das notas abaixo."),
                QStringLiteral("Contate o suporte e informe:") },
            linhas);
    }
    // These entries already read as reason and file name, so they go in unchanged.
    if (!listas.naoLidos.isEmpty())
        blocoLog(log, { QStringLiteral("Arquivos deixados de fora do relatório:") }, listas.naoLidos);
}

} // namespace pellurix::relatorios
