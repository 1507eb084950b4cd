#pragma once

#include "shared/forms/FormularioBase.h"

#include <QStringList>

// The notice of the correction letter's legal limits; "Concordo" opens the letter form.
namespace pellurix {

class TF_NF999_CCe_Aviso : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NF999_CCe_Aviso(QWidget* pai = nullptr);
    // "Concordo": the letter form, then the notice closes.
    void Btn_ConcordoClick();
    static QStringList textoAviso();
};

} // namespace pellurix
