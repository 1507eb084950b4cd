/*
 * Lists receivables by situation, invoicing, period, customer and branch, and starts from them the
 * settlements, the undoing of a settlement and the issue of bank slips. A new list enters through
 * mostrar(), which replaces m_linhas, drops the marks and redraws the grid, whose row numbers are
 * indexes into m_linhas. Marks are looked up by the receivable's ordem and therefore survive a
 * sort. Settlements are followed by a new filter run, while an undone one is corrected in its row
 * without a query. Callers that open the window by name read the current row through campo(), and
 * the function at the end registers it for that use.
 */
#include "finance/receivables_payables/forms/TF_Cons_DupReceb.h"

#include "finance/receivables_payables/boletos/forms/EmissaoBoletosMarcados.h"
#include "finance/receivables_payables/CancelaBaixaDuplicata.h"
#include "finance/receivables_payables/ContasVencidasCliente.h"
#include "finance/receivables_payables/forms/BaixasDuplicatas.h"
#include "finance/receivables_payables/forms/TF_DupReceb.h"
#include "finance/receivables_payables/forms/TF_DupRecebDisplayVencidas.h"
#include "finance/receivables_payables/retorno/forms/BaixaViaRetorno.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/Controles.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// The prefix of the field names that campo() answers; what follows it is the column name.
const QString kPrefixo = QStringLiteral("TabDup_RecCons");
// These captions also carry state: MarcarTodos() compares the button's text with kDesmarcarTodos
// to decide whether to mark or unmark.
const QString kMarcarTodos = QStringLiteral("Marcar Todos");
const QString kDesmarcarTodos = QStringLiteral("Desmarcar Todos");

// An invalid date becomes an empty text, so its cell stays blank.
QString textoDataConsDupReceb(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QPushButton* botaoConsDupReceb(const QString& texto, QWidget* pai, QHBoxLayout* linha, const std::function<void()>& acao)
{
    auto* b = new QPushButton(texto, pai);
    // With the parent as context object, the connection ends with the window that the action
    // captures.
    QObject::connect(b, &QPushButton::clicked, pai, acao);
    linha->addWidget(b);
    return b;
}

} // namespace

TF_Cons_DupReceb::TF_Cons_DupReceb(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Cons_DupReceb"), QStringLiteral("CONSULTA"), pai)
{
    setWindowTitle(QStringLiteral("Consultar duplicatas a receber (F_Cons_DupReceb)"));
    const FiltroDuplicatasReceber padrao = Filtro_Padrao_Duplicatas_Receber();

    auto* filtros = new QGroupBox(QStringLiteral(" Selecione os Filtros e clique no botão Filtrar "), this);
    ComboSTATUS = new QComboBox(filtros);
    // filtro() uses the position of these items as an index into its status table, so both orders
    // have to stay the same.
    ComboSTATUS->addItems(
        { QStringLiteral("Todas Duplicatas"), QStringLiteral("Quitadas"), QStringLiteral("Em Aberto") });
    ComboSTATUS->setCurrentIndex(2);
    CB_Faturados = new QComboBox(filtros);
    // The order matches the letters T, S and N in filtro().
    CB_Faturados->addItems({ QStringLiteral("Todos"), QStringLiteral("Sim"), QStringLiteral("Não") });
    MaskEditDataInicial = new QDateEdit(padrao.de, filtros);
    MaskEditDataFinal = new QDateEdit(padrao.ate, filtros);
    for (QDateEdit* d : { MaskEditDataInicial, MaskEditDataFinal }) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    auto* periodo = new QLabel(QStringLiteral("vencimento dos documentos"), filtros);
    // Only the caption changes with the situation: for settled receivables the same two dates are
    // presented as payment dates. filtro() passes the dates on in the same fields either way.
    connect(ComboSTATUS, &QComboBox::currentIndexChanged, periodo, [periodo](int i) {
        periodo->setText(
            i == 1 ? QStringLiteral("pagamento dos documentos") : QStringLiteral("vencimento dos documentos"));
    });
    C_CodigoCliente = new QLineEdit(filtros);
    C_CodigoCliente->setMaxLength(6);
    // The field takes at most six digits, 0 to 999999, so toInt() cannot overflow on it.
    C_CodigoCliente->setValidator(new QIntValidator(0, 999999, C_CodigoCliente));
    C_CodigoCliente->setFixedWidth(70);
    connect(C_CodigoCliente, &QLineEdit::editingFinished, this, &TF_Cons_DupReceb::C_CodigoClienteExit);
    auto* f3 = new QPushButton(QStringLiteral("F3"), filtros);
    f3->setFixedWidth(40);
    connect(f3, &QPushButton::clicked, this, &TF_Cons_DupReceb::EscolherCliente);
    L_NomeCliente = new QLabel(filtros);
    L_NomeCliente->setMinimumWidth(220);
    RB_TodosClientes = new QRadioButton(QStringLiteral("&Todos Clientes"), filtros);
    RB_TodosClientes->setAutoExclusive(false);
    RB_TodosClientes->setChecked(true);
    // With exclusivity off, clicking the button while it is checked would uncheck it, so the
    // handler checks it again. setChecked() does not emit clicked, and the handler therefore does
    // not call itself.
    connect(RB_TodosClientes, &QRadioButton::clicked, this, [this] {
        C_CodigoCliente->clear();
        L_NomeCliente->clear();
        RB_TodosClientes->setChecked(true);
    });
    cbFilial = new QComboBox(filtros);
    Preenche_Combo_Filiais(padrao.filial, cbFilial, true);
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar F7"), filtros);
    connect(filtrar, &QPushButton::clicked, this, &TF_Cons_DupReceb::BtnFiltrarClick);

    auto* grade = new QGridLayout(filtros);
    grade->addWidget(new QLabel(QStringLiteral("Situação"), filtros), 0, 0);
    grade->addWidget(ComboSTATUS, 1, 0);
    grade->addWidget(new QLabel(QStringLiteral("Faturado"), filtros), 0, 1);
    grade->addWidget(CB_Faturados, 1, 1);
    grade->addWidget(periodo, 0, 2, 1, 2);
    grade->addWidget(MaskEditDataInicial, 1, 2);
    grade->addWidget(MaskEditDataFinal, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Cliente"), filtros), 0, 4);
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(C_CodigoCliente);
    cliente->addWidget(f3);
    cliente->addWidget(L_NomeCliente);
    cliente->addWidget(RB_TodosClientes);
    grade->addLayout(cliente, 1, 4);
    grade->addWidget(new QLabel(QStringLiteral("Filial"), filtros), 0, 5);
    grade->addWidget(cbFilial, 1, 5);
    grade->addWidget(filtrar, 1, 6);
    grade->setColumnStretch(4, 1);

    RG_EscolheCampo = new QComboBox(this);
    // The item positions are the values of CampoBuscaDuplicata that campoBusca() casts to, and the
    // keys F4, F5 and F6 refer to them by number.
    RG_EscolheCampo->addItems({ QStringLiteral("Nr. Documento (F4)"), QStringLiteral("Nome do Cliente (F5)"),
        QStringLiteral("Histórico"), QStringLiteral("Nosso Número (F6)"), QStringLiteral("Nr NF") });
    // activated comes from the user's choice and not from setCurrentIndex(), so EscolheCampo() can
    // set the item itself without being called again.
    connect(RG_EscolheCampo, &QComboBox::activated, this, &TF_Cons_DupReceb::EscolheCampo);
    Edit_Consultar_Grid = new QLineEdit(this);
    // Moves to the match as the user types. setText() does not emit textEdited, so the upper-case
    // correction does not start a second search, and a search without a match leaves the row
    // alone.
    connect(Edit_Consultar_Grid, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo != texto)
            Edit_Consultar_Grid->setText(maiusculo);
        const int i = Busca_Linha_Duplicata(m_linhas, campoBusca(), maiusculo);
        if (i >= 0)
            Grid->setCurrentCell(i, 1);
    });
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Consultar por"), this));
    busca->addWidget(RG_EscolheCampo);
    busca->addWidget(Edit_Consultar_Grid, 1);

    Grid = new QTableWidget(this);
    // The columns, the widths below and the texts in mostrarLinha() share one order; a new column
    // has to be added to all three, and the column numbers tested there checked again.
    Grid->setColumnCount(14);
    Grid->setHorizontalHeaderLabels({ QStringLiteral("Sel."), QStringLiteral("Nr Doc."), QStringLiteral("Nosso Número"),
        QStringLiteral("Parc."), QStringLiteral("Nome Cliente"), QStringLiteral("Vencim."), QStringLiteral("Pgto"),
        QStringLiteral("Valor"), QStringLiteral("ST"), QStringLiteral("Vr Recebido"), QStringLiteral("Acréscimos"),
        QStringLiteral("Descontos"), QStringLiteral("Forma de Pagamento"), QStringLiteral("Nota Fiscal / Ped.") });
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    const int larguras[] = { 34, 105, 100, 50, 190, 80, 80, 85, 28, 85, 80, 80, 140, 120 };
    // Never narrower than the caption, whatever the font.
    for (int c = 0; c < Grid->columnCount(); ++c)
        Grid->setColumnWidth(c, std::max(larguras[c], Grid->horizontalHeader()->sectionSizeHint(c)));
    Grid->horizontalHeader()->setStretchLastSection(true);
    // The grid's own signal refreshes the details, so mouse, keys and search need no call of their
    // own when they move to another row.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] { linhaAtualMudou(); });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });

    L_Detalhe = new QLabel(this);
    vTotalMarcado = new QLabel(QStringLiteral("0,00"), this);
    vTotalMarcado->setObjectName(QStringLiteral("vTotalMarcado"));
    vTotalMarcado->setStyleSheet(QStringLiteral("font-weight: bold"));
    auto* total = new QGroupBox(QStringLiteral("Total Marcado"), this);
    (new QHBoxLayout(total))->addWidget(vTotalMarcado);
    auto* detalhe = new QHBoxLayout;
    detalhe->addWidget(L_Detalhe, 1);
    detalhe->addWidget(total);

    auto* rodape = new QHBoxLayout;
    botaoConsDupReceb(QStringLiteral("OK Enter"), this, rodape, [this] { accept(); });
    botaoConsDupReceb(QStringLiteral("Cancelar ESC"), this, rodape, [this] { reject(); });
    botaoConsDupReceb(QStringLiteral("Bx Duplic."), this, rodape, [this] { Button_BaixarDuplicClick(); });
    BtnMarcar = botaoConsDupReceb(QStringLiteral("Marcar F8"), this, rodape, [this] { Marcar(); });
    BtnMarcarTodos = botaoConsDupReceb(kMarcarTodos, this, rodape, [this] { MarcarTodos(); });
    botaoConsDupReceb(QStringLiteral("Cancel. Baixa"), this, rodape, [this] { CancelarBaixaClick(); });
    botaoConsDupReceb(QStringLiteral("Bx Marcados"), this, rodape, [this] { botBxSelecaoClick(); });
    // A true result reloads the list, which also drops the marks; otherwise the selection stays
    // for another attempt.
    botaoConsDupReceb(QStringLiteral("Imp Boleto"), this, rodape, [this] {
        if (EmitirBoletasMarcadas(m_marcas.ordens(m_linhas)))
            BtnFiltrarClick();
    });
    botaoConsDupReceb(QStringLiteral("Bx Cod Barra"), this, rodape, [this] { BxCodBarraClick(); });
    rodape->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filtros);
    layout->addLayout(busca);
    layout->addWidget(Grid, 1);
    layout->addLayout(detalhe);
    layout->addLayout(rodape);
    resize(1340, 600);
    // The first list is queried with the default filter itself and not with filtro(). The call
    // stands after the widgets are built because mostrar() writes to the grid, the total, the
    // detail label and BtnMarcar.
    mostrar(Consulta_Duplicatas_Receber(padrao));
    Edit_Consultar_Grid->setFocus();
}

// Turns the state of the controls into a filter for the query; it changes nothing in the window.
FiltroDuplicatasReceber TF_Cons_DupReceb::filtro() const
{
    using Status = FiltroDuplicatasReceber::Status;
    FiltroDuplicatasReceber f;
    // Indexed by the position in ComboSTATUS: item 2, "Em Aberto", gives EmAberto.
    static const Status status[] = { Status::Todas, Status::Quitadas, Status::EmAberto };
    f.status = status[ComboSTATUS->currentIndex()];
    static const char faturado[] = { 'T', 'S', 'N' };
    f.faturado = QLatin1Char(faturado[CB_Faturados->currentIndex()]);
    f.de = MaskEditDataInicial->date();
    f.ate = MaskEditDataFinal->date();
    // An empty code becomes 0, the value that stands for all customers.
    f.cliente = C_CodigoCliente->text().trimmed().toInt();
    // "Todas Filiais" is item 0; the others begin with the branch's three digits.
    f.filial = cbFilial->currentIndex() > 0 ? cbFilial->currentText().left(3).toInt() : 0;
    // The typed text narrows the query only when the search field is the history. For the other
    // fields it just positions the grid within the loaded list.
    if (campoBusca() == CampoBuscaDuplicata::Historico)
        f.historico = Edit_Consultar_Grid->text();
    return f;
}

void TF_Cons_DupReceb::BtnFiltrarClick()
{
    // Equal dates are accepted. A refused period returns before the query, so the list and the
    // marks stay as they were.
    if (MaskEditDataFinal->date() < MaskEditDataInicial->date()) {
        ExibeMsg(QStringLiteral("A data final deve ser maior ou igual à data inicial."), QStringLiteral("ERRO DATA"),
            MsgErro);
        MaskEditDataFinal->setFocus();
        return;
    }
    mostrar(Consulta_Duplicatas_Receber(filtro()));
    // mostrar() has dropped the marks, so the caption must go back as well; otherwise the next
    // click would unmark instead of marking.
    BtnMarcarTodos->setText(kMarcarTodos);
    Edit_Consultar_Grid->setFocus();
}

CampoBuscaDuplicata TF_Cons_DupReceb::campoBusca() const
{
    return static_cast<CampoBuscaDuplicata>(RG_EscolheCampo->currentIndex());
}

// Sorts the loaded list by the chosen field and keeps the same receivable current, whatever row it
// moves to.
void TF_Cons_DupReceb::EscolheCampo(int opcao)
{
    RG_EscolheCampo->setCurrentIndex(opcao);
    // The number is copied before the sort because the pointer from atual() leads into the list
    // being reordered. It is 0 when no row is current.
    const qint64 ordem = atual() ? atual()->ordem : 0;
    Ordena_Duplicatas(m_linhas, campoBusca());
    mostrarLinhas();
    // Finds the remembered receivable in its new place; for example, it may go from row 4 to row
    // 11. If its row number is unchanged, the details already describe it and no signal is needed.
    for (int i = 0; i < m_linhas.size(); ++i) {
        if (m_linhas[i].ordem == ordem)
            Grid->setCurrentCell(i, 1);
    }
    Edit_Consultar_Grid->setFocus();
}

// Puts a new list in the window. The marks are cleared before the rows are drawn, because each row
// asks m_marcas for its "X".
void TF_Cons_DupReceb::mostrar(const QList<LinhaDuplicataReceber>& linhas)
{
    m_linhas = linhas;
    m_marcas.limpa();
    mostrarTotal();
    mostrarLinhas();
    if (!m_linhas.isEmpty())
        Grid->setCurrentCell(static_cast<int>(m_linhas.size()) - 1, 1);
    // Called directly because the grid sends no signal when the same cell stays current, although
    // another receivable may now be in it. With an empty list it clears the details.
    linhaAtualMudou();
}

// Redraws the rows without touching the marks, so it serves after a sort and after marking all.
void TF_Cons_DupReceb::mostrarLinhas()
{
    Grid->setRowCount(static_cast<int>(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i)
        mostrarLinha(i);
}

void TF_Cons_DupReceb::mostrarLinha(int i)
{
    const LinhaDuplicataReceber& l = m_linhas[i];
    const QString marca = m_marcas.marcado(l.ordem) ? QStringLiteral("X") : QString();
    // The received amount appears here without its sign; the detail label below the grid shows it
    // as stored.
    const QStringList textos { marca, l.numero, l.nossoNumero, l.parcela, l.nomeCliente, textoDataConsDupReceb(l.vencimento),
        textoDataConsDupReceb(l.pagamento), Formata_Valor_Duas_Casas(l.valor), l.situacao,
        Formata_Valor_Duas_Casas(l.valorRecebido.abs()), Formata_Valor_Duas_Casas(l.acrescimos),
        Formata_Valor_Duas_Casas(l.descontos), l.nomeForma, l.nfOuPedido };
    // Settled in green; open and due today or before in fuchsia.
    const QColor cor = l.quitada()           ? QColor(0x00, 0x80, 0x00)
        : l.vencimento <= plataforma::hoje() ? QColor(0xFF, 0x00, 0xFF)
                                             : QColor(Qt::black);
    for (int c = 0; c < textos.size(); ++c) {
        auto* item = new QTableWidgetItem(textos[c]);
        item->setForeground(c == 0 ? QColor(Qt::red) : cor);
        // Columns 7 and 9 to 11 hold amounts and are aligned right; column 8 between them is the
        // situation.
        if (c == 7 || (c >= 9 && c <= 11))
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (c == 0) {
            QFont negrito = item->font();
            negrito.setBold(true);
            item->setFont(negrito);
            item->setTextAlignment(Qt::AlignCenter);
        }
        // The table owns the item and deletes the one it replaces, so drawing a row again does not
        // leak.
        Grid->setItem(i, c, item);
    }
}

// The result leads into m_linhas and is void after a sort or reload; copy what is needed before
// either. It is null without a current row.
const LinhaDuplicataReceber* TF_Cons_DupReceb::atual() const
{
    const int i = Grid->currentRow();
    return i >= 0 && i < m_linhas.size() ? &m_linhas[i] : nullptr;
}

void TF_Cons_DupReceb::linhaAtualMudou()
{
    const LinhaDuplicataReceber* l = atual();
    BtnMarcar->setText(l && m_marcas.marcado(l->ordem) ? QStringLiteral("Desmarcar F8") : QStringLiteral("Marcar F8"));
    if (!l) {
        L_Detalhe->clear();
        return;
    }
    // The arguments go into one arg() call, so a "%1" inside a history text is not taken for a
    // placeholder. A receivable that is not settled shows "NÃO PAGO" in place of its payment form.
    L_Detalhe->setText(
        QStringLiteral("Nosso número: %1   Histórico: %2   Recebido: %3   Parcela: %4   Forma: %5   F11 - Ped./NF: %6")
            .arg(l->nossoNumero, l->historico, Formata_Valor_Duas_Casas(l->valorRecebido), l->parcela,
                l->quitada() ? l->nomeForma : QStringLiteral("NÃO PAGO"), l->vinculoDoc));
}

void TF_Cons_DupReceb::mostrarTotal()
{
    vTotalMarcado->setText(Formata_Valor_Duas_Casas(m_marcas.total()));
}

void TF_Cons_DupReceb::Marcar()
{
    const LinhaDuplicataReceber* l = atual();
    if (!l) {
        ExibeMsg(QStringLiteral("Deve ser selecionado um documento a receber, antes de ser marcado."),
            QStringLiteral("ERRO MARCAR DOC."), MsgErro);
        return;
    }
    // If alterna() returns false the mark did not change, and neither the row nor the total is
    // redrawn.
    if (m_marcas.alterna(*l)) {
        mostrarLinha(Grid->currentRow());
        mostrarTotal();
        // The current cell is the same as before, so the button's caption has to be refreshed by
        // hand.
        linhaAtualMudou();
    }
}

// Switches between marking all and none by the button's caption. Marking single rows with Marcar()
// does not change that caption, so a partly marked list is first marked in full.
void TF_Cons_DupReceb::MarcarTodos()
{
    if (BtnMarcarTodos->text() == kDesmarcarTodos) {
        m_marcas.limpa();
        BtnMarcarTodos->setText(kMarcarTodos);
    } else if (m_marcas.marcaTodas(m_linhas)) {
        BtnMarcarTodos->setText(kDesmarcarTodos);
    } else {
        // marcaTodas() returned false, so the caption and the grid stay as they are.
        return;
    }
    mostrarLinhas();
    mostrarTotal();
    linhaAtualMudou();
}

// Opens the settlement of the current receivable with its value as formatted text.
void TF_Cons_DupReceb::Button_BaixarDuplicClick()
{
    const LinhaDuplicataReceber* l = atual();
    if (!l)
        return;
    // The settlement reads the receivable again and refuses one settled meanwhile.
    BaixarDuplicataReceb(l->ordem, Formata_Valor_Duas_Casas(l->valor));
    // Reloads whatever the outcome of the settlement, so the marks are dropped even when it was
    // abandoned. The pointer l must not be used after this line.
    BtnFiltrarClick();
}

void TF_Cons_DupReceb::CancelarBaixaClick()
{
    const int i = Grid->currentRow();
    if (i < 0 || i >= m_linhas.size())
        return;
    LinhaDuplicataReceber& l = m_linhas[i];
    // A false result means that nothing was undone, and the row keeps its settled look.
    if (!BaixarDocumento(l.quitada() ? QStringLiteral("Quitada") : QStringLiteral("Aberta"),
            l.pagamento.toString(QStringLiteral("dd/MM/yyyy")), l.numero))
        return;
    // The row shown open, as the cancellation left it (the marks stay).
    l.situacao = QStringLiteral("A");
    l.pagamento = QDate();
    l.valorRecebido = Decimal();
    // The row is repainted from the changed entry, which also replaces the green of a settled
    // receivable. The details need their own call, as the current cell has not moved.
    mostrarLinha(i);
    linhaAtualMudou();
}

void TF_Cons_DupReceb::BxCodBarraClick()
{
    // The same run as the receivables form's "Baixar via retorno"; the list shows what it settled.
    if (Baixa_Via_Retorno_Banco() > 0)
        BtnFiltrarClick();
}

void TF_Cons_DupReceb::botBxSelecaoClick()
{
    // Without a confirmed settlement the list and its marks stay, so the user can go on from the
    // same selection.
    if (!BaixarDuplRecebSel(m_marcas.ordens(m_linhas)))
        return;
    BtnFiltrarClick();
}

// Brings the customer's name and the "all customers" button in line with the code; code 0 means
// all customers, checks the button and empties the name.
void TF_Cons_DupReceb::C_CodigoClienteExit()
{
    const int codigo = C_CodigoCliente->text().trimmed().toInt();
    RB_TodosClientes->setChecked(codigo == 0);
    // A blank NOME falls back to NOME_FANTASIA: TRIM makes "  " empty, NULLIF turns the empty text
    // into null, and COALESCE then takes the second column.
    L_NomeCliente->setText(codigo == 0 ? QString()
                                       : Consulta_Valor_SQL(QStringLiteral("SELECT COALESCE(NULLIF(TRIM(NOME), ''), "
                                                                           "NOME_FANTASIA) FROM CLIENTES WHERE "
                                                                           "CODIGO_CLIENTE = ?"),
                                           { codigo })
                                             .toString()
                                             .trimmed());
}

void TF_Cons_DupReceb::EscolherCliente()
{
    const QString campo = QStringLiteral("TabClientesConsCODIGO_CLIENTE");
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_Clientes"), {}, { campo } });
    // Leaving the look-up without a choice keeps the customer already in the filter.
    if (r.resultado != ResultadoOK)
        return;
    C_CodigoCliente->setText(QString::number(r.campos.value(campo).toLongLong()));
    // setText() does not emit editingFinished, so the name and the button are updated by a direct
    // call.
    C_CodigoClienteExit();
}

// Answers a caller's request for a field of the current row, under a name made of the prefix and
// the column: "TabDup_RecConsVALOR" gives "VALOR" and returns the value. Without a current row, or
// for a name not listed here, the result is an invalid QVariant.
QVariant TF_Cons_DupReceb::campo(const QString& nome) const
{
    const LinhaDuplicataReceber* l = atual();
    if (!l || !nome.startsWith(kPrefixo))
        return {};
    const QString coluna = nome.mid(kPrefixo.size());
    if (coluna == QLatin1String("ORDEM"))
        return l->ordem;
    if (coluna == QLatin1String("NUMERO_DUPLIC"))
        return l->numero;
    if (coluna == QLatin1String("CODIGO_CLIENTE"))
        return l->cliente;
    // The amount is handed out as text, so the caller has to convert it before calculating.
    if (coluna == QLatin1String("VALOR"))
        return l->valor.toString();
    if (coluna == QLatin1String("SITUACAO"))
        return l->situacao;
    return {};
}

bool TF_Cons_DupReceb::teclasProprias(QKeyEvent* evento)
{
    const bool ctrl = evento->modifiers().testFlag(Qt::ControlModifier);
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Plain Enter accepts from the grid or the search box; in the other controls it is left to
        // them, and Ctrl+Enter accepts from anywhere.
        if (!ctrl && !Grid->hasFocus() && !Edit_Consultar_Grid->hasFocus())
            return false;
        accept();
        return true;
    case Qt::Key_F3:
        if (ctrl)
            RB_TodosClientes->click();
        else
            EscolherCliente();
        return true;
    case Qt::Key_F4:
        // The numbers passed for F4, F5 and F6 are positions in RG_EscolheCampo: 0, 1 and 3. Items
        // 2 and 4 have no key here.
        EscolheCampo(0);
        return true;
    case Qt::Key_F5:
        EscolheCampo(1);
        return true;
    case Qt::Key_F6:
        EscolheCampo(3);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The search box moves through the list.
        if (!Edit_Consultar_Grid->hasFocus())
            return false;
        // The key is passed on to the grid while focus stays in the search box, so the user can
        // move and go on typing.
        QApplication::sendEvent(Grid, evento);
        return true;
    case Qt::Key_F7:
        BtnFiltrarClick();
        return true;
    case Qt::Key_F8:
        Marcar();
        return true;
    case Qt::Key_F9:
        botBxSelecaoClick();
        return true;
    case Qt::Key_F11:
        Button_BaixarDuplicClick();
        return true;
    default:
        return false;
    }
}

// Registers this window as a look-up under its class name, with a function that creates a new
// instance for each opening.
void registrarConsultaDuplicatasReceber(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrarFormularioConsulta(
        QStringLiteral("TF_Cons_DupReceb"), [] { return std::make_unique<TF_Cons_DupReceb>(); });
    // The menu's "Receber" opens the receivables register; the sales screens' overdue check shows its display.
    registrarCadastroDuplicatasReceber(registrar);
    // Passes the function itself, so the overdue display can be called without its callers knowing
    // the class.
    registrarExibicaoVencidas(&TF_DupRecebDisplayVencidas::exibir);
}

} // namespace pellurix
