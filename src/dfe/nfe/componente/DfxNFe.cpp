#include "dfe/nfe/componente/DfxNFe.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/nfe/componente/DANFeReport.h"
#include "dfe/nfe/componente/NFeExcecao.h"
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
