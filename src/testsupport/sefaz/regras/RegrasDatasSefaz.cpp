#include "testsupport/sefaz/regras/RegrasSefaz.h"

// The note's dates against each other and against the authority's clock at the receipt.
namespace pellurix::teste {

namespace {
constexpr qint64 kToleranciaSegundos = 5 * 60; // a clock a few minutes off is tolerated
constexpr qint64 kDiaSegundos = 24 * 3600;
constexpr qint64 kAtrasoNFeSegundos = 30 * kDiaSegundos;
// The goods leave (or enter) within 30 days of the emission, either way.
constexpr qint64 kSaidaEntradaSegundos = 30 * kDiaSegundos;
// An NF-e received more than 7 days after its emission is authorised out of time (technical note 2025.001).
constexpr qint64 kPrazoNFeSegundos = 7 * kDiaSegundos;

QDateTime emissaoDe(const NoSefaz& ide)
{
    return QDateTime::fromString(ide.txt(QStringLiteral("dhEmi")), Qt::ISODate);
}
} // namespace

RejeicaoSefaz Confere_Datas_NFe(const NoSefaz& nfe, const ContextoSefaz& c)
{
    const NoSefaz* ide = nfe.em(QStringLiteral("infNFe/ide"));
    if (!ide)
        return {};
    const QDateTime emissao = emissaoDe(*ide);
    const bool nfce = ide->txt(QStringLiteral("mod")) == QLatin1String("65");
    if (!nfce && ide->tem(QStringLiteral("dhSaiEnt"))) {
        const QDateTime saida = QDateTime::fromString(ide->txt(QStringLiteral("dhSaiEnt")), Qt::ISODate);
        if (saida.isValid() && emissao.isValid()) {
            if (emissao.secsTo(saida) > kSaidaEntradaSegundos)
                return Rejeicao_Sefaz(504, "Data de Entrada/Saida posterior ao permitido");
            if (saida.secsTo(emissao) > kSaidaEntradaSegundos)
                return Rejeicao_Sefaz(505, "Data de Entrada/Saida anterior ao permitido");
            if (saida < emissao)
                return Rejeicao_Sefaz(506, "Data de Saida menor que a Data de Emissao");
        }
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

int Autorizacao_No_Prazo_NFe(const QString& texto, const ContextoSefaz& c)
{
    const std::unique_ptr<NoSefaz> raiz = Arvore_Sefaz(texto);
    const NoSefaz* ide = raiz->em(QStringLiteral("NFe/infNFe/ide"));
    if (!ide || ide->txt(QStringLiteral("mod")) != QLatin1String("55") || !c.agora.isValid())
        return 100;
    const QDateTime emissao = emissaoDe(*ide);
    return emissao.isValid() && emissao.secsTo(c.agora) > kPrazoNFeSegundos ? 150 : 100;
}

} // namespace pellurix::teste
