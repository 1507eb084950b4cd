/*
 * Issues, lists, settles, reopens and deletes the money vouchers of employees in VALES_FUN. Reads
 * share one SELECT and one row mapper, while writes run inside a unit of work together with their
 * audit entry. Saving, settling and reopening first ask whether the register of the date concerned
 * is open, then take that register day again inside the transaction. What was read before the
 * transaction may be stale by then, so each change of a stored voucher repeats its condition in
 * the UPDATE, and a mismatch is thrown to make the whole unit fail.
 */
#include "finance/cash/ValesFuncionarios.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

const QString kTabela = QStringLiteral("VALES_FUN");
const QString kTituloLimite = QStringLiteral("ERRO LÍMITE DE VALES");

// Another workstation's voucher took the employee past his limit while this one was being saved.
class LimiteExcedido : public Erro {
public:
    // The message stays empty because the excess itself is what the handler in Grava_Vale needs to
    // build its box.
    explicit LimiteExcedido(const Decimal& excesso)
        : Erro(QString())
        , excesso(excesso)
    {
    }
    Decimal excesso;
};

// A voucher settled, reopened or deleted elsewhere since it was read.
class ValeJaMudou : public Erro {
public:
    using Erro::Erro;
};

bool caixaAberto(const QDate& data)
{
    // An invalid date goes on as empty text, so the decision about a missing date is left to
    // Verifica_Caixa_Aberto.
    return Verifica_Caixa_Aberto(
        data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString(), {}, true, {});
}

QString textoValor(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}

void avisaExcesso(const Decimal& excesso)
{
    ExibeMsg(
        QStringLiteral("O limite de vales foi excedido em R$ ") + formatarComMascara(excesso, QStringLiteral(",0.00")),
        kTituloLimite, MsgErro);
}

struct Limite {
    // Tells an employee without a row in FUNCIONA from one whose limit is zero; both would
    // otherwise show the same limit.
    bool cadastrado = false;
    Decimal limite;
};
Limite limiteDe(int funcionario)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT LIMITE_VALE FROM FUNCIONA WHERE CODIGO = ?"), { funcionario });
    if (!q.next())
        return {};
    return { true, decimalDoCampo(q, 0) };
}

// What the employee's open vouchers add up to once this voucher holds `valor` (its stored value, while open,
// replaced by the new one).
Decimal somaComVale(int funcionario, qint64 numero, const Decimal& valor)
{
    // For an employee with open vouchers of 300, raising one of them from 100 to 150 gives 300 -
    // 100 + 150 = 350. A new voucher (numero 0) subtracts nothing, and neither does a settled one,
    // since the open sum does not hold it.
    const Decimal guardado = numero > 0
        ? lerNumero(
            Consulta_Valor_SQL(
                QStringLiteral("SELECT VALOR FROM VALES_FUN WHERE NUMERO_VALE = ? AND SITUACAO = 'A'"), { numero })
                .toString())
              .value_or(Decimal())
        : Decimal();
    return Soma_Vales_Abertos(funcionario) - guardado + valor;
}

// Moves the voucher between situations only while it still is in the first one.
void trocaSituacao(qint64 numero, const QString& de, const QString& para, const QVariant& baixa,
    const std::optional<int>& conta, TDescTransacao& t)
{
    // The text and the value list grow side by side, because the placeholders are bound by
    // position: situation, date, the optional account, then number and expected situation. Without
    // an account, CONTA_PLANO is not mentioned and keeps what it holds.
    QString sql = QStringLiteral("UPDATE VALES_FUN SET SITUACAO = ?, DATA_BAIXA = ?");
    QVariantList valores { para, baixa };
    if (conta) {
        sql += QStringLiteral(", CONTA_PLANO = ?");
        valores << *conta;
    }
    // A NULL situation counts as open here, so such a voucher can be settled but not reopened.
    sql += QStringLiteral(" WHERE NUMERO_VALE = ? AND COALESCE(SITUACAO, 'A') = ?");
    valores << numero << de;
    // Any count other than one means the voucher is gone or has left the expected situation.
    // Throwing, rather than returning, undoes what the same unit of work had already written.
    if (Altera_Se_Na_Situacao(sql, valores, t) != 1)
        throw ValeJaMudou(QStringLiteral("A situação do vale Nr. ") + QString::number(numero)
            + QStringLiteral(" foi mudada em outra estação."));
}

ValeFuncionario doRegistro(const QSqlQuery& q)
{
    // Columns are read by position and must follow the order in kSelecao; a column added there in
    // the middle shifts the ones after it.
    ValeFuncionario v;
    v.numero = q.value(0).toLongLong();
    v.funcionario = textoDoCampo(q, 1);
    v.emissao = q.value(2).toDate();
    v.valor = formatarComMascara(decimalDoCampo(q, 3), QStringLiteral(",0.00"));
    v.historico = textoDoCampo(q, 4);
    // Trimmed because callers compare it with exactly "Q", which a padded column value would not
    // match.
    v.situacao = textoDoCampo(q, 5).trimmed();
    v.baixa = q.value(6).toDate();
    v.contaPlano = q.value(7).toInt();
    v.filial = q.value(8).toInt();
    v.nomeFuncionario = textoDoCampo(q, 9);
    return v;
}

// The outer join keeps a voucher whose employee row no longer exists, with no name. The trailing
// space lets callers append their WHERE directly.
const QString kSelecao
    = QStringLiteral("SELECT V.NUMERO_VALE, V.CODIGO_FUNCIONARIO, V.DATA_EMISSAO, V.VALOR, V.HISTORICO, "
                     "V.SITUACAO, V.DATA_BAIXA, V.CONTA_PLANO, V.FILIAL, F.NOME FROM VALES_FUN V LEFT "
                     "JOIN FUNCIONA F ON F.CODIGO = V.CODIGO_FUNCIONARIO ");

} // namespace

std::optional<ValeFuncionario> Le_Vale(qint64 numero)
{
    QSqlQuery q = Executa_Select(kSelecao + QStringLiteral("WHERE V.NUMERO_VALE = ?"), { numero });
    if (!q.next())
        return std::nullopt;
    return doRegistro(q);
}

Decimal Soma_Vales_Abertos(int funcionario)
{
    // SUM over no rows yields NULL rather than 0, so the fallback turns an employee without open
    // vouchers into a zero sum.
    return lerNumero(Consulta_Valor_SQL(QStringLiteral("SELECT SUM(VALOR) AS TOTAL_VALES FROM VALES_FUN WHERE "
                                                       "CODIGO_FUNCIONARIO = ? AND SITUACAO = 'A'"),
                         { funcionario })
                         .toString())
        .value_or(Decimal());
}

QList<ValeFuncionario> Consulta_Vales(const QDate& de, const QDate& ate)
{
    QList<ValeFuncionario> vales;
    // Both ends of the period are included, and the voucher number settles the order within one
    // day.
    QSqlQuery q = Executa_Select(kSelecao
            + QStringLiteral(
                "WHERE V.NUMERO_VALE IS NOT NULL AND V.DATA_EMISSAO BETWEEN ? AND ? ORDER BY V.DATA_EMISSAO, "
                "V.NUMERO_VALE"),
        { de, ate });
    while (q.next())
        vales << doRegistro(q);
    return vales;
}

bool Soma_Vale_Funcionario(int funcionario, qint64 numero, const Decimal& valor, bool& autorizado)
{
    // Stays false when the sum is within the limit. Grava_Vale relies on that: only an excess
    // accepted here lets it skip the second test under the lock.
    autorizado = false;
    const Limite limite = limiteDe(funcionario);
    if (!limite.cadastrado) {
        ExibeMsg(QStringLiteral("Funcionário não cadastrado."), QStringLiteral("ERRO FUNCIONÁRIO"), MsgErro);
        return false;
    }
    const Decimal soma = somaComVale(funcionario, numero, valor);
    // Reaching the limit exactly is allowed. With a limit of 500, a sum of 500 passes silently and
    // one of 520 reports an excess of 20.
    if (soma <= limite.limite)
        return true;
    avisaExcesso(soma - limite.limite);
    const QString status = Consulta_Valor_SQL(
        QStringLiteral("SELECT STATUS_USUARIO FROM FUNCIONA WHERE CODIGO = ?"), { sessao().iCodigoUsuario })
                               .toString()
                               .trimmed();
    if (status == QLatin1String("P")) {
        // The answer to the question is both the authorisation and the result, so declining stops
        // the save without a further box.
        autorizado = ExibeMsg(QStringLiteral("O limite de vales foi excedido.|Deseja fazer o vale assim mesmo?"),
                         QStringLiteral("VALE FUNC."), MsgPergunta)
            == RespSim;
        return autorizado;
    }
    if (!status.isEmpty()) {
        ExibeMsg(QStringLiteral("O limite de vales foi excedido."), kTituloLimite, MsgErro);
        return false;
    }
    autorizado = true;
    return true;
}

ResultadoVale Grava_Vale(const ValeFuncionario& v)
{
    const QString tituloCodigo = QStringLiteral("ERRO CÓD. FUNCIONÁRIO");
    if (v.funcionario.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("O código do funcionário deve ser preenchido."), tituloCodigo, MsgErro);
        return { 0, QStringLiteral("FUNCIONARIO") };
    }
    bool ok = false;
    const int funcionario = v.funcionario.trimmed().toInt(&ok);
    if (!ok || !limiteDe(funcionario).cadastrado) {
        ExibeMsg(QStringLiteral("O código do funcionário foi digitado incorretamente. Tente novamente."), tituloCodigo,
            MsgErro);
        return { 0, QStringLiteral("FUNCIONARIO") };
    }
    const std::optional<Decimal> valor = lerNumero(Limpa_Valor_Monetario(v.valor));
    // The typed text is tested apart from the parsed number, so an empty field is refused while a
    // typed zero goes on.
    if (v.valor.trimmed().isEmpty() || !valor) {
        ExibeMsg(QStringLiteral("O valor do vale deve ser preenchido."), QStringLiteral("ERRO VALOR VALE"), MsgErro);
        return { 0, QStringLiteral("VALOR") };
    }
    // Rounded before the sign and limit tests, so the amount tested is the very amount stored:
    // 10,005 becomes 10.01 in both places.
    const Decimal quantia = valor->arredondado(2, Arredondamento::MeioParaCima);
    if (quantia.negativo()) {
        ExibeMsg(QStringLiteral("O valor do vale não pode ser negativo."), QStringLiteral("ERRO VALOR VALE"), MsgErro);
        return { 0, QStringLiteral("VALOR") };
    }
    if (v.numero > 0) {
        // An early refusal with its own message. A voucher deleted or settled after this read
        // passes here and is stopped by the condition of the UPDATE below.
        const std::optional<ValeFuncionario> guardado = Le_Vale(v.numero);
        if (guardado && guardado->situacao == QLatin1String("Q")) {
            ExibeMsg(
                QStringLiteral("Vale baixada não pode ser alterado."), QStringLiteral("ERRO VALE BAIXADO"), MsgErro);
            return { 0, {} };
        }
    }
    bool autorizado = false;
    // No field is named in the result, as the limit test has already told the user why it refused.
    if (!Soma_Vale_Funcionario(funcionario, v.numero, quantia, autorizado))
        return {};
    if (!caixaAberto(v.emissao))
        return { 0, QStringLiteral("EMISSAO") };
    const LancamentoNoCaixa caixa(v.emissao);
    // The cut to 50 characters comes last because upper-casing can lengthen a text ("ß" becomes
    // "SS").
    const QString historico = v.historico.trimmed().toUpper().left(50);
    qint64 numero = v.numero;
    try {
        // The account list is empty, since a voucher writes no cash movement. The lambda returns
        // nothing, so a refusal inside it has to be thrown.
        Com_Contas_Travadas({}, [&](TDescTransacao& t) {
            caixa.tomar(t);
            // One voucher of an employee at a time: the others wait on his row and count this one.
            {
                const TransacaoEmUso emUso(t);
                QSqlQuery trava = Cria_Query(QStringLiteral("SELECT CODIGO FROM FUNCIONA WHERE CODIGO = ? WITH LOCK"));
                executar(trava, { funcionario });
                // WITH LOCK locks a row when it is fetched, not when the statement is executed, so
                // this call must stay although its result is not used. The lock lasts until the
                // transaction ends.
                trava.next();
                if (!autorizado) {
                    // With a limit of 500 and 300 open, two workstations may each pass the first
                    // test with 150. The first to get the lock commits 450; the second then reads
                    // that sum, reaches 600 and is refused with an excess of 100.
                    const Decimal soma = somaComVale(funcionario, v.numero, quantia);
                    const Decimal limite = limiteDe(funcionario).limite;
                    if (soma > limite)
                        throw LimiteExcedido(soma - limite);
                }
            }
            const QString auditoria
                = textoValor(quantia) + QStringLiteral(" - CÓDIGO - ") + QString::number(funcionario);
            if (v.numero > 0) {
                // Changed only while still open: settled or deleted elsewhere meanwhile, nothing is written.
                if (Altera_Se_Na_Situacao(QStringLiteral("UPDATE VALES_FUN SET CODIGO_FUNCIONARIO = ?, DATA_EMISSAO = "
                                                         "?, HISTORICO = ?, VALOR = ? WHERE NUMERO_VALE = ? AND "
                                                         "COALESCE(SITUACAO, 'A') = 'A'"),
                        { funcionario, v.emissao, historico, QVariant::fromValue(quantia), v.numero }, t)
                    != 1)
                    throw ValeJaMudou(QStringLiteral("O vale Nr. ") + QString::number(v.numero)
                        + QStringLiteral(" foi baixado ou excluído em outra estação.|Nada foi gravado."));
                Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("ALTEROU VALE NO VALOR DE / ") + auditoria, t);
                // Leaves only the lambda; numero still holds the existing voucher's number for the
                // final return.
                return;
            }
            // Assigns the outer variable captured by reference, which is how the new number
            // reaches the caller. The failure paths return 0 instead of it.
            numero = Proxima_Chave_Generator(
                QStringLiteral("GEN_VALES_FUN_NUMERO"), kTabela, QStringLiteral("NUMERO_VALE"));
            // Columns and values are parallel lists and must keep the same order. Settlement date
            // and account are left out until the voucher is settled.
            InsereRegisto(kTabela,
                { QStringLiteral("NUMERO_VALE"), QStringLiteral("CODIGO_FUNCIONARIO"), QStringLiteral("DATA_EMISSAO"),
                    QStringLiteral("VALOR"), QStringLiteral("FILIAL"), QStringLiteral("SITUACAO"),
                    QStringLiteral("HISTORICO") },
                { numero, funcionario, v.emissao, QVariant::fromValue(quantia), sessao().iCodigoFilial,
                    QStringLiteral("A"), historico },
                t);
            Auditoria_Sistema(QStringLiteral("I"), QStringLiteral("INCLUIU VALE NO VALOR DE / ") + auditoria, t);
        });
    } catch (const AbortoSilencioso&) {
        return {};
    } catch (const LimiteExcedido& erro) {
        // This handler stands ahead of the general one, which would have only the empty message of
        // LimiteExcedido to show.
        avisaExcesso(erro.excesso);
        ExibeMsg(QStringLiteral("O limite de vales foi excedido."), kTituloLimite, MsgErro);
        return {};
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO GRAVAR VALE FUNC."), MsgErro);
        return {};
    }
    return { numero, {} };
}

bool Exclui_Vale(qint64 numero)
{
    // Read before the question because the audit entry needs the amount and the employee, which
    // are gone once the row is deleted. A missing voucher returns false without a box.
    const std::optional<ValeFuncionario> v = Le_Vale(numero);
    if (!v)
        return false;
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir o vale atual |") + QString::number(numero) + QLatin1Char('?'),
            QStringLiteral("EXCLUIR VALE FUNC."), MsgPergunta)
        != RespSim)
        return false;
    return Executa_Unidade_De_Trabalho(QStringLiteral("ERRO EXCLUIR VALE FUNC."), [&](TDescTransacao& t) {
        Auditoria_Sistema(QStringLiteral("E"),
            QStringLiteral("EXCLUIU VALE NO VALOR DE / ") + v->valor + QStringLiteral(" - CÓDIGO - ") + v->funcionario,
            t);
        ExcluiRegistro(kTabela, Condicao(QStringLiteral("where NUMERO_VALE = ?"), { numero }), t);
    });
}

bool Baixa_Vale(qint64 numero, const QDate& data, int conta)
{
    const QString titulo = QStringLiteral("ERRO BAIXA VALE");
    const std::optional<ValeFuncionario> v = Le_Vale(numero);
    if (!v) {
        ExibeMsg(QStringLiteral("Vale inexistente."), titulo, MsgErro);
        return false;
    }
    if (v->situacao == QLatin1String("Q")) {
        ExibeMsg(QStringLiteral("O vale já foi baixado. Impossível baixar novamente."), titulo, MsgErro);
        return false;
    }
    if (!caixaAberto(data))
        return false;
    const LancamentoNoCaixa caixa(data);
    return Executa_Unidade_De_Trabalho(titulo, [&](TDescTransacao& t) {
        caixa.tomar(t);
        // Repeats the situation test made above at the moment of writing, so two workstations
        // cannot both settle the voucher: the second one's UPDATE finds no open row and throws.
        trocaSituacao(numero, QStringLiteral("A"), QStringLiteral("Q"), data, conta, t);
        Auditoria_Sistema(
            QStringLiteral("A"), QStringLiteral("BAIXOU VALE DE FUNCIONÁRIO NRO. ") + QString::number(numero), t);
    });
}

bool Baixa_Vales_Total_Debito(const QString& funcionario, const QDate& data, int conta)
{
    if (funcionario.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("O código do funcionário deve ser preenchido."),
            QStringLiteral("ERRO CÓD. FUNCIONÁRIO"), MsgErro);
        return false;
    }
    if (!caixaAberto(data))
        return false;
    QList<qint64> numeros;
    // The list is fixed before the transaction begins, so a voucher issued afterwards stays open.
    // The ascending order makes two workstations settling the same employee reach the rows in the
    // same sequence.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NUMERO_VALE FROM VALES_FUN WHERE CODIGO_FUNCIONARIO = ? AND "
                                                "TRIM(SITUACAO) = 'A' ORDER BY NUMERO_VALE"),
        { funcionario.trimmed().toInt() });
    while (q.next())
        numeros << q.value(0).toLongLong();
    const LancamentoNoCaixa caixa(data);
    return Executa_Unidade_De_Trabalho(QStringLiteral("ERRO TOTAL DÉBITO"), [&](TDescTransacao& t) {
        caixa.tomar(t);
        for (const qint64 numero : numeros) {
            // If vouchers 11, 12 and 13 were listed and 12 has been settled elsewhere meanwhile,
            // the throw at 12 also undoes 11, and 13 is not reached.
            trocaSituacao(numero, QStringLiteral("A"), QStringLiteral("Q"), data, conta, t);
            Auditoria_Sistema(
                QStringLiteral("A"), QStringLiteral("BAIXOU VALE DE FUNCIONÁRIO NRO. ") + QString::number(numero), t);
        }
    });
}

bool Cancela_Baixa_Vale(qint64 numero)
{
    const QString titulo = QStringLiteral("ERRO CANCELAR BAIXA");
    const std::optional<ValeFuncionario> v = Le_Vale(numero);
    if (!v)
        return false;
    if (v->situacao != QLatin1String("Q")) {
        ExibeMsg(QStringLiteral("O vale ainda não foi baixado. Impossível cancelar baixa."), titulo, MsgErro);
        return false;
    }
    // The day that must be open is the one the voucher was settled on, not today's or its issue
    // date.
    if (!caixaAberto(v->baixa))
        return false;
    const LancamentoNoCaixa caixa(v->baixa);
    if (!Executa_Unidade_De_Trabalho(titulo, [&](TDescTransacao& t) {
            caixa.tomar(t);
            // The null date clears DATA_BAIXA while keeping the date type for the binding. Once
            // back in "A", the voucher counts again in Soma_Vales_Abertos.
            trocaSituacao(
                numero, QStringLiteral("Q"), QStringLiteral("A"), QVariant(QMetaType(QMetaType::QDate)), {}, t);
            Auditoria_Sistema(
                QStringLiteral("A"), QStringLiteral("CANCELOU A BAIXA DO VALE NRO. ") + QString::number(numero), t);
        }))
        return false;
    // Shown only after the unit of work has succeeded, so the user is not told of a cancellation
    // that was undone.
    ExibeMsg(
        QStringLiteral("A baixa do vale foi cancelada com sucesso."), QStringLiteral("CANCELAR BAIXA"), MsgInformacao);
    return true;
}

} // namespace pellurix
