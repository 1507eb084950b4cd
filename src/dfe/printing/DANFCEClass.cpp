/*
 * Keeps the item-format switches of the NFC-e report, words its payment lines and converts the
 * roll width. The two format flags are never on together, though both may be off.
 */
#include "dfe/printing/DANFCEClass.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/modelo/FechamentoNFe.h"

#include <cmath>

namespace pellurix::dfe::printing {

void TDfxNFeDANFCEClass::setImprimeEmUmaLinha(bool ligado)
{
    m_umaLinha = ligado;
    if (ligado)
        m_duasLinhas = false;
}

void TDfxNFeDANFCEClass::setImprimeEmDuasLinhas(bool ligado)
{
    m_duasLinhas = ligado;
    if (ligado)
        m_umaLinha = false;
}

QString TDfxNFeDANFCEClass::DescreverPagamento(const nfe::TpagCollectionItem& pagamento) const
{
    // A payment without card brand holds the value after the 28 brands.
    const bool temBandeira = static_cast<int>(pagamento.tBand) <= static_cast<int>(TdfxTBand::bcOutros);
    // Brand names are looked up only for real brands; otherwise the text stays empty and the brand
    // part is skipped below.
    const QString bandeira = temBandeira ? BandeiraCartaoToDescStr(pagamento.tBand) : QString();
    const QString autorizacao = pagamento.cAut.isEmpty() ? QString() : QStringLiteral("- Aut: ") + pagamento.cAut;
    QString t;
    if (DescricaoPagamentos.contains(TDescricaoPagamento::icaTipo))
        t += FormaPagamentoToDescricao(pagamento.tPag, pagamento.xPag) + u' ';
    if (DescricaoPagamentos.contains(TDescricaoPagamento::icaBandeira) && !bandeira.isEmpty())
        t += bandeira + u' ';
    if (DescricaoPagamentos.contains(TDescricaoPagamento::icaAutorizacao))
        t += autorizacao;
    return t;
}

int TDfxNFeDANFCEClass::LarguraBobinaMm() const
{
    // The divisor is 96 / 25.4, the pixels in one millimetre: 302 gives 79.90, rounded to 80,
    // where plain truncation would give 79.
    return static_cast<int>(std::lround(LarguraBobina / 3.7795275590551181));
}

} // namespace pellurix::dfe::printing
