/*
 * Runs the download window against a local double of the tax authority's services, from the typed
 * key to the file and result left behind. The fixture sets up two branches, builds one authorised
 * note and records the waiting notices. A test then scripts the service's answer with roteiro,
 * queues the replies to the messages and calls baixar, in that order, because the click runs the
 * whole download. Checks look at the messages shown, the requests the double received, the file
 * stored for the key and the window's result.
 */
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/tests/CatalogoNFe.h"
#include "purchases/DownloadXmlFornecedor.h"
#include "purchases/forms/TFDistribuicaoDFe.h"
#include "shared/config/Configuracao.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/sefaz/InstalacaoSefazTeste.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

// The supplier invoice downloaded by key through the "Download XML" window, against the tax-authority double.
namespace pellurix::compras {
namespace {

using pellurix::teste::SefazTeste;

// The key with its NF-e check digit, computed here on its own (modulo 11, weights 2 to 9 from the right).
QString distChaveComDigito(const QString& chave43)
{
    // The sum runs from the last digit with weights 2, 3 and so on to 9, then 2 again. A remainder
    // of 4 gives the digit 7, while remainders 0 and 1 give 0, since 11 and 10 are not single
    // digits. The text must hold digits only, as digitValue() is -1 for anything else.
    int soma = 0;
    int peso = 2;
    for (qsizetype i = chave43.size() - 1; i >= 0; --i) {
        soma += chave43[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return chave43 + QString::number(resto < 2 ? 0 : 11 - resto);
}

class DistribuicaoDFe : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure inside the base SetUp only leaves that function, so it has to be checked
        // here before going on.
        if (HasFatalFailure())
            return;
        // Skipping leaves sefaz null, and TearDown still runs, hence the check of the pointer
        // there.
        if (dfe::teste::pastaEsquemas().isEmpty())
            GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
        QString erro;
        sefaz = pellurix::teste::iniciarSefazTeste(pasta(QStringLiteral("servicos.ini")), erro);
        ASSERT_TRUE(sefaz) << erro.toStdString();
        ASSERT_EQ(pellurix::teste::instalarEsquemasECertificado().toStdString(), "");
        executarSql(
            { "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'FILIAL CENTRO', 'CENTRO', 'S')" });
        // Both branches get the same settings except for the CNPJ, so the CNPJ in a request tells
        // which branch made it.
        for (const char* filial : { "1", "2" }) {
            const QString f = QString::fromLatin1(filial);
            gravar(QStringLiteral("Nota_Fiscal_Eletronica_Senha_Certificado"),
                QLatin1String(dfe::teste::CertificadosTeste::kSenha), f);
            gravar(QStringLiteral("EMPRESA-UF"), QStringLiteral("SP"), f);
            gravar(QStringLiteral("NOTA_FISCAL_ELETRONICA_AMBIENTE"), QStringLiteral("1"), f);
            gravar(QStringLiteral("Nota_Fiscal_Eletronica_FormaEmissao"), QStringLiteral("Normal on-line"), f);
        }
        gravar(QStringLiteral("EMPRESA-CGC"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("1"));
        gravar(QStringLiteral("EMPRESA-CGC"), QStringLiteral("11.222.333/0002-62"), QStringLiteral("2"));
        // The callback writes to a member of this fixture, so TearDown must remove it before the
        // fixture is gone.
        registrarAvisoAguarde([this](const QString& texto) { esperas << texto; }, [] {});
        auto modelo = dfe::nfe::teste::catalogo()[2].montar();
        const QString nfe = dfe::nfe::teste::escrever(*modelo).xml;
        // The marker Id="NFe is 7 characters long, and the 44 digits of the key follow it.
        chaveNota = nfe.mid(nfe.indexOf(QStringLiteral("Id=\"NFe")) + 7, 44);
        // Wraps the note and a protocol for the same key into the processed form the service
        // delivers. The text is taken from the NFe element on, since an XML declaration may not
        // stand inside another element.
        nota = QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">")
            + nfe.mid(nfe.indexOf(QStringLiteral("<NFe")))
            + QStringLiteral(
                "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><chNFe>")
            + chaveNota
            + QStringLiteral(
                "</chNFe><dhRecbto>2024-05-02T10:16:01-03:00</dhRecbto><nProt>135240000000001</nProt>"
                "<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da "
                "NF-e</xMotivo></infProt></protNFe></nfeProc>");
    }
    void TearDown() override
    {
        // The process-wide hooks are cleared first, so that nothing registered by one test reaches
        // the next.
        registrarAvisoAguarde({}, {});
        definirEscolhaArquivo({});
        if (sefaz) {
            // An error still held by the double fails the test, so a test that provokes one has to
            // collect it first.
            EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "");
        }
        definirAmbienteWebServicesNFe({});
        BancoTeste::TearDown();
    }
    static void gravar(const QString& chave, const QString& valor, const QString& filial)
    {
        // A failed assertion here ends only this helper, but it is recorded as fatal, so the test
        // body does not run.
        ASSERT_TRUE(ConfigGrava_Filial(chave, valor, QString(), filial));
    }
    // The short form of a note, sent while the full one is not released to the recipient. It
    // carries the key but no items.
    QString resumo(const QString& chave) const
    {
        return QStringLiteral(
            "<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>%1</chNFe><CNPJ>"
            "11222333000181</CNPJ><xNome>EMPRESA</xNome><IE>111111111119</IE><dhEmi>2024-05-02T10:15:30-"
            "03:00</dhEmi><tpNF>1</tpNF><vNF>420.00</vNF><digVal>dv</digVal><dhRecbto>2024-05-02T10:16:01-"
            "03:00</dhRecbto><nProt>135240000000001</nProt><cSitNFe>1</cSitNFe></resNFe>")
            .arg(chave);
    }
    // Replaces the whole script of the double, so values from an earlier call do not linger. The
    // script stays in force for later requests until it is set again.
    void roteiro(const QList<std::pair<QString, QByteArray>>& documentos, int cStat = 0, const QString& motivo = {},
        SefazTeste::Falha falha = SefazTeste::Falha::Nenhuma)
    {
        SefazTeste::Roteiro r;
        r.documentosDistribuicao = documentos;
        r.cStatDistribuicao = cStat;
        r.xMotivoDistribuicao = motivo;
        r.falha = falha;
        sefaz->roteirizar(r);
    }
    // The window shown for branch 1 with the key typed, "Download XML" pressed.
    void baixar(TFDistribuicaoDFe& tela, const QString& chave, int filialEscolhida = 1)
    {
        tela.Filial = 1;
        tela.show();
        // The branches are found by their code padded to three digits, so 2 is looked up as "002".
        tela.cbbC_Filial->setCurrentIndex(tela.cbbC_Filial->findText(
            QString::number(filialEscolhida).rightJustified(3, QLatin1Char('0')), Qt::MatchStartsWith));
        // Qt raises activated only when the user picks an entry, not on setCurrentIndex, so it is
        // emitted by hand to make the window react.
        emit tela.cbbC_Filial->activated(tela.cbbC_Filial->currentIndex());
        tela.edtChave->setText(chave);
        // Returns only when the download and its messages are over, so replies must be queued
        // before calling baixar.
        tela.btnDownload->click();
    }
    QString arquivoDa(const QString& chave) const { return Arquivo_XmlFornecedor(chave); }

    std::unique_ptr<SefazTeste> sefaz;
    QStringList esperas;
    QString chaveNota;
    QString nota;
};

TEST_F(DistribuicaoDFe, ChaveRecusadaAntesDeQualquerPedido)
{
    const QString valida = distChaveComDigito(QStringLiteral("3524051122233300018155001000000123100000001"));
    QString errada = valida;
    // Takes the next digit modulo 10, so 7 becomes 8 and 9 becomes 0; the result always differs
    // from the right digit.
    errada[43] = QChar(u'0' + (valida[43].digitValue() + 1) % 10);
    struct Caso {
        QString chave;
        bool valida;
    };
    // Forty-four zeros pass the modulo 11 sum, as sum 0 gives digit 0, and are still expected to
    // be refused.
    const QList<Caso> casos { { QString(44, QLatin1Char('0')), false }, { errada, false }, { valida, true },
        { valida.left(43), false } };
    for (const Caso& c : casos)
        EXPECT_EQ(Chave_Acesso_Compra_Valida(c.chave), c.valida) << c.chave.toStdString();

    TFDistribuicaoDFe tela;
    // One reply for each of the two attempts: the short key first, then the wrong digit.
    mensagens().responder({ RespOK, RespOK });
    baixar(tela, valida.left(43));
    baixar(tela, errada);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A Chave de Acesso deve conter 44 digitos.")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Chave de Acesso Inválida")));
    // Both keys must be stopped in the window, before any request leaves.
    EXPECT_TRUE(sefaz->chamadas().isEmpty());
    EXPECT_FALSE(tela.resultado().xmlSelecionado);
}

TEST_F(DistribuicaoDFe, NotaCompletaFechaATelaComOArquivoDaChave)
{
    roteiro({ { QStringLiteral("procNFe_v4.00.xsd"), nota.toUtf8() } });
    TFDistribuicaoDFe tela;
    baixar(tela, chaveNota);
    EXPECT_TRUE(tela.resultado().xmlSelecionado);
    // The file is named from the key, so the test can work out the path without asking the window.
    EXPECT_EQ(tela.resultado().arquivoXml, arquivoDa(chaveNota));
    EXPECT_TRUE(arquivoDa(chaveNota).contains(QStringLiteral("XmlFornecedor")));
    EXPECT_TRUE(QFileInfo::exists(arquivoDa(chaveNota)));
    EXPECT_EQ(tela.resultado().filial, 1);
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    EXPECT_TRUE(esperas.contains(QStringLiteral("Fazendo Download")));
}

TEST_F(DistribuicaoDFe, NotaDeOutraChaveRecusadaSemArquivo)
{
    // A valid key of another note of the same issuer: the answer's document is not the one typed.
    const QString outra = distChaveComDigito(chaveNota.left(25) + QStringLiteral("999999") + chaveNota.mid(31, 12));
    // Positions 25 to 30 were replaced and 31 to 42 kept, which makes 25 + 6 + 12 = 43 digits
    // before the new check digit. The assertion stops the test if the note already had that
    // number, since the keys would then be equal.
    ASSERT_NE(outra, chaveNota);
    roteiro({ { QStringLiteral("procNFe_v4.00.xsd"), nota.toUtf8() } });
    TFDistribuicaoDFe tela;
    mensagens().responder(RespOK);
    baixar(tela, outra);
    ASSERT_EQ(mensagens().registros().size(), 1);
    const QString texto = mensagens().registros().first().texto;
    // The single message must name both keys, the one asked for and the one received.
    EXPECT_TRUE(texto.contains(outra) && texto.contains(chaveNota)) << texto.toStdString();
    // Neither key may leave a file, so a later lookup cannot take the wrong note for the one
    // requested.
    EXPECT_FALSE(QFileInfo::exists(arquivoDa(outra)));
    EXPECT_FALSE(QFileInfo::exists(arquivoDa(chaveNota)));
    EXPECT_FALSE(tela.resultado().xmlSelecionado);
    EXPECT_NE(tela.result(), QDialog::Accepted);
}

TEST_F(DistribuicaoDFe, ResumoComManifestacaoOuEntregue)
{
    roteiro({ { QStringLiteral("resNFe_v1.01.xsd"), resumo(chaveNota).toUtf8() } });
    TFDistribuicaoDFe manifestando;
    // Yes accepts the confirmation offered for the summary, and OK closes the notice that it was
    // done.
    mensagens().responder({ RespSim, RespOK });
    baixar(manifestando, chaveNota);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ainda não foi manifestada")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A Manifestação desta NF acaba de ser realizada.")));
    EXPECT_TRUE(esperas.contains(QStringLiteral("Manifestação do Destinatário - Fazendo Confirmação da Operação...")));
    EXPECT_TRUE(sefaz->chamadas().contains(QStringLiteral("AN:NFeRecepcaoEvento4")));
    // The confirmation event must be the last request sent: nothing is downloaded again after it.
    const QByteArray evento = sefaz->mensagens().last();
    EXPECT_TRUE(evento.contains("<tpEvento>210200</tpEvento>")) << evento.toStdString();
    EXPECT_TRUE(evento.contains("<CNPJ>11222333000181</CNPJ>"));
    EXPECT_FALSE(QFileInfo::exists(arquivoDa(chaveNota)));
    EXPECT_FALSE(manifestando.resultado().xmlSelecionado);
    // After the confirmation the window gives no file and is not accepted, as only the summary has
    // arrived so far.
    EXPECT_NE(manifestando.result(), QDialog::Accepted);

    mensagens().limpar();
    TFDistribuicaoDFe entregando;
    // The script set at the top still answers this second window. With No, the summary itself is
    // stored under the key and handed over.
    mensagens().responder(RespNao);
    baixar(entregando, chaveNota);
    EXPECT_TRUE(entregando.resultado().xmlSelecionado);
    EXPECT_EQ(entregando.resultado().arquivoXml, arquivoDa(chaveNota));
    EXPECT_TRUE(QFileInfo::exists(arquivoDa(chaveNota)));
}

TEST_F(DistribuicaoDFe, RecusasDoServicoESuasMensagens)
{
    struct Caso {
        int cStat;
        const char* motivo;
        const char* mensagem;
        SefazTeste::Falha falha;
    };
    // The expected texts are not plain copies of the service's reason: each gains its code, and
    // 593 and 640 also gain accents. The last case fails at the SOAP level, so it has no status to
    // show.
    const QList<Caso> casos {
        { 217, "Rejeicao: NF-e inexistente para a chave de acesso informada",
            "Rejeicao 217: NF-e inexistente para a chave de acesso informada", SefazTeste::Falha::Nenhuma },
        { 593, "Rejeicao: CNPJ-Base consultado difere do CNPJ-Base do Certificado Digital",
            "Rejeição 593: CNPJ-Base consultado difere do CNPJ-Base do Certificado Digital",
            SefazTeste::Falha::Nenhuma },
        { 640, "Rejeicao: CNPJ/CPF do interessado nao possui permissao para consultar esta NF-e",
            "Rejeição 640: CNPJ/CPF do interessado não possui permissao para consultar esta NF-e",
            SefazTeste::Falha::Nenhuma },
        { 0, "", "Este erro já é conhecido por nós", SefazTeste::Falha::FalhaSoap },
    };
    for (const Caso& c : casos) {
        // Clears the earlier cases' messages, so that the count of one below refers to this case
        // alone.
        mensagens().limpar();
        roteiro({}, c.cStat, QString::fromUtf8(c.motivo), c.falha);
        TFDistribuicaoDFe tela;
        mensagens().responder(RespOK);
        baixar(tela, chaveNota);
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.mensagem))) << c.cStat;
        EXPECT_EQ(mensagens().registros().size(), 1) << c.cStat;
        EXPECT_FALSE(tela.resultado().xmlSelecionado);
        EXPECT_FALSE(QFileInfo::exists(arquivoDa(chaveNota)));
        if (c.falha == SefazTeste::Falha::FalhaSoap) {
            EXPECT_EQ(RetornoDownload(), QStringLiteral("Soap Action"));
        }
    }
    // The errors gathered so far are taken here, because TearDown expects the double to hold none.
    sefaz->tomarErros();

    // Nothing found yet (137): told why, then asked whether to try again; Yes repeats the whole download.
    mensagens().limpar();
    roteiro({});
    // Earlier cases called the same service, so the retry is measured against the count at this
    // point.
    const qsizetype antes = sefaz->chamadas().count(QStringLiteral("AN:NFeDistribuicaoDFe"));
    TFDistribuicaoDFe tela;
    // First notice, Yes to the retry, the same notice again, then No, which ends the loop after
    // two requests.
    mensagens().responder({ RespOK, RespSim, RespOK, RespNao });
    baixar(tela, chaveNota);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja tentar novamente agora?")));
    EXPECT_EQ(sefaz->chamadas().count(QStringLiteral("AN:NFeDistribuicaoDFe")), antes + 2);
    EXPECT_FALSE(tela.resultado().xmlSelecionado);
}

TEST_F(DistribuicaoDFe, OutraFilialPedeComSeuCNPJ)
{
    roteiro({ { QStringLiteral("procNFe_v4.00.xsd"), nota.toUtf8() } });
    TFDistribuicaoDFe tela;
    baixar(tela, chaveNota, 2);
    EXPECT_EQ(tela.resultado().filial, 2);
    // baixar opens the window on branch 1, so this CNPJ shows that the branch picked in the list
    // decides who asks.
    EXPECT_TRUE(sefaz->mensagens().last().contains("<CNPJ>11222333000262</CNPJ>"))
        << sefaz->mensagens().last().toStdString();
    EXPECT_TRUE(tela.resultado().xmlSelecionado);
}

TEST_F(DistribuicaoDFe, SelecionarArquivoEAberturaPeloNome)
{
    // Takes the place of the file picker, checks how it was asked for and returns a fixed path.
    // TearDown removes it.
    definirEscolhaArquivo([](const PedidoEscolhaArquivo& p) {
        EXPECT_EQ(p.titulo, QStringLiteral("Selecione a NFe"));
        EXPECT_TRUE(p.pasta.endsWith(QStringLiteral("XmlFornecedor\\")));
        return QStringLiteral("/tmp/fornecedor-nfe.xml");
    });
    TFDistribuicaoDFe tela;
    tela.Filial = 1;
    tela.show();
    tela.btnSelecionar->click();
    EXPECT_TRUE(tela.resultado().xmlSelecionado);
    EXPECT_EQ(tela.resultado().arquivoXml, QStringLiteral("/tmp/fornecedor-nfe.xml"));
    // Picking a file must give a result without any request to the service.
    EXPECT_TRUE(sefaz->chamadas().isEmpty());
}

} // namespace
} // namespace pellurix::compras
