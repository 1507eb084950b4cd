/*
 * Takes label strips from the typed codes to the printer: it picks the route for a model and
 * printer, generates the file, sends it to a network port or a queue, and also covers clean-up,
 * remote copy names, name splitting and the spreadsheet export. Gera_Etiquetas works on the
 * caller's rows in place and returns the file's path, empty on failure, and that path is what
 * Imprime_Etiquetas takes. Messages are answered from a queue filled beforehand, so each test
 * lines up its answers before the call that asks for them.
 */
#include "registry/products/ExportacaoEtiquetas.h"
#include "registry/products/ImpressaoEtiquetas.h"
#include "registry/products/LayoutsEtiqueta.h"
#include "registry/products/tests/EtiquetasTeste.h"
#include "platform/Relogio.h"
#include "shared/impressao/SaidaTexto.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

namespace pellurix {
namespace {

class ImpressaoEtiquetas : public EtiquetasBanco {
protected:
    // One strip with a product code per column; columns not given stay empty, which is how the
    // tests ask for them to be filled in.
    static LinhaEtiqueta linha(const char* c1, const char* c2 = "", const char* c3 = "")
    {
        LinhaEtiqueta l;
        l.codigo = { QString::fromLatin1(c1), QString::fromLatin1(c2), QString::fromLatin1(c3) };
        return l;
    }
    // The printer goes in by its list code, not its name: 01 is the TLP2844, 02 the GC420T and 03
    // the ZD220T. The quantity keeps its default until a test sets it.
    static PedidoEtiquetas pedido(const char* modelo, const char* impressora)
    {
        PedidoEtiquetas p;
        p.modelo = QString::fromLatin1(modelo);
        p.codigoImpressora = QString::fromLatin1(impressora);
        return p;
    }
};

TEST(RotaEtiqueta, ModeloOuLayoutFixo)
{
    // The same model can take different routes: 03 and 07 come from a template on the GC420T but
    // from a fixed layout on the TLP2844. On the GC420T, 01 and 06 also stay with the fixed
    // layout.
    const struct {
        const char* modelo;
        const char* impressora;
        RotaEtiqueta rota;
    } casos[] = { { "01", "ZD220T", RotaEtiqueta::Modelo }, { "08", "ZD220T", RotaEtiqueta::Modelo },
        { "03", "GC420T", RotaEtiqueta::Modelo }, { "07", "GC420T", RotaEtiqueta::Modelo },
        { "08", "GC420T", RotaEtiqueta::Modelo }, { "01", "GC420T", RotaEtiqueta::LayoutFixo },
        { "03", "TLP2844", RotaEtiqueta::LayoutFixo }, { "07", "TLP2844", RotaEtiqueta::LayoutFixo },
        { "06", "GC420T", RotaEtiqueta::LayoutFixo } };
    for (const auto& c : casos)
        EXPECT_EQ(Rota_Etiqueta(QString::fromLatin1(c.modelo), QString::fromLatin1(c.impressora)), c.rota)
            << c.modelo << " " << c.impressora;
}

TEST_F(ImpressaoEtiquetas, ParesSemLayoutAvisam)
{
    // The fixed route does not promise a layout: 06 on the GC420T is routed there by Rota_Etiqueta
    // and still ends in the warning.
    for (const auto& [modelo, impressora] :
        { std::pair { "05", "01" }, { "06", "02" }, { "07", "01" }, { "08", "01" } }) {
        // Built anew for each pair because generation changes the rows. All three columns are
        // filled, so no question about empty ones comes up.
        QList<LinhaEtiqueta> linhas = { linha("ETQ1", "ETQ1", "ETQ1") };
        mensagens().responder(RespOK);
        EXPECT_TRUE(Gera_Etiquetas(linhas, pedido(modelo, impressora)).isEmpty());
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("GERAR ETIQUETA")) << modelo << impressora;
        EXPECT_TRUE(mensagens().registros().last().texto.startsWith(QStringLiteral("Etiqueta não gerada")));
    }
}

// Only column 3 filled: columns 1 and 2 take it, after one message for the whole generation; an empty last row
// goes; the fixed layout writes the strip; an empty list does nothing and says nothing.
TEST_F(ImpressaoEtiquetas, CarreirasVaziasPreenchidas)
{
    // No answer is queued for the empty list, as no message may appear.
    QList<LinhaEtiqueta> vazia;
    EXPECT_TRUE(Gera_Etiquetas(vazia, pedido("01", "01")).isEmpty());
    EXPECT_TRUE(mensagens().registros().isEmpty());

    QList<LinhaEtiqueta> linhas = { linha("", "", "etq3"), linha("", "ETQ2"), linha("") };
    linhas[0].codigo[2] = QStringLiteral("ETQ3");
    // Two answers, one for the notice about empty columns and one for the final message.
    mensagens().responder({ RespOK, RespOK });
    const QString arquivo = Gera_Etiquetas(linhas, pedido("01", "01"));
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("Carreiras Vazias"));
    EXPECT_EQ(mensagens().registros()[1].texto, QStringLiteral("Etiqueta gerada."));
    // The caller's list itself is changed: the blank third row is gone, leaving two.
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].codigos(), (CodigosEtiqueta { QStringLiteral("ETQ3"), QStringLiteral("ETQ3"), QStringLiteral("ETQ3") }));
    // The code sat in the middle column and spread both ways, to column 1 and to column 3.
    EXPECT_EQ(linhas[1].codigos(), (CodigosEtiqueta { QStringLiteral("ETQ2"), QStringLiteral("ETQ2"), QStringLiteral("ETQ2") }));
    // Generation also loads the product's name into the row.
    EXPECT_EQ(linhas[1].nome[0], QStringLiteral("CALÇA JEANS FEMININ A 42"));
    EXPECT_EQ(arquivo, dados(QStringLiteral("Etiq_TLP2844_01.prn")));
    // Each strip ends in its own print command, so two rows give two.
    EXPECT_EQ(ler(arquivo).count("P1\r\n"), 2);
}

TEST_F(ImpressaoEtiquetas, ProdutoSemCodigoDeBarrasPara)
{
    // Column 3 is empty as well, yet just one message is expected: the missing barcode stops the
    // generation without the notice about empty columns, and before any file is written.
    QList<LinhaEtiqueta> linhas = { linha("ETQ1", "ETQSEM") };
    mensagens().responder(RespOK);
    EXPECT_TRUE(Gera_Etiquetas(linhas, pedido("01", "01")).isEmpty());
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("PRODUTO SEM CÓDIGO DE BARRAS"));
    EXPECT_EQ(mensagens().registros()[0].texto,
        QStringLiteral("O produto de código ETQSEM informado, |não possui CÓDIGO DE BARRAS"));
    EXPECT_FALSE(QFile::exists(dados(QStringLiteral("Etiq_TLP2844_01.prn"))));
}

// Model 04 writes the same bytes on both printers; 03 on the GC420T comes from a template, the branch's own
// before one for any branch; without a template, the message and no current file.
TEST_F(ImpressaoEtiquetas, LayoutEModelos)
{
    QList<LinhaEtiqueta> linhas = { linha("ETQ1", "ETQ2") };
    // Three answers for two generations. The first run asks about the empty column 3 and then
    // reports success; it leaves the rows filled, so the second run only reports success.
    mensagens().responder({ RespOK, RespOK, RespOK });
    const QByteArray tlp = ler(Gera_Etiquetas(linhas, pedido("04", "01")));
    const QByteArray gc = ler(Gera_Etiquetas(linhas, pedido("04", "02")));
    EXPECT_FALSE(tlp.isEmpty());
    EXPECT_EQ(tlp, gc);

    // Template 950 belongs to branch 1 and must win over the shipped one. It has a single column
    // and one price field, so product ETQ2 in column 2 does not show up in the file. The header's
    // blanks become line ends, and the field's position of 1 is padded to 001.
    executarSql({ "UPDATE FUNCIONA SET NOME = 'Zé da Silva / ..' WHERE CODIGO = 1",
        "INSERT INTO ETIQUETAS (CODIGO, NOME, MODELO_BASE, IMPRESSORA_BASE, LINGUAGEM, CARREIRAS, PADRAO, HEADER, FILIAL) "
        "VALUES (950, 'FILIAL 1', '03', 'GC420T', 'EPL', 1, 'N', 'I8,A,001 Q1 q1 rN S1 D1 N', 1)",
        "INSERT INTO ETIQUETA_CAMPOS (CODIGO, CODIGO_ETIQUETA, TIPO, ORDEM, FONTE, FONTE_TAM_VERT, FONTE_TAM_HORI, "
        "ROTACAO, C1_VERTICAL, C1_HORIZONTAL) VALUES (9501, 950, 'PRECO', 1, 1, 1, 1, 0, 1, 1)" });
    mensagens().responder(RespOK);
    const QString arquivo = Gera_Etiquetas(linhas, pedido("03", "02"));
    // The user's name goes into the file name without accent or blanks and cut to eight
    // characters: Zé da Silva becomes ZedaSilv, so the slash after it does not get in.
    EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(QStringLiteral("Etiq_GC420_03_ZedaSilv_")))
        << arquivo.toStdString();
    // The branch's one-column template: one strip's header, column 1 only, price as 1234,50.
    EXPECT_EQ(ler(arquivo),
        QByteArray("I8,A,001\r\nQ1\r\nq1\r\nrN\r\nS1\r\nD12\r\nN\r\n\r\nA001,001,0,1,1,1,N,\"R$ 1234,50\"\r\n\r\nP1\r\n\r\n\r\n"));

    // Removes both templates that could serve this pair, the branch's 950 and 109, and their
    // fields first, since these refer to them by CODIGO_ETIQUETA.
    executarSql({ "DELETE FROM ETIQUETA_CAMPOS WHERE CODIGO_ETIQUETA IN (950, 109)",
        "DELETE FROM ETIQUETAS WHERE CODIGO IN (950, 109)" });
    mensagens().responder(RespOK);
    EXPECT_TRUE(Gera_Etiquetas(linhas, pedido("03", "02")).isEmpty());
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("MODELOS DE ETIQUETAS"));
    EXPECT_TRUE(QDir(dados()).entryList({ QStringLiteral("Etiq_GC420_03_*") }).size() == 1); // only the earlier one
}

// The shipped templates serve every template pair: a strip written for each.
TEST_F(ImpressaoEtiquetas, ModelosDeFabricaParaTodosOsPares)
{
    // All eight models on the ZD220T, then 03, 07 and 08 on the GC420T: the template pairs that
    // the Rota_Etiqueta test samples.
    for (const auto& [modelo, impressora] : { std::pair { "01", "03" }, { "02", "03" }, { "03", "03" }, { "04", "03" },
             { "05", "03" }, { "06", "03" }, { "07", "03" }, { "08", "03" }, { "03", "02" }, { "07", "02" },
             { "08", "02" } }) {
        QList<LinhaEtiqueta> linhas = { linha("ETQ1", "ETQ2", "ETQ3") };
        mensagens().responder(RespOK);
        const QByteArray bytes = ler(Gera_Etiquetas(linhas, pedido(modelo, impressora)));
        // Whatever the model, the file must open with the same header line and close with a print
        // command and two empty lines, with ETQ1's barcode somewhere between as quoted text.
        EXPECT_TRUE(bytes.startsWith("I8,A,001\r\n")) << modelo << impressora;
        EXPECT_TRUE(bytes.endsWith("P1\r\n\r\n\r\n")) << modelo << impressora;
        EXPECT_TRUE(bytes.contains("\"7891234567895\"")) << modelo << impressora;
    }
}

TEST_F(ImpressaoEtiquetas, DestinosDeImpressao)
{
    using T = DestinoEtiqueta::Tipo;
    // A host with a valid port is a network printer, and an IPv6 address loses its brackets. A
    // path under /dev is a device, and a share gives its last part as the queue. Other text
    // becomes the queue name as typed, and a blank falls back to etiqueta. 99999 is above the
    // highest port, 65535, so that entry is taken whole as a queue name.
    const struct {
        const char* caminho;
        T tipo;
        const char* nome;
        const char* host;
        int porta;
    } casos[] = { { "192.168.0.50:9100", T::Rede, "", "192.168.0.50", 9100 },
        { "zebra-loja:9100", T::Rede, "", "zebra-loja", 9100 }, { "[::1]:9100", T::Rede, "", "::1", 9100 },
        { "/dev/usb/lp0", T::Dispositivo, "/dev/usb/lp0", "", 0 }, { "\\\\CAIXA01\\etiqueta", T::Fila, "etiqueta", "", 0 },
        { "zebra; rm -rf /", T::Fila, "zebra; rm -rf /", "", 0 }, { "", T::Fila, "etiqueta", "", 0 },
        { "host:99999", T::Fila, "host:99999", "", 0 } };
    for (const auto& c : casos) {
        const DestinoEtiqueta d = Destino_Impressao_Etiqueta(QString::fromLatin1(c.caminho));
        EXPECT_EQ(d.tipo, c.tipo) << c.caminho;
        EXPECT_EQ(d.nome, QString::fromLatin1(c.nome)) << c.caminho;
        EXPECT_EQ(d.host, QString::fromLatin1(c.host)) << c.caminho;
        EXPECT_EQ(d.porta, c.porta) << c.caminho;
    }
}

// "Qtde" 3 to a network printer's raw port on loopback: three whole copies; "Qtde" 0 sends nothing; a port no
// one listens on is told; no generation yet is told.
TEST_F(ImpressaoEtiquetas, ImprimeNaPortaDeRede)
{
    QList<LinhaEtiqueta> linhas = { linha("ETQ1", "ETQ2", "ETQ3") };
    mensagens().responder(RespOK);
    PedidoEtiquetas p = pedido("01", "01");
    const QString arquivo = Gera_Etiquetas(linhas, p);
    const QByteArray bytes = ler(arquivo);

    QTcpServer servidor;
    // No port is given, so the system picks a free one; the path is built from the number read
    // back.
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    const QString caminho = QStringLiteral("127.0.0.1:%1").arg(servidor.serverPort());
    p.quantidade = 3;
    // The call returns before the test accepts a connection. The copies wait in the system's
    // queues until the loop below collects them.
    EXPECT_TRUE(Imprime_Etiquetas(arquivo, caminho, p));
    QList<QByteArray> copias;
    // Waits up to five seconds while fewer than three copies have come, then a further 200 ms, so
    // a fourth one would be caught by the size check.
    while (servidor.hasPendingConnections() || servidor.waitForNewConnection(copias.size() < 3 ? 5000 : 200)) {
        QTcpSocket* s = servidor.nextPendingConnection();
        QByteArray recebido;
        // One connection carries one copy, and the sender closing it marks the end.
        while (s->state() == QAbstractSocket::ConnectedState && s->waitForReadyRead(2000))
            recebido += s->readAll();
        // Bytes may still be buffered when the loop sees the connection closed; without this read
        // the end of a copy could be lost.
        recebido += s->readAll();
        copias << recebido;
        delete s;
    }
    ASSERT_EQ(copias.size(), 3);
    for (const QByteArray& c : copias)
        EXPECT_EQ(c, bytes);

    // Zero copies counts as success, and the short wait shows that no connection was opened.
    p.quantidade = 0;
    EXPECT_TRUE(Imprime_Etiquetas(arquivo, caminho, p));
    EXPECT_FALSE(servidor.hasPendingConnections() || servidor.waitForNewConnection(300));
    // Closing the server leaves a port that nobody listens on, at the same address. The message
    // must name that path.
    servidor.close();

    p.quantidade = 1;
    mensagens().responder(RespOK);
    EXPECT_FALSE(Imprime_Etiquetas(arquivo, caminho, p));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("IMPRIMIR"));
    EXPECT_TRUE(mensagens().registros().last().texto.contains(caminho)) << mensagens().registros().last().texto.toStdString();

    // Two answers for two different failures: an empty path, meaning nothing was generated, and a
    // path whose file has since been deleted.
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(Imprime_Etiquetas({}, caminho, p));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Você tem que primeiro clicar em gerar etiquetas."));
    QFile::remove(arquivo);
    EXPECT_FALSE(Imprime_Etiquetas(arquivo, caminho, p));
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(QStringLiteral("O arquivo de etiquetas não foi encontrado.")));
}

// A queue: its client started with an argument list (the typed name one argument, never read by a shell), the
// file on its standard input, once per copy.
TEST_F(ImpressaoEtiquetas, ImprimeNaFila)
{
    QList<LinhaEtiqueta> linhas = { linha("ETQ1") };
    mensagens().responder({ RespOK, RespOK });
    PedidoEtiquetas p = pedido("02", "01");
    const QString arquivo = Gera_Etiquetas(linhas, p);
    const QString registro = pasta(QStringLiteral("fila"));
    ComandoFilaImpressao fila;
    // A shell script stands in for the queue's client. The first argument after the script becomes
    // $0, here the prefix of two record files: .args gets the remaining arguments, each closed by
    // a bar, one line per run, and .in gets the standard input. %1 is replaced by the queue name
    // and %2 by the job title.
    fila.programa = QStringLiteral("/bin/sh");
    fila.argumentos = { QStringLiteral("-c"),
        QStringLiteral("printf '%s|' \"$@\" >> \"$0.args\"; echo >> \"$0.args\"; cat >> \"$0.in\""), registro,
        QStringLiteral("-d"), QStringLiteral("%1"), QStringLiteral("%2") };
    definirComandoFilaImpressao(fila);
    p.quantidade = 2;
    const bool ok = Imprime_Etiquetas(arquivo, QStringLiteral("zebra; touch /tmp/x"), p);
    definirComandoFilaImpressao({});
    EXPECT_TRUE(ok);
    // The semicolon and the blanks arrive inside one argument. Two lines mean the client was
    // started twice, once per copy.
    EXPECT_EQ(ler(registro + QStringLiteral(".args")), QByteArray("-d|zebra; touch /tmp/x|Etiquetas|\n-d|zebra; touch /tmp/x|Etiquetas|\n"));
    // Each run must receive the whole file, so the record is the file twice over.
    EXPECT_EQ(ler(registro + QStringLiteral(".in")), ler(arquivo) + ler(arquivo));
}

TEST_F(ImpressaoEtiquetas, LimpezaApenasDoUsuario)
{
    // The name is chosen because MARIANA ends in it: a match on the bare text would delete her
    // file as well.
    executarSql({ "UPDATE FUNCIONA SET NOME = 'ANA' WHERE CODIGO = 1" });
    for (const char* nome : { "Etiq_ZD220_01_ANA_2412251430050001.prn", "Etiq_ZD220_01_MARIANA_2412251430050001.prn",
             "Etiq_GC420_03_ANA_2412251430050001.prn", "Etiq_TLP2844_01.prn", "Etiq_GC420t_01.prn" }) {
        QFile f(dados(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Apaga_Arquivos_Etiquetas();
    // Three of the five files go: ANA's two and Etiq_TLP2844_01.prn, which carries no user's name.
    EXPECT_EQ(QDir(dados()).entryList(QDir::Files),
        (QStringList { QStringLiteral("Etiq_GC420t_01.prn"), QStringLiteral("Etiq_ZD220_01_MARIANA_2412251430050001.prn") }));
}

// The remote copy's name from the list entries: model 02 keeps the blank before its comma.
TEST(CopiaRemotaEtiqueta, NomePelasEntradas)
{
    // The clock is fixed because the name includes the date and the time. It is released at the
    // end so that later tests see the real one.
    plataforma::fixarRelogio(QDateTime(QDate(2024, 12, 25), QTime(14, 30, 5)));
    EXPECT_EQ(Nome_Copia_Remota_Etiqueta(Modelos_Etiqueta_Lista()[0], Impressoras_Etiqueta_Lista()[0], 1),
        QStringLiteral("Etiq_Mod_01_3Carreiras_Impres_01_Zebra_TLP2844_Qtde_1_25_12_2024_14.30.05Hs.TXT"));
    EXPECT_EQ(Nome_Copia_Remota_Etiqueta(Modelos_Etiqueta_Lista()[1], Impressoras_Etiqueta_Lista()[2], 3),
        QStringLiteral("Etiq_Mod_02_1Carreira _Impres_03_Zebra_ZD220T_Qtde_3_25_12_2024_14.30.05Hs.TXT"));
    plataforma::fixarRelogio({});
}

TEST(DivideNomeProduto, PartesPerto_De35)
{
    // The cut falls at a blank, and the blank after a word counts: up to MARINHO there are 34
    // characters, 35 with it, while MARINHOS makes 36 and moves to part 2. PECAS moves for the
    // same reason. A comma becomes a blank and double blanks merge, but a comma inside quotes
    // stays. A first word of 38 characters leaves part 1 empty, and the whole name goes to part 2.
    const struct {
        const char* nome;
        const char* parte1;
        const char* parte2;
    } casos[] = {
        { "CAMISA POLO MASCULINA AZUL MARINHO GG", "CAMISA POLO MASCULINA AZUL MARINHO", "GG" }, // 35 fits
        { "CAMISA POLO MASCULINA AZUL MARINHOS GG", "CAMISA POLO MASCULINA AZUL", "MARINHOS GG" }, // 36 does not
        { "PARAFUSO,SEXTAVADO  ZINCADO", "PARAFUSO SEXTAVADO ZINCADO", "" },
        { "KIT \"CHAVE FENDA, PHILIPS\" 12 PECAS", "KIT \"CHAVE FENDA, PHILIPS\" 12", "PECAS" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKL X", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKL X" },
        { "", "", "" },
    };
    for (const auto& c : casos) {
        EXPECT_EQ(DivideNomeProduto(QString::fromUtf8(c.nome), 1), QString::fromUtf8(c.parte1)) << c.nome;
        EXPECT_EQ(DivideNomeProduto(QString::fromUtf8(c.nome), 2), QString::fromUtf8(c.parte2)) << c.nome;
    }
}

// Returns the first interpreter that can import xlrd, trying the system's own before the one on
// the PATH, or an empty string if neither can.
QString pythonComXlrd()
{
    for (const QString& candidato :
        { QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3")) }) {
        QProcess verifica;
        verifica.start(candidato, { QStringLiteral("-c"), QStringLiteral("import xlrd") });
        // Exit code 0 means the import worked. A python3 not found on the PATH comes as an empty
        // name and is passed over.
        if (!candidato.isEmpty() && verifica.waitForFinished(30000) && verifica.exitCode() == 0)
            return candidato;
    }
    return {};
}

// Four products (one of them listed twice, one without price left out): a row of three, two empty rows, a row
// of one, two empty rows; read back by an independent reader.
TEST_F(ImpressaoEtiquetas, ExportacaoParaPlanilha)
{
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_BARRA, COD_TAMANHO, ENDERECO) VALUES "
                  "('ETQ4', 'BONE', 'UN', '7890000000035', 1, 'A-12')",
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_BARRA, COD_TAMANHO) VALUES "
        "('ETQ5', 'LUVA', 'UN', '7890000000042', 1)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (9004, 'ETQ4', 1, 15)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (9005, 'ETQ5', 1, 123456.789)" });
    // Blanks are skipped and repeats kept: 3 + 2 + 1 gives the six codes.
    const QList<LinhaEtiqueta> linhas = { linha("ETQ1", "ETQ2", "ETQ3"), linha("ETQ4", "", "ETQ1"), linha("ETQ5") };
    const QStringList codigos = Produtos_A_Consultar(linhas);
    EXPECT_EQ(codigos.size(), 6);
    // ETQ3 has no price and the second ETQ1 adds nothing, so four products remain. Three fill a
    // row of 36 cells at 12 each, and the fourth leaves a row of 12. Two empty rows follow each of
    // them, six in all.
    const QList<LinhaExportacao> dadosExp = Preencher_Dados_Exportacao(codigos);
    ASSERT_EQ(dadosExp.size(), 6);
    EXPECT_EQ(dadosExp[0].size(), 36);
    EXPECT_TRUE(dadosExp[1].isEmpty());
    EXPECT_TRUE(dadosExp[2].isEmpty());
    EXPECT_EQ(dadosExp[3].size(), 12);
    EXPECT_TRUE(dadosExp[4].isEmpty() && dadosExp[5].isEmpty());
    EXPECT_EQ(Colunas_Exportacao_Etiquetas().size(), 36);

    const QString arquivo = Exporta_Dados_Etiquetas(dadosExp);
    EXPECT_EQ(arquivo, pasta(QStringLiteral("Etiquetas/Etiqueta.xls")));
    // The checks so far need no Python; only the reading back is skipped when no interpreter fits.
    const QString python = pythonComXlrd();
    if (python.isEmpty())
        GTEST_SKIP() << "python3-xlrd is missing: scripts/dependencias.sh --testes";
    QProcess leitor;
    leitor.start(python,
        { QStringLiteral("-c"),
            QStringLiteral("import sys, xlrd\n"
                           "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                           "for r in range(s.nrows):\n"
                           "    print('|'.join(str(c.value) for c in s.row(r)))\n"),
            arquivo });
    ASSERT_TRUE(leitor.waitForFinished(30000));
    ASSERT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
    const QStringList saida = QString::fromUtf8(leitor.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Empty rows at the end hold no cell, so the sheet ends with the last product row.
    ASSERT_GE(saida.size(), 5);
    EXPECT_EQ(saida[0], Colunas_Exportacao_Etiquetas().join(QLatin1Char('|')));
    const QStringList r1 = saida[1].split(QLatin1Char('|'));
    ASSERT_EQ(r1.size(), 36);
    // The database's order decides which product lands where; the columns keep their places.
    QStringList nomes = { r1[2], r1[12], r1[25] };
    // Sorted because the order is not fixed. The names sit in columns 2, 12 and 25 and the prices
    // in 5, 18 and 31, so a column of one product cannot be worked out from another's by a
    // constant step.
    nomes.sort();
    EXPECT_EQ(nomes.join(QLatin1Char(',')), QStringLiteral(" BONE, CALÇA JEANS FEMININ A 42, CAMISA POLO MASCULINA AZUL MARINHO GG"));
    for (int i : { 5, 18, 31 }) // prices to the cent
        EXPECT_TRUE(r1[i] == QStringLiteral("R$1234,50") || r1[i] == QStringLiteral("R$89,90") || r1[i] == QStringLiteral("R$15,00"))
            << r1[i].toStdString();
    // Thirty-six empty cells joined by bars leave 35 bars.
    EXPECT_EQ(saida[2], QString(35, QLatin1Char('|')));
    const QStringList r4 = saida[4].split(QLatin1Char('|'));
    EXPECT_EQ(r4[2], QStringLiteral(" LUVA"));
    EXPECT_EQ(r4[5], QStringLiteral("R$123456,7")); // cut to the field's 10 characters
}

} // namespace
} // namespace pellurix
