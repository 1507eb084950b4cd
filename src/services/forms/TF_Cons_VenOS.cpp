/*
 * Lets the user filter service orders, pick one row and pass its identity to the caller. Consultar
 * turns the filter controls into a FiltroConsultaOS and stores the result in m_linhas;
 * mostrarLinhas copies that list into the table in the same order, so a table row number is also
 * an index into m_linhas. atual() relies on this, and the footer labels, the NFC-e button,
 * confirmar and campo go through it. Changes of status, place, progress or dates wait for the next
 * query, while the show-all box and the generic search run it at once.
 */
#include "services/forms/TF_Cons_VenOS.h"

#include "services/SituacaoOS.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/vendas/DocumentoVenda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QColor kCorFechada(108, 108, 0);
const QColor kCorQuitada(0, 128, 0);

QLineEdit* campoData(QWidget* pai, const char* nome)
{
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(QString::fromLatin1(nome));
    Definir_Mascara(campo, QStringLiteral("99/99/9999"));
    campo->setFixedWidth(campo->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    return campo;
}

QDate lerData(const QLineEdit* campo)
{
    // Incomplete or impossible text, such as day 31 of month 02, gives an invalid QDate; Consultar
    // tests for it.
    return QDate::fromString(campo->text().trimmed(), kFormatoData);
}
} // namespace

TF_Cons_VenOS::TF_Cons_VenOS(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Cons_VenOS"), QStringLiteral("CONSULTA"), pai)
{
    setWindowTitle(QStringLiteral("Consultar O.S.%1(F_Cons_VenOS)").arg(QString(60, QLatin1Char(' '))));
    auto* raiz = new QVBoxLayout(this);
    auto* buscas = new QHBoxLayout;
    Edit_Consultar_Grid_Cliente = new QLineEdit(this);
    Edit_Consultar_Grid_Cliente->setObjectName(QStringLiteral("Edit_Consultar_Grid_Cliente"));
    Edit_Consultar_Grid_Cliente->setToolTip(QStringLiteral("Digite algo a ser consultado"));
    Edit_Consultar_Grid_Generica = new QLineEdit(this);
    Edit_Consultar_Grid_Generica->setObjectName(QStringLiteral("Edit_Consultar_Grid_Generica"));
    Edit_Consultar_Grid_Generica->setToolTip(QStringLiteral("Digite o conteúdo da busca generica"));
    buscas->addWidget(new QLabel(QStringLiteral("Nome cliente ou Nr O.S. a pesquisar :"), this));
    buscas->addWidget(Edit_Consultar_Grid_Cliente, 2);
    buscas->addWidget(new QLabel(QStringLiteral("Busca generica :"), this));
    buscas->addWidget(Edit_Consultar_Grid_Generica, 1);
    raiz->addLayout(buscas);

    auto* filtros = new QGroupBox(QStringLiteral("Selecione os filtros e clique no botão Filtrar"), this);
    auto* colunaFiltros = new QVBoxLayout(filtros);
    auto* linhaFiltros = new QHBoxLayout;
    auto* linhaPeriodo = new QHBoxLayout;
    colunaFiltros->addLayout(linhaFiltros);
    colunaFiltros->addLayout(linhaPeriodo);
    CB_STATUS = new QComboBox(filtros);
    CB_STATUS->setObjectName(QStringLiteral("CB_STATUS"));
    // The position of each entry is the status value Consultar passes on (0 all, 1 open, 2 closed,
    // 3 paid), so reordering or inserting entries changes what the query asks for.
    CB_STATUS->addItems({ QStringLiteral("Todas OS"), QStringLiteral("OS - Em Aberto"), QStringLiteral("OS - Fechadas"),
        QStringLiteral("OS - Quitadas") });
    linhaFiltros->addWidget(new QLabel(QStringLiteral("-  &Status"), filtros));
    linhaFiltros->addWidget(CB_STATUS);
    auto* local = new QGroupBox(QStringLiteral("Local O.S."), filtros);
    auto* linhaLocal = new QHBoxLayout(local);
    RG_Todas = new QRadioButton(QStringLiteral("F4 - Todas"), local);
    RG_Interna = new QRadioButton(QStringLiteral("F5 - Interna"), local);
    RG_Externa = new QRadioButton(QStringLiteral("F6 - Externa"), local);
    for (QRadioButton* r : { RG_Todas, RG_Interna, RG_Externa })
        linhaLocal->addWidget(r);
    RG_Todas->setChecked(true);
    linhaFiltros->addWidget(local);
    MaskEditDataInicial = campoData(filtros, "MaskEditDataInicial");
    MaskEditDataFinal = campoData(filtros, "MaskEditDataFinal");
    linhaPeriodo->addWidget(new QLabel(
        QStringLiteral("-  &Digite  a  data  Inicial  e  Final de emissão da O.S. para pesquisar"), filtros));
    linhaPeriodo->addWidget(MaskEditDataInicial);
    linhaPeriodo->addWidget(MaskEditDataFinal);
    CB_AndaOS = new QComboBox(filtros);
    CB_AndaOS->setObjectName(QStringLiteral("CB_AndaOS"));
    CB_AndaOS->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("-  &Andam. OS"), filtros));
    linhaPeriodo->addWidget(CB_AndaOS);
    linhaPeriodo->addStretch();
    CB_MostraTodasOS = new QCheckBox(QStringLiteral("Ctrl + F7 - Mostrar todas O.S."), filtros);
    CB_MostraTodasOS->setObjectName(QStringLiteral("CB_MostraTodasOS"));
    linhaFiltros->addWidget(CB_MostraTodasOS);
    linhaFiltros->addStretch();
    raiz->addWidget(filtros);

    DBGridConsultar = new QTableWidget(0, 9, this);
    DBGridConsultar->setObjectName(QStringLiteral("DBGridConsultar"));
    DBGridConsultar->setHorizontalHeaderLabels({ QStringLiteral("Número"), QStringLiteral("Tipo"),
        QStringLiteral("Orig."), QStringLiteral("Status"), QStringLiteral("NF"), QStringLiteral("Emissão"),
        QStringLiteral("Cliente"), QStringLiteral("Pesquisa"), QStringLiteral("Vr Total Liq.") });
    DBGridConsultar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridConsultar->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridConsultar->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridConsultar->verticalHeader()->setDefaultSectionSize(24);
    DBGridConsultar->verticalHeader()->hide();
    const int larguras[] = { 110, 45, 45, 70, 95, 85, 0, 140, 100 };
    for (int coluna = 0; coluna < 9; ++coluna)
        DBGridConsultar->setColumnWidth(coluna, larguras[coluna]);
    DBGridConsultar->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);
    raiz->addWidget(DBGridConsultar, 1);

    auto* rodape = new QHBoxLayout;
    C_AndamentoOS = new QLabel(this);
    C_AndamentoOS->setObjectName(QStringLiteral("C_AndamentoOS"));
    C_Atendente = new QLabel(this);
    C_Atendente->setObjectName(QStringLiteral("C_Atendente"));
    rodape->addWidget(C_AndamentoOS, 1);
    rodape->addWidget(C_Atendente, 1);
    auto* navegacao = new QLabel(QStringLiteral("Para navegar nos registros use : Setinhas para cima ou para baixo, "
                                                "Page Up, Page Down, Ctrl + Home, Ctrl + End"),
        this);
    navegacao->setWordWrap(true);
    rodape->addWidget(navegacao, 2);
    raiz->addLayout(rodape);
    oMemoEnvioNFCe = new QPlainTextEdit(this);
    oMemoEnvioNFCe->setReadOnly(true);
    oMemoEnvioNFCe->hide();
    raiz->addWidget(oMemoEnvioNFCe);

    auto* botoes = new QHBoxLayout;
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar F7"), this);
    auto* ok = new QPushButton(QStringLiteral("OK Enter"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    auto* nfce = new QPushButton(QStringLiteral("Validar NFC-e"), this);
    nfce->setObjectName(QStringLiteral("btnNFCe"));
    for (QPushButton* b : { filtrar, ok, cancelar, nfce })
        botoes->addWidget(b);
    raiz->addLayout(botoes);

    connect(filtrar, &QPushButton::clicked, this, &TF_Cons_VenOS::BtnFiltrarClick);
    connect(ok, &QPushButton::clicked, this, &TF_Cons_VenOS::confirmar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(nfce, &QPushButton::clicked, this, &TF_Cons_VenOS::btnNFCeClick);
    connect(DBGridConsultar, &QTableWidget::cellDoubleClicked, this, &TF_Cons_VenOS::confirmar);
    connect(DBGridConsultar, &QTableWidget::currentCellChanged, this, &TF_Cons_VenOS::mostrarAtendimento);
    connect(CB_MostraTodasOS, &QCheckBox::toggled, this, [this] {
        Consultar(false);
        Edit_Consultar_Grid_Cliente->setFocus();
    });
    // textEdited reports typing, not setText, so putting the upper-case text back does not call
    // this handler again. The search moves within the rows already loaded and does not run
    // Consulta_OS.
    connect(Edit_Consultar_Grid_Cliente, &QLineEdit::textEdited, this, [this](const QString& texto) {
        Edit_Consultar_Grid_Cliente->setText(texto.toUpper());
        buscarCliente(texto.toUpper());
    });
    // The field is rewritten first because Consultar reads the search text from it, not from the
    // signal. Each edit runs the query again.
    connect(Edit_Consultar_Grid_Generica, &QLineEdit::textEdited, this, [this](const QString& texto) {
        Edit_Consultar_Grid_Generica->setText(texto.toUpper());
        Consultar(true);
    });
    for (QLineEdit* busca : { Edit_Consultar_Grid_Cliente, Edit_Consultar_Grid_Generica })
        aoEnterNoCampo(busca, [this] {
            if (!m_linhas.isEmpty())
                confirmar();
        });
    for (QComboBox* lista : { CB_STATUS, CB_AndaOS })
        aoEnterNoCampo(lista, [this] { Edit_Consultar_Grid_Cliente->setFocus(); });
    resize(1100, 600);
}

void TF_Cons_VenOS::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    // A dialog can receive more than one show event, for instance after being hidden; m_aberta
    // limits the set-up to the first, so later ones keep the user's filters and row.
    if (m_aberta)
        return;
    m_aberta = true;
    // The set-up must precede the query: with the date fields still empty Consultar would return
    // without querying, and the progress filter reads its code from the entries filled here.
    preencherAndamentos();
    const FiltroConsultaOS padrao = Filtro_Padrao_Consulta_OS();
    MaskEditDataInicial->setText(padrao.inicio.toString(kFormatoData));
    MaskEditDataFinal->setText(padrao.fim.toString(kFormatoData));
    Consultar(false);
    Edit_Consultar_Grid_Cliente->setFocus();
}

void TF_Cons_VenOS::preencherAndamentos()
{
    CB_AndaOS->clear();
    // Each entry carries its CODIGO as data, with 0 for all orders. Position and code may differ:
    // with codes 1 and 5 stored, code 5 sits at position 2, so the filter reads currentData, not
    // currentIndex.
    CB_AndaOS->addItem(QStringLiteral("Todas OS"), 0);
    QSqlQuery q = Executa_Select(QStringLiteral("select CODIGO, NOME from ANDAMENTO_OS order by CODIGO"));
    while (q.next())
        CB_AndaOS->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    CB_AndaOS->setCurrentIndex(0);
}

void TF_Cons_VenOS::Consultar(bool generica)
{
    FiltroConsultaOS filtro;
    filtro.inicio = lerData(MaskEditDataInicial);
    filtro.fim = lerData(MaskEditDataFinal);
    filtro.mostrarTodas = CB_MostraTodasOS->isChecked();
    // Showing all orders resets status and progress to their first entries, before they are read
    // below, and accepts missing dates. The place and, when asked for, the generic text still go
    // into the filter.
    if (filtro.mostrarTodas) {
        CB_STATUS->setCurrentIndex(0);
        CB_AndaOS->setCurrentIndex(0);
    } else if (!filtro.inicio.isValid() || !filtro.fim.isValid()) {
        // Without a complete period nothing is queried, and m_linhas and the table keep the
        // previous result.
        MaskEditDataInicial->setFocus();
        return;
    }
    filtro.status = CB_STATUS->currentIndex();
    filtro.andamento = CB_AndaOS->currentData().toInt();
    filtro.local = RG_Interna->isChecked() ? QStringLiteral("I")
        : RG_Externa->isChecked()          ? QStringLiteral("E")
                                           : QString();
    // Text left in the generic field is ignored by callers that pass false: after a generic
    // search, F7 lists by the other filters alone.
    if (generica)
        filtro.generica = Edit_Consultar_Grid_Generica->text().trimmed();
    m_linhas = Consulta_OS(filtro);
    // Five rows make row 4 current; an empty result gives -1, which selects nothing and resets the
    // footer.
    mostrarLinhas(int(m_linhas.size()) - 1);
}

void TF_Cons_VenOS::mostrarLinhas(int atual)
{
    // Removing rows can already move the current cell and signal it, so m_linhas must hold the new
    // list before this line; atual() checks the row against that list.
    DBGridConsultar->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaConsultaOS& l = m_linhas.at(i);
        const QStringList celulas { l.numero, l.tipo, l.origem, l.statusNome, l.vinculo,
            l.emissao.toString(kFormatoData), l.cliente, l.pesquisa,
            formatarComMascara(l.totalLiquido, QStringLiteral("#,##0.00")) };
        // The colour follows the status code, not the displayed name; codes other than F and Q get
        // the normal grid colour.
        const QColor cor = l.status == QLatin1String("F") ? kCorFechada
            : l.status == QLatin1String("Q")              ? kCorQuitada
                                                          : iCorFonteGrid;
        for (int c = 0; c < celulas.size(); ++c) {
            auto* celula = new QTableWidgetItem(celulas.at(c));
            celula->setForeground(cor);
            if (c == 8)
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGridConsultar->setItem(i, c, celula);
        }
    }
    if (atual >= 0 && atual < m_linhas.size())
        DBGridConsultar->setCurrentCell(atual, 0);
    // Called directly because setCurrentCell signals only a change of position. If five rows
    // replace five others, row 4 can stay current without a signal, and the labels would still
    // describe the former order.
    mostrarAtendimento();
}

void TF_Cons_VenOS::buscarCliente(const QString& texto)
{
    const int linha = Busca_Cliente_Ou_Numero_OS(m_linhas, texto);
    // A negative result means no match, and the selection stays where it was.
    mostrarLinhas(linha >= 0 ? linha : DBGridConsultar->currentRow());
}

void TF_Cons_VenOS::mostrarAtendimento()
{
    // Runs one lookup for the current row; with none, a default AtendimentoOS replaces the old
    // texts.
    const LinhaConsultaOS* l = atual();
    const AtendimentoOS a = l ? Atendimento_OS(l->chave) : AtendimentoOS {};
    C_AndamentoOS->setText(a.andamento);
    C_Atendente->setText(a.atendente);
}

const LinhaConsultaOS* TF_Cons_VenOS::atual() const
{
    const int linha = DBGridConsultar->currentRow();
    // The pointer leads into m_linhas, so it is valid only until the next query replaces the list.
    // It is null when no row is current, and callers must test for that.
    return linha >= 0 && linha < m_linhas.size() ? &m_linhas.at(linha) : nullptr;
}

QVariant TF_Cons_VenOS::campo(const QString& nome) const
{
    // Callers can read this after the dialog has closed, as the table and m_linhas live as long as
    // the form. An unknown name or no current row gives an invalid QVariant.
    const LinhaConsultaOS* l = atual();
    if (!l)
        return {};
    if (nome == QLatin1String("TabVen_BasicConsTIPO_DOC"))
        return l->tipo;
    if (nome == QLatin1String("TabVen_BasicConsNR_PED_ORC_OS"))
        return l->numero;
    if (nome == QLatin1String("TabVen_BasicConsCHAVE_TABELA"))
        return l->chave;
    return {};
}

void TF_Cons_VenOS::confirmar()
{
    // With no current row the dialog stays open, so confirming an empty list does not return
    // ResultadoOK.
    if (atual())
        accept();
}

void TF_Cons_VenOS::BtnFiltrarClick()
{
    Consultar(false);
    Edit_Consultar_Grid_Cliente->setFocus();
}

void TF_Cons_VenOS::btnNFCeClick()
{
    const LinhaConsultaOS* l = atual();
    if (!l)
        return;
    // The identity is taken from the row now, since the refresh at the end may replace m_linhas
    // and leave l dangling.
    const TIDDocVenda documento = Identidade_OS(l->tipo, l->numero, l->chave);
    QStringList andamento;
    if (!Valida_NFCe_OS(documento, &andamento))
        return;
    oMemoEnvioNFCe->setPlainText(andamento.join(QLatin1Char('\n')));
    oMemoEnvioNFCe->hide();
    // Queries again because issuing may have changed the order, for example closed it. The
    // refreshed list makes its last row current, not the order just validated.
    BtnFiltrarClick();
}

void TF_Cons_VenOS::local(QRadioButton* opcao)
{
    // Checking one button clears the other two, as they share a parent. No query runs here; the
    // place takes effect with the next one.
    opcao->setChecked(true);
    Edit_Consultar_Grid_Cliente->setFocus();
}

bool TF_Cons_VenOS::teclasProprias(QKeyEvent* evento)
{
    const bool ctrl = evento->modifiers().testFlag(Qt::ControlModifier);
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Plain Enter is declined here, which leaves it to the fields' own Enter handlers; Ctrl +
        // Enter confirms wherever the focus is.
        if (!ctrl)
            return false;
        confirmar();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F7:
        if (ctrl)
            CB_MostraTodasOS->toggle();
        else
            BtnFiltrarClick();
        return true;
    case Qt::Key_F3:
        CB_STATUS->setFocus();
        return true;
    case Qt::Key_F4:
        local(RG_Todas);
        return true;
    case Qt::Key_F5:
        local(RG_Interna);
        return true;
    case Qt::Key_F6:
        local(RG_Externa);
        return true;
    case Qt::Key_F8:
        MaskEditDataInicial->setFocus();
        return true;
    case Qt::Key_F9:
        CB_AndaOS->setFocus();
        return true;
    case Qt::Key_F:
        // A plain F is an ordinary letter for the search fields, so only Ctrl + F is taken.
        if (!ctrl)
            return false;
        Abre_Consulta_Produtos();
        return true;
    default:
        return false;
    }
}

void registrarConsultaOS()
{
    // The factory builds a new form for each call, so filters and selection start afresh.
    registrarFormularioConsulta(QStringLiteral("TF_Cons_VenOS"), [] { return std::make_unique<TF_Cons_VenOS>(); });
}

} // namespace pellurix
