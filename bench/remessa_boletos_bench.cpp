// A Bradesco remittance of 5,000 slips (header, 5,000 transactions and messages, trailer: 10,002 lines of
// 400 characters) against writing the same bytes with one buffered write. The database marks of the run
// (receivable billed, nosso número stored, the commit) are timed apart and left out of the ratio. Run by hand:
//   build/bench/remessa_boletos_bench
#include "BancoBench.h"
#include "PovoamentoBench.h"
#include "TamanhoBench.h"
#include "finance/receivables_payables/boletos/ExecucaoRemessa.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <map>

using namespace pellurix;

namespace {

// The receivables inserted, the slips requested, the averages printed and the expected file size
// are all derived from this one number, so changing it keeps them in step.
const int kBoletos = bench::tamanho(5000, 5);

const QString kNumeros = bench::numerosSql(4);

void povoar()
{
    bench::executar(QStringLiteral(
        "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('237', 2, 'BRADESCO') MATCHING (CODIGO)"));
    // The clients get the codes 10001 to 10500, the range that the receivables' MOD formula and
    // the slips built in main point into.
    bench::executar(
        QStringLiteral("INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, NOME, CGC_CPF, ENDERECO, BAIRRO, CIDADE, "
                       "ESTADO, CEP)")
        + kNumeros
        + QStringLiteral("SELECT 10000 + I, 1, 'CLIENTE Nº ' || I || ' DA CONCEIÇÃO', '123.456.789-09', 'RUA DAS "
                         "FLORES, ' || I, 'CENTRO', 'BRASÍLIA', 'DF', '70040-010' FROM S WHERE I <= 500"));
    // Receivable D1 belongs to client 10002, D499 to 10500 and D500 to 10001. Number, order,
    // client, value and dates must match the slips that main builds from the same i.
    bench::executar(
        QStringLiteral("INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, VALOR, DATA_EMISSAO, "
                       "DATA_VENCIMENTO, SITUACAO)")
        + kNumeros
        + QStringLiteral("SELECT 'D' || I, I, 10000 + MOD(I, 500) + 1, 1, 150, DATE '2024-03-01', DATE '2024-03-15', "
                         "'A' FROM S WHERE I <= %1")
              .arg(kBoletos));
    const std::pair<const char*, const char*> chaves[] = { { "Financeiro-EmissorPapeleta", "2" },
        { "Financeiro-Respons_NossoNumero", "2" }, { "Financeiro-Carteira", "9" }, { "Financeiro-Agencia", "3995-1" },
        { "Financeiro-ContaCorrente", "76543" }, { "Financeiro-DigContaCorrente", "2" },
        { "Financeiro-InstrucaoProtesto", "06" }, { "Financeiro-DiasProtesto", "5" } };
    for (const auto& [chave, valor] : chaves)
        ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(valor), QStringLiteral("N"));
}

// The slip form's steps, timing each stretch of the run by the step it begins with (the stretch before the
// first step: the lock, the settings and the numbers drawn); the database marks are the stretches of the
// billed and nosso-número steps and the commit.
class PassosCronometrados : public PassosRemessa {
public:
    // Must be started before the run, since an unstarted QElapsedTimer gives no defined reading;
    // each reading in passo counts from that start.
    QElapsedTimer relogio;
    // Nanoseconds per step, keyed by the enum's integer value.
    std::map<int, qint64> porPasso; // -1: before the first step
    int atual = -1;
    qint64 desde = 0;
    // Charges the time since the previous call to the step that was current, then makes p current.
    // With calls for Cabecalho at 3 ms and Detalhe at 5 ms, -1 gets 3 ms and Cabecalho 2 ms. A
    // step that comes back, as one may for each slip, adds to its earlier sum. The last step
    // announced stays uncounted until another call closes it.
    void passo(PassoRemessa p, int, int) override
    {
        const qint64 agora = relogio.nsecsElapsed();
        porPasso[atual] += agora - desde;
        atual = int(p);
        desde = agora;
    }
    double ms(int passo) const
    {
        // Uses find because operator[] would insert an entry and cannot be called in a const
        // method; a step that never came reads as 0 ms.
        const auto it = porPasso.find(passo);
        return it == porPasso.end() ? 0.0 : double(it->second) / 1e6;
    }
    double marcas() const
    {
        return ms(int(PassoRemessa::Faturado)) + ms(int(PassoRemessa::NossoNumero)) + ms(int(PassoRemessa::Commit));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::BancoBench instalacao;
    auto mensagens = std::make_unique<MensagensRoteirizadas>();
    // The reference is taken before the move, which leaves mensagens null. It stays usable as long
    // as the registered presenter keeps the object.
    MensagensRoteirizadas& caixa = *mensagens;
    definirApresentadorMensagens(std::move(mensagens));
    QDir().mkpath(plataforma::caminhoLocal(Pasta_Do_Executavel(QStringLiteral("Remessa"))));
    povoar();
    QTextStream saida(stdout);

    PedidoRemessa pedido;
    pedido.banco = QStringLiteral("237");
    for (int i = 1; i <= kBoletos; ++i) {
        BoletoRemessa b;
        b.ordem = i;
        // The same formula as in povoar's INSERT, so slip and receivable name the same client: i =
        // 1 gives 10002.
        b.codigoCliente = 10000 + i % 500 + 1;
        b.numDoc = QStringLiteral("D") + QString::number(i);
        b.dataEmissao = QDate(2024, 3, 1);
        b.vencimento = QDate(2024, 3, 15);
        b.valorDoc = Decimal(150);
        b.jurosPorDia = Decimal::fromString(u"0.05");
        b.instrucoes = { QStringLiteral("NÃO RECEBER APÓS 30 DIAS"), QStringLiteral("COBRAR MULTA DE 2%") };
        pedido.boletos << b;
    }
    {
        // Where the time goes: the codes of every slip, and the records alone.
        QElapsedTimer parte;
        parte.start();
        const ConfiguracaoBoleto config = Le_Configuracao_Boleto(QStringLiteral("237"));
        // The codes are prepared on a copy, so pedido goes to the real run as it was filled. QList
        // shares its data until a write, so a deep copy falls inside the time measured here.
        QList<BoletoRemessa> copia = pedido.boletos;
        Prepara_Boletos(config, copia);
        const double codigos = double(parte.nsecsElapsed()) / 1e6;
        // Starts again from zero, so the records' figure leaves out the codes but includes
        // choosing the bank and the layout.
        parte.restart();
        ContextoRemessa ctx { config, Seleciona_Banco_Boleto(QStringLiteral("237")), 1, QDateTime::currentDateTime() };
        const auto layout = Layout_Do_Banco(QStringLiteral("237"));
        ClienteRemessa cliente { QStringLiteral("123.456.789-09"), QStringLiteral("CLIENTE DA CONCEIÇÃO"),
            QStringLiteral("RUA DAS FLORES, 1"), QStringLiteral("CENTRO"), QStringLiteral("BRASÍLIA"),
            QStringLiteral("DF"), QStringLiteral("70040-010") };
        int contador = 1;
        qsizetype tamanho = 0;
        // The const view keeps the loop from detaching the list, which would add a copy to the
        // time.
        for (const BoletoRemessa& b : std::as_const(copia))
            for (const QString& linha : layout->detalhe(ctx, b, cliente, contador))
                tamanho += linha.size();
        saida << QStringLiteral("códigos de %1 boletos %2 ms; registros %3 ms (%4 caracteres)\n")
                     .arg(kBoletos)
                     .arg(codigos, 0, 'f', 1)
                     .arg(double(parte.nsecsElapsed()) / 1e6, 0, 'f', 1)
                     .arg(tamanho);
        saida.flush();
    }
    PassosCronometrados passos;
    // The answer has to be in place before the run, because nobody is there to reply to a message.
    caixa.responder(RespOK);
    passos.relogio.start();
    const ResultadoRemessa r = Gera_Arquivo_Remessa(pedido, passos);
    passos.passo(PassoRemessa::Commit, 0, 0); // closes the commit's mark
    // Read after the commit's mark is closed, so every stretch counted in marcas also lies within
    // total and the subtraction below compares like with like.
    const double total = double(passos.relogio.nsecsElapsed()) / 1e6;
    if (!r.gerado) {
        saida << "a remessa falhou: " << caixa.registros().last().texto << "\n";
        return 1;
    }
    const double marcas = passos.marcas();
    saida << QStringLiteral("trava, configuração e números %1 ms; cabeçalho %2 ms; registros, clientes e escrita "
                            "%3 ms; rodapé %4 ms; cópia para a pasta (gravação durável) %5 ms\n")
                 .arg(passos.ms(-1), 0, 'f', 1)
                 .arg(passos.ms(int(PassoRemessa::Cabecalho)), 0, 'f', 1)
                 .arg(passos.ms(int(PassoRemessa::Detalhe)), 0, 'f', 1)
                 .arg(passos.ms(int(PassoRemessa::Rodape)) + passos.ms(int(PassoRemessa::Fechamento)), 0, 'f', 1)
                 .arg(passos.ms(int(PassoRemessa::Copia)), 0, 'f', 1);
    QFile gerado(r.caminho);
    gerado.open(QIODevice::ReadOnly);
    // Read outside both timings and used as the content of the bare write, so both sides produce
    // the same bytes. With 5,000 slips that is 10,002 lines of 402 bytes, 4,020,804 in all; with 5
    // slips it is 4,824.
    const QByteArray bytes = gerado.readAll();

    QElapsedTimer t;
    t.start();
    const int vezes = bench::tamanho(20, 1);
    for (int i = 0; i < vezes; ++i) {
        // Opening, writing and closing all count in the bare time. Each turn truncates the same
        // file, so only one copy is left on disk.
        QFile puro(plataforma::caminhoLocal(Pasta_Do_Executavel(QString()) + QStringLiteral("PURO.REM")));
        puro.open(QIODevice::WriteOnly | QIODevice::Truncate);
        puro.write(bytes);
        // Closing hands Qt's buffer to the system but does not wait for the disk, unlike the
        // durable copy that is part of the run's time.
        puro.close();
    }
    const double bare = double(t.nsecsElapsed()) / 1e6 / vezes;
    // Only the marks are taken out; the lock, the settings, the drawn numbers and the durable copy
    // remain in the ratio's numerator.
    const double nosso = total - marcas;
    saida << QStringLiteral("remessa Bradesco, %1 boletos, %2 bytes: %3 ms no todo, %4 ms de marcas no banco; "
                            "sem as marcas %5 ms x uma escrita %6 ms = %7\n")
                 .arg(kBoletos)
                 .arg(bytes.size())
                 .arg(total, 0, 'f', 1)
                 .arg(marcas, 0, 'f', 1)
                 .arg(nosso, 0, 'f', 1)
                 .arg(bare, 0, 'f', 2)
                 .arg(nosso / bare, 0, 'f', 1);
    // Header, one transaction and one message line per slip, trailer: lines of 400 characters and CR LF.
    bench::confere(bytes.size() == (2 + 2 * kBoletos) * 402, QStringLiteral("tamanho do arquivo remessa"));
    return bench::codigoSaida();
}
