#include "sales/orders/CadastroClientePedido.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlRecord>

namespace pellurix {

CadastroClientePedido::CadastroClientePedido(QSqlQuery linha)
    : m_linha(std::move(linha))
{
}

std::optional<CadastroClientePedido> CadastroClientePedido::ler(qint64 codigo)
{
    QSqlQuery q = Executa_Select(QStringLiteral(" select CL.*,  case CL.PESSOA     when 'J' then CL.INSC_EST_RG "
                                                "    when 'F' then CL.RG  end as INSC_EST_REGISTRO_GERAL "
                                                " from CLIENTES CL where CODIGO_CLIENTE = ?"),
        { codigo });
    if (!q.next())
        return std::nullopt;
    return CadastroClientePedido(std::move(q));
}

QString CadastroClientePedido::campo(const char* coluna) const
{
    return textoDoCampo(m_linha, m_linha.record().indexOf(QString::fromLatin1(coluna))).trimmed().toUpper();
}

Decimal CadastroClientePedido::valor(const char* coluna) const
{
    return decimalDoCampo(m_linha, m_linha.record().indexOf(QString::fromLatin1(coluna)));
}

EnderecoCadastroCliente CadastroClientePedido::endereco(bool cobranca) const
{
    return EnderecoCadastroCliente {
        campo(cobranca ? "ENDERECO" : "ENTR_ENDERECO"),
        campo(cobranca ? "NUMERO" : "ENTR_NUMERO"),
        campo(cobranca ? "COMPLEMENTO" : "ENTR_COMPLEMENTO"),
        campo(cobranca ? "BAIRRO" : "ENTR_BAIRRO"),
        campo(cobranca ? "CIDADE" : "ENTR_CIDADE"),
        campo(cobranca ? "ESTADO" : "ENTR_UF"),
        campo(cobranca ? "CEP" : "ENTR_CEP"),
        campo("CODIGO_CIDADE"),
    };
}

} // namespace pellurix
