#include "shared/sistema/ExcecaoEvento.h"

#include "shared/core/Erros.h"
#include "shared/data/DadosCad.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AvisoAguarde.h"

namespace pellurix {

void Trata_Excecao_Evento(const std::exception* erro)
{
    // A user who gave up a question has been told already.
    if (erro && dynamic_cast<const AbortoSilencioso*>(erro))
        return;
    const QString texto = erro ? textoDoErro(*erro) : QStringLiteral("Erro desconhecido.");
    try {
        fecharAvisoAguarde();
        if (TF_DadosCad* dados = F_DadosCad()) {
            if (erro && Conexao_Perdida(*erro))
                dados->fechar();
            else
                dados->desfazerTransacoes();
        }
        Grava_Log_Diversos(QStringLiteral("Erro nao tratado em evento de tela"), texto);
        ExibeMsg(QStringLiteral("Ocorreu um erro inesperado. A operação em andamento foi cancelada e nada dela foi "
                                "gravado.||")
                + texto,
            QStringLiteral("ERRO"), MsgErro);
    } catch (...) {
        // Telling it failed too (the log folder, the box): the program still goes on.
    }
}

} // namespace pellurix
