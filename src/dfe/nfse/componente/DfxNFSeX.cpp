/*
 * Runs the NFS-e component: it turns a municipality code into a provider object, sends requests
 * through it, and names and writes the resulting files. SetCodigoMunicipio must have made a
 * provider before Emitir, ConsultarNFSeporRps or CancelarNFSe, which throw otherwise. These clear
 * a response object in m_webServices, put the request's inputs in it and call the provider without
 * arguments, so that object carries the input. The printer link is a pair of raw pointers kept in
 * step by SetDANFSE. GravarIni and LerIni share the same field lists, and LerIni ends by selecting
 * the provider again.
 */
#include "dfe/nfse/componente/DfxNFSeX.h"

#include "dfe/core/componente/ConfiguracaoDFe.h"
#include "dfe/core/componente/IniMemoria.h"
#include "dfe/core/texto/TextoXML.h"
#include "dfe/nfse/componente/DANFSeNFSe.h"
#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/conversao/Conversao.h"
#include "dfe/nfse/provedor/GerenciadorProvedores.h"
#include "dfe/nfse/provedor/ProvedorNFSe.h"
#include "dfe/nfse/webservice/RequisicoesNFSe.h"
#include "platform/Caminhos.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/texto/Texto.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

namespace pellurix::dfe::nfse {

namespace {
// The base settings of an NFS-e component: its INI section and its services parameters.
class TConfiguracoesBaseNFSe : public TConfiguracoes {
public:
    using TConfiguracoes::TConfiguracoes;

protected:
    void NomearRecursos() override
    {
        SessaoIni = QStringLiteral("NFSe");
        WebServices().ResourceName = QStringLiteral("DfxNFSeXServicos");
    }
};

// Strips every trailing separator, not just one: "C:\notas\/" gives "C:\notas", and a lone "/"
// gives an empty string.
QString semBarraFinal(QString pasta)
{
    while (pasta.endsWith(QLatin1Char('\\')) || pasta.endsWith(QLatin1Char('/')))
        pasta.chop(1);
    return pasta;
}

// Accepts either separator as already closing the path and adds a backslash otherwise, so an empty
// folder becomes "\".
QString comBarraFinal(const QString& pasta)
{
    return pasta.endsWith(QLatin1Char('\\')) || pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('\\');
}

// Serves both as the INI section and as a folder name in PastaDoTipo, so changing it moves the
// saved settings and the output folders together.
const QString kSecaoNFSe = QStringLiteral("NFSe");
} // namespace

// The component holds a raw pointer to this printer and must drop it here, or it would print
// through a destroyed object. The derived part is already gone, so nothing on this path may call
// the printing methods.
TDfxNFSeXDANFSeBase::~TDfxNFSeXDANFSeBase()
{
    if (m_componente)
        m_componente->SetDANFSE(nullptr);
}

// m_componente is not assigned here: SetDANFSE writes both ends, including the null left by
// unlinking the old component.
void TDfxNFSeXDANFSeBase::setDfxNFSe(TDfxNFSeX* componente)
{
    if (componente == m_componente)
        return;
    if (m_componente)
        m_componente->SetDANFSE(nullptr);
    if (componente)
        componente->SetDANFSE(this);
}

QString LimparMotivoCancelamento(const QString& motivo)
{
    QString texto = motivo;
    // The pair goes first so that a Windows line break yields one separator: "a\r\nb" becomes
    // "a;b", where replacing the single characters first would give "a;;b".
    texto.replace(QLatin1String("\r\n"), QLatin1String(";"));
    texto.replace(QLatin1Char('\r'), QLatin1Char(';'));
    texto.replace(QLatin1Char('\n'), QLatin1Char(';'));
    return RemoverAcentos(texto);
}

TDfxNFSeX::TDfxNFSeX()
    : m_notas(*this)
{
    // Runs in the constructor body, when virtual calls already reach this class's versions; from a
    // base constructor they would not.
    Inicializar();
}

TDfxNFSeX::~TDfxNFSeX()
{
    // Only unlinks: the printer is not owned and may outlive the component, so its back pointer
    // has to be cleared.
    SetDANFSE(nullptr);
}

std::unique_ptr<TConfiguracoes> TDfxNFSeX::CriarConfiguracoes()
{
    return std::make_unique<TConfiguracoesBaseNFSe>(this);
}

void TDfxNFSeX::SetStatus(int status)
{
    if (status == m_status)
        return;
    // Stored before the callback, so a handler that reads the status sees the new value. Setting
    // the same status again notifies nobody.
    m_status = status;
    if (OnStatusChange)
        OnStatusChange(status);
}

// Keeps the link one to one. With A linked to P1 and B to P2, A.SetDANFSE(P2) clears P1's back
// pointer, makes B let go of P2, then joins A and P2. Neither side is deleted.
void TDfxNFSeX::SetDANFSE(TDfxNFSeXDANFSeBase* danfse)
{
    if (danfse == m_danfse)
        return;
    if (m_danfse)
        m_danfse->m_componente = nullptr;
    // The nested call receives null, so it goes no deeper; it clears both the other component's
    // pointer and the printer's back pointer before the new link is written.
    if (danfse && danfse->m_componente)
        danfse->m_componente->SetDANFSE(nullptr);
    m_danfse = danfse;
    if (m_danfse)
        m_danfse->m_componente = this;
}

void TDfxNFSeX::SetCodigoMunicipio(int codigo)
{
    TGeralConfNFSe& geral = m_conf.Geral;
    geral.CodigoMunicipio = codigo;
    // Zero stores the code and stops: the municipality data and the provider chosen earlier stay
    // in place.
    if (codigo == 0)
        return;
    LerParamsIniServicos(true);
    m_conf.WebServices.Params = ConfiguracoesDFe().WebServices().Params;
    const TIniMemoria ini(m_conf.WebServices.Params);
    // The section name is the code in plain decimal, so 3550308 reads the keys under [3550308].
    const QString secao = QString::number(codigo);
    geral.xMunicipio = ini.ReadString(secao, QStringLiteral("Nome"));
    geral.xUF = ini.ReadString(secao, QStringLiteral("UF"));
    geral.xProvedor = ini.ReadString(secao, QStringLiteral("Provedor"));
    bool ok = false;
    // A missing version key reads as "1.00", and a text that the conversion rejects falls back to
    // ve100.
    geral.Versao = StrToVersaoNFSe(ok, ini.ReadString(secao, QStringLiteral("Versao"), QStringLiteral("1.00")));
    if (!ok)
        geral.Versao = ve100;
    // A known municipality without a provider is refused only under the provider's own layout; the
    // national layout supplies its provider below.
    if (!geral.xMunicipio.isEmpty() && geral.xProvedor.isEmpty() && geral.LayoutNFSe == lnfsProvedor)
        throw EDfxDFeException(QStringLiteral("CodIBGE/Município: [%1/%2] não está associado a nenhum Provedor.")
                                   .arg(secao, geral.xMunicipio));
    geral.Provedor = StrToProvedor(geral.xProvedor);
    // Overrides whatever the table said, and must come before the proNenhum test so that a
    // municipality with no provider of its own still passes under the national layout.
    if (geral.LayoutNFSe == lnfsPadraoNacionalv1) {
        geral.xProvedor = QStringLiteral("PadraoNacional");
        geral.Versao = ve100;
        geral.Provedor = proPadraoNacional;
    }
    if (geral.Provedor == proNenhum)
        throw EDfxDFeException(QStringLiteral("Código do Município [%1] não Encontrado.").arg(secao));
    if (!geral.xUF.isEmpty())
        ConfiguracoesDFe().WebServices().setUF(geral.xUF);
    // The old provider is destroyed before the new one is built, so the two never coexist, and if
    // GetProvider throws the component is left with none.
    m_provider.reset();
    m_provider = TDfxNFSeXProviderManager::GetProvider(*this);
    if (m_provider) {
        // The flag lives in two places; a newly made provider has to receive the value already
        // held in m_conf.
        m_provider->GetConfigGeral().TabServicosExterna = m_conf.Arquivos.TabServicosExt;
        geral.Layout = loABRASF; // the only providers the manager makes are ABRASF ones
    }
}

// Updates both copies of the flag. With no provider yet, the value waits in m_conf until
// SetCodigoMunicipio hands it over.
void TDfxNFSeX::SetTabServicosExt(bool externa)
{
    m_conf.Arquivos.TabServicosExt = externa;
    if (m_provider)
        m_provider->GetConfigGeral().TabServicosExterna = externa;
}

// Requests call this first, so a missing provider throws before the previous response is cleared.
IDfxNFSeXProvider& TDfxNFSeX::ProvedorObrigatorio() const
{
    if (!m_provider)
        throw EDfxNFSeException(QStringLiteral("Nenhum provedor selecionado"));
    return *m_provider;
}

void TDfxNFSeX::Emitir(const QString& numeroLote, TmodoEnvio modo, bool imprimir)
{
    IDfxNFSeXProvider& provedor = ProvedorObrigatorio();
    TNFSeEmiteResponse& resposta = m_webServices.Emite;
    // Clearing has to precede the assignments, or it would wipe the inputs the provider is about
    // to read.
    resposta.Clear();
    resposta.NumeroLote = numeroLote;
    resposta.ModoEnvio = modo;
    provedor.Emite();
    if (!m_danfse)
        return;
    SetStatus(6);
    // Brings the status back to idle on every exit, including the return below when printing was
    // not asked for and an exception from a note's printing.
    const auto ocioso = qScopeGuard([this] { SetStatus(stNFSeIdle); });
    if (!imprimir)
        return;
    // Notes not marked Confirmada are skipped, and each confirmed one is printed as its own job.
    for (int i = 0; i < m_notas.Count(); ++i)
        if (m_notas.Item(i).Confirmada)
            m_notas.Item(i).Imprimir();
}

void TDfxNFSeX::ConsultarNFSeporRps(
    const QString& numeroRps, const QString& serie, const QString& tipo, const QString& codigoVerificacao)
{
    IDfxNFSeXProvider& provedor = ProvedorObrigatorio();
    TNFSeConsultaNFSeporRpsResponse& resposta = m_webServices.ConsultaNFSeporRps;
    resposta.Clear();
    resposta.NumeroRpsConsulta = numeroRps;
    resposta.SerieRpsConsulta = serie;
    resposta.TipoRpsConsulta = tipo;
    resposta.CodigoVerificacao = codigoVerificacao;
    provedor.ConsultaNFSeporRps();
}

void TDfxNFSeX::CancelarNFSe(const TInfCancelamento& pedido)
{
    IDfxNFSeXProvider& provedor = ProvedorObrigatorio();
    TNFSeCancelaNFSeResponse& resposta = m_webServices.CancelaNFSe;
    resposta.Clear();
    TInfCancelamento& inf = *resposta.InfCancelamento;
    // Works on the response's copy, so the caller's request stays untouched. A number given by the
    // caller wins over the one in the key, and a key of 21 characters or fewer leaves the number
    // empty.
    inf = pedido;
    inf.MotivoCancelamento = LimparMotivoCancelamento(pedido.MotivoCancelamento);
    // The key holds the note's number at characters 22 to 30.
    if (!inf.ChaveNFSe.isEmpty() && inf.NumeroNFSe.isEmpty())
        inf.NumeroNFSe = inf.ChaveNFSe.mid(21, 9);
    provedor.CancelaNFSe();
}

void TDfxNFSeX::EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem,
    const QStringList& cc, const QStringList& anexos, const QByteArray* documento, const QString& nomeDocumento,
    const QStringList& replyTo, const QStringList& bcc)
{
    SetStatus(7);
    // The guard also restores idle when sending throws.
    const auto ocioso = qScopeGuard([this] { SetStatus(stNFSeIdle); });
    TDfxDFe::EnviarEmail(para, assunto, mensagem, cc, anexos, documento, nomeDocumento, replyTo, bcc);
}

// Builds the identifier from the note's number, or from the RPS number while the note has none.
// The short form joins number and series without a separator: 123 and "A" give "123A".
QString TDfxNFSeX::GetNumID(const TNFSe* nfse) const
{
    if (!nfse)
        throw EDfxNFSeException(QStringLiteral("Não foi informado o objeto TNFSe para gerar a chave!"));
    const bool temNumero = !nfse->Numero.isEmpty();
    const QString numero = temNumero ? nfse->Numero : nfse->IdentificacaoRps.Numero;
    if (!m_conf.Arquivos.NomeLongoNFSe)
        return numero + (temNumero ? nfse->SeriePrestacao : nfse->IdentificacaoRps.Serie);
    // Text that is not a whole number, such as "12A", and negative values count as zero in the
    // long form.
    bool ok = false;
    qint64 valor = numero.trimmed().toLongLong(&ok);
    if (!ok || valor < 0)
        valor = 0;
    const int uf = ConfiguracoesDFe().WebServices().UFCodigo();
    // State code 35, March 2024, CPF 123.456.789-09 and number 42 give 35 + 2403 + 00012345678909
    // + 56 + 000000000000042, 37 characters. The widths are minimums: longer values are not cut.
    return QStringLiteral("%1").arg(uf, 2, 10, QLatin1Char('0')) + nfse->DataEmissao.toString(QStringLiteral("yyMM"))
        + Somente_Digitos(nfse->Prestador.Identificacao.CpfCnpj).rightJustified(14, QLatin1Char('0'))
        + QStringLiteral("56") + QStringLiteral("%1").arg(valor, 15, 10, QLatin1Char('0'));
}

QString TDfxNFSeX::PastaDoTipo(
    const QString& pasta, const QString& literal, const QString& cnpj, const QString& ie, const QDateTime& data)
{
    TArquivosConf& arquivos = ConfiguracoesDFe().Arquivos();
    // A folder configured for the type takes the type's literal through GetPath; a blank one falls
    // back to the general folder below. Both results come back without a trailing separator.
    if (!pasta.trimmed().isEmpty())
        return semBarraFinal(arquivos.GetPath(pasta.trimmed(), literal, cnpj, ie, data, GetNomeModeloDFe()));
    QString geral = arquivos.GetPath(m_conf.Arquivos.PathGer.trimmed(), kSecaoNFSe, cnpj, ie, data, GetNomeModeloDFe());
    // With AdicionarLiteral off the section name is appended here, so a general folder "C:\Docs"
    // leads to "C:\Docs\NFSe\Notas". With it on, only the type's literal is added.
    if (!arquivos.AdicionarLiteral)
        geral = comBarraFinal(geral) + kSecaoNFSe;
    const QString resultado = comBarraFinal(geral) + literal;
    plataforma::criarPastas(resultado);
    return resultado;
}

QString TDfxNFSeX::GetPathRPS(const QString& cnpj, const QString& ie, const QDateTime& data)
{
    return PastaDoTipo(m_conf.Arquivos.PathRPS, QStringLiteral("Recibos"), cnpj, ie, data);
}

QString TDfxNFSeX::GetPathNFSe(const QString& cnpj, const QString& ie, const QDateTime& data)
{
    return PastaDoTipo(m_conf.Arquivos.PathNFSe, QStringLiteral("Notas"), cnpj, ie, data);
}

QString TDfxNFSeX::GetPathCan(const QString& cnpj, const QString& ie, const QDateTime& data)
{
    return PastaDoTipo(m_conf.Arquivos.PathCan, QStringLiteral("Can"), cnpj, ie, data);
}

QString TDfxNFSeX::GetPathEvento(const QString& cnpj, const QString& ie, const QDateTime& data)
{
    // Events share the PathNFSe setting with the notes; only the literal tells the two apart.
    return PastaDoTipo(m_conf.Arquivos.PathNFSe, QStringLiteral("Eventos"), cnpj, ie, data);
}

void TDfxNFSeX::Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta, bool declaracao)
{
    // A name that already contains a separator is taken as a path, and pasta is then ignored.
    const QString caminho = nomeArquivo.contains(QLatin1Char('\\')) || nomeArquivo.contains(QLatin1Char('/'))
        ? nomeArquivo
        : comBarraFinal(pasta) + nomeArquivo;
    QByteArray dados = conteudo.toUtf8();
    // Content that already opens with a declaration, even after leading blanks, does not get
    // another, since a second one would make the XML malformed.
    if (declaracao && !conteudo.trimmed().startsWith(QLatin1String("<?xml")))
        dados.prepend("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    const QString local = plataforma::caminhoLocal(caminho);
    // QSaveFile does not create missing folders, so opening would fail without this step.
    plataforma::criarPastas(QFileInfo(local).absolutePath());
    // Written whole or not at all: an older file is never left half overwritten.
    QSaveFile arquivo(local);
    // The tests run in order and stop at the first failure, so commit, which puts the new file in
    // place, is reached only after all the bytes were accepted.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(dados) != dados.size() || !arquivo.commit())
        throw EDfxNFSeException(QStringLiteral("Erro ao salvar %1: %2").arg(caminho, arquivo.errorString()));
}

namespace {
QString logicoIni(bool v)
{
    // LerIni compares with exactly "1", so a hand-written "true" reads as false.
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// The issuer's printed data, one key per field.
template <typename Dados, typename Acao> void camposDadosEmitente(Dados& d, Acao acao)
{
    acao(QStringLiteral("NomeFantasia"), d.NomeFantasia);
    acao(QStringLiteral("InscricaoEstadual"), d.InscricaoEstadual);
    acao(QStringLiteral("Endereco"), d.Endereco);
    acao(QStringLiteral("Numero"), d.Numero);
    acao(QStringLiteral("CEP"), d.CEP);
    acao(QStringLiteral("Bairro"), d.Bairro);
    acao(QStringLiteral("Complemento"), d.Complemento);
    acao(QStringLiteral("Municipio"), d.Municipio);
    acao(QStringLiteral("UF"), d.UF);
    acao(QStringLiteral("CodigoMunicipio"), d.CodigoMunicipio);
    acao(QStringLiteral("Telefone"), d.Telefone);
    acao(QStringLiteral("Email"), d.Email);
}

// The text keys of both groups; the credentials are not among them.
template <typename Conf, typename Acao> void camposTextoNFSe(Conf& c, Acao acao)
{
    // One list serves both directions: GravarIni passes a const configuration with an action that
    // writes, LerIni a mutable one with an action that assigns. A key therefore cannot be saved
    // under one name and read under another.
    acao(QStringLiteral("CNPJPrefeitura"), c.Geral.CNPJPrefeitura);
    acao(QStringLiteral("Emitente.CNPJ"), c.Geral.Emitente.CNPJ);
    acao(QStringLiteral("Emitente.InscMun"), c.Geral.Emitente.InscMun);
    acao(QStringLiteral("Emitente.RazSocial"), c.Geral.Emitente.RazSocial);
    acao(QStringLiteral("Emitente.WSUser"), c.Geral.Emitente.WSUser);
    // Prefixes the inner keys, so CEP is stored as "Emitente.Dados.CEP". The auto& parameter
    // accepts const fields when saving and mutable ones when loading.
    camposDadosEmitente(c.Geral.Emitente.DadosEmitente,
        [&](const QString& chave, auto& valor) { acao(QStringLiteral("Emitente.Dados.") + chave, valor); });
    acao(QStringLiteral("PathGer"), c.Arquivos.PathGer);
    acao(QStringLiteral("PathRps"), c.Arquivos.PathRPS);
    acao(QStringLiteral("PathNFSe"), c.Arquivos.PathNFSe);
    acao(QStringLiteral("PathCan"), c.Arquivos.PathCan);
}

template <typename Conf, typename Acao> void camposLogicosNFSe(Conf& c, Acao acao)
{
    acao(QStringLiteral("ConsultaLoteAposEnvio"), c.Geral.ConsultaLoteAposEnvio);
    acao(QStringLiteral("ConsultaAposCancelar"), c.Geral.ConsultaAposCancelar);
    acao(QStringLiteral("MontarPathSchema"), c.Geral.MontarPathSchema);
    acao(QStringLiteral("EmissaoPathNFSe"), c.Arquivos.EmissaoPathNFSe);
    acao(QStringLiteral("NomeLongoNFSe"), c.Arquivos.NomeLongoNFSe);
    acao(QStringLiteral("TabServicosExt"), c.Arquivos.TabServicosExt);
}

// The current value is the default, so a missing key changes nothing, and neither does unreadable
// text: "abc" with a current value of 2 gives 2.
int inteiroIni(const ArquivoIni& ini, const QString& chave, int atual)
{
    bool ok = false;
    const int v = ini.valor(kSecaoNFSe, chave, QString::number(atual)).toInt(&ok);
    return ok ? v : atual;
}
} // namespace

void TDfxNFSeX::GravarIni(ArquivoIni& ini) const
{
    ConfiguracoesDFe().GravarIni(ini);
    ini.gravar(kSecaoNFSe, QStringLiteral("CodigoMunicipio"), QString::number(m_conf.Geral.CodigoMunicipio));
    // Enumerations are saved as their integer values, so renumbering the enumerators would change
    // the meaning of files already saved.
    ini.gravar(kSecaoNFSe, QStringLiteral("LayoutNFSe"), QString::number(int(m_conf.Geral.LayoutNFSe)));
    ini.gravar(kSecaoNFSe, QStringLiteral("Assinaturas"), QString::number(int(m_conf.Geral.Assinaturas)));
    ini.gravar(
        kSecaoNFSe, QStringLiteral("FormatoDiscriminacao"), QString::number(int(m_conf.Geral.FormatoDiscriminacao)));
    camposTextoNFSe(m_conf, [&](const QString& chave, const QString& valor) { ini.gravar(kSecaoNFSe, chave, valor); });
    camposLogicosNFSe(
        m_conf, [&](const QString& chave, bool valor) { ini.gravar(kSecaoNFSe, chave, logicoIni(valor)); });
}

void TDfxNFSeX::LerIni(const ArquivoIni& ini)
{
    ConfiguracoesDFe().LerIni(ini);
    TGeralConfNFSe& geral = m_conf.Geral;
    geral.LayoutNFSe = TLayoutNFSe(inteiroIni(ini, QStringLiteral("LayoutNFSe"), geral.LayoutNFSe));
    geral.Assinaturas = TAssinaturas(inteiroIni(ini, QStringLiteral("Assinaturas"), geral.Assinaturas));
    geral.FormatoDiscriminacao
        = TFormatoDiscriminacao(inteiroIni(ini, QStringLiteral("FormatoDiscriminacao"), geral.FormatoDiscriminacao));
    // Each field is its own default, so a key missing from the file keeps the value in memory.
    camposTextoNFSe(m_conf, [&](const QString& chave, QString& valor) { valor = ini.valor(kSecaoNFSe, chave, valor); });
    camposLogicosNFSe(m_conf, [&](const QString& chave, bool& valor) {
        valor = ini.valor(kSecaoNFSe, chave, logicoIni(valor)) == QLatin1String("1");
    });
    SetTabServicosExt(m_conf.Arquivos.TabServicosExt);
    // Stays last because it reads LayoutNFSe and TabServicosExt, loaded above, to choose and set
    // up the provider. It throws when the code leads to no provider, by which time the other
    // settings are already in memory.
    SetCodigoMunicipio(inteiroIni(ini, QStringLiteral("CodigoMunicipio"), geral.CodigoMunicipio));
}

} // namespace pellurix::dfe::nfse
