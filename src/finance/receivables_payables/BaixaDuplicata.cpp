/*
 * Settles one receivable, in full or in part. Baixa_Duplicata_Receber reads the row, checks the
 * form field by field, asks its questions and then writes in one transaction: the document for the
 * rest, the receipt, the sale, the audit entry, the cheques and the bank credit, as far as each
 * applies. The two functions before it work out the amounts it relies on. A refusal ends the call
 * with a reply that names, where there is one, the field to return to, and the caller may run it
 * again with corrected input.
 */
#include "finance/receivables_payables/BaixaDuplicata.h"

#include "finance/receivables_payables/AjustesBaixa.h"
#include "finance/receivables_payables/DuplicataReceber.h"
#include "finance/receivables_payables/FormasPagamentoDupRec.h"
#include "finance/receivables_payables/LancamentoBancarioBaixa.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/datas/Datas.h"
#include "shared/financeiro/ChequesPreDatados.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"

namespace pellurix {

namespace {

const QString kTituloForma = QStringLiteral("ERRO FORMA DE PAGAMENTO");

RespostaBaixaDuplicata recusa(const QString& texto, const QString& titulo, const QString& foco)
{
    ExibeMsg(texto, titulo, MsgErro);
    RespostaBaixaDuplicata r;
    r.foco = foco;
    return r;
}

// The step a failure happened in names its box.
struct Etapa {
    QString linha;
    QString titulo;
};

// One digit anywhere is enough: "" and "," fail, while "0,00" passes and later stands for the
// whole amount.
bool temDigito(const QString& texto)
{
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

// A received amount of zero means the whole subtotal. 100,00 with a surcharge of 10,00 and a
// discount of 5,00 gives 105,00: with 0 received the balance is 0,00, with 60,00 it is 45,00.
// Nothing is rounded or checked here.
ValoresBaixa Calcula_SubTotal(
    const Decimal& documento, const Decimal& acrescimos, const Decimal& descontos, const Decimal& recebido)
{
    ValoresBaixa v { documento, acrescimos, descontos, recebido, documento + acrescimos - descontos, {} };
    if (v.recebido.isZero())
        v.recebido = v.subTotal;
    v.saldo = v.subTotal - v.recebido;
    return v;
}

// Compares in cents, then caps: 120,00 on a subtotal of 105,00 becomes 105,00, shows a box and
// gives false. Half a cent goes to the even one, so 10,005 counts as 10,00 and 10,015 as 10,02.
// The caller's v is changed in either case.
bool Confere_Valor_Recebido(ValoresBaixa& v)
{
    v.recebido = v.recebido.arredondado(2, Arredondamento::MeioParaPar);
    v.subTotal = v.subTotal.arredondado(2, Arredondamento::MeioParaPar);
    const bool cabe = v.recebido <= v.subTotal;
    if (!cabe) {
        v.recebido = v.subTotal;
        ExibeMsg(QStringLiteral("O valor da baixa não pode ser maior que o SubTotal."),
            QStringLiteral("Baixar Duplicata"), MsgInformacao);
    }
    // Worked out again so that the balance follows the rounded or lowered amount.
    v = Calcula_SubTotal(v.documento, v.acrescimos, v.descontos, v.recebido);
    return cabe;
}

RespostaBaixaDuplicata Baixa_Duplicata_Receber(const PedidoBaixaDuplicata& p)
{
    RespostaBaixaDuplicata resposta;
    resposta.favorecerFornecedor = p.favorecerFornecedor;
    resposta.valorRecebido = p.valorRecebido;
    const std::optional<DuplicataReceber> dup = Le_Duplicata_Receber(p.ordem);
    if (!dup)
        return recusa(QStringLiteral("Documento não encontrado."), QStringLiteral("ERRO BAIXA"), {});
    if (dup->situacao == QLatin1String("Q"))
        return recusa(QStringLiteral("O documento já foi baixado. Impossível baixar novamente."),
            QStringLiteral("ERRO BAIXA"), {});
    // The amounts were worked out on the value the screen loaded: one a return of the sale changed since is told,
    // never settled (the unit checks it again on the row it takes).
    if (p.documento != dup->valor)
        return recusa(
            DuplicataComOutroValor(dup->numero, p.documento, dup->valor).mensagem(), QStringLiteral("ERRO BAIXA"), {});
    // A key of 0 means that no sale stands behind the receivable. The type serves just to add the
    // OS line to the closing box.
    const QString tipoDoc = dup->chaveVenda != 0
        ? Consulta_Valor_SQL(
            QStringLiteral("SELECT TIPO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { dup->chaveVenda })
              .toString()
              .trimmed()
        : QString();
    // Empty when no form matches, which is refused further down, after the amount and the date.
    // The tests until then must cope with that, as codigo == 2 does by being false.
    const std::optional<int> codigo = Codigo_Forma_Pagamento(p.forma);

    // The receipt counts in the register of the receivable's branch, as the cash statement counts it.
    if (codigo && Forma_Exige_Caixa(*codigo) && !Verifica_Caixa_Aberto(p.dataBaixa, {}, true, {}, dup->filial)) {
        resposta.foco = QStringLiteral("DATA");
        return resposta;
    }
    // No value means not yet asked, and a no counts as an answer, so a repeated call that passes
    // it back does not ask again. From here on form 2 guarantees a value, which the dereferences
    // below rely on.
    if (codigo == 2 && !resposta.favorecerFornecedor) {
        resposta.favorecerFornecedor
            = ExibeMsg(QStringLiteral("O cheque pré-datado vai ser favorecido a um fornecedor ?"),
                  QStringLiteral("BAIXAR DOC."), MsgPergunta)
            == RespSim;
    }
    // Handing a cheque over needs the cheque and the supplier: the group is shown for them to be chosen.
    if (codigo == 2 && *resposta.favorecerFornecedor && (p.chequeFavorecido <= 0 || p.fornecedor.trimmed().isEmpty())) {
        resposta.foco = QStringLiteral("FORNECEDOR");
        return resposta;
    }
    const QString linhaOS = tipoDoc == QLatin1String("OS")
        ? QStringLiteral("OS ") + QString::number(dup->chaveVenda) + QStringLiteral(" Baixada com sucesso ")
        : QString();

    if (!temDigito(p.valorRecebido))
        return recusa(
            QStringLiteral("Valor não pode ser branco"), QStringLiteral("ERRO VALOR PAGO"), QStringLiteral("VALOR"));
    const std::optional<QDate> pagamento = lerData(p.dataBaixa);
    if (!pagamento)
        return recusa(QStringLiteral("Informe a data correta para pagamento do documento"),
            QStringLiteral("ERRO DATA BAIXA"), QStringLiteral("DATA"));
    if (!codigo)
        return recusa(QStringLiteral("Informe uma forma de pagamento válida"), kTituloForma, QStringLiteral("FORMA"));
    if (!Garante_Forma_Pagamento(*codigo))
        return recusa(QStringLiteral("Forma de pagamento nao cadastrada na tabela interna FORMA_PG_DUPREC"),
            kTituloForma, QStringLiteral("FORMA"));
    const bool credito = Forma_Lanca_Credito_Bancario(*codigo);
    const LancamentoBancarioBaixa lancamento { p.contaBancaria, p.filialBancaria, p.documentoBancario, p.contaCaixa,
        p.historicoBancario };
    if (credito && !Confere_Lancamento_Bancario(lancamento)) {
        resposta.foco = QStringLiteral("BANCO");
        return resposta;
    }
    // Judged as typed, before the rounding below: -0,004 would be 0,00 once rounded.
    if (const std::optional<QString> foco = Ajuste_Negativo(p.acrescimos, p.descontos)) {
        resposta.foco = *foco;
        return resposta;
    }
    // Amounts typed with more places are money only once rounded to cents.
    ValoresBaixa valores = Calcula_SubTotal(p.documento, p.acrescimos.arredondado(2, Arredondamento::MeioParaCima),
        p.descontos.arredondado(2, Arredondamento::MeioParaCima),
        lerNumero(Limpa_Valor_Monetario(p.valorRecebido)).value_or(Decimal()));
    // The lowered amount goes back formatted for the field, and the settlement has to be started
    // again with it.
    if (!Confere_Valor_Recebido(valores)) {
        resposta.foco = QStringLiteral("VALOR");
        resposta.valorRecebido = Formata_Valor_Duas_Casas(valores.recebido);
        return resposta;
    }
    // A discount above the document gets this far when the amount typed is zero: 100,00 - 150,00
    // gives -50,00, which is taken over as the amount received, equals the subtotal and so passes
    // the check before.
    if (valores.recebido.negativo() || valores.saldo.negativo())
        return recusa(
            QStringLiteral("Valor não pode ser negativo"), QStringLiteral("ERRO VALOR PAGO"), QStringLiteral("VALOR"));
    if (credito && !Confere_Valor_Do_Credito(p.forma, valores.recebido)) {
        resposta.foco = QStringLiteral("VALOR");
        return resposta;
    }

    // The register day the receipt goes into, found with the register's check; taken again when it is written.
    const LancamentoNoCaixa caixa(*pagamento, Forma_Exige_Caixa(*codigo), {}, dup->filial);
    if (ExibeMsg(QStringLiteral("Confirma a baixa do documento ?"), QStringLiteral("BAIXAR DOC."), MsgPergunta)
        != RespSim)
        return resposta;
    // The right of the bank credit may be authorised by another user: asked before the unit of work.
    if (credito && !Verifica_Acesso(QStringLiteral("MBC_CONS"), true)) {
        resposta.foco = QStringLiteral("BANCO");
        return resposta;
    }
    // Gathered before the transaction begins and stored within it by Grava_Cheques_PreDatados.
    // Without a list the call ends with nothing written.
    QList<ChequePreDatado> cheques;
    if (codigo == 2) {
        const QString cpf = Consulta_Valor_SQL(
            QStringLiteral("SELECT CGC_CPF FROM CLIENTES WHERE CODIGO_CLIENTE = ?"), { dup->cliente })
                                .toString();
        const auto recebidos
            = Recebe_Cheques_PreDatados(QString::number(dup->cliente), cpf, true, valores.recebido, dup->numero);
        if (!recebidos)
            return resposta;
        cheques = *recebidos;
    }

    // Declared outside the try so that the catch can read it: the steps set it before they write,
    // and the last value tells where a failure happened.
    Etapa etapa;
    try {
        // Names an account to lock just for a bank credit. The writes inside all take t, so they
        // stand or fall together.
        Com_Contas_Travadas(
            credito ? QStringList { p.contaBancaria.trimmed() } : QStringList {}, [&](TDescTransacao& t) {
                etapa = { QStringLiteral("A Transação será cancelada"), QStringLiteral("ERRO BAIXAR DOC.") };
                const std::optional<DiaDeCaixa> dia = caixa.tomar(t);
                std::optional<QString> difGerada;
                std::optional<qint64> ordemDifGerada;
                // Comes before the receipt, which records the number and key of the document made
                // for the rest. Of 105,00 with 60,00 received, 45,00 goes into it; a due date that
                // cannot be read is passed as a null date.
                if (valores.saldo > Decimal()) {
                    etapa = { QStringLiteral("Erro ao lançar documento ref. diferença a receber"),
                        QStringLiteral("ERRO GERAR DOC. DIFERENÇA") };
                    const DiferencaDaBaixa diferenca
                        = Gera_Diferenca_Da_Baixa(*dup, valores.saldo, lerData(p.vencimentoSaldo).value_or(QDate()), t);
                    difGerada = diferenca.difGerada;
                    ordemDifGerada = diferenca.ordem;
                }
                // Updates a cheque already stored; the check further up made sure of a key above 0
                // and a supplier that is not blank.
                if (codigo == 2 && *resposta.favorecerFornecedor) {
                    etapa = { QStringLiteral("Erro ao lançar fornecedor favorecido do cheq. pré-datado."),
                        QStringLiteral("ERRO FAVORECIDO CHEQUE PRÉ-DATADO") };
                    AlteraRegistro(QStringLiteral("CHEQ_PRE"), QStringLiteral("CODIGO_FORNEC"),
                        p.fornecedor.trimmed().toInt(),
                        Condicao(QStringLiteral("where CHAVE_CHEQ_PRE = ?"), { p.chequeFavorecido }), t);
                }
                etapa = { QStringLiteral("Erro ao baixa documento.|Transação será cancelada."),
                    QStringLiteral("ERRO BAIXAR DOCUMENTO") };
                Quita_Duplicata(*dup,
                    { *pagamento, *codigo, valores.recebido, valores.acrescimos, valores.descontos, difGerada, {}, dia,
                        ordemDifGerada, {}, {} },
                    t);
                Quita_Venda_Da_Duplicata(dup->chaveVenda, *pagamento, t);
                // The cut to 200 characters applies to the whole text, number and history
                // together.
                Auditoria_Sistema(QStringLiteral("A"),
                    (QStringLiteral("BAIXOU CONTAS A RECEBER NR ") + dup->numero + QStringLiteral(", Historico :")
                        + dup->historico)
                        .left(200),
                    t);
                // Back to the general texts, so that a failure from here on is not told as one of
                // the receipt.
                etapa = { QStringLiteral("A Transação será cancelada"), QStringLiteral("ERRO BAIXAR DOC.") };
                const Condicao linha(QStringLiteral("where ORDEM = ?"), { dup->ordem });
                // The cheques are stored once the receipt is written, and the number this gives is
                // then put on the receivable's row as text.
                if (codigo == 2)
                    AlteraRegistro(QStringLiteral("DUP_REC"), QStringLiteral("NUMERO_LCTO_CHEQ_PRE"),
                        QString::number(Grava_Cheques_PreDatados(cheques, t)), linha, t);
                if (credito) {
                    // The catch below compares this title to send the focus to the bank fields, so
                    // both copies must stay the same.
                    etapa
                        = { QStringLiteral("A Transação será cancelada"), QStringLiteral("ERRO GRAVAR MOV. BANCÁRIO") };
                    const qint64 movimento = Lanca_Credito_Da_Baixa(lancamento, valores.recebido, *pagamento, t);
                    AlteraRegistro(QStringLiteral("DUP_REC"), QStringLiteral("NUMERO_LCTO_BANC"), movimento, linha, t);
                    etapa = { QStringLiteral("A Transação será cancelada"), QStringLiteral("ERRO BAIXAR DOC.") };
                }
            });
    } catch (const AbortoSilencioso&) {
        return resposta;
    } catch (const DuplicataMudou& erro) {
        return recusa(erro.mensagem(), QStringLiteral("ERRO BAIXA"), {});
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QLatin1Char('|') + etapa.linha, etapa.titulo, MsgErro);
        if (credito && etapa.titulo == QLatin1String("ERRO GRAVAR MOV. BANCÁRIO"))
            resposta.foco = QStringLiteral("BANCO");
        return resposta;
    }
    // Set once the transaction has ended without an exception. The situation read back chooses the
    // closing box and does not alter the reply.
    resposta.baixada = true;
    const QString situacao
        = Consulta_Valor_SQL(QStringLiteral("SELECT SITUACAO FROM DUP_REC WHERE ORDEM = ?"), { p.ordem })
              .toString()
              .trimmed();
    if (situacao == QLatin1String("Q"))
        ExibeMsg(QStringLiteral("O documento foi baixado com sucesso.|") + linhaOS, QStringLiteral("BAIXA DOCUMENTO"),
            MsgInformacao);
    else
        ExibeMsg(QStringLiteral("ERRO: Ocorreu algum erro desconhecido, pois o documento ainda continua como aberto|")
                + linhaOS,
            QStringLiteral("BAIXA DOCUMENTO"), MsgErro);
    return resposta;
}

} // namespace pellurix
