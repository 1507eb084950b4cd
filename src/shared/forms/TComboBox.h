#pragma once

#include <QComboBox>

// The combo box every screen uses: the arrow keys never change the choice of a closed combo (they move
// the focus through Enter_Como_Tab unless the mouse is over it), and it fills the usual code lists.
namespace pellurix {

class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* pai = nullptr);
    ~TComboBox() override;

    // Units of measure of MEDIDAS in the order returned: "UN" / "UN - UNIDADE". Both clear the items first.
    void Carrega_Medidas();
    void Carrega_Medidas_Nome();
    // The fixed CSOSN and ICMS CST lists, appended to the items.
    void Carrega_CSOSN();
    void Carrega_CST();

protected:
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
};

// The code of a chosen item: the trimmed text before the first "-"; empty when there is none.
QString Codigo_Antes_Do_Traco(const QString& item);

} // namespace pellurix
