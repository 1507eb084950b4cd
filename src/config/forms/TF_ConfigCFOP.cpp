/*
 * Lets the user edit the list of CFOPs suggested for one finality. Carrega_CFOPs() is the centre:
 * it reads the two radio groups and the finality, fills the grid of available codes and the list
 * of suggestions, and runs again when a filter changes. m_disponiveis backs the grid row by row,
 * and m_sugestoes holds the full set of suggested codes, of which a reload shows those that pass
 * the filter. Additions and removals touch the set and the list together; nothing is stored until
 * btConfirmaOpClick(). The last part lets the look-up mechanism open the same screen.
 */
#include "config/forms/TF_ConfigCFOP.h"

#include "shared/config/Configuracao.h"
#include "shared/consultas/Consultas.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
const QString kTitulo = QStringLiteral("Configuração de Finalidades (CFOPs Sugeridos)");

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, const QString& dica)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    // Keeps Enter in the search box from pressing a button of the dialog.
    b->setAutoDefault(false);
    return b;
}

QString itemDe(const CfopDisponivel& c)
{
    // The code comes first because the list's handlers read it back with left(5): "5,102 - Venda"
    // gives "5,102".
    return c.codigo + QStringLiteral(" - ") + c.nome;
}

void marcar(QButtonGroup* grupo, int id)
{
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for a
    // moment. An id of -1 matches none of the buttons and clears the group.
    grupo->setExclusive(false);
    for (QAbstractButton* b : grupo->buttons())
        b->setChecked(grupo->id(b) == id);
    grupo->setExclusive(true);
}

// The chosen item in bold navy, the others regular black.
void destacar(QButtonGroup* grupo)
{
    for (QAbstractButton* b : grupo->buttons())
        b->setStyleSheet(b->isChecked() ? QStringLiteral("font-weight: bold; color: navy") : QString());
}
} // namespace

TF_ConfigCFOP::TF_ConfigCFOP(const PresetCFOP& preset, QWidget* pai)
    : FormularioBase(QStringLiteral("F_ConfigCFOP"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Configuração de Finalidades (F_ConfigCFOP)"));
    auto* raiz = new QVBoxLayout(this);
    lbTitulo = new QLabel(kTitulo, this);
    lbTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt"));
    raiz->addWidget(lbTitulo);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Configure os CFOPs mais usados por Finalidade:"), this));
    cbFiltraFinalidade = new QComboBox(this);
    cbFiltraFinalidade->setObjectName(QStringLiteral("cbFiltraFinalidade"));
    cbFiltraFinalidade->addItems(Finalidades_NAT_OPER());
    topo->addWidget(cbFiltraFinalidade, 1);
    raiz->addLayout(topo);

    auto* meio = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("Disponíveis"), this));
    GridDisp = new QTableWidget(0, 2, this);
    GridDisp->setObjectName(QStringLiteral("GridDisp"));
    GridDisp->setHorizontalHeaderLabels({ QStringLiteral("CFOP"), QStringLiteral("Descrição CFOP/Natureza") });
    GridDisp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridDisp->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridDisp->setSelectionMode(QAbstractItemView::SingleSelection);
    GridDisp->horizontalHeader()->setStretchLastSection(true);
    GridDisp->verticalHeader()->hide();
    esquerda->addWidget(GridDisp, 1);
    edComplementoDisp = new QLineEdit(this);
    edComplementoDisp->setReadOnly(true);
    esquerda->addWidget(edComplementoDisp);
    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(new QLabel(QStringLiteral("Pesquisar"), this));
    edPesquisa = new QLineEdit(this);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    pesquisa->addWidget(edPesquisa, 1);
    QPushButton* consulta = botao(this, "btnConCFOP", QStringLiteral("F4"), QStringLiteral("Consultar CFOP"));
    pesquisa->addWidget(consulta);
    esquerda->addLayout(pesquisa);

    auto* filtros = new QGroupBox(this);
    auto* lf = new QVBoxLayout(filtros);
    lbFinalidade = new QLabel(filtros);
    lbFinalidade->setStyleSheet(QStringLiteral("font-weight: bold"));
    lf->addWidget(lbFinalidade);
    auto* grupos = new QHBoxLayout;
    auto* gOperacao = new QGroupBox(QStringLiteral("Operação"), filtros);
    auto* gDestino = new QGroupBox(QStringLiteral("Destino"), filtros);
    auto* lo = new QVBoxLayout(gOperacao);
    auto* ld = new QVBoxLayout(gDestino);
    rgOperacao = new QButtonGroup(this);
    rgDestino = new QButtonGroup(this);
    const QString uf = Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-UF")).trimmed().toUpper();
    QString noEstado;
    // The state's name goes into the labels; DF takes "do" where another state takes "de".
    Primeira_Maiuscula(Nome_Estado_Com_Preposicao(uf, true), noEstado);
    const QString nome = Nome_Estado_Com_Preposicao(uf, false);
    const QString foraDo = (uf == QLatin1String("DF") ? QStringLiteral("Para fora do ") : QStringLiteral("Para fora de ")) + nome;
    for (const auto& [grupo, layout, textos] : { std::tuple { rgOperacao, lo, QStringList { QStringLiteral("Saída"), QStringLiteral("Entrada") } },
             std::tuple { rgDestino, ld, QStringList { noEstado, foraDo } } }) {
        // The position becomes the id that the filter uses: 0 Saída and 1 Entrada, 0 inside the
        // state and 1 outside.
        for (int i = 0; i < textos.size(); ++i) {
            auto* r = new QRadioButton(textos[i]);
            grupo->addButton(r, i);
            layout->addWidget(r);
        }
    }
    grupos->addWidget(gOperacao);
    grupos->addWidget(gDestino);
    lf->addLayout(grupos);
    QPushButton* todos = botao(filtros, "btnTodos", QStringLiteral("<< Todos"), QString());
    lf->addWidget(todos, 0, Qt::AlignLeft);
    esquerda->addWidget(filtros);
    meio->addLayout(esquerda, 3);

    auto* centro = new QVBoxLayout;
    centro->addStretch();
    QPushButton* incluir = botao(this, "bAddCST", QStringLiteral("Incluir"), QStringLiteral("Incluir CFOP aos sugeridos"));
    QPushButton* remover = botao(this, "SpeedButton2", QStringLiteral("Remover"), QStringLiteral("Remover CFOP dos sugeridos"));
    centro->addWidget(incluir);
    centro->addWidget(remover);
    centro->addStretch();
    meio->addLayout(centro);

    auto* direita = new QVBoxLayout;
    auto* tituloLista = new QLabel(this);
    tituloLista->setObjectName(QStringLiteral("lbTituloSel"));
    direita->addWidget(tituloLista);
    lbSel = new QListWidget(this);
    lbSel->setObjectName(QStringLiteral("lbSel"));
    lbSel->setSortingEnabled(true);
    lbSel->setToolTip(QStringLiteral("CFOPs a sugerir na Nota Fiscal"));
    direita->addWidget(lbSel, 1);
    edComplementoSel = new QLineEdit(this);
    edComplementoSel->setReadOnly(true);
    direita->addWidget(edComplementoSel);
    meio->addLayout(direita, 2);
    raiz->addLayout(meio, 1);

    edDescricao = new QLineEdit(this);
    edDescricao->setReadOnly(true);
    mmClassificacao = new QPlainTextEdit(this);
    mmObservacao = new QPlainTextEdit(this);
    for (QPlainTextEdit* m : { mmClassificacao, mmObservacao }) {
        m->setReadOnly(true);
        m->setMaximumHeight(60);
    }
    raiz->addWidget(edDescricao);
    auto* memos = new QHBoxLayout;
    memos->addWidget(mmClassificacao);
    memos->addWidget(mmObservacao);
    raiz->addLayout(memos);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    QPushButton* gravar = botao(this, "btConfirmaOp", QStringLiteral("Gravar"), QStringLiteral("Gravar alterações feitas"));
    QPushButton* cancelar
        = botao(this, "btCancelarOP", QStringLiteral("Cancelar"), QStringLiteral("Cancelar todas as alterações"));
    botoes->addWidget(gravar);
    botoes->addWidget(cancelar);
    raiz->addLayout(botoes);

    connect(consulta, &QPushButton::clicked, this, &TF_ConfigCFOP::btnConCFOPClick);
    connect(todos, &QPushButton::clicked, this, &TF_ConfigCFOP::btnTodosClick);
    connect(incluir, &QPushButton::clicked, this, &TF_ConfigCFOP::bAddCSTClick);
    connect(remover, &QPushButton::clicked, this, &TF_ConfigCFOP::SpeedButton2Click);
    connect(gravar, &QPushButton::clicked, this, &TF_ConfigCFOP::btConfirmaOpClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // idClicked comes from the user's clicks only, so marcar() can set the buttons without a
    // reload.
    connect(rgOperacao, &QButtonGroup::idClicked, this, [this] { Carrega_CFOPs(); });
    connect(rgDestino, &QButtonGroup::idClicked, this, [this] { Carrega_CFOPs(); });
    connect(GridDisp, &QTableWidget::currentCellChanged, this, [this] { cfopMostrado(); });
    connect(lbSel, &QListWidget::itemClicked, this, [this] { sugeridoEscolhido(); });
    connect(edPesquisa, &QLineEdit::textChanged, this, &TF_ConfigCFOP::edPesquisaChange);

    // The caller's presets, then the finality's lists.
    marcar(rgOperacao, preset.operacao);
    marcar(rgDestino, preset.destino);
    const QString finalidade = preset.finalidade.isEmpty() ? QStringLiteral("VENDA") : preset.finalidade;
    // The finality is set before its signal is connected, so that opening the screen does not load
    // the lists an extra time.
    cbFiltraFinalidade->setCurrentIndex(cbFiltraFinalidade->findText(finalidade));
    tituloLista->setText(QStringLiteral("A Incluir - ") + descricaoFinalidade());
    lbFinalidade->setText(descricaoFinalidade());
    connect(cbFiltraFinalidade, &QComboBox::currentIndexChanged, this, [this, tituloLista] {
        tituloLista->setText(QStringLiteral("A Incluir - ") + descricaoFinalidade());
        cbFiltraFinalidadeChange();
    });
    Carrega_CFOPs();
    edPesquisa->setFocus();
    resize(960, 620);
}

QString TF_ConfigCFOP::descricaoFinalidade() const
{
    QString texto;
    Descricao_Finalidade(cbFiltraFinalidade->currentText(), texto);
    return texto;
}

// Null when no row is current. The pointer leads into m_disponiveis and holds only until that list
// changes.
const CfopDisponivel* TF_ConfigCFOP::cfopAtual() const
{
    const int linha = GridDisp->currentRow();
    return linha >= 0 && linha < m_disponiveis.size() ? &m_disponiveis[linha] : nullptr;
}

void TF_ConfigCFOP::Carrega_CFOPs()
{
    destacar(rgOperacao);
    destacar(rgDestino);
    const QString filtro = Filtro_Digitos_CFOP(rgOperacao->checkedId(), rgDestino->checkedId());
    const QString finalidade = cbFiltraFinalidade->currentText();
    // While the set holds codes it is not read again, so a change of filter keeps additions and
    // removals not yet saved.
    if (m_sugestoes.vazia())
        m_sugestoes.carregar(Le_Sugestoes_CFOP(finalidade));
    lbSel->clear();
    for (const QString& codigo : m_sugestoes.codigos()) {
        // A code the register lost stays in the list (and is saved) without being shown.
        const auto c = Cfop_Por_Codigo(codigo);
        if (c && Passa_Filtro_CFOP(codigo, filtro))
            lbSel->addItem(itemDe(*c));
    }
    m_disponiveis = Cfops_Da_Finalidade(finalidade, filtro);
    mostrarDisponiveis();
    const QString pesquisa = edPesquisa->text();
    // A full code in the search box, such as "5,102", keeps its row if it is in the new list;
    // otherwise the first row is taken, or none in an empty grid.
    if (pesquisa.size() != 5 || !localizar(pesquisa, false))
        GridDisp->setCurrentCell(m_disponiveis.isEmpty() ? -1 : 0, 0);
    // A filter that leaves nothing is cleared, and btnTodosClick() loads again. The test on filtro
    // ends the recursion when the list is empty without a filter.
    if (m_disponiveis.isEmpty() && !filtro.isEmpty())
        btnTodosClick();
}

void TF_ConfigCFOP::mostrarDisponiveis()
{
    GridDisp->setRowCount(int(m_disponiveis.size()));
    for (int i = 0; i < m_disponiveis.size(); ++i) {
        // The dot is for display; the stored code keeps its comma, which searches and comparisons
        // use. Row and list index must stay equal, as cfopAtual() relies on it.
        GridDisp->setItem(i, 0, new QTableWidgetItem(QString(m_disponiveis[i].codigo).replace(QLatin1Char(','), QLatin1Char('.'))));
        GridDisp->setItem(i, 1, new QTableWidgetItem(m_disponiveis[i].nome));
    }
}

void TF_ConfigCFOP::cfopMostrado()
{
    const CfopDisponivel* c = cfopAtual();
    if (!c)
        return;
    edDescricao->setText(QLatin1Char(' ') + QString(c->codigo).replace(QLatin1Char(','), QLatin1Char('.'))
        + QStringLiteral(" - ") + c->nome);
    QString complemento;
    Descricao_Complementar_CFOP(c->codigo, descricaoFinalidade(), complemento);
    edComplementoDisp->setText(complemento);
    mmClassificacao->setPlainText(c->classificacao);
    mmObservacao->setPlainText(c->observacao);
}

void TF_ConfigCFOP::sugeridoEscolhido()
{
    QListWidgetItem* item = lbSel->currentItem();
    if (!item)
        return;
    edDescricao->setText(QLatin1Char(' ') + item->text());
    const QString codigo = item->text().left(5);
    QString complemento;
    Descricao_Complementar_CFOP(codigo, descricaoFinalidade(), complemento);
    edComplementoSel->setText(complemento);
    const auto c = Cfop_Por_Codigo(codigo);
    mmClassificacao->setPlainText(c ? c->classificacao : QString());
}

void TF_ConfigCFOP::adicionarItem(const CfopDisponivel& c)
{
    // The filter is not applied here, so an added code is visible at least until the next reload.
    lbSel->addItem(itemDe(c));
    m_sugestoes.incluir(c.codigo);
}

void TF_ConfigCFOP::bAddCSTClick()
{
    const CfopDisponivel* atual = cfopAtual();
    if (!atual) {
        ExibeMsg(QStringLiteral("Selecione um CFOP para ADICIONAR."), kTitulo, MsgInformacao);
        return;
    }
    const CfopDisponivel c = *atual;
    const QList<QListWidgetItem*> iguais = lbSel->findItems(itemDe(c), Qt::MatchExactly);
    // The code is already shown: it is selected and nothing is added.
    if (!iguais.isEmpty()) {
        lbSel->setCurrentItem(iguais.first());
        lbSel->setFocus();
        return;
    }
    // Here the code is in the set but not in the shown list, for example hidden by the filter, so
    // a message takes the place of the selection.
    if (m_sugestoes.contem(c.codigo)) {
        ExibeMsg(QStringLiteral("Este CFOP já foi incluso em uma lista de sugestão, verifique."), kTitulo, MsgInformacao);
        return;
    }
    // Type "F" marks a code unrelated to the finality, as the question says. The other types skip
    // the question, because && stops at the first false part.
    if (c.tipo == QLatin1String("F")
        && ExibeMsg(QStringLiteral("Deseja continuar e incluir este CFOP na lista de sugeridos?||(RECOMENDADO: NÃO)||Você "
                                   "selecionou um CFOP (")
                   + c.codigo + QStringLiteral(") não relacionado com ") + descricaoFinalidade() + QLatin1Char('.'),
               QStringLiteral("CFOP NÃO INDICADO"), MsgPergunta)
            != RespSim)
        return;
    adicionarItem(c);
    // A code may have a counterpart, which joins the list without a question of its own. One that
    // the register lacks or the list already shows is skipped.
    const QString correspondente = CFOP_Correspondente(c.codigo);
    if (correspondente.isEmpty())
        return;
    const auto outro = Cfop_Por_Codigo(correspondente);
    if (outro && lbSel->findItems(itemDe(*outro), Qt::MatchExactly).isEmpty())
        adicionarItem(*outro);
}

void TF_ConfigCFOP::SpeedButton2Click()
{
    QListWidgetItem* item = lbSel->currentItem();
    // edPesquisaChange() clears the selection but the current item remains, so both are tested;
    // otherwise Remover could take out an item that is no longer highlighted.
    if (!item || !item->isSelected())
        return;
    // The text is read before the item goes. takeItem() hands the item over, so it must be deleted
    // here.
    m_sugestoes.remover(item->text().left(5));
    delete lbSel->takeItem(lbSel->row(item));
}

// Clears both filters. The reload is explicit because marcar() does not emit idClicked.
void TF_ConfigCFOP::btnTodosClick()
{
    marcar(rgOperacao, -1);
    marcar(rgDestino, -1);
    Carrega_CFOPs();
}

// Stops at the first match in grid order. Moving the current cell also refreshes the details
// through cfopMostrado().
bool TF_ConfigCFOP::localizar(const QString& codigo, bool parcial)
{
    for (int i = 0; i < m_disponiveis.size(); ++i) {
        const QString& c = m_disponiveis[i].codigo;
        if (parcial ? c.startsWith(codigo, Qt::CaseInsensitive) : c == codigo) {
            GridDisp->setCurrentCell(i, 0);
            return true;
        }
    }
    return false;
}

void TF_ConfigCFOP::edPesquisaChange(const QString& texto)
{
    // An empty result means the text stays as typed. Otherwise setText() runs this handler again,
    // and that inner run does the search.
    const QString reescrito = Reescreve_Pesquisa_CFOP(texto);
    if (!reescrito.isEmpty()) {
        // Put back into the box, which searches again with the new text.
        edPesquisa->setText(reescrito);
        edPesquisa->setCursorPosition(int(reescrito.size()));
        return;
    }
    if (texto.size() < 3)
        return;
    lbSel->clearSelection();
    GridDisp->setCurrentCell(m_disponiveis.isEmpty() ? -1 : 0, 0);
    // Text with letters is searched as a name; the code found must then match a grid row exactly.
    if (!Somente_Letras(texto).isEmpty()) {
        const QString codigo = Localiza_CFOP_Por_Nome(texto);
        if (!codigo.isEmpty())
            localizar(codigo, false);
        return;
    }
    // Codes have a comma after the first digit: "510" becomes "5,10", a prefix that finds "5,101"
    // or "5,102", whichever comes first.
    const QString codigo = texto.contains(QLatin1Char(',')) ? texto : texto.left(1) + QLatin1Char(',') + texto.mid(1);
    if (localizar(codigo, true))
        return;
    // A full code that the register has but the grid lacks is added at the end and stays until the
    // next reload. Appending keeps the row and list indexes equal.
    if (texto.size() == 5 && texto[1] == QLatin1Char(',')) {
        if (const auto fora = Cfop_Por_Codigo(texto)) {
            m_disponiveis << *fora;
            mostrarDisponiveis();
            GridDisp->setCurrentCell(int(m_disponiveis.size()) - 1, 0);
        }
    }
}

void TF_ConfigCFOP::btnConCFOPClick()
{
    const QString campo = QStringLiteral("TabNat_OperConsCODIGO_NATUREZA");
    // The look-up counts from 1, in another order than the radio buttons: Entrada gives Operacao 1
    // and Destino 2. Saída, or no choice at all (-1), gives 2 and 1.
    const bool entrada = rgOperacao->checkedId() == 1;
    PedidoConsulta pedido;
    pedido.formulario = QStringLiteral("TF_Cons_NatOper");
    pedido.ajustes = { { QStringLiteral("Finalidade"), cbFiltraFinalidade->currentText() },
        { QStringLiteral("Operacao"), entrada ? 1 : 2 }, { QStringLiteral("Destino"), entrada ? 2 : 1 } };
    pedido.campos = { campo };
    const RespostaConsulta r = Abre_Consulta(pedido);
    if (r.resultado != ResultadoCancelar) {
        const Decimal codigo = Valor_Texto_Para_Float(r.campos.value(campo).toString());
        // Emptied first so that textChanged fires even when the same code is chosen again.
        edPesquisa->clear();
        edPesquisa->setText(formatarComMascara(codigo, QStringLiteral("0.000")));
    }
    // Also runs after a cancelled look-up, with the text that was in the box.
    if (!edPesquisa->text().isEmpty())
        localizar(edPesquisa->text(), false);
}

void TF_ConfigCFOP::btConfirmaOpClick()
{
    // The whole set is saved under the finality now selected, including codes that the filter
    // hides.
    Grava_Sugestoes_CFOP(cbFiltraFinalidade->currentText(), m_sugestoes.codigos());
    accept();
}

void TF_ConfigCFOP::cbFiltraFinalidadeChange()
{
    lbFinalidade->setText(descricaoFinalidade());
    // The set must be empty before the load, or the old finality's codes would stay. Changes not
    // saved for that finality are dropped.
    m_sugestoes.limpar();
    Carrega_CFOPs();
}

// True tells the caller that the key was used here; the other keys get false.
bool TF_ConfigCFOP::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F12:
        btConfirmaOpClick();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F4:
        btnConCFOPClick();
        return true;
    default:
        return false;
    }
}

void Abre_Config_CFOP(const PresetCFOP& preset, QWidget* pai)
{
    TF_ConfigCFOP tela(preset, pai);
    tela.exec();
}

namespace {
// Adapts the screen to the look-up interface: ajustar() takes the presets and executar() opens the
// screen with them.
class ConsultaConfigCFOP : public FormularioConsulta {
public:
    void ajustar(const QVariantMap& ajustes) override
    {
        m_preset.finalidade = ajustes.value(QStringLiteral("Finalidade")).toString();
        // A setting that is missing becomes -1, which leaves its radio group unmarked; 0 would
        // pick the first button.
        m_preset.operacao = ajustes.value(QStringLiteral("Operacao"), -1).toInt();
        m_preset.destino = ajustes.value(QStringLiteral("Destino"), -1).toInt();
    }
    int executar() override
    {
        TF_ConfigCFOP tela(m_preset);
        // btConfirmaOpClick() is what accepts the dialog, so ResultadoOK means the save was run.
        return tela.exec() == QDialog::Accepted ? ResultadoOK : ResultadoCancelar;
    }
    // No field is handed back: the screen's result is what it saves.
    QVariant campo(const QString&) const override { return {}; }

private:
    PresetCFOP m_preset;
};
} // namespace

void registrarTelaConfigCFOP()
{
    registrarFormularioConsulta(
        QStringLiteral("TF_ConfigCFOP"), [] { return std::make_unique<ConsultaConfigCFOP>(); });
}

} // namespace pellurix
