/*
 * Checks how EntradaItens turns typed codes, quantities and prices into order lines. The text
 * being typed lives in doc.linha, the finished lines in doc.TabItens, and doc.operacaoItem tells
 * whether a line is being added, altered or neither. Tests either enter a whole item with
 * digitaItem or take the steps one by one, where the returned FocoItem names the field to go to
 * next. Message boxes are answered in advance through mensagens() and examined afterwards, while
 * choices made in panels come from ui.
 */
#include "PedidoTeste.h"
#include "platform/Relogio.h"
#include "sales/orders/ConsultaRapida.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"

namespace pellurix {

namespace {

// One row of the resolution table: settings, client and typed text, then the expected outcome.
// With linhas at 0 no line may be written, and the expected code, quantity and price are not
// compared.
struct CasoResolucao {
    const char* nome;
    QList<QPair<const char*, const char*>> configuracao;
    int cliente;
    const char* digitado;
    const char* precoDigitado; // in the unit-price field before the code is resolved ("" none)
    // expected
    int linhas;
    const char* codigo;
    const char* quantidade;
    const char* valorUnitario;
    const char* mensagem; // title of the one box shown ("" none)
};

} // namespace

// What the code field resolves to, and the line it writes.
TEST_F(PedidoTeste, ResolucaoDoCodigoDoItem)
{
    // Label positions count from 1. In 2123400012505, five digits from position 8 are 01250, read
    // as 1.250 of BAL1. In 2123400012343 they are 01234, a value of 12.34, which at 24.68 per unit
    // gives a quantity of 0.5. Client 7 has a group discount of 10%, so 50 becomes 45, but only
    // while the setting is S.
    const QList<CasoResolucao> casos = {
        { "código digitado", {}, 1, "P100", "", 1, "P100", "1", "50", "" },
        { "código em minúsculas", {}, 1, "p100", "", 1, "P100", "1", "50", "" },
        { "código de barras grava na hora", {}, 1, "7891000100103", "", 1, "P100", "1", "50", "" },
        { "código de fabricante", {}, 1, "XYZ-9", "", 1, "FAB1", "1", "7.5", "" },
        { "etiqueta PELO_PESO 01250", { { "Produtos-Pos_CaracPesBarra", "8" }, { "Produtos-QTDE_CaracPesBarra", "5" } },
            1, "2123400012505", "", 1, "BAL1", "1.25", "24.68", "" },
        { "etiqueta PELO_VALOR 12,34 a 24,68",
            { { "Produtos-Pos_CaracValBarra", "8" }, { "Produtos-QTDE_CaracValBarra", "5" } }, 1, "2123400012343", "",
            1, "BAL1", "0.5", "24.68", "" },
        { "13 dígitos com 2 que não é etiqueta",
            { { "Produtos-Pos_CaracPesBarra", "8" }, { "Produtos-QTDE_CaracPesBarra", "5" } }, 1, "2999900012505", "",
            0, "", "", "0", "" },
        { "produto desativado", {}, 1, "DESAT", "", 0, "", "", "0", "PRODUTO DESATIVADO" },
        { "desativado pelo código de barras", {}, 1, "7890000000017", "", 0, "", "", "0", "PRODUTO DESATIVADO" },
        { "desconto de grupo 10% de 50,00", { { "Pedido-DescontoClientePorGrupo", "S" } }, 7, "P100", "", 1, "P100",
            "1", "45", "" },
        { "desconto de grupo pelo código de barras", { { "Pedido-DescontoClientePorGrupo", "S" } }, 7, "7891000100103",
            "", 1, "P100", "1", "45", "" },
        { "desconto de grupo desligado", { { "Pedido-DescontoClientePorGrupo", "N" } }, 7, "P100", "", 1, "P100", "1",
            "50", "" },
    };
    for (const CasoResolucao& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case starts from the layout without weight or value, then sets its own keys.
        for (const char* chave : { "Produtos-Pos_CaracPesBarra", "Produtos-QTDE_CaracPesBarra",
                 "Produtos-Pos_CaracValBarra", "Produtos-QTDE_CaracValBarra", "Pedido-DescontoClientePorGrupo" })
            config(chave, "0");
        for (const auto& [chave, valor] : caso.configuracao)
            config(chave, valor);
        // A fresh document per case, because the checks count the lines in TabItens and expect the
        // first to be 001.
        novoDocumento();
        doc.iCodigoClienteTela = caso.cliente;
        mensagens().limpar();
        if (*caso.mensagem)
            mensagens().responder(RespOK);
        // A text that names nothing opens the look-up, which the test leaves unanswered.
        digitaItem(QString::fromUtf8(caso.digitado));
        // Asserted rather than expected, since first() below needs a line to exist.
        ASSERT_EQ(doc.TabItens.size(), caso.linhas);
        if (caso.linhas) {
            const ItemPedido& item = doc.TabItens.first();
            EXPECT_EQ(item.CODIGO, QString::fromLatin1(caso.codigo));
            EXPECT_EQ(item.quantidade, dec(caso.quantidade));
            EXPECT_EQ(item.valorUnitario, dec(caso.valorUnitario));
            // The total is rounded to two places, half to even. For the value label, 0.5 times
            // 24.68 gives back the 12.34 printed on it.
            EXPECT_EQ(
                item.VR_TOTAL, (item.quantidade * item.valorUnitario).arredondado(2, Arredondamento::MeioParaPar));
            EXPECT_EQ(item.ORDEM_ITEM, QStringLiteral("001"));
            // Writing the line ends the entry: the mode returns to Navegando and the typed line is
            // emptied, ready for the next code.
            EXPECT_EQ(doc.operacaoItem, OperacaoItem::Navegando);
            EXPECT_TRUE(doc.linha.codigo.isEmpty());
        } else {
            EXPECT_TRUE(doc.linha.codigo.isEmpty());
        }
        if (*caso.mensagem) {
            ASSERT_EQ(mensagens().registros().size(), 1);
            EXPECT_EQ(mensagens().registros().first().titulo, QString::fromUtf8(caso.mensagem));
        } else {
            // The streamed part is evaluated only when the expectation fails, and then the list
            // has a first element.
            EXPECT_TRUE(mensagens().registros().isEmpty()) << mensagens().registros().first().texto.toStdString();
        }
    }
}

TEST_F(PedidoTeste, TipoDeCodigoLevaAoCampoCerto)
{
    entrada->digitaCodigo(QStringLiteral("P100"));
    // Unlike a bar code, a typed product code does not write the line. It loads the price, sets
    // the mode to Incluindo and waits for the quantity.
    EXPECT_EQ(entrada->Resolve_Codigo(), FocoItem::Quantidade);
    EXPECT_EQ(doc.linha.valorUnitario, dec("50"));
    EXPECT_EQ(doc.operacaoItem, OperacaoItem::Incluindo);
    // A price typed by hand survives a second Enter on the same code.
    doc.linha.valorUnitario = dec("48.90");
    EXPECT_EQ(entrada->Resolve_Codigo(), FocoItem::Quantidade);
    EXPECT_EQ(doc.linha.valorUnitario, dec("48.90"));
    // ... unless the price is always re-read.
    config("PEDIDO-SEMPRE_ATUALIZAR_PRECO_PRODUTO", "S");
    // The setting changed in the middle of a document, so entrada has to read its configuration
    // again before the next Resolve_Codigo.
    entrada->recarregarConfig();
    entrada->Resolve_Codigo();
    EXPECT_EQ(doc.linha.valorUnitario, dec("50"));
}

TEST_F(PedidoTeste, TabelaDePrecoEscolhidaValeParaOsItensSeguintes)
{
    config("PEDIDO-PERMITE_OUTRAS_TABELAS_DE_PRECOS", "S");
    entrada->recarregarConfig();
    // One answer for two items: the second can get price group 2 only from the choice kept in doc.
    ui.tabelas.enqueue(2);
    ASSERT_TRUE(digitaItem(QStringLiteral("TAB2")));
    EXPECT_EQ(doc.TabItens[0].valorUnitario, dec("8.25"));
    EXPECT_EQ(doc.TabItens[0].GR_PRECO_PRODUTO, 2);
    // The chosen group is kept: no panel for the next item.
    ASSERT_TRUE(digitaItem(QStringLiteral("TAB2")));
    EXPECT_EQ(doc.TabItens[1].valorUnitario, dec("8.25"));
    // Cancelling the panel begins a new line and writes nothing.
    doc.sGrupoPrecoEscolhido.clear();
    // An empty optional stands for a cancelled panel. The kept group had to be cleared first, or
    // the panel would not be asked.
    ui.tabelas.enqueue(std::nullopt);
    EXPECT_FALSE(digitaItem(QStringLiteral("TAB2")));
    EXPECT_EQ(doc.operacaoItem, OperacaoItem::Navegando);
    EXPECT_TRUE(doc.linha.codigo.isEmpty());
}

namespace {
// One row of the validation table. The quantity is text as typed, with a decimal comma, while the
// price goes through Decimal::fromString. The number of titles also sets how many OK answers are
// queued.
struct CasoValidacao {
    const char* nome;
    bool nfce;
    const char* crt;
    const char* codigo;
    const char* quantidade;
    const char* preco;
    const char* cst;
    const char* csosn;
    const char* cfop;
    QStringList titulos; // boxes shown, in order
    bool grava;
};
} // namespace

// Insere_Item checks the line in a fixed order and stops at the first failure with its message.
TEST_F(PedidoTeste, ValidacaoDaLinhaNaOrdemEComAsMensagens)
{
    const QString incluir = QStringLiteral(u"INCLUIR ÍTEM");
    // The largest accepted total is 9,999,999.99, which is 199999.9998 times 50. Rows with several
    // faults pin down the order: an unreadable quantity with a zero price shows one box, not two.
    // The ICMS rate box is a warning that lets the checks go on, so it can precede a CSOSN refusal
    // or a successful save. Without NFC-e, even a CRT of 9 and a CST of 999 are ignored.
    const QList<CasoValidacao> casos = {
        { "código desconhecido", false, "3", "NADA", "1", "5", "", "", "", { QStringLiteral("INSERINDO ITEM") },
            false },
        { "quantidade ilegível antes do preço zero", false, "3", "P100", "abc", "0", "", "", "", { incluir }, false },
        { "quantidade zero", false, "3", "P100", "0", "5", "", "", "", { incluir }, false },
        { "quantidade negativa", false, "3", "P100", "-1", "5", "", "", "", { QStringLiteral("Erro quantidade") },
            false },
        { "preço zero", false, "3", "P100", "2", "0", "", "", "", { incluir }, false },
        // The item's and the document's totals fit their columns (7 whole digits).
        { "total acima do limite", false, "3", "P100", "999999999", "50", "", "", "", { incluir }, false },
        { "total no limite", false, "3", "P100", "199999,9998", "50", "", "", "", {}, true },
        { "sem NFC-e os impostos não contam", false, "9", "P100", "2", "5", "999", "", "6,102", {}, true },
        { "CRT inválido", true, "9", "P100", "2", "5", "000", "", "5,102", { QStringLiteral(u"CRT INVÁLIDO") }, false },
        { "CST com origem 3", true, "3", "P100", "2", "5", "300", "", "5,102", { QStringLiteral(u"VALIDAÇÃO CST") },
            false },
        { "CST de situação 99", true, "3", "P100", "2", "5", "099", "", "5,102", { QStringLiteral(u"VALIDAÇÃO CST") },
            false },
        { "CSOSN fora da lista, depois de zerar a alíquota", true, "1", "P100", "2", "5", "", "999", "5,102",
            { QStringLiteral(u"ERRO ALÍQUOTA DE ICMS"), QStringLiteral(u"VALIDAÇÃO CSOSN") }, false },
        { "CFOP de fora do estado", true, "3", "P100", "2", "5", "000", "", "6,102",
            { QStringLiteral(u"VALIDAÇÃO CFOP") }, false },
        { "CFOP não cadastrado", true, "3", "P100", "2", "5", "000", "", "5,999", { QStringLiteral(u"VALIDAÇÃO CFOP") },
            false },
        { "Simples com alíquota: zera e grava", true, "1", "P100", "2", "5", "", "102", "5,102",
            { QStringLiteral(u"ERRO ALÍQUOTA DE ICMS") }, true },
        { "linha certa", true, "3", "P100", "2,5", "5", "000", "", "5,102", {}, true },
    };
    for (const CasoValidacao& caso : casos) {
        SCOPED_TRACE(caso.nome);
        config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_HABILITADA", caso.nfce ? "S" : "N");
        config("Nota_Fiscal_Eletronica_CRT", caso.crt);
        novoDocumento();
        mensagens().limpar();
        for (int i = 0; i < caso.titulos.size(); ++i)
            mensagens().responder(RespOK);
        // The line is filled by hand, skipping Resolve_Codigo, so that Insere_Item sees the tax
        // codes of the case and not those registered for the product. The mode that Resolve_Codigo
        // would have set must therefore be set here.
        doc.operacaoItem = OperacaoItem::Incluindo;
        doc.linha.codigo = QString::fromLatin1(caso.codigo);
        doc.linha.quantidade = QString::fromLatin1(caso.quantidade);
        doc.linha.valorUnitario = Decimal::fromString(QString::fromLatin1(caso.preco));
        doc.linha.marcadorPreco = QStringLiteral("1#0");
        doc.linha.tributos.SITUACAO_TRIB = QString::fromLatin1(caso.cst);
        doc.linha.tributos.CSOSN = QString::fromLatin1(caso.csosn);
        doc.linha.tributos.CFOP_ITENS = QString::fromLatin1(caso.cfop);
        // Every case starts with a rate of 18. Under CRT 1 this is what triggers the warning and
        // is reset to zero; under CRT 3 it is kept.
        doc.linha.tributos.ALIQUOTA_ICMS = dec("18");
        EXPECT_EQ(entrada->Insere_Item(), caso.grava);
        EXPECT_EQ(doc.TabItens.size(), caso.grava ? 1 : 0);
        QStringList titulos;
        for (const auto& r : mensagens().registros())
            titulos << r.titulo;
        EXPECT_EQ(titulos, caso.titulos);
        if (caso.grava && caso.nfce) {
            EXPECT_EQ(doc.TabItens[0].tributos.ALIQUOTA_ICMS,
                QString::fromLatin1(caso.crt) == QLatin1String("1") ? dec("0") : dec("18"));
            // The typed comma becomes a point before dec reads it: 2,5 is compared as 2.5.
            EXPECT_EQ(
                doc.TabItens[0].quantidade, dec(QString::fromLatin1(caso.quantidade).replace(',', '.').toLatin1()));
        }
        if (caso.grava && !caso.nfce) {
            // Comparing with a default TributosItem proves that all the typed tax data was
            // dropped, including the rate of 18.
            EXPECT_EQ(doc.TabItens[0].tributos, TributosItem {});
        }
    }
}

TEST_F(PedidoTeste, PrimeiroItemDataODocumento)
{
    // The document already exists when the clock is fixed, so a date of 13 December can only come
    // from entering the item.
    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    ASSERT_TRUE(digitaItem(QStringLiteral("P100")));
    EXPECT_EQ(doc.dataPedido, QDate(2026, 12, 13));
    EXPECT_EQ(doc.textoBarraStatus, QStringLiteral(" 13 de dezembro de 2026"));
    EXPECT_EQ(doc.paineis.descricao, QStringLiteral("1 P100 PRODUTO CEM"));
    EXPECT_EQ(doc.paineis.total, QStringLiteral("50,00"));
    EXPECT_EQ(ui.estoqueValidado, 1);
}

TEST_F(PedidoTeste, TributosCarregadosPorRegime)
{
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_HABILITADA", "S");
    config("Nota_Fiscal_Eletronica_CRT", "3");
    entrada->recarregarConfig();
    ASSERT_TRUE(digitaItem(QStringLiteral("P100")));
    // A copy, because the line it comes from goes away with novoDocumento below.
    TributosItem t = doc.TabItens[0].tributos;
    EXPECT_EQ(t.SITUACAO_TRIB, QStringLiteral("000"));
    EXPECT_TRUE(t.CSOSN.isEmpty());
    EXPECT_EQ(t.CFOP_ITENS, QStringLiteral("5,102"));
    EXPECT_EQ(t.ALIQUOTA_ICMS, dec("18"));
    EXPECT_EQ(t.CST_PIS_COFINS, QStringLiteral("01"));
    EXPECT_EQ(t.NCM, QStringLiteral("96081000"));
    EXPECT_EQ(t.CODIGO_BARRA, QStringLiteral("7891000100103"));

    config("Nota_Fiscal_Eletronica_CRT", "1");
    novoDocumento();
    // The same product as before, so the differences come from the CRT: CSOSN 102 replaces CST
    // 000, the ICMS rate falls to zero and the PIS/COFINS code changes from 01 to 49.
    ASSERT_TRUE(digitaItem(QStringLiteral("P100")));
    t = doc.TabItens[0].tributos;
    EXPECT_TRUE(t.SITUACAO_TRIB.isEmpty());
    EXPECT_EQ(t.CSOSN, QStringLiteral("102"));
    EXPECT_TRUE(t.ALIQUOTA_ICMS.isZero());
    EXPECT_EQ(t.CST_PIS_COFINS, QStringLiteral("49"));
}

TEST_F(PedidoTeste, ExcluirO002DeQuatroRenumera)
{
    for (const char* codigo : { "P100", "FAB1", "TAB2", "BAL1" })
        ASSERT_TRUE(digitaItem(QString::fromLatin1(codigo)));
    doc.itemSelecionado = 1;

    // Answering No must leave both the lines and slCodigosNoPedido as they were. The two lists go
    // together, so code that removes an item has to update both.
    mensagens().responder(RespNao);
    EXPECT_FALSE(entrada->funcaoExcluirItem());
    EXPECT_EQ(doc.TabItens.size(), 4);
    EXPECT_EQ(entrada->listas().slCodigosNoPedido.size(), 4);

    mensagens().responder(RespSim);
    EXPECT_TRUE(entrada->funcaoExcluirItem());
    ASSERT_EQ(doc.TabItens.size(), 3);
    QStringList ordens;
    QStringList codigos;
    for (const ItemPedido& item : doc.TabItens) {
        ordens << item.ORDEM_ITEM;
        codigos << item.CODIGO;
    }
    // The order texts are rewritten without a gap, while the remaining products keep their
    // sequence.
    EXPECT_EQ(ordens, (QStringList { "001", "002", "003" }));
    EXPECT_EQ(codigos, (QStringList { "P100", "TAB2", "BAL1" }));
    ASSERT_NE(doc.itemAtual(), nullptr);
    EXPECT_EQ(doc.itemAtual()->CODIGO, QStringLiteral("TAB2")); // the former 003, now 002
    // Codes are stored between bars, so the search has to include them to match an entry.
    EXPECT_FALSE(entrada->listas().slCodigosNoPedido.contains(QStringLiteral("|FAB1|")));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral(u"CANCELAR ÍTEM"));
    EXPECT_EQ(doc.paineis.descricao, QStringLiteral("1 TAB2 DUAS TABELAS")); // the panel follows the selection
}

TEST_F(PedidoTeste, AlterarUmaLinhaReescreveAMesmaLinha)
{
    ASSERT_TRUE(digitaItem(QStringLiteral("P100")));
    ASSERT_TRUE(digitaItem(QStringLiteral("FAB1")));
    doc.itemSelecionado = 0;
    // Copies the selected line back into doc.linha for editing. The table still holds the old
    // values until enterNoValorUnitario writes the edited line over the same position.
    ASSERT_TRUE(entrada->funcaoAlterarItem());
    EXPECT_EQ(doc.operacaoItem, OperacaoItem::Alterando);
    EXPECT_EQ(doc.linha.codigo, QStringLiteral("P100"));
    doc.linha.quantidade = QStringLiteral("3");
    doc.linha.valorUnitario = dec("49.995");
    EXPECT_EQ(entrada->enterNoValorUnitario(), FocoItem::Codigo);
    ASSERT_EQ(doc.TabItens.size(), 2);
    EXPECT_EQ(doc.TabItens[0].quantidade, dec("3"));
    // 149,985 rounds half to even to 149,98.
    EXPECT_EQ(doc.TabItens[0].VR_TOTAL, dec("149.98"));
    EXPECT_EQ(doc.TabItens[0].ORDEM_ITEM, QStringLiteral("001"));
}

TEST_F(PedidoTeste, LimitePadraoRecusaVinteESeisLinhas)
{
    // Lines are appended directly, without the entry checks, since only their number matters to
    // this test.
    const auto linha = [](int numero) {
        ItemPedido item;
        item.ORDEM_ITEM = textoOrdemItem(numero);
        item.CODIGO = QStringLiteral("P100");
        return item;
    };
    for (int i = 1; i <= 25; ++i)
        doc.TabItens.append(linha(i));
    // Despite the name, true means that the count is within the limit: 25 lines pass and 26 fail
    // with a box.
    EXPECT_TRUE(entrada->Excedeu_qtde_itens_ped());
    EXPECT_EQ(Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Pedido-NrMaximoItens_NaTela"), false),
        QStringLiteral("25"));
    doc.TabItens.append(linha(26));
    mensagens().responder(RespOK);
    EXPECT_FALSE(entrada->Excedeu_qtde_itens_ped());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral(u"Quantidade de itens permitido : 25")));
    // Zero lifts the limit, as the same 26 lines now pass. The new value is used without a call to
    // recarregarConfig.
    config("Pedido-NrMaximoItens_NaTela", "0");
    EXPECT_TRUE(entrada->Excedeu_qtde_itens_ped());
}

TEST_F(PedidoTeste, QuantidadesEPrecosExatos)
{
    // 0,1 + 0,2 of a product at 0,10 ... no binary rounding anywhere from the key press on.
    ASSERT_TRUE(digitaItem(QStringLiteral("P100"), QStringLiteral("0,3")));
    doc.linha.valorUnitario = {};
    entrada->digitaCodigo(QStringLiteral("FAB1"));
    entrada->Resolve_Codigo();
    doc.linha.quantidade = QStringLiteral("1,1");
    doc.linha.valorUnitario = dec("0.1");
    entrada->enterNoValorUnitario();
    ASSERT_EQ(doc.TabItens.size(), 2);
    EXPECT_EQ(doc.TabItens[1].VR_TOTAL, dec("0.11"));
    // 0.3 and 1.1 add up to exactly 1.4, and 0.3 times 50 plus 0.11 is exactly 15.11. Binary
    // floating point cannot hold most of these values, so the equalities depend on Decimal
    // throughout.
    EXPECT_EQ(entrada->TotalVolumes(), dec("1.4"));
    EXPECT_EQ(entrada->TotalProdutosPed(), dec("15.11"));
    // More than four decimals in the quantity are cut, with the box.
    doc.linha.quantidade = QStringLiteral("1,23456");
    mensagens().responder(RespOK);
    // The focus stays on the quantity so that the operator sees the shortened text. The extra
    // digit is dropped, not rounded: 1,23456 becomes 1,2345 and not 1,2346.
    EXPECT_EQ(entrada->saiDaQuantidade(), FocoItem::Quantidade);
    EXPECT_EQ(doc.linha.quantidade, QStringLiteral("1,2345"));
}

} // namespace pellurix

namespace pellurix {

// The altered-prices dialog lists only the rows whose right the user lacks.
TEST_F(PedidoTeste, AutorizacaoDePrecoListaSoOQueFaltaDireito)
{
    // User 2 receives a single right, the one for selling below the table price. An increase
    // therefore still needs authorisation.
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (2, 'VENDEDOR', 1, 'N')",
        "INSERT INTO ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) VALUES (900, 2, 'ORC_AVR_MENOR', 1)" });
    ASSERT_TRUE(digitaItem(QStringLiteral("P100")));
    ASSERT_TRUE(digitaItem(QStringLiteral("FAB1")));
    ASSERT_TRUE(digitaItem(QStringLiteral("TAB2")));
    doc.TabItens[0].valorUnitario = dec("40"); // below: the user may
    // Prices are compared at two places: 7.999 counts as 8.00, above the table's 7.50. TAB2 keeps
    // its own price and must not be listed.
    doc.TabItens[1].valorUnitario = dec("7.999"); // 8,00 at two places: above
    sessao().iCodigoUsuario = 2;

    // Stands in for the dialog: it keeps the rows it was offered and refuses, which must make the
    // whole authorisation fail.
    struct Dialogo : InteracaoTeste {
        QList<ItemValorAlterado> listados;
        bool autorizarValoresAlterados(const QList<ItemValorAlterado>& itens) override
        {
            listados = itens;
            return false; // Esc
        }
    } dialogo;
    // A second EntradaItens over the same document, so that its questions reach this dialog. It
    // has to load its own settings, and dialogo is declared first so that it outlives it.
    EntradaItens comDialogo(doc, dialogo);
    comDialogo.recarregarConfig();
    EXPECT_FALSE(comDialogo.AutorizarItensCancelados_ValorProduto(1));
    ASSERT_EQ(dialogo.listados.size(), 1);
    EXPECT_EQ(dialogo.listados[0].codigo, QStringLiteral("FAB1"));
    EXPECT_EQ(dialogo.listados[0].valorOriginal, dec("7.50"));
    EXPECT_EQ(dialogo.listados[0].valorAlterado, dec("8.00"));
    EXPECT_FALSE(dialogo.listados[0].abaixo);

    // Prices back at the table: nothing to authorise.
    doc.TabItens[1].valorUnitario = dec("7.5");
    // Emptied so that an empty list afterwards shows the dialog was not opened again. P100 is
    // still at 40, which the user's right covers.
    dialogo.listados.clear();
    EXPECT_TRUE(comDialogo.AutorizarItensCancelados_ValorProduto(1));
    EXPECT_TRUE(dialogo.listados.isEmpty());
}

TEST_F(PedidoTeste, ConsultaRapidaPorCodigoDepoisPorPalavrasDoNome)
{
    // Codes can come back padded, as P100 does below with a leading space, so they are trimmed for
    // comparison.
    const auto codigos = [](const QList<ProdutoConsultado>& linhas) {
        QStringList lista;
        for (const ProdutoConsultado& l : linhas)
            lista << l.CODIGO.trimmed();
        return lista;
    };
    // The look-up opens from the third character on: two are refused, three accepted.
    EXPECT_FALSE(Consulta_Rapida_Mostra(QStringLiteral("ol")));
    EXPECT_TRUE(Consulta_Rapida_Mostra(QStringLiteral("ole")));
    // Lower-case text finds FAB1 by its manufacturer's code. The next search, by the beginnings of
    // two words, finds DUAS TABELAS.
    EXPECT_EQ(codigos(Consulta_Rapida_Produtos(QStringLiteral("xyz-9"), 1)), QStringList { "FAB1" });
    EXPECT_EQ(codigos(Consulta_Rapida_Produtos(QStringLiteral("duas tab"), 1)), QStringList { "TAB2" });
    const QList<ProdutoConsultado> cem = Consulta_Rapida_Produtos(QStringLiteral("7891000100103"), 1);
    ASSERT_EQ(cem.size(), 1);
    EXPECT_EQ(cem[0].CODIGO, QStringLiteral(" P100"));
    EXPECT_EQ(cem[0].PRECO_VENDA, dec("50"));
    EXPECT_TRUE(Consulta_Rapida_Produtos(QStringLiteral("VELHO"), 1).isEmpty()); // deactivated
    // Typed quotes are text, not SQL.
    EXPECT_TRUE(Consulta_Rapida_Produtos(QStringLiteral("X' OR '1'='1"), 1).isEmpty());
}

} // namespace pellurix

namespace pellurix {

TEST_F(PedidoTeste, CodigoDeBarrasLidoNoCampoErradoVaiParaOCodigo)
{
    // Scanned into the quantity: the line is written with quantity 1.
    entrada->digitaCodigo(QStringLiteral("FAB1"));
    ASSERT_EQ(entrada->Resolve_Codigo(), FocoItem::Quantidade);
    entrada->entraNaQuantidade();
    EXPECT_EQ(doc.linha.quantidade, QStringLiteral("1"));
    doc.linha.quantidade = QStringLiteral("7891000100103");
    // Thirteen digits are taken as a scan and not as a quantity. The pending FAB1 is given up and
    // P100 is written in its place; the scan overwrote the quantity field, so the quantity falls
    // back to 1.
    EXPECT_EQ(entrada->saiDaQuantidade(), FocoItem::Codigo);
    ASSERT_EQ(doc.TabItens.size(), 1);
    EXPECT_EQ(doc.TabItens[0].CODIGO, QStringLiteral("P100"));
    EXPECT_EQ(doc.TabItens[0].quantidade, dec("1"));

    // Scanned into the unit price: the same.
    entrada->digitaCodigo(QStringLiteral("FAB1"));
    entrada->Resolve_Codigo();
    doc.linha.quantidade = QStringLiteral("3");
    doc.linha.valorUnitario = dec("7891000100103");
    EXPECT_EQ(entrada->enterNoValorUnitario(), FocoItem::Codigo);
    ASSERT_EQ(doc.TabItens.size(), 2);
    EXPECT_EQ(doc.TabItens[1].CODIGO, QStringLiteral("P100"));
    EXPECT_EQ(doc.TabItens[1].valorUnitario, dec("50"));
    // Here the quantity had been typed before the scan reached the price field, so the 3 is kept
    // for the scanned product, while the price is P100's own 50.
    EXPECT_EQ(doc.TabItens[1].quantidade, dec("3"));
}

} // namespace pellurix

namespace pellurix {

TEST_F(PedidoTeste, TresTercosDePizzaSomamUmInteiro)
{
    config("PEDIDO-RAMO_PIZZARIA", "S");
    config("PEDIDO-RAMO_RESTAURANTE_OU_SIMILAR", "S");
    entrada->recarregarConfig();
    // The answer to the fraction question: each item entered below is a third of a pizza.
    ui.fracao = 3;
    for (int i = 0; i < 3; ++i) {
        entrada->digitaCodigo(QStringLiteral("PIZ1"));
        ASSERT_EQ(entrada->Resolve_Codigo(), FocoItem::ValorUnitario); // a fraction goes on to the price
        doc.linha.valorUnitario = dec("45.90");
        ASSERT_EQ(entrada->enterNoValorUnitario(), FocoItem::Codigo);
    }
    ASSERT_EQ(doc.TabItens.size(), 3);
    EXPECT_EQ(doc.TabItens[0].quantidade, dec("0.33"));
    EXPECT_EQ(doc.TabItens[1].quantidade, dec("0.33"));
    // Thirds are stored with two decimals, so the last takes the remainder: 1 less 0.66 is 0.34.
    EXPECT_EQ(doc.TabItens[2].quantidade, dec("0.34"));
    // The last third takes what the others left of the pizza's price: 15,15 + 15,15 + 15,60.
    EXPECT_EQ(doc.TabItens[2].VR_TOTAL, dec("15.60"));
    // Rounded on its own, the last third would cost 45.90 times 0.34, or 15.606, hence 15.61, and
    // the pizza would total 45.91.
    EXPECT_EQ(doc.TabItens[0].VR_TOTAL + doc.TabItens[1].VR_TOTAL + doc.TabItens[2].VR_TOTAL, dec("45.90"));
    // A completed pizza resets the running sum, so the next fraction starts a new one.
    EXPECT_TRUE(doc.fracoes.soma().isZero());
    EXPECT_EQ(entrada->TotalVolumes(), dec("1"));
    doc.itemSelecionado = 0;
    // The selection was changed by hand, so the panel has to be refreshed. It shows the fraction
    // as 1/3, not the stored 0.33.
    entrada->DisplayItem();
    EXPECT_EQ(doc.paineis.descricao, QStringLiteral("1/3 PIZZA GRANDE"));

    // Deleting a third gives it back to the running sum.
    mensagens().responder(RespSim);
    ASSERT_TRUE(entrada->funcaoExcluirItem());
    // The sum had returned to zero; removing a 0.33 leaves 0.33 plus 0.34, so the pizza is open
    // again at 0.67.
    EXPECT_EQ(doc.fracoes.soma(), dec("0.67"));
}

} // namespace pellurix
