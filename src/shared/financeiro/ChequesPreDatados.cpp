/*
 * Takes in the post-dated cheques that pay a settlement, writes them, and later finds which
 * cheques belong together. Recebe_Cheques_PreDatados asks the user and must run before the unit of
 * work opens; Grava_Cheques_PreDatados then writes the list inside it under consecutive keys. The
 * receivables name only the first key, so Cheques_Da_Baixa rebuilds the group by walking forward
 * from it, and chequeNomeadoDaBaixa walks backward from a later cheque to the named one. Typing
 * and writing go through a pair of functions held in one registered object, and both routines
 * check that it is there.
 */
#include "shared/financeiro/ChequesPreDatados.h"

#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/TransacaoAvulsa.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/Parcelamento.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// Built on first use, so a registration made during start-up finds it ready. Until then both
// functions are empty and the register counts as unavailable.
RegistroChequePreExterno& registro()
{
    static RegistroChequePreExterno r;
    return r;
}

} // namespace

void registrarRegistroChequePre(RegistroChequePreExterno r)
{
    registro() = std::move(r);
}

bool Registro_ChequePre_Disponivel()
{
    // Both halves are required: cheques that could be typed but not written would be lost after
    // the user filled them in.
    return registro().digitar && registro().gravar;
}

QString Descreve_Destino_Cheque(const QString& documento, const QString& tipoDestino, const QString& codigoDestino)
{
    if (tipoDestino.trimmed() != QLatin1String("B"))
        return {};
    if (codigoDestino.trimmed() == QLatin1String("1"))
        return QStringLiteral("Conta bancária: ")
            + Consulta_Valor_SQL(
                QStringLiteral("SELECT FIRST 1 NUMERO_CONTA FROM MOV_BANC WHERE NUMERO_DOC = ?"), { documento.trimmed() })
                  .toString()
                  .trimmed();
    // A destination code that is not a number gives the label alone, without querying the
    // suppliers.
    bool ok = false;
    const int fornecedor = codigoDestino.trimmed().toInt(&ok);
    return QStringLiteral("Fornec.: ")
        + (ok ? Consulta_Valor_SQL(QStringLiteral("SELECT NOME FROM FORNECE WHERE CODIGO = ?"), { fornecedor })
                    .toString()
                    .trimmed()
              : QString());
}

bool Exclui_CheqPre_DaVenda(qint64 chaveVenda)
{
    // Blank and '0' both mean the receivable names no cheque. When none names one, the answer is
    // true and the sale's cheques stay as they are.
    if (!Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ? AND "
                                       "COALESCE(TRIM(NUMERO_LCTO_CHEQ_PRE), '') NOT IN ('', '0')"),
            { chaveVenda })
             .next())
        return true;
    try {
        // Leaving this block by an exception skips the commit, so the deletion is undone as the
        // unit goes out of scope.
        UnidadeDeTrabalho unidade;
        ExcluiRegistro(
            QStringLiteral("CHEQ_PRE"), Condicao(QStringLiteral("where CHAVE_TABELA_VENDA = ?"), { chaveVenda }), unidade);
        unidade.commit();
        return true;
    } catch (const AbortoSilencioso&) {
        // A silent abort still reports failure to the caller, just without a message.
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO EXCLUIR CHEQUE PRÉ-DATADO"), MsgErro);
        return false;
    }
}

namespace {

// The cheque a settlement's rows name when `chave` is one written after it with it (the rows name only the first);
// `chave` itself otherwise. The nearest key below it of the same client, entry and note that a row names, when that
// settlement's cheques reach `chave`.
qint64 chequeNomeadoDaBaixa(qint64 chave)
{
    // Joins the cheque to itself to compare client, entry and note; IS NOT DISTINCT FROM lets two
    // empty fields match, where = would drop the row. Descending order brings the nearest earlier
    // key first, and at most 50 are looked at.
    QSqlQuery anteriores = Executa_Select(
        QStringLiteral(
            "SELECT C.CHAVE_CHEQ_PRE, IIF(EXISTS (SELECT 1 FROM DUP_REC D WHERE TRIM(D.NUMERO_LCTO_CHEQ_PRE) = "
            "CAST(C.CHAVE_CHEQ_PRE AS VARCHAR(10))), 'S', 'N') FROM CHEQ_PRE C JOIN CHEQ_PRE E ON "
            "E.CHAVE_CHEQ_PRE = ? WHERE C.CHAVE_CHEQ_PRE < E.CHAVE_CHEQ_PRE AND C.CODIGO_CLIENTE IS NOT DISTINCT FROM "
            "E.CODIGO_CLIENTE AND C.DATA_ENTRADA IS NOT DISTINCT FROM E.DATA_ENTRADA AND C.OBS IS NOT DISTINCT FROM "
            "E.OBS ORDER BY C.CHAVE_CHEQ_PRE DESC ROWS 50"),
        { chave });
    while (anteriores.next()) {
        // Unnamed cheques in between are passed over. With 101, 102 and 103 written together and
        // the rows naming 101, a search from 103 skips 102 and stops at 101.
        if (textoDoCampo(anteriores, 1) != QLatin1String("S"))
            continue;
        const qint64 nomeado = anteriores.value(0).toLongLong();
        TransacaoAvulsa leitura;
        // Only the nearest named cheque is tried. If its group ends before `chave`, the cheque
        // belongs to no earlier settlement and stands for itself.
        return Cheques_Da_Baixa(nomeado, leitura.transacao()).contains(chave) ? nomeado : chave;
    }
    return chave;
}

} // namespace

bool CheqPre_Vinculado_Duplicata(qint64 chaveCheque, bool exibir)
{
    // A settlement paid with several cheques holds every one of them, though its rows name the first.
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT FIRST 1 NUMERO_DUPLIC FROM DUP_REC WHERE NUMERO_LCTO_CHEQ_PRE = ?"),
            { QString::number(chequeNomeadoDaBaixa(chaveCheque)) });
    // No receivable names the cheque or the head of its group, so it is free. The message below
    // does not change the answer.
    if (!q.next())
        return false;
    if (exibir)
        ExibeMsg(QStringLiteral("Cheque pré-datado vinculado ao documento a receber Nr.:") + textoDoCampo(q, 0)
                + QStringLiteral("."),
            QStringLiteral("CHEQUE PRÉ-DATADO"), MsgInformacao);
    return true;
}

std::optional<QList<ChequePreDatado>> Recebe_Cheques_PreDatados(const QString& codigoCliente, const QString& cpfCnpj,
    bool perguntarQuantidade, const Decimal& total, const QString& documento)
{
    int quantidade = 1;
    if (perguntarQuantidade) {
        QString resposta;
        Exibe_DialogoBox(QStringLiteral("Cheque pré-datado"), QStringLiteral("Qtde de cheque(s) pré-datado recebido"),
            QStringLiteral("1"), 6, {}, false, true, QStringLiteral("0123456789"), resposta);
        // An empty answer, 0 or a number too large for an int converts to 0 and is raised to 1, so
        // the division below has at least one part.
        quantidade = std::max(1, resposta.trimmed().toInt());
    }
    // Declining gives an empty list, not nullopt: the settlement may go on without cheques.
    if (ExibeMsg(QStringLiteral("Deseja informar os dados do cheque pré-datado?"),
            QStringLiteral("BAIXA DE CHEQUE PRÉ-DATADO"), MsgPergunta)
        != RespSim)
        return QList<ChequePreDatado> {};
    if (!Registro_ChequePre_Disponivel()) {
        ExibeMsg(QStringLiteral("O cadastro de cheques pré-datados não está disponível nesta instalação."),
            QStringLiteral("CHEQUE PRÉ-DATADO"), MsgAviso);
        return QList<ChequePreDatado> {};
    }
    // The parts must be as many as the cheques asked for, as the loop below takes one by index for
    // each.
    const QList<Decimal> partes = DivideEmParcelas(total, quantidade, 2);
    if (partes.isEmpty()) {
        ExibeMsg(Mensagem_Divisao_Parcelas(total, quantidade), QStringLiteral("CHEQUE PRÉ-DATADO"), MsgErro);
        return QList<ChequePreDatado> {};
    }
    QList<ChequePreDatado> cheques;
    Decimal soma;
    for (int i = 0; i < quantidade; ++i) {
        ChequePreDatado c;
        c.codigoCliente = codigoCliente;
        c.cpfCnpj = cpfCnpj;
        c.entrada = plataforma::agora().date();
        c.valor = partes.at(i);
        // The prefix takes 18 of the 30 characters, leaving 12 for the document number; a longer
        // one is cut.
        c.observacao = (QStringLiteral("CTA A REC DOC NR.:") + documento).left(30);
        // A register closed without saving leaves that cheque out; the next one still opens.
        if (std::optional<ChequePreDatado> digitado = registro().digitar(c)) {
            // Adds the value as typed, since the user may change the prefilled share.
            soma += digitado->valor;
            cheques << *digitado;
        }
    }
    // The settlement books the whole total as received by these cheques: some of them left out, or typed with
    // other values, and the register would hold less (or more) than the receivables say was paid.
    if (!cheques.isEmpty() && (cheques.size() < quantidade || soma != total)) {
        // For a total of 100.00 in three cheques, two saved at 33.33 each stop here, and so do
        // three that add up to 99.00.
        ExibeMsg(QStringLiteral("Foram lançados %1 de %2 cheque(s) pré-datado(s), somando %3, e o valor recebido é "
                                "%4.|Lance todos os cheques no valor recebido. Nada foi gravado.")
                     .arg(cheques.size())
                     .arg(quantidade)
                     .arg(formatarComMascara(soma, QStringLiteral(",##0.00")),
                         formatarComMascara(total, QStringLiteral(",##0.00"))),
            QStringLiteral("BAIXA DE CHEQUE PRÉ-DATADO"), MsgErro);
        // Nullopt tells the caller to give up the settlement, unlike the empty list, which lets it
        // continue.
        return std::nullopt;
    }
    // Still empty when the user closed the register on each cheque; that is taken like declining.
    return cheques;
}

qint64 Grava_Cheques_PreDatados(const QList<ChequePreDatado>& cheques, TDescTransacao& transacao)
{
    // Tested before the register, so a settlement without cheques does not fail where the register
    // is not installed.
    if (cheques.isEmpty())
        return 0;
    if (!Registro_ChequePre_Disponivel())
        throw Erro(QStringLiteral("O cadastro de cheques pré-datados não está disponível nesta instalação."));
    qint64 chave = 0;
    {
        // The key routine takes no transaction argument, so the unit is put in use just for this
        // block; the writer below receives it explicitly.
        const TransacaoEmUso emUso(transacao);
        // Reserves the whole run at once: drawn one by one, the keys could be interleaved with
        // another workstation's and Cheques_Da_Baixa would lose the group.
        chave = Proximas_Chaves_Generator(QStringLiteral("GEN_CHEQ_PRE_CHAVE"), QStringLiteral("CHEQ_PRE"),
            QStringLiteral("CHAVE_CHEQ_PRE"), int(cheques.size()));
    }
    qint64 primeira = 0;
    for (ChequePreDatado c : cheques) {
        c.chave = chave++;
        // The key returned to the caller is the one the writer reports for the first cheque, not
        // the one reserved here.
        const qint64 escrita = registro().gravar(c, transacao);
        if (primeira == 0)
            primeira = escrita;
    }
    return primeira;
}

QList<qint64> Cheques_Da_Baixa(qint64 primeiro, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    // Counts only rows in situation 'Q'. Once they are reopened the sum would shrink and the group
    // below would end too early, which is why this must be read first.
    QSqlQuery pago = Executa_Select(QStringLiteral("SELECT SUM(VALOR_RECEBIDO) FROM DUP_REC WHERE "
                                                   "TRIM(NUMERO_LCTO_CHEQ_PRE) = ? AND SITUACAO = 'Q'"),
        { QString::number(primeiro) });
    const Decimal recebido = pago.next() ? decimalDoCampo(pago, 0) : Decimal();
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CODIGO_CLIENTE, DATA_ENTRADA, OBS, VALOR_CHEQ FROM CHEQ_PRE "
                                                "WHERE CHAVE_CHEQ_PRE = ?"),
        { primeiro });
    if (!q.next())
        return {};
    // The named cheque belongs to the group whatever its value; the amounts only decide how many
    // followers join it.
    QList<qint64> chaves { primeiro };
    Decimal soma = decimalDoCampo(q, 3);
    // The following keys in order; the run ends at a cheque of another client, day or note, or one a row names.
    QSqlQuery seguintes = Executa_Select(
        QStringLiteral(
            "SELECT C.CHAVE_CHEQ_PRE, C.VALOR_CHEQ, IIF(C.CODIGO_CLIENTE IS NOT DISTINCT FROM ? AND "
            "C.DATA_ENTRADA IS NOT DISTINCT FROM ? AND C.OBS IS NOT DISTINCT FROM ? AND NOT EXISTS (SELECT "
            "1 FROM DUP_REC D WHERE TRIM(D.NUMERO_LCTO_CHEQ_PRE) = CAST(C.CHAVE_CHEQ_PRE AS VARCHAR(10))), 'S', "
            "'N') FROM CHEQ_PRE C WHERE C.CHAVE_CHEQ_PRE > ? ORDER BY C.CHAVE_CHEQ_PRE ROWS 50"),
        { q.value(0), q.value(1), q.value(2), primeiro });
    // The sum is tested first, so a settlement already covered reads no further. With 100 received
    // and cheques of 40, 30 and 30, the sum goes 40, 70, 100 and stops, leaving out a fourth
    // cheque of the same client, day and note. A row marked 'N' ends the run even if the amount is
    // not reached.
    while (soma < recebido && seguintes.next() && textoDoCampo(seguintes, 2) == QLatin1String("S")) {
        chaves << seguintes.value(0).toLongLong();
        soma += decimalDoCampo(seguintes, 1);
    }
    return chaves;
}

} // namespace pellurix
