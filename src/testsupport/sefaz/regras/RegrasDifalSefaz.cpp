#include "testsupport/sefaz/regras/RegrasSefaz.h"

#include <QStringList>

// The ICMS of the destination state in an interstate sale to a final consumer who pays no ICMS: the group
// required on every item of goods, absent elsewhere, its interstate rate by the goods' origin and the two
// states, and the share of the destination by the year of the note.
namespace pellurix::teste {

namespace {

// The interstate rate of goods of national origin: 7 % from the South and Southeast (but Espírito Santo) to the
// North, Northeast, Centre-West and Espírito Santo, 12 % otherwise.
int aliquotaInterestadual(const QString& origem, const QString& destino)
{
    static const QStringList sulSudeste { QStringLiteral("PR"), QStringLiteral("RS"), QStringLiteral("SC"),
        QStringLiteral("MG"), QStringLiteral("RJ"), QStringLiteral("SP") };
    return sulSudeste.contains(origem) && !sulSudeste.contains(destino) ? 7 : 12;
}

// The destination's share of the difference: 40 % in 2016, 60 % in 2017, 80 % in 2018, all of it since.
int partilhaDoAno(int ano)
{
    if (ano <= 2016)
        return 40;
    if (ano == 2017)
        return 60;
    if (ano == 2018)
        return 80;
    return 100;
}

} // namespace

RejeicaoSefaz Confere_Difal_NFe(const NoSefaz& nfe)
{
    const NoSefaz* inf = nfe.filho(QStringLiteral("infNFe"));
    if (!inf || inf->txt(QStringLiteral("ide/mod")) != QLatin1String("55"))
        return {};
    const bool exigido = inf->txt(QStringLiteral("ide/idDest")) == QLatin1String("2")
        && inf->txt(QStringLiteral("ide/indFinal")) == QLatin1String("1")
        && inf->txt(QStringLiteral("dest/indIEDest")) == QLatin1String("9");
    const QString ufOrigem = inf->txt(QStringLiteral("emit/enderEmit/UF"));
    const QString ufDestino = inf->txt(QStringLiteral("dest/enderDest/UF"));
    const int ano = QDateTime::fromString(inf->txt(QStringLiteral("ide/dhEmi")), Qt::ISODate).date().year();
    for (const NoSefaz* det : inf->todos(QStringLiteral("det"))) {
        const NoSefaz* grupo = det->em(QStringLiteral("imposto/ICMSUFDest"));
        // Services under ISSQN and simple billing of a future delivery carry no ICMS of their own.
        const bool mercadoria = !det->tem(QStringLiteral("imposto/ISSQN"))
            && !det->txt(QStringLiteral("prod/CFOP")).endsWith(QLatin1String("922"));
        if (exigido && mercadoria && !grupo)
            return Rejeicao_Sefaz(694, "Nao informado o grupo de ICMS para a UF de destino");
        if (!grupo)
            continue;
        if (!exigido)
            return Rejeicao_Sefaz(695, "Informado indevidamente o grupo de ICMS para a UF de destino");
        const Decimal interestadual = grupo->valor(QStringLiteral("pICMSInter"));
        const QString origem = det->em(QStringLiteral("imposto/ICMS/*"))
            ? det->em(QStringLiteral("imposto/ICMS/*"))->txt(QStringLiteral("orig"))
            : QString();
        const bool importada = QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
            QStringLiteral("8") }
                                   .contains(origem);
        if (importada != (interestadual == Decimal(4)))
            return Rejeicao_Sefaz(697, "Aliquota interestadual do ICMS com origem diferente do previsto");
        if (!importada && interestadual != Decimal(aliquotaInterestadual(ufOrigem, ufDestino)))
            return Rejeicao_Sefaz(698, "Aliquota interestadual do ICMS incompativel com as UF envolvidas na operacao");
        if (grupo->valor(QStringLiteral("pICMSInterPart")) != Decimal(partilhaDoAno(ano)))
            return Rejeicao_Sefaz(699, "Percentual do ICMS Interestadual para a UF de destino difere do previsto para o "
                                       "ano da Data de Emissao");
    }
    return {};
}

} // namespace pellurix::teste
