#include "shared/caixa/AberturaCaixa.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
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

void falhaAoExcluir(const std::exception& erro)
{
    ExibeMsg(QStringLiteral("Erro ao excluir caixa:||") + textoDoErro(erro), QStringLiteral("Excluir Caixa"), MsgErro);
}
} // namespace

bool Abre_Caixa(const QString& turnoDado, const QString& departamento, const QString& data, const QString& operador)
{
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
    QSqlQuery primeiro = Executa_Select(QStringLiteral("Select MIN(DATA) From AB_CAIX Where FILIAL = ?"), { filial });
    if (primeiro.next() && !primeiro.isNull(0) && primeiro.value(0).toDate() > *dia
        && !abertura::confirmaAntesDoPrimeiro())
        return false;

    try {
        UnidadeDeTrabalho unidade;
        InsereRegisto(QStringLiteral("AB_CAIX"),
            { QStringLiteral("DATA"), QStringLiteral("SITUACAO"), QStringLiteral("FILIAL"), QStringLiteral("TURNO"),
                QStringLiteral("DEPARTAMENTO"), QStringLiteral("OPERADOR") },
            { *dia, QStringLiteral("A"), filial, turno, departamento, valorOperador(operador) }, unidade);
        Auditoria_Sistema(QStringLiteral("I"),
            QStringLiteral("ABERTURA DE CAIXA DT ") + dia->toString(QStringLiteral("dd/MM/yyyy"))
                + QStringLiteral(" OP. ") + operador + QStringLiteral(" TURNO ") + turno + QStringLiteral(" DEP ")
                + departamento.left(5),
            unidade);
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        abertura::falhaAoGravar(erro);
        return false;
    }
    Lanca_Saldo_Anterior_Caixa(data, turno, departamento, operador);
    abertura::aberto();
    return true;
}

void Lanca_Saldo_Anterior_Caixa(
    const QString& data, const QString& turno, const QString& departamento, const QString& operador)
{
    const auto dia = lerData(data);
    if (!dia)
        throw Erro(QStringLiteral("(") + data + QStringLiteral(")|Data incorreta"));
    const RegrasCaixa regras = RegrasCaixa::ler();
    const int filial = regras.filialDoCaixa(sessao().iCodigoFilial);
    QString anterior;
    Data_Caixa_Anterior(sessao().iCodigoFilial, turno, departamento, anterior);
    Decimal saldo;
    if (const auto diaAnterior = lerData(anterior)) {
        QSqlQuery fechamento = Executa_Select(
            QStringLiteral("SELECT VALOR FROM CAIXA WHERE DATA = ? AND FILIAL = ? AND DEPARTAMENTO = ? AND "
                           "NUMERO_CONTA = -16 ORDER BY CHAVE_CAIXA DESC"),
            { *diaAnterior, filial, departamento });
        if (fechamento.next())
            saldo = decimalDoCampo(fechamento, 0);
    }
    if (saldo.negativo())
        return;
    UnidadeDeTrabalho unidade;
    const qint64 chave = Proxima_Chave_Generator(
        QStringLiteral("GEN_CAIXA_CHAVE_CAIXA"), QStringLiteral("CAIXA"), QStringLiteral("CHAVE_CAIXA"));
    InsereRegisto(QStringLiteral("CAIXA"),
        { QStringLiteral("CHAVE_CAIXA"), QStringLiteral("DATA"), QStringLiteral("HISTORICO"), QStringLiteral("VALOR"),
            QStringLiteral("NUMERO_CONTA"), QStringLiteral("FILIAL"), QStringLiteral("TURNO"),
            QStringLiteral("DEPARTAMENTO"), QStringLiteral("OPERADOR") },
        { chave, *dia, QStringLiteral("SALDO ANTERIOR"), QVariant::fromValue(saldo), -17, filial, turno, departamento,
            valorOperador(operador) },
        unidade);
    Auditoria_Sistema(QStringLiteral("I"),
        QStringLiteral("INCLUIU LANÇAMENTO CAIXA / SALDO ANTERIOR - VALOR : ") + valorComoTexto(saldo), unidade);
    unidade.commit();
}

bool Exclui_Caixa(const QDate& data, int filialDada, const QString& turno, const QString& departamento)
{
    const RegrasCaixa regras = RegrasCaixa::ler();
    const int filial = regras.filialDoCaixa(filialDada);
    try {
        UnidadeDeTrabalho unidade;
        ExcluiRegistro(QStringLiteral("AB_CAIX"),
            Condicao(QStringLiteral(" where DATA = ? AND FILIAL = ? AND TURNO = ? AND DEPARTAMENTO = ?"),
                { data, filial, turno, departamento }),
            unidade);
        // One register for the whole firm holds the movements that every branch booked into it.
        const Condicao movimentos = regras.caixaUnico
            ? Condicao(
                QStringLiteral(" where DATA = ? AND TURNO = ? AND DEPARTAMENTO = ?"), { data, turno, departamento })
            : Condicao(QStringLiteral(" where DATA = ? AND FILIAL = ? AND TURNO = ? AND DEPARTAMENTO = ?"),
                { data, filial, turno, departamento });
        ExcluiRegistro(QStringLiteral("CAIXA"), movimentos, unidade);
        Auditoria_Sistema(QStringLiteral("E"),
            QStringLiteral("EXCLUIU CAIXA / ") + Formata_Data_SQL(data.toString(QStringLiteral("dd/MM/yyyy")))
                + QStringLiteral(" FILIAL ") + QString::number(filial),
            unidade);
        unidade.commit();
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        falhaAoExcluir(erro);
        return false;
    }
}

} // namespace pellurix
