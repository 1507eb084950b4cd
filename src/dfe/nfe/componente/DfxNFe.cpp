/*
 * Runs the NF-e operations of one component: sending notes and events, querying, fetching
 * distributed documents, e-mailing, and choosing schemas and services from the configuration.
 * InicializarNFe creates the notes, events and web services that the operations share, so it comes
 * before them. Event and distribution calls fill a service object, execute it, and report failure
 * through an exception carrying its message. The printed report is linked in both directions, and
 * SetDANFE keeps the two pointers consistent.
 */
#include "dfe/nfe/componente/DfxNFe.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/componente/DANFeReport.h"
#include "dfe/nfe/componente/NFeExcecao.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/servicos/WebServices.h"

#include <QDir>

namespace pellurix::dfe::nfe {

TDfxNFe::TDfxNFe() = default;

TDfxNFe::~TDfxNFe()
{
    // Clears the report's pointer back to this component; a report that lives longer would
    // otherwise keep a dangling one.
    SetDANFE(nullptr);
}

void TDfxNFe::InicializarNFe()
{
    Inicializar();
    m_notas = std::make_unique<TNotasFiscais>(*this);
    m_eventos = std::make_unique<TEventoNFe>();
    // The web services receive references to the notes and events, so both have to exist by now.
    m_webServices = std::make_unique<TWebServices>(*this, *m_notas, *m_eventos);
}

void TDfxNFe::SetStatus(TStatusNFe status)
{
    if (status == m_status)
        return;
    // The state is stored before the callback, so the handler already sees the new one. Setting
    // the same status again does not notify.
    m_status = status;
    if (OnStatusChange)
        OnStatusChange(*this);
}

// Logs and throws, so it never returns normally. Callers depend on that: EnviarEvento uses the
// note it found right after this guard.
void TDfxNFe::Recusar(const QString& mensagem)
{
    FazerLog(QStringLiteral("ERRO: ") + mensagem);
    throw EDfxNFeException(mensagem);
}

void TDfxNFe::LerServicoDeParams(TLayOut layout, double& versao, QString& url, QString& servico, QString& acao)
{
    // In the two SVC contingency modes a virtual authority replaces the configured state in the
    // address look-up; every other emission form keeps the configured UF.
    QString uf = Configuracoes().WebServices().UF();
    if (Configuracoes().Geral().FormaEmissao == TdfxTipoEmissao::teSVCAN)
        uf = QStringLiteral("SVC-AN");
    else if (Configuracoes().Geral().FormaEmissao == TdfxTipoEmissao::teSVCRS)
        uf = QStringLiteral("SVC-RS");
    versao = VersaoDFToDbl(Configuracoes().Geral().VersaoDF);
    TDfxDFe::LerServicoDeParams(GetNomeModeloDFe(), uf, Configuracoes().WebServices().Ambiente, LayOutToServico(layout),
        versao, url, &servico, &acao);
}

QString TDfxNFe::LerVersaoDeParams(TLayOut layout)
{
    const double versao = TDfxDFe::LerVersaoDeParams(GetNomeModeloDFe(), Configuracoes().WebServices().UF(),
        Configuracoes().WebServices().Ambiente, LayOutToServico(layout), VersaoDFToDbl(Configuracoes().Geral().VersaoDF));
    // Two decimals are always written, so 4 becomes "4.00".
    return QString::number(versao, 'f', 2);
}

// A version of zero or less gives an empty name. Otherwise the schema name gets the version with
// two decimals, so 1 ends in "_v1.00.xsd"; the EPEC schema also carries the document model's
// prefix, giving each prefix its own file.
QString TDfxNFe::GerarNomeArqSchemaEvento(TSchemaNFe schema, double versao) const
{
    if (versao <= 0)
        return {};
    QString nome = SchemaEventoToStr(schema);
    if (schema == TSchemaNFe::schEnvEPEC)
        nome += GetNomeModeloDFe();
    return QDir(Configuracoes().Arquivos().PathSchemas()).filePath(
        nome + QStringLiteral("_v") + QString::number(versao, 'f', 2) + QStringLiteral(".xsd"));
}

bool TDfxNFe::Enviar(qint64 lote, bool imprimir, bool sincrono, bool zipado)
{
    return EnviarLote(QString::number(lote), imprimir, sincrono, zipado);
}

bool TDfxNFe::EnviarLote(const QString& lote, bool imprimir, bool sincrono, bool zipado)
{
    // Earlier answers are cleared before the checks, so a refused batch does not leave the
    // previous results in place.
    WebServices().Enviar.Clear();
    WebServices().Retorno.Clear();
    const int quantidade = NotasFiscais().Count();
    if (quantidade == 0)
        Recusar(QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
    // A batch of 50 passes and 51 is refused, before anything is signed.
    if (quantidade > 50)
        Recusar(QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: ")
            + QString::number(quantidade));
    // Signing comes first because the NF-e schema requires the signature element, so an unsigned
    // note would not validate.
    NotasFiscais().Assinar();
    NotasFiscais().Validar();
    const bool resultado = WebServices().Envia(lote, sincrono, zipado);
    // Printing needs the request flag and a linked report, and covers only the notes that are
    // confirmed after sending.
    if (imprimir && DANFE())
        for (int i = 0; i < NotasFiscais().Count(); ++i)
            if (NotasFiscais()[i].Confirmada())
                NotasFiscais()[i].Imprimir();
    return resultado;
}

bool TDfxNFe::Consultar(const QString& chave, bool extrairEventos)
{
    if (chave.isEmpty() && NotasFiscais().Count() == 0)
        GerarException(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
    TNFeConsulta& consulta = WebServices().Consulta;
    consulta.ExtrairEventos = extrairEventos;
    // An explicit key drops the loaded notes and queries that key alone. Without one, each loaded
    // note is queried in turn through the same service object.
    if (!chave.isEmpty()) {
        NotasFiscais().Clear();
        consulta.SetNFeChave(chave);
        consulta.Executar();
    } else {
        for (int i = 0; i < NotasFiscais().Count(); ++i) {
            consulta.SetNFeChave(NotasFiscais()[i].NumID());
            consulta.Executar();
        }
    }
    return true;
}

bool TDfxNFe::EnviarEvento(qint64 lote)
{
    TEventoNFe& eventos = EventoNFe();
    const int quantidade = eventos.Evento.Count();
    if (quantidade == 0)
        Recusar(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    if (quantidade > 20)
        Recusar(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: ")
            + QString::number(quantidade));
    TNFeEnvEvento& servico = WebServices().EnvEvento;
    servico.idLote = lote;
    for (int i = 0; i < quantidade; ++i) {
        TInfEvento& e = eventos.Evento[i].InfEvento;
        // Zero stands for a sequence that was not filled in; other values are kept. The
        // environment below is always overwritten from the configuration.
        if (e.nSeqEvento == 0)
            e.nSeqEvento = 1;
        e.tpAmb = Configuracoes().WebServices().Ambiente;
        // With no notes loaded there is nothing to complete the event from, so its remaining
        // fields go as the caller set them.
        if (NotasFiscais().Count() == 0)
            continue;
        // An event without a key takes the first loaded note. One with a key must match a loaded
        // note, and the search stops at the first match.
        NotaFiscal* nota = nullptr;
        const QString chave = e.chNFe.trimmed();
        if (chave.isEmpty()) {
            nota = &NotasFiscais()[0];
        } else {
            const QString caracteres = CaracteresChave(chave);
            for (int n = 0; n < NotasFiscais().Count() && !nota; ++n)
                if (NotasFiscais()[n].NumID() == caracteres)
                    nota = &NotasFiscais()[n];
            if (!nota)
                Recusar(QStringLiteral("Não existe NFe com a chave [") + chave + QStringLiteral("] carregada"));
        }
        // Only blank fields are filled from the note. The key is set before the cancellation step,
        // which may query by it.
        if (e.CNPJ.isEmpty())
            e.CNPJ = nota->NFe.Emit.CNPJCPF;
        if (e.chNFe.isEmpty())
            e.chNFe = nota->NumID();
        // A cancellation needs the authorisation protocol. It is taken from the event, then from
        // the loaded note, and only then through a query to the authority; a failed query stops
        // the batch before it is sent.
        if (e.tpEvento == TdfxTpEvento::teCancelamento && e.detEvento.nProt.isEmpty()) {
            e.detEvento.nProt = nota->NFe.procNFe.nProt;
            if (e.detEvento.nProt.isEmpty()) {
                TNFeConsulta& consulta = WebServices().Consulta;
                consulta.SetNFeChave(e.chNFe);
                if (!consulta.Executar())
                    throw EDfxNFeException(consulta.Msg);
                e.detEvento.nProt = consulta.Protocolo;
            }
        }
    }
    if (!servico.Executar())
        GerarException(servico.Msg);
    return true;
}

bool TDfxNFe::DistribuicaoDFe(
    int cUFAutor, const QString& cnpjCpf, const QString& ultNSU, const QString& nsu, const QString& chave)
{
    TDistribuicaoDFe& servico = WebServices().DistribuicaoDFe;
    // All five fields are assigned on each call, so no selector from an earlier request stays in
    // the shared service object.
    servico.cUFAutor = cUFAutor;
    servico.CNPJCPF = cnpjCpf;
    servico.ultNSU = ultNSU;
    servico.NSU = nsu;
    servico.chNFe = chave;
    if (!servico.Executar())
        GerarException(servico.Msg);
    return true;
}

// Leaves both NSU values empty, so the key is the only selector.
bool TDfxNFe::DistribuicaoDFePorChaveNFe(int cUFAutor, const QString& cnpjCpf, const QString& chave)
{
    return DistribuicaoDFe(cUFAutor, cnpjCpf, {}, {}, chave);
}

void TDfxNFe::ImprimirEventoPDF()
{
    if (!DANFE())
        GerarException(QStringLiteral("Componente DANFE não associado."));
    else
        DANFE()->ImprimirEVENTOPDF(nullptr);
}

QByteArray TDfxNFe::GravarStreamEvento()
{
    // The XML is generated only when none is held; text generated earlier is returned as it
    // stands.
    if (EventoNFe().Gerador.ArquivoFormatoXML.isEmpty())
        EventoNFe().GerarXML();
    return EventoNFe().Gerador.ArquivoFormatoXML.toUtf8();
}

void TDfxNFe::EnviarEmailEvento(const QString& para, const QString& assunto, const QStringList& mensagem,
    const QStringList& cc, const QStringList& anexos, const QStringList& replyTo)
{
    QStringList arquivos = anexos;
    // The recipient gets the event as the authority registered it (signed, with its answer), the same text as
    // the stored file; the unsigned request batch only when no such text is held.
    const bool processado
        = EventoNFe().Evento.Count() == 1 && EventoNFe().Evento[0].XML.contains(QLatin1String("<procEventoNFe"));
    const QByteArray documento = processado ? EventoNFe().Evento[0].XML.toUtf8() : GravarStreamEvento();
    // The PDF has to be produced first, because ArquivoPDF names the last one written.
    ImprimirEventoPDF();
    if (DANFE())
        arquivos << DANFE()->ArquivoPDF();
    QString id;
    // Only the digits of the first event's Id go into the attachment name: "ID110111" gives
    // "110111-procEventoNFe.xml".
    if (EventoNFe().Evento.Count() > 0)
        for (const QChar c : EventoNFe().Evento[0].InfEvento.Id)
            if (c.isDigit())
                id += c;
    EnviarEmail(para, assunto, mensagem, cc, arquivos, &documento, id + QStringLiteral("-procEventoNFe.xml"), replyTo);
}

void TDfxNFe::EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem,
    const QStringList& cc, const QStringList& anexos, const QByteArray* documento, const QString& nomeDocumento,
    const QStringList& replyTo, const QStringList& bcc)
{
    SetStatus(TStatusNFe::stNFeEmail);
    // Returns the status to idle on every exit, also when sending throws. The OnStatusChange
    // handler runs inside this destructor, so it must not throw there.
    struct Ocioso {
        TDfxNFe& c;
        ~Ocioso() { c.SetStatus(TStatusNFe::stIdle); }
    } const ocioso { *this };
    TDfxDFe::EnviarEmail(para, assunto, mensagem, cc, anexos, documento, nomeDocumento, replyTo, bcc);
}

void TDfxNFe::SetDANFE(TDfxDFeDANFeReport* danfe)
{
    if (danfe == m_danfe)
        return;
    // The back pointer is cleared only if it still names this component; a report linked to
    // another one meanwhile keeps its new link. Ownership stays with the caller.
    if (m_danfe && m_danfe->DfxNFe == this)
        m_danfe->DfxNFe = nullptr;
    m_danfe = danfe;
    if (m_danfe)
        m_danfe->DfxNFe = this;
}

void TDfxNFe::AssumirDANFE(std::unique_ptr<TDfxDFeDANFeReport> danfe)
{
    // The link moves first because the assignment below destroys the previously owned report; in
    // the opposite order SetDANFE would read a freed object.
    SetDANFE(danfe.get());
    m_danfeProprio = std::move(danfe);
}

std::unique_ptr<TConfiguracoes> TDfxNFe::CriarConfiguracoes()
{
    return std::make_unique<TConfiguracoesNFe>(this);
}

QString TDfxNFe::GetNomeModeloDFe() const
{
    return ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF());
}

// Maps the service name to its layout and then to a schema name; an unknown service gives an empty
// text, which GerarNomeArqSchema passes on as an empty file name.
QString TDfxNFe::NomeServicoToNomeSchema(const QString& servico) const
{
    bool ok = false;
    const TLayOut layout = ServicoToLayOut(ok, servico);
    return ok ? SchemaNFeToStr(LayOutToSchema(layout)) : QString();
}

bool TDfxNFe::CstatConfirmada(int cStat)
{
    return cStat == 100 || cStat == 110 || cStat == 150 || cStat == 301 || cStat == 302 || cStat == 303;
}

// Accepts exactly the codes of CstatConfirmada, so a change there also applies here.
bool TDfxNFe::CstatProcessado(int cStat)
{
    return CstatConfirmada(cStat);
}

// Shares no code with CstatConfirmada, so one status cannot count as both confirmed and cancelled.
bool TDfxNFe::CstatCancelada(int cStat)
{
    return cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155;
}

bool TDfxNFe::EhAutorizacao(TdfxVersaoDF versao, TdfxModeloDF modelo, int cUF)
{
    // For this model in version 3.10 the state decides: 35 gives true and 13 gives false. In
    // version 4.00 the test does not apply, and 13 gives true as well.
    if (modelo == TdfxModeloDF::moNFCe && versao == TdfxVersaoDF::ve310)
        return cUF != 13;
    return versao == TdfxVersaoDF::ve310 || versao == TdfxVersaoDF::ve400;
}

QString TDfxNFe::GerarNomeArqSchema(TLayOut layout, double versao)
{
    const QString nome = NomeServicoToNomeSchema(LayOutToServico(layout));
    if (nome.isEmpty())
        return {};
    double v = versao;
    return LocalizarSchema(nome, v);
}

// The schema follows the service that EhAutorizacao selects, so version 4.00 uses the
// authorisation layout and versions before 3.10 the older reception layout.
QString TDfxNFe::ArquivoSchemaNota(double versao, TdfxModeloDF modelo, int cUF)
{
    bool ok = false;
    const TLayOut layout = EhAutorizacao(DblToVersaoDF(ok, versao), modelo, cUF) ? TLayOut::LayNfeAutorizacao
                                                                                 : TLayOut::LayNfeRecepcao;
    return GerarNomeArqSchema(layout, versao);
}

// Versions other than 4.00 get veqr000 whatever is configured. For 4.00, veqr000 is raised to
// veqr100 and any other setting is kept.
TdfxVersaoQrCode TDfxNFe::GetVersaoQRCode(TdfxVersaoQrCode configurada, TdfxVersaoDF versao)
{
    if (versao != TdfxVersaoDF::ve400)
        return TdfxVersaoQrCode::veqr000;
    return configurada == TdfxVersaoQrCode::veqr000 ? TdfxVersaoQrCode::veqr100 : configurada;
}

} // namespace pellurix::dfe::nfe
