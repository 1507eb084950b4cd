#include "shared/tests/FontesDoPrograma.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Stock moves by one rule and every movement is a row of the stock ledger. A source that adds to a stock column (an
// increment of PRODUTOS or SUB_PRODUTO, the components' own routine, the registers' typed stock) asks the rule which
// rows it moves, and writes the ledger with the column; only the ledger's room writes MOV_ESTOQUE itself.
namespace pellurix {
namespace {

const QString kRaiz = QStringLiteral(PELLURIX_FONTES) + QLatin1Char('/');

QString lerFonte(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool casa(const QString& fonte, const QString& padrao)
{
    const QRegularExpression expressao(
        padrao, QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return expressao.match(fonte).hasMatch();
}

// A write of a stock column: an increment of a product's or sub-product's column, the components' routine, a register
// that writes its rows naming the stock columns.
bool moveEstoque(const QString& fonte)
{
    return casa(fonte,
               QStringLiteral("(update\\s+(produtos|sub_produto)\\s+set\\s+(%\\d|estoque_atual_filial\\w*)\\s*=)|"
                              "\\bAtualiza_Estoque_SubProduto\\s*\\(|"
                              "AlteraRegistro\\(\\s*QStringLiteral\\(\"(PRODUTOS|SUB_PRODUTO)\"\\)[^;]*?coalesce"))
        || (casa(fonte,
                QStringLiteral("(AlteraRegistro|InsereRegisto)\\(\\s*(QStringLiteral\\(\"(PRODUTOS|SUB_PRODUTO)\"\\)|"
                               "tabela\\b)"))
            && casa(fonte, QStringLiteral("Campo_Estoque_Filial\\s*\\(|\"ESTOQUE_ATUAL_FILIAL")));
}

bool pelaRegra(const QString& fonte)
{
    return casa(fonte,
        QStringLiteral("\\b(Linhas_Estoque_Movidas|Move_Estoque_Documento|Aplica_Linha_Estoque|"
                       "Desfaz_Movimentos_Documento|Devolve_Parte_Da_Linha|Estorna_Movimentos_Compra)\\s*\\(|"
                       "\\bRegraEstoque\\b|\\bMovimentos_Do_Documento\\s*\\("));
}

bool escreveORazao(const QString& fonte)
{
    return casa(fonte,
        QStringLiteral("\\b(razao|RazaoEstoque\\([^)]*\\))\\s*\\.\\s*(mover|anotar)\\s*\\(|"
                       "\\b(Move_Estoque_Documento|Aplica_Linha_Estoque|Desfaz_Movimentos_Documento|"
                       "Devolve_Parte_Da_Linha|Move_Estoque_Filial|Estorna_Movimentos_Compra|Zera_Estoques_Da_Filial)"
                       "\\s*\\(|"
                       "\\.mover\\(\\s*razao\\b"));
}

struct Leitura {
    QStringList lidas; // the sources that write a stock column
    QStringList semRegra;
    QStringList semRazao;
    QStringList razaoForaDaPorta; // MOV_ESTOQUE written outside the ledger's room
};

Leitura lerFontes()
{
    Leitura l;
    for (const QString& caminho : teste::fontesDoPrograma()) {
        const QString relativo = caminho.mid(kRaiz.size());
        if (!relativo.endsWith(QLatin1String(".cpp")) || relativo.startsWith(QLatin1String("shared/estoque/")))
            continue;
        const QString fonte = lerFonte(caminho);
        if (casa(fonte, QStringLiteral("\\b(insert\\s+into|update|delete\\s+from)\\s+MOV_ESTOQUE\\b")))
            l.razaoForaDaPorta << relativo;
        if (!moveEstoque(fonte))
            continue;
        l.lidas << relativo;
        // The registers store the stock the user typed: no rule moves it, but the ledger records it.
        if (!relativo.startsWith(QLatin1String("registry/")) && !pelaRegra(fonte))
            l.semRegra << relativo;
        if (!escreveORazao(fonte))
            l.semRazao << relativo;
    }
    return l;
}

TEST(PortaEstoque, QuemMoveEstoquePerguntaARegraEEscreveORazao)
{
    const Leitura l = lerFontes();
    // The writers known today are found: a scan that finds nothing proves nothing.
    for (const char* conhecida : { "sales/orders/gravacao/DetalhesPedido.cpp", "purchases/EstoqueCompra.cpp",
             "sales/orders/salvos/EstornoEstoque.cpp", "registry/products/GravacaoProduto.cpp" })
        EXPECT_TRUE(l.lidas.contains(QString::fromLatin1(conhecida))) << conhecida;
    EXPECT_TRUE(l.semRegra.isEmpty()) << "moves stock past the rule:\n"
                                      << l.semRegra.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(l.semRazao.isEmpty()) << "moves stock and writes no ledger row:\n"
                                      << l.semRazao.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(l.razaoForaDaPorta.isEmpty()) << "writes the ledger past its room:\n"
                                              << l.razaoForaDaPorta.join(QLatin1Char('\n')).toStdString();
}

// The scan itself: what it takes for a writer, and what for the ledger.
TEST(PortaEstoque, LeituraDasFontes)
{
    struct Caso {
        const char* fonte;
        bool move, razao;
    };
    const Caso casos[] = {
        { "QStringLiteral(\"UPDATE PRODUTOS SET %1 = COALESCE(%1, 0) - ? WHERE CODIGO = ?\")", true, false },
        { "\"update SUB_PRODUTO set ESTOQUE_ATUAL_FILIAL3 = ESTOQUE_ATUAL_FILIAL3 + 1\"", true, false },
        { "AlteraRegistro(QStringLiteral(\"SUB_PRODUTO\"), coluna, QStringLiteral(\"coalesce(%1, 0) + ?\"), c, t);", true,
            false },
        { "InsereRegisto(tabela, { Campo_Estoque_Filial() }, valores, t);", true, false },
        { "Atualiza_Estoque_SubProduto(t, codigo, coluna, true, q, sinal, origem);", true, false },
        { "AlteraRegistro(QStringLiteral(\"PRODUTOS\"), QStringLiteral(\"NOME\"), nome, daChave, t);", false, false },
        { "razao.mover(linha, filial, origem);", false, true },
        { "RazaoEstoque(t).anotar(linha, filial, origem);", false, true },
        { "regra.mover(razao, produto, filial, qtde, sentido, origem);", false, true },
    };
    for (const Caso& c : casos) {
        const QString fonte = QString::fromLatin1(c.fonte);
        EXPECT_EQ(moveEstoque(fonte), c.move) << c.fonte;
        EXPECT_EQ(escreveORazao(fonte), c.razao) << c.fonte;
    }
}

} // namespace
} // namespace pellurix
