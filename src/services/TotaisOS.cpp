/*
 * Turns the lines of a service order into totals, then uses those totals to spread the discount
 * over lines and to split payments. Only the classification reads the database; the later steps
 * are arithmetic on its result. Classes and lines are matched by position, so both lists must come
 * from the same items in the same order.
 */
#include "services/TotaisOS.h"

#include "shared/data/SqlGenerico.h"

#include <QHash>

namespace pellurix {

namespace {
constexpr int kCasasMoeda = 2;
// The scale of the line and payment-share columns (VALOR_TOTAL_COM_DESCONTO, LUCRO, VR_LIQ_*).
constexpr int kCasasParcela = 8;
constexpr int kCasasPlano = 6;
constexpr auto kArredonda = Arredondamento::MeioParaCima;

// A service code is a number; a part's code ("000000002.01") is never looked up among the services.
bool codigoDeServico(const QString& codigo)
{
    // The conversion fails on the dot of a part's code, while leading zeros are accepted: "0002"
    // gives 2.
    bool ok = false;
    const int numero = codigo.trimmed().toInt(&ok);
    return ok && numero > 0;
}

struct Cadastro {
    bool produto = false;
    bool servico = false;
    QString descricaoServico;
};

Cadastro procurar(const QString& codigo)
{
    Cadastro c;
    c.produto = !MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("CODIGO"))
                     .isEmpty();
    if (codigoDeServico(codigo)) {
        QSqlQuery servico = Executa_Select(
            QStringLiteral("select S.DESCRICAO from SERVICOS S where S.CODIGO = ?"), { codigo.trimmed().toInt() });
        if (servico.next()) {
            c.servico = true;
            c.descricaoServico = servico.value(0).toString().trimmed();
        }
    }
    return c;
}

bool acimaDeZero(const Decimal& valor)
{
    return valor > Decimal(0);
}

// valor x parte / todo, at the given places; 0 on an empty whole.
Decimal proporcao(const Decimal& valor, const Decimal& parte, const Decimal& todo, int casas)
{
    // A negative whole also gives 0, and the division below never meets a zero divisor.
    if (!acimaDeZero(todo))
        return Decimal(0);
    // Multiplying first leaves a single rounding, at the division.
    return (valor * parte).dividido(todo, casas, kArredonda);
}
} // namespace

QList<ClasseItemOS> Classifica_Itens_OS(const QList<ItemOS>& itens)
{
    QHash<QString, Cadastro> vistos;
    QList<ClasseItemOS> classes;
    classes.reserve(itens.size());
    for (const ItemOS& item : itens) {
        ClasseItemOS classe;
        const QString codigo = item.codigo.trimmed();
        if (!codigo.isEmpty()) {
            // Each distinct code is looked up once, and a code found in neither registry is
            // remembered too.
            if (!vistos.contains(codigo))
                vistos.insert(codigo, procurar(codigo));
            const Cadastro& c = vistos[codigo];
            const bool generico = c.servico && c.descricaoServico == kDescricaoGenerico;
            // A part line needs its code in one of the registries to count. A service line whose
            // registered description is the generic one moves from the services to the parts.
            classe.pecas = (item.peca() || generico) && (c.produto || c.servico);
            // A service whose code is not registered still counts as a service.
            classe.servicos = item.servico() && !generico;
            classe.generico = item.servico() && codigo == kServicoGenerico;
        }
        // A line without a code still adds an empty class, which keeps the positions aligned and
        // leaves its amount out of the totals.
        classes << classe;
    }
    return classes;
}

TotaisOS Calcula_Totais_OS(const QList<ItemOS>& itens, const QList<ClasseItemOS>& classes,
    const Decimal& descontoPercentual, const Decimal& descontoValor)
{
    TotaisOS t;
    for (qsizetype i = 0; i < itens.size() && i < classes.size(); ++i) {
        const Decimal valor = itens[i].valorTotal();
        if (classes[i].pecas)
            t.pecas += valor;
        if (classes[i].servicos)
            t.servicos += valor;
        if (classes[i].generico)
            t.generico += valor;
    }
    // Rounding follows the sum, so fractions of a cent add up first: two lines of 0.004 make 0.01,
    // not 0.00.
    t.pecas = t.pecas.arredondado(kCasasMoeda, kArredonda);
    t.servicos = t.servicos.arredondado(kCasasMoeda, kArredonda);
    t.generico = t.generico.arredondado(kCasasMoeda, kArredonda);
    const Decimal base = t.base();
    // With a base of 199.99 and 10 percent, 19.999 becomes 20.00 and the sub-total 179.99; a
    // further discount amount of 9.99 leaves 170.00 net and a total discount of 29.99.
    const Decimal percentual = acimaDeZero(descontoPercentual) && acimaDeZero(base)
        ? (base * descontoPercentual).dividido(Decimal(100), kCasasMoeda, kArredonda)
        : Decimal(0);
    t.subTotal = base - percentual;
    t.liquido = t.subTotal - descontoValor;
    const bool temBase = acimaDeZero(t.pecas) || acimaDeZero(t.servicos);
    const bool temDesconto = acimaDeZero(descontoValor) || acimaDeZero(descontoPercentual);
    t.descontoTotal = temBase && temDesconto ? descontoValor + percentual : Decimal(0);
    return t;
}

TotaisOS CalculaTotaisFormPed(const DocumentoOS& documento)
{
    return Calcula_Totais_OS(
        documento.itens, Classifica_Itens_OS(documento.itens), documento.descontoPercentual, documento.descontoValor);
}

Decimal Valor_Com_Desconto_OS(const Decimal& valorTotal, const TotaisOS& totais)
{
    // With a base of 200 and a total discount of 20, a line of 50 gives up 5 and keeps 45.
    return valorTotal - proporcao(valorTotal, totais.descontoTotal, totais.base(), kCasasParcela);
}

Decimal Lucro_Item_OS(const Decimal& valorTotal, const Decimal& qtde, const Decimal& custo, const TotaisOS& totais)
{
    // Without a cost the profit is reported as 0, since the whole discounted price would otherwise
    // count as profit.
    if (custo.isZero())
        return Decimal(0);
    return Valor_Com_Desconto_OS(valorTotal, totais) - custo * qtde;
}

DivisaoPlanoOS Divide_Plano_OS(const Decimal& valor, const TotaisOS& totais)
{
    DivisaoPlanoOS d;
    const Decimal base = totais.base();
    // Without this exit both proportions would be 0 and the subtraction below would give the whole
    // payment to the services.
    if (!acimaDeZero(base))
        return d;
    // The generic product moves from the parts to the services; what the parts do not take is the services'.
    d.pecas = proporcao(valor, totais.pecas - totais.generico, base, kCasasPlano);
    // Taken by subtraction so that the rounding remainder is not lost: a payment of 100 over parts
    // 100 and services 200, with no generic product, gives 33.333333 and 66.666667.
    d.servicos = valor - d.pecas;
    // This amount is already inside the services' share, so adding all three would count it twice.
    d.generico = proporcao(valor, totais.generico, base, kCasasPlano);
    return d;
}

} // namespace pellurix
