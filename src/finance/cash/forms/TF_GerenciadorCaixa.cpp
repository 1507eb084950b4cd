/*
 * Runs the till's receiving screen around a single document, m_doc. Loading a sale replaces m_doc,
 * mostrar copies it to the fields, and lerCampos brings the typed amount and register date back
 * before a receipt or settlement. Clicks and keys meet in the same handlers: teclasProprias turns
 * a key into actions for executar, which calls a handler directly or goes through executarBotao.
 * Whatever the screen does not do itself is passed to the main menu through acaoDoMenu, which may
 * be unset.
 */
#include "finance/cash/forms/TF_GerenciadorCaixa.h"

#include "devices/ImpressoraFiscal.h"
#include "finance/cash/CargaDocumentoCaixa.h"
#include "finance/cash/forms/TF_Ab_Caixa.h"
#include "finance/cash/forms/TF_Cons_Ab_Caixa.h"
#include "finance/cash/forms/TF_DI_Caixa.h"
#include "finance/cash/forms/TelasCaixa.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/dialogos/TF_Escolha.h"
#include "shared/dialogos/TF_Valor.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/vendas/DocumentoVenda.h"
#include "shared/vendas/SelecaoDocumento.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

namespace pellurix {

using namespace caixa;

// C_Caixa receives the current register date before mostrar runs, because mostrar overwrites it
// only when the document brings a date of its own. The devices are prepared last, once all the
// widgets exist.
TF_GerenciadorCaixa::TF_GerenciadorCaixa(QWidget* pai)
    : FormularioBase(QStringLiteral("F_RecebimentoNoCaixa"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Recebimento de venda no caixa (F_RecebimentoNoCaixa)"));
    auto* grade = new QGridLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Gerenciador do Caixa"), this);
    titulo->setObjectName(QStringLiteral("PainelTitulo"));
    grade->addWidget(titulo, 0, 0, 1, 6);
    const auto campo = [this, grade](const QString& nome, const QString& rotulo, int linha, int coluna, bool leitura) {
        auto* c = new QLineEdit(this);
        c->setObjectName(nome);
        c->setReadOnly(leitura);
        grade->addWidget(new QLabel(rotulo, this), linha, coluna);
        grade->addWidget(c, linha, coluna + 1);
        return c;
    };
    C_Pedido = campo(QStringLiteral("C_Pedido"), QStringLiteral("Pedido"), 1, 0, true);
    C_Caixa = campo(QStringLiteral("C_Caixa"), QStringLiteral("Caixa"), 1, 2, false);
    Definir_Mascara(C_Caixa, QStringLiteral("99/99/9999;_"));
    C_Cliente = campo(QStringLiteral("C_Cliente"), QStringLiteral("Cliente"), 2, 0, true);
    C_Receber = campo(QStringLiteral("C_Receber"), QStringLiteral("Total a receber"), 3, 0, true);
    C_ValorRecebido = campo(QStringLiteral("C_ValorRecebido"), QStringLiteral("Valor recebido"), 3, 2, false);
    C_Troco = campo(QStringLiteral("C_Troco"), QStringLiteral("Troco"), 3, 4, true);
    connect(C_ValorRecebido, &QLineEdit::textChanged, this, &TF_GerenciadorCaixa::C_ValorRecebidoChange);

    DBGridPlano = new QTableWidget(0, 4, this);
    DBGridPlano->setObjectName(QStringLiteral("DBGridPlano"));
    DBGridPlano->setHorizontalHeaderLabels(
        { QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Vencimento"), QStringLiteral("Valor") });
    DBGridPlano->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridPlano->horizontalHeader()->setStretchLastSection(true);
    grade->addWidget(DBGridPlano, 4, 0, 1, 6);

    int n = 0;
    // Buttons fill rows of six from grid row 5 in the order they are created: the eighth, with n =
    // 7, lands in row 6, column 1. Inserting a call shifts all the later buttons. n is captured by
    // reference, which holds because this lambda is used only inside the constructor.
    const auto botao = [this, grade, &n](const QString& nome, const QString& legenda, std::function<void()> acao) {
        auto* b = new QPushButton(legenda, this);
        b->setObjectName(nome);
        // Without a focus policy a click leaves the cursor in the field being typed.
        b->setFocusPolicy(Qt::NoFocus);
        grade->addWidget(b, 5 + n / 6, n % 6);
        ++n;
        connect(b, &QPushButton::clicked, this, std::move(acao));
        return b;
    };
    botao(QStringLiteral("BT_ConsultarPedidoLocal"), QStringLiteral("Pedido Local F5"),
        [this] { BT_ConsultarPedidoLocalClick(); });
    botao(QStringLiteral("BT_ConsultarPedidoRemoto"), QStringLiteral("Pedido Remoto Ctrl + 5"),
        [this] { BT_ConsultarPedidoRemotoClick(); });
    botao(QStringLiteral("BT_EmiteCupomFiscal"), QStringLiteral("Cup Fis F12"), [this] { BT_EmiteCupomFiscalClick(); });
    botao(QStringLiteral("BT_QuitarPedido"), QStringLiteral("Quitar F7"), [this] { BT_QuitarPedidoClick(); });
    botao(QStringLiteral("BT_CancelaCupom1"), QStringLiteral("Can. Cup F6"), [this] { BT_CancelaCupom1Click(); });
    botao(QStringLiteral("BT_NF_NFCE_Local"), QStringLiteral("NFCe F8"), [this] { BT_NF_NFCE_LocalClick(); });
    botao(QStringLiteral("BT_NF_NFCE"), QStringLiteral("NFC Remoto"), [] {});
    for (const BotaoCaixa& b : Botoes_Gerenciador_Caixa()) {
        // The name is copied into the lambda because the click comes long after the loop variable
        // b is gone.
        QPushButton* criado = botao(b.nome, b.legenda, [this, nome = b.nome] { executarBotao(nome); });
        criado->setEnabled(b.habilitado);
    }
    botao(QStringLiteral("BT_Fechar"), QStringLiteral("Fechar ESC"), [this] { close(); });
    C_Caixa->setText(Data_Caixa());
    mostrar();
    Prepara_Dispositivos_Caixa();
}

// C_Receber is written before C_ValorRecebido because a change in the latter fires
// C_ValorRecebidoChange, which reads the total from C_Receber to work out the change. Empty
// amounts appear as "0".
void TF_GerenciadorCaixa::mostrar()
{
    C_Pedido->setText(m_doc.numero);
    C_Cliente->setText(m_doc.cliente);
    C_Receber->setText(m_doc.total.isEmpty() ? QStringLiteral("0") : m_doc.total);
    C_ValorRecebido->setText(m_doc.recebido.isEmpty() ? QStringLiteral("0") : m_doc.recebido);
    // A document without a register date leaves the date on screen alone, so a cleared m_doc does
    // not erase what the operator typed.
    if (!m_doc.dataCaixa.isEmpty())
        C_Caixa->setText(m_doc.dataCaixa);
    carregarPlanos();
}

// Only the two editable fields return to m_doc. Anything typed there and not read by this method
// is lost from the amount field at the next mostrar.
void TF_GerenciadorCaixa::lerCampos()
{
    m_doc.recebido = C_ValorRecebido->text();
    m_doc.dataCaixa = C_Caixa->text();
}

// The grid is emptied before the early return, so plans of an earlier sale never stay under a new
// one. Remote documents and those without a positive key list no plans. The numbers 3, 4, 5 and 7
// are positions in the result of Sql_Planos_Pagamento, so its column order must not change on its
// own.
void TF_GerenciadorCaixa::carregarPlanos()
{
    DBGridPlano->setRowCount(0);
    if (m_doc.chave <= 0 || m_doc.origem == QLatin1String("REMOTO"))
        return;
    QSqlQuery q = Executa_Select(Sql_Planos_Pagamento(), { m_doc.chave });
    while (q.next()) {
        const int linha = DBGridPlano->rowCount();
        DBGridPlano->insertRow(linha);
        DBGridPlano->setItem(linha, 0, new QTableWidgetItem(textoDoCampo(q, 3)));
        DBGridPlano->setItem(linha, 1, new QTableWidgetItem(textoDoCampo(q, 4)));
        DBGridPlano->setItem(
            linha, 2, new QTableWidgetItem(q.value(5).toDate().toString(QStringLiteral("dd/MM/yyyy"))));
        DBGridPlano->setItem(
            linha, 3, new QTableWidgetItem(formatarComMascara(decimalDoCampo(q, 7), QStringLiteral(",0.00"))));
    }
}

void TF_GerenciadorCaixa::C_ValorRecebidoChange()
{
    C_Troco->setText(Calcula_Troco(C_ValorRecebido->text(), C_Receber->text()));
}

// The former document is dropped and the screen cleared before the type is asked, so giving up at
// any later step leaves no sale loaded. An empty type ends in the error message, "OS" opens the
// service order selection, and any other type opens the order selection.
void TF_GerenciadorCaixa::BT_ConsultarPedidoLocalClick()
{
    m_doc = {};
    mostrar();
    QString tipo;
    Escolhe_Tipo_Documento(0, tipo);
    if (tipo.isEmpty()) {
        ExibeMsg(QStringLiteral("Tipo de documento deve ser [Pedido] ou [Ordem de Serviço]"),
            QStringLiteral("ERRO : TIPO DOCUMENTO INVÁLIDO"), MsgErro);
        return;
    }
    TIDDocVenda documento;
    if (tipo == QLatin1String("OS"))
        Seleciona_Documento_OS(documento);
    else
        Seleciona_Pedido_Caixa(documento);
    QString chave;
    Campo_Documento_Venda(documento, QStringLiteral("CHAVE_TABELA"), chave);
    // An empty or non-numeric key converts to 0, so when nothing was selected no load is attempted
    // and m_doc stays blank.
    if (chave.toInt() > 0)
        Carrega_Documento_Local(m_doc, chave.toInt());
    mostrar();
    C_Caixa->setFocus();
}

void TF_GerenciadorCaixa::BT_ConsultarPedidoRemotoClick()
{
    // The check comes before m_doc is reset, so a refusal keeps the current document on screen.
    if (!Verifica_Consulta_Remota())
        return;
    m_doc = {};
    Carrega_Documento_Remoto(m_doc);
    mostrar();
}

// The typed amount and date must be in m_doc before the receipt is attempted. The screen is
// redrawn from m_doc whether or not it succeeds; the focus moves to the order field only on
// success.
void TF_GerenciadorCaixa::BT_EmiteCupomFiscalClick()
{
    lerCampos();
    if (Recebe_Documento_Com_Cupom(m_doc))
        C_Pedido->setFocus();
    mostrar();
}

void TF_GerenciadorCaixa::BT_QuitarPedidoClick()
{
    lerCampos();
    Quita_Documento(m_doc);
    mostrar();
}

void TF_GerenciadorCaixa::BT_CancelaCupom1Click()
{
    // Only the document's origin is passed, and neither m_doc nor the screen is touched
    // afterwards.
    Cancela_Ultimo_Cupom(m_doc.origem);
}

void TF_GerenciadorCaixa::BT_NF_NFCE_LocalClick()
{
    // The flag tells whether payment plans are listed. It is false for a remote document, since
    // carregarPlanos leaves its grid empty.
    Entrega_NFCe(m_doc, DBGridPlano->rowCount() > 0);
}

// An unknown name or a refused check ends here without any action, and this applies to keys as
// well when executar routes them through this method. A known button that has no branch in the
// chain below ends in the "not available" message.
void TF_GerenciadorCaixa::executarBotao(const QString& nome)
{
    const BotaoCaixa* botao = Botao_Gerenciador_Caixa(nome);
    if (!botao || !Pode_Executar_Botao(*botao))
        return;
    AcoesTelaCaixa tela;
    tela.digitarValor = [](const QString& titulo, const QString& rotulo) {
        // The value starts empty, so a dialog that leaves it untouched yields an empty string.
        QString valor;
        Digita_Valor(titulo, rotulo, 0, 0, valor);
        return valor.trimmed();
    };
    tela.gerenciadorCaixa = [this] { executar(AcaoCaixa::GerenciadorCaixa); };
    // Calling an empty std::function would throw, so a menu action is dropped while acaoDoMenu is
    // unset. The lambda is copied into tela and holds only the screen's pointer.
    const auto menu = [this](AcaoCaixa acao) {
        if (acaoDoMenu)
            acaoDoMenu(acao);
    };
    tela.leituraMemoriaFiscal = [menu] { menu(AcaoCaixa::LeituraMemoriaFiscal); };
    if (nome == QLatin1String("BT_Sangria"))
        Executa_Funcao_ECF(QStringLiteral("SANGRIA"), tela);
    else if (nome == QLatin1String("BT_Suprimento"))
        Executa_Funcao_ECF(QStringLiteral("SUPRIMENTO"), tela);
    else if (nome == QLatin1String("BT_TrocaBobina"))
        Executa_Funcao_ECF(QStringLiteral("TROCAR_BOBINA"), tela);
    else if (nome == QLatin1String("BT_Operacoes_TEF"))
        Executa_Funcao_ECF(QStringLiteral("TEF_OPERACOES"), tela);
    else if (nome == QLatin1String("BT_Leitura_M_Fiscal"))
        Executa_Funcao_ECF(QStringLiteral("LEITURA_MEMORIA_FISCAL"), tela);
    else if (nome == QLatin1String("BT_ValeTroco"))
        ExibeMsg(QStringLiteral("||Função Desabilitada para este tipo de impressora!"),
            QStringLiteral("Impressora Fiscal"), MsgInformacao);
    else if (nome == QLatin1String("BT_Abrir_Gaveta"))
        ECF_AcionaGaveta();
    else if (nome == QLatin1String("BT_Emitir_LeituraX"))
        menu(AcaoCaixa::LeituraX);
    else if (nome == QLatin1String("BT_NF_Interativa"))
        menu(AcaoCaixa::NFe);
    else if (nome == QLatin1String("BT_EmissaoReducaoZ"))
        menu(AcaoCaixa::ReducaoZ);
    else if (nome == QLatin1String("BT_Relat_OS"))
        menu(AcaoCaixa::RelatorioOS);
    else if (nome == QLatin1String("BT_Caixa"))
        Abre_Tela_Caixa();
    else if (nome == QLatin1String("BT_Fechamento_Abertura_Caixa"))
        TF_Ab_Caixa(this).exec();
    else if (nome == QLatin1String("BT_Relat_Fechamento_CaixaGeral"))
        TF_DI_Caixa(this).exec();
    else
        ExibeMsg(QStringLiteral("Esta função ainda não está disponível no Gerenciador do Caixa."),
            QStringLiteral("Gerenciador do Caixa"), MsgAviso);
}

// Drawer, X reading and NF-e go through executarBotao so that keys meet the same checks as clicks.
// The X reading, for example, passes Pode_Executar_Botao and then goes to acaoDoMenu, not back
// here, so the two methods do not call each other endlessly.
void TF_GerenciadorCaixa::executar(AcaoCaixa acao)
{
    switch (acao) {
    case AcaoCaixa::PedidoRemoto:
        BT_ConsultarPedidoRemotoClick();
        return;
    case AcaoCaixa::PedidoLocal:
        BT_ConsultarPedidoLocalClick();
        return;
    case AcaoCaixa::CancelaCupom:
        BT_CancelaCupom1Click();
        return;
    case AcaoCaixa::Quitar:
        BT_QuitarPedidoClick();
        return;
    case AcaoCaixa::CupomFiscal:
        BT_EmiteCupomFiscalClick();
        return;
    case AcaoCaixa::Fechar:
        close();
        return;
    case AcaoCaixa::Gaveta:
        executarBotao(QStringLiteral("BT_Abrir_Gaveta"));
        return;
    case AcaoCaixa::LeituraX:
        executarBotao(QStringLiteral("BT_Emitir_LeituraX"));
        return;
    case AcaoCaixa::NFe:
        executarBotao(QStringLiteral("BT_NF_Interativa"));
        return;
    case AcaoCaixa::GerenciadorCaixa:
        Abre_Tela_Caixa();
        return;
    // The chosen day changes only the field; it reaches m_doc at the next lerCampos. Cancelling
    // the dialog, or accepting without a day, leaves the date alone.
    case AcaoCaixa::DataCaixa: {
        TF_Cons_Ab_Caixa consulta(this);
        if (consulta.exec() == QDialog::Accepted)
            if (const std::optional<DiaCaixaListado> dia = consulta.escolhido())
                C_Caixa->setText(dia->data.toString(QStringLiteral("dd/MM/yyyy")));
        return;
    }
    default:
        if (acaoDoMenu)
            acaoDoMenu(acao);
        return;
    }
}

// One key may stand for several actions, which run in list order. The key counts as handled as
// soon as the list is not empty, even if a check inside an action refused it.
bool TF_GerenciadorCaixa::teclasProprias(QKeyEvent* evento)
{
    const QList<AcaoCaixa> acoes = Acoes_Da_Tecla(evento->key(), evento->modifiers());
    for (AcaoCaixa a : acoes)
        executar(a);
    return !acoes.isEmpty();
}

} // namespace pellurix
