/*
 * Decides what happens when the user proceeds with a purchase or order: stop at a field, show the
 * closing step or save at once. Prosseguir_Compra drops blank lines and payments of the wrong
 * kind, then checks the header, the lines and the totals in that order, and stops at the first
 * failure. The helpers show their messages themselves and hand back only where the focus should
 * go. The document is changed along the way, with default CFOP, totals and payment rows filled in,
 * and those changes stay even when a later check stops the run.
 */
#include "purchases/ChecagemCompra.h"

#include "purchases/LinhasCompra.h"
#include "purchases/PagamentosCompra.h"
#include "purchases/TotaisCompra.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ChaveNFeCompra.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

namespace pellurix::compras {

namespace {

// Row -1 means the failure belongs to no particular line; called without arguments, it stops
// without naming a field.
ResultadoProsseguir parar(CampoChecagem foco = CampoChecagem::Nenhum, int linha = -1)
{
    return { AcaoProsseguir::Parar, foco, linha };
}

// The statement must select the constant 1 and take exactly one parameter; a result that does not
// convert to 1 counts as not found. The text is read as Latin-1, so it should stay plain ASCII.
bool existe(const char* sql, const QVariant& valor)
{
    return Consulta_Valor_SQL(QString::fromLatin1(sql), { valor }).toInt() == 1;
}

// An empty answer means the header may go on. The supplier is checked for both document types, the
// number and the NF-e key only for "NF".
std::optional<ResultadoProsseguir> verificaCabecalho(const CabecalhoCompra& c)
{
    const QString titulo = QStringLiteral("ERRO CÓD. FORNECEDOR");
    const QString fornecedor = c.codigoFornecedor.trimmed();
    if (fornecedor.isEmpty()) {
        ExibeMsg(QStringLiteral("O campo fornecedor não poder ser vazio."), titulo, MsgErro);
        return parar(CampoChecagem::Fornecedor);
    }
    const std::optional<Decimal> codigo = lerNumero(fornecedor);
    // A code that is not a number fails here before the query is run, and gets the same message as
    // an unknown supplier.
    if (!codigo || !existe("SELECT FIRST 1 1 FROM FORNECE WHERE CODIGO = ?", QVariant::fromValue(*codigo))) {
        ExibeMsg(QStringLiteral("O código do fornecedor não foi encontrado, informe um fornecedor cadastrado"), titulo,
            MsgErro);
        return parar(CampoChecagem::Fornecedor);
    }
    const bool notaFiscal = c.tipoDoc == QLatin1String("NF");
    if (notaFiscal && c.numeroDoc.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("O campo número doc só poder ser vazio,|quando Tipo Doc for PEDIDO."),
            QStringLiteral("ERRO NR. DOCUMENTO"), MsgErro);
        return parar(CampoChecagem::NumeroDoc);
    }
    if (!notaFiscal)
        return std::nullopt;
    const QString tituloChave = QStringLiteral("CHAVE NF-E");
    // Three cases: an empty key gives the notice and goes on, a key of blanks goes on with no
    // notice, and anything else must pass Defeito_Chave_NFe_Compra.
    if (c.chaveNFe.isEmpty()) {
        // A warning, not a refusal: a document without a key (a paper NF) goes on once it is read.
        ExibeMsg(QStringLiteral("Se você gera SPED FISCAL, o campo \"Chave NF-e\" tornou-se obrigatório desde "
                                "Abril/2012 "),
            tituloChave, MsgInformacao);
        return std::nullopt;
    }
    // A key of blanks is a paper NF's (the screen's mask); any other names an NF-e, or it is refused.
    const QString defeito = Retira_Espacos(c.chaveNFe).isEmpty() ? QString() : Defeito_Chave_NFe_Compra(c.chaveNFe);
    if (!defeito.isEmpty()) {
        ExibeMsg(defeito, tituloChave, MsgErro);
        return parar();
    }
    return std::nullopt;
}

QString mensagemCfopSaida(const ItemCompra& item)
{
    const QString nome = MostraCampo_Txt(
        QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), item.codigo.trimmed(), QStringLiteral("NOME"));
    return QStringLiteral(
               "CFOP de entrada deve começar com 1 (se for entrada do estado) , 2 (se for entrada de fora do "
               "estado) e 3 (se for importação), você não pode digitar o CFOP que está na NF pois ele é de "
               "saida do seu fornecedor. Para cada CFOP de Saida existe um equivalente de Entrada, veja "
               "tabela com seu contador.||PRODUTO : ")
        + item.codigo + QLatin1Char('-') + nome;
}

QString mensagemNcm(const ItemCompra& item)
{
    return QStringLiteral("NCM \"") + item.ncm.trimmed() + QStringLiteral("\" do ítem de código \"") + item.codigo
        + QStringLiteral("\"|\"(") + item.nome + QStringLiteral(")\"|")
        + QStringLiteral(
            "não foi encontrado na tabela de NCM deste sistema, (MSG-27022016111645) , digite um NCM "
            "válido pois a SEFAZ determinou que cada produto deve possuir seu próprio NCM válido e correto "
            "SOB RISCO de sua NFe ou Cupom Eletrônico(NFCe) NÃO SER ENVIADO(EMITIDO) causando transtornos "
            "e atrazos ao seu cliente. Povavalmente este NCM não existe ou é um NOVO código que você ainda "
            "não o cadastrou. Se você tem certeza de que este NCM consta na sua NF de compra e é válido "
            "conforme tabela oficial atualizada, então pode cadastra-lo para que este problema seja "
            "resolvido, para isto vá no menu \"1-Cadastros\", opção \"Cadastro de NCM\".");
}

// NAT_OPER holds the code as a number, so "1,102" is looked up as 1.102. Typed without the comma,
// "1102" is looked up as 1102, a different code. Text that is not a number is refused without a
// query.
bool cfopCadastrado(const QString& cfop)
{
    const std::optional<Decimal> codigo = Decimal::parse(TrocaVirgulaPorPonto(cfop.trimmed()));
    return codigo && existe("SELECT FIRST 1 1 FROM NAT_OPER WHERE CODIGO_NATUREZA = ?", QVariant::fromValue(*codigo));
}

// The checks of one line; the first failure is told and answered.
std::optional<CampoChecagem> verificaLinha(const ItemCompra& item, bool compra, bool exigePreco, bool importado)
{
    // Shows the message and answers the field to focus, so a failing check is a single return.
    // Titles go through fromUtf8 because they hold accented letters.
    const auto erro = [](const QString& texto, const char* titulo, CampoChecagem foco) {
        ExibeMsg(texto, QString::fromUtf8(titulo), MsgErro);
        return std::optional<CampoChecagem>(foco);
    };
    // The one check that orders share with purchases. A line with no code is not held to a
    // quantity here.
    if (item.qtde.isZero() && !item.codigo.trimmed().isEmpty())
        return erro(QStringLiteral("Qtde do item deve ser preenchida !"), "ERRO QTDE ÍTEM", CampoChecagem::ItemQtde);
    if (!compra)
        return std::nullopt;
    // Looks at the first digit alone: "1,102" passes, while "5,102", a supplier's outgoing code,
    // gets the explanation. Whether the code is registered is checked further down.
    if (!Esta_Na_Lista(item.cfop.trimmed().left(1), QStringLiteral("|1|2|3|")))
        return erro(mensagemCfopSaida(item), "ERRO CFOP", CampoChecagem::ItemCodigo);
    if (item.subProduto()) {
        if (!existe("SELECT FIRST 1 1 FROM SUB_PRODUTO WHERE CODIGO = ?", item.codigo.trimmed()))
            return erro(QStringLiteral("Código do sub-produto não cadastrado.|") + item.codigo, "ERRO CÓD. SUB-PRODUTO",
                CampoChecagem::ItemCodigo);
    } else if (!existe("SELECT FIRST 1 1 FROM PRODUTOS WHERE CODIGO = ?", item.codigo.trimmed())) {
        return erro(QStringLiteral("Código de produto não cadastrado - ") + item.codigo, "ERRO CÓD. PRODUTO",
            CampoChecagem::ItemCodigo);
    }
    // Zero prices, totals, costs and sale prices are refused only when the setting asks for them;
    // otherwise such a line goes on to the remaining checks.
    if (exigePreco && item.valorUnitario.isZero())
        return erro(QStringLiteral("Pço de compra do item deve ser preenchido !"), "ERRO PREÇO DE COMPRA ÍTEM",
            CampoChecagem::ItemUnitario);
    if (exigePreco && item.valorTotal.isZero())
        return erro(QStringLiteral("Vr. Tot. Item deve ser maior que zero !"), "ERRO VALOR TOTAL ÍTEM",
            CampoChecagem::ItemQtde);
    // No message is raised at this point, unlike the other checks of the line; only the field to
    // focus is answered.
    if (!Valida_CST_Item(item.situacaoTrib, true))
        return CampoChecagem::ItemSituacaoTrib;
    // The first digit was already accepted, but a code that begins with 1, 2 or 3 can still be
    // absent from NAT_OPER.
    if (!cfopCadastrado(item.cfop))
        return erro(QStringLiteral("CFOP do item é inválido ou você esqueceu de digitar a VÍRGULA, exemplos: 1,102  "
                                   "2,102  1,401  2,401 !"),
            "CFOP do item", CampoChecagem::ItemCfop);
    if (exigePreco && item.custoUnitario.isZero())
        return erro(QStringLiteral("Custo Unit. Total deve ser preenchido !"), "ERRO CUSTO UNITÁRIO",
            CampoChecagem::ItemCustoUnitario);
    if (exigePreco && item.precoVenda[0].isZero())
        return erro(
            QStringLiteral("Pço Venda 1 deve ser prechido!"), "ERRO PREÇO DE VENDA", CampoChecagem::ItemPrecoVenda);
    // Skipped for a document imported from XML. Otherwise it applies to product and sub-product
    // lines alike.
    if (!importado && !existe("SELECT FIRST 1 1 FROM NCM WHERE COD_NCM = ?", item.ncm.trimmed()))
        return erro(mensagemNcm(item), "NCM INVÁLIDO OU NÃO CADASTRADO", CampoChecagem::ItemNcm);
    return std::nullopt;
}

// Two totals that differ with two places need the user's consent.
bool confirmaTotais(
    const Decimal& campo, const Decimal& calculado, const char* rotuloCampo, const char* rotuloCalculado)
{
    // Compared as text, so a difference beyond the second place is ignored: 10.004 and 10.00
    // match, while 10.01 and 10.00 raise the question.
    if (Converte_Em_String(campo) == Converte_Em_String(calculado))
        return true;
    const QString mascara = Mascara_Moeda_Compras();
    const QString texto = QStringLiteral("Totais não batem ||") + QString::fromUtf8(rotuloCampo)
        + formatarComMascara(campo, mascara) + QLatin1Char('|') + QString::fromUtf8(rotuloCalculado)
        + formatarComMascara(calculado, mascara) + QStringLiteral("||Deseja continuar assim mesmo?");
    // Any reply other than yes counts as a refusal and stops the purchase.
    return ExibeMsg(texto, QStringLiteral("CONFIRMAR COMPRA"), MsgPergunta) == RespSim;
}

// Fills the totals left at zero, then asks about those that disagree. With items adding up to
// 150.00, a product total of 0 becomes 150.00 and nothing is asked, while a typed 140.00 raises
// the question.
bool confereTotais(CabecalhoCompra& c, const QList<ItemCompra>& itens)
{
    if (c.naturezaOp.trimmed().isEmpty())
        c.naturezaOp = QStringLiteral("1,102");
    TotaisCabecalho& t = c.totais;
    const Decimal somaItens = Soma_Itens(itens);
    // An order takes both totals from its lines, overwriting what was there, so the first
    // comparison below cannot differ. The second one still runs.
    if (c.tipoRegistro == kTipoOrdemCompra)
        t.produtos = t.totalNF = somaItens;
    if (t.produtos.isZero())
        t.produtos = somaItens;
    if (!confirmaTotais(t.produtos, somaItens, "Campo Total Prod(+)          : ", "Vr total dos itens digitados : "))
        return false;
    // Worked out after the product total is settled, because the totals passed in must already
    // hold it. Moved higher, it would receive a product total still at zero.
    const Decimal calculado = Calcula_Total_NF(t);
    if (t.totalNF.isZero())
        t.totalNF = calculado;
    return confirmaTotais(t.totalNF, calculado, "Campo Total NF (=)   : ", "Vr total NF digitado : ");
}

// Empties the lists that do not belong to the chosen payment type, so rows entered before the type
// was switched do not stay in the document.
void preparaPagamentos(DocumentoCompra& d)
{
    switch (Tipo_Pagamento(d.cabecalho.tipoPgto)) {
    case TipoPagamento::Duplicatas:
        d.cheques.clear();
        break;
    case TipoPagamento::Cheques:
        d.duplicatas.clear();
        break;
    case TipoPagamento::Nenhum:
        d.cheques.clear();
        d.duplicatas.clear();
        break;
    }
}

} // namespace

bool Exige_Preco_Compra()
{
    // Read silently: a shop that never saved the setting has it off.
    return Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("EXIGIR_PCO_COMPRA"), false)
        == QLatin1String("S");
}

ResultadoProsseguir Prosseguir_Compra(DocumentoCompra& documento, EstadoTela estado)
{
    // Done before the empty test, so a document made only of blank rows is refused. It also fixes
    // the positions: the row number answered for a failing line counts the lines left after this
    // removal.
    ExcluiItensEmBranco(documento.itens);
    if (documento.itens.isEmpty()) {
        ExibeMsg(
            QStringLiteral("Você deve inserir itens para depois prosseguir."), QStringLiteral("ERRO ÍTENS"), MsgErro);
        return parar();
    }
    preparaPagamentos(documento);
    // In this state the closing step is shown without any check; only the blank lines and the
    // payments of another type have been removed.
    if (estado == EstadoTela::Browser)
        return { AcaoProsseguir::MostrarFechamento, CampoChecagem::Nenhum, -1 };
    CabecalhoCompra& c = documento.cabecalho;
    if (const std::optional<ResultadoProsseguir> falha = verificaCabecalho(c))
        return *falha;
    const bool compra = c.tipoRegistro != kTipoOrdemCompra;
    // Read once for all lines, and not at all for an order, whose price checks never run.
    const bool exigePreco = compra && Exige_Preco_Compra();
    // Stops at the first failing line, so the user gets one message at a time and the focus lands
    // on that row.
    for (int n = 0; n < documento.itens.size(); ++n) {
        if (const std::optional<CampoChecagem> foco
            = verificaLinha(documento.itens[n], compra, exigePreco, documento.importadoXML))
            return parar(*foco, n);
    }
    // Comes after the line checks because the totals are compared with the sum of those lines.
    if (!confereTotais(c, documento.itens))
        return parar();
    switch (Tipo_Pagamento(c.tipoPgto)) {
    case TipoPagamento::Duplicatas:
        // Blank rows go first, then one is added if none is left: last() below needs a list that
        // is not empty. Only that last row is prepared from the header.
        ExcluiDuplicatasEmBranco(documento.duplicatas);
        if (documento.duplicatas.isEmpty())
            documento.duplicatas.append(DuplicataCompra {});
        Prepara_Duplicata_Fechamento(documento.duplicatas.last(), c);
        break;
    case TipoPagamento::Cheques:
        // The closing step gets at least one cheque row to fill in; rows already there are kept as
        // they are.
        if (documento.cheques.isEmpty())
            documento.cheques.append(ChequeCompra {});
        break;
    case TipoPagamento::Nenhum:
        // With no payment to enter, the closing step is skipped and the purchase goes straight to
        // saving.
        return { AcaoProsseguir::Gravar, CampoChecagem::Nenhum, -1 };
    }
    return { AcaoProsseguir::MostrarFechamento, CampoChecagem::Nenhum, -1 };
}

} // namespace pellurix::compras
