#pragma once

#include "shared/forms/FormularioBase.h"

class QLabel;
class QPushButton;

// The picture of a product ("Ilustração"): the image centred, "OK F12" (or F12) closes it with OK, Esc
// closes it.
namespace pellurix {

class TF_ProdutoImg : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_ProdutoImg(QWidget* pai = nullptr);

    // False when the file is no picture this program can read.
    bool carregar(const QString& caminho);

    QLabel* ImagemProduto = nullptr;
    QPushButton* Btn_BuscaImagemProduto = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
};

// Shows the picture named by the product's IMAGEM_PRODUTO, or tells why there is none.
void Mostra_Ilustracao_Produto(const QString& nome, QWidget* pai = nullptr);

} // namespace pellurix
