// The settlement of a Bradesco return file of 5,000 paid slips (each receivable settled, its compensated credit
// booked with its running balance, the audit lines) against the bare statements it comes down to, prepared once
// and run row by row in one transaction: the receivable's update, the movement's insert and the link.
// Run by hand:
//   build/bench/retorno_baixa_bench
#include "BancoBench.h"
#include "MedicaoBench.h"
#include "PovoamentoBench.h"
#include "TamanhoBench.h"
#include "finance/receivables_payables/retorno/BaixaRetorno.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace pellurix;

namespace {

const int kBoletas = bench::tamanho(5000, 5);

void povoar()
{
    bench::executar(QStringLiteral(
        "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('237', 2, 'BRADESCO') MATCHING (CODIGO)"));
    bench::executar(QStringLiteral("UPDATE OR INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) "
                                   "VALUES ('0012345678', 2, '237', 0, 0) MATCHING (NUMERO_CONTA)"));
    bench::executar(
        QStringLiteral("UPDATE OR INSERT INTO CONTAS (CONTA, NOME, GRUPO, SUB_GRUPO, GRUPO_DO_SUB_GRUPO, TIPO, "
                       "SO_GERENCIAL, DESPESA, RECEITA) VALUES (4, 'BOLETAS', 1, 1, 1, 'E', 'N', 'N', 'S') "
                       "MATCHING (CONTA)"));
    bench::executar(QStringLiteral("INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, NOME) VALUES (10000, 1, 'CLIENTE')"));
    bench::executar(QStringLiteral("INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, VALOR, "
                                   "DATA_EMISSAO, DATA_VENCIMENTO, SITUACAO, FORMA_PG)")
        + bench::numerosAte(kBoletas)
        + QStringLiteral("SELECT 'D' || I, I, 10000, 1, 150, DATE '2024-03-01', DATE '2024-03-15', 'A', 1 FROM S "
                         "WHERE I <= %1")
              .arg(kBoletas));
}

// The bank's file: header, one paid record per receivable, trailer; every line 400 characters.
QString gravarArquivo()
{
    const auto registro = [](QChar tipo, std::initializer_list<std::pair<int, QString>> campos) {
        QString l(400, QLatin1Char(' '));
        l[0] = tipo;
        for (const auto& [posicao, valor] : campos)
            l.replace(posicao - 1, valor.size(), valor);
        return l + QStringLiteral("\r\n");
    };
    QString texto
        = registro(QLatin1Char('0'), { { 77, QStringLiteral("237BRADESCO") }, { 95, QStringLiteral("070324") } });
    for (int i = 1; i <= kBoletas; ++i) {
        const QString numero = QStringLiteral("D%1").arg(i);
        texto += registro(QLatin1Char('1'),
            { { 2, QStringLiteral("02") }, { 4, QStringLiteral("12345678000199") }, { 30, QStringLiteral("12345678") },
                { 38, numero.rightJustified(25, QLatin1Char('0')) },
                { 71, QStringLiteral("%1P").arg(i, 11, 10, QLatin1Char('0')) }, { 109, QStringLiteral("06") },
                { 254, QStringLiteral("0000000015000") }, { 296, QStringLiteral("070324") },
                { 319, QStringLiteral("0000000000") } });
    }
    texto += registro(QLatin1Char('9'), {});
    const QString caminho = Pasta_Do_Executavel(QStringLiteral("BENCH.RET"));
    QFile arquivo(caminho);
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(texto.toLatin1());
    return caminho;
}

void reabrir()
{
    bench::executar(QStringLiteral("DELETE FROM MOV_BANC"));
    bench::executar(QStringLiteral("DELETE FROM AUDITOR"));
    bench::executar(QStringLiteral("UPDATE DUP_REC SET SITUACAO = 'A', DATA_PAGAMENTO = NULL, VALOR_RECEBIDO = NULL, "
                                   "FORMA_PG = 1, NUMERO_LCTO_BANC = NULL"));
    (void)Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE ORDEM > 0"));
    (void)Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC"));
}

// The writes the settlement comes down to, with nothing read or checked.
void bare()
{
    UnidadeDeTrabalho unidade;
    const TransacaoEmUso emUso(unidade);
    QSqlQuery quita = Cria_Query(QStringLiteral("UPDATE DUP_REC SET SITUACAO = 'Q', DATA_PAGAMENTO = ?, "
                                                "VALOR_RECEBIDO = ?, FORMA_PG = 5 WHERE NUMERO_DUPLIC = ?"));
    QSqlQuery insere = Cria_Query(QStringLiteral(
        "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, NUMERO_DOC, VALOR, DATA_LCTO, DATA_CAIXA, CONTA_PLANO, "
        "HISTORICO, SALDO, DEBITO_CREDITO, TIPO_LANCAMENTO, SITUACAO, FILIAL) VALUES (?, '0012345678', ?, 150, ?, ?, "
        "4, 'BOLETA COMPENSADA', ?, 'C', 'OU', 'OK', 1)"));
    QSqlQuery liga = Cria_Query(QStringLiteral("UPDATE DUP_REC SET NUMERO_LCTO_BANC = ? WHERE NUMERO_DUPLIC = ?"));
    const QDate data(2024, 3, 7);
    for (int i = 1; i <= kBoletas; ++i) {
        const QString numero = QStringLiteral("D%1").arg(i);
        executar(quita, { data, 150, numero });
        executar(insere, { i, numero, data, data, 150 * i });
        executar(liga, { i, numero });
    }
    unidade.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::BancoBench instalacao;
    // A principal user: the rights of the settlement are granted without a question.
    sessao().iCodigoUsuario = 1;
    ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("N"), QStringLiteral("N"));
    auto mensagens = std::make_unique<MensagensRoteirizadas>();
    MensagensRoteirizadas& caixa = *mensagens;
    definirApresentadorMensagens(std::move(mensagens));
    QTextStream saida(stdout);
    povoar();
    const QString arquivo = gravarArquivo();

    const double puro = bench::medianaMs(1, [] { bare(); });
    reabrir();
    caixa.responder({ RespSim, RespOK });
    int baixadas = 0;
    const double nosso
        = bench::medianaMs(1, [&] { baixadas = retorno::Processa_Arquivo_Retorno(1, arquivo).baixadas; });
    bench::confere(baixadas == kBoletas, QStringLiteral("todas as boletas baixadas"));
    bench::confere(caixa.inesperadas().isEmpty(), QStringLiteral("nenhuma mensagem inesperada"));
    bench::confere(Consulta_Valor_SQL(QStringLiteral("SELECT SALDO FROM MOV_BANC ORDER BY DATA_LCTO DESC, "
                                                     "CHAVE_MOV_BANC DESC ROWS 1"))
                       .toString()
                       .toDouble()
            == 150.0 * kBoletas,
        QStringLiteral("saldo final da conta"));
    saida << bench::linhaComparacao("baixa pelo arquivo retorno", nosso, kBoletas, puro, kBoletas);
    saida.flush();
    return bench::codigoSaida();
}
