/*
 * Composes the cheque ledger as fixed-width text, one printed row at a time, into a
 * RelatorioTexto. FichaTexto holds that report and its print position: linha prints at the current
 * row and moves down one, and quebra starts a new page when the check asks for it.
 * Compoe_Ficha_Razao_Texto prints the header, the opening balance box, the days, the totals and
 * the closing balance, in that order. The footer has to be printed before the report is closed and
 * returned.
 */
#include "reports/bank/FichaRazaoTexto.h"

#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

namespace pellurix::relatorios {
namespace {

constexpr int kLinhasPagina = 66;
// Every table row fills this width: 8 for the date, 1 space, 23 for the first amount, 1 space and
// 23 for the second make 56.
constexpr int kLargura = 56;
const QString kTitulo = QStringLiteral("F. RAZAO CHQ PRE-DATADOS");
const QString kDivisaoColunas = QStringLiteral("======== ======================= =======================");

class FichaTexto {
public:
    FichaTexto(const CabecalhoFichaTexto& c)
        : m_c(c)
    {
        Configura_RDprint(r, kLinhasPagina, 9999, 80, TamanhoPadrao::S10cpp);
    }

    void linha(const QString& texto, const QString& estilo = QStringLiteral("NEGRITO"))
    {
        Imp_RDprint(r, QStringLiteral("TXT"), false, estilo, QStringLiteral("NORMAL"), r.iLinhaRelatorio,
            r.iColunaRelatorio, texto, {}, 999);
        ++r.iLinhaRelatorio;
    }
    void cabecalho()
    {
        Imprime_Cabecalho_RDprint(kLargura, kTitulo, m_c.filial,
            { Alinha_Esquerda(QStringLiteral("Período de ") + m_c.dataInicial.trimmed() + QStringLiteral(" a ")
                      + m_c.dataFinal.trimmed(),
                kLargura) },
            r);
    }
    void cabecalhoColunas()
    {
        linha(kDivisaoColunas);
        linha(QStringLiteral("| Data | |       Entradas      | |     Recebimentos    |"));
        linha(kDivisaoColunas);
    }
    // Called after a row is printed. The row counter goes back to 1 before the headings, because
    // they print from the current position.
    void quebra()
    {
        if (Verifica_Quebra_Pagina_RDprint(r, kLinhasPagina, kLargura, 0, 0)) {
            r.iLinhaRelatorio = 1;
            cabecalho();
            cabecalhoColunas();
        }
    }

    RelatorioTexto r;

private:
    const CabecalhoFichaTexto& m_c;
};

QString valor23(const Decimal& v)
{
    return Alinha_Direita(formatarComMascara(v, QStringLiteral("###################0.00")), 23);
}

} // namespace

RelatorioTexto Compoe_Ficha_Razao_Texto(const FichaRazao& ficha, const CabecalhoFichaTexto& c)
{
    FichaTexto t(c);
    t.cabecalho();
    const QString caixa = QLatin1Char('+') + QString(kLargura - 2, QLatin1Char('=')) + QLatin1Char('+');
    t.linha(caixa);
    // 17 characters of caption, 38 of padded amount and the closing bar make 56, so the bar lines
    // up with the box's corner.
    t.linha(QStringLiteral("|SALDO ANTERIOR: ")
        + Alinha_Esquerda(Alinha_Direita(formatarComMascara(ficha.saldoAnterior, QStringLiteral("######0.00")), 10), 38)
        + QLatin1Char('|'));
    t.linha(caixa);
    ++t.r.iLinhaRelatorio;
    t.cabecalhoColunas();
    const QString estilo = c.separadorLinhas ? QStringLiteral("SUBLINHADO") : QStringLiteral("NORMAL");
    for (const DiaFichaRazao& d : ficha.dias) {
        t.linha(d.data.toString(QStringLiteral("dd/MM/yy")) + QLatin1Char(' ') + valor23(d.entradas)
                + QLatin1Char(' ') + valor23(d.recebimentos),
            estilo);
        t.quebra();
    }
    t.linha(kDivisaoColunas);
    t.quebra();
    // The caption is padded to 9 characters, the date plus its space, so the totals fall under
    // their columns.
    t.linha(QStringLiteral("TOTAIS   ") + valor23(ficha.totalEntradas) + QLatin1Char(' ')
        + valor23(ficha.totalRecebimentos));
    t.quebra();
    ++t.r.iLinhaRelatorio;
    t.linha(QStringLiteral("SALDO DE ENTRADAS ATE (") + c.final.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(") >>> ") + formatarComMascara(ficha.saldoAte(), QStringLiteral(",##0.00")));
    t.linha(QStringLiteral("(SALDO FINAL = SALDO ANTERIOR + (ENTRADAS - RECEB.))"));
    Imprime_Rodape_RDprint(t.r, kLinhasPagina, kLargura, 0, 0);
    t.r.fechar();
    return t.r;
}

} // namespace pellurix::relatorios
