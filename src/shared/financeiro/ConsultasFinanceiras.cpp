/*
 * Lets the user pick a cost centre, bank or employee in a look-up form and gives back the trimmed
 * code. The three functions go through one helper, which names the form and the fields wanted, and
 * any result but ResultadoOK becomes an empty value or 0.
 */
#include "shared/financeiro/ConsultasFinanceiras.h"

#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"

namespace pellurix {

namespace {

RespostaConsulta abrir(const char* formulario, const QStringList& campos)
{
    return Abre_Consulta(PedidoConsulta { QString::fromLatin1(formulario), {}, campos });
}

} // namespace

QString Consulta_CentroDeCusto(const QString& codigo)
{
    // Text that is not a whole number skips the query and goes straight to the look-up. A stored
    // code returns as typed but trimmed: " 007 " is searched as 7 and comes back as "007".
    bool ok = false;
    const int numero = codigo.trimmed().toInt(&ok);
    if (ok && Executa_Select(QStringLiteral("SELECT 1 FROM CCUSTOS WHERE CODIGO = ?"), { numero }).next())
        return codigo.trimmed();
    const QString campo = QStringLiteral("TabCCustosConsCODIGO");
    const RespostaConsulta r = abrir("TF_Cons_CentroDeCustos", { campo });
    return r.resultado == ResultadoOK ? r.campos.value(campo).toString().trimmed() : QString();
}

std::pair<QString, QString> Consulta_Banco()
{
    const QString codigo = QStringLiteral("TabBancosConsCODIGO");
    const QString nome = QStringLiteral("TabBancosConsNOME");
    const RespostaConsulta r = abrir("TF_Cons_Bancos", { codigo, nome });
    if (r.resultado != ResultadoOK)
        return {};
    return { r.campos.value(codigo).toString().trimmed(), r.campos.value(nome).toString().trimmed() };
}

int Consulta_Codigo_Funcionario()
{
    const QString campo = QStringLiteral("TabFuncionaConsCODIGO");
    const RespostaConsulta r = abrir("TF_Cons_Funcionarios", { campo });
    return r.resultado == ResultadoOK ? r.campos.value(campo).toInt() : 0;
}

} // namespace pellurix
