/*
 * Registers the order screens with whoever opens them: the extra fields viewer as a look-up form,
 * the entry screen through the callback received, and the instalment dialog as a function. No
 * dialog is shown during registration; the viewer is built when its factory runs.
 */
#include "sales/orders/forms/TelasPedido.h"

#include "finance/receivables_payables/forms/TF_GeraParcelasVen.h"
#include "finance/receivables_payables/forms/TF_GeraParcelasVen_Tablet.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/orders/forms/TF_VenOrca_Extras.h"
#include "sales/orders/salvos/forms/TelaPedidoAberta.h"
#include "shared/consultas/Consultas.h"
#include "shared/forms/Formularios.h"

namespace pellurix {

namespace {

// The extras viewer as the look-up seam opens it.
class ConsultaCamposExtras : public FormularioConsulta {
public:
    void ajustar(const QVariantMap& ajustes) override { m_form.ajustar(ajustes); }
    int executar() override
    {
        // The result of exec() is ignored because a read-only viewer has no choice to report, and
        // campo() likewise returns an invalid value for any name.
        m_form.exec();
        return ResultadoOK;
    }
    QVariant campo(const QString&) const override { return {}; }

private:
    TF_VenOrca_Extras m_form;
};

} // namespace

void registrarTelasPedido(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrarFormularioConsulta(
        QStringLiteral("TF_VenOrca_Extras"), [] { return std::make_unique<ConsultaCamposExtras>(); });
    registrar(QStringLiteral("TF_Ped010_Dados_Entra"), Abridor_Formulario<TF_Ped010_Dados_Entra>());
    registrarTelaPedidoSalvo();
    // The instalment dialog of the receivables, as the closing tab asks it.
    registrarDialogoParcelas([](bool tablet, const PreenchimentoParcelas& preenchimento) {
        // Only the non-tablet dialog receives the prefilled values.
        return tablet ? TF_GeraParcelasVen_Tablet::perguntar() : TF_GeraParcelasVen::perguntar(preenchimento);
    });
}

} // namespace pellurix
