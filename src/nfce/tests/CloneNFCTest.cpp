#include "nfce/CloneNFC.h"

#include "nfce/NumeracaoNFCe.h"
#include "platform/Relogio.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/config/ConfigFixada.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/TransacaoAvulsa.h"
#include "shared/firebird/DriverFirebird.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ContadoresDaConexao.h"
#include "testsupport/Literais.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace pellurix {
namespace {

using ::pellurix::teste::valorSql;

QString trava()
{
    return valorSql(QStringLiteral("select ANDA_GRAVACAO_PEDORC_HIST from FLAGS where ORDEM = 1"));
}

// Every row of a table for a key, its key column left out, as text: two documents' lines compare equal
// when they were copied column by column.
QStringList linhas(const char* tabela, int chave)
{
    QSqlQuery q
        = Executa_Select(QStringLiteral("select * from %1 where CHAVE_TABELA = ?%2")
                             .arg(QLatin1String(tabela),
                                 qstrcmp(tabela, "VEN_BASIC") == 0 ? QString() : QStringLiteral(" order by ORDEM")),
            { chave });
    QStringList r;
    while (q.next()) {
        QStringList campos;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            if (rec.fieldName(i) != QStringLiteral("CHAVE_TABELA"))
                campos << rec.fieldName(i) + QLatin1Char('=') + q.value(i).toString();
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

class CloneNFC : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        teste::prepararBancoVenda();
        executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'FILIAL DOIS', 'DOIS', 'S')" });
        for (const char* filial : { "1", "2" }) {
            config("NOTA_FISCAL_CONSUMIDOR_SERIENF", "1", filial);
            config("Nota_Fiscal_Eletronica_CRT", "1", filial);
            config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_AMBIENTE", "2", filial);
            config("NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NFC-E", "0", filial);
        }
        pedido = novoPedido();
    }
    // A sale has one live note: a second clone is of another sale, saved as the first.
    int novoPedido()
    {
        const ResultadoGravacaoPedido r = GravarPed(teste::vendaExemplo(plataforma::hoje()));
        EXPECT_TRUE(r.gravado());
        return r.chave;
    }
    void config(const char* chave, const char* conteudo, const char* filial = "1")
    {
        ASSERT_TRUE(ConfigGrava_Filial(
            QString::fromUtf8(chave), QString::fromUtf8(conteudo), QStringLiteral("N"), QString::fromLatin1(filial)));
    }
    // An NFC document standing for one already issued.
    void nfc(int chave, int filial, int serie, int numero, const char* enviada)
    {
        ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, "
                                                         "SERIE_NF, NR_NF) VALUES (%1, 'NFC', %2, %3, %4)")
                                              .arg(chave)
                                              .arg(filial)
                                              .arg(serie)
                                              .arg(numero),
            QStringLiteral("teste")));
        ASSERT_TRUE(
            Executa_SQL_Transacao(QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, NFE_ENVIADA) VALUES (%1, '%2')")
                                      .arg(chave)
                                      .arg(QLatin1String(enviada)),
                QStringLiteral("teste")));
    }
    OpcoesCloneNFC curto() const
    {
        OpcoesCloneNFC o;
        o.tempos = { 10, 200 };
        o.aviso = [](const QString&) {};
        o.continuar = [](const QString&) { return false; };
        return o;
    }
    int pedido = 0;
};

TEST_F(CloneNFC, NumeroDaFilialESerie)
{
    EXPECT_EQ(ProximoNumeroNFCe(QStringLiteral("1"), 0), 1); // the first of the branch and series
    nfc(900001, 1, 1, 37, "S");
    nfc(900002, 1, 1, 38, "N"); // not sent (perhaps being sent right now): its number stays its own
    nfc(900003, 1, 2, 90, "S"); // another series
    nfc(900004, 2, 1, 80, "X"); // another branch
    EXPECT_EQ(ProximoNumeroNFCe(QStringLiteral("1"), 0), 39);
    nfc(900006, 1, 1, 39, ""); // refused by the tax authority: held as well
    EXPECT_EQ(ProximoNumeroNFCe(QStringLiteral("1"), 0), 40);
    EXPECT_EQ(ProximoNumeroNFCe(QStringLiteral("1"), 41), 41);
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL", "500");
    EXPECT_EQ(ProximoNumeroNFCe(QStringLiteral("1"), 41), 500);
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL", "");
    nfc(900005, 1, 1, 40, "A"); // abandoned for a contingency clone: still held
    EXPECT_EQ(ProximoNumeroNFCe(QStringLiteral("1"), 0), 41);
    EXPECT_EQ(ProximoNumeroNFCe(QStringLiteral("2"), 0), 81);

    // An installation numbering across its branches counts every NFC-e of the database.
    config("EMPRESA-INSC_ESTADUAL", "07.123.456/001-22");
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_IE_NUMERACAO_UNICA", "0712345600122");
    EXPECT_EQ(ProximoNumeroNFCe(QStringLiteral("1"), 0), 91);
    config("NOTA_FISCAL_CONSUMIDOR_SERIENF", "", "2");
    config("EMPRESA-INSC_ESTADUAL", "0799", "2");
    EXPECT_THROW(ProximoNumeroNFCe(QStringLiteral("2"), 0), Erro); // no series, no number
}

// The documents the next number is looked for among, case by case: only NFC documents of the branch and series
// count (or of the whole database when the installation numbers across its branches); a number held by a
// document not sent is passed over; NULL numbers are no number.
TEST_F(CloneNFC, NumeroEntreOutrosDocumentos)
{
    struct Documento {
        const char* tipo;
        int filial;
        int serie;
        std::optional<int> numero;
        const char* enviada;
    };
    struct Caso {
        const char* nome;
        QList<Documento> documentos;
        bool unica;
        int proximo;
        int livreDesde10;
    };
    const QList<Caso> casos {
        { "nada guardado", {}, false, 1, 10 },
        { "outros tipos e números nulos",
            { { "NF", 1, 1, 70, "S" }, { "PED", 1, 1, 80, "S" }, { "NFC", 1, 1, std::nullopt, "S" },
                { "NFS", 1, 1, 10, "S" } },
            false, 1, 10 },
        { "maior enviado, abandonado ou inutilizado",
            { { "NFC", 1, 1, 7, "S" }, { "NFC", 1, 1, 9, "X" }, { "NFC", 1, 1, 8, "A" } }, false, 10, 10 },
        { "não enviado fica com o número",
            { { "NFC", 1, 1, 5, "S" }, { "NFC", 1, 1, 6, "N" }, { "NFC", 1, 1, 10, "" } }, false, 7, 11 },
        { "outras filiais e séries",
            { { "NFC", 1, 1, 3, "S" }, { "NFC", 2, 1, 50, "S" }, { "NFC", 1, 2, 60, "S" }, { "NFC", 2, 1, 10, "N" } },
            false, 4, 10 },
        { "numeração única da instalação",
            { { "NFC", 1, 1, 3, "S" }, { "NFC", 2, 1, 50, "S" }, { "NFC", 1, 2, 10, "N" }, { "NF", 1, 1, 90, "S" } },
            true, 51, 11 },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        executarSql({ "DELETE FROM VEN_NF WHERE CHAVE_TABELA >= 900000",
            "DELETE FROM VEN_BASIC WHERE CHAVE_TABELA >= 900000" });
        config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_IE_NUMERACAO_UNICA", caso.unica ? "0712345600122" : "");
        config("EMPRESA-INSC_ESTADUAL", "07.123.456/001-22");
        int chave = 900000;
        for (const Documento& d : caso.documentos) {
            ++chave;
            ASSERT_TRUE(Executa_SQL_Transacao(
                QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, SERIE_NF, NR_NF) VALUES "
                               "(%1, '%2', %3, %4, %5)")
                    .arg(chave)
                    .arg(QLatin1String(d.tipo))
                    .arg(d.filial)
                    .arg(d.serie)
                    .arg(d.numero ? QString::number(*d.numero) : QStringLiteral("NULL")),
                QStringLiteral("teste")));
            ASSERT_TRUE(
                Executa_SQL_Transacao(QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, NFE_ENVIADA) VALUES (%1, '%2')")
                                          .arg(chave)
                                          .arg(QLatin1String(d.enviada)),
                    QStringLiteral("teste")));
        }
        EXPECT_EQ(ProximoNumeroNFCe(QStringLiteral("1"), 0), caso.proximo);
        EXPECT_EQ(ProximoNumeroLivreNFCe(QStringLiteral("1"), 10, 0), caso.livreDesde10);
    }
}

// The number is drawn under the order-saving lock, so it must not cost more as the notes pile up: beside a few
// hundred stored notes it reads a handful of rows (the engine's own counters of this connection tell it).
TEST_F(CloneNFC, NumeroSemLerAsNotasGuardadas)
{
    const auto linhasLidas = [] {
        return teste::linhasDaConexao(
            { QStringLiteral("VEN_BASIC"), QStringLiteral("VEN_NF") }, teste::ContadorDeLinhas::Lidas);
    };
    const int guardadas = 400;
    for (const QString& sql :
        { QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, SERIE_NF) WITH RECURSIVE N "
                         "(I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < %1) SELECT "
                         "980000 + I, 'NFC', 1, I, 1 FROM N")
                .arg(guardadas),
            QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, NFE_ENVIADA) SELECT CHAVE_TABELA, 'S' FROM VEN_BASIC "
                           "WHERE CHAVE_TABELA > 980000") })
        ASSERT_TRUE(Executa_SQL_Transacao(sql, QStringLiteral("teste"))) << sql.toStdString();
    nfc(990001, 1, 1, guardadas + 1, "N"); // being sent: passed over

    const qint64 antes = linhasLidas();
    EXPECT_EQ(ProximoNumeroNFCe(QStringLiteral("1"), 0), guardadas + 2);
    EXPECT_EQ(ProximoNumeroLivreNFCe(QStringLiteral("1"), guardadas, 0), guardadas + 2);
    const qint64 lidas = linhasLidas() - antes;
    EXPECT_LT(lidas, 20) << lidas << " linhas lidas com " << guardadas << " notas guardadas";
}

// The other workstations wait for the order-saving lock while a clone holds it: from the take to the release the
// clone sends the server only what must be read or written under it (the take and the release, the check for a
// note of the same sale, the key, the starting number, the number's search, the last number, the document's rows).
TEST_F(CloneNFC, SobATravaSoOQueElaGuarda)
{
    // As in an emission: the settings held for the call, the branch's read before the clone.
    const auto clonar = [&](const OpcoesCloneNFC& o) {
        const Config_Fixada fixada;
        Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), QStringLiteral("1"), false);
        return NovaNFC(pedido, 0, QStringLiteral("1"), o);
    };
    ASSERT_EQ(clonar(curto()).numero, 1);
    executarSql({ "UPDATE VEN_NF SET NFE_ENVIADA = 'S'" });
    pedido = novoPedido();
    quint64 naTomada = 0;
    OpcoesCloneNFC o = curto();
    o.antesDeTomar = [&] { naTomada = firebird::comandosExecutadosFirebird(); };
    const ResultadoCloneNFC r = clonar(o);
    const quint64 sobATrava = firebird::comandosExecutadosFirebird() - naTomada;
    ASSERT_GT(naTomada, 0u);
    EXPECT_EQ(r.numero, 2);
    EXPECT_EQ(trava(), QStringLiteral("LIBERADO"));
    EXPECT_LE(sobATrava, 11u) << sobATrava << " comandos com a trava tomada";
}

// The starting number is cleared by the first note after it was set; when another workstation holds the row,
// clearing it at the same time, this one leaves it to that one: no box, no error after an authorised note.
TEST_F(CloneNFC, NumeroInicialLimpoUmaVezComOutraEstacaoLimpando)
{
    const QString chaveInicial = QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL");
    const auto inicialGravado = [&] {
        return valorSql(
            QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = '%1' and FILIAL = 1").arg(chaveInicial));
    };
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL", "500");
    mensagens().limpar();
    {
        TransacaoAvulsa outraEstacao(0);
        ASSERT_EQ(outraEstacao.executar(
                      QStringLiteral("update CONFIG set CONTEUDO = '' where SECAO_CAMPO = ? and FILIAL = 1"),
                      { chaveInicial }),
            1);
        EXPECT_NO_THROW(Encerra_Numero_Inicial_NFCe(1));
        EXPECT_TRUE(mensagens().registros().isEmpty());
        outraEstacao.commit();
    }
    EXPECT_EQ(inicialGravado(), QString());

    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL", "700");
    Encerra_Numero_Inicial_NFCe(1);
    EXPECT_EQ(inicialGravado(), QString());
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

TEST_F(CloneNFC, CopiaOPedidoSemTocarNele)
{
    executarSql({ "UPDATE VEN_ORCA SET OBSERV1 = 'ENTREGAR NO PORTAO AZUL', FONE1 = '6133334444'" });
    const QStringList itens = linhas("VEN_ITENS", pedido);
    const QStringList planos = linhas("VEN_PLANO", pedido);
    const QStringList cabecalho = linhas("VEN_BASIC", pedido);
    ASSERT_FALSE(itens.isEmpty());
    ASSERT_FALSE(planos.isEmpty());

    const ResultadoCloneNFC r = NovaNFC(pedido, 0, QStringLiteral("1"), curto());
    ASSERT_GT(r.chave, pedido);
    EXPECT_EQ(r.numero, 1);
    EXPECT_EQ(r.vinculoDoc, QStringLiteral("NFC01-1"));
    EXPECT_EQ(trava(), QStringLiteral("LIBERADO"));

    EXPECT_EQ(linhas("VEN_ITENS", r.chave), itens);
    EXPECT_EQ(linhas("VEN_PLANO", r.chave), planos);
    EXPECT_TRUE(linhas("VEN_SERV", r.chave).isEmpty());
    EXPECT_EQ(linhas("VEN_ITENS", pedido), itens);
    EXPECT_EQ(linhas("VEN_PLANO", pedido), planos);
    // Of the order's header only its link changed, and its save count with it: it names its note from the clone on,
    // and a screen that loaded it before is refused when it saves.
    QStringList cabecalhoComVinculo = cabecalho;
    for (QString& linha : cabecalhoComVinculo) {
        ASSERT_TRUE(linha.contains(QStringLiteral("|VERSAO=0|"))) << linha.toStdString();
        linha
            .replace(
                QRegularExpression(QStringLiteral("VINCULO_TIPO_DOC=[^|]*")), QStringLiteral("VINCULO_TIPO_DOC=NFC"))
            .replace(QRegularExpression(QStringLiteral("VINCULO_DOC=[^|]*")), QStringLiteral("VINCULO_DOC=NFC01-1"))
            .replace(QStringLiteral("|VERSAO=0|"), QStringLiteral("|VERSAO=1|"));
    }
    EXPECT_EQ(linhas("VEN_BASIC", pedido), cabecalhoComVinculo);

    const QString k = QString::number(r.chave);
    QSqlQuery b = Executa_Select(
        QStringLiteral(
            "select n.TIPO_DOC, n.STATUS, n.VINCULO_TIPO_DOC, n.VINCULO_DOC, n.NR_NF, n.SERIE_NF, n.NR_PED_ORC_OS, "
            "n.ORIGEM_DOC, n.ORIGEM_TIPO_DOC, n.FILIAL, n.VR_TOTAL_LIQUIDO - p.VR_TOTAL_LIQUIDO, "
            "n.CODIGO_CLIENTE - p.CODIGO_CLIENTE, n.DATA_EMISSAO - CURRENT_DATE, n.FILIAL_ESTOQUE - p.FILIAL_ESTOQUE "
            "from VEN_BASIC n, VEN_BASIC p where n.CHAVE_TABELA = ? and p.CHAVE_TABELA = ?"),
        { r.chave, pedido });
    ASSERT_TRUE(b.next());
    const QStringList esperado { "NFC", "Q", "NFC", "NFC01-1", "1", "1", "NFC01-1-" + k, "PED01-1", "PED", "1", "0",
        "0", "0", "0" };
    for (int i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(b.value(i).toString().trimmed(), esperado[i]) << i;

    QSqlQuery nf = Executa_Select(
        QStringLiteral(
            "select NOME_CLI, ESTADO_CLI, ENDERECO_CLI, NUMERO_ENDERECO, BAIRRO_CLI, CIDADE_CLI, FONE_FAX, OBS1, "
            "NATUREZA_OP, NFE_ENVIADA, NFE, OPERACAO, FINALIDADE, CODIGO_PAIS, CRT, AMBIENTE_NFE, TRANSPORT_CODIGO, "
            "SEGURO, OBS3, NFE_XML is null from VEN_NF where CHAVE_TABELA = ?"),
        { r.chave });
    ASSERT_TRUE(nf.next());
    const QStringList nfEsperado { "MARIA DA SILVA", "DF", "RUA A", "10", "CENTRO", "BRASILIA", "6133334444",
        "ENTREGAR NO PORTAO AZUL", "5.102", "N", "S", "S", "1", "1058", "1", "2", "1", "0", "", "true" };
    for (int i = 0; i < nfEsperado.size(); ++i)
        EXPECT_EQ(nf.value(i).toString().trimmed(), nfEsperado[i]) << i;
    EXPECT_EQ(valorSql(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = "
                                      "'NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NFC-E' and FILIAL = 1")),
        QStringLiteral("1"));

    // Not yet sent, the first still holds its number (it may be on its way): the next clone takes the following.
    EXPECT_EQ(NovaNFC(novoPedido(), 0, QStringLiteral("1"), curto()).numero, 2);
    executarSql({ "UPDATE VEN_NF SET NFE_ENVIADA = 'S'" });
    const ResultadoCloneNFC terceiro = NovaNFC_Filial_Pedido(novoPedido(), 0, curto());
    EXPECT_EQ(terceiro.numero, 3);
    EXPECT_EQ(valorSql(QStringLiteral("select FILIAL from VEN_BASIC where CHAVE_TABELA = ?"), { terceiro.chave }),
        QStringLiteral("1"));
}

// The order names its note from the clone on, whatever becomes of the note before its answer: renumbered, the link
// follows; discarded unsent, the link goes. An order that names another note keeps its link.
TEST_F(CloneNFC, OPedidoNomeiaSuaNotaDesdeOClone)
{
    const auto vinculo = [](int chave) {
        return valorSql(QStringLiteral("select VINCULO_TIPO_DOC || ' ' || VINCULO_DOC from VEN_BASIC where "
                                       "CHAVE_TABELA = ?"),
            { chave });
    };
    const ResultadoCloneNFC r = NovaNFC(pedido, 0, QStringLiteral("1"), curto());
    ASSERT_GT(r.chave, 0);
    EXPECT_EQ(vinculo(pedido), QStringLiteral("NFC NFC01-1"));

    const int outro = novoPedido();
    const ResultadoCloneNFC daOutra = NovaNFC(outro, 0, QStringLiteral("1"), curto());
    ASSERT_EQ(daOutra.numero, 2);
    EXPECT_EQ(RenumeraNFC(r.chave, 5, QStringLiteral("1"), curto()).numero, 5);
    EXPECT_EQ(vinculo(pedido), QStringLiteral("NFC NFC01-5"));
    EXPECT_EQ(vinculo(outro), QStringLiteral("NFC NFC01-2"));

    EXPECT_EQ(DescartaNFC_Nao_Enviada(r.chave, curto()), DescarteNFC::Removida);
    EXPECT_EQ(valorSql(QStringLiteral("select coalesce(VINCULO_TIPO_DOC, '-') || coalesce(VINCULO_DOC, '-') from "
                                      "VEN_BASIC where CHAVE_TABELA = ?"),
                  { pedido }),
        QStringLiteral("--"));
    EXPECT_EQ(vinculo(outro), QStringLiteral("NFC NFC01-2"));
}

// A clone discarded unsent whose number another clone already passed over is kept, abandoned: its number is voided
// as the manager's "A INUTILIZAR", and its sale may be issued anew. Removed, its number was held by no document and
// never voided once the later note was sent (a gap in the branch's numbering).
TEST_F(CloneNFC, DescarteDeNumeroJaPassadoFicaParaInutilizar)
{
    const ResultadoCloneNFC primeira = NovaNFC(pedido, 0, QStringLiteral("1"), curto());
    const ResultadoCloneNFC segunda = NovaNFC(novoPedido(), 0, QStringLiteral("1"), curto());
    ASSERT_EQ(segunda.numero, 2);
    EXPECT_EQ(DescartaNFC_Nao_Enviada(primeira.chave, curto()), DescarteNFC::Abandonada);
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("UPDATE VEN_NF SET NFE_ENVIADA = 'S' WHERE CHAVE_TABELA = %1").arg(segunda.chave),
        QStringLiteral("teste")));
    EXPECT_EQ(valorSql(QStringLiteral("select list(B.NR_NF || ':' || N.NFE_ENVIADA) from VEN_BASIC B join VEN_NF N on "
                                      "N.CHAVE_TABELA = B.CHAVE_TABELA where B.CHAVE_TABELA = ?"),
                  { primeira.chave }),
        QStringLiteral("1:A"));
    EXPECT_EQ(NovaNFC(novoPedido(), 0, QStringLiteral("1"), curto()).numero, 3);
    const ResultadoCloneNFC outraVez = NovaNFC(pedido, 0, QStringLiteral("1"), curto());
    EXPECT_EQ(outraVez.numero, 4);
    EXPECT_EQ(valorSql(QStringLiteral("select VINCULO_DOC from VEN_BASIC where CHAVE_TABELA = ?"), { pedido }),
        QStringLiteral("NFC01-4"));
}

TEST_F(CloneNFC, FalhaNaoGravaNadaELiberaATrava)
{
    executarSql({ "CREATE TRIGGER T_FALHA_TESTE FOR VEN_NF BEFORE INSERT AS DECLARE I INTEGER; BEGIN I = 1 / 0; END" });
    const QString chaveAntes = valorSql(QStringLiteral("select gen_id(CHAVE_VEN_BASIC, 0) from RDB$DATABASE"));
    mensagens().responder(RespOK);
    const ResultadoCloneNFC r = NovaNFC(pedido, 0, QStringLiteral("1"), curto());
    EXPECT_EQ(r.chave, 0);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("NFC não gravada.")));
    EXPECT_EQ(valorSql(QStringLiteral("select count(*) from VEN_BASIC where TIPO_DOC = 'NFC'")), QStringLiteral("0"));
    EXPECT_EQ(valorSql(QStringLiteral("select count(*) from VEN_ITENS where CHAVE_TABELA > ?"), { pedido }),
        QStringLiteral("0"));
    EXPECT_EQ(valorSql(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = "
                                      "'NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NFC-E' and FILIAL = 1")),
        QStringLiteral("0"));
    EXPECT_EQ(trava(), QStringLiteral("LIBERADO"));
    EXPECT_NE(chaveAntes, QString()); // the generator is never moved back
}

TEST_F(CloneNFC, TravaDeDetentorParadoETomada)
{
    // A holder that names no workstation row has no live connection behind it.
    executarSql({ "UPDATE FLAGS SET ANDA_GRAVACAO_PEDORC_HIST = 'JOAO(007) ESTÁ INCLUINDO NA SUA FRENTE'" });
    QStringList avisos;
    OpcoesCloneNFC o = curto();
    o.aviso = [&](const QString& texto) { avisos << texto; };
    const ResultadoCloneNFC r = NovaNFC(pedido, 0, QStringLiteral("1"), o);
    EXPECT_GT(r.chave, 0);
    EXPECT_FALSE(avisos.isEmpty());
    EXPECT_EQ(trava(), QStringLiteral("LIBERADO"));
}

} // namespace
} // namespace pellurix
