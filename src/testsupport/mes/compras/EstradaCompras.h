#pragma once

#include "purchases/CadastroProdutosImportados.h"
#include "shared/core/Decimal.h"
#include "testsupport/mes/compras/NotaFornecedorMes.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <random>

// The purchases of a day, as the buyer makes them: supplier NF-e files (signed by the suppliers) brought in
// through the import's core, their items matched to the register or registered as products, and saved as
// purchases with their payables; purchase orders typed, saved, and later turned into purchases when the goods
// arrive with their invoice. Everything runs in the process's connected database, the questions answered on
// the scripted message box as the buyer answers them.
namespace pellurix::mes {

struct PedidoCompras {
    QDate dia;
    QString pastaMes; // the supplier files are kept under "<pastaMes>/compras"
    // Each supplier signs with a certificate of its own CNPJ: the one of the supplier whose CNPJ is given.
    std::function<AssinaturaFornecedor(const QString& cnpjFornecedor)> assinatura;
    QString cnpjLoja; // the recipient of the suppliers' notes
    int importacoes = 0;
    int ordensConvertidas = 0;
    int filial = 1;
};

// One purchase saved by the road.
struct CompraFeita {
    qint64 chaveCompra = 0; // COM_BASIC
    QString chaveNFe;
    QString numeroNota;
    QString codigoFornecedor;
    Decimal total; // the invoice's vNF
    Decimal totalDuplicatas; // the payables written for it
    int parcelas = 0;
    bool deOrdem = false; // an order converted into this purchase
};

struct ResultadoCompras {
    QList<CompraFeita> compras;
    int importadas = 0;
    int ordensCriadas = 0;
    int ordensConvertidas = 0;
    int produtosCadastrados = 0; // registered from imported items
    int itensConciliados = 0; // imported items matched to a product already registered
    QHash<QString, Decimal> entradasPorProduto; // quantity into stock by product code
    Decimal totalCompras;
    QStringList arquivosXml; // the supplier files imported
    QStringList falhas; // what went wrong, in Portuguese
};

ResultadoCompras Executa_Estrada_Compras(const PedidoCompras& pedido, std::mt19937& sorteio);

// The unmatched items of an imported note as the buyer completes them on the registration screen: the shop's own
// codes (from its generator), the invoice's unit or "UN", the first tax situation, the shop's sale CFOPs, a price
// 60 % over cost. Answers how many NCMs the register lacks (each offered for registration once when validated).
int Completa_Linhas_Cadastro(QList<compras::LinhaCadastroProduto>& linhas, bool simples);

} // namespace pellurix::mes
