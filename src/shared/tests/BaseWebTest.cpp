/*
 * Exercises the MariaDB web base against a real server: sales sent and removed, totals and payment
 * natures read from either side, column widths, print jobs, certificate checks and the product
 * code counter. The fixture shares one server across the suite and, before each test, empties the
 * tables, writes the connection settings and sets the firm's code. A typical test seeds a sale in
 * the local database, sends it, and reads the rows back through the server helper instead of the
 * program's own connection. The counter test runs this same executable twice as child processes,
 * which receive the connection in an environment variable and print the numbers they draw.
 */
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/impressao/ImpressaoRemota.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/produtos/CodigoProdutoRemoto.h"
#include "shared/remoto/Remoto.h"
#include "shared/remoto/RepeticaoMySQL.h"
#include "shared/remoto/SondaTlsMySQL.h"
#include "shared/vendas/ValoresDocumento.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/BancoBaseWebTeste.h"
#include "testsupport/ServidorMariaDbTeste.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <set>

namespace pellurix {
namespace {

using namespace remoto;

// One MariaDB server for the suite (it takes seconds to start); every test starts from an empty web base.
class BaseWeb : public BancoTeste {
protected:
    // Without a usable MariaDB the pointer stays null, which is why SetUp checks for the server
    // before touching it. A failed start is kept in falhaInicio and reported by SetUp in each
    // test.
    static void SetUpTestSuite()
    {
        if (!ServidorMariaDbTeste::motivoIndisponivel().isEmpty())
            return;
        servidor = new ServidorMariaDbTeste;
        if (!servidor->iniciar())
            falhaInicio = servidor->erro();
    }
    static void TearDownTestSuite()
    {
        delete servidor;
        servidor = nullptr;
    }
    // The base fixture comes first, since the session, its folder and the local database are
    // needed by the steps after it.
    void SetUp() override
    {
        BancoTeste::SetUp();
        PELLURIX_EXIGE_SERVIDOR_MARIADB();
        ASSERT_TRUE(falhaInicio.isEmpty()) << falhaInicio.toStdString();
        // Repeated for each test although the suite has started the server, because the test of a
        // failure halfway through a sale brings it down and could end before restarting it.
        ASSERT_TRUE(servidor->iniciar()) << servidor->erro().toStdString();
        // Items and plans are deleted before the sale header they belong to.
        ASSERT_TRUE(servidor->executar(QStringLiteral(
            "DELETE FROM VEN_ITENS; DELETE FROM VEN_PLANO; DELETE FROM VEN_BASIC; DELETE FROM QUO_IMPRESSAO;")))
            << servidor->erro().toStdString();
        servidor->escreverConfigMySQL(sessao().sPastaSistema);
        sessao().sInstalacaoRemota = QStringLiteral("OK");
        // Drops any substitute base, so the program goes back to its own connection.
        definirBaseRemota(nullptr);
        // Replaces the wait between attempts with nothing, so the retries of a failing send take
        // no real time.
        definirEsperaRemota([](int) {});
        cliente(QStringLiteral("123"));
    }
    // The substitute base and the wait function live outside the fixture object, so they are reset
    // here or the next suite would inherit them.
    void TearDown() override
    {
        definirBaseRemota(nullptr);
        definirEsperaRemota({});
        BancoTeste::TearDown();
    }
    // Sets the code under which this installation's rows are stored in the web base. Tests change
    // it halfway to act as another firm.
    void cliente(const QString& codigo)
    {
        ASSERT_TRUE(ConfigGrava(QStringLiteral("FTP-CodigoClienteNorvadesk"), codigo, QString()));
    }
    // A sale of three items and two plans, no seller, a client whose name has an apostrophe and a backslash.
    void semearVenda(int chave)
    {
        // The plan codes are fixed, so a second sale in the same test must not insert them again.
        // GoogleTest builds a new fixture object for each test, and the flag starts false with it.
        if (!semeado) {
            executarSql({ "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA, NOME_PLANO_JUNTO_AO_ECF, INDICE_ECF) "
                          "VALUES (801, 'CARTAO VISA', 'CARTAO', 'Cartao', '03')",
                "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA, NOME_PLANO_JUNTO_AO_ECF, INDICE_ECF) "
                "VALUES (802, 'DINHEIRO', 'DINHEIRO', 'Dinheiro', '01')",
                "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA) VALUES (803, 'CHEQUE', 'CHQ C/CONS.')" });
            semeado = true;
        }
        const QString k = QString::number(chave);
        // Works on a copy of the text, as replace() changes the string in place; $K becomes the
        // sale's key wherever it appears.
        const auto sql = [&](const QString& texto) {
            QSqlQuery q(banco());
            ASSERT_TRUE(q.exec(QString(texto).replace(QStringLiteral("$K"), k))) << q.lastError().text().toStdString();
        };
        sql(QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, HORA, CANCELADO, DF, "
                           "DESCONTO_PERCENT, DESCONTO_VALOR, FRETE, MAO_OBRA, VR_TOTAL_LIQUIDO, VR_RECEBIDO, "
                           "NR_PED_ORC_OS) VALUES ($K, 'PED', 1, '2026-03-07', '14:30:05', 'N', 'N', 2.5, 1.25, 3.1, "
                           "0, 58.35, 60, 'PED-$K')"));
        QSqlQuery o(banco());
        // The name is bound and not written into the SQL, so the apostrophe and backslash reach
        // the local table unchanged and the send is what has to cope with them.
        ASSERT_TRUE(o.prepare(QStringLiteral(
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, CIDADE, VOLUMES) VALUES (?, ?, 'Campinas', 2)")));
        o.addBindValue(chave);
        o.addBindValue(QStringLiteral("D'Ávila \\ Filhos"));
        ASSERT_TRUE(o.exec()) << o.lastError().text().toStdString();
        QSqlQuery p(banco());
        // Uses product codes that exist in the model database, in a fixed order, so the items
        // refer to real products.
        ASSERT_TRUE(p.exec(QStringLiteral("SELECT FIRST 3 CODIGO FROM PRODUTOS ORDER BY CODIGO")));
        int ordem = 0;
        while (p.next()) {
            ++ordem;
            // Each item is 1.5 × 10.1 = 15.15, so the three add up to 45.45, the figure the totals
            // test expects.
            sql(QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, "
                               "VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO) VALUES ($K, %1, '%2', 1.5, 10.1, 15.15, 15.15)")
                    .arg(ordem)
                    .arg(p.value(0).toString()));
        }
        // Fails here if the model has fewer than three products, before the sums below go wrong
        // for a less obvious reason.
        ASSERT_EQ(ordem, 3);
        // The two plans, 40.35 and 18, add up to the 58.35 of the header. Only the first names a
        // card administrator, so the second shows how an absent value travels.
        sql(QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR, VR_DESCONTO, "
                           "ADMINISTRADORA_TEF) VALUES ($K, 1, 801, '2026-04-07', 40.35, 0, 'REDE')"));
        sql(QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR, VR_DESCONTO) "
                           "VALUES ($K, 2, 802, '2026-03-07', 18, 0)"));
    }
    // The send ends with a message box, so its answer is queued beforehand. A test that expects a
    // failure calls Envia_Venda_Caixa_MySQL itself, with other answers.
    bool enviar(int chave)
    {
        mensagens().responder(RespOK); // "Venda enviada com sucesso..."
        return Envia_Venda_Caixa_MySQL(chave);
    }
    // Gives one string per row, with tabs between the columns and the word NULL for a null value,
    // the form the expected texts below are written in.
    QStringList linhas(const char* sql) { return servidor->consultar(QString::fromUtf8(sql)); }

    // Owned by the suite functions, which create and delete it; the tests only borrow it.
    static inline ServidorMariaDbTeste* servidor = nullptr;
    static inline QString falhaInicio;
    bool semeado = false;
};

TEST_F(BaseWeb, VendaChegaInteiraUmaCopiaPorFirmaERemocaoSoDaFirma)
{
    semearVenda(7001);
    ASSERT_TRUE(enviar(7001));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Venda enviada com sucesso remotamente para o Caixa(ECF)")));
    const QStringList cabecalho = linhas("SELECT COD_NORVADESK, CHAVE_TABELA, DATA_EMISSAO, HORA, COD_VENDEDOR, "
                                         "CLIENTE_NOME, CLIENTE_CIDADE, DESCONTO_PERCENT, DESCONTO_VALOR, FRETE, "
                                         "VR_TOTAL_LIQUIDO, VOLUMES, NR_PED_ORC_OS FROM VEN_BASIC");
    ASSERT_EQ(cabecalho.size(), 1) << cabecalho.join(QLatin1Char('\n')).toStdString();
    // The client's name as typed (the client prints a backslash as "\\" in batch mode).
    EXPECT_EQ(cabecalho.front(),
        QStringLiteral("123\t7001\t2026-03-07\t14:30:05\t001\tD'Ávila \\\\ Filhos\tCampinas\t2.50000000\t1.25000000\t"
                       "3.10000000\t58.35000000\t2.00000000\tPED-7001"));
    EXPECT_EQ(linhas("SELECT ORDEM, QTDE, VALOR_UNITARIO, VALOR_TOTAL FROM VEN_ITENS ORDER BY ORDEM"),
        QStringList({ QStringLiteral("1\t1.50000000\t10.10000000\t15.15000000"),
            QStringLiteral("2\t1.50000000\t10.10000000\t15.15000000"),
            QStringLiteral("3\t1.50000000\t10.10000000\t15.15000000") }));
    // The plan's name, nature and ECF fields are not in the local VEN_PLANO row; they are taken
    // from PLANOS_PG when the sale is sent.
    EXPECT_EQ(linhas("SELECT ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR, ADMINISTRADORA_TEF, NOME_PLANO, NATUREZA, "
                     "NOME_JUNTO_ECF, INDICE_ECF FROM VEN_PLANO ORDER BY ORDEM")
                  .join(QLatin1Char('|'))
                  .toStdString(),
        "1\t801\t2026-04-07\t40.35000000\tREDE\tCARTAO VISA\tCARTAO\tCartao\t03|"
        "2\t802\t2026-03-07\t18.00000000\tNULL\tDINHEIRO\tDINHEIRO\tDinheiro\t01");

    // Sent again: still one copy.
    ASSERT_TRUE(enviar(7001));
    // A send that only added rows would now show 2 headers and 6 items; the earlier copy has to be
    // replaced.
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM VEN_BASIC"), QStringList { QStringLiteral("1") });
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM VEN_ITENS"), QStringList { QStringLiteral("3") });

    // Another firm with the same key stays apart; removing its sale leaves the first firm's whole.
    cliente(QStringLiteral("456"));
    ASSERT_TRUE(enviar(7001));
    EXPECT_EQ(linhas("SELECT COD_NORVADESK, COUNT(*) FROM VEN_ITENS GROUP BY COD_NORVADESK ORDER BY 1"),
        QStringList({ QStringLiteral("123\t3"), QStringLiteral("456\t3") }));
    // Runs while the firm is 456, so its rows must go although 123 has a sale with the same key.
    ASSERT_TRUE(Exclui_Venda_Remota_MySQL(7001));
    // One distinct firm code per table proves two things at once: nothing of 456 is left, and 123
    // still has rows in each of the three.
    for (const char* tabela : { "VEN_BASIC", "VEN_ITENS", "VEN_PLANO" })
        EXPECT_EQ(servidor->consultar(
                      QStringLiteral("SELECT DISTINCT COD_NORVADESK FROM %1").arg(QString::fromLatin1(tabela))),
            QStringList { QStringLiteral("123") })
            << tabela;
}

TEST_F(BaseWeb, NaturezasETotaisLocaisERemotos)
{
    semearVenda(7002);
    ASSERT_TRUE(enviar(7002));
    // Locally the plans' own register answers; remotely the firm's payment lines.
    for (const QString& origem : { kOrigemLocal, kOrigemRemota }) {
        // sOrigemDados() returns a reference to shared state. The functions called below without
        // an origin argument depend on it, so it has to change together with the explicit
        // argument.
        sOrigemDados() = origem;
        EXPECT_TRUE(Plano_E_Cartao(801, origem)) << origem.toStdString();
        EXPECT_FALSE(Plano_E_Cartao(802, origem)) << origem.toStdString();
        QString natureza;
        Natureza_Plano_Pagamento(802, natureza);
        EXPECT_EQ(natureza, QStringLiteral("DINHEIRO")) << origem.toStdString();
        EXPECT_TRUE(Plano_E_Cartao_Ou_Cheque_Consulta(801));
        // Three items of 15.15. The 2.5% of this sum is 1.13625, which with the fixed 1.25 gives
        // the discount of 2.38625; the decimals are compared exactly, without rounding to cents.
        EXPECT_EQ(Total_Itens_Venda(7002, origem), Decimal::fromString(u"45.45")) << origem.toStdString();
        // 1.25 + 2.5% of 45.45, and the freight, read where the sale lives.
        EXPECT_EQ(Calcula_Desconto_Venda(7002, origem), Decimal::fromString(u"2.38625")) << origem.toStdString();
        EXPECT_EQ(Frete_Documento_Venda(7002), Decimal::fromString(u"3.1")) << origem.toStdString();
    }
    // Plan 803 is in the local register but not in the sale, so the web base has no line for it
    // and only the local origin can answer.
    sOrigemDados() = kOrigemLocal;
    EXPECT_TRUE(Plano_E_Cheque_Consulta(803));
    EXPECT_TRUE(Plano_E_Dinheiro(802));
    EXPECT_FALSE(Plano_E_Dinheiro(801));
    // Another firm sees none of these lines.
    cliente(QStringLiteral("999"));
    // The lines of sale 7002 are still in the web base under firm 123. Firm 999 must get false for
    // the card question and a total of zero, not an error.
    sOrigemDados() = kOrigemRemota;
    EXPECT_FALSE(Plano_E_Cartao(801, kOrigemRemota));
    EXPECT_EQ(Total_Itens_Venda(7002, kOrigemRemota), Decimal());
}

// Every text and amount the send copies fits the web base as wide as the local column it comes from.
TEST_F(BaseWeb, ColunasDaBaseWebTaoLargasQuantoAsLocais)
{
    // Pairs a web column with the local column its value comes from. The names differ where the
    // web base flattens several local tables into one, as with FUNCIONA.NOME stored as
    // NOME_VENDEDOR.
    struct Copia {
        const char* tabelaWeb;
        const char* colunaWeb;
        const char* tabelaLocal;
        const char* colunaLocal;
    };
    // A column added to the send is checked only if it is added here too.
    const Copia copias[] = {
        { "VEN_BASIC", "NR_CUPOM_FISCAL", "VEN_BASIC", "NR_CUPOM_FISCAL" },
        { "VEN_BASIC", "TIPO_DOC", "VEN_BASIC", "TIPO_DOC" },
        { "VEN_BASIC", "NR_PED_ORC_OS", "VEN_BASIC", "NR_PED_ORC_OS" },
        { "VEN_BASIC", "DF", "VEN_BASIC", "DF" },
        { "VEN_BASIC", "CANCELADO", "VEN_BASIC", "CANCELADO" },
        { "VEN_BASIC", "DESCONTO_PERCENT", "VEN_BASIC", "DESCONTO_PERCENT" },
        { "VEN_BASIC", "DESCONTO_VALOR", "VEN_BASIC", "DESCONTO_VALOR" },
        { "VEN_BASIC", "VR_TOTAL_LIQUIDO", "VEN_BASIC", "VR_TOTAL_LIQUIDO" },
        { "VEN_BASIC", "MAO_OBRA", "VEN_BASIC", "MAO_OBRA" },
        { "VEN_BASIC", "VR_RECEBIDO", "VEN_BASIC", "VR_RECEBIDO" },
        { "VEN_BASIC", "FRETE", "VEN_BASIC", "FRETE" },
        { "VEN_BASIC", "NOME_VENDEDOR", "FUNCIONA", "NOME" },
        { "VEN_BASIC", "CLIENTE_NOME", "VEN_ORCA", "CLIENTE" },
        { "VEN_BASIC", "CLIENTE_FANTASIA", "VEN_ORCA", "NOME_FANTASIA" },
        { "VEN_BASIC", "CLIENTE_ENDERECO", "VEN_ORCA", "ENDERECO" },
        { "VEN_BASIC", "CLIENTE_CIDADE", "VEN_ORCA", "CIDADE" },
        { "VEN_BASIC", "CLIENTE_BAIRRO", "VEN_ORCA", "BAIRRO" },
        { "VEN_BASIC", "CLIENTE_FONE1", "VEN_ORCA", "FONE1" },
        { "VEN_BASIC", "CLIENTE_FONE2", "VEN_ORCA", "FONE2" },
        { "VEN_BASIC", "CLIENTE_CGC_CPF", "VEN_ORCA", "CGC_CPF" },
        { "VEN_BASIC", "CLIENTE_INSC_EST_RG", "VEN_ORCA", "INSC_EST_RG" },
        { "VEN_BASIC", "CLIENTE_ESTADO", "VEN_ORCA", "ESTADO" },
        { "VEN_BASIC", "CLIENTE_CEP", "VEN_ORCA", "CEP" },
        { "VEN_BASIC", "VOLUMES", "VEN_ORCA", "VOLUMES" },
        { "VEN_ITENS", "CODIGO_PRODUTO", "VEN_ITENS", "CODIGO_PRODUTO" },
        { "VEN_ITENS", "QTDE", "VEN_ITENS", "QTDE" },
        { "VEN_ITENS", "VALOR_UNITARIO", "VEN_ITENS", "VALOR_UNITARIO" },
        { "VEN_ITENS", "VALOR_TOTAL", "VEN_ITENS", "VALOR_TOTAL" },
        { "VEN_ITENS", "VALOR_TOTAL_COM_DESCONTO", "VEN_ITENS", "VALOR_TOTAL_COM_DESCONTO" },
        { "VEN_ITENS", "NOME_PROD", "PRODUTOS", "NOME" },
        { "VEN_ITENS", "COD_TRIBUTO", "PRODUTOS_TRIB", "CODIGO_TRIBUTO" },
        { "VEN_ITENS", "MEDIDA", "PRODUTOS", "MEDIDA" },
        { "VEN_PLANO", "VR_DESCONTO", "VEN_PLANO", "VR_DESCONTO" },
        { "VEN_PLANO", "VALOR", "VEN_PLANO", "VALOR" },
        { "VEN_PLANO", "ADMINISTRADORA_TEF", "VEN_PLANO", "ADMINISTRADORA_TEF" },
        { "VEN_PLANO", "NOME_PLANO", "PLANOS_PG", "NOME" },
        { "VEN_PLANO", "NATUREZA", "PLANOS_PG", "NATUREZA" },
        { "VEN_PLANO", "NOME_JUNTO_ECF", "PLANOS_PG", "NOME_PLANO_JUNTO_AO_ECF" },
        { "VEN_PLANO", "INDICE_ECF", "PLANOS_PG", "INDICE_ECF" },
    };
    // "TABLE.COLUMN" -> characters, precision and scale in the web base.
    QHash<QString, QStringList> colunasWeb;
    // COALESCE is needed because MariaDB gives no precision for text and no character length for
    // numbers; a 0 then marks the part that does not apply.
    for (const QString& linha : servidor->consultar(QStringLiteral(
             "SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME), COALESCE(CHARACTER_MAXIMUM_LENGTH, 0), "
             "COALESCE(NUMERIC_PRECISION, 0), COALESCE(NUMERIC_SCALE, 0) FROM information_schema.COLUMNS "
             "WHERE TABLE_SCHEMA = DATABASE()"))) {
        // Taking the name off the front leaves exactly three values: length, precision and scale.
        QStringList campos = linha.split(QLatin1Char('\t'));
        const QString nome = campos.takeFirst();
        colunasWeb.insert(nome, campos);
    }
    for (const Copia& c : copias) {
        SCOPED_TRACE(std::string(c.tabelaWeb) + "." + c.colunaWeb);
        // Characters of a text; integer digits and decimals of an amount.
        QSqlQuery local(banco());
        // Firebird stores the scale as a negative number, -2 for two decimals, hence the minus
        // sign.
        ASSERT_TRUE(local.prepare(QStringLiteral(
            "SELECT COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$FIELD_PRECISION, 0), -F.RDB$FIELD_SCALE "
            "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
            "WHERE R.RDB$RELATION_NAME = ? AND R.RDB$FIELD_NAME = ?")));
        local.addBindValue(QString::fromLatin1(c.tabelaLocal));
        local.addBindValue(QString::fromLatin1(c.colunaLocal));
        ASSERT_TRUE(local.exec() && local.next()) << c.tabelaLocal << "." << c.colunaLocal;
        const int caracteres = local.value(0).toInt();
        const int decimais = local.value(2).toInt();
        // The precision counts the digits on both sides of the point: 15 with 2 decimals leaves 13
        // integer digits.
        const int inteiros = local.value(1).toInt() - decimais;
        const QStringList w
            = colunasWeb.value(QString::fromLatin1(c.tabelaWeb) + QLatin1Char('.') + QString::fromLatin1(c.colunaWeb));
        // A column missing from the web base gives an empty list, and the test stops here before w
        // is indexed.
        ASSERT_EQ(w.size(), 3);
        if (caracteres > 0) {
            EXPECT_GE(w[0].toInt(), caracteres);
        } else {
            // Precision alone would not do. A local 15 with 2 decimals copied into a web 15 with 8
            // has room for the decimals but only 7 integer digits instead of 13.
            EXPECT_GE(w[2].toInt(), decimais);
            EXPECT_GE(w[1].toInt() - w[2].toInt(), inteiros);
        }
    }
}

// A client whose state registration fills its local column, on a document whose number fills its own.
TEST_F(BaseWeb, ClienteQueEncheAColunaLocalChegaInteiro)
{
    // The sale is seeded with short values first; the two long ones replace them by UPDATE before
    // the send.
    semearVenda(7004);
    const QString ie = QStringLiteral("IE-1234567890123456789-SP");
    const QString numero = QStringLiteral("PED01-123456789012345678901234");
    // Guards the literals themselves: one character fewer and the test would pass without filling
    // the columns.
    ASSERT_EQ(ie.size(), 25);
    ASSERT_EQ(numero.size(), 30);
    // The pointers refer to temporary byte arrays that live until the end of this statement, so
    // they are valid during the call but must not be kept in a variable.
    executarSql({ ("UPDATE VEN_ORCA SET INSC_EST_RG = '" + ie + "' WHERE CHAVE_TABELA = 7004").toUtf8().constData(),
        ("UPDATE VEN_BASIC SET NR_PED_ORC_OS = '" + numero + "' WHERE CHAVE_TABELA = 7004").toUtf8().constData() });
    ASSERT_TRUE(enviar(7004));
    EXPECT_EQ(linhas("SELECT CLIENTE_INSC_EST_RG, NR_PED_ORC_OS FROM VEN_BASIC"),
        QStringList { ie + QLatin1Char('\t') + numero });
}

TEST_F(BaseWeb, FalhaNoMeioDaVendaNaoDeixaNadaNaBase)
{
    semearVenda(7003);
    // The substitute wraps the real connection and is handed the server, which has to be started
    // again further down before the tables can be read.
    definirBaseRemota(
        std::make_unique<BaseRemotaQueMorre>(Base_Remota_MySQL(QStringLiteral("ZConnectionMySQL")), *servidor));
    mensagens().responder({ RespNao, RespOK }); // the question after four failures, then the failure box
    EXPECT_FALSE(Envia_Venda_Caixa_MySQL(7003));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja continuar a processar o MySql por mais 5 segundos ?")));
    // The question says the server is down, not something about the certificate or the login.
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("não respondeu: está fora do ar")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O caixa NÃO recebeu esta venda")));
    // Reading the tables needs a running server. What it shows after the restart is what was
    // really committed, and both counts must be 0, with no header left without its items.
    ASSERT_TRUE(servidor->iniciar()) << servidor->erro().toStdString();
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM VEN_BASIC"), QStringList { QStringLiteral("0") });
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM VEN_ITENS"), QStringList { QStringLiteral("0") });
    // With the substitute gone the same sale goes through whole, so the failed attempt left
    // nothing behind that blocks a new one.
    definirBaseRemota(nullptr);
    ASSERT_TRUE(enviar(7003));
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM VEN_ITENS"), QStringList { QStringLiteral("3") });
}

TEST_F(BaseWeb, LimpezaDiariaSoDosImpressosDaFirma)
{
    // Two firms each have a print job from yesterday; only that of the firm that sends next may be
    // cleared.
    ASSERT_TRUE(servidor->executar(QStringLiteral("INSERT INTO QUO_IMPRESSAO (CNPJ, TIPO_DOC, NR_DOC, DATA) VALUES "
                                                  "('11111111000111', 'PED', '1', CURRENT_DATE - INTERVAL 1 DAY), "
                                                  "('22222222000122', 'PED', '2', CURRENT_DATE - INTERVAL 1 DAY)")))
        << servidor->erro().toStdString();
    // Set for this test only and removed again after the send, because TearDown does not reset the
    // print base.
    definirBaseImpressaoRemota(Base_Impressao_Remota_MySQL());
    const QString arquivo = pasta(QStringLiteral("pedido.pdf"));
    {
        // The scope closes the file, so its contents are on disk before the send reads it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 teste");
    }
    // The CNPJ is given with punctuation but stored as digits only, so it matches the row inserted
    // above for the same firm.
    EXPECT_TRUE(Envia_Impressao_Remota(QStringLiteral("11.111.111/0001-11"), QStringLiteral("PED"), QStringLiteral("3"),
        Decimal::fromString(u"12.5"), arquivo, QStringLiteral("Cliente")));
    definirBaseImpressaoRemota(nullptr);
    // The last column is 1 for a row dated today. Firm 111's job 1 is gone and its new job 3 is
    // there, while firm 222 keeps yesterday's job 2.
    EXPECT_EQ(linhas("SELECT CNPJ, NR_DOC, DATA = CURRENT_DATE FROM QUO_IMPRESSAO ORDER BY CNPJ, NR_DOC"),
        QStringList({ QStringLiteral("11111111000111\t3\t1"), QStringLiteral("22222222000122\t2\t0") }));
}

TEST_F(BaseWeb, CertificadoDeOutraCaESemTlsSaoRecusados)
{
    // A copy of the settings, so the changes below do not reach the shared server's own.
    ConfigMySQL c = servidor->config();
    QString erro;
    EXPECT_TRUE(Abre_Conexao_MySQL(QStringLiteral("TesteTls"), c, erro).isOpen()) << erro.toStdString();
    // Reopens under the same connection name with a CA that did not issue the server's
    // certificate; the earlier success must not be reused.
    c.sslCa = servidor->caEstranha();
    erro.clear();
    EXPECT_FALSE(Abre_Conexao_MySQL(QStringLiteral("TesteTls"), c, erro).isOpen());
    EXPECT_FALSE(erro.isEmpty());

    ServidorMariaDbTeste semTls;
    // The argument false starts this second server without TLS. The settings still ask for it, so
    // the connection must be refused and not fall back to plain text.
    ASSERT_TRUE(semTls.iniciar(false)) << semTls.erro().toStdString();
    ConfigMySQL s = semTls.config();
    erro.clear();
    EXPECT_FALSE(Abre_Conexao_MySQL(QStringLiteral("TesteTls"), s, erro).isOpen());
    EXPECT_TRUE(erro.contains(QStringLiteral("TLS"))) << erro.toStdString();
    s.requireTLS = false;
    // Turning requireTLS off is not enough, since a CA in the settings still makes the program
    // check the certificate.
    s.sslCa.clear();
    EXPECT_TRUE(Abre_Conexao_MySQL(QStringLiteral("TesteTls"), s, erro).isOpen()) << erro.toStdString();
    // The false keeps database() from opening the connection merely to close it.
    QSqlDatabase::database(QStringLiteral("TesteTls"), false).close();
}

// No CA in the settings: the server's certificate is verified against the system's authorities, on the
// connection that carries the data, which is encrypted.
TEST_F(BaseWeb, TlsVerificadoPelasAutoridadesDoSistema)
{
    ConfigMySQL c = servidor->config();
    // With no CA set, the program has to turn to the system's authorities.
    c.sslCa.clear();
    c.requireTLS = true;
    // SSL_CERT_FILE is where OpenSSL looks for its default CA file, so pointing it at the test CA
    // makes that CA a system authority for this process.
    const QByteArray antes = qgetenv("SSL_CERT_FILE");
    // Runs on each way out, including a failed ASSERT. A null value means the variable was not
    // set, so it is removed again instead of being left set to nothing.
    const auto restaura = qScopeGuard([&] {
        if (antes.isNull())
            qunsetenv("SSL_CERT_FILE");
        else
            qputenv("SSL_CERT_FILE", antes);
        QSqlDatabase::database(QStringLiteral("TesteSistema"), false).close();
    });
    qputenv("SSL_CERT_FILE", servidor->caCertificado().toLocal8Bit());
    QString erro;
    {
        // The scope releases the query and the connection object before the same name is opened
        // again below.
        QSqlDatabase db = Abre_Conexao_MySQL(QStringLiteral("TesteSistema"), c, erro);
        ASSERT_TRUE(db.isOpen()) << erro.toStdString();
        QSqlQuery q(db);
        // The server reports an empty cipher for an unencrypted session.
        ASSERT_TRUE(q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'")) && q.next());
        EXPECT_FALSE(q.value(1).toString().trimmed().isEmpty()) << "the data travel encrypted";
    }
    // The same settings now meet a different set of authorities. The refusal shows that the
    // variable is read again for the new attempt and that an empty CA does not switch the check
    // off.
    qputenv("SSL_CERT_FILE", servidor->caEstranha().toLocal8Bit());
    erro.clear();
    EXPECT_FALSE(Abre_Conexao_MySQL(QStringLiteral("TesteSistema"), c, erro).isOpen());
    EXPECT_TRUE(erro.contains(QStringLiteral("autoridade confiável"))) << erro.toStdString();
}

// The connection that carries the data checks the name the certificate was issued for, and the refusal says so.
TEST_F(BaseWeb, NomeDoServidorConfereComOCertificado)
{
    const QString nomeErrado = QStringLiteral("O nome do servidor não confere com o certificado");
    const ConfigMySQL c = servidor->config();
    // An empty text means the certificate was accepted. The suite's certificate covers both the
    // address and the name localhost.
    EXPECT_EQ(Verifica_Certificado_MySQL(QStringLiteral("127.0.0.1"), c.port, c.sslCa), QString());
    EXPECT_EQ(Verifica_Certificado_MySQL(QStringLiteral("localhost"), c.port, c.sslCa), QString());
    EXPECT_TRUE(Verifica_Certificado_MySQL(QStringLiteral("127.0.0.1"), c.port, servidor->caEstranha())
                    .contains(QStringLiteral("autoridade confiável")));
    // No CA set: the system's CAs do not know the test CA.
    EXPECT_TRUE(Verifica_Certificado_MySQL(QStringLiteral("127.0.0.1"), c.port, QString())
                    .contains(QStringLiteral("autoridade confiável")));

    // A second server, because its certificate must differ from the suite's. This one carries the
    // IP address but not the name localhost.
    ServidorMariaDbTeste outro;
    ASSERT_TRUE(outro.iniciar(true, QStringLiteral("servidor-so-ip"))) << outro.erro().toStdString();
    ConfigMySQL o = outro.config();
    QString erro;
    EXPECT_TRUE(Abre_Conexao_MySQL(QStringLiteral("TesteNome"), o, erro).isOpen()) << erro.toStdString();
    // The same server reached by a name its certificate does not carry.
    o.hostName = QStringLiteral("localhost");
    erro.clear();
    EXPECT_FALSE(Abre_Conexao_MySQL(QStringLiteral("TesteNome"), o, erro).isOpen());
    EXPECT_TRUE(erro.contains(nomeErrado)) << erro.toStdString();
    // The object is used again with another certificate, so it is stopped first.
    outro.parar();

    // A certificate of the trusted CA issued for another host.
    ASSERT_TRUE(outro.iniciar(true, QStringLiteral("servidor-outro-nome"))) << outro.erro().toStdString();
    // Fetching the settings again also undoes the localhost set above, so the refusal below comes
    // from the certificate and not from the name asked for.
    o = outro.config();
    erro.clear();
    EXPECT_FALSE(Abre_Conexao_MySQL(QStringLiteral("TesteNome"), o, erro).isOpen());
    EXPECT_TRUE(erro.contains(nomeErrado)) << erro.toStdString();
    // A CA set with TLS not required still checks the certificate.
    o.requireTLS = false;
    // Clears the earlier text, otherwise the old message could satisfy the check after this
    // attempt.
    erro.clear();
    EXPECT_FALSE(Abre_Conexao_MySQL(QStringLiteral("TesteNome"), o, erro).isOpen());
    EXPECT_TRUE(erro.contains(nomeErrado)) << erro.toStdString();
    QSqlDatabase::database(QStringLiteral("TesteNome"), false).close();
}

// Two processes draw 100 product codes each at the same time: 200 distinct consecutive numbers.
TEST_F(BaseWeb, ContadorDeProdutosEntreDoisProcessos)
{
    // Starting from 1000, the first draw gives 1001 and the two hundredth 1200, the limits checked
    // at the end.
    ASSERT_TRUE(servidor->executar(
        QStringLiteral("UPDATE GENERATOR SET CHAVE = 1000 WHERE DESCRICAO = 'ULTIMO_CODIGO_PRODUTO'")));
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> filhos;
    // Both children are started before either is waited for; otherwise they would run one after
    // the other and never compete for the counter.
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const ConfigMySQL c = servidor->config();
        // Six values joined by line breaks, in the order the child reads them by position.
        // Changing one side means changing the other.
        env.insert(QStringLiteral("PELLURIX_MARIADB_TESTE"),
            QStringList({ c.hostName, QString::number(c.port), c.database, c.userName, c.password, c.sslCa })
                .join(QLatin1Char('\n')));
        p->setProcessEnvironment(env);
        // Runs this test program again with a filter for the child alone. The second flag is
        // needed because GoogleTest skips tests whose names begin with DISABLED_.
        p->start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=BaseWebFilho.DISABLED_Sorteia"),
                QStringLiteral("--gtest_also_run_disabled_tests") });
        filhos.push_back(std::move(p));
    }
    // The set drops repeated numbers, so 200 entries mean none was drawn twice; with 1001 as the
    // lowest and 1200 as the highest there is no gap either.
    std::set<qint64> numeros;
    for (auto& p : filhos) {
        ASSERT_TRUE(p->waitForFinished(120000));
        const QString saida = QString::fromUtf8(p->readAllStandardOutput());
        ASSERT_EQ(p->exitCode(), 0) << saida.toStdString();
        // GoogleTest writes to the same output, so only lines with the 7-character prefix are
        // read, and mid(7) leaves the number.
        for (const QString& linha : saida.split(QLatin1Char('\n')))
            if (linha.startsWith(QLatin1String("NUMERO ")))
                numeros.insert(linha.mid(7).toLongLong());
    }
    ASSERT_EQ(numeros.size(), 200u);
    EXPECT_EQ(*numeros.begin(), 1001);
    EXPECT_EQ(*numeros.rbegin(), 1200);
}

// The child of the test above.
TEST(BaseWebFilho, DISABLED_Sorteia)
{
    // If the variable is not set, the split gives a single part and the size check stops the test
    // before it tries to connect.
    const QStringList p = qEnvironmentVariable("PELLURIX_MARIADB_TESTE").split(QLatin1Char('\n'));
    ASSERT_EQ(p.size(), 6);
    ConfigMySQL c;
    c.hostName = p[0];
    c.port = p[1].toInt();
    c.database = p[2];
    c.userName = p[3];
    c.password = p[4];
    c.sslCa = p[5];
    QString erro;
    QSqlDatabase db = Abre_Conexao_MySQL(QStringLiteral("Sorteio"), c, erro);
    ASSERT_TRUE(db.isOpen()) << erro.toStdString();
    for (int i = 0; i < 100; ++i) {
        // A result of 0 means the draw failed, with the reason in erro.
        const qint64 n = Avanca_Generator_Remoto(db, QStringLiteral("ULTIMO_CODIGO_PRODUTO"), erro);
        ASSERT_NE(n, 0) << erro.toStdString();
        // The prefix must match the one the parent looks for.
        printf("NUMERO %lld\n", static_cast<long long>(n));
    }
    // The output goes to a pipe and is buffered, so it is pushed out here instead of being left to
    // the end of the process.
    fflush(stdout);
}

} // namespace
} // namespace pellurix
