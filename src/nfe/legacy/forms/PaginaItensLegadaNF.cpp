/*
 * Edits the items of a note one at a time above a grid of the items already in it. Typed fields go
 * through paraEditor into m_nota.editor, the rule functions work on the note, and doEditor or a
 * single setText brings their results back to the screen. Saving hands the note to m_servicos,
 * then empties the editor and redraws. atualizar draws the grid, the totals and the three header
 * lists from the note; it also fills the IPI CST list, which has no rows until its first call. The
 * signal alterado goes out after a change of issuer or operation, a deletion or a save.
 */
#include "nfe/legacy/forms/PaginaItensLegadaNF.h"

#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/EditoresImpostosNF.h"
#include "nfe/entry/EscolhaCST.h"
#include "nfe/entry/GravacaoItemNF.h"
#include "nfe/entry/ImpostosItem.h"
#include "nfe/entry/ItensNF.h"
#include "nfe/entry/ServicosEntradaNF.h"
#include "nfe/entry/SugestaoNaturezaNF.h"
#include "nfe/entry/SugestoesImpostos.h"
#include "nfe/entry/forms/DialogosBasesNF.h"
#include "nfe/legacy/CabecalhoLegadoNF.h"
#include "nfe/legacy/ItensLegadoNF.h"
#include "shared/core/Sessao.h"
#include "shared/dialogos/TF_NF999_PisCofins.h"
#include "shared/dialogos/TF_SituacaoTributaria.h"
#include "shared/fiscal/SituacaoTributaria.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/texto/Utf8.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

using namespace nfe;

namespace {

// Rounds half to even before formatting, so a tie goes to the even cent: 10.125 shows as 10.12 and
// 10.135 as 10.14. The value in the note is not touched, only its text.
QString textoPainel(const Decimal& valor)
{
    return Texto_Valor_Legado(valor.arredondado(2, Arredondamento::MeioParaPar), 2);
}

// "<--Habilitar": the list beside it is unlocked for one change.
QPushButton* botaoHabilitar(QComboBox* lista, QWidget* pai)
{
    auto* b = new QPushButton(QStringLiteral("<--Habilitar"), pai);
    // The name is built from the list's own, so the list must have its objectName set before this
    // is called.
    b->setObjectName(QStringLiteral("Btn_Habilitar_") + lista->objectName());
    b->setToolTip(t("Clique aqui para habilitar o campo a esquerda, assim você poderá alterá-lo."));
    // The focus matters as much as the unlocking: eventFilter locks the list again on FocusOut,
    // which would not come if the list never had the focus. The list is the connection's context
    // object, so the connection ends with it.
    QObject::connect(b, &QPushButton::clicked, lista, [lista] {
        lista->setEnabled(true);
        lista->setFocus();
    });
    return b;
}

} // namespace

// Nothing is read from the note's items here; the grid and totals stay empty until atualizar runs.
// The header slots use m_codigo, which criarEdicao creates after them, and that works because they
// run only on a later user action.
PaginaItensLegadaNF::PaginaItensLegadaNF(NotaEntrada& nota, ServicosEntradaNF& servicos, QWidget* pai)
    : QWidget(pai)
    , m_nota(nota)
    , m_servicos(servicos)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(criarCabecalho());
    layout->addWidget(criarEdicao());
    m_grade = new QTableWidget(0, 8, this);
    m_grade->setObjectName(QStringLiteral("C_Itens"));
    m_grade->setHorizontalHeaderLabels(
        { t("Código"), QStringLiteral("Nome"), QStringLiteral("Unid."), QStringLiteral("Qtde"),
            QStringLiteral("Vr Unit."), QStringLiteral("Vr Total"), QStringLiteral("%ICMS"), QStringLiteral("CFOP") });
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    // The cells are read-only, so a double click takes the row into the editor fields, the same
    // path as the Alterar button.
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this] { alterarItem(); });
    // The row is -1 when the grid loses its current cell, and after a deletion the grid can still
    // be longer than the item list until atualizar shortens it. Both cases are stopped by the
    // range test before at() is reached.
    connect(m_grade, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (linha >= 0 && linha < m_nota.itens.size())
            m_mensagem->setText(m_nota.itens.at(linha).NOME);
    });
    layout->addWidget(m_grade, 1);
    auto* painel = new QHBoxLayout;
    m_andamento = new QLabel(QStringLiteral("Normal"), this);
    m_andamento->setObjectName(QStringLiteral("LB_AndamentoItem"));
    painel->addWidget(m_andamento);
    painel->addStretch();
    painel->addWidget(new QLabel(QStringLiteral("Qtde Itens:"), this));
    m_painelQtde = new QLabel(QStringLiteral("0"), this);
    m_painelQtde->setObjectName(QStringLiteral("LB2_Painel_Qtde_Total_Itens"));
    painel->addWidget(m_painelQtde);
    painel->addWidget(new QLabel(QStringLiteral("Total Itens:"), this));
    m_painelTotal = new QLabel(QStringLiteral("0,00"), this);
    m_painelTotal->setObjectName(QStringLiteral("LB2_Painel_Vr_Total_Itens"));
    painel->addWidget(m_painelTotal);
    layout->addLayout(painel);
}

QLineEdit* PaginaItensLegadaNF::campo(QWidget* pai, const char* nome, int largura)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(largura);
    return c;
}

// The three lists start locked. Choosing an issuer or an operation locks that list again at once,
// while the UF list stays open after a choice and is locked by eventFilter when it loses the
// focus.
QWidget* PaginaItensLegadaNF::criarCabecalho()
{
    auto* grupo = new QGroupBox(this);
    grupo->setObjectName(QStringLiteral("GB_CamposIniciais"));
    auto* linha = new QHBoxLayout(grupo);
    m_filial = new QComboBox(grupo);
    m_filial->setObjectName(QStringLiteral("C_FilialEmitente"));
    Preenche_Combo_Filiais(sessao().iCodigoFilial, m_filial, false);
    m_operacao = new QComboBox(grupo);
    m_operacao->setObjectName(QStringLiteral("CB_Operacao"));
    m_operacao->addItems({ Texto_Operacao(0), Texto_Operacao(1) });
    m_uf = new QComboBox(grupo);
    m_uf->setObjectName(QStringLiteral("CB_UF_Destinatario_Remente"));
    // Rows follow UF_Por_Indice from 0 to 27, so the row number passed by activated can be turned
    // back into a UF by the same function. Another row order would break that.
    for (int i = 0; i < 28; ++i)
        m_uf->addItem(UF_Por_Indice(i));
    // The signal activated comes from a user's choice and not from setCurrentIndex, so the
    // atualizar call in here can set this list again without starting the slot a second time.
    connect(m_filial, &QComboBox::activated, this, [this](int indice) {
        Altera_Filial_Emitente(m_nota, m_filial->itemText(indice));
        m_filial->setEnabled(false);
        m_codigo->setFocus();
        atualizar();
        emit alterado();
    });
    connect(m_operacao, &QComboBox::activated, this, [this](int indice) {
        // The index is stored first because the IPI CST codes are loaded for the operation held in
        // the note; atualizar then compares the list on screen with the new one and replaces it if
        // they differ.
        m_nota.cab.operacaoIndice = indice;
        Carrega_CST_IPI_Por_Operacao(m_nota);
        m_operacao->setEnabled(false);
        m_codigo->setFocus();
        atualizar();
        emit alterado();
    });
    connect(
        m_uf, &QComboBox::activated, this, [this](int indice) { m_nota.cab.ufDestinatario = UF_Por_Indice(indice); });
    for (auto [rotulo, lista] : { std::pair { QStringLiteral("Emitente:"), m_filial },
             std::pair { t("Operação:"), m_operacao }, std::pair { QStringLiteral("UF Dest.:"), m_uf } }) {
        lista->setEnabled(false);
        // The filter sends the list's focus events to eventFilter, which does the relocking.
        lista->installEventFilter(this);
        linha->addWidget(new QLabel(rotulo, grupo));
        linha->addWidget(lista);
        linha->addWidget(botaoHabilitar(lista, grupo));
    }
    return grupo;
}

// Builds two rows of label and field pairs, the message and total line, and the buttons, then
// connects the fields to their exit rules. Most rules hang on editingFinished, which comes with
// Enter or with loss of focus.
QWidget* PaginaItensLegadaNF::criarEdicao()
{
    auto* caixa = new QWidget(this);
    auto* grade = new QGridLayout(caixa);
    grade->setContentsMargins(0, 0, 0, 0);
    m_codigo = campo(caixa, "C_Codigo_Item", 110);
    m_quantidade = campo(caixa, "C_Quantidade_Item");
    m_quantidade->setMaxLength(15);
    m_quantidade->setAlignment(Qt::AlignRight);
    m_valorUnitario = campo(caixa, "C_Valor_Unitario_Item", 100);
    m_cfop = campo(caixa, "C_CFOP_Item", 60);
    m_csosn = new QComboBox(caixa);
    m_csosn->setObjectName(QStringLiteral("CB_CSOSN_Item"));
    m_csosn->addItems(Itens_CSOSN());
    // No row chosen means no CSOSN: paraEditor turns index -1 into an empty code.
    m_csosn->setCurrentIndex(-1);
    m_cst = campo(caixa, "C_CST_Item", 50);
    m_cst->setMaxLength(4);
    m_origem = new QComboBox(caixa);
    m_origem->setObjectName(QStringLiteral("cbOrigem"));
    // Each text is taken by value so that the '&' can be removed from the copy. Its first
    // character serves as the origin code in paraEditor and in the slot that rewrites the CST.
    for (QString origem : Itens_Origem_Mercadoria())
        m_origem->addItem(origem.remove(QLatin1Char('&')));
    m_cstPisCofins = campo(caixa, "C_CST_PisCofins", 40);
    m_cstPisCofins->setMaxLength(3);
    m_pis = campo(caixa, "C_Aliquota_Pis", 60);
    m_cofins = campo(caixa, "C_Aliquota_Cofins", 60);
    m_cstIPI = new QComboBox(caixa);
    m_cstIPI->setObjectName(QStringLiteral("CB_CST_IPI_Item"));
    m_ipi = campo(caixa, "C_Aliquota_IPI_Item", 60);
    m_reducao = campo(caixa, "C_ReducaoBC_Percent_ou_Vr", 60);
    m_icms = campo(caixa, "C_Aliquota_ICMS_Item", 60);
    // The ICMS rate starts closed; atualizar opens it while m_nota.aliquotaICMSAberta is true.
    m_icms->setEnabled(false);
    m_fcp = campo(caixa, "C_Aliq_FCP", 60);
    m_codigoBarra = campo(caixa, "C_Codigo_Barra", 110);
    m_codigoBarra->setMaxLength(14);
    m_ncm = campo(caixa, "C_NCM", 80);
    // Code lists stay narrow and widen only while dropped down.
    for (auto [lista, aberta] :
        { std::pair { m_csosn, 832 }, std::pair { m_cstIPI, 300 }, std::pair { m_origem, 550 } }) {
        lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        lista->setMinimumContentsLength(5);
        lista->view()->setMinimumWidth(aberta);
    }
    m_ncm->setMaxLength(10);
    const QList<std::pair<QString, QWidget*>> linha1 { { t("Código"), m_codigo },
        { QStringLiteral("Qtde"), m_quantidade }, { QStringLiteral("Vr Unit."), m_valorUnitario },
        { QStringLiteral("CFOP"), m_cfop }, { QStringLiteral("CSOSN"), m_csosn }, { QStringLiteral("CST"), m_cst },
        { QStringLiteral("Origem"), m_origem }, { QStringLiteral("NCM"), m_ncm } };
    const QList<std::pair<QString, QWidget*>> linha2 { { QStringLiteral("CST Pis/Cofins"), m_cstPisCofins },
        { QStringLiteral("% Pis"), m_pis }, { QStringLiteral("% Cofins"), m_cofins },
        { QStringLiteral("CST IPI"), m_cstIPI }, { QStringLiteral("% IPI"), m_ipi }, { t("% Redução BC"), m_reducao },
        { QStringLiteral("% ICMS"), m_icms }, { QStringLiteral("% FCP"), m_fcp }, { t("Cód. Barras"), m_codigoBarra } };
    int coluna = 0;
    for (const auto& [rotulo, controle] : linha1) {
        grade->addWidget(new QLabel(rotulo, caixa), 0, coluna);
        grade->addWidget(controle, 1, coluna++);
    }
    // The second set starts again at column 0, with labels on grid row 2 and fields on row 3. It
    // has nine pairs against eight in the first, which is why the button row below spans nine
    // columns.
    coluna = 0;
    for (const auto& [rotulo, controle] : linha2) {
        grade->addWidget(new QLabel(rotulo, caixa), 2, coluna);
        grade->addWidget(controle, 3, coluna++);
    }
    m_mensagem = new QLabel(caixa);
    m_mensagem->setObjectName(QStringLiteral("LB_MensagemGeral"));
    grade->addWidget(m_mensagem, 4, 0, 1, 4);
    m_totalItem = new QLabel(QStringLiteral("0,00"), caixa);
    m_totalItem->setObjectName(QStringLiteral("LB1_Valor_Total_Do_Item"));
    grade->addWidget(m_totalItem, 4, 4);
    m_baseItem = new QLabel(QStringLiteral("0,00"), caixa);
    m_baseItem->setObjectName(QStringLiteral("LB1_Valor_BC_Do_Item"));
    grade->addWidget(m_baseItem, 4, 5);

    connect(m_codigo, &QLineEdit::editingFinished, this, &PaginaItensLegadaNF::sairCodigo);
    // The normalised text goes back into the field before the total is worked out, because
    // mostrarTotalItem reads the fields and not r. When the rule keeps the focus, the text is
    // selected so that typing replaces it.
    connect(m_quantidade, &QLineEdit::editingFinished, this, [this] {
        const CampoNormalizado r = Normaliza_Quantidade(m_quantidade->text());
        m_quantidade->setText(r.texto);
        if (r.manterFoco) {
            m_quantidade->setFocus();
            m_quantidade->selectAll();
        }
        mostrarTotalItem();
    });
    connect(m_valorUnitario, &QLineEdit::editingFinished, this, [this] {
        const CampoNormalizado r = Normaliza_Valor_Unitario(m_valorUnitario->text());
        m_valorUnitario->setText(r.texto);
        if (r.manterFoco)
            m_valorUnitario->setFocus();
        mostrarTotalItem();
    });
    connect(m_cfop, &QLineEdit::editingFinished, this, &PaginaItensLegadaNF::sairCFOP);
    // textEdited comes from typing and not from setText, so loading an item through doEditor does
    // not run the suggestion over the codes stored with it.
    connect(m_cfop, &QLineEdit::textEdited, this, &PaginaItensLegadaNF::cfopAlterado);
    connect(m_cst, &QLineEdit::returnPressed, this, [this] {
        // The chooser is passed as a callback, so Origem_Tributacao_CST decides whether the two
        // dialogs open. Origin 1 with CST 20 gives 120; leaving either choice empty gives an empty
        // string rather than half a code.
        m_cst->setText(Origem_Tributacao_CST(m_cst->text(), [] {
            QString origem;
            Escolhe_Origem_Mercadoria(origem);
            if (origem.isEmpty())
                return QString();
            QString cst;
            Escolhe_CST_ICMS(cst);
            return cst.isEmpty() ? QString() : origem + cst;
        }));
    });
    // Enter on a CST that is not in the PIS/COFINS table opens the table; its choice unlocks the rates.
    connect(m_cstPisCofins, &QLineEdit::returnPressed, this, [this] {
        if (!Codigos_CST_PisCofins().contains(m_cstPisCofins->text().trimmed()))
            escolherCstPisCofins();
    });
    // Only the first character of the CST is replaced: 020 with a chosen origin of 2 becomes 220.
    // An empty CST stays empty, so the origin alone never forms a code.
    connect(m_origem, &QComboBox::activated, this, [this](int) {
        if (!m_cst->text().isEmpty())
            m_cst->setText(m_origem->currentText().left(1) + m_cst->text().mid(1));
    });
    // One exit rule serves seven fields, told apart by the CampoTributo value carried as an int.
    // The init captures give each lambda its own copy of the pair's members, which would otherwise
    // end with the loop step.
    for (auto [c, tipo] : { std::pair { m_pis, int(CampoTributo::PIS) },
             std::pair { m_cofins, int(CampoTributo::COFINS) }, std::pair { m_ipi, int(CampoTributo::IPI) },
             std::pair { m_reducao, int(CampoTributo::Reducao) }, std::pair { m_icms, int(CampoTributo::AliquotaICMS) },
             std::pair { m_fcp, int(CampoTributo::FCP) }, std::pair { m_ncm, int(CampoTributo::NCM) } })
        connect(c, &QLineEdit::editingFinished, this, [this, c = c, tipo = tipo] { sairTributo(c, tipo); });

    auto* botoes = new QHBoxLayout;
    // Returns the button so that those whose state or text changes later can be kept in members;
    // the others belong to the parent widget and need no pointer here.
    const auto botao = [&](const char* nome, const QString& texto, auto fazer) {
        auto* b = new QPushButton(texto, caixa);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, fazer);
        botoes->addWidget(b);
        return b;
    };
    botao("Btn_NovoItem", QStringLiteral("Novo"), [this] { prepararNovoItem(); });
    m_alterar = botao("Btn_AlterarItem", QStringLiteral("Alterar"), [this] { alterarItem(); });
    m_excluir = botao("Btn_ExcluirItem", QStringLiteral("Excluir"), [this] { excluirItem(); });
    botao("BtnGravaItem", t("Grava Ítem"), [this] { gravarItem(); });
    botao("BtnCancelaEdicaoItem", t("Cancela Edição"), [this] { prepararNovoItem(); });
    botao("Img_ConsultaCST_PisCofins", QStringLiteral("CST Pis/Cofins..."), [this] { escolherCstPisCofins(); });
    botao("btnBtn_Alterar_BC_Pis_Cofins", QStringLiteral("BC Pis/Cofins"), [this] { basesPisCofins(); });
    botao("btnBaseCalcICMS", QStringLiteral("BC ICMS"), [this] { baseICMS(); });
    m_abrirICMS
        = botao("Btn_Deixar_Aliq_ICMS_Livre_Para_FORA", QStringLiteral("ABRIR"), [this] { alternarAliquotaICMS(); });
    botoes->addStretch();
    grade->addLayout(botoes, 5, 0, 1, 9);
    habilitarPorCRT();
    return caixa;
}

// Has to run before any rule that reads m_nota.editor, or the rule would see the values of the
// previous copy. The description and the tax bases have no input field here, so they keep what the
// editor already held.
void PaginaItensLegadaNF::paraEditor()
{
    EditorItemNF& e = m_nota.editor;
    e.codigo = m_codigo->text().trimmed().toUpper();
    e.quantidade = m_quantidade->text();
    e.valorUnitario = m_valorUnitario->text();
    e.cfop = m_cfop->text().trimmed();
    // The lists show longer texts but the editor holds bare codes: three characters for the CSOSN,
    // two for the IPI CST and one for the origin. A row starting with 102 is stored as 102.
    e.csosn = m_csosn->currentIndex() >= 0 ? m_csosn->currentText().left(3) : QString();
    e.cst = m_cst->text().trimmed();
    e.origem = m_origem->currentText().left(1);
    e.cstPisCofins = m_cstPisCofins->text().trimmed();
    e.aliqPis = StrToFloatLocal(m_pis->text());
    e.aliqCofins = StrToFloatLocal(m_cofins->text());
    // XX stands for no row chosen in the IPI list, so the editor field is not left empty in that
    // case.
    e.cstIPI = m_cstIPI->currentIndex() >= 0 ? m_cstIPI->currentText().left(2) : QStringLiteral("XX");
    e.aliquotaIPI = StrToFloatLocal(m_ipi->text());
    e.reducao = StrToFloatLocal(m_reducao->text());
    // Kept as text, unlike the other rates, so that an empty rate stays distinct from 0; sairCFOP
    // tests for exactly that.
    e.aliquotaICMS = m_icms->text().trimmed();
    e.aliquotaFCP = StrToFloatLocal(m_fcp->text());
    e.codigoBarra = m_codigoBarra->text().trimmed();
    e.ncm = m_ncm->text().trimmed();
}

// The reverse of paraEditor. It writes both the CSOSN and the CST, so callers follow it with
// habilitarPorCRT, which clears the one the tax regime does not use.
void PaginaItensLegadaNF::doEditor()
{
    const EditorItemNF& e = m_nota.editor;
    m_codigo->setText(e.codigo);
    m_mensagem->setText(e.nome);
    m_quantidade->setText(e.quantidade);
    m_valorUnitario->setText(e.valorUnitario);
    m_cfop->setText(e.cfop);
    m_csosn->setCurrentIndex(e.csosn.isEmpty() ? -1 : Retorna_ItemIndex_CSOSN(m_nota, e.csosn, false));
    m_cst->setText(e.cst);
    // The origin digit is used as the row number, so the list must keep origin n on row n. Empty
    // or non-numeric text converts to 0 and a negative value is raised to 0, which selects the
    // first row.
    m_origem->setCurrentIndex(std::max(0, e.origem.toInt()));
    m_cstPisCofins->setText(e.cstPisCofins);
    m_pis->setText(Texto_Valor_Legado(e.aliqPis, 2));
    m_cofins->setText(Texto_Valor_Legado(e.aliqCofins, 2));
    // A code that is not found gives a negative index, raised here to the first row instead of
    // leaving the list without a choice.
    m_cstIPI->setCurrentIndex(std::max(0, Retorna_ItemIndex_CST_IPI(m_nota.cab.operacaoIndice, e.cstIPI)));
    m_ipi->setText(Texto_Valor_Legado(e.aliquotaIPI, 2));
    m_reducao->setText(Texto_Valor_Legado(e.reducao, 2));
    m_icms->setText(e.aliquotaICMS);
    m_fcp->setText(Texto_Valor_Legado(e.aliquotaFCP, 2));
    m_codigoBarra->setText(e.codigoBarra);
    m_ncm->setText(e.ncm);
    mostrarTotalItem();
}

// Simples issuers use the CSOSN and the others the CST; the unused field is emptied so that
// paraEditor cannot carry a leftover code into the item. It also reopens the field in use, undoing
// a lock set by cfopAlterado, so it has to come before that call when the lock should hold.
void PaginaItensLegadaNF::habilitarPorCRT()
{
    const bool simples = Regime_Simples(m_nota);
    m_csosn->setEnabled(simples);
    m_cst->setEnabled(!simples);
    if (simples)
        m_cst->clear();
    else
        m_csosn->setCurrentIndex(-1);
}

// An unknown code opens the product look-up, which can replace or empty the code through its
// reference. The result is written back to the field, and then the product is loaded; if that
// fails, the other fields keep what they show.
void PaginaItensLegadaNF::sairCodigo()
{
    QString codigo = m_codigo->text().trimmed().toUpper();
    if (!codigo.isEmpty() && !Produto_Cadastrado(codigo)) {
        Consulta_Produto(codigo);
        // A look-up given up during an alteration puts the row's code back.
        if (codigo.isEmpty() && m_nota.sModoEdicaoItem == QLatin1String("ALTERANDO_ITEM"))
            codigo = m_nota.sCodigoItemEmEdicao;
    }
    m_codigo->setText(codigo);
    // The load works on the note and doEditor shows its editor afterwards. The IPI fields are
    // opened or closed only when a product was loaded.
    const ProdutoLegado produto = Carrega_Produto_Legado(m_nota, codigo);
    if (produto.carregado) {
        doEditor();
        for (QWidget* c : std::initializer_list<QWidget*> { m_cstIPI, m_ipi })
            c->setEnabled(produto.ipiHabilitado);
    }
    habilitarPorCRT();
    // A code typed but not loaded again, outside an alteration: the nature still proposes the ICMS code.
    if (!produto.carregado && !codigo.isEmpty() && m_nota.sModoEdicaoItem != QLatin1String("ALTERANDO_ITEM"))
        cfopAlterado();
}

// When the first check returns a text, it replaces what was typed, the focus comes back and the
// CFOP rule is skipped. Otherwise the editor is filled first, since Sai_CFOP_Item reads the note,
// and its results are copied back only if it answers true.
void PaginaItensLegadaNF::sairCFOP()
{
    if (const auto reposto = Campo_Tributo_Com_Codigo_Barras(CampoTributo::CFOP, m_cfop->text())) {
        m_cfop->setText(*reposto);
        m_cfop->setFocus();
        return;
    }
    paraEditor();
    if (Sai_CFOP_Item(m_nota)) {
        m_cfop->setText(m_nota.editor.cfop);
        // A closed rate field with an empty result keeps its text. An open field takes the result
        // even when it is empty.
        if (m_icms->isEnabled() || !m_nota.editor.aliquotaICMS.isEmpty())
            m_icms->setText(m_nota.editor.aliquotaICMS);
    }
}

// Runs on each keystroke but acts only on a complete code of five characters, separator included:
// 5,10 is ignored and 5,102 goes on. The suggestion goes to the field the regime uses, and that
// field is locked when the rule asks for it.
void PaginaItensLegadaNF::cfopAlterado()
{
    if (m_cfop->text().trimmed().size() != 5)
        return;
    paraEditor();
    const SugestaoNatureza sugestao = Sugere_CST_CSOSN_Pela_Natureza(m_nota);
    if (sugestao.sugeriu) {
        if (Regime_Simples(m_nota))
            m_csosn->setCurrentIndex(Retorna_ItemIndex_CSOSN(m_nota, m_nota.editor.csosn, false));
        else
            m_cst->setText(m_nota.editor.cst);
        (Regime_Simples(m_nota) ? static_cast<QWidget*>(m_csosn) : m_cst)->setEnabled(!sugestao.bloquear);
    }
    const bool ipi = Habilita_IPI_Pelo_CFOP(m_nota, m_nota.editor.cfop).habilitado;
    // Without IPI the list goes to its first row and the rate to 0 before both are closed, so the
    // next paraEditor does not read an earlier product's IPI from disabled fields.
    if (!ipi) {
        m_cstIPI->setCurrentIndex(0);
        m_ipi->setText(QStringLiteral("0"));
    }
    m_cstIPI->setEnabled(ipi);
    m_ipi->setEnabled(ipi);
}

// The order of the steps counts: percentages are normalised first, a returned replacement text
// ends the rule with the focus back on the field, and the rest applies to what remains.
void PaginaItensLegadaNF::sairTributo(QLineEdit* campo, int tipo)
{
    const auto tributo = static_cast<CampoTributo>(tipo);
    if (tributo == CampoTributo::FCP || tributo == CampoTributo::IPI)
        campo->setText(Normaliza_Aliquota_Percentual(
            campo->text(), tributo == CampoTributo::FCP && m_nota.politica.fcpAcimaDeCemLimita));
    if (const auto reposto = Campo_Tributo_Com_Codigo_Barras(tributo, campo->text())) {
        campo->setText(*reposto);
        campo->setFocus();
        campo->selectAll();
        return;
    }
    // NCM leaves here, ahead of the step that turns a blank into 0, because it is a code and not a
    // number.
    if (tributo == CampoTributo::NCM) {
        if (!Valida_NCM_Digitado(campo->text()))
            campo->setFocus();
        return;
    }
    // A blank rate or reduction becomes 0, so the field shows the figure that will be used.
    if (campo->text().trimmed().isEmpty())
        campo->setText(QStringLiteral("0"));
    if (tributo == CampoTributo::FCP)
        campo->setText(Texto_Valor_Legado(Confirma_FCP_Digitado(StrToFloatLocal(campo->text())), 2));
    if (tributo == CampoTributo::Reducao)
        mostrarTotalItem();
}

// The current code is passed to the dialog and the field takes what comes back in cst. The three
// fields closed by prepararNovoItem are opened here.
void PaginaItensLegadaNF::escolherCstPisCofins()
{
    QString cst;
    Escolhe_CST_PisCofins(m_cstPisCofins->text().trimmed(), cst);
    m_cstPisCofins->setText(cst);
    for (QLineEdit* c : { m_cstPisCofins, m_pis, m_cofins })
        c->setEnabled(true);
}

// Reads the fields directly, so it works before paraEditor has run. Quantity 3 at 2.50 shows a
// total of 7.50. It does more than display: a positive reduced base also sets editor.baseICMS to
// the full 7.50, while zero or less leaves both the base label and that field as they were.
void PaginaItensLegadaNF::mostrarTotalItem()
{
    const Decimal quantidade = StrToFloatLocal(m_quantidade->text());
    const Decimal unitario = StrToFloatLocal(m_valorUnitario->text());
    m_totalItem->setText(textoPainel(quantidade * unitario));
    // Calcula_BC_Reduzida_Item: the reduced base shown, the unreduced value kept as the item's ICMS base.
    const Decimal reducao = StrToFloatLocal(m_reducao->text());
    const Decimal reduzida = Calcula_BC_Reduzida_Item(quantidade, unitario, reducao);
    if (reduzida > Decimal()) {
        m_baseItem->setText(textoPainel(reduzida));
        m_nota.editor.baseICMS = quantidade * unitario;
    }
}

// Serves Novo, Cancela Edição and the end of a successful save. Clearing fields from code emits
// neither editingFinished nor textEdited, so no exit rule runs on the half-emptied editor.
void PaginaItensLegadaNF::prepararNovoItem()
{
    PreparaParaNovoItem(m_nota);
    // The whole editor is replaced, because the description and the tax bases are not among the
    // fields cleared below and would otherwise pass to the next item.
    m_nota.editor = EditorItemNF {};
    for (QLineEdit* c : { m_codigo, m_quantidade, m_valorUnitario, m_cst, m_icms, m_ipi, m_cstPisCofins, m_reducao,
             m_cfop, m_ncm, m_codigoBarra, m_fcp })
        c->clear();
    for (QLineEdit* c : { m_pis, m_cofins })
        c->setText(QStringLiteral("0"));
    m_mensagem->clear();
    m_csosn->setCurrentIndex(-1);
    m_cstIPI->setCurrentIndex(0);
    m_origem->setCurrentIndex(0);
    m_totalItem->setText(QStringLiteral("0,00"));
    m_baseItem->setText(QStringLiteral("0,00"));
    m_andamento->setText(QStringLiteral("Normal"));
    // Undoes the lock that alterarItem puts on these two buttons.
    m_alterar->setEnabled(true);
    m_excluir->setEnabled(true);
    // The PIS/COFINS fields open only through their CST choice.
    for (QLineEdit* c : { m_cstPisCofins, m_pis, m_cofins })
        c->setEnabled(false);
    habilitarPorCRT();
    m_codigo->setFocus();
}

// A false answer from the load leaves the screen as it was. Otherwise Alterar and Excluir stay off
// until prepararNovoItem, so the Excluir button cannot remove the row while it is being edited.
// The message counts from one: grid row 0 is shown as ITEM: 1.
void PaginaItensLegadaNF::alterarItem()
{
    const int linha = m_grade->currentRow();
    if (!Carrega_Item_Para_Alterar(m_nota, linha))
        return;
    doEditor();
    m_alterar->setEnabled(false);
    m_excluir->setEnabled(false);
    m_andamento->setText(t("Alterando Ítem já gravado. (ITEM: ") + QString::number(linha + 1) + QStringLiteral(")"));
    habilitarPorCRT();
    m_codigo->setFocus();
}

// The grid is redrawn whether or not the item was removed, but alterado goes out only for a real
// deletion.
void PaginaItensLegadaNF::excluirItem()
{
    if (Exclui_Item(m_nota, m_grade->currentRow()))
        emit alterado();
    atualizar();
}

// mostrarTotalItem stands between the copy and the save because it can still write
// editor.baseICMS. A refused save returns with the fields untouched, so the user can correct them;
// after an accepted one the editor is emptied before the grid is drawn and listeners are told.
void PaginaItensLegadaNF::gravarItem()
{
    paraEditor();
    mostrarTotalItem();
    if (!m_servicos.gravarItem(m_nota))
        return;
    prepararNovoItem();
    atualizar();
    emit alterado();
}

// Gives the starting value for both tax base dialogs. It takes VALOR_TOTAL_COM_DESCONTO, not the
// VALOR_TOTAL shown in the grid, and zero when no valid row is selected.
Decimal PaginaItensLegadaNF::valorLinhaAtual() const
{
    const int linha = m_grade->currentRow();
    return linha >= 0 && linha < m_nota.itens.size() ? m_nota.itens.at(linha).VALOR_TOTAL_COM_DESCONTO : Decimal();
}

// The fields are copied first so that the opening bases are worked out from what is typed. The
// dialog gets the zeroing step as a callback on the note; after acceptance the CST and both rates
// are read again from the editor, in case that step changed them.
void PaginaItensLegadaNF::basesPisCofins()
{
    paraEditor();
    TF_NF010_Dados_Entra_PisCofins dialogo(
        Bases_PisCofins_Iniciais(m_nota, valorLinhaAtual()), [this] { Zera_Base_PisCofins(m_nota); }, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    m_nota.editor.bcPis = dialogo.bases().pis;
    m_nota.editor.bcCofins = dialogo.bases().cofins;
    m_cstPisCofins->setText(m_nota.editor.cstPisCofins);
    m_pis->setText(Texto_Valor_Legado(m_nota.editor.aliqPis, 2));
    m_cofins->setText(Texto_Valor_Legado(m_nota.editor.aliqCofins, 2));
}

// The base reaches the editor only when the dialog is accepted; cancelling keeps the earlier one.
void PaginaItensLegadaNF::baseICMS()
{
    paraEditor();
    TF_NF010_Dados_Entra_BC_ICMS dialogo(Base_ICMS_Inicial(m_nota, valorLinhaAtual()), this);
    if (dialogo.exec() == QDialog::Accepted)
        m_nota.editor.baseICMS = dialogo.base();
}

void PaginaItensLegadaNF::alternarAliquotaICMS()
{
    paraEditor();
    QString cfop = m_nota.editor.cfop;
    const int linha = m_grade->currentRow();
    // With no CFOP typed, or the blank form 0,000, the CFOP of the selected row is used. Without a
    // valid row the typed value goes on unchanged. The call to atualizar then shows the new state
    // on the button and the rate field.
    if ((cfop.isEmpty() || cfop == QLatin1String("0,000")) && linha >= 0 && linha < m_nota.itens.size())
        cfop = m_nota.itens.at(linha).CFOP_ITENS;
    Alterna_Aliquota_ICMS_Aberta(m_nota, m_nota.editor.codigo, cfop);
    atualizar();
}

// Can be called at any time: the item being typed is kept, apart from the IPI CST when its list
// changes and the code the regime does not use.
void PaginaItensLegadaNF::atualizar()
{
    m_grade->setRowCount(int(m_nota.itens.size()));
    for (int linha = 0; linha < m_nota.itens.size(); ++linha) {
        const ItemNF& item = m_nota.itens[linha];
        // The order must match the eight header labels set in the constructor. setItem takes
        // ownership of the new cell and deletes the one it replaces.
        const QStringList colunas { item.CODIGO, item.NOME, item.UNIDADE, Texto_Valor_Legado(item.QTDE, 0),
            Texto_Valor_Legado(item.VALOR_UNITARIO, 2), textoPainel(item.VALOR_TOTAL), textoPainel(item.ALIQUOTA_ICMS),
            item.CFOP_ITENS };
        for (int c = 0; c < colunas.size(); ++c)
            m_grade->setItem(linha, c, new QTableWidgetItem(colunas[c]));
    }
    const PainelTotaisItens painel = Painel_Totais_Itens(m_nota);
    m_painelTotal->setText(textoPainel(painel.total));
    m_painelQtde->setText(QString::number(painel.linhas));
    const bool aberta = m_nota.aliquotaICMSAberta;
    m_abrirICMS->setText(aberta ? QStringLiteral("ABERTO") : QStringLiteral("ABRIR"));
    m_icms->setEnabled(aberta);
    // The IPI CST list follows the operation (entry and exit lists have the same length: compare the rows).
    const QStringList listaIPI
        = m_nota.cab.listaCstIpi.isEmpty() ? Lista_CST_IPI(m_nota.cab.operacaoIndice) : m_nota.cab.listaCstIpi;
    QStringList mostrada;
    for (int i = 0; i < m_cstIPI->count(); ++i)
        mostrada << m_cstIPI->itemText(i);
    // Reloaded only when the rows differ, because clearing the list loses the CST chosen for the
    // item being typed.
    if (mostrada != listaIPI) {
        m_cstIPI->clear();
        m_cstIPI->addItems(listaIPI);
        m_cstIPI->setCurrentIndex(0);
    }
    const QString textoFilial = m_nota.cab.textoFilialEmitente;
    // A stored issuer text must match a row in full. Without one, the number is padded to three
    // digits and matched as a prefix, so branch 7 looks for a row starting with 007. No match
    // gives -1, which leaves the list without a choice.
    const int filial = textoFilial.isEmpty()
        ? m_filial->findText(
            QString::number(m_nota.cab.filialEmitente).rightJustified(3, QLatin1Char('0')), Qt::MatchStartsWith)
        : m_filial->findText(textoFilial);
    m_filial->setCurrentIndex(filial);
    m_operacao->setCurrentIndex(m_nota.cab.operacaoIndice);
    m_uf->setCurrentIndex(Indice_UF(m_nota.cab.ufDestinatario));
    habilitarPorCRT();
}

bool PaginaItensLegadaNF::eventFilter(QObject* objeto, QEvent* evento)
{
    // Leaving an unlocked header list locks it again; the UF only once it is a valid one.
    if (evento->type() == QEvent::FocusOut) {
        auto* lista = qobject_cast<QComboBox*>(objeto);
        // Opening the drop-down also takes the focus from the list, so a visible view means the
        // user is still choosing and the list must stay open.
        if (lista && lista->isEnabled() && !lista->view()->isVisible()) {
            if (lista == m_uf) {
                // The UF goes into the note before the test because UF_Destinatario_E_Interna
                // reads it from there. An empty answer leaves the list unlocked for another try.
                m_nota.cab.ufDestinatario = m_uf->currentText();
                if (UF_Destinatario_E_Interna(m_nota).isEmpty())
                    return QWidget::eventFilter(objeto, evento);
            }
            lista->setEnabled(false);
        }
    }
    // The event is passed on in both cases, so the list still does its own focus handling.
    return QWidget::eventFilter(objeto, evento);
}

} // namespace pellurix
