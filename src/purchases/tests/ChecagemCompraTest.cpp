/*
 * Runs Prosseguir_Compra on a valid purchase altered in one respect at a time and checks the
 * action it returns, the field to focus, the messages shown and what it leaves in the document.
 * The call changes the document it is given: it can replace totals, drop lines without a code and
 * prepare payment rows, so the tests take a new compraValida where they need a clean start.
 * Answers to the messages are queued before the call. The price requirement is read from the
 * stored setting EXIGIR_PCO_COMPRA, so the tests with zero prices write it first.
 */
#include "purchases/ChecagemCompra.h"

#include "purchases/tests/ComprasTeste.h"
#include "shared/config/Configuracao.h"

#include <functional>

namespace pellurix::compras {
namespace {

class ChecagemCompra : public ComprasBanco { };

// Each check of the header and the lines as a table: the change that breaks a valid purchase, the message it
// stops with, the field the focus goes to; with the answers queued for the messages it shows.
TEST_F(ChecagemCompra, CadaChecagemParaNaSuaMensagem)
{
    struct Caso {
        const char* nome;
        // Applied to a fresh valid purchase, so the change made here is the only reason for the
        // purchase to stop.
        std::function<void(DocumentoCompra&)> muda;
        const char* fragmento;
        CampoChecagem foco;
        // Defaults to false, so only the cases about a required price or cost have to give it.
        bool exigePreco = false;
    };
    const Caso casos[] = {
        { "sem fornecedor", [](DocumentoCompra& d) { d.cabecalho.codigoFornecedor = QStringLiteral(" "); },
            "O campo fornecedor não poder ser vazio.", CampoChecagem::Fornecedor },
        { "fornecedor inexistente", [](DocumentoCompra& d) { d.cabecalho.codigoFornecedor = QStringLiteral("99"); },
            "informe um fornecedor cadastrado", CampoChecagem::Fornecedor },
        { "NF sem numero", [](DocumentoCompra& d) { d.cabecalho.numeroDoc.clear(); }, "ERRO NR. DOCUMENTO",
            CampoChecagem::NumeroDoc },
        { "chave de 43", [](DocumentoCompra& d) { d.cabecalho.chaveNFe = QString(43, QLatin1Char('1')); },
            "A Chave NF-e tem que possuir 44 dígitos (só números).", CampoChecagem::Nenhum },
        { "chave com letras",
            [](DocumentoCompra& d) {
                // Still 44 characters long, with a letter O as the third from the end: the length
                // alone does not make a key valid.
                d.cabecalho.chaveNFe = QStringLiteral("53240311222333000181550010000012341000000O10");
            },
            "A Chave NF-e tem que possuir 44 dígitos (só números).", CampoChecagem::Nenhum },
        { "chave de 45",
            [](DocumentoCompra& d) {
                // The valid key with one more digit: 45 digits are refused, not cut to 44.
                d.cabecalho.chaveNFe = QStringLiteral("532403112223330001815500100000123410000000100");
            },
            "A Chave NF-e tem que possuir 44 dígitos (só números).", CampoChecagem::Nenhum },
        { "dígito verificador errado",
            [](DocumentoCompra& d) {
                // The first 43 digits give a weighted sum of 342, remainder 1 modulo 11, which
                // makes the check digit 0; the key ends in 1 instead.
                d.cabecalho.chaveNFe = QStringLiteral("53240311222333000181550010000012341000000011");
            },
            "A Chave NF-e informada tem o dígito verificador errado", CampoChecagem::Nenhum },
        { "chave de um CT-e",
            [](DocumentoCompra& d) {
                // Digits 21 and 22 say model 57. The last digit is right for this key (sum 356,
                // remainder 4, 11 - 4 = 7), so the check digit test passes and the model is what
                // stops it.
                d.cabecalho.chaveNFe = QStringLiteral("53240311222333000181570010000012341000000017");
            },
            "A Chave NF-e informada é de um documento modelo 57, não de uma NF-e (modelo 55).", CampoChecagem::Nenhum },
        { "qtde zero", [](DocumentoCompra& d) { d.itens[0].qtde = Decimal(); }, "ERRO QTDE ÍTEM",
            CampoChecagem::ItemQtde },
        { "CFOP de saida", [](DocumentoCompra& d) { d.itens[0].cfop = QStringLiteral("5,102"); },
            "PRODUTO : CAF-CAFE 500G", CampoChecagem::ItemCodigo },
        { "produto inexistente", [](DocumentoCompra& d) { d.itens[0].codigo = QStringLiteral("NADA"); },
            "Código de produto não cadastrado - NADA", CampoChecagem::ItemCodigo },
        { "sub-produto inexistente",
            [](DocumentoCompra& d) {
                // The same unknown code NADA as in the case before, but type S has it looked up as
                // a sub-product, with a different message.
                d.itens[0].tipoItem = QStringLiteral("S");
                d.itens[0].codigo = QStringLiteral("NADA");
            },
            "ERRO CÓD. SUB-PRODUTO", CampoChecagem::ItemCodigo },
        { "CST invalido", [](DocumentoCompra& d) { d.itens[0].situacaoTrib = QStringLiteral("099"); },
            "ERRO CST do ITEM", CampoChecagem::ItemSituacaoTrib },
        { "CFOP sem virgula", [](DocumentoCompra& d) { d.itens[0].cfop = QStringLiteral("1102"); },
            "você esqueceu de digitar a VÍRGULA", CampoChecagem::ItemCfop },
        { "NCM sem cadastro", [](DocumentoCompra& d) { d.itens[0].ncm = QStringLiteral("11111111"); },
            "vá no menu \"1-Cadastros\", opção \"Cadastro de NCM\"", CampoChecagem::ItemNcm },
        { "preco zero exigido", [](DocumentoCompra& d) { d.itens[0].valorUnitario = Decimal(); },
            "ERRO PREÇO DE COMPRA ÍTEM", CampoChecagem::ItemUnitario, true },
        { "custo zero exigido", [](DocumentoCompra& d) { d.itens[0].custoUnitario = Decimal(); }, "ERRO CUSTO UNITÁRIO",
            CampoChecagem::ItemCustoUnitario, true },
        { "venda zero exigida", [](DocumentoCompra& d) { d.itens[0].precoVenda[0] = Decimal(); }, "ERRO PREÇO DE VENDA",
            CampoChecagem::ItemPrecoVenda, true },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Written for each case, because the setting is stored and would otherwise carry over from
        // one case to the next.
        ConfigGrava(QStringLiteral("EXIGIR_PCO_COMPRA"), c.exigePreco ? QStringLiteral("S") : QStringLiteral("N"),
            QStringLiteral("N"));
        DocumentoCompra d = compraValida();
        c.muda(d);
        // Clears the previous case's messages, so the fragment below can be found only in what
        // this case showed.
        mensagens().limpar();
        mensagens().responder(RespOK);
        const ResultadoProsseguir r = Prosseguir_Compra(d, EstadoTela::Insercao);
        EXPECT_EQ(r.acao, AcaoProsseguir::Parar);
        EXPECT_EQ(r.foco, c.foco);
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.fragmento)))
            << mensagens().registros().value(0).texto.toStdString();
        // The OK must have been used up: a check that stopped without showing its message would
        // leave it in the queue.
        EXPECT_EQ(mensagens().respostasPendentes(), 0);
    }
}

// What the checks let through: blanks in the key, a price of 0 unless the setting asks for it, an imported
// NCM, an order without number and with 0 quantity checks only, the sum of a purchase order's lines.
TEST_F(ChecagemCompra, OQueAsChecagensDeixamPassar)
{
    const struct {
        const char* nome;
        std::function<void(DocumentoCompra&)> muda;
    } casos[] = {
        { "chave em branco", [](DocumentoCompra& d) { d.cabecalho.chaveNFe = QStringLiteral("    "); } },
        { "chave com os espaços da máscara",
            [](DocumentoCompra& d) {
                // Eleven groups of four: without the blanks, these are the 44 digits of a valid
                // key whose check digit is 0.
                d.cabecalho.chaveNFe = QStringLiteral("5324 0311 2223 3300 0181 5500 1000 0012 3410 0000 0010");
            } },
        { "pedido sem numero",
            [](DocumentoCompra& d) {
                // The same empty number stops an NF in the table above; a PED document goes on
                // without it.
                d.cabecalho.tipoDoc = QStringLiteral("PED");
                d.cabecalho.numeroDoc.clear();
                d.cabecalho.chaveNFe.clear();
            } },
        { "preco zero sem exigencia",
            [](DocumentoCompra& d) {
                d.itens[0].valorUnitario = Decimal();
                d.itens[0].custoUnitario = Decimal();
            } },
        { "NCM importado",
            [](DocumentoCompra& d) {
                // This NCM is not registered and stops a typed purchase in the table above; the
                // import flag alone lets it through.
                d.itens[0].ncm = QStringLiteral("11111111");
                d.importadoXML = true;
            } },
        { "ordem de compra",
            [](DocumentoCompra& d) {
                // A purchase order passes with an outgoing CFOP and no NCM. Its totals of 7
                // disagree with the lines on purpose: instead of asking, the call replaces them
                // with the lines' sum.
                d.cabecalho.tipoRegistro = kTipoOrdemCompra;
                d.itens[0].cfop = QStringLiteral("5,102");
                d.itens[0].ncm.clear();
                d.cabecalho.totais.produtos = Decimal(7);
                d.cabecalho.totais.totalNF = Decimal(7);
            } },
    };
    ConfigGrava(QStringLiteral("EXIGIR_PCO_COMPRA"), QStringLiteral("N"), QStringLiteral("N"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        DocumentoCompra d = compraValida();
        c.muda(d);
        mensagens().limpar();
        // No answer is queued, as none of these cases may show a message.
        const ResultadoProsseguir r = Prosseguir_Compra(d, EstadoTela::Insercao);
        EXPECT_EQ(r.acao, AcaoProsseguir::MostrarFechamento);
        EXPECT_TRUE(mensagens().registros().isEmpty()) << mensagens().registros().value(0).texto.toStdString();
        // For the purchase order this is the proof of the recalculation: 7 went in and 1000 comes
        // out.
        EXPECT_EQ(d.cabecalho.totais.produtos, Decimal(1000));
        EXPECT_EQ(d.cabecalho.totais.totalNF, Decimal(1000));
    }
}

// An NF without an access key (a paper NF): the SPED warning is shown once and the purchase goes on (it stopped
// every time, for ever).
TEST_F(ChecagemCompra, NFSemChaveAvisaEProssegue)
{
    // With the price requirement off, the warning about the key is the only message to expect.
    ConfigGrava(QStringLiteral("EXIGIR_PCO_COMPRA"), QStringLiteral("N"), QStringLiteral("N"));
    DocumentoCompra d = compraValida();
    d.cabecalho.chaveNFe.clear();
    mensagens().responder(RespOK);
    const ResultadoProsseguir r = Prosseguir_Compra(d, EstadoTela::Insercao);
    EXPECT_EQ(r.acao, AcaoProsseguir::MostrarFechamento);
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().first().titulo, QStringLiteral("CHAVE NF-E"));
    EXPECT_TRUE(mensagens().registros().first().texto.contains(QStringLiteral("tornou-se obrigatório")));
}

// Totals compared with two places: 1.000,004 against lines of 1.000,00 is silent, 1.000,01 asks; a refusal
// stops on the lines, a consent goes on.
TEST_F(ChecagemCompra, TotaisComparadosComDuasCasas)
{
    DocumentoCompra d = compraValida();
    // Both totals get the same amount, so the header differs from the lines but agrees with
    // itself.
    d.cabecalho.totais.produtos = Decimal::fromString(u"1000.004");
    d.cabecalho.totais.totalNF = Decimal::fromString(u"1000.004");
    EXPECT_EQ(Prosseguir_Compra(d, EstadoTela::Insercao).acao, AcaoProsseguir::MostrarFechamento);
    EXPECT_TRUE(mensagens().registros().isEmpty());

    // Starts again from a valid purchase, since the call above succeeded and may have prepared its
    // payment rows.
    d = compraValida();
    d.cabecalho.totais.produtos = Decimal::fromString(u"1000.01");
    d.cabecalho.totais.totalNF = Decimal::fromString(u"1000.01");
    mensagens().responder(RespNao);
    EXPECT_EQ(Prosseguir_Compra(d, EstadoTela::Insercao).acao, AcaoProsseguir::Parar);
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("CONFIRMAR COMPRA"));
    // The question shows both amounts with two places and thousands points, the header's 1.000,01
    // beside the lines' 1.000,00.
    EXPECT_TRUE(mensagens().registros()[0].texto.contains(QStringLiteral("Campo Total Prod(+)          : 1.000,01")));
    EXPECT_TRUE(mensagens().registros()[0].texto.contains(QStringLiteral("Vr total dos itens digitados : 1.000,00")));

    // Consent to the products, then the document total (1.000,01 against the sum 1.000,01) agrees.
    mensagens().limpar();
    // The same document is tried again: the refusal left its totals at 1000.01, so the question
    // comes back.
    mensagens().responder(RespSim);
    EXPECT_EQ(Prosseguir_Compra(d, EstadoTela::Insercao).acao, AcaoProsseguir::MostrarFechamento);
    // One message only: consenting to the products' difference must not lead to a second question
    // about the document total.
    EXPECT_EQ(mensagens().registros().size(), 1);
}

// The closing tab by payment kind: payables open on one row with its defaults, cash goes to the save, a shown
// document skips the checks, no lines stop at once.
TEST_F(ChecagemCompra, FechamentoPeloTipoDePagamento)
{
    DocumentoCompra d = compraValida();
    // A leftover cheque row from another payment kind; opening the payables has to clear it.
    d.cheques.append(ChequeCompra {});
    ResultadoProsseguir r = Prosseguir_Compra(d, EstadoTela::Insercao);
    ASSERT_EQ(r.acao, AcaoProsseguir::MostrarFechamento);
    ASSERT_EQ(d.duplicatas.size(), 1);
    EXPECT_TRUE(d.cheques.isEmpty());
    EXPECT_EQ(d.duplicatas[0].centroCusto, QStringLiteral("2"));
    // The number of the prepared row ends in /01, marking it as the first instalment.
    EXPECT_EQ(d.duplicatas[0].numeroDoc, QStringLiteral("1234/01"));
    EXPECT_EQ(d.duplicatas[0].historico, QStringLiteral("ATACADO BOM PRECO"));

    d = compraValida();
    // Kind D has no rows to fill in, so the closing tab is skipped and the caller is told to save.
    d.cabecalho.tipoPgto = QStringLiteral("D");
    EXPECT_EQ(Prosseguir_Compra(d, EstadoTela::Insercao).acao, AcaoProsseguir::Gravar);
    // Changing the kind on the same document is enough: C opens the tab with one cheque row
    // prepared.
    d.cabecalho.tipoPgto = QStringLiteral("C");
    EXPECT_EQ(Prosseguir_Compra(d, EstadoTela::Insercao).acao, AcaoProsseguir::MostrarFechamento);
    EXPECT_EQ(d.cheques.size(), 1);

    d = compraValida();
    // An empty supplier would stop an insertion; in Browser state the purchase is only being
    // shown, so it passes.
    d.cabecalho.codigoFornecedor.clear();
    EXPECT_EQ(Prosseguir_Compra(d, EstadoTela::Browser).acao, AcaoProsseguir::MostrarFechamento);

    // The supplier is still empty here, yet the message expected is the one about items: the test
    // for lines comes before the header checks.
    d.itens[0].codigo = QStringLiteral("  ");
    mensagens().responder(RespOK);
    EXPECT_EQ(Prosseguir_Compra(d, EstadoTela::Insercao).acao, AcaoProsseguir::Parar);
    // The line with a blank code was removed from the document itself, not just ignored.
    EXPECT_TRUE(d.itens.isEmpty());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Você deve inserir itens para depois prosseguir.")));
}

} // namespace
} // namespace pellurix::compras
