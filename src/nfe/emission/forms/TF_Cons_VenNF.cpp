/*
 * Builds the note manager's window and keeps its widgets in step with m_lista, which holds the
 * filter, the rows and the index of the current row. Input handlers copy the fields into the
 * filter, let the list search or move its current row, and redraw through mostrarLista or
 * mostrarDetalhes. Button handlers hand the current row to an nfe routine; when the result names
 * an operation, aplicar stores it and closes the dialog. The opener then gets that operation
 * together with the row's key from resposta.
 */
#include "nfe/emission/forms/TF_Cons_VenNF.h"

#include "nfe/emission/CancelamentoNFe.h"
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/emission/forms/TF_NF999_Inutiliza_Nr_NF.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/numeros/FormatoNumero.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// Fucsia leaves the switch and shares the last return, so a value outside the listed cases also
// comes out magenta.
QColor cor(nfe::CorStatusNF c)
{
    switch (c) {
    case nfe::CorStatusNF::Verde:
        return Qt::darkGreen;
    case nfe::CorStatusNF::Vermelho:
        return Qt::red;
    case nfe::CorStatusNF::Preto:
        return Qt::black;
    case nfe::CorStatusNF::Marrom:
        return QColor(128, 0, 0);
    case nfe::CorStatusNF::Fucsia:
        break;
    }
    return Qt::magenta;
}

} // namespace

// Only builds and connects the widgets; the first search waits for showEvent.
TF_Cons_VenNF::TF_Cons_VenNF(QWidget* pai, const nfe::OrigemGerenciadorNF& origem)
    : FormularioBase(QStringLiteral("F_Cons_VenNF"), QStringLiteral("CONSULTA"), pai)
    , m_origem(origem)
{
    setWindowTitle(QStringLiteral("Gerenciador de NF (F_Cons_VenNF / CVenNF)"));
    auto* raiz = new QVBoxLayout(this);
    auto* filtro = new QHBoxLayout;
    m_dataInicial = new QLineEdit(this);
    m_dataFinal = new QLineEdit(this);
    for (QLineEdit* d : { m_dataInicial, m_dataFinal })
        Definir_Mascara(d, QStringLiteral("99/99/99;_"));
    auto* periodo = new QPushButton(QStringLiteral("Período"), this);
    m_ordem = new QCheckBox(QStringLiteral("Ordenar por Numeração"), this);
    m_pesquisa = new QLineEdit(this);
    m_pesquisa->setObjectName(QStringLiteral("Edit_Consultar_Grid"));
    auto* pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    filtro->addWidget(new QLabel(QStringLiteral("De"), this));
    filtro->addWidget(m_dataInicial);
    filtro->addWidget(new QLabel(QStringLiteral("até"), this));
    filtro->addWidget(m_dataFinal);
    filtro->addWidget(periodo);
    filtro->addWidget(m_ordem);
    filtro->addWidget(m_pesquisa, 1);
    filtro->addWidget(pesquisar);
    raiz->addLayout(filtro);

    m_grade = new QTableWidget(this);
    m_grade->setColumnCount(8);
    m_grade->setHorizontalHeaderLabels({ QStringLiteral("Nr NF"), QStringLiteral("Emissão"), QStringLiteral("CNPJ / CPF"),
        QStringLiteral("Cliente"), QStringLiteral("Fantasia"), QStringLiteral("Nome Status"), QStringLiteral("Status"),
        QStringLiteral("Vr Total Liq.") });
    // One whole row at a time, because the list keeps a single current index, m_lista.atual.
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(m_grade, 1);

    m_status = new QLabel(this);
    m_motivo = new QLabel(this);
    m_chave = new QLabel(this);
    m_pasta = new QLabel(this);
    m_pagamento = new QLabel(this);
    m_aguarde = new QLabel(this);
    m_aguarde->hide();
    for (QLabel* l : { m_status, m_motivo, m_chave, m_pasta, m_pagamento, m_aguarde })
        raiz->addWidget(l);
    m_andamento = new QPlainTextEdit(this);
    m_andamento->setReadOnly(true);
    m_andamento->hide();
    raiz->addWidget(m_andamento);
    m_cancelarTentativas = new QCheckBox(QStringLiteral("Cancelar Tentativas"), this);
    m_cancelarTentativas->hide();
    raiz->addWidget(m_cancelarTentativas);

    auto* botoes = new QHBoxLayout;
    // The name given here is the key under which modoNFSe and mostrarDetalhes find the button
    // again, so renaming one means changing it there too. Inside the constructor this lambda hides
    // the member function botao, hence the explicit this-> in the lookup further down.
    const auto botao = [&](const QString& nome, const QString& texto, const std::function<void()>& acao) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, acao);
        botoes->addWidget(b);
        m_botoes << b;
    };
    // Asked again at each click, because the current row changes while the window is open; null
    // means that there is none.
    const auto linha = [this]() -> const nfe::LinhaGerenciadorNF* { return m_lista.linhaAtual(); };
    // Cloning needs no check of the row's status here: the operation is named on the spot and
    // aplicar closes the window with it.
    botao(QStringLiteral("BtnClonarNF"), QStringLiteral("Cl&onar NF"), [this, linha] {
        if (linha())
            aplicar({ QStringLiteral("CLONAR_NF"), false });
    });
    botao(QStringLiteral("BtnAlterarNFe"), QStringLiteral("&Alterar NFe"), [this, linha] {
        if (linha())
            aplicar(nfe::BtnAlterarNFe(*linha(), m_lista.filtro.nfse));
    });
    botao(QStringLiteral("BtnEnviarNFe"), QStringLiteral("En&viar NFe"), [this, linha] {
        if (linha())
            aplicar(nfe::BtnEnviarNFe(*linha(), m_lista.filtro.nfse));
    });
    botao(QStringLiteral("BtnConsultaSimples_NFe_PelaChave"), QStringLiteral("&Consultar"), [this, linha] {
        if (m_lista.atual < 0)
            return;
        // An NFS-e is consulted by the NFS-e screen, which takes over what the municipality answers.
        if (m_lista.filtro.nfse) {
            aplicar(nfe::BtnConsultarNFSe(*linha(), m_motivo->text()));
            return;
        }
        // The cancel box is shown before the consultation and hidden after it; its toggle writes
        // envio().cancelarTentativas, in the same EnvioNF that is passed to the call.
        m_andamento->show();
        m_cancelarTentativas->show();
        m_aguarde->setText(QStringLiteral("Aguarde ! Processando..."));
        m_aguarde->show();
        // A reference to the list's own element, not a copy, so whatever the consultation changes
        // in the row is there when mostrarLista redraws from the list.
        nfe::LinhaGerenciadorNF& l = m_lista.linhas[m_lista.atual];
        nfe::Consulta_NFe_Pela_Chave(l, envio());
        m_andamento->setPlainText(envio().andamentoGerenciador.join(QLatin1Char('\n')));
        m_cancelarTentativas->hide();
        m_aguarde->setText(QStringLiteral("CONCLUÍDO - Clique aqui para fechar mensagens"));
        mostrarLista();
    });
    botao(QStringLiteral("BtnCancelarNFe"), QStringLiteral("Cance&lar NF"), [this, linha] {
        if (linha())
            aplicar(nfe::BtnCancelarNFe(*linha(), m_lista.filtro.nfse));
    });
    // Works without a current row, since origemInutilizacao passes a null row on. The list is
    // rebuilt only when the voiding screen asks for it.
    botao(QStringLiteral("BtnInutilizarNrNFe"), QStringLiteral("Inu&tilizar Nr."), [this] {
        TF_NF999_Inutiliza_Nr_NF f(origemInutilizacao(), this);
        f.exec();
        if (f.resultado().atualizarGerenciador)
            B_FafazConsultaClick();
    });
    // The DANFE screen opens as the opener's screen family has it.
    botao(QStringLiteral("BtnImprimirDanfe"), QStringLiteral("&Imprimir"), [this, linha] {
        if (!linha())
            return;
        if (m_lista.filtro.nfse)
            aplicar(nfe::BtnImprimirNFSe(*linha()));
        else
            nfe::BtnImprimirDanfe(*linha(), envio().politica);
    });
    botao(QStringLiteral("btnExcluirRPS"), QStringLiteral("Excluir NF"), [this, linha] {
        if (linha())
            aplicar(nfe::BtnExcluirRPS(*linha()));
    });
    botao(QStringLiteral("btnEspelhoNFe"), QStringLiteral("&Espelho"), [this, linha] {
        if (linha())
            nfe::BtnEspelhoNFe(*linha(), envio().politica);
    });
    botao(QStringLiteral("BtnFechar"), QStringLiteral("&Fechar ESC"), [this] { reject(); });
    raiz->addLayout(botoes);
    // Has to come after the buttons are made, because both branches look them up by name.
    if (m_origem.nfse)
        modoNFSe(filtro);
    else
        this->botao(QStringLiteral("btnExcluirRPS"))->hide();

    // Delays the search while the user types: the timer fires once, 500 ms after its last start.
    // Keys at 0, 200 and 400 ms that each start it lead to one search at about 900 ms.
    m_timer = new QTimer(this);
    m_timer->setInterval(500);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_lista.Localiza_Na_Grade(m_lista.filtro.texto);
        mostrarDetalhes();
    });
    connect(m_pesquisa, &QLineEdit::textEdited, this, [this](const QString& texto) {
        m_timer->stop();
        // setText moves the cursor to the end, so its position is kept and put back; otherwise
        // typing in the middle of the text would jump. setText does not emit textEdited, so the
        // upper-casing does not call this handler again.
        const int cursor = m_pesquisa->cursorPosition();
        m_pesquisa->setText(texto.toUpper());
        m_pesquisa->setCursorPosition(cursor);
        lerDatas();
        const bool iniciar = m_lista.Texto_Alterado(texto);
        // The dates are copied back in case the call changed them in the filter.
        m_dataInicial->setText(m_lista.filtro.dataInicial);
        m_dataFinal->setText(m_lista.filtro.dataFinal);
        if (iniciar)
            m_timer->start();
    });
    connect(periodo, &QPushButton::clicked, this, &TF_Cons_VenNF::B_FafazConsultaClick);
    // Searches at once for the typed text; stopping the timer keeps a pending delayed search from
    // moving the current row afterwards.
    connect(pesquisar, &QPushButton::clicked, this, [this] {
        m_timer->stop();
        lerDatas();
        m_lista.filtro.texto = m_pesquisa->text();
        m_lista.Pesquisa_NFs(false, true);
        mostrarLista();
    });
    // A change of order rebuilds the period list, which also drops the search text.
    connect(m_ordem, &QCheckBox::toggled, this, [this](bool marcado) {
        m_lista.filtro.ordenarPorNumero = marcado;
        B_FafazConsultaClick();
    });
    connect(m_cancelarTentativas, &QCheckBox::toggled, this, [this](bool marcado) { envio().cancelarTentativas = marcado; });
    // Follows the row the user selects. The redraw methods block the grid's signals while they set
    // the current cell, so their own changes do not come back here. Qt reports row -1 when no cell
    // is current, and the range check leaves m_lista.atual as it was.
    connect(m_grade, &QTableWidget::currentCellChanged, this, [this](int linha, int, int, int) {
        if (linha >= 0 && linha < m_lista.linhas.size()) {
            m_lista.atual = linha;
            mostrarDetalhes();
        }
    });
}

TF_Cons_VenNF::~TF_Cons_VenNF() = default;

// The key is that of the row current at closing, even when no button was used: leaving with Esc
// still gives the row's key, but with kSemOperacao. The opener must therefore go by the operation,
// not by the presence of a key.
QString TF_Cons_VenNF::resposta() const
{
    const nfe::LinhaGerenciadorNF* l = m_lista.linhaAtual();
    return nfe::Resposta_Gerenciador(l ? QString::number(l->chaveTabela) : QString(),
        m_operacao.isEmpty() ? nfe::kSemOperacao : m_operacao);
}

// Gives nullptr for an unknown name. The comparison is case-sensitive and the names mix both
// spellings, such as "BtnFechar" and "btnEspelhoNFe".
QPushButton* TF_Cons_VenNF::botao(const QString& nome) const
{
    for (QPushButton* b : m_botoes)
        if (b->objectName() == nome)
            return b;
    return nullptr;
}

nfe::OrigemInutilizacao TF_Cons_VenNF::origemInutilizacao() const
{
    return nfe::Origem_Inutilizacao_Gerenciador(m_origem, m_lista.linhaAtual());
}

// The answer is read after exec returns and before the dialog leaves scope, whichever way the
// window was closed.
QString TF_Cons_VenNF::Abre_Gerenciador_NF(QWidget* pai, const nfe::OrigemGerenciadorNF& origem)
{
    TF_Cons_VenNF f(pai, origem);
    f.exec();
    return f.resposta();
}

// Qt can send this event more than once for the same window, so m_mostrado limits the loading to
// the first time. The same flag tells the environment buttons of the NFS-e mode whether a change
// may already start a search.
void TF_Cons_VenNF::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    if (m_mostrado)
        return;
    m_mostrado = true;
    // A cancellation sent whose answer was never stored is settled before the list shows the note.
    if (!m_lista.filtro.nfse) {
        QStringList andamento;
        nfe::Conclui_Cancelamentos_Enviados_NFe(andamento);
        if (!andamento.isEmpty()) {
            m_andamento->setPlainText(andamento.join(QLatin1Char('\n')));
            m_andamento->show();
        }
    }
    // The default period is worked out on the filter, not on the fields: they are read in before
    // the call and written back after it, ahead of the first search.
    lerDatas();
    m_lista.Periodo_Padrao();
    m_dataInicial->setText(m_lista.filtro.dataInicial);
    m_dataFinal->setText(m_lista.filtro.dataFinal);
    m_lista.Pesquisa_NFs(true, false);
    mostrarLista();
    m_pesquisa->setFocus();
}

// Returns true for the keys handled here. Esc leaves m_operacao empty, so the opener receives no
// operation.
bool TF_Cons_VenNF::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (evento->key() == Qt::Key_F11) {
        m_dataInicial->setFocus();
        return true;
    }
    return false;
}

// Stops the timer first, so that a delayed search for the old text does not run on the rebuilt
// list. The text is cleared in both the field and the filter, because nothing else here keeps the
// two alike.
void TF_Cons_VenNF::B_FafazConsultaClick()
{
    m_timer->stop();
    m_pesquisa->clear();
    lerDatas();
    m_lista.filtro.texto.clear();
    m_lista.Pesquisa_NFs(true, true);
    mostrarLista();
}

// The list knows the date fields only through its filter, so the handlers that start a search call
// this first. The text goes over as typed, with no check at this point.
void TF_Cons_VenNF::lerDatas()
{
    m_lista.filtro.dataInicial = m_dataInicial->text();
    m_lista.filtro.dataFinal = m_dataFinal->text();
}

// A result may ask for a refresh, an operation or both, and the refresh comes first. Without an
// operation the window stays open; with one, it is stored before accept because resposta reads it
// once the dialog has closed.
void TF_Cons_VenNF::aplicar(const nfe::ResultadoBotaoGerenciador& r)
{
    if (r.atualizarLista)
        B_FafazConsultaClick();
    if (r.operacao.isEmpty())
        return;
    m_operacao = r.operacao;
    accept();
}

// Called from the constructor once the buttons exist, since the lookups by name are used without a
// null check. For the starting environment, a trimmed NFSE_AMBIENTE other than "0" selects
// homologation.
void TF_Cons_VenNF::modoNFSe(QHBoxLayout* filtro)
{
    m_lista.filtro.nfse = true;
    botao(QStringLiteral("BtnAlterarNFe"))->setText(QStringLiteral("Ver/Alterar"));
    botao(QStringLiteral("BtnClonarNF"))->setEnabled(false);
    // Hidden as well as disabled, because mostrarDetalhes later sets the enabled state of these
    // same buttons from the row's details.
    for (const char* nome : { "BtnInutilizarNrNFe", "btnEspelhoNFe" }) {
        botao(QLatin1String(nome))->setEnabled(false);
        botao(QLatin1String(nome))->hide();
    }
    // The RPS of one environment at a time, the branch's own first.
    auto* ambiente = new QGroupBox(this);
    ambiente->setObjectName(QStringLiteral("rgAmbiente"));
    auto* caixa = new QHBoxLayout(ambiente);
    auto* producao = new QRadioButton(QStringLiteral("Produção"), ambiente);
    auto* homologacao = new QRadioButton(QStringLiteral("Homologação"), ambiente);
    caixa->addWidget(producao);
    caixa->addWidget(homologacao);
    filtro->addWidget(ambiente);
    // NFSE_AMBIENTE is "0" for production and "1" for homologation, as the documents are saved.
    m_lista.filtro.producao = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("NFSE_AMBIENTE"),
                                  QString::number(sessao().iCodigoFilial))
                                  .trimmed()
        == QLatin1String("0");
    (m_lista.filtro.producao ? producao : homologacao)->setChecked(true);
    // Radio buttons with the same parent exclude each other, so watching one of them covers both
    // choices. The connection is made after the initial setChecked, and before the first show a
    // change only updates the filter.
    connect(producao, &QRadioButton::toggled, this, [this](bool marcado) {
        m_lista.filtro.producao = marcado;
        if (m_mostrado)
            B_FafazConsultaClick();
    });
}

void TF_Cons_VenNF::mostrarLista()
{
    m_dataInicial->setText(m_lista.filtro.dataInicial);
    m_dataFinal->setText(m_lista.filtro.dataFinal);
    // Without the blocker, resizing the grid and setting its current cell would run the
    // currentCellChanged slot and could overwrite m_lista.atual in the middle of the redraw. It
    // stays in force to the end of the method, mostrarDetalhes included.
    const QSignalBlocker bloqueio(m_grade);
    m_grade->setRowCount(int(m_lista.linhas.size()));
    for (int i = 0; i < m_lista.linhas.size(); ++i) {
        const nfe::LinhaGerenciadorNF& l = m_lista.linhas[i];
        // The order has to match the eight header labels set in the constructor, because the index
        // in this list is the column number.
        const QStringList textos { QString::number(l.nrNF), l.dataEmissao.toString(QStringLiteral("dd/MM/yy")),
            l.cgcCpfCliente, l.nomeCliente, l.nomeFantasia, l.statusNome, l.statusNF,
            formatarComMascara(l.vrTotalLiquido, QStringLiteral(",##0.00")) };
        // The name is tested before the status code, so a row named PENDENTE is magenta whatever
        // group its code belongs to.
        const QColor c = l.statusNome == QLatin1String("PENDENTE")
            ? QColor(Qt::magenta)
            : cor(nfe::Cor_Grupo_Status(nfe::Grupo_Status_NF(l.statusNF)));
        for (int col = 0; col < textos.size(); ++col) {
            auto* item = new QTableWidgetItem(textos[col]);
            item->setForeground(c);
            // The grid takes ownership of the item and deletes the one it replaces, so nothing is
            // freed here.
            m_grade->setItem(i, col, item);
        }
    }
    if (m_lista.atual >= 0)
        m_grade->setCurrentCell(m_lista.atual, 0);
    mostrarDetalhes();
}

// Fills the labels and button states from the details the list works out for its current row. It
// runs after a redraw, a delayed search and a change of selection.
void TF_Cons_VenNF::mostrarDetalhes()
{
    const nfe::DetalhesGerenciadorNF d = m_lista.Detalhes();
    // name() gives the colour as hexadecimal, so Marrom, 128/0/0, becomes "color: #800000". The
    // payment label is left out of the colouring below.
    const QString estilo = QStringLiteral("color: %1").arg(cor(d.cor).name());
    m_status->setText(d.statusNF);
    m_motivo->setText(d.motivoXml);
    m_chave->setText(d.chaveNF);
    m_pasta->setText(d.pastaXml);
    m_pagamento->setText(d.pagamento);
    for (QLabel* l : { m_status, m_motivo, m_chave, m_pasta })
        l->setStyleSheet(estilo);
    m_aguarde->setText(d.aguardeTexto);
    m_aguarde->setVisible(d.aguardeVisivel);
    const nfe::BotoesGerenciadorNF& b = d.botoes;
    // Pairs each button's name with its state; the lookup below skips a name it does not find.
    // BtnFechar is not listed, so it stays enabled for every row.
    const std::pair<const char*, bool> estados[] = { { "BtnClonarNF", b.clonar }, { "BtnAlterarNFe", b.alterar },
        { "BtnEnviarNFe", b.enviar }, { "BtnConsultaSimples_NFe_PelaChave", b.consultar }, { "BtnCancelarNFe", b.cancelar },
        { "BtnInutilizarNrNFe", b.inutilizar }, { "BtnImprimirDanfe", b.imprimir }, { "btnEspelhoNFe", b.espelho },
        { "btnExcluirRPS", b.excluirRps } };
    for (const auto& [nome, ligado] : estados)
        if (QPushButton* p = botao(QLatin1String(nome)))
            p->setEnabled(ligado);
    // A delayed search moves m_lista.atual without touching the grid, so the grid is brought into
    // line here. When the user selected the row, both already agree and nothing happens; the
    // blocker keeps the slot from calling this method again.
    if (m_lista.atual >= 0 && m_grade->currentRow() != m_lista.atual) {
        const QSignalBlocker bloqueio(m_grade);
        m_grade->setCurrentCell(m_lista.atual, 0);
    }
}

} // namespace pellurix
