#include "reports/frame/LinhasRelatorio.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix::relatorios {

QVariant LinhasRelatorio::valor(int linha, const QString& coluna) const
{
    const int indice = colunas.indexOf(coluna.toUpper());
    if (indice < 0 || linha < 0 || linha >= linhas.size())
        return {};
    return linhas.at(linha).value(indice);
}

QString LinhasRelatorio::texto(int linha, const QString& coluna) const
{
    const int indice = colunas.indexOf(coluna.toUpper());
    if (indice < 0 || linha < 0 || linha >= textos.size())
        return {};
    QString s = textos.at(linha).value(indice);
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

Decimal LinhasRelatorio::decimal(int linha, const QString& coluna) const
{
    return decimalDoValor(valor(linha, coluna));
}

LinhasRelatorio Le_Linhas(const ConsultaRelatorio& consulta)
{
    QSqlQuery q = Executa_Select(consulta.sql, consulta.valores);
    LinhasRelatorio resultado;
    const QSqlRecord registro = q.record();
    for (int i = 0; i < registro.count(); ++i)
        resultado.colunas << registro.fieldName(i).toUpper();
    while (q.next()) {
        QVariantList linha;
        QStringList texto;
        linha.reserve(registro.count());
        texto.reserve(registro.count());
        for (int i = 0; i < registro.count(); ++i) {
            linha << q.value(i);
            texto << textoDoCampo(q, i);
        }
        resultado.linhas << std::move(linha);
        resultado.textos << std::move(texto);
    }
    return resultado;
}

} // namespace pellurix::relatorios
