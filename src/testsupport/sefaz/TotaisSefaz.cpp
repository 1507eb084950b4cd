/*
 * Adds up the values of a note's items and sets them against the totals the note declares. Both
 * entry points parse the XML into a tree and run the same pass over one table of rules, which
 * gives a map of sums by total name. Somas_Itens_NFe returns that map with vNF worked out from it.
 * Confere_Totais_NFe compares it with ICMSTot, then checks vNF against its parts and the payments
 * against vNF, and stops at the first difference. The order of the table therefore decides which
 * code a note with several wrong totals gets.
 */
#include "testsupport/sefaz/TotaisSefaz.h"

#include "shared/core/Decimal.h"
#include "testsupport/sefaz/regras/ArvoreSefaz.h"

#include <QList>
#include <functional>
#include <memory>

namespace pellurix::teste {

namespace {

using No = NoSefaz;

QString dinheiro(const Decimal& v)
{
    return v.toString(2);
}

} // namespace

namespace {

// One total and where its parts come from. The field campo serves twice, as the element's name
// inside ICMSTot and as the key of the map of sums, so both readings depend on the same spelling.
struct RegraTotal {
    int cStat;
    const char* campo;
    const char* motivo;
    const char* caminho; // in the item
    bool soMercadorias; // items under ISSQN and items outside the total left out
};

// The authority's rules, in the order it applies them.
constexpr RegraTotal kRegras[] = {
    { 531, "vBC", "Total da BC ICMS difere do somatório dos itens", "imposto/ICMS/*/vBC", false },
    { 532, "vICMS", "Total do ICMS difere do somatório dos itens", "imposto/ICMS/*/vICMS", false },
    { 533, "vBCST", "Total da BC ICMS-ST difere do somatório dos itens", "imposto/ICMS/*/vBCST", false },
    { 534, "vST", "Total do ICMS-ST difere do somatório dos itens", "imposto/ICMS/*/vICMSST", false },
    { 535, "vFrete", "Total do Frete difere do somatório dos itens", "prod/vFrete", false },
    { 536, "vSeg", "Total do Seguro difere do somatório dos itens", "prod/vSeg", false },
    { 537, "vDesc", "Total do Desconto difere do somatório dos itens", "prod/vDesc", false },
    { 538, "vIPI", "Total do IPI difere do somatório dos itens", "imposto/IPI/IPITrib/vIPI", false },
    { 564, "vProd", "Total do Produto / Serviço difere do somatório dos itens", "prod/vProd", true },
    { 602, "vPIS", "Total do PIS difere do somatório dos itens sujeitos ao ICMS", "imposto/PIS/*/vPIS", true },
    { 603, "vCOFINS", "Total da COFINS difere do somatório dos itens sujeitos ao ICMS", "imposto/COFINS/*/vCOFINS", true },
    { 604, "vOutro", "Total do vOutro difere do somatório dos itens", "prod/vOutro", false },
    { 861, "vFCP", "Total do FCP difere do somatório dos itens", "imposto/ICMS/*/vFCP", false },
    { 862, "vFCPST", "Total do FCP ST difere do somatório dos itens", "imposto/ICMS/*/vFCPST", false },
};

// The path starts at the unnamed root of the tree, so NFe must be the top element of the text;
// inside another element it is not found and the result is null.
const No* infNFe(const No& raiz)
{
    return raiz.em(QStringLiteral("NFe/infNFe"));
}

QMap<QString, Decimal> somasItens(const No& inf)
{
    // The map gets an entry for each rule, 0 when no item carries the field. Somas_Itens_NFe
    // relies on this to tell a covered total from an uncovered one.
    QMap<QString, Decimal> somas;
    const QList<const No*> itens = inf.todos(QStringLiteral("det"));
    for (const RegraTotal& r : kRegras) {
        Decimal s;
        for (const No* det : itens) {
            // vProd (and PIS/COFINS "of the items under ICMS") leave out services under ISSQN and items
            // that do not add to the total.
            const bool foraDoTotal
                = det->tem(QStringLiteral("prod/indTot")) && det->valor(QStringLiteral("prod/indTot")) != Decimal(1);
            // An item without indTot counts in the total. One with indTot 0 and a vProd of 10.00
            // adds nothing to vProd, vPIS or vCOFINS, yet its vFrete or vDesc still enters the
            // sums, because those rules do not set soMercadorias.
            if (r.soMercadorias && (det->tem(QStringLiteral("imposto/ISSQN")) || foraDoTotal))
                continue;
            // The "*" in the path stands for the tax group inside ICMS, PIS or COFINS, whose name
            // changes with the item's taxation. A group that lacks the field adds 0.
            s += det->valor(QString::fromLatin1(r.caminho));
        }
        somas.insert(QString::fromLatin1(r.campo), s);
    }
    return somas;
}

// The note's total from its parts; the relief is deducted only where the items say so.
Decimal totalDaNota(const No& inf, const std::function<Decimal(const char*)>& t)
{
    // One item with indDeduzDeson 1 is enough to set this, and vICMSDeson is then subtracted
    // whole, not item by item.
    bool deduzDesoneracao = false;
    for (const No* det : inf.todos(QStringLiteral("det"))) {
        const No* icms = det->em(QStringLiteral("imposto/ICMS/*"));
        deduzDesoneracao = deduzDesoneracao || (icms && icms->valor(QStringLiteral("indDeduzDeson")) == Decimal(1));
    }
    // With vProd 100.00, vDesc 10.00, vFrete 5.00 and vIPI 3.00 the total is 98.00. Services come
    // in through vServ of ISSQNtot, as the vProd rule leaves out items under ISSQN.
    return t("vProd") - t("vDesc") - (deduzDesoneracao ? t("vICMSDeson") : Decimal()) + t("vST") + t("vFCPST")
        + t("vFrete") + t("vSeg") + t("vOutro") + t("vII") + t("vIPI") + t("vIPIDevol")
        + inf.valor(QStringLiteral("total/ISSQNtot/vServ"));
}

} // namespace

QMap<QString, Decimal> Somas_Itens_NFe(const QString& nfe)
{
    const std::unique_ptr<No> raiz = Arvore_Sefaz(nfe);
    const No* inf = infNFe(*raiz);
    if (!inf)
        return {};
    QMap<QString, Decimal> somas = somasItens(*inf);
    const No* tot = inf->em(QStringLiteral("total/ICMSTot"));
    // The totals no item rule covers are taken as the note has them.
    const auto t = [&](const char* campo) {
        const QString nome = QString::fromLatin1(campo);
        // vII, vIPIDevol and vICMSDeson have no rule in the table and come from ICMSTot, or count
        // 0 when the note has no such group yet.
        return somas.contains(nome) ? somas.value(nome) : (tot ? tot->valor(nome) : Decimal());
    };
    somas.insert(QStringLiteral("vNF"), totalDaNota(*inf, t));
    return somas;
}

RejeicaoTotais Confere_Totais_NFe(const QString& nfe)
{
    const std::unique_ptr<No> raiz = Arvore_Sefaz(nfe);
    const No* inf = infNFe(*raiz);
    if (!inf)
        return {};
    const No* tot = inf->em(QStringLiteral("total/ICMSTot"));
    // Without ICMSTot there is nothing to compare, and the result keeps cStat 0.
    if (!tot)
        return {};
    const QMap<QString, Decimal> somas = somasItens(*inf);
    for (const RegraTotal& r : kRegras) {
        const Decimal total = tot->valor(QString::fromLatin1(r.campo));
        const Decimal itens = somas.value(QString::fromLatin1(r.campo));
        // The comparison has no tolerance. Items with vFrete 5.00 and 2.50 against a declared 7.00
        // give 535, and the reason shows the declared figure first and the sum second.
        if (total != itens)
            return { r.cStat,
                QStringLiteral("Rejeicao: ") + QString::fromUtf8(r.motivo) + QStringLiteral(" (") + dinheiro(total)
                    + QStringLiteral(" x ") + dinheiro(itens) + QLatin1Char(')') };
    }
    // Here the parts are read from the note alone. Those with a rule already matched their items
    // in the loop above, so a 610 points at vNF itself or at a part that no rule covers.
    const auto t = [&](const char* campo) { return tot->valor(QString::fromLatin1(campo)); };
    const Decimal vNF = totalDaNota(*inf, t);
    if (t("vNF") != vNF)
        return { 610,
            QStringLiteral("Rejeicao: Total da NF difere do somatório dos Valores compõe o valor Total da NF (")
                + dinheiro(t("vNF")) + QStringLiteral(" x ") + dinheiro(vNF) + QLatin1Char(')') };
    // The payments: the total of the note, or more with the change told; a note without payment says so.
    const No* pag = inf->filho(QStringLiteral("pag"));
    const QString finalidade = inf->em(QStringLiteral("ide/finNFe"))
        ? inf->em(QStringLiteral("ide/finNFe"))->texto.trimmed()
        : QString();
    // Notes with finNFe 3 (adjustment) or 4 (return) are not held to the payment rules, nor is a
    // note without the pag group.
    if (!pag || finalidade == QLatin1String("3") || finalidade == QLatin1String("4"))
        return {};
    Decimal pagos;
    bool semPagamento = false;
    for (const No* det : pag->todos(QStringLiteral("detPag"))) {
        pagos += det->valor(QStringLiteral("vPag"));
        const No* tipo = det->filho(QStringLiteral("tPag"));
        // A single detPag with tPag 90 ends the check without a refusal, whatever the other
        // payments add up to.
        semPagamento = semPagamento || (tipo && tipo->texto.trimmed() == QLatin1String("90"));
    }
    if (semPagamento)
        return {};
    if (pagos < t("vNF"))
        return { 865,
            QStringLiteral("Rejeicao: Total dos pagamentos menor que o total da nota (") + dinheiro(pagos)
                + QStringLiteral(" x ") + dinheiro(t("vNF")) + QLatin1Char(')') };
    // From here on the payments are at least vNF, so the change expected below is never negative.
    // For a note of 50.00 paid with 60.00, a missing vTroco gives 866, 8.00 gives 869 and 10.00
    // passes. A vTroco sent with an exact payment must be 0.
    const bool comTroco = pag->tem(QStringLiteral("vTroco"));
    if (pagos > t("vNF") && !comTroco)
        return { 866,
            QStringLiteral("Rejeicao: Ausencia de troco quando o valor dos pagamentos informados for maior que o total "
                           "da nota") };
    if (comTroco && pag->valor(QStringLiteral("vTroco")) != pagos - t("vNF"))
        return { 869, QStringLiteral("Rejeicao: Valor do troco incorreto") };
    return {};
}

} // namespace pellurix::teste
