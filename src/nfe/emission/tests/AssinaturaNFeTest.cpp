/*
 * Exercises the later steps of an NF-e emission: generating the XML, signing it, validating it and
 * explaining errors. A helper stores an NF, fills the component from it and generates the XML; the
 * tests then sign on the same host, swap its certificate or set the cancel flag. Message boxes are
 * scripted, so the answers must be queued before the call that shows them.
 */
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfe/emission/AlimentaDataSet.h"
#include "nfe/emission/AssinaValidaNF.h"
#include "nfe/emission/GeraXMLNF.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"

#include <QFile>

// The XML for signing (the card group "bandeiras.ini" asks for), the signature with a certificate the user
// must renew, and the explainers of a schema or a connection failure.
namespace pellurix::nfe::teste {
namespace {

using dfe::teste::CertificadosTeste;

class AssinaturaNFe : public EmissaoNFeTeste {
protected:
    // The NF filled on a host of its own; its XML for signing (empty when a step failed).
    QString gerar(NFTeste& nf, std::unique_ptr<HospedeEmissaoNFe>& h, EnvioNF& envio)
    {
        gravar(nf);
        envio.chaveTabela = QString::number(nf.chave);
        // The host is handed back through h because signing needs the component filled here, not
        // just the XML text.
        h = std::make_unique<HospedeEmissaoNFe>(envio);
        h->filialNF = 1;
        // The order matters: the XML is generated from the data set, and the short circuit skips
        // generation when the filling fails.
        if (Alimenta_DataSet(*h, false) != kPassoOK || Gera_XML_NF(*h, false) != kPassoOK)
            return {};
        return h->quadro(EtapaNFe::GeraXML).memo;
    }
    static void bandeiras(bool existe)
    {
        if (existe) {
            QFile f(Arquivo_Bandeiras());
            // This fatal assertion leaves the helper alone; the calling test would continue
            // without the file.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[BANDEIRAS]\ncartao cre=02\n");
        } else {
            // Removing a file that does not exist just returns false, so the helper works whether
            // or not an earlier case created it.
            QFile::remove(Arquivo_Bandeiras());
        }
    }
};

// Without the file there is no card group. With it, a cash plan followed by plan 6 gets one group
// with brand 99, and the credit card plan keeps its single group with brand 02, the value written
// in the file.
TEST_F(AssinaturaNFe, GrupoDoCartaoSoNoPrimeiroPagamentoENuncaDuasVezes)
{
    const QDate hoje = plataforma::hoje();
    struct Caso {
        const char* nome;
        bool arquivo;
        QList<PlanoTeste> planos;
        int cartoes;
        QString bandeira;
    };
    for (const Caso& c :
        { Caso { "sem bandeiras.ini", false, { { 1, d("5.00"), hoje }, { 6, d("5.00"), hoje.addDays(1) } }, 0, {} },
            Caso { "dois pagamentos", true, { { 1, d("5.00"), hoje }, { 6, d("5.00"), hoje.addDays(1) } }, 1,
                QStringLiteral("99") },
            // The card plan already carries its group (with the brand the file names): nothing is added.
            Caso { "cartão de crédito", true, { { 4, d("10.00"), hoje } }, 1, QStringLiteral("02") } }) {
        SCOPED_TRACE(c.nome);
        bandeiras(c.arquivo);
        NFTeste nf;
        nf.itens = { ItemTeste {} };
        nf.planos = c.planos;
        std::unique_ptr<HospedeEmissaoNFe> h;
        EnvioNF envio;
        const QString xml = gerar(nf, h, envio);
        ASSERT_FALSE(xml.isEmpty());
        EXPECT_EQ(xml.count(QStringLiteral("<card>")), c.cartoes);
        // Without a card group there is no brand to read. The position check compares the first
        // card tag with the first closing detPag, so a group in a later payment would fail it.
        if (c.cartoes > 0) {
            EXPECT_EQ(tag(xml, QStringLiteral("tBand")), c.bandeira);
            EXPECT_EQ(tag(xml, QStringLiteral("CNPJ"), 1), QLatin1String(CertificadosTeste::kCnpj));
            // The group sits in the first payment.
            EXPECT_LT(xml.indexOf(QStringLiteral("<card>")), xml.indexOf(QStringLiteral("</detPag>")));
        }
        ASSERT_EQ(Assina_XML(*h), kPassoOK);
        EXPECT_EQ(h->quadro(EtapaNFe::Assina).rotulo, QStringLiteral("CONCLUIDO"));
        // Comparing the validator's text with an empty string, instead of testing a flag, makes a
        // failure print the schema errors.
        EXPECT_EQ(esquemas(h->quadro(EtapaNFe::Assina).memo).toStdString(), "");
    }
}

// The XML is generated first with the fixture's certificate; the expired one is put in place just
// before signing, so the failure can come from the signing step alone.
TEST_F(AssinaturaNFe, CertificadoVencidoNaoAssina)
{
    NFTeste nf;
    nf.itens = { ItemTeste {} };
    std::unique_ptr<HospedeEmissaoNFe> h;
    EnvioNF envio;
    ASSERT_FALSE(gerar(nf, h, envio).isEmpty());
    const CertificadosTeste& c = CertificadosTeste::instancia();
    auto& certificados = h->componente->Configuracoes().Certificados();
    // The certificate already loaded is dropped and the serial number emptied, which leaves the
    // PFX file as the configured source; otherwise the earlier certificate could still be used.
    h->componente->SSL().DescarregarCertificado();
    certificados.setNumeroSerie(QString());
    certificados.setArquivoPFX(c.arquivo(QStringLiteral("vencido.pfx")));
    certificados.setSenha(QLatin1String(CertificadosTeste::kSenha));
    mensagens().responder(0);
    // An empty result means failure. The user has been told through the message box, the step's
    // memo stays empty and its label is not CONCLUIDO.
    EXPECT_EQ(Assina_XML(*h), QString());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Erro de Certificado.|Verifique o vencimento")))
        << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(h->quadro(EtapaNFe::Assina).memo.isEmpty());
    EXPECT_EQ(h->quadro(EtapaNFe::Assina).rotulo, QStringLiteral("_"));

    // The cancel box: nothing signed nor validated.
    envio.cancelarTentativas = true;
    // The flag was set on the test's envio after the host was built, so this also shows that the
    // host works on that same object and not on a copy. Signing and validation each return their
    // own text.
    EXPECT_EQ(Assina_XML(*h), QStringLiteral("Cancelado pelo usuário, ao tentar assinar o XML da NF."));
    EXPECT_EQ(Valida_Lote_ParaEnvio(*h),
        QStringLiteral("Cancelado pelo usuário, ao tentar validar lote para envio - MSG-21102015210801"));
}

// Two message formats must yield the same field name, with the namespace in braces stripped from
// it. After that, the explainers must choose the right notice for a schema error, a SOAP failure,
// a lost connection and an access violation.
TEST_F(AssinaturaNFe, ErroDeEsquemaNomeiaCampoEValorEConexaoApontaOServidor)
{
    const QString ns = QStringLiteral("{http://www.portalfiscal.inf.br/nfe}");
    const QString mensagem = QStringLiteral("Erro na validacao do elemento ") + ns
        + QStringLiteral("CEP com valor '7000' nao e aceito pelo padrao [0-9]{8} do esquema");
    const CampoErroEsquema c = Campo_Erro_Esquema(mensagem);
    EXPECT_EQ(c.campo, QStringLiteral("CEP"));
    // In this format the value is not cut at its closing quote: the quote turns into a blank,
    // hence two blanks after 7000, and the rest of the sentence follows. The other format gives
    // exactly 7000.
    EXPECT_TRUE(c.valor.startsWith(QStringLiteral("7000  nao e aceito"))) << c.valor.toStdString();
    // What our validator says names them too.
    const CampoErroEsquema nosso = Campo_Erro_Esquema(QStringLiteral("Element '") + ns
        + QStringLiteral("CEP': [facet 'pattern'] The value '7000' is not accepted by the pattern '[0-9]{8}'."));
    EXPECT_EQ(nosso.campo, QStringLiteral("CEP"));
    EXPECT_EQ(nosso.valor, QStringLiteral("7000"));

    EnvioNF envio;
    HospedeEmissaoNFe h(envio);
    // One answer for each of the three calls that show a notice.
    mensagens().responder({ 0, 0, 0 });
    EXPECT_EQ(Trata_Erro_Validacao(h, mensagem), QString());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("-Campo da NF a ser corrigido: | \"CEP\"")));
    EXPECT_EQ(Trata_Erro_Validacao(h, QStringLiteral("Falha na SoapAction do servico")), QString());
    EXPECT_EQ(Trata_Erro_Envio(h, QStringLiteral("Erro: NÃO CONECTADO à internet")), QString());
    // Counted before the access violation call, which has no answer queued and reports through its
    // return value ERRO_AV.
    EXPECT_EQ(mensagens().registros().size(), 3);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("SERVIDOR DA SEFAZ FORA DO AR")));
    EXPECT_EQ(Trata_Erro_Envio(h, QStringLiteral("Access violation at address 0")), QStringLiteral("ERRO_AV"));
}

// The first host runs the steps by hand and finds the mirror file on disk; the second runs the
// whole routine, after which the file must be gone.
TEST_F(AssinaturaNFe, EspelhoDeixaOArquivoQueORoteiroLeEApaga)
{
    NFTeste nf;
    nf.itens = { ItemTeste {} };
    gravar(nf);
    EnvioNF envio;
    envio.chaveTabela = QString::number(nf.chave);
    HospedeEmissaoNFe h(envio);
    h.filialNF = 1;
    ASSERT_EQ(Alimenta_DataSet(h, false), kPassoOK);
    // The second argument is true here, unlike in gerar, and the mirror file is expected after
    // this call.
    ASSERT_EQ(Gera_XML_NF(h, true), kPassoOK);
    const QString arquivo = Arquivo_Espelho_NF(h);
    // The name is built from the cNF of the first document, so the component must be filled before
    // the path can be compared.
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("Espelho_Temp_")
        + QString::number(h.componente->NotasFiscais()[0].NFe.Ide.cNF) + QStringLiteral(".xml")));
    EXPECT_TRUE(QFile::exists(arquivo));

    EnvioNF outro;
    outro.chaveTabela = QString::number(nf.chave);
    HospedeEmissaoNFe espelho(outro);
    espelho.filialNF = 1;
    ASSERT_TRUE(Gera_Espelho_NF(espelho));
    // The document is still on the component after the routine, so the absence of the file is
    // checked against the path for that document.
    EXPECT_EQ(espelho.componente->NotasFiscais().Count(), 1);
    EXPECT_FALSE(QFile::exists(Arquivo_Espelho_NF(espelho)));
}

} // namespace
} // namespace pellurix::nfe::teste
