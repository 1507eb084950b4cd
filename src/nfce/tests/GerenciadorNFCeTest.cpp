#include "nfce/GerenciadorNFCe.h"

#include "nfce/tests/SefazNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "testsupport/ContadoresDaConexao.h"
#include "testsupport/ReplicaLinhas.h"

#include <QDir>
#include <QFile>

// The NFC-e manager's list, names, details and the checks of a send.
namespace pellurix {
namespace {

using teste::SefazNFCe;

class GerenciadorNFCe : public SefazNFCe {
protected:
    void TearDown() override
    {
        definirEnvioNFCeGerenciador({});
        SefazNFCe::TearDown();
    }
    void arquivo(const QString& pasta, const QString& nome, const QByteArray& conteudo = "<nfeProc/>")
    {
        QDir().mkpath(pasta);
        QFile f(pasta + QLatin1Char('/') + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    static QString chave(int n)
    {
        return QStringLiteral("3526121122233300018165001%1").arg(n, 19, 10, QLatin1Char('0'));
    }
    LinhaGerenciadorNFCe linha(int chaveDoc)
    {
        QDate i, f;
        for (const LinhaGerenciadorNFCe& l : Lista_Gerenciador_NFCe(i, f, 0))
            if (l.chave == chaveDoc)
                return l;
        ADD_FAILURE() << "linha " << chaveDoc << " fora da lista";
        return {};
    }
};

TEST_F(GerenciadorNFCe, NomesCoresEDetalhes)
{
    struct Caso {
        const char* status;
        const char* enviada;
        int pastaDoXml; // 0: no XML; 1: the logged branch's folder; 2: another branch's
        const char* nome;
        quint32 cor;
        const char* motivoOuPendencia;
    };
    const Caso casos[] = {
        { "100", "S", 2, "ENVIADA", 0x008000, "Autorizado o uso da NF-e" },
        { "100", "S", 0, "PENDENTE", 0xFF00FF, "NF ENVIADA MÁS TEM PENDÊNCIA - TENTE ATUALIZAR" },
        { "205", "S", 1, "DENEGADA", 0x800000, "Autorizado o uso da NF-e" },
        { "135", "S", 0, "CANCELADA", 0xFF0000, "NF PROVAVELMENTE ENVIADA - MAS ESTÁ COM PENDÊNCIA" },
        { "-50", "S", 0, "CONTINGÊNCIA", 0x0000FF, "NECESSÁRIO ENVIAR NFC-E EM CONTINGÊNCIA" },
        { "563", "S", 0, "INUTILIZADA", 0x000000, "INUTILIZAÇÃO DE NUMERAÇÃO HOMOLOGADA" },
        { "", "A", 0, "A INUTILIZAR", 0x000000, "NF NÃO ENVIADA" },
        { "", "S", 0, "PENDENTE", 0xFF00FF, "NF NÃO ENVIADA" },
        { "225", "", 0, "PENDENTE", 0xFF00FF, "NF PROVAVELMENTE ENVIADA - MAS ESTÁ COM PENDÊNCIA" },
    };
    int n = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        pedidoComNFC(8000 + 2 * n, 8001 + 2 * n, 100 + n, QString::fromLatin1(c.status), chave(n));
        ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE VEN_NF SET NFE_ENVIADA = '%1' WHERE CHAVE_TABELA = %2")
                                              .arg(QLatin1String(c.enviada))
                                              .arg(8001 + 2 * n),
            QStringLiteral("teste")));
        if (c.pastaDoXml)
            arquivo(pastaNFCe(c.pastaDoXml), chave(n) + QStringLiteral("-nfce.xml"),
                "<nfeProc><protNFe><infProt><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>");
        const LinhaGerenciadorNFCe l = linha(8001 + 2 * n);
        EXPECT_EQ(l.statusNome, QString::fromUtf8(c.nome));
        EXPECT_EQ(Cor_Status_NFCe(l.statusNF, l.statusNome), c.cor);
        const DetalhesNFCe d = Detalhes_NFCe(l);
        EXPECT_EQ(d.motivo, QString::fromUtf8(c.motivoOuPendencia));
        if (c.pastaDoXml == 2) {
            EXPECT_TRUE(d.caminho.endsWith(
                QStringLiteral("XmlDestinatario_Filial02\\") + chave(n) + QStringLiteral("-nfce.xml")))
                << d.caminho.toStdString();
        }
        ++n;
    }
    // An order without its NFC-e link is listed only when it holds an NFC-e number.
    EXPECT_EQ(Lista_Gerenciador_NFCe({}, {}, 0).size(), std::size(casos));
}

TEST_F(GerenciadorNFCe, EnvioRecusadoAntesDoFluxo)
{
    QList<int> emitidas;
    QStringList xmls;
    definirEnvioNFCeGerenciador({ [&](int c, int, QStringList&) {
                                     emitidas << c;
                                     return true;
                                 },
        [&](int c, const QString& xml, QStringList&) {
            emitidas << c;
            xmls << xml;
            return true;
        },
        {} });
    QStringList log;
    pedidoComNFC(8100, 8101, 301, QStringLiteral("104"), chave(301));
    pedidoComNFC(8102, 8103, 302, QString(), chave(302));
    executarSql({ "UPDATE VEN_NF SET NFE_ENVIADA = 'A' WHERE CHAVE_TABELA = 8103" });
    pedidoComNFC(8104, 8105, 303, QStringLiteral("-50"), chave(303));
    pedidoComNFC(8106, 8107, 304, QStringLiteral("225"), chave(304));
    executarSql({ "UPDATE VEN_NF SET TP_EMISS = 9 WHERE CHAVE_TABELA = 8107" });

    mensagens().responder({ RespOK, RespOK, RespOK, RespOK });
    LinhaGerenciadorNFCe l = linha(8101);
    EXPECT_FALSE(Envia_NFCe_Gerenciador(l, Detalhes_NFCe(l), QStringLiteral("123"), log));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ENVIAR NF (JÁ ENVIADA)")));
    l = linha(8103);
    EXPECT_FALSE(Envia_NFCe_Gerenciador(l, Detalhes_NFCe(l), QStringLiteral("123"), log));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Esta NFC-e está marcada como \"A INUTILIZAR\"")));
    l = linha(8105);
    EXPECT_FALSE(Envia_NFCe_Gerenciador(l, Detalhes_NFCe(l), QStringLiteral("123"), log));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Xml Não Encontrado")));
    EXPECT_FALSE(Envia_NFCe_Gerenciador(l, Detalhes_NFCe(l), QStringLiteral(" "), log));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Certificado digital do emitente tem que ser preechido")));
    EXPECT_TRUE(emitidas.isEmpty());

    // With its XML the contingency note goes to the flow, signed text without line breaks.
    arquivo(pastaNFCe(), chave(303) + QStringLiteral("-nfce-contingencia.xml"), "<NFe>\r\n<infNFe/></NFe>");
    l = linha(8105);
    EXPECT_TRUE(Envia_NFCe_Gerenciador(l, Detalhes_NFCe(l), QStringLiteral("123"), log));
    EXPECT_EQ(xmls, QStringList { QStringLiteral("<NFe><infNFe/></NFe>") });
    // A rejected contingency note asks first; "Não" sends nothing.
    arquivo(pastaNFCe(), chave(304) + QStringLiteral("-nfce-contingencia.xml"));
    mensagens().responder(RespNao);
    l = linha(8107);
    EXPECT_FALSE(Envia_NFCe_Gerenciador(l, Detalhes_NFCe(l), QStringLiteral("123"), log));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Mesmo assim deseja enviar este XML para receita?")));
    EXPECT_EQ(emitidas, QList<int> { 8105 });
}

TEST_F(GerenciadorNFCe, PeriodoEFiliais)
{
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'FILIAL DOIS', 'DOIS', 'S')" });
    pedidoComNFC(8200, 8201, 401, QStringLiteral("100"), chave(401), {}, 1);
    pedidoComNFC(8202, 8203, 402, QStringLiteral("100"), chave(402), {}, 2);
    executarSql({ "UPDATE VEN_BASIC SET DATA_EMISSAO = '2026-12-01' WHERE CHAVE_TABELA IN (8201, 8203)" });
    const QDate inicio(2026, 12, 1), fim(2026, 12, 5);
    EXPECT_EQ(Lista_Gerenciador_NFCe_Periodo(inicio, fim).size(), 1u);
    config(QStringLiteral("Pedido-Gerenciador_TodasFiliais"), QStringLiteral("S"));
    EXPECT_EQ(Lista_Gerenciador_NFCe_Periodo(inicio, fim).size(), 2u);
    QDate i(inicio), f(fim);
    EXPECT_EQ(Lista_Gerenciador_NFCe_Filial(i, f).size(), 1u); // a refresh: the logged branch's
    QDate vazio1, vazio2;
    Lista_Gerenciador_NFCe_Filial(vazio1, vazio2);
    EXPECT_EQ(vazio1, plataforma::hoje().addDays(-3));
    EXPECT_EQ(vazio2, plataforma::hoje());
}

// More than a year of sales with their NFC-e before the day: the manager's list of the day (the logged branch's, and
// every branch's) reads that day's documents through the date's index and each note's number, not every NFC-e of the
// branch, and lists what it listed without the history.
TEST_F(GerenciadorNFCe, ListaDeUmDiaComUmAnoAntes)
{
    pedidoComNFC(8300, 8301, 501, QStringLiteral("100"), chave(501));
    pedidoComNFC(8302, 8303, 502, QStringLiteral("100"), chave(502));
    const QDate dia = QDate::fromString(valor(QStringLiteral("SELECT DATA_EMISSAO FROM VEN_BASIC WHERE CHAVE_TABELA = "
                                                             "8301")),
        Qt::ISODate);
    ASSERT_TRUE(dia.isValid());
    const auto doDia = [&] {
        QList<int> chaves;
        for (const int filial : { 1, 0 })
            for (const LinhaGerenciadorNFCe& l : Lista_Gerenciador_NFCe(dia, dia, filial))
                chaves << l.chave;
        return chaves;
    };
    const QList<int> semHistorico = doDia();
    ASSERT_EQ(semHistorico, (QList<int> { 8301, 8303, 8301, 8303 }));
    {
        // Both sales copied twice a day over the 400 days before it, each note with a number of its own.
        UnidadeDeTrabalho u;
        const QString modelo = QStringLiteral("M.CHAVE_TABELA BETWEEN 8300 AND 8303");
        const QString chaveCopia = QStringLiteral("M.CHAVE_TABELA + I * 10");
        teste::Replica_Linhas({ QStringLiteral("VEN_BASIC"), modelo,
                                  { { QStringLiteral("CHAVE_TABELA"), chaveCopia },
                                      { QStringLiteral("NR_NF"), QStringLiteral("M.NR_NF + I * 2") },
                                      { QStringLiteral("DATA_EMISSAO"),
                                          QStringLiteral("DATEADD(-(I + 1) / 2 DAY TO M.DATA_EMISSAO)") } } },
            800, u);
        teste::Replica_Linhas({ QStringLiteral("VEN_NF"), modelo,
                                  { { QStringLiteral("CHAVE_TABELA"), chaveCopia },
                                      { QStringLiteral("CHAVE_NFE"),
                                          QStringLiteral("LEFT(M.CHAVE_NFE, 25) || LPAD(M.CHAVE_TABELA + I * 10, 19, "
                                                         "'0')") } } },
            800, u);
        u.commit();
    }
    const QStringList tabelas { QStringLiteral("VEN_BASIC"), QStringLiteral("VEN_NF") };
    const qint64 antes = teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas);
    EXPECT_EQ(doDia(), semHistorico);
    EXPECT_LT(teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas) - antes, 60);
    // Nor walks an index holding the branch's whole history beside the day's (no row read, so counted above).
    EXPECT_EQ(teste::planosQueLeemOHistorico(teste::planosDaConexao()), QStringList());
}

// The indexes' statistics taken on the shop's first day and never again, then more than two years of notes before it:
// the day's list, with a number passed over that waits to be voided (a later note of the series is sent), reads the
// day's documents and the notes after that number, not the series' history.
TEST_F(GerenciadorNFCe, ListaDoDiaComAsEstatisticasDoPrimeiroDia)
{
    for (const int n : { 0, 1, 2 })
        pedidoComNFC(8400 + 2 * n, 8401 + 2 * n, 5001 + n, n == 1 ? QString() : QStringLiteral("100"),
            n == 1 ? QString() : chave(5001 + n));
    executarSql({ "UPDATE VEN_NF SET NFE_ENVIADA = 'N' WHERE CHAVE_TABELA = 8403" });
    const QStringList tabelas { QStringLiteral("VEN_BASIC"), QStringLiteral("VEN_NF"), QStringLiteral("VEN_ORCA"),
        QStringLiteral("CLIENTES") };
    recalcularEstatisticas(tabelas);
    const auto doDia = [] {
        QStringList notas;
        QDate de = plataforma::hoje(), ate = plataforma::hoje();
        for (const LinhaGerenciadorNFCe& l : Lista_Gerenciador_NFCe_Filial(de, ate))
            notas << QString::number(l.nrNF) + QLatin1Char(':') + l.statusNome;
        return notas;
    };
    const QStringList doPrimeiroDia = doDia();
    ASSERT_EQ(doPrimeiroDia, QStringList({ "5001:PENDENTE", "5002:A INUTILIZAR", "5003:PENDENTE" }));
    {
        // The sent sales copied once a day over the 800 days before, their numbers below the day's.
        UnidadeDeTrabalho u;
        const QString enviadas = QStringLiteral("M.CHAVE_TABELA IN (8400, 8401, 8404, 8405)");
        const QString chaveCopia = QStringLiteral("M.CHAVE_TABELA - I * 10");
        teste::Replica_Linhas({ QStringLiteral("VEN_BASIC"), enviadas,
                                  { { QStringLiteral("CHAVE_TABELA"), chaveCopia },
                                      { QStringLiteral("NR_NF"), QStringLiteral("M.NR_NF - I * 3") } } },
            800, u, QStringLiteral("-I"));
        teste::Replica_Linhas({ QStringLiteral("VEN_NF"), enviadas,
                                  { { QStringLiteral("CHAVE_TABELA"), chaveCopia },
                                      { QStringLiteral("CHAVE_NFE"),
                                          QStringLiteral("LEFT(M.CHAVE_NFE, 25) || LPAD(M.CHAVE_TABELA - I * 10, 19, "
                                                         "'0')") } } },
            800, u);
        u.commit();
    }
    const qint64 antes = teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas);
    EXPECT_EQ(doDia(), doPrimeiroDia);
    // 26 rows; 1,620 when the look-up of authorisations left to store started from the notes.
    EXPECT_LT(teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas) - antes, 60);
    EXPECT_EQ(teste::planosQueLeemOHistorico(teste::planosDaConexao()), QStringList());
}

} // namespace
} // namespace pellurix
