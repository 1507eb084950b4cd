/*
 * Has Firebird back a database up and accepts the copy after restoring it and comparing it with
 * the backup's log. Backup_Provado takes the rows per table from the log, restores into a
 * temporary database through Restaura_Provado, and drops it. The proof itself is in provar, which
 * opens the restored database, looks for missing keys and counts the rows. Paths are those of the
 * engine's side, and failures travel as text, where empty means success.
 */
#include "shared/backup/BackupBanco.h"

#include "shared/backup/EstruturaBanco.h"
#include "shared/core/Erros.h"
#include "shared/data/ConfigConexao.h"
#include "shared/data/DadosCad.h"
#include "shared/firebird/ClienteFirebird.h"
#include "shared/firebird/ConexaoFirebird.h"
#include "shared/firebird/DriverFirebird.h"
#include "shared/firebird/ServicoFirebird.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <ibase.h>

namespace pellurix {

namespace {

firebird::ParametrosServico servicoDe(const BancoServico& b)
{
    return { b.servidor, b.usuario, b.senha };
}

// Server "srv/3051" and path "C:/d.fdb" give "srv/3051:C:/d.fdb"; with no server the path stands
// alone.
QString enderecoDe(const BancoServico& b, const QString& caminho)
{
    return b.servidor.isEmpty() ? caminho : b.servidor + QLatin1Char(':') + caminho;
}

// Drops a database of the engine (a proof's temporary database); errors are let go.
void apagarBanco(const BancoServico& b, const QString& caminho)
{
    try {
        firebird::ConexaoFirebird conexao({ enderecoDe(b, caminho), b.usuario, b.senha, {}, "NONE" });
        conexao.apagarBanco();
    } catch (const std::exception&) {
        // nothing there
    }
}

// The restore service ends its output before its database is brought back online: a proof that comes in
// that moment finds it shut down, and waits for it a while rather than call a good copy broken.
void abrirQuandoOnline(QSqlDatabase& db)
{
    constexpr int kEsperaMaximaMs = 60000;
    QElapsedTimer espera;
    espera.start();
    while (!db.open()) {
        const firebird::ErroFirebird erro = firebird::erroFirebird(db.lastError());
        // Only a database that is shut down is worth waiting for. Any other error, or a shutdown
        // that outlasts the 60 seconds, is raised as the last attempt left it.
        if (!erro.bancoDesligado() || espera.hasExpired(kEsperaMaximaMs))
            throw erro;
        QThread::msleep(100);
    }
}

// The key check and the row counts on the restored database.
QString provar(const BancoServico& b, const QString& caminho, const QMap<QString, qint64>& registros)
{
    // Qt keeps connections by name for the whole process, so the counter gives each proof its own
    // name, even when two run on different threads.
    static QAtomicInt sequencia;
    const QString nome = QStringLiteral("prova_backup_%1").arg(sequencia.fetchAndAddRelaxed(1));
    QString erro;
    {
        QSqlDatabase db = adicionarConexaoBanco(nome);
        db.setDatabaseName(enderecoDe(b, caminho));
        db.setUserName(b.usuario);
        db.setPassword(b.senha);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252"));
        try {
            abrirQuandoOnline(db);
            if (const auto falta = Primeira_Falta_Estrutura(db))
                erro = QStringLiteral("A cópia restaurada não tem a chave %1 (%2) da tabela %3.")
                           .arg(falta->restricao, falta->campo, falta->tabela);
            // Skipped when a key is already missing, and ended by the first table that differs, so
            // the text tells one problem.
            for (auto t = registros.cbegin(); erro.isEmpty() && t != registros.cend(); ++t) {
                QSqlQuery q(db);
                // The table names come from the engine's own backup log: quoted as identifiers.
                const QString tabela = QLatin1Char('"')
                    + QString(t.key()).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
                if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tabela) || !q.next())
                    throw firebird::erroFirebird(q.lastError());
                const qint64 lidos = q.value(0).toLongLong();
                if (lidos != t.value())
                    erro = QStringLiteral("A cópia restaurada tem %1 registros na tabela %2; o backup gravou %3.")
                               .arg(lidos)
                               .arg(t.key())
                               .arg(t.value());
            }
        } catch (const std::exception& e) {
            erro = textoDoErro(e);
        }
        // Closed before the caller drops the temporary database, since Firebird refuses to drop
        // one that another connection holds.
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return erro;
}

} // namespace

BancoServico Banco_Servico_Configurado()
{
    const ConfigConexao config = ConfigConexao::ler(arquivoConfigIB());
    const CaminhoBanco caminho = config.banco(QStringLiteral("Database"));
    BancoServico b;
    b.usuario = config.usuario;
    b.senha = config.senha.value_or(QString());
    // Without a server the path takes its client form. With one, the port joins the host: "srv"
    // and "3051" give "srv/3051", and an empty port leaves "srv".
    if (caminho.servidor.isEmpty()) {
        b.caminho = caminho.paraCliente();
    } else {
        b.servidor = caminho.porta.isEmpty() ? caminho.servidor : caminho.servidor + QLatin1Char('/') + caminho.porta;
        b.caminho = caminho.caminho;
    }
    return b;
}

bool Existe_Banco_Servico(const BancoServico& banco, const QString& caminho)
{
    if (banco.servidor.isEmpty())
        return QFile::exists(caminho);
    try {
        firebird::ConexaoFirebird conexao({ enderecoDe(banco, caminho), banco.usuario, banco.senha, {}, "NONE" });
        return true;
    } catch (const firebird::ErroFirebird& erro) {
        // A refused login or a file that is no database still means that the path is taken, so
        // every Firebird error but the failed file open answers true.
        return !erro.tem(isc_io_open_err);
    }
}

void Apaga_Banco_Servico(const BancoServico& banco, const QString& caminho)
{
    apagarBanco(banco, caminho);
}

// Reads the log as a small state machine: a table line sets the current table, and the counts
// after it belong to that table. After "writing data for table CLIENTES", the lines "10000 records
// written" and "12345 records written" leave CLIENTES with 12345. A table without a count line
// gets no entry and is not counted in the proof.
QMap<QString, qint64> Registros_Do_Log(const QStringList& linhas)
{
    static const QRegularExpression tabela(QStringLiteral("writing data for table (\\S+)"));
    static const QRegularExpression gravados(QStringLiteral("(\\d+) records written"));
    QMap<QString, qint64> registros;
    QString atual;
    for (const QString& linha : linhas) {
        if (const auto m = tabela.match(linha); m.hasMatch()) {
            atual = m.captured(1);
        } else if (const auto g = gravados.match(linha); g.hasMatch() && !atual.isEmpty()) {
            // A large table reports its progress every so many rows: the last count is the total.
            registros.insert(atual, g.captured(1).toLongLong());
        } else if (linha.contains(QLatin1String("writing"))) {
            atual.clear();
        }
    }
    return registros;
}

QString Restaura_Provado(
    const BancoServico& banco, const QString& arquivo, const QString& destino, const QMap<QString, qint64>& registros)
{
    try {
        firebird::Restore_Servico(servicoDe(banco), arquivo, destino);
    } catch (const std::exception& e) {
        return textoDoErro(e);
    }
    return provar(banco, destino, registros);
}

ResultadoBackup Backup_Provado(const BancoServico& banco, const QString& arquivo)
{
    ResultadoBackup r;
    try {
        r.registros = Registros_Do_Log(firebird::Backup_Servico(servicoDe(banco), banco.caminho, arquivo));
    } catch (const std::exception& e) {
        r.erro = textoDoErro(e);
        return r;
    }
    // With an empty map the proof would have no rows to compare and could pass on the keys alone,
    // so this counts as a failure.
    if (r.registros.isEmpty()) {
        r.erro = QStringLiteral("O backup não informou os registros gravados.");
        return r;
    }
    const QString temporario = arquivo + QStringLiteral(".prova.fdb");
    // Clears what an interrupted run may have left at this path, so that the restore finds it
    // free.
    apagarBanco(banco, temporario);
    r.erro = Restaura_Provado(banco, arquivo, temporario, r.registros);
    apagarBanco(banco, temporario);
    r.provado = r.erro.isEmpty();
    return r;
}

} // namespace pellurix
