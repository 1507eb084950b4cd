// Discounts on the order screen: the logged user gives one within his limit for the plan or above it (then another
// user types his password in the authorisation dialog), names a salesperson on the client tab (himself, "1", "001",
// another's code) and takes the bill in cash or in one or three bank slips; the conclusion checks it and saves. Day 0
// gives the cashiers limits per plan in the employee register and keeps from them the right to give discounts above
// their limits, which the manager (a principal user) needs not.
#include "finance/cash/DiaCaixa.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "registry/people_fiscal_finance/Comissoes.h"
#include "registry/people_fiscal_finance/Funcionarios.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/EntradaItens.h"
#include "sales/orders/InteracaoItens.h"
#include "sales/orders/NovoDocumento.h"
#include "sales/orders/PassoCliente.h"
#include "sales/orders/ProsseguirCliente.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/fechamento/EditorPlanos.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shell/acessos/EditorAcessos.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/passeio/estradas/Digitacao.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/Operadores.h"
#include "testsupport/passeio/estradas/PedidoDoBalcao.h"

#include <QSqlQuery>

namespace pellurix::passeio {

namespace {

const QString kDescontoMaior = QStringLiteral("DESC_MAIOR");
const QString kNaturezaDinheiro = QStringLiteral("DINHEIRO");
const QString kNaturezaBoleto = QStringLiteral("BOLETO");
constexpr int kDiasEntreBoletos = 30;
constexpr int kDescontoMaximoDoGerente = 30;
constexpr int kAcimaDoLimite = 20; // per cent above his limit, at most, a user tries
constexpr int kLinhasPorAutorizacao = 3; // the most slips a sale is paid in: the most times the dialog is asked
constexpr int kPorCentoAbreOCaixa = 85; // of the steps that find no register day open, those that open one first

// The cashiers' limits per plan nature, as the shop's owner set them in the employee register: the discount each may
// give on the plan, and the commission he earns within it.
struct LimiteDoCaixa {
    QString natureza;
    int descontoMaximo; // per cent
    int comissaoDecimos; // tenths of a per cent
};
const QList<LimiteDoCaixa>& limitesDoCaixa(int numero)
{
    static const QList<LimiteDoCaixa> primeiro { { kNaturezaDinheiro, 10, 20 }, { kNaturezaBoleto, 5, 15 } };
    static const QList<LimiteDoCaixa> segundo { { kNaturezaDinheiro, 15, 20 }, { kNaturezaBoleto, 8, 15 } };
    return numero % 2 ? primeiro : segundo;
}

// What the register's commission tab holds for a cashier without limits: his bands per plan (from 0 to his limit),
// every other plan at 0, as the screen shows them; nothing when he has some already.
QList<LinhaComissao> limitesSemLinhas(int codigo, int numero)
{
    if (!Carrega_Comissao_Funcionario(codigo).isEmpty())
        return {};
    QList<LinhaComissao> linhas;
    for (const LimiteDoCaixa& l : limitesDoCaixa(numero)) {
        const int plano = planoPadraoNatureza(l.natureza);
        if (plano > 0)
            linhas << LinhaComissao { plano, Nome_Plano(plano), Decimal::fromUnidades(l.comissaoDecimos, 1), Decimal(),
                Decimal(l.descontoMaximo), Decimal() };
    }
    return Preenche_Planos_Comissao(linhas);
}

// The cashier made a salesperson (the order names him by default) with his limits, as the employee register's
// Gravar saves them. The failure; empty when saved.
QString gravarVendedor(int codigo, int numero)
{
    std::optional<RegistroCadastro> r = Le_Cadastro(Cadastro_Funcionarios(), QString::number(codigo));
    if (!r)
        return QStringLiteral("funcionário %1 não encontrado").arg(codigo);
    r->insert(QStringLiteral("VENDEDOR"), QStringLiteral("S"));
    QList<LinhaComissao> comissao = limitesSemLinhas(codigo, numero);
    if (comissao.isEmpty())
        comissao = Carrega_Comissao_Funcionario(codigo);
    try {
        if (const auto aviso = Valida_Funcionario(*r, false, comissao))
            return aviso->texto;
        Grava_Funcionario(*r, false, false, comissao);
    } catch (const std::exception& e) {
        return textoDoErro(e);
    }
    return {};
}

// Every right he had but the one to give discounts above his limits, as the rights editor saves them.
bool semDescontoAcimaDoLimite(int codigo)
{
    QList<ListaAcessos> acessos = Gera_Acessos();
    Carrega_Acessos(acessos, codigo);
    for (ListaAcessos& lista : acessos) {
        for (ItemAcesso& item : lista.itens) {
            if (Codigo_Do_Item(item.texto) == kDescontoMaior)
                item.marcado = false;
        }
    }
    return Confirma_Acessos(codigo, Status_Usuario(codigo), acessos);
}

// The shop's goods with stock enough in the branch and a price to sell at.
QStringList produtosAVenda()
{
    QStringList codigos;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT P.CODIGO FROM PRODUTOS P WHERE P.TIPO = 'P' AND COALESCE(P.DESATIVADO, 'N') = 'N' AND "
                       "P.ESTOQUE_ATUAL_FILIAL%1 >= ? AND EXISTS (SELECT 1 FROM PCO_PROD C WHERE C.CODIGO_PRODUTO = "
                       "P.CODIGO AND C.GRUPO_DE_PRECO = 1 AND C.PRECO_VENDA > 0) ORDER BY P.CODIGO")
            .arg(sessao().iCodigoFilial),
        { kEstoqueParaVender });
    while (q.next())
        codigos << q.value(0).toString().trimmed();
    return codigos;
}

// One of the shop's clients with an address (a slip names its payer).
int clienteDaLoja(ContextoPasso& c)
{
    return c.escolherChave(QStringLiteral("SELECT CODIGO_CLIENTE FROM CLIENTES WHERE ESTADO = 'SP' AND DESATIVADO = "
                                          "'N' AND CODIGO_CLIENTE > 1 ORDER BY CODIGO_CLIENTE"));
}

// One to three lines typed in the item panel (code, Enter, quantity, Enter, Enter); the codes written.
QStringList digitarItens(ContextoPasso& c, EntradaItens& entrada, DocumentoPedido& d)
{
    QStringList produtos = produtosAVenda();
    std::shuffle(produtos.begin(), produtos.end(), c.sorteio());
    QStringList escritos;
    for (const QString& codigo : produtos.mid(0, c.sortear(1, 3))) {
        entrada.digitaCodigo(codigo);
        if (entrada.Resolve_Codigo() != FocoItem::Quantidade)
            continue;
        d.linha.quantidade = QString::number(c.sortear(1, 3));
        if (entrada.enterNaQuantidade() == FocoItem::ValorUnitario
            && entrada.enterNoValorUnitario() == FocoItem::Codigo)
            escritos << codigo;
    }
    return escritos;
}

// The document-type dialog Prosseguir opens: the user keeps "Pedido".
class PedidoConfirmado : public InteracaoProsseguir {
public:
    std::optional<TipoDocumento> confirmarTipoDocumento(TipoDocumento) override { return TipoDocumento::Pedido; }
};

enum class Pagamento { Dinheiro, UmBoleto, TresBoletos };

QString nomeDoPagamento(Pagamento p)
{
    switch (p) {
    case Pagamento::Dinheiro:
        return QStringLiteral("dinheiro");
    case Pagamento::UmBoleto:
        return QStringLiteral("1 boleto");
    case Pagamento::TresBoletos:
        return QStringLiteral("3 boletos");
    }
    return {};
}

// The closing tab's payment: the one-click cash button, or the instalment series of slips generated in place of the
// lines. False (told) when the shop has no such plan.
bool pagar(DocumentoPedido& d, Pagamento pagamento, const QDate& dia)
{
    if (pagamento == Pagamento::Dinheiro) {
        if (PagamentoUmClique(d, pellurix::TipoPagamento::Dinheiro, dia))
            return true;
        ExibeMsg(mensagemPlanoPadraoAusente(pellurix::TipoPagamento::Dinheiro),
            QStringLiteral("Plano Padrão Não Cadastrado"), MsgErro);
        return false;
    }
    const int plano = planoPadraoNatureza(kNaturezaBoleto);
    if (plano <= 0) {
        ExibeMsg(QStringLiteral("Nenhum plano de pagamento de natureza BOLETO cadastrado."),
            QStringLiteral("PLANO DE PAGAMENTO"), MsgErro);
        return false;
    }
    PedidoParcelas p;
    p.totalLiquido = d.fechamento.C_TotalLiq;
    p.quantidade = pagamento == Pagamento::TresBoletos ? 3 : 1;
    p.planoParcelas = plano;
    p.dias = kDiasEntreBoletos;
    p.inicio = dia.addDays(kDiasEntreBoletos);
    p.dataDocumento = dia;
    p.hoje = dia;
    GerarParcelas(d, p);
    return !d.TabPlanos.isEmpty();
}

// The salesperson the user names on the client tab: himself mostly (the field left as Prosseguir filled it), the
// manager by "1" or "001", or another cashier.
QString vendedorDigitado(ContextoPasso& c)
{
    const int sorteado = c.sortear(1, 100);
    if (sorteado <= 55)
        return {};
    if (sorteado <= 70)
        return QStringLiteral("1");
    if (sorteado <= 85)
        return QStringLiteral("001");
    QList<int> outros = operadoresDoPasseio();
    outros.removeAll(sessao().iCodigoUsuario);
    outros.removeAll(kPrincipal);
    return outros.isEmpty() ? QString() : QString::number(c.escolher(outros));
}

// The discount the user types, in per cent: within his limit for the plan, or above it; the manager, who may give
// any, something up to a third of the bill.
int descontoDigitado(ContextoPasso& c, const Decimal& limite, bool& acima)
{
    const int inteiro = limite.arredondado(0, Arredondamento::Piso).toString(0).toInt();
    if (Verifica_Usuario_Principal(sessao().iCodigoUsuario) || inteiro >= 100) {
        acima = false;
        return c.sortear(1, kDescontoMaximoDoGerente);
    }
    acima = inteiro < 1 || c.moeda(50);
    return acima ? inteiro + c.sortear(1, kAcimaDoLimite) : c.sortear(1, inteiro);
}

// Who types his password when the conclusion asks for one: the manager mostly, the other cashier (whose own limit
// may not cover it), a wrong password, or nobody (the dialog cancelled); who it was, for the road's answer.
QStringList senhasDigitadas(ContextoPasso& c, QString& quem)
{
    const int sorteado = c.sortear(1, 100);
    // The same user types his password again each time the dialog comes back (once per payment line).
    const auto vezes = [](const QString& senha) { return QStringList(kLinhasPorAutorizacao, senha); };
    if (sorteado <= 60) {
        quem = QStringLiteral("senha do gerente");
        return vezes(senhaDoOperador(kPrincipal));
    }
    if (sorteado <= 80) {
        QList<int> outros = operadoresDoPasseio();
        outros.removeAll(sessao().iCodigoUsuario);
        outros.removeAll(kPrincipal);
        if (!outros.isEmpty()) {
            const int outro = c.escolher(outros);
            quem = QStringLiteral("senha do usuário %1").arg(outro);
            return vezes(senhaDoOperador(outro));
        }
    }
    if (sorteado <= 90) {
        quem = QStringLiteral("senha errada");
        return { QStringLiteral("SENHA ERRADA") };
    }
    quem = QStringLiteral("autorização cancelada");
    return {};
}

// A day left open before the step's: closed on the register screen; one short of cash (the screen refuses to close it)
// gets a supply of what it lacks on the cash-movement screen first, as the cashier covers the drawer. False when it
// stays open.
bool fecharDiaAnterior(const DiaDeCaixa& dia)
{
    const ResultadoFechamento fechamento = Fecha_Caixa(dia);
    if (fechamento != ResultadoFechamento::SaldoNegativo)
        return fechamento == ResultadoFechamento::Fechado;
    LancamentoCaixa cobertura;
    cobertura.conta = QString::number(contas_caixa::Suprimento);
    cobertura.filial = QString::number(sessao().iCodigoFilial);
    cobertura.historico = QStringLiteral("COBERTURA DE CAIXA");
    cobertura.valor = (-Saldo_Dia_Caixa(dia)).toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
    return Grava_Lancamento_Caixa(dia, cobertura).chave && Fecha_Caixa(dia) == ResultadoFechamento::Fechado;
}

// The shop's register day of the step's date: when none is open, the cashier opens one first (in most such steps), as
// the register screen's "Novo" and "Salvar" do, having closed a day left open before it. False when the screen refused
// it. Registers per operator are each cashier's to open, and the sale goes to its salesperson's: left as they are.
bool caixaDoDiaAberto(ContextoPasso& c)
{
    if (RegrasCaixa::ler().porOperador)
        return true;
    const QString loja = QStringLiteral("LOJA");
    const bool aberto = Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM AB_CAIX WHERE FILIAL = ? AND DATA = ? "
                                                          "AND DEPARTAMENTO = ? AND SITUACAO = 'A'"),
                            { sessao().iCodigoFilial, c.data(), loja })
                            .toInt()
        > 0;
    if (aberto || !c.moeda(kPorCentoAbreOCaixa))
        return true;
    // A day left open before it keeps the new one from opening: the cashier closes that first.
    QSqlQuery anteriores = Executa_Select(QStringLiteral("SELECT DATA, TURNO FROM AB_CAIX WHERE FILIAL = ? AND "
                                                         "DEPARTAMENTO = ? AND SITUACAO = 'A' AND DATA < ? ORDER BY "
                                                         "DATA, TURNO"),
        { sessao().iCodigoFilial, loja, c.data() });
    while (anteriores.next()) {
        const DiaDeCaixa dia { anteriores.value(0).toDate(), anteriores.value(1).toString().trimmed(), loja, {} };
        if (!fecharDiaAnterior(dia))
            return false;
    }
    const QString turno = Proximo_Turno_Caixa(c.data(), loja).value_or(QStringLiteral("01"));
    const OperadorAbertura operador = Valida_Abertura_Caixa(c.data(), QString());
    return !turno.isEmpty() && operador.codigo
        && Abre_Caixa(turno, loja, c.data().toString(QStringLiteral("dd/MM/yyyy")), *operador.codigo);
}

// A new order on the order screen: its lines, "Prosseguir", a salesperson named, the discount typed on the closing
// tab and the payment, then "Concluir" (its checks, an authorisation when the discount is above the limit, the save
// and the output the shop configured).
Desfecho venderComDesconto(ContextoPasso& c)
{
    DocumentoPedido d;
    Prepara_Novo_Documento(d);
    d.TipoDoc = TipoDocumento::Pedido;
    d.dataPedido = c.data();
    InteracaoItens semDialogos;
    EntradaItens entrada(d, semDialogos);
    entrada.recarregarConfig();
    if (digitarItens(c, entrada, d).isEmpty() || !d.temItens())
        return Desfecho::semAlvo(QStringLiteral("nenhum produto a vender"));
    const int pagamentoSorteado = c.sortear(1, 100);
    const Pagamento pagamento = pagamentoSorteado <= 50 ? Pagamento::Dinheiro
        : pagamentoSorteado <= 75                       ? Pagamento::UmBoleto
                                                        : Pagamento::TresBoletos;
    PassoCliente cliente(d);
    if (pagamento != Pagamento::Dinheiro) {
        const int codigo = clienteDaLoja(c);
        if (!codigo || !cliente.CarregaDadosDoClienteParaFormularioPed(codigo))
            return Desfecho::semAlvo(QStringLiteral("nenhum cliente para os boletos"));
    }
    PedidoConfirmado pedido;
    if (!ProsseguirCliente(d, entrada, cliente, pedido).BtnProsseguirParaCliClick().avancou)
        return Desfecho::recusado(QStringLiteral("Prosseguir recusado: ") + c.ultimaCaixa());
    if (const QString vendedor = vendedorDigitado(c); !vendedor.isEmpty())
        d.cliente.C_CodigoVen = vendedor;
    TabSheet_FechamentoEnter(d);
    const int plano = planoPadraoNatureza(pagamento == Pagamento::Dinheiro ? kNaturezaDinheiro : kNaturezaBoleto);
    bool acima = false;
    const int desconto = descontoDigitado(c, Desconto_Maximo_Funcionario(sessao().iCodigoUsuario, plano), acima);
    DigitaCampoTotal(d, CampoTotal::DescPerc, Decimal(desconto));
    if (!SaidaCampoTotal(d, CampoTotal::DescPerc) || !pagar(d, pagamento, c.data()))
        return Desfecho::recusado(QStringLiteral("fechamento recusado: ") + c.ultimaCaixa());
    QString quem;
    const Digitacao senhas({}, senhasDigitadas(c, quem));
    const QString oQue = QStringLiteral("pedido com %1 % de desconto%2 em %3, vendedor \"%4\"")
                             .arg(desconto)
                             .arg(acima ? QStringLiteral(" (acima do limite; %1)").arg(quem) : QString())
                             .arg(nomeDoPagamento(pagamento), d.cliente.C_CodigoVen.trimmed());
    if (!caixaDoDiaAberto(c))
        return Desfecho::recusado(oQue + QStringLiteral(": caixa do dia não aberto (%1)").arg(c.ultimaCaixa()));
    c.encontro();
    const ResultadoConclusao r = BtnConcluirClick(d);
    if (r.chave == 0)
        return Desfecho::recusado(oQue + QStringLiteral(" não concluído (%1)").arg(c.ultimaCaixa()));
    const int autorizador = acima ? sessao().iCodigoAutorizador : 0;
    return Desfecho::feito(QStringLiteral("%1: %2 gravado%3")
                               .arg(oQue, r.numero)
                               .arg(autorizador > 0 ? QStringLiteral(", autorizador %1").arg(autorizador) : QString()));
}

} // namespace

QList<Estrada> estradasDeDesconto()
{
    return { { QStringLiteral("venda.desconto"), mes::kFilialLoja, venderComDesconto } };
}

QStringList prepararDescontos()
{
    // The shop's manager, who keeps the employee register and the rights.
    if (const QString falha = entrarComo(mes::kFilialLoja, kPrincipal); !falha.isEmpty())
        return { falha };
    QStringList falhas;
    int numero = 0;
    for (const int codigo : operadoresDoPasseio()) {
        if (codigo == kPrincipal)
            continue;
        ++numero;
        if (const QString falha = gravarVendedor(codigo, numero); !falha.isEmpty())
            falhas << QStringLiteral("operador %1 não gravado como vendedor: %2").arg(codigo).arg(falha);
        if (!semDescontoAcimaDoLimite(codigo))
            falhas << QStringLiteral("acessos do operador %1 não gravados").arg(codigo);
    }
    return falhas;
}

} // namespace pellurix::passeio
