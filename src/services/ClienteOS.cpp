/*
 * Finds the client of a service order by search text or by CPF/CNPJ, writes a technician into a
 * service line, and lets the user pick a stored order. Both client searches end in one query that
 * differs only in the column compared. The technician goes into the item in memory; no function
 * here writes to the database.
 */
#include "services/ClienteOS.h"

#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/DocumentoVenda.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// The column name is joined into the SQL text, so it must be a fixed name from this code; only the
// value is bound.
std::optional<int> primeiroCliente(const QString& coluna, const QString& valor)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select first 1 CODIGO_CLIENTE from CLIENTES where ") + coluna
            + QStringLiteral(" = ? order by CODIGO_CLIENTE"),
        { valor });
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toInt();
}

// Used both to request the fields and to read them back, so the two names cannot drift apart:
// "TIPO_DOC" becomes "TabVen_BasicConsTIPO_DOC".
QString campoConsultaOS(const char* coluna)
{
    return QStringLiteral("TabVen_BasicCons") + QString::fromLatin1(coluna);
}

} // namespace

std::optional<int> ClientePelaPesquisaOS(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    // The trim above only detects a blank text; the search gets the text as typed, outer spaces
    // included.
    return primeiroCliente(QStringLiteral("PESQUISA1"), texto);
}

std::optional<CpfCnpjOS> ClientePeloCpfCnpjOS(const QString& digitado)
{
    if (Somente_Digitos(digitado).isEmpty())
        return std::nullopt;
    TChecaCPF_CNPJ& checador = ChecadorCPF_CNPJ();
    checador.setTexto(digitado.trimmed());
    CpfCnpjOS resultado;
    resultado.texto = checador.Texto();
    resultado.valido = checador.Valida();
    // CGC_CPF is compared with the checker's text, not with what was typed. An invalid number
    // keeps client 0.
    if (resultado.valido)
        resultado.cliente = primeiroCliente(QStringLiteral("CGC_CPF"), resultado.texto).value_or(1);
    return resultado;
}

bool Grava_Tecnico_Item(ItemOS& item, const QString& codigo, bool tecnicoPorItem, bool comMensagens)
{
    if (!tecnicoPorItem)
        return false;
    const QString titulo = QStringLiteral("GRAVAR PROFISSIONAL NO ITEM");
    // Text that is no number converts to 0, so it is refused below like a zero or negative code.
    const int numero = codigo.trimmed().toInt();
    if (numero <= 0 || !item.servico()) {
        if (comMensagens)
            ExibeMsg(QStringLiteral("Para gravar um profissional em um item de serviço, informe o código do "
                                    "profissional corretamente"),
                titulo, MsgInformacao);
        return false;
    }
    item.tecnico = numero;
    if (comMensagens)
        ExibeMsg(QStringLiteral("Operação realizada com sucesso!"), titulo, MsgInformacao);
    return true;
}

bool BuscaClienteOS(TIDDocVenda& documento)
{
    documento = {};
    const RespostaConsulta resposta = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_VenOS"), {},
        { campoConsultaOS("TIPO_DOC"), campoConsultaOS("NR_PED_ORC_OS"), campoConsultaOS("CHAVE_TABELA") } });
    if (resposta.resultado == ResultadoCancelar)
        return false;
    documento.TIPO_DOC = resposta.campos.value(campoConsultaOS("TIPO_DOC")).toString();
    documento.NR_PED_ORC_OS = resposta.campos.value(campoConsultaOS("NR_PED_ORC_OS")).toString();
    documento.CHAVE_TABELA = resposta.campos.value(campoConsultaOS("CHAVE_TABELA")).toString();
    return true;
}

} // namespace pellurix
