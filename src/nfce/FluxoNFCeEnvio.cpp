/*
 * Takes a cloned NFC-e through filling, saving, signing, validating and sending, then acts on the
 * authority's answer. emitirModoNormal leads: the answer goes into RetornoEnvio, lerResposta draws
 * the status fields from it, and agirSobreResposta picks authorisation, renumbering or rejection
 * by them. These steps talk through the flow's fields, so the answer must be stored and read
 * before anything acts on it. Refusals leave by an Erro with an empty text once the user was told.
 * m_chaveIncerta marks a note whose send may have arrived unanswered, and it stays set until an
 * answer or a consultation settles it.
 */
#include "config/ConfigNFE_DFX.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfce/CloneNFC.h"
#include "nfce/FluxoNFCe.h"
#include "nfce/FluxoNFCeInterno.h"
#include "nfce/ImprimeNFCe.h"
#include "nfce/NumeracaoNFCe.h"
#include "nfce/PassosEnvioNFCe.h"
#include "nfce/SalvaDadosNFCe.h"
#include "nfce/ValidacoesNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace pellurix {

using dfe::nfe::TDfxNFe;
using namespace fluxo_nfce;

// ---- sending and the answer ----

QString FluxoNFCe::enviarConformeSincronia(bool registrar)
{
    // Compared in upper case, so the setting may be typed in any case. `registrar` affects the log
    // lines alone; the send is the same.
    const QString sincronia = config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_TIPO_SINCRONIA").toUpper();
    if (sincronia == QStringLiteral("SINCRONO")) {
        if (registrar)
            gravaLog(QStringLiteral("Enviando Sincrono..."));
        return Envia_Lote_Sincrono(componente());
    }
    if (sincronia == QStringLiteral("ASSINCRONO")) {
        if (registrar)
            gravaLog(QStringLiteral("Enviando Assincrono..."));
        return Envia_Lote_Assincrono(componente());
    }
    // A missing setting must never look like a lost connection (that would start a contingency).
    throw Erro(
        QStringLiteral("O tipo de envio da NFC-e (NOTA_FISCAL_CONSUMIDOR_ELETRONICA_TIPO_SINCRONIA) da filial %1 "
                       "não está configurado: informe SINCRONO ou ASSINCRONO na configuração do sistema, aba NFCe.")
            .arg(m_filial));
}

// Fills the status fields from RetornoEnvio, which must already hold the answer. The note's own
// status inside infProt comes first and the status of the envelope is the fallback. An envelope
// with 104 around a protocol with 100 gives 100 and m_respostaDaNota true; an envelope with 656
// and no protocol gives 656 and false.
void FluxoNFCe::lerResposta()
{
    const auto ler = [&](const char* abre, const char* fecha, const char* tag) {
        QString v;
        Extrai_Texto_Entre_Duplo(QString::fromLatin1(abre), QString::fromLatin1(fecha),
            QStringLiteral("<%1>").arg(QLatin1String(tag)), QStringLiteral("</%1>").arg(QLatin1String(tag)),
            RetornoEnvio, v);
        return v;
    };
    cStatRetorno = ler("<infProt", "</infProt>", "cStat");
    xMotivoRetorno = ler("<infProt", "</infProt>", "xMotivo");
    // Has to be set before the fallback below, which can fill cStatRetorno with a status that is
    // not the note's.
    m_respostaDaNota = !cStatRetorno.isEmpty();
    if (cStatRetorno.isEmpty()) {
        cStatRetorno = ler("<retEnviNFe", "</retEnviNFe>", "cStat");
        xMotivoRetorno = ler("<retEnviNFe", "</retEnviNFe>", "xMotivo");
    }
    // The copy that the error paths consult to decide whether the note's file may be deleted.
    cStatEnvio = cStatRetorno;
    nProtRetorno = ler("<infProt", "</infProt>", "nProt");
    QString mensagem;
    Mensagem_Sefaz_Ini(cStatRetorno, mensagem);
    gravaLog(QStringLiteral("Resultado do Envio: Status - [") + cStatRetorno + QStringLiteral("] Motivo: [") + mensagem
        + QLatin1Char(']'));
}

// The authority's own wording wins. The local table is consulted only when the answer brought no
// text.
QString fluxo_nfce::motivo(const QString& cStat, const QString& xMotivo)
{
    if (!xMotivo.isEmpty())
        return xMotivo;
    QString m;
    Mensagem_Sefaz_Ini(cStat, m);
    return m;
}

// Gives the current document another number and keeps its key m_chaveNFCe. cStatRetorno must still
// hold the refusal, since it chooses between the path for a voided number and the one for a
// duplicate.
void FluxoNFCe::renumerar(bool identificacaoCompleta)
{
    gravaLog(kLinhaIgual);
    gravaLog(cStatRetorno == QStringLiteral("206")
            ? QStringLiteral("Numeração já inutilizada, sistema gerando nova numeração...")
            : QStringLiteral("Duplicidade Detectada, sistema gerando nova numeração..."));
    // The search starts right after the refused number: 1500 refused proposes 1501. The number
    // really taken is r.numero, which is why the log lines use that one.
    const int numero = componente().NotasFiscais()[0].NFe.Ide.nNF + 1;
    const ResultadoCloneNFC r = cStatRetorno == QStringLiteral("206")
        ? RenumeraNFC_Numero_Inutilizado(m_chaveNFCe, numero, QString::number(m_filial))
        : RenumeraNFC(m_chaveNFCe, numero, QString::number(m_filial));
    if (r.chave == 0)
        throw Erro(QString()); // the user was told
    if (identificacaoCompleta)
        gravaLog(QStringLiteral("Nova Identificação completa Gerada para NFC-e: ")
            + Identificacao_NFCe(m_filial, r.numero, m_chaveNFCe));
    gravaLog(QStringLiteral("Nova tentativa de envio usando o numero: ") + QString::number(r.numero));
    gravaLog(kLinhaIgual);
}

// Does not return: it shows the advice, stores the rejection and throws. The clock text is used
// when the issuing branch has no time zone set or the logged-in branch is set to -02:00. With both
// at -03:00, for example, the user gets the general rejection text instead.
void FluxoNFCe::conselhoRelogio()
{
    gravaLog(QStringLiteral("Erro 703 ou 704 de fuso"));
    const QString m = cStatRetorno + QLatin1Char('-') + motivo(cStatRetorno, xMotivoRetorno);
    const QString relogio
        = QStringLiteral("O relógio do seu computador provavelmente está com hora errada, favor "
                         "corrigir.|Veja no canto direito inferior da tela.|Talvez tenha que substituir a "
                         "bateria CR2032 do relógio.||Mensagem Original:");
    // The issuing branch's setting and the logged-in branch's are read apart, because a note can
    // be issued for a branch other than the one of the session.
    const QString fuso = config("Nota_Fiscal_Eletronica_Fuso");
    const QString fusoLogada = Le_Config_Filial_Silencioso(QStringLiteral("TXT"),
        QStringLiteral("Nota_Fiscal_Eletronica_Fuso"), QString::number(sessao().iCodigoFilial), false)
                                   .trimmed();
    if (fuso.isEmpty())
        ExibeMsg(relogio + QStringLiteral("|") + m, QStringLiteral("NFCe Rejeitada"), MsgInformacao);
    else if (fusoLogada == QStringLiteral("-02:00"))
        ExibeMsg(relogio + m, QStringLiteral("NFCe Rejeitada"), MsgInformacao);
    else
        ExibeMsg(QStringLiteral("NFCe foi rejeitada, verifique o problema e envie novamente ao SEFAZ.\r\n") + m,
            QStringLiteral("Mensagem de Retorno da Sefaz"), MsgInformacao);
    salvarRejeicao();
    throw Erro(QString());
}

// A rejection of the note is stored; an answer about the request (656, 999 ...) is no status of it and changes
// nothing stored.
void FluxoNFCe::salvarRejeicao()
{
    // Relies on the flag set by lerResposta for this same answer, so RetornoEnvio must not be
    // replaced in between.
    if (m_respostaDaNota)
        salvarDados(RetornoEnvio, true);
    else
        gravaLog(QStringLiteral("O status ") + cStatRetorno
            + QStringLiteral(" se refere ao pedido de envio, não à NFC-e: nada gravado na nota."));
}

// Closes a refusal and leaves by exception. Storing comes before the file is deleted and before
// the throw, as nothing after the throw would run. Without windows the reason goes to the log
// alone.
void FluxoNFCe::rejeicao(bool reemissao, bool janelas)
{
    const QString t = QStringLiteral("NFCe foi rejeitada, verifique o problema e envie novamente ao SEFAZ.\r\n")
        + cStatRetorno + QLatin1Char('-') + motivo(cStatRetorno, xMotivoRetorno);
    gravaLog(t);
    if (janelas)
        ExibeMsg(t, QStringLiteral("Mensagem de Retorno da Sefaz"), MsgInformacao);
    salvarRejeicao();
    if (reemissao) {
        gravaLog(QStringLiteral("Contingencia - Alterando o registro marco como aguardando alteração: STATUS = 'Q' da "
                                "NFC de chave ")
            + QString::number(m_chaveNFCe));
        // Committed in its own unit of work before the throw below, so the exception cannot take
        // the 'Q' mark with it.
        UnidadeDeTrabalho u(QStringLiteral("NFCE REJEITADA"));
        RodaSqlGenerico(QStringLiteral("UPDATE VEN_BASIC SET STATUS = 'Q' WHERE CHAVE_TABELA = ?"), u, { m_chaveNFCe });
        u.commit();
    }
    // The refused XML is removed under the name of the note now in the component. The path stays
    // noted in m_caminhoUltimoXml, which is harmless because apagar() tests that the file exists.
    if (cStatEnvio != QStringLiteral("100")) {
        m_caminhoUltimoXml = arquivoNota();
        apagar(m_caminhoUltimoXml);
    }
    throw Erro(QString());
}

// The authorisation of the current note (the send's answer or the consultation's): stored, the one-shot starting
// number emptied, the DANFC-e printed (a re-emission prints nothing; a resend prints it plainly).
void FluxoNFCe::autorizada(bool reemissao, bool janelas, bool reenvio)
{
    // A failure to store does not stop the method, since the authorisation already stands at the
    // authority. The box is shown, printing goes on, and m_erroExibido makes Emitir_NFCe raise its
    // empty Erro at the end.
    try {
        salvarDados(RetornoEnvio, true);
    } catch (const std::exception& e) {
        // The authority authorised it: its file with the protocol stays, and the manager (or the next emission of
        // this sale) stores it from there. The consumer still gets the DANFC-e.
        const QString t = QStringLiteral("A NFC-e número ")
            + QString::number(componente().NotasFiscais()[0].NFe.Ide.nNF)
            + QStringLiteral(" FOI AUTORIZADA pela SEFAZ (protocolo ") + nProtRetorno
            + QStringLiteral("), mas o sistema não conseguiu gravá-la no banco de dados:||") + texto(e)
            + QStringLiteral("||NÃO emita esta venda de novo. O arquivo autorizado foi guardado e o Gerenciador de "
                             "NFC-e conclui a gravação a partir dele.");
        gravaLog(t);
        ExibeMsg(t, QStringLiteral("NFC-e AUTORIZADA - GRAVAÇÃO PENDENTE"), MsgErro);
        m_erroExibido = true;
    }
    // The outcome is known now, so this note needs no consultation before a later step.
    m_chaveIncerta = 0;
    Encerra_Numero_Inicial_NFCe(m_filial);
    // A resend prints from the XML of the note in the component and skips the customer lookup
    // below.
    if (reenvio) {
        semFalha([&] { m_host->mostrarEspera(QStringLiteral("Imprimindo NFCe...")); });
        Imprime_DANFCe(componente(), componente().NotasFiscais()[0].XMLOriginal, 1, impressorasEmUso().sImpressoraNFCe);
        fecharEspera();
        return;
    }
    if (reemissao)
        return;
    if (janelas)
        semFalha([&] { m_host->mostrarEspera(QStringLiteral("Imprimindo NFCe...")); });
    // The customer read with the document for the note, when this run filled it.
    const std::optional<int> preenchido = m_preenchedor.clientePreenchido(m_chaveNFCe);
    // Tests whether a value is present, not whether it is different from zero, so a customer code
    // of 0 already read is used without asking the database again.
    const int cliente = preenchido ? *preenchido
                                   : Consulta_Valor_SQL(QStringLiteral("SELECT CODIGO_CLIENTE FROM VEN_BASIC WHERE "
                                                                       "CHAVE_TABELA = ?"),
                                       { m_chaveNFCe })
                                         .toInt();
    // The authorised document (the note with its protocol) is what the DANFC-e shows: its key, its protocol, not
    // "not sent".
    Imprime_DANFCe_Emissao(componente(), componente().NotasFiscais()[0].XMLOriginal, 1, cliente, m_chaveNFCe,
        impressorasEmUso().sImpressoraNFCe);
    fecharEspera();
}

// A send whose outcome is unknown (its answer lost, or a duplicity of its own key): the authority is asked about the
// key before anything is sent again or renumbered. Authorised there: stored and printed as an authorisation (true).
// Unknown there (217): false, the note may go again or take another number. Any other answer settles nothing: the
// run ends with the note left for the manager's consultation. A failed consultation is a connection failure.
bool FluxoNFCe::resolverPelaConsulta(bool reemissao, bool janelas, bool reenvio)
{
    gravaLog(QStringLiteral("Resultado do envio anterior desconhecido: consultando a NFC-e pela chave ")
        + componente().NotasFiscais()[0].NumID() + QStringLiteral(" antes de enviar de novo ou renumerar..."));
    // If this call throws, m_chaveIncerta is still set and the note remains marked as unknown. It
    // is cleared only by the answers handled below.
    const QString resposta = Consulta_Chave_NFCe(componente());
    semFalha([&] { m_host->acrescentarXml(HostEmissaoNFCe::Caixa::Resposta, resposta); });
    QString situacao;
    Extrai_Texto_Entre_Duplo(QStringLiteral("<retConsSitNFe"), QStringLiteral("</retConsSitNFe>"),
        QStringLiteral("<cStat>"), QStringLiteral("</cStat>"), resposta, situacao);
    gravaLog(QStringLiteral("Situação da NFC-e na SEFAZ: ") + situacao);
    if (situacao == QStringLiteral("217")) {
        m_chaveIncerta = 0;
        return false;
    }
    if (situacao == QStringLiteral("100") || situacao == QStringLiteral("150")) {
        // The consultation made the note the processed one: it is kept as the note's file.
        auto& nota = componente().NotasFiscais()[0];
        nota.GravarXML(QFileInfo(arquivoNota()).fileName(), QFileInfo(arquivoNota()).path());
        // The consultation's answer takes the place of the send's before lerResposta runs, because
        // both that method and autorizada work from RetornoEnvio. A status of 204 from the send
        // thus becomes the 100 or 150 of the consultation, along with its protocol number.
        RetornoEnvio = resposta;
        lerResposta();
        autorizada(reemissao, janelas, reenvio);
        return true;
    }
    const QString t = QStringLiteral("Não foi possível saber se a NFC-e foi autorizada: a consulta pela chave "
                                     "respondeu ")
        + situacao
        + QStringLiteral(". Ela não será enviada de novo nem renumerada agora; consulte-a no Gerenciador de "
                         "NFC-e antes de emitir esta venda outra vez.");
    gravaLog(t);
    ExibeMsg(t, QStringLiteral("Resultado do envio desconhecido"), MsgAviso);
    // Marks the message as shown, so the empty Erro thrown next ends the run without a second box.
    // m_chaveIncerta is left set on purpose of the closing step guardarResultadoIncerto.
    m_erroExibido = true;
    throw Erro(QString());
}

// A connection failure of a send that may have reached the authority leaves its note's outcome unknown.
void FluxoNFCe::registrarFalhaDeEnvio(const QString& m)
{
    // Needs a document in hand and a failure text that Envio_Pode_Ter_Chegado accepts. A
    // connection that failed before anything went out leaves the mark untouched, so the note may
    // be sent again without a consultation.
    if (m_chaveNFCe > 0 && Envio_Pode_Ter_Chegado(m))
        m_chaveIncerta = m_chaveNFCe;
}

// Returns true once the answer has been dealt with, which includes a duplicate that was renumbered
// but not sent again. Refusals do not return: conselhoRelogio and rejeicao both end in a throw, so
// the function needs no return at its end.
bool FluxoNFCe::agirSobreResposta(bool reemissao, bool janelas)
{
    // A reference, so it follows cStatRetorno if that changes. After a consultation that answered
    // 217 the field still holds 204, and the next test then goes on to renumber.
    const QString& c = cStatRetorno;
    if (c == QStringLiteral("100") || c == QStringLiteral("150")) {
        autorizada(reemissao, janelas, false);
        return true;
    }
    // A duplicity of the note's own key: the authority holds it, perhaps from a send whose answer was lost.
    if (c == QStringLiteral("204")) {
        // Set before the consultation so that the mark survives if the consultation throws.
        m_chaveIncerta = m_chaveNFCe;
        if (resolverPelaConsulta(reemissao, janelas, false))
            return true;
    }
    // 204 arrives here only after the authority said it does not know the key. 539, a duplicate
    // under a different key, and 206, a voided number, need no consultation because the number is
    // taken by something else.
    if (c == QStringLiteral("204") || c == QStringLiteral("539") || c == QStringLiteral("206")) {
        renumerar(true);
        semFalha([&] { m_host->mostrarPaginaNFCe(); });
        // A host without a counter gets the new number but no automatic resend, because there
        // would be nothing to limit the attempts.
        if (!m_host->temContador())
            return true;
        m_host->definirContador(QString::number(inteiro(m_host->contador(), 0) + 1));
        gravaLog(QStringLiteral("Duplicidade de NFC-e . Tentando novamente... Você pode clicar em Interromper - "
                                "MSG-21012018223320"));
        // The counter was just raised. Values up to 10 go on without a question, and 11 asks the
        // user; "Yes" sets it back to 1, "No" raises the interrupt flag tested below.
        if (inteiro(m_host->contador(), 0) > 10) {
            if (ExibeMsg(
                    QStringLiteral("Deseja continuar tentando enviar? É possível que uma grande faixa desta série já "
                                   "tenha sido utilizada, por isso já estamos na décima duplicidade detectada. Se é "
                                   "instalação em um novo cliente informe na configuração do sistema, aba NFCe, o "
                                   "numero inicial a ser utilizado, este numero deve ser o numero da ultima NFCe "
                                   "validada em outro sistema. Deseja realizar mais 10 tentativas?"),
                    QStringLiteral("Duplicidade no Envio de NFC-e"), MsgPergunta)
                == RespNao) {
                m_host->definirInterrompido(true);
                apagar(m_caminhoUltimoXml);
                apagar(arquivoNota());
            } else {
                m_host->definirContador(QStringLiteral("1"));
            }
        }
        if (m_host->interrompido()) {
            // The flag is consumed here so that it does not stop the next emission. The document
            // keeps its new number and stays unsent.
            m_host->definirInterrompido(false);
            return true;
        }
        fecharEspera();
        apagar(arquivoNota());
        semFalha([&] {
            m_host->mostrarEspera(QStringLiteral("Duplicidade detectada. Tentativa de Envio nr ") + m_host->contador()
                + QStringLiteral(" de 10..."));
        });
        // Called without wait windows of its own, as the one announcing the attempt is already
        // open and is closed right after.
        reemitirNovaNumeracao(false);
        fecharEspera();
        return true;
    }
    if (c == QStringLiteral("703") || c == QStringLiteral("704"))
        conselhoRelogio();
    rejeicao(reemissao, janelas);
}

// Sends the document m_chaveNFCe once, and further through the renumbering path if its number is
// taken. False means that the run stopped quietly: the fill returned false, the signature came
// back empty, the validation failed or the operation was aborted. True means the answer was
// handled; other outcomes leave as exceptions for Emitir_NFCe.
bool FluxoNFCe::emitirModoNormal(bool reemissao, bool janelas)
{
    gravaLog(QStringLiteral("Emissão em modo Normal iniciada!"));
    if (janelas)
        semFalha([&] { m_host->mostrarEspera(QStringLiteral("Emissão em modo Normal iniciada!")); });
    gravaLog(QStringLiteral("Gerando DataSet da NFCe..."));
    if (!gerarDataSet(reemissao))
        return false;
    // Taken after the fill, which puts the note in the list. The file name comes from the note's
    // key, so saving also has to wait for it.
    auto& nota = componente().NotasFiscais()[0];
    nota.GravarXML(QFileInfo(arquivoNota()).fileName(), QFileInfo(arquivoNota()).path());
    m_caminhoUltimoXml = arquivoNota();
    gravaLog(QStringLiteral("DataSet gerado com sucesso!"));
    try {
        // The key and totals of the note as generated, with no status: an earlier answer (a renumbered note's) is
        // not this note's.
        salvarDados(QString(), true);
    } catch (const std::exception& e) {
        const QString m
            = QStringLiteral("Ocorreu um erro na consulta prévia de NFC-e (configurado para consultar antes do "
                             "envio).|MSG-23032023103899|Informe ao suporte esta mensagem:||")
            + texto(e);
        gravaLog(m);
        ExibeMsg(m, QStringLiteral("Erro NFC-e"), MsgErro);
    }
    gravaLog(QStringLiteral("Assinando o XML..."));
    if (janelas)
        semFalha([&] { m_host->mostrarEspera(QStringLiteral("Assinando XML....")); });
    semFalha([&] { m_host->acrescentarXml(HostEmissaoNFCe::Caixa::XmlParaAssinar, nota.XMLOriginal); });
    // Cleared before signing so that, if signing throws, the XML of an earlier attempt is not
    // handed on as this note's in XMLAssinadoAnterior.
    m_xmlAssinado.clear();
    m_xmlAssinado = assinarXML();
    semFalha([&] { m_host->acrescentarXml(HostEmissaoNFCe::Caixa::XmlAssinado, m_xmlAssinado); });
    if (m_xmlAssinado.isEmpty()) {
        apagar(m_caminhoUltimoXml);
        return false;
    }
    gravaLog(QStringLiteral("XML assinado!"));
    gravaLog(QStringLiteral("Validando XML..."));
    if (janelas)
        semFalha([&] { m_host->mostrarEspera(QStringLiteral("Validando XML...")); });
    // One run can pass here more than once. A status left by the previous attempt would otherwise
    // be taken for this one's when the error paths decide about the file.
    cStatEnvio.clear();
    if (!Validar_XML(componente()))
        return false;
    gravaLog(QStringLiteral("XML Validado!"));

    try {
        gravaLog(QStringLiteral("Enviando XML para sefaz..."));
        if (janelas)
            semFalha([&] { m_host->mostrarEspera(QStringLiteral("Enviando xml para sefaz...")); });
        RetornoEnvio = enviarConformeSincronia(true);
        semFalha([&] { m_host->acrescentarXml(HostEmissaoNFCe::Caixa::Resposta, RetornoEnvio); });
        gravaLog(QStringLiteral("XML enviado para sefaz!"));
        // Noted only after the send returned, so the path names a file that really went out.
        // m_caminhoUltimoXml then moves to the sibling name, "KEY-nfce.xml" giving "KEY-nfe.xml",
        // and that sibling is deleted while the sent file stays.
        CaminhoXMLEnviado = m_caminhoUltimoXml;
        m_caminhoUltimoXml = arquivoNota().replace(QStringLiteral("-nfce.xml"), QStringLiteral("-nfe.xml"));
        apagar(m_caminhoUltimoXml);
        if (RetornoEnvio.isEmpty()) {
            gravaLog(contingenciaPermitida()
                    ? QStringLiteral("Problemas na comunicação com a sefaz. NFCe será emitida em contingência")
                    : QStringLiteral("Problemas na comunicação com a sefaz. Não foi possível enviar sua NFCe"));
            gravaLog(QStringLiteral("Retorno Vazio"));
            fecharEspera();
            // Thrown inside the try, so it passes through the handler below like an error raised
            // by the send itself.
            throw Falha_Resposta_Vazia();
        }
        lerResposta();
        fecharEspera();
        // Stays inside the try, so the empty Erro of a rejection also goes through the handler
        // below. Its text matches no connection failure, and it is thrown on after the file check.
        return agirSobreResposta(reemissao, janelas);
    } catch (const std::exception& e) {
        const QString m = texto(e);
        if (Falha_Conexao_NFCe(m)) {
            // Comes first because it marks m_chaveNFCe, which must still be the note just sent
            // when the mark is made. The steps after it prepare the contingency and remove the
            // file.
            registrarFalhaDeEnvio(m);
            gravaLog(QStringLiteral("Erro possivelmente de contingencia ou conexão: ") + m);
            registrarFalhaConexao(e);
            fecharEspera();
            if (contingenciaPermitida()) {
                gravaLog(QStringLiteral("Problemas na comunicação com a sefaz. NFCe será emitida em contingência"));
                abandonarParaContingencia();
            }
            m_caminhoUltimoXml = arquivoNota();
            apagar(m_caminhoUltimoXml);
            // Thrown on unchanged, so Emitir_NFCe recognises the same text and tratarFalhaEmissao
            // chooses between contingency and another attempt.
            throw;
        }
        if (m.toUpper() == QStringLiteral("OPERATION ABORTED"))
            return false;
        // An error after the authorisation, for example while printing, must not delete the file
        // of a note with status 100. For other statuses the file goes, as the note has to be
        // generated again.
        if (cStatEnvio != QStringLiteral("100")) {
            m_caminhoUltimoXml = arquivoNota();
            apagar(m_caminhoUltimoXml);
        }
        gravaLog(QStringLiteral("Erro ao enviar NFC-e para sefaz. Mensagem gerada pelo componente: ") + m);
        throw;
    }
}

} // namespace pellurix
