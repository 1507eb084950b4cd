/*
 * Adds a branch to a register form: a code box and a name box that cannot be typed in, kept in
 * step with m_filial by mostrarFilial. A clear sets the branch back to 0, and a new row takes the
 * branch of the session. A derived form calls escolherNaConsulta, which hands back the key and the
 * branch of the picked row; the fields are empty by then, so the caller has to load that row and
 * show its branch.
 */
#include "registry/people_fiscal_finance/forms/TF_CadastroPorFilial.h"

#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/seguranca/Acesso.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace pellurix {

TF_CadastroPorFilial::TF_CadastroPorFilial(DefinicaoCadastro definicao, QWidget* pai)
    : TF_CadastroPadrao(std::move(definicao), pai)
{
    C_CodFilial = new QLineEdit(GrupoCampos);
    C_CodFilial->setObjectName(QStringLiteral("C_CodFilial"));
    C_CodFilial->setMaximumWidth(60);
    C_NomeFilial = new QLineEdit(GrupoCampos);
    C_NomeFilial->setObjectName(QStringLiteral("C_NomeFilial"));
    for (QLineEdit* e : { C_CodFilial, C_NomeFilial }) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    auto* linha = new QHBoxLayout;
    linha->addWidget(C_CodFilial);
    linha->addWidget(C_NomeFilial, 1);
    // The row is added only when the group's layout is a form layout.
    if (auto* campos = qobject_cast<QFormLayout*>(GrupoCampos->layout()))
        campos->addRow(QStringLiteral("Filial"), linha);
}

void TF_CadastroPorFilial::mostrarFilial(int filial)
{
    m_filial = filial;
    C_CodFilial->setText(filial > 0 ? QString::number(filial) : QString());
    // A branch of 0 or less empties both boxes, without a look-up of the name.
    C_NomeFilial->setText(filial > 0 ? Nome_Filial(filial) : QString());
}

void TF_CadastroPorFilial::LimpaCampos()
{
    TF_CadastroPadrao::LimpaCampos();
    // The boxes are null until the constructor has made them, so an earlier clear stops at the
    // base fields.
    if (C_CodFilial)
        mostrarFilial(0);
}

void TF_CadastroPorFilial::BtnNovoClick()
{
    TF_CadastroPadrao::BtnNovoClick();
    // The base may end without entering editing; the state tells, and then the branch shown stays.
    if (estado() == EstadoCadastro::Editando)
        mostrarFilial(sessao().iCodigoFilial);
}

std::optional<TF_CadastroPorFilial::LinhaEscolhida> TF_CadastroPorFilial::escolherNaConsulta()
{
    if (!direito(ComandoCadastro::Consultar))
        return std::nullopt;
    const QString p = definicao().prefixoConsulta;
    const RespostaConsulta resposta = Abre_Consulta(PedidoConsulta {
        definicao().consulta, {}, { p + QStringLiteral("CODIGO"), p + QStringLiteral("CODIGO_FILIAL") } });
    if (resposta.resultado != ResultadoOK)
        return std::nullopt;
    // Cleared only after a row was picked: closing the look-up leaves the screen as it was.
    LimpaCampos();
    return LinhaEscolhida { resposta.campos.value(p + QStringLiteral("CODIGO")),
        resposta.campos.value(p + QStringLiteral("CODIGO_FILIAL")).toInt() };
}

} // namespace pellurix
