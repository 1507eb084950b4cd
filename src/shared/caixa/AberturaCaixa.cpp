#include "shared/caixa/AberturaCaixa.h"

#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/LancamentoDaVenda.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/config/ConfigFixada.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kTituloAbertura = QStringLiteral("ABERTURA DE CAIXA");
const QDate kPrimeiroDiaAceito(2000, 1, 1);

QString valorComoTexto(const Decimal& valor)
{
    return valor.normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

QString turnoComDoisDigitos(const QString& turno)
{
    bool numerico = false;
    const int numero = turno.trimmed().toInt(&numerico);
    return numerico ? QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')) : turno;
}

bool existeCaixa(const QDate& dia, int filial, const QString& turno, const QString& departamento,
    const RegrasCaixa& regras, const QString& operador)
{
    QString sql = QStringLiteral(
        "Select SITUACAO From AB_CAIX Where DATA = ? AND FILIAL = ? AND TURNO = ? AND DEPARTAMENTO = ?");
    QVariantList valores { dia, filial, turno, departamento };
    // Registers per operator repeat date, shift and department once per operator.
    if (regras.porOperador) {
        sql += QStringLiteral(" AND OPERADOR = ?");
        valores << valorOperador(operador);
    }
    QSqlQuery consulta = Executa_Select(sql, valores);
    return consulta.next();
}

// The questions and messages of Abre_Caixa, all asked while no transaction is open.
namespace abertura {
[[noreturn]] void operadorAusente()
{
    ExibeMsg(QStringLiteral("Operador do Caixa não informado. Caixa não aberto."), kTituloAbertura, MsgErro);
    throw AbortoSilencioso();
}
void dataInvalida()
{
    ExibeMsg(
        QStringLiteral("Operaçao cancelada (Data Inválida)! O Caixa nao foi aberto"), kTituloAbertura, MsgInformacao);
}
void jaExiste(const QString& data)
{
    ExibeMsg(QStringLiteral("Já existe caixa ") + data
            + QStringLiteral(" para a filial logada. (chame o operador do caixa)."),
        kTituloAbertura, MsgErro);
}
void dataAntiga()
{
    ExibeMsg(QStringLiteral("Data que voce informou é muito antiga, informe data posterior a 31/12/1999"),
        QStringLiteral("ERRO DATA CAIXA"), MsgErro);
}
bool confirmaAntesDoPrimeiro()
{
    return ExibeMsg(QStringLiteral("Data que voce informou é menor que data do primeiro caixa, confirma assim "
                                   "mesmo a abertura deste caixa ?"),
               QStringLiteral("DATA CAIXA"), MsgPergunta)
        == RespSim;
}
void falhaAoGravar(const std::exception& erro)
{
    ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transaçao será cancelada"), QStringLiteral("DATA CAIXA"), MsgErro);
}
void aberto()
{
    ExibeMsg(QStringLiteral("Caixa aberto com sucesso."), kTituloAbertura, MsgInformacao);
}
} // namespace abertura

// An earlier shift of the department's date still open: the later one would carry nothing of it, and the next
// day would carry the later one's closing alone.
class TurnoAnteriorAberto : public Erro {
public:
    TurnoAnteriorAberto(const QString& departamento, const QString& turno, const QString& aberto)
        : Erro(QStringLiteral("Não é possível abrir caixa ") + departamento + QStringLiteral(", turno ") + turno
            + QStringLiteral(", pois o turno ") + aberto + QStringLiteral(" já está aberto."))
    {
    }
};

// Inside the opening's unit: the department's earlier shift of the same date (of the operator, where registers
// run per operator) must not be open.
void exigeTurnosAnterioresFechados(const QDate& dia, int filial, const QString& turno, const QString& departamento,
    const RegrasCaixa& regras, const QString& operador, TDescTransacao& transacao)
{
    QString sql = QStringLiteral("SELECT FIRST 1 TURNO FROM AB_CAIX WHERE DATA = ? AND FILIAL = ? AND DEPARTAMENTO = ? "
                                 "AND TURNO < ? AND SITUACAO = 'A'");
    QVariantList valores { dia, filial, departamento, turno };
    if (regras.porOperador) {
        sql += QStringLiteral(" AND OPERADOR = ?");
        valores << valorOperador(operador);
    }
    const TransacaoEmUso emUso(transacao);
    QSqlQuery aberto = Executa_Select(sql + QStringLiteral(" ORDER BY TURNO"), valores);
    if (aberto.next())
        throw TurnoAnteriorAberto(departamento, turno, textoDoCampo(aberto, 0).trimmed());
}

// "02/03/2026 (turno 01)"
QString nomeDoDia(const DiaDeCaixa& dia)
{
    return dia.data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" (turno ") + dia.turno.trimmed()
        + QLatin1Char(')');
}

// The register day this one follows (an earlier shift of its date, else the latest earlier date): of the register
// branch and the department, and of the operator where registers run per operator. Nothing when there is none.
std::optional<DiaDeCaixa> diaAnterior(const DiaDeCaixa& dia)
{
    QString data, turno;
    Data_Caixa_Anterior(sessao().iCodigoFilial, dia.turno, dia.departamento, dia.data, data, &turno, dia.operador);
    const std::optional<QDate> anterior = lerData(data);
    if (!anterior)
        return std::nullopt;
    return DiaDeCaixa { *anterior, turno, dia.departamento, dia.operador };
}

// Inside the opening's unit, first: the register branch's row, held until the unit ends. Two openings of the branch
// wait for each other on it, so each one sees the day the other opened (a register's first day has no day before it
// to hold).
void tomaFilialDoCaixa(int filial, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery trava = Cria_Query(QStringLiteral("SELECT CODIGO FROM FILIAIS WHERE CODIGO = ? WITH LOCK"));
    // Once the other opening commits, the engine answers a conflict: the statement alone takes the row again.
    Repete_Se_Conflito([&] {
        executar(trava, { filial });
        trava.next(); // a row is locked as it is fetched
        trava.finish();
    });
}

// "A", "F", or empty when the day does not exist.
QString situacaoDoDia(const DiaDeCaixa& dia)
{
    QString situacao;
    Situacao_Caixa_Data(dia.data.toString(QStringLiteral("dd/MM/yyyy")), sessao().iCodigoFilial, dia.turno, situacao,
        dia.operador, dia.departamento);
    return situacao;
}

// Inside the opening's unit: the register day this one follows is held closed, as its closing is what this one
// carries. A reopening takes the same row, so the two wait for each other, and so do two openings that follow it. A
// day still open, or reopened meanwhile, has no closing to carry and would stay open behind this one: the opening is
// refused. A day of the register committed meanwhile between the two is the one to follow instead.
void tomaDiaAnterior(const DiaDeCaixa& novo, TDescTransacao& transacao)
{
    const QString fechado = QStringLiteral("F");
    for (std::optional<DiaDeCaixa> anterior = diaAnterior(novo); anterior;) {
        const QString situacao = situacaoDoDia(*anterior);
        if (situacao.isEmpty())
            return;
        if (situacao == fechado && Toma_Dia_Caixa(*anterior, fechado, fechado, transacao)) {
            const std::optional<DiaDeCaixa> depoisDeTomado = diaAnterior(novo);
            if (depoisDeTomado && depoisDeTomado->data == anterior->data && depoisDeTomado->turno == anterior->turno)
                return;
            anterior = depoisDeTomado;
            continue;
        }
        // Deleted by another workstation while it was taken: the day before it is the one to follow.
        if (situacao == fechado && situacaoDoDia(*anterior).isEmpty()) {
            anterior = diaAnterior(novo);
            continue;
        }
        if (anterior->data == novo.data)
            throw TurnoAnteriorAberto(novo.departamento, novo.turno, anterior->turno);
        throw Erro(QStringLiteral("Não é possível abrir o caixa do dia ") + nomeDoDia(novo)
            + QStringLiteral(", pois o caixa do dia ") + nomeDoDia(*anterior)
            + (situacao == fechado ? QStringLiteral(" foi reaberto em outra estação.")
                                   : QStringLiteral(" ainda está aberto. Feche-o antes.")));
    }
}

void insereDiaCaixa(const QDate& dia, int filial, const QString& turno, const QString& departamento,
    const QString& operador, TDescTransacao& transacao)
{
    InsereRegisto(QStringLiteral("AB_CAIX"),
        { QStringLiteral("DATA"), QStringLiteral("SITUACAO"), QStringLiteral("FILIAL"), QStringLiteral("TURNO"),
            QStringLiteral("DEPARTAMENTO"), QStringLiteral("OPERADOR") },
        { dia, QStringLiteral("A"), filial, turno, departamento, valorOperador(operador) }, transacao);
    Auditoria_Sistema(QStringLiteral("I"),
        QStringLiteral("ABERTURA DE CAIXA DT ") + dia.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" OP. ")
            + operador + QStringLiteral(" TURNO ") + turno + QStringLiteral(" DEP ") + departamento.left(5),
        transacao);
}

void falhaAoExcluir(const std::exception& erro)
{
    ExibeMsg(QStringLiteral("Erro ao excluir caixa:||") + textoDoErro(erro), QStringLiteral("Excluir Caixa"), MsgErro);
}

// The register's first day after this one, by date and then shift: of the register branch and the department, and of
// the operator when one is given. Read inside the caller's unit of work when one is given.
std::optional<DiaDeCaixa> diaSeguinte(const DiaDeCaixa& dia, const TDescTransacao* transacao)
{
    QString sql = QStringLiteral("SELECT FIRST 1 DATA, TURNO FROM AB_CAIX WHERE FILIAL = ? AND DEPARTAMENTO = ? AND "
                                 "(DATA > ? OR (DATA = ? AND TURNO > ?))");
    QVariantList valores { Filial_Do_Dia_Caixa(dia), dia.departamento, dia.data, dia.data, dia.turno };
    if (const QVariant operador = valorOperador(dia.operador); !operador.isNull()) {
        sql += QStringLiteral(" AND OPERADOR = ?");
        valores << operador;
    }
    std::optional<TransacaoEmUso> emUso;
    if (transacao)
        emUso.emplace(*transacao);
    QSqlQuery seguinte = Executa_Select(sql + QStringLiteral(" ORDER BY DATA, TURNO"), valores);
    if (!seguinte.next())
        return std::nullopt;
    return DiaDeCaixa { seguinte.value(0).toDate(), textoDoCampo(seguinte, 1).trimmed(), dia.departamento,
        dia.operador };
}

// "Não é possível <acao> o caixa do dia <dia>, pois o caixa do dia <seguinte><fim>" when the register has a day after
// this one; nothing otherwise. Read inside the caller's unit of work when one is given.
std::optional<QString> recusaPeloDiaSeguinte(
    const QString& acao, const DiaDeCaixa& dia, const TDescTransacao* transacao, const QString& fim)
{
    const std::optional<DiaDeCaixa> seguinte = diaSeguinte(dia, transacao);
    if (!seguinte)
        return std::nullopt;
    return QStringLiteral("Não é possível ") + acao + QStringLiteral(" o caixa do dia ") + nomeDoDia(dia)
        + QStringLiteral(", pois o caixa do dia ") + nomeDoDia(*seguinte) + fim;
}

// A day opened behind a later day of its register: that day already carried the balance before it, so the new one
// would be carried by none, and left open behind it. The refusal naming the later day; nothing when there is none.
// Read inside the opening's unit (once the day it follows is held) when one is given.
std::optional<QString> aberturaAtrasRecusada(const DiaDeCaixa& dia, const TDescTransacao* transacao)
{
    return recusaPeloDiaSeguinte(QStringLiteral("abrir"), dia, transacao, QStringLiteral(" já foi aberto."));
}

const QString kAbertoComOSaldoDele = QStringLiteral(" já foi aberto com o saldo dele.");
} // namespace

bool Abre_Caixa(const QString& turnoDado, const QString& departamento, const QString& data, const QString& operador)
{
    const Config_Fixada configFixada; // the settings as this action found them, read once
    const RegrasCaixa regras = RegrasCaixa::ler();
    if (regras.porOperador && operador.trimmed().isEmpty())
        abertura::operadorAusente();
    const auto dia = lerData(data);
    if (!dia) {
        abertura::dataInvalida();
        return false;
    }
    const QString turno = turnoComDoisDigitos(turnoDado);
    const int filial = regras.filialDoCaixa(sessao().iCodigoFilial);
    if (existeCaixa(*dia, filial, turno, departamento, regras, operador)) {
        abertura::jaExiste(data);
        return false;
    }
    if (*dia < kPrimeiroDiaAceito) {
        abertura::dataAntiga();
        return false;
    }
    const DiaDeCaixa novo { *dia, turno, departamento, regras.porOperador ? operador : QString() };
    if (const std::optional<QString> recusa = aberturaAtrasRecusada(novo, nullptr)) {
        ExibeMsg(*recusa, kTituloAbertura, MsgErro);
        return false;
    }
    QSqlQuery primeiro = Executa_Select(QStringLiteral("Select MIN(DATA) From AB_CAIX Where FILIAL = ?"), { filial });
    if (primeiro.next() && !primeiro.isNull(0) && primeiro.value(0).toDate() > *dia
        && !abertura::confirmaAntesDoPrimeiro())
        return false;

    try {
        UnidadeDeTrabalho unidade;
        tomaFilialDoCaixa(filial, unidade);
        exigeTurnosAnterioresFechados(*dia, filial, turno, departamento, regras, operador, unidade);
        tomaDiaAnterior(novo, unidade);
        if (const std::optional<QString> recusa = aberturaAtrasRecusada(novo, &unidade.transacao()))
            throw Erro(*recusa);
        insereDiaCaixa(*dia, filial, turno, departamento, operador, unidade);
        Lanca_Saldo_Anterior_Caixa(data, turno, departamento, operador, unidade);
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const ErroBanco& erro) {
        // Another workstation opened the same day between the check above and this insert.
        if (textoDoErro(erro).contains(QLatin1String(kIndiceDiaCaixa), Qt::CaseInsensitive))
            abertura::jaExiste(data);
        else
            abertura::falhaAoGravar(erro);
        return false;
    } catch (const Erro& recusa) {
        // An earlier shift, or the day this one carries, is open; or a later day of the register exists.
        ExibeMsg(recusa.mensagem(), kTituloAbertura, MsgErro);
        return false;
    } catch (const std::exception& erro) {
        abertura::falhaAoGravar(erro);
        return false;
    }
    abertura::aberto();
    return true;
}

void Lanca_Saldo_Anterior_Caixa(const QString& data, const QString& turno, const QString& departamento,
    const QString& operador, TDescTransacao& transacao)
{
    const auto dia = lerData(data);
    if (!dia)
        throw Erro(QStringLiteral("(") + data + QStringLiteral(")|Data incorreta"));
    const RegrasCaixa regras = RegrasCaixa::ler();
    const int filial = regras.filialDoCaixa(sessao().iCodigoFilial);
    // Registers per operator: each operator's day follows his own last one, whatever the others closed.
    const QString doOperador = regras.porOperador ? operador : QString();
    QString anterior, turnoAnterior;
    Decimal saldo;
    // Read in the caller's unit, which holds the day it follows: the closing carried is the one that unit decided on.
    const TransacaoEmUso emUso(transacao);
    Data_Caixa_Anterior(sessao().iCodigoFilial, turno, departamento, *dia, anterior, &turnoAnterior, doOperador);
    if (const auto diaAnterior = lerData(anterior)) {
        // The closing of that very register day: another shift of its date has a closing of its own.
        QString sql = QStringLiteral("SELECT VALOR FROM CAIXA WHERE DATA = ? AND FILIAL = ? AND DEPARTAMENTO = ? AND "
                                     "TURNO = ? AND NUMERO_CONTA = -16");
        QVariantList valores { *diaAnterior, filial, departamento, turnoAnterior };
        if (const QVariant codigo = valorOperador(doOperador); !codigo.isNull()) {
            sql += QStringLiteral(" AND OPERADOR = ?");
            valores << codigo;
        }
        QSqlQuery fechamento = Executa_Select(sql + QStringLiteral(" ORDER BY CHAVE_CAIXA DESC"), valores);
        if (fechamento.next())
            saldo = decimalDoCampo(fechamento, 0);
    }
    if (saldo.negativo())
        return;
    InsereRegisto(QStringLiteral("CAIXA"),
        { QStringLiteral("CHAVE_CAIXA"), QStringLiteral("DATA"), QStringLiteral("HISTORICO"), QStringLiteral("VALOR"),
            QStringLiteral("NUMERO_CONTA"), QStringLiteral("FILIAL"), QStringLiteral("TURNO"),
            QStringLiteral("DEPARTAMENTO"), QStringLiteral("OPERADOR"), QStringLiteral("EXTRA_CAIXA") },
        { Proxima_Chave_Caixa(), *dia, QStringLiteral("SALDO ANTERIOR"), QVariant::fromValue(saldo), -17, filial, turno,
            departamento, valorOperador(operador), QStringLiteral("N") },
        transacao);
    Auditoria_Sistema(QStringLiteral("I"),
        QStringLiteral("INCLUIU LANÇAMENTO CAIXA / SALDO ANTERIOR - VALOR : ") + valorComoTexto(saldo), transacao);
}

bool Abre_Caixa_Inicio()
{
    const RegrasCaixa regras = RegrasCaixa::ler();
    if (regras.porOperador)
        return false;
    const auto chave = [](const char* nome) {
        return Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(nome), false).trimmed().toUpper()
            == QLatin1String("S");
    };
    if (!chave("GERAL-FECHAMENTO_CAIXA") && !chave("GERAL-DATA_CAIXA"))
        return false;
    const int filial = regras.filialDoCaixa(sessao().iCodigoFilial);
    const QDate hoje = plataforma::hoje();
    if (Existe_Caixa_Aberto_Data_Qualquer(filial, QStringLiteral("LOJA")))
        return false;
    QSqlQuery deHoje = Executa_Select(
        QStringLiteral("SELECT FIRST 1 SITUACAO FROM AB_CAIX WHERE FILIAL = ? AND DATA = ?"), { filial, hoje });
    if (deHoje.next())
        return false;
    const QString data = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    try {
        UnidadeDeTrabalho unidade;
        // As the register screen's opening: the day it carries held closed, so a reopening on another workstation
        // waits for it, or is seen here.
        tomaFilialDoCaixa(filial, unidade);
        tomaDiaAnterior({ hoje, QStringLiteral("01"), QStringLiteral("LOJA"), {} }, unidade);
        insereDiaCaixa(hoje, filial, QStringLiteral("01"), QStringLiteral("LOJA"), {}, unidade);
        Lanca_Saldo_Anterior_Caixa(data, QStringLiteral("01"), QStringLiteral("LOJA"), {}, unidade);
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const ErroBanco& erro) {
        // A workstation that started at the same moment opened it: the day is open, as asked.
        if (textoDoErro(erro).contains(QLatin1String(kIndiceDiaCaixa), Qt::CaseInsensitive))
            return false;
        ExibeMsg(
            textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), QStringLiteral("DATA CAIXA"), MsgErro);
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(
            textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), QStringLiteral("DATA CAIXA"), MsgErro);
        return false;
    }
    return true;
}

std::optional<QString> Reabertura_Recusada(const DiaDeCaixa& dia, const TDescTransacao* transacao)
{
    return recusaPeloDiaSeguinte(QStringLiteral("reabrir"), dia, transacao, kAbertoComOSaldoDele);
}

bool Reabre_Dia_Caixa(const DiaDeCaixa& dia, TDescTransacao& transacao)
{
    // The row first, then the days after it: an opening that carries this day holds the same row, so a later day
    // committed meanwhile is seen here.
    if (!Toma_Dia_Caixa(dia, QStringLiteral("F"), QStringLiteral("A"), transacao))
        return false;
    if (const std::optional<QString> recusa = Reabertura_Recusada(dia, &transacao))
        throw Erro(*recusa);
    QString onde = QStringLiteral(" WHERE DATA = ? AND FILIAL = ? AND TURNO = ? AND DEPARTAMENTO = ?");
    QVariantList valores { dia.data, RegrasCaixa::ler().filialDoCaixa(sessao().iCodigoFilial), dia.turno,
        dia.departamento };
    const QVariant operador = valorOperador(dia.operador);
    if (!operador.isNull()) {
        onde += QStringLiteral(" AND OPERADOR = ?");
        valores << operador;
    }
    // The closing's balance is a movement of the day: left there, the next closing would count it as an exit.
    QList<std::pair<qint64, Decimal>> saldos;
    {
        const TransacaoEmUso emUso(transacao);
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT CHAVE_CAIXA, VALOR FROM CAIXA") + onde + QStringLiteral(" AND NUMERO_CONTA = -16"),
            valores);
        while (q.next())
            saldos.append({ q.value(0).toLongLong(), decimalDoCampo(q, 1) });
    }
    for (const auto& [chave, valor] : saldos) {
        Auditoria_Sistema(QStringLiteral("E"),
            QStringLiteral("EXCLUIU LANÇAMENTO CAIXA / SALDO DE CAIXA - VALOR : ") + valorComoTexto(valor), transacao);
        ExcluiRegistro(
            QStringLiteral("CAIXA"), Condicao(QStringLiteral(" where CHAVE_CAIXA = ?"), { chave }), transacao);
    }
    return true;
}

qint64 Proxima_Chave_Caixa()
{
    return MostraCampo_Gen(QStringLiteral("GEN_CAIXA_CHAVE")).toLongLong();
}

namespace {

// The register day's rows: its AB_CAIX row and its movements, of its date, register branch (every branch's movements
// under one register for the whole firm), shift and department; where registers run per operator, that operator's
// alone (every operator's when none is given). The movements also as read with the alias "C".
struct LinhasDoDiaExcluido {
    int filial = 0;
    DiaDeCaixa registro;
    Condicao dia;
    Condicao movimentos;
    Condicao movimentosLidos;
};

LinhasDoDiaExcluido linhasDoDiaExcluido(
    const QDate& data, int filialDada, const QString& turno, const QString& departamento, const QString& operadorDado)
{
    const RegrasCaixa regras = RegrasCaixa::ler();
    const int filial = regras.filialDoCaixa(filialDada);
    // Per operator the same date, shift and department is every operator's register: only the one named goes.
    const QVariant operador = regras.porOperador ? valorOperador(operadorDado) : QVariant();
    const auto condicao = [&](bool comFilial, const QString& prefixo) {
        Condicao c(QStringLiteral(" where %1DATA = ?").arg(prefixo), { data });
        if (comFilial) {
            c.sql += QStringLiteral(" AND %1FILIAL = ?").arg(prefixo);
            c.valores << filial;
        }
        c.sql += QStringLiteral(" AND %1TURNO = ? AND %1DEPARTAMENTO = ?").arg(prefixo);
        c.valores << turno << departamento;
        if (!operador.isNull()) {
            c.sql += QStringLiteral(" AND %1OPERADOR = ?").arg(prefixo);
            c.valores << operador;
        }
        return c;
    };
    const DiaDeCaixa registro { data, turno, departamento, operador.isNull() ? QString() : operador.toString(),
        filial };
    return { filial, registro, condicao(true, {}), condicao(!regras.caixaUnico, {}),
        condicao(!regras.caixaUnico, QStringLiteral("C.")) };
}

// Raised inside the deletion's unit: the day holds a movement that is the record of a sale of a closed shift, or a
// later day of its register carried its closing.
class ExclusaoRecusada : public Erro {
public:
    using Erro::Erro;
};

// Why the day cannot go; read inside the deletion's unit, once the day's row is held, when one is given. A later day
// of the register opened with this one's closing: deleted, its movements would leave the later days carrying money
// that no day holds any more.
std::optional<QString> recusaDaExclusao(const LinhasDoDiaExcluido& linhas, TDescTransacao* transacao)
{
    if (std::optional<QString> recusa = Recusa_Exclusao_Com_Lancamento_Da_Venda(linhas.movimentosLidos, transacao))
        return recusa;
    return recusaPeloDiaSeguinte(QStringLiteral("excluir"), linhas.registro, transacao,
        kAbertoComOSaldoDele + QStringLiteral("|Exclua antes os caixas seguintes."));
}

} // namespace

std::optional<QString> Recusa_Exclusao_Caixa(
    const QDate& data, int filial, const QString& turno, const QString& departamento, const QString& operador)
{
    return recusaDaExclusao(linhasDoDiaExcluido(data, filial, turno, departamento, operador), nullptr);
}

bool Exclui_Caixa(
    const QDate& data, int filialDada, const QString& turno, const QString& departamento, const QString& operadorDado)
{
    const LinhasDoDiaExcluido linhas = linhasDoDiaExcluido(data, filialDada, turno, departamento, operadorDado);
    try {
        UnidadeDeTrabalho unidade;
        ExcluiRegistro(QStringLiteral("AB_CAIX"), linhas.dia, unidade);
        // Read once the day's row is held: a cancellation booking into the day, or an opening that carries it,
        // committed before and is seen here, or waits for this unit and then finds the day gone.
        if (const std::optional<QString> recusa = recusaDaExclusao(linhas, &unidade.transacao()))
            throw ExclusaoRecusada(*recusa);
        ExcluiRegistro(QStringLiteral("CAIXA"), linhas.movimentos, unidade);
        Auditoria_Sistema(QStringLiteral("E"),
            QStringLiteral("EXCLUIU CAIXA / ") + Formata_Data_SQL(data.toString(QStringLiteral("dd/MM/yyyy")))
                + QStringLiteral(" FILIAL ") + QString::number(linhas.filial),
            unidade);
        unidade.commit();
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const ExclusaoRecusada& recusa) {
        ExibeMsg(recusa.mensagem(), QStringLiteral("Excluir Caixa"), MsgAviso);
        return false;
    } catch (const std::exception& erro) {
        // Another workstation booked into the day meanwhile: what was asked before the deletion is stale.
        if (Conflito_Concorrencia(erro)) {
            ExibeMsg(QStringLiteral("O caixa de %1 (turno %2) foi movimentado em outra estação enquanto era "
                                    "excluído.|Nada foi excluído: consulte-o de novo.")
                         .arg(data.toString(QStringLiteral("dd/MM/yyyy")), turno),
                QStringLiteral("Excluir Caixa"), MsgAviso);
            return false;
        }
        falhaAoExcluir(erro);
        return false;
    }
}

} // namespace pellurix
