#pragma once

#include "nfe/entry/PoliticaFamiliaNF.h"
#include "shared/forms/FormularioBase.h"

#include <QStringList>

// The notice of the correction letter's legal limits; "Concordo" opens the letter form.
namespace pellurix {

class TF_NF999_CCe_Aviso : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NF999_CCe_Aviso(QWidget* pai = nullptr, const nfe::PoliticaFamiliaNF& politica = {});
    // "Concordo": the letter form, then the notice closes.
    void Btn_ConcordoClick();
    // The memo's lines; the rules and the closing line are each screen family's.
    static QStringList textoAviso(const nfe::PoliticaFamiliaNF& politica = {});
};

} // namespace pellurix
