#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/provedor/ProvedorNFSe.h"
#include "email/DfxMailSmtp.h"
#include "nfse/CaixaDaNFSe.h"
#include "nfse/tests/NFSeTeste.h"
#include "platform/Relogio.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/ini/ArquivoIni.h"
#include "testsupport/nfse/PrefeituraTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pellurix::nfse::teste {
namespace {

using dfe::nfse::TDfxNFSeX;
using ::pellurix::teste::PrefeituraTeste;
using ::pellurix::teste::t;
using ::pellurix::teste::valorSql;
using Passo = PrefeituraTeste::Passo;
using Tipo = PrefeituraTeste::Tipo;

// Branch 1 emitting against the municipality double: the firm's certificate in the store, the test CA
// trusted, Brasília's services pointed at the double.
class RetornoNFSe : public NFSeBancoTeste {
protected:
    void SetUp() override
    {
        NFSeBancoTeste::SetUp();
        const dfe::teste::CertificadosTeste& c = dfe::teste::CertificadosTeste::instancia();
        prefeitura = std::make_unique<PrefeituraTeste>(c.arquivo(QStringLiteral("servidor.pem")),
            c.arquivo(QStringLiteral("servidor.key")), c.arquivo(QStringLiteral("ca.pem")));
        ASSERT_TRUE(prefeitura->escutando());
        ASSERT_TRUE(dfe::teste::instalarEsquemasNFSe(pasta(QStringLiteral("Schemas"))));
        ASSERT_TRUE(QDir().mkpath(Pasta_Certificados()));
        ASSERT_TRUE(QFile::copy(c.arquivo(QStringLiteral("empresa.pfx")),
            QDir(Pasta_Certificados()).filePath(QStringLiteral("empresa.pfx"))));
        configurarNFSe(
            "Nota_Fiscal_Eletronica_Senha_Certificado", QLatin1String(dfe::teste::CertificadosTeste::kSenha));
        ASSERT_TRUE(Grava_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), kChaveArquivoCAsFiscal,
            c.arquivo(QStringLiteral("ca.pem"))));
        const QString servicos = pasta(QStringLiteral("servicos_nfse.ini"));
        QFile arquivo(servicos);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(prefeitura->servicosIni().toUtf8());
        arquivo.close();
        definirArquivoServicosNFSe(servicos);
    }
    void TearDown() override
    {
        definirArquivoServicosNFSe({});
        NFSeBancoTeste::TearDown();
    }

    // A component prepared as the screen prepares it for every operation.
    std::unique_ptr<TDfxNFSeX> componente()
    {
        auto c = std::make_unique<TDfxNFSeX>();
        (void)NFSe::Configura_Componente(*c, nullptr, QStringLiteral("11.222.333/0001-81"), true, QStringLiteral("1"));
        return c;
    }

    struct Emissao {
        bool gravado = false;
        QString codigo;
        TelaRetornoNFSe tela;
    };
    Emissao emitir(int chave)
    {
        auto c = componente();
        RegistroNFSe tela;
        NFSe::AlimentarNFSe(c.get(), chave, &tela);
        c->Emitir(QStringLiteral("1"), dfe::nfse::meAutomatico, false);
        Emissao e;
        e.tela.numeroRps = tela.numeroRps;
        e.gravado = NFSe::Trata_Retorno(*c, chave, QStringLiteral("EMISSAO"), e.codigo, &e.tela);
        return e;
    }
    bool cancelar(int chave, QString& codigo)
    {
        auto c = componente();
        NFSe::Cancela_NFSe(c.get(), 2, campo("NR_NF_T1C5", chave).toLongLong());
        return NFSe::Trata_Retorno(*c, chave, QStringLiteral("CANCELAMENTO"), codigo);
    }
    static QString campo(const char* coluna, int chave)
    {
        return valorSql(
            QStringLiteral("SELECT %1 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ?").arg(QLatin1String(coluna)),
            { chave });
    }
    static QString cabecalho(const char* coluna, int chave)
    {
        return valorSql(
            QStringLiteral("SELECT %1 FROM VEN_BASIC WHERE CHAVE_TABELA = ?").arg(QLatin1String(coluna)), { chave });
    }

    std::unique_ptr<PrefeituraTeste> prefeitura;
};

// Authorised: the record, the header paid in the register's shift, the saved file named, the generator
// at the number used; the same RPS sent again is refused with E010, which asks for another number.
TEST_F(RetornoNFSe, AutorizadaERecusadaPorNumeroUsado)
{
    const int chave = gravarNFSe(registroNFSeExemplo());
    const Emissao e = emitir(chave);
    ASSERT_TRUE(prefeitura->erros().isEmpty()) << prefeitura->erros().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(e.gravado);
    EXPECT_EQ(e.codigo, QString());
    const QString numero = prefeitura->nfseDoRps(QStringLiteral("1"));
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(campo("STATUS_T1C44 || SUCESSO_T1C49 || NR_RPS_T1C3", chave), QStringLiteral("AS1"));
    EXPECT_EQ(campo("NR_NF_T1C5", chave), numero);
    EXPECT_EQ(campo("RET_LOG_T1C50", chave), QStringLiteral("NFS-e Autorizada com Sucesso."));
    EXPECT_FALSE(campo("PROTOCOLO_T1C47", chave).isEmpty());
    EXPECT_FALSE(campo("COD_VERIFICACAO_T1C48", chave).isEmpty());
    const QString arquivo = campo("CHAVE_T1C53", chave);
    EXPECT_EQ(arquivo.size(), 37);
    EXPECT_TRUE(
        QFileInfo::exists(componente()->Configuracoes().Arquivos.PathNFSe + arquivo + QStringLiteral("-nfse.xml")));
    EXPECT_EQ(cabecalho("NR_NF || STATUS || TURNO", chave), numero + QStringLiteral("Q01"));
    EXPECT_FALSE(cabecalho("DATA_QUITACAO", chave).isEmpty());
    EXPECT_EQ(NFSe::getNrRPS(QStringLiteral("1"), false), 2);
    EXPECT_EQ(e.tela.proximoRps, QStringLiteral("Prox: 2"));

    // Another document sent with the number already used: refused, pending, the number passed over.
    const int outra = gravarNFSe(registroNFSeExemplo());
    auto c = componente();
    RegistroNFSe tela;
    tela.numeroRps = QStringLiteral("1");
    NFSe::AlimentarNFSe(c.get(), outra, &tela);
    EXPECT_EQ(tela.numeroRps, QStringLiteral("2")); // 1 is authorised: the fill takes the next
    tela.numeroRps = QStringLiteral("1");
    c->Notas().Item(0).NFSe().IdentificacaoRps.Numero = QStringLiteral("1");
    c->Emitir(QStringLiteral("1"), dfe::nfse::meAutomatico, false);
    TelaRetornoNFSe retorno { QStringLiteral("1"), {} };
    QString codigo;
    ASSERT_TRUE(NFSe::Trata_Retorno(*c, outra, QStringLiteral("EMISSAO"), codigo, &retorno));
    EXPECT_EQ(codigo, QStringLiteral("E010"));
    EXPECT_EQ(retorno.numeroRps, QString());
    EXPECT_EQ(campo("STATUS_T1C44 || SUCESSO_T1C49", outra), QStringLiteral("PN"));
    // The number it was sent with stays with it, to be asked about before anything else.
    EXPECT_EQ(campo("COALESCE(NR_RPS_T1C3, 0)", outra), QStringLiteral("1"));
    EXPECT_TRUE(Consulta_Valor_SQL(
        QStringLiteral("SELECT RET_LOG_T1C50 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ?"), { outra })
                    .toString()
                    .startsWith(t(" \r\nErro(s):\r\nCódigo  : E010\r\nMensagem: RPS já informado")));
    EXPECT_EQ(cabecalho("STATUS", outra), QStringLiteral("F"));
}

// Errors that speak of a lost connection ask for a retry whatever other code came first.
TEST_F(RetornoNFSe, FalhaDeConexaoPedeNovaTentativa)
{
    const int chave = gravarNFSe(registroNFSeExemplo());
    prefeitura->roteirizar({ Passo { Tipo::Mensagem, QStringLiteral("E999"), t("Timeout na conexão com o banco") } });
    const Emissao e = emitir(chave);
    EXPECT_TRUE(e.gravado);
    EXPECT_EQ(e.codigo, QStringLiteral("TIMEOUT"));
    EXPECT_EQ(campo("STATUS_T1C44", chave), QStringLiteral("P"));
    // The number went on the document when its RPS was built: it is asked about before any other is given.
    EXPECT_EQ(campo("NR_RPS_T1C3", chave), QStringLiteral("1"));
    EXPECT_EQ(NFSe::getNrRPS(QStringLiteral("1"), false), 2);
}

// An authorisation answer whose note is of another RPS: the document stays pending with nothing of that note on it,
// and its log says what the municipality answered.
TEST_F(RetornoNFSe, AutorizacaoDeOutroRpsNadaGravaEFicaNoLog)
{
    const int chave = gravarNFSe(registroNFSeExemplo());
    prefeitura->roteirizar({ Passo { Tipo::NotaDeOutroRps } });
    const Emissao e = emitir(chave);
    EXPECT_FALSE(e.gravado && campo("STATUS_T1C44", chave) == QLatin1String("A"));
    EXPECT_EQ(campo("STATUS_T1C44", chave), QStringLiteral("P"));
    EXPECT_EQ(campo("COALESCE(NR_NF_T1C5, 0)", chave), QStringLiteral("0"));
    EXPECT_EQ(campo("COALESCE(COD_VERIFICACAO_T1C48, '')", chave), QString());
    EXPECT_EQ(campo("COALESCE(PROTOCOLO_T1C47, '')", chave), QString());
    EXPECT_TRUE(campo("RET_LOG_T1C50", chave).contains(QStringLiteral("777")))
        << campo("RET_LOG_T1C50", chave).toStdString();
    EXPECT_NE(cabecalho("STATUS", chave), QStringLiteral("Q"));
}

// An answer cut off half-way is no lost connection: the log says the municipality's answer could not be read, and no
// retry code is given (the RPS is consulted before anything else).
TEST_F(RetornoNFSe, RespostaIlegivelNaoEhFalhaDeConexao)
{
    const int chave = gravarNFSe(registroNFSeExemplo());
    prefeitura->roteirizar({ Passo { Tipo::Truncado } });
    const Emissao e = emitir(chave);
    EXPECT_EQ(e.codigo, QString());
    EXPECT_EQ(campo("STATUS_T1C44", chave), QStringLiteral("P"));
    const QString log = campo("RET_LOG_T1C50", chave);
    EXPECT_TRUE(log.contains(QStringLiteral("resposta da prefeitura não pôde ser lida"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Conexão"))) << log.toStdString();
}

// Cancelled only with the municipality's confirmation (or its word that it already was); a refused or
// unconfirmed cancellation keeps the note authorised.
TEST_F(RetornoNFSe, CancelamentoSoConfirmado)
{
    const int chave = gravarNFSe(registroNFSeExemplo());
    ASSERT_TRUE(emitir(chave).gravado);
    QString codigo;

    prefeitura->roteirizar({ Passo { Tipo::Mensagem, QStringLiteral("E100"), t("Pedido recusado") } });
    ASSERT_TRUE(cancelar(chave, codigo));
    EXPECT_EQ(campo("STATUS_T1C44 || SUCESSO_T1C49", chave), QStringLiteral("AN"));
    EXPECT_TRUE(campo("RET_LOG_T1C50", chave).startsWith(QStringLiteral("Retorno\r\n")));
    EXPECT_TRUE(campo("RET_LOG_T1C50", chave).contains(QStringLiteral("E100")));

    prefeitura->roteirizar({ Passo { Tipo::CancelamentoSemDataHora } });
    ASSERT_TRUE(cancelar(chave, codigo));
    EXPECT_EQ(campo("STATUS_T1C44", chave), QStringLiteral("A"));
    EXPECT_EQ(cabecalho("CANCELADO", chave), QStringLiteral("N"));

    ASSERT_TRUE(cancelar(chave, codigo));
    EXPECT_EQ(campo("STATUS_T1C44 || SUCESSO_T1C49", chave), QStringLiteral("CS"));
    EXPECT_EQ(campo("RET_LOG_T1C50", chave), QStringLiteral("NFS-e Cancelada com Sucesso."));
    EXPECT_FALSE(campo("DATA_HORA_CANC_T1C52", chave).isEmpty());
    EXPECT_EQ(cabecalho("CANCELADO", chave), QStringLiteral("S"));

    // Already cancelled at the municipality: stored as cancelled, dated now.
    const int outra = gravarNFSe(registroNFSeExemplo());
    ASSERT_TRUE(emitir(outra).gravado);
    prefeitura->roteirizar({ Passo { Tipo::Mensagem, QStringLiteral("E079"), t("NFS-e já cancelada") } });
    ASSERT_TRUE(cancelar(outra, codigo));
    EXPECT_EQ(campo("STATUS_T1C44 || SUCESSO_T1C49", outra), QStringLiteral("CS"));
    EXPECT_EQ(campo("RET_LOG_T1C50", outra), QStringLiteral("NFS-e Cancelada com Sucesso."));
    EXPECT_FALSE(campo("DATA_HORA_CANC_T1C52", outra).isEmpty());
}

// A pending record whose note the municipality has authorised and then cancelled: the consultation
// brings it to "C" with the cancellation date.
TEST_F(RetornoNFSe, ConsultaDeNotaCancelada)
{
    const int chave = gravarNFSe(registroNFSeExemplo());
    ASSERT_TRUE(emitir(chave).gravado);
    QString codigo;
    ASSERT_TRUE(cancelar(chave, codigo));
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE VEN_NFS_T1 SET STATUS_T1C44 = 'P', DATA_HORA_CANC_T1C52 = "
                                                     "NULL WHERE CHAVE_TABELA_T1C1 = %1")
                                          .arg(chave),
        QStringLiteral("teste")));
    auto c = componente();
    c->ConsultarNFSeporRps(QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("1"));
    ASSERT_GT(c->Notas().Count(), 0);
    ASSERT_TRUE(NFSe::Trata_Retorno(*c, chave, QStringLiteral("CONSULTA_RPS"), codigo));
    EXPECT_EQ(campo("STATUS_T1C44 || SUCESSO_T1C49", chave), QStringLiteral("CS"));
    EXPECT_FALSE(campo("DATA_HORA_CANC_T1C52", chave).isEmpty());
    EXPECT_EQ(cabecalho("CANCELADO", chave), QStringLiteral("S"));
}

// A note the municipality returns is stored on a document only when it is that document's: its RPS number, series,
// provider and value. A consultation that finds another document's note (the same RPS number, another service), an
// authorisation naming another RPS and a cancellation confirming another NFS-e write nothing on the record.
TEST_F(RetornoNFSe, NotaDeOutroDocumentoNaoEhGravada)
{
    const int primeira = gravarNFSe(registroNFSeExemplo());
    ASSERT_TRUE(emitir(primeira).gravado);
    const QString nfsePrimeira = campo("NR_NF_T1C5", primeira);
    ASSERT_FALSE(nfsePrimeira.isEmpty());
    RegistroNFSe outroServico = registroNFSeExemplo();
    outroServico.valorServicos = ::pellurix::teste::d("150.00");
    const int segunda = gravarNFSe(outroServico);
    const auto intacto = [&](const char* caso) {
        EXPECT_EQ(campo("STATUS_T1C44", segunda), QStringLiteral("P")) << caso;
        EXPECT_EQ(campo("COALESCE(NR_NF_T1C5, 0)", segunda), QStringLiteral("0")) << caso;
        EXPECT_TRUE(campo("RET_LOG_T1C50", segunda).isEmpty()) << caso;
        EXPECT_NE(cabecalho("STATUS", segunda), QStringLiteral("Q")) << caso;
    };

    // The consultation by RPS 1 finds the first document's note: not taken.
    QString codigo;
    auto consulta = componente();
    consulta->ConsultarNFSeporRps(QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("1"));
    ASSERT_GT(consulta->Notas().Count(), 0);
    EXPECT_FALSE(NFSe::Trata_Retorno(*consulta, segunda, QStringLiteral("CONSULTA_RPS"), codigo));
    intacto("consulta");

    // An authorisation whose note names an RPS other than the one sent.
    auto emissao = componente();
    RegistroNFSe tela;
    NFSe::AlimentarNFSe(emissao.get(), segunda, &tela);
    emissao->Emitir(QStringLiteral("1"), dfe::nfse::meAutomatico, false);
    ASSERT_FALSE(prefeitura->nfseDoRps(tela.numeroRps).isEmpty());
    TelaRetornoNFSe outroRps { QString::number(tela.numeroRps.toInt() + 1), {} };
    EXPECT_FALSE(NFSe::Trata_Retorno(*emissao, segunda, QStringLiteral("EMISSAO"), codigo, &outroRps));
    intacto("emissão");

    // A cancellation whose confirmation names NFS-e 999.
    prefeitura->roteirizar({ Passo { Tipo::CancelamentoDeOutraNota } });
    EXPECT_FALSE(cancelar(primeira, codigo));
    EXPECT_EQ(campo("STATUS_T1C44", primeira), QStringLiteral("A"));
    EXPECT_EQ(cabecalho("CANCELADO", primeira), QStringLiteral("N"));
    EXPECT_FALSE(prefeitura->cancelada(nfsePrimeira));
}

// Two documents of one value handed the same RPS number: the note the municipality holds for it is the first one's,
// and the second is told apart by its taker or by its service; nothing of the note is written on it.
TEST_F(RetornoNFSe, NotaDeOutroTomadorOuServicoNaoEhGravada)
{
    const int primeira = gravarNFSe(registroNFSeExemplo());
    ASSERT_TRUE(emitir(primeira).gravado);
    ASSERT_EQ(campo("NR_RPS_T1C3", primeira), QStringLiteral("1"));
    RegistroNFSe empresa = registroNFSeExemplo();
    empresa.tomadorCpfCnpj = QStringLiteral("11.444.777/0001-61");
    empresa.tomadorRazaoSocial = QStringLiteral("EMPRESA TOMADORA");
    RegistroNFSe outroServico = registroNFSeExemplo();
    outroServico.descricao = QStringLiteral("Instalacao de rede");
    for (const auto& [caso, registro] : { std::pair { "outro tomador", empresa }, { "outro serviço", outroServico } }) {
        const int segunda = gravarNFSe(registro);
        auto consulta = componente();
        consulta->ConsultarNFSeporRps(QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("1"));
        ASSERT_GT(consulta->Notas().Count(), 0) << caso;
        QString codigo;
        EXPECT_FALSE(NFSe::Trata_Retorno(*consulta, segunda, QStringLiteral("CONSULTA_RPS"), codigo)) << caso;
        EXPECT_EQ(campo("STATUS_T1C44", segunda), QStringLiteral("P")) << caso;
        EXPECT_EQ(campo("COALESCE(NR_NF_T1C5, 0)", segunda), QStringLiteral("0")) << caso;
        EXPECT_NE(cabecalho("STATUS", segunda), QStringLiteral("Q")) << caso;
    }
}

// A lost answer settled by the consultation: the record takes the note with the RPS it was sent with, and the
// generator passes that number as after an authorisation.
TEST_F(RetornoNFSe, ConsultaGuardaORpsEAvancaASequencia)
{
    const int chave = gravarNFSe(registroNFSeExemplo());
    auto emissao = componente();
    RegistroNFSe tela;
    NFSe::AlimentarNFSe(emissao.get(), chave, &tela);
    emissao->Emitir(QStringLiteral("1"), dfe::nfse::meAutomatico, false); // its answer never stored
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("UPDATE VEN_NFS_T1 SET NR_RPS_T1C3 = NULL WHERE CHAVE_TABELA_T1C1 = %1").arg(chave),
        QStringLiteral("teste"))); // as an older version left it
    executarSql({ "ALTER SEQUENCE GEN_NFSE_RPS_HOM_F1_S8 RESTART WITH 0" });
    auto consulta = componente();
    consulta->ConsultarNFSeporRps(tela.numeroRps, QStringLiteral("8"), QStringLiteral("1"));
    QString codigo;
    ASSERT_TRUE(NFSe::Trata_Retorno(*consulta, chave, QStringLiteral("CONSULTA_RPS"), codigo));
    EXPECT_EQ(campo("STATUS_T1C44", chave), QStringLiteral("A"));
    EXPECT_EQ(campo("NR_RPS_T1C3", chave), tela.numeroRps);
    EXPECT_EQ(NFSe::getNrRPS(QStringLiteral("1"), false), tela.numeroRps.toInt() + 1);
}

// The municipality answers the consultation with an error (E090, no note): nothing is authorised, neither on
// a fresh component nor on the one that still holds the RPS it sent; the record keeps its status.
TEST_F(RetornoNFSe, ConsultaSemNotaNaoEhSucesso)
{
    const int chave = gravarNFSe(registroNFSeExemplo());
    auto enviou = componente();
    RegistroNFSe tela;
    NFSe::AlimentarNFSe(enviou.get(), chave, &tela);
    ASSERT_EQ(enviou->Notas().Count(), 1);
    const auto rps = enviou->Notas().Item(0).NFSe().IdentificacaoRps;
    const auto novo = componente();
    for (TDfxNFSeX* c : { novo.get(), enviou.get() }) {
        c->ConsultarNFSeporRps(rps.Numero, rps.Serie, QStringLiteral("1"));
        EXPECT_FALSE(c->WebService().ConsultaNFSeporRps.Sucesso());
        QString codigo;
        ASSERT_TRUE(NFSe::Trata_Retorno(*c, chave, QStringLiteral("CONSULTA_RPS"), codigo));
        EXPECT_EQ(campo("STATUS_T1C44 || SUCESSO_T1C49", chave), QStringLiteral("PN"));
        EXPECT_TRUE(campo("RET_LOG_T1C50", chave).contains(QStringLiteral("Código  : E090")));
        EXPECT_EQ(campo("COALESCE(NR_NF_T1C5, 0)", chave), QStringLiteral("0"));
        EXPECT_NE(cabecalho("STATUS", chave), QStringLiteral("Q"));
    }
    EXPECT_EQ(prefeitura->chamadas().filter(QStringLiteral("ConsultarNfsePorRps")).size(), 2);
}

// Account "2" of branch 3: its own suffixed keys, the sender's display name from the logged branch.
TEST_F(NFSeBancoTeste, ContaDeEmailDaFilial)
{
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, ATIVA) VALUES (3, 'LOJA 3', 'S')" });
    const QString filial = QStringLiteral("3");
    configurarNFSe("Geral-EmailSMTP_DNS_2", QStringLiteral("smtp.loja3.test"), filial);
    configurarNFSe("Geral-EmailSMTP_Porta_2", QStringLiteral(" 5 87 "), filial);
    configurarNFSe("Geral-EmailEmpresa_2", QStringLiteral("nfse@loja3.test"), filial);
    configurarNFSe("Geral-EmailSMTP_SenhaConta_2", QStringLiteral("segredo 3"), filial);
    configurarNFSe("GERAL-EMAILSMTP_USATLSSSL_2", QStringLiteral("1"), filial);
    configurarNFSe("Geral-EmailSMTP_DNS", QStringLiteral("smtp.conta1.test"), filial);
    configurarNFSe("EMPRESA-NOME_FANTASIA", QStringLiteral("MATRIZ FANTASIA"));
    std::unique_ptr<dfe::TDfxMail> mail;
    NFSe::Configura_Email(mail, QStringLiteral("2"), filial);
    const auto* smtp = dynamic_cast<const email::TDfxMailSmtp*>(mail.get());
    ASSERT_NE(smtp, nullptr);
    EXPECT_EQ(smtp->Host, QStringLiteral("smtp.loja3.test"));
    EXPECT_EQ(smtp->Port, QStringLiteral("587"));
    EXPECT_EQ(smtp->Username, QStringLiteral("nfse@loja3.test"));
    EXPECT_EQ(smtp->From, QStringLiteral("nfse@loja3.test"));
    EXPECT_EQ(smtp->Password, QStringLiteral("segredo 3"));
    EXPECT_TRUE(smtp->SetTLS);
    EXPECT_FALSE(smtp->SetSSL);
    EXPECT_EQ(smtp->FromName, QStringLiteral("MATRIZ FANTASIA"));
    NFSe::Configura_Email(mail, QStringLiteral("1"), filial);
    EXPECT_EQ(dynamic_cast<const email::TDfxMailSmtp*>(mail.get())->Host, QStringLiteral("smtp.conta1.test"));
}

// A note of its own cancelled once its register day closed: that day keeps counting it and its money goes back by a row
// of today's open register naming it. With no register open today the cancellation is refused before it leaves; an
// answer that comes all the same is stored, its refund pending until a register is open and the note consulted. A note
// cancelled while its day is open leaves that day with no row.
TEST_F(RetornoNFSe, CancelamentoDeNotaDeDiaFechadoDevolvePeloCaixaDeHoje)
{
    struct RelogioDoTeste {
        RelogioDoTeste() { plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 12), QTime(10, 0))); }
        ~RelogioDoTeste() { plataforma::fixarRelogio({}); }
    } relogio;
    const auto caixa = [](const char* data, const char* situacao) { situacaoDoCaixa(data, "01", situacao); };
    const auto devolvido = [](int chave) {
        return valorSql(QStringLiteral("SELECT LIST(DATA || ' ' || TURNO || ' ' || NUMERO_CONTA || ' ' || VALOR) FROM "
                                       "CAIXA WHERE CHAVE_VENDA = ?"),
            { chave });
    };
    caixa("2026-12-10", "A");
    const int chave = gravarNFSe(registroNFSeExemplo());
    ASSERT_TRUE(emitir(chave).gravado);
    caixa("2026-12-10", "F");
    QString codigo;

    mensagens().responder(RespOK);
    EXPECT_FALSE(Caixa_Permite_Cancelar_NFSe(chave));
    EXPECT_TRUE(mensagens().exibiu(t("Caixa para 10/12/2026, turno 01 já foi fechado.")));
    // The municipality's cancellation stored all the same (today's register closed by another workstation after the
    // check): the note cancelled, the user told its refund waits; the sale not cancelled until a register takes it.
    mensagens().responder(RespOK);
    EXPECT_TRUE(cancelar(chave, codigo));
    EXPECT_TRUE(mensagens().exibiu(t("A devolução do valor desta nota no caixa ficou pendente")));
    EXPECT_EQ(campo("STATUS_T1C44", chave), QStringLiteral("C"));
    EXPECT_EQ(cabecalho("CANCELADO", chave), QStringLiteral("N"));
    EXPECT_EQ(devolvido(chave), QString());
    // Today's register opened, "Consultar" books the refund there, once.
    caixa("2026-12-12", "A");
    for (int vez = 0; vez < 2; ++vez) {
        auto consulta = componente();
        consulta->ConsultarNFSeporRps(campo("NR_RPS_T1C3", chave), campo("SERIE_T1C6", chave), QStringLiteral("1"));
        ASSERT_GT(consulta->Notas().Count(), 0);
        ASSERT_TRUE(NFSe::Trata_Retorno(*consulta, chave, QStringLiteral("CONSULTA_RPS"), codigo));
        EXPECT_EQ(campo("STATUS_T1C44", chave), QStringLiteral("C"));
        EXPECT_EQ(cabecalho("CANCELADO", chave), QStringLiteral("S"));
        EXPECT_EQ(devolvido(chave), QStringLiteral("2026-12-12 01 -13 100.00"));
    }

    RegistroNFSe deHoje = registroNFSeExemplo();
    deHoje.dataRps = QDate(2026, 12, 12);
    const int outra = gravarNFSe(deHoje);
    ASSERT_TRUE(emitir(outra).gravado);
    EXPECT_TRUE(Caixa_Permite_Cancelar_NFSe(outra));
    ASSERT_TRUE(cancelar(outra, codigo));
    EXPECT_EQ(campo("STATUS_T1C44", outra), QStringLiteral("C"));
    EXPECT_EQ(devolvido(outra), QString());
}

TEST_F(RetornoNFSe, CodigosDeNumeroDeRps)
{
    for (const char* codigo : { "L060", " E010 ", "E090" })
        EXPECT_TRUE(NFSe::Erro_Numero_RPS(QLatin1String(codigo))) << codigo;
    for (const char* codigo : { "E079", "e010", "" })
        EXPECT_FALSE(NFSe::Erro_Numero_RPS(QLatin1String(codigo))) << codigo;
}

} // namespace
} // namespace pellurix::nfse::teste
