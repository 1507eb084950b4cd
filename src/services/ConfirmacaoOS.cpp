/*
 * Decides the document's type and checks the number of items against the configured limit. The
 * type comes from a chooser that must be installed beforehand with definirEscolhaTipoOS; without
 * one, confirming fails unless beauty-salon mode skips the question. The limit is read from the
 * settings at each call.
 */
#include "services/ConfirmacaoOS.h"

#include "services/DocumentoOS.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

namespace {
const QString kChaveLimite = QStringLiteral("OS-NrMaximoItensNaTelaOS");
const QString kTituloLimite = QStringLiteral("ERRO QUANT. ÍTENS");

// The static lives inside the function, so it exists from the first call on, whichever source file
// makes it.
EscolhaTipoOS& escolhaInstalada()
{
    static EscolhaTipoOS escolha;
    return escolha;
}

// `valido` separates the two reasons for an empty answer: "0" gives valid and no limit, while "",
// "abc" or "-5" give invalid. "30" gives 30.
std::optional<int> lerLimite(bool& valido)
{
    const QString texto = Le_Config_Silencioso(QStringLiteral("TXT"), kChaveLimite, false).trimmed();
    bool ok = false;
    const int limite = texto.toInt(&ok);
    valido = ok && limite >= 0;
    if (!valido || limite == 0)
        return std::nullopt;
    return limite;
}
} // namespace

void definirEscolhaTipoOS(EscolhaTipoOS escolha)
{
    escolhaInstalada() = std::move(escolha);
}

bool Confirmar_OS(const QString& dataGuardada, const QString& tipoGuardado, QString& tipoTela)
{
    const bool orcamentoTravado
        = !dataGuardada.trimmed().isEmpty() && tipoGuardado.trimmed() == kTipoOS && !Caixa_Aberto_Na_Data(dataGuardada);
    if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PEDIDO-RAMO_SALAO_BELEZA"), false).trimmed()
        == QLatin1String("S"))
        return true;
    const EscolhaTipoOS& escolha = escolhaInstalada();
    if (!escolha)
        return false;
    const std::optional<QString> tipo = escolha(!orcamentoTravado);
    // The lock is tested again on the answer, so a chooser that ignores its argument still cannot
    // turn a locked order into a quote.
    if (!tipo || (*tipo == kTipoOrcamentoOS && orcamentoTravado))
        return false;
    tipoTela = *tipo;
    return true;
}

bool Excedeu_qtde_itens_ped(int quantidadeItens)
{
    bool valido = false;
    const std::optional<int> limite = lerLimite(valido);
    if (!valido) {
        ExibeMsg(
            QStringLiteral("A quantidade de ítens permitido para|a OS deve ser configurada."), kTituloLimite, MsgErro);
        return false;
    }
    // The limit itself is allowed: with 30 configured, 30 items pass and 31 are refused.
    if (limite && quantidadeItens > *limite) {
        ExibeMsg(QStringLiteral("A quantidade de ítens permitido foi excedida.||Quantidade de itens permitido : ")
                + QString::number(*limite),
            kTituloLimite, MsgErro);
        return false;
    }
    return true;
}

std::optional<int> Limite_Itens_OS()
{
    bool valido = false;
    return lerLimite(valido);
}

} // namespace pellurix
