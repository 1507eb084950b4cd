#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"
#include "shell/logon/Logon.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pellurix {

class TEditRegras;

// The logon window (F_Senha): the password alone says who logs on; the branch comes from the list,
// filtered by its code and name; the database may be chosen among those ConfigIB.ini lists. It closes
// with OK only for an accepted logon (Confirma_Logon).
class TF_Senha : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_Senha(QWidget* pai = nullptr);
    // The prompt, the principal-only mode and whether the branch may be chosen.
    void configurar(const QString& prompt, bool somentePrincipal, bool listaFiliais);

    void Preenche_Filiais();
    void Move_Selecao(int passo);
    int filialSelecionada() const;
    void BtnOKClick();
    void BtnAlterarSenhaClick();
    void Habilitar_CB_Banco_De_DadosClick();
    void Troca_Banco(int indice);
    // Opens the chosen database and refills the branches, keeping what was typed.
    void Conecta_BD(int indice);

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override;
    void escolherOpcao(int indice) override;
    int teclaConfirmar() const override;

    QGroupBox* gb_filial = nullptr;
    QListWidget* Lista_De_Filiais = nullptr;
    QLineEdit* C_Filial = nullptr;
    QPushButton* btnProximo = nullptr;
    QPushButton* btnAnterior = nullptr;
    QLabel* L_Senha = nullptr;
    TEditRegras* C_Senha = nullptr;
    QComboBox* CB_Banco_De_Dados = nullptr;
    QPushButton* Habilitar_CB_Banco_De_Dados = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QPushButton* BtnAlterarSenha = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void focoInicial();
    void preencheBancos();
    void aplicaModoBanco();

    QString m_prompt;
    bool m_somentePrincipal = false;
    bool m_setasMovemFilial = true;
    bool m_arquivoMorto = false;
    QList<FilialLogon> m_filiais;
};

// Shows the logon window; true when a logon was accepted. This is the window the shared logon routine
// (Efetuar_Logon) shows once the shell installed it.
bool Mostra_Logon(const QString& prompt, bool somentePrincipal, bool listaFiliais);

} // namespace pellurix
