#pragma once

#include "shared/impressoras/EscolhaSaidaVenda.h"
#include "shared/vendas/DocumentoVenda.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Where a saved order or quote goes after the save: the order print form, the text-mode prints, the
// NFC-e flow, the fiscal printer with TEF, e-mail. Each output is reached through this one seam, which the
// program fills with the real outputs as their subsystems are built; an output nobody registered answers
// "not done", and the conclusion tells the user so: nothing is reported as printed or issued that was not.
namespace pellurix {

class SaidaPedido {
public:
    virtual ~SaidaPedido() = default;

    // The output-choice dialog (TF_Lista_Impressora); nothing when it is not available.
    virtual std::optional<EscolhaSaida> escolher(int chave, bool orcamento);
    // The order print form TF_DI_VenOrca: full or half page, printed or previewed.
    virtual bool imprimirGrafico(int chave, bool meiaPagina, bool visualizar);
    // Imprime_ModoTexto: page "PAGINA_INTEIRA" / "PAGINA_MEIA", kind "PED", "ORC", "ECF", "REC".
    virtual bool imprimirTexto(int chave, const QString& pagina, const QString& tipo);
    virtual bool imprimirComanda(int chave, bool modoTexto);
    // The NFC-e flow (Emitir_NFCe, or Reemitir_Contingencia_Rejeitada for a pending contingency key): true
    // when the note was issued (authorised or in offline contingency); the flow itself tells why one was not.
    virtual bool emitirNFCe(int chave, int chaveContingenciaPendente);
    // Whether this workstation can emit NFC-e at all (the flow is installed).
    virtual bool emissaoNFCeDisponivel();
    // The DANFC-e of an issued NFC-e, printed again or previewed.
    virtual bool reimprimirNFCe(int chaveNFCe, bool visualizar);
    // The fiscal coupon with TEF card payment.
    virtual bool emitirCupomFiscal(int chave, int administradoraTef);
    virtual bool enviarEmail(const TIDDocVenda& documento, const QString& nomeDocumento);
    // Promissory notes and the payment booklet of the sale (Imprime_NotaPromissoria, Imprime_Carne_Venda).
    virtual bool imprimirNotasPromissorias(const TIDDocVenda& documento, const QString& acao);
    virtual bool imprimirCarne(const TIDDocVenda& documento, const QString& acao);
};

void definirSaidaPedido(std::unique_ptr<SaidaPedido> saida);

// The NFC-e flow behind emitirNFCe and reimprimirNFCe, installed by the NFC-e emission at start; without it
// both answer "not done".
struct SaidaNFCePedido {
    std::function<bool(int chave, int chaveContingenciaPendente)> emitir;
    std::function<bool(int chaveNFCe, bool visualizar)> reimprimir;
};
void definirSaidaNFCePedido(SaidaNFCePedido saida);
SaidaPedido& saidaPedido();

} // namespace pellurix
