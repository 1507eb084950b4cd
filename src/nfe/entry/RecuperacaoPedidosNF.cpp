/*
 * Turns one or more sales into the content of a single fresh note. Two entrances lead here:
 * Recuperar_Pedido, where the user picks inside the form, and Recuperar_Pedidos_Marcados, which
 * receives keys marked elsewhere. Both reduce the keys to a unique list, have every document
 * accepted before touching the note's content, and pass the list to carregar. That resets the
 * note, merges items and plans of all the orders, takes recipient, UF and seller from the first
 * one, and closes the totals last. ModoRecuperacao and the family's policy decide where the two
 * differ.
 */
#include "nfe/entry/RecuperacaoPedidosNF.h"

#include "nfe/entry/Assistente.h"
#include "nfe/entry/DestinatarioNF.h"
#include "nfe/entry/DocumentoOrigemNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/ServicosEntradaNF.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Utf8.h"
#include "shared/vendas/SelecaoDocumento.h"
#include "shared/vendas/VendaSemItens.h"

#include <QRegularExpression>

namespace pellurix::nfe {

namespace {
// Picked from inside the form, or marked in the order consultation: they differ in messages, the branch
// shown, the fields copied and the recipient's extras.
enum class ModoRecuperacao { Escolhido, Marcados };

// One callback for the whole program, created on first use and replaced through
// definirEscolhaTipoDocumentoNF.
EscolhaTipoDocumentoNF& escolhaTipo()
{
    static EscolhaTipoDocumentoNF escolha;
    return escolha;
}

// The table name goes into the SQL text itself, so callers pass literals; the key is bound as a
// parameter.
LinhaDocumento linhaDe(const char* tabela, qint64 chave)
{
    return Linha_Documento(
        QStringLiteral("SELECT * FROM %1 WHERE CHAVE_TABELA = ?").arg(QLatin1String(tabela)), { chave });
}

// Quotes, orders already turned into a live NF and cancelled orders stay out, each with its message.
bool documentoAceito(const NotaEntrada& nota, qint64 chave, ModoRecuperacao modo)
{
    // Existence is checked first because the later tests read this record. Each refusal shows its
    // own message and returns at once, so a document brings one message at most.
    const LinhaDocumento doc = linhaDe("VEN_BASIC", chave);
    if (doc.vazia()) {
        ExibeMsg(t("O documento de chave ") + QString::number(chave) + t(" não foi encontrado."), t("RECUPERAR PEDIDO"),
            MsgAviso);
        return false;
    }
    const QString tipo = doc.texto(QStringLiteral("TIPO_DOC")).trimmed();
    if (tipo == QLatin1String("OSO") || tipo == QLatin1String("ORC")) {
        ExibeMsg(t("ERRO! Não é permitido emitir NF-e apartir de um orçamento (ORC ou OSO), apenas apartir de um "
                   "PEDIDO (PED) ou O.S. (OS)"),
            t("RECUPERAR PEDIDO / OS PARA NF-E"), MsgErro);
        return false;
    }
    // The number on screen is passed along so that a note being edited does not block its own
    // order.
    if (const std::optional<NotaDaVenda> outra = Nota_Viva_Fora_Da_Tela(chave, nota.cab.numeroNF.trimmed())) {
        ExibeMsg(Texto_Venda_Ja_Tem_Nota(*outra),
            modo == ModoRecuperacao::Escolhido ? t("RECUPERAR PEDIDO") : t("RECUPERAR NF"), MsgAviso);
        return false;
    }
    if (doc.texto(QStringLiteral("CANCELADO")).trimmed() == QLatin1String("S")) {
        ExibeMsg(t("Não é possível recuperar um pedido cancelado, verifique."), t("RECUPERAR PEDIDO"), MsgAviso);
        return false;
    }
    // A sale whose lines all went back keeps its header: nothing of it to invoice.
    if (Linhas_Da_Venda(chave) == 0) {
        ExibeMsg(Texto_Venda_Sem_Itens(doc.texto(QStringLiteral("NR_PED_ORC_OS"))), t("RECUPERAR PEDIDO"), MsgAviso);
        return false;
    }
    return true;
}

// Stops at the first refused document, so one bad order keeps the whole group out and the user
// sees a single message.
bool todosAceitos(const NotaEntrada& nota, const QList<qint64>& chaves, ModoRecuperacao modo)
{
    return std::all_of(
        chaves.cbegin(), chaves.cend(), [&](qint64 chave) { return documentoAceito(nota, chave, modo); });
}

} // namespace

// Returns the first live note of the sale that is not the one being edited. A note is the screen's
// own when its type is "NF" and its number equals numeroProprio; with a blank number, every live
// note counts as another.
std::optional<NotaDaVenda> Nota_Viva_Fora_Da_Tela(qint64 chavePedido, const QString& numeroProprio)
{
    for (const NotaDaVenda& n : Notas_Da_Venda(chavePedido)) {
        const bool daTela
            = n.tipo == QLatin1String("NF") && !numeroProprio.isEmpty() && QString::number(n.numero) == numeroProprio;
        if (n.viva && !daTela)
            return n;
    }
    return std::nullopt;
}

namespace {

// The first item of the same product at the same price takes the quantities of the next.
ItemNF& itemParaMesclar(NotaEntrada& nota, const QString& codigo, const Decimal& preco, bool& mesclado)
{
    for (ItemNF& item : nota.itens)
        if (item.CODIGO == codigo && item.VALOR_UNITARIO == preco) {
            mesclado = true;
            return item;
        }
    // A blank item is appended for the caller to fill. The reference points into nota.itens, so it
    // must not be kept once the list changes.
    mesclado = false;
    nota.itens.append(ItemNF {});
    return nota.itens.last();
}

// Adds one order's lines to those already loaded, so calling it for each key in turn builds the
// joint list. Quantities and totals accumulate; descriptive and tax fields are written again from
// the product's register. It needs filialEmitente set, as products and rates are looked up for
// that branch.
void carregarItens(NotaEntrada& nota, qint64 chave, const QString& ufDocumento, ModoRecuperacao modo, bool comoCadastro)
{
    const bool escolhido = modo == ModoRecuperacao::Escolhido;
    // The current screen's pick takes what its visible tax edits allow; the marked orders and a pick copied as the
    // registers give it take the register's values. A pick on either screen zeroes Simples Nacional rates (a
    // Simples Nacional sale carries no ICMS rate, whatever the register holds).
    const bool ajustaAoRegime = escolhido && !comoCadastro;
    const bool ipiNaVenda = Config_NF(QStringLiteral("Empresa-IPIVenda")).trimmed() == QLatin1String("S");
    const bool csosn = Config_CRT_Simples();
    // A blank UF counts as in-state, so the items take the CFOP for inside the state.
    const bool foraDoEstado = !ufDocumento.isEmpty() && ufDocumento != UF_Empresa(nota);
    for (const LinhaDocumento& origem :
        Linhas_Documento(QStringLiteral("SELECT * FROM VEN_ITENS WHERE CHAVE_TABELA = ? ORDER BY ORDEM"), { chave })) {
        const QString codigo = origem.texto(QStringLiteral("CODIGO_PRODUTO")).trimmed();
        const Decimal preco = origem.decimal(QStringLiteral("VALOR_UNITARIO"));
        const ProdutoDocumentoNF produto = Produto_Documento_NF(codigo, nota.cab.filialEmitente);
        const LinhaDocumento& p = produto.produto;
        bool mesclado = false;
        ItemNF& item = itemParaMesclar(nota, codigo, preco, mesclado);
        item.CODIGO = codigo;
        item.NOME = Nome_Item_Documento(produto, Grade_Documento(chave, codigo));
        item.UNIDADE = p.texto(QStringLiteral("MEDIDA")).trimmed();
        // A new item starts from zero, so the same sum serves both a first line and a merged one.
        item.QTDE = item.QTDE + origem.decimal(QStringLiteral("QTDE"));
        // The order number and fiscal benefit are copied for a pick made in the form; a merged
        // item ends with the ORDEM of the last line added.
        if (escolhido) {
            item.ORDEM = origem.inteiro(QStringLiteral("ORDEM"));
            item.BENEFICIO_FISC = p.texto(QStringLiteral("BENEFICIO_FISC")).trimmed();
        }
        // The company's regime decides which code is filled: CSOSN under Simples, SITUACAO_TRIB
        // otherwise. In both cases the order line's own code wins, and the product's in-state code
        // fills a blank.
        if (csosn) {
            const QString proprio = origem.texto(QStringLiteral("CSOSN")).trimmed();
            item.CSOSN = proprio.isEmpty() ? p.texto(QStringLiteral("CSOSN_PARA_DENTRO")).trimmed() : proprio;
        } else {
            const QString proprio = origem.texto(QStringLiteral("SITUACAO_TRIB")).trimmed();
            item.SITUACAO_TRIB = proprio.isEmpty() ? p.texto(QStringLiteral("CST_PARA_DENTRO")).trimmed() : proprio;
        }
        item.VALOR_TOTAL = item.VALOR_TOTAL + origem.decimal(QStringLiteral("VALOR_TOTAL"));
        // A merged item takes the average price, so that price times quantity still matches the
        // total: 2 units for 19,00 and 1 for 10,00 make 3 for 29,00, or 9,6666666667 each. A zero
        // quantity keeps the line's price, which avoids a division by zero.
        item.VALOR_UNITARIO = mesclado && !item.QTDE.isZero()
            ? item.VALOR_TOTAL.dividido(item.QTDE, 10, Arredondamento::MeioParaCima)
            : preco;
        item.CFOP_ITENS = Texto_CFOP(p.texto(
            foraDoEstado ? QStringLiteral("CFOP_PADRAO_PARA_FORA") : QStringLiteral("CFOP_PADRAO_PARA_DENTRO")));
        // The default-built value has IPI and reduction switched on, so orders not adjusted to the
        // regime keep the register's figures.
        const CamposTributosRegime campos
            = ajustaAoRegime ? Ajusta_Campos_Tributos_Regime(nota, item.CFOP_ITENS) : CamposTributosRegime {};
        const LinhaDocumento& trib = produto.tributos;
        item.REDUCAO_BASE_CALC_ICMS
            = campos.reducao ? trib.decimal(QStringLiteral("PERCENT_REDUC_BC_ICMS")) : Decimal();
        // A pick copied as the register gives it follows the Empresa-IPIVenda setting alone; the
        // other cases follow the visible fields.
        const bool ipi = comoCadastro ? ipiNaVenda : campos.ipi;
        item.ALIQUOTA_IPI = ipi ? trib.decimal(QStringLiteral("ALIQ_IPI_INTERNA")) : Decimal();
        item.NCM = p.texto(QStringLiteral("CODIGO_MERCOSUL")).trimmed();
        item.CLASSIFIC_FISCAL = p.texto(QStringLiteral("CLASS_FISCAL")).trimmed();
        if (p.texto(QStringLiteral("ENVIAR_COD_BAR_SEFAZ")).trimmed() == QLatin1String("S"))
            item.CODIGO_BARRA = p.texto(QStringLiteral("CODIGO_BARRA")).trimmed();
        item.ALIQUOTA_ICMS = trib.decimal(QStringLiteral("ALIQ_ICMS_INTERNA"));
        // A rate already in a merged item stays; the register fills a zero one.
        if (item.ALIQUOTA_FCP.isZero())
            item.ALIQUOTA_FCP = trib.decimal(QStringLiteral("ALIQUOTA_FCP"));
        PisCofins_Documento_Recuperado(item);
        // Has to come last: the lines above have just written the register's rates, and the zeros
        // and "49" must replace them.
        if (escolhido && Regime_Simples(nota)) {
            item.ALIQUOTA_ICMS = Decimal();
            item.ALIQUOTA_FCP = Decimal();
            item.ALIQ_PIS = Decimal();
            item.ALIQ_COFINS = Decimal();
            item.CST_PIS_COFINS = QStringLiteral("49");
        }
    }
}

// Plans of one code add up across orders; one order's rows stay as they are.
void carregarPlanos(NotaEntrada& nota, qint64 chave, bool variosDocumentos)
{
    for (const PlanoNF& plano : Planos_Documento(chave)) {
        // With several orders, a plan of 50,00 and another of 30,00 under one code become a single
        // plan of 80,00.
        auto igual = std::find_if(nota.planos.begin(), nota.planos.end(),
            [&](const PlanoNF& p) { return p.CodigoPlano == plano.CodigoPlano; });
        if (variosDocumentos && igual != nota.planos.end())
            igual->Valor = Arredonda_Casas(2, igual->Valor + plano.Valor);
        else
            nota.planos.append(plano);
    }
}

// Copies the recipient as the order recorded it, not as the client register has it now. A pick
// made in the form also brings complement, number, state, e-mails and the registration indicator;
// marked orders stop after the country. The volume count is taken here too, so the items must
// already be loaded.
void carregarDestinatario(
    NotaEntrada& nota, const LinhaDocumento& basic, const LinhaDocumento& orca, ModoRecuperacao modo, bool comoCadastro)
{
    const bool escolhido = modo == ModoRecuperacao::Escolhido;
    CabecalhoNF& c = nota.cab;
    c.codigoCliente = basic.texto(QStringLiteral("CODIGO_CLIENTE")).trimmed();
    c.cnpjCpf = orca.texto(QStringLiteral("CGC_CPF")).trimmed();
    c.nomeCliente = orca.texto(QStringLiteral("CLIENTE")).trimmed();
    c.endereco = orca.texto(QStringLiteral("ENDERECO")).trimmed();
    c.bairro = orca.texto(QStringLiteral("BAIRRO")).trimmed();
    c.cidade = orca.texto(QStringLiteral("CIDADE")).trimmed();
    const QString cidadeCliente = Linha_Documento(
        QStringLiteral("SELECT CODIGO_CIDADE FROM CLIENTES WHERE CODIGO_CLIENTE = ?"), { c.codigoCliente.toInt() })
                                      .texto(QStringLiteral("CODIGO_CIDADE"))
                                      .trimmed();
    // Code "1" is the generic consumer, whose register entry cannot tell the city of this buyer,
    // so a picked order gives its own code.
    c.codigoCidade = escolhido && c.codigoCliente == QLatin1String("1")
        ? orca.texto(QStringLiteral("CODIGO_CIDADE")).trimmed()
        : cidadeCliente;
    c.cep = orca.texto(QStringLiteral("CEP")).trimmed();
    c.fone = orca.texto(QStringLiteral("FONE1")).trimmed();
    const QString inscricao = orca.texto(QStringLiteral("INSC_EST_RG")).trimmed();
    c.inscEstRg = inscricao;
    if (escolhido) {
        c.complemento = orca.texto(QStringLiteral("COMPLE_ENDE")).trimmed();
        c.numero = orca.texto(QStringLiteral("NUMERO_ENDE")).trimmed();
        c.estado = orca.texto(QStringLiteral("ESTADO")).trimmed().toUpper();
        c.email1 = orca.texto(QStringLiteral("EMAIL")).trimmed();
        c.email2 = orca.texto(QStringLiteral("EMAIL2")).trimmed();
        // Punctuation goes, so "123.456-7" becomes "1234567". "ISENTO" is left alone because
        // removing non-digits would empty it before the test further down.
        if (!comoCadastro && inscricao.toUpper() != QLatin1String("ISENTO"))
            c.inscEstRg = QString(inscricao).remove(QRegularExpression(QStringLiteral("\\D")));
    }
    nota.totais.qtdeVolumes = SomaQtdeNF(nota);
    const int pais = orca.inteiro(QStringLiteral("CODIGO_PAIS"));
    // A country code that is not in the list falls back to "1058".
    c.codigoPais = Indice_Pais(pais) < 0 ? QStringLiteral("1058") : QString::number(pais);
    if (!escolhido)
        return;
    // "ISENTO" by the rule of both screens; any other registration sets the indicator on the current screen only.
    if (c.inscEstRg.toUpper() == QLatin1String("ISENTO")) {
        // The word is replaced by the indicator. Document number and state were filled above
        // because they decide it, and isentoIE is set only when the answer is IndicadorIsento.
        c.inscEstRg.clear();
        c.indiceIndicadorIE = Indicador_IE_Isento(c.cnpjCpf, c.estado);
        c.isentoIE = c.indiceIndicadorIE == IndicadorIsento;
    } else if (!comoCadastro) {
        c.isentoIE = false;
        // With no registration left the buyer is a non-contributor; any remaining text makes it a
        // contributor.
        c.indiceIndicadorIE = c.inscEstRg.isEmpty() ? IndicadorNaoContribuinte : IndicadorContribuinte;
    }
}

// The UF of the first order, or the company's when it names none of the list.
void carregarUF(NotaEntrada& nota, const QString& uf, bool avisa)
{
    if (Indice_UF(uf) >= 0) {
        nota.cab.ufDestinatario = uf;
        return;
    }
    // A blank UF was already told about.
    if (avisa && !uf.isEmpty())
        ExibeMsg(t("UF do destinatário do Pedido/Orçamento é inválida ou inexistente, então será assumido UF padrão "
                   "que é a mesma do seu estado!"),
            t("ERRO UF DESTINATÁRIO"), MsgErro);
    // Applied with or without the warning, so the note does not stay with a UF outside the list.
    nota.cab.ufDestinatario = UF_Empresa(nota);
}

// Each order's discount on its own items total, less its surcharge; a surcharge left over is an expense.
// The percentage's share is rounded half up to the cent per order, as the order rounded it: the NF keeps
// the order's net.
void carregarDesconto(NotaEntrada& nota, const QList<qint64>& chaves)
{
    // Orders are summed before the sign is tested, so the surcharge of one can consume the
    // discount of another. Items of 200,00 with 5% and 3,00 of discount and a surcharge of 15,00
    // give 10,00 + 3,00 - 15,00 = -2,00: no discount and 2,00 of expenses.
    Decimal desconto;
    for (const qint64 chave : chaves) {
        const LinhaDocumento basic = linhaDe("VEN_BASIC", chave);
        const Decimal doPercentual = (Soma_Total_Itens(chave) * basic.decimal(QStringLiteral("DESCONTO_PERCENT")))
                                         .dividido(Decimal(100), 2, Arredondamento::MeioParaCima);
        desconto = desconto + doPercentual + basic.decimal(QStringLiteral("DESCONTO_VALOR"))
            - basic.decimal(QStringLiteral("ACRESC_W15"));
    }
    desconto = desconto.arredondado(2, Arredondamento::MeioParaCima);
    if (desconto.negativo()) {
        nota.st.despesas = Decimal() - desconto;
        desconto = Decimal();
    }
    nota.totais.descVr = desconto;
}

// The documents into a fresh NF. False when the user kept consumption at the resale question.
bool carregar(NotaEntrada& nota, ServicosEntradaNF& servicos, const QList<qint64>& chaves, ModoRecuperacao modo)
{
    // The list must not be empty. Its first key supplies the header, UF, seller and origin of the
    // note.
    const qint64 primeiro = chaves.first();
    const PoliticaFamiliaNF politica = servicos.politica();
    const bool escolhido = modo == ModoRecuperacao::Escolhido;
    const bool comoCadastro = escolhido && politica.pedidoEscolhidoComoCadastro;
    // The flag may already be raised by the caller, so its value is saved and put back instead of
    // simply cleared.
    const bool recuperando = nota.bRecuperandoPedido;
    nota.bRecuperandoPedido = true; // the page stays where the caller put it
    PreparaParaNovaNF(nota, servicos);
    nota.bRecuperandoPedido = recuperando;
    const LinhaDocumento basic = linhaDe("VEN_BASIC", primeiro);
    const LinhaDocumento orca = linhaDe("VEN_ORCA", primeiro);
    nota.cab.filialEmitente
        = modo == ModoRecuperacao::Escolhido ? sessao().iCodigoFilial : basic.inteiro(QStringLiteral("FILIAL"));
    // Cleared along with the change of branch, so the text of the previous one does not remain.
    nota.cab.textoFilialEmitente.clear();
    nota.bDocumentoRecuperado = true;
    nota.bClonandoNF = false;
    nota.iCodigoVendedorNF = basic.inteiro(QStringLiteral("CODIGO_VENDEDOR"));
    // The reset clears the origin key and the list of orders, so both are set after it.
    nota.iChaveTabelaOrigemNF = primeiro;
    nota.pedidosSelecionados = chaves;
    // The first order's UF decides the CFOP for the items of all the orders.
    const QString uf = orca.texto(QStringLiteral("ESTADO")).trimmed().toUpper();
    for (const qint64 chave : chaves) {
        carregarItens(nota, chave, uf, modo, comoCadastro);
        carregarPlanos(nota, chave, chaves.size() > 1);
    }
    carregarDestinatario(nota, basic, orca, modo, comoCadastro);
    carregarUF(nota, uf, !escolhido || politica.pedidoEscolhidoConfirmaEAvisa);
    // The register's purchase reason sets the index: "CONSUMIDOR" gives 1, "REVENDA" gives 0 and
    // anything else -1, which leaves it unchosen. Marked orders and picks copied as registered
    // skip this step.
    if (escolhido && !comoCadastro) {
        const QString indFinal
            = Linha_Documento(QStringLiteral("SELECT OPERACAO_INDFINAL FROM CLIENTES WHERE CODIGO_CLIENTE = ?"),
                { nota.cab.codigoCliente.toInt() })
                  .texto(QStringLiteral("OPERACAO_INDFINAL"))
                  .trimmed();
        if (indFinal == QLatin1String("CONSUMIDOR")) {
            nota.cab.indiceMotivo = 1;
        } else if (indFinal == QLatin1String("REVENDA")) {
            nota.cab.indiceMotivo = 0;
            // A refusal returns with items, plans and recipient already in the note, but before
            // the totals and discount are worked out.
            if (!Confirma_Revenda(nota))
                return false;
        } else {
            nota.cab.indiceMotivo = -1;
        }
    }
    nota.totalProdutos = TotaisItens_Retorna(nota);
    nota.st.frete = basic.decimal(QStringLiteral("FRETE"));
    nota.st.seguro = Decimal();
    // Zeroed before carregarDesconto, which may write a leftover surcharge here; the other way
    // round that amount would be lost.
    nota.st.despesas = Decimal();
    nota.st.valorST = Decimal();
    nota.st.ipi = Decimal();
    carregarDesconto(nota, chaves);
    // Last, because it closes the note on the product total, freight, expenses and discount set
    // above.
    CalculaFechamentoFormNF(nota, plataforma::hoje());
    return true;
}

// Marked keys in their order, without the removed marks and without repeats.
QList<qint64> chavesUnicas(const QList<qint64>& chaves)
{
    // Keeps the order of first appearance, which matters because carregar takes the header from
    // the first key: 7, 0, 9, 7 gives 7, 9.
    QList<qint64> unicas;
    for (const qint64 chave : chaves)
        if (chave > 0 && !unicas.contains(chave))
            unicas.append(chave);
    return unicas;
}

// The question before a copy; an O.S. is named as such.
bool confirmaRecuperacao(const QString& tipo, const QString& numero)
{
    const QString texto = tipo == QLatin1String("OS")
        ? t("Quando a ordem de serviço for recuperada, será |feita uma cópia da ordem de serviço selecionada, "
            "|podendo esta ser alterada.||Deseja continuar e recuperar a |ordem de serviço número ")
        : t("Quando o pedido for recuperado, será |feita uma cópia do pedido selecionado, |podendo este ser "
            "alterado.||Deseja continuar e recuperar o |pedido número ");
    return ExibeMsg(texto + numero + QLatin1Char('?'), t("RECUPERAR DOCUMENTO"), MsgPergunta) == RespSim;
}

void avisaDocumentoSemUF(qint64 chave)
{
    if (linhaDe("VEN_ORCA", chave).texto(QStringLiteral("ESTADO")).trimmed().isEmpty())
        ExibeMsg(t("No pedido de venda, não foi informado a UF (estado) do destinatário, então será assumido valores "
                   "padrão para Aliq_ICMS e CFOP dos Ítens"),
            t("Falta da UF no Pedido"), MsgInformacao);
}

// Gives up in the two ways BtnRecuperarPedClick recognises: the flag lowered and a key of 0.
qint64 desistir(NotaEntrada& nota)
{
    nota.bRecuperandoPedido = false;
    return 0;
}
} // namespace

void definirEscolhaTipoDocumentoNF(EscolhaTipoDocumentoNF escolha)
{
    escolhaTipo() = std::move(escolha);
}

// Adds the stored line totals, without recomputing price times quantity; an order without lines
// gives zero.
Decimal Soma_Total_Itens(qint64 chave)
{
    Decimal soma;
    for (const LinhaDocumento& linha :
        Linhas_Documento(QStringLiteral("SELECT VALOR_TOTAL FROM VEN_ITENS WHERE CHAVE_TABELA = ?"), { chave }))
        soma = soma + linha.decimal(QStringLiteral("VALOR_TOTAL"));
    return soma;
}

// Returns the key of the first order loaded, or 0 when nothing was retrieved.
qint64 Recuperar_Pedido(NotaEntrada& nota, ServicosEntradaNF& servicos)
{
    nota.pedidosSelecionados.clear();
    // Without a registered callback the type stays blank, no selection opens and the retrieval is
    // given up.
    const QString tipo = escolhaTipo() ? escolhaTipo()() : QString();
    QList<qint64> chaves;
    TIDDocVenda documento;
    if (tipo == QLatin1String("OS")) {
        Seleciona_Documento_OS(documento);
        // A selection left blank converts to 0, which chavesUnicas removes below.
        chaves << documento.CHAVE_TABELA.trimmed().toLongLong();
    } else if (tipo == QLatin1String("PED")) {
        EscolhaDocumento& escolha = escolhaDocumento();
        Seleciona_Documento_Venda(QStringLiteral("PED"), true, false, false, QString(), true, documento);
        for (const int marcada : escolha.aChavesMarcadas)
            chaves << marcada;
        chaves = chavesUnicas(chaves);
        // Marked orders take precedence; the single chosen document is used when no valid mark
        // remains.
        if (chaves.isEmpty() && escolha.bDocumentoEscolhido && !documento.NR_PED_ORC_OS.isEmpty())
            chaves << documento.CHAVE_TABELA.trimmed().toLongLong();
    }
    chaves = chavesUnicas(chaves);
    // Every document is checked before carregar resets or fills anything, so a refusal loads no
    // part of the group.
    if (chaves.isEmpty() || !todosAceitos(nota, chaves, ModoRecuperacao::Escolhido))
        return desistir(nota);
    const bool confirmaEAvisa = servicos.politica().pedidoEscolhidoConfirmaEAvisa;
    if (confirmaEAvisa) {
        if (!confirmaRecuperacao(tipo, documento.NR_PED_ORC_OS))
            return desistir(nota);
        avisaDocumentoSemUF(chaves.first());
    }
    // Kept consumption at the resale question: the orders stay loaded, the totals wait for the user.
    carregar(nota, servicos, chaves, ModoRecuperacao::Escolhido);
    if (confirmaEAvisa)
        Aviso_PisCofins_Recuperado(t("um pedido"), t("um pedido para dentro da"));
    return chaves.first();
}

// The current order goes first and so supplies the header; marks equal to it or not above zero
// drop out. Confirmation is asked before the documents are checked, and a refusal at either point
// leaves the note as it was.
bool Recuperar_Pedidos_Marcados(NotaEntrada& nota, ServicosEntradaNF& servicos, const QString& sChave,
    const QString& sNumero, const QList<int>& marcados)
{
    const qint64 atual = sChave.trimmed().toLongLong();
    if (atual <= 0)
        return false;
    QList<qint64> chaves { atual };
    for (const int marcada : marcados)
        chaves << marcada;
    chaves = chavesUnicas(chaves);
    if (!confirmaRecuperacao(QStringLiteral("PED"), sNumero))
        return false;
    if (!todosAceitos(nota, chaves, ModoRecuperacao::Marcados))
        return false;
    avisaDocumentoSemUF(atual);
    // The result needs no test: the resale question, the one way to a false return, is not asked
    // for marked orders.
    carregar(nota, servicos, chaves, ModoRecuperacao::Marcados);
    Aviso_PisCofins_Recuperado(t("um pedido"), t("um pedido para dentro da"));
    return true;
}

} // namespace pellurix::nfe
