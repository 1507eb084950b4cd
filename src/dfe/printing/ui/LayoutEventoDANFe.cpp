/*
 * Lays out two A4-style documents as report bands: a fiscal event (correction letter,
 * cancellation, manifestation, EPEC) and the voiding of a number range. For an event, its type is
 * first reduced to a small set of layouts, which decides the blocks drawn. A cursor y then runs
 * down the body as blocks of fixed or measured height are added, and its final positions also
 * place the watermark. Finished bands and footer texts are captured by value, so the reports keep
 * no reference to the objects they were built from.
 */
#include "dfe/printing/ui/LayoutEventoDANFe.h"

#include "dfe/core/tabelas/EventosDFe.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/eventos/EventoNFe.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/nfe/servicos/Inutilizacao.h"
#include "dfe/printing/FormatacaoDANFE.h"
#include "dfe/printing/ui/BlocosDANFe.h"
#include "dfe/printing/ui/DANFeRL.h"

#include <QDateTime>
#include <QFileInfo>
#include <cmath>

namespace pellurix::dfe::printing {

namespace {

using nfe::TNFe;

// Width of the event page in layout pixels. The fields of a row add up to it, for example 540 +
// 200 or 440 + 200 + 100, so widening one field means narrowing another in its row.
constexpr qreal kLarguraEvento = 740;
constexpr auto kEsqLayoutEventoDANFe = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kCentroLayoutEventoDANFe = Qt::AlignCenter;

// Layout families, not event types: events that need the same blocks share a value. Outro is the
// fallback that prints the optional blocks.
enum class Tipo { CCe, Justificado, Manifesto, EPEC, Substituicao, Outro };

// The refused operation sits with the cancellation because both print a justification text, unlike
// the other manifestations. Substitution stands apart because it also prints the key of a second
// note. An event type added to the enumeration lands in Outro until it is listed here, and its
// heading has to be added separately in TituloEvento.
Tipo tipoDe(TdfxTpEvento t)
{
    switch (t) {
    case TdfxTpEvento::teCCe:
        return Tipo::CCe;
    case TdfxTpEvento::teCancelamento:
    case TdfxTpEvento::teManifDestOperNaoRealizada:
        return Tipo::Justificado;
    case TdfxTpEvento::teManifDestConfirmacao:
    case TdfxTpEvento::teManifDestCiencia:
    case TdfxTpEvento::teManifDestDesconhecimento:
        return Tipo::Manifesto;
    case TdfxTpEvento::teEPEC:
    case TdfxTpEvento::teEPECNFe:
        return Tipo::EPEC;
    case TdfxTpEvento::teCancelamentoPorSubstituicao:
        return Tipo::Substituicao;
    default:
        return Tipo::Outro;
    }
}

// The fonts of the event pages: captions 7 px, values bold with Fonte.Negrito; Courier one point smaller.
struct FontesEvento {
    QFont rotulo, valor, titulo, texto, grupo;
};

FontesEvento fontesEvento(const TDfxNFeDANFeRL& d)
{
    // Courier New is wider, so sizes drop by one point. The factor 0.75 turns pixels into points:
    // a caption of 7 px is 5.25 pt, or 4.25 in Courier, and a title of 16 px is 12 pt, or 11.
    const qreal menos = d.Fonte.Nome == TNomeFonte::nfCourierNew ? 1 : 0;
    FontesEvento f;
    f.rotulo = FonteDANFe(d.Fonte, 7 * 0.75 - menos);
    f.valor = FonteDANFe(d.Fonte, 8 - menos, d.Fonte.Negrito);
    f.titulo = FonteDANFe(d.Fonte, 16 * 0.75 - menos, true);
    f.texto = FonteDANFe(d.Fonte, 8 - menos);
    f.grupo = FonteDANFe(d.Fonte, 8 - menos, true);
    return f;
}

// A caption with its value under it, framed.
void campo(Pincel& p, qreal x, qreal y, qreal w, const QString& rotulo, const QString& valor, const FontesEvento& f)
{
    // The frame is 28 high. Callers move y by 28 to stack rows edge to edge, or by 32 to leave a
    // gap of 4 before the next block.
    p.caixa(x, y, w, 28);
    p.texto(x + 2, y + 1, w - 4, 9, rotulo, f.rotulo, Qt::AlignLeft | Qt::AlignTop);
    p.texto(x + 3, y + 11, w - 6, 15, valor, f.valor, kEsqLayoutEventoDANFe);
}

// Anything other than production is labelled as having no fiscal value, so an unexpected setting
// never passes for a production document.
QString ambiente(TdfxTipoAmbiente a)
{
    return a == TdfxTipoAmbiente::taProducao ? QStringLiteral("PRODUÇÃO")
                                             : QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL");
}

// Issuer or recipient: the nine fields in three rows.
qreal pessoa(Pincel& p, qreal y, const QString& titulo, const QString& nome, const QString& documento,
    const nfe::TEndereco& e, const QString& ie, const FontesEvento& f)
{
    // Returns the y for the next block, which the caller must take over. The height is fixed: 13
    // for the heading, two rows of 28 and a last step of 32, so a start at 0 returns 101.
    p.texto(0, y, kLarguraEvento, 12, titulo, f.grupo, kEsqLayoutEventoDANFe);
    y += 13;
    campo(p, 0, y, 540, QStringLiteral("NOME / RAZÃO SOCIAL"), nome, f);
    campo(p, 540, y, 200, QStringLiteral("CNPJ / CPF"), FormatarCNPJouCPF(documento), f);
    y += 28;
    QString endereco = e.xLgr + QStringLiteral(", ") + e.nro;
    if (!e.xCpl.trimmed().isEmpty())
        endereco += u' ' + e.xCpl;
    campo(p, 0, y, 440, QStringLiteral("ENDEREÇO"), endereco, f);
    campo(p, 440, y, 200, QStringLiteral("BAIRRO / DISTRITO"), e.xBairro, f);
    campo(p, 640, y, 100, QStringLiteral("CEP"), FormatarCEPDANFE(e.CEP), f);
    y += 28;
    campo(p, 0, y, 340, QStringLiteral("MUNICÍPIO"), e.xMun, f);
    campo(p, 340, y, 170, QStringLiteral("FONE / FAX"), FormatarTelefoneDANFE(e.fone), f);
    campo(p, 510, y, 50, QStringLiteral("UF"), e.UF, f);
    campo(p, 560, y, 180, QStringLiteral("INSCRIÇÃO ESTADUAL"), ie, f);
    return y + 32;
}

QString valorEPEC(const Decimal& v)
{
    return FormatarValor(v, QStringLiteral("#,###,###,###,##0.00"));
}

} // namespace

// The heading text for an event type, used in the page header, over the event block and as the
// report title when no note is given. Both EPEC codes share one heading, and unknown types get a
// generic one.
QString TituloEvento(const nfe::TInfEventoCollectionItem& evento)
{
    switch (evento.InfEvento.tpEvento) {
    case TdfxTpEvento::teCCe:
        return QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA");
    case TdfxTpEvento::teCancelamento:
        return QStringLiteral("CANCELAMENTO DE NF-E");
    case TdfxTpEvento::teManifDestConfirmacao:
        return QStringLiteral("CONFIRMAÇÃO DA OPERAÇÃO");
    case TdfxTpEvento::teManifDestCiencia:
        return QStringLiteral("CIÊNCIA DA EMISSÃO/OPERAÇÃO");
    case TdfxTpEvento::teManifDestDesconhecimento:
        return QStringLiteral("DESCONHECIMENTO DA OPERAÇÃO");
    case TdfxTpEvento::teManifDestOperNaoRealizada:
        return QStringLiteral("OPERAÇÃO NÃO REALIZADA");
    case TdfxTpEvento::teEPEC:
    case TdfxTpEvento::teEPECNFe:
        return QStringLiteral("EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC");
    case TdfxTpEvento::teCancelamentoPorSubstituicao:
        return QStringLiteral("CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO");
    default:
        return QStringLiteral("NOME DO EVENTO");
    }
}

// Builds the event report. The note is optional: with a null n the issuer and recipient blocks are
// left out and the report title falls back to the event's heading. The body goes into the title
// band and the correction text into the summary; there are no detail rows.
RelatorioBandas Layout_Evento(
    const TDfxNFeDANFeRL& d, const nfe::TInfEventoCollectionItem& evento, const TNFe* n, const QImage& logo)
{
    const qreal escala = MmPorPx(d);
    const FontesEvento f = fontesEvento(d);
    const auto& inf = evento.InfEvento;
    const auto& det = inf.detEvento;
    const auto& ret = evento.RetInfEvento;
    const Tipo tipo = tipoDe(inf.tpEvento);
    const QString titulo = TituloEvento(evento);

    RelatorioBandas r;
    r.margens = QRectF(d.MargemEsquerda, d.MargemSuperior, d.MargemDireita, d.MargemInferior);
    r.titulo = n ? SomenteDigitos(n->infNFe.ID) : titulo;

    // Page header: logo, title and the two notices.
    Banda cab;
    {
        Pincel p(cab, escala);
        // The title area ends at 738 with or without a logo (88 + 650 or 8 + 730); without one it
        // also takes over the logo's space.
        const qreal x = logo.isNull() ? 8 : 88;
        const qreal w = logo.isNull() ? 730 : 650;
        p.imagem(0, 0, 80, 60, logo);
        p.texto(x, 2, w, 22, titulo, f.titulo, kCentroLayoutEventoDANFe);
        p.texto(x, 26, w, 12,
            QStringLiteral("Não possui valor fiscal. Simples representação do evento indicado abaixo."), f.texto,
            kCentroLayoutEventoDANFe);
        p.texto(
            x, 40, w, 12, QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."), f.texto, kCentroLayoutEventoDANFe);
        p.altura(64);
    }
    Banda corpo;
    Pincel p(corpo, escala);
    qreal y = 0;
    // The note, from the event's key.
    const QString chave = SomenteDigitos(inf.chNFe);
    p.texto(0, y, kLarguraEvento, 12, QStringLiteral("NOTA FISCAL ELETRÔNICA"), f.grupo, kEsqLayoutEventoDANFe);
    y += 13;
    campo(p, 0, y, 60, QStringLiteral("MODELO"), chave.mid(20, 2), f);
    campo(p, 60, y, 60, QStringLiteral("SÉRIE"), chave.mid(22, 3), f);
    campo(p, 120, y, 100, QStringLiteral("NÚMERO"),
        chave.mid(25, 3) + u'.' + chave.mid(28, 3) + u'.' + chave.mid(31, 3), f);
    campo(p, 220, y, 110, QStringLiteral("MÊS / ANO DA EMISSÃO"), chave.mid(4, 2) + u'/' + chave.mid(2, 2), f);
    // The barcode box spans two field rows (2 * 28 = 56), so it is drawn before y moves to the
    // second row, where the key field fills the 330 to its left.
    p.caixa(330, y, 410, 56);
    p.barras(340, y + 4, 390, 48, chave);
    y += 28;
    campo(p, 0, y, 330, QStringLiteral("CHAVE DE ACESSO"), FormatarChaveAcesso(chave), f);
    y += 32;

    // The event.
    p.texto(0, y, W, 12, titulo, f.grupo, kEsqLayoutEventoDANFe);
    y += 13;
    campo(p, 0, y, 80, QStringLiteral("ORGAO"), QString::number(inf.cOrgao()), f);
    campo(p, 80, y, 240, QStringLiteral("AMBIENTE"), ambiente(inf.tpAmb), f);
    campo(p, 320, y, 160, QStringLiteral("DATA / HORA DO EVENTO"), FormatarDataHora(inf.dhEvento), f);
    campo(p, 480, y, 80, QStringLiteral("EVENTO"), inf.TipoEvento(), f);
    campo(p, 560, y, 180, QStringLiteral("DESCRIÇÃO DO EVENTO"), inf.DescEvento(), f);
    y += 28;
    // What was requested comes from the event itself, while status, protocol and registration time
    // come from the authority's answer in ret.
    campo(p, 0, y, 120, QStringLiteral("SEQUÊNCIA DO EVENTO"), QString::number(inf.nSeqEvento), f);
    campo(p, 120, y, 100, QStringLiteral("VERSÃO DO EVENTO"), inf.versaoEvento, f);
    campo(
        p, 220, y, 520, QStringLiteral("STATUS"), QString::number(ret.cStat) + QStringLiteral(" - ") + ret.xMotivo, f);
    y += 28;
    campo(p, 0, y, 370, QStringLiteral("PROTOCOLO"), ret.nProt, f);
    campo(p, 370, y, 370, QStringLiteral("DATA / HORA DO REGISTRO"), FormatarDataHora(ret.dhRegEvento), f);
    y += 32;

    // Stays empty for plain manifestations and unknown types, whose justification box is still
    // drawn but without text.
    QString justificativa;
    if (tipo == Tipo::Justificado)
        justificativa = det.xJust;
    else if (tipo == Tipo::Substituicao)
        justificativa = det.xJust + u'\n' + det.chNFeRef;
    // Bands by type: the justification for cancellations and manifestations, the conditions of use and the
    // correction for the correction letter, the description for EPEC; a type the layout does not know
    // (and the substitution) shows them all.
    const bool todos = tipo == Tipo::Substituicao || tipo == Tipo::Outro;
    if (tipo == Tipo::Justificado || tipo == Tipo::Manifesto || todos) {
        p.texto(0, y, kLarguraEvento, 12, QStringLiteral("JUSTIFICATIVA"), f.grupo, kEsqLayoutEventoDANFe);
        y += 13;
        // The text is drawn first because its height sizes the frame. With h = 30 the frame is 34
        // high and the next block starts 38 further down, a gap of 4.
        const qreal h = p.memo(4, y + 2, kLarguraEvento - 8, 30, justificativa, f.texto);
        p.caixa(0, y, kLarguraEvento, h + 4);
        y += h + 8;
    }
    if (n) {
        y = pessoa(p, y, QStringLiteral("EMITENTE"), n->Emit.xNome, n->Emit.CNPJCPF, n->Emit.EnderEmit, n->Emit.IE, f);
        y = pessoa(p, y, QStringLiteral("DESTINATÁRIO / REMETENTE"), n->Dest.xNome, n->Dest.CNPJCPF, n->Dest.EnderDest,
            n->Dest.IE, f);
    }
    // The bottom of the band the watermark is centred against: the recipient's, or the correction's.
    qreal fundoReferencia = y;
    if (tipo == Tipo::CCe || tipo == Tipo::EPEC || todos) {
        QString condicoes;
        // The correction letter's terms arrive as one paragraph and are broken at semicolons and
        // before the first numeral: "a: I - b; II - c" becomes three lines starting at "a:", "I"
        // and "II". The text is copied first because replace changes the string in place.
        // Substitution and unknown types leave the box empty.
        if (tipo == Tipo::CCe)
            condicoes
                = QString(det.xCondUso()).replace(u';', u'\n').replace(QStringLiteral(": I"), QStringLiteral(":\nI"));
        else if (tipo == Tipo::EPEC)
            condicoes = QStringLiteral("Destinatário    : ") + det.dest.CNPJCPF + QStringLiteral("\nValor da Nota   : ")
                + valorEPEC(det.vNF.valor()) + QStringLiteral("\nValor do ICMS   : ") + valorEPEC(det.vICMS.valor())
                + QStringLiteral("\nValor do ICMS ST: ") + valorEPEC(det.vST.valor());
        p.texto(0, y, kLarguraEvento, 12, tipo == Tipo::EPEC ? QStringLiteral("DESCRIÇÃO") : QStringLiteral("CONDIÇÕES DE USO"),
            f.grupo, kEsqLayoutEventoDANFe);
        y += 13;
        const qreal h = p.memo(4, y + 2, kLarguraEvento - 8, 20, condicoes, f.texto);
        p.caixa(0, y, kLarguraEvento, h + 4);
        y += h + 8;
        // Only the heading of the correction goes here, at the very end of the body; its text
        // follows in the summary band. This test must keep matching the one that creates the
        // summary, or a heading would stand without text or a text without heading.
        if (tipo != Tipo::EPEC) {
            p.texto(0, y, kLarguraEvento, 12, QStringLiteral("CORREÇÃO"), f.grupo, kEsqLayoutEventoDANFe);
            y += 13;
        }
    }
    // The height is set and the band copied into the lambda only after the last drawing call;
    // anything added to corpo later would not reach the report.
    p.altura(y);
    r.bandaTitulo = [corpo] { return corpo; };
    // For EPEC the description box is the last block, so the watermark is centred down to its end
    // instead of the recipient's.
    if (tipo == Tipo::EPEC)
        fundoReferencia = y;

    // The correction has its own band and its own Pincel, with coordinates starting again at 0.
    // Semicolons become line breaks here too. For a correction letter the reference moves to the
    // end of this band, which lies below the body: y + h + 6.
    if (tipo == Tipo::CCe || todos) {
        Banda correcao;
        Pincel q(correcao, escala);
        const qreal h = q.memo(4, 2, kLarguraEvento - 8, 30, QString(det.xCorrecao).replace(u';', u'\n'), f.texto);
        q.caixa(0, 0, kLarguraEvento, h + 4);
        q.altura(h + 6);
        r.sumario = [correcao] { return correcao; };
        if (tipo == Tipo::CCe)
            fundoReferencia = y + h + 6;
    }

    QImage marca;
    // A path that is empty or does not exist means no watermark. A file Qt cannot decode also
    // leaves marca null, and the header then skips it.
    if (!d.MarcadAgua.isEmpty() && QFileInfo::exists(d.MarcadAgua))
        marca = QImage(d.MarcadAgua);
    // Behind the bands, centred on the page's width, its middle half-way down to the reference band's bottom.
    const qreal topoMarca = std::trunc((cab.altura / escala + fundoReferencia) / 2) - 234 / 2;
    r.cabecalhoPagina = [cab, marca, escala, topoMarca](const ContextoPagina&) {
        Banda b = cab;
        // The image is put before the header's own elements so that it is painted first and lies
        // behind them. It goes straight into a Banda, without a Pincel, which is why the
        // coordinates are multiplied by escala here. The band keeps the header's height, so the
        // watermark does not push the body down.
        if (!marca.isNull()) {
            Banda fundo;
            fundo.imagem(QRectF((kLarguraEvento - 327) / 2 * escala, topoMarca * escala, 327 * escala, 234 * escala), marca);
            b.elementos = fundo.elementos + b.elementos;
        }
        return b;
    };

    // Copied out of d so the footer does not depend on it later. The print time is also fixed
    // here, once, so the pages of one report agree.
    const QString sistema = d.Sistema;
    const QString usuario = d.Usuario;
    const QString impresso = FormatarHoraImpressao(inf.chNFe.left(2).toInt());
    r.rodapePagina = [escala, f, sistema, usuario, impresso](const ContextoPagina&) {
        Banda b;
        Pincel q(b, escala);
        q.linha(0, 1, kLarguraEvento, 1);
        // Print time and user appear together or not at all: without a user the left half of the
        // footer stays blank.
        if (!usuario.isEmpty())
            q.texto(0, 3, kLarguraEvento / 2, 11,
                QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + impresso + QStringLiteral(" - ") + usuario, f.rotulo,
                kEsqLayoutEventoDANFe);
        if (!sistema.isEmpty())
            q.texto(kLarguraEvento / 2, 3, kLarguraEvento / 2, 11, sistema, f.rotulo, Qt::AlignRight | Qt::AlignVCenter);
        q.altura(15);
        return b;
    };
    return r;
}

// Joins system and user with a dash, or uses whichever is set: "S" and "U" give "S - U". Only when
// both are empty does the credits line take their place.
QString RodapeInutilizacao(const TDfxNFeDANFeRL& d)
{
    QString s = d.Sistema.trimmed();
    if (!d.Usuario.isEmpty())
        s = s.isEmpty() ? d.Usuario : s + QStringLiteral(" - ") + d.Usuario;
    return s.isEmpty() ? d.LinhaCreditos : s;
}

// Builds the report on a voided number range from the service's answer. It reuses the event page's
// fonts and framed fields, but has no logo, page header or watermark.
RelatorioBandas Layout_Inutilizacao(const TDfxNFeDANFeRL& d, const nfe::TNFeInutilizacao& ret)
{
    const qreal escala = MmPorPx(d);
    const FontesEvento f = fontesEvento(d);
    RelatorioBandas r;
    r.margens = QRectF(d.MargemEsquerda, d.MargemSuperior, d.MargemDireita, d.MargemInferior);
    r.titulo = QStringLiteral("Inutilização");

    Banda corpo;
    Pincel p(corpo, escala);
    p.texto(0, 0, kLarguraEvento, 24, QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"), f.titulo, kCentroLayoutEventoDANFe);
    p.texto(0, 26, kLarguraEvento, 12, QStringLiteral("Não possui valor fiscal, simples representação do fato indicado abaixo."),
        f.texto, kCentroLayoutEventoDANFe);
    p.texto(0, 40, kLarguraEvento, 12, QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."), f.texto, kCentroLayoutEventoDANFe);
    qreal y = 60;
    p.texto(0, y, kLarguraEvento, 12, QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO"), f.grupo, kEsqLayoutEventoDANFe);
    y += 13;
    campo(p, 0, y, 80, QStringLiteral("ORGÃO"), QString::number(ret.cUF), f);
    campo(p, 80, y, 260, QStringLiteral("AMBIENTE"), ambiente(ret.TpAmb), f);
    campo(p, 340, y, 80, QStringLiteral("MODELO"), QString::number(ret.Modelo), f);
    campo(p, 420, y, 80, QStringLiteral("SÉRIE"), QString::number(ret.Serie), f);
    campo(p, 500, y, 80, QStringLiteral("ANO"), QString::number(ret.Ano), f);
    // Shows the range with both ends included; a single voided number appears as the same number
    // twice, such as 10 a 10.
    campo(p, 580, y, 160, QStringLiteral("NÚMERAÇÃO INUTILIZADA"),
        QString::number(ret.NumeroInicial) + QStringLiteral(" a ") + QString::number(ret.NumeroFinal), f);
    y += 28;
    campo(p, 0, y, 370, QStringLiteral("Nº PROTOCOLO"), ret.Protocolo + u' ' + FormatarDataHora(ret.dhRecbto), f);
    campo(
        p, 370, y, 370, QStringLiteral("STATUS"), QString::number(ret.cStat) + QStringLiteral(" - ") + ret.xMotivo, f);
    y += 28;
    p.texto(2, y + 1, W - 4, 9, QStringLiteral("JUSTIFICATIVA"), f.rotulo, Qt::AlignLeft | Qt::AlignTop);
    const qreal h = p.memo(4, y + 12, W - 8, 20, ret.Justificativa(), f.texto);
    p.caixa(0, y, W, h + 14);
    p.altura(y + h + 16);
    // The whole document sits in the title band; no detail rows or summary are set.
    r.bandaTitulo = [corpo] { return corpo; };

    // Footer text and print time are settled now and captured by value, so drawing the pages later
    // needs neither d nor ret.
    const QString sistema = RodapeInutilizacao(d);
    const QString impresso = FormatarHoraImpressao(ret.cUF);
    r.rodapePagina = [escala, f, sistema, impresso](const ContextoPagina&) {
        Banda b;
        Pincel q(b, escala);
        q.linha(0, 1, W, 1);
        q.texto(0, 3, W / 2, 11, sistema, f.rotulo, kEsqLayoutEventoDANFe);
        q.texto(W / 2, 3, W / 2, 11, QStringLiteral("DATA E HORA DA IMPRESSÃO: ") + impresso, f.rotulo,
            Qt::AlignRight | Qt::AlignVCenter);
        q.altura(15);
        return b;
    };
    return r;
}

} // namespace pellurix::dfe::printing
