/*
 * Looks up municipalities by CEP, by IBGE code and by state, and the service items of a CNAE, in
 * the database. The municipality functions turn malformed input away before any query. Both city
 * searches answer code, name and state in that order, or an empty list. The two CNAE functions
 * convert the code through valorCnae, so they select the same rows.
 */
#include "shared/fiscal/CidadesCnae.h"

#include "shared/data/SqlGenerico.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {
// The CNAE as the table keeps it: its digits as a number without leading zeros (0 when there is none).
qint64 valorCnae(const QString& cnae)
{
    // "0111-3/01" becomes 111301.
    return Somente_Digitos(cnae).toLongLong();
}
} // namespace

QStringList Busca_Cidade_Pelo_CEP(const QString& cep)
{
    // "01.310-100" becomes 1310100: the ranges are compared as numbers, so the leading zero does
    // not matter.
    QString limpo = cep;
    limpo.remove(QLatin1Char('.')).remove(QLatin1Char('-'));
    limpo = limpo.trimmed();
    bool numero = false;
    const qint64 valor = limpo.toLongLong(&numero);
    if (limpo.isEmpty() || !numero)
        return {};
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT C.UF, C.CIDADE, C.IBGE7  FROM CEP_IBGE C  WHERE ? BETWEEN C.CEP_INI AND C.CEP_FIM"),
        { valor });
    if (!q.next())
        return {};
    // The columns are taken in reverse of the select to give code, name, state; when ranges
    // overlap, only the first row is used.
    return { q.value(2).toString(), q.value(1).toString(), q.value(0).toString() };
}

QStringList Busca_Cidade_Pelo_Codigo(const QString& codigoIbge)
{
    bool numero = false;
    const qint64 codigo = codigoIbge.trimmed().toLongLong(&numero);
    if (!numero)
        return {};
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FIRST 1 NOME_MUNICIPIO, UF_SIGLA FROM CIDADE WHERE "
                                                "CODIGO_MUNICIPIO_NFE = ?"),
        { codigo });
    if (!q.next())
        return {};
    return { QString::number(codigo), q.value(0).toString().trimmed(), q.value(1).toString().trimmed() };
}

bool Municipio_Pertence_UF(const QString& codigoIbge, const QString& uf)
{
    const QString codigo = codigoIbge.trimmed();
    if (!Somente_Numeros(codigo))
        return false;
    // The comparison is case-sensitive and trims only the state passed in, so "sp" does not match
    // a stored "SP".
    return MostraCampo_Txt(
               QStringLiteral("CIDADE"), QStringLiteral("CODIGO_MUNICIPIO_NFE"), codigo, QStringLiteral("UF_SIGLA"))
        == uf.trimmed();
}

bool Lista_Itens_Servico_CNAE(const QString& cnae, QString& descricoes, QString& codigos)
{
    // The outputs count only when true is returned: an error midway leaves in them the rows read
    // so far.
    descricoes.clear();
    codigos.clear();
    try {
        QSqlQuery q = Executa_Select(
            QStringLiteral("select * from CNAE C where C.CNAE = ? order by C.ITEM_SERV"), { valorCnae(cnae) });
        bool achou = false;
        while (q.next()) {
            achou = true;
            // Each row feeds both lists in ITEM_SERV order, descriptions parted by line breaks and
            // codes by "|".
            Concatena_Com_Separador(
                q.value(QStringLiteral("ITEM_SERV_DESC")).toString(), descricoes, QStringLiteral("\n"));
            Concatena_Com_Separador(q.value(QStringLiteral("COD_TRIB_MUN")).toString(), codigos, QStringLiteral("|"));
        }
        return achou;
    } catch (const std::exception&) {
        return false;
    }
}

void Codigo_Tributacao_Municipal(const QString& cnae, const QString& itemServico, QString& codigo)
{
    // Cleared first, so a blank CNAE or item leaves it empty. Nothing is caught here: unlike in
    // Lista_Itens_Servico_CNAE, a database exception reaches the caller.
    codigo.clear();
    if (cnae.trimmed().isEmpty() || itemServico.trimmed().isEmpty())
        return;
    codigo
        = Consulta_Valor_SQL(QStringLiteral("select C.COD_TRIB_MUN from CNAE C where C.CNAE = ? and C.ITEM_SERV = ?"),
            { valorCnae(cnae), itemServico })
              .toString();
}

} // namespace pellurix
