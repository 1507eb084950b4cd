#pragma once

#include "registry/products/RegistroProduto.h"

#include <optional>
#include <vector>

// The checks a product passes before it is saved, in their fixed order; the first refusal wins. They
// look things up in the database but show nothing: each finding carries its message, title, box type,
// tab and field, and the product form shows it. Some checks rewrite the record (code upper-cased,
// barcode generated when blank, first size when none, blank sub-product rows dropped).
namespace pellurix {

enum class AbaProduto { Geral = 0, Obs = 1, Impostos = 2 };

struct AchadoProduto {
    enum class Natureza {
        Recusa, // the save ends
        Aviso, // shown, the save goes on
        Confirmacao, // yes/no: Sim validates again with the repeated codes accepted
        PrecoDuplicado, // the message, then "Deseja excluir o venda duplicado?"; Sim removes linhaPreco
    };
    Natureza natureza = Natureza::Recusa;
    int verificacao = 0; // number of the check in the order of the checks
    QString mensagem;
    QString titulo;
    int tipoMsg = 3; // box type of the message box (0 warning, 2 information, 3 error)
    std::optional<AbaProduto> aba;
    QString campo; // control to focus: the record's field name ("codigoBarra", "precos" ...)
    bool silencioso = false; // ends by a silent abort in the form's command
    int linhaPreco = -1;
};

struct RespostasValidacao {
    bool codigosRepetidosAceitos = false;
};

struct ResultadoValidacao {
    std::vector<AchadoProduto> avisos; // shown in order, before the refusal
    std::optional<AchadoProduto> recusa; // empty: the product may be saved
    // Read for the save's audit and the quotes: the stored cost and group-1 price (0 for a new product).
    Decimal custoAnterior;
    Decimal precoAnterior;
    bool aceito() const { return !recusa.has_value(); }
};

ResultadoValidacao Valida_Produto(
    RegistroProduto& produto, const QString& modo, const RespostasValidacao& respostas = {});

} // namespace pellurix
