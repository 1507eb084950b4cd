/*
 * Saves sample NFs with GravarNF and reads the stored rows back by SQL, joining the columns into
 * one text so that a single comparison covers many of them. GravarNF changes the note it is given,
 * so the tests take the new key and the final number from that same object to find the rows.
 * Answers to message boxes are queued before the call that shows them. Two table tests call
 * Finalidade_VenNF and Numero_Duplicata_NF directly, without saving an NF.
 */
#include "nfe/emission/PlanosReceberNF.h"
#include "nfe/emission/tests/ApoioGravacaoNF.h"
#include "shared/config/Configuracao.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

namespace pellurix::nfe {
namespace {

class GravacaoNF : public BaseGravacaoNF { };

TEST_F(GravacaoNF, LinhasDeUmaNFNova)
{
    // Chosen before the save, whose second argument is true here: the save ends with bEmitirNFe
    // set and exactly one success dialog.
    escolha = EscolhaEnvioNF::Enviar;
    NotaEntrada nota = notaExemplo();
    ASSERT_TRUE(GravarNF(nota, true, log, {}));
    const qint64 chave = nota.chaveVendaNFe;
    // The queries below look rows up by this key, so the test stops here if none was assigned.
    ASSERT_GT(chave, 0);
    EXPECT_TRUE(nota.bEmitirNFe);
    EXPECT_EQ(dialogos, QStringList { QStringLiteral("NF-e de Número 77 foi gravado com sucesso!") });
    EXPECT_EQ(nota.cab.indiceNatureza, -1);
    EXPECT_TRUE(mensagens().registros().isEmpty());

    // In Firebird one null operand makes the whole concatenation null, so ORIGEM_DOC goes through
    // COALESCE and a null reads as NULO. The DF column ends in the key itself: key 5 gives
    // NF01-77-5.
    EXPECT_EQ(valor("SELECT TIPO_DOC || '|' || NR_NF || '|' || SERIE_NF || '|' || STATUS || '|' || DF || '|' || "
                    "NR_PED_ORC_OS || '|' || FILIAL || '|' || FILIAL_ESTOQUE || '|' || CAST(VR_TOTAL_LIQUIDO AS "
                    "NUMERIC(15,2)) || '|' || RECEBIDO || VENDA || CANCELADO || '|' || ANDA_OS || LOCAL_OS || '|' || "
                    "CODIGO_CLIENTE || '|' || COALESCE(ORIGEM_DOC, 'NULO') FROM VEN_BASIC WHERE CHAVE_TABELA = ?",
                  { chave }),
        QStringLiteral("NF|77|1|F|S|NF01-77-%1|1|1|50.00|NNN|1I|1|NULO").arg(chave));
    // STATUS_NF is expected as an empty text, not as null: a null would show as NULO between the
    // bars.
    EXPECT_EQ(valor("SELECT NAT_OPERACAO || '|' || OPERACAO || '|' || FINALIDADE || '|' || ESTADO_CLI || '|' || "
                    "TRANSPORT_CODIGO || '|' || NFE || NFE_ENVIADA || '|' || NF_PROD_SERV || '|' || CRT || '|' || "
                    "TIPO_DOC_REFERENCIADO || '|' || FINALIDADE_MERC_INDFINAL || '|' || COALESCE(STATUS_NF, 'NULO') || "
                    "'|' || BASE_CALC_ICMS || '|' || PEDIDO_RECUPERADO FROM VEN_NF WHERE CHAVE_TABELA = ?",
                  { chave }),
        QStringLiteral("3|S|1|DF|1|SN|NF_PROD|3|NADA|CONSUMO||50.00|0"));

    // Items: the variant text after the product's name, "xx" stored empty, the NF's ICMS base shared by an
    // item without its own, the CFOP with its comma.
    EXPECT_EQ(valor("SELECT LIST(ORDEM || ':' || CODIGO_PRODUTO || ':' || QTDE || ':' || CFOP_ITENS || ':' || "
                    "COALESCE(CST_IPI_O09, '') || ':' || BASE_CALC_ICMS || ':' || VALOR_TOTAL_COM_DESCONTO || ':' || "
                    "GR_PRECO_PROD || ':' || MODALIDADE_BC || MODALIDADE_BC_ST || TOTALIZA_NA_NF, ' ') FROM (SELECT * "
                    "FROM VEN_ITENS WHERE CHAVE_TABELA = ? ORDER BY ORDEM)",
                  { chave }),
        QStringLiteral("1:PR:2.000:5,102::25.00:20.00000000:1:34S 2:P2:1.000:5,102:50:30.00:30.00000000:1:34S"));
    // The variant text is stored apart from the item and points back to it by the item's ordinal,
    // 1.
    EXPECT_EQ(
        valor("SELECT ORDEM_PRODUTO || ':' || COD_PRODUTO || ':' || DESCRICAO FROM VEN_GRADE WHERE CHAVE_TABELA = ?",
            { chave }),
        QStringLiteral("1:PR:AZUL"));
    // LIST joins values in the order the rows reach it, so the inner select sorts them first. The
    // plans add up to the NF's total: 10 + 20 + 20 = 50.
    EXPECT_EQ(
        valor("SELECT LIST(ORDEM || ':' || CODIGO_PLANO || ':' || CAST(VALOR AS NUMERIC(15,2)), ' ') FROM (SELECT * "
              "FROM VEN_PLANO WHERE CHAVE_TABELA = ? ORDER BY ORDEM)",
            { chave }),
        QStringLiteral("1:1:10.00 2:8:20.00 3:8:20.00"));
    // The cash plan counts in the ordinal: the slips are the 2nd and 3rd of three.
    EXPECT_EQ(
        valor("SELECT LIST(NUMERO_DUPLIC || ':' || PARCELA || ':' || VALOR || ':' || SITUACAO || ':' || MEIO_PGTO "
              "|| ':' || FORMA_PG || ':' || CODIGO_PORTADOR || ':' || NR_NF_OU_PEDIDO, ' ') FROM (SELECT * FROM "
              "DUP_REC WHERE CHAVE_TABELA_VENDA = ? ORDER BY NUMERO_DUPLIC)",
            { chave }),
        QStringLiteral("NF01-1-77-02/03:02/03:20.00:A:8:1:999:77 NF01-1-77-03/03:03/03:20.00:A:8:1:999:77"));
    // The receivables are also left in the note in memory, one for each slip, so index 1 is the
    // third plan.
    ASSERT_EQ(nota.faturamento.size(), 2);
    EXPECT_EQ(nota.faturamento[1].Numero_Duplic, QStringLiteral("NF01-1-77-03/03"));
    EXPECT_EQ(contar("VEN_ORCA", chave), 1);
    // The items took 2 of PR and 1 of P2. LIST has no separator argument here and so joins with a
    // comma.
    EXPECT_EQ(valor("SELECT LIST(CODIGO || '=' || ESTOQUE_ATUAL_FILIAL1) FROM (SELECT * FROM PRODUTOS WHERE CODIGO IN "
                    "('PR', 'P2') ORDER BY CODIGO)"),
        QStringLiteral("P2=49.0000,PR=98.0000"));
    // The saved number also becomes the last one used in the settings.
    EXPECT_EQ(
        Config_NF(QStringLiteral("Nota_Fiscal-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NF-E")).trimmed(), QStringLiteral("77"));
}

TEST_F(GravacaoNF, FinalidadePorPropositoDoAssistente)
{
    // Left is the assistant's position, right the code stored. Positions 0, 1, 2 and 11 share code
    // 1, and position 9 gives a letter, so the code has to stay a text. Position 3 has no case.
    const QList<QPair<int, const char*>> casos { { 0, "1" }, { 1, "1" }, { 2, "1" }, { 4, "4" }, { 5, "6" }, { 6, "8" },
        { 7, "5" }, { 8, "7" }, { 9, "A" }, { 10, "9" }, { 11, "1" }, { 12, "2" }, { 13, "3" } };
    for (const auto& [proposito, codigo] : casos) {
        NotaEntrada nota;
        nota.wizard.Finalidade = quint8(proposito);
        EXPECT_EQ(Finalidade_VenNF(nota), QString::fromLatin1(codigo)) << proposito;
    }
}

TEST_F(GravacaoNF, NumerosDasDuplicatas)
{
    // The number is a prefix chosen by the nature, the branch in two digits, the series, the NF's
    // number and the ordinal over the count of plans. BOLETO, branch 3, series 1, NF 77, first of
    // 2 gives NF03-1-77-01/02. Spaces around the series and the number are dropped, and an empty
    // series takes its hyphen away with it.
    const struct {
        const char* natureza;
        int filial;
        const char* serie;
        int ordinal, planos;
        const char* numero;
    } casos[] = {
        { "BOLETO", 3, "1", 1, 2, "NF03-1-77-01/02" },
        { "BOLETO", 3, "1", 2, 2, "NF03-1-77-02/02" },
        { "BOLETO", 3, "2", 1, 2, "NF03-2-77-01/02" },
        { "ACUMULATIVO", 1, " 1 ", 1, 1, "NF01-1-77-01/01" },
        { "PROMISSORIA", 3, "1", 1, 1, "NP03-1-77-01/01" },
        { "CARNE", 3, "1", 1, 1, "CN03-1-77-01/01" },
        { "BOLETO", 3, "", 1, 1, "NF03-77-01/01" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(Numero_Duplicata_NF(QString::fromLatin1(c.natureza), c.filial, QString::fromLatin1(c.serie),
                      QStringLiteral(" 77 "), c.ordinal, c.planos),
            QString::fromLatin1(c.numero));
}

TEST_F(GravacaoNF, NumeroGravadoPorOutraEstacaoAvancaDepoisDoCommit)
{
    // Numbers 77 and 78 are taken in the branch and series the sample note uses, so its save has
    // to move on twice.
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_NF, SERIE_NF, FILIAL) VALUES "
                  "(GEN_ID(CHAVE_VEN_BASIC, "
                  "1), 'NF', 77, 1, 1)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_NF, SERIE_NF, FILIAL) VALUES (GEN_ID(CHAVE_VEN_BASIC, 1), "
        "'NF', 78, 1, 1)",
        // An NFC-e of the next number does not count.
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_NF, SERIE_NF, FILIAL) VALUES (GEN_ID(CHAVE_VEN_BASIC, 1), "
        "'NFC', 79, 1, 1)" });
    NotaEntrada nota = notaExemplo();
    // One answer for each notice, queued before the save shows them.
    mensagens().responder({ RespOK, RespOK });
    ASSERT_TRUE(GravarNF(nota, false, log, {}));
    EXPECT_EQ(nota.cab.numeroNF, QStringLiteral("79"));
    EXPECT_EQ(
        valor("SELECT NR_NF FROM VEN_BASIC WHERE CHAVE_TABELA = ?", { nota.chaveVendaNFe }), QStringLiteral("79"));
    // The receivables must carry the number finally stored, 79, and not the 77 the note came with.
    EXPECT_EQ(valor("SELECT MIN(NUMERO_DUPLIC) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ?", { nota.chaveVendaNFe }),
        QStringLiteral("NF01-1-79-02/03"));
    // Two notices, one per number found taken, shown after the commit.
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_TRUE(mensagens().registros()[1].texto.contains(QStringLiteral("com o Nr 78 .")));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
    // With the second argument false, the save shows no success dialog.
    EXPECT_TRUE(dialogos.isEmpty());
}

} // namespace
} // namespace pellurix::nfe
