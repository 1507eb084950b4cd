/*
 * Supplies what a turnover report shows around its rows, and the name of its export file. One
 * constant table describes each kind, and Rotulos_Giro turns its entry into a map from label name
 * to text, taking the filter lines from the report's data by the letters that Rotulos_Filtro_Giro
 * lists. A new kind therefore needs its entry in the table and, if it prints filter lines, a case
 * in that switch and a width. The last two functions stand apart from the table: one drops rows
 * from a loaded report, the other formats a margin.
 */
#include "reports/turnover/SaidaGiro.h"

#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

namespace pellurix {
namespace {

// Looked up by kind, so the order of the entries is free. A nullptr label is skipped by
// Rotulos_Giro. The title is decoded as UTF-8, but label and file names are read as Latin-1, so
// those must stay plain ASCII. Width 0 belongs to the two kinds, SubGrupo and Espelho, for which
// Rotulos_Filtro_Giro lists no letters, so no line is ever cut to nothing.
const SaidaDoTipoGiro kSaidasGiro[] = {
    { TipoGiro::Produto, "Giro_de_venda_produtos", "ppLabel1", "Giro de Vendas por Produto", "TituloPeriodo",
        "ppL_ProdutoGenericoPorProduto", "ppQuorvanProduto", 115, "GiroDeVendas_ResumidaPorProduto" },
    { TipoGiro::Documento, "Giro_de_venda_cliente-documento", "ppLabel14", "Giro de vendas por Cliente / documento",
        "TituloPeriodoDoc", "ppL_ProdutoGenericoPorDocumento", "ppL_RodapeDocumento", 115,
        "GiroDeVendas_ResumidaPorNrDoc" },
    { TipoGiro::Vendedor, "Giro_de_venda_vendedor", "ppLabel21",
        "Giro de Venda de Produtos/NFS-e por vendedor com comissão", "c_Titulo", "ppL_ProdutoGenericoPorVendedor",
        "ppL_RodapeVendedor", 103, "GiroDeVendas_ResumidaPorVendedor" },
    { TipoGiro::Detalhada, "Giro_de_venda_cliente-detalhada", "ppLabel22",
        "Giro de vendas por cliente detalhada por produto", "C_TituloDetalhada",
        "ppL_ProdutoGenericoPorClienteDetalhada", "ppL_Rodape_ClienteDetalhada", 115,
        "GiroDeVendas_PorClienteDetalhadaPorProd" },
    { TipoGiro::Plano, "Giro_de_venda_plano_pagamento", "ppLabel15", "Giro de vendas por forma de pagamento",
        "C_TituloPGTO", "ppL_ProdutoGenericoPorPlano", "ppL_Rodape_PlanoPagto", 115,
        "GiroDeVendas_ResumidaPorPlanoPgto" },
    { TipoGiro::Fornecedor, "Giro_de_venda_fornecedor", "ppLabel75", "Giro de vendas por fornecedor", "C_TituloFor",
        "ppL_ProdutoGenericoFornec", nullptr, 112, "GiroDeVendas_ResumidaPorForn" },
    { TipoGiro::Grupo, "Giro_de_venda_grupo", "ppLabel80", "GIRO DE VENDAS POR GRUPO DE PRODUTOS", "C_TituloGrupo",
        "ppL_ProdutoGenericoPorGrupoProd", "ppL_RodapeGrupProduto", 109, "GiroDeVendas_ResumidaPorGrupoProd" },
    { TipoGiro::GrupoCli, "Giro_de_venda_grupo_cli", "ppLabel96", "GIRO DE VENDAS POR GRUPO DE CLIENTES",
        "C_TituloGrupoCli", "ppL_ProdutoGenericoPorGrupoCliente", "ppL_Rodape_GrupoCli", 109,
        "GiroDeVendas_ResumidaPorGrupoCli" },
    { TipoGiro::SubGrupo, "Giro_de_venda_sub-grupo", "ppLabel84", "GIRO DE VENDAS POR SUB-GRUPO DE PRODUTOS",
        "C_TituloSubGrupo", "ppL_ProdutoGenericoPorSubGrupoProduto", "ppL_Rodape_SubGrupo", 0,
        "GiroDeVendas_ResumidaPorSubGrupProd" },
    { TipoGiro::Espelho, "Giro_de_venda_Espelho_de_Vendas_Pedidos", "ppLabel87", "Espelho dos pedidos de vendas",
        "C_TituloEspelho", nullptr, "ppL_RodapeEspelho", 0, "GiroDeVendas_Espelho" },
    { TipoGiro::VenBxCusto, "Giro_de_venda_abaixoCusto", "ppLabel28",
        "Giro de vendas por Produto(s) Vendido(s) Abaixo do Pr. Custo", "TITULO_BxCusto",
        "ppL_ProdutoGenericoPrecoBaixoCusto", "ppL_RodapeValor_MenorVenda", 115,
        "GiroDeVendas_VendasAbaixoDoCusto" },
    { TipoGiro::NFSe, "Giro_NFSe", "ppLabel179", "Vendas de Serviços - NFS-e", nullptr, nullptr, nullptr, 112,
        "VendasServicosNFSe" },
    { TipoGiro::CliRank, "Giro_de_venda_cliente-rank", "ppLabel181", "Giro de Vendas Por cliente - Ranking",
        "TituloCli", "L_ProdutoGenericoPorDocumentoCLI", "ppL_RodapeDocumentoCLI", 115,
        "GiroDeVendas_PorClienteRank" },
};

// The eight range labels A to H of the kinds that name them by a common suffix.
const char* const kFiltrosComSufixo[]
    = { "L_FiltroProdutos", "L_FiltroClientes", "L_FiltroVendedores", "L_FiltroGrClientes", "L_FiltroGrProduto",
          "L_FiltroSubGrProduto", "L_FiltroFornecedores", "L_FiltroFiliais" };

// The place in the list gives the letter: index 2 with the suffix "Grupo" gives 'C' and
// "L_FiltroVendedoresGrupo". The list must keep the order of the ranges in Texto_Filtro, and the
// count of 8 must follow its length.
QList<QPair<QChar, QString>> filtrosComSufixo(const char* sufixo)
{
    QList<QPair<QChar, QString>> r;
    for (int i = 0; i < 8; ++i)
        r << QPair<QChar, QString>(QLatin1Char(char('A' + i)), QString::fromLatin1(kFiltrosComSufixo[i]) + QLatin1String(sufixo));
    return r;
}

// Pairs letters and names by position, for kinds whose labels share no suffix or whose letters
// have gaps. There must be at least one letter per name, since the walk through the letters is
// bounded only by the names.
QList<QPair<QChar, QString>> filtrosNomeados(const char* letras, std::initializer_list<const char*> nomes)
{
    QList<QPair<QChar, QString>> r;
    const char* letra = letras;
    for (const char* nome : nomes)
        r << QPair<QChar, QString>(QLatin1Char(*letra++), QString::fromLatin1(nome));
    return r;
}

} // namespace

// The pointer leads into the constant table: it stays valid for the whole run and the caller must
// not delete it. Callers here test for nullptr before using it.
const SaidaDoTipoGiro* Saida_Do_Tipo_Giro(TipoGiro tipo)
{
    for (const SaidaDoTipoGiro& s : kSaidasGiro)
        if (s.tipo == tipo)
            return &s;
    return nullptr;
}

// The names must match the labels of the kind's layout, and each letter must be one Texto_Filtro
// knows, or its line comes out empty.
QList<QPair<QChar, QString>> Rotulos_Filtro_Giro(TipoGiro tipo)
{
    switch (tipo) {
    case TipoGiro::Produto:
        return filtrosComSufixo("Produtos");
    case TipoGiro::Documento:
        return filtrosNomeados("ABCDEFGHI",
            { "ppL_FiltroProduto", "ppL_FiltroClientes", "ppL_FiltroVendedores", "ppL_FiltroGrClientes",
                "ppL_FiltroGrProduto", "ppL_FiltroSubGrProduto", "ppL_FiltroFornecedores", "ppL_FiltroFiliais",
                "ppL_FiltroEntregadores" });
    case TipoGiro::Vendedor:
        return filtrosNomeados("ABCDEFGHJK",
            { "L_FiltroProdutoComissao", "L_FiltroClientesComissao", "L_FiltroVendedoresComissao",
                "L_FiltroGrClientesComissao", "L_FiltroGrProdutoComissao", "L_FiltroSubGrProdutoComissao",
                "L_FiltroFornecedoresComissao", "L_FiltroFiliaisComissao", "L_FiltroTipoDocumento",
                "L_FiltroStatusQuitacao" });
    case TipoGiro::Detalhada:
        return filtrosComSufixo("Detalhada");
    case TipoGiro::Plano:
        return filtrosComSufixo("PlanoPagto");
    case TipoGiro::Fornecedor:
        return filtrosComSufixo("Fornec");
    case TipoGiro::Grupo:
        return filtrosComSufixo("Grupo");
    case TipoGiro::GrupoCli:
        return filtrosComSufixo("GrCliente");
    case TipoGiro::VenBxCusto:
        return filtrosComSufixo("BxValor");
    case TipoGiro::NFSe:
        // Only the ranges B, C and H are shared with the other kinds; L, M and N print the date,
        // description and status fields that belong to NFS-e.
        return filtrosNomeados("BCHLMN",
            { "L_FiltroClientesNFSe", "L_FiltroVendedoresNFSe", "L_FiltroFiliaisNFSe", "L_FiltroDtEmissaoNFSe",
                "L_FiltroServicoNFSe", "L_FiltroStatusNFSe" });
    case TipoGiro::CliRank:
        return filtrosNomeados("ABCDEFGHI",
            { "ppL_FiltroProdutoCLI", "ppL_FiltroClientesCLI", "ppL_FiltroVendedoresCLI", "ppL_FiltroGrClientesCLI",
                "ppL_FiltroGrProdutoCLI", "ppL_FiltroSubGrProdutoCLI", "ppL_FiltroFornecedoresCLI",
                "ppL_FiltroFiliaisCLI", "ppL_FiltroEntregadoresCLI" });
    // SubGrupo, Espelho and an unknown kind end here, and Rotulos_Giro then adds no filter line.
    default:
        return {};
    }
}

// Progress values other than 1 and 2 read as all sales. The dates are printed as the filter holds
// them, only trimmed.
QString Texto_Periodo_Giro(const FiltroGiroDeVendas& f)
{
    const QString andamento = f.Andamento == 1 ? QStringLiteral(" - Andamento: Entregue")
        : f.Andamento == 2                     ? QStringLiteral(" - Andamento: Não Entregue")
                                               : QStringLiteral(" - Andamento: Todas vendas");
    return QStringLiteral("Período de ") + (f.TipoData == 0 ? QStringLiteral("emissão") : QStringLiteral("quitação"))
        + QStringLiteral(" : ") + f.DataIni.trimmed() + QStringLiteral(" á ") + f.DataFim.trimmed() + andamento;
}

// Ordem 0 with a TipoOrdem other than 0 gives "Valor Decrescente". An Ordem beyond 0 and 1 leaves
// only the direction.
QString Texto_Ordem_Ranking(const FiltroGiroDeVendas& f)
{
    const QString ordem = f.Ordem == 0 ? QStringLiteral("Valor ")
        : f.Ordem == 1                 ? QStringLiteral("Alfabético ")
                                       : QString();
    return ordem + (f.TipoOrdem != 0 ? QStringLiteral("Decrescente") : QStringLiteral("Crescente"));
}

// Uses the same codes "0", "1" and "2" as the L line of Texto_Filtro, so the column title and the
// filter line name the same date. They should change together.
QString Titulo_Data_NFSe(const QString& tipoData)
{
    if (tipoData == QLatin1String("0"))
        return QStringLiteral("Cri. NF");
    if (tipoData == QLatin1String("1"))
        return QStringLiteral("Emi. NF");
    if (tipoData == QLatin1String("2"))
        return QStringLiteral("Compet. NF");
    return {};
}

// The device name is compared exactly, case included. A kind outside the table gives an empty name
// rather than a bare extension; Plano with "ExcelFile" gives
// "GiroDeVendas_ResumidaPorPlanoPgto.xls".
QString Arquivo_Exportacao_Giro(TipoGiro tipo, const QString& dispositivo)
{
    const SaidaDoTipoGiro* s = Saida_Do_Tipo_Giro(tipo);
    if (!s)
        return {};
    return QLatin1String(s->arquivo)
        + (dispositivo == QLatin1String("ExcelFile") ? QStringLiteral(".xls") : QStringLiteral(".PDF"));
}

// A kind outside the table gives an empty map. The keys are label names, so two texts under one
// name would leave only the later one.
QMap<QString, QString> Rotulos_Giro(const DadosGiroDeVendas& dados, const QString& rodape)
{
    QMap<QString, QString> rotulos;
    const SaidaDoTipoGiro* s = Saida_Do_Tipo_Giro(dados.tipo());
    if (!s)
        return rotulos;
    const FiltroGiroDeVendas& f = dados.filtro();
    rotulos.insert(QLatin1String(s->rotuloTitulo), QString::fromUtf8(s->titulo));
    if (s->rotuloPeriodo) {
        QString periodo = Texto_Periodo_Giro(f);
        if (dados.tipo() == TipoGiro::CliRank)
            periodo += Texto_Ordem_Ranking(f);
        rotulos.insert(QLatin1String(s->rotuloPeriodo), periodo);
    }
    // The test also spares the kinds without this label the queries behind the sentence.
    if (s->rotuloGenerico)
        rotulos.insert(QLatin1String(s->rotuloGenerico), dados.Texto_Produto_Generico());
    if (s->rotuloRodape)
        rotulos.insert(QLatin1String(s->rotuloRodape), rodape);
    for (const auto& [letra, rotulo] : Rotulos_Filtro_Giro(dados.tipo()))
        rotulos.insert(rotulo, dados.Texto_Filtro(letra, s->largura));
    // An unknown date type puts no entry for the column title in the map, rather than an empty
    // text.
    if (dados.tipo() == TipoGiro::NFSe)
        if (const QString titulo = Titulo_Data_NFSe(f.NFSeTipoData); !titulo.isEmpty())
            rotulos.insert(QStringLiteral("ppLabel191"), titulo);
    return rotulos;
}

void Remove_Vendidos_Em_Quantidade(TabelaGiro& tabela)
{
    int linha = 0;
    while (linha < tabela.linhas()) {
        // The limit is strict: exactly one unit stays, while 1.5 goes.
        if (tabela.decimal(linha, QStringLiteral("QUANTIDADE")) > Decimal(1)) {
            // The message reads its name and code from the row, so it has to come before the
            // removal.
            ExibeMsg(QStringLiteral("O produto: ") + tabela.texto(linha, QStringLiteral("NOME_PRODUTO")).trimmed()
                    + QStringLiteral(" - ") + tabela.texto(linha, QStringLiteral("COD_PRODUTO")).trimmed()
                    + QStringLiteral(".\nnão sera listado pois foi vendido mais de uma quantidade neste período."),
                QStringLiteral("ATENÇÃO"), MsgAviso);
            // The next row moves into this place, so the index stays. With quantities 1, 3, 2 the
            // rows 3 and 2 are both removed at index 1; advancing here would skip the 2.
            tabela.removerLinha(linha);
        } else {
            ++linha;
        }
    }
}

QString Margem_Sobre_Custo(const Decimal& venda, const Decimal& custo)
{
    // Guards the division, and also keeps a negative cost from turning the sign of the margin.
    // This result carries no percent sign.
    if (custo <= Decimal())
        return QStringLiteral("0,00");
    // Multiplying before dividing leaves a single rounding, to two places. A sale of 150 over a
    // cost of 120 gives 30 × 100 ÷ 120 = 25.00; a sale of 90 over the same cost gives -25.00.
    const Decimal margem = ((venda - custo) * Decimal(100)).dividido(custo, 2, Arredondamento::MeioParaCima);
    return formatarComMascara(margem, QStringLiteral("#,##0.00")) + QLatin1Char('%');
}

} // namespace pellurix
