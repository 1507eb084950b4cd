/*
 * Runs the adjustment window as two states, entering and idle, switched by entrando. While
 * entering, m_linhas holds the lines and the grid is a drawing of it: a cell edit, a typed code or
 * a scanned barcode changes the list, then mostraLinhas redraws the rows and totals. Saving drops
 * blank lines, checks the list, asks and hands it to Grava_Ajuste; success returns to idle, while
 * a failure leaves the lines in place. Deletion works on a saved adjustment picked through
 * escolherAjuste, not on the list. Abre_Ajuste_Estoque keeps one window for both operations.
 */
#include "stock/forms/TF_AjusEst.h"

#include "shared/core/Erros.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Formularios.h"
#include "shared/mensagens/CursorOcupado.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/produtos/LeituraCodigoBarras.h"
#include "shared/texto/Texto.h"
#include "stock/ItensTransferencia.h"
#include "stock/ProdutosEstoque.h"
#include "stock/forms/TF_Cons_AjustEst.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

using namespace estoque;

namespace {

// The order is that of the header labels and of the values built in mostraLinhas, so a new column
// has to go into all three and into the table's column count.
enum ColunaAjuste { ColCodigo, ColNome, ColMedida, ColQtde, ColUnitario, ColTotal, ColMotivo };

QPushButton* botao(const char* nome, const QString& legenda, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // A click leaves the keyboard focus where it was, and Tab skips the buttons.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TF_AjusEst::TF_AjusEst(const QString& operacao, const QString& legenda, QWidget* pai)
    : FormularioBase(QStringLiteral("F_AjusEst"), QStringLiteral("CADASTRO"), pai)
    , m_operacao(operacao)
{
    setWindowTitle(legenda.isEmpty() ? QStringLiteral("Ajustes do estoque (F_AjusEst)") : legenda);
    auto* raiz = new QVBoxLayout(this);
    auto* botoesItem = new QHBoxLayout;
    BtnNovoItem = botao("BtnNovoItem", QStringLiteral("  &Novo Ítem"), this);
    BtnExcluirItem = botao("BtnExcluirItem", QStringLiteral(" &Excluir Ítem"), this);
    BtnCodBarras = botao("BtnCodBarras", QStringLiteral("Cód Barras F5"), this);
    auto* atualiza = botao("BtnAtualizaTotais", QStringLiteral("Atualiza Totais"), this);
    for (QPushButton* b : { BtnNovoItem, BtnExcluirItem, BtnCodBarras, atualiza })
        botoesItem->addWidget(b);
    raiz->addLayout(botoesItem);
    Grade = new QTableWidget(0, 7, this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setHorizontalHeaderLabels({ QStringLiteral("Cód. Prod."), QStringLiteral("Nome do produto"),
        QStringLiteral("UND"), QStringLiteral("Qtde"), QStringLiteral("Valor unit."), QStringLiteral("Valor total"),
        QStringLiteral("Motivo do ajuste") });
    Grade->horizontalHeader()->setSectionResizeMode(ColNome, QHeaderView::Stretch);
    raiz->addWidget(Grade, 1);
    PainelTotais = new QLabel(this);
    PainelTotais->setObjectName(QStringLiteral("PainelTotais"));
    raiz->addWidget(PainelTotais);
    auto* botoes = new QHBoxLayout;
    BtnGravar = botao("BtnGravar", QStringLiteral("&Gravar-F12"), this);
    BtnCancelar = botao("BtnCancelar", QStringLiteral("Cance&lar-F7"), this);
    BtnNovo = botao("BtnNovo", QStringLiteral("&Novo-F4"), this);
    BtnExcluir = botao("BtnExcluir", QStringLiteral("&Excluir-F3"), this);
    BtnFechar = botao("BtnFechar", QStringLiteral("&Fechar-Esc"), this);
    for (QPushButton* b : { BtnGravar, BtnCancelar, BtnNovo, BtnExcluir, BtnFechar })
        botoes->addWidget(b);
    raiz->addLayout(botoes);
    connect(BtnGravar, &QPushButton::clicked, this, &TF_AjusEst::BtnGravarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TF_AjusEst::BtnCancelarClick);
    connect(BtnNovo, &QPushButton::clicked, this, &TF_AjusEst::BtnNovoClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TF_AjusEst::BtnExcluirClick);
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnNovoItem, &QPushButton::clicked, this, &TF_AjusEst::BtnNovoItemClick);
    connect(BtnExcluirItem, &QPushButton::clicked, this, &TF_AjusEst::BtnExcluirItemClick);
    connect(BtnCodBarras, &QPushButton::clicked, this, &TF_AjusEst::BtnCodBarrasClick);
    connect(atualiza, &QPushButton::clicked, this, &TF_AjusEst::AtualizaTotais);
    // cellChanged fires for cells set by code too, which is why mostraLinhas raises m_preenchendo
    // while it fills the grid.
    connect(Grade, &QTableWidget::cellChanged, this, &TF_AjusEst::celulaAlterada);
    escolherAjuste = [this] { return Consulta_AjusteEstoque(m_operacao); };
    // Has to follow the creation of the widgets, since entrando touches the buttons, the grid and,
    // through mostraLinhas, the totals label.
    entrando(false);
}

// The two button groups are enabled in turn, so Alt+N and Alt+E, each carried by two buttons,
// reach the one that is enabled. closeEvent reads BtnNovo's state as the sign of an entry going
// on, so that button must keep following this switch.
void TF_AjusEst::entrando(bool sim)
{
    for (QPushButton* b : { BtnGravar, BtnCancelar, BtnNovoItem, BtnExcluirItem, BtnCodBarras })
        b->setEnabled(sim);
    for (QPushButton* b : { BtnNovo, BtnFechar, BtnExcluir })
        b->setEnabled(!sim);
    Grade->setEnabled(sim);
    if (!sim) {
        // Going idle discards the list, so a caller passing false must be done with the lines.
        m_linhas.clear();
        mostraLinhas();
    }
}

// Rebuilds the whole grid from m_linhas, row i showing line i. Other methods use the grid's row as
// an index into the list and rely on that match.
void TF_AjusEst::mostraLinhas()
{
    // Without the flag each setItem below would reach celulaAlterada, which would read the
    // formatted text back into the line and redraw again from inside this loop.
    m_preenchendo = true;
    Grade->setRowCount(int(m_linhas.size()));
    // The quantity follows the "PED" document mask, and "0.00" when that mask is empty.
    const QString mascaraQtde = Mascara_Qtde_Documento(QStringLiteral("PED"));
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaAjuste& l = m_linhas[i];
        const QStringList valores { l.codigo, l.nome, l.medida,
            formatarComMascara(l.qtde, mascaraQtde.isEmpty() ? QStringLiteral("0.00") : mascaraQtde),
            formatarComMascara(l.valorUnitario, Mascara_Moeda()), formatarComMascara(l.valorTotal(), Mascara_Moeda()),
            l.motivo };
        for (int c = 0; c < valores.size(); ++c) {
            auto* celula = new QTableWidgetItem(valores[c]);
            // The name comes with the product and the total is worked out from the line, so
            // neither can be typed over; celulaAlterada ignores both columns as well.
            if (c == ColNome || c == ColTotal)
                celula->setFlags(celula->flags() & ~Qt::ItemIsEditable);
            Grade->setItem(i, c, celula);
        }
    }
    m_preenchendo = false;
    AtualizaTotais();
}

void TF_AjusEst::AtualizaTotais()
{
    Decimal qtde, total;
    for (const LinhaAjuste& l : m_linhas) {
        qtde += l.qtde;
        // Each line is rounded to 4 places, half up, before it is added: three lines of 1.00005
        // sum to 3.0003, not 3.00015. The panel then shows two places.
        total += l.valorTotal().arredondado(4, Arredondamento::MeioParaCima);
    }
    PainelTotais->setText(QStringLiteral("Total Qtde: ") + formatarComMascara(qtde, QStringLiteral(",##0.0000"))
        + QString(7, QLatin1Char(' ')) + QStringLiteral("Total Valores: ")
        + formatarComMascara(total, QStringLiteral(",##0.00")));
}

// Copies an edited cell into its line and redraws, so the typed text comes back in the grid's
// format and the totals follow.
void TF_AjusEst::celulaAlterada(int linha, int coluna)
{
    if (m_preenchendo || linha < 0 || linha >= m_linhas.size())
        return;
    const QString texto = Grade->item(linha, coluna) ? Grade->item(linha, coluna)->text() : QString();
    LinhaAjuste& l = m_linhas[linha];
    switch (coluna) {
    case ColCodigo:
        // Informa_Codigo replaces the line and redraws by itself, hence the return instead of a
        // break.
        Informa_Codigo(linha, texto);
        return;
    case ColQtde:
        // A barcode scanned into the quantity puts it back to 1.
        if (!Texto_Codigo_Barras_No_Campo(texto).isEmpty())
            l.qtde = Decimal(1);
        else
            l.qtde = Valor_Texto_Para_Float(QString(texto).replace(QLatin1Char('.'), QLatin1Char(',')));
        break;
    case ColUnitario:
        // A typed point is turned into a comma before the text is read, so "2.5" is parsed as
        // "2,5"; the quantity gets the same treatment.
        l.valorUnitario = Valor_Texto_Para_Float(QString(texto).replace(QLatin1Char('.'), QLatin1Char(',')));
        break;
    case ColMedida:
        l.medida = texto;
        break;
    case ColMotivo:
        // The reason keeps its first 30 characters, and the redraw shows the user the shortened
        // text.
        l.motivo = texto.left(30);
        break;
    default:
        return;
    }
    mostraLinhas();
}

// Tries the typed text as a product first and opens the product look-up when that finds nothing. A
// row outside the list is ignored.
void TF_AjusEst::Informa_Codigo(int linha, const QString& digitado)
{
    if (linha < 0 || linha >= m_linhas.size())
        return;
    std::optional<LinhaAjuste> produto = Linha_Do_Produto(digitado);
    if (!produto) {
        QString escolhido;
        Consulta_Produto(escolhido);
        // escolhido is filled by the look-up; left empty, it means nothing was chosen and the
        // typed code is kept below.
        if (!escolhido.isEmpty())
            produto = Linha_Do_Produto(escolhido);
    }
    if (produto) {
        // The line is replaced whole, quantity and price included, so the reason already typed has
        // to be carried over first.
        produto->motivo = m_linhas[linha].motivo;
        m_linhas[linha] = *produto;
    } else {
        m_linhas[linha].codigo = digitado.trimmed();
    }
    mostraLinhas();
    // Set after the redraw, so that the user goes on with the quantity.
    Grade->setCurrentCell(linha, ColQtde);
}

void TF_AjusEst::BtnNovoClick()
{
    // The grid must be enabled before setFocus, as a disabled widget does not take the focus.
    entrando(true);
    m_linhas = { LinhaAjuste {} };
    mostraLinhas();
    Grade->setFocus();
    Grade->setCurrentCell(0, ColCodigo);
}

void TF_AjusEst::BtnCancelarClick()
{
    entrando(false);
}

void TF_AjusEst::BtnNovoItemClick()
{
    // Earlier lines may still be blank here; BtnGravarClick removes those without code and
    // quantity.
    m_linhas.append(LinhaAjuste {});
    mostraLinhas();
    Grade->setFocus();
    Grade->setCurrentCell(int(m_linhas.size()) - 1, ColCodigo);
}

void TF_AjusEst::BtnExcluirItemClick()
{
    const int linha = Grade->currentRow();
    if (linha >= 0 && linha < m_linhas.size()) {
        m_linhas.removeAt(linha);
        mostraLinhas();
    }
}

// Checks, asks and saves. Each way out before the end keeps the window in entry with its lines, so
// the user can correct them and try again.
void TF_AjusEst::BtnGravarClick()
{
    // Lines left blank by "Novo Ítem" count as no line.
    m_linhas.removeIf([](const LinhaAjuste& l) { return l.codigo.trimmed().isEmpty() && l.qtde.isZero(); });
    if (const auto falha = Verifica_Ajuste(m_linhas, m_operacao)) {
        // The redraw must precede setCurrentCell, because removing blank lines shifts the rows.
        // With the second of three lines blank, a fault in the third is reported as index 1, which
        // is grid row 1 after the redraw.
        mostraLinhas();
        ExibeMsg(falha->texto, falha->titulo, MsgErro);
        // A negative row means the failure belongs to no single line, and the cursor stays where
        // it is.
        if (falha->linha >= 0)
            Grade->setCurrentCell(falha->linha, falha->quantidade ? ColQtde : ColCodigo);
        return;
    }
    mostraLinhas();
    const bool saida = m_operacao == QLatin1String("S");
    if (ExibeMsg(saida ? QStringLiteral("Deseja confirmar a saída do estoque?")
                       : QStringLiteral("Deseja confirmar a entrada no estoque?"),
            QStringLiteral("AJUSTE NO ESTOQUE"), MsgPergunta)
        != RespSim)
        return;
    qint64 numero = 0;
    try {
        // Lives inside the try block, so it is destroyed before any of the messages below appears.
        CursorOcupado ocupado;
        numero = Grava_Ajuste(m_linhas, m_operacao);
    } catch (const AbortoSilencioso&) {
        // Caught ahead of std::exception, so this kind of abort ends without a message.
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO GRAVAR AJUSTE NO ESTOQUE"), MsgErro);
        return;
    }
    ExibeMsg(QStringLiteral("Ajuste de Estoque [%1] Nr %2 foi gravado com sucesso")
                 .arg(saida ? QStringLiteral("Saída") : QStringLiteral("Entrada"))
                 .arg(numero),
        QStringLiteral("GRAVAR AJUSTE NO ESTOQUE"), MsgInformacao);
    entrando(false);
}

void TF_AjusEst::BtnExcluirClick()
{
    // escolherAjuste is public and can be replaced; calling an empty std::function would throw.
    if (!escolherAjuste)
        return;
    const std::optional<qint64> ordem = escolherAjuste();
    if (!ordem)
        return;
    // The look-up answers an ordem, while the question and Exclui_Ajuste go by the numero of the
    // row read here. The question pads it to six digits, 42 as 000042.
    const std::optional<LinhaConsultaAjuste> linha = Linha_Ajuste(*ordem);
    if (!linha)
        return;
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir o ajuste de estoque [%1]|Número.: %2?")
                     .arg(linha->tipo, Completa_Zeros_Esquerda(QString::number(linha->numero), 6)),
            QStringLiteral("EXCLUIR AJUSTE DE ESTOQUE"), MsgPergunta)
        != RespSim)
        return;
    try {
        CursorOcupado ocupado;
        Exclui_Ajuste(linha->numero);
    } catch (const AbortoSilencioso&) {
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO AO EXCLUIR AJUSTE DE ESTOQUE"), MsgErro);
        return;
    }
    entrando(false);
}

void TF_AjusEst::BtnCodBarrasClick()
{
    // F5 calls this method directly, so the disabled button alone would not stop it while idle.
    if (!BtnCodBarras->isEnabled())
        return;
    const QPoint canto = mapToGlobal(QPoint(3, height() - 139));
    // Reads one barcode after another until a reading comes back without one. A refused code shows
    // its message and the reading goes on.
    for (;;) {
        const QString lido = Le_Codigo_Barras(QStringLiteral("Consultar"), true, canto.x(), canto.y());
        // The reading has two parts split by "|": "3|7890000000000" gives the barcode
        // 7890000000000 here, and "3" goes to Produto_Do_Codigo_Barras as its second argument.
        // Text without "|" gives an empty barcode and ends the loop.
        const QString barras = lido.section(QLatin1Char('|'), 1).trimmed();
        if (barras.isEmpty())
            break;
        FalhaTransferencia falha;
        const auto produto = Produto_Do_Codigo_Barras(
            barras, lido.section(QLatin1Char('|'), 0, 0), falha, QStringLiteral("CONSULTAR CÓD. DE BARRAS"));
        if (!produto) {
            ExibeMsg(falha.texto, falha.titulo, MsgErro);
            continue;
        }
        std::optional<LinhaAjuste> linha = Linha_Do_Produto(produto->codigo);
        if (!linha)
            continue;
        // The quantity found with the barcode takes the place of the one Linha_Do_Produto set.
        linha->qtde = produto->qtde;
        const int atual = Grade->currentRow();
        // A current line with no code is filled before any is added: after "Novo" the first scan
        // lands in the blank first row and the next ones are appended.
        if (atual >= 0 && atual < m_linhas.size() && m_linhas[atual].codigo.trimmed().isEmpty())
            m_linhas[atual] = *linha;
        else
            m_linhas.append(*linha);
        mostraLinhas();
    }
    // Leaves a blank line ready for typing; if it stays blank, saving removes it.
    m_linhas.append(LinhaAjuste {});
    mostraLinhas();
    Grade->setCurrentCell(int(m_linhas.size()) - 1, ColCodigo);
}

bool TF_AjusEst::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F12:
        BtnGravarClick();
        return true;
    case Qt::Key_F7:
        BtnCancelarClick();
        return true;
    case Qt::Key_F4:
        BtnNovoClick();
        return true;
    case Qt::Key_F3:
        BtnExcluirClick();
        return true;
    case Qt::Key_F5:
        BtnCodBarrasClick();
        return true;
    case Qt::Key_Escape:
        // Passes through closeEvent, so Esc cannot drop an entry that is going on.
        close();
        return true;
    default:
        return false;
    }
}

void TF_AjusEst::closeEvent(QCloseEvent* evento)
{
    // BtnNovo is disabled for as long as an entry is open, even if nothing was typed. Ignoring the
    // event also makes close() return false, which Abre_Ajuste_Estoque depends on.
    if (!BtnNovo->isEnabled()) {
        ExibeMsg(
            QStringLiteral("Existem dados não gravados, clique no botao gravar ou cancelar antes de fechar a janela"),
            QStringLiteral("ATENÇÃO"), MsgErro);
        evento->ignore();
        return;
    }
    FormularioBase::closeEvent(evento);
}

void Abre_Ajuste_Estoque(const QString& operacao, const QString& legenda)
{
    // The QPointer turns null when the closed window is deleted, so a later call does not use a
    // dead object.
    static QPointer<TF_AjusEst> aberta;
    if (aberta && aberta->operacao() == operacao) {
        aberta->show();
        aberta->raise();
        aberta->activateWindow();
        return;
    }
    // The other operation's window has to close first. If "E" is in the middle of an entry when
    // "S" is asked for, closeEvent refuses, "E" stays and nothing new opens.
    if (aberta && !aberta->close())
        return;
    aberta = new TF_AjusEst(operacao, legenda);
    // The window has no parent, so this attribute is what frees it.
    aberta->setAttribute(Qt::WA_DeleteOnClose);
    aberta->show();
}

} // namespace pellurix
