/*
 * Asks the user for one CFOP, typed through a mask or picked in a look-up, and accepts it only
 * after the register check. The button, Enter and F12 lead to the same confirmation, which either
 * closes the dialog or clears the field and keeps it open. Pede_CFOP_Manual runs this modally and
 * returns the accepted text, or an empty one.
 */
#include "purchases/forms/TF_ImportXML_CFOP_Manual.h"

#include "purchases/CadastroProdutosImportados.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix::compras {

TF_ImportXML_CFOP_Manual::TF_ImportXML_CFOP_Manual(const QString& legenda, QWidget* pai)
    : FormularioBase(QStringLiteral("F_ImportXML_CFOP_Manual"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("CFOP (Natureza de Operação)"));
    auto* grade = new QGridLayout(this);
    LCaption = new QLabel(legenda.isEmpty() ? QStringLiteral("Informe ou selecione o CFOP") : legenda, this);
    grade->addWidget(LCaption, 0, 0, 1, 3);
    C_CFOP = new QLineEdit(this);
    C_CFOP->setObjectName(QStringLiteral("C_CFOP"));
    // The comma is a fixed part of the mask, so typing 5102 gives 5,102; an untouched field still
    // reads as a lone comma, not as empty.
    C_CFOP->setInputMask(QStringLiteral("9,999;_"));
    grade->addWidget(C_CFOP, 1, 0, 1, 2);
    btnConsultar = new QPushButton(QStringLiteral("..."), this);
    btnConsultar->setObjectName(QStringLiteral("btnConsultar"));
    grade->addWidget(btnConsultar, 1, 2);
    btnOK = new QPushButton(QStringLiteral("&OK - F12"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cance&lar ESC"), this);
    // Buttons in a QDialog are auto-default, so Enter could press the look-up; turned off, Enter
    // is left to teclasProprias.
    for (QPushButton* b : { btnConsultar, btnOK, btnCancelar })
        b->setAutoDefault(false);
    grade->addWidget(btnOK, 2, 1);
    grade->addWidget(btnCancelar, 2, 2);
    connect(btnConsultar, &QPushButton::clicked, this, [this] {
        const QString escolhido = Consulta_CFOP();
        if (!escolhido.isEmpty())
            C_CFOP->setText(escolhido);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { confirmar(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString TF_ImportXML_CFOP_Manual::cfop() const
{
    // The result is Rejected until accept() runs, so text typed and then cancelled is not handed
    // out.
    return result() == QDialog::Accepted ? Texto_CFOP(C_CFOP->text()) : QString();
}

bool TF_ImportXML_CFOP_Manual::teclasProprias(QKeyEvent* evento)
{
    // Enter or F12 anywhere is OK; Esc cancels.
    return teclasDeDialogo(
        evento, [this] { confirmar(); }, [] { return true; });
}

void TF_ImportXML_CFOP_Manual::confirmar()
{
    const QString digitado = C_CFOP->text();
    // The register is asked only when Texto_CFOP could make something of the entry.
    if (Texto_CFOP(digitado).isEmpty() || !CFOP_Cadastrado(digitado)) {
        C_CFOP->clear();
        ExibeMsg(QStringLiteral("O CFOP digitado não está cadastrado no sistema ou é inválido. Por favor verifique as "
                                "informações digitadas e tente novamente."),
            QStringLiteral("Importação de XML"), MsgInformacao, 16);
        C_CFOP->setFocus();
        return;
    }
    accept();
}

QString Pede_CFOP_Manual(const QString& legenda, QWidget* pai)
{
    TF_ImportXML_CFOP_Manual dialogo(legenda, pai);
    dialogo.exec();
    return dialogo.cfop();
}

} // namespace pellurix::compras
