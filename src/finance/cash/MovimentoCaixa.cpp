/*
 * Saves, reads back and deletes cash movements in the CAIXA table. Grava_Lancamento_Caixa and
 * Exclui_Lancamento_Caixa first go through their checks and questions with no unit of work open,
 * then write the row and its audit line in one unit that ends in a commit. That block runs inside
 * Repete_Se_Conflito and may run again from its start, so it holds database work and no question
 * to the user. A refusal comes back as an empty key with the name of the field to fix, or as false
 * from the delete.
 */
#include "finance/cash/MovimentoCaixa.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/LancamentoDaVenda.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// A typed code: digits only (with an optional minus), else nothing.
std::optional<int> codigoDigitado(const QString& texto)
{
    // A text that is not wholly a number, such as "12a", gives nothing instead of a partial 12, so
    // the callers can tell it from a real code.
    bool ok = false;
    const int codigo = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(codigo) : std::nullopt;
}

// Table and column names cannot be bound as parameters, so they are joined into the text; callers
// must pass fixed names and leave what the user typed to the bound code.
bool existeMovimentoCaixa(const QString& tabela, const QString& coluna, int codigo)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT FIRST 1 1 FROM ") + tabela + QStringLiteral(" WHERE ") + coluna + QStringLiteral(" = ?"),
        { codigo });
    return q.next();
}

// Shows the box and builds the refused result in one step, so a failing check can return this call
// directly.
ResultadoLancamentoCaixa recusaMovimentoCaixa(const QString& texto, const QString& titulo, const QString& campo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return { std::nullopt, campo };
}

QString valorParaAuditoria(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral("0.00"));
}

// Runs in the catch blocks, after the exception has left the block that owns the unit of work, so
// no unit stays open while the box waits for the user.
void falhaNaTransacao(const std::exception& erro, const QString& titulo)
{
    ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), titulo, MsgErro);
}

} // namespace

QString Nome_Conta_Caixa(const QString& conta)
{
    // A text that is no number ends here with an empty name and no query.
    const auto codigo = codigoDigitado(conta);
    if (!codigo)
        return {};
    return Consulta_Valor_SQL(QStringLiteral("SELECT NOME FROM CONTAS WHERE CONTA = ?"), { *codigo })
        .toString()
        .trimmed();
}

// Recusa_Lancamento_Da_Venda returns the reason as text, and an empty optional means the movement
// may change. The save and the delete both call this before they open their unit.
bool Lancamento_Caixa_Pode_Mudar(qint64 chave, const QString& titulo)
{
    const std::optional<QString> recusa = Recusa_Lancamento_Da_Venda(chave);
    if (recusa)
        ExibeMsg(*recusa, titulo, MsgAviso);
    return !recusa;
}

ResultadoLancamentoCaixa Grava_Lancamento_Caixa(const DiaDeCaixa& dia, const LancamentoCaixa& l)
{
    const QString valorTexto = l.valor.trimmed();
    // The exact text "0,00" counts as an untouched value field. With account, branch and history
    // blank too, the result has neither key nor field, which sets it apart from a refusal, where
    // the field is named. A typed "0" is not blank here and goes on to the checks.
    const bool valorVazio = valorTexto.isEmpty() || valorTexto == QLatin1String("0,00");
    if (l.filial.trimmed().isEmpty() && l.conta.trimmed().isEmpty() && l.historico.trimmed().isEmpty() && valorVazio)
        return {};
    const std::optional<int> chaveDada = l.chave.trimmed().isEmpty() ? std::nullopt : codigoDigitado(l.chave);
    // Comes before the field checks, so a movement that may not change is refused at once and the
    // user does not correct fields in vain.
    if (chaveDada && !Lancamento_Caixa_Pode_Mudar(*chaveDada, QStringLiteral("ALTERAR MOV. CAIXA")))
        return { std::nullopt, QStringLiteral("VALOR") };
    const QString tituloConta = QStringLiteral("ERRO CÓD. CONTA CAIXA");
    if (l.conta.trimmed().isEmpty())
        return recusaMovimentoCaixa(QStringLiteral("O código da conta não pode ser em branco. Tente novamente."),
            tituloConta, QStringLiteral("CONTA"));
    // A malformed code and a code absent from CONTAS get the same message; the number test comes
    // first because the query needs an int.
    const auto conta = codigoDigitado(l.conta);
    if (!conta || !existeMovimentoCaixa(QStringLiteral("CONTAS"), QStringLiteral("CONTA"), *conta))
        return recusaMovimentoCaixa(QStringLiteral("O código da conta foi digitado incorretamente. Tente novamente."),
            tituloConta, QStringLiteral("CONTA"));
    const QString dataTexto = dia.data.isValid() ? dia.data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    // Extra-cash movements skip both day checks, so they can get past this point with no valid
    // date. Till movements need a date and an open register day.
    if (!l.extraCaixa) {
        if (dataTexto.isEmpty())
            return recusaMovimentoCaixa(QStringLiteral("A data do caixa não pode ser em branco. Tente novamente."),
                QStringLiteral("ERRO DATA DO CAIXA"), QStringLiteral("DATA"));
        // This early answer spares the user the remaining checks, but the day can still close
        // before the write, so the unit of work takes the day itself.
        if (!Verifica_Caixa_Aberto(dataTexto, {}, false, dia.operador))
            return { std::nullopt, QStringLiteral("DATA") };
    }
    const QString tituloFilial = QStringLiteral("ERRO CÓD. DA FILIAL");
    if (l.filial.trimmed().isEmpty())
        return recusaMovimentoCaixa(
            QStringLiteral("O código da filial deve ser preenchido."), tituloFilial, QStringLiteral("FILIAL"));
    const auto filial = codigoDigitado(l.filial);
    if (!filial || !existeMovimentoCaixa(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), *filial))
        return recusaMovimentoCaixa(
            QStringLiteral("O código da filial não foi encontrado."), tituloFilial, QStringLiteral("FILIAL"));
    const QString historico = l.historico.trimmed().toUpper();
    if (historico.isEmpty())
        return recusaMovimentoCaixa(QStringLiteral("O historico deve ser preenchido."),
            QStringLiteral("ERRO HISTORICO"), QStringLiteral("HISTORICO"));
    const QString tituloValor = QStringLiteral("ERRO VALOR DO CAIXA");
    if (valorTexto.isEmpty())
        return recusaMovimentoCaixa(QStringLiteral("O valor do caixa não pode ser em branco. Tente novamente."),
            tituloValor, QStringLiteral("VALOR"));
    // Text that still cannot be read as a number after the clean-up is refused with the same
    // message as a blank value.
    const std::optional<Decimal> lido = lerNumero(Limpa_Valor_Monetario(valorTexto));
    if (!lido)
        return recusaMovimentoCaixa(QStringLiteral("O valor do caixa não pode ser em branco. Tente novamente."),
            tituloValor, QStringLiteral("VALOR"));
    // Rounding comes before the zero test, so the test sees the amount that will be stored: 0,004
    // becomes 0.00 and is refused, while 0,005 becomes 0.01 and passes.
    const Decimal valor = lido->arredondado(2, Arredondamento::MeioParaCima);
    if (valor.isZero())
        return recusaMovimentoCaixa(
            QStringLiteral("O valor do caixa não pode ser 0. Tente novamente."), tituloValor, QStringLiteral("VALOR"));
    // Asked once the fields have passed, for a changed movement as well as for a new one.
    if (!Verifica_Acesso(QStringLiteral("LCX_NOVO"), true))
        return { std::nullopt, QStringLiteral("VALOR") };

    const QString extra = l.extraCaixa ? QStringLiteral("S") : QStringLiteral("N");
    const QString auditoria = historico.left(30) + QStringLiteral(" - VALOR : ") + valorParaAuditoria(valor);
    try {
        // Another workstation's booking into the same day: the unit runs again, never shown.
        const qint64 chave = Repete_Se_Conflito([&] {
            // Created inside the repeated block so that each run starts with its own unit and
            // carries nothing over from the run that met the conflict.
            UnidadeDeTrabalho unidade;
            // Money of the till goes into the day only while it is open; extra-cash movements are booked anywhere.
            if (!l.extraCaixa)
                LancamentoNoCaixa(dia).tomar(unidade);
            qint64 chave = 0;
            if (chaveDada) {
                chave = *chaveDada;
                const Condicao onde(QStringLiteral(" where CHAVE_CAIXA = ?"), { chave });
                // Shift, department and operator are not in this list, so a change leaves those of
                // the stored row as they were.
                const QList<std::pair<QString, QVariant>> colunas { { QStringLiteral("DATA"), dia.data },
                    { QStringLiteral("HISTORICO"), historico }, { QStringLiteral("VALOR"), QVariant::fromValue(valor) },
                    { QStringLiteral("NUMERO_CONTA"), *conta }, { QStringLiteral("FILIAL"), *filial },
                    { QStringLiteral("EXTRA_CAIXA"), extra } };
                // Each column is a separate update, but all share the unit, so they take effect
                // together at the commit.
                for (const auto& [coluna, novo] : colunas)
                    AlteraRegistro(QStringLiteral("CAIXA"), coluna, novo, onde, unidade);
                Auditoria_Sistema(
                    QStringLiteral("A"), QStringLiteral("ALTEROU LANÇAMENTO CAIXA / ") + auditoria, unidade);
            } else {
                // Drawn inside the block, so a run repeated after a conflict asks for another key
                // and the sequence may skip numbers.
                chave = Proxima_Chave_Caixa();
                // An invalid date is bound as a typed null, so DATA stays empty; only an
                // extra-cash movement can get here without a date.
                InsereRegisto(QStringLiteral("CAIXA"),
                    { QStringLiteral("CHAVE_CAIXA"), QStringLiteral("DATA"), QStringLiteral("HISTORICO"),
                        QStringLiteral("VALOR"), QStringLiteral("NUMERO_CONTA"), QStringLiteral("FILIAL"),
                        QStringLiteral("TURNO"), QStringLiteral("DEPARTAMENTO"), QStringLiteral("OPERADOR"),
                        QStringLiteral("EXTRA_CAIXA") },
                    { chave, dia.data.isValid() ? QVariant(dia.data) : QVariant(QMetaType(QMetaType::QDate)), historico,
                        QVariant::fromValue(valor), *conta, *filial, dia.turno, dia.departamento,
                        valorOperador(dia.operador), extra },
                    unidade);
                Auditoria_Sistema(
                    QStringLiteral("I"), QStringLiteral("INCLUIU LANÇAMENTO CAIXA / ") + auditoria, unidade);
            }
            unidade.commit();
            return chave;
        });
        return { chave, {} };
    } catch (const AbortoSilencioso&) {
        // Ends the save without a box from here, unlike the general handler below, which tells the
        // error.
        return { std::nullopt, QStringLiteral("VALOR") };
    } catch (const std::exception& erro) {
        falhaNaTransacao(erro, QStringLiteral("ERRO AO GRAVAR LANÇAMENTO MOV. CAIXA"));
        return { std::nullopt, QStringLiteral("VALOR") };
    }
}

// Gives the row back as field texts, the same form Grava_Lancamento_Caixa takes, with the value
// formatted for the screen. Only "S" in EXTRA_CAIXA reads as extra cash.
std::optional<LancamentoCaixa> Le_Lancamento_Caixa(qint64 chave)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NUMERO_CONTA, FILIAL, HISTORICO, VALOR, EXTRA_CAIXA FROM "
                                                "CAIXA WHERE CHAVE_CAIXA = ?"),
        { chave });
    if (!q.next())
        return std::nullopt;
    LancamentoCaixa l;
    l.chave = QString::number(chave);
    l.conta = textoDoCampo(q, 0);
    l.filial = textoDoCampo(q, 1);
    l.historico = textoDoCampo(q, 2);
    l.valor = formatarComMascara(decimalDoCampo(q, 3), QStringLiteral(",##0.00"));
    l.extraCaixa = textoDoCampo(q, 4) == QLatin1String("S");
    return l;
}

bool Exclui_Lancamento_Caixa(const DiaDeCaixa& dia, qint64 chave)
{
    if (!Verifica_Acesso(QStringLiteral("LCX_EXC"), true))
        return false;
    if (!Verifica_Caixa_Aberto(dia.data.toString(QStringLiteral("dd/MM/yyyy")), {}, false, dia.operador))
        return false;
    const std::optional<LancamentoCaixa> l = Le_Lancamento_Caixa(chave);
    // Either sign is enough to protect an opening balance: the history text, compared without
    // regard to case or outer spaces, or account -17. A row that is already gone takes the same
    // exit, and neither case shows a box here.
    if (!l || l->historico.trimmed().toUpper() == QLatin1String("SALDO ANTERIOR")
        || l->conta.trimmed() == QString::number(contas_caixa::SaldoAnterior))
        return false;
    if (!Lancamento_Caixa_Pode_Mudar(chave, QStringLiteral("EXCLUIR MOV. CAIXA")))
        return false;
    // Asked before the unit opens, so the register day is not held while the user decides.
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir o movimento de caixa: ") + l->chave + QStringLiteral(" - ")
                + l->historico + QStringLiteral(" ? "),
            QStringLiteral("EXCLUIR MOV. CAIXA"), MsgPergunta)
        != RespSim)
        return false;
    try {
        Repete_Se_Conflito([&] {
            UnidadeDeTrabalho unidade;
            // The day is taken again inside the unit because the earlier check may be out of date
            // by the time the question is answered.
            LancamentoNoCaixa(dia).tomar(unidade);
            // Written in the same unit as the delete, so the audit line and the removal are
            // committed together.
            Auditoria_Sistema(QStringLiteral("E"),
                QStringLiteral("EXCLUIU LANÇAMENTO CAIXA / ") + l->historico + QStringLiteral(" - VALOR : ")
                    + valorParaAuditoria(Valor_Texto_Para_Float(l->valor)),
                unidade);
            ExcluiRegistro(
                QStringLiteral("CAIXA"), Condicao(QStringLiteral(" where CHAVE_CAIXA = ?"), { chave }), unidade);
            unidade.commit();
        });
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        falhaNaTransacao(erro, QStringLiteral("ERRO AO EXCLUIR LANÇAMENTO MOV. CAIXA"));
        return false;
    }
}

} // namespace pellurix
