/*
 * Runs two framed panels that lie hidden over their parent form until abrir fills and shows them.
 * Each works on a copy of a bar-separated list held in its list widgets, and hands the rebuilt
 * list to the callback given to abrir when confirmed. Cancelling just hides the panel, so the
 * caller's value stays as it was. The exception is the permanent deletion of a filter word, which
 * acts at once, whatever button closes the panel afterwards.
 */
#include "registry/people_fiscal_finance/forms/PaineisCFOP.h"

#include "registry/people_fiscal_finance/CadastroCFOP.h"
#include "shared/core/Erros.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
const QString kNaturezaPadrao = QStringLiteral(u"Selecione apenas uma Natureza de Operação Padrão.");
const QString kTituloFiltro = QStringLiteral("Excluir Definitivamente Filtro");

// Auto-default is off so that, inside a dialog, Enter in one of the edits does not press a panel
// button.
QPushButton* botao(QWidget* pai, const QString& legenda, const char* nome)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

void moldura(QFrame& painel, const char* nome)
{
    painel.setObjectName(QLatin1String(nome));
    painel.setFrameShape(QFrame::Box);
    painel.setLineWidth(2);
    // A child widget paints no background of its own by default; without this the form's fields
    // would show through the panel.
    painel.setAutoFillBackground(true);
    painel.hide();
}
} // namespace

void Mostra_Painel(QFrame& painel)
{
    // The size must be settled before centring, since the position is worked out from it: a panel
    // 600 wide on a form 1000 wide goes to x = (1000 - 600) / 2 = 200.
    painel.adjustSize();
    if (QWidget* pai = painel.parentWidget())
        painel.move((pai->width() - painel.width()) / 2, (pai->height() - painel.height()) / 2);
    painel.show();
    painel.raise();
}

// Lays out available codes on the left, chosen codes on the right and the moving buttons between
// them. The callback and kind are still empty here; abrir supplies them before the panel is shown.
PainelCodigosCFOP::PainelCodigosCFOP(QWidget* pai)
    : QFrame(pai)
{
    moldura(*this, "pnOperacao");
    auto* grade = new QGridLayout(this);
    lbOp = new QLabel(this);
    lbOp->setObjectName(QStringLiteral("lbOp"));
    lbOp->setStyleSheet(QStringLiteral("font-weight: bold"));
    grade->addWidget(lbOp, 0, 0, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral(u"Disponíveis"), this), 1, 0);
    grade->addWidget(new QLabel(QStringLiteral("A Incluir"), this), 1, 2);
    lbDisp = new QListWidget(this);
    lbDisp->setObjectName(QStringLiteral("lbDisp"));
    // Only the available side is sorted, so a removed code falls back into its place. lbSel must
    // stay unsorted, because its row order is the priority that Confirmar passes on.
    lbDisp->setSortingEnabled(true);
    lbSel = new QListWidget(this);
    lbSel->setObjectName(QStringLiteral("lbSel"));
    for (QListWidget* l : { lbDisp, lbSel }) {
        l->setMinimumSize(440, 240);
        // Both lists feed the same read-only line, which shows the row last made current on either
        // side.
        connect(l, &QListWidget::currentTextChanged, this, [this](const QString& linha) { edtDescOp->setText(linha); });
    }
    grade->addWidget(lbDisp, 2, 0);
    auto* meio = new QVBoxLayout;
    auto* incluir = botao(this, QStringLiteral("Incluir"), "bAddCST");
    auto* remover = botao(this, QStringLiteral("Remover"), "SpeedButton2");
    btSubir = botao(this, QStringLiteral("▲"), "btSubir");
    btDescer = botao(this, QStringLiteral("▼"), "btDescer");
    for (QPushButton* b : { btSubir, btDescer })
        b->setToolTip(QStringLiteral("Organize a ordem.\nO primeiro da lista terá prioridade na sugestão."));
    connect(incluir, &QPushButton::clicked, this, &PainelCodigosCFOP::Incluir);
    connect(remover, &QPushButton::clicked, this, &PainelCodigosCFOP::Remover);
    connect(btSubir, &QPushButton::clicked, this, [this] { Mover(-1); });
    connect(btDescer, &QPushButton::clicked, this, [this] { Mover(1); });
    meio->addStretch();
    for (QPushButton* b : { incluir, remover, btSubir, btDescer })
        meio->addWidget(b);
    meio->addStretch();
    grade->addLayout(meio, 2, 1);
    grade->addWidget(lbSel, 2, 2);
    edtDescOp = new QLineEdit(this);
    edtDescOp->setObjectName(QStringLiteral("edtDescOp"));
    edtDescOp->setReadOnly(true);
    grade->addWidget(edtDescOp, 3, 0, 1, 3);
    Label28 = new QLabel(QStringLiteral(u"O primeiro da lista terá prioridade de sugestão"), this);
    Label28->setObjectName(QStringLiteral("Label28"));
    grade->addWidget(Label28, 4, 0, 1, 2);
    auto* ok = botao(this, QStringLiteral("OK"), "btConfirmaOp");
    auto* cancelar = botao(this, QStringLiteral("Cancelar"), "btCancelarOP");
    connect(ok, &QPushButton::clicked, this, &PainelCodigosCFOP::Confirmar);
    connect(cancelar, &QPushButton::clicked, this, &PainelCodigosCFOP::Cancelar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    grade->addLayout(botoes, 4, 2);
}

// Replaces the kind, callback and contents left by the previous opening, so the panel can be
// reused for another field. The chosen rows come from the field's own list, and the available ones
// are worked out from that list together with the purpose.
void PainelCodigosCFOP::abrir(const QString& tipo, const QString& titulo, const QString& lista,
    const QString& finalidade, std::function<void(const QString&)> aoConfirmar)
{
    m_tipo = tipo;
    m_aoConfirmar = std::move(aoConfirmar);
    lbOp->setText(titulo);
    lbSel->clear();
    lbSel->addItems(Linhas_Da_Lista(tipo, lista));
    lbDisp->clear();
    lbDisp->addItems(Linhas_Disponiveis(tipo, lista, finalidade));
    edtDescOp->clear();
    // Order matters for the CST and CSOSN kinds only. "NOPC" and "NOPP" both start with "NOP", so
    // for them the arrows are disabled and the priority hint is hidden.
    const bool ordenavel = !tipo.startsWith(QLatin1String("NOP"));
    btSubir->setEnabled(ordenavel);
    btDescer->setEnabled(ordenavel);
    Label28->setVisible(ordenavel);
    Mostra_Painel(*this);
    lbDisp->setFocus(Qt::OtherFocusReason);
}

// Moves the current available row to the end of the chosen list, giving it the lowest priority
// until it is moved up.
void PainelCodigosCFOP::Incluir()
{
    QListWidgetItem* item = lbDisp->currentItem();
    if (!item) {
        ExibeMsg(QStringLiteral("Selecione um CST para ADICIONAR."), lbOp->text(), MsgInformacao);
        return;
    }
    // "NOPP" holds a single default nature: with one row already chosen, a second is refused, and
    // the user must remove the first to change it.
    if (m_tipo == QLatin1String("NOPP") && lbSel->count() > 0) {
        ExibeMsg(kNaturezaPadrao, lbOp->text(), MsgInformacao);
        return;
    }
    // takeItem releases the item without deleting it and addItem gives it to the other list, so
    // each row lives in exactly one of them.
    lbSel->addItem(lbDisp->takeItem(lbDisp->row(item)));
}

void PainelCodigosCFOP::Remover()
{
    QListWidgetItem* item = lbSel->currentItem();
    if (!item) {
        ExibeMsg(QStringLiteral("Selecione um CST para REMOVER."), lbOp->text(), MsgInformacao);
        return;
    }
    lbDisp->addItem(lbSel->takeItem(lbSel->row(item)));
}

// Moves the chosen row by passo places, -1 for up and 1 for down. No selection gives row -1 and is
// ignored, as is a step past either end.
void PainelCodigosCFOP::Mover(int passo)
{
    const int linha = lbSel->currentRow();
    const int destino = linha + passo;
    if (linha < 0 || destino < 0 || destino >= lbSel->count())
        return;
    // The row is taken out before the insertion, so destino counts in the shortened list. With A,
    // B, C and row 0 moving down, B, C remain and A goes in at 1, giving B, A, C.
    lbSel->insertItem(destino, lbSel->takeItem(linha));
    // Keeps the moved row current, so repeated clicks carry the same code further.
    lbSel->setCurrentRow(destino);
}

// Rebuilds the bar list from the chosen rows, top to bottom, and passes it to the callback.
void PainelCodigosCFOP::Confirmar()
{
    // Incluir already stops a second "NOPP" row, but the list given to abrir may itself have
    // brought several; the panel then stays open until one or none is left.
    if (m_tipo == QLatin1String("NOPP") && lbSel->count() > 1) {
        ExibeMsg(kNaturezaPadrao, lbOp->text(), MsgInformacao);
        return;
    }
    QStringList linhas;
    for (int i = 0; i < lbSel->count(); ++i)
        linhas << lbSel->item(i)->text();
    // The panel is hidden before the callback runs, so it no longer covers the form if the
    // callback shows something.
    hide();
    if (m_aoConfirmar)
        m_aoConfirmar(Lista_Codigos_Escolhidos(linhas));
}

void PainelCodigosCFOP::Cancelar()
{
    hide();
}

// Builds the checkable word list, the entry for new words and the marking buttons. Words are
// upper-cased and limited to 20 characters as they are typed.
PainelFiltrosCFOP::PainelFiltrosCFOP(QWidget* pai)
    : QFrame(pai)
{
    moldura(*this, "pnMaisFiltros");
    auto* coluna = new QVBoxLayout(this);
    Label29 = new QLabel(this);
    Label29->setObjectName(QStringLiteral("Label29"));
    Label29->setStyleSheet(QStringLiteral("font-weight: bold"));
    coluna->addWidget(Label29);
    listMaisFiltros = new QListWidget(this);
    listMaisFiltros->setObjectName(QStringLiteral("listMaisFiltros"));
    listMaisFiltros->setSortingEnabled(true);
    listMaisFiltros->setMinimumSize(300, 220);
    coluna->addWidget(listMaisFiltros);
    auto* entrada = new QHBoxLayout;
    auto* edit = new TEditRegras(this);
    edit->definirCaixa(CaixaEdit::Maiusculas);
    edit->setMaxLength(20);
    edIncMaisFiltros = edit;
    edIncMaisFiltros->setObjectName(QStringLiteral("edIncMaisFiltros"));
    auto* incluir = botao(this, QStringLiteral("Incluir"), "btnMaisFiltrosIncluir");
    connect(incluir, &QPushButton::clicked, this, &PainelFiltrosCFOP::Incluir);
    entrada->addWidget(edIncMaisFiltros);
    entrada->addWidget(incluir);
    coluna->addLayout(entrada);
    auto* marcas = new QHBoxLayout;
    auto* todos = botao(this, QStringLiteral("Marcar Todos"), "btnMaisFiltrosMarcarTodos");
    auto* nenhum = botao(this, QStringLiteral("Desmarcar Todos"), "btnMaisFiltrosDesmarcar");
    auto* excluir = botao(this, QStringLiteral("Excluir Definitivo"), "btnMaisFiltrosExcluirDefinitivo");
    connect(todos, &QPushButton::clicked, this, [this] { MarcarTodos(true); });
    connect(nenhum, &QPushButton::clicked, this, [this] { MarcarTodos(false); });
    connect(excluir, &QPushButton::clicked, this, &PainelFiltrosCFOP::ExcluirDefinitivo);
    for (QPushButton* b : { todos, nenhum, excluir })
        marcas->addWidget(b);
    coluna->addLayout(marcas);
    auto* botoes = new QHBoxLayout;
    auto* ok = botao(this, QStringLiteral("OK"), "btnOkMaisFiltros");
    auto* cancelar = botao(this, QStringLiteral("Cancelar"), "btnCancelarMaisFiltros");
    connect(ok, &QPushButton::clicked, this, &PainelFiltrosCFOP::Confirmar);
    connect(cancelar, &QPushButton::clicked, this, &PainelFiltrosCFOP::Cancelar);
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    coluna->addLayout(botoes);
}

// Lists the known filter words and ticks those present in lista, dropping unticked words added in
// an earlier opening unless Palavras_Filtro returns them.
void PainelFiltrosCFOP::abrir(
    const QString& codigo, const QString& lista, std::function<void(const QString&)> aoConfirmar)
{
    m_aoConfirmar = std::move(aoConfirmar);
    Label29->setText(codigo + QStringLiteral(" - Mais Filtros"));
    listMaisFiltros->clear();
    for (const QString& palavra : Palavras_Filtro()) {
        auto* item = new QListWidgetItem(palavra, listMaisFiltros);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The bars are part of the search, so a word matches only as a whole: "VENDA" is found in
        // "|VENDA|TROCA|" but not in "|REVENDA|". The list therefore needs a bar at both ends.
        item->setCheckState(
            lista.contains(QLatin1Char('|') + palavra + QLatin1Char('|')) ? Qt::Checked : Qt::Unchecked);
    }
    edIncMaisFiltros->clear();
    Mostra_Painel(*this);
    edIncMaisFiltros->setFocus(Qt::OtherFocusReason);
}

// Adds a typed word to the list on screen only. Blank text is ignored, and a word already listed
// is selected instead of being added twice.
void PainelFiltrosCFOP::Incluir()
{
    const QString palavra = edIncMaisFiltros->text().trimmed();
    if (palavra.isEmpty())
        return;
    const QList<QListWidgetItem*> existentes = listMaisFiltros->findItems(palavra, Qt::MatchExactly);
    if (!existentes.isEmpty()) {
        ExibeMsg(QStringLiteral(u"O filtro informado já existe."), QStringLiteral("Incluir Filtro"), MsgInformacao);
        listMaisFiltros->setCurrentItem(existentes.first());
        edIncMaisFiltros->clear();
        return;
    }
    auto* item = new QListWidgetItem(palavra, listMaisFiltros);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A new word starts unticked; it reaches the callback only if the user ticks it before OK.
    item->setCheckState(Qt::Unchecked);
    listMaisFiltros->setCurrentItem(item);
}

void PainelFiltrosCFOP::MarcarTodos(bool marcar)
{
    for (int i = 0; i < listMaisFiltros->count(); ++i)
        listMaisFiltros->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
}

// Deletes the current word from the registry, not merely from this list. The highlighted row
// counts here, not the ticked ones.
void PainelFiltrosCFOP::ExcluirDefinitivo()
{
    QListWidgetItem* item = listMaisFiltros->currentItem();
    if (!item) {
        ExibeMsg(
            QStringLiteral("Selecione o filtro que deseja EXCLUIR DEFINITIVAMENTE."), kTituloFiltro, MsgInformacao);
        return;
    }
    const QString palavra = item->text();
    // The authorisation is requested only after the user answers yes, and both must succeed before
    // anything is deleted.
    if (ExibeMsg(QStringLiteral(u"Atenção! Deseja prosseguir?||Essa operação irá EXCLUIR o Filtro \"") + palavra
                + QStringLiteral(u"\" de todos os outros CFOPs que o possuem.||Essa operação é IRREVERSÍVEL."),
            QStringLiteral("Excluir Filtro Definitivamente"), MsgPergunta)
            != RespSim
        || !Pede_Autorizacao_Tecnica(QStringLiteral(u"PERMITIR EXCLUSÃO DEFINITIVA DE FILTRO")))
        return;
    try {
        Exclui_Filtro_Definitivo(palavra);
    } catch (const std::exception& erro) {
        ExibeMsg(QStringLiteral("Ocorreu um erro ao excluir o filtro:||") + textoDoErro(erro), kTituloFiltro, MsgErro);
        return;
    }
    // The row goes only after the deletion succeeded, so a failure leaves the word listed.
    // takeItem hands ownership to the caller, hence the delete.
    delete listMaisFiltros->takeItem(listMaisFiltros->row(item));
    ExibeMsg(QStringLiteral(u"Filtro excluído com sucesso."), kTituloFiltro, MsgInformacao);
}

// Passes on the ticked words in the list's sorted order; with none ticked, the callback still runs
// with what Lista_Filtros makes of an empty list.
void PainelFiltrosCFOP::Confirmar()
{
    QStringList marcadas;
    for (int i = 0; i < listMaisFiltros->count(); ++i)
        if (listMaisFiltros->item(i)->checkState() == Qt::Checked)
            marcadas << listMaisFiltros->item(i)->text();
    hide();
    if (m_aoConfirmar)
        m_aoConfirmar(Lista_Filtros(marcadas));
}

void PainelFiltrosCFOP::Cancelar()
{
    hide();
}

} // namespace pellurix
