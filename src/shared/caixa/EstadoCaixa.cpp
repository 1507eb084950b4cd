/*
 * Answers from the AB_CAIX rows whether a register day is open or closed, which date and shift are
 * current and which day came before. The look-ups read the register rules afresh and pass the
 * branch through `filialDoCaixa` before they query, so a query written without that step would
 * look at the wrong register where branches share one. Nearly all of it only reads; the exception
 * is Verifica_Caixa_Aberto, which can reopen a closed day in a unit of work of its own, after its
 * questions have been answered.
 */
#include "shared/caixa/EstadoCaixa.h"

#include "platform/Relogio.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
// What a masked date field holds while nothing is typed: the two slashes among eight blanks. It is
// not an empty text, so it is compared apart from `isEmpty`.
const QString kMascaraData = QStringLiteral("  /  /    ");
const QString kTituloErro = QStringLiteral("ERRO CAIXA");
// Where the cashier opens the day: the toolbar's cash screen, whose chooser and screen have the button.
const QString kOndeAbrirCaixa
    = QStringLiteral("Abra o caixa do dia em \"Gerenc. Caixa\" (Ctrl+F3), botão \"Abrir Caixa\".");

bool existeLinha(const QString& sql, const QVariantList& valores)
{
    QSqlQuery consulta = Executa_Select(sql, valores);
    return consulta.next();
}

// No row and a field of blanks both come back as an empty text, so callers read "empty" as "none
// found".
QString primeiroTexto(const QString& sql, const QVariantList& valores)
{
    QSqlQuery consulta = Executa_Select(sql, valores);
    return consulta.next() ? textoDoCampo(consulta, 0).trimmed() : QString();
}

// Filters shared by the shift look-ups; the department is the operator's when one is given.
struct FiltroTurno {
    QString sql;
    QVariantList valores;
};

// With an operator the given department is replaced by that of his newest open register, whatever
// the caller passed. When he has none open it becomes empty and the department condition drops
// out, leaving operator and branch. `valores` must keep the order of the marks in `sql`:
// department, operator, branch.
FiltroTurno filtroTurno(int filial, QString departamento, const QString& operador)
{
    const QVariant codigo = valorOperador(operador);
    if (!codigo.isNull()) {
        departamento = primeiroTexto(QStringLiteral("SELECT DEPARTAMENTO FROM AB_CAIX WHERE SITUACAO = 'A' AND "
                                                    "OPERADOR = ? AND FILIAL = ? ORDER BY DATA DESC, TURNO DESC"),
            { codigo, filial });
    }
    FiltroTurno filtro;
    if (!departamento.isEmpty()) {
        filtro.sql += QStringLiteral(" AND DEPARTAMENTO = ?");
        filtro.valores << departamento;
    }
    if (!codigo.isNull()) {
        filtro.sql += QStringLiteral(" AND OPERADOR = ?");
        filtro.valores << codigo;
    }
    filtro.sql += QStringLiteral(" AND FILIAL = ?");
    filtro.valores << filial;
    return filtro;
}

void padraoSeVazio(QString& turno, bool padrao)
{
    if (turno.isEmpty() && padrao)
        turno = QStringLiteral("01");
}

// The only messages of Verifica_Caixa_Aberto; no transaction is open.
void avisarDataIncorreta(const QString& data)
{
    ExibeMsg(
        QStringLiteral("(") + data + QStringLiteral(")|") + QStringLiteral("|Data incorreta"), kTituloErro, MsgErro);
}

// For another branch's register the advice is to enter that branch, because the cash screen here
// opens only the logged branch's; a blank operator leaves his part out of the text.
void avisarCaixaNaoAberto(const QString& data, const QString& operador, const QString& nomeOperador, int outraFilial)
{
    const QString quem = operador.isEmpty()
        ? QString()
        : QStringLiteral(", Operador ") + operador + QStringLiteral(" - ") + nomeOperador.left(25);
    const QString onde = outraFilial > 0
        ? QStringLiteral("O documento é da filial ") + QString::number(outraFilial)
            + QStringLiteral(" e o dinheiro dele conta no caixa dela: abra o caixa do dia entrando na filial ")
            + QString::number(outraFilial) + QLatin1Char('.')
        : kOndeAbrirCaixa;
    ExibeMsg(Nome_Do_Caixa(outraFilial) + QStringLiteral(" para ") + data + quem + QStringLiteral(" não está aberto.|")
            + onde,
        kTituloErro, MsgAviso);
}
} // namespace

QString Texto_Onde_Abrir_Caixa()
{
    return kOndeAbrirCaixa;
}

namespace {
// Compares the register branches, not the branches themselves. Logged in branch 1 with a document
// of branch 2: if the rules send 2 to register 1, both sides are 1 and the result is 0; if 2 keeps
// its own register, the result is 2.
int outraFilialDoCaixa(int filial, const RegrasCaixa& regras)
{
    const int doCaixa = regras.filialDoCaixa(filial > 0 ? filial : sessao().iCodigoFilial);
    return doCaixa == regras.filialDoCaixa(sessao().iCodigoFilial) ? 0 : doCaixa;
}
} // namespace

int Outra_Filial_Do_Caixa(int filial)
{
    // The logged branch's own register needs no settings read: it is never another's.
    if (filial <= 0 || filial == sessao().iCodigoFilial)
        return 0;
    return outraFilialDoCaixa(filial, RegrasCaixa::ler());
}

// Another branch's register is named, and opened there: this workstation's screens open the logged branch's.
QString Nome_Do_Caixa(int filial)
{
    const int outra = Outra_Filial_Do_Caixa(filial);
    return outra > 0 ? QStringLiteral("Caixa da filial ") + QString::number(outra) : QStringLiteral("Caixa");
}

// Goes from the cheapest answer to the dearest: an unreadable date is refused, a date without
// registers passes when the rule is "N", an open row passes, no closed row gives the "not open"
// warning, and a closed one gives the "already closed" warning and perhaps the offer to reopen.
// The messages come while no unit of work is open, and the one unit starts after the last
// question.
bool Verifica_Caixa_Aberto(
    const QString& data, const QString& departamento, bool reabrir, const QString& operador, int filialDada)
{
    Q_UNUSED(departamento)
    const auto dia = lerData(data);
    if (!dia) {
        avisarDataIncorreta(data);
        return false;
    }
    const RegrasCaixa regras = RegrasCaixa::ler();
    const int filial = regras.filialDoCaixa(filialDada > 0 ? filialDada : sessao().iCodigoFilial);
    const int outraFilial = outraFilialDoCaixa(filialDada, regras);
    const QString operadorDado = regras.operadorDoCaixa(operador);
    const QVariant codigo = valorOperador(operadorDado);
    // The condition and its value hang on the same test of `operadorDado`; if one were added
    // without the other, the marks and the bound values would no longer match. The operator comes
    // last in both.
    const QString doOperador = operadorDado.isEmpty() ? QString() : QStringLiteral(" AND OPERADOR = ?");
    QVariantList valores { *dia, filial };
    if (!operadorDado.isEmpty())
        valores << codigo;
    // Without register control a date whose register was never opened takes any booking; once its registers were
    // opened and all closed, the booking would land in a closed day, which never changes: it waits for one open.
    if (regras.dataCaixa == QLatin1String("N")
        && !existeLinha(QStringLiteral("Select SITUACAO From AB_CAIX Where DATA = ? AND FILIAL = ?") + doOperador,
            valores))
        return true;
    // One open row of the date is enough, whatever its shift or department: with shift "01" closed
    // and "02" open the date passes.
    if (existeLinha(QStringLiteral("Select SITUACAO From AB_CAIX Where SITUACAO = 'A' AND DATA = ? AND FILIAL = ?")
                + doOperador,
            valores))
        return true;
    // The highest closed shift is the one named and the only one offered again: with "01" and "02"
    // both closed, "02" is reopened and "01" stays closed. An empty result is taken as a day that
    // was not opened.
    const QString turnoFechado = primeiroTexto(QStringLiteral("Select TURNO From AB_CAIX Where SITUACAO = 'F' AND "
                                                              "DATA = ? AND FILIAL = ?")
            + doOperador + QStringLiteral(" ORDER BY TURNO DESC"),
        valores);
    if (turnoFechado.isEmpty()) {
        avisarCaixaNaoAberto(data, operadorDado,
            operadorDado.isEmpty() ? QString()
                                   : MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"),
                                       QString::number(codigo.toInt()), QStringLiteral("NOME")),
            outraFilial);
        return false;
    }
    ExibeMsg(Nome_Do_Caixa(outraFilial) + QStringLiteral(" para ") + data + QStringLiteral(", turno ") + turnoFechado
            + QStringLiteral(" já foi fechado."),
        kTituloErro, MsgAviso);
    // Where the caller allows it, a principal user may open the closed day again on the spot, unless a later day
    // already carried it (then the question is not offered). Another branch's day is reopened in that branch.
    if (!reabrir || outraFilial > 0 || !Verifica_Usuario_Principal(sessao().iCodigoUsuario))
        return false;
    // Several departments or operators can hold the same date and shift, so each closed row
    // becomes a day to reopen. `filial` stays 0, the logged branch's, which holds because another
    // branch's register has already returned above.
    QList<DiaDeCaixa> fechados;
    QSqlQuery q = Executa_Select(QStringLiteral("Select DEPARTAMENTO, OPERADOR From AB_CAIX Where SITUACAO = 'F' AND "
                                                "DATA = ? AND FILIAL = ? AND TURNO = ?")
            + doOperador,
        operadorDado.isEmpty() ? QVariantList { *dia, filial, turnoFechado }
                               : QVariantList { *dia, filial, turnoFechado, codigo });
    // A day opened by date may still name who opened it; its closing row names no operator, and goes all the same.
    while (q.next())
        fechados << DiaDeCaixa { *dia, turnoFechado, textoDoCampo(q, 0),
            regras.porOperador ? textoDoCampo(q, 1).trimmed() : QString() };
    // A refusal for one of the days ends the whole offer before the question, so the user is not
    // asked about a reopening that could be done only in part.
    for (const DiaDeCaixa& fechado : fechados) {
        if (const std::optional<QString> recusa = Reabertura_Recusada(fechado)) {
            ExibeMsg(*recusa, QStringLiteral("REABRIR CAIXA"), MsgAviso);
            return false;
        }
    }
    if (ExibeMsg(QStringLiteral("Deseja reabrir o caixa do dia ") + data + QStringLiteral("?"),
            QStringLiteral("REABRIR CAIXA"), MsgPergunta)
        != RespSim)
        return false;
    // All the days share one unit and one commit, so a failure on the second also leaves the first
    // closed. `unidade` is destroyed before a catch block runs, so the error box appears when the
    // unit has ended. A silent abort returns false without a box.
    try {
        UnidadeDeTrabalho unidade;
        for (const DiaDeCaixa& fechado : fechados)
            Reabre_Dia_Caixa(fechado, unidade);
        unidade.commit();
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO AO REABRIR CAIXA"), MsgErro);
        return false;
    }
}

// With the rule "N" a readable date answers true without a look at AB_CAIX, so here, unlike in
// Verifica_Caixa_Aberto, a date whose registers are all closed still passes. Operators are not
// told apart either.
bool Caixa_Aberto_Na_Data(const QString& data)
{
    const auto dia = lerData(data);
    if (!dia)
        return false;
    const RegrasCaixa regras = RegrasCaixa::ler();
    if (regras.dataCaixa == QLatin1String("N"))
        return true;
    return existeLinha(QStringLiteral("Select SITUACAO From AB_CAIX Where DATA = ? AND FILIAL = ? AND SITUACAO <> 'F'"),
        { *dia, regras.filialDoCaixa(sessao().iCodigoFilial) });
}

bool Verifica_Caixa_Fechado(const QString& data)
{
    // An unfilled date is no error: it returns before the date check, which would warn about it.
    if (data.trimmed().isEmpty() || data == kMascaraData)
        return false;
    if (Formata_Data_MDA(data).isEmpty()) // told the user the date is wrong
        return false;
    const RegrasCaixa regras = RegrasCaixa::ler();
    // The dereference relies on the date check above having turned away unreadable dates. One
    // closed shift is enough: with "01" closed and "02" open this answers true, and so does
    // Verifica_Caixa_Aberto for the same date, so the two are not opposites.
    if (!existeLinha(QStringLiteral("Select SITUACAO From AB_CAIX Where DATA = ? AND FILIAL = ? AND SITUACAO = 'F'"),
            { *lerData(data), regras.filialDoCaixa(sessao().iCodigoFilial) }))
        return false;
    ExibeMsg(QStringLiteral("Caixa fechado para data \"") + data + QStringLiteral("\"."),
        QStringLiteral("CAIXA FECHADO"), MsgAviso);
    return true;
}

// Only the exact value "S" ties the working date to a register; with other values it is today even
// when no register is open. Under "S" the newest open date wins when several days are open, and
// callers must expect an empty text.
QString Data_Caixa()
{
    const RegrasCaixa regras = RegrasCaixa::ler();
    if (regras.dataCaixa != QLatin1String("S"))
        return plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy"));
    return primeiroTexto(
        QStringLiteral("Select DATA From AB_CAIX Where SITUACAO = 'A' AND FILIAL = ? ORDER BY DATA DESC"),
        { regras.filialDoCaixa(sessao().iCodigoFilial) });
}

// `situacao` has three outcomes: kept as it was for the blank mask, emptied for an unreadable date
// or when no row matches, else the row's value. The operator narrows the search only when
// registers run per operator; otherwise a given one is ignored.
void Situacao_Caixa_Data(const QString& data, int filial, const QString& turno, QString& situacao,
    const QString& operador, const QString& departamento)
{
    if (data == kMascaraData)
        return;
    const RegrasCaixa regras = RegrasCaixa::ler();
    const auto dia = lerData(data);
    if (!dia) {
        situacao.clear();
        return;
    }
    QString sql = QStringLiteral(
        "Select SITUACAO From AB_CAIX Where DATA = ? AND FILIAL = ? AND TURNO = ? AND DEPARTAMENTO = ?");
    QVariantList valores { *dia, regras.filialDoCaixa(filial), turno, departamento };
    if (regras.porOperador && !operador.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND OPERADOR = ?");
        valores << valorOperador(operador);
    }
    situacao = primeiroTexto(sql, valores);
}

void Turno_Caixa_Data(const QDate& data, int filial, const QString& situacao, QString& turno, const QString& operador,
    bool padrao, const QString& departamento)
{
    const FiltroTurno filtro = filtroTurno(RegrasCaixa::ler().filialDoCaixa(filial), departamento, operador);
    // The values follow the marks from left to right: situation first, then those of the filter,
    // then the date. A condition added to `filtroTurno` needs no change here as long as it brings
    // its own value.
    turno = primeiroTexto(QStringLiteral("SELECT TURNO FROM AB_CAIX WHERE SITUACAO = ?") + filtro.sql
            + QStringLiteral(" AND DATA = ? ORDER BY TURNO DESC"),
        QVariantList { situacao } + filtro.valores + QVariantList { data });
    padraoSeVazio(turno, padrao);
}

// The newest date decides before the shift: an open "01" of today comes before an open "02" of
// yesterday. The date itself is not returned, so the caller learns only the shift.
void Turno_Caixa_Aberto(int filial, const QString& departamento, bool padrao, QString& turno, const QString& operador)
{
    const FiltroTurno filtro = filtroTurno(RegrasCaixa::ler().filialDoCaixa(filial), departamento, operador);
    turno = primeiroTexto(QStringLiteral("SELECT TURNO FROM AB_CAIX WHERE SITUACAO = 'A'") + filtro.sql
            + QStringLiteral(" ORDER BY DATA DESC,TURNO DESC"),
        filtro.valores);
    padraoSeVazio(turno, padrao);
}

bool Existe_Caixa_Aberto_Data_Qualquer(int filial, const QString& departamento)
{
    QString sql = QStringLiteral("SELECT FIRST 1 SITUACAO FROM AB_CAIX WHERE SITUACAO = 'A' AND FILIAL = ?");
    QVariantList valores { RegrasCaixa::ler().filialDoCaixa(filial) };
    if (!departamento.isEmpty()) {
        sql += QStringLiteral(" AND DEPARTAMENTO = ?");
        valores << departamento;
    }
    return existeLinha(sql, valores);
}

// The optional department stands before the branch and the date in the SQL, so its value must be
// appended first.
bool Existe_Caixa_Aberto_Data(const QDate& data, int filial, const QString& departamento)
{
    QString sql = QStringLiteral("SELECT SITUACAO FROM AB_CAIX WHERE SITUACAO = 'A'");
    QVariantList valores;
    if (!departamento.isEmpty()) {
        sql += QStringLiteral(" AND DEPARTAMENTO = ?");
        valores << departamento;
    }
    sql += QStringLiteral(" AND FILIAL = ? AND DATA = ?");
    valores << RegrasCaixa::ler().filialDoCaixa(filial) << data;
    return existeLinha(sql, valores);
}

// `antesDe` is bound twice, once for earlier dates and once for earlier shifts of the same date.
// For 05/03 shift "02" the result is 05/03 shift "01" if that day exists, else the highest shift
// of the latest date before 05/03. Open and closed days both count, since the situation is not a
// condition; a caller that needs a closed one must check it.
void Data_Caixa_Anterior(int filial, const QString& turno, const QString& departamento, const QDate& antesDe,
    QString& data, QString* turnoAnterior, const QString& operador)
{
    QString sql = QStringLiteral("SELECT FIRST 1 DATA, TURNO FROM AB_CAIX WHERE FILIAL = ? AND DEPARTAMENTO = ? AND "
                                 "(DATA < ? OR (DATA = ? AND TURNO < ?))");
    QVariantList valores { RegrasCaixa::ler().filialDoCaixa(filial), departamento, antesDe, antesDe, turno };
    if (const QVariant codigo = valorOperador(operador); !codigo.isNull()) {
        sql += QStringLiteral(" AND OPERADOR = ?");
        valores << codigo;
    }
    QSqlQuery anterior = Executa_Select(sql + QStringLiteral(" ORDER BY DATA DESC, TURNO DESC"), valores);
    const bool achou = anterior.next();
    data = achou ? textoDoCampo(anterior, 0).trimmed() : QString();
    if (turnoAnterior)
        *turnoAnterior = achou ? textoDoCampo(anterior, 1).trimmed() : QString();
}

} // namespace pellurix
