/*
 * Checks how the order with key 100 becomes the document of its fiscal coupon, using a test
 * database and a simulated printer. One fixture lays down the order, and small helpers read rows
 * back as joined texts so that a whole row is compared at once. The first test follows the
 * successful path from the coupon number to the copied rows, the new link and the cancelled
 * earlier document. The second runs failures in a fixed sequence, with one success between them
 * that raises the document count the later checks expect.
 */
#include "devices/DocumentoCupomFiscal.h"

#include "devices/tests/ImpressoraTeste.h"
#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix {
namespace {

// Order PED01-7 of branch 1 (key 100) with its client row, two items and two payment lines, linked to an
// earlier coupon 1200 whose document is key 90; key 91 is another order's document of a coupon 1200.
class DocumentoCupom : public ComImpressoraSimulada {
protected:
    // A fatal assertion in the base SetUp only leaves that function, so the failure is looked up
    // here before any row is inserted.
    void SetUp() override
    {
        ComImpressoraSimulada::SetUp();
        if (HasFatalFailure())
            return;
        // The amounts agree with each other: items 6.25 + 24.5 and payments 20.75 + 10 both give
        // 30.75, and 40 received leaves 9.25 of change. The sequence is restarted so that the key
        // of the first document made is known.
        executarSql({
            "ALTER SEQUENCE CHAVE_VEN_BASIC RESTART WITH 5677",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, DESCONTO_PERCENT, "
            "DESCONTO_VALOR, FRETE, VR_TOTAL_LIQUIDO, VR_RECEBIDO, TROCO, VINCULO_DOC, VINCULO_TIPO_DOC, DATA_EMISSAO) "
            "VALUES (100, 'PED', 'PED01-7', 1, 1, 5, 1.5, 2.25, 30.75, 40, 9.25, '1200', 'ECF', '2026-12-01')",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, NOME_FANTASIA, ENDERECO, CIDADE, BAIRRO, ESTADO, CEP, FONE1, "
            "FONE2, CGC_CPF, INSC_EST_RG, PRAZO_ENTREGA, DATA_ENTREGA, VALIDADE, DATA_ANIVER, OBSERV1, OBSERV2, "
            "PESQUISA1, NUMERO_ENDE, COMPLE_ENDE) VALUES (100, 'JOÃO DA SILVA', 'JOÃO', 'RUA A', 'GOIÂNIA', 'CENTRO', "
            "'GO', '74000-000', '6233334444', '6299998888', '529.982.247-25', 'ISENTO', '5 DIAS', '2026-12-20', "
            "'10 DIAS', '1980-05-17', 'OBS 1', 'OBS 2', 'JOAO', '12', 'APTO 3')",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, SITUACAO_TRIB, ALIQUOTA_ICMS, "
            "ALIQUOTA_IPI, CLASSIFIC_FISCAL, VALOR_UNITARIO, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, LUCRO, "
            "GR_PRECO_PROD, NCM) VALUES (100, 1, '000000002.75', 2.5, '000', 17, 0, 'A', 2.5, 6.25, 6.125, 1.12345678, "
            "1, '22021000')",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, SITUACAO_TRIB, ALIQUOTA_ICMS, "
            "ALIQUOTA_IPI, CLASSIFIC_FISCAL, VALOR_UNITARIO, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, LUCRO, "
            "GR_PRECO_PROD) VALUES (100, 2, '000000003.52', 1, '060', 0, 5, 'B', 24.5, 24.5, 24.5, 3, NULL)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR, VR_DESCONTO, VALOR_BRUTO, "
            "VR_LIQ_PECAS, VR_LIQ_SERV, VR_PRODUTO_GENERICO, ADMINISTRADORA_TEF) VALUES (100, 1, 4, '2027-01-10', "
            "20.75, 0.5, 21.25, 20.75, 0, 0, 'REDE')",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR, VR_DESCONTO, VALOR_BRUTO, "
            "VR_LIQ_PECAS, VR_LIQ_SERV, VR_PRODUTO_GENERICO, ADMINISTRADORA_TEF) VALUES (100, 2, 1, '2026-12-14', "
            "10, 0, 10, 10, 0, 0, NULL)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, NR_CUPOM_FISCAL, ORIGEM_DOC, "
            "CANCELADO) VALUES (90, 'ECF', 'ECF01-1200-90', 1, '1200', 'PED01-7', 'N')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, NR_CUPOM_FISCAL, ORIGEM_DOC, "
            "CANCELADO) VALUES (91, 'ECF', 'ECF01-1200-91', 1, '1200', 'PED01-3', 'N')",
        });
    }

    // The rows of a table for a key, the columns given, each row a text; NULL as "<null>" when marked.
    QStringList linhas(
        const QString& tabela, const QString& colunas, int chave, const QString& ordem = {}, bool marcarNulos = true)
    {
        // Table, columns and ordering are joined into the SQL as they come and only the key is
        // bound, so callers pass fixed texts.
        QStringList resultado;
        QSqlQuery q = Executa_Select(QStringLiteral("select ") + colunas + QStringLiteral(" from ") + tabela
                + QStringLiteral(" where CHAVE_TABELA = ?") + ordem,
            { chave });
        while (q.next()) {
            QStringList campos;
            // NULL is tested before the conversion to text, which keeps a missing value apart from
            // an empty one when marking is on.
            for (int i = 0; i < q.record().count(); ++i)
                campos << (marcarNulos && q.value(i).isNull() ? QStringLiteral("<null>") : textoDoCampo(q, i));
            resultado << campos.join(QLatin1Char('|'));
        }
        return resultado;
    }
    QString basico(int chave, const QString& colunas)
    {
        // With no such row the result is an empty text, not an error, so two missing rows would
        // compare as equal.
        return linhas(QStringLiteral("VEN_BASIC"), colunas, chave).value(0);
    }
    int documentosECF()
    {
        // Counts the coupon documents of the whole table; the tests compare it before and after a
        // call instead of with a fixed number.
        return Consulta_Valor_SQL(QStringLiteral("select count(*) from VEN_BASIC where TIPO_DOC = 'ECF'")).toInt();
    }
};

const QString kColunasOrca = QStringLiteral(
    "CLIENTE, NOME_FANTASIA, ENDERECO, CIDADE, BAIRRO, ESTADO, CEP, FONE1, FONE2, CGC_CPF, INSC_EST_RG, "
    "PRAZO_ENTREGA, DATA_ENTREGA, VALIDADE, DATA_ANIVER, OBSERV1, OBSERV2, PESQUISA1, NUMERO_ENDE, COMPLE_ENDE");
// NCM is left out because the copy does not carry it; the first test checks that column by itself.
const QString kColunasItens = QStringLiteral(
    "ORDEM, CODIGO_PRODUTO, QTDE, SITUACAO_TRIB, ALIQUOTA_ICMS, ALIQUOTA_IPI, CLASSIFIC_FISCAL, VALOR_UNITARIO, "
    "VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, LUCRO, GR_PRECO_PROD");
const QString kColunasPlano = QStringLiteral("ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR, VR_DESCONTO, VALOR_BRUTO, "
                                             "VR_LIQ_PECAS, VR_LIQ_SERV, VR_PRODUTO_GENERICO, ADMINISTRADORA_TEF");

TEST_F(DocumentoCupom, CopiaDoPedidoNumeradaPeloCupomEVinculada)
{
    usarImpressora(EcfBematech).definirNumeroCupom(1234);
    // DATA_EMISSAO and HORA are compared as literals further down, so the clock has to stand still
    // during the call.
    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30)));
    // The key comes from the restarted sequence and returns as the last part of the document
    // number, ECF01-1234-5678, after the coupon number.
    EXPECT_EQ(Gera_Doc_Cupom_Fiscal(100), 5678);
    plataforma::fixarRelogio({});

    // The order has no seller: the document's is 001.
    EXPECT_EQ(basico(5678,
                  QStringLiteral("NR_PED_ORC_OS, TIPO_DOC, ORIGEM_DOC, ORIGEM_TIPO_DOC, NR_CUPOM_FISCAL, "
                                 "CODIGO_VENDEDOR, VENDA, RECEBIDO, CANCELADO, STATUS, LOCAL_OS, ANDA_OS, DF, FILIAL, "
                                 "FILIAL_ESTOQUE, DATA_EMISSAO, HORA, DATA_QUITACAO, NR_PED_ORC_OS_INFORMADO, "
                                 "BUSCA_GENERICA")),
        QStringLiteral("ECF01-1234-5678|ECF|PED01-7|PED|1234|1|N|N|N|F|I|1|N|1|1|14/12/2026|10:20:30|<null>| | "));
    // These values are compared with the order's own row rather than with literals, so the fixture
    // can change without touching this check.
    const QString totais = QStringLiteral(
        "DESCONTO_PERCENT, DESCONTO_VALOR, FRETE, CODIGO_CLIENTE, VR_TOTAL_LIQUIDO, VR_RECEBIDO, TROCO");
    EXPECT_EQ(basico(5678, totais), basico(100, totais));
    // The link held 1200 before the call and must now hold the new coupon's number.
    EXPECT_EQ(basico(100, QStringLiteral("VINCULO_DOC, VINCULO_TIPO_DOC")), QStringLiteral("1234|ECF"));
    // Documents 90 and 91 share branch and coupon number 1200 and differ in ORIGEM_DOC, so this
    // pair of checks shows that the order of origin takes part in choosing what to cancel.
    EXPECT_EQ(basico(90, QStringLiteral("CANCELADO")), QStringLiteral("S")) << "the order's earlier coupon";
    EXPECT_EQ(basico(91, QStringLiteral("CANCELADO")), QStringLiteral("N")) << "another order's coupon";

    const struct {
        const char* tabela;
        // A reference is enough here, since the column lists are constants that outlive the table.
        const QString& colunas;
        int linhas;
    } copias[]
        = { { "VEN_ORCA", kColunasOrca, 1 }, { "VEN_ITENS", kColunasItens, 2 }, { "VEN_PLANO", kColunasPlano, 2 } };
    // Texts are copied as the system writes them: an empty text stands for a missing one.
    for (const auto& c : copias) {
        const QString tabela = QLatin1String(c.tabela);
        // The text starts with a space because it is appended directly after the key's
        // placeholder.
        const QString ordem = c.linhas > 1 ? QStringLiteral(" order by ORDEM") : QString();
        const QStringList doCupom = linhas(tabela, c.colunas, 5678, ordem, false);
        // The count is checked by itself because two empty lists would pass the comparison that
        // follows.
        EXPECT_EQ(doCupom.size(), c.linhas) << c.tabela;
        EXPECT_EQ(doCupom, linhas(tabela, c.colunas, 100, ordem, false)) << c.tabela;
    }
    // The first item of the order has NCM 22021000, so a NULL here proves the column was not
    // copied. A missing row would give an empty text and fail.
    EXPECT_EQ(linhas(QStringLiteral("VEN_ITENS"), QStringLiteral("NCM"), 5678).value(0), QStringLiteral("<null>"))
        << "only the columns of the coupon document are copied";
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

TEST_F(DocumentoCupom, SemDocumentoQuandoAlgoFalha)
{
    // Taken before the first failure; the later counts are measured against it.
    const int antes = documentosECF();
    const QString vinculoAntes = basico(100, QStringLiteral("VINCULO_DOC, VINCULO_TIPO_DOC"));

    // A payment line the database refuses: nothing of the document stays, the order keeps its link.
    usarImpressora(EcfBematech).definirNumeroCupom(1234);
    // The condition on the key lets only new documents fail: they take keys above 5000, while the
    // order's own lines use 100.
    executarSql({
        "CREATE EXCEPTION E_TESTE_CUPOM 'falha simulada'",
        "CREATE TRIGGER T_TESTE_CUPOM FOR VEN_PLANO BEFORE INSERT AS BEGIN IF (NEW.CHAVE_TABELA > 1000) THEN "
        "EXCEPTION E_TESTE_CUPOM; END",
    });
    mensagens().responder(RespOK);
    EXPECT_EQ(Gera_Doc_Cupom_Fiscal(100), 0);
    // Fatal on purpose, because the next checks index the first message.
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("ERRO AO GERAR DOC. CUPOM FISCAL"));
    EXPECT_TRUE(mensagens().registros()[0].texto.endsWith(QStringLiteral("|A Transaçao será cancelada")));
    EXPECT_EQ(documentosECF(), antes);
    // The fixture's own rows stay below key 1000, so a row found here would be a leftover of the
    // failed document.
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from VEN_ORCA where CHAVE_TABELA > 1000")).toInt(), 0);
    EXPECT_EQ(
        Consulta_Valor_SQL(QStringLiteral("select count(*) from VEN_ITENS where CHAVE_TABELA > 1000")).toInt(), 0);
    EXPECT_EQ(basico(100, QStringLiteral("VINCULO_DOC, VINCULO_TIPO_DOC")), vinculoAntes);
    // The earlier coupon's document must not stay cancelled when its replacement was not made.
    EXPECT_EQ(basico(90, QStringLiteral("CANCELADO")), QStringLiteral("N"));
    // Without this the successful call further down would hit the same exception.
    executarSql({ "DROP TRIGGER T_TESTE_CUPOM" });

    // A Daruma printer without the tax code of the items: told, and the coupon number never asked.
    mensagens().limpar();
    ImpressoraFiscalSimulada& daruma = usarImpressora(EcfDaruma);
    // The table has codes 02 and F1 but no 01, the code the first item needs.
    daruma.definirAliquotas({ QStringLiteral("02|18,00"), QStringLiteral("F1|0") });
    daruma.definirNumeroCupom(77);
    mensagens().responder(RespOK);
    EXPECT_EQ(Gera_Doc_Cupom_Fiscal(100), 0);
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("Erro de tributos no cupom fiscal"));
    EXPECT_TRUE(mensagens().registros()[0].texto.startsWith(
        QStringLiteral("Tributo 01 é inválido para seu ECF. |Veja o item de ordem 1 |e código produto 000000002.75 |e "
                       "Filial 1. ")));
    EXPECT_FALSE(daruma.operacoes().contains(QStringLiteral("NUMERO_CUPOM")));
    EXPECT_EQ(documentosECF(), antes);

    // The Daruma printer that has the code makes the document.
    daruma.definirAliquotas({ QStringLiteral("01|18,00"), QStringLiteral("F1|0") });
    EXPECT_GT(Gera_Doc_Cupom_Fiscal(100), 0);
    EXPECT_EQ(documentosECF(), antes + 1);

    // A printer that tells no coupon number: no document linked to a coupon that does not exist.
    mensagens().limpar();
    // Goes back to the other printer type and makes just the coupon number request fail.
    usarImpressora(EcfBematech).falhar(QStringLiteral("NUMERO_CUPOM"));
    mensagens().responder(RespOK);
    EXPECT_EQ(Gera_Doc_Cupom_Fiscal(100), 0);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("não informou o número do cupom")));
    // The one document more is the Daruma's; the failed call added none.
    EXPECT_EQ(documentosECF(), antes + 1);

    // No order, no key.
    EXPECT_EQ(Gera_Doc_Cupom_Fiscal(0), 0);
    // A key without an order row gives the same answer as key 0.
    EXPECT_EQ(Gera_Doc_Cupom_Fiscal(4242), 0);
}

} // namespace
} // namespace pellurix
