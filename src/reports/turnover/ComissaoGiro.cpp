#include "reports/turnover/GiroDeVendas.h"

#include "shared/data/SqlGenerico.h"
#include "shared/financeiro/Comissoes.h"

#include <QHash>
#include <QSqlQuery>

namespace pellurix {

namespace {

const Decimal kCem(100);
constexpr int kCasas = 10;

Decimal parte(const Decimal& taxa, const Decimal& base)
{
    return (taxa * base).dividido(kCem, kCasas, Arredondamento::MeioParaCima);
}

struct PlanoDocumento {
    int plano = 0;
    Decimal valor; // VR_LIQ_PECAS
};

// The plan lines of every listed document, in their order, read at once.
QHash<qint64, QList<PlanoDocumento>> planosDosDocumentos(const TabelaGiro& documentos)
{
    QHash<qint64, QList<PlanoDocumento>> planos;
    if (documentos.vazia())
        return planos;
    QSqlQuery q = Cria_Query(QStringLiteral("SELECT VP.CHAVE_TABELA, VP.CODIGO_PLANO, COALESCE(VP.VR_LIQ_PECAS, 0) "
                                                "FROM VEN_PLANO VP WHERE VP.CHAVE_TABELA = ? ORDER BY VP.ORDEM"));
    for (int i = 0; i < documentos.linhas(); ++i) {
        const qint64 chave = documentos.valor(i, QStringLiteral("CHAVE_TABELA")).toLongLong();
        if (planos.contains(chave))
            continue;
        QList<PlanoDocumento>& lista = planos[chave];
        executar(q, { chave });
        while (q.next())
            lista << PlanoDocumento { q.value(1).toInt(), decimalDoCampo(q, 2) };
    }
    return planos;
}

} // namespace

void DadosGiroDeVendas::Filtra_Documentos_Por_Plano()
{
    const auto& f = m_filtro;
    if (f.PlanoPgtoIni.trimmed().isEmpty() || f.PlanoPgtoFim.trimmed().isEmpty())
        return;
    const int primeiro = codigoInteiroGiro(f.PlanoPgtoIni);
    const int ultimo = codigoInteiroGiro(f.PlanoPgtoFim);
    const auto planos = planosDosDocumentos(m_tabela);
    for (int i = m_tabela.linhas() - 1; i >= 0; --i) {
        const auto& lista = planos.value(m_tabela.valor(i, QStringLiteral("CHAVE_TABELA")).toLongLong());
        const bool fora = std::any_of(
            lista.begin(), lista.end(), [&](const PlanoDocumento& p) { return p.plano < primeiro || p.plano > ultimo; });
        if (fora)
            m_tabela.removerLinha(i);
    }
}

bool DadosGiroDeVendas::Calcula_Comissao_Documentos()
{
    if (m_tabela.vazia())
        return false;
    const auto planos = planosDosDocumentos(m_tabela);
    QSqlQuery grupos = Cria_Query(QStringLiteral(
        "SELECT COALESCE(VI.VALOR_TOTAL_COM_DESCONTO, 0), GC.COMISSAO FROM VEN_ITENS VI JOIN PRODUTOS PR ON "
        "(PR.CODIGO = VI.CODIGO_PRODUTO) JOIN GR_COMISSAO GC ON (GC.CODIGO = PR.CODIGO_GRUPO_COMISSAO) "
        "WHERE VI.CHAVE_TABELA = ? AND GC.COMISSAO > 0"));
    for (int i = 0; i < m_tabela.linhas(); ++i) {
        const qint64 chave = m_tabela.valor(i, QStringLiteral("CHAVE_TABELA")).toLongLong();
        const int vendedor = m_tabela.valor(i, QStringLiteral("COD_VENDEDOR")).toInt();
        const Decimal liquido = m_tabela.decimal(i, QStringLiteral("VR_TOTAL_LIQUIDO"));
        const Decimal desconto = m_tabela.decimal(i, QStringLiteral("DESC_PERC_TOTAL"));
        // Items of a commission group earn the group's rate on the plan's share of the sale.
        executar(grupos, { chave });
        Decimal totalGrupos;
        Decimal comissaoGrupos;
        bool temGrupos = false;
        while (grupos.next()) {
            temGrupos = true;
            const Decimal valor = decimalDoCampo(grupos, 0);
            totalGrupos += valor;
            comissaoGrupos += parte(decimalDoCampo(grupos, 1), valor);
        }
        Decimal comissao;
        for (const PlanoDocumento& p : planos.value(chave)) {
            if (!temGrupos) {
                comissao += parte(Percentual_Comissao_Funcionario(vendedor, p.plano, Decimal()), p.valor);
                continue;
            }
            const Decimal fatia = liquido.isZero()
                ? Decimal()
                : (p.valor * kCem).dividido(liquido, kCasas, Arredondamento::MeioParaCima);
            comissao += parte(comissaoGrupos, fatia);
            // The rest of the sale, items of no group, earns the seller's rate for the plan and discount.
            if (liquido.arredondado(2, Arredondamento::MeioParaCima) > totalGrupos.arredondado(2, Arredondamento::MeioParaCima)) {
                const Decimal taxa = Percentual_Comissao_Funcionario(vendedor, p.plano, desconto);
                comissao += parte(taxa, parte(fatia, liquido - totalGrupos));
            }
        }
        comissao = comissao.arredondado(2, Arredondamento::MeioParaCima);
        m_tabela.definir(i, QStringLiteral("VALOR_COMISSAO"), comissao);
        m_tabela.definir(i, QStringLiteral("ALIQ_COMISSAO"),
            liquido.isZero() ? Decimal() : (comissao * kCem).dividido(liquido, 2, Arredondamento::MeioParaCima));
        if (m_tabela.texto(i, QStringLiteral("CHAVE_VENDA_COMP")).trimmed().isEmpty())
            m_tabela.definir(i, QStringLiteral("CHAVE_VENDA_COMP"), QVariant(QStringLiteral("0")));
    }
    return true;
}

} // namespace pellurix
