#pragma once

#include "testsupport/EstacoesServidor.h"
#include "testsupport/ServidorSmtpTeste.h"
#include "testsupport/mes/DiaCaixaLoja.h"
#include "testsupport/mes/EstacaoDoMes.h"
#include "testsupport/mes/InstalacaoLoja.h"
#include "testsupport/mes/MedidaEstrada.h"
#include "testsupport/mes/VendasEstacao.h"
#include "testsupport/mes/banco/EstradaBanco.h"
#include "testsupport/mes/compras/EstradaCompras.h"
#include "testsupport/mes/conferencia/ConferenciasMes.h"
#include "testsupport/mes/mesas/EstradaMesas.h"
#include "testsupport/mes/nfe/EstradaNFe.h"
#include "testsupport/mes/servicos/EstradaServicos.h"
#include "testsupport/nfse/PrefeituraTeste.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QDate>
#include <memory>

// A month of a shop run headless through the program's window-free cores, against real peers: a Firebird
// server of its own shared by the sales workstations (child processes), the tax authority's double, the SMTP
// peer. The clock is fixed and moved day by day; a seeded generator chooses what is sold, to whom and how,
// and which sends meet a lost answer or a stopped double, so a failing month is replayed by its seed.
//
//     class MesLoja : public mes::CenarioMes {};
//     TEST_F(MesLoja, TresDias) { mes::ResultadoMes r; rodarMes(p, r); ... }
//     TEST_F(MesLoja, DISABLED_Estacao) { estacaoDoMes(); }   // the workstations' case, same suite
namespace pellurix::mes {

struct ParametrosMes {
    QDate primeiroDia { 2026, 3, 2 };
    int dias = 3;
    int vendasPorDia = 6; // shared among the workstations
    int estacoes = 3;
    unsigned semente = 20260302;
    int porMilFalhas = 20; // sends per thousand that meet a lost answer or a stopped double
    int clientes = 8;
    int estoqueInicial = 20000;
    // The other roads: the month's totals spread over its days, the tables a day.
    int comprasImportadas = 3; // supplier NF-e imported
    int ordensDeCompra = 1; // purchase orders turned into purchases
    int mesasPorDia = 2;
    PedidoNFeDia notasB2B { 3, 1, 1, 2 }; // the month's invoices, letters, cancellations; numbers voided at its end
    int percentualPagoBanco = 80; // slips the bank's return pays
    int ordensDeServico = 4; // the workshop's service orders (its DF branch), each billed by an NFS-e
    // The server's database committed without waiting for the disk (a bench's month, on a machine whose disk
    // others share): the program's work is timed, not the disk's queue.
    bool semEsperarDisco = false;
};

struct DiaDoMes {
    QDate dia;
    CaixaDoDia caixa;
    QList<VendaFeita> vendas;
    int impressoes = 0;
    int respostasPerdidas = 0; // sends answered by nobody after the note was authorised
    int paradas = 0; // times the double stopped answering
    int reenviadas = 0; // contingency notes sent from the manager at the end of the day
    ResultadoCompras compras;
    ResultadoMesas mesas;
    ResultadoNFe notasB2B;
    ResultadoServicos servicos; // the workshop's orders of the day
};

// Time per road, summed over the month.
struct TemposMes {
    MedidaEstrada instalacao;
    MedidaEstrada vendas; // the workstations' sales with their emission, start to last one done
    // Inside it, summed over the workstations: saving the orders, and issuing their NFC-e (the emission road).
    MedidaEstrada gravacaoPedidos;
    MedidaEstrada emissaoNFCe;
    MedidaEstrada reenvio;
    MedidaEstrada caixa;
    MedidaEstrada compras;
    MedidaEstrada mesas;
    MedidaEstrada notasB2B;
    MedidaEstrada servicos; // the workshop: logon on its branch, its till day, orders and NFS-e, logon back
    MedidaEstrada banco;
    MedidaEstrada relatorios; // month end: the inventory, the issued notes, turnover and management balance
    MedidaEstrada sped;
    MedidaEstrada email; // the accountant's XML package
    MedidaEstrada conferencias;
    MedidaEstrada total;
};

// Each road draws from a generator of its own, seeded from the month's seed: a road added or changed leaves
// the others' draws (the counter's sales, the failures put on the double) as they were for that seed.
struct SorteiosDasEstradas {
    explicit SorteiosDasEstradas(unsigned semente)
        : compras(semente + 1)
        , mesas(semente + 2)
        , banco(semente + 3)
        , notasB2B(semente + 4)
        , servicos(semente + 5)
    {
    }
    std::mt19937 compras, mesas, banco, notasB2B, servicos;
};

struct ResultadoMes {
    QList<DiaDoMes> dias;
    QStringList falhas; // what a road could not do, in Portuguese
    ResultadoBanco banco;
    TemposMes tempos;
};

class CenarioMes : public EstacoesServidor<BancoTeste> {
protected:
    void TearDown() override;
    // Every process of the month works on the month's server: the manager's from day 0, each workstation from its
    // start of day.
    bool comBancoLocal() const override { return false; }

    // Day 0 and the days of the month; call from the test's body after PELLURIX_EXIGE_SERVIDOR_FIREBIRD(), and
    // stop on HasFatalFailure() or IsSkipped() (no official schemas here).
    void rodarMes(const ParametrosMes& parametros, ResultadoMes& resultado);
    // The case the workstation processes run: one day's sales of one workstation.
    void estacaoDoMes();

    std::unique_ptr<teste::SefazTeste> sefaz;
    std::unique_ptr<ServidorSmtpTeste> smtp;
    std::unique_ptr<teste::PrefeituraTeste> prefeitura; // the workshop's municipality
    QString pastaMes;
    PeersLoja peers;
    teste::mes::EstoquePorProduto estoqueInicial; // after day 0, for the month's stock check
    // The NF-e's DANFE for the B2B invoices and their letters (a windows report: set by the test program).
    FabricaDANFE retratoNFe;

    // Day 0: the server's database made the shop, its workshop and the peers they point at.
    void instalar(const ParametrosMes& parametros, ResultadoMes& resultado);

private:
    void venderComEstacoes(
        const ParametrosMes& parametros, std::mt19937& sorteio, DiaDoMes& dia, ResultadoMes& resultado);
    int reenviarContingencias(QStringList& falhas);
    void rodarEstradasDoDia(const ParametrosMes& parametros, int indiceDia, SorteiosDasEstradas& sorteios,
        DiaDoMes& dia, ResultadoMes& resultado);
    // What the month's invoices leave for day `indiceDia`: the day's share of them, letters and cancellations on
    // the first invoices that can take them (on different invoices), the voided numbers on the last day.
    static PedidoNFeDia notasB2BDoDia(const ParametrosMes& parametros, int indiceDia, PedidoNFeDia& pendentes);
    void rodarBanco(const ParametrosMes& parametros, std::mt19937& sorteio, ResultadoMes& resultado);
    // The workshop, a second branch in the Federal District (CenarioMesOficina.cpp): set up on day 0 with its
    // municipality's double; each day the manager logs on it for its share of the month's service orders and
    // back; at month end its till days and NFS-e checked on its branch.
    QStringList instalarOficina();
    void rodarServicosDoDia(const ParametrosMes& parametros, int indiceDia, SorteiosDasEstradas& sorteios,
        DiaDoMes& dia, ResultadoMes& resultado);
    QStringList conferirOficina(const ParametrosMes& parametros, const ResultadoMes& resultado);
    void encerrarOficina();
    // Month end, after the bank: the stock inventory, the reports, the SPED and the accountant's XML by e-mail,
    // each checked against the month's documents.
    void fecharMes(const ParametrosMes& parametros, ResultadoMes& resultado);
    // A road scripts every answer its steps take, and names any other box as its failure: it runs under a
    // strict scripted box, not the clerk's, which says yes to everything. The clerk's comes back after it.
    template <class Estrada> auto comRoteiroDaEstrada(Estrada&& estrada)
    {
        trocarMensagens(std::make_unique<MensagensRoteirizadas>());
        auto resultado = estrada();
        trocarMensagens(mensagensDoBalconista());
        return resultado;
    }
};

} // namespace pellurix::mes
