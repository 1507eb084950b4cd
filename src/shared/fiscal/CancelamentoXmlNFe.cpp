/*
 * Covers the user's side of cancelling an NF-e: choosing the XML, warning about the deadline,
 * showing the authority's answer and listing the progress lines. The XML and the reply are handled
 * as plain text, with Valor_Entre_Marcadores cutting single values out for both the deadline check
 * and the progress lines. No state is kept between calls, and the folders come from
 * pastasFiscais(). Sending the event is left to the caller, who takes the path and the decision
 * from here and brings back the status and reason.
 */
#include "shared/fiscal/CancelamentoXmlNFe.h"

#include "platform/Relogio.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "shared/sistema/VariaveisGlobais.h"

namespace pellurix {

// The outer markers are used as given, so an opening one may stop before its ">" to allow
// attributes: "<protNFe" also fits <protNFe versao="4.00">. The element gets its brackets here, so
// it is looked for without attributes.
QString Valor_Entre_Marcadores(const QString& texto, const QString& abre, const QString& fecha, const QString& elemento)
{
    QString v;
    Extrai_Texto_Entre_Duplo(abre, fecha, QLatin1Char('<') + elemento + QLatin1Char('>'),
        QStringLiteral("</") + elemento + QLatin1Char('>'), texto, v);
    return v;
}

bool Confirma_Cancelamento_No_Prazo(const QString& xmlNFe)
{
    // dhRecbto carries its UTC offset and secsTo compares instants, so the workstation's time zone
    // does not shift the result. A note authorised at 10:00:00 passes unasked until 10:00:00 the
    // next day (86400 seconds) and is asked about one second later. A missing or unreadable date
    // is invalid and also leads to the question.
    const QDateTime autorizada = QDateTime::fromString(
        Valor_Entre_Marcadores(xmlNFe, QStringLiteral("<protNFe"), QStringLiteral("</protNFe>"), QStringLiteral("dhRecbto"))
            .trimmed(),
        Qt::ISODate);
    if (autorizada.isValid() && autorizada.secsTo(plataforma::agora()) <= 24 * 60 * 60)
        return true;
    // Only an explicit RespSim goes on; any other outcome of the box counts as a refusal.
    return ExibeMsg(QStringLiteral("ATENÇÃO!!! O prazo para cancelamento continua até 24 hs, MSG-10022016185430, caso "
                                   "você cancele uma NF-e fora do prazo, sua empresa pode sofrer penalidades conforme "
                                   "legislação tributária estadual, você pode optar por NÃO AGORA para estar "
                                   "consultando seu contador.|Deseja continuar assim mesmo ?"),
               QStringLiteral("confirmar mesmo fora do prazo"), MsgPergunta)
        == RespSim;
}

QString Escolhe_XML_Cancelamento_NFe(const QString& chaveNFe, int filial)
{
    const QString titulo = QStringLiteral("CANCELAMENTO DE NFS");
    QString encontrado;
    // An empty key skips the search, which leaves encontrado empty and leads to the not-found
    // notice and the file picker.
    if (!chaveNFe.isEmpty())
        Localiza_XML_NFe(Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, filial) + chaveNFe + QStringLiteral("-nfe.xml"),
            chaveNFe, encontrado);
    if (!encontrado.isEmpty()) {
        // Any answer other than RespNao takes the found file, unlike the deadline question, which
        // needs RespSim.
        if (ExibeMsg(QStringLiteral("#*DEFAULT=SIM*#Encontrado um XML - MSG-10022016183850|Deseja cancelar a NF deste "
                                    "xml encontrado ?||")
                    + encontrado + QStringLiteral("||Clique em NÃO para procurar por outro arquivo XML específico."),
                QStringLiteral("CANCELAMENTO DE NF"), MsgPergunta)
            != RespNao)
            return encontrado;
    } else {
        ExibeMsg(QStringLiteral("NÃO foi encontrado o XML da NF - MSG-10022016185133|clique OK para procurar pelo XML|"),
            titulo, MsgInformacao);
    }
    // Reached on "Não" and when nothing was found. The first filter keeps to the "-nfe.xml" suffix
    // of the stored files; the others let the user take an XML saved under another name.
    return Escolhe_Arquivo({ QStringLiteral("Selecione a NFE"), pastasFiscais().sPastaXmlNFe,
        QStringLiteral("Arquivos NFE (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*"),
        {} });
}

void Mostra_Retorno_Cancelamento_NFe(const QString& status, const QString& motivo, const QString& textoJaCancelada)
{
    const QString separador = QStringLiteral("    |");
    QString texto;
    int tipo = MsgInformacao;
    // 135 is an event registered within the deadline and 155 one registered after it; both mean
    // the note is cancelled, so the box stays informative. 580 and 221 keep that type too.
    if (status == QLatin1String("135")) {
        texto = QStringLiteral("Cancelamento efetuado com SUCESSO dentro do prazo!") + separador + motivo;
    } else if (status == QLatin1String("155")) {
        texto = QStringLiteral("Cancelamento efetuado, porêm fora do prazo(Sujeito a multa)!") + separador + motivo;
    } else if (status == QLatin1String("580")) {
        texto = textoJaCancelada + separador + motivo;
    } else if (status == QLatin1String("221")) {
        texto = QStringLiteral("A NF não pode ser cancelada! - MSG-15092021085333||O Destinatário da NF emitiu uma "
                               "Manifestação Destinatário para esta nota.|Entre em contato com o Destinatário e "
                               "solicite um Evento de Manifestação, Operação não Realizada ou Desconhecimento da "
                               "Operação.Após a confirmação do evento, realize uma nova tentativa de cancelamento.")
            + separador + status + QLatin1Char('-') + motivo;
    } else {
        // Every other status lands here, including an empty one when no answer was read, and it is
        // the only branch that turns the box into an error.
        tipo = MsgErro;
        texto = QStringLiteral("NF não foi cancelada! - MSG-11022016164827|") + separador + motivo
            + QStringLiteral("|Faça uma consulta simples desta NF, talvez a mesma já tenha sido cancelada anteriormente.");
    }
    ExibeMsg(texto, QStringLiteral("RETORNO DA SUA SOLICITAÇÃO DE CANCELAMENTO"), tipo);
}

QStringList Linhas_Andamento_Cancelamento_NFe(const QString& xmlNFe, const QString& resposta)
{
    // The reply to an event batch has a cStat and xMotivo of its own outside infEvento. Keeping to
    // infEvento gives the event's result, for example 135, and not the batch's 128. The marker has
    // no ">" because the element may carry an Id.
    const QString infEvento = QStringLiteral("<infEvento");
    const QString fim = QStringLiteral("</infEvento>");
    const auto evento = [&](const char* tag) { return Valor_Entre_Marcadores(resposta, infEvento, fim, QLatin1String(tag)); };
    // The list has the same 13 lines whatever was found: a value missing from the XML or the reply
    // leaves its label with nothing after it. The recipient's name is cut at 50 characters.
    return { QStringLiteral("- DADOS DA NF-E :"),
        QStringLiteral("  Nr da NF-e ......:")
            + Valor_Entre_Marcadores(xmlNFe, QStringLiteral("<ide>"), QStringLiteral("</ide>"), QStringLiteral("nNF")),
        QStringLiteral("  Destinatário.....:")
            + Valor_Entre_Marcadores(xmlNFe, QStringLiteral("<dest"), QStringLiteral("</dest>"), QStringLiteral("xNome")).left(50),
        QStringLiteral("  Vr Total da NF-e.:")
            + Valor_Entre_Marcadores(xmlNFe, QStringLiteral("<ICMSTot>"), QStringLiteral("</ICMSTot>"), QStringLiteral("vNF")),
        QStringLiteral("- DADOS DA SOLICITAÇÃO DE CANCELAMENTO:"), QStringLiteral("  Motivo ..........:") + evento("xMotivo"),
        QStringLiteral("  Status ..........:") + evento("cStat"), QStringLiteral("  Chave NF-e ......:") + evento("chNFe"),
        QStringLiteral("  Ambiente.........:") + evento("tpAmb"), QStringLiteral("  Versão Aplicação.:") + evento("verAplic"),
        QStringLiteral("  Orgão............:") + evento("cOrgao"), QStringLiteral("  Tipo Evento......:") + evento("tpEvento"),
        QStringLiteral("  Sequência Evento.:") + evento("nSeqEvento") };
}

} // namespace pellurix
