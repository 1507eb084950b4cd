/*
 * Plays one day of invoicing through the same entry and emission functions the forms use, with
 * message boxes and input dialogs answered from scripts queued beforehand. A generator passed in
 * by the caller decides customers, goods, quantities and payment. Each invoice is typed, closed,
 * saved, sent for authorisation and read back from the database; after that some authorised ones
 * are corrected or cancelled and a range of numbers is voided. Failures are gathered as text in
 * the result, which is shared by the steps, so one failed invoice does not stop the day.
 */
#include "testsupport/mes/nfe/EstradaNFe.h"

#include "nfe/emission/CancelamentoNFe.h"
#include "nfe/emission/CartaCorrecao.h"
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/InutilizacaoNFe.h"
#include "nfe/emission/PassosNFe.h"
#include "nfe/entry/Assistente.h"
#include "nfe/entry/DestinatarioNF.h"
#include "nfe/entry/EditoresImpostosNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/GravacaoItemNF.h"
#include "nfe/entry/ItensNF.h"
#include "nfe/entry/NaturezasNF.h"
#include "nfe/entry/NotaEntrada.h"
#include "nfe/entry/QuadroNF.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/vendas/Numeracao.h"
#include "testsupport/mes/CaixaRoteirizada.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix::mes {
namespace {

constexpr int kPlanoBoleto = 8; // the bank slip of the demo plans

// A working copy of a product row: item() lowers the stock as lines are typed, and emite()
// replaces the whole list before each invoice.
struct MercadoriaNFe {
    QString codigo;
    Decimal estoque; // what the road may still invoice of it today
};

// Both ends are included and `de` must not exceed `ate`, so callers that pass size - 1 need a
// non-empty list. Each call advances the shared generator: adding, removing or moving a draw
// changes everything a given seed produces afterwards.
int sorteiaNFe(std::mt19937& sorteio, int de, int ate)
{
    return std::uniform_int_distribution<int>(de, ate)(sorteio);
}

// Throws when another presenter is installed, since a text queued for a dialog would have nowhere
// to go.
EntradasRoteirizadas& entradasRoteirizadas()
{
    auto* roteiro = dynamic_cast<EntradasRoteirizadas*>(&apresentadorEntradas());
    if (!roteiro)
        throw std::logic_error("as NF-e do mês rodam com as entradas roteirizadas");
    return *roteiro;
}

// Registered companies an NF-e can name: a CNPJ and the municipality's code.
QList<int> empresasCadastradas()
{
    QList<int> clientes;
    // The fixed order matters: customers are drawn by position, so the same seed finds the same
    // one only if the rows come back in the same sequence.
    QSqlQuery q = Executa_Select(QStringLiteral("select CODIGO_CLIENTE from CLIENTES where CODIGO_CLIENTE > 1 and "
                                                "PESSOA = 'J' and coalesce(CGC_CPF, '') <> '' and "
                                                "coalesce(CODIGO_CIDADE, 0) > 0 order by CODIGO_CLIENTE"));
    while (q.next())
        clientes << q.value(0).toInt();
    return clientes;
}

// Goods with a group-1 price and stock in the branch. The invoices are resales under CFOP 5.102, so goods whose
// own CST is one of tax substitution (10, 30, 60, 70), which the regular regime sells under another CFOP, are left.
QList<MercadoriaNFe> mercadoriasComEstoque(int filial)
{
    QList<MercadoriaNFe> produtos;
    // The branch number completes the column name, so branch 1 reads ESTOQUE_ATUAL_FILIAL1. Only
    // the last two digits of the CST are compared: '060' gives '60' and is left out, while a blank
    // one counts as '000', gives '00' and stays.
    QSqlQuery q = Executa_Select(QStringLiteral("select p.CODIGO, p.ESTOQUE_ATUAL_FILIAL%1 from PRODUTOS p where "
                                                "p.TIPO = 'P' and coalesce(p.DESATIVADO, 'N') = 'N' and "
                                                "p.ESTOQUE_ATUAL_FILIAL%1 >= 1 and coalesce(p.CODIGO_MERCOSUL, '') "
                                                "<> '' and right(coalesce(nullif(trim(p.CST_PARA_DENTRO), ''), '000'), "
                                                "2) not in ('10', '30', '60', '70') and exists (select 1 from PCO_PROD "
                                                "c where c.CODIGO_PRODUTO = p.CODIGO and c.GRUPO_DE_PRECO = 1 and "
                                                "c.PRECO_VENDA > 0) order by p.CODIGO")
                                     .arg(filial));
    while (q.next())
        produtos << MercadoriaNFe { textoDoCampo(q, 0).trimmed(), decimalDoCampo(q, 1) };
    return produtos;
}

// Carries out the steps of one day against a single result. pronto() has to return true before
// emite() is called, because emite() draws from the customer list without checking that it has
// entries.
class FaturamentoNFe {
public:
    FaturamentoNFe(const QDate& dia, std::mt19937& sorteio, ResultadoNFe& resultado)
        : m_dia(dia)
        , m_sorteio(sorteio)
        , m_resultado(resultado)
        , m_filial(sessao().iCodigoFilial)
        , m_clientes(empresasCadastradas())
        , m_produtos(mercadoriasComEstoque(m_filial))
        , m_caixa(caixaRoteirizada())
    {
    }

    bool pronto()
    {
        if (m_clientes.isEmpty())
            m_resultado.falhas << QStringLiteral("NF-e: nenhuma empresa cadastrada com CNPJ e município.");
        if (m_produtos.isEmpty())
            m_resultado.falhas << QStringLiteral("NF-e: nenhuma mercadoria com preço, NCM e estoque.");
        // Looks at the whole failure list, so it answers for the two checks above only while
        // nothing else has been recorded in the result.
        return m_resultado.falhas.isEmpty();
    }

    // An invoice that fails while being typed or saved leaves no entry in the result's notes. Once
    // saved it is always added, authorised or not, with whatever number and status the database
    // holds.
    void emite()
    {
        // The other workstations sell the same goods: each invoice starts from the stock as it is now.
        m_produtos = mercadoriasComEstoque(m_filial);
        if (m_produtos.isEmpty()) {
            m_resultado.falhas << QStringLiteral("NF-e: nenhuma mercadoria em estoque para a NF.");
            return;
        }
        NFeDoDia nf;
        nf.cliente = m_clientes[sorteiaNFe(m_sorteio, 0, int(m_clientes.size()) - 1)];
        nfe::NotaEntrada nota;
        if (!passo(QStringLiteral("digitação da NF-e"), [&] { return digita(nota, nf); }))
            return;
        if (!passo(QStringLiteral("gravação da NF-e"), [&] {
                nfe::CalculaFechamentoFormNF(nota, m_dia);
                return nfe::Valida_Fechamento_E_Grava_Sem_Dialogo(nota, m_dia);
            }))
            return;
        // The key is taken from the entry after the save; emission, the reading back and the later
        // cancellation all find the invoice by it.
        nf.chaveTabela = nota.chaveVendaNFe;
        nfe::PassosEmissaoNFe passos;
        // The waits between emission steps return at once, so the day spends no real time on them.
        passos.dormir = [](int) {};
        nfe::EnvioNF pagina;
        const bool autorizada
            = passo(QStringLiteral("emissão da NF-e"), [&] { return nfe::Emite_NFe(pagina, nf.chaveTabela, passos); });
        // Read even when the emission failed, because the failure text below needs the invoice's
        // number and status.
        le(nf);
        // Both conditions count: a step that reports success still fails here if the stored status
        // is not 100.
        if (!autorizada || nf.status != 100)
            m_resultado.falhas << QStringLiteral("NF-e: a NF %1 ficou com situação %2: %3")
                                      .arg(QString::number(nf.numero), QString::number(nf.status),
                                          pagina.andamento.join(QStringLiteral(" / ")));
        m_resultado.notas << nf;
    }

    // "Enviar CC-e" on the letter form for an authorised invoice.
    void corrige(NFeDoDia& nf)
    {
        nfe::CartaCorrecao carta;
        nfe::Nova_CCe(carta);
        carta.chave = nf.chaveAcesso;
        carta.numero = QString::number(nf.numero);
        carta.correcao = QStringLiteral("Onde se le VOLUME leia-se CAIXA DE PAPELAO no campo especie dos volumes");
        // The registered letter's PDF would open in the desktop's viewer: nobody looks at it here.
        definirAberturaArquivo([](const QString&) { return true; });
        nf.corrigida = passo(QStringLiteral("carta de correção da NF %1").arg(nf.numero), [&] {
            // Answers are queued before the call because the boxes open inside it, and they are
            // consumed in this order.
            m_caixa.responder({ RespSim, RespOK });
            return nfe::Envia_CCe(carta);
        });
        definirAberturaArquivo({});
        if (nf.corrigida)
            ++m_resultado.cartas;
    }

    // "Cancelar" on the entry form: receivables question when it has some, its XML, the reason (the same day, inside
    // the deadline: no question of it).
    void cancela(NFeDoDia& nf)
    {
        // Counted before cancelling, to know how many answers to queue. An invoice with slips
        // needs Yes, Yes, the reason and OK; one without receivables needs a single Yes, the
        // reason and OK. An answer too many or too few would shift the ones after it.
        const bool temReceber = Consulta_Valor_SQL(QStringLiteral("select count(*) from DUP_REC where "
                                                                  "CHAVE_TABELA_VENDA = ?"),
                                    { nf.chaveTabela })
                                    .toInt()
            > 0;
        nfe::NotaEntrada tela;
        nfe::EnvioNF envio;
        nf.cancelada = passo(QStringLiteral("cancelamento da NF %1").arg(nf.numero), [&] {
            if (temReceber)
                m_caixa.responder(RespSim);
            m_caixa.responder(RespSim);
            entradasRoteirizadas().digitar(QStringLiteral("CLIENTE DESISTIU DA COMPRA"));
            m_caixa.responder(RespOK);
            return nfe::Cancela_NF(tela, envio, nf.chaveTabela);
        });
        // Refreshes the entry with the status left by the cancellation, whether or not it
        // succeeded.
        le(nf);
        if (nf.cancelada)
            ++m_resultado.canceladas;
    }

    // The next `quantos` numbers of the series voided at the authority, as the manager's form does.
    void inutiliza(int quantos)
    {
        nfe::OrigemInutilizacao origem;
        origem.filial = m_filial;
        nfe::CamposInutilizacao campos = nfe::Campos_Iniciais_Inutilizacao(origem);
        const int inicial = Proximo_Numero_NF_Proposto(QString::number(m_filial));
        campos.nfInicial = QString::number(inicial);
        // Both ends belong to the range: two numbers starting at 120 are 120 and 121. `quantos`
        // must be at least 1, which the caller checks.
        campos.nfFinal = QString::number(inicial + quantos - 1);
        QStringList resposta;
        QString retorno;
        const bool feito
            = passo(QStringLiteral("inutilização das NF %1 a %2").arg(campos.nfInicial, campos.nfFinal), [&] {
                  m_caixa.responder({ RespSim, RespOK });
                  return nfe::Inutiliza_Numeracao_NFe(campos, origem, resposta, retorno).sucesso;
              });
        // Only a range whose voiding succeeded is recorded.
        if (feito)
            m_resultado.inutilizadas << FaixaInutilizada { campos.serie.toInt(), inicial, inicial + quantos - 1 };
    }

private:
    // The header of a new NF for the company, one to three goods typed in the item editor, and the payment.
    bool digita(nfe::NotaEntrada& nota, NFeDoDia& nf)
    {
        // "Nova NF": the wizard's defaults (a sale, normal purpose); the company as recipient; the resale answer,
        // which applies the wizard to the header and moves to the items with the operation inside or outside the
        // state set for their CFOP.
        nfe::ServicosEmissaoNF servicos;
        nfe::PreparaParaNovaNF(nota, servicos);
        nfe::CabecalhoNF& c = nota.cab;
        c.codigoCliente = QString::number(nf.cliente);
        nfe::Carrega_Cliente_NF(nota);
        c.dataEmissao = c.dataSaida = m_dia;
        nota.totais.indicePagadorFrete = 5;
        nota.totais.qtdeVolumes = Decimal(1);
        // Success alone is not enough: the entry must also have reached the items page, where the
        // goods are typed.
        if (!nfe::Prosseguir_Motivo(nota, servicos, false) || nota.pagina != nfe::PaginaItens)
            return false;
        const int linhas = sorteiaNFe(m_sorteio, 1, 3);
        for (int i = 0; i < linhas; ++i)
            if (!item(nota))
                return false;
        if (nota.itens.isEmpty())
            return false;
        // The header's operation follows the CFOP of the first item, so it can only be chosen once
        // the items exist.
        nfe::Seleciona_Natureza_Pelo_CFOP(nota, nota.itens.first().CFOP_ITENS);
        // Half of the draws bill in slips; otherwise `parcelas` stays 0 and the invoice is paid in
        // cash.
        if (sorteiaNFe(m_sorteio, 0, 1) == 1) {
            nf.parcelas = sorteiaNFe(m_sorteio, 2, 3);
            nfe::RespostaParcelasNF boletos;
            boletos.quantidade = nf.parcelas;
            boletos.plano = kPlanoBoleto;
            boletos.dias = 30;
            boletos.inicio = m_dia.addDays(30);
            // The closing is calculated before the slips are generated from the entry; emite()
            // calculates it again before saving.
            nfe::CalculaFechamentoFormNF(nota, m_dia);
            return nfe::GeraParcelasNF(nota, boletos, m_dia);
        }
        return true;
    }

    // One good at its group-1 price, the quantity within what is left of its stock.
    bool item(nfe::NotaEntrada& nota)
    {
        // Positions rather than copies, so that the stock taken below is deducted from the shared
        // list.
        QList<int> comEstoque;
        for (int p = 0; p < m_produtos.size(); ++p)
            if (m_produtos[p].estoque >= Decimal(1))
                comEstoque << p;
        // Running out of goods is not an error: the invoice goes on with the lines it already has,
        // and digita() refuses it only if there are none.
        if (comEstoque.isEmpty())
            return true;
        MercadoriaNFe& mercadoria = m_produtos[comEstoque[sorteiaNFe(m_sorteio, 0, int(comEstoque.size()) - 1)]];
        // Whole units, five at most: a stock of 3.75 allows 3 and a stock of 50 allows 5. The
        // filter above guarantees at least 1, which keeps the draw's range valid.
        const int maximo = std::min(5, mercadoria.estoque.arredondado(0, Arredondamento::Truncar).toString(0).toInt());
        const int qtde = sorteiaNFe(m_sorteio, 1, maximo);
        nota.sCodigoItemEmEdicao.clear();
        nfe::ProdutoEntrada produto;
        if (!nfe::Carrega_Dados_Produto(nota, mercadoria.codigo, produto))
            return false;
        nfe::Prepara_Editor_Do_Produto(nota, produto);
        nota.editor.quantidade = QString::number(qtde);
        // The editor receives text with two decimals and a decimal comma: 39.9 becomes "39,90".
        nota.editor.valorUnitario = produto.preco.toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
        if (!nfe::Grava_Item(nota))
            return false;
        // Deducted only after the line is accepted. With 4 in stock, a line of 3 leaves 1, so
        // another line of the same good on this invoice can take just 1.
        mercadoria.estoque -= Decimal(qtde);
        return true;
    }

    // Needs a row in both tables; without one the entry keeps its previous values, and a new one
    // stays at status 0, which does not count as authorised.
    void le(NFeDoDia& nf)
    {
        QSqlQuery q = Executa_Select(QStringLiteral("select b.NR_NF, n.CHAVE_NFE, n.STATUS_NF, b.VR_TOTAL_LIQUIDO from "
                                                    "VEN_BASIC b join VEN_NF n on n.CHAVE_TABELA = b.CHAVE_TABELA "
                                                    "where b.CHAVE_TABELA = ?"),
            { nf.chaveTabela });
        if (!q.next())
            return;
        nf.numero = q.value(0).toInt();
        nf.chaveAcesso = textoDoCampo(q, 1).trimmed();
        nf.status = q.value(2).toInt();
        nf.total = decimalDoCampo(q, 3);
    }

    // Runs a step through executaPasso with the scripted box and the result's failure list, under
    // a name prefixed with "NF-e: ".
    template <typename Passo> bool passo(const QString& nome, Passo&& executar)
    {
        return executaPasso(
            m_caixa, m_resultado.falhas, QStringLiteral("NF-e: ") + nome, std::forward<Passo>(executar));
    }

    QDate m_dia;
    // Held by reference, as is the result below: both belong to the caller and must outlive this
    // object.
    std::mt19937& m_sorteio;
    ResultadoNFe& m_resultado;
    // Must stay declared before m_produtos: members are initialised in declaration order, and the
    // goods query uses the branch.
    int m_filial;
    QList<int> m_clientes;
    QList<MercadoriaNFe> m_produtos;
    MensagensRoteirizadas& m_caixa;
};

} // namespace

// The pending count is taken before the text is queued, so the destructor can tell whether that
// text was used.
TextoDaProximaEntrada::TextoDaProximaEntrada(const QString& texto)
    : m_entradas(entradasRoteirizadas())
    , m_pendentes(m_entradas.respostasPendentes())
{
    m_entradas.digitar(texto);
}

TextoDaProximaEntrada::~TextoDaProximaEntrada()
{
    // With nothing queued before, the text makes one pending answer. If a dialog takes it the
    // count is back to 0 and nothing is done; if it is still 1, the text was never asked for and
    // is removed.
    if (m_entradas.respostasPendentes() > m_pendentes)
        m_entradas.limpar();
}

// Emits all invoices first, then corrects, cancels and voids. Without customers or goods it
// returns early with only the failures filled in.
ResultadoNFe Executa_NFe_Do_Dia(const QDate& dia, std::mt19937& sorteio, const PedidoNFeDia& pedido)
{
    ResultadoNFe resultado;
    FaturamentoNFe faturamento(dia, sorteio, resultado);
    if (!faturamento.pronto())
        return resultado;
    for (int i = 0; i < pedido.notas; ++i)
        faturamento.emite();
    // Letters and cancellations fall on different authorised invoices, drawn by the seed.
    QList<int> autorizadas;
    // Stores positions in the notes list, so corrections and cancellations update the result's own
    // entries.
    for (int i = 0; i < resultado.notas.size(); ++i)
        if (resultado.notas[i].status == 100)
            autorizadas << i;
    std::shuffle(autorizadas.begin(), autorizadas.end(), sorteio);
    // A shortage is reported but the day goes on: letters are served first and cancellations get
    // what remains.
    if (autorizadas.size() < pedido.cartas + pedido.cancelamentos)
        resultado.falhas << QStringLiteral("NF-e: só %1 NF autorizadas para %2 cartas e %3 cancelamentos.")
                                .arg(autorizadas.size())
                                .arg(pedido.cartas)
                                .arg(pedido.cancelamentos);
    for (int i = 0; i < autorizadas.size() && i < pedido.cartas; ++i)
        faturamento.corrige(resultado.notas[autorizadas[i]]);
    // Starts where the letters ended, so no invoice gets both. With 3 authorised, 1 letter and 1
    // cancellation, shuffled position 0 is corrected, 1 is cancelled and 2 is left alone.
    for (int i = pedido.cartas; i < autorizadas.size() && i < pedido.cartas + pedido.cancelamentos; ++i)
        faturamento.cancela(resultado.notas[autorizadas[i]]);
    // Voiding comes after the last invoice, so the proposed number it starts from follows the ones
    // just issued.
    if (pedido.numerosInutilizados > 0)
        faturamento.inutiliza(pedido.numerosInutilizados);
    // Summed last, once the cancellations have updated the entries.
    for (const NFeDoDia& nf : resultado.notas)
        if (nf.status == 100 && !nf.cancelada)
            resultado.totalAutorizado += nf.total;
    return resultado;
}

} // namespace pellurix::mes
