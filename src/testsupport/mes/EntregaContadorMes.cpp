/*
 * Sends the month's fiscal XML to the accountant through the program's own delivery, then checks
 * what the SMTP double received against the database. The one new message is unpacked to bare file
 * names, and these are sorted into note keys and cancellation keys. Both groups are compared with
 * the database in both directions, so a missing file and a surplus one are each reported. A
 * delivery that sends nothing, a wrong message count or an unreadable attachment ends the check
 * early, as there would be nothing to compare.
 */
#include "testsupport/mes/EntregaContadorMes.h"

#include "email/ContasEmail.h"
#include "nfe/emission/EntregaXmlContador.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/texto/Texto.h"
#include "testsupport/mes/conferencia/SituacoesNota.h"

#include <QJsonArray>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>

namespace pellurix::mes {

namespace {

struct ChavesEntregues {
    QStringList notas; // 44-digit keys of the NF-e and NFC-e files, one per file
    QSet<QString> eventosCancelamento;
};

// The files inside the message's attachments: the package and, inside it, the archive of each kind. Read by
// Python's email and zipfile, as an accountant's tools would.
QStringList arquivosDoAnexo(const QByteArray& mensagem, QString& erro)
{
    // The generator calls itself on each inner .zip, so archives nested at any depth are opened.
    // Other entries lose their folders, with backslashes turned into slashes first: "a\b\x.xml"
    // gives "x.xml". The four backslashes in the C++ text reach Python as two, which it reads as
    // one.
    static const char* const kLeitura
        = "import email, email.policy, io, sys, zipfile\n"
          "def nomes(dados):\n"
          "    z = zipfile.ZipFile(io.BytesIO(dados))\n"
          "    for n in z.namelist():\n"
          "        if n.lower().endswith('.zip'):\n"
          "            yield from nomes(z.read(n))\n"
          "        else:\n"
          "            yield n.replace('\\\\', '/').rsplit('/', 1)[-1]\n"
          "m = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)\n"
          "for a in m.iter_attachments():\n"
          "    for n in nomes(a.get_payload(decode=True)):\n"
          "        print(n)\n";
    QProcess python;
    python.start(ServidorSmtpTeste::python(), { QStringLiteral("-c"), QString::fromLatin1(kLeitura) });
    python.write(mensagem);
    // The script reads its input to the end, so without this close it would wait for more until
    // the timeout.
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        erro = QString::fromUtf8(python.readAllStandardError()).trimmed();
        return {};
    }
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Sorts names by their first 44 characters and their suffix. Notes go to a list, which keeps
// repeats for the caller to report, while cancellation events go to a set, where repeats merge.
// Whatever fits neither pattern goes to the strangers' list.
ChavesEntregues chavesDosArquivos(const QStringList& nomes, QStringList& estranhos)
{
    ChavesEntregues c;
    for (const QString& nome : nomes) {
        // A name shorter than 44 characters comes back whole, so the size test below is what
        // rejects it.
        const QString chave = nome.left(44);
        const bool temChave = chave.size() == 44 && Texto_So_Digitos(chave);
        if (temChave && nome.endsWith(kSufixoEventoCancelamento, Qt::CaseInsensitive))
            c.eventosCancelamento.insert(chave);
        else if (temChave
            && (nome.endsWith(QLatin1String("-nfe.xml"), Qt::CaseInsensitive)
                || nome.endsWith(QLatin1String("-nfce.xml"), Qt::CaseInsensitive)))
            c.notas << chave;
        else
            estranhos << nome;
    }
    return c;
}

} // namespace

QStringList entregarXmlsAoContador(
    const ServidorSmtpTeste& smtp, const QDate& inicio, const QDate& fim, const QDate& hoje)
{
    // The sender account as the e-mail accounts screen keeps it: day 0 typed it on the configuration screen,
    // which leaves its TLS choice unwritten.
    email::Grava_Conta(QStringLiteral("1"), email::Carrega_Conta(QStringLiteral("1")));
    // Counted before sending, because the double keeps earlier messages as well; only those past
    // this position belong to this delivery.
    const qsizetype antes = smtp.mensagens().size();
    const nfe::PeriodoEntrega periodo { inicio, fim, hoje,
        Somente_Digitos(Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"))) };
    const nfe::PedidoEntrega pedido { 0, QLatin1String(kEmailContador), QStringLiteral("1"),
        Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-NOME")).trimmed() };
    if (!nfe::Entrega_XMLs_Contador(pedido, nfe::Pastas_Entrega(1), periodo))
        return { QStringLiteral("XML do mês não entregues ao contador: nada a enviar") };
    const QList<ServidorSmtpTeste::MensagemRecebida> recebidas = smtp.mensagens().mid(antes);
    if (recebidas.size() != 1)
        return { QStringLiteral("o servidor de e-mail recebeu %1 mensagens do envio ao contador, e não 1")
                     .arg(recebidas.size()) };
    const ServidorSmtpTeste::MensagemRecebida& mensagem = recebidas.first();
    QStringList falhas;
    // Compared as a whole list, so an extra recipient fails as much as a wrong one.
    if (mensagem.para != QStringList { QLatin1String(kEmailContador) })
        falhas << QStringLiteral("XML do mês enviados a %1").arg(mensagem.para.join(QStringLiteral(", ")));
    QString erro;
    const QStringList nomes = arquivosDoAnexo(mensagem.bruto, erro);
    // Stops here, since with no names read every note of the month would be reported as missing.
    if (!erro.isEmpty())
        return falhas << QStringLiteral("anexo do e-mail ao contador ilegível: ") + erro;
    QStringList estranhos;
    const ChavesEntregues entregues = chavesDosArquivos(nomes, estranhos);
    for (const QString& nome : estranhos)
        falhas << QStringLiteral("anexo ao contador traz %1, que não é nota nem cancelamento").arg(nome);

    QSet<QString> esperadas, canceladas;
    // The branch's notes issued from the first to the last day, both included. Rows with a null or
    // empty key are left out, as no file name could be matched to them.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NF.CHAVE_NFE, NF.STATUS_NF FROM VEN_BASIC VB JOIN VEN_NF NF ON NF.CHAVE_TABELA = "
                       "VB.CHAVE_TABELA WHERE VB.TIPO_DOC IN ('NF', 'NFC') AND VB.FILIAL = 1 AND VB.DATA_EMISSAO "
                       "BETWEEN ? AND ? AND COALESCE(NF.CHAVE_NFE, '') <> ''"),
        { inicio, fim });
    while (q.next()) {
        const QString chave = textoDoCampo(q, 0).trimmed();
        const QString status = textoDoCampo(q, 1).trimmed();
        // A cancelled note enters both sets: its own XML is still expected, along with its
        // cancellation event. One authorised and one cancelled note therefore call for two note
        // files and one event. Notes in any other status are expected in neither, so a file for
        // one is reported as not belonging to the month.
        if (teste::mes::canceladaNoBanco(status))
            canceladas.insert(chave);
        if (teste::mes::autorizadaNoBanco(status) || teste::mes::canceladaNoBanco(status))
            esperadas.insert(chave);
    }
    // Fills up as the files are walked, which serves twice: a key already in it is a repeated
    // file, and after the loop it tells which expected notes never came.
    QSet<QString> vistas;
    for (const QString& chave : entregues.notas) {
        if (vistas.contains(chave))
            falhas << QStringLiteral("anexo ao contador traz a nota %1 duas vezes").arg(chave);
        vistas.insert(chave);
        if (!esperadas.contains(chave))
            falhas << QStringLiteral("anexo ao contador traz a nota %1, que não é do mês no banco").arg(chave);
    }
    for (const QString& chave : esperadas)
        if (!vistas.contains(chave))
            falhas << QStringLiteral("nota %1 do mês fora do anexo ao contador").arg(chave);
    // Events are checked both ways too: each cancelled note needs its event, and an event for a
    // note the database does not hold as cancelled is a failure.
    for (const QString& chave : canceladas)
        if (!entregues.eventosCancelamento.contains(chave))
            falhas << QStringLiteral("cancelamento da nota %1 fora do anexo ao contador").arg(chave);
    for (const QString& chave : entregues.eventosCancelamento)
        if (!canceladas.contains(chave))
            falhas << QStringLiteral(
                "anexo ao contador traz o cancelamento da nota %1, que não está cancelada no banco")
                          .arg(chave);
    return falhas;
}

} // namespace pellurix::mes
