/*
 * Checks a report's typed codes and dates and records its emission. Confere_Codigo_Inteiro and
 * Confere_Periodo show the error box themselves and return false or nothing, so the caller only
 * has to stop.
 */
#include "reports/frame/EmissaoRelatorio.h"

#include "shared/auditoria/AuditoriaExigida.h"
#include "shared/consultas/BuscaConsulta.h"
#include "shared/data/Transacao.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::relatorios {

std::optional<qint64> Codigo_Inteiro(const QString& texto)
{
    const QString limpo = texto.trimmed();
    if (!Texto_Inteiro(limpo))
        return std::nullopt;
    // Text that passes the check above can still exceed 64 bits: "9223372036854775808" leaves ok
    // false, and the result is nothing rather than a wrapped number.
    bool ok = false;
    const qint64 codigo = limpo.toLongLong(&ok);
    return ok ? std::optional<qint64>(codigo) : std::nullopt;
}

bool Confere_Codigo_Inteiro(const QString& texto, const QString& nomeCampo)
{
    if (Codigo_Inteiro(texto))
        return true;
    ExibeMsg(QStringLiteral("O campo \"") + nomeCampo + QStringLiteral("\" deve ser um código numérico inteiro.|")
            + QStringLiteral("Valor informado: [") + texto + QLatin1Char(']'),
        QStringLiteral("ERRO CÓDIGO"), MsgErro);
    return false;
}

std::optional<Periodo> Confere_Periodo(const QString& dataInicial, const QString& dataFinal, const QString& titulo)
{
    // A value that holds no date turns into an invalid QDate below, so one bad end rejects the
    // whole period.
    const QVariant inicial = Valor_Data_SQL(dataInicial);
    const QVariant final = Valor_Data_SQL(dataFinal);
    if (!inicial.toDate().isValid() || !final.toDate().isValid()) {
        ExibeMsg(QStringLiteral("Preencha corretamente a data inicial e |a data final, para a emissão do relatório."),
            titulo, MsgErro);
        return std::nullopt;
    }
    return Periodo { inicial.toDate(), final.toDate() };
}

bool Audita_Emissao_Relatorio(const QString& historico)
{
    // The lambda writes through the transaction it is handed, so the audit row is committed or
    // rolled back with that unit of work.
    return Executa_Unidade_De_Trabalho(QStringLiteral("ERRO EMITIR RELATÓRIO"),
        [&](TDescTransacao& t) { Auditoria_Sistema_Exigida(QStringLiteral("C"), historico, t); });
}

} // namespace pellurix::relatorios
