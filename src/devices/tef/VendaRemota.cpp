/*
 * Keeps the one base that remote sales are read from, building the web one only when none is
 * installed at the time of the request.
 */
#include "devices/tef/VendaRemota.h"

#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::tef {

namespace {
std::unique_ptr<BaseRemotaVenda>& instalada()
{
    static std::unique_ptr<BaseRemotaVenda> base;
    return base;
}
} // namespace

void definirBaseRemotaVenda(std::unique_ptr<BaseRemotaVenda> base)
{
    instalada() = std::move(base);
}

BaseRemotaVenda* baseRemotaVenda()
{
    if (!instalada())
        instalada() = Base_Remota_Venda_Web();
    // The holder keeps ownership; installing another base destroys this object.
    return instalada().get();
}

void avisarRemotoIndisponivel()
{
    ExibeMsg(QStringLiteral("A base remota não está disponível nesta instalação.|A venda remota não pode ser paga "
                            "por aqui."),
        QStringLiteral("MYSQL"), MsgErro);
}

} // namespace pellurix::tef
