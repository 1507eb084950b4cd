/*
 * Composes a service order as a text report for half or full pages and checks it by line and
 * column, then by the bytes meant for the printer. Data runs from the database through
 * Carrega_Impressao_OS and Le_Config_OS_Texto into Compoe_OS_Texto, and from there into Gera_EscP.
 * A helper turns each page into a list of lines, where index n is printed line n + 1. Tests write
 * their settings and item lines first and compose afterwards, because each composition reads the
 * database again. One test follows the preview, dialog and queue paths of Imprime_OS_Texto, and
 * the last compares against a stored reference.
 */
#include "services/ImpressaoTextoOS.h"

#include "services/DadosImpressaoOS.h"
#include "shared/impressao/EscP.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/impressao/SaidaTexto.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/DocumentoVenda.h"
#include "testsupport/AmbienteTeste.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace pellurix {
namespace {

// A page as text: each line's pieces in column order; a piece after the first is marked "[c<column>]".
QStringList txtPagina(const RelatorioTexto& r, int pagina)
{
    // Pages are counted from 1. The list is a copy because it gets sorted while the report is
    // const.
    QList<PecaTexto> pecas = r.paginas().at(pagina - 1);
    // The sort is stable, so pieces sharing a line and column stay in the order in which they were
    // written.
    std::stable_sort(pecas.begin(), pecas.end(), [](const PecaTexto& a, const PecaTexto& b) {
        return a.linha != b.linha ? a.linha < b.linha : a.coluna < b.coluna;
    });
    QStringList linhas;
    for (const PecaTexto& p : pecas) {
        while (linhas.size() < p.linha)
            linhas.append(QString());
        QString& l = linhas[p.linha - 1];
        // The mark depends on the column and not on the order: a line that starts at column 5
        // begins with "[c5]".
        l += p.coluna == 1 ? p.texto : QStringLiteral("[c%1]").arg(p.coluna) + p.texto;
    }
    return linhas;
}

class TxtUmaImpressora : public FonteImpressoras {
public:
    QStringList nomes() const override { return { QStringLiteral("Matricial") }; }
    QString padrao() const override { return QStringLiteral("Matricial"); }
};

// Records which output was asked for, with the title for a preview. aceitar is the answer of the
// print dialog, and false plays a user who cancels.
struct SaidaTxtGravada : SaidaRelatorioTexto {
    QStringList& chamadas;
    bool aceitar;
    SaidaTxtGravada(QStringList& c, bool a)
        : chamadas(c)
        , aceitar(a)
    {
    }
    bool visualizar(RelatorioTexto& r) override
    {
        chamadas << QStringLiteral("visualizar:") + r.titulo;
        return true;
    }
    bool imprimir(RelatorioTexto&) override
    {
        chamadas << QStringLiteral("dialogo");
        return aceitar;
    }
};

// Order 9501 (OS01-57): client, seller 12, the discount and payments the test gives; lines added per test.
class ImpressaoTextoOS : public BancoTeste {
protected:
    // Total 60 and labour 50 are stored in VEN_BASIC, so the item lines a test adds change the
    // pages but not the totals in the footer.
    void SetUp() override
    {
        BancoTeste::SetUp();
        reiniciarImpressaoCorrente();
        executarSql({
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR) VALUES (4, 'RUI', 1, 'N', 'S')",
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR) VALUES (12, 'ANA', 1, 'N', 'S')",
            "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA, ABREVIATURA) VALUES (951, 'DINHEIRO', "
            "'DINHEIRO', 'DIN')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, CODIGO_CLIENTE, "
            "CODIGO_VENDEDOR, DATA_EMISSAO, HORA, DESCONTO_VALOR, DESCONTO_PERCENT, MAO_OBRA, VR_TOTAL_LIQUIDO) "
            "VALUES (9501, 'OS', 'OS01-57', 1, 1, 1, 12, '2026-03-05', '14:30:00', 0, 0, 50, 60)",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, NOME_FANTASIA, ENDERECO, NUMERO_ENDE, COMPLE_ENDE, BAIRRO, "
            "CIDADE, ESTADO, CEP, CGC_CPF, FONE1, OBSERV1, OBSERV2, SOLICITOU_SERVICO, PESQUISA1) VALUES (9501, "
            "'JOSE DA SILVA', 'ZE', 'QD 1', '2', 'CASA 3', 'ASA SUL', 'BRASILIA', 'DF', '70000-000', "
            "'123.456.789-09', '61 3333-4444', 'NOTEBOOK', 'NAO LIGA', 'MARIA', 'ZE NOTE')",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (9501, 1, 951, "
            "'2026-03-05', 60)",
        });
        config("OS-NomeRepresentativo", "O.S.");
        config("OS-EspacamentoOS", "1");
        // Longer than the footer's label on purpose: the half page must cut it to the 10
        // characters "Mao de Obr".
        config("OS-Titulo_MaoObra", "Mao de Obra longa");
        config("OS-Titulo_Obs1", "Equipamento");
        config("OS-Titulo_Obs2", "Defeito");
    }
    // Output and queue command are process-wide, so both are reset before the next test.
    void TearDown() override
    {
        definirSaidaRelatorioTexto(nullptr);
        definirComandoFilaImpressao({});
        BancoTeste::TearDown();
    }

    // Replaces a setting, so a test can change the same key several times. The key is stored in
    // capitals whatever the caller writes. Both texts go between quotes as they are and must not
    // contain a single quote.
    void config(const std::string& chave, const std::string& valor)
    {
        const std::string apaga = "DELETE FROM CONFIG WHERE SECAO_CAMPO = UPPER('" + chave + "')";
        const std::string insere = "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) SELECT "
                                   "MAX(CHAVE_CONFIG) + 1, UPPER('"
            + chave + "'), '" + valor + "', 1 FROM CONFIG";
        executarSql({ apaga.c_str(), insere.c_str() });
    }

    // n service lines "SERVICO i" of technician 4 (the first one a part of the seller), numbered from `de`.
    void servicos(int n, int de = 1)
    {
        // i serves as ORDEM, ORDEM_ITEM and the number in the description, so a printed line can
        // be traced to its row. A second call needs a `de` beyond the last number used.
        for (int i = de; i < de + n; ++i) {
            const std::string s = std::to_string(i);
            const std::string sql = "INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM, ORDEM_ITEM, TIPO_ITEM, "
                                    "CODIGO_PRODUTO, CODIGO_SERVICO, DESCRICAO, QTDE, VALOR_UNITARIO, TECNICO) "
                                    "VALUES (9501, "
                + s + ", " + s + ", 'S', '000000001.98', 1, 'SERVICO " + s + "', 1, 1234.5, 4)";
            executarSql({ sql.c_str() });
        }
    }

    // Order and settings are loaded anew on each call, so changes made between two calls show up
    // in the second.
    RelatorioTexto compor(bool meia, const QString& tipo = QStringLiteral("OS"))
    {
        const std::optional<DadosImpressaoOS> d = Carrega_Impressao_OS(9501);
        EXPECT_TRUE(d);
        return Compoe_OS_Texto(*d, Le_Config_OS_Texto(), meia, tipo);
    }

    static TIDDocVenda documento()
    {
        TIDDocVenda d;
        d.TIPO_DOC = QStringLiteral("OS");
        d.NR_PED_ORC_OS = QStringLiteral("OS01-57");
        d.CHAVE_TABELA = QStringLiteral("9501");
        return d;
    }
};

// These are plain text functions, so the test does without the database fixture.
TEST(ImpressaoTextoOSColunas, FormatosDasColunasERodape)
{
    const Decimal zero;
    const Decimal valor = Decimal::fromString(u"1234.5");
    // Zero is printed as a row of "_" as wide as the column.
    EXPECT_EQ(Formata_Valor_Rodape(false, 18, zero), QString(18, QLatin1Char('_')));
    EXPECT_EQ(Formata_Valor_Rodape(true, 10, zero), QString(10, QLatin1Char('_'))) << "zero wins over Continua";
    // The text is ten blanks plus eight letters, 18 characters even though the width asked for is
    // 10.
    EXPECT_EQ(Formata_Valor_Rodape(true, 10, valor), QString(10, QLatin1Char(' ')) + QStringLiteral("Continua"));
    EXPECT_EQ(Formata_Valor_Rodape(false, 10, valor), QStringLiteral("  1.234,50"));
    // Codes are centred in 13 characters: 12 take one blank on the right, a single one gets 6 on
    // each side, and 15 lose the first two.
    EXPECT_EQ(Formata_Codigo_Texto(QStringLiteral("000000001.98")), QStringLiteral("000000001.98 "));
    EXPECT_EQ(Formata_Codigo_Texto(QStringLiteral("3")), QStringLiteral("      3      "));
    EXPECT_EQ(Formata_Codigo_Texto(QStringLiteral("ABCDEFGHIJKLMNO")), QStringLiteral("CDEFGHIJKLMNO"));
    EXPECT_EQ(Formata_Qtde_Texto(Decimal::fromString(u"2.5"), QStringLiteral(",0.00")), QStringLiteral("    2,50"));
    EXPECT_EQ(Formata_Qtde_Texto(Decimal::fromString(u"2.5"), {}), QStringLiteral("    0,00"));
    // 123.456.789,50 has 14 characters, so the first four are dropped to fit 10.
    EXPECT_EQ(Formata_Valor_Coluna(Decimal::fromString(u"123456789.5"), 10), QStringLiteral("456.789,50"))
        << "a longer text keeps its last characters";
    // Wrapping of the full page's terms at 58.
    EXPECT_EQ(Quebra_Linhas_Termo(QStringLiteral("GARANTIA DE 90 DIAS "), 58),
        QStringList { QStringLiteral("GARANTIA DE 90 DIAS ") });
    // 50 letters, a blank and 12 more make 63, so the first break falls at the blank, which is
    // dropped. A word longer than 58 is split by force: 70 letters become 58 and 12.
    const QString longo
        = QString(50, QLatin1Char('A')) + QStringLiteral(" BBBBBBBBBBBB CC ") + QString(70, QLatin1Char('D'));
    EXPECT_EQ(Quebra_Linhas_Termo(longo, 58),
        (QStringList { QString(50, QLatin1Char('A')), QStringLiteral("BBBBBBBBBBBB CC"), QString(58, QLatin1Char('D')),
            QString(12, QLatin1Char('D')) }));
}

TEST_F(ImpressaoTextoOS, MeiaPaginaDividida_TresPaginasComContinua)
{
    for (const char* chave :
        { "OS-NOMEEMPRESAOSTXT", "OS-NOMEEMPRESA2OSTXT", "OS-NOMEEMPRESA3OSTXT", "OS-ENDERECOOSTXT" })
        config(chave, "LINHA DA EMPRESA");
    config("OS-TERMO5OSTXT", "TERMO CINCO");
    config("OS-TERMO6OSTXT", "   ");
    // 19 item lines fit without company lines or these terms. Four company lines and TERMO5 take
    // five of them, 19 - 5 = 14; the blank TERMO6 takes none.
    EXPECT_EQ(Linhas_Itens_Pagina_OS(Le_Config_OS_Texto(), true), 14);
    servicos(30);
    const RelatorioTexto r = compor(true);
    ASSERT_EQ(r.paginas().size(), 3);
    EXPECT_EQ(r.configuracao().linhasPorPagina, 44);
    EXPECT_EQ(r.configuracao().linhasPorPolegada, 8);
    // 30 items at 14 a page give 14 + 14 + 2, hence three pages.
    for (int p = 1; p <= 3; ++p) {
        const QStringList l = txtPagina(r, p);
        EXPECT_TRUE(l.at(1).contains(QStringLiteral("O.S. Nr: OS01-57 PAG:0%1/03 - 05/03/26 - 14:30 Hs").arg(p)))
            << l.at(1).toStdString();
        // Header 7 lines, client 7, column header: items start on line 16 and take 14 lines.
        EXPECT_TRUE(l.at(14).startsWith(QStringLiteral("T/V|  Qtde  |"))) << l.at(14).toStdString();
        const QString pecas = l.at(30);
        EXPECT_TRUE(pecas.contains(QStringLiteral("|Pecas ....:"))) << pecas.toStdString();
        // Before the last page the amount gives way to "Continua", so a reader does not take an
        // unfinished page for the total.
        if (p < 3) {
            EXPECT_TRUE(pecas.endsWith(QStringLiteral("[c120]          Continua"))) << pecas.toStdString();
        }
        EXPECT_TRUE(l.at(34).endsWith(QStringLiteral("[c120]") + QString(18, QLatin1Char('_'))))
            << "zero discount on every page: " << l.at(34).toStdString();
    }
    const QStringList primeira = txtPagina(r, 1);
    EXPECT_EQ(primeira.at(15),
        QStringLiteral("004|       1|      1      |") + Alinha_Esquerda(QStringLiteral("SERVICO 1"), 86)
            + QStringLiteral("|  1.234,50|    1.234,50"));
    // Columns of 3, 8, 13, 86, 10 and 12 characters are 132, and the 5 bars between them make 137.
    EXPECT_EQ(primeira.at(15).size(), 137);
    const QStringList ultima = txtPagina(r, 3);
    // The first two pages took 28 items, so the last one starts with number 29.
    EXPECT_TRUE(ultima.at(15).contains(QStringLiteral("SERVICO 29")));
    EXPECT_TRUE(ultima.at(16).contains(QStringLiteral("SERVICO 30")));
    // Pecas = to pay + discount - labour: 60 - 50.
    EXPECT_TRUE(ultima.at(30).endsWith(QStringLiteral("[c120]") + Alinha_Direita(QStringLiteral("10,00"), 18)));
    EXPECT_TRUE(
        ultima.at(32).endsWith(QStringLiteral("|Mao de Obr:[c120]") + Alinha_Direita(QStringLiteral("50,00"), 18)))
        << ultima.at(32).toStdString();
    EXPECT_TRUE(ultima.at(33).startsWith(QStringLiteral("TERMO CINCO"))) << ultima.at(33).toStdString();
    EXPECT_TRUE(ultima.at(36).startsWith(QStringLiteral("DIN: 60,00 05/03/26         ")))
        << ultima.at(36).toStdString();
    EXPECT_TRUE(
        ultima.at(36).endsWith(QStringLiteral("[c109]A Pagar ..:") + Alinha_Direita(QStringLiteral("60,00"), 18)));
}

TEST_F(ImpressaoTextoOS, AreaDeItens_CheiaSemEnchimentoEEnchimentoComSeparadores)
{
    // 19 item lines at 8 lpi without company lines or terms 5 and 6.
    servicos(19);
    RelatorioTexto r = compor(true);
    ASSERT_EQ(r.paginas().size(), 1);
    QStringList l = txtPagina(r, 1);
    // Header 3 lines, client 7, column header 1: items on lines 12..30, then the first term line.
    EXPECT_TRUE(l.at(29).contains(QStringLiteral("SERVICO 19")));
    // The term is empty, yet its bar is printed: 107 + 1 + 29 = 137. Coming right after item 19,
    // it shows that a full area gets no filler lines.
    EXPECT_EQ(l.at(30), QString(107, QLatin1Char(' ')) + QLatin1Char('|') + QString(29, QLatin1Char(' ')));

    // Three lines left with both separators: bars with blanks, bars with "-", bars with "_".
    executarSql({ "DELETE FROM VEN_SERV WHERE ORDEM > 16" });
    config("OS-ImprimirSepadorColunas", "S");
    config("OS-ImprimirSepadorLinhas", "S");
    // Builds a filler line by closing each column with a bar: 131 characters and 6 bars give the
    // same 137 as an item line. The last column is 11 wide here because its bar takes the twelfth
    // place.
    const auto colunas = [](QChar c) {
        QString s;
        for (int n : { 3, 8, 13, 86, 10, 11 })
            s += QString(n, c) + QLatin1Char('|');
        return s;
    };
    l = txtPagina(compor(true), 1);
    EXPECT_EQ(l.at(27), colunas(QLatin1Char(' ')));
    EXPECT_EQ(l.at(28), colunas(QLatin1Char('-')));
    EXPECT_EQ(l.at(29), colunas(QLatin1Char('_')));
    // Lines only: 137 "-" and the closing 137 "_".
    config("OS-ImprimirSepadorColunas", "N");
    l = txtPagina(compor(true), 1);
    // Without column bars the order of the fillers stays the same: blank, "-" and, as the closing
    // line of the area, "_".
    EXPECT_EQ(l.at(27), QString(137, QLatin1Char(' ')));
    EXPECT_EQ(l.at(28), QString(137, QLatin1Char('-')));
    EXPECT_EQ(l.at(29), QString(137, QLatin1Char('_')));
}

TEST_F(ImpressaoTextoOS, PaginaInteira_TermoCurtoVendedorETitulos)
{
    config("OS-TERMO1OSTXT", "GARANTIA DE 90 DIAS.");
    config("OS-EspacamentoOS", "0");
    // A part line carries the seller, and so does the generic product.
    executarSql({ "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, ORDEM_ITEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, "
                  "VALOR_TOTAL) VALUES (9501, 1, 1, '000000002.75', 2, 2.5, 5)",
        "INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM, ORDEM_ITEM, TIPO_ITEM, CODIGO_PRODUTO, CODIGO_SERVICO, "
        "DESCRICAO, QTDE, VALOR_UNITARIO, TECNICO) VALUES (9501, 1, 2, 'S', '000000001.98', 2, 'PRODUTO GENERICO', "
        "1, 10, 4)" });
    const RelatorioTexto r = compor(false);
    // The full page has 65 lines, against 44 on the half page.
    EXPECT_EQ(r.configuracao().linhasPorPagina, 65);
    const QStringList l = txtPagina(r, 1);
    ASSERT_EQ(r.paginas().size(), 1);
    EXPECT_EQ(l.at(0),
        Centraliza_Espacos(QStringLiteral("S E M   E F E I T O   F I S C A L   (N A O   V A L E   C O M O   "
                                          "R E C I B O)"),
            80)
            + QLatin1Char('_'));
    // Header 3, client 10, columns: items on 15 and 16.
    EXPECT_TRUE(l.at(14).startsWith(QStringLiteral("012|       2|000000002.75 |CANETA"))) << l.at(14).toStdString();
    // The row was stored with TECNICO 4, but the generic product counts as a part and shows seller
    // 12.
    EXPECT_TRUE(l.at(15).startsWith(QStringLiteral("012|       1|      2      |PRODUTO GENERICO")));
    // 30 item lines: 28 left, 14 pairs of an empty line and 80 "-".
    EXPECT_EQ(l.at(16), QString());
    EXPECT_EQ(l.at(17), QString(80, QLatin1Char('-')));
    EXPECT_EQ(l.at(43), QString(80, QLatin1Char('-')));
    EXPECT_EQ(l.at(44), Alinha_Esquerda(QStringLiteral("GARANTIA DE 90 DIAS."), 58) + QLatin1Char('|'));
    // The short term needs one line; terms 2 to 8 are empty but keep their width and bar, so the
    // footer amounts stay in place.
    for (int k = 2; k <= 8; ++k)
        EXPECT_TRUE(l.at(43 + k).startsWith(QString(58, QLatin1Char(' ')) + QLatin1Char('|'))) << k;
    // The amount column is 10 wide here, against 18 on the half page.
    EXPECT_TRUE(l.at(49).endsWith(QStringLiteral("Desconto .:[c120]") + QString(10, QLatin1Char('_'))));
    EXPECT_TRUE(l.at(51).endsWith(QStringLiteral("[c102]A Pagar ..:     60,00")));
    // The place of a second payment at column 76 is still written, with an empty text.
    EXPECT_EQ(l.at(53), QStringLiteral("DIN     : 60,00 P/ 05/03/26[c76]")) << "no second payment";

    EXPECT_EQ(r.titulo, QStringLiteral("O.S."));
    // The blanks around ORC are ignored. The printed heading has no accent while the report title
    // keeps it.
    const RelatorioTexto orc = compor(false, QStringLiteral(" ORC "));
    EXPECT_TRUE(txtPagina(orc, 1).at(1).contains(QStringLiteral("Orcamento Nr: OS01-57 PAG:01/01")));
    EXPECT_EQ(orc.titulo, QStringLiteral("Orçamento"));
    const RelatorioTexto rec = compor(false, QStringLiteral("REC"));
    EXPECT_TRUE(txtPagina(rec, 1).at(1).contains(QStringLiteral("Recibo Nr: OS01-57")));
    EXPECT_EQ(rec.titulo, QStringLiteral("Recibo"));
}

TEST_F(ImpressaoTextoOS, AcoesVisualizarImprimirCanceladoEDireto)
{
    servicos(2);
    QStringList chamadas;
    // The dialog is set to refuse; the preview reports success regardless.
    definirSaidaRelatorioTexto(std::make_unique<SaidaTxtGravada>(chamadas, false));
    // Page and action are given in small letters here and in capitals below, and both spellings
    // must work.
    EXPECT_TRUE(Imprime_OS_Texto(
        documento(), QStringLiteral("pagina_meia"), QStringLiteral("OS"), QStringLiteral("visualizar")));
    EXPECT_EQ(chamadas, QStringList { QStringLiteral("visualizar:O.S.") }) << "the preview opens no dialog";
    EXPECT_TRUE(impressaoCorrente().sStatusImpressao.isEmpty());
    EXPECT_FALSE(
        Imprime_OS_Texto(documento(), QStringLiteral("PAGINA_MEIA"), QStringLiteral("OS"), QStringLiteral("IMPRIMIR")));
    EXPECT_EQ(chamadas.last(), QStringLiteral("dialogo"));
    // A refused dialog gives false and also leaves this status behind, until the next print clears
    // it.
    EXPECT_EQ(impressaoCorrente().sStatusImpressao, QStringLiteral("CANCELADO"));

    // Any other action goes straight to the printer's queue with the page's bytes.
    QTemporaryDir pasta;
    const QString saida = pasta.filePath(QStringLiteral("fila.bin"));
    // With sh -c, the argument after the script becomes $0, so cat writes whatever the queue
    // receives into the file saida.
    definirComandoFilaImpressao(
        { QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("cat > \"$0\""), saida } });
    definirFonteImpressoras(std::make_unique<TxtUmaImpressora>());
    EXPECT_TRUE(Imprime_OS_Texto(documento(), QStringLiteral("PAGINA_MEIA"), QStringLiteral("OS"), {}));
    definirFonteImpressoras(nullptr);
    EXPECT_TRUE(impressaoCorrente().sStatusImpressao.isEmpty()) << "cleared by the next print";
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The half page is composed again from the same rows, so the queue must have received exactly
    // its bytes.
    EXPECT_EQ(f.readAll(), Gera_EscP(compor(true)));
    // Still two calls: the direct print used neither preview nor dialog.
    EXPECT_EQ(chamadas.size(), 2);

    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(
        Imprime_OS_Texto(documento(), QStringLiteral("A4"), QStringLiteral("OS"), QStringLiteral("VISUALIZAR")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deve ser informado \"PAGINA_INTEIRA\" ou \"PAGINA_MEIA\" !")));
    // The unknown page name was refused before reaching the output.
    EXPECT_EQ(chamadas.size(), 2);
}

// The printer's bytes of a two-page order, kept as the reference of the layout.
TEST_F(ImpressaoTextoOS, BytesDeUmaOSDeDuasPaginas)
{
    config("OS-NOMEEMPRESAOSTXT", "OFICINA MODELO");
    config("OS-TERMO1OSTXT", "GARANTIA DE 90 DIAS.");
    // One company line leaves 19 - 1 = 18 item lines, so 25 services fill one page and put 7 on a
    // second.
    servicos(25);
    const QByteArray bytes = Gera_EscP(compor(true));
    QFile referencia(QStringLiteral(PELLURIX_SERVICES_DADOS_TESTE "/os_duas_paginas.escp"));
    // With this variable set, the run writes the reference and returns without comparing. After a
    // wanted layout change, record once and run again without it.
    if (qEnvironmentVariableIsSet("PELLURIX_GRAVAR_REFERENCIA")) {
        ASSERT_TRUE(referencia.open(QIODevice::WriteOnly));
        referencia.write(bytes);
        return;
    }
    ASSERT_TRUE(referencia.open(QIODevice::ReadOnly)) << referencia.fileName().toStdString();
    EXPECT_EQ(bytes, referencia.readAll());
    // One form feed for each page.
    EXPECT_EQ(bytes.count('\f'), 2);
}

} // namespace
} // namespace pellurix
