/*
 * Shows the products of an imported invoice as an editable grid, one row each, and registers them
 * together. The constructor turns each prepared LinhaCadastroProduto into a row of widgets, and
 * valores() turns the widgets back into the same structure for validation and registration. A
 * row's index in m_linhas ties everything together: button handlers, validation failures and
 * registration results all refer to it. Fields are checked as focus leaves them, and buttons fill
 * whole columns. Registration starts only after the whole grid passes validation, and a disabled
 * code field is what marks a row as registered.
 */
#include "purchases/forms/TF_CadastrarProdutosAutomatico.h"

#include "purchases/forms/TF_ImportXML_CFOP_Manual.h"
#include "shared/forms/EditsValor.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/produtos/CodigosProduto.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>

namespace pellurix::compras {

namespace {

const QString kTituloImportacao = QStringLiteral("Importação de XML");

// A maximo of 0 keeps Qt's own length limit. Upper-casing hangs on textEdited, which only user
// edits emit, so text set by code stays as given and the setText() below does not call the handler
// again.
QLineEdit* novoCampo(QWidget* pai, int maximo = 0, bool maiusculas = true)
{
    auto* e = new QLineEdit(pai);
    if (maximo > 0)
        e->setMaxLength(maximo);
    if (maiusculas)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toUpper()) {
                // setText() sends the cursor to the end; without restoring it, typing in the
                // middle of a word would jump after each lower-case letter.
                const int posicao = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(posicao);
            }
        });
    return e;
}

// A row's edit and list fields, in column order: the ones Up and Down move between.
QList<QWidget*> camposNavegaveis(const TF_CadastrarProdutosAutomatico::Linha& l)
{
    // Navega_Linhas() finds a position in one row's list and uses it in another's, so the order
    // must be the same for all rows. The sequence and XML unit fields are left out because they
    // are display only.
    return { l.C_CodProduto, l.C_CST, l.C_CodBarras, l.C_NomeProduto, l.C_Un, l.C_NCM, l.C_PrecoCusto, l.C_PrecoVenda,
        l.C_CFOPInter, l.C_CFOPExt };
}

// The enabled state and focus policy change together because Navega_Linhas() and focaFalha() test
// both before giving a field focus.
void habilitaCampo(QLineEdit* e, bool habilitado)
{
    e->setEnabled(habilitado);
    e->setReadOnly(!habilitado);
    e->setFocusPolicy(habilitado ? Qt::StrongFocus : Qt::NoFocus);
}

} // namespace

// The importacao reference is kept until registration, so the object must outlive the window.
// Members initialise in declaration order, so m_simples has to be declared before m_csts, which is
// built from it.
TF_CadastrarProdutosAutomatico::TF_CadastrarProdutosAutomatico(ItensNFeImportada& importacao, QWidget* pai)
    : FormularioBase(QStringLiteral("F_CadastrarProdutosAutomatico"), QStringLiteral("CADASTRO"), pai)
    , m_importacao(importacao)
    , m_simples(Regime_Simples_Nacional())
    , m_csts(Lista_CST_CSOSN(m_simples))
    , m_unidades(Carrega_Unidades())
{
    setWindowTitle(QStringLiteral("C a d a s t r a r    P r o d u t o s"));
    setMinimumSize(1024, 560);
    auto* principal = new QVBoxLayout(this);
    m_rolagem = new QScrollArea(this);
    m_rolagem->setWidgetResizable(true);
    auto* conteudo = new QWidget(m_rolagem);
    m_grade = new QGridLayout(conteudo);
    m_grade->setVerticalSpacing(5);
    m_grade->setColumnStretch(4, 1); // the description takes the room left
    m_rolagem->setWidget(conteudo);
    principal->addWidget(m_rolagem, 1);
    // The order must match the colunas list in criaLinha(). That list has two more entries, the
    // base product buttons, which carry no heading.
    const QStringList cabecalhos { QStringLiteral("Seq"), QStringLiteral("Código\nInterno"),
        m_simples ? QStringLiteral("CSOSN") : QStringLiteral("CST"), QStringLiteral("Código\nde Barras"),
        QStringLiteral("D e s c r i ç ã o"), QStringLiteral("Und.\nXML"), QStringLiteral("Und."), QStringLiteral("NCM"),
        QStringLiteral("Pço de\nCusto"), QStringLiteral("Pço de\nVenda"), QStringLiteral("CFOP\nInter."),
        QStringLiteral("CFOP\nExter.") };
    for (int c = 0; c < cabecalhos.size(); ++c)
        m_grade->addWidget(new QLabel(cabecalhos[c], conteudo), 0, c);
    btnHabilitaBarras = new QPushButton(QStringLiteral("Habilitar"), conteudo);
    btnHabilitaNCM = new QPushButton(QStringLiteral("Habilitar"), conteudo);

    for (const LinhaCadastroProduto& l : Monta_Linhas_Cadastro(importacao.itensNFe(), m_simples))
        criaLinha(l);

    // Row 0 holds the headings and the products follow, so with 3 products the unlock buttons go
    // in grid row 4 and the stretch in row 5. This needs the rows to have been created already.
    const int abaixo = int(m_linhas.size()) + 1;
    m_grade->addWidget(btnHabilitaBarras, abaixo, 3);
    m_grade->addWidget(btnHabilitaNCM, abaixo, 7);
    // The empty row takes the spare height, keeping a short list packed at the top.
    m_grade->setRowStretch(abaixo + 1, 1);

    auto* botoes = new QHBoxLayout;
    btnLucro = new QPushButton(QStringLiteral("Aplicar % de Lucro"), this);
    btnPreencheCFOPInt = new QPushButton(QStringLiteral("CFOP Interno"), this);
    btnPreencheCFOPFora = new QPushButton(QStringLiteral("CFOP Fora UF"), this);
    btnCodAuto = new QPushButton(QStringLiteral("Cód. Prod. Auto"), this);
    btnCadTodos = new QPushButton(QStringLiteral("Cadastrar Todos"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // Push buttons in a QDialog are auto-default, so Enter in a field could otherwise click one of
    // them.
    for (QPushButton* b : { btnLucro, btnPreencheCFOPInt, btnPreencheCFOPFora, btnCodAuto, btnCadTodos, btnCancelar,
             btnHabilitaBarras, btnHabilitaNCM })
        b->setAutoDefault(false);
    for (QPushButton* b : { btnLucro, btnPreencheCFOPInt, btnPreencheCFOPFora, btnCodAuto, btnCadTodos, btnCancelar })
        botoes->addWidget(b);
    principal->addLayout(botoes);
    C_Log = new QPlainTextEdit(this);
    C_Log->setObjectName(QStringLiteral("C_Log"));
    C_Log->setReadOnly(true);
    C_Log->setMaximumHeight(110);
    principal->addWidget(C_Log);

    connect(btnLucro, &QPushButton::clicked, this, [this] { btnLucroClick(); });
    connect(btnPreencheCFOPInt, &QPushButton::clicked, this, [this] { preencheCFOP(true); });
    connect(btnPreencheCFOPFora, &QPushButton::clicked, this, [this] { preencheCFOP(false); });
    connect(btnCodAuto, &QPushButton::clicked, this, [this] { btnCodAutoClick(); });
    connect(btnCadTodos, &QPushButton::clicked, this, [this] { btnCadTodosClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The member pointer tells alternaColuna() which field to switch in each row.
    connect(btnHabilitaBarras, &QPushButton::clicked, this, [this] { alternaColuna(&Linha::C_CodBarras); });
    connect(btnHabilitaNCM, &QPushButton::clicked, this, [this] { alternaColuna(&Linha::C_NCM); });
}

void TF_CadastrarProdutosAutomatico::criaLinha(const LinhaCadastroProduto& v)
{
    QWidget* pai = m_rolagem->widget();
    // Taken before the row is appended, this is its future index in m_linhas; the grid row is n +
    // 1 because of the headings.
    const int n = int(m_linhas.size());
    Linha l;
    l.C_Seq = novoCampo(pai);
    l.C_Seq->setText(v.seq);
    l.C_Seq->setEnabled(false);
    l.C_Seq->setFocusPolicy(Qt::NoFocus);
    l.C_CodProduto = novoCampo(pai, 12);
    l.C_CodProduto->setText(v.codigo);
    l.C_CST = new QComboBox(pai);
    l.C_CST->addItems(m_csts);
    // A code missing from the list gives index -1, which leaves the box without a choice, and
    // valores() then reports it as empty.
    l.C_CST->setCurrentIndex(int(m_csts.indexOf(v.cst)));
    l.C_CST->setFixedWidth(46);
    // The closed box is only 46 pixels wide, so the popup gets its own width to show the entries.
    l.C_CST->view()->setMinimumWidth(677);
    l.C_CodBarras = novoCampo(pai, 14);
    l.C_CodBarras->setText(v.codigoBarras);
    // The bar code and NCM start locked; their "Habilitar" buttons unlock the whole column.
    habilitaCampo(l.C_CodBarras, false);
    l.C_NomeProduto = novoCampo(pai, n == 0 ? 120 : 60);
    l.C_NomeProduto->setText(v.nome);
    l.C_UndXml = novoCampo(pai);
    l.C_UndXml->setText(v.unidadeXml);
    l.C_UndXml->setEnabled(false);
    l.C_Un = new QComboBox(pai);
    l.C_Un->addItems(m_unidades);
    // The list holds full entries while the row holds only a code, so each entry is reduced by
    // Codigo_Unidade() to compare. An empty or unknown unit stays at -1, no choice.
    int posicaoUnidade = -1;
    for (int i = 0; i < m_unidades.size(); ++i)
        if (!v.unidade.isEmpty() && Codigo_Unidade(m_unidades[i]) == v.unidade)
            posicaoUnidade = i;
    l.C_Un->setCurrentIndex(posicaoUnidade);
    l.C_Un->setFixedWidth(50);
    l.C_Un->view()->setMinimumWidth(200);
    l.C_NCM = novoCampo(pai, 8);
    l.C_NCM->setText(v.ncm);
    habilitaCampo(l.C_NCM, false);
    // This limits the characters, not their arrangement: "1,2,3" can be typed, and validaPreco()
    // judges a price on leaving. setValidator() takes no ownership, so the parent keeps the
    // validator alive.
    const auto* numeros = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.]*")), pai);
    l.C_PrecoCusto = novoCampo(pai);
    l.C_PrecoCusto->setText(v.precoCusto);
    l.C_PrecoVenda = novoCampo(pai);
    l.C_PrecoVenda->setText(v.precoVenda);
    l.C_CFOPInter = novoCampo(pai, 5);
    l.C_CFOPInter->setText(v.cfopInterno);
    l.C_CFOPExt = novoCampo(pai, 5);
    l.C_CFOPExt->setText(v.cfopExterno);
    for (QLineEdit* e : { l.C_PrecoCusto, l.C_PrecoVenda, l.C_CFOPInter, l.C_CFOPExt })
        e->setValidator(numeros);
    for (QLineEdit* e : { l.C_CFOPInter, l.C_CFOPExt })
        e->setMinimumWidth(52);
    for (QLineEdit* e : { l.C_PrecoCusto, l.C_PrecoVenda, l.C_NCM })
        e->setMinimumWidth(72);
    l.C_NomeProduto->setMinimumWidth(220);
    l.C_CodProduto->setMinimumWidth(100);
    l.C_CodBarras->setMinimumWidth(110);
    l.btn_Clone = new QPushButton(QStringLiteral("..."), pai);
    l.btn_Clone->setToolTip(QStringLiteral("Clique aqui para selecionar um produto base"));
    l.btn_VerClone = new QPushButton(QStringLiteral("?"), pai);
    l.btn_VerClone->setToolTip(QStringLiteral("Clique aqui para ver o produto base selecionado"));
    // Stays hidden until Seleciona_Produto_Base() has stored a base product to show.
    l.btn_VerClone->setVisible(false);
    for (QPushButton* b : { l.btn_Clone, l.btn_VerClone }) {
        // Without a focus policy a click leaves the focus where it was, so pressing these buttons
        // does not by itself set off the current field's check.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    l.L_Referencia = v.referencia;
    const QList<QWidget*> colunas { l.C_Seq, l.C_CodProduto, l.C_CST, l.C_CodBarras, l.C_NomeProduto, l.C_UndXml,
        l.C_Un, l.C_NCM, l.C_PrecoCusto, l.C_PrecoVenda, l.C_CFOPInter, l.C_CFOPExt, l.btn_Clone, l.btn_VerClone };
    for (int c = 0; c < colunas.size(); ++c)
        m_grade->addWidget(colunas[c], n + 1, c);
    // Only these fields get the checks in eventFilter(); the bar code and description are not
    // checked on leaving.
    for (QLineEdit* e : { l.C_CodProduto, l.C_NCM, l.C_PrecoCusto, l.C_PrecoVenda, l.C_CFOPInter, l.C_CFOPExt })
        e->installEventFilter(this);
    // The handlers capture the index by value because l is a local that is copied into m_linhas at
    // the end. Removing or reordering rows would make the captured indexes point at the wrong
    // products.
    connect(l.C_Un, &QComboBox::activated, this, [this, n] { unidadeEscolhida(n); });
    connect(l.btn_Clone, &QPushButton::clicked, this, [this, n] { Seleciona_Produto_Base(n); });
    connect(l.btn_VerClone, &QPushButton::clicked, this, [this, n] { Mostra_Produto_Base(n); });
    m_linhas << l;
}

// Gives one entry per row in the same order, which lets the index of a validation failure or a
// registered entry be used directly on m_linhas.
QList<LinhaCadastroProduto> TF_CadastrarProdutosAutomatico::valores() const
{
    QList<LinhaCadastroProduto> v;
    for (const Linha& l : m_linhas) {
        LinhaCadastroProduto r;
        r.seq = l.C_Seq->text();
        r.codigo = l.C_CodProduto->text().trimmed().toUpper();
        r.cst = l.C_CST->currentIndex() >= 0 ? l.C_CST->currentText() : QString();
        r.codigoBarras = l.C_CodBarras->text();
        r.nome = l.C_NomeProduto->text();
        r.unidadeXml = l.C_UndXml->text();
        r.unidade = l.C_Un->currentIndex() >= 0 ? Codigo_Unidade(l.C_Un->currentText()) : QString();
        r.ncm = l.C_NCM->text();
        r.precoCusto = l.C_PrecoCusto->text();
        r.precoVenda = l.C_PrecoVenda->text();
        r.cfopInterno = l.C_CFOPInter->text();
        r.cfopExterno = l.C_CFOPExt->text();
        r.referencia = l.L_Referencia;
        // The code field doubles as the registered flag. Disabling it for another reason would
        // make the row count as already registered.
        r.cadastrada = !l.C_CodProduto->isEnabled();
        v << r;
    }
    return v;
}

// Works out which column the field belongs to, then handles two events: Enter on an empty CFOP
// opens the look-up, and losing focus runs that column's check. Other events go on to the base
// class.
bool TF_CadastrarProdutosAutomatico::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    if (!campo)
        return FormularioBase::eventFilter(objeto, evento);
    bool cfop = false;
    bool custo = false;
    bool preco = false;
    bool codigo = false;
    bool ncm = false;
    for (const Linha& l : std::as_const(m_linhas)) {
        cfop = cfop || campo == l.C_CFOPInter || campo == l.C_CFOPExt;
        // A cost field sets both custo and preco, since the price check is shared and custo only
        // selects the wording of its message.
        custo = custo || campo == l.C_PrecoCusto;
        preco = preco || campo == l.C_PrecoCusto || campo == l.C_PrecoVenda;
        codigo = codigo || campo == l.C_CodProduto;
        ncm = ncm || campo == l.C_NCM;
    }
    if (evento->type() == QEvent::KeyPress && cfop) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && campo->text().trimmed().isEmpty()) {
            const QString escolhido = Consulta_CFOP();
            if (!escolhido.isEmpty())
                campo->setText(escolhido);
            // The key is consumed even when the look-up is cancelled, so Enter does nothing
            // further in an empty CFOP field.
            return true;
        }
    }
    if (evento->type() == QEvent::FocusOut) {
        bool aceito = true;
        if (codigo)
            aceito = validaCodigo(campo);
        else if (ncm)
            validaNCM(campo);
        else if (cfop)
            aceito = validaCFOP(campo);
        else if (preco)
            aceito = validaPreco(campo, custo);
        // The focus change is still under way during FocusOut, so taking it back is queued until
        // that has finished. With campo as context object, the call is dropped if the field is
        // destroyed first.
        if (!aceito)
            QMetaObject::invokeMethod(
                campo,
                [campo] {
                    campo->setFocus();
                    campo->selectAll();
                },
                Qt::QueuedConnection);
    }
    return FormularioBase::eventFilter(objeto, evento);
}

bool TF_CadastrarProdutosAutomatico::teclasProprias(QKeyEvent* evento)
{
    const int tecla = evento->key();
    // Only plain arrows move between rows. The keypad modifier is not tested, so arrows that carry
    // it work as well.
    if ((tecla != Qt::Key_Up && tecla != Qt::Key_Down)
        || (evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
    return Navega_Linhas(focusWidget(), tecla == Qt::Key_Down ? 1 : -1);
}

// Moves to the same column of the nearest row that can take focus, going round at the ends.
// Returns false only when campo is in none of the rows; a column with no other usable field still
// counts as handled.
bool TF_CadastrarProdutosAutomatico::Navega_Linhas(QWidget* campo, int passo)
{
    const int total = int(m_linhas.size());
    for (int linha = 0; linha < total; ++linha) {
        const int coluna = int(camposNavegaveis(m_linhas[linha]).indexOf(campo));
        if (coluna < 0)
            continue;
        for (int salto = 1; salto <= total; ++salto) {
            // The second addition is needed because % keeps the sign in C++: from row 0 of 4 going
            // up, -1 % 4 is -1, and adding 4 gives row 3. Going down from row 3, 4 % 4 gives row
            // 0.
            const int alvo = ((linha + passo * salto) % total + total) % total;
            QWidget* destino = camposNavegaveis(m_linhas[alvo])[coluna];
            if (!destino->isEnabled() || destino->focusPolicy() == Qt::NoFocus)
                continue;
            destino->setFocus(Qt::OtherFocusReason);
            // Landing on the same row or on one against the direction of travel means the end was
            // passed. The scroll bar then goes right to its limit, which also shows the headings
            // above the first row or the buttons below the last.
            const bool deuAVolta = passo > 0 ? alvo <= linha : alvo >= linha;
            QScrollBar* rolagem = m_rolagem->verticalScrollBar();
            if (deuAVolta)
                rolagem->setValue(passo > 0 ? rolagem->minimum() : rolagem->maximum());
            else
                m_rolagem->ensureWidgetVisible(destino);
            break;
        }
        return true;
    }
    return false;
}

// Yes clears the field and any other answer keeps the text. Both return true, so the focus moves
// on either way.
bool TF_CadastrarProdutosAutomatico::validaCodigo(QLineEdit* campo)
{
    const QChar invalido = Caractere_Invalido_Codigo(campo->text());
    if (invalido.isNull())
        return true;
    if (ExibeMsg(Pergunta_Codigo_Invalido(invalido), QStringLiteral("CADASTRO DE PRODUTOS"), MsgPergunta, 16)
        == RespSim)
        campo->clear();
    return true;
}

// Only a warning: the text stays and the focus is not pulled back, hence no return value.
void TF_CadastrarProdutosAutomatico::validaNCM(QLineEdit* campo)
{
    if (campo->text().startsWith(QLatin1String("789")))
        ExibeMsg(
            QStringLiteral("Você provavelmente informou um Código de Barras no campo NCM.|Por favor, verifique se está "
                           "correto."),
            QStringLiteral("Validação de NCM"), MsgInformacao, 16);
}

// The two refusals end differently. Text starting with 789 is kept and returns false, which brings
// the focus back; an unregistered CFOP is cleared and returns true, leaving the field empty as the
// Enter look-up requires. An empty field passes.
bool TF_CadastrarProdutosAutomatico::validaCFOP(QLineEdit* campo)
{
    const QString texto = campo->text().trimmed();
    if (texto.startsWith(QLatin1String("789"))) {
        ExibeMsg(QStringLiteral(
                     "Você provavelmente informou um Código de Barras no campo CFOP.|Por favor, informe novamente."),
            QStringLiteral("Validação de CFOP"), MsgInformacao, 16);
        return false;
    }
    if (!texto.isEmpty() && !CFOP_Cadastrado(texto)) {
        ExibeMsg(
            QStringLiteral("O CFOP informado não existe no cadastro. Para selecionar um CFOP no sistema, limpe o valor "
                           "deste campo e pressione enter."),
            QStringLiteral("Validação de CFOP"), MsgInformacao, 16);
        campo->clear();
    }
    return true;
}

// An empty price passes. Text taken for a bar code is cleared, an invalid price is kept for
// correction, and both return false so that the focus comes back.
bool TF_CadastrarProdutosAutomatico::validaPreco(QLineEdit* campo, bool custo)
{
    const QString texto = campo->text().trimmed();
    // Tested before the price itself so that a bar code gets its own message. The returned text
    // also goes into the middle of that message.
    if (!Texto_Codigo_Barras_No_Campo(texto).isEmpty()) {
        ExibeMsg(QStringLiteral("Você informou") + Texto_Codigo_Barras_No_Campo(texto)
                + (custo ? QStringLiteral("no campo Preço de Custo.|Por favor, informe novamente.")
                         : QStringLiteral("no campo Preço de Venda.|Por favor, informe novamente.")),
            QStringLiteral("Valor Inválido"), MsgInformacao, 16);
        campo->clear();
        return false;
    }
    if (!texto.isEmpty() && !Preco_Cadastro_Valido(texto)) {
        ExibeMsg(QStringLiteral("O Preço informado é inválido, verifique."), QStringLiteral("CADASTRO DE ITEM"),
            MsgErro, 16);
        return false;
    }
    // Only a filled price that passed both checks reaches the formatting.
    if (!texto.isEmpty())
        OnExitEditDecimaisDinamicos_Auto(6, campo);
    return true;
}

// Offers to carry a unit choice over to the rows that came with the same XML unit. If a row's XML
// unit is CX and UN is chosen, Yes sets UN on each CX row, while No leaves the change on this row
// alone.
void TF_CadastrarProdutosAutomatico::unidadeEscolhida(int linha)
{
    if (m_aplicandoUnidade)
        return;
    const Linha& escolhida = m_linhas[linha];
    const QString xml = escolhida.C_UndXml->text();
    const QString codigo = Codigo_Unidade(escolhida.C_Un->currentText());
    // A choice equal to the XML unit, or one without a code, is not offered to the other rows.
    if (xml == codigo || codigo.isEmpty())
        return;
    if (ExibeMsg(QStringLiteral("Deseja aplicar a alteração da unidade de medida: ") + xml + QStringLiteral(" para: ")
                + codigo + QStringLiteral(" em todos os produtos que tenham a unidade de medida: ") + xml,
            kTituloImportacao, MsgPergunta, 16)
        != RespSim)
        return;
    m_aplicandoUnidade = true;
    // Copying the index works because all unit boxes were filled from the same m_unidades list.
    for (const Linha& l : std::as_const(m_linhas))
        if (l.C_UndXml->text() == xml)
            l.C_Un->setCurrentIndex(escolhida.C_Un->currentIndex());
    m_aplicandoUnidade = false;
}

void TF_CadastrarProdutosAutomatico::alternaColuna(QLineEdit* Linha::*coluna)
{
    if (m_linhas.isEmpty())
        return;
    // The first row decides for all, so the column stays uniform: locked at the start, it is
    // unlocked by the first click and locked by the second.
    const bool habilitar = !(m_linhas.first().*coluna)->isEnabled();
    for (const Linha& l : std::as_const(m_linhas))
        habilitaCampo(l.*coluna, habilitar);
}

// Only empties the codes of rows not yet registered. Codes held after registration are copied back
// into the grid by btnCadTodosClick().
void TF_CadastrarProdutosAutomatico::btnCodAutoClick()
{
    for (const Linha& l : std::as_const(m_linhas))
        if (l.C_CodProduto->isEnabled())
            l.C_CodProduto->clear();
}

void TF_CadastrarProdutosAutomatico::btnLucroClick()
{
    QString percentual;
    Exibe_DialogoBox(QStringLiteral("Informe o percentual que será aplicado sobre o preço de custo."),
        QStringLiteral("Percentual (%)"), QString(), 5, QString(), false, true, QStringLiteral("0123456789,"),
        percentual);
    // A blank answer leaves the sale prices as they are.
    if (percentual.trimmed().isEmpty())
        return;
    // The sale price is worked out from the cost each time, so applying a second percentage
    // replaces the first instead of adding to it. Prices already typed are overwritten.
    for (const Linha& l : std::as_const(m_linhas))
        l.C_PrecoVenda->setText(Preco_Com_Lucro(l.C_PrecoCusto->text(), percentual));
}

// Fills the in-state or out-of-state CFOP column, as interno says, and can fill the opposite
// column with the related code. The user is asked about the related code once, before the rows are
// touched, and the answer holds for all of them.
void TF_CadastrarProdutosAutomatico::preencheCFOP(bool interno)
{
    const QString cfop = Pede_CFOP_Manual(interno ? QStringLiteral("Informe ou selecione o CFOP para dentro do Estado")
                                                  : QStringLiteral("Informe ou selecione o CFOP para fora do Estado"),
        this);
    if (cfop.isEmpty())
        return;
    CfopsRelacionados rel;
    Cfops_Relacionados(cfop, rel);
    const QString relacionado = interno ? rel.fora : rel.dentro;
    bool usarRelacionado = false;
    if (!relacionado.isEmpty())
        usarRelacionado
            = ExibeMsg(interno ? QStringLiteral("Existe um CFOP para operações interestaduais relacionado com o "
                                                "CFOP digitado.|Deseja utilizar o CFOP: [")
                          + relacionado + QStringLiteral("] no campo de CFOP interestadual?")
                               : QStringLiteral("Existe um CFOP para operações internas relacionado com o CFOP "
                                                "digitado.|Deseja utilizar o CFOP: [")
                          + relacionado + QStringLiteral("] no campo de CFOP interno?"),
                  kTituloImportacao, MsgPergunta, 16)
            == RespSim;
    for (const Linha& l : std::as_const(m_linhas)) {
        QLineEdit* proprio = interno ? l.C_CFOPInter : l.C_CFOPExt;
        QLineEdit* outro = interno ? l.C_CFOPExt : l.C_CFOPInter;
        // A row with its own CFOP is skipped whole, other column included. Filling 1102 with an
        // accepted related code of 2102, an empty row gets both, while a row holding 1556 keeps
        // what it has.
        if (!proprio->text().trimmed().isEmpty())
            continue;
        proprio->setText(cfop);
        // The opposite field is not tested, so an accepted related code replaces what it holds.
        if (usarRelacionado)
            outro->setText(relacionado);
    }
}

// The description is handed to the look-up. Cancelling keeps the base product chosen earlier, if
// there is one.
void TF_CadastrarProdutosAutomatico::Seleciona_Produto_Base(int linha)
{
    Linha& l = m_linhas[linha];
    const QString codigo = Consulta_Produto_Base(l.C_NomeProduto->text());
    if (codigo.isEmpty())
        return;
    l.L_Referencia = codigo;
    l.btn_VerClone->setVisible(true);
}

void TF_CadastrarProdutosAutomatico::Mostra_Produto_Base(int linha)
{
    const QString codigo = m_linhas[linha].L_Referencia;
    ExibeMsg(QStringLiteral("O produto selecionado como base para é: |") + codigo + QStringLiteral(" - ")
            + Nome_Produto(codigo),
        QStringLiteral("Produto Base para Cadastro"), MsgInformacao, 16);
}

// Takes the user to the field that validation reported. An index outside the grid means there is
// no row to show, and a field name not listed below falls to the sale price.
void TF_CadastrarProdutosAutomatico::focaFalha(const ValidacaoCadastro& v)
{
    if (v.linhaFalha < 0 || v.linhaFalha >= m_linhas.size())
        return;
    const Linha& l = m_linhas[v.linhaFalha];
    // The casts are needed because QLineEdit and QComboBox pointers have no common type the
    // conditional operator could find by itself.
    QWidget* campo = v.campoFalha == QLatin1String("codigo") ? static_cast<QWidget*>(l.C_CodProduto)
        : v.campoFalha == QLatin1String("cst")               ? static_cast<QWidget*>(l.C_CST)
        : v.campoFalha == QLatin1String("unidade")           ? static_cast<QWidget*>(l.C_Un)
        : v.campoFalha == QLatin1String("ncm")               ? static_cast<QWidget*>(l.C_NCM)
        : v.campoFalha == QLatin1String("cfopInterno")       ? l.C_CFOPInter
        : v.campoFalha == QLatin1String("cfopExterno")       ? l.C_CFOPExt
        : v.campoFalha == QLatin1String("codigoBarras")      ? l.C_CodBarras
        : v.campoFalha == QLatin1String("precoCusto")        ? l.C_PrecoCusto
                                                             : l.C_PrecoVenda;
    // A locked field, such as the NCM before its column is enabled, cannot take focus but is still
    // scrolled into view.
    if (campo->isEnabled() && campo->focusPolicy() != Qt::NoFocus)
        campo->setFocus();
    m_rolagem->ensureWidgetVisible(campo);
}

void TF_CadastrarProdutosAutomatico::btnCadTodosClick()
{
    if (m_linhas.isEmpty())
        return;
    // Moving the focus makes a field still being edited run its leaving check, price formatting
    // included, before valores() reads the grid.
    m_linhas.first().C_NomeProduto->setFocus();
    C_Log->clear();
    const ValidacaoCadastro v = Valida_Itens(valores(), m_simples);
    C_Log->setPlainText(v.log.join(QLatin1Char('\n')));
    if (!v.aprovada()) {
        ExibeMsg(Mensagem_Validacao(v), QStringLiteral("Validação de Informações"), MsgInformacao, 16);
        focaFalha(v);
        return;
    }
    // Cadastra_Todos() gets a modifiable list because the codes and registered marks are read back
    // from it below.
    QList<LinhaCadastroProduto> linhas = valores();
    const ResultadoCadastro r = Cadastra_Todos(linhas, m_simples, &m_importacao);
    // Matching by index requires the list to keep the order and size valores() gave it.
    for (int i = 0; i < m_linhas.size(); ++i) {
        m_linhas[i].C_CodProduto->setText(linhas[i].codigo);
        // A registered row stays to be seen, no longer to be typed in or registered again.
        if (linhas[i].cadastrada)
            for (QWidget* w : std::initializer_list<QWidget*> { m_linhas[i].C_CodProduto, m_linhas[i].C_CST,
                     m_linhas[i].C_NomeProduto, m_linhas[i].C_Un, m_linhas[i].C_PrecoCusto, m_linhas[i].C_PrecoVenda,
                     m_linhas[i].C_CFOPInter, m_linhas[i].C_CFOPExt, m_linhas[i].btn_Clone })
                w->setEnabled(false);
    }
    // Otherwise the window stays open, with the remaining rows still editable for another attempt.
    if (r.todos) {
        ExibeMsg(QStringLiteral("Quantidade de produtos cadastrados com sucesso: ") + QString::number(r.cadastrados),
            QStringLiteral("Cadastro de Produtos"), MsgInformacao, 16);
        accept();
    }
}

// The rows are worked out in the constructor, so the window has to exist before it is known
// whether there is anything to register. It runs modally, which keeps importacao valid for the
// window's whole life.
void Abre_Cadastro_Produtos_Automatico(ItensNFeImportada& importacao, QWidget* pai)
{
    TF_CadastrarProdutosAutomatico tela(importacao, pai);
    if (tela.semLinhas()) {
        ExibeMsg(QStringLiteral("Todos os itens presentes nesta Nota Fiscal já estão cadastrados no sistema."),
            QStringLiteral("Cadastro de Produtos"), MsgInformacao, 16);
        return;
    }
    tela.exec();
}

} // namespace pellurix::compras
