/*
 * Lists the payables of one branch, or of all, that fall due between two dates, and lets the user
 * search, sort, mark and settle them. m_linhas holds the rows in grid order, so a grid row number
 * is also an index into that list, and the grid has to be redrawn through mostrar() after the list
 * is reloaded or sorted. A filter run replaces the list and drops the marks; a sort keeps them,
 * because a mark is looked up by the payable's key. Buttons and shortcut keys lead to the same
 * methods, and the caller reads the chosen row through escolhida().
 */
#include "finance/receivables_payables/forms/TF_Cons_DupPagar.h"

#include "finance/receivables_payables/forms/TF_DupPagarBaixa.h"
#include "finance/receivables_payables/forms/TF_DupPagarBaixarMarcadas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace pellurix {

namespace {

// The two captions of BotMarcar; linhaAtualMudou() picks one by whether the current row is marked.
const QString kMarcar = QStringLiteral("        Marcar         F8");
const QString kDesmarcar = QStringLiteral("     Desmarcar      F8");

QString textoValorConsDupPagar(const Decimal& v)
{
    return formatarComMascara(v, QStringLiteral(",##0.00"));
}

// An invalid date gives an empty cell; 5 March 2024 gives 05/03/24.
QString textoData(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

QPushButton* botao(const QString& texto, QWidget* pai, QHBoxLayout* linha, const std::function<void()>& acao)
{
    auto* b = new QPushButton(texto, pai);
    // The parent is the connection's context object, so the action, which captures the window,
    // cannot run once the window is gone.
    QObject::connect(b, &QPushButton::clicked, pai, acao);
    linha->addWidget(b);
    return b;
}

} // namespace

TF_Cons_DupPagar::TF_Cons_DupPagar(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Cons_DupPagar"), QStringLiteral("CONSULTA"), pai)
{
    setWindowTitle(QStringLiteral("Consultar duplicatas a pagar (F_Cons_DupPagar)"));
    // The default filter only fills the controls; the first query reads its values back from them
    // in BtnFiltrarClick().
    const FiltroDuplicatasPagar padrao = Filtro_Padrao_Duplicatas_Pagar();

    auto* filtros = new QGroupBox(this);
    MaskEditDataInicial = new QDateEdit(padrao.de, filtros);
    MaskEditDataFinal = new QDateEdit(padrao.ate, filtros);
    for (QDateEdit* d : { MaskEditDataInicial, MaskEditDataFinal }) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    C_Filial_Filtro = new QComboBox(filtros);
    C_Filial_Filtro->setObjectName(QStringLiteral("C_Filial_Filtro"));
    Preenche_Combo_Filiais(padrao.filial, C_Filial_Filtro, true);
    auto* filtrar = new QPushButton(QStringLiteral("Filtra F7"), filtros);
    connect(filtrar, &QPushButton::clicked, this, &TF_Cons_DupPagar::BtnFiltrarClick);
    auto* gradeFiltro = new QGridLayout(filtros);
    auto* rotuloDatas = new QLabel(QStringLiteral("&Digite a data Inicial e Final"), filtros);
    rotuloDatas->setBuddy(MaskEditDataInicial);
    auto* rotuloFilial = new QLabel(QStringLiteral("Fi&lial"), filtros);
    rotuloFilial->setBuddy(C_Filial_Filtro);
    gradeFiltro->addWidget(rotuloDatas, 0, 0, 1, 2);
    gradeFiltro->addWidget(new QLabel(QStringLiteral("de vencimento para pesquisar"), filtros), 1, 0, 1, 2);
    gradeFiltro->addWidget(MaskEditDataInicial, 2, 0);
    gradeFiltro->addWidget(MaskEditDataFinal, 2, 1);
    gradeFiltro->addWidget(rotuloFilial, 1, 2);
    gradeFiltro->addWidget(C_Filial_Filtro, 2, 2);
    gradeFiltro->addWidget(filtrar, 2, 3);

    auto* busca = new QGroupBox(QStringLiteral("Consultar"), this);
    auto* linhaBusca = new QHBoxLayout(busca);
    const QStringList opcoes { QStringLiteral("F3 - Nr. duplicata"), QStringLiteral("F4 - Nr. NF / Ped."),
        QStringLiteral("F5 - Histórico"), QStringLiteral("F6 - Fornecedor") };
    // The position of a caption is cast to CampoBuscaPagar, so this order has to match the enum's
    // and that of the keys F3 to F6 in teclasProprias().
    for (int i = 0; i < opcoes.size(); ++i) {
        auto* r = new QRadioButton(opcoes[i], busca);
        connect(r, &QRadioButton::clicked, this, [this, i] { EscolheCampo(static_cast<CampoBuscaPagar>(i)); });
        C_Opcao << r;
        linhaBusca->addWidget(r);
    }
    // setChecked() does not emit clicked, so no sort runs here, before the grid exists.
    C_Opcao.first()->setChecked(true);
    Edit_Consultar_Grid = new QLineEdit(busca);
    Edit_Consultar_Grid->setObjectName(QStringLiteral("Edit_Consultar_Grid"));
    linhaBusca->addWidget(Edit_Consultar_Grid, 1);
    // textEdited reports the user's typing and not setText(), so writing the upper-case text back
    // does not run this handler again. When the search finds nothing, the current row stays where
    // it is.
    connect(Edit_Consultar_Grid, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo != texto)
            Edit_Consultar_Grid->setText(maiusculo);
        const int i = Busca_Duplicata_Pagar(m_linhas, campoBusca(), maiusculo);
        if (i >= 0)
            irParaLinha(i);
    });

    DBGridConsultar = new QTableWidget(this);
    DBGridConsultar->setObjectName(QStringLiteral("DBGridConsultar"));
    // The columns follow the order of the texts built in mostrarLinha(), which also addresses some
    // of them by number.
    DBGridConsultar->setColumnCount(15);
    DBGridConsultar->setHorizontalHeaderLabels({ QStringLiteral("Sel."), QStringLiteral("Tipo doc."),
        QStringLiteral("Nr Documento"), QStringLiteral("Valor"), QStringLiteral("Status"), QStringLiteral("Histórico"),
        QStringLiteral("Emissão"), QStringLiteral("Vencimento"), QStringLiteral("Pagamento"),
        QStringLiteral("Valor pago"), QStringLiteral("Fornecedor"), QStringLiteral("Nr pedido / NF"),
        QStringLiteral("Plano de contas"), QStringLiteral("Banco (Portador)"), QStringLiteral("Nome filial") });
    DBGridConsultar->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridConsultar->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridConsultar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridConsultar->verticalHeader()->hide();
    DBGridConsultar->setStyleSheet(QStringLiteral("QTableWidget::item:selected { background: #8888FF; }"));
    DBGridConsultar->horizontalHeader()->setStretchLastSection(true);
    // atual() checks the row against m_linhas, so this handler copes with a signal that arrives
    // while the list is empty or being replaced.
    connect(DBGridConsultar, &QTableWidget::currentCellChanged, this, [this] { linhaAtualMudou(); });
    connect(DBGridConsultar, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });

    L_Detalhe = new QLabel(this);
    L_Detalhe->setObjectName(QStringLiteral("L_Detalhe"));
    L_Detalhe->setWordWrap(true);
    Painel_Total_Marcado = Rotulo_Nomeado(QStringLiteral("Painel_Total_Marcado"), QStringLiteral("0,00"), this);
    Painel_Total_Marcado->setStyleSheet(QStringLiteral("font-weight: bold"));
    auto* total = new QGroupBox(QStringLiteral(" Total marcado "), this);
    (new QHBoxLayout(total))->addWidget(Painel_Total_Marcado);
    auto* detalhe = new QHBoxLayout;
    detalhe->addWidget(L_Detalhe, 1);
    detalhe->addWidget(total);

    auto* rodape = new QHBoxLayout;
    botao(QStringLiteral("OK Enter"), this, rodape, [this] { accept(); });
    botao(QStringLiteral("Cancelar ESC"), this, rodape, [this] { reject(); });
    botao(QStringLiteral("&Formas Pgto"), this, rodape, [this] { BtnFormasPgClick(); });
    botao(QStringLiteral("Bx Duplic. F11"), this, rodape, [this] { BaixarDuplicPagarCons(); });
    // This button is kept in a member because its caption changes with the current row.
    BotMarcar = botao(kMarcar, this, rodape, [this] { BotMarcarClick(); });
    BotMarcar->setObjectName(QStringLiteral("BotMarcar"));
    auto* marcados = botao(QStringLiteral("Bx Marcados"), this, rodape, [this] { BtnBaixar_MarcadosClick(); });
    marcados->setToolTip(QStringLiteral("Baixar os Mrcados - F9"));
    rodape->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filtros);
    layout->addWidget(busca);
    layout->addWidget(DBGridConsultar, 1);
    layout->addLayout(detalhe);
    layout->addLayout(rodape);
    resize(1280, 600);
    // The first query has to come last: it reads the dates and the branch and writes to the grid,
    // the detail label, the total and BotMarcar.
    BtnFiltrarClick();
}

CampoBuscaPagar TF_Cons_DupPagar::campoBusca() const
{
    for (int i = 0; i < C_Opcao.size(); ++i) {
        if (C_Opcao[i]->isChecked())
            return static_cast<CampoBuscaPagar>(i);
    }
    return CampoBuscaPagar::Numero;
}

// Loads the list again from the filter controls, with no marks and the last row current.
void TF_Cons_DupPagar::BtnFiltrarClick()
{
    // A start date after the end date stops here with the old list and marks untouched; two equal
    // dates pass and select a single day.
    if (MaskEditDataInicial->date() > MaskEditDataFinal->date()) {
        MaskEditDataInicial->setFocus();
        return;
    }
    // Item 0 leaves the text empty, which toInt() turns into 0, the value for no particular
    // branch. A caption that begins with "012" gives 12.
    const QString filial = C_Filial_Filtro->currentIndex() > 0 ? C_Filial_Filtro->currentText().left(3) : QString();
    m_linhas = Consulta_Duplicatas_Pagar({ MaskEditDataInicial->date(), MaskEditDataFinal->date(), filial.toInt() });
    // The marks go before the redraw, since mostrarLinha() reads them for the "X" and mostrar()
    // for the total.
    m_marcas.limpar();
    mostrar();
    // An empty list gives -1 here; irParaLinha() then selects nothing but still clears the
    // details.
    irParaLinha(static_cast<int>(m_linhas.size()) - 1);
    Edit_Consultar_Grid->setFocus();
}

void TF_Cons_DupPagar::mostrar()
{
    // The rows must exist before they are filled, because QTableWidget ignores an item set outside
    // its row count.
    DBGridConsultar->setRowCount(static_cast<int>(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i)
        mostrarLinha(i);
    DBGridConsultar->resizeColumnsToContents();
    Painel_Total_Marcado->setText(textoValorConsDupPagar(m_marcas.total()));
}

// Redraws one row from m_linhas. setItem() hands the new item to the table, which deletes the one
// it replaces, so the method can be repeated for the same row.
void TF_Cons_DupPagar::mostrarLinha(int i)
{
    const LinhaDuplicataPagar& l = m_linhas[i];
    // A payable without a paid value gets an empty cell, which keeps it apart from one with a paid
    // value of zero.
    const QStringList textos { m_marcas.marcada(l.chave) ? QStringLiteral("X") : QString(), l.tipoDoc, l.numero,
        textoValorConsDupPagar(l.valor), l.status, l.historico, textoData(l.emissao), textoData(l.vencimento),
        textoData(l.pagamento), l.valorPago ? textoValorConsDupPagar(*l.valorPago) : QString(), l.nomeFornecedor, l.nrNfPedido,
        QString::number(l.contaPlano), l.banco, l.nomeFilial };
    const QColor cor = l.situacao == QLatin1String("Q") ? QColor(0, 128, 0) : QColor(Qt::black);
    for (int c = 0; c < textos.size(); ++c) {
        auto* item = new QTableWidgetItem(textos[c]);
        item->setForeground(c == 0 ? QColor(Qt::red) : cor);
        // Columns 3 and 9 are the value and the paid value, aligned right so that their decimals
        // line up.
        if (c == 3 || c == 9)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DBGridConsultar->setItem(i, c, item);
    }
}

// The pointer leads into m_linhas, so it must not be kept across a sort or a new filter run. It is
// null when the grid has no current row or the row lies outside the list.
const LinhaDuplicataPagar* TF_Cons_DupPagar::atual() const
{
    const int i = DBGridConsultar->currentRow();
    return i >= 0 && i < m_linhas.size() ? &m_linhas[i] : nullptr;
}

// Returns a copy, which stays valid for the caller after the list changes or the window closes.
std::optional<LinhaDuplicataPagar> TF_Cons_DupPagar::escolhida() const
{
    const LinhaDuplicataPagar* l = atual();
    return l ? std::optional<LinhaDuplicataPagar>(*l) : std::nullopt;
}

void TF_Cons_DupPagar::irParaLinha(int linha)
{
    if (linha >= 0 && linha < m_linhas.size())
        DBGridConsultar->setCurrentCell(linha, 2);
    // Called directly because currentCellChanged stays silent when the cell was already current.
    // After a sort or a reload the same row number can hold another payable, and the details would
    // still describe the old one.
    linhaAtualMudou();
}

void TF_Cons_DupPagar::linhaAtualMudou()
{
    const LinhaDuplicataPagar* l = atual();
    if (!l) {
        L_Detalhe->clear();
        BotMarcar->setText(kMarcar);
        return;
    }
    // A missing paid value is written as zero here, unlike in the grid, where its cell stays
    // empty.
    L_Detalhe->setText(QStringLiteral("Fornecedor: ") + l->nomeFornecedor + QStringLiteral("   Plano de Contas: ")
        + l->nomeConta + QStringLiteral("   Centro de custos: ") + l->nomeCentroCusto
        + QStringLiteral("\nHistórico detalhado: ") + l->historicoDetalhado + QStringLiteral("\nAcréscimos (+) ")
        + textoValorConsDupPagar(l->acrescimos) + QStringLiteral("   Descontos (-) ") + textoValorConsDupPagar(l->descontos)
        + QStringLiteral("   Valor Pago (=) ") + textoValorConsDupPagar(l->valorPago.value_or(Decimal())));
    BotMarcar->setText(m_marcas.marcada(l->chave) ? kDesmarcar : kMarcar);
}

// Sorts the list by the chosen field and moves to the row that matches the text already typed.
void TF_Cons_DupPagar::EscolheCampo(CampoBuscaPagar campo)
{
    // Needed when the call comes from a key, since then no radio button was clicked.
    C_Opcao[static_cast<int>(campo)]->setChecked(true);
    if (m_linhas.isEmpty())
        return;
    // The sort changes which payable each index stands for, so the whole grid is redrawn before a
    // row is selected.
    Ordena_Duplicatas_Pagar(m_linhas, campo);
    mostrar();
    // A failed search returns a negative index, which max() raises to 0, so the first row becomes
    // current.
    irParaLinha(std::max(0, Busca_Duplicata_Pagar(m_linhas, campo, Edit_Consultar_Grid->text())));
    Edit_Consultar_Grid->setFocus();
}

void TF_Cons_DupPagar::BotMarcarClick()
{
    const int i = DBGridConsultar->currentRow();
    if (i < 0 || i >= m_linhas.size())
        return;
    // When alternar() returns false the row and the total keep what they show.
    if (m_marcas.alternar(m_linhas[i])) {
        mostrarLinha(i);
        Painel_Total_Marcado->setText(textoValorConsDupPagar(m_marcas.total()));
    }
    linhaAtualMudou();
}

// Settles the current payable and updates its row in place, so the list is not queried again and
// keeps its order and position.
void TF_Cons_DupPagar::BaixarDuplicPagarCons()
{
    const int i = DBGridConsultar->currentRow();
    // The row is tested before the access right, so nothing is asked about access when no payable
    // is selected.
    if (i >= 0 && i < m_linhas.size() && Verifica_Acesso(QStringLiteral("DPP_BX"), true)) {
        const qint64 chave = m_linhas[i].chave;
        // The situation is read from the database because the payable may have been settled since
        // the list was loaded. It is trimmed so that padding cannot hide the "Q".
        const QString situacao
            = Consulta_Valor_SQL(QStringLiteral("SELECT SITUACAO FROM DUP_PAG WHERE CHAVE_DUP_PAG = ?"), { chave })
                  .toString()
                  .trimmed();
        if (situacao == QLatin1String("Q")) {
            ExibeMsg(QStringLiteral("A duplicata já foi baixada. Impossível baixa novamente."),
                QStringLiteral("ERRO BAIXA CONTA A PAGAR"), MsgErro);
        } else if (const std::optional<TDadosBaixaCtaPagar> dados = BaixarDuplicataPagar(chave)) {
            // Reached only when the settlement returned its data; an empty result leaves the row
            // as it was.
            LinhaDuplicataPagar& l = m_linhas[i];
            l.situacao = QStringLiteral("Q");
            l.status = QStringLiteral("Quitada");
            l.pagamento = dados->dataPagamento;
            l.valorPago = dados->totalPago;
            l.acrescimos = dados->acrescimos;
            l.descontos = dados->descontos;
            mostrarLinha(i);
            // The current cell has not moved, so the grid sends no signal and the details must be
            // refreshed here.
            linhaAtualMudou();
        }
    }
    Edit_Consultar_Grid->setFocus();
}

bool TF_Cons_DupPagar::Abre_Baixa_Marcadas(const Decimal& totalMarcado)
{
    // The keys are collected against the loaded list; with none marked, the method reports an
    // error and returns false without opening the dialog.
    const QList<qint64> chaves = m_marcas.chaves(m_linhas);
    if (chaves.isEmpty()) {
        ExibeMsg(QStringLiteral("Erro ! Primeiro você deve marcar pelo menos um documento!"),
            QStringLiteral("ERRO MARCAR DOC."), MsgErro);
        return false;
    }
    // The dialog lives on the stack and runs modally, so it is destroyed when this method returns.
    TF_DupPagarBaixarMarcadas dialogo(chaves, totalMarcado, this);
    return dialogo.exec() == QDialog::Accepted;
}

void TF_Cons_DupPagar::BtnBaixar_MarcadosClick()
{
    // An accepted settlement reloads the list, which also drops the marks; a cancelled one leaves
    // both alone.
    if (Abre_Baixa_Marcadas(m_marcas.total()))
        BtnFiltrarClick();
    Edit_Consultar_Grid->setFocus();
}

void TF_Cons_DupPagar::BtnFormasPgClick()
{
    if (const LinhaDuplicataPagar* l = atual())
        Exibe_Formas_Pagamento_DupPag(l->chave);
    Edit_Consultar_Grid->setFocus();
}

// Returns true for a key handled here and false for one left to normal handling.
bool TF_Cons_DupPagar::teclasProprias(QKeyEvent* evento)
{
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter accepts from any control; plain Enter does so only from the search box with
        // rows in the list.
        if (ctrl || (Edit_Consultar_Grid->hasFocus() && !m_linhas.isEmpty())) {
            accept();
            return true;
        }
        return false;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
        // Qt numbers the function keys consecutively, so F3 to F6 give 0 to 3: F5 gives 2, the
        // history.
        EscolheCampo(static_cast<CampoBuscaPagar>(evento->key() - Qt::Key_F3));
        return true;
    case Qt::Key_F7:
        BtnFiltrarClick();
        return true;
    case Qt::Key_F8:
        BotMarcarClick();
        return true;
    case Qt::Key_F9:
        BtnBaixar_MarcadosClick();
        return true;
    case Qt::Key_F11:
        BaixarDuplicPagarCons();
        return true;
    case Qt::Key_F:
        // Without Ctrl the key is a plain letter and must remain available for typing.
        if (ctrl) {
            Abre_Consulta_Produtos();
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Focus stays in the search box while the list moves. The test for rows also keeps the
        // upper bound of clamp() below from falling under 0.
        if (Edit_Consultar_Grid->hasFocus() && !m_linhas.isEmpty()) {
            const int passo = evento->key() == Qt::Key_Up ? -1
                : evento->key() == Qt::Key_Down           ? 1
                : evento->key() == Qt::Key_PageUp         ? -10
                                                          : 10;
            // With 25 rows, Page Down from row 20 asks for 30 and stops at 24; Page Up from row 3
            // asks for -7 and stops at 0.
            irParaLinha(std::clamp(DBGridConsultar->currentRow() + passo, 0, static_cast<int>(m_linhas.size()) - 1));
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace pellurix
