/*
 * Talks to the tax authority for status, consultation, cancellation, voiding, correction letters,
 * manifestation and download by key, and also prints documents and looks up postcodes. Events
 * share one path: componentePara configures a component, novoEvento fills in the event,
 * EnviarEvento sends it, and the result is read from that component before it is destroyed.
 * Failures reach the caller in different forms, as the text "Falha", as false or null, or as an
 * exception, so look at the method before relying on one. The mail and postcode factories are
 * shared state behind a single mutex.
 */
#include "config/ConfigNFE_DFX.h"

#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/FusoHorario.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/eventos/EnvEventoNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/servicos/WebServices.h"
#include "dfe/nfe/servicos/Outros.h"
#include "dfe/printing/DANFCEClass.h"
#include "email/DfxMailSmtp.h"
#include "shared/core/Sessao.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>

// The one-call services: each prepares its own component for the branch of the CNPJ, runs one operation
// and frees it.
namespace pellurix {

using namespace dfe;
using namespace dfe::nfe;

namespace {

// Returned in place of an answer by the methods that do not let exceptions out.
const QString kFalha = QStringLiteral("Falha");

// Guards both factories below, when they are replaced and when they are called.
std::mutex g_trava;
FabricaMail g_fabricaMail;
FabricaCEP g_fabricaCEP;

// The event's saved file name without "ID", before it is renamed: "<type><key><seq>-procEventoNFe.<ext>".
QString nomeEvento(const TDfxNFe& nfe, const QString& extensao)
{
    QString id = nfe.EventoNFe().Evento[0].InfEvento.Id;
    id.remove(QStringLiteral("ID"));
    return id + QStringLiteral("-procEventoNFe.") + extensao;
}

// Renames a file within one folder and returns false when the source is missing. The source is
// checked before the target is removed, so a missing source does not cost an existing target; the
// removal is needed because QFile::rename does not overwrite.
bool moverNaPasta(const QString& pasta, const QString& de, const QString& para)
{
    const QDir d(pasta);
    if (!QFileInfo::exists(d.filePath(de)))
        return false;
    QFile::remove(d.filePath(para));
    return QFile::rename(d.filePath(de), d.filePath(para));
}

// Creates a component configured for the CNPJ and the given model, and leaves set-up errors to the
// caller. The mail object is passed as a bare pointer, so whoever owns it must keep it alive as
// long as the component may send.
std::unique_ptr<TDfxNFe> componentePara(const QString& modelo, const QString& cnpj, bool salvar, TDfxMail* mail = nullptr)
{
    auto nfe = std::make_unique<TDfxNFe>();
    nfe->InicializarNFe();
    TConfigNFE_DFX::ConfiguraSSL_WinCrypt(*nfe);
    TConfigNFE_DFX::ConfiguraComponenteNFe(
        *nfe, mail, QStringLiteral("Normal"), QStringLiteral("WINCRYPT"), modelo, cnpj, salvar, QString());
    return nfe;
}

// Appends an event and returns a reference into the component's own list, so the caller can add
// the details of its type. Do not use the reference after the list is cleared. The first two
// digits of the key are the state code that selects the time zone: a key starting with 35 uses the
// time of São Paulo.
TInfEvento& novoEvento(TDfxNFe& nfe, const QString& chave, const QString& cnpj, TdfxTpEvento tipo)
{
    TInfEvento& e = nfe.EventoNFe().Evento.New().InfEvento;
    e.chNFe = chave;
    e.CNPJ = cnpj;
    // By the clocks of the note's state, as the note itself.
    e.dhEvento = dfe::HoraNaUF(plataforma::agora(), CUFtoUF(chave.left(2).toInt()));
    e.tpEvento = tipo;
    return e;
}

// The saved file of the first event, renamed; nothing when it was not saved.
void renomearEvento(const TDfxNFe& nfe, const QString& novoNome)
{
    if (nfe.EventoNFe().Evento.Count() == 0)
        return;
    const QString salvo = nfe.EventoNFe().Evento[0].RetInfEvento.NomeArquivo;
    if (salvo.isEmpty() || !QFileInfo::exists(salvo))
        return;
    // The new name stays in the folder where the component saved the event. An older file of that
    // name is removed first, since the rename would otherwise fail.
    const QString destino = QFileInfo(salvo).dir().filePath(novoNome);
    QFile::remove(destino);
    QFile::rename(salvo, destino);
}

QString texto(const QByteArray& dados)
{
    return QString::fromUtf8(dados);
}

} // namespace

// Returns the service's raw answer, also placed in `resposta`. Nothing is caught here: a set-up or
// connection error reaches the caller as an exception.
QString TConfigNFE_DFX::StatusServicoDFX(const QString& cnpj, QString& resposta)
{
    const auto nfe = componentePara(QStringLiteral("NFC"), cnpj, false);
    nfe->WebServices().StatusServico.Executar();
    resposta = texto(nfe->WebServices().StatusServico.RetornoWS);
    return resposta;
}

// Splits the test in two: the parameters are read now, and the returned function does the service
// call later. It gives 1 when the call finishes without an exception, 2 when the error text
// mentions the certificate and 3 for other failures, including parameters that could not be read.
std::function<int()> TConfigNFE_DFX::PreparaTestaStatusServico(const QString& cnpj)
{
    ParametrosNFe parametros;
    try {
        const SemDialogos semDialogos;
        parametros = LerParametros(QStringLiteral("NFC"), cnpj, QString());
    } catch (const std::exception&) {
        return [] { return 3; };
    }
    // The parameters are captured by value, so the function does not depend on this call's
    // arguments or locals and may run after it has returned.
    return [parametros] {
        try {
            TDfxNFe nfe;
            nfe.InicializarNFe();
            ConfiguraSSL_WinCrypt(nfe);
            AplicarParametros(nfe, nullptr, QStringLiteral("Normal"), QStringLiteral("WINCRYPT"), false, parametros);
            nfe.WebServices().StatusServico.Executar();
            return 1;
        } catch (const std::exception& e) {
            // The cause is recognised by the wording of the error alone; upper-casing makes the
            // match independent of letter case.
            return textoDoErro(e).toUpper().contains(QLatin1String("CERTIFICADO")) ? 2 : 3;
        }
    };
}

QString TConfigNFE_DFX::TestaStatusServico(const QString& cnpj, QString& codigo)
{
    // Runs both halves at once and gives the code as text: "1", "2" or "3".
    codigo = QString::number(PreparaTestaStatusServico(cnpj)());
    return codigo;
}

// Consults a document by its key or, when the key is empty, by its receipt number; with both empty
// the answer is empty. On failure it returns "Falha" and `resposta` stays empty. Errors are also
// shown to the user, except a silent abort.
QString TConfigNFE_DFX::ConsultarNFeDFX(
    const QString& chave, const QString& recibo, const QString& cnpj, const QString& arquivoXml, QString& resposta)
{
    resposta.clear();
    try {
        // The key's model (positions 21-22) decides the set-up and the folder the refreshed file is kept in: an
        // NF-e's beside its sent file, not among the NFC-e, and it needs no NFC-e CSC.
        const bool nfe55 = chave.size() == 44 && chave.mid(20, 2) == QLatin1String("55");
        const auto nfe = componentePara(nfe55 ? QStringLiteral("55") : QStringLiteral("NFC"), cnpj, true);
        // The file is optional. It is loaded before the consultation so that the component already
        // holds the note when the answer arrives.
        if (!arquivoXml.isEmpty() && QFileInfo::exists(arquivoXml))
            nfe->NotasFiscais().LoadFromFile(arquivoXml);
        if (!chave.isEmpty()) {
            nfe->WebServices().Consulta.SetNFeChave(chave);
            nfe->WebServices().Consulta.Executar();
            resposta = texto(nfe->WebServices().Consulta.RetWS);
        } else if (!recibo.isEmpty()) {
            nfe->WebServices().Recibo.Recibo = recibo;
            nfe->WebServices().Recibo.Executar();
            resposta = texto(nfe->WebServices().Recibo.RetWS);
        }
        return resposta;
    } catch (const AbortoSilencioso&) {
        return kFalha;
    } catch (const std::exception& e) {
        // An error that mentions DADOSPFX gets a message about the digital certificate, others a
        // general one; both end with the technical text.
        const QString erro = textoDoErro(e);
        const QString msg = erro.toUpper().contains(QLatin1String("DADOSPFX"))
            ? QStringLiteral("Não foi realizar a consulta, pois existe um problema com o CERTIFICADO DIGITAL. "
                             "Verifique se o certificado está instalado, ou se ele ainda é válido (DATA DE VALIDADE). "
                             "||Descrição técnica do erro: ")
            : QStringLiteral("Ocorreu um erro durante a consulta. |Descrição técnica do erro: ");
        ExibeMsg(msg + erro, QStringLiteral("Erro ao tentar emitir sua NFCe"), MsgErro, 16);
        return kFalha;
    }
}

// Loads the note from its file, consults it and returns the XML the component then holds for the
// note, not the service's answer. An unreadable file or a failed consultation returns "Falha".
QString TConfigNFE_DFX::ConsultarXMLNFCe(const QString& arquivoXml, const QString& cnpj, QString& resposta)
{
    try {
        const auto nfe = componentePara(QStringLiteral("Retrato"), cnpj, false);
        nfe->EventoNFe().Evento.Clear();
        nfe->NotasFiscais().Clear();
        nfe->NotasFiscais().LoadFromFile(arquivoXml);
        nfe->Consultar();
        resposta = nfe->NotasFiscais()[0].XMLOriginal;
        return resposta;
    } catch (const std::exception&) {
        return kFalha;
    }
}

// Sends a cancellation event for the key, with its protocol and reason, and returns the service's
// raw answer. The event's own status is not examined, so the caller has to read it in that answer.
// The unnamed integer is ignored.
QString TConfigNFE_DFX::CancelarNFeDFX(const QString& lote, const QString& chave, const QString& protocolo,
    const QString& justificativa, int, const QString& cnpj, const QString& modelo, QString& resposta)
{
    try {
        const auto nfe = componentePara(modelo, cnpj, true);
        nfe->EventoNFe().Evento.Clear();
        TInfEvento& e = novoEvento(*nfe, chave, cnpj, TdfxTpEvento::teCancelamento);
        e.detEvento.xJust = justificativa;
        e.detEvento.nProt = protocolo;
        nfe->EnviarEvento(lote.toLongLong());
        resposta = texto(nfe->WebServices().EnvEvento.RetWS);
        // Has to follow the sending, because the saved file's name is taken from the event's
        // result.
        renomearEvento(*nfe, chave + kSufixoEventoCancelamento);
        return resposta;
    } catch (const std::exception&) {
        return kFalha;
    }
}

// Voids a range of invoice numbers. Success returns the service's answer; failure returns either
// "Falha" alone, with the answer in `resposta`, or "Falha: " followed by the error text. A caller
// should therefore test how the result begins instead of comparing it whole.
QString TConfigNFE_DFX::InutilizarNumeracaoDFX(const QString& ano, const QString& justificativa, const QString& serie,
    const QString& numeroInicial, const QString& numeroFinal, const QString& modelo, const QString& cnpj,
    QString& resposta)
{
    // Declared outside the try so that the handler can still read an answer received before the
    // exception.
    std::unique_ptr<TDfxNFe> nfe;
    try {
        nfe = componentePara(modelo, cnpj, true);
        // Rejects text that is no whole number with an error naming it, instead of sending 0 to
        // the authority.
        const auto inteiro = [](const QString& t) {
            bool ok = false;
            const int n = t.trimmed().toInt(&ok);
            if (!ok)
                throw Erro(QStringLiteral("'") + t + QStringLiteral("' não é um número válido"));
            return n;
        };
        nfe->WebServices().Inutiliza(cnpj, justificativa, inteiro(ano), inteiro(modelo), inteiro(serie),
            inteiro(numeroInicial), inteiro(numeroFinal));
        resposta = texto(nfe->WebServices().Inutilizacao.RetWS);
        // Status 102 is the one accepted as success; with another status the answer remains in
        // `resposta` for the caller.
        return nfe->WebServices().Inutilizacao.cStat == 102 ? resposta : kFalha;
    } catch (const std::exception& e) {
        // A refused voiding is reported as a failure; the authority's answer, when one came, is kept for
        // the caller to show; without one the failure tells its own text (a request that met no answer says so).
        if (nfe)
            resposta = texto(nfe->WebServices().Inutilizacao.RetWS);
        return resposta.isEmpty() ? kFalha + QStringLiteral(": ") + textoDoErro(e) : kFalha;
    }
}

// Registers the buyer's confirmation of the operation. It returns true or throws, never false, so
// callers must handle the exception. The last parameter is ignored.
bool TConfigNFE_DFX::ManifestarConfirmacaoOperacao(const QString& cnpj, const QString& chave, const QString&)
{
    const auto nfe = componentePara(QStringLiteral("NFE"), cnpj, false);
    nfe->NotasFiscais().Clear();
    nfe->EventoNFe().Evento.Clear();
    TInfEvento& e = novoEvento(*nfe, chave, cnpj, TdfxTpEvento::teManifDestConfirmacao);
    e.cOrgaoInformado = 91;
    nfe->EnviarEvento(1);
    // The authority's refusal reaches the caller instead of passing for a registered manifestation.
    const TRetInfEvento& r = nfe->EventoNFe().Evento[0].RetInfEvento;
    // Both 135 and 136 count as registered; another status raises an error with its number and
    // reason.
    if (r.cStat != 135 && r.cStat != 136)
        throw Erro(QStringLiteral("Manifestação não registrada: ") + QString::number(r.cStat) + QStringLiteral(" - ")
            + r.xMotivo);
    return true;
}

// One copy prints once; any other count prints exactly twice, first with ViaConsumidor on and then
// with it off. A component whose report is not of the DANFCE class has no such flag and prints two
// equal copies.
void TConfigNFE_DFX::ImprimirViasDANFCe(TDfxNFe& componente, int copias)
{
    auto* danfce = dynamic_cast<printing::TDfxNFeDANFCEClass*>(componente.DANFE());
    if (copias == 1) {
        componente.NotasFiscais().Imprimir();
        return;
    }
    if (danfce)
        danfce->ViaConsumidor = true;
    componente.NotasFiscais().Imprimir();
    if (danfce)
        danfce->ViaConsumidor = false;
    componente.NotasFiscais().Imprimir();
}

// Prints the given XML and reports success as true or false without letting standard exceptions
// out. It takes over the component: the caller's pointer is null afterwards, whatever the result.
bool TConfigNFE_DFX::ImprimirDANFeDFX(
    std::unique_ptr<TDfxNFe>& componente, const QString& xml, const QString& impressora, int copias, bool preview)
{
    const std::unique_ptr<TDfxNFe> nfe = std::move(componente);
    try {
        if (!nfe || !nfe->DANFE())
            return false;
        auto* danfe = dynamic_cast<printing::TDfxDFeDANFeReport*>(nfe->DANFE());
        if (!danfe)
            return false;
        // Notes already loaded are removed, since the print call covers the component's whole
        // list.
        nfe->NotasFiscais().Clear();
        nfe->NotasFiscais().LoadFromString(xml);
        danfe->MostraPreview = preview;
        // An empty printer name falls back to the printer chosen for NFC-e. Preview and printer
        // are set before the print call that uses them.
        danfe->Impressora = impressora.isEmpty() ? Seleciona_Impressora_NFCe() : impressora;
        ImprimirViasDANFCe(*nfe, copias);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Replaces the function that creates mail objects; an empty one restores the configured mail
// account.
void definirFabricaMailNFe(FabricaMail fabrica)
{
    const std::lock_guard trava(g_trava);
    g_fabricaMail = std::move(fabrica);
}

std::unique_ptr<TDfxMail> Cria_Mail_NFe(const QString& conta, const QString& filial)
{
    std::unique_ptr<TDfxMail> mail;
    {
        // The factory runs while the lock is held, so it must not call definirFabricaMailNFe or
        // definirServicoCEP: the mutex is not recursive. The inner block releases it before the
        // slower configuration.
        const std::lock_guard trava(g_trava);
        if (g_fabricaMail)
            mail = g_fabricaMail();
    }
    // Covers both the absence of a factory and a factory that returned null.
    if (!mail)
        TConfigNFE_DFX::ConfiguraEmailDFX(mail, conta, filial);
    return mail;
}

// Sends a correction letter and, once it is registered, names its XML and PDF after the key and
// sequence and mails them if an address was given. The raw answer is returned in either case.
// Nothing is caught, so an error after the sending also reaches the caller, although the letter
// may already be registered.
QString TConfigNFE_DFX::EnviarCartaCorrecao(const QString& chave, const QString& correcao, const QString&,
    const QString&, const QString&, const QString& sequencia, const QString&, const QString& cnpj,
    const QString& email, QString& resposta)
{
    // Declared before the component that points to it, so it is destroyed after it.
    std::unique_ptr<TDfxMail> mail = Cria_Mail_NFe(QStringLiteral("1"), QString::number(sessao().iCodigoFilial));
    const auto nfe = componentePara(QStringLiteral("NFE"), cnpj, true, mail.get());
    nfe->NotasFiscais().Clear();
    nfe->EventoNFe().Evento.Clear();
    TInfEvento& e = novoEvento(*nfe, chave, cnpj, TdfxTpEvento::teCCe);
    e.nSeqEvento = sequencia.toInt();
    e.detEvento.xCorrecao = correcao;
    e.detEvento.setXCondUso(QString()); // the legal text of the correction letter
    nfe->EnviarEvento(1);
    resposta = texto(nfe->WebServices().EnvEvento.RetornoWS);
    // Without status 135 there is no rename, PDF or mail, just the answer for the caller to
    // examine.
    if (nfe->EventoNFe().Evento[0].RetInfEvento.cStat != 135)
        return resposta;
    // The saved name must be read now, because the event list is cleared further down. When
    // nothing is recorded, the event folder and the usual file name are used instead.
    const QString salvo = nfe->EventoNFe().Evento[0].RetInfEvento.NomeArquivo;
    const QString pasta
        = salvo.isEmpty() ? nfe->Configuracoes().Arquivos().PathEvento : QFileInfo(salvo).absolutePath();
    const QString base = chave + QStringLiteral("_") + sequencia + QStringLiteral("-CCE.");
    moverNaPasta(pasta, salvo.isEmpty() ? nomeEvento(*nfe, QStringLiteral("xml")) : QFileInfo(salvo).fileName(),
        base + QStringLiteral("xml"));
    // The event is loaded again from the renamed file, so the PDF and the mail are made from the
    // saved document. The rename therefore has to come first.
    nfe->EventoNFe().Evento.Clear();
    nfe->EventoNFe().LerXML(QDir(pasta).filePath(base + QStringLiteral("xml")));
    auto* danfe = dynamic_cast<printing::TDfxDFeDANFeReport*>(nfe->DANFE());
    // The PDF folder must be set before the PDF is produced.
    if (danfe)
        danfe->setPathPDF(pasta);
    nfe->ImprimirEventoPDF();
    if (!email.isEmpty()) {
        const QString assunto = QStringLiteral("Carta de correção (CC-e) de sua NF de Chave ") + chave;
        nfe->EnviarEmailEvento(email, assunto,
            { QStringLiteral("Segue anexo, o XML e PDF da carta de correção (CC-e) de sua NF de Chave ") + chave });
    }
    // The PDF is renamed after the mail has gone, so the sending still finds it under the name it
    // was created with.
    const QString pdf = danfe ? danfe->ArquivoPDF() : QString();
    moverNaPasta(pasta, pdf.isEmpty() ? nomeEvento(*nfe, QStringLiteral("pdf")) : QFileInfo(pdf).fileName(),
        base + QStringLiteral("pdf"));
    return resposta;
}

// Gives the path of a supplier's XML, one file per key, in the XmlFornecedor folder. The key goes
// through CaracteresChave, as it does in the download's comparison.
QString Arquivo_XmlFornecedor(const QString& chave)
{
    return QDir(plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("XmlFornecedor")))
        .filePath(dfe::CaracteresChave(chave) + QStringLiteral("-nfe.xml"));
}

namespace {

// Creates the folder when needed and replaces an earlier file of the same key. A file that cannot
// be opened or written raises an error with its path.
void gravarXmlFornecedor(const QString& chave, const QString& xml)
{
    const QString arquivo = Arquivo_XmlFornecedor(chave);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml.toUtf8()) < 0)
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo);
}

} // namespace

// Asks the distribution service for a key's document, checks it and saves it. `resposta` receives
// the full XML, an empty text when a summary came, or the service's reason when there was no
// document. Errors are thrown, with their text left in `resposta` as well.
QString TConfigNFE_DFX::BaixarXMLPelaChave(
    const QString& cnpj, const QString& codigoUF, const QString& chave, QString& resposta, int* status)
{
    try {
        const auto nfe = componentePara(QStringLiteral("NFE"), cnpj, false);
        nfe->NotasFiscais().Clear();
        try {
            nfe->DistribuicaoDFePorChaveNFe(codigoUF.toInt(), cnpj, chave);
        } catch (...) {
            // A refusal the service answered still tells its status to the caller.
            const auto& recusa = nfe->WebServices().DistribuicaoDFe.retDistDFeInt;
            // Without an answer there is no result object, and the caller's status keeps its
            // earlier value.
            if (status && recusa)
                *status = recusa->cStat;
            throw;
        }
        const TRetDistDFeInt& ret = *nfe->WebServices().DistribuicaoDFe.retDistDFeInt;
        if (status)
            *status = ret.cStat;
        // One key was asked for, so the first document is the one used.
        if (ret.docZip.Count() > 0) {
            const QString xml = ret.docZip[0].XML;
            // The service may send a summary in place of the full note. The two hold the key in
            // different places, hence the two ways of reading it below.
            const bool resumo = xml.contains(QLatin1String("<resNFe"));
            // The answer is kept only under the key asked for, and only when it is that key's document:
            // another supplier's note must never pass for the one the buyer typed.
            QString chaveDoDocumento;
            if (resumo) {
                const qsizetype a = xml.indexOf(QLatin1String("<chNFe>"));
                const qsizetype b = xml.indexOf(QLatin1String("</chNFe>"), a);
                // The 7 is the length of "<chNFe>". If the tags are missing the key stays empty,
                // fails the comparison below and nothing is saved.
                if (a >= 0 && b > a)
                    chaveDoDocumento = xml.mid(a + 7, b - a - 7).trimmed();
            } else {
                nfe->NotasFiscais().LoadFromString(xml);
                chaveDoDocumento = nfe->NotasFiscais()[0].NumID();
            }
            if (dfe::CaracteresChave(chaveDoDocumento) != dfe::CaracteresChave(chave))
                throw Erro(QStringLiteral("O documento recebido tem a chave de acesso ") + chaveDoDocumento
                    + QStringLiteral(", diferente da chave informada ") + chave
                    + QStringLiteral(". O arquivo não foi gravado."));
            gravarXmlFornecedor(chave, xml);
            // The summary is saved too, but it is not returned as if it were the note: empty text
            // tells the caller that the full XML has not come.
            resposta = resumo ? QString() : xml;
            return resposta;
        }
        resposta = ret.xMotivo;
        // This one reason also brings up an explanation for the user; other reasons are just
        // returned.
        if (resposta == QLatin1String("Nenhum documento localizado"))
            ExibeMsg(QStringLiteral(
                         "Prezado usuário, o XML ainda não está disponível para baixar. Caso tenha feito recentemente a "
                         "manifestação aguarde mais alguns minutos para baixar a NF-e.||Algumas notas fiscais de compra "
                         "apresentam dificuldade para fazer download direto pelo nosso sistema, por vários motivos:|| > "
                         "Quando o servidor da receita (Sefaz) do emitente da NF estiver instável| > Quando a NF foi "
                         "emitida muito recentemente e não está disponível para download| > Quando o emitente emitiu "
                         "para outro CNPJ diferente do seu| > Quando a Manifestação do Destinatário foi feita há pouco "
                         "tempo.||Você pode tentar novamente mais tarde, solicitar o arquivo XML diretamente do seu "
                         "fornecedor, ou então acessar o link abaixo para fazer o download manualmente:||"
                         "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=resumo"),
                QStringLiteral("INFORMAÇÃO DE DOWNLOAD"), MsgInformacao, 16);
        return resposta;
    } catch (const AbortoSilencioso&) {
        // Passed on unchanged; the general handler below would turn it into an ordinary error with
        // a text.
        throw;
    } catch (const std::exception& e) {
        resposta = textoDoErro(e);
        throw Erro(resposta);
    }
}

// Gives the caller a configured component with the note loaded, ready for the printing methods, or
// null when the XML cannot be loaded or the set-up fails.
std::unique_ptr<TDfxNFe> TConfigNFE_DFX::CarregarXMLNFe(const QString& xml, const QString& cnpj)
{
    try {
        auto nfe = componentePara(QStringLiteral("NFE"), cnpj, false);
        nfe->NotasFiscais().Clear();
        if (!nfe->NotasFiscais().LoadFromString(xml))
            return nullptr;
        return nfe;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Prints the notes already loaded in the component, which it takes over and destroys, leaving the
// caller's pointer null. A named printer prints directly; an empty name opens the preview.
void TConfigNFE_DFX::ImprimirDANFeImpressora(
    std::unique_ptr<TDfxNFe>& componente, const QString& impressora, const QString&)
{
    const std::unique_ptr<TDfxNFe> nfe = std::move(componente);
    try {
        auto* danfe = nfe ? dynamic_cast<printing::TDfxDFeDANFeReport*>(nfe->DANFE()) : nullptr;
        if (!danfe)
            return;
        if (!impressora.isEmpty()) {
            danfe->Impressora = impressora;
            danfe->MostraPreview = false;
        } else {
            danfe->MostraPreview = true;
        }
        nfe->NotasFiscais().Imprimir();
    } catch (const std::exception&) {
        // Ends quietly: the caller has nothing to show.
    }
}

// Replaces the function that creates the postcode service; with an empty one, lookups find
// nothing.
void definirServicoCEP(FabricaCEP fabrica)
{
    const std::lock_guard trava(g_trava);
    g_fabricaCEP = std::move(fabrica);
}

namespace {
std::unique_ptr<TDfxCEP> servicoCEP()
{
    // The lock covers the creation of the service, not its use, so a slow lookup does not block
    // other callers.
    const std::lock_guard trava(g_trava);
    return g_fabricaCEP ? g_fabricaCEP() : nullptr;
}
} // namespace

// The callback runs before this function returns and receives an empty list when there is no
// service. If the lookup throws, the exception goes to the caller and the callback is not run.
void BuscarCEP(const QString& cep, const std::function<void(const QList<EnderecoCEP>&)>& aoBuscar)
{
    const std::unique_ptr<TDfxCEP> servico = servicoCEP();
    const QList<EnderecoCEP> enderecos = servico ? servico->BuscarPorCEP(cep) : QList<EnderecoCEP>();
    if (aoBuscar)
        aoBuscar(enderecos);
}

// Returns the postcode of the first address found, also placed in `cep`. No service, no match and
// a failed lookup all give empty text, so the caller cannot tell them apart.
QString BuscarCEPPorLogradouro(const QString& cidade, const QString& tipo, const QString& logradouro,
    const QString& bairro, const QString& uf, QString& cep)
{
    cep.clear();
    try {
        const std::unique_ptr<TDfxCEP> servico = servicoCEP();
        if (!servico)
            return cep;
        const QList<EnderecoCEP> enderecos = servico->BuscarPorLogradouro(cidade, tipo, logradouro, uf, bairro);
        if (!enderecos.isEmpty())
            cep = enderecos.first().cep;
    } catch (const std::exception&) {
        cep.clear();
    }
    return cep;
}

} // namespace pellurix
