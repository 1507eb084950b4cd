#include "testsupport/sefaz/regras/RegrasSefaz.h"

#include <QStringList>

// The recipient: its state registration against its indicator (an exempt contributor only where its state allows
// one), the final consumer, and the name a note of the homologation environment must carry.
namespace pellurix::teste {

namespace {
// The states whose authority refuses a recipient exempt from state registration.
bool recusaIsento(const QString& uf)
{
    static const QStringList estados { QStringLiteral("AM"), QStringLiteral("BA"), QStringLiteral("CE"),
        QStringLiteral("GO"), QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PE"),
        QStringLiteral("RN"), QStringLiteral("SE"), QStringLiteral("SP") };
    return estados.contains(uf);
}
} // namespace

RejeicaoSefaz Confere_Destinatario_NFe(const NoSefaz& nfe)
{
    const NoSefaz* inf = nfe.filho(QStringLiteral("infNFe"));
    const NoSefaz* dest = inf ? inf->filho(QStringLiteral("dest")) : nullptr;
    if (!dest)
        return {};
    const QString indicador = dest->txt(QStringLiteral("indIEDest"));
    if (indicador == QLatin1String("1") && dest->txt(QStringLiteral("IE")).isEmpty())
        return Rejeicao_Sefaz(232, "IE do destinatario nao informada");
    if (indicador == QLatin1String("2") && recusaIsento(dest->txt(QStringLiteral("enderDest/UF"))))
        return Rejeicao_Sefaz(805, "A SEFAZ do destinatario nao permite Contribuinte Isento de Inscricao Estadual");
    if (indicador == QLatin1String("9") && inf->txt(QStringLiteral("ide/indFinal")) == QLatin1String("0"))
        return Rejeicao_Sefaz(696, "Operacao com nao contribuinte deve indicar operacao com consumidor final");
    static const QString kHomologacao = QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    if (inf->txt(QStringLiteral("ide/tpAmb")) == QLatin1String("2") && dest->tem(QStringLiteral("xNome"))
        && dest->txt(QStringLiteral("xNome")) != kHomologacao)
        return Rejeicao_Sefaz(598, "NF-e emitida em ambiente de homologacao com Razao Social do destinatario diferente "
                                   "de NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    return {};
}

} // namespace pellurix::teste
