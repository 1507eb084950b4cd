#include "nfce/tests/SefazNFCe.h"

#include "../../dfe/nfe/tests/CatalogoNFe.h"
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QDir>
#include <QFile>

namespace pellurix::teste {

using dfe::teste::CertificadosTeste;

void SefazNFCe::SetUp()
{
    BancoTeste::SetUp();
    if (HasFatalFailure())
        return;
    if (dfe::teste::pastaEsquemas().isEmpty())
        GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    const CertificadosTeste& c = CertificadosTeste::instancia();
    sefaz = std::make_unique<SefazTeste>(c.arquivo(QStringLiteral("servidor.pem")),
        c.arquivo(QStringLiteral("servidor.key")), c.arquivo(QStringLiteral("ca.pem")), dfe::teste::pastaEsquemas());
    QFile tabela(pasta(QStringLiteral("servicos.ini")));
    ASSERT_TRUE(tabela.open(QIODevice::WriteOnly));
    tabela.write(sefaz->tabelaServicos());
    tabela.close();
    definirAmbienteWebServicesNFe({ tabela.fileName(), c.arquivo(QStringLiteral("ca.pem")) });
    ASSERT_TRUE(QFile::link(QDir(dfe::teste::pastaEsquemas()).filePath(QStringLiteral("PL_009_V4")),
        plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Schemas"))));
    QDir().mkpath(Pasta_Certificados());
    ASSERT_TRUE(QFile::copy(
        c.arquivo(QStringLiteral("empresa.pfx")), QDir(Pasta_Certificados()).filePath(QStringLiteral("empresa.pfx"))));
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
    const QString csc = Arquivo_CSC_Filial(QStringLiteral("1"));
    Grava_Config_Ini(csc, QStringLiteral("DANFCE"), QStringLiteral("IdTokenNFCe"), QStringLiteral("000001"));
    Grava_Config_Ini(
        csc, QStringLiteral("DANFCE"), QStringLiteral("TokenNFCe"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    plataforma::criarPastas(sessao().sPastaSistema + QStringLiteral("NFCe\\Log20\\XmlDestinatario_Filial01"));
}

void SefazNFCe::TearDown()
{
    if (sefaz) {
        EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "");
    }
    definirAmbienteWebServicesNFe({});
    BancoTeste::TearDown();
}

void SefazNFCe::config(const QString& chave, const QString& valor, const QString& filial)
{
    ASSERT_TRUE(ConfigGrava_Filial(chave, valor, QString(), filial));
}

NFCeAutorizada SefazNFCe::autorizar(int numero)
{
    dfe::nfe::TDfxNFe nfe;
    nfe.InicializarNFe();
    TConfigNFE_DFX::ConfiguraSSL_WinCrypt(nfe);
    TConfigNFE_DFX::ConfiguraComponenteNFe(nfe, nullptr, QStringLiteral("Normal"), QStringLiteral("WINCRYPT"),
        QStringLiteral("65"), QLatin1String(CertificadosTeste::kCnpj), false, QString());
    nfe.Espera().dormir = [](int) {};
    auto modelo = dfe::nfe::teste::catalogo()[0].montar();
    dfe::nfe::NotaFiscal& n = nfe.NotasFiscais().Add();
    n.LerXML(dfe::nfe::teste::escrever(*modelo).xml);
    n.NFe.Ide.nNF = numero;
    EXPECT_TRUE(nfe.Enviar(numero, false, true));
    EXPECT_EQ(n.cStat(), 100);
    NFCeAutorizada a;
    a.xml = n.XMLOriginal;
    a.chave = a.xml.mid(a.xml.indexOf(QStringLiteral("Id=\"NFe")) + 7, 44);
    a.protocolo = a.xml.mid(a.xml.indexOf(QStringLiteral("<nProt>")) + 7, 15);
    return a;
}

void SefazNFCe::pedidoComNFC(int chavePedido, int chaveNFC, int numero, const QString& statusNF,
    const QString& chaveNFe, const QString& protocolo, int filial)
{
    const QString nrPedido = QStringLiteral("PED%1-%2").arg(filial, 2, 10, QLatin1Char('0')).arg(chavePedido);
    const QString vinculo = QStringLiteral("NFC%1-%2").arg(filial, 2, 10, QLatin1Char('0')).arg(numero);
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_PED_ORC_OS, DATA_EMISSAO, "
                       "VINCULO_DOC, VINCULO_TIPO_DOC, STATUS, VR_TOTAL_LIQUIDO) VALUES (%1, 'PED', %2, '%3', "
                       "CURRENT_DATE, '%4', 'NFC', 'A', 10)")
            .arg(chavePedido)
            .arg(filial)
            .arg(nrPedido, vinculo),
        QStringLiteral("teste")));
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_PED_ORC_OS, NR_NF, SERIE_NF, "
                       "DATA_EMISSAO, ORIGEM_DOC, ORIGEM_TIPO_DOC, VINCULO_DOC, VINCULO_TIPO_DOC, STATUS, "
                       "VR_TOTAL_LIQUIDO) VALUES (%1, 'NFC', %2, '%3-%1', %4, 1, CURRENT_DATE, '%5', 'PED', '%3', "
                       "'NFC', 'Q', 10)")
            .arg(chaveNFC)
            .arg(filial)
            .arg(vinculo)
            .arg(numero)
            .arg(nrPedido),
        QStringLiteral("teste")));
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, CHAVE_NFE, "
                                                     "NR_RECIBO_NF, NFE_ENVIADA, TP_EMISS) VALUES (%1, %2, %3, %4, "
                                                     "'S', 1)")
                                          .arg(chaveNFC)
                                          .arg(statusNF.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + statusNF + QLatin1Char('\''))
                                          .arg(chaveNFe.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + chaveNFe + QLatin1Char('\''))
                                          .arg(protocolo.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + protocolo + QLatin1Char('\'')),
        QStringLiteral("teste")));
}

QString SefazNFCe::pastaNFCe(int filial) const
{
    return plataforma::caminhoLocal(
        sessao().sPastaSistema + QStringLiteral("NFCe\\Log20\\XmlDestinatario_Filial%1").arg(filial, 2, 10, QLatin1Char('0')));
}

QString SefazNFCe::valor(const QString& sql, const QVariantList& valores)
{
    return Consulta_Valor_SQL(sql, valores).toString().trimmed();
}

} // namespace pellurix::teste
