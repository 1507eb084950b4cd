/*
 * Gives the workshop's register screens their extra save and edit rules, and wires the folder's
 * forms to the menu and to order entry. TF_CadastroOficina checks a save before the shared screen
 * performs it. The two registers here inherit that check and supply their definition, and the
 * progress states add a question before a protected record is changed.
 */
#include "services/forms/TF_CadastrosServicos.h"

#include "services/CadastrosServicos.h"
#include "services/ConfirmacaoOS.h"
#include "services/EntradaOS.h"
#include "services/forms/RelatorioGraficoOS.h"
#include "services/forms/TF_Cons_VenOS.h"
#include "services/forms/TF_ProfissionalParceiro.h"
#include "services/forms/TF_Servicos.h"
#include "services/forms/TF_VenOS2.h"
#include "services/forms/TF_VenOS2Confirma.h"
#include "shared/forms/Formularios.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

void TF_CadastroOficina::BtnGravarClick()
{
    if (!podeRegravar())
        return;
    TF_CadastroPadrao::BtnGravarClick();
}

bool TF_CadastroOficina::podeRegravar() const
{
    // Inserting or editing passes at once; only a record being browsed needs the Alterar right.
    return estado() != EstadoCadastro::Navegando || direito(ComandoCadastro::Alterar);
}

TF_GrupoDeServicos::TF_GrupoDeServicos(QWidget* pai)
    : TF_CadastroOficina(Cadastro_GrupoDeServicos(), pai)
{
}

TF_AndamentoOS::TF_AndamentoOS(QWidget* pai)
    : TF_CadastroOficina(Cadastro_AndamentoOS(), pai)
{
}

void TF_AndamentoOS::BtnNovoClick()
{
    TF_CadastroOficina::BtnNovoClick();
    // The base method returns nothing, so the state tells whether a record was really opened for
    // typing.
    if (estado() == EstadoCadastro::Editando)
        focarNoInicio(QStringLiteral("C_Abreviatura"));
}

void TF_AndamentoOS::BtnEditarClick()
{
    // Registro_Protegido is tested first, so other records open without the question; any answer
    // but RespSim leaves the record as shown.
    if (Registro_Protegido(definicao(), registro())
        && ExibeMsg(Pergunta_Alterar_Andamento_Padrao(), QStringLiteral("ALTERAR ANDAMENTO DE O.S."), MsgPergunta)
            != RespSim)
        return;
    iniciarAlteracao();
    if (estado() == EstadoCadastro::Editando)
        focarNoInicio(QStringLiteral("C_Abreviatura"));
}

void registrarTelasServicos(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    Registra_Layout_Grafico_OS();
    registrar(QStringLiteral("TF_Servicos"), Abridor_Formulario<TF_Servicos>());
    registrar(QStringLiteral("TF_GrupoDeServicos"), Abridor_Formulario<TF_GrupoDeServicos>());
    registrar(QStringLiteral("TF_AndamentoOS"), Abridor_Formulario<TF_AndamentoOS>());
    registrar(QStringLiteral("TF_VenOS2"), Abridor_Formulario<TF_VenOS2>());
    registrarConsultaOS();
    definirEscolhaTipoOS(&TF_VenOS2Confirma::escolher);
    definirConfirmacaoParceiroOS(&TF_ProfissionalParceiro::confirmar);
}

} // namespace pellurix
