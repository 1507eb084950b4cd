#include "dfe/printing/ui/DANFeRL.h"
#include "testsupport/Literais.h"
#include "testsupport/passeio/CenarioPasseio.h"
#include "testsupport/passeio/Estrada.h"
#include "testsupport/passeio/estradas/BalcaoDaEstacao.h"
#include "testsupport/passeio/verdades/Verdades.h"

#include <QRegularExpression>
#include <iostream>
#include <optional>

namespace pellurix {
namespace {

class Passeio : public passeio::CenarioPasseio {
protected:
    Passeio()
    {
        retratoNFe = [](LayoutDANFE) -> std::unique_ptr<dfe::printing::TDfxDFeDANFeReport> {
            return std::make_unique<dfe::printing::TDfxNFeDANFeRL>();
        };
    }

    // A schedule run from day 0 with that truth alone checked, at the end and every `conferirACada` rounds (a text that
    // does not read fails the test and runs nothing).
    passeio::ResultadoPasseio rodarSoComAVerdade(const QString& texto, const QString& verdade, int conferirACada = 0)
    {
        const auto roteiro = passeio::lerRoteiro(texto);
        if (!roteiro) {
            ADD_FAILURE() << "roteiro ilegível: " << texto.toStdString();
            return {};
        }
        passeio::OpcoesPasseio opcoes;
        opcoes.conferirACada = conferirACada;
        for (const passeio::Verdade& v : passeio::verdadesDaLoja()) {
            if (v.nome != verdade)
                opcoes.foraDoConjunto << v.nome;
        }
        return rodarRoteiro(*roteiro, opcoes);
    }

    // The same from day 0, prepared here; nothing when the walk cannot run here.
    std::optional<passeio::ResultadoPasseio> rodarDoDiaZeroSoComAVerdade(const QString& texto, const QString& verdade)
    {
        prepararPasseio();
        if (HasFatalFailure() || IsSkipped())
            return std::nullopt;
        return rodarSoComAVerdade(texto, verdade);
    }

    // A short walk of the suite: every road done at least once, workstations killed now and then, the truths
    // checked at quiet points and at the end; those another issue owns are left out by name until they hold.
    // Every road is drawn `passagens` times over before roads are drawn at random (the rounds are as many as that takes),
    // and a road drawn and never done fails the walk: a road that only hears "no" walks nowhere.
    void caminhar(int estacoes, quint32 semente, int passagens, bool caixaPorOperador, bool bancoAntigo = false)
    {
        PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
        passeio::DiaZeroPasseio diaZero;
        diaZero.caixaPorOperador = caixaPorOperador;
        diaZero.bancoAntigo = bancoAntigo;
        prepararPasseio(diaZero);
        if (HasFatalFailure() || IsSkipped())
            return;
        // A round holds 1.5 steps at 2 workstations, more at 4.
        const int rodadas = int(passeio::estradasDoPasseio().size()) * passagens * 2 / 3 + 10;
        passeio::OpcoesSorteio sorteio = opcoesDeSorteio(estacoes, rodadas);
        sorteio.passagens = passagens;
        sorteio.porMilMortes = 30;
        const passeio::Roteiro roteiro = passeio::sortearRoteiro(semente, sorteio);
        passeio::OpcoesPasseio opcoes;
        opcoes.conferirACada = 20;
        opcoes.foraDoConjunto = passeio::verdadesConhecidas();
        const passeio::ResultadoPasseio r = rodarRoteiro(roteiro, opcoes);
        if (qEnvironmentVariableIsSet("PELLURIX_PASSEIO_DIARIO"))
            std::cout << r.diario().toStdString() << "\n";
        std::cout << r.contagens().toStdString() << "\n"
                  << r.passos.size() << " passos, " << r.mortes << " estações mortas, " << r.conferencias
                  << " verdades conferidas em " << r.ms << " ms (início " << r.msInicio << " ms, verdades "
                  << r.msVerdades << " ms)\n";
        // What other issues own is told, not failed.
        for (auto it = r.proibidasConhecidas.cbegin(); it != r.proibidasConhecidas.cend(); ++it)
            std::cout << it.value().size() << " falha(s) conhecida(s) de \"" << it.key().toStdString()
                      << "\", a primeira: " << it.value().first().toStdString() << "\n";
        std::cout << r.contagemDosEncontros(sorteio.encontros).toStdString() << "\n";
        for (const passeio::Estrada& e : passeio::estradasDoPasseio()) {
            const passeio::ContagemEstrada& contagem = r.porEstrada.value(e.nome);
            EXPECT_GT(contagem.feitos(), 0)
                << "estrada nunca feita (" << contagem.passos() << " sorteio(s)): " << e.nome.toStdString();
        }
        EXPECT_TRUE(r.faltas().isEmpty()) << "semente " << semente << ":\n"
                                          << r.faltas().join(QLatin1Char('\n')).toStdString() << "\n\nroteiro:\n"
                                          << roteiro.texto().toStdString();
    }

    // A shortest schedule, as the walk printed it, run from day 0 with the truths no open issue owns; nothing when the
    // walk cannot run here or the text is not a schedule.
    std::optional<passeio::ResultadoPasseio> rodarDoDiaZero(const QString& texto)
    {
        prepararPasseio();
        if (HasFatalFailure() || IsSkipped())
            return std::nullopt;
        const auto roteiro = passeio::lerRoteiro(texto);
        EXPECT_TRUE(roteiro) << texto.toStdString();
        if (!roteiro)
            return std::nullopt;
        passeio::OpcoesPasseio opcoes;
        opcoes.foraDoConjunto = passeio::verdadesConhecidas();
        return rodarRoteiro(*roteiro, opcoes);
    }
};

TEST_F(Passeio, DuasEstacoes)
{
    caminhar(2, 20261217, 5, false);
}

// The cashiers open and close registers of their own.
TEST_F(Passeio, QuatroEstacoes)
{
    caminhar(4, 20261218, 4, true);
}

// The shop's database began by an earlier release: its old rows upgraded by the program, then walked.
TEST_F(Passeio, BancoAntigo)
{
    caminhar(2, 20261220, 5, false, true);
}

// A failing walk is shrunk to the steps that break its truth: here a truth of the test's own ("no order saved on the
// walk's day"), broken by the one order of a schedule of seven steps (the sale's road opens the day's register itself,
// as a cashier told it is closed does). The truth counts rows, not the row a road drew, so the shrink does not hang on which of day 0's documents a road picks.
TEST_F(Passeio, EncolheAteOsPassosQueQuebram)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararPasseio();
    if (HasFatalFailure() || IsSkipped())
        return;
    const auto roteiro = passeio::lerRoteiro(QStringLiteral("passeio 5 estacoes 2 inicio 2026-03-02 dias 1\n"
                                                            "S: #1 e1 caixa.abrir s11 f1 o1 d0 m10\n"
                                                            "S: #2 e2 caixa.movimento s12 f1 o1 d0 m11\n"
                                                            "S: #3 e1 caixa.movimento s13 f1 o1 d0 m12\n"
                                                            "S: #4 e2 venda.gravar s14 f1 o1 d0 m13\n"
                                                            "S: #5 e1 caixa.movimento s15 f1 o1 d0 m14\n"
                                                            "S: #6 e2 caixa.movimento s16 f1 o1 d0 m15\n"
                                                            "S: #7 e1 caixa.movimento s17 f1 o1 d0 m16\n"));
    ASSERT_TRUE(roteiro);
    passeio::OpcoesPasseio opcoes;
    opcoes.outrasVerdades << passeio::Verdade { QStringLiteral("teste.nenhum_pedido_no_dia"), {},
        [](const passeio::ContextoVerdades& c) {
            return teste::valorSql(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'PED' AND "
                                                  "DATA_EMISSAO = ?"),
                       { c.inicio })
                    == QLatin1String("0")
                ? QStringList()
                : QStringList { QStringLiteral("pedido gravado") };
        } };
    const passeio::ResultadoPasseio inteiro = rodarRoteiro(*roteiro, opcoes);
    ASSERT_EQ(inteiro.quebradas.size(), 1) << inteiro.diario().toStdString();
    const passeio::Roteiro menor = encolher(*roteiro, QStringLiteral("teste.nenhum_pedido_no_dia"), opcoes);
    QStringList estradas;
    for (const passeio::Rodada& r : menor.rodadas)
        estradas << r.passos.first().estrada;
    EXPECT_EQ(estradas.join(QLatin1Char(' ')), QStringLiteral("venda.gravar")) << menor.texto().toStdString();
}

// The walk's shortest schedules of the workshop's faults, each run from day 0.

// A closed order's receivable settled on day 0 has its settlement cancelled: the order goes back to closed, never to
// open, so the next closing finds nothing open to close again and its parts leave the stock once. (The step's seed
// answers "Sim" to reopening the closed day 0, which the cancellation of a settlement asks in the workshop too.)
TEST_F(Passeio, QuitacaoCanceladaNaoReabreAOrdem)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    const auto caminho = rodarDoDiaZero(QStringLiteral(R"(passeio 1 estacoes 2 inicio 2026-03-02 dias 1
S: #1 e1 os.cancelar_quitacao s21 f2 o1 d0 m62
S: #2 e2 os.fechar s100 f2 o1 d0 m70
)"));
    if (!caminho)
        return;
    const passeio::ResultadoPasseio& r = *caminho;
    EXPECT_TRUE(r.falhas.isEmpty()) << r.diario().toStdString();
    EXPECT_EQ(teste::valorSql(QStringLiteral("SELECT STATUS FROM VEN_BASIC WHERE NR_PED_ORC_OS = 'OS02-5'")),
        QStringLiteral("F"))
        << r.diario().toStdString();
    EXPECT_EQ(teste::valorSql(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'OS' AND STATUS = 'A' "
                                             "AND DATA_FECHAMENTO IS NOT NULL")),
        QStringLiteral("0"));
    EXPECT_EQ(teste::valorSql(
                  QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO STARTING WITH 'FECHOU O.S. / OS02-5 '")),
        QStringLiteral("1"))
        << "the order closed twice: " << r.diario().toStdString();
}

// Workstation 1 alters an open order and, at the moment of concluding, workstation 2 closes it: the alteration is
// refused naming the closing, and the order keeps the money and the stock its closing took.
TEST_F(Passeio, AlteracaoDeOrdemFechadaNoEncontro)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    const auto caminho = rodarDoDiaZero(QStringLiteral(R"(passeio 1 estacoes 2 inicio 2026-03-02 dias 1
E: #1 e1 os.alterar s2 f2 o1 d0 m21 | #2 e2 os.fechar s251 f2 o1 d0 m21
)"));
    if (!caminho)
        return;
    const passeio::ResultadoPasseio& r = *caminho;
    ASSERT_EQ(r.passos.size(), 2) << r.diario().toStdString();
    for (const passeio::RegistroPasso& p : r.passos) {
        if (p.passo.numero == 2) {
            EXPECT_EQ(p.resposta.desfecho.tipo, passeio::Desfecho::Tipo::Feito) << r.diario().toStdString();
        }
        if (p.passo.numero != 1)
            continue;
        EXPECT_EQ(p.resposta.desfecho.tipo, passeio::Desfecho::Tipo::Recusado) << r.diario().toStdString();
        EXPECT_FALSE(
            p.resposta.caixas.filter(QStringLiteral("foi fechada em outra estação depois de aberta nesta tela"))
                .isEmpty())
            << p.resposta.caixas.join(QLatin1Char('\n')).toStdString();
    }
}

// An NFC-e of a sale whose goods were all exchanged: the note's own checks refuse it after its key was stored, so it
// stays on the way, neither sent nor abandoned, and the door refuses the sale a second note for it. The sale names
// that note, as it names any note of its from the note's document on (a workstation stopped before the answer leaves
// the same).
TEST_F(Passeio, NotaRecusadaNoCaminhoNomeadaPelaVenda)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararPasseio();
    if (HasFatalFailure() || IsSkipped())
        return;
    const passeio::ResultadoPasseio r
        = rodarSoComAVerdade(QStringLiteral(R"(passeio 20261219 estacoes 2 inicio 2026-03-02 dias 3
S: #4 e2 caixa.abrir s206577208 f1 o1 d0 m4
S: #6 e2 troca.troca s2035658337 f1 o3 d0 m6
S: #22 e2 nfce.emitir s2784078577 f1 o2 d0 m24
)"),
            QStringLiteral("notas.uma_viva_por_venda"));
    ASSERT_EQ(r.passos.size(), 3) << r.diario().toStdString();
    EXPECT_TRUE(r.quebradas.isEmpty()) << r.quebradas.value(0).textos.join(QLatin1Char('\n')).toStdString() << "\n"
                                       << r.diario().toStdString();
}

// An NF-e whose answer was lost stays "103" until the program consults it: at a quiet point of the walk before that
// consultation it is no broken truth, and at the end the consultation stores what the authority holds.
TEST_F(Passeio, NotaSemRespostaAteAConsulta)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararPasseio();
    if (HasFatalFailure() || IsSkipped())
        return;
    const passeio::ResultadoPasseio r
        = rodarSoComAVerdade(QStringLiteral(R"(passeio 1 estacoes 2 inicio 2026-03-02 dias 1
S: #1 e2 nfe.do_pedido s990450351 f1 o3 d0 m30 p
S: #2 e1 nfe.carta_correcao s980468867 f1 o1 d0 m40
)"),
            QStringLiteral("notas.situacao_na_sefaz"), 1);
    ASSERT_EQ(r.passos.size(), 2) << r.diario().toStdString();
    ASSERT_TRUE(r.passos.first().resposta.desfecho.detalhe.contains(QStringLiteral("situação 103")))
        << r.diario().toStdString();
    EXPECT_TRUE(r.quebradas.isEmpty()) << r.quebradas.value(0).textos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.falhas.isEmpty()) << r.falhas.join(QLatin1Char('\n')).toStdString();
}

// A table paid while the authority's answer is lost (its NFC-e authorised there, one more issued offline here), its
// order cancelled meanwhile, then the pending note consulted and found authorised: the cancellation is refused
// naming the note still on its way, so the sale never stands cancelled beside a live note of it.
TEST_F(Passeio, PedidoComNotaPendenteNaoECanceladoSozinho)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    const auto caminho = rodarDoDiaZero(QStringLiteral(R"(passeio 1 estacoes 2 inicio 2026-03-02 dias 1
S: #1 e1 caixa.abrir s11 f1 o1 d0 m10
S: #2 e1 mesa.fechar s2089188608 f1 o3 d0 m600 p
S: #3 e1 venda.cancelar s1 f1 o2 d0 m601
S: #4 e2 nfce.reenviar s4158575789 f1 o1 d0 m602
)"));
    if (!caminho)
        return;
    const passeio::ResultadoPasseio& r = *caminho;
    ASSERT_EQ(r.passos.size(), 4) << r.diario().toStdString();
    const passeio::Desfecho::Tipo esperado[]
        = { passeio::Desfecho::Tipo::Feito, passeio::Desfecho::Tipo::Recusado, passeio::Desfecho::Tipo::Feito };
    for (const passeio::RegistroPasso& p : r.passos) {
        if (p.passo.numero > 1) {
            EXPECT_EQ(p.resposta.desfecho.tipo, esperado[p.passo.numero - 2]) << r.diario().toStdString();
        }
    }
    EXPECT_TRUE(r.quebradas.isEmpty()) << r.faltas().join(QLatin1Char('\n')).toStdString() << "\n"
                                       << r.diario().toStdString();
    EXPECT_EQ(
        teste::valorSql(QStringLiteral("SELECT CANCELADO || VENDA FROM VEN_BASIC WHERE NR_PED_ORC_OS = 'PED01-4'")),
        QStringLiteral("NS"))
        << r.diario().toStdString();
}

// A table paid while the authority's answer is lost: its NFC-e authorised there, left here for the copy issued
// offline. The manager's consultation of the left note finds it authorised: it is cancelled there as the duplicate it
// is, at once, so the sale never stands with two live notes until the copy is sent.
TEST_F(Passeio, NotaAbandonadaAutorizadaNaConsultaECancelada)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararPasseio();
    if (HasFatalFailure() || IsSkipped())
        return;
    const passeio::ResultadoPasseio r
        = rodarSoComAVerdade(QStringLiteral(R"(passeio 1 estacoes 2 inicio 2026-03-02 dias 1
S: #1 e1 caixa.abrir s11 f1 o1 d0 m10
S: #2 e1 mesa.fechar s2089188608 f1 o3 d0 m600 p
S: #3 e2 nfce.reenviar s1 f1 o1 d0 m602
S: #4 e1 caixa.movimento s12 f1 o1 d0 m603
)"),
            QStringLiteral("notas.uma_viva_por_venda"), 1);
    ASSERT_EQ(r.passos.size(), 4) << r.diario().toStdString();
    ASSERT_TRUE(r.passos.at(2).resposta.desfecho.detalhe.startsWith(QStringLiteral("consulta da NFC-e 1 ")))
        << r.diario().toStdString();
    EXPECT_TRUE(r.quebradas.isEmpty()) << r.quebradas.value(0).textos.join(QLatin1Char('\n')).toStdString() << "\n"
                                       << r.diario().toStdString();
}

// An order sold with its NFC-e authorised, then cancelled from the consultation: the order stays with its note
// (refused, naming the note to cancel), while the orders without notes go.
TEST_F(Passeio, PedidoComNFCeVivaNaoECanceladoSozinho)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    const auto caminho = rodarDoDiaZeroSoComAVerdade(QStringLiteral(R"(passeio 1 estacoes 2 inicio 2026-03-02 dias 1
S: #1 e1 caixa.abrir s11 f1 o1 d0 m10
S: #2 e2 venda.gravar s14 f1 o1 d0 m13
S: #3 e1 nfce.emitir s15 f1 o1 d0 m14
S: #4 e2 venda.cancelar s101 f1 o1 d0 m20
S: #5 e1 venda.cancelar s102 f1 o1 d0 m21
S: #6 e2 venda.cancelar s103 f1 o1 d0 m22
S: #7 e1 venda.cancelar s104 f1 o1 d0 m23
)"),
        QStringLiteral("notas.venda_e_nota_juntas"));
    if (!caminho)
        return;
    const passeio::ResultadoPasseio& r = *caminho;
    ASSERT_EQ(r.passos.size(), 7) << r.diario().toStdString();
    EXPECT_TRUE(r.quebradas.isEmpty()) << r.quebradas.value(0).textos.join(QLatin1Char('\n')).toStdString() << "\n"
                                       << r.diario().toStdString();
    EXPECT_EQ(teste::valorSql(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE NR_PED_ORC_OS = 'PED01-4'")),
        QStringLiteral("N"))
        << r.diario().toStdString();
}

// The register opened today and closed, then opened again for the day before: that day would open behind today's,
// which already carried the balance before it, and stay open behind it. The opening is refused.
TEST_F(Passeio, CaixaNaoEAbertoAtrasDeUmDiaSeguinte)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    const auto caminho = rodarDoDiaZeroSoComAVerdade(QStringLiteral(R"(passeio 1 estacoes 2 inicio 2026-03-02 dias 1
S: #1 e1 caixa.abrir s11 f1 o1 d0 m10
S: #2 e2 caixa.fechar s3 f1 o1 d0 m11
S: #3 e1 caixa.abrir s24 f1 o1 d0 m12
)"),
        QStringLiteral("caixa.um_dia_aberto"));
    if (!caminho)
        return;
    const passeio::ResultadoPasseio& r = *caminho;
    ASSERT_EQ(r.passos.size(), 3) << r.diario().toStdString();
    EXPECT_TRUE(r.quebradas.isEmpty()) << r.quebradas.value(0).textos.join(QLatin1Char('\n')).toStdString() << "\n"
                                       << r.diario().toStdString();
    for (const passeio::RegistroPasso& p : r.passos) {
        if (p.passo.numero == 3) {
            // Whichever shift of the day before it proposes (day 0 may have closed several).
            EXPECT_FALSE(p.resposta.caixas
                             .filter(QRegularExpression(QStringLiteral(
                                 R"(Não é possível abrir o caixa do dia 01/03/2026 \(turno \d\d\), pois o caixa do dia )"
                                 R"(02/03/2026 \(turno 01\) já foi aberto\.)")))
                             .isEmpty())
                << r.diario().toStdString();
        }
    }
}

// What the till keeps after a day closed, each from day 0 with its truth alone checked (and the rows that show what
// the steps did):
// - a sale on bank slips returned whole on a day whose register was never opened: the return closes its receivables,
//   nothing being owed any more, with nothing received; no money came into a drawer, so no register day is wanted;
// - a day-0 sale altered on the next day to be paid in cash: the next day's register takes the money by a row naming
//   the alteration, and day 0 keeps counting the sale as it closed, so its closing still balances.
TEST_F(Passeio, DiasDeCaixaGuardamOQueContaram)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararPasseio();
    if (HasFatalFailure() || IsSkipped())
        return;
    const struct {
        const char* roteiro;
        const char* verdade;
        const char* sql;
        const char* esperado;
    } casos[] = {
        { R"(passeio 1 estacoes 2 inicio 2026-03-02 dias 3
S: #1 e1 troca.devolucao s4 f1 o1 d2 m10
)",
            "caixa.dinheiro_no_dia",
            "SELECT COUNT(*) FROM DUP_REC WHERE NUMERO_DUPLIC STARTING WITH 'PED01-3/' AND SITUACAO = 'Q' AND "
            "VALOR_RECEBIDO = 0",
            "3" },
        { R"(passeio 1 estacoes 2 inicio 2026-03-02 dias 1
S: #1 e1 caixa.abrir s7 f1 o1 d0 m5
S: #2 e1 venda.alterar s2 f1 o1 d0 m10
)",
            "caixa.fechamento", "SELECT COUNT(*) FROM CAIXA WHERE ALTERACAO_VENDA = 'S' AND DATA = '2026-03-02'", "1" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.roteiro);
        const passeio::ResultadoPasseio r
            = rodarSoComAVerdade(QString::fromUtf8(c.roteiro), QString::fromLatin1(c.verdade));
        ASSERT_FALSE(r.passos.isEmpty()) << r.diario().toStdString();
        EXPECT_EQ(teste::valorSql(QString::fromLatin1(c.sql)), QString::fromLatin1(c.esperado))
            << r.diario().toStdString();
        EXPECT_TRUE(r.quebradas.isEmpty()) << r.quebradas.value(0).textos.join(QLatin1Char('\n')).toStdString() << "\n"
                                           << r.diario().toStdString();
    }
}

// A table served and left open, or refused its closing (the day's till not open), stays open with what was served:
// nothing left the stock, so the stock follows the documents; and an exchange of goods of that table's order is
// refused, for nothing of it left the stock or was paid.
TEST_F(Passeio, MesaAbertaNaoTiraDoEstoqueNemRecebeDevolucao)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararPasseio();
    if (HasFatalFailure() || IsSkipped())
        return;
    const char* const roteiros[] = {
        R"(passeio 20261217 estacoes 2 inicio 2026-03-02 dias 3
S: #55 e2 mesa.fechar s245389546 f1 o3 d1 m456
)",
        R"(passeio 20261218 estacoes 4 inicio 2026-03-02 dias 3
S: #14 e1 mesa.servir s2604871641 f1 o1 d0 m317
S: #22 e1 troca.troca s433067669 f1 o3 d0 m411
)",
    };
    for (const char* texto : roteiros) {
        SCOPED_TRACE(texto);
        const passeio::ResultadoPasseio r
            = rodarSoComAVerdade(QString::fromUtf8(texto), QStringLiteral("estoque.razao_dos_documentos"));
        ASSERT_FALSE(r.passos.isEmpty()) << r.diario().toStdString();
        for (const passeio::RegistroPasso& p : r.passos) {
            EXPECT_EQ(p.resposta.desfecho.tipo,
                p.passo.estrada == QLatin1String("mesa.servir") ? passeio::Desfecho::Tipo::Feito
                                                                 : passeio::Desfecho::Tipo::Recusado)
                << r.diario().toStdString();
        }
        EXPECT_TRUE(r.quebradas.isEmpty()) << r.quebradas.value(0).textos.join(QLatin1Char('\n')).toStdString() << "\n"
                                           << r.diario().toStdString();
    }
}

// A card sale whose workstation is killed while the card's receipt prints (the kill the schedule drew for the host of a
// meeting lands at its meeting point, the receipt): the card was approved and the coupon closed, its confirmation not
// sent yet; the workstation starts again, finds the coupon standing and confirms the charge as the program's start
// does, and sells on.
TEST_F(Passeio, CartaoMortoNoComprovante)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararPasseio();
    if (HasFatalFailure() || IsSkipped())
        return;
    const passeio::ResultadoPasseio r
        = rodarSoComAVerdade(QStringLiteral("passeio 7 estacoes 2 inicio 2026-03-02 dias 1\n"
                                            "E: #1 e1 cupom.cartao s31 f1 o1 d0 m10 x0 | "
                                            "#2 e2 mesa.servir s22 f1 o1 d0 m10\n"
                                            "S: #3 e1 cupom.cartao s23 f1 o1 d0 m11\n"),
            QStringLiteral("cartao.confirmado_com_venda"));
    ASSERT_EQ(r.passos.size(), 3) << r.diario().toStdString();
    EXPECT_EQ(r.mortes, 1) << r.diario().toStdString();
    const passeio::RegistroPasso& morto = r.passos.at(1);
    EXPECT_TRUE(morto.morto && morto.semResposta && morto.passo.numero == 1) << r.diario().toStdString();
    EXPECT_EQ(r.passos.at(2).resposta.desfecho.tipo, passeio::Desfecho::Tipo::Feito) << r.diario().toStdString();
    const QList<passeio::CobrancaCartao> cartoes = passeio::cobrancasDoPasseio(pastaMes, arquivo);
    ASSERT_EQ(cartoes.size(), 2) << r.diario().toStdString();
    EXPECT_TRUE(cartoes.first().confirmada);
    EXPECT_NE(cartoes.first().chaveDoCupom, 0);
    EXPECT_TRUE(r.quebradas.isEmpty()) << r.quebradas.value(0).textos.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Passeio, DISABLED_Estacao)
{
    estacaoDoPasseio();
}

} // namespace
} // namespace pellurix
