#pragma once

#include "finance/cash/ConsultaChequesPre.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Consultar cheques pré-datados (F_Cons_CheqPre)": the cheques by deposit period, situation, client and
// supplier, the search box, the marks (F8 or the CMC7 line) with their total, the settlement of the marked
// ones and of the current one; OK hands the current row to its caller.
namespace pellurix {

class TF_Cons_CheqPre : public QDialog {
    Q_OBJECT
public:
    explicit TF_Cons_CheqPre(QWidget* pai = nullptr);

    // The chosen row, nothing on an empty list.
    std::optional<LinhaChequePre> escolhido() const;
    void Filtrar();
    void BuscarNumero();
    void Marcar();
    void MarcarCMC7();
    void BxMarcados();
    void BaixarDoc();

    QComboBox* C_Situacao = nullptr;
    QDateEdit* C_De = nullptr;
    QDateEdit* C_Ate = nullptr;
    QLineEdit* C_CodCliente = nullptr;
    QLineEdit* C_CodFornec = nullptr;
    QComboBox* C_ConsultarPor = nullptr;
    QLineEdit* C_Pesquisa = nullptr;
    QLineEdit* C_CMC7 = nullptr;
    QTableWidget* Grade = nullptr;
    QPushButton* BtnMarcar = nullptr;
    QLabel* L_TotalMarcado = nullptr;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void abrir(const QList<LinhaChequePre>& linhas);
    void mostrarLinha(int i);
    void linhaAtualMudou();
    void mostrarTotal();

    QList<LinhaChequePre> m_linhas;
    MarcacaoChequesPre m_marcas;
    bool m_ordemPorEmitente = false;
};

} // namespace pellurix
