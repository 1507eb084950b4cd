#include "nfe/entry/ServicosEntradaNF.h"

#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::nfe {

namespace {
void avisar()
{
    ExibeMsg(ServicosIndisponiveis::mensagem(), QString::fromUtf8("FUNÇÃO NÃO DISPONÍVEL"), MsgInformacao);
}
} // namespace

QString ServicosIndisponiveis::mensagem()
{
    return QString::fromUtf8("Esta função da emissão de NF-e ainda não está disponível nesta versão do sistema.");
}

void ServicosIndisponiveis::concluirAssistente(NotaEntrada&)
{
    avisar();
}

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

QString ServicosIndisponiveis::gerenciadorNF(NotaEntrada&)
{
    avisar();
    return QStringLiteral("|CHAVE_TAB=0=CHAVE_TAB| |OPERACAO=C_Operacao=OPERACAO|");
}

} // namespace pellurix::nfe
