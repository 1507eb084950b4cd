#include "sales/orders/gravacao/NumeracaoPedido.h"

#include "shared/data/SqlGenerico.h"

namespace pellurix {

namespace {
const QString kVenBasic = QStringLiteral("VEN_BASIC");

bool guardado(const QString& coluna, const QString& valor)
{
    return !MostraCampo_Txt(kVenBasic, coluna, valor, coluna).isEmpty();
}
} // namespace

QString generatorNumeroPedOrc(TipoPedido tipo, int filial)
{
    return QStringLiteral("GEN_VEN_BASIC_") + siglaTipo(tipo) + QStringLiteral("_FILIAL")
        + QStringLiteral("%1").arg(filial, 2, 10, QLatin1Char('0'));
}

int GeraProximaChaveTab_NovoPed()
{
    const QString generator = QStringLiteral("CHAVE_VEN_BASIC");
    for (;;) {
        const QString chave = MostraCampo_Gen(generator);
        if (!guardado(QStringLiteral("CHAVE_TABELA"), chave))
            return chave.toInt();
    }
}

QString GeraProximoNumero_PedOrc(TipoPedido tipo, int filial)
{
    const QString generator = generatorNumeroPedOrc(tipo, filial);
    const QString prefixo = siglaTipo(tipo) + QStringLiteral("%1-").arg(filial, 2, 10, QLatin1Char('0'));
    for (;;) {
        const QString numero = prefixo + MostraCampo_Gen(generator);
        if (!guardado(QStringLiteral("NR_PED_ORC_OS"), numero))
            return numero;
    }
}

} // namespace pellurix
