/*
 * Turns the options of a FiltroOS into SQL conditions over the alias VB and into the captions that
 * describe them. Conditions and captions go through the same two mappings, one for the date column
 * and one for the status letter, so they agree as long as the caller passes the same ConstrutorOS
 * to each. SQL text and bound values grow in step because the placeholders are positional.
 * Tecnicos_Contem_Faixa works apart from the SQL, on a technicians text already read.
 */
#include "reports/services/FiltroOrdensServico.h"

#include "shared/vendas/DefinicaoVenda.h"

namespace pellurix::relatorios {
namespace {

// The status the "Status" list selects: the summary swaps items 2 and 3 of the other builders.
QString statusEscolhido(const FiltroOS& f, ConstrutorOS construtor)
{
    // An empty result means no status condition; -1 and unlisted numbers end there too.
    switch (f.status) {
    case 0:
        return QStringLiteral("A");
    case 1:
        return QStringLiteral("F");
    case 2:
        return construtor == ConstrutorOS::Resumo ? QString() : QStringLiteral("Q");
    case 3:
        return construtor == ConstrutorOS::Resumo ? QStringLiteral("Q") : QString();
    default:
        return {};
    }
}

// Each "?" in the text needs its value here, in the same order. The text goes into the statement
// as it is, so pass constants only.
void condicao(ClausulaSql& c, const char* texto, const QVariantList& valores = {})
{
    c.sql += QLatin1String(texto);
    c.valores += valores;
}

} // namespace

QString Coluna_Data_OS(const FiltroOS& f, ConstrutorOS construtor)
{
    if (f.filtroData == 0)
        return QStringLiteral("DATA_EMISSAO");
    // With Outros, option 2 falls through to the payment date.
    if (f.filtroData == 2 && construtor == ConstrutorOS::Resumo)
        return QStringLiteral("DATA_FECHAMENTO");
    return QStringLiteral("DATA_QUITACAO");
}

QString Tipo_Data_OS(const FiltroOS& f, ConstrutorOS construtor)
{
    // Derived from the column really used and not from the option, so option 2 with Outros reads
    // "de Quitação :".
    const QString coluna = Coluna_Data_OS(f, construtor);
    if (coluna == QLatin1String("DATA_EMISSAO"))
        return QStringLiteral("de Emissão :");
    if (coluna == QLatin1String("DATA_FECHAMENTO"))
        return QStringLiteral("de Fechamento :");
    return QStringLiteral("de Quitação :");
}

QString Situacao_OS(const FiltroOS& f, ConstrutorOS construtor)
{
    const QString status = statusEscolhido(f, construtor);
    if (status == QLatin1String("A"))
        return QStringLiteral("Abertas");
    if (status == QLatin1String("F"))
        return QStringLiteral("Fechadas");
    if (status == QLatin1String("Q"))
        return QStringLiteral("Quitadas");
    return QStringLiteral("Todas");
}

ClausulaSql Condicoes_Documentos_OS(const FiltroOS& f, ConstrutorOS construtor, PartesCondicao partes)
{
    // Both ends of each range are included. A row whose compared column is null fails its
    // "between", so a document without a progress code is left out whatever the range.
    ClausulaSql c;
    c.sql = QStringLiteral(" and VB.") + Coluna_Data_OS(f, construtor) + QStringLiteral(" between ? and ?");
    c.valores << f.dataInicial << f.dataFinal;
    condicao(c, " and VB.CODIGO_CLIENTE between ? and ?", { f.clientes.inicial, f.clientes.final });
    condicao(c, " and VB.ANDA_OS between ? and ?", { f.andamentos.inicial, f.andamentos.final });
    static const char* const locais[]
        = { " and VB.LOCAL_OS is not null", " and VB.LOCAL_OS = 'I'", " and VB.LOCAL_OS = 'E'" };
    // The bound keeps the index inside the table: -1 acts as 0 and 7 as 2.
    condicao(c, locais[qBound(0, f.local, 2)]);
    static const char* const tipos[]
        = { " and VB.TIPO_DOC in ('OS', 'PED')", " and VB.TIPO_DOC = 'OS'", " and VB.TIPO_DOC = 'PED'" };
    condicao(c, tipos[qBound(0, f.tipoDocumento, 2)]);
    // A cancelled order is in no total of the report.
    c.sql += QStringLiteral(" and ") + Sql_Documento_Nao_Cancelado(QStringLiteral("VB"));
    const QString status = statusEscolhido(f, construtor);
    if (!status.isEmpty())
        condicao(c, " and VB.STATUS = ?", { status });
    // A missing range and a flag set to false both leave the branch unfiltered.
    if (partes.filial && f.filiais)
        condicao(c, " and VB.FILIAL between ? and ?", { f.filiais->inicial, f.filiais->final });
    if (partes.valores && f.valores == 1)
        condicao(c, " and VB.VINCULO_TIPO_DOC = 'NFC'");
    else if (partes.valores && f.valores == 2)
        condicao(c, " and VB.VINCULO_TIPO_DOC = 'NF'");
    return c;
}

bool Tecnicos_Contem_Faixa(const QString& tecnicos, const FaixaCodigos& faixa)
{
    if (faixa.vazia())
        return false;
    // Every stretch of digits of at least three characters is a code the list "contains"; a stretch longer
    // than three is the writing of a code only without a leading zero.
    for (qsizetype i = 0; i < tecnicos.size(); ++i) {
        qint64 valor = 0;
        // Tests each run of digits from each start: "1234" gives 123, 1234 and then 234. Stopping
        // at 18 digits keeps valor within qint64.
        for (qsizetype j = i; j < tecnicos.size() && tecnicos.at(j).isDigit() && j - i < 18; ++j) {
            valor = valor * 10 + tecnicos.at(j).digitValue();
            const qsizetype largura = j - i + 1;
            if (largura < 3 || (largura > 3 && tecnicos.at(i) == QLatin1Char('0')))
                continue;
            if (faixa.contem(valor))
                return true;
        }
    }
    return false;
}

} // namespace pellurix::relatorios
