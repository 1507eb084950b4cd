#include "testsupport/sefaz/regras/RegrasSefaz.h"

// The note's dates against each other and against the authority's clock at the receipt.
namespace pellurix::teste {

namespace {
constexpr qint64 kToleranciaSegundos = 5 * 60; // a clock a few minutes off is tolerated
constexpr qint64 kAtrasoNFeSegundos = 30 * 24 * 3600;
} // namespace

RejeicaoSefaz Confere_Datas_NFe(const NoSefaz& nfe, const ContextoSefaz& c)
{
    const NoSefaz* ide = nfe.em(QStringLiteral("infNFe/ide"));
    if (!ide)
        return {};
    const QDateTime emissao = QDateTime::fromString(ide->txt(QStringLiteral("dhEmi")), Qt::ISODate);
    const bool nfce = ide->txt(QStringLiteral("mod")) == QLatin1String("65");
    if (!nfce && ide->tem(QStringLiteral("dhSaiEnt"))) {
        const QDateTime saida = QDateTime::fromString(ide->txt(QStringLiteral("dhSaiEnt")), Qt::ISODate);
        if (saida.isValid() && emissao.isValid() && saida < emissao)
            return Rejeicao_Sefaz(506, "Data de Saida menor que a Data de Emissao");
    }
    if (!emissao.isValid() || !c.agora.isValid())
        return {};
    if (emissao.secsTo(c.agora) < -kToleranciaSegundos)
        return Rejeicao_Sefaz(703, "Data-Hora de Emissao posterior ao horario de recebimento");
    // A note issued in contingency is sent later by its nature.
    if (nfce && ide->txt(QStringLiteral("tpEmis")) == QLatin1String("1") && emissao.secsTo(c.agora) > kToleranciaSegundos)
        return Rejeicao_Sefaz(704, "NFC-e com Data-Hora de emissao atrasada");
    if (!nfce && emissao.secsTo(c.agora) > kAtrasoNFeSegundos)
        return Rejeicao_Sefaz(228, "Data de Emissao muito atrasada");
    return {};
}

} // namespace pellurix::teste
