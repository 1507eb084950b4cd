/*
 * Keeps the print settings as public fields that the text methods read at each call, so a change
 * counts from the next call on. Layouts reach the item text through TextoInfAdProd and the note
 * text through MontarDadosAdicionais, both of which call the virtual methods, so overriding one of
 * those changes the joined text too. Only the tax percentage pair sits behind setters, because its
 * two values depend on each other.
 */
#pragma once

#include "dfe/printing/DANFeReport.h"

#include <QList>

// The model-55 DANFE family: its settings and the texts its layouts print (item details, referenced
// documents, contingency, payments, additional data).
namespace pellurix::dfe::printing {

enum class TImprimirUnidQtdeValor { iuComercial, iuTributavel, iuComercialETributavel };
enum class TImprimirDescAcrescItem { idaiSempre, idaiNunca, idaiComValor };
enum class TPosRecibo { prCabecalho, prRodape, prEsquerda };
enum class TPosReciboLayout { prlPadrao, prlBarra };
// Chooses the divisor of the tax percentage, or a fixed percentage in its place.
enum class TpcnPercentualTributos { ptValorProdutos, ptValorNF, ptPersonalizado };
// DescreverPagamentos produces text only for eipAdicionais.
enum class TExibirCampoPagamento { eipNunca, eipAdicionais, eipQuadro };

// Each member selects one line of DetalharVeiculo; the table in that method fixes the order of
// printing.
enum class TDetVeiculo {
    dv_tpOp,
    dv_chassi,
    dv_cCor,
    dv_xCor,
    dv_pot,
    dv_cilin,
    dv_pesoL,
    dv_pesoB,
    dv_nSerie,
    dv_tpComb,
    dv_nMotor,
    dv_CMT,
    dv_dist,
    dv_anoMod,
    dv_anoFab,
    dv_tpPint,
    dv_tpVeic,
    dv_espVeic,
    dv_VIN,
    dv_condVeic,
    dv_cMod,
    dv_cCorDENATRAN,
    dv_lota,
    dv_tpRest
};
// The first four count only for notes below layout 4.00; dm_vPMC counts for every version.
enum class TDetMedicamento { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum class TDetArmamento { da_tpArma, da_nSerie, da_nCano, da_descr };
enum class TDetCombustivel { dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE };
enum class TDetRastro { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg };

class TDfxNFeDANFEClass : public TDfxDFeDANFeReport {
public:
    QString NomeClasse() const override { return QStringLiteral("TDfxNFeDANFEClass"); }

    TImprimirUnidQtdeValor ImprimeValor = TImprimirUnidQtdeValor::iuComercial;
    // Makes CalcularDescontoItem return a percentage instead of the amount.
    bool ImprimeDescPorPercentual = false;
    // Covers the vehicle, medicine, batch, weapon and fuel blocks; the tax text of the item does
    // not depend on it.
    bool ImprimeDetalhamentoEspecifico = true;
    TImprimirDescAcrescItem ImprimeDescAcrescItem = TImprimirDescAcrescItem::idaiSempre;
    TPosRecibo PosCanhoto = TPosRecibo::prCabecalho;
    TPosReciboLayout PosCanhotoLayout = TPosReciboLayout::prlPadrao;
    bool ExibeResumoCanhoto = true;
    QString TextoResumoCanhoto;
    bool ExibeCampoFatura = true;
    bool ExibeDadosISSQN = false;
    bool ExibeDadosDocReferenciados = true;
    bool ExibeDadosInscricaoSuframa = true;
    // A field missing from this list is not printed even if the note carries it.
    QList<TDetVeiculo> DetVeiculos { TDetVeiculo::dv_chassi, TDetVeiculo::dv_xCor, TDetVeiculo::dv_nSerie,
        TDetVeiculo::dv_tpComb, TDetVeiculo::dv_nMotor, TDetVeiculo::dv_anoMod, TDetVeiculo::dv_anoFab };
    QList<TDetMedicamento> DetMedicamentos { TDetMedicamento::dm_nLote, TDetMedicamento::dm_qLote,
        TDetMedicamento::dm_dFab, TDetMedicamento::dm_dVal, TDetMedicamento::dm_vPMC };
    QList<TDetArmamento> DetArmamentos { TDetArmamento::da_tpArma, TDetArmamento::da_nSerie, TDetArmamento::da_nCano,
        TDetArmamento::da_descr };
    QList<TDetCombustivel> DetCombustiveis { TDetCombustivel::dc_cProdANP, TDetCombustivel::dc_CODIF,
        TDetCombustivel::dc_qTemp, TDetCombustivel::dc_UFCons, TDetCombustivel::dc_CIDE, TDetCombustivel::dc_qBCProd,
        TDetCombustivel::dc_vAliqProd, TDetCombustivel::dc_vCIDE };
    // Emptying this list removes the batch block altogether.
    QList<TDetRastro> DetRastros { TDetRastro::dr_nLote, TDetRastro::dr_qLote, TDetRastro::dr_dFab, TDetRastro::dr_dVal,
        TDetRastro::dr_cAgreg };
    bool ExpandirDadosAdicionaisAuto = false;
    TExibirCampoPagamento ExibeCampoDePagamento = TExibirCampoPagamento::eipNunca;
    bool FormularioContinuo = false;

    // Anything but ptPersonalizado clears the fixed percentage, which is kept only for ptPersonalizado.
    TpcnPercentualTributos TributosPercentual() const { return m_tributosPercentual; }
    void setTributosPercentual(TpcnPercentualTributos base);
    double TributosPercentualPersonalizado() const { return m_percentualPersonalizado; }
    void setTributosPercentualPersonalizado(double percentual);

    QString TextoInfAdProd(const TNFe& nfe, int item) const override; // MontarInfAdicionaisItem
    // Another name for TextoInfAdProd; since that method is virtual, an override serves both
    // names.
    QString MontarInfAdicionaisItem(const TNFe& nfe, int item) const { return TextoInfAdProd(nfe, item); }
    virtual QString DetalharVeiculo(const TNFe& nfe, int item) const;
    virtual QString DetalharMedicamentos(const TNFe& nfe, int item) const;
    virtual QString DetalharArmamentos(const TNFe& nfe, int item) const;
    virtual QString DetalharCombustivel(const TNFe& nfe, int item) const;
    virtual QString DetalharRastros(const TNFe& nfe, int item) const;
    // The unit of the result follows ImprimeDescPorPercentual: money when off, percent when on.
    virtual Decimal CalcularDescontoItem(
        const Decimal& quantidade, const Decimal& valorUnitario, const Decimal& desconto) const;
    virtual QString DescreverDocsReferenciados(const TNFe& nfe) const;
    virtual QString DescreverContingencia(const TNFe& nfe) const;
    // Takes the totals of the note, while DescreverTributosItem derives its own base from a single
    // item.
    virtual Decimal CalcularPercentualTributos(
        const Decimal& totalTributos, const Decimal& valorProdutos, const Decimal& valorNF) const;
    virtual QString DescreverTributosItem(const TNFe& nfe, int item) const;

    // Expects the discount or surcharge itself; its sign matters only for idaiComValor.
    bool DeveImprimirDescAcresc(const Decimal& valor) const;
    QString DescreverProtocoloContingencia(const TNFe& nfe) const;
    QString DescreverSuframa(const TNFe& nfe) const;
    QString DescreverPagamentos(const TNFe& nfe) const;
    // The result already has its line breaks as CR and LF, with no semicolon left.
    QString MontarDadosAdicionais(const TNFe& nfe) const;

    // "NFCe Ref.:", "CFe-SAT Ref.:" or "NFe Ref.:" by the model digits of the key.
    static QString RotuloDocReferenciado(const QString& chave);
    // Returns the extended text and leaves the one passed in untouched, so the caller must assign
    // the result back.
    static QString AcrescentarReferencia(
        bool condicao, const QString& texto, const QString& rotulo, const QString& valor);
    static QString AcrescentarTexto(const QString& texto, const QString& rotulo, const QString& entrada);

private:
    TpcnPercentualTributos m_tributosPercentual = TpcnPercentualTributos::ptValorProdutos;
    // Stays 0 unless m_tributosPercentual is ptPersonalizado; both setters keep this rule.
    double m_percentualPersonalizado = 0;
};

} // namespace pellurix::dfe::printing
