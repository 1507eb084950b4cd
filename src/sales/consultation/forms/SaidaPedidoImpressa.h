#pragma once

#include "sales/orders/conclusao/SaidaPedido.h"

// The outputs of a concluded order that this workstation can make: the graphic pages, the text pages, the roll,
// the promissory notes and the booklet, through the same routines the print form uses, and the e-mail screen
// with the order's file attached. The fiscal coupon prints with its TEF payments; the NFC-e stays with its own
// subsystem and answers "not done" until that installs it.
namespace pellurix {

class SaidaPedidoImpressa : public SaidaPedido {
public:
    std::optional<EscolhaSaida> escolher(int chave, bool orcamento) override;
    bool imprimirGrafico(int chave, bool meiaPagina, bool visualizar) override;
    bool imprimirTexto(int chave, const QString& pagina, const QString& tipo) override;
    bool imprimirComanda(int chave, bool modoTexto) override;
    bool imprimirNotasPromissorias(const TIDDocVenda& documento, const QString& acao) override;
    bool imprimirCarne(const TIDDocVenda& documento, const QString& acao) override;
    bool emitirCupomFiscal(int chave, int administradoraTef) override;
    bool enviarEmail(const TIDDocVenda& documento, const QString& nomeDocumento) override;
};

} // namespace pellurix
