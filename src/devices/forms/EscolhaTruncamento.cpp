#include "devices/forms/EscolhaTruncamento.h"

#include "shared/dialogos/TF_Escolha.h"

#include <QGroupBox>

namespace pellurix {

int Escolhe_Truncamento_Arredondamento()
{
    TF_Escolha dialogo(QStringLiteral("F_ECF_TruncaArredond"), QStringLiteral("Comandos da impressora fiscal"),
        QStringLiteral(" Tratamento de valores na impressora fiscal "),
        { QStringLiteral("&Truncamento"), QStringLiteral("&Arredondamento") });
    dialogo.Grupo->setObjectName(QStringLiteral("C_TrataValoresECF"));
    if (Executa_Dialogo(dialogo) != QDialog::Accepted)
        return -1;
    return dialogo.itemEscolhido();
}

} // namespace pellurix
