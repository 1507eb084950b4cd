#pragma once

#include "registry/products/ModelosEtiqueta.h"
#include "shared/forms/FormularioBase.h"

#include <QSet>
#include <array>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace pellurix {

// The label template screen: the usable templates, their set-up and fields (font, barcode, fixed text,
// positions per column, rotation), saved on "Salvar Alterações"; "Teste" prints a test file.
class TF_Etiquetas : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Etiquetas(QWidget* pai = nullptr);

    void BtnSalvarClick();
    void BtnTesteClick();

    // The template and field being edited, as the screen holds them.
    const ModeloEtiqueta* modeloAtual() const;
    const CampoEtiqueta* campoAtual() const;

    QTableWidget* GridModelos = nullptr;
    QTableWidget* GridCampos = nullptr;
    QComboBox* CB_ModeloBase = nullptr;
    QComboBox* CB_Impressora = nullptr;
    QComboBox* CB_Carreiras = nullptr;
    QLineEdit* ED_Nome = nullptr;
    QSpinBox* ED_Velocidade = nullptr;
    QComboBox* CB_Temperatura = nullptr;
    QButtonGroup* RG_Linguagem = nullptr;
    QGroupBox* GB_TextoGeral = nullptr;
    QComboBox* CB_Fonte = nullptr;
    QSpinBox* ED_FonteVert = nullptr;
    QSpinBox* ED_FonteHori = nullptr;
    QSpinBox* ED_Linha2Vert = nullptr;
    QSpinBox* ED_MaxChar = nullptr;
    QGroupBox* GB_Barras = nullptr;
    QButtonGroup* RG_ImprimirConteudo = nullptr;
    QSpinBox* ED_BarraEstreita = nullptr;
    QSpinBox* ED_BarraLarga = nullptr;
    QSpinBox* ED_BarraAltura = nullptr;
    QGroupBox* GB_TextoFixo = nullptr;
    QLineEdit* ED_TextoFixo = nullptr;
    std::array<QGroupBox*, 3> GB_Carreira {};
    std::array<QSpinBox*, 3> ED_Vertical {};
    std::array<QSpinBox*, 3> ED_Horizontal {};
    QButtonGroup* RG_Rotacao = nullptr;
    QLineEdit* ED_CodigoProduto = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void carregarModelos();
    void modeloEscolhido(int linha);
    void campoEscolhido(int linha);
    void mostrarModelo();
    void mostrarCampo();
    void modeloEditado();
    void campoEditado();

    QList<ModeloEtiqueta> m_modelos;
    QList<CampoEtiqueta> m_campos;
    int m_modelo = -1;
    int m_campo = -1;
    QSet<int> m_modelosEditados; // template codes with edits not yet saved
    QSet<int> m_camposEditados; // field codes of the current template with edits not yet saved
    bool m_mostrando = false;
};

} // namespace pellurix
