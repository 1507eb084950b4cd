/*
 * Takes the order screen from its items tab to the client, extras or closing tab, or holds it
 * where it is. BtnProsseguirParaCliClick runs a fixed sequence over one shared DocumentoPedido:
 * the line being typed becomes a row, the rows are checked and summed, the service row is rebuilt
 * from that sum, and then come salesperson, rights, receivables and client data. A refusal returns
 * at once, but changes already made to the document stay, so a second click starts from them.
 * Failed client data still counts as an advance, because the screen must open the client tab to
 * have it corrected.
 */
#include "sales/orders/ProsseguirCliente.h"

#include "finance/receivables_payables/ContasVencidasCliente.h"
#include "platform/Relogio.h"
#include "sales/orders/ClienteBloqueado.h"
#include "sales/orders/EntradaItens.h"
#include "sales/orders/PassoCliente.h"
#include "sales/orders/ProdutoPedido.h"
#include "sales/orders/RecuperacaoPedido.h"
#include "sales/orders/VendedorPedido.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/datas/Datas.h"
#include "shared/documentos/ChecagemCliente.h"
#include "shared/fiscal/TributosGorjeta.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/ValidacaoCampos.h"

namespace pellurix {

namespace {

const QString mascaraDataVazia = QStringLiteral("  /  /    ");

QString configTexto(const char* chave)
{
    return Le_Config(QStringLiteral("TXT"), QString::fromLatin1(chave));
}

// The comparison is exact: an absent key, a lower-case "s" or a padded value all count as no.
bool configSim(const char* chave)
{
    return configTexto(chave) == QLatin1String("S");
}

// A blank date is handed to the validators as the empty mask, the form a masked edit shows, so
// they can tell an empty field from a badly typed one.
QString comoMascara(const QString& data)
{
    return data.trimmed().isEmpty() ? mascaraDataVazia : data;
}

bool produtoComTaxaServico(const QString& codigo)
{
    return MostraCampo_Txt(
               QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("POSSUI_TAXA_DE_SERV"))
        == QLatin1String("S");
}

// Compares the quantity with its own whole part: 2,5 against 2 differs and counts as a fraction,
// while 3 against 3 does not.
bool quantidadeFracionada(const Decimal& quantidade)
{
    return !(quantidade == Decimal(quantidade.parteInteira()));
}

// Express payment: a new document without payment lines gets one cash line for the net total; a saved
// document shows the values of its lines in the payment fields, by the nature of each line's plan.
void preparaPagamentoExpresso(DocumentoPedido& d, bool incluindo)
{
    FechamentoPedido& f = d.fechamento;
    if (f.sModoPagamento != QLatin1String("EXPRESSA"))
        return;
    if (incluindo) {
        // Existing payment lines are left alone, so passing through this step again while
        // including does not add a second cash line.
        if (d.TabPlanos.isEmpty()) {
            // The totals come first because C_TotalLiq is read through the reference in the next
            // statement; in the other order the cash line would carry the total of an earlier
            // pass.
            CalculaTotaisFechamento(d);
            InserePlanoAuto_EXPRESSA(d, TipoPagamento::Dinheiro, true, f.C_TotalLiq, plataforma::hoje());
        }
        return;
    }
    PreenchePagamentosDasLinhas(d);
}

// The client code of the tab as CLIENTES holds it; 0 when there is no such client.
int codigoClienteRegistrado(const QString& texto)
{
    // The text goes through a number before the lookup, so "00012" searches for 12. Blank or
    // non-numeric text gives 0 without a query, and callers treat 0 as no client.
    bool ok = false;
    const qint64 codigo = texto.trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    return MostraCampo_Num(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), QString::number(codigo),
        QStringLiteral("CODIGO_CLIENTE"))
        .toInt();
}

// Both refusals keep the items tab; this one also sends the focus to the item code, while
// ficaNaTela leaves it where it was.
ResultadoProsseguir voltaAosItens()
{
    return { false, AbaPedido::Itens, QStringLiteral("C_CodigoItem"), true };
}

ResultadoProsseguir ficaNaTela()
{
    return { false, AbaPedido::Itens, QString(), true };
}

// Service rows go and the base is summed again over the others.
void contaBaseServico(DocumentoPedido& documento, int& n, Decimal& b)
{
    // The count and the sum must describe the rows without the service row, or the charge would be
    // taken on itself and the next row number would be one too high.
    const QString servico = Produto_Servico_Garcom();
    n = 0;
    b = Decimal();
    for (qsizetype i = 0; i < documento.TabItens.size();) {
        const ItemPedido& item = documento.TabItens[i];
        if (item.CODIGO.trimmed() == servico) {
            // After a removal the scan starts again from the first row with n and b at zero. It
            // still ends, since each restart has one row fewer. The reference item is dead from
            // here on and must not be read.
            documento.TabItens.removeAt(i);
            n = 0;
            b = Decimal();
            i = 0;
            continue;
        }
        if (produtoComTaxaServico(item.CODIGO))
            b += item.VR_TOTAL;
        ++n;
        ++i;
    }
}

} // namespace

// The default answers nothing, which the caller takes as a cancelled dialog; a screen that can be
// asked for the document type has to override it.
std::optional<TipoDocumento> InteracaoProsseguir::confirmarTipoDocumento(TipoDocumento)
{
    return std::nullopt;
}

QString Produto_Servico_Garcom()
{
    return configTexto("PEDIDO-COD_PROD_REF_SERVICO_GARCON").trimmed();
}

// With rows of 50,00 and 30,00 bearing the charge and one that does not, n is 3 and b is 80,00; at
// 10 % the new row is number 4 and worth 8,00. The caller's n is trusted only together with a base
// other than zero.
bool Insere_Gorjeta(DocumentoPedido& documento, int n, Decimal b, RecuperacaoPedido* recuperacao)
{
    // A zero base means either that nothing was summed yet or that no row bears the charge.
    // Counting again settles which, and also removes service rows already in the document.
    if (b.isZero())
        contaBaseServico(documento, n, b);
    const Decimal valor = Valor_Gorjeta(b);
    if (valor.isZero())
        return false;
    const QString codigo = Produto_Servico_Garcom();
    // The product may be missing from the register. The row is still added then, with name, CST,
    // CFOP and CSOSN left empty.
    const std::optional<ProdutoPedido> produto = Le_Produto_Pedido(codigo);

    ItemPedido item;
    item.CODIGO = codigo;
    item.UND = QStringLiteral("UND");
    item.GR_PRECO_PRODUTO = 1;
    item.ORDEM_ITEM = textoOrdemItem(n + 1);
    // Quantity 1 makes the unit price, the row total and the ICMS base the same amount.
    item.quantidade = Decimal(1);
    item.valorUnitario = valor;
    item.VR_TOTAL = valor;
    item.NOME = produto ? produto->NOME : QString();
    TributosItem& t = item.tributos;
    t.BASE_CALC_ICMS = valor;
    t.CST_PIS_COFINS = QStringLiteral("07");
    t.SITUACAO_TRIB = produto ? produto->CST_PARA_DENTRO : QString();
    const QString aliquota = MostraCampo_Num(QStringLiteral("PRODUTOS_TRIB"), QStringLiteral("CODIGO_PRODUTO"), codigo,
        QStringLiteral("ALIQ_ICMS_INTERNA"),
        Condicao(QStringLiteral(" and CODIGO_FILIAL = ?"), { sessao().iCodigoFilial }));
    // The rate may come with a decimal comma, which is turned into a point before parsing: "18,00"
    // becomes 18.00. Text that does not parse gives a rate of zero.
    t.ALIQUOTA_ICMS = Decimal::parse(QString(aliquota).replace(QLatin1Char(','), QLatin1Char('.'))).value_or(Decimal());
    t.CFOP_ITENS = produto ? produto->CFOP_PADRAO_PARA_DENTRO : QString();
    t.NCM = QStringLiteral("00000000");
    t.CSOSN = produto ? produto->CSOSN_PARA_DENTRO : QString();
    // Where the state does not tax the charge, the data the configuration promised for it.
    if (const std::optional<TributosGorjeta> isenta = Tributos_Gorjeta()) {
        // These override the product's own tax data, so the block must stay after the assignments
        // above and before the ICMS is worked out; the cleared rate then yields an ICMS of zero.
        t.SITUACAO_TRIB = isenta->situacaoTrib;
        t.CSOSN = isenta->csosn;
        t.CFOP_ITENS = isenta->cfopDentro.toString(3);
        t.ALIQUOTA_ICMS = {};
    }
    // A rate of 18 on a charge of 8,00 gives 144 / 100 = 1,44. Eight decimals are kept here, so
    // rounding to cents is left for later.
    t.VR_ICMS = (t.ALIQUOTA_ICMS * valor).dividido(Decimal(100), 8, Arredondamento::MeioParaCima);

    documento.TabItens.append(item);
    // The new row becomes the selected one, at the last index of the list.
    documento.itemSelecionado = int(documento.TabItens.size() - 1);
    // The row is already in TabItens at this point, so the total recorded with it includes the
    // service charge.
    if (recuperacao)
        recuperacao->Registra_Recuperacao_Item(
            item, Total_Produtos_Documento(documento).arredondado(2, Arredondamento::MeioParaPar));
    return true;
}

// The order matters: blank fields are refused first, then dates, then whatever needs the database,
// and the client's own documents last, once his code is known to exist. The returned text is the
// name of the control to focus.
std::optional<QString> Valida_Dados_Cliente(DocumentoPedido& documento)
{
    const ClientePedido& c = documento.cliente;
    if (c.C_Data_Ped.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("Data do documento é de preenchimento obrigatório"), QStringLiteral("DATA EMISSÃO"),
            MsgAviso);
        return QStringLiteral("C_Data_Ped");
    }
    if (c.C_CodigoVen.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("Campo vendedor é de preenchimento obrigatório"), QStringLiteral("VENDEDOR"), MsgAviso);
        return QStringLiteral("C_CodigoVen");
    }
    if (c.C_CodigoClienteB.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("O Cliente deve ser informado. \"Obrigatório\"."), QStringLiteral("CLIENTE"), MsgAviso);
        return QStringLiteral("C_CodigoClienteB");
    }
    // The kind of validation is set on a shared object and must be in place before the two date
    // checks that follow.
    validacaoCampos()._sTipoDeValidacao = QStringLiteral("MASKEDIT");
    if (!ValidaDataMaskEdit(comoMascara(c.C_Data_Ped), QStringLiteral("data do documento")))
        return QStringLiteral("C_Data_Ped");
    if (!ValidaDataMaskEdit(comoMascara(c.C_DataEntrega), QStringLiteral("data de entrega")))
        return QStringLiteral("C_DataEntrega");
    if (!Funcionario_E_Vendedor(c.C_CodigoVen)) {
        ExibeMsg(QStringLiteral("Funcionário ") + c.C_CodigoVen + QStringLiteral(" não cadastrado")
                + QStringLiteral("|") + QStringLiteral("ou não está configurado como vendedor - MSG-18052017120117"),
            QStringLiteral("VENDEDOR"), MsgAviso);
        return QStringLiteral("C_CodigoVen");
    }
    // The code is compared with what the register returns, so a number that belongs to no client
    // is refused just like text that is not a number.
    if (codigoClienteRegistrado(c.C_CodigoClienteB) == 0) {
        ExibeMsg(QStringLiteral("Cliente ") + c.C_CodigoClienteB + QStringLiteral(" não cadastrado"),
            QStringLiteral("CLIENTE"), MsgErro);
        return QStringLiteral("C_CodigoClienteB");
    }
    if (!Libera_Cliente_Bloqueado(documento))
        return QStringLiteral("C_CodigoClienteB");
    if (!Valida_CPF_CNPJ_Cliente(c.C_CPF_CGC))
        return QStringLiteral("C_CPF_CGC");
    const QString pessoa = MostraCampo_Txt(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"),
        c.C_CodigoClienteB.trimmed(), QStringLiteral("PESSOA"));
    // The state registration is checked for clients registered with PESSOA "J" and skipped for the
    // others. The field to focus is taken from the shared validation object, since this check
    // involves more than one field.
    if (pessoa == QLatin1String("J") && !Valida_IE_Cliente(c.C_CPF_CGC, c.C_InscEst, c.C_EstadoB))
        return validacaoCampos().sCampoFoco;
    if (!Valida_Nome_Cliente(c.C_NomeB))
        return QStringLiteral("C_NomeB");
    if (!Valida_Data_Aniversario(comoMascara(c.C_DataAniv)))
        return QStringLiteral("C_DataAniv");
    return std::nullopt;
}

// The four references are kept, not copied, so the objects must outlive this one. The journal may
// be null; the service row is then added without being recorded.
ProsseguirCliente::ProsseguirCliente(DocumentoPedido& documento, EntradaItens& itens, PassoCliente& cliente,
    InteracaoProsseguir& interacao, RecuperacaoPedido* recuperacao)
    : m_doc(documento)
    , m_itens(itens)
    , m_cliente(cliente)
    , m_ui(interacao)
    , m_recuperacao(recuperacao)
{
}

bool ProsseguirCliente::confirmaSemItens()
{
    // Any answer other than No goes on.
    return ExibeMsg(QStringLiteral("Você não informou ainda nenhum ítem,|antes de fechar a venda será exigido ao menos "
                                   "um ítem.|MSG-07112016165433|Deseja continuar ?"),
               QStringLiteral("DOCUMENTO SEM ÍTENS"), MsgPergunta)
        != RespNao;
}

// The line typed but not confirmed becomes a row, as Enter in its fields would write it; a code that names
// no product is dropped without the "Código não encontrado" box.
bool ProsseguirCliente::descarregaLinha()
{
    // The warning is switched off just for this call and must be switched on again below, or later
    // typing of an unknown code would pass in silence.
    m_doc.bAvisarCodigoNaoEncontrado = false;
    m_itens.Resolve_Codigo();
    // Tested after the code is resolved. With the quantity still blank the two steps that confirm
    // the line are skipped, yet the method answers true all the same: it reports that the line was
    // dealt with, not that a row was added.
    if (!m_doc.linha.quantidade.trimmed().isEmpty()) {
        m_itens.saiDaQuantidade();
        m_itens.enterNoValorUnitario();
    }
    m_doc.bAvisarCodigoNaoEncontrado = true;
    return true;
}

// Rows of a quantity with a fraction need a product that accepts it; the service base is summed (and an
// automatic service row removed, to be rebuilt). The code refused, when one is.
std::optional<QString> ProsseguirCliente::verificaFracoesEServico(int& n, Decimal& b)
{
    const QString servico = Produto_Servico_Garcom();
    const bool automatico = configSim("PEDIDO-GORJETA_GARCON_AUTOMATICO");
    // The caller hands n and b straight to Insere_Gorjeta, so on success they cover the rows that
    // remain, without an automatic service row.
    n = 0;
    b = Decimal();
    for (qsizetype i = 0; i < m_doc.TabItens.size();) {
        const ItemPedido& item = m_doc.TabItens[i];
        if (quantidadeFracionada(item.quantidade)) {
            // The product is read just for rows with a fraction. A code that is no longer
            // registered is refused like one that does not accept fractions.
            const std::optional<ProdutoPedido> produto = Le_Produto_Pedido(item.CODIGO);
            if (!produto || !produto->fracionar)
                return item.CODIGO;
        }
        if (produtoComTaxaServico(item.CODIGO))
            b += item.VR_TOTAL;
        ++n;
        // The row was already counted and perhaps summed above, hence the full restart instead of
        // a subtraction. Without the automatic setting a service row stays and is counted like any
        // other.
        if (automatico && item.CODIGO.trimmed() == servico) {
            m_doc.TabItens.removeAt(i);
            n = 0;
            b = Decimal();
            i = 0;
            continue;
        }
        ++i;
    }
    // Removals may have left the old selection beyond the end, so the last row is selected, or -1
    // when there are none.
    m_doc.itemSelecionado = m_doc.TabItens.isEmpty() ? -1 : int(m_doc.TabItens.size() - 1);
    return std::nullopt;
}

// Fills the salesperson by one of two ways, a password or the code on the tab with the logged-in
// user as fallback. False comes solely from a password dialog that identified nobody, and sends
// the user back to the items.
bool ProsseguirCliente::identificaVendedor()
{
    ClientePedido& c = m_doc.cliente;
    // Applied on both paths, and just when the delivery person is blank, so a choice already made
    // is kept together with its name.
    const auto entregadorPadrao = [&c] {
        if (c.C_CodigoEnt.trimmed().isEmpty()) {
            c.C_CodigoEnt = QString::number(CodigoEntregadorPadrao);
            c.C_NomeEntregador = Nome_Do_Funcionario(c.C_CodigoEnt);
        }
    };
    if (configSim("Pedido-Exigir_senha_fx_pedido")) {
        // The salesperson names himself by password; nobody is logged on or off, the branch stays.
        const std::optional<int> vendedor = Identifica_Vendedor_Por_Senha();
        if (!vendedor)
            return false;
        c.C_CodigoVen = Normaliza_Codigo_Funcionario(QString::number(*vendedor));
        c.C_NomeVendedor = Nome_Funcionario(*vendedor);
        entregadorPadrao();
        return true;
    }
    // A code already on the tab wins over the logged-in user.
    if (c.C_CodigoVen.trimmed().isEmpty())
        c.C_CodigoVen = Normaliza_Codigo_Funcionario(QString::number(sessao().iCodigoUsuario));
    // The name always follows the code on the tab, also a code kept or typed before.
    c.C_NomeVendedor = Nome_Funcionario(c.C_CodigoVen.trimmed().toInt());
    entregadorPadrao();
    return true;
}

void ProsseguirCliente::gravaRecuperacao()
{
    const ClientePedido& c = m_doc.cliente;
    const QList<std::pair<QString, QString>> todos
        = Campos_Recuperacao_Cliente(c, QString::number(m_doc.iFilialEstoque));
    // A name that is not in the list gives an empty text, so a misspelt field would be recorded as
    // blank rather than reported.
    const auto valor = [&todos](const QString& nome) {
        for (const auto& [campo, dado] : todos) {
            if (campo == nome)
                return dado;
        }
        return QString();
    };
    // Just these seven fields are recorded here, picked by name from the full list, whose order
    // therefore does not matter.
    for (const char* nome : { "CLI_EDIT_COD_ENT", "CLI_COMB_FILIAL_EST", "CLI_EDIT_DT_PEDIDO", "CLI_COMBO_PER_ENTREGA",
             "CLI_COMBO_TIPO_ENDER", "CLI_EDIT_CODIGO", "CLI_EDIT_NOME" })
        m_cliente.Registra_Recuperacao_Cliente(QString::fromLatin1(nome), valor(QString::fromLatin1(nome)));
}

// The numbered steps depend on each other: rows must be final before the service base is summed,
// and the service row must exist before the totals and the credit panel are refreshed. Client data
// comes last because it decides the tab to open.
ResultadoProsseguir ProsseguirCliente::BtnProsseguirParaCliClick()
{
    if (m_doc.Operacao != OperacaoDocumento::Incluindo && m_doc.Operacao != OperacaoDocumento::Alterando) {
        ExibeMsg(QStringLiteral("Label Operacao.Caption deveria ser INCLUINDO ou ALTERANDO. ") + QStringLiteral("|")
                + QStringLiteral("Para corrigir o problema, feche a tela de vendas e re-abra. MSG-201410221604"),
            QStringLiteral("ERRO"), MsgErro);
        return ficaNaTela();
    }
    const bool incluindo = m_doc.Operacao == OperacaoDocumento::Incluindo;

    // 2. A document without rows: asked when nothing is typed, else the typed line is written.
    bool descarregada = false;
    if (!m_itens.ItemLancado()) {
        if (m_doc.linha.codigo.trimmed().isEmpty()) {
            if (!confirmaSemItens())
                return ficaNaTela();
        } else {
            // Remembered so that step 6 does not write the same typed line a second time.
            descarregada = descarregaLinha();
        }
    }

    // 3. Order or quote, while including and with no automatic transfer open.
    if (incluindo && Le_Config(QStringLiteral("NUM"), QStringLiteral("Pedido-Tipo_Documento")) == QLatin1String("0")
        && m_doc.sTransferenciasDoPedido.trimmed().isEmpty()) {
        // No answer stops the step before the document type is touched.
        const std::optional<TipoDocumento> tipo = m_ui.confirmarTipoDocumento(m_doc.TipoDoc);
        if (!tipo)
            return ficaNaTela();
        m_doc.TipoDoc = *tipo;
    }

    // 5. A row taken back for alteration must be confirmed whole, then it is written again.
    LinhaItem& linha = m_doc.linha;
    if (m_doc.operacaoItem == OperacaoItem::Alterando) {
        if (linha.codigo.trimmed().isEmpty() || linha.quantidade.trimmed().isEmpty() || linha.valorUnitario.isZero()) {
            ExibeMsg(QStringLiteral("Ítem sendo alterado. ") + QStringLiteral("|")
                    + QStringLiteral("Impossível prosseguir até que o ítem em alteração seja confirmado."),
                QStringLiteral("ÍTEM SENDO ALTERADO"), MsgErro);
            return ficaNaTela();
        }
        // The price is set aside and put back after the code and quantity steps, so that whatever
        // these load into the field, the row is confirmed with the price the user had on it.
        const Decimal preco = linha.valorUnitario;
        m_doc.bAvisarCodigoNaoEncontrado = false;
        m_itens.Resolve_Codigo();
        if (!linha.quantidade.trimmed().isEmpty()) {
            m_itens.saiDaQuantidade();
            linha.valorUnitario = preco;
            m_itens.enterNoValorUnitario();
        }
        m_doc.bAvisarCodigoNaoEncontrado = true;
    } else if (m_itens.getInserindoItem()) {
        // 6. A line being typed.
        if (linha.codigo.trimmed().isEmpty() || descarregada) {
            // From here the flag means that there is something to go on with. When altering, or
            // with no code typed, the document's rows decide it; a new document whose line was
            // just written keeps the true from step 2 and is not asked again.
            if (m_doc.Operacao == OperacaoDocumento::Alterando || linha.codigo.trimmed().isEmpty())
                descarregada = m_doc.temItens();
            if (!descarregada && !confirmaSemItens())
                return ficaNaTela();
        } else {
            descarregaLinha();
        }
    }

    // 7.
    linha.codigo.clear();
    linha.quantidade.clear();
    linha.valorUnitario = Decimal();

    // 8, 9. Fractions and the waiter's service row.
    int n = 0;
    Decimal b;
    // This runs after the typed line was cleared, so on a refusal the offending quantity has to be
    // corrected in its row.
    if (const std::optional<QString> recusado = verificaFracoesEServico(n, b)) {
        ExibeMsg(QStringLiteral("Erro ! O produto de código ") + *recusado
                + QStringLiteral(" não está configurado em seu cadastro para aceitar fracionar a qtde"),
            QStringLiteral("PRODUTO NÃO FRACIONADO"), MsgErro);
        return ficaNaTela();
    }
    const QString servico = Produto_Servico_Garcom();
    // Both settings are needed: a real product code and the automatic option. The result is
    // ignored because a document without a charge is a normal case.
    if (servico != QLatin1String("NENHUM") && configSim("PEDIDO-GORJETA_GARCON_AUTOMATICO"))
        Insere_Gorjeta(m_doc, n, b, m_recuperacao);
    // Summed after the service row went in, so the charge is part of the totals.
    m_itens.TotalProdutosPed();

    // 10, 11.
    m_cliente.AtualizaPainelLimiteCredito();
    // The answer reads against the name: true lets the step go on and false returns to the items.
    if (!m_itens.Excedeu_qtde_itens_ped())
        return voltaAosItens();

    // 12. Salesperson and delivery person of a new document.
    if (incluindo && !identificaVendedor())
        return voltaAosItens();

    // 13. Rights and overdue receivables.
    if (m_doc.TipoDoc == TipoDocumento::Orcamento) {
        // A quote needs the right to create one, asked just while including, and skips the
        // receivables check altogether.
        if (incluindo && !Verifica_Acesso(QStringLiteral("ORC_CRIAR"), true))
            return voltaAosItens();
    } else {
        const int cliente = codigoClienteRegistrado(m_doc.cliente.C_CodigoClienteB);
        // The receivables are checked when the client differs from the last one that passed, so
        // repeated clicks for the same client do not ask again.
        if (cliente != m_doc.iCodigoClienteTela) {
            if (!Validar_contas_a_receber_do_cliente(QString::number(cliente), QStringLiteral("PED")))
                return voltaAosItens();
            // Stored after the check passes; a refused client is therefore checked anew on the
            // next click.
            m_doc.iCodigoClienteTela = cliente;
        }
    }

    // 14.
    if (!m_itens.AutorizarItensCancelados_ValorProduto(codigoClienteRegistrado(m_doc.cliente.C_CodigoClienteB)))
        return voltaAosItens();

    ResultadoProsseguir resultado { true, AbaPedido::Cliente, QStringLiteral("C_CPF_CGC"), true };
    // With this setting the client tab opens without validation here, and the date field is
    // enabled by a separate setting for inclusion and for alteration.
    if (configSim("Pedido-FocarTelaCliente")) {
        resultado.dataPedidoHabilitada = incluindo ? !configSim("Pedido-NuncaModificarDataPedido_NaINCLUSAO")
                                                   : !configSim("Pedido-NuncaModificarDataPedido_NaEDICAO");
    } else if (const std::optional<QString> foco = Valida_Dados_Cliente(m_doc)) {
        // The result still says the step advanced, with the client tab and the failing field as
        // target. It returns before the payment and the journal are prepared, which waits for a
        // click where all passes.
        resultado.foco = *foco;
        return resultado;
    } else {
        // Valid client data skips the client tab. The focus name is cleared because C_CPF_CGC does
        // not belong to the tab now being opened.
        resultado.aba = configSim("PEDIDO-USAR_CAMPOS_EXTRAS_NA_VENDA") ? AbaPedido::Extras : AbaPedido::Fechamento;
        resultado.foco.clear();
    }

    // 17.
    preparaPagamentoExpresso(m_doc, incluindo);

    // 18.
    gravaRecuperacao();
    return resultado;
}

} // namespace pellurix
