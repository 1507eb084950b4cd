/*
 * Settles how a sales document is output: the configured layout goes straight to print, or an
 * installed callback decides. The callback gets the document's fiscal and quote state, looked up
 * just before the call.
 */
#include "shared/impressoras/EscolhaSaidaVenda.h"

#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/vendas/VinculosDocumento.h"

namespace pellurix {

namespace {
JanelaEscolhaSaida& janelaInstalada()
{
    static JanelaEscolhaSaida janela;
    return janela;
}
} // namespace

void definirJanelaEscolhaSaida(JanelaEscolhaSaida janela)
{
    janelaInstalada() = std::move(janela);
}

EscolhaSaida Escolhe_Saida_Documento_Venda(int chave)
{
    if (Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-ExigirLayoutImpressao")) != QLatin1String("S"))
        return { QStringLiteral("IMPRIMIR"),
            Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-LayoutImpressaoSerImpresso")), false };
    if (!janelaInstalada())
        return {};
    // The type is trimmed before the comparison, so a padded "ORC " still counts as a quote.
    const bool orcamento
        = Consulta_Valor_SQL(QStringLiteral("select TIPO_DOC from VEN_BASIC where CHAVE_TABELA = ?"), { chave })
              .toString()
              .trimmed()
        == QLatin1String("ORC");
    return janelaInstalada()(chave, NFCe_Pedido_Concluida(chave), orcamento);
}

} // namespace pellurix
