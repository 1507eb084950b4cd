#include "dfe/printing/ui/DANFeRL.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "testsupport/Literais.h"
#include "testsupport/mes/CenarioMes.h"

namespace pellurix {
namespace {

class MesLoja : public mes::CenarioMes {
protected:
    MesLoja()
    {
        retratoNFe = [](LayoutDANFE) -> std::unique_ptr<dfe::printing::TDfxDFeDANFeReport> {
            return std::make_unique<dfe::printing::TDfxNFeDANFeRL>();
        };
    }
};

// Three days of the shop on three workstations at once, with a little of every other road (purchases, tables,
// B2B invoices with a letter, a cancellation and a voided range, the workshop's service orders with their NFS-e on
// its DF branch, the bank, the month end): every check of the month holds (each sale with its one authorised NFC-e,
// also after a lost answer or a stopped double, sent from contingency at the day's end; every XML valid and signed;
// numbering, till days, receivables and bank, turnover, stock; each NFS-e authorised by the municipality and held
// once; the inventory, the issued-notes report, the management balance, the SPED and the accountant's package
// against the month's documents), and no contingency on a day the double answered every send. Failures are put on
// the double often here so that both roads are taken in a short month.
TEST_F(MesLoja, TresDias)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    mes::ParametrosMes p;
    p.dias = 3;
    p.vendasPorDia = 9;
    p.porMilFalhas = 150;
    mes::ResultadoMes r;
    rodarMes(p, r);
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_TRUE(r.falhas.isEmpty()) << "semente " << p.semente << ":\n"
                                    << r.falhas.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(r.dias.size(), p.dias);
    // Day 0 as the owner left it: the bank's account, the sender account pointing at the mail peer (its
    // password stored encrypted), the NFC-e series; the rest is proven by the notes authorised.
    using ::pellurix::teste::valorSql;
    EXPECT_EQ(valorSql(QStringLiteral("SELECT CODIGO_BANCO FROM CTA_BAN WHERE NUMERO_CONTA = ?"),
                  { QLatin1String(mes::kContaDoRetorno) }),
        QLatin1String(mes::kCodigoBanco));
    if (smtp) {
        EXPECT_EQ(
            Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-EmailSMTP_Porta")), QString::number(smtp->porta()));
        EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-EmailSMTP_SenhaConta")), peers.senhaSmtp);
        EXPECT_FALSE(
            valorSql(QStringLiteral("SELECT CONTEUDO FROM CONFIG WHERE SECAO_CAMPO = 'GERAL-EMAILSMTP_SENHACONTA'"))
                .contains(peers.senhaSmtp));
    }
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_SERIENF")),
        QLatin1String(mes::kSerieNFCe));
    int vendas = 0, perdidas = 0, paradas = 0;
    for (const mes::DiaDoMes& dia : r.dias) {
        vendas += int(dia.vendas.size());
        perdidas += dia.respostasPerdidas;
        paradas += dia.paradas;
        // A day the double answered every send is a day without contingency.
        if (dia.respostasPerdidas + dia.paradas == 0) {
            EXPECT_EQ(dia.reenviadas, 0) << dia.dia.toString(Qt::ISODate).toStdString();
        }
    }
    EXPECT_EQ(vendas, p.dias * p.vendasPorDia);
    EXPECT_GT(perdidas, 0) << "a semente não pôs nenhuma resposta perdida";
    EXPECT_GT(paradas, 0) << "a semente não parou a SEFAZ";
    // The other roads ran what was asked of them (their checks are among the month's failures above).
    int importadas = 0, convertidas = 0, mesas = 0, notas = 0, cartas = 0, canceladas = 0, inutilizadas = 0, ordens = 0;
    for (const mes::DiaDoMes& dia : r.dias) {
        notas += int(dia.notasB2B.notas.size());
        cartas += dia.notasB2B.cartas;
        canceladas += dia.notasB2B.canceladas;
        inutilizadas += int(dia.notasB2B.inutilizadas.size());
        importadas += dia.compras.importadas;
        convertidas += dia.compras.ordensConvertidas;
        mesas += int(dia.mesas.mesas.size());
        ordens += int(dia.servicos.ordens.size());
    }
    EXPECT_EQ(importadas, p.comprasImportadas);
    EXPECT_EQ(convertidas, p.ordensDeCompra);
    EXPECT_EQ(mesas, p.dias * p.mesasPorDia);
    // The workshop's orders, on its own branch, each with its NFS-e.
    EXPECT_EQ(ordens, p.ordensDeServico);
    EXPECT_EQ(sessao().iCodigoFilial, 1) << "o gerente ficou logado na oficina";
    EXPECT_EQ(notas, p.notasB2B.notas);
    EXPECT_EQ(cartas, p.notasB2B.cartas);
    EXPECT_EQ(canceladas, p.notasB2B.cancelamentos);
    EXPECT_EQ(inutilizadas, 1);
    EXPECT_GT(r.banco.baixadas, 0) << "nenhum boleto do mês pago pelo banco";
    EXPECT_EQ(r.banco.contaBancaria, QLatin1String(mes::kContaDoRetorno));
}

TEST_F(MesLoja, DISABLED_Estacao)
{
    estacaoDoMes();
}

} // namespace
} // namespace pellurix
