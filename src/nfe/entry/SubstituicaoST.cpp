/*
 * Computes the substitution base, value and FCP and keeps them in nota.st. Calcula_BC_ST_MVA
 * drives the chain: it sums the substitution rows, stores the base, then has the FCP and the value
 * derived from it. Percentages keep ten decimals and results are rounded half to even at two.
 */
#include "nfe/entry/SubstituicaoST.h"

#include "shared/fiscal/RegrasFiscais.h"

namespace pellurix::nfe {

namespace {
const Decimal cem = Decimal::fromString(u"100");

Decimal percentual(const Decimal& valor, const Decimal& taxa)
{
    return (valor * taxa).dividido(cem, 10, Arredondamento::MeioParaPar);
}
} // namespace

void Habilita_MVA(NotaEntrada& nota, bool mostrar)
{
    nota.st.mvaVisivel = mostrar;
    if (!mostrar)
        nota.st.mva = Decimal();
}

Decimal Valor_Itens_ST(const NotaEntrada& nota)
{
    Decimal soma;
    for (const ItemNF& item : nota.itens)
        if (QString(item.CFOP_ITENS).replace(QLatin1Char(','), QLatin1Char('.')).contains(QLatin1String(".4")))
            soma = soma + item.VALOR_TOTAL;
    return soma;
}

// Items 1000 and freight 100 with an MVA of 40 give 1100 + 440 = 1540. The base is stored before
// Atualiza_FCP_ST runs, because that function reads it from the NF.
void Calcula_BC_ST_MVA(NotaEntrada& nota)
{
    const Decimal p = Valor_Itens_ST(nota);
    Decimal base = p + nota.st.frete + nota.st.seguro + nota.st.despesas + nota.st.ipi;
    if (nota.st.mva > Decimal())
        base = base + percentual(base, nota.st.mva);
    nota.st.baseST = base.arredondado(2, Arredondamento::MeioParaPar);
    Atualiza_FCP_ST(nota);
    Calcula_ICMS_ST_MVA(nota, p, nota.st.baseST);
}

void Calcula_ICMS_ST_MVA(NotaEntrada& nota, const Decimal& valorItensST, const Decimal& base)
{
    const QString ufEmpresa = UF_Empresa(nota);
    const QString ufDestino = nota.cab.estado.trimmed().toUpper();
    Decimal interna;
    Decimal interestadual;
    if (ufEmpresa != ufDestino) {
        Busca_Aliquotas_ICMS_Interestaduais(ufEmpresa, ufDestino, interna, interestadual);
    } else {
        // Inside one state both rates are the internal one, so the tax falls on the margin and
        // charges alone: at 18, 277.20 - 180.00 = 97.20.
        Busca_Aliquotas_ICMS_Interestaduais(ufDestino, ufDestino, interna, interestadual);
        interestadual = interna;
    }
    nota.st.valorST = (percentual(base, interna) - percentual(valorItensST, interestadual))
                          .arredondado(2, Arredondamento::MeioParaPar);
}

void Atualiza_FCP_ST(NotaEntrada& nota)
{
    // Without a positive base the FCP last computed stays.
    if (!(nota.st.baseST > Decimal()))
        return;
    // An NF without rows has no share to spread: its FCP of substitution is 0.
    if (nota.itens.isEmpty()) {
        nota.st.fcpST = Decimal();
        return;
    }
    // The base is split evenly, whatever each row is worth: 1540 over two rows is 770 each, and a
    // row with rate 2 and own FCP 10.00 adds 15.40 - 10.00 = 5.40.
    const Decimal parcela = nota.st.baseST.dividido(
        Decimal::fromString(QString::number(nota.itens.size())), 2, Arredondamento::MeioParaPar);
    Decimal fcp;
    for (const ItemNF& item : nota.itens)
        fcp = fcp + percentual(item.ALIQUOTA_FCP_ST, parcela) - item.VR_FCP;
    nota.st.fcpST = fcp.arredondado(2, Arredondamento::MeioParaPar);
}

} // namespace pellurix::nfe
