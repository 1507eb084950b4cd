/*
 * Builds the list of clients and suppliers named by the period's documents. One query over sales
 * and one over purchases take their WHERE from the period's filters, and each row becomes a
 * Participante whose city code and CNPJ or CPF are checked. A failed check shows a message and
 * leaves the entry in the list. participantesDoPeriodo then joins both lists in the file's order.
 */
#include "sped/Participantes.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "sped/Documentos.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix::sped {

namespace {

QString campo(const QSqlQuery& q, int coluna)
{
    // A column holding blanks alone becomes empty, which is what confereCidade tests for.
    return textoDoCampo(q, coluna).trimmed();
}

QString rotulo(TipoParticipante tipo)
{
    return tipo == TipoParticipante::Cliente ? QStringLiteral("cliente") : QStringLiteral("fornecedor");
}

// CNPJ or CPF by the number of digits, whatever mask the registry holds.
void documento(Participante& p, const QString& cgcCpf)
{
    // A masked 000.000.000-00 leaves 11 digits and goes to cpf; a count other than 14 or 11 leaves
    // both fields empty. The message uses tipo and nome, so they must be set before the call.
    const QString digitos = Somente_Digitos(cgcCpf);
    if (digitos.size() == 14)
        p.cnpj = digitos;
    else if (digitos.size() == 11)
        p.cpf = digitos;
    else
        ExibeMsg(QStringLiteral("CNPJ ou CPF do %1 %2 é inválido ").arg(rotulo(p.tipo), p.nome),
            p.tipo == TipoParticipante::Cliente ? QStringLiteral("CNPJ/CPF DO CLIENTE")
                                                : QStringLiteral("CNPJ/CPF DO FORNECEDOR"),
            MsgErro);
}

void confereCidade(const Participante& p)
{
    if (!p.codigoCidade.isEmpty())
        return;
    ExibeMsg(QStringLiteral("Código de cidade VAZIO é inválido para o %1 |%2|Você terá que corrigir esta informação e "
                            "gerar |novamente o SPED antes de valida-lo")
                 .arg(rotulo(p.tipo), p.nome),
        QStringLiteral("CÓDIGO DE CIDADE INVÁLIDO"), MsgErro);
}

} // namespace

QList<Participante> SpedFisc_CriaTab_R0150_Particip_Clien(const PeriodoSped& periodo)
{
    // Only an NF-e names its client: the NFC-e, the cancelled notes and the voided numbers name none.
    const QString sql = QStringLiteral(
        "SELECT DISTINCT VB.CODIGO_CLIENTE, C.NOME, C.CGC_CPF, C.INSC_EST_RG, C.CODIGO_CIDADE, C.ENDERECO, C.NUMERO, "
        "C.BAIRRO FROM VEN_BASIC VB JOIN VEN_NF NF ON NF.CHAVE_TABELA = VB.CHAVE_TABELA + 0 LEFT JOIN CLIENTES C ON "
        "C.CODIGO_CLIENTE = VB.CODIGO_CLIENTE");
    // The filter's text starts with WHERE, so it must follow the joins and further conditions
    // start with AND. It lets NFC-e through, hence the narrower TIPO_DOC below; COALESCE keeps
    // rows with a null status, which NOT IN would drop.
    const Condicao filtro = filtroVendas(periodo);
    QSqlQuery q = Executa_Select(sql + filtro.sql
            + QStringLiteral(" AND VB.TIPO_DOC = 'NF' AND COALESCE(VB.CANCELADO, 'N') <> 'S' AND "
                             "COALESCE(NF.STATUS_NF, '') NOT IN ('101', '102', '135', '151', '155') "
                             "ORDER BY VB.CODIGO_CLIENTE"),
        filtro.valores);
    QList<Participante> clientes;
    while (q.next()) {
        Participante p;
        p.tipo = TipoParticipante::Cliente;
        // Taken from the sale and not from CLIENTES, so a client missing from the registry still
        // has its code.
        p.codigoCadastro = q.value(0).toInt();
        p.codigo = codigoParticipanteCliente(p.codigoCadastro);
        p.nome = campo(q, 1);
        p.inscricaoEstadual = Somente_Digitos(campo(q, 3));
        p.codigoCidade = campo(q, 4);
        p.suframa = QStringLiteral(" ");
        p.endereco = campo(q, 5);
        p.numero = campo(q, 6);
        p.complemento = QStringLiteral(" ");
        p.bairro = campo(q, 7);
        confereCidade(p);
        documento(p, campo(q, 2));
        clientes.append(p);
    }
    return clientes;
}

QList<Participante> SpedFisc_CriaTab_R0150_Particip_Forn(const PeriodoSped& periodo)
{
    const QString sql = QStringLiteral(
        "SELECT DISTINCT CB.CODIGO_FORNECEDOR, F.NOME, F.CGC_CPF, F.INSC_ESTADUAL_RG, F.CODIGO_CIDADE, F.ENDERECO, "
        "F.BAIRRO FROM COM_BASIC CB LEFT JOIN FORNECE F ON F.CODIGO = CB.CODIGO_FORNECEDOR");
    const Condicao filtro = filtroCompras(periodo);
    // The test against 1 also drops purchases with a null supplier, as a comparison with null is
    // not true.
    QSqlQuery q = Executa_Select(
        sql + filtro.sql + QStringLiteral(" AND CB.CODIGO_FORNECEDOR <> 1 ORDER BY CB.CODIGO_FORNECEDOR"),
        filtro.valores);
    QList<Participante> fornecedores;
    while (q.next()) {
        Participante p;
        p.tipo = TipoParticipante::Fornecedor;
        p.codigoCadastro = q.value(0).toInt();
        p.codigo = codigoParticipanteFornecedor(p.codigoCadastro);
        p.nome = campo(q, 1);
        p.inscricaoEstadual = Somente_Digitos(campo(q, 3));
        p.codigoCidade = campo(q, 4);
        p.endereco = campo(q, 5);
        // The supplier query reads no street number, so bairro is column 6 here and 7 for clients.
        p.numero = QStringLiteral("0");
        p.bairro = campo(q, 6);
        confereCidade(p);
        documento(p, campo(q, 2));
        fornecedores.append(p);
    }
    return fornecedores;
}

QList<Participante> participantesDoPeriodo(const PeriodoSped& periodo)
{
    // Clients are gathered first although listed last, so a bad sales test number raises Erro
    // before the purchases are read.
    const QList<Participante> clientes = SpedFisc_CriaTab_R0150_Particip_Clien(periodo);
    QList<Participante> todos = SpedFisc_CriaTab_R0150_Particip_Forn(periodo);
    // Suppliers 2, 5, 9 become 9, 5, 2; appending clients 3 and 4 gives 9, 5, 2, 3, 4.
    std::reverse(todos.begin(), todos.end());
    todos.append(clientes);
    return todos;
}

} // namespace pellurix::sped
