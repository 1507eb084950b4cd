/*
 * Sends the electronic correction letter (CC-e) of an NF-e, keeps its XML and mails a stored
 * letter to the recipient. The CartaCorrecao carries the form's data through every step: it is
 * filled with defaults or from a chosen XML, checked, sent, and reset after success. A letter
 * counts as registered only with status 135, and when the answer is uncertain the note is
 * consulted by its key to find out. Sending, recovery and mailing meet in the branch folder, where
 * the files of a letter are named by key and sequence. Apart from that, a notice about the letter
 * can be opened through a function set from outside, guarded by a mutex.
 */
#include "nfe/emission/CartaCorrecao.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/core/componente/ComponenteDFe.h"
#include "dfe/core/texto/FusoHorario.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/eventos/EnvEventoNFe.h"
#include "dfe/printing/DANFeReport.h"
#include "nfe/emission/ArquivosPosEmissaoNF.h"
#include "nfe/entry/NotaEntrada.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/CancelamentoXmlNFe.h"
#include "shared/fiscal/ConsultaChaveNF.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ErroParaSuporte.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <mutex>

namespace pellurix::nfe {

namespace {
// Guards g_abrirAviso, both when it is set and when it is copied for use.
std::mutex g_trava;
// Empty until definirAvisoCartaCorrecao sets it; Abre_Aviso_CCe answers false until then.
AberturaAvisoCCe g_abrirAviso;

// Worked out at each call from the branch in session, so a change of branch changes the folder at
// once.
QString pastaNFe()
{
    return Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, sessao().iCodigoFilial);
}

// The name is joined to the folder as it stands, so the folder text has to end with its separator.
QString arquivoNaPasta(const QString& nome)
{
    return plataforma::caminhoLocal(pastaNFe() + nome);
}

// A file that cannot be opened gives the same empty text as an empty file; callers take both as
// missing.
QString lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Trimmed because the callers compare it with the exact text "135".
QString cStatEvento(const QString& resposta)
{
    QString status;
    Le_cStat_Evento(resposta, status);
    return status.trimmed();
}

// Answers false so that a check can show its box and leave in one statement.
bool erro(const QString& texto, const QString& titulo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return false;
}

// A letter whose answer is unknown (573: this sequence was registered before; no answer at all): the note's
// consultation by key lists the letters registered with it. The one of this sequence, registered, is this letter: its
// processed event is kept as the letter's XML and its answer (retEvento) returned; empty when there is none.
QString cartaRegistrada(const CartaCorrecao& carta, const QString& sequencia)
{
    QString resposta;
    try {
        TConfigNFE_DFX::ConsultarNFeDFX(carta.chave, QString(), carta.chave.mid(6, 14), QString(), resposta);
    } catch (const AbortoSilencioso&) {
        // Passed on: enviarCCeDFX calls this outside its own try, so the abort also leaves
        // Envia_CCe.
        throw;
    } catch (const std::exception&) {
        // A consultation that fails proves nothing about the letter, so it counts as not found,
        // and the caller keeps the reply or error it had.
        return {};
    }
    // The shortest match keeps each event apart, where a greedy one would join the first opening
    // tag to the last closing one. The dot also matches line breaks, for replies laid out on
    // several lines.
    static const QRegularExpression procEvento(
        QStringLiteral("<procEventoNFe[^>]*>.*?</procEventoNFe>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = procEvento.globalMatch(resposta); it.hasNext();) {
        const QString evento = it.next().captured(0);
        // The event sent and its answer both hold an infEvento, the sent one first. Cutting at
        // retEvento makes the tags below come from the authority's answer.
        const QString retorno = evento.mid(evento.indexOf(QLatin1String("<retEvento")));
        // Three things must agree: the event type 110110 (correction letter), the sequence and the
        // status 135. The sequence is compared as a number, so a typed "01" finds the letter
        // registered as "1".
        if (Valor_Entre_Marcadores(
                retorno, QStringLiteral("<infEvento"), QStringLiteral("</infEvento>"), QStringLiteral("tpEvento"))
                == QLatin1String("110110")
            && Valor_Entre_Marcadores(
                   retorno, QStringLiteral("<infEvento"), QStringLiteral("</infEvento>"), QStringLiteral("nSeqEvento"))
                    .toInt()
                == sequencia.toInt()
            && cStatEvento(retorno) == QLatin1String("135")) {
            // The same name Envia_CCe looks for after sending. A file that cannot be written does
            // not undo the registration: the answer is still returned.
            QFile arquivo(arquivoNaPasta(carta.chave + QLatin1Char('_') + sequencia + QStringLiteral("-CCE.xml")));
            if (arquivo.open(QIODevice::WriteOnly))
                arquivo.write(evento.toUtf8());
            return retorno;
        }
    }
    return {};
}

// The event through the settings object; the reply in sRetornoCCe, its reason in sMotivoCCe; true on 135.
// A failure after the authority registered the letter (its PDF, its mail) leaves it registered: the user is
// told apart so that the letter is not sent again, and falhouDepoisDoRegistro is set.
bool enviarCCeDFX(CartaCorrecao& carta, const QString& sequencia, bool& falhouDepoisDoRegistro)
{
    falhouDepoisDoRegistro = false;
    // Emptied before sending because the handlers below judge by it: a 135 left from an earlier
    // letter would pass for this one's registration.
    carta.sRetornoCCe.clear();
    QString erroEnvio; // told once the authority has been asked about the letter
    try {
        // The issuer is the one the key names (positions 7 to 20), whatever branch is logged.
        const QString cnpj = carta.chave.mid(6, 14);
        // The reply arrives in the letter before the steps that follow the registration.
        TConfigNFE_DFX::EnviarCartaCorrecao(
            carta.chave, carta.correcao, {}, {}, {}, sequencia, {}, cnpj, carta.email.trimmed(), carta.sRetornoCCe);
    } catch (const AbortoSilencioso&) {
        // A registered letter stays registered whatever the user gave up afterwards.
        if (cStatEvento(carta.sRetornoCCe) != QLatin1String("135"))
            carta.sRetornoCCe.clear();
    } catch (const std::exception& e) {
        // The reply is filled in before the later steps run, so it tells whether the exception
        // came after the registration. Without a 135 the error text is only held back, as the
        // lookup below may still find the letter.
        if (cStatEvento(carta.sRetornoCCe) == QLatin1String("135")) {
            falhouDepoisDoRegistro = true;
            ExibeMsg(t("A Carta de Correção FOI REGISTRADA pela SEFAZ (STATUS 135): não a envie de novo.|Porém, "
                       "falhou a etapa seguinte ao registro (PDF / e-mail da CC-e):|")
                    + textoDoErro(e)
                    + t("||O PDF e o e-mail podem ser refeitos pelo botão [Enviar E-Mail] a partir do XML da CC-e."),
                t("CC-e REGISTRADA - ERRO APÓS O REGISTRO"), MsgErro);
        } else {
            erroEnvio = textoDoErro(e);
        }
    }
    // Unknown (573, no answer): what the authority holds decides.
    if (Desfecho_Evento(cStatEvento(carta.sRetornoCCe)) == DesfechoSefaz::Incerto) {
        // A letter found at the authority takes the place of the uncertain reply and drops the
        // held error, so the sending ends as a success. When none is found, both stay as they
        // were.
        if (const QString registrada = cartaRegistrada(carta, sequencia); !registrada.isEmpty()) {
            carta.sRetornoCCe = registrada;
            erroEnvio.clear();
        }
    }
    // Reached with a text only when the sending failed and no registration was found. Emptying the
    // reply makes the function answer false.
    if (!erroEnvio.isEmpty()) {
        ExibeErroSuporte(
            erroEnvio, QString(), QStringLiteral("EnviarCCe"), t("ERRO CARTA DE CORREÇÃO ELETRÔNICA"), MsgErro);
        carta.sRetornoCCe.clear();
    }
    // Copied after the lookup, so that the stored reply and the reason shown by Envia_CCe belong
    // to the final outcome.
    carta.retornoEnvio = carta.sRetornoCCe;
    carta.sMotivoCCe = Obter_xMotivo_NFe(carta.sRetornoCCe);
    return cStatEvento(carta.sRetornoCCe) == QLatin1String("135");
}

// Why the stored note of this access key takes no correction: its cancellation stored ("CANCELADA (status 135)"), or
// one sent whose answer is not stored yet, which the authority may already hold. Empty when it can take one.
QString cancelamentoDaNota(const QString& chave, const QString& numero)
{
    // When several records share the key, the one with the highest CHAVE_TABELA decides.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FIRST 1 STATUS_NF, CANCELAMENTO_ENVIADO FROM VEN_NF WHERE "
                                                "CHAVE_NFE = ? ORDER BY CHAVE_TABELA DESC"),
        { chave });
    // A key with no record here is no obstacle: the letter may go for a note this database does
    // not hold.
    if (!q.next())
        return {};
    const QString status = q.value(0).toString().trimmed();
    // The stored status is looked at before the pending cancellation, so a note known to be
    // cancelled is told as that and not as a doubt.
    if (Status_Cancelada_Sefaz(status))
        return t("A NF-e ") + numero + t(" está CANCELADA (status ") + status
            + t("): não é possível enviar Carta de Correção para uma NF-e cancelada.");
    if (!q.value(1).isNull())
        return t("O cancelamento da NF-e ") + numero
            + t(" foi enviado à SEFAZ e sua resposta ainda não foi registrada: a NF-e pode já estar cancelada. "
                "Consulte a NF-e no Gerenciador de NF-e antes de enviar a Carta de Correção.");
    return {};
}

PedidoEscolhaArquivo pedidoNFe()
{
    return { QStringLiteral("Selecione a NFe"), pastaNFe(),
        QStringLiteral("Arquivos NFE (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*"),
        {} };
}

} // namespace

// Each line holds the name padded to 20, the state, its IBGE code and the position counted from 1,
// two wide and followed by "s": index 0 ends in " 1s", index 27 in "28s". The order must stay that
// of UF_Por_Indice, because Nova_CCe selects a line by the index Indice_UF gives.
QStringList Linhas_Estados_UF()
{
    QStringList linhas;
    for (int i = 0; i < 28; ++i) {
        const QString uf = UF_Por_Indice(i);
        linhas << Nome_Estado_UF(uf).leftJustified(20, QLatin1Char(' ')) + QLatin1Char('|') + uf + QLatin1Char('|')
                + Codigo_IBGE_Por_Indice_UF(i) + QLatin1Char('|')
                + QString::number(i + 1).rightJustified(2, QLatin1Char(' ')) + QLatin1Char('s');
    }
    return linhas;
}

// The list of states and its index go together: -1 with an empty list makes Envia_CCe refuse the
// letter until both are filled again. The e-mail, the environment, the XML texts and the replies
// are not touched here.
void Limpa_Campos(CartaCorrecao& carta)
{
    carta.chave.clear();
    carta.numero.clear();
    carta.ufs.clear();
    carta.indiceUF = -1;
    carta.lote.clear();
    carta.correcao.clear();
    carta.sequencia.clear();
    carta.data.clear();
    carta.hora.clear();
}

// The clearing comes first because it would wipe the defaults set after it. The e-mail typed
// before stays, and date and hour remain empty until Data_Hora_Agora fills them.
void Nova_CCe(CartaCorrecao& carta)
{
    Limpa_Campos(carta);
    carta.correcao = kExemploCCe;
    carta.xmlOriginal.clear();
    carta.retornoEnvio.clear();
    carta.xmlDestinatario.clear();
    carta.ufs = Linhas_Estados_UF();
    carta.indiceUF = Indice_UF(Config_NF(QStringLiteral("Empresa-UF")).trimmed());
    carta.lote = QStringLiteral("0");
    // Only the configured text "0" gives 0; everything else, an empty setting included, gives 1.
    carta.ambiente
        = Config_NF(QStringLiteral("NOTA_FISCAL_ELETRONICA_AMBIENTE")).trimmed() == QLatin1String("0") ? 0 : 1;
    carta.sequencia = QStringLiteral("1");
}

void Data_Hora_Agora(CartaCorrecao& carta)
{
    // The letter goes dated by the clocks of the issuer's state: the form shows that time.
    const QDateTime agora = dfe::HoraNaUF(plataforma::agora(), Config_NF(QStringLiteral("Empresa-UF")).trimmed());
    carta.data = agora.toString(QStringLiteral("dd/MM/yyyy"));
    carta.hora = agora.toString(QStringLiteral("hh:mm:ss"));
}

// Read inside infEvento because the reply to a batch of events also has an xMotivo of its own,
// which speaks of the batch and not of the letter.
QString Obter_xMotivo_NFe(const QString& resposta)
{
    QString v;
    Extrai_Texto_Entre_Duplo(QStringLiteral("<infEvento"), QStringLiteral("</infEvento>"), QStringLiteral("<xMotivo>"),
        QStringLiteral("</xMotivo>"), resposta, v);
    return v;
}

void Busca_Chave_NFe_PastaLog(CartaCorrecao& carta)
{
    const QString arquivo = Escolhe_Arquivo(pedidoNFe());
    // Giving up the choice leaves the letter as it was.
    if (arquivo.isEmpty())
        return;
    carta.xmlOriginal = Le_XML_Escolhido(arquivo);
    QString chave;
    Extrai_Texto_Entre_Duplo(QStringLiteral("<infProt"), QStringLiteral("</infProt>"), QStringLiteral("<chNFe>"),
        QStringLiteral("</chNFe>"), carta.xmlOriginal, chave);
    // A result that begins with "ERRO" is taken as the text of a failure: it is shown as it came,
    // and the key and number of the letter are kept.
    if (chave.left(4).toUpper() == QLatin1String("ERRO")) {
        ExibeMsg(chave, QStringLiteral("ERRO OBTENDO CHAVE DA NFE XML"), MsgErro);
        return;
    }
    carta.chave = Chave_Acesso_Valida(chave);
    QString numero;
    Le_Tag_XML_Aninhada(QStringLiteral("ide"), QStringLiteral("nNF"), carta.xmlOriginal, numero);
    // Padded to 8 digits, as Envia_CCe does with a number taken from the key: "1234" becomes
    // "00001234".
    carta.numero = Completa_Zeros_Esquerda(numero.trimmed(), 8);
}

// Checks the fields one by one and stops at the first that fails, then asks, sends and opens the
// PDF. True means the letter is registered, even when its PDF or mail failed or its XML is not on
// disk. After false the form is not reset, so the user can correct it and try again.
bool Envia_CCe(CartaCorrecao& carta)
{
    // Overwrites the date and hour of the form, so the checks further down see the moment of this
    // attempt.
    Data_Hora_Agora(carta);
    if (carta.chave.trimmed().isEmpty())
        return erro(QStringLiteral("Chave da NF-e tem que ser preenchida."), QStringLiteral("ERRO chave da nf-e"));
    // A typed key carries the note's number (nNF, its 26th to 34th digits): no need to pick the XML for it.
    const QString chaveDigitada = Chave_Acesso_Valida(carta.chave);
    // The nine digits lose their leading zeros as a number before being padded again: "000001234"
    // becomes 1234 and then "00001234". An invalid key leaves the number empty, and the next check
    // refuses it.
    if (carta.numero.trimmed().isEmpty() && !chaveDigitada.isEmpty())
        carta.numero = Completa_Zeros_Esquerda(QString::number(chaveDigitada.mid(25, 9).toLongLong()), 8);
    if (carta.numero.trimmed().isEmpty())
        return erro(QStringLiteral("Nr da NFe tem que ser preenchido."), QStringLiteral("ERRO nr da NFe"));
    // Also refuses a letter that Limpa_Campos has emptied, whose index is -1.
    if (carta.indiceUF < 0 || carta.indiceUF >= carta.ufs.size())
        return erro(
            QStringLiteral("UF do emitente da NFe tem que ser preenchida."), QStringLiteral("ERRO UF do emitente"));
    if (carta.lote.trimmed().isEmpty())
        return erro(t("Número do lote tem que ser preenchido."), QStringLiteral("ERRO NR DE LOTE"));
    if (carta.correcao.size() < 15)
        return erro(t("Texto da correção tem que ter no mínimo 15 caracteres."), t("ERRO texto da correção"));
    const QString sequencia = Somente_Digitos(carta.sequencia);
    if (QString(carta.sequencia).remove(QLatin1Char(' ')).isEmpty())
        return erro(t("Sequência do evento tem que ser preenchido, se for a primeira CC-e para esta NF-e então "
                      "sequência deve ser 1"),
            t("ERRO sequência do evento"));
    if (Somente_Digitos(carta.data).isEmpty())
        return erro(QStringLiteral("Data do evento tem que ser preenchido"), QStringLiteral("ERRO data do evento"));
    if (Somente_Digitos(carta.hora).isEmpty())
        return erro(QStringLiteral("Hora do evento tem que ser preenchido"), QStringLiteral("ERRO hora do evento"));
    if (carta.ambiente < 0)
        return erro(t("Ambiente tem que ser preenchido com Produção (oficial) ou Homologação (testes)"),
            QStringLiteral("ERRO ambiente"));
    // The key names files and goes to the tax authority: only as 44 digits.
    const QString chave = Chave_Acesso_Valida(carta.chave);
    if (chave.isEmpty())
        return erro(
            t("Chave da NF-e inválida: a chave deve ter exatamente 44 números."), QStringLiteral("ERRO chave da nf-e"));
    // A cancelled note, or one whose cancellation is on its way, takes no correction: refused here, in words, before
    // anything is asked or sent.
    if (const QString cancelamento = cancelamentoDaNota(chave, carta.numero.trimmed()); !cancelamento.isEmpty())
        return erro(cancelamento, t("CC-e DE NF-e CANCELADA"));
    if (ExibeMsg(t("Confirma enviar esta Carta de Correção Eletrônica (CC-e) ?"), QStringLiteral("Envio de CC-e"),
            MsgPergunta)
        != RespSim)
        return false;
    // Sequence 1 goes after a single question; from 2 on this second one is asked too, and
    // refusing it leaves the letter unsent.
    if (sequencia.toInt() > 1
        && ExibeMsg(
               t("Você informou um evento maior que 1, isso quer dizer que você já fez outra(s) carta(s) de correção "
                 "anteriormente para esta mesma NFe, é importante então saber que você tem que descrever nesta CCe "
                 "tudo que já foi descrito nas CCe anteriores da mesma NFe, pois prevalece sempre a última CCe. O "
                 "XML da última CCe tambêm será excluído. Confirma assim mesmo o envio da CCe com este nr de "
                 "evento ?"),
               QStringLiteral("MAIS DE UM EVENTO"), MsgPergunta)
            != RespSim)
        return false;
    // Done only after both confirmations, so a refusal leaves the text in the form as it was
    // typed. Each Windows line break becomes one space: "A\r\nB" is sent as "A B".
    carta.correcao = QString(carta.correcao).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).trimmed();
    // From here on the checked key replaces the typed one, because enviarCCeDFX takes the issuer
    // from fixed positions in it.
    carta.chave = chave;
    bool falhouDepoisDoRegistro = false;
    if (!enviarCCeDFX(carta, sequencia, falhouDepoisDoRegistro)) {
        ExibeMsg(t("Não foi possível enviar Carta de correção, |STATUS do retorno foi diferente de 135, |MOTIVO: ")
                + carta.sMotivoCCe,
            QStringLiteral("ERRO ENVIO DA CC-e"), MsgErro);
        return false;
    }
    // After a failed PDF or mail its own box has told the registration; "success XML/PDF" would not be true.
    if (!falhouDepoisDoRegistro)
        ExibeMsg(QStringLiteral("Carta de correção gerada com sucesso XML/PDF, |STATUS do retorno = 135 , |MOTIVO: ")
                + carta.sMotivoCCe,
            QStringLiteral("CC-e com sucesso"), MsgInformacao);
    // The file name shared by the XML and the PDF, built as cartaRegistrada builds it; a change
    // here has to be made there as well.
    const QString base = chave + QLatin1Char('_') + sequencia + QStringLiteral("-CCE.");
    carta.xmlDestinatario.clear();
    const QString xml = arquivoNaPasta(base + QStringLiteral("xml"));
    // A missing XML is only told: the authority already holds the letter, so the answer stays
    // true.
    if (QFileInfo::exists(xml))
        carta.xmlDestinatario = lerArquivo(xml);
    else
        ExibeMsg(t("A sua Carta de Correção foi enviada com sucesso.|Porém, o arquivo XML não foi encontrado no "
                   "computador.|Provavelmente é alguma configuração de usuário do windows ou antivírus.||Contate o "
                   "suporte e mostre essa mensagem."),
            t("ATENÇÃO!"), MsgErro);
    const QString pdf = arquivoNaPasta(base + QStringLiteral("pdf"));
    if (QFileInfo::exists(pdf))
        Abre_Arquivo_Sistema(pdf);
    // The key is emptied and the text goes back to kExemploCCe, so sending again at once stops at
    // the key check instead of repeating the letter.
    Nova_CCe(carta);
    return true;
}

// The fields are cleared whether or not a PDF was chosen. The list of states goes with them, so
// Envia_CCe refuses until it is filled again.
void Consulta_CCe_Anteriores(CartaCorrecao& carta)
{
    const QString arquivo = Escolhe_Arquivo({ QStringLiteral("Selecione a CC-e em PDF"), pastaNFe(),
        QStringLiteral("Arquivos CC-e (*.PDF)|*.PDF|Todos os Arquivos (*.*)|*.*"), {} });
    if (!arquivo.isEmpty())
        Abre_Arquivo_Sistema(arquivo);
    Limpa_Campos(carta);
}

// Mails a letter already on disk. The chosen file decides which one: its path gives the key and
// the folder, while the key in the form only helps to propose a name. The XML of the NF-e must lie
// in the same folder.
bool Envia_XML_Destinatario(CartaCorrecao& carta)
{
    if (carta.email.trimmed().isEmpty())
        return erro(t("Para enviar XML para destinatário, você tem que preencher o campo [Email destinatário]"),
            t("ENVIAR XML PARA DESTINATÁRIO"));
    const QString sequencia = Somente_Digitos(carta.sequencia);
    // With key and sequence 2 the proposal ends in "_2-CCE.xml"; without a sequence it is the key
    // followed by "*-CCE.xml", which fits every letter of the note; without a key nothing is
    // proposed.
    QString proposto;
    if (!carta.chave.trimmed().isEmpty())
        proposto = carta.chave.trimmed()
            + (sequencia.isEmpty() ? QStringLiteral("*-CCE.xml")
                                   : QLatin1Char('_') + sequencia + QStringLiteral("-CCE.xml"));
    const QString arquivo = Escolhe_Arquivo({ QStringLiteral("Selecione a CC-e em XML"), pastaNFe(),
        QStringLiteral("Arquivos CC-e (*-cce.xml)|*-cce.xml|Todos os Arquivos (*.*)|*.*"), proposto });
    if (arquivo.isEmpty())
        return false;
    if (ExibeMsg(t("Deseja enviar XML da CC-e para o destinatário ?"), t("XML PARA O DESTINATÁRIO"), MsgPergunta)
        != RespSim)
        return false;
    // The key: the 44 characters after the branch folder in the chosen path, taken only when they are digits.
    const int posicao = arquivo.toUpper().indexOf(QLatin1String("XMLDESTINATARIO"));
    // The 25 characters are the folder name and its separator: "XmlDestinatario_Filial01/" is 15 +
    // 7 + 2 + 1. A folder name of another length shifts the cut, and the key is then refused
    // unless 44 digits still come out.
    const QString chave = posicao < 0 ? QString() : Chave_Acesso_Valida(arquivo.mid(posicao + 25, 44));
    const QString titulo = QStringLiteral("XML PARA DESTINATÁRIO VIA EMAIL");
    if (chave.isEmpty())
        return erro(
            t("O arquivo escolhido não está na pasta de uma filial (XmlDestinatario_Filial) com a chave da NF-e "
              "no nome: ")
                + arquivo,
            titulo);
    const QString pasta = QFileInfo(arquivo).absolutePath();
    carta.xmlOriginal = lerArquivo(QDir(pasta).filePath(chave + QStringLiteral("-nfe.xml")));
    // Tried again in capitals for file systems that tell upper from lower case.
    if (carta.xmlOriginal.isEmpty())
        carta.xmlOriginal = lerArquivo(QDir(pasta).filePath(chave + QStringLiteral("-NFE.XML")));
    if (carta.xmlOriginal.isEmpty())
        return erro(
            t("Não foi possível abrir o arquivo ") + QDir(pasta).filePath(chave + QStringLiteral("-NFE.XML")), titulo);
    QString numero;
    Le_Tag_XML_Aninhada(QStringLiteral("ide"), QStringLiteral("nNF"), carta.xmlOriginal, numero);
    try {
        // Declared before the component so that it is destroyed after it: the component receives
        // only a plain pointer to the mail object.
        std::unique_ptr<dfe::TDfxMail> mail
            = Cria_Mail_NFe(QStringLiteral("1"), QString::number(sessao().iCodigoFilial));
        dfe::nfe::TDfxNFe nfe;
        nfe.InicializarNFe();
        TConfigNFE_DFX::ConfiguraSSL_WinCrypt(nfe);
        TConfigNFE_DFX::ConfiguraComponenteNFe(nfe, mail.get(), QStringLiteral("Normal"), QStringLiteral("WINCRYPT"),
            QStringLiteral("NFE"), chave.mid(6, 14), true, QString());
        // Emptied before loading, so that the chosen letter is the one printed and mailed.
        nfe.EventoNFe().Evento.Clear();
        // An unreadable file is turned into an exception, so it ends in the same box as a failure
        // of the mail.
        if (Le_XML_Escolhido(arquivo).isEmpty() || !nfe.EventoNFe().LerXML(arquivo))
            throw Erro(t("O XML da CC-e não pôde ser lido: ") + arquivo);
        // Set before the printing, which would otherwise use another folder; a report of a
        // different class keeps its own setting.
        if (auto* danfe = dynamic_cast<dfe::printing::TDfxDFeDANFeReport*>(nfe.DANFE()))
            danfe->setPathPDF(nfe.Configuracoes().Arquivos().PathEvento);
        // The PDF is made before the mail, whose text announces both the XML and the PDF.
        nfe.ImprimirEventoPDF();
        nfe.EnviarEmailEvento(carta.email.trimmed(), t("Carta de correção (CC-e) de sua NF de Nr ") + numero.trimmed(),
            { t("Segue anexo, o XML e PDF da carta de correção (CC-e) de sua NF de Nr ") + numero.trimmed() });
    } catch (const AbortoSilencioso&) {
        // A silent abort answers false without a box, unlike the failures handled below.
        return false;
    } catch (const std::exception& e) {
        ExibeMsg(t("Não foi possível enviar XML para destinatário, talvez seja problema com a conta de |email do "
                   "destinatário, tente enviar para SUA conta para fazer um teste. Pode ainda ser algum problema |na "
                   "conta de email de envio cadastrada no config deste sistema (No menu Ferramentas/Configurar "
                   "Sistema/Guia Empresa).|Erro: ")
                + textoDoErro(e),
            titulo, MsgErro);
        return false;
    }
    return true;
}

// A later call replaces the opener set before, and an empty one switches the notice off.
void definirAvisoCartaCorrecao(AberturaAvisoCCe abrir)
{
    const std::lock_guard trava(g_trava);
    g_abrirAviso = std::move(abrir);
}

bool Abre_Aviso_CCe(const PoliticaFamiliaNF& politica)
{
    // Copied under the lock and called after it is released. An opener that itself called
    // definirAvisoCartaCorrecao would otherwise wait on a mutex its own thread holds, and other
    // threads would wait as long as the notice runs.
    AberturaAvisoCCe abrir;
    {
        const std::lock_guard trava(g_trava);
        abrir = g_abrirAviso;
    }
    // False tells the caller that no opener is set and nothing was shown.
    if (!abrir)
        return false;
    abrir(politica);
    return true;
}

} // namespace pellurix::nfe
