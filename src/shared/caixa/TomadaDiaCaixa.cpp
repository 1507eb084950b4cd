/*
 * Works out which register day (a row of AB_CAIX) a booking, sale or receipt belongs to, and takes
 * that day inside the caller's transaction. Finding a day only reads it, and another workstation
 * may close it before the booking is written. Taking it is therefore an update conditional on the
 * state expected, which also holds the row until the transaction ends. LancamentoNoCaixa joins the
 * two steps: it finds or receives the day when built, and tomar() takes it later or throws
 * CaixaFechado.
 */
#include "shared/caixa/TomadaDiaCaixa.h"

#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

// The text tells the user that nothing was written, so the unit of work it leaves must not be
// committed.
CaixaFechado::CaixaFechado(const QDate& data)
    : Erro(QStringLiteral("O caixa do dia ") + data.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(" não está mais aberto (foi fechado em outra estação).|Nada foi gravado."))
{
}

namespace {
// A branch of 0 or less means the logged one. The single-register rule applies afterwards, so with
// it on branch 3 becomes 1.
int filialDoDia(int filial, const RegrasCaixa& regras)
{
    return regras.filialDoCaixa(filial > 0 ? filial : sessao().iCodigoFilial);
}
} // namespace

int Filial_Do_Dia_Caixa(const DiaDeCaixa& dia)
{
    return filialDoDia(dia.filial, RegrasCaixa::ler());
}

// An empty shift or department leaves that filter out, and an invalid date finds nothing. The row
// is only read, so the day must still be taken before anything is written into it.
std::optional<DiaDeCaixa> Dia_Caixa_Aberto_Do_Turno(
    const QDate& data, const QString& turno, const QString& operador, const QString& departamento, int filial)
{
    if (!data.isValid())
        return std::nullopt;
    const RegrasCaixa regras = RegrasCaixa::ler();
    QString sql = QStringLiteral("SELECT FIRST 1 TURNO, DEPARTAMENTO, OPERADOR FROM AB_CAIX WHERE SITUACAO = 'A' AND "
                                 "DATA = ? AND FILIAL = ?");
    QVariantList valores { data, filialDoDia(filial, regras) };
    const QVariant codigo = valorOperador(regras.operadorDoCaixa(operador));
    // With no operator code the filter is left out, and the open register of any operator can
    // match.
    if (!codigo.isNull()) {
        sql += QStringLiteral(" AND OPERADOR = ?");
        valores << codigo;
    }
    if (!turno.isEmpty()) {
        sql += QStringLiteral(" AND TURNO = ?");
        valores << turno;
    }
    if (!departamento.isEmpty()) {
        sql += QStringLiteral(" AND DEPARTAMENTO = ?");
        valores << departamento;
    }
    // FIRST 1 makes this order the choice: the logged user's own register, even outside LOJA, then
    // LOJA, then the highest shift. With shifts "01" and "02" both open and otherwise equal, "02"
    // is taken.
    sql += QStringLiteral(" ORDER BY CASE WHEN OPERADOR = ? THEN 0 ELSE 1 END, CASE WHEN DEPARTAMENTO = 'LOJA' THEN "
                          "0 ELSE 1 END, TURNO DESC, OPERADOR");
    // Values bind by position, so this one has to follow those of all the optional filters.
    valores << sessao().iCodigoUsuario;
    QSqlQuery q = Executa_Select(sql, valores);
    if (!q.next())
        return std::nullopt;
    // The branch goes back as it was given, not as it was searched. Toma_Dia_Caixa resolves it
    // again, so a 0 still means the logged branch there.
    return DiaDeCaixa { data, textoDoCampo(q, 0).trimmed(), textoDoCampo(q, 1).trimmed(), textoDoCampo(q, 2).trimmed(),
        filial };
}

std::optional<DiaDeCaixa> Dia_Caixa_Aberto_Da_Data(const QDate& data, const QString& operador, int filial)
{
    return Dia_Caixa_Aberto_Do_Turno(data, {}, operador, {}, filial);
}

bool Toma_Dia_Caixa_Aberto(const DiaDeCaixa& dia, const QString& situacao, TDescTransacao& transacao)
{
    return Toma_Dia_Caixa(dia, QStringLiteral("A"), situacao, transacao);
}

// The state in the WHERE makes check and change one step: true means a row was in state `de` and
// is now in `para`. Passing the same state twice changes nothing but holds the row against other
// writers. False means there is no such row or it is in another state.
bool Toma_Dia_Caixa(const DiaDeCaixa& dia, const QString& de, const QString& para, TDescTransacao& transacao)
{
    QString sql = QStringLiteral("UPDATE AB_CAIX SET SITUACAO = ? WHERE DATA = ? AND FILIAL = ? AND TURNO = ? AND "
                                 "DEPARTAMENTO = ? AND SITUACAO = ?");
    QVariantList valores { para, dia.data, filialDoDia(dia.filial, RegrasCaixa::ler()), dia.turno, dia.departamento,
        de };
    const QVariant operador = valorOperador(dia.operador);
    // A day without an operator takes every matching row of its shift and department, whoever
    // opened it.
    if (!operador.isNull()) {
        sql += QStringLiteral(" AND OPERADOR = ?");
        valores << operador;
    }
    const TransacaoEmUso emUso(transacao);
    // A booking that held the row meanwhile makes the update fail once it commits; read committed, the same
    // statement then sees the row as that booking left it (a closing that held it leaves it closed). On a busy
    // day every booking of a round but one loses, so the statement runs again until it wins.
    return Repete_Se_Conflito([&] {
        QSqlQuery consulta = Cria_Query(sql);
        executar(consulta, valores);
        Grava_Log_Transacao(transacao, sqlComValores(sql, valores));
        return consulta.numRowsAffected() > 0;
    });
}

// The day is looked up now, before the unit of work, and may be missing. That is reported only
// when tomar() runs.
LancamentoNoCaixa::LancamentoNoCaixa(const QDate& data, bool exigido, const QString& operador, int filial)
    : m_data(data)
    , m_dia(Dia_Caixa_Aberto_Da_Data(data, operador, filial))
    , m_exigido(exigido)
{
}

// The day given is not checked here; tomar() finds out whether it is open.
LancamentoNoCaixa::LancamentoNoCaixa(const DiaDeCaixa& dia, bool exigido)
    : m_data(dia.data)
    , m_dia(dia)
    , m_exigido(exigido)
{
}

// A missing Geral-Data_Caixa reads as empty, which is not "N", so the register is then checked. A
// returned day does not prove that its row is held: without register control, one never opened is
// returned although there was no row to take.
std::optional<DiaDeCaixa> LancamentoNoCaixa::tomar(TDescTransacao& transacao) const
{
    // With Geral-Data_Caixa "N" no register is checked: the day is taken when it is open, never demanded.
    const bool controlado = m_exigido && RegrasCaixa::ler().dataCaixa != QLatin1String("N");
    if (!m_dia) {
        if (controlado)
            throw CaixaFechado(m_data);
        return std::nullopt;
    }
    if (Toma_Dia_Caixa_Aberto(*m_dia, QStringLiteral("A"), transacao))
        return m_dia;
    if (controlado)
        throw CaixaFechado(m_dia->data);
    // Without register control a day never opened still takes the booking, but one closed since the check never
    // changes: its row is held as closed and the booking refused.
    if (m_exigido && Toma_Dia_Caixa(*m_dia, QStringLiteral("F"), QStringLiteral("F"), transacao))
        throw CaixaFechado(m_dia->data);
    return m_dia;
}

std::optional<DiaDeCaixa> Dia_Caixa_Da_Venda(qint64 chave)
{
    if (RegrasCaixa::ler().dataCaixa == QLatin1String("N"))
        return std::nullopt;
    return Dia_Em_Que_A_Venda_Conta(chave);
}

std::optional<DiaDeCaixa> Dia_Em_Que_A_Venda_Conta(qint64 chave)
{
    const RegrasCaixa regras = RegrasCaixa::ler();
    // A service invoice counts on its RPS date, which its authorisation does not move.
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "SELECT B.VENDA, IIF(B.TIPO_DOC = 'OS', B.DATA_FECHAMENTO, IIF(B.TIPO_DOC = 'NFS', COALESCE((SELECT "
            "CAST(N.DATA_RPS_T1C2 AS DATE) FROM VEN_NFS_T1 N WHERE N.CHAVE_TABELA_T1C1 = B.CHAVE_TABELA), "
            "B.DATA_EMISSAO), B.DATA_EMISSAO)), B.TURNO, B.CODIGO_VENDEDOR, B.FILIAL FROM VEN_BASIC B "
            "WHERE B.CHAVE_TABELA = ?"),
        { chave });
    // No such document, or one whose VENDA is not "S", counts in no register day.
    if (!q.next() || textoDoCampo(q, 0).trimmed() != QLatin1String("S"))
        return std::nullopt;
    // A sale kept without a shift counts in the first, as the statement counts it; in its own branch's register,
    // whatever branch the workstation that changes it is logged into.
    const QString turno = textoDoCampo(q, 2).trimmed();
    // For example, a sale with a blank shift, seller 7 and branch 3 counts in shift "01" of LOJA,
    // operator "7", branch 1, when registers run per operator and the firm books on a single one.
    // Without the per-operator rule, or without a seller, the operator stays empty and later
    // searches do not filter by the seller.
    return DiaDeCaixa { q.value(1).toDate(), turno.isEmpty() ? QStringLiteral("01") : turno, QStringLiteral("LOJA"),
        regras.porOperador && !q.isNull(3) ? QString::number(q.value(3).toInt()) : QString(),
        regras.filialDoCaixa(q.value(4).toInt()) };
}

// The default matches the shift in which Dia_Em_Que_A_Venda_Conta counts a sale stored without
// one.
QString Turno_Do_Dia_Tomado(const std::optional<DiaDeCaixa>& dia)
{
    return dia ? dia->turno : QStringLiteral("01");
}

// Only "F" counts as closed. The row is read and not held, so the answer can be out of date by the
// time a caller writes.
bool Dia_Caixa_Fechado(const DiaDeCaixa& dia)
{
    QString situacao;
    Situacao_Caixa_Data(dia.data.toString(QStringLiteral("dd/MM/yyyy")),
        dia.filial > 0 ? dia.filial : sessao().iCodigoFilial, dia.turno, situacao, dia.operador, dia.departamento);
    return situacao.trimmed() == QLatin1String("F");
}

QString Texto_Turno_Fechado(const DiaDeCaixa& dia)
{
    return Nome_Do_Caixa(dia.filial) + QStringLiteral(" para ") + dia.data.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(", turno ") + dia.turno + QStringLiteral(" já foi fechado.");
}

// Assignments and values are appended in the same order, because the placeholders bind by
// position. Without a day both lists stay as they are, and the statement built from them does not
// touch these columns.
void Colunas_Dia_Caixa(const std::optional<DiaDeCaixa>& dia, QStringList& atribuicoes, QVariantList& valores)
{
    if (!dia)
        return;
    atribuicoes << QStringLiteral("TURNO_CAIXA = ?") << QStringLiteral("DEPARTAMENTO_CAIXA = ?")
                << QStringLiteral("OPERADOR_CAIXA = ?");
    valores << dia->turno << dia->departamento << valorOperador(dia->operador);
}

DiaDeCaixa Dia_Caixa_Da_Baixa(
    const QDate& data, const QVariant& turno, const QVariant& departamento, const QVariant& operador, int filial)
{
    // A receipt without a shift loses its department and operator too, even if they were stored,
    // and counts in shift "01" of LOJA.
    if (turno.isNull() || turno.toString().trimmed().isEmpty())
        return { data, QStringLiteral("01"), QStringLiteral("LOJA"), {}, filial };
    return { data, turno.toString().trimmed(), departamento.toString().trimmed(),
        operador.isNull() ? QString() : QString::number(operador.toInt()), filial };
}

// What must be single is the register, not the branch. Branches 1 and 3 pass together when the
// whole firm books on branch 1, and the answer is 1, the lowest. Otherwise they make two registers
// and the user is warned. An empty list gives 0, which the day functions read as the logged
// branch.
std::optional<int> Filial_Unica_Das_Baixas(const QList<int>& filiais, const QString& titulo)
{
    const RegrasCaixa regras = RegrasCaixa::ler();
    QList<int> distintas;
    for (const int filial : filiais) {
        if (!distintas.contains(filial))
            distintas << filial;
    }
    // Sorting makes the branch returned, and the order of the names in the warning, independent of
    // the order in which documents were marked.
    std::sort(distintas.begin(), distintas.end());
    QSet<int> caixas;
    for (const int filial : distintas)
        caixas.insert(regras.filialDoCaixa(filial));
    if (caixas.size() <= 1)
        return distintas.isEmpty() ? 0 : distintas.first();
    QStringList nomes;
    for (const int filial : distintas)
        nomes << QString::number(filial);
    ExibeMsg(QStringLiteral("Os documentos marcados são das filiais ") + nomes.join(QStringLiteral(", "))
            + QStringLiteral(", e o dinheiro de cada documento conta no caixa da filial dele.|Baixe juntos apenas "
                             "documentos de uma mesma filial.|Nada foi baixado."),
        titulo, MsgAviso);
    return std::nullopt;
}

// Under register control only an open day passes. The check holds nothing, so the unit of work
// that follows still has to take the day.
bool Confere_Dia_Da_Baixa(const DiaDeCaixa& dia, const QString& titulo)
{
    if (Dia_Caixa_Aberto_Do_Turno(dia.data, dia.turno, dia.operador, dia.departamento, dia.filial))
        return true;
    // Without register control a day never opened takes the change, but a closed one never changes.
    if (RegrasCaixa::ler().dataCaixa == QLatin1String("N") && !Dia_Caixa_Fechado(dia))
        return true;
    ExibeMsg(QStringLiteral("A baixa foi lançada no turno ") + dia.turno + QStringLiteral(" de ")
            + dia.data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(", já fechado.|Nada foi cancelado."),
        titulo, MsgAviso);
    return false;
}

} // namespace pellurix
