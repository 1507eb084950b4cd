/*
 * Lays the balance out as fixed-width text by moving one cursor, r.iLinhaRelatorio, down the page
 * and printing at it. The cursor holds the last line used, so a body line first advances it
 * through VerificaSaltoDePagina, which also turns the page and repeats the header.
 * Compoe_Balancete_Texto prints the sections in order while the row loop adds up their values, so
 * the totals at the end come from the printed rows and not from the balance's own total fields.
 */
#include "reports/management/BalanceteTexto.h"

#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Acentos.h"

namespace pellurix::relatorios {
namespace {

constexpr int kColunaValorLinha = 70;
constexpr int kColunaValorTotal = 30;
// One less than kColunaValorLinha, so the points run right up to the value column without entering
// it.
constexpr int kLarguraRotulo = 69;
const QString kMascaraBalancete = QStringLiteral("###,##0.00");

class BalanceteTexto {
public:
    BalanceteTexto() { Configura_RDprint(r, kLinhasPaginaBalancete, 9999, 80, TamanhoPadrao::S10cpp); }

    // The page header: the title on line 1; the first line of the body is line 4 on page 1, 5 on later pages.
    void Cabecalho()
    {
        r.iLinhaRelatorio = 1;
        ++r.iPaginaRelatorio;
        texto(1, QStringLiteral("*** Balancete Gerencial Sintetico ***"), true, 24);
        // Leaves the cursor one line above the body, since rows advance before they print: 1 + 2 =
        // 3 on page 1, and the first row goes to 4.
        r.iLinhaRelatorio += r.iPaginaRelatorio > 1 ? 3 : 2;
    }

    // Moves down; a line that would fall past the page's last line goes first to a new page, under its header.
    void VerificaSaltoDePagina(int linhas)
    {
        if (r.iLinhaRelatorio + linhas > kLinhasPaginaBalancete) {
            r.novaPagina();
            Cabecalho();
            ++r.iLinhaRelatorio;
            return;
        }
        r.iLinhaRelatorio += linhas;
    }

    void texto(int linha, const QString& conteudo, bool negrito, int coluna = 1)
    {
        Imp_RDprint(r, QStringLiteral("TXT"), false, negrito ? QStringLiteral("NEGRITO") : QStringLiteral("NORMAL"),
            QStringLiteral("NORMAL"), linha, coluna, Retira_Acentos(conteudo), {}, 999);
    }
    void valor(const Decimal& v, bool negrito, int coluna)
    {
        Imp_RDprint(r, QStringLiteral("NUM"), false, negrito ? QStringLiteral("NEGRITO") : QStringLiteral("NORMAL"),
            QStringLiteral("NORMAL"), r.iLinhaRelatorio, coluna, formatarComMascara(v, QStringLiteral(",0.00")),
            kMascaraBalancete, 999);
    }

    // One line a row: prefix, name (and account) led by points to the value column.
    void linhas(const LinhasRelatorio& l, const QString& prefixo, const QString& colunaValor, bool comConta,
        Decimal& soma)
    {
        // Adds to soma without clearing it, so several sections can run into the same sum.
        for (int i = 0; i < l.quantidade(); ++i) {
            QString rotulo = prefixo + l.texto(i, QStringLiteral("NOME"));
            if (comConta)
                rotulo += QStringLiteral(" (") + l.texto(i, QStringLiteral("CONTA")) + QLatin1Char(')');
            // Padded first and cut afterwards, so every label is exactly 69 characters; a long
            // name loses its end, the account included.
            rotulo = (rotulo + QString(kLarguraRotulo, QLatin1Char('.'))).left(kLarguraRotulo);
            VerificaSaltoDePagina(1);
            texto(r.iLinhaRelatorio, rotulo, false);
            const Decimal v = l.decimal(i, colunaValor);
            valor(v, false, kColunaValorLinha);
            soma += v;
        }
    }

    void total(int avanco, const QString& rotulo, const Decimal& v)
    {
        VerificaSaltoDePagina(avanco);
        texto(r.iLinhaRelatorio, rotulo, true);
        valor(v, true, kColunaValorTotal);
    }

    RelatorioTexto r;
};

} // namespace

RelatorioTexto Compoe_Balancete_Texto(const BalanceteGerencial& b)
{
    BalanceteTexto t;
    t.r.titulo = QStringLiteral("Balancete Gerencial Sintetico");
    // Cabecalho increments the page number before using it, so it has to start from 0 for the
    // first page to be 1.
    t.r.iPaginaRelatorio = 0;
    t.Cabecalho();
    Decimal receitas;
    Decimal receitaVendas;
    Decimal despesas;
    // Summed apart because it is also printed as a total of its own; receitas then takes it over
    // and goes on growing with the cash and bank revenues.
    t.linhas(b.grupoProdutos, QStringLiteral("Receita Venda   : "), QStringLiteral("LUCRO"), false, receitaVendas);
    receitas += receitaVendas;
    Decimal vendas;
    for (int i = 0; i < b.grupoProdutos.quantidade(); ++i)
        vendas += b.grupoProdutos.decimal(i, QStringLiteral("VENDAS"));
    const QString total = QStringLiteral("TOTAL");
    t.linhas(b.receitasCaixa, QStringLiteral("Outras Receitas : "), total, true, receitas);
    t.linhas(b.receitasBanco, QStringLiteral("Receita via Banc: "), total, true, receitas);
    // Moves the cursor without printing, which leaves a blank line between revenues and expenses.
    t.VerificaSaltoDePagina(1);
    t.linhas(b.despesasCaixa, QStringLiteral("Despesa Caixa   : "), total, true, despesas);
    t.linhas(b.despesasBanco, QStringLiteral("Despesa via Ban : "), total, true, despesas);
    t.linhas(b.duplicatasPagas, QStringLiteral("Despesa via Dupl: "), total, true, despesas);

    t.total(2, QStringLiteral("*** Total Vendas..."), vendas);
    t.total(1, QStringLiteral("*** Total Receita vendas ..."), receitaVendas);
    t.total(1, QStringLiteral("*** Total Geral Receitas ..."), receitas);
    t.total(1, QStringLiteral("*** Total Geral Despesas..."), despesas);
    t.VerificaSaltoDePagina(1);
    t.texto(t.r.iLinhaRelatorio, QStringLiteral("---------------------------------------"), true);
    t.total(1, QStringLiteral("Resultado (Receitas-Despesas)"), receitas - despesas);
    t.r.fechar();
    return t.r;
}

} // namespace pellurix::relatorios
