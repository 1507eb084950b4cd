/*
 * Supplies the common work of a fiscal-document component: finding web-service addresses and
 * schema files, saving documents, sending mail and reporting errors. Inicializar() builds the
 * configuration and copies connection and certificate settings from it into the security facade,
 * so it runs before any lookup. The first address lookup loads the service table, and a section
 * without the address can redirect to another one. Versions travel as in/out numbers: the caller
 * passes the highest version it accepts and gets back the one found. Errors while saving go
 * through GerarException, where the log handler can stop the exception.
 */
#include "dfe/core/componente/ComponenteDFe.h"

#include "dfe/core/componente/ConfiguracaoDFe.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/XmlDFe.h"
#include "platform/Caminhos.h"
#include "shared/core/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <mutex>

namespace pellurix::dfe {

namespace {
const QByteArray kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
} // namespace

TDfxDFe::TDfxDFe() = default;

// Defined here because the header only forward-declares TConfiguracoes and TDFeSSL, and unique_ptr
// needs the full types to delete them.
TDfxDFe::~TDfxDFe() = default;

// The configuration has to exist first, since nearly every facade value below is read from it.
// This copy carries over what it holds now; later changes reach the facade through the
// configuration's setters.
void TDfxDFe::Inicializar()
{
    m_configuracoes = CriarConfiguracoes();
    m_configuracoes->Inicializar();
    m_ssl = std::make_unique<TDFeSSL>();
    const TConfiguracoes& c = *m_configuracoes;
    m_ssl->setURLPFX(c.Certificados().URLPFX());
    m_ssl->setArquivoPFX(c.Certificados().ArquivoPFX());
    m_ssl->setDadosPFX(c.Certificados().DadosPFX());
    m_ssl->NameSpaceURI = GetNameSpaceURI();
    m_ssl->setNumeroSerie(c.Certificados().NumeroSerie());
    m_ssl->setSenha(c.Certificados().Senha());
    m_ssl->ArquivoCAs = c.Certificados().ArquivoCAs();
    m_ssl->ProxyHost = c.WebServices().ProxyHost();
    m_ssl->ProxyPort = c.WebServices().ProxyPort();
    m_ssl->ProxyUser = c.WebServices().ProxyUser();
    m_ssl->setProxyPass(c.WebServices().ProxyPass());
    m_ssl->TimeOut = c.WebServices().TimeOut();
    m_ssl->TimeOutPorThread = c.WebServices().TimeOutPorThread();
    m_ssl->SSLType = c.WebServices().SSLType();
    m_ssl->setSSLCryptLib(c.Geral().SSLCryptLib());
    m_ssl->setSSLHttpLib(c.Geral().SSLHttpLib());
    m_ssl->setSSLXmlSignLib(c.Geral().SSLXmlSignLib());
    c.Arquivos().IniServicos(); // fixes the setting to its default
}

// A derived component can return its own configuration type here. The result must not be null,
// because Inicializar() uses it at once.
std::unique_ptr<TConfiguracoes> TDfxDFe::CriarConfiguracoes()
{
    return std::make_unique<TConfiguracoes>(this);
}

// With false the table is parsed again from Params, but the text itself is reloaded only when
// Params is empty. To pick up a changed file, clear Params first.
void TDfxDFe::LerParamsIniServicos(bool apenasUmaVez)
{
    if (apenasUmaVez && m_servicosLidos)
        return;
    TWebServicesConf& ws = m_configuracoes->WebServices();
    if (ws.Params.isEmpty())
        ws.LoadParams();
    m_servicos.Carregar(ws.Params);
    m_servicosLidos = true;
}

// The empty name makes LerServicoDeParams skip its schema step; a derived component overrides this
// to have versions limited by the installed schemas.
QString TDfxDFe::NomeServicoToNomeSchema(const QString&) const
{
    return {};
}

// Takes what lies between the first separator and ".xsd": "abc_v4.00.xsd" gives "4.00". A name
// without the separator gives an empty text.
QString TDfxDFe::VersaoArquivoSchema(const QString& arquivo) const
{
    const qsizetype inicio = arquivo.indexOf(m_separadorVersao);
    if (inicio < 0)
        return {};
    QString resto = arquivo.mid(inicio + m_separadorVersao.size());
    const qsizetype fim = resto.indexOf(QLatin1String(".xsd"));
    return fim < 0 ? resto : resto.left(fim);
}

// Two decimals and a point in any locale, so 4 becomes "4.00", the form used in table keys and
// schema names.
QString TDfxDFe::VersaoDFToStr(double versao) const
{
    return versao <= 0 ? QString() : QString::number(versao, 'f', 2);
}

// Accepts a comma or a point, so "3,10" gives 3.1. Text that is no number gives 0, which callers
// treat as no version.
double TDfxDFe::StrToVersaoDF(const QString& texto) const
{
    bool ok = false;
    const double v = QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// Prefers the key with the exact version, then the highest lower one, then the bare service name.
// Asked for 4.00 with only _2.00 and _3.10 present, it reads _3.10 and sets versao to 3.1. A
// missing section leaves versao untouched.
QString TDfxDFe::LerServicoSessao(const QString& nomeSecao, const QString& servico, double& versao)
{
    LerParamsIniServicos(true);
    const TIniMemoria::Secao* s = m_servicos.FindSection(nomeSecao);
    if (!s)
        return {};
    const QString prefixo = servico.toUpper() + QLatin1Char('_');
    QString chave = prefixo + VersaoDFToStr(versao);
    double achada = m_servicos.ReadString(nomeSecao, chave).isEmpty() ? 0 : versao;
    if (achada <= 0) {
        chave.clear();
        for (const auto& [k, v] : *s) {
            if (!k.startsWith(prefixo))
                continue;
            const double vk = StrToVersaoDF(k.mid(prefixo.size()));
            if (vk > achada && vk <= versao) {
                achada = vk;
                chave = k;
            }
        }
    }
    // Becomes 0 when no versioned key fits, and the address is then read from the key without a
    // version.
    versao = achada;
    return m_servicos.ReadString(nomeSecao, achada > 0 ? chave : servico);
}

void TDfxDFe::LerServicoDeParams(const QString& modelo, const QString& uf, TdfxTipoAmbiente ambiente,
    const QString& servico, double& versao, QString& url, QString* wsdl, QString* soapAction)
{
    if (modelo.isEmpty())
        throw EDfxDFeException(QStringLiteral("ModeloDFe não pode ser vazio"));
    if (uf.isEmpty())
        throw EDfxDFeException(QStringLiteral("UF não pode ser vazia"));
    const QString recurso = m_configuracoes->WebServices().ResourceName;
    // Builds section names such as "NFe_SP_P" for production and "NFe_SP_H" for the other
    // environment.
    QString nomeSecao = modelo + QLatin1Char('_') + uf + QLatin1Char('_')
        + (ambiente == TdfxTipoAmbiente::taProducao ? QLatin1Char('P') : QLatin1Char('H'));
    double trabalho = versao;
    // Starts again from the caller's version for each section, because a failed lookup sets
    // trabalho to 0. The URL comes first: that call loads the table the direct reads below use,
    // and its version becomes the upper limit for WSDL and SoapAction.
    const auto lerSecao = [&] {
        trabalho = versao;
        url = LerServicoSessao(nomeSecao, servico, trabalho);
        const QString w = LerServicoSessao(m_servicos.ReadString(nomeSecao, QStringLiteral("WSDL")), servico, trabalho);
        const QString a
            = LerServicoSessao(m_servicos.ReadString(nomeSecao, QStringLiteral("SoapAction")), servico, trabalho);
        if (wsdl)
            *wsdl = w;
        if (soapAction)
            *soapAction = a;
    };
    lerSecao();
    QString visitadas;
    while (url.isEmpty()) {
        // Stops an endless loop: if A uses B and B uses A, the third pass meets A again and
        // throws.
        if (!nomeSecao.isEmpty() && visitadas.contains(nomeSecao))
            throw EDfxServicoNaoEncontrado(
                QStringLiteral("Redirecionamento circular detectado: Sessão \"%1\" no arquivo \"%2\"")
                    .arg(nomeSecao, recurso));
        visitadas += QLatin1Char(';') + nomeSecao;
        if (!m_servicos.SectionExists(nomeSecao))
            throw EDfxServicoNaoEncontrado(
                QStringLiteral("Sessão \"%1\", não encontrada no arquivo \"%2\"").arg(nomeSecao, recurso));
        // "Usar" names the section to try next; without it the search ends here with an error.
        const QString usar = m_servicos.ReadString(nomeSecao, QStringLiteral("Usar"));
        if (usar.isEmpty())
            throw EDfxServicoNaoEncontrado(
                QStringLiteral("URL para o serviço \"%1\" não encontrada na sessão \"%2\" no arquivo \"%3\"")
                    .arg(servico, nomeSecao, recurso));
        nomeSecao = usar;
        lerSecao();
    }
    const QString nomeSchema = NomeServicoToNomeSchema(servico);
    if (!nomeSchema.isEmpty()) {
        // Capped by the version found in the table, not the one asked for.
        double versaoSchema = trabalho > 0 ? trabalho : versao;
        LocalizarSchema(nomeSchema, versaoSchema);
        if (versaoSchema > 0)
            trabalho = versaoSchema;
    }
    // An address found under a key without a version leaves the caller's number as it was.
    if (trabalho > 0)
        versao = trabalho;
}

// versaoBase is a by-value copy, so the lookup can overwrite it and the caller's variable stays
// unchanged.
double TDfxDFe::LerVersaoDeParams(
    const QString& modelo, const QString& uf, TdfxTipoAmbiente ambiente, const QString& servico, double versaoBase)
{
    QString url;
    LerServicoDeParams(modelo, uf, ambiente, servico, versaoBase, url);
    return versaoBase;
}

QString TDfxDFe::LerURLDeParams(
    const QString& modelo, const QString& uf, TdfxTipoAmbiente ambiente, const QString& servico, double versaoBase)
{
    QString url;
    LerServicoDeParams(modelo, uf, ambiente, servico, versaoBase, url);
    return url;
}

namespace {
// The schema files of a folder, sorted, listed once in this run unless asked afresh: they are installed with the
// program, and listing the folder costs a look at each of its files.
QStringList schemasDaPasta(const QDir& pasta, bool deNovo)
{
    // Shared by all components of the process, hence the lock. It is held during the listing too,
    // and the list is returned as a copy, so callers read it without the lock.
    static std::mutex trava;
    static QHash<QString, QStringList> listas;
    const std::lock_guard<std::mutex> guarda(trava);
    auto lista = listas.find(pasta.path());
    if (lista == listas.end() || deNovo) {
        QStringList nomes = pasta.entryList({ QStringLiteral("*.xsd") }, QDir::Files);
        nomes.sort();
        lista = listas.insert(pasta.path(), nomes);
    }
    return *lista;
}
} // namespace

// Returns the full path, or an empty text if nothing fits. An exact name leaves versao alone; a
// fallback lowers it to the version of the file chosen.
QString TDfxDFe::LocalizarSchema(const QString& nomeBase, double& versao)
{
    if (nomeBase.isEmpty())
        return {};
    const QString pasta = m_configuracoes->Arquivos().PathSchemas();
    // The list belongs to one folder, so a changed PathSchemas() must drop it together with its
    // flag.
    if (pasta != m_pastaSchemas) {
        m_schemas.clear();
        m_pastaSchemas = pasta;
        m_schemasListados = false;
    }
    const QDir local(plataforma::caminhoLocal(pasta));
    if (m_schemas.isEmpty() && !m_schemasListados)
        m_schemas = schemasDaPasta(local, false);
    const QString procurado = versao > 0 ? nomeBase + m_separadorVersao + VersaoDFToStr(versao) + QStringLiteral(".xsd")
                                         : nomeBase + QStringLiteral(".xsd");
    const auto exato = [&] {
        for (const QString& nome : std::as_const(m_schemas))
            if (nome.compare(procurado, Qt::CaseInsensitive) == 0)
                return nome;
        return QString();
    };
    // The kept listing answers a name it has that is still there; otherwise this component lists the folder.
    QString achado = exato();
    // Once this component has listed the folder itself, a missing name no longer causes another
    // listing. An empty list is always read again, and throws if it stays empty.
    if (m_schemas.isEmpty()
        || (!m_schemasListados && (achado.isEmpty() || !QFileInfo::exists(local.filePath(achado))))) {
        m_schemas = schemasDaPasta(local, true);
        m_schemasListados = true;
        if (m_schemas.isEmpty())
            throw EDfxDFeException(QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta);
        achado = exato();
    }
    // The parts are joined as they are, so PathSchemas() has to end with a separator.
    if (!achado.isEmpty())
        return pasta + achado;
    if (versao <= 0)
        return {};
    QString melhor;
    double melhorVersao = 0;
    // Looks for the highest version not above the one asked for: with _v2.00, _v3.10 and _v5.00, a
    // request for 4.00 takes _v3.10. If none fits, versao ends as 0.
    for (const QString& nome : std::as_const(m_schemas)) {
        if (!nome.startsWith(nomeBase + m_separadorVersao))
            continue;
        const double v = StrToVersaoDF(VersaoArquivoSchema(nome));
        if (v > 0 && v > melhorVersao && v <= versao) {
            melhorVersao = v;
            melhor = nome;
        }
    }
    versao = melhorVersao;
    return melhor.isEmpty() ? QString() : pasta + melhor;
}

// A folder inside nomeArquivo wins over pasta, and pasta wins over PathSalvar(). An existing file
// is overwritten.
bool TDfxDFe::Gravar(const QString& nomeArquivo, const QByteArray& conteudo, const QString& pasta, bool utf8)
{
    try {
        const QString normal = QString(nomeArquivo).replace(QLatin1Char('/'), QLatin1Char('\\'));
        const qsizetype barra = normal.lastIndexOf(QLatin1Char('\\'));
        const QString nome = normal.mid(barra + 1);
        if (nome.isEmpty())
            throw EDfxDFeException(QStringLiteral("Nome de arquivo não informado"));
        QString destino
            = barra >= 0 ? normal.left(barra) : (pasta.isEmpty() ? m_configuracoes->Arquivos().PathSalvar() : pasta);
        if (!destino.endsWith(QLatin1Char('\\')) && !destino.endsWith(QLatin1Char('/')))
            destino += QLatin1Char('\\');
        QByteArray texto = conteudo;
        texto.replace("<-><->", QByteArray());
        // Text that already declares UTF-8 is written without conversion, whatever utf8 says.
        // Other text is taken as Windows-1252 unless utf8 is true.
        if (!declaraUTF8(texto))
            texto = kDeclaracaoUTF8 + (utf8 ? texto : deWin1252(texto).toUtf8());
        if (!plataforma::criarPastas(destino))
            throw EDfxDFeException(QStringLiteral("Não foi possível criar a pasta ") + destino);
        QFile arquivo(plataforma::caminhoLocal(destino + nome));
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(texto) != texto.size())
            throw EDfxDFeException(arquivo.errorString());
        return true;
    } catch (const std::exception& e) {
        // Returns only if the log handler marked the error as handled, so false means a logged
        // failure; otherwise the exception leaves Gravar.
        GerarException(QStringLiteral("Erro ao salvar."), &e);
        return false;
    }
}

void TDfxDFe::EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem,
    const QStringList& cc, const QStringList& anexos, const QByteArray* documento, const QString& nomeDocumento,
    const QStringList& replyTo, const QStringList& bcc)
{
    if (!MAIL)
        throw EDfxDFeException(QStringLiteral("Componente DfxMail não associado"));
    MAIL->Clear();
    MAIL->AddAddress(para);
    MAIL->setSubject(assunto);
    // The second argument is the message with its tags removed: "<b>Oi</b>" becomes "Oi".
    if (!mensagem.isEmpty()) {
        static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
        MAIL->setBody(mensagem, mensagem.join(QStringLiteral("\r\n")).remove(tags));
    }
    MAIL->ClearAttachments();
    if (documento)
        MAIL->AddAttachment(*documento, nomeDocumento);
    for (const QString& arquivo : anexos)
        MAIL->AddAttachmentFile(arquivo);
    for (const QString& e : cc)
        MAIL->AddCC(e);
    for (const QString& e : bcc)
        MAIL->AddBCC(e);
    for (const QString& e : replyTo)
        MAIL->AddReplyTo(e);
    MAIL->Send();
}

// Gives true only when a handler is set and marks the line as handled; an empty line never reaches
// it.
bool TDfxDFe::FazerLog(const QString& linha)
{
    bool tratado = false;
    if (!linha.isEmpty() && OnGerarLog)
        OnGerarLog(linha, tratado);
    return tratado;
}

// Can return normally, so code after a call must cope with the failed state.
void TDfxDFe::GerarException(const QString& mensagem, const std::exception* excecao)
{
    QString texto = mensagem;
    if (excecao)
        texto += QStringLiteral("\r\n") + textoDoErro(*excecao);
    if (!FazerLog(QStringLiteral("ERRO: ") + texto))
        throw EDfxDFeException(texto);
}

} // namespace pellurix::dfe
