/*
 * Tests how a stored order is brought into a new NF, with a double in place of the retrieval
 * service. BtnRecuperarPedClick asks the service for an order, gets its key back and from it sets
 * the origin key, the order label and the assistant page to stop on. A key of 0 means that the
 * user gave up, and the note must then be like a new one.
 */
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/RecuperacaoPedidoNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

namespace pellurix::nfe {
namespace {

// The retrieval step's double: it loads the recipient it is given and answers the order's key.
class ServicosRecuperacao : public ServicosGravados {
public:
    qint64 chave = 0;
    QString documento;
    QString pasta;
    // Logs the call, puts the chosen document in the header and returns the chosen key. With key 0
    // it also clears bRecuperandoPedido; otherwise the flag is left for the caller to clear, which
    // the first test checks.
    qint64 recuperarPedido(NotaEntrada& nota) override
    {
        chamadas << QStringLiteral("recuperar");
        nota.cab.cnpjCpf = documento;
        if (chave == 0)
            nota.bRecuperandoPedido = false;
        return chave;
    }
    void recuperarCupom(NotaEntrada&) override { chamadas << QStringLiteral("cupom"); }
    void avisoCartaCorrecao() override { chamadas << QStringLiteral("cce"); }
};

class RecuperacaoPedido : public BaseEntradaNF {
protected:
    // The base has to be set up before the insert. Key 900 is the one the first test makes the
    // double return, and PED01-5 is the text it then expects in the label.
    void SetUp() override
    {
        BaseEntradaNF::SetUp();
        executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (900, 'PED', "
                      "'PED01-5', 1)" });
    }
    ServicosRecuperacao recuperacao;
};

TEST_F(RecuperacaoPedido, EmpresaParaNoPassoTresPessoaNoQuatro)
{
    // A company stops on step 3 unless it is marked exempt from state registration; a person,
    // known by the CPF, goes straight to step 4.
    const struct {
        const char* documento;
        bool isento;
        int pagina;
        MotivoAssistente motivo;
    } casos[] = {
        { "11.222.333/0001-81", false, PaginaPasso3, MotivoAssistente::Consumo },
        { "123.456.789-09", false, PaginaPasso4, MotivoAssistente::Consumo },
        { "11.222.333/0001-81", true, PaginaPasso4, MotivoAssistente::Consumo },
    };
    for (const auto& c : casos) {
        NotaEntrada nota;
        PreparaParaNovaNF(nota, recuperacao);
        nota.cab.isentoIE = c.isento;
        recuperacao.chave = 900;
        recuperacao.documento = QString::fromLatin1(c.documento);
        recuperacao.chamadas.clear();
        ASSERT_TRUE(BtnRecuperarPedClick(nota, recuperacao)) << c.documento;
        EXPECT_EQ(nota.pagina, c.pagina) << c.documento;
        EXPECT_EQ(nota.iChaveTabelaOrigemNF, 900);
        EXPECT_TRUE(nota.pedidoRecuperadoVisivel);
        EXPECT_EQ(nota.pedidoRecuperado, QStringLiteral("PED01-5"));
        EXPECT_FALSE(nota.bRecuperandoPedido);
        EXPECT_EQ(nota.botoes.tipo, TipoNotaAssistente::Saida);
        EXPECT_EQ(nota.botoes.finalidade, FinalidadeAssistente::Normal);
    }
}

TEST_F(RecuperacaoPedido, DesistenciaDeixaUmaNFNova)
{
    NotaEntrada nota;
    PreparaParaNovaNF(nota, recuperacao);
    // Leaves the first page on purpose, so that ending on PaginaPasso1 shows a real return.
    Muda_Pagina(nota, PaginaCabecalho);
    recuperacao.chave = 0;
    EXPECT_FALSE(BtnRecuperarPedClick(nota, recuperacao));
    EXPECT_FALSE(nota.bRecuperandoPedido);
    EXPECT_FALSE(nota.pedidoRecuperadoVisivel);
    EXPECT_EQ(nota.iChaveTabelaOrigemNF, 0);
    EXPECT_EQ(nota.pagina, int(PaginaPasso1));
}

TEST_F(RecuperacaoPedido, OutrasFuncoes)
{
    NotaEntrada nota;
    nota.cab.filialEmitente = 3;
    QString aberta;
    for (const char* codigo : { "02 - Carta de Correção", "03 - Abrir Pasta de XML's", "04 - Recuperar Cupom Fiscal" })
        Outras_Funcoes_NF(nota, recuperacao, t(codigo), [&](const QString& pasta) { aberta = pasta; });
    // Only options 02 and 04 reach the service. Option 03 goes through the callback, and its
    // folder name has the branch padded to two digits: 3 gives Filial03.
    EXPECT_EQ(recuperacao.chamadas, (QStringList { QStringLiteral("cce"), QStringLiteral("cupom") }));
    EXPECT_TRUE(aberta.endsWith(QStringLiteral("XmlDestinatario_Filial03\\"))) << aberta.toStdString();
}

} // namespace
} // namespace pellurix::nfe
