/*
 * Handles what surrounds the settlement of receivables (DUP_REC) and payables (DUP_PAG). Deleting
 * receivables first looks for settlements that must be cancelled beforehand and throws before any
 * row is touched. Invoicing marks a sale's receivables and queues its messages until the
 * transaction is over. The rest builds SQL conditions for other queries to embed, and checks a
 * payable before handing it to the payment-forms window, which has to be registered first.
 */
#include "shared/financeiro/Duplicatas.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QSqlQuery>
#include <optional>
#include <utility>

namespace pellurix {

namespace {

// Holds the one registered window function, empty until registrarJanelaFormasPagamentoDupPag sets
// it. Being a local static, it is built on first use, so registration works even during program
// start-up.
std::function<void(qint64)>& janelaFormas()
{
    static std::function<void(qint64)> j;
    return j;
}

const QString kTituloFaturamento = QStringLiteral("FATURAMENTO DOCUMENTO A RECEBER");

// The first settled receivable `onde` selects that names a post-dated cheque still in the register: its number and the
// cheque's. Few rows (one document's), each cheque found by its key.
std::optional<std::pair<QString, QString>> baixadaComChequeGuardado(const Condicao& onde)
{
    // The text of `onde` is pasted into the inner SELECT, so it must bring its own "where" and
    // name columns without the alias D. Its values are the only bound ones, which keeps the
    // placeholders in step.
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT D.NUMERO_DUPLIC, D.NUMERO_LCTO_CHEQ_PRE FROM DUP_REC D WHERE "
                                        "D.SITUACAO = 'Q' AND COALESCE(TRIM(D.NUMERO_LCTO_CHEQ_PRE), '') NOT IN "
                                        "('', '0') AND D.ORDEM IN (SELECT ORDEM FROM DUP_REC ")
                + onde.sql + QStringLiteral(") ORDER BY D.ORDEM"),
            onde.valores);
    while (q.next()) {
        // The cheque key is kept as text; a value that is not a number cannot match a cheque, so
        // the row is passed over and the search goes on.
        bool numero = false;
        const qint64 chave = textoDoCampo(q, 1).trimmed().toLongLong(&numero);
        if (!numero)
            continue;
        QSqlQuery cheque
            = Executa_Select(QStringLiteral("SELECT NUMERO_CHEQ FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"), { chave });
        if (cheque.next())
            return std::pair(textoDoCampo(q, 0).trimmed(), textoDoCampo(cheque, 0).trimmed());
    }
    return std::nullopt;
}

} // namespace

// One value for the whole program, returned by reference so that callers can assign it. It stays
// set until someone writes 0 again.
qint64& iChavePedidoVinculadoNF()
{
    static qint64 chave = 0;
    return chave;
}

void Exclui_Duplicatas_Receber(const QString& tabela, const Condicao& onde, TDescTransacao& transacao)
{
    {
        // The inner block ends this guard before the delete, which receives the transaction as an
        // argument. The checks have to run on the same transaction so that they see the caller's
        // own uncommitted changes.
        const TransacaoEmUso emUso(transacao);
        // The LEFT JOIN keeps a receivable whose bank movement row is gone: the deletion is still
        // refused, only with an empty bank document in the message.
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT FIRST 1 D.NUMERO_DUPLIC, M.NUMERO_DOC FROM DUP_REC D "
                                                    "LEFT JOIN MOV_BANC M ON M.CHAVE_MOV_BANC = D.NUMERO_LCTO_BANC "
                                                    "WHERE D.SITUACAO = 'Q' AND D.NUMERO_LCTO_BANC > 0 AND D.ORDEM "
                                                    "IN (SELECT ORDEM FROM DUP_REC ")
                + onde.sql + QStringLiteral(") ORDER BY D.ORDEM"),
            onde.valores);
        if (q.next())
            throw DuplicataBaixadaNaoSai(QStringLiteral("A conta a receber Nr %1 foi baixada com crédito "
                                                        "bancário (documento bancário %2), que está no extrato "
                                                        "do banco.|Cancele a baixa dela antes (\"Cancel Baixa\" "
                                                        "em Contas a Receber).")
                                             .arg(textoDoCampo(q, 0).trimmed(), textoDoCampo(q, 1).trimmed()));
        if (const auto comCheque = baixadaComChequeGuardado(onde))
            throw DuplicataBaixadaNaoSai(QStringLiteral("A conta a receber Nr %1 foi baixada com o cheque pré-datado "
                                                        "%2, que está no cadastro de cheques.|Cancele a baixa dela "
                                                        "antes (\"Cancel Baixa\" em Contas a Receber).")
                                             .arg(comCheque->first, comCheque->second));
        // Only when dataCaixa is "N" does a settlement of any kind block the deletion. Otherwise a
        // settled row with neither a bank credit nor a stored cheque passes and is deleted. This
        // check comes last so that the two more specific messages win.
        if (RegrasCaixa::ler().dataCaixa == QLatin1String("N")) {
            QSqlQuery baixada = Executa_Select(QStringLiteral("SELECT FIRST 1 NUMERO_DUPLIC, VALOR_RECEBIDO, "
                                                              "DATA_PAGAMENTO FROM DUP_REC WHERE SITUACAO = 'Q' AND "
                                                              "ORDEM IN (SELECT ORDEM FROM DUP_REC ")
                    + onde.sql + QStringLiteral(") ORDER BY ORDEM"),
                onde.valores);
            if (baixada.next())
                throw DuplicataBaixadaNaoSai(
                    QStringLiteral("A conta a receber Nr %1 já foi baixada (R$ %2 recebidos em %3).|Cancele a baixa "
                                   "dela antes (\"Cancel Baixa\" em Contas a Receber).")
                        .arg(textoDoCampo(baixada, 0).trimmed(),
                            formatarComMascara(decimalDoCampo(baixada, 1), QStringLiteral(",##0.00")),
                            baixada.value(2).toDate().toString(QStringLiteral("dd/MM/yyyy"))));
        }
    }
    ExcluiRegistro(tabela, onde, transacao);
}

bool Fatura_Duplicatas_Venda(TDescTransacao& transacao, qint64 chave, const QString& numeroNF)
{
    // The linked order's key acts only as a switch; the rows updated are chosen by `chave`.
    if (iChavePedidoVinculadoNF() == 0)
        return true;
    const Condicao onde(QStringLiteral("where CHAVE_TABELA_VENDA = ?"), { chave });
    // A failure becomes a queued message and false, not an exception. Nothing is rolled back here,
    // and the first update may already have run, so the caller must act on the result.
    try {
        AlteraRegistro(QStringLiteral("DUP_REC"), QStringLiteral("FATURADO"), QStringLiteral("S"), onde, transacao);
        AlteraRegistro(QStringLiteral("DUP_REC"), QStringLiteral("NR_NF_OU_PEDIDO"), numeroNF, onde, transacao);
        // The key is padded to at least six digits: 123 appears as 000123, and a longer key is
        // kept whole.
        Auditoria_Sistema(QStringLiteral("A"),
            QStringLiteral("FATUROU DUPLICATA A RECEBER / CHAVE VENDA ")
                + QString::number(chave).rightJustified(6, QLatin1Char('0')) + QStringLiteral(" - NF : ") + numeroNF,
            transacao);
    } catch (const std::exception& erro) {
        Avisa_Apos_Transacao(
            QStringLiteral("Erro. ") + textoDoErro(erro) + QStringLiteral("|Nao foi possível faturar a NF:") + numeroNF,
            kTituloFaturamento, MsgErro);
        return false;
    }
    // Reads back through the caller's transaction, where the update is visible before the commit.
    // A sale without receivables yields an empty value, so no success message is queued, yet the
    // result is still true.
    const TransacaoEmUso emUso(transacao);
    if (Consulta_Valor_SQL(
            QStringLiteral("SELECT FIRST 1 FATURADO FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ?"), { chave })
            .toString()
            .trimmed()
        == QLatin1String("S"))
        Avisa_Apos_Transacao(QStringLiteral("Documento \"") + numeroNF + QStringLiteral("\" faturado com sucesso!"),
            kTituloFaturamento, MsgInformacao);
    return true;
}

// The link by number counts only when ORDEM_DIF_GERADA is null, so a settlement linked by ORDEM
// cannot also claim another document that repeats the number. The ORDEM inequality stops a row
// from being its own balance. The outer parentheses let callers put the condition beside OR or
// after NOT. Both aliases are pasted in unchecked.
QString Sql_Baixa_Com_Saldo(const QString& baixada, const QString& saldo)
{
    return QStringLiteral("(%1.SITUACAO = 'Q' AND %1.ORDEM <> %2.ORDEM AND (%1.ORDEM_DIF_GERADA = %2.ORDEM OR "
                          "(%1.ORDEM_DIF_GERADA IS NULL AND %1.DIF_GERADA = CAST(TRIM(%2.NUMERO_DUPLIC) AS "
                          "VARCHAR(30)))))")
        .arg(baixada, saldo);
}

// One row with a non-zero value is enough; a NULL value counts as 0.
bool Possui_Pagamento_DupPag(qint64 chaveDupPag)
{
    return Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM DUP_PAG_TIPO_PGTO WHERE CHAVE_DUP_PAG = ? AND "
                                         "COALESCE(VALOR_PAGO, 0) <> 0"),
        { chaveDupPag })
        .next();
}

// The comparison is exact: "X" gives "06 - PIX", while "x" or "X " falls through to "00 - Outros",
// so callers must trim first. The texts are decoded as UTF-8 because of the accent in "Débito".
QString Descricao_Tipo_Pagamento(const QString& tipo)
{
    static const QList<std::pair<const char*, const char*>> tipos { { "D", "01 - Carteira Dinheiro" },
        { "E", "02 - Cheque Emitido" }, { "V", "03 - Cheque de Cliente a Vista" },
        { "P", "04 - Cheque de Cliente pre-datado" }, { "A", "05 - Débito Automático" }, { "X", "06 - PIX" } };
    for (const auto& [codigo, texto] : tipos) {
        if (tipo == QLatin1String(codigo))
            return QString::fromUtf8(texto);
    }
    return QStringLiteral("00 - Outros");
}

// A later registration replaces the earlier one.
void registrarJanelaFormasPagamentoDupPag(std::function<void(qint64)> janela)
{
    janelaFormas() = std::move(janela);
}

// Each check that fails warns the user and returns false, from the payable's state to its forms to
// the window itself. A key with no payable reads as an empty situation and gets the same warning
// as an open one.
bool Exibe_Formas_Pagamento_DupPag(qint64 chaveDupPag)
{
    const QString titulo = QStringLiteral("FORMAS DE PAGAMENTO DOC. A PAGAR");
    const QString situacao
        = Consulta_Valor_SQL(QStringLiteral("SELECT SITUACAO FROM DUP_PAG WHERE CHAVE_DUP_PAG = ?"), { chaveDupPag })
              .toString()
              .trimmed();
    if (situacao != QLatin1String("Q")) {
        ExibeMsg(QStringLiteral("Está duplicata nao está quitadada.|Nao existe nenhuma forma de pagamento"), titulo,
            MsgAviso);
        return false;
    }
    // Any form row will do here, even one with a paid value of 0, unlike in
    // Possui_Pagamento_DupPag.
    if (!Executa_Select(
            QStringLiteral("SELECT FIRST 1 1 FROM DUP_PAG_TIPO_PGTO WHERE CHAVE_DUP_PAG = ?"), { chaveDupPag })
             .next()) {
        ExibeMsg(QStringLiteral("Nao foi encontrado nenhuma forma de pagamento"), titulo, MsgAviso);
        return false;
    }
    // Calling an empty std::function would throw, so an unregistered window is answered with a
    // message.
    if (!janelaFormas()) {
        ExibeMsg(QStringLiteral("A consulta das formas de pagamento não está disponível nesta instalação."), titulo,
            MsgAviso);
        return false;
    }
    janelaFormas()(chaveDupPag);
    return true;
}

QString Sql_Duplicata_Pagar_Aberta(const QString& alias)
{
    // An alias cannot be a bound value and goes into the SQL as text, hence the name check before
    // it is used.
    exigirNomeSql(alias);
    return QStringLiteral("coalesce(%1.SITUACAO, '') in ('A', '')").arg(alias);
}

// The alias must differ from BAIXA_PARCIAL. With the same name the inner table would hide the
// outer one, each row would be compared with itself, and the condition would never hold.
QString Sql_Saldo_De_Baixa(const QString& alias)
{
    exigirNomeSql(alias);
    return QStringLiteral("EXISTS (SELECT 1 FROM DUP_REC BAIXA_PARCIAL WHERE %1)")
        .arg(Sql_Baixa_Com_Saldo(QStringLiteral("BAIXA_PARCIAL"), alias));
}

} // namespace pellurix
