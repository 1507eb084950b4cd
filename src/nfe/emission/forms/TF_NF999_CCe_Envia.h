/*
 * Declares the form that keeps one correction letter both as a record and as editable controls.
 * The two copies are not bound: mostrar() moves values to the screen and ler() back, and the
 * handlers call them around their work.
 */
#pragma once

#include "nfe/emission/CartaCorrecao.h"
#include "shared/forms/FormularioBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The correction letter form, thin over CartaCorrecao.
namespace pellurix {

class TF_NF999_CCe_Envia : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NF999_CCe_Envia(QWidget* pai = nullptr);
    // Gives the live record, not a copy. After changing it call mostrar(), or the next action that
    // begins with ler() overwrites the editable values with what the controls still show.
    nfe::CartaCorrecao& carta() { return m_carta; }
    void Btn_EnviarClick();
    void Btn_Nova_CCeClick();
    void Btn_BuscaChave_NFe_PastaLogClick();
    void Btn_Consulta_CCe_AnterioresClick();
    void Btn_Enviar_XML_Para_DestinatarioClick();
    QLineEdit* campoChave() const { return m_chave; }
    QPlainTextEdit* campoCorrecao() const { return m_correcao; }
    // Shows the record in the controls.
    void mostrar();

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ler();
    void ajuda(const QString& linha1, const QString& linha2);

    nfe::CartaCorrecao m_carta;
    QLineEdit* m_chave = nullptr;
    QLineEdit* m_numero = nullptr;
    QLineEdit* m_email = nullptr;
    QComboBox* m_uf = nullptr;
    QLineEdit* m_lote = nullptr;
    QLineEdit* m_sequencia = nullptr;
    QLineEdit* m_data = nullptr;
    QLineEdit* m_hora = nullptr;
    QComboBox* m_ambiente = nullptr;
    QPlainTextEdit* m_correcao = nullptr;
    QPlainTextEdit* m_xmlOriginal = nullptr;
    QPlainTextEdit* m_retorno = nullptr;
    QPlainTextEdit* m_xmlDestinatario = nullptr;
    QLabel* m_ajuda1 = nullptr;
    QLabel* m_ajuda2 = nullptr;
};

} // namespace pellurix
