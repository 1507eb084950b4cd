#include "nfce/SalvaDadosNFCe.h"
#include "services/DocumentoOS.h"
#include "services/GravacaoOS.h"
#include "services/tests/OrdemServicoExemplo.h"
#include "shared/config/Configuracao.h"
#include "shared/data/Transacao.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::t;
using ::pellurix::teste::valorSql;

const QString kPeca = QStringLiteral("000000003.52");

class OrdemServicoNFCe : public BancoTeste {
protected:
    // Three parts at 15,00 and a revision at 30,00, paid by one bank slip of 75,00.
    int ordemComBoleto()
    {
        DocumentoOS d = teste::ordemServicoExemplo(
            kTipoOS, kPeca, QStringLiteral("CADERNO"), Decimal(3), Decimal(15), Decimal(30));
        d.planos << PlanoOS { 8, {}, d.data.addDays(30), Decimal(75), false };
        mensagens().responder(RespOK);
        EXPECT_TRUE(GravarOS(d)) << mensagens().registros().last().texto.toStdString();
        mensagens().limpar();
        return d.chave;
    }
};

// The NFC-e of a service order issued from its consultation: once authorised, the order is closed (its 3 parts leave
// the stock, its 75,00 bank slip becomes a receivable) and then settled, in the unit that stores the authorisation
// (it used to be marked settled only, and the closing after it was refused). A shop that asks not to close it
// automatically keeps it open.
TEST_F(OrdemServicoNFCe, AutorizacaoFechaEDepoisQuitaAOrdem)
{
    const struct {
        const char* baixarAutomatico;
        const char* estoque;
        const char* receber;
        const char* status;
    } casos[] = { { "S", "33", "75", "Q" }, { "N", "36", "", "A" } };
    int nota = 9000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.baixarAutomatico);
        ASSERT_TRUE(ConfigGrava(QStringLiteral("OS-BAIXAR_AUT_NF"), QString::fromLatin1(c.baixarAutomatico), {}));
        executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 36 WHERE CODIGO = '000000003.52'" });
        const int chave = ordemComBoleto();
        ++nota;
        ASSERT_TRUE(Executa_SQL_Transacao(
            QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL) VALUES (%1, 'NFC', 1)").arg(nota),
            QStringLiteral("teste")));
        {
            UnidadeDeTrabalho unidade;
            Vincula_Pedido_NFCe(unidade, chave, nota, 15, true);
            unidade.commit();
        }
        EXPECT_EQ(valorSql(QStringLiteral("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = ?"), { kPeca })
                      .toStdString(),
            c.estoque);
        EXPECT_EQ(
            Decimal::fromString(
                valorSql(QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ?"),
                    { chave }))
                .normalizado()
                .toString()
                .toStdString(),
            *c.receber ? c.receber : "0");
        EXPECT_EQ(
            valorSql(QStringLiteral("SELECT STATUS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave }).toStdString(),
            c.status);
        EXPECT_EQ(valorSql(QStringLiteral("SELECT VINCULO_TIPO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave }),
            t("NFC"));
    }
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(t("\n")).toStdString();

    // A closing that cannot be done (its instalment number is another sale's) does not lose the authorisation: the
    // order is linked and stays open, its stock untouched, and the user is told to close it.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("OS-BAIXAR_AUT_NF"), QStringLiteral("S"), {}));
    executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 36 WHERE CODIGO = '000000003.52'" });
    const int chave = ordemComBoleto();
    const QString numero
        = valorSql(QStringLiteral("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave });
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CHAVE_TABELA_VENDA, "
                                                     "VALOR) VALUES (-77, '%1/01', 0, 1)")
                                          .arg(numero),
        QStringLiteral("teste")));
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL) VALUES (%1, 'NFC', 1)").arg(++nota),
        QStringLiteral("teste")));
    mensagens().responder(RespOK);
    {
        UnidadeDeTrabalho unidade;
        Vincula_Pedido_NFCe(unidade, chave, nota, 16, true);
        unidade.commit();
    }
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A NFC-e da O.S. foi autorizada, mas a O.S. não pôde ser fechada")));
    EXPECT_EQ(
        valorSql(QStringLiteral("SELECT STATUS || VINCULO_TIPO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave }),
        t("ANFC"));
    EXPECT_EQ(
        valorSql(QStringLiteral("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = ?"), { kPeca }), t("36"));
}

} // namespace
} // namespace pellurix
