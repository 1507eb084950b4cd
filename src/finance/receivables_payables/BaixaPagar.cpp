/*
 * Settles one payable in two stages. The checks, the question and the access right come first and
 * work on a copy of the row read at the start. One unit of work then takes the register day, locks
 * the payable and writes it with its forms, bank debits and passed-on cheques. A refusal comes
 * back as a RespostaBaixaPagar naming what to focus, and dados is filled after the unit has ended
 * without an exception. The date, account and branch readers also serve the batch settlement, so a
 * change to them affects both.
 */
#include "finance/receivables_payables/BaixaPagar.h"

#include "finance/receivables_payables/AjustesBaixa.h"
#include "finance/receivables_payables/DupPagar.h"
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

namespace pellurix {

namespace {

// The answer carries no dados, so the caller can return it straight away. An empty foco means the
// box says it all and no control is to be focused.
RespostaBaixaPagar recusaBaixaPagar(const QString& texto, const QString& titulo, const QString& foco)
{
    ExibeMsg(texto, titulo, MsgErro);
    RespostaBaixaPagar r;
    r.foco = foco;
    return r;
}

// Shows no box itself, unlike recusaBaixaPagar. It just carries the control the failed form check
// pointed at.
RespostaBaixaPagar naForma(const FocoForma& foco)
{
    RespostaBaixaPagar r;
    r.forma = foco;
    return r;
}

// Amounts pass through here before they are compared or stored, which lets totals be tested with
// plain equality. Half up turns 10.005 into 10.01.
Decimal centavosBaixaPagar(const Decimal& v)
{
    return v.arredondado(2, Arredondamento::MeioParaCima);
}

} // namespace

// The result is rounded, not the operands: 100.00 + 2.50 - 5.00 gives 97.50. Callers that store
// the adjustments separately must round them first, or the stored columns may not add up to the
// payment.
Decimal Calcula_Valor_Pagamento(const Decimal& documento, const Decimal& acrescimos, const Decimal& descontos)
{
    return centavosBaixaPagar(documento + acrescimos - descontos);
}

// Text without the separator is read whole, so "3" gives 3. Empty text or a part that is not a
// number gives 0.
int Filial_Da_Entrada(const QString& entrada)
{
    return entrada.section(QStringLiteral(" - "), 0, 0).trimmed().toInt();
}

// The register check runs first and takes the text as typed. When it refuses, the function ends
// there, so the missing-date box does not follow it.
std::optional<QDate> Le_Data_Pagamento_Pagar(
    const QString& texto, const QList<FormaPagamentoPagar>& formas, int filial)
{
    if (Possui_Forma(formas, Forma_Do_Caixa_Pagar) && !Verifica_Caixa_Aberto(texto, {}, true, {}, filial))
        return std::nullopt;
    const std::optional<QDate> data = lerData(texto);
    if (!data)
        ExibeMsg(QStringLiteral("Informe a data do pagamento da duplicata."), QStringLiteral("ERRO DATA PAGAMENTO"),
            MsgErro);
    return data;
}

// Text that is not a number, or that overflows an int, gets the same message as an unknown
// account, and the query is then skipped.
std::optional<int> Le_Conta_Caixa_Pagar(const QString& texto)
{
    const QString titulo = QStringLiteral("ERRO CONTA CAIXA");
    if (texto.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("A conta caixa deve ser preenchida"), titulo, MsgErro);
        return std::nullopt;
    }
    bool numero = false;
    const int conta = texto.trimmed().toInt(&numero);
    if (!numero || !Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM CONTAS WHERE CONTA = ?"), { conta }).next()) {
        ExibeMsg(QStringLiteral("A conta não foi encontrada."), titulo, MsgErro);
        return std::nullopt;
    }
    return conta;
}

// The request is taken by value because blank form rows are removed from it. The checks run in the
// order the user meets them, and each one returns at once.
RespostaBaixaPagar Baixa_Duplicata_Pagar(PedidoBaixaPagar p)
{
    const std::optional<DuplicataPagar> dup = Le_Duplicata_Pagar(p.chave);
    if (!dup)
        return recusaBaixaPagar(QStringLiteral("Duplicata não encontrada."), QStringLiteral("ERRO BAIXAR DUP. PAGAR"), {});
    // An early answer from the copy just read. The condition in the UPDATE below decides again,
    // since the row may change while the question is open.
    if (dup->situacao == QLatin1String("Q"))
        return recusaBaixaPagar(QStringLiteral("A duplicata já foi baixada. Impossível baixa novamente."),
            QStringLiteral("ERRO DUP. BAIXADA"), {});
    // Done before any check, so blank rows take no part in the total and the stored forms are
    // numbered 1, 2, 3 without gaps.
    p.formas.removeIf([](const FormaPagamentoPagar& f) { return f.forma.trimmed().isEmpty(); });
    if (const auto foco = Valida_Formas_Numeradas(p.formas))
        return naForma(*foco);
    const std::optional<QDate> data = Le_Data_Pagamento_Pagar(p.data, p.formas, dup->filial);
    if (!data) {
        RespostaBaixaPagar r;
        r.foco = QStringLiteral("DATA");
        return r;
    }
    if (p.formas.isEmpty())
        return recusaBaixaPagar(QStringLiteral("Informe as formas de pagamento e o valor pago."),
            QStringLiteral("ERRO FORMA(S) DE PAGAMENTO"), QStringLiteral("GRADE"));
    // Rounded once here, so the checks, the total and the stored columns all use the same cents.
    const Decimal acrescimos = centavosBaixaPagar(p.acrescimos);
    const Decimal descontos = centavosBaixaPagar(p.descontos);
    if (const std::optional<QString> foco = Ajuste_Negativo(acrescimos, descontos)) {
        RespostaBaixaPagar r;
        r.foco = *foco;
        return r;
    }
    if (!Confere_Desconto_Pagar(dup->valor, acrescimos, descontos)) {
        RespostaBaixaPagar r;
        r.foco = QStringLiteral("DESCONTO");
        return r;
    }
    if (const auto foco = Valida_Valores_Nao_Negativos(p.formas))
        return naForma(*foco);
    // Both sides are in cents before the exact comparison: a document of 100.00 with a surcharge
    // of 2.00 needs forms adding up to 102.00, and 101.99 is refused.
    const Decimal total = Calcula_Valor_Pagamento(dup->valor, acrescimos, descontos);
    const Decimal totalFormas = centavosBaixaPagar(Total_Formas_Pagar(p.formas));
    if (total != totalFormas)
        return recusaBaixaPagar(QStringLiteral("Valores informados (")
                + formatarComMascara(totalFormas, QStringLiteral(",##0.00")) + QStringLiteral(")")
                + QStringLiteral(" não bate com valor do documento."),
            QStringLiteral("ERRO VALOR TOTAL FORMA(S) DE PAGAMENTO"), QStringLiteral("GRADE"));
    if (const auto foco = Valida_Dados_Bancarios(p.formas))
        return naForma(*foco);
    if (const auto foco = Valida_Cheques_Cliente(p.formas))
        return naForma(*foco);
    const std::optional<int> conta = Le_Conta_Caixa_Pagar(p.contaCaixa);
    if (!conta) {
        RespostaBaixaPagar r;
        r.foco = QStringLiteral("CONTA_CAIXA");
        return r;
    }
    const int contaCaixa = *conta;
    // A refusal of the question gives an empty answer: no result and nothing to focus.
    if (ExibeMsg(QStringLiteral("Confirma a baixa da duplicata?"), QStringLiteral("BAIXA"), MsgPergunta) != RespSim)
        return {};
    const bool bancaria = Possui_Forma(p.formas, Forma_Bancaria_Pagar);
    // The right of the bank movement may be authorised by another user: asked before the unit of work.
    if (bancaria && !Verifica_Acesso(QStringLiteral("MBC_CONS"), true)) {
        RespostaBaixaPagar r;
        r.foco = QStringLiteral("GRADE");
        return r;
    }

    const bool dinheiro = Possui_Forma(p.formas, Forma_Do_Caixa_Pagar);
    const LancamentoNoCaixa caixa(*data, dinheiro, {}, dup->filial);
    const int filial = Filial_Da_Entrada(p.filialBancaria);
    try {
        // All writes below share the transaction t, so a throw at any step abandons the whole
        // settlement and is turned into an answer by the handlers after it.
        Com_Contas_Travadas(Contas_Das_Formas(p.formas), [&](TDescTransacao& t) {
            // The day first (as every booking takes it), kept with the payment so it counts there alone.
            const std::optional<DiaDeCaixa> dia = caixa.tomar(t);
            // Accounts, day, payable: the batch settlement takes them in this order too. Reversing
            // it in one of them could leave two settlements waiting for each other.
            Trava_Duplicata_Pagar_Aberta(t, *dup);
            QStringList colunas { QStringLiteral("SITUACAO = 'Q'"), QStringLiteral("DATA_PAGAMENTO = ?"),
                QStringLiteral("VALOR_PAGO = ?"), QStringLiteral("ACRESCIMOS = ?"), QStringLiteral("DESCONTOS = ?"),
                QStringLiteral("CONTA_PLANO = ?") };
            QVariantList valores { *data, QVariant::fromValue(total), QVariant::fromValue(acrescimos),
                QVariant::fromValue(descontos), contaCaixa };
            // May add columns together with their values. The parameters are positional, so the
            // key of the WHERE must be appended after this call.
            Colunas_Dia_Caixa(dia, colunas, valores);
            valores << p.chave;
            // Any count but 1 means the payable was no longer open when the update ran. Throwing
            // stops before forms, debits and cheques are written.
            if (Altera_Se_Na_Situacao(QStringLiteral("UPDATE DUP_PAG SET ") + colunas.join(QStringLiteral(", "))
                        + QStringLiteral(" WHERE CHAVE_DUP_PAG = ? AND SITUACAO = 'A'"),
                    valores, t)
                != 1)
                throw DuplicataPagarMudou(QStringLiteral("A duplicata já foi baixada. Impossível baixa novamente."));
            // Forms a failed settlement of an older version left behind are replaced.
            ExcluiRegistro(QStringLiteral("DUP_PAG_TIPO_PGTO"),
                Condicao(QStringLiteral("where CHAVE_DUP_PAG = ?"), { p.chave }), t);
            for (int i = 0; i < p.formas.size(); ++i) {
                const FormaPagamentoPagar& f = p.formas[i];
                const Decimal valor = centavosBaixaPagar(f.valor);
                // A form's own account wins when it is above zero, otherwise the dialog's cash
                // account is debited. A form that is not a bank form carries movement 0.
                const qint64 movimento = Forma_Bancaria_Pagar(f.forma)
                    ? Lanca_Debito_Pagar(f, valor, *data, f.contaCaixa > 0 ? f.contaCaixa : contaCaixa, filial, t)
                    : 0;
                Grava_Forma_Pagar(p.chave, i + 1, f, valor, movimento, t);
                if (Forma_Cheque_Cliente_Pagar(f.forma))
                    Repassa_Cheque_Cliente(f.chequeCliente, dup->fornecedor, *data, t);
            }
            Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("BAIXOU DUPLICATA A PAGAR NRO. ") + dup->numero, t);
        });
    } catch (const AbortoSilencioso&) {
        // Ends without a box of its own and without a result.
        return {};
    } catch (const DuplicataPagarMudou& erro) {
        return recusaBaixaPagar(erro.mensagem(), QStringLiteral("ERRO DUP. BAIXADA"), {});
    } catch (const std::exception& erro) {
        return recusaBaixaPagar(
            textoDoErro(erro) + QStringLiteral("|Erro ao relacionar baixa dup. pagar com movimento bancário."),
            QStringLiteral("ERRO BAIXAR CONTA(S) A PAGAR"), QStringLiteral("GRADE"));
    }
    // Built from the rounded values that were stored, so what the caller shows agrees with the
    // database.
    TDadosBaixaCtaPagar dados { *data, acrescimos, descontos, total, {} };
    for (const FormaPagamentoPagar& f : p.formas)
        dados.formas.append({ Codigo_Tipo_Pagamento(f.forma), centavosBaixaPagar(f.valor) });
    ExibeMsg(QStringLiteral("A duplicata foi baixada com sucesso."), QStringLiteral("BAIXA"), MsgInformacao);
    RespostaBaixaPagar r;
    r.dados = dados;
    return r;
}

} // namespace pellurix
