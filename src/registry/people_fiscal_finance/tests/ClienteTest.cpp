/*
 * Tests the client register's rules and storage on a test database, and the postal code look-up
 * against a small HTTP server run by the test. The database tests share one stored client, code
 * 50, and build new ones through a helper; several set configuration keys first, because the
 * checks read them. The web tests start the server in its own thread, wait for its port, do the
 * look-up and then join the thread before reading what it saw.
 */
#include "registry/people_fiscal_finance/BuscaCep.h"
#include "registry/people_fiscal_finance/Clientes.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>

namespace pellurix {
namespace {

using ::pellurix::teste::t;

class Cliente : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // The row carries an 'S' in two columns that saving must leave alone, and a document that
        // the repeat checks run into.
        executarSql({ "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, CGC_CPF, "
                      "CHEQ_SEM_FUNDOS, ETIQUETA_AUTOMATICA, DESATIVADO) values (50, 1, 1, 'J', 'EMPRESA ANTIGA', "
                      "'11.222.333/0001-81', 'S', 'S', 'N')" });
    }
    // The smallest record the tests need; the code stays empty, which makes Grava_Cliente treat it
    // as new.
    static RegistroCliente novo(const char* documento, const char* pessoa = "J")
    {
        RegistroCliente r;
        r.nome = t("CLIENTE NOVO");
        r.cgcCpf = t(documento);
        r.pessoa = t(pessoa);
        r.estado = t("GO");
        return r;
    }
    // Reads one column as text. A column name cannot be a bound parameter, so it is put into the
    // SQL text while the code is bound. A missing row reads as empty text, which the deletion test
    // relies on.
    static QString coluna(qint64 codigo, const char* coluna)
    {
        return Consulta_Valor_SQL(
            QStringLiteral("select %1 from CLIENTES where CODIGO_CLIENTE = ?").arg(QLatin1String(coluna)), { codigo })
            .toString();
    }
};

// The repeat check of a new client's document by both settings; a changed client never meets it.
TEST_F(Cliente, DocumentoRepetidoPelasDuasConfiguracoes)
{
    // A repeat is refused only when the first setting is "N" and the second is not "S". With "N"
    // and an empty second value it is refused; with both empty it is not.
    const struct {
        const char* semDocumento; // Geral-AceitarCadCli_Sem_CPF_CNPJ
        const char* duplicidade; // Geral-Aceitar_Duplicidade
        bool recusa;
    } casos[] = {
        { "N", "N", true },
        { "N", "", true },
        { "N", "S", false },
        { "S", "N", false },
        { "", "", false },
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(ConfigGrava(t("Geral-AceitarCadCli_Sem_CPF_CNPJ"), t(c.semDocumento), t("N")));
        ASSERT_TRUE(ConfigGrava(t("Geral-Aceitar_Duplicidade"), t(c.duplicidade), t("N")));
        const auto aviso = Confere_Duplicidade_Cliente(novo("11.222.333/0001-81"), true);
        EXPECT_EQ(aviso.has_value(), c.recusa) << c.semDocumento << "/" << c.duplicidade;
        if (aviso) {
            EXPECT_EQ(aviso->texto, t("CNPJ já cadastrado. Não pode ser duplicado."));
        }
        // The same document passes when the client is not new, whatever the settings say.
        EXPECT_FALSE(Confere_Duplicidade_Cliente(novo("11.222.333/0001-81"), false));
        // No stored client has this CPF, so it passes under every pair of settings.
        EXPECT_FALSE(Confere_Duplicidade_Cliente(novo("529.982.247-25", "F"), true));
        // Leaving the field: only Aceitar_Duplicidade "S" lets the repeat stand.
        RegistroCliente r = novo("11.222.333/0001-81");
        // This check ignores the first setting, so the pair "S" and "N" is refused here although
        // the check at saving lets it through.
        EXPECT_EQ(Confere_Documento_Repetido_Ao_Sair(r).has_value(), QString::fromUtf8(c.duplicidade) != t("S"));
    }
    ASSERT_TRUE(ConfigGrava(t("Geral-AceitarCadCli_Sem_CPF_CNPJ"), t("N"), t("N")));
    EXPECT_TRUE(Confere_Documento_Obrigatorio(novo("")));
    ASSERT_TRUE(ConfigGrava(t("Geral-AceitarCadCli_Sem_CPF_CNPJ"), t("S"), t("N")));
    EXPECT_FALSE(Confere_Documento_Obrigatorio(novo("")));
}

TEST_F(Cliente, GravaNovoEAlteraSemTocarNasColunasSemControle)
{
    RegistroCliente r = novo("12.ABC.345/01DE-35");
    r.endereco = t("RUA 1");
    r.informComple = t("LINHA 1\nLINHA 2");
    // Two lines go in, and the second has group 0, so only the 2.5 line is expected back.
    r.descontos = { { 1, {}, Decimal::fromString(u"2.5") }, { 0, {}, Decimal(9) } };
    r.email1 = t("Ana@X.COM");
    Grava_Cliente(r);
    // The code is assigned during the save and written back into the record; it follows the
    // fixture's 50.
    ASSERT_EQ(r.codigo, t("51"));
    EXPECT_EQ(coluna(51, "PESSOA"), t("J"));
    // The house numbers were never filled in and are stored as 0, not left empty.
    EXPECT_EQ(coluna(51, "NUMERO"), t("0"));
    EXPECT_EQ(coluna(51, "ENTR_NUMERO"), t("0"));
    EXPECT_EQ(coluna(51, "EMAIL1"), t("ana@x.com"));
    EXPECT_EQ(coluna(51, "OPERACAO_INDFINAL"), t("REVENDA"));
    EXPECT_EQ(coluna(51, "QUEM_CADASTROU"), t("1"));
    const auto lido = Le_Cliente(51);
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->cgcCpf, t("12.ABC.345/01DE-35"));
    EXPECT_EQ(lido->informComple, t("LINHA 1\nLINHA 2"));
    ASSERT_EQ(lido->descontos.size(), 1); // a line without a group is skipped
    EXPECT_EQ(lido->descontos[0].percentual, Decimal::fromString(u"2.5"));

    // A change keeps the two columns the screen has no control for, and the person type.
    RegistroCliente antigo = *Le_Cliente(50);
    antigo.nome = t("EMPRESA RENOMEADA");
    // Both the document and the person type are changed here, but an ordinary save must leave
    // PESSOA at J. Changing the type takes Muda_Pessoa_Cliente.
    antigo.cgcCpf = t("529.982.247-25");
    antigo.pessoa = t("F");
    Grava_Cliente(antigo);
    EXPECT_EQ(coluna(50, "NOME"), t("EMPRESA RENOMEADA"));
    EXPECT_EQ(coluna(50, "CHEQ_SEM_FUNDOS"), t("S"));
    EXPECT_EQ(coluna(50, "ETIQUETA_AUTOMATICA"), t("S"));
    EXPECT_EQ(coluna(50, "PESSOA"), t("J"));

    // A failed insert leaves the code empty again; the next save takes a fresh one.
    RegistroCliente ruim = novo("");
    // There is no group 999, so the insert fails after the save has begun, which is when a code
    // could be left behind in the record.
    ruim.codigoGrupo = t("999");
    EXPECT_THROW(Grava_Cliente(ruim), std::exception);
    EXPECT_TRUE(ruim.codigo.isEmpty());
}

TEST_F(Cliente, ChecagensDeCidadeGrupoEEntrega)
{
    // The city check is tried with electronic invoices switched on, where an empty code is
    // reported as Vazia.
    ASSERT_TRUE(ConfigGrava(t("NOTA_FISCAL_ELETRONICA_HABILITADA"), t("S"), t("N")));
    RegistroCliente r = novo("");
    EXPECT_EQ(Confere_Codigo_Cidade(r), SituacaoCidade::Vazia);
    r.codigoCidade = t("9999999");
    EXPECT_EQ(Confere_Codigo_Cidade(r), SituacaoCidade::NaoConfere);
    r.codigoCidade = t("5208707");
    EXPECT_EQ(Confere_Codigo_Cidade(r), SituacaoCidade::Confere);
    // A matching code also writes the city's name into the record.
    EXPECT_EQ(r.cidade, t("GOIÂNIA"));
    // With state EX an empty city code is excused, although the same empty code was reported above
    // for GO.
    r.estado = t("EX");
    r.codigoCidade.clear();
    EXPECT_EQ(Confere_Codigo_Cidade(r), SituacaoCidade::Dispensada);

    r.codigoGrupo = t("");
    EXPECT_EQ(Confere_Grupo_Cliente(r)->texto, t("O campo grupo não poder ser vazio."));
    r.codigoGrupo = t("77");
    EXPECT_TRUE(Confere_Grupo_Cliente(r));
    r.codigoGrupo = t("1");
    EXPECT_FALSE(Confere_Grupo_Cliente(r));

    r = RegistroCliente();
    r.endereco = t("RUA A");
    // The spaces around the delivery street do not count as a difference.
    r.entrEndereco = t(" RUA A ");
    EXPECT_TRUE(Endereco_Entrega_Igual(r));
    // One differing field is enough to make the addresses unequal; copying overwrites this postal
    // code with the main address's empty one.
    r.entrCep = t("74000-000");
    EXPECT_FALSE(Endereco_Entrega_Igual(r));
    Copia_Endereco_Entrega(r);
    EXPECT_TRUE(Endereco_Entrega_Igual(r));
    EXPECT_TRUE(Agilizar_Cadastro_Como_Delivery()); // missing key
}

TEST_F(Cliente, ExcluiAprovaBloqueiaEMudaPessoa)
{
    executarSql({ "insert into CLI_COMPLE values (50, 'NOTA')", "insert into DESCONTOS_GR_PR values (50, 1, 3)" });
    RegistroCliente r = *Le_Cliente(50);
    EXPECT_TRUE(Situacao_Aprovacao(r, true));
    EXPECT_FALSE(Situacao_Aprovacao(r, false));
    // Passing false blocks the client: DESATIVADO becomes S and user 7 is recorded as the one who
    // blocked, with 0 as the one who approved.
    Aprova_Bloqueia_Cliente(r.codigo, false, 7);
    EXPECT_EQ(coluna(50, "DESATIVADO"), t("S"));
    EXPECT_EQ(coluna(50, "QUEM_BLOQUEOU_CAD"), t("7"));
    EXPECT_EQ(coluna(50, "QUEM_APROVOU_CAD"), t("0"));
    // Unlike the ordinary save, this call does change the person type, together with the document
    // that goes with it.
    Muda_Pessoa_Cliente(r, t("F"), t("529.982.247-25"));
    EXPECT_EQ(coluna(50, "PESSOA"), t("F"));
    EXPECT_EQ(coluna(50, "CGC_CPF"), t("529.982.247-25"));
    // The code is given with a leading space to show that it is trimmed before the comparison.
    EXPECT_TRUE(Cliente_Padrao(t(" 1")));
    EXPECT_FALSE(Verifica_Exclusao_Cliente(r.codigo)) << "no sale, receivable or cheque of his";
    // The complement row and the discounts go with the client, in one unit of work.
    Exclui_Cliente(r);
    EXPECT_TRUE(coluna(50, "NOME").isEmpty());
    for (const char* tabela : { "CLI_COMPLE", "DESCONTOS_GR_PR" })
        EXPECT_EQ(Consulta_Valor_SQL(t("select count(*) from %1 where CODIGO_CLIENTE = 50").arg(QLatin1String(tabela)))
                      .toInt(),
            0)
            << tabela;
}

// A client other rows refer to (a sale) is not deleted: the failure rolls back the discounts and the
// complement too.
TEST_F(Cliente, ExclusaoRecusadaNaoApagaNadaDoCliente)
{
    executarSql({ "insert into CLI_COMPLE values (50, 'NOTA')", "insert into DESCONTOS_GR_PR values (50, 1, 3)",
        "insert into VEN_BASIC (CHAVE_TABELA, FILIAL, TIPO_DOC, CODIGO_CLIENTE) values (9001, 1, 'PED', 50)" });
    // The register says why before asking; the refusal of the database stays the last guard.
    const std::optional<Aviso> recusa = Verifica_Exclusao_Cliente(t("50"));
    // The test stops here if there is no refusal, since the next line reads through the optional.
    ASSERT_TRUE(recusa);
    EXPECT_TRUE(recusa->texto.startsWith(t("Não é possível excluir o cliente"))) << recusa->texto.toStdString();
    // The delete is called directly, past the check above, to show that the database refuses it as
    // well. The counts of 1 below prove that the dependent rows came back.
    EXPECT_THROW(Exclui_Cliente(*Le_Cliente(50)), std::exception);
    EXPECT_EQ(coluna(50, "NOME"), t("EMPRESA ANTIGA"));
    for (const char* tabela : { "CLI_COMPLE", "DESCONTOS_GR_PR" })
        EXPECT_EQ(Consulta_Valor_SQL(t("select count(*) from %1 where CODIGO_CLIENTE = 50").arg(QLatin1String(tabela)))
                      .toInt(),
            1)
            << tabela;
}

// A loopback HTTP peer started by the test, answering each request with the body it was given (or never).
class PeerHttp : public QThread {
public:
    // With responder false the body is ignored and the peer stays silent after reading the
    // request.
    explicit PeerHttp(QByteArray resposta, bool responder = true)
        : m_resposta(std::move(resposta))
        , m_responder(responder)
    {
    }
    quint16 porta() const { return m_porta; }
    void esperarPronto()
    {
        // The port stays 0 until the thread is listening, so the test must wait here before it can
        // build the address.
        while (m_porta == 0)
            QThread::msleep(5);
    }

protected:
    void run() override
    {
        // The server is created inside run so that it and its socket belong to this thread. The
        // blocking wait calls do the work, and no event loop is needed.
        QTcpServer servidor;
        // Port 0 lets the system pick a free one, so test runs do not collide; the number is
        // published through m_porta.
        servidor.listen(QHostAddress::LocalHost, 0);
        m_porta = servidor.serverPort();
        if (!servidor.waitForNewConnection(10000))
            return;
        // The pending socket is a child of the server. Declared after it, the pointer is destroyed
        // first, so the socket is not deleted twice.
        std::unique_ptr<QTcpSocket> s(servidor.nextPendingConnection());
        QByteArray pedido;
        // A request may arrive in pieces, so reading goes on until the blank line that ends the
        // headers, or until five seconds pass without data.
        while (!pedido.contains("\r\n\r\n") && s->waitForReadyRead(5000))
            pedido += s->readAll();
        // The request line reads like "GET /ws/74000100/json/ HTTP/1.1", so the second piece
        // between spaces is the path.
        m_caminho = pedido.split(' ').value(1);
        if (!m_responder) {
            // Keeps the connection open without a reply until the client gives up, for five
            // seconds at most.
            s->waitForDisconnected(5000);
            return;
        }
        // The length is counted on the encoded bytes, so the accented letter in "Goiânia" counts
        // as two.
        s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(m_resposta.size()) + "\r\n\r\n" + m_resposta);
        s->waitForBytesWritten(5000);
        s->disconnectFromHost();
    }

public:
    // Written by the thread without a lock, so it may be read only after wait has returned.
    QByteArray m_caminho;

private:
    QByteArray m_resposta;
    bool m_responder;
    // Atomic because the thread writes it while the test polls it.
    std::atomic<quint16> m_porta { 0 };
};

TEST_F(Cliente, BuscaCepNaWebEncontradoNaoEncontradoETempoEsgotado)
{
    {
        PeerHttp peer(QStringLiteral(u"{\"cep\":\"74000-100\",\"logradouro\":\"Rua 3\",\"bairro\":\"Centro\","
                                     u"\"localidade\":\"Goiânia\",\"uf\":\"GO\",\"ibge\":\"5208707\"}")
                          .toUtf8());
        peer.start();
        peer.esperarPronto();
        // The port is filled in before the second part is appended. In a single string arg would
        // replace both %1 marks and the place for the postal code would be lost.
        ServicoViaCep servico(QStringLiteral("http://127.0.0.1:%1/ws/").arg(peer.porta()) + QStringLiteral("%1/json/"));
        const ResultadoBuscaCep r = servico.buscar(t("74.000-100"));
        // Joins the thread before its path is read and before the object goes; destroying a
        // running QThread ends the program.
        peer.wait();
        // The postal code was given as "74.000-100" and goes out as digits only.
        EXPECT_EQ(peer.m_caminho, QByteArray("/ws/74000100/json/"));
        ASSERT_EQ(r.situacao, ResultadoBuscaCep::Encontrado) << r.erro.toStdString();
        EXPECT_EQ(r.endereco.cidade, t("Goiânia"));
        EXPECT_EQ(r.endereco.ibge, t("5208707"));
    }
    {
        // The reply has status 200, so a postal code that does not exist is recognised from the
        // body and kept apart from a failed look-up.
        PeerHttp peer("{\"erro\": \"true\"}");
        peer.start();
        peer.esperarPronto();
        ServicoViaCep servico(QStringLiteral("http://127.0.0.1:%1/").arg(peer.porta()) + QStringLiteral("%1"));
        EXPECT_EQ(servico.buscar(t("00000-000")).situacao, ResultadoBuscaCep::NaoEncontrado);
        peer.wait();
    }
    {
        PeerHttp peer({}, false);
        peer.start();
        peer.esperarPronto();
        // The extra argument sets a short time limit, so the silent peer leads to Falha instead of
        // holding up the test.
        ServicoViaCep servico(QStringLiteral("http://127.0.0.1:%1/").arg(peer.porta()) + QStringLiteral("%1"), 300);
        EXPECT_EQ(servico.buscar(t("74000100")).situacao, ResultadoBuscaCep::Falha);
        peer.wait();
    }
    // Elsewhere than on this machine only HTTPS is spoken.
    ServicoViaCep inseguro(QStringLiteral("http://viacep.com.br/ws/%1/json/"));
    EXPECT_EQ(inseguro.buscar(t("74000100")).situacao, ResultadoBuscaCep::Falha);
}

} // namespace
} // namespace pellurix
