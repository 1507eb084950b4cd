#include "sales/tables/forms/TelasMesas.h"

#include "sales/orders/FracaoItem.h"
#include "sales/orders/salvos/VeioDaMesa.h"
#include "sales/tables/forms/DialogosMesa.h"
#include "sales/tables/forms/TF_Ped020_Mesa.h"
#include "shared/core/Sessao.h"

#include <QApplication>
#include <QDir>

namespace pellurix {

void registrarTelasMesas()
{
    definirMostrarMesas(&TF_Ped020_Mesa::Mostrar);
    definirDialogoFracao([](const QString& produto) {
        // Read once, at the first question: a change to the file is seen after a restart.
        static const QStringList fracoes = Fracoes_Pizzaria(
            QDir(sessao().sPastaSistema.isEmpty() ? QCoreApplication::applicationDirPath() : sessao().sPastaSistema)
                .filePath(QStringLiteral("Pizzaria.Ini")));
        TFFracaoProduto dialogo(fracoes, produto, QApplication::activeWindow());
        return dialogo.exec() == QDialog::Accepted ? dialogo.Qtde_Fracoes : 0;
    });
}

} // namespace pellurix
