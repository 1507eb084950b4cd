#pragma once

#include "shared/forms/FormularioBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The workstation's preferred graphic and dot-matrix printers (machine INI, section GERAL). The switches
// are written at once; the printer names only by "&Confirmar F12".
namespace pellurix {

class TF_ImpressPreferencial : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_ImpressPreferencial(QWidget* pai = nullptr);
    void carregar();
    void BtnConfirmarClick();

    QComboBox* C_Impressora = nullptr;
    QComboBox* C_ImpressoraMatricial = nullptr;
    QCheckBox* cbUsaGrafica = nullptr;
    QCheckBox* cbUsaMatricial = nullptr;
    QLabel* lblImpressoraAtual = nullptr;
    QLabel* lblImpressoraMatricialAtual = nullptr;
    QPushButton* BtnConfirmar = nullptr;
    QPushButton* BtnCancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void chave(QCheckBox* caixa, QComboBox* lista, QLabel* atual, const QString& chaveUsa, const QString& chaveNome);
};

} // namespace pellurix
