#pragma once

#include "finance/receivables_payables/FormasPagamentoPagar.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The payment-forms grid of the payables' settlement dialogs: one row per form (chosen from the pick list, an
// amount), "&Incluir" / "&Excluir", the total typed, and the complement of the current row: the bank data of an
// issued cheque or a bank transaction, or the customer's cheque. What is typed in the complement belongs to the
// current row at once.
namespace pellurix {

class GradeFormasPagar : public QWidget {
    Q_OBJECT
public:
    // `formas`: the pick list; `contaCaixaPorLinha`: the bank group asks the movement's cash account.
    GradeFormasPagar(const QStringList& formas, bool contaCaixaPorLinha, QWidget* pai = nullptr);

    QList<FormaPagamentoPagar> formas() const;
    QString filialBancaria() const;
    Decimal total() const;
    // Appends a row (the form chosen by its entry, the amount) and makes it current.
    void incluir(const QString& forma = {}, const Decimal& valor = {});
    void excluirAtual();
    // The complement of a row as the user would type it.
    void definirBancario(
        int linha, const QString& conta, const QString& documento, const QString& historico, int contaCaixa = 0);
    void definirCheque(int linha, qint64 chave);
    // After a refused check: the row current, its group shown, the control focused.
    void focar(const FocoForma& foco);
    void mostrarStatus(const QString& texto);

    QTableWidget* DBGridPlanosPgGrid = nullptr;
    QPushButton* BtnIncluirFormaPg = nullptr;
    QPushButton* BtnExcluirFormaPg = nullptr;
    QLabel* L_TotalFormasDigitado = nullptr;
    QLabel* LB_TotalFormasPgDig = nullptr;
    QWidget* Panel_CompFormasPg = nullptr;
    QGroupBox* Pcheque = nullptr;
    QComboBox* cbFilial = nullptr;
    QComboBox* C_Conta_Banc = nullptr;
    QLineEdit* C_NrDocBanc = nullptr;
    QLineEdit* C_Conta_Caixa = nullptr;
    QLineEdit* C_NomeConta = nullptr;
    QLineEdit* C_Historico = nullptr;
    QGroupBox* GB_Favorecido = nullptr;
    QLineEdit* C_ChequePre = nullptr;
    QLineEdit* C_NomeChequePre = nullptr;
    QPushButton* SB_ChequePre = nullptr;

signals:
    void totalMudou();

private:
    int atual() const;
    QComboBox* comboDaLinha(int linha) const;
    void linhaMudou();
    void mostrarComplemento();
    void mostrarTotal();
    void complementoEditado();
    void escolherCheque();
    void contaCaixaDigitada();

    QStringList m_opcoes;
    QList<FormaPagamentoPagar> m_formas;
    bool m_carregando = false;
};

} // namespace pellurix
