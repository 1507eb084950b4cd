#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// The small dialogs of the tables screen: opening a table, joining two, the period of the settled
// tables and the fractions of an item.
namespace pellurix {

// "Abertura de MESA": the table ("NOVA MESA" or a free number) and the waiter.
class TF_Ped030_AbreMesa : public QDialog {
    Q_OBJECT
public:
    TF_Ped030_AbreMesa(const QStringList& mesasLivres, const QString& escolhida, QWidget* pai = nullptr);
    QString mesa() const;
    QString garcon() const; // empty when cancelled

    QComboBox* cmbMesas = nullptr;
    QLineEdit* C_CodigoGarcon = nullptr;
    QLineEdit* C_NomeGarcon = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void C_CodigoGarconExit();
    void BtnConsultaGarconClick();
    bool m_cancelado = false;
};

// "Selecione as mesas que deseja juntar": destination and origin among the open tables.
class TF_Ped050_Mesa_Juntar : public QDialog {
    Q_OBJECT
public:
    explicit TF_Ped050_Mesa_Juntar(const QStringList& abertas, QWidget* pai = nullptr);
    QComboBox* cmbMesaA = nullptr; // "Mesa Destino"
    QComboBox* cmbMesaB = nullptr; // "Mesa Origem"

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void manterDiferentes(QComboBox* mudou, QComboBox* outro);
    void btnBtnOKClick();
    QStringList m_abertas;
};

// "Informe o Período para Mesas Quitadas".
class TF_Ped040_Mesa_Periodo : public QDialog {
    Q_OBJECT
public:
    explicit TF_Ped040_Mesa_Periodo(QWidget* pai = nullptr);
    std::optional<QDate> inicio() const;
    std::optional<QDate> fim() const;
    QLineEdit* C_DataInicio = nullptr;
    QLineEdit* C_DataFim = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// "Fração de Itens": the entries of "Pizzaria.Ini"; the chosen count, 0 when cancelled. Without entries it says
// so and where they are set (Enter then takes the whole).
class TFFracaoProduto : public QDialog {
    Q_OBJECT
public:
    TFFracaoProduto(const QStringList& fracoes, const QString& produto, const QString& arquivo, QWidget* pai = nullptr);
    int Qtde_Fracoes = 0;
    QTableWidget* GridItens = nullptr;
    QLabel* lbSemFracoes = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void prosseguir();
};

} // namespace pellurix
