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
#include "nfe/emission/ArquivosPosEmissaoNF.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/emission/InutilizacaoNFe.h"
#include "nfe/emission/forms/TF_Cons_VenNF.h"
#include "nfce/CancelamentoNFe.h"
#include "nfe/emission/tests/ApoioEmissaoNF.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/NotaEntrada.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "email/DfxMailSmtp.h"
#include "testsupport/ServidorSmtpTeste.h"
#include "testsupport/sefaz/InstalacaoSefazTeste.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <QDir>
#include <functional>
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
    QStringList* registro;
    QString para, assunto;
    QStringList anexos;
    explicit MailGravador(QStringList* r)
        : registro(r)
    {
    }
    void Clear() override { anexos.clear(); }
    void AddAddress(const QString& e) override { para = e; }
    void AddCC(const QString&) override { }
    void AddBCC(const QString&) override { }
    void AddReplyTo(const QString&) override { }
    void setSubject(const QString& a) override { assunto = a; }
    void setBody(const QStringList&, const QString&) override { }
    void ClearAttachments() override { anexos.clear(); }
    void AddAttachment(const QByteArray&, const QString& nome) override { anexos << nome; }
    void AddAttachmentFile(const QString& arquivo) override { anexos << QFileInfo(arquivo).fileName(); }
    void Send() override { *registro << para + QStringLiteral(" | ") + assunto + QStringLiteral(" | ") + anexos.join(QLatin1Char(',')); }
};

// A mail server that refuses every message.
struct MailRecusado : MailGravador {
    using MailGravador::MailGravador;
    void Send() override { throw Erro(QStringLiteral("550 caixa postal recusada")); }
};

class PosEmissaoNFe : public BaseEmissaoNF {
protected:
    void SetUp() override
    {
        BaseEmissaoNF::SetUp();
        if (HasFatalFailure())
            return;
        if (dfe::teste::pastaEsquemas().isEmpty())
            GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
        QString erro;
        sefaz = pellurix::teste::iniciarSefazTeste(pasta(QStringLiteral("servicos.ini")), erro);
        ASSERT_TRUE(sefaz) << erro.toStdString();
        ASSERT_EQ(pellurix::teste::instalarEsquemasECertificado().toStdString(), "");
        for (const auto& [chave, valor] : { std::pair { "Nota_Fiscal_Eletronica_Senha_Certificado", CertificadosTeste::kSenha },
                 std::pair { "EMPRESA-CGC", "11.222.333/0001-81" }, std::pair { "EMPRESA-UF", "SP" },
                 std::pair { "NOTA_FISCAL_ELETRONICA_AMBIENTE", "1" },
                 std::pair { "Nota_Fiscal_Eletronica_FormaEmissao", "Normal on-line" },
                 std::pair { "NOTA_FISCAL-SERIENF", "1" }, std::pair { "Nota_Fiscal-Baixar_Estoque", "S" } })
            ASSERT_TRUE(ConfigGrava_Filial(QLatin1String(chave), QString::fromUtf8(valor), QString(), QStringLiteral("1")));
        definirFabricaDANFE([](LayoutDANFE) -> std::unique_ptr<dfe::printing::TDfxDFeDANFeReport> {
            return std::make_unique<dfe::printing::TDfxNFeDANFeRL>();
        });
        definirFabricaMailNFe([this] { return std::make_unique<MailGravador>(&enviados); });
        definirEsperaNF([](int) {});
        definirAberturaArquivo([this](const QString& caminho) {
            abertos << caminho;
            return true;
        });
        definirEscolhaArquivo([this](const PedidoEscolhaArquivo& p) {
            pedidosArquivo << p.titulo;
            return escolhas.isEmpty() ? QString() : escolhas.takeFirst();
        });
    }
    void TearDown() override
    {
        if (sefaz) {
            EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "");
        }
        definirEscolhaArquivo({});
        definirAberturaArquivo({});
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
        nfe.Espera().dormir = [](int) {};
        auto modelo = dfe::nfe::teste::catalogo()[2].montar();
        dfe::nfe::NotaFiscal& n = nfe.NotasFiscais().Add();
        n.LerXML(dfe::nfe::teste::escrever(*modelo).xml);
        n.NFe.Ide.nNF = numero;
        dfe::nfe::teste::emitidaAgora(n.NFe);
        EXPECT_TRUE(nfe.Enviar(numero, false, false));
        EXPECT_EQ(n.cStat(), 100);
        const QString chave = n.NumID();
        const QString arquivo = QDir(plataforma::caminhoLocal(pastasFiscais().sPastaXmlNFe)).filePath(chave + QStringLiteral("-nfe.xml"));
        if (!QFileInfo::exists(arquivo)) {
            QDir().mkpath(QFileInfo(arquivo).absolutePath());
            QFile f(arquivo);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(n.XMLOriginal.toUtf8());
        }
        inserirNF(nf(chaveTabela, numero, 1, QStringLiteral("100"), chave, QStringLiteral("CLIENTE DA NOTA")));
        executarSql({ "UPDATE OR INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, PCO_VENDA, ESTOQUE_ATUAL_FILIAL1) VALUES ('PX', "
                      "'PRODUTO X', 'UN', 5, 10) MATCHING (CODIGO)" });
        UnidadeDeTrabalho u;
        Executa_SQL_Comando(QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (?, 1, "
                                           "'PX', 2)"),
            u, { chaveTabela });
        u.commit();
        // The note's save took its goods (the ledger's row of its line).
        movimentoNoRazao(QStringLiteral("VEN"), chaveTabela, 1, QStringLiteral("PX"), 1, QStringLiteral("-2"),
            QStringLiteral("NF"));
        inserirDuplicata(chaveTabela, QString::number(numero) + QStringLiteral("-1"), QStringLiteral("A"));
        return chave;
    }
    // The manager's consultation of the NF of that row, stored as authorised: whether it changed the row (the two
    // boxes answered).
    bool consultarNoGerenciador(qint64 chaveTabela)
    {
        LinhaGerenciadorNF linha;
        linha.chaveTabela = chaveTabela;
        linha.filial = 1;
        linha.statusNF = QStringLiteral("100");
        EnvioNF envio;
        mensagens().responder({ RespOK, RespOK });
        return Consulta_NFe_Pela_Chave(linha, envio).linhaAlterada;
    }
    QString arquivoNFe(const QString& nome) const
    {
        return QDir(plataforma::caminhoLocal(pastasFiscais().sPastaXmlNFe)).filePath(nome);
    }
    static QString ler(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::unique_ptr<SefazTeste> sefaz;
    // A new letter for an authorised note, addressed to the client.
    static CartaCorrecao cartaPara(const QString& chave, const char* numero, const char* correcao)
    {
        CartaCorrecao carta;
        Nova_CCe(carta);
        carta.chave = chave;
        carta.numero = QString::fromLatin1(numero);
        carta.email = QStringLiteral("cliente@exemplo.com.br");
        carta.correcao = QString::fromLatin1(correcao);
        return carta;
    }
    QStringList enviados, abertos, escolhas, pedidosArquivo;
};

TEST_F(PosEmissaoNFe, CartaDeCorrecaoSequenciasLinhasEArquivos)
{
    const QString chave = autorizar(3001, 71);
    CartaCorrecao carta;
    Nova_CCe(carta);
    EXPECT_EQ(carta.ufs.size(), 28);
    EXPECT_EQ(carta.ufs.first(), QStringLiteral("EXTERIOR            |EX|99| 1s"));
    EXPECT_EQ(carta.ufs[carta.indiceUF].mid(21, 2), QStringLiteral("SP"));
    EXPECT_EQ(carta.correcao, kExemploCCe);

    // The picker fills key and number from the authorised XML.
    escolhas << arquivoNFe(chave + QStringLiteral("-nfe.xml"));
    Busca_Chave_NFe_PastaLog(carta);
    EXPECT_EQ(carta.chave, chave);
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
    EXPECT_EQ(abertos, QStringList { pdf });
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_TRUE(enviados[0].contains(QStringLiteral("cliente@exemplo.com.br | Carta de correção (CC-e) de sua NF de Chave ") + chave));
    // A new letter with the address kept.
    EXPECT_TRUE(carta.chave.isEmpty());
    EXPECT_EQ(carta.sequencia, QStringLiteral("1"));
    EXPECT_EQ(carta.email, QStringLiteral("cliente@exemplo.com.br"));
    EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "");

    // Sequence 2 asks the second question; "Não" sends nothing.
    carta.chave = chave;
    carta.numero = QStringLiteral("00000071");
    carta.sequencia = QStringLiteral("2");
    carta.correcao = QStringLiteral("Corrige tudo o que a primeira carta corrigiu e mais o CFOP");
    mensagens().responder({ RespSim, RespNao });
    EXPECT_FALSE(Envia_CCe(carta));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("MAIS DE UM EVENTO")));
    mensagens().responder({ RespSim, RespSim, RespOK });
    EXPECT_TRUE(Envia_CCe(carta));
    EXPECT_TRUE(QFileInfo::exists(arquivoNFe(chave + QStringLiteral("_2-CCE.xml"))));

    // A refused event (136 here, no reason in the reply) keeps the fields and writes nothing.
    SefazTeste::Roteiro roteiro;
    roteiro.cStatEventos = { 136 };
    sefaz->roteirizar(roteiro);
    carta.chave = chave;
    carta.numero = QStringLiteral("00000071");
    carta.sequencia = QStringLiteral("3");
    mensagens().responder({ RespSim, RespSim, RespOK });
    EXPECT_FALSE(Envia_CCe(carta));
    EXPECT_FALSE(QFileInfo::exists(arquivoNFe(chave + QStringLiteral("_3-CCE.xml"))));
    EXPECT_EQ(carta.chave, chave);
    EXPECT_EQ(Obter_xMotivo_NFe(QStringLiteral("<infEvento><cStat>135</cStat></infEvento>")), QString());

    // "Consultar" empties the state list: the send stops at the UF check until "Nova CC-e".
    Consulta_CCe_Anteriores(carta);
    carta.chave = chave;
    carta.numero = QStringLiteral("71");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Envia_CCe(carta));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("UF do emitente da NFe tem que ser preenchida.")));

    // A picked XML without chNFe in its protocol leaves the key empty: the first check stops.
    Nova_CCe(carta);
    escolhas << gravarXml(1, QStringLiteral("sem-chave-nfe.xml"), QStringLiteral("<nfeProc><ide><nNF>5</nNF></ide></nfeProc>"));
    Busca_Chave_NFe_PastaLog(carta);
    mensagens().responder(RespOK);
    EXPECT_FALSE(Envia_CCe(carta));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Chave da NF-e tem que ser preenchida.")));

    // The recipient e-mail: a path whose key part is 43 digits is refused; the letter's own file goes.
    carta.email = QStringLiteral("outro@exemplo.com.br");
    enviados.clear();
    escolhas << gravarXml(1, chave.left(43) + QStringLiteral("_1-CCE.xml"), QStringLiteral("<x/>"));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Envia_XML_Destinatario(carta));
    EXPECT_TRUE(enviados.isEmpty());
    escolhas << arquivoNFe(chave + QStringLiteral("_1-CCE.xml"));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Envia_XML_Destinatario(carta));
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_TRUE(enviados[0].startsWith(QStringLiteral("outro@exemplo.com.br | Carta de correção (CC-e) de sua NF de Nr 71")))
        << enviados[0].toStdString();
    EXPECT_TRUE(enviados[0].contains(QStringLiteral(".xml")) && enviados[0].contains(QStringLiteral(".pdf")))
        << enviados[0].toStdString();
}

// The authority registers the letter and its mail then fails: the letter counts as sent, its XML stays, and the
// failure has its own box instead of "not sent" (which would have the user send a registered letter again).
TEST_F(PosEmissaoNFe, CartaRegistradaComFalhaDoEmailContaComoEnviada)
{
    const QString chave = autorizar(3002, 72);
    definirFabricaMailNFe([this] { return std::make_unique<MailRecusado>(&enviados); });
    CartaCorrecao carta = cartaPara(chave, "00000072", "No campo CFOP do primeiro item leia-se 5,102");
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Envia_CCe(carta));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("FOI REGISTRADA pela SEFAZ (STATUS 135)")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("550 caixa postal recusada")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Não foi possível enviar Carta de correção")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Erro na função EnviarCCe()")));
    EXPECT_EQ(mensagens().respostasPendentes(), 0);
    EXPECT_TRUE(QFileInfo::exists(arquivoNFe(chave + QStringLiteral("_1-CCE.xml"))));
    EXPECT_TRUE(carta.chave.isEmpty()) << "a new letter follows the registered one";
}

// The key typed without picking the XML: the number comes from the key and the letter goes.
TEST_F(PosEmissaoNFe, CartaComChaveDigitadaTiraONumeroDaChave)
{
    const QString chave = autorizar(3003, 73);
    CartaCorrecao carta = cartaPara(chave, "", "No campo CFOP do primeiro item leia-se 5,102");
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Envia_CCe(carta));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Nr da NFe tem que ser preenchido.")));
    EXPECT_TRUE(QFileInfo::exists(arquivoNFe(chave + QStringLiteral("_1-CCE.xml"))));
    EXPECT_EQ(chave.mid(25, 9), QStringLiteral("000000073"));
}

// Cancelling from the manager's answer: receivables and deadline questions, the found XML, a justification of
// 15, the event, the marking (stock back, receivables gone) and the files the tax authority's layouts accept.
TEST_F(PosEmissaoNFe, CancelamentoMarcaEstoqueDuplicatasEArquivos)
{
    const QString chave = autorizar(3101, 81);
    LinhaGerenciadorNF linha;
    linha.chaveTabela = 3101;
    linha.statusNF = QStringLiteral("100");
    ASSERT_EQ(BtnCancelarNFe(linha, false).operacao, QStringLiteral("CANCELAR_NF"));

    NotaEntrada nota;
    EnvioNF envio;
    // A day and more after the authorisation the deadline is asked about: "Não" stops before anything is sent.
    plataforma::fixarRelogio(plataforma::agora().addSecs(25 * 60 * 60));
    mensagens().responder({ RespSim, RespSim, RespNao });
    EXPECT_FALSE(Cancela_NF(nota, envio, 3101));
    ASSERT_FALSE(mensagens().registros().isEmpty());
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("confirmar mesmo fora do prazo"));
    EXPECT_EQ(sefaz->situacao(chave), 100);
    plataforma::fixarRelogio({});
    mensagens().limpar();

    // Minutes after it, nothing is said of a deadline; a justification of 14 is refused after the questions.
    mensagens().responder({ RespSim, RespSim, RespOK });
    entradas().digitar(QStringLiteral("CURTA DEMAIS14"));
    EXPECT_FALSE(Cancela_NF(nota, envio, 3101));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ERRO! Justificativa tem que ter pelo menos 15 caracteres")));
    EXPECT_EQ(sefaz->situacao(chave), 100);
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("O prazo para cancelamento continua até 24 hs")));

    mensagens().responder({ RespSim, RespSim, RespOK });
    entradas().digitar(QStringLiteral("  QUINZE CARACTER  "));
    EXPECT_TRUE(Cancela_NF(nota, envio, 3101));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Cancelamento efetuado com SUCESSO dentro do prazo!")));
    EXPECT_EQ(sefaz->situacao(chave), 101);
    EXPECT_EQ(valor(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = 3101")), QStringLiteral("S"));
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 3101")), QStringLiteral("135"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 3101")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CAST(ESTOQUE_ATUAL_FILIAL1 AS INTEGER) FROM PRODUTOS WHERE CODIGO = 'PX'")), QStringLiteral("12"));
    EXPECT_EQ(nota.pagina, PaginaEnvio);
    EXPECT_TRUE(envio.andamento.join(QLatin1Char('\n')).contains(QStringLiteral("Chave NF-e ......:") + chave));
    const QString eve = ler(arquivoNFe(chave + QStringLiteral("-caneve.xml")));
    EXPECT_EQ(dfe::nfe::teste::errosEsquema(eve, QStringLiteral("procEventoCancNFe_v1.00.xsd")), "");
    QString erro;
    EXPECT_TRUE(dfe::nfe::teste::xmlsecVerifica(eve, QStringLiteral("infEvento"), &erro)) << erro.toStdString();
    const QString autorizado = ler(arquivoNFe(chave + QStringLiteral("-nfe.xml")));
    EXPECT_EQ(dfe::nfe::teste::errosEsquema(autorizado, QStringLiteral("procNFe_v4.00.xsd")), "");
    EXPECT_TRUE(dfe::nfe::teste::xmlsecVerifica(autorizado, QStringLiteral("infNFe"), &erro)) << erro.toStdString();
}

TEST_F(PosEmissaoNFe, CancelamentoTabelaDeRespostas)
{
    struct Caso {
        int cStat; // 0: the component fails ("Falha"), every request or only the cancellation's
        const char* caixa;
        bool marcada;
        bool soOCancelamento = false; // the authority cancels, its answer is lost; the consultation answers
        const char* status = nullptr; // stored when marked; the event's status when none is given
    };
    int numero = 90;
    for (const Caso& c : { Caso { 155, "porêm fora do prazo", true }, Caso { 580, "não é possível cancelar duas vezes", false },
             Caso { 221, "MSG-15092021085333", false }, Caso { 573, "NF não foi cancelada!", false },
             Caso { 0, "NF não foi cancelada!", false },
             Caso { 0, "não é possível cancelar duas vezes", true, true, "101" } }) {
        const qint64 chaveTabela = 3200 + numero;
        autorizar(chaveTabela, numero++);
        SefazTeste::Roteiro roteiro;
        if (c.cStat) {
            roteiro.cStatEventos = { c.cStat };
        } else if (c.soOCancelamento) {
            roteiro.falha = SefazTeste::Falha::ProcessarSemResponder;
            roteiro.vezesFalha = 1;
        } else {
            roteiro.falha = SefazTeste::Falha::Erro500;
        }
        sefaz->roteirizar(roteiro);
        NotaEntrada nota;
        EnvioNF envio;
        mensagens().responder({ RespSim, RespSim, RespOK });
        if (c.cStat == 0 && !c.soOCancelamento)
            mensagens().responder(RespOK); // the consultation by key, unanswered too, tells its failure
        entradas().digitar(QStringLiteral("ERRO NO VALOR DO FRETE"));
        EXPECT_EQ(Cancela_NF(nota, envio, chaveTabela), c.marcada) << c.cStat;
        EXPECT_TRUE(mensagens().exibiu(t(c.caixa))) << c.cStat;
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = %1").arg(chaveTabela)),
            c.marcada ? 0 : 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = %1").arg(chaveTabela)),
            !c.marcada ? QStringLiteral("100") : c.status ? QLatin1String(c.status) : QString::number(c.cStat));
        EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << c.cStat;
        mensagens().limpar();
        sefaz->roteirizar({});
        sefaz->tomarErros();
    }
}

// The authority cancels the NF-e, and neither the event's answer nor the consultation after it comes back (as when
// the workstation or the server stops once the authority answered): the NF-e stays authorised here, whichever door
// sent the event (the NF manager's, the order consultation's). The NF manager, on its next opening, consults the
// cancellations it knows were sent and marks them (stock back, receivables gone), with no second cancellation asked
// of the user; opened again, it has nothing left to consult.
TEST_F(PosEmissaoNFe, CancelamentoSemRespostaGravadaConcluidoAoAbrirOGerenciador)
{
    struct Porta {
        const char* nome;
        qint64 chaveTabela;
        std::function<void(qint64)> cancelar;
    };
    const Porta portas[] = {
        { "gerenciador de NF", 3501,
            [this](qint64 chave) {
                NotaEntrada nota;
                EnvioNF envio;
                mensagens().responder({ RespSim, RespSim, RespOK, RespOK });
                entradas().digitar(QStringLiteral("ERRO NO VALOR DO FRETE"));
                EXPECT_FALSE(Cancela_NF(nota, envio, chave));
            } },
        { "consulta de pedidos", 3502,
            [this](qint64 chave) {
                mensagens().responder({ RespSim, RespOK });
                entradas().digitar(QStringLiteral("ERRO NO VALOR DO FRETE"));
                QStringList memo;
                // This door hands a failed send to its caller, which tells it.
                try {
                    EXPECT_FALSE(Cancela_NFe(int(chave), memo));
                } catch (const std::exception&) {
                }
            } },
    };
    int numero = 98;
    for (const Porta& porta : portas) {
        SCOPED_TRACE(porta.nome);
        const QString chave = autorizar(porta.chaveTabela, numero++);
        SefazTeste::Roteiro perder;
        perder.falha = SefazTeste::Falha::ProcessarSemResponder;
        perder.vezesFalha = 2;
        sefaz->roteirizar(perder);
        porta.cancelar(porta.chaveTabela);
        ASSERT_EQ(sefaz->situacao(chave), 101);
        EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = %1").arg(porta.chaveTabela)),
            QStringLiteral("100"));
        sefaz->roteirizar({});
        sefaz->tomarErros();
        mensagens().limpar();
    }

    const auto abrirGerenciador = [] {
        TF_Cons_VenNF f;
        f.show();
        QCoreApplication::processEvents();
        f.botao(QStringLiteral("BtnFechar"))->click();
    };
    abrirGerenciador();
    for (const Porta& porta : portas) {
        SCOPED_TRACE(porta.nome);
        EXPECT_EQ(valor(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = %1").arg(porta.chaveTabela)),
            QStringLiteral("S"));
        EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = %1").arg(porta.chaveTabela)),
            QStringLiteral("101"));
        EXPECT_EQ(
            contar(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = %1").arg(porta.chaveTabela)),
            0);
    }
    // Each note's two units back on the 10 in stock.
    EXPECT_EQ(valor(QStringLiteral("SELECT CAST(ESTOQUE_ATUAL_FILIAL1 AS INTEGER) FROM PRODUTOS WHERE CODIGO = 'PX'")),
        QStringLiteral("14"));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
    const qsizetype consultas = sefaz->chamadas().size();
    abrirGerenciador();
    EXPECT_EQ(sefaz->chamadas().size(), consultas) << "nothing left to consult";
}

TEST_F(PosEmissaoNFe, CancelamentoRecusaQuitadaOutraChaveEPreservaEstoqueDoPedido)
{
    const QString chave = autorizar(3301, 95);
    const QString outra = autorizar(3302, 96);
    NotaEntrada nota;
    EnvioNF envio;
    // A settled receivable blocks before anything is asked.
    inserirDuplicata(3301, QStringLiteral("95-2"), QStringLiteral("Q"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Cancela_NF(nota, envio, 3301));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Há Duplicata(s) Quitada(s)")));
    executarSql({ "DELETE FROM DUP_REC WHERE NUMERO_DUPLIC = '95-2'" });

    // "Não" to the found file and another NF-e's XML chosen: refused, nothing sent.
    escolhas << arquivoNFe(outra + QStringLiteral("-nfe.xml"));
    mensagens().responder({ RespSim, RespNao, RespOK });
    EXPECT_FALSE(Cancela_NF(nota, envio, 3301));
    EXPECT_TRUE(mensagens().exibiu(t("O XML escolhido é de outra NF-e")));
    EXPECT_EQ(sefaz->situacao(outra), 100);
    EXPECT_EQ(sefaz->situacao(chave), 100);

    // The order took the stock: it stays, and the user is told which order to cancel. (The note made from the order
    // moved nothing: no ledger row of its own.)
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_PED_ORC_OS, CODIGO_CLIENTE) VALUES (3399, "
                  "'PED', 1, '777', 1)",
        "UPDATE VEN_NF SET PEDIDO_RECUPERADO = 3399 WHERE CHAVE_TABELA = 3301",
        "DELETE FROM MOV_ESTOQUE WHERE CHAVE_DOC = 3301" });
    mensagens().responder({ RespSim, RespSim, RespOK, RespOK });
    entradas().digitar(QStringLiteral("ERRO NO VALOR DO FRETE"));
    EXPECT_TRUE(Cancela_NF(nota, envio, 3301));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Para estornar o estoque, será necessário cancelar o Pedido 777.")));
    EXPECT_EQ(valor(QStringLiteral("SELECT CAST(ESTOQUE_ATUAL_FILIAL1 AS INTEGER) FROM PRODUTOS WHERE CODIGO = 'PX'")), QStringLiteral("10"));
}

// The consultation inside the manager: 562 with the right key in its reason, the same status, another status
// aligned, and a cancellation whose local marking had failed completed.
TEST_F(PosEmissaoNFe, ConsultaPelaChaveNoGerenciador)
{
    const QString chave = autorizar(3401, 97);
    LinhaGerenciadorNF linha;
    linha.chaveTabela = 3401;
    linha.filial = 1;
    linha.statusNF = QStringLiteral("100");
    EnvioNF envio;

    // The same status: only the summary box.
    mensagens().responder(RespOK);
    EXPECT_TRUE(Consulta_NFe_Pela_Chave(linha, envio).concluido);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("CONSULTA SIMPLES PELA CHAVE DA NF")));
    EXPECT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(envio.andamentoGerenciador.join(QLatin1Char('\n')).contains(QStringLiteral("Status obtido")));

    // An answer about the request (656) is no status of the note: the authorised NF-e stays "100".
    SefazTeste::Roteiro r656;
    r656.consultas = { { 656, QStringLiteral("Rejeicao: Consumo Indevido") } };
    sefaz->roteirizar(r656);
    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Consulta_NFe_Pela_Chave(linha, envio).linhaAlterada);
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("ATUALIZAR STATUS NF")));
    EXPECT_EQ(linha.statusNF, QStringLiteral("100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 3401")), QStringLiteral("100"));

    // 562 naming the right key: the stored key is replaced, the status untouched.
    const QString errada = dfe::nfe::teste::chaveTeste(55, 1, 98);
    ASSERT_NE(errada, chave);
    {
        UnidadeDeTrabalho u;
        Executa_SQL_Comando(QStringLiteral("UPDATE VEN_NF SET CHAVE_NFE = ? WHERE CHAVE_TABELA = 3401"), u, { errada });
        u.commit();
    }
    SefazTeste::Roteiro r562;
    r562.consultas = { { 562, QStringLiteral("Rejeicao: Codigo numerico difere [chNFe:") + chave + QStringLiteral("]") } };
    sefaz->roteirizar(r562);
    mensagens().limpar();
    mensagens().responder(RespOK);
    Consulta_NFe_Pela_Chave(linha, envio);
    EXPECT_TRUE(mensagens().exibiu(t("NF-e Enviada, porém requer atenção")))
        << (mensagens().registros().isEmpty() ? std::string() : mensagens().registros().last().texto.toStdString());
    EXPECT_EQ(valor(QStringLiteral("SELECT CHAVE_NFE FROM VEN_NF WHERE CHAVE_TABELA = 3401")), chave);
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 3401")), QStringLiteral("100"));

    // Cancelled at the tax authority, marked authorised here: aligned, and the marking completed.
    SefazTeste::Roteiro r101;
    r101.consultas = { { 101, QStringLiteral("Cancelamento de NF-e homologado") } };
    sefaz->roteirizar(r101);
    mensagens().limpar();
    mensagens().responder({ RespOK, RespOK });
    EXPECT_TRUE(Consulta_NFe_Pela_Chave(linha, envio).linhaAlterada);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ATUALIZAR STATUS NF")));
    EXPECT_EQ(linha.statusNF, QStringLiteral("101"));
    EXPECT_EQ(linha.statusNome, QStringLiteral("CANCELADA"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = 3401")), QStringLiteral("S"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 3401")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CAST(ESTOQUE_ATUAL_FILIAL1 AS INTEGER) FROM PRODUTOS WHERE CODIGO = 'PX'")), QStringLiteral("12"));
}

// Voiding from the manager and from the order consultation.
TEST_F(PosEmissaoNFe, InutilizacaoDoGerenciadorEDaConsultaDePedidos)
{
    inserirNF(nf(3501, 120, 1, QString(), {}, QStringLiteral("NUMERO PULADO")));
    inserirDuplicata(3501, QStringLiteral("120-1"), QStringLiteral("A"));
    OrigemInutilizacao origem { QString(), 3501, QStringLiteral("120") };
    CamposInutilizacao campos = Campos_Iniciais_Inutilizacao(origem);
    EXPECT_EQ(campos.serie, QStringLiteral("1"));
    EXPECT_EQ(campos.cnpj, kCnpj);
    EXPECT_EQ(campos.nfInicial, QStringLiteral("120"));
    QStringList resposta;
    QString retornoNF;

    // A justification of 14 is refused after the question; of 15 accepted.
    campos.justificativa = QStringLiteral("QUATORZE CARAC");
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Inutiliza_Numeracao_NFe(campos, origem, resposta, retornoNF).enviado);
    campos.justificativa = QStringLiteral("QUINZE CARACTER");
    mensagens().responder({ RespSim, RespOK });
    const ResultadoInutilizacao r = Inutiliza_Numeracao_NFe(campos, origem, resposta, retornoNF);
    EXPECT_TRUE(r.sucesso && r.atualizarGerenciador);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("OK - Inutilizacao de numero homologado")));
    EXPECT_TRUE(resposta.contains(QStringLiteral("- Status................: 102")));
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 3501")), QStringLiteral("102"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 3501")), 0);
    ListaGerenciadorNF lista;
    lista.filtro.texto = QStringLiteral("120");
    lista.Pesquisa_NFs(false, false);
    ASSERT_NE(lista.linhaAtual(), nullptr);
    EXPECT_EQ(lista.linhaAtual()->statusNome, QStringLiteral("INUTILIZADA"));

    // 563 (already voided): the manager marks its row without a new record; the order consultation records.
    SefazTeste::Roteiro r563;
    r563.cStatInutilizacao = 563;
    sefaz->roteirizar(r563);
    inserirNF(nf(3502, 121, 1, QString(), {}, QStringLiteral("OUTRO PULADO")));
    campos.nfInicial = campos.nfFinal = QStringLiteral("121");
    origem = { QString(), 3502, QStringLiteral("121") };
    const int antes = contar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC"));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Inutiliza_Numeracao_NFe(campos, origem, resposta, retornoNF).sucesso);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC")), antes);
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 3502")), QStringLiteral("102"));
    campos.nfInicial = QStringLiteral("122");
    campos.nfFinal = QStringLiteral("123");
    origem = { QStringLiteral("ConsultaPedidos"), 3502, QStringLiteral("121") };
    mensagens().responder({ RespSim, RespOK });
    const ResultadoInutilizacao rp = Inutiliza_Numeracao_NFe(campos, origem, resposta, retornoNF);
    EXPECT_TRUE(rp.sucesso);
    EXPECT_FALSE(rp.atualizarGerenciador);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE NR_PED_ORC_OS LIKE 'INUTILIZAR01-%'")), 2);

    // A range without the row leaves it; a refusal records nothing.
    SefazTeste::Roteiro recusa;
    recusa.cStatInutilizacao = 241;
    sefaz->roteirizar(recusa);
    campos.nfInicial = campos.nfFinal = QStringLiteral("130");
    origem = { QString(), 3501, QStringLiteral("120") };
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Inutiliza_Numeracao_NFe(campos, origem, resposta, retornoNF).sucesso);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ERRO: Rejeicao")));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE NR_PED_ORC_OS LIKE 'INUTILIZAR01-%'")), 2);
}

// The number of an NF made from an order is voided while the order stays a sale: the order owes through its own
// receivables again (the NF's go with its number).
TEST_F(PosEmissaoNFe, InutilizacaoDeNFFeitaDePedidoDevolveAsContasAoPedido)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, VENDA, DATA_EMISSAO, "
                  "CODIGO_CLIENTE, VR_TOTAL_LIQUIDO, VINCULO_TIPO_DOC, VINCULO_DOC) VALUES (3520, 'PED', 'PED01-9', 1, "
                  "'S', '2025-02-10', 1, 30, 'NF', 'NF01-150')",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (3520, 1, 8, "
        "'2025-03-10', 30)" });
    inserirNF(nf(3521, 150, 1, QString(), {}, QStringLiteral("NUMERO PULADO")));
    executarSql({ "UPDATE VEN_NF SET PEDIDO_RECUPERADO = 3520 WHERE CHAVE_TABELA = 3521" });
    inserirDuplicata(3521, QStringLiteral("NF01-1-150-01/01"), QStringLiteral("A"), QStringLiteral("30.00"));
    const OrigemInutilizacao origem { QString(), 3521, QStringLiteral("150") };
    CamposInutilizacao campos = Campos_Iniciais_Inutilizacao(origem);
    campos.justificativa = QStringLiteral("QUINZE CARACTER");
    QStringList resposta;
    QString retornoNF;
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Inutiliza_Numeracao_NFe(campos, origem, resposta, retornoNF).sucesso);
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 3521")), QStringLiteral("102"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 3521")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(NUMERO_DUPLIC || ':' || SITUACAO || ':' || VALOR) FROM DUP_REC WHERE "
                                   "CHAVE_TABELA_VENDA = 3520")),
        QStringLiteral("PED01-9/01:A:30.00"));
}

// The skipped number's record and the selected NF's mark are one unit: the mark refused keeps no record either, and
// the user is told that the authority accepted what the system did not record.
TEST_F(PosEmissaoNFe, InutilizacaoQueFalhaNoBancoNaoGuardaNada)
{
    inserirNF(nf(3511, 141, 1, QString(), {}, QStringLiteral("NUMERO PULADO")));
    inserirDuplicata(3511, QStringLiteral("141-1"), QStringLiteral("A"));
    executarSql({ "CREATE EXCEPTION E_TESTE_INUTILIZACAO 'marca recusada'",
        "CREATE TRIGGER T_TESTE_INUTILIZACAO FOR VEN_NF BEFORE UPDATE AS BEGIN IF (NEW.STATUS_NF = '102' AND "
        "NEW.CHAVE_TABELA = 3511) THEN EXCEPTION E_TESTE_INUTILIZACAO; END" });
    const OrigemInutilizacao origem { QString(), 3511, QStringLiteral("141") };
    CamposInutilizacao campos = Campos_Iniciais_Inutilizacao(origem);
    campos.nfInicial = QStringLiteral("140");
    campos.justificativa = QStringLiteral("QUINZE CARACTER");
    QStringList resposta;
    QString retornoNF;
    const int antes = contar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC"));
    mensagens().responder({ RespSim, RespOK });
    const ResultadoInutilizacao r = Inutiliza_Numeracao_NFe(campos, origem, resposta, retornoNF);
    EXPECT_TRUE(r.sucesso);
    EXPECT_FALSE(r.atualizarGerenciador);
    EXPECT_TRUE(mensagens().exibiu(t("A inutilização foi aceita pela SEFAZ, mas não foi registrada no sistema.")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("OK - ")));
    EXPECT_TRUE(resposta.contains(QStringLiteral("- Status................: 102")));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC")), antes);
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(STATUS_NF, '') FROM VEN_NF WHERE CHAVE_TABELA = 3511")), QString());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 3511")), 1);

    // Retried once the database takes it: the authority answers "already voided" and the kept answer records it.
    executarSql({ "DROP TRIGGER T_TESTE_INUTILIZACAO" });
    SefazTeste::Roteiro jaInutilizada;
    jaInutilizada.cStatInutilizacao = 206;
    sefaz->roteirizar(jaInutilizada);
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Inutiliza_Numeracao_NFe(campos, origem, resposta, retornoNF).sucesso);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE NR_PED_ORC_OS = 'INUTILIZAR01-140'")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 3511")), QStringLiteral("102"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 3511")), 0);
    // A later "already voided" answer for a wider range records what it lacks (139), and 140 once.
    const int depois = contar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC"));
    campos.nfInicial = QStringLiteral("139");
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Inutiliza_Numeracao_NFe(campos, origem, resposta, retornoNF).sucesso);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC")), depois + 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE NR_PED_ORC_OS = 'INUTILIZAR01-139'")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE NR_PED_ORC_OS = 'INUTILIZAR01-140'")), 1);
}

// The letter's mail through the program's SMTP client reaches the SMTP peer with the letter's XML and PDF.
TEST_F(PosEmissaoNFe, CartaDeCorrecaoChegaAoServidorSmtpComXmlEPdf)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    ServidorSmtpTeste peer({ ServidorSmtpTeste::Modo::Simples });
    ASSERT_TRUE(peer.iniciar()) << peer.erro().toStdString();
    teste::mailPeloServidorTeste(peer.porta());
    const QString chave = autorizar(3601, 140);
    CartaCorrecao carta = cartaPara(chave, "00000140", "Onde se le volumes 2, leia-se volumes 3");
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Envia_CCe(carta));
    const QList<ServidorSmtpTeste::MensagemRecebida> recebidas = peer.mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(recebidas[0].para, QStringList { QStringLiteral("cliente@exemplo.com.br") });
    const QString lida = QString::fromUtf8(QJsonDocument(recebidas[0].lida).toJson());
    EXPECT_TRUE(lida.contains(QStringLiteral("Carta de correção (CC-e) de sua NF de Chave ") + chave)) << lida.toStdString();
    EXPECT_TRUE(lida.contains(QStringLiteral(".xml"))) << lida.toStdString();
    EXPECT_TRUE(lida.contains(QStringLiteral(".pdf"))) << lida.toStdString();
}

// A marking that fails after the authority registered the cancellation is tried again, told, and completed by
// the manager's consultation (status, stock, receivables).
TEST_F(PosEmissaoNFe, MarcacaoQueFalhaEConcluidaPelaConsulta)
{
    const QString chave = autorizar(3701, 150);
    executarSql({ "CREATE EXCEPTION E_TESTE_MARCACAO 'marcacao recusada'",
        "CREATE TRIGGER T_TESTE_MARCACAO FOR VEN_BASIC BEFORE UPDATE AS BEGIN IF (NEW.CANCELADO = 'S') THEN "
        "EXCEPTION E_TESTE_MARCACAO; END" });
    NotaEntrada nota;
    EnvioNF envio;
    mensagens().responder({ RespSim, RespSim, RespOK });
    entradas().digitar(QStringLiteral("ERRO NO VALOR DO FRETE"));
    EXPECT_FALSE(Cancela_NF(nota, envio, 3701));
    EXPECT_TRUE(mensagens().exibiu(t("Não foi possível marcar esta NF como cancelada")));
    EXPECT_EQ(sefaz->situacao(chave), 101);
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 3701")), QStringLiteral("100"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 3701")), 1);

    executarSql({ "DROP TRIGGER T_TESTE_MARCACAO" });
    EXPECT_TRUE(consultarNoGerenciador(3701));
    EXPECT_EQ(valor(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = 3701")), QStringLiteral("S"));
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 3701")), QStringLiteral("101"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 3701")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CAST(ESTOQUE_ATUAL_FILIAL1 AS INTEGER) FROM PRODUTOS WHERE CODIGO = 'PX'")), QStringLiteral("12"));
}

// The stock returned is part of the cancellation's one unit: a product that refuses it rolls the whole marking back
// (no item returned, receivables kept, the status as it was), the user is told the authority cancelled the NF-e and
// sees no success box; the manager's consultation completes it once the product takes its stock.
TEST_F(PosEmissaoNFe, EstornoDeEstoqueQueFalhaDesfazAMarcacao)
{
    const QString chave = autorizar(3801, 160);
    executarSql({ "UPDATE OR INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, PCO_VENDA, ESTOQUE_ATUAL_FILIAL1) VALUES ('PY', "
                  "'PRODUTO Y', 'UN', 5, 20) MATCHING (CODIGO)",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (3801, 2, 'PY', 3)",
        "CREATE EXCEPTION E_TESTE_ESTOQUE 'estoque recusado'",
        "CREATE TRIGGER T_TESTE_ESTOQUE FOR PRODUTOS BEFORE UPDATE AS BEGIN IF (NEW.CODIGO = 'PY') THEN EXCEPTION "
        "E_TESTE_ESTOQUE; END" });
    movimentoNoRazao(QStringLiteral("VEN"), 3801, 2, QStringLiteral("PY"), 1, QStringLiteral("-3"), QStringLiteral("NF"));
    const auto estoque = [this](const char* produto) {
        return valor(QStringLiteral("SELECT CAST(ESTOQUE_ATUAL_FILIAL1 AS INTEGER) FROM PRODUTOS WHERE CODIGO = '%1'")
                         .arg(QLatin1String(produto)));
    };
    NotaEntrada nota;
    EnvioNF envio;
    mensagens().responder({ RespSim, RespSim, RespOK });
    entradas().digitar(QStringLiteral("ERRO NO VALOR DO FRETE"));
    EXPECT_FALSE(Cancela_NF(nota, envio, 3801));
    EXPECT_TRUE(mensagens().exibiu(t("Não foi possível marcar esta NF como cancelada")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Cancelamento efetuado com SUCESSO")));
    EXPECT_EQ(sefaz->situacao(chave), 101);
    EXPECT_EQ(estoque("PX"), QStringLiteral("10"));
    EXPECT_EQ(estoque("PY"), QStringLiteral("20"));
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 3801")), QStringLiteral("100"));
    EXPECT_NE(valor(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = 3801")), QStringLiteral("S"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 3801")), 1);

    executarSql({ "DROP TRIGGER T_TESTE_ESTOQUE" });
    EXPECT_TRUE(consultarNoGerenciador(3801));
    EXPECT_EQ(estoque("PX"), QStringLiteral("12"));
    EXPECT_EQ(estoque("PY"), QStringLiteral("23"));
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 3801")), QStringLiteral("101"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 3801")), 0);
}

} // namespace
} // namespace pellurix::nfe
