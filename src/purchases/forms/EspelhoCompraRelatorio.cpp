/*
 * Lays out the printed mirror of a purchase or purchase order as a banded report.
 * Relatorio_Espelho_Compra turns one DadosEspelho into closures for title, column headings, detail
 * lines, summary and page footer, which the report engine calls when it draws.
 * Registra_Layouts_Espelho enters that builder in the catalogue under two names, and
 * Layout_Espelho picks between the same two, so the names must agree in both. Both documents share
 * the builder; the ordem flag makes the differences.
 */
#include "purchases/forms/EspelhoCompraRelatorio.h"

#include "reports/frame/forms/CatalogoLayouts.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <QFile>

namespace pellurix::compras {

namespace {

constexpr qreal kAlturaRegiaoBase = 38; // title and five payables
constexpr qreal kLinhaDuplicata = 7;

QString valor(const Decimal& v)
{
    return formatarComMascara(v, QStringLiteral("###,##0.00"));
}

QString quantidade(const Decimal& v)
{
    return v.normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

QFont fonte(qreal pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// Place of a table column, in the units of the bands. Headings and detail cells both read it,
// which keeps them aligned.
struct Coluna {
    qreal x, largura;
    Qt::Alignment alinhamento;
};
// Código, Descrição, Compr., Vr. Unit., Vr. Total, Pço Venda 1, Est.Ant., Est.Atu.
const Coluna kColunas[] = { { 0, 24, Qt::AlignLeft }, { 25, 68, Qt::AlignLeft }, { 94, 14, Qt::AlignRight },
    { 109, 16, Qt::AlignRight }, { 126, 18, Qt::AlignRight }, { 145, 16, Qt::AlignRight }, { 162, 13, Qt::AlignRight },
    { 176, 13, Qt::AlignRight } };

// Reads the setting for the document's own branch, so the heading shows the company data of the
// branch that bought, whichever branch the session is on.
QString config(const DadosEspelho& d, const char* chave)
{
    return Le_Config_Filial_Silencioso(
        QStringLiteral("TXT"), QString::fromLatin1(chave), QString::number(d.filial), false)
        .trimmed();
}

} // namespace

// Extra height of the payables region beyond its base, which already holds five: 5 rows give 0, 6
// give 4 and 8 give 2 x 7 + 4 = 18.
qreal Crescimento_Regiao_Duplicatas(int quantidade)
{
    return quantidade >= 6 ? (quantidade - 6) * kLinhaDuplicata + 4 : 0;
}

// Builds the report description without drawing. The closures capture by value, so they hold their
// own copies of what they print and stay valid after d is gone.
RelatorioBandas Relatorio_Espelho_Compra(const DadosEspelho& d)
{
    RelatorioBandas r;
    r.margens = QRectF(6.35, 6.35, 6.35, 6.35);
    r.titulo = d.ordem ? QStringLiteral("Ordem de Compra Nr. %1").arg(d.chave)
                       : QStringLiteral("Espelho de Compra Nr. %1 NF: %2").arg(d.chave).arg(d.numeroNF);
    const qreal largura = r.larguraUtil();
    const QString fantasia = config(d, "EMPRESA-NOME_FANTASIA");
    const QStringList empresa { config(d, "EMPRESA-NOME"), fantasia, config(d, "EMPRESA-CGC"),
        config(d, "EMPRESA-ENDERECO") + QStringLiteral(", ") + config(d, "EMPRESA-NUMERO") + QStringLiteral(", ")
            + config(d, "EMPRESA-COMPLEMENTO"),
        config(d, "EMPRESA-CEP") + QStringLiteral(", ") + config(d, "EMPRESA-BAIRRO") + QStringLiteral(", ")
            + config(d, "EMPRESA-CIDADE") + QStringLiteral(" - ") + config(d, "EMPRESA-UF") };
    // The logo is chosen by branch number, as in Logo_Pedido1.bmp for branch 1. The system folder
    // is joined as it is, so it has to end with a separator.
    const QString logo = sessao().sPastaSistema + QStringLiteral("Dados/Logo_Pedido") + QString::number(d.filial)
        + QStringLiteral(".bmp");
    const QString titulo = r.titulo;
    const DadosEspelho dados = d;
    r.bandaTitulo = [=] {
        Banda b;
        // Holds the seven fields below, which start at 30 and take 4.5 each, ending at 61.5. One
        // more field needs a taller band.
        b.altura = 62;
        qreal x = 0;
        // With a logo the heading texts start at 32, clear of its width of 30; without the file
        // they use the full width.
        if (QFile::exists(logo)) {
            b.imagem(QRectF(0, 0, 30, 24), QImage(logo));
            x = 32;
        }
        b.texto(QRectF(x, 0, largura - x, 7), titulo, fonte(13, true), Qt::AlignCenter);
        // Five lines of company data in steps of 4, from 8 to 28, ending above the fields at 30.
        // Only the first, the company name, is bold.
        for (int i = 0; i < empresa.size(); ++i)
            b.texto(QRectF(x, 8 + i * 4, largura - x, 4), empresa[i], fonte(8, i == 0));
        const std::pair<const char*, QString> campos[]
            = { { "Filial.......:",
                    Completa_Zeros_Esquerda(QString::number(dados.filial), 3) + QStringLiteral(" - ") + fantasia },
                  { "Fornecedor...:", dados.fornecedor }, { "CNPJ.........:", dados.cnpj },
                  { "Email.......:", dados.email },
                  { "Data Emissão:", dados.data.toString(QStringLiteral("dd/MM/yyyy")) },
                  { "OBS..........:", dados.obs }, { "Funcionário.:", dados.funcionario } };
        for (int i = 0; i < 7; ++i) {
            b.texto(QRectF(0, 30 + i * 4.5, 28, 4.5), QString::fromUtf8(campos[i].first), fonte(8, true));
            b.texto(QRectF(29, 30 + i * 4.5, largura - 29, 4.5), campos[i].second, fonte(8));
        }
        return b;
    };
    r.cabecalhoColunas = [=] {
        Banda b;
        b.altura = 6;
        // Same order as kColunas and as the texts of the detail band. A new column has to be added
        // in all three places, and both loops of 8 raised.
        const char* titulos[]
            = { "Código ", "Descrição", "Compr.", "Vr. Unit.", "Vr. Total", "Pço Venda 1", "Est.Ant.", "Est.Atu." };
        for (int i = 0; i < 8; ++i)
            b.texto(QRectF(kColunas[i].x, 0, kColunas[i].largura, 5), QString::fromUtf8(titulos[i]), fonte(8, true),
                kColunas[i].alinhamento | Qt::AlignVCenter);
        b.linha(0, 5.5, largura, 5.5);
        return b;
    };
    // The detail closure indexes dados.linhas without a check, so the row count given here must be
    // that list's size.
    r.linhas = int(d.linhas.size());
    r.detalhe = [=](int i) {
        const LinhaEspelho& l = dados.linhas[i];
        Banda b;
        const QStringList textos { l.codigo, l.nome, quantidade(l.qtde), valor(l.valorUnitario), valor(l.valorTotal),
            valor(l.precoVenda1), quantidade(l.estoqueAnterior), quantidade(l.estoqueAtual) };
        // An order's description grows with its text; a purchase's stays on one line.
        b.altura = dados.ordem ? std::max<qreal>(4.5, Altura_Texto(l.nome, fonte(8), kColunas[1].largura)) : 4.5;
        // Only an order's description is drawn as a memo; the other cells are single texts placed
        // by their column's alignment.
        for (int c = 0; c < 8; ++c) {
            if (c == 1 && dados.ordem)
                b.memo(QRectF(kColunas[c].x, 0, kColunas[c].largura, 4.5), textos[c], fonte(8));
            else
                b.texto(QRectF(kColunas[c].x, 0, kColunas[c].largura, 4.5), textos[c], fonte(8),
                    kColunas[c].alinhamento | Qt::AlignVCenter);
        }
        return b;
    };
    // Closes the report with the totals on the left and the payables on the right. The band's
    // height follows the number of payables: up to five give 8 + 38 + 4 = 50, six give 54.
    r.sumario = [=] {
        Banda b;
        const qreal crescimento = Crescimento_Regiao_Duplicatas(int(dados.duplicatas.size()));
        const qreal regiao = kAlturaRegiaoBase + crescimento;
        b.altura = 8 + std::max<qreal>(regiao, 30) + 4;
        b.linha(0, 1, largura, 1);
        b.texto(QRectF(0, 2, 40, 5), QStringLiteral("Totais"), fonte(9, true));
        const std::pair<const char*, Decimal> esquerda[] = { { "BC ICMS.........:", dados.baseIcms },
            { "BC ICMS Subst...:", dados.baseIcmsSubst }, { "Vr Frete........:", dados.frete },
            { "Desconto........:", dados.desconto }, { "Valor do IPI....:", dados.ipi } };
        // One row more than the left column: the sixth is the document total, printed in bold by
        // the i == 5 test. Its rows end at 38, inside the shortest region.
        const std::pair<const char*, Decimal> direita[]
            = { { "Valor ICMS...:", dados.icms }, { "Vr ICMS Subst:", dados.icmsSubst },
                  { "Vr Seguro....:", dados.seguro }, { "Desp. Acess..:", dados.despesas },
                  { "Tot Produtos.:", dados.totalProdutos }, { "Total......:", dados.totalNF } };
        for (int i = 0; i < 5; ++i) {
            b.texto(QRectF(0, 8 + i * 5, 30, 5), QString::fromUtf8(esquerda[i].first), fonte(8));
            b.texto(
                QRectF(30, 8 + i * 5, 22, 5), valor(esquerda[i].second), fonte(8), Qt::AlignRight | Qt::AlignVCenter);
        }
        for (int i = 0; i < 6; ++i) {
            b.texto(QRectF(56, 8 + i * 5, 26, 5), QString::fromUtf8(direita[i].first), fonte(8, i == 5));
            b.texto(QRectF(82, 8 + i * 5, 22, 5), valor(direita[i].second), fonte(8, i == 5),
                Qt::AlignRight | Qt::AlignVCenter);
        }
        // The payables region, with the lines beside it as tall as it is.
        const qreal x = 110;
        // The side rules start with the region and run 1.55 past it, just short of the closing
        // rule at 2 past it.
        b.linha(x - 2, 8, x - 2, 8 + regiao + 1.55);
        b.linha(largura, 8, largura, 8 + regiao + 1.55);
        b.texto(QRectF(x, 8, 30, 5), QStringLiteral("Duplicata"), fonte(8, true));
        b.texto(QRectF(x + 31, 8, 22, 5), QStringLiteral("Vencimento"), fonte(8, true));
        b.texto(QRectF(x + 54, 8, 24, 5), QStringLiteral("Valor"), fonte(8, true), Qt::AlignRight | Qt::AlignVCenter);
        for (int i = 0; i < dados.duplicatas.size(); ++i) {
            const DuplicataEspelho& p = dados.duplicatas[i];
            // Rows step by 7 x 0.8 = 5.6, less than the 7 the region grows for a further row, so
            // the text stays inside the rules. With six payables the last row runs from 42 to 47
            // and the region ends at 50.
            const qreal y = 14 + i * kLinhaDuplicata * 0.8;
            b.texto(QRectF(x, y, 30, 5), p.numero, fonte(8));
            b.texto(QRectF(x + 31, y, 22, 5), p.vencimento.toString(QStringLiteral("dd/MM/yyyy")), fonte(8));
            b.texto(QRectF(x + 54, y, 24, 5), valor(p.valor), fonte(8), Qt::AlignRight | Qt::AlignVCenter);
        }
        // Only a purchase gets the rule that closes the region at the bottom; an order leaves it
        // open.
        if (!dados.ordem)
            b.linha(x - 2, 8 + regiao + 2, largura, 8 + regiao + 2);
        return b;
    };
    r.rodapePagina = [=](const ContextoPagina& p) {
        Banda b;
        b.altura = 6;
        b.linha(0, 0.5, largura, 0.5);
        b.texto(QRectF(0, 1, largura, 4), QStringLiteral("Página %1 de %2").arg(p.pagina).arg(p.totalPaginas), fonte(7),
            Qt::AlignRight | Qt::AlignVCenter);
        return b;
    };
    return r;
}

// The static initialiser registers the two layouts on the first call and later calls do nothing,
// so this may be called before each print.
void Registra_Layouts_Espelho()
{
    static const bool registrados = [] {
        relatorios::Registra_Layout_Documento(QStringLiteral("Espelho_De_Compras"), &Relatorio_Espelho_Compra);
        relatorios::Registra_Layout_Documento(QStringLiteral("Espelho_Ordem_De_Compras"), &Relatorio_Espelho_Compra);
        return true;
    }();
    (void)registrados;
}

// The name returned is found in the catalogue only after Registra_Layouts_Espelho has run.
QString Layout_Espelho(const DadosEspelho& dados)
{
    return dados.ordem ? QStringLiteral("Espelho_Ordem_De_Compras") : QStringLiteral("Espelho_De_Compras");
}

} // namespace pellurix::compras
