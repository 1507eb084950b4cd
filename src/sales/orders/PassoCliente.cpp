/*
 * Finds the client of an order from a typed code, a CPF/CNPJ or the look-up, and copies the
 * register into the document. The handlers work on one shared DocumentoPedido, so a change made by
 * one is seen by the next. Entering the tab stores the digits of both identifying fields, and the
 * exits compare against them to search again after a change. A client found by code or look-up
 * must pass the overdue check before loading. Loading picks the address kind, fills the fields and
 * sends them to the recovery journal through the callback, when one was given.
 */
#include "sales/orders/PassoCliente.h"

#include "finance/receivables_payables/ContasVencidasCliente.h"
#include "registry/people_fiscal_finance/BuscaCep.h"
#include "sales/orders/CadastroClientePedido.h"
#include "sales/orders/ClienteDocumento.h"
#include "sales/orders/ConsumidorPedido.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/fiscal/CidadesCnae.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// The whole text must be a number: " 57 " gives 57, while "57A" or a blank gives nothing. Callers
// can so tell a wrong code from code 0.
std::optional<qint64> codigoCliente(const QString& texto)
{
    bool ok = false;
    const qint64 codigo = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(codigo) : std::nullopt;
}

struct ClienteDoCpf {
    qint64 codigo = 0;
    QString cgcCpf;
    QString nome;
};

// More than one row here is what makes the CPF/CNPJ exit ask about duplicates. The lowest code
// comes first.
QList<ClienteDoCpf> clientesAtivosDoDocumento(const QString& cpfCnpj)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select CODIGO_CLIENTE, CGC_CPF, NOME from CLIENTES"
                                                " where (CGC_CPF = ?) and (DESATIVADO <> 'S') order by CODIGO_CLIENTE"),
        { cpfCnpj });
    QList<ClienteDoCpf> clientes;
    while (q.next())
        clientes.append({ q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString() });
    return clientes;
}

// Takes the lowest code with this document, whether or not that client is deactivated, unlike the
// list used for the duplicates question.
std::optional<qint64> primeiroClienteDoDocumento(const QString& cpfCnpj)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("select CODIGO_CLIENTE from CLIENTES where CGC_CPF = ? order by CODIGO_CLIENTE"), { cpfCnpj });
    if (!q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

QString documentoDoCliente(qint64 codigo)
{
    return MostraCampo_Txt(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), QString::number(codigo),
        QStringLiteral("CGC_CPF"));
}

// The question comes before the list, so the user meets it first however many clients follow.
QString textoDuplicados(const QList<ClienteDoCpf>& clientes)
{
    QString texto = QStringLiteral(
        "IMPORTANTE!  Deseja continuar assim mesmo ? (RECOMENDADO=NÃO),use a barra de rolagem e leia até o final.|"
        "Foi encontrado mais de um cliente ATIVO com este mesmo CNPJ / CPF, neste caso pode ocorrer de o sistema "
        "trazer dados cadastrais que não seja do cliente que você deseja, como ENDEREÇO, o ideal é você fazer uma "
        "consulta pelo CNPJ/CPF e DESATIVAR os clientes que estão sobrando, SEGUE CLIENTES ENCONTRADOS :||");
    for (const ClienteDoCpf& c : clientes)
        texto += QStringLiteral("CÓDIGO.... ") + QString::number(c.codigo) + QStringLiteral("    ")
            + QStringLiteral("CNPJ/CPF: ") + c.cgcCpf + QStringLiteral("|") + QStringLiteral("NOME ....: ") + c.nome
            + QStringLiteral("||");
    return texto;
}

} // namespace

// A document without items gives zero.
Decimal Total_Produtos_Documento(const DocumentoPedido& documento)
{
    Decimal total;
    for (const ItemPedido& item : documento.TabItens)
        total += item.VR_TOTAL;
    return total;
}

// The document is held by reference, so it must outlive this object. An empty callback is accepted
// and turns the journal off.
PassoCliente::PassoCliente(DocumentoPedido& documento, RegistroRecuperacaoCliente registro)
    : m_doc(documento)
    , m_registro(std::move(registro))
{
}

// Puts the consumer's code in the code field, so a caller that is about to load another client
// must write that client's code again afterwards. C_CPF_CGC is left out of the list on purpose of
// the CPF/CNPJ exit, which clears the rest while keeping what was typed. The result is true in
// every case.
bool PassoCliente::LimpaCamposCliente()
{
    ClientePedido& c = m_doc.cliente;
    c.C_NomeB = Nome_Cliente_Consumidor();
    c.C_CodigoClienteB = QString::number(CodigoClienteConsumidor);
    for (QString* f : { &c.C_NomeFantasiaB, &c.C_EnderecoB, &c.C_NumeroEndeB, &c.C_CompleEndeB, &c.C_BairroB,
             &c.C_CodigoCidadeB, &c.C_CidadeB, &c.C_EstadoB, &c.C_CepB, &c.C_Obs1, &c.C_Fone1, &c.C_Fone2,
             &c.C_FoneConsultaB, &c.C_Obs2, &c.C_InscEst, &c.C_DataAniv, &c.C_Email1, &c.C_Email2 })
        f->clear();
    c.camposExtras = {};
    return true;
}

QString PassoCliente::fxEnderecoSelecionado() const
{
    return m_doc.cliente.C_SelecionaEnd_Impressao == TipoEnderecoCliente::Cobranca ? QStringLiteral("COBRANCA")
                                                                                   : QStringLiteral("ENTREGA");
}

// Reads the key column back by its own value; an empty answer counts as no such client.
bool PassoCliente::clienteExiste(qint64 codigo) const
{
    return !MostraCampo_Txt(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), QString::number(codigo),
        QStringLiteral("CODIGO_CLIENTE"))
                .isEmpty();
}

// The register is read before anything is written, so an unknown code leaves the document as it
// was.
bool PassoCliente::CarregaDadosDoClienteParaFormularioPed(qint64 codigo)
{
    const std::optional<CadastroClientePedido> cadastro = CadastroClientePedido::ler(codigo);
    if (!cadastro)
        return false;
    // sNrEnderecoImpressao holds the client code the current address kind belongs to. With "57"
    // there, loading 57 again keeps the kind already chosen, while loading 80 takes the kind from
    // the combo.
    if (Somente_Digitos(QString::number(codigo)) != Somente_Digitos(m_doc.sNrEnderecoImpressao))
        m_doc.sTipoEnderecoImpressao = fxEnderecoSelecionado();
    const bool cobranca = m_doc.sTipoEnderecoImpressao == QLatin1String("COBRANCA");

    ClientePedido& c = m_doc.cliente;
    c.C_CodigoClienteB = QString::number(codigo);
    c.C_NomeB = cadastro->campo("NOME");
    // The address parts come from one kind of address as a set, so street, city and postal code
    // are not mixed between billing and delivery.
    const EnderecoCadastroCliente endereco = cadastro->endereco(cobranca);
    c.C_EnderecoB = endereco.endereco;
    c.C_NumeroEndeB = endereco.numero;
    c.C_CompleEndeB = endereco.complemento;
    c.C_EstadoB = endereco.estado;
    c.C_CepB = endereco.cep;
    c.C_CodigoCidadeB = endereco.codigoCidade;
    c.C_CidadeB = endereco.cidade;
    c.C_BairroB = endereco.bairro;
    c.C_InscEst = cadastro->campo("INSC_EST_RG");
    c.C_NomeFantasiaB = cadastro->campo("NOME_FANTASIA");
    c.C_Fone1 = cadastro->campo("FONE1");
    c.C_Fone2 = cadastro->campo("FONE2");
    c.C_DataAniv = cadastro->campo("DATA_ANIVER");
    c.C_Obs1 = cadastro->campo("OBS");
    c.C_Email1 = cadastro->campo("EMAIL1");
    c.C_Email2 = cadastro->campo("EMAIL2");
    QString documento = cadastro->campo("CGC_CPF");
    // A register holding just "1" as its document is shown as having none.
    if (documento == QLatin1String("1"))
        documento.clear();
    // The checker is reached by reference and keeps the text it was given, so set the text right
    // before reading it back.
    TChecaCPF_CNPJ& checador = ChecadorCPF_CNPJ();
    checador.setTexto(documento);
    c.C_CPF_CGC = checador.Texto();

    // Comes after the last field is filled, so the journal gets the new client's values and not a
    // mix with the previous one.
    Registra_Recuperacao_Dados_Cliente();
    return true;
}

// Must run after a client is loaded as well as on entering the tab. Otherwise the next exit would
// take the loaded code or document for a change typed by the user and search again.
void PassoCliente::renovaDigitosGuardados()
{
    m_doc.cliente.digitosCodigoNaEntrada = Somente_Digitos(m_doc.cliente.C_CodigoClienteB);
    m_doc.cliente.digitosCpfNaEntrada = Somente_Digitos(m_doc.cliente.C_CPF_CGC);
}

void PassoCliente::TabSheet_ClienteEnter()
{
    renovaDigitosGuardados();
}

QString PassoCliente::tipoDocumentoOverdue() const
{
    return textoTipoDocumento(m_doc.TipoDoc);
}

void PassoCliente::C_CodigoClienteBExit()
{
    ClientePedido& c = m_doc.cliente;
    const QString codigoTexto = c.C_CodigoClienteB.trimmed();
    // Digits equal to the stored ones mean the field was not changed. Code "1" also skips the
    // search; both cases go straight to the journal record.
    if (Somente_Digitos(codigoTexto) != c.digitosCodigoNaEntrada && codigoTexto != QLatin1String("1")) {
        const std::optional<qint64> numero = codigoCliente(codigoTexto);
        const bool encontrado = numero && clienteExiste(*numero);
        // iCodigoClienteTela remembers the client the overdue check last accepted, so the check is
        // not repeated for the same number. With 57 accepted, typing 80 asks again; text that is
        // not a number is also checked and then stored as 0.
        if (!numero || *numero != m_doc.iCodigoClienteTela) {
            if (!Validar_contas_a_receber_do_cliente(codigoTexto, tipoDocumentoOverdue()))
                return;
            m_doc.iCodigoClienteTela = numero ? int(*numero) : 0;
        }
        if (encontrado) {
            LimpaCamposCliente();
            // The clearing above put the consumer's code in the field, so the found code goes back
            // before loading.
            c.C_CodigoClienteB = QString::number(*numero);
            CarregaDadosDoClienteParaFormularioPed(*numero);
            renovaDigitosGuardados();
        } else if (BtnClienteClick()) {
            // The client chosen in the look-up is in the field now.
            renovaDigitosGuardados();
        }
        AtualizaPainelLimiteCredito();
    }
    Registra_Recuperacao_Cliente(QStringLiteral("CLI_EDIT_CODIGO"), c.C_CodigoClienteB);
}

// Four outcomes: unchanged or empty digits are just recorded, one client found is loaded, none
// found resets the tab to the consumer, and a refused duplicates question empties the field. The
// result tells the screen whether to return the focus.
bool PassoCliente::C_CPF_CGCExit()
{
    ClientePedido& c = m_doc.cliente;
    c.C_CPF_CGC = Formata_CPF_CNPJ(c.C_CPF_CGC);
    const QString digitos = Somente_Digitos(c.C_CPF_CGC);
    bool focarDeNovo = false;
    if (digitos != c.digitosCpfNaEntrada && !digitos.isEmpty()) {
        TChecaCPF_CNPJ& checador = ChecadorCPF_CNPJ();
        checador.setTexto(c.C_CPF_CGC.trimmed());
        c.C_CPF_CGC = checador.Texto();
        if (c.C_CPF_CGC.isEmpty())
            return false;
        // An invalid document is told, and still sought: it may be registered as typed.
        focarDeNovo = !checador.Valida();

        const QList<ClienteDoCpf> ativos = clientesAtivosDoDocumento(c.C_CPF_CGC);
        // The question appears from two active clients on. Any answer but yes ends here, before a
        // client is loaded or the field recorded.
        if (ativos.size() > 1
            && ExibeMsg(textoDuplicados(ativos), QStringLiteral("CLIENTE DUPLICADO PELO CNPJ/CPF"), MsgPergunta)
                != RespSim) {
            c.C_CPF_CGC.clear();
            return focarDeNovo;
        }

        std::optional<qint64> achado = primeiroClienteDoDocumento(c.C_CPF_CGC);
        // Two registrations of one document: the client already on screen stays.
        const auto naTela = codigoCliente(c.C_CodigoClienteB);
        // Example: client 40 is on screen and the search finds 12 with the same CGC_CPF, so 40
        // stays. The consumer code or a blank name does not count as a client on screen, and then
        // 12 is loaded.
        if (achado && naTela && *naTela != CodigoClienteConsumidor && *naTela != *achado
            && !c.C_NomeB.trimmed().isEmpty() && documentoDoCliente(*naTela) == documentoDoCliente(*achado))
            achado = *naTela;

        if (achado) {
            c.C_CodigoClienteB = QString::number(*achado);
            LimpaCamposCliente();
            c.C_CodigoClienteB = QString::number(*achado);
            CarregaDadosDoClienteParaFormularioPed(*achado);
            renovaDigitosGuardados();
        } else {
            // The document is not registered: the tab returns to the consumer, while the typed
            // CPF/CNPJ stays and is recorded below.
            LimpaCamposCliente();
        }
    }
    Registra_Recuperacao_Cliente(QStringLiteral("CLI_EDIT_CPF_CNPJ"), c.C_CPF_CGC);
    return focarDeNovo;
}

bool PassoCliente::BtnClienteClick()
{
    // Noted before the look-up opens, so that choosing the same client again keeps its address
    // kind and another client takes the combo's.
    m_doc.sNrEnderecoImpressao = m_doc.cliente.C_CodigoClienteB.trimmed();
    const std::optional<qint64> escolhido = Consulta_Cliente_Escolhido();
    if (!escolhido)
        return false;
    // Forgets the accepted client first; if the check refuses the chosen one, no earlier
    // acceptance is left standing.
    m_doc.iCodigoClienteTela = 0;
    if (!Validar_contas_a_receber_do_cliente(QString::number(*escolhido), tipoDocumentoOverdue()))
        return false;
    m_doc.iCodigoClienteTela = int(*escolhido);
    m_doc.cliente.C_CodigoClienteB = QString::number(*escolhido);
    CarregaDadosDoClienteParaFormularioPed(*escolhido);
    AtualizaPainelLimiteCredito();
    return true;
}

// Setting the stored code to "0" makes the load see a different client and take the kind from the
// combo. The real code is put back after loading, so later loads of this client keep the kind.
void PassoCliente::C_SelecionaEnd_ImpressaoSelect(TipoEnderecoCliente tipo)
{
    m_doc.cliente.C_SelecionaEnd_Impressao = tipo;
    m_doc.sNrEnderecoImpressao = QStringLiteral("0");
    m_doc.sTipoEnderecoImpressao = fxEnderecoSelecionado();
    const QString codigo = m_doc.cliente.C_CodigoClienteB.trimmed();
    if (const auto numero = codigoCliente(codigo))
        CarregaDadosDoClienteParaFormularioPed(*numero);
    m_doc.sNrEnderecoImpressao = codigo;
    Registra_Recuperacao_Cliente(QStringLiteral("CLI_COMBO_TIPO_ENDER"),
        tipo == TipoEnderecoCliente::Cobranca ? QStringLiteral("Cobrança - Principal") : QStringLiteral("Entrega"));
}

// An address found by the service is returned without touching the document;
// Aplica_Endereco_Pesquisado writes it once confirmed. The local table is used in the other cases
// and writes directly.
std::optional<EnderecoPesquisado> PassoCliente::btnConsCEPClick()
{
    ClientePedido& c = m_doc.cliente;
    const ResultadoBuscaCep r = servicoCep().buscar(c.C_CepB);
    if (r.situacao == ResultadoBuscaCep::Encontrado) {
        const EnderecoCep& e = r.endereco;
        return EnderecoPesquisado { e.logradouro, e.bairro, e.cidade, e.uf, e.ibge, e.cep };
    }
    // Preenche_Cidade_Pelo_CEP: the local table of postal-code ranges.
    const QStringList cidade = Busca_Cidade_Pelo_CEP(c.C_CepB);
    // The row is read as city code, name and state, so fewer than three parts are ignored.
    if (cidade.size() >= 3) {
        c.C_CodigoCidadeB = cidade[0];
        c.C_CidadeB = cidade[1].toUpper();
        c.C_EstadoB = cidade[2].toUpper();
    }
    if (c.C_CodigoCidadeB.trimmed().isEmpty())
        ExibeMsg(QStringLiteral("O Cep: ") + c.C_CepB
                + QStringLiteral(" não foi encontrado. Verifique as informações digitadas e tente novamente"),
            QStringLiteral("Consulta de CEP"), MsgInformacao);
    return std::nullopt;
}

// Cuts each text to its field's width: a state given as "sp" becomes "SP", and a city code keeps
// at most 7 characters.
void PassoCliente::Aplica_Endereco_Pesquisado(const EnderecoPesquisado& endereco)
{
    ClientePedido& c = m_doc.cliente;
    c.C_EnderecoB = endereco.endereco.left(50).toUpper();
    c.C_BairroB = endereco.bairro.left(30).toUpper();
    c.C_CidadeB = endereco.cidade.left(40).toUpper();
    c.C_EstadoB = endereco.estado.left(2).toUpper();
    c.C_CodigoCidadeB = endereco.codigoCidade.left(7);
    Registra_Recuperacao_Dados_Cliente();
}

void PassoCliente::C_InscEstExit()
{
    ClientePedido& c = m_doc.cliente;
    c.C_InscEst = c.C_InscEst.trimmed();
    // Eleven digits mean a CPF. A CNPJ has 14, so a company keeps "ISENTO".
    if (Somente_Digitos(c.C_CPF_CGC).size() == 11 && c.C_InscEst == QLatin1String("ISENTO"))
        c.C_InscEst.clear();
    Registra_Recuperacao_Cliente(QStringLiteral("CLI_EDIT_IE"), c.C_InscEst);
}

// A blank city is not a difference, since there is no typed name to lose.
bool PassoCliente::Cidade_Difere(const QString& nomeMunicipio) const
{
    const QString cidade = m_doc.cliente.C_CidadeB.trimmed();
    return !cidade.isEmpty() && cidade != nomeMunicipio.trimmed();
}

// Name and code are replaced together so that they keep naming the same municipality.
void PassoCliente::Aplica_Municipio(const QString& nomeMunicipio, const QString& codigoMunicipio)
{
    m_doc.cliente.C_CidadeB = nomeMunicipio.trimmed().toUpper();
    m_doc.cliente.C_CodigoCidadeB = codigoMunicipio.trimmed();
}

int PassoCliente::AtualizaPainelLimiteCredito()
{
    // The namespace is needed: inside the class the plain name finds this method, which takes no
    // arguments, and hides the free function.
    return pellurix::AtualizaPainelLimiteCredito(m_doc.cliente.C_CodigoClienteB, Total_Produtos_Documento(m_doc),
        m_doc.cliente.credito, m_doc.cliente.textoLimiteCredito);
}

void PassoCliente::Registra_Recuperacao_Cliente(const QString& campo, const QString& valor)
{
    if (m_registro)
        m_registro(campo, valor);
}

void PassoCliente::Registra_Recuperacao_Dados_Cliente()
{
    // Calling an empty std::function throws, so a missing callback ends here, before the list of
    // fields is built.
    if (!m_registro)
        return;
    const QString filialEstoque = QString::number(m_doc.iFilialEstoque);
    for (const auto& [nome, valor] : Campos_Recuperacao_Cliente(m_doc.cliente, filialEstoque))
        m_registro(nome, valor);
}

} // namespace pellurix
