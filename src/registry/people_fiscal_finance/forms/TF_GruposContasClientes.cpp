/*
 * Runs five register screens on the shared TF_CadastroPadrao, each constructor handing it a
 * definition of its own; four of them add nothing more. The client-group screen also shows a
 * read-only name beside the price-group code. That name is read again from the code after a
 * look-up or a cancel, and Enter in the code while editing either finds the name or opens a
 * price-group look-up that fills both fields.
 */
#include "registry/people_fiscal_finance/forms/TF_GruposContasClientes.h"

#include "registry/people_fiscal_finance/GruposContasClientes.h"
#include "registry/people_fiscal_finance/PlanoContas.h"
#include "shared/consultas/Consultas.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace pellurix {

TF_GruposDeClientes::TF_GruposDeClientes(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_GruposDeClientes(), pai)
{
    C_NomeGrupo = new QLineEdit(GrupoCampos);
    C_NomeGrupo->setObjectName(QStringLiteral("C_NomeGrupo"));
    C_NomeGrupo->setReadOnly(true);
    // A read-only field can still take the focus, so NoFocus is needed too for Tab to skip it.
    C_NomeGrupo->setFocusPolicy(Qt::NoFocus);
    QWidget* codigo = controle(QStringLiteral("C_Grupo"));
    if (auto* campos = qobject_cast<QFormLayout*>(GrupoCampos->layout())) {
        int linha = 0;
        QFormLayout::ItemRole papel;
        // The label has to be fetched before takeRow, which detaches the row without deleting its
        // widgets. Label, code and name then go back at the same index, so the order of the form
        // holds.
        campos->getWidgetPosition(codigo, &linha, &papel);
        QWidget* rotulo = campos->itemAt(linha, QFormLayout::LabelRole)->widget();
        campos->takeRow(linha);
        auto* par = new QHBoxLayout;
        par->addWidget(codigo);
        par->addWidget(C_NomeGrupo, 2);
        campos->insertRow(linha, rotulo, par);
    }
    codigo->installEventFilter(this);
}

void TF_GruposDeClientes::LimpaCampos()
{
    TF_CadastroPadrao::LimpaCampos();
    // The field is null until the constructor body creates it.
    if (C_NomeGrupo)
        C_NomeGrupo->clear();
}

void TF_GruposDeClientes::mostrarNomeGrupo()
{
    C_NomeGrupo->setText(Nome_Grupo_Conta(QStringLiteral("GR_PRECO"), texto(QStringLiteral("C_Grupo"))));
}

void TF_GruposDeClientes::BtnConsultarClick()
{
    TF_CadastroPadrao::BtnConsultarClick();
    // The name depends on the code now in the field, so the base must finish first.
    mostrarNomeGrupo();
}

void TF_GruposDeClientes::BtnCancelarClick()
{
    TF_CadastroPadrao::BtnCancelarClick();
    mostrarNomeGrupo();
}

void TF_GruposDeClientes::C_GrupoKeyDown()
{
    const QString codigo = texto(QStringLiteral("C_Grupo")).trimmed();
    if (codigo.isEmpty()) {
        C_NomeGrupo->clear();
        return;
    }
    const QString nome = Nome_Grupo_Conta(QStringLiteral("GR_PRECO"), codigo);
    // An empty name counts as an unknown code and leads on to the look-up.
    if (!nome.isEmpty()) {
        C_NomeGrupo->setText(nome);
        return;
    }
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_GruposDePreco"), {},
        { QStringLiteral("TabGr_PcoConsCODIGO"), QStringLiteral("TabGr_PcoConsNOME") } });
    if (r.resultado != ResultadoOK)
        return;
    definirTexto(QStringLiteral("C_Grupo"), r.campos.value(QStringLiteral("TabGr_PcoConsCODIGO")).toString());
    C_NomeGrupo->setText(r.campos.value(QStringLiteral("TabGr_PcoConsNOME")).toString());
}

bool TF_GruposDeClientes::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && estado() == EstadoCadastro::Editando
        && alvo == controle(QStringLiteral("C_Grupo"))) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            C_GrupoKeyDown();
    }
    // Enter still reaches the base, after the name has been dealt with.
    return TF_CadastroPadrao::eventFilter(alvo, evento);
}

TF_GruposDeContasCaixa::TF_GruposDeContasCaixa(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_GruposDeContasCaixa(), pai)
{
}

TF_SubGruposDeContasCaixa::TF_SubGruposDeContasCaixa(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_SubGruposDeContasCaixa(), pai)
{
}

TF_GruposDeSGdeContasCaixa::TF_GruposDeSGdeContasCaixa(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_GruposDeSGdeContasCaixa(), pai)
{
}

TF_CentroDeCustos::TF_CentroDeCustos(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_CentroDeCustos(), pai)
{
}

} // namespace pellurix
