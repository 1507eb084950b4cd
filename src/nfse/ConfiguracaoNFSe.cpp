/*
 * Prepares an NFS-e component to work for one branch and builds the DANFS-e printer that goes with
 * it. Configura_Componente drives the rest: it settles the branch, checks UF and environment,
 * picks the certificate, then fills the general, web service and file settings from the branch's
 * configuration. A wrong UF or environment ends in an exception before the component is changed.
 * The printer factory and the services file are process-wide values, registered through the two
 * definir functions and read under one mutex, so they affect only components configured
 * afterwards.
 */
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/componente/ConfiguracaoDFe.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/printing/DANFSeClass.h"
#include "nfse/NFSe.h"
#include "nfse/TextosNFSe.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <QFileInfo>
#include <mutex>

namespace pellurix::nfse {

using namespace dfe;
using namespace dfe::nfse;

namespace {

// Guards the two globals below. Readers copy the value and release the lock before using it, so a
// factory runs unlocked and may itself call the definir functions without a deadlock.
std::mutex g_travaConfiguracaoNFSe;
FabricaDANFSe g_fabricaDANFSe;
QString g_arquivoServicosNFSe;

// Brasília's tax authority: the municipality the platform serves.
const QString kCnpjPrefeituraDF = QStringLiteral("00.394.601/0001-26");
const QString kSiteFazendaDF = QStringLiteral("www.economia.df.gov.br");
// The footer prints it after "Desenvolvido por".
const QString kCreditoSistema = QStringLiteral("Pellurix Sistemas");

// Callers append folder names directly to this path, so the session's folder must already end with
// a separator.
QString pastaDoPrograma()
{
    return sessao().sPastaSistema;
}

// Every file of the branch's NFS-e lives here, created with its parents when missing.
QString pastaNFSeFilial(const QString& filial)
{
    // The branch is padded to two digits here: branch 1 uses XmlDestinatario_Filial01. The logo in
    // criarDANFSe takes the number without leading zeros, so the two names must not be built from
    // one shared text.
    const QString pasta = pastaDoPrograma() + QStringLiteral("NFSe\\Log20\\XmlDestinatario_Filial")
        + Completa_Zeros_Esquerda(filial, 2);
    plataforma::criarPastas(pasta);
    return plataforma::caminhoLocal(pasta) + QLatin1Char('/');
}

// The branch's own settings, as the component reads them.
QString configFilial(const char* chave, const QString& filial)
{
    return Le_Config_Filial(QStringLiteral("TXT"), QString::fromLatin1(chave), filial);
}

void configurarGeral(TDfxNFSeX& componente, bool salvar, const QString& filial)
{
    // The component holds two sets of settings, the general DFe one and the NFS-e one. Options
    // present in both, such as RetirarAcentos, are set in each so that they agree.
    TConfiguracoes& dfe = componente.ConfiguracoesDFe();
    dfe.Geral().Salvar = salvar;
    dfe.Geral().ExibirErroSchema = true;
    dfe.Geral().RetirarAcentos = true;
    dfe.Geral().FormaEmissao = TdfxTipoEmissao::teNormal;
    TGeralConfNFSe& geral = componente.Configuracoes().Geral;
    geral.RetirarAcentos = true;
    geral.ConsultaLoteAposEnvio = false;
    geral.ConsultaAposCancelar = false;
    geral.MontarPathSchema = true;
    geral.CNPJPrefeitura = kCnpjPrefeituraDF;
    geral.Provedor = proISSNet;
    geral.Versao = ve204;
    geral.Emitente.CNPJ = configFilial("EMPRESA-CGC", filial);
    geral.Emitente.InscMun = configFilial("EMPRESA-INSC_MUNICIPAL", filial);
    geral.Emitente.RazSocial = configFilial("Empresa-Nome", filial);
    // The issuer block of the DANFS-e falls back on these when the municipality's answer carries no address.
    const auto opcional = [&filial](const char* chave) {
        return Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), filial, false).trimmed();
    };
    TDadosEmitente& dados = geral.Emitente.DadosEmitente;
    dados.NomeFantasia = opcional("EMPRESA-NOME_FANTASIA");
    dados.InscricaoEstadual = opcional("EMPRESA-INSC_ESTADUAL");
    dados.Endereco = opcional("EMPRESA-ENDERECO");
    dados.Numero = opcional("EMPRESA-NUMERO");
    dados.Complemento = opcional("EMPRESA-COMPLEMENTO");
    dados.Bairro = opcional("EMPRESA-BAIRRO");
    dados.CEP = Remove_Pontuacao(opcional("EMPRESA-CEP"));
    dados.Municipio = opcional("EMPRESA-CIDADE");
    dados.UF = opcional("EMPRESA-UF");
    dados.CodigoMunicipio = opcional("EMPRESA-CIDADE-CODIGO");
    dados.Telefone = Remove_Pontuacao(opcional("EMPRESA-TELEFONE1"));
    // ISSNet authenticates by the certificate alone.
    geral.Emitente.WSUser.clear();
    // Emptied rather than left alone, because a component configured earlier could still carry
    // credentials.
    geral.Emitente.WSSenha.clear();
    geral.Emitente.WSFraseSecr.clear();
    geral.Emitente.WSChaveAcesso.clear();
    geral.Emitente.WSChaveAutoriz.clear();
}

void configurarWebServices(
    TDfxNFSeX& componente, AmbienteNFSe ambiente, const QString& uf, std::optional<int> timeOutSegundos)
{
    TWebServicesConf& ws = componente.ConfiguracoesDFe().WebServices();
    const bool producao = ambiente == AmbienteNFSe::Producao;
    ws.Ambiente = producao ? TdfxTipoAmbiente::taProducao : TdfxTipoAmbiente::taHomologacao;
    // The environment is written in two forms that must agree. This code is 1 for production and 2
    // for homologation, unlike the stored NFSE_AMBIENTE, where they are 0 and 1.
    componente.Configuracoes().WebServices.AmbienteCodigo = producao ? 1 : 2;
    ws.Visualizar = false;
    // Web service saving stays on whatever the caller passes as salvar, which governs only the
    // general and file settings.
    ws.Salvar = true;
    componente.Configuracoes().WebServices.Salvar = true;
    ws.setUF(uf);
    ws.AjustaAguardaConsultaRet = false;
    ws.AguardarConsultaRet = 0;
    // Five attempts with an interval of 0: retries are not spaced out, so a longer total wait has
    // to come from the timeout.
    ws.setTentativas(5);
    ws.setIntervaloTentativas(0);
    // The caller gives seconds and the component takes milliseconds: 60 becomes 60000. Without a
    // value it is 30000, while an explicit 0 is passed on as 0.
    ws.setTimeOut(timeOutSegundos ? *timeOutSegundos * 1000 : 30000);
    ws.setProxyHost({});
    ws.setProxyPort({});
    ws.setProxyUser({});
    ws.setProxyPass({});
    // Older protocol names stay stored as chosen, but no exchange goes below TLS 1.2; an unknown name
    // leaves the component's default.
    const QString tipoSSL
        = Le_Config_Ini(Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"), QStringLiteral("SSLTYPE"));
    if (TConfigNFE_DFX::TipoSSL(tipoSSL))
        ws.setSSLType(TConfigNFE_DFX::TipoSSLEfetivo(tipoSSL));
    // The CA file goes both to the certificate settings and to the SSL object. When no file is
    // found, both keep what they had.
    const QString arquivoCAs = Arquivo_CAs_Fiscal();
    if (!arquivoCAs.isEmpty()) {
        componente.ConfiguracoesDFe().Certificados().setArquivoCAs(arquivoCAs);
        componente.SSL().ArquivoCAs = arquivoCAs;
    }
}

void configurarArquivos(TDfxNFSeX& componente, bool salvar, const QString& pasta)
{
    // All the NFS-e folders point to the branch's single folder, and the separations by month,
    // CNPJ and model are off. Turning one on would send files to subfolders instead of the place
    // shared by the whole branch.
    TArquivosConfNFSe& arquivos = componente.Configuracoes().Arquivos;
    arquivos.NomeLongoNFSe = true;
    arquivos.Salvar = salvar;
    arquivos.EmissaoPathNFSe = false;
    arquivos.PathSchemas = plataforma::caminhoLocal(pastaDoPrograma() + QStringLiteral("Schemas")) + QLatin1Char('/');
    arquivos.PathGer = pasta;
    arquivos.PathSalvar = pasta;
    arquivos.PathNFSe = pasta;
    arquivos.PathRPS = pasta;
    arquivos.PathCan = pasta;
    TArquivosConf& dfe = componente.ConfiguracoesDFe().Arquivos();
    dfe.Salvar = salvar;
    dfe.setSepararPorMes(false);
    dfe.AdicionarLiteral = false;
    dfe.SepararPorCNPJ = false;
    dfe.SepararPorModelo = false;
    dfe.setPathSalvar(pasta);
    dfe.setPathSchemas(arquivos.PathSchemas);
    QString servicos;
    {
        const std::lock_guard trava(g_travaConfiguracaoNFSe);
        servicos = g_arquivoServicosNFSe;
    }
    // With no services file registered the component keeps its own setting.
    if (!servicos.isEmpty())
        dfe.setIniServicos(servicos);
}

std::unique_ptr<printing::TDfxNFSeXDANFSeClass> criarDANFSe(TDfxNFSeX& componente, const QString& filial)
{
    // Returns null when no factory is registered or the factory gives nothing. The component is
    // still usable then, but callers must test the printer before printing.
    FabricaDANFSe fabrica;
    {
        const std::lock_guard trava(g_travaConfiguracaoNFSe);
        fabrica = g_fabricaDANFSe;
    }
    if (!fabrica)
        return {};
    std::unique_ptr<printing::TDfxNFSeXDANFSeClass> danfse = fabrica();
    if (!danfse)
        return {};
    const QString pasta = pastaDoPrograma();
    const QString logoPng = pasta + QStringLiteral("Dados\\logo_brasilia.png");
    // The printer receives the component's address, so the component must outlive it.
    danfse->setDfxNFSe(&componente);
    danfse->TipoDANFSE = printing::TTipoDANFSE::tpPadrao;
    // The PNG logo wins when it exists. The BMP is the fallback and its presence is not checked.
    danfse->Logo = plataforma::caminhoLocal(QFileInfo::exists(plataforma::caminhoLocal(logoPng))
            ? logoPng
            : pasta + QStringLiteral("Dados\\logo_brasilia.bmp"));
    danfse->Prefeitura
        = { QStringLiteral("Governo do Distrito Federal"), QStringLiteral("Fone: 156 - Opção 3 - ") + kSiteFazendaDF };
    danfse->PathPDF = plataforma::caminhoLocal(pasta + QStringLiteral("pdf\\"));
    // Leading zeros go but the last character stays: 01 becomes 1 and 00 becomes 0, so branch 1
    // uses Logo_NFe1.bmp.
    QString semZeros = filial.trimmed();
    while (semZeros.size() > 1 && semZeros.startsWith(QLatin1Char('0')))
        semZeros.remove(0, 1);
    danfse->Prestador.Logo
        = plataforma::caminhoLocal(pasta + QStringLiteral("Dados\\Logo_NFe") + semZeros + QStringLiteral(".bmp"));
    danfse->MargemDireita = danfse->MargemEsquerda = danfse->MargemSuperior = danfse->MargemInferior = 5;
    danfse->Sistema = kCreditoSistema;
    return danfse;
}

} // namespace

AmbienteNFSe Ambiente_NFSe(const QString& filial)
{
    // Only the exact texts 0 and 1 are accepted after trimming. A blank value or 01 raises the
    // error, since a default could send a note to an environment nobody chose.
    const QString valor
        = Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QStringLiteral("NFSE_AMBIENTE"), filial, false).trimmed();
    if (valor == QLatin1String("0"))
        return AmbienteNFSe::Producao;
    if (valor == QLatin1String("1"))
        return AmbienteNFSe::Homologacao;
    throw Erro(QStringLiteral("O ambiente da NFS-e da filial ") + filial
        + QStringLiteral(" não está configurado corretamente (NFSE_AMBIENTE = \"") + valor
        + QStringLiteral("\").|Informe 0 para Produção ou 1 para Homologação."));
}

QString Letra_Ambiente(AmbienteNFSe ambiente)
{
    return ambiente == AmbienteNFSe::Producao ? QStringLiteral("P") : QStringLiteral("H");
}

void definirFabricaDANFSe(FabricaDANFSe fabrica)
{
    const std::lock_guard trava(g_travaConfiguracaoNFSe);
    // An empty factory is accepted and makes later configurations return no printer.
    g_fabricaDANFSe = std::move(fabrica);
}

void definirArquivoServicosNFSe(const QString& arquivo)
{
    const std::lock_guard trava(g_travaConfiguracaoNFSe);
    // An empty name makes later configurations leave the services setting alone.
    g_arquivoServicosNFSe = arquivo;
}

void NFSe::Configura_Bibliotecas_SSL(TDfxNFSeX& componente)
{
    // One set of libraries serves every platform here: OpenSSL for crypto and HTTPS, libxml2 for signing.
    componente.ConfiguracoesDFe().Geral().setSSLLib(TSSLLib::libOpenSSL);
}

// The caller owns the returned printer, which may be null, and keeps ownership of the component
// and of mail. A null mail leaves the component's current one in place. Notes must be loaded after
// this call, because it empties the list.
std::unique_ptr<printing::TDfxNFSeXDANFSeClass> NFSe::Configura_Componente(TDfxNFSeX& componente, TDfxMail* mail,
    const QString& cnpj, bool salvar, QString filial, std::optional<int> timeOutSegundos)
{
    // The given branch has priority; the CNPJ decides only when it is blank.
    if (filial.trimmed().isEmpty())
        filial = Filial_Do_CNPJ(cnpj);

    const QString uf = configFilial("EMPRESA-UF", filial);
    // The comparison is exact, so a blank UF is refused too. The user has already read the message
    // when AbortoSilencioso is thrown, so callers need not show another.
    if (uf != QLatin1String("DF")) {
        ExibeMsg(QStringLiteral("Prezado usuário, a NFS-e ainda não foi implementara para a UF solicitada. (UF = ") + uf
                + QStringLiteral(")"),
            QStringLiteral("UF da NFS-e"), MsgErro);
        throw AbortoSilencioso();
    }
    // Read before the first change to the component, so that an invalid environment does not leave
    // it half configured.
    const AmbienteNFSe ambiente = Ambiente_NFSe(filial);

    // Certificate: the store is the certificate folder; the file found is what the next signing loads.
    TCertificadosConf& certificados = componente.ConfiguracoesDFe().Certificados();
    // Cleared first so that a branch without a certificate does not sign with the one left by an
    // earlier configuration. The three fields are filled again only when a serial number was
    // found.
    certificados.setArquivoPFX({});
    certificados.setSenha({});
    certificados.setNumeroSerie({});
    const CertificadoFilial escolhido = Certificado_Filial(somenteDigitosNFSe(cnpj), filial);
    if (!escolhido.certificado.numeroSerie.isEmpty()) {
        certificados.setNumeroSerie(escolhido.certificado.numeroSerie);
        certificados.setArquivoPFX(escolhido.certificado.arquivo);
        certificados.setSenha(escolhido.senha);
    }
    // A certificate already loaded in memory would outlast the new settings, so it is dropped
    // after they are in place.
    componente.SSL().DescarregarCertificado();

    Configura_Bibliotecas_SSL(componente);
    configurarGeral(componente, salvar, filial);
    configurarWebServices(componente, ambiente, uf, timeOutSegundos);
    configurarArquivos(componente, salvar, pastaNFSeFilial(filial));
    std::unique_ptr<printing::TDfxNFSeXDANFSeClass> danfse = criarDANFSe(componente, filial);
    if (mail)
        componente.MAIL = mail;
    // A code that is not numeric leaves the component without a provider: every operation then says so.
    componente.SetCodigoMunicipio(configFilial("Empresa-Cidade-Codigo", filial).trimmed().toInt());
    // Notes from an earlier operation would otherwise be mixed with those of the next one.
    componente.Notas().Clear();
    return danfse;
}

QString NFSe::Retorna_Certificado_CNPJ(const QString& cnpj)
{
    const QString digitos = somenteDigitosNFSe(cnpj);
    // Punctuation is removed before the length is tested, so a formatted CNPJ passes with its 14
    // digits, while a CPF with 11 returns an empty text without a search.
    if (digitos.size() != 14)
        return {};
    QString numeroSerie;
    return TConfigNFE_DFX::BuscaNumSerieCertificado(digitos, numeroSerie);
}

} // namespace pellurix::nfse
