/*
 * Answers the questions that come up while one NF-e is filled, from settings, the NF's rows and
 * the database, and remembers the answers. The const getters look in a mutable cache first, query
 * on a miss and store the result, so a change made in the database after the first question goes
 * unseen until a new object is built. Some getters lean on others: the tax row on the product
 * load, the IPI complement on the choice of nature table, the required internal rate on the
 * interstate rates. The caches have no lock, so one object belongs to one thread.
 */
#include "nfe/emission/PreenchimentoNF.h"

#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfe/emission/AlimentaDataSet.h"
#include "nfe/emission/HospedeEmissaoNFe.h"
#include "nfe/entry/ImpostosItem.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/FundoPobreza.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>

namespace pellurix::nfe {

// The host, component and data sets are held by reference and must outlive this object. A host
// branch of zero or less falls back to the session's branch.
PreenchimentoNF::PreenchimentoNF(HospedeEmissaoNFe& h, dfe::nfe::TDfxNFe& c, ConjuntosNF& conj)
    : hospede(h)
    , componente(c)
    , conjuntos(conj)
    , chave(h.chaveTabela())
    , filialNF(h.filialNF > 0 ? h.filialNF : sessao().iCodigoFilial)
{
    produtoServicoGarcom
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PEDIDO-COD_PROD_REF_SERVICO_GARCON"), false)
              .trimmed();
    nuncaEnviarCodBarras
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NFE_NUNCA_ENVIAR_COD_BARRAS"), false)
        == QLatin1String("S");
    // ConfigNF receives this object before its constructor ends, so filialNF must already be set.
    // Both sides are compared as bare digits, so the punctuation of the stored number does not
    // matter.
    empresaDadosImportacao
        = CNPJs_Empresas_Dados_Importacao().contains(Digitos(ConfigNF(*this, QStringLiteral("EMPRESA-CGC"))));
}

// The component must already hold a note at index 0; the reference allows writing to it even
// through a const filling.
dfe::nfe::TNFe& PreenchimentoNF::nfe() const
{
    return componente.NotasFiscais()[0].NFe;
}

QString PreenchimentoNF::finalidade() const
{
    if (!m_finalidadeLida) {
        // A separate flag marks the reading, because an empty text is a valid answer too.
        m_finalidadeLida = true;
        m_finalidade = conjuntos.venNF.txt(QStringLiteral("FINALIDADE")).trimmed();
    }
    return m_finalidade;
}

bool PreenchimentoNF::itemServico(const LinhaNF& item) const
{
    const QString cfop = DigitosCFOP(item.txt(QStringLiteral("CFOP_ITENS")));
    return (cfop == QLatin1String("5933") || cfop == QLatin1String("6933"))
        && item.txt(QStringLiteral("CODIGO_PRODUTO")).trimmed() != produtoServicoGarcom;
}

// The parameter hides the member of the same name, which is the NF's table key. A missing setting
// is cached like a found one.
QString PreenchimentoNF::config(const QString& chave) const
{
    const auto achado = m_configs.constFind(chave);
    if (achado != m_configs.cend())
        return *achado;
    return m_configs[chave] = Le_Config_Silencioso(QStringLiteral("TXT"), chave, false);
}

const LinhaNF& PreenchimentoNF::produto(const QString& codigo) const
{
    if (!m_produtosLidos) {
        m_produtosLidos = true;
        // The branch condition sits in the join, not in the where, so a product without a tax row
        // for this branch is still returned, with INCIDE_FCP null.
        const QList<LinhaNF> linhas = Linhas_Consulta(
            QStringLiteral(
                "select distinct P.CODIGO, P.NOME, P.MEDIDA, P.ENVIAR_COD_BAR_SEFAZ, P.BENEFICIO_FISC, T.INCIDE_FCP "
                "from VEN_ITENS I join PRODUTOS P on P.CODIGO = I.CODIGO_PRODUTO left join PRODUTOS_TRIB T on "
                "T.CODIGO_PRODUTO = P.CODIGO and T.CODIGO_FILIAL = ? where I.CHAVE_TABELA = ?"),
            { filialNF, chave });
        for (const LinhaNF& l : linhas) {
            // Keys are trimmed here but the lookups are not, so callers must pass a trimmed code.
            m_produtos.insert(l.txt(QStringLiteral("CODIGO")).trimmed(), l);
            m_tributos.insert(l.txt(QStringLiteral("CODIGO")).trimmed(), l);
        }
    }
    static const LinhaNF vazia;
    const auto achado = m_produtos.constFind(codigo);
    return achado == m_produtos.cend() ? vazia : *achado;
}

const LinhaNF& PreenchimentoNF::produtoTributos(const QString& codigo) const
{
    // Called only for its side effect: it loads both maps on first use.
    produto(codigo);
    static const LinhaNF vazia;
    const auto achado = m_tributos.constFind(codigo);
    return achado == m_tributos.cend() ? vazia : *achado;
}

const LinhaNF& PreenchimentoNF::natureza(const QString& cfop) const
{
    // Kept under the item's own text: the same CFOP is asked for item after item.
    const auto achado = m_naturezas.constFind(cfop);
    if (achado != m_naturezas.cend())
        return *achado;
    // The query wants a point where the item may have a comma: "5,102" is cached as written but
    // searched as "5.102". Blank text skips the query.
    const QString codigo = QString(cfop).replace(QLatin1Char(','), QLatin1Char('.')).trimmed();
    const QList<LinhaNF> l = codigo.isEmpty()
        ? QList<LinhaNF>()
        : Linhas_Consulta(
            QStringLiteral("select OBS_LEGAL_PARA_NF, INCIDE_FCP from NAT_OPER where CODIGO_NATUREZA = ?"), { codigo });
    // An unknown nature is cached as an empty row. The reference points into the hash, so finish
    // with it before asking for another CFOP, which may insert and move rows.
    return m_naturezas[cfop] = l.isEmpty() ? LinhaNF() : l.first();
}

std::optional<Decimal> PreenchimentoNF::fcpEstado(const QString& uf) const
{
    const auto achado = m_fcp.constFind(uf);
    if (achado != m_fcp.cend())
        return *achado;
    // A state without a fund is stored as an empty optional, so it is not asked again.
    return m_fcp[uf] = GetAliquotaFCPEstado(uf, filialNF);
}

bool PreenchimentoNF::naturezaNova() const
{
    // The previous entry screen lists and saves the natures of the previous table, whatever the date: its NFs
    // are filled from that table.
    if (hospede.envio.politica.naturezasTabelaAntiga)
        return false;
    // -1 means not asked yet; the bool is stored as 0 or 1.
    if (m_naturezaNova < 0)
        m_naturezaNova = Usa_Nat_Operacao_Nova(
            conjuntos.venBasic.data(QStringLiteral("DATA_EMISSAO")).toString(QStringLiteral("dd/MM/yyyy")));
    return m_naturezaNova == 1;
}

bool PreenchimentoNF::complementoIPI() const
{
    if (m_complementoIPI < 0) {
        const QString natureza = conjuntos.venNF.txt(QStringLiteral("NAT_OPERACAO")).trimmed();
        // The new table is recognised by the nature's number, the previous one by its description,
        // which must match exactly.
        m_complementoIPI = naturezaNova()
            ? natureza.toInt() == 402
            : Consulta_Valor_SQL(
                  QStringLiteral("select DESCRICAO from NAT_OPERACAO where ID = ?"), { natureza.toInt() })
                    .toString()
                == QLatin1String("COMPLEMENTO DE IPI");
    }
    return m_complementoIPI == 1;
}

void PreenchimentoNF::aliquotasInterestaduais(
    const QString& origem, const QString& destino, Decimal& interna, Decimal& interestadual) const
{
    // Direction matters: "SP|RJ" and "RJ|SP" are separate entries.
    const QString chaveUFs = origem + QLatin1Char('|') + destino;
    auto achado = m_aliquotas.constFind(chaveUFs);
    if (achado == m_aliquotas.cend()) {
        Decimal i, e;
        Busca_Aliquotas_ICMS_Interestaduais(origem, destino, i, e);
        achado = m_aliquotas.insert(chaveUFs, { i, e });
    }
    interna = achado->first;
    interestadual = achado->second;
}

Decimal PreenchimentoNF::aliquotaInternaExigida(const QString& uf) const
{
    Decimal interna, interestadual;
    // The same state on both sides gives its internal rate; the interstate value is ignored.
    aliquotasInterestaduais(uf, uf, interna, interestadual);
    if (!interna.isZero())
        return interna;
    // The rate the branch recorded for a buyer of that state who pays no ICMS: the register the shop keeps by hand.
    const auto achado = m_internasDaFilial.constFind(uf);
    if (achado != m_internasDaFilial.cend())
        interna = *achado;
    else {
        // Zero rates are filtered out and the lowest CODIGO wins: with rows of 0, 18 and 20 in
        // that order, the answer is 18.
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT FIRST 1 ALIQUOTA_NAO_CONTRIB FROM ALIQ_ICMS WHERE UF = ? AND CODIGO_FILIAL = ? "
                           "AND ALIQUOTA_NAO_CONTRIB > 0 ORDER BY CODIGO"),
            { uf, filialNF });
        // Finding no row is cached as zero, so a later call for that state skips this query but
        // still raises the error below.
        interna = m_internasDaFilial[uf] = q.next() ? decimalDoCampo(q, 0) : Decimal();
    }
    if (interna.isZero())
        throw Erro(t("A alíquota interna de ICMS do estado ") + uf
            + t(" não está cadastrada na tabela de Alíquotas de ICMS Interestaduais (ALIQ_ICMS_INTERESTADUAIS, origem ")
            + uf + t(" e destino ") + uf + t(") nem no Cadastro de Alíquota de ICMS (NF-e) desta filial.|Cadastre em ")
            + t("Cadastro de Alíquota de ICMS (NF-e) a alíquota de ") + uf
            + t(" para não contribuinte e emita a NF de novo: ela não sairá com o ICMS do destino em 0 %."));
    return interna;
}

// Returned by value, so the caller's row does not depend on later growth of the cache.
LinhaNF PreenchimentoNF::produtoDI(const QString& codigo) const
{
    const auto achado = m_dis.constFind(codigo);
    if (achado != m_dis.cend())
        return *achado;
    const QList<LinhaNF> l
        = Linhas_Consulta(QStringLiteral("SELECT * FROM PRODUTO_DI WHERE CODIGO_PRODUTO = ?"), { codigo });
    return m_dis[codigo] = l.isEmpty() ? LinhaNF() : l.first();
}

} // namespace pellurix::nfe
