/*
 * Extends the entry fixture with the settings, stock and scripted send dialog that tests of saving
 * an NF need, and builds a sample note to save. SetUp installs a dialog handler that records into
 * the fixture's lists and answers with its choice; TearDown takes it away again. Tests save the
 * sample and then count or read the rows it left.
 */
#include "nfe/emission/tests/ApoioGravacaoNF.h"

#include "shared/config/Configuracao.h"

namespace pellurix::nfe {

void BaseGravacaoNF::SetUp()
{
    BaseEntradaNF::SetUp();
    prepararDadosGravacao();
    // The handler reads escolha when the dialog is called, so a test may change the answer between
    // two saves.
    definirDialogoEnvioNF([this](const QString& mensagem, bool, const QString& titulo) {
        dialogos << mensagem;
        titulosDialogo << titulo;
        return escolha;
    });
}

void BaseGravacaoNF::prepararDadosGravacao()
{
    ConfigGrava(QStringLiteral("Nota_Fiscal-Baixar_Estoque"), QStringLiteral("S"), QStringLiteral("N"));
    ConfigGrava(
        QStringLiteral("Nota_Fiscal-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NF-E"), QStringLiteral("0"), QStringLiteral("N"));
    // PR is inserted but P2 is updated, so the base fixture must already have created P2; on a
    // missing row the UPDATE would change nothing without an error.
    executarSql({
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, PCO_VENDA, ESTOQUE_ATUAL_FILIAL1) VALUES ('PR', 'PRODUTO', 'UN', "
        "10, "
        "100)",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 50 WHERE CODIGO = 'P2'",
    });
}

void BaseGravacaoNF::TearDown()
{
    // The handler captures this fixture, so it must be removed before the object is destroyed.
    definirDialogoEnvioNF(nullptr);
    BaseEntradaNF::TearDown();
}

NotaEntrada BaseGravacaoNF::notaExemplo() const
{
    NotaEntrada nota;
    nota.cab.numeroNF = QStringLiteral("77");
    nota.cab.modoEdicao = QStringLiteral("INCLUINDO");
    nota.cab.codigoCliente = QStringLiteral("1");
    nota.cab.nomeCliente = QStringLiteral("CONSUMIDOR FINAL");
    nota.cab.indiceMotivo = 1;
    nota.cab.ufDestinatario = QStringLiteral("DF");
    nota.cab.crt = QStringLiteral("3");
    nota.cab.naturezas = QStringList { QStringLiteral("003 - Venda de mercadoria") };
    nota.cab.indiceNatureza = 0;
    nota.cab.dataEmissao = QDate(2025, 2, 10);
    nota.wizard.Finalidade = 1;
    ItemNF azul = item("PR", "5.102", "2", "10");
    azul.NOME = QStringLiteral("PRODUTO AZUL");
    azul.CST_IPI = QStringLiteral("xx");
    azul.BASE_CALC_ICMS = d("0");
    // The two items write the same code with different separators, 5.102 and 5,102.
    ItemNF feijao = item("P2", "5,102", "1", "30");
    feijao.CST_IPI = QStringLiteral("50");
    feijao.BASE_CALC_ICMS = d("30");
    azul.SITUACAO_TRIB = QStringLiteral("000");
    feijao.SITUACAO_TRIB = QStringLiteral("000");
    nota.itens << azul << feijao;
    // Totals are typed in, not computed: 2 × 10 + 1 × 30 = 50, and the plans 10 + 20 + 20 also
    // give 50. Change items, totals and plans together.
    nota.totalProdutos = d("50");
    nota.totais.totalLiq = d("50");
    nota.totais.baseCalcICMS = d("50");
    nota.planos << PlanoNF { 1, QStringLiteral("A VISTA"), QDate(2025, 2, 10), d("10") }
                << PlanoNF { 8, QStringLiteral("BOLETO"), QDate(2025, 3, 10), d("20") }
                << PlanoNF { 8, QStringLiteral("BOLETO"), QDate(2025, 4, 10), d("20") };
    return nota;
}

// Table and column names cannot be bound as SQL parameters, so they are placed in the text, while
// the key is bound.
int BaseGravacaoNF::contar(const char* tabela, qint64 chave, const char* coluna)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                  .arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna)),
        { chave })
        .toInt();
}

} // namespace pellurix::nfe
