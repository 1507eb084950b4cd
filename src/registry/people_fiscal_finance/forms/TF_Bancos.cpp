/*
 * Builds the bank and bank-account registers on top of TF_CadastroPadrao. The bank screen adds
 * nothing to its definition. The account screen adds a read-only bank name, which Nome_Banco finds
 * from the number in C_NumBanco and which is refreshed after a look-up, after a cancel and on
 * Enter in the number.
 */
#include "registry/people_fiscal_finance/forms/TF_Bancos.h"

#include "registry/people_fiscal_finance/Bancos.h"
#include "shared/consultas/Consultas.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace pellurix {

TF_Bancos::TF_Bancos(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_Bancos(), pai)
{
}

TF_ContasBancarias::TF_ContasBancarias(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_ContasBancarias(), pai)
{
    C_NomeBanco = new QLineEdit(GrupoCampos);
    C_NomeBanco->setObjectName(QStringLiteral("C_NomeBanco"));
    C_NomeBanco->setReadOnly(true);
    C_NomeBanco->setFocusPolicy(Qt::NoFocus);
    if (auto* campos = qobject_cast<QFormLayout*>(GrupoCampos->layout()))
        campos->addRow(QStringLiteral("Nome do banco"), C_NomeBanco);
    // The filter is what lets eventFilter turn Enter in the bank number into C_NumBancoEnter.
    controle(QStringLiteral("C_NumBanco"))->installEventFilter(this);
    LimpaCampos();
}

void TF_ContasBancarias::LimpaCampos()
{
    TF_CadastroPadrao::LimpaCampos();
    // The zeros are set after the base clearing, so that it cannot wipe them.
    definirTexto(QStringLiteral("C_Limite"), QStringLiteral("0,00"));
    definirTexto(QStringLiteral("C_Saldo"), QStringLiteral("0,00"));
    if (C_NomeBanco)
        C_NomeBanco->clear();
}

void TF_ContasBancarias::mostrarNomeBanco()
{
    C_NomeBanco->setText(Nome_Banco(texto(QStringLiteral("C_NumBanco"))));
}

void TF_ContasBancarias::BtnConsultarClick()
{
    TF_CadastroPadrao::BtnConsultarClick();
    mostrarNomeBanco();
}

void TF_ContasBancarias::BtnCancelarClick()
{
    TF_CadastroPadrao::BtnCancelarClick();
    mostrarNomeBanco();
}

// A number with a known name needs no look-up. Otherwise only an OK answer replaces number and
// name, both from the same row, so they keep matching.
void TF_ContasBancarias::C_NumBancoEnter()
{
    const QString nome = Nome_Banco(texto(QStringLiteral("C_NumBanco")));
    if (!nome.isEmpty()) {
        C_NomeBanco->setText(nome);
        return;
    }
    const RespostaConsulta resposta = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_Bancos"), {},
        { QStringLiteral("TabBancosConsCODIGO"), QStringLiteral("TabBancosConsNOME") } });
    if (resposta.resultado != ResultadoOK)
        return;
    definirTexto(QStringLiteral("C_NumBanco"), resposta.campos.value(QStringLiteral("TabBancosConsCODIGO")).toString());
    C_NomeBanco->setText(resposta.campos.value(QStringLiteral("TabBancosConsNOME")).toString());
}

bool TF_ContasBancarias::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == controle(QStringLiteral("C_NumBanco")) && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Return and the keypad's Enter count alike, only while editing; true consumes the key.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && estado() == EstadoCadastro::Editando) {
            C_NumBancoEnter();
            return true;
        }
    }
    return TF_CadastroPadrao::eventFilter(alvo, evento);
}

} // namespace pellurix
