// "Gravar - F12" from the screen's model against the municipality double: save, send, retries that never
// issue one service twice, and the checks that stop before anything is saved.
#include "nfse/tela/EnvioTelaNFSe.h"

#include "nfse/tela/LogRetornoNFSe.h"
#include "nfse/tela/tests/TelaNFSePrefeituraTeste.h"

#include <QElapsedTimer>

namespace pellurix::nfse {
namespace {

TEST_F(EnvioTelaNFSeTest, AutorizadaDeImediatoImprimeEMarcaOTomadorRetentor)
{
    preparaDocumento();
    ASSERT_TRUE(tela.Sai_CPF_CNPJ_Tomador(QStringLiteral("11.444.777/0001-61")));
    tela.documento().valores.issRetido = true;
    tela.documento().responsavel = 1;
    tela.Calcula_Totais();
    mensagens().responder(RespOK); // the DF withholding reminder
    EnvioTelaNFSe envio(tela, janela);
    ASSERT_TRUE(envio.Enviar(true)) << prefeitura->erros().join(QLatin1Char('\n')).toStdString();
    const int chave = ultimaChave();
    EXPECT_EQ(nfse("STATUS_T1C44", chave), QStringLiteral("A"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT STATUS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave }),
        QStringLiteral("Q"));
    EXPECT_EQ(nfse("NR_RPS_T1C3", chave).toInt(), NFSe::getNrRPS(QStringLiteral("1"), false) - 1);
    EXPECT_EQ(impressas, QList<int> { chave });
    EXPECT_EQ(
        valorSql(QStringLiteral("SELECT ISS_RETIDO FROM CLIENTES WHERE CODIGO_CLIENTE = 902")), QStringLiteral("S"));
    EXPECT_TRUE(tela.documento().chave.isEmpty()); // ready for the next one
    // The emptied screen still says what became of the note, its log in view.
    EXPECT_EQ(tela.documento().log,
        QStringLiteral("NFS-e nº %1 autorizada pela prefeitura.").arg(nfse("NR_NF_T1C5", chave).trimmed()));
    EXPECT_EQ(logsExibidos, QList<bool> { false });
    EXPECT_EQ(emissoes(), 1);
}

// E010 three times: each RPS is first asked about (the municipality does not hold it as this document's note),
// then another number is taken and saved; the fourth is authorised.
TEST_F(EnvioTelaNFSeTest, NumeroUsadoTresVezesDepoisAutorizada)
{
    preparaDocumento();
    const PassoEnvio usado { TipoEnvio::Mensagem, QStringLiteral("E010"), t("RPS já informado.") };
    prefeitura->roteirizar({ usado, {}, usado, {}, usado, {} });
    EnvioTelaNFSe envio(tela, janela);
    ASSERT_TRUE(envio.Enviar(false));
    const int chave = ultimaChave();
    EXPECT_EQ(nfse("STATUS_T1C44", chave), QStringLiteral("A"));
    EXPECT_EQ(emissoes(), 4);
    EXPECT_EQ(prefeitura->chamadas().filter(QStringLiteral("ConsultarNfsePorRps")).size(), 3);
    const int usadoPorUltimo = nfse("NR_RPS_T1C3", chave).toInt();
    EXPECT_EQ(NFSe::getNrRPS(QStringLiteral("1"), false), usadoPorUltimo + 1);
    EXPECT_FALSE(prefeitura->nfseDoRps(QString::number(usadoPorUltimo)).isEmpty());
    const QStringList series = esperas.filter(QStringLiteral("já utilizado"));
    ASSERT_EQ(series.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(series[i].endsWith(QStringLiteral("(%1/10)...").arg(i + 1))) << series[i].toStdString();
}

// Ten E010 in a row: the question after the tenth; "No" stops with the document pending.
TEST_F(EnvioTelaNFSeTest, DezNumerosUsadosPerguntamENaoPara)
{
    preparaDocumento();
    const PassoEnvio usado { TipoEnvio::Mensagem, QStringLiteral("E010"), t("RPS já informado.") };
    std::deque<PassoEnvio> roteiro { usado };
    for (int i = 0; i < 10; ++i)
        roteiro.insert(roteiro.end(), { PassoEnvio {}, usado }); // each RPS asked about, not found, then another
    prefeitura->roteirizar(roteiro);
    mensagens().responder(RespNao);
    EnvioTelaNFSe envio(tela, janela);
    EXPECT_FALSE(envio.Enviar(false));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja continuar incrementando")));
    EXPECT_EQ(emissoes(), 11);
    EXPECT_EQ(nfse("STATUS_T1C44", ultimaChave()), QStringLiteral("P"));
    EXPECT_TRUE(tela.falhaLog());
    EXPECT_TRUE(tela.documento().log.contains(QStringLiteral("Código  : E010")));
}

// An answer cut off half-way is told as unreadable, not as the municipality being down: the RPS is consulted at once,
// the note it issued is taken and nothing is sent again.
TEST_F(EnvioTelaNFSeTest, RespostaIlegivelConsultaSemFalarEmPrefeituraForaDoAr)
{
    // Cut off half-way, or declared UTF-8 with bytes that are not: an answer that came and cannot be read.
    for (const TipoEnvio ilegivel : { TipoEnvio::Truncado, TipoEnvio::Utf8Invalido }) {
        SCOPED_TRACE(int(ilegivel));
        const int emitidas = emissoes();
        const qsizetype consultas = prefeitura->chamadas().filter(QStringLiteral("ConsultarNfsePorRps")).size();
        preparaDocumento();
        prefeitura->roteirizar({ PassoEnvio { ilegivel } });
        EnvioTelaNFSe envio(tela, janela);
        ASSERT_TRUE(envio.Enviar(false));
        EXPECT_EQ(nfse("STATUS_T1C44", ultimaChave()), QStringLiteral("A"));
        EXPECT_EQ(emissoes(), emitidas + 1);
        EXPECT_EQ(prefeitura->chamadas().filter(QStringLiteral("ConsultarNfsePorRps")).size(), consultas + 1);
        EXPECT_TRUE(esperas.filter(QStringLiteral("FORA DO AR")).isEmpty())
            << esperas.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(esperas.filter(QStringLiteral("Conexão")).isEmpty())
            << esperas.join(QLatin1Char('\n')).toStdString();
    }
}

// The municipality issued the note but the sender only heard of a lost connection: the consultation finds it,
// it is taken over and nothing is sent again.
TEST_F(EnvioTelaNFSeTest, TimeOutComNotaEmitidaNaoEnviaDeNovo)
{
    preparaDocumento();
    prefeitura->roteirizar({ PassoEnvio { TipoEnvio::ProcessarSemResposta } });
    EnvioTelaNFSe envio(tela, janela);
    ASSERT_TRUE(envio.Enviar(false));
    EXPECT_EQ(emissoes(), 1);
    EXPECT_EQ(nfse("STATUS_T1C44", ultimaChave()), QStringLiteral("A"));
    EXPECT_TRUE(esperas.filter(QStringLiteral("(TimeOut) - Tentativa 1")).size() == 1);
}

// The municipality issued the note and its answer was lost; the user stopped the retries. The document keeps
// the RPS it was sent with, and when it is sent again that RPS is consulted first: the note is taken over, nothing
// is sent, the service has one NFS-e.
TEST_F(EnvioTelaNFSeTest, RespostaIlegivelDepoisReenvioConsultaSemSegundaNFSe)
{
    preparaDocumento();
    prefeitura->roteirizar({ PassoEnvio { TipoEnvio::ProcessarSemResposta } });
    janela.cancelado = [] { return true; };
    EnvioTelaNFSe envio(tela, janela);
    EXPECT_FALSE(envio.Enviar(false));
    const int chave = ultimaChave();
    EXPECT_EQ(nfse("STATUS_T1C44", chave), QStringLiteral("P"));
    const QString rps = nfse("NR_RPS_T1C3", chave);
    ASSERT_FALSE(rps.isEmpty());
    const QString emitida = prefeitura->nfseDoRps(rps);
    ASSERT_FALSE(emitida.isEmpty());
    EXPECT_EQ(NFSe::getNrRPS(QStringLiteral("1"), false), rps.toInt() + 1); // no other document is given it

    janela.cancelado = [] { return false; };
    tela.Prepara_Nova_NFSe();
    tela.Carrega_NFSe(chave);
    EXPECT_TRUE(EnvioTelaNFSe(tela, janela).Enviar(false));
    EXPECT_EQ(emissoes(), 1);
    EXPECT_EQ(prefeitura->rpsAutorizados().size(), 1);
    EXPECT_EQ(nfse("STATUS_T1C44", chave), QStringLiteral("A"));
    EXPECT_EQ(nfse("NR_NF_T1C5", chave), emitida);
    EXPECT_EQ(nfse("NR_RPS_T1C3", chave), rps);
    EXPECT_EQ(impressas, QList<int> { chave });
}

// The municipality issued the note and every answer about it was lost: the retry of the same RPS hears "RPS já
// informado" (E010) and the consultation of it is lost too. Another number would be a second NFS-e of the service
// and leave the first in no document, and the same RPS would hear E010 again: the send stops, told, the document
// pending with its RPS; sent again once the municipality answers, the note is the document's.
TEST_F(EnvioTelaNFSeTest, RpsJaInformadoSemConsultaRespondidaParaSemOutroNumero)
{
    preparaDocumento();
    const PassoEnvio perdida { TipoEnvio::ProcessarSemResposta };
    // issued, answer lost; consultation lost; the same RPS again (E010 by the double); consultation lost
    prefeitura->roteirizar({ perdida, perdida, {}, perdida });
    mensagens().responder(RespOK);
    EXPECT_FALSE(EnvioTelaNFSe(tela, janela).Enviar(false));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("a prefeitura não respondeu à consulta")));
    const int chave = ultimaChave();
    ASSERT_EQ(prefeitura->rpsAutorizados().size(), 1);
    const auto [rps, nota] = prefeitura->rpsAutorizados().constFirst();
    EXPECT_EQ(nfse("STATUS_T1C44", chave), QStringLiteral("P"));
    EXPECT_EQ(nfse("NR_RPS_T1C3", chave), rps);
    EXPECT_EQ(emissoes(), 2);
    EXPECT_EQ(NFSe::getNrRPS(QStringLiteral("1"), false), rps.toInt() + 1); // no other number taken

    tela.Prepara_Nova_NFSe();
    tela.Carrega_NFSe(chave);
    EXPECT_TRUE(EnvioTelaNFSe(tela, janela).Enviar(false));
    EXPECT_EQ(emissoes(), 2);
    EXPECT_EQ(prefeitura->rpsAutorizados().size(), 1);
    EXPECT_EQ(nfse("STATUS_T1C44", chave), QStringLiteral("A"));
    EXPECT_EQ(nfse("NR_RPS_T1C3", chave), rps);
    EXPECT_EQ(nfse("NR_NF_T1C5", chave).toLongLong(), nota.toLongLong());
}

// Time-outs with nothing issued: the RPS number kept, the attempts counted, Cancel ends the loop pending.
TEST_F(EnvioTelaNFSeTest, TimeOutsAteOCancelamento)
{
    preparaDocumento();
    const PassoEnvio semConexao { TipoEnvio::Mensagem, QStringLiteral("E999"), t("Timeout na conexão") };
    // The consultation before each retry meets the same lost connection.
    prefeitura->roteirizar(std::deque<PassoEnvio>(6, semConexao));
    int perguntas = 0;
    janela.cancelado = [&perguntas] { return ++perguntas > 6; }; // three checks per attempt
    EnvioTelaNFSe envio(tela, janela);
    EXPECT_FALSE(envio.Enviar(false));
    EXPECT_EQ(emissoes(), 3);
    EXPECT_EQ(prefeitura->chamadas().filter(QStringLiteral("ConsultarNfsePorRps")).size(), 2);
    EXPECT_EQ(esperas.filter(QStringLiteral("(TimeOut) - Tentativa 3")).size(), 1);
    EXPECT_EQ(nfse("STATUS_T1C44", ultimaChave()), QStringLiteral("P"));
}

// The municipality takes the request and stays silent (it would answer after 20 s): the configured time-out of
// 1 s ends the send as TIMEOUT, the retry loop shows it, and nothing is taken as authorised.
TEST_F(EnvioTelaNFSeTest, PrefeituraMudaTerminaNoTempoLimiteConfigurado)
{
    ASSERT_TRUE(
        ConfigGrava_Filial(QStringLiteral("NFSE_TIMEOUT"), QStringLiteral("1"), QString(), QStringLiteral("1")));
    preparaDocumento();
    prefeitura->roteirizar({ PassoEnvio { TipoEnvio::Travar } });
    janela.cancelado = [] { return true; };
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(EnvioTelaNFSe(tela, janela).Enviar(false));
    EXPECT_LT(relogio.elapsed(), 8000); // the time-out and the saving around it, far from the 20 s
    EXPECT_EQ(tela.documento().timeOut, QStringLiteral("1"));
    EXPECT_EQ(esperas.filter(QStringLiteral("(TimeOut) - Tentativa 1")).size(), 1);
    const int chave = ultimaChave();
    EXPECT_EQ(nfse("STATUS_T1C44", chave), QStringLiteral("P"));
    EXPECT_TRUE(nfse("NR_NF_T1C5", chave).isEmpty());
    EXPECT_TRUE(nfse("RET_LOG_T1C50", chave).contains(QStringLiteral("TimeOut de Requisição")));
    EXPECT_EQ(emissoes(), 1);
}

TEST_F(EnvioTelaNFSeTest, FalhaAoPreencherNaoEnviaNada)
{
    preparaDocumento();
    janela.ajustarComponente = [](dfe::nfse::TDfxNFSeX&) {
        ASSERT_TRUE(
            ConfigGrava_Filial(QStringLiteral("NFSE_AMBIENTE"), QStringLiteral("X"), QString(), QStringLiteral("1")));
    };
    mensagens().responder(RespOK);
    EnvioTelaNFSe envio(tela, janela);
    EXPECT_FALSE(envio.Enviar(false));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("método ( AlimentarNFSe )")));
    EXPECT_TRUE(prefeitura->chamadas().isEmpty());
    EXPECT_EQ(nfse("STATUS_T1C44", ultimaChave()), QStringLiteral("P"));
}

// F12 on the service tab shows the payments; "Nenhum - Esc" keeps the saved document pending, unsent.
TEST_F(EnvioTelaNFSeTest, PrimeiroF12MostraPagamentosENenhumGuardaParaDepois)
{
    preparaDocumento();
    abaServico = true;
    EnvioTelaNFSe envio(tela, janela);
    EXPECT_FALSE(envio.Enviar(true));
    EXPECT_FALSE(abaServico);
    EXPECT_EQ(ultimaChave(), 0);

    enviarAgora = false;
    mensagens().responder(RespOK);
    EXPECT_FALSE(envio.Enviar(true));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("NFS-e gravada para envio posterior.")));
    const int chave = ultimaChave();
    EXPECT_EQ(nfse("STATUS_T1C44", chave), QStringLiteral("P"));
    EXPECT_TRUE(prefeitura->chamadas().isEmpty());
    EXPECT_EQ(tela.documento().chave, QString::number(chave));
    EXPECT_TRUE(tela.situacao().alterando());
}

// Each check answered "No" (or failing) stops before anything is saved.
TEST_F(EnvioTelaNFSeTest, VerificacoesParamAntesDeGravar)
{
    struct Caso {
        const char* nome;
        std::function<void(TelaNFSeModelo&)> preparar;
        const char* mensagem;
        int resposta = RespNao;
    };
    const std::vector<Caso> casos {
        { "codigo municipal", [](TelaNFSeModelo& m) { m.documento().atividadeMunicipal = QStringLiteral("999"); },
            "não é compatível" },
        { "inscricao de outra UF",
            [](TelaNFSeModelo& m) {
                m.documento().tomador.inscricaoMunicipal = QStringLiteral("123");
                m.documento().tomador.uf = QStringLiteral("GO");
            },
            "de outro estado/UF" },
        { "plano menor", [](TelaNFSeModelo& m) { m.documento().valores.valorLiquido = d("200.01"); },
            "não pode ser menor", RespOK },
        { "plano maior", [](TelaNFSeModelo& m) { m.documento().valores.valorLiquido = d("199.99"); },
            "não pode ser maior", RespOK },
        { "sem CPF", [](TelaNFSeModelo& m) { m.documento().tomador.cpfCnpj = QStringLiteral("000.000.000-00"); },
            "sem informar o CPF / CNPJ" },
    };
    preparaDocumento();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TelaNFSeModelo m = tela;
        caso.preparar(m);
        mensagens().limpar();
        mensagens().responder(caso.resposta);
        EnvioTelaNFSe envio(m, janela);
        EXPECT_FALSE(envio.Enviar(false));
        EXPECT_TRUE(mensagens().exibiu(t(caso.mensagem)));
        EXPECT_EQ(ultimaChave(), 0);
    }
    // Rounded to the cent, 200,004 against a plan of 200,00 goes on.
    tela.documento().valores.valorLiquido = d("200.004");
    enviarAgora = false;
    mensagens().limpar();
    mensagens().responder(RespOK);
    EnvioTelaNFSe envio(tela, janela);
    EXPECT_FALSE(envio.Enviar(false));
    EXPECT_GT(ultimaChave(), 0);
}

// Questions answered Yes on the first Gravar (which stopped on the payments tab) are not asked on the next one;
// a value changed since asks its question again.
TEST_F(EnvioTelaNFSeTest, PerguntaRespondidaNaoVoltaNoGravarSeguinte)
{
    preparaDocumento();
    tela.documento().atividadeMunicipal = QStringLiteral("999");
    tela.documento().tomador.inscricaoMunicipal = QStringLiteral("123");
    tela.documento().tomador.uf = QStringLiteral("GO");
    abaServico = true;
    mensagens().responder({ RespSim, RespSim });
    EnvioTelaNFSe(tela, janela).Enviar(true);
    ASSERT_FALSE(abaServico) << "the first Gravar shows the payments";
    ASSERT_EQ(mensagens().registros().size(), 2);

    mensagens().limpar();
    tela.documento().tomador.uf = QStringLiteral("MG");
    enviarAgora = false;
    mensagens().responder({ RespSim, RespOK }); // the registration of a taker now in MG; "gravada"
    EXPECT_FALSE(EnvioTelaNFSe(tela, janela).Enviar(true));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("não é compatível")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("de outro estado/UF")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("NFS-e gravada para envio posterior.")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_GT(ultimaChave(), 0);
}

// The municipal code's question recommends the registered code, and leaves the line out when there is none.
TEST_F(EnvioTelaNFSeTest, RecomendacaoSoComCodigoRegistrado)
{
    preparaDocumento();
    const struct {
        const char* item;
        const char* esperado;
        bool recomenda;
    } casos[] = {
        { "14.01", "com o CNAE informado.||Recomendado: 140100||Caso continue, a Prefeitura", true },
        { "01.01", "com o CNAE informado.||Caso continue, a Prefeitura", false },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        TelaNFSeModelo m = tela;
        m.documento().itemLC = QString::fromLatin1(c.item);
        m.documento().atividadeMunicipal = QStringLiteral("999");
        mensagens().limpar();
        mensagens().responder(RespNao);
        EXPECT_FALSE(EnvioTelaNFSe(m, janela).Enviar(false));
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.esperado)));
        EXPECT_EQ(mensagens().exibiu(QStringLiteral("Recomendado:")), c.recomenda);
    }
}

// A refusal by the schema check made here says so, and that nothing reached the municipality.
TEST_F(EnvioTelaNFSeTest, ValidacaoLocalDizQueELocal)
{
    preparaDocumento();
    // A schema that declares no element of the request: every request fails the check.
    const QString esquemas = pasta(QStringLiteral("esquema_recusa"));
    ASSERT_TRUE(QDir().mkpath(esquemas));
    QFile esquema(QDir(esquemas).filePath(QStringLiteral("nfse.xsd")));
    ASSERT_TRUE(esquema.open(QIODevice::WriteOnly));
    esquema.write(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:element name="Nada"/></xs:schema>)");
    esquema.close();
    janela.ajustarComponente = [&](dfe::nfse::TDfxNFSeX& componente) {
        componente.Provider()->GetConfigSchemas().Validar = true;
        componente.Configuracoes().Geral.MontarPathSchema = false;
        componente.Configuracoes().Arquivos.PathSchemas = esquemas + QLatin1Char('/');
    };
    EXPECT_FALSE(EnvioTelaNFSe(tela, janela).Enviar(false));
    EXPECT_EQ(emissoes(), 0);
    ASSERT_TRUE(tela.falhaLog());
    EXPECT_TRUE(tela.documento().log.contains(QStringLiteral("X800"))) << tela.documento().log.toStdString();
    EXPECT_EQ(tela.bannerFalhaLog(), kBannerValidacaoLocalNFSe);
    EXPECT_EQ(Banner_Falha_Emissao_NFSe({ QStringLiteral("E090") }), kBannerFalhaNFSe);
    EXPECT_EQ(Banner_Falha_Emissao_NFSe({ QStringLiteral("X800"), QStringLiteral("E160") }), kBannerFalhaNFSe);
}

// E090 is only explained; L060 answered Yes sends again with the ISS withheld by the taker.
TEST_F(EnvioTelaNFSeTest, E090ExplicaEL060ReenviaComRetencao)
{
    preparaDocumento();
    prefeitura->roteirizar({ PassoEnvio { TipoEnvio::Mensagem, QStringLiteral("E090"), t("RPS fora de sequência") } });
    mensagens().responder(RespOK);
    EnvioTelaNFSe envio(tela, janela);
    EXPECT_FALSE(envio.Enviar(false));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("fora de sequência")));
    EXPECT_EQ(emissoes(), 1);

    ASSERT_TRUE(tela.Sai_CPF_CNPJ_Tomador(QStringLiteral("11.444.777/0001-61")));
    tela.Calcula_Totais();
    // Sent before with its RPS: that RPS is asked about first (not held), then the send is refused with L060.
    prefeitura->roteirizar(
        { {}, PassoEnvio { TipoEnvio::Mensagem, QStringLiteral("L060"), t("Campo ISSRetido diferente de 1.") } });
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK }); // resolve it; the DF withholding reminder
    EXPECT_FALSE(envio.Enviar(false)); // the first send was refused; the second, authorised, ran inside it
    EXPECT_EQ(emissoes(), 3);
    const int chave = ultimaChave();
    EXPECT_EQ(nfse("STATUS_T1C44 || ISS_RETIDO_T1C13", chave), QStringLiteral("AS"));
    EXPECT_TRUE(prefeitura->mensagens().last().contains("<IssRetido>1</IssRetido>"));
}

TEST(EnvioTelaNFSeCodigos, SoTimeOutEE010TentamDeNovo)
{
    EXPECT_TRUE(EnvioTelaNFSe::Erro_Permite_Nova_Tentativa(QStringLiteral("TIMEOUT")));
    EXPECT_TRUE(EnvioTelaNFSe::Erro_Permite_Nova_Tentativa(QStringLiteral("E010")));
    EXPECT_FALSE(EnvioTelaNFSe::Erro_Permite_Nova_Tentativa(QStringLiteral("E090")));
    EXPECT_FALSE(EnvioTelaNFSe::Erro_Permite_Nova_Tentativa(QStringLiteral("L060")));
}

} // namespace
} // namespace pellurix::nfse
