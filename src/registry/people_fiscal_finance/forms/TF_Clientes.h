#pragma once

#include "registry/people_fiscal_finance/BuscaCep.h"
#include "registry/people_fiscal_finance/Clientes.h"
#include "registry/people_fiscal_finance/ConsultaCnpjCliente.h"
#include "registry/people_fiscal_finance/ConsultaCnpjProvedor.h"
#include "shared/forms/TF_CadastroPadrao.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;
class QToolButton;

// The client register: the register screen over the client record, with its tabs "Básico" and
// "Descontos", the navigation list, the address by postal code (own table on leaving the field, the web
// search on its button), the city and group look-ups and the "Outras Funções" list. The checks and writes
// are the record's routines; the screen binds, asks and tells.
namespace pellurix {

class PainelConsultaCnpj;

class TF_Clientes : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_Clientes(QWidget* pai = nullptr);
    ~TF_Clientes() override;

    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnNovoClick() override;
    void BtnExcluirClick() override;
    void BtnEditarClick() override;
    void BtnConsultarClick() override;
    void LimpaCampos() override;
    void HabilitaEdit(const QString& modo) override;

    void Navegar(qint64 codigo);
    void C_CPF_CGCExit();
    void C_CepExit();
    // The typed IBGE code names the city and its state.
    void C_CodigoCidadeExit();
    void BtnBuscaCepClick();
    void SpeedButtonCodigoCidadeClick();
    void CB_OutrasFuncoesSelect(int indice);
    void limparDuplicados();
    void IncluirTodosDescontos();
    // The CNPJ look-up list: its entry runs after the document checks and the terms of use.
    void cbConsultaCNPJSelect(int indice);
    void Consulta_CNPJ_BrasilAPI();
    void Consulta_CNPJ_Provedor(FonteConsultaCnpj fonte);
    void btCNPJOkClick();
    void btCNPJCancelarClick();
    void LabAtualizarCaptchaClick();

    // The record as typed, and a record shown.
    RegistroCliente lido() const;
    void mostrar(const RegistroCliente& r);
    QLineEdit* edit(const QString& nome) const { return m_edits.value(nome); }

    bool bAbrirEmInsercao = false;
    // Opens on a new client already filled with what the caller typed of him (the order's client tab).
    void abrirEmInsercao(const RegistroCliente& digitado);
    QString sTipoPessoa = QStringLiteral("F");
    QTabWidget* Paginas = nullptr;
    QCheckBox* C_Desat = nullptr;
    QCheckBox* cbISSRetido = nullptr;
    QCheckBox* cbIsentoIE = nullptr;
    QComboBox* cbIndFinal = nullptr;
    QComboBox* CB_OutrasFuncoes = nullptr;
    QPlainTextEdit* C_Inform_Comple = nullptr;
    QTableWidget* C_Descontos = nullptr;
    QFrame* PainelEndereco = nullptr;
    QComboBox* cbConsultaCNPJ = nullptr;
    QToolButton* btnCNPJ = nullptr;
    PainelConsultaCnpj* pnConsultaCNPJ = nullptr;
    TDfxConsultaCNPJ DfxConsultaCNPJ; // keeps the provider last chosen, which the retry panel uses

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    bool tentaNavegar();
    bool cidadeEscolhida();
    void abrirPainelEndereco(const EnderecoCep& endereco);
    void confirmarPainelEndereco();
    void fecharPainelEndereco();
    void aprovarBloquear(bool aprovar);
    void mudarPessoa();
    // The person type and the "isento" box as the document field says.
    void mostrarTipoPessoa();
    void preencherDigitado(const RegistroCliente& digitado);
    void carregarNavegacao();
    void habilitarDescontos(bool habilitar);
    void enviarAoPedido();
    void preencherCnpj(const CamposCnpjCliente& campos, bool comFone2);
    // The provider's look-up of the CNPJ typed, the wait already shown: the fields filled, or the panel left
    // open to try again with the failure of that step.
    void consultarNoProvedor(const QString& captcha, bool removerEspacosDuplos, EtapaCnpj etapa);
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    QHash<QString, QLineEdit*> m_edits;
    QHash<QString, QLineEdit*> m_painel;
    QList<QToolButton*> m_botoesDescontos;
    QList<std::pair<qint64, QString>> m_navegacao;
    int m_posicao = -1;
    RegistroCliente m_carregado;
    bool m_cidadeEscolhida = false;
    std::optional<RegistroCliente> m_digitado; // shown by the next opening in insertion
};

} // namespace pellurix
