/*
 * Lists unfinished documents and lets the user pick one to recover or delete. The caller sets the
 * document type and the current code, runs the dialog and then reads sCodigoRecuperacaoEscolhido,
 * which is filled only just before the dialog is accepted. m_documentos backs the grid row for
 * row, so the current row number is the index of the document both actions work on. Each action
 * asks for authorisation, then for confirmation. Mouse and keyboard end in the same handlers.
 */
#include "sales/orders/forms/TF_RecuperaDoc.h"

#include "sales/orders/VendedorPedido.h"
#include "shared/forms/Controles.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace pellurix {

namespace {

const QString botaoCancelar = QStringLiteral("&Cancelar|Arial|14|$009F9FFF|ESC|");
const QString botaoProsseguir = QStringLiteral("&Prosseguir|Arial|14|$00C1FFC1|F12|");

} // namespace

TF_RecuperaDoc::TF_RecuperaDoc(QWidget* pai)
    : FormularioBase(QStringLiteral("F_RecuperaDoc"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Recuperar Documento (F_RecuperaDoc)"));
    lbDocumento = new QLabel(this);
    lbDocumento->setObjectName(QStringLiteral("lbDocumento"));
    QFont f = lbDocumento->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    lbDocumento->setFont(f);
    Grid = new QTableWidget(0, 9, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({ QStringLiteral("Data/Hora"), QStringLiteral("Vendedor"),
        QStringLiteral("Tipo Doc."), QStringLiteral("Nr. Doc."), QStringLiteral("Filial"), QStringLiteral("Cliente"),
        QStringLiteral("Valor"), QStringLiteral("Usu. Wind."), QStringLiteral("Computador") });
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    BtnRecuperar = Botao_Sem_Foco("BtnRecuperar", QStringLiteral("Recuperar (Enter)"), this);
    BtnExcluir = Botao_Sem_Foco("BtnExcluir", QStringLiteral("Excluir (Ctrl+Del)"), this);
    BtnVoltar = Botao_Sem_Foco("BtnVoltar", QStringLiteral("Voltar (Esc)"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnRecuperar);
    botoes->addWidget(BtnExcluir);
    botoes->addStretch();
    botoes->addWidget(BtnVoltar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lbDocumento);
    v->addWidget(Grid, 1);
    v->addLayout(botoes);
    resize(900, 420);
    connect(BtnRecuperar, &QPushButton::clicked, this, &TF_RecuperaDoc::BtnRecuperarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TF_RecuperaDoc::BtnExcluirClick);
    // The choice is cleared before closing, so the caller finds no code after leaving this way.
    connect(BtnVoltar, &QPushButton::clicked, this, [this] {
        sCodigoRecuperacaoEscolhido.clear();
        reject();
    });
    // The signal carries row and column, which the handler does not take; it works on the current
    // row instead.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, &TF_RecuperaDoc::BtnRecuperarClick);
}

// Loading waits for the show event because the caller sets the type and the current code after the
// constructor has run. It is repeated each time the event arrives.
void TF_RecuperaDoc::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    carregar();
    Grid->setFocus(Qt::OtherFocusReason);
}

// Replaces the whole list, so pointers obtained from atual() before this call must not be used
// after it. Grid row i must remain document i; sorting the grid by itself would make the actions
// hit the wrong document.
void TF_RecuperaDoc::carregar()
{
    m_documentos = Lista_Documentos_Recuperar(TipoDocRecuperacao, sCodigoRecuperacaoAtual.toInt());
    Grid->setRowCount(int(m_documentos.size()));
    for (int i = 0; i < m_documentos.size(); ++i) {
        const DocumentoARecuperar& d = m_documentos[i];
        const QStringList colunas { d.DATA_HORA_LOG.toString(QStringLiteral("dd/MM/yy hh:mm")), d.VEND, d.DOCUMENTO,
            d.NR_DOC, d.APELIDO, d.NOME, d.VALOR, d.NOME_USUARIO_WINDOWS, d.NOME_MAQUINA };
        for (int c = 0; c < colunas.size(); ++c) {
            auto* celula = new QTableWidgetItem(colunas[c]);
            // Column 6 is "Valor", aligned to the right as an amount.
            if (c == 6)
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid->setItem(i, c, celula);
        }
    }
    Grid->resizeColumnsToContents();
    // Selecting the first row gives Enter and Ctrl+Del a document to work on at once.
    if (!m_documentos.isEmpty())
        Grid->selectRow(0);
}

// Null when there is no current row, as in an empty grid, where currentRow() is -1. The pointer
// aims into m_documentos and is not owned by the caller.
const DocumentoARecuperar* TF_RecuperaDoc::atual() const
{
    const int linha = Grid->currentRow();
    return linha >= 0 && linha < m_documentos.size() ? &m_documentos[linha] : nullptr;
}

bool TF_RecuperaDoc::autoriza(const QString& acao, const DocumentoARecuperar& documento)
{
    // The row's salesperson (or a principal user) types his password; nobody is logged on by it.
    const std::optional<int> usuario
        = documento.vendedor > 0 ? Usuario_Da_Senha(QStringLiteral("Senha do vendedor:")) : std::nullopt;
    // A document with no salesperson (vendedor 0) arrives here without a password prompt and with
    // no user; the decision is left to Autoriza_Vendedor in both cases.
    return Autoriza_Vendedor(acao, documento, usuario);
}

void TF_RecuperaDoc::BtnRecuperarClick()
{
    // An earlier choice is dropped first, so every early return below leaves the answer empty.
    sCodigoRecuperacaoEscolhido.clear();
    const DocumentoARecuperar* d = atual();
    if (!d || !autoriza(QStringLiteral("RECUPERAR"), *d))
        return;
    if (Sem_Vendedor_De_Outro_Usuario(*d)) {
        ExibeMsg(QStringLiteral("Não é possível recuperar documento sem vendedor feito usuário do servidor."),
            QStringLiteral("Recuperar Documento"), MsgAviso);
        return;
    }
    // Only the answer 1 goes on; any other result leaves the list open with nothing chosen.
    if (ExibeMsg(Pergunta_Recuperar(*d), QStringLiteral("Recuperar Documento"), MsgPersonalizada, 16, botaoCancelar,
            botaoProsseguir)
        != 1)
        return;
    sCodigoRecuperacaoEscolhido = QString::number(d->CODIGO);
    accept();
}

void TF_RecuperaDoc::BtnExcluirClick()
{
    const DocumentoARecuperar* d = atual();
    if (!d || !autoriza(QStringLiteral("EXCLUIR"), *d) || Sem_Vendedor_De_Outro_Usuario(*d))
        return;
    if (ExibeMsg(QStringLiteral("Deseja prosseguir com a exclusão da recuperação selecionada?"),
            QStringLiteral("ATENÇÃO!"), MsgPersonalizada, 16, botaoCancelar, botaoProsseguir)
        != 1)
        return;
    // The list is reloaded only after a successful deletion. From carregar() on, d no longer
    // points to a valid document.
    if (!Exclui_Recuperacao(*d))
        return;
    carregar();
    // With nothing left to recover the dialog closes as a cancellation.
    if (m_documentos.isEmpty())
        reject();
}

// Returns true for keys dealt with here and false for the rest, including Delete without Ctrl.
bool TF_RecuperaDoc::teclasProprias(QKeyEvent* e)
{
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    switch (e->key()) {
    case Qt::Key_Escape:
        BtnVoltar->click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        BtnRecuperarClick();
        return true;
    case Qt::Key_Delete:
        if (!ctrl)
            return false;
        BtnExcluirClick();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End: {
        // With no rows the key is swallowed; otherwise Down would work out min(-1, 0) and select
        // row -1.
        if (m_documentos.isEmpty())
            return true;
        // Movement stops at the ends instead of wrapping. With 3 rows, Down on row 2 gives min(2,
        // 3) = 2, and Up on row 0 gives max(0, -1) = 0.
        int linha = Grid->currentRow();
        if (e->key() == Qt::Key_Up)
            linha = std::max(0, linha - 1);
        else if (e->key() == Qt::Key_Down)
            linha = std::min(int(m_documentos.size()) - 1, linha + 1);
        else
            linha = e->key() == Qt::Key_Home ? 0 : int(m_documentos.size()) - 1;
        Grid->selectRow(linha);
        return true;
    }
    default:
        return false;
    }
}

} // namespace pellurix
