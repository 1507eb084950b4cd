/*
 * Lays out a service invoice as a page header, a title band, detail rows and a summary.
 * RelatorioDANFSeISSNet gathers the shared inputs in a ContextoDANFSe and stores lambdas that copy
 * it. Each builder places elements in coordinates of its own band, and the title and summary
 * lambdas join the finished parts from top to bottom. The context holds references and a raw
 * pointer, so the printer object, the note and the provider must live until the report has been
 * produced. A null provider is accepted and leaves its descriptions blank.
 */
#include "dfe/printing/ui/LayoutDANFSeISSNet.h"

#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/modelo/NFSe.h"
#include "dfe/nfse/provedor/ProvedorNFSe.h"
#include "dfe/printing/DANFSeClass.h"
#include "dfe/printing/FormatacaoDANFE.h"
#include "dfe/printing/ui/ComumLayout.h"
#include "dfe/printing/ui/SaidaDANFE.h"
#include "platform/Relogio.h"

#include <algorithm>

namespace pellurix::dfe::printing {

namespace {

constexpr auto kEsquerdaNFSe = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kCentroNFSe = Qt::AlignHCenter | Qt::AlignVCenter;

// What every band needs: the note, the printer's settings, the provider's descriptions, the width.
struct ContextoDANFSe {
    // A reference, like nota: copying the context into a lambda does not keep either object alive.
    const TDfxNFSeXDANFSeClass& danfse;
    const nfse::TNFSe& nota;
    // May be null; read it through descricaoDANFSe or quebraDeLinhaDANFSe, which handle that case.
    nfse::IDfxNFSeXProvider* provedor;
    qreal largura;
};

QFont fonteRotuloDANFSe()
{
    return FonteArial(9, true);
}

QFont fonteValorDANFSe()
{
    return FonteArial(10);
}

QString reaisNFSe(const Decimal& valor)
{
    return QStringLiteral("R$ ") + FormatarValor(valor);
}

// A caption over its value, in px from the band's corner.
void campoDANFSe(Banda& b, qreal x, qreal y, qreal largura, const QString& rotulo, const QString& valor,
    Qt::Alignment alinhamento = kEsquerdaNFSe, const QFont& fonte = fonteRotuloDANFSe())
{
    // The caption takes 12 px and the value the next 14, so a field needs 26 px of height. Rows
    // placed closer than that would overlap.
    b.texto(QRectF(px(x), px(y), px(largura), px(12)), rotulo, fonte, alinhamento);
    b.texto(QRectF(px(x), px(y + 12), px(largura), px(14)), valor, fonteValorDANFSe(), alinhamento);
}

// A caption and its value on one line.
void campoLinhaDANFSe(
    Banda& b, qreal x, qreal y, qreal larguraRotulo, qreal largura, const QString& rotulo, const QString& valor)
{
    // The largura parameter includes the caption: a caption of 60 in a width of 270 leaves 210 px
    // for the value.
    b.texto(QRectF(px(x), px(y), px(larguraRotulo), px(14)), rotulo, fonteRotuloDANFSe(), kEsquerdaNFSe);
    b.texto(QRectF(px(x + larguraRotulo), px(y), px(largura - larguraRotulo), px(14)), valor, fonteValorDANFSe(),
        kEsquerdaNFSe);
}

void tituloDANFSe(Banda& b, const ContextoDANFSe& c, const QString& texto)
{
    b.texto(QRectF(0, px(2), c.largura, px(14)), texto, FonteArial(12, true), kCentroNFSe);
}

// The band's frame, drawn at its final height.
Banda& molduraDANFSe(Banda& b, qreal alturaPx, const ContextoDANFSe& c)
{
    // Call this last, since the frame takes the height the band has now. A band that has grown to
    // 80 px keeps it when 50 is asked for, and one at 40 px is raised to 50.
    b.altura = std::max(b.altura, px(alturaPx));
    b.retangulo(QRectF(0, 0, c.largura, b.altura));
    return b;
}

// The elements of the part placed under what the band already holds.
void anexarDANFSe(Banda& destino, const Banda& parte)
{
    // Read before the height changes, as every element of the part moves by the same amount.
    // Adding a part of 100 px to a band of 160 shifts its elements by 160 and leaves 260.
    const qreal deslocamento = destino.altura;
    for (ElementoBanda e : parte.elementos) {
        e.area.translate(0, deslocamento);
        destino.elementos << e;
    }
    destino.altura += parte.altura;
}

// Runs the callback at once with the provider, or gives an empty text when there is none, so
// callers need no null test of their own.
QString descricaoDANFSe(const ContextoDANFSe& c, const std::function<QString(nfse::IDfxNFSeXProvider&)>& texto)
{
    return c.provedor ? texto(*c.provedor) : QString();
}

// The line-break mark used in the note's texts comes from the provider's settings; without a
// provider it is a semicolon.
QString quebraDeLinhaDANFSe(const ContextoDANFSe& c)
{
    return c.provedor ? c.provedor->GetConfigGeral().QuebraDeLinha : QStringLiteral(";");
}

// Builds the page header: city hall on the left, document type and number in a box on the right.
// The texts start at 100 px whether or not there is a logo.
Banda cabecalhoDANFSe(const ContextoDANFSe& c)
{
    Banda b;
    const QImage logo = Carrega_Logo(c.danfse.Logo);
    if (!logo.isNull())
        b.imagem(QRectF(px(4), px(4), px(90), px(70)), logo);
    // Entries 0 to 2 are read below without a size test, so LinhasPrefeitura must return at least
    // three.
    const QStringList linhas = LinhasPrefeitura(c.danfse.Prefeitura);
    b.texto(QRectF(px(100), px(6), px(440), px(20)), linhas.at(0), FonteArial(16, true), kEsquerdaNFSe);
    b.texto(QRectF(px(100), px(28), px(440), px(20)), linhas.at(1), FonteArial(16), kEsquerdaNFSe);
    b.texto(QRectF(px(100), px(50), px(440), px(18)), linhas.at(2), FonteArial(13), kEsquerdaNFSe);
    const qreal caixa = px(560);
    const qreal larguraCaixa = c.largura - caixa;
    // The divider's 78 px repeats the height passed to molduraDANFSe at the end; change both
    // together or the line will not meet the frame.
    b.linha(caixa, 0, caixa, px(78));
    b.texto(QRectF(caixa, px(2), larguraCaixa, px(12)), QStringLiteral("Série do Documento"), fonteRotuloDANFSe(),
        kCentroNFSe);
    b.texto(QRectF(caixa, px(14), larguraCaixa, px(14)), QStringLiteral("Nota Fiscal de Serviço"), FonteArial(11, true),
        kCentroNFSe);
    b.texto(QRectF(caixa, px(28), larguraCaixa, px(14)), QStringLiteral("Eletrônica - NFS-e"), FonteArial(11, true),
        kCentroNFSe);
    b.linha(caixa, px(44), c.largura, px(44));
    b.texto(QRectF(caixa, px(46), larguraCaixa, px(12)), QStringLiteral("Número do Documento"), fonteRotuloDANFSe(),
        kCentroNFSe);
    b.texto(QRectF(caixa, px(58), larguraCaixa, px(18)), c.nota.Numero, FonteArial(14, true), kCentroNFSe);
    return molduraDANFSe(b, 78, c);
}

// Returns three lines: street, district with city and CEP, and contacts. Missing parts lose their
// label too, so a street A, number 10 and complement B give "A, 10 B". The third line stays empty
// without phone and e-mail.
QString enderecoPrestadorDANFSe(const TPrestadorConfig& p)
{
    QString linha1 = p.Endereco.trimmed();
    if (!p.Numero.trimmed().isEmpty())
        linha1 += QStringLiteral(", ") + p.Numero.trimmed();
    if (!p.Complemento.trimmed().isEmpty())
        linha1 += QLatin1Char(' ') + p.Complemento.trimmed();
    QString linha2 = p.Bairro.trimmed() + QStringLiteral(" - ") + p.Municipio.trimmed() + QStringLiteral(" - ") + p.UF;
    // The CEP is passed on as an integer, so 01234-567 arrives at FormatarCEP as 1234567. Without
    // digits, the label is left out as well.
    if (!SomenteDigitos(p.CEP).isEmpty())
        linha2 += QStringLiteral(" CEP: ") + FormatarCEP(SomenteDigitos(p.CEP).toInt());
    QStringList linha3;
    if (!p.Fone.trimmed().isEmpty())
        linha3 << QStringLiteral("Fone: ") + FormatarFone(SomenteDigitos(p.Fone));
    if (!p.EMail.trimmed().isEmpty())
        linha3 << QStringLiteral("e-mail: ") + p.EMail.trimmed();
    return linha1 + QLatin1Char('\n') + linha2 + QLatin1Char('\n') + linha3.join(QLatin1Char(' '));
}

// Arranges three columns: logo and provider's identity, dates and codes of the note, and the QR
// code. The identity comes from the printer's Prestador settings, not from the note.
Banda prestadorDANFSe(const ContextoDANFSe& c)
{
    Banda b;
    const TPrestadorConfig& p = c.danfse.Prestador;
    tituloDANFSe(b, c, QStringLiteral("Dados do Prestador de Serviço"));
    const QImage logo = Carrega_Logo(p.Logo);
    if (!logo.isNull())
        b.imagem(QRectF(px(4), px(24), px(96), px(96)), logo);
    const qreal x = 104;
    b.texto(QRectF(px(x), px(20), px(330), px(16)), p.RazaoSocial, FonteArial(11, true), kEsquerdaNFSe);
    b.texto(QRectF(px(x), px(36), px(330), px(14)), p.NomeFantasia, fonteValorDANFSe(), kEsquerdaNFSe);
    b.texto(QRectF(px(x), px(52), px(330), px(44)), enderecoPrestadorDANFSe(p), FonteArial(9),
        Qt::AlignLeft | Qt::AlignTop, true);
    campoLinhaDANFSe(b, x, 100, 60, 270, QStringLiteral("CPF/CNPJ:"), FormatarCNPJouCPF(p.CNPJ));
    campoLinhaDANFSe(b, x, 116, 60, 270, QStringLiteral("I.M.:"), p.InscricaoMunicipal);
    campoLinhaDANFSe(b, x, 132, 60, 270, QStringLiteral("I.E.:"), p.InscricaoEstadual);
    const qreal centro = 440;
    const nfse::TNFSe& n = c.nota;
    campoDANFSe(b, centro, 20, 180, QStringLiteral("Data de Geração da NFS-e"), FormatarDataHora(n.DataEmissao));
    // An invalid date leaves the value blank but keeps the caption, so the column does not shift.
    campoDANFSe(b, centro, 52, 180, QStringLiteral("Data de Competência/Emissão"),
        n.Competencia.isValid() ? FormatarData(n.Competencia.date()) : QString());
    campoDANFSe(b, centro, 84, 180, QStringLiteral("Cód de Autenticidade"), n.CodigoVerificacao);
    // Inside the lambda, p is the municipal provider and hides the outer p, which is the issuer's
    // data.
    campoDANFSe(b, centro, 116, 180, QStringLiteral("Responsável pela Retenção"),
        descricaoDANFSe(c,
            [&](nfse::IDfxNFSeXProvider& p) { return p.ResponsavelRetencaoDescricao(n.Servico.ResponsavelRetencao); }));
    // The link's own bytes, no byte-order mark: phones read it back exactly.
    if (!n.Link.isEmpty())
        DesenhaQRCode(b, QRectF(c.largura - px(121), px(30), px(115), px(115)), n.Link);
    // The 160 px clears all three columns: the last identity line ends at 146, the last field at
    // 142 and the QR code at 145.
    return molduraDANFSe(b, 160, c);
}

// Places the note's identification in two rows, at 22 and 60 px. The operation's nature is a
// description from the provider and is blank without one.
Banda dadosNotaDANFSe(const ContextoDANFSe& c)
{
    Banda b;
    const nfse::TNFSe& n = c.nota;
    tituloDANFSe(b, c, QStringLiteral("Identificação da Nota Fiscal Eletrônica"));
    campoDANFSe(b, 6, 22, 250, QStringLiteral("Natureza da Operação"),
        descricaoDANFSe(
            c, [&](nfse::IDfxNFSeXProvider& p) { return p.NaturezaOperacaoDescricao(n.NaturezaOperacao); }));
    campoDANFSe(b, 260, 22, 110, QStringLiteral("Número do RPS"), n.IdentificacaoRps.Numero);
    campoDANFSe(b, 375, 22, 230, QStringLiteral("Série do RPS"), n.IdentificacaoRps.Serie);
    campoDANFSe(b, 610, 22, 130, QStringLiteral("Data de Emissão do RPS"),
        n.DataEmissaoRps.isValid() ? FormatarData(n.DataEmissaoRps.date()) : QString());
    campoDANFSe(b, 6, 60, 360, QStringLiteral("Local dos Serviços"), n.Servico.xMunicipio);
    campoDANFSe(b, 375, 60, 360, QStringLiteral("Município Incidência"), n.Servico.xMunicipioIncidencia);
    return molduraDANFSe(b, 100, c);
}

// Combines two sources for the customer. State and city registrations, complement, phone and
// e-mail come from the note, falling back to the printer's Tomador settings when empty. The name,
// city, UF and CEP come from the note alone.
Banda tomadorDANFSe(const ContextoDANFSe& c)
{
    Banda b;
    const nfse::TNFSe& n = c.nota;
    const TTomadorConfig& t = c.danfse.Tomador;
    const nfse::TDadosTomador& tom = n.Tomador;
    tituloDANFSe(b, c, QStringLiteral("Dados do Tomador de Serviço"));
    // The caption is chosen together with the value, so the two stay matched whatever kind of
    // identification the note has.
    const auto [rotuloId, id] = IdentificacaoTomador(n);
    campoLinhaDANFSe(b, 6, 20, 60, 250, rotuloId, id);
    campoLinhaDANFSe(b, 300, 20, 35, 200, QStringLiteral("I.E.:"),
        tom.Identificacao.InscricaoEstadual.isEmpty() ? t.InscricaoEstadual : tom.Identificacao.InscricaoEstadual);
    campoLinhaDANFSe(b, 520, 20, 35, 220, QStringLiteral("I.M.:"),
        tom.Identificacao.InscricaoMunicipal.isEmpty() ? t.InscricaoMunicipal : tom.Identificacao.InscricaoMunicipal);
    campoLinhaDANFSe(b, 6, 38, 120, 730, QStringLiteral("Nome/Razão Social:"), tom.RazaoSocial);
    campoLinhaDANFSe(b, 6, 56, 70, 730, QStringLiteral("Endereço:"), EnderecoTomador(n, t));
    campoLinhaDANFSe(b, 6, 74, 90, 730, QStringLiteral("Complemento:"),
        tom.Endereco.Complemento.isEmpty() ? t.Complemento : tom.Endereco.Complemento);
    campoLinhaDANFSe(b, 6, 92, 70, 380, QStringLiteral("Município:"), tom.Endereco.xMunicipio);
    campoLinhaDANFSe(b, 400, 92, 30, 120, QStringLiteral("UF:"), tom.Endereco.UF);
    // Tested on the digits because an empty text would convert to 0 and be formatted as if it were
    // a CEP.
    campoLinhaDANFSe(b, 540, 92, 35, 200, QStringLiteral("CEP:"),
        SomenteDigitos(tom.Endereco.CEP).isEmpty() ? QString() : FormatarCEP(SomenteDigitos(tom.Endereco.CEP).toInt()));
    const QString fone = tom.Contato.Telefone.isEmpty() ? t.Fone : tom.Contato.Telefone;
    campoLinhaDANFSe(b, 6, 110, 70, 300, QStringLiteral("Telefone:"), FormatarFone(SomenteDigitos(fone)));
    campoLinhaDANFSe(
        b, 320, 110, 55, 420, QStringLiteral("E-mail:"), tom.Contato.Email.isEmpty() ? t.Email : tom.Contato.Email);
    return molduraDANFSe(b, 145, c);
}

Banda cabecalhoItensDANFSe(const ContextoDANFSe& c)
{
    Banda b;
    b.texto(
        QRectF(0, 0, c.largura, px(27)), QStringLiteral("Descrição dos Serviços"), FonteArial(12, true), kCentroNFSe);
    return molduraDANFSe(b, 27, c);
}

// Open-top bands: sides and bottom only, so the rows join the band above.
Banda& abertaDANFSe(Banda& b, qreal alturaMinimaPx, const ContextoDANFSe& c)
{
    // The height is settled before the lines are drawn, so the sides reach the bottom of a row
    // whose text grew past the minimum.
    b.altura = std::max(b.altura, px(alturaMinimaPx));
    b.linha(0, 0, 0, b.altura);
    b.linha(c.largura, 0, c.largura, b.altura);
    b.linha(0, b.altura, c.largura, b.altura);
    return b;
}

// Prints the whole service description as one row, for notes whose services are not listed item by
// item.
Banda discriminacaoDANFSe(const ContextoDANFSe& c)
{
    Banda b;
    QString texto = c.nota.Servico.Discriminacao;
    // Windows line ends are reduced to plain line feeds, so no carriage return is left in the
    // drawn text.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    b.memo(QRectF(px(6), px(4), c.largura - px(12), px(20)), texto, FonteArial(10));
    // Leaves a gap under the text. It must come after the memo, whose height depends on the text,
    // and before the border is drawn.
    b.altura += px(4);
    return abertaDANFSe(b, 26, c);
}

// The columns start at 6, 70, 530 and 640 px, the same positions as in itemServicoDANFSe; move
// them in both places. The last one ends at 740.
Banda cabecalhoItensDetalhadoDANFSe(const ContextoDANFSe& c)
{
    Banda b;
    b.texto(QRectF(px(6), 0, px(60), px(16)), QStringLiteral("Qtde"), fonteRotuloDANFSe(), kEsquerdaNFSe);
    b.texto(QRectF(px(70), 0, px(450), px(16)), QStringLiteral("Descrição"), fonteRotuloDANFSe(), kEsquerdaNFSe);
    b.texto(QRectF(px(530), 0, px(100), px(16)), QStringLiteral("Valor"), fonteRotuloDANFSe(),
        Qt::AlignRight | Qt::AlignVCenter);
    b.texto(QRectF(px(640), 0, px(100), px(16)), QStringLiteral("Total"), fonteRotuloDANFSe(),
        Qt::AlignRight | Qt::AlignVCenter);
    return abertaDANFSe(b, 16, c);
}

// Builds one row per service. The description is a memo that can stretch the row, while the
// numbers stay in the first 16 px and line up with its first line.
Banda itemServicoDANFSe(const ContextoDANFSe& c, int indice)
{
    Banda b;
    const nfse::TItemServicoCollectionItem& item = c.nota.Servico.ItemServico.Items(indice);
    // An item without a total gets quantity times unit price: 3 at 50,00 gives 150,00. A total
    // that is present is printed as it is, even if the product differs.
    const Decimal total = item.ValorTotal.isZero() ? item.Quantidade * item.ValorUnitario : item.ValorTotal;
    const QFont f = FonteArial(9);
    b.texto(QRectF(px(6), 0, px(60), px(16)), FormatarValor(item.Quantidade), f, kEsquerdaNFSe);
    b.memo(QRectF(px(70), 0, px(450), px(16)), item.Descricao, f);
    b.texto(
        QRectF(px(530), 0, px(100), px(16)), FormatarValor(item.ValorUnitario), f, Qt::AlignRight | Qt::AlignVCenter);
    b.texto(QRectF(px(640), 0, px(100), px(16)), FormatarValor(total), f, Qt::AlignRight | Qt::AlignVCenter);
    return abertaDANFSe(b, 16, c);
}

// Holds both the construction data and the large stamp, so it can appear for a stamp alone, with
// the two codes blank.
Banda construcaoDANFSe(const ContextoDANFSe& c, const QString& carimbo)
{
    Banda b;
    const nfse::TDadosConstrucaoCivil& obra = c.nota.ConstrucaoCivil;
    b.texto(
        QRectF(px(6), px(2), px(200), px(14)), QStringLiteral("Construção Civil"), fonteRotuloDANFSe(), kEsquerdaNFSe);
    campoLinhaDANFSe(b, 210, 2, 100, 250, QStringLiteral("Código da Obra:"), obra.CodigoObra);
    campoLinhaDANFSe(b, 480, 2, 80, 260, QStringLiteral("Código ART:"), obra.Art);
    b.texto(QRectF(px(5), px(17), px(738), px(32)), carimbo, FonteArial(27, true), Qt::AlignCenter);
    return molduraDANFSe(b, 50, c);
}

// Builds three rows of captioned fields: activity and rate, the tax base with its components, and
// the federal withholdings with the net value.
Banda tributosDANFSe(const ContextoDANFSe& c)
{
    Banda b;
    const nfse::TNFSe& n = c.nota;
    const nfse::TValores& v = n.Servico.Valores;
    tituloDANFSe(b, c, QStringLiteral("Detalhamento dos Tributos"));
    // Division by kMmPorPx turns the width back into px, the unit campoDANFSe expects. The 8 px
    // are the two side margins of 4, so a width of 748 leaves 740.
    const qreal larguraTotal = c.largura / kMmPorPx - 8;
    // Splits the row evenly among its fields, less a 2 px gap: over 740 px, five fields get 148
    // each and eight get 92.5. Captions may shrink to fit their column, but values keep their
    // font.
    const auto linha = [&](qreal y, const QList<std::pair<QString, QString>>& campos) {
        const qreal largura = larguraTotal / campos.size();
        for (int i = 0; i < campos.size(); ++i)
            campoDANFSe(b, 4 + i * largura, y, largura - 2, campos.at(i).first, campos.at(i).second, kCentroNFSe,
                FonteQueCabe(campos.at(i).first, fonteRotuloDANFSe(), px(largura - 2)));
    };
    linha(20,
        // The municipality's description of the activity when its answer brings one, else the activity's code.
        { { QStringLiteral("Atividade do Município"),
              n.DescricaoCodigoTributacaoMunicipio.trimmed().isEmpty() ? n.Servico.CodigoTributacaoMunicipio
                                                                       : n.DescricaoCodigoTributacaoMunicipio },
            { QStringLiteral("Alíquota"), FormatarValor(v.Aliquota) + QStringLiteral("%") },
            { QStringLiteral("Item da LC116/2003"), n.Servico.ItemListaServico },
            { QStringLiteral("Cód. NBS"), n.Servico.CodigoNbs },
            { QStringLiteral("Cód. CNAE"), n.Servico.CodigoCnae } });
    // The base is worked out by BaseCalculoDANFSe instead of being read from a field here. ISSQN
    // Retido is the provider's description of the withholding status; its amount is in the next
    // row.
    linha(56,
        { { QStringLiteral("Valor Total dos Serviços"), reaisNFSe(v.ValorServicos) },
            { QStringLiteral("Desconto Incondicionado"), reaisNFSe(v.DescontoIncondicionado) },
            { QStringLiteral("Deduções Base Cálculo"), reaisNFSe(v.ValorDeducoes) },
            { QStringLiteral("Base de Cálculo"), reaisNFSe(BaseCalculoDANFSe(v)) },
            { QStringLiteral("Total do ISSQN"), reaisNFSe(v.ValorIss) },
            { QStringLiteral("ISSQN Retido"),
                descricaoDANFSe(
                    c, [&](nfse::IDfxNFSeXProvider& p) { return p.SituacaoTributariaDescricao(v.IssRetido); }) },
            { QStringLiteral("Desconto Condicionado"), reaisNFSe(v.DescontoCondicionado) } });
    linha(92,
        { { QStringLiteral("PIS"), reaisNFSe(v.ValorPis) }, { QStringLiteral("COFINS"), reaisNFSe(v.ValorCofins) },
            { QStringLiteral("INSS"), reaisNFSe(v.ValorInss) }, { QStringLiteral("IRRF"), reaisNFSe(v.ValorIr) },
            { QStringLiteral("CSLL"), reaisNFSe(v.ValorCsll) },
            { QStringLiteral("Outras Retenções"), reaisNFSe(v.OutrasRetencoes) },
            { QStringLiteral("Valor ISSQN Retido"), reaisNFSe(v.ValorIssRetido) },
            { QStringLiteral("Valor Líquido da Nota Fiscal"), reaisNFSe(v.ValorLiquidoNfse) } });
    // The last row starts at 92 and ends at 118 px, which leaves 12 px above the frame's bottom
    // line.
    return molduraDANFSe(b, 130, c);
}

// Joins up to two texts. The printer's own text replaces the note's OutrasInformacoes instead of
// adding to it, and the note's complementary information follows in either case.
QString informacoesAdicionaisDANFSe(const ContextoDANFSe& c)
{
    QStringList partes;
    const QString quebra = quebraDeLinhaDANFSe(c);
    if (!c.danfse.OutrasInformacaoesImp.isEmpty())
        partes << QString(c.danfse.OutrasInformacaoesImp).replace(QLatin1Char(';'), QLatin1Char('\n'));
    else if (!c.nota.OutrasInformacoes.isEmpty())
        partes << QString(c.nota.OutrasInformacoes).replace(quebra, QStringLiteral("\n"));
    if (!c.nota.InformacoesComplementares().isEmpty())
        partes << QString(c.nota.InformacoesComplementares()).replace(quebra, QStringLiteral("\n"));
    return partes.join(QLatin1Char('\n'));
}

Banda outrasInformacoesDANFSe(const ContextoDANFSe& c)
{
    Banda b;
    b.texto(QRectF(px(6), px(2), px(300), px(14)), QStringLiteral("Informações Adicionais"), fonteRotuloDANFSe(),
        kEsquerdaNFSe);
    // The memo begins at 18 px and is at least 28 high; with the 4 px added below, that makes the
    // 50 px minimum of the frame. Longer text pushes the bottom line down.
    b.memo(QRectF(px(6), px(18), c.largura - px(12), px(28)), informacoesAdicionaisDANFSe(c), FonteArial(9));
    b.altura += px(4);
    return molduraDANFSe(b, 50, c);
}

// Shares one line among print time and user, site, and system, a third of the width each. Empty
// user or system settings drop their label too.
Banda rodapeDANFSe(const ContextoDANFSe& c)
{
    Banda b;
    // The clock is read when the band is built, so this is the time of printing, not a date of the
    // note.
    QString impressao = QStringLiteral("DATA E HORA DA IMPRESSÃO: %1")
                            .arg(plataforma::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    if (!c.danfse.Usuario.isEmpty())
        impressao = QStringLiteral("%1   USUÁRIO: %2").arg(impressao, c.danfse.Usuario);
    const qreal terco = c.largura / 3;
    b.texto(QRectF(0, px(3), terco, px(16)), impressao, FonteArial(8), kEsquerdaNFSe);
    b.texto(QRectF(terco, px(3), terco, px(16)), c.danfse.Site, FonteArial(9, true), kCentroNFSe);
    b.texto(QRectF(2 * terco, px(3), terco, px(16)),
        c.danfse.Sistema.isEmpty() ? QString() : QStringLiteral("Desenvolvido por %1").arg(c.danfse.Sistema),
        FonteArial(8), Qt::AlignRight | Qt::AlignVCenter);
    // Set by hand, since this band has no frame function to give it a height; at zero, the stub
    // would be joined on top of it.
    b.altura = px(23);
    return b;
}

// Builds the receipt stub: declaration, date and signature on the left, note number in a 150 px
// box on the right.
Banda canhotoDANFSe(const ContextoDANFSe& c)
{
    Banda b;
    const qreal caixa = c.largura - px(150);
    // The frame runs from 4 to 70 px, matching the divider drawn below, and the band's 73 px leave
    // 4 px free above it and 3 below.
    b.retangulo(QRectF(0, px(4), c.largura, px(66)));
    b.texto(QRectF(px(4), px(6), caixa - px(8), px(14)),
        QStringLiteral("Recebi(emos) de ") + c.danfse.Prestador.RazaoSocial, FonteArial(9), kEsquerdaNFSe);
    b.texto(QRectF(px(4), px(20), caixa - px(8), px(14)),
        QStringLiteral("os serviços constantes da Nota Fiscal Eletronica de Serviço  (NFSe) ao lado."), FonteArial(9),
        kEsquerdaNFSe);
    b.texto(QRectF(px(4), px(34), caixa - px(8), px(14)), ResumoCanhoto(c.nota), FonteArial(8), kEsquerdaNFSe);
    b.texto(QRectF(px(4), px(50), px(60), px(10)), QStringLiteral("DATA"), FonteArial(7), kEsquerdaNFSe);
    b.texto(QRectF(px(4), px(58), px(180), px(10)), QStringLiteral("_______ / _______ / __________"), FonteArial(8),
        kEsquerdaNFSe);
    b.texto(QRectF(px(200), px(58), caixa - px(204), px(10)), QStringLiteral("Identificação e Assinatura do Recebedor"),
        FonteArial(7), kCentroNFSe);
    b.linha(caixa, px(4), caixa, px(70));
    b.texto(QRectF(caixa, px(14), px(150), px(14)), QStringLiteral("Número da Nota"), fonteRotuloDANFSe(), kCentroNFSe);
    b.texto(QRectF(caixa, px(34), px(150), px(18)), NumeroCanhoto(c.nota.Numero), FonteArial(13, true), kCentroNFSe);
    b.altura = px(73);
    return b;
}

} // namespace

// Fills the report's settings and bands. The choice between item rows and a single description is
// made here, at once; the band contents are built later by the lambdas.
RelatorioBandas RelatorioDANFSeISSNet(
    const TDfxNFSeXDANFSeClass& danfse, const nfse::TNFSe& nfse, nfse::IDfxNFSeXProvider* provedor)
{
    RelatorioBandas r;
    r.margens = QRectF(danfse.MargemEsquerda, danfse.MargemSuperior, danfse.MargemDireita, danfse.MargemInferior);
    r.titulo = QStringLiteral("NFS-e: ") + nfse.Numero;
    // The width is capped at 748 px, the measure the fixed column positions were set for, so wider
    // pages do not stretch the bands.
    const ContextoDANFSe c { danfse, nfse, provedor, std::min(px(748), r.larguraUtil()) };
    // Item rows need a provider whose settings ask for them; with a null provider the description
    // is printed as one text.
    const bool detalhado = provedor && provedor->GetConfigGeral().ItensNaDiscriminacao;

    // The lambdas capture c by value because it is local to this function and is gone when the
    // report calls them.
    r.cabecalhoPagina = [c](const ContextoPagina&) { return cabecalhoDANFSe(c); };
    // Stacks the blocks that come before the services. The column captions must be last, because
    // the detail rows have no top line and join the band above.
    r.bandaTitulo = [c, detalhado] {
        Banda b;
        anexarDANFSe(b, prestadorDANFSe(c));
        anexarDANFSe(b, dadosNotaDANFSe(c));
        anexarDANFSe(b, tomadorDANFSe(c));
        anexarDANFSe(b, cabecalhoItensDANFSe(c));
        if (detalhado)
            anexarDANFSe(b, cabecalhoItensDetalhadoDANFSe(c));
        return b;
    };
    if (detalhado) {
        r.linhas = nfse.Servico.ItemServico.Count();
        r.detalhe = [c](int linha) { return itemServicoDANFSe(c, linha); };
    } else {
        // One row carries the full description, so the detail ignores its index.
        r.linhas = 1;
        r.detalhe = [c](int) { return discriminacaoDANFSe(c); };
    }
    r.sumario = [c] {
        Banda b;
        const QString carimbo = CarimboDANFSe(c.nota, c.danfse.Cancelada, c.danfse.Producao == nfse::snSim);
        // The construction band is added if there is a works code, an ART or a stamp. An ordinary
        // note with none of the three goes straight to the taxes.
        if (!c.nota.ConstrucaoCivil.CodigoObra.isEmpty() || !c.nota.ConstrucaoCivil.Art.isEmpty() || !carimbo.isEmpty())
            anexarDANFSe(b, construcaoDANFSe(c, carimbo));
        anexarDANFSe(b, tributosDANFSe(c));
        anexarDANFSe(b, outrasInformacoesDANFSe(c));
        anexarDANFSe(b, rodapeDANFSe(c));
        // The stub is optional and comes last, below the footer.
        if (c.danfse.ImprimeCanhoto)
            anexarDANFSe(b, canhotoDANFSe(c));
        return b;
    };
    return r;
}

} // namespace pellurix::dfe::printing
