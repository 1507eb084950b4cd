// "Gravar - F12" on several workstations at once against one server and the municipality double: every document
// gets an RPS number of its own and its own NFS-e.
#include "nfse/tela/tests/TelaNFSePrefeituraTeste.h"
#include "testsupport/EstacoesServidor.h"
#include "testsupport/OutraEstacao.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace pellurix::nfse {
namespace {

constexpr int kEstacoesEnvio = 4;
constexpr int kDocumentosPorEstacao = 20;

// What the workstations take from the starting test's folder: its municipality's CA and the firm's certificate.
const QString kCA = QStringLiteral("ca.pem");
const QString kCertificadoEmpresa = QStringLiteral("empresa.pfx");

class EnvioTelaNFSeServidor : public EstacoesServidor<EnvioTelaNFSeTest> {
protected:
    // The number of distinct values of `expressao` among the authorised documents.
    static int distintosAutorizados(const char* expressao)
    {
        return valorSql(QStringLiteral("SELECT COUNT(DISTINCT %1) FROM VEN_NFS_T1 WHERE STATUS_T1C44 = 'A'")
                            .arg(QLatin1String(expressao)))
            .toInt();
    }
};

// Four workstations each save and send twenty services of 200,00 for one taker: eighty documents, eighty RPS
// numbers, eighty NFS-e at the municipality, each stored on the document that asked for it.
TEST_F(EnvioTelaNFSeServidor, QuatroEstacoesUmRpsEUmaNotaPorDocumento)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    ASSERT_FALSE(HasFailure());
    prepararBanco();
    ASSERT_FALSE(HasFailure());
    const dfe::teste::CertificadosTeste& certificados = dfe::teste::CertificadosTeste::instancia();
    for (const QString& arquivo : { kCA, kCertificadoEmpresa })
        ASSERT_TRUE(QFile::copy(certificados.arquivo(arquivo), pasta(arquivo)));
    // Each workstation process has an installation key of its own: the certificate's password as an older version
    // stored it, in the clear, reads the same on all of them.
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE CONFIG SET CONTEUDO = '%1' WHERE SECAO_CAMPO = "
                                                     "'NOTA_FISCAL_ELETRONICA_SENHA_CERTIFICADO'")
                                          .arg(QLatin1String(dfe::teste::CertificadosTeste::kSenha)),
        QStringLiteral("teste")));

    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < kEstacoesEnvio; ++i) {
        estacoes.push_back(estacao(QStringLiteral("DISABLED_Estacao"), pasta(QStringLiteral("saida%1.txt").arg(i)),
            largada, kDocumentosPorEstacao));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    largar(largada);
    for (std::size_t i = 0; i < estacoes.size(); ++i) {
        EXPECT_TRUE(estacoes[i]->waitForFinished(300000)) << "a workstation did not finish";
        EXPECT_EQ(estacoes[i]->exitCode(), 0);
        EXPECT_EQ(::pellurix::teste::lerResposta(pasta(QStringLiteral("saida%1.txt").arg(i))),
            QString(kDocumentosPorEstacao, QLatin1Char('A')))
            << "workstation " << i;
    }
    ASSERT_TRUE(prefeitura->erros().isEmpty()) << prefeitura->erros().join(QLatin1Char('\n')).toStdString();

    constexpr int total = kEstacoesEnvio * kDocumentosPorEstacao;
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM VEN_NFS_T1 WHERE STATUS_T1C44 = 'A'")).toInt(), total);
    EXPECT_EQ(distintosAutorizados("NR_RPS_T1C3"), total) << "two documents were given one RPS number";
    EXPECT_EQ(distintosAutorizados("NR_NF_T1C5"), total) << "two documents hold one NFS-e";
    const auto autorizados = prefeitura->rpsAutorizados();
    EXPECT_EQ(autorizados.size(), total);
    for (const auto& [rps, numero] : autorizados)
        EXPECT_EQ(valorSql(QStringLiteral("SELECT NR_NF_T1C5 FROM VEN_NFS_T1 WHERE STATUS_T1C44 = 'A' AND "
                                          "NR_RPS_T1C3 = ?"),
                      { rps.toInt() }),
            numero)
            << "RPS " << rps.toStdString();
    F_DadosCad()->fechar();
}

// One workstation of the test above, which starts it; disabled, so the suite never runs it on its own. It sends
// through the starting test's municipality double and writes "A" for each document authorised, "N" otherwise.
TEST_F(EnvioTelaNFSeServidor, DISABLED_Estacao)
{
    ASSERT_TRUE(conectarComoEstacao([this] {
        // The starting test's municipality, its CA and the firm's certificate it issued.
        const QDir inicial = QFileInfo(qEnvironmentVariable(kLargada)).dir();
        confiarNaCA(inicial.filePath(kCA));
        const QString certificado = QDir(Pasta_Certificados()).filePath(kCertificadoEmpresa);
        QFile::remove(certificado);
        ASSERT_TRUE(QFile::copy(inicial.filePath(kCertificadoEmpresa), certificado));
        definirArquivoServicosNFSe(inicial.filePath(kServicosNFSeTeste));
    })) << "só roda como estação do teste de várias estações";
    QString desfechos;
    // A municipality out of reach is no outcome of this test: the user gives up instead of waiting for ever.
    janela.cancelado = [this] { return !esperas.filter(QStringLiteral("TimeOut")).isEmpty(); };
    for (int i = qEnvironmentVariable(kQuantos).toInt(); i > 0; --i) {
        preparaDocumento();
        EnvioTelaNFSe envio(tela, janela);
        desfechos += envio.Enviar(false) ? QLatin1Char('A') : QLatin1Char('N');
    }
    QFile saida(qEnvironmentVariable(kSaida));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    saida.write(desfechos.toLatin1());
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
}

// Ten documents saved for a later send; four workstations each load all ten and press "Gravar/Enviar" on each at once.
// Every document is sent from one workstation only: ten NFS-e at the municipality, each stored on its document, every
// RPS taken kept by a document, and the others told in words (no database text in any box).
TEST_F(EnvioTelaNFSeServidor, QuatroEstacoesEnviamOsMesmosDocumentos)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    ASSERT_FALSE(HasFailure());
    prepararBanco();
    ASSERT_FALSE(HasFailure());
    const dfe::teste::CertificadosTeste& certificados = dfe::teste::CertificadosTeste::instancia();
    for (const QString& arquivo : { kCA, kCertificadoEmpresa })
        ASSERT_TRUE(QFile::copy(certificados.arquivo(arquivo), pasta(arquivo)));
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE CONFIG SET CONTEUDO = '%1' WHERE SECAO_CAMPO = "
                                                     "'NOTA_FISCAL_ELETRONICA_SENHA_CERTIFICADO'")
                                          .arg(QLatin1String(dfe::teste::CertificadosTeste::kSenha)),
        QStringLiteral("teste")));
    constexpr int documentos = 10;
    enviarAgora = false;
    for (int i = 0; i < documentos; ++i) {
        preparaDocumento();
        mensagens().responder(RespOK); // "NFS-e gravada para envio posterior."
        EnvioTelaNFSe(tela, janela).Enviar(false);
    }
    ASSERT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM VEN_NFS_T1 WHERE STATUS_T1C44 = 'P'")).toInt(), documentos);

    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < kEstacoesEnvio; ++i) {
        estacoes.push_back(estacao(QStringLiteral("DISABLED_EstacaoReenvia"),
            pasta(QStringLiteral("saida%1.txt").arg(i)), largada, documentos));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    largar(largada);
    for (std::size_t i = 0; i < estacoes.size(); ++i) {
        EXPECT_TRUE(estacoes[i]->waitForFinished(300000)) << "a workstation did not finish";
        EXPECT_EQ(estacoes[i]->exitCode(), 0);
        const QString saida = ::pellurix::teste::lerResposta(pasta(QStringLiteral("saida%1.txt").arg(i)));
        EXPECT_EQ(saida.section(QLatin1Char('\n'), 1), QString()) << "workstation " << i << ": " << saida.toStdString();
    }
    ASSERT_TRUE(prefeitura->erros().isEmpty()) << prefeitura->erros().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(prefeitura->rpsAutorizados().size(), documentos) << "one NFS-e per document at the municipality";
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM VEN_NFS_T1 WHERE STATUS_T1C44 = 'A'")).toInt(), documentos);
    EXPECT_EQ(distintosAutorizados("NR_RPS_T1C3"), documentos);
    EXPECT_EQ(NFSe::getNrRPS(QStringLiteral("1"), false) - 1,
        valorSql(QStringLiteral("SELECT MAX(NR_RPS_T1C3) FROM VEN_NFS_T1")).toInt())
        << "an RPS was taken that no document keeps";
    for (const auto& [rps, numero] : prefeitura->rpsAutorizados())
        EXPECT_EQ(valorSql(QStringLiteral("SELECT NR_NF_T1C5 FROM VEN_NFS_T1 WHERE NR_RPS_T1C3 = ?"), { rps.toInt() }),
            numero)
            << "RPS " << rps.toStdString();
    F_DadosCad()->fechar();
}

// One workstation of the test above: every pending document loaded on the screen and sent ("Enviar" in the manager),
// in order. It writes "A" or "N" per document, then, a line each, every box that showed the database's own text.
TEST_F(EnvioTelaNFSeServidor, DISABLED_EstacaoReenvia)
{
    ASSERT_TRUE(conectarComoEstacao([this] {
        const QDir inicial = QFileInfo(qEnvironmentVariable(kLargada)).dir();
        confiarNaCA(inicial.filePath(kCA));
        const QString certificado = QDir(Pasta_Certificados()).filePath(kCertificadoEmpresa);
        QFile::remove(certificado);
        ASSERT_TRUE(QFile::copy(inicial.filePath(kCertificadoEmpresa), certificado));
        definirArquivoServicosNFSe(inicial.filePath(kServicosNFSeTeste));
    })) << "só roda como estação do teste de várias estações";
    janela.cancelado = [this] { return !esperas.filter(QStringLiteral("TimeOut")).isEmpty(); };
    // Which boxes each workstation meets depends on the others: the refusals are read below, every one answered.
    trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
    QList<int> chaves;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CHAVE_TABELA_T1C1 FROM VEN_NFS_T1 ORDER BY 1"));
    while (q.next())
        chaves << q.value(0).toInt();
    QString desfechos;
    ASSERT_TRUE(tela.Verifica_UF_Emitente());
    for (const int chave : chaves) {
        tela.Prepara_Nova_NFSe();
        tela.Carrega_NFSe(chave);
        desfechos += EnvioTelaNFSe(tela, janela).Grava_Envia_NFSe(1, true) ? QLatin1Char('A') : QLatin1Char('N');
    }
    QStringList cru;
    for (const auto& r : mensagens().registros()) {
        for (const char* texto : { "deadlock", "update conflicts", "erased record", "lock conflict" })
            if (r.texto.contains(QLatin1String(texto), Qt::CaseInsensitive))
                cru << r.titulo + QStringLiteral(": ") + r.texto;
    }
    QFile saida(qEnvironmentVariable(kSaida));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    saida.write((desfechos + QLatin1Char('\n') + cru.join(QLatin1Char('\n'))).toUtf8());
}

} // namespace
} // namespace pellurix::nfse
