/*
 * Turns a declarative listing model and a set of rows into a banded report. Monta_Listagem
 * computes the fixed texts and the width at once, then stores closures that build the page header,
 * column headings, details, groups and summary on demand. A model with a ficha prints each row as
 * a block of labelled fields; otherwise rows print as table columns. The functions after it make
 * the column definitions and value readers that a model is composed of, and Registra_Listagem puts
 * the finished model in the layout catalogue.
 */
#include "reports/frame/forms/ModeloListagem.h"

#include "platform/Relogio.h"
#include "shared/numeros/FormatoNumero.h"

namespace pellurix::relatorios {
namespace {

constexpr qreal kLinha = 4.5;

QFont fonte(qreal pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// Starts from one text line and grows to the tallest memo column. The font and the width less 1
// must match those bandaDasColunas draws with, or wrapped text would not fit the measured height.
// A memo measuring 12 gives a row of 12.5.
qreal alturaDaLinha(const QList<ColunaListagem>& colunas, const LinhasRelatorio& linhas, int linha)
{
    qreal altura = kLinha;
    for (const ColunaListagem& c : colunas)
        if (c.memo)
            altura = qMax(altura, Altura_Texto(c.valor(linhas, linha), fonte(8), c.largura - 1) + 0.5);
    return altura;
}

// Serves both headings and detail rows. Columns are laid side by side, each drawn 1 narrower than
// its width to leave a gap: widths 20 and 50 put the second column at 20 and a third at 70.
Banda bandaDasColunas(const ModeloListagem& m, const std::function<QString(const ColunaListagem&)>& texto, bool negrito,
    qreal altura, qreal largura, bool sublinhado, const std::function<QColor(const ColunaListagem&)>& cor = {})
{
    Banda b;
    b.altura = altura;
    qreal x = 0;
    for (const ColunaListagem& c : m.colunas) {
        const QRectF area(x, 0, c.largura - 1, altura);
        // Bold is used for headings, whose height comes from their own line breaks, so a memo
        // column's heading is drawn as plain text.
        if (c.memo && !negrito)
            b.memo(area, texto(c), fonte(8), c.alinhamento);
        else
            b.texto(area, texto(c), fonte(8, negrito), c.alinhamento);
        // The colour goes to the element just added, so this must stay directly after the text or
        // memo call.
        if (cor)
            b.ultimo().cor = cor(c);
        x += c.largura;
    }
    if (sublinhado)
        b.linha(0, altura - 0.3, largura, altura - 0.3);
    return b;
}

Banda bandaDaFicha(const ModeloListagem& m, const LinhasRelatorio& linhas, int linha, qreal largura)
{
    Banda b;
    qreal y = 0;
    for (const QList<CampoFicha>& campos : m.ficha) {
        qreal x = 0;
        for (const CampoFicha& c : campos) {
            // The label takes its measured width and the value gets the rest of the field, but no
            // less than 5. In a field of 40, a label of 12 leaves 40 - 12 - 1 = 27.
            const qreal rotulo = Largura_Texto(c.rotulo, fonte(8, true)) + 1.5;
            b.texto(QRectF(x, y, rotulo, kLinha), c.rotulo, fonte(8, true));
            b.texto(QRectF(x + rotulo, y, qMax<qreal>(c.largura - rotulo - 1, 5), kLinha), c.valor(linhas, linha),
                fonte(8));
            x += c.largura;
        }
        y += kLinha;
    }
    b.linha(0, y + 0.8, largura, y + 0.8, 0.1);
    // The height follows the number of field lines: three give y = 13.5, a rule at 14.3 and a band
    // of 15.1.
    b.altura = y + 1.6;
    return b;
}

// The column headings' band: one line more for each line break of the tallest heading.
qreal alturaDosTitulos(const QList<ColunaListagem>& colunas)
{
    qsizetype quebras = 0;
    for (const ColunaListagem& c : colunas)
        quebras = qMax(quebras, c.titulo.count(QLatin1Char('\n')));
    // A heading with two line breaks gives 5 + 2 * 3.5 = 12.
    return 5 + qreal(quebras) * 3.5;
}

// The totalled columns' sums over rows [primeira, ultima] under their columns, the caption at the left.
Banda bandaDeSomas(const ModeloListagem& m, const LinhasRelatorio& linhas, int primeira, int ultima,
    const QString& rotulo, qreal largura)
{
    Banda b;
    b.linha(0, 0.5, largura, 0.5, 0.3);
    qreal x = 0;
    for (const ColunaListagem& c : m.colunas) {
        if (c.soma) {
            Decimal total;
            // Both ends are included. With no rows the summary passes 0 and -1, so the loop is
            // skipped and the total keeps its initial value.
            for (int i = primeira; i <= ultima; ++i)
                total = total + c.soma(linhas, i);
            b.texto(QRectF(x, 1, c.largura - 1, kLinha), c.formataSoma ? c.formataSoma(total) : Formata_Dinheiro(total),
                fonte(8, true), c.alinhamento);
        }
        // Advances past columns without a sum too, which keeps each total under its own column.
        x += c.largura;
    }
    b.texto(QRectF(0, 1, largura / 2, kLinha), rotulo, fonte(8, true));
    b.altura = kLinha + 1;
    return b;
}

} // namespace

RelatorioBandas Monta_Listagem(const ModeloListagem& m, const DadosLayout& dados)
{
    // Stands in when no rows are given. It is static because the closures below keep a pointer to
    // it after this call returns.
    static const LinhasRelatorio nenhuma;
    const LinhasRelatorio& linhas = dados.linhas ? *dados.linhas : nenhuma;
    RelatorioBandas r;
    // The page size is set before larguraUtil is asked, as the bands are laid out to that width.
    if (m.paisagem)
        r.tamanhoPagina = QPageSize(QSizeF(297, 210), QPageSize::Millimeter);
    r.titulo = m.titulo;
    const qreal largura = r.larguraUtil();
    QStringList titulos;
    // Labels without text are dropped here, so they leave no blank line in the page header.
    for (const QString& nome : m.rotulos)
        if (!dados.rotulo(nome).isEmpty())
            titulos << dados.rotulo(nome);
    // Taken once, so the pages of one report carry the same time however late they are drawn.
    const QString emissao = plataforma::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    r.cabecalhoPagina = [=](const ContextoPagina& c) {
        Banda b;
        b.texto(QRectF(0, 0, largura - 45, 7), m.titulo, fonte(13, true));
        b.texto(QRectF(largura - 45, 0, 45, 4), emissao, fonte(7), Qt::AlignRight | Qt::AlignVCenter);
        b.texto(QRectF(largura - 45, 4, 45, 4), QStringLiteral("Página %1 de %2").arg(c.pagina).arg(c.totalPaginas),
            fonte(7), Qt::AlignRight | Qt::AlignVCenter);
        qreal y = 8;
        for (const QString& t : titulos) {
            b.texto(QRectF(0, y, largura, kLinha), t, fonte(9));
            y += kLinha;
        }
        b.linha(0, y + 1, largura, y + 1, 0.4);
        // The header grows with the title lines: two of them bring y to 8 + 9 = 17, the rule to 18
        // and the height to 19.5.
        b.altura = y + 2.5;
        return b;
    };
    // A footer is set only when the model names a label and that label has text.
    if (const QString rodape = dados.rotulo(m.rodape); !m.rodape.isEmpty() && !rodape.isEmpty())
        r.rodapePagina = [=](const ContextoPagina&) {
            Banda b;
            b.linha(0, 0.5, largura, 0.5, 0.2);
            b.texto(QRectF(0, 1, largura, kLinha), rodape, fonte(7), Qt::AlignHCenter | Qt::AlignVCenter);
            b.altura = kLinha + 1.5;
            return b;
        };
    // A ficha prints its labels inside each record, so column headings are left out.
    if (!m.colunas.isEmpty() && m.ficha.isEmpty())
        r.cabecalhoColunas = [=] {
            return bandaDasColunas(
                m, [](const ColunaListagem& c) { return c.titulo; }, true, alturaDosTitulos(m.colunas), largura, true);
        };
    r.linhas = linhas.quantidade();
    // The closures copy the model but only this pointer to the rows, which avoids duplicating the
    // listing. The rows must therefore outlive the returned report.
    const LinhasRelatorio* fonteLinhas = &linhas;
    r.detalhe = [=](int linha) {
        if (!m.ficha.isEmpty())
            return bandaDaFicha(m, *fonteLinhas, linha, largura);
        const auto cor
            = [&](const ColunaListagem& c) { return c.cor ? c.cor(*fonteLinhas, linha) : QColor(Qt::black); };
        return bandaDasColunas(
            m, [&](const ColunaListagem& c) { return c.valor(*fonteLinhas, linha); }, false,
            alturaDaLinha(m.colunas, *fonteLinhas, linha), largura, false, cor);
    };
    // Groups are runs of neighbouring rows with the same key, so the rows must arrive ordered by
    // it; a key that comes back later forms a separate group.
    if (m.chaveGrupo) {
        GrupoBandas g;
        g.chave = [=](int linha) { return m.chaveGrupo(*fonteLinhas, linha); };
        g.cabecalho = [=](int linha) {
            Banda b;
            b.altura = 6;
            // Without a title function the key itself is printed as the group's heading.
            b.texto(QRectF(0, 1, largura, 5),
                m.tituloGrupo ? m.tituloGrupo(*fonteLinhas, linha) : m.chaveGrupo(*fonteLinhas, linha), fonte(9, true));
            return b;
        };
        if (m.rodapeGrupo)
            g.rodape = [=](int ultima) {
                // The footer is given only the group's last row, so the first is found by walking
                // back while the key stays equal. For keys A, A, B, B, B and last row 4, it stops
                // at 2.
                int primeira = ultima;
                const QString chave = m.chaveGrupo(*fonteLinhas, ultima);
                while (primeira > 0 && m.chaveGrupo(*fonteLinhas, primeira - 1) == chave)
                    --primeira;
                Banda b = bandaDeSomas(m, *fonteLinhas, primeira, ultima, m.rodapeGrupo(*fonteLinhas, ultima), largura);
                b.altura += 1.5;
                return b;
            };
        g.manterJunto = m.manterGrupoJunto;
        r.grupos << g;
    }
    r.sumario = [=] {
        Banda b;
        qreal y = 1;
        bool temSoma = false;
        for (const ColunaListagem& c : m.colunas)
            temSoma = temSoma || static_cast<bool>(c.soma);
        if (temSoma) {
            const Banda somas = bandaDeSomas(m, *fonteLinhas, 0, fonteLinhas->quantidade() - 1, m.rotuloTotais, largura);
            // The sums' elements are copied into this band with their positions unchanged, so the
            // count below them must start lower.
            for (const ElementoBanda& e : somas.elementos)
                b.elementos << e;
            y += kLinha;
        }
        if (m.contaRegistros) {
            b.texto(QRectF(0, y + 1, largura, kLinha),
                m.rotuloRegistros + QString::number(fonteLinhas->quantidade()), fonte(8, true));
            y += kLinha + 1;
        }
        // With both totals and count, y goes 1, 5.5, 11 and the band is 12 high; with neither it
        // is 2.
        b.altura = y + 1;
        return b;
    };
    return r;
}

ValorDaLinha campo(const QString& coluna)
{
    // The column name is captured by value, since the reader is stored in a model and outlives
    // this call.
    return [coluna](const LinhasRelatorio& l, int linha) { return l.texto(linha, coluna); };
}

ValorDaLinha campoComZeros(const QString& coluna, int largura)
{
    return [coluna, largura](const LinhasRelatorio& l, int linha) {
        const QString texto = l.texto(linha, coluna);
        // An empty value stays empty instead of becoming a row of zeros. With width 6, "42" gives
        // "000042"; longer text is not cut.
        return texto.isEmpty() ? texto : texto.rightJustified(largura, QLatin1Char('0'));
    };
}

QString Formata_Dinheiro(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}

ValorDaLinha campoDinheiro(const QString& coluna)
{
    return [coluna](const LinhasRelatorio& l, int linha) {
        // decimal reads null as 0, so null is tested first to print a blank instead of a zero
        // amount.
        return l.valor(linha, coluna).isNull() ? QString() : Formata_Dinheiro(l.decimal(linha, coluna));
    };
}

std::function<Decimal(const LinhasRelatorio&, int)> somaDe(const QString& coluna)
{
    return [coluna](const LinhasRelatorio& l, int linha) { return l.decimal(linha, coluna); };
}

ValorDaLinha campoTraduzido(const QString& coluna, QString (*regra)(const QString&))
{
    // The rule receives the displayed text without trailing blanks, and "" for null, so it must
    // handle an empty string.
    return [coluna, regra](const LinhasRelatorio& l, int linha) { return regra(l.texto(linha, coluna)); };
}

ColunaListagem colunaDoValor(const QString& titulo, qreal largura, ValorDaLinha valor, Qt::Alignment alinhamento)
{
    ColunaListagem c;
    c.titulo = titulo;
    c.largura = largura;
    c.valor = std::move(valor);
    c.alinhamento = alinhamento;
    return c;
}

ColunaListagem colunaDoCampo(const QString& titulo, qreal largura, const QString& coluna, Qt::Alignment alinhamento)
{
    return colunaDoValor(titulo, largura, campo(coluna), alinhamento);
}

ColunaListagem colunaDinheiro(const QString& titulo, qreal largura, const QString& coluna, bool totalizada)
{
    ColunaListagem c = colunaDoValor(titulo, largura, campoDinheiro(coluna), Qt::AlignRight | Qt::AlignVCenter);
    // The presence of soma is what marks a column as totalled. It adds the column's exact
    // decimals, not the formatted text.
    if (totalizada)
        c.soma = somaDe(coluna);
    return c;
}

void Registra_Listagem(const QString& nome, ModeloListagem modelo)
{
    // The model moves into the routine and lives as long as its catalogue entry; Monta_Listagem
    // copies it into each report's closures.
    Registra_Layout(nome, [modelo = std::move(modelo)](const DadosLayout& d) { return Monta_Listagem(modelo, d); });
}

} // namespace pellurix::relatorios
