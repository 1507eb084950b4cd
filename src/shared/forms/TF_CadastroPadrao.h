#pragma once

#include "shared/cadastro/Cadastro.h"
#include "shared/forms/FormularioBase.h"

#include <QHash>

#include <functional>

class QGroupBox;
class QHBoxLayout;
class QToolButton;

// The register screen: seven command buttons with their keys (F12 Gravar, F7 Cancelar, F4 Novo, F3
// Excluir, F6 Alterar, F8 Consultar, Esc Fechar; a key runs its command whatever its button's state),
// the record's fields in a group box, and the close guard that keeps the screen open while a record is
// typed. What is saved, checked and audited is the register's declaration (DefinicaoCadastro); the
// screen only binds it to its controls and tells the user. A register with more than fields overrides
// the commands it does otherwise.
namespace pellurix {

class TF_CadastroPadrao : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_CadastroPadrao(DefinicaoCadastro definicao, QWidget* pai = nullptr);

    const DefinicaoCadastro& definicao() const { return m_definicao; }
    EstadoCadastro estado() const { return m_estado; }
    // "INSERCAO", "EDICAO" or empty: kept by the registers whose key is typed.
    const QString& modo() const { return m_modo; }

    virtual void BtnGravarClick();
    virtual void BtnCancelarClick();
    virtual void BtnNovoClick();
    virtual void BtnExcluirClick();
    virtual void BtnEditarClick();
    virtual void BtnConsultarClick();
    void BtnFecharClick();
    void BtnAjudaClick() { }

    // Empties every field (check boxes keep their state); "A" makes the fields editable (a key made by
    // the system stays read-only), "D" read-only.
    virtual void LimpaCampos();
    virtual void HabilitaEdit(const QString& modo);

    // The control of a field by its name ("C_Cod", "C_Nome").
    QWidget* controle(const QString& nome) const { return m_controles.value(nome); }
    QString texto(const QString& controle) const;
    void definirTexto(const QString& controle, const QString& texto);

    QToolButton* BtnGravar = nullptr;
    QToolButton* BtnCancelar = nullptr;
    QToolButton* BtnNovo = nullptr;
    QToolButton* BtnExcluir = nullptr;
    QToolButton* BtnEditar = nullptr;
    QToolButton* BtnConsultar = nullptr;
    QToolButton* BtnFechar = nullptr;
    QGroupBox* GrupoCampos = nullptr;

public slots:
    void reject() override;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

    void definirEstado(EstadoCadastro estado);
    void definirModo(const QString& modo) { m_modo = modo; }
    // The record as typed, and a record shown in the fields.
    virtual RegistroCadastro registro() const;
    void mostrar(const RegistroCadastro& registro);
    // True when Gravar inserts: the mode word of a typed key, an empty code otherwise.
    bool inserindo() const;
    // Shows an Aviso and gives the focus to its control; answers the box's answer.
    int avisar(const Aviso& aviso);
    // The right of a command, another user may authorise; true when there is none to ask.
    bool direito(ComandoCadastro comando) const;
    // Alterar once the record may be altered: its right, then the fields open for typing.
    void iniciarAlteracao();
    // Gives the focus to a control and puts its caret at the start.
    void focarNoInicio(const QString& controle);
    QString controleDoNome() const;
    // A register's own buttons, in a row under the command buttons; what follows the row's stretch
    // (labels a register adds with linhaPropria()->addWidget) stands at its right end.
    QToolButton* botaoProprio(const char* nome, const char* legenda, std::function<void()> acao);
    QHBoxLayout* linhaPropria();
    // Puts a read-only companion (the name of a code) beside the field, in the field's row.
    void aoLadoDoCampo(const QString& controle, QWidget* vizinho);

private:
    QToolButton* criarBotao(
        const char* nome, const char* legenda, const char* imagem, void (TF_CadastroPadrao::*acao)());
    QWidget* criarCampo(const CampoCadastro& campo);
    const CampoCadastro* campoDoControle(const QString& controle) const;

    DefinicaoCadastro m_definicao;
    EstadoCadastro m_estado = EstadoCadastro::Ocioso;
    QString m_modo;
    QHash<QString, QWidget*> m_controles;
    QHBoxLayout* m_linhaPropria = nullptr;
};

} // namespace pellurix
