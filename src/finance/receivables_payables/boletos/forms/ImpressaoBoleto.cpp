/*
 * Draws bank slips as a report with one page per slip: the payer's receipt on top, a dotted cut
 * line, then the compensation part with the bar code. Relatorio_Boletos returns a report whose
 * detail function fills a band by calling the two drawing routines in turn. Positions are
 * millimetres within the band, and each routine moves its own y down row by row. The values come
 * as text ready to print, so the layout here is fixed and does not adapt to their length.
 */
#include "finance/receivables_payables/boletos/forms/ImpressaoBoleto.h"

#include "shared/impressao/CodigoBarras.h"

namespace pellurix {

namespace {
// The box widths in a full row must add up to this, as in the receipt's 110 + 50 + 30, or the
// right edge no longer lines up.
constexpr qreal kLargura = 190;
constexpr qreal kLinha = 9; // height of a field box
// Boxes to the left of this column have to add up to 140, such as 28 + 37 + 20 + 15 + 40; the
// column itself gets the remaining 50.
constexpr qreal kColunaDireita = 140; // the right column of the compensation part

QFont fonte(int pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"), pontos);
    f.setBold(negrito);
    return f;
}

// A field box: its caption small at the top, its value below.
void campo(Banda& b, qreal x, qreal y, qreal largura, const QString& rotulo, const QString& valor,
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter, qreal altura = kLinha)
{
    // The caption hangs from the top edge and the value from the bottom one: in a 9 mm box they
    // take 0.3 to 3.3 and 3.5 to 8.5, so a much lower box would make them overlap.
    b.retangulo(QRectF(x, y, largura, altura), 0.2);
    b.texto(QRectF(x + 1, y + 0.3, largura - 2, 3), rotulo, fonte(5));
    b.texto(QRectF(x + 1, y + altura - 5.5, largura - 2, 5), valor, fonte(8, true), alinhamento);
}

// The bank's name, its code with digit in a box, and the typed line.
void cabecalhoBanco(Banda& b, qreal y, const DadosImpressaoBoleto& d, const QString& direita)
{
    // The heading is 8 mm high; both callers move down 10, which leaves 2 mm before the first row
    // of boxes.
    b.texto(QRectF(0, y, 46, 8), d.nomeBanco, fonte(10, true));
    b.linha(47, y, 47, y + 8, 0.5);
    b.texto(QRectF(47, y, 20, 8), d.bancoComDigito, fonte(13, true), Qt::AlignCenter);
    b.linha(67, y, 67, y + 8, 0.5);
    b.texto(QRectF(68, y, kLargura - 68, 8), direita, fonte(10, true), Qt::AlignRight | Qt::AlignVCenter);
    b.linha(0, y + 8, kLargura, y + 8, 0.5);
}

void recibo(Banda& b, const DadosImpressaoBoleto& d)
{
    cabecalhoBanco(b, 0, d, QStringLiteral("Recibo do Pagador"));
    // Three rows starting at 10 end at 37. The cut line and its caption sit at fixed heights (52
    // and 48), so added rows would run into them instead of pushing them down.
    qreal y = 10;
    campo(b, 0, y, 110, QStringLiteral("Beneficiário"), d.beneficiario);
    campo(b, 110, y, 50, QStringLiteral("Agência/Código do Beneficiário"), d.agenciaCodigo);
    campo(b, 160, y, 30, QStringLiteral("Vencimento"), d.vencimento, Qt::AlignRight | Qt::AlignVCenter);
    y += kLinha;
    campo(b, 0, y, 45, QStringLiteral("Número do documento"), d.numeroDocumento);
    campo(b, 45, y, 45, QStringLiteral("CPF/CNPJ do Beneficiário"), d.documentoBeneficiario);
    campo(b, 90, y, 20, QStringLiteral("Espécie"), d.moeda);
    campo(b, 110, y, 50, QStringLiteral("Nosso número"), d.nossoNumero, Qt::AlignRight | Qt::AlignVCenter);
    campo(b, 160, y, 30, QStringLiteral("(=) Valor do documento"), d.valor, Qt::AlignRight | Qt::AlignVCenter);
    y += kLinha;
    campo(b, 0, y, kLargura, QStringLiteral("Pagador"), d.pagador + QStringLiteral("  ") + d.documentoPagador);
    y += kLinha;
    b.texto(QRectF(110, y + 0.5, 80, 4), QStringLiteral("Autenticação mecânica"), fonte(6),
        Qt::AlignRight | Qt::AlignVCenter);
    // The cut line between the payer's receipt and the part the bank keeps.
    for (qreal x = 0; x < kLargura; x += 3)
        b.linha(x, 52, std::min(x + 1.5, kLargura), 52, 0.2);
    b.texto(QRectF(120, 48, 70, 3.5), QStringLiteral("Corte na linha pontilhada"), fonte(5),
        Qt::AlignRight | Qt::AlignVCenter);
}

void compensacao(Banda& b, const DadosImpressaoBoleto& d)
{
    // Starts 4 mm below the cut line. From here the boxes begin at 66, the instructions at 102 and
    // the payer at 147, and the bar code fills 170 to 183, well inside the band's 277.
    qreal y = 56;
    cabecalhoBanco(b, y, d, d.linhaDigitavel);
    y += 10;
    const qreal direita = kLargura - kColunaDireita;
    const Qt::Alignment aDireita = Qt::AlignRight | Qt::AlignVCenter;
    campo(b, 0, y, kColunaDireita, QStringLiteral("Local de pagamento"), d.localPagamento);
    campo(b, kColunaDireita, y, direita, QStringLiteral("Vencimento"), d.vencimento, aDireita);
    y += kLinha;
    campo(b, 0, y, kColunaDireita, QStringLiteral("Beneficiário"),
        d.beneficiario + QStringLiteral(" - CNPJ/CPF: ") + d.documentoBeneficiario);
    campo(b, kColunaDireita, y, direita, QStringLiteral("Agência/Código do Beneficiário"), d.agenciaCodigo, aDireita);
    y += kLinha;
    campo(b, 0, y, 28, QStringLiteral("Data do documento"), d.dataDocumento);
    campo(b, 28, y, 37, QStringLiteral("Número do documento"), d.numeroDocumento);
    campo(b, 65, y, 20, QStringLiteral("Espécie doc."), d.especieDoc);
    campo(b, 85, y, 15, QStringLiteral("Aceite"), d.aceite);
    campo(b, 100, y, 40, QStringLiteral("Data processamento"), d.dataProcessamento);
    campo(b, kColunaDireita, y, direita, QStringLiteral("Nosso número"), d.nossoNumero, aDireita);
    y += kLinha;
    campo(b, 0, y, 28, QStringLiteral("Uso do banco"), d.usoBanco);
    campo(b, 28, y, 22, QStringLiteral("Carteira"), d.carteira);
    campo(b, 50, y, 15, QStringLiteral("Espécie"), d.moeda);
    // This box and the next print only their captions, as their value is an empty text.
    campo(b, 65, y, 35, QStringLiteral("Quantidade"), QString());
    campo(b, 100, y, 40, QStringLiteral("Valor"), QString());
    campo(b, kColunaDireita, y, direita, QStringLiteral("(=) Valor do documento"), d.valor, aDireita);
    y += kLinha;
    // Five rows high to match the five boxes of the right column; another entry in caixas needs
    // this factor raised too.
    const qreal alturaInstrucoes = 5 * kLinha;
    b.retangulo(QRectF(0, y, kColunaDireita, alturaInstrucoes), 0.2);
    b.texto(QRectF(1, y + 0.3, kColunaDireita - 2, 3),
        QStringLiteral("Instruções (texto de responsabilidade do beneficiário)"), fonte(5));
    // Lines are 4 mm apart and their number is not limited here: ten end at 44 of the 45 mm, an
    // eleventh would cross into the payer's box.
    for (int i = 0; i < d.instrucoes.size(); ++i)
        b.texto(QRectF(1, y + 4 + i * 4, kColunaDireita - 2, 4), d.instrucoes.at(i), fonte(7));
    const QStringList caixas { QStringLiteral("(-) Desconto/Abatimento"), QStringLiteral("(-) Outras deduções"),
        QStringLiteral("(+) Mora/Multa"), QStringLiteral("(+) Outros acréscimos"),
        QStringLiteral("(=) Valor cobrado") };
    for (int i = 0; i < caixas.size(); ++i)
        campo(b, kColunaDireita, y + i * kLinha, direita, caixas.at(i), QString());
    y += alturaInstrucoes;
    // Holds the caption and three text lines, the last ending at 17.
    const qreal alturaPagador = 18;
    b.retangulo(QRectF(0, y, kLargura, alturaPagador), 0.2);
    b.texto(QRectF(1, y + 0.3, 30, 3), QStringLiteral("Pagador"), fonte(5));
    b.texto(QRectF(1, y + 3.5, kLargura - 2, 4.5), d.pagador + QStringLiteral(" - CPF/CNPJ: ") + d.documentoPagador,
        fonte(8, true));
    b.texto(QRectF(1, y + 8, kLargura - 2, 4.5), d.endereco, fonte(8));
    b.texto(QRectF(1, y + 12.5, kLargura - 2, 4.5), d.enderecoLinha2, fonte(8));
    y += alturaPagador;
    // Ends at 4.5 mm, just above the bar code that starts at 5, because the two overlap slightly
    // in width.
    b.texto(QRectF(100, y + 0.5, 90, 4), QStringLiteral("Autenticação mecânica - Ficha de Compensação"), fonte(6),
        Qt::AlignRight | Qt::AlignVCenter);
    // The bar code at its standard size: 103 mm by 13 mm.
    b.codigoBarras(QRectF(0, y + 5, 103, 13), Barras_ITF(d.codigoBarras));
}
} // namespace

RelatorioBandas Relatorio_Boletos(const QList<DadosImpressaoBoleto>& boletos)
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Boleto");
    // The row count equals the list size, which keeps the index used in the detail function within
    // range.
    r.linhas = int(boletos.size());
    // The list is captured by value because the function runs after this one has returned, when
    // the caller's list may be gone; a reference would dangle.
    r.detalhe = [boletos](int linha) {
        Banda b;
        // One slip per page.
        b.altura = 277;
        const DadosImpressaoBoleto& d = boletos.at(linha);
        recibo(b, d);
        compensacao(b, d);
        return b;
    };
    return r;
}

} // namespace pellurix
