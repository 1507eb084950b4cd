/*
 * Checks how an e-mail is put together before sending: a document and its window heading are
 * turned into a DocumentoEmail, from which the attachment name, subject and body are derived.
 * Report e-mails take a separate path, from a PedidoEmailRelatorio to an optional message. The
 * remaining tests cover recipients, the question about accents and the deletion of a sender.
 * Database rows and CONFIG settings feed these functions, so several tests change a setting
 * between two calls to show that it takes effect at once.
 */
#include "email/DocumentoEmail.h"

#include "email/AjustesEmail.h"
#include "email/ContaEmail.h"
#include "email/RelatorioEmail.h"
#include "email/RemetenteEmail.h"
#include "email/tests/EmailTeste.h"
#include "shared/config/Configuracao.h"
#include "shared/seguranca/AutorizacaoTecnica.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace pellurix;
using namespace pellurix::email;
using namespace pellurix::email::teste;

namespace {
// An order (8101, quote 8102) of client 8101, who has only EMAIL2, and an instalment without its sale.
class DocumentoEmailTeste : public EmailTeste {
protected:
    void SetUp() override
    {
        EmailTeste::SetUp();
        // Client 8101 has a blank EMAIL1, made of spaces and not null. Instalment 12/1 points to
        // sale 8101 but to client 8102, so a test can tell whether a client came from the
        // instalment or from the sale. Only order 8101 has a VEN_ORCA row; quote 8102 has none.
        executarSql({
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, PESSOA, EMAIL1, EMAIL2) VALUES (8101, 'ANA', 'F', '  ', "
            "'ana@cliente.test')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, PESSOA, EMAIL1, EMAIL2) VALUES (8102, 'RUI', 'F', "
            "'rui@a.test', 'rui@b.test')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE) VALUES (8101, "
            "'PED', 'PED01-55', 1, 8101)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE) VALUES (8102, "
            "'ORC', 'ORC01-56', 1, 8101)",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, NOME_FANTASIA) VALUES (8101, 'ANA MARIA', 'ANA MODAS')",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, PARCELA, VALOR) VALUES "
            "('12/1', 1, 8101, 8102, '1/2', 10)",
        });
    }

    // Sets just the three fields that identify a sale. CHAVE_TABELA must match a row from SetUp
    // when the client is to be found; a default TIDDocVenda stands for a document without its
    // sale.
    static TIDDocVenda documento(const char* tipo, const char* numero, const char* chave)
    {
        TIDDocVenda d;
        d.TIPO_DOC = u(tipo);
        d.NR_PED_ORC_OS = u(numero);
        d.CHAVE_TABELA = u(chave);
        return d;
    }
};
} // namespace

// The heading decides the kind, the number, the client and the attachment's name, which never leaves
// "Enviados\".
TEST_F(DocumentoEmailTeste, TabelaDeTipos)
{
    // The same order goes with several headings. "Ordem de serviço" yields a service order even
    // though TIPO_DOC says PED, and a heading with nothing before ":" falls back to an order.
    const TIDDocVenda pedido = documento("PED", "PED01-55", "8101");
    const struct {
        // The text after the first ":" becomes the number. The leading blank uses one of the 17
        // characters: " PED01-1234567890" is exactly 17, so the second group is cut off and 16
        // characters remain once the blank is removed.
        const char* cabecalho;
        TIDDocVenda documento;
        TipoDocumentoEmail tipo;
        // The number as typed, before it is made fit for a file name: "../x" stays "../x" here and
        // becomes "-x" in the attachment, and ".." becomes "_".
        const char* numero;
        // Empty when the instalment is not found, but "0" for a report, which has no client.
        const char* cliente;
        const char* arquivo; // PDF; empty for a report (clock)
        // Null where the title is not checked, because another row of the same kind already covers
        // it or the row is about something else.
        const char* titulo;
    } casos[] = {
        { "Ordem de serviço (O.S.): 123", pedido, TipoDocumentoEmail::OrdemServico, "123", "8101", "OS_123.PDF",
            "Enviar Ordem de serviço via e-mail (F_DI_VenEmail)" },
        { ": 55", pedido, TipoDocumentoEmail::Pedido, "55", "8101", "PD_55.PDF",
            "Enviar Pedido/Orçamento via e-mail (F_DI_VenEmail)" },
        { "Pedido: PED01-55", pedido, TipoDocumentoEmail::Pedido, "PED01-55", "8101", "PD_PED01-55.PDF", nullptr },
        { "Carne Pedido: 77", pedido, TipoDocumentoEmail::CarnePedido, "77", "8101", "CN_77.PDF",
            "Enviar Carnê via e-mail (F_DI_VenEmail)" },
        { "Carne: 12/1", {}, TipoDocumentoEmail::Carne, "12/1", "8102", "12-1.PDF", nullptr },
        { "NP Pedido: 9", pedido, TipoDocumentoEmail::NotasPedido, "9", "8101", "NP_9.PDF",
            "Enviar Notas promissórias via e-mail (F_DI_VenEmail)" },
        { "Nota promissória: 12/1", {}, TipoDocumentoEmail::NotaPromissoria, "12/1", "8102", "12-1.PDF",
            "Enviar Nota promissória via e-mail (F_DI_VenEmail)" },
        { "Relatório: Vendas", {}, TipoDocumentoEmail::Relatorio, "0", "0", "",
            "Enviar relatório via e-mail (F_DI_VenEmail)" },
        // A report's title holds a word of the table: still a report.
        { "Relatório: Pedidos por cliente", {}, TipoDocumentoEmail::Relatorio, "0", "0", "", nullptr },
        // At most 17 characters after ":", blanks removed.
        { "Pedido: PED01-1234567890 123456", pedido, TipoDocumentoEmail::Pedido, "PED01-1234567890", "8101",
            "PD_PED01-1234567890.PDF", nullptr },
        { "Pedido: ../x", pedido, TipoDocumentoEmail::Pedido, "../x", "8101", "PD_-x.PDF", nullptr },
        { "Carne: C:\\x", {}, TipoDocumentoEmail::Carne, "C:\\x", "", "C-x.PDF", nullptr },
        { "Nota promissória: ..", {}, TipoDocumentoEmail::NotaPromissoria, "..", "", "_.PDF", nullptr },
    };
    // A fixed clock makes the report's name predictable: day 07, month 03, minute 25 and second 09
    // give Rel07032509. The hour is not part of it.
    const QDateTime agora(QDate(2026, 3, 7), QTime(14, 25, 9));
    // The folder has to exist before its canonical path is taken, since Qt returns an empty string
    // for a path that does not exist.
    Pasta_Enviados_Local();
    const QString enviados = QDir(pasta(u("Enviados"))).canonicalPath();
    // Two empty paths would compare equal and hide a wrong folder in the loop below.
    ASSERT_FALSE(enviados.isEmpty());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cabecalho);
        const DocumentoEmail d = Prepara_Documento_Email(c.documento, u(c.cabecalho));
        EXPECT_EQ(d.tipo, c.tipo);
        EXPECT_EQ(d.numero, u(c.numero));
        EXPECT_EQ(d.cliente, u(c.cliente));
        if (c.titulo) {
            EXPECT_EQ(d.tituloJanela, u(c.titulo));
        }
        // The order matters: the number is cleaned, or taken from the clock for a report, and then
        // used to build the path.
        const QString numero = Numero_Anexo_Email(d, agora);
        const QString arquivo = Arquivo_Anexo_Email(d, numero, u("PDF"));
        // Compares the resolved folder, not the text of the path, so a number holding ".." or a
        // separator cannot pass by merely starting with the right prefix. The attachment itself
        // need not exist.
        EXPECT_EQ(QDir(QFileInfo(arquivo).absolutePath()).canonicalPath(), enviados);
        if (c.tipo == TipoDocumentoEmail::Relatorio)
            EXPECT_EQ(QFileInfo(arquivo).fileName(), u("Rel07032509.PDF"));
        else
            EXPECT_EQ(QFileInfo(arquivo).fileName(), u(c.arquivo));
    }
    // An instalment without its sale is printed from the sale its duplicate belongs to.
    const DocumentoEmail carne = Prepara_Documento_Email({}, u("Carne: 12/1"));
    // The sale is filled in from the instalment, while chave stays 0 because the caller gave no
    // sale.
    EXPECT_EQ(carne.documento.CHAVE_TABELA, u("8101"));
    EXPECT_EQ(carne.chave, 0);

    // The order's and the quote's names as configured, in the subject.
    ConfigGrava(u("EMPRESA-NOME_FANTASIA"), u("LOJA ÁGUIA"), u("N"));
    const DocumentoEmail orcamento
        = Prepara_Documento_Email(documento("ORC", "ORC01-56", "8102"), u("Orçamento: ORC01-56"));
    // A quote shares the kind Pedido with an order; its wording is what sets it apart in the
    // message and the subject.
    EXPECT_EQ(orcamento.tipo, TipoDocumentoEmail::Pedido);
    EXPECT_EQ(orcamento.descricaoMensagem, u("do Orçamento"));
    EXPECT_EQ(Assunto_Documento_Email(orcamento, orcamento.numero), u("Orçamento Nr: ORC01-56 - LOJA ÁGUIA"));
    const DocumentoEmail np = Prepara_Documento_Email(pedido, u("NP Pedido: 12/1"));
    // The subject shows the number it is given. Here that is the attachment's number, so 12/1
    // appears as 12-1, whereas the quote above passes its raw number.
    EXPECT_EQ(Assunto_Documento_Email(np, Numero_Anexo_Email(np, agora)), u("NP Pedido Nr: 12-1 - LOJA ÁGUIA"));

    // The blank EMAIL1 is dropped and does not become an empty recipient. Client "0", the one a
    // report carries, has no recipients.
    EXPECT_EQ(Destinatarios_Cliente(u("8101")), QStringList { u("ana@cliente.test") });
    EXPECT_EQ(Destinatarios_Cliente(u("8102")), (QStringList { u("rui@a.test"), u("rui@b.test") }));
    EXPECT_TRUE(Destinatarios_Cliente(u("0")).isEmpty());
}

TEST_F(DocumentoEmailTeste, CorpoComAssinaturaDaEmpresa)
{
    // Employee 1 signs the message, with the mobile number on the same line as the name.
    executarSql({ "UPDATE FUNCIONA SET NOME = 'JOÃO VENDEDOR', CELULAR = '(61)99999-0000' WHERE CODIGO = 1" });
    // Each value differs, so a field printed in the wrong place shows up in the comparison. The
    // house number "0" counts as not filled and leaves the address as "SCS QUADRA 2 - LOJA 5".
    const std::pair<const char*, const char*> empresa[] = {
        { "EMPRESA-NOME", "LOJA MODELO LTDA" },
        { "EMPRESA-NOME_FANTASIA", "LOJA MODELO" },
        { "EMPRESA-TELEFONE1", "3333-1111" },
        { "EMPRESA-TELEFONE2", "3333-2222" },
        { "EMPRESA-FAX", "3333-3333" },
        { "EMPRESA-ENDERECO", "SCS QUADRA 2" },
        { "EMPRESA-NUMERO", "0" },
        { "EMPRESA-COMPLEMENTO", "LOJA 5" },
        { "EMPRESA-BAIRRO", "ASA SUL" },
        { "EMPRESA-CIDADE", "BRASÍLIA" },
        { "EMPRESA-UF", "DF" },
        { "EMPRESA-CEP", "70000-000" },
    };
    for (const auto& [chave, valor] : empresa)
        ASSERT_TRUE(ConfigGrava(u(chave), u(valor), u("N")));
    // Account 1's user is listed at the end of the signature, in capitals.
    ASSERT_TRUE(ConfigGrava(Chave_Conta(kChaveSmtpUsuario, u("1")), u("vendas@loja.test"), u("N")));

    const DocumentoEmail pedido = Prepara_Documento_Email(documento("PED", "PED01-55", "8101"), u("Pedido: PED01-55"));
    // The comparison is line by line, blank lines included, and later checks rely on these
    // positions: index 1 is the client, 6 the sentence about the attachment and 14 the address.
    const QStringList esperado = {
        u("A/C:"),
        u("ANA MARIA"),
        u("ANA MODAS"),
        u(""),
        u("Prezado cliente;"),
        u(""),
        u("Conforme combinado, segue em anexo, um espelho do seu Pedido de compra"),
        u(""),
        u("Atenciosamente;"),
        u("JOÃO VENDEDOR - FONE: (61)99999-0000"),
        u("LOJA MODELO LTDA"),
        u("LOJA MODELO"),
        u("FONES: 3333-1111 / 3333-2222"),
        u("FAX: 3333-3333"),
        u("SCS QUADRA 2 - LOJA 5"),
        u("ASA SUL"),
        u("BRASÍLIA - DF"),
        u("CEP: 70000-000"),
        u("Emails:"),
        u("VENDAS@LOJA.TEST"),
    };
    EXPECT_EQ(Corpo_Documento_Email(pedido), esperado);

    // The number shown when filled; account 1's name hidden by the setting's words (the default ones
    // first); a quote is named as such.
    ASSERT_TRUE(ConfigGrava(u("EMPRESA-NUMERO"), u("12"), u("N")));
    // This address is hidden by the default words, with no setting written yet. The "Emails:" line
    // stays even when nothing follows it.
    ASSERT_TRUE(ConfigGrava(Chave_Conta(kChaveSmtpUsuario, u("1")), u("envio@pellurix.test"), u("N")));
    QStringList linhas = Corpo_Documento_Email(pedido);
    EXPECT_EQ(linhas[14], u("SCS QUADRA 2, NR 12 - LOJA 5"));
    EXPECT_EQ(linhas.last(), u("Emails:"));
    // The setting replaces the default words and does not add to them, so the address hidden a
    // moment ago is shown again.
    ASSERT_TRUE(ConfigGrava(kChaveOcultaContaAssinatura, u("cortesia; loja"), u("N")));
    EXPECT_EQ(Corpo_Documento_Email(pedido).last(), u("ENVIO@PELLURIX.TEST"));
    ASSERT_TRUE(ConfigGrava(Chave_Conta(kChaveSmtpUsuario, u("1")), u("cortesia@x.test"), u("N")));
    EXPECT_EQ(Corpo_Documento_Email(pedido).last(), u("Emails:"));
    const DocumentoEmail orcamento
        = Prepara_Documento_Email(documento("ORC", "ORC01-56", "8102"), u("Orçamento: ORC01-56"));
    // Without a VEN_ORCA row the client's name is empty, but its line is kept; that is why the
    // sentence is still found at index 6.
    EXPECT_EQ(Corpo_Documento_Email(orcamento)[1], QString());
    EXPECT_EQ(
        Corpo_Documento_Email(orcamento)[6], u("Conforme combinado, segue em anexo, um espelho do seu Orçamento"));
}

TEST_F(DocumentoEmailTeste, DestinatariosEPerguntaDosAcentos)
{
    // Blanks ahead of the first address vanish and addresses are trimmed, but an empty entry
    // between two addresses leaves a doubled separator.
    EXPECT_EQ(Junta_Destinatarios({ u(""), u("  "), u("a@x.test"), u(""), u(" b@y.test ") }), u("a@x.test;;b@y.test"));
    // No reply is queued because neither domain should raise the question. False therefore has two
    // meanings: nothing to ask, or the user answered No.
    EXPECT_FALSE(Pergunta_Remover_Acentos(u("a@gmail.test;b@uol.test")));
    // The replies are used in order, Yes for the first call and No for the second. The domain is
    // compared without regard to case and anywhere in the recipient list.
    mensagens().responder({ RespSim, RespNao });
    EXPECT_TRUE(Pergunta_Remover_Acentos(u("a@x.test;B@Hotmail.com")));
    EXPECT_FALSE(Pergunta_Remover_Acentos(u("b@hotmail.com.br")));
    EXPECT_TRUE(mensagens().exibiu(u("REMOVER ACENTOS")));
    // Another domain by setting; an empty setting asks for none.
    ASSERT_TRUE(ConfigGrava(kChaveDominiosSemAcento, u("@webmail.test"), u("N")));
    // The setting replaces the default domains, so hotmail.com no longer raises the question.
    EXPECT_FALSE(Pergunta_Remover_Acentos(u("b@hotmail.com")));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Pergunta_Remover_Acentos(u("b@WEBMAIL.test")));
    ASSERT_TRUE(ConfigGrava(kChaveDominiosSemAcento, u(""), u("N")));
    EXPECT_TRUE(Dominios_Sem_Acento().isEmpty());
}

TEST_F(DocumentoEmailTeste, AssuntosDoEmailDeRelatorio)
{
    ASSERT_TRUE(ConfigGrava(u("EMPRESA-NOME"), u("LOJA MODELO LTDA"), u("N")));
    PedidoEmailRelatorio anexo;
    // Without a subject of its own, the message gets one built from the description and
    // EMPRESA-NOME, and the body repeats it.
    anexo.arquivo = u("/tmp/rel.pdf");
    anexo.descricao = u("Periodo : 01/03/2026 a 31/03/2026");
    const std::optional<MensagemRelatorio> padrao = Monta_Mensagem_Relatorio(anexo);
    // Stops the test here, since the lines below dereference the optional.
    ASSERT_TRUE(padrao);
    EXPECT_EQ(padrao->assunto, u("Segue Relatório - Periodo : 01/03/2026 a 31/03/2026 - LOJA MODELO LTDA"));
    EXPECT_EQ(padrao->corpo, padrao->assunto);
    anexo.assunto = u("Envio de Etiquetas - LOJA MODELO LTDA");
    anexo.corpo = u("Segue em anexo o arquivo para impressão de etiquetas.");
    // A given subject and body are used as they are, with no company name or description added.
    EXPECT_EQ(Monta_Mensagem_Relatorio(anexo)->assunto, anexo.assunto);
    EXPECT_EQ(Monta_Mensagem_Relatorio(anexo)->corpo, anexo.corpo);

    // The report screens word their own, with the period; the file is the screen's.
    const struct {
        TelaRelatorioEmail::Tipo tipo;
        const char* assunto;
    } telas[] = {
        { TelaRelatorioEmail::Tipo::NFeEmitidas,
            "Segue Relatório das NFs - LOJA MODELO LTDA - Período: 01/03/2026 a 31/03/2026" },
        { TelaRelatorioEmail::Tipo::NFCeEmitidas,
            "Segue Relatório das NFs - LOJA MODELO LTDA - Período: 01/03/2026 a 31/03/2026" },
        { TelaRelatorioEmail::Tipo::GiroVendas,
            "Segue Relatório - Giro de Vendas por Produto - LOJA MODELO LTDA - Período: 01/03/2026 a 31/03/2026" },
    };
    // The same report name and period go into each screen. The name appears just in the GiroVendas
    // subject; both invoice screens share one wording and ignore it.
    for (const auto& t : telas) {
        PedidoEmailRelatorio pedido;
        pedido.tela = TelaRelatorioEmail { t.tipo, u("/tmp/NFeEmitidas.PDF"), u("Giro de Vendas por Produto"),
            u("01/03/2026"), u("31/03/2026") };
        const std::optional<MensagemRelatorio> m = Monta_Mensagem_Relatorio(pedido);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->assunto, u(t.assunto));
        EXPECT_EQ(m->corpo, u(t.assunto));
        // The attachment's path comes from the screen's data, as pedido.arquivo is left empty.
        EXPECT_EQ(m->arquivo, u("/tmp/NFeEmitidas.PDF"));
    }
    // With neither a file nor a screen there is nothing to attach, so no message is built.
    EXPECT_FALSE(Monta_Mensagem_Relatorio({}));
}

TEST_F(DocumentoEmailTeste, ExcluirRemetenteSoComTecnico)
{
    gravarConta(3, u("smtp.tres.test"), 587, u("1"), u("tres@x.test"), u("senha"));
    QStringList pedidos;
    bool autoriza = false;
    // The callback holds references to the two locals: changing autoriza later changes its answer,
    // and pedidos records what was asked.
    Define_Autorizacao_Tecnica([&](const QString& operacao) {
        pedidos << operacao;
        return autoriza;
    });
    EXPECT_FALSE(Exclui_Remetente(u("3 - tres@x.test")));
    // A refusal must leave the account as it was, not merely return false.
    EXPECT_EQ(Le_Conta_Envio(u("3")).conexao.host, u("smtp.tres.test"));
    autoriza = true;
    EXPECT_TRUE(Exclui_Remetente(u("3 - tres@x.test")));
    for (const QString& chave : Chaves_Conta_Email())
        EXPECT_TRUE(Conteudo_Armazenado(Chave_Conta(chave, u("3"))).isEmpty()) << qPrintable(chave);
    // Both attempts asked, the refused one and the granted one, and the request names the sender
    // as shown in the list.
    EXPECT_EQ(pedidos, QStringList(2, u("EXCLUIR DADOS DO REMETENTE DE EMAILS 3 - tres@x.test")));
    EXPECT_FALSE(Exclui_Remetente(QString()));
    // The callback must be removed before its locals go out of scope, or a later request would use
    // dangling references. The checks above are EXPECT and not ASSERT, so this line is reached
    // even when one of them fails.
    Define_Autorizacao_Tecnica({});
    // The account number is read from the start of the list text; account 5 need not be stored for
    // that.
    EXPECT_EQ(Conta_Do_Remetente(u("5 - cinco@x.test")), u("5"));
}
