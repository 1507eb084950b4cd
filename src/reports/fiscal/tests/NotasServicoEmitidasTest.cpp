/*
 * Checks the listing of issued service notes (NFS-e): status, values, totals, log and what happens
 * to files in the wrong branch folder. The tests write XML files and database records for a month,
 * call Carrega_Listagem_NFSe and compare notes and log lines with figures worked out by hand. A
 * note can be cancelled by its own file, by an answer file beside it or by a database record, and
 * gravarNotasDoMes prepares one set that covers these ways. The remaining tests deal with absent
 * values, files that cannot be listed and a branch without a CNPJ.
 */
#include "reports/fiscal/NotasServicoEmitidas.h"

#include "platform/Relogio.h"
#include "reports/fiscal/tests/NfseXmlTeste.h"
#include "testsupport/Literais.h"

namespace pellurix::teste {
namespace {

using relatorios::Carrega_Listagem_NFSe;
using relatorios::FiltroCanceladas;
using relatorios::NotaServicoEmitida;
using relatorios::ResultadoNotasServico;

class NfseAcompanhamento : public relatorios::AcompanhamentoNotas {
public:
    // With cancelarNaPergunta at 0 the test stops at the first condition, so the scan is never
    // cancelled and the questions are not counted.
    bool cancelado() override { return cancelarNaPergunta > 0 && ++perguntas >= cancelarNaPergunta; }
    void fechar() override { ++fechamentos; }
    int perguntas = 0;
    int cancelarNaPergunta = 0;
    int fechamentos = 0;
};

class NotasServicoXml : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(QDateTime(QDate(2023, 7, 5), QTime(9, 0)));
        sessao().sPastaSistema = pasta() + QLatin1Char('/');
        // Branch 5 has the CNPJ that the tests use for notes lying in the wrong folder.
        executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (5, 'LOJA CINCO', 'LOJA5', 'S')",
            "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) VALUES (9005, 'EMPRESA-CGC', "
            "'22.333.444/0001-55', 5)" });
    }
    void TearDown() override
    {
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }
    static relatorios::PedidoNotasServico pedidoNfse(FiltroCanceladas filtro = FiltroCanceladas::Todas)
    {
        // Branch 1 and the whole of June, both end dates included: a note of 30 June is in and one
        // of 1 July is out.
        return { 1, QDate(2023, 6, 1), QDate(2023, 6, 30), filtro };
    }
    static const NotaServicoEmitida* nfse(const ResultadoNotasServico& r, qint64 numero)
    {
        for (const auto& n : r.notas)
            if (n.numero == numero)
                return &n;
        return nullptr;
    }
    // Notes authorised and cancelled each of the four ways.
    void gravarNotasDoMes()
    {
        gravarNfse({ "201", "2023-06-30" }); // the end date
        gravarNfse({ "202", "2023-07-01" });
        // Cancelled inside its own file.
        gravarNfse({ "203", "2023-06-11", kCnpjFilial1, "50.00", "5.00", "2", "0", "2023-06-12T08:00:00" });
        gravarNfse({ "204", "2023-06-12", kCnpjFilial1, "40.00" });
        // Cancelled by an answer file that carries a confirmation with its date.
        gravarCancelamentoNfse("204",
            "<RetCancelamento><NfseCancelamento><Confirmacao><DataHora>2023-06-13T08:00:00"
            "</DataHora></Confirmacao></NfseCancelamento></RetCancelamento>");
        gravarNfse({ "205", "2023-06-13", kCnpjFilial1, "30.00" });
        // The answer is an error, but its code E079 says that the note was already cancelled, so
        // it counts as a cancellation.
        gravarCancelamentoNfse("205",
            "<ListaMensagemRetorno><MensagemRetorno><Codigo>E079</Codigo><Mensagem>Nota já "
            "cancelada</Mensagem></MensagemRetorno></ListaMensagemRetorno>");
        gravarNfse({ "206", "2023-06-14", kCnpjFilial1, "20.00" });
        // A different error code leaves the note authorised: an answer file alone does not cancel
        // it.
        gravarCancelamentoNfse("206",
            "<ListaMensagemRetorno><MensagemRetorno><Codigo>E999</Codigo>"
            "</MensagemRetorno></ListaMensagemRetorno>");
        gravarNfse({ "207", "2023-06-15", kCnpjFilial1, "10.00" });
        // ISS withheld, with a rate of its own in the service values, which is used instead of the
        // note's 2.00.
        gravarNfse({ "208", "2023-06-16", kCnpjFilial1, "60.00", "3.00", "1", "3.00" });
        // The first record cancels 207 by its date. The second has no cancellation date and gives
        // 201 its seller, 7. A record is matched by number, series and provider, with the CNPJ
        // stored punctuated.
        executarSql({ "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, NR_NF_T1C5, SERIE_T1C6, PREST_CPF_CNPJ_T1C7, "
                      "DATA_HORA_CANC_T1C52, SERV_TEC_T1C54) VALUES (1, 207, 1, '11.222.333/0001-81', "
                      "'2023-06-16 10:00:00', 3)",
            "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, NR_NF_T1C5, SERIE_T1C6, PREST_CPF_CNPJ_T1C7, "
            "DATA_HORA_CANC_T1C52, SERV_TEC_T1C54) VALUES (2, 201, 1, '11.222.333/0001-81', NULL, 7)",
            // Another series: not this note's record.
            "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, NR_NF_T1C5, SERIE_T1C6, PREST_CPF_CNPJ_T1C7, "
            "DATA_HORA_CANC_T1C52, SERV_TEC_T1C54) VALUES (3, 206, 2, '11.222.333/0001-81', "
            "'2023-06-16 10:00:00', 3)" });
    }
};

TEST_F(NotasServicoXml, StatusPorCadaViaDeCancelamentoIssEDataFinal)
{
    gravarNotasDoMes();
    NfseAcompanhamento a;
    const auto r = Carrega_Listagem_NFSe(pedidoNfse(), a);
    ASSERT_TRUE(r);
    EXPECT_EQ(a.fechamentos, 1);
    struct Esperado {
        qint64 numero;
        const char* status;
    };
    const Esperado esperados[] = { { 201, "AUTOR..." }, { 203, "CANCEL..." }, { 204, "CANCEL..." },
        { 205, "CANCEL..." }, { 206, "AUTOR..." }, { 207, "CANCEL..." }, { 208, "AUTOR..." } };
    // Seven of the eight notes written; 202 falls outside the period.
    ASSERT_EQ(r->notas.size(), std::size(esperados));
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.numero);
        const NotaServicoEmitida* n = nfse(*r, e.numero);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->status, t(e.status));
        // A note that is not cancelled holds N here, while the NF-e listing leaves the same field
        // empty.
        EXPECT_EQ(n->cancelado, n->status == t("AUTOR...") ? t("N") : t("S"));
    }
    EXPECT_EQ(nfse(*r, 202), nullptr); // issued the day after the end date
    EXPECT_EQ(r->notas.first().numero, 203); // by emission date
    EXPECT_EQ(r->notas.last().numero, 201);

    const NotaServicoEmitida& n201 = *nfse(*r, 201);
    EXPECT_EQ(n201.vendedor, 7);
    EXPECT_EQ(n201.aliquota, d("2.00")); // 0 in the service values: the note's rate
    EXPECT_EQ(n201.iss, d("5.00"));
    EXPECT_EQ(n201.issRetido, d("0"));
    // Discounts are 4.00 + 1.00 and the amounts withheld 0.65 of PIS + 1.50 of IR, from the fixed
    // service values.
    EXPECT_EQ(n201.descontos(), d("5.00"));
    EXPECT_EQ(n201.retencoes(), d("2.15"));
    EXPECT_EQ(n201.numeroRps, 9201);
    EXPECT_EQ(n201.competencia, QDate(2023, 6, 1));
    EXPECT_EQ(n201.cnpjCliente, t("12345678909"));
    EXPECT_EQ(n201.nomeCliente, t("CLIENTE 201"));
    EXPECT_EQ(n201.chave, t("201-nfse.xml"));
    const NotaServicoEmitida& n208 = *nfse(*r, 208);
    EXPECT_EQ(n208.retido, t("S"));
    EXPECT_EQ(n208.aliquota, d("3.00"));
    // A withheld ISS moves to its own field and leaves the ordinary one at zero, so it is not
    // counted twice.
    EXPECT_EQ(n208.iss, d("0"));
    EXPECT_EQ(n208.issRetido, d("3.00"));

    // 201 206 208 authorised (100 + 20 + 60), 203 204 205 207 cancelled (50 + 40 + 30 + 10).
    EXPECT_TRUE(r->log.contains(t("Total Geral de ISSQN         : 30,00")));
    EXPECT_TRUE(r->log.contains(t("Total Geral de ISSQN Retido  : 3,00")));
    EXPECT_TRUE(r->log.contains(t("Total Geral Notas Autorizadas: 180,00")));
    EXPECT_TRUE(r->log.contains(t("Total Geral Notas Canceladas : 130,00")));
    EXPECT_TRUE(r->log.contains(t("Total Geral de NFS-e's       : 310,00")));

    const auto soAutorizadas = Carrega_Listagem_NFSe(pedidoNfse(FiltroCanceladas::NaoCanceladas), a);
    ASSERT_TRUE(soAutorizadas);
    EXPECT_EQ(soAutorizadas->notas.size(), 3);
    // A total that the filter excludes is absent, not zero.
    EXPECT_FALSE(soAutorizadas->totais.canceladas);
    EXPECT_TRUE(soAutorizadas->log.contains(t("Total Geral de NFS-e's       : 180,00")));
    const auto soCanceladas = Carrega_Listagem_NFSe(pedidoNfse(FiltroCanceladas::Canceladas), a);
    ASSERT_TRUE(soCanceladas);
    EXPECT_EQ(soCanceladas->notas.size(), 4);
    EXPECT_FALSE(soCanceladas->totais.autorizadas);
    // The only withheld ISS belongs to 208, which is authorised and so is not in this list.
    EXPECT_FALSE(soCanceladas->log.contains(t("Total Geral de ISSQN Retido  : 3,00")));
}

// A note whose file carries its ISS but neither its base nor its net value (the "Vr.tot.NF 0,00" beside an
// ISS): both come from its own values by the published rule, and so does its total in the log; a withheld ISS is
// taken off the net value too.
TEST_F(NotasServicoXml, SemValorLiquidoNoArquivoOTotalEOValorDaNota)
{
    // The net value "0" never reaches the file, because the last argument leaves out that element.
    // The two notes differ in whether the ISS is withheld.
    gravarNfse({ "301", "2023-06-05", kCnpjFilial1, "0", "1.60", "2", "0", "", "1", true });
    gravarNfse({ "302", "2023-06-06", kCnpjFilial1, "0", "2.20", "1", "0", "", "1", true });
    NfseAcompanhamento a;
    const auto r = Carrega_Listagem_NFSe(pedidoNfse(), a);
    ASSERT_TRUE(r);
    struct Caso {
        qint64 numero;
        const char* total; // 110 less the withheld PIS 0,65 and IR 1,50, the discounts 4 and 1, the ISS withheld
        const char* base; // 110 less the unconditional discount 4
    };
    // 110 - 0.65 - 1.50 - 4 - 1 = 102.85 for note 301. Note 302 also loses its withheld ISS of
    // 2.20, which gives 100.65. The log total is the sum of both, 203,50.
    for (const Caso& c : { Caso { 301, "102.85", "106" }, Caso { 302, "100.65", "106" } }) {
        SCOPED_TRACE(c.numero);
        const NotaServicoEmitida* n = nfse(*r, c.numero);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->total, d(c.total));
        EXPECT_EQ(n->baseCalculo, d(c.base));
    }
    EXPECT_TRUE(r->log.contains(t("Total Geral de NFS-e's       : 203,50")))
        << r->log.join(QLatin1Char('\n')).toStdString();
}

TEST_F(NotasServicoXml, OutraFilialMovidaSemSobrescreverDesconhecidoCompEIlegivel)
{
    const QString daFilial5 = gravarNfse({ "301", "2023-06-10", kCnpjFilial2 });
    // The name is already taken in branch 5's folder, so the move has to find another one.
    const QString jaNoDestino = nfsePasta(5) + t("301-nfse.xml");
    gravarArquivoNota(jaNoDestino, "<outra/>", QDate(2023, 6, 10));
    // Also issued by branch 5, but its name starts with comp: it is neither listed nor moved.
    const QString comp = gravarNfse({ "302", "2023-06-10", kCnpjFilial2 }, 1, t("comp302-nfse.xml"));
    gravarNfse({ "303", "2023-06-10", "99888777000166" });
    // The elements are never closed, so the file cannot be parsed; it is named in the log and the
    // scan goes on to the next.
    gravarArquivoNota(nfsePasta(1) + t("304-nfse.xml"), "<CompNfse><Nfse>", QDate(2023, 6, 10));
    gravarNfse({ "305" });

    mensagens().responder(RespOK);
    NfseAcompanhamento a;
    const auto r = Carrega_Listagem_NFSe(pedidoNfse(), a);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->notas.size(), 1);
    EXPECT_EQ(r->notas[0].numero, 305);
    EXPECT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(mensagens().exibiu(t("Existem notas com emissor não encontrado!")));
    EXPECT_FALSE(QFile::exists(daFilial5));
    // Unlike the NF-e, which stays put when the name is taken, the service note is moved with _2
    // added to its name. The log keeps the original name.
    EXPECT_TRUE(QFile::exists(nfsePasta(5) + t("301-nfse_2.xml")));
    QFile destino(jaNoDestino);
    ASSERT_TRUE(destino.open(QIODevice::ReadOnly));
    EXPECT_EQ(destino.readAll(), QByteArray("<outra/>"));
    EXPECT_TRUE(QFile::exists(comp));
    EXPECT_TRUE(r->log.contains(t("301-nfse.xml")));
    EXPECT_TRUE(r->log.contains(t("303-nfse.xml")));
    EXPECT_TRUE(r->log.contains(t("Arquivo XML ilegível, não lido: 304-nfse.xml")));
}

TEST_F(NotasServicoXml, SemCnpjDaFilialNadaLidoNemMovidoECancelarEsvazia)
{
    const QString daFilial5 = gravarNfse({ "401", "2023-06-10", kCnpjFilial2 });
    gravarNfse({ "402" });
    NfseAcompanhamento cancela;
    // Interrupted at the first question, before any result exists; the progress is still closed.
    cancela.cancelarNaPergunta = 1;
    EXPECT_FALSE(Carrega_Listagem_NFSe(pedidoNfse(), cancela));
    EXPECT_EQ(cancela.fechamentos, 1);

    // Without its own CNPJ, branch 1 cannot be told apart from other issuers, so notes must be
    // neither listed nor moved.
    executarSql({ "DELETE FROM CONFIG WHERE SECAO_CAMPO = 'EMPRESA-CGC' AND FILIAL = 1" });
    mensagens().responder(RespOK);
    NfseAcompanhamento a;
    const auto r = Carrega_Listagem_NFSe(pedidoNfse(), a);
    // Here there is a result with no notes, together with a message, whereas the interrupted scan
    // above returned none.
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->notas.isEmpty());
    // The file is still in branch 1's folder after both scans, although its issuer, branch 5, is
    // registered.
    EXPECT_TRUE(QFile::exists(daFilial5));
    EXPECT_TRUE(mensagens().exibiu(t("Nenhuma nota foi lida")));
}

} // namespace
} // namespace pellurix::teste
