#pragma once

#include "shared/forms/FormularioBase.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// "Editar dados do Item": one imported item as the XML gave it and as it will enter the purchase. The caller fills
// the fields, sets Operacao, shows it modally and, after OK, reads the editable fields back; the dialog writes
// nothing to the database.
namespace pellurix::compras {

class TF_ImportXml_Edit : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_ImportXml_Edit(QWidget* pai = nullptr);

    QString Operacao;

    // Invoice header (read-only).
    QLineEdit *edtC_Cod_Forn = nullptr, *edtC_NomeForn = nullptr, *edtC_Chave_NF_e = nullptr, *edtC_NumeroDoc = nullptr,
              *edtC_NaturezaOp = nullptr;
    // The item as the XML gave it (read-only).
    QLineEdit *edtNomeProdutoNFE = nullptr, *edtCBarraNFE = nullptr, *edtUndNFE = nullptr, *edtItemNFE = nullptr,
              *edtCodProNFE = nullptr, *edtNCMNFE = nullptr, *edtQtdNFE = nullptr, *edtVrUnitNFE = nullptr,
              *edtVrTotNFE = nullptr;
    // The item as it will enter the purchase.
    QLineEdit *edtNomeProdutoConciliacao = nullptr, *edtCBarraConciliacao = nullptr, *edtItemConciliacao = nullptr,
              *edtCOdProConciliacao = nullptr, *edtNCMConciliacao = nullptr, *edtQtdConciliacao = nullptr,
              *edtVrUnitConciliacao = nullptr, *edtVrTotConciliacao = nullptr;
    QComboBox* edtUndConciliacao = nullptr;
    QPushButton *btnConcluir = nullptr, *btnCancelar = nullptr, *btnAlterarCadastro = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void atualizaTotal();
    bool saiQuantidade();
    bool saiValorUnitario();
    void concluir();
    void cancelar();
    void alterarCadastro();
};

} // namespace pellurix::compras
