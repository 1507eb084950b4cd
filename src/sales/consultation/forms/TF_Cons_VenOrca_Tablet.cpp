/*
 * Lists sales documents on a touch-sized dialog, lets the user find and mark some, and hands the
 * chosen row back to the opener. The constructor builds the controls, ajustar may switch the
 * source, and the first showEvent sets the defaults and runs the first filter. Both sources end in
 * aposFiltrar, which selects the last row and refreshes the details and payment rows, so m_modelo
 * and the grid's current row are the state the rest reads. Keys arrive by two routes: eventFilter
 * sees those typed in the search field first, and teclasProprias handles the form's shortcuts.
 * Closing by any button or key passes through done, which records the current key and closes the
 * marks.
 */
#include "sales/consultation/forms/TF_Cons_VenOrca_Tablet.h"

#include "platform/Relogio.h"
#include "sales/consultation/ConsultaRemotaVendas.h"
#include "sales/consultation/ConsultaTabletVendas.h"
#include "sales/consultation/forms/ControlesConsultaVendas.h"
#include "sales/consultation/forms/ModeloConsultaVendas.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/forms/Teclado.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/remoto/Remoto.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/SelecaoDocumento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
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

const QString kMascaraData = QStringLiteral("99/99/9999");

// Takes no focus, so a tap leaves the cursor in the search field and typing can go on.
// Auto-default is off because a QDialog would otherwise let Enter press one of these buttons,
// while Enter here belongs to the key handlers.
QPushButton* botaoGrande(const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setMinimumHeight(48);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    QFont f = b->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    b->setFont(f);
    return b;
}

// The mask has the same day, month and four-digit year layout that showEvent writes into these
// fields; change the two together.
QLineEdit* campoData(const QString& nome, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    Definir_Mascara(e, QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(130);
    return e;
}

// The firms whose tablets keep only Esc and F7 (and, for some, Enter between the filters): CNPJs in a
// setting, none by default.
bool cnpjNaLista(const char* chave)
{
    // The company number and the entries of the list both pass through Somente_Digitos before they
    // are compared, so an entry may be written with or without punctuation. Entries are separated
    // by semicolons and empty ones are dropped.
    const QString empresa
        = Somente_Digitos(Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Empresa-Cgc"), false));
    // Without a company number nothing can match. Otherwise an entry holding no digits would also
    // reduce to an empty text and compare as equal.
    if (empresa.isEmpty())
        return false;
    const QStringList lista = Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), false)
                                  .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return std::any_of(lista.begin(), lista.end(), [&](const QString& c) { return Somente_Digitos(c) == empresa; });
}

} // namespace

TF_Cons_VenOrca_Tablet::TF_Cons_VenOrca_Tablet(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Cons_VenOrca_Tablet"), QStringLiteral("CONSULTA"), pai)
    , m_marcas(escolhaDocumento().aChavesMarcadas)
{
    setWindowTitle(QStringLiteral("Consultar pedidos TABLET (F_Cons_VenOrca_Tablet)"));
    resize(1024, 700);
    // Has to be known before the controls that depend on the source are enabled or disabled
    // further down. ajustar can still replace it before the form is shown.
    m_remoto = remoto::sOrigemDados() == remoto::kOrigemRemota;
    auto* layout = new QVBoxLayout(this);

    auto* filtros = new QGridLayout;
    filtros->addWidget(
        new QLabel(QStringLiteral("Nome do cliente ou Nr Pedido/Orçamento a pesquisar :"), this), 0, 0, 1, 3);
    Edit_Consultar_Grid = new QLineEdit(this);
    Edit_Consultar_Grid->setObjectName(QStringLiteral("Edit_Consultar_Grid"));
    QFont grande = Edit_Consultar_Grid->font();
    grande.setPointSize(grande.pointSize() + 4);
    Edit_Consultar_Grid->setFont(grande);
    // textEdited fires for typing only, not for setText, so rewriting the text in capitals does
    // not call this handler again. For the same reason, code that sets the text itself must call
    // Edit_Consultar_GridChange to search.
    connect(Edit_Consultar_Grid, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            // setText moves the cursor to the end, so its place is kept and put back; otherwise a
            // letter typed in the middle of a name would throw the cursor to the end.
            const int cursor = Edit_Consultar_Grid->cursorPosition();
            Edit_Consultar_Grid->setText(t.toUpper());
            Edit_Consultar_Grid->setCursorPosition(cursor);
        }
        Edit_Consultar_GridChange();
    });
    // Lets eventFilter take the arrows, page keys and Enter before the line edit does.
    Edit_Consultar_Grid->installEventFilter(this);
    filtros->addWidget(Edit_Consultar_Grid, 1, 0, 1, 3);
    MaskEditDataInicial = campoData(QStringLiteral("MaskEditDataInicial"), this);
    MaskEditDataFinal = campoData(QStringLiteral("MaskEditDataFinal"), this);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período"), this));
    periodo->addWidget(MaskEditDataInicial);
    periodo->addWidget(new QLabel(QStringLiteral("a"), this));
    periodo->addWidget(MaskEditDataFinal);
    C_Filial_Filtro = new QComboBox(this);
    C_Filial_Filtro->setObjectName(QStringLiteral("C_Filial_Filtro"));
    periodo->addWidget(C_Filial_Filtro, 1);
    filtros->addLayout(periodo, 2, 0, 1, 3);
    C_Despachados = new QComboBox(this);
    C_Despachados->setObjectName(QStringLiteral("C_Despachados"));
    // The position of each item is cast straight to FiltroDespacho in Filtra_Pedidos_Locais, so
    // the items must stay in the order of that enumeration.
    C_Despachados->addItems({ QStringLiteral("Mostrar somente pedidos despachados"),
        QStringLiteral("Mostrar somente pedidos NÃO despachados"), QStringLiteral("Mostrar todos") });
    C_Despachados->setCurrentIndex(-1); // none chosen: every document
    // activated answers to the user's choice only, so setting the index in code does not run a
    // query.
    connect(C_Despachados, &QComboBox::activated, this, [this] { BtnFiltrarClick(); });
    CB_MostraTodasPED = new QCheckBox(QStringLiteral("Mostrar todos pedidos (independente de data)"), this);
    CB_MostraTodasPED->setObjectName(QStringLiteral("CB_MostraTodasPED"));
    C_MostrarApenasCupomFiscal = new QCheckBox(QStringLiteral("Mostrar apenas Cupom Fiscal"), this);
    C_MostrarApenasCupomFiscal->setObjectName(QStringLiteral("C_MostrarApenasCupomFiscal"));
    // toggled also fires when code changes the box, which is why the F3 and F6 shortcuts only
    // toggle and do not filter themselves.
    for (QCheckBox* c : { CB_MostraTodasPED, C_MostrarApenasCupomFiscal })
        connect(c, &QCheckBox::toggled, this, [this] { BtnFiltrarClick(); });
    filtros->addWidget(C_Despachados, 3, 0);
    filtros->addWidget(CB_MostraTodasPED, 3, 1);
    filtros->addWidget(C_MostrarApenasCupomFiscal, 3, 2);
    layout->addLayout(filtros);

    // The grid asks for the mark of a key through this callback, so the marks live only in
    // m_marcas and the model needs no copy; BotMarcarClick just has to tell it that the row
    // changed.
    const GradeConsultaVendas grade
        = criarGradeConsultaVendas(this, [this](int chave) { return m_marcas.marcada(chave); }, 40);
    m_modelo = grade.modelo;
    DBGridConsultar = grade.grade;
    DBGridConsultar->horizontalHeader()->setStretchLastSection(true);
    // The selection model belongs to the grid's current model, so this connection has to come
    // after the grid is built with its model and would be lost if another model were set.
    connect(
        DBGridConsultar->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { aoMoverLinha(); });
    // Gives the cursor back to the search field after a tap, so that typing and the arrow keys
    // handled in eventFilter keep working.
    connect(DBGridConsultar, &QAbstractItemView::clicked, this, [this] { Edit_Consultar_Grid->setFocus(); });
    connect(DBGridConsultar, &QAbstractItemView::doubleClicked, this, [this] { accept(); });
    layout->addWidget(DBGridConsultar, 3);

    auto* origem = new QHBoxLayout;
    LOrigVincDoc = new QLabel(QStringLiteral("Origem Doc."), this);
    C_OrigemDoc = new QLineEdit(this);
    C_OrigemDoc->setObjectName(QStringLiteral("C_OrigemDoc"));
    C_OrigemDoc->setReadOnly(true);
    C_Barra2BxGrid = new QLineEdit(this);
    C_Barra2BxGrid->setObjectName(QStringLiteral("C_Barra2BxGrid"));
    C_Barra2BxGrid->setReadOnly(true);
    LB_Nr_Cupom_Fiscal = new QLabel(QStringLiteral("_"), this);
    LB_Nr_Cupom_Fiscal->setObjectName(QStringLiteral("LB_Nr_Cupom_Fiscal"));
    vTotalMarcado = new QLabel(QStringLiteral("0,00"), this);
    vTotalMarcado->setObjectName(QStringLiteral("vTotalMarcado"));
    origem->addWidget(LOrigVincDoc);
    origem->addWidget(C_OrigemDoc, 2);
    origem->addWidget(C_Barra2BxGrid, 1);
    origem->addWidget(LB_Nr_Cupom_Fiscal, 1);
    origem->addWidget(new QLabel(QStringLiteral("Total marcado:"), this));
    origem->addWidget(vTotalMarcado);
    layout->addLayout(origem);
    // The remote list has no branch choice nor an origin to show.
    for (QWidget* w : std::initializer_list<QWidget*> { C_Filial_Filtro, LOrigVincDoc, C_OrigemDoc, C_Barra2BxGrid })
        w->setEnabled(!m_remoto);

    layout->addWidget(new QLabel(QStringLiteral("Forma(s) de Pagamento"), this));
    // The four columns must keep the order of the texts that Mostra_Planos_Pedido builds for a
    // row.
    DBGridPlano = new QTableWidget(0, 4, this);
    DBGridPlano->setObjectName(QStringLiteral("DBGridPlano"));
    DBGridPlano->setHorizontalHeaderLabels(
        { QStringLiteral("Plano"), QStringLiteral("Nome"), QStringLiteral("Vencimento"), QStringLiteral("Valor") });
    DBGridPlano->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridPlano->horizontalHeader()->setStretchLastSection(true);
    DBGridPlano->verticalHeader()->hide();
    connect(DBGridPlano, &QAbstractItemView::clicked, this, [this] { Edit_Consultar_Grid->setFocus(); });
    layout->addWidget(DBGridPlano, 1);

    auto* botoes = new QHBoxLayout;
    auto* filtrar = botaoGrande(QStringLiteral("Filtrar F7"), this);
    filtrar->setObjectName(QStringLiteral("BtnFiltrar"));
    connect(filtrar, &QPushButton::clicked, this, &TF_Cons_VenOrca_Tablet::BtnFiltrarClick);
    auto* formas = botaoGrande(QStringLiteral("Formas Pgto"), this);
    formas->setObjectName(QStringLiteral("Btn_MostrarFormasPgto"));
    connect(formas, &QPushButton::clicked, this, &TF_Cons_VenOrca_Tablet::Mostra_Planos_Pedido);
    auto* marcar = botaoGrande(QStringLiteral("Marcar F9"), this);
    marcar->setObjectName(QStringLiteral("BotMarcar"));
    connect(marcar, &QPushButton::clicked, this, &TF_Cons_VenOrca_Tablet::BotMarcarClick);
    auto* anterior = botaoGrande(QStringLiteral("<< Anterior"), this);
    connect(anterior, &QPushButton::clicked, this, [this] { mover(-1); });
    auto* proximo = botaoGrande(QStringLiteral("Próximo >>"), this);
    connect(proximo, &QPushButton::clicked, this, [this] { mover(1); });
    B_Ok = botaoGrande(QStringLiteral("OK"), this);
    B_Ok->setObjectName(QStringLiteral("B_Ok"));
    connect(B_Ok, &QPushButton::clicked, this, &QDialog::accept);
    B_Cancelar = botaoGrande(QStringLiteral("Cancelar"), this);
    B_Cancelar->setObjectName(QStringLiteral("B_Cancelar"));
    connect(B_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* maior = botaoGrande(QStringLiteral("+"), this);
    // Raises the minimum to one pixel above the present height, for example from 300 to 301, which
    // obliges the layout to give the grid that room.
    connect(maior, &QPushButton::clicked, this,
        [this] { DBGridConsultar->setMinimumHeight(DBGridConsultar->height() + 1); });
    auto* menor = botaoGrande(QStringLiteral("-"), this);
    connect(menor, &QPushButton::clicked, this,
        [this] { DBGridConsultar->setMinimumHeight(std::max(0, DBGridConsultar->height() - 1)); });
    for (QPushButton* b : { filtrar, formas, marcar, anterior, proximo, B_Ok, B_Cancelar, maior, menor })
        botoes->addWidget(b);
    layout->addLayout(botoes);
}

// Call it before the form is shown, since the first showEvent already filters from the source
// chosen here. Without the "Remoto" setting the choice made in the constructor stands.
void TF_Cons_VenOrca_Tablet::ajustar(const QVariantMap& ajustes)
{
    if (ajustes.contains(QStringLiteral("Remoto")))
        m_remoto = ajustes.value(QStringLiteral("Remoto")).toBool();
    // Set in both directions, because the constructor may have disabled these controls for a
    // source that has just been changed.
    for (QWidget* w : std::initializer_list<QWidget*> { C_Filial_Filtro, LOrigVincDoc, C_OrigemDoc, C_Barra2BxGrid })
        w->setEnabled(!m_remoto);
}

int TF_Cons_VenOrca_Tablet::executar()
{
    return exec() == QDialog::Accepted ? ResultadoOK : ResultadoCancelar;
}

// Answers only names that carry the prefix and passes the remainder to the model:
// "TabVen_BasicConsAbc" asks for "Abc" of the current row. Other names give an invalid QVariant.
QVariant TF_Cons_VenOrca_Tablet::campo(const QString& nome) const
{
    static const QString kPrefixo = QStringLiteral("TabVen_BasicCons");
    if (!nome.startsWith(kPrefixo))
        return {};
    return m_modelo->campo(linhaAtual(), nome.mid(kPrefixo.size()));
}

void TF_Cons_VenOrca_Tablet::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    // A dialog can be shown again, for instance after being hidden. The defaults and the first
    // query run once, so the filters and marks the user has set are kept.
    if (m_mostrada)
        return;
    m_mostrada = true;
    move(0, 0);
    // Starts with no marks: the total is cleared and each slot of the shared key list becomes 0
    // while the list keeps its size.
    m_marcas.zerarTotal();
    for (int& chave : escolhaDocumento().aChavesMarcadas)
        chave = 0;
    // Both rights are needed to see everybody's documents. With one missing, the local query is
    // limited to the code of the logged-in user; 0 stands for no limit.
    const bool todos = Verifica_Acesso(QStringLiteral("PED_CONS_PED_P"), false)
        && Verifica_Acesso(QStringLiteral("PED_CONS_PED_V"), false);
    m_somenteDoVendedor = todos ? 0 : sessao().iCodigoUsuario;
    Preenche_Combo_Filiais(sessao().iCodigoFilial, C_Filial_Filtro, true);
    // The period runs from five days ago to today with both ends shown: on the 20th it reads from
    // the 15th to the 20th.
    const QDate hoje = plataforma::hoje();
    MaskEditDataInicial->setText(hoje.addDays(-5).toString(QStringLiteral("dd/MM/yyyy")));
    MaskEditDataFinal->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason);
    // Must come last, because the query reads the branch, the period and the salesperson limit set
    // above.
    BtnFiltrarClick();
}

// The result of the filter is not needed here: on failure the previous list stays, and the focus
// returns to the search field either way.
void TF_Cons_VenOrca_Tablet::BtnFiltrarClick()
{
    if (m_remoto)
        Filtra_Pedidos_Remotos();
    else
        Filtra_Pedidos_Locais({});
    Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason);
}

// With an empty number it applies the filters on the screen; with a number it ignores them and
// searches by that text alone. Returns false, leaving the rows as they were, when the period
// cannot be read or the query throws.
bool TF_Cons_VenOrca_Tablet::Filtra_Pedidos_Locais(const QString& numero)
{
    FiltroConsultaTablet f;
    f.pesquisa = numero;
    // Set outside the branch below, so a search by number stays within the same salesperson limit
    // as the normal filter.
    f.somenteDoVendedor = m_somenteDoVendedor;
    if (numero.isEmpty()) {
        if (!lerPeriodo(f, MaskEditDataInicial, MaskEditDataFinal))
            return false;
        // The first item, or none, means no branch filter. For the others the code is the first
        // three characters of the text, so an item starting with "007" gives 7; the combo texts
        // must keep that layout.
        f.filial = C_Filial_Filtro->currentIndex() > 0 ? C_Filial_Filtro->currentText().left(3).toInt() : 0;
        f.apenasCupomFiscal = C_MostrarApenasCupomFiscal->isChecked();
        f.tipoDocConsulta = escolhaDocumento().sTipoDocConsulta;
        f.despacho
            = C_Despachados->currentIndex() < 0 ? FiltroDespacho::Todos : FiltroDespacho(C_Despachados->currentIndex());
        f.todosPeriodos = CB_MostraTodasPED->isChecked();
    }
    try {
        // The query finishes before the model is touched, so an exception from it leaves the
        // present rows in place.
        m_modelo->definirLinhas(Consulta_Tablet(f));
    } catch (const std::exception& e) {
        ExibeMsg(textoDoErro(e), QStringLiteral("CONSULTAR PEDIDOS"), MsgErro);
        return false;
    }
    aposFiltrar();
    return true;
}

bool TF_Cons_VenOrca_Tablet::Filtra_Pedidos_Remotos()
{
    // The values are given by position and must follow the member order of FiltroConsultaRemota.
    // The branch comes from this machine's configuration, since the branch combo is disabled for
    // this source; a blank or non-numeric setting gives 0.
    FiltroConsultaRemota f { remoto::Codigo_Cliente_Norvadesk(), sessao().ConfigLocalMaq.sFilialEcf.trimmed().toInt(),
        CB_MostraTodasPED->isChecked(), {}, {}, C_MostrarApenasCupomFiscal->isChecked() };
    if (!lerPeriodo(f, MaskEditDataInicial, MaskEditDataFinal))
        return false;
    // Rows are collected apart from the model and moved into it only after success.
    std::vector<LinhaConsultaVenda> linhas;
    // Giving up leaves the list as it was.
    if (!Consulta_Remota(f, linhas))
        return false;
    m_modelo->definirLinhas(std::move(linhas));
    aposFiltrar();
    return true;
}

void TF_Cons_VenOrca_Tablet::aposFiltrar()
{
    DBGridConsultar->resizeColumnsToContents();
    // Selects the last row of the list; with no rows the index is -1.
    irParaLinha(m_modelo->quantidade() - 1);
    // Called directly because the selection signal is not certain to fire after the rows are
    // replaced, for example when the new list is empty. The details would then still describe a
    // row that is gone.
    aoMoverLinha();
    // Has to follow aoMoverLinha, which empties the payment rows.
    Mostra_Planos_Pedido();
}

int TF_Cons_VenOrca_Tablet::linhaAtual() const
{
    // The namespace is spelled out because the member of the same name hides the free function.
    return pellurix::linhaAtual({ m_modelo, DBGridConsultar });
}

void TF_Cons_VenOrca_Tablet::irParaLinha(int linha)
{
    pellurix::irParaLinha({ m_modelo, DBGridConsultar }, linha);
}

void TF_Cons_VenOrca_Tablet::mover(int passo)
{
    irParaLinha(std::clamp(linhaAtual() + passo, 0, m_modelo->quantidade() - 1));
    // Moving to another row empties the payment rows through aoMoverLinha, so they are loaded
    // again for the row reached.
    Mostra_Planos_Pedido();
}

void TF_Cons_VenOrca_Tablet::aoMoverLinha()
{
    DBGridPlano->setRowCount(0); // closed until shown again
    const int indice = linhaAtual();
    // With no row, or with remote rows, the origin is not looked up, and the fields are cleared so
    // that they do not keep the previous document's texts.
    if (indice < 0 || m_remoto) {
        C_OrigemDoc->clear();
        C_Barra2BxGrid->clear();
        LB_Nr_Cupom_Fiscal->setText(QStringLiteral("_"));
        return;
    }
    const LinhaConsultaVenda& l = m_modelo->linha(indice);
    const OrigemDocumento origem = Texto_Origem_Documento(l.chave);
    // An empty label from the lookup leaves the caption on screen unchanged, while the origin text
    // itself is always replaced.
    if (!origem.rotulo.isEmpty())
        LOrigVincDoc->setText(origem.rotulo);
    C_OrigemDoc->setText(origem.texto);
    C_Barra2BxGrid->setText(l.estaCancelado() ? QStringLiteral("Cancelado.") : QString());
    LB_Nr_Cupom_Fiscal->setText(
        l.nrCupomFiscal.isEmpty() ? QStringLiteral("_") : QStringLiteral("CUPOM FISCAL NR : ") + l.nrCupomFiscal);
}

void TF_Cons_VenOrca_Tablet::Mostra_Planos_Pedido()
{
    const int indice = linhaAtual();
    // Emptied before the checks, so an empty list or the remote source shows no payments instead
    // of those of an earlier row.
    DBGridPlano->setRowCount(0);
    if (indice < 0 || m_remoto)
        return;
    const std::vector<PlanoPedidoTablet> planos = pellurix::Mostra_Planos_Pedido(m_modelo->linha(indice).chave);
    DBGridPlano->setRowCount(static_cast<int>(planos.size()));
    for (int i = 0; i < static_cast<int>(planos.size()); ++i) {
        const PlanoPedidoTablet& p = planos[static_cast<size_t>(i)];
        // Same order as the column headings. A payment without a valid due date gets a blank cell.
        const QStringList textos { QString::number(p.codigo), p.nome,
            p.vencimento.isValid() ? p.vencimento.toString(QStringLiteral("dd/MM/yy")) : QString(),
            formatarComMascara(p.valor, Mascara_Moeda()) };
        // The table takes ownership of the items and deletes them when its rows are removed, so
        // nothing is freed here.
        for (int c = 0; c < textos.size(); ++c)
            DBGridPlano->setItem(i, c, new QTableWidgetItem(textos.at(c)));
    }
}

void TF_Cons_VenOrca_Tablet::BotMarcarClick()
{
    const int indice = linhaAtual();
    if (indice < 0)
        return;
    const LinhaConsultaVenda& l = m_modelo->linha(indice);
    m_marcas.alternar(l.chave, l.vrTotalLiquido);
    // The mark is not stored in the row, so the model has to be told to show this one again.
    m_modelo->linhaMudou(indice);
    vTotalMarcado->setText(formatarComMascara(m_marcas.total(), QStringLiteral("0.00")));
}

void TF_Cons_VenOrca_Tablet::Edit_Consultar_GridChange()
{
    const QString texto = Edit_Consultar_Grid->text();
    const PassoPesquisaVenda passo = Passo_Pesquisa_Tablet(texto, sessao().iCodigoFilial, m_remoto);
    // Done before the early return and before any search: the order follows the kind of text
    // typed, and a row number found earlier would point to another document once the list is
    // sorted again.
    m_modelo->ordenarPorCliente(passo.porCliente);
    if (passo.acao == PassoPesquisaVenda::Nada || m_modelo->quantidade() == 0)
        return;
    // Searches only the rows already loaded; -1 or any negative result means not found. A client
    // name that is not found leaves the current row where it is.
    const int linha = passo.porCliente ? m_modelo->localizarCliente(texto) : m_modelo->localizarNumero(passo.numero);
    if (linha >= 0) {
        irParaLinha(linha);
        return;
    }
    // A local number not in the list: the list becomes the numbers that contain it.
    if (!m_remoto && !passo.porCliente)
        Filtra_Pedidos_Locais(texto);
}

void TF_Cons_VenOrca_Tablet::done(int resultado)
{
    const int indice = linhaAtual();
    // Read while the row is still current, and kept for iChaveDocVendaAtual after closing. It is 0
    // when the list is empty, and it is also set when the user cancels, so the opener must look at
    // the result of executar as well.
    m_chaveAtual = indice >= 0 ? m_modelo->linha(indice).chave : 0;
    m_marcas.aoFechar(m_chaveAtual);
    FormularioBase::done(resultado);
}

bool TF_Cons_VenOrca_Tablet::teclasRestritas() const
{
    return cnpjNaLista("Pedido-Tablet_CNPJs_Somente_Esc_F7");
}

// Returns true when the key has been dealt with and false to let it go on to the default handling.
bool TF_Cons_VenOrca_Tablet::teclasProprias(QKeyEvent* e)
{
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const auto depois = [this] { Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason); };
    if (teclasRestritas()) {
        if (e->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (e->key() == Qt::Key_F7) {
            BtnFiltrarClick();
            return true;
        }
        // Enter leads from the first date to the second, and from the second date, the dispatch or
        // the branch to the search field. From anywhere else it falls through to the default
        // handling.
        if (enter && cnpjNaLista("Pedido-Tablet_CNPJs_Enter_Entre_Filtros")) {
            QWidget* foco = focusWidget();
            QWidget* proximo = foco == MaskEditDataInicial                                        ? MaskEditDataFinal
                : (foco == MaskEditDataFinal || foco == C_Despachados || foco == C_Filial_Filtro) ? Edit_Consultar_Grid
                                                                                                  : nullptr;
            if (proximo) {
                proximo->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        // In the restricted mode the remaining keys count as handled and do nothing, so the
        // shortcuts below, Ctrl+Enter included, are not reached. Enter alone passes on.
        return enter ? false : true;
    }
    // eventFilter deliberately lets Ctrl+Enter through, so that it confirms from here whichever
    // field has the focus, even with an empty list.
    if (enter && ctrl) {
        depois();
        accept();
        return true;
    }
    switch (e->key()) {
    case Qt::Key_Escape:
        depois();
        reject();
        return true;
    case Qt::Key_F5:
    case Qt::Key_F11:
        MaskEditDataInicial->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_F3:
        // The toggled signal runs the filter, so calling it here too would query twice.
        C_MostrarApenasCupomFiscal->toggle();
        return true;
    case Qt::Key_F4:
        C_Despachados->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_F6:
        if (CB_MostraTodasPED->isEnabled())
            CB_MostraTodasPED->toggle();
        return true;
    case Qt::Key_F7:
        BtnFiltrarClick();
        return true;
    case Qt::Key_F9:
        BotMarcarClick();
        depois();
        return true;
    case Qt::Key_F:
        // Only with Ctrl; a plain F must stay free to be typed in the search field.
        if (ctrl) {
            Abre_Consulta_Produtos();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TF_Cons_VenOrca_Tablet::teclasPadrao(int& tecla, Qt::KeyboardModifiers shift)
{
    Enter_Como_Tab_Consulta(this, Edit_Consultar_Grid, tecla, shift);
}

// Handles the search field's keys before the field sees them; returning true keeps the key from
// it.
bool TF_Cons_VenOrca_Tablet::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == Edit_Consultar_Grid && evento->type() == QEvent::KeyPress) {
        const auto* e = static_cast<QKeyEvent*>(evento);
        switch (e->key()) {
        case Qt::Key_Up:
            // The arrows walk the grid while the cursor stays in the search field, so the user can
            // type and move without changing focus.
            mover(-1);
            return true;
        case Qt::Key_Down:
            mover(1);
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Only the focus moves with this press, which is still delivered to the search field;
            // the following page keys go to the grid.
            DBGridConsultar->setFocus(Qt::OtherFocusReason);
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Plain Enter confirms the current row, but only if there is one. On an empty list it
            // goes on to the normal key handling.
            if (m_modelo->quantidade() > 0 && !e->modifiers().testFlag(Qt::ControlModifier)) {
                accept();
                return true;
            }
            return false;
        default:
            return false;
        }
    }
    // Typing may have moved the current row and so emptied the payment rows; they are loaded when
    // the key is released, after the search of the key press is done.
    if (alvo == Edit_Consultar_Grid && evento->type() == QEvent::KeyRelease)
        Mostra_Planos_Pedido();
    return FormularioBase::eventFilter(alvo, evento);
}

void registrarConsultaVendasTablet()
{
    // The factory builds a new form at each call, so the defaults of the first showEvent apply
    // afresh to each one.
    registrarFormularioConsulta(
        QStringLiteral("TF_Cons_VenOrca_Tablet"), [] { return std::make_unique<TF_Cons_VenOrca_Tablet>(); });
}

} // namespace pellurix
