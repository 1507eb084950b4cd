#pragma once

#include "sales/orders/FracaoItem.h"
#include "shared/core/Decimal.h"

#include <QString>
#include <functional>
#include <optional>

// The entry line of the tables screen: a typed or scanned code resolved to a product (internal code,
// manufacturer's code, barcode, scale label, look-up), quantity and group-1 price proposed, fractions
// asked in pizza mode. The questions go through the shared message box; the look-up and the fraction
// dialog are the screen's.
namespace pellurix {

enum class FocoMesa { Codigo, Quantidade, ValorUnitario };

struct LinhaEntradaMesa {
    QString codigo;
    QString quantidade;
    Decimal unitario;
};

struct ResolucaoMesa {
    FocoMesa foco = FocoMesa::Codigo;
    bool gravar = false; // a barcode or scale label: write the line at once
};

class EntradaMesa {
public:
    struct Escolha {
        QString codigo;
        Decimal preco;
    };
    // The product look-up (nothing when cancelled) and the fraction dialog (0 when cancelled).
    EntradaMesa(std::function<std::optional<Escolha>()> consultar, std::function<int(const QString& nome)> fracao);

    // KeyDown_PRODUTO with Enter: resolves the code of `linha` in place.
    ResolucaoMesa Resolve_Codigo(LinhaEntradaMesa& linha);
    // The total of a new line about to be written: the last fraction of a pizza takes the rest of its price.
    Decimal Total_Linha(const Decimal& qtde, const Decimal& unitario);

private:
    void ChamarFracao(LinhaEntradaMesa& linha, ResolucaoMesa& r);
    ResolucaoMesa consulta(LinhaEntradaMesa& linha);

    std::function<std::optional<Escolha>()> m_consultar;
    std::function<int(const QString&)> m_fracao;
    FracoesItem m_fracoes; // Qtde_Fracoes and Soma_Fracoes
};

} // namespace pellurix
