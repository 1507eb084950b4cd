/*
 * Builds the filter form of a per-product report over ranges of group, sub-group, supplier and
 * branch, and runs its query. adicionaFaixa creates each range and hands back its edits, which the
 * constructor fills and also exposes as single pointers for filtro() to read. atualiza() passes
 * that filter to the query, then stores the rows in linhasAtuais and returns the period label.
 * When the query gives no result it returns no layout data, after moving the focus if a branch was
 * refused.
 */
#include "reports/products/forms/TF_DI_GiroSinteticoDeProdutos.h"

#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/consultas/Consultas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace pellurix::relatorios {

TF_DI_GiroSinteticoDeProdutos::TF_DI_GiroSinteticoDeProdutos(QWidget* pai)
    : TelaRelatorioProdutos(QStringLiteral("F_DI_GiroSinteticoDeProdutos"),
        QStringLiteral("Giro sintético de produtos (F_DI_GiroSinteticoDeProdutos)"), pai)
{
    grupos = adicionaFaixa(0, QStringLiteral("Grupo Inicial"), QStringLiteral("Grupo Final"),
        { "C_Grupo", "C_NomeGrupo", "BtnGrupo", "C_GrupoFinal", "C_NomeGrupoFinal", "BtnGrupoFinal" },
        Seletor_Grupo_Produtos());
    subGrupos = adicionaFaixa(1, QStringLiteral("Sub-grupo Inicial"), QStringLiteral("Sub-grupo Final"),
        { "C_SubGrupo", "C_NomeSubGrupo", "BtnSubGrupo", "C_SubGrupoFinal", "C_NomeSubGrupoFinal", "BtnSubGrupoFinal" },
        Seletor_SubGrupo_Produtos());
    fornecedores = adicionaFaixa(2, QStringLiteral("Fornecedor Inicial"), QStringLiteral("Fornecedor Final"),
        { "C_For", "C_NomeFor", "BtnFor", "C_ForFinal", "C_NomeForFinal", "BtnForFinal" }, Seletor_Fornecedor());
    filiais = adicionaFaixa(3, QStringLiteral("Filial inicial"), QStringLiteral("Filial final"),
        { "C_FilialIni", "C_NomeFilialIni", "Btn_FilialIni", "C_FilialFin", "C_NomeFilialFin", "Btn_FilialFin" },
        Seletor_Filial());
    // Each call repeats the selector its range was created with, so the codes filled in belong to
    // the same registry that the range looks up. The branch range is filled by filialLogada
    // instead.
    preencheFaixa(grupos.inicial, grupos.nomeInicial, grupos.final, grupos.nomeFinal, Seletor_Grupo_Produtos());
    preencheFaixa(
        subGrupos.inicial, subGrupos.nomeInicial, subGrupos.final, subGrupos.nomeFinal, Seletor_SubGrupo_Produtos());
    preencheFaixa(fornecedores.inicial, fornecedores.nomeInicial, fornecedores.final, fornecedores.nomeFinal,
        Seletor_Fornecedor());
    filialLogada(filiais, Seletor_Filial());
    // These are second handles to the same edits, not copies: text set through the struct or
    // through the pointer is what filtro() reads. They can be assigned only after adicionaFaixa
    // has returned.
    C_Grupo = grupos.inicial;
    C_GrupoFinal = grupos.final;
    C_SubGrupo = subGrupos.inicial;
    C_SubGrupoFinal = subGrupos.final;
    C_For = fornecedores.inicial;
    C_ForFinal = fornecedores.final;
    C_FilialIni = filiais.inicial;
    C_FilialFin = filiais.final;

    // One product, optional: the code is used as typed, its name is not looked up.
    C_Produto = financeiro::novoEdit("C_Produto", this);
    C_Produto->setMaximumWidth(90);
    auto* botaoProduto = financeiro::novoBotao("BtnProduto", this);
    botaoProduto->setFixedWidth(32);
    filtros->addWidget(new QLabel(QStringLiteral("Cód produto"), this), 4, 0);
    filtros->addWidget(C_Produto, 4, 1);
    filtros->addWidget(botaoProduto, 4, 3);
    connect(botaoProduto, &QPushButton::clicked, this, [this] {
        // The reply is keyed by the field name requested, so both literals must match. The edit is
        // overwritten only on ResultadoOK; cancelling keeps the typed code.
        const RespostaConsulta r = Abre_Consulta(
            PedidoConsulta { QStringLiteral("TF_Cons_Produtos_PC"), {}, { QStringLiteral("TabProdutosConsCODIGO") } });
        if (r.resultado == ResultadoOK)
            C_Produto->setText(r.campos.value(QStringLiteral("TabProdutosConsCODIGO")).toString().trimmed());
    });
    // The argument is the grid row: ranges take 0 to 3, the product 4, the period 5 and the
    // options 6. A filter inserted between them has to shift the later rows, or widgets would
    // overlap in a cell.
    adicionaPeriodo(5);
    C_Somente = new GrupoOpcoes(QStringLiteral("C_Somente"), QStringLiteral(" Somente "),
        { QStringLiteral("&Produtos"), QStringLiteral("&Serviços") }, this);
    filtros->addWidget(C_Somente, 6, 0, 1, 3);
    C_Desativados = new QCheckBox(QStringLiteral("&Listar produtos desativados"), this);
    C_Desativados->setObjectName(QStringLiteral("C_Desativados"));
    filtros->addWidget(C_Desativados, 6, 4, 1, 3);
    listaLayouts(QStringLiteral("Giro_sintetico_de_produtos"));
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
}

FiltroGiroSintetico TF_DI_GiroSinteticoDeProdutos::filtro() const
{
    FiltroGiroSintetico f;
    f.dataInicial = C_DataIni->text();
    f.dataFinal = C_DataFim->text();
    f.grupoInicial = C_Grupo->text();
    f.grupoFinal = C_GrupoFinal->text();
    f.subGrupoInicial = C_SubGrupo->text();
    f.subGrupoFinal = C_SubGrupoFinal->text();
    f.fornecedorInicial = C_For->text();
    f.fornecedorFinal = C_ForFinal->text();
    f.filialInicial = C_FilialIni->text();
    f.filialFinal = C_FilialFin->text();
    f.produto = C_Produto->text();
    // Index 1 is "Serviços", the second caption given to C_Somente; any other index gives false.
    // Reordering the captions would change what the filter means.
    f.servicos = C_Somente->indice() == 1;
    f.desativados = C_Desativados->isChecked();
    return f;
}

std::optional<DadosLayout> TF_DI_GiroSinteticoDeProdutos::atualiza(SaidaRelatorio)
{
    const FiltroGiroSintetico f = filtro();
    QString filialRecusada;
    auto linhas = AtualizaGiroSintetico(f, &filialRecusada);
    if (!linhas) {
        // The query reports a refused branch by the object name of its field. "C_FilialIni"
        // focuses the initial branch and any other non-empty name the final one; a failure that
        // leaves the name empty does not move the focus.
        if (!filialRecusada.isEmpty())
            (filialRecusada == QLatin1String("C_FilialIni") ? C_FilialIni : C_FilialFin)->setFocus();
        return std::nullopt;
    }
    // The rows are moved out of the optional, which is why it is not const; linhas must not be
    // read after this.
    linhasAtuais = std::move(*linhas);
    DadosLayout dados;
    dados.rotulos.insert(QStringLiteral("C_Periodo"), Periodo_Giro_Sintetico(f));
    return dados;
}

} // namespace pellurix::relatorios
