#pragma once

#include "nfse/tela/TelaNFSeModelo.h"
#include "shared/forms/FormularioBase.h"

#include "nfse/tela/EnvioTelaNFSe.h"
#include "nfse/tela/OperacoesTelaNFSe.h"

#include <QHash>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace pellurix {

// "Emissão de NFS-e": one service invoice at a time, new or loaded, on the window-free model of the
// screen. The controls keep the names the save routine and the other screens refer to.
class TF_NFSe : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NFSe(QWidget* pai = nullptr);
    ~TF_NFSe() override;

    // The toolbar's "NFS-e": the one screen of the program, created and prepared, or brought back.
    static void Abre_Tela();
    // The open screen (F_NFSe), nullptr when none.
    static TF_NFSe* instancia();

    // Creation and showing: the branch's state, the configuration, a new document and the RPS sequence.
    // False (after the message) when the screen may not open.
    bool Prepara_Abertura();
    void Prepara_Nova_NFSe();
    void Carrega_NFSe(int chave);

    nfse::TelaNFSeModelo& modelo() { return m_modelo; }

    // The DANFS-e printed, previewed or mailed (the DANFE dialog's NFS-e mode calls it).
    void Imprime_Ou_Envia_NFSe(
        const QString& acao, const QString& enderecos, const QString& assunto, const QString& contaRemetente);
    // The NF manager in NFS-e mode; its answer is carried out on this screen.
    void BtnGerenciadorNFsClick();

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void teclasPadrao(int& tecla, Qt::KeyboardModifiers shift) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void montar();
    QWidget* montarBarra();
    QWidget* montarPrestador();
    QWidget* montarTomador();
    QWidget* montarServico();
    QWidget* montarPagamentos();
    QWidget* montarLog();
    QLineEdit* campo(const char* nome, int tag = 0, int maximo = 0);
    QPushButton* botaoEditar(const char* nome, std::function<void()> acao);
    void desbloquear(QWidget* controle, bool sempre = false);

    // Model <-> controls.
    void mostrar();
    void lerTela();
    void aplicaModo();
    void aoSairValor(QLineEdit* edit, bool descontoOuDeducao);
    void recalcular();
    void manterFoco(QWidget* controle);
    // "Gravar - F12": checks, saves and sends through the model; the window lends its wait window and tabs.
    void BtnEnviarNFeClick(bool peloUsuario);
    nfse::JanelaEnvioNFSe janelaEnvio();
    // The stored document's operations with this window lent; the log shown after them.
    void operar(const std::function<void(nfse::OperacoesTelaNFSe&)>& operacao);
    QWidget* montarCancelamento();
    void confirmarCancelamento();
    void mostrarLog(bool mostrar);
    int linhaPlanoAtual() const;

    nfse::TelaNFSeModelo m_modelo;
    QHash<QString, QWidget*> m_controles;
    QLabel* lbOperacao = nullptr;
    QLabel* lbStatus = nullptr;
    QLabel* lbProxRPS = nullptr;
    QLabel* lbFalta = nullptr;
    QGroupBox* gbPrestador = nullptr;
    QWidget* m_maisCampos = nullptr;
    QPushButton* btnMaisCampos = nullptr;
    QComboBox* cbRegime = nullptr;
    QComboBox* CB_CRT = nullptr;
    QComboBox* cbCNAE = nullptr;
    QComboBox* cbLC = nullptr;
    QComboBox* cbNBS = nullptr;
    QComboBox* cbRespRet = nullptr;
    QCheckBox* cbISSRetido = nullptr;
    QPlainTextEdit* memoServico = nullptr;
    QPlainTextEdit* memoInfCpl = nullptr;
    QPlainTextEdit* Log = nullptr;
    QWidget* pnLog = nullptr;
    QLabel* pnErro = nullptr;
    QWidget* pnGeral = nullptr;
    QWidget* pnCancelar = nullptr;
    QLabel* lbNrNFSeCancelar = nullptr;
    QComboBox* rgMotivo = nullptr;
    QTabWidget* m_abas = nullptr;
    QWidget* tsServ = nullptr;
    QWidget* m_abaServico = nullptr; // the service page's tab: tsServ inside its scroll area
    QWidget* tsPag = nullptr;
    QTableWidget* C_Planos = nullptr;
    bool m_mostrando = false;
};

QLineEdit* Campo_NFSe(TF_NFSe& tela, const char* nome);

} // namespace pellurix
