/*
 * Finds a client by code, document, phone or look-up, loads him into a ClienteDialogo, confirms
 * him and copies him into the order's client tab. The searches return a code or nothing, and
 * Carrega_Dados_Cliente_Dialogo turns a code into filled fields. Confirma_Cliente_Dialogo works on
 * the dialog alone and returns a verdict; the document changes only in Aplica_Cliente_Dialogo,
 * which tests for the consumer again before it writes.
 */
#include "sales/orders/ClienteDocumento.h"

#include "finance/receivables_payables/ContasVencidasCliente.h"
#include "sales/orders/CadastroClientePedido.h"
#include "sales/orders/ConsumidorPedido.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/PassoCliente.h"
#include "shared/caixa/ChequesDevolvidos.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// Binds the one value to a select whose first column is a client code. No row and a NULL code both
// give nothing, so a missing client is not mistaken for code 0.
std::optional<qint64> primeiroCliente(const QString& sql, const QVariant& valor)
{
    QSqlQuery q = Executa_Select(sql, { valor });
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toLongLong();
}

const QString mensagemConsumidor = QStringLiteral(
    "Cliente não cadastrado.|Código do cliente tem que ser diferente de 1 e nome diferente de CONSUMIDOR.|Esta tela "
    "deve ser utilizada para informar um cliente pre-cadastrado e com preços de vendas com descontos previamente "
    "definidos. Não utilize esta tela meramente para informar o CPF do cliente na NOTA");

} // namespace

std::optional<qint64> Consulta_Cliente_Escolhido()
{
    const QString campoCodigo = QStringLiteral("TabClientesConsCODIGO_CLIENTE");
    PedidoConsulta pedido;
    pedido.formulario = QStringLiteral("TF_Cons_Clientes");
    pedido.campos = { campoCodigo, QStringLiteral("TabClientesConsNOME") };
    const RespostaConsulta r = Abre_Consulta(pedido);
    if (r.resultado != ResultadoOK)
        return std::nullopt;
    // The answer is looked up under the same field name that the request listed in campos; a
    // change to one needs the other.
    return r.campos.value(campoCodigo).toLongLong();
}

std::optional<MunicipioEscolhido> Consulta_Municipio()
{
    const QString codigo = QStringLiteral("CdsCidadesCODIGO_MUNICIPIO_NFE");
    const QString nome = QStringLiteral("CdsCidadesNOME_MUNICIPIO");
    const RespostaConsulta r
        = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_Cidades"), {}, { codigo, nome } });
    if (r.resultado != ResultadoOK)
        return std::nullopt;
    return MunicipioEscolhido { r.campos.value(nome).toString(), r.campos.value(codigo).toString() };
}

bool Carrega_Dados_Cliente_Dialogo(ClienteDialogo& d, qint64 codigo)
{
    // The register is read before the first field is written, so an unknown code leaves the dialog
    // as it was.
    const std::optional<CadastroClientePedido> cadastro = CadastroClientePedido::ler(codigo);
    if (!cadastro || cadastro->campo("CODIGO_CLIENTE").isEmpty()) {
        ExibeMsg(QStringLiteral("Cliente não encontrado"), QStringLiteral("CLIENTE"), MsgAviso);
        return false;
    }
    const bool cobranca = d.sTipoEnderecoDialogo == QLatin1String("COBRANCA");
    d.C_CodigoClienteWORK = QString::number(codigo);
    d.C_CodigoClienteA = d.C_CodigoClienteWORK;
    QString documento = cadastro->campo("CGC_CPF");
    // A registered document of "1" is shown as an empty field. Any other goes through the checker,
    // and the field takes the text the checker gives back.
    if (documento == QLatin1String("1")) {
        documento.clear();
    } else {
        TChecaCPF_CNPJ& checador = ChecadorCPF_CNPJ();
        checador.setTexto(documento);
        documento = checador.Texto();
    }
    d.C_CPF_CGC_A = documento;
    d.C_FoneConsultaA = cadastro->campo("FONE1");
    d.C_NomeA = cadastro->campo("NOME");
    const EnderecoCadastroCliente endereco = cadastro->endereco(cobranca);
    d.C_EnderecoA = endereco.endereco;
    d.C_NumeroEndeA = endereco.numero;
    d.C_CompleEndeA = endereco.complemento;
    d.C_CidadeA = endereco.cidade;
    d.C_EstadoA = endereco.estado;
    d.C_CepA = endereco.cep;
    d.C_CodigoCidadeA = endereco.codigoCidade;
    d.C_BairroA = endereco.bairro;
    d.C_DataUltimaCompraA = cadastro->campo("DATA_ULTIMA_COMPRA");
    d.C_VrUltimaCompraA = cadastro->valor("VR_ULTIMA_COMPRA");
    d.C_Observ3A = cadastro->campo("OBS");
    d.C_Email1A = cadastro->campo("EMAIL1");
    d.C_Email2A = cadastro->campo("EMAIL2");
    return true;
}

std::optional<qint64> Cliente_Pelo_Fone(const QString& fone)
{
    const QString texto = fone.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    const QString digitos = Somente_Digitos(texto);
    // Up to four selects, the first hit wins: "5555-1234" is sought in FONE1 and FONE2 as typed,
    // then "55551234" in both. A text without digits leaves the second value empty; it is skipped,
    // since it would match clients whose phone is an empty text.
    for (const QString& valor : { texto, digitos }) {
        if (valor.isEmpty())
            continue;
        for (const char* coluna : { "FONE1", "FONE2" }) {
            if (const auto achado = primeiroCliente(QStringLiteral("select first 1 CODIGO_CLIENTE from CLIENTES where ")
                        + QString::fromLatin1(coluna) + QStringLiteral(" = ? order by CODIGO_CLIENTE"),
                    valor))
                return achado;
        }
    }
    return std::nullopt;
}

std::optional<qint64> Cliente_Pelo_Documento(const QString& cpfCnpj)
{
    // The digits serve only as a test that something was typed: a mask with no digits in it finds
    // nobody. The search itself compares the trimmed text, punctuation included, with CGC_CPF.
    if (Somente_Digitos(cpfCnpj).isEmpty())
        return std::nullopt;
    return primeiroCliente(
        QStringLiteral("select first 1 CODIGO_CLIENTE from CLIENTES where CGC_CPF = ? order by CODIGO_CLIENTE"),
        cpfCnpj.trimmed());
}

std::optional<qint64> Cliente_Pelo_Codigo(const QString& codigo)
{
    bool ok = false;
    const qint64 numero = codigo.trimmed().toLongLong(&ok);
    // The comparison is made on the number, so leading zeros do not hide the consumer's code.
    // Empty or non-numeric text fails the conversion and gives nothing without a select.
    if (!ok || numero == CodigoClienteConsumidor)
        return std::nullopt;
    return primeiroCliente(QStringLiteral("select CODIGO_CLIENTE from CLIENTES where CODIGO_CLIENTE = ?"), numero);
}

void Limpa_Cliente_Dialogo(ClienteDialogo& d)
{
    // The address kind and its client code are left out of the list because the caller handed them
    // over and the dialog still needs them. The name ends up empty, not back at its initial
    // "CONSUMIDOR".
    for (QString* f : { &d.C_CodigoClienteWORK, &d.C_CPF_CGC_A, &d.C_CodigoClienteA, &d.C_FoneConsultaA, &d.C_NomeA,
             &d.C_EnderecoA, &d.C_NumeroEndeA, &d.C_CompleEndeA, &d.C_BairroA, &d.C_CidadeA, &d.C_EstadoA, &d.C_CepA,
             &d.C_CodigoCidadeA, &d.C_DataUltimaCompraA, &d.C_Observ3A, &d.C_Email1A, &d.C_Email2A })
        f->clear();
    d.C_VrUltimaCompraA = Decimal();
}

ConfirmacaoCliente Confirma_Cliente_Dialogo(ClienteDialogo& d, QString& confirmado)
{
    const QString codigo = d.C_CodigoClienteA.trimmed();
    bool ok = false;
    const qint64 numero = codigo.toLongLong(&ok);
    const QString titulo = QStringLiteral("CLIENTE NÃO ENCONTRADO");
    // Empty and "1" pass this test on purpose and get the consumer message below. A code such as
    // "12A" fails the conversion, so it is reported as not found without a select.
    if (!codigo.isEmpty() && codigo != QLatin1String("1")
        && !(ok
            && primeiroCliente(
                QStringLiteral("select CODIGO_CLIENTE from CLIENTES where CODIGO_CLIENTE = ?"), numero))) {
        ExibeMsg(QStringLiteral("Cliente ") + codigo + QStringLiteral(" não encontrado "), titulo, MsgErro);
        return ConfirmacaoCliente::Mantido;
    }
    // The name counts as well as the code: a registered client 57 is still refused while the name
    // field holds the consumer's name.
    if (codigo.isEmpty() || codigo == QLatin1String("1") || d.C_NomeA.trimmed() == Nome_Cliente_Consumidor()) {
        ExibeMsg(mensagemConsumidor, titulo, MsgErro);
        return ConfirmacaoCliente::Mantido;
    }
    // Filled in before the cheque check, which takes both the document and the code.
    if (Somente_Digitos(d.C_CPF_CGC_A).isEmpty())
        d.C_CPF_CGC_A = MostraCampo_Txt(
            QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), codigo, QStringLiteral("CGC_CPF"))
                            .trimmed();
    // Emptied before the check, so that a client who fails it does not leave an earlier code
    // behind as confirmed.
    confirmado.clear();
    if (Verifica_Cheques_Devolvidos(d.C_CPF_CGC_A, codigo)) {
        confirmado = codigo;
        return ConfirmacaoCliente::Confirmado;
    }
    // Yes keeps the fields for correction; any other answer empties the dialog. Neither path
    // confirms the client.
    if (ExibeMsg(QStringLiteral("Prob Chq Dev, Deseja informar novos dados ?"), QStringLiteral("INFORMAR CLIENTE"),
            MsgPergunta)
        == RespSim)
        return ConfirmacaoCliente::Mantido;
    Limpa_Cliente_Dialogo(d);
    return ConfirmacaoCliente::Limpo;
}

ClienteDialogo Cliente_Dialogo_Do_Documento(const DocumentoPedido& documento, const QString& tipoEndereco)
{
    const ClientePedido& c = documento.cliente;
    // The last purchase's date and value keep their initial state, as they are not copied from the
    // tab.
    ClienteDialogo d;
    d.sCodigoClienteEndereco = documento.sNrEnderecoImpressao;
    d.sTipoEnderecoDialogo = tipoEndereco;
    d.C_CodigoClienteA = c.C_CodigoClienteB;
    d.C_CodigoClienteWORK = c.C_CodigoClienteB;
    d.C_CPF_CGC_A = c.C_CPF_CGC;
    d.C_FoneConsultaA = c.C_FoneConsultaB;
    d.C_NomeA = c.C_NomeB;
    d.C_EnderecoA = c.C_EnderecoB;
    d.C_NumeroEndeA = c.C_NumeroEndeB;
    d.C_CompleEndeA = c.C_CompleEndeB;
    d.C_CodigoCidadeA = c.C_CodigoCidadeB;
    d.C_CidadeA = c.C_CidadeB;
    d.C_EstadoA = c.C_EstadoB;
    d.C_CepA = c.C_CepB;
    d.C_BairroA = c.C_BairroB;
    d.C_Observ3A = c.C_Obs1;
    d.C_Email1A = c.C_Email1;
    d.C_Email2A = c.C_Email2;
    return d;
}

bool Aplica_Cliente_Dialogo(DocumentoPedido& documento, PassoCliente& passo, const ClienteDialogo& d)
{
    // Tested before the first assignment, so a false return means that the document's tab is
    // untouched.
    const QString codigo = d.C_CodigoClienteA.trimmed();
    if (codigo.isEmpty() || codigo == QLatin1String("1") || d.C_NomeA.trimmed() == Nome_Cliente_Consumidor())
        return false;
    ClientePedido& c = documento.cliente;
    c.C_CodigoClienteB = codigo;
    c.C_CPF_CGC = d.C_CPF_CGC_A;
    c.C_FoneConsultaB = d.C_FoneConsultaA;
    c.C_NomeB = d.C_NomeA;
    c.C_EnderecoB = d.C_EnderecoA;
    c.C_NumeroEndeB = d.C_NumeroEndeA;
    c.C_CompleEndeB = d.C_CompleEndeA;
    c.C_CodigoCidadeB = d.C_CodigoCidadeA;
    c.C_CidadeB = d.C_CidadeA;
    c.C_EstadoB = d.C_EstadoA;
    c.C_CepB = d.C_CepA;
    c.C_BairroB = d.C_BairroA;
    c.C_Obs1 = d.C_Observ3A;
    c.C_Email1 = d.C_Email1A;
    c.C_Email2 = d.C_Email2A;
    // A company (14 digits) has its state registration, a person his identity card.
    QSqlQuery q = Executa_Select(
        QStringLiteral("select INSC_EST_RG, RG, NOME_FANTASIA, FONE1, FONE2, DATA_ANIVER from CLIENTES where "
                       "CODIGO_CLIENTE = ?"),
        { codigo.toLongLong() });
    if (q.next()) {
        c.C_InscEst = textoDoCampo(q, Somente_Digitos(c.C_CPF_CGC).size() == 14 ? 0 : 1).trimmed().toUpper();
        c.C_NomeFantasiaB = textoDoCampo(q, 2).trimmed().toUpper();
        c.C_Fone1 = textoDoCampo(q, 3).trimmed().toUpper();
        c.C_Fone2 = textoDoCampo(q, 4).trimmed().toUpper();
        c.C_DataAniv = textoDoCampo(q, 5).trimmed();
    }
    passo.AtualizaPainelLimiteCredito();
    // The overdue check runs only when the code differs from the one in iCodigoClienteTela, and
    // that field takes the new code only if the check passes. After a refusal the old code stays,
    // so applying the same client again repeats the check. The result is true either way, because
    // the fields have already been copied.
    const int numero = codigo.toInt();
    if (numero != documento.iCodigoClienteTela
        && Validar_contas_a_receber_do_cliente(codigo, textoTipoDocumento(documento.TipoDoc)))
        documento.iCodigoClienteTela = numero;
    return true;
}

} // namespace pellurix
