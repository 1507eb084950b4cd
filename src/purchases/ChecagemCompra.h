#pragma once

#include "purchases/DocumentoCompra.h"

// "Prosseguir": the gate between the lines of a purchase and its closing tab. It removes the empty lines,
// checks the header and every line, makes the totals agree with the lines or asks the user's consent, and
// prepares the payment rows of the document's payment kind. Each failure is told through the shared message
// box; nothing is written.
namespace pellurix::compras {

enum class CampoChecagem {
    Nenhum,
    Fornecedor,
    NumeroDoc,
    ItemQtde,
    ItemCodigo,
    ItemUnitario,
    ItemSituacaoTrib,
    ItemCfop,
    ItemCustoUnitario,
    ItemPrecoVenda,
    ItemNcm,
};

enum class AcaoProsseguir {
    Parar, // a check failed or a question was refused: stay on "Itens"
    MostrarFechamento, // open "Fechamento" on the payment rows
    Gravar, // cash or later invoice: the save runs at once
};

struct ResultadoProsseguir {
    AcaoProsseguir acao = AcaoProsseguir::Parar;
    CampoChecagem foco = CampoChecagem::Nenhum;
    int linha = -1; // the line of a line check
};

// The setting "EXIGIR_PCO_COMPRA" = "S": prices and costs of a purchase line are mandatory.
bool Exige_Preco_Compra();

ResultadoProsseguir Prosseguir_Compra(DocumentoCompra& documento, EstadoTela estado);

} // namespace pellurix::compras
