/*
 * Lists the stock transfers of a period and status and lets the user pick one. Filtrar reads the
 * dates and status, refills m_lista and rebuilds Grade so that grid row i shows m_lista[i]; the
 * other methods rely on that match and use the grid's row as an index into the list. A change of
 * current row runs linhaAtual, which fills the labels and, when it is open, the summary. Confirmar
 * stores the row and closes the window with accept, after which escolhida answers the transfer.
 */
#include "stock/forms/TF_Cons_TransferenciaDeProdutos.h"

#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/CursorOcupado.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace pellurix {

using namespace estoque;

TF_Cons_TransferenciaDeProdutos::TF_Cons_TransferenciaDeProdutos(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Cons_TransferenciaDeProdutos"), QStringLiteral("CONSULTA"), pai)
{
    setWindowTitle(QStringLiteral("Consultar Transferências de Estoque (F_Cons_TransferenciaDeProdutos)"));
    auto* grade = new QGridLayout(this);
    cbbStatus = new QComboBox(this);
    cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
    // Filtrar casts the index of the chosen item straight to FiltroStatusTransferencia, so the
    // order of these texts has to follow the values of that enum.
    cbbStatus->addItems(
        { QStringLiteral("TODAS"), QStringLiteral("SOMENTE ATIVAS"), QStringLiteral("SOMENTE CANCELADAS") });
    C_DataInicial = new QLineEdit(this);
    C_DataInicial->setObjectName(QStringLiteral("C_DataInicial"));
    C_DataFinal = new QLineEdit(this);
    C_DataFinal->setObjectName(QStringLiteral("C_DataFinal"));
    for (QLineEdit* d : { C_DataInicial, C_DataFinal })
        Definir_Mascara(d, QStringLiteral("99/99/9999;_"));
    Edit_Consultar_Grid = new QLineEdit(this);
    Edit_Consultar_Grid->setObjectName(QStringLiteral("Edit_Consultar_Grid"));
    auto* pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    grade->addWidget(new QLabel(QStringLiteral("Status"), this), 0, 0);
    grade->addWidget(cbbStatus, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 0, 2);
    grade->addWidget(C_DataInicial, 0, 3);
    grade->addWidget(new QLabel(QStringLiteral("Data Final"), this), 0, 4);
    grade->addWidget(C_DataFinal, 0, 5);
    grade->addWidget(pesquisar, 0, 6);
    grade->addWidget(new QLabel(QStringLiteral("Consultar"), this), 1, 0);
    grade->addWidget(Edit_Consultar_Grid, 1, 1, 1, 6);
    // The eight columns and their headings follow the order of the values that Filtrar puts in
    // each row; a new column has to be added in both places.
    Grade = new QTableWidget(0, 8, this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setHorizontalHeaderLabels({ QStringLiteral("Nr Transf."), QStringLiteral("Status"), QStringLiteral("Nr NF"),
        QStringLiteral("Pedido"), QStringLiteral("Data"), QStringLiteral("Filial Origem"),
        QStringLiteral("Filial Destino"), QStringLiteral("Obs") });
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->horizontalHeader()->setStretchLastSection(true);
    grade->addWidget(Grade, 2, 0, 1, 7);
    LObs = new QLabel(this);
    LCanceladaPor = new QLabel(this);
    grade->addWidget(LObs, 3, 0, 1, 4);
    grade->addWidget(LCanceladaPor, 3, 4, 1, 3);
    mResumo = new QPlainTextEdit(this);
    mResumo->setObjectName(QStringLiteral("mResumo"));
    mResumo->setReadOnly(true);
    // A fixed-width font without wrapping keeps each line of Monta_Resumo whole and its characters
    // aligned from one line to the next.
    mResumo->setFont(QFont(QStringLiteral("Courier New"), 8));
    mResumo->setLineWrapMode(QPlainTextEdit::NoWrap);
    mResumo->setVisible(false);
    grade->addWidget(mResumo, 4, 0, 1, 7);
    auto* detalhes = new QPushButton(QStringLiteral("Detalhes"), this);
    detalhes->setToolTip(QStringLiteral("Mostra Detalhes \nda Transferência"));
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar F12"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    grade->addWidget(detalhes, 5, 0);
    grade->addWidget(new QLabel(QStringLiteral("Após informar o período, pressione enter nas duas datas para que o "
                                               "sistema filtre a sua pesquisa"),
                         this),
        5, 1, 1, 4);
    grade->addWidget(confirmar, 5, 5);
    grade->addWidget(cancelar, 5, 6);
    connect(pesquisar, &QPushButton::clicked, this, [this] {
        Filtrar();
        Edit_Consultar_Grid->setFocus();
    });
    connect(detalhes, &QPushButton::clicked, this, &TF_Cons_TransferenciaDeProdutos::Btn_MostrarFormasPgtoClick);
    connect(confirmar, &QPushButton::clicked, this, &TF_Cons_TransferenciaDeProdutos::Confirmar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grade, &QTableWidget::cellDoubleClicked, this, &TF_Cons_TransferenciaDeProdutos::Confirmar);
    // Has to be connected before the Filtrar call at the end of the constructor, whose selectRow
    // fires this signal and so fills the labels for the first time.
    connect(Grade, &QTableWidget::currentCellChanged, this, [this](int linha) { linhaAtual(linha); });
    // textEdited fires for the user's typing but not for setText, so writing the upper-case text
    // back does not call this handler again.
    connect(Edit_Consultar_Grid, &QLineEdit::textEdited, this, [this](const QString& texto) {
        Edit_Consultar_Grid->setText(texto.toUpper());
        localiza(texto);
    });
    aoEnterNoCampo(C_DataFinal, [this] { Filtrar(); });
    const QDate hoje = plataforma::hoje();
    // The period starts seven days back and includes today: opened on 10/03, it runs from 03/03 to
    // 10/03.
    C_DataInicial->setText(hoje.addDays(-7).toString(QStringLiteral("dd/MM/yyyy")));
    C_DataFinal->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    Filtrar();
    Edit_Consultar_Grid->setFocus();
}

void TF_Cons_TransferenciaDeProdutos::Filtrar()
{
    CursorOcupado ocupado;
    const auto status = static_cast<FiltroStatusTransferencia>(cbbStatus->currentIndex());
    m_lista = Filtra_Transferencias(QDate::fromString(C_DataInicial->text(), QStringLiteral("dd/MM/yyyy")),
        QDate::fromString(C_DataFinal->text(), QStringLiteral("dd/MM/yyyy")), status);
    // The list is replaced before the rows change, so a row signal raised from here on is answered
    // from the new list. Sorting the grid on its own would break the match between row and index.
    Grade->setRowCount(int(m_lista.size()));
    for (int i = 0; i < m_lista.size(); ++i) {
        const CabecalhoTransferencia& c = m_lista[i];
        const QStringList valores { QString::number(c.chave), Status_Texto_Transferencia(c), c.numeroNF, c.pedido,
            c.data.toString(QStringLiteral("dd/MM/yyyy")), c.apelidoOrigem, c.apelidoDestino, c.obs };
        for (int col = 0; col < valores.size(); ++col) {
            auto* celula = new QTableWidgetItem(valores[col]);
            if (c.cancelada())
                celula->setForeground(Qt::red);
            // The table takes ownership of the cell and deletes the one it replaces, so repeated
            // searches leave no old cells behind.
            Grade->setItem(i, col, celula);
        }
    }
    // The most recent transfer is current.
    if (!m_lista.isEmpty())
        Grade->selectRow(int(m_lista.size()) - 1);
}

void TF_Cons_TransferenciaDeProdutos::linhaAtual(int linha)
{
    // Qt gives row -1 when the grid has no current cell, and a row past the end of the list has no
    // transfer to show.
    if (linha < 0 || linha >= m_lista.size())
        return;
    const CabecalhoTransferencia& c = m_lista[linha];
    LObs->setText(QStringLiteral("Obs: ") + c.obs);
    // A canceladaPor of zero skips the FUNCIONA look-up and leaves only the caption.
    LCanceladaPor->setText(QStringLiteral("Cancelada Por: ")
        + (c.canceladaPor ? MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"),
               QString::number(c.canceladaPor), QStringLiteral("NOME"))
                          : QString()));
    // The summary is built only while it is on show, so moving through the rows with it closed
    // costs no call to Monta_Resumo.
    if (mResumo->isVisible())
        mResumo->setPlainText(Monta_Resumo(c).join(QLatin1Char('\n')));
}

void TF_Cons_TransferenciaDeProdutos::localiza(const QString& texto)
{
    bool numero = false;
    // A text that is wholly a number has to equal the transfer's key: typing 152 looks for 1, then
    // 15, then 152. Where no row matches, the current one stays.
    const qint64 chave = texto.trimmed().toLongLong(&numero);
    for (int i = 0; i < m_lista.size(); ++i)
        if (numero ? m_lista[i].chave == chave : QString::number(m_lista[i].destino).startsWith(texto.trimmed())) {
            Grade->selectRow(i);
            return;
        }
}

void TF_Cons_TransferenciaDeProdutos::Btn_MostrarFormasPgtoClick()
{
    // With an empty grid there is no transfer to summarise, so the user is told and mResumo is not
    // toggled.
    if (m_lista.isEmpty()) {
        ExibeMsg(QStringLiteral("Não será possível mostrar detalhes, pois não existe nenhum registro na grade de "
                                "consulta."),
            QStringLiteral("DETALHES DA VENDA"), MsgInformacao);
        return;
    }
    mResumo->setVisible(!mResumo->isVisible());
    // Comes after the toggle because linhaAtual fills mResumo only when it finds it visible.
    linhaAtual(Grade->currentRow());
    mResumo->moveCursor(QTextCursor::Start);
}

// Without a valid current row the window stays open and m_escolhida keeps its value.
void TF_Cons_TransferenciaDeProdutos::Confirmar()
{
    const int linha = Grade->currentRow();
    if (linha < 0 || linha >= m_lista.size())
        return;
    m_escolhida = linha;
    accept();
}

// m_escolhida stays at -1 until Confirmar sets it, so a cancelled window answers nothing. The
// transfer is returned as a copy and outlives the form.
std::optional<CabecalhoTransferencia> TF_Cons_TransferenciaDeProdutos::escolhida() const
{
    if (m_escolhida < 0 || m_escolhida >= m_lista.size())
        return std::nullopt;
    return m_lista[m_escolhida];
}

bool TF_Cons_TransferenciaDeProdutos::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Plain Enter confirms only from the search box; elsewhere Ctrl is needed with it, which
    // leaves Enter in C_DataFinal free to run the filter.
    if (evento->key() == Qt::Key_F12
        || ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
            && ((evento->modifiers() & Qt::ControlModifier) || focusWidget() == Edit_Consultar_Grid))) {
        Confirmar();
        return true;
    }
    if (evento->key() == Qt::Key_F && (evento->modifiers() & Qt::ControlModifier)) {
        Abre_Consulta_Produtos();
        return true;
    }
    // The arrows move the grid's row while the focus stays in the search box. They count as
    // handled even at the first or last row, where the selection does not move.
    if (focusWidget() == Edit_Consultar_Grid && (evento->key() == Qt::Key_Up || evento->key() == Qt::Key_Down)) {
        const int linha = Grade->currentRow() + (evento->key() == Qt::Key_Up ? -1 : 1);
        if (linha >= 0 && linha < m_lista.size())
            Grade->selectRow(linha);
        return true;
    }
    return false;
}

} // namespace pellurix
