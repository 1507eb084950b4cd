/*
 * Checks that Passo_Busca turns a search rule, the typed text and the chosen field into the right
 * next step, and that Confere_Localizacao accepts or rejects a single row value for an attempt.
 * Both are called directly with strings, so no database is opened here. Each table row is run
 * through the function, and the step is flattened into one string that is compared with the
 * expected text.
 */
#include "shared/consultas/BuscaConsulta.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

// What a change of the search text does, rule by rule: the attempts of a move (column, comparison,
// value), or the statement asked of the database with its bound values.
ParametrosBusca regra(RegraBusca r, const char* codigo = "", const char* nome = "", const char* taxa = "")
{
    // sqlBase, sufixo, ordem and buscaVazio keep the defaults of ParametrosBusca; a test sets them
    // on the returned object where its rule needs them.
    ParametrosBusca p;
    p.regra = r;
    p.colunaCodigo = QString::fromLatin1(codigo);
    p.colunaNome = QString::fromLatin1(nome);
    p.colunaTaxa = QString::fromLatin1(taxa);
    return p;
}

TEST(BuscaConsulta, RegrasDosMembros)
{
    ParametrosBusca a = regra(RegraBusca::CodigoOuNome, "CODIGO", "NOME");
    // The copy is taken before the flag is set, so the same empty text gives Nada with the first
    // object and a Localizar with an empty value with the second.
    ParametrosBusca aVazio = a;
    aVazio.buscaVazio = true;
    ParametrosBusca b = regra(RegraBusca::NomeDepoisCodigo, "CODIGO", "NOME");
    ParametrosBusca d = regra(RegraBusca::CampoEscolhidoNoBanco);
    // The base already ends in a where clause and a space, so the rule can append its condition
    // with AND.
    d.sqlBase = QStringLiteral("select T.* from TRANSP T where T.CODIGO is not null ");
    ParametrosBusca e = regra(RegraBusca::PalavrasNoBanco, "", "CONTAS.NOME");
    e.sqlBase = QStringLiteral("select * from CONTAS where CONTA <> 0 ");
    // The suffix lands after the parenthesis that closes the "or" group, so the restriction holds
    // for whichever word matched.
    e.sufixo = QStringLiteral(" AND TIPO = 'S' ");
    e.ordem = QStringLiteral(" Order By NOME ");
    ParametrosBusca f = regra(RegraBusca::ContemNaLista, "", "NOME_MUNICIPIO");
    ParametrosBusca g = regra(RegraBusca::CodigoDepoisTaxa, "CODIGO", "", "IMPOSTO");
    ParametrosBusca h = regra(RegraBusca::PrefixoNumero, "NUMERO_CONTA");
    ParametrosBusca servico = regra(RegraBusca::CodigoOuDescricaoNoBanco, "SE.CODIGO", "SE.DESCRICAO");
    servico.sqlBase = QStringLiteral("select * from SERVICOS SE where 1 = 1 ");
    servico.ordem = QStringLiteral(" Order By DESCRICAO");

    struct Caso {
        const char* nome;
        // Points at the local objects above, which must outlive the table.
        const ParametrosBusca* regra;
        const char* texto;
        const char* campo;
        PassoBusca::Tipo tipo;
        // The middle part of an attempt is the integer value of Comparacao, so reordering that
        // enum changes these expectations.
        const char* esperado; // attempts "COLUNA:comparação:valor" joined by ";", or the statement
        // Compared for Consultar steps alone; the other rows leave it empty.
        QVariantList valores;
    };
    // In rule D the space between words becomes % and a typed % is escaped: "JOSE SIL%" is bound
    // as %JOSE%SIL\%%. In rule E the comma makes two values joined by "or". In rule F the trailing
    // blank counts, so "SAO " reaches four characters while "SAO" does not. In the service rule
    // the underscore is escaped too, so that LIKE takes it literally.
    const Caso casos[] = {
        { "A: número é código", &a, "12", "", PassoBusca::Localizar, "CODIGO:0:12", {} },
        { "A: texto é nome", &a, "12A", "", PassoBusca::Localizar, "NOME:2:12A", {} },
        { "A: vazio não busca", &a, "", "", PassoBusca::Nada, "", {} },
        { "A vazio também: primeiro nome", &aVazio, "", "", PassoBusca::Localizar, "NOME:2:", {} },
        { "B: nome, depois código igual", &b, "001", "", PassoBusca::Localizar, "NOME:2:001;CODIGO:1:001", {} },
        { "D: palavras em ordem, % literal", &d, "JOSE SIL%", "NOME", PassoBusca::Consultar,
            "select T.* from TRANSP T where T.CODIGO is not null  AND NOME LIKE ? ESCAPE '\\'  Order By NOME",
            { QStringLiteral("%JOSE%SIL\\%%") } },
        { "D: vazio não busca", &d, "", "NOME", PassoBusca::Nada, "", {} },
        { "E: qualquer palavra, com o tipo", &e, "VENDA,CAIXA", "", PassoBusca::Consultar,
            "select * from CONTAS where CONTA <> 0 and (CONTAS.NOME LIKE ? ESCAPE '\\' or CONTAS.NOME LIKE ? ESCAPE "
            "'\\' )   AND TIPO = 'S'  Order By NOME ",
            { QStringLiteral("%VENDA%"), QStringLiteral("%CAIXA%") } },
        { "F: três letras não filtram", &f, "SAO", "", PassoBusca::Nada, "", {} },
        { "F: quatro filtram", &f, "SAO ", "", PassoBusca::Filtrar, "NOME_MUNICIPIO:SAO ", {} },
        { "G: código, depois taxa", &g, "17", "", PassoBusca::Localizar, "CODIGO:2:17;IMPOSTO:3:17", {} },
        { "H: número da conta", &h, "12", "", PassoBusca::Localizar, "NUMERO_CONTA:2:12", {} },
        { "serviço: número é código", &servico, "15", "", PassoBusca::Consultar,
            "select * from SERVICOS SE where 1 = 1  and SE.CODIGO = ?  Order By DESCRICAO", { qint64(15) } },
        { "serviço: texto no nome", &servico, "MANUT_1", "", PassoBusca::Consultar,
            "select * from SERVICOS SE where 1 = 1  and SE.DESCRICAO LIKE ? ESCAPE '\\'  Order By DESCRICAO",
            { QStringLiteral("%MANUT\\_1%") } },
    };
    for (const Caso& c : casos) {
        const PassoBusca passo = Passo_Busca(*c.regra, QString::fromUtf8(c.texto), QString::fromUtf8(c.campo));
        EXPECT_EQ(passo.tipo, c.tipo) << c.nome;
        // Stays empty for Nada, which is why those rows expect an empty string.
        QString obtido;
        if (passo.tipo == PassoBusca::Localizar) {
            QStringList partes;
            // The attempts are joined in list order, so the comparison also fixes which column is
            // tried first.
            for (const Localizacao& l : passo.tentativas)
                partes << l.coluna + QLatin1Char(':') + QString::number(int(l.comparacao)) + QLatin1Char(':') + l.valor;
            obtido = partes.join(QLatin1Char(';'));
        } else if (passo.tipo == PassoBusca::Consultar) {
            obtido = passo.sql;
            EXPECT_EQ(passo.valores, c.valores) << c.nome;
        } else if (passo.tipo == PassoBusca::Filtrar) {
            obtido = passo.coluna + QLatin1Char(':') + passo.valor;
        }
        // Converting to std::string makes both sides UTF-8 and lets a failure print readable text.
        EXPECT_EQ(obtido.toStdString(), std::string(c.esperado)) << c.nome;
    }
}

// Each comparison is tried on one row value against one search value. Integers ignore leading
// zeros, so "12" meets "012", while text equality keeps them apart: "001" does not meet "1".
// Numeric equality reads a decimal comma, so "7,5" meets "7,50".
TEST(BuscaConsulta, ComparacoesDeUmaLinha)
{
    struct Caso {
        Comparacao comparacao;
        const char* linha;
        const char* valor;
        bool confere;
    };
    const Caso casos[] = {
        { Comparacao::InteiroIgual, "12", "012", true },
        { Comparacao::InteiroIgual, "12", "999", false },
        { Comparacao::TextoIgual, "001", "001", true },
        { Comparacao::TextoIgual, "001", "1", false },
        { Comparacao::Comeca, "ITAU", "ITA", true },
        { Comparacao::Comeca, "itau", "ITA", false }, // exact case
        { Comparacao::NumeroIgual, "17", "17,00", true },
        { Comparacao::NumeroIgual, "7,5", "7,50", true },
    };
    // The column of the attempt is left empty because the row's value is handed over directly.
    for (const Caso& c : casos)
        EXPECT_EQ(Confere_Localizacao({ {}, c.comparacao, QString::fromUtf8(c.valor) }, QString::fromUtf8(c.linha)),
            c.confere)
            << c.linha << " / " << c.valor;
}

} // namespace
} // namespace pellurix
