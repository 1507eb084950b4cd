#include "reports/turnover/GiroDeVendas.h"
#include "reports/turnover/PagamentosGiro.h"
#include "shared/data/SqlGenerico.h"
#include "shared/financeiro/Comissoes.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <map>

namespace pellurix {

namespace {

const Decimal kCemComissaoGiro(100);
constexpr int kCasas = 10;

Decimal parte(const Decimal& taxa, const Decimal& base)
{
    return (taxa * base).dividido(kCemComissaoGiro, kCasas, Arredondamento::MeioParaCima);
}

struct PlanoDocumento {
    int plano = 0;
    Decimal valor; // as the turnover counts the line
};

struct ItemDeGrupo {
    Decimal valor; // VALOR_TOTAL_COM_DESCONTO
    Decimal comissao; // the group's rate
};

// The documents' keys, and the span they lie in: the per-document rows are read in one statement over
// the span and kept for the listed keys only.
struct ChavesDocumentos {
    QSet<qint64> chaves;
    qint64 menor = 0;
    qint64 maior = -1;
};
ChavesDocumentos chavesDe(const TabelaGiro& documentos)
{
    ChavesDocumentos c;
    for (int i = 0; i < documentos.linhas(); ++i) {
        const qint64 chave = documentos.valor(i, QStringLiteral("CHAVE_TABELA")).toLongLong();
        if (c.chaves.isEmpty() || chave < c.menor)
            c.menor = chave;
        if (c.chaves.isEmpty() || chave > c.maior)
            c.maior = chave;
        c.chaves.insert(chave);
    }
    return c;
}

// The plan lines of every listed document, in their order, as the turnover counts them against the document's change
// and net total (its TROCO and VR_TOTAL_LIQUIDO).
QHash<qint64, QList<PlanoDocumento>> planosDosDocumentos(const TabelaGiro& documentos, const ChavesDocumentos& docs)
{
    QHash<qint64, QList<PagamentoGiro>> linhas;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT VP.CHAVE_TABELA, VP.CODIGO_PLANO, COALESCE(VP.VR_LIQ_PECAS, 0) "
                                                "+ COALESCE(VP.VR_LIQ_SERV, 0) FROM VEN_PLANO VP WHERE "
                                                "VP.CHAVE_TABELA BETWEEN ? AND ? "
                                                "ORDER BY VP.CHAVE_TABELA, VP.ORDEM"),
        { docs.menor, docs.maior });
    while (q.next()) {
        const qint64 chave = q.value(0).toLongLong();
        if (docs.chaves.contains(chave))
            linhas[chave] << PagamentoGiro { q.value(1).toInt(), q.isNull(1), decimalDoCampo(q, 2), false };
    }
    QHash<qint64, QList<PlanoDocumento>> planos;
    if (linhas.isEmpty())
        return planos;
    const ContagemPagamentosGiro contagem;
    for (int i = 0; i < documentos.linhas(); ++i) {
        const qint64 chave = documentos.valor(i, QStringLiteral("CHAVE_TABELA")).toLongLong();
        auto it = linhas.find(chave);
        if (it == linhas.end())
            continue;
        contagem.contar(chave, *it, documentos.decimal(i, QStringLiteral("TROCO")),
            documentos.decimal(i, QStringLiteral("VR_TOTAL_LIQUIDO")));
        QList<PlanoDocumento>& lista = planos[chave];
        for (const PagamentoGiro& linha : *it)
            lista << PlanoDocumento { linha.plano, linha.valor };
        linhas.erase(it);
    }
    return planos;
}

// The items of a commission group (rate above 0) of every listed document.
QHash<qint64, QList<ItemDeGrupo>> itensDeGrupoDosDocumentos(const ChavesDocumentos& docs)
{
    QHash<qint64, QList<ItemDeGrupo>> itens;
    // Most shops have no paying commission group: then no item line needs reading.
    if (!Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM GR_COMISSAO WHERE COMISSAO > 0")).next())
        return itens;
    // The listed documents' items lead, by their keys; the product and its group are reached from the item, never
    // the other way (from a paying group to every item ever sold of its products).
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "SELECT VI.CHAVE_TABELA, COALESCE(VI.VALOR_TOTAL_COM_DESCONTO, 0), GC.COMISSAO FROM VEN_ITENS VI JOIN "
            "PRODUTOS PR ON (PR.CODIGO = VI.CODIGO_PRODUTO || '') JOIN GR_COMISSAO GC ON (GC.CODIGO = "
            "PR.CODIGO_GRUPO_COMISSAO + 0) WHERE VI.CHAVE_TABELA BETWEEN ? AND ? AND GC.COMISSAO > 0"),
        { docs.menor, docs.maior });
    while (q.next()) {
        const qint64 chave = q.value(0).toLongLong();
        if (docs.chaves.contains(chave))
            itens[chave] << ItemDeGrupo { decimalDoCampo(q, 1), decimalDoCampo(q, 2) };
    }
    return itens;
}

// The seller's rate for a plan and discount, asked once per combination.
class TaxasVendedor {
public:
    Decimal taxa(int vendedor, int plano, const Decimal& desconto)
    {
        const QString chave = QStringLiteral("%1/%2/%3").arg(vendedor).arg(plano).arg(desconto.toString());
        auto it = m_taxas.find(chave);
        if (it == m_taxas.end())
            it = m_taxas.insert(chave, Percentual_Comissao_Funcionario(vendedor, plano, desconto));
        return *it;
    }

private:
    QHash<QString, Decimal> m_taxas;
};

struct VendaDoPlano {
    qint64 chave;
    int vendedor;
    int plano;
    VendaComissao venda;
};

} // namespace

QList<SomaVendedorPlano> somasPorVendedorEPlano(const Condicao& condicao, const QString& juncoes)
{
    // Every payment line of the sales under the report's conditions, read once: its value goes to its seller
    // and plan, and the lines that earn (sales, a value in the line) to the commission, with their sale's
    // group items (one more statement) and the sellers' rates read once per seller, plan and discount.
    std::map<std::pair<int, int>, SomaVendedorPlano> somas;
    QList<VendaDoPlano> vendas;
    ChavesDocumentos docs;
    for (const VendaPagaGiro& venda : vendasPagasGiro(condicao, juncoes)) {
        if (venda.semVendedor)
            continue; // no seller: no row to show it in, nobody to pay
        const int vendedor = venda.vendedor;
        for (const PagamentoGiro& linha : venda.linhas) {
            if (linha.semPlano)
                continue;
            const int plano = linha.plano;
            SomaVendedorPlano& soma = somas[{ vendedor, plano }];
            soma.vendedor = vendedor;
            soma.plano = plano;
            soma.valor += linha.valor;
            if (!venda.venda || !linha.comValor)
                continue;
            vendas << VendaDoPlano { venda.chave, vendedor, plano,
                { venda.liquido, linha.valor, venda.descontoValor, venda.descontoPercentual } };
            if (docs.chaves.isEmpty() || venda.chave < docs.menor)
                docs.menor = venda.chave;
            if (docs.chaves.isEmpty() || venda.chave > docs.maior)
                docs.maior = venda.chave;
            docs.chaves.insert(venda.chave);
        }
    }
    if (!vendas.isEmpty()) {
        const auto itensDeGrupo = itensDeGrupoDosDocumentos(docs);
        TaxasVendedor taxas;
        QList<ItemGrupoComissao> itens;
        // A sale's commission is rounded to the cent once, as the turnover by document shows it: each plan takes the
        // sale's running commission to the cent less what its earlier plans took, so a seller's plans add up to his
        // documents.
        Decimal exataDaVenda;
        Decimal lancadaDaVenda;
        for (qsizetype k = 0; k < vendas.size(); ++k) {
            const VendaDoPlano& v = vendas.at(k);
            itens.clear();
            for (const ItemDeGrupo& i : itensDeGrupo.value(v.chave))
                itens << ItemGrupoComissao { i.valor, i.comissao };
            exataDaVenda += Comissao_Venda_Exata(
                v.venda, itens, [&](const Decimal& desconto) { return taxas.taxa(v.vendedor, v.plano, desconto); });
            const Decimal parte = exataDaVenda.arredondado(2, Arredondamento::MeioParaCima) - lancadaDaVenda;
            somas[{ v.vendedor, v.plano }].comissao += parte;
            lancadaDaVenda += parte;
            const bool ultimaDaVenda = k + 1 == vendas.size() || vendas.at(k + 1).chave != v.chave;
            if (ultimaDaVenda)
                exataDaVenda = lancadaDaVenda = Decimal();
        }
    }
    QList<SomaVendedorPlano> lista;
    lista.reserve(qsizetype(somas.size()));
    for (const auto& porChave : somas)
        lista << porChave.second;
    return lista;
}

void DadosGiroDeVendas::Filtra_Documentos_Por_Plano()
{
    const auto& f = m_filtro;
    if (f.PlanoPgtoIni.trimmed().isEmpty() || f.PlanoPgtoFim.trimmed().isEmpty())
        return;
    const int primeiro = codigoInteiroGiro(f.PlanoPgtoIni);
    const int ultimo = codigoInteiroGiro(f.PlanoPgtoFim);
    if (m_tabela.vazia())
        return;
    const auto planos = planosDosDocumentos(m_tabela, chavesDe(m_tabela));
    std::vector<bool> fora(size_t(m_tabela.linhas()));
    for (int i = 0; i < m_tabela.linhas(); ++i) {
        const auto& lista = planos.value(m_tabela.valor(i, QStringLiteral("CHAVE_TABELA")).toLongLong());
        fora[size_t(i)] = std::any_of(lista.begin(), lista.end(),
            [&](const PlanoDocumento& p) { return p.plano < primeiro || p.plano > ultimo; });
    }
    m_tabela.removerLinhas(fora);
}

bool DadosGiroDeVendas::Calcula_Comissao_Documentos()
{
    if (m_tabela.vazia())
        return false;
    const ChavesDocumentos docs = chavesDe(m_tabela);
    const auto planos = planosDosDocumentos(m_tabela, docs);
    const auto itensDeGrupo = itensDeGrupoDosDocumentos(docs);
    TaxasVendedor taxas;
    for (int i = 0; i < m_tabela.linhas(); ++i) {
        const qint64 chave = m_tabela.valor(i, QStringLiteral("CHAVE_TABELA")).toLongLong();
        const int vendedor = m_tabela.valor(i, QStringLiteral("COD_VENDEDOR")).toInt();
        const Decimal liquido = m_tabela.decimal(i, QStringLiteral("VR_TOTAL_LIQUIDO"));
        // The sale's discount as the salesperson's turnover reads it: one sale, one rate, in every report.
        const Decimal desconto = Desconto_Total_Venda(liquido, m_tabela.decimal(i, QStringLiteral("DESCONTO_VALOR")),
            m_tabela.decimal(i, QStringLiteral("DESCONTO_PERCENT")))
                                     .arredondado(2, Arredondamento::MeioParaCima);
        // Items of a commission group earn the group's rate on the plan's share of the sale.
        const QList<ItemDeGrupo> grupos = itensDeGrupo.value(chave);
        const bool temGrupos = !grupos.isEmpty();
        Decimal totalGrupos;
        Decimal comissaoGrupos;
        for (const ItemDeGrupo& item : grupos) {
            totalGrupos += item.valor;
            comissaoGrupos += parte(item.comissao, item.valor);
        }
        Decimal comissao;
        for (const PlanoDocumento& p : planos.value(chave)) {
            if (!temGrupos) {
                comissao += parte(taxas.taxa(vendedor, p.plano, desconto), p.valor);
                continue;
            }
            const Decimal fatia = liquido.isZero()
                ? Decimal()
                : (p.valor * kCemComissaoGiro).dividido(liquido, kCasas, Arredondamento::MeioParaCima);
            comissao += parte(comissaoGrupos, fatia);
            // The rest of the sale, items of no group, earns the seller's rate for the plan and discount.
            if (liquido.arredondado(2, Arredondamento::MeioParaCima)
                > totalGrupos.arredondado(2, Arredondamento::MeioParaCima)) {
                const Decimal taxa = taxas.taxa(vendedor, p.plano, desconto);
                comissao += parte(taxa, parte(fatia, liquido - totalGrupos));
            }
        }
        comissao = comissao.arredondado(2, Arredondamento::MeioParaCima);
        m_tabela.definir(i, QStringLiteral("VALOR_COMISSAO"), comissao);
        m_tabela.definir(i, QStringLiteral("ALIQ_COMISSAO"),
            liquido.isZero() ? Decimal()
                             : (comissao * kCemComissaoGiro).dividido(liquido, 2, Arredondamento::MeioParaCima));
        if (m_tabela.texto(i, QStringLiteral("CHAVE_VENDA_COMP")).trimmed().isEmpty())
            m_tabela.definir(i, QStringLiteral("CHAVE_VENDA_COMP"), QVariant(QStringLiteral("0")));
    }
    return true;
}

} // namespace pellurix
