/*
 * Checks, against a test database, that audit rows reach table AUDITOR through the caller's
 * UnidadeDeTrabalho and so are stored or rolled back with the change they describe. The fixture
 * pins the clock and the authorizer code, which makes the date, time and text suffix predictable,
 * and records wait messages and window closings. The tests write through the audit functions, then
 * read the table back with linhas(). They cover the on/off setting and its forcing marker, keys
 * already taken, batches, and a row the database refuses.
 */
#include "shared/auditoria/Auditoria.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/firebird/ConexaoFirebird.h"
#include "shared/firebird/DriverFirebird.h"
#include "shared/sistema/AvisoAguarde.h"
#include "testsupport/AmbienteTeste.h"

#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>

namespace pellurix {
namespace {

// Filled by position in linhas(), so the member order is part of that code: hora, acao and
// historico are all QString, and swapping two of them would still compile.
struct LinhaAuditor {
    qint64 codigo = 0;
    QString hora, acao, historico;
    QDate data;
    int usuario = 0, filial = 0;
};

// Shares one known session and clock among the tests. Both callbacks write into this object, so
// avisos and fechamentos accumulate over a whole test unless it resets them.
class Auditoria : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion in the base only returns from the base's SetUp, so without this check
        // the setup would go on after a failed start.
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 7), QTime(16, 45, 2)));
        // Shows up in the stored text as the suffix " (AUTORIZADOR=12)", 17 characters long, which
        // counts towards the length limit.
        sessao().iCodigoAutorizador = 12;
        definirAvisoAguarde([this](const QString& texto) { avisos << texto; }, [this] { ++fechamentos; });
    }
    void TearDown() override
    {
        // The callbacks capture this, so they are removed before the fixture object goes away.
        definirAvisoAguarde({}, {});
        BancoTeste::TearDown();
    }
    // Ordering by CODIGO makes last() the row with the highest key, which the tests take as the
    // newest one.
    QList<LinhaAuditor> linhas()
    {
        QList<LinhaAuditor> lista;
        QSqlQuery q = Executa_Select(
            QStringLiteral("select CODIGO, HORA, USUARIO, ACAO, HISTORICO, DATA, FILIAL from AUDITOR order by CODIGO"));
        // The column order of the select differs from the member order: USUARIO is column 2 but
        // goes in after DATA, column 5.
        while (q.next())
            lista.append({ q.value(0).toLongLong(), q.value(1).toString(), q.value(3).toString(), q.value(4).toString(),
                q.value(5).toDate(), q.value(2).toInt(), q.value(6).toInt() });
        return lista;
    }
    QStringList avisos;
    int fechamentos = 0;
};

TEST_F(Auditoria, LinhaVaiEVoltaComATransacaoDoChamador)
{
    const qsizetype antes = linhas().size();
    {
        UnidadeDeTrabalho unidade;
        ASSERT_TRUE(Auditoria_Sistema(QStringLiteral("E"), QStringLiteral("EXCLUIU CLIENTE 5"), unidade));
        // leaves without commit
    }
    EXPECT_EQ(linhas().size(), antes) << "rolled back with the change";
    {
        UnidadeDeTrabalho unidade;
        ASSERT_TRUE(
            Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("ALTEROU NOME DE 'ZÉ' PARA 'JOSÉ'"), unidade));
        unidade.commit();
    }
    const auto todas = linhas();
    ASSERT_EQ(todas.size(), antes + 1);
    const LinhaAuditor& l = todas.last();
    EXPECT_EQ(l.historico, QStringLiteral("ALTEROU NOME DE 'ZÉ' PARA 'JOSÉ' (AUTORIZADOR=12)"));
    EXPECT_EQ(l.acao, QStringLiteral("A"));
    EXPECT_EQ(l.hora, QStringLiteral("16:45:02"));
    EXPECT_EQ(l.data, QDate(2024, 3, 7));
    EXPECT_EQ(l.usuario, 1);
    EXPECT_EQ(l.filial, 1);
    // One closing per audit call, even though no message was shown.
    EXPECT_EQ(fechamentos, 2);
    EXPECT_TRUE(avisos.isEmpty());
}

TEST_F(Auditoria, DesligadaSoGravaQuandoForcadaEMarcaSaiSempre)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Registrar_Auditoria"), QStringLiteral("N"), QStringLiteral("N")));
    const qsizetype antes = linhas().size();
    {
        UnidadeDeTrabalho unidade;
        Auditoria_Sistema(QStringLiteral("I"), QStringLiteral("INSERIU PRODUTO"), unidade);
        Auditoria_Sistema(
            QStringLiteral("C"), QStringLiteral("EMITIU RELATÓRIO DE VENDAS#*FORCAR_GRAVACAO=SIM*#"), unidade);
        unidade.commit();
    }
    auto todas = linhas();
    ASSERT_EQ(todas.size(), antes + 1);
    EXPECT_EQ(todas.last().historico, QStringLiteral("EMITIU RELATÓRIO DE VENDAS (AUTORIZADOR=12)"));

    // Switched on: the marker is still taken out.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Registrar_Auditoria"), QStringLiteral("S"), QStringLiteral("N")));
    {
        UnidadeDeTrabalho unidade;
        // The marker is removed before the text is cut: 7 + 190 characters plus the 17 of the
        // suffix make 214, cut to 200. Cutting first would spend 23 characters on the marker and
        // leave a shorter text.
        Auditoria_Sistema(QStringLiteral("I"),
            QStringLiteral("#*FORCAR_GRAVACAO=SIM*#INSERIU") + QString(190, QLatin1Char('X')), unidade);
        // 190 + 17 = 207 characters, so the cut falls inside the suffix and leaves its first 10, "
        // (AUTORIZA".
        Auditoria_Sistema(QStringLiteral("I"), QString(190, QLatin1Char('Y')), unidade);
        unidade.commit();
    }
    todas = linhas();
    ASSERT_EQ(todas.size(), antes + 3);
    EXPECT_EQ(todas[todas.size() - 2].historico.size(), 200);
    EXPECT_TRUE(todas[todas.size() - 2].historico.startsWith(QStringLiteral("INSERIUXXX")));
    EXPECT_EQ(todas.last().historico, QString(190, QLatin1Char('Y')) + QStringLiteral(" (AUTORIZA"));
}

TEST_F(Auditoria, GeradorAtrasadoSeRecuperaPulandoChavesUsadas)
{
    // A step of 0 reads the generator without advancing it.
    const qint64 atual
        = Consulta_Valor_SQL(QStringLiteral("select gen_id(CHAVE_AUDITOR, 0) from RDB$DATABASE")).toLongLong();
    {
        // Rows written without the generator: the next ten keys are taken.
        UnidadeDeTrabalho unidade;
        for (qint64 chave = atual + 1; chave <= atual + 10; ++chave)
            InsereRegisto(QStringLiteral("AUDITOR"), { QStringLiteral("CODIGO"), QStringLiteral("ACAO") },
                { chave, QStringLiteral("I") }, unidade);
        unidade.commit();
    }
    {
        UnidadeDeTrabalho unidade;
        ASSERT_TRUE(Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("DEPOIS DO ATRASO"), unidade));
        unidade.commit();
    }
    const LinhaAuditor ultima = linhas().last();
    // Keys atual + 1 to atual + 10 collide, and the eleventh attempt gets a free one. That gives
    // ten retries, hence ten messages and ten log entries, but a single closing at the end.
    EXPECT_EQ(ultima.codigo, atual + 11);
    EXPECT_EQ(ultima.historico, QStringLiteral("DEPOIS DO ATRASO (AUTORIZADOR=12)"));
    EXPECT_GE(Valor_Atual_Generator(QStringLiteral("CHAVE_AUDITOR")).toLongLong(), atual + 11);
    ASSERT_EQ(avisos.size(), 10);
    EXPECT_EQ(
        avisos.first(), QStringLiteral("Gerando próxima chave de tabela para tabela AUDITOR.|MSG-28042015094632."));
    EXPECT_EQ(fechamentos, 1);

    // Each retry left its lines in the operation log.
    QDirIterator logs(pasta(QStringLiteral("LogPellu/Diversos")), { QStringLiteral("*.ini") }, QDir::Files,
        QDirIterator::Subdirectories);
    ASSERT_TRUE(logs.hasNext());
    QFile log(logs.next());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(log.readAll());
    EXPECT_EQ(texto.count(QStringLiteral(
                  "linhaID 28042015094025x *** Nova Tentativa InsereRegisto AUDITOR - Auditoria_Sistema()")),
        10);

    // Without the flag no wait window appears, and the caller's own window is left open.
    avisos.clear();
    // Both records still hold the ten retries above and must start from zero here.
    fechamentos = 0;
    {
        UnidadeDeTrabalho unidade;
        // Takes the key the generator hands out next, inside the same transaction, so the audit
        // call has to retry, and the collision must leave that transaction fit to commit.
        InsereRegisto(QStringLiteral("AUDITOR"), { QStringLiteral("CODIGO"), QStringLiteral("ACAO") },
            { Valor_Atual_Generator(QStringLiteral("CHAVE_AUDITOR")).toLongLong() + 1, QStringLiteral("I") }, unidade);
        ASSERT_TRUE(Auditoria_Sistema_Aguarde(QStringLiteral("A"), QStringLiteral("ENTRADA"), unidade, false));
        unidade.commit();
    }
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(fechamentos, 0);
    EXPECT_EQ(linhas().last().historico, QStringLiteral("ENTRADA (AUTORIZADOR=12)"));
}

// Only the colliding row of a batch gets a new key. With atual + 2 taken, UM keeps atual + 1, TRES
// keeps atual + 3 and DOIS moves to atual + 4, so reading by key gives UM, TRES, DOIS.
TEST_F(Auditoria, VariasLinhasDeUmaVezComChaveJaUsadaNoMeio)
{
    const qint64 atual
        = Consulta_Valor_SQL(QStringLiteral("select gen_id(CHAVE_AUDITOR, 0) from RDB$DATABASE")).toLongLong();
    {
        // The second key of the batch was stored without the generator.
        UnidadeDeTrabalho unidade;
        InsereRegisto(QStringLiteral("AUDITOR"), { QStringLiteral("CODIGO"), QStringLiteral("ACAO") },
            { atual + 2, QStringLiteral("I") }, unidade);
        unidade.commit();
    }
    {
        UnidadeDeTrabalho unidade;
        ASSERT_TRUE(Auditoria_Sistema_Varios(
            QStringLiteral("I"), { QStringLiteral("UM"), QStringLiteral("DOIS"), QStringLiteral("TRES") }, unidade));
        unidade.commit();
    }
    QStringList historicos;
    for (const LinhaAuditor& l : linhas()) {
        // The row planted above has the same action but no text, date or user, so the empty text
        // keeps it out of the checks.
        if (l.acao == QLatin1String("I") && !l.historico.isEmpty()) {
            historicos << l.historico;
            EXPECT_EQ(l.data, QDate(2024, 3, 7));
            EXPECT_EQ(l.usuario, sessao().iCodigoUsuario);
        }
    }
    EXPECT_EQ(historicos,
        QStringList({ QStringLiteral("UM (AUTORIZADOR=12)"), QStringLiteral("TRES (AUTORIZADOR=12)"),
            QStringLiteral("DOIS (AUTORIZADOR=12)") }));
    EXPECT_GE(Valor_Atual_Generator(QStringLiteral("CHAVE_AUDITOR")).toLongLong(), atual + 4);

    // Switched off: only the forced rows, without their marker.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Registrar_Auditoria"), QStringLiteral("N"), QStringLiteral("N")));
    {
        UnidadeDeTrabalho unidade;
        ASSERT_TRUE(Auditoria_Sistema_Varios(
            QStringLiteral("E"), { QStringLiteral("SOLTA"), QStringLiteral("PRESA#*FORCAR_GRAVACAO=SIM*#") }, unidade));
        unidade.commit();
    }
    QStringList exclusoes;
    for (const LinhaAuditor& l : linhas())
        if (l.acao == QLatin1String("E"))
            exclusoes << l.historico;
    EXPECT_EQ(exclusoes, QStringList { QStringLiteral("PRESA (AUTORIZADOR=12)") });
}

// A batch of any size reserves its keys with the statement the first batch prepared (one prepare is a round trip
// and a compile on the server), and the keys still follow one another without a gap or a repeat.
TEST_F(Auditoria, LotesDeTamanhosDiferentesReservamChavesComOMesmoComando)
{
    // Returns nothing because ASSERT_TRUE needs a void function; a failure there ends only this
    // lambda, not the test.
    const auto lote = [](int linhas) {
        QStringList historicos;
        for (int i = 1; i <= linhas; ++i)
            historicos << QStringLiteral("LOTE %1 LINHA %2").arg(linhas).arg(i);
        UnidadeDeTrabalho unidade;
        ASSERT_TRUE(Auditoria_Sistema_Varios(QStringLiteral("I"), historicos, unidade));
        unidade.commit();
    };
    // Runs before the counter is read, so that the statements a batch needs are already prepared.
    lote(1);
    const firebird::ConexaoFirebird& conexao = *firebird::driverFirebird(banco())->conexao();
    const quint64 preparados = conexao.comandosPreparados();
    for (const int linhas : { 2, 3, 7 })
        lote(linhas);
    // Checked before linhas() runs its own select, which could itself move the counter.
    EXPECT_EQ(conexao.comandosPreparados() - preparados, 0u);
    const QList<LinhaAuditor> todas = linhas();
    // 1 + 2 + 3 + 7 rows. The count is absolute, so the test relies on AUDITOR being empty at the
    // start.
    ASSERT_EQ(todas.size(), 13);
    for (qsizetype i = 1; i < todas.size(); ++i)
        EXPECT_EQ(todas[i].codigo, todas[i - 1].codigo + 1) << todas[i].historico.toStdString();
    EXPECT_EQ(todas.last().historico, QStringLiteral("LOTE 7 LINHA 7 (AUTORIZADOR=12)"));
}

// Two failures with opposite outcomes: a row refused by the database is dropped and the caller's
// work goes on, while a call without an open transaction throws.
TEST_F(Auditoria, OutraFalhaNaoImpedeOSalvamentoEForaDeTransacaoEErro)
{
    sessao().iCodigoUsuario = 999; // no such user: the row is refused by the database
    const qsizetype antes = linhas().size();
    {
        UnidadeDeTrabalho unidade;
        InsereRegisto(QStringLiteral("FILIAIS"), { QStringLiteral("CODIGO"), QStringLiteral("NOME") },
            { 8, QStringLiteral("FILIAL 8") }, unidade);
        // Returns true although no row is stored, and the FILIAIS insert made earlier in the same
        // transaction must survive the refusal.
        ASSERT_TRUE(Auditoria_Sistema(QStringLiteral("I"), QStringLiteral("INSERIU FILIAL 8"), unidade));
        unidade.commit();
    }
    EXPECT_EQ(linhas().size(), antes);
    EXPECT_EQ(MostraCampo_Txt(
                  QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), QStringLiteral("8"), QStringLiteral("NOME")),
        QStringLiteral("FILIAL 8"))
        << "the change is saved without its audit row";

    // Default-constructed, so no transaction stands behind it.
    TDescTransacao semTransacao;
    EXPECT_THROW(Auditoria_Sistema(QStringLiteral("I"), QStringLiteral("X"), semTransacao), Erro);
}

} // namespace
} // namespace pellurix
