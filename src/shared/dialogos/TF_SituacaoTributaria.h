#pragma once

#include "shared/dialogos/TF_Escolha.h"

// The two choosers of an item's ICMS CST, both captioned "Situação Tributária": the goods origin and the
// ICMS situation. Enter or F12 confirm, Esc cancels; the first item is chosen when they open.
namespace pellurix {

class TF_OrigemMerc : public TF_Escolha {
    Q_OBJECT
public:
    explicit TF_OrigemMerc(QWidget* pai = nullptr);
};

class TF_TribPeloICMSMerc : public TF_Escolha {
    Q_OBJECT
public:
    explicit TF_TribPeloICMSMerc(QWidget* pai = nullptr);
};

// The origin digit chosen ("0" to "8"); empty when cancelled.
void Escolhe_Origem_Mercadoria(QString& origem);
// The two-digit situation chosen ("00" ... "90"); empty when cancelled.
void Escolhe_CST_ICMS(QString& cst);

} // namespace pellurix
