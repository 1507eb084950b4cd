// The NFC-e of a 50-item order, run by hand (a test program: its fixture is the emission tests' installation
// against the tax-authority double, answering at once):
//   nfce_emissao_bench [--gtest_also_run_disabled_tests is not needed]
// 1. Clone and fill against the floor of the same work done bare: the order's rows copied by the same five
//    INSERT ... SELECT statements in one transaction (no lock, no number search) and the document's rows read
//    by the same five queries; and how long the clone holds the order-saving lock.
// 2. The whole emission, conclusion to stored, against its steps timed alone (clone, fill, sign, validate,
//    send): the flow's own share.
#include "../src/nfce/tests/EmissaoTeste.h"
#include "CloneNuBench.h"
#include "MedicaoBench.h"
#include "TamanhoBench.h"
#include "config/ConfigNFE_DFX.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfce/CloneNFC.h"
#include "nfce/DocumentoNFCe.h"
#include "nfce/InstalacaoNFCe.h"
#include "nfce/NumeracaoNFCe.h"
#include "nfce/PassosEnvioNFCe.h"
#include "nfce/PreencheNFCe.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace pellurix {
namespace {

const int kItens = bench::tamanho(50, 2);
const int kRodadas = bench::tamanho(15, 1);

class EmissaoBench : public teste::EmissaoTeste {
protected:
    void SetUp() override
    {
        EmissaoTeste::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ampliar(pedido);
        config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL", QString());
    }

    // 50 lines: the order's first line copied under new line numbers; the payments follow the new total.
    void ampliar(int chave)
    {
        for (int i = 2; i <= kItens; ++i)
            ASSERT_TRUE(
                Executa_SQL_Transacao(QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, "
                                                     "QTDE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, "
                                                     "CFOP_ITENS, NCM, CSOSN, SITUACAO_TRIB) SELECT CHAVE_TABELA, "
                                                     "%1, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL, "
                                                     "VALOR_TOTAL_COM_DESCONTO, CFOP_ITENS, NCM, CSOSN, SITUACAO_TRIB "
                                                     "FROM VEN_ITENS WHERE CHAVE_TABELA = %2 AND ORDEM = 1")
                                          .arg(i)
                                          .arg(chave),
                    QStringLiteral("bench")));
        ASSERT_TRUE(Executa_SQL_Transacao(
            QStringLiteral("UPDATE VEN_PLANO SET VALOR = VALOR * %1 WHERE CHAVE_TABELA = %2").arg(kItens).arg(chave),
            QStringLiteral("bench")));
    }
};

TEST_F(EmissaoBench, DISABLED_CloneEPreenchimento) { }

TEST_F(EmissaoBench, CloneEPreenchimentoEEmissao)
{
    // 1. Clone + fill.
    const QString cnpj
        = valor(QStringLiteral("SELECT CONTEUDO FROM CONFIG WHERE SECAO_CAMPO = 'EMPRESA-CGC' AND FILIAL = 1"));
    auto componente = std::make_unique<dfe::nfe::TDfxNFe>();
    componente->InicializarNFe();
    TConfigNFE_DFX::ConfiguraSSL_WinCrypt(*componente);
    TConfigNFE_DFX::ConfiguraComponenteNFe(*componente, nullptr, QStringLiteral("Normal"), QStringLiteral("WINCRYPT"),
        QStringLiteral("NFCE"), cnpj, false, QStringLiteral("1"));
    PreenchedorNFCe preenchedor;
    preenchedor.definirFilial(QStringLiteral("1"));
    std::vector<double> clones, preenchimentos;
    const double nosso = bench::medianaMs(kRodadas, [&] {
        QElapsedTimer t;
        t.start();
        const int chave = NovaNFC(pedido, 0, QStringLiteral("1")).chave;
        clones.push_back(bench::msDesde(t));
        t.restart();
        preenchedor.Gerar_DataSet(*componente, chave, false);
        preenchimentos.push_back(bench::msDesde(t));
    });
    const double numero = bench::medianaMs(kRodadas, [&] { ProximoNumeroNFCe(QStringLiteral("1"), 0); });
    std::printf("[ numero ] escolha do número: %.2f ms\n", numero);
    int proxima = 800000;
    const double nu = bench::medianaMs(kRodadas, [&] { bench::cloneEReadsNus(pedido, ++proxima); });
    std::printf("[ clone+fill ] %d itens: %.2f ms (preenchimento %.2f ms) x bare %.2f ms = %.2f\n", kItens, nosso,
        bench::mediana(preenchimentos), nu, nosso / nu);
    std::printf("[ trava ] clone (a trava tomada durante toda a unidade): mediana %.2f ms, maior %.2f ms\n",
        bench::mediana(clones), *std::max_element(clones.begin(), clones.end()));

    // 2. The emission, and its steps alone: each on an order of its own (a sale gets one note).
    std::vector<double> totais, passos;
    for (int r = 0; r < kRodadas; ++r) {
        const int emitido = novoPedido();
        ampliar(emitido);
        const int passoAPasso = novoPedido();
        ampliar(passoAPasso);
        QStringList andamento;
        QElapsedTimer t;
        t.start();
        ASSERT_TRUE(Emite_NFCe_Pedido(emitido, 0, 0, andamento));
        totais.push_back(bench::msDesde(t));

        t.restart();
        const int chave = NovaNFC(passoAPasso, 0, QStringLiteral("1")).chave;
        auto c = std::make_unique<dfe::nfe::TDfxNFe>();
        c->InicializarNFe();
        TConfigNFE_DFX::ConfiguraSSL_WinCrypt(*c);
        TConfigNFE_DFX::ConfiguraComponenteNFe(*c, nullptr, QStringLiteral("Normal"), QStringLiteral("WINCRYPT"),
            QStringLiteral("NFCE"), cnpj, false, QStringLiteral("1"));
        preenchedor.Gerar_DataSet(*c, chave, false);
        Assinar_XML(*c);
        Validar_XML(*c);
        Envia_Lote_Sincrono(*c);
        passos.push_back(bench::msDesde(t));
    }
    const double total = bench::mediana(totais);
    const double soma = bench::mediana(passos);
    std::printf(
        "[ emissao ] do pedido ao armazenado: %.1f ms; passos sozinhos %.1f ms; parte do fluxo %.1f ms (%.0f %%)\n",
        total, soma, total - soma, 100.0 * (total - soma) / total);
}

} // namespace
} // namespace pellurix
