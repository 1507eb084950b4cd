/*
 * Checks which fiscal operation the sales consultation asks for, and with which arguments, without
 * reaching any fiscal service. The fixture installs lambdas in place of the real operations; each
 * writes a line of text to a shared list, and the tests compare that list with the exact calls
 * expected, in order. Documents come from two sides that must agree: rows in the test database and
 * a line built in memory with the same key and number. Answers to message boxes are queued before
 * the call that will show them.
 */
#include "sales/consultation/AcoesFiscaisConsulta.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/SelecaoDocumento.h"
#include "testsupport/AmbienteTeste.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

// The fiscal subsystems replaced by a recorder of what they were asked.
class AcoesFiscais : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base set-up only leaves that function, so it has to be looked for
        // here before the database is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Empresa-insc_Estadual"), QStringLiteral("0734567890012"), QString()));
        // Same key and number as the line built by pedido(), so what is read from the database and
        // what the line carries describe one order.
        executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES "
                      "(10, 'PED', 'PED01-10', 1)" });
        // The selection is shared state that outlives a test; clearing it keeps marked keys of one
        // test out of the next.
        escolhaDocumento() = {};
        AcoesFiscaisConsulta a;
        // The lambdas capture the fixture and read its fields when called, so a test can change
        // the chosen branch, the contingency key or the failure flag after the set-up.
        a.escolherFilialNFCe = [this](const QString&) { return filialEscolhida; };
        a.nfceContingenciaPendente = [this](const QString&) { return contingencia; };
        a.emitirNFCe = [this](int pedido, int filial, int chaveContingencia, QStringList&) {
            registro
                << QStringLiteral("emitir %1 filial %2 contingencia %3").arg(pedido).arg(filial).arg(chaveContingencia);
            // Thrown after the call is recorded, so a failed emission still shows up in the list.
            if (falhar)
                throw Erro(QStringLiteral("falha no envio"));
        };
        a.abrirNFeDoPedido = [this](const QList<int>& chaves, const QString&, const QString& origem) {
            QStringList c;
            for (int k : chaves)
                c << QString::number(k);
            registro << QStringLiteral("nfe %1 %2").arg(c.join(QLatin1Char(',')), origem);
            return true;
        };
        a.cancelarNFCePedido = [this](const CancelamentoNFCePedido& d, QStringList&) {
            registro << QStringLiteral("cancelar nfce ") + d.arquivoXml;
        };
        a.cancelarNFe = [this](int chave, QStringList&) {
            registro << QStringLiteral("cancelar nfe %1").arg(chave);
            // The recorder reports false, yet RoteamentoNFCeOuNFe expects true from
            // Cancela_NF_Pedido: the two results are not the same thing.
            return false;
        };
        a.inutilizarNFCe = [this](int numero, int chave) {
            registro << QStringLiteral("inutilizar nfce %1 %2").arg(numero).arg(chave);
        };
        a.inutilizarNFe = [this](int numero, int chave, const QString& origem) {
            registro << QStringLiteral("inutilizar nfe %1 %2 %3").arg(numero).arg(chave).arg(origem);
        };
        a.consultarNFCe = [this](const QString& chave, int, const QString&) {
            registro << QStringLiteral("consultar nfce ") + chave;
        };
        a.consultarNFe = [this](int chave, const QString&, QStringList&) {
            registro << QStringLiteral("consultar nfe %1").arg(chave);
        };
        definirAcoesFiscaisConsulta(std::move(a));
    }
    void TearDown() override
    {
        // The installed lambdas hold a pointer to this fixture, which is destroyed after the test;
        // replacing them with empty ones keeps a later call from using it.
        definirAcoesFiscaisConsulta({});
        BancoTeste::TearDown();
    }

    static LinhaConsultaVenda pedido(const char* status = "")
    {
        LinhaConsultaVenda l;
        l.chave = 10;
        l.numero = QStringLiteral("PED01-10");
        l.tipoDoc = QStringLiteral("PED");
        l.statusNF = QString::fromLatin1(status);
        return l;
    }

    QStringList registro;
    // The answer of the branch chooser; nullopt plays the user closing it.
    std::optional<int> filialEscolhida = 2;
    int contingencia = 0;
    bool falhar = false;
};

TEST_F(AcoesFiscais, NFCeRecusadaAntesDeQualquerEnvio)
{
    LinhaConsultaVenda orcamento = pedido();
    // Only the number changes, tipoDoc stays "PED", so this refusal has to come from the number.
    orcamento.numero = QStringLiteral("ORC01-10");
    LinhaConsultaVenda cancelado = pedido();
    cancelado.cancelado = QStringLiteral("S");
    std::vector<std::pair<const char*, LinhaConsultaVenda>> casos { { "orçamento", orcamento },
        { "cancelado", cancelado } };
    for (const char* status : { "100", "102", "135", "110", "101", "150", "207" })
        casos.emplace_back(status, pedido(status));
    for (const auto& [nome, linha] : casos) {
        SCOPED_TRACE(nome);
        // Each refusal shows a box, so one OK is queued per case.
        mensagens().responder(RespOK);
        QStringList andamento;
        EXPECT_FALSE(Valida_NFCe_Pedido(linha, andamento));
        EXPECT_TRUE(registro.isEmpty());
    }
    // A rejected note does not stop a new emission.
    QStringList andamento;
    EXPECT_TRUE(Valida_NFCe_Pedido(pedido("539"), andamento));
    // Branch 0 is expected although the chooser stub would answer 2:
    // Pedido-Gerenciador_TodasFiliais is not set here, while the next test sets it to "S" and
    // expects branch 2.
    EXPECT_EQ(registro, QStringList { "emitir 10 filial 0 contingencia 0" });
}

TEST_F(AcoesFiscais, FilialEscolhidaContingenciaEServicoNoDF)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-Gerenciador_TodasFiliais"), QStringLiteral("S"), QString()));
    QStringList andamento;
    // The chooser closed: nothing sent, nothing to read again.
    filialEscolhida = std::nullopt;
    EXPECT_FALSE(Valida_NFCe_Pedido(pedido(), andamento));
    EXPECT_TRUE(registro.isEmpty());

    // Branch 2 is in the DF and the order has a service item: asked; No ends, Yes goes on.
    filialEscolhida = 2;
    executarSql({ "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CFOP_ITENS) VALUES (10, 1, '6.933')" });
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'FILIAL BRASILIA', 'DF', 'S')" });
    // The state is stored for branch 2, the one the chooser returns, so the question depends on
    // the issuing branch and not on the logged one.
    ASSERT_TRUE(ConfigGrava_Filial(QStringLiteral("EMPRESA-UF"), QStringLiteral("DF"), QString(), QStringLiteral("2")));
    mensagens().responder(RespNao);
    EXPECT_FALSE(Valida_NFCe_Pedido(pedido(), andamento));
    EXPECT_TRUE(registro.isEmpty());
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ATENÇÃO!"));
    mensagens().responder(RespSim);
    contingencia = 77; // a pending contingency note is issued again, not a new one
    EXPECT_TRUE(Valida_NFCe_Pedido(pedido(), andamento));
    EXPECT_EQ(registro, QStringList { "emitir 10 filial 2 contingencia 77" });

    // What escapes the flow is told; the list is read again.
    registro.clear();
    falhar = true;
    // Two boxes appear in turn: Yes goes to the service question, OK to the box with the text of
    // the error.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Valida_NFCe_Pedido(pedido(), andamento));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("falha no envio"));
}

TEST_F(AcoesFiscais, NFeDosMarcadosOuDaLinhaAtual)
{
    // Without marks the key comes from the line (10) and the origin is "Pedido". With marks the
    // line's key is ignored, the zeros are dropped, so 0, 31, 0, 32 becomes "31,32", and the
    // origin is "Caixa".
    EXPECT_TRUE(Valida_NFe_Pedido(pedido(), false));
    escolhaDocumento().aChavesMarcadas = { 0, 31, 0, 32 };
    EXPECT_TRUE(Valida_NFe_Pedido(pedido(), true));
    EXPECT_EQ(registro, (QStringList { "nfe 10 Pedido", "nfe 31,32 Caixa" }));

    LinhaConsultaVenda vinculado = pedido();
    vinculado.vinculoDocProprio = QStringLiteral("NF01-5");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_NFe_Pedido(vinculado, false));
    // Still the two entries of the calls above: an order already linked to a note is refused
    // before anything is opened.
    EXPECT_EQ(registro.size(), 2);
}

// An NF-e of another branch is an NFC-e to these buttons; one of the logged branch goes the NF-e way.
TEST_F(AcoesFiscais, RoteamentoNFCeOuNFe)
{
    // The two lines differ only in the prefix of the linked number, NF02 against NF01, so the
    // prefix alone decides the route.
    LinhaConsultaVenda outraFilial = pedido("100");
    outraFilial.vinculoDocProprio = QStringLiteral("NF02-8");
    outraFilial.chaveVinculada = 80;
    outraFilial.nrNF = 8;
    outraFilial.chaveNFe = QStringLiteral("5326");
    LinhaConsultaVenda daFilial = outraFilial;
    daFilial.vinculoDocProprio = QStringLiteral("NF01-8");
    QStringList andamento;
    Inutiliza_Numero_Pedido(outraFilial);
    Inutiliza_Numero_Pedido(daFilial);
    Consulta_Chave_Pedido(outraFilial, andamento);
    Consulta_Chave_Pedido(daFilial, andamento);
    EXPECT_TRUE(Cancela_NF_Pedido(daFilial, andamento));
    // The arguments differ by route too: the NFC-e consultation receives the access key "5326",
    // the NF-e one the table key 80 of the linked document.
    EXPECT_EQ(registro,
        (QStringList { "inutilizar nfce 8 80", "inutilizar nfe 8 80 ConsultaPedidos", "consultar nfce 5326",
            "consultar nfe 80", "cancelar nfe 80" }));
}

TEST_F(AcoesFiscais, CancelamentoDaNFCeDoPedido)
{
    // The note is tied to the order by ORIGEM_DOC, which repeats the number given by pedido().
    executarSql(
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, ORIGEM_DOC) VALUES (11, 'NFC', 1, 'PED01-10')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, CHAVE_NFE, NR_RECIBO_NF) VALUES (11, '100', "
            "'53261207345678000199650010000000071000000071', '353260000000001')" });
    QStringList andamento;
    EXPECT_FALSE(Cancela_NFCe_Do_Pedido(pedido("539"), andamento)) << "only an authorised NFC-e";
    EXPECT_TRUE(Cancela_NFCe_Do_Pedido(pedido("100"), andamento));
    // The line carries no access key, so the file name must come from CHAVE_NFE of the VEN_NF row,
    // with "-nfce.xml" added. A single entry also proves that the refused call before it cancelled
    // nothing.
    EXPECT_EQ(registro, QStringList { "cancelar nfce 53261207345678000199650010000000071000000071-nfce.xml" });
}

} // namespace
} // namespace pellurix
