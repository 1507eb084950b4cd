/*
 * Keeps the settings of a fiscal-document component in five groups, copies them between
 * configurations, and reads and writes them in an INI file. TConfiguracoes::Inicializar() creates
 * the groups, and Assign, GravarIni and LerIni then pass over them in a fixed order. Setters for
 * connection, certificate and cryptography values store the value and also hand it to the owner's
 * security facade, so both stay in step. Shared values go to fixed sections, the others to the
 * section named by SessaoIni, and the groups shown here skip that part when the name is empty.
 * Passwords are written encrypted, while an older scrambled form can still be read.
 */
#include "dfe/core/componente/ConfiguracaoDFe.h"

#include "dfe/core/componente/ComponenteDFe.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/seguranca/Cifra.h"

#include <QFile>
#include <array>

namespace pellurix::dfe {

namespace {
// Values under this section and kProxy are shared by components using the same file, whatever
// their SessaoIni.
const QString kDFe = QStringLiteral("DFe");
const QString kProxy = QStringLiteral("Proxy");

// INI values the Windows way: booleans as 1/0, enumerations and numbers in decimal.
struct Ini {
    // Only one of the two pointers is set: leitura inside LerIni, escrita inside GravarIni. A
    // helper of the other direction would follow a null pointer.
    const ArquivoIni* leitura = nullptr;
    ArquivoIni* escrita = nullptr;

    void texto(const QString& s, const QString& k, const QString& v) const { escrita->gravar(s, k, v); }
    void numero(const QString& s, const QString& k, qint64 v) const { escrita->gravar(s, k, QString::number(v)); }
    void logico(const QString& s, const QString& k, bool v) const
    {
        escrita->gravar(s, k, v ? QStringLiteral("1") : QStringLiteral("0"));
    }
    QString lerTexto(const QString& s, const QString& k, const QString& atual) const
    {
        return leitura->valor(s, k, atual);
    }
    // A missing, empty or non-numeric entry keeps the current value, so a partial file changes
    // only what it states.
    qint64 lerNumero(const QString& s, const QString& k, qint64 atual) const
    {
        bool ok = false;
        const qint64 v = leitura->valor(s, k, QString()).trimmed().toLongLong(&ok);
        return ok ? v : atual;
    }
    // Any number but 0 counts as true. Words such as "True" do not parse and leave the current
    // value.
    bool lerLogico(const QString& s, const QString& k, bool atual) const { return lerNumero(s, k, atual ? 1 : 0) != 0; }
};

// Accepts 0 up to ultimo and otherwise keeps atual, so a bad number never becomes an enumerator.
// The callers name the upper limit themselves; an enumerator added after it is refused until they
// are changed.
template <typename E> E enumeracao(qint64 valor, E atual, E ultimo)
{
    return valor >= 0 && valor <= qint64(ultimo) ? E(valor) : atual;
}

// The repeating-key scrambling of older files: a byte equal to its key byte stays as it is.
QByteArray desembaralharAntigo(const QByteArray& texto, const QByteArray& chave)
{
    // Without this an empty key would mean a division by zero in the index below.
    if (chave.isEmpty())
        return texto;
    QByteArray resultado = texto;
    for (qsizetype i = 0; i < resultado.size(); ++i) {
        // The key repeats along the text: with a key of 3 bytes, byte 4 uses key byte 1.
        const char k = chave[i % chave.size()];
        // XOR undoes itself: 0x41 with key byte 0x61 gives 0x20, and 0x20 with 0x61 gives 0x41
        // again. Equal bytes would give zero, which is why they were left alone.
        if (resultado[i] != k)
            resultado[i] = char(resultado[i] ^ k);
    }
    return resultado;
}

// Pairs a state's abbreviation with its number, which setUF stores together.
struct Estado {
    const char* sigla;
    int codigo;
};
// setUF accepts only what is listed here. The array size is fixed, so a new entry needs a new
// count as well.
constexpr std::array<Estado, 27> kEstados { { { "AC", 12 }, { "AL", 27 }, { "AP", 16 }, { "AM", 13 }, { "BA", 29 },
    { "CE", 23 }, { "DF", 53 }, { "ES", 32 }, { "GO", 52 }, { "MA", 21 }, { "MT", 51 }, { "MS", 50 }, { "MG", 31 },
    { "PA", 15 }, { "PB", 25 }, { "PR", 41 }, { "PE", 26 }, { "PI", 22 }, { "RJ", 33 }, { "RN", 24 }, { "RS", 43 },
    { "RO", 11 }, { "RR", 14 }, { "SC", 42 }, { "SP", 35 }, { "SE", 28 }, { "TO", 17 } } };
} // namespace

// An empty password stays empty in the file, so reading it back gives no password without any
// decryption.
QString segredoParaIni(const QString& senha)
{
    return senha.isEmpty() ? QString() : Cifra_Segredo(senha);
}

// Reads both stored forms. Encrypted text that cannot be decrypted gives an empty password rather
// than an error. Anything else is taken as Base64 of the old scrambling with chaveAntiga, and the
// next GravarIni writes it in the encrypted form.
QString segredoDoIni(const QString& armazenado, const QString& chaveAntiga)
{
    if (armazenado.isEmpty())
        return {};
    // This test has to come first: fromBase64 skips characters it does not know instead of
    // failing, so encrypted text would come out as meaningless bytes.
    if (Esta_Cifrado(armazenado))
        return Decifra_Segredo(armazenado).value_or(QString());
    const QByteArray bruto = QByteArray::fromBase64(armazenado.toLatin1());
    return QString::fromUtf8(desembaralharAntigo(bruto, chaveAntiga.toUtf8()));
}

// ---- group base

TDFeSSL* TGrupoConf::ssl() const
{
    // Without an owner there is no facade, and the setters then only store their value.
    return m_configuracoes.owner() ? &m_configuracoes.owner()->SSL() : nullptr;
}

QString TGrupoConf::sessao() const
{
    return m_configuracoes.SessaoIni;
}

// ---- general

QString TGeralConf::formatoAlertaPadrao()
{
    return QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
}

// One marker is enough to keep the user's format: "Erro: %MSG%" stays, while "Erro" or an empty
// text gives the default. An alert format without any marker is therefore never returned.
QString TGeralConf::FormatoAlerta() const
{
    for (const char* marca : { "%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%" })
        if (m_formatoAlerta.contains(QLatin1String(marca)))
            return m_formatoAlerta;
    return formatoAlertaPadrao();
}

// Sets the three libraries that belong to a preset. libCustom has no row in the table: it changes
// only the label and leaves the three parts as they are.
void TGeralConf::setSSLLib(TSSLLib lib)
{
    struct Linha {
        TSSLCryptLib crypt;
        TSSLHttpLib http;
        TSSLXmlSignLib sign;
    };
    // Indexed by the value of TSSLLib, so the rows must keep the order of that enumeration. The
    // same combinations appear in recalcularSSLLib and have to be changed in both places.
    static const std::array<Linha, 5> tabela {
        { { TSSLCryptLib::cryNone, TSSLHttpLib::httpNone, TSSLXmlSignLib::xsNone },
            { TSSLCryptLib::cryOpenSSL, TSSLHttpLib::httpOpenSSL, TSSLXmlSignLib::xsLibXml2 },
            { TSSLCryptLib::cryCapicom, TSSLHttpLib::httpWinINet, TSSLXmlSignLib::xsMsXmlCapicom },
            { TSSLCryptLib::cryCapicom, TSSLHttpLib::httpIndy, TSSLXmlSignLib::xsMsXmlCapicom },
            { TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp, TSSLXmlSignLib::xsLibXml2 } }
    };
    if (lib != TSSLLib::libCustom) {
        const Linha& linha = tabela[size_t(lib)];
        // Holds back recalcularSSLLib while the parts are changed one by one, since a half-changed
        // set would be labelled libCustom.
        m_suspenso = true;
        try {
            setSSLCryptLib(linha.crypt);
            setSSLHttpLib(linha.http);
            setSSLXmlSignLib(linha.sign);
        } catch (...) {
            // The flag must be cleared before the recalculation, which otherwise returns at once.
            // The label then describes the parts that were really changed: with OpenSSL active, a
            // failure after only the crypt part became cryWinCrypt leaves libCustom.
            m_suspenso = false;
            recalcularSSLLib();
            throw;
        }
        m_suspenso = false;
    }
    m_sslLib = lib;
}

// The facade is asked first. If it throws, the stored value and the label stay as they were; the
// HTTP and signature setters follow the same order.
void TGeralConf::setSSLCryptLib(TSSLCryptLib lib)
{
    if (TDFeSSL* f = ssl())
        f->setSSLCryptLib(lib);
    m_cryptLib = lib;
    recalcularSSLLib();
}

void TGeralConf::setSSLHttpLib(TSSLHttpLib lib)
{
    if (TDFeSSL* f = ssl())
        f->setSSLHttpLib(lib);
    m_httpLib = lib;
    recalcularSSLLib();
}

void TGeralConf::setSSLXmlSignLib(TSSLXmlSignLib lib)
{
    if (TDFeSSL* f = ssl())
        f->setSSLXmlSignLib(lib);
    m_xmlSignLib = lib;
    recalcularSSLLib();
}

// Derives the label from the three parts, the reverse of the table in setSSLLib. A combination
// that matches no preset becomes libCustom.
void TGeralConf::recalcularSSLLib()
{
    if (m_suspenso)
        return;
    const auto e = [&](TSSLCryptLib c, TSSLHttpLib h, TSSLXmlSignLib s) {
        return m_cryptLib == c && m_httpLib == h && m_xmlSignLib == s;
    };
    if (e(TSSLCryptLib::cryOpenSSL, TSSLHttpLib::httpOpenSSL, TSSLXmlSignLib::xsLibXml2))
        m_sslLib = TSSLLib::libOpenSSL;
    else if (e(TSSLCryptLib::cryNone, TSSLHttpLib::httpNone, TSSLXmlSignLib::xsNone))
        m_sslLib = TSSLLib::libNone;
    else if (e(TSSLCryptLib::cryCapicom, TSSLHttpLib::httpWinINet, TSSLXmlSignLib::xsMsXmlCapicom))
        m_sslLib = TSSLLib::libCapicom;
    else if (e(TSSLCryptLib::cryCapicom, TSSLHttpLib::httpIndy, TSSLXmlSignLib::xsMsXmlCapicom))
        m_sslLib = TSSLLib::libCapicomDelphiSoap;
    else if (e(TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp, TSSLXmlSignLib::xsLibXml2))
        m_sslLib = TSSLLib::libWinCrypt;
    else
        m_sslLib = TSSLLib::libCustom;
}

void TGeralConf::Assign(const TGeralConf& o)
{
    // For libCustom this copies only the label, so the three parts must follow; their setters then
    // work out the label again from the values copied.
    setSSLLib(o.SSLLib());
    setSSLCryptLib(o.SSLCryptLib());
    setSSLHttpLib(o.SSLHttpLib());
    setSSLXmlSignLib(o.SSLXmlSignLib());
    FormaEmissao = o.FormaEmissao;
    Salvar = o.Salvar;
    ExibirErroSchema = o.ExibirErroSchema;
    // Copies the effective format, so a source without a usable one hands over the default text.
    m_formatoAlerta = o.FormatoAlerta();
    RetirarAcentos = o.RetirarAcentos;
    RetirarEspacos = o.RetirarEspacos;
    IdentarXML = o.IdentarXML;
    ValidarDigest = o.ValidarDigest;
}

void TGeralConf::GravarIni(ArquivoIni& arquivo) const
{
    const Ini ini { nullptr, &arquivo };
    // Only the three parts are stored. The combined label is not written, because LerIni gets it
    // back through the setters.
    ini.numero(kDFe, QStringLiteral("SSLCryptLib"), int(m_cryptLib));
    ini.numero(kDFe, QStringLiteral("SSLHttpLib"), int(m_httpLib));
    ini.numero(kDFe, QStringLiteral("SSLXmlSignLib"), int(m_xmlSignLib));
    const QString s = sessao();
    if (s.isEmpty())
        return;
    ini.numero(s, QStringLiteral("FormaEmissao"), int(FormaEmissao));
    ini.logico(s, QStringLiteral("SalvarGer"), Salvar);
    ini.logico(s, QStringLiteral("ExibirErroSchema"), ExibirErroSchema);
    ini.texto(s, QStringLiteral("FormatoAlerta"), FormatoAlerta());
    ini.logico(s, QStringLiteral("RetirarAcentos"), RetirarAcentos);
    ini.logico(s, QStringLiteral("RetirarEspacos"), RetirarEspacos);
    ini.logico(s, QStringLiteral("IdentarXML"), IdentarXML);
    ini.logico(s, QStringLiteral("ValidarDigest"), ValidarDigest);
}

void TGeralConf::LerIni(const ArquivoIni& arquivo)
{
    const Ini ini { &arquivo, nullptr };
    // Goes through the setters so that the facade follows the file. Numbers outside the
    // enumeration keep the library now in use.
    setSSLCryptLib(enumeracao(
        ini.lerNumero(kDFe, QStringLiteral("SSLCryptLib"), int(m_cryptLib)), m_cryptLib, TSSLCryptLib::cryWinCrypt));
    setSSLHttpLib(enumeracao(
        ini.lerNumero(kDFe, QStringLiteral("SSLHttpLib"), int(m_httpLib)), m_httpLib, TSSLHttpLib::httpIndy));
    setSSLXmlSignLib(enumeracao(ini.lerNumero(kDFe, QStringLiteral("SSLXmlSignLib"), int(m_xmlSignLib)), m_xmlSignLib,
        TSSLXmlSignLib::xsLibXml2));
    const QString s = sessao();
    if (s.isEmpty())
        return;
    FormaEmissao = enumeracao(
        ini.lerNumero(s, QStringLiteral("FormaEmissao"), int(FormaEmissao)), FormaEmissao, TdfxTipoEmissao::teOffLine);
    Salvar = ini.lerLogico(s, QStringLiteral("SalvarGer"), Salvar);
    ExibirErroSchema = ini.lerLogico(s, QStringLiteral("ExibirErroSchema"), ExibirErroSchema);
    // When the entry is missing, the effective format is stored, which may be the default instead
    // of the previous text.
    m_formatoAlerta = ini.lerTexto(s, QStringLiteral("FormatoAlerta"), FormatoAlerta());
    RetirarAcentos = ini.lerLogico(s, QStringLiteral("RetirarAcentos"), RetirarAcentos);
    RetirarEspacos = ini.lerLogico(s, QStringLiteral("RetirarEspacos"), RetirarEspacos);
    IdentarXML = ini.lerLogico(s, QStringLiteral("IdentarXML"), IdentarXML);
    ValidarDigest = ini.lerLogico(s, QStringLiteral("ValidarDigest"), ValidarDigest);
}

// ---- web services

int TWebServicesConf::AmbienteCodigo() const
{
    // This is the number from the conversion table; GravarIni stores the enumerator's own value
    // instead, so the two must not be mixed.
    return TpAmbToStr(Ambiente).toInt();
}

// Changes the abbreviation and the number together: "SP" sets 35. An unknown or lower-case text is
// ignored without an error, and the previous state stays.
void TWebServicesConf::setUF(const QString& uf)
{
    for (const Estado& e : kEstados)
        if (uf == QLatin1String(e.sigla)) {
            m_uf = uf;
            m_ufCodigo = e.codigo;
            return;
        }
}

// Writing the member directly would leave the facade with the old host; the setters below, down to
// setSSLType, work the same way.
void TWebServicesConf::setProxyHost(const QString& valor)
{
    m_proxyHost = valor;
    if (TDFeSSL* f = ssl())
        f->ProxyHost = valor;
}

void TWebServicesConf::setProxyPort(const QString& valor)
{
    m_proxyPort = valor;
    if (TDFeSSL* f = ssl())
        f->ProxyPort = valor;
}

void TWebServicesConf::setProxyUser(const QString& valor)
{
    m_proxyUser = valor;
    if (TDFeSSL* f = ssl())
        f->ProxyUser = valor;
}

void TWebServicesConf::setProxyPass(const QString& valor)
{
    m_proxyPass = valor;
    if (TDFeSSL* f = ssl())
        f->setProxyPass(valor);
}

void TWebServicesConf::setTimeOut(int valor)
{
    m_timeOut = valor;
    if (TDFeSSL* f = ssl())
        f->TimeOut = valor;
}

void TWebServicesConf::setTimeOutPorThread(bool valor)
{
    m_timeOutPorThread = valor;
    if (TDFeSSL* f = ssl())
        f->TimeOutPorThread = valor;
}

void TWebServicesConf::setSSLType(TSSLType valor)
{
    m_sslType = valor;
    if (TDFeSSL* f = ssl())
        f->SSLType = valor;
}

// Prefers the configured file and falls back to the table built into the program as a resource. A
// file that is missing, unreadable or blank is no error; a missing resource is.
void TWebServicesConf::LoadParams()
{
    QString texto;
    const QString arquivo = configuracoes().Arquivos().IniServicos();
    if (!arquivo.isEmpty()) {
        QFile f(plataforma::caminhoLocal(arquivo));
        if (f.open(QIODevice::ReadOnly))
            texto = QString::fromUtf8(f.readAll()).trimmed();
    }
    // The file text was trimmed above, so a file of only spaces and line breaks also leads to the
    // resource.
    if (texto.isEmpty()) {
        QFile recurso(QStringLiteral(":/") + ResourceName + QStringLiteral(".ini"));
        if (!recurso.open(QIODevice::ReadOnly))
            throw EDfxDFeException(QStringLiteral("Recurso ") + ResourceName + QStringLiteral(" não encontrado"));
        texto = QString::fromUtf8(recurso.readAll());
    }
    Params = texto;
}

// Values the facade uses are copied through setters, so this configuration's own facade receives
// them.
void TWebServicesConf::Assign(const TWebServicesConf& o)
{
    ResourceName = o.ResourceName;
    Visualizar = o.Visualizar;
    setUF(o.UF());
    Ambiente = o.Ambiente;
    setProxyHost(o.ProxyHost());
    setProxyPort(o.ProxyPort());
    setProxyUser(o.ProxyUser());
    setProxyPass(o.ProxyPass());
    AguardarConsultaRet = o.AguardarConsultaRet;
    setTentativas(o.Tentativas());
    setIntervaloTentativas(o.IntervaloTentativas());
    AjustaAguardaConsultaRet = o.AjustaAguardaConsultaRet;
    Salvar = o.Salvar;
    QuebradeLinha = o.QuebradeLinha;
    setSSLType(o.SSLType());
    setTimeOut(o.TimeOut());
    setTimeOutPorThread(o.TimeOutPorThread());
    // Copies the text only. An owner that has already parsed its table keeps using it until
    // LerParamsIniServicos(false) is called.
    Params = o.Params;
    TimeZoneConf = o.TimeZoneConf;
}

// State, time zone and proxy go to the shared sections and are written even when SessaoIni is
// empty.
void TWebServicesConf::GravarIni(ArquivoIni& arquivo) const
{
    const Ini ini { nullptr, &arquivo };
    ini.texto(kDFe, QStringLiteral("UF"), m_uf);
    ini.numero(kDFe, QStringLiteral("TimeZone.Modo"), int(TimeZoneConf.ModoDeteccao));
    ini.texto(kDFe, QStringLiteral("TimeZone.Str"), TimeZoneConf.TimeZoneStr);
    ini.texto(kProxy, QStringLiteral("Servidor"), m_proxyHost);
    ini.texto(kProxy, QStringLiteral("Porta"), m_proxyPort);
    ini.texto(kProxy, QStringLiteral("Usuario"), m_proxyUser);
    ini.texto(kProxy, QStringLiteral("Senha"), segredoParaIni(m_proxyPass));
    const QString s = sessao();
    if (s.isEmpty())
        return;
    ini.numero(s, QStringLiteral("Ambiente"), int(Ambiente));
    ini.logico(s, QStringLiteral("SalvarWS"), Salvar);
    ini.numero(s, QStringLiteral("Timeout"), m_timeOut);
    ini.logico(s, QStringLiteral("TimeoutPorThread"), m_timeOutPorThread);
    ini.logico(s, QStringLiteral("Visualizar"), Visualizar);
    ini.logico(s, QStringLiteral("AjustaAguardaConsultaRet"), AjustaAguardaConsultaRet);
    ini.numero(s, QStringLiteral("AguardarConsultaRet"), AguardarConsultaRet);
    ini.numero(s, QStringLiteral("IntervaloTentativas"), m_intervalo);
    ini.numero(s, QStringLiteral("Tentativas"), m_tentativas);
    ini.numero(s, QStringLiteral("SSLType"), int(m_sslType));
    ini.texto(s, QStringLiteral("QuebradeLinha"), QuebradeLinha);
}

void TWebServicesConf::LerIni(const ArquivoIni& arquivo)
{
    const Ini ini { &arquivo, nullptr };
    setUF(ini.lerTexto(kDFe, QStringLiteral("UF"), m_uf));
    TimeZoneConf.ModoDeteccao
        = enumeracao(ini.lerNumero(kDFe, QStringLiteral("TimeZone.Modo"), int(TimeZoneConf.ModoDeteccao)),
            TimeZoneConf.ModoDeteccao, TTimeZoneModoDeteccao::tzManual);
    TimeZoneConf.TimeZoneStr = ini.lerTexto(kDFe, QStringLiteral("TimeZone.Str"), TimeZoneConf.TimeZoneStr);
    // The host must be read before the password, because it may serve as the key for the old
    // scrambling below.
    setProxyHost(ini.lerTexto(kProxy, QStringLiteral("Servidor"), m_proxyHost));
    setProxyPort(ini.lerTexto(kProxy, QStringLiteral("Porta"), m_proxyPort));
    setProxyUser(ini.lerTexto(kProxy, QStringLiteral("Usuario"), m_proxyUser));
    // Older files scrambled the proxy password with the key setting, or else with the proxy host.
    const QString chave
        = configuracoes().ChaveCryptINI.trimmed().isEmpty() ? m_proxyHost : configuracoes().ChaveCryptINI;
    // A missing entry keeps the current password, while an entry that is present but empty clears
    // it.
    if (const auto senha = arquivo.valor(kProxy, QStringLiteral("Senha")))
        setProxyPass(segredoDoIni(*senha, chave));
    const QString s = sessao();
    if (s.isEmpty())
        return;
    Ambiente = enumeracao(
        ini.lerNumero(s, QStringLiteral("Ambiente"), int(Ambiente)), Ambiente, TdfxTipoAmbiente::taHomologacao);
    Salvar = ini.lerLogico(s, QStringLiteral("SalvarWS"), Salvar);
    setTimeOut(int(ini.lerNumero(s, QStringLiteral("Timeout"), m_timeOut)));
    setTimeOutPorThread(ini.lerLogico(s, QStringLiteral("TimeoutPorThread"), m_timeOutPorThread));
    Visualizar = ini.lerLogico(s, QStringLiteral("Visualizar"), Visualizar);
    AjustaAguardaConsultaRet = ini.lerLogico(s, QStringLiteral("AjustaAguardaConsultaRet"), AjustaAguardaConsultaRet);
    AguardarConsultaRet = unsigned(ini.lerNumero(s, QStringLiteral("AguardarConsultaRet"), AguardarConsultaRet));
    setIntervaloTentativas(unsigned(ini.lerNumero(s, QStringLiteral("IntervaloTentativas"), m_intervalo)));
    setTentativas(int(ini.lerNumero(s, QStringLiteral("Tentativas"), m_tentativas)));
    setSSLType(enumeracao(ini.lerNumero(s, QStringLiteral("SSLType"), int(m_sslType)), m_sslType, TSSLType::LT_SSHv2));
    QuebradeLinha = ini.lerTexto(s, QStringLiteral("QuebradeLinha"), QuebradeLinha);
}

// ---- certificates

void TCertificadosConf::setURLPFX(const QString& valor)
{
    m_urlPFX = valor;
    if (TDFeSSL* f = ssl())
        f->setURLPFX(valor);
}

void TCertificadosConf::setArquivoPFX(const QString& valor)
{
    m_arquivoPFX = valor;
    if (TDFeSSL* f = ssl())
        f->setArquivoPFX(valor);
}

void TCertificadosConf::setDadosPFX(const QByteArray& valor)
{
    m_dadosPFX = valor;
    if (TDFeSSL* f = ssl())
        f->setDadosPFX(valor);
}

// Stores and passes on the same normalized form, so the file and the facade agree however the
// number was typed.
void TCertificadosConf::setNumeroSerie(const QString& valor)
{
    m_numeroSerie = NumeroSerieNormalizado(valor);
    if (TDFeSSL* f = ssl())
        f->setNumeroSerie(m_numeroSerie);
}

void TCertificadosConf::setSenha(const QString& valor)
{
    m_senha = valor;
    if (TDFeSSL* f = ssl())
        f->setSenha(valor);
}

void TCertificadosConf::setArquivoCAs(const QString& valor)
{
    m_arquivoCAs = valor;
    if (TDFeSSL* f = ssl())
        f->ArquivoCAs = valor;
}

// The values held by the facade go through the setters; VerificarValidade is a plain field and
// reaches no other object.
void TCertificadosConf::Assign(const TCertificadosConf& o)
{
    setDadosPFX(o.DadosPFX());
    setSenha(o.Senha());
    setNumeroSerie(o.NumeroSerie());
    setArquivoPFX(o.ArquivoPFX());
    setURLPFX(o.URLPFX());
    setArquivoCAs(o.ArquivoCAs());
    VerificarValidade = o.VerificarValidade;
}

void TCertificadosConf::GravarIni(ArquivoIni& arquivo) const
{
    const Ini ini { nullptr, &arquivo };
    ini.texto(kDFe, QStringLiteral("URLPFX"), m_urlPFX);
    ini.texto(kDFe, QStringLiteral("ArquivoPFX"), m_arquivoPFX);
    // The certificate is binary, so it is stored as Base64, which fits on one INI line; LerIni
    // decodes it again.
    ini.texto(kDFe, QStringLiteral("DadosPFX"), QString::fromLatin1(m_dadosPFX.toBase64()));
    ini.texto(kDFe, QStringLiteral("Senha"), segredoParaIni(m_senha));
    ini.texto(kDFe, QStringLiteral("NumeroSerie"), m_numeroSerie);
    ini.logico(kDFe, QStringLiteral("VerificarValidade"), VerificarValidade);
    ini.texto(kDFe, QStringLiteral("ArquivoCAs"), m_arquivoCAs);
}

void TCertificadosConf::LerIni(const ArquivoIni& arquivo)
{
    const Ini ini { &arquivo, nullptr };
    setURLPFX(ini.lerTexto(kDFe, QStringLiteral("URLPFX"), m_urlPFX));
    setArquivoPFX(ini.lerTexto(kDFe, QStringLiteral("ArquivoPFX"), m_arquivoPFX));
    // An absent entry keeps the certificate already loaded; an empty one replaces it with no data.
    if (const auto dados = arquivo.valor(kDFe, QStringLiteral("DadosPFX")))
        setDadosPFX(QByteArray::fromBase64(dados->toLatin1()));
    // Only ChaveCryptINI serves as the old key here, without the proxy host as a substitute. If it
    // is empty, an old entry is only decoded from Base64.
    if (const auto senha = arquivo.valor(kDFe, QStringLiteral("Senha")))
        setSenha(segredoDoIni(*senha, configuracoes().ChaveCryptINI));
    setNumeroSerie(ini.lerTexto(kDFe, QStringLiteral("NumeroSerie"), m_numeroSerie));
    VerificarValidade = ini.lerLogico(kDFe, QStringLiteral("VerificarValidade"), VerificarValidade);
    setArquivoCAs(ini.lerTexto(kDFe, QStringLiteral("ArquivoCAs"), m_arquivoCAs));
}

// ---- technical responsible

void TRespTecConf::Assign(const TRespTecConf& o)
{
    IdCSRT = o.IdCSRT;
    CSRT = o.CSRT;
}

// This group has no shared part, so without a section name nothing is written, and LerIni likewise
// leaves the values unchanged.
void TRespTecConf::GravarIni(ArquivoIni& arquivo) const
{
    const QString s = sessao();
    if (s.isEmpty())
        return;
    const Ini ini { nullptr, &arquivo };
    ini.numero(s, QStringLiteral("IdCSRT"), IdCSRT);
    ini.texto(s, QStringLiteral("CSRT"), CSRT);
}

void TRespTecConf::LerIni(const ArquivoIni& arquivo)
{
    const QString s = sessao();
    if (s.isEmpty())
        return;
    const Ini ini { &arquivo, nullptr };
    IdCSRT = int(ini.lerNumero(s, QStringLiteral("IdCSRT"), IdCSRT));
    CSRT = ini.lerTexto(s, QStringLiteral("CSRT"), CSRT);
}

// ---- configuration

TConfiguracoes::TConfiguracoes(TDfxDFe* owner)
    : m_owner(owner)
{
}

TConfiguracoes::~TConfiguracoes() = default;

// Has to run before Assign, GravarIni, LerIni or access to a group, since the groups do not exist
// until then. Each group is handed this object, through which it finds the owner, the section name
// and the other groups. NomearRecursos() comes last, when all five are in place.
void TConfiguracoes::Inicializar()
{
    m_geral = CreateGeralConf();
    m_webServices = CreateWebServicesConf();
    m_certificados = CreateCertificadosConf();
    m_arquivos = CreateArquivosConf();
    m_respTec = CreateRespTecConf();
    NomearRecursos();
}

// Like the four factories below, this must return an object, because the groups are used without a
// null check.
std::unique_ptr<TGeralConf> TConfiguracoes::CreateGeralConf()
{
    return std::make_unique<TGeralConf>(*this);
}

std::unique_ptr<TWebServicesConf> TConfiguracoes::CreateWebServicesConf()
{
    return std::make_unique<TWebServicesConf>(*this);
}

std::unique_ptr<TCertificadosConf> TConfiguracoes::CreateCertificadosConf()
{
    return std::make_unique<TCertificadosConf>(*this);
}

std::unique_ptr<TArquivosConf> TConfiguracoes::CreateArquivosConf()
{
    return std::make_unique<TArquivosConf>(*this);
}

std::unique_ptr<TRespTecConf> TConfiguracoes::CreateRespTecConf()
{
    return std::make_unique<TRespTecConf>(*this);
}

// Both configurations must be initialized. Only the groups are copied: owner, SessaoIni and
// ChaveCryptINI stay as they are, so the values reach this owner's facade and keep this object's
// section.
void TConfiguracoes::Assign(const TConfiguracoes& o)
{
    m_geral->Assign(o.Geral());
    m_webServices->Assign(o.WebServices());
    m_certificados->Assign(o.Certificados());
    m_arquivos->Assign(o.Arquivos());
    m_respTec->Assign(o.RespTec());
}

void TConfiguracoes::GravarIni(ArquivoIni& ini) const
{
    // The casts give the list one element type, which the differing group types would not provide.
    // A new group has to be added here, in LerIni, in Assign and in Inicializar().
    for (const TGrupoConf* grupo : { static_cast<TGrupoConf*>(m_geral.get()),
             static_cast<TGrupoConf*>(m_webServices.get()), static_cast<TGrupoConf*>(m_certificados.get()),
             static_cast<TGrupoConf*>(m_arquivos.get()), static_cast<TGrupoConf*>(m_respTec.get()) })
        grupo->GravarIni(ini);
}

// Set SessaoIni and ChaveCryptINI before the call: the first selects the section to read, the
// second unlocks passwords in the old form. Entries the shown groups do not find keep their
// present values, so reading a file adds to the settings and does not reset them.
void TConfiguracoes::LerIni(const ArquivoIni& ini)
{
    for (TGrupoConf* grupo : { static_cast<TGrupoConf*>(m_geral.get()), static_cast<TGrupoConf*>(m_webServices.get()),
             static_cast<TGrupoConf*>(m_certificados.get()), static_cast<TGrupoConf*>(m_arquivos.get()),
             static_cast<TGrupoConf*>(m_respTec.get()) })
        grupo->LerIni(ini);
}

} // namespace pellurix::dfe
