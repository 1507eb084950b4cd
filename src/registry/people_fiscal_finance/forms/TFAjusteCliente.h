#pragma once

#include "shared/forms/FormularioBase.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The maintenance window that merges clients registered twice under one CPF/CNPJ: "Listar" moves the
// documents and lists the clients to delete, "Listar e Excluir" also deletes them. The files are written
// beside the program, in "Matriz", after the run.
namespace pellurix {

struct ResultadoUnificacao;

class TFAjusteCliente : public FormularioBase {
public:
    explicit TFAjusteCliente(QWidget* pai = nullptr);

    void btn2Click(); // Listar
    void btn1Click(); // Listar e Excluir

    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* mmoErros = nullptr;
    QProgressBar* pb1 = nullptr;
    QLabel* lblMensagens = nullptr;
    QCheckBox* chk1 = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btn1 = nullptr;

private:
    void rodar(bool excluir);
};

} // namespace pellurix
