/*
 * Asks where a set of marked post-dated cheques is going, to a bank deposit or to a supplier, and
 * settles them together. The keys and the total come from the caller and are passed on unchanged
 * to Baixa_Cheques_Marcados. The radio buttons control which fields can be used, through
 * destinoMudou, and the dialog is accepted only when the settlement succeeds.
 */
#include "finance/cash/forms/TF_CheqPreBxMarcadas.h"

#include "finance/cash/BaixaChequesPre.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/numeros/FormatoNumero.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

namespace pellurix {

TF_CheqPreBxMarcadas::TF_CheqPreBxMarcadas(QList<qint64> chaves, const Decimal& totalMarcado, QWidget* pai)
    : QDialog(pai)
    , m_chaves(std::move(chaves))
    , m_total(totalMarcado)
{
    setWindowTitle(QStringLiteral("Baixa de Cheques pré-datados marcados"));
    RB_Deposito = new QRadioButton(QStringLiteral("F2 - &Depósito"), this);
    RB_Fornecedor = new QRadioButton(QStringLiteral("F3 - &Fornecedor"), this);
    // Checked before the signal is connected, because destinoMudou uses fields that don't exist
    // yet at this point. The constructor calls it by hand at the end instead.
    RB_Deposito->setChecked(true);
    // Listening to one button is enough: the two share a parent and exclude each other, so
    // choosing the supplier also toggles this one.
    connect(RB_Deposito, &QRadioButton::toggled, this, [this] { destinoMudou(); });
    C_Deposito = new QComboBox(this);
    C_Deposito->setEditable(true);
    QSqlQuery contas = Executa_Select(QStringLiteral("SELECT NUMERO_CONTA FROM CTA_BAN ORDER BY NUMERO_CONTA"));
    while (contas.next())
        C_Deposito->addItem(contas.value(0).toString().trimmed());
    C_CCaixa = new QLineEdit(this);
    C_Fornec = new QLineEdit(this);
    C_DataBaixa = new QLineEdit(Data_Caixa(), this);
    C_Filial = new QLineEdit(QString::number(sessao().iCodigoFilial), this);
    auto* total = new QLabel(formatarComMascara(m_total, QStringLiteral("#,##0.00")), this);
    total->setObjectName(QStringLiteral("C_vMarcarTotal"));
    auto* baixar = new QPushButton(QStringLiteral("Bx. Marcados"), this);
    connect(baixar, &QPushButton::clicked, this, &TF_CheqPreBxMarcadas::Baixar);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Cheque enviado á"), RB_Deposito);
    form->addRow(QString(), RB_Fornecedor);
    form->addRow(QStringLiteral("Conta bancária a ser depósitado os cheques"), C_Deposito);
    form->addRow(QStringLiteral("Conta caixa"), C_CCaixa);
    form->addRow(QStringLiteral("Fornecedor favorecido"), C_Fornec);
    form->addRow(QStringLiteral("Data baixa"), C_DataBaixa);
    form->addRow(QStringLiteral("Filial"), C_Filial);
    form->addRow(QStringLiteral("Total Marcado"), total);
    form->addRow(baixar, cancelar);
    destinoMudou();
}

// Keeps only the fields of the chosen destination usable and empties the others, so that Baixar
// never sends leftovers of the other choice. Defaults go only into blank fields, and since
// switching away blanks them, coming back brings the defaults and not what was typed earlier.
void TF_CheqPreBxMarcadas::destinoMudou()
{
    const bool deposito = RB_Deposito->isChecked();
    C_Deposito->setEnabled(deposito);
    C_CCaixa->setEnabled(deposito);
    C_Fornec->setEnabled(!deposito);
    if (deposito) {
        C_Fornec->clear();
        if (C_Deposito->currentText().trimmed().isEmpty())
            C_Deposito->setEditText(QStringLiteral("1"));
        if (C_CCaixa->text().trimmed().isEmpty())
            C_CCaixa->setText(MostraCampo_Min(QStringLiteral("CONTAS"), QStringLiteral("CONTA")));
    } else {
        // Clears the typed text only; the list of accounts stays available for a switch back.
        C_Deposito->setEditText(QString());
        C_CCaixa->clear();
        if (C_Fornec->text().trimmed().isEmpty())
            C_Fornec->setText(MostraCampo_Min(QStringLiteral("FORNECE"), QStringLiteral("CODIGO")));
    }
}

void TF_CheqPreBxMarcadas::Baixar()
{
    DestinoBaixaCheques d;
    d.deposito = RB_Deposito->isChecked();
    d.contaBancaria = C_Deposito->currentText();
    d.contaCaixa = C_CCaixa->text();
    d.fornecedor = C_Fornec->text();
    // An unreadable date is passed on as a null QDate.
    d.data = lerData(C_DataBaixa->text()).value_or(QDate());
    // Accepts a bare code or a code followed by a description: "3 - Centro" is cut to "3" and
    // gives 3. Text that is not a number gives 0.
    d.filial = C_Filial->text().section(QStringLiteral(" - "), 0, 0).trimmed().toInt();
    // On failure the dialog stays open with its fields intact, so the user can correct them and
    // try again.
    if (Baixa_Cheques_Marcados(m_chaves, m_total, d))
        accept();
}

// F2 and F3 only check a button, and the toggled signal then updates the fields; pressing the key
// of the current choice changes nothing. Escape reaches QDialog through the default branch and
// closes the dialog as rejected.
void TF_CheqPreBxMarcadas::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F12:
        Baixar();
        return;
    case Qt::Key_F2:
        RB_Deposito->setChecked(true);
        return;
    case Qt::Key_F3:
        RB_Fornecedor->setChecked(true);
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

} // namespace pellurix
