#pragma once

#include "nfe/entry/EditoresImpostosNF.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// The item's tax fields on the items page, under the covering panel "Mais Campos": each group locked
// until its button unlocks it (the rules of the entry core say when), the origin digit kept in the CST and
// the ICMS rate calculator.
namespace pellurix {

class EditorTributosItemNF : public QWidget {
    Q_OBJECT
public:
    EditorTributosItemNF(nfe::NotaEntrada& nota, QWidget* pai);

    // The record's editor into the fields (a product was loaded, a code chosen) and back (before the save).
    void carregar();
    void salvar();
    // Exibe_Cobertura_Detalhes: the covering panel over the fields.
    void cobrir(bool cobrir);
    // A key of the form's preview the fields take for themselves (true: handled).
    bool tecla(const QKeyEvent* evento);

private:
    QLineEdit* campo(const char* nome, const QString& rotulo, bool percentual = false);
    void liberar(nfe::EditorTributo editor, std::initializer_list<QWidget*> campos);
    // The PIS/COFINS CST table, while the field is unlocked; its choice replaces the CST.
    void escolherCstPisCofins();

    nfe::NotaEntrada& m_nota;
    QFrame* m_cobertura = nullptr;
    QWidget* m_detalhes = nullptr;
    QLineEdit* m_cst = nullptr;
    QLineEdit* m_csosn = nullptr;
    QComboBox* m_origem = nullptr;
    QLineEdit* m_aliquotaICMS = nullptr;
    QLineEdit* m_reducao = nullptr;
    QLineEdit* m_fcp = nullptr;
    QLineEdit* m_aliquotaIPI = nullptr;
    QLineEdit* m_cstIPI = nullptr;
    QLineEdit* m_cstPisCofins = nullptr;
    QPushButton* m_tabelaPisCofins = nullptr;
    QLineEdit* m_pis = nullptr;
    QLineEdit* m_cofins = nullptr;
    QLineEdit* m_ncm = nullptr;
    QLineEdit* m_codigoBarra = nullptr;
    QLineEdit* m_beneficio = nullptr;
    QFrame* m_calculadora = nullptr;
    QLineEdit* m_calcBase = nullptr;
    QLineEdit* m_calcValor = nullptr;
    QLabel* m_calcAliquota = nullptr;
};

} // namespace pellurix
