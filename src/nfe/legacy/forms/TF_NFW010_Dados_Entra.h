#pragma once

#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/NotaEntrada.h"
#include "nfe/entry/ServicosEntradaNF.h"
#include "nfe/legacy/AssistenteLegadoNF.h"
#include "shared/forms/FormularioBase.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

// The previous NF-e screen (F_VenNF30 of the earlier family), kept for the users who still work the old way:
// a thin form over the same NF record, manager hand-off and emission run as the current screen, with its
// own tabs (items, recipient, closing, sending), defaults, keys and texts.
namespace pellurix {

class AcoesItensLegadas;
class AssistenteLegadoPaginas;
class DestinatarioLegadoPagina;
class FechamentoPaginaNF;
class GrupoCabecalhoLegadoNF;
class PaginaItensLegadaNF;

class TF_NFW010_Dados_Entra : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NFW010_Dados_Entra(QWidget* pai = nullptr);
    ~TF_NFW010_Dados_Entra() override;

    // The services the screen calls; by default the previous family's (saving not available yet).
    static void definirServicos(std::function<std::unique_ptr<nfe::ServicosEntradaNF>()> fabrica);

    nfe::NotaEntrada& nota() { return m_nota; }
    nfe::ServicosEntradaNF& servicos() { return *m_servicos; }
    QTabWidget* paginas() const { return m_paginas; }
    void atualizarTela();

    // The manager's answer read and carried out ("&Gerenciador").
    void BtnGerenciadorNFsClick();
    // "Gravar F12".
    void BtnGravarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool teclasProprias(QKeyEvent* evento) override;

private:
    QWidget* criarBarraSuperior();
    QWidget* criarItens();
    QWidget* criarDestinatario();
    QWidget* criarFechamento();
    QWidget* criarEnvio();
    QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto, std::function<void()> fazer);
    void irPara(int paginaLegada);
    void novaNF();
    void mostrarMotivo(bool mostrar);
    // Botoes_ComItens on the screen's NF-level buttons.
    void aplicarBotoesItens();
    nfe::EnvioNF& envio();

    nfe::NotaEntrada m_nota;
    std::unique_ptr<nfe::ServicosEntradaNF> m_servicos;
    nfe::EnvioNF m_envioLocal; // the send page when the services keep none
    bool m_mostrada = false;
    bool m_preparada = false; // a new NF is on the screen (closing may have something to lose)
    QTabWidget* m_paginas = nullptr;
    QLabel* m_numero = nullptr; // Nr_NF_Atual
    QLabel* m_operacao = nullptr; // Operacao
    QComboBox* m_outrasFuncoes = nullptr;
    QWidget* m_tutoriais = nullptr; // PanelTutoriais
    QPushButton* m_recuperar = nullptr;
    QTableWidget* m_itens = nullptr;
    QLabel* m_destinatario = nullptr;
    QWidget* m_motivo = nullptr; // pnMotivo
    QPushButton* m_gravar = nullptr;
    QPlainTextEdit* m_andamento = nullptr;
    QLabel* m_aguarde = nullptr; // Lb_Aguarde_Linha_1
    QLabel* m_informacoes = nullptr;
    QPushButton* m_okEnvio = nullptr;
    QCheckBox* m_cancelar = nullptr;
    // Item services, recipient, closing and wizard
    void prosseguirParaTotais();
    void abrirAssistente();
    nfe::AssistenteLegado m_assistente;
    nfe::MotivoLegado m_painelMotivo;
    AcoesItensLegadas* m_acoesItens = nullptr;
    DestinatarioLegadoPagina* m_destinatarioPagina = nullptr;
    FechamentoPaginaNF* m_fechamentoPagina = nullptr;
    AssistenteLegadoPaginas* m_paginasAssistente = nullptr;
    PaginaItensLegadaNF* m_paginaItens = nullptr;
    GrupoCabecalhoLegadoNF* m_cabecalho = nullptr;
};

} // namespace pellurix
