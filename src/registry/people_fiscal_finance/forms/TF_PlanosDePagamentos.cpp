/*
 * Gives the payment-plan register its starting values and its own deletion. Clearing the screen
 * sets the minimum value to zero and four options to "N". Deletion goes through the right, an
 * empty code, the system's default plans, a warning and a question before it calls
 * Exclui_Cadastro.
 */
#include "registry/people_fiscal_finance/forms/TF_PlanosDePagamentos.h"

#include "registry/people_fiscal_finance/PlanosPagamento.h"
#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

TF_PlanosDePagamentos::TF_PlanosDePagamentos(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_PlanosDePagamentos(), pai)
{
    // The base constructor cannot reach the override below, so the starting values are set here.
    LimpaCampos();
}

void TF_PlanosDePagamentos::LimpaCampos()
{
    TF_CadastroPadrao::LimpaCampos();
    definirTexto(QStringLiteral("C_VrMinimo"), QStringLiteral("0,00"));
    for (const char* caixa : { "C_ExigirCCli", "C_ChPre", "C_Duplic", "C_ImprPlano" })
        definirTexto(QLatin1String(caixa), QStringLiteral("N"));
}

void TF_PlanosDePagamentos::BtnExcluirClick()
{
    if (!direito(ComandoCadastro::Excluir))
        return;
    // One copy of the record serves the checks, the question and the deletion.
    const RegistroCadastro r = registro();
    const QString codigo = r.value(QStringLiteral("CODIGO_PLANO")).trimmed();
    if (codigo.isEmpty())
        return;
    if (Plano_Padrao(codigo, r.value(QStringLiteral("NATUREZA")))) {
        ExibeMsg(QStringLiteral("Não é possível excluir Plano Padrão do Sistema."),
            QStringLiteral("Plano de Pagamento Padrão"), MsgInformacao);
        return;
    }
    ExibeMsg(Aviso_Excluir_Plano(), QStringLiteral("AVISO AO OPERADOR DO SISTEMA"), MsgInformacao);
    if (ExibeMsg(definicao().textos.perguntaExcluir + QStringLiteral("|") + r.value(QStringLiteral("NOME"))
                + QStringLiteral("?"),
            definicao().textos.tituloExcluir, MsgPergunta)
        != RespSim)
        return;
    try {
        Exclui_Cadastro(definicao(), r, true);
    } catch (const AbortoSilencioso&) {
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            definicao().textos.tituloErroExcluir, MsgErro);
        return;
    }
    LimpaCampos();
    HabilitaEdit(QStringLiteral("D"));
    definirEstado(EstadoCadastro::Ocioso);
}

} // namespace pellurix
