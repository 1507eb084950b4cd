/*
 * Turns the rows of the label screen into a workbook with up to three products side by side.
 * Exporta_Etiquetas_Excel drives it: the codes are gathered, one select reads the products, each
 * product fills the fields of its group (1 to 3) in a row map, and the maps are laid out under the
 * fixed headings and written to disk. The keys "group_FIELD" tie the steps together: preenche
 * builds them and Colunas_Exportacao_Etiquetas looks them up. An empty path means that no file was
 * written.
 */
#include "registry/products/ExportacaoEtiquetas.h"

#include "registry/products/ProdutoEtiqueta.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/impressao/PlanilhaXls.h"
#include "shared/impressao/SaidaTexto.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AbreArquivo.h"

#include <QDir>
#include <QSqlQuery>

namespace pellurix {

namespace {

// Sizes of the export list's fields: a longer value is cut.
const QMap<QString, int>& tamanhos()
{
    // A field missing from this table has size 0, so preenche would cut its value to nothing: a
    // new field needs an entry here as well as its three headings.
    static const QMap<QString, int> t = { { QStringLiteral("CODIGO"), 15 }, { QStringLiteral("CODIGO_BARRA"), 14 },
        { QStringLiteral("NOME"), 60 }, { QStringLiteral("NOME1"), 60 }, { QStringLiteral("NOME2"), 60 },
        { QStringLiteral("TAMANHO"), 5 }, { QStringLiteral("MEDIDA"), 4 }, { QStringLiteral("PCO_VENDA"), 10 },
        { QStringLiteral("ENDERECO"), 15 }, { QStringLiteral("COD_FABR"), 16 }, { QStringLiteral("PESQUISA1"), 15 },
        { QStringLiteral("PESQUISA2"), 15 } };
    return t;
}

void preenche(LinhaExportacao& linha, int grupo, const QString& campo, const QString& valor)
{
    linha.insert(QString::number(grupo) + QLatin1Char('_') + campo, valor.left(tamanhos().value(campo)));
}

} // namespace

QStringList Produtos_A_Consultar(const QList<LinhaEtiqueta>& linhas)
{
    QStringList codigos;
    for (const LinhaEtiqueta& l : linhas) {
        for (const QString& c : l.codigo) {
            if (!c.trimmed().isEmpty())
                codigos << c.trimmed();
        }
    }
    return codigos;
}

// With four products found, row 0 holds three of them, rows 1 and 2 are empty, row 3 holds the
// fourth in group 1, and two empty rows close the list. A product with no size row or no price in
// group 1 is dropped by the inner joins.
QList<LinhaExportacao> Preencher_Dados_Exportacao(const QStringList& codigos)
{
    QList<LinhaExportacao> linhas;
    // Without codes the condition would read "in ()", which is not valid SQL.
    if (codigos.isEmpty())
        return linhas;
    QStringList marcas;
    QVariantList valores;
    for (const QString& c : codigos) {
        // One mark for each bound value, in step; repeating a code in the list does not repeat its
        // product in the result.
        marcas << QStringLiteral("?");
        valores << c;
    }
    // The price to the cent, written as the label programs read it ("R$12,50").
    QSqlQuery q = Executa_Select(
        QStringLiteral("select p.codigo, p.codigo_barra, p.nome, t.tamanho, p.medida, v.preco_venda, p.endereco, "
                       "p.codigo_fabricante, p.pesquisa1, p.pesquisa2 from produtos p join tamanhos t on "
                       "p.cod_tamanho = t.codigo join pco_prod v on v.codigo_produto = p.codigo where "
                       "v.GRUPO_DE_PRECO = 1 and p.codigo in (")
            + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
        valores);
    int grupo = 0;
    while (q.next()) {
        const CamposDaConsulta c(q);
        if (grupo == 0)
            linhas << LinhaExportacao();
        ++grupo;
        LinhaExportacao& l = linhas.last();
        // The leading blank counts towards the size: MEDIDA, with size 4, keeps three characters
        // of the value. An empty value becomes one blank, so its cell is still written.
        const auto comBranco = [&](const char* campo, const QString& valor) {
            preenche(l, grupo, QString::fromLatin1(campo), QLatin1Char(' ') + valor);
        };
        const QString nome = c.texto(2);
        comBranco("CODIGO", c.texto(0));
        comBranco("CODIGO_BARRA", c.texto(1));
        comBranco("NOME", nome);
        comBranco("NOME1", DivideNomeProduto(nome, 1));
        comBranco("NOME2", DivideNomeProduto(nome, 2));
        comBranco("TAMANHO", c.texto(3));
        comBranco("MEDIDA", c.texto(4));
        // The price takes no leading blank; "R$" uses two of its ten characters and leaves eight
        // for the figure.
        preenche(l, grupo, QStringLiteral("PCO_VENDA"), QStringLiteral("R$") + Preco_Etiqueta_Sem_Milhar(c.decimal(5)));
        comBranco("ENDERECO", c.texto(6));
        comBranco("COD_FABR", c.texto(7));
        comBranco("PESQUISA1", c.texto(8));
        comBranco("PESQUISA2", c.texto(9));
        // The third product closes the row. Setting the group back to 0 makes the next product
        // open a row of its own after the two empty ones.
        if (grupo == 3) {
            linhas << LinhaExportacao() << LinhaExportacao();
            grupo = 0;
        }
    }
    linhas << LinhaExportacao() << LinhaExportacao();
    return linhas;
}

const QStringList& Colunas_Exportacao_Etiquetas()
{
    // The order is not regular: 1_NOME1 stands among the columns of group 2 and 1_NOME2 among
    // those of group 3. A name that differs from the key built by preenche would leave its column
    // empty.
    static const QStringList colunas = QStringLiteral(
        "1_CODIGO 1_CODIGO_BARRA 1_NOME 1_TAMANHO 1_MEDIDA 1_PCO_VENDA 1_ENDERECO 1_COD_FABR 1_PESQUISA1 1_PESQUISA2 "
        "2_CODIGO 2_CODIGO_BARRA 2_NOME 2_NOME1 2_NOME2 1_NOME1 2_TAMANHO 2_MEDIDA 2_PCO_VENDA 2_ENDERECO 2_COD_FABR "
        "2_PESQUISA1 2_PESQUISA2 3_CODIGO 3_CODIGO_BARRA 3_NOME 1_NOME2 3_NOME1 3_NOME2 3_TAMANHO 3_MEDIDA "
        "3_PCO_VENDA 3_ENDERECO 3_COD_FABR 3_PESQUISA1 3_PESQUISA2")
                                          .split(QLatin1Char(' '));
    return colunas;
}

QByteArray Planilha_Exportacao_Etiquetas(const QList<LinhaExportacao>& linhas)
{
    Planilha p;
    const QStringList& colunas = Colunas_Exportacao_Etiquetas();
    for (int c = 0; c < colunas.size(); ++c)
        p.celulas << CelulaPlanilha { 0, c, colunas[c] };
    for (int r = 0; r < linhas.size(); ++r) {
        for (int c = 0; c < colunas.size(); ++c) {
            // A key absent from the map gives an empty text and no cell. Empty rows still take up
            // their place, since the sheet row comes from the index, one below the headings.
            const QString valor = linhas[r].value(colunas[c]);
            if (!valor.isEmpty())
                p.celulas << CelulaPlanilha { r + 1, c, valor };
        }
    }
    return Gera_Planilha_Xls(p);
}

QString Exporta_Dados_Etiquetas(const QList<LinhaExportacao>& linhas)
{
    if (linhas.isEmpty())
        return {};
    const QString pasta = QDir(sessao().sPastaSistema).filePath(QStringLiteral("Etiquetas"));
    QDir().mkpath(pasta);
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("Etiqueta.xls"));
    // After the message the empty path tells Exporta_Etiquetas_Excel not to offer to open the
    // file.
    if (!Grava_Arquivo_Impressao(Planilha_Exportacao_Etiquetas(linhas), arquivo).ok) {
        ExibeMsg(QStringLiteral("Não foi possível gerar o arquivo: ") + arquivo + QStringLiteral(" verifique se ele está aberto."),
            QStringLiteral("EXPORTAR ETIQUETAS PARA EXCEL"), MsgInformacao);
        return {};
    }
    return arquivo;
}

QString Exporta_Etiquetas_Excel(const QList<LinhaEtiqueta>& linhas)
{
    const QStringList codigos = Produtos_A_Consultar(linhas);
    if (codigos.isEmpty()) {
        ExibeMsg(QStringLiteral("Nenhuma informação foi exportada. Primeiro selecione os produtos a serem exportados."),
            QStringLiteral("EXPORTAÇÃO DE DADOS"), MsgInformacao);
        return {};
    }
    const QString arquivo = Exporta_Dados_Etiquetas(Preencher_Dados_Exportacao(codigos));
    if (!arquivo.isEmpty())
        Pergunta_Abrir_Arquivo(arquivo);
    return arquivo;
}

QString DivideNomeProduto(const QString& nome, int parte)
{
    QStringList palavras;
    QString atual;
    bool entreAspas = false;
    for (const QChar ch : nome) {
        // The quote marks stay in the word. A quote that is never closed makes the rest of the
        // name one word, blanks and commas included.
        if (ch == QLatin1Char('"'))
            entreAspas = !entreAspas;
        if (!entreAspas && (ch == QLatin1Char(' ') || ch == QLatin1Char(','))) {
            if (!atual.isEmpty())
                palavras << atual;
            atual.clear();
            continue;
        }
        atual += ch;
    }
    if (!atual.isEmpty())
        palavras << atual;
    QStringList partes[2];
    int total = 0;
    bool passou = false;
    for (const QString& p : palavras) {
        // Each word counts its length plus one for the blank. In "PARAFUSO SEXTAVADO ACO INOX
        // POLIDO GRANDE" the total is 35 after POLIDO, which stays in part 1, and 42 at GRANDE,
        // which opens part 2. Once passed, all later words go to part 2. A first word of 35
        // characters or more leaves part 1 empty.
        total += p.size() + 1;
        if (total > 35)
            passou = true;
        partes[passou ? 1 : 0] << p;
    }
    return partes[parte == 2 ? 1 : 0].join(QLatin1Char(' ')).trimmed();
}

} // namespace pellurix
