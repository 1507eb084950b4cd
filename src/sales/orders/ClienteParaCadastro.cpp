/*
 * Turns the client tab into a new register record, trimming each text and parsing the birthday.
 * The code decides first: a tab with a registered client gives back an empty record.
 */
#include "sales/orders/ClienteParaCadastro.h"

#include "sales/orders/ClientePedido.h"

#include <QDate>

namespace pellurix {

RegistroCliente Cliente_Digitado_Para_Cadastro(const ClientePedido& c)
{
    RegistroCliente r;
    const QString codigo = c.C_CodigoClienteB.trimmed();
    if (!codigo.isEmpty() && codigo != QLatin1String("1"))
        return r;
    // The tab's name of the counter sale is no client's name.
    const QString nome = c.C_NomeB.trimmed();
    // Matched as a prefix in any case, so "Consumidor final" also leaves the name empty.
    if (!nome.startsWith(QLatin1String("CONSUMIDOR"), Qt::CaseInsensitive))
        r.nome = nome;
    r.cgcCpf = c.C_CPF_CGC.trimmed();
    r.nomeFantasia = c.C_NomeFantasiaB.trimmed();
    r.endereco = c.C_EnderecoB.trimmed();
    r.numero = c.C_NumeroEndeB.trimmed();
    r.complemento = c.C_CompleEndeB.trimmed();
    r.bairro = c.C_BairroB.trimmed();
    r.codigoCidade = c.C_CodigoCidadeB.trimmed();
    r.cidade = c.C_CidadeB.trimmed();
    r.estado = c.C_EstadoB.trimmed();
    r.cep = c.C_CepB.trimmed();
    r.inscEstRg = c.C_InscEst.trimmed();
    r.fone1 = c.C_Fone1.trimmed();
    r.fone2 = c.C_Fone2.trimmed();
    r.email1 = c.C_Email1.trimmed();
    r.email2 = c.C_Email2.trimmed();
    // An empty or impossible date gives a null QDate, not an error.
    r.dataAniver = QDate::fromString(c.C_DataAniv.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return r;
}

} // namespace pellurix
