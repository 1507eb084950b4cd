/*
 * Tests how a recipient's address is filled from a CEP and how a CEP is found from an address,
 * with a double in place of the address service. The fixture registers a factory for the double,
 * and every double built writes its requests to one shared list. A CEP the service knows goes to a
 * popup and reaches the note only on confirmation; one it does not know falls back to the local
 * CEP_IBGE ranges.
 */
#include "config/ConfigNFE_DFX.h"
#include "nfe/entry/CepDestinatarioNF.h"
#include "nfe/entry/DestinatarioNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

namespace pellurix::nfe {
namespace {

// The address service's double: the addresses it knows and what it was asked.
class CepGravado : public TDfxCEP {
public:
    // The list is borrowed from the fixture, because the double is handed over as a unique_ptr and
    // the requests must still be readable after it is gone.
    explicit CepGravado(QStringList* pedidos)
        : m_pedidos(pedidos)
    {
    }
    // Knows a single CEP. The empty list for any other one is what sends the caller to the local
    // ranges.
    QList<EnderecoCEP> BuscarPorCEP(const QString& cep) override
    {
        *m_pedidos << QStringLiteral("cep ") + cep;
        if (cep != QLatin1String("70040-010"))
            return {};
        // The street has 63 characters on purpose: the note must receive only the first 50, ending
        // in "MUITO CO".
        return { { QStringLiteral("70040-010"), QStringLiteral("Quadra"),
            QStringLiteral("SBN QUADRA 1 BLOCO A EDIFICIO COM UM NOME MUITO COMPRIDO DEMAIS"), QString(),
            QStringLiteral("ASA NORTE"), QStringLiteral("BRASILIA"), QStringLiteral("DF"),
            QStringLiteral("5300108") } };
    }
    // Finds an address for whatever is asked, echoing city, street and UF with a fixed CEP, so the
    // recorded request is what shows whether the right values were sent.
    QList<EnderecoCEP> BuscarPorLogradouro(
        const QString& cidade, const QString&, const QString& logradouro, const QString& uf, const QString&) override
    {
        *m_pedidos << QStringLiteral("endereco %1|%2|%3").arg(cidade, logradouro, uf);
        return { { QStringLiteral("74000-000"), {}, logradouro, {}, {}, cidade, uf, {} } };
    }

private:
    QStringList* m_pedidos;
};

class CepDestinatario : public BaseEntradaNF {
protected:
    void SetUp() override
    {
        BaseEntradaNF::SetUp();
        // The range is held as plain numbers: 74110-100 becomes 74110100 and falls inside it,
        // while 01000-000 falls outside.
        executarSql({ "INSERT INTO CEP_IBGE (CEP_INI, CEP_FIM, UF, CIDADE, IBGE7) VALUES (74000000, 74899999, 'GO', "
                      "'GOIANIA', 5208707)" });
        definirServicoCEP([this] { return std::make_unique<CepGravado>(&pedidos); });
    }
    void TearDown() override
    {
        // The factory captures this fixture, so it must be removed before the fixture is
        // destroyed.
        definirServicoCEP(nullptr);
        BaseEntradaNF::TearDown();
    }
    QStringList pedidos;
};

TEST_F(CepDestinatario, ConsultaPeloCepPreencheOEnderecoConfirmado)
{
    NotaEntrada nota;
    nota.cab.cep = QStringLiteral("70040-010");
    EnderecoCepNF popup;
    ASSERT_TRUE(Consulta_CEP_NF(nota, popup));
    EXPECT_TRUE(popup.visivel);
    EXPECT_EQ(popup.codigoCidade, QStringLiteral("5300108"));
    EXPECT_TRUE(nota.cab.endereco.isEmpty()) << "nothing changes before the user confirms";
    Confirma_Endereco_CEP(nota, popup);
    EXPECT_FALSE(popup.visivel);
    EXPECT_EQ(nota.cab.endereco, QStringLiteral("SBN QUADRA 1 BLOCO A EDIFICIO COM UM NOME MUITO CO"));
    EXPECT_EQ(nota.cab.bairro, QStringLiteral("ASA NORTE"));
    EXPECT_EQ(nota.cab.cidade, QStringLiteral("BRASILIA"));
    EXPECT_EQ(nota.cab.estado, QStringLiteral("DF"));
    EXPECT_EQ(nota.cab.ufDestinatario, QStringLiteral("DF"));
    EXPECT_EQ(nota.cab.codigoCidade, QStringLiteral("5300108"));
}

TEST_F(CepDestinatario, SemEnderecoUsaAsFaixasLocais)
{
    NotaEntrada nota;
    nota.cab.cep = QStringLiteral("74110-100");
    EnderecoCepNF popup;
    // False means there is no address to confirm, even though the city and state were filled from
    // the range.
    EXPECT_FALSE(Consulta_CEP_NF(nota, popup));
    EXPECT_FALSE(popup.visivel);
    EXPECT_EQ(nota.cab.codigoCidade, QStringLiteral("5208707"));
    EXPECT_EQ(nota.cab.cidade, QStringLiteral("GOIANIA"));
    EXPECT_EQ(nota.cab.estado, QStringLiteral("GO"));
    EXPECT_TRUE(mensagens().registros().isEmpty());

    // Unknown everywhere: the user is told.
    NotaEntrada outra;
    outra.cab.cep = QStringLiteral("01000-000");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Consulta_CEP_NF(outra, popup));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Consulta de CEP")));
}

TEST_F(CepDestinatario, CepPeloEnderecoAoSairDaCidade)
{
    // The table holds the state by its full name, GOIAS, yet the request checked below must carry
    // the abbreviation GO.
    executarSql({ "UPDATE OR INSERT INTO CIDADE (CODIGO_MUNICIPIO_NFE, NOME_MUNICIPIO, NOME_UF) VALUES (5208707, "
                  "'GOIANIA', 'GOIAS') MATCHING (CODIGO_MUNICIPIO_NFE)" });
    NotaEntrada nota;
    nota.cab.codigoCidade = QStringLiteral("5208707");
    nota.cab.endereco = QStringLiteral("RUA 1");
    Codigo_Cidade_Saida(nota);
    EXPECT_EQ(nota.cab.cep, QStringLiteral("74000-000"));
    EXPECT_EQ(pedidos, QStringList { QStringLiteral("endereco GOIANIA|RUA 1|GO") });
    // A CEP already typed is kept and nothing is asked.
    pedidos.clear();
    nota.cab.cep = QStringLiteral("74110-100");
    Codigo_Cidade_Saida(nota);
    EXPECT_EQ(nota.cab.cep, QStringLiteral("74110-100"));
    EXPECT_TRUE(pedidos.isEmpty());
}

} // namespace
} // namespace pellurix::nfe
