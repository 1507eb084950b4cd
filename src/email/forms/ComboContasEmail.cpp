/*
 * Replaces the combo's entries before selecting, because the index only has meaning once its items
 * are there.
 */
#include "email/forms/ComboContasEmail.h"

#include "email/ContasEmail.h"

#include <QComboBox>

namespace pellurix {

void Carrega_Contas_Email_Combo(QComboBox* combo)
{
    const email::ItensContasEmail contas = email::Itens_Contas_Email();
    combo->clear();
    combo->addItems(contas.itens);
    combo->setCurrentIndex(contas.selecionado);
}

} // namespace pellurix
