#pragma once

#include "config/SugestoesCFOP.h"
#include "shared/forms/FormularioBase.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace pellurix {

// "Configuração de Finalidades": the CFOPs of a finality ("Disponíveis") and the ones suggested for it
// ("A Incluir"), moved between the two and saved for every branch.
class TF_ConfigCFOP : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_ConfigCFOP(const PresetCFOP& preset = {}, QWidget* pai = nullptr);

    void Carrega_CFOPs();
    void bAddCSTClick(); // "Incluir"
    void SpeedButton2Click(); // "Remover"
    void btnTodosClick(); // "<< Todos"
    void btnConCFOPClick(); // "F4"
    void btConfirmaOpClick(); // "Gravar"
    void cbFiltraFinalidadeChange();

    const ListaSugestoesCFOP& sugestoes() const { return m_sugestoes; }
    const QList<CfopDisponivel>& disponiveis() const { return m_disponiveis; }
    // The available CFOP the grid stands on (none when the table is empty).
    const CfopDisponivel* cfopAtual() const;

    QComboBox* cbFiltraFinalidade = nullptr;
    QTableWidget* GridDisp = nullptr;
    QLineEdit* edPesquisa = nullptr;
    QButtonGroup* rgOperacao = nullptr;
    QButtonGroup* rgDestino = nullptr;
    QListWidget* lbSel = nullptr;
    QLabel* lbTitulo = nullptr;
    QLabel* lbFinalidade = nullptr;
    QLineEdit* edDescricao = nullptr;
    QLineEdit* edComplementoDisp = nullptr;
    QLineEdit* edComplementoSel = nullptr;
    QPlainTextEdit* mmClassificacao = nullptr;
    QPlainTextEdit* mmObservacao = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    QString descricaoFinalidade() const;
    void mostrarDisponiveis();
    void cfopMostrado();
    void sugeridoEscolhido();
    void edPesquisaChange(const QString& texto);
    bool localizar(const QString& codigo, bool parcial);
    void adicionarItem(const CfopDisponivel& c);

    ListaSugestoesCFOP m_sugestoes;
    QList<CfopDisponivel> m_disponiveis;
};

// Opens the screen modally with the caller's presets.
void Abre_Config_CFOP(const PresetCFOP& preset, QWidget* pai = nullptr);
// Registers the screen under "TF_ConfigCFOP" in the look-up seam, for the CFOP register and look-up: set-up
// "Finalidade", "Operacao" and "Destino" as PresetCFOP takes them; OK when saved, Cancel otherwise; no field.
void registrarTelaConfigCFOP();

} // namespace pellurix
