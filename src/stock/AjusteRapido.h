#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

// The quick adjustment of one product from the product look-up: its stock in one branch moved by a
// quantity, and at the same time, when changed, its price 1, name, NCM and barcode.
namespace pellurix::estoque {

struct PedidoAjusteRapido {
    QString codigo;
    int filial = 0; // the branch whose stock and price are adjusted
    bool entrada = true; // "ENTRADA"; false: "SAIDA"
    QString quantidade; // as typed
    QString preco;
    QString ncm;
    QString nome;
    QString codigoBarras;
};

enum class CampoAjusteRapido { Nenhum, Quantidade, Preco, NCM, CodigoBarras };

struct FalhaAjusteRapido {
    QString texto;
    QString titulo;
    CampoAjusteRapido campo = CampoAjusteRapido::Nenhum;
};

// What the caller reads after a save.
struct ResultadoAjusteRapido {
    int filial = 0;
    Decimal estoque; // the branch's stock after the save
    Decimal preco; // price 1 of the logged branch after the save
    QString nome;
};

// What the window shows of the product for a branch.
struct ProdutoAjusteRapido {
    QString nome;
    QString ncm;
    QString codigoBarras;
    QString cfopDentro;
    Decimal estoque;
    Decimal preco;
};
ProdutoAjusteRapido Le_Produto_Ajuste_Rapido(const QString& codigo, int filial);

// "Estoque Atualizado:" for the figures on the screen (the typed quantity read leniently, 0 when unreadable).
Decimal Estoque_Atualizado(const Decimal& anterior, const QString& quantidade, bool entrada);

// The branch may have its price adjusted from the logged one only when both keep their prices the same way;
// otherwise the message that tells why.
std::optional<QString> Recusa_Filial_Preco(int filialLogada, int filialEscolhida);

// The checks before the question: quantity and price readable and short, the NCM registered, a valid barcode
// that no other active product holds.
std::optional<FalhaAjusteRapido> Verifica_Ajuste_Rapido(const PedidoAjusteRapido& pedido);

// The rights the save needs: the operation's, and PRO_REAJ / PRO_EDIT only for a price or name that changed.
QStringList Direitos_Ajuste_Rapido(const PedidoAjusteRapido& pedido);

// Saves in one unit of work: the stock moved by the quantity in the statement itself (refused when an exit
// would leave it below 0), one AJUST_EST row under the branch it moved, the product's name, price 1, NCM and
// barcode, the sub-products, the audit lines.
std::variant<ResultadoAjusteRapido, FalhaAjusteRapido> Grava_Ajuste_Rapido(const PedidoAjusteRapido& pedido);

} // namespace pellurix::estoque
