#pragma once

#include "nfe/entry/NotaEntrada.h"

// The frame of the entry form: whether it may open, the reset for a new NF, the discard and data-loss
// questions, closing, and which item tax fields the regime shows.
namespace pellurix::nfe {

class ServicosEntradaNF;

// False (with the "UF EMITENTE" error) when the issuer's state is not configured: the form must not stay.
bool Pode_Abrir_Form(const NotaEntrada& nota);
// The branch's mark that the complementary information was converted, written once through ConfigGrava.
void Marca_Conversao_Inf_Comp();

// Resets everything for a new NF; origin "NF_DEV_MANUAL" keeps the page and the return fields.
void PreparaParaNovaNF(NotaEntrada& nota, ServicosEntradaNF& servicos, const QString& origem = {});

bool Confirma_Descartar_NF(NotaEntrada& nota);
bool Confirma_Perda_Dados_NF(NotaEntrada& nota);
// "N&ova NF": true when the form was reset.
bool Nova_NF(NotaEntrada& nota, ServicosEntradaNF& servicos);
// "Canc.Edição": true when the form was reset.
bool Cancela_Edicao_NF(NotaEntrada& nota, ServicosEntradaNF& servicos);
// F9 / "Fechar": only on page 0 or 5.
bool Pode_Fechar_Pela_Pagina(const NotaEntrada& nota);
// Closing with items asks; "Não" keeps the form open.
bool Confirma_Fechar_Form(const NotaEntrada& nota);

// The tax fields the item editor shows for the regime and the CFOP.
struct CamposTributosRegime {
    bool ipi = true;
    bool reducao = true;
    bool aliquotaICMS = true;
    bool fcp = true;
    bool calculadoraICMS = false;
};
CamposTributosRegime Ajusta_Campos_Tributos_Regime(const NotaEntrada& nota, const QString& cfopItem);

} // namespace pellurix::nfe
