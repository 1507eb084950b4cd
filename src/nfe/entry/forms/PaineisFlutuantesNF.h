#pragma once

#include "nfe/entry/AssistenteInicioCFOP.h"
#include "nfe/entry/EscolhaCST.h"
#include "nfe/entry/SugestaoCFOP.h"

#include <QObject>
#include <functional>

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// The wizard's floating panels over the NF-e entry screen: start by CFOP, destination, CFOP suggestion,
// CST/CSOSN choice, return NF and the nature's confirmation. Thin views: every rule runs in the entry core;
// while one shows, the screen's pages wait (NotaEntrada::paineis.painelAberto).
namespace pellurix {

class PaineisFlutuantesNF : public QObject {
    Q_OBJECT
public:
    PaineisFlutuantesNF(QWidget* tela, nfe::NotaEntrada& nota, nfe::ServicosEntradaNF& servicos,
        std::function<void()> atualizar, std::function<void()> prosseguirParaTotal);

    void abrirInicioPorCFOP();
    void tratarFinalidade(nfe::AcaoFinalidade acao);
    void abrirConfirmaNatureza();
    void abrirMaisFinalidades();
    // The CST/CSOSN choice for the item's CFOP on the items page; `escolhido` runs after its OK.
    void abrirEscolhaDoItem(std::function<void()> escolhido);
    // Enter/F12, Esc and the destination's digits on the panel that shows; true when the key was taken.
    bool tecla(QKeyEvent* evento);
    bool algumVisivel() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QFrame* painel(const char* nome, const QString& titulo);
    QPushButton* botao(QFrame* painel, const char* nome, const QString& texto, std::function<void()> acao);
    void mostrar(QFrame* painel);
    void esconder(QFrame* painel);
    void tratarInicioCFOP(const nfe::PassoInicioCFOP& passo);
    void mostrarSugestao(const nfe::PassoSugestaoCFOP& passo);
    void confirmarSugestao();
    void abrirEscolhaCST();
    void confirmarEscolhaCST();
    void cancelarEscolhaCST();
    void confirmarDevolucao();
    void fim();
    void abrirNovaNatureza();
    void incluirNatureza();

    QWidget* m_tela;
    nfe::NotaEntrada& m_nota;
    nfe::ServicosEntradaNF& m_servicos;
    std::function<void()> m_atualizar;
    std::function<void()> m_prosseguirParaTotal;
    nfe::GradeCFOPSugeridos m_gradeCFOP;
    nfe::GradeOperacao m_gradeOperacao;
    bool m_somenteSugeridos = true;
    std::function<void()> m_codigoEscolhido;

    QFrame* m_cfop = nullptr;
    QLineEdit* m_edCFOP = nullptr;
    QLabel* m_descCFOP = nullptr;
    QFrame* m_destino = nullptr;
    QFrame* m_sugestao = nullptr;
    QTableWidget* m_gridCFOP = nullptr;
    QLineEdit* m_edCFOPSug = nullptr;
    QLabel* m_semConfiguracao = nullptr;
    QFrame* m_operacao = nullptr;
    QLabel* m_tituloOperacao = nullptr;
    QTableWidget* m_gridOperacao = nullptr;
    QLabel* m_estatistica = nullptr;
    QFrame* m_devolucao = nullptr;
    QLineEdit* m_chaveDevolucao = nullptr;
    QFrame* m_natureza = nullptr;
    QComboBox* m_naturezas = nullptr;
    QFrame* m_novaNatureza = nullptr;
    QComboBox* m_finalidadesNatureza = nullptr;
    QLineEdit* m_descricaoNatureza = nullptr;
    QLineEdit* m_cfopNatureza = nullptr;
    QFrame* m_mais = nullptr;
};

} // namespace pellurix
