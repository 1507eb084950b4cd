#pragma once

#include <QFrame>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The two overlay panels of the CFOP register. They edit a field of the screen only; the register's
// Gravar writes it. Each is centred on the form, brought to the front and closed by its OK or Cancelar.
namespace pellurix {

// Chooses and orders the codes of a CST/CSOSN list, or the compatible and default natures.
class PainelCodigosCFOP : public QFrame {
    Q_OBJECT
public:
    explicit PainelCodigosCFOP(QWidget* pai);

    // Opens for a kind ("CSTV", "CSOSNV", "CSTS", "CSOSNS", "NOPC", "NOPP") over the field's bar list;
    // `finalidade` chooses the natures offered. `aoConfirmar` receives the new bar list.
    void abrir(const QString& tipo, const QString& titulo, const QString& lista, const QString& finalidade,
        std::function<void(const QString&)> aoConfirmar);
    void Incluir();
    void Remover();
    void Mover(int passo);
    void Confirmar();
    void Cancelar();

    QListWidget* lbDisp = nullptr;
    QListWidget* lbSel = nullptr;
    QLabel* lbOp = nullptr;
    QLineEdit* edtDescOp = nullptr;
    QPushButton* btSubir = nullptr;
    QPushButton* btDescer = nullptr;
    QLabel* Label28 = nullptr;

private:
    QString m_tipo;
    std::function<void(const QString&)> m_aoConfirmar;
};

// Chooses the filter words of the CFOP, and deletes a word from every CFOP.
class PainelFiltrosCFOP : public QFrame {
    Q_OBJECT
public:
    explicit PainelFiltrosCFOP(QWidget* pai);

    void abrir(const QString& codigo, const QString& lista, std::function<void(const QString&)> aoConfirmar);
    void Incluir();
    void MarcarTodos(bool marcar);
    void ExcluirDefinitivo();
    void Confirmar();
    void Cancelar();

    QListWidget* listMaisFiltros = nullptr;
    QLineEdit* edIncMaisFiltros = nullptr;
    QLabel* Label29 = nullptr;

private:
    std::function<void(const QString&)> m_aoConfirmar;
};

// Centres the panel on its form and brings it to the front.
void Mostra_Painel(QFrame& painel);

} // namespace pellurix
