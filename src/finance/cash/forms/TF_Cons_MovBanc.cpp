/*
 * Lists the bank movements of one account, or of all of them, over a period and lets the user
 * mark, settle or unsettle them. Grid row i, m_linhas[i] and m_marcas[i] stand for the same
 * movement, so Filtra_Movimento rebuilds the three together and nothing here sorts the grid.
 * m_totalMarcado is adjusted mark by mark and goes back to zero on a reload. A settlement or its
 * cancellation that succeeds reloads the list, which drops the marks. The caller reads
 * chaveEscolhida for the current row.
 */
#include "finance/cash/forms/TF_Cons_MovBanc.h"

#include "platform/Relogio.h"
#include "shared/numeros/FormatoNumero.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// Must stay equal to the place of "Saldo" in the header labels and in the texts of mostrarLinhas.
constexpr int kColunaSaldo = 8;
}

TF_Cons_MovBanc::TF_Cons_MovBanc(const QString& contaDoCadastro, QWidget* pai)
    : QDialog(pai)
{
    setWindowTitle(QStringLiteral("Consultar movimento bancário (F_Cons_MovBanc)"));
    setObjectName(QStringLiteral("F_Cons_MovBanc"));
    C_Conta = new QComboBox(this);
    C_Conta->addItems(Carrega_Contas_Consulta());
    const int indice = C_Conta->findText(contaDoCadastro.trimmed());
    // An account that is not in the list gives index -1 and falls back to the first entry. The
    // blank test keeps an empty name from matching an empty entry.
    C_Conta->setCurrentIndex(!contaDoCadastro.trimmed().isEmpty() && indice >= 0 ? indice : 0);
    const QDate hoje = plataforma::agora().date();
    // Thirty days to each side of today: on 15/06 the period runs from 16/05 to 15/07.
    C_De = new QDateEdit(hoje.addDays(-30), this);
    C_Ate = new QDateEdit(hoje.addDays(30), this);
    for (QDateEdit* d : { C_De, C_Ate })
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar - F7"), this);
    connect(filtrar, &QPushButton::clicked, this, &TF_Cons_MovBanc::Filtra_Movimento);
    auto* topo = new QHBoxLayout;
    topo->addWidget(C_Conta);
    topo->addWidget(new QLabel(QStringLiteral("De"), this));
    topo->addWidget(C_De);
    topo->addWidget(new QLabel(QStringLiteral("até"), this));
    topo->addWidget(C_Ate);
    topo->addWidget(filtrar);

    Grade = new QTableWidget(this);
    Grade->setColumnCount(9);
    Grade->setHorizontalHeaderLabels({ QStringLiteral("Sel."), QStringLiteral("Data"), QStringLiteral("Conta"),
        QStringLiteral("Nr Doc."), QStringLiteral("Histórico"), QStringLiteral("D/C"), QStringLiteral("Valor"),
        QStringLiteral("Status"), QStringLiteral("Saldo") });
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->verticalHeader()->hide();
    // The lambda drops the four cell arguments of the signal. It can also fire while a reload
    // changes the row count, which is why the handler checks its row against m_linhas.
    connect(Grade, &QTableWidget::currentCellChanged, this, [this] { linhaAtualMudou(); });

    BtnMarcar = new QPushButton(QStringLiteral("&Marcar F8"), this);
    connect(BtnMarcar, &QPushButton::clicked, this, &TF_Cons_MovBanc::Marca_Desmarca_Movimento);
    BtnBaixar = new QPushButton(QStringLiteral("&Baixar F9"), this);
    connect(BtnBaixar, &QPushButton::clicked, this, &TF_Cons_MovBanc::BtnBaixarClick);
    auto* ok = new QPushButton(QStringLiteral("&OK Enter"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancelar = new QPushButton(QStringLiteral("Cance&lar ESC"), this);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    L_SaldoMarcado = new QLabel(QStringLiteral("0,00"), this);
    L_SaldoMarcado->setObjectName(QStringLiteral("L_SaldoMarcado"));
    auto* rodape = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { BtnMarcar, BtnBaixar, ok, cancelar })
        rodape->addWidget(w);
    rodape->addStretch();
    rodape->addWidget(new QLabel(QStringLiteral("Saldo Marcado:"), this));
    rodape->addWidget(L_SaldoMarcado);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(Grade);
    layout->addLayout(rodape);
    resize(900, 500);
    // Has to come last: it writes to L_SaldoMarcado, and making a row current reaches BtnMarcar
    // and BtnBaixar through linhaAtualMudou.
    Filtra_Movimento();
}

// The pointer goes into m_linhas and is good only until Filtra_Movimento replaces that list. Null
// when no row is current.
const LinhaMovimentoBancario* TF_Cons_MovBanc::atual() const
{
    const int linha = Grade->currentRow();
    return linha >= 0 && linha < m_linhas.size() ? &m_linhas[linha] : nullptr;
}

// Gives 0 when no row is current, as on an empty grid.
qint64 TF_Cons_MovBanc::chaveEscolhida() const
{
    const LinhaMovimentoBancario* l = atual();
    return l ? l->chave : 0;
}

void TF_Cons_MovBanc::Filtra_Movimento()
{
    m_linhas = Movimentos_Periodo(C_Conta->currentText(), C_De->date(), C_Ate->date());
    // Sized before the grid is touched, because linhaAtualMudou indexes the marks by grid row.
    m_marcas = QList<bool>(m_linhas.size(), false);
    m_totalMarcado = Decimal();
    L_SaldoMarcado->setText(QStringLiteral("0,00"));
    mostrarLinhas();
    Grade->setColumnHidden(kColunaSaldo, C_Conta->currentText().trimmed().toUpper() == QLatin1String("TODAS"));
    // The last movement becomes current: with 12 rows, row 11. An empty list is skipped, as it
    // would ask for row -1.
    if (!m_linhas.isEmpty())
        Grade->setCurrentCell(static_cast<int>(m_linhas.size()) - 1, 1);
}

// The order of the texts is the order of the header labels. The table owns its items and deletes
// the one that setItem replaces, so old rows need no clearing first.
void TF_Cons_MovBanc::mostrarLinhas()
{
    Grade->setRowCount(static_cast<int>(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaMovimentoBancario& l = m_linhas[i];
        const QStringList textos { m_marcas[i] ? QStringLiteral("X") : QString(),
            l.data.toString(QStringLiteral("dd/MM/yy")), l.conta, l.documento, l.historico, l.debitoCredito,
            formatarComMascara(l.valor, QStringLiteral(",##0.00")), l.situacao,
            formatarComMascara(l.saldo, QStringLiteral(",##0.00")) };
        for (int c = 0; c < textos.size(); ++c)
            Grade->setItem(i, c, new QTableWidgetItem(textos[c]));
    }
}

// Makes the two buttons tell what they would do to the current row. Marca_Desmarca_Movimento calls
// it directly, since flipping a mark does not change the current cell and so sends no signal.
void TF_Cons_MovBanc::linhaAtualMudou()
{
    const int i = Grade->currentRow();
    if (i < 0 || i >= m_linhas.size())
        return;
    BtnMarcar->setText(m_marcas[i] ? QStringLiteral("Des&marcar F8") : QStringLiteral("&Marcar F8"));
    // The same "OK" test picks the branch in BtnBaixarClick; the two must agree, or the caption
    // would announce the opposite action.
    const bool baixado = m_linhas[i].situacao == QLatin1String("OK");
    BtnBaixar->setText(baixado ? QStringLiteral("&Cancel Bx.") : QStringLiteral("&Baixar F9"));
    BtnBaixar->setToolTip(baixado ? QStringLiteral("Cancelar baixa do lançamento.") : QStringLiteral("Baixar lançamento."));
}

void TF_Cons_MovBanc::Marca_Desmarca_Movimento()
{
    const int i = Grade->currentRow();
    // A row that Pode_Marcar_Movimento refuses keeps its mark, and the total is left alone.
    if (i < 0 || i >= m_linhas.size() || !Pode_Marcar_Movimento(m_linhas[i]))
        return;
    m_marcas[i] = !m_marcas[i];
    // The mark is flipped first because Total_Marcado receives the new state along with the total
    // so far.
    m_totalMarcado = Total_Marcado(m_totalMarcado, m_linhas[i], m_marcas[i]);
    L_SaldoMarcado->setText(formatarComMascara(m_totalMarcado, QStringLiteral(",##0.00")));
    Grade->item(i, 0)->setText(m_marcas[i] ? QStringLiteral("X") : QString());
    linhaAtualMudou();
}

void TF_Cons_MovBanc::BtnBaixarClick()
{
    const LinhaMovimentoBancario* l = atual();
    if (!l)
        return;
    // Key and row number are copied now: Filtra_Movimento replaces m_linhas, which ends the life
    // of what l points to, and moves the current row to the end.
    const qint64 chave = l->chave;
    const int linha = Grade->currentRow();
    bool feito = false;
    // A settled current row means cancelling that row alone; the marks play no part in it.
    if (l->situacao == QLatin1String("OK")) {
        feito = Cancela_Baixa_Movimento(chave, C_Conta->currentText());
    } else {
        // Marked keys and the current key travel separately. With rows 2 and 5 marked and row 7
        // current, marcados holds the keys of 2 and 5 and chave that of 7.
        QList<qint64> marcados;
        for (int i = 0; i < m_linhas.size(); ++i) {
            if (m_marcas[i])
                marcados << m_linhas[i].chave;
        }
        feito = Baixa_Movimentos_Marcados(marcados, chave, C_Conta->currentText());
    }
    // Without success the list, the marks and their total stay as they were, so the user can try
    // again.
    if (!feito)
        return;
    Filtra_Movimento();
    // The reload may bring fewer rows. If row 9 was current and only 9 rows are left, the test
    // fails and the last row, 8, stays current.
    if (linha < Grade->rowCount())
        Grade->setCurrentCell(linha, 1);
}

// The function keys call the same methods as the buttons, so both ways share their checks. Other
// keys go on to QDialog, where Esc rejects the window.
void TF_Cons_MovBanc::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F7:
        Filtra_Movimento();
        return;
    case Qt::Key_F8:
        Marca_Desmarca_Movimento();
        return;
    case Qt::Key_F9:
        BtnBaixarClick();
        return;
    case Qt::Key_F3:
    case Qt::Key_F11:
        C_Conta->setFocus();
        return;
    case Qt::Key_F4:
        C_De->setFocus();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

} // namespace pellurix
