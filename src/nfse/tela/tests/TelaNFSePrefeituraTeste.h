#pragma once

// The NFS-e screen's model on the fixture database, a DF branch and a document of 200,00 ready to send
// to the municipality double; the window's seams record what they were asked.
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/provedor/ProvedorNFSe.h"
#include "nfse/NFSe.h"
#include "nfse/tela/EnvioTelaNFSe.h"
#include "nfse/tela/TelaNFSeModelo.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/ini/ArquivoIni.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/nfse/PrefeituraTeste.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace pellurix::nfse {

using ::pellurix::teste::d;
using ::pellurix::teste::PrefeituraTeste;
using ::pellurix::teste::t;
using ::pellurix::teste::valorSql;
using PassoEnvio = PrefeituraTeste::Passo;
using TipoEnvio = PrefeituraTeste::Tipo;

// The services table pointing at the municipality double, in the test's folder.
inline const QString kServicosNFSeTeste = QStringLiteral("servicos_nfse.ini");

class EnvioTelaNFSeTest : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
        prepararBanco();
        const dfe::teste::CertificadosTeste& c = dfe::teste::CertificadosTeste::instancia();
        prefeitura = std::make_unique<PrefeituraTeste>(c.arquivo(QStringLiteral("servidor.pem")),
            c.arquivo(QStringLiteral("servidor.key")), c.arquivo(QStringLiteral("ca.pem")));
        ASSERT_TRUE(prefeitura->escutando());
        ASSERT_TRUE(QDir().mkpath(Pasta_Certificados()));
        ASSERT_TRUE(QFile::copy(c.arquivo(QStringLiteral("empresa.pfx")),
            QDir(Pasta_Certificados()).filePath(QStringLiteral("empresa.pfx"))));
        confiarNaCA();
        const QString servicos = pasta(kServicosNFSeTeste);
        QFile arquivo(servicos);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(prefeitura->servicosIni().toUtf8());
        arquivo.close();
        definirArquivoServicosNFSe(servicos);

        janela.espera = [this](const QString& texto, bool, const QString&) { esperas << texto; };
        janela.abaServicoVisivel = [this] { return abaServico; };
        janela.mostrarAba = [this](AbaTelaNFSe aba) { abaServico = aba == AbaTelaNFSe::Servico; };
        janela.perguntarEnvio = [this] { return enviarAgora; };
        janela.imprimir = [this](int chave) { impressas << chave; };
        janela.exibirLog = [this](bool falha) { logsExibidos << falha; };
        // The installation's schemas, as a new installation gets them: every request is checked before it leaves.
        ASSERT_TRUE(dfe::teste::instalarEsquemasNFSe(pasta(QStringLiteral("Schemas"))));
    }
    void TearDown() override
    {
        definirArquivoServicosNFSe({});
        plataforma::fixarRelogio(QDateTime());
        BancoTeste::TearDown();
    }

    // The branch's NFS-e settings, the two takers and the CNAE, on the database connected.
    void prepararBanco()
    {
        for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, QString>> {
                 { "NFSE_REGIME", QStringLiteral("0") }, { "NFSE_SERIE", QStringLiteral("8") },
                 { "NFSE_AMBIENTE", QStringLiteral("1") }, { "OS-CNAE", QStringLiteral("6201-5/01") },
                 { "OS-RAMO_SERVICO", QStringLiteral("14.01") }, { "NFSE_COD_TRIB_MUN", QStringLiteral("140100") },
                 { "NFSE_ALIQ", QStringLiteral("5") }, { "NFE_JA_CONVERTEU_INF_COMP", QStringLiteral("S") },
                 { "Nota_Fiscal_Eletronica_Senha_Certificado", QLatin1String(dfe::teste::CertificadosTeste::kSenha) } })
            ASSERT_TRUE(ConfigGrava_Filial(QString::fromLatin1(chave), valor, QString(), QStringLiteral("1")));
        executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, PESSOA, NOME, CGC_CPF, CEP, CODIGO_CIDADE, "
                      "CIDADE, ESTADO, BAIRRO, ENDERECO, NUMERO, ISS_RETIDO) VALUES (901, 1, 'F', 'MARIA PESSOA', "
                      "'529.982.247-25', '70000000', 5300108, 'BRASILIA', 'DF', 'ASA NORTE', 'QUADRA 1', '10', "
                      "'N')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, PESSOA, NOME, CGC_CPF, CEP, CODIGO_CIDADE, CIDADE, "
            "ESTADO, BAIRRO, ENDERECO, NUMERO, ISS_RETIDO) VALUES (902, 1, 'J', 'EMPRESA TOMADORA', "
            "'11.444.777/0001-61', '70000000', 5300108, 'BRASILIA', 'DF', 'ASA SUL', 'QUADRA 2', '20', 'N')",
            "INSERT INTO CNAE (CNAE, ITEM_SERV, ITEM_SERV_DESC, COD_TRIB_MUN) VALUES (6201501, '14.01', "
            "'MANUTENCAO', '140100')" });
    }
    // The CA trusted for the municipality's certificate, in the connection settings (rewritten by a connection to
    // another database).
    void confiarNaCA(const QString& ca = dfe::teste::CertificadosTeste::instancia().arquivo(QStringLiteral("ca.pem")))
    {
        ASSERT_TRUE(Grava_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), kChaveArquivoCAsFiscal, ca));
    }

    // A service of 200,00 for the client 901, on the payments tab. The screen's time-out is the branch's
    // NFSE_TIMEOUT (every recalculation reloads it), 30 s here.
    void preparaDocumento()
    {
        ASSERT_TRUE(tela.Verifica_UF_Emitente());
        ASSERT_TRUE(tela.Verifica_Configuracao_Abertura());
        ASSERT_TRUE(tela.Prepara_Nova_NFSe());
        ASSERT_TRUE(tela.Sai_CPF_CNPJ_Tomador(QStringLiteral("529.982.247-25")));
        tela.documento().descricao = QStringLiteral("Manutencao mensal");
        tela.documento().valores.valorServicos = d("200");
        tela.Calcula_Totais();
    }
    static QString nfse(const char* coluna, int chave)
    {
        return valorSql(
            QStringLiteral("SELECT %1 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ?").arg(QLatin1String(coluna)),
            { chave });
    }
    static int ultimaChave()
    {
        return valorSql(QStringLiteral("SELECT COALESCE(MAX(CHAVE_TABELA_T1C1), 0) FROM VEN_NFS_T1")).toInt();
    }
    int emissoes() const { return int(prefeitura->chamadas().filter(QStringLiteral("RecepcionarLoteRps")).size()); }

    std::unique_ptr<PrefeituraTeste> prefeitura;
    TelaNFSeModelo tela;
    JanelaEnvioNFSe janela;
    QStringList esperas;
    QList<int> impressas;
    QList<bool> logsExibidos; // each showing of the log panel: true with the failure banner
    bool abaServico = false;
    bool enviarAgora = true;
};

} // namespace pellurix::nfse
