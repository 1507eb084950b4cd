/*
 * Loads and stores the NF-e settings in the INI section "NFe" and works out the folders for notes,
 * voidings and events. Each LerIni and GravarIni runs its base class first and then handles its
 * own keys, so a new setting needs a line in both. Reading is tolerant: an absent or unusable
 * number leaves the current value, which makes the member defaults the fallback. The configuration
 * class supplies the NF-e variants of the general and file settings through its factory methods.
 */
#include "dfe/nfe/configuracao/ConfiguracoesNFe.h"

#include "dfe/core/componente/ComponenteDFe.h"
#include "dfe/core/texto/FusoHorario.h"
#include "platform/Caminhos.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/seguranca/Cifra.h"
#include "shared/texto/Texto.h"

#include <QDir>

namespace pellurix::dfe::nfe {

namespace {
const QString kSecao = QStringLiteral("NFe");

QString logico(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// An absent key reads as empty text, which toInt rejects just like a non-numeric one, so both give
// back the current value.
int lerNumero(const ArquivoIni& ini, const QString& chave, int atual)
{
    bool ok = false;
    const int v = ini.valor(kSecao, chave, QString()).trimmed().toInt(&ok);
    return ok ? v : atual;
}

// Any number other than 0 counts as true. A word such as "true" is not a number and leaves the
// current value.
bool lerLogico(const ArquivoIni& ini, const QString& chave, bool atual)
{
    return lerNumero(ini, chave, atual ? 1 : 0) != 0;
}

// Accepts only 0 up to the ordinal of the last enumerator, so a stray number in the INI cannot
// become an undefined value. This needs enumerators numbered without gaps, and a new one added at
// the end must also be passed as the limit by the callers.
template <typename E> E lerEnumeracao(const ArquivoIni& ini, const QString& chave, E atual, E ultimo)
{
    const int v = lerNumero(ini, chave, int(atual));
    return v >= 0 && v <= int(ultimo) ? E(v) : atual;
}
} // namespace

void TGeralConfNFe::SetIdCSC(const QString& valor)
{
    if (valor == m_idCSC)
        return;
    bool ok = false;
    const int numero = valor.trimmed().toInt(&ok);
    // "12" becomes "000012"; "abc", "0" and "-3" become "000000". Padding does not cut, so a
    // number of seven digits stays at seven.
    m_idCSC = QString::number(ok && numero > 0 ? numero : 0).rightJustified(6, QLatin1Char('0'));
}

void TGeralConfNFe::SetCSC(const QString& valor)
{
    if (valor != m_csc)
        m_csc = valor.trimmed();
}

void TGeralConfNFe::GravarIni(ArquivoIni& ini) const
{
    TGeralConf::GravarIni(ini);
    ini.gravar(kSecao, QStringLiteral("IdCSC"), m_idCSC);
    // The security code is a secret: the INI holds it only through the installation's secret store.
    ini.gravar(kSecao, QStringLiteral("CSC"), segredoParaIni(m_csc));
    ini.gravar(kSecao, QStringLiteral("ModeloDF"), QString::number(int(m_modelo)));
    // Enumerations are stored by ordinal, not by version or model number. Reordering the
    // enumerators would change the meaning of INI files already written.
    ini.gravar(kSecao, QStringLiteral("VersaoDF"), QString::number(int(VersaoDF)));
    ini.gravar(kSecao, QStringLiteral("AtualizarXMLCancelado"), logico(AtualizarXMLCancelado));
    ini.gravar(kSecao, QStringLiteral("VersaoQRCode"), QString::number(int(VersaoQRCode)));
    ini.gravar(kSecao, QStringLiteral("CamposFatObrigatorios"), logico(CamposFatObrigatorios));
    // The key name differs from the member it holds; LerIni uses the same key, and renaming it
    // would lose the saved setting.
    ini.gravar(kSecao, QStringLiteral("TagNT2018005"), QString::number(int(ForcarGerarTagRejeicao938)));
    ini.gravar(kSecao, QStringLiteral("ForcarGerarTagRejeicao906"), QString::number(int(ForcarGerarTagRejeicao906)));
}

void TGeralConfNFe::LerIni(const ArquivoIni& ini)
{
    TGeralConf::LerIni(ini);
    SetIdCSC(ini.valor(kSecao, QStringLiteral("IdCSC"), m_idCSC));
    // A value written in clear by an older version is still read (and written back protected).
    // A code written in clear by an older version is still taken (and written back protected).
    const QString csc = ini.valor(kSecao, QStringLiteral("CSC"), QString());
    // An absent or empty entry leaves the current code untouched. A protected one that cannot be
    // deciphered becomes an empty code, and GetURLQRCode then raises instead of hashing with a
    // wrong one.
    if (!csc.isEmpty())
        SetCSC(Esta_Cifrado(csc) ? Decifra_Segredo(csc).value_or(QString()) : csc);
    SetModeloDF(lerEnumeracao(ini, QStringLiteral("ModeloDF"), m_modelo, TdfxModeloDF::moNFCe));
    VersaoDF = lerEnumeracao(ini, QStringLiteral("VersaoDF"), VersaoDF, TdfxVersaoDF::ve400);
    AtualizarXMLCancelado = lerLogico(ini, QStringLiteral("AtualizarXMLCancelado"), AtualizarXMLCancelado);
    VersaoQRCode = lerEnumeracao(ini, QStringLiteral("VersaoQRCode"), VersaoQRCode, TdfxVersaoQrCode::veqr200);
    CamposFatObrigatorios = lerLogico(ini, QStringLiteral("CamposFatObrigatorios"), CamposFatObrigatorios);
    ForcarGerarTagRejeicao938
        = lerEnumeracao(ini, QStringLiteral("TagNT2018005"), ForcarGerarTagRejeicao938, TForcarGeracaoTag::fgtSempre);
    ForcarGerarTagRejeicao906 = lerEnumeracao(
        ini, QStringLiteral("ForcarGerarTagRejeicao906"), ForcarGerarTagRejeicao906, TForcarGeracaoTag::fgtSempre);
}

QString TArquivosConfNFe::GetPathNFe(const QDateTime& data, const QString& cnpj, const QString& ie, int modelo)
{
    QString nome;
    if (modelo == 55)
        nome = QStringLiteral("NFe");
    else if (modelo == 65)
        nome = QStringLiteral("NFCe");
    else {
        // Any model other than 55 and 65 takes the component's own name, with "NFe" when there is
        // no owner or its name is empty.
        const TDfxDFe* componente = configuracoes().owner();
        nome = componente && !componente->GetNomeModeloDFe().isEmpty() ? componente->GetNomeModeloDFe()
                                                                       : QStringLiteral("NFe");
    }
    return GetPath(PathNFe, nome, cnpj, ie, data, nome);
}

QString TArquivosConfNFe::GetPathInu(const QString& cnpj, const QString& ie)
{
    return GetPath(PathInu, QStringLiteral("Inu"), cnpj, ie);
}

QString TArquivosConfNFe::GetPathEvento(
    TdfxTpEvento tipo, const QString& cnpj, const QString& ie, const QDateTime& data)
{
    QString pasta = GetPath(PathEvento, QStringLiteral("Evento"), cnpj, ie, data);
    // The event folder is added after GetPath has returned, so it has to be created here. The
    // separator is appended only if missing: a path ending in "Evento" becomes "Evento\CCe".
    if (AdicionarLiteral) {
        if (!pasta.endsWith(QLatin1Char('\\')) && !pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('\\');
        pasta += TpEventoToNome(tipo);
        plataforma::criarPastas(pasta);
    }
    return pasta;
}

void TArquivosConfNFe::GravarIni(ArquivoIni& ini) const
{
    TArquivosConf::GravarIni(ini);
    ini.gravar(kSecao, QStringLiteral("SalvarEvento"), logico(SalvarEvento));
    ini.gravar(kSecao, QStringLiteral("SalvarApenasNFeProcessadas"), logico(SalvarApenasNFeProcessadas));
    ini.gravar(kSecao, QStringLiteral("EmissaoPathNFe"), logico(EmissaoPathNFe));
    ini.gravar(kSecao, QStringLiteral("NormatizarMunicipios"), logico(NormatizarMunicipios));
    ini.gravar(kSecao, QStringLiteral("PathNFe"), PathNFe);
    ini.gravar(kSecao, QStringLiteral("PathInu"), PathInu);
    ini.gravar(kSecao, QStringLiteral("PathEvento"), PathEvento);
    ini.gravar(kSecao, QStringLiteral("PathArquivoMunicipios"), PathArquivoMunicipios);
}

void TArquivosConfNFe::LerIni(const ArquivoIni& ini)
{
    TArquivosConf::LerIni(ini);
    SalvarEvento = lerLogico(ini, QStringLiteral("SalvarEvento"), SalvarEvento);
    SalvarApenasNFeProcessadas
        = lerLogico(ini, QStringLiteral("SalvarApenasNFeProcessadas"), SalvarApenasNFeProcessadas);
    EmissaoPathNFe = lerLogico(ini, QStringLiteral("EmissaoPathNFe"), EmissaoPathNFe);
    NormatizarMunicipios = lerLogico(ini, QStringLiteral("NormatizarMunicipios"), NormatizarMunicipios);
    // The paths are taken as written, with the current value as the default for an absent key.
    PathNFe = ini.valor(kSecao, QStringLiteral("PathNFe"), PathNFe);
    PathInu = ini.valor(kSecao, QStringLiteral("PathInu"), PathInu);
    PathEvento = ini.valor(kSecao, QStringLiteral("PathEvento"), PathEvento);
    PathArquivoMunicipios = ini.valor(kSecao, QStringLiteral("PathArquivoMunicipios"), PathArquivoMunicipios);
}

// Only hands the owner on. Virtual calls made while the base is being constructed do not reach the
// overrides below, so the settings objects must be created after construction.
TConfiguracoesNFe::TConfiguracoesNFe(TDfxDFe* owner)
    : TConfiguracoes(owner)
{
}

void TConfiguracoesNFe::NomearRecursos()
{
    // Must be the same section that the reads and writes above name directly, or the settings
    // would be spread over two sections.
    SessaoIni = kSecao;
    WebServices().ResourceName = kServicosNFe;
}

std::unique_ptr<TGeralConf> TConfiguracoesNFe::CreateGeralConf()
{
    // Geral() casts to TGeralConfNFe with an unchecked static_cast, so this must return that type
    // or one derived from it. The same holds for CreateArquivosConf and Arquivos().
    return std::make_unique<TGeralConfNFe>(*this);
}

std::unique_ptr<TArquivosConf> TConfiguracoesNFe::CreateArquivosConf()
{
    return std::make_unique<TArquivosConfNFe>(*this);
}

} // namespace pellurix::dfe::nfe
