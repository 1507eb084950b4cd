/*
 * Builds the NFC-e manager window and keeps its grid, detail labels and buttons in step with one
 * vector of rows. Both ways of loading the list end in mostrar, which replaces m_linhas and
 * refills the model in the same order, so a grid row number is also an index into m_linhas. Moving
 * to a row leads to aoMudarLinha, which fetches that row's details and sets the labels and button
 * states. The button handlers take the row from linhaAtual and hand the work to the NFC-e
 * functions; a successful send or voiding then loads the list again.
 */
#include "nfce/forms/TF_NFc000_Gerenciador.h"

#include "nfce/CancelamentoNFCe.h"
#include "nfce/ConsultaNFCe.h"
#include "nfce/forms/TF_NFc999_Inutiliza_Nr_NFC.h"
#include "platform/Caminhos.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// QColor ignores the alpha byte of a QRgb, so a plain 0xRRGGBB value with a zero top byte still
// gives an opaque colour.
QColor cor(quint32 rgb)
{
    return QColor(QRgb(rgb));
}

// Gives an invalid QDate unless exactly six digits are left, so an empty or half-filled mask
// counts as no date.
QDate lerData(const QString& texto)
{
    const QString digitos = Somente_Digitos(texto);
    if (digitos.size() != 6)
        return {};
    // The century is put in by hand, which fixes the years to 2000-2099: 050324 becomes 05032024,
    // 5 March 2024. Six digits that form no real date, such as 310224, also come out invalid.
    const QDate d
        = QDate::fromString(digitos.left(4) + QStringLiteral("20") + digitos.mid(4), QStringLiteral("ddMMyyyy"));
    return d;
}

// Inalterado leaves the button as the row selected before left it, so a state can carry over from
// one row to the next.
void aplicar(QPushButton* botao, EstadoBotao estado)
{
    if (estado != EstadoBotao::Inalterado)
        botao->setEnabled(estado == EstadoBotao::Ligado);
}

} // namespace

TF_NFc000_Gerenciador::TF_NFc000_Gerenciador(QWidget* pai)
    : FormularioBase(QStringLiteral("F_NFc000_Gerenciador"), QStringLiteral("CONSULTA"), pai)
{
    setWindowTitle(QStringLiteral("Gerenciador de NFCe (F_NFc000_Gerenciador)"));
    auto* layout = new QVBoxLayout(this);

    auto* periodo = new QHBoxLayout;
    // edit is a reference to the member pointer, so the helper fills the class field itself. The
    // order of the calls below is the order on screen.
    const auto data = [this, periodo](QLineEdit*& edit, const QString& nome, const QString& rotulo) {
        periodo->addWidget(new QLabel(rotulo, this));
        edit = new QLineEdit(this);
        edit->setObjectName(nome);
        // The mask has six digit places because lerData accepts exactly six digits; change one
        // only together with the other.
        Definir_Mascara(edit, QStringLiteral("99/99/99;_"));
        edit->setMaximumWidth(90);
        periodo->addWidget(edit);
    };
    data(edtDataInicial, QStringLiteral("edtDataInicial"), QStringLiteral("De:"));
    data(edtDataFinal, QStringLiteral("edtDataFinal"), QStringLiteral("Até:"));
    btnAtualizar = new QPushButton(QStringLiteral("Atualizar"), this);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    periodo->addWidget(btnAtualizar);
    periodo->addStretch();
    layout->addLayout(periodo);

    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(new QLabel(QStringLiteral("Nr NFc ou nome do destinatário para pesquisar :"), this));
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    pesquisa->addWidget(edtPesquisa, 1);
    pesquisa->addWidget(new QLabel(QStringLiteral("Consultar por:"), this));
    rgConsultarPor = new QButtonGroup(this);
    // The & marks the shortcut character, so Alt+1, Alt+2 and Alt+3 choose the search field.
    const char* opcoes[] = { "0&1 - Nr da NFc", "0&2 - Nome do destinatário", "0&3 - CPF - CNPJ" };
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(opcoes[i]), this);
        // The button id is the index in opcoes. Pesquisa reads it back through checkedId: 0 is the
        // number, 1 the name and 2 the CPF or CNPJ.
        rgConsultarPor->addButton(r, i);
        pesquisa->addWidget(r);
    }
    rgConsultarPor->button(0)->setChecked(true);
    layout->addLayout(pesquisa);

    // The seven headers stand in the same order as the seven texts mostrar builds for a row; a new
    // column has to go into both lists at the same place.
    m_modelo = new QStandardItemModel(0, 7, this);
    m_modelo->setHorizontalHeaderLabels(
        { QStringLiteral("Nr NFC"), QStringLiteral("Emissão"), QStringLiteral("CNPJ / CPF"), QStringLiteral("Cliente"),
            QStringLiteral("Nome Status"), QStringLiteral("Status"), QStringLiteral("Vr Total Liq.") });
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(m_modelo);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setStyleSheet(QStringLiteral("QTableView::item:selected { background: #8888FF; }"));
    Grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(Grid, 1);

    auto* detalhes = new QFormLayout;
    const auto detalhe = [this, detalhes](QLabel*& l, const QString& nome, const QString& rotulo) {
        l = new QLabel(this);
        l->setObjectName(nome);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        detalhes->addRow(rotulo, l);
    };
    detalhe(lblChave, QStringLiteral("lblChave"), QStringLiteral("Chave desta NFC"));
    detalhe(lblRecibo, QStringLiteral("lblRecibo"), QStringLiteral("Nr Recibo"));
    detalhe(lblPasta, QStringLiteral("lblPasta"), QStringLiteral("Pasta"));
    detalhe(lblArquivo, QStringLiteral("lblArquivo"), QStringLiteral("Arquivo XML desta NFc"));
    detalhe(lblStatus, QStringLiteral("lblStatus"), QStringLiteral("Status"));
    detalhe(lblMotivo, QStringLiteral("lblMotivo"), QStringLiteral("Motivo Original (XML)"));
    layout->addLayout(detalhes);

    M_Andamento = new QPlainTextEdit(this);
    M_Andamento->setObjectName(QStringLiteral("M_Andamento"));
    M_Andamento->setReadOnly(true);
    M_Andamento->setMaximumHeight(110);
    M_Andamento->hide();
    layout->addWidget(M_Andamento);

    auto* botoes = new QHBoxLayout;
    const auto botao = [this, botoes](const QString& nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        // A push button in a QDialog is auto-default unless told otherwise, and Enter in a field
        // could then press it.
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    btnEnviar = botao(QStringLiteral("btnEnviar"), QStringLiteral("En&viar NFc"));
    btnConsultar = botao(QStringLiteral("btnConsultar"), QStringLiteral("&Consultar NFc"));
    btnConsultaCompleta = botao(QStringLiteral("btnConsultaCompleta"), QStringLiteral("Cons. Com&pl."));
    btnCancelar = botao(QStringLiteral("btnCancelar"), QStringLiteral("Cance&lar NFc"));
    btnImprimir = botao(QStringLiteral("btnImprimir"), QStringLiteral("&Impr./Email"));
    btnRecriarXml = botao(QStringLiteral("btnRecriarXml"), QStringLiteral("Recriar XML"));
    btnInutilizar = botao(QStringLiteral("btnInutilizar"), QStringLiteral("In&utilizar Nº"));
    chkCancelarTentativas = new QCheckBox(QStringLiteral("Cancelar Tentativas"), this);
    chkCancelarTentativas->setObjectName(QStringLiteral("chkCancelarTentativas"));
    botoes->addWidget(chkCancelarTentativas);
    botoes->addStretch();
    btnFechar = botao(QStringLiteral("btnFechar"), QStringLiteral("Fechar &Jan."));
    layout->addLayout(botoes);

    connect(btnAtualizar, &QPushButton::clicked, this, [this] { Atualiza_Lista(); });
    // This has to come after setModel, which creates the selection model. A later setModel would
    // install a new one and leave this connection on the old.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { aoMudarLinha(); });
    // Focus goes back to the search box after a click, so typing and the arrow keys handled in
    // teclasProprias go on working from there.
    connect(Grid, &QTableView::clicked, this, [this] { edtPesquisa->setFocus(); });
    connect(rgConsultarPor, &QButtonGroup::idClicked, this, [this] { edtPesquisa->setFocus(); });
    // textEdited comes from typing only, not from setText, so writing the capitals back does not
    // call this again. setText moves the cursor to the end, which is why its position is saved
    // first and restored after.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int cursor = edtPesquisa->cursorPosition();
        edtPesquisa->setText(t.toUpper());
        edtPesquisa->setCursorPosition(cursor);
        Pesquisa(edtPesquisa->text());
    });
    connect(btnEnviar, &QPushButton::clicked, this, [this] { btnEnviarClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnRecriarXml, &QPushButton::clicked, this, [this] { btnRecriarXmlClick(); });
    // Runs the same handler as btnRecriarXml. The two differ in their enabled state: aoMudarLinha
    // sets this button and does not touch the other.
    connect(btnConsultaCompleta, &QPushButton::clicked, this, [this] { btnRecriarXmlClick(); });
    connect(btnInutilizar, &QPushButton::clicked, this, [this] { btnInutilizarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { reject(); });
    connect(chkCancelarTentativas, &QCheckBox::clicked, this, [] { Cancela_Tentativas_Gerenciador(); });
    resize(1000, 640);
}

TF_NFc000_Gerenciador::~TF_NFc000_Gerenciador() = default;

void TF_NFc000_Gerenciador::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    // Qt sends a show event each time the window is shown, so the flag keeps the settling of
    // cancellations and the first load to the first one.
    if (m_mostrado)
        return;
    m_mostrado = true;
    // A cancellation sent whose answer was never stored is settled before the list shows the note.
    QStringList andamento;
    Conclui_Cancelamentos_Enviados_NFCe(andamento);
    // The constructor hides M_Andamento. It appears here only when there is something to report,
    // and the text stays until the next send clears it.
    if (!andamento.isEmpty()) {
        M_Andamento->setPlainText(andamento.join(QLatin1Char('\n')));
        M_Andamento->show();
    }
    Atualiza_Lista();
}

// Both dates are written even when the answer is false, so one of them may be invalid and the
// caller has to deal with it. The order of the two dates is not checked.
bool TF_NFc000_Gerenciador::datas(QDate& inicio, QDate& fim) const
{
    inicio = lerData(edtDataInicial->text());
    fim = lerData(edtDataFinal->text());
    return inicio.isValid() && fim.isValid();
}

// Loads the logged branch's rows. Dates that cannot be read are passed on as invalid QDates rather
// than stopping the load.
void TF_NFc000_Gerenciador::Atualiza_Lista()
{
    QDate inicio = lerData(edtDataInicial->text());
    QDate fim = lerData(edtDataFinal->text());
    std::vector<LinhaGerenciadorNFCe> linhas = Lista_Gerenciador_NFCe_Filial(inicio, fim);
    // The fields are rewritten from inicio and fim only after the list call, so they show what the
    // two variables hold by then. A date that is still invalid becomes an empty text.
    edtDataInicial->setText(inicio.toString(QStringLiteral("dd/MM/yy")));
    edtDataFinal->setText(fim.toString(QStringLiteral("dd/MM/yy")));
    mostrar(std::move(linhas));
}

void TF_NFc000_Gerenciador::Periodo_Todas_Filiais()
{
    QDate inicio, fim;
    // One unreadable date drops both: a start of 01/03/24 with an empty end is queried with two
    // invalid dates, not with half a period. Unlike Atualiza_Lista, this leaves the two fields as
    // typed.
    if (!datas(inicio, fim))
        inicio = fim = QDate();
    mostrar(Lista_Gerenciador_NFCe_Periodo(inicio, fim));
}

void TF_NFc000_Gerenciador::mostrar(std::vector<LinhaGerenciadorNFCe> linhas)
{
    m_linhas = std::move(linhas);
    // Removing and adding rows would otherwise move the current row and run aoMudarLinha while the
    // model and m_linhas disagree. The blocker lasts to the end of the method, so the signal is
    // also off during the selecionar call below.
    const QSignalBlocker bloqueio(Grid->selectionModel());
    m_modelo->removeRows(0, m_modelo->rowCount());
    for (const LinhaGerenciadorNFCe& l : m_linhas) {
        // The grid falls back to the customer name of the order when the invoice row has none.
        const QString cliente = l.nomeCliente.isEmpty() ? l.clienteOrca : l.nomeCliente;
        QList<QStandardItem*> itens;
        for (const QString& t :
            { QString::number(l.nrNF), l.emissao.toString(QStringLiteral("dd/MM/yy")), l.cgcCpfCliente, cliente,
                l.statusNome, l.statusNF, formatarComMascara(l.vrTotalLiquido, QStringLiteral(",##0.00")) }) {
            auto* item = new QStandardItem(t);
            item->setForeground(cor(Cor_Status_NFCe(l.statusNF, l.statusNome)));
            itens << item;
        }
        // The last item is the total, the only column aligned to the right.
        itens.last()->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The model takes ownership of the items here, and the removeRows above deletes them at
        // the next load.
        m_modelo->appendRow(itens);
    }
    // The last row becomes the current one: with 40 rows, row 39. An empty list goes straight to
    // aoMudarLinha, which clears the labels of the row shown before.
    if (!m_linhas.empty())
        selecionar(int(m_linhas.size()) - 1);
    else
        aoMudarLinha();
    edtPesquisa->setFocus();
}

// Gives -1 when the grid has no current cell or its row lies outside m_linhas. Callers test for
// this before they index the vector.
int TF_NFc000_Gerenciador::linhaAtual() const
{
    const int r = Grid->currentIndex().row();
    return r >= 0 && r < int(m_linhas.size()) ? r : -1;
}

void TF_NFc000_Gerenciador::selecionar(int linha)
{
    Grid->setCurrentIndex(m_modelo->index(linha, 0));
    // The direct call is needed where no signal comes: inside mostrar, which blocks it, and when
    // linha is already the current row.
    aoMudarLinha();
}

void TF_NFc000_Gerenciador::aoMudarLinha()
{
    const int r = linhaAtual();
    // Without a row only the labels are emptied. The buttons keep their state, so the handlers
    // check linhaAtual for themselves.
    if (r < 0) {
        for (QLabel* l : { lblChave, lblRecibo, lblPasta, lblArquivo, lblStatus, lblMotivo })
            l->clear();
        return;
    }
    const DetalhesNFCe d = Detalhes_NFCe(m_linhas[std::size_t(r)]);
    lblChave->setText(d.chaveNFe);
    lblRecibo->setText(d.recibo);
    // The folder of a file found as this machine names it (the stored form uses "\\" whatever the system); without
    // one the line says what is pending.
    lblPasta->setText(d.caminho.isEmpty() ? d.pasta : plataforma::caminhoExibido(d.pasta));
    lblArquivo->setText(d.arquivo);
    lblStatus->setText(d.linhaStatus);
    lblMotivo->setText(d.motivo);
    // name() gives the colour as #rrggbb, the form a style sheet takes, so all six labels share
    // the colour of the row's status.
    const QString estilo = QStringLiteral("color: %1;").arg(cor(d.cor).name());
    for (QLabel* l : { lblChave, lblRecibo, lblPasta, lblArquivo, lblStatus, lblMotivo })
        l->setStyleSheet(estilo);
    aplicar(btnEnviar, d.enviar);
    aplicar(btnConsultar, d.consultar);
    aplicar(btnConsultaCompleta, d.consultaCompleta);
    aplicar(btnCancelar, d.cancelar);
    aplicar(btnImprimir, d.imprimir);
}

void TF_NFc000_Gerenciador::Pesquisa(const QString& texto)
{
    // An empty search text would match the first row, since every string starts with the empty
    // one; the selection stays where it is instead.
    if (m_linhas.empty() || texto.isEmpty())
        return;
    const int opcao = rgConsultarPor->checkedId();
    const QString procurado = opcao == 0 ? Somente_Numeros_Zeros(texto, 7) : texto;
    for (int i = 0; i < int(m_linhas.size()); ++i) {
        const LinhaGerenciadorNFCe& l = m_linhas[std::size_t(i)];
        // The number is filled with zeros to seven places: 123 becomes 0000123. Seven is the least
        // width, so a longer number is kept whole. It has to agree with the 7 used for the typed
        // text above.
        const QString valor = opcao == 0 ? QStringLiteral("%1").arg(l.nrNF, 7, 10, QLatin1Char('0'))
            : opcao == 1                 ? l.nomeCliente.toUpper()
                                         : l.cgcCpfCliente;
        // The first row in list order whose value begins with the text wins: MAR stops at the
        // first name starting with MAR. When nothing matches, the selection does not move.
        if (valor.startsWith(procurado)) {
            selecionar(i);
            return;
        }
    }
}

void TF_NFc000_Gerenciador::btnEnviarClick()
{
    const int r = linhaAtual();
    if (r < 0)
        return;
    // Held as a copy, so the send and the query after it work on the row as it was when clicked,
    // whatever happens to m_linhas meanwhile.
    const LinhaGerenciadorNFCe l = m_linhas[std::size_t(r)];
    QStringList log;
    M_Andamento->clear();
    M_Andamento->show();
    // The details are fetched anew for the send instead of being taken from the labels, which date
    // from the moment the row was selected.
    const bool enviou = Envia_NFCe_Gerenciador(l, Detalhes_NFCe(l), Certificado_Emitente_NFCe(), log);
    M_Andamento->clear();
    M_Andamento->hide();
    if (!enviou)
        return;
    // Asked by the key in the copied row before the reload, because Atualiza_Lista moves the
    // selection to the last row.
    const QStringList notas = Situacao_Notas_Da_Venda(l.chave);
    Atualiza_Lista();
    if (!notas.isEmpty())
        ExibeMsg(QStringLiteral("Situação das NFC-e desta venda após o envio:|") + notas.join(QLatin1Char('|')),
            QStringLiteral("Enviar NFC-e"), MsgInformacao);
}

void TF_NFc000_Gerenciador::btnImprimirClick()
{
    const int r = linhaAtual();
    if (r < 0)
        return;
    const LinhaGerenciadorNFCe& l = m_linhas[std::size_t(r)];
    // The print function is a hook that may not be set, in which case the user gets a message
    // instead of a call.
    if (envioNFCeGerenciador().imprimir)
        envioNFCeGerenciador().imprimir(l.chave, l.codigoCliente);
    else
        ExibeMsg(QStringLiteral("A impressão da NFC-e não está disponível nesta instalação."),
            QStringLiteral("Imprimir NFC-e"), MsgAviso);
}

void TF_NFc000_Gerenciador::btnRecriarXmlClick()
{
    const int r = linhaAtual();
    if (r < 0)
        return;
    const LinhaGerenciadorNFCe& l = m_linhas[std::size_t(r)];
    QString resposta;
    // The status argument is left empty here, whereas the order consultation's hook passes on the
    // status it was given.
    Consulta_NFCe_Pela_Chave(l.chaveNFe, l.chave, resposta, QString(), true);
}

void TF_NFc000_Gerenciador::btnInutilizarClick()
{
    const int r = linhaAtual();
    // A selected row must pass this confirmation first. With no row selected the screen still
    // opens, for numbers typed by hand.
    if (r >= 0 && !Confirma_Inutilizacao_Contingencia(m_linhas[std::size_t(r)]))
        return;
    TF_NFc999_Inutiliza_Nr_NFC tela(this);
    // A passed-over number opens the screen with its run of numbers, for its own branch.
    if (r >= 0) {
        const LinhaGerenciadorNFCe& l = m_linhas[std::size_t(r)];
        const FaixaLacunaNFCe faixa = Faixa_Lacuna_NFCe(m_linhas, l);
        // A start of 0 means the row belongs to no run of passed-over numbers, and the screen then
        // opens without preset values. For a run from 105 to 107 it gets "105" and "107". They
        // must be set before exec, as the screen reads them when it is first shown.
        if (faixa.inicial > 0) {
            tela.Nr_NFCe_Atual = QString::number(faixa.inicial);
            tela.Nr_NFCe_Final = QString::number(faixa.final);
            tela.Chave_NFCe_Atual = QString::number(l.chave);
        }
    }
    // The screen answers Accepted only for a granted voiding; closing it any other way leaves the
    // list as it is.
    if (tela.exec() == QDialog::Accepted)
        Atualiza_Lista();
}

// Answers true for a key it has used up and false for one that should keep its usual effect.
// Several keys count only while a certain field has the focus.
bool TF_NFc000_Gerenciador::teclasProprias(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F11:
        edtDataInicial->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (focusWidget() == edtDataFinal) {
            Periodo_Todas_Filiais();
            // Enter is used up by loading the list, while Tab loads it as well but answers false,
            // so its normal handling still follows.
            return e->key() != Qt::Key_Tab;
        }
        return false;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (focusWidget() == Grid) {
            // Works from the present height, one pixel per press: at 300 pixels, plus sets the
            // minimum to 301 and minus to 299.
            Grid->setMinimumHeight(Grid->height() + (e->key() == Qt::Key_Plus ? 1 : -1));
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The list can be walked while the focus stays in the search box. The test for an empty
        // list also protects the clamp below, whose upper limit would be -1, under its lower one.
        if (focusWidget() == edtPesquisa && !m_linhas.empty()) {
            const int passo = e->key() == Qt::Key_Up ? -1
                : e->key() == Qt::Key_Down           ? 1
                : e->key() == Qt::Key_PageUp         ? -10
                                                     : 10;
            // No current row counts as row 0, and the result is held inside the list. With 25
            // rows, Page Up from row 3 gives -7 and stops at 0; Page Down from row 20 gives 30 and
            // stops at 24.
            selecionar(std::clamp(std::max(linhaAtual(), 0) + passo, 0, int(m_linhas.size()) - 1));
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace pellurix
