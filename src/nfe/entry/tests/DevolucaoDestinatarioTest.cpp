/*
 * Tests how the recipient of a return note is found: from the supplier's XML, from the supplier's
 * register or from a client with the same document. It also covers the 44-digit key of the
 * returned purchase, the recipient fields around the IE, and the watcher that warns when the
 * search for the next number takes long. SetUp leaves the note as an outgoing return, and tests
 * that reset the note must set that again. The suppliers and clients share documents on purpose,
 * since that decides which source wins.
 */
#include "nfe/entry/AssistenteInicio.h"
#include "nfe/entry/CamposDestinatarioNF.h"
#include "nfe/entry/DestinatarioNF.h"
#include "nfe/entry/NotaDevolucao.h"
#include "nfe/entry/tests/ApoioAssistenteNF.h"
#include "shared/sistema/AvisoAguarde.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace pellurix::nfe {
namespace {

// A full key has exactly 44 digits; tests cut it to 43 to get one that is incomplete.
const char* kChave = "53240111222333000181550010000001231000001234";

// Builds the supplier's XML. The issuer has a different CNPJ and name from the recipient, so
// reading the wrong block shows up at once. The extra text goes between the XML declaration and
// the root, the place where a DOCTYPE is allowed, and the name is inserted unescaped so that it
// can hold an entity reference.
QString xmlFornecedor(const char* pais, const char* extra = "", const char* nome = "COMERCIAL ALFA LTDA")
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>%1<nfeProc><NFe><infNFe><emit><CNPJ>99999999000191"
                          "</CNPJ><xNome>EMITENTE</xNome></emit><dest><CNPJ>11222333000181</CNPJ><xNome>%2</xNome>"
                          "<enderDest><xLgr>RUA A</xLgr><xBairro>CENTRO</xBairro><cMun>5300108</cMun><xMun>BRASILIA"
                          "</xMun><UF>DF</UF><CEP>70000000</CEP><cPais>%3</cPais><xPais>BRASIL</xPais><fone>6133330000"
                          "</fone></enderDest><IE>0731234500196</IE></dest></infNFe></NFe><protNFe><infProt><chNFe>%4"
                          "</chNFe></infProt></protNFe></nfeProc>")
        .arg(QString::fromUtf8(extra), QString::fromUtf8(nome), QString::fromLatin1(pais), QString::fromLatin1(kChave));
}

class DevolucaoDestinatario : public BaseAssistenteNF {
protected:
    void SetUp() override
    {
        BaseAssistenteNF::SetUp();
        // Supplier 8 and client 40 share a CNPJ, so importing that supplier has to end in the
        // client. Supplier 7 has no matching client. Client 41 has the CNPJ of the recipient in
        // the XML and ISENTO as its IE.
        executarSql({
            "INSERT INTO FORNECE (CODIGO, NOME, CGC_CPF, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, CODIGO_CIDADE, "
            "INSC_ESTADUAL_RG, TELEFONE1) VALUES (7, 'FORNECEDOR SETE', '22.333.444/0001-05', 'RUA B', 'SUL', "
            "'GOIANIA', 'GO', '74000-000', '5208707', '123456', '6233330000')",
            "INSERT INTO FORNECE (CODIGO, NOME, CGC_CPF) VALUES (8, 'FORNECEDOR CLIENTE', '33.444.555/0001-81')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF, INSC_EST_RG, ESTADO) VALUES (40, 'CLIENTE QUE "
            "FORNECE', '33.444.555/0001-81', '0731234500196', 'DF')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF, INSC_EST_RG, ESTADO) VALUES (41, 'IGREJA', "
            "'11.222.333/0001-81', 'ISENTO', 'DF')",
        });
        nota.botoes.tipo = TipoNotaAssistente::Saida;
        nota.botoes.finalidade = FinalidadeAssistente::Devolucao;
    }
    // Every call writes the same file name and truncates it, so a second file replaces the first.
    // The QFile is closed when the function returns, before the caller reads the path.
    QString arquivo(const QString& conteudo)
    {
        const QString caminho = pasta(QStringLiteral("compra-nfe.xml"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo.toUtf8());
        return caminho;
    }
};

TEST_F(DevolucaoDestinatario, TipoDeDevolucaoEChave)
{
    EXPECT_TRUE(NF_E_Devolucao_Compra(nota));
    EXPECT_FALSE(NF_E_Devolucao_Venda(nota));
    // With the type set to CFOP, the code decides instead of the purpose: 1,202 is a sale being
    // returned, 5,102 is no return of either kind.
    nota.botoes.tipo = TipoNotaAssistente::CFOP;
    nota.botoes.edCFOP = QStringLiteral("1,202");
    EXPECT_TRUE(NF_E_Devolucao_Venda(nota));
    nota.botoes.edCFOP = QStringLiteral("5,102");
    EXPECT_FALSE(NF_E_Devolucao_Venda(nota) || NF_E_Devolucao_Compra(nota));
    // Back to an outgoing note, which the key checks below work on.
    nota.botoes.tipo = TipoNotaAssistente::Saida;

    // The options show from the 44th digit and hide again with one deleted.
    Chave_Devolucao_Alterada(nota, QString::fromLatin1(kChave).left(43));
    EXPECT_FALSE(Opcoes_Devolucao_Visiveis(nota));
    Chave_Devolucao_Alterada(nota, QString::fromLatin1(kChave));
    EXPECT_TRUE(Opcoes_Devolucao_Visiveis(nota));
    Chave_Devolucao_Alterada(nota, QString::fromLatin1(kChave).left(43));
    EXPECT_FALSE(Opcoes_Devolucao_Visiveis(nota));
    // The key still has 43 digits here, so confirming must be refused with a message. With the
    // 44th digit it passes, and sets the motive and the presence index as well.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Confirma_Devolucao(nota, servicos, true));
    EXPECT_TRUE(mensagens().exibiu(t("Chave Não Informada")));
    Chave_Devolucao_Alterada(nota, QString::fromLatin1(kChave));
    EXPECT_TRUE(Confirma_Devolucao(nota, servicos, true));
    EXPECT_EQ(nota.botoes.motivo, MotivoAssistente::Revenda);
    EXPECT_EQ(nota.cab.indicePresenca, 1);

    // The purchase look-up: a key of another length is refused, the purchase and supplier kept.
    consultas().escolher({ { QStringLiteral("CHAVE_NF_E"), QStringLiteral("123") },
        { QStringLiteral("CHAVE_COMPRA"), 90 }, { QStringLiteral("CODIGO_FORNECEDOR"), 7 } });
    // Cleared first, because the valid key from above would hide whether the refused one was
    // stored.
    nota.cab.chaveDevolucao.clear();
    mensagens().responder(RespOK);
    Seleciona_Compra_Devolucao(nota);
    EXPECT_TRUE(nota.cab.chaveDevolucao.isEmpty());
    EXPECT_TRUE(mensagens().exibiu(t("Chave Inválida")));
    EXPECT_EQ(nota.paineis.devolucaoCompra, QStringLiteral("90"));
    EXPECT_EQ(consultas().registros().last().pedido.formulario, QStringLiteral("TF_Cons_Compras"));
}

TEST_F(DevolucaoDestinatario, DestinatarioDoXMLEDoFornecedor)
{
    // Client 41 has this CNPJ too, yet the note takes name and IE from the file and keeps code 1:
    // this import does not replace the data with the registered client's.
    EXPECT_TRUE(Importa_Destinatario_XML(nota, xmlFornecedor("1058")));
    EXPECT_EQ(nota.cab.cnpjCpf, QStringLiteral("11222333000181"));
    EXPECT_EQ(nota.cab.nomeCliente, QStringLiteral("COMERCIAL ALFA LTDA"));
    EXPECT_EQ(nota.cab.inscEstRg, QStringLiteral("0731234500196"));
    EXPECT_EQ(nota.cab.cep, QStringLiteral("70000-000"));
    EXPECT_EQ(nota.cab.codigoPais, QStringLiteral("1058"));
    EXPECT_EQ(nota.cab.codigoCliente, QStringLiteral("1"));
    // A country code that is not a number must not reach the note, which still shows 1058
    // afterwards.
    EXPECT_TRUE(Importa_Destinatario_XML(nota, xmlFornecedor("X")));
    EXPECT_EQ(nota.cab.codigoPais, QStringLiteral("1058"));

    // An external entity is never fetched: the name stays without the file's text.
    const QString segredo = pasta(QStringLiteral("segredo.txt"));
    QFile f(segredo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SENHA-SECRETA");
    // Closed now so that the text is on disk; otherwise the check below could pass merely because
    // the file was still empty.
    f.close();
    const QByteArray doctype
        = QStringLiteral("<!DOCTYPE nfeProc [<!ENTITY xxe SYSTEM \"file://%1\">]>").arg(segredo).toUtf8();
    // The result is ignored: refusing the document and importing it without the entity's text are
    // both acceptable.
    Importa_Destinatario_XML(nota, xmlFornecedor("1058", doctype.constData(), "A&xxe;B"));
    EXPECT_FALSE(nota.cab.nomeCliente.contains(QStringLiteral("SENHA")));

    // A supplier already a client: only the document, which loads the client.
    nota = NotaEntrada {};
    // Supplier 8 has the CNPJ of client 40, so the name comes from the client and not from the
    // supplier's row.
    EXPECT_TRUE(Importa_Destinatario_Fornecedor(nota, 8, {}));
    EXPECT_EQ(nota.cab.codigoCliente, QStringLiteral("40"));
    EXPECT_EQ(nota.cab.nomeCliente, QStringLiteral("CLIENTE QUE FORNECE"));
    // Otherwise the supplier's register; code 1 and nothing else counts as none.
    EXPECT_TRUE(Importa_Destinatario_Fornecedor(nota, 7, {}));
    EXPECT_EQ(nota.cab.nomeCliente, QStringLiteral("FORNECEDOR SETE"));
    EXPECT_EQ(nota.cab.estado, QStringLiteral("GO"));
    EXPECT_EQ(nota.cab.codigoCliente, QStringLiteral("1"));
    EXPECT_FALSE(Importa_Destinatario_Fornecedor(nota, 1, {}));

    // The whole file: key and recipient; with items already typed the purchase import only warns.
    nota = NotaEntrada {};
    // The fresh note has lost the type and purpose given by SetUp, so both are set again for the
    // return.
    nota.botoes.tipo = TipoNotaAssistente::Saida;
    nota.botoes.finalidade = FinalidadeAssistente::Devolucao;
    mensagens().responder(RespOK);
    EXPECT_TRUE(Importa_XML_Devolucao(nota, arquivo(xmlFornecedor("1058"))));
    EXPECT_EQ(nota.cab.chaveDevolucao, QString::fromLatin1(kChave));
    EXPECT_TRUE(mensagens().exibiu(t("importados com sucesso")));
    // One typed item is enough to block the import, although the purchase and its supplier are
    // both known.
    nota.itens << item("P1", "5,202", "1", "10");
    nota.paineis.devolucaoCompra = QStringLiteral("90");
    nota.paineis.devolucaoFornecedor = QStringLiteral("7");
    // Kept for comparison: a refused import must leave the recipient as it was, not half replaced.
    const QString nome = nota.cab.nomeCliente;
    mensagens().responder(RespOK);
    EXPECT_FALSE(Importa_Compra_Devolucao(nota));
    EXPECT_TRUE(mensagens().exibiu(t("Já existem itens")));
    EXPECT_EQ(nota.cab.nomeCliente, nome);

    // A file whose key is not 44 digits gives no key.
    QString ruim = xmlFornecedor("1058");
    ruim.replace(QString::fromLatin1(kChave), QStringLiteral("5324'; DROP TABLE X"));
    mensagens().responder(RespOK);
    Chave_Devolucao_Do_Arquivo(nota, arquivo(ruim));
    // The note still held the valid key from the earlier import, so empty here means that a bad
    // file clears the old key.
    EXPECT_TRUE(nota.cab.chaveDevolucao.isEmpty());
}

TEST_F(DevolucaoDestinatario, CamposDoDestinatario)
{
    // "1" never reloads anything; another client is loaded unless already shown.
    nota.cab.codigoCliente = QStringLiteral("1");
    nota.cab.nomeCliente = QStringLiteral("DIGITADO");
    Codigo_Cliente_Saida(nota);
    EXPECT_EQ(nota.cab.nomeCliente, QStringLiteral("DIGITADO"));
    // The spaces around the code must be dropped before the look-up, or client 40 would not be
    // found.
    nota.cab.codigoCliente = QStringLiteral(" 40 ");
    Codigo_Cliente_Saida(nota);
    EXPECT_EQ(nota.cab.nomeCliente, QStringLiteral("CLIENTE QUE FORNECE"));

    // Exempt of IE: cleared and indicator 2; unticked for an "ISENTO" client, the IE stays empty.
    nota.cab.cnpjCpf = QStringLiteral("11.222.333/0001-81");
    nota.cab.inscEstRg = QStringLiteral("123");
    Isento_IE_Clicado(nota, true);
    EXPECT_TRUE(nota.cab.inscEstRg.isEmpty());
    EXPECT_EQ(nota.cab.indiceIndicadorIE, IndicadorIsento);
    Isento_IE_Clicado(nota, false);
    EXPECT_TRUE(nota.cab.inscEstRg.isEmpty());
    // Client 40 has a real IE, so unticking the box brings it back from the register by way of the
    // document.
    nota.cab.cnpjCpf = QStringLiteral("33.444.555/0001-81");
    Isento_IE_Clicado(nota, false);
    EXPECT_EQ(nota.cab.inscEstRg, QStringLiteral("0731234500196"));
    // Without a document there is no client to ask, and the indicator falls to non-contributor.
    nota.cab.cnpjCpf.clear();
    nota.cab.inscEstRg.clear();
    Isento_IE_Clicado(nota, false);
    EXPECT_EQ(nota.cab.indiceIndicadorIE, IndicadorNaoContribuinte);

    for (const char c : { 'a', '.', '-', ' ' })
        EXPECT_FALSE(Tecla_IE_Aceita(QLatin1Char(c))) << c;
    EXPECT_TRUE(Tecla_IE_Aceita(QLatin1Char('7')));
    // Character 8 is Backspace; it must pass the filter or a typed IE could not be corrected.
    EXPECT_TRUE(Tecla_IE_Aceita(QChar(8)));
}

TEST_F(DevolucaoDestinatario, VigiaDoProximoNumero)
{
    QStringList aguarde;
    definirAvisoAguarde([&aguarde](const QString& texto) { aguarde << texto; }, [] {});
    // Runs the event loop until the condition holds or the time is up. Without processEvents no
    // timer would fire, and the short sleep keeps the loop from using a whole core.
    const auto espera = [](int ms, const std::function<bool()>& pronto) {
        QDeadlineTimer prazo(ms);
        while (!pronto() && !prazo.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    };
    VigiaNumeroNF vigia(30);
    {
        // A search that ends in time shows nothing.
        const VigiaNumeroArmado armado(vigia);
    }
    // The condition never holds, so the full 120 ms pass with events running, giving a watcher
    // left armed the chance to warn.
    espera(120, [] { return false; });
    EXPECT_TRUE(mensagens().registros().isEmpty());
    // A longer one warns, shows the wait window and keeps watching until it ends; the user answers OK.
    struct OK : MensagensRoteirizadas {
        int exibir(const PedidoMensagem& p) override
        {
            // Each message queues its own answer, because the number of warnings depends on timing
            // and cannot be scripted beforehand.
            responder(RespOK);
            return MensagensRoteirizadas::exibir(p);
        }
    };
    trocarMensagens(std::make_unique<OK>());
    vigia.armar();
    // Waiting for a second warning is what proves that the watcher goes on after the first one is
    // answered.
    espera(5000, [this] { return mensagens().registros().size() >= 2; });
    // Disarmed before the checks, so that no further warning can come in while they read the
    // record.
    vigia.desarmar();
    ASSERT_GE(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros().first().titulo, QStringLiteral("Alerta NR NF"));
    EXPECT_TRUE(aguarde.contains(t("Aguarde, procurando próximo Nr. NF...")));
    EXPECT_FALSE(vigia.armado());
}

} // namespace
} // namespace pellurix::nfe
