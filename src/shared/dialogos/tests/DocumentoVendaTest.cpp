/*
 * Checks how a sale document is identified, read, linked to its invoices, totalled and picked from
 * a list. The tests insert their own rows and compare what the functions return. Rows are tied in
 * two ways: CHAVE_TABELA joins a VEN_BASIC header to its invoice, item and service rows, while the
 * document number is repeated in VINCULO_DOC and ORIGEM_DOC of other headers. The selection tests
 * swap the consultation form for a class with static state, so the row to be picked has to be set
 * before the call.
 */
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/vendas/DocumentoVenda.h"

#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/seguranca/Senhas.h"
#include "shared/vendas/SelecaoDocumento.h"
#include "shared/vendas/ValoresDocumento.h"
#include "shared/vendas/VinculosDocumento.h"
#include "testsupport/AmbienteTeste.h"

#include <QSqlQuery>

namespace pellurix {
namespace {

TEST(IdentidadeDocumento, TextoDoTipoEDoNumero)
{
    // The type fills exactly three characters and the number follows with no separator. "OS" gains
    // one blank, an empty type becomes three blanks, and "INUT" is cut to "INU".
    const struct {
        const char *tipo, *numero, *texto;
    } casos[] = {
        { "OS", "OS01-14", "OS OS01-14" },
        { "PED", "PED01-123", "PEDPED01-123" },
        { "NFC", "NFC02-9", "NFCNFC02-9" },
        { "", "ORC01-1", "   ORC01-1" },
        { "INUT", "INUTILIZAR01-5", "INUINUTILIZAR01-5" },
    };
    for (const auto& c : casos) {
        TIDDocVenda documento;
        documento.TIPO_DOC = QString::fromUtf8(c.tipo);
        documento.NR_PED_ORC_OS = QString::fromUtf8(c.numero);
        EXPECT_EQ(Texto_IDDocVenda(documento), QString::fromUtf8(c.texto)) << c.tipo;
    }
}

class DocumentoVenda : public BancoTeste { };

TEST_F(DocumentoVenda, NumeroRepetidoGuardaASuaPropriaChave)
{
    // One number on three rows: two orders in different branches and a quotation. Neither the
    // number alone nor type plus number identifies a row; only the key does.
    executarSql({
        "INSERT INTO FILIAIS (CODIGO, NOME) VALUES (2, 'FILIAL 2')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (10, 'PED', 'PED01-7', 1)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (11, 'PED', 'PED01-7', 2)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (12, 'ORC', 'PED01-7', 1)",
    });
    TIDDocVenda documento = Monta_IDDocVenda(QStringLiteral("11"));
    EXPECT_EQ(documento.TIPO_DOC, QStringLiteral("PED"));
    EXPECT_EQ(documento.NR_PED_ORC_OS, QStringLiteral("PED01-7"));
    EXPECT_EQ(documento.CHAVE_TABELA, QStringLiteral("11"));
    // A key with no row gives a document with its fields empty, not an error.
    EXPECT_EQ(Monta_IDDocVenda(QStringLiteral("99")), TIDDocVenda {});

    QString valor;
    // While the document has its key, the key decides which row is read. The field name is
    // accepted in lower case too.
    Campo_Documento_Venda(documento, QStringLiteral("chave_tabela"), valor);
    EXPECT_EQ(valor, QStringLiteral("11")) << "the picked row, not the first one with that number";
    // Without the key the search falls back to type and number, which rows 10 and 11 both match.
    // Either is accepted, so callers that need one exact row must keep CHAVE_TABELA filled.
    documento.CHAVE_TABELA.clear();
    Campo_Documento_Venda(documento, QStringLiteral("CHAVE_TABELA"), valor);
    EXPECT_TRUE(valor == QStringLiteral("10") || valor == QStringLiteral("11")) << valor.toStdString();
    documento.TIPO_DOC = QStringLiteral("ORC");
    Campo_Documento_Venda(documento, QStringLiteral("CHAVE_TABELA"), valor);
    EXPECT_EQ(valor, QStringLiteral("12")) << "found by type and number";
    documento.NR_PED_ORC_OS = QStringLiteral("PED01-7' OR '1'='1");
    Campo_Documento_Venda(documento, QStringLiteral("FILIAL"), valor);
    EXPECT_EQ(valor, QString()) << "a quote in the number is a value, not SQL";

    Campo_VenBasic_Chave(QStringLiteral("11"), QStringLiteral("FILIAL"), valor);
    EXPECT_EQ(valor, QStringLiteral("2"));
    // A missing row gives "0" here, whereas Campo_Documento_Venda above gives an empty text when
    // it finds nothing. Callers have to test for the right one.
    Campo_VenBasic_Chave(QStringLiteral("99"), QStringLiteral("FILIAL"), valor);
    EXPECT_EQ(valor, QStringLiteral("0"));
}

TEST_F(DocumentoVenda, CanceladoNomeiaODocumentoPeloTipoECupomNaoSeAltera)
{
    // The label depends on the type alone: OSO shares the quotation's label, and NFC, which has no
    // label of its own here, gets the general "Documento".
    const struct {
        const char* tipo;
        const char* rotulo;
    } casos[] = {
        { "PED", "Pedido Nr: " },
        { "ORC", "Orçamento Nr: " },
        { "OSO", "Orçamento Nr: " },
        { "OS", "O.S. Nr: " },
        { "ECF", "Cupom Fiscal Nr: " },
        { "NF", "Nota Fiscal Nr: " },
        { "NFC", "Documento Nr: " },
    };
    // Keys run from 101 in the order of the table above, so the ECF row, the fifth, gets 105. The
    // checks after the loop rely on that number; moving a row changes it.
    int chave = 100;
    for (const auto& c : casos) {
        ++chave;
        QSqlQuery q(banco());
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, CANCELADO) VALUES (%1, '%2', "
                                          "'S')")
                               .arg(chave)
                               .arg(QString::fromUtf8(c.tipo))));
        // Each cancelled document shows a message box, so an answer is needed on every pass. The
        // number in the message comes from the argument, since the inserted row has none.
        mensagens().responder(RespOK);
        EXPECT_TRUE(Documento_Cancelado(chave, QStringLiteral("X-1")));
        ASSERT_FALSE(mensagens().registros().isEmpty());
        EXPECT_EQ(mensagens().registros().last().texto, QString::fromUtf8(c.rotulo) + QStringLiteral("X-1 cancelado."));
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("DOCUMENTO CANCELADO"));
    }
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, CANCELADO) VALUES (200, 'PED', 'N')" });
    // This row is not cancelled and not a fiscal coupon, so neither call should show a message and
    // no answer is queued.
    EXPECT_FALSE(Documento_Cancelado(200, QStringLiteral("PED01-1")));
    EXPECT_FALSE(E_Cupom_Fiscal(200));
    mensagens().responder(RespOK);
    EXPECT_TRUE(E_Cupom_Fiscal(105));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Nao é possível alterar Cupom Fiscal"));
    // 105 is the latest coupon, not the latest document: the order with key 200 is newer and must
    // be passed over.
    EXPECT_EQ(Ultima_Chave_Cupom_ECF(), 105);
}

TEST_F(DocumentoVenda, SemCupomNemDocumentoAsRespostasSaoNeutras)
{
    EXPECT_EQ(Ultima_Chave_Cupom_ECF(), 0);
    // A number without a row, an empty one and one whose last part is not a number all count as
    // not authorised; none of them raises an error.
    EXPECT_FALSE(Documento_Vinculado_Autorizado(QStringLiteral("NFC01-123")));
    EXPECT_FALSE(Documento_Vinculado_Autorizado(QString()));
    EXPECT_FALSE(Documento_Vinculado_Autorizado(QStringLiteral("NF01-X")));
    // The "?" markers show that both functions overwrite the caller's text even when nothing is
    // found. The neutral values differ: "0" for the recovered order, an empty text for the key of
    // the last document.
    QString pedido = QStringLiteral("?");
    Pedido_Recuperado_NF(QStringLiteral("5"), pedido);
    EXPECT_EQ(pedido, QStringLiteral("0"));
    QString chave = QStringLiteral("?");
    Ultimo_Documento_Gerado_Pedido(QStringLiteral("PED01-1"), chave);
    EXPECT_EQ(chave, QString());
}

// An order PED01-77 with its NFC-e NFC01-123 (authorised) and an NF-e NF01-45 made from it (rejected).
class VinculosPedido : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // Row 1 is the order and names the NFC-e as its link; rows 2 and 3 name the order as their
        // origin. VEN_NF repeats the key of its header, and PEDIDO_RECUPERADO in row 3 holds the
        // order's key, 1.
        executarSql({
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, VINCULO_TIPO_DOC, VINCULO_DOC) "
            "VALUES (1, 'PED', 'PED01-77', 1, 'NFC', 'NFC01-123')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, NR_NF, ORIGEM_TIPO_DOC, ORIGEM_DOC) "
            "VALUES (2, 'NFC', 'NFC01-123', 1, 123, 'PED', 'PED01-77')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, TP_EMISS) VALUES (2, '100', 1)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, NR_NF, ORIGEM_TIPO_DOC, ORIGEM_DOC, "
            "VINCULO_DOC) VALUES (3, 'NF', 'NF01-45', 1, 45, 'PED', 'PED01-77', 'NF01-45')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, PEDIDO_RECUPERADO) VALUES (3, '204', 1)",
        });
    }
    // Changes the status of one invoice so that a test can move it in and out of the authorised
    // state. It returns void because ASSERT_TRUE needs that, and a failure there ends only this
    // helper, not the test that called it.
    void definirStatus(int chave, const char* status)
    {
        QSqlQuery q(banco());
        q.prepare(QStringLiteral("UPDATE VEN_NF SET STATUS_NF = ? WHERE CHAVE_TABELA = ?"));
        q.addBindValue(QString::fromUtf8(status));
        q.addBindValue(chave);
        ASSERT_TRUE(q.exec());
    }
};

TEST_F(VinculosPedido, ResumoMostraSoOsDocumentosAutorizados)
{
    QString resumo;
    // Numbers are shortened for the summary: PED01-77 becomes P1-77 and NFC01-123 becomes
    // NFC1-123. A blank closes the order part and each document adds one before itself, hence the
    // two blanks after P1-77 and the single one at the end when no document is found.
    Resume_Documentos_Vinculados(QStringLiteral("PED01-77"), resumo);
    EXPECT_EQ(resumo, QStringLiteral("P1-77  NFC1-123"));
    // Status 150 counts as authorised just as 100 does, so the NF-e left out above with 204 now
    // appears, ahead of the NFC-e.
    definirStatus(3, "150");
    Resume_Documentos_Vinculados(QStringLiteral("PED01-77"), resumo);
    EXPECT_EQ(resumo, QStringLiteral("P1-77  NF1-45 NFC1-123"));
    Resume_Documentos_Vinculados(QStringLiteral("PED01-77' OR '1'='1"), resumo);
    EXPECT_EQ(resumo, QStringLiteral("P1-77' OR '1'='1 ")) << "the number is bound: nothing else is found";

    EXPECT_TRUE(Documento_Vinculado_Autorizado(QStringLiteral("NFC01-123")));
    EXPECT_TRUE(Documento_Vinculado_Autorizado(QStringLiteral("NF01-45")));
    EXPECT_FALSE(Documento_Vinculado_Autorizado(QStringLiteral("NF02-45"))) << "another branch";

    QString pedido;
    // The argument is the key of the NF-e, 3. Its PEDIDO_RECUPERADO is 1, and the number of that
    // header is what comes back.
    Pedido_Recuperado_NF(QStringLiteral("3"), pedido);
    EXPECT_EQ(pedido, QStringLiteral("PED01-77"));
    QString chave;
    // Rows 2 and 3 both come from this order; the one with the higher key is returned, whatever
    // its type.
    Ultimo_Documento_Gerado_Pedido(QStringLiteral("PED01-77"), chave);
    EXPECT_EQ(chave, QStringLiteral("3"));
    // The rows all belong to branch 1, so changing the session's branch is enough to make the same
    // call find nothing.
    sessao().iCodigoFilial = 2;
    Ultimo_Documento_Gerado_Pedido(QStringLiteral("PED01-77"), chave);
    EXPECT_EQ(chave, QString()) << "documents of the logged branch only";
}

TEST_F(VinculosPedido, NFCeConcluidaPeloVinculoEPeloStatus)
{
    // With an NFC link the status decides: 100 and -50 complete the order, an empty status or 204
    // does not. NF and INC complete it although the NFC-e stands at 204, while ECF does not
    // complete it even with 100.
    const struct {
        const char* tipoVinculo;
        const char* statusNFCe;
        bool concluida;
    } casos[] = {
        { "NFC", "100", true },
        { "NFC", "-50", true },
        { "NFC", "", false },
        { "NFC", "204", false },
        { "NF", "204", true }, // an NF-e was issued instead
        { "INC", "204", true }, // the NFC-e number was voided
        { "ECF", "100", false },
    };
    for (const auto& c : casos) {
        QSqlQuery q(banco());
        q.prepare(QStringLiteral("UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = ? WHERE CHAVE_TABELA = 1"));
        q.addBindValue(QString::fromUtf8(c.tipoVinculo));
        ASSERT_TRUE(q.exec());
        // The link is changed on the order, key 1, but the status on its NFC-e, key 2. The
        // function gets only the order's key and has to find the other row itself.
        definirStatus(2, c.statusNFCe);
        EXPECT_EQ(NFCe_Pedido_Concluida(1), c.concluida) << c.tipoVinculo << " " << c.statusNFCe;
    }
}

TEST_F(VinculosPedido, NFCeEmContingenciaPendentes)
{
    // Rows 5 and 6 are NFC-e of the same order, both with TP_EMISS 9, and differ in number and
    // status. Only the one still at -50 is pending; the one at 100 must drop out of the list.
    executarSql({
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS) VALUES (4, 'PED', 'PED01-78', "
        "1, "
        "'F')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, NR_NF, ORIGEM_DOC, STATUS) VALUES (5, "
        "'NFC', 'NFC01-124', 1, 124, 'PED01-78', 'F')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, TP_EMISS) VALUES (5, '-50', 9)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, NR_NF, ORIGEM_DOC, STATUS) VALUES (6, "
        "'NFC', 'NFC01-125', 1, 125, 'PED01-78', 'F')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, TP_EMISS) VALUES (6, '100', 9)",
    });
    QSqlQuery pendentes;
    // The caller passes an empty query and the function fills it, so the rows are read after it
    // returns. The key is in column 0.
    ASSERT_TRUE(Lista_NFCe_Contingencia_Pendentes(pendentes));
    QList<int> chaves;
    while (pendentes.next())
        chaves << pendentes.value(0).toInt();
    EXPECT_EQ(chaves, QList<int> { 5 });
}

TEST_F(DocumentoVenda, DescontoFreteEPercentual)
{
    executarSql({
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, DESCONTO_PERCENT, DESCONTO_VALOR, FRETE) VALUES (7, 'PED', 10, "
        "5, "
        "12.35)",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, VALOR_TOTAL) VALUES (7, 1, 60.00)",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, VALOR_TOTAL) VALUES (7, 2, 40.00)",
        "INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM, VALOR_UNITARIO, QTDE) VALUES (7, 1, 33.33, 3)",
    });
    // The items add up to 100.00, so 10 percent is 10 and the fixed 5 makes 15. The service line
    // is left out: with its 99.99 the result would be higher.
    EXPECT_EQ(Calcula_Desconto_Venda(7, QStringLiteral("LOCAL")), Decimal(15));
    EXPECT_EQ(Frete_Documento_Venda(7), Decimal::fromUnidades(1235, 2));
    // Here services do count: 60.00 + 40.00 + 3 x 33.33 is 199.99, and 10 percent of that is
    // 19.999, kept with three decimals. Neither the discount nor the freight enters the base.
    EXPECT_EQ(Calcula_Percentual_Venda(QStringLiteral("7"), Decimal(10)), Decimal::fromUnidades(19999, 3));
    // Document 8 does not exist, and all three functions answer zero for it.
    EXPECT_EQ(Calcula_Desconto_Venda(8, QStringLiteral("LOCAL")), Decimal());
    EXPECT_EQ(Frete_Documento_Venda(8), Decimal());
    EXPECT_EQ(Calcula_Percentual_Venda(QStringLiteral("8"), Decimal(10)), Decimal());
}

// Stands in for the order consultation: shows the row it was given and sets the chosen flag as the real
// consultation does when the user confirms a row.
class ConsultaPedidosDeTeste : public FormularioConsulta {
public:
    // These are static because the form is created by the registered factory and the test never
    // holds the object. They outlive a test, so one that changes confirmar has to set it back.
    static inline QVariantMap linha;
    static inline bool confirmar = true;
    static inline QVariantMap ajustesRecebidos;
    void ajustar(const QVariantMap& ajustes) override { ajustesRecebidos = ajustes; }
    int executar() override
    {
        // The form returns ResultadoOK even when confirmar is false. Only the flag tells a
        // confirmed row from a list that was just closed, and that is the difference the tests
        // need.
        escolhaDocumento().bDocumentoEscolhido = confirmar;
        return ResultadoOK;
    }
    QVariant campo(const QString& nome) const override { return linha.value(nome); }
};

class SelecaoDocumento : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        registrarFormularioConsulta(
            QStringLiteral("TF_Cons_VenOrca"), [] { return std::make_unique<ConsultaPedidosDeTeste>(); });
        // From here the registered form is really opened; until this is switched off,
        // consultations do not take scripted rows.
        consultas().abrirFormulariosRegistrados();
    }
    // The row always carries the keys of both invoices, 2 for the NFC-e and 3 for the NF-e. Only
    // the link passed in tells the selection which of them belongs to the document.
    static QVariantMap linha(const char* vinculo)
    {
        return { { "TabVen_BasicConsTIPO_DOC", "PED" }, { "TabVen_BasicConsNR_PED_ORC_OS", "PED01-77" },
            { "TabVen_BasicConsCHAVE_TABELA", "1" }, { "TabVen_BasicConsVINCULO_DOC", vinculo },
            { "TabVen_BasicConsFILIAL", "1" }, { "TabVen_BasicConsCODIGO_CLIENTE", "5" },
            { "TabVen_BasicConsCHAVE_NFE", "5324" }, { "TabVen_BasicConsCHAVE_TABELA_NFC", "2" },
            { "TabVen_BasicConsCHAVE_TABELA_NFE", "3" } };
    }
};

TEST_F(SelecaoDocumento, DocumentoConfirmadoComONFVinculado)
{
    // The start of the linked number gives the invoice type: "NFC01-123" yields NFC with key 2,
    // "NF01-45" yields NFE with key 3. Without a link both fields stay empty, even though the row
    // has the keys.
    const struct {
        const char* vinculo;
        const char* tipoNF;
        const char* chaveNF;
    } casos[] = { { "NFC01-123", "NFC", "2" }, { "NF01-45", "NFE", "3" }, { "", "", "" } };
    for (const auto& c : casos) {
        ConsultaPedidosDeTeste::linha = linha(c.vinculo);
        TIDDocVenda documento;
        // A value left over from an earlier use: the selection must clear it, as the expected
        // document has this field empty.
        documento.RESERVADO = QStringLiteral("antigo");
        Seleciona_Documento_Venda(
            QStringLiteral("PED_E_ORC"), true, false, true, QStringLiteral("77"), true, documento);
        // The values are matched by position, so this list and the one further down depend on the
        // order in which TIDDocVenda declares its fields.
        TIDDocVenda esperado { "PED", "PED01-77", "1", QString::fromUtf8(c.vinculo), "1", "5", {}, "5324",
            QString::fromUtf8(c.tipoNF), QString::fromUtf8(c.chaveNF) };
        EXPECT_EQ(documento, esperado) << c.vinculo;
    }
    EXPECT_EQ(escolhaDocumento().sTipoDocConsulta, QStringLiteral("PED_E_ORC"));
    EXPECT_EQ(ConsultaPedidosDeTeste::ajustesRecebidos.value(QStringLiteral("SomenteLeitura")), true);
    EXPECT_EQ(ConsultaPedidosDeTeste::ajustesRecebidos.value(QStringLiteral("TextoPesquisa")), QStringLiteral("77"));

    ConsultaPedidosDeTeste::confirmar = false; // closed over an empty list
    TIDDocVenda documento;
    // The form returns OK but the flag is false, so no row was confirmed and the document stays
    // empty.
    Seleciona_Documento_Venda(QStringLiteral("PED"), false, false, false, {}, false, documento);
    EXPECT_EQ(documento, TIDDocVenda {});
    Seleciona_OS_Consulta_Pedidos(QStringLiteral("OS"), false, false, documento);
    EXPECT_EQ(documento.NR_PED_ORC_OS, QStringLiteral("PED01-77")) << "the service-order mode takes any close";
    EXPECT_EQ(ConsultaPedidosDeTeste::ajustesRecebidos.value(QStringLiteral("Modo")), QStringLiteral("OS"));
    ConsultaPedidosDeTeste::confirmar = true;

    // From here the consultations take scripted rows instead of opening the registered form.
    consultas().abrirFormulariosRegistrados(false);
    consultas().escolher({ { "TabVen_BasicConsTIPO_DOC", "OS" }, { "TabVen_BasicConsNR_PED_ORC_OS", "OS01-3" },
        { "TabVen_BasicConsCHAVE_TABELA", "8" } });
    Seleciona_Documento_Venda(QStringLiteral("OS"), true, true, false, {}, false, documento);
    // The scripted row has three columns; fields with no column come back empty. The document was
    // filled by the call before, so this also shows that old values do not remain.
    EXPECT_EQ(documento, (TIDDocVenda { "OS", "OS01-3", "8", {}, {}, {}, {}, {}, {}, {} }));
    EXPECT_EQ(consultas().registros().last().pedido.formulario, QStringLiteral("TF_Cons_VenOrca_Tablet"));
    consultas().cancelar();
    Seleciona_Documento_OS(documento);
    // A cancel clears the document picked just above instead of keeping it.
    EXPECT_EQ(documento, TIDDocVenda {});
}

TEST_F(SelecaoDocumento, PedidoSemDireitoDeConsultaVoltaSemNumero)
{
    // User 2 has no right to consult orders. The queued cancel answers the dialog that the
    // selection opens because of that, and with it the right stays refused.
    executarSql({ "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (2, 'ANA', 1, 'N')" });
    definirSenhas({ { 2, "ANA" } });
    sessao().iCodigoUsuario = 2;
    ConsultaPedidosDeTeste::linha = linha("");
    entradas().cancelar();
    TIDDocVenda documento;
    Seleciona_Documento_Venda(QStringLiteral("PED"), true, false, false, {}, false, documento);
    // Only the number is emptied; type and key are still filled. A caller has to look at the
    // number, not the key, to know whether the order may be used.
    EXPECT_EQ(documento.NR_PED_ORC_OS, QString());
    EXPECT_EQ(documento.TIPO_DOC, QStringLiteral("PED"));
    EXPECT_EQ(documento.CHAVE_TABELA, QStringLiteral("1"));

    // The same user picks a quotation, this time with no answer queued. The number comes back
    // without a dialog.
    ConsultaPedidosDeTeste::linha[QStringLiteral("TabVen_BasicConsTIPO_DOC")] = QStringLiteral("ORC");
    Seleciona_Documento_Venda(QStringLiteral("ORC"), true, false, false, {}, false, documento);
    EXPECT_EQ(documento.NR_PED_ORC_OS, QStringLiteral("PED01-77")) << "only orders need the right";
}

} // namespace
} // namespace pellurix
