/*
 * Lists the saved adjustments of one operation by branch and period, and answers the ordem of the
 * one chosen. Filtra_Ajustes fills m_lista and draws it row for row in the grid, so a grid row is
 * also an index into the list; the product label, localiza and Confirmar rely on that. Typing in
 * Edit_Consultar moves the selection without filtering again. Confirmar stores the choice and
 * accepts the dialog, and Consulta_AjusteEstoque turns this into an optional value for the caller.
 */
#include "stock/forms/TF_Cons_AjustEst.h"

#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace pellurix {

using namespace estoque;

TF_Cons_AjustEst::TF_Cons_AjustEst(const QString& operacao, QWidget* pai)
    : FormularioBase(QStringLiteral("F_Cons_AjustEst"), QStringLiteral("CONSULTA"), pai)
    , m_operacao(operacao)
{
    setWindowTitle(QStringLiteral("Consulta Ajuste de Estoque [%1]")
                       .arg(operacao == QLatin1String("E") ? QStringLiteral("Entrada") : QStringLiteral("Saída")));
    auto* grade = new QGridLayout(this);
    C_Filial = new QComboBox(this);
    C_Filial->setObjectName(QStringLiteral("C_Filial"));
    Preenche_Combo_Filiais(sessao().iCodigoFilial, C_Filial, true);
    C_DataInicial = new QLineEdit(this);
    C_DataFinal = new QLineEdit(this);
    // The mask gives the dates the same dd/MM/yyyy shape that Filtra_Ajustes parses.
    for (QLineEdit* d : { C_DataInicial, C_DataFinal })
        Definir_Mascara(d, QStringLiteral("99/99/9999;_"));
    Edit_Consultar = new QLineEdit(this);
    Edit_Consultar->setObjectName(QStringLiteral("Edit_Consultar"));
    rbMotivo = new QRadioButton(QStringLiteral("&Motivo do ajuste"), this);
    rbNumero = new QRadioButton(QStringLiteral("&Número"), this);
    rbMotivo->setChecked(true);
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar - F7"), this);
    auto* ok = new QPushButton(QStringLiteral("OK - Enter"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    auto* rotuloFilial = new QLabel(QStringLiteral("Fi&lial"), this);
    rotuloFilial->setBuddy(C_Filial);
    grade->addWidget(rotuloFilial, 0, 0);
    grade->addWidget(C_Filial, 0, 1);
    grade->addWidget(C_DataInicial, 0, 2);
    grade->addWidget(C_DataFinal, 0, 3);
    grade->addWidget(filtrar, 0, 4);
    auto* rotuloConsultar = new QLabel(QStringLiteral("&Consultar"), this);
    rotuloConsultar->setBuddy(Edit_Consultar);
    grade->addWidget(rotuloConsultar, 1, 0);
    grade->addWidget(Edit_Consultar, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral(" Consultar &por: "), this), 1, 2);
    grade->addWidget(rbMotivo, 1, 3);
    grade->addWidget(rbNumero, 1, 4);
    Grade = new QTableWidget(0, 9, this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setHorizontalHeaderLabels({ QStringLiteral("Número"), QStringLiteral("Cód. Produto"), QStringLiteral("Data"),
        QStringLiteral("Quant."), QStringLiteral("Vr. Unitário"), QStringLiteral("Vr. Total"),
        QStringLiteral("Motivo do ajuste"), QStringLiteral("Usuário"), QStringLiteral("Cód. Filial") });
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->addWidget(Grade, 2, 0, 1, 5);
    LProduto = new QLabel(this);
    grade->addWidget(LProduto, 3, 0, 1, 3);
    grade->addWidget(ok, 3, 3);
    grade->addWidget(cancelar, 3, 4);
    connect(filtrar, &QPushButton::clicked, this, &TF_Cons_AjustEst::Filtra_Ajustes);
    connect(ok, &QPushButton::clicked, this, &TF_Cons_AjustEst::Confirmar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grade, &QTableWidget::cellDoubleClicked, this, &TF_Cons_AjustEst::Confirmar);
    // Takes the new row alone from the signal's arguments. The range test is needed because the
    // row is -1 when the grid empties, and because m_lista is replaced before the grid is resized.
    connect(Grade, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (linha >= 0 && linha < m_lista.size())
            LProduto->setText(m_lista[linha].nomeProduto);
    });
    connect(Edit_Consultar, &QLineEdit::textEdited, this, &TF_Cons_AjustEst::localiza);
    // Choosing what to search by returns the focus to the search text, ready for typing.
    for (QRadioButton* r : { rbMotivo, rbNumero })
        connect(r, &QRadioButton::clicked, Edit_Consultar, [this] { Edit_Consultar->setFocus(); });
    const QDate hoje = plataforma::hoje();
    // The period opens with the last 30 days: on 31/12/2010 it starts at 01/12/2010.
    C_DataInicial->setText(hoje.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    C_DataFinal->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    // Runs last, as it reads the combo and both dates and fills the grid, so the window opens with
    // its list loaded.
    Filtra_Ajustes();
}

void TF_Cons_AjustEst::Filtra_Ajustes()
{
    // The first combo entry, or no entry, is passed on as branch 0; otherwise the number is read
    // from the first three characters of the text.
    const int filial = C_Filial->currentIndex() <= 0 ? 0 : C_Filial->currentText().left(3).trimmed().toInt();
    // The namespace is needed: inside the class the plain name means this method, which takes no
    // arguments. A date that is incomplete or impossible is passed on as an invalid QDate.
    m_lista = estoque::Filtra_Ajustes(m_operacao, filial,
        QDate::fromString(C_DataInicial->text(), QStringLiteral("dd/MM/yyyy")),
        QDate::fromString(C_DataFinal->text(), QStringLiteral("dd/MM/yyyy")));
    Grade->setRowCount(int(m_lista.size()));
    for (int i = 0; i < m_lista.size(); ++i) {
        const LinhaConsultaAjuste& l = m_lista[i];
        // The values follow the nine header labels. Numbers are padded for show, 42 as 000042 and
        // branch 7 as 007, while m_lista keeps the plain values.
        const QStringList valores { Completa_Zeros_Esquerda(QString::number(l.numero), 6), l.codigo,
            l.data.toString(QStringLiteral("dd/MM/yy")), formatarComMascara(l.qtde, QStringLiteral("0.00")),
            formatarComMascara(l.valorUnitario, QStringLiteral(",##0.00")),
            formatarComMascara(l.valorTotal, QStringLiteral(",##0.00")), l.motivo, QString::number(l.usuario),
            Completa_Zeros_Esquerda(QString::number(l.filial), 3) };
        for (int c = 0; c < valores.size(); ++c)
            Grade->setItem(i, c, new QTableWidgetItem(valores[c]));
    }
    if (!m_lista.isEmpty())
        Grade->selectRow(int(m_lista.size()) - 1);
    Edit_Consultar->setFocus();
}

// Selects the first row that matches the typed text and leaves the selection alone when none does.
void TF_Cons_AjustEst::localiza(const QString& texto)
{
    if (m_lista.isEmpty())
        return;
    bool inteiro = false;
    const qint64 numero = texto.trimmed().toLongLong(&inteiro);
    for (int i = 0; i < m_lista.size(); ++i) {
        // A whole number is compared with the full numero whichever button is chosen: "42" finds
        // 42 and not 421, and "000042" finds it too. Other text is matched against the start of
        // the number or of the reason, with upper and lower case told apart. Empty text matches
        // the first row.
        const bool achou = inteiro  ? m_lista[i].numero == numero
            : rbNumero->isChecked() ? QString::number(m_lista[i].numero).startsWith(texto)
                                    : m_lista[i].motivo.startsWith(texto);
        if (achou) {
            Grade->selectRow(i);
            return;
        }
    }
}

void TF_Cons_AjustEst::Confirmar()
{
    const int linha = Grade->currentRow();
    // Without a current row, as in an empty list, the dialog stays open.
    if (linha < 0 || linha >= m_lista.size())
        return;
    m_escolhida = m_lista[linha].ordem;
    accept();
}

bool TF_Cons_AjustEst::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F5:
        C_DataInicial->setFocus();
        return true;
    case Qt::Key_F7:
        Filtra_Ajustes();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter confirms from the search field alone; elsewhere the key is reported as not handled
        // here.
        if (focusWidget() != Edit_Consultar)
            return false;
        Confirmar();
        return true;
    case Qt::Key_F:
        // Ctrl+F opens the product look-up; F without Ctrl is passed on so that it can be typed.
        if (!(evento->modifiers() & Qt::ControlModifier))
            return false;
        Abre_Consulta_Produtos();
        return true;
    default:
        return false;
    }
}

std::optional<qint64> Consulta_AjusteEstoque(const QString& operacao)
{
    TF_Cons_AjustEst consulta(operacao, QApplication::activeWindow());
    // Leaving without a confirmed row gives no value, which the caller treats as nothing to do.
    if (consulta.exec() != QDialog::Accepted)
        return std::nullopt;
    return consulta.ordemEscolhida();
}

} // namespace pellurix
