#include "nfe/emission/EntregaXmlContador.h"

#include "email/tests/EmailTeste.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace pellurix::nfe {
namespace {

const QString kCnpj = QStringLiteral("07345678000199");
const QDate kHoje(2026, 12, 14);

// An NF-e (or NFC-e) as the folder keeps it: the note and, when authorised, its protocol.
QByteArray nota(const QString& chave, const char* emissao, const char* status, const char* ambiente = "2",
    const char* motivo = "Autorizado o uso da NF-e")
{
    const QByteArray protocolo = QByteArray(status).isEmpty()
        ? QByteArray("<protNFe><infProt><chNFe>") + chave.toLatin1() + "</chNFe><cStat></cStat></infProt></protNFe>"
        : QByteArray("<protNFe versao=\"4.00\"><infProt><tpAmb>") + ambiente + "</tpAmb><chNFe>" + chave.toLatin1()
            + "</chNFe><cStat>" + status + "</cStat><xMotivo>" + motivo + "</xMotivo></infProt></protNFe>";
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                      "<NFe><infNFe><ide><nNF>")
        + chave.mid(25, 9).toLatin1() + "</nNF><dhEmi>" + emissao + "T10:00:00-03:00</dhEmi></ide></infNFe></NFe>"
        + protocolo + "</nfeProc>";
}

QString chave(int numero, const char* modelo = "55")
{
    // State 53, December 2026, the issuer, model, series 1, the number, normal emission, code and digit.
    return QStringLiteral("532612") + kCnpj + QString::fromLatin1(modelo) + QStringLiteral("001")
        + QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QStringLiteral("1000000010");
}

class EntregaContador : public email::teste::EmailTeste {
protected:
    void SetUp() override
    {
        EmailTeste::SetUp();
        if (HasFatalFailure())
            return;
        raiz = sessao().sPastaSistema;
        pastas = { raiz + QStringLiteral("nfe/"), raiz + QStringLiteral("nfce/"), raiz + QStringLiteral("nfse/"),
            raiz + QStringLiteral("Enviados/") };
        for (const QString& p : { pastas.nfe, pastas.nfce, pastas.nfse })
            QDir().mkpath(p);
        periodo = { QDate(2026, 12, 1), QDate(2026, 12, 10), kHoje, kCnpj };
    }
    void escrever(const QString& pasta, const QString& nome, const QByteArray& dados)
    {
        QFile f(pasta + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }
    // The names inside a zip, as Python's zipfile reads them.
    static QStringList conteudo(const QString& zip)
    {
        QProcess p;
        p.start(QStringLiteral("python3"),
            { QStringLiteral("-c"),
                QStringLiteral("import sys,zipfile;print('\\n'.join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))"),
                zip });
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The NF-e of the period: 1 authorised and later cancelled, 2 on the last day, 3 the day after, 4
    // without a protocol, 5 authorised in production; a cancellation event of an NF-e outside the period.
    void notasDoPeriodo()
    {
        escrever(pastas.nfe, chave(1) + QStringLiteral("-nfe.xml"), nota(chave(1), "2026-12-02", "100"));
        escrever(pastas.nfe, chave(1) + QStringLiteral("-caneve.xml"), "<procEventoNFe/>");
        escrever(pastas.nfe, chave(2) + QStringLiteral("-nfe.xml"), nota(chave(2), "2026-12-10", "100"));
        escrever(pastas.nfe, chave(3) + QStringLiteral("-nfe.xml"), nota(chave(3), "2026-12-11", "100"));
        escrever(pastas.nfe, chave(4) + QStringLiteral("-nfe.xml"), nota(chave(4), "2026-12-05", ""));
        escrever(pastas.nfe, chave(5) + QStringLiteral("-nfe.xml"), nota(chave(5), "2026-12-05", "100", "1"));
        escrever(pastas.nfe, chave(9) + QStringLiteral("-caneve.xml"), "<procEventoNFe/>");
    }

    QString raiz;
    PastasEntrega pastas;
    PeriodoEntrega periodo;
};

TEST_F(EntregaContador, ArquivoDasNFeDoPeriodo)
{
    notasDoPeriodo();
    const ArquivoDoTipo nfe = Compacta_XMLs(TipoXmlEntrega::NFe, pastas, periodo);
    EXPECT_EQ(nfe.quantidade, 3);
    EXPECT_EQ(
        nfe.caminho, pastas.nfe + kCnpj + QStringLiteral("_NFe_Dia_01_Mes_12_Ano_2026_Ate_Dia_10_Mes_12_Ano_2026.zip"));
    EXPECT_EQ(conteudo(nfe.caminho),
        (QStringList {
            chave(1) + "-caneve.xml", chave(1) + "-nfe.xml", chave(2) + "-nfe.xml", chave(5) + "-nfe.xml" }));
    // No NFC-e in the period: no archive at all.
    EXPECT_TRUE(Compacta_XMLs(TipoXmlEntrega::NFCe, pastas, periodo).caminho.isEmpty());
}

// Only the NF-e had documents: the package is "_NFe" alone, in the NF-e folder; its copy stays in
// "Enviados" and the run's archives are gone; the package reached the SMTP peer.
TEST_F(EntregaContador, PacoteChegaAoContadorEArquivosDaRodadaSaem)
{
    notasDoPeriodo();
    // "Usa TLS/SSL?" unchecked: the server's STARTTLS protects the login.
    ServidorSmtpTeste& peer = iniciarPeer({ ServidorSmtpTeste::Modo::Starttls });
    gravarConta(1, email::teste::u("smtp.empresa.test"), peer.porta(), email::teste::u("0"),
        QStringLiteral("remetente@empresa.test"), QString::fromUtf8("s3nh@ SMTP ç"));
    // An older archive of today that this run did not make stays.
    escrever(pastas.nfe, QStringLiteral("outro.zip"), "x");
    mensagens().responder({ RespOK, RespOK, RespOK });
    ASSERT_TRUE(Entrega_XMLs_Contador(
        { 0, QStringLiteral("contador@escritorio.test"), QStringLiteral("1"), QStringLiteral("LOJA TESTE") }, pastas,
        periodo));
    ASSERT_GE(mensagens().registros().size(), 3);
    EXPECT_EQ(mensagens().registros()[0].texto,
        QStringLiteral("Qtde. de NFC-e (Cupom Eletrônico) emitida: 0|Qtde. de NF-E (NF grande papel A4) emitida: 3|"
                       "Qtde. de NFS-e (Nota de Serviços) emitida: 0"));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("E-mail enviado com sucesso."));
    const QList<ServidorSmtpTeste::MensagemRecebida> recebidas = peer.mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    const QJsonArray anexos = recebidas.first().lida.value(QStringLiteral("anexos")).toArray();
    ASSERT_EQ(anexos.size(), 1);
    EXPECT_EQ(anexos.first().toObject().value(QStringLiteral("nome")).toString(),
        kCnpj + QStringLiteral("_NFe_Dia_01_Mes_12_Ano_2026_Ate_Dia_10_Mes_12_Ano_2026E.zip"));
    EXPECT_EQ(QDir(pastas.nfe).entryList({ QStringLiteral("*.zip") }), QStringList { "outro.zip" });
    EXPECT_EQ(QDir(pastas.enviados).entryList({ QStringLiteral("*.zip") }),
        QStringList { "NF_Dia_01_Mes_12_Ano_2026_Ate_Dia_10_Mes_12_Ano_2026.zip" });
}

TEST_F(EntregaContador, SemNotasDoTipoEscolhidoOFormularioFica)
{
    notasDoPeriodo();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Entrega_XMLs_Contador(
        { 2, QStringLiteral("c@t.test"), QStringLiteral("1"), QStringLiteral("LOJA") }, pastas, periodo));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Não há notas no período selecionado para envio."));
}

TEST_F(EntregaContador, DanfesSoDasAutorizadasDoAmbienteEPeriodo)
{
    notasDoPeriodo();
    escrever(pastas.nfe, QStringLiteral("curto-nfe.xml"), nota(chave(6), "2026-12-05", "100"));
    escrever(
        pastas.nfe, chave(7) + QStringLiteral("-nfe.xml"), nota(chave(7), "2026-12-05", "110", "2", "Uso Denegado"));
    QStringList impressas;
    const QStringList chaves = Imprime_DANFEs_Periodo(pastas, periodo, QStringLiteral("2"),
        [&](const QString& xml) { impressas << xml.mid(xml.indexOf(QLatin1String("<chNFe>")) + 7, 44); });
    EXPECT_EQ(chaves, (QStringList { chave(1), chave(2) }));
    EXPECT_EQ(impressas, chaves);
    // Every candidate went into the period's archive, left in the folder.
    EXPECT_EQ(
        conteudo(pastas.nfe + kCnpj + QStringLiteral("_NFe_Dia_01_Mes_12_Ano_2026_Ate_Dia_10_Mes_12_Ano_2026.zip"))
            .size(),
        9);
}

} // namespace
} // namespace pellurix::nfe
