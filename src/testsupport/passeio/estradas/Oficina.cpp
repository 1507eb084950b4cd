/*
 * Plays the workshop clerk against the service-order, register and receivables routines, and tells
 * most outcomes as a Desfecho. The SQL fragments on VB say which orders suit a step, escolherOrdem
 * turns one into a key, and fecharOrdem or quitarOrdem act on that key. gravarOrdem fills a
 * DocumentoOS with items, client and payment plans, in that order, and hands it to Concluir_OS at
 * the end. The branch comes from sessao(), so a logon has to come first.
 */
#include "testsupport/passeio/estradas/Oficina.h"

#include "finance/receivables_payables/BaixaDuplicata.h"
#include "finance/receivables_payables/FormasPagamentoDupRec.h"
#include "services/CicloOS.h"
#include "services/ClienteOS.h"
#include "services/ConfirmacaoOS.h"
#include "services/EntradaOS.h"
#include "services/FechamentoOS.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/numeros/FormatoNumero.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/mes/servicos/EstradaServicos.h"
#include "testsupport/passeio/estradas/Digitacao.h"

#include <QSqlQuery>

namespace pellurix::passeio {

namespace {

// A min over no rows still gives one null row, which toInt turns into 0, so the caller has to test
// for a nature without a plan.
int planoDaNatureza(const QString& natureza)
{
    return Consulta_Valor_SQL(
        QStringLiteral("select min(CODIGO_PLANO) from PLANOS_PG where NATUREZA = ?"), { natureza })
        .toInt();
}

// A line typed in the item grid: its kind, its code (the grid fills name, price and quantity 1), its quantity.
std::optional<ItemOS> linhaDigitada(const QString& tipo, const QString& codigo, int qtde)
{
    ItemOS item;
    item.tipoItem = tipo;
    if (!ResolveCodigoItemOS(item, codigo, {}))
        return std::nullopt;
    // Set after the code is resolved, because resolving it puts the quantity at 1 and would
    // overwrite a value given earlier.
    item.qtde = Decimal(qtde);
    return item;
}

// The parts the branch has in stock.
QStringList pecasEmEstoque()
{
    QStringList pecas;
    // The branch number is part of the column name, ESTOQUE_ATUAL_FILIAL2 for branch 2, which a
    // bound parameter cannot supply. The minimum of 3 is the largest quantity a single part line
    // draws, so the two go together.
    QSqlQuery q = Executa_Select(QStringLiteral("select CODIGO from PRODUTOS where ESTOQUE_ATUAL_FILIAL%1 >= 3 and "
                                                "CODIGO <> ? order by CODIGO")
                                     .arg(sessao().iCodigoFilial),
        { kProdutoServico });
    while (q.next())
        pecas << textoDoCampo(q, 0).trimmed();
    return pecas;
}

// A service line of a registered service, one or two of it.
std::optional<ItemOS> linhaDeServico(std::mt19937& sorteio)
{
    const QList<mes::ServicoDaCasa> servicos = mes::servicosComPreco();
    if (servicos.isEmpty())
        return std::nullopt;
    const mes::ServicoDaCasa& s = servicos[sortear(sorteio, 0, int(servicos.size()) - 1)];
    return linhaDigitada(QStringLiteral("S"), QString::number(s.codigo), sortear(sorteio, 1, 2));
}

// A part line of a part in stock, one to three of it.
std::optional<ItemOS> linhaDePeca(std::mt19937& sorteio)
{
    const QStringList pecas = pecasEmEstoque();
    if (pecas.isEmpty())
        return std::nullopt;
    return linhaDigitada(
        QStringLiteral("P"), pecas[sortear(sorteio, 0, int(pecas.size()) - 1)], sortear(sorteio, 1, 3));
}

void numerarLinhas(DocumentoOS& d)
{
    for (int i = 0; i < d.itens.size(); ++i)
        d.itens[i].ordemItem = i + 1;
}

// The items tab: one or two services and up to two parts (a part at least when no service is registered).
void digitarItens(DocumentoOS& d, std::mt19937& sorteio)
{
    const int servicos = sortear(sorteio, 1, 2);
    for (int i = 0; i < servicos; ++i) {
        if (const auto item = linhaDeServico(sorteio))
            d.itens << *item;
    }
    const int pecas = sortear(sorteio, d.itens.isEmpty() ? 1 : 0, 2);
    for (int i = 0; i < pecas; ++i) {
        if (const auto item = linhaDePeca(sorteio))
            d.itens << *item;
    }
    numerarLinhas(d);
}

} // namespace

QString dataDigitada(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// The answer holds the generator by reference, so this object must not outlive it. The percentage
// is drawn only when a quote is allowed; otherwise the generator does not advance. The destructor
// clears the answer instead of restoring an earlier one, so two of these objects must not overlap.
EscolhaDoTipo::EscolhaDoTipo(std::mt19937& sorteio, int orcamentos)
{
    definirEscolhaTipoOS([&sorteio, orcamentos](bool orcamentoPermitido) -> std::optional<QString> {
        return orcamentoPermitido && moeda(sorteio, orcamentos) ? kTipoOrcamentoOS : kTipoOS;
    });
}

EscolhaDoTipo::~EscolhaDoTipo()
{
    definirEscolhaTipoOS({});
}

int tecnicoDaOficina()
{
    return Consulta_Valor_SQL(QStringLiteral("select min(CODIGO) from FUNCIONA where VENDEDOR = 'S'")).toInt();
}

QString caixaDaOficinaNoDia(const QDate& data)
{
    // Looks for a row by branch and date alone, whatever its situation, so a day already closed
    // counts as present and is not opened again.
    const auto temDia = [&data] {
        return Executa_Select(QStringLiteral("select first 1 1 from AB_CAIX where FILIAL = ? and DATA = ?"),
            { sessao().iCodigoFilial, data })
            .next();
    };
    if (temDia())
        return {};
    // The register runs one day at a time: the day's first clerk closes the day before, left open, before opening
    // his (another workstation may have closed it meanwhile: the day is closed all the same).
    QSqlQuery anterior = Executa_Select(QStringLiteral("select first 1 DATA from AB_CAIX where FILIAL = ? and "
                                                       "DEPARTAMENTO = 'LOJA' and SITUACAO = 'A' and DATA < ? order "
                                                       "by DATA"),
        { sessao().iCodigoFilial, data });
    if (anterior.next())
        mes::fecharCaixaOficina(anterior.value(0).toDate());
    const QStringList falhas = mes::abrirCaixaOficina(data);
    // Another workstation may have opened it first: the day is there all the same.
    if (!falhas.isEmpty() && !temDia())
        return falhas.join(QStringLiteral("; "));
    return {};
}

QString ordemAberta()
{
    return QStringLiteral("VB.STATUS = 'A' and coalesce(VB.CANCELADO, 'N') <> 'S'");
}

QString osViva()
{
    return QStringLiteral("VB.TIPO_DOC = 'OS' and coalesce(VB.CANCELADO, 'N') <> 'S'");
}

QString osAberta()
{
    return osViva() + QStringLiteral(" and VB.STATUS = 'A'");
}

QString osFechada()
{
    return osViva() + QStringLiteral(" and VB.STATUS = 'F'");
}

// Three things rule an order out: an authorised note not cancelled, a receivable with a receipt,
// even a partial one, and a closed register day for its closing date and shift. An order with no
// note, receivable or register row passes, since each test is a not exists. A null TURNO is looked
// up as shift '01'.
QString osFechadaReabrivel()
{
    // An order billed by an authorised NFS-e is not reopened (the note is cancelled first); one whose RPS waits to
    // be sent is, as a meeting with the NFS-e's emission finds.
    return osFechada()
        + QStringLiteral(" and not exists (select 1 from VEN_BASIC N join VEN_NFS_T1 T on T.CHAVE_TABELA_T1C1 = "
                         "N.CHAVE_TABELA where N.TIPO_DOC = 'NFS' and N.ORIGEM_DOC = VB.NR_PED_ORC_OS and "
                         "N.CANCELADO is distinct from 'S' and T.STATUS_T1C44 = 'A')")
        + QStringLiteral(" and not exists (select 1 from DUP_REC D where D.CHAVE_TABELA_VENDA = VB.CHAVE_TABELA and "
                         "(D.DATA_PAGAMENTO is not null or coalesce(D.VALOR_RECEBIDO, 0) <> 0 or D.SITUACAO = 'Q')) "
                         "and not exists (select 1 from AB_CAIX A where A.FILIAL = VB.FILIAL and A.DATA = "
                         "VB.DATA_FECHAMENTO and A.TURNO = coalesce(VB.TURNO, '01') and A.DEPARTAMENTO = 'LOJA' and "
                         "A.SITUACAO = 'F')");
}

// The two halves mirror the two ways quitarOrdem settles: through an open receivable, or on the
// order itself when it has none. An order whose receivables are all settled fits neither half. The
// outer parentheses keep the or from escaping the conditions it is joined to.
QString osAQuitar()
{
    return osFechada()
        + QStringLiteral(" and (exists (select 1 from DUP_REC D where D.CHAVE_TABELA_VENDA = VB.CHAVE_TABELA and "
                         "coalesce(D.SITUACAO, 'A') = 'A') or not exists (select 1 from DUP_REC D where "
                         "D.CHAVE_TABELA_VENDA = VB.CHAVE_TABELA))");
}

int escolherOrdem(ContextoPasso& c, const QString& condicao)
{
    const QString todas = QStringLiteral(
        "select VB.CHAVE_TABELA from VEN_BASIC VB where VB.FILIAL = ? and VB.TIPO_DOC in ('OS', 'OSO')");
    const QString ordem = QStringLiteral(" order by VB.CHAVE_TABELA");
    // Both queries go in: one narrowed by the condition, the other with any order or quote of the
    // branch. They share one bound value, the branch, so a condition cannot bring a placeholder of
    // its own.
    return c.escolherAlvo(QStringLiteral("os"), todas + QStringLiteral(" and ") + condicao + ordem, todas + ordem,
        { sessao().iCodigoFilial });
}

QString situacaoDaOrdem(int chave)
{
    return Consulta_Valor_SQL(QStringLiteral("select STATUS from VEN_BASIC where CHAVE_TABELA = ?"), { chave })
        .toString()
        .trimmed();
}

Desfecho semOrdem(const QString& oQue)
{
    return Desfecho::semAlvo(QStringLiteral("nenhuma O.S. %1 na filial").arg(oQue));
}

PagamentoOS sortearPagamento(std::mt19937& sorteio)
{
    return PagamentoOS(sortear(sorteio, 0, 2));
}

void alterarItens(DocumentoOS& d, std::mt19937& sorteio)
{
    // Of ten draws, 1 to 4 add a line, 5 to 7 change a quantity and 8 to 10 remove a line. An
    // empty list turns any draw into an addition, and a single line turns a removal into a
    // quantity change, so the last line is not removed here.
    const int mudanca = sortear(sorteio, 1, 10);
    if (mudanca <= 4 || d.itens.isEmpty()) {
        if (const auto item = moeda(sorteio, 60) ? linhaDePeca(sorteio) : linhaDeServico(sorteio))
            d.itens << *item;
    } else if (mudanca <= 7 || d.itens.size() < 2) {
        ItemOS& item = d.itens[sortear(sorteio, 0, int(d.itens.size()) - 1)];
        item.qtde = Decimal(sortear(sorteio, 1, 3));
    } else {
        d.itens.removeAt(sortear(sorteio, 0, int(d.itens.size()) - 1));
    }
    numerarLinhas(d);
}

bool digitarPlanos(DocumentoOS& d, PagamentoOS pagamento, const QDate& hoje)
{
    const TotaisOS totais = CalculaTotaisFormPed(d);
    d.planos.clear();
    if (!PropoePrimeiroPlanoOS(d, totais, hoje))
        return false;
    // When no BOLETO plan is registered, the proposed row stands and the result is still true,
    // whatever form was asked for.
    const int boleto = planoDaNatureza(QStringLiteral("BOLETO"));
    if (pagamento == PagamentoOS::Dinheiro || boleto <= 0)
        return true;
    if (pagamento == PagamentoOS::Boleto) {
        d.planos = { PlanoOS { boleto, {}, hoje.addDays(30), totais.liquido, false } };
        return true;
    }
    PlanoOS primeiro = d.planos.constFirst();
    // The last slip takes what is left, so rounding cannot break the sum: 100.00 gives 33.33 in
    // cash, 66.67 left, a slip of 33.34 (33.335 rounded up) and a last one of 33.33.
    const Decimal entrada = totais.liquido.dividido(Decimal(3), 2, Arredondamento::MeioParaCima);
    const Decimal resto = totais.liquido - entrada;
    const Decimal parcela = resto.dividido(Decimal(2), 2, Arredondamento::MeioParaCima);
    primeiro.valor = entrada;
    d.planos = { primeiro, PlanoOS { boleto, {}, hoje.addDays(30), parcela, false },
        PlanoOS { boleto, {}, hoje.addDays(60), resto - parcela, false } };
    return true;
}

Desfecho gravarOrdem(std::mt19937& sorteio, const QDateTime& momento, PagamentoOS pagamento, int orcamentos,
    const Encontro& encontro, int* chaveGravada)
{
    const QList<mes::ClienteDaCasa> clientes = mes::tomadoresCadastrados();
    const int tecnico = tecnicoDaOficina();
    if (clientes.isEmpty() || tecnico <= 0)
        return Desfecho::semAlvo(QStringLiteral("sem clientes da oficina ou técnico"));
    // Kept in a named variable to the end of the function: a temporary would clear the answer at
    // once, before the document steps that may ask for it.
    const EscolhaDoTipo escolha(sorteio, orcamentos);
    DocumentoOS d = NovoDocumentoOS(momento.date(), momento.time());
    d.tecnico = tecnico;
    digitarItens(d, sorteio);
    EstadoEntradaOS estado;
    CampoOS foco = CampoOS::Nenhum;
    if (!ProsseguirParaCliente(d, estado, foco))
        return Desfecho::recusado(QStringLiteral("itens da O.S. recusados"));
    // The client tab: the CPF typed, the client it names.
    const mes::ClienteDaCasa& cliente = clientes[sortear(sorteio, 0, int(clientes.size()) - 1)];
    const std::optional<CpfCnpjOS> tomador = ClientePeloCpfCnpjOS(cliente.cpfCnpj);
    if (!tomador || !tomador->valido)
        return Desfecho::falhou(QStringLiteral("CPF/CNPJ do cliente %1 recusado").arg(cliente.cpfCnpj));
    d.cliente.codigo = tomador->cliente;
    d.cliente.nome = cliente.nome;
    d.cliente.cpfCnpj = tomador->texto;
    if (!ProsseguirParaFechamento(d, estado, foco))
        return Desfecho::recusado(QStringLiteral("cliente da O.S. recusado"));
    if (!digitarPlanos(d, pagamento, momento.date()))
        return Desfecho::recusado(QStringLiteral("nenhum plano de pagamento"));
    // Everything is typed by now and nothing concluded, so whatever another workstation does here
    // is met by Concluir_OS with a document prepared earlier.
    if (encontro)
        encontro();
    if (!Concluir_OS(d, momento.date(), foco))
        return Desfecho::recusado(QStringLiteral("O.S. não gravada"));
    if (chaveGravada)
        *chaveGravada = d.chave;
    return Desfecho::feito(QStringLiteral("%1 %2 gravada").arg(d.tipoEfetivo(), d.numero));
}

Desfecho fecharOrdem(int chave, const QDate& data)
{
    const Digitacao digitacao({ dataDigitada(data) });
    if (!Fechar_OS([chave](const QString&) { return chave; }))
        return Desfecho::recusado(QStringLiteral("O.S. %1 não fechada").arg(chave));
    return Desfecho::feito(QStringLiteral("O.S. %1 fechada em %2").arg(chave).arg(dataDigitada(data)));
}

QList<qint64> receberDaOrdem(int chave, const QString& situacao)
{
    QList<qint64> ordens;
    QSqlQuery q = Executa_Select(QStringLiteral("select ORDEM from DUP_REC where CHAVE_TABELA_VENDA = ? and "
                                                "coalesce(SITUACAO, 'A') = ? order by NUMERO_DUPLIC"),
        { chave, situacao });
    while (q.next())
        ordens << q.value(0).toLongLong();
    return ordens;
}

Desfecho quitarOrdem(std::mt19937& sorteio, int chave, const QDate& data, bool parcial, const Encontro& encontro)
{
    // One open receivable is received per call, so an order with two open slips needs at least two
    // calls. Quitar_OS is reached only when none is open.
    if (const QList<qint64> abertas = receberDaOrdem(chave, QStringLiteral("A")); !abertas.isEmpty())
        return baixarReceber(sorteio, abertas[sortear(sorteio, 0, int(abertas.size()) - 1)], data, parcial, encontro);
    const Digitacao digitacao({ dataDigitada(data) });
    if (!Quitar_OS([chave](const QString&) { return chave; }))
        return Desfecho::recusado(QStringLiteral("O.S. %1 não quitada").arg(chave));
    return Desfecho::feito(QStringLiteral("O.S. %1 quitada").arg(chave));
}

Desfecho baixarReceber(std::mt19937& sorteio, qint64 ordem, const QDate& data, bool parcial, const Encontro& encontro)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select VALOR, NUMERO_DUPLIC from DUP_REC where ORDEM = ?"), { ordem });
    // The row can be gone by now, since the key was chosen in an earlier query and another
    // workstation may have acted in between.
    if (!q.next())
        return Desfecho::semAlvo(QStringLiteral("conta a receber %1 não existe mais").arg(ordem));
    const QString numero = textoDoCampo(q, 1).trimmed();
    const QStringList formas = Formas_Pagamento_DupRec();
    PedidoBaixaDuplicata p;
    p.ordem = ordem;
    p.dataBaixa = dataDigitada(data);
    p.documento = decimalDoCampo(q, 0);
    // Half is rounded up to the cent: 25.01 gives 12.505, so 12.51 is received and 12.50 is left
    // as the balance.
    const Decimal recebido = parcial ? p.documento.dividido(Decimal(2), 2, Arredondamento::MeioParaCima) : p.documento;
    p.valorRecebido = Formata_Valor_Duas_Casas(recebido);
    p.forma = moeda(sorteio, 70) ? formas.constFirst() : formas.constLast();
    p.vencimentoSaldo = dataDigitada(data.addDays(30));
    // The amounts were read above, so a change made by another workstation at this point leaves p
    // with the earlier value when Baixa_Duplicata_Receber gets it.
    if (encontro)
        encontro();
    const RespostaBaixaDuplicata r = Baixa_Duplicata_Receber(p);
    if (!r.baixada)
        return Desfecho::recusado(QStringLiteral("conta a receber %1 não baixada%2")
                                      .arg(numero, r.foco.isEmpty() ? QString() : QStringLiteral(" (") + r.foco + ')'));
    return Desfecho::feito(QStringLiteral("conta a receber %1 baixada (%2 de %3, %4)")
                               .arg(numero, p.valorRecebido, Formata_Valor_Duas_Casas(p.documento), p.forma));
}

} // namespace pellurix::passeio
