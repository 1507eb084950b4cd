/*
 * Builds the filter form for the movement of one product and turns its fields into report rows.
 * The constructor lays out the product, period, branch and model controls; filtro() copies their
 * text into a plain filter, which atualiza() hands to one of two queries. The model group is the
 * state the methods share: through detalhado() it decides the query, the layout selected in the
 * list, the period label and the export name, so these stay in step.
 */
#include "reports/products/forms/TF_DI_GiroAnaliticoDeProdutos.h"

#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/data/SqlGenerico.h"

#include <QComboBox>
#include <QGridLayout>

namespace pellurix::relatorios {
namespace {

const QString kLayoutGiroDetalhado = QStringLiteral("Giro_analitico_de_produtos_Detalhado");

} // namespace

TF_DI_GiroAnaliticoDeProdutos::TF_DI_GiroAnaliticoDeProdutos(QWidget* pai)
    : TelaRelatorioProdutos(QStringLiteral("F_DI_GiroAnaliticoDeProdutos"),
        QStringLiteral("Giro analítico de produtos (F_DI_GiroAnaliticoDeProdutos)"), pai)
{
    using financeiro::novoEdit;
    C_Produto = novoEdit("C_Produto", this);
    C_NomeProduto = novoEdit("C_NomeProduto", this);
    const DefinicaoSeletor produto = Seletor_Produto();
    adicionaSeletor(0, 0, QStringLiteral("Código do produto"), C_Produto, C_NomeProduto,
        financeiro::novoBotao("BtnProduto", this), produto);
    // Setting the text from code does not make a QLineEdit emit editingFinished, so the name is
    // filled by the explicit call that follows.
    C_Produto->setText(MostraCampo_Min(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO")).trimmed());
    mostraNome(C_Produto, C_NomeProduto, produto);
    adicionaPeriodo(1);
    const FaixaSeletores filiais = adicionaFaixa(2, QStringLiteral("Filial inicial"), QStringLiteral("Filial final"),
        { "C_FilialIni", "C_NomeFilialIni", "Btn_FilialIni", "C_FilialFin", "C_NomeFilialFin", "Btn_FilialFin" },
        Seletor_Filial());
    C_FilialIni = filiais.inicial;
    C_NomeFilialIni = filiais.nomeInicial;
    C_FilialFin = filiais.final;
    C_NomeFilialFin = filiais.nomeFinal;
    filialLogada(filiais, Seletor_Filial());
    rgbModeloRelatorio = new GrupoOpcoes(QStringLiteral("rgbModeloRelatorio"), QStringLiteral("Modelo Relatório"),
        { QStringLiteral("Resumido por Data"), QStringLiteral("Detalhado") }, this);
    filtros->addWidget(rgbModeloRelatorio, 3, 0, 1, 4);
    listaLayouts(QStringLiteral("Giro_analitico_de_produtos"));
    // The callback searches CB_NomeRelatorio for the detailed layout, so listaLayouts has to fill
    // that list first. Index 1, chosen next, is "Detalhado".
    rgbModeloRelatorio->aoEscolher = [this] { escolheModelo(); };
    rgbModeloRelatorio->escolhe(1);
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exportar"), QStringLiteral("Fechar ESC"));
}

bool TF_DI_GiroAnaliticoDeProdutos::detalhado() const
{
    return rgbModeloRelatorio->indice() == 1;
}

// Keeps the list on the detailed layout while that model is chosen, and moves off it otherwise.
// With the detailed layout at index 0 of three, the summarised model selects 1; at index 2 it
// selects 0; another layout already chosen is left alone. If the detailed layout is the sole
// entry, it stays selected.
void TF_DI_GiroAnaliticoDeProdutos::escolheModelo()
{
    const int indiceDetalhado = CB_NomeRelatorio->findText(kLayoutGiroDetalhado);
    CB_NomeRelatorio->setEnabled(!detalhado());
    if (detalhado())
        CB_NomeRelatorio->setCurrentIndex(indiceDetalhado);
    else if (CB_NomeRelatorio->currentIndex() == indiceDetalhado)
        CB_NomeRelatorio->setCurrentIndex(indiceDetalhado == 0 && CB_NomeRelatorio->count() > 1 ? 1 : 0);
}

FiltroGiroAnalitico TF_DI_GiroAnaliticoDeProdutos::filtro() const
{
    FiltroGiroAnalitico f;
    f.produto = C_Produto->text();
    f.dataInicial = C_DataIni->text();
    f.dataFinal = C_DataFim->text();
    f.filialInicial = C_FilialIni->text();
    f.filialFinal = C_FilialFin->text();
    return f;
}

std::optional<DadosLayout> TF_DI_GiroAnaliticoDeProdutos::atualiza(SaidaRelatorio)
{
    const FiltroGiroAnalitico f = filtro();
    const auto linhas = detalhado() ? AtualizaGiroDetalhado(f) : AtualizaGiro(f);
    // Returning here leaves linhasAtuais with the rows of the previous run; they are replaced only
    // after a query succeeds.
    if (!linhas)
        return std::nullopt;
    linhasAtuais = Linhas_Giro_Analitico(*linhas);
    DadosLayout dados;
    dados.rotulos.insert(QStringLiteral("C_Periodo"), Periodo_Giro_Analitico(f, detalhado()));
    dados.rotulos.insert(QStringLiteral("C_Legenda"),
        QStringLiteral("Legenda: NF/NFC - Nota Fiscal     P - Pedido     AJ - Ajuste     TF - Transferência"));
    return dados;
}

QString TF_DI_GiroAnaliticoDeProdutos::nomeExportacao() const
{
    return detalhado() ? QStringLiteral("RelatorioGiroAnaliticoProdutosDetalhado")
                       : QStringLiteral("RelatorioGiroAnaliticoProdutos");
}

} // namespace pellurix::relatorios
