#include "nfce/InutilizacaoNFCe.h"

#include "nfce/CloneNFC.h"
#include "nfce/ContingenciaOffline.h"
#include "nfce/SalvaDadosNFCe.h"
#include "nfce/ServicosSefazNFCe.h"
#include "nfce/tests/SefazNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/data/Transacao.h"
#include "testsupport/OutraConexao.h"

#include <QDir>
#include <QFile>

// Voiding NFC-e numbers through the settings object against the tax-authority double.
namespace pellurix {
namespace {

using teste::SefazNFCe;
using teste::SefazTeste;

class InutilizacaoNFCeTest : public SefazNFCe {
protected:
    QString statusNF(int chave)
    {
        return valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chave });
    }
    int registrosInutilizacao()
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE NR_PED_ORC_OS STARTING WITH 'INUTILIZAR'"))
            .toInt();
    }
    QStringList logs() const
    {
        return QDir(plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("NFCe\\Log20")))
            .entryList({ QStringLiteral("*_log_inutilizar_nfce.txt") }, QDir::Files);
    }
};

TEST_F(InutilizacaoNFCeTest, CamposIniciaisEObrigatorios)
{
    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    CamposInutilizacaoNFCe c = Campos_Iniciais_Inutilizacao_NFCe(QStringLiteral("1234"));
    EXPECT_EQ(c.ano, QStringLiteral("26"));
    EXPECT_EQ(c.cnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(c.serie, QStringLiteral("1"));
    EXPECT_EQ(c.modelo, QStringLiteral("65"));
    EXPECT_EQ(c.nfInicial + c.nfFinal, QStringLiteral("12341234"));
    EXPECT_EQ(c.justificativa, QStringLiteral("SISTEMA PULOU A NUMERAÇÃO DA NFC"));

    c.ano.clear();
    c.nfFinal.clear();
    c.serie = QStringLiteral(" "); // blanks count as content
    EXPECT_EQ(Campos_Vazios_Inutilizacao_NFCe(c), QStringLiteral("Ano, NF Final"));
    mensagens().responder(RespOK);
    InutilizacaoNFCe inutilizacao(QStringLiteral("5678"));
    EXPECT_FALSE(inutilizacao.Inutilizar(c));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Os seguintes campos não foram preenchidos: |Ano, NF Final")));
    EXPECT_TRUE(sefaz->chamadas().isEmpty());
    EXPECT_TRUE(inutilizacao.relatorio().isEmpty());
    // Closing without an attempt writes no log.
    EXPECT_TRUE(inutilizacao.Grava_Log(plataforma::agora()).isEmpty());
    EXPECT_TRUE(logs().isEmpty());
    plataforma::fixarRelogio({});
}

// What each answer does to the records, the NFC-e the screen was opened for and the screen.
TEST_F(InutilizacaoNFCeTest, RespostasDaSefaz)
{
    struct Caso {
        int cStat;
        const char* atual; // number the screen was opened for
        const char* inicial;
        const char* final_;
        bool concedida;
        const char* statusAtual; // afterwards
        int registros; // voided-number rows
    };
    const Caso casos[] = {
        { 102, "1234", "1234", "1234", true, "102", 0 }, // the document itself holds the number
        { 102, "12", "5", "9", true, "", 5 }, // another range: number 12 keeps its status
        { 206, "", "20", "20", true, "", 1 }, // already voided: recorded as voided
        { 241, "30", "30", "30", false, "", 0 }, // a number of the range is used: nothing recorded
    };
    int chave = 5678;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cStat);
        const int antes = registrosInutilizacao();
        if (*c.atual)
            pedidoComNFC(chave + 1000, chave, QString::fromLatin1(c.atual).toInt(), QString());
        SefazTeste::Roteiro r;
        r.cStatInutilizacao = c.cStat;
        sefaz->roteirizar(r);
        InutilizacaoNFCe inutilizacao(*c.atual ? QString::number(chave) : QString());
        CamposInutilizacaoNFCe campos = Campos_Iniciais_Inutilizacao_NFCe(QString::fromLatin1(c.atual));
        campos.nfInicial = QString::fromLatin1(c.inicial);
        campos.nfFinal = QString::fromLatin1(c.final_);
        mensagens().responder(RespOK);
        EXPECT_EQ(inutilizacao.Inutilizar(campos), c.concedida);
        EXPECT_TRUE(mensagens().exibiu(c.concedida ? QStringLiteral("Numeração FOI inutilizada com sucesso")
                                                   : QStringLiteral("Numeração NÃO FOI inutilizada")));
        if (*c.atual) {
            EXPECT_EQ(statusNF(chave), QString::fromLatin1(c.statusAtual));
            // A voided note is no note of its sale any more: the sale names nothing, to be issued anew.
            EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(VINCULO_DOC, '') FROM VEN_BASIC WHERE CHAVE_TABELA = ?"),
                          { chave + 1000 }),
                QLatin1String(c.statusAtual) == QLatin1String("102")
                    ? QString()
                    : QStringLiteral("NFC01-") + QLatin1String(c.atual));
        }
        EXPECT_EQ(registrosInutilizacao() - antes, c.registros);
        EXPECT_TRUE(
            inutilizacao.relatorio().contains(QStringLiteral("- Status................: ") + QString::number(c.cStat)));
        EXPECT_TRUE(
            inutilizacao.relatorio().contains(QStringLiteral("- Nr Inicial inutilizado: ") + QLatin1String(c.inicial)));
        ++chave;
    }
    // The voided-number rows carry the branch and the series voided.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE NR_PED_ORC_OS STARTING WITH 'INUTILIZAR01-' "
                                   "AND FILIAL = 1 AND SERIE_NF = 1")),
        QStringLiteral("6"));
}

// The user voids the number of a note the authority never took (issued offline, sent without an answer), as the manager
// lets him after its warning: granted, the note is voided with its number (no live note of a voided number; its sale
// names it no more, to be issued anew). An authorised note's number is refused by the authority and keeps its note.
TEST_F(InutilizacaoNFCeTest, NotaNuncaRecebidaTemONumeroInutilizadoComEla)
{
    const struct {
        int numero;
        const char* status;
        int cStat;
        const char* depois;
        const char* vinculo;
    } casos[] = {
        { 50, "-50", 102, "102", "" },
        { 51, "103", 102, "102", "" },
        { 52, "100", 241, "100", "NFC01-52" },
    };
    int chave = 7001;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        pedidoComNFC(chave + 1000, chave, c.numero, QString::fromLatin1(c.status));
        SefazTeste::Roteiro r;
        r.cStatInutilizacao = c.cStat;
        sefaz->roteirizar(r);
        InutilizacaoNFCe inutilizacao { QString() };
        CamposInutilizacaoNFCe campos = Campos_Iniciais_Inutilizacao_NFCe(QString());
        campos.nfInicial = campos.nfFinal = QString::number(c.numero);
        mensagens().responder(RespOK);
        EXPECT_EQ(inutilizacao.Inutilizar(campos), c.cStat == 102);
        EXPECT_EQ(statusNF(chave), QString::fromLatin1(c.depois));
        EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(VINCULO_DOC, '') FROM VEN_BASIC WHERE CHAVE_TABELA = ?"),
                      { chave + 1000 }),
            QString::fromLatin1(c.vinculo));
        EXPECT_EQ(registrosInutilizacao(), 0) << "the note holding the number stands for it";
        ++chave;
    }
}

// A note left for its contingency copy (sent, no answer; the copy issued offline with the next number) holds a number
// the manager lists to void: the user voids it from its row, or types it while another workstation makes the copy.
// Granted, the authority holds no note of that number: the note is settled voided as the copy's send would settle it,
// no longer waiting, its sale keeps naming the copy, and the copy's send asks nothing more of it.
TEST_F(InutilizacaoNFCeTest, NotaDeixadaParaAContingenciaTemONumeroInutilizado)
{
    for (const bool daLinha : { true, false }) {
        SCOPED_TRACE(daLinha);
        const int nota = daLinha ? 7101 : 7111;
        const int pedido = nota + 1000;
        const int numero = daLinha ? 80 : 85;
        pedidoComNFC(pedido, nota, numero, QString());
        {
            UnidadeDeTrabalho u;
            Marca_NFC_Abandonada(u, nota);
            u.commit();
        }
        nfcDoPedido(pedido, nota + 1, numero + 1, QStringLiteral("-50"));
        const QString aberta = daLinha ? QString::number(nota) : QString();
        InutilizacaoNFCe inutilizacao(aberta);
        mensagens().responder(RespOK);
        EXPECT_TRUE(inutilizacao.Inutilizar(Campos_Iniciais_Inutilizacao_NFCe(QString::number(numero), aberta)));
        EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF || '|' || NFE_ENVIADA FROM VEN_NF WHERE CHAVE_TABELA = ?"),
                      { nota }),
            QStringLiteral("102|X"));
        EXPECT_EQ(valor(QStringLiteral("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido }),
            QStringLiteral("NFC01-%1").arg(numero + 1));
        const qsizetype pedidos = sefaz->chamadas().count(QStringLiteral("NFeInutilizacao4"));
        Acerta_NFCe_Abandonada(nota);
        EXPECT_EQ(sefaz->chamadas().count(QStringLiteral("NFeInutilizacao4")), pedidos);
    }
}

// The authority voids the range but its answer is lost: the same request goes once more, is answered as voided, and the
// range is recorded; the number is not left voided there and free here. With no answer at all, nothing is recorded and
// the user is told the voiding may have been done.
TEST_F(InutilizacaoNFCeTest, RespostaPerdidaPerguntaDeNovo)
{
    SefazTeste::Roteiro r;
    r.falha = SefazTeste::Falha::ProcessarSemResponder;
    r.vezesFalha = 1;
    sefaz->roteirizar(r);
    InutilizacaoNFCe inutilizacao { QString() };
    CamposInutilizacaoNFCe campos = Campos_Iniciais_Inutilizacao_NFCe(QString());
    campos.nfInicial = campos.nfFinal = QStringLiteral("60");
    mensagens().responder(RespOK);
    EXPECT_TRUE(inutilizacao.Inutilizar(campos)) << inutilizacao.relatorio().join(u'\n').toStdString();
    EXPECT_EQ(registrosInutilizacao(), 1);
    EXPECT_EQ(sefaz->chamadas().count(QStringLiteral("NFeInutilizacao4")), 2);

    r.vezesFalha = 0; // every answer lost
    sefaz->roteirizar(r);
    campos.nfInicial = campos.nfFinal = QStringLiteral("61");
    mensagens().responder(RespOK);
    EXPECT_FALSE(inutilizacao.Inutilizar(campos));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A SEFAZ não respondeu à inutilização")));
    EXPECT_EQ(registrosInutilizacao(), 1);
}

// The shop voids its next number while another workstation, offline, issues its sale's NFC-e in contingency with that
// same number (the authority, which knows nothing of it yet, grants the voiding). The note the consumer holds is never
// voided and keeps its sale; the voiding is told as not recorded, never as done. A range that already holds such a note
// is refused before the authority is asked.
TEST_F(InutilizacaoNFCeTest, NotaEmContingenciaNuncaTemONumeroInutilizado)
{
    const int pedido = gravarPedido();
    ResultadoCloneNFC nota;
    ServicosSefazNFCe servicos = servicosSefazNFCePadrao();
    const auto inutilizar = servicos.inutilizar;
    servicos.inutilizar
        = [&](const QString& ano, const QString& justificativa, const QString& serie, const QString& inicial,
              const QString& final_, const QString& modelo, const QString& cnpj, QString& resposta) {
              if (nota.chave == 0) { // the other workstation, while the authority handles the request
                  nota = NovaNFC(pedido, 0, QStringLiteral("1"));
                  const QByteArray offline
                      = QStringLiteral("UPDATE VEN_NF SET NFE_ENVIADA = 'X', TP_EMISS = 9 WHERE CHAVE_TABELA = %1")
                            .arg(nota.chave)
                            .toUtf8();
                  executarSql({ offline.constData() });
              }
              return inutilizar(ano, justificativa, serie, inicial, final_, modelo, cnpj, resposta);
          };
    definirServicosSefazNFCe(servicos);
    const QString seguinte
        = valor(QStringLiteral("SELECT COALESCE(MAX(NR_NF), 0) + 1 FROM VEN_BASIC WHERE TIPO_DOC = 'NFC'"));
    InutilizacaoNFCe inutilizacao { QString() };
    CamposInutilizacaoNFCe campos = Campos_Iniciais_Inutilizacao_NFCe(seguinte);
    mensagens().responder(RespOK);
    EXPECT_FALSE(inutilizacao.Inutilizar(campos));
    ASSERT_GT(nota.chave, 0);
    EXPECT_EQ(QString::number(nota.numero), seguinte);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A inutilização foi aceita pela SEFAZ, mas NÃO foi registrada")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("foi emitida em contingência")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("FOI inutilizada com sucesso")));
    EXPECT_EQ(statusNF(nota.chave), QString());
    EXPECT_EQ(
        valor(QStringLiteral("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido }), nota.vinculoDoc);
    EXPECT_EQ(registrosInutilizacao(), 0) << "one number, one document";

    // Asked again: the range holds the note, and the authority is not asked.
    const qsizetype pedidos = sefaz->chamadas().count(QStringLiteral("NFeInutilizacao4"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(inutilizacao.Inutilizar(campos));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Numeração NÃO FOI inutilizada")));
    EXPECT_EQ(sefaz->chamadas().count(QStringLiteral("NFeInutilizacao4")), pedidos);
    EXPECT_EQ(statusNF(nota.chave), QString());
    definirServicosSefazNFCe({});
}

// A voiding the authority granted and the system could not record is told so, never as done, and records nothing.
TEST_F(InutilizacaoNFCeTest, InutilizacaoNaoRegistradaNaoEDitaFeita)
{
    executarSql({ "CREATE TRIGGER T_FALHA_TESTE FOR VEN_NF BEFORE INSERT AS DECLARE I INTEGER; BEGIN I = 1 / 0; END" });
    InutilizacaoNFCe inutilizacao { QString() };
    CamposInutilizacaoNFCe campos = Campos_Iniciais_Inutilizacao_NFCe(QStringLiteral("70"));
    campos.nfFinal = QStringLiteral("71");
    mensagens().responder(RespOK);
    EXPECT_FALSE(inutilizacao.Inutilizar(campos));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A inutilização foi aceita pela SEFAZ, mas NÃO foi registrada")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("FOI inutilizada com sucesso")));
    EXPECT_EQ(registrosInutilizacao(), 0) << "the range is recorded whole or not at all";
}

// Another workstation writes the note of the voided number while the authority is asked, and commits while the record
// waits for its row: the record runs again on the row as stored, and no database text reaches the user.
TEST_F(InutilizacaoNFCeTest, RegistroQueEsperouOutraEstacaoNaNotaRepeteERegistra)
{
    pedidoComNFC(8001, 7001, 90, QStringLiteral("-50"));
    std::unique_ptr<teste::OutraConexaoSegura> outra;
    ServicosSefazNFCe servicos = servicosSefazNFCePadrao();
    const auto inutilizar = servicos.inutilizar;
    servicos.inutilizar
        = [&](const QString& ano, const QString& justificativa, const QString& serie, const QString& inicial,
              const QString& final_, const QString& modelo, const QString& cnpj, QString& resposta) {
              outra = std::make_unique<teste::OutraConexaoSegura>(caminhoBanco(),
                  QStringLiteral("UPDATE VEN_NF SET STATUS_NF = STATUS_NF WHERE CHAVE_TABELA = 7001"),
                  std::chrono::milliseconds(1500));
              return inutilizar(ano, justificativa, serie, inicial, final_, modelo, cnpj, resposta);
          };
    definirServicosSefazNFCe(servicos);
    InutilizacaoNFCe inutilizacao(QStringLiteral("7001"));
    mensagens().responder(RespOK);
    const bool inutilizou
        = inutilizacao.Inutilizar(Campos_Iniciais_Inutilizacao_NFCe(QStringLiteral("90"), QStringLiteral("7001")));
    definirServicosSefazNFCe({});
    outra.reset();
    EXPECT_TRUE(inutilizou) << mensagens().registros().last().texto.toStdString();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Numeração FOI inutilizada com sucesso")));
    EXPECT_EQ(statusNF(7001), QStringLiteral("102"));
}

TEST_F(InutilizacaoNFCeTest, RecusadaFicaAbertaEOutroPedidoAcrescentaAoRelatorio)
{
    SefazTeste::Roteiro r;
    r.cStatInutilizacao = 241;
    sefaz->roteirizar(r);
    InutilizacaoNFCe inutilizacao { QString() };
    CamposInutilizacaoNFCe campos = Campos_Iniciais_Inutilizacao_NFCe(QString());
    campos.nfInicial = QStringLiteral("40");
    campos.nfFinal = QStringLiteral("41");
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(inutilizacao.Inutilizar(campos));
    const qsizetype linhas = inutilizacao.relatorio().size();
    r.cStatInutilizacao = 102;
    sefaz->roteirizar(r);
    EXPECT_TRUE(inutilizacao.Inutilizar(campos));
    EXPECT_EQ(inutilizacao.relatorio().size(), 2 * linhas);
    EXPECT_EQ(inutilizacao.relatorio().first(), QStringLiteral("LoadConfing..."));

    // A justification the service refuses before sending: refused with an empty reason.
    campos.justificativa = QStringLiteral("CURTA");
    mensagens().responder(RespOK);
    EXPECT_FALSE(inutilizacao.Inutilizar(campos));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Numeração NÃO FOI inutilizada||"));

    const QDateTime fechamento(QDate(2026, 12, 14), QTime(9, 5, 7));
    const QString arquivo = inutilizacao.Grava_Log(fechamento);
    EXPECT_EQ(logs(), QStringList { QStringLiteral("20261214090507_log_inutilizar_nfce.txt") });
    QFile f(plataforma::caminhoLocal(arquivo));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("- Status................: 241"));
}

} // namespace
} // namespace pellurix
