#include "purchases/GravacaoCompra.h"

#include "purchases/CompraGuardada.h"
#include "purchases/CustoMedioRepassado.h"
#include "purchases/EstoqueCompra.h"
#include "purchases/LinhasCompra.h"
#include "purchases/PagamentosCompra.h"
#include "purchases/PrimeiroCustoMedio.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Custos.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/financeiro/CreditoBancario.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"

#include <QSet>
#include <QSqlQuery>

namespace pellurix::compras {

namespace {

// The payables of a purchase are booked on this plan account.
constexpr int kContaPlanoCompras = -13;
// DUP_PAG.HISTORICO holds 25 characters; the text proposed is the supplier's name, which may hold 50.
constexpr int kTamanhoHistoricoDupPag = 25;
// A product line stores this in CODIGO_SUB_PRODUTO, a sub-product line this product code.
const QString kSubProdutoDeProduto = QStringLiteral("1");
const QString kProdutoDeSubProduto = QStringLiteral("000000001.98");

bool ehNF(const DocumentoCompra& d)
{
    return d.cabecalho.tipoRegistro == kTipoCompra;
}

QVariant decimal(const Decimal& v)
{
    return QVariant::fromValue(v);
}

QVariant numeroOuZero(const QString& texto)
{
    return decimal(lerNumero(texto).value_or(Decimal()));
}

QVariant inteiroOuNulo(int v)
{
    return v > 0 ? QVariant(v) : QVariant(QMetaType(QMetaType::Int));
}

ResultadoGravacao parar(CampoGravacao foco = CampoGravacao::Nenhum, int linha = -1, bool itens = false)
{
    ResultadoGravacao r;
    r.foco = foco;
    r.linha = linha;
    r.mostrarItens = itens;
    return r;
}

bool erro(const char* texto, const char* titulo)
{
    ExibeMsg(QString::fromUtf8(texto), QString::fromUtf8(titulo), MsgErro);
    return false;
}

bool existe(const QString& sql, const QVariant& valor)
{
    return Consulta_Valor_SQL(sql, { valor }).toInt() == 1;
}

// The two totals agree at the places of the money mask, or the user accepts the difference.
bool totaisConferem(const Decimal& soma, const Decimal& totalNF, const QString& texto)
{
    if (Converte_Em_String(soma) == Converte_Em_String(totalNF))
        return true;
    return ExibeMsg(texto + QStringLiteral("|Confirma assim mesmo ?"), QStringLiteral("ERRO NOS TOTAIS"), MsgPergunta)
        == RespSim;
}

std::optional<ResultadoGravacao> verificaDuplicatas(const DocumentoCompra& d)
{
    if (d.duplicatas.isEmpty()) {
        erro("Deve ser digitado dados da duplicata", "ERRO DUPLICATA");
        return parar(CampoGravacao::Duplicatas);
    }
    for (int i = 0; i < d.duplicatas.size(); ++i) {
        const DuplicataCompra& p = d.duplicatas[i];
        const char* falha = nullptr;
        const char* titulo = nullptr;
        if (p.numeroDoc.trimmed().isEmpty()) {
            falha = "Número Doc da duplicata a pagar deve ser preenchido !";
            titulo = "ERRO NR. DOC. DUPLICATA";
        } else if (p.valor.isZero()) {
            falha = "Valor da duplicata a pagar deve ser preenchido !";
            titulo = "ERRO VALOR DA DUPLICATA";
        } else if (!p.emissao.isValid()) {
            falha = "Data de Emissão da duplicata a pagar deve ser preenchida !";
            titulo = "ERRO DATA EMISSÃO DA DUPLICATA";
        } else if (!p.vencimento.isValid()) {
            falha = "Data de Vencimento da duplicata a pagar deve ser preenchida !";
            titulo = "ERRO DATA VENCIMENTO";
        } else if (p.historico.trimmed().isEmpty()) {
            falha = "Historico da duplicata a pagar deve ser preenchido !";
            titulo = "ERRO HISTORICO DUPLICATA";
        }
        if (falha) {
            erro(falha, titulo);
            return parar(CampoGravacao::Duplicatas, i);
        }
        const std::optional<Decimal> centro = lerNumero(p.centroCusto.trimmed());
        if (!centro || !existe(QStringLiteral("SELECT FIRST 1 1 FROM CCUSTOS WHERE CODIGO = ?"), decimal(*centro))) {
            erro("Centro de custos incorreto.|Centro de custos obrigatório!", "ERRO CENTRO DE CUSTOS");
            return parar(CampoGravacao::CentroCusto, i);
        }
    }
    if (!totaisConferem(Soma_Duplicatas(d.duplicatas), d.cabecalho.totais.totalNF,
            QStringLiteral("Total das duplicatas digitadas não bate com o Total NF !")))
        return parar(CampoGravacao::Duplicatas);
    return std::nullopt;
}

std::optional<ResultadoGravacao> verificaCheques(const DocumentoCompra& d)
{
    if (d.cheques.isEmpty()) {
        erro("Deve ser digitado dados do cheque", "ERRO DADOS CHEQUE");
        return parar(CampoGravacao::Cheques);
    }
    for (int i = 0; i < d.cheques.size(); ++i) {
        const ChequeCompra& c = d.cheques[i];
        const char* falha = nullptr;
        const char* titulo = nullptr;
        if (c.contaPlano.trimmed().isEmpty()) {
            falha = "Conta caixa do cheque deve ser preenchida !";
            titulo = "ERRO CONTA CAIXA";
        } else if (c.numeroConta.trimmed().isEmpty()) {
            falha = "Conta Bancária do cheque deve ser preenchida !";
            titulo = "ERRO CONTA BANCÁRIA";
        } else if (c.numeroDoc.trimmed().isEmpty()) {
            falha = "Número cheque deve ser preenchido !";
            titulo = "ERRO NR. CHEQUE";
        } else if (c.valor.isZero()) {
            falha = "Valor do cheque deve ser preenchido !";
            titulo = "ERRO VALOR DO CHEQUE";
        } else if (c.historico.trimmed().isEmpty()) {
            falha = "Historico do cheque deve ser preenchido !";
            titulo = "ERRO HISTORICO DO CHEQUE";
        }
        if (falha) {
            erro(falha, titulo);
            return parar(CampoGravacao::Cheques, i);
        }
        const std::optional<Decimal> conta = lerNumero(c.contaPlano.trimmed());
        if (!conta || !existe(QStringLiteral("SELECT FIRST 1 1 FROM CONTAS WHERE CONTA = ?"), decimal(*conta))) {
            ExibeMsg(QStringLiteral("Conta Caixa ") + c.contaPlano.trimmed() + QStringLiteral(" não cadastrada"),
                QStringLiteral("ERRO CONTA CAIXA"), MsgErro);
            return parar(CampoGravacao::ContaCheque, i);
        }
        if (!existe(QStringLiteral("SELECT FIRST 1 1 FROM CTA_BAN WHERE NUMERO_CONTA = ?"), c.numeroConta.trimmed())) {
            ExibeMsg(QStringLiteral("Conta Bancária ") + c.numeroConta.trimmed() + QStringLiteral(" não cadastrada"),
                QStringLiteral("ERRO CONTA BANCÁRIA"), MsgErro);
            return parar(CampoGravacao::ContaCheque, i);
        }
    }
    if (!totaisConferem(Soma_Cheques(d.cheques), d.cabecalho.totais.totalNF,
            QStringLiteral("Total dos cheques digitados não bate com o Total NF.")))
        return parar(CampoGravacao::Cheques);
    return std::nullopt;
}

std::optional<ResultadoGravacao> verifica(DocumentoCompra& d, const SituacaoGravacao& s)
{
    const TipoPagamento pagamento = Tipo_Pagamento(d.cabecalho.tipoPgto);
    if (pagamento == TipoPagamento::Cheques)
        ExcluiChequesEmBranco(d.cheques);
    if (pagamento == TipoPagamento::Duplicatas)
        ExcluiDuplicatasEmBranco(d.duplicatas);
    if (s.estado == EstadoTela::Browser)
        return parar(CampoGravacao::Nenhum, -1, true);
    if (d.cabecalho.filial < 1) {
        erro("Selecione corretamente a filial que realizou a compra.", "Erro Filial");
        return parar(CampoGravacao::Filial, -1, true);
    }
    if (!d.cabecalho.data.isValid()) {
        erro("Informe uma data de entrada!", "Erro Data");
        return parar(CampoGravacao::Data, -1, true);
    }
    if (pagamento == TipoPagamento::Duplicatas) {
        if (auto r = verificaDuplicatas(d))
            return r;
    }
    if (pagamento == TipoPagamento::Cheques) {
        if (auto r = verificaCheques(d))
            return r;
    }
    if (s.estado == EstadoTela::Insercao && !Verifica_Duplicata_Existente(d))
        return parar(CampoGravacao::Duplicatas);
    if (s.chave > 0 && Compra_Com_Pagamentos_Baixados(s.chave, QStringLiteral("alterada")))
        return parar();
    return std::nullopt;
}

bool confirma(const DocumentoCompra& d)
{
    const bool nf = ehNF(d);
    return ExibeMsg(QStringLiteral("Deseja confirmar ")
                   + (nf ? QStringLiteral("a compra") : QStringLiteral("a ordem de compra"))
                   + QStringLiteral(" agora?"),
               QStringLiteral("CONFIRMAR ") + (nf ? QStringLiteral("COMPRA") : QStringLiteral("ORDEM DE COMPRA")),
               MsgPergunta)
        == RespSim;
}

bool perguntaAtualizarProdutos()
{
    return ExibeMsg(QStringLiteral("Deseja atualizar tabela de produtos/sub-produtos ? |MSG-09012016172629 - Vai "
                                   "atualizar os seguintes campos :|1) Preço de compra em real,|2) Custo total em "
                                   "real,|3) Preço de Venda em Real (PREÇO DE TABELA)|"),
               QStringLiteral("ATUALIZAR CADASTRO DE PRODUTOS"), MsgPergunta)
        == RespSim;
}

// The columns of COM_BASIC the document sets, in both the insert and the update.
QStringList colunasCabecalho()
{
    return QStringLiteral("DATA,TIPO_DOC,SUB_SERIE,NUMERO_DOC,MODELO_NF,NATUREZA_OP,SERIE_DOC,BASE_CALC_ICMS,"
                          "VALOR_ICMS,VALOR_IPI,TIPO_PGTO,NUMERO_PEDIDO,ICMS_SUBSTITUICAO,VR_TOTAL_PRODUTOS,FRETE,"
                          "SEGURO,DESPESAS_ACESSORIAS,VALOR_TOTAL_NF,DESCONTO,FECHADO,CODIGO_FORNECEDOR,FILIAL,OBS,"
                          "BASE_CALC_ICMS_SUBSTITUICAO,CHAVE_NF_E,FRETE_CIF,VALOR_ICMS_DIF_SIMPLES,TIPO,FILIAL_ESTOQUE")
        .split(QLatin1Char(','));
}

QVariantList valoresCabecalho(const CabecalhoCompra& c, const Decimal& baseIcms, const Decimal& baseIcmsSt)
{
    const TotaisCabecalho& t = c.totais;
    const std::optional<Decimal> natureza = lerNumero(c.naturezaOp.trimmed());
    return { c.data, c.tipoDoc.left(3), c.subSerie, c.numeroDoc, c.modeloNF,
        decimal(natureza.value_or(Decimal::fromString(u"1.102"))), c.serieDoc, decimal(baseIcms), decimal(t.icms),
        decimal(t.ipi), c.tipoPgto.left(1), c.numeroPedido, decimal(t.icmsSubst), decimal(t.produtos),
        decimal(t.freteFob), decimal(t.seguro), decimal(t.despesas), decimal(t.totalNF), decimal(t.desconto),
        QStringLiteral("S"), numeroOuZero(c.codigoFornecedor), c.filial, c.obs, decimal(baseIcmsSt), c.chaveNFe,
        decimal(t.freteCif), decimal(t.icmsDif), c.tipoRegistro, inteiroOuNulo(c.filialEstoque) };
}

void gravaCabecalho(TDescTransacao& t, const DocumentoCompra& d, qint64 chave, bool novo, bool entrouCustoMedio)
{
    // The header's ICMS bases are the lines' (the screen keeps no field of its own for them).
    Decimal baseIcmsSt;
    for (const ItemCompra& i : d.itens)
        baseIcmsSt += i.vrBaseIcmsSubst;
    QVariantList valores = valoresCabecalho(d.cabecalho, Decimal(), baseIcmsSt);
    QStringList colunas = colunasCabecalho();
    colunas << QStringLiteral("ENTROU_CUSTO_MEDIO");
    valores << (entrouCustoMedio ? QStringLiteral("S") : QStringLiteral("N"));
    const QVariant usuario = inteiroOuNulo(sessao().iCodigoUsuario);
    if (novo) {
        colunas << QStringLiteral("CHAVE_COMPRA") << QStringLiteral("CODIGO_USUARIO") << QStringLiteral("ALTERADA_POR");
        QVariantList todos = valores;
        todos << chave << usuario << usuario;
        InsereRegisto(QStringLiteral("COM_BASIC"), colunas, todos, t);
        return;
    }
    // The key and the user who first saved it stay; the count of saves moves on, so a screen still holding the
    // document as it was is refused.
    QStringList atribuicoes;
    for (const QString& c : colunas)
        atribuicoes << c + QStringLiteral(" = ?");
    atribuicoes << QStringLiteral("VERSAO = VERSAO + 1") << QStringLiteral("ALTERADA_POR = ?");
    QVariantList comChave = valores;
    comChave << usuario << chave;
    Executa_SQL_Comando(QStringLiteral("UPDATE COM_BASIC SET ") + atribuicoes.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE CHAVE_COMPRA = ?"),
        t, comChave);
}

// What the product's register takes over from a line, written with its stock: with the price update accepted, the
// purchase price, the cost, the sale price and, on a first entry, the average cost; always the NCM (unless the
// product refuses it), the barcode and the supplier's codes, each only when the line has one.
ColunasProduto cadastroPelaLinha(const ItemCompra& i, bool precos, const std::optional<Decimal>& custoMedio)
{
    ColunasProduto c;
    if (custoMedio) {
        c.atribuicoes << QStringLiteral("CUSTO_MEDIO = ?");
        c.valores << decimal(*custoMedio);
    }
    if (precos) {
        c.atribuicoes << QStringLiteral("PCO_COMPRA = ?") << QStringLiteral("PCO_CUSTO = ?");
        c.valores << decimal(i.valorUnitario) << decimal(i.custoUnitario);
        // A line without a sale price leaves the product's own (as the price groups do): it never sells at 0,00.
        if (!i.precoVenda[0].isZero()) {
            c.atribuicoes << QStringLiteral("PCO_VENDA = ?");
            c.valores << decimal(i.precoVenda[0]);
        }
    }
    if (!i.ncm.trimmed().isEmpty()) {
        c.atribuicoes << QStringLiteral("CODIGO_MERCOSUL = CASE WHEN TRIM(COALESCE(NUNCA_ATUALIZAR_NCM_COMPRAS, '')) "
                                        "= 'S' THEN CODIGO_MERCOSUL ELSE ? END");
        c.valores << i.ncm.trimmed();
    }
    // What the product learned of the supplier's invoice: its barcode and the supplier's own codes.
    const std::pair<const char*, QString> aprendidos[] = { { "CODIGO_BARRA", i.codigoBarra.trimmed() },
        { "PESQUISA1", i.pesquisa1.trimmed() }, { "COD_OUTROS_DISTRIBUIDORES", i.codOutrosDistribuidores.trimmed() } };
    for (const auto& [coluna, valor] : aprendidos) {
        if (valor.isEmpty())
            continue;
        c.atribuicoes << QString::fromLatin1(coluna) + QStringLiteral(" = ?");
        c.valores << valor;
    }
    return c;
}

// The rest of the price update the user asked for: the sale prices of every group and the final-cost
// composition.
void atualizaPrecosDosGrupos(TDescTransacao& t, const DocumentoCompra& d, const ItemCompra& i)
{
    for (int g = 0; g < 5; ++g) {
        if (i.precoVenda[g].isZero())
            continue;
        Executa_SQL_Comando(
            QStringLiteral("UPDATE PCO_PROD SET PRECO_VENDA = ? WHERE CODIGO_PRODUTO = ? AND GRUPO_DE_PRECO = ?"), t,
            { decimal(i.precoVenda[g]), i.codigo, g + 1 });
    }
    const auto custos = d.custosProduto.constFind(i.codigo);
    if (custos != d.custosProduto.cend())
        Grava_Custos_Prod_Final(*custos, t, i.codigo);
}

// The average cost after this entry, weighted by the stock before it by the configured method. None for a product not
// registered.
std::optional<Decimal> custoMedioDaEntrada(TDescTransacao& t, MetodoCustoMedio metodo, const ItemCompra& i, int filial)
{
    const TransacaoEmUso emUso(t);
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CUSTO_MEDIO, PCO_CUSTO, %1 FROM PRODUTOS WHERE CODIGO = ?")
                                     .arg(colunaEstoqueDaFilial(filial)),
        { i.codigo });
    if (!q.next())
        return std::nullopt;
    const SituacaoCusto situacao { decimalDoCampo(q, 0), decimalDoCampo(q, 1), decimalDoCampo(q, 2) };
    return custoMedioAposEntrada(metodo, situacao, i.qtde, i.custoUnitario, situacao.custoMedio);
}

QStringList colunasItem()
{
    return QStringLiteral(
        "CHAVE_COMPRA,ORDEM,CODIGO_PRODUTO,CODIGO_SUB_PRODUTO,QTDE,VR_UNITARIO_NF,CUSTO_MEDIO,"
        "CUSTO_UNITARIO,PCO_VENDA1,SITUACAO_TRIB,ALIQUOTA_ICMS,ALIQUOTA_IPI,TIPO,CFOP_ITEM,"
        "VR_BASECALC_ICMS_SUBST_TRIB,VR_ICMS_SUBST_TRIB,VR_REDUC_BASECALC_ICMS,PERCENTUAL_FRETE,"
        "ESTOQ_ANTERIOR,ESTOQ_ATUAL,NCM,VR_DESCON_ITEM,VR_SEGURO,VR_DESP_ACESS,VR_ICMS_DIF_SIMPLES,"
        "VR_ICMS,VR_IPI,MARKUP,SEQ_ORDENACAO,PCO_VENDA2,PCO_VENDA3,PCO_VENDA4,PCO_VENDA5,DEU_CUSTO_MEDIO,"
        "CUSTO_MEDIO_ANTERIOR,PCO_CUSTO_ANTERIOR,ESTOQ_ENCONTRADO")
        .split(QLatin1Char(','));
}

// What the lines of one save share: the ledger and the audit lines of the stock they move, and the price update.
struct ContextoLinhas {
    RazaoEstoque& razao;
    AuditoriaEstoqueCompra& auditoria;
    bool precos = false; // the price update was accepted
    // On a first entry (a new purchase, an order turned into one) with an average-cost method configured: the
    // average cost follows each entry.
    std::optional<MetodoCustoMedio> custoMedio;
    // A purchase saved again: the average cost of each product once its stored lines left and its new ones came in.
    QHash<QString, Decimal> custosRefeitos;
    // The goods reach the stock for the first time (nothing of this purchase posted before): the method's average
    // follows the entry.
    bool primeiraEntrada = false;
    // A purchase saved again: the products whose first average cost its stored lines gave and its new lines give
    // again (each by its first line of the product).
    QStringList primeirosCustosQueVoltam;
    // What each line meets of its product, recorded on its row: in a replayed purchase's own place, else the
    // product's average cost and cost price as the lines before it left them.
    QList<std::optional<CustoEncontrado>> encontrados;
    QHash<QString, CustoEncontrado> custosAtuais;
};

// A line as posted: the stock around it, whether it gave its product the first average cost, and what it met.
struct LinhaPostada {
    PosicaoEstoque posicao;
    bool deuPrimeiroCusto = false;
    std::optional<CustoEncontrado> encontrado;
};

// The line's stock (an order's is only read) and what the register takes over from it; the stock around it.
LinhaPostada postaLinha(
    TDescTransacao& t, ContextoLinhas& c, const DocumentoCompra& d, const ItemCompra& i, qint64 chave, int ordem)
{
    const bool produto = !i.subProduto();
    const int filial = d.cabecalho.filialEstoque;
    LinhaPostada postada;
    // In a purchase replayed in its own place, what the replay met there.
    if (produto && ehNF(d))
        postada.encontrado = c.encontrados.value(ordem - 1);
    // Taken before the line's own stock comes in. An order brings no goods in: it gives no average cost.
    std::optional<Decimal> custoMedio;
    if (produto && c.custosRefeitos.contains(i.codigo)) {
        custoMedio = c.custosRefeitos.value(i.codigo);
    } else if (produto && c.primeiraEntrada && c.precos && c.custoMedio) {
        custoMedio = custoMedioDaEntrada(t, *c.custoMedio, i, filial);
    } else if (produto && ehNF(d) && c.primeirosCustosQueVoltam.removeOne(i.codigo)) {
        custoMedio = i.custoUnitario;
        postada.deuPrimeiroCusto = true;
    } else if (produto && ehNF(d)) {
        // Saved again, its lines come in anew: one that meets no stock gives a product without a cost its own.
        custoMedio = Primeiro_Custo_Medio(t, i.codigo, i.custoUnitario, filial);
        postada.deuPrimeiroCusto = custoMedio.has_value();
    }
    // A sub-product code may coincide with a product's: the register is not the line's.
    const ColunasProduto cadastro = produto ? cadastroPelaLinha(i, c.precos, custoMedio) : ColunasProduto {};
    PosicaoEstoque& posicao = postada.posicao;
    if (!ehNF(d)) {
        // An order posts nothing: the stock shown is the one at hand.
        posicao.atual = Estoque_Na_Transacao(
            t, produto ? QStringLiteral("PRODUTOS") : QStringLiteral("SUB_PRODUTO"), i.codigo, filial);
        posicao.anterior = posicao.atual - i.qtde;
        Atualiza_Colunas_Produto(t, i.codigo, cadastro);
    } else if (!produto) {
        posicao = Move_Estoque_SubProduto_Compra(c.razao, MovimentoCompra::Entrada,
            { chave, d.cabecalho.numeroDoc, d.cabecalho.data, ordem }, i.codigo, i.qtde, filial);
    } else {
        posicao = Move_Estoque_Produto_Compra(c.razao, c.auditoria, MovimentoCompra::Entrada,
            { chave, d.cabecalho.numeroDoc, d.cabecalho.data, ordem }, i.codigo, i.qtde, filial, cadastro);
    }
    if (produto && c.precos)
        atualizaPrecosDosGrupos(t, d, i);
    // Else what the product held before this line came in, and the stock it met; the next line of the same product
    // meets what this one left.
    if (const auto atual = c.custosAtuais.find(i.codigo); produto && ehNF(d) && atual != c.custosAtuais.end()) {
        if (!postada.encontrado)
            postada.encontrado = CustoEncontrado { atual->custoMedio, atual->pcoCusto, posicao.anterior };
        if (custoMedio)
            atual->custoMedio = *custoMedio;
        if (c.precos)
            atual->pcoCusto = i.custoUnitario;
    }
    return postada;
}

void insereLinha(InsercaoLogada& insercao, const ItemCompra& i, qint64 chave, int ordem, const LinhaPostada& postada)
{
    const bool produto = !i.subProduto();
    const PosicaoEstoque& posicao = postada.posicao;
    insercao.inserir({ chave, ordem, produto ? i.codigo : kProdutoDeSubProduto,
        produto ? kSubProdutoDeProduto : i.codigo, decimal(i.qtde), decimal(i.valorUnitario), decimal(i.custoMedio),
        decimal(i.custoUnitario), decimal(i.precoVenda[0]), i.situacaoTrib, decimal(i.aliquotaIcms),
        decimal(i.aliquotaIpi), produto ? QStringLiteral("PF") : QStringLiteral("SP"), numeroOuZero(i.cfop),
        decimal(i.vrBaseIcmsSubst), decimal(i.vrIcmsSubst), decimal(i.vrReducBaseIcms), decimal(i.frete),
        decimal(posicao.anterior), decimal(posicao.atual), i.ncm.trimmed(), decimal(i.desconto), decimal(i.seguro),
        decimal(i.despesas), decimal(i.icmsDif), decimal(i.icms), decimal(i.ipi),
        produto ? decimal(i.markup) : QVariant(QMetaType(QMetaType::Int)),
        produto ? QVariant(i.seqOrdenacao) : QVariant(QMetaType(QMetaType::Int)), decimal(i.precoVenda[1]),
        decimal(i.precoVenda[2]), decimal(i.precoVenda[3]), decimal(i.precoVenda[4]),
        postada.deuPrimeiroCusto ? QVariant(QStringLiteral("S")) : QVariant(QMetaType(QMetaType::QString)),
        postada.encontrado ? decimal(postada.encontrado->custoMedio) : QVariant(QMetaType(QMetaType::Int)),
        postada.encontrado ? decimal(postada.encontrado->pcoCusto) : QVariant(QMetaType(QMetaType::Int)),
        postada.encontrado ? decimal(postada.encontrado->estoque) : QVariant(QMetaType(QMetaType::Int)) });
}

QStringList contasDosCheques(const DocumentoCompra& d, qint64 chave)
{
    QStringList contas;
    for (const ChequeCompra& c : d.cheques)
        contas << c.numeroConta.trimmed();
    if (chave > 0) {
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT DISTINCT NUMERO_CONTA FROM MOV_BANC WHERE NUMERO_COMPRA = ?"), { chave });
        while (q.next())
            contas << q.value(0).toString().trimmed();
    }
    return contas;
}

void gravaPagamentos(TDescTransacao& t, const DocumentoCompra& d, qint64 chave)
{
    const CabecalhoCompra& c = d.cabecalho;
    switch (Tipo_Pagamento(c.tipoPgto)) {
    case TipoPagamento::Duplicatas: {
        for (const DuplicataCompra& p : d.duplicatas) {
            // Drawn from the payables' generator: two workstations saving at once never take the same key.
            const qint64 chaveDuplicata = [&] {
                const TransacaoEmUso emUso(t);
                return Proxima_Chave_Generator(
                    QStringLiteral("GEN_DUP_PAG_CHAVE"), QStringLiteral("DUP_PAG"), QStringLiteral("CHAVE_DUP_PAG"));
            }();
            InsereRegisto(QStringLiteral("DUP_PAG"),
                QStringLiteral("CODIGO_FORNECEDOR,NUMERO_DOC,NUMERO_COMPRA,FILIAL,CONTA_PLANO,CCUSTO,VALOR,"
                               "DATA_EMISSAO,DATA_VENCIMENTO,HISTORICO,CHAVE_DUP_PAG,NR_NF_OU_PEDIDO,SITUACAO,"
                               "DESPESA,IMPRESSO_AP,ACRESCIMOS,DESCONTOS,TIPO_DOC,NUMERO_BANCO")
                    .split(QLatin1Char(',')),
                { numeroOuZero(c.codigoFornecedor), p.numeroDoc, chave, c.filial, kContaPlanoCompras,
                    numeroOuZero(p.centroCusto), decimal(p.valor), p.emissao, p.vencimento,
                    p.historico.left(kTamanhoHistoricoDupPag), chaveDuplicata, c.numeroPedido, QStringLiteral("A"),
                    QStringLiteral("N"), QStringLiteral("N"), decimal(Decimal()), decimal(Decimal()),
                    QStringLiteral("D"), QStringLiteral("999") },
                t);
        }
        break;
    }
    case TipoPagamento::Cheques: {
        const QDate caixa = QDate::fromString(Data_Caixa(), QStringLiteral("dd/MM/yyyy"));
        for (const ChequeCompra& q : d.cheques) {
            CreditoBancario debito;
            debito.conta = q.numeroConta.trimmed();
            debito.documento = q.numeroDoc;
            debito.valor = q.valor;
            debito.lancamento = q.dataLcto;
            debito.caixa = caixa.isValid() ? caixa : QDate::currentDate();
            debito.contaPlano = q.contaPlano.trimmed().toInt();
            debito.historico = q.historico;
            debito.tipo = QStringLiteral("OU");
            debito.filial = c.filial;
            debito.numeroCompra = chave;
            Lanca_Debito_Bancario(debito, {}, t);
        }
        break;
    }
    case TipoPagamento::Nenhum:
        break;
    }
}

// The purchase's cheque debits leave their accounts: the balances after the first of them are recomputed.
void excluiMovimentosBancarios(TDescTransacao& t, qint64 chave)
{
    QHash<QString, PosicaoLedger> primeiro;
    {
        const TransacaoEmUso emUso(t);
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT NUMERO_CONTA, DATA_LCTO, CHAVE_MOV_BANC FROM MOV_BANC "
                                                    "WHERE NUMERO_COMPRA = ? ORDER BY DATA_LCTO, CHAVE_MOV_BANC"),
            { chave });
        while (q.next()) {
            const QString conta = q.value(0).toString().trimmed();
            if (!primeiro.contains(conta))
                primeiro.insert(conta, { q.value(1).toDate(), q.value(2).toLongLong() });
        }
    }
    ExcluiRegistro(QStringLiteral("MOV_BANC"), Condicao(QStringLiteral("Where NUMERO_COMPRA = ?"), { chave }), t);
    for (auto it = primeiro.cbegin(); it != primeiro.cend(); ++it)
        Recalcula_Saldos_Conta(it.key(), t, it.value());
}

} // namespace

void Exclui_Dependentes_Compra(TDescTransacao& t, qint64 chave)
{
    ExcluiRegistro(QStringLiteral("DUP_PAG"), Condicao(QStringLiteral("Where NUMERO_COMPRA = ?"), { chave }), t);
    excluiMovimentosBancarios(t, chave);
    ExcluiRegistro(QStringLiteral("COM_ITENS"), Condicao(QStringLiteral("Where CHAVE_COMPRA = ?"), { chave }), t);
}

QStringList Contas_Bancarias_Compra(const DocumentoCompra& d, qint64 chave)
{
    return contasDosCheques(d, chave);
}

int Filial_Estoque_Compra(int filialCompra, int filialEscolhida, bool escolhaVisivel)
{
    const bool permite
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Compras-Permitir_Escolher_Filial_Estoque"), false)
              .trimmed()
              .toUpper()
        == QLatin1String("S");
    return permite && escolhaVisivel && filialEscolhida > 0 ? filialEscolhida : filialCompra;
}

bool Compra_Com_Pagamentos_Baixados(qint64 chave, const QString& acao)
{
    const bool baixados
        = Consulta_Valor_SQL(
              QStringLiteral("SELECT FIRST 1 1 FROM DUP_PAG WHERE NUMERO_COMPRA = ? AND SITUACAO = 'Q'"), { chave })
                .toInt()
            == 1
        || Consulta_Valor_SQL(
               QStringLiteral("SELECT FIRST 1 1 FROM MOV_BANC WHERE NUMERO_COMPRA = ? AND SITUACAO = 'OK'"), { chave })
                .toInt()
            == 1;
    if (baixados)
        ExibeMsg(QStringLiteral("Esta compra tem duplicatas pagas ou cheques compensados e não pode ser ") + acao
                + QStringLiteral(".|Estorne os pagamentos antes."),
            QStringLiteral("COMPRA COM PAGAMENTOS"), MsgErro);
    return baixados;
}

ResultadoGravacao Grava_Compra(DocumentoCompra& d, const SituacaoGravacao& s)
{
    if (auto parada = verifica(d, s))
        return *parada;
    if (!confirma(d))
        return parar();
    const bool nf = ehNF(d);
    // Asked before the unit of work starts: no question is ever left open while rows are locked.
    const bool atualizar = nf && perguntaAtualizarProdutos();
    const bool novo = s.estado == EstadoTela::Insercao || s.chave < 1;
    // The average cost follows the goods when the register is updated and a method is configured: a first entry by
    // that method; a purchase saved again as if its stored lines left and its new ones came in.
    std::optional<MetodoCustoMedio> custoMedio;
    const MetodoCustoMedio metodo = nf ? Metodo_Custo_Medio_Configurado() : MetodoCustoMedio::Nenhum;
    const bool metodoConfigurado = metodo != MetodoCustoMedio::Nenhum;
    if (atualizar && metodoConfigurado)
        custoMedio = metodo;
    if (d.cabecalho.filialEstoque < 1)
        d.cabecalho.filialEstoque = d.cabecalho.filial;
    qint64 chave = novo ? 0 : s.chave;
    try {
        Com_Contas_Travadas(
            contasDosCheques(d, novo ? 0 : s.chave),
            [&](TDescTransacao& t) {
                std::optional<CompraGuardada> guardada;
                if (novo) {
                    const TransacaoEmUso emUso(t);
                    chave = Proxima_Chave_Generator(QStringLiteral("GEN_COM_BASIC_CHAVE"), QStringLiteral("COM_BASIC"),
                        QStringLiteral("CHAVE_COMPRA"));
                } else {
                    guardada = Trava_Compra_Guardada(t, chave, d.versao, MudancaCompra::Gravar);
                }
                if (nf)
                    Exige_Chave_NFe_Livre(t, d.cabecalho.chaveNFe, chave);
                // The stock rows in one order (the products' codes) before any is written: a sale or another purchase
                // of the same products on another workstation waits instead of deadlocking.
                Trava_Estoques_Compra(t, d.itens, guardada ? guardada->itens : QList<ItemCarregado> {});
                AuditoriaEstoqueCompra auditoria;
                RazaoEstoque razao(t);
                const bool estorna = guardada && guardada->postouEstoque();
                ContextoLinhas contexto {
                    razao, auditoria, atualizar, estorna ? std::nullopt : custoMedio, {}, !estorna, {}, {}, {}
                };
                // A purchase the ledger holds is replayed in its own place with its new lines; the products of
                // lines stored before the replay's record keep the earlier rule.
                CustosRepassados repasse;
                if (estorna && nf && Compra_No_Razao(t, chave))
                    repasse = Custos_Medios_Repassados(
                        t, *guardada, d.itens, d.cabecalho.filialEstoque, custoMedio.has_value(), metodo);
                const CompraGuardada pelaRegraAnterior
                    = guardada ? Fora_Do_Repasse(*guardada, repasse.medios) : CompraGuardada {};
                if (estorna)
                    contexto.primeirosCustosQueVoltam = Devolve_Primeiros_Custos_Medios(t, pelaRegraAnterior, d.itens);
                // The stored lines leave the average only if they entered it, the new ones enter it only when the
                // price update is accepted now.
                if (estorna && nf && metodoConfigurado && (custoMedio || guardada->entrouCustoMedio))
                    contexto.custosRefeitos = Custos_Medios_Refeitos(t, pelaRegraAnterior,
                        custoMedio ? d.itens : QList<ItemCompra> {}, d.cabecalho.filialEstoque);
                contexto.custosRefeitos.insert(repasse.medios);
                contexto.encontrados = repasse.encontrados;
                contexto.custosAtuais = Custos_Dos_Produtos(t, d.itens);
                if (estorna)
                    Estorna_Compra_Guardada(razao, auditoria, *guardada, MovimentoCompra::EstornoRegravacao);
                QList<LinhaPostada> posicoes;
                QStringList postados;
                for (const ItemCompra& i : d.itens) {
                    posicoes << postaLinha(t, contexto, d, i, chave, int(posicoes.size()) + 1);
                    postados << i.codigo;
                }
                Grava_Custos_Medios(t, contexto.custosRefeitos, postados);
                gravaCabecalho(t, d, chave, novo, custoMedio.has_value());
                if (!novo)
                    Exclui_Dependentes_Compra(t, chave);
                InsercaoLogada linhas(QStringLiteral("COM_ITENS"), colunasItem(), t);
                for (int k = 0; k < d.itens.size(); ++k)
                    insereLinha(linhas, d.itens[k], chave, k + 1, posicoes[k]);
                gravaPagamentos(t, d, chave);
                auditoria.gravar(t);
            },
            kTentativasConflito);
    } catch (const AbortoSilencioso&) {
        return parar();
    } catch (const CompraRecusada& e) {
        ExibeMsg(e.mensagem(), e.titulo(), MsgAviso);
        return parar();
    } catch (const std::exception& e) {
        // Another workstation posted the same supplier note at the same moment: the unique key said so.
        if (Violou_Chave_NFe_Unica(e))
            ExibeMsg(Recusa_Chave_NFe_Concorrente(d.cabecalho.chaveNFe, novo ? 0 : s.chave),
                QStringLiteral("NF-E JÁ LANÇADA"), MsgAviso);
        else
            ExibeMsg(textoDoErro(e) + QStringLiteral("|A Transação será cancelada"),
                QStringLiteral("ERRO GRAVAR COMPRA"), MsgErro);
        return parar();
    }
    ResultadoGravacao r;
    r.gravado = true;
    r.chave = chave;
    return r;
}

} // namespace pellurix::compras
