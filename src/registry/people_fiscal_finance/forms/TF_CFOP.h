#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The CFOP register (NAT_OPER): per CFOP its kind, the CFOPs of the same operation in the other two
// localities, the ICMS CSTs and CSOSNs valid with it and those suggested first, the PIS/COFINS defaults,
// FCP, whether it issues an invoice, its purpose, application and taxation kind, the compatible natures and
// the filter words. Changing and deleting a CFOP, and deleting a filter word from every CFOP, need the
// support technician. The code lists and the filter words are edited on two overlay panels.
namespace pellurix {

class PainelCodigosCFOP;
class PainelFiltrosCFOP;
struct RegistroCFOP;

class TF_CFOP : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_CFOP(QWidget* pai = nullptr);

    // "", "NOVO", "EDIT" or "CONSULTA".
    const QString& modoCFOP() const { return m_modo; }

    void LimpaCampos() override;
    void HabilitaEdit(const QString& modo) override;
    void BtnNovoClick() override;
    void BtnEditarClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnExcluirClick() override;
    void BtnConsultarClick() override;
    void Carrega_Listas_Escolha();
    // A "Configurar" link: "CSTV", "CSOSNV", "CSTS", "CSOSNS", "NOPC", "NOPP", or "FILTROS".
    void Configurar(const QString& tipo);
    bool painelAberto() const;
    // "Configurar": the suggested CFOPs of the chosen finality.
    void btnConfigClick();

    QLineEdit* C_Natureza = nullptr;
    QLabel* lbDesc = nullptr;
    QComboBox* cbTipo = nullptr;
    QLineEdit* C_NomeNatureza = nullptr;
    QPlainTextEdit* Memo_Classificacao = nullptr;
    QPlainTextEdit* Memo_OBS = nullptr;
    QLineEdit* C_Cst_PisCofins = nullptr;
    QLineEdit* C_NomeCst_PisCofins = nullptr;
    QLineEdit* C_Aliq_Pis = nullptr;
    QLineEdit* C_Aliq_Cofins = nullptr;
    QLineEdit* C_CSTs_ICMS_Compativeis = nullptr;
    QLineEdit* CSOSN_COMP = nullptr;
    QLineEdit* edtCSTSugestao = nullptr;
    QLineEdit* edtCSOSNSugestao = nullptr;
    QCheckBox* chkIncideFCP = nullptr;
    QCheckBox* cbEmiteNF = nullptr;
    QCheckBox* cbAtivo = nullptr;
    QLineEdit* relacionado[3] = {}; // in-state, out of state, abroad
    QLabel* rotuloRelacionado[3] = {};
    QLabel* lbInexistente[3] = {};
    QToolButton* BtnConsCFOP[3] = {};
    QComboBox* cbFinalidade = nullptr;
    QPushButton* btnConfig = nullptr;
    QComboBox* cbAplicacao = nullptr;
    QComboBox* cbTipoTribNFe = nullptr;
    QLineEdit* edNatOperComp = nullptr;
    QLineEdit* edNatOperPadrao = nullptr;
    QLineEdit* edtMaisFiltros = nullptr;
    PainelCodigosCFOP* pnOperacao = nullptr;
    PainelFiltrosCFOP* pnMaisFiltros = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    QWidget* montarCampos();
    RegistroCFOP registroDaTela() const;
    void mostrarCFOP(const RegistroCFOP& r);
    void aplicarRegraCodigo(bool esvaziar);
    void consultarRelacionado(int indice);
    void mostrarCstPisCofins();
    void escolherCstPisCofins();

    QString m_modo;
    bool m_digitando = false;
    QList<QWidget*> m_editaveis;
    QList<QWidget*> m_links;
};

} // namespace pellurix
