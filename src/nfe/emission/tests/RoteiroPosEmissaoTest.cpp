/*
 * One saved note goes through every stage in turn, and each stage depends on the one before it.
 * Authorisation writes the key into VEN_NF, and the test reads it back because the XML, letter and
 * cancellation file names are built from it. Dialog answers are queued just before the call that
 * consumes them, so their number and order must follow the questions that call asks. The fixture
 * also swaps process-wide hooks for dialogs, mail and file opening, and undoes this in its
 * teardown.
 */
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/tests/MensagensTeste.h"
#include "dfe/printing/DANFeReport.h"
#include "dfe/printing/ui/tests/FerramentasPDF.h"
#include "email/DfxMailSmtp.h"
#include "nfe/emission/CartaCorrecao.h"
#include "nfe/emission/ArquivosPosEmissaoNF.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/emission/PassosNFe.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "nfe/entry/GerenciadorNF.h"
#include "platform/Caminhos.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/Dialogos.h"
#include "testsupport/ServidorSmtpTeste.h"

#include <QFile>
#include "shared/core/Sessao.h"
#include <QFileInfo>
#include <QJsonDocument>
#include <optional>
#include "testsupport/Literais.h"

// After emission, end to end: a saved NF authorised by the tax-authority double and its DANFE printed to PDF,
// corrected by a letter mailed to the SMTP peer, then cancelled from the manager's answer; every file the
// tax authority's layouts accept, the stock back and the receivables gone.
namespace pellurix::nfe::teste {
namespace {

using dfe::teste::CertificadosTeste;

using ::pellurix::teste::valorSql;

class RoteiroPosEmissao : public EnvioNFeTeste {
protected:
    // The dialogs are restored only when justificar() replaced them. The base teardown runs last,
    // after the hooks of this fixture are cleared.
    void TearDown() override
    {
        // The dialogs of the program put back: the tests after this one type into them.
        if (m_dialogos)
            registrarJanelasDialogos(*m_dialogos);
        // An empty function drops the replacement, so no later test mails to a peer that ended
        // with this one.
        definirFabricaMailNFe({});
        definirAberturaArquivo({});
        EnvioNFeTeste::TearDown();
    }
    // The justification typed by a dialog of the test's own, until the end of the test.
    void justificar(const QString& texto)
    {
        // Registering hands back the set that was in force, which is the only way to restore it
        // later. The lambda holds the text by value because it is called long after this method
        // has returned.
        JanelasDialogos anteriores = registrarJanelasDialogos({ [texto](const QString&, const QString&, const QString&,
                                                                    int, const QString&, bool, bool, const QString&,
                                                                    QString& resultado) {
            resultado = texto;
            // True stands for a confirmed dialog, and the typed text travels back through the
            // reference parameter.
            return true;
        },
            {} });
        // Only the first call saves what it replaced. On a second call the returned set is the
        // test's own lambda, and keeping that would lose the program's dialogs.
        if (!m_dialogos)
            m_dialogos = std::move(anteriores);
    }

private:
    // Empty until justificar() is called, which tells TearDown that there is nothing to put back.
    std::optional<JanelasDialogos> m_dialogos;
};

TEST_F(RoteiroPosEmissao, AutorizadaImpressaCorrigidaECanceladaPeloGerenciador)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    // The NF-e folders as the start-up computes them.
    pastasFiscais().sPastaNFeLog20 = sessao().sPastaSistema + QStringLiteral("NFe\\Log20");
    // Derived from the folder set just above for branch 1, so the two assignments can't be
    // swapped.
    pastasFiscais().sPastaXmlNFe = Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, 1);
    config(QStringLiteral("Nota_Fiscal-Baixar_Estoque"), QStringLiteral("S"));
    // Both products start from a known stock of 10, which the last stock checks count from.
    executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 10 WHERE CODIGO IN ('P1', 'P2')" });
    NFTeste nf;
    ItemTeste a;
    a.unitario = d("25.00");
    a.qtde = Decimal(3);
    a.aliquotaICMS = Decimal(18);
    ItemTeste b;
    b.produto = QStringLiteral("P2");
    b.unitario = d("10.99");
    b.aliquotaICMS = Decimal(18);
    nf.itens = { a, b };
    nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("SP");
    nf.nf[QStringLiteral("CIDADE_CLI")] = QStringLiteral("SAO PAULO");
    nf.nf[QStringLiteral("CODIGO_CIDADE")] = QStringLiteral("3550308");
    gravar(nf);
    {
        UnidadeDeTrabalho u;
        // The receivable is written by hand so that the cancellation has a row to remove. Its
        // value equals the note's total: 3 x 25.00 + 1 x 10.99 = 85.99.
        Executa_SQL_Comando(QStringLiteral("INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, SITUACAO, "
                                           "VALOR, DATA_VENCIMENTO) VALUES ('NF-E2E-1', NEXT VALUE FOR "
                                           "GEN_DUP_REC_ORDEM, ?, 'A', 85.99, '2027-01-14')"),
            u, { nf.chave });
        // Committed before the emission starts, since work on other transactions can't see an
        // uncommitted row.
        u.commit();
    }

    // Authorised by the double and printed.
    PassosEmissaoNFe passos;
    // The waits between steps become no-ops, so the test doesn't spend real time on them.
    passos.dormir = [](int) {};
    EnvioNF pagina;
    // A fatal assertion, because no later stage means anything without an authorised note; the
    // progress lines are printed to show which step failed.
    ASSERT_TRUE(Emite_NFe(pagina, nf.chave, passos)) << pagina.andamento.join(QLatin1Char('\n')).toStdString();
    const QString chave = valorSql(QStringLiteral("SELECT CHAVE_NFE FROM VEN_NF WHERE CHAVE_TABELA = ?"), { nf.chave });
    // An access key has 44 digits. An empty or cut value would only surface later as puzzling
    // missing files.
    ASSERT_EQ(chave.size(), 44);
    const QString arquivoNFe = Arquivo_XML_NFe_Filial(1, chave);
    const QString xmlNFe = lerArquivo(arquivoNFe);
    EXPECT_EQ(dfe::teste::validarEsquema(xmlNFe, QStringLiteral("PL_009_V4/procNFe_v4.00.xsd")).toStdString(), "");
    QString erro;
    // The schema check covers the structure only, so the signature is verified separately on the
    // same saved text.
    EXPECT_TRUE(dfe::teste::xmlsecAceita(xmlNFe.toUtf8(), &erro)) << erro.toStdString();
    {
        // The note is loaded again from the saved XML, so the printed DANFE proves that the file
        // alone is enough to print from.
        const auto componente = TConfigNFE_DFX::CarregarXMLNFe(xmlNFe, QLatin1String(CertificadosTeste::kCnpj));
        ASSERT_TRUE(componente);
        // The component hands out a general report pointer; the cast reaches the PDF members. The
        // pointer is used only inside this block, while the component is alive.
        auto* danfe = dynamic_cast<dfe::printing::TDfxDFeDANFeReport*>(componente->DANFE());
        ASSERT_NE(danfe, nullptr);
        // The output folder has to be set before printing, as ArquivoPDF() is read right
        // afterwards to find the result.
        danfe->setPathPDF(Pasta_PDF_Sistema());
        componente->NotasFiscais()[0].ImprimirPDF();
        const QString texto = dfe::printing::teste::TextoSimplificado(dfe::printing::teste::TextoPDF(danfe->ArquivoPDF()));
        // Only the first four digits of the key are searched, so the check holds when the print
        // splits the key into groups. The total is looked up with a decimal comma, as printed.
        for (const QString& esperado : { chave.mid(0, 4), QStringLiteral("CAMISETA ALGODAO"), QStringLiteral("BERMUDA JEANS"),
                 QStringLiteral("85,99") })
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    }

    // Corrected by a letter, mailed through the program's SMTP client to the peer.
    ServidorSmtpTeste peer({ ServidorSmtpTeste::Modo::Simples });
    ASSERT_TRUE(peer.iniciar()) << peer.erro().toStdString();
    // The port is known only once the peer has started, hence the order.
    mailPeloServidorTeste(peer.porta());
    // Reports success without launching a viewer on the machine that runs the tests.
    definirAberturaArquivo([](const QString&) { return true; });
    CartaCorrecao carta;
    Nova_CCe(carta);
    carta.chave = chave;
    carta.numero = QStringLiteral("1");
    carta.email = QStringLiteral("cliente@exemplo.com.br");
    carta.correcao = QStringLiteral("Onde se le camiseta de algodao, leia-se camiseta de algodao penteado");
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Envia_CCe(carta));
    // The 1 in the name is the letter's sequence. The test never assigns it, so it comes from the
    // defaults of Nova_CCe.
    const QString xmlCCe = lerArquivo(Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, 1) + chave + QStringLiteral("_1-CCE.xml"));
    EXPECT_EQ(dfe::nfe::teste::errosEsquema(xmlCCe, QStringLiteral("procCCeNFe_v1.00.xsd")), "");
    EXPECT_TRUE(dfe::nfe::teste::xmlsecVerifica(xmlCCe, QStringLiteral("infEvento"), &erro)) << erro.toStdString();
    ASSERT_EQ(peer.mensagens().size(), 1);
    const QString lida = QString::fromUtf8(QJsonDocument(peer.mensagens()[0].lida).toJson());
    EXPECT_TRUE(lida.contains(chave + QStringLiteral("_1-CCE.xml")) || lida.contains(QStringLiteral(".xml"))) << lida.toStdString();
    EXPECT_TRUE(lida.contains(QStringLiteral(".pdf"))) << lida.toStdString();

    // Cancelled from the manager's answer through the entry form's services.
    justificar(QStringLiteral("CLIENTE DESISTIU DA COMPRA"));
    ServicosEmissaoNF servicos;
    NotaEntrada nota;
    EnvioNF envio;
    mensagens().responder({ RespSim, RespSim, RespOK });
    // The answer is built as text from the note's table key and the command, then parsed again, so
    // both directions of the format are exercised.
    EXPECT_TRUE(Executa_Operacao_Gerenciador(nota, envio, servicos,
        Le_Resposta_Gerenciador(Resposta_Gerenciador(QString::number(nf.chave), QStringLiteral("CANCELAR_NF")))));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Cancelamento efetuado com SUCESSO dentro do prazo!")));
    EXPECT_EQ(sefaz->situacao(chave), 101);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { nf.chave }), QStringLiteral("S"));
    // The two sides keep different codes: the double holds 101 for the key, while the row holds
    // 135.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { nf.chave }), QStringLiteral("135"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ?"), { nf.chave }), QStringLiteral("0"));
    // The cancellation adds the item's quantity to the starting stock: 10 + 3 = 13 for P1, and 10
    // + 1 = 11 for P2.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT CAST(ESTOQUE_ATUAL_FILIAL1 AS INTEGER) FROM PRODUTOS WHERE CODIGO = 'P1'")),
        QStringLiteral("13"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT CAST(ESTOQUE_ATUAL_FILIAL1 AS INTEGER) FROM PRODUTOS WHERE CODIGO = 'P2'")),
        QStringLiteral("11"));
    const QString eve = lerArquivo(Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, 1) + chave + QStringLiteral("-caneve.xml"));
    EXPECT_EQ(dfe::nfe::teste::errosEsquema(eve, QStringLiteral("procEventoCancNFe_v1.00.xsd")), "");
    EXPECT_TRUE(dfe::nfe::teste::xmlsecVerifica(eve, QStringLiteral("infEvento"), &erro)) << erro.toStdString();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace pellurix::nfe::teste
