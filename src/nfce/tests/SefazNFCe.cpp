/*
 * Implements a fixture that prepares a branch 1 installation in the test database, starts the
 * tax-authority double and creates the notes and orders that tests act on. SetUp must finish
 * before any helper is used, because autorizar sends to the double with the certificate and
 * settings stored there. Database rows come either from pedidoComNFC, which inserts a bare order,
 * or from gravarPedido followed by nfcDoPedido, which attaches a document to an order saved by the
 * real code. Session folders and the web service environment are held outside the fixture, so they
 * outlive a single helper call.
 */
#include "nfce/tests/SefazNFCe.h"

#include "../../dfe/nfe/tests/CatalogoNFe.h"
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "testsupport/sefaz/InstalacaoSefazTeste.h"

#include <QDir>
#include <QFile>

namespace pellurix::teste {

using dfe::teste::CertificadosTeste;

void SefazNFCe::SetUp()
{
    // The base goes first because the steps below need its database and session. A fatal assertion
    // there only leaves the base's own SetUp, hence the check that follows.
    BancoTeste::SetUp();
    if (HasFatalFailure())
        return;
    // Without the official schemas the test is skipped before the double is started, so sefaz
    // stays null on this path.
    if (dfe::teste::pastaEsquemas().isEmpty())
        GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    QString erro;
    sefaz = iniciarSefazTeste(pasta(QStringLiteral("servicos.ini")), erro);
    ASSERT_TRUE(sefaz) << erro.toStdString();
    // The installer returns an empty text on success; comparing texts rather than testing a flag
    // puts its error message into the failure output.
    ASSERT_EQ(instalarEsquemasECertificado().toStdString(), "");
    pastasFiscais().sPastaNFCeLog20 = sessao().sPastaSistema + QStringLiteral("NFCe\\Log20");
    pastasFiscais().sPastaNFeLog20 = sessao().sPastaSistema + QStringLiteral("NFe\\Log20");
    config(QStringLiteral("Nota_Fiscal_Eletronica_Senha_Certificado"), QLatin1String(CertificadosTeste::kSenha));
    config(QStringLiteral("EMPRESA-CGC"), QStringLiteral("11.222.333/0001-81"));
    config(QStringLiteral("EMPRESA-UF"), QStringLiteral("SP"));
    config(QStringLiteral("NOTA_FISCAL_ELETRONICA_AMBIENTE"), QStringLiteral("1"));
    config(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_AMBIENTE"), QStringLiteral("1"));
    config(QStringLiteral("Nota_Fiscal_Eletronica_FormaEmissao"), QStringLiteral("Normal on-line"));
    config(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_LAYOUT_RTM"), QStringLiteral("BOBINA_80_MM"));
    config(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_SERIENF"), QStringLiteral("1"));
    // The CSC identifier and token, which the NFC-e QR code needs, are read from the branch's own
    // ini file and not from the settings table written above.
    const QString csc = Arquivo_CSC_Filial(QStringLiteral("1"));
    Grava_Config_Ini(csc, QStringLiteral("DANFCE"), QStringLiteral("IdTokenNFCe"), QStringLiteral("000001"));
    Grava_Config_Ini(
        csc, QStringLiteral("DANFCE"), QStringLiteral("TokenNFCe"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    // This is the folder pastaNFCe(1) names. SetUp creates it for branch 1 only, so a test on
    // another branch has to provide its own.
    plataforma::criarPastas(sessao().sPastaSistema + QStringLiteral("NFCe\\Log20\\XmlDestinatario_Filial01"));
}

void SefazNFCe::TearDown()
{
    // TearDown also runs after a skip or a failed SetUp, when there is no double to ask. Otherwise
    // whatever the double recorded as an error fails the test, even if the test's own expectations
    // passed.
    if (sefaz) {
        EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "");
    }
    definirAmbienteWebServicesNFe({});
    BancoTeste::TearDown();
}

void SefazNFCe::config(const QString& chave, const QString& valor, const QString& filial)
{
    // The assertion returns from this helper only; the caller goes on after a failed write unless
    // it checks HasFatalFailure itself.
    ASSERT_TRUE(ConfigGrava_Filial(chave, valor, QString(), filial));
}

NFCeAutorizada SefazNFCe::autorizar(int numero)
{
    dfe::nfe::TDfxNFe nfe;
    nfe.InicializarNFe();
    TConfigNFE_DFX::ConfiguraSSL_WinCrypt(nfe);
    TConfigNFE_DFX::ConfiguraComponenteNFe(nfe, nullptr, QStringLiteral("Normal"), QStringLiteral("WINCRYPT"),
        QStringLiteral("65"), QLatin1String(CertificadosTeste::kCnpj), false, QString());
    // Replaces the component's pauses with nothing, so waiting costs the test no time.
    nfe.Espera().dormir = [](int) {};
    auto modelo = dfe::nfe::teste::catalogo()[0].montar();
    dfe::nfe::NotaFiscal& n = nfe.NotasFiscais().Add();
    n.LerXML(dfe::nfe::teste::escrever(*modelo).xml);
    // The number and the emission time are set after LerXML, since loading the catalogue model
    // would overwrite them.
    n.NFe.Ide.nNF = numero;
    dfe::nfe::teste::emitidaAgora(n.NFe);
    // EXPECT is used because ASSERT cannot return from a function with a result, so a refused note
    // is reported and the code below still runs.
    EXPECT_TRUE(nfe.Enviar(numero, false, true));
    EXPECT_EQ(n.cStat(), 100);
    NFCeAutorizada a;
    a.xml = n.XMLOriginal;
    // The mark Id="NFe is 7 characters long and the access key that follows has 44 digits. The
    // next line works alike: <nProt> is 7 characters and the protocol 15 digits. Both slices rely
    // on the authorised XML holding these marks.
    a.chave = a.xml.mid(a.xml.indexOf(QStringLiteral("Id=\"NFe")) + 7, 44);
    a.protocolo = a.xml.mid(a.xml.indexOf(QStringLiteral("<nProt>")) + 7, 15);
    return a;
}

void SefazNFCe::pedidoComNFC(int chavePedido, int chaveNFC, int numero, const QString& statusNF,
    const QString& chaveNFe, const QString& protocolo, int filial)
{
    // The branch is padded to two digits: branch 1 and key 700 give PED01-700.
    const QString nrPedido = QStringLiteral("PED%1-%2").arg(filial, 2, 10, QLatin1Char('0')).arg(chavePedido);
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_PED_ORC_OS, DATA_EMISSAO, STATUS, "
                       "VR_TOTAL_LIQUIDO) VALUES (%1, 'PED', %2, '%3', CURRENT_DATE, 'A', 10)")
            .arg(chavePedido)
            .arg(filial)
            .arg(nrPedido),
        QStringLiteral("teste")));
    // The order must already be stored, because nfcDoPedido reads its number and client back from
    // the row.
    nfcDoPedido(chavePedido, chaveNFC, numero, statusNF, chaveNFe, protocolo, filial);
}

int SefazNFCe::gravarPedido(QString* numero)
{
    // Client 2 serves as the sign that the sale's base data is present, so a second order in the
    // same test does not prepare it again. The count is compared as text because valor returns
    // text.
    if (valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO_CLIENTE = 2")) == QLatin1String("0"))
        teste::prepararBancoVenda();
    const ResultadoGravacaoPedido r = GravarPed(teste::vendaExemplo(plataforma::hoje()));
    EXPECT_TRUE(r.gravado());
    if (numero)
        *numero = valor(QStringLiteral("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { r.chave });
    return r.chave;
}

void SefazNFCe::nfcDoPedido(int chavePedido, int chaveNFC, int numero, const QString& statusNF, const QString& chaveNFe,
    const QString& protocolo, int filial)
{
    const QString nrPedido
        = valor(QStringLiteral("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chavePedido });
    // The link text has no document key: branch 1 and number 1500 give NFC01-1500. The order and
    // the document both store it, while the document's own number adds its key, such as
    // NFC01-1500-900.
    const QString vinculo = QStringLiteral("NFC%1-%2").arg(filial, 2, 10, QLatin1Char('0')).arg(numero);
    // An empty argument becomes an invalid QVariant, which is bound as NULL, so a note without
    // status, key or protocol has no value there instead of an empty text.
    const auto texto = [](const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); };
    try {
        // The three writes share one unit and are committed together at the end, so the order's
        // link is not committed without the document it names.
        UnidadeDeTrabalho u;
        RodaSqlGenerico(QStringLiteral("UPDATE VEN_BASIC SET VINCULO_DOC = ?, VINCULO_TIPO_DOC = 'NFC' WHERE "
                                       "CHAVE_TABELA = ?"),
            u, { vinculo, chavePedido });
        RodaSqlGenerico(
            QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_PED_ORC_OS, NR_NF, "
                           "SERIE_NF, DATA_EMISSAO, ORIGEM_DOC, ORIGEM_TIPO_DOC, VINCULO_DOC, "
                           "VINCULO_TIPO_DOC, STATUS, VR_TOTAL_LIQUIDO, CODIGO_CLIENTE) VALUES (?, 'NFC', ?, "
                           "?, ?, 1, CURRENT_DATE, ?, 'PED', ?, 'NFC', 'Q', 10, (SELECT CODIGO_CLIENTE FROM "
                           "VEN_BASIC WHERE CHAVE_TABELA = ?))"),
            u,
            { chaveNFC, filial, vinculo + QLatin1Char('-') + QString::number(chaveNFC), numero, nrPedido, vinculo,
                chavePedido });
        // The row takes the document's key. It is marked as sent whatever statusNF says, so a test
        // that needs an unsent note must change the row afterwards.
        RodaSqlGenerico(QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, CHAVE_NFE, NR_RECIBO_NF, "
                                       "NFE_ENVIADA, TP_EMISS) VALUES (?, ?, ?, ?, 'S', 1)"),
            u, { chaveNFC, texto(statusNF), texto(chaveNFe), texto(protocolo) });
        u.commit();
    } catch (const std::exception& e) {
        // An exception becomes a non-fatal failure carrying its message, and the calling test
        // continues.
        ADD_FAILURE() << e.what();
    }
}

QString SefazNFCe::pastaNFCe(int filial) const
{
    return plataforma::caminhoLocal(sessao().sPastaSistema
        + QStringLiteral("NFCe\\Log20\\XmlDestinatario_Filial%1").arg(filial, 2, 10, QLatin1Char('0')));
}

QString SefazNFCe::valor(const QString& sql, const QVariantList& valores)
{
    // Trimming removes the padding of fixed-width columns, and a NULL turns into an empty text. A
    // caller therefore cannot tell NULL from blank, nor see trailing spaces, unless the SQL itself
    // makes them visible.
    return Consulta_Valor_SQL(sql, valores).toString().trimmed();
}

} // namespace pellurix::teste
