/*
 * Keeps the payables of DUP_PAG: reads them, saves new or edited ones, deletes them, cancels their
 * settlement and locks one for a settlement about to be made. The operations the user starts run
 * their checks and questions first, and only then open a transaction. What was checked may change
 * meanwhile, so the writes repeat the status condition in their WHERE and throw when no row
 * answers, which undoes the whole unit. Changes to a payable and their audit lines share one
 * transaction, so neither is kept without the other.
 */
#include "finance/receivables_payables/DupPagar.h"

#include "finance/receivables_payables/FormasPagamentoPagar.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/datas/Datas.h"
#include "shared/documentos/Duplicidade.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

const QString kTabela = QStringLiteral("DUP_PAG");

// Tells the user and builds the refusal in one step, so that a check can return it directly: no
// key, and the name of the field at fault.
ResultadoDupPagar recusaDupPagar(const QString& texto, const QString& titulo, const QString& campo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return { std::nullopt, campo };
}

// Table and column go into the SQL as text, so they must be constants of the code; only the typed
// code is bound as a value.
bool existe(const QString& tabela, const QString& coluna, const QString& codigo)
{
    bool ok = false;
    const qint64 numero = codigo.trimmed().toLongLong(&ok);
    // Bank codes are compared as text, so "001" keeps its zeros. Codes of the other tables are
    // bound as numbers, and one that is not a number is answered with false before reaching the
    // database.
    const QVariant valor = tabela == QLatin1String("BANCOS") ? QVariant(codigo.trimmed()) : QVariant(numero);
    if (tabela != QLatin1String("BANCOS") && !ok)
        return false;
    return Executa_Select(
        QStringLiteral("SELECT FIRST 1 1 FROM ") + tabela + QStringLiteral(" WHERE ") + coluna + QStringLiteral(" = ?"),
        { valor })
        .next();
}

// A code that must be filled and exist: its message pair and title.
std::optional<ResultadoDupPagar> confereCodigo(const QString& codigo, const QString& tabela, const QString& coluna,
    const QString& nome, const QString& titulo, const QString& campo)
{
    // Blank is tested before the lookup so that each case has its own message. An empty result
    // means the code passed.
    if (codigo.trimmed().isEmpty())
        return recusaDupPagar(
            QStringLiteral("O código ") + nome + QStringLiteral(" deve ser preenchido."), titulo, campo);
    if (!existe(tabela, coluna, codigo))
        return recusaDupPagar(
            QStringLiteral("O código ") + nome + QStringLiteral(" não foi encontrado."), titulo, campo);
    return std::nullopt;
}

QString situacaoAtual(qint64 chave)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT SITUACAO FROM DUP_PAG WHERE CHAVE_DUP_PAG = ?"), { chave })
        .toString()
        .trimmed();
}

// Either sign is enough: the status "Q", or a payment recorded for a payable whose status does not
// say so.
bool baixada(qint64 chave)
{
    return situacaoAtual(chave) == QLatin1String("Q") || Possui_Pagamento_DupPag(chave);
}

void falhou(const std::exception& erro, const QString& titulo)
{
    ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), titulo, MsgErro);
}

// The register day a payment was booked into (the one it kept, of the payable's branch), whose money its
// cancellation gives back.
DiaDeCaixa diaDoPagamento(qint64 chave, const QDate& pagamento)
{
    // Must be read before the cancellation updates the row, because that update sets the shift,
    // department and operator to NULL.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT TURNO_CAIXA, DEPARTAMENTO_CAIXA, OPERADOR_CAIXA, FILIAL FROM "
                                                "DUP_PAG WHERE CHAVE_DUP_PAG = ?"),
        { chave });
    const bool achou = q.next();
    return Dia_Caixa_Da_Baixa(pagamento, achou ? q.value(0) : QVariant(), achou ? q.value(1) : QVariant(),
        achou ? q.value(2) : QVariant(), achou ? q.value(3).toInt() : 0);
}
} // namespace

// Columns are read by position, 0 to 20, in the order of the SELECT; a new column belongs at its
// end or the indexes have to follow. No row gives an empty optional.
std::optional<DuplicataPagar> Le_Duplicata_Pagar(qint64 chave)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CHAVE_DUP_PAG, NUMERO_DOC, TIPO_DOC, CODIGO_FORNECEDOR, FILIAL, NR_NF_OU_PEDIDO, "
                       "NUMERO_COMPRA, HISTORICO, HISTORICO_DETALHADO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
                       "CONTA_PLANO, CCUSTO, NUMERO_BANCO, DESPESA, SITUACAO, DATA_PAGAMENTO, ACRESCIMOS, "
                       "DESCONTOS, VALOR_PAGO FROM DUP_PAG WHERE CHAVE_DUP_PAG = ?"),
        { chave });
    if (!q.next())
        return std::nullopt;
    DuplicataPagar d;
    d.chave = q.value(0).toLongLong();
    d.numero = textoDoCampo(q, 1);
    d.tipoDoc = textoDoCampo(q, 2);
    d.fornecedor = q.value(3).toInt();
    d.filial = q.value(4).toInt();
    d.nrNfPedido = textoDoCampo(q, 5);
    d.numeroCompra = q.value(6).toLongLong();
    d.historico = textoDoCampo(q, 7);
    d.historicoDetalhado = textoDoCampo(q, 8);
    d.emissao = q.value(9).toDate();
    d.vencimento = q.value(10).toDate();
    d.valor = decimalDoCampo(q, 11);
    d.contaPlano = q.value(12).toInt();
    d.ccusto = q.value(13).toInt();
    d.banco = textoDoCampo(q, 14);
    d.despesa = textoDoCampo(q, 15);
    d.situacao = textoDoCampo(q, 16).trimmed();
    d.pagamento = q.value(17).toDate();
    d.acrescimos = decimalDoCampo(q, 18);
    d.descontos = decimalDoCampo(q, 19);
    // Left without a value when the column is NULL, so a payable with no payment can be told from
    // one paid with zero.
    if (!q.value(20).isNull())
        d.valorPago = decimalDoCampo(q, 20);
    return d;
}

// When several payables carry the number, the one with the lowest key is taken. Callers treat a
// result that is not above 0 as no payable.
qint64 Chave_Duplicata_Pagar_Do_Numero(const QString& numero)
{
    return Consulta_Valor_SQL(
        QStringLiteral("SELECT FIRST 1 CHAVE_DUP_PAG FROM DUP_PAG WHERE NUMERO_DOC = ? ORDER BY CHAVE_DUP_PAG"),
        { numero.trimmed() })
        .toLongLong();
}

// A key above 0 edits that payable, otherwise a new one is inserted. The fields are checked one at
// a time and the first refusal returns with the field to go to. Success returns the key with no
// field; a failure while writing returns neither, so a caller has to test the key, not the field,
// to know that it was saved.
ResultadoDupPagar Grava_Duplicata_Pagar(const DupPagarDigitada& d)
{
    const bool edicao = d.chave > 0;
    const QString modo = edicao ? QStringLiteral("EDICAO") : QStringLiteral("INSERCAO");
    const QString numero = d.numero.trimmed();
    const QString tituloNumero = QStringLiteral("ERRO NR. DOCUMENTO");
    if (numero.isEmpty())
        return recusaDupPagar(
            QStringLiteral("O Número do documento deve ser preenchido."), tituloNumero, QStringLiteral("NUMERO"));
    // The payable's own key goes along with the mode, so that an edit keeping its number can be
    // told from one that takes another payable's.
    if (Existe_Documento_Pagar(modo, numero, QString::number(d.chave)))
        return recusaDupPagar(QStringLiteral("(") + numero
                + QStringLiteral(")||O Número da duplicata foi duplicado, |já existe uma duplicata com este número."),
            tituloNumero, QStringLiteral("NUMERO"));
    // Blank or unreadable text gives no value, and zero or a negative is turned down just below;
    // the four cases share one message.
    const std::optional<Decimal> lido
        = d.valor.trimmed().isEmpty() ? std::nullopt : lerNumero(Limpa_Valor_Monetario(d.valor));
    if (!lido || *lido <= Decimal())
        return recusaDupPagar(QStringLiteral("O valor da duplicata deve ser preenchido."),
            QStringLiteral("ERRO VALOR DUP."), QStringLiteral("VALOR"));
    // Money is stored to the cent, and the cent is what the screen and the audit line show.
    const Decimal valor = lido->arredondado(2, Arredondamento::MeioParaCima);
    const std::optional<QDate> emissao = lerData(d.emissao);
    if (!emissao)
        return recusaDupPagar(QStringLiteral("A data emissão deve ser preenchida"), QStringLiteral("ERRO DATA EMISSÃO"),
            QStringLiteral("EMISSAO"));
    const std::optional<QDate> vencimento = lerData(d.vencimento);
    if (!vencimento)
        return recusaDupPagar(QStringLiteral("A data vencimento deve ser preenchida"),
            QStringLiteral("ERRO DATA VENCIMENTO"), QStringLiteral("VENCIMENTO"));
    // The owner is found by the typed number, not by the key being edited. The register is asked
    // about the due date only when such a payable exists and has payments, because && stops at the
    // first false.
    const qint64 donoDoNumero = Chave_Duplicata_Pagar_Do_Numero(numero);
    if (donoDoNumero > 0 && Possui_Pagamento_DupPag(donoDoNumero) && Verifica_Caixa_Fechado(d.vencimento))
        return { std::nullopt, QStringLiteral("VENCIMENTO") };
    // The codes are checked in turn, supplier, cost centre, branch and bank, so with several wrong
    // the user is told of the first.
    if (auto r = confereCodigo(d.fornecedor, QStringLiteral("FORNECE"), QStringLiteral("CODIGO"),
            QStringLiteral("do fornecedor"), QStringLiteral("ERRO CÓD. FORNECEDOR"), QStringLiteral("FORNECEDOR")))
        return *r;
    if (auto r = confereCodigo(d.ccusto, QStringLiteral("CCUSTOS"), QStringLiteral("CODIGO"),
            QStringLiteral("do centro de custos"), QStringLiteral("ERRO CÓD. CENTRO DE CUSTOS"),
            QStringLiteral("CCUSTO")))
        return *r;
    if (auto r = confereCodigo(d.filial, QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"),
            QStringLiteral("da filial"), QStringLiteral("ERRO CÓD. FILIAL"), QStringLiteral("FILIAL")))
        return *r;
    if (auto r = confereCodigo(d.banco, QStringLiteral("BANCOS"), QStringLiteral("CODIGO"), QStringLiteral("do banco"),
            QStringLiteral("ERRO CÓD. BANCO"), QStringLiteral("BANCO")))
        return *r;

    // Only the first letter is kept, in capitals; a blank type is stored as an empty text.
    const QString tipoDoc = d.tipoDoc.trimmed().left(1).toUpper();
    // Columns and values are two parallel lists of 13, matched by position in both the edit and
    // the insertion. A field added to one needs its value at the same place in the other.
    const QStringList colunas { QStringLiteral("NUMERO_DOC"), QStringLiteral("VALOR"),
        QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("DATA_VENCIMENTO"),
        QStringLiteral("NR_NF_OU_PEDIDO"), QStringLiteral("HISTORICO"), QStringLiteral("DESPESA"),
        QStringLiteral("CCUSTO"), QStringLiteral("TIPO_DOC"), QStringLiteral("NUMERO_BANCO"),
        QStringLiteral("HISTORICO_DETALHADO"), QStringLiteral("FILIAL") };
    // The invoice or order number, the history and the detailed history are cut to 7, 25 and 92
    // characters, so a longer text is shortened without a message.
    const QVariantList valores { numero, QVariant::fromValue(valor), d.fornecedor.trimmed().toInt(), *emissao,
        *vencimento, d.nrNfPedido.trimmed().left(7), d.historico.trimmed().left(25),
        d.despesa ? QStringLiteral("S") : QStringLiteral("N"), d.ccusto.trimmed().toInt(), tipoDoc, d.banco.trimmed(),
        d.historicoDetalhado.trimmed().left(92), d.filial.trimmed().toInt() };
    const QString valorAuditoria = numero + QStringLiteral(" - ") + d.valor.trimmed();
    qint64 chave = d.chave;
    try {
        // The row and its audit line are written in this unit, and the commit comes last: an
        // exception on the way skips it and nothing is kept.
        UnidadeDeTrabalho unidade;
        if (edicao) {
            // The row taken while it is open: a settlement on another workstation meanwhile refuses the edit.
            if (Altera_Se_Na_Situacao(QStringLiteral("UPDATE DUP_PAG SET SITUACAO = SITUACAO WHERE CHAVE_DUP_PAG = ? "
                                                     "AND COALESCE(SITUACAO, 'A') <> 'Q'"),
                    { chave }, unidade)
                != 1)
                throw DuplicataPagarMudou(QStringLiteral("Duplicata baixada não pode ser alterada."));
            const Condicao onde(QStringLiteral("where CHAVE_DUP_PAG = ?"), { chave });
            // One update per column, on the row already taken above in the same unit. Account
            // plan, status, additions and discounts are not in the list, so an edit leaves them as
            // they are.
            for (int i = 0; i < colunas.size(); ++i)
                AlteraRegistro(kTabela, colunas[i], valores[i], onde, unidade);
            Auditoria_Sistema(
                QStringLiteral("A"), QStringLiteral("ALTEROU DUPLICATA A PAGAR / ") + valorAuditoria, unidade);
        } else {
            // A Firebird generator stands outside transactions: if the insertion fails, the key
            // drawn is not given back and leaves a gap, which does no harm.
            chave = Proxima_Chave_Generator(
                QStringLiteral("GEN_DUP_PAG_CHAVE"), kTabela, QStringLiteral("CHAVE_DUP_PAG"));
            // Beyond the typed fields, a new payable starts open ("A"), with the account plan of
            // open payables and with additions and discounts at zero.
            InsereRegisto(kTabela,
                QStringList { QStringLiteral("CHAVE_DUP_PAG") } + colunas
                    + QStringList { QStringLiteral("CONTA_PLANO"), QStringLiteral("IMPRESSO_AP"),
                        QStringLiteral("SITUACAO"), QStringLiteral("ACRESCIMOS"), QStringLiteral("DESCONTOS") },
                QVariantList { chave } + valores
                    + QVariantList { kContaPlanoDuplicataAberta, QStringLiteral("S"), QStringLiteral("A"),
                        QVariant::fromValue(Decimal()), QVariant::fromValue(Decimal()) },
                unidade);
            Auditoria_Sistema(
                QStringLiteral("I"), QStringLiteral("INCLUIU DUPLICATA A PAGAR / ") + valorAuditoria, unidade);
        }
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        // Caught before std::exception so that this kind of abort ends without a message box; the
        // caller sees the same empty result as for an error.
        return {};
    } catch (const std::exception& erro) {
        // The unit was declared inside the try, so it has already been destroyed when this box
        // opens and waits for the user.
        falhou(erro, QStringLiteral("ERRO GRAVAR CONTA A PAGAR"));
        return {};
    }
    return { chave, {} };
}

// With the generator at 41 the proposal is 42; if 42 and 43 are already document numbers, it is
// 44. Nothing is reserved: two workstations may be offered the same number, and saving checks it
// again.
QString Propoe_Numero_Duplicata_Pagar(qint64 chaveNaTela)
{
    // The key the next payable will draw, read without drawing it (the table is not scanned).
    qint64 n
        = Consulta_Valor_SQL(QStringLiteral("SELECT GEN_ID(GEN_DUP_PAG_CHAVE, 0) FROM RDB$DATABASE")).toLongLong() + 1;
    while (Existe_Documento_Pagar(QStringLiteral("EDICAO"), QString::number(n), QString::number(chaveNaTela)))
        ++n;
    return QString::number(n);
}

// The settled status is tested before the right, so nobody is asked to authorise an edit that
// would be refused anyway. Key 0 means nothing is saved yet and gives false without a message.
bool Pode_Alterar_Duplicata_Pagar(qint64 chave)
{
    if (chave <= 0)
        return false;
    if (baixada(chave)) {
        ExibeMsg(
            QStringLiteral("Duplicata baixada não pode ser alterada."), QStringLiteral("ERRO DUP. BAIXADA"), MsgErro);
        return false;
    }
    return Verifica_Acesso(QStringLiteral("DPP_EDIT"), true);
}

// Checks in turn that the payable exists, the user's right, the settled status and the link to a
// purchase, then asks for confirmation. The first three only spare the user a useless question:
// the condition in the DELETE decides in the end.
bool Exclui_Duplicata_Pagar(qint64 chave)
{
    const std::optional<DuplicataPagar> d = chave > 0 ? Le_Duplicata_Pagar(chave) : std::nullopt;
    if (!d || !Verifica_Acesso(QStringLiteral("DPP_EXC"), true))
        return false;
    const QString baixadaTexto = QStringLiteral("Duplicata baixada não pode ser excluida.");
    if (baixada(chave)) {
        ExibeMsg(baixadaTexto, QStringLiteral("ERRO DUP. BAIXADO"), MsgErro);
        return false;
    }
    // A purchase's payable is a line of that purchase's payables grid: it goes with the purchase, on its screen, or the
    // purchase would stand paid by duplicatas that no longer exist.
    if (d->numeroCompra > 0) {
        // The refusal holds only while the purchase is still there. A payable whose purchase row
        // no longer exists can be deleted here, as no other screen would take it along.
        QSqlQuery compra = Executa_Select(
            QStringLiteral("SELECT NUMERO_DOC FROM COM_BASIC WHERE CHAVE_COMPRA = ?"), { d->numeroCompra });
        if (compra.next()) {
            ExibeMsg(QStringLiteral("A duplicata %1 é da compra Nr %2 (NF %3).|Altere ou exclua a compra na tela de "
                                    "compras: suas duplicatas vão com ela.|Nada foi excluído.")
                         .arg(d->numero.trimmed())
                         .arg(d->numeroCompra)
                         .arg(textoDoCampo(compra, 0).trimmed()),
                QStringLiteral("ERRO EXCLUIR CONTA PAGAR"), MsgErro);
            return false;
        }
    }
    const QString valor = formatarComMascara(d->valor, QStringLiteral("#,##0.00"));
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir a duplicata|no valor de R$") + valor + QStringLiteral("?"),
            QStringLiteral("EXCLUIR"), MsgPergunta)
        != RespSim)
        return false;
    try {
        // The accounts moved by the payable are collected first and handed over, then the work
        // runs inside the callback. Payment forms, audit line and deletion belong to the same
        // transaction, so the exception thrown at the end takes back the steps before it.
        Com_Contas_Travadas(Contas_Movimentos_Da_Duplicata(chave), [&](TDescTransacao& t) {
            Desfaz_Formas_Pagar({ chave }, t);
            Auditoria_Sistema(QStringLiteral("E"),
                QStringLiteral("EXCLUIU DUPLICATA A PAGAR / ") + d->numero + QStringLiteral(" - ") + valor, t);
            // COALESCE makes a NULL status count as open; without it the comparison would give
            // NULL and such a row could not be deleted. A count other than 1 means the payable was
            // settled or deleted after the check above.
            if (Altera_Se_Na_Situacao(QStringLiteral("DELETE FROM DUP_PAG WHERE CHAVE_DUP_PAG = ? AND "
                                                     "COALESCE(SITUACAO, 'A') <> 'Q'"),
                    { chave }, t)
                != 1)
                throw DuplicataPagarMudou(baixadaTexto);
        });
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        falhou(erro, QStringLiteral("ERRO EXCLUIR CONTA PAGAR"));
        return false;
    }
    return true;
}

// Works on the whole group of payables paid together, not just on the one asked for. It gathers
// what the group touched, refuses if the register day or the bank stands in the way, asks once,
// and then reopens the group in one transaction.
bool Cancela_Baixa_Duplicata_Pagar(qint64 chave)
{
    const QString titulo = QStringLiteral("ERRO CANCELAR BAIXA");
    const std::optional<DuplicataPagar> d = chave > 0 ? Le_Duplicata_Pagar(chave) : std::nullopt;
    if (!d || !Verifica_Acesso(QStringLiteral("DPP_CAN_BX"), true))
        return false;
    if (d->situacao != QLatin1String("Q")) {
        ExibeMsg(QStringLiteral("A duplicata ainda não foi baixada. Impossível cancelar baixa."), titulo, MsgErro);
        return false;
    }
    // A cheque or a bank movement that paid several payables is undone whole: their settlement is one.
    const QList<qint64> juntas = Duplicatas_Pagas_Juntas(chave);
    // These lists and flags sum up the group: numeros follows the order of juntas and is read by
    // the same index later, while outras leaves out the payable asked for.
    QStringList numeros, outras, contas;
    bool dinheiro = false, compensado = false;
    for (const qint64 junta : juntas) {
        const QString numero
            = Consulta_Valor_SQL(QStringLiteral("SELECT NUMERO_DOC FROM DUP_PAG WHERE CHAVE_DUP_PAG = ?"), { junta })
                  .toString()
                  .trimmed();
        numeros << numero;
        if (junta != chave)
            outras << numero;
        // One payment form of type D or V in any payable of the group is enough to bring the
        // register into the cancellation. Once found, the || skips the query for the remaining
        // payables.
        dinheiro = dinheiro
            || Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM DUP_PAG_TIPO_PGTO WHERE CHAVE_DUP_PAG = ? "
                                             "AND UPPER(TIPO_PAGTO) IN ('D', 'V')"),
                { junta })
                   .next();
        compensado = compensado || Possui_Movimento_Compensado(junta);
        // Two payables of the group may have moved the same account; each is listed once.
        for (const QString& conta : Contas_Movimentos_Da_Duplicata(junta)) {
            if (!contas.contains(conta))
                contas << conta;
        }
    }
    const QString dataPagamento = d->pagamento.toString(QStringLiteral("dd/MM/yyyy"));
    if (dinheiro && !Verifica_Caixa_Aberto(dataPagamento, {}, true, {}))
        return false;
    // The day the payment was booked into gets its money back: it must still be open.
    const DiaDeCaixa dia = diaDoPagamento(chave, d->pagamento);
    // The day is checked only when register money is involved. A group paid without it can be
    // cancelled whatever the state of that day.
    if (dinheiro && !Confere_Dia_Da_Baixa(dia, titulo))
        return false;
    // A movement the bank already compensated is the bank's record: the settlement behind it stays.
    if (compensado) {
        ExibeMsg(QStringLiteral("O movimento bancário desta baixa já foi compensado. Impossível cancelar baixa."),
            titulo, MsgErro);
        return false;
    }
    // With three payables paid by one cheque, the question names the one asked for, lists the
    // other two and speaks of 3 in total, since juntas also counts the first.
    const QString pergunta = outras.isEmpty()
        ? QStringLiteral("Confirma o cancelamento da baixa?")
        : QStringLiteral(
            "A duplicata %1 foi paga junto com outras duplicatas (o mesmo cheque ou movimento bancário), e "
            "a baixa é cancelada para todas elas:|%2||Confirma o cancelamento da baixa das %3 duplicatas?")
              .arg(d->numero.trimmed(), outras.join(QLatin1Char('|')))
              .arg(juntas.size());
    // Asked before the transaction opens, so no row stays locked while the user decides.
    if (ExibeMsg(pergunta, QStringLiteral("CANCELAR BAIXA"), MsgPergunta) != RespSim)
        return false;
    const LancamentoNoCaixa caixa(dia, dinheiro);
    try {
        // The register day is taken first, inside the transaction, because the check above was
        // made before the question and the day may have changed since.
        Com_Contas_Travadas(contas, [&](TDescTransacao& t) {
            caixa.tomar(t);
            for (qsizetype i = 0; i < juntas.size(); ++i) {
                // Puts the payable back to its unpaid state and clears the register day it was
                // booked into. The condition on "Q" makes the update miss a row whose settlement
                // was cancelled meanwhile; the exception then undoes the payables already
                // reopened, so the group never ends up half settled.
                if (Altera_Se_Na_Situacao(QStringLiteral("UPDATE DUP_PAG SET SITUACAO = 'A', DATA_PAGAMENTO = NULL, "
                                                         "VALOR_PAGO = NULL, ACRESCIMOS = 0, DESCONTOS = 0, "
                                                         "TURNO_CAIXA = NULL, DEPARTAMENTO_CAIXA = NULL, "
                                                         "OPERADOR_CAIXA = NULL WHERE CHAVE_DUP_PAG = ? AND SITUACAO "
                                                         "= 'Q'"),
                        { juntas.at(i) }, t)
                    != 1)
                    throw DuplicataPagarMudou(QStringLiteral("A duplicata %1 ainda não foi baixada. Impossível "
                                                             "cancelar baixa.")
                                                  .arg(numeros.at(i)));
            }
            // The payment forms of the whole group are undone in one call, once each payable is
            // known to have been settled until now.
            Desfaz_Formas_Pagar(juntas, t);
            // One audit line for each payable of the group. The as_const keeps the loop from
            // detaching, and so copying, the shared Qt list.
            for (const QString& numero : std::as_const(numeros))
                Auditoria_Sistema(
                    QStringLiteral("A"), QStringLiteral("CANCELOU BAIXA DA DUPLICATA A PAGAR NRO. ") + numero, t);
        });
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        falhou(erro, titulo);
        return false;
    }
    ExibeMsg(QStringLiteral("A baixa da duplicata foi cancelada com sucesso."), QStringLiteral("CANCELAR BAIXA"),
        MsgInformacao);
    return true;
}

// To be called inside the settlement's transaction before anything is written. On return the row
// is locked, still there, not settled and of the same value as in the reading passed in; otherwise
// an exception leaves the caller to cancel its transaction.
void Trava_Duplicata_Pagar_Aberta(TDescTransacao& transacao, const DuplicataPagar& lida)
{
    // Has to live until the end of the function, since Executa_Select below is given no
    // transaction of its own.
    const TransacaoEmUso emUso(transacao);
    // A purchase's unit held the payable and committed meanwhile: taken again on what it left.
    const auto guardada = Repete_Se_Conflito([&]() -> std::optional<std::pair<QString, Decimal>> {
        // In Firebird, WITH LOCK holds the row until the transaction ends, so no other workstation
        // can settle or change it between this check and the settlement. The status and the value
        // are read under that lock, not taken from the earlier reading.
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT SITUACAO, COALESCE(VALOR, 0) FROM DUP_PAG WHERE CHAVE_DUP_PAG = ? WITH LOCK"),
            { lida.chave });
        return q.next() ? std::optional(std::pair(q.value(0).toString().trimmed(), decimalDoCampo(q, 1)))
                        : std::nullopt;
    });
    // No row under the lock means the payable was deleted after it was read. The purchase is named
    // as the cause only when the earlier reading had one.
    if (!guardada) {
        const QString compra = lida.numeroCompra > 0
            ? QStringLiteral(": a compra %1 foi alterada ou excluída").arg(lida.numeroCompra)
            : QString();
        throw DuplicataPagarMudou(QStringLiteral("A duplicata %1 foi excluída em outra estação%2.|Nada foi baixado.")
                                      .arg(lida.numero.trimmed(), compra));
    }
    // Another workstation settled it first; going on would pay the same payable twice.
    if (guardada->first == QLatin1String("Q"))
        throw DuplicataPagarMudou(
            QStringLiteral("A duplicata [%1] já foi baixada. Impossível baixa novamente.").arg(lida.numero));
    // What is paid was worked out from the value read.
    if (guardada->second != lida.valor)
        throw DuplicataPagarMudou(
            QStringLiteral("O valor da duplicata %1 mudou de %2 para %3 em outra estação.|Nada foi baixado: consulte a "
                           "duplicata de novo.")
                .arg(lida.numero.trimmed(), formatarComMascara(lida.valor, QStringLiteral(",##0.00")),
                    formatarComMascara(guardada->second, QStringLiteral(",##0.00"))));
}

} // namespace pellurix
