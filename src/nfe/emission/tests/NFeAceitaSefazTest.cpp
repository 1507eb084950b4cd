#include "nfe/emission/tests/NFsPeloFormulario.h"
#include "nfe/entry/CamposDestinatarioNF.h"

#include <QDateTime>

// NF-e made on the entry form as a user makes them, sent to the tax-authority double, which refuses what the
// authority refuses: each goes out accepted, and with the tax the law asks for in it.
namespace pellurix::nfe::teste {
namespace {

using ::pellurix::teste::valorSql;

class NFeAceitaSefaz : public NFsPeloFormulario {
protected:
    // A person registered in Goiânia (GO), with no state registration: a final consumer of another state.
    void consumidorDeGoias()
    {
        executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, PESSOA, NOME, CGC_CPF, INSC_EST_RG, ENDERECO, "
                      "NUMERO, BAIRRO, CIDADE, ESTADO, CEP, CODIGO_CIDADE, CODIGO_PAIS) VALUES (77, 1, 'F', 'MARIA "
                      "GOIANA', '529.982.247-25', '', 'RUA 10', '200', 'SETOR OESTE', 'GOIANIA', 'GO', '74000-000', "
                      "'5208707', '1058')",
            // The rates between the two states: 7 % from São Paulo to Goiás, 19 % inside Goiás.
            "INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('SP', 'GO', 7)",
            "INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('GO', 'GO', 19)" });
    }
    // The client typed by its code on the recipient page.
    static void clientePeloCodigo(NotaEntrada& nota, const char* codigo)
    {
        nota.cab.codigoCliente = QString::fromLatin1(codigo);
        Codigo_Cliente_Saida(nota);
    }
};

// The exit time left blank: the goods leave when the NF is issued, not at the midnight before it (which the
// authority refuses), and no time is stored for it.
TEST_F(NFeAceitaSefaz, SaidaSemHoraSaiNaHoraDaEmissao)
{
    estoques();
    NotaEntrada nota = notaNova();
    item(nota, "P1", "2", "10,00");
    int cStat = 0;
    const qint64 chave = gravarEEnviar(nota, cStat);
    EXPECT_EQ(cStat, 100) << m_andamento.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT HORA_SAIDA_ENTRADA FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chave }),
        QString());
    const QDateTime emissao = QDateTime::fromString(tag(m_xml, QStringLiteral("dhEmi")), Qt::ISODate);
    const QDateTime saida = QDateTime::fromString(tag(m_xml, QStringLiteral("dhSaiEnt")), Qt::ISODate);
    ASSERT_TRUE(emissao.isValid() && saida.isValid()) << m_xml.left(600).toStdString();
    EXPECT_EQ(saida, emissao);
    EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "");
}

// A person picked by code goes out as a non-contributor buying for consumption, as a typed CPF does; sold to
// another state, the note carries the destination's ICMS group.
TEST_F(NFeAceitaSefaz, ConsumidorPeloCodigoNaoContribuinte)
{
    estoques();
    consumidorDeGoias();
    NotaEntrada nota = notaNova();
    nota.wizard.OperacaoDest = 1; // the wizard answered "Fora do Estado"
    clientePeloCodigo(nota, "77");
    ASSERT_EQ(nota.cab.estado.toStdString(), "GO");
    item(nota, "P1", "1", "100,00");
    int cStat = 0;
    gravarEEnviar(nota, cStat);
    EXPECT_EQ(cStat, 100) << m_andamento.toStdString() << sefaz->erros().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tag(m_xml, QStringLiteral("indIEDest")), QStringLiteral("9"));
    EXPECT_EQ(tag(m_xml, QStringLiteral("indFinal")), QStringLiteral("1"));
    EXPECT_EQ(tag(m_xml, QStringLiteral("idDest")), QStringLiteral("2"));
    EXPECT_TRUE(m_xml.contains(QLatin1String("<ICMSUFDest>"))) << m_xml.toStdString();
}

} // namespace
} // namespace pellurix::nfe::teste
