/*
 * Reads the state a walk is later measured against, and joins the area groups into one list of
 * truths. The state must be read before the walk writes, since the queries see the tables as they
 * are at the call.
 */
#include "testsupport/passeio/verdades/Verdades.h"

#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

namespace pellurix::passeio {

using namespace verdades;

DiaZero lerDiaZero()
{
    DiaZero d;
    for (const Linha& l : linhas(QStringLiteral("SELECT CODIGO, CUSTO_MEDIO FROM PRODUTOS")))
        d.custoMedio.insert(texto(l.at(0)), decimal(l.at(1)));
    for (const Linha& l : linhas(QStringLiteral("SELECT CHAVE_COMPRA FROM COM_BASIC WHERE TIPO = 'OC'")))
        d.ordensDeCompra.insert(l.at(0).toLongLong());
    // COALESCE keeps purchases whose TIPO is NULL: a bare NULL <> 'OC' is not true in SQL and
    // would drop them.
    for (const Linha& l : linhas(QStringLiteral("SELECT DISTINCT I.CODIGO_PRODUTO FROM COM_ITENS I JOIN COM_BASIC C ON "
                                                "C.CHAVE_COMPRA = I.CHAVE_COMPRA WHERE I.DEU_CUSTO_MEDIO = 'S' AND "
                                                "COALESCE(C.TIPO, '') <> 'OC'")))
        d.primeiroCustoDoDiaZero.insert(texto(l.at(0)));
    return d;
}

const QList<Verdade>& verdadesDaLoja()
{
    // Built on the first call only; later calls get a reference to the same list.
    static const QList<Verdade> todas = [] {
        QList<Verdade> verdades;
        // One group per line: each area adds its own.
        for (auto grupo : {
                 // This order is the list's order, and a group not named here is never listed.
                 verdadesDasNotas,
                 verdadesDoCaixa,
                 verdadesDoEstoque,
                 verdadesDosRecebiveis,
                 verdadesDoPagar,
                 verdadesDosEstados,
                 verdadesDaNumeracao,
                 verdadesDaOficina,
                 verdadesDoBalcao,
                 verdadesDosTurnos,
                 verdadesDosDescontos,
                 verdadesDosRelatorios,
             })
            verdades << grupo();
        return verdades;
    }();
    return todas;
}

QStringList verdadesConhecidas()
{
    QStringList nomes;
    for (const Verdade& v : verdadesDaLoja()) {
        // "caixa.fechamento", for example, has an empty dona, so its name stays out.
        if (!v.dona.isEmpty())
            nomes << v.nome;
    }
    return nomes;
}

} // namespace pellurix::passeio
