/*
 * Asks for the current situation of one note by its access key and brings the loaded notes into
 * line with the answer. The key set through SetNFeChave must be in place first, because the
 * address, the request and the search for the note all derive from it. DefinirURL fixes the state
 * code and environment that the request then carries. TratarResposta fills the public result
 * fields, picks the protocol that counts, and, when a loaded note has that key, updates it and may
 * save it with its events.
 */
#include "dfe/nfe/servicos/Consulta.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/texto/Auxiliar.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/componente/NFeExcecao.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/servicos/Autorizacao.h"
#include "dfe/nfe/servicos/StatusServico.h"
#include "platform/Relogio.h"

#include <QRegularExpression>

namespace pellurix::dfe::nfe {

namespace {

// Trimmed so that whitespace around the value reaches neither the event type conversion nor the
// folder path.
QString valorDoElemento(const QString& xml, const QString& tag)
{
    return QString::fromUtf8(ConteudoElemento(xml.toUtf8(), { tag })).trimmed();
}

} // namespace

// The note list is kept by reference, so it must outlive this object.
TNFeConsulta::TNFeConsulta(TDfxNFe& owner, TNotasFiscais& notas)
    : TNFeWebService(owner, TStatusNFe::stNfeConsulta, TLayOut::LayNfeConsulta)
    , m_notas(notas)
{
    ArqEnv = QStringLiteral("ped-sit");
    ArqResp = QStringLiteral("sit");
}

// Resets the answer's fields but leaves m_chave alone, so the key stays set for another query.
void TNFeConsulta::Clear()
{
    TNFeWebService::Clear();
    versao.clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    cUF = 0;
    Protocolo.clear();
    DhRecbto = {};
    protNFe = TProcNFe();
    retCancNFe = TRetCancNFe();
    procEventoNFe.Clear();
    XML_NFeDFe.clear();
}

// Stores the key as reduced by CaracteresChave. An invalid key throws before the assignment, so
// the previous key remains in force.
void TNFeConsulta::SetNFeChave(const QString& chave)
{
    if (chave == m_chave)
        return;
    const QString caracteres = CaracteresChave(chave);
    if (!dfxAuxiliar::ValidarChaveAcesso(caracteres))
        throw EDfxNFeException(QStringLiteral("Chave \"") + chave + QStringLiteral("\" inválida."));
    m_chave = caracteres;
}

// The key itself selects the service: characters 21 and 22 hold the model and the first two the
// state code. A key starting with 35 and carrying 65 at that position goes to the NFC-e address of
// state 35; any model other than 55 or 65 falls back to the configured one. The first loaded note
// decides the environment, and the configuration does so when the list is empty.
void TNFeConsulta::DefinirURL()
{
    const QString modeloChave = m_chave.mid(20, 2);
    TdfxModeloDF modelo = conf().Geral().ModeloDF();
    if (modeloChave == QLatin1String("55"))
        modelo = TdfxModeloDF::moNFe;
    else if (modeloChave == QLatin1String("65"))
        modelo = TdfxModeloDF::moNFCe;
    cUF = m_chave.left(2).toInt();
    TpAmb = m_notas.Count() > 0 ? m_notas[0].NFe.Ide.tpAmb : conf().WebServices().Ambiente;
    lerEndereco(ModeloDFToPrefixo(modelo), chaveUF(cUF), TpAmb, VersaoDFToDbl(conf().Geral().VersaoDF));
}

void TNFeConsulta::DefinirServicoEAction()
{
    servicoPadrao(QStringLiteral("NFeConsultaProtocolo4"), QStringLiteral("/nfeConsultaNF"));
}

void TNFeConsulta::DefinirDadosMsg()
{
    TConsSitNFe pedido;
    pedido.Gerador.Opcoes = opcoesGerador();
    pedido.tpAmb = TpAmb;
    pedido.chNFe = m_chave;
    pedido.Versao = VersaoServico;
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML.toUtf8();
}

QString TNFeConsulta::GerarUFSoap() const
{
    return QStringLiteral("<cUF>%1</cUF>").arg(cUF);
}

// Returns true only when the answer's status counts as processed or cancelled. The public fields
// are filled before that test, so a refusal can still be read from them, while the notes are
// touched only after it.
bool TNFeConsulta::TratarResposta()
{
    lerResultado(
        { QStringLiteral("NfeConsultaNF2Result"), QStringLiteral("NfeConsultaNFResult"), QStringLiteral("nfeResultMsg") });
    const QString texto = textoResposta();
    TRetConsSitNFe r;
    r.Leitor.Arquivo = texto;
    r.LerXml();
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    cUF = r.cUF;
    Msg = xMotivo;
    bool cancelada = false;
    if (r.retCancNFe.cStat > 0) {
        retCancNFe = r.retCancNFe;
        cancelada = true;
        Protocolo = r.retCancNFe.nProt;
        DhRecbto = r.retCancNFe.dhRecbto;
        Msg = r.xMotivo;
    }
    // Copied even for a cancelled note, since the authorisation protocol is needed later to build
    // the nfeProc text.
    protNFe.tpAmb = r.protNFe.tpAmb;
    protNFe.verAplic = r.protNFe.verAplic;
    protNFe.chNFe = r.protNFe.chNFe;
    protNFe.dhRecbto = r.protNFe.dhRecbto;
    protNFe.nProt = r.protNFe.nProt;
    protNFe.digVal = r.protNFe.digVal;
    protNFe.cStat = r.protNFe.cStat;
    protNFe.xMotivo = r.protNFe.xMotivo;
    protNFe.cMsg = r.protNFe.cMsg;
    protNFe.xMsg = r.protNFe.xMsg;
    if (r.procEventoNFe.Count() > 0) {
        procEventoNFe.Clear();
        for (int i = 0; i < r.procEventoNFe.Count(); ++i) {
            const TRetEventoNFe& origem = r.procEventoNFe[i];
            TRetEventoNFe& copia = procEventoNFe.New();
            // Each event is parsed again from its own XML, which gives the public list entries
            // independent of the local answer object.
            copia.Leitor.Arquivo = origem.XML;
            copia.XML = origem.XML;
            copia.LerXml();
            for (int k = 0; k < origem.retEvento.Count(); ++k) {
                const TRetInfEvento& resposta = origem.retEvento[k];
                // A cancellation event overrides the protocol taken from retCancNFe, and with
                // several such events the last one read wins.
                if (resposta.tpEvento == TdfxTpEvento::teCancelamento
                    || resposta.tpEvento == TdfxTpEvento::teCancelamentoPorSubstituicao) {
                    cancelada = true;
                    Protocolo = resposta.nProt;
                    DhRecbto = resposta.dhRegEvento;
                    Msg = resposta.xMotivo;
                }
            }
        }
    }
    // The authorisation protocol becomes the reported one only when no cancellation was found;
    // otherwise it would hide the cancellation's number and date.
    if (!cancelada && !protNFe.nProt.isEmpty()) {
        Protocolo = protNFe.nProt;
        DhRecbto = protNFe.dhRecbto;
        Msg = protNFe.xMotivo;
    }
    const bool resultado = TDfxNFe::CstatProcessado(cStat) || TDfxNFe::CstatCancelada(cStat);
    if (!resultado)
        return false;

    // Cuts the raw text from the first event to the closing tag of the answer; without events the
    // result is empty and the event steps below are skipped.
    const qsizetype inicioEventos = texto.indexOf(QLatin1String("<procEventoNFe"));
    const qsizetype fimEventos = texto.indexOf(QLatin1String("</retConsSitNFe"));
    const QString eventos = inicioEventos >= 0 && fimEventos > inicioEventos
        ? texto.mid(inicioEventos, fimEventos - inicioEventos)
        : QString();
    XML_NFeDFe.clear();

    NotaFiscal* nota = nullptr;
    for (int i = 0; i < m_notas.Count() && !nota; ++i)
        if (m_notas[i].NumID() == m_chave)
            nota = &m_notas[i];
    const bool salvar = conf().Arquivos().Salvar;
    // With an empty list the events can still be saved on their own. If notes are loaded but none
    // has this key, nothing is written, and the query still succeeds.
    if (!nota) {
        if (m_notas.Count() == 0 && ExtrairEventos && salvar && !eventos.isEmpty())
            guardarEventos(eventos);
        return true;
    }
    const bool cancelamento = TDfxNFe::CstatCancelada(cStat);
    const bool atualizarCancelado = conf().Geral().AtualizarXMLCancelado;
    bool atualizar = !r.XMLprotNFe.isEmpty();
    if (cancelamento && !atualizarCancelado)
        atualizar = false;
    // Overrides the cancellation setting just applied: with AtualizarXMLCancelado off, an answer
    // of 101 whose inner protocol has a processed status such as 100 still updates the note,
    // through the second branch below.
    if (!atualizar && TDfxNFe::CstatProcessado(protNFe.cStat))
        atualizar = true;
    // Runs before the note is changed, so a mismatch leaves it as loaded. The check is skipped
    // when either digest is empty.
    if (conf().Geral().ValidarDigest && !protNFe.digVal.isEmpty() && !nota->NFe.signature.DigestValue.isEmpty()
        && protNFe.digVal.toUpper() != nota->NFe.signature.DigestValue.toUpper())
        throw EDfxNFeException(QStringLiteral("DigestValue do documento ") + nota->NumID() + QStringLiteral(" não confere."));
    // Set even when nothing else is updated, so the note always shows the status of the answer.
    nota->NFe.procNFe.cStat = cStat;
    if (atualizar) {
        TProcNFe& p = nota->NFe.procNFe;
        // Here the note takes the cancellation's protocol and date and its XML is generated anew;
        // the other branch keeps the loaded text and joins the authorisation protocol to it.
        if (cancelamento && atualizarCancelado) {
            p.tpAmb = TpAmb;
            p.verAplic = verAplic;
            p.chNFe = r.chNFe;
            p.dhRecbto = DhRecbto;
            p.nProt = Protocolo;
            p.cStat = cStat;
            p.xMotivo = xMotivo;
            nota->GerarXML();
        } else {
            ProtocoloRecebido protocolo;
            protocolo.tpAmb = protNFe.tpAmb;
            protocolo.verAplic = protNFe.verAplic;
            protocolo.chNFe = protNFe.chNFe;
            protocolo.dhRecbto = protNFe.dhRecbto;
            protocolo.nProt = protNFe.nProt;
            protocolo.cStat = protNFe.cStat;
            protocolo.xMotivo = protNFe.xMotivo;
            protocolo.cMsg = protNFe.cMsg;
            protocolo.xMsg = protNFe.xMsg;
            QString protocoloXml = r.XMLprotNFe;
            protocoloXml.replace(QLatin1Char('\''), QLatin1Char('"'));
            // The digest was checked above with its own rule; the nfeProc is built from the note as loaded.
            p.tpAmb = protocolo.tpAmb;
            p.verAplic = protocolo.verAplic;
            p.chNFe = protocolo.chNFe;
            p.dhRecbto = protocolo.dhRecbto;
            p.nProt = protocolo.nProt;
            p.cStat = protocolo.cStat;
            p.xMotivo = protocolo.xMotivo;
            p.cMsg = protocolo.cMsg;
            p.xMsg = protocolo.xMsg;
            TProcNFe proc;
            proc.Gerador.Opcoes = opcoesGerador();
            QString original = nota->XMLOriginal;
            // An XML declaration may stand only at the start of a document, so it is dropped
            // before the text is embedded in nfeProc.
            if (original.startsWith(QLatin1String("<?xml")))
                original = original.mid(original.indexOf(QLatin1String("?>")) + 2);
            proc.XMLNFe = original;
            proc.XMLProtocolo = protocoloXml;
            proc.Versao = r.protNFe.Versao.isEmpty() ? VersaoServico : r.protNFe.Versao;
            // If the joined text cannot be generated, XMLOriginal keeps its previous content.
            if (proc.GerarXML())
                nota->XMLOriginal = proc.Gerador.ArquivoFormatoXML;
            // A cancelled note keeps its authorisation text but shows that it is cancelled.
            if (cancelamento)
                p.cStat = cStat;
        }
    }
    // Must follow the update above, because the nfeProc content is read from the note's
    // XMLOriginal, which may only just have received it.
    if (!eventos.isEmpty()) {
        const QString nfeProc = QString::fromUtf8(ConteudoElemento(nota->XMLOriginal.toUtf8(), { QStringLiteral("nfeProc") }));
        XML_NFeDFe = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"") + versao
            + QStringLiteral("\">") + nfeProc + QStringLiteral("</procNFe><procEventoNFe versao=\"") + versao
            + QStringLiteral("\">") + eventos + QStringLiteral("</procEventoNFe></NFeDFe>");
    }
    if (salvar && atualizar) {
        // The folder date is either the issue date or the current time, so the setting decides
        // whether a note queried months later is filed under its own month or today's.
        const QDateTime data = conf().Arquivos().EmissaoPathNFe ? nota->NFe.Ide.dEmi : plataforma::agora();
        const QString pasta = conf().Arquivos().GetPathNFe(data, nota->NFe.Emit.CNPJCPF, nota->NFe.Emit.IE, nota->NFe.Ide.mod);
        if (!XML_NFeDFe.isEmpty())
            nfe().Gravar(m_chave + QStringLiteral("-NFeDFe.xml"), XML_NFeDFe.toUtf8(), pasta, true);
        SalvarNotaProcessada(nfe(), *nota);
        if (ExtrairEventos && !eventos.isEmpty())
            guardarEventos(eventos);
    }
    return true;
}

// Takes its text by value because the loop consumes it, cutting one whole event from the front on
// each pass until nothing or only an incomplete piece is left.
void TNFeConsulta::guardarEventos(QString eventos)
{
    static const QRegularExpression idEvento(QStringLiteral("Id=\"ID([0-9]{52})\""));
    const QString fim = QStringLiteral("</procEventoNFe>");
    while (!eventos.isEmpty()) {
        const qsizetype inicio = eventos.indexOf(QLatin1String("<procEventoNFe"));
        const qsizetype final = eventos.indexOf(fim, inicio < 0 ? 0 : inicio);
        if (inicio < 0 || final < 0)
            break; // what is left is not a whole event
        const QString evento = eventos.mid(inicio, final + fim.size() - inicio);
        eventos.remove(0, final + fim.size());
        const qsizetype abre = evento.indexOf(QLatin1Char('>'));
        // Keeps what lies between the opening and closing tags. With the opening tag's '>' at
        // index 28, a total size of 46 and a closing tag of 16 characters, it takes 46 - 28 - 1 -
        // 16 = 1 character from index 29.
        const QString conteudo = evento.mid(abre + 1, evento.size() - abre - 1 - fim.size());
        // The opening tag is rebuilt with the namespace, since a declaration inherited from the
        // enclosing answer would be lost once the event stands in its own file.
        const QString texto = QStringLiteral("<procEventoNFe versao=\"") + versao + QStringLiteral("\" xmlns=\"")
            + kNameSpaceNFe + QStringLiteral("\">") + conteudo + fim;
        // The file is named after the event's own Id only when it is one: 52 digits, nothing else.
        const QRegularExpressionMatch m = idEvento.match(texto);
        // The captured group leaves out the ID prefix, so the file name starts with the digits;
        // without a match the current time is used.
        const QString nome = (m.hasMatch() ? m.captured(1) : plataforma::agora().toString(QStringLiteral("yyyyMMddhhmmss")))
            + QStringLiteral("-procEventoNFe.xml");
        bool ok = false;
        const TdfxTpEvento tipo = StrToTpEventoNFe(ok, valorDoElemento(texto, QStringLiteral("tpEvento")));
        const QString pasta = conf().Arquivos().GetPathEvento(tipo, valorDoElemento(texto, QStringLiteral("CNPJ")), {}, {});
        nfe().Gravar(nome, texto.toUtf8(), pasta, true);
    }
}

QString TNFeConsulta::GerarMsgLog() const
{
    // All values go in through a single arg call, so a percent sign inside a server message is not
    // taken for a placeholder. The key fills both %2 and %8.
    return QStringLiteral("Versão Layout: %1 \r\nIdentificador: %2 \r\nAmbiente: %3 \r\nVersão Aplicativo: %4 \r\n"
                          "Status Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\nChave Acesso: %8 \r\n"
                          "Recebimento: %9 \r\nProtocolo: %10 \r\nDigest Value: %11 \r\n")
        .arg(versao, m_chave, TpAmbToStr(TpAmb), verAplic, QString::number(cStat), xMotivo, CUFtoUF(cUF), m_chave,
            DataHoraLog(DhRecbto), Protocolo, protNFe.digVal);
}

QString TNFeConsulta::GerarPrefixoArquivo() const
{
    // 44 is the full length of an access key.
    return prefixoSeguro(m_chave, 44);
}

} // namespace pellurix::dfe::nfe
