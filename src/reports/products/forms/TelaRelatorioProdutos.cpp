/*
 * Supplies the parts the product report screens assemble their filters from. A screen's
 * constructor calls adicionaPeriodo() and adicionaFaixa() with a grid row each, and keeps the
 * returned edits to read them later. The Seletor_ functions describe the registry behind a range,
 * and the same definition serves to build the range and to look up its names.
 */
#include "reports/products/forms/TelaRelatorioProdutos.h"

#include "reports/frame/forms/CamposPeriodo.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/ConsultasCadastros.h"

#include <QGridLayout>

namespace pellurix::relatorios {

TelaRelatorioProdutos::TelaRelatorioProdutos(const QString& nome, const QString& legenda, QWidget* pai)
    : TelaRelatorio(nome, legenda, QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
}

// C_DataIni and C_DataFim stay null until this runs, so a screen must call it before reading its
// dates. The lambda lends the helper this screen's validarAoEnter(). The group spans 8 columns,
// the width of the two pickers of a range.
void TelaRelatorioProdutos::adicionaPeriodo(int linha)
{
    const CamposPeriodo periodo = Cria_Campos_Periodo(this, QStringLiteral("dd/MM/yyyy"),
        [this](QWidget* w, std::function<bool()> valida) { validarAoEnter(w, std::move(valida)); });
    C_DataIni = periodo.C_DataIni;
    C_DataFim = periodo.C_DataFim;
    filtros->addWidget(periodo.grupo, linha, 0, 1, 8);
}

FaixaSeletores TelaRelatorioProdutos::adicionaFaixa(int linha, const QString& rotuloInicial, const QString& rotuloFinal,
    const NomesFaixa& n, const DefinicaoSeletor& definicao)
{
    using financeiro::novoBotao;
    using financeiro::novoEdit;
    // The values follow the field order of FaixaSeletores, which has no buttons, not that of
    // NomesFaixa.
    FaixaSeletores f { novoEdit(n.inicial, this), novoEdit(n.nomeInicial, this), novoEdit(n.final, this),
        novoEdit(n.nomeFinal, this) };
    // The start picker begins at column 0 and the end picker at column 4 of the same row.
    adicionaSeletor(linha, 0, rotuloInicial, f.inicial, f.nomeInicial, novoBotao(n.botaoInicial, this), definicao);
    adicionaSeletor(linha, 4, rotuloFinal, f.final, f.nomeFinal, novoBotao(n.botaoFinal, this), definicao);
    return f;
}

// The codes are written first because mostraNome() works from them: for branch 1 both edits get
// "1", then both names are looked up.
void TelaRelatorioProdutos::filialLogada(const FaixaSeletores& faixa, const DefinicaoSeletor& definicao)
{
    const QString filial = QString::number(sessao().iCodigoFilial);
    for (QLineEdit* codigo : { faixa.inicial, faixa.final })
        codigo->setText(filial);
    mostraNome(faixa.inicial, faixa.nomeInicial, definicao);
    mostraNome(faixa.final, faixa.nomeFinal, definicao);
}

DefinicaoSeletor Seletor_Filial()
{
    return financeiro::seletorFilial();
}

DefinicaoSeletor Seletor_Fornecedor()
{
    return financeiro::seletor("FORNECE", "TF_Cons_Fornece", "TabForneceCons");
}

DefinicaoSeletor Seletor_Grupo_Produtos()
{
    return financeiro::seletor("GR_PROD", "TF_Cons_GruposDeProdutos", "TabGr_ProdCons");
}

DefinicaoSeletor Seletor_SubGrupo_Produtos()
{
    return financeiro::seletor("SUBG_PR", "TF_Cons_SubGruposDeProd", "TabSubG_PrCons");
}

DefinicaoSeletor Seletor_Produto()
{
    return financeiro::seletor("PRODUTOS", "TF_Cons_Produtos_PC", "TabProdutosCons");
}

DefinicaoSeletor Seletor_Vendedor()
{
    DefinicaoSeletor s = financeiro::seletor("FUNCIONA", "TF_Cons_Vendedor", "TabVendedores");
    // A negative answer means nothing was picked and leaves both edits as they were; 0 would be
    // taken as a code. The query returns only the code, so the name is read from FUNCIONA.
    s.consultaPropria = [](QLineEdit* codigo, QLineEdit* nome) {
        const int vendedor = Consulta_Vendedor(false);
        if (vendedor < 0)
            return;
        codigo->setText(QString::number(vendedor));
        nome->setText(MostraCampo_Txt(
            QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(vendedor), QStringLiteral("NOME")));
    };
    return s;
}

DefinicaoSeletor Seletor_Cliente()
{
    // This registry is keyed by CODIGO_CLIENTE, so the column is named; NAT_OPER below likewise
    // names CODIGO_NATUREZA.
    DefinicaoSeletor s = financeiro::seletor("CLIENTES", "TF_Cons_Clientes", "TabClientesCons", "CODIGO_CLIENTE");
    s.consultaPropria = [](QLineEdit* codigo, QLineEdit* nome) { Consulta_Cliente(codigo, nome, 0); };
    return s;
}

DefinicaoSeletor Seletor_Natureza_Operacao()
{
    DefinicaoSeletor s = financeiro::seletor("NAT_OPER", "TF_Cons_NatOper", "TabNat_OperCons", "CODIGO_NATUREZA");
    s.consultaPropria = [](QLineEdit* codigo, QLineEdit* nome) { Consulta_Natureza_Operacao(codigo, nome); };
    return s;
}

} // namespace pellurix::relatorios
