/*
 * Joins a signed NF-e and its protocol into one nfeProc text. GerarXML works on the two XML texts;
 * when both are empty it first derives them, taking the note and its key from a file and the
 * protocol from a receipt answer, a situation answer or the object's own fields. The key must be
 * known before the protocol, since the receipt search compares against it and the fields are
 * written with it. The alert list of Gerador is the shared verdict: an entry left in it when the
 * checks end stops the output.
 */
#include "dfe/nfe/protocolo/ProcNFe.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/texto/TextoXML.h"
#include "dfe/core/xml/Leitor.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"

#include <QFile>

namespace pellurix::dfe::nfe {

namespace {
const QString kNaoEncontrado = QStringLiteral("Arquivo não encontrado");
const QString kNenhumValor = QStringLiteral("Nenhum valor informado");

// A file that cannot be opened gives the same empty text as an empty file, so callers test
// existence first to record their own "not found" alert.
QString lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The text between the first opening tag of the element and its closing tag; empty when absent.
QString conteudoDe(const QString& texto, const QString& tag)
{
    // The mark includes the closing bracket, so an element with attributes is not matched. For tag
    // "a" in "<a>12</a>", ini is 0, the mark is 3 long, fim is 5, and mid(3, 2) gives "12".
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    const qsizetype ini = texto.indexOf(abre);
    if (ini < 0)
        return {};
    const qsizetype fim = texto.indexOf(QLatin1String("</") + tag + QLatin1Char('>'), ini + abre.size());
    return fim < 0 ? QString() : texto.mid(ini + abre.size(), fim - ini - abre.size());
}

// The text from the first opening mark up to the closing mark (excluded); empty when absent.
QString trecho(const QString& texto, const QString& abre, const QString& fecha)
{
    const qsizetype ini = texto.indexOf(abre);
    if (ini < 0)
        return {};
    // An opening mark without its closing mark counts as absent, rather than returning the rest of
    // the text.
    const qsizetype fim = texto.indexOf(fecha, ini);
    return fim < 0 ? QString() : texto.mid(ini, fim - ini);
}

QString cabecalhoProtocolo(const QString& versao, const QString& id)
{
    // Both values go through one arg call, so a percent sign followed by a digit inside the first
    // is not taken as a place for the second.
    return QStringLiteral("<protNFe versao=\"%1\"><infProt Id=\"%2\">")
        .arg(EscaparTextoXML(versao), EscaparTextoXML(id));
}

const QString kFimProtocolo = QStringLiteral("</infProt></protNFe>");
} // namespace

QString ElementoXML(const QString& tag, const QString& valor)
{
    return QLatin1Char('<') + tag + QLatin1Char('>') + EscaparTextoXML(valor) + QLatin1String("</") + tag
        + QLatin1Char('>');
}

bool TProcNFe::GerarXML()
{
    // Alerts of an earlier call would otherwise make this one answer false.
    Gerador.ListaDeAlertas.clear();
    // One given text is enough to skip the derivation; the other is then reported as missing below
    // and not looked for in the files or fields.
    if (XMLNFe.isEmpty() && XMLProtocolo.isEmpty())
        derivarDeArquivosECampos();

    // An nfeProc needs both parts: a caller that takes the output as the note's XML must not get an empty
    // text with a True answer.
    const qsizetype iniNFe = XMLNFe.indexOf(QLatin1String("<NFe xmlns"));
    const qsizetype fimNFe = iniNFe < 0 ? -1 : XMLNFe.indexOf(QLatin1String("</NFe>"), iniNFe);
    // The texts are checked only when the derivation recorded nothing, so one missing file is not
    // reported a second time as a missing value.
    if (Gerador.ListaDeAlertas.isEmpty()) {
        if (iniNFe < 0 || fimNFe < 0)
            Gerador.wAlerta(QStringLiteral("XR04"), QStringLiteral("NFE"), QStringLiteral("NFE"), kNenhumValor);
        if (XMLProtocolo.isEmpty())
            Gerador.wAlerta(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"),
                QStringLiteral("Numero do protocolo"), kNenhumValor);
    }
    if (!Gerador.ListaDeAlertas.isEmpty())
        return false;

    Gerador.ArquivoFormatoXML.clear();
    Gerador.wTexto(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    Gerador.wGrupo(QStringLiteral("nfeProc versao=\"%1\" xmlns=\"%2\"").arg(EscaparTextoXML(Versao), kNameSpaceNFe));
    // The 6 is the length of "</NFe>". With iniNFe 38 and fimNFe 100 the cut takes 68 characters,
    // 38 to 105, leaving out a declaration before the note and whatever follows it.
    Gerador.wTexto(XMLNFe.mid(iniNFe, fimNFe + 6 - iniNFe));
    Gerador.wTexto(XMLProtocolo);
    Gerador.wGrupo(QStringLiteral("/nfeProc"));
    return true;
}

// Overwrites chNFe, XMLNFe and XMLProtocolo. Once either text is filled, a later GerarXML on the
// same object uses them as they stand and does not read the files again, so reusing the object for
// another note means clearing both.
void TProcNFe::derivarDeArquivosECampos()
{
    QString nfe;
    if (QFile::exists(ArquivoNFe))
        nfe = lerArquivo(ArquivoNFe);
    else
        Gerador.wAlerta(QStringLiteral("XR04"), QStringLiteral("NFE"), QStringLiteral("NFE"), kNaoEncontrado);

    // The key is what stands between this mark and the next quote: Id="NFe123" gives "123".
    // Without the mark or the closing quote chNFe becomes empty and an alert is recorded.
    const QString marca = QStringLiteral("Id=\"NFe");
    const qsizetype ini = nfe.indexOf(marca);
    const qsizetype fim = ini < 0 ? -1 : nfe.indexOf(QLatin1Char('"'), ini + marca.size());
    chNFe = fim < 0 ? QString() : nfe.mid(ini + marca.size(), fim - ini - marca.size());
    if (chNFe.trimmed().isEmpty())
        Gerador.wAlerta(
            QStringLiteral("XR01"), QStringLiteral("ID/NFE"), QStringLiteral("Numero da chave da NFe"), kNenhumValor);

    QString protocolo;
    const bool recibo = !ArquivoRetConsReciNFe.isEmpty();
    const bool situacao = !ArquivoRetConsSitNFe.isEmpty();
    // The fields serve only when neither answer file is named. Naming both selects no source: the
    // protocol stays empty, and GerarXML reports it if no other alert exists.
    if (!recibo && !situacao) {
        if (!chNFe.isEmpty() || !nProt.isEmpty())
            protocolo = protocoloDosCampos();
        else
            Gerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("RECIBO/SITUAÇÃO"),
                QStringLiteral("RECIBO/SITUAÇÃO"), kNaoEncontrado);
    } else if (recibo && !situacao) {
        protocolo = protocoloDoRecibo();
    } else if (situacao && !recibo) {
        protocolo = protocoloDaSituacao();
    }
    XMLNFe = nfe;
    XMLProtocolo = protocolo;
}

QString TProcNFe::protocoloDoRecibo()
{
    if (!QFile::exists(ArquivoRetConsReciNFe)) {
        Gerador.wAlerta(
            QStringLiteral("XR06"), QStringLiteral("PROTOCOLO"), QStringLiteral("PROTOCOLO"), kNaoEncontrado);
        return {};
    }
    TLeitor leitor;
    leitor.Arquivo = lerArquivo(ArquivoRetConsReciNFe);
    // Takes the k-th protNFe group on each turn until none is left. An answer with no group at all
    // records no alert here; the empty protocol is caught by GerarXML.
    for (int k = 1;; ++k) {
        const QString grupo = leitor.rExtrai(1, QStringLiteral("protNFe"), {}, k);
        if (grupo.isEmpty())
            return {};
        // Only the protocol of this document's key: a batch answer carries the protocols of other notes.
        if (leitor.rCampo(TTipoCampoXML::tcTexto, QStringLiteral("chNFe")).toString() == chNFe) {
            nProt = leitor.rCampo(TTipoCampoXML::tcTexto, QStringLiteral("nProt")).toString();
            if (!nProt.trimmed().isEmpty()) {
                // Groups passed over before the match each left an alert, and those would block
                // the output although the right protocol was found.
                Gerador.ListaDeAlertas.clear();
                return grupo;
            }
        }
        Gerador.wAlerta(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"), QStringLiteral("Numero do protocolo"),
            kNenhumValor);
    }
}

QString TProcNFe::protocoloDaSituacao()
{
    if (!QFile::exists(ArquivoRetConsSitNFe)) {
        Gerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("SITUAÇÃO"), QStringLiteral("SITUAÇÃO"), kNaoEncontrado);
        return {};
    }
    const QString resposta = lerArquivo(ArquivoRetConsSitNFe);
    const QString situacao = conteudoDe(resposta, QStringLiteral("cStat"));
    // These statuses make the protocol number and date come from the cancellation group instead of
    // the authorisation group.
    const bool cancelada
        = situacao == QLatin1String("101") || situacao == QLatin1String("151") || situacao == QLatin1String("155");
    const QString parte = cancelada ? trecho(resposta, QStringLiteral("<infCanc"), QStringLiteral("</infCanc>"))
                                    : trecho(resposta, QStringLiteral("<infProt"), QStringLiteral("</infProt>"));
    // The values are copied as the answer holds them, already in XML form.
    const auto elemento = [](const QString& tag, const QString& fonte) {
        return QLatin1Char('<') + tag + QLatin1Char('>') + conteudoDe(fonte, tag) + QLatin1String("</") + tag
            + QLatin1Char('>');
    };
    QString p = cabecalhoProtocolo(Versao, QStringLiteral("ID") + conteudoDe(parte, QStringLiteral("nProt")));
    for (const char* tag :
        { "tpAmb", "verAplic", "chNFe", "dhRecbto", "nProt", "digVal", "cStat", "xMotivo", "cMsg", "xMsg" }) {
        const QString nome = QLatin1String(tag);
        // Only the date and the number depend on the chosen group. The other values are the first
        // occurrence in the whole answer, and a tag that is absent is written as an empty element.
        const bool daParte = nome == QLatin1String("dhRecbto") || nome == QLatin1String("nProt");
        p += elemento(nome, daParte ? parte : resposta);
    }
    return p + kFimProtocolo;
}

QString TProcNFe::protocoloDosCampos() const
{
    // The Id attribute needs the "ID" prefix: number 135 gives "ID135", while a number that
    // already contains it is used unchanged. The nProt element below keeps the field as given.
    const QString id = nProt.contains(QLatin1String("ID")) ? nProt : QStringLiteral("ID") + nProt;
    QString recebimento;
    if (dhRecbto.isValid()) {
        recebimento = dhRecbto.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        // Compared as text, which works for the "d.dd" form: "4.00" and "3.10" get an offset,
        // "2.00" does not. An invalid date skips the whole block and leaves dhRecbto empty.
        if (Versao >= QLatin1String("3.10")) {
            // The authoriser's state, or for the virtual authorisers the state of the key.
            QString uf = verAplic.left(2);
            if (uf.compare(QLatin1String("SV"), Qt::CaseInsensitive) == 0)
                uf = CUFtoUF(chNFe.left(2).toInt());
            recebimento += OffsetUTC(dhRecbto, uf, TimeZoneConf);
        }
    }
    return cabecalhoProtocolo(Versao, id) + ElementoXML(QStringLiteral("tpAmb"), TpAmbToStr(tpAmb))
        + ElementoXML(QStringLiteral("verAplic"), verAplic) + ElementoXML(QStringLiteral("chNFe"), chNFe)
        + ElementoXML(QStringLiteral("dhRecbto"), recebimento) + ElementoXML(QStringLiteral("nProt"), nProt)
        + ElementoXML(QStringLiteral("digVal"), digVal) + ElementoXML(QStringLiteral("cStat"), QString::number(cStat))
        + ElementoXML(QStringLiteral("xMotivo"), xMotivo) + ElementoXML(QStringLiteral("cMsg"), QString::number(cMsg))
        + ElementoXML(QStringLiteral("xMsg"), xMsg) + kFimProtocolo;
}

} // namespace pellurix::dfe::nfe
