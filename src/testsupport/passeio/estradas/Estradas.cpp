/*
 * Joins the groups' roads into one catalogue and runs the groups' preparations one after another,
 * gathering what they report as failures.
 */
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/Operadores.h"

namespace pellurix::passeio {

const QList<Estrada>& estradasDoPasseio()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid and later calls do not ask the groups again.
    static const QList<Estrada> todas = [] {
        QList<Estrada> estradas;
        for (auto grupo : { estradasDeVenda, estradasDeCaixa, estradasDeCompras, estradasDaOficina, estradasDaNFSe,
                 estradasDeTroca, estradasDeFinanceiro, estradasDeNotas, estradasDoBalcao, estradasDeEstoque,
                 estradasDeCompraXml, estradasDeDesconto, estradasDoCupomDoCaixa, estradasDoAtendimento,
                 estradasDosPapeisDoFinanceiro, estradasDeCadastros })
            estradas << grupo();
        return estradas;
    }();
    return todas;
}

QStringList prepararEstradasDoPasseio()
{
    QStringList falhas;
    // Runs in the order listed, and a failure reported by one does not stop the next. Unlike the
    // catalogue, nothing is kept: a second call prepares everything again.
    for (auto preparo : { cadastrarOperadores, prepararEstradasDeCompras, prepararOficina, prepararTrocas,
             prepararEstradasDeFinanceiro, prepararBalcao, prepararDescontos, prepararNotas })
        falhas << preparo();
    return falhas;
}

} // namespace pellurix::passeio
