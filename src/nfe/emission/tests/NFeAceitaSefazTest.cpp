#include "nfe/emission/tests/NFsPeloFormulario.h"
#include "nfe/emission/CartaCorrecao.h"
#include "nfe/entry/CamposDestinatarioNF.h"
#include "platform/Relogio.h"

#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <map>

// NF-e made on the entry form as a user makes them, sent to the tax-authority double, which refuses what the
// authority refuses: each goes out accepted, and with the tax the law asks for in it.
namespace pellurix::nfe::teste {
namespace {

using ::pellurix::teste::valorSql;

class NFeAceitaSefaz : public NFsPeloFormulario {
public:
    // A person registered in Goiânia (GO), with no state registration: a final consumer of another state.
    void consumidorDeGoias()
    {
        executarSql({ "UPDATE OR INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, PESSOA, NOME, CGC_CPF, INSC_EST_RG, ENDERECO, "
                      "NUMERO, BAIRRO, CIDADE, ESTADO, CEP, CODIGO_CIDADE, CODIGO_PAIS) VALUES (77, 1, 'F', 'MARIA "
                      "GOIANA', '529.982.247-25', '', 'RUA 10', '200', 'SETOR OESTE', 'GOIANIA', 'GO', '74000-000', "
                      "'5208707', '1058') MATCHING (CODIGO_CLIENTE)",
            // The rates between the two states: 7 % from São Paulo to Goiás, 19 % inside Goiás.
            "UPDATE OR INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('SP', "
            "'GO', 7) MATCHING (UF_ORIGEM, UF_DESTINO)",
            "UPDATE OR INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('GO', "
            "'GO', 19) MATCHING (UF_ORIGEM, UF_DESTINO)" });
    }
    // The ICMS rate typed in the item editor (and the CST, when given).
    static std::function<void(NotaEntrada&)> icms(const char* aliquota, const char* cst = nullptr)
    {
        return [aliquota, cst](NotaEntrada& nota) {
            nota.editor.aliquotaICMS = QString::fromLatin1(aliquota);
            if (cst)
                nota.editor.cst = QString::fromLatin1(cst);
        };
    }
    // A sale to the consumer of Goiás picked by code, as the wizard leaves it for a sale to another state.
    NotaEntrada notaParaGoias()
    {
        consumidorDeGoias();
        NotaEntrada nota = notaNova();
        nota.wizard.OperacaoDest = 1; // the wizard answered "Fora do Estado"
        clientePeloCodigo(nota, "77");
        return nota;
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

// The tax of the first item, as the law computes it, in notes made on the form: the ICMS is due on the whole
// operation (freight, insurance and other expenses in, the discount out, the IPI in when the buyer consumes the
// goods), the NF's amounts are shared by the items' values, the destination's ICMS of an interstate sale to a
// consumer is due on the same operation, a Simples Nacional issuer passes on its credit, and the substitution
// group tells its rate.
TEST_F(NFeAceitaSefaz, ImpostoDoItemSobreAOperacao)
{
    // Goiás keeps a poverty fund of 2 %, which the item editor proposes and the destination's ICMS carries.
    executarSql({ "INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('SP', 'SP', 18)",
        "INSERT INTO ALIQ_FCP (UF, ALIQ_FCP) VALUES ('GO', 2)" });
    const struct {
        const char* nome;
        std::function<NotaEntrada(NFeAceitaSefaz&)> montar;
        std::map<const char*, const char*> item; // the first item's fields
    } casos[] = {
        { "60,00 com frete, seguro e outras despesas",
            [](NFeAceitaSefaz& t) {
                NotaEntrada n = t.notaNova();
                t.item(n, "P1", "1", "60,00", nullptr, icms("18"));
                n.totais.indicePagadorFrete = 1;
                n.st.frete = d("10.00");
                n.st.seguro = d("5.00");
                n.st.despesas = d("6.00");
                return n;
            },
            { { "vBC", "81.00" }, { "vICMS", "14.58" } } },
        { "60,00 com 10% de IPI a consumidor",
            [](NFeAceitaSefaz& t) {
                NotaEntrada n = t.notaNova();
                t.item(n, "P1", "1", "60,00", "10", icms("18"));
                return n;
            },
            { { "vIPI", "6.00" }, { "vBC", "66.00" }, { "vICMS", "11.88" } } },
        { "1,00 tributado ao lado de 99,00 isento, frete de 20,00",
            [](NFeAceitaSefaz& t) {
                NotaEntrada n = t.notaNova();
                t.item(n, "P1", "1", "1,00", nullptr, icms("18"));
                t.item(n, "P2", "1", "99,00", nullptr, icms("0", "040"));
                n.totais.indicePagadorFrete = 1;
                n.st.frete = d("20.00");
                return n;
            },
            { { "vFrete", "0.20" }, { "vBC", "1.20" }, { "vICMS", "0.21" } } },
        { "100,00 a consumidor de Goiás com frete de 10,00",
            [](NFeAceitaSefaz& t) {
                NotaEntrada n = t.notaParaGoias();
                t.item(n, "P1", "1", "100,00", nullptr, icms("18"));
                n.totais.indicePagadorFrete = 1;
                n.st.frete = d("10.00");
                return n;
            },
            { { "vBCUFDest", "110.00" }, { "vICMSUFDest", "13.20" }, { "vFCPUFDest", "2.20" } } },
        { "100,00 a consumidor de Goiás com 20,00 de desconto",
            [](NFeAceitaSefaz& t) {
                NotaEntrada n = t.notaParaGoias();
                t.item(n, "P1", "1", "100,00", nullptr, icms("18"));
                n.totais.descVr = d("20.00");
                return n;
            },
            { { "vBCUFDest", "80.00" }, { "vICMSUFDest", "9.60" }, { "vFCPUFDest", "1.60" } } },
        { "Simples Nacional, CSOSN 101 com crédito de 2,56%",
            [](NFeAceitaSefaz& t) {
                NFsPeloFormulario::config(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("1"));
                NFsPeloFormulario::config(
                    QStringLiteral("Nota_Fiscal_Eletronica_Aliquota_do_Mes_EPP_Simples"), QStringLiteral("2,56"));
                NotaEntrada n = t.notaNova();
                n.cab.crt = QStringLiteral("1");
                t.item(n, "P1", "1", "100,00", nullptr, [](NotaEntrada& nota) { nota.editor.csosn = QStringLiteral("101"); });
                return n;
            },
            { { "CSOSN", "101" }, { "pCredSN", "2.5600" }, { "vCredICMSSN", "2.56" } } },
        { "substituição, CST 10",
            [](NFeAceitaSefaz& t) {
                NotaEntrada n = t.notaNova();
                t.item(n, "P3", "1", "50,00", nullptr, icms("18"));
                n.st.baseST = d("60.00");
                n.st.valorST = d("1.80");
                return n;
            },
            { { "CST", "10" }, { "vBCST", "60.00" }, { "pICMSST", "18.0000" }, { "vICMSST", "1.80" } } },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        estoques();
        config(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("3"));
        NotaEntrada nota = c.montar(*this);
        if (HasFatalFailure())
            return;
        int cStat = 0;
        gravarEEnviar(nota, cStat);
        EXPECT_EQ(cStat, 100) << m_andamento.toStdString() << sefaz->tomarErros().join(QLatin1Char('\n')).toStdString();
        const QString item = m_xml.section(QStringLiteral("<det "), 1, 1);
        for (const auto& [campo, esperado] : c.item)
            EXPECT_EQ(tag(item, QString::fromLatin1(campo)), QString::fromLatin1(esperado)) << campo;
    }
}

// The note and its correction letter are dated by the clocks of the issuer's state (São Paulo, three hours behind
// UTC) and carry its offset, whatever the workstation's zone: the same instant as the workstation's clock.
TEST_F(NFeAceitaSefaz, HorasNoFusoDoEstadoDoEmitente)
{
    const QDateTime agora(plataforma::hoje(), QTime(12, 0));
    plataforma::fixarRelogio(agora);
    estoques();
    NotaEntrada nota = notaNova();
    item(nota, "P1", "1", "10,00");
    int cStat = 0;
    gravarEEnviar(nota, cStat);
    ASSERT_EQ(cStat, 100) << m_andamento.toStdString();
    const auto conferir = [&](const QString& texto, const char* campo) {
        EXPECT_TRUE(texto.endsWith(QLatin1String("-03:00"))) << campo << " " << texto.toStdString();
        EXPECT_EQ(QDateTime::fromString(texto, Qt::ISODate).toSecsSinceEpoch(), agora.toSecsSinceEpoch())
            << campo << " " << texto.toStdString();
    };
    conferir(tag(m_xml, QStringLiteral("dhEmi")), "dhEmi");
    conferir(tag(m_xml, QStringLiteral("dhSaiEnt")), "dhSaiEnt");

    const QString chave = tag(m_xml, QStringLiteral("chNFe"));
    CartaCorrecao carta;
    Nova_CCe(carta);
    carta.chave = chave;
    carta.numero = nota.cab.numeroNF.trimmed();
    carta.correcao = QStringLiteral("Onde se le camiseta de algodao, leia-se camiseta de algodao penteado");
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Envia_CCe(carta)) << mensagens().registros().value(0).texto.toStdString();
    const QString evento = QString::fromUtf8(sefaz->mensagens().last());
    conferir(tag(evento, QStringLiteral("dhEvento")), "dhEvento");
    // The form shows the letter's date and time as it sends them: São Paulo's.
    CartaCorrecao outra;
    Data_Hora_Agora(outra);
    QDateTime mostrada
        = QDateTime::fromString(outra.data + QLatin1Char(' ') + outra.hora, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    mostrada.setTimeZone(QTimeZone(-3 * 3600));
    EXPECT_EQ(mostrada.toSecsSinceEpoch(), agora.toSecsSinceEpoch()) << outra.data.toStdString() << " " << outra.hora.toStdString();
    EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
} // namespace pellurix::nfe::teste
