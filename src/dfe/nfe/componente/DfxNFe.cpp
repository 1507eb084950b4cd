#include "dfe/nfe/componente/DfxNFe.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/nfe/componente/DANFeReport.h"
#include "dfe/nfe/componente/NFeExcecao.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"

namespace pellurix::dfe::nfe {

TDfxNFe::TDfxNFe() = default;

TDfxNFe::~TDfxNFe()
{
    SetDANFE(nullptr);
}

void TDfxNFe::InicializarNFe()
{
    Inicializar();
    Configuracoes().InicializarNFe();
    m_notas = std::make_unique<TNotasFiscais>(*this);
    m_eventos = std::make_unique<TEventoNFe>();
    m_inut = std::make_unique<TinutNFe>();
}

void TDfxNFe::SetDANFE(TDfxDFeDANFeReport* danfe)
{
    if (danfe == m_danfe)
        return;
    if (m_danfe && m_danfe->DfxNFe == this)
        m_danfe->DfxNFe = nullptr;
    m_danfe = danfe;
    if (m_danfe)
        m_danfe->DfxNFe = this;
}

std::unique_ptr<TConfiguracoes> TDfxNFe::CriarConfiguracoes()
{
    return std::make_unique<TConfiguracoesNFe>(this);
}

QString TDfxNFe::GetNomeModeloDFe() const
{
    return ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF());
}

QString TDfxNFe::NomeServicoToNomeSchema(const QString& servico) const
{
    bool ok = false;
    const TLayOut layout = ServicoToLayOut(ok, servico);
    return ok ? SchemaNFeToStr(LayOutToSchema(layout)) : QString();
}

bool TDfxNFe::CstatConfirmada(int cStat)
{
    return cStat == 100 || cStat == 110 || cStat == 150 || cStat == 301 || cStat == 302 || cStat == 303;
}

bool TDfxNFe::CstatProcessado(int cStat)
{
    return CstatConfirmada(cStat);
}

bool TDfxNFe::CstatCancelada(int cStat)
{
    return cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155;
}

bool TDfxNFe::EhAutorizacao(TdfxVersaoDF versao, TdfxModeloDF modelo, int cUF)
{
    if (modelo == TdfxModeloDF::moNFCe && versao == TdfxVersaoDF::ve310)
        return cUF != 13;
    return versao == TdfxVersaoDF::ve310 || versao == TdfxVersaoDF::ve400;
}

QString TDfxNFe::GerarNomeArqSchema(TLayOut layout, double versao)
{
    const QString nome = NomeServicoToNomeSchema(LayOutToServico(layout));
    if (nome.isEmpty())
        return {};
    double v = versao;
    return LocalizarSchema(nome, v);
}

TdfxVersaoQrCode TDfxNFe::GetVersaoQRCode(TdfxVersaoQrCode configurada, TdfxVersaoDF versao)
{
    if (versao != TdfxVersaoDF::ve400)
        return TdfxVersaoQrCode::veqr000;
    return configurada == TdfxVersaoQrCode::veqr000 ? TdfxVersaoQrCode::veqr100 : configurada;
}

QString TDfxNFe::GetURLConsultaNFCe(int cUF, TdfxTipoAmbiente tpAmb, double versao)
{
    bool ok = false;
    const TdfxVersaoQrCode qr = GetVersaoQRCode(Configuracoes().Geral().VersaoQRCode, DblToVersaoDF(ok, versao));
    return LerURLDeParams(
        QStringLiteral("NFCe"), CUFtoUF(cUF), tpAmb, QStringLiteral("URL-ConsultaNFCe"), VersaoQrCodeToDbl(qr));
}

QString TDfxNFe::GetURLQRCode(int cUF, TdfxTipoAmbiente tpAmb, const QString& chave, const QString& destinatario,
    const QDateTime& emissao, const Decimal& vNF, const Decimal& vICMS, const QString& digestValue, double versao) const
{
    if (!QRCode)
        throw EDfxNFeException(QStringLiteral("Rotina do QR-Code da NFC-e não associada ao componente"));
    return QRCode(cUF, tpAmb, chave, destinatario, emissao, vNF, vICMS, digestValue, versao);
}

} // namespace pellurix::dfe::nfe

namespace pellurix::dfe::nfe {

QString TDfxNFe::GerarChaveContingencia(const TNFe& nfe)
{
    const auto digitos = [](const QString& texto) {
        QString d;
        for (const QChar c : texto)
            if (c.isDigit())
                d += c;
        return d;
    };
    const auto& tot = nfe.Total.ICMSTot;
    const qint64 centavos = (tot.vNF.valor() * Decimal(100)).arredondado(0, Arredondamento::MeioParaCima).parteInteira();
    QString chave = QStringLiteral("%1").arg(nfe.Ide.cUF, 2, 10, QChar(u'0')) + TpEmisToStr(nfe.Ide.tpEmis)
        + digitos(nfe.Emit.CNPJCPF).rightJustified(14, u'0') + QStringLiteral("%1").arg(centavos, 14, 10, QChar(u'0'))
        + (tot.vICMS.valor() > Decimal(0) ? u'1' : u'2') + (tot.vST.valor() > Decimal(0) ? u'1' : u'2')
        + QStringLiteral("%1").arg(nfe.Ide.dEmi.date().day(), 2, 10, QChar(u'0'));
    int soma = 0;
    int peso = 2;
    for (qsizetype i = chave.size() - 1; i >= 0; --i) {
        soma += chave.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int dv = 11 - soma % 11;
    return chave + QString::number(dv >= 10 ? 0 : dv);
}

} // namespace pellurix::dfe::nfe
