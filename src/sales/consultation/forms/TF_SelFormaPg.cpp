/*
 * Shows a sale's payment rows in a table and turns keys and cell edits into calls on m_troca,
 * which holds the rows and decides what is accepted. After a change the whole table is refilled
 * from it, so a table row number is also an index into m_troca.planos(). While the table is
 * refilled, m_preenchendo keeps the cells being written from being taken for user edits. abrir()
 * has to succeed before the dialog is run, and the opener reads the choice back once the dialog is
 * accepted.
 */
#include "sales/consultation/forms/TF_SelFormaPg.h"

#include "sales/orders/fechamento/EditorPlanos.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// The order is shared with the header labels and with the list of texts in mostrarLinhas(); a
// column moved in one has to move in all three.
enum Coluna { Codigo, Nome, Vencimento, Valor, Desabilitado };
const QString kMascara = QStringLiteral(",##0.00");

QLabel* painel(QGridLayout* grade, int linha, const QString& titulo, QWidget* pai)
{
    grade->addWidget(new QLabel(titulo, pai), linha, 0);
    auto* valor = new QLabel(pai);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valor->setFrameShape(QFrame::Panel);
    valor->setFrameShadow(QFrame::Sunken);
    valor->setMinimumWidth(120);
    grade->addWidget(valor, linha, 1);
    return valor;
}

} // namespace

TF_SelFormaPg::TF_SelFormaPg(QWidget* pai)
    : FormularioBase(QStringLiteral("F_SelFormaPg"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Alterar forma de pagamento (F_SelFormaPg)"));
    auto* layout = new QVBoxLayout(this);

    DBGridFormasPagto = new QTableWidget(0, 5, this);
    DBGridFormasPagto->setObjectName(QStringLiteral("DBGridFormasPagto"));
    DBGridFormasPagto->setHorizontalHeaderLabels({ QStringLiteral("Codigo"), QStringLiteral("Nome"),
        QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("Desabilitado") });
    DBGridFormasPagto->horizontalHeader()->setSectionResizeMode(Nome, QHeaderView::Stretch);
    DBGridFormasPagto->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGridFormasPagto->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    DBGridFormasPagto->setMinimumSize(560, 200);
    layout->addWidget(DBGridFormasPagto);
    // cellChanged is emitted for changes made by the program as well as by the user, which is why
    // celulaEditada() checks m_preenchendo first.
    connect(DBGridFormasPagto, &QTableWidget::cellChanged, this, &TF_SelFormaPg::celulaEditada);

    auto* rede = new QHBoxLayout;
    rede->addWidget(new QLabel(QStringLiteral("F6 - Administradora"), this));
    C_AdmTEF = new QComboBox(this);
    C_AdmTEF->setObjectName(QStringLiteral("C_AdmTEF"));
    C_AdmTEF->addItems({ QStringLiteral("Redecard, Visanet, American Express"),
        QStringLiteral("TecBan -> Banco 24 hs / Cheque Eletrônico ?"), QStringLiteral("HiperCard") });
    rede->addWidget(C_AdmTEF, 1);
    layout->addLayout(rede);

    auto* grade = new QGridLayout;
    P_VrTotalJaImpresso = painel(grade, 0, QStringLiteral("   Valor total já impresso: "), this);
    P_VrTotalSerImpresso = painel(grade, 1, QStringLiteral("   Valor a ser impresso: "), this);
    P_TotalLiquidoVenda = painel(grade, 2, QStringLiteral("   Total líquido da venda: "), this);
    P_VrTotalDosPlanos = painel(grade, 3, QStringLiteral("   Total plano informado: "), this);
    layout->addLayout(grade);

    auto* teclas = new QHBoxLayout;
    for (const QString& t : { QStringLiteral("F5 - Incluir plano"), QStringLiteral("F9 - Excluir plano") })
        teclas->addWidget(new QLabel(t, this));
    // The last two captions also act on a click.
    const auto acao = [this, teclas](const QString& legenda, auto&& clique) {
        // The caption is written as a link so that QLabel emits linkActivated on a click; the
        // target "#" leads nowhere.
        auto* rotulo = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(legenda), this);
        connect(rotulo, &QLabel::linkActivated, this, clique);
        teclas->addWidget(rotulo);
    };
    acao(QStringLiteral("F12 - Confirma"), [this] { confirmar(); });
    acao(QStringLiteral("Esc - Cancelar"), [this] {
        if (TrocaFormasPagamento::confirmarCancelamento())
            reject();
    });
    layout->addLayout(teclas);
}

// Nothing in the window is touched when the load fails, so the caller can drop the dialog without
// running it.
bool TF_SelFormaPg::abrir(int chaveVenda, int primeiroPlanoNaoImpresso, int tipoGerenciador)
{
    if (!m_troca.carregar(chaveVenda, primeiroPlanoNaoImpresso))
        return false;
    mostrarLinhas();
    // The kind is the index of the entry in the list. One outside 0 to 2, such as -1 or 5, selects
    // entry 0.
    C_AdmTEF->setCurrentIndex(tipoGerenciador >= 0 && tipoGerenciador <= 2 ? tipoGerenciador : 0);
    DBGridFormasPagto->setFocus();
    if (DBGridFormasPagto->rowCount() > 0)
        DBGridFormasPagto->setCurrentCell(0, Codigo);
    return true;
}

int TF_SelFormaPg::tipoGerenciadorEscolhido() const
{
    return C_AdmTEF->currentIndex();
}

void TF_SelFormaPg::mostrarLinhas()
{
    // Without the flag, the first setItem() below would enter celulaEditada(), which calls this
    // method again in the middle of the fill.
    m_preenchendo = true;
    const auto& planos = m_troca.planos();
    DBGridFormasPagto->setRowCount(static_cast<int>(planos.size()));
    for (int i = 0; i < static_cast<int>(planos.size()); ++i) {
        const PlanoSelecionado& p = planos[static_cast<size_t>(i)];
        // A row without a plan code or a valid due date shows an empty cell there. The empty code
        // is also the state in which Enter opens the look-up.
        const QStringList textos { p.codigo > 0 ? QString::number(p.codigo) : QString(), p.nome,
            p.vencimento.isValid() ? p.vencimento.toString(QStringLiteral("dd/MM/yy")) : QString(),
            formatarComMascara(p.valor, kMascara), p.desabilitado ? QStringLiteral("S") : QStringLiteral("N") };
        for (int c = 0; c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos.at(c));
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            // Nome and Desabilitado are not editable in any row, and a disabled row has no
            // editable cell. Whether a due date can be changed is asked of m_troca row by row.
            const bool editavel
                = !p.desabilitado && (c == Codigo || c == Valor || (c == Vencimento && m_troca.vencimentoEditavel(i)));
            if (editavel)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (p.desabilitado)
                item->setBackground(Qt::lightGray);
            if (c == Valor)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // does not pile up items.
            DBGridFormasPagto->setItem(i, c, item);
        }
    }
    m_preenchendo = false;
    mostrarTotais();
}

void TF_SelFormaPg::mostrarTotais()
{
    const TotaisTrocaFormas t = m_troca.totais();
    P_VrTotalJaImpresso->setText(formatarComMascara(t.jaImpresso, kMascara));
    P_VrTotalSerImpresso->setText(formatarComMascara(t.aSerImpresso, kMascara));
    P_TotalLiquidoVenda->setText(formatarComMascara(t.totalLiquido, kMascara));
    P_VrTotalDosPlanos->setText(formatarComMascara(t.totalPlanos, kMascara));
}

// The typed text goes to the look-up, with "0" standing for a blank one. A result of 0 or less
// leaves the row as it was. The table is not redrawn here; both callers do that afterwards.
void TF_SelFormaPg::escolherPlano(int linha, const QString& digitado)
{
    const int codigo = Consulta_Plano_Pagamento(digitado.trimmed().isEmpty() ? QStringLiteral("0") : digitado);
    if (codigo > 0)
        m_troca.definirPlano(linha, codigo);
}

void TF_SelFormaPg::celulaEditada(int linha, int coluna)
{
    if (m_preenchendo)
        return;
    const QString texto = DBGridFormasPagto->item(linha, coluna)->text();
    switch (coluna) {
    case Codigo:
        escolherPlano(linha, texto);
        break;
    case Vencimento:
        // QDate reads a two-digit year as 19xx, so 100 years are added: 31/12/25 is read as 1925
        // and becomes 2025. Text that is not a date gives an invalid date, which addYears() leaves
        // invalid, and that is what definirVencimento() receives.
        m_troca.definirVencimento(linha, QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yy")).addYears(100));
        break;
    case Valor:
        // Text that does not parse as a number is not passed on, and the refill below puts the
        // former value back in the cell.
        if (const std::optional<Decimal> valor = lerNumero(Limpa_Valor_Monetario(texto)))
            m_troca.definirValor(linha, *valor);
        break;
    default:
        break;
    }
    // The row shows what the rules kept (a refused value comes back as it was).
    const int atual = DBGridFormasPagto->currentColumn();
    mostrarLinhas();
    DBGridFormasPagto->setCurrentCell(linha, atual);
}

// Moves the cursor the way the rows are filled in: code, due date if editable, value, then the
// code of the next row. With two rows, Enter on the value of the first goes to the second, and on
// the value of the second it asks for a new row. The Desabilitado column has no next step.
void TF_SelFormaPg::avancar()
{
    const int linha = DBGridFormasPagto->currentRow();
    const int coluna = DBGridFormasPagto->currentColumn();
    if (linha < 0)
        return;
    if (coluna == Codigo || coluna == Nome) {
        DBGridFormasPagto->setCurrentCell(linha, m_troca.vencimentoEditavel(linha) ? Vencimento : Valor);
    } else if (coluna == Vencimento) {
        DBGridFormasPagto->setCurrentCell(linha, Valor);
    } else if (coluna == Valor) {
        if (linha + 1 >= DBGridFormasPagto->rowCount()) {
            incluirPlano();
            return;
        }
        DBGridFormasPagto->setCurrentCell(linha + 1, Codigo);
    }
}

void TF_SelFormaPg::incluirPlano()
{
    // The refill has to come before the cursor is moved, because the returned row has no line in
    // the table until then.
    const int linha = m_troca.Inclui_Plano();
    mostrarLinhas();
    DBGridFormasPagto->setFocus();
    DBGridFormasPagto->setCurrentCell(linha, Codigo);
}

void TF_SelFormaPg::excluirPlano()
{
    const int linha = DBGridFormasPagto->currentRow();
    // The table is refilled only when m_troca reports the deletion, but the focus goes back to it
    // in both cases.
    if (m_troca.Exclui_Plano(linha))
        mostrarLinhas();
    DBGridFormasPagto->setFocus();
}

void TF_SelFormaPg::confirmar()
{
    // Calling an empty std::function throws, so an opener that set none gets an empty network
    // name.
    const QString rede = nomeRedeDoGerenciador ? nomeRedeDoGerenciador(tipoGerenciadorEscolhido()) : QString();
    // The dialog closes only if m_troca accepts the confirmation. Otherwise it stays open with the
    // rows redrawn, ready to be corrected.
    if (m_troca.confirmar(rede)) {
        accept();
        return;
    }
    mostrarLinhas();
    DBGridFormasPagto->setFocus();
}

bool TF_SelFormaPg::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        // Escape asks the same question as the cancel caption; answering no keeps the window and
        // still consumes the key.
        if (TrocaFormasPagamento::confirmarCancelamento())
            reject();
        return true;
    case Qt::Key_F5:
        incluirPlano();
        return true;
    case Qt::Key_F6:
        C_AdmTEF->setFocus();
        return true;
    case Qt::Key_F9:
        excluirPlano();
        return true;
    case Qt::Key_F12:
        confirmar();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // While a cell is edited its editor has the focus: the key is the editor's.
        if (DBGridFormasPagto->hasFocus()) {
            // Enter in the plan code of an unlocked row with nothing typed opens the look-up.
            const int linha = DBGridFormasPagto->currentRow();
            // The row is checked for being at least 0 before it is used as an index, since the
            // table has no current row when it is empty.
            if (DBGridFormasPagto->currentColumn() == Codigo && linha >= 0
                && m_troca.planos()[static_cast<size_t>(linha)].codigo <= 0
                && !m_troca.planos()[static_cast<size_t>(linha)].desabilitado) {
                escolherPlano(linha, {});
                mostrarLinhas();
                DBGridFormasPagto->setCurrentCell(linha, Codigo);
                // Still no code means nothing was chosen in the look-up, so the cursor stays on
                // the cell. With a code, control falls through to avancar() and moves on.
                if (m_troca.planos()[static_cast<size_t>(linha)].codigo <= 0)
                    return true;
            }
            avancar();
            return true;
        }
        return false;
    default:
        return false;
    }
}

std::optional<EscolhaTrocaFormas> Altera_Forma_Pagamento_Venda(int chaveVenda, int primeiroPlanoNaoImpresso,
    int tipoGerenciador, std::function<QString(int)> nomeRedeDoGerenciador)
{
    TF_SelFormaPg dialogo(QApplication::activeWindow());
    // This has to be set before exec(), since confirmar() calls it while the dialog is open.
    dialogo.nomeRedeDoGerenciador = std::move(nomeRedeDoGerenciador);
    // When abrir() fails, exec() is not reached, so a sale that cannot be loaded shows no window
    // and gives the same empty result as a cancelled one.
    if (!dialogo.abrir(chaveVenda, primeiroPlanoNaoImpresso, tipoGerenciador) || dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return EscolhaTrocaFormas { dialogo.tipoGerenciadorEscolhido(), dialogo.troca().planosImpressos() };
}

} // namespace pellurix
