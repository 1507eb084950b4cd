/*
 * Builds the envEvento batch that carries NF-e events to the authority, and reads a single event
 * back from XML. Writing runs from the batch to each event, then to its author and the detail that
 * its type calls for. Every step appends to one Gerador, which gathers both the text and the
 * alerts, so the order of the calls is the order of the elements. A bad value adds an alert and
 * does not stop the writing. Reading appends to the same Evento list that writing walks.
 */
#include "dfe/nfe/eventos/EnvEventoNFe.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/ValidacoesDFe.h"
#include "dfe/nfe/eventos/RetEnvEventoNFe.h"
#include "shared/texto/Texto.h"

#include <QFile>

namespace pellurix::dfe::nfe {

namespace {
using TipoEvento = TdfxTpEvento;
using CampoXml = TTipoCampoXML;

// Declaration sent as xCondUso of the interested-actor event when the carrier may authorise
// others. It is part of the event's content, so an edit here changes what the issuer or recipient
// declares.
const QString kCondicoesTransportador = QStringLiteral(
    "O emitente ou destinatário da NF-e, declara que permite o transportador declarado no campo CNPJ/CPF deste "
    "evento a autorizar os transportadores subcontratados ou redespachados a terem acesso ao download da NF-e");

// These events come from the recipient of the note. gerarAutor asks because the series in the key
// tells about the issuer, and so says nothing about the author here.
bool manifestacao(TipoEvento tipo)
{
    return tipo == TipoEvento::teManifDestConfirmacao || tipo == TipoEvento::teManifDestCiencia || tipo == TipoEvento::teManifDestDesconhecimento
        || tipo == TipoEvento::teManifDestOperNaoRealizada;
}

// Returns the attribute without a leading space; the callers' patterns supply it.
QString xmlns()
{
    return QStringLiteral("xmlns=\"") + kNameSpaceNFe + QLatin1Char('"');
}
} // namespace

void TEventoNFe::texto(const QString& id, const QString& tag, int min, int max, const QString& valor,
    const QString& descricao, int ocorrencia)
{
    Gerador.wCampo(CampoXml::tcTexto, id, tag, min, max, ocorrencia, valor, descricao);
}

// The occurrence is fixed at 1, so an integer written through here is a required element.
void TEventoNFe::inteiro(
    const QString& id, const QString& tag, int min, int max, qint64 valor, const QString& descricao)
{
    Gerador.wCampo(CampoXml::tcInteiro, id, tag, min, max, 1, valor, descricao);
}

// An unset date becomes empty text and is never formatted. The state code and TimeZoneConf go
// along because the text carries a UTC offset.
QString TEventoNFe::dataHora(const QDateTime& momento, int codigoUF) const
{
    return momento.isValid() ? DataHoraComOffset(momento, codigoUF, TimeZoneConf) : QString();
}

// Returns true when no alert was raised. The XML is built to the end either way, so the caller can
// look at the text together with the alerts.
bool TEventoNFe::GerarXML()
{
    // Both must be emptied first: the text of an earlier call would otherwise stand before the new
    // batch, and its old alerts would make this call return false.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.clear();
    Gerador.wGrupo(QStringLiteral("envEvento %1 versao=\"%2\"").arg(xmlns(), Versao));
    // A batch number may have 15 digits, more than 32 bits hold, hence tcInteiro64.
    Gerador.wCampo(CampoXml::tcInteiro64, QStringLiteral("HP03"), QStringLiteral("idLote"), 1, 15, 1, idLote,
        QStringLiteral("Numero do Lote"));
    for (TInfEventoCollectionItem& item : Evento)
        gerarEvento(item);
    Gerador.wGrupo(QStringLiteral("/envEvento"));
    return Gerador.ListaDeAlertas.isEmpty();
}

// Takes the item by non-const reference because the Id built here is stored back in it.
void TEventoNFe::gerarEvento(TInfEventoCollectionItem& item)
{
    TInfEvento& e = item.InfEvento;
    // The key keeps the letters of an alphanumeric CNPJ: the Id is the key the authority knows.
    const QString chave = CaracteresChave(e.chNFe);
    // In the key, the state (2), year and month (4) and the issuer's document (14) fill positions
    // 0 to 19, so the model starts at 20, as in "55".
    const QString modelo = chave.mid(20, 2);
    // The Id is "ID", the event code, the key and the sequence padded to two digits: sequence 1
    // gives "01". With a six-digit code and a full key that makes 2 + 6 + 44 + 2 = 54 characters.
    e.Id = QStringLiteral("ID") + e.TipoEvento() + chave
        + QString::number(e.nSeqEvento).rightJustified(2, QLatin1Char('0'));
    Gerador.wGrupo(QStringLiteral("evento %1 versao=\"%2\"").arg(xmlns(), Versao));
    Gerador.wGrupo(QStringLiteral("infEvento Id=\"%1\"").arg(e.Id));
    // Fewer than 54 characters means that a part is incomplete: a key of 43 digits gives 53 and
    // raises the alert.
    if (e.Id.size() < 54)
        Gerador.wAlerta(QStringLiteral("HP07"), QStringLiteral("ID"), {}, QStringLiteral("ID de Evento inválido"));
    inteiro(QStringLiteral("HP08"), QStringLiteral("cOrgao"), 1, 2, e.cOrgao());
    texto(QStringLiteral("HP09"), QStringLiteral("tpAmb"), 1, 1, TpAmbToStr(e.tpAmb),
        QStringLiteral("Identificação do Ambiente"));
    gerarAutor(e);
    texto(QStringLiteral("HP12"), QStringLiteral("chNFe"), 44, 44, e.chNFe, QStringLiteral("Chave do DFe"));
    // A key can have 44 characters and still be wrong, so it is validated apart from the length
    // limits given above.
    if (!ValidarChave(e.chNFe))
        Gerador.wAlerta(QStringLiteral("HP12"), QStringLiteral("chNFe"), QStringLiteral("Chave do DFe"),
            QStringLiteral("Chave de NFe inválida"));
    texto(QStringLiteral("HP13"), QStringLiteral("dhEvento"), 1, 50, dataHora(e.dhEvento, e.cOrgao()));
    // TipoEvento() gives the code as text, ready for the Id, so it goes straight to wCampo instead
    // of through inteiro, which takes a qint64.
    Gerador.wCampo(CampoXml::tcInteiro, QStringLiteral("HP14"), QStringLiteral("tpEvento"), 6, 6, 1, e.TipoEvento());
    inteiro(QStringLiteral("HP15"), QStringLiteral("nSeqEvento"), 1, 2, e.nSeqEvento);
    texto(QStringLiteral("HP16"), QStringLiteral("verEvento"), 1, 4, Versao);
    Gerador.wGrupo(QStringLiteral("detEvento versao=\"%1\"").arg(Versao));
    texto(QStringLiteral("HP19"), QStringLiteral("descEvento"), 4, 60, e.DescEvento());
    gerarDetalhe(e, modelo);
    Gerador.wGrupo(QStringLiteral("/detEvento"));
    Gerador.wGrupo(QStringLiteral("/infEvento"));
    // An event without a signature URI goes out unsigned. The signature writes to a Gerador of its
    // own, so the indentation option is copied over first and the finished text is then appended,
    // after infEvento and still inside evento.
    if (!item.Signature.URI.isEmpty()) {
        item.Signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
        item.Signature.GerarXML();
        Gerador.wTexto(item.Signature.Gerador.ArquivoFormatoXML);
    }
    Gerador.wGrupo(QStringLiteral("/evento"));
}

// Writes the author as CPF or CNPJ, chosen by the length of the document: 11 or 14. Any other
// length writes neither element.
void TEventoNFe::gerarAutor(const TInfEvento& e)
{
    QString documento = DocumentoSemMascara(e.CNPJ);
    // With no author given, the issuer's document in the key is used.
    if (documento.isEmpty())
        documento = ExtrairCNPJCPFChaveAcesso(e.chNFe);
    // Series 910 to 969 are issued by a person: the CPF travels zero-padded in the key's 14 digits.
    const int serie = ExtrairSerieChaveAcesso(e.chNFe);
    // Cutting the first three characters leaves the CPF: "00011122233344" becomes "11122233344",
    // whose length of 11 then selects the CPF branch below.
    if (documento.size() == 14 && serie >= 910 && serie <= 969 && !manifestacao(e.tpEvento))
        documento = documento.mid(3);
    if (documento.size() == 11) {
        texto(QStringLiteral("HP11"), QStringLiteral("CPF"), 11, 11, documento, QStringLiteral("CPF"));
        if (!ValidarCPF(documento))
            Gerador.wAlerta(QStringLiteral("HP11"), QStringLiteral("CPF"), QStringLiteral("CPF"),
                QStringLiteral("Conteúdo inválido"));
    } else if (documento.size() == 14) {
        texto(QStringLiteral("HP10"), QStringLiteral("CNPJ"), 14, 14, documento, QStringLiteral("CNPJ(MF)"));
        if (!ValidarCNPJ(documento))
            Gerador.wAlerta(QStringLiteral("HP10"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"),
                QStringLiteral("Conteúdo inválido"));
    }
}

// Shared by the EPEC, delivery receipt, receipt cancellation and interested-actor events.
// Cancellation by substitution writes its own version, with other ids and a fixed author type.
void TEventoNFe::gerarAutorEvento(const TDetEvento& d)
{
    inteiro(QStringLiteral("P20"), QStringLiteral("cOrgaoAutor"), 1, 2, d.cOrgaoAutor);
    texto(QStringLiteral("P21"), QStringLiteral("tpAutor"), 1, 1, TipoAutorToStr(d.tpAutor));
    texto(QStringLiteral("P22"), QStringLiteral("verAplic"), 1, 20, d.verAplic);
}

// Writes what follows descEvento inside detEvento. A type without a case, such as
// teManifDestConfirmacao, adds nothing and has the description as its whole detail.
void TEventoNFe::gerarDetalhe(const TInfEvento& e, const QString& modelo)
{
    const TDetEvento& d = e.detEvento;
    switch (e.tpEvento) {
    case TipoEvento::teCCe:
        texto(QStringLiteral("HP20"), QStringLiteral("xCorrecao"), 15, 1000, d.xCorrecao);
        texto(QStringLiteral("HP20a"), QStringLiteral("xCondUso"), 1, 5000, d.xCondUso());
        break;
    case TipoEvento::teCancelamento:
        texto(QStringLiteral("HP20"), QStringLiteral("nProt"), 15, 15, d.nProt);
        texto(QStringLiteral("HP21"), QStringLiteral("xJust"), 15, 255, d.xJust);
        break;
    // Of the four manifestations this is the one that must be justified; the other three fall to
    // default.
    case TipoEvento::teManifDestOperNaoRealizada:
        texto(QStringLiteral("HP21"), QStringLiteral("xJust"), 15, 255, d.xJust);
        break;
    case TipoEvento::teEPECNFe:
        gerarAutorEvento(d);
        // The offset follows the state of cOrgaoAutor, whereas dhEvento in the event header
        // follows cOrgao().
        texto(QStringLiteral("P23"), QStringLiteral("dhEmi"), 1, 50, dataHora(d.dhEmi, d.cOrgaoAutor));
        texto(QStringLiteral("P24"), QStringLiteral("tpNF"), 1, 1, tpNFToStr(d.tpNF));
        texto(QStringLiteral("P25"), QStringLiteral("IE"), 2, 14, d.IE);
        gerarDestEPEC(d, modelo == QLatin1String("55"));
        break;
    case TipoEvento::tePedProrrog1:
    case TipoEvento::tePedProrrog2:
        texto(QStringLiteral("P19"), QStringLiteral("nProt"), 15, 15, d.nProt);
        // One group per item of the note; the item number travels as an attribute and the quantity
        // as the content.
        for (const TitemPedidoCollectionItem& i : d.itemPedido) {
            Gerador.wGrupo(QStringLiteral("itemPedido numItem=\"%1\"").arg(i.numItem));
            Gerador.wCampo(CampoXml::tcDec2, QStringLiteral("P22"), QStringLiteral("qtdeItem"), 1, 15, 1,
                QVariant::fromValue(i.qtdeItem.valor()), QStringLiteral("***"));
            Gerador.wGrupo(QStringLiteral("/itemPedido"));
        }
        break;
    case TipoEvento::teCanPedProrrog1:
    case TipoEvento::teCanPedProrrog2:
        texto(QStringLiteral("P19"), QStringLiteral("idPedidoCancelado"), 54, 54, d.idPedidoCancelado);
        texto(QStringLiteral("P20"), QStringLiteral("nProt"), 15, 15, d.nProt);
        break;
    case TipoEvento::teCancelamentoPorSubstituicao:
        inteiro(QStringLiteral("HP20"), QStringLiteral("cOrgaoAutor"), 1, 2, d.cOrgaoAutor);
        // The author type is always 1 in this event; d.tpAutor is not consulted.
        inteiro(QStringLiteral("HP21"), QStringLiteral("tpAutor"), 1, 1, 1);
        texto(QStringLiteral("HP22"), QStringLiteral("verAplic"), 1, 20, d.verAplic);
        texto(QStringLiteral("HP23"), QStringLiteral("nProt"), 15, 15, d.nProt);
        texto(QStringLiteral("HP30"), QStringLiteral("xJust"), 15, 255, d.xJust);
        texto(QStringLiteral("HP31"), QStringLiteral("chNFeRef"), 44, 44, d.chNFeRef, QStringLiteral("Chave do DFe"));
        // This is a second key, besides the chNFe of the event itself, and needs its own check.
        if (!ValidarChave(d.chNFeRef))
            Gerador.wAlerta(QStringLiteral("HP31"), QStringLiteral("chNFeRef"), QStringLiteral("Chave do DFe"),
                QStringLiteral("Chave de NFe Refenciada inválida"));
        break;
    case TipoEvento::teComprEntregaNFe: {
        gerarAutorEvento(d);
        const QString dataEmissao = QStringLiteral("Data de emissão");
        // The exact length of 25 fits a date and time with offset: 19 characters as in
        // 2024-01-31T10:00:00, plus 6 as in -03:00.
        texto(QStringLiteral("P30"), QStringLiteral("dhEntrega"), 25, 25, dataHora(d.dhEntrega, d.cOrgaoAutor),
            dataEmissao);
        texto(QStringLiteral("P31"), QStringLiteral("nDoc"), 2, 20, d.nDoc);
        texto(QStringLiteral("P32"), QStringLiteral("xNome"), 2, 60, d.xNome);
        // Zero counts as not informed and leaves the element out. Latitude and longitude are
        // tested separately, so one can be written without the other.
        if (d.latGPS != 0)
            Gerador.wCampo(CampoXml::tcDec6, QStringLiteral("P33"), QStringLiteral("latGPS"), 1, 10, 0, d.latGPS);
        if (d.longGPS != 0)
            Gerador.wCampo(CampoXml::tcDec6, QStringLiteral("P34"), QStringLiteral("longGPS"), 1, 11, 0, d.longGPS);
        texto(QStringLiteral("P35"), QStringLiteral("hashComprovante"), 28, 28, d.hashComprovante);
        texto(QStringLiteral("P36"), QStringLiteral("dhHashComprovante"), 25, 25,
            dataHora(d.dhHashComprovante, d.cOrgaoAutor), dataEmissao);
        break;
    }
    case TipoEvento::teCancComprEntregaNFe:
        gerarAutorEvento(d);
        texto(QStringLiteral("P23"), QStringLiteral("nProtEvento"), 15, 15, d.nProtEvento);
        break;
    case TipoEvento::teAtorInteressadoNFe:
        gerarAutorEvento(d);
        for (const TautXMLCollectionItem& a : d.autXML) {
            Gerador.wGrupo(QStringLiteral("autXML"));
            // Both ids are passed because the document may be either a CNPJ or a CPF.
            Gerador.wCampoCNPJCPF(QStringLiteral("P24"), QStringLiteral("P25"), a.CNPJCPF);
            Gerador.wGrupo(QStringLiteral("/autXML"));
        }
        texto(QStringLiteral("P26"), QStringLiteral("tpAutorizacao"), 1, 1, tpAutorizacaoToStr(d.tpAutorizacao));
        // The test is made on the code that was just written, so the conditions accompany
        // tpAutorizacao "1" and no other value.
        if (tpAutorizacaoToStr(d.tpAutorizacao) == QLatin1String("1"))
            texto(QStringLiteral("P27"), QStringLiteral("xCondUso"), 1, 255, kCondicoesTransportador);
        break;
    default:
        break;
    }
}

// The recipient part of an EPEC has two shapes. For model 55 the totals go inside dest; for other
// models they follow it, without vST.
void TEventoNFe::gerarDestEPEC(const TDetEvento& d, bool nfe)
{
    const TDestinatario& dest = d.dest;
    // Model 55 always gets the group. Other models need a state and a document: with UF "SP" but
    // neither CNPJCPF nor idEstrangeiro, dest is left out.
    const bool grupo = nfe || (!dest.UF.isEmpty() && (!dest.CNPJCPF.isEmpty() || !dest.idEstrangeiro.isEmpty()));
    const auto valor = [this](const char* id, const char* tag, const TDec4& v, const char* descricao) {
        Gerador.wCampo(CampoXml::tcDec2, QLatin1String(id), QLatin1String(tag), 1, 15, 1, QVariant::fromValue(v.valor()),
            QString::fromUtf8(descricao));
    };
    if (grupo) {
        Gerador.wGrupo(QStringLiteral("dest"));
        texto(QStringLiteral("P27"), QStringLiteral("UF"), 2, 2, dest.UF);
        const QString documento = DocumentoSemMascara(dest.CNPJCPF);
        // The foreign case is tested first, so a foreign id wins over a CNPJ or CPF that is also
        // filled, and UF "EX" takes this branch even when the id is empty.
        if (!dest.idEstrangeiro.isEmpty() || dest.UF == QLatin1String("EX")) {
            texto(QStringLiteral("P30"), QStringLiteral("idEstrangeiro"), 5, 20, dest.idEstrangeiro);
        } else if (documento.size() == 11) {
            texto(QStringLiteral("P29"), QStringLiteral("CPF"), 11, 11, documento);
            if (!ValidarCPF(documento))
                Gerador.wAlerta(QStringLiteral("P29"), QStringLiteral("CPF"), {}, QStringLiteral("Conteúdo inválido"));
        } else if (documento.size() == 14) {
            texto(QStringLiteral("P28"), QStringLiteral("CNPJ"), 14, 14, documento);
            if (!ValidarCNPJ(documento))
                Gerador.wAlerta(QStringLiteral("P28"), QStringLiteral("CNPJ"), {}, QStringLiteral("Conteúdo inválido"));
        }
        if (nfe) {
            if (!dest.IE.isEmpty())
                texto(QStringLiteral("P31"), QStringLiteral("IE"), 2, 14, dest.IE);
            valor("P32", "vNF", d.vNF, "Valor Total do DF-e");
            valor("P33", "vICMS", d.vICMS, "Valor do ICMS");
            valor("P34", "vST", d.vST, "Valor TOTAL Icms substituição Tributária");
        }
        Gerador.wGrupo(QStringLiteral("/dest"));
    }
    // Stands outside the test of grupo, so these totals are written even when there is no dest.
    if (!nfe) {
        valor("P32", "vNF", d.vNF, "Valor Total do DF-e");
        valor("P33", "vICMS", d.vICMS, "Valor do ICMS");
    }
}

// Parses with a local TRetEventoNFe and copies the fields into a new item of Evento, as the
// parser's data ends with this call. Earlier items stay, so several files can be loaded one after
// another.
bool TEventoNFe::LerXMLFromString(const QString& xml)
{
    TRetEventoNFe ret;
    ret.Leitor.Arquivo = xml;
    const bool resultado = ret.LerXml();
    // The item is added whatever LerXml returned, so on false the list has still grown by one.
    TInfEventoCollectionItem& item = Evento.New();
    item.XML = xml;
    const TInfEvento& lido = ret.InfEvento;
    TInfEvento& e = item.InfEvento;
    e.Id = lido.Id;
    // cOrgao is a method in the event, so the code that was read is kept in cOrgaoInformado.
    e.cOrgaoInformado = lido.cOrgao();
    e.tpAmb = lido.tpAmb;
    e.CNPJ = lido.CNPJ;
    e.chNFe = lido.chNFe;
    e.dhEvento = lido.dhEvento;
    e.tpEvento = lido.tpEvento;
    e.nSeqEvento = lido.nSeqEvento;
    e.versaoEvento = lido.versaoEvento;
    const TDetEvento& dl = lido.detEvento;
    TDetEvento& d = e.detEvento;
    d.descEvento = dl.descEvento;
    d.xCorrecao = dl.xCorrecao;
    d.setXCondUso(dl.xCondUso());
    d.nProt = dl.nProt;
    d.xJust = dl.xJust;
    d.cOrgaoAutor = dl.cOrgaoAutor;
    d.tpAutor = dl.tpAutor;
    d.verAplic = dl.verAplic;
    d.dhEmi = dl.dhEmi;
    d.tpNF = dl.tpNF;
    d.IE = dl.IE;
    d.dest = dl.dest;
    d.vNF = dl.vNF;
    d.vICMS = dl.vICMS;
    d.vST = dl.vST;
    d.dhEntrega = dl.dhEntrega;
    d.nDoc = dl.nDoc;
    d.xNome = dl.xNome;
    d.latGPS = dl.latGPS;
    d.longGPS = dl.longGPS;
    d.hashComprovante = dl.hashComprovante;
    d.dhHashComprovante = dl.dhHashComprovante;
    d.nProtEvento = dl.nProtEvento;
    d.tpAutorizacao = dl.tpAutorizacao;
    // The test guards the [0], which needs at least one element.
    if (!dl.autXML.isEmpty())
        d.autXML.New().CNPJCPF = dl.autXML[0].CNPJCPF;
    // If the copied signature has its URI filled, a later GerarXML writes it out again with the
    // event.
    item.Signature.Assign(ret.Signature);
    // XML without the authority's answer has no retEvento; RetInfEvento then stays as New()
    // created it. When there are answers, the first one is taken.
    if (!ret.retEvento.isEmpty()) {
        const TRetInfEvento& r = ret.retEvento[0];
        TRetInfEvento& destino = item.RetInfEvento;
        destino.Id = r.Id;
        destino.tpAmb = r.tpAmb;
        destino.verAplic = r.verAplic;
        destino.cOrgao = r.cOrgao;
        destino.cStat = r.cStat;
        destino.xMotivo = r.xMotivo;
        destino.chNFe = r.chNFe;
        destino.tpEvento = r.tpEvento;
        destino.xEvento = r.xEvento;
        destino.nSeqEvento = r.nSeqEvento;
        destino.cOrgaoAutor = r.cOrgaoAutor;
        destino.CNPJDest = r.CNPJDest;
        destino.emailDest = r.emailDest;
        destino.dhRegEvento = r.dhRegEvento;
        destino.nProt = r.nProt;
        destino.XML = r.XML;
    }
    return resultado;
}

// Loads the file only to obtain its text; the parsing and the new item in Evento come from
// LerXMLFromString, and so does the result.
bool TEventoNFe::LerXML(const QString& arquivo)
{
    TLeitor leitor;
    leitor.CarregarArquivo(arquivo);
    return LerXMLFromString(leitor.Arquivo);
}

} // namespace pellurix::dfe::nfe
