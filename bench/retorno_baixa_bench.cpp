// The settlement of a Bradesco return file of 5,000 paid slips (each receivable found, settled, its compensated
// credit booked with its running balance, the audit lines) against the bare writes of the same rows, prepared once
// and run row by row in one transaction: the receivable's update with its link, the movement's insert. The two run
// in turns (five rounds each, two above 10,000 slips), each round on receivables of its own that nothing touched
// before (as a return file finds them), its credits a day after the round before; each side's fastest round is
// kept, since on a shared machine the load changes from one minute to the next. Then 200 slips on an account that
// already has 40,000 earlier movements, against the same 200 on an account without them (three rounds each): the
// run reads only the ledger's rows from its first credit on.
// Run by hand (the number of slips, 5,000 when not given):
//   build/bench/retorno_baixa_bench [50000]
#include "BancoBench.h"
#include "MedicaoBench.h"
#include "PovoamentoBench.h"
#include "TamanhoBench.h"
#include "finance/receivables_payables/retorno/BaixaRetorno.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <algorithm>

using namespace pellurix;

namespace {

constexpr int kBoletasLedger = 200;
const QString kConta = QStringLiteral("0012345678"); // the file's account (30-37 "12345678")
const QString kContaBare = QStringLiteral("0099999999");
const QString kContaLedger = QStringLiteral("0055555555"); // 30-37 "55555555"
const QString kContaSemAnteriores = QStringLiteral("0044444444");
constexpr int kRodadasLedger = 3;

// Receivables "D1" ... "D<quantidade>" of 150,00, open.
void povoar(int quantidade)
{
    bench::executar(QStringLiteral(
        "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('237', 2, 'BRADESCO') MATCHING (CODIGO)"));
    // A new installation may already have the file's account: it keeps its code.
    for (const QString& conta : { kConta, kContaBare, kContaLedger, kContaSemAnteriores })
        bench::executar(
            QStringLiteral("UPDATE OR INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) "
                           "VALUES ('%1', COALESCE((SELECT CODIGO FROM CTA_BAN WHERE NUMERO_CONTA = '%1'), "
                           "(SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM CTA_BAN)), '237', 0, 0) "
                           "MATCHING (NUMERO_CONTA)")
                .arg(conta));
    bench::executar(
        QStringLiteral("UPDATE OR INSERT INTO CONTAS (CONTA, NOME, GRUPO, SUB_GRUPO, GRUPO_DO_SUB_GRUPO, TIPO, "
                       "SO_GERENCIAL, DESPESA, RECEITA) VALUES (4, 'BOLETAS', 1, 1, 1, 'E', 'N', 'N', 'S') "
                       "MATCHING (CONTA)"));
    bench::executar(QStringLiteral("INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, NOME) VALUES (10000, 1, 'CLIENTE')"));
    bench::executar(QStringLiteral("INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, VALOR, "
                                   "DATA_EMISSAO, DATA_VENCIMENTO, SITUACAO, FORMA_PG, CODIGO_PORTADOR)")
        + bench::numerosAte(quantidade)
        + QStringLiteral("SELECT 'D' || I, I, 10000, 1, 150, DATE '2024-03-01', DATE '2024-03-15', 'A', 1, '237' FROM S "
                         "WHERE I <= %1")
              .arg(quantidade));
    // Read whole once, as a shop's tables are long after their rows were written.
    (void)Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE ORDEM > 0"));
}

QDate diaDaRodada(int rodada)
{
    return QDate(2024, 3, 7).addDays(rodada);
}

// The bank's file for receivables D<primeira> ... D<primeira + boletas - 1>, credited on the day and into the
// account (its eight digits at 30-37): header, one paid record each, trailer; every line 400 characters.
QString gravarArquivo(int primeira, int boletas, const QDate& credito, const QString& conta)
{
    const auto registro = [](QChar tipo, std::initializer_list<std::pair<int, QString>> campos) {
        QString l(400, QLatin1Char(' '));
        l[0] = tipo;
        for (const auto& [posicao, valor] : campos)
            l.replace(posicao - 1, valor.size(), valor);
        return l + QStringLiteral("\r\n");
    };
    const QString data = credito.toString(QStringLiteral("ddMMyy"));
    QString texto = registro(QLatin1Char('0'), { { 77, QStringLiteral("237BRADESCO") }, { 95, data } });
    for (int i = primeira; i < primeira + boletas; ++i) {
        texto += registro(QLatin1Char('1'),
            { { 2, QStringLiteral("02") }, { 4, QStringLiteral("12345678000199") }, { 30, conta.right(8) },
                { 38, QStringLiteral("D%1").arg(i).rightJustified(25, QLatin1Char('0')) },
                { 71, QStringLiteral("%1P").arg(i, 11, 10, QLatin1Char('0')) }, { 109, QStringLiteral("06") },
                { 228, QStringLiteral("0000000000000") }, { 241, QStringLiteral("0000000000000") },
                { 254, QStringLiteral("0000000015000") }, { 296, data }, { 319, QStringLiteral("0000000000") } });
    }
    texto += registro(QLatin1Char('9'), {});
    const QString caminho
        = QDir(QDir::tempPath()).filePath(QStringLiteral("BENCH%1-%2.RET").arg(primeira).arg(boletas));
    QFile arquivo(caminho);
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(texto.toLatin1());
    return caminho;
}

// The writes the settlement comes down to, with nothing read or checked: each receivable settled with its link to
// the credit in one statement, and the credit's insert. (Linking it by a second update of the same row, as this
// bench once did, costs that row a second version in the transaction: about 2 ms each, five times the rest.)
void bare(int primeira, int boletas, const QDate& data, qint64 primeiraChave)
{
    UnidadeDeTrabalho unidade;
    const TransacaoEmUso emUso(unidade);
    QSqlQuery quita = Cria_Query(QStringLiteral("UPDATE DUP_REC SET SITUACAO = 'Q', DATA_PAGAMENTO = ?, "
                                                "VALOR_RECEBIDO = ?, FORMA_PG = 5, NUMERO_LCTO_BANC = ? WHERE "
                                                "NUMERO_DUPLIC = ?"));
    QSqlQuery insere = Cria_Query(QStringLiteral(
        "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, NUMERO_DOC, VALOR, DATA_LCTO, DATA_CAIXA, CONTA_PLANO, "
        "HISTORICO, SALDO, DEBITO_CREDITO, TIPO_LANCAMENTO, SITUACAO, FILIAL) VALUES (?, '0099999999', ?, 150, ?, ?, "
        "4, 'BOLETA COMPENSADA', ?, 'C', 'OU', 'OK', 1)"));
    for (int k = 0; k < boletas; ++k) {
        const QString numero = QStringLiteral("D%1").arg(primeira + k);
        const qint64 chave = primeiraChave + k;
        executar(quita, { data, 150, chave, numero });
        executar(insere, { chave, numero, data, data, 150 * (k + 1) });
    }
    unidade.commit();
}

// Movements of the account dated before the file's credits, as an account in use for some years has them, with
// their running balances.
void movimentosAnteriores(const QString& conta, int quantidade)
{
    bench::executar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN INSERT "
                                   "INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, NUMERO_DOC, VALOR, DATA_LCTO, "
                                   "DATA_CAIXA, SALDO, DEBITO_CREDITO, TIPO_LANCAMENTO, SITUACAO, FILIAL) VALUES "
                                   "(GEN_ID(GEN_MOV_BANC_CHAVE, 1), '%2', 'ANT', 1, DATEADD(DAY, -1 - : I / 50, DATE "
                                   "'2024-03-01'), DATE '2024-03-01', 0, 'C', 'OU', 'OK', 1); I = I + 1; END END")
                        .arg(quantidade)
                        .arg(conta));
    bench::confere(Reprocessa_Movimento_Bancario(conta, false), QStringLiteral("saldos dos movimentos anteriores"));
    (void)Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC"));
}

QString ultimoSaldo(const QString& conta)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 SALDO FROM MOV_BANC WHERE NUMERO_CONTA = ? ORDER BY "
                                             "NUMERO_CONTA DESC, DATA_LCTO DESC, CHAVE_MOV_BANC DESC"),
        { conta })
        .toString();
}

// The settlement of a file, its time; every slip settled.
double baixar(const QString& arquivo, MensagensRoteirizadas& caixa, int boletas)
{
    caixa.responder({ RespSim, RespOK });
    int baixadas = 0;
    const double ms = bench::medianaMs(1, [&] { baixadas = retorno::Processa_Arquivo_Retorno(1, arquivo).baixadas; });
    bench::confere(baixadas == boletas, QStringLiteral("todas as boletas baixadas"));
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int boletas = bench::tamanho(argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5000, 5);
    const int rodadas = boletas > 10000 ? 2 : 5;
    const int boletasLedger = std::min(kBoletasLedger, boletas);
    const int anteriores = bench::tamanho(40000, 10);
    bench::BancoBench instalacao;
    // A principal user: the rights of the settlement are granted without a question.
    sessao().iCodigoUsuario = 1;
    ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("N"), QStringLiteral("N"));
    auto mensagens = std::make_unique<MensagensRoteirizadas>();
    MensagensRoteirizadas& caixa = *mensagens;
    definirApresentadorMensagens(std::move(mensagens));
    QTextStream saida(stdout);
    // Each round two blocks of receivables (the bare writes', the run's), then the ledger rounds' two blocks.
    povoar(2 * rodadas * boletas + 2 * kRodadasLedger * boletasLedger);

    double puro = 0;
    double nosso = 0;
    for (int rodada = 0; rodada < rodadas; ++rodada) {
        const QDate dia = diaDaRodada(rodada);
        const int blocoBare = 1 + 2 * rodada * boletas;
        const int blocoNosso = blocoBare + boletas;
        const QString arquivo = gravarArquivo(blocoNosso, boletas, dia, kConta);
        // The bare writes' keys drawn from the generator before they are timed, as the run reserves its own.
        const qint64 chaveBare = Consulta_Valor_SQL(QStringLiteral("SELECT GEN_ID(GEN_MOV_BANC_CHAVE, %1) FROM "
                                                                   "RDB$DATABASE")
                                                        .arg(boletas))
                                     .toLongLong()
            - boletas + 1;
        const double p = bench::medianaMs(1, [&] { bare(blocoBare, boletas, dia, chaveBare); });
        puro = rodada == 0 ? p : std::min(puro, p);
        const double n = baixar(arquivo, caixa, boletas);
        nosso = rodada == 0 ? n : std::min(nosso, n);
        bench::confere(
            ultimoSaldo(kConta).toDouble() == 150.0 * boletas * (rodada + 1), QStringLiteral("saldo final da conta"));
        QFile::remove(arquivo);
    }
    saida << bench::linhaComparacao("baixa pelo arquivo retorno", nosso, boletas, puro, boletas);
    saida.flush();

    // The same number of slips into an account without earlier movements and into one with many, in turns (three
    // rounds each, a day apart), each side's fastest round kept.
    movimentosAnteriores(kContaLedger, anteriores);
    double vazio = 0;
    double cheio = 0;
    int bloco = 1 + 2 * rodadas * boletas;
    for (int rodada = 0; rodada < kRodadasLedger; ++rodada) {
        const QDate dia = diaDaRodada(rodadas + rodada);
        const QString semAnteriores = gravarArquivo(bloco, boletasLedger, dia, kContaSemAnteriores);
        const QString comAnteriores = gravarArquivo(bloco + boletasLedger, boletasLedger, dia, kContaLedger);
        bloco += 2 * boletasLedger;
        const double v = baixar(semAnteriores, caixa, boletasLedger);
        const double c = baixar(comAnteriores, caixa, boletasLedger);
        vazio = rodada == 0 ? v : std::min(vazio, v);
        cheio = rodada == 0 ? c : std::min(cheio, c);
        QFile::remove(semAnteriores);
        QFile::remove(comAnteriores);
    }
    bench::confere(ultimoSaldo(kContaLedger).toDouble() == 150.0 * boletasLedger * kRodadasLedger + anteriores,
        QStringLiteral("saldo final da conta com movimentos anteriores"));
    saida << bench::linhaComparacao(
        "200 boletas, conta com movimentos anteriores", cheio, boletasLedger, vazio, boletasLedger);
    bench::confere(caixa.inesperadas().isEmpty(), QStringLiteral("nenhuma mensagem inesperada"));
    saida.flush();
    return bench::codigoSaida();
}
