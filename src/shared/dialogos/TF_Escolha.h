#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace pellurix {

// A choice among a few options on a radio group, confirmed with Enter or F12, cancelled with Esc:
// the document-type chooser (F_DialogTipoDoc) and the exit dialog (F_SairSistema).
class TF_Escolha : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    TF_Escolha(const QString& nome, const QString& titulo, const QString& grupo, const QStringList& itens,
        QWidget* pai = nullptr);

    int itemEscolhido() const;
    void escolher(int item);

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override { return nullptr; }
    void escolherOpcao(int indice) override { escolher(indice); }

    QGroupBox* Grupo = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    QButtonGroup* m_botoes = nullptr;
    QStringList m_itens;
};

// The document to consult: "PED" (item 0) or "OS" (item 1) in `resultado`, empty when cancelled. True.
bool Escolhe_Tipo_Documento(int inicial, QString& resultado);
// 0 leave the system, 1 log on again, -1 cancelled.
int Pergunta_Saida_Sistema();

} // namespace pellurix
