#include "finance/receivables_payables/CancelaBaixaDuplicata.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/datas/Datas.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

#include <QSqlQuery>
#include <optional>

namespace pellurix {

namespace {

const QString kTituloRecusa = QStringLiteral("ERRO CANCELAR BAIXAR");

struct BaixaRegistrada {
    qint64 ordem = 0;
    qint64 chaveVenda = 0;
    qint64 movimento = 0; // NUMERO_LCTO_BANC, 0 when none
    qint64 cheque = 0; // NUMERO_LCTO_CHEQ_PRE, 0 when none
    qint64 ordemDiferenca = 0; // ORDEM_DIF_GERADA, 0 when none
    QString difGerada;
};

std::optional<BaixaRegistrada> lerBaixa(const QString& numero)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT ORDEM, CHAVE_TABELA_VENDA, NUMERO_LCTO_BANC, "
                                                "NUMERO_LCTO_CHEQ_PRE, ORDEM_DIF_GERADA, DIF_GERADA FROM DUP_REC "
                                                "WHERE NUMERO_DUPLIC = ?"),
        { numero });
    if (!q.next())
        return std::nullopt;
    return BaixaRegistrada { q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(),
        textoDoCampo(q, 3).trimmed().toLongLong(), q.value(4).toLongLong(), textoDoCampo(q, 5).trimmed() };
}

// The balance receivable of the settlement: by its ORDEM; a settlement made before the ORDEM was kept
// names it only by the start of its number, which is matched whole (never as a pattern).
std::optional<qint64> ordemDaDiferenca(const BaixaRegistrada& b)
{
    if (b.ordemDiferenca > 0)
        return b.ordemDiferenca;
    if (b.difGerada.isEmpty())
        return std::nullopt;
    const QVariant ordem = Consulta_Valor_SQL(
        QStringLiteral("SELECT ORDEM FROM DUP_REC WHERE NUMERO_DUPLIC = ? AND ORDEM <> ?"), { b.difGerada, b.ordem });
    return ordem.isNull() ? std::nullopt : std::optional(ordem.toLongLong());
}

bool recusaCancelaBaixaDuplicata(const QString& texto)
{
    ExibeMsg(texto, kTituloRecusa, MsgErro);
    return false;
}

// What would stop the cancellation, told; checked again by the writes themselves.
bool conferePendencias(const BaixaRegistrada& b, const std::optional<qint64>& diferenca)
{
    if (b.movimento > 0) {
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT SITUACAO, NUMERO_DOC FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { b.movimento });
        if (q.next() && textoDoCampo(q, 0).trimmed() == QLatin1String("OK"))
            return recusaCancelaBaixaDuplicata(QStringLiteral("Documento vinculado com movimento bancário compensado. |Número documento: ")
                + textoDoCampo(q, 1).trimmed()
                + QStringLiteral("|É necessário cancelar a baixa do movimento bancário.||Impossível cancelar baixa."));
    }
    if (b.cheque > 0) {
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT SITUACAO, NUMERO_CHEQ, CONTA, AGENCIA FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"),
            { b.cheque });
        if (q.next() && textoDoCampo(q, 0).trimmed() == QLatin1String("B"))
            return recusaCancelaBaixaDuplicata(QStringLiteral("Documento vinculado com cheque pré-datado baixado. |Nr. Cheque: ")
                + textoDoCampo(q, 1).trimmed() + QStringLiteral("|Conta.....: ") + textoDoCampo(q, 2).trimmed()
                + QStringLiteral("|Agência...: ") + textoDoCampo(q, 3).trimmed()
                + QStringLiteral("|É necessário cancelar a baixa do cheque pré-datado.||Impossível cancelar baixa."));
    }
    if (diferenca) {
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT NUMERO_DUPLIC, SITUACAO FROM DUP_REC WHERE ORDEM = ?"), { *diferenca });
        if (q.next() && textoDoCampo(q, 1).trimmed() == QLatin1String("Q"))
            return recusaCancelaBaixaDuplicata(QStringLiteral("Documento de diferença gerado nesta baixa já foi quitado. |Número documento: ")
                + textoDoCampo(q, 0).trimmed()
                + QStringLiteral("|É necessário cancelar a baixa do documento de diferença.||Impossível cancelar "
                                 "baixa."));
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
    QString conta;
    PosicaoLedger posicao;
};

std::optional<MovimentoBancario> lerMovimento(qint64 chave)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NUMERO_CONTA, DATA_LCTO FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { chave });
    if (!q.next())
        return std::nullopt;
    return MovimentoBancario { textoDoCampo(q, 0).trimmed(), { q.value(1).toDate(), chave } };
}

// The register day the settlement was booked into, whose money the cancellation takes back out.
LancamentoNoCaixa caixaDaBaixa(qint64 ordem, const QDate& pagamentoDaTela)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT DATA_PAGAMENTO, TURNO_CAIXA, DEPARTAMENTO_CAIXA, "
                                                "OPERADOR_CAIXA FROM DUP_REC WHERE ORDEM = ?"),
        { ordem });
    if (!q.next())
        return LancamentoNoCaixa(Dia_Caixa_Da_Baixa(pagamentoDaTela, {}, {}, {}));
    return LancamentoNoCaixa(Dia_Caixa_Da_Baixa(
        q.isNull(0) ? pagamentoDaTela : q.value(0).toDate(), q.value(1), q.value(2), q.value(3)));
}

void cancelar(const BaixaRegistrada& b, const QString& numero, const std::optional<qint64>& diferenca,
    const std::optional<MovimentoBancario>& movimento, const std::optional<LancamentoNoCaixa>& caixa)
{
    Com_Contas_Travadas(movimento ? QStringList { movimento->conta } : QStringList {}, [&](TDescTransacao& t) {
        if (caixa)
            caixa->tomar(t);
        if (movimento) {
            // The balances after the movement are recomputed as the ledger will be without it.
            Recalcula_Saldos_Conta(movimento->conta, t, movimento->posicao, MudancaLedger { b.movimento, {} });
            exigeUma(Altera_Se_Na_Situacao(QStringLiteral("DELETE FROM MOV_BANC WHERE CHAVE_MOV_BANC = ? AND "
                                                          "COALESCE(SITUACAO, '') <> 'OK'"),
                         { b.movimento }, t),
                QStringLiteral("O movimento bancário da baixa"));
        }
        // A cheque shared with receivables settled together stays while another one still holds it.
        if (b.cheque > 0 && !existeCancelaBaixaDuplicata(QStringLiteral("SELECT FIRST 1 1 FROM DUP_REC WHERE NUMERO_LCTO_CHEQ_PRE = ? AND "
                                                   "ORDEM <> ? AND SITUACAO = 'Q'"),
                                { QString::number(b.cheque), b.ordem }, t)) {
            Altera_Se_Na_Situacao(
                QStringLiteral("DELETE FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ? AND COALESCE(SITUACAO, '') <> 'B'"),
                { b.cheque }, t);
            if (existeCancelaBaixaDuplicata(QStringLiteral("SELECT 1 FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"), { b.cheque }, t))
                throw Erro(QStringLiteral("O cheque pré-datado da baixa foi baixado em outra estação."));
        }
        if (diferenca)
            Altera_Se_Na_Situacao(
                QStringLiteral("DELETE FROM DUP_REC WHERE ORDEM = ? AND COALESCE(SITUACAO, 'A') = 'A'"), { *diferenca },
                t);
        exigeUma(Altera_Se_Na_Situacao(
                     QStringLiteral("UPDATE DUP_REC SET SITUACAO = 'A', DATA_PAGAMENTO = NULL, VALOR_RECEBIDO = 0, "
                                    "ACRESCIMOS = 0, DESCONTOS = 0, NUMERO_LCTO_BANC = NULL, NUMERO_LCTO_CHEQ_PRE = "
                                    "NULL, DIF_GERADA = NULL, ORDEM_DIF_GERADA = NULL, TURNO_CAIXA = NULL, "
                                    "DEPARTAMENTO_CAIXA = NULL, OPERADOR_CAIXA = NULL, FORMA_PG = (SELECT "
                                    "MIN(CODIGO) FROM FORMA_PG_DUPREC) WHERE ORDEM = ? AND SITUACAO = 'Q'"),
                     { b.ordem }, t),
            QStringLiteral("O documento ") + numero);
        if (diferenca && existeCancelaBaixaDuplicata(QStringLiteral("SELECT 1 FROM DUP_REC WHERE ORDEM = ?"), { *diferenca }, t))
            throw Erro(QStringLiteral("O documento de diferença desta baixa foi quitado em outra estação."));
        if (b.chaveVenda != 0)
            Altera_Se_Na_Situacao(QStringLiteral("UPDATE VEN_BASIC SET DATA_QUITACAO = NULL, STATUS = 'A' WHERE "
                                                 "CHAVE_TABELA = ? AND STATUS = 'Q'"),
                { b.chaveVenda }, t);
        Auditoria_Sistema(
            QStringLiteral("A"), (QStringLiteral("CANCELOU A BAIXA DA DUPLICATA NRO. ") + numero).left(200), t);
    });
}

} // namespace

bool BaixarDocumento(const QString& situacao, const QString& dataPagamento, const QString& numero)
{
    if (!Verifica_Acesso(QStringLiteral("DPR_CAN_BX"), true))
        return false;
    const std::optional<BaixaRegistrada> baixa = lerBaixa(numero);
    const bool quitada = situacao.startsWith(QLatin1Char('Q'));
    std::optional<LancamentoNoCaixa> caixa;
    if (quitada && RegrasCaixa::ler().dataCaixa == QLatin1String("S")) {
        if (dataPagamento.trimmed().remove(QLatin1Char('/')).isEmpty()) {
            ExibeMsg(QStringLiteral("Você deve consultar um documento antes de cancelar a baixa. |A data do pagamento "
                                    "não pode ser em branco."),
                QStringLiteral("BAIXAR CONTA(S) A RECEBER"), MsgErro);
            return false;
        }
        if (!Verifica_Caixa_Aberto(dataPagamento, {}, true, {}))
            return false;
        if (baixa)
            caixa = caixaDaBaixa(baixa->ordem, lerData(dataPagamento).value_or(QDate()));
    }
    if (situacao.startsWith(QLatin1Char('A'))) {
        ExibeMsg(QStringLiteral("A duplicata ainda não foi baixada. Impossível cancelar baixa."), kTituloRecusa,
            MsgErro);
        return true;
    }
    if (!baixa)
        return recusaCancelaBaixaDuplicata(QStringLiteral("Documento não encontrado."));
    const std::optional<qint64> diferenca = ordemDaDiferenca(*baixa);
    if (!conferePendencias(*baixa, diferenca))
        return false;
    if (ExibeMsg(QStringLiteral("Confirma o cancelamento da baixa?"), QStringLiteral("CANCELAR BAIXAR"), MsgPergunta)
        != RespSim)
        return false;
    try {
        cancelar(
            *baixa, numero, diferenca, baixa->movimento > 0 ? lerMovimento(baixa->movimento) : std::nullopt, caixa);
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
