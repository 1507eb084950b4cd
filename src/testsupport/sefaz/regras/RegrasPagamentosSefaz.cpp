#include "testsupport/sefaz/regras/RegrasSefaz.h"

#include <QStringList>

// The payment group beyond its sums: a card payment of a consumer's note tells its card group, an integrated
// one its acquirer, brand and authorisation; "no payment" carries no value.
namespace pellurix::teste {

RejeicaoSefaz Confere_Pagamentos_NFe(const NoSefaz& nfe)
{
    const NoSefaz* inf = nfe.filho(QStringLiteral("infNFe"));
    const NoSefaz* pag = inf ? inf->filho(QStringLiteral("pag")) : nullptr;
    if (!pag)
        return {};
    const bool nfce = inf->txt(QStringLiteral("ide/mod")) == QLatin1String("65");
    for (const NoSefaz* det : pag->todos(QStringLiteral("detPag"))) {
        const QString tipo = det->txt(QStringLiteral("tPag"));
        const bool cartao = tipo == QLatin1String("03") || tipo == QLatin1String("04");
        const NoSefaz* card = det->filho(QStringLiteral("card"));
        if (cartao && nfce && !card)
            return Rejeicao_Sefaz(391, "Nao informados os dados do cartao de credito / debito nas Formas de Pagamento "
                                       "da Nota Fiscal");
        if (card && card->txt(QStringLiteral("tpIntegra")) == QLatin1String("1")
            && (card->txt(QStringLiteral("CNPJ")).isEmpty() || card->txt(QStringLiteral("tBand")).isEmpty()
                || card->txt(QStringLiteral("cAut")).isEmpty()))
            return Rejeicao_Sefaz(392, "Nao informados os dados da operacao de pagamento por cartao de credito / debito");
        if (tipo == QLatin1String("90") && !det->valor(QStringLiteral("vPag")).isZero())
            return Rejeicao_Sefaz(851, "Valor do pagamento deve ser zero para meio de pagamento Sem Pagamento (tPag=90)");
    }
    return {};
}

} // namespace pellurix::teste
