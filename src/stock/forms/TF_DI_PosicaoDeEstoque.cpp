/*
 * Runs the screen that reports the current stock of one branch, for products or sub-products. The
 * widgets hold the state, and filtro turns them into one filter object each time it is needed. A
 * change of type rebuilds the selection list and then resets the range fields through
 * SelecaoAlterada. Both report routes, the graphic one in monta and the text one in ImprimeTexto,
 * get their rows from seleciona, which validates, queries, reports empty results and audits.
 */
#include "stock/forms/TF_DI_PosicaoDeEstoque.h"

#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/impressao/EscolhaLayout.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/RelatorioTexto.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/mensagens/CursorOcupado.h"
#include "shared/mensagens/ExibeMsg.h"
#include "stock/ProdutosEstoque.h"
#include "stock/forms/LayoutsEstoque.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>

namespace pellurix {

using namespace estoque;

namespace {

// The order is part of the logic: filtro casts the chosen index straight to SelecaoPosicao, so
// these entries must follow the order of that enum. The entry for all products must also stay
// last, because TipoAlterado selects the last one.
const QStringList kSelecaoProdutos { QStringLiteral("01 - Endereço"), QStringLiteral("02 - Grupo"),
    QStringLiteral("03 - Sub-grupo"), QStringLiteral("04 - Fornecedor"), QStringLiteral("05 - Pesquisa 1"),
    QStringLiteral("06 - Pesquisa 2"), QStringLiteral("07 - Todos os produtos (Geral)") };
// This shorter list does not line up with the enum, so filtro maps it by hand: index 0 is the
// supplier and anything else means all.
const QStringList kSelecaoSubProdutos { QStringLiteral("01 - Fornecedor"),
    QStringLiteral("02 - Todos os produtos (Geral)") };

QComboBox* combo(const char* nome, const QStringList& itens, QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    return c;
}

} // namespace

TF_DI_PosicaoDeEstoque::TF_DI_PosicaoDeEstoque(QWidget* pai)
    : TelaRelatorioEstoque(QStringLiteral("F_DI_PosicaoDeEstoque"),
        QStringLiteral("Posição de estoque atual (F_DI_PosicaoDeEstoque)"), pai)
{
    C_Filial = new QComboBox(this);
    C_Filial->setObjectName(QStringLiteral("C_Filial"));
    Preenche_Combo_Filiais(sessao().iCodigoFilial, C_Filial, false);
    rgTipo = combo("rgTipo", { QStringLiteral("F3 - Produto"), QStringLiteral("F4 - Sub-produto") }, this);
    rgSelecao = combo("rgSelecao", kSelecaoProdutos, this);
    LInicial = new QLabel(this);
    LFinal = new QLabel(this);
    C_Inicial = new QLineEdit(this);
    C_Inicial->setObjectName(QStringLiteral("C_Inicial"));
    C_Final = new QLineEdit(this);
    C_Final->setObjectName(QStringLiteral("C_Final"));
    BtnConsultaInicial = new QPushButton(QStringLiteral("..."), this);
    BtnConsultaFinal = new QPushButton(QStringLiteral("..."), this);
    rgSomente = combo("rgSomente", { QStringLiteral("Produtos"), QStringLiteral("Serviços") }, this);
    rgValor = combo("rgValor",
        { QStringLiteral("Preço de custo"), QStringLiteral("Custo médio"), QStringLiteral("Sem Valor"),
            QStringLiteral("Preço de Venda") },
        this);
    rgOrdem = combo("rgOrdem", { QStringLiteral("Nome"), QStringLiteral("Fornecedor") }, this);
    cbDesativados = new QCheckBox(QStringLiteral("&Listar TAMBÉM os ítens de produtos desativados"), this);
    cbZero = new QCheckBox(QStringLiteral("Listar TAMBÉM ítens com estoque igual a zero (= 0)"), this);
    // Zero and negative stock are listed by default, which agrees with the neutral choice given to
    // rgExclusivo below.
    cbZero->setChecked(true);
    cbNegativo = new QCheckBox(QStringLiteral("Listar TAMBÉM ítens com estoque negativo     (< 0)"), this);
    cbNegativo->setChecked(true);
    rgExclusivo = combo("rgExclusivo",
        { QStringLiteral("Listar SOMENTE ítens com estoque abaixo do MÍNIMO especificado"),
            QStringLiteral("Listar SOMENTE ítens com estoque = zero       (= 0)"),
            QStringLiteral("Listar SOMENTE ítens com estoque negativo   (< 0)"),
            QStringLiteral("Nenhuma das opções acima") },
        this);
    // Index 3 is "Nenhuma das opções acima", the neutral entry. The handlers below rely on the
    // same number, so adding or moving an option means changing them as well.
    rgExclusivo->setCurrentIndex(3);
    cbSaldoFiscal = new QCheckBox(QStringLiteral("Mostrar Saldo Fiscal (pode demorar a emitir)"), this);
    // l is the current grid row. Only the last widget of a row uses l++, so the others must be
    // added before it: the Filial label and combo both land on row 0, and the next label on row 1.
    int l = 0;
    filtros->addWidget(new QLabel(QStringLiteral("Filial"), this), l, 0);
    filtros->addWidget(C_Filial, l++, 1, 1, 3);
    filtros->addWidget(new QLabel(QStringLiteral(" Tipo relatório "), this), l, 0);
    filtros->addWidget(rgTipo, l++, 1);
    filtros->addWidget(new QLabel(QStringLiteral(" Selecionar por "), this), l, 0);
    filtros->addWidget(rgSelecao, l++, 1);
    filtros->addWidget(LInicial, l, 0);
    filtros->addWidget(C_Inicial, l, 1);
    filtros->addWidget(BtnConsultaInicial, l++, 2);
    filtros->addWidget(LFinal, l, 0);
    filtros->addWidget(C_Final, l, 1);
    filtros->addWidget(BtnConsultaFinal, l++, 2);
    filtros->addWidget(new QLabel(QStringLiteral(" Somente "), this), l, 0);
    filtros->addWidget(rgSomente, l++, 1);
    filtros->addWidget(new QLabel(QStringLiteral(" Coluna valor a ser visualizada no relatório "), this), l, 0);
    filtros->addWidget(rgValor, l++, 1);
    filtros->addWidget(new QLabel(QStringLiteral(" Ordenar por "), this), l, 0);
    filtros->addWidget(rgOrdem, l++, 1);
    for (QWidget* w :
        { static_cast<QWidget*>(cbDesativados), static_cast<QWidget*>(cbZero), static_cast<QWidget*>(cbNegativo),
            static_cast<QWidget*>(rgExclusivo), static_cast<QWidget*>(cbSaldoFiscal) })
        filtros->addWidget(w, l++, 0, 1, 4);
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Exportar"), QStringLiteral("Exp. PDF"));

    // currentIndexChanged also fires when code changes the index, which is how F3 and F4 in
    // teclasProprias reach TipoAlterado.
    connect(rgTipo, &QComboBox::currentIndexChanged, this, &TF_DI_PosicaoDeEstoque::TipoAlterado);
    connect(rgSelecao, &QComboBox::currentIndexChanged, this, &TF_DI_PosicaoDeEstoque::SelecaoAlterada);
    connect(BtnConsultaInicial, &QPushButton::clicked, this, [this] { consulta(C_Inicial); });
    connect(BtnConsultaFinal, &QPushButton::clicked, this, [this] { consulta(C_Final); });
    // The "TAMBÉM" boxes and the fiscal balance undo the exclusive filter; its options untick the boxes.
    for (QCheckBox* c : { cbZero, cbNegativo, cbSaldoFiscal })
        connect(c, &QCheckBox::clicked, this, [this] { rgExclusivo->setCurrentIndex(3); });
    // activated and clicked come from the user only, so the two handlers cannot set each other
    // off. Options 0 to 2 untick the zero and negative boxes; the neutral option leaves them as
    // they are, and the fiscal balance box is not touched here.
    connect(rgExclusivo, &QComboBox::activated, this, [this](int indice) {
        if (indice < 3) {
            const QSignalBlocker a(cbZero), b(cbNegativo);
            cbZero->setChecked(false);
            cbNegativo->setChecked(false);
        }
    });
    // Brings list, labels, layouts and enabled states into line with the starting type. It has to
    // come after all the widgets exist, since it reaches nearly all the filter fields through
    // SelecaoAlterada and filtro.
    TipoAlterado();
}

bool TF_DI_PosicaoDeEstoque::subProdutos() const
{
    // Index 1 is the "F4 - Sub-produto" entry, so the order of the items given to rgTipo in the
    // constructor must not change.
    return rgTipo->currentIndex() == 1;
}

void TF_DI_PosicaoDeEstoque::TipoAlterado()
{
    {
        // Clearing and refilling the combo would emit currentIndexChanged and run SelecaoAlterada
        // on a half-built list, with an index of -1 after clear(). The signals stay blocked until
        // the block closes.
        const QSignalBlocker bloqueio(rgSelecao);
        rgSelecao->clear();
        rgSelecao->addItems(subProdutos() ? kSelecaoSubProdutos : kSelecaoProdutos);
        // Selects the entry for all products: index 6 of the seven product entries, or 1 of the
        // two sub-product entries. A change of type therefore always drops the range filter.
        rgSelecao->setCurrentIndex(rgSelecao->count() - 1);
    }
    // Disabling the combo keeps its index, so the choice between products and services is still
    // there on the way back from sub-products.
    rgSomente->setEnabled(!subProdutos());
    listaLayouts(
        subProdutos() ? QStringLiteral("Posicao_estoque_atual_SubProd") : QStringLiteral("Posicao_estoque_atual_prod"));
    // Called by hand because the blocked signals above did not do it.
    SelecaoAlterada();
}

// Adapts the range fields to the chosen criterion. The old contents are cleared because a value
// typed for one criterion, such as a group code, has no meaning for another, such as an address.
void TF_DI_PosicaoDeEstoque::SelecaoAlterada()
{
    const FiltroPosicaoEstoque f = filtro();
    // Built once, on the first call, and then reused. A criterion missing from the map would give
    // two empty labels, so a new SelecaoPosicao value needs an entry here.
    static const QMap<SelecaoPosicao, std::pair<QString, QString>> rotulos {
        { SelecaoPosicao::Endereco,
            { QStringLiteral("Endereço do produto inicial"), QStringLiteral("Endereço do produto final") } },
        { SelecaoPosicao::Grupo,
            { QStringLiteral("Código do grupo inicial"), QStringLiteral("Código do grupo final") } },
        { SelecaoPosicao::SubGrupo,
            { QStringLiteral("Código do sub-grupo inicial"), QStringLiteral("Código do sub-grupo final") } },
        { SelecaoPosicao::Fornecedor,
            { QStringLiteral("Código do fornecedor inicial"), QStringLiteral("Código do fornecedor final") } },
        { SelecaoPosicao::Pesquisa1, { QStringLiteral("pesquisa1 inicial"), QStringLiteral("pesquisa1 final") } },
        { SelecaoPosicao::Pesquisa2, { QStringLiteral("pesquisa2 inicial"), QStringLiteral("pesquisa2 final") } },
        { SelecaoPosicao::Todos, { QStringLiteral("Todos produtos"), QStringLiteral("Todos produtos") } },
    };
    C_Inicial->clear();
    C_Final->clear();
    LInicial->setText(rotulos.value(f.selecao).first);
    LFinal->setText(rotulos.value(f.selecao).second);
    // The choice of all products has no limits to type, so labels, fields and lookup buttons are
    // switched off together.
    const bool faixa = f.selecao != SelecaoPosicao::Todos;
    for (QWidget* w : { static_cast<QWidget*>(C_Inicial), static_cast<QWidget*>(C_Final),
             static_cast<QWidget*>(LInicial), static_cast<QWidget*>(LFinal), static_cast<QWidget*>(BtnConsultaInicial),
             static_cast<QWidget*>(BtnConsultaFinal) })
        w->setEnabled(faixa);
}

// Takes a fresh snapshot of the widgets on each call; nothing is cached. A caller that needs
// consistent values through several steps should keep the returned object.
FiltroPosicaoEstoque TF_DI_PosicaoDeEstoque::filtro() const
{
    FiltroPosicaoEstoque f;
    // The branch number is read from the first three characters of the entry, which must hold
    // nothing but the number and spaces: "012 - X" gives 12, but "1 - X" would leave "1 -", which
    // does not convert and gives 0.
    f.filial = C_Filial->currentText().left(3).trimmed().toInt();
    f.subProdutos = subProdutos();
    // The sub-product list has its own order, so its index is translated here and not cast.
    if (f.subProdutos)
        f.selecao = rgSelecao->currentIndex() == 0 ? SelecaoPosicao::Fornecedor : SelecaoPosicao::Todos;
    else
        f.selecao = static_cast<SelecaoPosicao>(std::max(0, rgSelecao->currentIndex()));
    f.inicial = C_Inicial->text();
    f.final = C_Final->text();
    f.servicos = rgSomente->currentIndex() == 1;
    // Another cast by position: the items of rgValor must keep the order of ValorPosicao. The same
    // holds for rgExclusivo and FiltroExclusivoEstoque further down.
    f.valor = static_cast<ValorPosicao>(rgValor->currentIndex());
    f.ordenarPorFornecedor = rgOrdem->currentIndex() == 1;
    f.listarDesativados = cbDesativados->isChecked();
    f.listarZero = cbZero->isChecked();
    f.listarNegativo = cbNegativo->isChecked();
    f.exclusivo = static_cast<FiltroExclusivoEstoque>(rgExclusivo->currentIndex());
    // The box can stay ticked while sub-products are chosen; the filter ignores it in that case.
    f.saldoFiscal = cbSaldoFiscal->isChecked() && !f.subProdutos;
    return f;
}

// Fills one end of the range from the lookup that suits the current criterion. The same code
// serves both buttons, with campo telling which field receives the value.
void TF_DI_PosicaoDeEstoque::consulta(QLineEdit* campo)
{
    const FiltroPosicaoEstoque f = filtro();
    // Address and search fields have no lookup of their own here: the user picks a product and the
    // wanted column is then read from it. A column name cannot be a bound parameter, so it goes
    // into the SQL text and must remain a fixed literal; the product code is bound. No choice or
    // no row gives an empty string.
    const auto produto = [](const char* coluna) {
        QString codigo;
        Consulta_Produto(codigo);
        if (codigo.isEmpty())
            return QString();
        QSqlQuery q = Executa_Select(
            QStringLiteral("select %1 from PRODUTOS where CODIGO = ?").arg(QLatin1String(coluna)), { codigo });
        return q.next() ? q.value(0).toString() : QString();
    };
    // The key serves twice, as the field requested from the form and as the name its value is read
    // by. Any result other than ResultadoOK gives an empty string.
    const auto cadastro = [](const QString& formulario, const QString& chave) {
        const RespostaConsulta r = Abre_Consulta(PedidoConsulta { formulario, {}, { chave } });
        return r.resultado == ResultadoOK ? r.campos.value(chave).toString() : QString();
    };
    QString valor;
    switch (f.selecao) {
    case SelecaoPosicao::Endereco:
        valor = produto("ENDERECO");
        break;
    case SelecaoPosicao::Pesquisa1:
        valor = produto("PESQUISA1");
        break;
    case SelecaoPosicao::Pesquisa2:
        valor = produto("PESQUISA2");
        break;
    case SelecaoPosicao::Grupo:
        valor = cadastro(QStringLiteral("TF_Cons_GruposDeProdutos"), QStringLiteral("TabGr_ProdConsCODIGO"));
        break;
    case SelecaoPosicao::SubGrupo:
        valor = cadastro(QStringLiteral("TF_Cons_SubGruposDeProd"), QStringLiteral("TabSubG_PrConsCODIGO"));
        break;
    case SelecaoPosicao::Fornecedor: {
        const int fornecedor = Consulta_Fornecedor();
        // A code of zero or less becomes empty text, so the field never shows "0" as a supplier.
        valor = fornecedor > 0 ? QString::number(fornecedor) : QString();
        break;
    }
    // There is no range to fill, so it leaves without touching the field.
    case SelecaoPosicao::Todos:
        return;
    }
    // An empty value is written as well, so a lookup that ends without a choice clears the field.
    campo->setText(valor);
}

// Common first half of both report routes. On nullopt the callers simply stop, because the
// messages for a bad filter or an empty result have already been shown here.
std::optional<QList<LinhaPosicaoEstoque>> TF_DI_PosicaoDeEstoque::seleciona()
{
    const FiltroPosicaoEstoque f = filtro();
    // The filter is checked before the query runs, and the focus goes to the start of the range so
    // that it can be corrected.
    if (const auto falha = Verifica_Selecao_Posicao(f)) {
        ExibeMsg(falha->texto, falha->titulo, MsgErro);
        C_Inicial->setFocus();
        return std::nullopt;
    }
    QList<LinhaPosicaoEstoque> linhas;
    {
        // The inner block destroys ocupado as soon as the query returns, before any of the
        // messages below can open.
        CursorOcupado ocupado;
        linhas = Seleciona_Posicao_Estoque(f);
    }
    if (linhas.isEmpty()) {
        if (f.subProdutos)
            ExibeMsg(QStringLiteral("Nenhum sub-produto foi encontrado."),
                QStringLiteral("ERRO POSIÇÃO DE ESTOQUE ATUAL"), MsgErro);
        else
            ExibeMsg(
                QStringLiteral("Nenhum produto foi encontrado."), QStringLiteral("POSIÇÃO DE ESTOQUE ATUAL"), MsgErro);
        return std::nullopt;
    }
    // Reached only when there are rows. The recorded text tells products from sub-products, and a
    // false result holds the rows back.
    if (!Audita_Relatorio(f.subProdutos ? QStringLiteral("EMITIU RELATÓRIO DE POSIÇÃO DO ESTOQUE ATUAL SUB-PRODUTOS")
                                        : QStringLiteral("EMITIU RELATÓRIO DE POSIÇÃO DO ESTOQUE ATUAL"),
            QStringLiteral("ERRO EMITIR RELATÓRIO")))
        return std::nullopt;
    return linhas;
}

std::optional<RelatorioBandas> TF_DI_PosicaoDeEstoque::monta(SaidaRelatorio saida)
{
    const auto linhas = seleciona();
    if (!linhas)
        return std::nullopt;
    // seleciona returns only the rows, so the filter is read again for the titles.
    const FiltroPosicaoEstoque f = filtro();
    TitulosPosicao t;
    t.selecao = Texto_Selecao_Posicao(f);
    t.filial = QStringLiteral("Filial .........: ") + C_Filial->currentText();
    // The fiscal balance is marked for the preview only: with the box ticked, printing and
    // exporting still get false.
    t.saldoFiscal = f.saldoFiscal && saida == SaidaRelatorio::Visualizar;
    // The heading of the value column travels in two pieces, for example "Custo" and "Médio" for
    // the average cost.
    switch (f.valor) {
    case ValorPosicao::CustoMedio:
        t.valor1 = QStringLiteral("Custo");
        t.valor2 = QStringLiteral("Médio");
        break;
    case ValorPosicao::PrecoVenda:
        t.valor1 = QStringLiteral("Preço");
        t.valor2
            = saida == SaidaRelatorio::Visualizar && !f.subProdutos ? QStringLiteral("Venda") : QStringLiteral("Custo");
        t.semValor = saida == SaidaRelatorio::Exportar && !f.subProdutos;
        break;
    case ValorPosicao::SemValor:
        t.valor1 = QStringLiteral("Preço");
        t.valor2 = QStringLiteral("Custo");
        t.semValor = saida != SaidaRelatorio::Imprimir && !f.subProdutos;
        break;
    case ValorPosicao::PrecoCusto:
        t.valor1 = QStringLiteral("Preço");
        t.valor2 = QStringLiteral("Custo");
        break;
    }
    return layoutEscolhido(*linhas, t);
}

bool TF_DI_PosicaoDeEstoque::exigeImpressora(SaidaRelatorio saida) const
{
    return saida == SaidaRelatorio::Imprimir; // a preview and an export need no printer
}

QString TF_DI_PosicaoDeEstoque::arquivoExportacao(FormatoExportacao formato) const
{
    const QString extensao = formato == FormatoExportacao::PDF ? QStringLiteral(".pdf") : QStringLiteral(".xls");
    // Name and extension are chosen separately: a PDF of products becomes "Posição Estoque
    // Atual.pdf", and any format other than PDF ends in .xls.
    return (subProdutos() ? QStringLiteral("Posição Estoque Atual SubProduto")
                          : QStringLiteral("Posição Estoque Atual"))
        + extensao;
}

bool TF_DI_PosicaoDeEstoque::perguntaAbrirArquivo() const
{
    // Answers yes for products and no for sub-products, following the type selected at the moment
    // of the call.
    return !subProdutos();
}

email::PedidoEmailRelatorio TF_DI_PosicaoDeEstoque::pedidoEmail(const QString& arquivo) const
{
    email::PedidoEmailRelatorio pedido;
    pedido.arquivo = arquivo;
    // Same wording as the branch title set in monta; keep the two alike.
    pedido.descricao = QStringLiteral("Filial .........: ") + C_Filial->currentText();
    return pedido;
}

void TF_DI_PosicaoDeEstoque::ImprimeTexto()
{
    // The text report covers products only, so with sub-products chosen F7 does nothing.
    if (subProdutos())
        return;
    // Selection and audit run before the user is asked what to do, so the question appears only
    // when there are rows.
    const auto linhas = seleciona();
    if (!linhas)
        return;
    Escolhe_Layout_Impressao(QStringLiteral("A.P."), QStringLiteral("Imprimir"), QStringLiteral("O que deseja fazer?"),
        false, true, QStringLiteral("&Imprimir - F12"), QStringLiteral("&Visualizar - F8"));
    // The choice is not returned by the call above but read from the shared impressaoCorrente(),
    // so it must be taken right after that call.
    const QString acao = impressaoCorrente().sAcaoImpressao;
    if (acao == QLatin1String("CANCELAR"))
        return;
    RelatorioTexto relatorio;
    Imprime_Posicao_Estoque_Texto(relatorio, *linhas, filtro().selecao);
    // Cancelling has already left, so any action other than "IMPRIMIR" ends in the preview.
    if (acao == QLatin1String("IMPRIMIR"))
        saidaRelatorioTexto().imprimir(relatorio);
    else
        saidaRelatorioTexto().visualizar(relatorio);
}

bool TF_DI_PosicaoDeEstoque::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F3:
        // Going through the combo lets its signal run TipoAlterado. If the type is already
        // selected the index does not change, no signal comes, and the typed range survives.
        rgTipo->setCurrentIndex(0);
        return true;
    case Qt::Key_F4:
        rgTipo->setCurrentIndex(1);
        return true;
    case Qt::Key_F7:
        ImprimeTexto();
        return true;
    case Qt::Key_F:
        if (evento->modifiers() & Qt::ControlModifier) {
            Abre_Consulta_Produtos();
            return true;
        }
        // F without Ctrl is reported as not handled here, without asking the base class.
        return false;
    default:
        return TelaRelatorioEstoque::teclasProprias(evento);
    }
}

} // namespace pellurix
