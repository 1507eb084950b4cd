/*
 * Runs the retrieval of an order from inside the form and dispatches the form's list of other
 * functions. BtnRecuperarPedClick resets the note, lets ServicosEntradaNF load the order, then
 * answers the wizard and moves to the step that suits the recipient. The flag bRecuperandoPedido
 * ties these stages together: it holds the page during the reset, and the retrieval lowers it to
 * signal that the user gave up.
 */
#include "nfe/entry/RecuperacaoPedidoNF.h"

#include "nfe/entry/Assistente.h"
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/ServicosEntradaNF.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/seguranca/Acesso.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QRegularExpression>

namespace pellurix::nfe {

bool BtnRecuperarPedClick(NotaEntrada& nota, ServicosEntradaNF& servicos)
{
    const AvisoAguardeAberto aguarde(QStringLiteral("Aguarde, recuperando dados..."));
    nota.bRecuperandoPedido = true;
    // An NF the user chose to keep is not overwritten by the order.
    if (!Nova_NF(nota, servicos)) {
        nota.bRecuperandoPedido = false;
        return false;
    }
    const qint64 chave = servicos.recuperarPedido(nota);
    // Either sign means nothing was retrieved: the flag lowered during the call, or a key below 1.
    if (!nota.bRecuperandoPedido || chave < 1) {
        nota.bRecuperandoPedido = false;
        // The flag is already down, so this reset may move the form back to step 1.
        Nova_NF(nota, servicos);
        return false;
    }
    nota.iChaveTabelaOrigemNF = chave;
    nota.pedidoRecuperado = MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"),
        QString::number(chave), QStringLiteral("NR_PED_ORC_OS"))
                                .trimmed();
    nota.pedidoRecuperadoVisivel = true;
    Sincroniza_Assistente_Com_NF(nota);
    nota.bRecuperandoPedido = false;
    nota.botoes.tipo = TipoNotaAssistente::Saida;
    nota.botoes.finalidade = FinalidadeAssistente::Normal;
    QString digitos = nota.cab.cnpjCpf;
    digitos.remove(QRegularExpression(QStringLiteral("\\D")));
    nota.trocaAbaPermitida = true;
    // Eleven digits are a CPF, that is, a person; punctuation was removed first so that it does
    // not affect the length.
    if (!nota.cab.isentoIE && digitos.size() != 11) {
        Muda_Pagina(nota, PaginaPasso3);
        nota.tagPagina = 3;
    } else {
        nota.botoes.motivo = MotivoAssistente::Consumo;
        Muda_Pagina(nota, PaginaPasso4);
        nota.tagPagina = 4;
    }
    // Changing tabs is allowed just for the move made above.
    nota.trocaAbaPermitida = false;
    nota.bPlanoBloqueado = false;
    return true;
}

void Outras_Funcoes_NF(NotaEntrada& nota, ServicosEntradaNF& servicos, const QString& codigo,
    const std::function<void(const QString& pasta)>& abrirPasta)
{
    // The entries look like "02 - ...", so the first two characters choose the function; an
    // unknown code does nothing.
    const QString c = codigo.left(2);
    if (c == QLatin1String("02")) {
        if (Verifica_Acesso(QStringLiteral("NFE_CCE"), true))
            servicos.avisoCartaCorrecao();
    } else if (c == QLatin1String("03")) {
        if (abrirPasta)
            abrirPasta(Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, nota.cab.filialEmitente));
    } else if (c == QLatin1String("04")) {
        servicos.recuperarCupom(nota);
    }
}

} // namespace pellurix::nfe
