#pragma once

#include "registry/products/ListagemNCM.h"
#include "shared/forms/FormularioBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Listagem de NCM, Código de Barras e Tributações (F_NCM_CodBarras)": the review list of the products whose
// NCM or barcode is wrong, coloured, opened in the product form, exported to CSV or TXT and e-mailed.
namespace pellurix {

class TF_NCM_CodBarras : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NCM_CodBarras(QWidget* pai = nullptr);

    void Button1Click(); // Atualizar
    void BitBtn1Click(); // Alterar
    void Button2Click(); // CSV
    void Button3Click(); // TXT
    const QList<LinhaListagemNCM>& linhas() const { return m_linhas; }

    QTableWidget* DBGridConsultar = nullptr;
    QCheckBox* CheckValidos = nullptr;
    QCheckBox* CheckDesativados = nullptr;
    QLabel* L_Registros = nullptr;
    QLineEdit* C_Reducao = nullptr;
    QLineEdit* C_Csosn = nullptr;
    QLineEdit* C_Cst = nullptr;
    QLineEdit* C_AliqIpi = nullptr;
    QLineEdit* C_Custo = nullptr;
    QLineEdit* C_Venda = nullptr;
    QLineEdit* C_Estoque = nullptr;
    QLineEdit* C_Filial = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void mostrarDetalhes();
    void exportar(bool csv);

    QList<LinhaListagemNCM> m_linhas;
};

} // namespace pellurix
