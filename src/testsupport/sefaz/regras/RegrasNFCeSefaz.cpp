#include "testsupport/sefaz/regras/RegrasSefaz.h"

#include <QStringList>

// What a consumer's note (model 65) may be: a sale in the state, to a final consumer, in person or delivered,
// printed as a DANFC-e, of a normal purpose, without an exit date or referenced documents, with the CFOPs of a
// retail sale and no state registration of the buyer; in homologation its first item says so.
namespace pellurix::teste {

RejeicaoSefaz Confere_NFCe(const NoSefaz& nfe)
{
    const NoSefaz* inf = nfe.filho(QStringLiteral("infNFe"));
    if (!inf || inf->txt(QStringLiteral("ide/mod")) != QLatin1String("65"))
        return {};
    const NoSefaz* ide = inf->filho(QStringLiteral("ide"));
    if (ide->txt(QStringLiteral("idDest")) != QLatin1String("1"))
        return Rejeicao_Sefaz(707, "NFC-e para operacao interestadual ou com o exterior");
    if (ide->txt(QStringLiteral("indFinal")) != QLatin1String("1"))
        return Rejeicao_Sefaz(716, "NFC-e em operacao nao destinada a consumidor final");
    if (!QStringList { QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("5") }.contains(
            ide->txt(QStringLiteral("indPres"))))
        return Rejeicao_Sefaz(717, "NFC-e em operacao nao presencial");
    if (!QStringList { QStringLiteral("4"), QStringLiteral("5") }.contains(ide->txt(QStringLiteral("tpImp"))))
        return Rejeicao_Sefaz(709, "NFC-e com formato de DANFE invalido");
    if (ide->txt(QStringLiteral("finNFe")) != QLatin1String("1"))
        return Rejeicao_Sefaz(715, "NFC-e com finalidade invalida");
    if (ide->tem(QStringLiteral("dhSaiEnt")))
        return Rejeicao_Sefaz(705, "NFC-e com data de entrada/saida");
    if (ide->tem(QStringLiteral("NFref")))
        return Rejeicao_Sefaz(708, "NFC-e nao pode referenciar documento fiscal");
    static const QStringList cfops { QStringLiteral("5101"), QStringLiteral("5102"), QStringLiteral("5103"),
        QStringLiteral("5104"), QStringLiteral("5115"), QStringLiteral("5405"), QStringLiteral("5656"),
        QStringLiteral("5667"), QStringLiteral("5933") };
    const QList<const NoSefaz*> itens = inf->todos(QStringLiteral("det"));
    for (const NoSefaz* det : itens)
        if (!cfops.contains(det->txt(QStringLiteral("prod/CFOP"))))
            return Rejeicao_Sefaz(725, "NFC-e com CFOP invalido");
    if (inf->tem(QStringLiteral("dest/IE")))
        return Rejeicao_Sefaz(729, "NFC-e com informacao da IE do destinatario");
    if (ide->txt(QStringLiteral("tpAmb")) == QLatin1String("2") && !itens.isEmpty()
        && itens.first()->txt(QStringLiteral("prod/xProd"))
            != QLatin1String("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"))
        return Rejeicao_Sefaz(373, "Descricao do primeiro item diferente de NOTA FISCAL EMITIDA EM AMBIENTE DE "
                                   "HOMOLOGACAO - SEM VALOR FISCAL");
    return {};
}

} // namespace pellurix::teste
