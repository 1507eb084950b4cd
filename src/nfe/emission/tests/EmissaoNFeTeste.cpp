/*
 * Builds the world an NF-e emission test runs in and drives the emission steps over it. The base
 * fixture installs the schemas, certificate, settings and products; gravar then turns a note
 * described in memory into committed sale rows, and the emission steps find that note by its key
 * alone. The sending fixture adds the tax-authority double and replaces the DANFE factory, the
 * print screen and the services table with test ones, which its TearDown has to undo. Its envio is
 * shared by the host and the test, so a test reads there what the steps left.
 */
#include "nfe/emission/tests/EmissaoNFeTeste.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/printing/ui/DANFeRL.h"
#include "email/DfxMailSmtp.h"
#include "nfe/emission/AlimentaDataSet.h"
#include "nfe/emission/AssinaValidaNF.h"
#include "nfe/emission/GeraXMLNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "testsupport/sefaz/InstalacaoSefazTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace pellurix::nfe::teste {

using dfe::teste::CertificadosTeste;

Decimal d(const char* texto)
{
    return Decimal::fromString(QString::fromLatin1(texto));
}

// A missing element gives a visible marker instead of empty text: with two CFOP elements, vez 2
// answers "(sem CFOP)", so a failed comparison tells absence from an empty value.
QString tag(const QString& xml, const QString& nome, int vez)
{
    const QStringList todos = tags(xml, nome);
    return vez < todos.size() ? todos[vez] : QStringLiteral("(sem ") + nome + QLatin1Char(')');
}

QString elementos(const QString& xml, const QString& grupo)
{
    // The group is found only when its opening tag has no attributes.
    const int inicio = xml.indexOf(QLatin1Char('<') + grupo + QLatin1Char('>'));
    const int fim = xml.indexOf(QStringLiteral("</") + grupo + QLatin1Char('>'), inicio);
    if (inicio < 0 || fim < 0)
        return QStringLiteral("(sem grupo)");
    QStringList nomes;
    // Matches opening tags without attributes, so closing tags and elements such as det with nItem
    // are left out. An ICMS group holding ICMS00 with orig gives "ICMS ICMS00 orig".
    static const QRegularExpression abre(QStringLiteral("<([A-Za-z0-9]+)>"));
    for (const QRegularExpressionMatch& m : abre.globalMatch(xml.mid(inicio, fim - inicio)))
        nomes << m.captured(1);
    return nomes.join(QLatin1Char(' '));
}

QStringList tags(const QString& xml, const QString& nome)
{
    QStringList lista;
    // The closing bracket is part of the search, so vNF does not match a longer name that starts
    // with it; an element with attributes is not found either.
    const QString abre = QLatin1Char('<') + nome + QLatin1Char('>');
    for (int i = xml.indexOf(abre); i >= 0; i = xml.indexOf(abre, i + 1)) {
        const int inicio = i + abre.size();
        // The text ends at the next tag of any kind, so an element that holds children gives only
        // what comes before its first child. Entities stay escaped as in the document.
        lista << xml.mid(inicio, xml.indexOf(QLatin1Char('<'), inicio) - inicio);
    }
    return lista;
}

namespace {

// Names, markers and values are collected in one pass over the map, so the n-th marker belongs to
// the n-th column: columns A and B give "(A,B) values (?,?)". Only the values are bound; table and
// column names go into the text as they are. The caller owns the transaction and must commit it.
void inserir(const QString& tabela, const QMap<QString, QVariant>& colunas, TDescTransacao& transacao)
{
    QStringList nomes, marcas;
    QVariantList valores;
    for (auto i = colunas.cbegin(); i != colunas.cend(); ++i) {
        nomes << i.key();
        marcas << QStringLiteral("?");
        valores << i.value();
    }
    Executa_SQL_Comando(QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(tabela, nomes.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
        transacao, valores);
}

// Keeps the Decimal itself in the variant, which lets gravar read it back with value<Decimal>()
// when it adds up the total.
QVariant v(const Decimal& d)
{
    return QVariant::fromValue(d);
}

} // namespace

// An empty file and one that cannot be opened both give empty text, so a test that must tell them
// apart has to check the file itself.
QString lerArquivo(const QString& caminho)
{
    QFile f(plataforma::caminhoLocal(caminho));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void mailPeloServidorTeste(int porta)
{
    // The port is captured by value because the factory is called after this function has
    // returned.
    definirFabricaMailNFe([porta] {
        auto smtp = std::make_unique<email::TDfxMailSmtp>();
        smtp->Host = QStringLiteral("127.0.0.1");
        smtp->Port = QString::number(porta);
        smtp->Username = smtp->From = QStringLiteral("remetente@empresa.test");
        smtp->Password = QStringLiteral("s3nh@ SMTP ç");
        return smtp;
    });
}

void EmissaoNFeTeste::SetUp()
{
    BancoTeste::SetUp();
    // An ASSERT that fails inside the base SetUp returns only from that function, so the failure
    // must be checked here before going on.
    if (HasFatalFailure())
        return;
    if (dfe::teste::pastaEsquemas().isEmpty())
        GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    // The installer answers an error text; comparing it with "" puts that text in the failure
    // message.
    ASSERT_EQ(pellurix::teste::instalarEsquemasECertificado().toStdString(), "");
    const char* const valores[][2] = { { "Nota_Fiscal_Eletronica_Senha_Certificado", CertificadosTeste::kSenha },
        { "EMPRESA-NOME_FANTASIA", "PELLURIX DEMO" }, { "EMPRESA-ENDERECO", "SCS QUADRA 2" },
        { "EMPRESA-NUMERO", "10" }, { "EMPRESA-BAIRRO", "ASA SUL" }, { "EMPRESA-CIDADE-CODIGO", "5300108" },
        { "EMPRESA-TELEFONE1", "(61) 3333-4444" }, { "Nota_Fiscal-SerieNF", "1" }, { "EMPRESA-INSC_MUNICIPAL", "" },
        { "NOTA_FISCAL_ELETRONICA_AMBIENTE", "1" }, { "Nota_Fiscal_Eletronica_FormaEmissao", "NORMAL ON-LINE" },
        { "NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA", "" }, { "GERAL-ALIQ_APROX_TRIB_FEDERAIS", "4,2" },
        { "GERAL-ALIQ_APROX_TRIB_ESTADUAIS", "12" }, { "GERAL-ALIQ_APROX_TRIB_MUNICIPAIS", "0" },
        { "NOTA_FISCAL_ELETRONICA_TIPO_SINCRONIA", "SINCRONO" }, { "Nota_Fiscal_Eletronica_Fuso", "-03:00" },
        { "NFE_STATUS_VALIDO_PARA_IMPRESSAO_DANFE", "|100|150|" } };
    for (const auto& kv : valores)
        config(QString::fromUtf8(kv[0]), QString::fromUtf8(kv[1]));
    // Code 003 is written whether or not the row exists, while 004 is a plain insert and must not
    // exist yet. The default NAT_OPERACAO in gravar is 3.
    executarSql({ "update or insert into NAT_OPERACAO_NOVA (CODIGO, DESCRICAO, FINALIDADE) values ('003', 'VENDA DE "
                  "MERCADORIA', "
                  "'VENDA')",
        "insert into NAT_OPERACAO_NOVA (CODIGO, DESCRICAO, FINALIDADE) values ('004', 'DEVOLUCAO DE COMPRA', "
        "'DEVOLUCAO_DE_COMPRA')" });
    produto(QStringLiteral("P1"), QStringLiteral("CAMISETA ALGODAO"));
    produto(QStringLiteral("P2"), QStringLiteral("BERMUDA JEANS"));
    produto(QStringLiteral("P3"), QStringLiteral("BONE AJUSTAVEL"));
}

void EmissaoNFeTeste::TearDown()
{
    BancoTeste::TearDown();
}

void EmissaoNFeTeste::produto(const QString& codigo, const QString& nome, bool enviarBarras, const QString& barras)
{
    UnidadeDeTrabalho u;
    inserir(QStringLiteral("PRODUTOS"),
        { { QStringLiteral("CODIGO"), codigo }, { QStringLiteral("CODIGO_PRODUTO"), codigo },
            { QStringLiteral("NOME"), nome }, { QStringLiteral("MEDIDA"), QStringLiteral("UN") },
            { QStringLiteral("CODIGO_BARRA"), barras },
            { QStringLiteral("ENVIAR_COD_BAR_SEFAZ"), enviarBarras ? QStringLiteral("S") : QStringLiteral("N") } },
        u);
    u.commit();
}

// The ASSERT leaves only this function: a setting that fails marks the test as failed, but the
// caller goes on to its next line.
void EmissaoNFeTeste::config(const QString& chave, const QString& valor, int filial)
{
    ASSERT_TRUE(ConfigGrava_Filial(chave, valor, QString(), QString::number(filial)));
}

// Saves the note under a fresh key and writes that key, with the item totals it works out, back
// into nf. Defaults come first and the test's own columns are laid over them. CHAVE_TABELA should
// not be among those columns, since items and plans are tied to nf.chave.
qint64 EmissaoNFeTeste::gravar(NFTeste& nf)
{
    // The counter lives as long as the process, so notes of different tests never share a key. The
    // first key is 1001, which gives NR_NF 101.
    static qint64 proxima = 1000;
    nf.chave = ++proxima;
    Decimal liquidoItens;
    // Zero means "not given". With qtde 3, unitario 10 and liquido 25, total becomes 30, liquido
    // stays 25 and 25 goes into the sum. The results stay in nf, so changing qtde before saving
    // the same object again does not recompute them.
    for (ItemTeste& i : nf.itens) {
        if (i.total.isZero())
            i.total = i.qtde * i.unitario;
        if (i.liquido.isZero())
            i.liquido = i.total;
        liquidoItens += i.liquido;
    }
    QMap<QString, QVariant> basic { { QStringLiteral("CHAVE_TABELA"), nf.chave },
        { QStringLiteral("TIPO_DOC"), QStringLiteral("NFE") },
        { QStringLiteral("NR_PED_ORC_OS"), QStringLiteral("NFE01-%1").arg(nf.chave) }, { QStringLiteral("FILIAL"), 1 },
        { QStringLiteral("CODIGO_CLIENTE"), 1 }, { QStringLiteral("DATA_EMISSAO"), plataforma::hoje() },
        { QStringLiteral("NR_NF"), int(nf.chave - 900) }, { QStringLiteral("FRETE"), v(Decimal()) } };
    for (auto i = nf.basic.cbegin(); i != nf.basic.cend(); ++i)
        basic[i.key()] = i.value();
    // The default buyer is in the base installation's city, 5300108. A fixture that moves the
    // company must move the buyer too when the sale has to stay inside the state.
    QMap<QString, QVariant> venNF { { QStringLiteral("CHAVE_TABELA"), nf.chave }, { QStringLiteral("NAT_OPERACAO"), 3 },
        { QStringLiteral("OPERACAO"), QStringLiteral("S") }, { QStringLiteral("FINALIDADE"), QStringLiteral("1") },
        { QStringLiteral("FINALIDADE_MERC_INDFINAL"), QStringLiteral("CONSUMO") },
        { QStringLiteral("IND_PRESENCA"), 1 }, { QStringLiteral("CRT"), QStringLiteral("3") },
        { QStringLiteral("NOME_CLI"), QStringLiteral("JOAO DA SILVA") },
        { QStringLiteral("CGC_CPF"), QStringLiteral("123.456.789-09") },
        { QStringLiteral("INDICADOR_IE"), QStringLiteral("9") },
        { QStringLiteral("ENDERECO_CLI"), QStringLiteral("RUA DAS FLORES") },
        { QStringLiteral("NUMERO_ENDERECO"), QStringLiteral("100") },
        { QStringLiteral("BAIRRO_CLI"), QStringLiteral("CENTRO") },
        { QStringLiteral("CIDADE_CLI"), QStringLiteral("BRASILIA") },
        { QStringLiteral("CODIGO_CIDADE"), QStringLiteral("5300108") },
        { QStringLiteral("ESTADO_CLI"), QStringLiteral("DF") },
        { QStringLiteral("CEP_CLI"), QStringLiteral("70000-000") },
        { QStringLiteral("CODIGO_PAIS"), QStringLiteral("1058") },
        { QStringLiteral("CONTA_FRETE"), QStringLiteral("9") }, { QStringLiteral("QTDE"), 1 },
        { QStringLiteral("ESPECIE"), QStringLiteral("VOLUME") } };
    for (auto i = nf.nf.cbegin(); i != nf.nf.cend(); ++i)
        venNF[i.key()] = i.value();
    // Items of 25 with FRETE 5 and VR_IPI 2 make 32. The parts are read as Decimal, so a test
    // should supply them as Decimal variants. A total given by the test is kept as it is.
    if (!nf.basic.contains(QStringLiteral("VR_TOTAL_LIQUIDO"))) {
        Decimal total = liquidoItens + basic.value(QStringLiteral("FRETE")).value<Decimal>();
        for (const char* c : { "VR_IPI", "SEGURO", "DESPESAS_ACESSORIAS", "VR_ICMS_SUB" })
            if (venNF.contains(QString::fromLatin1(c)))
                total += venNF.value(QString::fromLatin1(c)).value<Decimal>();
        basic[QStringLiteral("VR_TOTAL_LIQUIDO")] = v(total);
    }
    // One transaction holds the rows of all four tables, so other connections see the whole note
    // or none of it.
    UnidadeDeTrabalho u;
    inserir(QStringLiteral("VEN_BASIC"), basic, u);
    inserir(QStringLiteral("VEN_NF"), venNF, u);
    int ordem = 0;
    for (const ItemTeste& i : nf.itens) {
        // Braced lists are evaluated left to right, so ORDEM_ITEM reads ordem after its increment
        // and both columns hold 1 on the first line.
        inserir(QStringLiteral("VEN_ITENS"),
            { { QStringLiteral("CHAVE_TABELA"), nf.chave }, { QStringLiteral("ORDEM"), ++ordem },
                { QStringLiteral("ORDEM_ITEM"), ordem }, { QStringLiteral("CODIGO_PRODUTO"), i.produto },
                { QStringLiteral("CODIGO_BARRA"), i.barras }, { QStringLiteral("QTDE"), v(i.qtde) },
                { QStringLiteral("VALOR_UNITARIO"), v(i.unitario) }, { QStringLiteral("VALOR_TOTAL"), v(i.total) },
                { QStringLiteral("VALOR_TOTAL_COM_DESCONTO"), v(i.liquido) }, { QStringLiteral("NCM"), i.ncm },
                { QStringLiteral("CFOP_ITENS"), i.cfop }, { QStringLiteral("SITUACAO_TRIB"), i.situacao },
                { QStringLiteral("CSOSN"), i.csosn }, { QStringLiteral("ALIQUOTA_ICMS"), v(i.aliquotaICMS) },
                { QStringLiteral("REDUCAO_BASE_CALC_ICMS"), v(i.reducao) },
                { QStringLiteral("ALIQUOTA_FCP"), v(i.aliquotaFCP) },
                { QStringLiteral("ALIQUOTA_IPI"), v(i.aliquotaIPI) }, { QStringLiteral("CST_IPI_O09"), i.cstIPI },
                { QStringLiteral("CST_PIS_COFINS"), i.cstPisCofins }, { QStringLiteral("ALIQ_PIS"), v(i.aliqPis) },
                { QStringLiteral("ALIQ_COFINS"), v(i.aliqCofins) }, { QStringLiteral("VR_PIS_Q09"), v(i.vPis) },
                { QStringLiteral("VR_COFINS_S11"), v(i.vCofins) } },
            u);
    }
    // Works on a copy: nf.planos stays empty, and a later save of the same object derives its plan
    // from its own total.
    QList<PlanoTeste> planos = nf.planos;
    if (planos.isEmpty())
        planos << PlanoTeste { 1, basic.value(QStringLiteral("VR_TOTAL_LIQUIDO")).value<Decimal>(),
            plataforma::hoje() };
    ordem = 0;
    for (const PlanoTeste& p : planos)
        inserir(QStringLiteral("VEN_PLANO"),
            { { QStringLiteral("CHAVE_TABELA"), nf.chave }, { QStringLiteral("ORDEM"), ++ordem },
                { QStringLiteral("CODIGO_PLANO"), p.plano }, { QStringLiteral("VALOR"), v(p.valor) },
                { QStringLiteral("VENCIMENTO"), p.vencimento.isValid() ? p.vencimento : plataforma::hoje() } },
            u);
    // The ledger calls below are not given this transaction, so the note is committed before them.
    u.commit();
    // The save moved the stock under its setting, unless the note came from an order (whose stock the order moved):
    // the ledger's rows of its lines.
    const bool baixa = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Nota_Fiscal-Baixar_Estoque"), false)
                           .trimmed()
        == QLatin1String("S");
    // A missing PEDIDO_RECUPERADO converts to 0 and counts as a note without an order.
    if (baixa && !venNF.value(QStringLiteral("PEDIDO_RECUPERADO")).toLongLong()) {
        const bool entrada = venNF.value(QStringLiteral("OPERACAO")).toString() == QLatin1String("E");
        ordem = 0;
        // Numbering restarts so that each movement carries the ORDEM of its VEN_ITENS row. A
        // quantity of 2 enters as 2 for operation "E" and as -2 otherwise.
        for (const ItemTeste& i : nf.itens)
            movimentoNoRazao(QStringLiteral("VEN"), nf.chave, ++ordem, i.produto,
                basic.value(QStringLiteral("FILIAL")).toInt(), (entrada ? i.qtde : -i.qtde).toString(),
                QStringLiteral("NF"));
    }
    return nf.chave;
}

// Signs straight after filling, without the generation and validation steps that prepararEnvio
// runs. The host ends with this call, but envio belongs to the caller, who can still read its
// progress after a failure.
QString EmissaoNFeTeste::preencherEAssinar(qint64 chave, EnvioNF& envio)
{
    envio.chaveTabela = QString::number(chave);
    HospedeEmissaoNFe hospede(envio);
    // Branch 1 is the one config writes to by default and the FILIAL that gravar gives the note.
    hospede.filialNF = 1;
    if (Alimenta_DataSet(hospede, false) != kPassoOK)
        return {};
    dfe::nfe::NotaFiscal& n = hospede.componente->NotasFiscais()[0];
    hospede.componente->NotasFiscais().Assinar();
    return n.GetXMLAssinado();
}

QString EmissaoNFeTeste::emitir(NFTeste& nf)
{
    gravar(nf);
    EnvioNF envio;
    const QString xml = preencherEAssinar(nf.chave, envio);
    // A non-fatal check: the test continues with empty text, and the progress lines show which
    // step stopped.
    EXPECT_FALSE(xml.isEmpty()) << envio.andamento.join(QLatin1Char('\n')).toStdString();
    return xml;
}

QString EmissaoNFeTeste::esquemas(const QString& xml)
{
    QString erros;
    // Both schemas are tried even when the first rejects, and each message carries its schema's
    // path.
    for (const char* e : { "PL_009_V4/nfe_v4.00.xsd", "PL_010/nfe_v4.00.xsd" }) {
        const QString r = dfe::teste::validarEsquema(xml, QString::fromLatin1(e));
        if (!r.isEmpty())
            erros += QString::fromLatin1(e) + QStringLiteral(": ") + r + QLatin1Char('\n');
    }
    return erros;
}

QString EmissaoNFeTeste::confere(const QString& xml)
{
    QTemporaryFile arquivo;
    if (!arquivo.open())
        return QStringLiteral("sem arquivo temporário");
    arquivo.write(xml.toUtf8());
    // The script reads the file from another process, so buffered bytes must reach the disk first.
    // The temporary file is removed when this function returns, after the wait.
    arquivo.flush();
    QProcess p;
    p.start(QStringLiteral("python3"), { QStringLiteral(PELLURIX_CONFERE_NFE), arquivo.fileName() });
    // A python3 that cannot start also ends here, with the same message as one that runs past 30
    // seconds.
    if (!p.waitForFinished(30000))
        return QStringLiteral("o script não terminou");
    // Standard error is included so that a Python traceback appears in the verdict.
    const QString saida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    return p.exitCode() == 0 ? QString() : saida;
}

void EnvioNFeTeste::SetUp()
{
    EmissaoNFeTeste::SetUp();
    // GTEST_SKIP in the base returns only from the base, so a skip has to be checked here as well
    // as a failure.
    if (HasFatalFailure() || IsSkipped())
        return;
    QString erro;
    sefaz = pellurix::teste::iniciarSefazTeste(pasta(QStringLiteral("servicos.ini")), erro);
    ASSERT_TRUE(sefaz) << erro.toStdString();
    // State, city, city code, CEP and state registration describe one issuer and are changed
    // together; they replace the base values, such as city code 5300108.
    const char* const valores[][2]
        = { { "EMPRESA-UF", "SP" }, { "EMPRESA-CIDADE", "SAO PAULO" }, { "EMPRESA-CIDADE-CODIGO", "3550308" },
              { "EMPRESA-CEP", "01001-000" }, { "EMPRESA-INSC_ESTADUAL", "110.042.490.114" } };
    for (const auto& kv : valores)
        config(QString::fromUtf8(kv[0]), QString::fromUtf8(kv[1]));
    // The layout asked for is ignored: any request gets the same portrait report.
    definirFabricaDANFE([](LayoutDANFE) -> std::unique_ptr<dfe::printing::TDfxDFeDANFeReport> {
        return std::make_unique<dfe::printing::TDfxNFeDANFeRL>();
    });
    // Records the XML file instead of opening a screen. The callback holds this fixture's address,
    // so it must be removed before the fixture dies.
    definirTelaDANFE([this](TelaDANFE& tela) { telas << tela.sArquivoXML; });
}

// GoogleTest calls this even when SetUp failed or skipped, so sefaz may be null here.
void EnvioNFeTeste::TearDown()
{
    // The host goes first, while the double and the envio it was built on still exist.
    hospede.reset();
    if (sefaz) {
        // Errors noted by the double fail the test even when the test's own expectations passed.
        EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "");
    }
    sefaz.reset();
    definirTelaDANFE({});
    definirFabricaDANFE({});
    definirAmbienteWebServicesNFe({});
    EmissaoNFeTeste::TearDown();
}

// The reference is valid until the next call or TearDown. The waits and print screens recorded so
// far are kept, so a test using several hosts sees them accumulate.
HospedeEmissaoNFe& EnvioNFeTeste::novoHospede(qint64 chave)
{
    // The old host must go before envio is overwritten beneath it.
    hospede.reset();
    envio = EnvioNF();
    envio.chaveTabela = QString::number(chave);
    envio.codigoCliente = QStringLiteral("1");
    hospede = std::make_unique<HospedeEmissaoNFe>(envio);
    hospede->filialNF = 1;
    // Records the requested milliseconds and returns at once, so retry waits cost no time and can
    // still be checked.
    hospede->dormir = [this](int ms) { esperas << ms; };
    return *hospede;
}

bool EnvioNFeTeste::prepararEnvio(qint64 chave)
{
    HospedeEmissaoNFe& h = novoHospede(chave);
    // The steps depend on this order, and && stops at the first that does not answer kPassoOK. The
    // host stays in place either way: after success Envia_NF can run on it, and after a failure
    // envio shows how far it got.
    return Alimenta_DataSet(h, false) == kPassoOK && Gera_XML_NF(h, false) == kPassoOK && Assina_XML(h) == kPassoOK
        && Valida_Lote_ParaEnvio(h) == kPassoOK;
}

} // namespace pellurix::nfe::teste
