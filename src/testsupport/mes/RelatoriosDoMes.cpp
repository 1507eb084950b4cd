/*
 * Checks the month-end reports (inventory, issued notes, turnover by document, management balance)
 * against what the month itself produced. documentosDoMes folds the days into one set of expected
 * totals, which the notes, turnover and balance checks take as their reference, while the
 * inventory check compares with stock readings. Issued notes are also matched one by one with the
 * database, in both directions. Mismatches pile up in the returned list so that one run shows them
 * together; a report that does not come out ends its own check at once. The database is read at
 * the moment of each check, so the month's work has to be finished first.
 */
#include "testsupport/mes/RelatoriosDoMes.h"

#include "reports/fiscal/NotasEmitidas.h"
#include "reports/management/BalanceteGerencial.h"
#include "reports/turnover/GiroDeVendas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "stock/Inventario.h"
#include "testsupport/mes/conferencia/SituacoesNota.h"

#include <QSqlQuery>
#include <optional>

namespace pellurix::mes {

namespace {

// Two decimals for the failure texts only; the comparisons take the Decimal values themselves.
QString valorDoMes(const Decimal& valor)
{
    return valor.toString(2);
}

// A sum a report shows against the month's: a failure naming both when they differ.
void compararTotal(QStringList& falhas, const QString& oQue, const Decimal& relatorio, const Decimal& mes)
{
    if (relatorio != mes)
        falhas << QStringLiteral("%1: o relatório soma %2, os documentos do mês %3")
                      .arg(oQue, valorDoMes(relatorio), valorDoMes(mes));
}

// Walks the expected stock and looks each product up in the inventory, so a product found only in
// the inventory is not reported. The text in momento tells the opening failures from the month-end
// ones.
QStringList inventarioIgualAoEstoque(
    const QDate& data, const teste::mes::EstoquePorProduto& estoque, int filial, const QString& momento)
{
    estoque::FiltroInventario filtro;
    filtro.data = data;
    filtro.filial = filial;
    // A product whose balance is zero or negative, or that was deactivated, may still be in the
    // expected stock; filtered out here it would be reported as not listed.
    filtro.listarZero = filtro.listarNegativo = filtro.listarDesativados = true;
    QMap<QString, Decimal> inventario;
    for (const estoque::LinhaInventario& linha : estoque::Seleciona_Inventario(filtro))
        inventario.insert(linha.codigo.trimmed(), linha.saldoNaData);
    QStringList falhas;
    for (auto p = estoque.cbegin(); p != estoque.cend(); ++p) {
        // Asked before the value is compared: value() answers a default Decimal for a missing key,
        // which would hide an absent product behind a quantity.
        if (!inventario.contains(p.key()))
            falhas << QStringLiteral("inventário de %1: produto %2 não listado").arg(momento, p.key());
        else if (inventario.value(p.key()) != *p)
            falhas << QStringLiteral("inventário de %1: produto %2 com %3, o estoque era %4")
                          .arg(momento, p.key(), inventario.value(p.key()).toString(3), p->toString(3));
    }
    return falhas;
}

struct NotaNoBanco {
    Decimal valor;
    bool cancelada = false;
};

// The notes of a model (VEN_BASIC.TIPO_DOC) the database holds authorised or cancelled in the period, by key.
QMap<QString, NotaNoBanco> notasNoBanco(const QString& tipoDoc, const QDate& inicio, const QDate& fim)
{
    QMap<QString, NotaNoBanco> notas;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NF.CHAVE_NFE, NF.STATUS_NF, VB.VR_TOTAL_LIQUIDO FROM VEN_BASIC VB JOIN VEN_NF NF ON "
                       "NF.CHAVE_TABELA = VB.CHAVE_TABELA WHERE VB.TIPO_DOC = ? AND VB.FILIAL = 1 AND "
                       "VB.DATA_EMISSAO BETWEEN ? AND ? AND COALESCE(NF.CHAVE_NFE, '') <> ''"),
        { tipoDoc, inicio, fim });
    while (q.next()) {
        const QString status = textoDoCampo(q, 1).trimmed();
        // A note in any other status stays out of the map, so the report listing it as issued
        // becomes a failure in conferirListagem.
        if (teste::mes::autorizadaNoBanco(status) || teste::mes::canceladaNoBanco(status))
            notas.insert(textoDoCampo(q, 0).trimmed(), { decimalDoCampo(q, 2), teste::mes::canceladaNoBanco(status) });
    }
    return notas;
}

// One model's report against the database note by note, and its totals against the month's. No cancelled sum of
// the month's own: the database's cancelled notes (each checked above), for cancellations the month does not plan.
QStringList conferirListagem(relatorios::ModeloNota modelo, const QString& tipoDoc, const QDate& inicio,
    const QDate& fim, const Decimal& autorizadasDoMes, std::optional<Decimal> canceladasDoMes)
{
    // modelo picks the report and tipoDoc the database rows; the caller must pass the two for the
    // same kind of note.
    const QString nome = modelo == relatorios::ModeloNota::NFCe ? QStringLiteral("NFC-e") : QStringLiteral("NF-e");
    const QMap<QString, NotaNoBanco> banco = notasNoBanco(tipoDoc, inicio, fim);
    relatorios::AcompanhamentoNotas semJanela;
    const std::optional<relatorios::ResultadoNotasEmitidas> r
        = relatorios::Carrega_Listagem_XML({ modelo, 1, inicio, fim, relatorios::FiltroCanceladas::Todas }, semJanela);
    if (!r)
        return {
            QStringLiteral("relatório de %1 emitidas não foi emitido (%2 notas no mês)").arg(nome).arg(banco.size())
        };
    QStringList falhas;
    QMap<QString, int> listadas;
    for (const relatorios::DocumentoEmitido& d : r->documentos) {
        // Pending documents are skipped before they are counted, since notasNoBanco holds none to
        // match them with.
        if (d.pendente())
            continue;
        const QString texto
            = QStringLiteral("relatório de %1 emitidas: nota %2 (%3)").arg(nome).arg(d.numero).arg(d.chave);
        // Reported exactly when the count reaches 2, so a note listed three times still gives a
        // single duplicate failure.
        if (++listadas[d.chave] == 2)
            falhas << texto + QStringLiteral(" listada mais de uma vez");
        if (!banco.contains(d.chave)) {
            falhas << texto + QStringLiteral(" não é nota autorizada do mês no banco");
            continue;
        }
        const NotaNoBanco nota = banco.value(d.chave);
        if (nota.cancelada != (d.cancelado == QLatin1String("S")))
            falhas << texto
                    + (nota.cancelada ? QStringLiteral(" cancelada no banco e não no relatório")
                                      : QStringLiteral(" cancelada no relatório e não no banco"));
        if (d.total != nota.valor)
            falhas << texto
                    + QStringLiteral(" com %1, a venda tem %2").arg(valorDoMes(d.total), valorDoMes(nota.valor));
    }
    // The opposite direction: the loop above finds notes the report has in excess, this one finds
    // those it left out.
    for (auto n = banco.cbegin(); n != banco.cend(); ++n)
        if (!listadas.contains(n.key()))
            falhas << QStringLiteral("relatório de %1 emitidas: nota %2 do banco não listada").arg(nome, n.key());
    // A total the report leaves unset counts as zero, which agrees with a month that has no note
    // of that kind.
    compararTotal(
        falhas, nome + QStringLiteral(" autorizadas"), r->totais.autorizadas.value_or(Decimal()), autorizadasDoMes);
    if (!canceladasDoMes) {
        // The optional must hold a zero before the loop adds to it through the dereference. With
        // cancelled notes of 10.00 and 25.50 in the database, the expected sum becomes 35.50.
        canceladasDoMes = Decimal();
        for (const NotaNoBanco& nota : banco)
            if (nota.cancelada)
                *canceladasDoMes += nota.valor;
    }
    compararTotal(
        falhas, nome + QStringLiteral(" canceladas"), r->totais.canceladas.value_or(Decimal()), *canceladasDoMes);
    return falhas;
}

} // namespace

// A counter sale of 50.00 and a table of 80.00 give pedidos 130.00, nfce 130.00 and
// quantidadePedidos 2. Invoices to companies touch neither the orders nor their count.
DocumentosDoMes documentosDoMes(const ResultadoMes& mes)
{
    DocumentosDoMes d;
    for (const DiaDoMes& dia : mes.dias) {
        for (const VendaFeita& venda : dia.vendas) {
            d.pedidos += venda.total;
            d.nfce += venda.total;
            ++d.quantidadePedidos;
        }
        for (const MesaFechada& mesa : dia.mesas.mesas) {
            d.pedidos += mesa.total;
            d.nfce += mesa.total;
            ++d.quantidadePedidos;
        }
        // The conditional yields the field itself, so each invoice is added to exactly one of the
        // two sums and nfe keeps only those that stand.
        for (const NFeDoDia& nota : dia.notasB2B.notas)
            (nota.cancelada ? d.nfeCanceladas : d.nfe) += nota.total;
    }
    return d;
}

// The closing side reads the stock when this runs, so it agrees only while no movement dated after
// fim has been booked.
QStringList conferirInventario(
    const QDate& diaZero, const QDate& fim, const teste::mes::EstoquePorProduto& inicial, int filial)
{
    QStringList falhas = inventarioIgualAoEstoque(diaZero, inicial, filial, QStringLiteral("abertura"));
    falhas << inventarioIgualAoEstoque(fim, teste::mes::lerEstoque(filial), filial, QStringLiteral("fim do mês"));
    return falhas;
}

QStringList conferirNotasEmitidas(const QDate& inicio, const QDate& fim, const DocumentosDoMes& documentos)
{
    // The month cancels no NFC-e of its own; the contingency cancels, as duplicates, the notes authorised while
    // their answer was lost (each sale keeps its contingency note).
    QStringList falhas = conferirListagem(
        relatorios::ModeloNota::NFCe, QStringLiteral("NFC"), inicio, fim, documentos.nfce, std::nullopt);
    // Cancelled invoices to companies are part of the month's plan, so their expected sum comes
    // from the month and not from the database.
    falhas << conferirListagem(
        relatorios::ModeloNota::NFe, QStringLiteral("NF"), inicio, fim, documentos.nfe, documentos.nfeCanceladas);
    return falhas;
}

QStringList conferirGiroDoMes(const QDate& inicio, const QDate& fim, const DocumentosDoMes& documentos)
{
    FiltroGiroDeVendas filtro = filtroGiroInicial(TipoGiro::Documento, 1, {});
    filtro.DataIni = inicio.toString(QStringLiteral("dd/MM/yyyy"));
    filtro.DataFim = fim.toString(QStringLiteral("dd/MM/yyyy"));
    DadosGiroDeVendas giro(filtro, TipoGiro::Documento);
    // The table is read only after this succeeds; on failure the single message carries the number
    // of orders that should have appeared.
    if (!giro.AtualizaGiroVenda())
        return {
            QStringLiteral("giro de vendas do mês não foi emitido (%1 pedidos)").arg(documentos.quantidadePedidos)
        };
    QStringList falhas;
    // The count is checked beside the sum because a missing order and a wrong value could offset
    // each other in the total.
    if (giro.tabela().linhas() != documentos.quantidadePedidos)
        falhas << QStringLiteral("giro de vendas do mês com %1 documentos, o mês fez %2 pedidos")
                      .arg(giro.tabela().linhas())
                      .arg(documentos.quantidadePedidos);
    compararTotal(falhas, QStringLiteral("giro de vendas do mês"),
        giro.tabela().soma(QStringLiteral("VR_TOTAL_LIQUIDO")), documentos.pedidos);
    return falhas;
}

QStringList conferirBalanceteDoMes(
    const QDate& inicio, const QDate& fimBanco, const DocumentosDoMes& documentos, const ResultadoBanco& banco)
{
    // The period runs to fimBanco so that the credits of the bank's return fall inside it. Sales
    // dated up to that day count too, so none may be made between the month's end and the return.
    const relatorios::BalanceteGerencial b
        = relatorios::Monta_Balancete_Gerencial({ { inicio, fimBanco }, relatorios::FaixaFiliais { 1, 1 } });
    // The balance gives product sales by group, so the VENDAS column is added up over the groups
    // before services join it in the comparison.
    Decimal vendasProdutos;
    for (int linha = 0; linha < b.grupoProdutos.quantidade(); ++linha)
        vendasProdutos += b.grupoProdutos.decimal(linha, QStringLiteral("VENDAS"));
    QStringList falhas;
    // Each sale once: the orders (their NFC-e are theirs) and the invoices to companies, sales of their own.
    compararTotal(falhas, QStringLiteral("balancete gerencial, vendas de produtos e serviços"),
        vendasProdutos + b.vendasServicos, documentos.pedidos + documentos.nfe);
    compararTotal(
        falhas, QStringLiteral("balancete gerencial, receitas do banco"), b.totalReceitasBanco, banco.totalPago);
    return falhas;
}

} // namespace pellurix::mes
