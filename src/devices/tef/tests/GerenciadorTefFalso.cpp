// A stand-in for a card network's standard manager, for the tests only: it watches REQ\IntPos.001 in its
// folder and answers with RESP\IntPos.Sts and then RESP\IntPos.001, as the script in its folder says.
//
//   gerenciador_tef_falso <folder> [<pid>]
//
// With a process id it ends once that process is gone (a workstation killed takes its manager along); a manager
// started again on the same folder goes on with its numbering and its log.
// "<folder>/roteiro.txt": lines "<header> <step>" (header "*" for any); each request takes the first line of
// its header not yet taken (the file is re-read at every request, and taken afresh when it changed); with
// none left, "ok". Steps:
//   ok [NSU]         status; for CRT, CHQ, CNC, ADM an approved answer with three receipt lines
//   semcomprovante   as ok, without receipt lines
//   semnsu           as ok, without field 012-000 (the receipt carries the CV)
//   nega             status; an answer with status 5 and the message "TRANSACAO NEGADA"
//   atraso MS        waits MS milliseconds, then as ok
//   silencio         nothing at all
//   espera           status only; the answer never comes
//   iderrado         status; an answer with another identification, then the right approved one
// Every request is kept, byte for byte, as "<folder>/log/<nnn>.req". What the network did with each card
// transaction is appended to "<folder>/rede.txt", one line per event: "APROVADA <NSU> <document> <cents>",
// "CONFIRMADA <NSU>", "DESFEITA <NSU>" (not confirmed), "CANCELADA <NSU>".
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <csignal>
#include <sys/types.h>

namespace {
QString achar(const QDir& dir, const QString& nome)
{
    for (const QString& n : dir.entryList(QDir::Files)) {
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(n);
    }
    return {};
}

void gravar(const QString& caminho, const QByteArray& bytes)
{
    const QString tmp = caminho + QStringLiteral(".parcial");
    QFile f(tmp);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(bytes);
        f.close();
        QFile::remove(caminho);
        QFile::rename(tmp, caminho);
    }
}

// "1250" -> "12,50", as the receipts print amounts.
QByteArray reais(const QByteArray& centavos)
{
    const QByteArray c = centavos.rightJustified(3, '0');
    return c.left(c.size() - 2) + "," + c.right(2);
}

QByteArray campo(const char* chave, const QByteArray& valor)
{
    return QByteArray(chave) + " = " + valor + "\r\n";
}

void registrarNaRede(const QString& pasta, const QByteArray& linha)
{
    QFile f(pasta + QStringLiteral("/rede.txt"));
    if (f.open(QIODevice::Append))
        f.write(linha + "\n");
}

bool vivo(qint64 pid)
{
    return pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QString pasta = QString::fromLocal8Bit(argv[1]);
    const qint64 dono = argc > 2 ? QByteArray(argv[2]).toLongLong() : 0;
    QDir req(pasta + QStringLiteral("/REQ"));
    QDir resp(pasta + QStringLiteral("/RESP"));
    QDir().mkpath(req.path());
    QDir().mkpath(resp.path());
    QDir().mkpath(pasta + QStringLiteral("/log"));
    // Started again on a folder: the log and the numbers go on.
    int recebidos
        = int(QDir(pasta + QStringLiteral("/log")).entryList({ QStringLiteral("*.req") }, QDir::Files).size());
    QByteArray roteiroLido;
    QList<bool> usados;
    int nsu = 5000 + recebidos;
    while (vivo(dono)) {
        const QString pedido = achar(req, QStringLiteral("IntPos.001"));
        if (pedido.isEmpty()) {
            QThread::msleep(10);
            continue;
        }
        QFile f(pedido);
        if (!f.open(QIODevice::ReadOnly)) {
            QThread::msleep(10);
            continue;
        }
        const QByteArray bytes = f.readAll();
        f.close();
        QFile::remove(pedido);
        ++recebidos;
        gravar(pasta + QStringLiteral("/log/%1.req").arg(recebidos, 3, 10, QLatin1Char('0')), bytes);

        QByteArray header, id, doc, valor, nsuPedido;
        for (const QByteArray& linha : bytes.split('\n')) {
            const QByteArray l = linha.trimmed();
            if (l.startsWith("000-000"))
                header = l.mid(10);
            else if (l.startsWith("001-000"))
                id = l.mid(10);
            else if (l.startsWith("002-000"))
                doc = l.mid(10);
            else if (l.startsWith("003-000"))
                valor = l.mid(10);
            else if (l.startsWith("012-000"))
                nsuPedido = l.mid(10);
        }
        if (header == "CNF")
            registrarNaRede(pasta, "CONFIRMADA " + nsuPedido);
        else if (header == "NCN")
            registrarNaRede(pasta, "DESFEITA " + nsuPedido);
        QFile r(pasta + QStringLiteral("/roteiro.txt"));
        const QByteArray conteudo = r.open(QIODevice::ReadOnly) ? r.readAll() : QByteArray();
        const QStringList roteiro = QString::fromUtf8(conteudo).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (conteudo != roteiroLido) {
            roteiroLido = conteudo;
            usados = QList<bool>(roteiro.size(), false);
        }
        QStringList passo = { QStringLiteral("ok") };
        for (qsizetype i = 0; i < roteiro.size(); ++i) {
            const QStringList partes = roteiro.at(i).trimmed().split(QLatin1Char(' '));
            if (!usados.at(i) && (partes.first() == QLatin1String("*") || partes.first().toLatin1() == header)) {
                usados[i] = true;
                passo = partes.mid(1);
                break;
            }
        }
        const QString acao = passo.value(0);
        if (acao == QLatin1String("silencio"))
            continue;
        if (acao == QLatin1String("atraso"))
            QThread::msleep(passo.value(1).toULong());
        gravar(resp.filePath(QStringLiteral("IntPos.Sts")), campo("000-000", header) + campo("001-000", id));
        if (header != "CRT" && header != "CHQ" && header != "CNC" && header != "ADM")
            continue;
        QThread::msleep(50);
        // The manager's answer waits until the system took the status.
        for (int i = 0; i < 500 && !achar(resp, QStringLiteral("IntPos.Sts")).isEmpty(); ++i)
            QThread::msleep(10);
        if (acao == QLatin1String("espera"))
            continue;
        if (acao == QLatin1String("iderrado")) {
            gravar(resp.filePath(QStringLiteral("IntPos.001")),
                campo("000-000", header) + campo("001-000", "999999") + campo("009-000", "0") + campo("999-999", "0"));
            for (int i = 0; i < 500 && !achar(resp, QStringLiteral("IntPos.001")).isEmpty(); ++i)
                QThread::msleep(10);
        }
        const QByteArray numero = passo.value(1).isEmpty() || acao == QLatin1String("atraso")
            ? QByteArray::number(++nsu)
            : passo.value(1).toLatin1();
        QByteArray resposta = campo("000-000", header) + campo("001-000", id);
        if (!doc.isEmpty())
            resposta += campo("002-000", doc);
        resposta += campo("003-000", valor.isEmpty() ? QByteArray("0") : valor);
        if (acao == QLatin1String("nega")) {
            resposta += campo("009-000", "5") + campo("010-000", "REDECARD") + campo("030-000", "TRANSACAO NEGADA");
        } else {
            resposta += campo("009-000", "0") + campo("010-000", "REDECARD");
            if (acao != QLatin1String("semnsu"))
                resposta += campo("012-000", numero);
            resposta += campo("018-000", "0") + campo("022-000", "14122026") + campo("023-000", "101500")
                + campo("027-000", "FIN" + numero);
            if (acao != QLatin1String("semcomprovante")) {
                resposta += campo("028-000", "3") + campo("029-001", "\"REDECARD\"")
                    + campo("029-002", "\"CV:" + QByteArray(18, ' ') + numero + "   \"")
                    + campo("029-003", "\"VALOR FINAL R$ " + reais(valor) + "\"");
            } else {
                resposta += campo("028-000", "0");
            }
            resposta += campo("030-000", "APROVADA " + numero);
            if (header == "CRT")
                registrarNaRede(pasta, "APROVADA " + numero + ' ' + doc + ' ' + valor);
            else if (header == "CNC")
                registrarNaRede(pasta, "CANCELADA " + nsuPedido);
        }
        resposta += campo("999-999", "0");
        gravar(resp.filePath(QStringLiteral("IntPos.001")), resposta);
    }
    return 0;
}
