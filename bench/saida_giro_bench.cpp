// The sales mirror of a year (100,000 orders of two item lines, the turnover benchmark's year) written to PDF
// from the turnover screen, as "Exp. PDF" does it: seconds and the peak memory it adds. Run by hand:
// taskset -c 2-7 build/bench/saida_giro_bench
#include "MedicaoBench.h"
#include "PovoamentoBench.h"
#include "TamanhoBench.h"
#include "reports/turnover/forms/LayoutsGiro.h"
#include "reports/turnover/forms/TF_DI_GiroDeVendas_Tela.h"
#include "reports/turnover/tests/GiroTeste.h"
#include "shared/core/Sessao.h"
#include "shared/impressoras/Impressoras.h"
#include "testsupport/janelas/SaidaRelatorioGravada.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextStream>
#include <sys/resource.h>

namespace pellurix::bench {
namespace {

// The process's highest resident memory so far, which Linux gives in kB. It never goes down, so a
// difference of two readings shows only growth beyond the earlier peak, not what a step allocated.
long picoMemoriaSaidaKb()
{
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

class SaidaGiroBench : public teste::GiroBase {
protected:
    // Fills three tables joined by the key 1000 + I: the order, its two items and its VEN_ORCA
    // row. Dates run over MOD(I, 365), so order 1 falls on 2 January and order 365 on 1 January,
    // all within 2023. Even orders go to seller 5, odd ones to 12.
    void povoar(int n)
    {
        const QString numeros = numerosAte(n);
        executar(QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, "
                                "CODIGO_VENDEDOR, DATA_EMISSAO, STATUS, DATA_QUITACAO, CANCELADO, DESPACHADO, TURNO, "
                                "VR_TOTAL_LIQUIDO, FRETE, TROCO, DESCONTO_PERCENT, DESCONTO_VALOR, VALOR_BONUS, VENDA) ")
            + numeros
            + QStringLiteral("SELECT 1000 + I, 'PED', 'PED1-' || I, 1, 101 + MOD(I, 3), IIF(MOD(I, 2) = 0, 5, 12), "
                             "DATEADD(MOD(I, 365) DAY TO DATE '2023-01-01'), 'Q', DATEADD(MOD(I, 365) DAY TO DATE "
                             "'2023-01-01'), 'N', 'N', '01', 30, 1, 0, 0, 0, 0, 'S' FROM S WHERE I <= %1")
                  .arg(n));
        // The two lines add up to the order's net total, 10 + 20 = 30. Each profit is the total
        // less quantity times cost: 10 - 1 x 5 = 5 and 20 - 2 x 50 = -80, so every order has a
        // loss-making line.
        for (const char* linha : { "1, 'P1', 1, 10, 10, 5, 5", "2, 'P2', 2, 20, 20, 50, -80" })
            executar(QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL, "
                                    "VALOR_TOTAL_COM_DESCONTO, CUSTO_UNITARIO, LUCRO) ")
                + numeros + QStringLiteral("SELECT 1000 + I, %1 FROM S WHERE I <= %2").arg(QLatin1String(linha)).arg(n));
        executar(QStringLiteral("INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, PESQUISA1) ") + numeros
            + QStringLiteral("SELECT 1000 + I, 'CLIENTE', 'X' FROM S WHERE I <= %1").arg(n));
    }
};

TEST_F(SaidaGiroBench, EspelhoDoAnoEmPdf)
{
    const int n = tamanho(100000, 200);
    povoar(n);
    sessao().sPastaSistema = pasta() + QLatin1Char('/');
    relatorios::registrarLayoutsGiro();
    definirFonteImpressoras(std::make_unique<teste::ImpressoraHpLaser>());
    relatorios::TF_DI_GiroDeVendas_Tela tela(QStringLiteral("ESPELHO"));
    // Replaced by an empty function so that the export cannot send mail.
    tela.enviarEmail = [](const email::PedidoEmailRelatorio&) {};
    // The period covers every date povoar writes, so no order is filtered out by its date.
    tela.C_DataIni->setText(QStringLiteral("01/01/2023"));
    tela.C_DataFim->setText(QStringLiteral("31/12/2023"));
    mensagens().responder(RespNao); // the file is not opened
    // Taken after the rows are inserted and the screen is built, so their peak is already in the
    // baseline and only the export's growth beyond it is printed.
    const long antes = picoMemoriaSaidaKb();
    QElapsedTimer relogio;
    relogio.start();
    tela.ExportarGiro(QStringLiteral("PDFFile"));
    // Read before the file is checked, so the check adds nothing to the time.
    const double ms = msDesde(relogio);
    const QFileInfo pdf(pasta(QStringLiteral("Matriz/GiroDeVendas_Espelho.PDF")));
    confere(pdf.exists() && pdf.size() > 0, QStringLiteral("PDF do espelho"));
    QTextStream(stdout) << QStringLiteral("ESPELHO em PDF (%1 pedidos, %2 linhas): %3 s, %4 kB, pico de memória +%5 kB\n")
                               .arg(n)
                               .arg(2 * n)
                               .arg(ms / 1000, 0, 'f', 2)
                               .arg(pdf.size() / 1024)
                               .arg(picoMemoriaSaidaKb() - antes);
    // Withdraws the test's printer source so that it does not outlive this test.
    definirFonteImpressoras(nullptr);
    // Makes a non-zero benchmark code fail the test.
    EXPECT_EQ(codigoSaida(), 0);
}

} // namespace
} // namespace pellurix::bench
