/*
 * Keeps a list of payment forms in step with a table, where table row i shows m_formas[i]. Edits
 * in a row's combo, its amount cell or the complement fields are written to the list at once, and
 * mostrarComplemento copies the current entry back into the complement fields, which the rows
 * share. m_carregando marks the program's own writes, so that the change handlers do not take them
 * for typing. Rows must therefore be added to and removed from the list and the table together, in
 * the same position.
 */
#include "finance/receivables_payables/forms/GradeFormasPagar.h"

#include "finance/cash/ConsultaChequesPre.h"
#include "finance/cash/forms/TF_Cons_CheqPre.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace pellurix {

namespace {

// A tamanho of 0 leaves QLineEdit's own length limit in place.
QLineEdit* edit(const char* nome, QWidget* pai, int tamanho = 0, bool somenteLeitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    e->setReadOnly(somenteLeitura);
    return e;
}

QString textoValor(const Decimal& v)
{
    return formatarComMascara(v, QStringLiteral(",##0.00"));
}

} // namespace

GradeFormasPagar::GradeFormasPagar(const QStringList& formas, bool contaCaixaPorLinha, QWidget* pai)
    : QWidget(pai)
    , m_opcoes(formas)
{
    DBGridPlanosPgGrid = new QTableWidget(0, 2, this);
    DBGridPlanosPgGrid->setObjectName(QStringLiteral("DBGridPlanosPgGrid"));
    DBGridPlanosPgGrid->setHorizontalHeaderLabels(
        { QStringLiteral("Forma de Pagamento"), QStringLiteral("Valor Pago") });
    DBGridPlanosPgGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridPlanosPgGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridPlanosPgGrid->verticalHeader()->hide();
    DBGridPlanosPgGrid->setColumnWidth(0, 260);
    DBGridPlanosPgGrid->horizontalHeader()->setStretchLastSection(true);
    connect(DBGridPlanosPgGrid, &QTableWidget::currentCellChanged, this, [this] { linhaMudou(); });
    // Normalises a typed amount: "1234,5" is stored as 1234.5 and shown again as "1.234,50", while
    // text that is no number becomes 0,00. Writing the cell emits itemChanged again, so
    // m_carregando is raised around setText to keep the handler from re-entering itself.
    connect(DBGridPlanosPgGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_carregando || item->column() != 1)
            return;
        const Decimal valor = lerNumero(Limpa_Valor_Monetario(item->text())).value_or(Decimal());
        m_formas[item->row()].valor = valor;
        m_carregando = true;
        item->setText(textoValor(valor));
        m_carregando = false;
        mostrarTotal();
    });
    BtnIncluirFormaPg = new QPushButton(QStringLiteral("&Incluir"), this);
    BtnIncluirFormaPg->setObjectName(QStringLiteral("BtnIncluirFormaPg"));
    connect(BtnIncluirFormaPg, &QPushButton::clicked, this, [this] { incluir(); });
    BtnExcluirFormaPg = new QPushButton(QStringLiteral("&Excluir"), this);
    BtnExcluirFormaPg->setObjectName(QStringLiteral("BtnExcluirFormaPg"));
    connect(BtnExcluirFormaPg, &QPushButton::clicked, this, &GradeFormasPagar::excluirAtual);
    L_TotalFormasDigitado = Rotulo_Nomeado(QStringLiteral("L_TotalFormasDigitado"), QStringLiteral("0,00"), this);
    LB_TotalFormasPgDig = Rotulo_Nomeado(QStringLiteral("LB_TotalFormasPgDig"), QString(), this);

    Panel_CompFormasPg = new QWidget(this);
    Panel_CompFormasPg->setObjectName(QStringLiteral("Panel_CompFormasPg"));
    Pcheque = new QGroupBox(QStringLiteral(" &Dados do lançamento bancário "), Panel_CompFormasPg);
    cbFilial = new QComboBox(Pcheque);
    cbFilial->setObjectName(QStringLiteral("cbFilial"));
    Preenche_Combo_Filiais(sessao().iCodigoFilial, cbFilial, false);
    C_Conta_Banc = new QComboBox(Pcheque);
    C_Conta_Banc->setObjectName(QStringLiteral("C_Conta_Banc"));
    QSqlQuery contas = Executa_Select(QStringLiteral("SELECT NUMERO_CONTA FROM CTA_BAN ORDER BY NUMERO_CONTA"));
    while (contas.next())
        C_Conta_Banc->addItem(contas.value(0).toString().trimmed());
    // Qt makes the first item added to an empty combo current; -1 undoes that, so no bank account
    // is proposed by default.
    C_Conta_Banc->setCurrentIndex(-1);
    C_NrDocBanc = edit("C_NrDocBanc", Pcheque, 12);
    Maiusculas_Ao_Digitar(C_NrDocBanc);
    C_Historico = edit("C_Historico", Pcheque, 60);
    Maiusculas_Ao_Digitar(C_Historico);
    auto* banco = new QFormLayout(Pcheque);
    banco->addRow(QStringLiteral("Filial"), cbFilial);
    banco->addRow(QStringLiteral("Debitar na Conta Bancária"), C_Conta_Banc);
    banco->addRow(QStringLiteral("Nr. Cheq. ou Doc. Bancário"), C_NrDocBanc);
    // Without the per-row cash account, C_Conta_Caixa and C_NomeConta stay null. Code that touches
    // them must test C_Conta_Caixa first, as the methods below do before they call
    // contaCaixaDigitada.
    if (contaCaixaPorLinha) {
        C_Conta_Caixa = edit("C_Conta_Caixa", Pcheque, 7);
        C_Conta_Caixa->setValidator(new QIntValidator(-9999999, 9999999, C_Conta_Caixa));
        C_NomeConta = edit("C_NomeConta", Pcheque, 0, true);
        auto* linhaConta = new QHBoxLayout;
        linhaConta->addWidget(C_Conta_Caixa);
        linhaConta->addWidget(C_NomeConta, 1);
        banco->addRow(QStringLiteral("Conta Caixa"), linhaConta);
        connect(C_Conta_Caixa, &QLineEdit::editingFinished, this, &GradeFormasPagar::contaCaixaDigitada);
        // textEdited fires for the user's typing only, not for setText, so code that fills this
        // field must call complementoEditado itself. The history below uses textChanged instead,
        // so the account name that contaCaixaDigitada puts there is stored too.
        connect(C_Conta_Caixa, &QLineEdit::textEdited, this, &GradeFormasPagar::complementoEditado);
    }
    banco->addRow(QStringLiteral("Histórico"), C_Historico);
    connect(C_Conta_Banc, &QComboBox::currentIndexChanged, this, &GradeFormasPagar::complementoEditado);
    for (QLineEdit* e : { C_NrDocBanc, C_Historico })
        connect(e, &QLineEdit::textChanged, this, &GradeFormasPagar::complementoEditado);

    GB_Favorecido = new QGroupBox(QStringLiteral(" &Cheque de cliente "), Panel_CompFormasPg);
    C_ChequePre = edit("C_ChequePre", GB_Favorecido, 0, true);
    C_NomeChequePre = edit("C_NomeChequePre", GB_Favorecido, 0, true);
    SB_ChequePre = new QPushButton(QStringLiteral("..."), GB_Favorecido);
    SB_ChequePre->setObjectName(QStringLiteral("SB_ChequePre"));
    connect(SB_ChequePre, &QPushButton::clicked, this, &GradeFormasPagar::escolherCheque);
    auto* cheque = new QHBoxLayout(GB_Favorecido);
    cheque->addWidget(new QLabel(QStringLiteral("Cheq Pré"), GB_Favorecido));
    cheque->addWidget(C_ChequePre);
    cheque->addWidget(SB_ChequePre);
    cheque->addWidget(C_NomeChequePre, 1);
    auto* complemento = new QVBoxLayout(Panel_CompFormasPg);
    complemento->setContentsMargins(0, 0, 0, 0);
    complemento->addWidget(Pcheque);
    complemento->addWidget(GB_Favorecido);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnIncluirFormaPg);
    botoes->addWidget(BtnExcluirFormaPg);
    botoes->addStretch();
    botoes->addWidget(new QLabel(QStringLiteral("Total formas Pgto:"), this));
    botoes->addWidget(L_TotalFormasDigitado);
    botoes->addWidget(LB_TotalFormasPgDig);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGridPlanosPgGrid, 1);
    layout->addLayout(botoes);
    layout->addWidget(Panel_CompFormasPg);
    // The grid starts without rows, so this hides the complement panel until a form needs it.
    mostrarComplemento();
}

// Checks against the list as well as the table, because the two differ in length for a moment
// while a row is being added or removed. A result other than -1 is a valid index into m_formas.
int GradeFormasPagar::atual() const
{
    const int linha = DBGridPlanosPgGrid->currentRow();
    return linha >= 0 && linha < m_formas.size() ? linha : -1;
}

QComboBox* GradeFormasPagar::comboDaLinha(int linha) const
{
    return qobject_cast<QComboBox*>(DBGridPlanosPgGrid->cellWidget(linha, 0));
}

// The list entry is appended before the table row, so the signals fired while the row is built or
// made current find their entry. m_carregando keeps the new amount cell from being handled as
// typing; the total is refreshed once, at the end.
void GradeFormasPagar::incluir(const QString& forma, const Decimal& valor)
{
    const int linha = DBGridPlanosPgGrid->rowCount();
    m_formas.append(FormaPagamentoPagar { forma, valor, 0, {}, {}, {}, 0 });
    m_carregando = true;
    DBGridPlanosPgGrid->insertRow(linha);
    auto* combo = new QComboBox(DBGridPlanosPgGrid);
    // The form is chosen from the list only; a new row starts without one.
    combo->addItem(QString());
    combo->addItems(m_opcoes);
    // findText gives -1 for a form outside the pick list, and max turns that into index 0, the
    // blank entry. The signal is connected only afterwards, so this first choice does not run the
    // handler.
    combo->setCurrentIndex(std::max(0, combo->findText(forma)));
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
        // The row is searched for on each change because a captured index would go stale: after
        // row 0 of three is deleted, the combo built for row 2 sits in row 1. Its row is then made
        // current, so that the complement shown belongs to the form just chosen.
        for (int i = 0; i < DBGridPlanosPgGrid->rowCount(); ++i) {
            if (comboDaLinha(i) == combo) {
                m_formas[i].forma = combo->currentText();
                DBGridPlanosPgGrid->setCurrentCell(i, 0);
            }
        }
        // Needed even after setCurrentCell, which signals nothing when that cell was already
        // current.
        mostrarComplemento();
    });
    DBGridPlanosPgGrid->setCellWidget(linha, 0, combo);
    DBGridPlanosPgGrid->setItem(linha, 1, new QTableWidgetItem(textoValor(valor)));
    DBGridPlanosPgGrid->item(linha, 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_carregando = false;
    DBGridPlanosPgGrid->setCurrentCell(linha, 0);
    combo->setFocus();
    mostrarTotal();
}

// Without a current row nothing is removed, and only the focus, complement and total are
// refreshed.
void GradeFormasPagar::excluirAtual()
{
    const int linha = atual();
    if (linha >= 0) {
        m_formas.removeAt(linha);
        DBGridPlanosPgGrid->removeRow(linha);
    }
    DBGridPlanosPgGrid->setFocus();
    // Removing a row can signal a row change while the table still counts the old row and the list
    // no longer does. Showing the complement again afterwards settles it on the entry that is
    // really current.
    mostrarComplemento();
    mostrarTotal();
}

QList<FormaPagamentoPagar> GradeFormasPagar::formas() const
{
    return m_formas;
}

// One branch serves the whole grid: it is read straight from the combo and is not kept per row,
// unlike the other bank fields.
QString GradeFormasPagar::filialBancaria() const
{
    return cbFilial->currentText();
}

Decimal GradeFormasPagar::total() const
{
    return Total_Formas_Pagar(m_formas);
}

// Works through the visible fields, so the row must become current first: the change handlers
// store what they read into the current entry. An account missing from the combo gives index -1
// and is stored as empty text.
void GradeFormasPagar::definirBancario(
    int linha, const QString& conta, const QString& documento, const QString& historico, int contaCaixa)
{
    DBGridPlanosPgGrid->setCurrentCell(linha, 0);
    C_Conta_Banc->setCurrentIndex(C_Conta_Banc->findText(conta));
    C_NrDocBanc->setText(documento);
    C_Historico->setText(historico);
    if (C_Conta_Caixa) {
        C_Conta_Caixa->setText(contaCaixa != 0 ? QString::number(contaCaixa) : QString());
        contaCaixaDigitada();
    }
    // Setting C_Conta_Caixa by code does not reach the list through its signal, so this last call
    // stores all the fields together.
    complementoEditado();
}

void GradeFormasPagar::definirCheque(int linha, qint64 chave)
{
    if (linha < 0 || linha >= m_formas.size())
        return;
    m_formas[linha].chequeCliente = chave;
    DBGridPlanosPgGrid->setCurrentCell(linha, 0);
    // The row may already have been current, in which case setCurrentCell signals nothing and the
    // cheque's number and issuer would not be refreshed.
    mostrarComplemento();
}

void GradeFormasPagar::linhaMudou()
{
    mostrarComplemento();
}

// Chooses which group the current form needs and loads its entry into the fields. A form that is
// neither a bank form nor a customer's cheque hides the whole panel, as does having no current
// row.
void GradeFormasPagar::mostrarComplemento()
{
    const int linha = atual();
    const QString forma = linha >= 0 ? m_formas[linha].forma : QString();
    const bool bancaria = Forma_Bancaria_Pagar(forma);
    const bool cheque = Forma_Cheque_Cliente_Pagar(forma);
    Panel_CompFormasPg->setVisible(bancaria || cheque);
    Pcheque->setVisible(bancaria);
    GB_Favorecido->setVisible(cheque);
    if (linha < 0)
        return;
    const FormaPagamentoPagar& f = m_formas[linha];
    // Without the flag, setting the account alone would run complementoEditado, which would store
    // the previous row's document and history, still in the fields, into this entry.
    m_carregando = true;
    C_Conta_Banc->setCurrentIndex(C_Conta_Banc->findText(f.contaBancaria.trimmed()));
    C_NrDocBanc->setText(f.documentoBancario);
    C_Historico->setText(f.historico);
    if (C_Conta_Caixa) {
        C_Conta_Caixa->setText(f.contaCaixa != 0 ? QString::number(f.contaCaixa) : QString());
        contaCaixaDigitada();
    }
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NUMERO_CHEQ, EMITENTE FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"), { f.chequeCliente });
    // Key 0 means that no cheque was chosen; the two cheque fields are then emptied, as they are
    // when the key finds no record.
    const bool achou = f.chequeCliente > 0 && q.next();
    C_ChequePre->setText(achou ? q.value(0).toString().trimmed() : QString());
    C_NomeChequePre->setText(achou ? q.value(1).toString().trimmed() : QString());
    m_carregando = false;
}

// Copies the complement fields into the current entry as a whole, whichever of them changed. It
// does nothing while the program is loading them or when there is no current row.
void GradeFormasPagar::complementoEditado()
{
    const int linha = atual();
    if (m_carregando || linha < 0)
        return;
    FormaPagamentoPagar& f = m_formas[linha];
    f.contaBancaria = C_Conta_Banc->currentText();
    f.documentoBancario = C_NrDocBanc->text();
    f.historico = C_Historico->text();
    // toInt gives 0 for empty or unreadable text, and 0 stands for no account: mostrarComplemento
    // shows it as a blank field.
    if (C_Conta_Caixa)
        f.contaCaixa = C_Conta_Caixa->text().trimmed().toInt();
}

void GradeFormasPagar::contaCaixaDigitada()
{
    const QString conta = C_Conta_Caixa->text().trimmed();
    C_NomeConta->setText(conta.isEmpty()
            ? QString()
            : MostraCampo_Txt(QStringLiteral("CONTAS"), QStringLiteral("CONTA"), conta, QStringLiteral("NOME")));
    // The account name is only a proposal for an empty history. Once filled, the history stays
    // when another account is typed. The cut to 60 matches the field's length limit.
    if (!C_NomeConta->text().isEmpty() && C_Historico->text().trimmed().isEmpty())
        C_Historico->setText(C_NomeConta->text().left(60));
}

// Cancelling the consultation, or accepting it without a choice, keeps the cheque already stored.
// The key alone goes into the entry; mostrarComplemento then reads the number and issuer from the
// database.
void GradeFormasPagar::escolherCheque()
{
    const int linha = atual();
    if (linha < 0)
        return;
    TF_Cons_CheqPre consulta(this);
    if (consulta.exec() == QDialog::Accepted) {
        if (const std::optional<LinhaChequePre> c = consulta.escolhido())
            m_formas[linha].chequeCliente = c->chave;
    }
    mostrarComplemento();
    C_ChequePre->setFocus();
}

// A row outside the list leaves the current row as it is. The complement is shown before the focus
// moves, because the target control may sit in a group that is still hidden. "VALOR" has no branch
// of its own below: it selects column 1 here and ends with the focus on the grid.
void GradeFormasPagar::focar(const FocoForma& foco)
{
    if (foco.linha >= 0 && foco.linha < m_formas.size())
        DBGridPlanosPgGrid->setCurrentCell(foco.linha, foco.controle == QLatin1String("VALOR") ? 1 : 0);
    mostrarComplemento();
    if (foco.controle == QLatin1String("CONTA_BANC"))
        C_Conta_Banc->setFocus();
    else if (foco.controle == QLatin1String("DOC_BANC"))
        C_NrDocBanc->setFocus();
    else if (foco.controle == QLatin1String("HISTORICO"))
        C_Historico->setFocus();
    else if (foco.controle == QLatin1String("CHEQUE"))
        SB_ChequePre->setFocus();
    else
        DBGridPlanosPgGrid->setFocus();
}

// The label is updated before totalMudou goes out, and the signal is sent on each call, even when
// the sum is unchanged.
void GradeFormasPagar::mostrarTotal()
{
    L_TotalFormasDigitado->setText(textoValor(total()));
    emit totalMudou();
}

void GradeFormasPagar::mostrarStatus(const QString& texto)
{
    LB_TotalFormasPgDig->setText(texto);
}

} // namespace pellurix
