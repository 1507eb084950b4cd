#include "finance/receivables_payables/retorno/RelatorioRetorno.h"

#include "finance/receivables_payables/retorno/tests/RetornoTeste.h"

#include <QDir>

namespace pellurix {
namespace {

using teste::BoletaRetorno;

// The lines of each page as printed at column 1 (a line without a piece is empty), pages apart.
QStringList paginasRetorno(const RelatorioTexto& relatorio)
{
    QStringList paginas;
    for (const QList<PecaTexto>& pagina : relatorio.paginas()) {
        QStringList linhas;
        for (const PecaTexto& peca : pagina) {
            // An EXPECT lets the loop go on, and an ASSERT would not compile in a function that
            // returns a value. The column is not used below, so this check is what reveals a piece
            // placed elsewhere.
            EXPECT_EQ(peca.coluna, 1);
            while (linhas.size() < peca.linha)
                linhas << QString();
            linhas[peca.linha - 1] += peca.texto;
        }
        // The closing line break makes the last line end as it does in the stored expected text.
        paginas << linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return paginas;
}

// Builds a slip from its number: n = 101 gives P000101/01 and 00000000101. Amounts are in cents,
// and fields not set here keep the defaults of BoletaRetorno until the test changes them.
BoletaRetorno boletaRetorno(const char* ocorrencia, int n, qint64 valor, qint64 pago, const char* motivos = "00")
{
    BoletaRetorno b { QString::fromLatin1(ocorrencia), QStringLiteral("P%1/01").arg(n, 6, 10, QLatin1Char('0')),
        QStringLiteral("%1").arg(n, 11, 10, QLatin1Char('0')), QStringLiteral("1"), pago };
    b.valor = valor;
    b.motivos = QString::fromLatin1(motivos);
    return b;
}

class RelatorioRetorno : public teste::ReceberBase {
protected:
    QString gravado(const QString& nome, const QStringList& linhas)
    {
        const QString caminho = pasta(nome);
        teste::gravaRetorno(caminho, linhas);
        return caminho;
    }
    // A refused report comes back as an empty list, so tests check isEmpty() for "no report" and
    // the page count before reading a page.
    QStringList relatorio(const QString& banco, const QString& caminho)
    {
        const std::optional<RelatorioTexto> r = retorno::Compoe_Relatorio_Retorno(banco, caminho);
        return r ? paginasRetorno(*r) : QStringList {};
    }
};

// Every line of a 237 report, byte for byte: a credit date of zeros, occurrence 06 with reasons 15, 00 and
// another, 12 whose reasons are not printed, an occurrence without a text, and the trailer's totals.
TEST_F(RelatorioRetorno, Bradesco)
{
    // Paid is the face value plus the collection expense: 10000 + 150 = 10150.
    BoletaRetorno semCredito = boletaRetorno("06", 101, 10000, 10150, "15");
    semCredito.credito = QStringLiteral("000000");
    semCredito.despesasCobranca = 150;
    semCredito.outrasDespesas = 50;
    semCredito.digito = QStringLiteral("P");
    BoletaRetorno dinheiro = boletaRetorno("06", 102, 5000, 5000, "00");
    dinheiro.digito = QStringLiteral("3");
    dinheiro.juros = 120;
    dinheiro.mora = 35;
    // Paid is the face value less the discount: 2000 - 100 = 1900.
    BoletaRetorno outroMotivo = boletaRetorno("06", 103, 2000, 1900, "09");
    outroMotivo.digito = QStringLiteral("0");
    outroMotivo.desconto = 100;
    BoletaRetorno abatimento = boletaRetorno("12", 104, 123456, 0, "15");
    abatimento.abatimento = 1000;
    BoletaRetorno desconhecida = boletaRetorno("77", 105, 3000, 0);
    desconhecida.digito = QStringLiteral("2");
    // The trailer agrees with the five records: 10000 + 5000 + 2000 + 123456 + 3000 = 143456 in
    // collection, and 10150 + 5000 + 1900 = 17050 for the three paid. The apportionment figures, 1
    // and 99, come from the trailer alone.
    teste::TotaisTrailer totais;
    totais.qtdeCobranca = 5;
    totais.valorCobranca = 143456;
    totais.qtdeRateio = 1;
    totais.valorRateio = 99;
    totais.qtdeLiquidacao = 3;
    totais.valorLiquidacao = 17050;
    totais.qtdeAbatConcedido = 1;
    totais.valorAbatConcedido = 1000;
    const QString caminho = gravado(QStringLiteral("CB070301.RET"),
        { teste::cabecalho237(), teste::detalhe237(semCredito), teste::detalhe237(dinheiro),
            teste::detalhe237(outroMotivo), teste::detalhe237(abatimento), teste::detalhe237(desconhecida),
            teste::trailer237(totais) });
    QFile gabarito(QStringLiteral(PELLURIX_GABARITOS_RETORNO "/retorno237.txt"));
    // Stops here if the expected text cannot be opened, rather than comparing the report with an
    // empty string. The one-element list below also requires exactly one page.
    ASSERT_TRUE(gabarito.open(QIODevice::ReadOnly));
    EXPECT_EQ(relatorio(QStringLiteral("237"), caminho), QStringList { QString::fromUtf8(gabarito.readAll()) });
}

// 54 body lines a page (12 to 65): the 19th record starts the second page under the header printed again.
TEST_F(RelatorioRetorno, DecimoNonoRegistroNaSegundaPagina)
{
    QStringList linhas { teste::cabecalho237() };
    for (int n = 1; n <= 19; ++n)
        linhas << teste::detalhe237(boletaRetorno("02", n, 1000, 0));
    linhas << teste::trailer237({});
    const QStringList paginas = relatorio(QStringLiteral("237"), gravado(QStringLiteral("LONGO.RET"), linhas));
    ASSERT_EQ(paginas.size(), 2);
    const QStringList primeira = paginas.at(0).split(QLatin1Char('\n'));
    const QStringList segunda = paginas.at(1).split(QLatin1Char('\n'));
    EXPECT_EQ(primeira.at(64), QString(137, QLatin1Char('-')));
    EXPECT_TRUE(primeira.at(62).contains(QStringLiteral("P000018/01")));
    EXPECT_EQ(segunda.at(0).trimmed(), QStringLiteral("Resposta do banco (Retorno)"));
    EXPECT_TRUE(segunda.at(11).contains(QStringLiteral("P000019/01")));
    EXPECT_EQ(segunda.at(12).trimmed(), QStringLiteral("OCORRENC./MOTIVO: ENTRADA CONFIRMADA / OCORRENCIA ACEITA"));
}

// A path with a wildcard prints every matching file whatever the case of its extension: the first file's
// header, the records of both numbered on, both notice numbers and the sums of both trailers.
TEST_F(RelatorioRetorno, DoisArquivosPeloCuringa)
{
    teste::TotaisTrailer t1;
    t1.qtdeCobranca = 2;
    t1.valorCobranca = 3000;
    t1.aviso = QStringLiteral("11");
    t1.qtdeEntradas = 1;
    t1.valorEntradas = 1000;
    // Copied from t1, so the counts and the entries are the same in both files; only the notice
    // number and the collection amount differ.
    teste::TotaisTrailer t2 = t1;
    t2.aviso = QStringLiteral("222");
    t2.valorCobranca = 4550;
    gravado(QStringLiteral("A1.RET"),
        { teste::cabecalho237(QStringLiteral("050324"), QStringLiteral("00011")),
            teste::detalhe237(boletaRetorno("02", 1, 1000, 0)), teste::trailer237(t1) });
    gravado(QStringLiteral("a2.ret"),
        { teste::cabecalho237(QStringLiteral("060324"), QStringLiteral("00222")),
            teste::detalhe237(boletaRetorno("02", 2, 2000, 0)), teste::trailer237(t2) });
    // Matches the folder but not the wildcard, and its content is no return record, so it must be
    // left out.
    gravado(QStringLiteral("outro.txt"), { QStringLiteral("nada") });
    const QStringList paginas = relatorio(QStringLiteral("237"), pasta(QStringLiteral("*.RET")));
    ASSERT_EQ(paginas.size(), 1);
    const QStringList l = paginas.at(0).split(QLatin1Char('\n'));
    // Date and notice come from the first file's header; 06/03/2024 and 00222 of the second are
    // not used here.
    EXPECT_EQ(l.at(4).trimmed(), QStringLiteral("Data de resposta do banco: 05/03/2024"));
    EXPECT_EQ(l.at(6), QStringLiteral("Aviso bancario..: 00011"));
    EXPECT_TRUE(l.at(11).contains(QStringLiteral("P000001/01")));
    // Three lines below the first record: the second file continues the same page without a new
    // header.
    EXPECT_TRUE(l.at(14).contains(QStringLiteral("P000002/01")));
    EXPECT_TRUE(l.at(19).endsWith(QStringLiteral(":          000011 000222")));
    // Sums of both trailers: 2 + 2 = 4 slips, 3000 + 4550 = 7550 or 75,50, then 1 + 1 = 2 entries
    // worth 1000 + 1000, or 20,00.
    EXPECT_EQ(l.at(20).right(6), QStringLiteral("000004"));
    EXPECT_EQ(l.at(21).right(15), QStringLiteral("          75,50"));
    EXPECT_EQ(l.at(26).right(6), QStringLiteral("000002"));
    EXPECT_EQ(l.at(27).right(15), QStringLiteral("          20,00"));
}

// Bank 422: its own positions, the configured company name, the occurrence without a reason, and totals
// that are zero but for the slips in collection.
TEST_F(RelatorioRetorno, Safra)
{
    configurar("Empresa-Nome", "LOJA MODELO LTDA");
    BoletaRetorno b { QStringLiteral("06"), QStringLiteral("NP4/01"), QStringLiteral("00000044"), QStringLiteral("7"),
        3000, QStringLiteral("080324"), QStringLiteral("15") };
    b.valor = 3000;
    b.juros = 25;
    // Its receivable open: the paid slip has settled nothing yet, and nothing is listed.
    duplicata(1, "NP4/01", "30.00");
    // Has to follow duplicata, since an UPDATE only reaches rows already inserted. It has no WHERE
    // and so sets the bank on every row of the table.
    executarSql({ "UPDATE DUP_REC SET CODIGO_PORTADOR = '422'" });
    const QStringList paginas = relatorio(QStringLiteral("422"),
        gravado(QStringLiteral("SAFRA.TXT"),
            { teste::cabecalho422(), teste::detalhe422(b), teste::trailer422(1, 3000, QStringLiteral("7")) }));
    ASSERT_EQ(paginas.size(), 1);
    const QStringList l = paginas.at(0).split(QLatin1Char('\n'));
    // Cut at 121 characters to leave out whatever is printed further right on the same line.
    EXPECT_EQ(l.at(1).left(121).trimmed(), QStringLiteral("Banco (portador): 422 SAFRA"));
    EXPECT_EQ(l.at(2),
        QStringLiteral("Cedente ........: LOJA MODELO LTDA").leftJustified(97, QLatin1Char(' '))
            + QStringLiteral("Conta corrente:00765432-1 Agencia:01234"));
    // The 25 cents of interest appear as 0,25, and the number and its digit are joined as
    // 00000044-7.
    EXPECT_EQ(l.at(11),
        QStringLiteral("08/03/24 12345678000199  00000044-7     NP4/01              01/03/24     30,00      0,00     "
                       "0,25     0,00      0,00      0,00      30,00"));
    EXPECT_EQ(l.at(12).trimmed(), QStringLiteral("OCORRENC./MOTIVO: LIQUIDAÇÃO NORMAL"));
    EXPECT_TRUE(l.at(16).endsWith(QStringLiteral(" 000007")));
    EXPECT_EQ(l.at(17).right(6), QStringLiteral("000001"));
    EXPECT_EQ(l.at(18).right(15), QStringLiteral("          30,00"));
    // The space in " 0,00" matters: without it an amount such as 10,00 would pass as zero. The
    // index is added to the message to show which line failed.
    for (int i = 19; i <= 32; ++i)
        EXPECT_TRUE(l.at(i).endsWith(QStringLiteral("000000")) || l.at(i).endsWith(QStringLiteral(" 0,00"))) << i;
}

// A paid record whose amount is no number is marked refused, where it was printed as paid 0,00 beside a trailer of
// 100,00 liquidated; it is not listed among the paid slips that settled nothing.
TEST_F(RelatorioRetorno, RegistroRecusadoMarcado)
{
    QString detalhe = teste::detalhe237(boletaRetorno("06", 101, 10000, 10000));
    // Offset 253 is position 254 counted from 1, and 13 characters reach 266. The letter O is put
    // into the finished line because the amount field of the slip holds only integers, and the
    // equal length keeps later fields in place.
    detalhe.replace(253, 13, QStringLiteral("00000000O0000"));
    teste::TotaisTrailer totais;
    totais.qtdeCobranca = 1;
    totais.valorCobranca = 10000;
    totais.qtdeLiquidacao = 1;
    totais.valorLiquidacao = 10000;
    const QStringList paginas = relatorio(QStringLiteral("237"),
        gravado(QStringLiteral("RUIM.RET"), { teste::cabecalho237(), detalhe, teste::trailer237(totais) }));
    ASSERT_EQ(paginas.size(), 1);
    const QStringList l = paginas.at(0).split(QLatin1Char('\n'));
    EXPECT_TRUE(l.at(11).endsWith(QStringLiteral("    0,00   RECUSADO"))) << l.at(11).toStdString();
    // The reason takes the third line of the record and the rule follows at once, so a refused
    // record uses the same three lines as another.
    EXPECT_EQ(l.at(13),
        QStringLiteral("REGISTRO RECUSADO: o campo valor pago (posições 254 a 266): \"00000000O0000\" não é um número (a "
                       "baixa pelo retorno recusa o arquivo)"));
    EXPECT_EQ(l.at(14), QString(137, QLatin1Char('-')));
    EXPECT_FALSE(paginas.at(0).contains(QStringLiteral("BOLETAS PAGAS QUE NAO BAIXARAM")));
}

// Nothing to print: the box says why and no report is made.
TEST_F(RelatorioRetorno, SemArquivo)
{
    const QString resto
        = QStringLiteral("|Para que o relatório de retorno seja exibido é necessário escolher um arquivo "
                         "retorno do banco.");
    // One answer for each of the three calls below, queued before the boxes are shown.
    mensagens().responder({ RespOK, RespOK, RespOK });
    // A path made only of spaces counts as no file chosen, not as a file that was not found.
    EXPECT_TRUE(relatorio(QStringLiteral("237"), QStringLiteral("  ")).isEmpty());
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Arquivo de retorno do banco não foi selecionado!") + resto);
    EXPECT_TRUE(relatorio(QStringLiteral("237"), pasta(QStringLiteral("NAOHA.RET"))).isEmpty());
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Arquivo de retorno do banco não foi encontrado!") + resto);
    // A header alone is enough here: the bank is told from it and the mismatch is reported with
    // the full path, without the advice in resto.
    const QString safra = gravado(QStringLiteral("S.RET"), { teste::cabecalho422() });
    EXPECT_TRUE(relatorio(QStringLiteral("237"), safra).isEmpty());
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("O arquivo ") + safra + QStringLiteral(" é retorno do banco 422, não do banco 237 escolhido."));
}

} // namespace
} // namespace pellurix
