/*
 * Runs the branch register screen and, after a new branch is saved, copies settings into it from
 * an existing one. The generic register does the editing and storing; this class adds the C_Clone
 * field, refuses to edit or delete the head branch, and extends the save. BtnNovoClick opens
 * C_Clone for typing, BtnGravarClick resolves it to a source code before the base save, and clonar
 * then copies the tables first and the logo files after them.
 */
#include "registry/people_fiscal_finance/forms/TF_Filiais.h"

#include "registry/people_fiscal_finance/Filiais.h"
#include "shared/core/Erros.h"
#include "shared/forms/Espera.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/forms/TF_TEFAguarde.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace pellurix {

namespace {
// matriz() recognises the head branch by this exact text in C_Nome, not by its code, so changing
// the text here turns off both refusals in this class.
const QString kMatriz = QStringLiteral("MATRIZ - FILIAL 001");

// Scoped wait cursor: Qt keeps override cursors on a stack, so each push needs one pop. Copying is
// disabled because a copy's destructor would pop a cursor that it had not pushed.
struct CursorEspera {
    CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};
} // namespace

TF_Filiais::TF_Filiais(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_Filiais(), pai)
{
    C_Clone = new QLineEdit(GrupoCampos);
    C_Clone->setObjectName(QStringLiteral("C_Clone"));
    C_Clone->setMaxLength(7);
    C_Clone->setReadOnly(true);
    C_Clone->setToolTip(QStringLiteral("Este campo será usado para clonar com base no codigo desta filial"));
    if (auto* campos = qobject_cast<QFormLayout*>(GrupoCampos->layout())) {
        campos->addRow(QStringLiteral("Filial Clone"), C_Clone);
        campos->addRow(QString(),
            new QLabel(QStringLiteral("Informe o numero da filial para clonar as infomações(novos cadastros)\nTabelas "
                                      "a clonar: CONFIG, PRODUTOS_TRIB, TRIBUTOS, ALIQ_ICMS E ACESSOS"),
                GrupoCampos));
    }
    // Checked on leaving the field only while it is open for typing; otherwise a stored branch
    // would be asked for a clone source.
    connect(C_Clone, &QLineEdit::editingFinished, this, [this] {
        if (!C_Clone->isReadOnly())
            C_CloneExit();
    });
}

void TF_Filiais::LimpaCampos()
{
    TF_CadastroPadrao::LimpaCampos();
    if (C_Clone)
        C_Clone->clear();
}

bool TF_Filiais::matriz() const
{
    return texto(QStringLiteral("C_Nome")) == kMatriz;
}

bool TF_Filiais::C_CloneExit()
{
    if (Filial_Clone(C_Clone->text()))
        return true;
    ExibeMsg(Texto_Filiais_Disponiveis(), QStringLiteral("Filiais Disponiveis"), MsgInformacao);
    C_Clone->setFocus(Qt::OtherFocusReason);
    return false;
}

void TF_Filiais::BtnNovoClick()
{
    TF_CadastroPadrao::BtnNovoClick();
    // The base class may leave the screen out of editing, in which case C_Clone stays as it was.
    if (estado() == EstadoCadastro::Editando)
        C_Clone->setReadOnly(false);
}

void TF_Filiais::BtnEditarClick()
{
    // A record that Registro_Protegido already covers goes on to the base class; the name test
    // here handles the rest.
    if (!Registro_Protegido(definicao(), registro()) && matriz()) {
        ExibeMsg(QStringLiteral("A filial 001 não pode ser editada."), QStringLiteral("EXCLUIR FILIAL"), MsgErro);
        return;
    }
    TF_CadastroPadrao::BtnEditarClick();
    C_Clone->setReadOnly(true);
}

void TF_Filiais::BtnExcluirClick()
{
    if (!Registro_Protegido(definicao(), registro()) && matriz()) {
        ExibeMsg(QStringLiteral("A filial 001 não pode ser apagada."), QStringLiteral("EXCLUIR FILIAL"), MsgErro);
        return;
    }
    TF_CadastroPadrao::BtnExcluirClick();
}

void TF_Filiais::BtnGravarClick()
{
    // Read before the base save, which can end the insert and change the answer.
    const bool nova = inserindo();
    // The source is checked before anything is written: a branch is never created half-cloned.
    std::optional<int> origem;
    if (nova) {
        origem = Filial_Clone(C_Clone->text());
        if (!origem) {
            C_CloneExit();
            return;
        }
    }
    TF_CadastroPadrao::BtnGravarClick();
    // Navegando after the base call is the sign that the record was stored; in another state there
    // is no branch to clone into. origem holds a value from here on, since an insert without one
    // returned above.
    if (!nova || estado() != EstadoCadastro::Navegando)
        return;
    C_Clone->setReadOnly(true);
    clonar(*origem, texto(QStringLiteral("C_Codigo")).toInt());
}

void TF_Filiais::clonar(int origem, int nova)
{
    try {
        const CursorEspera espera;
        // The wait window opens before the unit of work and names each step; inside it only its text is
        // repainted, so no click of the user is taken while rows are held. It closes before any box.
        Mostra_TEFAguarde(QStringLiteral("Clonando Configurações"));
        // Declared after espera, so it is destroyed first: the window closes, then the cursor
        // comes back. Both happen during unwinding, before a catch body opens its message box.
        const auto fecha = qScopeGuard([] { Fecha_TEFAguarde(); });
        Clona_Filial(origem, nova, [](const QString& etapa) {
            if (TF_TEFAguarde* janela = F_TEFAguarde()) {
                janela->lbTarefa->setText(etapa);
                janela->repaint();
            }
        });
    } catch (const AbortoSilencioso&) {
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(QStringLiteral("Um erro ocorreu na clonagem dos dados. Contate o suporte técnico com a seguinte "
                                "mensagem: ")
                + textoDoErro(erro),
            QStringLiteral("Clonagem de Dados"), MsgErro);
        return;
    }
    // Reached only once the tables are copied. A logo problem shows its own box and undoes
    // nothing: the closing message still appears, then naming just the tables.
    const CopiaLogotipos copia = Clona_Logotipos_Filial(origem, nova);
    if (copia.resultado == ResultadoLogotipos::FaltamOrigem) {
        ExibeMsg(QStringLiteral("Verifique se os seguintes arquivos estão presentes no diretórios correspondentes:|")
                + copia.origens.join(QLatin1Char('|'))
                + QStringLiteral("|Apesar dos arquivos não terem sido clonados, o clone das informações do banco de "
                                 "dados foi realizado. Por favor realize a cópia dos arquivos manualmente"),
            QStringLiteral("Arquivo não encontrado"), MsgErro);
    } else if (copia.resultado == ResultadoLogotipos::Falhou) {
        ExibeMsg(QStringLiteral("Um erro ocorreu ao clonar os logotipos da filial. Contate ao suporte com a seguinte "
                                "mensagem de erro:")
                + copia.erro,
            QStringLiteral("Erro ao clonar imagem"), MsgErro);
    }
    const QString tabelas = QStringLiteral("Cópia das tabelas [CONFIG, TRIBUTOS, ALIQ_ICMS, PRODUTOS_TRIB e ACESSOS] ");
    const QString inicio = copia.resultado == ResultadoLogotipos::Copiados
        ? tabelas + QStringLiteral("e Logotipos de Pedido e Nota Fiscal da Filial ")
        : tabelas + QStringLiteral("da Filial ");
    ExibeMsg(inicio + QLatin1Char('"') + QString::number(origem) + QStringLiteral("\" para nova Filial \"")
            + QString::number(nova) + QStringLiteral("\" realizado com sucesso."),
        QStringLiteral("ATENÇÃO"), MsgInformacao);
}

} // namespace pellurix
