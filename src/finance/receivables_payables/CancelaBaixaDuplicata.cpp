#include "finance/receivables_payables/CancelaBaixaDuplicata.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/TransacaoAvulsa.h"
#include "shared/data/ValoresSql.h"
#include "shared/datas/Datas.h"
#include "shared/financeiro/ChequesPreDatados.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"
#include "shared/vendas/VendaGuardada.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace pellurix {

namespace {

const QString kTituloRecusa = QStringLiteral("ERRO CANCELAR BAIXAR");

struct BaixaRegistrada {
    qint64 ordem = 0;
    QString numero;
    int cliente = 0;
    qint64 chaveVenda = 0;
    qint64 movimento = 0; // NUMERO_LCTO_BANC, 0 when none
    qint64 cheque = 0; // NUMERO_LCTO_CHEQ_PRE, 0 when none
    qint64 ordemDiferenca = 0; // ORDEM_DIF_GERADA, 0 when none
    QString difGerada;
    qint64 lote = 0; // LOTE_BAIXA, 0 for a receivable settled alone
    Decimal saldo; // VALOR + ACRESCIMOS - DESCONTOS - VALOR_RECEBIDO: what the settlement left owed
};

// The receivables of a condition, in ORDEM order.
QList<BaixaRegistrada> lerBaixas(const QString& condicao, const QVariant& valor)
{
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT ORDEM, NUMERO_DUPLIC, CODIGO_CLIENTE, CHAVE_TABELA_VENDA, "
                                        "NUMERO_LCTO_BANC, NUMERO_LCTO_CHEQ_PRE, ORDEM_DIF_GERADA, DIF_GERADA, "
                                        "LOTE_BAIXA, COALESCE(VALOR, 0) + COALESCE(ACRESCIMOS, 0) - "
                                        "COALESCE(DESCONTOS, 0) - COALESCE(VALOR_RECEBIDO, 0) FROM DUP_REC WHERE ")
                + condicao + QStringLiteral(" ORDER BY ORDEM"),
            { valor });
    QList<BaixaRegistrada> baixas;
    while (q.next())
        baixas << BaixaRegistrada { q.value(0).toLongLong(), textoDoCampo(q, 1).trimmed(), q.value(2).toInt(),
            q.value(3).toLongLong(), q.value(4).toLongLong(), textoDoCampo(q, 5).trimmed().toLongLong(),
            q.value(6).toLongLong(), textoDoCampo(q, 7).trimmed(), q.value(8).toLongLong(), decimalDoCampo(q, 9) };
    return baixas;
}

// A balance receivable a settlement made, as it was written: its ORDEM, the start of its number, its client and the
// amount the settlement left owed.
struct DiferencaGerada {
    qint64 ordem = 0;
    QString inicioNumero;
    int cliente = 0;
    Decimal valor;
};

// The balance receivable a settled row names: by its ORDEM; a settlement made before the ORDEM was kept names it only
// by the start of its number (what comes before the "/": "DIF0123" for "DIF0123/02"), never taken as a pattern: the
// client's receivable of that number, or the only one whose number goes on from it.
std::optional<qint64> ordemDaDiferenca(const BaixaRegistrada& b)
{
    if (b.ordemDiferenca > 0)
        return b.ordemDiferenca;
    if (b.difGerada.isEmpty())
        return std::nullopt;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT ORDEM, NUMERO_DUPLIC FROM DUP_REC WHERE CODIGO_CLIENTE = ? AND "
                                                "ORDEM <> ? AND (NUMERO_DUPLIC = ? OR NUMERO_DUPLIC STARTING WITH ?)"),
        { b.cliente, b.ordem, b.difGerada, b.difGerada + QLatin1Char('/') });
    QList<qint64> continuam;
    while (q.next()) {
        if (textoDoCampo(q, 1).trimmed() == b.difGerada)
            return q.value(0).toLongLong();
        continuam << q.value(0).toLongLong();
    }
    return continuam.size() == 1 ? std::optional(continuam.first()) : std::nullopt;
}

// The balance receivables of the settlement. A batch names one per sale, from the sale's first row, which carries
// what that sale's rows left owed; a settlement that named a single one carries all it left owed.
QList<DiferencaGerada> diferencasGeradas(const QList<BaixaRegistrada>& baixas)
{
    QList<std::pair<const BaixaRegistrada*, qint64>> nomeadas;
    for (const BaixaRegistrada& b : baixas) {
        if (const std::optional<qint64> ordem = ordemDaDiferenca(b))
            nomeadas.append({ &b, *ordem });
    }
    QList<DiferencaGerada> diferencas;
    for (const auto& [quem, ordem] : nomeadas) {
        Decimal saldo;
        for (const BaixaRegistrada& b : baixas) {
            if (nomeadas.size() == 1 || b.chaveVenda == quem->chaveVenda)
                saldo += b.saldo;
        }
        diferencas << DiferencaGerada { ordem, quem->difGerada, quem->cliente, saldo };
    }
    return diferencas;
}

bool recusaCancelaBaixaDuplicata(const QString& texto)
{
    ExibeMsg(texto, kTituloRecusa, MsgErro);
    return false;
}

// What would stop the cancellation, told; checked again by the writes themselves.
bool conferePendencias(const QList<BaixaRegistrada>& baixas, const QList<DiferencaGerada>& diferencas)
{
    for (const BaixaRegistrada& b : baixas) {
        if (b.movimento > 0) {
            QSqlQuery q = Executa_Select(
                QStringLiteral("SELECT SITUACAO, NUMERO_DOC FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { b.movimento });
            if (q.next() && textoDoCampo(q, 0).trimmed() == QLatin1String("OK"))
                return recusaCancelaBaixaDuplicata(
                    QStringLiteral("Documento vinculado com movimento bancário compensado. |Número documento: ")
                    + textoDoCampo(q, 1).trimmed()
                    + QStringLiteral(
                        "|É necessário cancelar a baixa do movimento bancário.||Impossível cancelar baixa."));
        }
        QList<qint64> cheques;
        if (b.cheque > 0) {
            TransacaoAvulsa leitura;
            cheques = Cheques_Da_Baixa(b.cheque, leitura.transacao());
        }
        for (const qint64 cheque : cheques) {
            QSqlQuery q = Executa_Select(
                QStringLiteral("SELECT SITUACAO, NUMERO_CHEQ, CONTA, AGENCIA FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"),
                { cheque });
            if (q.next() && textoDoCampo(q, 0).trimmed() == QLatin1String("B"))
                return recusaCancelaBaixaDuplicata(
                    QStringLiteral("Documento vinculado com cheque pré-datado baixado. |Nr. Cheque: ")
                    + textoDoCampo(q, 1).trimmed() + QStringLiteral("|Conta.....: ") + textoDoCampo(q, 2).trimmed()
                    + QStringLiteral("|Agência...: ") + textoDoCampo(q, 3).trimmed()
                    + QStringLiteral(
                        "|É necessário cancelar a baixa do cheque pré-datado.||Impossível cancelar baixa."));
        }
    }
    for (const DiferencaGerada& diferenca : diferencas) {
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT NUMERO_DUPLIC, SITUACAO, VALOR, CODIGO_CLIENTE FROM DUP_REC WHERE ORDEM = ?"),
            { diferenca.ordem });
        const bool existe = q.next();
        if (existe && textoDoCampo(q, 1).trimmed() == QLatin1String("Q"))
            return recusaCancelaBaixaDuplicata(
                QStringLiteral("Documento de diferença gerado nesta baixa já foi quitado. |Número documento: ")
                + textoDoCampo(q, 0).trimmed()
                + QStringLiteral(
                    "|É necessário cancelar a baixa do documento de diferença.||Impossível cancelar baixa."));
        // Deleting a balance split, edited or deleted since would leave the client owing what the cancellation gives
        // back on top of what was made of it.
        if (!existe || decimalDoCampo(q, 2) != diferenca.valor || q.value(3).toInt() != diferenca.cliente
            || !textoDoCampo(q, 0).trimmed().startsWith(diferenca.inicioNumero))
            return recusaCancelaBaixaDuplicata(
                QStringLiteral("Documento de diferença gerado nesta baixa foi alterado, parcelado ou excluído. |Número "
                               "documento: ")
                + (existe ? textoDoCampo(q, 0).trimmed() : diferenca.inicioNumero) + QStringLiteral("|Valor gerado: ")
                + formatarComMascara(diferenca.valor, QStringLiteral(",0.00"))
                + QStringLiteral("|É necessário desfazer o que foi feito com o documento de diferença.||Impossível "
                                 "cancelar baixa."));
    }
    return true;
}

// A row that changed between the checks and the write (compensated, settled or cancelled elsewhere) undoes
// the whole unit.
void exigeUma(int linhas, const QString& oQue)
{
    if (linhas != 1)
        throw Erro(oQue + QStringLiteral(" foi alterado em outra estação."));
}

bool existeCancelaBaixaDuplicata(const QString& sql, const QVariantList& valores, TDescTransacao& t)
{
    const TransacaoEmUso emUso(t);
    return Executa_Select(sql, valores).next();
}

struct MovimentoBancario {
    qint64 chave = 0;
    QString conta;
    PosicaoLedger posicao;
};

std::optional<MovimentoBancario> lerMovimento(qint64 chave)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NUMERO_CONTA, DATA_LCTO FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { chave });
    if (!q.next())
        return std::nullopt;
    return MovimentoBancario { chave, textoDoCampo(q, 0).trimmed(), { q.value(1).toDate(), chave } };
}

// The register day the settlement was booked into, of the receivable's branch, whose money the cancellation takes
// back out.
DiaDeCaixa diaDaBaixa(qint64 ordem, const QDate& pagamentoDaTela)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT DATA_PAGAMENTO, TURNO_CAIXA, DEPARTAMENTO_CAIXA, "
                                                "OPERADOR_CAIXA, FILIAL FROM DUP_REC WHERE ORDEM = ?"),
        { ordem });
    if (!q.next())
        return Dia_Caixa_Da_Baixa(pagamentoDaTela, {}, {}, {});
    return Dia_Caixa_Da_Baixa(
        q.isNull(0) ? pagamentoDaTela : q.value(0).toDate(), q.value(1), q.value(2), q.value(3), q.value(4).toInt());
}

// Settled as stored now, whatever the screen showed: a settlement cancelled meanwhile elsewhere is gone.
bool quitadaGuardada(qint64 ordem)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT SITUACAO FROM DUP_REC WHERE ORDEM = ?"), { ordem })
               .toString()
               .trimmed()
        == QLatin1String("Q");
}

// Every receivable the settlement settled (the whole batch), the balance it made, the bank credits and cheques
// it booked, the sales it marked settled: all undone in one unit of work.
void cancelar(const QList<BaixaRegistrada>& baixas, const QList<DiferencaGerada>& diferencas,
    const QList<MovimentoBancario>& movimentos, const std::optional<LancamentoNoCaixa>& caixa)
{
    QStringList contas;
    for (const MovimentoBancario& m : movimentos)
        contas << m.conta;
    Com_Contas_Travadas(contas, [&](TDescTransacao& t) {
        if (caixa)
            caixa->tomar(t);
        // The cheques the settlement took (the one its rows name and those written with it), read while the rows
        // still name them.
        QList<qint64> cheques;
        for (const BaixaRegistrada& b : baixas) {
            if (b.cheque <= 0)
                continue;
            for (const qint64 cheque : Cheques_Da_Baixa(b.cheque, t))
                if (!cheques.contains(cheque))
                    cheques << cheque;
        }
        for (const MovimentoBancario& m : movimentos) {
            // The balances after the movement are recomputed as the ledger will be without it.
            Recalcula_Saldos_Conta(m.conta, t, m.posicao, MudancaLedger { m.chave, {} });
            exigeUma(Altera_Se_Na_Situacao(QStringLiteral("DELETE FROM MOV_BANC WHERE CHAVE_MOV_BANC = ? AND "
                                                          "COALESCE(SITUACAO, '') <> 'OK'"),
                         { m.chave }, t),
                QStringLiteral("O movimento bancário da baixa"));
        }
        for (const BaixaRegistrada& b : baixas)
            exigeUma(
                Altera_Se_Na_Situacao(
                    QStringLiteral(
                        "UPDATE DUP_REC SET SITUACAO = 'A', DATA_PAGAMENTO = NULL, VALOR_RECEBIDO = 0, "
                        "ACRESCIMOS = 0, DESCONTOS = 0, NUMERO_LCTO_BANC = NULL, NUMERO_LCTO_CHEQ_PRE = "
                        "NULL, DIF_GERADA = NULL, ORDEM_DIF_GERADA = NULL, LOTE_BAIXA = NULL, "
                        "RETORNO_BAIXA = NULL, TURNO_CAIXA = NULL, DEPARTAMENTO_CAIXA = NULL, OPERADOR_CAIXA = NULL, "
                        "FORMA_PG = (SELECT MIN(CODIGO) FROM FORMA_PG_DUPREC) WHERE ORDEM = ? AND "
                        "SITUACAO = 'Q'"),
                    { b.ordem }, t),
                QStringLiteral("O documento ") + b.numero);
        // Every receivable the cheques paid is open again: they go back whole. One still settled by them was settled
        // since the rows were read, and would be left holding a cheque that is gone.
        for (const BaixaRegistrada& b : baixas) {
            if (b.cheque > 0
                && existeCancelaBaixaDuplicata(
                    QStringLiteral("SELECT FIRST 1 1 FROM DUP_REC WHERE NUMERO_LCTO_CHEQ_PRE = ? AND SITUACAO = 'Q'"),
                    { QString::number(b.cheque) }, t))
                throw Erro(QStringLiteral("Outro documento pago pelo cheque pré-datado da baixa foi baixado em outra "
                                          "estação."));
        }
        for (const qint64 cheque : cheques) {
            Altera_Se_Na_Situacao(
                QStringLiteral("DELETE FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ? AND COALESCE(SITUACAO, '') <> 'B'"),
                { cheque }, t);
            if (existeCancelaBaixaDuplicata(
                    QStringLiteral("SELECT 1 FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"), { cheque }, t))
                throw Erro(QStringLiteral("O cheque pré-datado da baixa foi baixado em outra estação."));
        }
        // Each balance goes only as it was written (open, its amount and client unchanged).
        for (const DiferencaGerada& diferenca : diferencas) {
            if (Altera_Se_Na_Situacao(
                    QStringLiteral("DELETE FROM DUP_REC WHERE ORDEM = ? AND COALESCE(SITUACAO, 'A') = "
                                   "'A' AND VALOR = ? AND CODIGO_CLIENTE = ?"),
                    { diferenca.ordem, QVariant::fromValue(diferenca.valor), diferenca.cliente }, t)
                != 1)
                throw Erro(
                    QStringLiteral("O documento de diferença desta baixa foi alterado ou quitado em outra estação."));
        }
        QSet<qint64> vendas;
        for (const BaixaRegistrada& b : baixas) {
            if (b.chaveVenda != 0 && !vendas.contains(b.chaveVenda)) {
                vendas.insert(b.chaveVenda);
                // Back to the state it had before the settlement (closed), never further: a service order reopened
                // here would take its parts from stock again when closed again.
                Desfaz_Quitacao_Venda_Guardada(t, b.chaveVenda);
            }
            Auditoria_Sistema(
                QStringLiteral("A"), (QStringLiteral("CANCELOU A BAIXA DA DUPLICATA NRO. ") + b.numero).left(200), t);
        }
    });
}

// The question, naming the other receivables of a batch that go with this one.
QString pergunta(const QList<BaixaRegistrada>& baixas, const QString& numero)
{
    if (baixas.size() < 2)
        return QStringLiteral("Confirma o cancelamento da baixa?");
    QStringList outros;
    for (const BaixaRegistrada& b : baixas) {
        if (b.numero != numero.trimmed())
            outros << b.numero;
    }
    return QStringLiteral("O documento ") + numero.trimmed()
        + QStringLiteral(" foi baixado junto com outros documentos, e a baixa é cancelada para todos eles:|")
        + outros.join(QLatin1Char('|')) + QStringLiteral("||Confirma o cancelamento da baixa dos ")
        + QString::number(baixas.size()) + QStringLiteral(" documentos?");
}

// What a settlement left owed is what its balance receivable holds (nothing without one): it adds up by itself.
bool somaSozinha(const BaixaRegistrada& b)
{
    Decimal gerado;
    if (const std::optional<qint64> ordem = ordemDaDiferenca(b)) {
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT VALOR FROM DUP_REC WHERE ORDEM = ?"), { *ordem });
        if (q.next())
            gerado = decimalDoCampo(q, 0);
    }
    return b.saldo == gerado;
}

// The settled rows of the receivable's batch and those that share a payment instrument with any of them (one
// post-dated cheque or one bank credit paid them all, as earlier versions settled a batch with no number): one
// settlement, in ORDEM order. Opening one of them alone would leave the instrument standing whole for less.
QList<BaixaRegistrada> juntasPeloLoteOuInstrumento(const BaixaRegistrada& baixa)
{
    QList<BaixaRegistrada> juntas { baixa };
    QSet<qint64> ordens { baixa.ordem };
    QSet<qint64> lotes, cheques, movimentos;
    const auto juntar = [&](const QString& condicao, const QVariant& valor) {
        for (const BaixaRegistrada& b : lerBaixas(condicao + QStringLiteral(" AND SITUACAO = 'Q'"), valor)) {
            if (!ordens.contains(b.ordem)) {
                ordens.insert(b.ordem);
                juntas << b;
            }
        }
    };
    for (qsizetype i = 0; i < juntas.size(); ++i) {
        const BaixaRegistrada b = juntas.at(i);
        if (b.lote > 0 && !lotes.contains(b.lote)) {
            lotes.insert(b.lote);
            juntar(QStringLiteral("LOTE_BAIXA = ?"), b.lote);
        }
        if (b.cheque > 0 && !cheques.contains(b.cheque)) {
            cheques.insert(b.cheque);
            juntar(QStringLiteral("NUMERO_LCTO_CHEQ_PRE = ?"), QString::number(b.cheque));
        }
        if (b.movimento > 0 && !movimentos.contains(b.movimento)) {
            movimentos.insert(b.movimento);
            juntar(QStringLiteral("NUMERO_LCTO_BANC = ?"), b.movimento);
        }
    }
    std::sort(juntas.begin(), juntas.end(),
        [](const BaixaRegistrada& a, const BaixaRegistrada& b) { return a.ordem < b.ordem; });
    return juntas;
}

// The receivables settled together with this one. A numbered batch is its rows, and rows that share its cheque or bank
// credit are one settlement with it. A batch settled before batches were numbered, paid in cash, left only rows alike
// (client, payment date and form) whose balance its first row names; that grouping is taken as the batch only when it
// can be nothing else: a row that adds up by itself was settled alone, and the rows of that client, day and form, none
// of which adds up by itself, add up together with their balance. Otherwise any of them is refused, told why. Nothing
// when refused.
std::optional<QList<BaixaRegistrada>> baixasDoLote(const BaixaRegistrada& baixa)
{
    const QList<BaixaRegistrada> pelosInstrumentos = juntasPeloLoteOuInstrumento(baixa);
    if (baixa.lote > 0 || pelosInstrumentos.size() > 1)
        return pelosInstrumentos;
    if (somaSozinha(baixa))
        return QList<BaixaRegistrada> { baixa };
    const QList<BaixaRegistrada> juntas = lerBaixas(
        QStringLiteral("LOTE_BAIXA IS NULL AND SITUACAO = 'Q' AND EXISTS (SELECT 1 FROM DUP_REC B WHERE B.ORDEM = ? "
                       "AND B.CODIGO_CLIENTE = DUP_REC.CODIGO_CLIENTE AND B.DATA_PAGAMENTO = DUP_REC.DATA_PAGAMENTO "
                       "AND B.FORMA_PG = DUP_REC.FORMA_PG AND COALESCE(B.NUMERO_LCTO_CHEQ_PRE, '') = "
                       "COALESCE(DUP_REC.NUMERO_LCTO_CHEQ_PRE, ''))"),
        baixa.ordem);
    // Alone on its day: its own checks tell what became of its balance.
    if (juntas.size() < 2)
        return QList<BaixaRegistrada> { baixa };
    const QList<DiferencaGerada> diferencas = diferencasGeradas(juntas);
    bool certo = diferencas.size() <= 1 && std::none_of(juntas.begin(), juntas.end(), somaSozinha);
    if (certo) {
        Decimal deixado;
        for (const BaixaRegistrada& b : juntas)
            deixado += b.saldo;
        Decimal gerado;
        for (const DiferencaGerada& d : diferencas) {
            QSqlQuery q = Executa_Select(QStringLiteral("SELECT VALOR FROM DUP_REC WHERE ORDEM = ?"), { d.ordem });
            gerado += q.next() ? decimalDoCampo(q, 0) : Decimal();
        }
        certo = deixado == gerado;
    }
    if (certo)
        return juntas;
    QStringList outros;
    for (const BaixaRegistrada& b : juntas) {
        if (b.ordem != baixa.ordem)
            outros << b.numero;
    }
    recusaCancelaBaixaDuplicata(QStringLiteral("O documento ") + baixa.numero
        + QStringLiteral(" foi baixado junto com outros documentos antes de as baixas em lote serem numeradas, e não "
                         "é possível saber com certeza quais foram.|Baixados no mesmo dia, para o mesmo cliente e na "
                         "mesma forma de pagamento:|")
        + outros.join(QLatin1Char('|')) + QStringLiteral("||Impossível cancelar baixa."));
    return std::nullopt;
}

} // namespace

bool BaixarDocumento(const QString& situacao, const QString& dataPagamento, const QString& numero)
{
    if (!Verifica_Acesso(QStringLiteral("DPR_CAN_BX"), true))
        return false;
    const QList<BaixaRegistrada> lidas = lerBaixas(QStringLiteral("NUMERO_DUPLIC = ?"), numero);
    const std::optional<BaixaRegistrada> baixa = lidas.isEmpty() ? std::nullopt : std::optional(lidas.first());
    const bool quitada = situacao.startsWith(QLatin1Char('Q'));
    // Told before any question, the register's included.
    if (situacao.startsWith(QLatin1Char('A')) || (quitada && baixa && !quitadaGuardada(baixa->ordem))) {
        ExibeMsg(
            QStringLiteral("A duplicata ainda não foi baixada. Impossível cancelar baixa."), kTituloRecusa, MsgErro);
        return true;
    }
    std::optional<LancamentoNoCaixa> caixa;
    // Without register control too: a day never opened takes the change, but a closed one never changes.
    if (quitada) {
        if (dataPagamento.trimmed().remove(QLatin1Char('/')).isEmpty()) {
            ExibeMsg(QStringLiteral("Você deve consultar um documento antes de cancelar a baixa. |A data do pagamento "
                                    "não pode ser em branco."),
                QStringLiteral("BAIXAR CONTA(S) A RECEBER"), MsgErro);
            return false;
        }
        if (!Verifica_Caixa_Aberto(dataPagamento, {}, true, {}))
            return false;
        if (baixa) {
            // The money goes back to the day the settlement was booked into, which must still be open.
            const DiaDeCaixa dia = diaDaBaixa(baixa->ordem, lerData(dataPagamento).value_or(QDate()));
            if (!Confere_Dia_Da_Baixa(dia, kTituloRecusa))
                return false;
            caixa = LancamentoNoCaixa(dia);
        }
    }
    if (!baixa)
        return recusaCancelaBaixaDuplicata(QStringLiteral("Documento não encontrado."));
    // A receivable settled in a batch is cancelled with every other one of it.
    const std::optional<QList<BaixaRegistrada>> lote = baixasDoLote(*baixa);
    if (!lote)
        return false;
    const QList<BaixaRegistrada>& baixas = *lote;
    const QList<DiferencaGerada> diferencas = diferencasGeradas(baixas);
    if (!conferePendencias(baixas, diferencas))
        return false;
    if (ExibeMsg(pergunta(baixas, numero), QStringLiteral("CANCELAR BAIXAR"), MsgPergunta) != RespSim)
        return false;
    // A batch's bank credit is named by every row of it: taken out once.
    QList<MovimentoBancario> movimentos;
    QSet<qint64> lidos;
    for (const BaixaRegistrada& b : baixas) {
        if (b.movimento > 0 && !lidos.contains(b.movimento)) {
            lidos.insert(b.movimento);
            if (const std::optional<MovimentoBancario> m = lerMovimento(b.movimento))
                movimentos << *m;
        }
    }
    try {
        cancelar(baixas, diferencas, movimentos, caixa);
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro)
                + QStringLiteral("|Não foi possível cancelar a baixa do documento |A Transação será cancelada"),
            QStringLiteral("ERRO AO CANCELAR BAIXA DE DOC"), MsgErro);
        return false;
    }
    if (Consulta_Valor_SQL(QStringLiteral("SELECT SITUACAO FROM DUP_REC WHERE ORDEM = ?"), { baixa->ordem })
            .toString()
            .trimmed()
        != QLatin1String("A")) {
        ExibeMsg(QStringLiteral("ERRO: Ocorreu algum erro desconhecido, pois o documento ainda continua como quitado"),
            QStringLiteral("ERRO CANCELAR BAIXA"), MsgErro);
        return true;
    }
    ExibeMsg(QStringLiteral("O cancelamento da baixa do documento foi efetuado com sucesso."),
        QStringLiteral("CANCELAR BAIXA"), MsgInformacao);
    return true;
}

} // namespace pellurix
