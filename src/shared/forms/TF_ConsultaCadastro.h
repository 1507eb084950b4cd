#pragma once

#include "shared/consultas/ModeloConsulta.h"
#include "shared/forms/TF_ConsultaBase.h"

#include <functional>

class QButtonGroup;
class QLabel;
class QSortFilterProxyModel;
class QVBoxLayout;

// The registry look-up: a grid of one SELECT's rows read in packets, a search edit whose every change
// runs the member's search rule (BuscaConsulta), OK and Cancel. It closes with OK or Cancel and the caller
// reads the chosen row's fields by name (prefix + column). Keys: Ctrl+Enter chooses (plain Enter too in
// the members that say so), Esc cancels, Ctrl+F opens the product look-up; in the search edit Enter
// chooses and the arrow, page, Ctrl+Home and Ctrl+End keys move through the rows.
namespace pellurix {

struct DefinicaoConsultaCadastro {
    QString nome; // object name ("F_Cons_Bancos")
    QString titulo; // caption
    QString sql; // the member's SELECT, written in code
    std::function<QVariantList()> valores; // its bound values, read when it runs (the logged branch)
    QList<ColunaConsulta> colunas; // grid columns (field = title)
    QString prefixo; // "TabBancosCons": fields are read as prefix + column
    ParametrosBusca busca; // the search rule and its columns
    QString rotuloBusca; // label of the search edit
    QString rotuloOpcoes; // C, D: the radio group of the searched column
    QList<ColunaConsulta> opcoes; // its choices (field = caption)
    QString legendaOk = QStringLiteral("OK Enter");
    bool enterSimples = false; // plain Enter confirms, even on an empty list
    bool abreAoMostrar = false; // the rows are read when shown, not at creation
    bool semCtrlF = false; // Ctrl+F does not open the product look-up
    int pacote = 50; // rows read at a time
    int alturaLinha = 0; // pixels of a grid row (the tablet's 40); 0: the grid's own
};

class TF_ConsultaCadastro : public TF_ConsultaBase {
    Q_OBJECT
public:
    explicit TF_ConsultaCadastro(DefinicaoConsultaCadastro definicao, QWidget* pai = nullptr);

    QVariant campo(const QString& nome) const override;

    // The row the look-up stands on (-1 when none) and the list's rows.
    int linhaAtual() const;
    ModeloConsulta& modelo() { return *m_modelo; }
    void irParaLinha(int linha);

    QButtonGroup* Opcoes = nullptr;

protected:
    const DefinicaoConsultaCadastro& definicao() const { return m_definicao; }
    // The search of the current text; `forcar` when a button or an option asked for it.
    virtual void buscar(bool forcar);
    // Every move of the current row.
    virtual void aoMoverLinha() { }
    // Runs the member's SELECT again (with the type filter of the cash accounts) and searches.
    virtual void abrirLista();
    void executarPasso(const PassoBusca& passo);
    QString campoEscolhido() const;
    // The layout under the grid, where a member adds its own controls.
    QVBoxLayout* corpo() const { return m_corpo; }

    // "Modo" and "iFiltroTipoConta": the type filter of the cash accounts.
    bool ajusteProprio(const QString& chave, const QVariant& valor) override;
    bool teclasProprias(QKeyEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

    int m_filtroTipoConta = 0; // cash accounts: 0 all, 1 "E", 2 "S"

private:
    DefinicaoConsultaCadastro m_definicao;
    ModeloConsulta* m_modelo = nullptr;
    QSortFilterProxyModel* m_filtro = nullptr;
    QVBoxLayout* m_corpo = nullptr;
    bool m_aberta = false;
};

// Registers a member under its class name, which the shared look-up routines open.
void Registra_Consulta_Cadastro(const QString& classe, const DefinicaoConsultaCadastro& definicao);

} // namespace pellurix
