#include "EmissaoTeste.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "nfce/InstalacaoNFCe.h"
#include "platform/Relogio.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "sales/consultation/ConsultaVendas.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/ini/ArquivoIni.h"
#include "testsupport/EstacoesServidor.h"
#include "testsupport/sefaz/ProcessoSefazTeste.h"

#include <QDir>
#include <QFile>

namespace pellurix::teste {
namespace {

constexpr auto kCertificados = "PELLURIX_NFCE_CERTIFICADOS";
constexpr auto kTabela = "PELLURIX_NFCE_TABELA";

// Two workstations of one shop on a Firebird server of the test's own, issuing NFC-e to one tax authority: the
// double as a program of its own, which both reach. This test program is the first workstation; the second is
// the program run again, one disabled case.
class NFCeDuasEstacoes : public EstacoesServidor<EmissaoTeste> {
protected:
    // The database the fixture prepared (the branch's NFC-e settings, the order ready for a note) served by the
    // test's own server, and this workstation connected to it.
    void levarBancoAoServidor()
    {
        ASSERT_TRUE(servidor.iniciar()) << servidor.erro().toStdString();
        F_DadosCad()->fechar();
        arquivo = pasta(QStringLiteral("SERVIDOR.FDB"));
        ASSERT_TRUE(QFile::copy(caminhoBanco(), arquivo));
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        conectar(servidor.endereco(arquivo), servidor.senha());
        // Workstations of one shop share the installation's key file; each test process has a key of its own, so the
        // certificate's password is left as an older installation stored it, readable by both.
        ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE CONFIG SET CONTEUDO = '%1' WHERE UPPER(SECAO_CAMPO) = "
                                                         "'NOTA_FISCAL_ELETRONICA_SENHA_CERTIFICADO'")
                                              .arg(QLatin1String(dfe::teste::CertificadosTeste::kSenha)),
            QStringLiteral("teste")));
    }

    // This workstation signs with the certificate the authority's CA issued, trusts that CA and sends to its
    // services table.
    void apontarParaAutoridade(const QString& pastaCertificados, const QString& tabela)
    {
        const dfe::teste::CertificadosTeste certificados(pastaCertificados);
        const QString pfx = QDir(Pasta_Certificados()).filePath(QStringLiteral("empresa.pfx"));
        QFile::remove(pfx);
        ASSERT_TRUE(QFile::copy(certificados.arquivo(QStringLiteral("empresa.pfx")), pfx));
        ASSERT_TRUE(Grava_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), kChaveArquivoCAsFiscal,
            certificados.arquivo(QStringLiteral("ca.pem"))));
        definirAmbienteWebServicesNFe({ tabela });
    }

    static int notasDoPedido(int chavePedido, const char* condicao)
    {
        return Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC P JOIN VEN_BASIC N ON N.ORIGEM_DOC = "
                                                 "P.NR_PED_ORC_OS AND N.TIPO_DOC = 'NFC' JOIN VEN_NF VN ON "
                                                 "VN.CHAVE_TABELA = N.CHAVE_TABELA WHERE P.CHAVE_TABELA = ? ")
                + QLatin1String(condicao),
            { chavePedido })
            .toInt();
    }
};

// Workstation A has the order consultation open, the order shown unissued; workstation B issues its NFC-e; A,
// without refreshing, presses "Validar NFC-e" on the row it shows: refused naming B's note, nothing sent.
TEST_F(NFCeDuasEstacoes, ConsultaDesatualizadaNaoEmiteSegundaNFCe)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    levarBancoAoServidor();
    ASSERT_FALSE(HasFailure());
    const QString pastaCertificados = pasta(QStringLiteral("certificados_autoridade"));
    const QString tabela = pasta(QStringLiteral("servicos_autoridade.ini"));
    ProcessoSefazTeste autoridade;
    ASSERT_EQ(autoridade
                  .iniciar(QStringLiteral(PELLURIX_SEFAZ_TESTE), pastaCertificados, dfe::teste::pastaEsquemas(), tabela,
                      QStringLiteral("SP"), plataforma::agora())
                  .toStdString(),
        "");
    apontarParaAutoridade(pastaCertificados, tabela);
    ASSERT_FALSE(HasFailure());

    // A: the list as it was loaded.
    FiltroConsultaVendas filtro;
    filtro.todosPeriodos = true;
    LinhaConsultaVenda vista;
    for (const LinhaConsultaVenda& l : Consulta_Local(filtro))
        if (l.chave == pedido)
            vista = l;
    ASSERT_EQ(vista.chave, pedido);
    ASSERT_TRUE(vista.statusNF.isEmpty());
    ASSERT_TRUE(vista.vinculoDoc().isEmpty());

    // B issues the sale's note.
    qputenv(kCertificados, pastaCertificados.toUtf8());
    qputenv(kTabela, tabela.toUtf8());
    const QString saida = pasta(QStringLiteral("estacaoB.txt"));
    auto b = estacao(QStringLiteral("DISABLED_EstacaoEmiteNFCe"), saida, {}, pedido);
    ASSERT_TRUE(b->waitForStarted(10000));
    ASSERT_TRUE(b->waitForFinished(240000)) << "workstation B did not finish";
    ASSERT_EQ(b->exitCode(), 0);
    QFile resultado(saida);
    ASSERT_TRUE(resultado.open(QIODevice::ReadOnly));
    ASSERT_EQ(resultado.readAll().trimmed().toStdString(), "emitida");
    ASSERT_EQ(notasDoPedido(pedido, "AND VN.STATUS_NF = '100'"), 1);
    const QString vinculoB
        = Consulta_Valor_SQL(QStringLiteral("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido })
              .toString()
              .trimmed();
    ASSERT_EQ(vinculoB, QStringLiteral("NFC01-1500"));

    // A, on its stale row.
    mensagens().responder(RespOK);
    QStringList andamento;
    Valida_NFCe_Pedido(vista, andamento);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Esta venda já tem a NFC-e número 1500 (status 100)")))
        << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(notasDoPedido(pedido, ""), 1) << "a second NFC document was cloned";
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido })
                  .toString()
                  .trimmed(),
        vinculoB);
    const QStringList servidas = autoridade.linhas();
    EXPECT_EQ(servidas.filter(QStringLiteral("Autorizacao")).size(), 1)
        << servidas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(servidas.filter(QStringLiteral("ERRO")).isEmpty()) << servidas.join(QLatin1Char('\n')).toStdString();
    F_DadosCad()->fechar();
}

TEST_F(NFCeDuasEstacoes, DISABLED_EstacaoEmiteNFCe)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas estações";
    apontarParaAutoridade(qEnvironmentVariable(kCertificados), qEnvironmentVariable(kTabela));
    ASSERT_FALSE(HasFailure());
    QStringList andamento;
    const bool emitida = Emite_NFCe_Pedido(qEnvironmentVariableIntValue(kQuantos), 0, 0, andamento);
    QFile saida(qEnvironmentVariable(kSaida));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    saida.write(emitida ? "emitida\n" : ("não emitida\n" + andamento.join(QLatin1Char('\n')).toUtf8()));
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix::teste
