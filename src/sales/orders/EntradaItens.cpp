/*
 * Turns what is typed, scanned or picked on the item line into rows of TabItens. Resolve_Codigo
 * identifies the product, fills price, marker and taxes, and either returns the field to focus
 * next or goes straight on to Insere_Item. Insere_Item makes its checks before touching the list,
 * then writes the row, refreshes panels and totals, tells the recovery journal and empties the
 * line. The methods share m_doc: operacaoItem tells a new row from an altered one, while
 * sUltimoCodigoItem and bCodigoItemMudou decide whether a price is read again.
 */
#include "sales/orders/EntradaItens.h"

#include "platform/Relogio.h"
#include "sales/orders/FracaoItem.h"
#include "sales/orders/ImpostosItem.h"
#include "sales/orders/InteracaoItens.h"
#include "sales/orders/RecuperacaoPedido.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/seguranca/Acesso.h"

#include <QLocale>
#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kTituloIncluir = QStringLiteral(u"INCLUIR ÍTEM");

// Text that cannot be read counts as zero here. Where an invalid entry must be told from a zero,
// as in validaQuantidade, quantidadeDigitada is used instead.
Decimal texto2Decimal(const QString& texto)
{
    return lerNumero(QString(texto).trimmed().replace(QLatin1Char('.'), QLatin1Char(','))).value_or(Decimal());
}

QString nomeCurto(const QString& nome)
{
    return nome.left(37);
}

// Counts characters after the comma, not significant digits, so "1,25000" has five places even
// though its value needs two.
int casasDoTexto(const QString& texto)
{
    const qsizetype virgula = texto.indexOf(QLatin1Char(','));
    return virgula < 0 ? 0 : int(texto.size() - virgula - 1);
}
} // namespace

// Result of one search, kept apart by the field that matched, because the same text may be the
// code of one product and the barcode of another. Resolve_Codigo ranks them: code first, then
// barcode, then manufacturer's code.
struct EntradaItens::Achados {
    std::optional<ProdutoPedido> peloCodigo;
    QStringList peloBarras; // codes whose CODIGO_BARRA is the text
    QStringList peloFabricante;
    bool desativado = false;
};

EntradaItens::EntradaItens(DocumentoPedido& documento, InteracaoItens& interacao)
    : m_doc(documento)
    , m_ui(interacao)
{
}

// The rules below work on this copy of the settings, so a changed setting takes effect only after
// the next call.
void EntradaItens::recarregarConfig()
{
    m_config = Le_Config_Entrada_Itens();
}

// One query finds what the text names as a code, a barcode or a manufacturer's code.
EntradaItens::Achados EntradaItens::procura(const QString& texto) const
{
    Achados a;
    if (texto.isEmpty())
        return a;
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT CODIGO, CODIGO_BARRA, CODIGO_FABRICANTE, DESATIVADO FROM PRODUTOS "
                                        "WHERE CODIGO = ? OR CODIGO_BARRA = ? OR CODIGO_FABRICANTE = ? "
                                        "ORDER BY CODIGO"),
            { texto, texto, texto });
    bool ehCodigo = false;
    // Each row is compared again in memory with the blanks trimmed, to learn which of the three
    // columns matched. One row may count under several headings, and one deactivated product
    // matched by code or barcode is enough to mark the whole search.
    while (q.next()) {
        const CamposDaConsulta c(q);
        const QString codigo = c.texto(0).trimmed();
        const bool desativado = c.texto(3).trimmed() == QLatin1String("S");
        if (codigo == texto) {
            ehCodigo = true;
            a.desativado |= desativado;
        }
        if (c.texto(1).trimmed() == texto) {
            a.peloBarras << codigo;
            a.desativado |= desativado;
        }
        if (c.texto(2).trimmed() == texto)
            a.peloFabricante << codigo;
    }
    // The full product is read only when the text is a code; for the other matches the caller
    // reads the product it settles on.
    if (ehCodigo)
        a.peloCodigo = Le_Produto_Pedido(texto);
    return a;
}

// Keeps the last product read, so that Resolve_Codigo followed by Insere_Item for the same code
// costs one query. A different code replaces it, and a code that was not found is looked up again
// on the next call.
std::optional<ProdutoPedido> EntradaItens::produtoDaLinha(const QString& codigo)
{
    if (!m_produtoLido || m_produtoLido->CODIGO != codigo)
        m_produtoLido = Le_Produto_Pedido(codigo);
    return m_produtoLido;
}

void EntradaItens::digitaCodigo(const QString& texto)
{
    m_doc.linha.codigo = texto.toUpper();
    m_doc.paineis.avisos.clear();
    // The first character typed starts a new line, while a row taken back for alteration stays in
    // Alterando. The state returns to Navegando only when code, price and quantity are all empty
    // or zero, so clearing the code alone does not abandon a line that still has a price.
    if (m_doc.operacaoItem == OperacaoItem::Navegando && !m_doc.linha.codigo.isEmpty())
        m_doc.operacaoItem = OperacaoItem::Incluindo;
    else if (m_doc.linha.codigo.isEmpty() && m_doc.linha.valorUnitario.isZero()
        && texto2Decimal(m_doc.linha.quantidade).isZero())
        m_doc.operacaoItem = OperacaoItem::Navegando;
    m_doc.bCodigoItemMudou = m_doc.linha.codigo != m_doc.sUltimoCodigoItem;
}

bool EntradaItens::getInserindoItem() const
{
    const LinhaItem& l = m_doc.linha;
    // A quantity of 1 does not count as typing, because entraNaQuantidade fills it in by itself.
    // An empty code or "0", quantity "1" and price zero therefore mean that no line is in
    // progress, while quantity "2" alone means that one is.
    return (!l.codigo.isEmpty() && l.codigo != QLatin1String("0"))
        || (!l.quantidade.isEmpty() && texto2Decimal(l.quantidade) != Decimal(1)) || !l.valorUnitario.isZero();
}

void EntradaItens::MudaStatusOperacaoItem(OperacaoItem estado)
{
    m_doc.operacaoItem = estado;
}

// The marker holds group and discount around "#": "2#5,5" gives group 2 here and 5.5 in
// descontoDoMarcador. The bare "#" of an empty line gives group 0 and discount zero.
int EntradaItens::grupoDoMarcador() const
{
    return m_doc.linha.marcadorPreco.section(QLatin1Char('#'), 0, 0).trimmed().toInt();
}

Decimal EntradaItens::descontoDoMarcador() const
{
    return texto2Decimal(m_doc.linha.marcadorPreco.section(QLatin1Char('#'), 1));
}

// Reads the price again only when the code changed, the configuration demands it or the marker's
// group is not 1; otherwise the price already on the line is returned. The marker must be set
// before the call, since it names the group to read.
Decimal EntradaItens::Retorna_Preco_Item(const QString& codigoProduto)
{
    Decimal preco = m_doc.linha.valorUnitario;
    // A price typed by hand survives a second Enter on the same code.
    if (m_doc.bCodigoItemMudou || m_config.sempreAtualizarPreco || grupoDoMarcador() != 1) {
        preco = Preco_Grupo_Produto(codigoProduto, grupoDoMarcador());
        m_doc.sUltimoCodigoItem = m_doc.linha.codigo;
    }
    // The change is used up here, so a second pass over the same code keeps a price corrected by
    // hand in the meantime.
    m_doc.bCodigoItemMudou = false;
    return preco;
}

// Takes a percentage off the price: 10 on 50.00 gives 500.00, divided by 100 is 5.00, leaving
// 45.00. Two places more than the product hold a division by 100 exactly, so nothing is lost to
// rounding. A negative percentage raises the price.
Decimal EntradaItens::comDescontoCliente(const Decimal& preco, const Decimal& desconto) const
{
    const Decimal parte = desconto * preco;
    return preco - parte.dividido(Decimal(100), parte.escala() + 2, Arredondamento::MeioParaCima);
}

// A client discount on the product's group wins over a price typed by hand, because it is computed
// from the table price p. For a barcode, a negative or zero discount leaves p unchanged; for a
// typed code a negative one is applied as an increase. Without an applicable discount the decision
// passes to Retorna_Preco_Item, which may keep the line's price.
Decimal EntradaItens::precoPelaRegra(const ProdutoPedido& produto, const Decimal& p, bool peloCodigoBarras)
{
    if (m_config.descontoClientePorGrupo && p > Decimal()) {
        const auto d = Desconto_Cliente_Por_Grupo(m_doc.iCodigoClienteTela, produto.CODIGO_GRUPO);
        if (d && !d->isZero() && !(peloCodigoBarras && d->negativo()))
            return comDescontoCliente(p, *d);
        if (d && peloCodigoBarras)
            return p;
    }
    return Retorna_Preco_Item(produto.CODIGO);
}

// True means there is a real choice, that is, more than one price group. TabPreco is replaced even
// when the answer is false because a single group was found. An answer already given in the
// look-up opens the tables even if the configuration does not use them.
bool EntradaItens::Carrega_Tabelas_Preco(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return false;
    if (!m_config.outrasTabelasPreco && !m_doc.tabelaPrecoRespondida)
        return false;
    m_doc.TabPreco = Tabelas_Preco_Produto(texto);
    return m_doc.TabPreco.size() > 1;
}

void EntradaItens::ChamarFracao(const ProdutoPedido& produto)
{
    if (!m_config.pizzaria || !produto.fracionar)
        return;
    const int n = m_ui.escolherFracao(m_doc.paineis.descricao);
    if (n <= 0)
        return;
    // The count left here tells Resolve_Codigo that the quantity was settled by the fraction, so
    // the focus can skip that field. A refused choice leaves both the count and the quantity as
    // they were.
    m_doc.iContaFracao = n;
    m_doc.linha.quantidade = FormatNumAuto(QStringLiteral("QTDE"), m_doc.fracoes.Proxima_Fracao(n));
}

void EntradaItens::carregaTributos(const ProdutoPedido& produto)
{
    // Without NFC-e the line's taxes are left as they are; escreveLinha then stores empty ones in
    // the row, so nothing left over reaches it.
    if (m_config.nfceHabilitada)
        m_doc.linha.tributos = Carrega_Tributos(m_config, produto);
    m_doc.linha.endereco = produto.ENDERECO;
}

FocoItem EntradaItens::Resolve_Codigo()
{
    LinhaItem& l = m_doc.linha;
    // Exits through this lambda clear the fraction count, so it cannot affect the next product. If
    // a fraction already filled the quantity, a focus on Quantidade becomes ValorUnitario.
    const auto fim = [&](FocoItem foco) {
        if (m_doc.iContaFracao > 0 && foco == FocoItem::Quantidade)
            foco = FocoItem::ValorUnitario;
        m_doc.iContaFracao = 0;
        return foco;
    };
    l.codigo = l.codigo.toUpper();
    const QString texto = l.codigo;
    if (texto.isEmpty() || texto == QLatin1String("0"))
        return fim(InsereProduto_PeloForm_DeConsulta());

    Achados a = procura(texto);
    if (a.desativado) {
        ExibeMsg(QStringLiteral(u"Produto desativado, para utilizar este produto primeiro desmarque o campo "
                                u"[DESATIVADO] no cadastro deste produto."),
            QStringLiteral("PRODUTO DESATIVADO"), MsgInformacao);
        l.codigo.clear();
        return FocoItem::Codigo;
    }
    const QString inicio = QStringLiteral("Produto ") + texto + QStringLiteral(" encontrado tanto ");
    // These notes do not stop the entry; they tell the operator that the text was ambiguous, while
    // the order of the tests below decides which product is used.
    if (a.peloCodigo && !a.peloFabricante.isEmpty())
        m_doc.paineis.avisos << inicio + QStringLiteral("pelo campo CODIGO quanto pelo CODIGO FABRICANTE.");
    if (a.peloCodigo && !a.peloBarras.isEmpty())
        m_doc.paineis.avisos << inicio + QStringLiteral("pelo campo CODIGO quanto pelo CODIGO DE BARRAS.");
    if (!a.peloFabricante.isEmpty() && !a.peloBarras.isEmpty())
        m_doc.paineis.avisos << inicio + QStringLiteral("pelo campo CODIGO FABRICANTE quanto pelo CODIGO BARRAS.");

    // Scale label: the product part, prefixed by "2", is the short barcode of a weighed product.
    const LayoutEtiquetaBalanca& layout = m_config.etiqueta;
    bool etiqueta = false;
    // A label must have 13 characters, start with "2" and have its first tamanhoProduto + 1
    // characters registered as a barcode. With tamanhoProduto 4, the first five are looked up. The
    // registration test keeps an ordinary 13-digit barcode starting with "2" from being split into
    // product and quantity.
    if (texto.size() == 13 && texto.trimmed().startsWith(QLatin1Char('2')) && layout.tamanhoProduto > 0
        && !Codigos_Produto_Por(QStringLiteral("CODIGO_BARRA"), texto.left(layout.tamanhoProduto + 1)).isEmpty()) {
        const QString pesado = Produto_Pelo_Codigo_Balanca(texto, layout);
        if (!pesado.isEmpty()) {
            AvisoLeitura aviso;
            const TDadosConsultaCodBarras dados
                = Consulta_Codigo_Barras(l.quantidade, QString::number(m_doc.iCodigoClienteTela),
                    l.valorUnitario.isZero() ? QString() : textoCurto(l.valorUnitario), texto, &aviso);
            if (aviso.erro)
                ExibeMsg(aviso.texto, aviso.titulo, MsgErro);
            // The label supplies both code and quantity, so the line is overwritten and the
            // product read again under its own code. From here on it follows the path of a typed
            // code, except that etiqueta fixes price group 1 and inserts the row at once.
            l.codigo = dados.CodigoProduto;
            l.quantidade = FormatNumAuto(QStringLiteral("QTDE"), dados.Quantidade);
            a.peloCodigo = Le_Produto_Pedido(l.codigo);
            etiqueta = true;
        }
    }

    std::optional<ProdutoPedido> produto = a.peloCodigo;
    if (!produto && !a.peloBarras.isEmpty())
        produto = Le_Produto_Pedido(a.peloBarras.first());
    // Primes the product kept by produtoDaLinha, so the insertion that may follow need not query
    // it again.
    m_produtoLido = produto;

    Decimal p;
    if (produto) {
        if (etiqueta) {
            p = Preco_Grupo_Produto(produto->CODIGO, 1);
            l.marcadorPreco = QStringLiteral("1#0");
        } else if (Carrega_Tabelas_Preco(produto->CODIGO)) {
            // The table is asked for only while no group is remembered. Once chosen, the group
            // stays in sGrupoPrecoEscolhido and serves the following products without another
            // question; NovoItem does not clear it.
            if (!m_doc.tabelaPrecoRespondida && m_doc.sGrupoPrecoEscolhido.isEmpty()) {
                m_doc.bEscolhendoTabelaPreco = true;
                const std::optional<int> grupo
                    = m_ui.escolherTabelaPreco(m_doc.TabPreco, m_doc.sGrupoPrecoEscolhido.toInt());
                m_doc.bEscolhendoTabelaPreco = false;
                // Giving up the choice abandons the line. NovoItem also clears
                // bTabelaPrecoCancelada, so after this exit the flag is false again and only the
                // returned focus shows the outcome.
                if (!grupo) {
                    m_doc.bTabelaPrecoCancelada = true;
                    NovoItem();
                    return fim(FocoItem::Codigo);
                }
                m_doc.sGrupoPrecoEscolhido = QString::number(*grupo);
            }
            // The first group is the fallback when this product lacks the remembered one. With
            // groups 1 and 3 and "2" remembered, the first row is used and its number becomes the
            // remembered group, so marker, price and table name agree.
            const PrecoGrupo* escolhido = &m_doc.TabPreco.first();
            for (const PrecoGrupo& t : std::as_const(m_doc.TabPreco))
                if (QString::number(t.GRUPO_DE_PRECO) == m_doc.sGrupoPrecoEscolhido)
                    escolhido = &t;
            m_doc.sGrupoPrecoEscolhido = QString::number(escolhido->GRUPO_DE_PRECO);
            p = escolhido->PRECO_VENDA;
            l.tabelaPreco = escolhido->NOME;
            l.marcadorPreco = m_doc.sGrupoPrecoEscolhido + QStringLiteral("#0");
        } else {
            p = Preco_Grupo_Produto(produto->CODIGO, 1);
            l.tabelaPreco.clear();
            l.marcadorPreco = QStringLiteral("1#0");
        }
    }

    if (a.peloCodigo) { // a typed code, or the code a scale label named
        // The marker was set above because the price rule reads the group from it. The price comes
        // before the fraction dialog, and the taxes are loaded before a label is inserted, since
        // Insere_Item validates them.
        l.valorUnitario = precoPelaRegra(*produto, p, false);
        ChamarFracao(*produto);
        carregaTributos(*produto);
        if (etiqueta)
            return fim(Insere_Item() ? FocoItem::Codigo : FocoItem::Quantidade);
        return fim(FocoItem::Quantidade);
    }

    if (a.peloBarras.isEmpty()) { // a manufacturer's code, or nothing the look-up could not find
        // Matched by none of the three columns, the text leads to the look-up window instead of an
        // error.
        if (a.peloFabricante.isEmpty())
            return fim(InsereProduto_PeloForm_DeConsulta());
        if (a.peloFabricante.size() > 1
            && ExibeMsg(QStringLiteral(u"Foi encontrado mais de um produto com este mesmo código de fabrica, isto pode "
                                       u"gerar incoerência na hora de inserir o produto na venda,|Deseja continuar "
                                       u"assim mesmo ?||De qualquer forma terá que resolver isto depois.|"),
                   QStringLiteral(u"ERRO NA CONSULTA PELO CÓDIGO DE FABRICA"), MsgPergunta)
                != RespSim)
            return fim(FocoItem::Codigo);
        const auto fabricado = Le_Produto_Pedido(a.peloFabricante.first());
        l.codigo = fabricado->CODIGO;
        l.quantidade = QStringLiteral("1");
        l.marcadorPreco = QStringLiteral("1#0");
        // Marks the code as changed so that Retorna_Preco_Item reads the table price of group 1
        // instead of keeping whatever price the line had.
        m_doc.bCodigoItemMudou = true;
        l.valorUnitario = Retorna_Preco_Item(l.codigo);
        carregaTributos(*fabricado);
        return fim(FocoItem::Quantidade);
    }

    // A shared barcode is accepted only on confirmation, and then the first product in code order
    // is taken, because the search sorts by CODIGO. Any answer but yes leaves the text in the code
    // field.
    if (a.peloBarras.size() > 1
        && ExibeMsg(
               QStringLiteral(u"Foi encontrado mais de um produto com este mesmo código de barras, isto pode gerar "
                              u"incoerência na hora de inserir o produto na venda,|Deseja continuar assim mesmo "
                              u"?||De qualquer forma terá que resolver isto depois.|"),
               QStringLiteral(u"ERRO NA CONSULTA PELO CÓDIGO DE BARRAS"), MsgPergunta)
            != RespSim)
        return fim(FocoItem::Codigo);
    l.codigo = produto->CODIGO;
    // A quantity typed before scanning is kept, so typing 3 and then reading the barcode sells
    // three; only an empty one becomes 1.
    if (l.quantidade.trimmed().isEmpty())
        l.quantidade = QStringLiteral("1");
    ChamarFracao(*produto);
    l.valorUnitario = precoPelaRegra(*produto, p, true);
    carregaTributos(*produto);
    // A fraction stops at the price for confirmation. Any other barcode is inserted without
    // further keys, and if the insertion is refused the line stays filled with the focus on the
    // quantity.
    if (m_doc.iContaFracao > 0)
        return fim(FocoItem::ValorUnitario);
    return fim(Insere_Item() ? FocoItem::Codigo : FocoItem::Quantidade);
}

// Resolves the code only if it differs from the last one priced, so passing through the field
// again does not replace the price. For an unchanged code on a new line just the taxes and storage
// address are refreshed; on an altered row the saved taxes are kept.
FocoItem EntradaItens::saiDoCodigo()
{
    m_doc.bCodigoItemMudou = m_doc.linha.codigo != m_doc.sUltimoCodigoItem;
    if (m_doc.bCodigoItemMudou)
        return Resolve_Codigo();
    if (m_doc.operacaoItem == OperacaoItem::Incluindo)
        if (const auto produto = Le_Produto_Pedido(m_doc.linha.codigo))
            carregaTributos(*produto);
    return FocoItem::Quantidade;
}

FocoItem EntradaItens::InsereProduto_PeloForm_DeConsulta()
{
    LinhaItem& l = m_doc.linha;
    const std::optional<EscolhaProduto> escolha = m_ui.consultarProduto();
    if (!escolha) {
        // Leaving the look-up without a choice clears a new line, but a row under alteration keeps
        // its fields so that the change can continue.
        if (m_doc.operacaoItem != OperacaoItem::Alterando)
            NovoItem();
        return FocoItem::Codigo;
    }
    int grupo = 1;
    Decimal preco;
    if (escolha->grupoPreco) {
        grupo = *escolha->grupoPreco;
        preco = escolha->precoVenda;
        // Records that the table was already picked in the look-up, so Resolve_Codigo does not ask
        // for it a second time.
        m_doc.tabelaPrecoRespondida = true;
        const auto d = Desconto_Cliente_Por_Grupo(m_doc.iCodigoClienteTela, escolha->grupoProduto);
        // A client discount applies to price group 1 only. A choice of group 2 or higher is
        // replaced by group 1 and its table price, so that the discount is not added to another
        // group's price.
        if (d && *d > Decimal() && grupo >= 2) {
            ExibeMsg(QStringLiteral(u"Será aplicado o preço 1 (preço de tabela), pois quando existe desconto "
                                    u"pré-cadastrado para o cliente, só pode utilizar o preço 1, e você está tentando "
                                    u"utilizar o preço ")
                    + QString::number(grupo),
                QStringLiteral(u"ERRO VR UNITÁRIO"), MsgErro);
            grupo = 1;
            preco = Preco_Grupo_Produto(escolha->codigo, 1);
        }
    } else {
        preco = Preco_Grupo_Produto(escolha->codigo, 1);
    }
    l.marcadorPreco = QString::number(grupo) + QStringLiteral("#0");
    const auto produto = Le_Produto_Pedido(escolha->codigo);
    if (produto) {
        if (!Carrega_Tabelas_Preco(produto->CODIGO)) {
            l.tabelaPreco.clear();
            if (!escolha->grupoPreco)
                l.marcadorPreco = QStringLiteral("1#0");
        }
        if (m_config.descontoClientePorGrupo && preco > Decimal()) {
            const auto d = Desconto_Cliente_Por_Grupo(m_doc.iCodigoClienteTela, produto->CODIGO_GRUPO);
            if (d && !d->isZero())
                preco = comDescontoCliente(preco, *d);
        }
    }
    // digitaCodigo marks the code as changed, so the last code and the flag are set right after
    // it. Otherwise saiDoCodigo would resolve the same code again and could overwrite the price
    // chosen here.
    digitaCodigo(escolha->codigo);
    l.valorUnitario = preco;
    m_doc.sUltimoCodigoItem = l.codigo;
    m_doc.bCodigoItemMudou = false;
    if (produto) {
        if (m_doc.operacaoItem == OperacaoItem::Navegando)
            m_doc.operacaoItem = OperacaoItem::Incluindo;
        carregaTributos(*produto);
        ChamarFracao(*produto);
    }
    if (l.quantidade.trimmed().isEmpty())
        l.quantidade = QStringLiteral("1");
    DisplayItemEdicao(l.codigo, texto2Decimal(l.quantidade), preco);
    return l.codigo.isEmpty() ? FocoItem::Codigo : FocoItem::Quantidade;
}

FocoItem EntradaItens::lbPrecoClick()
{
    if (m_doc.linha.codigo.trimmed().isEmpty() || !Carrega_Tabelas_Preco(m_doc.linha.codigo)) {
        m_doc.linha.tabelaPreco.clear();
        return FocoItem::Codigo;
    }
    const QString copia = m_doc.sGrupoPrecoEscolhido;
    const std::optional<int> grupo = m_ui.escolherTabelaPreco(m_doc.TabPreco, copia.toInt());
    if (!grupo) {
        m_doc.bTabelaPrecoCancelada = true;
        return FocoItem::Codigo;
    }
    // The new group is set and the code marked as changed so that Resolve_Codigo prices the line
    // by it without asking. Afterwards the earlier group is put back, which confines this choice
    // to the current line.
    m_doc.sGrupoPrecoEscolhido = QString::number(*grupo);
    m_doc.bCodigoItemMudou = true;
    const FocoItem foco = Resolve_Codigo();
    m_doc.sGrupoPrecoEscolhido = copia;
    return foco;
}

std::optional<Decimal> EntradaItens::quantidadeDigitada() const
{
    return lerNumero(QString(m_doc.linha.quantidade).trimmed().replace(QLatin1Char('.'), QLatin1Char(',')));
}

// Tells unreadable, negative and zero quantities apart, each with its own message. After true,
// quantidadeDigitada surely holds a value above zero, and Insere_Item relies on that when it
// dereferences the result.
bool EntradaItens::validaQuantidade()
{
    const std::optional<Decimal> q = quantidadeDigitada();
    if (!q) {
        ExibeMsg(QStringLiteral(u"Impossível incluir ítem com quantidade inválida. |Digite a quantidade do ítem."),
            kTituloIncluir, MsgErro);
        return false;
    }
    if (!Valida_Valor_Nao_Negativo(QStringLiteral("Quantidade"), *q))
        return false;
    if (!(*q > Decimal())) {
        ExibeMsg(QStringLiteral(u"Impossível incluir ítem com quantidade zerada. |Digite a quantidade do ítem."),
            kTituloIncluir, MsgErro);
        return false;
    }
    return true;
}

// The item and the document are stored in columns of 7 whole digits (VEN_ITENS.VALOR_TOTAL, the totals of
// VEN_BASIC): a line that would not fit is refused here, in plain words, instead of failing at the save.
bool EntradaItens::dentroDosLimites(const Decimal& quantidade) const
{
    static const Decimal kMaiorTotal = Decimal::fromString(u"9999999.99");
    static const Decimal kMaiorQuantidade = Decimal::fromString(u"999999999999.999");
    const Decimal totalLinha = (m_doc.linha.valorUnitario * quantidade).arredondado(2, Arredondamento::MeioParaPar);
    Decimal totalDocumento = totalLinha;
    const ItemPedido* alterado = m_doc.operacaoItem == OperacaoItem::Alterando ? m_doc.itemAtual() : nullptr;
    // The row being altered is left out because its old total is about to be replaced. In a
    // document of 9,999,990.00, raising a row from 100.00 to 105.00 gives 9,999,995.00 and fits;
    // counting the old row too would give 10,000,095.00 and refuse it.
    for (const ItemPedido& item : m_doc.TabItens)
        if (&item != alterado)
            totalDocumento += item.VR_TOTAL;
    if (quantidade <= kMaiorQuantidade && totalLinha <= kMaiorTotal && totalDocumento <= kMaiorTotal)
        return true;
    ExibeMsg(QStringLiteral(u"Quantidade ou valor acima do limite.|O total do ítem e o total do documento não podem "
                            u"passar de 9.999.999,99.|Digite a quantidade do ítem."),
        kTituloIncluir, MsgErro);
    return false;
}

// Suggests 1 only when there is a code, so that an untouched line stays empty.
void EntradaItens::entraNaQuantidade()
{
    QString& q = m_doc.linha.quantidade;
    if (!m_doc.linha.codigo.trimmed().isEmpty() && (q.trimmed().isEmpty() || q.trimmed() == QLatin1String("0")))
        q = QStringLiteral("1");
}

FocoItem EntradaItens::enterNaQuantidade()
{
    if (m_doc.linha.codigo.trimmed().isEmpty())
        return FocoItem::Codigo;
    // Only an alteration is checked at this point; for a new line the same check waits until
    // Insere_Item.
    if (m_doc.operacaoItem == OperacaoItem::Alterando && !validaQuantidade())
        return FocoItem::Quantidade;
    return FocoItem::ValorUnitario;
}

FocoItem EntradaItens::saiDaQuantidade()
{
    QString& q = m_doc.linha.quantidade;
    // A scanner may fire while the cursor is on the quantity. The reading is moved to the code
    // field, the quantity becomes 1 and the code is resolved as if it had been read in the right
    // place.
    if (!Texto_Codigo_Barras_No_Campo(q).isEmpty()) {
        m_doc.linha.codigo = q.trimmed();
        q = QStringLiteral("1");
        m_doc.bCodigoItemMudou = true;
        return Resolve_Codigo();
    }
    if (casasDoTexto(q) > 4) {
        // Extra places are cut, not rounded: "1,23456" becomes 1.2345. The focus stays on the
        // field so that the operator sees the new value before going on.
        q = FormatNumAuto_Arred(QStringLiteral("QTDE"), texto2Decimal(q).arredondado(4, Arredondamento::Truncar));
        ExibeMsg(QStringLiteral(u"O Limite de casas decimais para o campo quantidade definido pela SEFAZ é de 4 casas. "
                                u"O valor será formatado para 4 casas decimais. Você também pode alterar o valor do "
                                u"campo QUANTIDADE."),
            QStringLiteral(u"Validação de Quantidade"), MsgInformacao);
        return FocoItem::Quantidade;
    }
    return FocoItem::ValorUnitario;
}

FocoItem EntradaItens::enterNoValorUnitario()
{
    LinhaItem& l = m_doc.linha;
    if (l.codigo.trimmed().isEmpty())
        return FocoItem::Codigo;
    // A barcode read into the price field goes to the code field.
    if (const QString lido = QString::number(l.valorUnitario.parteInteira());
        l.valorUnitario.normalizado().escala() == 0 && !Texto_Codigo_Barras_No_Campo(lido).isEmpty()) {
        // The price is emptied first, otherwise the digits of the barcode could be kept as the
        // unit price of the product it names.
        l.valorUnitario = {};
        l.codigo = lido;
        m_doc.bCodigoItemMudou = true;
        return Resolve_Codigo();
    }
    // Trailing zeros are dropped before counting, so only a value that truly needs more than ten
    // places is cut. The focus then stays here and a further Enter is needed to insert the row.
    if (l.valorUnitario.normalizado().escala() > 10) {
        l.valorUnitario = l.valorUnitario.arredondado(10, Arredondamento::Truncar);
        ExibeMsg(QStringLiteral(u"O limite de casas decimais para valor unitário é de 10 casas decimais. || O valor do "
                                u"produto será automaticamente formatado. Você também pode alterar o valor do campo "
                                u"VALOR UNITÁRIO. "),
            QStringLiteral("Limite de casas decimais"), MsgInformacao);
        return FocoItem::ValorUnitario;
    }
    if (!Insere_Item())
        return FocoItem::ValorUnitario;
    // Only a written row ends the table choice made in the look-up; after a refusal the line keeps
    // it for the next attempt.
    l.tabelaPreco.clear();
    m_doc.tabelaPrecoRespondida = false;
    return FocoItem::Codigo;
}

// Checks and questions come first and TabItens is touched only after the last of them, so false
// means that no row was added or changed. The line then keeps what was typed for correction, apart
// from tax fields cleared along the way.
bool EntradaItens::Insere_Item()
{
    LinhaItem& l = m_doc.linha;
    TributosItem& t = l.tributos;
    // Under regime "1" the ICMS rate is zeroed and the insertion goes on; the message only
    // informs.
    if (t.ALIQUOTA_ICMS > Decimal() && m_config.crt == QLatin1String("1")) {
        ExibeMsg(
            QStringLiteral(u"Você está configurado como empresa optante do SIMPLES NACIONAL, neste caso a alíquota "
                           u"de ICMS não deve ser informada, |este campo vai ser zerado agora automaticamente."),
            QStringLiteral(u"ERRO ALÍQUOTA DE ICMS"), MsgErro);
        t.ALIQUOTA_ICMS = {};
    }
    // Without NFC-e the tax fields stay empty and there is nothing to compare; a regime other than 1, 2
    // or 3 is reported by the tax checks below.
    const bool regimeValido = m_config.crt == QLatin1String("1") || m_config.crt == QLatin1String("2")
        || m_config.crt == QLatin1String("3");
    if (m_config.nfceHabilitada && regimeValido) {
        QString modo = QStringLiteral("COM_MSG");
        if (!CST_CSOSN_Compativel_CFOP(modo, m_config.crt, t.SITUACAO_TRIB, t.CSOSN.left(3), t.CFOP_ITENS, l.codigo))
            return false;
    }
    // The product: the code field as a code, else as a barcode.
    std::optional<ProdutoPedido> produto;
    if (!l.codigo.isEmpty() && l.codigo != QLatin1String("0")) {
        // The code is tried before the barcode because a line may reach this point without having
        // passed through Resolve_Codigo, or with search text in the code field.
        produto = produtoDaLinha(l.codigo);
        if (!produto)
            if (const QStringList barras = Codigos_Produto_Por(QStringLiteral("CODIGO_BARRA"), l.codigo);
                !barras.isEmpty())
                produto = Le_Produto_Pedido(barras.first());
    }
    // The question appears only outside regime "1", for a product without a benefit code and with
    // one of the listed CST values. Any answer but yes gives up the insertion.
    if (m_config.crt != QLatin1String("1") && produto && produto->BENEFICIO_FISC.isEmpty()
        && QStringList { QStringLiteral("020"), QStringLiteral("030"), QStringLiteral("040"), QStringLiteral("041"),
            QStringLiteral("050"), QStringLiteral("070") }
               .contains(t.SITUACAO_TRIB.trimmed())
        && ExibeMsg(QStringLiteral(u"Atenção!||O CST informado (") + t.SITUACAO_TRIB.trimmed()
                   + QStringLiteral(u") pode exigir o Código do Benefício Fiscal ao emitir uma NFC-e.|Caso não "
                                    u"informe o Código do Benefício Fiscal, a SEFAZ poderá rejeitar a nota.||")
                   + QStringLiteral(u"Para informar o código, vá ao cadastro de produtos, guia impostos.||Deseja "
                                    u"prosseguir mesmo assim?"),
               QStringLiteral(u"Benefício Fiscal"), MsgPergunta)
            != RespSim)
        return false;
    if (!produto) {
        if (m_doc.bAvisarCodigoNaoEncontrado)
            ExibeMsg(QStringLiteral(u"Código não encontrado"), QStringLiteral(u"INSERINDO ITEM"), MsgErro);
        return false;
    }
    if (!validaQuantidade())
        return false;
    const Decimal quantidade = *quantidadeDigitada();
    // Nothing returned by this call is looked at, so the stock check by itself does not make the
    // insertion return false.
    m_ui.validarEstoqueItem(produto->CODIGO, quantidade);
    if (!Valida_Valor_Nao_Negativo(QStringLiteral(u"Valor unitário"), l.valorUnitario))
        return false;
    if (l.valorUnitario.isZero()) {
        ExibeMsg(
            QStringLiteral(u"Impossível incluir ítem com valor unitário zerado. |Digite o valor unitário do ítem."),
            kTituloIncluir, MsgErro);
        return false;
    }
    if (!dentroDosLimites(quantidade))
        return false;
    if (m_config.nfceHabilitada) {
        if (const auto falha = Valida_Tributos_Item(m_config.crt, t, produto->NOME)) {
            ExibeMsg(falha->texto, falha->titulo, MsgErro);
            if (falha->limparCsosn)
                t.CSOSN.clear();
            return false;
        }
    }
    // The date belongs to the first row of a new document. Later rows keep it even if midnight
    // passes, and a saved document loaded for alteration is not dated again.
    if (m_doc.Operacao == OperacaoDocumento::Incluindo && m_doc.operacaoItem == OperacaoItem::Incluindo
        && m_doc.TabItens.isEmpty()) {
        m_doc.dataPedido = plataforma::hoje();
        m_doc.textoBarraStatus = QLatin1Char(' ')
            + QLocale(QLocale::Portuguese, QLocale::Brazil)
                  .toString(m_doc.dataPedido, QStringLiteral("dd 'de' MMMM 'de' yyyy"));
    }

    QString codigoAnterior;
    // An altered row is rewritten in place and keeps its ORDEM_ITEM. Its old code is noted first,
    // because escreveLinha overwrites it and the list of codes below still has to drop it.
    if (m_doc.operacaoItem == OperacaoItem::Alterando && m_doc.itemAtual()) {
        codigoAnterior = m_doc.itemAtual()->CODIGO;
        escreveLinha(*m_doc.itemAtual(), *produto, quantidade);
    } else {
        ItemPedido novo;
        // The number is taken before the append, as it is the current row count plus one: with two
        // rows in the list the new one is "003".
        novo.ORDEM_ITEM = textoOrdemItem(GerarNumProxItem());
        escreveLinha(novo, *produto, quantidade);
        // The last fraction of a pizza takes what the others left of its price.
        novo.VR_TOTAL = m_doc.fracoes.Total_Linha(quantidade, l.valorUnitario, Arredondamento::MeioParaPar);
        m_doc.TabItens.append(novo);
        m_doc.itemSelecionado = int(m_doc.TabItens.size() - 1);
    }
    DisplayItem();
    const Decimal total = TotalProdutosPed();
    // Comes after the row is in the list, so the total journaled with it includes it. Rows of a
    // document being imported are not journaled one by one.
    if (m_recuperacao && !m_doc.bImportandoDocumento)
        m_recuperacao->Registra_Recuperacao_Item(*m_doc.itemAtual(), total);
    m_ui.produtoGravado(produto->CODIGO);

    if (!codigoAnterior.isEmpty() && codigoAnterior != produto->CODIGO)
        m_listas.slCodigosNoPedido.removeAll(QLatin1Char('|') + codigoAnterior + QLatin1Char('|'));
    m_listas.slCodigosNoPedido.append(QLatin1Char('|') + produto->CODIGO + QLatin1Char('|'));
    // Forgetting the last code makes the next entry of the same product count as changed, so its
    // price is read from the table and not taken from this row.
    limpaMemoriaLinha();
    l.codigo.clear();
    l.quantidade.clear();
    l.valorUnitario = {};
    m_doc.operacaoItem = OperacaoItem::Navegando;
    DisplayItem();
    m_doc.bItemExcluidoAposTransferencia = true;
    return true;
}

// Writes the fields common to new and altered rows; ORDEM_ITEM and complemento are not touched.
// The caller must have validated the quantity, and for a new row it replaces VR_TOTAL afterwards
// with the one the fractions give.
void EntradaItens::escreveLinha(ItemPedido& item, const ProdutoPedido& produto, const Decimal& quantidade)
{
    const LinhaItem& l = m_doc.linha;
    item.CODIGO = produto.CODIGO;
    item.NOME = produto.NOME.left(60);
    item.UND = produto.MEDIDA.left(3);
    item.quantidade = quantidade;
    item.valorUnitario = l.valorUnitario;
    // Ties go to the even cent: 0.5 x 4.69 is 2.345 and becomes 2.34. dentroDosLimites rounds the
    // same way, so the limit is tested on the total this method writes.
    item.VR_TOTAL = (l.valorUnitario * quantidade).arredondado(2, Arredondamento::MeioParaPar);
    const int grupo = grupoDoMarcador();
    // A marker without a group, such as "#", falls back to the lowest price group, so the row does
    // not carry group 0.
    item.GR_PRECO_PRODUTO = grupo > 0 ? grupo : Menor_Grupo_Preco();
    item.VR_DESC_GR_CLIENTE = descontoDoMarcador();
    item.tributos = m_config.nfceHabilitada ? l.tributos : TributosItem {};
    item.ENDERECO_PROD = produto.ENDERECO;
    item.BUSCA = m_doc.sTextoBuscaItem.left(100);
}

void EntradaItens::limpaMemoriaLinha()
{
    m_produtoLido.reset();
    m_doc.sUltimoCodigoItem.clear();
    m_doc.sTextoBuscaItem.clear();
}

QString EntradaItens::descricaoPainel(
    const ProdutoPedido* produto, const QString& codigo, const QString& nome, const Decimal& quantidade) const
{
    if (produto && produto->fracionar && m_config.restaurante) {
        // Compared as text with two places, so a third held as 0.33 or 0.333 is shown as "1/3".
        // Other quantities of such a product show number and name without the code.
        const QString q = quantidade.toString(2);
        if (q == QLatin1String("0.50"))
            return QStringLiteral("1/2 ") + nomeCurto(nome);
        if (q == QLatin1String("0.33"))
            return QStringLiteral("1/3 ") + nomeCurto(nome);
        if (q == QLatin1String("0.25"))
            return QStringLiteral("1/4 ") + nomeCurto(nome);
        return FormatNumAuto(QStringLiteral("QTDE"), quantidade) + QLatin1Char(' ') + nome;
    }
    return FormatNumAuto(QStringLiteral("QTDE"), quantidade) + QLatin1Char(' ') + codigo + QLatin1Char(' ')
        + nomeCurto(nome);
}

void EntradaItens::DisplayItem()
{
    const ItemPedido* item = m_doc.itemAtual();
    // With no row selected the panels keep their text, which lets a message such as the one after
    // a deletion remain when the list becomes empty.
    if (!item)
        return;
    if (item->quantidade.isZero() && item->NOME.isEmpty() && item->VR_TOTAL.isZero()) {
        m_doc.paineis.descricao.clear();
        m_doc.paineis.total.clear();
        return;
    }
    // The fraction prefix needs the product's flag: read only where restaurants are configured.
    std::optional<ProdutoPedido> produto;
    if (m_config.restaurante)
        produto = Le_Produto_Pedido(item->CODIGO);
    m_doc.paineis.descricao
        = descricaoPainel(produto ? &*produto : nullptr, item->CODIGO, item->NOME, item->quantidade);
    m_doc.paineis.total = formatarComMascara(item->VR_TOTAL, QStringLiteral(",##0.00"));
}

// Shows a line that is not yet a row, so product, quantity and price come as arguments. An unknown
// code gives an empty name and leaves the notes of the previous product in place.
void EntradaItens::DisplayItemEdicao(const QString& codigo, const Decimal& quantidade, const Decimal& preco)
{
    const auto produto = Le_Produto_Pedido(codigo);
    m_doc.paineis.descricao
        = descricaoPainel(produto ? &*produto : nullptr, codigo, produto ? produto->NOME : QString(), quantidade);
    m_doc.paineis.total = formatarComMascara(quantidade * preco, QStringLiteral(",##0.00"));
    m_doc.paineis.fracao.clear();
    if (produto)
        m_doc.paineis.observacoes = (produto->OBS1.trimmed().isEmpty() && produto->OBS2.trimmed().isEmpty())
            ? QString()
            : produto->OBS1 + QLatin1Char('\n') + produto->OBS2;
}

// Empties the line and its memory without touching TabItens, so an altered row keeps its saved
// values. Taxes and marker are reset too, since a later insertion would copy them.
// sGrupoPrecoEscolhido is kept, and the chosen price table thus serves the next product.
bool EntradaItens::NovoItem()
{
    m_doc.paineis.avisos.clear();
    m_doc.bAvisarCodigoNaoEncontrado = true;
    LinhaItem& l = m_doc.linha;
    l.codigo.clear();
    l.quantidade.clear();
    l.valorUnitario = {};
    l.marcadorPreco = QStringLiteral("#");
    l.tributos = {};
    l.endereco.clear();
    l.tabelaPreco.clear();
    limpaMemoriaLinha();
    m_doc.tabelaPrecoRespondida = false;
    m_doc.bEscolhendoTabelaPreco = false;
    m_doc.bTabelaPrecoCancelada = false;
    DisplayItem();
    m_doc.paineis.observacoes.clear();
    TotalProdutosPed();
    m_doc.operacaoItem = OperacaoItem::Navegando;
    return true;
}

bool EntradaItens::funcaoCancelaItem()
{
    m_doc.paineis.avisos.clear();
    return NovoItem();
}

bool EntradaItens::funcaoAlterarItem()
{
    m_doc.paineis.avisos.clear();
    m_doc.bAvisarCodigoNaoEncontrado = true;
    limpaMemoriaLinha();
    const ItemPedido* item = m_doc.itemAtual();
    if (!item || item->CODIGO.isEmpty()) {
        if (m_doc.temItens())
            ExibeMsg(
                QStringLiteral(u"Selecione o ítem para depois alterar"), QStringLiteral(u"ALTERAR ÍTEM"), MsgAviso);
        else
            ExibeMsg(QStringLiteral(u"Não contém ítem lançado"), QStringLiteral(u"ALTERAR ÍTEM"), MsgErro);
        // The answer is true even with no row to alter, so it does not tell whether an alteration
        // began; operacaoItem does.
        return true;
    }
    LinhaItem& l = m_doc.linha;
    l.codigo = item->BUSCA.trimmed().isEmpty() ? item->CODIGO : item->BUSCA;
    // Set after limpaMemoriaLinha, which clears it. When the field shows the row's own code,
    // leaving it finds no change and the saved price stays instead of being replaced by the table
    // price.
    m_doc.sUltimoCodigoItem = item->CODIGO;
    l.quantidade = item->textoQtde();
    l.valorUnitario = item->valorUnitario;
    l.marcadorPreco = QString::number(item->GR_PRECO_PRODUTO) + QLatin1Char('#') + textoCurto(item->VR_DESC_GR_CLIENTE);
    l.tributos = item->tributos;
    l.endereco = item->ENDERECO_PROD;
    if (Carrega_Tabelas_Preco(item->CODIGO)) {
        // Remembers the row's own group, so a new resolution of the code prices it by the same
        // table without asking.
        m_doc.sGrupoPrecoEscolhido = QString::number(item->GR_PRECO_PRODUTO);
        for (const PrecoGrupo& t : std::as_const(m_doc.TabPreco))
            if (t.GRUPO_DE_PRECO == item->GR_PRECO_PRODUTO)
                l.tabelaPreco = t.NOME;
    }
    m_doc.operacaoItem = OperacaoItem::Alterando;
    return true;
}

bool EntradaItens::funcaoExcluirItem()
{
    if (!Verifica_Acesso(QStringLiteral("PED_ITEM_EXC"), true))
        return false;
    m_doc.paineis.avisos.clear();
    limpaMemoriaLinha();
    m_doc.bAvisarCodigoNaoEncontrado = true;
    const ItemPedido* item = m_doc.itemAtual();
    if (!item || item->ORDEM_ITEM.isEmpty()) {
        if (m_doc.temItens())
            ExibeMsg(
                QStringLiteral(u"Selecione o ítem para depois cancelar"), QStringLiteral(u"CANCELAR ÍTEM"), MsgAviso);
        else
            ExibeMsg(QStringLiteral(u"Não contém ítem lançado"), QStringLiteral(u"CANCELAR ÍTEM"), MsgErro);
        return false;
    }
    if (ExibeMsg(item->ORDEM_ITEM + QStringLiteral(" - ") + item->NOME
                + QStringLiteral(u"|Confirma o cancelamento do ítem?"),
            QStringLiteral(u"CANCELAR ÍTEM"), MsgPergunta)
        != RespSim)
        return false;
    // Code and number are copied because item points into TabItens and is no longer valid after
    // removeAt.
    const QString codigo = item->CODIGO;
    const int ordem = item->ORDEM_ITEM.toInt();
    if (!item->quantidade.isZero()) {
        // Gives the deleted fraction back to the running count, which decides the next fraction
        // and the price left for the last one.
        if (const auto produto = Le_Produto_Pedido(codigo); produto && produto->fracionar)
            m_doc.fracoes.Fracao_Excluida(item->quantidade);
    }
    const int posicao = m_doc.itemSelecionado;
    m_doc.TabItens.removeAt(posicao);
    m_doc.paineis.descricao = QStringLiteral(u"Ítem cancelado com sucesso");
    m_doc.paineis.total.clear();
    m_doc.bItemExcluidoAposTransferencia = true;
    // The journal is told the number the row had, so this must use the copy taken before the rows
    // are renumbered.
    if (m_recuperacao)
        m_recuperacao->Exclui_Item(ordem);
    // Closes the gap in the numbers: after deleting "002" of three rows, the former "003" becomes
    // "002". GerarNumProxItem depends on this, because a count plus one would otherwise repeat an
    // existing number.
    CorrigeDuplicidadeORDEM();
    funcaoCancelaItem();
    // The row that now bears the deleted number (the next one) is selected.
    m_doc.itemSelecionado = m_doc.TabItens.isEmpty() ? -1 : std::min(posicao, int(m_doc.TabItens.size() - 1));
    const QString marca = QLatin1Char('|') + codigo + QLatin1Char('|');
    if (m_ui.consultaMantida())
        m_listas.lstProdutosRetirados.append(marca);
    // An altered row with an unchanged code adds its mark again, so a code may be listed several
    // times; removeAll takes out each copy.
    m_listas.slCodigosNoPedido.removeAll(marca);
    const Decimal total = TotalProdutosPed();
    if (m_recuperacao)
        m_recuperacao->Registra_Recuperacao_Cliente(QStringLiteral("VALOR_TOT_DOC"), Texto_Total_Recuperacao(total));
    return true;
}

int EntradaItens::GerarNumProxItem() const
{
    return int(m_doc.TabItens.size()) + 1;
}

bool EntradaItens::CorrigeDuplicidadeORDEM()
{
    for (int i = 0; i < m_doc.TabItens.size(); ++i)
        m_doc.TabItens[i].ORDEM_ITEM = textoOrdemItem(i + 1);
    return true;
}

bool EntradaItens::ItemLancado() const
{
    return m_doc.temItens() || (m_doc.itemAtual() && !m_doc.itemAtual()->ORDEM_ITEM.isEmpty());
}

Decimal EntradaItens::TotalVolumes() const
{
    Decimal soma;
    for (const ItemPedido& item : m_doc.TabItens)
        soma += item.quantidade;
    return soma;
}

// True means that the document may go on, not that the limit was passed. With a limit of 25, 25
// rows are accepted and 26 refused; "0" means no limit. An empty setting is stored as 25 and read
// again, and a text that is no number refuses the document with a message.
bool EntradaItens::Excedeu_qtde_itens_ped()
{
    const QString chave = QStringLiteral("Pedido-NrMaximoItens_NaTela");
    QString limite = Le_Config_Silencioso(QStringLiteral("TXT"), chave, false).trimmed();
    if (limite.isEmpty()) {
        ConfigGrava(chave, QStringLiteral("25"), QStringLiteral("N"));
        limite = Le_Config_Silencioso(QStringLiteral("TXT"), chave, false).trimmed();
    }
    if (limite == QLatin1String("0"))
        return true;
    bool ok = false;
    const int maximo = limite.toInt(&ok);
    if (!ok) {
        ExibeMsg(QStringLiteral(u"A quantidade de ítens permitido para|o documento deve ser configurada."),
            QStringLiteral(u"QUANTIDADE ÍTENS"), MsgErro);
        return false;
    }
    if (maximo < m_doc.TabItens.size()) {
        ExibeMsg(QStringLiteral(u"A quantidade de ítens permitido foi excedida.||Quantidade de itens permitido : ")
                + QString::number(maximo),
            QStringLiteral(u"QUANTIDADE ÍTENS"), MsgAviso);
        return false;
    }
    return true;
}

// Compares each row's unit price with its table price and needs approval for differences the user
// has no right to make. A user with both rights skips the comparison; one with a single right is
// asked only about the other direction.
bool EntradaItens::AutorizarItensCancelados_ValorProduto(int codigoCliente)
{
    const bool menor = Verifica_Acesso(QStringLiteral("ORC_AVR_MENOR"), false);
    const bool maior = Verifica_Acesso(QStringLiteral("ORC_AVR_MAIOR"), false);
    if (menor && maior)
        return true;
    const int n = Casas_Decimais_Moeda();
    QList<ItemValorAlterado> listados;
    bool haAbaixo = false;
    bool haAcima = false;
    for (const ItemPedido& item : std::as_const(m_doc.TabItens)) {
        if (item.CODIGO.isEmpty())
            continue;
        const int grupo = item.GR_PRECO_PRODUTO > 0 ? item.GR_PRECO_PRODUTO : Menor_Grupo_Preco();
        // Table price, discounted price and row price are rounded to the same currency places, so
        // a difference beyond them is ignored. With two places, 50.00 less 10 percent gives 45.00:
        // a row at 44.00 is listed as below, one at 45.004 is not listed.
        Decimal tabela = Preco_Grupo_Produto(item.CODIGO, grupo).arredondado(n, Arredondamento::MeioParaCima);
        // Client 1, the unidentified consumer, gets no group discount here, so his rows are
        // compared with the plain table price.
        if (m_config.descontoClientePorGrupo && codigoCliente != 1) {
            const auto produto = Le_Produto_Pedido(item.CODIGO);
            const auto d = produto ? Desconto_Cliente_Por_Grupo(codigoCliente, produto->CODIGO_GRUPO) : std::nullopt;
            if (d && !d->isZero())
                tabela = comDescontoCliente(tabela, *d).arredondado(n, Arredondamento::MeioParaCima);
        }
        const Decimal valor = item.valorUnitario.arredondado(n, Arredondamento::MeioParaCima);
        if (valor < tabela && !menor) {
            listados.append({ item.ORDEM_ITEM, item.CODIGO, item.NOME, tabela, valor, true });
            haAbaixo = true;
        } else if (valor > tabela && !maior) {
            listados.append({ item.ORDEM_ITEM, item.CODIGO, item.NOME, tabela, valor, false });
            haAcima = true;
        }
    }
    if (listados.isEmpty())
        return true;
    if (!m_ui.autorizarValoresAlterados(listados))
        return false;
    // Approval of the list is not enough: the right is checked again, this time with true, and
    // only for the directions that occurred.
    if (haAbaixo && !Verifica_Acesso(QStringLiteral("ORC_AVR_MENOR"), true))
        return false;
    if (haAcima && !Verifica_Acesso(QStringLiteral("ORC_AVR_MAIOR"), true))
        return false;
    return true;
}

// Adds up the rows afresh at each call and also refreshes the total and volume panels, which is
// why some callers ignore the result. Call it after the list has changed.
Decimal EntradaItens::TotalProdutosPed()
{
    Decimal total;
    for (const ItemPedido& item : std::as_const(m_doc.TabItens))
        total += item.VR_TOTAL;
    total = total.arredondado(2, Arredondamento::MeioParaPar);
    m_doc.paineis.totalProdutos = formatarComMascara(total, Mascara_Moeda());
    const Decimal volumes = TotalVolumes();
    m_doc.paineis.volumes
        = formatarComMascara(volumes, Valor_Sem_Decimais(volumes) ? QStringLiteral("0") : QStringLiteral("0.00"));
    return total;
}

void EntradaItens::mostraItemSelecionado()
{
    DisplayItem();
    const bool digitando
        = (m_doc.operacaoItem == OperacaoItem::Alterando || m_doc.operacaoItem == OperacaoItem::Incluindo)
        && !m_doc.linha.codigo.isEmpty();
    // Follows the grid selection, but not while a code is being typed: the selected row's taxes
    // would then replace those loaded for the new product and be written into its row.
    if (const ItemPedido* item = m_doc.itemAtual(); item && !digitando) {
        m_doc.linha.tributos = item->tributos;
        m_doc.linha.endereco = item->ENDERECO_PROD;
    }
}

bool EntradaItens::InformarValorTotalItem()
{
    if (!Verifica_Acesso(QStringLiteral("ORC_AVR_MENOR"), true)
        || !Verifica_Acesso(QStringLiteral("ORC_AVR_MAIOR"), true))
        return false;
    const QString titulo = QStringLiteral(u"INFORMAR VALOR TOTAL ÍTEM");
    ItemPedido* item = m_doc.itemAtual();
    if (!item || Localiza_CodigoProduto(item->CODIGO).isEmpty()) {
        if (m_doc.temItens())
            ExibeMsg(QLatin1Char('[') + (item ? item->CODIGO : QString())
                    + QStringLiteral(
                        u"]|Produto não foi encontrado.|Impossível informar valor total do ítem.|Selecione "
                        u"o ítem e depois informe o valor total."),
                titulo, MsgErro);
        else
            ExibeMsg(QStringLiteral(u"Nenhum ítem foi lançado no documento.|Impossível informar valor total do ítem."),
                titulo, MsgErro);
        return false;
    }
    if (item->valorUnitario.isZero() && item->quantidade.isZero()) {
        ExibeMsg(QStringLiteral(u"Valor unitário ou quantidade do ítem deve ser informado. Impossível informar valor "
                                u"total do ítem."),
            titulo, MsgErro);
        return false;
    }
    // A cancelled dialog counts as zero, and a zero total changes nothing.
    const Decimal total = m_ui.digitarValorTotal().value_or(Decimal());
    if (total.isZero())
        return false;
    // The unit price is the fixed side when there is one, and the quantity is adjusted: a total of
    // 10.00 at 3.00 gives 3.333333 before formatting. Only a row with price zero has its price
    // computed from the quantity, so the divisor is not zero in either case.
    if (!item->valorUnitario.isZero())
        item->quantidade = texto2Decimal(FormatNumAuto(
            QStringLiteral("QTDE"), total.dividido(item->valorUnitario, 6, Arredondamento::MeioParaCima)));
    else
        item->valorUnitario = texto2Decimal(
            FormatNumAuto(QStringLiteral("MONET"), total.dividido(item->quantidade, 10, Arredondamento::MeioParaCima)));
    // The typed total is stored as it is and not multiplied again: 3.333333 x 3.00 would give
    // 9.999999 instead of 10.00.
    item->VR_TOTAL = total;
    if (m_recuperacao)
        m_recuperacao->Registra_Recuperacao_Item(*item, TotalProdutosPed());
    funcaoCancelaItem();
    return true;
}

bool EntradaItens::AlteraDescricaoProduto()
{
    if (!m_config.complementoProduto)
        return false;
    const QString titulo = QStringLiteral("COMPLEMENTO/GRADE DO PRODUTO");
    ItemPedido* item = m_doc.itemAtual();
    const auto produto = item ? Le_Produto_Pedido(item->CODIGO) : std::nullopt;
    if (!produto) {
        if (m_doc.temItens())
            ExibeMsg(QStringLiteral(u"Selecione o ítem para depois informar o complemento/grade do produto"), titulo,
                MsgAviso);
        else
            ExibeMsg(QStringLiteral(u"Não contém ítem lançado"), titulo, MsgErro);
        return false;
    }
    const int l = int(produto->NOME.size());
    // The row's name is product name, one blank and complement, within 60 characters. For a name
    // of 20 characters the present complement starts at index 21, and 39 remain for it: 20 + 1 +
    // 39 = 60.
    const std::optional<QString> complemento = m_ui.digitarComplemento(item->NOME.mid(l + 1, 60 - l), 59 - l);
    if (!complemento)
        return false;
    item->complemento = complemento->trimmed();
    // Rebuilt from the registered name, so a new complement replaces the earlier one instead of
    // being added after it.
    item->NOME = (produto->NOME + QLatin1Char(' ') + item->complemento).left(60);
    funcaoCancelaItem();
    return true;
}

} // namespace pellurix
