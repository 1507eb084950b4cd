#include "shared/tests/FontesDoPrograma.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Stock moves by one rule. A source that adds to a stock column (an increment of PRODUTOS or SUB_PRODUTO, or the
// components' own routine) asks the rule which rows it moves; only the rule's own room and the registration screens,
// which store the stock the user typed, write it otherwise.
namespace pellurix {
namespace {

const QString kRaiz = QStringLiteral(PELLURIX_FONTES) + QLatin1Char('/');

QString lerFonte(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool moveEstoque(const QString& fonte)
{
    static const QRegularExpression escrita(
        QStringLiteral("(update\\s+(produtos|sub_produto)\\s+set\\s+%\\d\\s*=\\s*coalesce)|"
                       "\\bAtualiza_Estoque_SubProduto\\s*\\(|"
                       "AlteraRegistro\\(\\s*QStringLiteral\\(\"(PRODUTOS|SUB_PRODUTO)\"\\)[^;]*?coalesce"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return escrita.match(fonte).hasMatch();
}

bool pelaRegra(const QString& fonte)
{
    static const QRegularExpression regra(
        QStringLiteral("\\b(Linhas_Estoque_Movidas|Move_Estoque_Documento|Aplica_Linha_Estoque)\\s*\\("));
    return regra.match(fonte).hasMatch();
}

TEST(PortaEstoque, QuemMoveEstoquePerguntaARegra)
{
    QStringList lidas;
    QStringList semRegra;
    for (const QString& caminho : teste::fontesDoPrograma()) {
        const QString relativo = caminho.mid(kRaiz.size());
        if (!relativo.endsWith(QLatin1String(".cpp")) || relativo.startsWith(QLatin1String("shared/estoque/"))
            || relativo.startsWith(QLatin1String("registry/")))
            continue;
        const QString fonte = lerFonte(caminho);
        if (!moveEstoque(fonte))
            continue;
        lidas << relativo;
        if (!pelaRegra(fonte))
            semRegra << relativo;
    }
    // The writers known today are found: a scan that finds nothing proves nothing.
    for (const char* conhecida : { "sales/orders/gravacao/DetalhesPedido.cpp", "purchases/EstoqueCompra.cpp",
             "sales/orders/salvos/EstornoEstoque.cpp" })
        EXPECT_TRUE(lidas.contains(QString::fromLatin1(conhecida))) << conhecida;
    EXPECT_TRUE(semRegra.isEmpty()) << "moves stock past the rule:\n" << semRegra.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace pellurix
