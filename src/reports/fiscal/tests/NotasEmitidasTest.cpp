/*
 * Checks the reading of NF-e and NFC-e files into a list of issued documents with status, totals
 * and log. A table of cases gives each file together with the row it should become; the tests
 * write the files, call Carrega_Listagem_XML and compare the result with totals added up
 * separately from the table. Cancellation can come from an event file or from the database row, so
 * the fixture also writes sales rows. Other tests cover files that belong to another branch, empty
 * or interrupted scans, and the rules particular to the NFC-e.
 */
#include "platform/Relogio.h"
#include "reports/fiscal/tests/NotasXmlTeste.h"
#include "shared/core/Sessao.h"
#include "testsupport/Literais.h"

#include <QFile>

namespace pellurix::teste {
namespace {

using relatorios::Carrega_Listagem_XML;
using relatorios::FiltroCanceladas;
using relatorios::ModeloNota;
using relatorios::ResultadoNotasEmitidas;

// Stands in for the progress window and counts the calls made to it. The scan has to call fechar
// once whether it finishes or is interrupted, and fechamentos shows that.
class AcompanhamentoContado : public relatorios::AcompanhamentoNotas {
public:
    void abrir(const QString&, int maximo) override { this->maximo = maximo; }
    // The question is counted before the comparison, so 1 cancels at the first question. With 0
    // the scan is never cancelled, though the questions are still counted.
    bool cancelado() override { return ++perguntas >= cancelarNaPergunta && cancelarNaPergunta > 0; }
    void fechar() override { ++fechamentos; }
    int maximo = 0;
    int perguntas = 0;
    int cancelarNaPergunta = 0;
    int fechamentos = 0;
};

// What a document of the year should become: listed or not, its status, and whether it counts as cancelled.
struct CasoNota {
    const char* descricao;
    NotaXml nota;
    bool listada;
    const char* status;
    bool cancelada;
};

// Tests pick entries by position (0, 5, 8 and 11), so new cases belong at the end. Ten of the
// fourteen are listed; the other four are left out by emission date, model, truncated content or
// the date on which the file was written.
const CasoNota kCasosNotas[] = {
    { "autorizada de venda", { "101", kCnpjFilial1, "100", "2023-06-10", "5102", "100.10" }, true, "AUTOR...", false },
    { "100 com evento de cancelamento",
        { "102", kCnpjFilial1, "100", "2023-06-11", "5102", "200.20", "55", nullptr, nullptr, true }, true, "CANCEL...",
        true },
    { "218 no arquivo sem cancelamento gravado conta como autorizada",
        { "103", kCnpjFilial1, "218", "2023-06-12", "6102", "30.03" }, true, "", false },
    { "150 sem texto de status", { "104", kCnpjFilial1, "150", "2023-06-13", "5915", "40.04" }, true, "", false },
    { "110 denegada de venda", { "105", kCnpjFilial1, "110", "2023-06-14", "5102", "50.05" }, true, "DENEG...", false },
    { "pendente sem protocolo", { "106", kCnpjFilial1, nullptr, "2023-06-15", "5102", "60.06" }, true, "PENDEN..",
        false },
    { "emitida antes do início", { "107", kCnpjFilial1, "100", "2023-05-20", "5102", "70.07" }, false, "", false },
    { "modelo 65 no nome de NF-e", { "108", kCnpjFilial1, "100", "2023-06-16", "5102", "80.08", "65" }, false, "",
        false },
    { "arquivo truncado",
        { "109", kCnpjFilial1, "100", "2023-06-17", "5102", "90.09", "55", nullptr, nullptr, false, true }, false, "",
        false },
    { "chNFe com ../ não vira caminho",
        { "110", kCnpjFilial1, "100", "2023-06-18", "5102", "11.11", "55", nullptr, "../../110" }, true, "AUTOR...",
        false },
    { "gravada fora da janela", { "111", kCnpjFilial1, "100", "2023-06-19", "5102", "12.12", "55", "2023-01-02" },
        false, "", false },
    // Cancelled by this program: its row says so (the database row the fixture writes), the file still says 100.
    { "cancelada no sistema", { "112", kCnpjFilial1, "100", "2023-06-20", "5102", "13.13" }, true, "CANCEL...", true },
    { "301 denegada pelo emitente", { "113", kCnpjFilial1, "301", "2023-06-21", "5102", "200.00" }, true, "DENEG...",
        false },
    { "302 denegada pelo destinatário", { "114", kCnpjFilial1, "302", "2023-06-22", "5102", "3000.00" }, true,
        "DENEG...", false },
};
// Entry 11 is note 112. Its file reports status 100, so only the database row written by SetUp can
// make it cancelled.
const NotaXml& kCanceladaNoSistema = kCasosNotas[11].nota;

class NotasEmitidasXml : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // The clock is in December, after the June to November period that pedido() asks for.
        plataforma::fixarRelogio(QDateTime(QDate(2023, 12, 20), QTime(9, 0)));
        sessao().sPastaSistema = pasta() + QLatin1Char('/');
        // Branch 2 is the second known issuer; files carrying its CNPJ can be moved to its folder,
        // while those of an unregistered CNPJ cannot.
        executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'LOJA DOIS', 'LOJA2', 'S')",
            "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) VALUES (9002, 'EMPRESA-CGC', "
            "'22.333.444/0001-55', 2)" });
        gravarNotaNoBanco(5001, kCanceladaNoSistema, true);
        // Note 101 also has a row, not cancelled, which shows that the row's cancellation mark
        // counts and not its mere presence.
        gravarNotaNoBanco(5002, kCasosNotas[0].nota, false);
    }
    // The note's rows as the emission and its cancellation leave them.
    void gravarNotaNoBanco(int chaveTabela, const NotaXml& nota, bool cancelada, const char* tipo = "NF")
    {
        // The two rows are joined by CHAVE_TABELA, and CHAVE_NFE ties them to the file, so it is
        // calculated from the same note that is written to disk. A cancelled note gets S and
        // status 135, another one N and 100.
        executarSql({ QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_NF, FILIAL, DATA_EMISSAO, "
                                     "CANCELADO, VENDA) VALUES (%1, '%2', %3, 1, '%4', '%5', 'N')")
                          .arg(chaveTabela)
                          .arg(QLatin1String(tipo), QLatin1String(nota.numero), QLatin1String(nota.emissao),
                              QLatin1String(cancelada ? "S" : "N"))
                          .toUtf8()
                          .constData(),
            QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, CHAVE_NFE, STATUS_NF) VALUES (%1, '%2', '%3')")
                .arg(chaveTabela)
                .arg(chaveNotaXml(nota), QLatin1String(cancelada ? "135" : "100"))
                .toUtf8()
                .constData() });
    }
    void TearDown() override
    {
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }
    static relatorios::PedidoNotasEmitidas pedido(FiltroCanceladas filtro = FiltroCanceladas::Todas)
    {
        // Branch 1, with both end dates given. The period starts on 1 June, which leaves out note
        // 107 of 20 May.
        return { ModeloNota::NFe, 1, QDate(2023, 6, 1), QDate(2023, 11, 30), filtro };
    }
    static const relatorios::DocumentoEmitido* documento(const ResultadoNotasEmitidas& r, qint64 numero)
    {
        for (const auto& d : r.documentos)
            if (d.numero == numero)
                return &d;
        // Null means not listed, which the callers use as an expected outcome and not only as a
        // failure.
        return nullptr;
    }
};

TEST_F(NotasEmitidasXml, CadaCasoListadoComSeuStatusETotaisIguaisAosDosArquivos)
{
    for (const CasoNota& c : kCasosNotas)
        gravarNotaXml(c.nota);
    // The key "../../110" would name <installation>/NFe/110-caneve.xml.
    gravarArquivoNota(pasta(QStringLiteral("NFe/110-caneve.xml")), "<procEventoNFe/>", QDate(2023, 6, 18));

    AcompanhamentoContado acompanhamento;
    const std::optional<ResultadoNotasEmitidas> r = Carrega_Listagem_XML(pedido(), acompanhamento);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(acompanhamento.fechamentos, 1);

    // The expected sums are built from the table and not from the result, following the same rules
    // as the listing.
    Decimal vendas, vendasCanceladas, autorizadas, canceladas, cfop5102;
    for (const CasoNota& c : kCasosNotas) {
        SCOPED_TRACE(c.descricao);
        const relatorios::DocumentoEmitido* doc = documento(*r, QString::fromLatin1(c.nota.numero).toLongLong());
        // The assertion covers both directions: a missing row that should be listed and a listed
        // row that should be missing.
        ASSERT_EQ(doc != nullptr, c.listada);
        if (!doc)
            continue;
        const Decimal total = d(c.nota.total);
        EXPECT_EQ(doc->status, t(c.status));
        EXPECT_EQ(doc->cancelado, c.cancelada ? t("S") : QString());
        EXPECT_EQ(doc->total, total);
        // A pending note is listed but enters no sum, so the 60.06 of note 106 appears in none of
        // the totals.
        if (doc->pendente())
            continue;
        // Added before the denied notes are skipped, because the total by CFOP includes them, and
        // the cancelled ones too: 100.10 + 200.20 + 50.05 + 11.11 + 13.13 + 200.00 + 3000.00 =
        // 3574.59 for 5102.
        if (t(c.nota.cfop) == t("5102"))
            cfop5102 += total;
        // A denied note is listed, and counted neither as authorised nor as a sale.
        if (doc->status == relatorios::kStatusDenegada)
            continue;
        const bool venda = relatorios::CFOP_De_Venda(t(c.nota.cfop), ModeloNota::NFe);
        (c.cancelada ? canceladas : autorizadas) += total;
        if (venda)
            vendas += total;
        if (venda && c.cancelada)
            vendasCanceladas += total;
    }
    // Some totals are optional and may be absent when nothing was added, so they are compared as
    // zero in that case.
    EXPECT_EQ(r->totais.vendas.value_or(Decimal()), vendas);
    EXPECT_EQ(r->totais.vendasCanceladas, vendasCanceladas);
    EXPECT_EQ(r->totais.autorizadas.value_or(Decimal()), autorizadas);
    EXPECT_EQ(r->totais.canceladas.value_or(Decimal()), canceladas);
    EXPECT_EQ(r->totais.porCfop.value(t("5102")), cfop5102);
    // An operation that is not a sale still has its own total by CFOP.
    EXPECT_EQ(r->totais.porCfop.value(t("5915")), d("40.04"));
    EXPECT_TRUE(r->listouNotas);

    // The values of a row as written; the name upper-cased with its entity read.
    const relatorios::DocumentoEmitido* primeira = documento(*r, 101);
    EXPECT_EQ(primeira->serieNF, t("1-101"));
    EXPECT_EQ(primeira->emissao, QDate(2023, 6, 10));
    EXPECT_EQ(primeira->cnpjCliente, t("12345678909"));
    EXPECT_EQ(primeira->nomeCliente, t("CLIENTE & CIA 101"));
    EXPECT_EQ(primeira->tipo, t("Saída"));
    EXPECT_EQ(primeira->frete, d("2.5"));
    EXPECT_EQ(primeira->cofins, d("3"));
    EXPECT_EQ(documento(*r, 106)->chave, chaveNotaXml(kCasosNotas[5].nota));
    // Ordered by emission date, then number; each listed note once, whole.
    int listadas = 0;
    for (const CasoNota& c : kCasosNotas)
        listadas += c.listada ? 1 : 0;
    // Equal sizes rule out duplicates and extra rows, since the loop above has already found each
    // expected note.
    ASSERT_EQ(r->documentos.size(), listadas);
    for (int i = 1; i < r->documentos.size(); ++i) {
        const relatorios::DocumentoEmitido& antes = r->documentos[i - 1];
        const relatorios::DocumentoEmitido& depois = r->documentos[i];
        EXPECT_TRUE(antes.emissao < depois.emissao || (antes.emissao == depois.emissao && antes.numero < depois.numero))
            << antes.numero << " / " << depois.numero;
        // The text column joins series and number, as in 1-101; the part after the dash has to
        // agree with the numeric field.
        EXPECT_EQ(depois.serieNF.section(QLatin1Char('-'), 1).toLongLong(), depois.numero);
    }

    const QStringList& log = r->log;
    // The denied notes (50,05, 200,00 and 3.000,00) in none of them.
    EXPECT_TRUE(log.contains(t("Total CFOP de Vendas: 354,57"))) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.contains(t("Total CFOP de Vendas (sem cancelamentos): 141,24")));
    EXPECT_TRUE(log.contains(t("Total Geral Notas Autorizadas: 181,28")));
    EXPECT_TRUE(log.contains(t("Total Geral Notas Canceladas: 213,33")));
    EXPECT_TRUE(log.contains(t("Vendas Total do CFOP    5915 : 40,04")));
    // Note 106 is the only pending one, so the log names its file and counts one. Note 109 is
    // truncated and is reported as incomplete instead of being listed.
    EXPECT_TRUE(log.contains(t("Número: 1-106      Arquivo: ") + chaveNotaXml(kCasosNotas[5].nota) + t("-nfe.xml")));
    EXPECT_TRUE(log.contains(t("---Total:1 nota(s) pendentes de atualização (falta baixar o XML atualizado).")));
    EXPECT_TRUE(
        log.contains(t("Arquivo XML incompleto, não lido: ") + chaveNotaXml(kCasosNotas[8].nota) + t("-nfe.xml")));
    EXPECT_TRUE(log.contains(t("###") + QString(74, QLatin1Char('-'))));
}

TEST_F(NotasEmitidasXml, FiltroDeCanceladasPeloCancelamentoGuardado)
{
    for (const CasoNota& c : kCasosNotas)
        gravarNotaXml(c.nota);
    AcompanhamentoContado a;
    // Read apart: the notes of the files whose database row is cancelled, and those with a cancellation event.
    QStringList esperadas;
    // The expected numbers come from the table and a direct query, apart from the code under test.
    // Notes with no protocol status are passed over, since a pending note cannot be counted as
    // cancelled.
    for (const CasoNota& c : kCasosNotas)
        if (c.listada && !QString::fromLatin1(c.nota.status ? c.nota.status : "").isEmpty()
            && (c.nota.eventoCancelamento
                || valorSql(QStringLiteral("SELECT B.CANCELADO FROM VEN_BASIC B, VEN_NF N WHERE N.CHAVE_TABELA = "
                                           "B.CHAVE_TABELA AND N.CHAVE_NFE = ?"),
                       { chaveNotaXml(c.nota) })
                    == QLatin1String("S")))
            esperadas << QString::fromLatin1(c.nota.numero);
    // 102 gets here by its event and 112 by its row. Fixing the pair stops the test from passing
    // with an empty expectation.
    ASSERT_EQ(esperadas, QStringList({ QStringLiteral("102"), QStringLiteral("112") }));
    const auto naoCanceladas = Carrega_Listagem_XML(pedido(FiltroCanceladas::NaoCanceladas), a);
    ASSERT_TRUE(naoCanceladas);
    const auto canceladas = Carrega_Listagem_XML(pedido(FiltroCanceladas::Canceladas), a);
    ASSERT_TRUE(canceladas);
    QStringList listadas;
    for (const auto& doc : canceladas->documentos)
        listadas << QString::number(doc.numero);
    EXPECT_EQ(listadas, esperadas);
    // The two filters have to be complementary for these notes: what one lists, the other leaves
    // out.
    for (const QString& numero : esperadas)
        EXPECT_EQ(documento(*naoCanceladas, numero.toLongLong()), nullptr) << numero.toStdString();
    // A 218 inside the file, with nothing stored, is not a cancellation.
    EXPECT_NE(documento(*naoCanceladas, 103), nullptr);

    // The NFC-e the same: cancelled here, by its row, whatever its file says.
    const NotaXml nfce { "406", kCnpjFilial1, "100", "2023-07-06", "5102", "15.00", "65" };
    gravarNotaXml(nfce, 1, ModeloNota::NFCe);
    // The row is of type NFC and cancelled while the file says 100, so the status expected below
    // can only come from the database.
    gravarNotaNoBanco(5003, nfce, true, "NFC");
    relatorios::PedidoNotasEmitidas p = pedido(FiltroCanceladas::Canceladas);
    p.modelo = ModeloNota::NFCe;
    const auto nfceCanceladas = Carrega_Listagem_XML(p, a);
    ASSERT_TRUE(nfceCanceladas);
    ASSERT_EQ(nfceCanceladas->documentos.size(), 1);
    EXPECT_EQ(nfceCanceladas->documentos[0].status, t("CANCEL..."));
}

TEST_F(NotasEmitidasXml, ArquivosDeOutraFilialMovidosSemSobrescreverEEmitenteDesconhecidoAvisaUmaVez)
{
    // Both notes belong to branch 2 but are written into the folder of branch 1, which is the one
    // scanned first.
    const QString movida = gravarNotaXml({ "201", kCnpjFilial2 });
    NotaXml existente { "202", kCnpjFilial2 };
    const QString fica = gravarNotaXml(existente);
    const QString jaNoDestino = pastaLocalNotas(ModeloNota::NFe, 2) + QFileInfo(fica).fileName();
    // A file of the same name already waits in branch 2's folder. Its content differs, so reading
    // it back shows whether it was overwritten.
    gravarArquivoNota(jaNoDestino, "<outra/>", QDate(2023, 6, 10));
    gravarNotaXml({ "203", "99888777000166" });
    gravarNotaXml({ "204", "99888777000166" });
    gravarNotaXml({ "205", kCnpjFilial1, nullptr }); // pending only

    mensagens().responder(RespOK);
    AcompanhamentoContado a;
    const auto r = Carrega_Listagem_XML(pedido(), a);
    ASSERT_TRUE(r);
    // Two notes have an unknown issuer, yet one message is shown for the whole scan.
    EXPECT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(mensagens().exibiu(t("Existem notas com emissor não encontrado!")));
    EXPECT_FALSE(QFile::exists(movida));
    EXPECT_TRUE(QFile::exists(pastaLocalNotas(ModeloNota::NFe, 2) + QFileInfo(movida).fileName()));
    // With its name taken at the destination, the file stays where it was; it is neither renamed
    // nor deleted.
    EXPECT_TRUE(QFile::exists(fica));
    QFile destino(jaNoDestino);
    ASSERT_TRUE(destino.open(QIODevice::ReadOnly));
    EXPECT_EQ(destino.readAll(), QByteArray("<outra/>"));
    EXPECT_TRUE(r->log.contains(QFileInfo(movida).fileName()));
    EXPECT_TRUE(r->log.contains(t("Atenção! Não foi encontrada a filial emissora das notas abaixo.")));
    // Only a pending document: listed, but nothing with a protocol.
    EXPECT_FALSE(r->listouNotas);
    ASSERT_EQ(r->documentos.size(), 1);
    EXPECT_TRUE(r->documentos[0].pendente());

    // The next scan of branch 2 lists the moved document.
    relatorios::PedidoNotasEmitidas filial2 = pedido();
    filial2.filial = 2;
    // Moving a file does not add it to the list being built. It appears when its own branch is
    // read.
    const auto r2 = Carrega_Listagem_XML(filial2, a);
    ASSERT_TRUE(r2);
    EXPECT_NE(documento(*r2, 201), nullptr);
}

TEST_F(NotasEmitidasXml, SemArquivoNaJanelaOuCanceladoParaEmSilencio)
{
    gravarNotaXml({ "301" });
    mensagens().responder(RespOK);
    AcompanhamentoContado a;
    // Written in June: a December report looks at files written from November on.
    relatorios::PedidoNotasEmitidas dezembro = pedido();
    dezembro.inicial = QDate(2023, 12, 1);
    dezembro.final = QDate(2023, 12, 31);
    // No result at all, as opposed to a result with an empty list, when no file falls inside the
    // window.
    EXPECT_FALSE(Carrega_Listagem_XML(dezembro, a));
    EXPECT_TRUE(mensagens().exibiu(t("Não existem arquivos no período filtrado!")));

    AcompanhamentoContado cancela;
    cancela.cancelarNaPergunta = 1;
    EXPECT_FALSE(Carrega_Listagem_XML(pedido(), cancela));
    // An interrupted scan also returns no result, but it still has to close the progress window.
    EXPECT_EQ(cancela.fechamentos, 1);
}

TEST_F(NotasEmitidasXml, NFCeSemVendaCanceladaNemCfop5922)
{
    gravarNotaXml({ "401", kCnpjFilial1, "135", "2023-07-01", "5102", "10.00", "65" }, 1, ModeloNota::NFCe);
    gravarNotaXml({ "402", kCnpjFilial1, "100", "2023-07-02", "5922", "20.00", "65" }, 1, ModeloNota::NFCe);
    gravarNotaXml({ "403", kCnpjFilial1, "100", "2023-07-03", "5102", "30.00", "65" }, 1, ModeloNota::NFCe);
    // A model 55 document placed in the NFC-e folder. It is not listed, which is why three rows
    // are expected from four files.
    gravarNotaXml({ "404", kCnpjFilial1, "100", "2023-07-04", "5102", "40.00", "55" }, 1, ModeloNota::NFCe);
    AcompanhamentoContado a;
    relatorios::PedidoNotasEmitidas p = pedido();
    p.modelo = ModeloNota::NFCe;
    const auto r = Carrega_Listagem_XML(p, a);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->documentos.size(), 3);
    // 135 inside the file, with no cancellation stored: not shown as cancelled, counted as authorised.
    EXPECT_EQ(r->documentos[0].status, QString());
    // 10 + 20 + 30 = 60 authorised. Note 402 has CFOP 5922, which is not a sale for the NFC-e, so
    // sales come to 10 + 30 = 40.
    EXPECT_EQ(r->totais.autorizadas.value_or(Decimal()), d("60"));
    EXPECT_EQ(r->totais.vendas.value_or(Decimal()), d("40"));
    EXPECT_TRUE(r->log.contains(t("Vendas Total: 40,00 ( Só CFOP de Vendas )")));
    EXPECT_TRUE(r->log.contains(t("Total das notas Autorizadas: 60,00")));

    // 98 sales CFOPs for the NF-e, the same without 5922 and 6922 for the NFC-e.
    int nfe = 0;
    int nfce = 0;
    // Each true result adds one, so the sums count the sales codes over the whole range. A code
    // added or removed by mistake changes the count even if no other test uses it.
    for (int cfop = 1000; cfop <= 7999; ++cfop) {
        nfe += relatorios::CFOP_De_Venda(QString::number(cfop), ModeloNota::NFe);
        nfce += relatorios::CFOP_De_Venda(QString::number(cfop), ModeloNota::NFCe);
    }
    EXPECT_EQ(nfe, 98);
    EXPECT_EQ(nfce, 96);
    EXPECT_TRUE(relatorios::CFOP_De_Venda(t("7102"), ModeloNota::NFe));
    EXPECT_FALSE(relatorios::CFOP_De_Venda(t("7103"), ModeloNota::NFe));
}

} // namespace
} // namespace pellurix::teste
