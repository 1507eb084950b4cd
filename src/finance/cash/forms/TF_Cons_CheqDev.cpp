/*
 * Searches the returned cheques by period, kind of date, status and order, and gives back the
 * ordem of the selected one. Pesquisar reads the filter controls afresh on each run and refills
 * m_linhas and Grade in step, so a row number indexes both. Choosing another order searches at
 * once, while the dates, the radio buttons and the status are picked up by the next search.
 */
#include "finance/cash/forms/TF_Cons_CheqDev.h"

#include "platform/Relogio.h"
#include "shared/forms/GradeConsulta.h"
#include "shared/numeros/FormatoNumero.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

TF_Cons_CheqDev::TF_Cons_CheqDev(QWidget* pai)
    : QDialog(pai)
{
    setWindowTitle(QStringLiteral("Consultar cheques devolvidos (F_Cons_CheqDev)"));
    setObjectName(QStringLiteral("F_Cons_CheqDev"));
    const QDate hoje = plataforma::hoje();
    C_De = new QDateEdit(hoje.addDays(-30), this);
    C_Ate = new QDateEdit(hoje.addDays(30), this);
    for (QDateEdit* d : { C_De, C_Ate })
        d->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    RB_Devolucao = new QRadioButton(QStringLiteral("Devolução -"), this);
    RB_Baixa = new QRadioButton(QStringLiteral("Baixa -"), this);
    // Checked before the toggled connection is made, so the first search goes by return date with
    // the full status list.
    RB_Devolucao->setChecked(true);
    C_Status = new QComboBox(this);
    C_Status->addItems({ QStringLiteral("Abertos"), QStringLiteral("Quitados"), QStringLiteral("Todos") });
    C_Status->setCurrentText(QStringLiteral("Todos"));
    connect(RB_Baixa, &QRadioButton::toggled, this, [this](bool baixa) {
        C_Status->clear();
        if (baixa)
            C_Status->addItem(QStringLiteral("Quitados"));
        else
            C_Status->addItems({ QStringLiteral("Abertos"), QStringLiteral("Quitados"), QStringLiteral("Todos") });
        C_Status->setCurrentIndex(C_Status->count() - 1);
    });
    C_Ordem = new QComboBox(this);
    C_Ordem->addItems({ QStringLiteral("F4 - Nr cheque"), QStringLiteral("F5 - Conta"), QStringLiteral("F6 - Emitente"),
        QStringLiteral("F7 - CPF/CNPJ"), QStringLiteral("F8 - Data") });
    // Index 4 is "F8 - Data". It is set before the signal is connected, because Pesquisar uses
    // Grade, which is still null here.
    C_Ordem->setCurrentIndex(4);
    connect(C_Ordem, &QComboBox::currentIndexChanged, this, &TF_Cons_CheqDev::Pesquisar);
    auto* topo = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { RB_Devolucao, RB_Baixa, C_De, C_Ate, C_Status, C_Ordem })
        topo->addWidget(w);
    const GradeConsulta partes = Grade_Consulta(this,
        { QStringLiteral("Controle"), QStringLiteral("Nr Cheque"), QStringLiteral("Emitente"), QStringLiteral("Valor"),
            QStringLiteral("Status"), QStringLiteral("Devolução"), QStringLiteral("Baixa"), QStringLiteral("Nr da conta"),
            QStringLiteral("Banco"), QStringLiteral("Nome do banco"), QStringLiteral("Agência"),
            QStringLiteral("CPF - CNPJ") });
    Grade = partes.grade;
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(partes.ok);
    rodape->addWidget(partes.cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(Grade);
    layout->addLayout(rodape);
    resize(1000, 500);
    Pesquisar();
}

// Returns 0 when no row is current, so callers must treat 0 as no choice.
qint64 TF_Cons_CheqDev::ordemEscolhida() const
{
    const int i = Grade->currentRow();
    return i >= 0 && i < m_linhas.size() ? m_linhas[i].ordem : 0;
}

void TF_Cons_CheqDev::Pesquisar()
{
    // Matches the entries of C_Ordem by position: index 2, "F6 - Emitente", gives EMITENTE. The
    // date order at the end carries no column name.
    static const QStringList ordens { QStringLiteral("NUMERO_CHEQUE"), QStringLiteral("CONTA"),
        QStringLiteral("EMITENTE"), QStringLiteral("CPF_CGC"), QString() };
    FiltroChequesDevolvidos f;
    f.de = C_De->date();
    f.ate = C_Ate->date();
    f.porBaixa = RB_Baixa->isChecked();
    f.situacao = C_Status->currentText();
    f.ordem = ordens.value(C_Ordem->currentIndex());
    m_linhas = Consulta_Cheques_Devolvidos(f);
    Grade->setRowCount(static_cast<int>(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i) {
        const ChequeDevolvido& c = m_linhas[i];
        // The texts must keep the order of the headings given in the constructor. Only "Q" is
        // shown as settled; any other status reads "Aberto".
        const QStringList textos { QString::number(c.ordem), c.numero, c.emitente,
            formatarComMascara(c.valor, QStringLiteral(",##0.00")),
            c.situacao == QLatin1String("Q") ? QStringLiteral("Quitado") : QStringLiteral("Aberto"),
            c.devolucao.toString(QStringLiteral("dd/MM/yy")), c.baixa.toString(QStringLiteral("dd/MM/yy")), c.conta,
            c.banco, QString(), c.agencia, c.cpfCnpj };
        for (int col = 0; col < textos.size(); ++col)
            Grade->setItem(i, col, new QTableWidgetItem(textos[col]));
    }
    // Selects the last row, so ordemEscolhida has an answer as soon as the search finds something.
    if (!m_linhas.isEmpty())
        Grade->setCurrentCell(static_cast<int>(m_linhas.size()) - 1, 1);
}

void TF_Cons_CheqDev::keyPressEvent(QKeyEvent* evento)
{
    const int tecla = evento->key();
    if (tecla == Qt::Key_F2 || tecla == Qt::Key_F3) {
        (tecla == Qt::Key_F2 ? RB_Devolucao : RB_Baixa)->setChecked(true);
        return;
    }
    if (tecla >= Qt::Key_F4 && tecla <= Qt::Key_F8) {
        // Relies on Qt's consecutive function key codes and on the order of the combo: F4 gives 0
        // and F7 gives 3, "F7 - CPF/CNPJ".
        C_Ordem->setCurrentIndex(tecla - Qt::Key_F4);
        // The combo signals only when its index changes, so this call lets the key of the order
        // already in use repeat the search, with any new dates or status.
        Pesquisar();
        return;
    }
    if (tecla == Qt::Key_F9) {
        C_De->setFocus();
        return;
    }
    // Only Ctrl+Enter confirms here; plain Enter goes on to QDialog.
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && (evento->modifiers() & Qt::ControlModifier)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

} // namespace pellurix
