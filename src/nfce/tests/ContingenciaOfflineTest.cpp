#include "nfce/ContingenciaOffline.h"

#include "EmissaoTeste.h"
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/core/tests/ServidorHttpsTeste.h"
#include "nfce/ConsultaNFCe.h"
#include "nfce/EnvioGerenciadorNFCe.h"
#include "nfce/FluxoNFCe.h"
#include "nfce/GerenciadorNFCe.h"
#include "nfce/InstalacaoNFCe.h"
#include "nfce/SalvaDadosNFCe.h"
#include "nfce/ServicosSefazNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/firebird/DriverFirebird.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/vendas/NotasDaVenda.h"
#include "testsupport/OutraConexao.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>
#include <functional>

// The offline contingency: a sale made while the tax authority is out of reach printed in contingency, sent
// later from the manager, the notes abandoned meanwhile settled, and a rejected contingency note issued again.
namespace pellurix {
namespace {

using teste::SefazTeste;

class ContingenciaOffline : public teste::EmissaoTeste {
protected:
    void SetUp() override
    {
        EmissaoTeste::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Instala_Contingencia_NFCe();
        Instala_Envio_Gerenciador_NFCe();
        config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA", QStringLiteral("S"));
        config("NFCE_QTD_VIAS_CONTINGENCIA", QStringLiteral("2"));
    }
    void TearDown() override
    {
        definirEnvioNFCeGerenciador({});
        definirServicosSefazNFCe({});
        EmissaoTeste::TearDown();
    }
    struct Nota {
        QString status, enviada, chave, numero, tpEmiss, identificacao, vinculo;
    };
    Nota nota(int chaveNFC) const
    {
        QSqlQuery q
            = Executa_Select(QStringLiteral("SELECT N.STATUS_NF, N.NFE_ENVIADA, N.CHAVE_NFE, B.NR_NF, N.TP_EMISS, "
                                            "B.NR_PED_ORC_OS, B.VINCULO_DOC FROM VEN_NF N JOIN VEN_BASIC B ON "
                                            "B.CHAVE_TABELA = N.CHAVE_TABELA WHERE N.CHAVE_TABELA = ?"),
                { chaveNFC });
        Nota n;
        if (q.next())
            n = { q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), q.value(5).toString().trimmed(),
                q.value(6).toString().trimmed() };
        return n;
    }
    QString contingencia(const char* filial = "1") const
    {
        return Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA"),
            QString::fromLatin1(filial));
    }
    void roteiro(std::deque<int> cStats, SefazTeste::Falha falha = SefazTeste::Falha::Nenhuma)
    {
        SefazTeste::Roteiro r;
        r.cStatNotas = std::move(cStats);
        r.falha = falha;
        sefaz->roteirizar(r);
    }
    QString arquivoContingencia(const QString& chave) const
    {
        return plataforma::caminhoLocal(
            Pasta_XML_Filial(pastasFiscais().sPastaNFCeLog20, 1) + chave + QStringLiteral("-nfce-contingencia.xml"));
    }
    // Notes of new orders issued while the authority refuses every connection, each stored in contingency.
    QList<int> notasEmContingencia(int quantas)
    {
        roteiro({}, SefazTeste::Falha::Recusar);
        QList<int> notas;
        for (int i = 0; i < quantas; ++i) {
            mensagens().responder(RespOK);
            EXPECT_TRUE(Emite_NFCe_Pedido(i == 0 ? pedido : novoPedido(), 0, 0, andamento));
            notas << ultimaNFC();
            EXPECT_EQ(nota(notas.last()).status, QStringLiteral("-50"));
        }
        return notas;
    }
    // The order's note authorised by the authority, whose answer is lost: the sale goes on in contingency.
    void emitirPerdendoAResposta()
    {
        SefazTeste::Roteiro perder;
        perder.falha = SefazTeste::Falha::ProcessarSemResponder;
        perder.vezesFalha = 1;
        sefaz->roteirizar(perder);
        mensagens().responder(RespOK);
        Emite_NFCe_Pedido(pedido, 0, 0, andamento);
    }
    // The manager's send of a stored contingency note.
    void enviarPeloGerenciador(int chaveNFC)
    {
        QFile f(arquivoContingencia(nota(chaveNFC).chave));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList log;
        envioNFCeGerenciador().enviarContingencia(chaveNFC, QString::fromUtf8(f.readAll()), log);
        andamento << log;
    }
    // The order's note issued in contingency, and rejected when the manager sends it: its key.
    int notaRejeitada()
    {
        roteiro({}, SefazTeste::Falha::Recusar);
        mensagens().responder(RespOK);
        Emite_NFCe_Pedido(pedido, 0, 0, andamento);
        const int rejeitada = ultimaNFC();
        roteiro({ 225 });
        mensagens().responder(RespOK);
        enviarPeloGerenciador(rejeitada);
        return rejeitada;
    }
    static qint64 lidas(const QString& tabela)
    {
        return teste::linhasDaConexao({ tabela }, teste::ContadorDeLinhas::Lidas);
    }
    static qint64 alteradas(const QString& tabela)
    {
        return teste::linhasDaConexao({ tabela }, teste::ContadorDeLinhas::Alteradas);
    }
    QStringList andamento;
};

// The whole life: out of reach, the branch goes to "10", the note is printed in contingency (valid, signed, with
// the contingency QR code); back online, the manager sends it, it is authorised and printed once, the note
// abandoned when the contingency began is voided and the branch returns to "1".
TEST_F(ContingenciaOffline, VendaForaDoArAutorizadaDepois)
{
    roteiro({}, SefazTeste::Falha::Recusar);
    mensagens().responder(RespOK);
    // Issued, if in contingency: the sale's output is not reported as not done.
    EXPECT_TRUE(Emite_NFCe_Pedido(pedido, 0, 0, andamento));
    EXPECT_EQ(contingencia(), QStringLiteral("10"));
    const int segunda = ultimaNFC();
    const int primeira = segunda - 1;
    EXPECT_EQ(nota(primeira).enviada, QStringLiteral("A"));
    const Nota n = nota(segunda);
    EXPECT_EQ(n.status, QStringLiteral("-50"));
    EXPECT_EQ(n.tpEmiss, QStringLiteral("9"));
    ASSERT_EQ(n.chave.size(), 44) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(n.chave.mid(34, 1), QStringLiteral("9")); // the key's emission type
    EXPECT_EQ(vias, (QList<bool> { true, false })); // consumer's and establishment's copies

    // The contingency file against both schema series and its signature.
    QFile f(arquivoContingencia(n.chave));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QByteArray xml = f.readAll();
    for (const char* serie : { "PL_009_V4/nfe_v4.00.xsd", "PL_010/nfe_v4.00.xsd" })
        EXPECT_EQ(dfe::teste::validarEsquema(QString::fromUtf8(xml), QString::fromLatin1(serie)), QString()) << serie;
    QString erro;
    EXPECT_TRUE(dfe::teste::xmlsecAceita(xml, &erro)) << erro.toStdString();
    // The offline QR code: key|2|environment|day|total|digest in hex|CSC id|hash, the hash the SHA-1 of the
    // parameters followed by the CSC, recomputed by openssl.
    const QString texto = QString::fromUtf8(xml);
    const qsizetype i = texto.indexOf(QStringLiteral("<qrCode>"));
    ASSERT_GE(i, 0);
    const QString qr = texto.mid(i + 8, texto.indexOf(QStringLiteral("</qrCode>"), i) - i - 8)
                           .remove(QStringLiteral("<![CDATA["))
                           .remove(QStringLiteral("]]>"));
    const QString p = QUrlQuery(qr.section(QLatin1Char('?'), 1)).queryItemValue(QStringLiteral("p"));
    const QStringList partes = p.split(QLatin1Char('|'));
    ASSERT_EQ(partes.size(), 8) << p.toStdString();
    EXPECT_EQ(partes[0], n.chave);
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), { QStringLiteral("dgst"), QStringLiteral("-sha1") });
    openssl.write(
        (partes.mid(0, 7).join(QLatin1Char('|')) + QStringLiteral("0123456789ABCDEF0123456789ABCDEF")).toUtf8());
    openssl.closeWriteChannel();
    ASSERT_TRUE(openssl.waitForFinished(10000));
    EXPECT_TRUE(QString::fromLatin1(openssl.readAllStandardOutput()).trimmed().toUpper().endsWith(partes[7].toUpper()));

    // Still out of reach: the manager's send tells the user to send it later; nothing changes, no retry loop.
    mensagens().responder(RespOK);
    enviarPeloGerenciador(segunda);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Esta NFCe é uma contingência gerada pelo sistema.")));
    EXPECT_EQ(nota(segunda).status, QStringLiteral("-50"));
    EXPECT_EQ(nota(primeira).enviada, QStringLiteral("A"));
    EXPECT_EQ(contingencia(), QStringLiteral("10"));
    EXPECT_TRUE(pausas.isEmpty());

    // Back online: sent from the manager, authorised, linked and printed once; the abandoned note voided.
    roteiro({});
    vias.clear();
    enviarPeloGerenciador(segunda);
    const Nota autorizada = nota(segunda);
    EXPECT_EQ(autorizada.status, QStringLiteral("100")) << andamento.join(QLatin1Char('\n')).toStdString();
    // Kept as an online note is: the nfeProc with the authority's protocol, which the manager finds.
    QFile proc(arquivoXml(autorizada.chave));
    ASSERT_TRUE(proc.open(QIODevice::ReadOnly)) << proc.fileName().toStdString();
    const QByteArray xmlProc = proc.readAll();
    EXPECT_TRUE(xmlProc.contains("<protNFe")) << xmlProc.left(200).toStdString();
    for (const char* serie : { "PL_009_V4/procNFe_v4.00.xsd", "PL_010/procNFe_v4.00.xsd" })
        EXPECT_EQ(dfe::teste::validarEsquema(QString::fromUtf8(xmlProc), QString::fromLatin1(serie)), QString())
            << serie;
    EXPECT_EQ(Nome_Status_NFCe(
                  autorizada.status, autorizada.enviada, !Localiza_XML_NFCe_Gerenciador(autorizada.chave).isEmpty()),
        QStringLiteral("ENVIADA"));
    EXPECT_EQ(autorizada.tpEmiss, QStringLiteral("9"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido }),
        autorizada.vinculo);
    EXPECT_EQ(vias.size(), 1);
    EXPECT_EQ(nota(primeira).status, QStringLiteral("102"));
    EXPECT_EQ(nota(primeira).enviada, QStringLiteral("X"));
    EXPECT_TRUE(sefaz->chamadas().contains(QStringLiteral("NFeInutilizacao4")));
    EXPECT_EQ(contingencia(), QStringLiteral("1"));
}

// A night's notes sent one after the other: the first brings the branch back to "1", the next ones find it so and
// leave the setting's row alone.
TEST_F(ContingenciaOffline, ReenvioEmSequenciaVoltaAoNormalUmaVez)
{
    const QList<int> notas = notasEmContingencia(2);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(contingencia(), QStringLiteral("10"));

    roteiro({});
    enviarPeloGerenciador(notas[0]);
    EXPECT_EQ(nota(notas[0]).status, QStringLiteral("100")) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(contingencia(), QStringLiteral("1"));
    const qint64 antes = alteradas(QStringLiteral("CONFIG"));
    enviarPeloGerenciador(notas[1]);
    EXPECT_EQ(nota(notas[1]).status, QStringLiteral("100")) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(contingencia(), QStringLiteral("1"));
    EXPECT_EQ(alteradas(QStringLiteral("CONFIG")) - antes, 0);
}

// A stored contingency note is sent as it was signed and stored: the authority receives its very bytes, and the
// signature it holds (this certificate's, over that text) is not made a second time.
TEST_F(ContingenciaOffline, NotaGuardadaEnviadaComoFoiAssinada)
{
    const QList<int> notas = notasEmContingencia(2);
    ASSERT_FALSE(HasFailure());
    roteiro({});
    enviarPeloGerenciador(notas[0]); // settles the note abandoned when the contingency began (a signed request)

    QFile f(arquivoContingencia(nota(notas[1]).chave));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray guardada = f.readAll();
    const QByteArray elemento = guardada.mid(guardada.indexOf("<NFe "));
    ASSERT_TRUE(elemento.endsWith("</NFe>")) << guardada.right(100).toStdString();
    const int assinaturas = dfe::assinaturasDeXml();
    enviarPeloGerenciador(notas[1]);
    EXPECT_EQ(nota(notas[1]).status, QStringLiteral("100")) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dfe::assinaturasDeXml() - assinaturas, 0);
    ASSERT_EQ(sefaz->chamadas().last(), QStringLiteral("NFeAutorizacao4"));
    EXPECT_TRUE(sefaz->mensagens().last().contains(elemento)) << sefaz->mensagens().last().toStdString();
}

// An evening's resend sends note after note, each paid in round trips to the server: what one note sends it is
// counted, once the first note has settled the one abandoned when the contingency began and brought the branch
// back to "1".
TEST_F(ContingenciaOffline, ComandosDeUmaNotaReenviada)
{
    const QList<int> notas = notasEmContingencia(3);
    ASSERT_FALSE(HasFailure());
    roteiro({});
    enviarPeloGerenciador(notas[0]);
    enviarPeloGerenciador(notas[1]);
    QFile f(arquivoContingencia(nota(notas[2]).chave));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());

    const quint64 antes = firebird::comandosExecutadosFirebird();
    envioNFCeGerenciador().enviarContingencia(notas[2], xml, andamento);
    const quint64 comandos = firebird::comandosExecutadosFirebird() - antes;
    EXPECT_EQ(nota(notas[2]).status, QStringLiteral("100")) << andamento.join(QLatin1Char('\n')).toStdString();
    // 14: the sale's door reads its row and its notes before the note's link is written, and the order's own door
    // whether it is still a sale.
    EXPECT_LE(comandos, 14u) << comandos << " comandos no envio da nota";
}

// Why a note fell into contingency is told to the clerk with the note's number and kept in the day's log with the
// technical text: a server whose chain is not trusted, a server name the DNS does not know, a server that does
// not answer. A missing file of trusted authorities is a configuration error: a message, no contingency note.
TEST_F(ContingenciaOffline, MotivoDaContingenciaDitoERegistrado)
{
    const QString tabela = pasta(QStringLiteral("servicos.ini"));
    QString tabelaOriginal;
    const auto tabelaComHost = [&](const QString& host) {
        QString texto = tabelaOriginal;
        texto.replace(QStringLiteral("127.0.0.1:%1").arg(sefaz->porta()), host);
        QFile f(tabela);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
    };
    const auto autoridades = [](const QString& arquivo) {
        ASSERT_TRUE(Grava_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), kChaveArquivoCAsFiscal, arquivo));
    };
    const auto logDoDia = [] {
        QString texto;
        QDirIterator it(plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("LogPellu")), QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                texto += deWin1252(f.readAll());
        }
        return texto;
    };
    const QString ca = dfe::teste::CertificadosTeste::instancia().arquivo(QStringLiteral("ca.pem"));
    {
        QFile f(tabela);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        tabelaOriginal = QString::fromUtf8(f.readAll());
    }
    const struct {
        const char* nome;
        std::function<void()> preparar;
        const char* motivo;
    } casos[] = {
        { "cadeia não confiável", [&] { autoridades(QString()); },
            "o certificado do servidor da SEFAZ (127.0.0.1) não é confiável" },
        { "nome desconhecido no DNS",
            [&] {
                autoridades(ca);
                tabelaComHost(QStringLiteral("sefaz-inexistente.invalid"));
            },
            "o endereço do servidor da SEFAZ (sefaz-inexistente.invalid) não foi encontrado (falha de DNS)" },
        { "servidor fora do ar", [&] { tabelaComHost(QStringLiteral("127.0.0.1:%1").arg(dfe::teste::portaFechada())); },
            "não foi possível conectar ao servidor da SEFAZ (127.0.0.1)" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar();
        config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA", QStringLiteral("1"));
        mensagens().limpar();
        mensagens().responder(RespOK);
        const int chavePedido = novoPedido();
        EXPECT_TRUE(Emite_NFCe_Pedido(chavePedido, 0, 0, andamento));
        const Nota n = nota(ultimaNFC());
        EXPECT_EQ(n.status, QStringLiteral("-50"));
        ASSERT_EQ(mensagens().registros().size(), 1);
        const auto& aviso = mensagens().registros().first();
        EXPECT_EQ(aviso.titulo, QStringLiteral("NFC-e emitida em contingência"));
        EXPECT_TRUE(aviso.texto.contains(QStringLiteral("A NFC-e nº %1 foi emitida em CONTINGÊNCIA").arg(n.numero)))
            << aviso.texto.toStdString();
        EXPECT_TRUE(aviso.texto.contains(QString::fromUtf8(c.motivo))) << aviso.texto.toStdString();
        const QString log = logDoDia();
        EXPECT_TRUE(
            log.contains(QStringLiteral("Causa da falha de comunicação com a SEFAZ: ") + QString::fromUtf8(c.motivo)))
            << log.right(3000).toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Descrição Técnica do Erro: SOAPACTION")))
            << log.right(3000).toStdString();
    }

    // The file of trusted authorities named but not there: told, and no note is made.
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA", QStringLiteral("1"));
    autoridades(pasta(QStringLiteral("nao-existe.pem")));
    const int antes = ultimaNFC();
    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Emite_NFCe_Pedido(novoPedido(), 0, 0, andamento));
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().first().titulo, QStringLiteral("Autoridades certificadoras não encontradas"));
    EXPECT_EQ(ultimaNFC(), antes); // told before the clone: no document, no number taken
}

// The copies of a contingency DANFC-e: one, or the consumer's and the establishment's; an empty setting prints
// one.
TEST_F(ContingenciaOffline, ViasDaContingencia)
{
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA", QStringLiteral("10"));
    const struct {
        const char* vias;
        int impressoes;
    } casos[] = { { "1", 1 }, { "2", 2 }, { "3", 2 }, { "", 1 } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.vias);
        config("NFCE_QTD_VIAS_CONTINGENCIA", QString::fromLatin1(c.vias));
        vias.clear();
        mensagens().responder(RespOK);
        Emite_NFCe_Pedido(novoPedido(), 0, 0, andamento);
        EXPECT_EQ(nota(ultimaNFC()).status, QStringLiteral("-50"));
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("a filial está em contingência automática")));
        EXPECT_EQ(vias.size(), c.impressoes);
    }
    EXPECT_TRUE(sefaz->chamadas().isEmpty()); // a branch in "10" never reaches the authority
}

// A branch the user set to "9" is never switched to "10", but its note still goes to contingency.
TEST_F(ContingenciaOffline, FormaNoveFicaNove)
{
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA", QStringLiteral("9"));
    roteiro({}, SefazTeste::Falha::Recusar);
    mensagens().responder(RespOK);
    Emite_NFCe_Pedido(pedido, 0, 0, andamento);
    EXPECT_EQ(contingencia(), QStringLiteral("9"));
    EXPECT_EQ(nota(ultimaNFC()).status, QStringLiteral("-50"));
    // Nor does the switch itself write over it.
    ContingenciaNFCeOffline().ativarContingenciaAutomatica();
    EXPECT_EQ(contingencia(), QStringLiteral("9"));
}

// While the authority is out of reach every note finds the branch at "10": the setting keeps it and its row is not
// written again (a forced write per note, the other workstations reading the branch's settings meanwhile). What such
// a note sends the server is counted once the first note of the process has read what it reads once.
TEST_F(ContingenciaOffline, FilialJaEmContingenciaNaoRegravaAForma)
{
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA", QStringLiteral("10"));
    executarSql({ "create sequence TESTE_ESCRITAS_CONTINGENCIA",
        "create trigger TESTE_CONTA_CONTINGENCIA for CONFIG after insert or update as declare n bigint; begin if "
        "(new.SECAO_CAMPO = 'NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA') then n = "
        "gen_id(TESTE_ESCRITAS_CONTINGENCIA, 1); end" });
    quint64 comandos = 0;
    for (int i = 0; i < 2; ++i) {
        const int chave = i == 0 ? pedido : novoPedido();
        mensagens().responder(RespOK);
        const quint64 antes = firebird::comandosExecutadosFirebird();
        EXPECT_TRUE(Emite_NFCe_Pedido(chave, 0, 0, andamento)) << "nota " << i + 1;
        comandos = firebird::comandosExecutadosFirebird() - antes;
        EXPECT_EQ(nota(ultimaNFC()).status, QStringLiteral("-50")) << "nota " << i + 1;
    }
    EXPECT_EQ(contingencia(), QStringLiteral("10"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT GEN_ID(TESTE_ESCRITAS_CONTINGENCIA, 0) FROM RDB$DATABASE")), QStringLiteral("0"));
    // 32: with the stock rule's one read of the products.
    EXPECT_LE(comandos, 32u) << comandos << " comandos na emissão em contingência";
}

// Sent from the manager and refused: the box, the answer stored, the abandoned notes settled all the same and
// the branch back to "1". A duplicity renumbers the contingency document, not its order.
TEST_F(ContingenciaOffline, RejeicaoEDuplicidadeNoEnvio)
{
    roteiro({}, SefazTeste::Falha::Recusar);
    mensagens().responder(RespOK);
    Emite_NFCe_Pedido(pedido, 0, 0, andamento);
    const int primeiraContingencia = ultimaNFC();
    ASSERT_EQ(nota(primeiraContingencia).status, QStringLiteral("-50"));

    // The batch refused as a request (656): told, and the note stays pending to be sent again.
    SefazTeste::Roteiro consumo;
    consumo.cStatLotes = { 656 };
    sefaz->roteirizar(consumo);
    mensagens().responder(RespOK);
    enviarPeloGerenciador(primeiraContingencia);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("656-Rejeicao: Consumo Indevido")));
    EXPECT_EQ(nota(primeiraContingencia).status, QStringLiteral("-50"));
    EXPECT_EQ(nota(primeiraContingencia).enviada, QStringLiteral("S"));

    roteiro({ 225 });
    mensagens().responder(RespOK);
    enviarPeloGerenciador(primeiraContingencia);
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("NFCe foi rejeitada, verifique o problema e envie novamente ao SEFAZ.")));
    EXPECT_EQ(nota(primeiraContingencia).status, QStringLiteral("225"));
    EXPECT_EQ(nota(primeiraContingencia - 1).status, QStringLiteral("102"));
    EXPECT_EQ(contingencia(), QStringLiteral("1"));

    // Another sale out of reach, then a duplicity of its own key on its send: the authority holds it (an earlier
    // answer was lost), so the consultation stores it as it is, number kept.
    roteiro({}, SefazTeste::Falha::Recusar);
    mensagens().responder(RespOK);
    Emite_NFCe_Pedido(novoPedido(), 0, 0, andamento);
    const int mantida = ultimaNFC();
    const Nota guardada = nota(mantida);
    ASSERT_EQ(guardada.status, QStringLiteral("-50"));
    roteiro({ 204 });
    enviarPeloGerenciador(mantida);
    EXPECT_EQ(nota(mantida).status, QStringLiteral("100")) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(nota(mantida).numero, guardada.numero);
    EXPECT_EQ(sefaz->situacao(guardada.chave), 100);

    // And one whose number another key holds: renumbered under the lock, to the first number no other document holds
    // (the next one is a refused note's here).
    const int outro = novoPedido();
    roteiro({}, SefazTeste::Falha::Recusar);
    mensagens().responder(RespOK);
    Emite_NFCe_Pedido(outro, 0, 0, andamento);
    const int segunda = ultimaNFC();
    const Nota antes = nota(segunda);
    ASSERT_EQ(antes.status, QStringLiteral("-50"));
    const QString numeroPedido
        = valor(QStringLiteral("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { outro });
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, SERIE_NF, DATA_EMISSAO, STATUS) "
                       "VALUES (990010, 'NFC', 1, %1, 1, CURRENT_DATE, 'Q')")
            .arg(antes.numero.toInt() + 1),
        QStringLiteral("teste")));
    ASSERT_TRUE(
        Executa_SQL_Transacao(QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (990010, '225')"),
            QStringLiteral("teste")));
    roteiro({ 539, 100 });
    mensagens().responder(RespOK); // the rebuilt note, issued in contingency while the branch is in "10"
    enviarPeloGerenciador(segunda);
    const Nota depois = nota(segunda);
    const int novoNumero = antes.numero.toInt() + 2;
    EXPECT_EQ(depois.numero, QString::number(novoNumero)) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(depois.identificacao, Identificacao_NFCe(1, novoNumero, segunda));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { outro }), numeroPedido);
    EXPECT_EQ(valor(QStringLiteral("SELECT ANDA_GRAVACAO_PEDORC_HIST FROM FLAGS WHERE ORDEM = 1")),
        QStringLiteral("LIBERADO"));
}

// A sale whose lines all went back (a whole return keeps its header, without lines) makes no note on any NFC-e road:
// online, out of reach (where it would be printed in contingency and kept "-50" for a send the authority refuses),
// or the reissue of its rejected contingency note. Each is refused in words before a number is taken: nothing
// cloned, signed, sent or printed.
TEST_F(ContingenciaOffline, VendaSemItensNaoViraNota)
{
    const int rejeitada = notaRejeitada();
    ASSERT_EQ(nota(rejeitada).status, QStringLiteral("225"));
    const struct {
        const char* caso;
        SefazTeste::Falha falha;
        bool reemissao;
    } casos[] = {
        { "em linha", SefazTeste::Falha::Nenhuma, false },
        { "fora do ar, em contingência", SefazTeste::Falha::Recusar, false },
        { "reemissão da contingência rejeitada", SefazTeste::Falha::Nenhuma, true },
    };
    const QString ultimoNumero = QStringLiteral(
        "SELECT CONTEUDO FROM CONFIG WHERE SECAO_CAMPO = 'NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NFC-E' AND "
        "FILIAL = 1");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int venda = c.reemissao ? pedido : novoPedido();
        for (const char* tabela : { "VEN_GRADE", "VEN_ITENS" })
            ASSERT_TRUE(Executa_SQL_Transacao(
                QStringLiteral("DELETE FROM %1 WHERE CHAVE_TABELA = %2").arg(QLatin1String(tabela)).arg(venda),
                QStringLiteral("teste")));
        const QString numeroVenda
            = valor(QStringLiteral("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { venda });
        roteiro({}, c.falha);
        const int nfcAntes = ultimaNFC();
        const QString numeroAntes = valor(ultimoNumero);
        const qsizetype chamadasAntes = sefaz->chamadas().size();
        vias.clear();
        andamento.clear();
        mensagens().limpar();
        mensagens().responder(RespOK);
        Emite_NFCe_Pedido(venda, 0, c.reemissao ? rejeitada : 0, andamento);
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O pedido %1 não tem itens").arg(numeroVenda)))
            << andamento.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ultimaNFC(), nfcAntes) << "um documento NFC foi gravado";
        EXPECT_EQ(valor(ultimoNumero), numeroAntes) << "um número foi tomado";
        EXPECT_EQ(sefaz->chamadas().size(), chamadasAntes) << sefaz->chamadas().join(u' ').toStdString();
        EXPECT_TRUE(vias.isEmpty()) << "um DANFC-e foi impresso";
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT ANDA_GRAVACAO_PEDORC_HIST FROM FLAGS WHERE ORDEM = 1")),
        QStringLiteral("LIBERADO"));
}

// A stored contingency note whose send fails for a cause other than a lost connection (here its file no longer
// passes the schema: a note kept without items) is told to the user and kept in the log with the cause, and stays
// pending: it was a silent false.
TEST_F(ContingenciaOffline, FalhaNoReenvioDitaERegistrada)
{
    const QList<int> notas = notasEmContingencia(1);
    ASSERT_FALSE(HasFailure());
    roteiro({});
    QFile f(arquivoContingencia(nota(notas[0]).chave));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(f.readAll());
    static const QRegularExpression item(QStringLiteral("<det nItem=.*</det>"));
    ASSERT_GT(xml.remove(item).size(), 0);
    ASSERT_FALSE(xml.contains(QStringLiteral("<det ")));
    andamento.clear();
    mensagens().limpar();
    mensagens().responder(RespOK);
    envioNFCeGerenciador().enviarContingencia(notas[0], xml, andamento);
    const QString aviso = QStringLiteral("A NFC-e em contingência não foi enviada à SEFAZ e continua pendente.");
    EXPECT_TRUE(mensagens().exibiu(aviso)) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(std::any_of(andamento.cbegin(), andamento.cend(), [&](const QString& l) { return l.contains(aviso); }))
        << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(nota(notas[0]).status, QStringLiteral("-50"));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// The clean-up of abandoned notes: one the authority holds is cancelled with its protocol; one it does not know is
// voided; one whose consultation fails stays "A". Each with its own branch's CNPJ and series.
TEST_F(ContingenciaOffline, NotasAbandonadasDeDuasFiliais)
{
    // A note the authority authorised (branch 1) and a number it never saw (branch 2, series 2).
    roteiro({});
    ASSERT_TRUE(Emite_NFCe_Pedido(pedido, 0, 0, andamento)) << andamento.join(QLatin1Char('\n')).toStdString();
    const int autorizada = ultimaNFC();
    ASSERT_EQ(nota(autorizada).status, QStringLiteral("100"));
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'FILIAL DOIS', 'DOIS', 'S')" });
    config("EMPRESA-CGC", QStringLiteral("11.222.333/0001-81"), "2");
    config("NOTA_FISCAL_CONSUMIDOR_SERIENF", QStringLiteral("7"), "2");
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE VEN_NF SET NFE_ENVIADA = 'A', STATUS_NF = NULL WHERE "
                                                     "CHAVE_TABELA = %1")
                                          .arg(autorizada),
        QStringLiteral("teste")));
    executarSql(
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, SERIE_NF, DATA_EMISSAO, STATUS) VALUES "
          "(990001, 'NFC', 2, 321, 2, CURRENT_DATE, 'Q')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, NFE_ENVIADA) VALUES (990001, 'A')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, SERIE_NF, DATA_EMISSAO, STATUS) VALUES "
            "(990002, 'NFC', 1, 322, 1, CURRENT_DATE, 'Q')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, NFE_ENVIADA, CHAVE_NFE) VALUES (990002, 'A', "
            "'35260311222333000181650010000003221000003223')" });

    struct Chamada {
        QString servico, cnpj, serie;
    };
    QList<Chamada> chamadas;
    ServicosSefazNFCe s = servicosSefazNFCePadrao();
    const ServicosSefazNFCe padrao = s;
    s.consultar = [&, padrao](const QString& chave, const QString& recibo, const QString& cnpj, const QString& arquivo,
                      QString& resposta) {
        chamadas << Chamada { QStringLiteral("consultar"), cnpj, {} };
        if (chave.endsWith(QLatin1String("3223")))
            return resposta = QStringLiteral("Falha");
        return padrao.consultar(chave, recibo, cnpj, arquivo, resposta);
    };
    s.inutilizar = [&, padrao](const QString& ano, const QString& j, const QString& serie, const QString& i,
                       const QString& f, const QString& m, const QString& cnpj, QString& resposta) {
        chamadas << Chamada { QStringLiteral("inutilizar"), cnpj, serie };
        return padrao.inutilizar(ano, j, serie, i, f, m, cnpj, resposta);
    };
    s.cancelar = [&, padrao](const QString& lote, const QString& chave, const QString& protocolo, const QString& j,
                     const QString& cnpj, const QString& modelo, QString& resposta) {
        chamadas << Chamada { QStringLiteral("cancelar"), cnpj, {} };
        EXPECT_EQ(j, QStringLiteral("Nota cancela por motivo de duplicidade"));
        EXPECT_FALSE(protocolo.isEmpty());
        return padrao.cancelar(lote, chave, protocolo, j, cnpj, modelo, resposta);
    };
    definirServicosSefazNFCe(s);
    ContingenciaNFCeOffline().Trata_NFCe_A_Inutilizar();

    EXPECT_EQ(nota(autorizada).status, QStringLiteral("135"));
    EXPECT_EQ(nota(autorizada).enviada, QStringLiteral("X"));
    EXPECT_EQ(sefaz->situacao(nota(autorizada).chave), 101);
    EXPECT_EQ(nota(990001).status, QStringLiteral("102"));
    EXPECT_EQ(nota(990002).enviada, QStringLiteral("A")); // its consultation failed: still waiting
    ASSERT_EQ(chamadas.size(), 4);
    EXPECT_EQ(chamadas[0].servico + chamadas[1].servico, QStringLiteral("consultarcancelar"));
    EXPECT_EQ(chamadas[1].cnpj, QLatin1String(dfe::teste::CertificadosTeste::kCnpj));
    EXPECT_EQ(chamadas[2].servico, QStringLiteral("inutilizar"));
    EXPECT_EQ(chamadas[2].cnpj, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(chamadas[2].serie, QStringLiteral("2"));
}

// The look-up of abandoned notes, run after every contingency note sent, reads those notes and not every note the
// shop ever issued: the engine's own counters of the rows this connection read from VEN_NF tell it.
TEST_F(ContingenciaOffline, NotasAbandonadasAchadasSemLerAsOutras)
{
    const int enviadas = 300;
    for (const QString& sql :
        { QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, SERIE_NF, DATA_EMISSAO, "
                         "STATUS) WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N "
                         "WHERE I < %1) SELECT 980000 + I, 'NFC', 1, 5000 + I, 1, CURRENT_DATE, 'Q' FROM N")
                .arg(enviadas),
            QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, NFE_ENVIADA, STATUS_NF) SELECT CHAVE_TABELA, 'S', '100' "
                           "FROM VEN_BASIC WHERE CHAVE_TABELA > 980000"),
            // One number abandoned without a key: the authority never saw it, so it is voided.
            QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, SERIE_NF, DATA_EMISSAO, "
                           "STATUS) VALUES (990001, 'NFC', 1, 321, 1, CURRENT_DATE, 'Q')"),
            QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, NFE_ENVIADA) VALUES (990001, 'A')") })
        ASSERT_TRUE(Executa_SQL_Transacao(sql, QStringLiteral("teste"))) << sql.toStdString();

    const qint64 antes = lidas(QStringLiteral("VEN_NF"));
    ContingenciaNFCeOffline().Trata_NFCe_A_Inutilizar();
    const qint64 lidasNaVarredura = lidas(QStringLiteral("VEN_NF")) - antes;

    EXPECT_EQ(nota(990001).status, QStringLiteral("102"));
    EXPECT_EQ(nota(990001).enviada, QStringLiteral("X"));
    // The abandoned note found, then read again and written when settled; never the sent ones.
    EXPECT_LT(lidasNaVarredura, 10) << lidasNaVarredura << " linhas de VEN_NF lidas com " << enviadas
                                    << " notas enviadas";
}

// Another workstation writes an abandoned note's row while this one asks the authority about it, and commits while the
// settling waits for the row: the settling runs again on the row as stored, and no database text reaches the user.
TEST_F(ContingenciaOffline, AcertoQueEsperouOutraEstacaoNaNotaRepeteEAcerta)
{
    executarSql(
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, SERIE_NF, DATA_EMISSAO, STATUS) VALUES "
          "(990001, 'NFC', 1, 321, 1, CURRENT_DATE, 'Q')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, NFE_ENVIADA) VALUES (990001, 'A')" });
    std::unique_ptr<teste::OutraConexaoSegura> outra;
    ServicosSefazNFCe s = servicosSefazNFCePadrao();
    const ServicosSefazNFCe padrao = s;
    s.inutilizar = [&, padrao](const QString& ano, const QString& j, const QString& serie, const QString& i,
                       const QString& f, const QString& m, const QString& cnpj, QString& resposta) {
        outra = std::make_unique<teste::OutraConexaoSegura>(caminhoBanco(),
            QStringLiteral("UPDATE VEN_NF SET NFE_ENVIADA = NFE_ENVIADA WHERE CHAVE_TABELA = 990001"),
            std::chrono::milliseconds(300));
        return padrao.inutilizar(ano, j, serie, i, f, m, cnpj, resposta);
    };
    definirServicosSefazNFCe(s);
    Acerta_NFCe_Abandonada(990001);
    definirServicosSefazNFCe({});
    ASSERT_TRUE(outra);
    outra.reset();
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(nota(990001).status, QStringLiteral("102"));
    EXPECT_EQ(nota(990001).enviada, QStringLiteral("X"));
}

// A sale whose answer was lost after the authority authorised it goes on in contingency, and the send of the
// contingency note cancels it as a duplicate: it is kept as any issued and cancelled note, its XML with the
// authorisation protocol and, beside it, its cancellation event.
TEST_F(ContingenciaOffline, AutorizadaSemRespostaGuardadaECancelada)
{
    emitirPerdendoAResposta();
    const int contingente = ultimaNFC();
    const int perdida = contingente - 1;
    ASSERT_EQ(nota(contingente).status, QStringLiteral("-50")) << andamento.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(nota(perdida).enviada, QStringLiteral("A"));
    const QString chave = nota(perdida).chave;
    ASSERT_EQ(sefaz->situacao(chave), 100);

    roteiro({});
    mensagens().responder(RespOK);
    enviarPeloGerenciador(contingente);
    ASSERT_EQ(nota(contingente).status, QStringLiteral("100")) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(nota(perdida).status, QStringLiteral("135"));
    EXPECT_EQ(sefaz->situacao(chave), 101);

    QFile proc(arquivoXml(chave));
    ASSERT_TRUE(proc.open(QIODevice::ReadOnly)) << proc.fileName().toStdString();
    const QByteArray xml = proc.readAll();
    EXPECT_TRUE(xml.contains("<protNFe") && xml.contains("<cStat>100</cStat>")) << xml.right(600).toStdString();
    for (const char* serie : { "PL_009_V4/procNFe_v4.00.xsd", "PL_010/procNFe_v4.00.xsd" })
        EXPECT_EQ(dfe::teste::validarEsquema(QString::fromUtf8(xml), QString::fromLatin1(serie)), QString()) << serie;
    QFile evento(QFileInfo(proc.fileName()).dir().filePath(chave + kSufixoEventoCancelamento));
    ASSERT_TRUE(evento.open(QIODevice::ReadOnly)) << evento.fileName().toStdString();
    const QByteArray textoEvento = evento.readAll();
    EXPECT_TRUE(textoEvento.contains("<tpEvento>110111</tpEvento>") && textoEvento.contains(chave.toUtf8()))
        << textoEvento.left(400).toStdString();
}

// A contingency note that the authority rejected is issued again for its order with the same number, still of
// emission type 9, online, and its authorisation stored without printing.
TEST_F(ContingenciaOffline, ReemissaoDaRejeitadaMantemONumero)
{
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL", QStringLiteral("1200"));
    const int rejeitada = notaRejeitada();
    ASSERT_EQ(nota(rejeitada).status, QStringLiteral("225"));
    const QString numero = nota(rejeitada).numero;

    roteiro({});
    vias.clear();
    andamento.clear();
    Emite_NFCe_Pedido(pedido, 0, rejeitada, andamento);
    const int nova = ultimaNFC();
    ASSERT_GT(nova, rejeitada) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(nota(nova).numero, numero);
    EXPECT_EQ(nota(nova).tpEmiss, QStringLiteral("9"));
    EXPECT_EQ(nota(nova).status, QStringLiteral("100")) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(vias.isEmpty());
}

// The order whose rejected contingency note is issued again keeps its state while the new note goes, and after it is
// rejected again: it was marked "I", a state no sale has and nothing reads, and the rejection left it so.
TEST_F(ContingenciaOffline, ReemissaoRejeitadaDeNovoMantemOEstadoDoPedido)
{
    const int rejeitada = notaRejeitada();
    ASSERT_EQ(nota(rejeitada).status, QStringLiteral("225"));
    const QString estado = QStringLiteral("SELECT COALESCE(STATUS, '-') || ':' || IIF(DATA_QUITACAO IS NULL, '-', "
                                          "'quitado') FROM VEN_BASIC WHERE CHAVE_TABELA = ?");
    const QString antes = valor(estado, { pedido });

    roteiro({ 225 });
    andamento.clear();
    mensagens().responder(RespOK);
    Emite_NFCe_Pedido(pedido, 0, rejeitada, andamento);
    ASSERT_GT(ultimaNFC(), rejeitada) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(nota(ultimaNFC()).status, QStringLiteral("225")) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(valor(estado, { pedido }).toStdString(), antes.toStdString());
}

// A sale paid at 23:50 whose note went out in contingency, sent by the manager at 00:10: the authorisation stored the
// next day leaves the day the sale was paid as it was, the order settled on it, not on the day the authority answered.
TEST_F(ContingenciaOffline, AutorizacaoDoDiaSeguinteMantemODiaDoPagamento)
{
    const QDate dia = plataforma::hoje();
    plataforma::fixarRelogio(QDateTime(dia, QTime(23, 50)));
    // Paid as a table's closing pays it, before its note.
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("UPDATE VEN_BASIC SET STATUS = 'Q', DATA_QUITACAO = '%1' WHERE CHAVE_TABELA = %2")
            .arg(dia.toString(Qt::ISODate))
            .arg(pedido),
        QStringLiteral("mesa paga")));
    const int contingencia = notasEmContingencia(1).value(0);
    const QString quitacao
        = QStringLiteral("SELECT STATUS || ' ' || DATA_QUITACAO FROM VEN_BASIC WHERE CHAVE_TABELA = ?");
    const QString doPagamento = QStringLiteral("Q ") + dia.toString(Qt::ISODate);
    ASSERT_EQ(valor(quitacao, { pedido }), doPagamento) << andamento.join(QLatin1Char('\n')).toStdString();

    plataforma::fixarRelogio(QDateTime(dia.addDays(1), QTime(0, 10)));
    roteiro({});
    enviarPeloGerenciador(contingencia);
    plataforma::fixarRelogio({});
    ASSERT_EQ(nota(contingencia).status, QStringLiteral("100")) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(valor(quitacao, { pedido }), doPagamento);
}

// An order whose note waits for the authority (stored in contingency, or sent without an answer) is not cancelled on
// its own: the note may be or become authorised. The note the authority authorised is stored as such, whether the
// manager sends it or consults it by its key; the order is the sale of that note and names it, so that the order
// consultation offers the note's cancellation, which takes the order with it.
TEST_F(ContingenciaOffline, PedidoComNotaAEsperaNaoECanceladoSozinho)
{
    const auto cabecalho = [&] {
        return valor(QStringLiteral("SELECT CANCELADO || VENDA || COALESCE(STATUS, '-') || COALESCE(CAST(DATA_QUITACAO "
                                    "AS VARCHAR(10)), '-') FROM VEN_BASIC WHERE CHAVE_TABELA = ?"),
            { pedido });
    };
    for (const bool pelaConsulta : { false, true }) {
        SCOPED_TRACE(pelaConsulta ? "consulta pela chave" : "envio da contingência");
        if (pelaConsulta) {
            pedido = novoPedido();
            emitirPerdendoAResposta();
        } else {
            notasEmContingencia(1);
        }
        const int nota = pelaConsulta ? ultimaNFC() - 1 : ultimaNFC();
        const QString chave = this->nota(nota).chave;
        ASSERT_EQ(chave.size(), 44) << andamento.join(QLatin1Char('\n')).toStdString();
        const QString antes = cabecalho();
        mensagens().responder(RespOK);
        EXPECT_FALSE(Cancela_Documento(pedido, false));
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("cancele a nota fiscal, e com ela o pedido")));
        EXPECT_EQ(cabecalho(), antes);
        ASSERT_TRUE(antes.startsWith(QStringLiteral("NS"))) << antes.toStdString();

        roteiro({});
        if (pelaConsulta) {
            QString resposta;
            Consulta_NFCe_Pela_Chave(chave, nota, resposta, QString(), false);
        } else {
            enviarPeloGerenciador(nota);
        }
        // The note abandoned for its contingency copy and found authorised there is cancelled there at once as the
        // duplicate it is, and settled ("X"); the order keeps naming the copy, so one sale never holds two live notes.
        ASSERT_EQ(this->nota(nota).status, pelaConsulta ? QStringLiteral("135") : QStringLiteral("100"))
            << andamento.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(cabecalho().startsWith(QStringLiteral("NS"))) << cabecalho().toStdString();
        const int nomeada = pelaConsulta ? ultimaNFC() : nota;
        EXPECT_EQ(valor(QStringLiteral("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido }),
            this->nota(nomeada).vinculo);
        if (pelaConsulta) {
            EXPECT_EQ(valor(QStringLiteral("SELECT NFE_ENVIADA FROM VEN_NF WHERE CHAVE_TABELA = ?"), { nota }),
                QStringLiteral("X"));
            QList<qint64> vivas;
            for (const NotaDaVenda& n : Notas_Da_Venda(pedido))
                if (n.viva)
                    vivas << n.chave;
            EXPECT_EQ(vivas, QList<qint64> { nomeada });
        }
    }
}
} // namespace
} // namespace pellurix
