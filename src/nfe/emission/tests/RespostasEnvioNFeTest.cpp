#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfe/emission/ConsultaNF.h"
#include "nfe/emission/EnviaNF.h"
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QFile>

#include <functional>

// The authority's answers to a send, as a table, and the sends whose outcome is unknown: the file and the key
// kept as "103", the next send consulting first, never a second authorisation of the same sale.
namespace pellurix::nfe::teste {
namespace {

using pellurix::teste::SefazTeste;

class RespostasEnvioNFe : public EnvioNFeTeste {
protected:
    // An exit note unless another operation is given ("E": an entry).
    qint64 novaNF(const QString& operacao = {})
    {
        NFTeste nf;
        ItemTeste i;
        i.aliquotaICMS = Decimal(18);
        nf.itens = { i };
        nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("SP");
        nf.nf[QStringLiteral("CODIGO_CIDADE")] = QStringLiteral("3550308");
        if (!operacao.isEmpty())
            nf.nf[QStringLiteral("OPERACAO")] = operacao;
        return gravar(nf);
    }
    QString coluna(qint64 chave, const char* nome) const
    {
        return Consulta_Valor_SQL(
            QStringLiteral("select %1 from VEN_NF where CHAVE_TABELA = ?").arg(QLatin1String(nome)), { chave })
            .toString()
            .trimmed();
    }
    // The key the component gave the note being sent.
    QString chaveAtual() const { return hospede->componente->NotasFiscais()[0].NumID(); }
    bool arquivoExiste(const QString& chave) const
    {
        return QFile::exists(plataforma::caminhoLocal(Arquivo_XML_NFe_Filial(1, chave)));
    }
    int chamadas(const QString& servico) const { return int(sefaz->chamadas().count(servico)); }
};

// The double refuses what the authority refuses: an entry note (OPERACAO "E", tpNF 0) whose item has an exit
// CFOP comes back as rejection 519, stored and explained like any other.
TEST_F(RespostasEnvioNFe, NotaDeEntradaComCfopDeSaidaRecusada)
{
    const qint64 chaveNF = novaNF(QStringLiteral("E"));
    ASSERT_TRUE(prepararEnvio(chaveNF));
    mensagens().responder(0);
    EXPECT_EQ(Envia_NF(*hospede), QString());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("NFe foi rejeitada, verifique o problema")));
    EXPECT_EQ(coluna(chaveNF, "STATUS_NF"), QStringLiteral("519"));
    EXPECT_TRUE(sefaz->tomarErros().join(QLatin1Char('\n')).contains(QStringLiteral("CFOP de saida para NF-e de entrada")));
}

TEST_F(RespostasEnvioNFe, RejeicoesExplicadasEArquivoApagado)
{
    struct Caso {
        const char* nome;
        int cStat;
        QString fuso;
        QString motivo;
        QString mensagem; // empty: no box
    };
    const QString outraChave = QStringLiteral("35261211222333000181550010000009991000099990");
    const std::vector<Caso> casos = {
        { "703 com fuso automático", 703, QString(), {}, QStringLiteral("[AUTOMÁTICO] para horário de verão") },
        { "703 em horário de verão", 703, QStringLiteral("-02:00"), {},
            QStringLiteral("funcionar em horário de verão") },
        { "703 com outro fuso", 703, QStringLiteral("-03:00"), {}, {} },
        { "539 com a chave autorizada", 539, QStringLiteral("-03:00"),
            QStringLiteral("Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso [chNFe: ") + outraChave
                + QLatin1Char(']'),
            QStringLiteral("Renomear XML, acrescentando o sufixo") },
        { "305", 305, QStringLiteral("-03:00"), {}, QStringLiteral("bloqueio do Destinatário na UF de Destino") },
        { "outra rejeição", 225, QStringLiteral("-03:00"), {},
            QStringLiteral("NFe foi rejeitada, verifique o problema") },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        config(QStringLiteral("Nota_Fiscal_Eletronica_Fuso"), c.fuso);
        const qint64 nf = novaNF();
        ASSERT_TRUE(prepararEnvio(nf));
        SefazTeste::Roteiro r;
        r.cStatNotas = { c.cStat };
        r.xMotivoNotas = c.motivo;
        sefaz->roteirizar(r);
        if (!c.mensagem.isEmpty())
            mensagens().responder(0);
        const QString chave = chaveAtual();
        EXPECT_EQ(Envia_NF(*hospede), QString());
        if (!c.mensagem.isEmpty()) {
            EXPECT_TRUE(mensagens().exibiu(c.mensagem))
                << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(coluna(nf, "STATUS_NF"), QString::number(c.cStat));
        EXPECT_EQ(coluna(nf, "CHAVE_NFE"), c.cStat == 539 ? outraChave : chave);
        EXPECT_FALSE(arquivoExiste(chave));
        mensagens().limpar();
    }
}

TEST_F(RespostasEnvioNFe, AutorizadaSemProtocoloConsultaDezVezesENaoMantemOK)
{
    const qint64 nf = novaNF();
    ASSERT_TRUE(prepararEnvio(nf));
    SefazTeste::Roteiro r;
    r.digValResposta = QStringLiteral("ZGlmZXJlbnRlIGRvIGRhIG5vdGE=");
    sefaz->roteirizar(r);
    // Each consultation meets the same foreign digest and tells it; then the question, answered "Não".
    for (int i = 0; i < 10; ++i)
        mensagens().responder(0);
    mensagens().responder(1);
    EXPECT_EQ(Envia_NF(*hospede), kPassoOK);
    EXPECT_EQ(chamadas(QStringLiteral("NFeConsultaProtocolo4")), 10);
    EXPECT_EQ(esperas, QList<int>(10, kEsperaReconsultaMs));
    EXPECT_EQ(mensagens().respostasPendentes(), 0);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("XML SEM PROTOCOLO")));
    EXPECT_TRUE(envio.andamento.join(QLatin1Char('\n')).contains(QStringLiteral("foi adiada")));
    EXPECT_EQ(coluna(nf, "STATUS_NF"), QStringLiteral("100"));

    // When the waits take longer the 20 seconds end the attempts first: 4 of 5 seconds.
    const qint64 outra = novaNF();
    ASSERT_TRUE(prepararEnvio(outra));
    const QDateTime inicio = plataforma::agora();
    plataforma::fixarRelogio(inicio);
    hospede->dormir = [](int) { plataforma::fixarRelogio(plataforma::agora().addMSecs(5000)); };
    const int antes = chamadas(QStringLiteral("NFeConsultaProtocolo4"));
    for (int i = 0; i < 4; ++i)
        mensagens().responder(0);
    mensagens().responder(1);
    EXPECT_EQ(Envia_NF(*hospede), kPassoOK);
    plataforma::fixarRelogio(QDateTime());
    EXPECT_EQ(chamadas(QStringLiteral("NFeConsultaProtocolo4")) - antes, 4);
    EXPECT_EQ(mensagens().respostasPendentes(), 0);
}

TEST_F(RespostasEnvioNFe, RespostaPerdidaGuarda103EReenvioConsultaSemAutorizarDuasVezes)
{
    const qint64 nf = novaNF();
    ASSERT_TRUE(prepararEnvio(nf));
    const QString primeira = chaveAtual();
    SefazTeste::Roteiro perder;
    perder.falha = SefazTeste::Falha::ProcessarSemResponder;
    sefaz->roteirizar(perder);
    mensagens().responder(0); // the server-down box
    EXPECT_EQ(Envia_NF(*hospede), QString());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("SERVIDOR DA SEFAZ FORA DO AR")))
        << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(coluna(nf, "STATUS_NF"), QStringLiteral("103"));
    EXPECT_EQ(coluna(nf, "CHAVE_NFE"), primeira);
    EXPECT_TRUE(arquivoExiste(primeira));
    EXPECT_EQ(sefaz->situacao(primeira), 100); // the authority did authorise it

    // The next send fills anew (another key) but asks about the first one and keeps it.
    sefaz->roteirizar({});
    ASSERT_TRUE(prepararEnvio(nf));
    EXPECT_NE(chaveAtual(), primeira);
    EXPECT_EQ(Envia_NF(*hospede), kPassoOK);
    EXPECT_EQ(chamadas(QStringLiteral("NFeAutorizacao4")), 1);
    EXPECT_EQ(coluna(nf, "STATUS_NF"), QStringLiteral("100"));
    EXPECT_EQ(coluna(nf, "CHAVE_NFE"), primeira);
    QFile arquivo(plataforma::caminhoLocal(Arquivo_XML_NFe_Filial(1, primeira)));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.readAll().contains("<nProt>"));
}

// A duplicity of the NF-e's own key is settled by consulting the key: held there, the send is the authorisation (its
// file with the protocol, the NF stored "100"); unknown there, a rejection; no situation of the note, the outcome
// stays unknown ("103", file kept).
TEST_F(RespostasEnvioNFe, DuplicidadeDaPropriaChaveConsultada)
{
    struct Caso {
        const char* nome;
        std::deque<std::pair<int, QString>> consultas;
        QString resultado;
        const char* status;
        bool arquivo;
    };
    const Caso casos[] = {
        { "autorizada na SEFAZ", {}, kPassoOK, "100", true },
        { "desconhecida na SEFAZ", { { 217, QStringLiteral("Rejeicao: NF-e nao consta na base de dados da SEFAZ") } },
            QString(), "204", false },
        { "consulta sem situação da nota", { { 656, QStringLiteral("Rejeicao: Consumo Indevido") } }, QString(), "103",
            true },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 nf = novaNF();
        ASSERT_TRUE(prepararEnvio(nf));
        const QString chave = chaveAtual();
        SefazTeste::Roteiro r;
        r.cStatNotas = { 204 };
        r.consultas = c.consultas;
        sefaz->roteirizar(r);
        if (c.resultado.isEmpty())
            mensagens().responder(0);
        const int envios = chamadas(QStringLiteral("NFeAutorizacao4"));
        EXPECT_EQ(Envia_NF(*hospede), c.resultado);
        EXPECT_EQ(coluna(nf, "STATUS_NF"), QString::fromLatin1(c.status));
        EXPECT_EQ(coluna(nf, "CHAVE_NFE"), chave);
        EXPECT_EQ(arquivoExiste(chave), c.arquivo);
        EXPECT_EQ(chamadas(QStringLiteral("NFeAutorizacao4")), envios + 1);
        if (c.resultado == kPassoOK) {
            QFile arquivo(plataforma::caminhoLocal(Arquivo_XML_NFe_Filial(1, chave)));
            ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
            EXPECT_TRUE(arquivo.readAll().contains("<nProt>"));
        }
        mensagens().limpar();
    }
}

// An answer about the request (the batch refused, 656) is no status of the NF: told, and the status it had before the
// send stays.
TEST_F(RespostasEnvioNFe, RespostaDoPedidoNaoMudaOStatus)
{
    const qint64 nf = novaNF();
    executarSql({ "update VEN_NF set STATUS_NF = '225'" });
    ASSERT_TRUE(prepararEnvio(nf));
    SefazTeste::Roteiro r;
    r.cStatLotes = { 656 };
    sefaz->roteirizar(r);
    mensagens().responder(0);
    EXPECT_EQ(Envia_NF(*hospede), QString());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("656-REJEICAO: CONSUMO INDEVIDO")));
    EXPECT_EQ(coluna(nf, "STATUS_NF"), QStringLiteral("225"));
    EXPECT_EQ(sefaz->situacao(chaveAtual()), 0);
}

// The send step refuses a note the authority already decided, whatever screen calls it: nothing goes out, and the
// stored status and key stay those the authority authorised (a resend answered 656 used to leave a new key).
TEST_F(RespostasEnvioNFe, NotaAutorizadaNaoEhEnviadaDeNovo)
{
    const qint64 nf = novaNF();
    ASSERT_TRUE(prepararEnvio(nf));
    mensagens().responder(0);
    ASSERT_EQ(Envia_NF(*hospede), kPassoOK);
    const QString autorizada = coluna(nf, "CHAVE_NFE");
    ASSERT_EQ(coluna(nf, "STATUS_NF"), QStringLiteral("100"));
    const int envios = chamadas(QStringLiteral("NFeAutorizacao4"));

    ASSERT_TRUE(prepararEnvio(nf));
    SefazTeste::Roteiro r;
    r.cStatLotes = { 656 };
    sefaz->roteirizar(r);
    mensagens().responder(0);
    EXPECT_EQ(Envia_NF(*hospede), QString());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("já foi decidida pela SEFAZ (status 100)")));
    EXPECT_EQ(chamadas(QStringLiteral("NFeAutorizacao4")), envios);
    EXPECT_EQ(coluna(nf, "STATUS_NF"), QStringLiteral("100"));
    EXPECT_EQ(coluna(nf, "CHAVE_NFE"), autorizada);
}

// An authorisation whose storing fails (a write refused): told that the NF-e IS authorised; nothing half stored (the
// "103" written before the send stays, the order taken over is not settled); the file with the protocol kept. A
// consultation by key completes it, the manager's or the send page's: "100" and the order settled.
TEST_F(RespostasEnvioNFe, AutorizacaoNaoGravadaConcluidaPelaConsulta)
{
    executarSql({ "CREATE EXCEPTION E_TESTE_QUITACAO 'quitacao recusada'" });
    struct Caso {
        const char* nome;
        std::function<void(qint64 nf, const QString& chave)> consultar;
    };
    const Caso casos[] = {
        { "gerenciador",
            [this](qint64 nf, const QString&) {
                pastasFiscais().sPastaNFeLog20 = sessao().sPastaSistema + QStringLiteral("NFe\\Log20");
                LinhaGerenciadorNF linha;
                linha.chaveTabela = nf;
                linha.filial = 1;
                linha.statusNF = QStringLiteral("103");
                EnvioNF pagina;
                mensagens().responder({ 0, 0 });
                EXPECT_TRUE(Consulta_NFe_Pela_Chave(linha, pagina).linhaAlterada);
            } },
        { "página de envio",
            [this](qint64, const QString& chave) {
                mensagens().responder(0);
                EXPECT_TRUE(Consulta_NF(*hospede, chave, QStringLiteral("103"), {}).startsWith(QStringLiteral("|OK|")));
            } },
    };
    qint64 pedido = 900;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto statusPedido = [pedido] {
            return Consulta_Valor_SQL(QStringLiteral("select STATUS from VEN_BASIC where CHAVE_TABELA = ?"), { pedido })
                .toString();
        };
        const qint64 nf = novaNF();
        executarSql({ QStringLiteral("insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS) "
                                     "values (%1, 'PED', 'PED01-%1', 1, 'A')")
                          .arg(pedido)
                          .toLatin1()
                          .constData(),
            QStringLiteral("update VEN_NF set PEDIDO_RECUPERADO = %1 where CHAVE_TABELA = %2")
                .arg(pedido)
                .arg(nf)
                .toLatin1()
                .constData(),
            "CREATE TRIGGER T_TESTE_QUITACAO FOR VEN_BASIC BEFORE UPDATE AS BEGIN IF (NEW.STATUS = 'Q' AND "
            "OLD.STATUS IS DISTINCT FROM 'Q') THEN EXCEPTION E_TESTE_QUITACAO; END" });
        ASSERT_TRUE(prepararEnvio(nf));
        const QString chave = chaveAtual();
        mensagens().responder(0);
        EXPECT_EQ(Envia_NF(*hospede), kPassoOK);
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("FOI AUTORIZADA pela SEFAZ")));
        EXPECT_EQ(sefaz->situacao(chave), 100);
        EXPECT_EQ(coluna(nf, "STATUS_NF"), QStringLiteral("103"));
        EXPECT_EQ(coluna(nf, "CHAVE_NFE"), chave);
        EXPECT_EQ(statusPedido(), QStringLiteral("A"));
        QFile arquivo(plataforma::caminhoLocal(Arquivo_XML_NFe_Filial(1, chave)));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        EXPECT_TRUE(arquivo.readAll().contains("<nProt>"));

        executarSql({ "DROP TRIGGER T_TESTE_QUITACAO" });
        c.consultar(nf, chave);
        EXPECT_EQ(coluna(nf, "STATUS_NF"), QStringLiteral("100"));
        EXPECT_EQ(statusPedido(), QStringLiteral("Q"));
        mensagens().limpar();
        ++pedido;
    }
}

TEST_F(RespostasEnvioNFe, ConexaoRecusadaReenviaQuandoASefazNaoConhece)
{
    const qint64 nf = novaNF();
    ASSERT_TRUE(prepararEnvio(nf));
    const QString primeira = chaveAtual();
    SefazTeste::Roteiro recusar;
    recusar.falha = SefazTeste::Falha::Recusar;
    sefaz->roteirizar(recusar);
    mensagens().responder(0);
    EXPECT_EQ(Envia_NF(*hospede), QString());
    EXPECT_EQ(coluna(nf, "STATUS_NF"), QStringLiteral("103"));

    sefaz->roteirizar({});
    ASSERT_TRUE(prepararEnvio(nf));
    const QString segunda = chaveAtual();
    EXPECT_EQ(Envia_NF(*hospede), kPassoOK);
    EXPECT_EQ(coluna(nf, "CHAVE_NFE"), segunda);
    EXPECT_FALSE(arquivoExiste(primeira));
    EXPECT_TRUE(arquivoExiste(segunda));
    EXPECT_EQ(sefaz->situacao(segunda), 100);
}

TEST_F(RespostasEnvioNFe, SemSincroniaNadaEnviadoEAssincronoVaiSincrono)
{
    // No sending mode: a configuration error told before anything goes out, never an unknown outcome ("103").
    config(QStringLiteral("NOTA_FISCAL_ELETRONICA_TIPO_SINCRONIA"), QString());
    const qint64 nf = novaNF();
    ASSERT_TRUE(prepararEnvio(nf));
    mensagens().responder(0);
    EXPECT_EQ(Envia_NF(*hospede), QString());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("NOTA_FISCAL_ELETRONICA_TIPO_SINCRONIA")));
    EXPECT_EQ(chamadas(QStringLiteral("NFeAutorizacao4")), 0);
    EXPECT_EQ(coluna(nf, "STATUS_NF"), QString());
    mensagens().limpar();

    // "ASSINCRONO": the batch of its one note still asks for the synchronous answer, the only one the authority
    // gives a batch of one note; no receipt is queried.
    config(QStringLiteral("NOTA_FISCAL_ELETRONICA_TIPO_SINCRONIA"), QStringLiteral("ASSINCRONO"));
    const qint64 outra = novaNF();
    ASSERT_TRUE(prepararEnvio(outra));
    EXPECT_EQ(Envia_NF(*hospede), kPassoOK) << envio.andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(coluna(outra, "STATUS_NF"), QStringLiteral("100"));
    EXPECT_EQ(chamadas(QStringLiteral("NFeAutorizacao4")), 1);
    EXPECT_EQ(chamadas(QStringLiteral("NFeRetAutorizacao4")), 0);
    ASSERT_FALSE(sefaz->mensagens().isEmpty());
    EXPECT_TRUE(sefaz->mensagens().last().contains("<indSinc>1</indSinc>"));
    EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
} // namespace pellurix::nfe::teste
