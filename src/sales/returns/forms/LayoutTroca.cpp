/*
 * Lays out the printed receipt of a return as bands on a page 190 units wide. Pedido_Devolucao
 * fills a RelatorioBandas with closures for the title, the column headings, the detail rows and
 * the summary, and each data closure carries its own copy of the receipt data. The returned goods
 * run through the detail band, while the goods taken in exchange are drawn inside the summary with
 * the same helpers, so both tables share one column list. Registra_Layout_Devolucao puts the
 * builder in the report catalogue under kLayoutDevolucao and has to run before the layout is asked
 * for by that name.
 */
#include "sales/returns/forms/LayoutTroca.h"

#include "reports/frame/forms/CatalogoLayouts.h"
#include "shared/numeros/FormatoNumero.h"

#include <QImage>

namespace pellurix::trocas {
namespace {

QFont fonteTroca(qreal pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// Must stay above kColunasTroca, which copies it while the file's constants are initialised in
// order of definition.
const Qt::Alignment kDireitaTroca = Qt::AlignRight | Qt::AlignVCenter;

// "#,0.00;(#,0.00)"
QString valorTroca(const Decimal& v)
{
    // The mask formats the absolute value, so a negative amount is marked by the parentheses
    // alone: -12.50 prints as 12.50 in parentheses, without a minus sign.
    const QString t = formatarComMascara(v.abs(), QStringLiteral(",##0.00"));
    return v.negativo() ? QLatin1Char('(') + t + QLatin1Char(')') : t;
}

struct ColunaTroca {
    qreal x, largura;
    QString titulo;
    Qt::Alignment alinhamento;
};

// The order of these columns is the order of the values in linhaItem. The last column ends at 167
// + 23 = 190, the full width of the band, and a wider column must take its space from a neighbour.
const QList<ColunaTroca> kColunasTroca { { 0, 28, QStringLiteral("Código "), Qt::AlignLeft | Qt::AlignVCenter },
    { 29, 20, QStringLiteral("Qtde"), kDireitaTroca },
    { 52, 90, QStringLiteral("Descrição"), Qt::AlignLeft | Qt::AlignVCenter },
    { 143, 23, QStringLiteral("Vr. Unitário"), kDireitaTroca },
    { 167, 23, QStringLiteral("Vr. Total"), kDireitaTroca } };

// Title on 0 to 5, headings on 5.5 to 10 and the rule at 10.5, inside a height of 11. The summary
// adds that height to find where its first exchange row goes.
Banda titulosItens(const QString& titulo)
{
    Banda b;
    b.altura = 11;
    b.texto(QRectF(0, 0, 190, 5), titulo, fonteTroca(10, true), Qt::AlignCenter);
    for (const ColunaTroca& c : kColunasTroca)
        b.texto(QRectF(c.x, 5.5, c.largura, 4.5), c.titulo, fonteTroca(8, true), c.alinhamento);
    b.linha(0, 10.5, 190, 10.5);
    return b;
}

// One row of either table, 4.5 high; the summary steps by the same 4.5, so the two numbers have to
// change together.
Banda linhaItem(const ItemComprovanteTroca& i)
{
    Banda b;
    b.altura = 4.5;
    // Index k reads this list and kColunasTroca side by side: a column added there needs its value
    // here at the same position, or the loop reads past the end.
    const QStringList valores { i.codigo, formatarComMascara(i.qtde, QStringLiteral("0.0000")), i.produto,
        valorTroca(i.valorUnitario), valorTroca(i.valorTotal) };
    for (int k = 0; k < kColunasTroca.size(); ++k)
        b.texto(QRectF(kColunasTroca[k].x, 0, kColunasTroca[k].largura, 4.5), valores[k], fonteTroca(8),
            kColunasTroca[k].alinhamento);
    return b;
}

} // namespace

RelatorioBandas Pedido_Devolucao(const DadosComprovanteTroca& d)
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Troca %1").arg(d.chaveTroca);
    // The closures capture the data by value because they run after this function has returned,
    // when the caller's object may be gone.
    r.bandaTitulo = [d] {
        Banda b;
        // A missing path and a file that cannot be read both end as a null image. The company
        // lines then start at 0 instead of 45, which is the 40 of the logo plus a gap of 5.
        const QImage logo = d.logo.isEmpty() ? QImage() : QImage(d.logo);
        if (!logo.isNull())
            b.imagem(QRectF(0, 0, 40, 20), logo);
        const qreal x = logo.isNull() ? 0 : 45;
        const auto rotulo = [&d](const char* nome) { return d.empresa.value(QLatin1String(nome)); };
        b.texto(QRectF(x, 0, 190 - x, 6), rotulo("ppNomeEmpresa"), fonteTroca(12, true));
        b.texto(QRectF(x, 6, 190 - x, 4.5), rotulo("ppNomeEmpresa2"), fonteTroca(9));
        b.texto(QRectF(x, 10.5, 190 - x, 4.5), rotulo("ppNomeEmpresa3"), fonteTroca(9));
        b.texto(QRectF(x, 15, 190 - x, 4.5), rotulo("ppEndereco"), fonteTroca(8));
        b.texto(QRectF(x, 19.5, 190 - x, 4.5), rotulo("ppOBSabEndereco"), fonteTroca(8));
        b.texto(QRectF(0, 25, 190, 5), QStringLiteral("***  SEM EFEITO FISCAL  ***"), fonteTroca(10, true),
            Qt::AlignCenter);
        b.texto(QRectF(0, 31, 60, 5), QStringLiteral("Troca Nº: %1").arg(d.chaveTroca), fonteTroca(10, true));
        b.texto(QRectF(62, 31, 70, 5), QStringLiteral("Pedido Nº: ") + d.pedido, fonteTroca(10, true));
        b.texto(QRectF(134, 31, 56, 5), QStringLiteral("Data: ") + d.data.toString(QStringLiteral("dd/MM/yyyy")),
            fonteTroca(10), kDireitaTroca);
        // The client box covers 37 to 65 and the band ends at 67, which leaves 2 units before the
        // column headings.
        b.retangulo(QRectF(0, 37, 190, 28));
        b.texto(QRectF(2, 38, 186, 4.5), QStringLiteral("C l i e n t e"), fonteTroca(9, true));
        // The code is padded to six digits, so client 42 prints as 000042. It is filled in before
        // the name, so a percent marker inside a name is not taken for the place of the code.
        b.texto(QRectF(2, 43, 186, 4.5),
            QStringLiteral("Nome / Razão Social : %1 - %2")
                .arg(d.codigoCliente, 6, 10, QLatin1Char('0'))
                .arg(d.cliente),
            fonteTroca(8));
        b.texto(QRectF(2, 47.5, 120, 4.5), QStringLiteral("Endereço : ") + d.endereco, fonteTroca(8));
        b.texto(QRectF(124, 47.5, 64, 4.5), QStringLiteral("Bairro : ") + d.bairro, fonteTroca(8));
        b.texto(QRectF(2, 52, 120, 4.5), QStringLiteral("CPF / CNPJ : ") + d.cpfCnpj, fonteTroca(8));
        b.texto(QRectF(124, 52, 64, 4.5), QStringLiteral("Fone 1: ") + d.fone1, fonteTroca(8));
        b.texto(QRectF(2, 56.5, 120, 4.5),
            QStringLiteral("Cidade / UF : ") + d.cidade + QStringLiteral(" / ") + d.estado, fonteTroca(8));
        b.texto(QRectF(2, 61, 120, 4.5), QStringLiteral("Insc. Est. / Rg : ") + d.inscricao, fonteTroca(8));
        b.texto(QRectF(124, 61, 64, 4.5), QStringLiteral("Fone 2 : ") + d.fone2, fonteTroca(8));
        b.altura = 67;
        return b;
    };
    r.cabecalhoColunas = [] { return titulosItens(QStringLiteral("P r o d u t o s    D e v o l v i d o s")); };
    // The detail closure indexes the list without a check, so the row count must be the size of
    // that same list.
    r.linhas = int(d.devolvidos.size());
    r.detalhe = [d](int i) { return linhaItem(d.devolvidos[i]); };
    r.sumario = [d] {
        Banda b;
        b.linha(0, 1, 190, 1);
        b.texto(QRectF(100, 2, 66, 5), QStringLiteral("Total Devolvido:"), fonteTroca(9, true), kDireitaTroca);
        b.texto(QRectF(167, 2, 23, 5), valorTroca(d.devolvido), fonteTroca(9, true), kDireitaTroca);
        b.texto(QRectF(100, 7, 66, 5), QStringLiteral("Total Trocado:"), fonteTroca(9, true), kDireitaTroca);
        b.texto(QRectF(167, 7, 23, 5), valorTroca(d.trocado), fonteTroca(9, true), kDireitaTroca);
        // A credit is printed only when the return created one.
        if (d.haver > Decimal()) {
            b.texto(QRectF(100, 12, 66, 5), QStringLiteral("Crédito:"), fonteTroca(9, true), kDireitaTroca);
            b.texto(QRectF(167, 12, 23, 5), valorTroca(d.haver), fonteTroca(9, true), kDireitaTroca);
        }
        // Fixed start below the credit line, which ends at 17; the position is the same when no
        // credit is printed.
        qreal y = 19;
        if (!d.trocados.isEmpty()) {
            // The helpers place their elements from the top of a band of their own, so each
            // element is copied and moved down by y. With three items y goes from 19 to 30 after
            // the headings, to 43.5 after the rows and to 45.5 with the gap.
            const Banda titulos = titulosItens(QStringLiteral("P r o d u t o s    T r o c a d o s"));
            for (ElementoBanda e : titulos.elementos) {
                e.area.translate(0, y);
                b.elementos << e;
            }
            y += titulos.altura;
            for (const ItemComprovanteTroca& item : d.trocados) {
                for (ElementoBanda e : linhaItem(item).elementos) {
                    e.area.translate(0, y);
                    b.elementos << e;
                }
                y += 4.5;
            }
            y += 2;
        }
        if (!d.historico.trimmed().isEmpty()) {
            b.memo(QRectF(0, y, 190, 5), d.historico, fonteTroca(8));
            // The height has not been assigned in this closure yet, so the footer's position
            // relies on the band having grown with the text of the memo.
            y = b.altura + 1;
        }
        b.texto(QRectF(0, y, 190, 4.5), d.empresa.value(QStringLiteral("ppRodape1")), fonteTroca(8));
        // Keeps a height the band already reached and otherwise makes room for the footer: with
        // neither exchange nor history y is 19 and the height is at least 24.
        b.altura = std::max(b.altura, y + 5);
        return b;
    };
    return r;
}

void Registra_Layout_Devolucao()
{
    // The initialiser of a static local runs once, so the call made before each print registers
    // the layout the first time and does nothing later.
    static const bool registrado = [] {
        relatorios::Registra_Layout_Documento(kLayoutDevolucao, &Pedido_Devolucao);
        return true;
    }();
    (void)registrado;
}

} // namespace pellurix::trocas
