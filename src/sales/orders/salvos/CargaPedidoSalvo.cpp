/*
 * Rebuilds a saved sale in memory from its database rows, either to go on editing it or to start a
 * new one from it. CarregaDocumentoSalvo drives the steps over one shared DocumentoPedido: the
 * header goes first, because the later steps use the client code and document type it sets, then
 * come the extra fields, items and payment lines. ModoCarga decides along the way what is kept as
 * saved and what is renewed. A missing header or an item the user gives up on turns the document
 * blank again, so a caller gets a full load or an empty document.
 */
#include "sales/orders/salvos/CargaPedidoSalvo.h"

#include "platform/Relogio.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/NovoDocumento.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/fechamento/TotaisFechamento.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>
#include <optional>

namespace pellurix {

namespace {

// A null column gives empty text, and 5 March 2024 gives "05/03/2024".
QString data(const QVariant& valor)
{
    return valor.isNull() ? QString() : valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// True for both reopening modes. They share every branch of this load except the price marker in
// carregaItens, which tells AlteracaoCaixa from the rest.
bool alteracao(ModoCarga modo)
{
    return modo != ModoCarga::Copia;
}

// Where the header's read brings VEN_BASIC.VERSAO.
constexpr int kColunaVersaoCarga = 42;

// Header and delivery data of the saved document (VEN_BASIC and VEN_ORCA).
bool carregaCabecalho(DocumentoPedido& d, int chave, ModoCarga modo)
{
    // The fields below are read by position, so a new column must go at the end or every later
    // index shifts, kColunaVersaoCarga included. The left join lets a sale without a VEN_ORCA row
    // load too, with columns 17 to 41 null.
    QSqlQuery q = Executa_Select(
        QStringLiteral("select VB.TIPO_DOC, VB.NR_PED_ORC_OS, VB.DATA_EMISSAO, VB.CODIGO_VENDEDOR, VB.ENTREGADOR, "
                       "VB.CODIGO_CLIENTE, VB.REF_ORCAM_NR, VB.NR_PED_ORC_OS_INFORMADO, VB.FILIAL, VB.FILIAL_ESTOQUE, "
                       "VB.DESCONTO_PERCENT, VB.DESCONTO_VALOR, VB.ACRESC_W15, VB.FRETE, VB.VR_TOTAL_LIQUIDO, "
                       "VB.VR_RECEBIDO, VB.TROCO, VO.CLIENTE, VO.NOME_FANTASIA, VO.ENDERECO, VO.NUMERO_ENDE, "
                       "VO.COMPLE_ENDE, VO.CODIGO_CIDADE, VO.CIDADE, VO.BAIRRO, VO.ESTADO, VO.CEP, VO.FONE1, VO.FONE2, "
                       "VO.INSC_EST_RG, VO.PRAZO_ENTREGA, VO.DATA_ENTREGA, VO.VALIDADE, VO.DATA_ANIVER, VO.OBSERV1, "
                       "VO.OBSERV2, VO.EMAIL, VO.EMAIL2, VO.PERIODO_ENTREGA, VO.CGC_CPF, VO.TIPO_ENDERECO, "
                       "VO.PESQUISA1, VB.VERSAO from VEN_BASIC VB left join VEN_ORCA VO on VO.CHAVE_TABELA = "
                       "VB.CHAVE_TABELA "
                       "where VB.CHAVE_TABELA = ?"),
        { chave });
    // False means only that VEN_BASIC has no row for the key; nothing has been written to the
    // document at this point.
    if (!q.next())
        return false;
    const auto t = [&](int coluna) { return textoDoCampo(q, coluna); };
    const QString tipo = t(0).trimmed();
    const QString numero = t(1).trimmed();
    const int cliente = q.value(5).toInt();

    // A quote reopened, and every copy, is dated today; an order keeps its date.
    const QDate dataDocumento = modo != ModoCarga::Copia && tipo == QLatin1String("PED") && !q.value(2).isNull()
        ? q.value(2).toDate()
        : plataforma::hoje();
    d.dataPedido = dataDocumento;
    ClientePedido& c = d.cliente;
    c.C_Data_Ped = dataDocumento.toString(QStringLiteral("dd/MM/yyyy"));
    c.C_CodigoVen = QString::number(q.value(3).toInt());
    c.C_NomeVendedor = Nome_Funcionario(q.value(3).toInt());
    // ENTREGADOR is read as text and goes through toInt, so blank or non-numeric content becomes
    // code 0 and shows as "0".
    c.C_CodigoEnt = QString::number(t(4).trimmed().toInt());
    c.C_NomeEntregador = Nome_Funcionario(t(4).trimmed().toInt());
    c.C_CodigoClienteB = QString::number(cliente);
    d.iCodigoClienteTela = cliente;
    // Only a reopened document takes over the saved identity: key, number and version. Leaving
    // these out for a copy is what keeps it from pointing at the sale it came from. Any type other
    // than "ORC" is opened as an order.
    if (alteracao(modo)) {
        d.C_Nr_ORCA_Importado = t(6).trimmed();
        d.iClienteOriginal = cliente;
        d.TipoDoc = tipo == QLatin1String("ORC") ? TipoDocumento::Orcamento : TipoDocumento::Pedido;
        d.ChaveTab_EM_EDICAO = QString::number(chave);
        d.NrDocEmEdicao = numero;
        d.versaoEmEdicao = q.value(kColunaVersaoCarga).toInt();
    } else {
        // A copy remembers its source only when that was a quote: copying quote 512 leaves "512"
        // here, copying an order leaves it empty.
        d.C_Nr_ORCA_Importado = tipo == QLatin1String("ORC") ? numero : QString();
    }
    c.C_PedidoInformado = t(7);
    d.iFilialVenda = q.value(8).toInt();
    d.iFilialEstoque = q.value(9).toInt();

    FechamentoPedido& f = d.fechamento;
    f.C_DescPerc = decimalDoCampo(q, 10);
    f.C_DescVr = decimalDoCampo(q, 11);
    f.C_AcresVr = decimalDoCampo(q, 12);
    f.C_VrFrete = decimalDoCampo(q, 13);
    f.C_TotalLiq = decimalDoCampo(q, 14);
    f.C_VrDinheiro = decimalDoCampo(q, 15);
    f.C_VrTroco = decimalDoCampo(q, 16);

    c.C_NomeB = t(17);
    c.C_NomeFantasiaB = t(18);
    c.C_EnderecoB = t(19);
    c.C_NumeroEndeB = t(20);
    c.C_CompleEndeB = t(21);
    c.C_CodigoCidadeB = t(22);
    c.C_CidadeB = t(23);
    c.C_BairroB = t(24);
    c.C_EstadoB = t(25);
    c.C_CepB = t(26);
    c.C_Fone1 = t(27);
    c.C_Fone2 = t(28);
    c.C_InscEst = t(29);
    c.C_PrazoEntrega = t(30);
    c.C_DataEntrega = data(q.value(31));
    c.C_Validade = t(32);
    c.C_DataAniv = data(q.value(33));
    c.C_Obs1 = t(34);
    c.C_Obs2 = t(35);
    c.C_Email1 = t(36);
    c.C_Email2 = t(37);
    // The saved text is turned into its position in the list of periods; a text that is not in the
    // list gives -1, which is no selection.
    c.cmbPeriodoEntrega = int(Periodos_Entrega().indexOf(t(38).trimmed()));
    // A stored "1" stands for no document number and is shown as empty; any other content is kept
    // as it was saved, punctuation included.
    c.C_CPF_CGC = t(39).trimmed() == QLatin1String("1") ? QString() : t(39);
    // Eleven digits mean a CPF, a person rather than a company, so a copy drops the "ISENTO"
    // registration. A 14-digit CNPJ keeps it, and so does a reopened document, which must show
    // what was saved.
    if (modo == ModoCarga::Copia && Somente_Digitos(c.C_CPF_CGC).size() == 11
        && c.C_InscEst.trimmed() == QLatin1String("ISENTO"))
        c.C_InscEst.clear();
    // Only "C" selects the billing address. Everything else, including the null of a sale without
    // a VEN_ORCA row, falls to delivery.
    c.C_SelecionaEnd_Impressao
        = t(40).trimmed() == QLatin1String("C") ? TipoEnderecoCliente::Cobranca : TipoEnderecoCliente::Entrega;
    c.C_FoneConsultaB = t(41);
    return true;
}

// The extra fields of the client's latest document, which may be another one than this.
void carregaCamposExtras(DocumentoPedido& d)
{
    // Latest means the highest CHAVE_TABELA of the client, not the newest date. The client code
    // comes from the document itself, so carregaCabecalho must have run before this.
    const QString memo = Consulta_Valor_SQL(
        QStringLiteral(
            "select E.CAMPOS_EXTRAS_MEMO from VEN_EXTRAS E where E.CHAVE_TABELA = (select max(B.CHAVE_TABELA) "
            "from VEN_BASIC B where B.CODIGO_CLIENTE = ?)"),
        { d.cliente.C_CodigoClienteB.toInt() })
                             .toString();
    const QStringList linhas = memo.split(QLatin1Char('\n'));
    // Field i is line i of the memo. The loop runs over the fields, not the lines: a short memo
    // leaves empty text in the remaining fields, and lines beyond the last field are ignored.
    for (int i = 0; i < QuantidadeCamposExtras; ++i) {
        QString linha = i < linhas.size() ? linhas.at(i) : QString();
        // Splitting at the line feed leaves the carriage return of a CRLF memo at the end of each
        // line, where it would become part of the field's value.
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        d.cliente.camposExtras[i] = linha;
    }
}

// CB_GP_TecBan: the card manager of the network the sale's card payment used.
int gerenciadorTef(int chave)
{
    const QString rede = Consulta_Valor_SQL(QStringLiteral("select first 1 ADMINISTRADORA_TEF from VEN_PLANO where "
                                                           "CHAVE_TABELA = ? and ADMINISTRADORA_TEF is not null"),
        { chave })
                             .toString()
                             .trimmed();
    // The comparison is exact after trimming. Any other network, or a sale with no network
    // recorded in its payment lines, gives 0.
    if (rede == QLatin1String("TECBAN"))
        return 1;
    if (rede == QLatin1String("HCARD"))
        return 2;
    return 0;
}

// produtoDaLinha fills this by position, so the members must stay in the order of kColunasProduto.
struct ProdutoItem {
    QString codigo;
    QString nome;
    QString medida;
    QString cstParaDentro;
    QString csosnParaDentro;
};

// Shared by the item query and by lerProduto, so both give the same five columns. Each query using
// it must name PRODUTOS as P, and a change of order here must be repeated in produtoDaLinha.
const QString kColunasProduto
    = QStringLiteral("P.CODIGO, P.NOME, P.MEDIDA, P.CST_PARA_DENTRO, P.CSOSN_PARA_DENTRO");

// The product's columns from the given position of the row; none when the row found no product.
std::optional<ProdutoItem> produtoDaLinha(const QSqlQuery& q, int primeira)
{
    // The left join answers null in all the product's columns when there is no match, so a null
    // CODIGO is enough to tell.
    if (q.value(primeira).isNull())
        return std::nullopt;
    return ProdutoItem { textoDoCampo(q, primeira), textoDoCampo(q, primeira + 1).trimmed(),
        textoDoCampo(q, primeira + 2), textoDoCampo(q, primeira + 3), textoDoCampo(q, primeira + 4) };
}

// Reads the product afresh on each call, so one registered while the question was on screen is
// found at the next try.
std::optional<ProdutoItem> lerProduto(const QString& codigo)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("select ") + kColunasProduto + QStringLiteral(" from PRODUTOS P where P.CODIGO = ?"), { codigo });
    if (!q.next())
        return std::nullopt;
    return produtoDaLinha(q, 0);
}

// A row whose product cannot be read: the user tries again or stops the load.
bool tentarDeNovo(const QString& nome, const QString& erro)
{
    // Any answer other than RespSim counts as stopping.
    return ExibeMsg(QStringLiteral("Erro recuperando o item: |\"") + nome
                   + QStringLiteral("\"||MSG-15092016202259. Deseja continuar tentando ?||") + erro,
               QStringLiteral("ERRO RECUPERANDO ITEM"), MsgPergunta)
        == RespSim;
}

// Appends the saved lines to TabItens and sets the products total and the selected item. When the
// user stops, it returns false with the lines read so far still in the list; CarregaDocumentoSalvo
// then discards them by blanking the document.
bool carregaItens(DocumentoPedido& d, int chave, ModoCarga modo)
{
    // Used for lines whose saved price group is null or 0; it is read once, before the loop.
    const int grupoPadrao = MostraCampo_Min(QStringLiteral("GR_PRECO"), QStringLiteral("CODIGO")).toInt();
    const bool duasCasas = Casas_Decimais_Moeda() == 2;
    // CRT "1" is the Simples Nacional regime, under which an item is classed by CSOSN instead of
    // CST.
    const bool simples
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_ELETRONICA_CRT"), false).trimmed()
        == QLatin1String("1");
    // Each line's product comes in its row; one that is missing is read again at the user's request.
    constexpr int kProduto = 17;
    // Positions 0 to 16 belong to the line and its grade, and the product starts at 17, the value
    // of kProduto. A column added before kColunasProduto means raising that constant. The left
    // joins keep lines without a grade or product, so that a missing product is asked about and
    // not silently dropped.
    QSqlQuery q = Executa_Select(
        QStringLiteral("select VI.ORDEM, VI.CODIGO_PRODUTO, VI.QTDE, VI.VALOR_UNITARIO, VI.VALOR_TOTAL, "
                       "VI.GR_PRECO_PROD, VI.SITUACAO_TRIB, VI.CSOSN, VI.NCM, VI.CODIGO_BARRA, VI.CST_PIS_COFINS, "
                       "VI.CFOP_ITENS, VI.REDUCAO_BASE_CALC_ICMS, VI.ALIQUOTA_ICMS, VI.ALIQ_PIS, VI.ALIQ_COFINS, "
                       "G.DESCRICAO, ")
            + kColunasProduto
            + QStringLiteral(" from VEN_ITENS VI left join VEN_GRADE G on G.CHAVE_TABELA = VI.CHAVE_TABELA and "
                             "G.ORDEM_PRODUTO = VI.ORDEM and G.COD_PRODUTO = VI.CODIGO_PRODUTO left join PRODUTOS P "
                             "on P.CODIGO = VI.CODIGO_PRODUTO where VI.CHAVE_TABELA = ? order by VI.ORDEM"),
        { chave });
    QList<Decimal> totais;
    while (q.next()) {
        const QString codigo = textoDoCampo(q, 1).trimmed();
        std::optional<ProdutoItem> produto = produtoDaLinha(q, kProduto);
        // There are two ways out: the product is found, or the user stops and the whole load
        // fails. No line is ever skipped, so the code below can rely on produto.
        while (!produto) {
            if (!tentarDeNovo(codigo, QStringLiteral("Produto ") + codigo + QStringLiteral(" não encontrado.")))
                return false;
            produto = lerProduto(codigo);
        }
        ItemPedido item;
        item.ORDEM_ITEM = textoOrdemItem(q.value(0).toInt());
        item.CODIGO = produto->codigo;
        item.GR_PRECO_PRODUTO = q.value(5).toInt() != 0 ? q.value(5).toInt() : grupoPadrao;
        item.complemento = textoDoCampo(q, 16).trimmed();
        // The grade's description is joined to the name, so "CAMISA" with "AZUL M" shows as
        // "CAMISA AZUL M". It is also kept apart in complemento.
        item.NOME = item.complemento.isEmpty() ? produto->nome : produto->nome + QLatin1Char(' ') + item.complemento;
        item.UND = produto->medida;
        item.quantidade = decimalDoCampo(q, 2);
        item.VR_TOTAL = decimalDoCampo(q, 4);
        // With two currency decimals the saved unit price is used as it is. Otherwise it is worked
        // out again from the total at the configured precision: a total of 10.00 for 3 units at
        // three decimals gives 3.333. A zero quantity keeps the saved price, since it cannot be
        // divided by.
        item.valorUnitario = duasCasas || item.quantidade.isZero()
            ? decimalDoCampo(q, 3)
            : item.VR_TOTAL.dividido(item.quantidade, Casas_Decimais_Moeda(), Arredondamento::MeioParaCima);
        TributosItem& t = item.tributos;
        // Reopening keeps both codes exactly as saved; the block below changes them for copies
        // alone.
        t.SITUACAO_TRIB = textoDoCampo(q, 6);
        t.CSOSN = textoDoCampo(q, 7);
        if (modo == ModoCarga::Copia) {
            // A copy fills only the tax situation of the firm's regime, from the product when the row has none.
            if (simples) {
                t.SITUACAO_TRIB.clear();
                if (t.CSOSN.trimmed().isEmpty())
                    t.CSOSN = produto->csosnParaDentro;
            } else {
                t.CSOSN.clear();
                if (t.SITUACAO_TRIB.trimmed().isEmpty())
                    t.SITUACAO_TRIB = produto->cstParaDentro;
            }
        }
        t.NCM = textoDoCampo(q, 8);
        t.CODIGO_BARRA = textoDoCampo(q, 9);
        t.CST_PIS_COFINS = textoDoCampo(q, 10);
        // The decimal point becomes a comma, so "5.102" is held as "5,102".
        t.CFOP_ITENS = textoDoCampo(q, 11).replace(QLatin1Char('.'), QLatin1Char(','));
        t.REDUCAO_BASE_CALC_ICMS = decimalDoCampo(q, 12);
        t.ALIQUOTA_ICMS = decimalDoCampo(q, 13);
        t.ALIQ_PIS = decimalDoCampo(q, 14);
        t.ALIQ_COFINS = decimalDoCampo(q, 15);
        // The hidden price marker: price group "#" client-group discount ("0" when reopened from a list).
        d.linha.marcadorPreco = QString::number(item.GR_PRECO_PRODUTO) + QLatin1Char('#')
            + (modo == ModoCarga::AlteracaoCaixa ? QStringLiteral("0") : QString());
        totais << item.VR_TOTAL;
        d.TabItens << item;
    }
    d.fechamento.C_TotalProd = TotalProdutosPed(totais);
    // The last line is left selected, and an empty list gives -1. The price marker is a single
    // field overwritten on each pass, so it too ends up belonging to this last line.
    d.itemSelecionado = int(d.TabItens.size()) - 1;
    return true;
}

// Replaces the payment lines of the document, sorted by due date and then by ORDEM. A line whose
// plan is no longer registered still comes, with an empty name.
void carregaPlanos(DocumentoPedido& d, int chave)
{
    d.TabPlanos.clear();
    d.tagPlanos = 0;
    QSqlQuery q = Executa_Select(QStringLiteral("select VP.ORDEM, VP.CODIGO_PLANO, PG.NOME, VP.VENCIMENTO, VP.VALOR "
                                                "from VEN_PLANO VP left join PLANOS_PG PG on PG.CODIGO_PLANO = "
                                                "VP.CODIGO_PLANO where VP.CHAVE_TABELA = ? order by VP.VENCIMENTO, "
                                                "VP.ORDEM"),
        { chave });
    while (q.next()) {
        PlanoPedido plano;
        plano.ORDEM = q.value(0).toInt();
        plano.CODIGO = q.value(1).toInt();
        plano.NOME = textoDoCampo(q, 2);
        plano.VCTO = q.value(3).toDate();
        plano.VR_LIQ = decimalDoCampo(q, 4);
        if (plano.ORDEM == 0)
            d.tagPlanos = 1;
        d.TabPlanos << plano;
    }
}

} // namespace

// One settled instalment among several is enough; a sale with no receivables at all gives false.
bool Possui_Receber_Quitado(int chave)
{
    return Consulta_Valor_SQL(QStringLiteral("select count(*) from DUP_REC where CHAVE_TABELA_VENDA = ? and "
                                             "SITUACAO = 'Q'"),
               { chave })
               .toInt()
        > 0;
}

DesfechoCarga CarregaDocumentoSalvo(DocumentoPedido& d, int chave, ModoCarga modo, bool carregarItens)
{
    // Needed before anything is read: the item lines are appended to the list, and fields a copy
    // does not set must not keep values of the document that was open before.
    Prepara_Novo_Documento(d);
    d.bImportandoDocumento = true;
    if (!carregaCabecalho(d, chave, modo)) {
        Prepara_Novo_Documento(d);
        return DesfechoCarga::SemCabecalho;
    }
    carregaCamposExtras(d);
    d.fechamento.CB_GP_TecBan = gerenciadorTef(chave);
    // The payment lines of an order with a settled receivable stay as saved.
    d.bPlanosBloqueados = alteracao(modo) && d.TipoDoc == TipoDocumento::Pedido && Possui_Receber_Quitado(chave);
    // With carregarItens false the item list, products total and selected item are left for the
    // caller to fill, while the payment lines are still read.
    if (carregarItens && !carregaItens(d, chave, modo)) {
        // Drops the header and the items already read, so that a partial sale cannot be mistaken
        // for a loaded one.
        Prepara_Novo_Documento(d);
        return DesfechoCarga::Interrompido;
    }
    carregaPlanos(d, chave);
    // Express payments show what each line paid; the header keeps only the cash received.
    if (alteracao(modo) && d.fechamento.sModoPagamento == QLatin1String("EXPRESSA")) {
        // Held across the call and put back, so that the amount received read from the header is
        // what remains.
        const Decimal recebido = d.fechamento.C_VrDinheiro;
        PreenchePagamentosDasLinhas(d);
        d.fechamento.C_VrDinheiro = recebido;
    }
    d.bImportandoDocumento = false;
    // A reopened document starts by browsing its existing items. A copy is a new document and
    // starts ready to take another item.
    if (alteracao(modo)) {
        d.Operacao = OperacaoDocumento::Alterando;
        d.operacaoItem = OperacaoItem::Navegando;
    } else {
        d.Operacao = OperacaoDocumento::Incluindo;
        d.operacaoItem = OperacaoItem::Incluindo;
    }
    return DesfechoCarga::Carregado;
}

} // namespace pellurix
