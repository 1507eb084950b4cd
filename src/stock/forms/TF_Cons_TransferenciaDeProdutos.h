#pragma once

#include "shared/forms/FormularioBase.h"
#include "stock/ConsultaTransferencias.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Consultar Transferências de Estoque": the transfers of a period and status; OK on a row hands that
// transfer to the caller, which reads it before freeing the window.
namespace pellurix {

class TF_Cons_TransferenciaDeProdutos : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Cons_TransferenciaDeProdutos(QWidget* pai = nullptr);

    void Filtrar();
    void Btn_MostrarFormasPgtoClick();
    void Confirmar();
    // The row the window closed with OK on; nothing otherwise.
    std::optional<estoque::CabecalhoTransferencia> escolhida() const;
    const QList<estoque::CabecalhoTransferencia>& lista() const { return m_lista; }

    QComboBox* cbbStatus = nullptr;
    QLineEdit* C_DataInicial = nullptr;
    QLineEdit* C_DataFinal = nullptr;
    QLineEdit* Edit_Consultar_Grid = nullptr;
    QTableWidget* Grade = nullptr;
    QLabel* LObs = nullptr;
    QLabel* LCanceladaPor = nullptr;
    QPlainTextEdit* mResumo = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void linhaAtual(int linha);
    void localiza(const QString& texto);

    QList<estoque::CabecalhoTransferencia> m_lista;
    int m_escolhida = -1;
};

} // namespace pellurix
