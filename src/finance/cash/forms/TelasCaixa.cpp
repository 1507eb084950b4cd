#include "finance/cash/forms/TelasCaixa.h"

#include "finance/cash/forms/TF_Ab_Caixa.h"
#include "finance/cash/forms/TF_Caixa.h"
#include "finance/cash/forms/TF_Cons_Ab_Caixa.h"
#include "finance/cash/forms/TF_Cons_Turnos.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/DadosCad.h"
#include "shared/forms/Formularios.h"

#include <QPointer>

namespace pellurix {

void Abre_Tela_Caixa()
{
    Verifica_Reconexao();
    static QPointer<TF_Caixa> tela;
    if (!tela)
        tela = detalhe::formularioAberto<TF_Caixa>();
    if (tela) {
        tela->MaximizarJanela();
        return;
    }
    tela = new TF_Caixa();
    tela->setAttribute(Qt::WA_DeleteOnClose);
    tela->showMaximized();
}

void registrarTelasCaixa(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrar(QStringLiteral("TF_Caixa"), Abre_Tela_Caixa);
    registrarFormularioConsulta(
        QStringLiteral("TF_Cons_Ab_Caixa"), [] { return std::make_unique<TF_Cons_Ab_Caixa>(); });
    registrarFormularioConsulta(QStringLiteral("TF_Cons_Turnos"), [] { return std::make_unique<TF_Cons_Turnos>(); });
    // A register day deleted on the register-day screen leaves the cash screen that showed it.
    TF_Ab_Caixa::definirAvisoExclusao([](const QDate& data) {
        if (TF_Caixa* tela = detalhe::formularioAberto<TF_Caixa>())
            tela->diaExcluido(data);
    });
}

} // namespace pellurix
