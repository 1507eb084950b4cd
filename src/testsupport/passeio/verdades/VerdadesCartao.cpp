#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/Donas.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

namespace pellurix::passeio {

using namespace verdades;

namespace {

// Every card charge the network confirmed and did not cancel pays a sale that stands: its coupon closed on the
// workstation's printer and not cancelled there, and the coupon document it was closed for alive. A customer charged
// for a coupon that was cancelled, or that never closed, paid for nothing.
QStringList conferirCartaoComVenda(const ContextoVerdades& contexto)
{
    QStringList falhas;
    for (const CobrancaCartao& c : contexto.cartoes) {
        if (!c.confirmada || c.cancelada)
            continue;
        const QString qual = QStringLiteral("cartão NSU %1 de %2 centavos (cupom %3, estação %4) confirmado pela rede")
                                 .arg(c.nsu, c.centavos, c.documento)
                                 .arg(c.estacao);
        if (!c.chaveDoCupom) {
            falhas << qual + QStringLiteral(" sem cupom fechado na impressora");
            continue;
        }
        const QVariant cancelado
            = valor(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = ? AND TIPO_DOC = 'ECF'"),
                { c.chaveDoCupom });
        if (!cancelado.isValid())
            falhas << qual + QStringLiteral(": o documento %1 do cupom não existe").arg(c.chaveDoCupom);
        else if (texto(cancelado) == QLatin1String("S"))
            falhas << qual + QStringLiteral(": o documento %1 do cupom está cancelado").arg(c.chaveDoCupom);
    }
    return falhas;
}

} // namespace

QList<Verdade> verdadesDoCartao()
{
    return { { QStringLiteral("cartao.confirmado_com_venda"), donas::kBalcao, conferirCartaoComVenda } };
}

} // namespace pellurix::passeio
