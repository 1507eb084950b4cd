#include "reports/turnover/GiroDeVendas.h"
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
    Decimal valor; // VR_LIQ_PECAS + VR_LIQ_SERV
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

// The plan lines of every listed document, in their order.
QHash<qint64, QList<PlanoDocumento>> planosDosDocumentos(const ChavesDocumentos& docs)
{
    QHash<qint64, QList<PlanoDocumento>> planos;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT VP.CHAVE_TABELA, VP.CODIGO_PLANO, COALESCE(VP.VR_LIQ_PECAS, 0) "
                                                "+ COALESCE(VP.VR_LIQ_SERV, 0) FROM VEN_PLANO VP WHERE "
                                                "VP.CHAVE_TABELA BETWEEN ? AND ? "
                                                "ORDER BY VP.CHAVE_TABELA, VP.ORDEM"),
        { docs.menor, docs.maior });
    while (q.next()) {
        const qint64 chave = q.value(0).toLongLong();
        if (docs.chaves.contains(chave))
            planos[chave] << PlanoDocumento { q.value(1).toInt(), decimalDoCampo(q, 2) };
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
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "SELECT VI.CHAVE_TABELA, COALESCE(VI.VALOR_TOTAL_COM_DESCONTO, 0), GC.COMISSAO FROM VEN_ITENS VI JOIN "
            "PRODUTOS PR "
            "ON (PR.CODIGO = VI.CODIGO_PRODUTO) JOIN GR_COMISSAO GC ON (GC.CODIGO = PR.CODIGO_GRUPO_COMISSAO) "
            "WHERE VI.CHAVE_TABELA BETWEEN ? AND ? AND GC.COMISSAO > 0"),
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
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "SELECT VB.CHAVE_TABELA, VB.CODIGO_VENDEDOR, VP.CODIGO_PLANO, MAXVALUE(VB.VR_TOTAL_LIQUIDO, 0), "
            "COALESCE(VP.VR_LIQ_PECAS, 0) + COALESCE(VP.VR_LIQ_SERV, 0), COALESCE(VB.DESCONTO_VALOR, 0), "
            "COALESCE(VB.DESCONTO_PERCENT, 0), CASE WHEN VB.VENDA = 'S' AND (COALESCE(VP.VR_LIQ_PECAS, 0) <> 0 OR "
            "COALESCE(VP.VR_LIQ_SERV, 0) <> 0) THEN 1 ELSE 0 END, COALESCE(VB.TROCO, 0), TRIM(PG.NATUREZA) "
            "FROM VEN_BASIC VB JOIN VEN_PLANO VP ON (VP.CHAVE_TABELA = VB.CHAVE_TABELA) LEFT JOIN PLANOS_PG PG ON "
            "(PG.CODIGO_PLANO = VP.CODIGO_PLANO) ")
            + juncoes + QStringLiteral(" WHERE 1 = 1 ") + condicao.sql,
        condicao.valores);
    std::map<std::pair<int, int>, SomaVendedorPlano> somas;
    QList<VendaDoPlano> vendas;
    ChavesDocumentos docs;
    QSet<qint64> comTrocoDescontado;
    while (q.next()) {
        if (q.isNull(1) || q.isNull(2))
            continue; // no seller or no plan: no row to show it in, nobody to pay
        const qint64 chave = q.value(0).toLongLong();
        const int vendedor = q.value(1).toInt();
        const int plano = q.value(2).toInt();
        Decimal valor = decimalDoCampo(q, 4);
        // The cash line holds what the client handed; the change handed back is no sale (once per sale).
        if (q.value(9).toString() == QLatin1String("DINHEIRO") && !comTrocoDescontado.contains(chave)) {
            valor -= decimalDoCampo(q, 8);
            comTrocoDescontado.insert(chave);
        }
        SomaVendedorPlano& soma = somas[{ vendedor, plano }];
        soma.vendedor = vendedor;
        soma.plano = plano;
        soma.valor += valor;
        if (q.value(7).toInt() != 1)
            continue;
        vendas << VendaDoPlano { chave, vendedor, plano,
            { decimalDoCampo(q, 3), valor, decimalDoCampo(q, 5), decimalDoCampo(q, 6) } };
        if (docs.chaves.isEmpty() || chave < docs.menor)
            docs.menor = chave;
        if (docs.chaves.isEmpty() || chave > docs.maior)
            docs.maior = chave;
        docs.chaves.insert(chave);
    }
    if (!vendas.isEmpty()) {
        const auto itensDeGrupo = itensDeGrupoDosDocumentos(docs);
        TaxasVendedor taxas;
        QList<ItemGrupoComissao> itens;
        for (const VendaDoPlano& v : vendas) {
            itens.clear();
            for (const ItemDeGrupo& i : itensDeGrupo.value(v.chave))
                itens << ItemGrupoComissao { i.valor, i.comissao };
            somas[{ v.vendedor, v.plano }].comissao += Comissao_Venda(
                v.venda, itens, [&](const Decimal& desconto) { return taxas.taxa(v.vendedor, v.plano, desconto); });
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
    const auto planos = planosDosDocumentos(chavesDe(m_tabela));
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
    const auto planos = planosDosDocumentos(docs);
    const auto itensDeGrupo = itensDeGrupoDosDocumentos(docs);
    TaxasVendedor taxas;
    for (int i = 0; i < m_tabela.linhas(); ++i) {
        const qint64 chave = m_tabela.valor(i, QStringLiteral("CHAVE_TABELA")).toLongLong();
        const int vendedor = m_tabela.valor(i, QStringLiteral("COD_VENDEDOR")).toInt();
        const Decimal liquido = m_tabela.decimal(i, QStringLiteral("VR_TOTAL_LIQUIDO"));
        const Decimal desconto = m_tabela.decimal(i, QStringLiteral("DESC_PERC_TOTAL"));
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
                comissao += parte(taxas.taxa(vendedor, p.plano, Decimal()), p.valor);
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
            liquido.isZero() ? Decimal() : (comissao * kCemComissaoGiro).dividido(liquido, 2, Arredondamento::MeioParaCima));
        if (m_tabela.texto(i, QStringLiteral("CHAVE_VENDA_COMP")).trimmed().isEmpty())
            m_tabela.definir(i, QStringLiteral("CHAVE_VENDA_COMP"), QVariant(QStringLiteral("0")));
    }
    return true;
}

} // namespace pellurix
