/*
 * Supplies the fallback answers for NF functions that are not available. Most tell the user so
 * through one shared notice and then return a value meaning nothing was done, such as false or 0.
 * A few answer silently with a fixed value, and the emission steps are served by an object that
 * refuses whichever step it is asked to run.
 */
#include "nfe/entry/ServicosEntradaNF.h"

#include "nfe/entry/EnvioNF.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::nfe {

void ServicosIndisponiveis::avisar()
{
    ExibeMsg(ServicosIndisponiveis::mensagem(), QString::fromUtf8("FUNÇÃO NÃO DISPONÍVEL"), MsgInformacao);
}

namespace {

// No step can run yet: the first one says so and the chain stops there.
class PassosIndisponiveis : public PassosEmissaoNF {
public:
    QString executar(PassoEmissao, EnvioNF&) override
    {
        ServicosIndisponiveis::avisar();
        return ServicosIndisponiveis::mensagem();
    }
};
} // namespace

// 0 is also what Recuperar_Pedido gives when nothing was taken over.
qint64 ServicosEntradaNF::recuperarPedido(NotaEntrada&)
{
    ServicosIndisponiveis::avisar();
    return 0;
}

void ServicosEntradaNF::recuperarCupom(NotaEntrada&)
{
    ServicosIndisponiveis::avisar();
}

void ServicosEntradaNF::avisoCartaCorrecao()
{
    ServicosIndisponiveis::avisar();
}

QString ServicosIndisponiveis::mensagem()
{
    return QString::fromUtf8("Esta função da emissão de NF-e ainda não está disponível nesta versão do sistema.");
}

void ServicosIndisponiveis::concluirAssistente(NotaEntrada&)
{
    avisar();
}

// Answers without the notice, as does codigoOperacao, so asking for these values does not
// interrupt the user.
QString ServicosIndisponiveis::sugestaoConsumo(const NotaEntrada&)
{
    return QStringLiteral("C");
}

QString ServicosIndisponiveis::codigoOperacao(const NotaEntrada&)
{
    return {};
}

bool ServicosIndisponiveis::validarDestinatario(NotaEntrada&)
{
    avisar();
    return false;
}

bool ServicosIndisponiveis::gravarItem(NotaEntrada&)
{
    avisar();
    return false;
}

bool ServicosIndisponiveis::validarItens(NotaEntrada&)
{
    avisar();
    return false;
}

bool ServicosIndisponiveis::gravarNF(NotaEntrada&)
{
    avisar();
    return false;
}

// The text returned after the notice is not empty, so a caller cannot detect unavailability by
// testing for an empty string.
QString ServicosIndisponiveis::gerenciadorNF(NotaEntrada&)
{
    avisar();
    return QStringLiteral("|CHAVE_TAB=0=CHAVE_TAB| |OPERACAO=C_Operacao=OPERACAO|");
}

bool ServicosIndisponiveis::cancelarNF(NotaEntrada&, qint64)
{
    avisar();
    return false;
}

bool ServicosIndisponiveis::editarClonarNF(NotaEntrada&, const QString&, qint64)
{
    avisar();
    return false;
}

// The static object outlives the call, so the returned reference stays valid for the caller. It
// holds no state, so sharing it between notes mixes nothing.
PassosEmissaoNF& ServicosIndisponiveis::passosEmissao()
{
    static PassosIndisponiveis passos;
    return passos;
}

} // namespace pellurix::nfe
