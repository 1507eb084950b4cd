/*
 * Modal editor for a list of cheque numbers held in one string. Pede_Cheques drives it: the list
 * is split over the fields, exec() waits for the user, and the fields are joined again on saving.
 * Splitting and joining are left to the nfe functions, so the separator is not known here. The
 * result passes through sCheques, which only gravar() fills.
 */
#include "nfe/entry/forms/TF_NF220_Cheques_ChequeMoradia.h"

#include "nfe/entry/ChequesMoradiaNF.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

TF_NF220_Cheques_ChequeMoradia::TF_NF220_Cheques_ChequeMoradia(QWidget* pai)
    : FormularioBase(QStringLiteral("F_NF220_Cheques_ChequeMoradia"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(t("Cheque Moradia - Informar Cheques (F_NF220_Cheques_ChequeMoradia)"));
    auto* layout = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral("Cheque Moradia"), this);
    auto* campos = new QFormLayout(grupo);
    campos->addRow(new QLabel(t("Informe abaixo os números dos Cheques Moradia"), grupo));
    for (int i = 1; i <= nfe::kCamposChequesMoradia; ++i) {
        auto* cheque = new QLineEdit(grupo);
        cheque->setObjectName(QStringLiteral("C_Cheque%1").arg(i));
        // The mask takes digits only; text() leaves out the unfilled positions, so an untouched
        // field reads as an empty string.
        cheque->setInputMask(QStringLiteral("99999999999999999999;_"));
        campos->addRow(t("Cheque número %1").arg(i), cheque);
        // Creation order is list order: the first number loads into C_Cheque1 and is read back
        // from it.
        m_cheques << cheque;
    }
    layout->addWidget(grupo);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* gravar = new QPushButton(QStringLiteral("&Gravar"), this);
    gravar->setObjectName(QStringLiteral("btnBtnGravar"));
    connect(gravar, &QPushButton::clicked, this, &TF_NF220_Cheques_ChequeMoradia::gravar);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnBtnCancelar"));
    connect(cancelar, &QPushButton::clicked, this, &TF_NF220_Cheques_ChequeMoradia::cancelar);
    botoes->addWidget(gravar);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
}

bool TF_NF220_Cheques_ChequeMoradia::Carrega_Cheques(const QString& lista)
{
    QStringList numeros;
    const bool coube = nfe::Carrega_Cheques(lista, numeros);
    // value(i) gives an empty string past the end, so two numbers fill two fields and clear the
    // rest.
    for (int i = 0; i < m_cheques.size(); ++i)
        m_cheques[i]->setText(numeros.value(i));
    return coube;
}

void TF_NF220_Cheques_ChequeMoradia::gravar()
{
    QStringList textos;
    for (const QLineEdit* cheque : m_cheques)
        textos << cheque->text();
    sCheques = nfe::Monta_Lista_Cheques(textos);
    accept();
}

void TF_NF220_Cheques_ChequeMoradia::cancelar()
{
    if (ExibeMsg(t("Deseja realmente cancelar a operação ?"), QStringLiteral("Cheque Moradia"), MsgPergunta) == RespSim)
        reject();
}

bool TF_NF220_Cheques_ChequeMoradia::teclasProprias(QKeyEvent* evento)
{
    // Esc takes the same confirmed path as the button; returning true keeps the key from the base
    // form.
    if (evento->key() == Qt::Key_Escape) {
        cancelar();
        return true;
    }
    return FormularioBase::teclasProprias(evento);
}

QString TF_NF220_Cheques_ChequeMoradia::Pede_Cheques(const QString& lista, QWidget* pai)
{
    TF_NF220_Cheques_ChequeMoradia dialogo(pai);
    if (!lista.trimmed().isEmpty())
        dialogo.Carrega_Cheques(lista);
    // Anything but Accepted returns the caller's list untouched.
    return dialogo.exec() == QDialog::Accepted ? dialogo.sCheques : lista;
}

} // namespace pellurix
