#include "nfce/FluxoNFCe.h"

#include "EmissaoTeste.h"
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/seguranca/XmlSignLibXml2.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "nfce/ConsultaNFCe.h"
#include "nfce/ContingenciaNFCe.h"
#include "nfce/EnvioGerenciadorNFCe.h"
#include "nfce/GerenciadorNFCe.h"
#include "nfce/ImprimeNFCe.h"
#include "nfce/InstalacaoNFCe.h"
#include "nfce/InutilizacaoNFCe.h"
#include "nfce/ServicosSefazNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/conclusao/SaidaPedido.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/firebird/DriverFirebird.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/vendas/DocumentoVenda.h"
#include "shared/vendas/Inutilizacao.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimeZone>
#include <QTimer>
#include <QUrlQuery>

namespace pellurix {
namespace {

using teste::SefazTeste;

class FluxoNFCeTeste : public teste::EmissaoTeste {
protected:
    struct Nota {
        QString status, enviada, chave, protocolo, numero, tpEmiss;
    };
    Nota nota(int chaveNFC) const
    {
        QSqlQuery q
            = Executa_Select(QStringLiteral("SELECT N.STATUS_NF, N.NFE_ENVIADA, N.CHAVE_NFE, N.NR_RECIBO_NF, B.NR_NF, "
                                            "N.TP_EMISS FROM VEN_NF N JOIN VEN_BASIC B ON B.CHAVE_TABELA = "
                                            "N.CHAVE_TABELA WHERE N.CHAVE_TABELA = ?"),
                { chaveNFC });
        Nota n;
        if (q.next())
            n = { q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), q.value(5).toString().trimmed() };
        return n;
    }
    QString vinculoPedido() const
    {
        return valor(QStringLiteral("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido });
    }
    bool emitir()
    {
        andamento.clear();
        return Emite_NFCe_Pedido(pedido, 0, 0, andamento);
    }
    void roteiro(std::deque<int> cStats, SefazTeste::Falha falha = SefazTeste::Falha::Nenhuma)
    {
        SefazTeste::Roteiro r;
        r.cStatNotas = std::move(cStats);
        r.falha = falha;
        sefaz->roteirizar(r);
    }
    QStringList andamento;
};

// The seeded order's output on conclusion (the electronic-coupon layout) becomes an authorised NFC-e: stored,
// linked, its file the authorised document that both schema series and xmlsec1 accept, with a QR code whose hash
// is the CSC's; the starting number used once; one print.
TEST_F(FluxoNFCeTeste, PedidoAutorizadoArmazenadoEImpresso)
{
    ResultadoConclusao r;
    Emite_Documento(Monta_IDDocVenda(QString::number(pedido)), QStringLiteral("IMPRIMIR"),
        QStringLiteral("CUPOM_ELETRONICO.LAY"), r);
    ASSERT_EQ(r.saidas, QStringList { QStringLiteral("NFC-e") }) << r.naoFeitas.join(QLatin1Char(',')).toStdString();
    const int nfc = ultimaNFC();
    const Nota n = nota(nfc);
    EXPECT_EQ(n.status, QStringLiteral("100"));
    EXPECT_EQ(n.enviada, QStringLiteral("S"));
    EXPECT_EQ(n.numero, QStringLiteral("1500"));
    EXPECT_EQ(n.chave.size(), 44);
    EXPECT_FALSE(n.protocolo.isEmpty());
    EXPECT_EQ(n.tpEmiss, QStringLiteral("1"));
    EXPECT_EQ(vinculoPedido(), QStringLiteral("NFC01-1500"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { nfc }),
        QStringLiteral("NFC01-1500-%1").arg(nfc));
    EXPECT_EQ(Le_Config_Filial(QStringLiteral("TXT"),
                  QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL"), QStringLiteral("1")),
        QString());
    EXPECT_EQ(vias, QList<bool> { false });

    QFile f(arquivoXml(n.chave));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QByteArray xml = f.readAll();
    for (const char* serie : { "PL_009_V4/procNFe_v4.00.xsd", "PL_010/procNFe_v4.00.xsd" })
        EXPECT_EQ(dfe::teste::validarEsquema(QString::fromUtf8(xml), QString::fromLatin1(serie)), QString()) << serie;
    QString erro;
    EXPECT_TRUE(dfe::teste::xmlsecAceita(xml, &erro)) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(arquivoXml(n.chave).replace(QStringLiteral("-nfce.xml"), QStringLiteral("-nfe.xml"))));

    // The QR code's hash: SHA-1 of the parameters followed by the CSC, recomputed by openssl.
    const QString texto = QString::fromUtf8(xml);
    const qsizetype i = texto.indexOf(QStringLiteral("<qrCode>"));
    ASSERT_GE(i, 0);
    const QString qr = texto.mid(i + 8, texto.indexOf(QStringLiteral("</qrCode>"), i) - i - 8);
    const QString p = QUrlQuery(qr.section(QLatin1Char('?'), 1)).queryItemValue(QStringLiteral("p"));
    const QStringList partes = p.split(QLatin1Char('|'));
    ASSERT_EQ(partes.size(), 5) << p.toStdString();
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), { QStringLiteral("dgst"), QStringLiteral("-sha1") });
    openssl.write(
        (partes.mid(0, 4).join(QLatin1Char('|')) + QStringLiteral("0123456789ABCDEF0123456789ABCDEF")).toUtf8());
    openssl.closeWriteChannel();
    ASSERT_TRUE(openssl.waitForFinished(10000));
    EXPECT_TRUE(QString::fromLatin1(openssl.readAllStandardOutput()).trimmed().toUpper().endsWith(partes[4].toUpper()));

    // Printed again from the stored file (the conclusion's reprint), once.
    vias.clear();
    EXPECT_TRUE(saidaPedido().reimprimirNFCe(nfc, false));
    EXPECT_EQ(vias, QList<bool> { false });

    // The starting number, once used, is not written again by the next notes: every workstation emits, and one
    // key rewritten by several at once is refused as a conflict.
    executarSql({ "create sequence TESTE_ESCRITAS_NFCE_INICIAL",
        "create trigger TESTE_CONTA_NFCE_INICIAL for CONFIG after insert or update as declare n bigint; begin if "
        "(new.SECAO_CAMPO containing 'NUMERO_NFCE_INICIAL') then n = gen_id(TESTE_ESCRITAS_NFCE_INICIAL, 1); end" });
    pedido = novoPedido();
    ResultadoConclusao seguinte;
    Emite_Documento(Monta_IDDocVenda(QString::number(pedido)), QStringLiteral("IMPRIMIR"),
        QStringLiteral("CUPOM_ELETRONICO.LAY"), seguinte);
    ASSERT_EQ(seguinte.saidas, QStringList { QStringLiteral("NFC-e") });
    EXPECT_EQ(nota(ultimaNFC()).numero, QStringLiteral("1501"));
    EXPECT_EQ(valor(QStringLiteral("SELECT GEN_ID(TESTE_ESCRITAS_NFCE_INICIAL, 0) FROM RDB$DATABASE"), {}),
        QStringLiteral("0"));
}

// The note's schema is compiled beside the clone and the fill, not by the validation the first note of a
// workstation waits on: once in the process per schema file, and the notes after it compile nothing.
TEST_F(FluxoNFCeTeste, EsquemaCompiladoAoLadoDaPrimeiraNota)
{
    const int antes = dfe::esquemasCompilados();
    const int nestaLinha = dfe::esquemasCompiladosNestaLinha();
    for (int i = 0; i < 2; ++i) {
        if (i > 0)
            pedido = novoPedido();
        ASSERT_TRUE(emitir()) << andamento.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(nota(ultimaNFC()).status, QStringLiteral("100")) << "nota " << i + 1;
        EXPECT_EQ(dfe::esquemasCompiladosNestaLinha(), nestaLinha) << "nota " << i + 1;
        EXPECT_EQ(dfe::esquemasCompilados(), antes + 1) << "nota " << i + 1;
    }
}

// An emission is paid in round trips to the server (the workstations reach it over the network), and while the
// clone holds the order-saving lock the other workstations wait: what one authorised note sends the server is
// counted, once the first note of the process has read what it reads once.
TEST_F(FluxoNFCeTeste, ComandosDeUmaNotaAutorizada)
{
    ASSERT_TRUE(emitir()) << andamento.join(QLatin1Char('/')).toStdString();
    pedido = novoPedido();
    const quint64 antes = firebird::comandosExecutadosFirebird();
    ASSERT_TRUE(emitir()) << andamento.join(QLatin1Char('/')).toStdString();
    const quint64 comandos = firebird::comandosExecutadosFirebird() - antes;
    EXPECT_EQ(nota(ultimaNFC()).status, QStringLiteral("100"));
    EXPECT_EQ(vias.size(), 2);
    // 38: the sale's row taken with its notes by the one-note door, the stock rule's one read of the products, and
    // the order read through its door when the authorised note is linked to it.
    EXPECT_LE(comandos, 38u) << comandos << " comandos na emissão";
}

// A note refused by its own checks (an item without NCM) or by the branch's set-up (no CSC file) leaves no NFC
// document behind and takes no number: once mended, the first note still gets the starting number.
TEST_F(FluxoNFCeTeste, RecusaAntesDoEnvioNaoConsomeNumero)
{
    const auto documentos
        = [&] { return valor(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NFC'")); };
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("UPDATE VEN_ITENS SET NCM = '' WHERE CHAVE_TABELA = %1").arg(pedido), QStringLiteral("teste")));
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(emitir());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Produtos sem o código NCM")));
    EXPECT_EQ(documentos(), QStringLiteral("0"));

    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("UPDATE VEN_ITENS SET NCM = '48202000' WHERE CHAVE_TABELA = %1").arg(pedido),
        QStringLiteral("teste")));
    const QString csc = plataforma::caminhoLocal(Arquivo_CSC_Filial(QStringLiteral("1")));
    ASSERT_TRUE(QFile::rename(csc, csc + QStringLiteral(".fora")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(emitir());
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("Arquivo de Configuração não encontrado!"));
    EXPECT_EQ(documentos(), QStringLiteral("0"));
    ASSERT_TRUE(QFile::rename(csc + QStringLiteral(".fora"), csc));

    EXPECT_TRUE(emitir()) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(documentos(), QStringLiteral("1"));
    EXPECT_EQ(nota(ultimaNFC()).numero, QStringLiteral("1500"));
    EXPECT_EQ(nota(ultimaNFC()).status, QStringLiteral("100"));

    // An order saved without its payment (a table still open): told, and no number taken.
    pedido = novoPedido();
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("DELETE FROM VEN_PLANO WHERE CHAVE_TABELA = %1").arg(pedido), QStringLiteral("teste")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(emitir());
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("NFC-e sem pagamento"));
    EXPECT_EQ(documentos(), QStringLiteral("1"));
}

// The note is dated by the clock of the issuer's state, whatever the workstation's zone: at 14:30:05 UTC a shop in
// São Paulo issues at 11:30:05-03:00, in the XML and on the DANFC-e alike.
TEST_F(FluxoNFCeTeste, DataDaNotaNoFusoDoEstadoDoEmitente)
{
    plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 10), QTime(14, 30, 5), Qt::UTC));
    ASSERT_TRUE(emitir()) << andamento.join(QLatin1Char('\n')).toStdString();
    QFile f(arquivoXml(nota(ultimaNFC()).chave));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("<dhEmi>2026-03-10T11:30:05-03:00</dhEmi>"))) << xml.toStdString();
}

// The answers of the tax authority: a number taken by another key is renumbered (under the lock, with its
// identification) and sent again; a rejection is stored with no sending state and no link; the clock advice for 704.
TEST_F(FluxoNFCeTeste, RespostasDaSefaz)
{
    roteiro({ 539, 100 });
    const bool emitiu = emitir();
    EXPECT_TRUE(emitiu) << andamento.join(QLatin1Char('\n')).toStdString();
    int nfc = ultimaNFC();
    EXPECT_EQ(nota(nfc).numero, QStringLiteral("1501"));
    EXPECT_EQ(nota(nfc).status, QStringLiteral("100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { nfc }),
        QStringLiteral("NFC01-1501-%1").arg(nfc));
    EXPECT_EQ(valor(QStringLiteral("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { nfc }),
        QStringLiteral("NFC01-1501"));
    EXPECT_TRUE(andamento.join(QLatin1Char('\n')).contains(QStringLiteral("Duplicidade Detectada")));
    const auto inutilizacoes = [&] {
        return valor(QStringLiteral("SELECT LIST(B.NR_NF || ':' || N.STATUS_NF) FROM VEN_BASIC B JOIN VEN_NF N ON "
                                    "N.CHAVE_TABELA = B.CHAVE_TABELA WHERE B.NR_PED_ORC_OS STARTING WITH 'INUTILIZAR'"),
            {});
    };
    EXPECT_EQ(inutilizacoes(), QString()) << "a duplicity voids nothing";
    // 206 (number voided) on a first send: renumbered the same way (another sale: this one has its note), and the
    // number left is recorded voided, as the authority holds it (its own voiding may never have been recorded).
    for (int cStat : { 206 }) {
        pedido = novoPedido();
        roteiro({ cStat, 100 });
        EXPECT_TRUE(emitir()) << cStat;
        const Nota emitida = nota(
            valor(QStringLiteral("SELECT CHAVE_TABELA FROM VEN_BASIC WHERE TIPO_DOC = 'NFC' AND VINCULO_DOC = ?"),
                { vinculoPedido() })
                .toInt());
        EXPECT_EQ(emitida.status, QStringLiteral("100")) << cStat;
        EXPECT_EQ(inutilizacoes(), QStringLiteral("%1:102").arg(emitida.numero.toInt() - 1)) << cStat;
    }
    EXPECT_TRUE(andamento.join(QLatin1Char('\n')).contains(QStringLiteral("Numeração já inutilizada")));

    // A rejection: stored as such, shown, no link; the run did not complete.
    pedido = novoPedido();
    roteiro({ 225 });
    mensagens().responder(RespOK);
    EXPECT_FALSE(emitir());
    nfc = ultimaNFC();
    EXPECT_EQ(nota(nfc).status, QStringLiteral("225"));
    EXPECT_EQ(nota(nfc).enviada, QString());
    EXPECT_EQ(vinculoPedido(), QString());
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("Mensagem de Retorno da Sefaz"));
    EXPECT_FALSE(QFile::exists(arquivoXml(nota(nfc).chave)));

    // 704 with no time zone set: the clock advice, stored as a rejection.
    roteiro({ 704 });
    mensagens().responder(RespOK);
    emitir();
    EXPECT_EQ(nota(ultimaNFC()).status, QStringLiteral("704"));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("NFCe Rejeitada"));
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("Mensagem Original:|704-")));
}

// A voiding the authority granted and the program never recorded (its workstation stopped between the answer and the
// record's commit): the next note numbered with that number hears it voided, takes the next number and records the
// voiding, so the number is known voided here as it is there, and no number is left skipped.
TEST_F(FluxoNFCeTeste, NumeroInutilizadoSemRegistroRegistradoPelaEmissao)
{
    ASSERT_TRUE(emitir()) << andamento.join(QLatin1Char('\n')).toStdString();
    const int seguinte = nota(ultimaNFC()).numero.toInt() + 1;
    const CamposInutilizacaoNFCe campos = Campos_Iniciais_Inutilizacao_NFCe(QString::number(seguinte));
    QString resposta;
    servicosSefazNFCe().inutilizar(campos.ano, campos.justificativa, campos.serie, campos.nfInicial, campos.nfFinal,
        campos.modelo, campos.cnpj, resposta);
    ASSERT_TRUE(sefaz->inutilizado(campos.cnpj, 65, campos.serie.toInt(), seguinte)) << resposta.toStdString();

    pedido = novoPedido();
    ASSERT_TRUE(emitir()) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(vinculoPedido(), QStringLiteral("NFC01-%1").arg(seguinte + 1));
    EXPECT_EQ(valor(QStringLiteral("SELECT N.STATUS_NF FROM VEN_BASIC B JOIN VEN_NF N ON N.CHAVE_TABELA = "
                                   "B.CHAVE_TABELA WHERE B.NR_PED_ORC_OS = ? AND B.TIPO_DOC = 'NFC' AND B.NR_NF = ?"),
                  { numeroRegistroInutilizacao(1, seguinte), seguinte }),
        QStringLiteral("102"));
}

// An answer lost after the authority authorised the note: the retry asks about the key before sending again, and the
// sale has its one note, stored with the protocol the consultation gave, linked and printed once.
TEST_F(FluxoNFCeTeste, RespostaPerdidaConsultadaAntesDoReenvio)
{
    SefazTeste::Roteiro perder;
    perder.falha = SefazTeste::Falha::ProcessarSemResponder;
    perder.vezesFalha = 1;
    sefaz->roteirizar(perder);
    mensagens().responder(RespSim); // more attempts
    emitir(); // a run that went through a failed send ends false, whatever the retries did
    const int nfc = ultimaNFC();
    const Nota n = nota(nfc);
    EXPECT_EQ(n.status, QStringLiteral("100"));
    EXPECT_EQ(n.numero, QStringLiteral("1500"));
    EXPECT_EQ(sefaz->situacao(n.chave), 100);
    EXPECT_FALSE(n.protocolo.isEmpty());
    EXPECT_EQ(vinculoPedido(), QStringLiteral("NFC01-1500"));
    EXPECT_EQ(sefaz->chamadas().count(QStringLiteral("NFeAutorizacao4")), 1);
    EXPECT_EQ(sefaz->chamadas().count(QStringLiteral("NFeConsultaProtocolo4")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NFC'")), QStringLiteral("1"));
    EXPECT_EQ(vias, QList<bool> { false });
    QFile f(arquivoXml(n.chave));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(n.protocolo.toUtf8()));
}

// A duplicity of the note's own key is settled by consulting that key before any renumbering: held there, the note is
// stored as it is; unknown there, renumbered and sent; any other answer leaves it "103", nothing renumbered, and the
// next emission of the sale asks again before issuing anything.
TEST_F(FluxoNFCeTeste, DuplicidadeConsultaAntesDeRenumerar)
{
    struct Caso {
        const char* nome;
        std::deque<std::pair<int, QString>> consultas;
        const char* status;
        const char* inicial;
        const char* numero;
    };
    const Caso casos[] = {
        { "autorizada na SEFAZ", {}, "100", "1500", "1500" },
        { "desconhecida na SEFAZ", { { 217, QStringLiteral("Rejeicao: NF-e nao consta na base de dados da SEFAZ") } },
            "100", "1600", "1601" },
        { "consulta sem situação da nota", { { 656, QStringLiteral("Rejeicao: Consumo Indevido") } }, "103", "1700",
            "1700" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL", QString::fromLatin1(c.inicial));
        pedido = novoPedido();
        SefazTeste::Roteiro r;
        r.cStatNotas = { 204, 100 };
        r.consultas = c.consultas;
        sefaz->roteirizar(r);
        if (QLatin1String(c.status) == QLatin1String("103"))
            mensagens().responder(RespOK);
        emitir();
        const int nfc = ultimaNFC();
        const Nota n = nota(nfc);
        EXPECT_EQ(n.status, QString::fromLatin1(c.status)) << andamento.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(n.numero, QString::fromLatin1(c.numero));
        EXPECT_EQ(sefaz->situacao(n.chave), 100);
        // Authorised or of unknown outcome, the note is the sale's: the sale names it, by its new number too.
        EXPECT_EQ(vinculoPedido(), QStringLiteral("NFC01-") + n.numero);
        // The authority's record and the database agree: no other note of this sale is authorised.
        const QString outras = valor(QStringLiteral("SELECT LIST(N.CHAVE_NFE) FROM VEN_BASIC B JOIN VEN_NF N ON "
                                                    "N.CHAVE_TABELA = B.CHAVE_TABELA WHERE B.TIPO_DOC = 'NFC' AND "
                                                    "B.CHAVE_TABELA <> ? AND B.ORIGEM_DOC = (SELECT NR_PED_ORC_OS FROM "
                                                    "VEN_BASIC WHERE CHAVE_TABELA = ?)"),
            { nfc, pedido });
        for (const QString& outra : outras.split(QLatin1Char(','), Qt::SkipEmptyParts))
            EXPECT_EQ(sefaz->situacao(outra.trimmed()), 0) << outra.toStdString();
        mensagens().limpar();
    }

    // The sale left "103": its next emission consults the key first; the authority holds it, so it is stored and
    // nothing more is issued.
    const int incerta = ultimaNFC();
    sefaz->roteirizar({});
    mensagens().responder({ RespOK, RespOK });
    const qsizetype envios = sefaz->chamadas().count(QStringLiteral("NFeAutorizacao4"));
    emitir();
    EXPECT_EQ(nota(incerta).status, QStringLiteral("100"));
    EXPECT_EQ(ultimaNFC(), incerta);
    EXPECT_EQ(sefaz->chamadas().count(QStringLiteral("NFeAutorizacao4")), envios);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("FOI AUTORIZADA pela SEFAZ")));
}

// An answer about the request (the batch refused, 656) is no status of the note: told, nothing stored on it.
TEST_F(FluxoNFCeTeste, RespostaDoPedidoNaoEStatusDaNota)
{
    SefazTeste::Roteiro r;
    r.cStatLotes = { 656 };
    sefaz->roteirizar(r);
    mensagens().responder(RespOK);
    EXPECT_FALSE(emitir());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("656-Rejeicao: Consumo Indevido")));
    const Nota n = nota(ultimaNFC());
    EXPECT_EQ(n.status, QString());
    EXPECT_EQ(n.enviada, QString());
    EXPECT_EQ(sefaz->situacao(n.chave), 0);
    // The note is still the sale's, to be sent: the sale names it.
    EXPECT_EQ(vinculoPedido(), QStringLiteral("NFC01-") + n.numero);
}

// The manager's send of a refused note issues its ORDER again: the new note is linked and settles the order, and the
// refused one, whose number was passed over, is listed to be voided and voided with its range. A second send of the
// refused row finds the sale with its note and issues nothing.
TEST_F(FluxoNFCeTeste, GerenciadorReemiteOPedidoEListaONumeroPassado)
{
    Instala_Envio_Gerenciador_NFCe();
    roteiro({ 225 });
    mensagens().responder(RespOK);
    emitir();
    const int recusada = ultimaNFC();
    ASSERT_EQ(nota(recusada).status, QStringLiteral("225"));
    const auto linha = [](int chave) {
        for (const LinhaGerenciadorNFCe& l : Lista_Gerenciador_NFCe({}, {}, 0))
            if (l.chave == chave)
                return l;
        return LinhaGerenciadorNFCe {};
    };

    roteiro({});
    QStringList log;
    LinhaGerenciadorNFCe l = linha(recusada);
    EXPECT_TRUE(Envia_NFCe_Gerenciador(l, Detalhes_NFCe(l), QStringLiteral("123"), log));
    const int autorizada = ultimaNFC();
    ASSERT_NE(autorizada, recusada);
    const Nota n = nota(autorizada);
    EXPECT_EQ(n.status, QStringLiteral("100")) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(n.numero, QStringLiteral("1501"));
    EXPECT_EQ(vinculoPedido(), QStringLiteral("NFC01-1501"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT STATUS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido }), QStringLiteral("Q"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ORIGEM_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { autorizada }),
        valor(QStringLiteral("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido }));

    mensagens().responder(RespOK);
    l = linha(recusada);
    EXPECT_FALSE(Envia_NFCe_Gerenciador(l, Detalhes_NFCe(l), QStringLiteral("123"), log));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Esta venda já tem a NFC-e número 1501")));
    EXPECT_EQ(ultimaNFC(), autorizada);

    // Number 1500 was passed over (the refused note holds it, the authority never took it): listed to be voided.
    EXPECT_TRUE(l.lacuna);
    EXPECT_EQ(l.statusNome, QStringLiteral("A INUTILIZAR"));
    const FaixaLacunaNFCe faixa = Faixa_Lacuna_NFCe(Lista_Gerenciador_NFCe({}, {}, 0), l);
    EXPECT_EQ(faixa.inicial, 1500);
    EXPECT_EQ(faixa.final, 1500);
    EXPECT_FALSE(linha(autorizada).lacuna);
    InutilizacaoNFCe inutilizacao(QString::number(recusada));
    const CamposInutilizacaoNFCe campos
        = Campos_Iniciais_Inutilizacao_NFCe(QString::number(faixa.inicial), QString::number(recusada));
    mensagens().responder(RespOK);
    EXPECT_TRUE(inutilizacao.Inutilizar(campos));
    EXPECT_TRUE(sefaz->inutilizado(QLatin1String(dfe::teste::CertificadosTeste::kCnpj), 65, 1, 1500));
    EXPECT_EQ(nota(recusada).status, QStringLiteral("102"));
    EXPECT_FALSE(linha(recusada).lacuna);
    definirEnvioNFCeGerenciador({});
}

// An authorisation whose storing fails (a write refused): the note and its sale's link are one unit, so nothing of it
// is half stored; the user is told the note IS authorised and gets the DANFC-e; the file with the protocol stays.
// The next emission of that sale stores it from the file and issues nothing; the manager's list does the same for
// another sale.
TEST_F(FluxoNFCeTeste, AutorizacaoNaoGravadaConcluidaPeloArquivo)
{
    executarSql({ "CREATE EXCEPTION E_TESTE_VINCULO 'vinculo recusado'",
        "CREATE TRIGGER T_TESTE_VINCULO FOR VEN_BASIC BEFORE UPDATE AS BEGIN IF (NEW.TIPO_DOC = 'PED' AND "
        "NEW.STATUS = 'Q' AND OLD.STATUS IS DISTINCT FROM 'Q') THEN EXCEPTION E_TESTE_VINCULO; END" });
    const int primeiro = pedido;
    mensagens().responder(RespOK);
    emitir();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("FOI AUTORIZADA pela SEFAZ (protocolo ")));
    const int nfc = ultimaNFC();
    const Nota n = nota(nfc);
    EXPECT_EQ(n.status, QString());
    EXPECT_EQ(n.enviada, QString());
    EXPECT_EQ(sefaz->situacao(n.chave), 100);
    EXPECT_EQ(vinculoPedido(), QStringLiteral("NFC01-") + n.numero); // named since its clone, not settled
    EXPECT_NE(valor(QStringLiteral("SELECT STATUS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { primeiro }),
        QStringLiteral("Q"));
    EXPECT_EQ(vias, QList<bool> { false });
    QFile arquivo(arquivoXml(n.chave));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.readAll().contains("<nProt>"));

    const int segundo = novoPedido();
    pedido = segundo;
    mensagens().responder(RespOK);
    emitir();
    const int nfc2 = ultimaNFC();
    ASSERT_NE(nfc2, nfc);
    executarSql({ "DROP TRIGGER T_TESTE_VINCULO" });

    pedido = primeiro;
    mensagens().responder(RespOK);
    emitir();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("FOI AUTORIZADA pela SEFAZ (a resposta")));
    EXPECT_EQ(ultimaNFC(), nfc2);
    EXPECT_EQ(nota(nfc).status, QStringLiteral("100"));
    EXPECT_FALSE(nota(nfc).protocolo.isEmpty());
    EXPECT_EQ(vinculoPedido(), QStringLiteral("NFC01-") + n.numero);

    Lista_Gerenciador_NFCe({}, {}, 0);
    EXPECT_EQ(nota(nfc2).status, QStringLiteral("100"));
    pedido = segundo;
    EXPECT_EQ(vinculoPedido(), QStringLiteral("NFC01-") + nota(nfc2).numero);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT STATUS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { segundo }), QStringLiteral("Q"));
}

// With the preview configured, the note just authorised goes to the print and e-mail screen instead of the
// printer.
TEST_F(FluxoNFCeTeste, VisualizacaoAbreATela)
{
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_PREVER_DANFCE", QStringLiteral("S"));
    QList<TelaImpressaoNFCe> telas;
    definirTelaImpressaoNFCe([&](const TelaImpressaoNFCe& t) { telas << t; });
    EXPECT_TRUE(emitir());
    definirTelaImpressaoNFCe({});
    EXPECT_TRUE(vias.isEmpty());
    ASSERT_EQ(telas.size(), 1);
    EXPECT_EQ(telas[0].assunto, QStringLiteral("Segue NFC-e Numero: 1500 - MARIA DA SILVA"));
    EXPECT_TRUE(telas[0].arquivoXml.endsWith(nota(ultimaNFC()).chave + QStringLiteral("-nfce.xml")));
    EXPECT_EQ(telas[0].statusChamador, QString());
}

// While the tax authority is asked the windows keep answering, and a second emission asked meanwhile on this
// workstation is refused; the first goes on to its authorisation.
TEST_F(FluxoNFCeTeste, JanelasRespondemDuranteOEnvio)
{
    bool segunda = true;
    QTimer::singleShot(0, [&] {
        QStringList outro;
        segunda = Emite_NFCe_Pedido(pedido, 0, 0, outro);
    });
    mensagens().responder(RespOK);
    EXPECT_TRUE(emitir());
    EXPECT_FALSE(segunda);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("já está sendo emitida")));
    EXPECT_EQ(nota(ultimaNFC()).status, QStringLiteral("100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NFC'")), QStringLiteral("1"));
}

// The asynchronous setting: the note (sent alone, so answered at once by the authorisation) is stored the same
// way.
TEST_F(FluxoNFCeTeste, EnvioAssincrono)
{
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_TIPO_SINCRONIA", QStringLiteral("ASSINCRONO"));
    mensagens().responder(RespNao); // stops the retries should the answer be lost
    EXPECT_TRUE(emitir()) << andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(nota(ultimaNFC()).status, QStringLiteral("100"));
    EXPECT_TRUE(andamento.join(QLatin1Char('\n')).contains(QStringLiteral("Enviando Assincrono...")));
    EXPECT_EQ(mensagens().respostasPendentes(), 1) << "nenhuma pergunta de nova tentativa";
}

// Connection failures without contingency: the question, attempts numbered from 2 after the pause, the question
// again when attempt 10 failed, "Não" stops and the note's file goes.
TEST_F(FluxoNFCeTeste, FalhaDeConexaoTentaDeNovo)
{
    for (SefazTeste::Falha falha :
        { SefazTeste::Falha::Recusar, SefazTeste::Falha::Erro500, SefazTeste::Falha::Vazio }) {
        SCOPED_TRACE(int(falha));
        // A sale of its own each time: the note stopped before its send is the sale's live note.
        pedido = novoPedido();
        roteiro({}, falha);
        pausas.clear();
        mensagens().responder({ RespSim, RespNao });
        emitir();
        EXPECT_EQ(pausas.size(), 9);
        EXPECT_EQ(pausas.value(0), 5000);
        const QStringList boxes = [&] {
            QStringList t;
            for (const auto& r : mensagens().registros())
                t << r.titulo;
            return t;
        }();
        EXPECT_EQ(boxes.mid(boxes.size() - 2),
            (QStringList { QStringLiteral("Envio de NFC-e"), QStringLiteral("Envio de NFC-e") }));
        const int nfc = ultimaNFC();
        EXPECT_NE(nota(nfc).status, QStringLiteral("100"));
        EXPECT_EQ(nota(nfc).enviada, QString()); // pre-stored, never sent
        EXPECT_FALSE(QFile::exists(arquivoXml(nota(nfc).chave)));
    }
    EXPECT_TRUE(
        andamento.join(QLatin1Char('\n')).contains(QStringLiteral("Realizando a tentativa numero: 10 em 5 segundos")));
    EXPECT_FALSE(andamento.join(QLatin1Char('\n')).contains(QStringLiteral("Realizando a tentativa numero: 11")));
}

// The contingency hand-off: with the branch allowing it, the first note is abandoned ("A"), a second one is cloned
// and handed over; an empty sending-mode setting is a configuration error, never a contingency.
TEST_F(FluxoNFCeTeste, ContingenciaESincroniaVazia)
{
    struct Contingencia : ContingenciaNFCe {
        QList<int> emitidas;
        int ativadas = 0;
        void ativarContingenciaAutomatica() override { ++ativadas; }
        bool emitirContingencia(FluxoEmissaoNFCe& f) override
        {
            emitidas << f.chaveNFCe();
            return true;
        }
        bool reemitirContingenciaRejeitada(FluxoEmissaoNFCe&, int) override { return false; }
        bool enviarNFCeContingencia(FluxoEmissaoNFCe&) override { return false; }
    };
    auto c = std::make_unique<Contingencia>();
    Contingencia* contingencia = c.get();
    definirContingenciaNFCe(std::move(c));
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA", QStringLiteral("S"));
    roteiro({}, SefazTeste::Falha::Recusar);
    emitir();
    ASSERT_EQ(contingencia->emitidas.size(), 1);
    const int segunda = contingencia->emitidas.first();
    EXPECT_EQ(contingencia->ativadas, 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT NFE_ENVIADA FROM VEN_NF WHERE CHAVE_TABELA = ?"), { segunda - 1 }),
        QStringLiteral("A"));
    EXPECT_EQ(nota(segunda).numero, QStringLiteral("1501"));
    EXPECT_TRUE(pausas.isEmpty());

    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_TIPO_SINCRONIA", QString());
    roteiro({});
    pedido = novoPedido(); // the first sale keeps its contingency note
    const qsizetype chamadas = sefaz->chamadas().size();
    mensagens().responder(RespOK);
    EXPECT_FALSE(emitir());
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("Erro ao tentar emitir sua NFCe"));
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("TIPO_SINCRONIA")));
    EXPECT_EQ(contingencia->emitidas.size(), 1);
    EXPECT_EQ(sefaz->chamadas().size(), chamadas);
}

// Each batch that went out is kept byte for byte under its key (a renumbered note's batches both), and a lost
// authorised XML is rebuilt from it by the consultation: the schemas of both series and xmlsec1 accept the file.
TEST_F(FluxoNFCeTeste, LoteEnviadoGuardadoRecriaXmlPerdido)
{
    roteiro({ 539, 100 });
    ASSERT_TRUE(emitir()) << andamento.join(QLatin1Char('\n')).toStdString();
    const int nfc = ultimaNFC();
    const Nota n = nota(nfc);
    ASSERT_EQ(n.status, QStringLiteral("100"));

    QList<QByteArray> enviados;
    for (const QByteArray& m : sefaz->mensagens())
        if (m.startsWith("<enviNFe"))
            enviados << m;
    ASSERT_EQ(enviados.size(), 2);
    const QDir pasta(plataforma::caminhoLocal(Pasta_XML_Filial(pastasFiscais().sPastaNFCeLog20, 1)));
    const QStringList guardados = pasta.entryList({ QStringLiteral("*-env-sinc-lot.xml") }, QDir::Files, QDir::Name);
    ASSERT_EQ(guardados.size(), 2) << guardados.join(QLatin1Char(' ')).toStdString();
    QList<QByteArray> conteudos;
    for (const QString& nome : guardados) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        conteudos << f.readAll();
    }
    EXPECT_TRUE(conteudos.contains(enviados[0]) && conteudos.contains(enviados[1]));
    EXPECT_EQ(guardados.filter(n.chave).size(), 1);
    EXPECT_TRUE(guardados.filter(n.chave).value(0).startsWith(QStringLiteral("20260310143005-")));

    ASSERT_TRUE(QFile::remove(arquivoXml(n.chave)));
    mensagens().responder({ RespOK, RespOK });
    QString resposta;
    Consulta_NFCe_Pela_Chave(n.chave, nfc, resposta, QStringLiteral("100"), true);
    QFile f(arquivoXml(n.chave));
    EXPECT_TRUE(
        mensagens().exibiu(QDir::toNativeSeparators(f.fileName()) + QStringLiteral(" de NFC foi criado com sucesso!")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QByteArray xml = f.readAll();
    for (const char* serie : { "PL_009_V4/procNFe_v4.00.xsd", "PL_010/procNFe_v4.00.xsd" })
        EXPECT_EQ(dfe::teste::validarEsquema(QString::fromUtf8(xml), QString::fromLatin1(serie)), QString()) << serie;
    QString erro;
    EXPECT_TRUE(dfe::teste::xmlsecAceita(xml, &erro)) << erro.toStdString();
    EXPECT_TRUE(xml.contains(n.protocolo.toUtf8()));
}

} // namespace
} // namespace pellurix
