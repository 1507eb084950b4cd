#include "nfse/tests/NFSeTeste.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/Literais.h"

#include <functional>

namespace pellurix::nfse::teste {
namespace {

using ::pellurix::teste::d;
using ::pellurix::teste::t;
using ::pellurix::teste::valorSql;

class GravacaoNFSe : public NFSeBancoTeste {
protected:
    static QString receberDe(int chave)
    {
        QStringList numeros;
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT NUMERO_DUPLIC, PARCELA, SITUACAO FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ? ORDER BY "
                           "NUMERO_DUPLIC"),
            { chave });
        while (q.next())
            numeros << q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed()
                    + QLatin1Char(' ') + q.value(2).toString().trimmed();
        return numeros.join(QStringLiteral(", "));
    }
    static QString campoNFSe(const char* coluna, int chave)
    {
        return valorSql(
            QStringLiteral("SELECT %1 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ?").arg(QLatin1String(coluna)),
            { chave });
    }
};

// A new document: header, service line, both plan lines, one receivable for the bank slip only, and the
// record pending with no RPS or NFS-e number yet.
TEST_F(GravacaoNFSe, NovoDocumentoInteiro)
{
    const int chave = gravarNFSe(registroNFSeExemplo());
    ASSERT_GT(chave, 0);
    const QString k = QString::number(chave);
    EXPECT_EQ(
        valorSql(QStringLiteral("SELECT TIPO_DOC || '|' || NR_PED_ORC_OS || '|' || CODIGO_VENDEDOR || '|' || STATUS "
                                "|| '|' || CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"),
            { chave }),
        QStringLiteral("NFS|NFS01-") + k + QStringLiteral("|1|F|N"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM VEN_SERV WHERE CHAVE_TABELA = ? AND TECNICO IS NULL AND "
                                      "CODIGO_SERVICO = 1"),
                  { chave }),
        QStringLiteral("1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM VEN_PLANO WHERE CHAVE_TABELA = ?"), { chave }),
        QStringLiteral("2"));
    EXPECT_EQ(receberDe(chave), QStringLiteral("NFS01-") + k + QStringLiteral("-01/02 01/02 A"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT VALOR FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ?"), { chave }).toDouble(),
        100.0);
    EXPECT_EQ(campoNFSe("STATUS_T1C44 || AMBIENTE_T1C56 || SERV_TEC_T1C54 || TOMAD_CEP_T1C38", chave),
        QStringLiteral("PH170000000"));
    EXPECT_EQ(campoNFSe("COALESCE(NR_RPS_T1C3, -1) + COALESCE(NR_NF_T1C5, -1)", chave), QStringLiteral("-2"));
}

// A document made from a closed service order is that order's note: it names the order as its origin (and keeps it
// when saved again), and makes no receivable, the order's being the money of the service.
TEST_F(GravacaoNFSe, DocumentoDaOSGuardaAOrigemSemReceber)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO, "
                  "VR_TOTAL_LIQUIDO) VALUES (900, 'OS', 'OS01-900', 1, 'F', 'S', 'N', 200.00)" });
    RegistroNFSe r = registroNFSeExemplo();
    r.chaveOrigem = 900;
    int chave = gravarNFSe(r);
    ASSERT_GT(chave, 0);
    const auto origem = [&] {
        return valorSql(QStringLiteral("SELECT ORIGEM_TIPO_DOC || ' ' || ORIGEM_DOC FROM VEN_BASIC WHERE "
                                       "CHAVE_TABELA = ?"),
            { chave });
    };
    EXPECT_EQ(origem(), QStringLiteral("OS OS01-900"));
    EXPECT_EQ(receberDe(chave), QString());

    // Altered on the screen, which loads the document without its order.
    r.chaveOrigem = 0;
    r.alterando = r.planosAlterados = true;
    ASSERT_TRUE(NFSe::Grava_NFSe(r, chave));
    EXPECT_EQ(origem(), QStringLiteral("OS OS01-900"));
    EXPECT_EQ(receberDe(chave), QString());
}

// The service order reopened on another workstation after the screen took it (state "A" stored): its services may
// still change, so no NFS-e document is stored for it, in words; nothing is written.
TEST_F(GravacaoNFSe, OSReabertaDepoisDaTelaNaoRecebeNFSe)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO, "
                  "VR_TOTAL_LIQUIDO) VALUES (901, 'OS', 'OS01-901', 1, 'A', 'S', 'N', 200.00)" });
    RegistroNFSe r = registroNFSeExemplo();
    r.chaveOrigem = 901;
    int chave = 0;
    mensagens().responder(RespOK);
    EXPECT_FALSE(NFSe::Grava_NFSe(r, chave));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A O.S. OS01-901 foi re-aberta")))
        << mensagens().registros().last().texto.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NFS'")), QStringLiteral("0"));
}

TEST_F(GravacaoNFSe, TextosLongosCortadosOndeOCampoPede)
{
    RegistroNFSe r = registroNFSeExemplo();
    r.tomadorEmail = QString(90, QLatin1Char('a')) + QStringLiteral("@exemplo.com");
    r.descricao = QString(200, QLatin1Char('d'));
    const int chave = gravarNFSe(r);
    EXPECT_EQ(campoNFSe("TOMAD_EMAIL_T1C42", chave).size(), 80);
    EXPECT_EQ(campoNFSe("SERV_DESCRICAO_T1C10", chave).size(), 200);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT DESCRICAO FROM VEN_SERV WHERE CHAVE_TABELA = ?"), { chave }).size(), 90);
}

// Altering: an unchanged plan leaves the receivables alone; a changed plan replaces the open ones; a
// settled receivable stays and stops the plan from making new ones.
TEST_F(GravacaoNFSe, AlteracaoComESemMudarOPlano)
{
    RegistroNFSe r = registroNFSeExemplo();
    int chave = gravarNFSe(r);
    const QString k = QString::number(chave);
    const QString ordem = valorSql(QStringLiteral("SELECT ORDEM FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ?"), { chave });

    r.alterando = true;
    r.descricao = QStringLiteral("Manutencao revista");
    ASSERT_TRUE(NFSe::Grava_NFSe(r, chave));
    EXPECT_EQ(chave, k.toInt());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ORDEM FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ?"), { chave }), ordem);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM VEN_PLANO WHERE CHAVE_TABELA = ?"), { chave }),
        QStringLiteral("2"));
    EXPECT_EQ(campoNFSe("SERV_DESCRICAO_T1C10", chave), QStringLiteral("Manutencao revista"));

    r.planosAlterados = true;
    r.planos = { { QStringLiteral("8"), QDate(2027, 1, 10), d("120.00") },
        { QStringLiteral("7"), QDate(2027, 2, 10), d("80.00") } };
    ASSERT_TRUE(NFSe::Grava_NFSe(r, chave));
    EXPECT_EQ(receberDe(chave),
        QStringLiteral("NFS01-") + k + QStringLiteral("-01/02 01/02 A, NFS01-") + k + QStringLiteral("-02/02 02/02 A"));

    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("UPDATE DUP_REC SET SITUACAO = 'Q' WHERE NUMERO_DUPLIC = 'NFS01-%1-01/02'").arg(k),
        QStringLiteral("teste")));
    r.planos = { { QStringLiteral("8"), QDate(2027, 3, 10), d("200.00") } };
    ASSERT_TRUE(NFSe::Grava_NFSe(r, chave));
    EXPECT_EQ(receberDe(chave), QStringLiteral("NFS01-") + k + QStringLiteral("-01/02 01/02 Q"));
}

// A receivable number already held by another document gets a counter on the key.
TEST_F(GravacaoNFSe, NumeroDeReceberOcupadoGanhaContador)
{
    RegistroNFSe r = registroNFSeExemplo();
    int chave = gravarNFSe(r);
    const QString k = QString::number(chave);
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("UPDATE DUP_REC SET CHAVE_TABELA_VENDA = 999999 WHERE CHAVE_TABELA_VENDA = %1").arg(k),
        QStringLiteral("teste")));
    r.alterando = true;
    r.planosAlterados = true;
    ASSERT_TRUE(NFSe::Grava_NFSe(r, chave));
    EXPECT_EQ(receberDe(chave), QStringLiteral("NFS01-") + k + QStringLiteral("1-01/02 01/02 A"));
}

TEST_F(GravacaoNFSe, CotaDoParceiroDoSalaoViraDeducao)
{
    executarSql(
        { "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, PARCEIRO, CNPJ_MEI, IM) VALUES (2, 'ANA PARCEIRA', 1, 'S', "
          "'12.345.678/0001-90', '0745566')",
            "INSERT INTO FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, COMISSAO) VALUES (2, 1, 1, 40)" });
    configurarNFSe("PEDIDO-RAMO_SALAO_BELEZA", QStringLiteral("S"));
    configurarNFSe("NFSE_DEDUZIR_COTA_PARCEIRO", QStringLiteral("0"));
    RegistroNFSe r = registroNFSeExemplo();
    r.tecnico = QStringLiteral("2");
    const int chave = gravarNFSe(r);
    EXPECT_EQ(campoNFSe("SERV_DEDUCOES_BC_T1C20", chave).toDouble(), 80.0);
    EXPECT_EQ(campoNFSe("SERV_TEC_T1C54", chave), QStringLiteral("2"));
    // Rule "1" takes the share off at sending: the typed deduction is what is stored.
    configurarNFSe("NFSE_DEDUZIR_COTA_PARCEIRO", QStringLiteral("1"));
    EXPECT_EQ(campoNFSe("SERV_DEDUCOES_BC_T1C20", gravarNFSe(r)).toDouble(), 0.0);
    EXPECT_EQ(NFSe::Texto_Cota_Parceiro(QStringLiteral("2"), true, d("200.00")),
        t("\r\n\r\nANA PARCEIRA - CNPJ: 12.345.678/0001-90, CF/DF: 0745566, Cota-parte: 40,00% (R$ 80,00); "));
    EXPECT_EQ(NFSe::Valor_Cota_Parceiro(QStringLiteral("1"), d("200.00")), Decimal());
}

// A failing write leaves nothing of the document: neither a new one nor the altered one's rows.
TEST_F(GravacaoNFSe, FalhaNaoDeixaMeioDocumento)
{
    RegistroNFSe r = registroNFSeExemplo();
    int chave = gravarNFSe(r);
    const QString contagem = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NFS') || '/' || (SELECT COUNT(*) FROM VEN_SERV) || "
        "'/' || (SELECT COUNT(*) FROM VEN_PLANO) || '/' || (SELECT COUNT(*) FROM VEN_NFS_T1) || '/' || (SELECT "
        "COUNT(*) FROM DUP_REC) FROM RDB$DATABASE");
    const QString antes = valorSql(contagem);

    r.planos.push_back({ QStringLiteral("999"), QDate(2027, 1, 1), d("1.00") }); // no such plan
    int nova = 0;
    mensagens().responder(RespOK);
    QString erro;
    EXPECT_FALSE(NFSe::Grava_NFSe(r, nova, &erro));
    EXPECT_EQ(nova, 0);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(mensagens().exibiu(t("Ocorreu um erro ao gravar os dados da NFS-e.||")));
    EXPECT_EQ(mensagens().registros().last().titulo, t("Erro Gravação NFS-e"));

    r.alterando = true;
    r.planosAlterados = true;
    mensagens().responder(RespOK);
    const int guardada = chave;
    EXPECT_FALSE(NFSe::Grava_NFSe(r, chave));
    EXPECT_EQ(chave, guardada);
    EXPECT_EQ(valorSql(contagem), antes);
    EXPECT_EQ(receberDe(chave), QStringLiteral("NFS01-%1-01/02 01/02 A").arg(chave));
}

// A note of its own counts in the register day of its RPS date: the open shift is stamped on it (a later one once the
// first closed); a closed day never takes it, the save refused with nothing written. A stored note whose day closed is
// saved again only while its RPS date and its drawer money stay, and keeps its shift.
TEST_F(GravacaoNFSe, NotaPropriaContaNoTurnoAbertoDaData)
{
    const auto caixa = [](const char* turno, const char* situacao) { situacaoDoCaixa("2026-12-10", turno, situacao); };
    const auto turno = [](int chave) {
        return valorSql(QStringLiteral("SELECT TURNO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave });
    };
    const QString notas = QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NFS'");
    const QString recusa = t("Caixa para 10/12/2026, turno 01 já foi fechado.");

    caixa("01", "A");
    int primeira = gravarNFSe(registroNFSeExemplo());
    EXPECT_EQ(turno(primeira), QStringLiteral("01"));
    caixa("01", "F");
    caixa("02", "A");
    EXPECT_EQ(turno(gravarNFSe(registroNFSeExemplo())), QStringLiteral("02"));
    caixa("02", "F");
    const QString antes = valorSql(notas);
    mensagens().responder(RespOK);
    int nova = 0;
    EXPECT_FALSE(NFSe::Grava_NFSe(registroNFSeExemplo(), nova));
    EXPECT_EQ(nova, 0);
    EXPECT_TRUE(mensagens().exibiu(recusa));
    EXPECT_EQ(valorSql(notas), antes);

    const struct {
        const char* nome;
        std::function<void(RegistroNFSe&)> mudar;
        bool gravada;
    } alteracoes[] = {
        { "nada do caixa muda", [](RegistroNFSe& r) { r.descricao = QStringLiteral("Manutencao anual"); }, true },
        { "mais dinheiro", [](RegistroNFSe& r) { r.planos[1].valor = d("150.00"); }, false },
        { "outra data", [](RegistroNFSe& r) { r.dataRps = QDate(2026, 12, 11); }, false },
    };
    for (const auto& a : alteracoes) {
        SCOPED_TRACE(a.nome);
        RegistroNFSe r = registroNFSeExemplo();
        r.alterando = true;
        a.mudar(r);
        if (!a.gravada)
            mensagens().responder(RespOK);
        EXPECT_EQ(NFSe::Grava_NFSe(r, primeira), a.gravada);
        EXPECT_EQ(turno(primeira), QStringLiteral("01"));
        EXPECT_EQ(valorSql(QStringLiteral("SELECT SUM(VALOR) FROM VEN_PLANO WHERE CHAVE_TABELA = ?"), { primeira })
                      .toDouble(),
            200.0);
        EXPECT_EQ(
            valorSql(QStringLiteral("SELECT DATA_RPS_T1C2 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ?"), { primeira }),
            QStringLiteral("2026-12-10"));
    }
}

// Under register control the till works on open days only: a note of its own whose date has no register open (none
// opened, or only the treasury's) is refused, nothing written, as a sale is; opened, it takes the day.
TEST_F(GravacaoNFSe, NotaPropriaComCaixaControladoEsperaODiaAberto)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    const QString notas = QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NFS'");
    const QString antes = valorSql(notas);
    const struct {
        const char* oQue;
        bool tesourariaAberta;
        const char* recusa;
    } semDia[] = {
        { "nenhum caixa aberto na data", false, "Caixa para 10/12/2026 não está aberto." },
        { "só a tesouraria aberta", true, "Caixa da LOJA para 10/12/2026 não está aberto." },
    };
    for (const auto& caso : semDia) {
        SCOPED_TRACE(caso.oQue);
        if (caso.tesourariaAberta) {
            ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, "
                                                             "SITUACAO) VALUES (1, '2026-12-10', '01', 'TESOURARIA', "
                                                             "'A')"),
                QStringLiteral("teste")));
        }
        mensagens().responder(RespOK);
        int nova = 0;
        EXPECT_FALSE(NFSe::Grava_NFSe(registroNFSeExemplo(), nova));
        EXPECT_TRUE(mensagens().exibiu(t(caso.recusa)));
        EXPECT_EQ(valorSql(notas), antes);
    }
    situacaoDoCaixa("2026-12-10", "01", "A");
    const int chave = gravarNFSe(registroNFSeExemplo());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT TURNO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave }),
        QStringLiteral("01"));
}

} // namespace
} // namespace pellurix::nfse::teste
