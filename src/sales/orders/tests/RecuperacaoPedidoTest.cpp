/*
 * Exercises the journal that lets an order survive a crash: each typed item and client field
 * becomes rows in RECUPERA_DOC_DADOS under one RECUPERA_DOC row, and Recupera_Documento rebuilds a
 * document from that code. RecuperacaoTeste ties one journal object and the typing helper to the
 * same document, and the settings must be read before anything is typed. RecuperacaoFilho reuses
 * that setup in a second process, which RecuperacaoAposQueda starts, kills and then recovers from
 * by taking over its database file. The last test covers the list of open journals, who may act on
 * them, and their deletion.
 */
#include "sales/orders/RecuperacaoPedido.h"

#include "PedidoTeste.h"
#include "platform/Relogio.h"
#include "sales/orders/ListaRecuperacao.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <sys/types.h>

namespace pellurix {

namespace {
// A value that cannot be converted becomes 0, so pass only COUNT(*) statements, which yield a
// number even on an empty table.
int contar(const QString& sql)
{
    return Consulta_Valor_SQL(sql).toInt();
}

// Position and product are joined into one text such as "001:P100", so a single list comparison
// checks number of items, order and renumbering at once. ORDEM_ITEM is text padded to three
// digits.
QStringList codigos(const DocumentoPedido& doc)
{
    QStringList lista;
    for (const ItemPedido& item : doc.TabItens)
        lista << item.ORDEM_ITEM + QLatin1Char(':') + item.CODIGO;
    return lista;
}
} // namespace

class RecuperacaoTeste : public PedidoTeste {
protected:
    void SetUp() override
    {
        // The two switches have to be stored before lerConfiguracao, which reads them and answers
        // true when journalling is on.
        PedidoTeste::SetUp();
        config("RECUPERA_DOC_PED-ITENS", "S");
        config("RECUPERA_DOC_PED-CLIENTE", "S");
        recuperacao = std::make_unique<RecuperacaoPedido>(doc);
        ASSERT_TRUE(recuperacao->lerConfiguracao());
        entrada->definirRecuperacao(recuperacao.get());
    }
    // The fixture owns the journal object; the typing helper gets only a raw pointer through
    // definirRecuperacao. Whoever replaces this object must hand over the new pointer before the
    // next item is typed.
    std::unique_ptr<RecuperacaoPedido> recuperacao;
};

TEST_F(RecuperacaoTeste, PrimeiroItemAbreODiarioComOConsumidor)
{
    recuperacao->Registra_Recuperacao_Cliente(QStringLiteral("CLI_EDIT_FONE1"), QStringLiteral("6199990000"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RECUPERA_DOC")), 0); // nothing before the first item
    ASSERT_TRUE(digitaItem(QStringLiteral("P100"), QStringLiteral("1,25")));
    ASSERT_NE(recuperacao->journal(), nullptr);
    // The code is kept now because the header row is looked up by it after Finaliza_Documento has
    // closed the journal.
    const int codigo = recuperacao->journal()->iCodigo;
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT DADO FROM RECUPERA_DOC_DADOS WHERE CAMPO = 'CLI_EDIT_NOME'"))
                  .toString(),
        QStringLiteral("CONSUMIDOR"));
    // One item takes 19 rows, one per journalled field. Changing the set of journalled item fields
    // means changing this number and the 3 * 19 in the crash test.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RECUPERA_DOC_DADOS WHERE TIPO = 'ITEM'")), 19);
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT DADO FROM RECUPERA_DOC_DADOS WHERE CAMPO = 'QTDE'")).toString(),
        QStringLiteral("1,25"));
    // A blank client value is not written; an existing one is updated.
    recuperacao->Registra_Recuperacao_Cliente(QStringLiteral("CLI_EDIT_FONE1"), QStringLiteral("  "));
    // Zero covers both calls for this field: neither the number sent before the first item nor the
    // spaces sent now left a row.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RECUPERA_DOC_DADOS WHERE CAMPO = 'CLI_EDIT_FONE1'")), 0);
    recuperacao->Registra_Recuperacao_Cliente(QStringLiteral("CLI_EDIT_NOME"), QStringLiteral("MARIA"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RECUPERA_DOC_DADOS WHERE CAMPO = 'CLI_EDIT_NOME'")), 1);

    recuperacao->Finaliza_Documento();
    // Finishing the document must remove the header and its field rows alike; the second count
    // needs no filter because this test opened a single journal.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RECUPERA_DOC WHERE CODIGO = %1").arg(codigo)), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RECUPERA_DOC_DADOS")), 0);
}

TEST_F(RecuperacaoTeste, ExcluirOTerceiroDeCincoRenumeraODiarioERecuperaNaOrdem)
{
    for (const char* codigo : { "P100", "FAB1", "TAB2", "BAL1", "P100" })
        ASSERT_TRUE(digitaItem(QString::fromLatin1(codigo)));
    // The index counts from zero, so 2 selects the third line, TAB2.
    doc.itemSelecionado = 2;
    // The answer is queued first, because the confirmation is asked inside funcaoExcluirItem.
    mensagens().responder(RespSim);
    ASSERT_TRUE(entrada->funcaoExcluirItem());
    // DISTINCT folds the many field rows of an item into one number, leaving one row per
    // journalled position.
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT DISTINCT ORDEM_ITEM FROM RECUPERA_DOC_DADOS WHERE TIPO = 'ITEM' "
                                        "ORDER BY ORDEM_ITEM"));
    QList<int> ordens;
    while (q.next())
        ordens << q.value(0).toInt();
    EXPECT_EQ(ordens, (QList<int> { 1, 2, 3, 4 }));

    const QString codigo = QString::number(recuperacao->journal()->iCodigo);
    // A copy of the typed document serves as the reference, while the second journal object fills
    // an empty document from the tables alone.
    const DocumentoPedido digitado = doc;
    DocumentoPedido recuperado;
    RecuperacaoPedido outra(recuperado);
    // The settings belong to each RecuperacaoPedido object, so a new one reads them itself before
    // it is used.
    outra.lerConfiguracao();
    const auto r = outra.Recupera_Documento(codigo);
    ASSERT_TRUE(r.encontrado);
    // P100 stands first and last, so this also shows that two lines of the same product stay
    // separate and keep their places.
    EXPECT_EQ(codigos(recuperado), (QStringList { "001:P100", "002:FAB1", "003:BAL1", "004:P100" }));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(recuperado.TabItens[i].quantidade, digitado.TabItens[i].quantidade);
        EXPECT_EQ(recuperado.TabItens[i].valorUnitario, digitado.TabItens[i].valorUnitario);
        EXPECT_EQ(recuperado.TabItens[i].VR_TOTAL, digitado.TabItens[i].VR_TOTAL);
        EXPECT_EQ(recuperado.TabItens[i].NOME, digitado.TabItens[i].NOME);
    }
    EXPECT_EQ(r.cliente.value(QStringLiteral("CLI_EDIT_NOME")), QStringLiteral("CONSUMIDOR"));
}

TEST_F(RecuperacaoTeste, SemAsChavesNadaEGravado)
{
    config("RECUPERA_DOC_PED-ITENS", "N");
    config("RECUPERA_DOC_PED-CLIENTE", "N");
    // SetUp already read the settings as "S"; reading them again on the same object must switch
    // journalling off.
    EXPECT_FALSE(recuperacao->lerConfiguracao());
    // Typing must still work without a journal, only leaving no trace in the tables.
    ASSERT_TRUE(digitaItem(QStringLiteral("P100")));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RECUPERA_DOC")), 0);
    EXPECT_FALSE(recuperacao->Existem_Pendentes());
}

// The child: types three items into a journalled order, a fourth half typed, tells where its database
// is and waits to be killed. Runs only when the parent test below starts it.
class RecuperacaoFilho : public RecuperacaoTeste {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so neither the base setup nor the test body runs in an
        // ordinary run of the suite.
        if (qEnvironmentVariable("PELLURIX_PEDIDO_FILHO") != QLatin1String("1"))
            GTEST_SKIP() << "só roda como processo filho do teste de queda";
        // Set before the base setup, so that TearDown also undoes a setup that failed halfway.
        m_filho = true;
        RecuperacaoTeste::SetUp();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown for a skipped test as well; without the flag it would tear
        // down a base that was never set up.
        if (m_filho)
            RecuperacaoTeste::TearDown();
    }
    bool m_filho = false;
};

TEST_F(RecuperacaoFilho, DigitaEEsperaSerMorto)
{
    for (const char* codigo : { "P100", "FAB1", "7891000100103" })
        ASSERT_TRUE(digitaItem(QString::fromLatin1(codigo), QStringLiteral("2,5")));
    entrada->digitaCodigo(QStringLiteral("TAB2")); // the line being typed when the power goes
    // These two lines are all the parent learns from this process. It stops reading once it sees
    // DIGITADOS, so the database path has to come first. TAB2 has no quantity yet and is not
    // counted, which gives 3.
    std::printf("BANCO %s\nDIGITADOS %d\n", qPrintable(caminhoBanco()), int(doc.TabItens.size()));
    // Standard output is a pipe here and therefore buffered; without the flush the parent would
    // wait for text that never leaves this process.
    std::fflush(stdout);
    // The loop never ends, so TearDown and the destructors cannot tidy the journal away before the
    // kill.
    for (;;)
        QThread::sleep(1);
}

// The program is killed mid-entry (SIGKILL: no destructor, no rollback handler runs); the journal
// it left rebuilds the document on the next start.
class RecuperacaoAposQueda : public AmbienteTeste {
protected:
    void TearDown() override
    {
        // Members are destroyed only with the fixture object, after TearDown; the explicit reset
        // releases the data module while the base environment is still up.
        m_dados.reset();
        AmbienteTeste::TearDown();
    }
    std::unique_ptr<TF_DadosCad> m_dados;
};

TEST_F(RecuperacaoAposQueda, DocumentoVoltaDepoisDoProcessoMorto)
{
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The variable goes into a copy of the environment given to the child, so the skip in
    // RecuperacaoFilho still applies in this process.
    ambiente.insert(QStringLiteral("PELLURIX_PEDIDO_FILHO"), QStringLiteral("1"));
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::SeparateChannels);
    // The child is this same test program, narrowed by the filter to the one test that types and
    // waits.
    filho.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=RecuperacaoFilho.DigitaEEsperaSerMorto") });
    ASSERT_TRUE(filho.waitForStarted(10000));
    QString banco;
    QString saida;
    // Output may arrive in pieces and is gathered until the marker appears. The loop also ends
    // when the child exits or stays silent for 60 seconds.
    while (!saida.contains(QLatin1String("DIGITADOS")) && filho.state() == QProcess::Running)
        if (filho.waitForReadyRead(60000))
            saida += QString::fromLocal8Bit(filho.readAllStandardOutput());
        else
            break;
    // processId is 0 when the child is not running, and kill with 0 would signal the whole process
    // group of this test; the check below must stay ahead of the kill.
    const qint64 pid = filho.processId();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(saida.contains(QLatin1String("DIGITADOS 3"))) << saida.toStdString();
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(filho.waitForFinished(30000));
    // CrashExit confirms that the signal ended the child rather than a normal return.
    EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit);
    // "BANCO " is six characters long, so mid(6) leaves the path.
    for (const QString& linha : saida.split(QLatin1Char('\n')))
        if (linha.startsWith(QLatin1String("BANCO ")))
            banco = linha.mid(6).trimmed();
    ASSERT_FALSE(banco.isEmpty());

    // The child's folder outlives it (it was killed); the database moves into ours.
    const QString nosso = pasta(QStringLiteral("PELLURIX.FDB"));
    // QFile::copy does not overwrite and reports failure, and the child's folder may be removed
    // only once the copy exists.
    ASSERT_TRUE(QFile::copy(banco, nosso));
    QDir(QFileInfo(banco).absolutePath()).removeRecursively();
    // The copy takes over the permissions of its source, so reading and writing are granted to the
    // owner before connecting.
    QFile::setPermissions(nosso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The connection is pointed at the copied file through this ini, which must be written and
    // closed before Conecta_Banco_Dados.
    QFile ini(pasta(QStringLiteral("ConfigIB.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[ibConnection]\r\nDatabase=" + nosso + "\r\nUser_Name=SYSDBA\r\n").toUtf8());
    ini.close();
    m_dados = std::make_unique<TF_DadosCad>();
    ASSERT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database"), false));
    sessao().iCodigoFilial = 1;
    sessao().iCodigoUsuario = 1;

    DocumentoPedido doc;
    RecuperacaoPedido recuperacao(doc);
    ASSERT_TRUE(recuperacao.lerConfiguracao());
    ASSERT_TRUE(recuperacao.Existem_Pendentes());
    // The child left a single journal, so the highest code is the one to recover.
    const QString codigo = Consulta_Valor_SQL(QStringLiteral("SELECT MAX(CODIGO) FROM RECUPERA_DOC")).toString();
    const auto r = recuperacao.Recupera_Documento(codigo);
    ASSERT_TRUE(r.encontrado);
    // The third item was typed as the barcode 7891000100103 and comes back under its product code;
    // the half-typed TAB2 is absent.
    EXPECT_EQ(codigos(doc), (QStringList { "001:P100", "002:FAB1", "003:P100" }));
    // Recovered totals must agree with quantity times price: 2.5 x 50 gives 125.00 and 2.5 x 7.5
    // gives 18.75.
    for (const ItemPedido& item : doc.TabItens)
        EXPECT_EQ(item.VR_TOTAL, (item.quantidade * item.valorUnitario).arredondado(2, Arredondamento::MeioParaPar));
    EXPECT_EQ(doc.TabItens[0].quantidade, dec("2.5"));
    EXPECT_EQ(doc.TabItens[2].quantidade, dec("1")); // the barcode was written at once, with quantity 1
    EXPECT_EQ(doc.TabItens[0].valorUnitario, dec("50"));
    EXPECT_EQ(doc.TabItens[1].valorUnitario, dec("7.5"));
    EXPECT_EQ(doc.TipoDoc, TipoDocumento::Pedido);
    EXPECT_EQ(doc.Operacao, OperacaoDocumento::Incluindo);
    // Journalled again afresh: the old journal stays until discarded, the new one holds the same items.
    recuperacao.Registra_Recuperacao_Documento({});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RECUPERA_DOC")), 2);
    // journal() now refers to the new journal. Filtering by its code keeps the rows of the old one
    // out of the count: three items of 19 rows, 57.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RECUPERA_DOC_DADOS WHERE TIPO = 'ITEM' AND "
                                    "CODIGO_RECUPERA_DOC = %1")
                         .arg(recuperacao.journal()->iCodigo)),
        3 * 19);
}

} // namespace pellurix

namespace pellurix {

TEST_F(RecuperacaoTeste, ListaMostraOsDoUsuarioPrimeiroENuncaODaTela)
{
    // ANA and RUI are ordinary users beside user 1, who is the one in session: ANA owns a journal,
    // RUI has none.
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (2, 'ANA', 1, 'N')",
        "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (3, 'RUI', 1, 'N')" });
    // Leaves one open journal per call, since nothing finishes the previous one. The salesperson
    // is set before the item because the first item opens the journal, and the new object is
    // handed to the typing helper because the assignment has just destroyed the old one.
    const auto journal = [&](int vendedor, const char* item) {
        novoDocumento();
        recuperacao = std::make_unique<RecuperacaoPedido>(doc);
        recuperacao->lerConfiguracao();
        recuperacao->definirVendedor(vendedor);
        entrada->definirRecuperacao(recuperacao.get());
        EXPECT_TRUE(digitaItem(QString::fromLatin1(item)));
        return recuperacao->journal()->iCodigo;
    };
    // Fixed times five minutes apart make the order by age certain instead of depending on how
    // fast the test runs.
    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    const int deOutro = journal(2, "P100");
    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 13), QTime(9, 5)));
    const int meuAntigo = journal(1, "FAB1");
    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 13), QTime(9, 10)));
    const int meuNovo = journal(1, "TAB2");
    const int naTela = journal(1, "P100");

    // The second argument is the journal of the order now on screen, which must not be offered for
    // recovery.
    const QList<DocumentoARecuperar> lista = Lista_Documentos_Recuperar(0, naTela);
    QList<int> ordem;
    for (const DocumentoARecuperar& d : lista)
        ordem << d.CODIGO;
    // User 1's own journals come first, 9:10 before 9:05; ANA's from 9:00 follows. The one on
    // screen is missing although it is user 1's as well.
    EXPECT_EQ(ordem, (QList<int> { meuNovo, meuAntigo, deOutro }));
    EXPECT_EQ(lista[2].VEND, QStringLiteral("2-ANA"));
    EXPECT_EQ(lista[2].VALOR, QStringLiteral("50,00"));
    EXPECT_EQ(lista[2].NOME, QStringLiteral("CONSUMIDOR"));
    EXPECT_EQ(
        Pergunta_Recuperar(lista[2]), QStringLiteral(u"Seu documento será recuperado, prosseguir?||Valor..: 50,00"));

    // Only the salesperson or a principal user may act on a salesperson's journal.
    mensagens().responder(RespOK);
    // User 3 is neither the salesperson of this journal nor a principal user, so the refusal names
    // the owner and the action in lower case.
    EXPECT_FALSE(Autoriza_Vendedor(QStringLiteral("EXCLUIR"), lista[2], 3));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral(u"Usuário não autorizado a excluir o documento de 2-ANA.")));
    EXPECT_TRUE(Autoriza_Vendedor(QStringLiteral("EXCLUIR"), lista[2], 2));
    EXPECT_TRUE(Autoriza_Vendedor(QStringLiteral("EXCLUIR"), lista[2], 1)); // principal
    // No user given counts as a refusal, even though a principal user is in session.
    EXPECT_FALSE(Autoriza_Vendedor(QStringLiteral("EXCLUIR"), lista[2], std::nullopt));
    EXPECT_EQ(sessao().iCodigoUsuario, 1); // nobody was logged on in between

    // Deleting takes the header out of the list, from three entries to two, and the field rows
    // with it.
    ASSERT_TRUE(Exclui_Recuperacao(lista[2]));
    EXPECT_EQ(Lista_Documentos_Recuperar(0, naTela).size(), 2);
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM RECUPERA_DOC_DADOS WHERE CODIGO_RECUPERA_DOC = %1").arg(deOutro)),
        0);
}

} // namespace pellurix
