/*
 * Turns the distribution service's answer into typed records. LerXml reads the header fields, then
 * takes each docZip group in turn: its NSU and schema, its packed content, which
 * DescompactarDocZip expands, and the resulting XML, which lerDocumento sorts into a summary, an
 * event summary, a full document or a processed event. TagDFe supplies the part of the tag names
 * that changes with the kind of document. Errors in a packed document leave as EDfxDFeException
 * and end the reading.
 */
#include "dfe/nfe/distribuicao/RetDistDFeInt.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/nfe/leitura/CamposLeitor.h"

#include <zlib.h>

namespace pellurix::dfe::nfe {

namespace {
const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Adds the XML declaration just when the group does not start with one, so the stored document
// never carries two.
QString comDeclaracao(const QString& grupo)
{
    return grupo.startsWith(QLatin1String("<?xml")) ? grupo : kDeclaracao + grupo;
}

// Names and motives of the summaries may carry the accented letters as HTML entities.
QString semEntidadesAcentuadas(QString texto)
{
    static const std::pair<const char*, const char*> kEntidades[]
        = { { "&aacute;", "á" }, { "&eacute;", "é" }, { "&iacute;", "í" }, { "&oacute;", "ó" }, { "&uacute;", "ú" },
              { "&atilde;", "ã" }, { "&otilde;", "õ" }, { "&acirc;", "â" }, { "&ecirc;", "ê" }, { "&ocirc;", "ô" },
              { "&agrave;", "à" }, { "&ccedil;", "ç" }, { "&Aacute;", "Á" }, { "&Eacute;", "É" }, { "&Iacute;", "Í" },
              { "&Oacute;", "Ó" }, { "&Uacute;", "Ú" }, { "&Atilde;", "Ã" }, { "&Otilde;", "Õ" }, { "&Acirc;", "Â" },
              { "&Ecirc;", "Ê" }, { "&Ocirc;", "Ô" }, { "&Agrave;", "À" }, { "&Ccedil;", "Ç" } };
    // Without an ampersand there is no entity to replace, which spares the common text all the
    // replacements below.
    if (!texto.contains(QLatin1Char('&')))
        return texto;
    for (const auto& [entidade, letra] : kEntidades)
        texto.replace(QLatin1String(entidade), QString::fromUtf8(letra));
    return texto;
}

QString textoDecodificado(const CamposLeitor& c, const QString& tag)
{
    return semEntidadesAcentuadas(c.texto(tag));
}
} // namespace

// Expands the stream block by block into a buffer that grows, since the unpacked size is not known
// beforehand. Bad Base64, a damaged or cut stream and a result above the limit all raise; a
// partial document is never returned.
QByteArray DescompactarDocZip(const QString& base64, qsizetype limite)
{
    // Without the abort option Qt skips characters outside the alphabet, and a corrupted text
    // would reach zlib as different bytes instead of being refused here.
    const auto decodificado = QByteArray::fromBase64Encoding(
        base64.trimmed().toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado || decodificado.decoded.isEmpty())
        throw EDfxDFeException(QStringLiteral("Conteúdo do docZip não é Base64 válido"));
    const QByteArray& compactado = *decodificado;
    // Zeroing the structure matters: zlib reads the allocator fields in inflateInit2, and null
    // there selects its default allocators.
    z_stream z {};
    // 15 + 32: the window of deflate, the header of gzip or zlib told by the stream itself.
    if (inflateInit2(&z, 15 + 32) != Z_OK)
        throw EDfxDFeException(QStringLiteral("Falha ao iniciar a descompactação do docZip"));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compactado.constData()));
    z.avail_in = uInt(compactado.size());
    QByteArray saida;
    char bloco[16384];
    int r = Z_OK;
    do {
        z.next_out = reinterpret_cast<Bytef*>(bloco);
        z.avail_out = sizeof bloco;
        r = inflate(&z, Z_NO_FLUSH);
        // An error leaves the loop rather than throwing, so that inflateEnd below frees the zlib
        // state; the check after it then raises.
        if (r != Z_OK && r != Z_STREAM_END)
            break;
        // avail_out is what inflate left unused, so 16384 minus it is what this pass produced:
        // with 384 left, 16000 bytes are appended.
        saida.append(bloco, qsizetype(sizeof bloco - z.avail_out));
        // The size is tested after every block, so a small input that expands enormously is
        // stopped at most one block past the limit. The zlib state has to be freed here because
        // the throw skips the inflateEnd below.
        if (saida.size() > limite) {
            inflateEnd(&z);
            throw EDfxDFeException(QStringLiteral("Documento do docZip maior que o limite de %1 bytes").arg(limite));
        }
    } while (r != Z_STREAM_END && (z.avail_in > 0 || z.avail_out == 0));
    inflateEnd(&z);
    if (r != Z_STREAM_END)
        throw EDfxDFeException(QStringLiteral("Conteúdo do docZip não é um fluxo gzip válido"));
    return saida;
}

// Fills the header fields from the outer group, then adds one item per docZip. The header must be
// read first, because the loop moves the reader on to the inner groups.
bool TRetDistDFeInt::LerXml()
{
    const CamposLeitor c(Leitor);
    XML = Leitor.Arquivo;
    if (!c.grupo(1, QStringLiteral("retDistDFeInt")))
        return false;
    versao = c.atributo(QStringLiteral("versao="));
    tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
    verAplic = c.texto(QStringLiteral("verAplic"));
    cStat = c.inteiro(QStringLiteral("cStat"));
    xMotivo = c.texto(QStringLiteral("xMotivo"));
    dhResp = c.dataHora(QStringLiteral("dhResp"));
    ultNSU = c.texto(QStringLiteral("ultNSU"));
    maxNSU = c.texto(QStringLiteral("maxNSU"));
    // Occurrences count from 1 and the loop ends at the first one not found, so an answer without
    // documents still returns true with nothing added.
    for (int k = 1; c.grupo(2, QStringLiteral("docZip"), k); ++k) {
        const QString grupo = Leitor.Grupo();
        TdocZipCollectionItem& item = docZip.New();
        item.NSU = c.atributo(QStringLiteral("NSU="));
        QString nomeSchema = c.atributo(QStringLiteral("schema="));
        // The schema name is cut at the first underscore and given the prefix the table expects:
        // "resNFe_v1.01.xsd" becomes "resNFe" and then "schresNFe". With no underscore indexOf
        // gives -1, and left then keeps the whole name.
        nomeSchema = nomeSchema.left(nomeSchema.indexOf(QLatin1Char('_')));
        if (!nomeSchema.startsWith(QLatin1String("sch")))
            nomeSchema.prepend(QLatin1String("sch"));
        item.schema = StrToSchemaDFe(nomeSchema);
        // The packed text lies between the end of the opening tag, whose attributes were read
        // above, and the closing tag.
        const qsizetype inicio = grupo.indexOf(QLatin1Char('>')) + 1;
        item.InfZip = grupo.mid(inicio, grupo.indexOf(QLatin1String("</docZip"), inicio) - inicio);
        lerDocumento(item, QString::fromUtf8(DescompactarDocZip(item.InfZip)));
    }
    return true;
}

// Tries the four kinds of document one after another by their outer group. The item keeps its
// default records and an empty XML when none of them is found.
void TRetDistDFeInt::lerDocumento(TdocZipCollectionItem& item, const QString& documento) const
{
    // A separate reader is used because LerXml is still walking the docZip groups with Leitor;
    // loading the document there would destroy its place in the answer.
    TLeitor leitor;
    leitor.Arquivo = documento;
    const CamposLeitor c(leitor);
    // The event code is translated together with TagDFe, so the table can tell apart the events of
    // different kinds of document.
    const auto tipoEvento = [&c, this](const QString& tag) {
        bool ok = false;
        return StrToTpEventoDFe(ok, c.texto(tag), TagDFe);
    };
    // The key's tag follows the kind of document: "NFe" gives "chNFe" and "CTe" gives "chCTe".
    const QString chave = QStringLiteral("ch") + TagDFe;

    if (c.grupo(1, QStringLiteral("res") + TagDFe)) {
        item.XML = comDeclaracao(leitor.Grupo());
        TresDFe& r = item.resDFe;
        r.chDFe = c.texto(chave);
        r.CNPJCPF = c.cnpjCpf();
        r.xNome = textoDecodificado(c, QStringLiteral("xNome"));
        r.IE = c.texto(QStringLiteral("IE"));
        r.dhEmi = c.dataHora(QStringLiteral("dhEmi"));
        r.tpNF = c.codigo(QStringLiteral("tpNF"), StrToTpNF);
        r.vNF = c.decimal(QStringLiteral("vNF"));
        r.digVal = c.texto(QStringLiteral("digVal"));
        r.dhRecbto = c.dataHora(QStringLiteral("dhRecbto"));
        r.nProt = c.texto(QStringLiteral("nProt"));
        r.cSitDFe = c.codigo(QStringLiteral("cSitNFe"), StrToSituacaoDFe);
    }
    if (c.grupo(1, QStringLiteral("resEvento"))) {
        item.XML = comDeclaracao(leitor.Grupo());
        TresEvento& r = item.resEvento;
        r.cOrgao = c.inteiro(QStringLiteral("cOrgao"));
        r.CNPJCPF = c.cnpjCpf();
        r.chDFe = c.texto(chave);
        r.dhEvento = c.dataHora(QStringLiteral("dhEvento"));
        r.tpEvento = tipoEvento(QStringLiteral("tpEvento"));
        r.nSeqEvento = c.inteiro(QStringLiteral("nSeqEvento"));
        r.xEvento = textoDecodificado(c, QStringLiteral("xEvento"));
        r.dhRecbto = c.dataHora(QStringLiteral("dhRecbto"));
        r.nProt = c.texto(QStringLiteral("nProt"));
    }
    const QString minusculo = TagDFe.toLower();
    // The full document's outer tag starts in lower case, such as nfeProc for "NFe" or cteProc and
    // cteOSProc for "CTe"; GTVeProc does not follow the pattern and is tried by its full name. The
    // test stops at the first group found, which is the one stored as XML.
    if (c.grupo(1, minusculo + QStringLiteral("Proc")) || c.grupo(1, minusculo + QStringLiteral("OSProc"))
        || c.grupo(1, QStringLiteral("GTVeProc"))) {
        // A full document fills the same resDFe record as a summary, so callers read key, issuer
        // and value from one place in both cases.
        item.XML = comDeclaracao(leitor.Grupo());
        TresDFe& r = item.resDFe;
        // The group is spelled infCte, with a small "te", so joining "inf" and TagDFe would give a
        // name that is not in the document.
        const QString inf = TagDFe == QLatin1String("CTe") ? QStringLiteral("infCte") : QStringLiteral("inf") + TagDFe;
        if (c.grupo(2, inf)) {
            const QString& g = leitor.Grupo();
            const qsizetype id = g.indexOf(QLatin1String("Id="));
            if (id >= 0)
                r.chDFe = g.mid(id + 4 + TagDFe.size(), 44);
        }
        if (c.grupo(2, QStringLiteral("emit"))) {
            r.CNPJCPF = c.cnpjCpf();
            r.xNome = textoDecodificado(c, QStringLiteral("xNome"));
            r.IE = c.texto(QStringLiteral("IE"));
        }
        if (c.grupo(2, QStringLiteral("ide"))) {
            r.dhEmi = c.dataHora(QStringLiteral("dhEmi"));
            // Older layouts give the issue date without a time in dEmi; it is taken as midnight.
            // If neither tag holds a valid date, dhEmi stays invalid.
            if (!r.dhEmi.isValid()) {
                const QDate emissao = c.data(QStringLiteral("dEmi"));
                r.dhEmi = emissao.isValid() ? QDateTime(emissao, QTime(0, 0)) : QDateTime();
            }
            r.tpNF = c.codigo(QStringLiteral("tpNF"), StrToTpNF);
        }
        if (c.grupo(2, QStringLiteral("total"))) {
            r.vNF = c.decimal(QStringLiteral("vNF"));
            // A total of zero is taken as a sign that the group names its value vTPrest instead of
            // vNF.
            if (r.vNF.isZero())
                r.vNF = c.decimal(QStringLiteral("vTPrest"));
        }
        if (c.grupo(2, QStringLiteral("infProt"))) {
            r.digVal = c.texto(QStringLiteral("digVal"));
            r.dhRecbto = c.dataHora(QStringLiteral("dhRecbto"));
            r.nProt = c.texto(QStringLiteral("nProt"));
            // The protocol's status decides the situation: 100 authorised, 101 cancelled, 110
            // denied, 132 closed. Other codes leave the field as it stands, which is snAutorizada
            // by the record's default.
            switch (c.inteiro(QStringLiteral("cStat"))) {
            case 100:
                r.cSitDFe = TdfxCSitNFe::snAutorizada;
                break;
            case 101:
                r.cSitDFe = TdfxCSitNFe::snCancelada;
                break;
            case 110:
                r.cSitDFe = TdfxCSitNFe::snDenegada;
                break;
            case 132:
                r.cSitDFe = TdfxCSitNFe::snEncerrada;
                break;
            default:
                break;
            }
        }
    }
    // A processed event holds the event as sent and the service's reply to it. The common fields
    // are read from the outer group before the two inner groups are opened, since several tags,
    // such as cOrgao and tpAmb, occur in both halves.
    if (c.grupo(1, QStringLiteral("procEvento") + TagDFe)) {
        item.XML = comDeclaracao(leitor.Grupo());
        TprocEvento& p = item.procEvento;
        p.Id = c.atributo(QStringLiteral("Id="));
        p.cOrgao = c.inteiro(QStringLiteral("cOrgao"));
        p.tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
        p.CNPJ = c.texto(QStringLiteral("CNPJ"));
        p.chDFe = c.texto(chave);
        p.dhEvento = c.dataHora(QStringLiteral("dhEvento"));
        p.tpEvento = tipoEvento(QStringLiteral("tpEvento"));
        p.nSeqEvento = c.inteiro(QStringLiteral("nSeqEvento"));
        p.verEvento = c.texto(QStringLiteral("verEvento"));
        // The plain fields of detEvento come before its level 3 groups, because opening one of
        // those makes it the group being read, and CTe has an nProt of its own.
        if (c.grupo(2, QStringLiteral("detEvento"))) {
            TprocEvento_DetEvento& d = p.detEvento;
            d.versao = c.atributo(QStringLiteral("versao="));
            d.nProt = c.texto(QStringLiteral("nProt"));
            d.xJust = textoDecodificado(c, QStringLiteral("xJust"));
            d.xCorrecao = textoDecodificado(c, QStringLiteral("xCorrecao"));
            d.descEvento = textoDecodificado(c, QStringLiteral("descEvento"));
            d.tpAutor = c.inteiro(QStringLiteral("tpAutor"));
            d.verAplic = c.texto(QStringLiteral("verAplic"));
            if (c.grupo(3, QStringLiteral("CTe"))) {
                d.CTe.chCTe = c.texto(QStringLiteral("chCTe"));
                d.CTe.modal = c.codigo(QStringLiteral("modal"), StrToTpModal);
                d.CTe.dhEmi = c.dataHora(QStringLiteral("dhEmi"));
                d.CTe.nProt = c.texto(QStringLiteral("nProt"));
                d.CTe.dhRecbto = c.dataHora(QStringLiteral("dhRecbto"));
            }
            if (c.grupo(3, QStringLiteral("emit"))) {
                d.Emit.CNPJ = c.texto(QStringLiteral("CNPJ"));
                d.Emit.IE = c.texto(QStringLiteral("IE"));
                d.Emit.xNome = textoDecodificado(c, QStringLiteral("xNome"));
            }
            // An event may list several shipments; as with docZip, occurrences count from 1 until
            // one is missing.
            for (int k = 1; c.grupo(3, QStringLiteral("itensAverbados"), k); ++k) {
                TitensAverbadosCollectionItem& i = d.itensAverbados.New();
                i.dhEmbarque = c.dataHora(QStringLiteral("dhEmbarque"));
                i.dhAverbacao = c.dataHora(QStringLiteral("dhAverbacao"));
                i.nDue = c.texto(QStringLiteral("nDue"));
                i.nItem = c.inteiro(QStringLiteral("nItem"));
                i.nItemDue = c.inteiro(QStringLiteral("nItemDue"));
                i.qItem = c.inteiro(QStringLiteral("qItem"));
                i.motAlteracao = c.inteiro(QStringLiteral("motAlteracao"));
            }
        }
        // The reply's tag comes either plain or with the kind of document appended, such as
        // retEventoNFe. Its own status, protocol and registration time go to RetinfEvento, apart
        // from the fields of the request.
        if (c.grupo(2, QStringLiteral("retEvento")) || c.grupo(2, QStringLiteral("retEvento") + TagDFe)) {
            TprocEvento_RetInfEvento& r = p.RetinfEvento;
            r.Id = c.atributo(QStringLiteral("Id="));
            r.tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
            r.verAplic = c.texto(QStringLiteral("verAplic"));
            r.cOrgao = c.inteiro(QStringLiteral("cOrgao"));
            r.cStat = c.inteiro(QStringLiteral("cStat"));
            r.xMotivo = textoDecodificado(c, QStringLiteral("xMotivo"));
            r.chDFe = c.texto(chave);
            r.tpEvento = tipoEvento(QStringLiteral("tpEvento"));
            r.xEvento = textoDecodificado(c, QStringLiteral("xEvento"));
            r.nSeqEvento = c.inteiro(QStringLiteral("nSeqEvento"));
            r.CNPJDest = c.texto(QStringLiteral("CNPJDest"));
            r.dhRegEvento = c.dataHora(QStringLiteral("dhRegEvento"));
            r.nProt = c.texto(QStringLiteral("nProt"));
        }
    }
}

} // namespace pellurix::dfe::nfe
