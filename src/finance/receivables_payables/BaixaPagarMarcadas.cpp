/*
 * Settles several payables with one set of payment forms. The adjustments are worked out on the
 * marked total, split over the payables in proportion to their values, and the forms are then
 * divided among the payables as a grid. Checks and the question come first; one unit of work then
 * books the bank debits and settles payable after payable, and a payable that is no longer open
 * stops the whole batch. The lists run in parallel, some by payable and some by form row, so
 * neither order may change between the split and the writes.
 */
#include "finance/receivables_payables/BaixaPagarMarcadas.h"

#include "finance/receivables_payables/AjustesBaixa.h"
#include "finance/receivables_payables/BaixaPagar.h"
#include "finance/receivables_payables/DupPagar.h"
#include "finance/receivables_payables/Rateio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/datas/Datas.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"

#include <algorithm>

namespace pellurix {

namespace {

Decimal centavosBaixaPagarMarcadas(const Decimal& v)
{
    return v.arredondado(2, Arredondamento::MeioParaCima);
}

// Value and percentage add up: on 250.00 marked, 5.00 plus 3 % gives 5.00 + 7.50 = 12.50. The
// division keeps ten places so that the cents are rounded once, on the sum: 1.00 plus 2.5 % of
// 33.33 is 1.83325 and becomes 1.83.
Decimal ajuste(const Decimal& marcado, const Decimal& valor, const Decimal& percentual)
{
    return centavosBaixaPagarMarcadas(valor + (marcado * percentual).dividido(Decimal(100), 10, Arredondamento::MeioParaCima));
}

// Leaves baixadas untouched, so the caller sees a batch that was not settled. An empty foco asks
// for no control.
RespostaBaixaPagarMarcadas recusaBaixaPagarMarcadas(const QString& texto, const QString& titulo, const QString& foco)
{
    ExibeMsg(texto, titulo, MsgErro);
    RespostaBaixaPagarMarcadas r;
    r.foco = foco;
    return r;
}

RespostaBaixaPagarMarcadas naFormaBaixaPagarMarcadas(const FocoForma& foco)
{
    RespostaBaixaPagarMarcadas r;
    r.forma = foco;
    return r;
}

QString textoValorBaixaPagarMarcadas(const Decimal& v)
{
    return formatarComMascara(v, QStringLiteral(",##0.00"));
}

// The form that binds the batch to one supplier, empty when none does.
QString formaDeUmFornecedor(const QList<FormaPagamentoPagar>& formas)
{
    // The first matching row in grid order gives the name shown to the user: with 02 above 04 the
    // box speaks of the issued cheque.
    for (const FormaPagamentoPagar& f : formas) {
        const QString n = f.forma.trimmed().left(2);
        if (n == QLatin1String("04"))
            return QStringLiteral("Cheque pré-datado de cliente");
        if (n == QLatin1String("02"))
            return QStringLiteral("Cheque Emitido");
        if (n == QLatin1String("05"))
            return QStringLiteral("Débito Automático");
    }
    return {};
}

} // namespace

Decimal Total_Acrescimos(const Decimal& marcado, const AjustePagarMarcadas& a)
{
    return ajuste(marcado, a.acrescimoValor, a.acrescimoPercentual);
}

Decimal Total_Descontos(const Decimal& marcado, const AjustePagarMarcadas& a)
{
    return ajuste(marcado, a.descontoValor, a.descontoPercentual);
}

// Needs no rounding of its own, because both adjustments are already in cents: 250.00 + 12.50 -
// 10.00 = 252.50.
Decimal Total_A_Pagar(const Decimal& marcado, const AjustePagarMarcadas& a)
{
    return marcado + Total_Acrescimos(marcado, a) - Total_Descontos(marcado, a);
}

// Payables of 100.00 and 300.00 with a surcharge of 8.00 and a discount of 4.00 get surcharge
// shares of 2.00 and 6.00 and discount shares of 1.00 and 3.00, so they pay 101.00 and 303.00. The
// forms must then add up to the same 404.00; the settlement checks this before calling. The result
// keeps the order of valores.
QList<ParteBaixaPagar> Rateia_Baixa_Marcadas(const QList<Decimal>& valores, const Decimal& acrescimos,
    const Decimal& descontos, const QList<Decimal>& valoresFormas)
{
    const QList<Decimal> partesAcrescimo = Divide_Proporcional(acrescimos, valores);
    const QList<Decimal> partesDesconto = Divide_Proporcional(descontos, valores);
    QList<ParteBaixaPagar> partes;
    QList<Decimal> pagos;
    for (qsizetype i = 0; i < valores.size(); ++i) {
        // What a payable pays is derived from its own shares, so each row adds up by itself. The
        // form parts stay empty until the grid is known.
        partes << ParteBaixaPagar { partesAcrescimo[i], partesDesconto[i],
            valores[i] + partesAcrescimo[i] - partesDesconto[i], {} };
        pagos << partes.last().pago;
    }
    // Both ways at once: each payable's rows add up to what it paid and each form's rows to the form (a bank form's
    // rows to its movement, which a cancelled payable gives back row by row).
    const QList<QList<Decimal>> grade = Divide_Em_Grade(pagos, valoresFormas);
    // The outer index of the grid is the payable, the inner one the form row, which is how the
    // settlement reads it back.
    for (qsizetype i = 0; i < partes.size(); ++i)
        partes[i].formas = grade[i];
    return partes;
}

// Passes when no form binds the batch or when there are no suppliers. Otherwise each supplier is
// compared with the first: 7, 7, 9 with a form 02 is refused, while the same three with no binding
// form go through.
bool Verifica_Fornecedor_Unico(const QList<int>& fornecedores, const QList<FormaPagamentoPagar>& formas)
{
    const QString forma = formaDeUmFornecedor(formas);
    if (forma.isEmpty() || fornecedores.isEmpty())
        return true;
    if (std::all_of(fornecedores.begin(), fornecedores.end(), [&](int f) { return f == fornecedores.first(); }))
        return true;
    ExibeMsg(QStringLiteral("Foi marcado documentos de fornecedores diferentes.|Por este motivo não será possível "
                            "baixar documentos|com forma de pagamento [")
            + forma + QStringLiteral("]"),
        QStringLiteral("ERRO FORNECEDOR"), MsgErro);
    return false;
}

// Settles all the payables or none. Everything that can ask or refuse on the user's input stands
// before the unit of work, so no lock is held while a box is open.
RespostaBaixaPagarMarcadas Baixa_Duplicatas_Pagar_Marcadas(const PedidoBaixaPagarMarcadas& p)
{
    if (!Verifica_Acesso(QStringLiteral("DPP_BX"), true))
        return {};
    QList<DuplicataPagar> duplicatas;
    // The rows loaded here, not p.chaves, feed every later step, and the lists built from them
    // share their index.
    for (const qint64 chave : p.chaves) {
        if (const auto d = Le_Duplicata_Pagar(chave))
            duplicatas << *d;
    }
    if (duplicatas.isEmpty())
        return recusaBaixaPagarMarcadas(QStringLiteral("Erro ! Primeiro você deve marcar pelo menos um documento!"),
            QStringLiteral("ERRO MARCAR DOC."), {});
    if (const auto foco = Valida_Formas_Numeradas(p.formas))
        return naFormaBaixaPagarMarcadas(*foco);
    // The batch goes into one register day: that of the payables' branch, as the cash statement counts them.
    QList<int> filiais;
    for (const DuplicataPagar& d : duplicatas)
        filiais << d.filial;
    // Without one branch common to the batch there is no single register day to book into, so it
    // ends here with an empty answer.
    const std::optional<int> filialDoCaixa
        = Filial_Unica_Das_Baixas(filiais, QStringLiteral("BAIXAR DUPLICATA A PAGAR"));
    if (!filialDoCaixa)
        return {};
    const std::optional<QDate> data = Le_Data_Pagamento_Pagar(p.data, p.formas, *filialDoCaixa);
    if (!data) {
        RespostaBaixaPagarMarcadas r;
        r.foco = QStringLiteral("DATA");
        return r;
    }
    const std::optional<int> conta = Le_Conta_Caixa_Pagar(p.contaCaixa);
    if (!conta) {
        RespostaBaixaPagarMarcadas r;
        r.foco = QStringLiteral("CONTA_CAIXA");
        return r;
    }
    const int contaCaixa = *conta;

    // Filled in the order of duplicatas: valores[i] must remain the value of duplicatas[i], since
    // the shares are matched to the payables by index.
    QList<Decimal> valores;
    QList<int> fornecedores;
    Decimal marcado;
    for (const DuplicataPagar& d : duplicatas) {
        valores << d.valor;
        fornecedores << d.fornecedor;
        marcado += d.valor;
    }
    // The smaller of value and percentage stands for both, so a negative in either is caught: a
    // surcharge of 10.00 with -2 % passes -2, although the two together might still come out
    // positive.
    if (const std::optional<QString> foco
        = Ajuste_Negativo(std::min(p.ajuste.acrescimoValor, p.ajuste.acrescimoPercentual),
            std::min(p.ajuste.descontoValor, p.ajuste.descontoPercentual))) {
        RespostaBaixaPagarMarcadas r;
        r.foco = *foco;
        return r;
    }
    // Worked out once on the marked total and split later. Applying the percentage to each payable
    // instead could leave the rounded parts a cent away from the total.
    const Decimal acrescimos = Total_Acrescimos(marcado, p.ajuste);
    const Decimal descontos = Total_Descontos(marcado, p.ajuste);
    // Shared by the check on the whole batch and the check on each payable's share.
    const auto descontoAcima = [] {
        RespostaBaixaPagarMarcadas r;
        r.foco = QStringLiteral("DESCONTO");
        return r;
    };
    if (!Confere_Desconto_Pagar(marcado, acrescimos, descontos))
        return descontoAcima();
    if (const auto foco = Valida_Valores_Nao_Negativos(p.formas))
        return naFormaBaixaPagarMarcadas(*foco);
    // Same sum as Total_A_Pagar, taken from the adjustments already at hand.
    const Decimal aPagar = marcado + acrescimos - descontos;
    QList<Decimal> valoresFormas;
    for (const FormaPagamentoPagar& f : p.formas)
        valoresFormas << centavosBaixaPagarMarcadas(f.valor);
    const Decimal totalFormas = centavosBaixaPagarMarcadas(Total_Formas_Pagar(p.formas));
    // An empty grid is refused even when the amount to pay is zero. Equality here is also what
    // lets the grid close both ways: the payables' payments and the forms have the same sum.
    if (p.formas.isEmpty() || totalFormas != aPagar)
        return recusaBaixaPagarMarcadas(QStringLiteral("Total Forma(s) de Pgto ") + textoValorBaixaPagarMarcadas(totalFormas)
                + QStringLiteral(" é diferente do ") + QStringLiteral(" Total a pagar ") + textoValorBaixaPagarMarcadas(aPagar)
                + QStringLiteral(".|Total Forma(s) de Pgto ") + QStringLiteral("deve coincidir com")
                + QStringLiteral(" Total a pagar ") + QStringLiteral("."),
            QStringLiteral("ERRO VALOR TOTAL FORMA(S) DE PAGAMENTO"), QStringLiteral("GRADE"));
    if (const auto foco = Valida_Dados_Bancarios(p.formas))
        return naFormaBaixaPagarMarcadas(*foco);
    if (const auto foco = Valida_Cheques_Cliente(p.formas))
        return naFormaBaixaPagarMarcadas(*foco);
    if (!Verifica_Fornecedor_Unico(fornecedores, p.formas)) {
        RespostaBaixaPagarMarcadas r;
        r.foco = QStringLiteral("GRADE");
        return r;
    }
    const QString tituloSituacao = QStringLiteral("ERRO SITUAÇÃO DUPLICATA");
    const auto jaBaixada = [](const QString& numero) {
        return QStringLiteral("A duplicata [") + numero
            + QStringLiteral("] já foi baixada. Impossível baixa novamente.");
    };
    // Spares the user the question when a loaded row is already settled. The UPDATE inside the
    // unit repeats the test against the current row.
    for (const DuplicataPagar& d : duplicatas) {
        if (d.situacao == QLatin1String("Q"))
            return recusaBaixaPagarMarcadas(jaBaixada(d.numero), tituloSituacao, {});
    }
    // Split before the question, so that a share that does not fit can still send the user back to
    // the discount.
    const QList<ParteBaixaPagar> partes = Rateia_Baixa_Marcadas(valores, acrescimos, descontos, valoresFormas);
    // The discount fits the batch; its shares must fit each payable too.
    for (qsizetype i = 0; i < partes.size(); ++i) {
        if (!Confere_Desconto_Pagar(valores[i], partes[i].acrescimo, partes[i].desconto))
            return descontoAcima();
    }
    if (ExibeMsg(QStringLiteral("Confirma a baixa das duplicatas marcadas ?"), QStringLiteral("BAIXA DOCUMENTO"),
            MsgPergunta)
        != RespSim)
        return {};
    const bool bancaria = Possui_Forma(p.formas, Forma_Bancaria_Pagar);
    // Asked ahead of the unit of work because another user may have to authorise it, and the
    // accounts would stay locked meanwhile.
    if (bancaria && !Verifica_Acesso(QStringLiteral("MBC_CONS"), true)) {
        RespostaBaixaPagarMarcadas r;
        r.foco = QStringLiteral("GRADE");
        return r;
    }

    const bool dinheiro = Possui_Forma(p.formas, Forma_Do_Caixa_Pagar);
    const LancamentoNoCaixa caixa(*data, dinheiro, {}, *filialDoCaixa);
    const int filial = Filial_Da_Entrada(p.filialBancaria);
    try {
        // One transaction covers the whole batch: a failure on the last payable also takes back
        // the debits and the payables written before it.
        Com_Contas_Travadas(Contas_Das_Formas(p.formas), [&](TDescTransacao& t) {
            const std::optional<DiaDeCaixa> dia = caixa.tomar(t);
            // One movement per bank row, for its whole amount, linked from that row of every payable it pays.
            QList<qint64> movimentos;
            // The 0 for a form that is not a bank form keeps movimentos as long as p.formas, so
            // movimentos[n] belongs to form row n.
            for (const FormaPagamentoPagar& f : p.formas)
                movimentos << (Forma_Bancaria_Pagar(f.forma)
                        ? Lanca_Debito_Pagar(f, centavosBaixaPagarMarcadas(f.valor), *data, contaCaixa, filial, t)
                        : 0);
            for (qsizetype i = 0; i < duplicatas.size(); ++i) {
                const DuplicataPagar& d = duplicatas[i];
                const ParteBaixaPagar& parte = partes[i];
                Trava_Duplicata_Pagar_Aberta(t, d);
                QString sql = QStringLiteral("UPDATE DUP_PAG SET SITUACAO = 'Q', DATA_PAGAMENTO = ?, VALOR_PAGO = ?, "
                                             "ACRESCIMOS = ?, DESCONTOS = ?");
                QVariantList valoresSql { *data, QVariant::fromValue(parte.pago), QVariant::fromValue(parte.acrescimo),
                    QVariant::fromValue(parte.desconto) };
                // A batch paid from a bank account leaves each payable's own account as it was.
                if (!bancaria) {
                    // Column and value are appended together and before the register day's,
                    // because the parameters are matched by position.
                    sql += QStringLiteral(", CONTA_PLANO = ?");
                    valoresSql << contaCaixa;
                }
                QStringList doDia;
                // Adds the day's columns to doDia and their values to valoresSql. The key follows
                // last, to match the WHERE.
                Colunas_Dia_Caixa(dia, doDia, valoresSql);
                for (const QString& coluna : doDia)
                    sql += QStringLiteral(", ") + coluna;
                sql += QStringLiteral(" WHERE CHAVE_DUP_PAG = ? AND SITUACAO = 'A'");
                valoresSql << d.chave;
                // The row was no longer open. Throwing here abandons the payables already updated
                // in this loop as well, and the message names the one that stopped the batch.
                if (Altera_Se_Na_Situacao(sql, valoresSql, t) != 1)
                    throw DuplicataPagarMudou(jaBaixada(d.numero));
                // Clears the payable's earlier form rows before the new ones are stored under
                // numbers starting again at 1.
                ExcluiRegistro(QStringLiteral("DUP_PAG_TIPO_PGTO"),
                    Condicao(QStringLiteral("where CHAVE_DUP_PAG = ?"), { d.chave }), t);
                // The movement is shared, the amount is this payable's part: one bank form of
                // 404.00 over payments of 101.00 and 303.00 makes one movement and two form rows
                // with those amounts.
                for (qsizetype n = 0; n < p.formas.size(); ++n)
                    Grava_Forma_Pagar(d.chave, static_cast<int>(n + 1), p.formas[n], parte.formas[n], movimentos[n], t);
            }
            // Kept outside the loop over the payables, so a cheque is passed on once however many
            // payables it helps to pay.
            for (const FormaPagamentoPagar& f : p.formas) {
                if (Forma_Cheque_Cliente_Pagar(f.forma))
                    Repassa_Cheque_Cliente(f.chequeCliente, fornecedores.first(), *data, t);
            }
            // Written in the same transaction, so the audit line stands or falls with the batch.
            Auditoria_Sistema(
                QStringLiteral("A"), QStringLiteral("BAIXOU DUPLICATA A PAGAR NRO. ") + duplicatas.last().numero, t);
        });
    } catch (const AbortoSilencioso&) {
        return {};
    } catch (const DuplicataPagarMudou& erro) {
        // Same title and wording as the check before the question, so the user reads the same
        // refusal whichever of the two finds the settled payable.
        return recusaBaixaPagarMarcadas(erro.mensagem(), tituloSituacao, {});
    } catch (const std::exception& erro) {
        return recusaBaixaPagarMarcadas(
            textoDoErro(erro) + QStringLiteral("|Erro ao relacionar baixa dup. pagar com movimento bancário."),
            QStringLiteral("ERRO BAIXAR DUPLICATA A PAGAR"), QStringLiteral("GRADE"));
    }
    ExibeMsg(QStringLiteral("Contas a pagar marcadas baixadas com sucesso!"), QStringLiteral("CONTA A PAGAR"),
        MsgInformacao);
    RespostaBaixaPagarMarcadas r;
    // Set here alone, after the unit has ended without an exception. The earlier returns leave it
    // at its default.
    r.baixadas = true;
    return r;
}

} // namespace pellurix
