/*
 * Builds eight floating panels over the NF-e entry form once, hidden, and moves the user between
 * them as each button's answer comes back from the core. A confirmed CFOP leads to the CST choice
 * or to the purpose step, which may open the return panel, the destination question or the CFOP
 * suggestions. Rules run in free functions on the shared NotaEntrada; these methods copy controls
 * into it, call them and show the next panel. `painelAberto` tells the rest of the form that a
 * panel is up, so a path that hides a panel must end in fim() or show another.
 */
#include "nfe/entry/forms/PaineisFlutuantesNF.h"

#include "nfe/entry/NaturezaInclusaoNF.h"
#include "nfe/entry/NaturezasNF.h"
#include "nfe/entry/NotaDevolucao.h"
#include "shared/texto/Utf8.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace pellurix {

using namespace nfe;

namespace {

// The panel must already have its layout, as painel() gives it, because the grid is appended there
// through `layout()`. The grid starts with no rows; whoever fills it sets the row count first.
QTableWidget* grade(QFrame* pai, const char* nome, const QStringList& colunas)
{
    auto* g = new QTableWidget(0, int(colunas.size()), pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(colunas);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    pai->layout()->addWidget(g);
    return g;
}

// The row must exist already: setItem() does not add rows.
void linhaColorida(QTableWidget* g, int linha, const QStringList& valores, bool marcada)
{
    for (int c = 0; c < valores.size(); ++c) {
        auto* celula = new QTableWidgetItem(valores.at(c));
        // The proposed row is written in green.
        celula->setForeground(marcada ? QColor(0x00, 0x80, 0x00) : QColor(Qt::black));
        // The table takes ownership of the cell and deletes the one it replaces, so refilling a
        // grid needs no clearing first.
        g->setItem(linha, c, celula);
    }
}

} // namespace

// `nota` and `servicos` are kept as references and must outlive this object. The panels are
// children of `tela`, not of this object, so that they float over the form's own controls. Panels
// are made before their contents, since each button and grid goes into the panel's layout in the
// order of the calls.
PaineisFlutuantesNF::PaineisFlutuantesNF(QWidget* tela, NotaEntrada& nota, ServicosEntradaNF& servicos,
    std::function<void()> atualizar, std::function<void()> prosseguirParaTotal)
    : QObject(tela)
    , m_tela(tela)
    , m_nota(nota)
    , m_servicos(servicos)
    , m_atualizar(std::move(atualizar))
    , m_prosseguirParaTotal(std::move(prosseguirParaTotal))
{
    m_cfop = painel("pnCFOP", t("Informe o CFOP:"));
    m_edCFOP = new QLineEdit(m_cfop);
    m_edCFOP->setObjectName(QStringLiteral("edCFOP"));
    // The filter sees the keys before the edit does, which lets eventFilter() drop characters that
    // do not belong to a CFOP.
    m_edCFOP->installEventFilter(this);
    m_cfop->layout()->addWidget(m_edCFOP);
    m_descCFOP = new QLabel(m_cfop);
    m_descCFOP->setObjectName(QStringLiteral("lbDescCFOP"));
    m_cfop->layout()->addWidget(m_descCFOP);
    // textEdited fires only for the user's typing, so the setText() below does not come back into
    // this handler.
    connect(m_edCFOP, &QLineEdit::textEdited, this, [this](const QString& texto) {
        CFOP_Assistente_Digitado(m_nota, texto);
        // The core may rewrite what was typed. The edit is touched only when the texts differ,
        // because setText() would move the cursor on every key.
        if (m_edCFOP->text() != m_nota.botoes.edCFOP) {
            m_edCFOP->setText(m_nota.botoes.edCFOP);
            m_edCFOP->setCursorPosition(int(m_nota.botoes.edCFOP.size()));
        }
        m_descCFOP->setText(m_nota.paineis.descricaoCFOP);
    });
    botao(m_cfop, "btnConfirmaCFOP", QStringLiteral("OK"),
        [this] { tratarInicioCFOP(Confirma_Painel_CFOP(m_nota, m_servicos)); });
    botao(m_cfop, "btnFecharCFOP", QStringLiteral("Fechar"), [this] {
        Fecha_Painel_CFOP(m_nota);
        // Hidden before fim(), which works out `painelAberto` from the panels still visible.
        esconder(m_cfop);
        fim();
    });

    m_destino = painel("pnDestino", t("O destinatário será de:"));
    // The third value is the destination class handed to Escolhe_Destino: "Outro Estado", for
    // example, passes 2. The key handler in tecla() reaches the same buttons with 1, 2 and 3.
    for (const auto& [nome, texto, classe] : { std::tuple { "btnEstadual", "Estadual", 1 },
             std::tuple { "btnInterestadual", "Outro Estado", 2 }, std::tuple { "btnExterior", "Exterior", 3 } })
        botao(m_destino, nome, t(texto), [this, classe = classe] {
            esconder(m_destino);
            mostrarSugestao(Escolhe_Destino(m_nota, classe));
        });
    botao(m_destino, "btnFecharDest", QStringLiteral("Fechar"), [this] {
        m_nota.paineis.painelDestino = false;
        m_nota.paineis.painelAberto = m_nota.paineis.devolucaoVisivel;
        esconder(m_destino);
        fim();
    });

    m_sugestao = painel("pnCFOPSugerido", QStringLiteral("Escolha o CFOP"));
    m_gridCFOP = grade(m_sugestao, "gridCFOP", { QStringLiteral("CFOP"), t("Descrição") });
    m_semConfiguracao = new QLabel(m_sugestao);
    m_semConfiguracao->setObjectName(QStringLiteral("lbNomeCFOP"));
    m_sugestao->layout()->addWidget(m_semConfiguracao);
    m_edCFOPSug = new QLineEdit(m_sugestao);
    m_edCFOPSug->setObjectName(QStringLiteral("edCFOPSug"));
    m_edCFOPSug->setToolTip(t("Use aqui para informar um CFOP diferente dos sugeridos acima"));
    m_sugestao->layout()->addWidget(m_edCFOPSug);
    // The typed code is normalised and, if it is one of the suggestions, its row is selected. A
    // code outside the list gives a negative index and leaves the selection where it was.
    connect(m_edCFOPSug, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const QString cfop = Normaliza_CFOP_Digitado(texto);
        if (cfop != texto)
            m_edCFOPSug->setText(cfop);
        if (const int i = m_gradeCFOP.indiceDe(cfop); i >= 0)
            m_gridCFOP->selectRow(i);
    });
    botao(m_sugestao, "btnConfirmarCFOP", QStringLiteral("OK"), [this] { confirmarSugestao(); });
    botao(m_sugestao, "btnCancelarCFOP", QStringLiteral("Cancelar"), [this] {
        esconder(m_sugestao);
        // A true result goes back to the destination question. fim() then finds that panel visible
        // and keeps `painelAberto` true.
        if (Cancela_CFOP_Sugerido(m_nota))
            mostrar(m_destino);
        fim();
    });
    botao(m_sugestao, "btnConfigCFOP", QStringLiteral("Configurar"), [this] {
        if (Configura_CFOPs_Sugeridos(m_nota))
            mostrarSugestao(Sugere_CFOP_Finalidade(m_nota, false));
    });

    m_operacao = painel("pnOperacao", QString());
    // Finds the title label made by painel(). It has to run before `m_estatistica` is created,
    // while the title is still the panel's only QLabel.
    m_tituloOperacao = m_operacao->findChild<QLabel*>();
    m_tituloOperacao->setObjectName(QStringLiteral("lbTituloOperacao"));
    m_gridOperacao = grade(m_operacao, "gridOperacao",
        { QStringLiteral("CST"), t("Descrição"), QStringLiteral("Compatibilidade"), t("Destinatário") });
    m_estatistica = new QLabel(m_operacao);
    m_estatistica->setObjectName(QStringLiteral("Label187"));
    m_operacao->layout()->addWidget(m_estatistica);
    botao(m_operacao, "btConfirmaOp", QStringLiteral("OK"), [this] { confirmarEscolhaCST(); });
    botao(m_operacao, "btCancelarOP", QStringLiteral("Cancelar"), [this] { cancelarEscolhaCST(); });
    // Switches between the suggested codes and the full list, then reloads the grid. The choice
    // stays in force until abrirEscolhaDoItem() sets it back to suggested only.
    botao(m_operacao, "btMostrarTodos", QStringLiteral("Mostrar Todos"), [this] {
        m_somenteSugeridos = !m_somenteSugeridos;
        abrirEscolhaCST();
    });

    m_devolucao = painel("pnDevolucao", t("Devoluções"));
    m_chaveDevolucao = new QLineEdit(m_devolucao);
    m_chaveDevolucao->setObjectName(QStringLiteral("edDevChave"));
    m_chaveDevolucao->setMaxLength(64);
    m_devolucao->layout()->addWidget(m_chaveDevolucao);
    // textChanged, unlike textEdited, also fires on setText(), so a key filled in by the "Compra"
    // button passes through the same core call as a typed one.
    connect(m_chaveDevolucao, &QLineEdit::textChanged, this,
        [this](const QString& chave) { Chave_Devolucao_Alterada(m_nota, chave); });
    botao(m_devolucao, "btnDevSelecionar", QStringLiteral("Compra"), [this] {
        Seleciona_Compra_Devolucao(m_nota);
        m_chaveDevolucao->setText(m_nota.cab.chaveDevolucao);
        m_chaveDevolucao->setFocus();
    });
    botao(m_devolucao, "btnDevOK", QStringLiteral("&OK"), [this] { confirmarDevolucao(); });
    botao(m_devolucao, "btnDevCancelar", QStringLiteral("Volta&r"), [this] {
        Volta_Devolucao(m_nota);
        esconder(m_devolucao);
        // confirmarDevolucao() may have left the panel disabled; it has to be usable the next time
        // it opens.
        m_devolucao->setEnabled(true);
        fim();
    });

    m_natureza = painel("pnNaturezaOperacao", t("Confirme a Natureza da Operação"));
    m_naturezas = new QComboBox(m_natureza);
    m_naturezas->setObjectName(QStringLiteral("CB_Natureza_Operacao_Confirma"));
    m_natureza->layout()->addWidget(m_naturezas);
    // A refused choice leaves the panel open. Otherwise the panel is closed and the form refreshed
    // before `m_prosseguirParaTotal` runs, so the next step does not start with this panel still
    // marked as open.
    botao(m_natureza, "btnConfirmaNatureza", QStringLiteral("Confirmar"), [this] {
        if (!Confirma_Natureza(m_nota, m_naturezas->currentIndex()))
            return;
        m_nota.paineis.painelAberto = false;
        esconder(m_natureza);
        fim();
        m_prosseguirParaTotal();
    });
    botao(m_natureza, "btnCancelarNatureza", QStringLiteral("Cancelar"), [this] {
        m_nota.paineis.painelAberto = false;
        esconder(m_natureza);
        fim();
    });
    botao(m_natureza, "BtnInserir_NatOper", QStringLiteral("+"), [this] { abrirNovaNatureza(); });
    m_natureza->findChild<QPushButton*>(QStringLiteral("BtnInserir_NatOper"))
        ->setToolTip(t("Incluir uma Natureza de Operação"));

    m_novaNatureza = painel("pnNatureza", t("Incluir Natureza da Operação"));
    m_finalidadesNatureza = new QComboBox(m_novaNatureza);
    m_finalidadesNatureza->setObjectName(QStringLiteral("cbFinalidade"));
    m_novaNatureza->layout()->addWidget(m_finalidadesNatureza);
    m_descricaoNatureza = new QLineEdit(m_novaNatureza);
    m_descricaoNatureza->setObjectName(QStringLiteral("edNovaNaturezaDesc"));
    m_descricaoNatureza->setPlaceholderText(t("Descrição da natureza"));
    m_novaNatureza->layout()->addWidget(m_descricaoNatureza);
    m_cfopNatureza = new QLineEdit(m_novaNatureza);
    m_cfopNatureza->setObjectName(QStringLiteral("edNatCFOP"));
    m_cfopNatureza->setPlaceholderText(QStringLiteral("CFOP"));
    m_novaNatureza->layout()->addWidget(m_cfopNatureza);
    connect(m_cfopNatureza, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const QString cfop = Normaliza_CFOP_Digitado(texto);
        if (cfop != texto)
            m_cfopNatureza->setText(cfop);
    });
    botao(m_novaNatureza, "btOkNatureza", QStringLiteral("OK"), [this] { incluirNatureza(); });
    // No fim() here: when "+" opened this panel, the nature panel is still visible below and
    // `painelAberto` must stay true.
    botao(m_novaNatureza, "btCancelarNatureza", QStringLiteral("Cancelar"), [this] {
        esconder(m_novaNatureza);
        m_naturezas->setFocus();
    });

    // "Outras Finalidades": its purposes are not offered yet; OK and Cancel close it.
    m_mais = painel("pnMaisCFOPs", QStringLiteral("Outras Finalidades"));
    for (const char* texto : { "Compras", "Importação", "Exportação", "Anulação de VR", "Aquisição de Serv.",
             "Prestação de Serv.", "Industrialização" })
        botao(m_mais, "", t(texto), [] {})->setEnabled(false);
    for (const char* nome : { "btnMaisOK", "btnMaisCancelar" })
        botao(m_mais, nome,
            QString::fromLatin1(nome) == QLatin1String("btnMaisOK") ? QStringLiteral("&OK")
                                                                    : QStringLiteral("Cance&lar"),
            [this] {
                Fecha_Mais_Finalidades(m_nota);
                esconder(m_mais);
                fim();
            });
}

// Opens the code choice on behalf of an item. `escolhido` runs once after a confirmation and is
// dropped on cancel; the list starts again with suggested codes only.
void PaineisFlutuantesNF::abrirEscolhaDoItem(std::function<void()> escolhido)
{
    m_codigoEscolhido = std::move(escolhido);
    m_somenteSugeridos = true;
    abrirEscolhaCST();
}

void PaineisFlutuantesNF::abrirMaisFinalidades()
{
    Escolhe_Mais_Finalidades(m_nota);
    mostrar(m_mais);
    m_atualizar();
}

// Proposes the first item's CFOP, or an empty one when the NF has no items, and offers the
// purposes the core gives for it.
void PaineisFlutuantesNF::abrirNovaNatureza()
{
    const QString cfop = m_nota.itens.isEmpty() ? QString() : m_nota.itens.first().CFOP_ITENS;
    m_descricaoNatureza->clear();
    m_cfopNatureza->setText(cfop);
    m_finalidadesNatureza->clear();
    m_finalidadesNatureza->addItems(Finalidades_Nova_Natureza(cfop));
    // Filling an empty combo selects its first entry. With one purpose that is wanted; with two or
    // more, or none, -1 clears it so that the user has to choose.
    m_finalidadesNatureza->setCurrentIndex(m_finalidadesNatureza->count() == 1 ? 0 : -1);
    mostrar(m_novaNatureza);
    m_finalidadesNatureza->setFocus();
}

// The core validates and inserts; its answer says which control needs attention and whether the
// panel may close. On closing, the nature combo is filled again from the record, where the core
// keeps the list and the selected index.
void PaineisFlutuantesNF::incluirNatureza()
{
    const ResultadoNovaNatureza r = Inclui_Natureza_Operacao(
        m_nota, { m_finalidadesNatureza->currentText(), m_descricaoNatureza->text(), m_cfopNatureza->text() });
    // `campo` is matched against object names inside this panel, so renaming a control here breaks
    // the focus on a refused field.
    if (!r.campo.isEmpty())
        if (auto* campo = m_novaNatureza->findChild<QWidget*>(r.campo))
            campo->setFocus();
    if (!r.fecharPainel)
        return;
    esconder(m_novaNatureza);
    m_naturezas->clear();
    m_naturezas->addItems(m_nota.cab.naturezas);
    m_naturezas->setCurrentIndex(m_nota.cab.indiceNatureza);
    m_naturezas->setFocus();
}

// Makes a hidden frame with a vertical layout and its title as the first widget. The explicit
// hide() keeps it closed when the form itself is shown.
QFrame* PaineisFlutuantesNF::painel(const char* nome, const QString& titulo)
{
    auto* p = new QFrame(m_tela);
    p->setObjectName(QString::fromLatin1(nome));
    p->setFrameShape(QFrame::Box);
    p->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(p);
    auto* rotulo = new QLabel(titulo, p);
    layout->addWidget(rotulo);
    p->hide();
    return p;
}

// The object name matters beyond styling: tecla() finds the buttons by it. Using this object as
// the connection's context drops the action when the object is destroyed.
QPushButton* PaineisFlutuantesNF::botao(
    QFrame* painel, const char* nome, const QString& texto, std::function<void()> acao)
{
    auto* b = new QPushButton(texto, painel);
    b->setObjectName(QString::fromLatin1(nome));
    connect(b, &QPushButton::clicked, this, std::move(acao));
    painel->layout()->addWidget(b);
    return b;
}

// Marks a panel as open, but does not refresh the form; callers run `m_atualizar` when the record
// has changed.
void PaineisFlutuantesNF::mostrar(QFrame* painel)
{
    // The size must be settled before centring, since texts may have changed since the last time.
    // On a form 800 wide, a panel 300 wide lands at x = 250.
    painel->adjustSize();
    painel->move((m_tela->width() - painel->width()) / 2, (m_tela->height() - painel->height()) / 2);
    painel->show();
    // Places it above panels that stay visible underneath, such as the CFOP panel under the code
    // choice.
    painel->raise();
    m_nota.paineis.painelAberto = true;
}

// Leaves `painelAberto` as it is, so that one panel can give way to another without the form
// seeing a gap.
void PaineisFlutuantesNF::esconder(QFrame* painel)
{
    painel->hide();
}

// Common end of a step: the flag is computed from what is really visible, so closing an upper
// panel keeps it true while a lower one remains. It must be set before the form is refreshed.
void PaineisFlutuantesNF::fim()
{
    m_nota.paineis.painelAberto = algumVisivel();
    m_atualizar();
}

// A disabled panel still counts. isVisible() also depends on the parents, so the answer is false
// while the form itself is hidden.
bool PaineisFlutuantesNF::algumVisivel() const
{
    for (const QFrame* p :
        { m_cfop, m_destino, m_sugestao, m_operacao, m_devolucao, m_natureza, m_novaNatureza, m_mais })
        if (p->isVisible())
            return true;
    return false;
}

void PaineisFlutuantesNF::abrirInicioPorCFOP()
{
    Escolhe_Inicio_Por_CFOP(m_nota);
    m_edCFOP->setText(m_nota.botoes.edCFOP);
    mostrar(m_cfop);
    m_edCFOP->setFocus();
    m_atualizar();
}

// When a code must be chosen, the CFOP panel stays visible below the grid, and
// confirmarEscolhaCST() relies on that. Advancing closes it before the purpose is handled. Any
// other result keeps it open with the focus on the code.
void PaineisFlutuantesNF::tratarInicioCFOP(const PassoInicioCFOP& passo)
{
    switch (passo.resultado) {
    case ResultadoInicioCFOP::EscolherCodigo:
        abrirEscolhaCST();
        return;
    case ResultadoInicioCFOP::Avancou:
        esconder(m_cfop);
        tratarFinalidade(passo.finalidade);
        return;
    default:
        m_edCFOP->setFocus();
        fim();
    }
}

// An action that needs neither the return panel nor suggestions ends the step with fim().
void PaineisFlutuantesNF::tratarFinalidade(AcaoFinalidade acao)
{
    if (acao == AcaoFinalidade::PainelDevolucao) {
        m_chaveDevolucao->setText(m_nota.cab.chaveDevolucao);
        mostrar(m_devolucao);
        m_chaveDevolucao->setFocus();
        m_atualizar();
        return;
    }
    if (acao == AcaoFinalidade::SugerirCFOP) {
        mostrarSugestao(Sugere_CFOP_Finalidade(m_nota, true));
        return;
    }
    fim();
}

// If the destination is still unknown, asks for it and leaves the grid alone; the answer comes
// back here with a new step. Otherwise row i of the grid is entry i of `m_gradeCFOP.linhas`, which
// lets confirmarSugestao() use the selected row as an index.
void PaineisFlutuantesNF::mostrarSugestao(const PassoSugestaoCFOP& passo)
{
    if (passo.perguntarDestino) {
        mostrar(m_destino);
        m_atualizar();
        return;
    }
    m_gradeCFOP = passo.grade;
    m_gridCFOP->setRowCount(int(m_gradeCFOP.linhas.size()));
    for (int i = 0; i < m_gradeCFOP.linhas.size(); ++i) {
        const CFOPSugerido& l = m_gradeCFOP.linhas.at(i);
        // Type "V" marks the proposed row.
        linhaColorida(m_gridCFOP, i, { l.codigo, l.descricao }, l.tipo == QLatin1String("V"));
    }
    if (m_gradeCFOP.atual >= 0)
        m_gridCFOP->selectRow(m_gradeCFOP.atual);
    m_semConfiguracao->setText(passo.semConfiguracao);
    m_edCFOPSug->setText(m_nota.botoes.edCFOPSug);
    mostrar(m_sugestao);
    m_edCFOPSug->setFocus();
    m_atualizar();
}

// Hands the core both the typed code and the selected row, and lets it decide. A result other than
// the two handled leaves the panel open with the focus on the code.
void PaineisFlutuantesNF::confirmarSugestao()
{
    m_nota.botoes.edCFOPSug = m_edCFOPSug->text().trimmed();
    // With no current row, which Qt reports as -1, the index the core proposed is kept.
    m_gradeCFOP.atual = m_gridCFOP->currentRow() >= 0 ? m_gridCFOP->currentRow() : m_gradeCFOP.atual;
    switch (Confirma_CFOP_Sugerido(m_nota, m_servicos, m_gradeCFOP)) {
    case ResultadoCFOPSugerido::EscolherCodigo:
        esconder(m_sugestao);
        abrirEscolhaCST();
        return;
    case ResultadoCFOPSugerido::Confirmado:
        esconder(m_sugestao);
        fim();
        return;
    default:
        m_edCFOPSug->setFocus();
    }
}

void PaineisFlutuantesNF::abrirEscolhaCST()
{
    m_nota.paineis.painelOperacao = true;
    m_gradeOperacao = Carrega_Grade_Operacao(m_nota, Tipo_Codigo_Operacao(m_nota), m_somenteSugeridos);
    m_tituloOperacao->setText(m_gradeOperacao.titulo);
    // The first column is headed by the type of code loaded, in place of the fixed "CST".
    m_gridOperacao->setHorizontalHeaderItem(0, new QTableWidgetItem(m_gradeOperacao.tipo));
    m_gridOperacao->setRowCount(int(m_gradeOperacao.linhas.size()));
    for (int i = 0; i < m_gradeOperacao.linhas.size(); ++i) {
        const CodigoOperacao& l = m_gradeOperacao.linhas.at(i);
        linhaColorida(
            m_gridOperacao, i, { l.codigo, l.descricao, l.compativel, l.destinatario }, l.tipo == QLatin1String("V"));
    }
    if (m_gradeOperacao.atual >= 0)
        m_gridOperacao->selectRow(m_gradeOperacao.atual);
    m_estatistica->setText(m_gradeOperacao.estatistica);
    mostrar(m_operacao);
    m_gridOperacao->setFocus();
    m_atualizar();
}

void PaineisFlutuantesNF::confirmarEscolhaCST()
{
    if (m_gridOperacao->currentRow() >= 0)
        m_gradeOperacao.atual = m_gridOperacao->currentRow();
    esconder(m_operacao);
    // Read before hiding, as it would be false afterwards. Confirma_CST_CSOSN receives it through
    // `painelCFOP`, so that assignment has to come before the call.
    const bool cfopAberto = m_cfop->isVisible();
    esconder(m_cfop);
    esconder(m_devolucao);
    m_devolucao->setEnabled(true);
    m_nota.paineis.painelCFOP = cfopAberto;
    Confirma_CST_CSOSN(m_nota, m_servicos, m_gradeOperacao);
    // The callback is emptied before it is called, so it may open another choice through
    // abrirEscolhaDoItem() without its new callback being wiped.
    if (m_codigoEscolhido)
        std::exchange(m_codigoEscolhido, {})();
    fim();
}

// The pending callback is dropped so that a later confirmation from another path does not run it.
// `painelSugestao` is read after the core's cancel; when set, the suggestions are loaded and shown
// again.
void PaineisFlutuantesNF::cancelarEscolhaCST()
{
    esconder(m_operacao);
    m_codigoEscolhido = {};
    Cancela_CST_CSOSN(m_nota);
    if (m_nota.paineis.painelSugestao)
        mostrarSugestao(Sugere_CFOP_Finalidade(m_nota, false));
    fim();
}

void PaineisFlutuantesNF::confirmarDevolucao()
{
    // Sends the key once more without surrounding spaces, since the edit's own handler passes the
    // text as typed.
    Chave_Devolucao_Alterada(m_nota, m_chaveDevolucao->text().trimmed());
    if (!Confirma_Devolucao(m_nota, m_servicos, true)) {
        m_chaveDevolucao->setFocus();
        return;
    }
    // The panel stays visible but disabled under the suggestions. tecla() skips it in that state,
    // and confirmarEscolhaCST() closes and enables it again.
    m_devolucao->setEnabled(false);
    mostrarSugestao(Sugere_CFOP_Finalidade(m_nota, true));
}

// Clears the earlier confirmation and selects the nature for the first item's CFOP, empty when
// there are no items. The combo is filled after that call so that it shows the resulting index.
// Leaving with "Confirmar" is what goes on to the totals.
void PaineisFlutuantesNF::abrirConfirmaNatureza()
{
    m_nota.paineis.naturezaConfirmada = false;
    Seleciona_Natureza_Pelo_CFOP(m_nota, m_nota.itens.isEmpty() ? QString() : m_nota.itens.first().CFOP_ITENS);
    m_naturezas->clear();
    m_naturezas->addItems(m_nota.cab.naturezas);
    m_naturezas->setCurrentIndex(m_nota.cab.indiceNatureza);
    mostrar(m_natureza);
    m_naturezas->setFocus();
    m_atualizar();
}

// Returning true swallows the key before the edit gets it; false lets it through.
bool PaineisFlutuantesNF::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_edCFOP && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Arrows, Home and similar keys carry no text and must still reach the edit.
        if (tecla->text().size() != 1)
            return false;
        QChar c = tecla->text().at(0);
        // Backspace does carry a text, character 8, and would otherwise be judged as a typed
        // character.
        if (c == QChar(8))
            return false;
        // Step 1's letters act as its buttons; only the CFOP's own characters are typed.
        return Tecla_CFOP(c) != TeclaCFOP::Aceita;
    }
    return QObject::eventFilter(objeto, evento);
}

// Routes a form key to the uppermost open panel and returns whether it was taken. The order of the
// tests is the stacking order: the new-nature panel comes before the nature panel that opens it,
// and the code grid before the suggestions and the CFOP panel. A new panel needs its test placed
// by the same rule.
bool PaineisFlutuantesNF::tecla(QKeyEvent* evento)
{
    const int k = evento->key();
    const bool confirma = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_F12;
    const bool cancela = k == Qt::Key_Escape;
    // Goes through the button, so keyboard and mouse run the same action. The search covers the
    // whole form and returns the first match, so these object names must be unique in it.
    const auto clicar = [this](const char* nome) {
        if (auto* b = m_tela->findChild<QPushButton*>(QString::fromLatin1(nome)); b && b->isEnabled())
            b->click();
    };
    // The panel opened last lies on top.
    if (m_novaNatureza->isVisible()) {
        if (confirma || cancela)
            clicar(confirma ? "btOkNatureza" : "btCancelarNatureza");
        // Other keys are reported as not taken here, and likewise for the CFOP and return panels.
        // The panels tested between them report every key as taken, which keeps the form's
        // shortcuts from acting behind them.
        return confirma || cancela;
    }
    if (m_mais->isVisible()) {
        if (confirma || cancela)
            clicar(confirma ? "btnMaisOK" : "btnMaisCancelar");
        return true;
    }
    if (m_natureza->isVisible()) {
        if (confirma || cancela)
            clicar(confirma ? "btnConfirmaNatureza" : "btnCancelarNatureza");
        return true;
    }
    if (m_operacao->isVisible()) {
        if (confirma || cancela)
            clicar(confirma ? "btConfirmaOp" : "btCancelarOP");
        return true;
    }
    if (m_sugestao->isVisible()) {
        if (confirma || cancela)
            clicar(confirma ? "btnConfirmarCFOP" : "btnCancelarCFOP");
        return true;
    }
    if (m_destino->isVisible()) {
        // Only 1, 2, 3 and Esc act here. Enter and F12 are taken without effect, as there is no
        // default destination to confirm.
        if (k >= Qt::Key_1 && k <= Qt::Key_3)
            clicar(k == Qt::Key_1 ? "btnEstadual" : (k == Qt::Key_2 ? "btnInterestadual" : "btnExterior"));
        else if (cancela)
            clicar("btnFecharDest");
        return true;
    }
    if (m_cfop->isVisible()) {
        if (confirma || cancela)
            clicar(confirma ? "btnConfirmaCFOP" : "btnFecharCFOP");
        return confirma || cancela;
    }
    // While disabled, the return panel has already been confirmed and must not answer Enter a
    // second time.
    if (m_devolucao->isVisible() && m_devolucao->isEnabled()) {
        if (confirma || cancela)
            clicar(confirma ? "btnDevOK" : "btnDevCancelar");
        return confirma || cancela;
    }
    return false;
}

} // namespace pellurix
