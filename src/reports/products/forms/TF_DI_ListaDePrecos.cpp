/*
 * Builds the filter form of a price list and outputs the list through a layout or as a text page.
 * The constructor draws nine ranges from one table, and a parallel table of member addresses ties
 * each new edit to its field, which filtro() reads back. Both output paths, atualiza() and
 * Imprime_Texto(), check the stock right before reading the list for the session's branch.
 * atualiza() leaves its rows in linhasAtuais, while the text path composes its page from local
 * rows and does not touch them.
 */
#include "reports/products/forms/TF_DI_ListaDePrecos.h"

#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/impressao/EscolhaLayout.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/seguranca/Acesso.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace pellurix::relatorios {
namespace {

// The value a look-up's chosen row gives; empty when cancelled.
std::function<QString()> campoDaConsultaLista(const char* formulario, const char* campo)
{
    // The lambda keeps the two pointers, not the text, and runs at each click, long after this
    // call. Callers must therefore pass strings that outlive the form, as string literals do.
    return [formulario, campo] {
        const QString nome = QString::fromLatin1(campo);
        const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QString::fromLatin1(formulario), {}, { nome } });
        return r.resultado == ResultadoOK ? r.campos.value(nome).toString().trimmed() : QString();
    };
}

// One range of the form. The two object names also name the look-up buttons, with "Btn" put in
// front, and a null tabelaPadrao means the range is not prefilled.
struct FaixaDaLista {
    const char* rotulo;
    const char* inicial;
    const char* final;
    const char* tabelaPadrao; // the range starts as the registry's lowest and highest code
    std::function<QString()> consulta;
};

} // namespace

TF_DI_ListaDePrecos::TF_DI_ListaDePrecos(QWidget* pai)
    : TelaRelatorioProdutos(
        QStringLiteral("F_DI_ListaDePrecos"), QStringLiteral("Lista de preços (F_DI_ListaDePrecos)"), pai)
{
    // An entry's position is both its grid row and its index in edits, so the two tables must keep
    // the same order. Moving "Tributo" also means changing the test for row 1 in the loop.
    const FaixaDaLista faixas[] = {
        { "Endereço", "C_Endereco", "C_EnderecoFinal", nullptr,
            campoDaConsultaLista("TF_Cons_Produtos_PC", "TabProdutosConsENDERECO") },
        { "Tributo", "C_Tributo", "C_TributoFinal", "TRIBUTOS",
            campoDaConsultaLista("TF_Cons_Tributos", "TabTributosConsCODIGO") },
        { "Fornecedor", "C_Fornecedor", "C_FornecedorFinal", "FORNECE",
            [] {
                // A negative code means no supplier was chosen and becomes the empty string, which
                // the click handler ignores; 0 would be passed on as "0".
                const int codigo = Consulta_Fornecedor();
                return codigo < 0 ? QString() : QString::number(codigo);
            } },
        { "Grupo", "C_Grupo", "C_GrupoFinal", "GR_PROD",
            campoDaConsultaLista("TF_Cons_GruposDeProdutos", "TabGr_ProdConsCODIGO") },
        { "Sub-Grupo", "C_SubGrupo", "C_SubGrupoFinal", "SUBG_PR",
            campoDaConsultaLista("TF_Cons_SubGruposDeProd", "TabSubG_PrConsCODIGO") },
        { "Pesquisa 1", "C_Pesquisa1", "C_Pesquisa1Final", nullptr,
            campoDaConsultaLista("TF_Cons_Produtos_PC", "TabProdutosConsPESQUISA1") },
        { "Pesquisa 2", "C_Pesquisa2", "C_Pesquisa2Final", nullptr,
            campoDaConsultaLista("TF_Cons_Produtos_PC", "TabProdutosConsPESQUISA2") },
        { "Produto", "C_Produto", "C_ProdutoFinal", "PRODUTOS",
            campoDaConsultaLista("TF_Cons_Produtos_PC", "TabProdutosConsCODIGO") },
        { "Grupo preço", "C_GrupoPreco", "C_GrupoPrecoFinal", "GR_PRECO",
            campoDaConsultaLista("TF_Cons_GruposDePreco", "TabGr_PcoConsCODIGO") },
    };
    // Holds the addresses of the member pointers, so that the loop can store each new widget in
    // the member itself: row 0, side 1 sets C_EnderecoFinal.
    QLineEdit** edits[][2] = { { &C_Endereco, &C_EnderecoFinal }, { &C_Tributo, &C_TributoFinal },
        { &C_Fornecedor, &C_FornecedorFinal }, { &C_Grupo, &C_GrupoFinal }, { &C_SubGrupo, &C_SubGrupoFinal },
        { &C_Pesquisa1, &C_Pesquisa1Final }, { &C_Pesquisa2, &C_Pesquisa2Final }, { &C_Produto, &C_ProdutoFinal },
        { &C_GrupoPreco, &C_GrupoPrecoFinal } };
    // The bound has to match both tables. The options below start at grid row 9, so a tenth range
    // would also need them moved down.
    for (int i = 0; i < 9; ++i) {
        const FaixaDaLista& f = faixas[i];
        const QString rotulo = QString::fromUtf8(f.rotulo);
        const char* nomes[2] = { f.inicial, f.final };
        for (int lado = 0; lado < 2; ++lado) {
            QLineEdit* edit = financeiro::novoEdit(nomes[lado], this);
            // The joined name is a temporary that lives until the end of this statement, so
            // constData() is valid during the call.
            auto* botao = financeiro::novoBotao((QByteArray("Btn") + nomes[lado]).constData(), this);
            botao->setFixedWidth(32);
            // Tab then goes from edit to edit without stopping at the buttons, which still answer
            // to the mouse.
            botao->setFocusPolicy(Qt::NoFocus);
            auto* legenda
                = new QLabel(rotulo + (lado == 0 ? QStringLiteral(" inicial") : QStringLiteral(" final")), this);
            // Each side takes three columns for label, edit and button: side 0 uses 0 to 2 and
            // side 1 uses 3 to 5.
            filtros->addWidget(legenda, i, lado * 3);
            edit->setMinimumWidth(130);
            filtros->addWidget(edit, i, lado * 3 + 1);
            filtros->addWidget(botao, i, lado * 3 + 2);
            // Copied because f refers to the local table, which no longer exists when the button
            // is clicked.
            const auto consulta = f.consulta;
            connect(botao, &QPushButton::clicked, this, [edit, consulta] {
                const QString valor = consulta();
                if (!valor.isEmpty())
                    edit->setText(valor);
            });
            // The tax-code range is shown but never filters.
            if (i == 1)
                for (QWidget* w :
                    { static_cast<QWidget*>(edit), static_cast<QWidget*>(botao), static_cast<QWidget*>(legenda) })
                    w->setEnabled(false);
            *edits[i][lado] = edit;
        }
        // Done after the inner loop, since both members of the pair must be set before they are
        // dereferenced. The disabled tax-code pair is filled too, as disabling an edit does not
        // block setText.
        if (f.tabelaPadrao) {
            const QString tabela = QString::fromLatin1(f.tabelaPadrao);
            (*edits[i][0])->setText(MostraCampo_Min(tabela, QStringLiteral("CODIGO")).trimmed());
            (*edits[i][1])->setText(MostraCampo_Max(tabela, QStringLiteral("CODIGO")).trimmed());
        }
    }
    C_Somente = new GrupoOpcoes(QStringLiteral("C_Somente"), QStringLiteral(" Exibir somente "),
        { QStringLiteral("&Produtos"), QStringLiteral("&Serviços"), QStringLiteral("&Todos") }, this);
    C_Somente->escolhe(2);
    C_Exibir_cod = new GrupoOpcoes(QStringLiteral("C_Exibir_cod"), QStringLiteral(" Exibir no codigo "),
        { QStringLiteral("Codigo do produto"), QStringLiteral("Codigo de barras"),
            QStringLiteral("Codigo fabricante") },
        this);
    C_Desativados = new QCheckBox(QStringLiteral("Listar produtos desativados"), this);
    C_Desativados->setObjectName(QStringLiteral("C_Desativados"));
    C_VisualizarEstoque = new QCheckBox(QStringLiteral("Listar Estoque"), this);
    C_VisualizarEstoque->setObjectName(QStringLiteral("C_VisualizarEstoque"));
    filtros->addWidget(C_Somente, 9, 0, 2, 2);
    filtros->addWidget(C_Exibir_cod, 9, 2, 2, 2);
    filtros->addWidget(C_Desativados, 9, 4, 1, 2);
    filtros->addWidget(C_VisualizarEstoque, 10, 4, 1, 2);
    listaLayouts(QStringLiteral("Lista_de_precos"));
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
    BT_ImpModoTexto = new QPushButton(QStringLiteral("Imprimir Txt"), this);
    BT_ImpModoTexto->setObjectName(QStringLiteral("BT_ImpModoTexto"));
    filtros->addWidget(BT_ImpModoTexto, 11, 4, 1, 2);
    connect(BT_ImpModoTexto, &QPushButton::clicked, this, [this] { Imprime_Texto(); });
    f6Exporta = true;
}

FiltroListaPrecos TF_DI_ListaDePrecos::filtro() const
{
    FiltroListaPrecos f;
    f.endereco = { C_Endereco->text(), C_EnderecoFinal->text() };
    f.tributo = { C_Tributo->text(), C_TributoFinal->text() };
    f.fornecedor = { C_Fornecedor->text(), C_FornecedorFinal->text() };
    f.grupo = { C_Grupo->text(), C_GrupoFinal->text() };
    f.subGrupo = { C_SubGrupo->text(), C_SubGrupoFinal->text() };
    f.pesquisa1 = { C_Pesquisa1->text(), C_Pesquisa1Final->text() };
    f.pesquisa2 = { C_Pesquisa2->text(), C_Pesquisa2Final->text() };
    f.produto = { C_Produto->text(), C_ProdutoFinal->text() };
    f.grupoPreco = { C_GrupoPreco->text(), C_GrupoPrecoFinal->text() };
    f.somente = C_Somente->indice();
    f.desativados = C_Desativados->isChecked();
    return f;
}

bool TF_DI_ListaDePrecos::estoquePermitido() const
{
    // The test stops at an unticked box, so a list without stock never calls for the right.
    return !C_VisualizarEstoque->isChecked() || Verifica_Acesso(QStringLiteral("RL_GER_LIS_EST"), true);
}

std::optional<DadosLayout> TF_DI_ListaDePrecos::atualiza(SaidaRelatorio)
{
    // Asked before the list is read: a refusal leaves no audit line for a list that was never output.
    if (!estoquePermitido())
        return std::nullopt;
    const FiltroListaPrecos f = filtro();
    auto linhas = AtualizalistadePreco(f, sessao().iCodigoFilial);
    if (!linhas)
        return std::nullopt;
    linhasAtuais = std::move(*linhas);
    DadosLayout dados;
    // Labels are numbered from 1: the entry at index 0 fills "L_Filtro1", its start and end joined
    // by two spaces.
    const QList<LinhaFiltroLista> linhasFiltro = Filtros_Da_Lista(f);
    for (int i = 0; i < linhasFiltro.size(); ++i)
        dados.rotulos.insert(QStringLiteral("L_Filtro%1").arg(i + 1),
            linhasFiltro[i].inicio + QStringLiteral("  ") + linhasFiltro[i].fim);
    dados.rotulos.insert(QStringLiteral("C_Filial_Filtro"), Filial_Filtrada(sessao().iCodigoFilial));
    // These two options are not part of filtro(): they affect how the rows are shown, not the
    // filter the list is read with.
    dados.opcoes.insert(QStringLiteral("exibirCodigo"), C_Exibir_cod->indice());
    dados.opcoes.insert(QStringLiteral("estoque"), C_VisualizarEstoque->isChecked());
    return dados;
}

void TF_DI_ListaDePrecos::Imprime_Texto()
{
    Escolhe_Layout_Impressao(QStringLiteral("A.P."), QStringLiteral("Imprimir"), QStringLiteral("O que deseja fazer?"),
        false, true, QStringLiteral("&Imprimir - F12"), QStringLiteral("&Visualizar - F8"));
    // The dialog leaves its answer in the shared print state, so it is read after the call and
    // copied before the access check runs.
    const QString acao = impressaoCorrente().sAcaoImpressao;
    // Cancelling is tested first, so a cancelled print does not ask for the stock right.
    if (acao == QLatin1String("CANCELAR") || !estoquePermitido())
        return;
    const FiltroListaPrecos f = filtro();
    const auto linhas = AtualizalistadePreco(f, sessao().iCodigoFilial);
    if (!linhas)
        return;
    RelatorioTexto texto = Compoe_Lista_Precos_Texto(*linhas, Filtros_Da_Lista(f), C_VisualizarEstoque->isChecked());
    // Any action other than "CANCELAR" and "IMPRIMIR" ends in the preview.
    if (acao == QLatin1String("IMPRIMIR"))
        saidaRelatorioTexto().imprimir(texto);
    else
        saidaRelatorioTexto().visualizar(texto);
}

} // namespace pellurix::relatorios
