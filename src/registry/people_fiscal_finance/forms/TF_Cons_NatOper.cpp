/*
 * Lets the user pick a CFOP from a list narrowed by operation, destination, purpose and further
 * filters, or found by typing part of its code or description. The widgets hold the filter state:
 * filtro() gathers it, Filtrar() has the query built from it and abrir() runs that query, after
 * which buscar() moves to the row matching the typed text. Operation and destination decide which
 * purposes are offered, and these three decide the applications and natures, so the lists must be
 * reloaded in that order. m_carregando silences the combo signals during a reload, and m_montada
 * keeps Filtrar() idle until the constructor is done. A purpose fixed by the caller locks its
 * filters and is checked again when a row is accepted.
 */
#include "registry/people_fiscal_finance/forms/TF_Cons_NatOper.h"

#include "registry/people_fiscal_finance/CadastroCFOP.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/forms/Componentes.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// This column is the code with a comma, as the user types it, so searches compare against it and
// not against CODIGO_NATUREZA.
const QString kCfop = QStringLiteral("CFOP_PESQUISA");
const QString kTituloConsNatOper = QStringLiteral("Consulta de CFOP");

DefinicaoConsultaCadastro definicaoCfopConsNatOper()
{
    DefinicaoConsultaCadastro d;
    d.nome = QStringLiteral("F_Cons_NatOper");
    d.titulo = QStringLiteral("Consultar CFOP (F_Cons_NatOper)");
    // The computed column turns the point into a comma: 5.102 is cast to text and becomes 5,102.
    // Five characters hold one digit, the separator and three digits.
    d.sql = QStringLiteral("select\r\n   N.* , REPLACE(CAST(N.CODIGO_NATUREZA AS VARCHAR(5)),'.',',') AS "
                           "CFOP_PESQUISA\r\nfrom\r\n   NAT_OPER N\r\nwhere\r\n   N.CODIGO_NATUREZA is not null\r\n");
    d.colunas
        = { { kCfop, QStringLiteral("CFOP") }, { QStringLiteral("NOME"), QStringLiteral(u"Descrição CFOP/Natureza") } };
    d.prefixo = QStringLiteral("TabNat_OperCons");
    d.rotuloBusca = QStringLiteral("Experimente digitar: 5,  ou  5,102  ou  102  ou  DEVOLUCAO COMPRA  ou  COMPRA "
                                   "DEVOLUCAO");
    d.enterSimples = true;
    d.pacote = 5;
    return d;
}

// Each button's id is its position in itens, and the rest of the screen compares those ids, so
// reordering the texts changes what a filter means. marcado must be a valid position, since the
// button is used without a check. The buttons are children of the group box, which is how the
// constructor finds the box again.
QButtonGroup* radios(QWidget* pai, QLayout* destino, const QString& titulo, const QStringList& itens, int marcado)
{
    auto* caixa = new QGroupBox(titulo, pai);
    auto* linha = new QHBoxLayout(caixa);
    auto* grupo = new QButtonGroup(caixa);
    for (int i = 0; i < itens.size(); ++i) {
        auto* r = new QRadioButton(itens[i], caixa);
        r->setFocusPolicy(Qt::NoFocus);
        grupo->addButton(r, i);
        linha->addWidget(r);
    }
    grupo->button(marcado)->setChecked(true);
    destino->addWidget(caixa);
    return grupo;
}

QComboBox* combo(QWidget* pai, QFormLayout* destino, const QString& rotulo, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setFocusPolicy(Qt::NoFocus);
    c->setMinimumWidth(200);
    destino->addRow(rotulo, c);
    return c;
}

// A text no longer in the list falls back to the first entry. In an empty combo Qt keeps the index
// at -1, and filtro() then reads the empty text as no filter.
void escolherTexto(QComboBox* c, const QString& texto)
{
    const int i = c->findText(texto, Qt::MatchExactly);
    c->setCurrentIndex(i < 0 ? 0 : i);
}
} // namespace

TF_Cons_NatOper::TF_Cons_NatOper(QWidget* pai)
    : TF_Cons_NatOper(0, 0, QStringLiteral("TODAS"), pai)
{
}

// The order matters: the widgets are created, the caller's filters are applied, the lists are
// loaded, and only then are the signals connected. Loading therefore starts no query, and the
// single Filtrar() at the end fills the list.
TF_Cons_NatOper::TF_Cons_NatOper(int operacao, int destino, const QString& finalidade, QWidget* pai)
    : TF_ConsultaCadastro(definicaoCfopConsNatOper(), pai)
{
    resize(980, 700);
    m_detalhe = new QLabel(this);
    m_detalhe->setObjectName(QStringLiteral("C_Detalhe"));
    m_detalhe->setWordWrap(true);
    m_detalhe->setTextInteractionFlags(Qt::TextSelectableByMouse);
    corpo()->addWidget(m_detalhe);
    auto* memos = new QHBoxLayout;
    m_classificacao = new QPlainTextEdit(this);
    m_observacao = new QPlainTextEdit(this);
    for (QPlainTextEdit* m : { m_classificacao, m_observacao }) {
        m->setReadOnly(true);
        m->setFocusPolicy(Qt::NoFocus);
        m->setMaximumHeight(50);
        memos->addWidget(m);
    }
    corpo()->addLayout(memos);

    pnVazio = new QLabel(QStringLiteral(u"Não há CFOP para o filtro realizado."), this);
    pnVazio->setObjectName(QStringLiteral("pnVazio"));
    pnVazio->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    pnVazio->hide();
    corpo()->addWidget(pnVazio);

    auto* filtros = new QHBoxLayout;
    auto* radiosEsquerda = new QVBoxLayout;
    rgOperacao = radios(this, radiosEsquerda, QStringLiteral(u"Filtra Operação"),
        { QStringLiteral("Todos"), QStringLiteral("Entrada "), QStringLiteral(u"Saída") }, 0);
    rgDestino = radios(this, radiosEsquerda, QStringLiteral("Filtra Destino"),
        { QStringLiteral("Todos"), QStringLiteral("Estadual"), QStringLiteral("Interestadual"),
            QStringLiteral("Exterior") },
        0);
    rgMostrar = radios(this, radiosEsquerda, QStringLiteral(" Filtro Sugeridos "),
        { QStringLiteral("Mostrar Sugeridos"), QStringLiteral("Mostrar Todos") }, 1);
    // The box is kept so that the whole choice can be disabled while no purpose is selected, since
    // suggestions belong to a purpose.
    m_grupoSugeridos = qobject_cast<QGroupBox*>(rgMostrar->button(0)->parentWidget());
    filtros->addLayout(radiosEsquerda);
    auto* radiosDireita = new QVBoxLayout;
    rgAtivos = radios(this, radiosDireita, QStringLiteral(" Mostrar "),
        { QStringLiteral("Ativos (Mais Comuns)"), QStringLiteral("Todos") }, 0);
    rgEmiteNF = radios(
        this, radiosDireita, QStringLiteral(" Emite NF "), { QStringLiteral("Sim"), QStringLiteral(u"Não") }, 0);
    rdOrdem = radios(
        this, radiosDireita, QStringLiteral("Ordem"), { QStringLiteral("CFOP"), QStringLiteral("Alfabetico") }, 0);
    filtros->addLayout(radiosDireita);
    auto* listas = new QFormLayout;
    cbFiltraFinalidade = combo(this, listas, QStringLiteral("Filtra Finalidade"), "cbFiltraFinalidade");
    cbFiltraAplicacao = combo(this, listas, QStringLiteral(u"Filtra Aplicação"), "cbFiltraAplicacao");
    cbTipoTribNF = combo(this, listas, QStringLiteral("Tipo Trib. NF"), "cbTipoTribNF");
    cbNaturezaOperacao = combo(this, listas, QStringLiteral(u"Filtra Natureza da Operação"), "cbNaturezaOperacao");
    filtros->addLayout(listas, 1);
    pnMaisFiltros = new QGroupBox(QStringLiteral("Mais Filtros"), this);
    pnMaisFiltros->setObjectName(QStringLiteral("pnMaisFiltros"));
    auto* colunaFiltros = new QVBoxLayout(pnMaisFiltros);
    listMaisFiltros = new QListWidget(pnMaisFiltros);
    listMaisFiltros->setObjectName(QStringLiteral("listMaisFiltros"));
    listMaisFiltros->setFocusPolicy(Qt::NoFocus);
    listMaisFiltros->setMaximumWidth(200);
    colunaFiltros->addWidget(listMaisFiltros);
    for (const auto& [legenda, marcar] :
        { std::pair { "Marcar Todos", true }, std::pair { "Desmarcar Todos", false } }) {
        auto* b = new QPushButton(QLatin1String(legenda), pnMaisFiltros);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        // The init capture is needed because C++17 does not let a lambda capture a structured
        // binding directly. Ticking alone does not filter; the words count once
        // confirmarMaisFiltros has read them.
        connect(b, &QPushButton::clicked, this, [this, marcar = marcar] {
            for (int i = 0; i < listMaisFiltros->count(); ++i)
                listMaisFiltros->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
        });
        colunaFiltros->addWidget(b);
    }
    auto* okFiltros = new QPushButton(QStringLiteral("OK"), pnMaisFiltros);
    okFiltros->setObjectName(QStringLiteral("btnOkMaisFiltros"));
    okFiltros->setAutoDefault(false);
    okFiltros->setFocusPolicy(Qt::NoFocus);
    connect(okFiltros, &QPushButton::clicked, this, [this] {
        confirmarMaisFiltros();
        if (!m_maisFiltros.isEmpty())
            Filtrar();
    });
    colunaFiltros->addWidget(okFiltros);
    pnMaisFiltros->hide();
    filtros->addWidget(pnMaisFiltros);
    corpo()->addLayout(filtros);

    auto* botoes = new QHBoxLayout;
    // The buttons neither take the focus nor become the dialog's default, so the search field
    // keeps the keyboard and Enter is not taken by one of them.
    const auto botao = [this, botoes](const QString& legenda, const char* nome, auto acao) {
        auto* b = new QPushButton(legenda, this);
        b->setObjectName(QLatin1String(nome));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, acao);
        botoes->addWidget(b);
    };
    botao(QStringLiteral("Filtrar"), "btFiltrar", [this] { Filtrar(); });
    botao(QStringLiteral("<"), "btAnterior", [this] { Proximo(false); });
    botao(QStringLiteral(">"), "btProximo", [this] { Proximo(true); });
    botao(
        QStringLiteral("Pesquisar em todos os CFOPs"), "btForcarConsultaNoBanco", [this] { ForcarConsultaNoBanco(); });
    // Hiding the panel here leaves the confirmed words as they were, because only
    // confirmarMaisFiltros copies the ticks.
    botao(QStringLiteral("Mais Filtros"), "btMaisFiltros",
        [this] { pnMaisFiltros->setVisible(!pnMaisFiltros->isVisible()); });
    // The finality's suggestions, changed there, narrow the list again here.
    botao(QStringLiteral("Configurar"), "btnConfig", [this] {
        if (Configura_Sugeridos_Da_Consulta(filtro()))
            Filtrar();
    });
    botoes->addStretch();
    corpo()->addLayout(botoes);

    rgOperacao->button(operacao >= 0 && operacao <= 2 ? operacao : 0)->setChecked(true);
    rgDestino->button(destino >= 0 && destino <= 3 ? destino : 0)->setChecked(true);
    m_finalidadeFixa = finalidade != QLatin1String("TODAS") && !finalidade.isEmpty();
    carregarFinalidades(finalidade.isEmpty() ? QStringLiteral("TODAS") : finalidade);
    montar();

    // A new operation or destination changes which purposes exist, so the lists are rebuilt around
    // the current purpose before filtering. currentText returns a copy, which survives the
    // clearing of the combo.
    const auto refazerTudo = [this] {
        if (m_carregando)
            return;
        carregarFinalidades(cbFiltraFinalidade->currentText());
        Filtrar();
    };
    connect(rgOperacao, &QButtonGroup::idClicked, this, refazerTudo);
    connect(rgDestino, &QButtonGroup::idClicked, this, refazerTudo);
    connect(cbFiltraFinalidade, &QComboBox::currentIndexChanged, this, [this] {
        if (m_carregando)
            return;
        carregarAplicacoesENaturezas();
        // Choosing a purpose starts from its suggestions; Filtrar() goes back to all CFOPs when it
        // has none.
        if (cbFiltraFinalidade->currentText() != QLatin1String("TODAS"))
            rgMostrar->button(0)->setChecked(true);
        m_grupoSugeridos->setEnabled(cbFiltraFinalidade->currentText() != QLatin1String("TODAS"));
        Filtrar();
    });
    // Clearing and refilling these combos also changes their index, so without the flag a single
    // reload would run several queries.
    for (QComboBox* c : { cbFiltraAplicacao, cbTipoTribNF, cbNaturezaOperacao })
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_carregando)
                Filtrar();
        });
    // A click on a column title orders the list by it.
    DBGridConsultar->horizontalHeader()->setSectionsClickable(true);
    // Column 0 is the CFOP and gives order by code; the other column gives alphabetical order.
    // setChecked does not emit idClicked, so the list has to be filtered here explicitly.
    connect(DBGridConsultar->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        rdOrdem->button(coluna == 0 ? 0 : 1)->setChecked(true);
        Filtrar();
    });
    for (QButtonGroup* g : { rgAtivos, rgEmiteNF, rdOrdem })
        connect(g, &QButtonGroup::idClicked, this, [this] { Filtrar(); });
    // Filtrar() runs first and may already have switched the choice back to all, which is why the
    // notice tests the id clicked and not the button now checked.
    connect(rgMostrar, &QButtonGroup::idClicked, this, [this](int id) {
        Filtrar();
        if (id == 0 && CFOPs_Sugeridos(cbFiltraFinalidade->currentText()).isEmpty())
            ExibeMsg(QStringLiteral("Ainda não foram configurados CFOPs Sugeridos para a finalidade ")
                    + cbFiltraFinalidade->currentText() + QStringLiteral("."),
                QStringLiteral("CFOPs Sugeridos"), MsgInformacao);
    });
    // Up to this point Filtrar() returns at once; from here on each change of a filter queries.
    m_montada = true;
    Filtrar();
}

void TF_Cons_NatOper::ajustar(const QVariantMap& ajustes)
{
    TF_ConsultaCadastro::ajustar(ajustes);
    if (ajustes.contains(QStringLiteral("Operacao")) || ajustes.contains(QStringLiteral("Destino"))
        || ajustes.contains(QStringLiteral("Finalidade"))) {
        // Here values are limited to the nearest end instead of reset: an operation of 7 becomes
        // 2, not 0 as in the constructor.
        rgOperacao->button(qBound(0, ajustes.value(QStringLiteral("Operacao")).toInt(), 2))->setChecked(true);
        rgDestino->button(qBound(0, ajustes.value(QStringLiteral("Destino")).toInt(), 3))->setChecked(true);
        const QString finalidade = ajustes.value(QStringLiteral("Finalidade"), QStringLiteral("TODAS")).toString();
        m_finalidadeFixa = finalidade != QLatin1String("TODAS") && !finalidade.isEmpty();
        carregarFinalidades(m_finalidadeFixa ? finalidade : QStringLiteral("TODAS"));
        montar();
        Filtrar();
    }
    // The code is only remembered; showEvent searches for it, once the list is on screen.
    if (ajustes.contains(QStringLiteral("CFOP")))
        m_cfopInicial = ajustes.value(QStringLiteral("CFOP")).toString();
    // filtro() passes this code on as the one to be listed in any case, so the list has to be
    // queried again.
    if (ajustes.contains(QStringLiteral("CFOPAssistente"))) {
        m_cfopAssistente = ajustes.value(QStringLiteral("CFOPAssistente")).toString();
        Filtrar();
    }
}

// Brings the controls in line with m_finalidadeFixa and the current purpose, and rebuilds the
// words of "Mais Filtros" with none ticked. It reads the purpose combo, so carregarFinalidades has
// to come before it.
void TF_Cons_NatOper::montar()
{
    // A purpose given by the caller fixes the purpose, the operation and the destination.
    cbFiltraFinalidade->setEnabled(!m_finalidadeFixa);
    for (QButtonGroup* g : { rgOperacao, rgDestino })
        for (QAbstractButton* b : g->buttons())
            b->setEnabled(!m_finalidadeFixa);
    const bool comFinalidade = cbFiltraFinalidade->currentText() != QLatin1String("TODAS");
    m_grupoSugeridos->setEnabled(comFinalidade);
    if (comFinalidade)
        rgMostrar->button(0)->setChecked(true);
    m_carregando = true;
    listMaisFiltros->clear();
    for (const QString& palavra : Palavras_Filtro()) {
        auto* item = new QListWidgetItem(palavra, listMaisFiltros);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_carregando = false;
}

// Refills the purposes for the checked operation and destination and selects escolhida again, then
// reloads the lists that depend on it.
void TF_Cons_NatOper::carregarFinalidades(const QString& escolhida)
{
    m_carregando = true;
    cbFiltraFinalidade->clear();
    QStringList finalidades = Finalidades_Consulta_CFOP(rgOperacao->checkedId(), rgDestino->checkedId());
    // A purpose the new list does not offer is added at the end, so a caller's or user's choice is
    // not silently replaced by another.
    if (escolhida != QLatin1String("TODAS") && !finalidades.contains(escolhida))
        finalidades << escolhida;
    cbFiltraFinalidade->addItems(finalidades);
    escolherTexto(cbFiltraFinalidade, escolhida);
    m_carregando = false;
    // The flag is a plain bool, not a counter: the next method raises and lowers it for itself, so
    // it is released here first.
    carregarAplicacoesENaturezas();
}

// The tax type and the nature chosen before are kept when the new lists still have them. The
// application is not carried over and returns to the first entry.
void TF_Cons_NatOper::carregarAplicacoesENaturezas()
{
    m_carregando = true;
    const int operacao = rgOperacao->checkedId();
    const int destino = rgDestino->checkedId();
    const QString finalidade = cbFiltraFinalidade->currentText();
    cbFiltraAplicacao->clear();
    cbFiltraAplicacao->addItems(Aplicacoes_Consulta_CFOP(operacao, destino, finalidade));
    const QString tipo = cbTipoTribNF->currentText();
    cbTipoTribNF->clear();
    cbTipoTribNF->addItems(Tipos_Tributacao_CFOP());
    escolherTexto(cbTipoTribNF, tipo);
    const QString natureza = cbNaturezaOperacao->currentText();
    cbNaturezaOperacao->clear();
    cbNaturezaOperacao->addItems(Naturezas_Consulta_CFOP(operacao, destino, finalidade));
    escolherTexto(cbNaturezaOperacao, natureza);
    m_carregando = false;
}

FiltroCFOP TF_Cons_NatOper::filtro() const
{
    FiltroCFOP f;
    f.operacao = rgOperacao->checkedId();
    f.destino = rgDestino->checkedId();
    f.finalidade
        = cbFiltraFinalidade->currentText().isEmpty() ? QStringLiteral("TODAS") : cbFiltraFinalidade->currentText();
    f.aplicacao
        = cbFiltraAplicacao->currentText().isEmpty() ? QStringLiteral("TODAS") : cbFiltraAplicacao->currentText();
    f.tipoTributacao = cbTipoTribNF->currentText().isEmpty() ? QStringLiteral("TODOS") : cbTipoTribNF->currentText();
    f.natureza
        = cbNaturezaOperacao->currentText().isEmpty() ? QStringLiteral("TODAS") : cbNaturezaOperacao->currentText();
    f.sugeridos = rgMostrar->checkedId() == 0;
    f.somenteAtivos = rgAtivos->checkedId() == 0;
    f.emiteNf = rgEmiteNF->checkedId() == 0;
    f.alfabetica = rdOrdem->checkedId() == 1;
    f.cfopSempreListado = m_cfopAssistente;
    f.maisFiltros = m_maisFiltros;
    return f;
}

// Every query of this screen passes through here, so the empty notice and the detail area follow
// each result.
void TF_Cons_NatOper::abrir(const ConsultaSqlCFOP& consulta)
{
    m_ultima = consulta;
    PassoBusca passo;
    passo.tipo = PassoBusca::Consultar;
    passo.sql = consulta.sql;
    passo.valores = consulta.valores;
    executarPasso(passo);
    const bool vazio = modelo().rowCount() == 0;
    pnVazio->setVisible(vazio);
    if (vazio) {
        m_detalhe->clear();
        m_classificacao->clear();
        m_observacao->clear();
        rgMostrar->button(1)->setChecked(true);
    }
}

// Replaces the words in force with those ticked now. Hiding the panel also tells Filtrar() that
// there is nothing left to confirm.
void TF_Cons_NatOper::confirmarMaisFiltros()
{
    m_maisFiltros.clear();
    for (int i = 0; i < listMaisFiltros->count(); ++i)
        if (listMaisFiltros->item(i)->checkState() == Qt::Checked)
            m_maisFiltros << listMaisFiltros->item(i)->text();
    pnMaisFiltros->hide();
}

void TF_Cons_NatOper::Filtrar()
{
    if (!m_montada)
        return;
    // An open "Mais Filtros" panel is confirmed first.
    if (pnMaisFiltros->isVisible())
        confirmarMaisFiltros();
    FiltroCFOP f = filtro();
    QStringList sugeridos;
    if (f.sugeridos && f.finalidade != QLatin1String("TODAS")) {
        // f was read before this point, so moving the radio button is not enough: the flag in f
        // must change too, or the query would still ask for suggestions.
        sugeridos = CFOPs_Sugeridos(f.finalidade);
        // A purpose without suggestions shows all its CFOPs.
        if (sugeridos.isEmpty()) {
            rgMostrar->button(1)->setChecked(true);
            f.sugeridos = false;
        }
    }
    abrir(Consulta_CFOP_Filtrada(f, sugeridos));
    // The new rows lose the position found earlier, so a text of three or more characters is
    // searched again. This cannot go round in circles, since buscar() calls Filtrar() only for an
    // empty text.
    if (Edit_Consultar_Grid->text().size() > 2)
        buscar(false);
}

// Walks from inicio in steps of passo, 1 or -1, to the first row whose code or description matches
// the words. A start outside the list, such as -1, ends at once, and without a match the current
// row stays.
void TF_Cons_NatOper::localizarPorPalavras(const QString& texto, int inicio, int passo)
{
    const QString coluna = Busca_Por_CFOP(texto) ? kCfop : QStringLiteral("NOME");
    // All rows are read before the loop, so that rowCount covers the whole result and not just the
    // part loaded so far.
    modelo().lerTudo();
    for (int linha = inicio; linha >= 0 && linha < modelo().rowCount(); linha += passo) {
        if (Confere_Palavras_CFOP(texto, modelo().texto(linha, coluna))) {
            irParaLinha(linha);
            return;
        }
    }
}

// An empty text restores the filtered list, a code is looked for in the CFOP column, and other
// text in the description. The two last cases try a beginning first and then the separate words,
// so words typed in another order can still match.
void TF_Cons_NatOper::buscar(bool)
{
    const QString texto = Edit_Consultar_Grid->text();
    const QString reescrito = Reescreve_Busca_CFOP(texto);
    // Setting the text brings control back to this method, hence the return. Reescreve_Busca_CFOP
    // must leave its own result unchanged, or the two would keep calling each other.
    if (reescrito != texto) {
        // The rewritten text is searched by the change it makes.
        Edit_Consultar_Grid->setText(reescrito);
        Edit_Consultar_Grid->setCursorPosition(int(reescrito.size()));
        return;
    }
    if (texto.isEmpty()) {
        Filtrar();
        return;
    }
    if (Busca_Por_CFOP(texto)) {
        const int achada = modelo().localizar({ Localizacao { kCfop, Comparacao::Comeca, texto } });
        if (achada >= 0)
            irParaLinha(achada);
        else
            localizarPorPalavras(texto, 0, 1);
        // Complete means five characters with the comma second: "5,102" qualifies, "5,10" does
        // not. The size is tested first, which keeps at(1) within the text.
        const bool completo = texto.size() == 5 && texto.at(1) == QLatin1Char(',');
        if (completo && modelo().texto(linhaAtual(), kCfop) != texto) {
            // A whole CFOP outside the filters can still be chosen.
            FiltroCFOP f = filtro();
            // The query is repeated with the same filters plus this one code. It replaces the
            // rows, so the code has to be located again afterwards.
            abrir(Consulta_CFOP_Com(f, f.sugeridos ? CFOPs_Sugeridos(f.finalidade) : QStringList(), texto));
            const int linha = modelo().localizar({ Localizacao { kCfop, Comparacao::Comeca, texto } });
            if (linha >= 0)
                irParaLinha(linha);
            else if (cbFiltraFinalidade->currentText() != QLatin1String("TODAS"))
                ExibeMsg(QStringLiteral(u"Atenção!||O CFOP informado não pertence à finalidade escolhida (")
                        + cbFiltraFinalidade->currentText() + QStringLiteral(")."),
                    kTituloConsNatOper, MsgInformacao);
        }
        return;
    }
    // One or two letters would match too many descriptions, so the search starts at three, the
    // same limit Filtrar() uses.
    if (texto.size() <= 2)
        return;
    const int achada = modelo().localizar({ Localizacao { QStringLiteral("NOME"), Comparacao::Comeca, texto } });
    if (achada >= 0)
        irParaLinha(achada);
    else
        localizarPorPalavras(texto, 0, 1);
}

// Starts beside the current row so that the same match is not found again, and stops at either end
// without wrapping. From row 4, forward begins at 5 and backward at 3. With no current row (-1),
// forward begins at 0 and backward finds nothing.
void TF_Cons_NatOper::Proximo(bool adiante)
{
    const QString texto = Edit_Consultar_Grid->text();
    if (texto.size() <= 1)
        return;
    const int atual = linhaAtual();
    localizarPorPalavras(texto, adiante ? atual + 1 : atual - 1, adiante ? 1 : -1);
}

// Of the filters, only the order goes into this query, together with the typed text. The result
// lasts until the next Filtrar(), which applies the filters again.
void TF_Cons_NatOper::ForcarConsultaNoBanco()
{
    rgMostrar->button(1)->setChecked(true);
    abrir(Consulta_CFOP_Banco(Edit_Consultar_Grid->text(), rdOrdem->checkedId() == 1));
}

void TF_Cons_NatOper::aoMoverLinha()
{
    const int linha = linhaAtual();
    if (linha < 0)
        return;
    // The detail label shows HTML, so each value from the table is escaped; a "<" in a description
    // would otherwise be read as markup.
    const auto valor = [this, linha](const char* coluna) { return modelo().texto(linha, QLatin1String(coluna)); };
    QString descricaoCst;
    Descricao_CST_PisCofins(valor("CST_PIS_COFINS").trimmed(), descricaoCst);
    const QString nome = valor("NOME");
    // The description is cut into three lines of 118 characters, starting at 0, 118 and 236. Text
    // from position 354 on is not shown, and a short name simply leaves the later lines empty.
    m_detalhe->setText(QStringLiteral("<b>") + nome.left(118).toHtmlEscaped() + QStringLiteral("</b><br>")
        + nome.mid(118, 118).toHtmlEscaped() + QStringLiteral("<br>") + nome.mid(236, 118).toHtmlEscaped()
        + QStringLiteral(u"<br>CST Pis/Cofins: ")
        + (valor("CST_PIS_COFINS") + QStringLiteral(" - ") + descricaoCst).toHtmlEscaped()
        + QStringLiteral(u"<br>CST's compatíveis: ") + valor("CST_ICMS_VALIDACAO").toHtmlEscaped()
        + QStringLiteral(u" &nbsp; CSOSN's Compatíveis: ") + valor("CSOSN_VALIDACAO").toHtmlEscaped()
        + QStringLiteral("<br>Finalidade: ") + valor("FINALIDADE").toHtmlEscaped()
        + QStringLiteral(u" &nbsp; Aplicação: ") + valor("APLICACAO").toHtmlEscaped());
    m_classificacao->setPlainText(valor("CLASSIFICACAO"));
    m_observacao->setPlainText(valor("OBSERVACAO"));
}

void TF_Cons_NatOper::showEvent(QShowEvent* evento)
{
    TF_ConsultaCadastro::showEvent(evento);
    if (m_cfopInicial.isEmpty())
        return;
    // Setting the text runs the search through the field's change, so the current row can be
    // compared right after it. If that row is not the requested code, clearing the field brings
    // the filtered list back.
    Edit_Consultar_Grid->setText(m_cfopInicial);
    Edit_Consultar_Grid->selectAll();
    if (modelo().texto(linhaAtual(), kCfop) != m_cfopInicial)
        Edit_Consultar_Grid->clear();
    // Forgotten after use, so a later show does not overwrite what the user has typed.
    m_cfopInicial.clear();
}

void TF_Cons_NatOper::accept()
{
    // With a purpose fixed by the caller, buscar() may still have brought in a CFOP from outside
    // the filters, so the row is checked against operation, destination and purpose. A refusal
    // returns before the base class accepts, and the dialog stays open.
    if (m_finalidadeFixa) {
        const int linha = linhaAtual();
        const QString cfop = modelo().texto(linha, kCfop);
        const QString recusa = Confere_CFOP_Escolhido(cfop, rgOperacao->checkedId(), rgDestino->checkedId(),
            cbFiltraFinalidade->currentText(), modelo().texto(linha, QStringLiteral("FINALIDADE")));
        if (!recusa.isEmpty()) {
            ExibeMsg(recusa, kTituloConsNatOper, MsgInformacao);
            return;
        }
    }
    TF_ConsultaCadastro::accept();
}

} // namespace pellurix
