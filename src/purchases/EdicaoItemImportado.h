#pragma once

#include <QString>

// The amounts of one imported item being corrected before it becomes a purchase line: texts with a decimal comma,
// as the dialog shows them.
namespace pellurix::compras {

// The dialog's operation once "Alterar Cadastro" was pressed: the caller also updates the product's register.
inline const QString kOperacaoAlterarCadastro = QStringLiteral("ALTERAR_CADASTRO");

// A typed amount with its point turned into the decimal comma (the key filter of the amount fields).
QString Virgula_Decimal(const QString& texto);
// The amount cut (not rounded) to `casas` decimals, without trailing zeros; the same text when it has at most that
// many. `cortado` tells whether it was cut.
QString Corta_Casas_Decimais(const QString& valor, int casas, bool* cortado = nullptr);
// The quantity at most four decimals (the tax authority's limit).
QString Quantidade_Quatro_Casas(const QString& quantidade, bool* cortada = nullptr);
// Unit value x quantity, "#0.00"; an empty field counts as 0; empty when either reads just "," or ".".
QString Total_Item_Importado(const QString& quantidade, const QString& valorUnitario);
// A number (points removed) not above 999999,99; an empty text is not.
bool Valor_Item_Importado_Valido(const QString& texto);
// The unit value as the field leaves it: "0,00" for empty, points removed, at least two decimals.
QString Normaliza_Valor_Unitario(const QString& texto);
// Normalised and cut to ten decimals; `cortado` tells whether it was cut.
QString Valor_Unitario_Dez_Casas(const QString& texto, bool* cortado = nullptr);

// "Concluir": the first of quantity, unit value, total that is invalid, with its message; empty when all pass.
struct ErroItemImportado {
    QString campo; // "quantidade", "valorUnitario", "total"
    QString mensagem;
};
ErroItemImportado Valida_Item_Importado(const QString& quantidade, const QString& valorUnitario, const QString& total);

inline const QString kMsgQuantidadeInvalida = QStringLiteral("A quantidade informada é inválida, verifique.");
inline const QString kMsgValorUnitarioInvalido = QStringLiteral("O Valor Unitário informado é inválido, verifique.");
inline const QString kMsgValorTotalInvalido = QStringLiteral("O Valor Total informado é inválido, verifique.");
inline const QString kMsgDezCasas
    = QStringLiteral("O limite de casas decimais para valor unitário é de 10 casas decimais. || O valor do produto "
                     "será automaticamente formatado. Você também pode alterar o valor do campo VALOR UNITÁRIO. ");
inline const QString kMsgQuatroCasas
    = QStringLiteral("O Limite de casas decimais para o campo quantidade definido pela SEFAZ é de 4 casas. O valor "
                     "será formatado para 4 "
                     "casas decimais. Você também pode alterar o valor do campo QUANTIDADE.");

} // namespace pellurix::compras
