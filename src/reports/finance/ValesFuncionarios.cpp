/*
 * Turns a voucher filter into a bound SELECT and into the wording printed around its rows. The
 * filter is checked before any SQL is built, so a bad date or code ends in an empty optional. The
 * text helpers work on the filter or a situation code alone and run no query.
 */
#include "reports/finance/ValesFuncionarios.h"

#include "reports/frame/EmissaoRelatorio.h"

namespace pellurix::relatorios {

std::optional<ConsultaRelatorio> Consulta_Vales(const FiltroVales& f)
{
    // The checks short-circuit: a bad period stops before the codes are looked at, and a bad first
    // code hides a bad second one.
    const auto periodo = Confere_Periodo(f.dataInicial, f.dataFinal, QStringLiteral("ERRO DATA EMISSÃO"));
    if (!periodo || !Confere_Codigo_Inteiro(f.funcionarioInicial, QStringLiteral("Funcionario inicial"))
        || !Confere_Codigo_Inteiro(f.funcionarioFinal, QStringLiteral("Funcionario final")))
        return std::nullopt;
    ConsultaRelatorio c;
    c.sql = QStringLiteral("select V.*, F.NOME from VALES_FUN V, FUNCIONA F "
                           "where V.CODIGO_FUNCIONARIO = F.CODIGO "
                           "and V.DATA_EMISSAO between ? and ? "
                           "and V.SITUACAO = ? "
                           "and V.VALOR is not null "
                           "and V.CODIGO_FUNCIONARIO between ? and ? "
                           "order by V.CODIGO_FUNCIONARIO, V.DATA_EMISSAO");
    // The values must keep the order of the question marks: two dates, the situation, then the two
    // employee codes. With baixados set the third value is "Q".
    c.valores << periodo->inicial << periodo->final << QString(f.baixados ? QStringLiteral("Q") : QStringLiteral("A"))
              << *Codigo_Inteiro(f.funcionarioInicial) << *Codigo_Inteiro(f.funcionarioFinal);
    return c;
}

QString Titulo_Vales(const FiltroVales& f)
{
    // The codes are compared as trimmed text, so " 7" equals "7", but "07" and "7" still print as
    // a range.
    if (f.funcionarioInicial.trimmed() == f.funcionarioFinal.trimmed())
        return QStringLiteral("FUNCIONARIO : ") + f.nomeInicial;
    return QStringLiteral("FUNCIONARIO : ") + f.nomeInicial.left(17) + QStringLiteral(" a ") + f.nomeFinal.left(17);
}

QString Periodo_Vales(const FiltroVales& f)
{
    return QStringLiteral("(Período : ") + f.dataInicial + QStringLiteral(" a ") + f.dataFinal + QStringLiteral(").")
        + (f.baixados ? QStringLiteral(" - Vales baixados") : QStringLiteral(" - Vales em aberto"));
}

QString Nome_Situacao_Vale(const QString& situacao)
{
    if (situacao == QStringLiteral("A"))
        return QStringLiteral("Aberto ");
    if (situacao == QStringLiteral("Q"))
        return QStringLiteral("Quitado");
    // Any other code prints as a blank cell.
    return {};
}

} // namespace pellurix::relatorios
