#include "sales/tables/forms/TelasMesas.h"

#include "sales/orders/FracaoItem.h"
#include "sales/orders/salvos/VeioDaMesa.h"
#include "sales/tables/forms/DialogosMesa.h"
#include "sales/tables/forms/TF_Ped020_Mesa.h"

#include <QApplication>

namespace pellurix {

void registrarTelasMesas()
{
    definirMostrarMesas(&TF_Ped020_Mesa::Mostrar);
    definirDialogoFracao([](const QString& produto) {
        // Read at every question: the file the user edits is seen at once.
        const QString arquivo = Arquivo_Pizzaria();
        TFFracaoProduto dialogo(Fracoes_Pizzaria(arquivo), produto, arquivo, QApplication::activeWindow());
        return dialogo.exec() == QDialog::Accepted ? dialogo.Qtde_Fracoes : 0;
    });
}

} // namespace pellurix
