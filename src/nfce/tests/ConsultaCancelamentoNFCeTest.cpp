#include "config/ConfigNFE_DFX.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "nfce/AndamentoMemo.h"
#include "nfce/CancelamentoNFCe.h"
#include "nfce/CancelamentoNFe.h"
#include "nfce/ComprovanteCancelamentoNFCe.h"
#include "nfce/ConsultaNFCe.h"
#include "nfce/ConsultaNFe.h"
#include "nfce/InutilizacaoNFCe.h"
#include "nfce/ServicosSefazNFCe.h"
#include "nfce/tests/SefazNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/tests/TurnosDaVenda.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "testsupport/OutraEstacao.h"

#include <QDir>
#include <QFile>

// Consultation and cancellation of NFC-e and NF-e against the tax-authority double.
namespace pellurix {
namespace {

using teste::NFCeAutorizada;
using teste::SefazNFCe;
using teste::SefazTeste;

class ConsultaCancelamento : public SefazNFCe {
protected:
    void TearDown() override
    {
        definirServicosSefazNFCe({});
        definirImpressaoComprovanteCancelamento({});
        definirEscolhaArquivo({});
        registrarJanelasDialogos({});
        SefazNFCe::TearDown();
    }
    QString nf(const char* coluna, int chave)
    {
        return valor(
            QStringLiteral("SELECT %1 FROM VEN_NF WHERE CHAVE_TABELA = ?").arg(QLatin1String(coluna)), { chave });
    }
    QString basic(const char* coluna, int chave)
    {
        return valor(
            QStringLiteral("SELECT %1 FROM VEN_BASIC WHERE CHAVE_TABELA = ?").arg(QLatin1String(coluna)), { chave });
    }
    void gravar(const QString& caminho, const QString& texto)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    }
    // The authorised note's file as an NF-e of branch 1, where its cancellation finds it; the folder.
    QString gravarNFe(const NFCeAutorizada& a)
    {
        const QString pasta
            = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("NFe\\Log20\\XmlDestinatario_Filial01"));
        QDir().mkpath(pasta);
        gravar(pasta + QLatin1Char('/') + a.chave + QStringLiteral("-nfe.xml"), a.xml);
        return pasta;
    }
    // The user types the cancellation's justification when it is asked for.
    static void justificarCancelamento()
    {
        JanelasDialogos dialogos;
        dialogos.dialogoBox = [](const QString&, const QString&, const QString&, int, const QString&, bool, bool,
                                  const QString&, QString& resultado) {
            resultado = QStringLiteral("VENDA DESFEITA PELO CLIENTE");
            return true;
        };
        registrarJanelasDialogos(dialogos);
    }
    // Cancels the authorised note of that NFC document from branch 1's folder, the progress lines in `andamento`.
    void cancelarNFCe(const NFCeAutorizada& a, int chaveNFC)
    {
        Cancela_NFCe(a.chave, a.protocolo, QStringLiteral("Cancelamento da NFCe atravez do sistema"),
            a.chave + QStringLiteral("-nfce.xml"),
            sessao().sPastaSistema + QStringLiteral("NFCe\\Log20\\XmlDestinatario_Filial01\\"), chaveNFC, andamento);
    }

    // Logs on the cashier (user 5), who may not cancel orders and whom nobody authorises; the rights asked for go into
    // `pedidas`.
    void logarCaixaSemDireitos(QStringList& pedidas)
    {
        executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (5, 'CAIXA', 1, 'N')" });
        sessao().iCodigoUsuario = 5;
        JanelasDialogos janelas;
        janelas.autorizacao
            = [&pedidas](const QString&, const QString& acao, const QString&, bool, const Decimal*, int) {
                  pedidas << acao;
                  return false;
              };
        registrarJanelasDialogos(janelas);
    }

    QStringList andamento; // of the cancellations cancelarNFCe makes

    // The signed NFe as it went in a batch.
    static QString lote(const QString& nfeProc)
    {
        const qsizetype i = nfeProc.indexOf(QStringLiteral("<NFe "));
        const qsizetype f = nfeProc.indexOf(QStringLiteral("</NFe>"));
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><enviNFe versao=\"4.00\" "
                              "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>1</idLote><indSinc>1</indSinc>")
            + nfeProc.mid(i, f + 6 - i) + QStringLiteral("</enviNFe>");
    }
};

TEST_F(ConsultaCancelamento, LinhasDoMemo)
{
    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 14), QTime(8, 1, 2)));
    QStringList memo;
    const QString texto = QStringLiteral("|GERENCIADOR|") + QString(237, QLatin1Char('a'));
    ASSERT_EQ(texto.size(), 250);
    Registra_Andamento_Memo(texto, memo);
    ASSERT_EQ(memo.size(), 3);
    EXPECT_EQ(memo[0], QStringLiteral("14/12/2026 08:01:02") + QString(96, QLatin1Char('a')));
    EXPECT_EQ(memo[1], QString(109, QLatin1Char('a')));
    EXPECT_EQ(memo[2], QString(32, QLatin1Char('a')));
    plataforma::fixarRelogio({});
}

// Consulting by key aligns the database: an authorised note settles its order; 217 writes no status.
TEST_F(ConsultaCancelamento, ConsultaAlinhaOBanco)
{
    const NFCeAutorizada a = autorizar(500);
    pedidoComNFC(7001, 7002, 500, QString(), a.chave);
    gravar(pastaNFCe() + QLatin1Char('/') + a.chave + QStringLiteral("-nfce.xml"), a.xml);
    QString resposta;
    EXPECT_TRUE(Consulta_NFCe_Pela_Chave(a.chave, 7002, resposta, QString(), false));
    EXPECT_EQ(nf("STATUS_NF", 7002), QStringLiteral("100"));
    EXPECT_EQ(nf("NFE_ENVIADA", 7002), QStringLiteral("S"));
    EXPECT_EQ(nf("NR_RECIBO_NF", 7002), a.protocolo);
    EXPECT_EQ(basic("STATUS", 7001), QStringLiteral("Q"));
    EXPECT_EQ(basic("DATA_QUITACAO", 7001), plataforma::hoje().toString(QStringLiteral("yyyy-MM-dd")));

    // A key the authority does not hold: false, no status written.
    QString desconhecida = a.chave.left(35) + QStringLiteral("87654321");
    int digito = 0;
    ASSERT_TRUE(dfe::CalcularDigitoChave(desconhecida, digito));
    desconhecida += QString::number(digito);
    pedidoComNFC(7003, 7004, 501, QString(), desconhecida);
    EXPECT_FALSE(Consulta_NFCe_Pela_Chave(desconhecida, 7004, resposta, QString(), false));
    EXPECT_EQ(nf("STATUS_NF", 7004), QString());
    EXPECT_EQ(basic("STATUS", 7003), QStringLiteral("A"));
    // A pending contingency note is unknown until sent: its "-50" stays.
    executarSql({ "UPDATE VEN_NF SET STATUS_NF = '-50' WHERE CHAVE_TABELA = 7004" });
    EXPECT_FALSE(Consulta_NFCe_Pela_Chave(desconhecida, 7004, resposta, QStringLiteral("-50"), false));
    EXPECT_EQ(nf("STATUS_NF", 7004), QStringLiteral("-50"));

    // A status that differs from the one stored is told and written; the caller reads its list again.
    bool alterado = false;
    mensagens().responder(RespOK);
    executarSql({ "UPDATE VEN_NF SET STATUS_NF = '204' WHERE CHAVE_TABELA = 7002" });
    EXPECT_TRUE(Consulta_NFCe_Pela_Chave(a.chave, 7002, resposta, QStringLiteral("204"), false, &alterado));
    EXPECT_TRUE(alterado);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O Status da Nota na SEFAZ está diferente do sistema.")));
    EXPECT_EQ(nf("STATUS_NF", 7002), QStringLiteral("100"));

    // An empty key is refused with its box.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Consulta_NFCe_Pela_Chave(QString(), 7002, resposta, QString(), true));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Este registro não possui uma chave de NFC-e válido.")));
}

// The answers as the database takes them: only a status of the note is written. 150 settles like 100; a
// cancellation there cancels the note's document and its order here; 613 (key differs) and 656 (the request refused)
// are about the request, not the note: nothing stored (an authorised "100" stays), and false; "Falha" writes nothing.
TEST_F(ConsultaCancelamento, RespostasDaConsulta)
{
    struct Caso {
        const char* resposta;
        bool achou;
        const char* antes; // the stored status
        const char* status;
        const char* pedido; // the order's STATUS
        const char* cancelado; // the order's and the note's CANCELADO
    };
    const Caso casos[] = {
        { "<retConsSitNFe><cStat>150</cStat><xMotivo>Autorizado fora de prazo</xMotivo><protNFe><infProt><nProt>"
          "135260000000150</nProt></infProt></protNFe></retConsSitNFe>",
            true, "", "150", "Q", "" },
        { "<retConsSitNFe><cStat>613</cStat><xMotivo>Rejeicao: Chave de Acesso difere da existente em BD"
          "</xMotivo></retConsSitNFe>",
            false, "", "", "A", "" },
        { "<retConsSitNFe><cStat>656</cStat><xMotivo>Rejeicao: Consumo Indevido</xMotivo></retConsSitNFe>", true, "100",
            "100", "A", "" },
        { "<retConsSitNFe><cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo></retConsSitNFe>", true,
            "100", "101", "A", "S" },
        { "Falha", false, "", "", "A", "" },
    };
    int chave = 7500;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resposta);
        pedidoComNFC(chave, chave + 1, chave, QString::fromLatin1(c.antes),
            QStringLiteral("35260311222333000181650010000075001000075009"));
        ServicosSefazNFCe s = servicosSefazNFCePadrao();
        s.consultar = [&c](const QString&, const QString&, const QString&, const QString&, QString& resposta) {
            return resposta = QString::fromLatin1(c.resposta);
        };
        definirServicosSefazNFCe(s);
        if (*c.antes && qstrcmp(c.antes, c.status) != 0)
            mensagens().responder(RespOK); // the status that differs is told
        QString resposta;
        EXPECT_EQ(Consulta_NFCe_Pela_Chave(QStringLiteral("35260311222333000181650010000075001000075009"), chave + 1,
                      resposta, QString::fromLatin1(c.antes), false),
            c.achou);
        EXPECT_EQ(nf("STATUS_NF", chave + 1), QString::fromLatin1(c.status));
        EXPECT_EQ(basic("STATUS", chave), QString::fromLatin1(c.pedido));
        EXPECT_EQ(basic("CANCELADO", chave + 1), QString::fromLatin1(c.cancelado));
        EXPECT_EQ(basic("CANCELADO", chave), QString::fromLatin1(c.cancelado));
        EXPECT_TRUE(mensagens().inesperadas().isEmpty());
        mensagens().limpar();
        chave += 2;
    }
    EXPECT_EQ(nf("NR_RECIBO_NF", 7501), QStringLiteral("135260000000150"));
}

// A missing authorised XML is rebuilt from the sent batches: the first belongs to another attempt, the
// second is the note as authorised.
TEST_F(ConsultaCancelamento, RecriaXmlDoSegundoLote)
{
    const NFCeAutorizada outra = autorizar(510);
    const NFCeAutorizada a = autorizar(511);
    pedidoComNFC(7101, 7102, 511, QStringLiteral("100"), a.chave);
    const QString logs = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("NFCe\\Log20"));
    QDir().mkpath(logs + QStringLiteral("/Lotes"));
    gravar(logs + QStringLiteral("/Lotes/") + a.chave + QStringLiteral("-1-env-sinc-lot.xml"), lote(outra.xml));
    gravar(logs + QStringLiteral("/") + a.chave + QStringLiteral("-2-env-sinc-lot.xml"), lote(a.xml));
    mensagens().responder({ RespOK, RespOK });
    QString resposta;
    EXPECT_FALSE(Consulta_NFCe_Pela_Chave(a.chave, 7102, resposta, QStringLiteral("100"), true));
    QFile recriado(pastaNFCe() + QLatin1Char('/') + a.chave + QStringLiteral("-nfce.xml"));
    // The box names the file as it lies in the folder.
    EXPECT_TRUE(mensagens().exibiu(
        QDir::toNativeSeparators(recriado.fileName()) + QStringLiteral(" de NFC foi criado com sucesso!")));
    ASSERT_TRUE(recriado.open(QIODevice::ReadOnly));
    const QByteArray xml = recriado.readAll();
    EXPECT_TRUE(xml.contains("<nfeProc"));
    EXPECT_TRUE(xml.contains(a.protocolo.toUtf8()));

    // With the file there the consultation finds it: true.
    EXPECT_TRUE(Consulta_NFCe_Pela_Chave(a.chave, 7102, resposta, QStringLiteral("100"), false));
}

// An error while a batch is handled is tried again a bounded number of times; then nothing is written.
TEST_F(ConsultaCancelamento, ErroRepetidoTermina)
{
    const NFCeAutorizada a = autorizar(520);
    pedidoComNFC(7201, 7202, 520, QString(), a.chave);
    const QString logs = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("NFCe\\Log20"));
    gravar(logs + QLatin1Char('/') + a.chave + QStringLiteral("-env-sinc-lot.xml"), lote(a.xml));
    int chamadas = 0;
    ServicosSefazNFCe s = servicosSefazNFCePadrao();
    s.consultar = [&](const QString&, const QString&, const QString&, const QString&, QString&) -> QString {
        ++chamadas;
        throw ErroBanco(QStringLiteral("connection lost"));
    };
    definirServicosSefazNFCe(s);
    QString resposta;
    EXPECT_FALSE(Consulta_NFCe_Pela_Chave(a.chave, 7202, resposta, QString(), false));
    EXPECT_EQ(chamadas, 3);
    EXPECT_EQ(nf("STATUS_NF", 7202), QString());

    // The NF-e consultation: each failure told, three in all, nothing written.
    executarSql(
        { "UPDATE VEN_NF SET CHAVE_NFE = '35000000000000000000550010000000011000000010' WHERE CHAVE_TABELA = 7202" });
    QDir().mkpath(
        plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("NFe\\Log20\\XmlDestinatario_Filial01")));
    chamadas = 0;
    mensagens().responder({ RespOK, RespOK, RespOK });
    QStringList memo;
    EXPECT_FALSE(Consulta_NFe_Pela_Chave(memo, 7202, QString(), QString()));
    EXPECT_EQ(chamadas, 3);
    EXPECT_TRUE(memo.join(QLatin1Char('\n')).contains(QStringLiteral("connection lost")));
}

// Cancelling an NFC-e: registered, the note and its order are cancelled and the receipt printed; refused,
// the order is cancelled only when the user says so.
TEST_F(ConsultaCancelamento, CancelaNFCeEPedido)
{
    QList<ComprovanteCancelamentoNFCe> recibos;
    definirImpressaoComprovanteCancelamento([&](const ComprovanteCancelamentoNFCe& c) { recibos << c; });
    const NFCeAutorizada a = autorizar(530);
    const int pedido = gravarPedido();
    nfcDoPedido(pedido, 7302, 530, QStringLiteral("100"), a.chave, a.protocolo);
    gravar(pastaNFCe() + QLatin1Char('/') + a.chave + QStringLiteral("-nfce.xml"), a.xml);

    // Refused (573): told, and the order stays with its note (it is not offered to be cancelled alone).
    SefazTeste::Roteiro recusa;
    recusa.cStatEventos = { 573 };
    sefaz->roteirizar(recusa);
    mensagens().responder(RespOK);
    QStringList memo;
    const QString pasta = sessao().sPastaSistema + QStringLiteral("NFCe\\Log20\\XmlDestinatario_Filial01\\");
    const auto cancelar = [&] {
        Cancela_NFCe(a.chave, a.protocolo, QStringLiteral("Cancelamento da NFCe atravez do sistema"),
            a.chave + QStringLiteral("-nfce.xml"), pasta, 7302, memo);
    };
    cancelar();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Não foi possível realizar o cancelamento da NFC-e devido o seguinte "
                                                  "problema: 573 - Rejeicao: Duplicidade de Evento.")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Deseja mesmo assim cancelar o pedido")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(nf("STATUS_NF", 7302), QStringLiteral("100"));
    EXPECT_EQ(basic("CANCELADO", pedido), QStringLiteral("N"));
    EXPECT_TRUE(recibos.isEmpty());

    // Registered: note and document marked, the order cancelled with it (no question that could part them), the
    // receipt printed.
    sefaz->roteirizar({});
    mensagens().responder(RespOK);
    memo.clear();
    cancelar();
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Deseja realmente cancelar o pedido")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(nf("STATUS_NF", 7302), QStringLiteral("135"));
    EXPECT_TRUE(nf("OBS1", 7302).startsWith(QStringLiteral("NFCE CANCELADA EM ")));
    EXPECT_EQ(basic("CANCELADO", 7302), QStringLiteral("S"));
    EXPECT_EQ(basic("ORIGEM_TIPO_DOC", 7302), QString());
    EXPECT_EQ(basic("CANCELADO", pedido), QStringLiteral("S"));
    EXPECT_TRUE(memo.contains(QStringLiteral("135 - Evento registrado e vinculado a NF-e")));
    ASSERT_EQ(recibos.size(), 1);
    EXPECT_EQ(recibos[0].numero, QStringLiteral("530"));
    EXPECT_EQ(recibos[0].chave, a.chave);
    EXPECT_EQ(recibos[0].ambiente, QStringLiteral("Homologação"));
    EXPECT_EQ(recibos[0].tipoEvento, QStringLiteral("110111"));
    EXPECT_EQ(recibos[0].cnpjEmpresa, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(sefaz->situacao(a.chave), 101);
}

// The note's order could not follow it: its shift is closed and no register of the shop is open for the refund. The
// user is told so and nothing is sent: the note stays authorised at the authority and here, and the order stays a sale.
TEST_F(ConsultaCancelamento, PedidoQueNaoPodeSerCanceladoNaoDeixaANotaIrSozinha)
{
    const NFCeAutorizada a = autorizar(531);
    const int pedido = gravarPedido();
    nfcDoPedido(pedido, 7303, 531, QStringLiteral("100"), a.chave, a.protocolo);
    gravar(pastaNFCe() + QLatin1Char('/') + a.chave + QStringLiteral("-nfce.xml"), a.xml);
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    const DiaDeCaixa turno01 { plataforma::hoje(), QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    mensagens().responder(RespOK);
    ASSERT_TRUE(
        Abre_Caixa(turno01.turno, turno01.departamento, turno01.data.toString(QStringLiteral("dd/MM/yyyy")), {}));
    ASSERT_EQ(Grava_Fechamento_Caixa(turno01), ResultadoFechamento::Fechado);
    mensagens().limpar();
    mensagens().responder(RespOK);
    cancelarNFCe(a, 7303);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Caixa para ") + turno01.data.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(", turno 01 já foi fechado.")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(sefaz->situacao(a.chave), 100);
    EXPECT_EQ(nf("STATUS_NF", 7303), QStringLiteral("100"));
    EXPECT_EQ(basic("CANCELADO", pedido), QStringLiteral("N"));
}

// The note's sale (three slips) had its first slip received in cash in shift 01, which closed with it; the note is
// cancelled in shift 02 and its order follows. The receipt stays in shift 01 as it closed, and its 33,34 goes back as a
// row of shift 02.
TEST_F(ConsultaCancelamento, PedidoQueSegueANotaDeixaORecebimentoNoTurnoFechado)
{
    definirImpressaoComprovanteCancelamento([](const ComprovanteCancelamentoNFCe&) {});
    const NFCeAutorizada a = autorizar(533);
    const int pedido = gravarPedido();
    nfcDoPedido(pedido, 7305, 533, QStringLiteral("100"), a.chave, a.protocolo);
    gravar(pastaNFCe() + QLatin1Char('/') + a.chave + QStringLiteral("-nfce.xml"), a.xml);
    const DiaDeCaixa turno01 = teste::turnoDeHoje("01");
    const DiaDeCaixa turno02 = teste::turnoDeHoje("02");
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "01"));
    ASSERT_TRUE(teste::receberPrimeiraParcelaEmDinheiro(mensagens(), pedido))
        << mensagens().inesperadas().join(u'|').toStdString();
    ASSERT_EQ(Grava_Fechamento_Caixa(turno01), ResultadoFechamento::Fechado);
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "02"));
    mensagens().limpar();

    mensagens().responder(RespOK); // the order's closing box
    cancelarNFCe(a, 7305);
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(sefaz->situacao(a.chave), 101);
    EXPECT_EQ(basic("CANCELADO", pedido), QStringLiteral("S"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(SITUACAO || TURNO_CAIXA) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ?"),
                  { pedido }),
        QStringLiteral("Q01"));
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal());
    EXPECT_EQ(valor(QStringLiteral("SELECT TURNO || ' ' || VALOR FROM CAIXA WHERE HISTORICO STARTING WITH "
                                   "'CANCELAMENTO DA VENDA'")),
        QStringLiteral("02 33.34"));
}

// Shift 01 sells 10,00 and 5,00 in cash, each with its NFC-e, and closes with 15,00; shift 02 opens carrying it. The
// 5,00 note cancelled in shift 02 takes its order with it: shift 01 still reads as it closed (the sale counts there,
// marked cancelled after the closing), and the 5,00 leaves the drawer as a row of shift 02, whose balance is then the
// 15,00 carried less the 5,00.
TEST_F(ConsultaCancelamento, VendaEmDinheiroDeTurnoFechadoCanceladaPelaNota)
{
    definirImpressaoComprovanteCancelamento([](const ComprovanteCancelamentoNFCe&) {});
    gravarPedido(); // the sale's client, stock and settings (its sale on slips puts nothing in the drawer)
    const DiaDeCaixa turno01 = teste::turnoDeHoje("01");
    const DiaDeCaixa turno02 = teste::turnoDeHoje("02");
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "01"));
    const auto venderComNota = [&](int total, int numero, int chaveNFC) {
        PedidoParaGravar p = teste::vendaExemplo(plataforma::hoje(), 1);
        p.itens[0].vrUnit = p.itens[0].vrTotal = p.totalProdutos = p.totalLiquido = Decimal(total);
        p.planos = { LinhaPagamento { 1, 1, QStringLiteral("A VISTA"), plataforma::hoje(), Decimal(total), {} } };
        const ResultadoGravacaoPedido r = GravarPed(p);
        EXPECT_TRUE(r.gravado()) << mensagens().inesperadas().join(u'|').toStdString();
        const NFCeAutorizada a = autorizar(numero);
        nfcDoPedido(r.chave, chaveNFC, numero, QStringLiteral("100"), a.chave, a.protocolo);
        gravar(pastaNFCe() + QLatin1Char('/') + a.chave + QStringLiteral("-nfce.xml"), a.xml);
        return std::pair { r.chave, a };
    };
    venderComNota(10, 534, 7306);
    const auto [pedido, nota] = venderComNota(5, 535, 7307);
    ASSERT_FALSE(HasFailure());
    Decimal fechamento;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno01, &fechamento), ResultadoFechamento::Fechado);
    ASSERT_EQ(fechamento, Decimal(15));
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "02"));
    mensagens().limpar();

    mensagens().responder(RespOK); // the order's closing box
    cancelarNFCe(nota, 7307);
    EXPECT_EQ(mensagens().inesperadas(), QStringList()) << andamento.join(u'\n').toStdString();
    EXPECT_EQ(sefaz->situacao(nota.chave), 101);
    EXPECT_EQ(basic("CANCELADO || CANCELADO_TURNO_FECHADO", pedido), QStringLiteral("SS"));
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal()) << "shift 01 as it closed";
    EXPECT_EQ(valor(QStringLiteral("SELECT TURNO || ' ' || VALOR FROM CAIXA WHERE HISTORICO STARTING WITH "
                                   "'CANCELAMENTO DA VENDA'")),
        QStringLiteral("02 5.00"));
    Decimal fechamento02;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno02, &fechamento02), ResultadoFechamento::Fechado);
    EXPECT_EQ(fechamento02, Decimal(10));
}

// The note's order could not follow it: the user may not cancel orders ("ORC_EXC") and nobody authorises it. The
// right is asked for before anything is sent: the note stays authorised at the authority and here, and the order stays
// a sale.
TEST_F(ConsultaCancelamento, SemDireitoDeCancelarOPedidoNadaEEnviado)
{
    const NFCeAutorizada a = autorizar(532);
    const int pedido = gravarPedido();
    nfcDoPedido(pedido, 7304, 532, QStringLiteral("100"), a.chave, a.protocolo);
    gravar(pastaNFCe() + QLatin1Char('/') + a.chave + QStringLiteral("-nfce.xml"), a.xml);
    QStringList pedidas;
    logarCaixaSemDireitos(pedidas);
    mensagens().limpar();
    cancelarNFCe(a, 7304);
    EXPECT_EQ(pedidas, QStringList { QStringLiteral("ORC_EXC") });
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(sefaz->situacao(a.chave), 100);
    EXPECT_EQ(nf("STATUS_NF", 7304), QStringLiteral("100"));
    EXPECT_EQ(basic("CANCELADO", pedido), QStringLiteral("N"));
}

// A note another workstation cancelled at the authority, its answer never stored here, consulted by a cashier who may
// not cancel orders: the authority's cancellation is a fact, so the order follows the note without asking for the
// right (a refusal would leave a live sale beside a cancelled note).
TEST_F(ConsultaCancelamento, PedidoSegueANotaCanceladaNaConsultaSemPedirDireito)
{
    definirImpressaoComprovanteCancelamento([](const ComprovanteCancelamentoNFCe&) {});
    const NFCeAutorizada a = autorizar(534);
    const int pedido = gravarPedido();
    nfcDoPedido(pedido, 7306, 534, QStringLiteral("100"), a.chave, a.protocolo);
    mensagens().responder(RespOK); // the order's closing box
    cancelarNFCe(a, 7306);
    ASSERT_EQ(sefaz->situacao(a.chave), 101);
    const QByteArray documentos
        = QStringLiteral("UPDATE VEN_BASIC SET CANCELADO = 'N' WHERE CHAVE_TABELA IN (7306, %1)").arg(pedido).toUtf8();
    executarSql({ "UPDATE VEN_NF SET STATUS_NF = '100' WHERE CHAVE_TABELA = 7306", documentos.constData() });

    QStringList pedidas;
    logarCaixaSemDireitos(pedidas);
    mensagens().limpar();
    mensagens().responder(RespOK); // the status told different from the stored one
    QString resposta;
    Consulta_NFCe_Pela_Chave(a.chave, 7306, resposta, QStringLiteral("100"), false);
    EXPECT_EQ(pedidas, QStringList());
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(nf("STATUS_NF", 7306), QStringLiteral("101"));
    EXPECT_EQ(basic("CANCELADO", pedido), QStringLiteral("S"));
}

// A note the authority holds cancelled (another workstation's event, its answer never stored here), consulted while its
// sale's shift is closed and no register is open for the refund: the order cannot follow now, so neither is stored
// cancelled; the user is told, the note stays marked, and the consultation of the cancellations sent stores both once
// a register is open, the refund booked into it.
TEST_F(ConsultaCancelamento, NotaCanceladaLaSemCaixaAbertoEsperaOPedido)
{
    definirImpressaoComprovanteCancelamento([](const ComprovanteCancelamentoNFCe&) {});
    const NFCeAutorizada a = autorizar(535);
    const int pedido = gravarPedido();
    nfcDoPedido(pedido, 7307, 535, QStringLiteral("100"), a.chave, a.protocolo);
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "01"));
    ASSERT_TRUE(teste::receberPrimeiraParcelaEmDinheiro(mensagens(), pedido))
        << mensagens().inesperadas().join(u'|').toStdString();
    ASSERT_EQ(Grava_Fechamento_Caixa(teste::turnoDeHoje("01")), ResultadoFechamento::Fechado);
    SefazTeste::Roteiro cancelada;
    cancelada.consultas = { { 101, QStringLiteral("Cancelamento de NF-e homologado") },
        { 101, QStringLiteral("Cancelamento de NF-e homologado") } };
    sefaz->roteirizar(cancelada);
    mensagens().limpar();

    mensagens().responder({ RespOK, RespOK }); // the closed shift, and the cancellation left waiting
    QString resposta;
    Consulta_NFCe_Pela_Chave(a.chave, 7307, resposta, QStringLiteral("100"), false);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("turno 01 já foi fechado.")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A NFC-e está CANCELADA na SEFAZ, mas o pedido vinculado a ela")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(nf("STATUS_NF", 7307), QStringLiteral("100"));
    EXPECT_NE(basic("CANCELADO", 7307), QStringLiteral("S"));
    EXPECT_EQ(basic("CANCELADO", pedido), QStringLiteral("N"));
    EXPECT_FALSE(nf("CANCELAMENTO_ENVIADO", 7307).isEmpty());

    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "02"));
    mensagens().limpar();
    mensagens().responder(RespOK); // the status told different from the stored one
    QStringList memo;
    EXPECT_EQ(Conclui_Cancelamentos_Enviados_NFCe(memo), 1) << memo.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(nf("STATUS_NF", 7307), QStringLiteral("101"));
    EXPECT_EQ(basic("CANCELADO", 7307), QStringLiteral("S"));
    EXPECT_EQ(basic("CANCELADO", pedido), QStringLiteral("S"));
    EXPECT_TRUE(nf("CANCELAMENTO_ENVIADO", 7307).isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT TURNO || ' ' || VALOR FROM CAIXA WHERE HISTORICO STARTING WITH "
                                   "'CANCELAMENTO DA VENDA'")),
        QStringLiteral("02 33.34"));
}

// A cancellation registered out of time (155) is a cancellation; one whose marking the database refuses is told as
// done at the authority, nothing is half marked, and the consultation by key completes it: note and order cancelled.
TEST_F(ConsultaCancelamento, CancelamentoForaDoPrazoEMarcacaoQueFalha)
{
    definirImpressaoComprovanteCancelamento([](const ComprovanteCancelamentoNFCe&) {});
    const NFCeAutorizada tarde = autorizar(550);
    const int pedidoTarde = gravarPedido();
    nfcDoPedido(pedidoTarde, 7602, 550, QStringLiteral("100"), tarde.chave, tarde.protocolo);
    SefazTeste::Roteiro r155;
    r155.cStatEventos = { 155 };
    sefaz->roteirizar(r155);
    mensagens().responder(RespOK); // the order's closing box
    cancelarNFCe(tarde, 7602);
    EXPECT_EQ(nf("STATUS_NF", 7602), QStringLiteral("155"));
    EXPECT_EQ(basic("CANCELADO", 7602), QStringLiteral("S"));
    EXPECT_EQ(basic("CANCELADO", pedidoTarde), QStringLiteral("S"));
    EXPECT_EQ(sefaz->situacao(tarde.chave), 101);
    mensagens().limpar();

    const NFCeAutorizada a = autorizar(551);
    const int pedido = gravarPedido();
    nfcDoPedido(pedido, 7604, 551, QStringLiteral("100"), a.chave, a.protocolo);
    executarSql({ "CREATE EXCEPTION E_TESTE_CANCELADA 'marcacao recusada'",
        "CREATE TRIGGER T_TESTE_CANCELADA FOR VEN_BASIC BEFORE UPDATE AS BEGIN IF (NEW.CANCELADO = 'S') THEN "
        "EXCEPTION E_TESTE_CANCELADA; END" });
    sefaz->roteirizar({});
    mensagens().responder(RespOK);
    cancelarNFCe(a, 7604);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A NFC-e FOI CANCELADA na SEFAZ")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Deseja mesmo assim cancelar o pedido")));
    EXPECT_EQ(sefaz->situacao(a.chave), 101);
    EXPECT_EQ(nf("STATUS_NF", 7604), QStringLiteral("100"));
    EXPECT_EQ(basic("CANCELADO", pedido), QStringLiteral("N"));

    executarSql({ "DROP TRIGGER T_TESTE_CANCELADA" });
    mensagens().responder(RespOK);
    QString resposta;
    Consulta_NFCe_Pela_Chave(a.chave, 7604, resposta, QStringLiteral("100"), false);
    EXPECT_EQ(nf("STATUS_NF", 7604), QStringLiteral("101"));
    EXPECT_EQ(basic("CANCELADO", 7604), QStringLiteral("S"));
    EXPECT_EQ(basic("CANCELADO", pedido), QStringLiteral("S"));
}

// A cancellation the authority registered while its answer was lost is settled by the note's key: the note, its
// document and its order cancelled, no question about cancelling the order alone. The same for a retry answered 573
// ("Duplicidade de Evento") on a note the authority holds cancelled while the database still had it authorised. And
// when neither the event's answer nor the consultation after it comes back (the workstation or the server stopped once
// the authority answered), by the consultation of the cancellations sent (the NFC-e manager's opening), with no second
// cancellation by the user; after it nothing is left to consult.
TEST_F(ConsultaCancelamento, CancelamentoDeResultadoDesconhecidoConsultadoPelaChave)
{
    definirImpressaoComprovanteCancelamento([](const ComprovanteCancelamentoNFCe&) {});
    const auto cancelada = [&](const NFCeAutorizada& a, int chaveNFC, int pedido, const char* caso) {
        EXPECT_EQ(sefaz->situacao(a.chave), 101) << caso;
        EXPECT_EQ(nf("STATUS_NF", chaveNFC), QStringLiteral("101")) << caso;
        EXPECT_EQ(basic("CANCELADO", chaveNFC), QStringLiteral("S")) << caso;
        EXPECT_EQ(basic("CANCELADO", pedido), QStringLiteral("S")) << caso;
        EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Deseja mesmo assim cancelar o pedido"))) << caso;
    };

    const NFCeAutorizada perdida = autorizar(560);
    const int pedido = gravarPedido();
    nfcDoPedido(pedido, 7702, 560, QStringLiteral("100"), perdida.chave, perdida.protocolo);
    SefazTeste::Roteiro perder;
    perder.falha = SefazTeste::Falha::ProcessarSemResponder;
    perder.vezesFalha = 1;
    sefaz->roteirizar(perder);
    mensagens().responder(RespOK); // the status told different from the stored one
    cancelarNFCe(perdida, 7702);
    cancelada(perdida, 7702, pedido, "resposta perdida");
    mensagens().limpar();

    const NFCeAutorizada anterior = autorizar(561);
    const int outroPedido = gravarPedido();
    nfcDoPedido(outroPedido, 7704, 561, QStringLiteral("100"), anterior.chave, anterior.protocolo);
    sefaz->roteirizar({});
    mensagens().responder(RespOK);
    cancelarNFCe(anterior, 7704);
    ASSERT_EQ(sefaz->situacao(anterior.chave), 101);
    const QByteArray nota = QStringLiteral("UPDATE VEN_NF SET STATUS_NF = '100' WHERE CHAVE_TABELA = 7704").toUtf8();
    const QByteArray documentos
        = QStringLiteral("UPDATE VEN_BASIC SET CANCELADO = 'N' WHERE CHAVE_TABELA IN (7704, %1)")
              .arg(outroPedido)
              .toUtf8();
    executarSql({ nota.constData(), documentos.constData() });
    mensagens().limpar();
    mensagens().responder(RespOK);
    cancelarNFCe(anterior, 7704);
    EXPECT_TRUE(andamento.contains(QStringLiteral("573 - Rejeicao: Duplicidade de Evento")));
    cancelada(anterior, 7704, outroPedido, "573");
    mensagens().limpar();

    const NFCeAutorizada semResposta = autorizar(562);
    const int terceiroPedido = gravarPedido();
    nfcDoPedido(terceiroPedido, 7706, 562, QStringLiteral("100"), semResposta.chave, semResposta.protocolo);
    perder.vezesFalha = 2;
    sefaz->roteirizar(perder);
    mensagens().responder({ RespOK, RespOK }); // the consultation's failure and the cancellation's
    cancelarNFCe(semResposta, 7706);
    ASSERT_EQ(sefaz->situacao(semResposta.chave), 101);
    EXPECT_EQ(nf("STATUS_NF", 7706), QStringLiteral("100"));
    EXPECT_EQ(basic("CANCELADO", terceiroPedido), QStringLiteral("N"));
    sefaz->roteirizar({});
    mensagens().limpar();
    mensagens().responder(RespOK); // the status told different from the stored one
    QStringList memo;
    EXPECT_EQ(Conclui_Cancelamentos_Enviados_NFCe(memo), 1) << memo.join(QLatin1Char('\n')).toStdString();
    cancelada(semResposta, 7706, terceiroPedido, "sem resposta gravada");
    const qsizetype consultas = sefaz->chamadas().size();
    EXPECT_EQ(Conclui_Cancelamentos_Enviados_NFCe(memo), 0);
    EXPECT_EQ(sefaz->chamadas().size(), consultas) << "nothing left to consult";
}

// A note of another branch (12) is cancelled with its issuing branch's CNPJ, and its number voided with that branch's
// CNPJ and recorded for it: the authority's record and the database agree.
TEST_F(ConsultaCancelamento, OutraFilialCancelaEInutilizaComOsSeusDados)
{
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (12, 'FILIAL DOZE', 'DOZE', 'S')" });
    // Branch 12 set up for the NFC-e as branch 1 is, with the certificate's CNPJ; the logged branch 1 has another.
    for (const char* chave :
        { "Nota_Fiscal_Eletronica_Senha_Certificado", "EMPRESA-UF", "NOTA_FISCAL_ELETRONICA_AMBIENTE",
            "NOTA_FISCAL_CONSUMIDOR_ELETRONICA_AMBIENTE", "Nota_Fiscal_Eletronica_FormaEmissao",
            "NOTA_FISCAL_CONSUMIDOR_ELETRONICA_LAYOUT_RTM", "NOTA_FISCAL_CONSUMIDOR_SERIENF", "EMPRESA-CGC" })
        config(QLatin1String(chave), Le_Config_Filial(QStringLiteral("TXT"), QLatin1String(chave), QStringLiteral("1")),
            QStringLiteral("12"));
    QFile::copy(Arquivo_CSC_Filial(QStringLiteral("1")), Arquivo_CSC_Filial(QStringLiteral("12")));
    config(QStringLiteral("EMPRESA-CGC"), QStringLiteral("11.444.777/0001-61"));
    definirImpressaoComprovanteCancelamento([](const ComprovanteCancelamentoNFCe&) {});
    const NFCeAutorizada a = autorizar(560);
    const int pedido = gravarPedido();
    nfcDoPedido(pedido, 7702, 560, QStringLiteral("100"), a.chave, a.protocolo, 12);
    mensagens().responder(RespOK);
    QStringList memo;
    Cancela_NFCe(a.chave, a.protocolo, QStringLiteral("Cancelamento da NFCe atravez do sistema"),
        a.chave + QStringLiteral("-nfce.xml"), pastaNFCe(12), 7702, memo);
    EXPECT_EQ(sefaz->situacao(a.chave), 101) << memo.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(nf("STATUS_NF", 7702), QStringLiteral("135"));

    // Its refused sibling 561 of branch 12, voided from the order consultation while branch 1 is logged.
    pedidoComNFC(7703, 7704, 561, QStringLiteral("225"), {}, {}, 12);
    InutilizacaoNFCe inutilizacao(QStringLiteral("7704"));
    const CamposInutilizacaoNFCe campos
        = Campos_Iniciais_Inutilizacao_NFCe(QStringLiteral("561"), QStringLiteral("7704"));
    EXPECT_EQ(campos.cnpj, QStringLiteral("11222333000181"));
    mensagens().responder(RespOK);
    EXPECT_TRUE(inutilizacao.Inutilizar(campos));
    EXPECT_TRUE(sefaz->inutilizado(QStringLiteral("11222333000181"), 65, 1, 561));
    EXPECT_FALSE(sefaz->inutilizado(QStringLiteral("11444777000161"), 65, 1, 561));
    EXPECT_EQ(nf("STATUS_NF", 7704), QStringLiteral("102"));
    // Recorded on branch 12's own document: no record of the number for the logged branch.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE NR_PED_ORC_OS STARTING WITH 'INUTILIZAR'")),
        QStringLiteral("0"));
}

// Cancelling an NF-e: the justification, the answers and what each one does to the document.
TEST_F(ConsultaCancelamento, CancelaNFe)
{
    const NFCeAutorizada a = autorizar(540); // the double answers the event whatever the model
    pedidoComNFC(7401, 7402, 540, QStringLiteral("100"), a.chave, a.protocolo);
    const QString pastaNFe = gravarNFe(a);

    struct Caso {
        int cStat;
        const char* justificativa;
        bool cancelada;
        const char* trecho;
    };
    const Caso casos[] = {
        { 0, "CURTA DEMAIS!!", false, "ERRO! Justificativa tem que ter pelo menos 15 caracteres" }, // 14 characters
        { 221, "VENDA DESFEITA PELO CLIENTE", false, "O Destinatário da NF emitiu uma Manifestação" },
        { 580, "VENDA DESFEITA PELO CLIENTE", false, "NF já fo cancelada anteriormente" },
        { 155, "VENDA DESFEITA PELO CLIENTE", true, "porêm fora do prazo(Sujeito a multa)" },
        { 135, "VENDA DESFEITA PELO CLIENTE", true, "Cancelamento efetuado com SUCESSO dentro do prazo!" },
    };
    int numero = 541;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cStat);
        executarSql({ "UPDATE VEN_NF SET STATUS_NF = '100' WHERE CHAVE_TABELA = 7402",
            "UPDATE VEN_BASIC SET CANCELADO = NULL WHERE CHAVE_TABELA = 7402" });
        // Each registered cancellation is of a note of its own: the authority refuses a second one.
        if (c.cancelada) {
            const NFCeAutorizada outra = autorizar(numero++);
            ASSERT_TRUE(Executa_SQL_Transacao(
                QStringLiteral("UPDATE VEN_NF SET CHAVE_NFE = '%1' WHERE CHAVE_TABELA = 7402").arg(outra.chave),
                QStringLiteral("teste")));
            gravar(pastaNFe + QLatin1Char('/') + outra.chave + QStringLiteral("-nfe.xml"), outra.xml);
        }
        SefazTeste::Roteiro r;
        if (c.cStat)
            r.cStatEventos = { c.cStat };
        sefaz->roteirizar(r);
        JanelasDialogos dialogos;
        dialogos.dialogoBox = [&](const QString&, const QString&, const QString&, int, const QString&, bool, bool,
                                  const QString&, QString& resultado) {
            resultado = QString::fromUtf8(c.justificativa);
            return true;
        };
        registrarJanelasDialogos(dialogos);
        mensagens().responder({ RespSim, RespOK });
        QStringList memo;
        EXPECT_EQ(Cancela_NFe(7402, memo), c.cancelada);
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.trecho)));
        EXPECT_EQ(nf("STATUS_NF", 7402), c.cancelada ? QString::number(c.cStat) : QStringLiteral("100"));
        EXPECT_EQ(basic("CANCELADO", 7402), c.cancelada ? QStringLiteral("S") : QString());
    }

    // Leaving the justification dialog sends nothing (its initial text would pass for a justification); the
    // XML may be picked in the file dialog instead of the one found.
    executarSql({ "UPDATE VEN_NF SET STATUS_NF = '100' WHERE CHAVE_TABELA = 7402" });
    QStringList pedidos;
    definirEscolhaArquivo([&](const PedidoEscolhaArquivo& p) {
        pedidos << p.titulo;
        return pastaNFe + QLatin1Char('/') + a.chave + QStringLiteral("-nfe.xml");
    });
    JanelasDialogos desistiu;
    desistiu.dialogoBox = [](const QString&, const QString&, const QString&, int, const QString&, bool, bool,
                              const QString&, QString&) { return false; };
    registrarJanelasDialogos(desistiu);
    const int chamadas = int(sefaz->chamadas().size());
    mensagens().responder(RespNao);
    QStringList memo;
    EXPECT_FALSE(Cancela_NFe(7402, memo));
    EXPECT_EQ(pedidos, QStringList { QStringLiteral("Selecione a NFE") });
    EXPECT_EQ(int(sefaz->chamadas().size()), chamadas);
    EXPECT_EQ(nf("STATUS_NF", 7402), QStringLiteral("100"));
}

// An NF-e made of an order took the order's three slips over (as slips of its own). Cancelled from the order
// consultation, it gives them back to the order, still a sale its client owes, as the NF-e manager's cancellation does:
// the cancelled note keeps none. (The note was marked cancelled with the slips left on it, open.)
TEST_F(ConsultaCancelamento, NFeDoPedidoCanceladaDevolveAsContasAoPedido)
{
    const NFCeAutorizada a = autorizar(560);
    const int pedido = gravarPedido();
    const int nota = 7420;
    const QStringList notaDoPedido {
        QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_PED_ORC_OS, NR_NF, SERIE_NF, "
                       "DATA_EMISSAO, STATUS, VR_TOTAL_LIQUIDO, CODIGO_CLIENTE, VENDA) VALUES (%1, 'NF', 1, "
                       "'NF01-1-560', 560, 1, CURRENT_DATE, 'A', 100, 2, 'S')")
            .arg(nota),
        QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, CHAVE_NFE, NR_RECIBO_NF, NFE_ENVIADA, TP_EMISS, "
                       "PEDIDO_RECUPERADO) VALUES (%1, '100', '%2', '%3', 'S', 1, %4)")
            .arg(nota)
            .arg(a.chave, a.protocolo)
            .arg(pedido),
        QStringLiteral("UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = 'NF', VINCULO_DOC = 'NF01-560' WHERE CHAVE_TABELA = %1")
            .arg(pedido),
        QStringLiteral("UPDATE DUP_REC SET CHAVE_TABELA_VENDA = %1, NUMERO_DUPLIC = 'NF01-1-560-' || "
                       "RIGHT(TRIM(NUMERO_DUPLIC), 5) WHERE CHAVE_TABELA_VENDA = %2")
            .arg(nota)
            .arg(pedido),
    };
    for (const QString& sql : notaDoPedido)
        ASSERT_TRUE(Executa_SQL_Transacao(sql, QStringLiteral("teste"))) << sql.toStdString();
    gravarNFe(a);
    justificarCancelamento();
    const auto contas = [](int chave) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ?"), { chave });
    };
    ASSERT_EQ(contas(nota), QStringLiteral("3"));

    mensagens().responder({ RespSim, RespOK });
    QStringList memo;
    EXPECT_TRUE(Cancela_NFe(nota, memo)) << memo.join(u'\n').toStdString();
    EXPECT_EQ(basic("CANCELADO", nota), QStringLiteral("S"));
    EXPECT_EQ(nf("STATUS_NF", nota), QStringLiteral("135"));
    EXPECT_EQ(contas(nota), QStringLiteral("0"));
    EXPECT_EQ(contas(pedido), QStringLiteral("3"));
}

// Shift 01 sells 100,00 in cash, made into an NF-e, and closes with it; shift 02 opens carrying it. "Cancelar &NF" on
// the order's row of the order consultation cancels the NF-e and, answered "Sim", the order: shift 01 still reads as
// it closed, and the 100,00 leaves the drawer as a row of shift 02. That row is the till's record of the refund: the
// cash-movement screen does not delete it. (Deleted, shift 02 closed at 100,00 while its drawer had given them back.)
TEST_F(ConsultaCancelamento, NFeDeVendaDeTurnoFechadoCanceladaNaConsulta)
{
    gravarPedido(); // the sale's client, stock and settings
    const NFCeAutorizada a = autorizar(561);
    const DiaDeCaixa turno01 = teste::turnoDeHoje("01");
    const DiaDeCaixa turno02 = teste::turnoDeHoje("02");
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "01"));
    PedidoParaGravar p = teste::vendaExemplo(plataforma::hoje(), 4);
    p.planos = { LinhaPagamento { 1, 1, QStringLiteral("A VISTA"), plataforma::hoje(), p.totalLiquido, {} } };
    const ResultadoGravacaoPedido venda = GravarPed(p);
    ASSERT_TRUE(venda.gravado()) << mensagens().inesperadas().join(u'|').toStdString();
    const int nota = 7421;
    for (const QString& sql :
        { QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_PED_ORC_OS, NR_NF, SERIE_NF, "
                         "DATA_EMISSAO, STATUS, VR_TOTAL_LIQUIDO, CODIGO_CLIENTE, VENDA) VALUES (%1, 'NF', 1, "
                         "'NF01-1-561', 561, 1, CURRENT_DATE, 'A', 100, 2, 'S')")
                .arg(nota),
            QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, CHAVE_NFE, NR_RECIBO_NF, NFE_ENVIADA, "
                           "TP_EMISS, PEDIDO_RECUPERADO) VALUES (%1, '100', '%2', '%3', 'S', 1, %4)")
                .arg(nota)
                .arg(a.chave, a.protocolo)
                .arg(venda.chave),
            QStringLiteral(
                "UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = 'NF', VINCULO_DOC = 'NF01-561' WHERE CHAVE_TABELA = %1")
                .arg(venda.chave) })
        ASSERT_TRUE(Executa_SQL_Transacao(sql, QStringLiteral("teste"))) << sql.toStdString();
    gravarNFe(a);
    Decimal fechamento01;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno01, &fechamento01), ResultadoFechamento::Fechado);
    ASSERT_EQ(fechamento01, Decimal(100));
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "02"));
    justificarCancelamento();
    AcoesFiscaisConsulta acoes; // as the windows install them at start
    acoes.cancelarNFe = [](int chaveNFe, QStringList& memo) { return Cancela_NFe(chaveNFe, memo); };
    definirAcoesFiscaisConsulta(std::move(acoes));
    trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));

    LinhaConsultaVenda linha;
    linha.chave = venda.chave;
    linha.numero = basic("NR_PED_ORC_OS", venda.chave);
    linha.tipoDoc = QStringLiteral("PED");
    linha.vinculoDocProprio = QStringLiteral("NF01-561");
    linha.chaveVinculada = nota;
    linha.statusNF = QStringLiteral("100");
    QStringList memo;
    EXPECT_TRUE(Cancela_NF_Pedido(linha, memo));
    definirAcoesFiscaisConsulta({});
    EXPECT_EQ(nf("STATUS_NF", nota), QStringLiteral("135")) << memo.join(u'\n').toStdString();
    EXPECT_EQ(basic("CANCELADO || CANCELADO_TURNO_FECHADO", venda.chave), QStringLiteral("SS"));
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal()) << "shift 01 as it closed";
    const qint64 estorno
        = valor(QStringLiteral("SELECT CHAVE_CAIXA FROM CAIXA WHERE CHAVE_VENDA = ?"), { venda.chave }).toLongLong();
    EXPECT_EQ(valor(QStringLiteral("SELECT TURNO || ' ' || VALOR FROM CAIXA WHERE CHAVE_CAIXA = ?"), { estorno }),
        QStringLiteral("02 100.00"));

    mensagens().limpar();
    EXPECT_FALSE(Exclui_Lancamento_Caixa(turno02, estorno));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("não pode ser excluído nem alterado")));
    Decimal fechamento02;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno02, &fechamento02), ResultadoFechamento::Fechado);
    EXPECT_EQ(fechamento02, Decimal()) << "100,00 carried, 100,00 given back";
}

} // namespace
} // namespace pellurix
