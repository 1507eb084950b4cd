/*
 * Decides which ICMS elements a note item carries and fills them from values that arrive as text.
 * EscolheEstrategiaICMS turns the CRT and the tax code into a strategy, elementos() turns the
 * strategy into a set of flags, and Preenche_Grupo_ICMS follows the flags, converting each amount
 * with ValorTextoICMS. A new strategy therefore needs both a branch in the choice and a row of
 * flags.
 */
#include "nfce/TributacaoICMS.h"

#include "dfe/core/tabelas/Conversao.h"
#include "shared/core/Erros.h"

namespace pellurix {

using dfe::nfe::TDetCollectionItem;

namespace {

// `Sim` writes pRedBC whatever its value; `SeNaoZeroComPonto` leaves it out when the text is
// exactly "0.000", so "0,000" or "0.00" is still converted and written.
enum class RedBC { Nao, Sim, SeNaoZeroComPonto };

// The elements one strategy sets, in the order they are set.
struct Elementos {
    bool csosn = false; // the code element is the CSOSN, else the CST
    bool modBC = false;
    bool modBCFixo3 = false; // CSOSN 900: the value of the operation, whatever the record says
    RedBC redBC = RedBC::Nao;
    bool base = false; // vBC, pICMS, vICMS
    bool st = false; // modBCST, vBCST, pICMSST, vICMSST
    bool credito = false; // pCredSN, vCredICMSSN
    bool outro = true; // vOutro when not "0.00"
};

// The rows are positional and follow the field order of Elementos: moving or inserting a field
// there shifts the meaning of the values here.
Elementos elementos(EstrategiaICMS e)
{
    switch (e) {
    case EstrategiaICMS::CST_00:
        return { false, true, false, RedBC::Nao, true, false, false, true };
    case EstrategiaICMS::CST_10:
        return { false, true, false, RedBC::Nao, true, true, false, true };
    case EstrategiaICMS::CST_20:
        return { false, true, false, RedBC::Sim, true, false, false, true };
    case EstrategiaICMS::CST_30:
        return { false, false, false, RedBC::Nao, false, true, false, true };
    case EstrategiaICMS::CST_70:
        return { false, true, false, RedBC::Sim, true, true, false, true };
    case EstrategiaICMS::CST_90:
        return { false, true, false, RedBC::Nao, true, true, false, true };
    case EstrategiaICMS::CST_40_41_50:
    case EstrategiaICMS::CST_51:
    case EstrategiaICMS::CST_60:
        // All defaults: the CST and, when it is not "0.00", vOutro, with no base or tax.
        return {};
    case EstrategiaICMS::CSOSN_101:
        return { true, false, false, RedBC::Nao, false, false, true, true };
    case EstrategiaICMS::CSOSN_102_103_300_400:
        // The one strategy that leaves vOutro unset even when the record has an amount.
        return { true, false, false, RedBC::Nao, false, false, false, false };
    case EstrategiaICMS::CSOSN_201:
        return { true, false, false, RedBC::Nao, false, true, true, true };
    case EstrategiaICMS::CSOSN_202_203:
        return { true, false, false, RedBC::Nao, false, true, false, true };
    case EstrategiaICMS::CSOSN_500:
        // The other fields keep their defaults, so vOutro is still set.
        return { true };
    case EstrategiaICMS::CSOSN_900:
        return { true, false, true, RedBC::SeNaoZeroComPonto, true, true, true, true };
    case EstrategiaICMS::Nenhuma:
        break;
    }
    return {};
}

bool um(const QString& codigo, std::initializer_list<const char*> lista)
{
    for (const char* c : lista)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

} // namespace

Decimal ValorTextoICMS(const QString& texto)
{
    QString t = texto.trimmed();
    // The last point or comma is the decimal mark and earlier ones are dropped: "1.234,56" gives
    // 1234.56, but "1.234" stays 1.234 and does not become 1234.
    const qsizetype ultimo = std::max(t.lastIndexOf(QLatin1Char('.')), t.lastIndexOf(QLatin1Char(',')));
    QString limpo;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(',')) {
            if (i == ultimo)
                limpo += QLatin1Char('.');
        } else {
            limpo += t[i];
        }
    }
    // Blank text counts as invalid, not as zero, and the message quotes the text as it came.
    const std::optional<Decimal> d = limpo.isEmpty() ? std::nullopt : Decimal::parse(limpo);
    if (!d)
        throw Erro(QStringLiteral("\"%1\" não é um valor válido.").arg(texto));
    return *d;
}

EstrategiaICMS EscolheEstrategiaICMS(const QString& crt, const QString& csosn, const QString& cst)
{
    using E = EstrategiaICMS;
    // CRT "1" looks only at the CSOSN, any other value only at the CST. Codes are compared whole
    // and untrimmed, so a CST needs two digits here: "020" ends as Nenhuma.
    if (crt == QStringLiteral("1")) {
        if (csosn == QStringLiteral("101"))
            return E::CSOSN_101;
        if (um(csosn, { "102", "103", "300", "400" }))
            return E::CSOSN_102_103_300_400;
        if (csosn == QStringLiteral("201"))
            return E::CSOSN_201;
        if (um(csosn, { "202", "203" }))
            return E::CSOSN_202_203;
        if (csosn == QStringLiteral("500"))
            return E::CSOSN_500;
        if (csosn == QStringLiteral("900"))
            return E::CSOSN_900;
        return E::Nenhuma;
    }
    const struct {
        const char* codigo;
        E estrategia;
    } cstTabela[] = { { "00", E::CST_00 }, { "10", E::CST_10 }, { "20", E::CST_20 }, { "30", E::CST_30 },
        { "40", E::CST_40_41_50 }, { "41", E::CST_40_41_50 }, { "50", E::CST_40_41_50 }, { "51", E::CST_51 },
        { "60", E::CST_60 }, { "70", E::CST_70 }, { "90", E::CST_90 } };
    for (const auto& c : cstTabela)
        if (cst == QLatin1String(c.codigo))
            return c.estrategia;
    return E::Nenhuma;
}

void Preenche_Grupo_ICMS(EstrategiaICMS estrategia, const TValoresICMS& v, TDetCollectionItem& item)
{
    // With no known code the item is left as it was, and no error is raised.
    if (estrategia == EstrategiaICMS::Nenhuma)
        return;
    const Elementos el = elementos(estrategia);
    auto& icms = item.Imposto.ICMS;
    bool ok = false;
    const auto outro = [&] {
        if (el.outro && v.vOutro != QStringLiteral("0.00"))
            item.Prod.vOutro = ValorTextoICMS(v.vOutro);
    };
    // A conversion that raises from here on leaves in the item whatever was already set.
    if (el.redBC == RedBC::SeNaoZeroComPonto && v.pRedBC != QStringLiteral("0.000"))
        icms.pRedBC = ValorTextoICMS(v.pRedBC);
    // `v.CST` carries whichever code applies, the CSOSN included.
    if (el.csosn)
        icms.CSOSN = dfe::StrToCSOSNIcms(ok, v.CST);
    else
        icms.CST = dfe::StrToCSTICMS(ok, v.CST);
    if (el.modBCFixo3)
        icms.modBC = dfe::StrToModBC(ok, QStringLiteral("3"));
    else if (el.modBC)
        icms.modBC = dfe::StrToModBC(ok, v.modBC);
    if (el.redBC == RedBC::Sim)
        icms.pRedBC = ValorTextoICMS(v.pRedBC);
    if (el.base) {
        icms.vBC = ValorTextoICMS(v.vBC);
        icms.pICMS = ValorTextoICMS(v.pICMS);
        icms.vICMS = ValorTextoICMS(v.vICMS);
    }
    if (el.st) {
        icms.modBCST = dfe::StrToModBCST(ok, v.modBCST);
        icms.vBCST = ValorTextoICMS(v.vBCST);
        icms.pICMSST = ValorTextoICMS(v.pICMSST);
        icms.vICMSST = ValorTextoICMS(v.vICMSST);
    }
    // vOutro goes before the credit here and after it for the other strategies. They are separate
    // fields, so with valid texts the result is the same; the order decides which bad text raises
    // first.
    if (estrategia == EstrategiaICMS::CSOSN_101)
        outro();
    if (el.credito) {
        icms.pCredSN = ValorTextoICMS(v.pCredSN);
        icms.vCredICMSSN = ValorTextoICMS(v.vCredICMSSN);
    }
    if (estrategia != EstrategiaICMS::CSOSN_101)
        outro();
}

} // namespace pellurix
