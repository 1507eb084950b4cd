/*
 * Works out the fiscal fields of the rows of an NFC-e: tax codes, ICMS rate and base, description,
 * NCM, and the cents of discount, addition and freight each row carries. Nothing is stored between
 * calls, so results depend on the arguments alone. The waiter test and the CST or CSOSN feed the
 * CFOP, and the CFOP in turn decides the base and whether the row is a service. The two list
 * functions need every row of the note at once, and their results match the rows by position.
 */
#include "nfce/RegrasItemNFCe.h"

#include "nfce/TotaisNFCe.h"
#include "shared/texto/Acentos.h"

namespace pellurix {

namespace {

Decimal centavos(const Decimal& v)
{
    return v.arredondado(2, Arredondamento::MeioParaCima);
}

bool garcomDF(const ContextoItemNFCe& c, const LinhaItemNFCe& l)
{
    return E_Item_Servico_Garcom(c, l) && c.ufEmpresa.trimmed() == QStringLiteral("DF");
}

bool em(const QString& codigo, std::initializer_list<const char*> lista)
{
    for (const char* c : lista)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

} // namespace

bool E_Item_Servico_Garcom(const ContextoItemNFCe& c, const LinhaItemNFCe& l)
{
    // Without the empty check, a branch with no waiter code would match every row whose product
    // code is blank.
    return !c.codigoGarcom.trimmed().isEmpty() && l.codigoProduto.trimmed() == c.codigoGarcom.trimmed();
}

QString CST_Item(const ContextoItemNFCe& c, const LinhaItemNFCe& l)
{
    // Skips the origin digit: "060" gives "60". A blank field gives an empty code.
    return garcomDF(c, l) ? QStringLiteral("41") : l.situacaoTrib.trimmed().mid(1, 2);
}

QString CSOSN_Item(const ContextoItemNFCe& c, const LinhaItemNFCe& l)
{
    if (garcomDF(c, l))
        return QStringLiteral("400");
    QString csosn = l.csosn.trimmed();
    if (csosn.isEmpty())
        csosn = l.csosnParaDentro.trimmed();
    return csosn.isEmpty() ? QStringLiteral("102") : csosn;
}

QString CFOP_Item(const ContextoItemNFCe& c, const LinhaItemNFCe& l)
{
    if (l.cfopItens.trimmed().isEmpty()) {
        // Any CRT other than "3", a blank one included, is judged by CSOSN. A row with no CSOSN at
        // all counts as "102" and so gets 5102.
        if (c.crt != QStringLiteral("3"))
            return em(CSOSN_Item(c, l), { "101", "102", "103", "300", "400", "500", "900" }) ? QStringLiteral("5102")
                                                                                             : QStringLiteral("5405");
        // "060" gives CST "60", which is not listed, hence 5405. A blank CST ends there too,
        // unlike a blank CSOSN.
        return em(CST_Item(c, l), { "00", "20", "40", "41", "50", "51", "90" }) ? QStringLiteral("5102")
                                                                                : QStringLiteral("5405");
    }
    // Wins over whatever CFOP is stored, even 5.933.
    if (garcomDF(c, l))
        return QStringLiteral("5101");
    QString cfop = l.cfopItens.trimmed();
    cfop.remove(QLatin1Char('.'));
    cfop.remove(QLatin1Char(','));
    return cfop;
}

QString Origem_Item(const LinhaItemNFCe& l)
{
    const QString s = l.situacaoTrib.trimmed();
    return s.isEmpty() ? QStringLiteral("0") : s.left(1);
}

Decimal Aliquota_ICMS_Item(const ContextoItemNFCe& c, const LinhaItemNFCe& l)
{
    if (c.crt == QStringLiteral("1") || garcomDF(c, l))
        return {};
    return centavos(l.aliquotaIcms);
}

Decimal Base_ICMS_Item(const ContextoItemNFCe& c, const LinhaItemNFCe& l, const Decimal& desconto)
{
    // An exempt row must not add a base to the totals, so a zero rate gives a zero base.
    if (CFOP_Item(c, l) == QStringLiteral("5933") || Aliquota_ICMS_Item(c, l).isZero())
        return {};
    return BaseIcmsLinhaNFCe(l.valorTotal, desconto, l.reducaoBase);
}

bool ItemComoServicoNFCe(const ContextoItemNFCe& c, const LinhaItemNFCe& l)
{
    return E_Item_Servico_Garcom(c, l) || CFOP_Item(c, l) == QStringLiteral("5933");
}

QString CodigoBarrasItemNFCe(bool enviarCodigoBarras, const QString& codigoBarra)
{
    const QString codigo = codigoBarra.trimmed();
    if (!enviarCodigoBarras || codigo.isEmpty() || codigo.startsWith(QLatin1Char('2')))
        return QStringLiteral("SEM GTIN");
    return codigo;
}

QString DescricaoItemNFCe(
    const ContextoItemNFCe& c, const LinhaItemNFCe& l, const QString& nome, int numeroItem, bool homologacao)
{
    // In homologation the later items return the name as it came, with no cut, rate or character
    // cleaning.
    if (homologacao)
        return numeroItem == 1 ? QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")
                               : nome;
    if (garcomDF(c, l))
        return QStringLiteral("Gorjeta");
    // The cut applies to the name alone, so the rate is never truncated: 18 appends "(18,00%)".
    QString descricao = nome.left(120).trimmed();
    if (c.crt != QStringLiteral("1"))
        descricao += QStringLiteral("(")
            + centavos(l.aliquotaIcms).toString(2).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral("%)");
    return Remove_Caracteres_Indesejaveis(QStringLiteral("xProd_I04"), descricao);
}

QString NcmItemNFCe(const ContextoItemNFCe& c, const LinhaItemNFCe& l, const QString& ncm)
{
    QString cfop = l.cfopItens.trimmed();
    cfop.remove(QLatin1Char('.'));
    cfop.remove(QLatin1Char(','));
    // A service, and the waiter's charge in the Federal District, has no NCM of goods.
    if (cfop == QStringLiteral("5933") || garcomDF(c, l))
        return QStringLiteral("00");
    return ncm.trimmed();
}

Decimal FreteItemNFCe(const Decimal& freteCabecalho, int itens)
{
    if (itens <= 0)
        return {};
    // The exact quotient rounded half away from zero to cents, in millionths.
    const Decimal fixo = Decimal::fromString(freteCabecalho.toString(6));
    __int128 m = fixo.mantissa();
    // Brings the mantissa to six decimals, which the divisor below relies on: millionths divided
    // by 10000 are cents.
    for (int e = fixo.escala(); e < 6; ++e)
        m *= 10;
    // Integer division truncates toward zero and the remainder keeps the sign, so the half test
    // works on the magnitude. 20.00 over 3 items is 20000000 / 30000 = 666, remainder 20000;
    // doubled it passes 30000, giving 6.67.
    const bool negativo = m < 0;
    if (negativo)
        m = -m;
    const __int128 divisor = __int128(itens) * 10000;
    __int128 cents = m / divisor;
    if ((m % divisor) * 2 >= divisor)
        ++cents;
    return Decimal::fromUnidades(negativo ? -cents : cents, 2);
}

QList<Decimal> DescontosItensNFCe(const QList<LinhaItemNFCe>& linhas)
{
    Decimal cabecalho;
    Decimal arredondados;
    // The rounding cent goes on the largest row that has a discount of its own: put nowhere, the items' discounts
    // would not add up to the header's.
    qsizetype maior = -1;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const Decimal diferenca = linhas[i].valorTotal - linhas[i].valorComDesconto;
        // Summed before rounding. Three discounts of 0.333 make 0.999, or 1.00, against 0.33 three
        // times, leaving a residue of 0.01.
        cabecalho += diferenca;
        if (!(diferenca > Decimal(0)))
            continue;
        arredondados += centavos(diferenca);
        if (maior < 0 || linhas[i].valorTotal > linhas[maior].valorTotal)
            maior = i;
    }
    Decimal residuo = centavos(cabecalho) - arredondados;
    QList<Decimal> descontos;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const Decimal diferenca = linhas[i].valorTotal - linhas[i].valorComDesconto;
        Decimal desconto = diferenca > Decimal(0) ? centavos(diferenca) : Decimal();
        if (!desconto.isZero() && i == maior && !residuo.isZero()) {
            // The residue may be negative: two discounts of 0.335 round to 0.34 each against 0.67,
            // so the chosen row drops to 0.33.
            desconto = centavos(desconto + residuo);
            residuo = Decimal();
        }
        descontos << desconto;
    }
    return descontos;
}

QList<Decimal> AcrescimosItensNFCe(
    const ContextoItemNFCe& c, const QList<LinhaItemNFCe>& linhas, const Decimal& acrescimoCabecalho)
{
    const Decimal cabecalho = centavos(acrescimoCabecalho);
    Decimal acumulado;
    QList<Decimal> acrescimos;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const LinhaItemNFCe& l = linhas[i];
        const bool servico = ItemComoServicoNFCe(c, l);
        const Decimal proprio = centavos(l.acrescimo);
        // A service's addition goes to its ISSQN group; it has no values record of its own.
        const Decimal registro = servico ? Decimal() : proprio;
        acumulado += servico ? proprio : registro;
        Decimal item = servico ? proprio : registro;
        if (i + 1 < linhas.size()) {
            // With a header of 10.00 and goods additions of 4, 8 and 3, the second would reach 12,
            // so it gets zero and the sum returns to 4.
            if (centavos(acumulado) > cabecalho) {
                item = Decimal();
                acumulado -= registro;
            }
        } else if (centavos(acumulado) != cabecalho) {
            // Own addition less the excess of the running sum over the header. In that example the
            // sum is 7, so 3 - (7 - 10) = 6, and 4 + 0 + 6 closes at 10.00. A negative result
            // becomes zero.
            const Decimal resto = centavos(l.acrescimo - (acumulado - acrescimoCabecalho));
            item = resto.negativo() ? Decimal() : resto;
        } else {
            item = l.acrescimo > Decimal(0) ? proprio : Decimal();
        }
        acrescimos << item;
    }
    return acrescimos;
}

} // namespace pellurix
