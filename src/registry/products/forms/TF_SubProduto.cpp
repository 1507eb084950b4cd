/*
 * Builds the sub-product entry screen and its look-up window, both on shared base forms. The entry
 * screen adds a supplier name, a branch list and a stock edit to the base's fields; its button
 * handlers run the base's step first and then refill or read those extras. The stock last read
 * stays in m_estoqueLido and goes out beside the typed stock in registro(), so that value, the
 * branch shown and the edit must change together. The look-up turns the chosen option, the text
 * and the deactivated box into a series of queries, while its branch list picks the stock column.
 */
#include "registry/products/forms/TF_SubProduto.h"

#include "platform/Relogio.h"
#include "registry/products/SubProdutos.h"
#include "shared/consultas/Consultas.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/consultas/ModeloConsulta.h"
#include "shared/core/Sessao.h"
#include "shared/estoque/Estoque.h"
#include "shared/forms/Componentes.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {

const QStringList kDecimais { QStringLiteral("C_PcoCompra"), QStringLiteral("C_PcoCompraDolar"),
    QStringLiteral("C_PcoCusto"), QStringLiteral("C_CustoMedio"), QStringLiteral("C_EstoqMinimo"),
    QStringLiteral("C_EstoqMaximo") };

QString quatroCasasSubProduto(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral("0.0000"));
}

// Dots are dropped as thousands separators before parsing, so "1.234,5" reaches lerNumero() as
// "1234,5". Text that gives no number counts as a default Decimal.
Decimal valorDigitado(const QString& texto)
{
    QString limpo = texto.trimmed();
    limpo.remove(QLatin1Char('.'));
    return lerNumero(limpo).value_or(Decimal());
}

// The entries start at branch 1, so a list index is the branch number minus one: index 2 is Filial
// 3.
QComboBox* listaDeFiliais(int quantas, QWidget* pai)
{
    auto* lista = new QComboBox(pai);
    for (int i = 1; i <= quantas; ++i)
        lista->addItem(QStringLiteral("Filial %1").arg(i));
    return lista;
}

// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter. The type check comes
// first, since the cast holds only for key events.
bool eEnter(QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

} // namespace

TF_SubProduto::TF_SubProduto(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_SubProduto(), pai)
{
    auto* campos = qobject_cast<QFormLayout*>(GrupoCampos->layout());
    C_Nome_for = new QLineEdit(GrupoCampos);
    C_Nome_for->setObjectName(QStringLiteral("C_Nome_for"));
    C_Nome_for->setReadOnly(true);
    C_Nome_for->setFocusPolicy(Qt::NoFocus);
    CB_Estoque_Filial = listaDeFiliais(20, GrupoCampos);
    CB_Estoque_Filial->setObjectName(QStringLiteral("CB_Estoque_Filial"));
    C_Estoque = new QLineEdit(GrupoCampos);
    C_Estoque->setObjectName(QStringLiteral("C_Estoque"));
    C_Estoque->setAlignment(Qt::AlignRight);
    if (campos) {
        // The supplier's name beside its code, the branch stock after the maker's code.
        int linha = 0;
        QFormLayout::ItemRole papel;
        campos->getWidgetPosition(controle(QStringLiteral("C_Forn")), &linha, &papel);
        campos->insertRow(linha + 1, QString(), C_Nome_for);
        // The position is asked for again after the first insertion, because a row put in above
        // moves the later rows down by one.
        campos->getWidgetPosition(controle(QStringLiteral("C_CodFabrica")), &linha, &papel);
        auto* estoque = new QHBoxLayout;
        estoque->addWidget(CB_Estoque_Filial);
        estoque->addWidget(C_Estoque, 1);
        campos->insertRow(linha + 1, QStringLiteral("Estoque atual"), estoque);
    }
    for (const QString& nome : kDecimais)
        if (auto* edit = qobject_cast<QLineEdit*>(controle(nome)))
            edit->setAlignment(Qt::AlignRight);
    controle(QStringLiteral("C_Forn"))->installEventFilter(this);
    controle(QStringLiteral("C_PcoCompra"))->installEventFilter(this);
    controle(QStringLiteral("C_PcoCompraDolar"))->installEventFilter(this);
    // activated comes only from a choice by the user, so the setCurrentIndex() calls in
    // LimpaCampos() and BtnConsultarClick() start no stock read of their own.
    connect(CB_Estoque_Filial, &QComboBox::activated, this, &TF_SubProduto::CB_Estoque_FilialChange);
    // These calls wait until the extra widgets exist. A virtual call made in the base constructor
    // reaches only the base's versions, so the extras get their first values and locks here.
    LimpaCampos();
    HabilitaEdit(QStringLiteral("D"));
}

// Adds the branch number, the stock as typed and the stock as read to the base's record. List
// index 2 goes out as "3", and a read value of 12.5 as "12,5".
RegistroCadastro TF_SubProduto::registro() const
{
    RegistroCadastro r = TF_CadastroPadrao::registro();
    r.insert(kSubProdutoFilial, QString::number(CB_Estoque_Filial->currentIndex() + 1));
    r.insert(kSubProdutoEstoque, C_Estoque->text());
    r.insert(kSubProdutoEstoqueLido, m_estoqueLido.toString().replace(QLatin1Char('.'), QLatin1Char(',')));
    return r;
}

void TF_SubProduto::LimpaCampos()
{
    TF_CadastroPadrao::LimpaCampos();
    // C_Estoque is null until the constructor creates it, after the other two extra widgets, so
    // this one test covers all three.
    if (!C_Estoque)
        return;
    C_Nome_for->clear();
    definirTexto(QStringLiteral("C_Desat"), QStringLiteral("N"));
    for (const QString& nome : kDecimais)
        definirTexto(nome, quatroCasasSubProduto({}));
    CB_Estoque_Filial->setCurrentIndex(0);
    C_Estoque->setText(quatroCasasSubProduto({}));
    m_estoqueLido = {};
}

void TF_SubProduto::HabilitaEdit(const QString& modo)
{
    TF_CadastroPadrao::HabilitaEdit(modo);
    if (!C_Estoque)
        return;
    // Only mode "A" opens the stock and the branch list; another mode, such as the constructor's
    // "D", locks both and shows the branch in bold.
    const bool editavel = modo == QLatin1String("A");
    C_Estoque->setReadOnly(!editavel);
    CB_Estoque_Filial->setEnabled(editavel);
    QFont fonte = CB_Estoque_Filial->font();
    fonte.setBold(!editavel);
    CB_Estoque_Filial->setFont(fonte);
}

void TF_SubProduto::BtnNovoClick()
{
    TF_CadastroPadrao::BtnNovoClick();
    // The base's step can end without entering editing; the date and the focus are then left
    // alone.
    if (estado() != EstadoCadastro::Editando)
        return;
    definirTexto(QStringLiteral("C_Cadastro"), plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
    focarNoInicio(QStringLiteral("C_Nome"));
}

// Browsing after the base's step is taken as a completed save. If 10 was read and 15 typed,
// registro() sends both, and afterwards the read value becomes 15 too.
void TF_SubProduto::BtnGravarClick()
{
    TF_CadastroPadrao::BtnGravarClick();
    // What was saved is now what the screen loaded: a second save adds nothing more.
    if (estado() == EstadoCadastro::Navegando)
        m_estoqueLido = valorDigitado(C_Estoque->text());
}

// The supplier name and the stock depend on the codes in C_Forn and C_Cod, so they are fetched
// again once the base's step has settled those fields. This also drops a stock typed but not
// saved.
void TF_SubProduto::BtnCancelarClick()
{
    TF_CadastroPadrao::BtnCancelarClick();
    mostrarFornecedor();
    mostrarEstoque(CB_Estoque_Filial->currentIndex() + 1);
}

void TF_SubProduto::BtnConsultarClick()
{
    TF_CadastroPadrao::BtnConsultarClick();
    if (texto(QStringLiteral("C_Cod")).trimmed().isEmpty())
        return;
    mostrarFornecedor();
    const int filial = sessao().iCodigoFilial;
    // A session branch of 3 selects index 2, while 0 or 21 falls back to index 0. The stock is
    // then read explicitly, as setting the index does not emit activated.
    CB_Estoque_Filial->setCurrentIndex(filial >= 1 && filial <= 20 ? filial - 1 : 0);
    mostrarEstoque(CB_Estoque_Filial->currentIndex() + 1);
}

void TF_SubProduto::mostrarFornecedor()
{
    const QString codigo = texto(QStringLiteral("C_Forn"));
    C_Nome_for->setText(codigo.trimmed().isEmpty() ? QString() : Nome_Fornecedor_SubProduto(codigo));
}

// Takes a branch number counted from 1 and asks for the stock with one counted from 0. The read
// value and the edit are set together, so they start out equal.
void TF_SubProduto::mostrarEstoque(int filial)
{
    m_estoqueLido = Estoque_SubProduto_Filial(texto(QStringLiteral("C_Cod")).trimmed(), filial - 1);
    C_Estoque->setText(quatroCasasSubProduto(m_estoqueLido));
}

void TF_SubProduto::CB_Estoque_FilialChange()
{
    mostrarEstoque(CB_Estoque_Filial->currentIndex() + 1);
}

// A code with a known supplier just shows its name; otherwise the supplier look-up opens. A result
// of zero or less keeps the typed code. A chosen code is written to the field first, because
// mostrarFornecedor() reads it from there.
void TF_SubProduto::C_FornEnter()
{
    const QString nome = Nome_Fornecedor_SubProduto(texto(QStringLiteral("C_Forn")));
    if (!nome.isEmpty()) {
        C_Nome_for->setText(nome);
        return;
    }
    const int escolhido = Consulta_Fornecedor();
    if (escolhido <= 0)
        return;
    definirTexto(QStringLiteral("C_Forn"), QString::number(escolhido));
    mostrarFornecedor();
}

// A price in reais closes the dollar price and sends the focus to the cost; zero opens the dollar
// price and sends the focus there. Enabling comes before setFocus(), because a disabled widget
// cannot take the focus.
void TF_SubProduto::C_PcoCompraExit()
{
    if (!BtnGravar->isEnabled())
        return;
    const bool emReais = !valorDigitado(texto(QStringLiteral("C_PcoCompra"))).isZero();
    controle(QStringLiteral("C_PcoCompraDolar"))->setEnabled(!emReais);
    controle(emReais ? QStringLiteral("C_PcoCusto") : QStringLiteral("C_PcoCompraDolar"))->setFocus();
}

void TF_SubProduto::C_PcoCompraDolarExit()
{
    if (!BtnGravar->isEnabled())
        return;
    const bool emDolar = !valorDigitado(texto(QStringLiteral("C_PcoCompraDolar"))).isZero();
    controle(QStringLiteral("C_PcoCompra"))->setEnabled(!emDolar);
}

// The handlers run beside the normal handling: the event still goes on to the base's filter, whose
// result decides whether the edit receives it.
bool TF_SubProduto::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == controle(QStringLiteral("C_Forn")) && eEnter(evento) && estado() == EstadoCadastro::Editando)
        C_FornEnter();
    else if (alvo == controle(QStringLiteral("C_PcoCompra")) && evento->type() == QEvent::FocusOut)
        C_PcoCompraExit();
    else if (alvo == controle(QStringLiteral("C_PcoCompraDolar")) && evento->type() == QEvent::FocusOut)
        C_PcoCompraDolarExit();
    return TF_CadastroPadrao::eventFilter(alvo, evento);
}

namespace {

DefinicaoConsultaCadastro definicaoConsulta()
{
    DefinicaoConsultaCadastro d;
    d.nome = QStringLiteral("F_Cons_SubProduto");
    d.titulo = QStringLiteral("Consulta Sub-Produto (F_Cons_SubProduto)");
    d.sql
        = QStringLiteral("SELECT SP.*,\n       0.0000 as EstoqueFilial\nFROM   SUB_PRODUTO SP\nWHERE  SP.CODIGO IS NOT "
                         "NULL");
    d.prefixo = QStringLiteral("TabSubProduto");
    // The stock has to stay third, because Ajusta_Coluna_Estoque() replaces that column's field by
    // its index.
    d.colunas
        = { { QStringLiteral("CODIGO"), QStringLiteral("Código") }, { QStringLiteral("NOME"), QStringLiteral("Nome") },
              { QStringLiteral("ESTOQUE_ATUAL_FILIAL1"), QStringLiteral("Estoque atual") },
              { QStringLiteral("CODIGO_FABRICANTE"), QStringLiteral("Cód. fabricante") },
              { QStringLiteral("PCO_COMPRA"), QStringLiteral("Preço compra") },
              { QStringLiteral("PCO_CUSTO"), QStringLiteral("Preço custo") } };
    d.busca.regra = RegraBusca::CampoEscolhido;
    // This condition can be appended with "and" only because d.sql already ends in a WHERE clause.
    d.busca.sqlBase = d.sql + QStringLiteral(" and DESATIVADO ='N' ");
    d.rotuloBusca = QStringLiteral("&Consultar");
    d.rotuloOpcoes = QStringLiteral(" Consultar pelo campo ");
    // The order must follow the keys in the labels, since teclasProprias() picks the button by its
    // distance from F3. NOME occurs twice, so the field alone does not identify an option.
    d.opcoes = { { QStringLiteral("NOME"), QStringLiteral("Nome - F3") },
        { QStringLiteral("CODIGO"), QStringLiteral("Código - F4") },
        { QStringLiteral("CODIGO_FABRICANTE"), QStringLiteral("Fabricante - F5") },
        { QStringLiteral("NOME"), QStringLiteral("Geral - F6") } };
    d.abreAoMostrar = true;
    return d;
}

} // namespace

TF_Cons_SubProduto::TF_Cons_SubProduto(QWidget* pai)
    : TF_ConsultaCadastro(definicaoConsulta(), pai)
{
    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("&Estoque atual"), this);
    linha->addWidget(rotulo);
    CB_Estoque_Filial_Cons_Prod = listaDeFiliais(10, this);
    rotulo->setBuddy(CB_Estoque_Filial_Cons_Prod);
    CB_Estoque_Filial_Cons_Prod->setObjectName(QStringLiteral("CB_Estoque_Filial_Cons_Prod"));
    linha->addWidget(CB_Estoque_Filial_Cons_Prod);
    C_SPDesativ = new QCheckBox(QStringLiteral("F7 - Mostrar Sub-Prod. Desativado"), this);
    C_SPDesativ->setObjectName(QStringLiteral("C_SPDesativ"));
    linha->addWidget(C_SPDesativ);
    linha->addStretch();
    corpo()->addLayout(linha);
    auto* obs = new QGroupBox(QStringLiteral(" Observação "), this);
    auto* obsLayout = new QVBoxLayout(obs);
    C_Obs = new QPlainTextEdit(obs);
    C_Obs->setReadOnly(true);
    C_Obs->setMaximumHeight(48);
    obsLayout->addWidget(C_Obs);
    corpo()->addWidget(obs);

    const int filial = sessao().iCodigoFilial;
    if (filial >= 1 && filial <= 10)
        CB_Estoque_Filial_Cons_Prod->setCurrentIndex(filial - 1);
    // The column is pointed at the new branch before the search, which then sizes the columns to
    // their contents.
    connect(CB_Estoque_Filial_Cons_Prod, &QComboBox::activated, this, [this] {
        Ajusta_Coluna_Estoque();
        Filtra_SubProdutos();
    });
    connect(C_SPDesativ, &QCheckBox::toggled, this, &TF_Cons_SubProduto::Filtra_SubProdutos);
    CB_Estoque_Filial_Cons_Prod->installEventFilter(this);
    C_SPDesativ->installEventFilter(this);
    Ajusta_Coluna_Estoque();
}

// Starts from a copy of the definition's columns and changes only the third: index 3 gives
// ESTOQUE_ATUAL_FILIAL4.
void TF_Cons_SubProduto::Ajusta_Coluna_Estoque()
{
    QList<ColunaConsulta> colunas = definicao().colunas;
    colunas[2].campo = QStringLiteral("ESTOQUE_ATUAL_FILIAL%1").arg(CB_Estoque_Filial_Cons_Prod->currentIndex() + 1);
    modelo().definirColunas(colunas);
}

void TF_Cons_SubProduto::abrirLista()
{
    Filtra_SubProdutos();
}

// Tries the steps in order and stops at the first that gives rows. Each message replaces the one
// before, so when all come back empty the user sees that of the last step.
void TF_Cons_SubProduto::Filtra_SubProdutos()
{
    const int opcao = Opcoes ? Opcoes->checkedId() : 0;
    QString mensagem;
    for (const PassoSubProduto& passo :
        Passos_Filtra_SubProdutos(opcao, Edit_Consultar_Grid->text(), C_SPDesativ->isChecked())) {
        modelo().abrir(passo.sql, passo.valores);
        mensagem = passo.mensagem;
        if (modelo().rowCount() > 0)
            break;
    }
    DBGridConsultar->resizeColumnsToContents();
    if (modelo().rowCount() > 0)
        irParaLinha(0);
    else
        ExibeMsg(mensagem, QStringLiteral("CONSULTA SUB-PRODUTO"), MsgAviso);
    Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason);
}

void TF_Cons_SubProduto::aoMoverLinha()
{
    const int linha = linhaAtual();
    C_Obs->setPlainText(linha < 0 ? QString() : modelo().texto(linha, QStringLiteral("OBS1")));
}

bool TF_Cons_SubProduto::teclasProprias(QKeyEvent* evento)
{
    const int tecla = evento->key();
    if (tecla == Qt::Key_F7) {
        // Toggling is enough, because the toggled signal runs the search.
        C_SPDesativ->toggle();
        return true;
    }
    // These key codes are consecutive, so the difference is the button id: F5 gives 2, the
    // Fabricante option.
    if (tecla >= Qt::Key_F3 && tecla <= Qt::Key_F6 && Opcoes) {
        Opcoes->button(tecla - Qt::Key_F3)->click();
        return true;
    }
    return TF_ConsultaCadastro::teclasProprias(evento);
}

bool TF_Cons_SubProduto::eventFilter(QObject* alvo, QEvent* evento)
{
    // Enter here only moves on to the search text; returning true keeps the key from reaching the
    // widget and the dialog.
    if ((alvo == CB_Estoque_Filial_Cons_Prod || alvo == C_SPDesativ) && eEnter(evento)) {
        Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Only Ctrl is tested, rather than the absence of modifiers, because the keypad's Enter
    // arrives with KeypadModifier set.
    if (alvo == Edit_Consultar_Grid && eEnter(evento)
        && !(static_cast<QKeyEvent*>(evento)->modifiers() & Qt::ControlModifier)) {
        // An empty list is searched first; the window then closes with what it found.
        if (modelo().rowCount() == 0)
            Filtra_SubProdutos();
        accept();
        return true;
    }
    return TF_ConsultaCadastro::eventFilter(alvo, evento);
}

// Hands over a factory, so each call of it builds a separate window owned by the returned pointer.
void registrarConsultaSubProduto()
{
    registrarFormularioConsulta(
        QStringLiteral("TF_Cons_SubProduto"), [] { return std::make_unique<TF_Cons_SubProduto>(); });
}

} // namespace pellurix
