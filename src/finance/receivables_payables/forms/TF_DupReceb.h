#pragma once

#include "finance/receivables_payables/CadastroDuplicataReceber.h"
#include "shared/forms/FormularioBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Contas a receber (F_DupReceb)": the register of one receivable. It types, changes and deletes a
// receivable, settles it and cancels its settlement, splits it into instalments and marks every receivable as
// printed. What is checked and written is the window-free register's (CadastroDuplicataReceber); the form
// binds its fields and buttons to it.
namespace pellurix {

class TF_DupReceb : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_DupReceb(QWidget* pai = nullptr);

    // The states of the button table.
    enum class Estado { Vazio, Inserindo, Editando, Mostrando, LimpoAposCancelar };
    Estado estado() const { return m_estado; }
    qint64 documentoAtual() const { return m_ordem; }

    void BtnGravarClick();
    void BtnCancelarClick();
    void BtnNovoClick();
    void BtnExcluirClick();
    void BtnAlterarClick();
    void BtnConsultarClick();
    void BtnBaixarClick();
    void BtnCancelBaixaClick();
    void BtnGerarParcelClick();
    void B_DescAllClick();
    void BtnGerarChaveClick();
    // "Baixar via retorno": the paid slips of a bank return file settle their receivables.
    void BtnBaixaViaRetornoBcoClick();
    void BtnFecharClick();
    // The stored receivable shown as the current document (Consultar's choice); false when it is gone.
    bool mostrarDuplicata(qint64 ordem);

    QLineEdit* C_NossoNro = nullptr;
    QLineEdit* C_NrDoc = nullptr;
    QLineEdit* C_Valor = nullptr;
    QLineEdit* C_CodCliente = nullptr;
    QLineEdit* C_NomeCli = nullptr;
    QLineEdit* C_ValorNf = nullptr;
    QLineEdit* C_DtEmissao = nullptr;
    QLineEdit* C_Vencimento = nullptr;
    QLineEdit* C_NrNotaisFPed = nullptr;
    QLineEdit* C_Parcela = nullptr;
    QLineEdit* C_Historico = nullptr;
    QComboBox* cbMeioPgto = nullptr;
    QCheckBox* C_Impresso = nullptr;
    QCheckBox* CB_Faturado = nullptr;
    QLineEdit* C_CodPort = nullptr;
    QLineEdit* C_NomePortador = nullptr;
    QLineEdit* C_CodFilial = nullptr;
    QLineEdit* C_NomeFilial = nullptr;
    QLineEdit* C_NomeStatus = nullptr;
    QLineEdit* C_DataPgto = nullptr;
    QLineEdit* C_ValorPago = nullptr;
    QLineEdit* C_NomeFormaPG = nullptr;

    QPushButton* BtnGravar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QPushButton* BtnNovo = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnConsultar = nullptr;
    QPushButton* BtnBaixar = nullptr;
    QPushButton* BtnCancelBaixa = nullptr;
    QPushButton* BtnGerarParcel = nullptr;
    QPushButton* B_DescAll = nullptr;
    QPushButton* BtnFechar = nullptr;
    QPushButton* BtnGerarChave = nullptr;
    QPushButton* BtnBaixaViaRetornoBco = nullptr;

public slots:
    void reject() override;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Habilita_Campos(QChar modo);
    void Limpa_Campos();
    void definirEstado(Estado estado);
    RegistroDuplicataReceber registro() const;
    void mostrarStatus(const QString& situacao, const QString& pagamento, const QString& recebido,
        const QString& forma);
    void lerStatus();
    void selecionarMeioPgto(int plano);
    void C_CodClienteEnter();
    void C_CodClienteExit();
    void C_CodPortEnter();
    void C_CodFilialEnter();
    void C_CodFilialExit();
    bool podeFechar();

    Estado m_estado = Estado::Vazio;
    qint64 m_ordem = 0;
    qint64 m_chaveVenda = 0;
};

// The form under its name, for the menu's "Receber" and the screens that open the receivables register.
void registrarCadastroDuplicatasReceber(const std::function<void(const QString&, std::function<void()>)>& registrar);
// Opens the one receivables form (non-modal), or brings it forward.
void Abre_Cadastro_Duplicatas_Receber();

} // namespace pellurix
