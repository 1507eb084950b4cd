#include "finance/receivables_payables/BoletaRegistrada.h"

#include "finance/receivables_payables/BaixaDuplicatasMarcadas.h"
#include "finance/receivables_payables/CadastroDuplicataReceber.h"
#include "finance/receivables_payables/ParcelamentoDuplicata.h"
#include "finance/receivables_payables/tests/ReceberTeste.h"

#include <functional>

namespace pellurix {
namespace {

// P000101/01 of 100,00 with its slip registered at bank 001 by a remittance (billed, its nosso número stored), and
// P000102/01 of 50,00 of the same client, billed by hand, without a slip.
class BoletaRegistradaTeste : public teste::ReceberBase {
protected:
    void SetUp() override
    {
        ReceberBase::SetUp();
        if (HasFatalFailure())
            return;
        duplicata(1, "P000101/01", "100.00");
        duplicata(2, "P000102/01", "50.00");
        executarSql({ "UPDATE DUP_REC SET FATURADO = 'S', NOSSO_NUMERO = '00000000101-P', CODIGO_PORTADOR = '001' "
                      "WHERE ORDEM = 1",
            "UPDATE DUP_REC SET FATURADO = 'S' WHERE ORDEM = 2" });
    }
    QString receber()
    {
        return valor(QStringLiteral("SELECT LIST(NUMERO_DUPLIC || ':' || VALOR || ':' || SITUACAO, ' ') FROM (SELECT "
                                    "* FROM DUP_REC ORDER BY NUMERO_DUPLIC)"));
    }
    // The change as its screen makes it, the answers to its own questions after the slip's.
    struct Mudanca {
        const char* nome;
        std::function<bool(qint64 ordem)> fazer;
        const char* consequencia;
    };
    static std::vector<Mudanca> mudancas()
    {
        return {
            { "split",
                [](qint64 ordem) {
                    return Parcela_Duplicata_Receber(ordem,
                        { QStringLiteral("0010 - JOAO"), QStringLiteral("100,00"), QStringLiteral("2"),
                            QStringLiteral("10/04/2024"), QStringLiteral("NP%1").arg(ordem) });
                },
                "Parcelado, o documento deixa de existir: um pagamento dessa boleta não baixa as parcelas" },
            { "deleted", [](qint64 ordem) { return Exclui_Duplicata_Receber(ordem); },
                "Excluído, um pagamento dessa boleta não baixa nenhum documento" },
            { "value changed",
                [](qint64 ordem) {
                    RegistroDuplicataReceber r = Le_Duplicata_Cadastrada(ordem)->registro;
                    r.valor = QStringLiteral("150,00");
                    r.meioPgto = 7;
                    return Grava_Duplicata_Receber(r, ordem).ordem == ordem;
                },
                "Com o valor alterado para R$ 150,00, um pagamento dessa boleta pelo valor registrado baixa o "
                "documento só pelo que foi pago." },
            { "merged into a bill",
                [](qint64 ordem) {
                    PedidoBaixaMarcadas p;
                    p.ordens = { ordem };
                    return Gera_Boleto_Fatura(p, QStringLiteral("20/03/2024"));
                },
                "Agrupado num boleto/fatura, o documento deixa de existir" },
        };
    }
};

// Splitting, deleting, changing the value of or merging a receivable whose slip is registered at the bank first
// says that the slip stays payable there as registered (split, then the slip paid: nothing settled and the client
// still owing); answered Não nothing changes, answered Sim the change is made. A receivable without a registered
// slip is changed without the question.
TEST_F(BoletaRegistradaTeste, MudancaAvisaQueABoletaContinuaPagavel)
{
    for (const Mudanca& m : mudancas()) {
        SCOPED_TRACE(m.nome);
        const QString antes = receber();
        mensagens().responder(RespNao);
        EXPECT_FALSE(m.fazer(1));
        ASSERT_FALSE(mensagens().registros().isEmpty());
        const auto& pergunta = mensagens().registros().last();
        EXPECT_EQ(pergunta.titulo, QStringLiteral("BOLETA REGISTRADA NO BANCO"));
        EXPECT_TRUE(pergunta.texto.startsWith(QStringLiteral("Boleta registrada no banco:|P000101/01: banco 001, "
                                                             "nosso número 00000000101-P, R$ 100,00||A boleta "
                                                             "continua pagável no banco como foi registrada. ")
            + QString::fromUtf8(m.consequencia)))
            << pergunta.texto.toStdString();
        EXPECT_TRUE(pergunta.texto.endsWith(
            QStringLiteral("|Peça ao banco a baixa ou a alteração do título.||Deseja continuar?")));
        EXPECT_EQ(receber(), antes);
        mensagens().limpar();
    }
    // Told and accepted: the split goes on to its own question.
    mensagens().responder({ RespSim, RespSim });
    EXPECT_TRUE(mudancas().front().fazer(1));
    EXPECT_EQ(mensagens().registros().first().titulo, QStringLiteral("BOLETA REGISTRADA NO BANCO"));
    EXPECT_EQ(receber(), QStringLiteral("NP1/01:50.00:A NP1/02:50.00:A P000102/01:50.00:A"));
    // Without a registered slip, only the change's own question.
    mensagens().limpar();
    mensagens().responder(RespSim);
    EXPECT_TRUE(Exclui_Duplicata_Receber(2));
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().first().titulo, QStringLiteral("EXCLUIR"));
}

} // namespace
} // namespace pellurix
