/*
 * Takes a period's open BOLETO receivables through a collection cycle: slips, remittance file,
 * simulated bank answer, settlement and a check of the account's ledger. The stages run in a fixed
 * order on one shared result, and a stage that cannot go on ends the run with what was gathered so
 * far. Slips, titles read from the remittance and occurrences in the return are matched by
 * position, so their order has to survive from stage to stage. The account's balance is read three
 * times, to compare the settlement with the bank's payments and the reprocessing with the
 * settlement.
 */
#include "testsupport/mes/banco/EstradaBanco.h"

#include "finance/receivables_payables/boletos/CodigosBoleto.h"
#include "finance/receivables_payables/boletos/EmissaoBoletos.h"
#include "finance/receivables_payables/boletos/ExecucaoRemessa.h"
#include "finance/receivables_payables/boletos/ImpressaoBoletoDados.h"
#include "finance/receivables_payables/retorno/ArquivoRetorno.h"
#include "finance/receivables_payables/retorno/BaixaRetorno.h"
#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/financeiro/SaldoBancario.h"
#include "testsupport/mes/banco/RetornoBanco.h"
#include "testsupport/mes/compras/BalcaoMes.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <numeric>

namespace pellurix::mes {

namespace {

QString textoBanco(const Decimal& valor)
{
    return valor.toString(2);
}

class EstradaBanco {
public:
    EstradaBanco(const PedidoBanco& pedido, std::mt19937& sorteio)
        : m_pedido(pedido)
        , m_sorteio(sorteio)
        , m_balcao(m_resultado.falhas, QStringLiteral("banco"))
    {
    }

    ResultadoBanco executar()
    {
        if (!m_balcao.pronto())
            return m_resultado;
        // The clock stands on the remittance day while slips and files are made, and moves to the
        // credit day only just before the settlement.
        plataforma::fixarRelogio(QDateTime(m_pedido.diaRemessa, QTime(10, 0)));
        QList<LinhaBoleto> linhas = boletosEmAberto();
        if (linhas.isEmpty() || !emitirBoletos(linhas) || !gerarRemessa(linhas))
            return m_resultado;
        const std::optional<PedidoRetorno> retorno = respostaDoBanco();
        if (!retorno || !gravarRetorno(*retorno))
            return m_resultado;
        plataforma::fixarRelogio(QDateTime(m_pedido.diaRetorno, QTime(9, 0)));
        baixarRetorno();
        return m_resultado;
    }

private:
    // The month's BOLETO receivables still open that never went to the bank, due from the remittance day on
    // (a slip is not issued already overdue).
    QList<LinhaBoleto> boletosEmAberto()
    {
        QList<qint64> ordens;
        // A null SITUACAO counts as open and a blank NOSSO_NUMERO as never sent. Both ends of the
        // issue period are included.
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT R.ORDEM FROM DUP_REC R JOIN PLANOS_PG P ON P.CODIGO_PLANO = R.MEIO_PGTO WHERE "
                           "P.NATUREZA = 'BOLETO' AND COALESCE(R.SITUACAO, 'A') = 'A' AND "
                           "COALESCE(TRIM(R.NOSSO_NUMERO), '') = '' AND R.DATA_EMISSAO BETWEEN ? AND ? AND "
                           "R.DATA_VENCIMENTO >= ? ORDER BY R.ORDEM"),
            { m_pedido.desde, m_pedido.ate, m_pedido.diaRemessa });
        while (q.next())
            ordens << q.value(0).toLongLong();
        const QList<LinhaBoleto> linhas = Linhas_Boleto_Dos_Receber(ordens, m_pedido.banco);
        // Receivables that gave no slip are only counted here, yet the failure noted also stops
        // the run: emitirBoletos returns false when any failure is on the list.
        if (linhas.size() != ordens.size())
            m_resultado.falhas << QStringLiteral("%1 dos %2 receber em BOLETO não deram boleto.")
                                      .arg(ordens.size() - linhas.size())
                                      .arg(ordens.size());
        if (linhas.isEmpty())
            m_resultado.falhas << QStringLiteral("Nenhum receber em BOLETO aberto entre %1 e %2.")
                                      .arg(m_pedido.desde.toString(QStringLiteral("dd/MM/yyyy")),
                                          m_pedido.ate.toString(QStringLiteral("dd/MM/yyyy")));
        return linhas;
    }

    // The slips' codes and printed texts; each typed line must give back its bar code.
    bool emitirBoletos(QList<LinhaBoleto>& linhas)
    {
        try {
            m_resultado.totalBoletos = Prepara_Linhas_Boleto(m_pedido.banco, linhas);
        } catch (const std::exception& erro) {
            m_resultado.falhas << QStringLiteral("Preparação dos boletos: ") + QString::fromUtf8(erro.what());
            return false;
        }
        const QList<DadosImpressaoBoleto> impressos = Dados_Impressao_Boletos(linhas);
        for (int i = 0; i < linhas.size(); ++i) {
            const BoletoRemessa& b = linhas.at(i).boleto;
            // Relies on the printed data having one entry per row, in the same order.
            const DadosImpressaoBoleto& impresso = impressos.at(i);
            // An FEBRABAN bar code has 44 digits. The length is tested as well because two empty
            // texts would compare equal. A mismatch does not end the loop, so each bad slip gets
            // its own message.
            if (impresso.codigoBarras.size() != 44
                || Codigo_Barras_Da_Linha(impresso.linhaDigitavel) != impresso.codigoBarras)
                m_resultado.falhas << QStringLiteral("Boleto do documento %1: linha digitável \"%2\" não confere com "
                                                     "o código de barras \"%3\".")
                                          .arg(b.numDoc, impresso.linhaDigitavel, impresso.codigoBarras);
            BoletoDoMes boleto;
            boleto.ordem = b.ordem;
            boleto.numeroDuplicata = b.numDoc;
            boleto.linhaDigitavel = impresso.linhaDigitavel;
            boleto.valor = b.valorDoc;
            boleto.vencimento = b.vencimento;
            m_resultado.boletos << boleto;
        }
        // Looks at the whole run's failures, not just this stage's, so nothing goes to the bank
        // after an earlier one.
        return m_resultado.falhas.isEmpty();
    }

    bool gerarRemessa(const QList<LinhaBoleto>& linhas)
    {
        PedidoRemessa pedido;
        pedido.banco = m_pedido.banco;
        QVariantList ordens;
        for (const LinhaBoleto& l : linhas) {
            pedido.boletos << l.boleto;
            ordens << l.boleto.ordem;
        }
        // A receivable the sale already marked billed makes the run ask, once, whether to issue it again: yes.
        QList<int> respostas;
        // The answers are consumed by the run's questions, so they must match them in number and
        // order: with one receivable of three already billed the list is yes, OK; with none it is
        // just OK.
        if (jaFaturado(ordens))
            respostas << RespSim;
        respostas << RespOK;
        PassosRemessa passos;
        const ResultadoRemessa r = m_balcao.responde(QStringLiteral("Remessa do banco ") + m_pedido.banco, respostas,
            [&] { return Gera_Arquivo_Remessa(pedido, passos); });
        if (!r.gerado) {
            m_resultado.falhas << QStringLiteral("O arquivo remessa não foi gerado: ") + m_balcao.mostradas();
            return false;
        }
        m_resultado.arquivoRemessa = r.caminho;
        m_resultado.numeroRemessa = r.numeroRemessa;
        // The bank number is read back from the table once the remittance has been generated, as
        // the slips were listed without it.
        for (BoletoDoMes& b : m_resultado.boletos)
            b.nossoNumero
                = Consulta_Valor_SQL(QStringLiteral("SELECT NOSSO_NUMERO FROM DUP_REC WHERE ORDEM = ?"), { b.ordem })
                      .toString()
                      .trimmed();
        return true;
    }

    // One billed receivable is enough, since the question comes once for the whole run. A null
    // FATURADO reads as an empty text and counts as not billed.
    static bool jaFaturado(const QVariantList& ordens)
    {
        for (const QVariant& ordem : ordens)
            if (Consulta_Valor_SQL(QStringLiteral("SELECT FATURADO FROM DUP_REC WHERE ORDEM = ?"), { ordem })
                    .toString()
                    .trimmed()
                == QLatin1String("S"))
                return true;
        return false;
    }

    // The bank reads the remittance and pays the drawn share of its slips; the others stay registered.
    std::optional<PedidoRetorno> respostaDoBanco()
    {
        const RemessaLida remessa = Le_Remessa_Bradesco(m_resultado.arquivoRemessa);
        // Equal counts are required because title i and slip i are taken below to be the same
        // receivable.
        if (!remessa.erro.isEmpty() || remessa.titulos.size() != m_resultado.boletos.size()) {
            m_resultado.falhas << QStringLiteral("O banco leu %1 títulos na remessa de %2 boletos. %3")
                                      .arg(remessa.titulos.size())
                                      .arg(m_resultado.boletos.size())
                                      .arg(remessa.erro);
            return std::nullopt;
        }
        const int total = int(remessa.titulos.size());
        // Rounds to the nearest whole slip: 80% of 7 is 5.6 and pays 6, 80% of 3 is 2.4 and pays
        // 2. The percentage must lie between 0 and 100, or the loop below would index past the
        // titles.
        const int pagos = (total * m_pedido.percentualPago + 50) / 100;
        std::vector<int> ordem(static_cast<std::size_t>(total));
        std::iota(ordem.begin(), ordem.end(), 0);
        // Shuffling positions and taking the first ones picks distinct slips, while the titles
        // themselves keep the remittance's order.
        std::shuffle(ordem.begin(), ordem.end(), m_sorteio);
        PedidoRetorno retorno;
        retorno.cabecalho = remessa.cabecalho;
        retorno.gravacao = m_pedido.diaRetorno;
        retorno.credito = m_pedido.diaRetorno;
        // Keeps the last five digits: remittance 123456 gives 23456.
        retorno.avisoBancario = int(m_resultado.numeroRemessa % 100000);
        for (const TituloRemessa& t : remessa.titulos)
            retorno.ocorrencias << OcorrenciaTitulo { t, false, std::nullopt };
        for (int k = 0; k < pagos; ++k) {
            const int i = ordem[std::size_t(k)];
            retorno.ocorrencias[i].pago = true;
            m_resultado.boletos[i].pago = true;
            // Adds the value read from the remittance file, not the receivable's own, so an amount
            // written wrongly there shows up in the balance check.
            m_resultado.totalPago += retorno.ocorrencias.at(i).titulo.valor;
        }
        return retorno;
    }

    bool gravarRetorno(const PedidoRetorno& retorno)
    {
        const QString pasta = QDir(m_pedido.pastaMes).filePath(QStringLiteral("banco"));
        // Day, month and the remittance number's last two digits: remittance 107 answered on 5
        // March gives CB050307.RET.
        const QString nome = QStringLiteral("CB%1%2.RET")
                                 .arg(m_pedido.diaRetorno.toString(QStringLiteral("ddMM")))
                                 .arg(m_resultado.numeroRemessa % 100, 2, 10, QLatin1Char('0'));
        m_resultado.arquivoRetorno = QDir(pasta).filePath(nome);
        if (!Grava_Arquivo_Banco(m_resultado.arquivoRetorno, Monta_Retorno_Bradesco(retorno))) {
            m_resultado.falhas << QStringLiteral("Não foi possível gravar o arquivo retorno ")
                    + m_resultado.arquivoRetorno;
            return false;
        }
        return true;
    }

    // The office reads the return: paid slips settled and credited on the account, then the account's ledger
    // reprocessed, which must leave its balance where the settlement put it.
    void baixarRetorno()
    {
        try {
            const retorno::ArquivoRetorno lido = retorno::Le_Arquivo_Retorno(m_resultado.arquivoRetorno);
            // The account is taken from the first line, so the checks below treat the whole return
            // as belonging to one account.
            if (!lido.linhas.isEmpty())
                m_resultado.contaBancaria = lido.linhas.first().contaCorrente;
        } catch (const std::exception& erro) {
            m_resultado.falhas << QStringLiteral("O sistema não lê o arquivo retorno: ")
                    + QString::fromUtf8(erro.what());
            return;
        }
        // Must be read before the settlement, as the difference between the two balances is what
        // gets compared with the bank's payments.
        m_resultado.saldoAntes = Saldo_Conta_Bancaria(m_resultado.contaBancaria);
        const retorno::ResultadoBaixaRetorno baixa
            = m_balcao.responde(QStringLiteral("Baixa pelo arquivo retorno"), { RespSim, RespOK },
                [&] { return retorno::Processa_Arquivo_Retorno(m_pedido.filial, m_resultado.arquivoRetorno); });
        m_resultado.baixadas = baixa.baixadas;
        m_resultado.saldoDepois = Saldo_Conta_Bancaria(m_resultado.contaBancaria);
        const int pagos = int(std::count_if(
            m_resultado.boletos.cbegin(), m_resultado.boletos.cend(), [](const BoletoDoMes& b) { return b.pago; }));
        // From here on a failed check is noted and the run continues, so the result still carries
        // the later balances.
        if (!baixa.concluida || baixa.baixadas != pagos)
            m_resultado.falhas << QStringLiteral("O retorno pagou %1 boletos e a baixa contou %2: %3")
                                      .arg(pagos)
                                      .arg(baixa.baixadas)
                                      .arg(m_balcao.mostradas());
        // The credits must equal the payments exactly: from 1000.00 to 1450.00 only fits 450.00
        // paid. Anything else booked to the account in between would also appear as a difference.
        if (m_resultado.saldoDepois - m_resultado.saldoAntes != m_resultado.totalPago)
            m_resultado.falhas << QStringLiteral("A conta %1 foi de %2 a %3, mas o banco pagou %4.")
                                      .arg(m_resultado.contaBancaria, textoBanco(m_resultado.saldoAntes),
                                          textoBanco(m_resultado.saldoDepois), textoBanco(m_resultado.totalPago));
        if (!Reprocessa_Movimento_Bancario(m_resultado.contaBancaria, false))
            m_resultado.falhas
                << QStringLiteral("O movimento da conta %1 não foi reprocessado.").arg(m_resultado.contaBancaria);
        m_resultado.saldoReprocessado = Saldo_Conta_Bancaria(m_resultado.contaBancaria);
        // Compared with the balance after the settlement, so a ledger that does not add up to it
        // is reported.
        if (m_resultado.saldoReprocessado != m_resultado.saldoDepois)
            m_resultado.falhas << QStringLiteral("O saldo da conta %1 era %2 e o reprocessamento deu %3.")
                                      .arg(m_resultado.contaBancaria, textoBanco(m_resultado.saldoDepois),
                                          textoBanco(m_resultado.saldoReprocessado));
    }

    // This and the generator are held by reference, so the caller's objects must outlive the run.
    const PedidoBanco& m_pedido;
    std::mt19937& m_sorteio;
    // Must stay declared before m_balcao: members are built in declaration order, and the
    // constructor of m_balcao is given this result's falhas.
    ResultadoBanco m_resultado;
    BalcaoMes m_balcao;
};

} // namespace

// Skipped receivables leave no gap or mark, so a caller that needs to know compares the sizes, as
// boletosEmAberto does. The bank's instructions are fetched once and copied to each slip.
QList<LinhaBoleto> Linhas_Boleto_Dos_Receber(const QList<qint64>& ordens, const QString& banco)
{
    QList<LinhaBoleto> linhas;
    const QStringList instrucoes = Instrucoes_Padrao_Banco(banco);
    for (const qint64 ordem : ordens) {
        std::optional<BoletoRemessa> boleto = Boleto_Do_Receber(ordem, banco);
        if (!boleto)
            continue;
        boleto->instrucoes = instrucoes;
        LinhaBoleto linha;
        linha.boleto = *boleto;
        linhas << linha;
    }
    return linhas;
}

// The generator is advanced by the shuffle, so a later use of it by the caller depends on this
// run.
ResultadoBanco Executa_Estrada_Banco(const PedidoBanco& pedido, std::mt19937& sorteio)
{
    return EstradaBanco(pedido, sorteio).executar();
}

} // namespace pellurix::mes
