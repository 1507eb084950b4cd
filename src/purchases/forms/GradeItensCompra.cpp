// The lines grid of the purchase screen: the lines total, the summary of the current line, the one-line-per-product
// rule after each post, and the operations over all lines (cost, apportioning, the price calculator).
#include "purchases/LinhasCompra.h"
#include "purchases/ProdutosCompra.h"
#include "purchases/TotaisCompra.h"
#include "purchases/forms/ModelosCompra.h"
#include "purchases/forms/TF_Compras_novo.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/CalculoPreco.h"
#include "shared/estoque/Custos.h"
#include "shared/forms/Controles.h"
#include "shared/forms/TF_CalcPVe.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace pellurix::compras {

// Keeps the lines grid, the total and the strip of line values in step with m_doc.itens. Changes
// to the lines end in atualizarItens, which refreshes all three, or in itemPostado, which first
// removes a repeated product and then calls it. linhaAtual gives a row that exists in the list, or
// -1 when there is none, and the actions on a single line stop at -1. Operations over all lines
// note the current row before the refresh and restore it afterwards. montarGradeItens has to run
// first, as it creates the model and widgets.
int TF_Compras_novo::linhaAtual() const
{
    const QModelIndex i = C_Itens->currentIndex();
    return i.isValid() && i.row() < m_doc.itens.size() ? i.row() : -1;
}

void TF_Compras_novo::montarGradeItens(QWidget* pagina)
{
    auto* modelo = new ModeloGrade<ItemCompra>(m_doc.itens, Colunas_Itens(m_mascaraMoeda), this);
    m_modeloItens = modelo;
    C_Itens = new QTableView(pagina);
    C_Itens->setObjectName(QStringLiteral("C_Itens"));
    C_Itens->setModel(modelo);
    C_Itens->setSelectionBehavior(QAbstractItemView::SelectRows);
    C_Itens->setSelectionMode(QAbstractItemView::SingleSelection);
    C_Itens->horizontalHeader()->setStretchLastSection(true);
    pagina->layout()->addWidget(C_Itens);
    connect(C_Itens, &QTableView::doubleClicked, this, [this] {
        // A double click while a line is already being edited is ignored, so the edit isn't
        // started a second time.
        if (!m_editandoItem)
            btnEditarItemClick();
    });
    connect(C_Itens->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& atual, const QModelIndex& anterior) {
            // Column and row are tested apart: moving sideways changes only the help text, moving
            // up or down only the line's values. The first selection comes from an invalid index,
            // whose row and column are both -1, so both parts run.
            if (atual.column() != anterior.column())
                Exibe_Ajuda_Coluna(atual.column());
            if (atual.row() != anterior.row()) {
                // With the panel open, the strip under the grid belongs to the line in the panel until it is
                // stored.
                if (painelAberto() && !m_trocandoLinhaPainel)
                    linhaDoPainelMudou(atual.row());
                else
                    mostrarResumoLinha();
            }
        });
    // Edits made directly in a cell pass through celulaItemAlterada, and so through the
    // repeated-product rule.
    connect(modelo, &ModeloGradeBase::celulaAlterada, this, &TF_Compras_novo::celulaItemAlterada);

    auto* faixa = new QHBoxLayout;
    static_cast<QVBoxLayout*>(pagina->layout())->addLayout(faixa);
    // The order of these fields must match the list of values in mostrarResumoLinha, which fills
    // them by position. A field added here needs its value at the same place there.
    const char* resumo[][2]
        = { { "EdtCFOPItem", "CFOP" }, { "EdtDescontoItem", "Vr Desc." }, { "EdtVrIcmsItem", "Vr ICMS" },
              { "EdtVrIPI", "Vr IPI" }, { "EdtValorIcmsStItem", "Vr ICMS ST" }, { "EdtValorSeguroItem", "Vr Seguro" },
              { "EdtValorIcmsDIFItem", "Vr ICMS DIF" }, { "EdtValorDespesaItem", "Vr Desp." } };
    for (const auto& r : resumo) {
        faixa->addWidget(new QLabel(QString::fromUtf8(r[1]), pagina));
        auto* e = new QLineEdit(pagina);
        e->setObjectName(QString::fromLatin1(r[0]));
        e->setAlignment(Qt::AlignRight);
        faixa->addWidget(e);
        m_resumoLinha << e;
    }
    PN_Itens = Rotulo_Nomeado(QStringLiteral("PN_Itens"), QStringLiteral("Nenhum item digitado"), pagina);
    PN_Itens->setAlignment(Qt::AlignRight);
    faixa->addWidget(PN_Itens);
    LbAjuda = Rotulo_Nomeado(QStringLiteral("LbAjuda"), QStringLiteral("Ajuda:"), pagina);
    Cor_Do_Texto(LbAjuda, "green");
    pagina->layout()->addWidget(LbAjuda);
}

// Reloads the grid and rewrites the lines total. The strip is refilled here as well, because a
// line's values can change while the same row stays current, and then no row-change signal
// arrives.
void TF_Compras_novo::atualizarItens()
{
    m_modeloItens->recarregar();
    PN_Itens->setText(formatarComMascara(Soma_Itens(m_doc.itens), m_mascaraMoeda));
    mostrarResumoLinha();
}

void TF_Compras_novo::mostrarResumoLinha()
{
    const int linha = linhaAtual();
    // With no current line the strip shows the values of a default-constructed item, so nothing of
    // a previous line is left behind.
    const ItemCompra vazio;
    const ItemCompra& i = linha >= 0 ? m_doc.itens[linha] : vazio;
    const QStringList valores { i.cfop, Texto_Valor(i.desconto), Texto_Valor(i.icms), Texto_Valor(i.ipi),
        Texto_Valor(i.vrIcmsSubst), Texto_Valor(i.seguro), Texto_Valor(i.icmsDif), Texto_Valor(i.despesas) };
    // Value n goes to field n, so the list above must have at least as many values as the strip
    // has fields.
    for (int n = 0; n < m_resumoLinha.size(); ++n)
        m_resumoLinha[n]->setText(valores[n]);
}

void TF_Compras_novo::Exibe_Ajuda_Coluna(int coluna)
{
    // Built once, on the first call, and keyed by field name, so rearranging the grid's columns
    // doesn't mix up the texts. A column with no entry shows just the label.
    static const QHash<QString, QString> ajudas {
        { QStringLiteral("CODIGO_PRODUTO"),
            QStringLiteral("Código do Produto, digite ZERO e ENTER para abrir a consulta") },
        { QStringLiteral("NOME_PRODUTO"), QStringLiteral("Nome do produto") },
        { QStringLiteral("UNIDADE"), QStringLiteral("Unidade de medida do produto") },
        { QStringLiteral("TIPO_ITEM"),
            QStringLiteral("Tipo do item, \"P\" para um Produto ou \"S\" para um Sub-produto/Matéria prima") },
        { QStringLiteral("QTDE"), QStringLiteral("Quantidade") },
        { QStringLiteral("VALOR_UNITARIO"), QStringLiteral("Valor Unitário do item") },
        { QStringLiteral("CUSTO_MEDIO"), QStringLiteral("Custo Médio do item") },
        { QStringLiteral("CUSTO_UNITARIO"), QStringLiteral("Custo Unitário do item") },
        { QStringLiteral("PRECO_VENDA"),
            QStringLiteral("Preço de Venda 1 do item (será atualizado no cadastro do produto)") },
        { QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor total do item") },
        { QStringLiteral("SITUACAO_TRIB"), QStringLiteral("Código da Situação Tributária do item") },
        { QStringLiteral("ALIQUOTA_IPI"), QStringLiteral("Aliquota do IPI do item") },
        { QStringLiteral("ALIQUOTA_ICMS"), QStringLiteral("Aliquota do ICMS") },
        { QStringLiteral("CFOP_ITEM"),
            QStringLiteral("CFOP seu de entrada, não é o CFOP que consta na NF. Geralmente é "
                           "1,102 ou 2,102 para compras normal") },
        { QStringLiteral("NCM"),
            QStringLiteral("Informe o NCM que consta na NF, é muito IMPORTANTE para evitar erros no "
                           "envio de NFe para SEFAZ. (Será atualizado o NCM do cadastro do produto)") },
    };
    const QString campo = m_modeloItens->headerData(coluna, Qt::Horizontal, PapelNomeCampo).toString();
    LbAjuda->setText(QStringLiteral("Ajuda: ") + ajudas.value(campo));
}

void TF_Compras_novo::itemPostado(int linha)
{
    // One line per product: the second line of a code goes, the first stays current.
    const int repetida = Linha_Repetida(m_doc.itens);
    if (repetida >= 0) {
        // A copy of the line is kept because the message describes it after it has left the list.
        const ItemCompra removida = m_doc.itens.takeAt(repetida);
        ExibeMsg(Mensagem_Linha_Repetida(removida), QStringLiteral("ERRO ÍTEM"), MsgErro);
        // The removal may have shifted the rows, so the line that stays is looked up again by kind
        // and trimmed code. With codes A, B, A and row 2 removed, the search sets linha to 0. A
        // product and a sub-product sharing a code don't match each other.
        for (int n = 0; n < m_doc.itens.size(); ++n) {
            if (m_doc.itens[n].subProduto() == removida.subProduto()
                && m_doc.itens[n].codigo.trimmed() == removida.codigo.trimmed())
                linha = n;
        }
    }
    // The model is reloaded before a cell is selected, so the index is made against the list
    // without the removed line.
    atualizarItens();
    if (linha >= 0 && linha < m_doc.itens.size())
        C_Itens->setCurrentIndex(m_modeloItens->index(linha, 0));
    // The error message took the focus; it goes back to the grid so typing can continue.
    if (repetida >= 0)
        C_Itens->setFocus();
}

void TF_Compras_novo::celulaItemAlterada(int linha, int coluna)
{
    const QString campo = m_modeloItens->headerData(coluna, Qt::Horizontal, PapelNomeCampo).toString();
    ItemCompra& item = m_doc.itens[linha];
    // Only a changed code on a sub-product line calls the sub-product lookup. If that returns
    // nothing the line keeps what was typed; otherwise the whole line is replaced by the returned
    // one.
    if (campo == QLatin1String("CODIGO_PRODUTO") && item.subProduto()) {
        if (const std::optional<ItemCompra> sub = Chama_SubProduto(item.codigo, item, m_usaSintegra)) {
            item = *sub;
            C_Itens->setCurrentIndex(m_modeloItens->index(linha, m_modeloItens->colunaDoCampo(QStringLiteral("QTDE"))));
        }
    }
    // itemPostado may remove a line from the list, so the item reference must not be used after
    // this call.
    itemPostado(linha);
}

void TF_Compras_novo::btn_ExcluirItemClick()
{
    const int linha = linhaAtual();
    // removeAt needs an index inside the list, and -1 means there is no current line.
    if (linha < 0)
        return;
    m_doc.itens.removeAt(linha);
    atualizarItens();
}

void TF_Compras_novo::Btn_SomarClick()
{
    atualizarItens();
    ExibeMsg(QStringLiteral("Somatória feita com sucesso !"), QStringLiteral("SOMATÓRIA"), MsgInformacao);
}

void TF_Compras_novo::btnRatearItensClick()
{
    if (ExibeMsg(
            QStringLiteral("Deseja aplicar o rateio dos valores: [Frete FOB, Seguro, Despesas Acessórias] aos itens?"),
            QStringLiteral("COMPRAS"), MsgPergunta)
        != RespSim)
        return;
    // Noted before the refresh so the same line can be made current again; apportioning changes
    // values, not the number or order of lines.
    const int linha = linhaAtual();
    // The amounts to spread come from the header totals. A false result means the lines have no
    // value to share them by, so the user is told and the refresh is skipped.
    if (!Rateia_Valores_Itens(m_doc.itens, documentoAtual().cabecalho.totais)) {
        ExibeMsg(QStringLiteral("Os itens não têm valor (preço x quantidade) para o rateio; nada foi alterado."),
            QStringLiteral("COMPRAS"), MsgInformacao);
        return;
    }
    atualizarItens();
    if (linha >= 0)
        C_Itens->setCurrentIndex(m_modeloItens->index(linha, 0));
}

void TF_Compras_novo::btnRecalcularCustoClick()
{
    // The empty list is tested first, so the question isn't asked when there is nothing to
    // recalculate.
    if (m_doc.itens.isEmpty()
        || ExibeMsg(QStringLiteral("Deseja recalcular o valor de Custo Unitário dos itens"), QStringLiteral("Compras"),
               MsgPergunta)
            != RespSim)
        return;
    const int linha = linhaAtual();
    for (ItemCompra& i : m_doc.itens) {
        // The unit cost has to be set before the average, which is worked out from it.
        i.custoUnitario = Custo_Unitario_Pelo_Item(i);
        // Sub-products get a new unit cost but keep their average cost, as the average is read
        // from PRODUTOS. For products this means one query per line.
        if (!i.subProduto()) {
            const Decimal atual = decimalDoValor(Consulta_Valor_SQL(
                QStringLiteral("SELECT CUSTO_MEDIO FROM PRODUTOS WHERE CODIGO = ?"), { i.codigo.trimmed() }));
            i.custoMedio
                = Calcula_Custo_Medio(i.codigo.trimmed(), sessao().iCodigoFilial, i.qtde, i.custoUnitario, atual);
        }
    }
    atualizarItens();
    if (linha >= 0)
        C_Itens->setCurrentIndex(m_modeloItens->index(linha, 0));
}

void TF_Compras_novo::btn_CalcularPrecoClick()
{
    const int linha = linhaAtual();
    if (linha < 0)
        return;
    // This reference points into m_doc.itens, so lines must not be added or removed until its last
    // use, just before itemPostado.
    ItemCompra& item = m_doc.itens[linha];
    PedidoCalculoPreco pedido;
    pedido.codigoProduto = item.codigo.trimmed();
    pedido.chavePcoProd = Chave_Preco_Grupo1(pedido.codigoProduto);
    pedido.nomeProduto = item.nome;
    pedido.fator = Fator_Dolar_Compras();
    Dados_Calculo_Preco dados;
    QList<LinhaCustoFinal> custos;
    // A cancelled calculator leaves the line as it was.
    if (!Calcula_Preco_Venda(pedido, dados, &custos))
        return;
    item.valorUnitario = dados.Pco_Compra;
    // The calculator returns factors while the line holds percentages: a factor of 0.05 becomes 5.
    item.aliquotaIpi = dados.Fator_IPI * Decimal(100);
    item.frete = dados.Fator_Frete * Decimal(100);
    item.custoUnitario = dados.Custo_Total;
    // The sale price is rounded half up to four decimals, so 12.34565 becomes 12.3457. The other
    // values are taken over as the calculator returned them.
    item.precoVenda[0] = dados.Preco_Venda.arredondado(4, Arredondamento::MeioParaCima);
    // Recomputed from the new unit price: 2.50 with a quantity of 4 gives 10.00. IPI and freight
    // are not part of this total.
    item.valorTotal = item.valorUnitario * item.qtde;
    QList<ItemCusto> composicao;
    for (const LinhaCustoFinal& c : custos)
        composicao << c.item;
    // The cost breakdown is kept in the document under the trimmed product code, not under the
    // line's position, so removing or moving lines doesn't detach it.
    m_doc.custosProduto.insert(pedido.codigoProduto, composicao);
    itemPostado(linha);
}

} // namespace pellurix::compras
