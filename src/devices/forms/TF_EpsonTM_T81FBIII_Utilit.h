#pragma once

#include "shared/forms/FormularioBase.h"

#include <functional>
#include <memory>

class QLineEdit;
class QMenuBar;

namespace pellurix {

class BibliotecaFabricante;
class UtilitarioEpson;
struct ItemUtilitarioEpson;

// The technician's test screen of the Epson printer ("Exemplo de utilização DLL HL Epson"): a menu of the
// library's functions with fixed example arguments, and the panel of what the printer answered.
class TF_EpsonTM_T81FBIII_Utilit : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_EpsonTM_T81FBIII_Utilit(QWidget* pai = nullptr);
    ~TF_EpsonTM_T81FBIII_Utilit() override;

    // Runs a menu item and refreshes the panel (the menu's click).
    void executar(const ItemUtilitarioEpson& item);

    QMenuBar* MenuFuncoes = nullptr;
    QLineEdit* T1 = nullptr; // command
    QLineEdit* T2 = nullptr; // printer state
    QLineEdit* T3 = nullptr; // fiscal state
    QLineEdit* T4 = nullptr; // execution message
    QLineEdit* T5 = nullptr; // "SUCESSO" or "ERRO"

private:
    void mostrarPainel();
    std::unique_ptr<BibliotecaFabricante> m_biblioteca;
    std::unique_ptr<UtilitarioEpson> m_utilitario;
};

// Registers the screen as the menu's target "TF_EpsonTM_T81FBIII_Utilit" (done once at start-up).
void registrarUtilitarioEpson(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
