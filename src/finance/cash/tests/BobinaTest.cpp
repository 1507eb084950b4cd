/*
 * Checks the text lines of the register's closing slip, built from a list of cash lines and a
 * heading. Small builders make the input, one full day is compared with template files in summary
 * and in detail, and separate cases cover wrapping, a period of several days and an empty list. No
 * database is involved.
 */
#include "finance/cash/BobinaFechamento.h"
#include "finance/cash/tests/CaixaTeste.h"

#include <QFile>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// Descriptions go through fromUtf8 because they carry accents; the other texts are plain ASCII.
// Amounts left out become empty strings, not zeros.
LinhaCaixa linha(
    const char* tipo, const char* descricao, const char* entrada, const char* saida = "", const char* movimento = "")
{
    LinhaCaixa l;
    l.tipoMovimento = QString::fromLatin1(tipo);
    l.descricao = QString::fromUtf8(descricao);
    l.entrada = QString::fromLatin1(entrada);
    l.saida = QString::fromLatin1(saida);
    l.movimento = QString::fromLatin1(movimento);
    l.tipoLinha = QStringLiteral("SIMPLES");
    return l;
}

// The end defaults to the start, which makes a one-day slip. The issue time is fixed at 18:05 so
// that the output can match a stored template.
CabecalhoBobina cabecalho(bool detalhado, const QDate& fim = QDate(2024, 3, 7))
{
    return { QDate(2024, 3, 7), fim, QStringLiteral("01"), QStringLiteral("TÉCNICO"), detalhado,
        QStringLiteral("www.exemplo.com.br"), QDateTime(QDate(2024, 3, 7), QTime(18, 5)) };
}

// A day with entries, sales (summary or documents), receipts, payments and exits.
QList<LinhaCaixa> dia(bool detalhado)
{
    QList<LinhaCaixa> l { linha("ENTRADA", "SALDO ANTERIOR", "50,00"), linha("ENTRADA", "SUPRIMENTO", "100,00") };
    // The order total comes before the sales in detail and after them in summary. The card sale of
    // 40,00 fills only the movement column, as no cash came in: 60,00 + 40,00 gives the 100,00 of
    // the orders.
    if (detalhado)
        l << linha("PEDIDO", "PED01-1(DIN,CRE) Cli 1 CONSUMIDOR FINAL", "", "", "100,00")
          << linha("TOTAL_PEDIDOS", "Total Pedidos:", "", "", "100,00");
    l << linha("VENDA", "VENDAS A VISTA", "60,00") << linha("VENDA", "VENDAS CARTÃO DE CRÉDITO", "", "", "40,00");
    if (!detalhado)
        l << linha("TOTAL_PEDIDOS", "Total Pedidos:", "", "", "100,00");
    l << linha("RECEBIMENTO", "RECEB DOC 001-1 (DIN) CLI:1 CONSUMIDOR FINAL", "25,00")
      << linha("TOTAL_RECEBIMENTOS", "Total de Recebimentos: ", "", "", "25,00")
      << linha("PAGAMENTO", "PGTO DOC 123 (DIN) HIST: ALUGUEL", "", "40,00") << linha("SAIDA", "SANGRIA", "", "10,00")
      << linha("SAIDA", "ABCDEFGHIJKLMNOPQRSTUVWXYZ123", "", "1,00")
      << linha("SAIDA", "PAGAMENTO DO  FRETE DA ENTREGA DE MARCO", "", "2.000,00");
    return l;
}

// A template that cannot be opened yields one line naming its path, so the comparison fails and
// says why. The file is read without newline translation, so its lines must end in a bare line
// feed to match.
QStringList gabarito(const char* nome)
{
    QFile arquivo(QStringLiteral(PELLURIX_GABARITOS "/") + QString::fromLatin1(nome));
    if (!arquivo.open(QIODevice::ReadOnly))
        return { QStringLiteral("(sem gabarito ") + arquivo.fileName() + QLatin1Char(')') };
    QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'));
    linhas.removeLast(); // the file ends with a line break
    return linhas;
}

TEST(Bobina, FechamentoResumidoEDetalhadoComoNosGabaritos)
{
    for (const bool detalhado : { false, true }) {
        const QStringList linhas = Linhas_Bobina_Fechamento(dia(detalhado), cabecalho(detalhado));
        EXPECT_EQ(linhas, gabarito(detalhado ? "bobina_detalhada.txt" : "bobina_resumida.txt"));
    }
}

TEST(Bobina, LarguraDaDescricaoPeriodoEVazio)
{
    // 29 characters are the most that fit beside the amount on one line.
    const QStringList vinteNove
        = Linhas_Bobina_Fechamento({ linha("SAIDA", "ABCDEFGHIJKLMNOPQRSTUVWXYZ123", "", "1,00") }, cabecalho(false));
    EXPECT_TRUE(vinteNove.contains(QStringLiteral(">ABCDEFGHIJKLMNOPQRSTUVWXYZ123       1,00-")));
    // With 30 characters the text breaks at its space: the first line is padded with blanks, and
    // the rest goes on the next one with dots and the amount.
    const QStringList trinta
        = Linhas_Bobina_Fechamento({ linha("SAIDA", "ABCDEFGHIJKLMN PQRSTUVWXYZ1234", "", "1,00") }, cabecalho(false));
    const int onde = static_cast<int>(trinta.indexOf(QStringLiteral(">ABCDEFGHIJKLMN               ")));
    // Fatal, because the next check indexes the line after this one.
    ASSERT_GE(onde, 0) << "one word: filled at its end";
    EXPECT_EQ(trinta[onde + 1], QStringLiteral(" PQRSTUVWXYZ1234 ............      1,00-"));
    const QStringList periodo = Linhas_Bobina_Fechamento(dia(false), cabecalho(false, QDate(2024, 3, 9)));
    EXPECT_EQ(periodo.mid(4, 2),
        (QStringList { "     [07/03/2024] ATÉ [09/03/2024]", "              TURNO: TODOS              " }));
    // Without cash lines nothing is produced, not even the heading.
    EXPECT_TRUE(Linhas_Bobina_Fechamento({}, cabecalho(false)).isEmpty());
}

} // namespace
} // namespace pellurix
