#pragma once

#include <QString>
#include <functional>
#include <optional>

// The steps the items tab takes before it proceeds: whether the document becomes a service order or stays
// a quote, and whether its item list is within the configured limit.
namespace pellurix {

// The chooser of the document's type ("OS" or "OSO"); nothing when the user closed it without a choice.
// `orcamentoPermitido` false: the quote button is locked.
using EscolhaTipoOS = std::function<std::optional<QString>(bool orcamentoPermitido)>;
// Installed by the forms at start-up (the window TF_VenOS2Confirma); tests put their own.
void definirEscolhaTipoOS(EscolhaTipoOS escolha);

// Confirmar_OS: the stored date ("dd/mm/yyyy") and type of the document on screen (empty for a new one).
// In beauty-salon mode (PEDIDO-RAMO_SALAO_BELEZA "S") nothing is asked and the type stays. Otherwise the
// chooser is asked, with the quote locked for a stored O.S. of a day whose cash register is no longer open;
// true when a type was chosen, and `tipoTela` takes it.
bool Confirmar_OS(const QString& dataGuardada, const QString& tipoGuardado, QString& tipoTela);

// Excedeu_qtde_itens_ped: true while `quantidadeItens` is within OS-NrMaximoItensNaTelaOS ("0": no limit);
// a setting that is no whole number, or a list over the limit, is told and answers false.
bool Excedeu_qtde_itens_ped(int quantidadeItens);

// The limit the item grid enforces: nothing when there is none ("0") or the setting is no whole number.
std::optional<int> Limite_Itens_OS();

} // namespace pellurix
