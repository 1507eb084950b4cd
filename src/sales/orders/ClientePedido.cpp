/*
 * Converts the client tab to name and text pairs for the recovery journal and puts them back one
 * at a time. Plain text fields go through one table that both directions share. The two combos
 * travel as the text of their item, not as its index, and are handled by name outside the table,
 * as is the delivery person's code.
 */
#include "sales/orders/ClientePedido.h"

namespace pellurix {

namespace {

using CampoTexto = QString ClientePedido::*;

// The text fields of the tab under their journal names, in the journal's order where they stand in it.
struct CampoJornal {
    const char* nome;
    // Pointer to the member, applied to whichever ClientePedido is being saved or restored.
    CampoTexto campo;
};

// A row added here is both saved and restored with no other change. The row order is the order in
// which Campos_Recuperacao_Cliente writes the fields.
constexpr CampoJornal camposCabeca[] = {
    { "CLI_EDIT_CPF_CNPJ", &ClientePedido::C_CPF_CGC },
    { "CLI_EDIT_CEP", &ClientePedido::C_CepB },
    { "CLI_EDIT_CODIGO", &ClientePedido::C_CodigoClienteB },
    { "CLI_EDIT_NOME", &ClientePedido::C_NomeB },
    { "CLI_EDIT_FANTASIA", &ClientePedido::C_NomeFantasiaB },
    { "CLI_EDIT_ENDERECO", &ClientePedido::C_EnderecoB },
    { "CLI_EDIT_NUMERO", &ClientePedido::C_NumeroEndeB },
    { "CLI_EDIT_COMPLEMENTO", &ClientePedido::C_CompleEndeB },
    { "CLI_EDIT_BAIRRO", &ClientePedido::C_BairroB },
    { "CLI_EDIT_COD_CIDADE", &ClientePedido::C_CodigoCidadeB },
    { "CLI_EDIT_CIDADE", &ClientePedido::C_CidadeB },
    { "CLI_EDIT_ESTADO", &ClientePedido::C_EstadoB },
    { "CLI_EDIT_IE", &ClientePedido::C_InscEst },
    { "CLI_EDIT_FONE1", &ClientePedido::C_Fone1 },
    { "CLI_EDIT_FONE2", &ClientePedido::C_Fone2 },
    { "CLI_EDIT_ANIV", &ClientePedido::C_DataAniv },
    { "CLI_EDIT_EMAIL1", &ClientePedido::C_Email1 },
    { "CLI_EDIT_EMAIL2", &ClientePedido::C_Email2 },
    { "CLI_EDIT_OBS1", &ClientePedido::C_Obs1 },
    { "CLI_EDIT_OBS2", &ClientePedido::C_Obs2 },
    { "CLI_EDIT_DT_PEDIDO", &ClientePedido::C_Data_Ped },
    { "CLI_EDIT_NR_PED_INF", &ClientePedido::C_PedidoInformado },
    { "CLI_EDIT_PRAZO_ENT", &ClientePedido::C_PrazoEntrega },
    { "CLI_EDIT_VALIDADE", &ClientePedido::C_Validade },
    { "CLI_EDIT_DT_ENTREGA", &ClientePedido::C_DataEntrega },
};

const QString nomeTipoEndereco = QStringLiteral("CLI_COMBO_TIPO_ENDER");
const QString nomePeriodo = QStringLiteral("CLI_COMBO_PER_ENTREGA");
const QString nomeEntregador = QStringLiteral("CLI_EDIT_COD_ENT");
const QString nomeFilialEstoque = QStringLiteral("CLI_COMB_FILIAL_EST");

QStringList itensTipoEndereco()
{
    // Positions must follow TipoEnderecoCliente, 0 billing and 1 delivery, because the enum is
    // cast to an index here and back again.
    return { QStringLiteral("Cobrança - Principal"), QStringLiteral("Entrega") };
}

} // namespace

QStringList Periodos_Entrega()
{
    // cmbPeriodoEntrega is a position in this list, so a reordering changes the meaning of the
    // indices already held.
    return { QStringLiteral("Matutino"), QStringLiteral("Vespertino"), QStringLiteral("Noturno") };
}

QList<std::pair<QString, QString>> Campos_Recuperacao_Cliente(
    const ClientePedido& cliente, const QString& filialEstoque)
{
    QList<std::pair<QString, QString>> campos;
    campos.append({ nomeTipoEndereco, itensTipoEndereco().value(int(cliente.C_SelecionaEnd_Impressao)) });
    for (const CampoJornal& c : camposCabeca)
        campos.append({ QString::fromLatin1(c.nome), cliente.*(c.campo) });
    // With no period chosen the index is -1, and value() then gives an empty text instead of
    // failing.
    campos.append({ nomePeriodo, Periodos_Entrega().value(cliente.cmbPeriodoEntrega) });
    campos.append({ nomeEntregador, cliente.C_CodigoEnt });
    campos.append({ nomeFilialEstoque, filialEstoque });
    return campos;
}

bool Restaura_Campo_Cliente(ClientePedido& cliente, const QString& campo, const QString& valor)
{
    for (const CampoJornal& c : camposCabeca) {
        if (campo == QLatin1String(c.nome)) {
            cliente.*(c.campo) = valor;
            return true;
        }
    }
    if (campo == nomeTipoEndereco) {
        // The combo's item whose text is the value; another text leaves the combo as it is.
        const int indice = int(itensTipoEndereco().indexOf(valor));
        // The cast needs a valid item, so -1 must not reach the enum. The name is still reported
        // as handled.
        if (indice >= 0)
            cliente.C_SelecionaEnd_Impressao = TipoEnderecoCliente(indice);
        return true;
    }
    if (campo == nomePeriodo) {
        // An unknown or empty text gives -1, which is the state for no period, so an unset combo
        // comes back unset.
        cliente.cmbPeriodoEntrega = int(Periodos_Entrega().indexOf(valor));
        return true;
    }
    if (campo == nomeEntregador) {
        cliente.C_CodigoEnt = valor;
        return true;
    }
    return false;
}

} // namespace pellurix
