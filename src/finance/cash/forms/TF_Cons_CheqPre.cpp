/*
 * Lists post-dated cheques and settles them, either the current one alone or a marked group
 * together. Each new list comes in through abrir, which replaces m_linhas, drops the marks and
 * redraws, so marks don't outlive the list they were made on. Row numbers in Grade index m_linhas,
 * while m_marcas knows the marked cheques by key and holds their total. Code that changes a mark
 * must then refresh the row, the total and the button caption.
 */
#include "finance/cash/forms/TF_Cons_CheqPre.h"

#include "finance/cash/BaixaChequesPre.h"
#include "finance/cash/forms/TF_CheqPreBxMarcadas.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/numeros/FormatoNumero.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// An unset date gives an empty cell, as for a cheque that has no settlement date yet.
QString textoDataConsCheqPre(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}
} // namespace

TF_Cons_CheqPre::TF_Cons_CheqPre(QWidget* pai)
    : QDialog(pai)
{
    setWindowTitle(QStringLiteral("Consultar cheques pré-datados (F_Cons_CheqPre)"));
    setObjectName(QStringLiteral("F_Cons_CheqPre"));
    // The same default filter sets the date controls and runs the first query, so the period on
    // screen agrees with the first list.
    const FiltroChequesPre padrao = Filtro_Padrao_Cheques_Pre();
    C_Situacao = new QComboBox(this);
    C_Situacao->addItems({ QStringLiteral("Abertas"), QStringLiteral("Baixadas"), QStringLiteral("Todas") });
    C_De = new QDateEdit(padrao.de, this);
    C_Ate = new QDateEdit(padrao.ate, this);
    for (QDateEdit* d : { C_De, C_Ate })
        d->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    C_CodCliente = new QLineEdit(this);
    C_CodFornec = new QLineEdit(this);
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar - F7"), this);
    connect(filtrar, &QPushButton::clicked, this, &TF_Cons_CheqPre::Filtrar);
    auto* topo = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { C_Situacao, C_De, C_Ate, C_CodCliente, C_CodFornec, filtrar })
        topo->addWidget(w);

    C_ConsultarPor = new QComboBox(this);
    C_ConsultarPor->addItems({ QStringLiteral("01 - Número cheque"), QStringLiteral("02 - Emitente"),
        QStringLiteral("03 - Data Entrada"), QStringLiteral("04 - Data Baixa"), QStringLiteral("05 - Código do cliente"),
        QStringLiteral("06 - CPF / CNPJ"), QStringLiteral("07 - Insc. estadual - RG"),
        QStringLiteral("08 - Nome Cliente") });
    C_Pesquisa = new QLineEdit(this);
    // Searches as the user types. textEdited isn't emitted by setText, so the change to upper case
    // doesn't call this again.
    connect(C_Pesquisa, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo != texto)
            C_Pesquisa->setText(maiusculo);
        // The search rule is numbered like the captions, from 1: index 5, "06 - CPF / CNPJ",
        // becomes 6. Without a match the selection stays where it is.
        const int i = Busca_Linha_Cheque_Pre(m_linhas, C_ConsultarPor->currentIndex() + 1, maiusculo);
        if (i >= 0)
            Grade->setCurrentCell(i, 1);
    });
    auto* numero = new QPushButton(QStringLiteral("Nr."), this);
    numero->setToolTip(QStringLiteral(
        "Força a encontrar o cheque pelo número digitado, independete de data e/ou outros parâmetros"));
    connect(numero, &QPushButton::clicked, this, &TF_Cons_CheqPre::BuscarNumero);
    C_CMC7 = new QLineEdit(this);
    C_CMC7->setPlaceholderText(QStringLiteral("F11 - Marcar CMC7"));
    // editingFinished comes with Enter as well as when the field loses focus, so MarcarCMC7 must
    // cope with an empty field.
    connect(C_CMC7, &QLineEdit::editingFinished, this, &TF_Cons_CheqPre::MarcarCMC7);
    auto* busca = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { C_ConsultarPor, C_Pesquisa, numero, C_CMC7 })
        busca->addWidget(w);

    Grade = new QTableWidget(this);
    Grade->setColumnCount(13);
    Grade->setHorizontalHeaderLabels({ QStringLiteral("Sel."), QStringLiteral("Nr. cheque"), QStringLiteral("Emitente"),
        QStringLiteral("Valor"), QStringLiteral("Entrada"), QStringLiteral("Situação"), QStringLiteral("Baixa"),
        QStringLiteral("Depósito"), QStringLiteral("CPF / CNPJ"), QStringLiteral("Insc. Est. / RG"),
        QStringLiteral("Nome Cliente"), QStringLiteral("Fornecedor favorecido"), QStringLiteral("CMC7") });
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->verticalHeader()->hide();
    // Also fires when code moves the current cell, so the button caption follows searches and CMC7
    // marks as well as clicks.
    connect(Grade, &QTableWidget::currentCellChanged, this, [this] { linhaAtualMudou(); });

    BtnMarcar = new QPushButton(QStringLiteral("      &Marcar       F8"), this);
    connect(BtnMarcar, &QPushButton::clicked, this, &TF_Cons_CheqPre::Marcar);
    auto* bxMarcados = new QPushButton(QStringLiteral("Bx Marcados"), this);
    connect(bxMarcados, &QPushButton::clicked, this, &TF_Cons_CheqPre::BxMarcados);
    auto* baixarDoc = new QPushButton(QStringLiteral("Baixar Doc."), this);
    connect(baixarDoc, &QPushButton::clicked, this, &TF_Cons_CheqPre::BaixarDoc);
    auto* ok = new QPushButton(QStringLiteral("OK Enter"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    L_TotalMarcado = new QLabel(QStringLiteral("0,00"), this);
    L_TotalMarcado->setObjectName(QStringLiteral("L_TotalMarcado"));
    auto* rodape = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { BtnMarcar, bxMarcados, baixarDoc, ok, cancelar })
        rodape->addWidget(w);
    rodape->addStretch();
    rodape->addWidget(new QLabel(QStringLiteral("Total Marcado"), this));
    rodape->addWidget(L_TotalMarcado);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(busca);
    layout->addWidget(Grade);
    layout->addLayout(rodape);
    resize(1000, 550);
    // Must come after all the widgets are built: abrir writes to Grade and L_TotalMarcado, and its
    // change of current cell reaches BtnMarcar through linhaAtualMudou.
    abrir(Consulta_Cheques_Pre(padrao));
    C_Pesquisa->setFocus();
}

// Gives no value when no row is current, which is the case for an empty list.
std::optional<LinhaChequePre> TF_Cons_CheqPre::escolhido() const
{
    const int i = Grade->currentRow();
    return i >= 0 && i < m_linhas.size() ? std::optional<LinhaChequePre>(m_linhas[i]) : std::nullopt;
}

void TF_Cons_CheqPre::abrir(const QList<LinhaChequePre>& linhas)
{
    m_linhas = linhas;
    // The marks go before the rows are drawn, because mostrarLinha asks m_marcas whether to show
    // the "X".
    m_marcas.limpa();
    mostrarTotal();
    Grade->setRowCount(static_cast<int>(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i)
        mostrarLinha(i);
    // Column 1 is the cheque number; column 0 only holds the mark.
    if (!m_linhas.isEmpty())
        Grade->setCurrentCell(static_cast<int>(m_linhas.size()) - 1, 1);
}

// Redraws a whole row from m_linhas and m_marcas. setItem deletes the item it replaces, so calling
// this again for the same row is fine.
void TF_Cons_CheqPre::mostrarLinha(int i)
{
    const LinhaChequePre& l = m_linhas[i];
    const QString situacao = l.situacao == QLatin1String("A") ? QStringLiteral("Aberta")
        : l.situacao == QLatin1String("B")                     ? QStringLiteral("Baixada")
                                                               : QStringLiteral("Indefin");
    // The texts must stay in the order of the thirteen headings in the constructor.
    const QStringList textos { m_marcas.marcado(l.chave) ? QStringLiteral("X") : QString(), l.numero, l.emitente,
        formatarComMascara(l.valor, QStringLiteral(",##0.00")), textoDataConsCheqPre(l.entrada), situacao, textoDataConsCheqPre(l.baixa),
        textoDataConsCheqPre(l.deposito), l.cpfCnpj, l.rgInscricao, l.nomeCliente, l.nomeFornecedor, l.cmc7 };
    for (int c = 0; c < textos.size(); ++c) {
        auto* item = new QTableWidgetItem(textos[c]);
        // Settled cheques are written in green across the whole row.
        if (l.situacao == QLatin1String("B"))
            item->setForeground(Qt::darkGreen);
        Grade->setItem(i, c, item);
    }
}

void TF_Cons_CheqPre::mostrarTotal()
{
    L_TotalMarcado->setText(formatarComMascara(m_marcas.total(), QStringLiteral("#,##0.00")));
}

// Names what F8 would do to the current row: unmark a marked cheque, otherwise mark. With no row
// it falls back to "Marcar".
void TF_Cons_CheqPre::linhaAtualMudou()
{
    const std::optional<LinhaChequePre> l = escolhido();
    BtnMarcar->setText(l && m_marcas.marcado(l->chave) ? QStringLiteral("      &Desmarcar       F8")
                                                       : QStringLiteral("      &Marcar       F8"));
}

void TF_Cons_CheqPre::Filtrar()
{
    FiltroChequesPre f;
    f.cliente = C_CodCliente->text();
    f.fornecedor = C_CodFornec->text();
    // Picks the status letter by combo position: "Abertas" gives A, "Baixadas" B and "Todas" T.
    // The order of the entries and of the letters must change together.
    f.situacao = QStringLiteral("ABT").at(C_Situacao->currentIndex());
    f.de = C_De->date();
    f.ate = C_Ate->date();
    f.ordemPorEmitente = true;
    // Remembered so that a later BuscarNumero lists its result in the same order.
    m_ordemPorEmitente = true;
    abrir(Consulta_Cheques_Pre(f));
    C_Pesquisa->setFocus();
}

// Takes only the text of C_Pesquisa and leaves the period, status, client and supplier controls
// out. The result replaces the list through abrir, so existing marks are dropped.
void TF_Cons_CheqPre::BuscarNumero()
{
    abrir(Consulta_Cheques_Pre_Numero(C_Pesquisa->text(), m_ordemPorEmitente));
}

void TF_Cons_CheqPre::Marcar()
{
    const int i = Grade->currentRow();
    if (i < 0 || i >= m_linhas.size())
        return;
    // The row is redrawn only when alterna returns true; the total and the caption are refreshed
    // in either case.
    if (m_marcas.alterna(m_linhas[i]))
        mostrarLinha(i);
    mostrarTotal();
    linhaAtualMudou();
    // The focus goes back to the search field, so the next cheque can be typed straight away.
    C_Pesquisa->setFocus();
}

// Marks the listed cheque whose CMC7 line was entered and makes its row current. Only the cheques
// now in m_linhas are searched, so one outside the filter isn't found.
void TF_Cons_CheqPre::MarcarCMC7()
{
    const QString linha = C_CMC7->text().trimmed();
    if (linha.isEmpty())
        return;
    // Emptied at once, so the field is ready for the next line and the focus change at the end
    // can't process the same line twice.
    C_CMC7->clear();
    const int i = m_marcas.marcaPorCMC7(m_linhas, linha);
    if (i >= 0) {
        Grade->setCurrentCell(i, 1);
        mostrarLinha(i);
    }
    mostrarTotal();
    linhaAtualMudou();
    C_Pesquisa->setFocus();
}

void TF_Cons_CheqPre::BxMarcados()
{
    // When the settlement isn't confirmed, the rows and the total are redrawn from whatever marks
    // m_marcas then holds, and the list itself is kept.
    if (!m_marcas.confirmaBaixa()) {
        for (int i = 0; i < m_linhas.size(); ++i)
            mostrarLinha(i);
        mostrarTotal();
        return;
    }
    // The keys and the total are taken here, before Filtrar clears the marks; the dialogue has its
    // own copy of the key list.
    TF_CheqPreBxMarcadas baixa(m_marcas.chaves(m_linhas), m_marcas.total(), this);
    baixa.exec();
    // Settled or not, the list is read again and the marks dropped.
    Filtrar();
}

// Settles the current row only, whether or not it is marked, after asking for a date that starts
// as Data_Caixa.
void TF_Cons_CheqPre::BaixarDoc()
{
    const std::optional<LinhaChequePre> l = escolhido();
    if (!l)
        return;
    QString resposta;
    Exibe_DialogoBox(QStringLiteral("Baixa de Cheque"), QStringLiteral("Data Baixa"), Data_Caixa(), 10,
        QStringLiteral("99/99/9999"), false, false, {}, resposta);
    // An answer that isn't a date is passed on as a null QDate, not replaced by today or by the
    // suggested date.
    Baixa_Cheque_Pre(l->chave, lerData(resposta).value_or(QDate()));
}

void TF_Cons_CheqPre::keyPressEvent(QKeyEvent* evento)
{
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    switch (evento->key()) {
    case Qt::Key_F7:
        Filtrar();
        return;
    case Qt::Key_F8:
        Marcar();
        return;
    case Qt::Key_F9:
        BxMarcados();
        return;
    case Qt::Key_F11:
        C_CMC7->setFocus();
        return;
    // F10 is consumed even without Ctrl, so it does nothing alone.
    case Qt::Key_F10:
        if (ctrl)
            BaixarDoc();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Plain Enter confirms only from the search field and with a list to choose from;
        // elsewhere it is swallowed. That lets a CMC7 line ending in Enter mark its cheque without
        // QDialog pressing a default button and closing the window.
        if (ctrl || (C_Pesquisa->hasFocus() && !m_linhas.isEmpty()))
            accept();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

} // namespace pellurix
