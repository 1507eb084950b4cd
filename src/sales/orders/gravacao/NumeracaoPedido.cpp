#include "sales/orders/gravacao/NumeracaoPedido.h"

#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
// The generator's next value and whether VEN_BASIC already holds it, in one round trip: a block that draws
// the value and looks it up (it returns V, the value as stored, and G, 1 when it is taken). Drawn in the
// caller's transaction, so a key or number this save wrote before is seen as taken too.
// (": NAME": the variables keep their colon, which the query layer would otherwise take for a placeholder.)
struct Sorteio {
    QString valor;
    bool guardado = false;
};

Sorteio sortear(const QString& bloco, const QVariantList& valores)
{
    Verifica_Reconexao();
    QSqlQuery consulta = Executa_Select(bloco, valores);
    if (!consulta.next())
        return {};
    return { textoDoCampo(consulta, 0), consulta.value(1).toInt() != 0 };
}

QString blocoDoSorteio(const QString& entrada, const QString& tipo, const QString& valor, const QString& coluna)
{
    exigirNomeSql(coluna);
    return QStringLiteral("EXECUTE BLOCK ") + entrada + QStringLiteral("RETURNS (V ") + tipo
        + QStringLiteral(", G SMALLINT) AS BEGIN V = ") + valor
        + QStringLiteral("; G = 0; IF (EXISTS (SELECT 1 FROM VEN_BASIC WHERE ") + coluna
        + QStringLiteral(" = : V)) THEN G = 1; SUSPEND; END");
}

QString proximoDoGenerator(const QString& generator)
{
    exigirNomeSql(generator);
    return QStringLiteral("GEN_ID(") + generator + QStringLiteral(", 1)");
}
} // namespace

QString generatorNumeroPedOrc(TipoPedido tipo, int filial)
{
    return QStringLiteral("GEN_VEN_BASIC_") + siglaTipo(tipo) + QStringLiteral("_FILIAL")
        + QStringLiteral("%1").arg(filial, 2, 10, QLatin1Char('0'));
}

int GeraProximaChaveTab_NovoPed()
{
    const QString bloco = blocoDoSorteio(QString(), QStringLiteral("BIGINT"),
        proximoDoGenerator(QStringLiteral("CHAVE_VEN_BASIC")), QStringLiteral("CHAVE_TABELA"));
    for (;;) {
        const Sorteio chave = sortear(bloco, {});
        if (!chave.guardado)
            return chave.valor.toInt();
    }
}

QString GeraProximoNumero_PedOrc(TipoPedido tipo, int filial)
{
    const QString prefixo = siglaTipo(tipo) + QStringLiteral("%1-").arg(filial, 2, 10, QLatin1Char('0'));
    const QString bloco = blocoDoSorteio(QStringLiteral("(P VARCHAR(30) = ?) "), QStringLiteral("VARCHAR(60)"),
        QStringLiteral(": P || ") + proximoDoGenerator(generatorNumeroPedOrc(tipo, filial)),
        QStringLiteral("NR_PED_ORC_OS"));
    for (;;) {
        const Sorteio numero = sortear(bloco, { prefixo });
        if (!numero.guardado)
            return numero.valor;
    }
}

} // namespace pellurix
