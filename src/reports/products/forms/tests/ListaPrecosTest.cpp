#include "reports/products/ListaPrecos.h"

#include "reports/frame/forms/GrupoOpcoes.h"
#include "reports/products/forms/TF_DI_ListaDePrecos.h"
#include "reports/products/forms/tests/ApoioProdutos.h"
#include "shared/dialogos/EntradasRoteirizadas.h"

#include <QCheckBox>
#include <QLineEdit>

namespace pellurix::relatorios::teste {
namespace {

class ListaPrecos : public BaseProdutos {
protected:
    static FiltroListaPrecos listaDosGrupos()
    {
        FiltroListaPrecos f;
        f.grupo = { QStringLiteral("10"), QStringLiteral("20") };
        return f;
    }
    // "code price" of each row, in order.
    static QStringList precosDaLista(const FiltroListaPrecos& f)
    {
        const auto consulta = Consulta_Lista_Precos(f, 1);
        if (!consulta)
            return { QStringLiteral("recusada") };
        const LinhasRelatorio l = Le_Linhas(*consulta);
        QStringList r;
        for (int i = 0; i < l.quantidade(); ++i)
            r << l.texto(i, QStringLiteral("CODIGO_PRODUTO")) + QLatin1Char(' ')
                    + l.decimal(i, QStringLiteral("PRECO_VENDA")).normalizado().toString();
        return r;
    }
};

// A page's lines as the 80-column printer puts them, trailing blanks dropped.
QStringList linhasDaPaginaLista(const RelatorioTexto& r, int pagina)
{
    QStringList linhas(r.configuracao().linhasPorPagina);
    for (const PecaTexto& p : r.paginas().at(pagina - 1)) {
        QString& l = linhas[p.linha - 1];
        l = l.leftJustified(p.coluna - 1, QLatin1Char(' '), true) + p.texto + l.mid(p.coluna - 1 + p.texto.size());
    }
    for (QString& l : linhas)
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

// Rows by group name and product name; a product at two prices prints twice, at one price in two price groups
// once; a range takes part only when both its edits are filled; products, services or both.
TEST_F(ListaPrecos, FiltrosDaConsulta)
{
    struct Caso {
        const char* nome;
        std::function<void(FiltroListaPrecos&)> ajusta;
        QStringList esperado;
    };
    const QStringList todos = { QStringLiteral("P2 27.9"), QStringLiteral("P2 30"), QStringLiteral("P3 5"),
        QStringLiteral("P4 80"), QStringLiteral("P1 2.5") };
    const Caso casos[] = {
        { "grupos", [](FiltroListaPrecos&) {}, todos },
        { "fornecedor sem final",
            [](FiltroListaPrecos& f) {
                f.fornecedor = { QStringLiteral("11"), QString() };
            },
            todos },
        { "fornecedor 11",
            [](FiltroListaPrecos& f) {
                f.fornecedor = { QStringLiteral("11"), QStringLiteral("11") };
            },
            { QStringLiteral("P2 27.9"), QStringLiteral("P2 30") } },
        { "grupo de preço 2",
            [](FiltroListaPrecos& f) {
                f.grupoPreco = { QStringLiteral("2"), QStringLiteral("2") };
            },
            { QStringLiteral("P2 27.9"), QStringLiteral("P1 2.5") } },
        { "produtos", [](FiltroListaPrecos& f) { f.somente = 0; },
            { QStringLiteral("P2 27.9"), QStringLiteral("P2 30"), QStringLiteral("P3 5"), QStringLiteral("P1 2.5") } },
        { "serviços", [](FiltroListaPrecos& f) { f.somente = 1; }, { QStringLiteral("P4 80") } },
        { "código de produto",
            [](FiltroListaPrecos& f) {
                f.produto = { QStringLiteral("P1"), QStringLiteral("P2") };
            },
            { QStringLiteral("P2 27.9"), QStringLiteral("P2 30"), QStringLiteral("P1 2.5") } },
    };
    for (const Caso& c : casos) {
        FiltroListaPrecos f = listaDosGrupos();
        c.ajusta(f);
        EXPECT_EQ(precosDaLista(f), c.esperado) << c.nome;
    }
    mensagens().responder(RespOK);
    FiltroListaPrecos injecao = listaDosGrupos();
    injecao.fornecedor = { QStringLiteral("1) or (1=1"), QStringLiteral("9") };
    EXPECT_EQ(precosDaLista(injecao), QStringList { QStringLiteral("recusada") });
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ERRO CÓDIGO")));
}

// The screen's default ranges run from each registry's lowest to highest code, so products without supplier or
// group stay out; the title names only the ranges that filter, and the logged branch.
TEST_F(ListaPrecos, TelaPadraoETitulo)
{
    TF_DI_ListaDePrecos tela;
    EXPECT_EQ(tela.C_Fornecedor->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_FornecedorFinal->text(), QStringLiteral("11"));
    EXPECT_FALSE(tela.C_Tributo->isEnabled());
    EXPECT_TRUE(tela.C_Endereco->text().isEmpty());
    EXPECT_EQ(tela.C_Somente->indice(), 2);
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    const QString s = saidas[0];
    EXPECT_TRUE(s.contains(QStringLiteral("|MARTELO|"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("|Caneta Azul|")));
    EXPECT_FALSE(s.contains(QStringLiteral("SEM FORNECEDOR")));
    EXPECT_FALSE(s.contains(QStringLiteral("SEM GRUPO")));
    EXPECT_TRUE(s.contains(QStringLiteral("Filial Filtrada .....: 1 - ")));
    EXPECT_TRUE(s.contains(QStringLiteral("Grupo inicial .......: 1              Grupo final .........: 20")));
    EXPECT_FALSE(s.contains(QStringLiteral("Endereço inicial")));
    EXPECT_FALSE(s.contains(QStringLiteral("Tributo")));
    EXPECT_FALSE(s.contains(QStringLiteral("Estoque")));
    EXPECT_EQ(auditorias("EMITIU LISTA DE PRODUTOS"), 1);

    // The bar code in the code column.
    tela.C_Exibir_cod->escolhe(1);
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_TRUE(saidas[1].contains(QStringLiteral("Cód. Barra|")));
    EXPECT_TRUE(saidas[1].contains(QStringLiteral("7890000000011")));
}

// The stock column for a user without the right: the authorisation asked and refused ends the action with nothing
// read, audited or output; granted to a principal user, the column shows.
TEST_F(ListaPrecos, DireitoDaColunaDeEstoque)
{
    TF_DI_ListaDePrecos tela;
    tela.C_VisualizarEstoque->setChecked(true);
    sessao().iCodigoUsuario = 30;
    entradas().cancelar();
    tela.Visualizar();
    EXPECT_TRUE(saidas.isEmpty());
    EXPECT_EQ(auditorias("EMITIU LISTA DE PRODUTOS"), 0);

    sessao().iCodigoUsuario = 1;
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("|Estoque|"))) << saidas[0].toStdString();
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("|12,50|")));
}

// The text page, character for character: the heading, the range line, a block per group, the stock and price
// columns at their places, accents removed.
TEST_F(ListaPrecos, PaginaDeTexto)
{
    const FiltroListaPrecos f = listaDosGrupos();
    const auto linhas = AtualizalistadePreco(f, 1);
    ASSERT_TRUE(linhas);
    const RelatorioTexto r = Compoe_Lista_Precos_Texto(*linhas, Filtros_Da_Lista(f), true);
    EXPECT_EQ(r.configuracao().colunas, 80);
    EXPECT_EQ(r.configuracao().linhasPorPagina, 64);
    EXPECT_EQ(r.configuracao().linhasPorPolegada, 6);
    EXPECT_EQ(r.configuracao().fontePadrao, TamanhoPadrao::S10cpp);
    ASSERT_EQ(r.paginas().size(), 1);
    const QString regra(80, QLatin1Char('='));
    const QString cabecalho
        = QStringLiteral("Codigo       Nome                                       Estoque            Preco");
    EXPECT_EQ(linhasDaPaginaLista(r, 1),
        QStringList({
            regra,
            QStringLiteral("                                 Lista de Preco"),
            QStringLiteral("   Grupo inicial .......: 10            - Grupo final .........: 20"),
            regra,
            QStringLiteral("Grupo :  FERRAMENTAS"),
            regra,
            cabecalho,
            regra,
            QStringLiteral("P2           MARTELO                                      00007            27,90"),
            QStringLiteral("P2           MARTELO                                      00007            30,00"),
            QStringLiteral("P3           SEM FORNECEDOR                               00001             5,00"),
            QStringLiteral("P4           SERVICO DE MONTAGEM                          00000            80,00"),
            regra,
            QStringLiteral("Grupo :  PAPELARIA"),
            regra,
            cabecalho,
            regra,
            QStringLiteral("P1           Caneta Azul                                  00013             2,50"),
            regra,
        }));
}

// A long list: no page passes 64 lines; every later page starts with the column heading between rules, without the
// title or the group line; the closing rule ends the last page.
TEST_F(ListaPrecos, PaginasDeTexto)
{
    LinhasRelatorio longa;
    longa.colunas = { QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("NOME_PRODUTO"), QStringLiteral("ESTOQUE_ATUAL"),
        QStringLiteral("PRECO_VENDA"), QStringLiteral("GRUPO") };
    for (int i = 0; i < 130; ++i)
        longa.adiciona({ QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("PRODUTO %1").arg(i),
            QVariant::fromValue(d("1")), QVariant::fromValue(d("1.5")), QStringLiteral("UNICO") });
    const RelatorioTexto r = Compoe_Lista_Precos_Texto(longa, {}, false);
    ASSERT_EQ(r.paginas().size(), 3);
    const QString regra(80, QLatin1Char('='));
    const QString cabecalho
        = QStringLiteral("Codigo       Nome                                                          Preco");
    int produtos = 0;
    for (int p = 1; p <= 3; ++p) {
        const QStringList linhas = linhasDaPaginaLista(r, p);
        EXPECT_LE(linhas.size(), 64) << p;
        for (const QString& l : linhas)
            produtos += l.startsWith(QLatin1Char('C')) && !l.startsWith(QStringLiteral("Codigo")) ? 1 : 0;
        if (p > 1) {
            EXPECT_EQ(linhas.mid(0, 3), QStringList({ regra, cabecalho, regra })) << p;
            EXPECT_FALSE(linhas.join(u'\n').contains(QStringLiteral("Grupo :"))) << p;
        }
    }
    EXPECT_EQ(produtos, 130);
    EXPECT_EQ(linhasDaPaginaLista(r, 3).last(), regra);
    EXPECT_EQ(linhasDaPaginaLista(r, 1).value(62),
        QStringLiteral("C055         PRODUTO 55                                                     1,50"));
}

} // namespace
} // namespace pellurix::relatorios::teste
