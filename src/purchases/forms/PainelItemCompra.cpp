// The item panel of the purchase screen: a line brought up from the product register, its cost, markup and sale
// prices, stored back into the document.
#include "purchases/LinhasCompra.h"
#include "purchases/ProdutosCompra.h"
#include "purchases/TotaisCompra.h"
#include "purchases/forms/ModelosCompra.h"
#include "purchases/forms/TF_Compras_novo.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/Controles.h"
#include "shared/forms/EditsValor.h"
#include "shared/forms/TRealEdit.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/CodigosProduto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace pellurix::compras {

namespace {

QPushButton* botaoItem(QWidget* pai, const char* nome, const char* legenda)
{
    auto* b = new QPushButton(QString::fromUtf8(legenda), pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Inside a QDialog an auto-default button reacts to Enter, and here Enter in the code and
    // average cost fields has its own action.
    b->setAutoDefault(false);
    return b;
}

// The panel's amount fields: which line value each shows, its name and its label.
struct CampoPainel {
    CampoItem campo;
    const char* nome;
    const char* rotulo;
};
// The order sets the position on the panel, since montarPainelItem places the fields ten to a row
// in this sequence. Moving an entry moves its field.
const CampoPainel kCamposValor[] = {
    { CampoItem::Qtde, "edtQauntidade", "Qtde" },
    { CampoItem::Unitario, "edtUnitario", "Pç Compra" },
    { CampoItem::ValorTotal, "EdtValorTotalItem", "Vr Total" },
    { CampoItem::PcoCompraInformado, "edtPcoCompra_Inf", "Pço.Compra" },
    { CampoItem::IcmsSubst, "edtIcmsSub_IT", "Vr ICMS Sub" },
    { CampoItem::Ipi, "edtIPI_IT", "Vr IPI" },
    { CampoItem::Frete, "edtFrete_IT", "Frete FOB" },
    { CampoItem::Seguro, "EdtSeguro_IT", "Vr Seguro" },
    { CampoItem::OutrasDesp, "edtOutrasDesp_IT", "Outras Desp" },
    { CampoItem::IcmsDif, "edtDIF_IT", "%DIF ICMS" },
    { CampoItem::CustoUnitario, "edtCustoUnitario", "Custo Final" },
    { CampoItem::Markup, "edtMarkup", "% a Lucrar" },
    { CampoItem::CustoMedio, "edtCustoMedio", "Custo Médio" },
};
// Typing in one of these recalculates the unit cost at once. The purchase price is not in the list
// because saidaCampoItem recalculates when that field is left.
const CampoItem kComponentesCusto[] = { CampoItem::IcmsSubst, CampoItem::Ipi, CampoItem::Frete, CampoItem::Seguro,
    CampoItem::OutrasDesp, CampoItem::IcmsDif };

QString textoPainel(const Decimal& v)
{
    return Texto_Valor(v);
}

} // namespace

QLineEdit* TF_Compras_novo::campoItem(CampoItem campo, int grupo) const
{
    // Fields are keyed by line value and price group, with group 0 for values that have a single
    // field. A missing key gives null, but valorItem and definirValorItem use the result
    // unchecked, so they need a field that montarPainelItem has created.
    const auto i = m_camposItem.find({ campo, grupo });
    return i == m_camposItem.end() ? nullptr : i->second;
}

Decimal TF_Compras_novo::valorItem(CampoItem campo, int grupo) const
{
    // The panel's text is the source of the amounts, so an empty or unreadable field counts as
    // zero in the calculations.
    return Valor_Digitado(campoItem(campo, grupo)->text());
}

void TF_Compras_novo::definirValorItem(CampoItem campo, const Decimal& valor, int grupo)
{
    campoItem(campo, grupo)->setText(campo == CampoItem::Qtde ? Texto_Qtde(valor) : textoPainel(valor));
}

bool TF_Compras_novo::painelAberto() const
{
    // The two flags are exclusive while the panel is open and both false when it is closed. Field
    // handlers test this first, because focus signals can also arrive while the panel is closing.
    return m_incluindoItem || m_editandoItem;
}

// ---- Construction ----

void TF_Compras_novo::montarPainelItem(QWidget* pagina)
{
    auto* botoes = new QHBoxLayout;
    static_cast<QVBoxLayout*>(pagina->layout())->addLayout(botoes);
    // The button member is taken by reference, so the call both creates the button and fills the
    // pointer that the other methods use to enable or disable it.
    const auto item = [&](QPushButton*& b, const char* nome, const char* legenda, void (TF_Compras_novo::*acao)()) {
        b = botaoItem(pagina, nome, legenda);
        connect(b, &QPushButton::clicked, this, acao);
        botoes->addWidget(b);
    };
    item(btn_IncluirItem, "btn_IncluirItem", " Novo", &TF_Compras_novo::btn_IncluirItemClick);
    item(btnEditarItem, "btnEditarItem", " Alterar", &TF_Compras_novo::btnEditarItemClick);
    item(btn_ExcluirItem, "btn_ExcluirItem", " Excluir", &TF_Compras_novo::btn_ExcluirItemClick);
    item(btn_CalcularPreco, "btn_CalcularPreco", " Pço", &TF_Compras_novo::btn_CalcularPrecoClick);
    item(btnRecalcularCusto, "btnRecalcularCusto", " Custo", &TF_Compras_novo::btnRecalcularCustoClick);
    item(btnRatearItens, "btnRatearItens", "Ratear p/ Itens", &TF_Compras_novo::btnRatearItensClick);
    item(Btn_Somar, "Btn_Somar", "=", &TF_Compras_novo::Btn_SomarClick);
    Btn_Somar->setToolTip(QStringLiteral("Atualiza o total digitado\n(coluna Vr. Tot. Item)"));

    pnlEdicaoItem = new QFrame(pagina);
    pnlEdicaoItem->setObjectName(QStringLiteral("pnlEdicaoItem"));
    pnlEdicaoItem->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(pnlEdicaoItem);
    Label10 = Rotulo_Nomeado(QStringLiteral("Label10"), QString(), pnlEdicaoItem);
    g->addWidget(Label10, 0, 0, 1, 10);
    const auto adicionar = [&](QLineEdit* e, const char* rotulo, int linha, int coluna) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), pnlEdicaoItem), linha, coluna);
        g->addWidget(e, linha + 1, coluna);
    };
    const auto texto = [&](CampoItem campo, const char* nome, const char* rotulo, int linha, int coluna) {
        auto* e = new QLineEdit(pnlEdicaoItem);
        e->setObjectName(QString::fromLatin1(nome));
        // Registering the field here is what lets campoItem, Habilita_Campos_Item and itemDoPainel
        // reach it; a field left out of the map would be invisible to them.
        m_camposItem[{ campo, 0 }] = e;
        adicionar(e, rotulo, linha, coluna);
        return e;
    };
    // Row 1: the product; row 2: quantity, prices and the charges; row 3: the cost and the markup.
    QLineEdit* codigo = texto(CampoItem::Codigo, "EdtCodigo", "Código Produto", 1, 0);
    Maiusculas_Ao_Digitar(codigo);
    auto* btn1 = botaoItem(pnlEdicaoItem, "btn1", "...");
    g->addWidget(btn1, 2, 1);
    connect(btn1, &QPushButton::clicked, this, [this] { EdtCodigoEnter(); });
    EdtNomeProduto = new QLineEdit(pnlEdicaoItem);
    EdtNomeProduto->setObjectName(QStringLiteral("EdtNomeProduto"));
    g->addWidget(new QLabel(QStringLiteral("Descrição Produto"), pnlEdicaoItem), 1, 2);
    g->addWidget(EdtNomeProduto, 2, 2, 1, 3);
    texto(CampoItem::Unidade, "EdtUnidadeProduto", "Und", 1, 5);
    texto(CampoItem::Ncm, "EdtNCMItem", "NCM", 1, 6);
    auto* btn2 = botaoItem(pnlEdicaoItem, "btn2", "...");
    g->addWidget(btn2, 2, 7);
    connect(btn2, &QPushButton::clicked, this, [this] { btn2Click(); });
    texto(CampoItem::CodigoBarra, "EdtCodigoBarra", "Código Barras", 1, 8);
    texto(CampoItem::Cfop, "edtCFOP", "CFOP", 1, 9);
    int n = 0;
    for (const CampoPainel& c : kCamposValor) {
        // Labels go on the computed row and fields on the one below. Entries 0 to 9 use rows 3 and
        // 4; entry 10 gives 3 + 2 * 1 = 5, so the last three use rows 5 and 6 from column 0,
        // leaving column 3 of row 6 for the recalculation button.
        QLineEdit* e = texto(c.campo, c.nome, c.rotulo, 3 + 2 * (n / 10), n % 10);
        e->setAlignment(Qt::AlignRight);
        ++n;
    }
    campoItem(CampoItem::PcoCompraInformado)->setReadOnly(true);
    campoItem(CampoItem::Markup)->setToolTip(QStringLiteral("Percentual a Lucrar ( Markup )"));
    btnRecalcCustoUnit = botaoItem(pnlEdicaoItem, "btnRecalcCustoUnit", "Recalcular custo");
    g->addWidget(btnRecalcCustoUnit, 6, 3);
    connect(btnRecalcCustoUnit, &QPushButton::clicked, this, [this] { Calcula_Custo_Final(); });
    // The groups share the PrecoVenda key and differ by group number, which the handler captures
    // so that it knows which price was left. The names of the heading labels matter too:
    // Mostra_Grupos_Preco finds them by name.
    for (int grupo = 0; grupo < kGruposPreco; ++grupo) {
        auto* e = new QLineEdit(pnlEdicaoItem);
        e->setObjectName(
            grupo == 0 ? QStringLiteral("edtPrecoVenda") : QStringLiteral("edtPrecoVenda%1").arg(grupo + 1));
        e->setAlignment(Qt::AlignRight);
        m_camposItem[{ CampoItem::PrecoVenda, grupo }] = e;
        g->addWidget(Rotulo_Nomeado(QStringLiteral("lblPrecoVenda%1").arg(grupo + 1),
                         QStringLiteral("Pço Venda%1").arg(grupo + 1), pnlEdicaoItem),
            7, grupo);
        g->addWidget(e, 8, grupo);
        lblValorAnterior[grupo] = Rotulo_Nomeado(
            QStringLiteral("lblValorAnterior%1").arg(grupo + 1), Rotulo_Preco_Anterior(Decimal()), pnlEdicaoItem);
        g->addWidget(lblValorAnterior[grupo], 9, grupo);
        connect(e, &QLineEdit::editingFinished, this, [this, grupo] { saidaCampoItem(CampoItem::PrecoVenda, grupo); });
    }
    // The header's totals beside the line's share of each.
    const char* totais[][3] = { { "edtICMSSt", "Vr Tot ICMS ST", "lblICMSSTPercent" },
        { "edtVIPI", "Vr Tot IPI", "lblIPIPercent" }, { "edtFrete", "Vr Tot Frete FOB", "lblFretePercent" },
        { "edtSeguro", "Vr Tot Seguro", "lblSeguroPercent" }, { "edtDespAc", "Vr Tot Desp.Aces", "lblDespPercent" } };
    // These five columns start at 5, right after the price groups in columns 0 to 4.
    for (int t = 0; t < 5; ++t) {
        auto* e = new QLineEdit(pnlEdicaoItem);
        e->setObjectName(QString::fromLatin1(totais[t][0]));
        e->setReadOnly(true);
        // The header copies borrow the ValorTotal key with groups 100 to 104, so they cannot
        // collide with the line total at group 0. Habilita_Campos_Item skips groups from 100 up,
        // which keeps them read-only.
        m_camposItem[{ CampoItem::ValorTotal, 100 + t }] = e; // copies of the header, never stored
        g->addWidget(new QLabel(QString::fromUtf8(totais[t][1]), pnlEdicaoItem), 7, 5 + t);
        g->addWidget(e, 8, 5 + t);
        lblPercentuais[t]
            = Rotulo_Nomeado(QString::fromLatin1(totais[t][2]), QStringLiteral("(0,00 %)"), pnlEdicaoItem);
        g->addWidget(lblPercentuais[t], 9, 5 + t);
    }
    g->addWidget(new QLabel(QStringLiteral("Últimos Valores de Compra do Produto"), pnlEdicaoItem), 10, 0, 1, 4);
    for (int u = 0; u < 6; ++u) {
        lblValor[u]
            = Rotulo_Nomeado(QStringLiteral("lblValor%1").arg(u + 1), QStringLiteral("[Sem Valor]"), pnlEdicaoItem);
        C_Valor[u] = new QLineEdit(pnlEdicaoItem);
        C_Valor[u]->setObjectName(QStringLiteral("C_Valor%1").arg(u + 1));
        C_Valor[u]->setReadOnly(true);
        g->addWidget(lblValor[u], 11, u);
        g->addWidget(C_Valor[u], 12, u);
    }
    btnGravaItem = botaoItem(pnlEdicaoItem, "btnGravaItem", " Gravar");
    btnGravaItem->setToolTip(QStringLiteral("[ALT+G] para gravar o Item"));
    btnCancelaEdicaoItem = botaoItem(pnlEdicaoItem, "btnCancelaEdicaoItem", " Cancelar");
    btnCancelaEdicaoItem->setToolTip(QStringLiteral("[ALT+C] para cancelar a edição do Item"));
    g->addWidget(btnGravaItem, 12, 8);
    g->addWidget(btnCancelaEdicaoItem, 12, 9);
    connect(btnGravaItem, &QPushButton::clicked, this, &TF_Compras_novo::btnGravaItemClick);
    connect(btnCancelaEdicaoItem, &QPushButton::clicked, this, &TF_Compras_novo::btnCancelaEdicaoItemClick);
    pnlEdicaoItem->hide();
    pagina->layout()->addWidget(pnlEdicaoItem);

    // What leaving or typing into each field does.
    aoEnterNoCampo(codigo, [this] { EdtCodigoEnter(); });
    // Enter fires both this signal and the Enter action. Once the product is loaded, its code
    // matches m_itemPainel, so EdtCodigoExit does not load it a second time.
    connect(codigo, &QLineEdit::editingFinished, this, [this] { EdtCodigoExit(); });
    for (const CampoPainel& c : kCamposValor) {
        const CampoItem campo = c.campo;
        connect(campoItem(campo), &QLineEdit::editingFinished, this, [this, campo] { saidaCampoItem(campo, 0); });
    }
    // textEdited reports typing but not setText, so filling the panel from a stored line does not
    // replace that line's cost with a recalculated one.
    for (CampoItem campo : kComponentesCusto)
        connect(campoItem(campo), &QLineEdit::textEdited, this, [this] {
            Calcula_Custo_Final();
            Mostra_Percentuais_Item();
        });
    // textChanged also follows setText, unlike textEdited. carregarPainel and LimparDadosItem rely
    // on this: they set the unit price and leave the informed price, which the cost is computed
    // from, to this copy.
    connect(campoItem(CampoItem::Unitario), &QLineEdit::textChanged, this,
        [this](const QString& texto) { campoItem(CampoItem::PcoCompraInformado)->setText(texto); });
    // Setting the corrected text does not emit textEdited again, so the handler does not call
    // itself.
    connect(campoItem(CampoItem::Markup), &QLineEdit::textEdited, this, [this](const QString& texto) {
        const QString semSinal = Markup_Sem_Sinal(texto);
        if (semSinal != texto)
            campoItem(CampoItem::Markup)->setText(semSinal);
    });
    connect(campoItem(CampoItem::Ncm), &QLineEdit::editingFinished, this, [this] { EdtNCMItemExit(); });
    // Enter in the average cost, the last of the amount fields, stores the line without the mouse.
    aoEnterNoCampo(campoItem(CampoItem::CustoMedio), [this] { btnGravaItemClick(); });
}

// ---- The panel ----

void TF_Compras_novo::btn_IncluirItemClick()
{
    // The button state is tested because btnGravaItemClick calls this method directly to start the
    // next item, and a direct call is not stopped by a disabled button.
    if (painelAberto() || !btn_IncluirItem->isEnabled())
        return;
    // While BtnEditar is enabled the purchase has not been put into change mode, so its lines must
    // stay as they are.
    if (BtnEditar->isEnabled()) {
        ExibeMsg(QStringLiteral("É preciso alterar a compra antes de incluir item."), QStringLiteral("Incluir Item"),
            MsgInformacao);
        return;
    }
    abrirPainel(true);
}

void TF_Compras_novo::btnEditarItemClick()
{
    // abrirPainel indexes the list with linhaAtual(), so an empty document or no current row has
    // to stop here.
    if (m_doc.itens.isEmpty() || linhaAtual() < 0)
        return;
    if (BtnEditar->isEnabled()) {
        ExibeMsg(QStringLiteral("É preciso alterar a compra antes de alterar item."), QStringLiteral("Alterar Item"),
            MsgInformacao);
        return;
    }
    abrirPainel(false);
}

void TF_Compras_novo::abrirPainel(bool novo)
{
    // The header and totals stay locked while a line is open, which keeps the totals copied into
    // the panel valid. FechaPainelEdicao unlocks them again.
    GrupoCabecalho->setEnabled(false);
    GrupoTotais->setEnabled(false);
    m_incluindoItem = novo;
    m_editandoItem = !novo;
    const QString documento = m_doc.cabecalho.tipoRegistro == kTipoOrdemCompra ? QStringLiteral("Ordem de Compra")
                                                                               : QStringLiteral("Compra");
    if (novo) {
        m_linhaPainel = -1;
        // The clearing comes before the default CFOP, since LimparDadosItem empties that field
        // too.
        LimparDadosItem();
        campoItem(CampoItem::Cfop)->setText(QStringLiteral("1,102"));
        // Habilita_Campos_Item looks for "Incluir" in this label to tell a new item from a change,
        // so the wording is part of the logic and must be set before that call.
        Label10->setText(QStringLiteral("Incluir novo item na ") + documento);
    } else {
        m_linhaPainel = linhaAtual();
        carregarPainel(m_doc.itens[m_linhaPainel]);
        // The starting point for the change test is read back from the fields rather than copied
        // from the document. Both sides of the later comparison have then gone through the same
        // formatting, and rounding in the text does not count as a change.
        m_itemAberto = itemDoPainel();
        Label10->setText(QStringLiteral("Alterar item da ") + documento);
    }
    EdtNomeProduto->setReadOnly(true);
    campoItem(CampoItem::ValorTotal)->setReadOnly(true);
    for (QPushButton* b : { btn_IncluirItem, btnEditarItem, btn_ExcluirItem, btn_CalcularPreco, btnRecalcularCusto })
        b->setEnabled(false);
    // The header totals must be in the panel before the percentages, which are computed against
    // those copies.
    Copia_Totais_NF_Painel();
    Mostra_Percentuais_Item();
    pnlEdicaoItem->show();
    Foca_Controle(campoItem(CampoItem::Codigo));
    Habilita_Campos_Item();
}

void TF_Compras_novo::linhaDoPainelMudou(int nova)
{
    // A new item has no line to leave, and the same row needs no reload, so nothing is stored or
    // loaded in these cases.
    if (m_incluindoItem || m_linhaPainel < 0 || nova < 0 || nova == m_linhaPainel) {
        // A click on the grid while a line is being typed gives the focus back to the panel.
        Foca_Controle(campoItem(CampoItem::Codigo));
        return;
    }
    // The line being changed is stored, when the user wants it, before the panel follows the grid.
    m_trocandoLinhaPainel = true;
    const ItemCompra painel = itemDoPainel();
    // The order of the tests matters: the question appears when something changed, and validation
    // runs after a yes. A no, or a line that fails validation, leaves the document line untouched,
    // and the panel still moves to the new row.
    if (Item_Alterado(painel, m_itemAberto)
        && ExibeMsg(QStringLiteral("Deseja gravar dados do item ") + painel.codigo + QStringLiteral(" - ") + painel.nome
                   + QLatin1Char('?'),
               QStringLiteral("ATENÇÃO"), MsgPergunta)
            == RespSim
        && Valida_Item(painel, m_doc.cabecalho.tipoRegistro, nullptr)) {
        ItemCompra linha = Prepara_Item_Gravacao(painel);
        // The type has no field on the panel, so it comes from the line that was loaded.
        linha.tipoItem = m_itemPainel.tipoItem;
        m_doc.itens[m_linhaPainel] = linha;
        // The number of rows is unchanged, so recarregar repaints instead of resetting the model,
        // and the grid keeps the row the user has just chosen.
        m_modeloItens->recarregar();
        PN_Itens->setText(formatarComMascara(Soma_Itens(m_doc.itens), m_mascaraMoeda));
        Totaliza_Itens();
    }
    m_linhaPainel = nova;
    // This call comes before the panel is loaded because the strip under the grid is an input:
    // itemDoPainel reads the discount and ICMS from it, and Calcula_Custo_Final reads the
    // discount.
    mostrarResumoLinha();
    carregarPainel(m_doc.itens[nova]);
    // The comparison base moves to the new line; with the old one, the next row change would ask
    // about edits nobody made.
    m_itemAberto = itemDoPainel();
    Mostra_Percentuais_Item();
    Habilita_Campos_Item();
    m_trocandoLinhaPainel = false;
}

void TF_Compras_novo::LimparDadosItem()
{
    // itemDoPainel starts from m_itemPainel, so values without a field, such as the type, would
    // otherwise pass from the previous line into the next one.
    m_itemPainel = ItemCompra {};
    for (CampoItem c :
        { CampoItem::Codigo, CampoItem::Unidade, CampoItem::Ncm, CampoItem::CodigoBarra, CampoItem::Cfop })
        campoItem(c)->clear();
    EdtNomeProduto->clear();
    campoItem(CampoItem::Qtde)->setText(QStringLiteral("1"));
    // This also writes the informed purchase price, through the textChanged connection.
    campoItem(CampoItem::Unitario)->setText(QStringLiteral("0"));
    for (CampoItem c : { CampoItem::ValorTotal, CampoItem::CustoUnitario, CampoItem::CustoMedio, CampoItem::Markup })
        definirValorItem(c, Decimal());
    for (CampoItem c : kComponentesCusto)
        definirValorItem(c, Decimal());
    for (int g = 0; g < kGruposPreco; ++g) {
        definirValorItem(CampoItem::PrecoVenda, Decimal(), g);
        lblValorAnterior[g]->setText(Rotulo_Preco_Anterior(Decimal()));
    }
    // Position 0 is left alone. Positions 1 and 2 are the discount and ICMS that itemDoPainel
    // reads, so they must be zero for a blank item.
    for (QLineEdit* e : m_resumoLinha.mid(1))
        e->setText(textoPainel(Decimal()));
    for (QPushButton* b : { btn_IncluirItem, btnEditarItem, btn_ExcluirItem, btn_CalcularPreco, btnRecalcularCusto })
        b->setEnabled(false);
}

void TF_Compras_novo::Habilita_Campos_Item()
{
    // A new item keeps its other fields locked until both code and description are filled, which
    // happens once a product is loaded. A line being changed is free from the start.
    const bool liberado = !Label10->text().contains(QLatin1String("Incluir"))
        || (!campoItem(CampoItem::Codigo)->text().trimmed().isEmpty() && !EdtNomeProduto->text().trimmed().isEmpty());
    for (const auto& [chave, campo] : m_camposItem) {
        if (chave.first == CampoItem::Codigo || chave.second >= 100)
            continue;
        campo->setEnabled(liberado);
        // These two are derived, one copied from the unit price and the other computed as price
        // times quantity, so typing into them would break that link.
        if (campo != campoItem(CampoItem::PcoCompraInformado) && campo != campoItem(CampoItem::ValorTotal))
            campo->setReadOnly(false);
    }
    // The code stays writable even when the rest is locked, because it is the way to unlock it.
    campoItem(CampoItem::Codigo)->setReadOnly(false);
}

void TF_Compras_novo::carregarPainel(const ItemCompra& item)
{
    // The whole line is kept, not just what the panel shows, so that itemDoPainel can give back
    // the values that have no field.
    m_itemPainel = item;
    campoItem(CampoItem::Codigo)->setText(item.codigo);
    EdtNomeProduto->setText(item.nome);
    campoItem(CampoItem::Unidade)->setText(item.unidade);
    campoItem(CampoItem::Ncm)->setText(item.ncm);
    campoItem(CampoItem::CodigoBarra)->setText(item.codigoBarra);
    campoItem(CampoItem::Cfop)->setText(item.cfop);
    definirValorItem(CampoItem::Qtde, item.qtde);
    definirValorItem(CampoItem::Unitario, item.valorUnitario);
    definirValorItem(CampoItem::ValorTotal, item.valorTotal);
    definirValorItem(CampoItem::IcmsSubst, item.vrIcmsSubst);
    definirValorItem(CampoItem::Ipi, item.ipi);
    definirValorItem(CampoItem::Frete, item.frete);
    definirValorItem(CampoItem::Seguro, item.seguro);
    definirValorItem(CampoItem::OutrasDesp, item.despesas);
    definirValorItem(CampoItem::IcmsDif, item.icmsDif);
    definirValorItem(CampoItem::Markup, item.markup);
    definirValorItem(CampoItem::CustoMedio, item.custoMedio);
    for (int g = 0; g < kGruposPreco; ++g)
        definirValorItem(CampoItem::PrecoVenda, item.precoVenda[g], g);
    // A stored cost is shown as it is; zero is taken as not yet calculated. The calculation reads
    // the fields, so it has to come after the price, quantity and charges have been filled above.
    if (item.custoUnitario.isZero())
        Calcula_Custo_Final();
    else
        definirValorItem(CampoItem::CustoUnitario, item.custoUnitario);
    Decimal anteriores[kGruposPreco];
    Precos_Grupos(item.codigo, anteriores);
    for (int g = 0; g < kGruposPreco; ++g)
        lblValorAnterior[g]->setText(Rotulo_Preco_Anterior(anteriores[g]));
    Mostra_Grupos_Preco(item.codigo);
    Mostra_Ultimas_Compras(item.codigo);
}

ItemCompra TF_Compras_novo::itemDoPainel() const
{
    // Starting from the loaded line preserves what the panel cannot show; the assignments below
    // replace the rest with the current text.
    ItemCompra i = m_itemPainel;
    i.codigo = campoItem(CampoItem::Codigo)->text().trimmed();
    i.nome = EdtNomeProduto->text();
    i.unidade = campoItem(CampoItem::Unidade)->text();
    i.ncm = campoItem(CampoItem::Ncm)->text().trimmed();
    i.codigoBarra = campoItem(CampoItem::CodigoBarra)->text().trimmed();
    i.cfop = campoItem(CampoItem::Cfop)->text();
    i.qtde = valorItem(CampoItem::Qtde);
    i.valorUnitario = valorItem(CampoItem::Unitario);
    i.valorTotal = valorItem(CampoItem::ValorTotal);
    i.vrIcmsSubst = valorItem(CampoItem::IcmsSubst);
    i.ipi = valorItem(CampoItem::Ipi);
    i.frete = valorItem(CampoItem::Frete);
    i.seguro = valorItem(CampoItem::Seguro);
    i.despesas = valorItem(CampoItem::OutrasDesp);
    i.icmsDif = valorItem(CampoItem::IcmsDif);
    i.custoUnitario = valorItem(CampoItem::CustoUnitario);
    i.markup = valorItem(CampoItem::Markup);
    i.custoMedio = valorItem(CampoItem::CustoMedio);
    for (int g = 0; g < kGruposPreco; ++g)
        i.precoVenda[g] = valorItem(CampoItem::PrecoVenda, g);
    // The strip under the grid carries the discount and the ICMS value of the line.
    i.desconto = Valor_Digitado(m_resumoLinha[1]->text());
    i.icms = Valor_Digitado(m_resumoLinha[2]->text());
    return i;
}

// Resolves the typed code and loads its product into the panel. Enter, the "..." button beside the
// code and EdtCodigoExit all lead here, so it must cope with an empty code and with one that is
// already loaded.
void TF_Compras_novo::EdtCodigoEnter()
{
    if (!painelAberto())
        return;
    QLineEdit* codigo = campoItem(CampoItem::Codigo);
    const QString digitado = codigo->text().trimmed().toUpper();
    const QString resolvido = Localiza_CodigoProduto(digitado);
    // Repeats are refused for new items only. The resolved code is compared where there is one, so
    // a product typed in another form is still recognised; otherwise the typed text is used.
    if (m_incluindoItem && Produto_Ja_Lancado(m_doc.itens, resolvido.isEmpty() ? digitado : resolvido)) {
        ExibeMsg(QStringLiteral("Este Produto já foi lançado nessa compra"), QStringLiteral("COMPRAS"), MsgErro);
        codigo->clear();
        codigo->setFocus();
        return;
    }
    // Confirming the unchanged code moves on to the quantity. Loading the product again would
    // overwrite the prices and charges of the line with fresh ones.
    if (m_editandoItem && m_linhaPainel >= 0 && digitado == m_doc.itens[m_linhaPainel].codigo.trimmed().toUpper()) {
        Habilita_Campos_Item();
        Foca_Controle(campoItem(CampoItem::Qtde));
        return;
    }
    const ItemCompra atual = itemDoPainel();
    bool achou = false;
    // A sub-product line is looked up by its own routine, and the type comes from the loaded line.
    // If nothing is found, the panel keeps its content.
    if (atual.subProduto()) {
        if (const std::optional<ItemCompra> sub = Chama_SubProduto(digitado, atual, m_usaSintegra)) {
            const Decimal nenhum[kGruposPreco];
            mostrarProdutoNoPainel(*sub, nenhum);
            achou = true;
        }
    } else if (const std::optional<ProdutoPainel> p = Chama_Produto(digitado, atual)) {
        mostrarProdutoNoPainel(p->item, p->anteriores);
        achou = true;
    }
    if (achou) {
        // Fields are released before the focus moves, since a disabled field cannot take it. The
        // total follows because the product may have brought a new unit price.
        Habilita_Campos_Item();
        Foca_Controle(campoItem(CampoItem::Qtde));
        CalcularItem();
    }
    // This runs last, so that it clears the cost and price values the product has just brought
    // into a purchase order.
    if (m_doc.cabecalho.tipoRegistro == kTipoOrdemCompra)
        Zera_Precos_Item_OC();
}

void TF_Compras_novo::mostrarProdutoNoPainel(const ItemCompra& item, const Decimal (&anteriores)[5])
{
    // carregarPainel fills the previous price labels from its own lookup, so the values passed in
    // have to be written after it.
    carregarPainel(item);
    for (int g = 0; g < kGruposPreco; ++g)
        lblValorAnterior[g]->setText(Rotulo_Preco_Anterior(anteriores[g]));
}

void TF_Compras_novo::EdtCodigoExit()
{
    if (!painelAberto())
        return;
    const QString codigo = campoItem(CampoItem::Codigo)->text().trimmed();
    // Leaving an empty code blanks the whole panel, so amounts of the previous product cannot stay
    // behind without a code.
    if (codigo.isEmpty()) {
        LimparDadosItem();
    } else if (codigo.compare(m_itemPainel.codigo.trimmed(), Qt::CaseInsensitive) != 0) {
        // A code left with Tab loads the product as Enter does: unit, NCM, costs and prices, not its name alone.
        EdtCodigoEnter();
        // EdtCodigoEnter has already refreshed the purchases, the price groups and the field locks
        // when it loaded a product.
        return;
    } else if (!m_itemPainel.subProduto()) {
        // The description is read from PRODUTOS by code, so a sub-product line keeps the name it
        // was loaded with.
        EdtNomeProduto->setText(
            MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME")));
    }
    Mostra_Ultimas_Compras(codigo);
    Mostra_Grupos_Preco(codigo);
    Habilita_Campos_Item();
}

void TF_Compras_novo::Mostra_Ultimas_Compras(const QString& codigo)
{
    // All six slots are cleared before the lookup. A product with two purchases fills slots 0 and
    // 1, and slots 2 to 5 must not keep the previous product's values.
    for (int u = 0; u < 6; ++u) {
        lblValor[u]->setText(QStringLiteral("[SemValor]"));
        C_Valor[u]->setText(textoPainel(Decimal()));
    }
    const QList<UltimaCompra> ultimas = Ultimas_Compras(codigo, sessao().iCodigoFilial);
    for (int u = 0; u < ultimas.size() && u < 6; ++u) {
        lblValor[u]->setText(ultimas[u].data.toString(QStringLiteral("dd/MM/yyyy")));
        C_Valor[u]->setText(textoPainel(ultimas[u].valorUnitario));
    }
}

void TF_Compras_novo::Mostra_Grupos_Preco(const QString& codigo)
{
    const int grupos = Quantidade_Grupos_Preco(codigo);
    // Group 0 is skipped and stays visible. With 3 groups, indexes 1 and 2 are shown and 3 and 4
    // hidden. A hidden field keeps its text, and itemDoPainel still reads it.
    for (int g = 1; g < kGruposPreco; ++g) {
        const bool visivel = grupos >= g + 1;
        campoItem(CampoItem::PrecoVenda, g)->setVisible(visivel);
        lblValorAnterior[g]->setVisible(visivel);
        if (auto* rotulo = pnlEdicaoItem->findChild<QLabel*>(QStringLiteral("lblPrecoVenda%1").arg(g + 1)))
            rotulo->setVisible(visivel);
    }
}

void TF_Compras_novo::Copia_Totais_NF_Painel()
{
    const TotaisCabecalho& t = documentoAtual().cabecalho.totais;
    // The order has to match the totals table in montarPainelItem and the list in
    // Mostra_Percentuais_Item, because the three are tied by position alone.
    const Decimal valores[] = { t.icmsSubst, t.ipi, t.freteFob, t.seguro, t.despesas };
    for (int n = 0; n < 5; ++n)
        campoItem(CampoItem::ValorTotal, 100 + n)->setText(textoPainel(valores[n]));
}

void TF_Compras_novo::Mostra_Percentuais_Item()
{
    // Position n here is compared with the header copy at group 100 + n. The ICMS difference is
    // absent because the panel has no header copy for it.
    const CampoItem linha[]
        = { CampoItem::IcmsSubst, CampoItem::Ipi, CampoItem::Frete, CampoItem::Seguro, CampoItem::OutrasDesp };
    for (int n = 0; n < 5; ++n)
        lblPercentuais[n]->setText(Rotulo_Percentual(
            Percentual_Sobre(valorItem(linha[n]), Valor_Digitado(campoItem(CampoItem::ValorTotal, 100 + n)->text()))));
}

void TF_Compras_novo::Calcula_Custo_Final()
{
    ComponentesCusto c;
    // This field mirrors the unit price through textChanged, so a new unit price must be in its
    // field before this method is called.
    c.pcoCompra = valorItem(CampoItem::PcoCompraInformado);
    c.icmsSubst = valorItem(CampoItem::IcmsSubst);
    c.ipi = valorItem(CampoItem::Ipi);
    c.frete = valorItem(CampoItem::Frete);
    c.outrasDesp = valorItem(CampoItem::OutrasDesp);
    c.icmsDif = valorItem(CampoItem::IcmsDif);
    c.seguro = valorItem(CampoItem::Seguro);
    // The discount in the strip belongs to the whole line while the cost is for one unit, so the
    // quantity goes into the conversion.
    c.desconto = Desconto_Por_Unidade(Valor_Digitado(m_resumoLinha[1]->text()), valorItem(CampoItem::Qtde));
    // The namespace is spelled out because the member of the same name hides the free function.
    definirValorItem(CampoItem::CustoUnitario, compras::Calcula_Custo_Final(c));
}

void TF_Compras_novo::CalcularItem()
{
    // A unit price of 12,50 and a quantity of 3 give 37,50. The discount and charges are not part
    // of this figure; they enter through the unit cost.
    definirValorItem(CampoItem::ValorTotal, valorItem(CampoItem::Unitario) * valorItem(CampoItem::Qtde));
}

void TF_Compras_novo::Zera_Precos_Item_OC()
{
    for (CampoItem c : { CampoItem::CustoUnitario, CampoItem::CustoMedio, CampoItem::Markup })
        definirValorItem(c, Decimal());
    definirValorItem(CampoItem::PrecoVenda, Decimal());
    // Price and quantity are kept for a purchase order, so the line total is still worked out from
    // them.
    CalcularItem();
}

bool TF_Compras_novo::guardaBarras(QLineEdit* edit, CampoItem campo)
{
    // An empty message means the text is acceptable. Otherwise the field gets its replacement text
    // and the focus back, and true tells saidaCampoItem to stop before it calculates with the
    // rejected text.
    const QString mensagem = Mensagem_Barras_Campo(edit->text().trimmed(), campo);
    if (mensagem.isEmpty())
        return false;
    const GuardaBarras guarda = Guarda_Barras(campo);
    ExibeMsg(mensagem, guarda.titulo, MsgInformacao);
    edit->setText(guarda.reposicao);
    edit->setFocus();
    return true;
}

void TF_Compras_novo::saidaCampoItem(CampoItem campo, int grupo)
{
    QLineEdit* edit = campoItem(campo, grupo);
    // The barcode check is last because it can show a message and rewrite the field, which must
    // not happen for a closed panel or a read-only field.
    if (!painelAberto() || edit->isReadOnly() || guardaBarras(edit, campo))
        return;
    const auto limitar = [edit](int casas) {
        // A text that is no number is not an amount: the field starts again from zero.
        if (!lerNumero(Limpa_Valor_Monetario(edit->text())))
            edit->setText(QStringLiteral("0,00"));
        OnExitEditDecimaisDinamicos(casas, edit);
    };
    // The cost is read before limitar touches the field, so the markup and price below use the
    // cost as typed. For the charges it is already current, since each keystroke recalculates it.
    const Decimal custo = valorItem(CampoItem::CustoUnitario);
    switch (campo) {
    case CampoItem::Qtde: {
        bool avisar = false;
        // The returned text replaces what was typed before the total is computed, so the total
        // uses the accepted quantity.
        edit->setText(Limita_Quantidade(edit->text(), &avisar));
        if (avisar)
            ExibeMsg(Mensagem_Limite_Quantidade(), Titulo_Limite_Quantidade(), MsgInformacao);
        CalcularItem();
        return;
    }
    case CampoItem::Unitario:
        // The order is needed: limitar settles the price text, the change is copied to the
        // informed price, and the cost is then computed from that copy.
        limitar(6);
        CalcularItem();
        Calcula_Custo_Final();
        return;
    case CampoItem::PrecoVenda:
        // A typed price drives the markup, while a typed markup or cost drives the price in the
        // last case. They write with setText, which does not emit editingFinished, so the two do
        // not trigger each other. No result leaves the markup as it was.
        if (const std::optional<Decimal> markup = Markup_Pelo_Preco(valorItem(CampoItem::PrecoVenda, grupo), custo))
            definirValorItem(CampoItem::Markup, *markup);
        limitar(4);
        return;
    case CampoItem::CustoMedio:
        limitar(4);
        return;
    case CampoItem::Markup:
    case CampoItem::CustoUnitario:
    case CampoItem::IcmsSubst:
    case CampoItem::Ipi:
    case CampoItem::Frete:
    case CampoItem::Seguro:
    case CampoItem::OutrasDesp:
    case CampoItem::IcmsDif:
        // The price is derived from the markup when one of these fields is left; when no price can
        // be derived, the current one stays.
        if (const std::optional<Decimal> preco = Preco_Pelo_Markup(custo, valorItem(CampoItem::Markup)))
            definirValorItem(CampoItem::PrecoVenda, *preco);
        limitar(4);
        return;
    default:
        return;
    }
}

void TF_Compras_novo::EdtNCMItemExit()
{
    const QString ncm = campoItem(CampoItem::Ncm)->text().trimmed();
    // The length is tested before the register is consulted, so an empty or partial NCM passes
    // without a question.
    if (!painelAberto() || ncm.size() != 8 || NCM_Cadastrado(ncm))
        return;
    if (ExibeMsg(QStringLiteral("Deseja Cadastrar o NCM Informado"), QStringLiteral("CADASTRO DE NCM"), MsgPergunta)
        == RespSim)
        Cadastra_NCM(ncm);
}

void TF_Compras_novo::btn2Click()
{
    const QString campo = QStringLiteral("COD_NCM");
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_NCM"), {}, { campo } });
    if (r.resultado != ResultadoOK)
        return;
    const QString ncm = r.campos.value(campo).toString().trimmed();
    // The chosen code replaces the field when it has 8 characters; otherwise the field keeps its
    // text and the user is told.
    if (ncm.size() == 8)
        campoItem(CampoItem::Ncm)->setText(ncm);
    else
        ExibeMsg(QStringLiteral("ERRO: NCM tem que possuir 8 Digitos"), QStringLiteral("NCM"), MsgErro);
}

void TF_Compras_novo::btnGravaItemClick()
{
    if (!painelAberto())
        return;
    const ItemCompra digitado = itemDoPainel();
    // The code field is the fallback focus; Valida_Item receives the address so it can name
    // another one. The null test below covers a value that has no field on the panel.
    CampoItem foco = CampoItem::Codigo;
    if (!Valida_Item(digitado, m_doc.cabecalho.tipoRegistro, &foco)) {
        if (QLineEdit* e = campoItem(foco))
            Foca_Controle(e);
        return;
    }
    ItemCompra linha = Prepara_Item_Gravacao(digitado);
    // A sub-product line stays one when the panel changes it.
    linha.tipoItem = m_incluindoItem ? QStringLiteral("P") : m_itemPainel.tipoItem;
    // The position is copied because FechaPainelEdicao resets m_linhaPainel to -1, and itemPostado
    // still needs it. For an appended line it becomes the last index: the fourth item gets 3.
    int posicao = m_linhaPainel;
    if (m_incluindoItem || posicao < 0) {
        m_doc.itens.append(linha);
        posicao = int(m_doc.itens.size()) - 1;
    } else {
        m_doc.itens[posicao] = linha;
    }
    // Closing the panel clears this flag, so it is saved first to decide whether to open a blank
    // item for continuous entry.
    const bool novo = m_incluindoItem;
    FechaPainelEdicao();
    itemPostado(posicao);
    Totaliza_Itens();
    if (novo)
        btn_IncluirItemClick();
}

void TF_Compras_novo::Totaliza_Itens()
{
    // The sum starts from the header totals now on the screen together with m_valorProdutos. When
    // no result comes back, the header fields stay as they are.
    const std::optional<TotaisCabecalho> t
        = compras::Totaliza_Itens(m_doc.itens, documentoAtual().cabecalho.totais, m_valorProdutos);
    if (!t)
        return;
    C_ValorICMS->setValue(t->icms);
    C_VR_ICMS_Subst->setValue(t->icmsSubst);
    C_IPI_da_NF->setValue(t->ipi);
    C_FreteFob->setValue(t->freteFob);
    C_Seguro->setValue(t->seguro);
    C_DespAcess->setValue(t->despesas);
    C_Desconto->setValue(t->desconto);
    C_VrTotalProd->setValue(t->produtos);
    EditValorTotalDif->setValue(t->icmsDif);
    C_FreteCIF->setValue(Decimal());
    // The invoice total comes last, after the header fields above have their new values.
    Calcula_Total_NF();
}

void TF_Compras_novo::btnCancelaEdicaoItemClick()
{
    // Nothing has to be undone: the panel works on its own fields, and the document line is
    // written when the item is stored.
    FechaPainelEdicao();
    C_Itens->setFocus();
}

void TF_Compras_novo::FechaPainelEdicao()
{
    // The flags go down before the panel is hidden. Hiding the focused field makes it lose focus
    // and emit editingFinished, and painelAberto() must already be false so that the handlers
    // ignore it.
    m_incluindoItem = m_editandoItem = false;
    m_linhaPainel = -1;
    C_Itens->setEnabled(true);
    pnlEdicaoItem->hide();
    // The item buttons return only while the purchase is being inserted or changed; in other
    // states they stay disabled, which also stops the automatic next item.
    const bool editavel = m_estado == EstadoTela::Insercao || m_estado == EstadoTela::Edicao;
    for (QPushButton* b : { btn_IncluirItem, btnEditarItem, btn_ExcluirItem, btn_CalcularPreco, btnRecalcularCusto })
        b->setEnabled(editavel);
    GrupoCabecalho->setEnabled(true);
    // A purchase order keeps its totals group locked even after the panel closes.
    GrupoTotais->setEnabled(m_doc.cabecalho.tipoRegistro != kTipoOrdemCompra);
    if (C_Itens->isVisible())
        C_Itens->setFocus();
}

} // namespace pellurix::compras
