#include "sales/orders/ClienteBloqueado.h"

#include "platform/Relogio.h"
#include "sales/orders/PassoCliente.h"
#include "sales/orders/ProsseguirCliente.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/core/Sessao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// Client 20 is blocked (CPF 529.982.247-25); client 2 bought on credit before he was blocked. The seller
// 2 holds no right; user 1, a principal user, authorises with his password.
class ClienteBloqueadoTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        teste::prepararBancoVenda();
        executarSql({
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, CGC_CPF, ENDERECO, NUMERO, "
            "CIDADE, ESTADO, DESATIVADO) values (20, 1, 1, 'F', 'JOAO BLOQUEADO', '529.982.247-25', 'RUA B', '2', "
            "'BRASILIA', 'DF', 'S')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR, ENTREGADOR) values (2, 'BETO', 1, "
            "'N', "
            "'S', -1)",
        });
        definirSenhas({ { 1, "CHEFE" } });
    }

    enum Via { Codigo, Documento, Consulta, Reaberto };

    // The document with the client brought in by `via`, sold by the seller without rights.
    void trazerCliente(DocumentoPedido& d, Via via)
    {
        PassoCliente passo(d);
        passo.TabSheet_ClienteEnter();
        switch (via) {
        case Codigo:
            d.cliente.C_CodigoClienteB = QStringLiteral("20");
            passo.C_CodigoClienteBExit();
            break;
        case Documento:
            d.cliente.C_CPF_CGC = QStringLiteral("52998224725");
            passo.C_CPF_CGCExit();
            break;
        case Consulta:
            consultas().escolher({ { QStringLiteral("TabClientesConsCODIGO_CLIENTE"), 20 } });
            passo.BtnClienteClick();
            break;
        case Reaberto: {
            const ResultadoGravacaoPedido r = GravarPed(teste::vendaExemplo(plataforma::hoje()));
            ASSERT_TRUE(r.gravado());
            executarSql({ "update CLIENTES set DESATIVADO = 'S' where CODIGO_CLIENTE = 2" });
            ASSERT_TRUE(AlterarFromCaixa(d, r.chave, QStringLiteral("PED01-1")));
            break;
        }
        }
        d.cliente.C_Data_Ped = plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy"));
        d.cliente.C_CodigoVen = QStringLiteral("002");
        d.cliente.C_CodigoEnt = QStringLiteral("002");
        sessao().iCodigoUsuario = 2;
    }
};

TEST_F(ClienteBloqueadoTeste, RecusadoPorQualquerCaminhoSemODireito)
{
    const struct {
        const char* descricao;
        Via via;
        const char* codigo;
    } casos[] = {
        { "typed code", Codigo, "20" },
        { "typed CPF", Documento, "20" },
        { "client look-up", Consulta, "20" },
        { "saved order opened again", Reaberto, "2" },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        sessao().iCodigoUsuario = 1;
        DocumentoPedido d;
        trazerCliente(d, caso.via);
        ASSERT_EQ(d.cliente.C_CodigoClienteB, QString::fromLatin1(caso.codigo));

        // Refused on the way to the closing: the message, then the right asked and not granted.
        mensagens().limpar();
        mensagens().responder(RespOK);
        entradas().cancelar();
        EXPECT_EQ(Valida_Dados_Cliente(d), QStringLiteral("C_CodigoClienteB"));
        ASSERT_FALSE(mensagens().registros().isEmpty());
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("CLIENTE BLOQUEADO"));
        EXPECT_EQ(entradas().registros().last().pedido.inicial, QStringLiteral("PED_CLI_BLOQ"));

        // A one-click payment concludes from the items tab: refused there too.
        if (caso.via == Reaberto) {
            mensagens().responder(RespOK);
            entradas().cancelar();
            QString foco;
            EXPECT_FALSE(VerificaConclusao(d, &foco));
            EXPECT_EQ(foco, QStringLiteral("C_CodigoClienteB"));
            EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("CLIENTE BLOQUEADO"));
        }

        // A principal user's password lets this sale go on, once for the document.
        mensagens().responder(RespOK);
        entradas().digitar(QStringLiteral("CHEFE"));
        EXPECT_TRUE(Libera_Cliente_Bloqueado(d));
        const qsizetype mostradas = mensagens().registros().size();
        EXPECT_TRUE(Libera_Cliente_Bloqueado(d));
        EXPECT_EQ(mensagens().registros().size(), mostradas);
        // Another client on the same document is asked for again.
        d.cliente.C_CodigoClienteB = caso.via == Reaberto ? QStringLiteral("20") : QStringLiteral("2");
        executarSql({ "update CLIENTES set DESATIVADO = 'S' where CODIGO_CLIENTE = 2" });
        mensagens().responder(RespOK);
        entradas().cancelar();
        EXPECT_FALSE(Libera_Cliente_Bloqueado(d));
        executarSql({ "update CLIENTES set DESATIVADO = 'N' where CODIGO_CLIENTE = 2" });
    }
    // The default client and an active one pass without a word.
    DocumentoPedido d;
    for (const char* codigo : { "1", "2", "" }) {
        d.cliente.C_CodigoClienteB = QString::fromLatin1(codigo);
        EXPECT_TRUE(Libera_Cliente_Bloqueado(d)) << codigo;
    }
}

} // namespace
} // namespace pellurix
