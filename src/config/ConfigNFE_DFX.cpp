/*
 * Prepares a TDfxNFe component to issue NF-e or NFC-e documents for one branch. LerParametros
 * gathers the settings from the database, the INI files and the certificate folder, and stops on a
 * set-up problem. AplicarParametros then resets the component and puts those settings in, together
 * with the report factory and the web service environment registered for the whole process. Each
 * of these registered items is guarded by a mutex and read as a copy, while the switch that
 * suppresses dialogs belongs to each thread. The mail component is set up separately, from the
 * branch's CONFIG rows.
 */
#include "config/ConfigNFE_DFX.h"

#include "config/FormaEmissaoNFe.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/seguranca/DadosCertificado.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/servicos/WebServices.h"
#include "dfe/printing/DANFCEClass.h"
#include "dfe/printing/DANFEClass.h"
#include "email/DfxMailSmtp.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "platform/Relogio.h"
#include "shared/seguranca/Cifra.h"
#include "shared/seguranca/Senhas.h"
#include "shared/texto/Texto.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <mutex>

namespace pellurix {

using namespace dfe;
using namespace dfe::nfe;

// lerCSC refuses a token equal to this one just as it refuses a blank one.
const QString TConfigNFE_DFX::kTokenInvalido = QStringLiteral("3C51E29A07BF64D8A2C9E71F0B4D6A53");

namespace {

// Guards both g_fabrica and g_ambiente. The certificate picker has a mutex of its own.
std::mutex g_trava;
FabricaDANFE g_fabrica;
AmbienteWebServicesNFe g_ambiente;
// Each thread has its own copy, which starts false, so a new worker may show boxes until it
// creates its own SemDialogos.
thread_local bool t_semDialogos = false;

// Returns a copy so that the factory runs after the lock is released. The mutex is not recursive,
// and a factory that registered another one while it was held would block itself.
FabricaDANFE fabrica()
{
    const std::lock_guard trava(g_trava);
    return g_fabrica;
}

AmbienteWebServicesNFe ambiente()
{
    const std::lock_guard trava(g_trava);
    return g_ambiente;
}

// Letters of an alphanumeric CNPJ are lost here, so the result does not identify a company.
// procurarCertificado merely tests whether it is empty.
QString digitos(const QString& texto)
{
    QString r;
    for (const QChar c : texto)
        if (c.isDigit())
            r += c;
    return r;
}

// A CNPJ as the stores compare it: without ".", "-" and "/", letters in capitals (the alphanumeric form).
QString cnpjComparavel(const QString& cnpj)
{
    // "12.abc.345/01de-35" becomes "12ABC34501DE35". Blanks inside the text are not removed, so
    // they make the comparison fail.
    QString r = cnpj.trimmed().toUpper();
    r.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
    return r;
}

QString pastaSistema()
{
    return sessao().sPastaSistema;
}

QString local(const QString& caminho)
{
    return plataforma::caminhoLocal(caminho);
}

// Tells the user of a set-up problem and stops the caller's operation; on a thread that may show no box the
// text is raised instead.
[[noreturn]] void pararConfiguracao(const QString& titulo, const QString& texto)
{
    // The "|" marks separate the lines of a message box; in an exception's text they become
    // blanks.
    if (t_semDialogos)
        throw Erro(titulo + QStringLiteral(": ") + QString(texto).replace(QLatin1Char('|'), QLatin1Char(' ')));
    ExibeMsg(texto, titulo, MsgAviso, 16);
    // The user has already read the message, so the exception carries no text. Both paths must
    // throw, because callers go on to use the values they have just checked.
    throw AbortoSilencioso();
}

QString rodapeArquivo(const QString& arquivo, const QString& rotulo)
{
    return QStringLiteral("Arquivo.........: ") + QFileInfo(arquivo).fileName() + QStringLiteral("|") + rotulo
        + arquivo;
}

// The token is held here in clear form; it is encrypted for the file alone.
struct CSC {
    QString id;
    QString token;
};

QString senhaCertificado(const QString& filial);

// The four checks of the CSC file, in order. The token is kept encrypted in the file: a plain one is
// accepted once and written back encrypted.
CSC lerCSC(const QString& filial)
{
    const QString arquivo = Arquivo_CSC_Filial(filial);
    if (!QFileInfo::exists(local(arquivo)))
        pararConfiguracao(QStringLiteral("Arquivo de Configuração não encontrado!"),
            QStringLiteral("Atenção!|Não foi encontrado o Arquivo de Configuração com o CSC para emissão da NFC-e!||")
                + rodapeArquivo(arquivo, QStringLiteral("Caminho Esperado: ")));
    const QString secao = QStringLiteral("DANFCE");
    const QString id = Le_Config_Ini(arquivo, secao, QStringLiteral("IdTokenNFCe")).trimmed();
    const QString titulo = QStringLiteral("IDToken Inválido!");
    const QString orientacao = QStringLiteral("Informe um IdToken válido no arquivo de configuração da NFC-e.|"
                                              "Essa informação deve ser obtida no site de credenciamento da SEFAZ.|");
    if (id.isEmpty())
        pararConfiguracao(titulo,
            QStringLiteral("Atenção! O \"IdToken\" não foi configurado para emissão de NFC-e!|") + orientacao
                + QStringLiteral("|") + rodapeArquivo(arquivo, QStringLiteral("Caminho Arquivo.: ")));
    bool numero = false;
    // "000001" reads as 1 and passes, while "0", "-5" and "abc" are refused. The number serves
    // this test alone: the id goes back as text, with its leading zeros.
    const qlonglong valorId = id.toLongLong(&numero);
    if (!numero || valorId <= 0)
        pararConfiguracao(titulo,
            QStringLiteral("Atenção! O \"IdToken\" não foi configurado corretamente para emissão de NFC-e!|")
                + orientacao + QStringLiteral("Ele deve ser numérico e ter um formato similar a 000001.||")
                + rodapeArquivo(arquivo, QStringLiteral("Caminho Arquivo.: ")));
    const QString armazenado = Le_Config_Ini(arquivo, secao, QStringLiteral("TokenNFCe")).trimmed();
    // A token that cannot be decrypted becomes empty text and ends in the same message as one that
    // was never set.
    const QString token = Esta_Cifrado(armazenado) ? Decifra_Segredo(armazenado).value_or(QString()).trimmed()
                                                   : armazenado;
    if (token.isEmpty() || token == TConfigNFE_DFX::kTokenInvalido)
        pararConfiguracao(titulo,
            QStringLiteral("Atenção! O \"TokenNFCe\" (CSC) não foi configurado para emissão de NFC-e!|"
                           "Informe um TokenNFCe válido no arquivo de configuração da NFC-e.|")
                + (token.isEmpty() ? QString()
                                   : QStringLiteral("Obs: o token atualmente configurado (") + token
                                  + QStringLiteral(") é inválido.|"))
                + QStringLiteral("O Token correto (CSC) deve ser obtida no site de credenciamento da SEFAZ.||")
                + rodapeArquivo(arquivo, QStringLiteral("Caminho Arquivo.: ")));
    // Reached after the checks have passed, so a refused token is left in the file as it was
    // typed. On the next reading Esta_Cifrado finds the encrypted form and nothing is written.
    if (!Esta_Cifrado(armazenado))
        Grava_Config_Ini(arquivo, secao, QStringLiteral("TokenNFCe"), Cifra_Segredo(token));
    return { id, token };
}

// The branch whose EMPRESA-CGC is this CNPJ (compared without punctuation); empty when none.
QString filialDoCnpj(const QString& cnpj)
{
    // The SQL strips the same three characters as cnpjComparavel. The two must change together, or
    // a row stored with punctuation would stop matching.
    return MostraCampo_Txt(QStringLiteral("CONFIG"), QStringLiteral("SECAO_CAMPO"), QStringLiteral("EMPRESA-CGC"),
        QStringLiteral("FILIAL"),
        Condicao(QStringLiteral(" AND UPPER(REPLACE(REPLACE(REPLACE(CONTEUDO, '.', ''), '-', ''), '/', '')) = ?"),
            { cnpjComparavel(cnpj) }));
}

QString pastaDocumentos(const QString& modelo, const QString& filial)
{
    // Creates the folder while the parameters are being read, so it exists before the component
    // saves into it. The closing slash lets a file name be appended directly.
    const QString pasta = pastaSistema() + modelo + QStringLiteral("\\Log20\\XmlDestinatario_Filial")
        + Completa_Zeros_Esquerda(filial, 2);
    plataforma::criarPastas(pasta);
    return local(pasta) + QLatin1Char('/');
}

// Documents, number voidings and events all go to the same branch folder.
void definirPastas(TConfiguracoesNFe& c, const QString& pasta)
{
    c.Arquivos().PathNFe = pasta;
    c.Arquivos().PathInu = pasta;
    c.Arquivos().PathEvento = pasta;
    c.Arquivos().setPathSalvar(pasta);
}

// Without a factory, or when it returns nothing for the layout, any earlier report is removed and
// the component has none. The back link is set before the move, because afterwards danfe no longer
// holds the object.
void vincularDANFE(TDfxNFe& componente, LayoutDANFE layout)
{
    const FabricaDANFE f = fabrica();
    std::unique_ptr<printing::TDfxDFeDANFeReport> danfe = f ? f(layout) : nullptr;
    if (!danfe) {
        componente.AssumirDANFE(nullptr);
        return;
    }
    danfe->setDfxNFe(&componente);
    componente.AssumirDANFE(std::move(danfe));
}

// The layout depends on the model and, for the NFC-e, on the roll setting. Each dynamic_cast gives
// null when no report is linked or it is of another class, and the print settings are then skipped
// while the model, CSC and folders are still set.
void prepararDANFE(TDfxNFe& componente, const ParametrosNFe& p)
{
    TConfiguracoesNFe& c = componente.Configuracoes();
    if (!p.nfce) {
        vincularDANFE(componente, LayoutDANFE::RetratoNFe);
        if (auto* danfe = dynamic_cast<printing::TDfxDFeDANFeReport*>(componente.DANFE())) {
            danfe->CasasDecimais.setvUnCom(10);
            danfe->CasasDecimais.setqCom(4);
            danfe->TipoDANFE = int(TdfxTipoImpressao::tiRetrato);
        }
        c.Geral().SetModeloDF(TdfxModeloDF::moNFe);
    } else {
        c.Geral().SetModeloDF(TdfxModeloDF::moNFCe);
        vincularDANFE(componente, p.bobina ? LayoutDANFE::BobinaNFCe : LayoutDANFE::A4NFCe);
        if (auto* danfce = dynamic_cast<printing::TDfxNFeDANFCEClass*>(componente.DANFE())) {
            if (p.bobina) {
                danfce->LarguraBobina = 280;
                danfce->MargemInferior = 0;
                danfce->MargemSuperior = 0;
                danfce->EspacoFinal = 5;
                danfce->TipoDANFE = int(TdfxTipoImpressao::tiNFCe);
                danfce->ImprimeDescAcrescItem = false;
            } else {
                danfce->TipoDANFE = int(TdfxTipoImpressao::tiRetrato);
            }
        }
        c.Geral().SetIdCSC(p.idCSC);
        c.Geral().SetCSC(p.csc);
    }
    definirPastas(c, p.pastaDocumentos);
    // Runs after either branch, since the logo and the credits line apply to the reports of both
    // models.
    if (auto* danfe = dynamic_cast<printing::TDfxDFeDANFeReport*>(componente.DANFE())) {
        danfe->Logo = p.logo;
        danfe->LinhaCreditos = p.linhaCreditos;
    }
}

// The first certificate of the store, in file-name order, still valid today and of the company (the
// first 8 characters of the CNPJ); none without a CNPJ of 14 characters.
CertificadoInstalado procurarCertificado(const QString& cnpj, const QString& senha)
{
    const QString procurado = cnpjComparavel(cnpj);
    // The second test refuses 14 characters without a single digit.
    if (procurado.size() != 14 || digitos(procurado).isEmpty())
        return {};
    const QDate hoje = plataforma::hoje();
    for (const CertificadoInstalado& c : Certificados_Instalados(senha)) {
        // Compares dates without the time, so a certificate that expires today is accepted until
        // the day ends.
        if (c.validade.date() < hoje)
            continue;
        // The first 8 characters identify the company and the next 4 the establishment, so a head
        // office certificate also serves its branches: "12ABC34501DE35" matches any CNPJ starting
        // with "12ABC345".
        if (cnpjComparavel(c.cnpj).left(8) == procurado.left(8))
            return c;
    }
    return {};
}

std::mutex g_travaSelecao;
SelecaoCertificado g_selecao;

// Without a CNPJ the user picks one of the store's certificates; none without the dialog.
CertificadoInstalado escolherCertificado(const QString& senha)
{
    // The picker is copied under the lock and called outside it, so a dialog left open does not
    // block definirSelecaoCertificado on another thread.
    SelecaoCertificado selecao;
    {
        const std::lock_guard trava(g_travaSelecao);
        selecao = g_selecao;
    }
    if (!selecao || t_semDialogos)
        return {};
    const QList<CertificadoInstalado> lista = Certificados_Instalados(senha);
    const int escolhido = selecao(lista);
    // A negative position, or one past the end such as 3 for three certificates, counts as no
    // choice and gives an empty certificate.
    return escolhido >= 0 && escolhido < lista.size() ? lista[escolhido] : CertificadoInstalado();
}

QString senhaCertificado(const QString& filial)
{
    return Le_Config_Filial_Silencioso(
        QStringLiteral("TXT"), QStringLiteral("Nota_Fiscal_Eletronica_Senha_Certificado"), filial, false);
}

} // namespace

// Takes effect the next time a component is configured; a report already linked stays as it is.
void definirFabricaDANFE(FabricaDANFE nova)
{
    const std::lock_guard trava(g_trava);
    g_fabrica = std::move(nova);
}

void definirAmbienteWebServicesNFe(AmbienteWebServicesNFe novo)
{
    const std::lock_guard trava(g_trava);
    g_ambiente = std::move(novo);
}

QString Arquivo_CAs_Fiscal()
{
    const QString nome = Le_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), kChaveArquivoCAsFiscal).trimmed();
    if (nome.isEmpty())
        return {};
    const QString caminho = local(nome);
    // A relative name is taken from the system folder, not from the process's current one. Empty
    // text means that no file was named, which LerParametros accepts.
    return QFileInfo(caminho).isAbsolute() ? caminho : local(pastaSistema() + nome);
}

QList<CertificadoInstalado> Certificados_Instalados(const QString& senha)
{
    QList<CertificadoInstalado> lista;
    const QDir pasta(Pasta_Certificados());
    // The order by name makes the choice in procurarCertificado the same from run to run. A file
    // that fits more than one pattern is still listed once.
    const QStringList arquivos = pasta.entryList(
        { QStringLiteral("*.pfx"), QStringLiteral("*.p12"), QStringLiteral("*.PFX"), QStringLiteral("*.P12") },
        QDir::Files, QDir::Name);
    for (const QString& nome : arquivos) {
        try {
            // A fresh object for each file keeps a certificate already loaded from passing for the
            // next one. The file and password must be set before CarregarCertificado.
            TDFeSSL ssl;
            ssl.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
            ssl.setArquivoPFX(pasta.filePath(nome));
            ssl.setSenha(senha);
            ssl.CarregarCertificado();
            lista << CertificadoInstalado { ssl.DadosCertificado().NumeroSerie, pasta.filePath(nome), ssl.CertCNPJ(),
                ssl.CertDataVenc() };
        } catch (const std::exception&) {
            continue; // a file that does not open with the password is not offered
        }
    }
    return lista;
}

void definirSelecaoCertificado(SelecaoCertificado selecao)
{
    const std::lock_guard trava(g_travaSelecao);
    g_selecao = std::move(selecao);
}

QString Filial_Do_CNPJ(const QString& cnpj)
{
    return filialDoCnpj(cnpj);
}

CertificadoFilial Certificado_Filial(const QString& cnpj, const QString& filial)
{
    CertificadoFilial r;
    r.senha = senhaCertificado(filial);
    // A blank CNPJ leads to the user's choice, any other to the search by company. Both open the
    // files with the branch's one password, so a certificate under a different password is not
    // found.
    r.certificado = cnpj.trimmed().isEmpty() ? escolherCertificado(r.senha) : procurarCertificado(cnpj, r.senha);
    return r;
}

QString Pasta_Certificados()
{
    return local(pastaSistema() + QStringLiteral("Certificados"));
}

QString Arquivo_CSC_Filial(const QString& filial)
{
    // The path is in the system's own form; lerCSC passes it through local() before testing
    // whether the file exists.
    return pastaSistema() + QStringLiteral("NFCeConfig_Filial") + Completa_Zeros_Esquerda(filial, 2)
        + QStringLiteral(".ini");
}

// Remembers the thread's earlier state rather than assuming false, so guards can be nested: when
// the inner one ends, the outer one still suppresses the boxes. The object must be destroyed on
// the thread that created it.
TConfigNFE_DFX::SemDialogos::SemDialogos()
    : m_anterior(t_semDialogos)
{
    t_semDialogos = true;
}

TConfigNFE_DFX::SemDialogos::~SemDialogos()
{
    t_semDialogos = m_anterior;
}

// Selects OpenSSL whatever the second argument holds.
void TConfigNFE_DFX::ConfiguraSSL_WinCrypt(TDfxNFe& componente, const QString&)
{
    componente.Configuracoes().Geral().setSSLLib(TSSLLib::libOpenSSL);
}

std::optional<TSSLType> TConfigNFE_DFX::TipoSSL(const QString& valor)
{
    static const QList<std::pair<QString, TSSLType>> tabela {
        { QStringLiteral("LT_all"), TSSLType::LT_all },
        { QStringLiteral("LT_SSLv2"), TSSLType::LT_SSLv2 },
        { QStringLiteral("LT_SSLv3"), TSSLType::LT_SSLv3 },
        { QStringLiteral("LT_TLSv1"), TSSLType::LT_TLSv1 },
        { QStringLiteral("LT_TLSv1_1"), TSSLType::LT_TLSv1_1 },
        { QStringLiteral("LT_TLSv1_2"), TSSLType::LT_TLSv1_2 },
        { QString(), TSSLType::LT_TLSv1_2 },
        { QStringLiteral("LT_SSHv2"), TSSLType::LT_SSHv2 },
    };
    // The text must match exactly, capitals included. A blank value is a known one and means TLS
    // 1.2, while an unknown name gives no type, so that the caller can tell the two apart.
    for (const auto& [texto, tipo] : tabela)
        if (texto == valor)
            return tipo;
    return std::nullopt;
}

TSSLType TConfigNFE_DFX::TipoSSLEfetivo(const QString& valor)
{
    // Older protocols stay stored as chosen, but no exchange goes below TLS 1.2.
    const std::optional<TSSLType> tipo = TipoSSL(valor);
    // The comparison depends on the order in which the enum declares its values, so LT_SSHv2 has a
    // test of its own. "LT_TLSv1_3" is not in the table and also gives LT_TLSv1_2.
    if (!tipo || *tipo < TSSLType::LT_TLSv1_2 || *tipo == TSSLType::LT_SSHv2)
        return TSSLType::LT_TLSv1_2;
    return *tipo;
}

ParametrosNFe TConfigNFE_DFX::LerParametros(const QString& modeloPedido, const QString& cnpj, QString filial)
{
    ParametrosNFe p;
    // Branch.
    if (filial.isEmpty())
        filial = filialDoCnpj(cnpj);
    // A branch given by the caller skips the search, and the CNPJ then serves just to choose the
    // certificate.
    if (filial.isEmpty())
        pararConfiguracao(QStringLiteral("Filial não encontrada!"),
            QStringLiteral("Atenção!|Nenhuma filial está configurada com o CNPJ ") + cnpj
                + QStringLiteral(".|Verifique o CNPJ da empresa na configuração do sistema."));
    p.filial = filial;
    // Put in capitals because AplicarParametros compares it with "NORMAL ON-LINE".
    p.formaEmissao
        = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("Nota_Fiscal_Eletronica_FormaEmissao"), filial)
              .toUpper();
    // Model: only "55" and "NFE" are the NF-e.
    p.nfce = modeloPedido != QLatin1String("55") && modeloPedido != QLatin1String("NFE");
    // The branch goes into the name exactly as received: "3" gives "Logo_NFe3.bmp", with no zero
    // in front. Nothing here checks that the file exists.
    p.logo = local(pastaSistema() + QStringLiteral("Dados\\Logo_NFe") + filial + QStringLiteral(".bmp"));
    p.linhaCreditos = Le_Config_Filial_Silencioso(
        QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_ELETRONICA_LINHA_CREDITOS"), filial, false);
    if (p.nfce) {
        // Any text other than exactly "BOBINA_80_MM" selects the A4 layout.
        p.bobina = Le_Config_Filial(QStringLiteral("TXT"),
                       QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_LAYOUT_RTM"), filial)
            == QLatin1String("BOBINA_80_MM");
        const CSC csc = lerCSC(filial);
        p.idCSC = csc.id;
        p.csc = csc.token;
        p.pastaDocumentos = pastaDocumentos(QStringLiteral("NFCe"), filial);
    } else {
        p.pastaDocumentos = pastaDocumentos(QStringLiteral("NFe"), filial);
    }
    // Finding no certificate does not stop the reading: the serial and the file stay empty, and
    // AplicarParametros then sets no PFX file.
    const CertificadoFilial escolhido = Certificado_Filial(cnpj, filial);
    p.senhaCertificado = escolhido.senha;
    const CertificadoInstalado& certificado = escolhido.certificado;
    p.numeroSerie = certificado.numeroSerie;
    p.arquivoCertificado = certificado.arquivo;
    p.uf = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), filial);
    // A stored 0 means production and any other number, such as 1, the test environment.
    p.producao
        = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_ELETRONICA_AMBIENTE"), filial).toInt() == 0;
    // This setting belongs to the workstation, unlike the others, so two machines of one branch
    // may differ.
    p.tipoSSL = Le_Config_Ini(Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"), QStringLiteral("SSLTYPE"));
    p.arquivoCAs = Arquivo_CAs_Fiscal();
    // A named file that is not there is a set-up to mend, not a tax authority out of reach.
    if (!p.arquivoCAs.isEmpty() && !QFileInfo(p.arquivoCAs).isFile())
        pararConfiguracao(QStringLiteral("Autoridades certificadoras não encontradas"),
            QStringLiteral("O arquivo de autoridades certificadoras confiáveis para os serviços da SEFAZ não foi "
                           "encontrado:|")
                + p.arquivoCAs
                + QStringLiteral("||Ele é indicado em ConfigIB.ini, seção [DIVERSOS], chave ") + kChaveArquivoCAsFiscal
                + QLatin1Char('.'));
    return p;
}

void TConfigNFE_DFX::ConfiguraComponenteNFe(TDfxNFe& componente, TDfxMail* mail, const QString& modoEmissao,
    const QString& bibliotecaSSL, const QString& modelo, const QString& cnpj, bool salvar, QString filial)
{
    // The parameters are read in full before AplicarParametros starts, so a set-up problem leaves
    // the component untouched.
    AplicarParametros(componente, mail, modoEmissao, bibliotecaSSL, salvar, LerParametros(modelo, cnpj, filial));
}

void TConfigNFE_DFX::AplicarParametros(TDfxNFe& componente, TDfxMail* mail, const QString& modoEmissao,
    const QString& bibliotecaSSL, bool salvar, const ParametrosNFe& p)
{
    TConfiguracoesNFe& c = componente.Configuracoes();

    // Emission form: normal when the caller asks for it; otherwise the branch's setting, for the NF-e in the
    // contingency it names (the NFC-e's own contingency is off-line whatever the NF-e's).
    TdfxTipoEmissao emissao = TdfxTipoEmissao::teNormal;
    // The argument must be exactly "Normal" to override the branch's setting.
    if (modoEmissao != QLatin1String("Normal") && p.formaEmissao != QLatin1String("NORMAL ON-LINE"))
        emissao = p.nfce ? TdfxTipoEmissao::teContingencia : formaEmissaoNFe(p.formaEmissao, p.uf);

    // Reset.
    componente.SSL().DescarregarCertificado();
    // Notes and replies from earlier use are discarded, so a component must be configured before
    // notes are loaded into it, never between loading and sending.
    componente.NotasFiscais().Clear();
    componente.WebServices().Enviar.Clear();
    componente.WebServices().Retorno.Clear();

    // Model, layout, CSC and folders.
    prepararDANFE(componente, p);

    // General settings.
    c.Geral().VersaoDF = TdfxVersaoDF::ve400;
    c.Geral().VersaoQRCode = TdfxVersaoQrCode::veqr200;
    c.Geral().ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSempre;
    c.Geral().FormaEmissao = emissao;
    c.Geral().AtualizarXMLCancelado = true;
    c.Geral().ExibirErroSchema = true;
    c.Geral().RetirarAcentos = true;
    // The caller's choice reaches three switches: this one and, further down, those for document
    // files and event files.
    c.Geral().Salvar = salvar;

    // Certificate: the store is the certificate folder; the file found for the serial is what loads.
    c.Certificados().setNumeroSerie(p.numeroSerie);
    if (!p.arquivoCertificado.isEmpty()) {
        c.Certificados().setArquivoPFX(p.arquivoCertificado);
        c.Certificados().setSenha(p.senhaCertificado);
    }

    // Web services.
    c.WebServices().setUF(p.uf);
    c.WebServices().Ambiente = p.producao ? TdfxTipoAmbiente::taProducao : TdfxTipoAmbiente::taHomologacao;
    c.WebServices().Visualizar = false;
    // Stays off whatever `salvar` says.
    c.WebServices().Salvar = false;
    // The documents are dated by the clocks of the issuer's state and carry its offset, whatever the workstation's
    // zone.
    c.WebServices().TimeZoneConf.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
    c.WebServices().setTentativas(2);
    c.WebServices().setIntervaloTentativas(1000);
    c.WebServices().setTimeOut(40000);
    // Without a registered services file the component keeps the one it already has.
    const AmbienteWebServicesNFe amb = ambiente();
    if (!amb.arquivoServicos.isEmpty())
        c.Arquivos().setIniServicos(amb.arquivoServicos);
    if (!p.arquivoCAs.isEmpty()) {
        // Both the configuration and the SSL object get the file, so that they agree on the
        // authorities accepted.
        c.Certificados().setArquivoCAs(p.arquivoCAs);
        componente.SSL().ArquivoCAs = p.arquivoCAs;
    }

    // Files.
    c.Arquivos().setPathSchemas(local(pastaSistema() + QStringLiteral("Schemas")) + QLatin1Char('/'));
    c.Arquivos().Salvar = salvar;
    c.Arquivos().AdicionarLiteral = false;
    c.Arquivos().SalvarEvento = salvar;
    c.Arquivos().SepararPorCNPJ = false;
    c.Arquivos().SepararPorModelo = false;
    c.Arquivos().setSepararPorMes(false);
    c.Arquivos().SalvarApenasNFeProcessadas = true;

    // SSL libraries: one set serves every name the system passes.
    c.Geral().setSSLLib(TSSLLib::libNone);
    // Compared in capitals, so "WinCrypt" and "wincrypt" are the same. A name outside this list
    // leaves libNone, set just above.
    const QString biblioteca = bibliotecaSSL.toUpper();
    if (biblioteca.isEmpty() || biblioteca == QLatin1String("WINCRYPT") || biblioteca == QLatin1String("OPENSSL")
        || biblioteca == QLatin1String("CAPICOM"))
        c.Geral().setSSLLib(TSSLLib::libOpenSSL);

    // SSL protocol of the workstation.
    if (TipoSSL(p.tipoSSL) || p.tipoSSL == QLatin1String("LT_TLSv1_3"))
        c.WebServices().setSSLType(TipoSSLEfetivo(p.tipoSSL));

    // A null pointer keeps the component's present mail object. One passed in must stay alive for
    // as long as the component uses it.
    if (mail)
        componente.MAIL = mail;
}

// Gives the serial both in the parameter and as the result. Any standard exception ends as empty
// text, as does finding no valid certificate. Unlike Certificado_Filial, it does not ask the user
// when the CNPJ is blank.
QString TConfigNFE_DFX::BuscaNumSerieCertificado(const QString& cnpj, QString& numeroSerie)
{
    numeroSerie.clear();
    try {
        const QString filial = filialDoCnpj(cnpj);
        numeroSerie = procurarCertificado(cnpj, senhaCertificado(filial)).numeroSerie;
    } catch (const std::exception&) {
        numeroSerie.clear();
    }
    return numeroSerie;
}

void TConfigNFE_DFX::ConfiguraEmailDFX(std::unique_ptr<TDfxMail>& mail, const QString& conta, const QString& filial)
{
    // Account "1" uses the plain keys and the others add their number: account "2" reads
    // "Geral-EmailSMTP_DNS_2".
    const QString sufixo = conta == QLatin1String("1") ? QString() : QStringLiteral("_") + conta;
    const auto ler = [&](const QString& chave) {
        return MostraCampo_Txt(QStringLiteral("CONFIG"), QStringLiteral("SECAO_CAMPO"), chave + sufixo,
            QStringLiteral("CONTEUDO"), Condicao(QStringLiteral("and FILIAL = ?"), { filial.toInt() }));
    };
    // Built in a local object and handed over at the end, so an exception while the settings are
    // read leaves the caller's `mail` as it was.
    auto smtp = std::make_unique<email::TDfxMailSmtp>();
    smtp->Host = ler(QStringLiteral("Geral-EmailSMTP_DNS"));
    smtp->Port = Retira_Espacos(ler(QStringLiteral("Geral-EmailSMTP_Porta")));
    smtp->Username = ler(QStringLiteral("Geral-EmailEmpresa"));
    // The sender's address is the login account itself, so the stored account has to be a full
    // e-mail address.
    smtp->From = smtp->Username;
    QString senha;
    Senha_Decodificada(ler(QStringLiteral("Geral-EmailSMTP_SenhaConta")), senha);
    smtp->Password = senha;
    smtp->SetSSL = false;
    // TLS is on when the stored value is exactly "1"; the separate SSL switch stays off in either
    // case.
    smtp->SetTLS = ler(QStringLiteral("GERAL-EMAILSMTP_USATLSSSL")) == QLatin1String("1");
    smtp->FromName = Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-NOME_FANTASIA"));
    mail = std::move(smtp);
}

} // namespace pellurix
