/*
 * Gathers one stored sale into a single in-memory DocumentoNFCe, running five queries one after
 * another with the same document key. The header comes first and is the one required row, since
 * its absence raises an error before anything else is read. Recipient, products, services and
 * payments may each come back empty and leave their part of the result at its defaults. Linha
 * wraps the current row of each query so that the columns are picked by name instead of by
 * position.
 */
#include "nfce/DocumentoNFCe.h"

#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix {

namespace {

// Field access by name on the current row: texts trimmed, numbers exact (NULL reads 0).
class Linha {
public:
    // Keeps a reference to the query and a copy of its record. The copy serves to look up column
    // names, while the values come from the query's current row, so a Linha must not outlive its
    // query and follows it when next() moves on.
    explicit Linha(const QSqlQuery& q)
        : m_q(q)
        , m_rec(q.record())
    {
    }
    // A column absent from the SELECT yields an empty text, not an error, so a misspelt name goes
    // unnoticed here.
    QString t(const char* nome) const
    {
        const int i = indice(nome);
        return i < 0 ? QString() : m_q.value(i).toString().trimmed();
    }
    Decimal d(const char* nome) const
    {
        const int i = indice(nome);
        return i < 0 ? Decimal() : decimalDoCampo(m_q, i);
    }

private:
    int indice(const char* nome) const { return m_rec.indexOf(QString::fromLatin1(nome)); }
    const QSqlQuery& m_q;
    QSqlRecord m_rec;
};

} // namespace

// filial matters only to the product query, where it picks the branch's tax row; the other four
// depend on chave alone.
DocumentoNFCe Carrega_Documento_NFCe(int chave, const QString& filial)
{
    DocumentoNFCe doc;
    doc.chave = chave;
    {
        // Each query lives in its own block, so its result set is released before the next one
        // opens.
        QSqlQuery q
            = Executa_Select(QStringLiteral("SELECT NR_NF, CODIGO_CLIENTE, FRETE, ACRESC_W15, DESCONTO_TOTAL_VR, "
                                            "VR_RECEBIDO, TROCO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"),
                { chave });
        if (!q.next())
            throw Erro(QStringLiteral("Documento NFC de chave %1 não encontrado.").arg(chave));
        const Linha l(q);
        doc.numero = l.t("NR_NF").toInt();
        // toInt gives 0 for a NULL, blank or non-numeric text, so 0 also stands for a document
        // without a client code.
        doc.codigoCliente = l.t("CODIGO_CLIENTE").toInt();
        doc.frete = l.d("FRETE");
        doc.acrescimo = l.d("ACRESC_W15");
        doc.descontoTotal = l.d("DESCONTO_TOTAL_VR");
        doc.recebido = l.d("VR_RECEBIDO");
        doc.troco = l.d("TROCO");
    }
    {
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT CGC_CPF, NOME_CLI, ENDERECO_CLI, NUMERO_ENDERECO, COMPLEMENTO, BAIRRO_CLI, "
                           "CODIGO_CIDADE, CIDADE_CLI, CEP_CLI, ESTADO_CLI, FONE_FAX, OBS1, OBS2, OBS3, OBS4, OBS5, "
                           "OBS6, OBS7, VR_ICMS_SUB FROM VEN_NF WHERE CHAVE_TABELA = ?"),
            { chave });
        // A document without this row is accepted: the recipient stays blank and obs stays empty.
        if (q.next()) {
            const Linha l(q);
            DestinatarioNFCe& d = doc.destinatario;
            d.cgcCpf = l.t("CGC_CPF");
            d.nome = l.t("NOME_CLI");
            d.endereco = l.t("ENDERECO_CLI");
            d.numero = l.t("NUMERO_ENDERECO");
            d.complemento = l.t("COMPLEMENTO");
            d.bairro = l.t("BAIRRO_CLI");
            d.codigoCidade = l.t("CODIGO_CIDADE");
            d.cidade = l.t("CIDADE_CLI");
            d.cep = l.t("CEP_CLI");
            d.estado = l.t("ESTADO_CLI");
            d.fone = l.t("FONE_FAX");
            // Blank notes are appended too, so obs holds seven entries once the row exists and
            // position 0 is always OBS1.
            for (const char* obs : { "OBS1", "OBS2", "OBS3", "OBS4", "OBS5", "OBS6", "OBS7" })
                d.obs << l.t(obs);
            d.icmsSubst = l.d("VR_ICMS_SUB");
        }
    }
    {
        // The placeholders are filled in text order, so the branch comes before the key because
        // the join precedes the WHERE. That condition sits in the ON clause so that a product
        // without a tax row for the branch still returns its line, with a reduction of 0.
        QSqlQuery q = Executa_Select(
            QStringLiteral(
                "SELECT VI.CODIGO_PRODUTO, VI.CFOP_ITENS, P.MEDIDA, VI.QTDE, VI.VALOR_UNITARIO, VI.VALOR_TOTAL, "
                "VI.VALOR_TOTAL_COM_DESCONTO, VI.ALIQUOTA_ICMS, VI.REDUCAO_BASE_CALC_ICMS, VI.SITUACAO_TRIB, "
                "VI.CSOSN, P.NOME, VI.NCM, VI.CODIGO_BARRA, VI.ACRESC_I17A, VI.CST_PIS_COFINS, "
                "VI.VR_BC_PIS_Q07, VI.ALIQ_PIS, VI.VR_PIS_Q09, VI.VR_BC_COFINS_S08, VI.ALIQ_COFINS, "
                "VI.VR_COFINS_S11, P.CSOSN_PARA_DENTRO, P.ENVIAR_COD_BAR_SEFAZ, P.BENEFICIO_FISC, "
                "P.PESQUISA2, P.OBS2, T.PERCENT_REDUC_BC_ICMS "
                "FROM VEN_ITENS VI JOIN PRODUTOS P ON P.CODIGO = VI.CODIGO_PRODUTO "
                "LEFT JOIN PRODUTOS_TRIB T ON T.CODIGO_PRODUTO = VI.CODIGO_PRODUTO AND T.CODIGO_FILIAL = ? "
                "WHERE VI.CHAVE_TABELA = ? ORDER BY VI.ORDEM"),
            { filial.toInt(), chave });
        while (q.next()) {
            const Linha l(q);
            LinhaProdutoNFCe p;
            p.codigoProduto = l.t("CODIGO_PRODUTO");
            p.cfopItens = l.t("CFOP_ITENS");
            p.medida = l.t("MEDIDA");
            p.qtde = l.d("QTDE");
            p.valorUnitario = l.d("VALOR_UNITARIO");
            p.valorTotal = l.d("VALOR_TOTAL");
            p.valorComDesconto = l.d("VALOR_TOTAL_COM_DESCONTO");
            p.aliquotaIcms = l.d("ALIQUOTA_ICMS");
            p.reducaoBase = l.d("REDUCAO_BASE_CALC_ICMS");
            p.situacaoTrib = l.t("SITUACAO_TRIB");
            p.csosn = l.t("CSOSN");
            // Read by position because t() would trim it: NOME is the twelfth column, hence index
            // 11. Adding or removing a column before it in the SELECT means changing this number.
            p.nome = q.value(11).toString(); // as stored: homologation keeps it untrimmed
            p.ncm = l.t("NCM");
            p.codigoBarra = l.t("CODIGO_BARRA");
            p.acrescimo = l.d("ACRESC_I17A");
            p.cstPisCofins = l.t("CST_PIS_COFINS");
            p.basePis = l.d("VR_BC_PIS_Q07");
            p.aliquotaPis = l.d("ALIQ_PIS");
            p.valorPis = l.d("VR_PIS_Q09");
            p.baseCofins = l.d("VR_BC_COFINS_S08");
            p.aliquotaCofins = l.d("ALIQ_COFINS");
            p.valorCofins = l.d("VR_COFINS_S11");
            p.csosnParaDentro = l.t("CSOSN_PARA_DENTRO");
            p.enviarCodigoBarras = l.t("ENVIAR_COD_BAR_SEFAZ");
            p.beneficioFiscal = l.t("BENEFICIO_FISC");
            p.anpCodigo = l.t("PESQUISA2");
            p.anpDescricao = l.t("OBS2");
            p.percentReducaoTrib = l.d("PERCENT_REDUC_BC_ICMS");
            doc.produtos << p;
        }
    }
    {
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT VS.CODIGO_SERVICO, VS.DESCRICAO, VS.TECNICO, VS.QTDE, VS.VALOR_UNITARIO, "
                           "S.ALIQ_ISSQN FROM VEN_SERV VS LEFT JOIN SERVICOS S ON S.CODIGO = VS.CODIGO_SERVICO "
                           "WHERE VS.CHAVE_TABELA = ? ORDER BY VS.ORDEM"),
            { chave });
        while (q.next()) {
            const Linha l(q);
            ServicoDocumentoNFCe s;
            s.codigoServico = l.t("CODIGO_SERVICO");
            // Also read by position and left untrimmed; DESCRICAO must remain the second column.
            s.descricao = q.value(1).toString();
            s.tecnico = l.t("TECNICO").toInt();
            s.qtde = l.d("QTDE");
            s.valorUnitario = l.d("VALOR_UNITARIO");
            // The query selects no total, so it is worked out here: a quantity of 2 at 35.50 gives
            // 71.00.
            s.valorTotal = s.qtde * s.valorUnitario;
            s.aliquotaIss = l.d("ALIQ_ISSQN");
            doc.servicos << s;
        }
    }
    {
        // With the left join, a payment whose plan is not registered keeps its amount and gets a
        // blank natureza.
        QSqlQuery q
            = Executa_Select(QStringLiteral("SELECT P.NATUREZA, VP.VALOR FROM VEN_PLANO VP LEFT JOIN PLANOS_PG P "
                                            "ON P.CODIGO_PLANO = VP.CODIGO_PLANO WHERE VP.CHAVE_TABELA = ? "
                                            "ORDER BY VP.ORDEM"),
                { chave });
        while (q.next()) {
            const Linha l(q);
            doc.pagamentos << PagamentoNFCe { l.t("NATUREZA"), l.d("VALOR") };
        }
    }
    return doc;
}

} // namespace pellurix
