/*
 * Guards the life of a register day in AB_CAIX: what to propose for a new one, whether it may be
 * opened, and how one is reopened, deleted or listed. The questions about open days go through
 * abertos(), which already narrows the rows to the logged user when registers run per operator.
 * Reopening and deleting pass a chain of refusals and a confirmation first, and then hand the
 * write to the shared routines. Queries written here bind the register branch from
 * filialDoCaixa(), while the shared routines receive the session's own branch.
 */
#include "finance/cash/DiaCaixa.h"

#include "platform/Relogio.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "shared/seguranca/Senhas.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kTituloAbrir = QStringLiteral("ABRIR CAIXA");

// A branch may use the register of another one, so the session's branch is translated by the rules
// before it is compared with AB_CAIX.FILIAL. The rules are read again on each call.
int filialDoCaixa()
{
    return RegrasCaixa::ler().filialDoCaixa(sessao().iCodigoFilial);
}

QString dataTexto(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// Open register days of the register branch (of one department when given). Per operator, the logged user's own and
// those opened with no operator: another cashier's open day neither fills the branch nor pushes him elsewhere.
QList<DiaCaixaListado> abertos(const QString& departamento = {})
{
    // The LEFT JOIN keeps a day that has no operator, or whose operator is not found in FUNCIONA;
    // an inner join would hide an open day from the checks.
    QString sql = QStringLiteral("SELECT A.DATA, A.DEPARTAMENTO, A.TURNO, A.OPERADOR, F.NOME FROM AB_CAIX A LEFT JOIN "
                                 "FUNCIONA F ON F.CODIGO = A.OPERADOR WHERE A.SITUACAO = 'A' AND A.FILIAL = ?");
    // Placeholders are positional: each condition added to the text below must append its value at
    // the same moment, or the following ones bind to the wrong column.
    QVariantList valores { filialDoCaixa() };
    if (RegrasCaixa::ler().porOperador) {
        sql += QStringLiteral(" AND (A.OPERADOR IS NULL OR A.OPERADOR = ?)");
        valores << sessao().iCodigoUsuario;
    }
    if (!departamento.isEmpty()) {
        sql += QStringLiteral(" AND A.DEPARTAMENTO = ?");
        valores << departamento;
    }
    QSqlQuery q = Executa_Select(sql + QStringLiteral(" ORDER BY A.DATA, A.TURNO"), valores);
    QList<DiaCaixaListado> lista;
    while (q.next()) {
        // Branch, situation and the closed-sales mark stay at their defaults because this query
        // does not select them. operadorTexto holds the bare name here, without the padded code
        // that lerLista puts before it.
        DiaCaixaListado d;
        d.data = q.value(0).toDate();
        d.departamento = textoDoCampo(q, 1).trimmed();
        d.turno = textoDoCampo(q, 2).trimmed();
        d.operador = textoDoCampo(q, 3).trimmed();
        d.operadorTexto = textoDoCampo(q, 4).trimmed();
        lista << d;
    }
    return lista;
}

// Builds one entry of the warning, leaving out an empty shift or operator: a LOJA day of shift 02
// held by operator 7 ends in ", Departamento LOJA, Turno 02, Operador 7 " and the first 25
// characters of the name.
QString descricaoAberto(const DiaCaixaListado& d)
{
    QString texto = dataTexto(d.data) + QStringLiteral(", Departamento ") + d.departamento;
    if (!d.turno.isEmpty())
        texto += QStringLiteral(", Turno ") + d.turno;
    if (!d.operador.isEmpty())
        texto += QStringLiteral(", Operador ") + d.operador + QLatin1Char(' ') + d.operadorTexto.left(25);
    return texto;
}

bool sim(const QString& texto, const QString& titulo)
{
    return ExibeMsg(texto, titulo, MsgPergunta) == RespSim;
}

// Reads rows by position, so the SELECT must deliver its columns in the order of kColunasLista.
// digitosOperador is a minimum width: with 3, code "7" becomes "007 - NAME", while "1234" is kept
// whole. A day without operator gets no text at all, not a lone dash.
QList<DiaCaixaListado> lerLista(const QString& sql, const QVariantList& valores, int digitosOperador)
{
    QList<DiaCaixaListado> lista;
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next()) {
        DiaCaixaListado d;
        d.filial = q.value(0).toInt();
        d.data = q.value(1).toDate();
        d.situacao = textoDoCampo(q, 2).trimmed();
        d.vendasEncerradas = textoDoCampo(q, 3).trimmed();
        d.turno = textoDoCampo(q, 4).trimmed();
        d.departamento = textoDoCampo(q, 5).trimmed();
        d.operador = textoDoCampo(q, 6).trimmed();
        if (!d.operador.isEmpty())
            d.operadorTexto = d.operador.rightJustified(digitosOperador, QLatin1Char('0')) + QStringLiteral(" - ")
                + textoDoCampo(q, 7).trimmed();
        lista << d;
    }
    return lista;
}

// Ends in "AND " on purpose: the caller appends its condition and ordering, and must bind the
// register branch as the first value, before those of its own condition.
const QString kColunasLista = QStringLiteral("SELECT A.FILIAL, A.DATA, A.SITUACAO, A.VENDAS_ENCERRADAS, A.TURNO, "
                                             "A.DEPARTAMENTO, A.OPERADOR, F.NOME FROM AB_CAIX A LEFT JOIN FUNCIONA F "
                                             "ON F.CODIGO = A.OPERADOR WHERE A.FILIAL = ? AND ");
} // namespace

// Keeps two answers apart: nothing means that no closed shift was found, an empty text that the
// numbering is used up. A closed shift that is not a number reads as 0 and is followed by "01".
std::optional<QString> Proximo_Turno_Caixa(const QDate& data, const QString& departamento)
{
    QString turno;
    Turno_Caixa_Data(data, sessao().iCodigoFilial, QStringLiteral("F"), turno, {}, false, departamento);
    if (turno.isEmpty())
        return std::nullopt;
    const int numero = turno.toInt();
    // 99 is the last number that fits the two digits of a shift; going on would give "100", which
    // sorts as text before "99".
    if (numero >= 99)
        return QString();
    return QStringLiteral("%1").arg(numero + 1, 2, 10, QLatin1Char('0'));
}

std::optional<PropostaCaixa> Propoe_Novo_Caixa()
{
    // Per operator this list holds the logged user's days and those with no operator, so the limit
    // of two below is counted over these alone.
    const QList<DiaCaixaListado> lista = abertos();
    if (lista.size() >= 2) {
        QStringList entradas;
        for (const DiaCaixaListado& d : lista)
            entradas << descricaoAberto(d);
        ExibeMsg(QStringLiteral("Não é possível abrir novo caixa, os seguintes caixas encontram-se abertos:||")
                + entradas.join(QLatin1Char('|')),
            kTituloAbrir, MsgAviso);
        return std::nullopt;
    }
    PropostaCaixa proposta;
    // A single open LOJA day leads to TESOURARIA. With nothing open, or with the one open day in
    // another department, LOJA is proposed.
    proposta.departamento = lista.size() == 1 && lista.first().departamento == QLatin1String("LOJA")
        ? QStringLiteral("TESOURARIA")
        : QStringLiteral("LOJA");
    // The shift is worked out for today and for the department just chosen, so the department has
    // to be settled first. Nothing or an empty text is passed on as it comes.
    proposta.turno = Proximo_Turno_Caixa(plataforma::hoje(), proposta.departamento);
    return proposta;
}

bool Departamento_Ja_Aberto(const QString& departamento)
{
    if (abertos(departamento).isEmpty())
        return false;
    ExibeMsg(QStringLiteral("Não é possível abrir caixa ") + departamento + QStringLiteral(", pois já está aberto."),
        kTituloAbrir, MsgAviso);
    return true;
}

// Checks run from the date to the password and stop at the first failure, each with its own
// message. A caller must test whether codigo holds a value, not whether the text is empty: an
// empty code is a valid answer when registers do not run per operator.
OperadorAbertura Valida_Abertura_Caixa(const QDate& data, const QString& senhaOperador)
{
    // Read once, so that the future check, the 90-day limit and the date quoted in the message
    // agree even if midnight passes meanwhile.
    const QDate hoje = plataforma::hoje();
    if (!data.isValid()) {
        ExibeMsg(QStringLiteral("Informe uma data de abertura válida."), kTituloAbrir, MsgAviso);
        return { std::nullopt, QStringLiteral("DATA") };
    }
    if (data > hoje) {
        ExibeMsg(QStringLiteral("Não é possível abrir caixa com data futura."), kTituloAbrir, MsgAviso);
        return { std::nullopt, QStringLiteral("DATA") };
    }
    // A date exactly 90 days back is still accepted; 91 days back is refused. The message quotes
    // that same earliest date.
    if (data < hoje.addDays(-90)) {
        ExibeMsg(QStringLiteral("Limite de abertura de caixa é de 90 dias.||Só é possível abrir caixa a partir de ")
                + dataTexto(hoje.addDays(-90)) + QStringLiteral("."),
            kTituloAbrir, MsgAviso);
        return { std::nullopt, QStringLiteral("DATA") };
    }
    const bool porOperador = RegrasCaixa::ler().porOperador;
    // An empty password is settled before any search: accepted with an empty code when registers
    // run per date, refused when they run per operator. A password that was typed is checked in
    // both modes.
    if (senhaOperador.isEmpty()) {
        if (!porOperador)
            return { QString(), {} };
        ExibeMsg(QStringLiteral("A senha do operador deve ser informada."), kTituloAbrir, MsgAviso);
        return { std::nullopt, QStringLiteral("SENHA") };
    }
    // The salted hash of the employee the password's tag finds confirms him: the code comes from it.
    const std::optional<int> operador = Localiza_Usuario_Por_Senha(senhaOperador);
    if (!operador) {
        ExibeMsg(QStringLiteral("Senha do Operador Inválida."), kTituloAbrir, MsgErro);
        return { std::nullopt, QStringLiteral("SENHA") };
    }
    if (Usuario_Desativado(*operador)) {
        ExibeMsg(QStringLiteral("Operador Desativado."), kTituloAbrir, MsgErro);
        return { std::nullopt, QStringLiteral("SENHA") };
    }
    // Per date, the day is the store's: one operator may hold the store's and the treasury's.
    if (!porOperador)
        return { QString::number(*operador), {} };
    // Neither date, shift nor department is in the condition: per operator, one open day in the
    // register branch is enough to refuse another, however old it is.
    QSqlQuery aberto = Executa_Select(
        QStringLiteral("SELECT FIRST 1 1 FROM AB_CAIX WHERE SITUACAO = 'A' AND FILIAL = ? AND OPERADOR = ?"),
        { filialDoCaixa(), *operador });
    if (aberto.next()) {
        ExibeMsg(QStringLiteral("Já existe caixa aberto para o operador ") + QString::number(*operador)
                + QLatin1Char(' ') + Nome_Funcionario(*operador).left(25),
            kTituloAbrir, MsgAviso);
        return { std::nullopt, QStringLiteral("SENHA") };
    }
    return { QString::number(*operador), {} };
}

// The cheap refusals come before the question, and the write comes last. The state is looked at
// twice: here for an early message, and again through the result of Reabre_Dia_Caixa, which
// decides.
bool Reabre_Caixa(const QDate& data, const QString& turno, const QString& departamento, const QString& operador)
{
    if (!data.isValid())
        return false;
    QString situacao;
    // situacao is filled by the call. Anything other than "A" goes on to the next checks.
    Situacao_Caixa_Data(dataTexto(data), sessao().iCodigoFilial, turno, situacao, operador, departamento);
    if (situacao == QLatin1String("A")) {
        ExibeMsg(
            QStringLiteral("Não é possível reabrir, este caixa já está aberto."), QStringLiteral("CAIXA"), MsgAviso);
        return false;
    }
    if (!Verifica_Acesso(QStringLiteral("CX_REAB"), true))
        return false;
    if (!Verifica_Usuario_Principal(sessao().iCodigoUsuario)) {
        ExibeMsg(QStringLiteral("Usuário não autorizado para Re-abrir o caixa.|O caixa somente pode ser re-aberto pelo "
                                "usuário principal!"),
            QStringLiteral("CAIXA"), MsgAviso);
        return false;
    }
    const RegrasCaixa regras = RegrasCaixa::ler();
    // With dataCaixa at "S" one open day is enough to refuse, whatever its date or department. Per
    // operator, abertos() leaves out the days of other cashiers here too.
    if (regras.dataCaixa == QLatin1String("S") && !abertos().isEmpty()) {
        ExibeMsg(QStringLiteral("Não é possível reabrir este caixa, já existe um caixa aberto."),
            QStringLiteral("REABRIR CAIXA"), MsgAviso);
        return false;
    }
    // Where registers do not run per operator the operator shown on the screen is dropped, so the
    // day is identified by date, shift and department alone.
    const DiaDeCaixa dia { data, turno, departamento, regras.porOperador ? operador : QString() };
    if (const std::optional<QString> recusa = Reabertura_Recusada(dia)) {
        ExibeMsg(*recusa, QStringLiteral("REABRIR CAIXA"), MsgAviso);
        return false;
    }
    if (!sim(QStringLiteral("Deseja realmente reabrir o caixa atual(") + dataTexto(data) + QStringLiteral(")?"),
            QStringLiteral("REABRIR CAIXA")))
        return false;
    bool reaberto = false;
    try {
        UnidadeDeTrabalho unidade;
        reaberto = Reabre_Dia_Caixa(dia, unidade);
        // The commit depends on the day having really been reopened; with false the unit ends
        // uncommitted and the message after the try block tells the user.
        if (reaberto)
            unidade.commit();
    } catch (const AbortoSilencioso&) {
        // This exception ends the action without a message box, unlike the others, whose text is
        // shown below.
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO AO REABRIR CAIXA"), MsgErro);
        return false;
    }
    // Opened again on another workstation since the check above.
    if (!reaberto)
        ExibeMsg(
            QStringLiteral("Não é possível reabrir, este caixa já está aberto."), QStringLiteral("CAIXA"), MsgAviso);
    return reaberto;
}

// Runs through one of three paths: a closed day, a date with orders, or a plain open day. The
// first two need a confirmation and the technician's authorisation, the last a confirmation alone.
// A refusal from Recusa_Exclusao_Caixa comes before all of them and cannot be overridden here.
bool Excluir_Dia_Caixa(const QDate& data, const QString& situacao, const QString& turno, const QString& departamento,
    const QString& operador)
{
    if (!data.isValid() || !Verifica_Acesso(QStringLiteral("LCX_EXC"), true))
        return false;
    const QString titulo = QStringLiteral("Excluir Caixa");
    if (const std::optional<QString> recusa
        = Recusa_Exclusao_Caixa(data, sessao().iCodigoFilial, turno, departamento, operador)) {
        ExibeMsg(*recusa, titulo, MsgAviso);
        return false;
    }
    QString fechado;
    // Looks for a closed shift of the same date and department, not just at the shift being
    // deleted. Deleting open shift 02 while 01 is closed therefore takes the closed path as well,
    // whatever situation the caller passed.
    Turno_Caixa_Data(data, sessao().iCodigoFilial, QStringLiteral("F"), fechado, {}, false, departamento);
    if (situacao == QLatin1String("F") || !fechado.isEmpty()) {
        // The short circuit matters: the authorisation is requested after a yes, and a no ends the
        // deletion without it.
        if (!sim(QStringLiteral("Este caixa já foi fechado.||Para excluir, será necessário senha técnica.||Deseja "
                                "prosseguir?"),
                titulo)
            || !Pede_Autorizacao_Tecnica(QStringLiteral("Permitir EXCLUIR CAIXA que já foi fechado.")))
            return false;
    } else if (Executa_Select(
                   QStringLiteral("SELECT FIRST 1 1 FROM VEN_BASIC WHERE TIPO_DOC = 'PED' AND DATA_EMISSAO = "
                                  "? AND FILIAL = ?"),
                   { data, filialDoCaixa() })
                   .next()) {
        // The search for orders goes by issue date and register branch, without shift or
        // department, so an order from another shift of that date also brings the user here.
        const QString dia = dataTexto(data);
        if (!sim(QStringLiteral("Há vendas no período (") + dia
                    + QStringLiteral("), então não é recomendado excluir esse caixa.||Caso deseje realmente excluir, "
                                     "será solicitada Senha Técnica.||Deseja prosseguir com a exclusão?"),
                titulo)
            || !Pede_Autorizacao_Tecnica(
                QStringLiteral("Permitir EXCLUIR CAIXA mesmo com vendas no período (") + dia + QStringLiteral(")")))
            return false;
    } else if (!sim(QStringLiteral("Deseja realmente excluir este caixa?||Obs: Só é possível excluir caixa se não "
                                   "houver vendas lançadas."),
                   QStringLiteral("EXCLUIR CAIXA"))) {
        return false;
    }
    return Exclui_Caixa(data, sessao().iCodigoFilial, turno, departamento, operador);
}

QList<DiaCaixaListado> Lista_Dias_Caixa(const QDate& inicio, const QDate& fim)
{
    const int filial = filialDoCaixa();
    // Width 3 gives the chooser's "001 - NAME". Both dates of the period are included.
    QList<DiaCaixaListado> lista = lerLista(kColunasLista
            + QStringLiteral("A.DATA BETWEEN ? AND ? ORDER BY A.DATA DESC, "
                             "A.TURNO DESC"),
        { filial, inicio, fim }, 3);
    // The condition is the exact complement of the period, so an open day inside it is not listed
    // twice. It keeps a forgotten open day visible when the user looks at another period.
    const QList<DiaCaixaListado> fora = lerLista(kColunasLista
            + QStringLiteral("A.SITUACAO = 'A' AND NOT (A.DATA BETWEEN ? AND ?) ORDER BY A.DATA DESC, A.TURNO DESC"),
        { filial, inicio, fim }, 3);
    lista += fora;
    // Each part arrives sorted, but the appended days can be newer or older than the period, so
    // the whole is sorted again. Shifts compare as text, which gives the numeric order as long as
    // they have two digits: "10" comes before "09" in this descending list.
    std::stable_sort(lista.begin(), lista.end(), [](const DiaCaixaListado& a, const DiaCaixaListado& b) {
        return a.data != b.data ? a.data > b.data : a.turno > b.turno;
    });
    return lista;
}

// Unlike the chooser's list, this one adds no open days from outside the period and pads the
// operator to 2 digits. It orders by date alone, so the order of shifts within one date is not
// fixed.
QList<DiaCaixaListado> Consulta_Dias_Caixa(const QDate& inicio, const QDate& fim)
{
    return lerLista(
        kColunasLista + QStringLiteral("A.DATA BETWEEN ? AND ? ORDER BY A.DATA"), { filialDoCaixa(), inicio, fim }, 2);
}

} // namespace pellurix
