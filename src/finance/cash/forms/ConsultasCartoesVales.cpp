/*
 * Supplies the rows of two look-ups by period, one for employee vouchers and one for card batches.
 * Each constructor hands the base class a window name, title, search caption and column headers,
 * then runs a first search. The linhas overrides turn the records of the period into Linha values
 * holding a number, the cell texts and an upper-cased name. The cells must stay in the same order
 * as the headers given to the constructor.
 */
#include "finance/cash/forms/ConsultasCartoesVales.h"

#include "finance/cash/LotesCartao.h"
#include "finance/cash/ValesFuncionarios.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

namespace pellurix {

namespace {

// An invalid QDate converts to an empty string, so a date that is not set leaves its cell blank.
QString dataCurta(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}

QString dinheiro(const Decimal& v)
{
    return formatarComMascara(v, QStringLiteral(",##0.00"));
}

} // namespace

TF_Cons_ValesFun::TF_Cons_ValesFun(QWidget* pai)
    : TF_ConsultaPeriodo(QStringLiteral("F_Cons_ValesFun"),
        QStringLiteral("Consultar vales de funcionários (F_Cons_ValesFun)"),
        QStringLiteral("&Consultar número vale ou nome do funcionário"),
        { QStringLiteral("Nr do vale"), QStringLiteral("Emissão"), QStringLiteral("Valor"), QStringLiteral("Baixa"),
            QStringLiteral("Funcionário"), QStringLiteral("Situação") },
        pai)
{
    // The search runs here because a virtual call made from the base constructor would not yet
    // reach this class's linhas.
    Pesquisar();
}

QList<TF_ConsultaPeriodo::Linha> TF_Cons_ValesFun::linhas(const QDate& de, const QDate& ate) const
{
    QList<Linha> linhas;
    // The amount arrives as text, so it is stripped and parsed first; text that does not parse
    // becomes a zero amount and the row is kept.
    for (const ValeFuncionario& v : Consulta_Vales(de, ate))
        linhas << Linha { v.numero,
            { QString::number(v.numero), dataCurta(v.emissao),
                dinheiro(lerNumero(Limpa_Valor_Monetario(v.valor)).value_or(Decimal())), dataCurta(v.baixa),
                v.nomeFuncionario, v.situacao },
            v.nomeFuncionario.toUpper() };
    return linhas;
}

TF_Cons_LotesDeCartoes::TF_Cons_LotesDeCartoes(QWidget* pai)
    : TF_ConsultaPeriodo(QStringLiteral("F_Cons_LotesDeCartoes"),
        QStringLiteral("Consultar lotes de cartão (F_Cons_LotesDeCartoes)"), QStringLiteral("Consultar administradora"),
        { QStringLiteral("Ordem"), QStringLiteral("Lote/ID/Parc"), QStringLiteral("Cliente"),
            QStringLiteral("Administradora"), QStringLiteral("Vr Lote/Parc."), QStringLiteral("Vr Líquido"),
            QStringLiteral("Data Venda"), QStringLiteral("Data Depósito"), QStringLiteral("Situação") },
        pai)
{
    Pesquisar();
}

QList<TF_ConsultaPeriodo::Linha> TF_Cons_LotesDeCartoes::linhas(const QDate& de, const QDate& ate) const
{
    QList<Linha> linhas;
    // Only valor needs the text parsing; liquido goes to dinheiro as it is.
    for (const LoteCartao& l : Consulta_Lotes_Cartao(de, ate))
        linhas << Linha { l.ordem,
            { QString::number(l.ordem), l.numeroLote, l.cliente, l.nomeAdministradora,
                dinheiro(lerNumero(Limpa_Valor_Monetario(l.valor)).value_or(Decimal())), dinheiro(l.liquido),
                dataCurta(l.venda), dataCurta(l.deposito), l.situacao },
            l.nomeAdministradora.toUpper() };
    return linhas;
}

} // namespace pellurix
