/*
 * Signs, validates and sends a batch of events, then pairs the authority's answers with the events
 * that were sent. DefinirURL picks the address and environment from the first event,
 * DefinirDadosMsg builds the signed batch in DadosMsg, and TratarResposta reads the answer and
 * cuts the signed pieces back out of that same DadosMsg. The caller's event list is therefore both
 * input and output: each answered event receives its status, and a registered one also its
 * procEventoNFe text. The list must keep its order and content between building the message and
 * handling the answer.
 */
#include "dfe/nfe/servicos/Eventos.h"

#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/TextoXML.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/componente/NFeExcecao.h"
#include "dfe/nfe/eventos/EnvEventoNFe.h"
#include "dfe/nfe/servicos/StatusServico.h"
#include "shared/core/Erros.h"

#include <QDir>

namespace pellurix::dfe::nfe {

namespace {

// The n-th (from 0) element `nome` of the text, with its tags.
QString elementoN(const QString& texto, const QString& nome, int n)
{
    // The opening tag is searched without its '>' so that a tag with attributes is found too.
    const QString abre = QLatin1Char('<') + nome;
    const QString fecha = QStringLiteral("</") + nome + QLatin1Char('>');
    qsizetype pos = 0;
    for (int i = 0;; ++i) {
        qsizetype inicio = texto.indexOf(abre, pos);
        while (inicio >= 0) {
            // A longer name that merely starts the same is passed over: when looking for "evento",
            // "<eventos>" has an 's' after the name and the search moves on. At the end of the
            // text the null QChar also counts as no match.
            const QChar depois = inicio + abre.size() < texto.size() ? texto.at(inicio + abre.size()) : QChar();
            if (depois == QLatin1Char(' ') || depois == QLatin1Char('>'))
                break;
            inicio = texto.indexOf(abre, inicio + 1);
        }
        if (inicio < 0)
            return {};
        const qsizetype fim = texto.indexOf(fecha, inicio);
        if (fim < 0)
            return {};
        if (i == n)
            return texto.mid(inicio, fim + fecha.size() - inicio);
        // Counting resumes behind the closing tag, so elements are taken as siblings; the first
        // closing tag after the opening one ends the element, which means an element nested in
        // another of the same name is not supported.
        pos = fim + fecha.size();
    }
}

QString semDeclaracao(const QString& xml)
{
    return xml.startsWith(QLatin1String("<?xml")) ? xml.mid(xml.indexOf(QLatin1String("?>")) + 2) : xml;
}

} // namespace

// Compares the type's code with the table exactly. For example "110111" gives schcancNFe, while an
// unlisted code falls through to schErro, which DefinirDadosMsg treats as having no schema.
TSchemaNFe SchemaDoEvento(const QString& tipo)
{
    static const std::pair<const char*, TSchemaNFe> kTabela[] = { { "110110", TSchemaNFe::schEnvCCe },
        { "110111", TSchemaNFe::schcancNFe }, { "210200", TSchemaNFe::schManifDestConfirmacao },
        { "210210", TSchemaNFe::schManifDestCiencia }, { "210220", TSchemaNFe::schManifDestDesconhecimento },
        { "210240", TSchemaNFe::schManifDestOperNaoRealizada }, { "110140", TSchemaNFe::schEnvEPEC },
        { "111500", TSchemaNFe::schPedProrrog1 }, { "111501", TSchemaNFe::schPedProrrog2 },
        { "111502", TSchemaNFe::schCanPedProrrog1 }, { "111503", TSchemaNFe::schCanPedProrrog2 },
        { "110112", TSchemaNFe::schCancSubst }, { "110130", TSchemaNFe::schCompEntrega },
        { "110131", TSchemaNFe::schCancCompEntrega }, { "110150", TSchemaNFe::schAtorInteressadoNFe } };
    for (const auto& [codigo, schema] : kTabela)
        if (tipo == QLatin1String(codigo))
            return schema;
    return TSchemaNFe::schErro;
}

TNFeEnvEvento::TNFeEnvEvento(TDfxNFe& owner, TEventoNFe& eventos)
    : TNFeWebService(owner, TStatusNFe::stNFeEvento, TLayOut::LayNFeEvento)
    , m_eventos(eventos)
{
    ArqEnv = QStringLiteral("ped-eve");
    ArqResp = QStringLiteral("eve");
}

// Resets what the last answer left and puts an empty EventoRetorno in place. The batch number and
// the event list belong to the caller and stay.
void TNFeEnvEvento::Clear()
{
    TNFeWebService::Clear();
    cStat = 0;
    xMotivo.clear();
    EventoRetorno = std::make_unique<TRetEventoNFe>();
}

// One batch goes to one address, so the first event decides environment, model and state for all
// of them. With an empty list the configured environment, model and state are used instead.
void TNFeEnvEvento::DefinirURL()
{
    Layout = TLayOut::LayNFeEvento;
    TdfxModeloDF modelo = conf().Geral().ModeloDF();
    QString uf;
    if (m_eventos.Evento.Count() > 0) {
        const TInfEvento& primeiro = m_eventos.Evento[0].InfEvento;
        CNPJ = primeiro.CNPJ;
        TpAmb = primeiro.tpAmb;
        IE = primeiro.detEvento.IE;
        // In the access key the state code (2), year and month (4) and CNPJ (14) take the first 20
        // characters, so the model is at offset 20 and the state at the start. A model other than
        // 55 or 65 leaves the configured one in force.
        const QString modeloChave = primeiro.chNFe.mid(20, 2);
        if (modeloChave == QLatin1String("55"))
            modelo = TdfxModeloDF::moNFe;
        else if (modeloChave == QLatin1String("65"))
            modelo = TdfxModeloDF::moNFCe;
        uf = chaveUF(primeiro.chNFe.left(2).toInt());
        const QString tipo = primeiro.TipoEvento();
        static const QStringList kNoEstado = { QStringLiteral("110110"), QStringLiteral("110111"),
            QStringLiteral("111500"), QStringLiteral("111501"), QStringLiteral("111502"), QStringLiteral("111503"),
            QStringLiteral("110112") };
        // This case tests the configured state and model, not those in the key; it changes the
        // layout but leaves uf as the key's state.
        if (tipo == QLatin1String("110140") && conf().WebServices().UFCodigo() == 35
            && conf().Geral().ModeloDF() == TdfxModeloDF::moNFCe) {
            Layout = TLayOut::LayNFCeEPEC;
        } else if (!kNoEstado.contains(tipo)) {
            // Types outside the list are addressed to "AN" instead of a state: 110111 stays with
            // the state of the key, while 210200 goes to "AN" with its own layout.
            Layout = TLayOut::LayNFeEventoAN;
            uf = QStringLiteral("AN");
        }
    } else {
        TpAmb = conf().WebServices().Ambiente;
        uf = chaveUF(conf().WebServices().UFCodigo());
    }
    lerEndereco(ModeloDFToPrefixo(modelo), uf, TpAmb, VersaoDFToDbl(conf().Geral().VersaoDF));
}

void TNFeEnvEvento::DefinirServicoEAction()
{
    servicoPadrao(QStringLiteral("NFeRecepcaoEvento4"), QStringLiteral("/nfeRecepcaoEvento"));
}

// Generates the whole batch, signs its events one by one, puts it together again and validates it
// twice: first the complete message, then each event's detail against the schema of its type.
// DefinirURL must have run before, because Layout and TpAmb come from there.
void TNFeEnvEvento::DefinirDadosMsg()
{
    m_eventos.idLote = idLote;
    m_eventos.Versao = VersaoServico;
    m_eventos.TimeZoneConf = conf().WebServices().TimeZoneConf;
    m_eventos.Gerador.Opcoes = opcoesGerador();
    m_schema = TSchemaNFe::schErro;
    for (int i = 0; i < m_eventos.Evento.Count(); ++i) {
        TInfEvento& e = m_eventos.Evento[i].InfEvento;
        // Each event takes over the batch's environment, so the message cannot mix environments
        // even if the caller filled the events differently.
        e.tpAmb = TpAmb;
        m_schema = SchemaDoEvento(e.TipoEvento());
        // The generator is shared by the batch, so one event of this type keeps the accents in all
        // of them. The assignment of opcoesGerador above undoes this on the next run.
        if (e.TipoEvento() == QLatin1String("110150"))
            m_eventos.Gerador.Opcoes.RetirarAcentos = false;
    }
    m_eventos.GerarXML();
    const QString gerado = m_eventos.Gerador.ArquivoFormatoXML;
    // The generated text is split into the header before the first event and the events
    // themselves, because each event is signed as a document of its own. An empty list yields no
    // "<evento " and ends in the exception below.
    const qsizetype primeiro = gerado.indexOf(QLatin1String("<evento "));
    const qsizetype fimLote = gerado.lastIndexOf(QLatin1String("</envEvento>"));
    if (primeiro < 0 || fimLote < primeiro)
        throw EDfxNFeException(QStringLiteral("Falha na validação da Mensagem do Evento: nenhum evento gerado"));
    const QString cabecalho = gerado.left(primeiro);
    const QString corpo = gerado.mid(primeiro, fimLote - primeiro);

    QString assinados;
    for (int n = 0;; ++n) {
        const QString evento = elementoN(corpo, QStringLiteral("evento"), n);
        if (evento.isEmpty())
            break;
        try {
            assinados += QString::fromUtf8(
                nfe().SSL().Assinar(evento.toUtf8(), QStringLiteral("evento"), QStringLiteral("infEvento")));
        } catch (const std::exception& e) {
            GerarException(QStringLiteral("Falha ao assinar o Envio de Evento \r\n") + textoDoErro(e));
        }
    }
    // An XML declaration may stand only at the very start of a document. If signing put one before
    // the first event, the batch header is inserted after it rather than in front of it.
    const qsizetype declaracao = assinados.indexOf(QLatin1String("?>"));
    QString dados;
    if (declaracao >= 0)
        dados = assinados.left(declaracao + 2) + cabecalho + assinados.mid(declaracao + 2) + QStringLiteral("</envEvento>");
    else
        dados = cabecalho + assinados + QStringLiteral("</envEvento>");
    DadosMsg = dados.toUtf8();

    Msg.clear();
    const double versao = VersaoServico.toDouble();
    // Without a schema the name stays empty, which skips Validar and stops the sending with the
    // message set below.
    const QString schema = m_schema == TSchemaNFe::schErro ? QString() : nfe().GerarNomeArqSchema(Layout, versao);
    QString erro;
    if (schema.isEmpty() || !nfe().SSL().Validar(DadosMsg, schema, erro)) {
        if (schema.isEmpty() && erro.isEmpty())
            erro = QStringLiteral("Schema do Evento não foi definido");
        throw EDfxNFeException(QStringLiteral("Falha na validação da Mensagem do Evento: ") + erro);
    }
    // The detail is validated separately, since its schema depends on the event type and not on
    // the batch layout.
    for (int n = 0; n < m_eventos.Evento.Count(); ++n) {
        const QString evento = elementoN(dados, QStringLiteral("evento"), n);
        const QString det = elementoN(evento, QStringLiteral("detEvento"), 0);
        const qsizetype abre = det.indexOf(QLatin1Char('>'));
        // Cut out of the batch, detEvento no longer inherits the namespace declared further up.
        // Its opening tag, up to the first '>', is replaced by one that declares the namespace, so
        // the fragment can be validated alone.
        const QString detalhe = QStringLiteral("<detEvento versao=\"") + VersaoServico + QStringLiteral("\" xmlns=\"")
            + kNameSpaceNFe + QStringLiteral("\">") + det.mid(abre + 1);
        const QString arquivo = nfe().GerarNomeArqSchemaEvento(
            SchemaDoEvento(m_eventos.Evento[n].InfEvento.TipoEvento()), versao);
        QString erroDetalhe;
        if (!nfe().SSL().Validar(detalhe.toUtf8(), arquivo, erroDetalhe))
            throw EDfxNFeException(QStringLiteral("Falha na validação dos dados do Evento: ") + erroDetalhe);
    }
}

// Returns whether the batch as a whole was processed, not whether its events were accepted;
// callers must look at RetInfEvento of each event for that.
bool TNFeEnvEvento::TratarResposta()
{
    lerResultado({ QStringLiteral("nfeRecepcaoEventoResult"), QStringLiteral("nfeRecepcaoEventoNFResult"),
        QStringLiteral("nfeResultMsg") });
    EventoRetorno = std::make_unique<TRetEventoNFe>();
    EventoRetorno->Leitor.Arquivo = textoResposta();
    EventoRetorno->LerXml();
    cStat = EventoRetorno->cStat;
    xMotivo = EventoRetorno->xMotivo;
    Msg = xMotivo;
    TpAmb = EventoRetorno->tpAmb;
    // With any other batch status no answers are distributed, and the events keep whatever
    // RetInfEvento they had.
    if (cStat != 128)
        return false;

    const QString enviado = QString::fromUtf8(DadosMsg);
    const QString versaoEvento = nfe().LerVersaoDeParams(Layout);
    const TRetInfEventoCollection& respostas = EventoRetorno->retEvento;
    for (int i = 0; i < m_eventos.Evento.Count(); ++i) {
        TInfEventoCollectionItem& item = m_eventos.Evento[i];
        const TInfEvento& e = item.InfEvento;
        // Each answer goes to its own event: the same key, type and sequence, whatever the order.
        int k = 0;
        while (k < respostas.Count()
            && !(CaracteresChave(respostas[k].chNFe) == CaracteresChave(e.chNFe)
                && respostas[k].tpEvento == e.tpEvento
                && respostas[k].nSeqEvento == e.nSeqEvento))
            ++k;
        // No answer matched this event, so it is left as it was and the next one is tried.
        if (k >= respostas.Count())
            continue;
        const TRetInfEvento& r = respostas[k];
        TRetInfEvento& destino = item.RetInfEvento;
        destino.tpAmb = r.tpAmb;
        destino.nProt = r.nProt;
        destino.dhRegEvento = r.dhRegEvento;
        destino.cStat = r.cStat;
        destino.xMotivo = r.xMotivo;
        // Status and reason are copied for any matched answer, but a stored document is built just
        // for these three codes. An event answered with another code shows its rejection and gets
        // no file.
        if (r.cStat != 135 && r.cStat != 136 && r.cStat != 155)
            continue;
        // The position in the sent text stands for the position in the list, which holds as long
        // as the generator writes the events in list order.
        const QString eventoEnviado = elementoN(enviado, QStringLiteral("evento"), i);
        // infEvento and Signature are copied from the bytes that were sent and not generated
        // again, because the signature covers infEvento and would stop matching if its content
        // changed.
        const QString texto = QStringLiteral("<procEventoNFe versao=\"") + versaoEvento + QStringLiteral("\" xmlns=\"")
            + kNameSpaceNFe + QStringLiteral("\"><evento versao=\"") + versaoEvento + QStringLiteral("\">")
            + elementoN(eventoEnviado, QStringLiteral("infEvento"), 0) + elementoN(eventoEnviado, QStringLiteral("Signature"), 0)
            + QStringLiteral("</evento><retEvento versao=\"") + versaoEvento + QStringLiteral("\">")
            + semDeclaracao(r.XML) + QStringLiteral("</retEvento></procEventoNFe>");
        if (conf().Arquivos().Salvar) {
            // The name comes from our own event's Id, never from the answer.
            const QString nome = CaracteresIdEvento(e.Id) + QStringLiteral("-procEventoNFe.xml");
            const QString pasta = conf().Arquivos().GetPathEvento(m_eventos.Evento[0].InfEvento.tpEvento, e.CNPJ, IE, {});
            // NomeArquivo is set when Gravar reports success, so an empty name tells that no file
            // was written in this run or before.
            if (nfe().Gravar(nome, texto.toUtf8(), pasta, true))
                destino.NomeArquivo = QDir(pasta).filePath(nome);
        }
        QString xml = texto;
        if (!xml.startsWith(QLatin1String("<?xml")))
            xml.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        // Both copies in memory carry the declaration, while Gravar was handed the text without
        // it.
        destino.XML = xml;
        item.XML = xml;
    }
    return true;
}

QString TNFeEnvEvento::GerarMsgLog() const
{
    // EventoRetorno is null until Clear or TratarResposta has created it, hence the tests before
    // reading it.
    QString texto = QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                                   "Status Descrição: %5 \r\n")
                        .arg(EventoRetorno ? EventoRetorno->versao : QString(), TpAmbToStr(TpAmb),
                            EventoRetorno ? EventoRetorno->verAplic : QString(), QString::number(cStat), xMotivo);
    if (EventoRetorno && EventoRetorno->retEvento.Count() > 0)
        texto += QStringLiteral("Recebimento: %1 \r\n").arg(DataHoraLog(EventoRetorno->retEvento[0].dhRegEvento));
    return texto;
}

QString TNFeEnvEvento::GerarPrefixoArquivo() const
{
    return QString::number(idLote);
}

} // namespace pellurix::dfe::nfe
