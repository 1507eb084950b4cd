#pragma once

#include "config/CamposConfig.h"
#include "config/forms/ControlesConfig.h"
#include "config/forms/RegrasAbasNotas.h"
#include "shared/forms/FormularioBase.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The configuration screen of the logged branch (F_ConfigPrincipal): the tabs built from the declared
// fields, the tabs' own rules, and the save, which asks its questions after every check and before the
// first write.
namespace pellurix {

class TF_ConfigPrincipal : public FormularioBase {
    Q_OBJECT
public:
    // `abertaPeloLogon`: opened for a branch without configuration, before the main window exists.
    explicit TF_ConfigPrincipal(bool abertaPeloLogon = false, QWidget* pai = nullptr);

    // Load (FormShow): every value from the database and the INI files.
    void carregar();
    // Save (F12): true when everything was written (the window then closes with OK).
    bool BtnOKClick();
    // The waiter's service product from the product look-up.
    void BtnPesquisarProdutoClick();
    // The slip's test page ("&Imprimir página teste" of the sub-tabs "Boleto" and "Fatura").
    void BtnImp_TesteBoletoClick();

    const ControlesConfig& controles() const { return m_controles; }
    QWidget* controle(const QString& nome) const { return m_controles.controle(nome); }
    void mostrarAba(const QString& aba);
    RegrasAbasNotas& regrasNotas() { return *m_regrasNotas; }

    QTabWidget* Pagina = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QPlainTextEdit* M_TitulosCampos_ExtrasVenda = nullptr;
    QPushButton* BtnPesquisarProduto = nullptr;
    QLabel* LbCnpjDesabilitado = nullptr;
    QLabel* LbSerieNFCeProposta = nullptr;
    QLabel* LbPorta = nullptr;
    QLabel* LbVelocidade = nullptr;
    QCheckBox* CB_Aplicar_a_Todos_Users_Efeitos_Visuais_Skin = nullptr;
    QCheckBox* CB_Aplicar_a_Todos_Users_Papel = nullptr;
    QCheckBox* CB_Aplicar_a_Todos_UsersImagemMenu = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void montar();
    void ligarRegras();
    void ligarRegrasFormularios();
    void aplicarRegrasProtesto(bool comBancoDoBrasil);
    ValoresTela lerTela();
    void parar(const QString& texto, const QString& titulo, const QString& aba, const QString& controle);
    bool perguntasAntesDeGravar(ValoresTela& tela, QString& historicoAuditoria);

    // The tabs' rules.
    void precoPorFilialClick(bool marcado);
    void estoqueComprasClick(bool marcado);
    void softwareHouseClick(bool marcado);
    void aplicarLayoutDireto();
    void aplicarDaruma();
    void cnpjSaida();
    void produtoGarconSaida();
    void casasDecimaisVUSaida();

    ControlesConfig m_controles;
    RegrasAbasNotas* m_regrasNotas = nullptr; // owned by the window
    ValoresTela m_tela;
    bool m_abertaPeloLogon = false;
    bool m_carregando = false;
    bool m_carregada = false;
};

// Opens the screen modally; true when it was saved.
bool Abre_Configuracao_Sistema(bool abertaPeloLogon);

} // namespace pellurix
