/*
 * Builds the setting in which a test can issue an NFC-e from start to finish: a SEFAZ double, a
 * configured branch and an order complete enough for a note. SetUp writes the settings, then
 * replaces the hooks for layout, connection check and pause, so prints and waits land in the
 * static lists vias and pausas instead of happening. TearDown fails the test on errors the double
 * collected and empties the hooks again. The remaining methods prepare orders and read back what
 * the emission stored.
 */
#include "EmissaoTeste.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/printing/DANFCEClass.h"
#include "nfce/FluxoNFCe.h"
#include "nfce/InstalacaoNFCe.h"
#include "nfce/PassosEnvioNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "testsupport/sefaz/InstalacaoSefazTeste.h"

#include <QDir>
#include <QFile>

namespace pellurix::teste {

// Static because the print class and the pause hook reach these lists without a fixture object;
// they outlive each test, so SetUp has to empty them.
QList<bool> EmissaoTeste::vias;
QList<int> EmissaoTeste::pausas;

namespace {

using dfe::teste::CertificadosTeste;

// The roll layout, noting which copy each print was instead of drawing it.
class BobinaRegistrada : public dfe::printing::TDfxNFeDANFCEClass {
public:
    // The note passed in is ignored: what is kept is the value ViaConsumidor has at the moment of
    // the call.
    void ImprimirDANFE(const dfe::nfe::TNFe* = nullptr) override { EmissaoTeste::vias << ViaConsumidor; }
};

} // namespace

void EmissaoTeste::SetUp()
{
    NFCeTeste::SetUp();
    // A fatal failure or a skip in the base SetUp ends only that call, so it is checked here
    // before going on.
    if (HasFatalFailure() || IsSkipped())
        return;
    if (dfe::teste::pastaEsquemas().isEmpty())
        GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    QString erro;
    sefaz = pellurix::teste::iniciarSefazTeste(pasta(QStringLiteral("servicos.ini")), erro);
    ASSERT_TRUE(sefaz) << erro.toStdString();
    ASSERT_EQ(pellurix::teste::instalarEsquemasECertificado().toStdString(), "");
    config("Nota_Fiscal_Eletronica_Senha_Certificado", QLatin1String(CertificadosTeste::kSenha));
    config("NOTA_FISCAL_ELETRONICA_AMBIENTE", QStringLiteral("2"));
    config("Nota_Fiscal_Eletronica_FormaEmissao", QStringLiteral("Normal on-line"));
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_LAYOUT_RTM", QStringLiteral("BOBINA_80_MM"));
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_TIPO_SINCRONIA", QStringLiteral("SINCRONO"));
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA", QStringLiteral("N"));
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA", QStringLiteral("1"));
    // The first note takes 1500 and the next 1501, numbers the flow tests compare literally.
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL", QStringLiteral("1500"));
    // In seconds: the 5 set here reaches pausas as 5000.
    config("NOTA_FISCAL_CONSUMIDOR_TEMPO_TENTATIVA_ENVIO", QStringLiteral("5"));
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_PREVER_DANFCE", QStringLiteral("N"));
    const QString csc = Arquivo_CSC_Filial(QStringLiteral("1"));
    Grava_Config_Ini(csc, QStringLiteral("DANFCE"), QStringLiteral("IdTokenNFCe"), QStringLiteral("000001"));
    // The flow test appends this same token to the first four QR code parameters to recompute the
    // hash, so the two must change together.
    Grava_Config_Ini(
        csc, QStringLiteral("DANFCE"), QStringLiteral("TokenNFCe"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    // Whatever layout is asked for, the recording one is returned.
    definirFabricaDANFE([](LayoutDANFE) -> std::unique_ptr<dfe::printing::TDfxDFeDANFeReport> {
        return std::make_unique<BobinaRegistrada>();
    });
    definirVerificaConexaoNFCe([](dfe::nfe::TDfxNFe&) { return true; });
    vias.clear();
    pausas.clear();
    definirPausaNFCe([](int ms, const std::function<bool()>&) { pausas << ms; });
    // The consumer in the issuer's state, identified; the item with its NCM and CFOP.
    prepararPedido(pedido);
    pastasFiscais().sPastaNFCeLog20 = sessao().sPastaSistema + QStringLiteral("NFCe\\Log20");
    pastasFiscais().sPastaXmlNFCe = pastasFiscais().sPastaNFCeLog20 + QStringLiteral("\\XmlDestinatario_Filial01");
    Instala_Emissao_NFCe();
}

void EmissaoTeste::TearDown()
{
    // GoogleTest runs TearDown even when SetUp skipped or failed, and then the double may not have
    // been started.
    if (sefaz) {
        EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "");
    }
    definirPausaNFCe({});
    definirVerificaConexaoNFCe(nullptr);
    // A test may install a contingency of its own; left in place, it would reach the next test.
    definirContingenciaNFCe(nullptr);
    definirFabricaDANFE({});
    definirAmbienteWebServicesNFe({});
    NFCeTeste::TearDown();
}

// A failed ASSERT leaves only this function, so the caller carries on with the failure recorded.
void EmissaoTeste::prepararPedido(int chave)
{
    // Saving an order writes its client back: the consumer is made one of the issuer's state again.
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("UPDATE CLIENTES SET ESTADO = 'SP' WHERE CODIGO_CLIENTE = 2"), QStringLiteral("teste")));
    ASSERT_TRUE(
        Executa_SQL_Transacao(QStringLiteral("UPDATE VEN_ORCA SET CLIENTE = 'MARIA DA SILVA', CGC_CPF = "
                                             "'529.982.247-25', ENDERECO = 'RUA A', NUMERO_ENDE = '10', BAIRRO = "
                                             "'CENTRO', CIDADE = 'SAO PAULO', CODIGO_CIDADE = '3550308', ESTADO = "
                                             "'SP', CEP = '01002-000' WHERE CHAVE_TABELA = %1")
                                  .arg(chave),
            QStringLiteral("teste")));
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE VEN_ITENS SET NCM = '48202000', CFOP_ITENS = '5.102', "
                                                     "CSOSN = '102' WHERE CHAVE_TABELA = %1")
                                          .arg(chave),
        QStringLiteral("teste")));
}

int EmissaoTeste::novoPedido()
{
    const ResultadoGravacaoPedido r = GravarPed(vendaExemplo(plataforma::hoje(), 1));
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(r.gravado());
    prepararPedido(r.chave);
    return r.chave;
}

int EmissaoTeste::ultimaNFC() const
{
    // The highest key counts as the latest document; with no NFC document MAX is NULL and the
    // result is 0.
    return valor(QStringLiteral("SELECT MAX(CHAVE_TABELA) FROM VEN_BASIC WHERE TIPO_DOC = 'NFC'")).toInt();
}

QString EmissaoTeste::valor(const QString& sql, const QVariantList& valores) const
{
    // Trimming drops the padding of fixed-width columns, so tests can compare exact strings.
    return Consulta_Valor_SQL(sql, valores).toString().trimmed();
}

QString EmissaoTeste::arquivoXml(const QString& chaveAcesso) const
{
    // The folders are set with backslashes, hence the conversion to a local path before a test
    // opens the file.
    return plataforma::caminhoLocal(
        Pasta_XML_Filial(pastasFiscais().sPastaNFCeLog20, 1) + chaveAcesso + QStringLiteral("-nfce.xml"));
}

} // namespace pellurix::teste
