#include "EmissaoTeste.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "sales/consultation/ConsultaVendas.h"
#include "shared/data/SqlGenerico.h"

// The NFC-e road asks the sale's live note of any kind in its unit of work: a sale made into an NF-e, or sold with a
// fiscal coupon, on another workstation after this one listed it gets no NFC-e.
namespace pellurix {
namespace {

class NotaUnicaNFCe : public teste::EmissaoTeste {
protected:
    // The order consultation's row as workstation A loaded it, before B acted.
    LinhaConsultaVenda linhaDoPedido() const
    {
        FiltroConsultaVendas filtro;
        filtro.todosPeriodos = true;
        for (const LinhaConsultaVenda& l : Consulta_Local(filtro))
            if (l.chave == pedido)
                return l;
        return {};
    }
    int nfcDoPedido() const
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC N JOIN VEN_BASIC P ON N.ORIGEM_DOC = "
                                    "P.NR_PED_ORC_OS WHERE P.CHAVE_TABELA = ? AND N.TIPO_DOC = 'NFC'"),
            { pedido })
            .toInt();
    }
};

// Workstations A and B show the order list; B makes the order into an NF-e (saved, not sent yet) or prints its
// fiscal coupon; A, without refreshing, presses "&Validar NFCe" on the row it shows: refused naming B's note, nothing
// cloned or sent.
TEST_F(NotaUnicaNFCe, ConsultaDesatualizadaNaoEmiteNFCeDeVendaComOutraNota)
{
    const LinhaConsultaVenda vista = linhaDoPedido();
    ASSERT_EQ(vista.chave, pedido);
    ASSERT_TRUE(vista.vinculoDoc().isEmpty());
    const QString numero
        = valor(QStringLiteral("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido });
    const struct {
        const char* caso;
        QList<QString> linhasDeB;
        const char* recusa;
    } casos[] = {
        { "NF-e",
            { QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, NR_NF, ORIGEM_DOC, "
                             "CANCELADO) VALUES (900, 'NF', 'NF01-7', 1, 7, '%1', 'N')")
                    .arg(numero),
                QStringLiteral(
                    "INSERT INTO VEN_NF (CHAVE_TABELA, NFE_ENVIADA, PEDIDO_RECUPERADO) VALUES (900, 'N', %1)")
                    .arg(pedido),
                QStringLiteral("UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = 'NF', VINCULO_DOC = 'NF01-7' WHERE "
                               "CHAVE_TABELA = %1")
                    .arg(pedido) },
            "Já foi emitido NF Nº NF01-7 através da recuperação deste pedido (ainda não enviada)" },
        { "cupom fiscal",
            { QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, NR_CUPOM_FISCAL, "
                             "ORIGEM_DOC, CANCELADO) VALUES (901, 'ECF', 'ECF01-44-901', 1, '44', '%1', 'N')")
                    .arg(numero),
                QStringLiteral("UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = 'ECF', VINCULO_DOC = '44' WHERE "
                               "CHAVE_TABELA = %1")
                    .arg(pedido) },
            "Esta venda já tem o cupom fiscal número 44: não será emitida outra nota fiscal para ela." },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const QString& sql : c.linhasDeB)
            ASSERT_TRUE(Executa_SQL_Transacao(sql, QStringLiteral("teste"))) << sql.toStdString();
        mensagens().limpar();
        mensagens().responder(RespOK);
        QStringList andamento;
        Valida_NFCe_Pedido(vista, andamento);
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.recusa))) << andamento.join(u'\n').toStdString();
        EXPECT_EQ(nfcDoPedido(), 0) << "an NFC document was cloned";
        // B's note goes (cancelled) before the next case.
        ASSERT_TRUE(Executa_SQL_Transacao(
            QStringLiteral("UPDATE VEN_BASIC SET CANCELADO = 'S' WHERE CHAVE_TABELA IN (900, 901)"),
            QStringLiteral("teste")));
    }
}

} // namespace
} // namespace pellurix
