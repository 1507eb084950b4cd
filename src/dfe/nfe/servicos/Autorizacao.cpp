/*
 * Sends a batch of notes for authorisation, asks for the result by receipt, and writes the
 * answered protocols back into the notes. A synchronous send gets its protocol in the reply
 * itself; an asynchronous one gets a receipt number, which TNFeRetRecepcao polls with until the
 * batch is done. Both paths end in IncorporarProtocolo, which fills the note's procNFe, builds the
 * nfeProc and saves. The first note of the list sets the model, state and version for addresses
 * and layouts, and that layout must be chosen before the service name is. TNFeRecibo queries a
 * receipt without touching notes.
 */
#include "dfe/nfe/servicos/Autorizacao.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/componente/NFeExcecao.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/servicos/Espera.h"
#include "dfe/nfe/servicos/Gzip.h"
#include "dfe/nfe/servicos/StatusServico.h"
#include "platform/Caminhos.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace pellurix::dfe::nfe {

namespace {

// 512000 bytes, compared with the message as it is sent, thus after compression and Base64 when
// zipped.
constexpr qsizetype kTamanhoMaximoLote = 500 * 1024;

QString semDeclaracaoAutorizacao(const QString& xml)
{
    if (!xml.startsWith(QLatin1String("<?xml")))
        return xml;
    return xml.mid(xml.indexOf(QLatin1String("?>")) + 2);
}

// The two overloads bring the synchronous reply and the batch item to one form, so that
// IncorporarProtocolo has a single path. Here the protNFe text comes separately from the fields.
ProtocoloRecebido protocoloDe(const TProcNFe& p, const QString& xml)
{
    ProtocoloRecebido r;
    r.tpAmb = p.tpAmb;
    r.verAplic = p.verAplic;
    r.chNFe = p.chNFe;
    r.dhRecbto = p.dhRecbto;
    r.nProt = p.nProt;
    r.digVal = p.digVal;
    r.cStat = p.cStat;
    r.xMotivo = p.xMotivo;
    r.cMsg = p.cMsg;
    r.xMsg = p.xMsg;
    r.xml = xml;
    return r;
}

ProtocoloRecebido protocoloDe(const TProtDFeCollectionItem& p)
{
    ProtocoloRecebido r;
    r.tpAmb = p.tpAmb;
    r.verAplic = p.verAplic;
    r.chNFe = p.chDFe;
    r.dhRecbto = p.dhRecbto;
    r.nProt = p.nProt;
    r.digVal = p.digVal;
    r.cStat = p.cStat;
    r.xMotivo = p.xMotivo;
    r.cMsg = p.cMsg;
    r.xMsg = p.xMsg;
    r.xml = p.XMLprotDFe;
    return r;
}

// The searched key is normalised before the comparison with NumID, and the first note with that
// key wins. Null means the answer speaks of a note outside this list, which callers skip. The
// pointer belongs to the list and dies with its Clear.
NotaFiscal* notaDaChave(TNotasFiscais& notas, const QString& chave)
{
    const QString caracteres = CaracteresChave(chave);
    for (int i = 0; i < notas.Count(); ++i)
        if (notas[i].NumID() == caracteres)
            return &notas[i];
    return nullptr;
}

} // namespace

void SalvarNotaProcessada(TDfxNFe& componente, NotaFiscal& nota)
{
    const TArquivosConfNFe& arquivos = componente.Configuracoes().Arquivos();
    // With SalvarApenasNFeProcessadas a note that is not processed leaves no file, even if one
    // with its name already exists.
    if (!arquivos.Salvar || (arquivos.SalvarApenasNFeProcessadas && !nota.Processada()))
        return;
    QString regravado;
    // A note that already has a file gets that file rewritten in place, so the copy on disk does
    // not stay without the protocol.
    if (!nota.NomeArq.isEmpty() && QFileInfo::exists(plataforma::caminhoLocal(nota.NomeArq))) {
        componente.Gravar(nota.NomeArq, nota.XMLOriginal.toUtf8(), {}, true);
        regravado = nota.NomeArq;
    }
    // Remembering the rewritten name avoids writing the same file twice. When the calculated name
    // differs, the note is also saved there, and both files remain.
    if (nota.CalcularNomeArquivoCompleto() != regravado)
        nota.GravarXML();
}

void IncorporarProtocolo(TDfxNFe& componente, NotaFiscal& nota, const ProtocoloRecebido& protocolo,
    const QString& versao, const dfe::TGeradorOpcoes& opcoes)
{
    // Comes before any assignment, so a protocol for different content raises with the note
    // unchanged. A protocol without a digest, or the option turned off, skips the comparison.
    if (componente.Configuracoes().Geral().ValidarDigest && !protocolo.digVal.isEmpty()
        && protocolo.digVal != nota.NFe.signature.DigestValue)
        throw EDfxNFeException(QStringLiteral("DigestValue do documento ") + nota.NumID() + QStringLiteral(" não confere."));
    TProcNFe& p = nota.NFe.procNFe;
    p.tpAmb = protocolo.tpAmb;
    p.verAplic = protocolo.verAplic;
    p.chNFe = protocolo.chNFe;
    p.dhRecbto = protocolo.dhRecbto;
    p.nProt = protocolo.nProt;
    p.digVal = protocolo.digVal;
    p.cStat = protocolo.cStat;
    p.xMotivo = protocolo.xMotivo;
    p.cMsg = protocolo.cMsg;
    p.xMsg = protocolo.xMsg;
    // Other statuses, such as a rejection, only update the fields above; XMLOriginal keeps the
    // text it had.
    if (TDfxNFe::CstatProcessado(protocolo.cStat)) {
        TProcNFe proc;
        proc.Gerador.Opcoes = opcoes;
        // Giving both texts keeps GerarXML away from its file and field sources, which are empty
        // in this local object.
        proc.XMLNFe = semDeclaracaoAutorizacao(nota.GetXMLAssinado());
        proc.XMLProtocolo = protocolo.xml;
        proc.Versao = versao;
        proc.TimeZoneConf = componente.Configuracoes().WebServices().TimeZoneConf;
        // On a false answer the generated text is not usable, so the note keeps its former
        // XMLOriginal.
        if (proc.GerarXML())
            nota.XMLOriginal = proc.Gerador.ArquivoFormatoXML;
    }
    // Must come last: an existing file is rewritten from XMLOriginal, which would otherwise still
    // lack the protocol.
    SalvarNotaProcessada(componente, nota);
}

// ---- batch reception

TNFeRecepcao::TNFeRecepcao(TDfxNFe& owner, TNotasFiscais& notas)
    : TNFeWebService(owner, TStatusNFe::stNFeRecepcao, TLayOut::LayNfeRecepcao)
    , m_notas(notas)
{
    ArqEnv = QStringLiteral("env-lot");
    ArqResp = QStringLiteral("rec");
}

void TNFeRecepcao::Clear()
{
    TNFeWebService::Clear();
    versao.clear();
    verAplic.clear();
    cStat = 0;
    cUF = 0;
    xMotivo.clear();
    dhRecbto = {};
    TMed = 0;
    Protocolo.clear();
    m_chave.clear();
}

// Fixes the mode before the message is built. An NFC-e batch and a single NF-e are forced to
// synchronous; a batch of 2 to 50 NF-e keeps the mode the caller set.
void TNFeRecepcao::InicializarServico()
{
    const int quantidade = m_notas.Count();
    if (conf().Geral().ModeloDF() == TdfxModeloDF::moNFCe) {
        Sincrono = true;
        if (quantidade > 1)
            nfe().Recusar(QStringLiteral("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade "
                                         "atual: ")
                + QString::number(quantidade));
    } else if (quantidade > 50) {
        nfe().Recusar(QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: ")
            + QString::number(quantidade));
    } else if (quantidade == 1) {
        // The authority answers a batch of one note only synchronously: it refuses the asynchronous one.
        Sincrono = true;
    }
    // The first note's version stands for the whole batch, and the configured one is used only for
    // an empty list. The URL, the service name, the message and the reading of the answer all
    // branch on this value.
    m_versaoDF = quantidade > 0 ? m_notas[0].NFe.infNFe.GetVersao() : VersaoDFToDbl(conf().Geral().VersaoDF);
    TNFeWebService::InicializarServico();
    // Only versions below 4.0 name a SOAP header element; a leftover name must be cleared when the
    // same object later sends 4.0.
    if (m_versaoDF < 4.0)
        ElementoCabecalho = QStringLiteral("nfeCabecMsg");
    else
        ElementoCabecalho.clear();
}

void TNFeRecepcao::DefinirURL()
{
    int codigoUF = conf().WebServices().UFCodigo();
    m_modelo = conf().Geral().ModeloDF();
    if (m_notas.Count() > 0) {
        const TNFe& primeira = m_notas[0].NFe;
        m_modelo = primeira.Ide.mod == 65 ? TdfxModeloDF::moNFCe : TdfxModeloDF::moNFe;
        codigoUF = primeira.Ide.cUF;
        // Stops a note generated for one environment from going to the address of the other, since
        // the address below is taken from the configuration.
        if (primeira.Ide.tpAmb != conf().WebServices().Ambiente)
            throw EDfxNFeException(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                                  "(Configuracoes.WebServices.Ambiente)"));
    }
    bool ok = false;
    // DefinirServicoEAction and DefinirDadosMsg both branch on this Layout, so it has to be
    // settled here first.
    Layout = TDfxNFe::EhAutorizacao(DblToVersaoDF(ok, m_versaoDF), m_modelo, codigoUF) ? TLayOut::LayNfeAutorizacao
                                                                                        : TLayOut::LayNfeRecepcao;
    lerEndereco(ModeloDFToPrefixo(m_modelo), chaveUF(codigoUF), conf().WebServices().Ambiente, m_versaoDF);
}

// Three generations of the service: the reception layout, authorisation below 4.0, and 4.0. The
// order matters, because the reception layout is chosen whatever the version.
void TNFeRecepcao::DefinirServicoEAction()
{
    if (Layout == TLayOut::LayNfeRecepcao) {
        Servico = GetUrlWsd() + QStringLiteral("NfeRecepcao2");
        SoapAction = Servico;
    } else if (m_versaoDF < 4.0) {
        Servico = GetUrlWsd() + QStringLiteral("NfeAutorizacao");
        SoapAction = Servico;
    } else {
        servicoPadrao(QStringLiteral("NFeAutorizacao4"), QStringLiteral("/nfeAutorizacaoLote"));
    }
    // Zipping changes the action and the body element, not the service name. A 3.10 batch gets an
    // action ending in "NfeAutorizacaoLoteZip"; from 4.0 on the suffix is "ZIP".
    if (Zipado) {
        SoapAction += m_versaoDF < 4.0 ? QStringLiteral("LoteZip") : QStringLiteral("ZIP");
        ElementoCorpo = QStringLiteral("nfeDadosMsgZip");
    } else {
        ElementoCorpo = QStringLiteral("nfeDadosMsg");
    }
}

void TNFeRecepcao::DefinirDadosMsg()
{
    QString indSinc;
    // The element is left out only for a model other than NFC-e, in the reception layout, with a
    // version up to 3.0.
    if (Layout == TLayOut::LayNfeAutorizacao || m_modelo == TdfxModeloDF::moNFCe || m_versaoDF > 3.0)
        indSinc = QStringLiteral("<indSinc>") + (Sincrono ? QStringLiteral("1") : QStringLiteral("0"))
            + QStringLiteral("</indSinc>");
    QString notas;
    for (int i = 0; i < m_notas.Count(); ++i) {
        const QString assinado = m_notas[i].GetXMLAssinado();
        const qsizetype inicio = assinado.indexOf(QLatin1String("<NFe"));
        // Cuts the bare NFe element out of the signed text, since a declaration may not stand
        // inside enviNFe. The characters are copied unchanged: rewriting them could invalidate the
        // signature.
        const qsizetype fim = assinado.lastIndexOf(QLatin1String("</NFe>"));
        if (inicio < 0 || fim < inicio)
            throw EDfxNFeException(QStringLiteral("NFe não encontrada no XML assinado"));
        notas += assinado.mid(inicio, fim + 6 - inicio);
    }
    // The first key is kept for the log until a synchronous answer brings the key of its protocol.
    if (m_notas.Count() > 0)
        m_chave = m_notas[0].NumID();
    QByteArray dados = (QStringLiteral("<enviNFe xmlns=\"") + kNameSpaceNFe + QStringLiteral("\" versao=\"")
        + VersaoServico + QStringLiteral("\"><idLote>") + Lote + QStringLiteral("</idLote>") + indSinc + notas
        + QStringLiteral("</enviNFe>"))
                           .toUtf8();
    // The declaration goes inside the compressed content. Base64 then adds about a third: 300 KB
    // of gzip becomes 400 KB, and that is the size the limit sees.
    if (Zipado)
        dados = CompactarGzip("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + dados).toBase64();
    // Exactly 512000 bytes still pass. The message divides in whole numbers, so 512001 bytes are
    // reported as 500 Kbytes.
    if (dados.size() > kTamanhoMaximoLote)
        nfe().Recusar(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ")
            + QString::number(dados.size() / 1024) + QStringLiteral(" Kbytes"));
    DadosMsg = dados;
    // A receipt of an earlier send would otherwise be taken for this one's, in the file name of a
    // synchronous answer for example.
    Recibo.clear();
    ArqResp = Sincrono ? QStringLiteral("pro-lot") : QStringLiteral("rec");
}

bool TNFeRecepcao::TratarResposta()
{
    // The result element is named differently by version, zipping and service, hence the list of
    // candidates.
    lerResultado({ QStringLiteral("nfeAutorizacaoLoteResult"), QStringLiteral("nfeAutorizacaoResult"),
        QStringLiteral("nfeAutorizacaoLoteZipResult"), QStringLiteral("nfeResultMsg"), QStringLiteral("nfeResultMsgZip"),
        QStringLiteral("nfeRecepcaoLote2Result") });
    const QString texto = textoResposta();
    // An NF-e below 3.10 or an asynchronous send answers with a receipt, not a protocol. True then
    // means only that the batch was accepted with status 103; the notes are still undecided.
    if ((m_modelo == TdfxModeloDF::moNFe && m_versaoDF < 3.10) || !Sincrono) {
        TretEnvNFe r;
        r.Leitor.Arquivo = texto;
        r.LerXml();
        versao = r.versao;
        TpAmb = r.tpAmb;
        verAplic = r.verAplic;
        cStat = r.cStat;
        xMotivo = r.xMotivo;
        cUF = r.cUF;
        dhRecbto = r.infRec.dhRecbto;
        TMed = r.infRec.tMed;
        Recibo = r.infRec.nRec;
        Msg = xMotivo;
        return cStat == 103;
    }
    // The synchronous answer is read by the situation reader, so its root element is renamed to
    // the one that reader expects. The replacement covers opening and closing tags alike, in
    // either letter case.
    static const QRegularExpression nomeLote(QStringLiteral("retEnviNFe"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nomeRecibo(QStringLiteral("retConsReciNFe"), QRegularExpression::CaseInsensitiveOption);
    QString sincrono = texto;
    if (sincrono.contains(nomeLote))
        sincrono.replace(nomeLote, QStringLiteral("retConsSitNFe"));
    else
        sincrono.replace(nomeRecibo, QStringLiteral("retConsSitNFe"));
    TRetConsSitNFe r;
    r.Leitor.Arquivo = sincrono;
    r.LerXml();
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    // A receipt may come with a synchronous answer too; the reply file is then named after it,
    // through ArqResp here and Recibo in GerarPrefixoArquivo.
    if (!r.nRec.isEmpty()) {
        Recibo = r.nRec;
        ArqResp = QStringLiteral("pro-rec");
    }
    cUF = r.cUF;
    dhRecbto = r.dhRecbto;
    // The note's own status wins over the batch's: batch 104 with protocol status 100 leaves cStat
    // at 100. The batch status serves when no protocol came.
    cStat = r.protNFe.cStat > 0 ? r.protNFe.cStat : r.cStat;
    xMotivo = !r.protNFe.xMotivo.isEmpty() ? r.protNFe.xMotivo : r.xMotivo;
    Msg = xMotivo;
    // Tests r.cStat because the member cStat may already hold the protocol's status, and 104 would
    // no longer be found there.
    const bool autorizado = r.cStat == 104 && TDfxNFe::CstatProcessado(r.protNFe.cStat);
    if (r.cStat == 104 && !r.XMLprotNFe.isEmpty()) {
        Protocolo = r.protNFe.nProt;
        m_chave = CaracteresChave(r.protNFe.chNFe);
        // Any protocol answered for a note of the batch is kept on the note, a rejection too.
        if (NotaFiscal* nota = notaDaChave(m_notas, r.protNFe.chNFe)) {
            ProtocoloRecebido p = protocoloDe(r.protNFe, r.XMLprotNFe);
            // Environment and application version are taken from the answer's outer level in place
            // of the protocol's. The protNFe text that goes into the nfeProc is not altered by
            // this.
            p.tpAmb = r.tpAmb;
            p.verAplic = r.verAplic;
            IncorporarProtocolo(nfe(), *nota, p, VersaoServico, opcoesGerador());
        }
    }
    return autorizado;
}

QString TNFeRecepcao::GerarMsgLog() const
{
    // The synchronous log shows the key where the other shows receipt and average time, since its
    // result concerns one note.
    if (Sincrono)
        return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                              "Status Descrição: %5 \r\nUF: %6 \r\ndhRecbto: %7 \r\nchNFe: %8 \r\n")
            .arg(versao, TpAmbToStr(TpAmb), verAplic, QString::number(cStat), xMotivo, CUFtoUF(cUF),
                DataHoraLog(dhRecbto), m_chave);
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                          "Status Descrição: %5 \r\nUF: %6 \r\nRecibo: %7 \r\nRecebimento: %8 \r\nTempo Médio: %9 \r\n")
        .arg(versao, TpAmbToStr(TpAmb), verAplic, QString::number(cStat), xMotivo, CUFtoUF(cUF), Recibo,
            DataHoraLog(dhRecbto), QString::number(TMed));
}

QString TNFeRecepcao::GerarPrefixoArquivo() const
{
    // The batch number and the receipt are the caller's and the authority's: only digits make a file name.
    if (Sincrono && !Recibo.isEmpty())
        return prefixoSeguro(Recibo, 15);
    // A batch number of 1 to 15 characters passes its own length, so "123" passes 3; an empty or
    // longer one passes -1.
    return prefixoSeguro(Lote, Lote.isEmpty() || Lote.size() > 15 ? -1 : int(Lote.size()));
}

// ---- receipt queries

void TNFeConsultaRecibo::Clear()
{
    TNFeWebService::Clear();
    // Gives the object an empty reader, so the protocols of the previous query are gone and
    // NFeRetorno is not null after a Clear.
    NFeRetorno = std::make_unique<TRetConsReciDFe>(QStringLiteral("NFe"));
    versao.clear();
    verAplic.clear();
    cStat = 0;
    cUF = 0;
    xMotivo.clear();
    cMsg = 0;
    xMsg.clear();
}

void TNFeConsultaRecibo::DefinirDadosMsg()
{
    TConsReciDFe pedido(VersaoServico, QStringLiteral("xmlns=\"") + kNameSpaceNFe + QLatin1Char('"'), QStringLiteral("NFe"));
    pedido.Gerador.Opcoes = opcoesGerador();
    pedido.tpAmb = conf().WebServices().Ambiente;
    pedido.nRec = Recibo;
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML.toUtf8();
}

void TNFeConsultaRecibo::lerRetornoRecibo()
{
    lerResultado({ QStringLiteral("nfeRetAutorizacaoResult"), QStringLiteral("nfeRetAutorizacaoLoteResult"),
        QStringLiteral("nfeResultMsg"), QStringLiteral("nfeRetRecepcao2Result") });
    // Each query starts with a new reader. Polling repeats this call, and protocols of an earlier
    // answer must not mix with the current ones.
    NFeRetorno = std::make_unique<TRetConsReciDFe>(QStringLiteral("NFe"));
    NFeRetorno->Leitor.Arquivo = textoResposta();
    NFeRetorno->LerXml();
    versao = NFeRetorno->versao;
    TpAmb = NFeRetorno->tpAmb;
    verAplic = NFeRetorno->verAplic;
    cStat = NFeRetorno->cStat;
    cUF = NFeRetorno->cUF;
    xMotivo = NFeRetorno->xMotivo;
    Msg = xMotivo;
    cMsg = NFeRetorno->cMsg;
    xMsg = NFeRetorno->xMsg;
}

// ---- batch return

TNFeRetRecepcao::TNFeRetRecepcao(TDfxNFe& owner, TNotasFiscais& notas)
    : TNFeConsultaRecibo(owner, TStatusNFe::stNfeRetRecepcao, TLayOut::LayNfeRetRecepcao)
    , m_notas(notas)
{
    ArqEnv = QStringLiteral("ped-rec");
    ArqResp = QStringLiteral("pro-rec");
}

void TNFeRetRecepcao::Clear()
{
    // The last answer tells which notes to reset, so this must run before the base Clear replaces
    // NFeRetorno. The pointer may still be null here. The reset leaves tpAmb and the note's texts
    // as they are.
    if (NFeRetorno) {
        for (int i = 0; i < NFeRetorno->ProtDFe.Count(); ++i) {
            if (NotaFiscal* nota = notaDaChave(m_notas, NFeRetorno->ProtDFe[i].chDFe)) {
                TProcNFe& p = nota->NFe.procNFe;
                p.verAplic.clear();
                p.chNFe.clear();
                p.dhRecbto = {};
                p.nProt.clear();
                p.digVal.clear();
                p.cStat = 0;
                p.xMotivo.clear();
                p.cMsg = 0;
                p.xMsg.clear();
            }
        }
    }
    TNFeConsultaRecibo::Clear();
    Protocolo.clear();
    ChaveNFe.clear();
}

void TNFeRetRecepcao::InicializarServico()
{
    TNFeWebService::InicializarServico();
    const double versaoDF
        = m_notas.Count() > 0 ? m_notas[0].NFe.infNFe.GetVersao() : VersaoDFToDbl(conf().Geral().VersaoDF);
    if (versaoDF < 4.0)
        ElementoCabecalho = QStringLiteral("nfeCabecMsg");
    else
        ElementoCabecalho.clear();
}

void TNFeRetRecepcao::DefinirURL()
{
    int codigoUF = conf().WebServices().UFCodigo();
    TdfxModeloDF modelo = conf().Geral().ModeloDF();
    double versaoDF = VersaoDFToDbl(conf().Geral().VersaoDF);
    if (m_notas.Count() > 0) {
        const TNFe& primeira = m_notas[0].NFe;
        modelo = primeira.Ide.mod == 65 ? TdfxModeloDF::moNFCe : TdfxModeloDF::moNFe;
        codigoUF = primeira.Ide.cUF;
        versaoDF = primeira.infNFe.GetVersao();
        // The same environment check as in the send, repeated because the receipt can be queried
        // with a list that did not pass through it.
        if (primeira.Ide.tpAmb != conf().WebServices().Ambiente)
            throw EDfxNFeException(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                                  "(Configuracoes.WebServices.Ambiente)"));
    }
    bool ok = false;
    Layout = TDfxNFe::EhAutorizacao(DblToVersaoDF(ok, versaoDF), modelo, codigoUF) ? TLayOut::LayNfeRetAutorizacao
                                                                                   : TLayOut::LayNfeRetRecepcao;
    lerEndereco(ModeloDFToPrefixo(modelo), chaveUF(codigoUF), conf().WebServices().Ambiente, versaoDF);
}

void TNFeRetRecepcao::DefinirServicoEAction()
{
    if (Layout == TLayOut::LayNfeRetRecepcao) {
        Servico = GetUrlWsd() + QStringLiteral("NfeRetRecepcao2");
        SoapAction = Servico;
    } else if (VersaoServico.toDouble() < 4.0 && !VersaoServico.isEmpty()) {
        // An empty VersaoServico converts to 0 and would look like an old version, so it is
        // excluded and falls to the 4.0 service. "3.10" converts to 3.1 and takes this branch.
        Servico = GetUrlWsd() + QStringLiteral("NfeRetAutorizacao");
        SoapAction = Servico;
    } else {
        servicoPadrao(QStringLiteral("NFeRetAutorizacao4"), QStringLiteral("/nfeRetAutorizacaoLote"));
    }
}

bool TNFeRetRecepcao::TratarResposta()
{
    lerRetornoRecibo();
    // True means "still processing, ask again", not success; Executar uses it as its loop
    // condition.
    return cStat == 105;
}

bool TNFeRetRecepcao::Executar()
{
    nfe().SetStatus(TStatusNFe::stNfeRetRecepcao);
    // The destructor puts the component back to idle on every way out, an exception during a wait
    // or a query included.
    struct Ocioso {
        TDfxNFe& componente;
        ~Ocioso() { componente.SetStatus(TStatusNFe::stIdle); }
    } const ocioso { nfe() };
    const TWebServicesConf& ws = conf().WebServices();
    nfe().Espera().Esperar(int(ws.AguardarConsultaRet));
    int repeticoes = 0;
    bool emProcessamento = TNFeWebService::Executar();
    // The first query is not counted as a retry: with Tentativas at 5 there are at most 6 queries.
    // An interval set below 1000 is raised to 1000, so the service is not queried in a tight loop.
    while (emProcessamento && repeticoes < ws.Tentativas()) {
        ++repeticoes;
        nfe().Espera().Esperar(int(std::max(ws.IntervaloTentativas(), 1000u)));
        emProcessamento = TNFeWebService::Executar();
    }
    // The notes are touched only when the last answer has status 104. If the retries run out with
    // the batch still in process, the result is false and the notes keep their state.
    return cStat == 104 && tratamentoFinal();
}

bool TNFeRetRecepcao::tratamentoFinal()
{
    const TProtDFeCollection& protocolos = NFeRetorno->ProtDFe;
    // The first protocol's reason replaces the batch's, and the list of unconfirmed notes is
    // appended to it further down.
    if (protocolos.Count() > 0) {
        Msg = protocolos[0].xMotivo;
        xMotivo = Msg;
    }
    // Must precede the loop below, which judges the notes by what is stored here. A digest
    // mismatch raises and leaves the remaining protocols unapplied.
    for (int i = 0; i < protocolos.Count(); ++i)
        if (NotaFiscal* nota = notaDaChave(m_notas, protocolos[i].chDFe))
            IncorporarProtocolo(nfe(), *nota, protocoloDe(protocolos[i]), VersaoServico, opcoesGerador());
    bool algumaConfirmada = false;
    QString naoConfirmadas;
    // Goes through the notes, not the protocols, so a note the answer did not mention is listed as
    // well. Note 12 with status 999 and reason "X" gives "12->999-X".
    for (int i = 0; i < m_notas.Count(); ++i) {
        const NotaFiscal& nota = m_notas[i];
        if (nota.Confirmada())
            algumaConfirmada = true;
        else
            naoConfirmadas += QString::number(nota.NFe.Ide.nNF) + QStringLiteral("->") + QString::number(nota.cStat())
                + QLatin1Char('-') + nota.Msg() + QStringLiteral("\r\n");
    }
    if (!naoConfirmadas.isEmpty())
        Msg += QStringLiteral("Nota(s) não confirmadas:\r\n") + naoConfirmadas;
    // Replaces the batch's 104 by the first note's status. Executar has tested 104 before this
    // call, so the order there matters.
    if (protocolos.Count() > 0) {
        ChaveNFe = protocolos[0].chDFe;
        Protocolo = protocolos[0].nProt;
        cStat = protocolos[0].cStat;
    }
    // One confirmed note is enough for true; the refused ones have to be read from Msg or from the
    // notes.
    return algumaConfirmada;
}

QString TNFeRetRecepcao::GerarMsgLog() const
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nRecibo: %4 \r\nStatus "
                          "Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\ncMsg: %8 \r\nxMsg: %9 \r\n")
        .arg(versao, TpAmbToStr(TpAmb), verAplic, Recibo, QString::number(cStat), xMotivo, CUFtoUF(cUF),
            QString::number(cMsg), xMsg);
}

QString TNFeRetRecepcao::GerarPrefixoArquivo() const
{
    return prefixoSeguro(Recibo, 15);
}

// ---- free receipt query

TNFeRecibo::TNFeRecibo(TDfxNFe& owner)
    : TNFeConsultaRecibo(owner, TStatusNFe::stNFeRecibo, TLayOut::LayNfeRetRecepcao)
{
    ArqEnv = QStringLiteral("ped-rec");
    ArqResp = QStringLiteral("pro-rec");
}

// There is no note list here, so model, state and version come from the configuration alone.
void TNFeRecibo::DefinirURL()
{
    const double versaoDF = VersaoDFToDbl(conf().Geral().VersaoDF);
    const TdfxModeloDF modelo = conf().Geral().ModeloDF();
    const int codigoUF = conf().WebServices().UFCodigo();
    Layout = TDfxNFe::EhAutorizacao(conf().Geral().VersaoDF, modelo, codigoUF) ? TLayOut::LayNfeRetAutorizacao
                                                                               : TLayOut::LayNfeRetRecepcao;
    lerEndereco(ModeloDFToPrefixo(modelo), chaveUF(codigoUF), conf().WebServices().Ambiente, versaoDF);
}

void TNFeRecibo::DefinirServicoEAction()
{
    servicoPadrao(QStringLiteral("NFeRetAutorizacao4"), QStringLiteral("/nfeRetAutorizacaoLote"));
}

bool TNFeRecibo::TratarResposta()
{
    lerRetornoRecibo();
    // Here true does mean a finished batch, unlike TNFeRetRecepcao, where true asks for another
    // query. The protocols stay in NFeRetorno for the caller to read.
    return cStat == 104;
}

QString TNFeRecibo::GerarMsgLog() const
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nRecibo: %4 \r\nStatus "
                          "Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\n")
        .arg(versao, TpAmbToStr(TpAmb), verAplic, Recibo, QString::number(cStat), xMotivo, CUFtoUF(cUF));
}

} // namespace pellurix::dfe::nfe
