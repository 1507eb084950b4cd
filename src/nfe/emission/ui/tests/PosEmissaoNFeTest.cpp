/*
 * Runs the steps that follow authorisation with real XML, signatures and PDFs, but with the
 * outside world replaced. The fixture points the program at the local tax-authority double and
 * swaps mail, file picker, file opener and waits for lambdas that read or fill its string lists.
 * autorizar() supplies a note that the double has accepted together with its database rows, and
 * the test then works on the returned key. Picks and dialog answers must be queued before the call
 * that uses them. Teardown removes the hooks again, since they point into the fixture.
 */
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/componente/ComponenteDFe.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/tests/CatalogoNFe.h"
#include "dfe/nfe/tests/MensagensTeste.h"
#include "dfe/printing/ui/DANFeRL.h"
#include "dfe/printing/ui/tests/FerramentasPDF.h"
#include "nfe/emission/CancelamentoNFe.h"
#include "nfe/emission/CartaCorrecao.h"
#include "nfe/emission/EscolhaArquivosNF.h"
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/emission/InutilizacaoNFe.h"
#include "nfe/emission/tests/ApoioEmissaoNF.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/NotaEntrada.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// After emission, against the tax-authority double: an authorised NF-e corrected by letters, cancelled from
// the manager's answer, consulted, and numbers voided.
namespace pellurix::nfe {
namespace {

using dfe::teste::CertificadosTeste;
using pellurix::teste::SefazTeste;

const QString kCnpj = QLatin1String(CertificadosTeste::kCnpj);

// Records the message the letter's mail would send.
struct MailGravador : dfe::TDfxMail {
    // Not owned: it points at the fixture's list, which outlives each mail object, so the records
    // remain after the program destroys the mail.
    QStringList* registro;
    QString para, assunto;
    QStringList anexos;
    explicit MailGravador(QStringList* r)
        : registro(r)
    {
    }
    // Only the attachments are emptied; address and subject stay until they are set again.
    void Clear() override { anexos.clear(); }
    void AddAddress(const QString& e) override { para = e; }
    void AddCC(const QString&) override { }
    void AddBCC(const QString&) override { }
    void AddReplyTo(const QString&) override { }
    void setSubject(const QString& a) override { assunto = a; }
    void setBody(const QStringList&, const QString&) override { }
    void ClearAttachments() override { anexos.clear(); }
    void AddAttachment(const QByteArray&, const QString& nome) override { anexos << nome; }
    // Reduced to the bare file name, so the records don't depend on the temporary folder and look
    // the same as attachments given as bytes.
    void AddAttachmentFile(const QString& arquivo) override { anexos << QFileInfo(arquivo).fileName(); }
    // The record is made only here, so a message that was prepared but not sent leaves no trace.
    // Its form is "address | subject | a.xml,b.pdf".
    void Send() override { *registro << para + QStringLiteral(" | ") + assunto + QStringLiteral(" | ") + anexos.join(QLatin1Char(',')); }
};

class PosEmissaoNFe : public BaseEmissaoNF {
protected:
    void SetUp() override
    {
        BaseEmissaoNF::SetUp();
        // A fatal failure in the base setup only returns from that function, so it has to be
        // tested for here before going on.
        if (HasFatalFailure())
            return;
        // Without the schemas the double can't be built. The skip leaves sefaz null, and TearDown
        // still runs.
        if (dfe::teste::pastaEsquemas().isEmpty())
            GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
        const CertificadosTeste& c = CertificadosTeste::instancia();
        sefaz = std::make_unique<SefazTeste>(c.arquivo(QStringLiteral("servidor.pem")),
            c.arquivo(QStringLiteral("servidor.key")), c.arquivo(QStringLiteral("ca.pem")), dfe::teste::pastaEsquemas());
        // The service addresses exist only once the double is running. They go through a file
        // because the environment takes a file name, and closing it flushes the contents before
        // anyone reads them.
        QFile tabela(pasta(QStringLiteral("servicos.ini")));
        ASSERT_TRUE(tabela.open(QIODevice::WriteOnly));
        tabela.write(sefaz->tabelaServicos());
        tabela.close();
        definirAmbienteWebServicesNFe({ tabela.fileName(), c.arquivo(QStringLiteral("ca.pem")) });
        // A link places the official schemas under the system folder of this test without copying
        // them.
        ASSERT_TRUE(QFile::link(QDir(dfe::teste::pastaEsquemas()).filePath(QStringLiteral("PL_009_V4")),
            plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Schemas"))));
        QDir().mkpath(Pasta_Certificados());
        // QFile::copy doesn't overwrite, so this also fails when a certificate is already in the
        // folder.
        ASSERT_TRUE(QFile::copy(c.arquivo(QStringLiteral("empresa.pfx")),
            QDir(Pasta_Certificados()).filePath(QStringLiteral("empresa.pfx"))));
        // The settings are stored for branch 1, the branch whose notes the test creates.
        for (const auto& [chave, valor] : { std::pair { "Nota_Fiscal_Eletronica_Senha_Certificado", CertificadosTeste::kSenha },
                 std::pair { "EMPRESA-CGC", "11.222.333/0001-81" }, std::pair { "EMPRESA-UF", "SP" },
                 std::pair { "NOTA_FISCAL_ELETRONICA_AMBIENTE", "1" },
                 std::pair { "Nota_Fiscal_Eletronica_FormaEmissao", "Normal on-line" },
                 std::pair { "NOTA_FISCAL-SERIENF", "1" }, std::pair { "Nota_Fiscal-Baixar_Estoque", "S" } })
            ASSERT_TRUE(ConfigGrava_Filial(QLatin1String(chave), QString::fromUtf8(valor), QString(), QStringLiteral("1")));
        definirFabricaDANFE([](LayoutDANFE) -> std::unique_ptr<dfe::printing::TDfxDFeDANFeReport> {
            return std::make_unique<dfe::printing::TDfxNFeDANFeRL>();
        });
        // Each mail the program asks for is a new object, but all of them write to the same list.
        definirFabricaMailNFe([this] { return std::make_unique<MailGravador>(&enviados); });
        definirEsperaNF([](int) {});
        definirAbridorArquivoNF([this](const QString& caminho) { abertos << caminho; });
        // Answers the queued picks in order and notes each title. With no pick left it returns an
        // empty path, just like a cancelled dialog.
        definirSeletorArquivoNF([this](const PedidoArquivoNF& p) {
            pedidosArquivo << p.titulo;
            return escolhas.isEmpty() ? QString() : escolhas.takeFirst();
        });
    }
    void TearDown() override
    {
        // Null when the setup was skipped or stopped early. Otherwise, errors the double collected
        // fail the test even if its own checks passed.
        if (sefaz) {
            EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "");
        }
        // The lambdas capture this fixture, so leaving them installed would let a later test call
        // into a destroyed object.
        definirSeletorArquivoNF({});
        definirAbridorArquivoNF({});
        definirEsperaNF({});
        definirFabricaDANFE({});
        definirFabricaMailNFe({});
        definirAmbienteWebServicesNFe({});
        BaseEmissaoNF::TearDown();
    }

    // An NF-e of the catalogue authorised by the double, its file "<key>-nfe.xml" in branch 01's folder and its
    // sale rows (an item of product PX, an open receivable); answers the key.
    QString autorizar(qint64 chaveTabela, int numero)
    {
        dfe::nfe::TDfxNFe nfe;
        nfe.InicializarNFe();
        TConfigNFE_DFX::ConfiguraSSL_WinCrypt(nfe);
        TConfigNFE_DFX::ConfiguraComponenteNFe(
            nfe, nullptr, QStringLiteral("Normal"), QStringLiteral("WINCRYPT"), QStringLiteral("55"), kCnpj, true, QString());
        // Set before Enviar, which would otherwise really wait between its steps.
        nfe.Espera().dormir = [](int) {};
        auto modelo = dfe::nfe::teste::catalogo()[2].montar();
        dfe::nfe::NotaFiscal& n = nfe.NotasFiscais().Add();
        n.LerXML(dfe::nfe::teste::escrever(*modelo).xml);
        // Set after LerXML, which fills the note from the catalogue text and would overwrite an
        // earlier value.
        n.NFe.Ide.nNF = numero;
        EXPECT_TRUE(nfe.Enviar(numero, false, false));
        EXPECT_EQ(n.cStat(), 100);
        // Read after sending, so it is the key of the note with its new number.
        const QString chave = n.NumID();
        const QString arquivo = QDir(plataforma::caminhoLocal(pastasFiscais().sPastaXmlNFe)).filePath(chave + QStringLiteral("-nfe.xml"));
        // Written only when sending hasn't already left the file there, so an existing one is
        // never replaced.
        if (!QFileInfo::exists(arquivo)) {
            QDir().mkpath(QFileInfo(arquivo).absolutePath());
            QFile f(arquivo);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(n.XMLOriginal.toUtf8());
        }
        inserirNF(nf(chaveTabela, numero, 1, QStringLiteral("100"), chave, QStringLiteral("CLIENTE DA NOTA")));
        // Matching by code makes this repeatable: a second call resets product PX to a stock of 10
        // instead of failing on a duplicate.
        executarSql({ "UPDATE OR INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, PCO_VENDA, ESTOQUE_ATUAL_FILIAL1) VALUES ('PX', "
                      "'PRODUTO X', 'UN', 5, 10) MATCHING (CODIGO)" });
        UnidadeDeTrabalho u;
        Executa_SQL_Comando(QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (?, 1, "
                                           "'PX', 2)"),
            u, { chaveTabela });
        // The item has to be committed to be visible to the program's own transactions.
        u.commit();
        // The document number is built from the note's, so note 71 gets "71-1".
        inserirDuplicata(chaveTabela, QString::number(numero) + QStringLiteral("-1"), QStringLiteral("A"));
        return chave;
    }
    QString arquivoNFe(const QString& nome) const
    {
        return QDir(plataforma::caminhoLocal(pastasFiscais().sPastaXmlNFe)).filePath(nome);
    }
    static QString ler(const QString& caminho)
    {
        QFile f(caminho);
        // A file that can't be opened reads as empty text, so a missing file shows up as a failed
        // content check.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::unique_ptr<SefazTeste> sefaz;
    QStringList enviados, abertos, escolhas, pedidosArquivo;
};

TEST_F(PosEmissaoNFe, CartaDeCorrecaoSequenciasLinhasEArquivos)
{
    const QString chave = autorizar(3001, 71);
    CartaCorrecao carta;
    Nova_CCe(carta);
    // The 27 Brazilian federative units plus the entry for abroad.
    EXPECT_EQ(carta.ufs.size(), 28);
    EXPECT_EQ(carta.ufs.first(), QStringLiteral("EXTERIOR            |EX|99| 1s"));
    // The lines have fixed columns: the name fills positions 0 to 19, the bar is at 20, and the
    // two-letter code starts at 21.
    EXPECT_EQ(carta.ufs[carta.indiceUF].mid(21, 2), QStringLiteral("SP"));
    EXPECT_EQ(carta.correcao, kExemploCCe);

    // The picker fills key and number from the authorised XML.
    escolhas << arquivoNFe(chave + QStringLiteral("-nfe.xml"));
    Busca_Chave_NFe_PastaLog(carta);
    EXPECT_EQ(carta.chave, chave);
    // The number is padded with zeros to eight digits, although the note was authorised as 71.
    EXPECT_EQ(carta.numero, QStringLiteral("00000071"));

    // Three lines become one; the typed date and time are replaced by now.
    carta.correcao = QStringLiteral("No campo CFOP do primeiro item,\r\nleia-se 5,102\r\n e nao 5,405  ");
    carta.data = QStringLiteral("01/01/2020");
    carta.email = QStringLiteral("cliente@exemplo.com.br");
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Envia_CCe(carta));
    const QString xml = ler(arquivoNFe(chave + QStringLiteral("_1-CCE.xml")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<xCorrecao>No campo CFOP do primeiro item, leia-se 5,102 e nao 5,405</xCorrecao>")))
        << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("2020-01-01")));
    EXPECT_EQ(dfe::nfe::teste::errosEsquema(xml, QStringLiteral("procCCeNFe_v1.00.xsd")), "");
    QString erro;
    EXPECT_TRUE(dfe::nfe::teste::xmlsecVerifica(xml, QStringLiteral("infEvento"), &erro)) << erro.toStdString();
    const QString pdf = arquivoNFe(chave + QStringLiteral("_1-CCE.pdf"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(dfe::printing::teste::TextoPDF(pdf).contains(QStringLiteral("leia-se 5,102")));
    // Compares the whole list, so opening another file or the same one twice would fail too.
    EXPECT_EQ(abertos, QStringList { pdf });
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_TRUE(enviados[0].contains(QStringLiteral("cliente@exemplo.com.br | Carta de correção (CC-e) de sua NF de Chave ") + chave));
    // A new letter with the address kept.
    EXPECT_TRUE(carta.chave.isEmpty());
    EXPECT_EQ(carta.sequencia, QStringLiteral("1"));
    EXPECT_EQ(carta.email, QStringLiteral("cliente@exemplo.com.br"));
    // Checked here as well as in teardown, so that an error of the first letter isn't blamed on
    // the later ones.
    EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "");

    // Sequence 2 asks the second question; "Não" sends nothing.
    carta.chave = chave;
    carta.numero = QStringLiteral("00000071");
    carta.sequencia = QStringLiteral("2");
    carta.correcao = QStringLiteral("Corrige tudo o que a primeira carta corrigiu e mais o CFOP");
    // The first answer accepts the sending, the second declines the warning about more than one
    // event. No closing OK is queued, unlike in the accepted run below.
    mensagens().responder({ RespSim, RespNao });
    EXPECT_FALSE(Envia_CCe(carta));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("MAIS DE UM EVENTO")));
    mensagens().responder({ RespSim, RespSim, RespOK });
    EXPECT_TRUE(Envia_CCe(carta));
    EXPECT_TRUE(QFileInfo::exists(arquivoNFe(chave + QStringLiteral("_2-CCE.xml"))));

    // A refused event (136 here, no reason in the reply) keeps the fields and writes nothing.
    SefazTeste::Roteiro roteiro;
    // Scripts the double's next event reply, so the refusal comes from the answer and not from the
    // letter's fields.
    roteiro.cStatEventos = { 136 };
    sefaz->roteirizar(roteiro);
    carta.chave = chave;
    carta.numero = QStringLiteral("00000071");
    carta.sequencia = QStringLiteral("3");
    mensagens().responder({ RespSim, RespSim, RespOK });
    EXPECT_FALSE(Envia_CCe(carta));
    EXPECT_FALSE(QFileInfo::exists(arquivoNFe(chave + QStringLiteral("_3-CCE.xml"))));
    // After a successful sending the key is cleared; after a refusal it stays, so the user can try
    // again.
    EXPECT_EQ(carta.chave, chave);
    // A reply without a reason element gives an empty text instead of another element's content.
    EXPECT_EQ(Obter_xMotivo_NFe(QStringLiteral("<infEvento><cStat>135</cStat></infEvento>")), QString());

    // "Consultar" empties the state list: the send stops at the UF check until "Nova CC-e".
    Consulta_CCe_Anteriores(carta);
    carta.chave = chave;
    carta.numero = QStringLiteral("71");
    // One OK is enough, because the check stops the sending before its first question.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Envia_CCe(carta));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("UF do emitente da NFe tem que ser preenchida.")));

    // A picked XML without chNFe in its protocol leaves the key empty: the first check stops.
    Nova_CCe(carta);
    // The XML carries a number but no chNFe, so the picker finds a file yet no key.
    escolhas << gravarXml(1, QStringLiteral("sem-chave-nfe.xml"), QStringLiteral("<nfeProc><ide><nNF>5</nNF></ide></nfeProc>"));
    Busca_Chave_NFe_PastaLog(carta);
    mensagens().responder(RespOK);
    EXPECT_FALSE(Envia_CCe(carta));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Chave da NF-e tem que ser preenchida.")));

    // The recipient e-mail: a path whose key part is 43 digits is refused; the letter's own file goes.
    carta.email = QStringLiteral("outro@exemplo.com.br");
    // Cleared so that the counts below concern only the mails to the recipient.
    enviados.clear();
    // The key is cut to 43 of its 44 digits while the rest of the name stays valid, so only the
    // key's length can cause the refusal.
    escolhas << gravarXml(1, chave.left(43) + QStringLiteral("_1-CCE.xml"), QStringLiteral("<x/>"));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Envia_XML_Destinatario(carta));
    EXPECT_TRUE(enviados.isEmpty());
    escolhas << arquivoNFe(chave + QStringLiteral("_1-CCE.xml"));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Envia_XML_Destinatario(carta));
    ASSERT_EQ(enviados.size(), 1);
    // This subject names the note by number, where the mail sent along with the letter names it by
    // key.
    EXPECT_TRUE(enviados[0].startsWith(QStringLiteral("outro@exemplo.com.br | Carta de correção (CC-e) de sua NF de Nr 71")))
        << enviados[0].toStdString();
    // Only the XML was picked, yet the PDF of the same letter must go with it.
    EXPECT_TRUE(enviados[0].contains(QStringLiteral(".xml")) && enviados[0].contains(QStringLiteral(".pdf")))
        << enviados[0].toStdString();
}

} // namespace
} // namespace pellurix::nfe
