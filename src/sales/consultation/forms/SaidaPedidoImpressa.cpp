#include "sales/consultation/forms/SaidaPedidoImpressa.h"

#include "sales/consultation/impressao/ComandaPedido.h"
#include "sales/consultation/impressao/PedidoModoTexto.h"
#include "sales/consultation/ui/ImpressaoGraficaPedido.h"
#include "sales/cupomfiscal/EmissaoCupomFiscalTef.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"

namespace pellurix {

std::optional<EscolhaSaida> SaidaPedidoImpressa::escolher(int chave, bool)
{
    return Escolhe_Saida_Documento_Venda(chave);
}

bool SaidaPedidoImpressa::imprimirGrafico(int chave, bool meiaPagina, bool visualizar)
{
    // The graphic page reads the action (a remote installation uploads only what is printed).
    impressaoCorrente().sAcaoImpressao = visualizar ? QStringLiteral("VISUALIZAR") : QStringLiteral("IMPRIMIR");
    if (!visualizar && !Existe_Impressora_Instalada())
        return false;
    const QString alvo = visualizar ? QStringLiteral("TELA") : QStringLiteral("IMPRESSORA");
    return meiaPagina ? Imprime_Pedido_MeiaPagina(chave, alvo) : Imprime_Pedido_Grafico(chave, alvo);
}

// The text pages and the roll tell their own failures to the user; here they only count as made.
bool SaidaPedidoImpressa::imprimirTexto(int chave, const QString& pagina, const QString& tipo)
{
    Imprime_ModoTexto(chave, pagina, tipo);
    return true;
}

bool SaidaPedidoImpressa::imprimirComanda(int chave, bool modoTexto)
{
    if (modoTexto)
        Imprime_Comanda_ModoTexto(chave, 1);
    else
        Imprime_Comanda_Grafico(chave);
    return true;
}

bool SaidaPedidoImpressa::imprimirNotasPromissorias(const TIDDocVenda& documento, const QString& acao)
{
    return Imprime_NotaPromissoria(documento, {}, acao);
}

bool SaidaPedidoImpressa::imprimirCarne(const TIDDocVenda& documento, const QString& acao)
{
    return Imprime_Carne_Venda(documento, {}, acao);
}

bool SaidaPedidoImpressa::emitirCupomFiscal(int chave, int administradoraTef)
{
    return cupomfiscal::EmissaoCupomFiscal_TEF(chave, administradoraTef);
}

// The e-mail screen makes the attachment and tells whether the message left; the output was made once offered.
bool SaidaPedidoImpressa::enviarEmail(const TIDDocVenda& documento, const QString& nomeDocumento)
{
    return Envia_Email_Documento_Venda(documento, documento.NR_PED_ORC_OS, nomeDocumento);
}

} // namespace pellurix
