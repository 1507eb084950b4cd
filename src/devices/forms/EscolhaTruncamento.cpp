/*
 * Asks through the shared choice dialog whether values are truncated or rounded, and returns the
 * picked index or -1 when it is not accepted.
 */
#include "devices/forms/EscolhaTruncamento.h"

#include "shared/dialogos/TF_Escolha.h"

#include <QGroupBox>
#include <QPushButton>

namespace pellurix {

int Escolhe_Truncamento_Arredondamento()
{
    TF_Escolha dialogo(QStringLiteral("F_ECF_TruncaArredond"), QStringLiteral("Comandos da impressora fiscal"),
        QStringLiteral(" Tratamento de valores "), { QStringLiteral("Truncamento"), QStringLiteral("Arredondamento") });
    dialogo.Grupo->setObjectName(QStringLiteral("C_TrataValoresECF"));
    dialogo.BtnOK->setText(QStringLiteral("OK F12"));
    dialogo.BtnOK->setToolTip(QStringLiteral("Gravar"));
    dialogo.BtnCancelar->setToolTip(QStringLiteral("Gravar"));
    if (Executa_Dialogo(dialogo) != QDialog::Accepted)
        return -1;
    // The index follows the captions given to the constructor, so swapping them would swap the
    // meaning of 0 and 1.
    return dialogo.itemEscolhido();
}

} // namespace pellurix
