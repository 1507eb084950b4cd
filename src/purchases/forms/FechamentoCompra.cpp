// The gate to the closing tab of the purchase screen and the payables and cheques typed there.
#include "purchases/ChecagemCompra.h"
#include "purchases/LinhasCompra.h"
#include "purchases/PagamentosCompra.h"
#include "purchases/forms/ModelosCompra.h"
#include "purchases/forms/TF_Compras_novo.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/financeiro/ConsultasFinanceiras.h"
#include "shared/forms/Controles.h"
#include "shared/forms/TRealEdit.h"
#include "shared/numeros/FormatoNumero.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace pellurix::compras {

namespace {

// Builds the closing tab, decides when the user reaches it and walks the keyboard through its two
// payment grids. The grids work on m_doc.duplicatas and m_doc.cheques, so code that adds or
// removes a row calls atualizarPagamentos to reload the models and both totals before it selects a
// cell. BtnProsseguirClick runs the checks and then goes back to the first tab, opens the closing
// through mostrarFechamento, or stores at once. montarFechamento has to run before the rest, since
// it creates the models, grids and labels they use.
QTableView* gradePagamento(QWidget* pai, const char* nome, ModeloGradeBase* modelo)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setModel(modelo);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    return g;
}

QPushButton* botaoPagamento(QWidget* pai, const char* nome, const char* legenda)
{
    auto* b = new QPushButton(QString::fromUtf8(legenda), pai);
    b->setObjectName(QString::fromLatin1(nome));
    // In a dialog an auto-default button answers Enter, the same key that moves along the payment
    // rows.
    b->setAutoDefault(false);
    return b;
}

// The field of the grid's current column.
QString campoAtual(const QTableView* grade)
{
    return grade->model()->headerData(grade->currentIndex().column(), Qt::Horizontal, PapelNomeCampo).toString();
}

// Makes the named field of a row the current cell, looking the column up by name so that callers
// don't depend on column order. The cast requires the grid's model to be a ModeloGradeBase itself;
// a proxy model put in between would break it.
void selecionar(QTableView* grade, int linha, const char* campo)
{
    const int coluna = static_cast<ModeloGradeBase*>(grade->model())->colunaDoCampo(QString::fromLatin1(campo));
    grade->setCurrentIndex(grade->model()->index(linha, coluna));
}

// True only when the query answers 1, which is what the SELECT FIRST 1 1 statements return for a
// code that is found. A blank value counts as not found without touching the database, and the
// code is trimmed before it is bound.
bool existe(const char* sql, const QString& valor)
{
    return !valor.trimmed().isEmpty() && Consulta_Valor_SQL(QString::fromLatin1(sql), { valor.trimmed() }).toInt() == 1;
}

} // namespace

void TF_Compras_novo::montarFechamento(QWidget* pagina)
{
    // Fills the member passed by reference and gives the group a QVBoxLayout, which the
    // static_casts on the group's layout below rely on.
    const auto grupo = [&](QGroupBox*& g, const char* nome, const char* titulo) {
        g = new QGroupBox(QString::fromUtf8(titulo), pagina);
        g->setObjectName(QString::fromLatin1(nome));
        new QVBoxLayout(g);
        pagina->layout()->addWidget(g);
    };
    grupo(GrupoDuplicatas, "GrupoDuplicatas", "Duplicatas");
    auto* duplicatas = new ModeloGrade<DuplicataCompra>(m_doc.duplicatas, Colunas_Duplicatas(m_mascaraMoeda), this);
    m_modeloDuplicatas = duplicatas;
    C_Duplicatas = gradePagamento(GrupoDuplicatas, "C_Duplicatas", duplicatas);
    GrupoDuplicatas->layout()->addWidget(C_Duplicatas);
    auto* botoesDup = new QHBoxLayout;
    static_cast<QVBoxLayout*>(GrupoDuplicatas->layout())->addLayout(botoesDup);
    Btn_IncluirDuplicata = botaoPagamento(GrupoDuplicatas, "Btn_IncluirDuplicata", " Incluir Duplicata");
    Btn_ExcluirDuplicata = botaoPagamento(GrupoDuplicatas, "Btn_ExcluirDuplicata", " Excluir Duplicata");
    PN_Duplicatas = Rotulo_Nomeado(QStringLiteral("PN_Duplicatas"), QString(), GrupoDuplicatas);
    botoesDup->addWidget(Btn_IncluirDuplicata);
    botoesDup->addWidget(Btn_ExcluirDuplicata);
    botoesDup->addWidget(PN_Duplicatas);
    connect(Btn_IncluirDuplicata, &QPushButton::clicked, this, &TF_Compras_novo::Btn_IncluirDuplicataClick);
    connect(Btn_ExcluirDuplicata, &QPushButton::clicked, this, &TF_Compras_novo::Btn_ExcluirDuplicataClick);
    // A typed value changes the sum, so each cell edit refreshes the total beside the buttons.
    connect(duplicatas, &ModeloGradeBase::celulaAlterada, this, [this] { atualizarPagamentos(); });

    grupo(GrupoCheques, "GrupoCheques", "Cheques");
    auto* cheques = new ModeloGrade<ChequeCompra>(m_doc.cheques, Colunas_Cheques(m_mascaraMoeda), this);
    m_modeloCheques = cheques;
    C_Cheques = gradePagamento(GrupoCheques, "C_Cheques", cheques);
    GrupoCheques->layout()->addWidget(C_Cheques);
    auto* botoesChq = new QHBoxLayout;
    static_cast<QVBoxLayout*>(GrupoCheques->layout())->addLayout(botoesChq);
    Btn_IncluirCheque = botaoPagamento(GrupoCheques, "Btn_IncluirCheque", "Incluir Cheque");
    Btn_ExcluirCheque = botaoPagamento(GrupoCheques, "Btn_ExcluirCheque", "Excluir Cheque");
    PN_Cheques = Rotulo_Nomeado(QStringLiteral("PN_Cheques"), QString(), GrupoCheques);
    botoesChq->addWidget(Btn_IncluirCheque);
    botoesChq->addWidget(Btn_ExcluirCheque);
    botoesChq->addWidget(PN_Cheques);
    connect(Btn_IncluirCheque, &QPushButton::clicked, this, &TF_Compras_novo::Btn_IncluirChequeClick);
    connect(Btn_ExcluirCheque, &QPushButton::clicked, this, &TF_Compras_novo::Btn_ExcluirChequeClick);
    connect(cheques, &ModeloGradeBase::celulaAlterada, this, [this] { atualizarPagamentos(); });

    auto* rodape = new QHBoxLayout;
    // The page must arrive here with a QVBoxLayout already set, as the cast isn't checked.
    static_cast<QVBoxLayout*>(pagina->layout())->addLayout(rodape);
    Btn_Gravar = botaoPagamento(pagina, "Btn_Gravar", "Gravar F12");
    BtnVoltar = botaoPagamento(pagina, "BtnVoltar", "Voltar");
    rodape->addWidget(Btn_Gravar);
    rodape->addWidget(BtnVoltar);
    connect(Btn_Gravar, &QPushButton::clicked, this, &TF_Compras_novo::Btn_GravarClick);
    connect(BtnVoltar, &QPushButton::clicked, this, &TF_Compras_novo::BtnVoltarClick);
    // Both groups start hidden; mostrarFechamento shows the one that suits the payment type.
    GrupoDuplicatas->hide();
    GrupoCheques->hide();

    // Enter and Tab along a payment row fill its defaults and move on.
    C_Duplicatas->installEventFilter(this);
    C_Cheques->installEventFilter(this);
}

void TF_Compras_novo::C_TipoPagChange()
{
    // Only the first character of the combo's text is kept in the header, and mostrarFechamento
    // later turns it into a payment type through Tipo_Pagamento. An empty combo leaves an empty
    // string.
    m_doc.cabecalho.tipoPgto = C_TipoPag->currentText().left(1);
}

// Reloads both grids and rewrites both totals from the lists in m_doc. Call it after changing
// either list in code and before selecting a new row, because the models learn of the change here.
void TF_Compras_novo::atualizarPagamentos()
{
    m_modeloDuplicatas->recarregar();
    m_modeloCheques->recarregar();
    PN_Duplicatas->setText(QStringLiteral("Total Duplic. digitado R$ : ")
        + formatarComMascara(Soma_Duplicatas(m_doc.duplicatas), m_mascaraMoeda));
    PN_Cheques->setText(QStringLiteral("Total Cheques digitado R$ : ")
        + formatarComMascara(Soma_Cheques(m_doc.cheques), m_mascaraMoeda));
}

void TF_Compras_novo::BtnProsseguirClick()
{
    // A disabled button sends no click, so this guard matters when the method is called directly.
    if (!BtnProsseguir->isEnabled())
        return;
    // The totals can be edited for every record type except a purchase order.
    GrupoTotais->setEnabled(m_doc.cabecalho.tipoRegistro != kTipoOrdemCompra);
    C_Itens->setEnabled(true);
    // Focus moves to the products total and the edit panel closes before documentoAtual is read,
    // so the checks run on the document as it stands after both steps.
    Foca_Controle(C_VrTotalProd);
    FechaPainelEdicao();
    const ResultadoProsseguir r = Prosseguir_Compra(documentoAtual(), m_estado);
    // The checks may have completed the header: the nature of operation and the totals taken from the lines.
    const CabecalhoCompra& c = m_doc.cabecalho;
    C_NaturezaOp->setText(c.naturezaOp);
    C_VrTotalProd->setValue(c.totais.produtos);
    C_VrTotalNF->setValue(c.totais.totalNF);
    atualizarItens();
    atualizarPagamentos();
    switch (r.acao) {
    case AcaoProsseguir::Parar: {
        Paginas->setCurrentIndex(0);
        // Pairs each line check with the grid column that holds the failing value. A failure on
        // ItemNcm with linha 2, for example, selects the NCM cell of the third line. Supplier and
        // document number belong to the header and are focused separately; a new line check needs
        // an entry here or the cursor won't move to it.
        const std::pair<CampoChecagem, const char*> colunas[] = { { CampoChecagem::ItemQtde, "QTDE" },
            { CampoChecagem::ItemCodigo, "CODIGO_PRODUTO" }, { CampoChecagem::ItemUnitario, "VALOR_UNITARIO" },
            { CampoChecagem::ItemSituacaoTrib, "SITUACAO_TRIB" }, { CampoChecagem::ItemCfop, "CFOP_ITEM" },
            { CampoChecagem::ItemCustoUnitario, "CUSTO_UNITARIO" }, { CampoChecagem::ItemPrecoVenda, "PRECO_VENDA" },
            { CampoChecagem::ItemNcm, "NCM" } };
        if (r.foco == CampoChecagem::Fornecedor)
            Foca_Controle(C_Cod_Forn);
        else if (r.foco == CampoChecagem::NumeroDoc)
            Foca_Controle(C_NumeroDoc);
        for (const auto& [foco, campo] : colunas) {
            if (r.foco == foco && r.linha >= 0) {
                selecionar(C_Itens, r.linha, campo);
                C_Itens->setFocus();
            }
        }
        return;
    }
    case AcaoProsseguir::MostrarFechamento:
        // In the Browser state the closing is opened for consultation, so no cell editor is
        // started.
        mostrarFechamento(m_estado == EstadoTela::Browser);
        return;
    case AcaoProsseguir::Gravar:
        // Goes straight to storing, without showing the closing tab.
        Btn_GravarClick();
        return;
    }
}

// Brings the closing tab forward with the one group that fits the payment type, its last row
// current. With consulta set, the cell is selected but its editor stays closed.
void TF_Compras_novo::mostrarFechamento(bool consulta)
{
    Paginas->setCurrentIndex(1);
    GrupoDuplicatas->hide();
    GrupoCheques->hide();
    switch (Tipo_Pagamento(m_doc.cabecalho.tipoPgto)) {
    case TipoPagamento::Duplicatas:
        GrupoDuplicatas->show();
        C_Duplicatas->setFocus();
        // Rows count from zero, so with three payables this selects row 2.
        selecionar(C_Duplicatas, int(m_doc.duplicatas.size()) - 1, "CCusto");
        if (!consulta)
            C_Duplicatas->edit(C_Duplicatas->currentIndex());
        break;
    case TipoPagamento::Cheques:
        GrupoCheques->show();
        C_Cheques->setFocus();
        selecionar(C_Cheques, int(m_doc.cheques.size()) - 1, "CONTA_PLANO");
        if (!consulta)
            C_Cheques->edit(C_Cheques->currentIndex());
        break;
    // No payment type leaves both groups hidden, with just the store and back buttons on the page.
    case TipoPagamento::Nenhum:
        break;
    }
}

void TF_Compras_novo::BtnVoltarClick()
{
    // Only the tab changes; payments already typed stay in m_doc.
    Paginas->setCurrentIndex(0);
}

void TF_Compras_novo::Btn_IncluirDuplicataClick()
{
    // The order matters: the row is appended, the model reloaded, and only then can the new row be
    // selected.
    m_doc.duplicatas.append(DuplicataCompra {});
    atualizarPagamentos();
    C_Duplicatas->setFocus();
    selecionar(C_Duplicatas, int(m_doc.duplicatas.size()) - 1, "CCusto");
}

void TF_Compras_novo::Btn_ExcluirDuplicataClick()
{
    const int linha = C_Duplicatas->currentIndex().row();
    // The row is -1 when no cell is current, and removeAt needs an index inside the list.
    if (linha >= 0 && linha < m_doc.duplicatas.size())
        m_doc.duplicatas.removeAt(linha);
    atualizarPagamentos();
    C_Duplicatas->setFocus();
}

void TF_Compras_novo::Btn_IncluirChequeClick()
{
    m_doc.cheques.append(ChequeCompra {});
    atualizarPagamentos();
    C_Cheques->setFocus();
    selecionar(C_Cheques, int(m_doc.cheques.size()) - 1, "CONTA_PLANO");
}

void TF_Compras_novo::Btn_ExcluirChequeClick()
{
    const int linha = C_Cheques->currentIndex().row();
    // Same bounds check as for the payables: with no current cell the row is -1 and nothing is
    // removed.
    if (linha >= 0 && linha < m_doc.cheques.size())
        m_doc.cheques.removeAt(linha);
    atualizarPagamentos();
    C_Cheques->setFocus();
}

// Moves one step along a payable: CCusto, NUMERO_DOC, VALOR, DATA_EMISSAO, DATA_VENCIMENTO,
// HISTORICO, then CCusto of the next row. An empty list gets its first row here. Nothing happens
// in the Browser and Inativo states, so consulting a purchase can't add rows.
void TF_Compras_novo::Enter_Na_Grade_Duplicatas()
{
    if (m_estado == EstadoTela::Browser || m_estado == EstadoTela::Inativo)
        return;
    if (m_doc.duplicatas.isEmpty()) {
        m_doc.duplicatas.append(DuplicataCompra {});
        atualizarPagamentos();
        selecionar(C_Duplicatas, 0, "CCusto");
    }
    // Without a current cell the row is -1; the first row is taken instead.
    const int linha = std::max(0, C_Duplicatas->currentIndex().row());
    const QString campo = campoAtual(C_Duplicatas);
    if (campo == QLatin1String("CCusto")) {
        DuplicataCompra& d = m_doc.duplicatas[linha];
        // A blank or unknown cost centre opens the search. Leaving the search without a choice
        // keeps what was typed, and the cursor still moves on.
        if (!existe("SELECT FIRST 1 1 FROM CCUSTOS WHERE CODIGO = ?", d.centroCusto)) {
            const QString escolhido = Consulta_CentroDeCusto(d.centroCusto);
            if (!escolhido.isEmpty())
                d.centroCusto = escolhido;
        }
        // The defaults are filled in once the cost centre step is done, and they depend on the
        // row's position and on the header.
        Padroes_Duplicata(d, linha, documentoAtual().cabecalho);
        selecionar(C_Duplicatas, linha, "NUMERO_DOC");
    } else if (campo == QLatin1String("NUMERO_DOC")) {
        selecionar(C_Duplicatas, linha, "VALOR");
    } else if (campo == QLatin1String("VALOR")) {
        selecionar(C_Duplicatas, linha, "DATA_EMISSAO");
    } else if (campo == QLatin1String("DATA_EMISSAO")) {
        selecionar(C_Duplicatas, linha, "DATA_VENCIMENTO");
    } else if (campo == QLatin1String("DATA_VENCIMENTO")) {
        selecionar(C_Duplicatas, linha, "HISTORICO");
    } else {
        // Past the last field, a row is added only when there is none below. With two rows,
        // leaving row 1 appends one because 1 + 1 >= 2, while leaving row 0 just moves to row 1.
        if (linha + 1 >= m_doc.duplicatas.size())
            m_doc.duplicatas.append(DuplicataCompra {});
        atualizarPagamentos();
        selecionar(C_Duplicatas, linha + 1, "CCusto");
        return;
    }
    // The chosen cell is remembered across the reload and made current again; no row was added or
    // removed since it was picked, so it still names the same place.
    const QModelIndex atual = C_Duplicatas->currentIndex();
    atualizarPagamentos();
    C_Duplicatas->setCurrentIndex(atual);
}

// The cheque counterpart of Enter_Na_Grade_Duplicatas: CONTA_PLANO, NUMERO_CONTA, NUMERO_DOC,
// VALOR, DATA_LCTO, HISTORICO, then the next row. Both the ledger account and the bank account are
// looked up, each with its own search form.
void TF_Compras_novo::Enter_Na_Grade_Cheques()
{
    if (m_estado == EstadoTela::Browser || m_estado == EstadoTela::Inativo)
        return;
    if (m_doc.cheques.isEmpty()) {
        m_doc.cheques.append(ChequeCompra {});
        atualizarPagamentos();
        selecionar(C_Cheques, 0, "CONTA_PLANO");
    }
    const int linha = std::max(0, C_Cheques->currentIndex().row());
    const QString campo = campoAtual(C_Cheques);
    // This reference points into the list, so it must not be used after the append in the last
    // branch, which may move the elements.
    ChequeCompra& c = m_doc.cheques[linha];
    // Opens a search form and returns the one field asked for, trimmed. A cancelled search gives
    // an empty string, which the callers take as keeping the typed account.
    const auto escolher = [](const char* formulario, const char* campoConsulta) {
        const QString nome = QString::fromLatin1(campoConsulta);
        const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QString::fromLatin1(formulario), {}, { nome } });
        return r.resultado == ResultadoOK ? r.campos.value(nome).toString().trimmed() : QString();
    };
    if (campo == QLatin1String("CONTA_PLANO")) {
        if (!existe("SELECT FIRST 1 1 FROM CONTAS WHERE CONTA = ?", c.contaPlano)) {
            const QString conta = escolher("TF_Cons_ContasCaixa", "TabContasConsCONTA");
            if (!conta.isEmpty())
                c.contaPlano = conta;
        }
        Padroes_Cheque(c, documentoAtual().cabecalho);
        selecionar(C_Cheques, linha, "NUMERO_CONTA");
    } else if (campo == QLatin1String("NUMERO_CONTA")) {
        if (!existe("SELECT FIRST 1 1 FROM CTA_BAN WHERE NUMERO_CONTA = ?", c.numeroConta)) {
            const QString conta = escolher("TF_Cons_ContasBancarias", "TabCta_BanConsNUMERO_CONTA");
            if (!conta.isEmpty())
                c.numeroConta = conta;
        }
        selecionar(C_Cheques, linha, "NUMERO_DOC");
    } else if (campo == QLatin1String("NUMERO_DOC")) {
        selecionar(C_Cheques, linha, "VALOR");
    } else if (campo == QLatin1String("VALOR")) {
        selecionar(C_Cheques, linha, "DATA_LCTO");
    } else if (campo == QLatin1String("DATA_LCTO")) {
        selecionar(C_Cheques, linha, "HISTORICO");
        // The history editor opens at once, and the return skips the reload at the end so that it
        // doesn't run while the editor is open.
        C_Cheques->edit(C_Cheques->currentIndex());
        return;
    } else {
        if (linha + 1 >= m_doc.cheques.size())
            m_doc.cheques.append(ChequeCompra {});
        atualizarPagamentos();
        selecionar(C_Cheques, linha + 1, "CONTA_PLANO");
        return;
    }
    const QModelIndex atual = C_Cheques->currentIndex();
    atualizarPagamentos();
    C_Cheques->setCurrentIndex(atual);
}

} // namespace pellurix::compras
