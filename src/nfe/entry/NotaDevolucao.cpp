/*
 * Handles the panel for return notes: it tells purchase returns from sale returns, obtains the
 * 44-digit key of the referenced NF, and fills the recipient. The key may be typed, come from a
 * chosen purchase or be read from an XML file, and ends up in the header. The recipient comes from
 * the XML's dest group, from a registered customer or from the supplier's record. Confirming needs
 * the key first and then hands over to the wizard's reason and presence steps.
 */
#include "nfe/entry/NotaDevolucao.h"

#include "nfe/entry/AssistenteInicio.h"
#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/DestinatarioNF.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QXmlStreamReader>

namespace pellurix::nfe {

namespace {

const QString kEmDesenvolvimento
    = QString::fromUtf8("Em desenvolvimento. Será disponibilizado em breve.||Por favor, insira os dados manualmente.");

// Applies only when the wizard was answered by CFOP. `direcao` tests the side, exit or entry, so
// the purchase and sale checks share this rule.
bool porCFOPComDevolucao(const NotaEntrada& nota, bool (*direcao)(const QString&))
{
    const QString cfop = nota.botoes.edCFOP.trimmed();
    return nota.botoes.tipo == TipoNotaAssistente::CFOP && !cfop.isEmpty() && direcao(cfop)
        && Natureza_E_Devolucao(cfop);
}

// The elements of the dest group (and of its enderDest) by name. The stream reader loads no DTD and
// resolves no external entity: a reference to one is left out, never fetched.
QHash<QString, QString> grupoDestinatario(const QString& xml)
{
    QHash<QString, QString> campos;
    QXmlStreamReader leitor(xml);
    int profundidadeDest = 0;
    QString elemento;
    // Malformed XML also ends this loop, since the reader reports its end on an error; the fields
    // read up to there are returned.
    while (!leitor.atEnd()) {
        leitor.readNext();
        if (leitor.isStartElement()) {
            if (leitor.name() == QLatin1String("dest"))
                ++profundidadeDest;
            elemento = leitor.name().toString();
        } else if (leitor.isEndElement()) {
            // Stops at the close of the dest group, so nothing after it is read.
            if (leitor.name() == QLatin1String("dest") && --profundidadeDest == 0)
                break;
            // Cleared at each closing tag, so text between elements is not credited to the one
            // just closed. The first text found for a name is the one kept.
            elemento.clear();
        } else if (leitor.isCharacters() && !leitor.isWhitespace() && profundidadeDest > 0 && !elemento.isEmpty()
            && !campos.contains(elemento)) {
            campos.insert(elemento, leitor.text().toString().trimmed());
        }
    }
    return campos;
}

void mensagemImportados(const NotaEntrada& nota)
{
    const CabecalhoNF& c = nota.cab;
    // Nothing is announced for a recipient lacking a document or name, or for the generic
    // "CONSUMIDOR".
    if (!c.cnpjCpf.trimmed().isEmpty() && !c.nomeCliente.trimmed().isEmpty()
        && c.nomeCliente.trimmed().toUpper() != QLatin1String("CONSUMIDOR"))
        ExibeMsg(t("Dados do destinatário importados com sucesso."), QStringLiteral("Importar Compra"), MsgInformacao);
}

} // namespace

bool NF_E_Devolucao_Compra(const NotaEntrada& nota)
{
    // Goods bought go back out, so a purchase return is an exit note; a sale return, below, is an
    // entry note.
    if (nota.botoes.tipo == TipoNotaAssistente::Saida && nota.botoes.finalidade == FinalidadeAssistente::Devolucao)
        return true;
    return porCFOPComDevolucao(nota, &CFOP_E_Saida);
}

bool NF_E_Devolucao_Venda(const NotaEntrada& nota)
{
    if (nota.botoes.tipo == TipoNotaAssistente::Entrada && nota.botoes.finalidade == FinalidadeAssistente::Devolucao)
        return true;
    return porCFOPComDevolucao(nota, &CFOP_E_Entrada);
}

void Exibe_Painel_Devolucao(NotaEntrada& nota, bool mostrar)
{
    nota.paineis.devolucaoVisivel = mostrar;
    nota.paineis.painelAberto = mostrar;
}

void Chave_Devolucao_Alterada(NotaEntrada& nota, const QString& chave)
{
    // Stores the text as typed, even when incomplete; the length is tested where the key is used.
    nota.cab.chaveDevolucao = chave;
}

bool Opcoes_Devolucao_Visiveis(const NotaEntrada& nota)
{
    return nota.cab.chaveDevolucao.trimmed().size() == 44;
}

void Seleciona_Compra_Devolucao(NotaEntrada& nota)
{
    if (!NF_E_Devolucao_Compra(nota)) {
        ExibeMsg(kEmDesenvolvimento, QStringLiteral("Em desenvolvimento"), MsgInformacao);
        return;
    }
    // The order matters: the answers are read below by position, 0 for the key, 1 for the purchase
    // and 2 for the supplier.
    const QStringList campos { QStringLiteral("CHAVE_NF_E"), QStringLiteral("CHAVE_COMPRA"),
        QStringLiteral("CODIGO_FORNECEDOR") };
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_Compras"), {}, campos });
    if (r.resultado != ResultadoOK)
        return;
    const QString chave = r.campos.value(campos[0]).toString().trimmed();
    const QString depois = t("||Você pode informar aqui ou posteriormente na tela de destinatário.");
    // Comparing with the digits alone rejects 44 characters that include a letter or a point.
    // Without a good key the user is warned and the header's key stays as it was.
    if (chave.size() == 44 && Somente_Digitos(chave) == chave)
        nota.cab.chaveDevolucao = chave;
    else if (!chave.isEmpty())
        ExibeMsg(t("A compra selecionada possui uma Chave Inválida informada,|pois não tem 44 números.") + depois,
            t("Chave Não Informada"), MsgAviso);
    else
        ExibeMsg(t("A compra selecionada não possui uma Chave da NF informada.") + depois, t("Chave Não Informada"),
            MsgAviso);
    // The purchase and its supplier are kept even when the key was missing or invalid, because the
    // import needs them and the key can be typed later.
    nota.paineis.devolucaoCompra = r.campos.value(campos[1]).toString().trimmed();
    nota.paineis.devolucaoFornecedor = r.campos.value(campos[2]).toString().trimmed();
}

void Chave_Devolucao_Do_Arquivo(NotaEntrada& nota, const QString& arquivo)
{
    const QString chave = Chave_NFe_Do_Arquivo(arquivo);
    // A file may hold anything: only a key of 44 digits is taken.
    if (chave.size() != 44 || Somente_Digitos(chave) != chave) {
        // A file that yields no key at all gets no message here, but in both cases the earlier key
        // and file name are cleared.
        if (!chave.isEmpty())
            ExibeMsg(t("ERRO: a chave do arquivo não tem 44 números."), t("ERRO OBTENDO CHAVE DA NFE XML"), MsgErro);
        nota.cab.chaveDevolucao.clear();
        nota.paineis.devolucaoArquivo.clear();
        return;
    }
    nota.cab.chaveDevolucao = chave;
    nota.paineis.devolucaoArquivo = arquivo;
}

bool Importa_Destinatario_XML(NotaEntrada& nota, const QString& xml)
{
    const QHash<QString, QString> d = grupoDestinatario(xml);
    CabecalhoNF& c = nota.cab;
    // The recipient is entered under customer code 1 with its data in the header. Each field is
    // overwritten, so an element absent from the XML empties its field.
    c.codigoCliente = QStringLiteral("1");
    c.cnpjCpf = d.value(QStringLiteral("CNPJ"));
    c.nomeCliente = d.value(QStringLiteral("xNome"));
    c.inscEstRg = d.value(QStringLiteral("IE"));
    c.endereco = d.value(QStringLiteral("xLgr"));
    c.codigoCidade = d.value(QStringLiteral("cMun"));
    c.cidade = d.value(QStringLiteral("xMun"));
    c.bairro = d.value(QStringLiteral("xBairro"));
    c.estado = d.value(QStringLiteral("UF"));
    c.fone = d.value(QStringLiteral("fone"));
    c.cep = Mascara_CEP(Somente_Digitos(d.value(QStringLiteral("CEP"))));
    bool numero = false;
    const int pais = d.value(QStringLiteral("cPais")).toInt(&numero);
    // A country code found in the table is padded to four digits, so 132 would become "0132"; a
    // missing, non-numeric or unknown one becomes "1058".
    c.codigoPais = numero && Indice_Pais(pais) >= 0 ? QString::number(pais).rightJustified(4, QLatin1Char('0'))
                                                    : QStringLiteral("1058");
    // False means the name or address is missing; the fields above have been replaced by then, and
    // the caller tries another source.
    return !c.nomeCliente.trimmed().isEmpty() && !c.endereco.trimmed().isEmpty();
}

bool Importa_Destinatario_Fornecedor(NotaEntrada& nota, int fornecedor, const QString& cnpjDado)
{
    // Codes 0 and 1 count as no supplier; the search then rests on the CNPJ alone.
    const int codigo = fornecedor > 1 ? fornecedor : 0;
    QString cnpj = cnpjDado.trimmed();
    if (codigo == 0 && cnpj.isEmpty())
        return false;
    QSqlQuery f = Executa_Select(QStringLiteral("SELECT CGC_CPF, CEP, NOME, ENDERECO, CODIGO_CIDADE, BAIRRO, CIDADE, "
                                                "ESTADO, INSC_ESTADUAL_RG, TELEFONE1 FROM FORNECE WHERE CODIGO = ?"),
        { codigo });
    // The row is fetched only for a real supplier code. A CNPJ passed by the caller takes
    // precedence over the one on this record.
    const bool temFornecedor = codigo != 0 && f.next();
    if (cnpj.isEmpty() && temFornecedor)
        cnpj = textoDoCampo(f, 0).trimmed();
    if (!cnpj.isEmpty()) {
        // A registered customer is preferred to the supplier's data. The document is searched both
        // as given and formatted, since the register may hold either form.
        QSqlQuery cliente
            = Executa_Select(QStringLiteral("SELECT CODIGO_CLIENTE FROM CLIENTES WHERE CGC_CPF = ? OR CGC_CPF = ?"),
                { cnpj, Formata_CPF_CNPJ(cnpj) });
        if (cliente.next()) {
            CNPJ_CPF_Digitado(nota, cnpj);
            return true;
        }
    }
    // With neither a customer nor a supplier found, the header is left untouched.
    if (!temFornecedor)
        return false;
    CabecalhoNF& c = nota.cab;
    c.codigoCliente = QStringLiteral("1");
    c.cnpjCpf = cnpj;
    c.cep = Mascara_CEP(Somente_Digitos(textoDoCampo(f, 1)));
    c.nomeCliente = textoDoCampo(f, 2).trimmed();
    c.endereco = textoDoCampo(f, 3).trimmed();
    c.codigoCidade = textoDoCampo(f, 4).trimmed();
    c.bairro = textoDoCampo(f, 5).trimmed();
    c.cidade = textoDoCampo(f, 6).trimmed();
    c.estado = textoDoCampo(f, 7).trimmed();
    c.inscEstRg = textoDoCampo(f, 8).trimmed();
    c.fone = textoDoCampo(f, 9).trimmed();
    c.codigoPais = QStringLiteral("1058");
    return true;
}

bool Importa_Compra_Devolucao(NotaEntrada& nota)
{
    if (NF_E_Devolucao_Venda(nota) || !NF_E_Devolucao_Compra(nota)) {
        ExibeMsg(kEmDesenvolvimento, QStringLiteral("Em desenvolvimento"), MsgInformacao);
        return false;
    }
    // Asks for a purchase when none was chosen; if the lookup is cancelled, the field is still
    // empty and the import stops.
    if (nota.paineis.devolucaoCompra.isEmpty()) {
        Seleciona_Compra_Devolucao(nota);
        if (nota.paineis.devolucaoCompra.isEmpty())
            return false;
    }
    if (!nota.itens.isEmpty()) {
        ExibeMsg(t("Já existem itens lançados nesta NF-e."), QStringLiteral("Importar Compra"), MsgInformacao);
        return false;
    }
    // Text that is not a number converts to 0 and skips the recipient, yet the import still counts
    // as done.
    if (const int fornecedor = nota.paineis.devolucaoFornecedor.toInt(); fornecedor > 1) {
        Importa_Destinatario_Fornecedor(nota, fornecedor, {});
        mensagemImportados(nota);
    }
    return true;
}

bool Importa_XML_Devolucao(NotaEntrada& nota, const QString& arquivo)
{
    QFile f(arquivo);
    if (arquivo.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    const QString xml = QString::fromUtf8(f.readAll());
    nota.paineis.devolucaoArquivo = arquivo;
    Chave_Devolucao_Do_Arquivo(nota, arquivo);
    // Set again because the key routine clears the file name when it finds no valid key; the panel
    // keeps showing the file either way.
    nota.paineis.devolucaoArquivo = arquivo;
    const QString cnpj = grupoDestinatario(xml).value(QStringLiteral("CNPJ"));
    // If the XML lacks the name or address, a customer is looked up by CNPJ. Supplier 0 rules out
    // the supplier's record, so without a match the partial XML data stays.
    if (!Importa_Destinatario_XML(nota, xml))
        Importa_Destinatario_Fornecedor(nota, 0, cnpj);
    if (!nota.cab.chaveDevolucao.isEmpty())
        mensagemImportados(nota);
    return true;
}

bool Confirma_Devolucao(NotaEntrada& nota, ServicosEntradaNF& servicos, bool clicado)
{
    if (nota.cab.chaveDevolucao.trimmed().size() != 44) {
        ExibeMsg(t("Informe a chave da NF Referenciada para continuar com a NF de Devolução."),
            t("Chave Não Informada"), MsgInformacao);
        return false;
    }
    // Without a click the call merely checks the key and warns about it; it goes no further.
    if (!clicado)
        return false;
    // The reason must be accepted before the presence is set; a refusal there leaves the presence
    // as it was.
    if (!Escolhe_Motivo(nota, true, false, servicos))
        return false;
    Escolhe_Presenca(nota, 1);
    return true;
}

void Volta_Devolucao(NotaEntrada& nota)
{
    // Going back just hides the panel; the key, purchase and file already gathered remain in the
    // note.
    Exibe_Painel_Devolucao(nota, false);
}

} // namespace pellurix::nfe
